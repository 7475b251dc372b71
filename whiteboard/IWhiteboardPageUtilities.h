// The page's coordinate and zoom services, the part of the layers' host
// that the gesture objects also see. A page shows one page filling the view,
// so the screen, the active page and the document coincide: the defaults
// below are that single-page behaviour, and a zoom of 1 where no page keeps
// one.
#pragma once

#include "AtlGeometry.h"
#include "SDTypes.h"
#include "WinTypes.h"

class IWhiteboardPageUtilities
{
public:
    virtual ~IWhiteboardPageUtilities() {}

    // Window pixels per document unit.
    virtual float GetRawZoom() { return 1.0f; }
    virtual float GetRenderZoom() { return GetRawZoom(); }
    // The zooms the entire-page and the page-width modes would choose now.
    virtual float GetEntirePageZoom() { return 1.0f; }
    virtual float GetPageWidthZoom() { return 1.0f; }

    // Window pixels to document units by the visible part of the document.
    virtual PointF ConvertFromWindowToDocumentCoordinates(const CPoint& point)
    {
        return PointF(float(point.x), float(point.y));
    }
    // Window pixels to document units and back, by the page's position.
    virtual PointF ConvertFromWindowToThisPageDocCoords(const PointF& point) { return point; }
    virtual PointF ConvertFromThisPageDocToWindowCoords(const PointF& point) { return point; }
    virtual bool IsInDualPageMode() { return false; }

    virtual CRect GetVisiblePartOfDocument(CRect rect) { return rect; }
    virtual PointF ConvertFromPageToScreenRelativeToTopLeftOfViewOfPage(PointF point) { return point; }
    virtual void AdjustVisibleOffset(PointF delta, PointF& offset)
    {
        offset.X += delta.X;
        offset.Y += delta.Y;
    }
    virtual RectF TranslateFromScreenToActivePage(RectF rect) { return rect; }
    virtual RectF TranslateFromActivePageToScreen(RectF rect) { return rect; }
    virtual bool CurrentActivePage() { return true; }

    // Makes the page taller by the amount in document units, up to its
    // largest height, and scrolls to the new bottom when asked; always 0.
    virtual HRESULT ExpandPage(int /*amount*/, bool /*showBottom*/) { return 0; }
};
