// Drawing the protractor: its body, the preview of the other form, the band
// and arrows of the interaction under way, guide circles, the measuring arms
// with the ejector arrow, the form button and the scales with the rotation
// readout. Everything is drawn in protractor units about the centre; numbers
// are turned back so that they stay level on the page.
#include "AnnotationProtractor.h"

#include <cmath>

#include "MatrixRestore.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDLinearGradientBrush.h"
#include "SDMatrix.h"
#include "SDPathGradientBrush.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

// Colours and stops are paired entry by entry. Counted from the rim inwards, 0.36 of the 200 unit
// radius is 72 units, so the jump between 0.36 and 0.361 falls at radius 128, where DrawGuides
// also draws a circle.
const Color CoAnnotationProtractor::m_RadialGradientColors[4] = {Color(0x40C0C0FF), Color(0x504040FF),
                                                                 Color(0x500000FF), Color(0x200000FF)};
const float CoAnnotationProtractor::m_RadialGradientStops[4] = {0.0f, 0.36f, 0.361f, 1.0f};
const PointF CoAnnotationProtractor::m_ptsUglyArrow[7] = {PointF(0, 0),      PointF(3, -11), PointF(15, -12),
                                                          PointF(17, -20),   PointF(30, -2.5f),
                                                          PointF(10.5f, 10.5f), PointF(12, 4)};
// The side face starts with the corners (30, -2.5) and (10.5, 10.5) of the front face, so the two
// polygons meet without a gap. Change these corners in both tables.
const PointF CoAnnotationProtractor::m_ptsUglyArrow2[4] = {PointF(30, -2.5f), PointF(10.5f, 10.5f), PointF(13, 13),
                                                           PointF(32.5f, 1)};

namespace {

const Color kOutline = 0xFF505050;
const Color kBandFill = 0x100000FF;
const Color kBandOutline = 0x80000080;

bool IsPrintedOutput(const SDGraphicsContextPtr& gc)
{
    return gc->IsPDF() || gc->IsPrint();
}

RectF Circle(float radius)
{
    return RectF(-radius, -radius, 2.0f * radius, 2.0f * radius);
}

// A ring between two radii, or its upper half for the semicircle.
void AddBand(SDGraphicsPath& path, float inner, float outer, bool half)
{
    if (!half) {
        path.AddEllipse(-outer, -outer, 2.0f * outer, 2.0f * outer);
        path.AddEllipse(-inner, -inner, 2.0f * inner, 2.0f * inner);
        return;
    }
    // The outline is one closed loop: over the top from (-outer, 0), in along the baseline, back
    // over the top with a negative sweep, and out to the start. A positive sweep would take the
    // inner arc below the baseline.
    path.AddArc(-outer, -outer, 2.0f * outer, 2.0f * outer, 180.0f, 180.0f);
    path.AppendLine(outer, 0.0f, inner, 0.0f);
    path.AppendArc(-inner, -inner, 2.0f * inner, 2.0f * inner, 0.0f, -180.0f);
    path.AppendLine(-inner, 0.0f, -outer, 0.0f);
}

// Two arrows along the radius at the point, one out and one in.
void RadialArrows(const SDGraphicsContextPtr& gc, float radius)
{
    CMatrixRestore keep(gc);
    // Each transform acts in the frame left by the one before, so the first offset is undone
    // before the half turn. With a radius of 144 the arrows start at 154, pointing out, and at
    // 134, pointing in.
    gc->TranslateTransform(radius, 0.0f);
    gc->TranslateTransform(10.0f, 0.0f);
    CMeasuringToolBase::FillArrow(gc);
    gc->TranslateTransform(-10.0f, 0.0f);
    gc->RotateTransform(180.0f);
    gc->TranslateTransform(10.0f, 0.0f);
    CMeasuringToolBase::FillArrow(gc);
}

// Two arrows across the radius at the point, one each way round.
void SidewaysArrows(const SDGraphicsContextPtr& gc, float radius)
{
    CMatrixRestore keep(gc);
    gc->TranslateTransform(radius, 0.0f);
    // 98 is a right angle plus 8 degrees, and the further 164 brings the total to 262, which is
    // 270 less 8. Both arrows therefore lean 8 degrees towards the centre and follow the curve of
    // the ring.
    gc->RotateTransform(98.0f);
    gc->TranslateTransform(15.0f, 0.0f);
    CMeasuringToolBase::FillArrow(gc);
    gc->TranslateTransform(-15.0f, 0.0f);
    gc->RotateTransform(164.0f);
    gc->TranslateTransform(15.0f, 0.0f);
    CMeasuringToolBase::FillArrow(gc);
}

// Text laid out with its top edge 4 units above the point, level on the page.
void DrawLevelText(const SDGraphicsContextPtr& gc, const CAtlString& text, const SDFont& font,
                   const SDStringFormat& format, const SDBrush& brush, float upright)
{
    // The turn is about the current origin and stays in force afterwards, so the caller has to
    // move there first and restore the matrix later. With the object turned by 30, mark 90 gives
    // turns of 30, -90 and +60, which add up to 0.
    gc->RotateTransform(upright);
    gc->DrawString(text, -1, &font, PointF(0.0f, -4.0f), &format, &brush);
}

} // namespace

HRESULT CoAnnotationProtractor::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool always, float)
{
    if (!gc)
        return S_OK;
    if (!always) {
        const tagRECT area = {LONG(rect.X), LONG(rect.Y), LONG(rect.X + rect.Width), LONG(rect.Y + rect.Height)};
        if (HitTestAnnotationAgainstRedrawRect(area).IsNothing())
            return S_OK;
    }
    CMatrixRestore keep(gc);
    ApplyInteriorDrawingMatrix(gc, nullptr);
    const RectF& r = m_boundingRect;
    gc->TranslateTransform(r.X, r.Y);
    // The width is mapped to 400 units, so an object 800 wide gets 2 page units per protractor
    // unit. The move to the centre follows the scaling because its 200 is counted in protractor
    // units.
    gc->ScaleTransform(r.Width / 400.0f, r.Height / DepthUnits());
    gc->TranslateTransform(200.0f, 200.0f);

    DrawBody(gc);
    DrawTogglePreview(gc);
    DrawInteraction(gc);
    DrawGuides(gc);
    if (m_bArmsShown && !IsPrintedOutput(gc))
        DrawArms(gc);
    if (!IsPrintedOutput(gc))
        DrawToggleButton(gc);
    DrawScales(gc);
    return S_OK;
}

void CoAnnotationProtractor::DrawBody(const SDGraphicsContextPtr& gc)
{
    // The gradient is built on the whole disc in both forms, so the semicircle shows the upper
    // half of the circle's shading and keeps its centre at the origin.
    SDGraphicsPath disc;
    disc.AddEllipse(-200.0f, -200.0f, 400.0f, 400.0f);
    SDPathGradientBrush fill(&disc);
    fill.SetInterpolationColors(m_RadialGradientColors, m_RadialGradientStops, 4);
    fill.SetCenterPoint(PointF(0.0f, 0.0f));
    SDPen outline(kOutline, 0.5f);
    if (m_bSemiCircle) {
        gc->FillPie(&fill, Circle(200.0f), 180.0f, 180.0f);
        gc->DrawArc(&outline, -200.0f, -200.0f, 400.0f, 400.0f, 180.0f, 180.0f);
        SDSolidBrush bar(Color(0x1E0000FF));
        gc->FillRectangle(&bar, RectF(-200.0f, 0.0f, 400.0f, 16.0f));
        gc->DrawLine(&outline, 200.0f, 0.0f, 200.0f, 16.0f);
        gc->DrawLine(&outline, 200.0f, 16.0f, -200.0f, 16.0f);
        gc->DrawLine(&outline, -200.0f, 16.0f, -200.0f, 0.0f);
    } else {
        gc->FillPie(&fill, Circle(200.0f), 0.0f, 360.0f);
        gc->DrawEllipse(&outline, Circle(200.0f));
    }
}

void CoAnnotationProtractor::DrawTogglePreview(const SDGraphicsContextPtr& gc)
{
    if (!m_bTogglePressed || !m_bOverToggle)
        return;
    SDPen pen(kBandOutline, 3.0f);
    if (m_bSemiCircle) {
        gc->DrawEllipse(&pen, Circle(200.0f));
        return;
    }
    gc->DrawArc(&pen, -200.0f, -200.0f, 400.0f, 400.0f, 180.0f, 180.0f);
    gc->DrawLine(&pen, 200.0f, 0.0f, 200.0f, 16.0f);
    gc->DrawLine(&pen, 200.0f, 16.0f, -200.0f, 16.0f);
    gc->DrawLine(&pen, -200.0f, 16.0f, -200.0f, 0.0f);
}

void CoAnnotationProtractor::DrawInteraction(const SDGraphicsContextPtr& gc)
{
    if (!m_bInteracting || m_bMoving)
        return;
    const float outerTurning = m_bStroke ? 190.0f : 200.0f;
    float inner = 0.0f, outer = 0.0f;
    {
        CMatrixRestore keep(gc);
        // The arrows sit at the angle of the press, but the band must not turn with them. The
        // matrix is restored before the band is built, otherwise the flat side of the semicircle's
        // band would leave the baseline.
        gc->RotateTransform(m_fPressAngle);
        if (m_interactionMode == 2) {
            inner = 128.0f;
            outer = outerTurning;
            // In this mode one band covers both rings and the arrows tell the gestures apart: both
            // pairs until the direction is decided, then the sideways pair for a turn or the
            // radial pair otherwise.
            if (!m_bDirectionDecided || !m_bRotating)
                RadialArrows(gc, m_fPressRadius);
            if (!m_bDirectionDecided || m_bRotating)
                SidewaysArrows(gc, m_fPressRadius);
        } else if (m_bRotating) {
            inner = 160.0f;
            outer = outerTurning;
            SidewaysArrows(gc, 180.0f);
        } else {
            inner = 128.0f;
            outer = 160.0f;
            RadialArrows(gc, 144.0f);
        }
    }
    SDGraphicsPath band;
    AddBand(band, inner, outer, m_bSemiCircle);
    SDSolidBrush fill(kBandFill);
    gc->FillPath(&fill, &band);
    SDPen pen(kBandOutline, 3.0f);
    gc->DrawPath(&pen, &band);
}

void CoAnnotationProtractor::DrawGuides(const SDGraphicsContextPtr& gc)
{
    SDPen outline(kOutline, 0.5f);
    // The circles at 160 and 128 are also the borders between the zones in HitTestBody and
    // SetCursor, so the radii have to change together.
    for (float radius : {160.0f, 128.0f, 20.0f}) {
        if (m_bSemiCircle)
            gc->DrawArc(&outline, -radius, -radius, 2.0f * radius, 2.0f * radius, 180.0f, 180.0f);
        else
            gc->DrawEllipse(&outline, Circle(radius));
    }
    gc->DrawLine(&outline, -20.0f, 0.0f, 20.0f, 0.0f);
    gc->DrawLine(&outline, 0.0f, m_bSemiCircle ? 0.0f : 20.0f, 0.0f, -20.0f);
}

void CoAnnotationProtractor::DrawArms(const SDGraphicsContextPtr& gc)
{
    const struct {
        int angle;
        uint32_t line, knobTop, knobBottom, knobOutline;
    } arms[] = {{m_firstArm, 0xFF3E9EFF, 0xFFFFFFFF, 0xFFB3B3B3, 0xFF646464},
                {m_secondArm, 0xFF0000B0, 0xFF8CE83F, 0xFF39B54A, 0xFF006837}};
    for (const auto& arm : arms) {
        CMatrixRestore keep(gc);
        // A positive angle turns clockwise, while DrawScales sets its marks at negative angles, so
        // an arm at -45 lies on mark 45. The matrix is restored for each arm, otherwise the second
        // angle would add to the first.
        gc->RotateTransform(float(arm.angle));
        SDPen line(Color(arm.line), 2.0f);
        gc->DrawLine(&line, 0.0f, 0.0f, 200.0f, 0.0f);
        RectF knob(200.0f, -8.0f, 16.0f, 16.0f);
        SDLinearGradientBrush fill(knob, Color(arm.knobTop), Color(arm.knobBottom), SDLinearGradientModeVertical);
        gc->FillEllipse(&fill, knob);
        SDPen edge(Color(arm.knobOutline), 1.0f);
        gc->DrawEllipse(&edge, knob);
    }
    CMatrixRestore keep(gc);
    // The arrow does not turn with the arms. Its origin (205, 22) is repeated in
    // HitTestEjectorArrow and has to stay equal there.
    gc->TranslateTransform(205.0f, 22.0f);
    SDPen edge(Color(0xFF000000), 0.5f);
    const struct {
        const PointF* points;
        int count;
        RectF area;
        uint32_t top, bottom;
    } faces[] = {{m_ptsUglyArrow, 7, RectF(0.0f, -20.0f, 31.0f, 31.0f), 0xFFE8F9EB, 0xFF1A6D1B},
                 {m_ptsUglyArrow2, 4, RectF(10.0f, -3.0f, 23.0f, 16.0f), 0xFF0D7220, 0xFF145214}};
    for (const auto& face : faces) {
        SDGraphicsPath path;
        path.AddPolygon(face.points, face.count);
        RectF area = face.area;
        SDLinearGradientBrush fill(area, Color(face.top), Color(face.bottom), SDLinearGradientModeVertical);
        gc->FillPath(&fill, &path);
        gc->DrawPath(&edge, &path);
    }
}

void CoAnnotationProtractor::DrawToggleButton(const SDGraphicsContextPtr& gc)
{
    CMatrixRestore keep(gc);
    gc->TranslateTransform(-100.0f, 0.0f);
    SDGraphicsPath shape;
    if (m_bSemiCircle) {
        shape.AddEllipse(-10.0f, -10.0f, 20.0f, 20.0f);
    } else {
        shape.AddArc(-10.0f, -10.0f, 20.0f, 20.0f, 180.0f, 180.0f);
        shape.AppendLine(10.0f, 0.0f, -10.0f, 0.0f);
    }
    const bool held = m_bTogglePressed && m_bOverToggle;
    RectF area(-10.0f, -10.0f, 20.0f, 20.0f);
    SDLinearGradientBrush fill(area, Color(held ? 0x800000FF : 0x80FFFFFF), Color(held ? 0x80FFFFFF : 0x800000FF),
                               SDLinearGradientModeForwardDiagonal);
    gc->FillPath(&fill, &shape);
    SDPen outline(kOutline, 0.5f);
    gc->DrawEllipse(&outline, area);
}

void CoAnnotationProtractor::DrawScales(const SDGraphicsContextPtr& gc)
{
    SDFont font(L"Arial", 8.0f, SDFontStyleRegular, SDUnitWorld);
    SDStringFormat format(SDSFTypeGenericDefault);
    format.SetAlignment(SDStringAlignmentCenter);
    format.SetTrimming(SDStringTrimmingNone);
    SDSolidBrush black(Color(0xFF000000));
    SDPen outline(kOutline, 0.5f);
    gc->SetTextRenderingHint(SDTextRenderingHintAntiAlias);

    const float rotation = get_Rotation();
    // The semicircle needs a mark at both ends, 0 and 180. The circle stops at 359, because 360
    // would be drawn on top of 0.
    const int last = m_bSemiCircle ? 180 : 359;
    const int full = m_bSemiCircle ? 180 : 360;
    for (int i = 0; i <= last; ++i) {
        CMatrixRestore keep(gc);
        gc->RotateTransform(-float(i));
        // The numbers and the readout turn back by the frame and the object.
        const float upright = float(i) - rotation;
        if (i % 5 == 0)
            gc->DrawLine(&outline, 184.0f, 0.0f, 200.0f, 0.0f);
        else
            gc->DrawLine(&outline, 190.0f, 0.0f, 200.0f, 0.0f);
        if (i % 10 != 0)
            continue;
        gc->DrawLine(&outline, 156.0f, 0.0f, 164.0f, 0.0f);
        // The spoke at 90 leaves a gap from 76 to 108 for the readout, whose circle has its centre
        // at 92 and a radius of 16.
        if (i == 90) {
            gc->DrawLine(&outline, 20.0f, 0.0f, 76.0f, 0.0f);
            gc->DrawLine(&outline, 108.0f, 0.0f, 132.0f, 0.0f);
        } else {
            gc->DrawLine(&outline, 20.0f, 0.0f, 132.0f, 0.0f);
        }
        // The inner row counts up and the outer row counts down from full: mark 30 shows 30 and
        // 150 on the semicircle, 30 and 330 on the circle.
        const struct {
            float radius;
            int value;
        } numbers[] = {{144.0f, i}, {174.0f, full - i}};
        for (const auto& number : numbers) {
            CMatrixRestore level(gc);
            gc->TranslateTransform(number.radius, 0.0f);
            CAtlString text;
            text.Format(L"%d", number.value);
            DrawLevelText(gc, text, font, format, black, upright);
        }
        if (i == 90) {
            CMatrixRestore level(gc);
            gc->TranslateTransform(92.0f, 0.0f);
            gc->RotateTransform(upright);
            gc->DrawEllipse(&outline, Circle(16.0f));
            // Casting a float that is not a number or does not fit an int is undefined, so such a
            // rotation reads as 0. Other values lose their fraction: 29.8 reads as 29.
            int shown = std::isfinite(rotation) && std::fabs(rotation) < 1.0e9f ? int(rotation) : 0;
            if (shown > 180)
                shown = 360 - shown;
            // An arm being dragged takes over the readout. Its angle is negative above the
            // baseline and the sign is dropped, so -45 reads as 45.
            if (m_bDraggingFirst)
                shown = std::abs(m_firstArm);
            else if (m_bDraggingSecond)
                shown = std::abs(m_secondArm);
            CAtlString text;
            text.Format(L"%d\u00B0", shown);
            // The matrix is already level from drawing the circle, so the text is drawn directly;
            // DrawLevelText would turn it a second time.
            gc->DrawString(text, -1, &font, PointF(0.0f, -4.0f), &format, &black);
        }
    }
}
