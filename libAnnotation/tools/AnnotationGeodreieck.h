// The Geodreieck set square (type 38, element "geodreieck"): an isosceles
// right triangle lying on its hypotenuse, with a length scale along the
// hypotenuse, a degree scale about its midpoint, a label and a readout of
// its own rotation. Its inner disc is dragged, the ring around it resizes it
// about the midpoint and the rest of the triangle turns it. A pen stroke
// begun on one of its three edges runs along that edge's line; a pen
// touching anywhere else on it leaves no ink.
//
// Inside, everything is measured in set-square units: 440 across the
// hypotenuse and 220 up to the right angle, the origin at the midpoint of
// the hypotenuse (the pivot), y growing upward in hit tests and downward in
// drawing.
#pragma once

#include <cstdint>

#include "MeasuringToolBase.h"

// Property codes of the set square.
enum : PROPERTYID {
    PROPID_GEODREIECK_STORED_114 = 114,
    PROPID_GEODREIECK_STORED_115 = 115,
    PROPID_GEODREIECK_FLAG = 116
};

class CoAnnotationGeodreieck : public CMeasuringToolBase
{
public:
    static constexpr unsigned KEY_F2 = 0x1000031;
    static constexpr unsigned KEY_F3 = 0x1000032;
    static constexpr unsigned KEY_F5 = 0x1000034;
    static constexpr unsigned KEY_F6 = 0x1000035;
    static constexpr float MIN_WIDTH = 60.0f;
    // The depths of the hypotenuse band inside and outside the edge.
    static constexpr float innerInkAreaHeight = 10.0f;
    static constexpr float outterInkAreaHeight = 10.0f;

    // The triangle, and the strip along the legs that shows the degree lines.
    static const PointF m_ptsOutline[3];
    static const PointF m_ptsClip[6];

    CoAnnotationGeodreieck(ITempFileManager* manager, bool flag);
    ~CoAnnotationGeodreieck() override;

    // Makes the object factory build this kind for type code 38.
    static bool RegisterWithFactory();

    using CAnnotationBase::DrawAnnotation;
    using IAnnotation4ActiveContent::OnLButtonDown;

    // IAnnotation4Base
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool always, float zoom) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    // The release of both interfaces; harmless when it runs twice.
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) override;
    int GesturesWanted(PointF point, float zoom) override;
    // The midpoint of the hypotenuse.
    PointF GetCenterPoint() override;

    // Slots of the base class
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    HITTEST HitTestContrainableArea(PointF point, float zoom, unsigned long long mask) override;
    PointF GetContextButtonLocation(float zoom) override;
    // Room for the turning arrows below the hypotenuse.
    void AdjustResizeRectToConnectionRect(RectF& rect, float zoom) override;
    bool AllowResize() override;

    // IAnnotation4ActiveContent
    bool CanInteractiveEdit() const override;
    bool OnKeyUp(unsigned key, unsigned flags) override;
    bool SetCursor(tagPOINT point, float zoom) override;
    HRESULT OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>& gc, PointF point, unsigned flags, float zoom,
                          CURSORACTION& action, tagINTERACTION_TYPE& interaction) override;
    HRESULT OnMouseMove(unsigned flags, PointF point, float zoom) override;

    // IAnnotation4Constraining
    bool StartConstrainPoint(PointF& point) override;
    bool ConstrainPoint(tagPOINT& point) override;
    bool ConstrainPoint(PointF& point) override;
    bool ConstrainPointEnd(PointF& point) override;
    // Empty on an edge band (the stroke is then held there), else an arc of
    // width 0 that tells the stroke's layer not to draw.
    CComPtr<IAnnotation4Base> CreateAnnotation(PointF& point, IAnnotation4Base* model,
                                               tagINTERACTION_TYPE& interaction, CURSORACTION& action) override;

    // A point of the unrotated frame (page units) in set-square units.
    void SwitchToInternalUnits(PointF& point);

    int GetInteractionMode() const { return m_interactionMode; }
    bool IsConstraining() const { return m_bConstraining; }
    int GetEdge() const { return m_edge; }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    // A page point in set-square units, through the unrotated frame.
    PointF PageToUnits(PointF page);
    // The edge whose band holds the units: 0 the hypotenuse (any x), 1 and 2
    // the legs; -1 none.
    static int EdgeBandAt(PointF units);
    // The page point on the edge's line at the page point's place along it.
    PointF OntoEdge(PointF page, int edge);

    void DrawInteraction(const SDGraphicsContextPtr& gc);
    void DrawDegreeScale(const SDGraphicsContextPtr& gc);
    void DrawLabels(const SDGraphicsContextPtr& gc);
    void DrawParallels(const SDGraphicsContextPtr& gc);
    void DrawReadout(const SDGraphicsContextPtr& gc);
    void DrawLengthScale(const SDGraphicsContextPtr& gc);

    LONG m_stored114;
    LONG m_stored115;
    bool m_bFlag;
    PointF m_centreAtPress;
    PointF m_grabOffset;
    bool m_bInteracting;
    bool m_bRotating;
    bool m_bMoving;
    bool m_bPressHandled;
    float m_fPressAngle;
    float m_fPressRadius;
    int32_t m_interactionMode;
    bool m_bStroke;
    bool m_bConstraining;
    int32_t m_edge;
};
