// The five-point strokes the library benchmarks lay their full pages out
// with, as the full-page stroke benchmark lays its page.
#pragma once

#include "AnnotationFactory.h"

namespace Bench {

// A short zig-zag of five points in rows of 100 down the page, from y 300.
inline CComPtr<IAnnotation4Base> Squiggle(ITempFileManager* manager, int index)
{
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, manager);
    const float left = 10.0f + (index % 100) * 7.8f, top = 300.0f + (index / 100) * 6.4f;
    CAtlArray<PointF> points;
    for (int p = 0; p < 5; ++p)
        points.Add(PointF(left + 1.5f * p, top + (p % 2 == 1 ? 4.0f : p == 4 ? 1.0f : 0.0f)));
    if (pen)
        pen->InitializeAnnotationFromVectorList(points);
    return pen;
}

} // namespace Bench
