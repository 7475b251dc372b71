// Objects for the list, group and helper tests: a box whose repaint
// rectangles the test sets directly, and shortcuts to hold new objects.
#pragma once

#include <cmath>

#include "AnnotationTestSupport.h"

// A fake object whose repaint rectangles are fixed by the test, so bounds
// operations can be checked apart from the repaint geometry of the base.
class CBoxAnnotation : public CFakeAnnotation
{
public:
    explicit CBoxAnnotation(RectF raw, ANNOTATION_TYPE type = ANNOTATION_SHAPE) : CFakeAnnotation(nullptr, type)
    {
        SetBounds(raw);
        redraw = CRect(int(raw.X), int(raw.Y), int(raw.X + raw.Width), int(raw.Y + raw.Height));
        redrawWithHandles = redraw;
        redrawF = raw;
    }

    CRect get_RedrawRect(bool withHandles, float zoom) override
    {
        lastZoom = zoom;
        return withHandles ? redrawWithHandles : redraw;
    }
    RectF get_RedrawRectF(bool) override { return redrawF; }

    CRect redraw;
    CRect redrawWithHandles;
    RectF redrawF;
};

inline CComPtr<IAnnotation4Base> Hold(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4Base> held;
    held.Attach(object);
    return held;
}

inline CComPtr<IAnnotation4Base> NewBox(float left, float top, float right, float bottom,
                                        ANNOTATION_TYPE type = ANNOTATION_SHAPE)
{
    return Hold(new CBoxAnnotation(RectF(left, top, right - left, bottom - top), type));
}

inline CBoxAnnotation* AsBox(IAnnotation4Base* object)
{
    return dynamic_cast<CBoxAnnotation*>(object);
}

inline ::testing::AssertionResult RectIs(const CRect& rect, int left, int top, int right, int bottom)
{
    if (rect.left == left && rect.top == top && rect.right == right && rect.bottom == bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rectangle (" << rect.left << ", " << rect.top << ", " << rect.right
                                         << ", " << rect.bottom << ")";
}

inline ::testing::AssertionResult RectFIs(const RectF& rect, float x, float y, float width, float height,
                                          float tolerance = 0.001f)
{
    if (std::fabs(rect.X - x) <= tolerance && std::fabs(rect.Y - y) <= tolerance &&
        std::fabs(rect.Width - width) <= tolerance && std::fabs(rect.Height - height) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rectangle (" << rect.X << ", " << rect.Y << ", " << rect.Width
                                         << ", " << rect.Height << ")";
}
