// The heads-up display layer: timed messages and the recorder bar over the page.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;

class CHUDLayer : public CPageLayer
{
public:
    CHUDLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);

private:
    IDocumentUIState* m_documentUIState;
};
