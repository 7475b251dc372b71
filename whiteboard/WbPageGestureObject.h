// The whole page surface as a gesture object: it carries the page gestures
// (zoom, pan, taps, swipe, marquee) and every contact on the page hits it.
#pragma once

#include "IWhiteboardGestureObject.h"

class CWbPageGestureObject : public IWhiteboardGestureObject
{
public:
    // The page is 800 document units wide, whatever its height.
    static constexpr float kPageWidth = 800.0f;

    void OnGestureRecognizerEvent(const IGestureOutputStream& output) override;
    void* queryInterface(const char* name) override;
    // (0, 0) to (800, page height); nothing without a page.
    void OnGestureGetBounds(GSPoint2& topLeft, GSPoint2& bottomRight, GSPoint2& centre) override;
    void OnGestureTransformPointToLocalSpace(const GSPoint2& in, GSPoint2& out) override;
    bool OnGestureHitTestObjectBounds(const GSPoint2& point) override;
    bool OnGestureHitTestObjectContent(const GSPoint2& point) override;
    void SetWhiteboardPageUtilities(IGesturePageHost* page) override;

private:
    IGesturePageHost* m_pageUtilities = nullptr;
};
