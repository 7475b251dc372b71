// Pen strokes of as many points as a test needs to fill a page.
#pragma once

#include "AnnotationPen.h"
#include "AtlContainers.h"
#include "ComPtr.h"

// A straight pen stroke of that many points, left to right at the height.
inline CComPtr<IAnnotation4Base> StraightPenStroke(size_t points, float y)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> list;
    for (size_t i = 0; i < points; ++i)
        list.Add(PointF(10 + 0.004f * float(i), y));
    pen->InitializeAnnotationFromVectorList(list);
    return CComPtr<IAnnotation4Base>(pen.p);
}
