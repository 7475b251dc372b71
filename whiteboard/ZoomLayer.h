// The magnifier of a page: a framed window centred on a region of the page
// that shows the region magnified, with lines from the region's corners to
// the window's and a soft shadow. It grows from the region's size to its
// magnified size while it opens and shrinks back while it closes. Dragging in
// the window's inner part changes the magnification; dragging anywhere else
// moves it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PresentationLayer.h"

class SDPen;

class CZoomLayer : public CPresentationLayer
{
public:
    CZoomLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
               boost::shared_ptr<CPageLayer> const& next);

    // Opens the magnifier over the region (page units).
    void Enable(RectF const& region) override;

    void RefreshOverlay(SDBackingStore& store, const Context& context, const Context& overlay,
                        double time) override;
    HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    uint32_t PointHitPresentation(tagPOINT point) override;

    // The magnified window in page units; at least twice the region once open.
    RectF GetZoomRect();
    // The sampled region in page units.
    RectF GetSampleRect();
    CPoint ConvertFromDocumentToWindowCoordinates(CPoint point);
    // Copies the region out of the page image.
    void Sample(SDBackingStore& store);
    void Update(double time);
    void DrawShadowBox(const Context& context, SDPen const* framePen, RectF const& rect);

    boost::shared_ptr<SDBitmap> const& GetSample() const { return m_sample; }
};
