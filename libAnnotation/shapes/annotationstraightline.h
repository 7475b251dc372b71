// The straight line (type 4): one segment between a start and an end point
// with the stroke and line ends of stroked objects. Its geometry lives only in
// the two points: moves, resizes, rotations and mirrorings rewrite them and
// the bounding box follows. Free ends snap to the axes (and with shift to
// 45-degree steps) while drawn or dragged.
#pragma once

#include "annotationlinebased.h"

// Property codes of the straight line.
enum : PROPERTYID {
    PROPID_LINEENDPROPERTY = 34,
    PROPID_MARKSTART = 146
};

class CoAnnotationStraightLine : public CAnnotationLinebased
{
public:
    static const wchar_t* const XMLDescriptionPtStartX;
    static const wchar_t* const XMLDescriptionPtStartY;
    static const wchar_t* const XMLDescriptionPtEndX;
    static const wchar_t* const XMLDescriptionPtEndY;

    explicit CoAnnotationStraightLine(ITempFileManager* manager);
    ~CoAnnotationStraightLine() override;

    // Makes the object factory build this kind for type code 4.
    static bool RegisterWithFactory();

    using CAnnotationBase::DrawAnnotation;
    using CAnnotationBase::DrawAnnotationSelectionStuff;
    using CAnnotationBase::put_RawPosition;

    // Overrides, in slot order
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF redraw, bool minWidth, float zoom) override;
    HRESULT GetAnnotationAsVectorList(bool transformed, CAtlArray<tagPenPointF>& points, bool stored) override;
    HRESULT InitializeAnnotationFromVectorList(CAtlArray<PointF>& points) override;
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                               float zoom) override;
    HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags, float zoom,
                              tagRECT* invalid) override;
    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float zoom) override;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;
    HRESULT DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float zoom) override;
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool snap45, float* angle,
                           PointF* point) override;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    void OffsetBoundingRect(float dx, float dy) override;
    void put_Rotation(float angle, PointF* pivot) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    HITTEST HitTestResizeHandles(PointF point, float zoom, unsigned long long mask) override;
    HITTEST HitTestShortcutButton(unsigned long long mask, PointF point, float zoom, CAtlString& text) override;
    HITTEST HitTestSoundButton(unsigned long long mask, PointF point, float zoom, CAtlString& text) override;
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;
    PointF GetContextButtonLocation(float zoom) override;
    RectF GetLinkLocation(float zoom) override;
    RectF GetSoundLocation(float zoom) override;

    // Stores and returns the direction of the end point seen from the start
    // point: 1 down-right, 2 down-left, 3 up-right, 4 up-left.
    int CalculateStraightLineEndProperty();
    void RegenerateBoundingRect();
    PointF GetPoint(bool start, bool transformed);
    // The free end at (x, y) snapped around the fixed end.
    PointF FindNearestAngleAndReturnPoint(bool snap45, PointF fixed, float x, float y);
    void CreateEndPointBasedOnContraint(float x, float y);
    HITTEST HitTestMagicHatButton(PointF point, float zoom);

    bool IsDraggingStart() const { return m_bDragStart; }
    int GetEndProperty() const { return m_iEndProperty; }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    // The stroke's reach beyond the centre line: half the width, four times
    // that with a cap object at either end.
    float PenInflation() const;
    // Icons on the corner rather than launched by the whole object.
    bool HasCornerLinkIcon() const;
    bool HasCornerSoundIcon() const;
    // Lays the points on the box corners that the end property names.
    void LayPointsIntoBox();

    PointF m_ptStart;
    PointF m_ptEnd;
    bool m_bDragStart;
    bool m_bConstrain;
    int m_iEndProperty;
    bool m_bMarkStart;
};
