// The spotlight of a page: a dark cover over the visible part of the page
// with an elliptic hole, ringed in the frame colour between two thin dark
// outlines. The hole grows from nothing while the spotlight opens and
// shrinks back to nothing while it closes. Dragging in the middle of the
// hole resizes it; dragging anywhere else moves it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PresentationLayer.h"

class CSpotLayer : public CPresentationLayer
{
public:
    CSpotLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
               boost::shared_ptr<CPageLayer> const& next);

    // Opens the spotlight over the region (page units).
    void Enable(RectF const& region) override;

    void RefreshOverlay(SDBackingStore& store, const Context& context, const Context& overlay,
                        double time) override;
    HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    uint32_t PointHitPresentation(tagPOINT point) override;

    // The hole's bounding rectangle in page units.
    RectF GetSpotRect();
    void Update(double time);
};
