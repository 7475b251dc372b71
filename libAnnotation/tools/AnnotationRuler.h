// The straight ruler (type 33, element "ruler"): a translucent strip with a
// centimetre or inch scale along its top edge and, optionally, the other
// scale mirrored along its bottom edge, a readout of its rotation, a flip
// button that swaps the scales, and zones that move it, turn it about the
// zero mark of its scale or lengthen it from its right end. A pen stroke
// begun on one of its long edges runs straight along that edge; the
// selection's resize handle scales the whole ruler.
//
// Inside, everything is measured in ruler units: the strip is L + 20 units
// wide (L the length of the scale) and 80 high, 4 units to the millimetre,
// the zero mark at x = 10 on the top edge. That mark is the pivot of every
// turn.
#pragma once

#include <vector>

#include "MeasuringToolBase.h"
#include "SDFont.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

class SDMatrix;

// Property codes of the ruler.
enum : PROPERTYID {
    PROPID_RULER_STORED_114 = 114,
    PROPID_RULER_STORED_115 = 115,
    PROPID_RULER_METRIC = 117,
    PROPID_RULER_LENGTH = 141
};

class CoAnnotationRuler : public CMeasuringToolBase
{
public:
    // Key codes of the function keys that choose the interaction mode.
    static constexpr unsigned KEY_F2 = 0x1000031;
    static constexpr unsigned KEY_F3 = 0x1000032;
    static constexpr unsigned KEY_F5 = 0x1000034;
    static constexpr unsigned KEY_F6 = 0x1000035;
    // The shortest scale a drag or a property leaves, and the longest any
    // input gives (100000 units, 25 metres: the scale is drawn tick by tick).
    static constexpr float MIN_LENGTH = 90.0f;
    static constexpr float MAX_LENGTH = 100000.0f;

    // The marker triangle of mode 4.
    static const PointF m_ptsTriangle[3];

    CoAnnotationRuler(ITempFileManager* manager, bool metric);
    ~CoAnnotationRuler() override;

    // Makes the object factory build this kind for type code 33.
    static bool RegisterWithFactory();

    using CAnnotationBase::DrawAnnotation;
    using IAnnotation4ActiveContent::OnLButtonDown;

    // IAnnotation4Base, in slot order
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool always, float zoom) override;
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool flag, float* factor,
                           PointF* corner) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    // The release of both interfaces; harmless when it runs twice.
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) override;
    int GesturesWanted(PointF point, float zoom) override;
    // The zero mark on the top edge of the unrotated ruler.
    PointF GetCenterPoint() override;

    // Slots of the base class
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    HITTEST HitTestContrainableArea(PointF point, float zoom, unsigned long long mask) override;
    void AdjustResizeRectToConnectionRect(RectF& rect, float zoom) override;
    bool AllowResize() override;

    // IAnnotation4ActiveContent
    bool CanInteractiveEdit() const override;
    bool OnKeyUp(unsigned key, unsigned flags) override;
    // false when the ruler chose a cursor (the arrow included).
    bool SetCursor(tagPOINT point, float zoom) override;
    HRESULT OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>& gc, PointF point, unsigned flags, float zoom,
                          CURSORACTION& action, tagINTERACTION_TYPE& interaction) override;
    HRESULT OnMouseMove(unsigned flags, PointF point, float zoom) override;

    // IAnnotation4Constraining
    bool StartConstrainPoint(PointF& point) override;
    bool ConstrainPoint(tagPOINT& point) override;
    bool ConstrainPoint(PointF& point) override;
    bool ConstrainPointEnd(PointF& point) override;
    // Empty, or an arc of width 0 that tells the stroke's layer not to draw.
    CComPtr<IAnnotation4Base> CreateAnnotation(PointF& point, IAnnotation4Base* model,
                                               tagINTERACTION_TYPE& interaction, CURSORACTION& action) override;

    // A point of the unrotated frame (page units) in ruler units.
    void SwitchToInternalUnits(PointF& point);

    // The body test of each interaction mode; they differ in the rotation zone.
    HITTEST HitTestBody1(PointF point, unsigned long long mask);
    HITTEST HitTestBody2(PointF point, unsigned long long mask);
    HITTEST HitTestBody3(PointF point, unsigned long long mask);
    HITTEST HitTestBody4(PointF point, unsigned long long mask);
    // The pen-press test of each mode: edge bands and the ruler's own zones.
    HITTEST HitTestContrainableArea1(PointF point, unsigned long long mask);
    HITTEST HitTestContrainableArea2(PointF point, unsigned long long mask);
    HITTEST HitTestContrainableArea3(PointF point, unsigned long long mask);
    HITTEST HitTestContrainableArea4(PointF point, unsigned long long mask);

    // Each draws in the ruler frame, which it sets first and leaves in place.
    void DrawRulerBackground(const SDGraphicsContextPtr& gc);
    void DrawRulerTicks(const SDGraphicsContextPtr& gc);
    void DrawMetric(const SDGraphicsContextPtr& gc, bool mirrored);
    void DrawImperial(const SDGraphicsContextPtr& gc, bool mirrored);
    void DrawRulerTick(const SDGraphicsContextPtr& gc, float x, float length);
    void DrawRulerTick(const SDGraphicsContextPtr& gc, float x, float length, int label, bool mirrored);
    void DrawRulerRotationAngle(const SDGraphicsContextPtr& gc);
    void DrawRulerFlipButton(const SDGraphicsContextPtr& gc);
    void DrawRulerInteractives(const SDGraphicsContextPtr& gc);

    bool IsMetric() const { return m_bMetric; }
    bool IsDualMeasurement() const { return m_bDualMeasurement; }
    float GetLogicalLength() const { return m_fLogicalWidth; }
    int GetInteractionMode() const { return m_interactionMode; }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    // Where a point in ruler units lies.
    bool InEndZone(PointF units) const;
    bool InLeftMargin(PointF units) const;
    bool OnFlipButton(PointF units) const;
    bool OnKnob(PointF units) const;
    // The rotation zone of a mode; a press in mode 1 also needs y >= 0.
    bool InRotationZone(PointF units, int mode, bool press) const;
    HITTEST HitTestBodyInMode(PointF point, unsigned long long mask, int mode);
    // Modes 1, 2 and 4: the edge bands in page units, then the own zones.
    HITTEST HitTestBandsInMode(PointF point, unsigned long long mask, int mode);
    // Which edge a stroke starting at the point (unrotated frame) keeps to:
    // 1 top, 2 bottom, 0 none. The bounds are kept by the modes' edge tests.
    int EdgeAt(PointF frame, bool boundsIncluded);
    // Moves a point of the unrotated frame onto the held edge and back.
    void SnapToEdge(PointF& point, bool top);
    // A press that turns, moves or lengthens the ruler.
    void BeginInteraction(bool turning, bool moving, tagINTERACTION_TYPE kind, CURSORACTION& action,
                          tagINTERACTION_TYPE& interaction);
    PointF ToFrame(PointF page);
    PointF ToPage(PointF frame);
    float UnitsPerPageUnit() const;
    // Within MIN_LENGTH and MAX_LENGTH.
    static float ClampLength(float length);
    // W from L and the scale factor, so that the units keep their size.
    void SetWidthKeepingUnits();
    // The frame that DrawAnnotation set up; each step starts from it.
    void ResetToRulerFrame(const SDGraphicsContextPtr& gc);
    // The ruler frame moved to the zero mark, mirrored onto the bottom edge
    // for the second scale.
    void StartScale(const SDGraphicsContextPtr& gc, bool mirrored);
    // Ticks every step up to L, labelled every perLabel ticks; the length
    // of the others by their number.
    void DrawScale(const SDGraphicsContextPtr& gc, bool mirrored, float step, int perLabel, float (*length)(int));
    // The highlighted zones of the interaction under way.
    std::vector<RectF> WorkedZones() const;
    void FillTriangles(const SDGraphicsContextPtr& gc, float x);
    void DrawKnob(const SDGraphicsContextPtr& gc);
    // 0 to 3 for the modes 1 to 4.
    int ModeIndex() const { return m_interactionMode >= 1 && m_interactionMode <= 4 ? m_interactionMode - 1 : 2; }
    bool IsTurning() const { return m_bActive && m_bTurning && !m_bMoving; }
    bool IsChangingLength() const { return m_bActive && !m_bTurning && !m_bMoving; }

    LONG m_stored114;
    LONG m_stored115;
    bool m_bMetric;
    bool m_bDualMeasurement;
    float m_fLogicalWidth;
    PointF m_grabPoint;
    bool m_bPressed;
    bool m_bActive;
    bool m_bMoving;
    float m_fGrabAngle;
    bool m_bTurning;
    float m_fScale;
    bool m_bConstraintStarted;
    SDFont m_labelFont;
    SDStringFormat m_labelFormat;
    boost::shared_ptr<SDMatrix> m_pLabelMatrix;
    SDPen m_outlinePen;
    SDSolidBrush m_textBrush;
    bool m_bConstraining;
    int32_t m_interactionMode;
    bool m_bDrawingAlong;
    bool m_bSnappedToTop;
};

// The angle between two vectors in radians: the arc cosine of their dot
// product over the product of their lengths, moved by pi when the dot
// product is negative. Kept for the tools; nothing calls it yet.
float get_angle_between_in_radians(float x1, float y1, float x2, float y2);
