// The compass (type 34, element "compass"): a needle leg and a pen leg
// hinged under a handle, a pencil at the end of the pen leg, a rotate handle
// above the handle and a flip button beside the pen leg. Its grips open and
// close the legs, the rotate handle turns it about the needle point, the
// handle and needle leg move it, the flip button changes hands; a pen stroke
// begun on the pencil becomes an arc object while the compass turns with
// the pen around its needle.
//
// Frames, all in page units of the unturned, unmirrored compass: the needle
// point C at the middle of the bottom edge, the hinge 140 above it along the
// needle leg, each leg turned by the separation angle from the vertical and
// the pencil turned a further 28 degrees from the pen leg.
#pragma once

#include <cstdint>

#include "MeasuringToolBase.h"

// Property codes of the compass.
enum : PROPERTYID {
    PROPID_COMPASS_DASHSTYLE = 21,
    PROPID_COMPASS_SEPARATION = 142,
    PROPID_COMPASS_FLIPPED = 143
};

class CoAnnotationCompass : public CMeasuringToolBase
{
public:
    // The pen leg and the pencil clamp.
    static const PointF m_ptsRightLeg[15];
    static const PointF m_ptsCap[8];
    static constexpr float LEG_LENGTH = 140.0f;
    // The handle's head, from the hinge up to the top of its arch.
    static constexpr float HEAD_HEIGHT = 42.0f;

    explicit CoAnnotationCompass(ITempFileManager* manager);
    ~CoAnnotationCompass() override;

    // Makes the object factory build this kind for type code 34.
    static bool RegisterWithFactory();

    using CAnnotationBase::DrawAnnotation;
    using IAnnotation4ActiveContent::OnLButtonDown;

    // IAnnotation4Base
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool always, float zoom) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    // Ends every interaction; harmless when it runs twice.
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) override;
    int GesturesWanted(PointF point, float zoom) override;
    // The needle point.
    PointF GetCenterPoint() override;
    bool GetDragFlag() override;
    void SetDragFlag(bool flag) override;
    void SetDragValue(PointF value) override;

    // Slots of the base class
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    HITTEST HitTestContrainableArea(PointF point, float zoom, unsigned long long mask) override;
    PointF GetContextButtonLocation(float zoom) override;
    bool AllowResize() override;

    // IAnnotation4ActiveContent
    bool SetCursor(tagPOINT point, float zoom) override;
    HRESULT OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>& gc, PointF point, unsigned flags, float zoom,
                          CURSORACTION& action, tagINTERACTION_TYPE& interaction) override;
    HRESULT OnMouseMove(unsigned flags, PointF point, float zoom) override;

    // IAnnotation4Constraining
    bool StartConstrainPoint(PointF& point) override;
    bool ConstrainPoint(tagPOINT& point) override;
    // Turns with the pen and moves the point to the pencil tip.
    bool ConstrainPoint(PointF& point) override;
    bool ConstrainPointEnd(PointF& point) override;
    // Always an arc about the needle: of the compass's radius when the
    // point lies on the pencil (the drawing then starts and the point moves
    // to the pencil tip), else of size 0.
    CComPtr<IAnnotation4Base> CreateAnnotation(PointF& point, IAnnotation4Base* model,
                                               tagINTERACTION_TYPE& interaction, CURSORACTION& action) override;

    int GetSeparationAngle() const { return m_separation; }
    float GetRadius() const { return m_fRadius; }
    bool IsFlipped() const { return m_bFlipHorizontal; }
    bool IsDrawing() const { return m_bDrawing; }
    float GetSweptReadout() const { return m_fSweptReadout; }
    int GetArcStart() const { return m_arcStart; }
    int GetArcSweep() const { return m_arcSweep; }
    // The pencil tip on the page.
    PointF PencilTip();

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    // A page point in the own frame: unturned about C, then mirrored.
    PointF ToOwnFrame(PointF page);
    PointF Hinge();
    void SetSeparation(int degrees);
    // Degrees 0 to 360 of the point's direction from the needle.
    float DirectionFromNeedle(PointF point);
    void TrackArc(float angle);
    void StartOpening(PointF legPoint, CURSORACTION& action, tagINTERACTION_TYPE& interaction);
    void EndDrawing();

    void DrawNeedleLeg(const SDGraphicsContextPtr& gc);
    void DrawPencil(const SDGraphicsContextPtr& gc);
    void DrawPenLeg(const SDGraphicsContextPtr& gc);
    void DrawFlipButton(const SDGraphicsContextPtr& gc);
    void DrawHandle(const SDGraphicsContextPtr& gc);
    void DrawReadouts(const SDGraphicsContextPtr& gc);
    void DrawArrows(const SDGraphicsContextPtr& gc);

    int32_t m_separation;
    bool m_bActive;
    bool m_bRotating;
    bool m_bMoving;
    bool m_bDrawing;
    float m_fDragStart;
    PointF m_grip;
    PointF m_press;
    float m_fSweptReadout;
    int32_t m_arcStart;
    int32_t m_arcSweep;
    int32_t m_lastAngle;
    float m_fRadius;
    int32_t m_penWidth;
    int32_t m_dashStyle;
    CComPtr<IAnnotation4Base> m_currentArc;
    CComPtr<IAnnotation4Base> m_lastArc;
};
