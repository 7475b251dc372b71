// The ink of the ordinary pen: an opaque or translucent freehand stroke with
// dash styles and line ends, drawn with a thin halo, written as a polyline.
#pragma once

#include "AnnotationInkBased.h"

class CoAnnotationPen : public CAnnotationInkbased
{
public:
    explicit CoAnnotationPen(ITempFileManager* manager);
    ~CoAnnotationPen() override;

    // Makes the factory create pens for their type code.
    static void Register();

    using CAnnotationInkbased::DrawAnnotation;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float scale) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void IntermediateDraw(const SDGraphicsContextPtr& gc, float scale) override;
    CComPtr<IAnnotation4Base> CreateMatchingSegment(CAtlArray<PointF>& points, bool keepStart,
                                                    bool keepEnd) override;
};
