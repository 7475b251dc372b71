// The protractor (type 32, element "protractor"): a semicircle over a bar,
// or a full circle, with a tick for every degree, two rings of numbers, a
// readout of its own rotation and a button that switches the two forms. Its
// rings move, resize and turn it; two measuring arms mark an angle, and the
// ejector arrow puts a copy of that angle on the page. A pen stroke begun on
// the rim becomes an arc lying on the rim.
//
// Inside, everything is measured in protractor units: 400 to the diameter,
// the origin at the centre of the circle, y growing upward in hit tests and
// downward in drawing.
#pragma once

#include <cstdint>

#include "MeasuringToolBase.h"

// Property codes of the protractor.
enum : PROPERTYID {
    PROPID_PROTRACTOR_STORED_114 = 114,
    PROPID_PROTRACTOR_STORED_115 = 115,
    PROPID_PROTRACTOR_SEMICIRCLE = 116
};

class CoAnnotationProtractor : public CMeasuringToolBase
{
public:
    static constexpr unsigned KEY_F2 = 0x1000031;
    static constexpr unsigned KEY_F3 = 0x1000032;
    static constexpr unsigned KEY_F5 = 0x1000034;
    static constexpr unsigned KEY_F6 = 0x1000035;
    // The narrowest a resize leaves the protractor.
    static constexpr float MIN_WIDTH = 60.0f;
    // The click marker: idle, set by a press, and set by a body hit on the
    // move disc while idle.
    static constexpr uint64_t CLICK_IDLE = 0x100000000ull;
    static constexpr uint64_t CLICK_PRESSED = 0x40000000ull;
    static constexpr uint64_t CLICK_BODY = 2;

    // The body's radial fill.
    static const Color m_RadialGradientColors[4];
    static const float m_RadialGradientStops[4];
    // The ejector arrow's outline and its shaded front face.
    static const PointF m_ptsUglyArrow[7];
    static const PointF m_ptsUglyArrow2[4];

    CoAnnotationProtractor(ITempFileManager* manager, bool semicircle);
    ~CoAnnotationProtractor() override;

    // Makes the object factory build this kind for type code 32.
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
    // A group holding the marked angle's arc, its two arms and its label.
    CComPtr<IAnnotation4Base> GetInjectionAnnotation(SDGraphicsContextPtr gc) override;
    int GesturesWanted(PointF point, float zoom) override;
    // The centre of the circle.
    PointF GetCenterPoint() override;

    // Slots of the base class
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    HITTEST HitTestContrainableArea(PointF point, float zoom, unsigned long long mask) override;
    PointF GetContextButtonLocation(float zoom) override;
    bool AllowResize() override;

    // IAnnotation4ActiveContent
    bool CanInteractiveEdit() const override;
    bool OnKeyUp(unsigned key, unsigned flags) override;
    bool SetCursor(tagPOINT point, float zoom) override;
    HRESULT OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>& gc, PointF point, unsigned flags, float zoom,
                          CURSORACTION& action, tagINTERACTION_TYPE& interaction) override;
    HRESULT OnMouseMove(unsigned flags, PointF point, float zoom) override;

    // IAnnotation4Constraining: the protractor never steers a stroke point
    // by point; a stroke begun on the rim becomes an arc instead.
    bool StartConstrainPoint(PointF& point) override;
    bool ConstrainPoint(tagPOINT& point) override;
    bool ConstrainPoint(PointF& point) override;
    bool ConstrainPointEnd(PointF& point) override;
    CComPtr<IAnnotation4Base> CreateAnnotation(PointF& point, IAnnotation4Base* model,
                                               tagINTERACTION_TYPE& interaction, CURSORACTION& action) override;

    // Switches between semicircle and full circle about the same centre.
    void Toggle();
    // A point of the unrotated frame (page units) in hit-test units.
    void SwitchToInternalUnits(PointF& point);
    // Takes hit-test units.
    bool HitTestEjectorArrow(PointF units);

    bool IsSemiCircle() const { return m_bSemiCircle; }
    bool AreArmsShown() const { return m_bArmsShown; }
    int GetFirstArmAngle() const { return m_firstArm; }
    int GetSecondArmAngle() const { return m_secondArm; }
    void SetArmAngles(int first, int second)
    {
        m_firstArm = first;
        m_secondArm = second;
    }
    int GetInteractionMode() const { return m_interactionMode; }
    uint64_t GetClickMarker() const { return m_clickMarker; }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    // 216 for the semicircle, 400 for the full circle.
    float DepthUnits() const { return m_bSemiCircle ? 216.0f : 400.0f; }
    // A page point in hit-test units, through the unrotated frame.
    PointF PageToUnits(PointF page);
    bool OnToggleButton(PointF units) const;
    bool OnKnob(PointF units, int angle) const;
    // The semicircle's part below the baseline.
    bool BelowBaseline(PointF units) const { return m_bSemiCircle && units.Y <= 0.0f; }
    // The bar: 2 on it, 1 beside it.
    static HITTEST BarTest(PointF units);
    void RequestRedrawRect(float zoom);
    void ResetInteraction();

    // Drawing, each in the protractor frame that DrawAnnotation set up.
    void DrawBody(const SDGraphicsContextPtr& gc);
    void DrawTogglePreview(const SDGraphicsContextPtr& gc);
    void DrawInteraction(const SDGraphicsContextPtr& gc);
    void DrawGuides(const SDGraphicsContextPtr& gc);
    void DrawArms(const SDGraphicsContextPtr& gc);
    void DrawToggleButton(const SDGraphicsContextPtr& gc);
    void DrawScales(const SDGraphicsContextPtr& gc);

    LONG m_stored114;
    LONG m_stored115;
    bool m_bSemiCircle;
    int32_t m_pressX;
    int32_t m_pressY;
    PointF m_centreAtPress;
    PointF m_grabOffset;
    PointF m_unrotatedPress;
    bool m_bInteracting;
    bool m_bRotating;
    bool m_bMoving;
    bool m_bOverToggle;
    bool m_bTogglePressed;
    bool m_bPressHandled;
    float m_fPressAngle;
    float m_fPressRadius;
    bool m_bDirectionDecided;
    int32_t m_interactionMode;
    bool m_bStroke;
    bool m_bArmsShown;
    int32_t m_firstArm;
    int32_t m_secondArm;
    bool m_bDraggingFirst;
    bool m_bDraggingSecond;
    uint64_t m_clickMarker;
};
