// The links layer: marks the objects that carry links.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;

class CShowLinksLayer : public CPageLayer
{
public:
    CShowLinksLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                    boost::shared_ptr<CPageLayer> const& next);

private:
    IDocumentUIState* m_documentUIState;
};
