// The lens layer: the magnifying lens; contacts behind it are in document coordinates.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;

class CLensLayer : public CPageLayer
{
public:
    CLensLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);

private:
    IDocumentUIState* m_documentUIState;
};
