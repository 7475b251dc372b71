// The highlighter: a wide, see-through freehand stroke of fixed alpha, never
// dashed and without line ends, painted with the library's highlighter pen.
#pragma once

#include "AnnotationInkBased.h"

class CoAnnotationHilighter : public CAnnotationInkbased
{
public:
    explicit CoAnnotationHilighter(ITempFileManager* manager);
    ~CoAnnotationHilighter() override;

    // Makes the factory create highlighters for their type code.
    static void Register();

    HRESULT GetProperty(CAnnProp* property) override;
    using CAnnotationInkbased::DrawAnnotation;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float scale) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    void IntermediateDraw(const SDGraphicsContextPtr& gc, float scale) override;
    CComPtr<IAnnotation4Base> CreateMatchingSegment(CAtlArray<PointF>& points, bool keepStart,
                                                    bool keepEnd) override;

protected:
    // Alpha, line ends and dash style are refused.
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    static bool IsRefused(PROPERTYID id);
    // The plain stroke width, at least 1.
    float HighlighterWidth() const;
};
