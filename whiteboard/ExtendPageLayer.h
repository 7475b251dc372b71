// The extend-page layer, head of the chain: the underlined "Extend Page"
// strip just above the page's bottom edge, which lengthens the page by 200
// units when clicked. A screen curtain reaching into its band hides it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class CExtendPageLayer : public CPageLayer
{
public:
    CExtendPageLayer(CAtlString label, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> next);

    // An empty text leaves the label as it is.
    void SetExtendPageString(CAtlString label);
    const CAtlString& GetExtendPageString() const { return m_label; }

    void ExtendPage();
    bool IsScreenCurtainCoveringPageBottom();
    // The strip in view pixels from the view's top-left: 100 x 16, centred,
    // 30 pixels above the page's bottom edge.
    RectF GetExtendPageRect();
    // The strip's text colour now (ARGB).
    unsigned GetTextColor();

    void RefreshBackingStore(const Context& context, const tagRECT& invalid) override;
    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;

private:
    bool IsOnStrip(PointF point);
    int PageHeight();
    CRect VisiblePart();

    CAtlString m_label;
};
