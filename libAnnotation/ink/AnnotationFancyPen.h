// The creative pen: a freehand stroke whose look is made of pen inks laid
// over one another (solid or patterned lines along the stroke, or a picture
// stamped at control points placed at a fixed spacing in stamp mode).
#pragma once

#include <boost/any.hpp>

#include "AnnotationInkBased.h"
#include "PenInk.h"

enum : PROPERTYID {
    // The XML text of the first ink's first object (read only).
    PROPID_INKTEMPLATE = 85
};

// Numbers the inks of creative pens in plain SVG export, process-wide, so
// that their definitions never share an id.
extern int iInkCounter_g;

// The pen type whose stroke is a row of stamps.
const int FANCYPEN_STAMP_MODE = 3;

class CoAnnotationFancyPen : public CAnnotationInkbased
{
public:
    static const wchar_t* const XMLDescriptionPenType;
    static const wchar_t* const XMLDescriptionImageSize;

    explicit CoAnnotationFancyPen(ITempFileManager* manager);
    ~CoAnnotationFancyPen() override;

    // Makes the factory create creative pens for their type code.
    static void Register();

    using CAnnotationInkbased::DrawAnnotation;
    using CAnnotationInkbased::OnLButtonUp;
    HRESULT GetProperty(CAnnProp* property) override;
    void SetCalculateStraightLineEndPropertyNeeded(bool needed) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT EraseCircle(tagPOINT centre, int radius, CRect* invalid) override;
    HRESULT EraseRegion(SDRegion& region, CRect* invalid) override;
    HRESULT ErasePolygon(const PointF* corners, CRect* invalid) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool thumbnail, float scale) override;
    HRESULT InitializeAnnotationFromVectorList(CAtlArray<PointF>& points) override;
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                               float scale) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags, float scale,
                              tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float scale) override;
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance,
                           PointF* corner) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) override;
    bool NeedsLegacySave(XSAVE mode) const override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;
    void IntermediateDraw(const SDGraphicsContextPtr& gc, float scale) override;
    CComPtr<IAnnotation4Base> CreateMatchingSegment(CAtlArray<PointF>& points, bool keepStart,
                                                    bool keepEnd) override;
    // Stamps are erased by their control points, not as a stroke.
    bool GetEraseReach(PointF& centre, float& radius, float& roundStretch) const override;
    // Ends a handle drag: the inks renew their cached pictures.
    virtual HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom, boost::any extra);

    // Rebuilds the inks' pens when the drawn width changed; with refresh,
    // the inks renew their pictures instead.
    void UpdateCachedPen(bool refresh);
    // Stamp mode: places control points a spacing apart towards (x, y).
    void InterpolateControlPoints(float x, float y, float scale);
    // Doubles every piece of a single point, so that each has two.
    void CleanUpPoints();
    HRESULT RegenerateControlPoints(float scale);
    HRESULT Reset();

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    bool IsStampMode() const { return m_iPenType == FANCYPEN_STAMP_MODE; }
    // The adjusted width plus the image size, at least 1.
    float StampSpacing() const;
    // The bounding rectangle grown for selection, its longer side cut.
    RectF SquareSelectionBox();
    // Removes a control point and cuts the stroke before it.
    void RemoveControlPoint(int index, CRect* rect, bool& saved);
    void ReleaseInks();
    void DrawLineInk(CPenInk* ink, const SDGraphicsContextPtr& gc, const std::vector<PointF>& points, float scale);
    void DrawStampInk(CPenInk* ink, const SDGraphicsContextPtr& gc, const std::vector<PointF>& points,
                      const RectF& area);

    CAtlArray<CPenInk*> m_aPenInks;
    float m_fCachedPenWidth;
    int m_iPenType;
    int m_iImageSize;
    bool m_bResizeDragged;
};
