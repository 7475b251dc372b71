// The vertex layer: editing the corners of shapes and lines.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;

class CVertexManipulationLayer : public CPageLayer
{
public:
    CVertexManipulationLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                             boost::shared_ptr<CPageLayer> const& next);

private:
    IDocumentUIState* m_documentUIState;
};
