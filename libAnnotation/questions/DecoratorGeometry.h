// Small rectangle helpers of the matching and ordering answers.
#pragma once

#include <algorithm>

#include "AtlString.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"

namespace decorator_geometry {

inline RectF RawRect(IAnnotation4Base* object)
{
    RectF rect;
    if (object != nullptr)
        object->get_RawPosition(&rect);
    return rect;
}

inline RectF Grown(RectF rect, float by)
{
    return RectF(rect.X - by, rect.Y - by, rect.Width + 2 * by, rect.Height + 2 * by);
}

inline RectF Union(RectF a, RectF b)
{
    const float left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
    const float right = std::max(a.X + a.Width, b.X + b.Width), bottom = std::max(a.Y + a.Height, b.Y + b.Height);
    return RectF(left, top, right - left, bottom - top);
}

// What a partner hands out as its object: its text.
inline CComPtr<IAnnotation4Base> TextOf(IUnknown* partner)
{
    CComPtr<IAnnotation4Base> text;
    if (partner != nullptr)
        partner->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&text));
    return text;
}

// The "d" text of a path through the points, "%f" numbers, still open.
inline CAtlStringA Path(const PointF* points, int count)
{
    CAtlStringA d, point;
    for (int i = 0; i < count; ++i) {
        point.Format("%s%f %f", i == 0 ? "M" : " L", points[i].X, points[i].Y);
        d += point;
    }
    return d;
}

} // namespace decorator_geometry
