// The gesture layer: zooming and panning the page, changing pages, rotating and scaling objects.
// Stands in the chain with its constructor and wiring; its own handling
// arrives with the layer's part.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;

class CGestureLayer : public CPageLayer
{
public:
    CGestureLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);

    // --- Used by the page: the overlay clock fades the swipe indicator ---
    virtual void UpdateFadingInk(double /*time*/) {}

private:
    IDocumentUIState* m_documentUIState;
};
