// Drawing the ruler: its strip, its scales, the rotation readout, the flip
// button and, while it is worked, the zone being worked and its arrows. All
// of it is drawn in the ruler frame (L + 20 by 80 units), turned about the
// zero mark; labels and the readout are turned back so that they stay level.
#include "AnnotationRuler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "IAnnotationResource.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDLinearGradientBrush.h"
#include "SDMatrix.h"

// Points down from a 20-unit base on the x axis: the tip is at (0, 10). FillTriangles draws the
// same shape twice, the second time turned by 180 degrees, so a change here alters both triangles
// of each pair.
const PointF CoAnnotationRuler::m_ptsTriangle[3] = {PointF(-10.0f, 0.0f), PointF(0.0f, 10.0f), PointF(10.0f, 0.0f)};

namespace {

const float kPi = 3.1415927f;

// The brush spans exactly the rectangle being filled, so the top colour falls on its upper edge
// and the bottom colour on its lower one. The highest byte of each colour is its opacity; the low
// values used for the strip let the page show through.
void FillGradient(const SDGraphicsContextPtr& gc, RectF rect, uint32_t top, uint32_t bottom)
{
    SDLinearGradientBrush brush(rect, Color(top), Color(bottom), SDLinearGradientModeVertical);
    gc->FillRectangle(&brush, rect);
}

void FillSolid(const SDGraphicsContextPtr& gc, const RectF& rect, uint32_t colour)
{
    SDSolidBrush brush{Color(colour)};
    gc->FillRectangle(&brush, rect);
}

// The whole degrees of a rotation, truncated toward zero.
int WholeDegrees(float rotation)
{
    // The limit keeps the value within the range of int, since converting an infinity, a NaN or a
    // number that is too large would be undefined. Such rotations read as 0; 359.9 gives 359 and
    // -0.5 gives 0.
    return std::isfinite(rotation) && std::fabs(rotation) < 1.0e9f ? int(rotation) : 0;
}

// Lets the flip button and the highlighted zones be left out of PDF and print output, while the
// strip, scales and readout are still drawn.
bool IsPrintedOutput(const SDGraphicsContextPtr& gc)
{
    return gc->IsPDF() || gc->IsPrint();
}

} // namespace

// Sets up the ruler frame once, keeps it in m_pMatrix and lets each drawing step start from it.
// The steps therefore depend on this method: m_pMatrix is reset at the end and holds no ruler
// frame between two draws. The order of the steps is the stacking order, with the strip at the
// bottom and the worked zones on top.
HRESULT CoAnnotationRuler::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool always, float)
{
    if (!gc)
        return S_OK;
    // This exit comes before the transform is read or the context saved, so there is nothing to
    // undo. Passing always as true skips the test and draws in any case.
    if (!always) {
        const tagRECT area = {LONG(rect.X), LONG(rect.Y), LONG(rect.X + rect.Width), LONG(rect.Y + rect.Height)};
        if (HitTestAnnotationAgainstRedrawRect(area).IsNothing())
            return S_OK;
    }
    // Taken before ApplyInteriorDrawingMatrix changes the context, so that the caller gets back
    // exactly the transform it passed in.
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, nullptr);
    gc->SaveContext();
    gc->ConfigureForDefaultQualityDrawing();
    gc->SetSmoothingMode(SDSmoothingModeHighQuality);
    gc->SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    gc->TranslateTransform(m_boundingRect.X, m_boundingRect.Y);
    // Maps L + 20 by 80 units onto the bounding rectangle. With L = 600 and a rectangle 310 wide
    // and 40 high, both factors are 0.5. The translation has to come first, otherwise the
    // rectangle's position would be scaled too.
    gc->ScaleTransform(m_boundingRect.Width / (m_fLogicalWidth + 20.0f), m_boundingRect.Height / 80.0f);
    // Has to follow the translation and scaling, because ResetToRulerFrame puts back whatever is
    // captured here.
    gc->GetTransform(m_pMatrix);

    DrawRulerBackground(gc);
    DrawRulerTicks(gc);
    DrawRulerRotationAngle(gc);
    DrawRulerFlipButton(gc);
    DrawRulerInteractives(gc);

    m_pMatrix->Reset();
    m_pLabelMatrix->Reset();
    gc->RestoreContext();
    // The saved transform is set after RestoreContext, so it is what remains in force whatever the
    // restored context held.
    gc->SetTransform(saved);
    return S_OK;
}

void CoAnnotationRuler::ResetToRulerFrame(const SDGraphicsContextPtr& gc)
{
    gc->SetTransform(m_pMatrix);
}

// --- Strip --------------------------------------------------------------------------------

void CoAnnotationRuler::DrawRulerBackground(const SDGraphicsContextPtr& gc)
{
    // Layers go from back to front: the base colours, the marks of the mode, the tint of the end
    // zone and then the outline, which stays unbroken because nothing in this step is painted over
    // it.
    ResetToRulerFrame(gc);
    const float L = m_fLogicalWidth;
    if (m_interactionMode != 3) {
        FillGradient(gc, RectF(0.0f, 0.0f, L + 20.0f, 40.0f), 0x100000FF, 0x300000FF);
        FillGradient(gc, RectF(0.0f, 40.0f, L + 20.0f, 40.0f), 0x500000FF, 0x200000FF);
    } else {
        // The scale bands, which turn the ruler in this mode, stand out.
        FillGradient(gc, RectF(0.0f, 0.0f, L, 20.0f), 0x40C0C0FF, 0x504040FF);
        FillGradient(gc, RectF(L, 0.0f, 20.0f, 20.0f), 0x40E0E0FF, 0x509090FF);
        FillGradient(gc, RectF(L, 60.0f, 20.0f, 20.0f), 0x509090FF, 0x40E0E0FF);
        FillGradient(gc, RectF(0.0f, 60.0f, L, 20.0f), 0x504040FF, 0x40C0C0FF);
        FillSolid(gc, RectF(0.0f, 20.0f, L, 40.0f), 0x501010FF);
        FillSolid(gc, RectF(L, 20.0f, 20.0f, 40.0f), 0x508080FF);
    }
    // The two centres, 30 and L - 20, are the middles of the zones that turn the ruler in this
    // mode, 10 to 50 and L - 40 to L. The triangles disappear during a turn, when WorkedZones
    // supplies the highlight instead.
    if (m_interactionMode == 4 && !IsTurning()) {
        FillTriangles(gc, 30.0f);
        FillTriangles(gc, L - 20.0f);
    }
    if (m_interactionMode == 2)
        DrawKnob(gc);
    if (m_interactionMode != 3) {
        ResetToRulerFrame(gc);
        // While the length is being changed, the end zone switches from a white tint to a faint
        // blue one that fades out downwards.
        if (IsChangingLength())
            FillGradient(gc, RectF(L, 0.0f, 20.0f, 80.0f), 0x100000FF, 0x000000FF);
        else
            FillGradient(gc, RectF(L, 0.0f, 20.0f, 80.0f), 0xA0FFFFFF, 0x30FFFFFF);
    }
    ResetToRulerFrame(gc);
    gc->DrawRectangle(&m_outlinePen, RectF(0.0f, 0.0f, L + 20.0f, 80.0f));
}

void CoAnnotationRuler::FillTriangles(const SDGraphicsContextPtr& gc, float x)
{
    // Each transform acts in the frame left by the one before it. The first triangle covers y = 50
    // to 60 pointing down; stepping back to y = 40 and turning by 180 degrees makes the next shift
    // of 10 go upwards, so the second covers y = 30 to 20 pointing up.
    ResetToRulerFrame(gc);
    SDGraphicsPath triangle;
    triangle.AddPolygon(m_ptsTriangle, 3);
    SDSolidBrush brush{Color(0x400000FF)};
    gc->TranslateTransform(x, 40.0f);
    gc->TranslateTransform(0.0f, 10.0f);
    gc->FillPath(&brush, &triangle);
    gc->TranslateTransform(0.0f, -10.0f);
    gc->RotateTransform(180.0f);
    gc->TranslateTransform(0.0f, 10.0f);
    gc->FillPath(&brush, &triangle);
    ResetToRulerFrame(gc);
}

void CoAnnotationRuler::DrawKnob(const SDGraphicsContextPtr& gc)
{
    ResetToRulerFrame(gc);
    // The centre lies halfway between the flip button at 60 and x = L + 10, the far end of the
    // scale: 335 for L = 600. OnKnob repeats this formula, so both must change together or the
    // knob will not react where it is drawn.
    gc->TranslateTransform((m_fLogicalWidth - 50.0f) / 2.0f + 60.0f, 40.0f);
    RectF knob(-7.0f, -7.0f, 14.0f, 14.0f);
    SDLinearGradientBrush brush(knob, Color(0xFF8CE83F), Color(0xFF39B54A), SDLinearGradientModeVertical);
    gc->FillEllipse(&brush, knob);
    SDPen pen(Color(0xFF006837), 1.0f);
    gc->DrawEllipse(&pen, knob);
    ResetToRulerFrame(gc);
}

// --- Scales -------------------------------------------------------------------------------

void CoAnnotationRuler::DrawRulerTicks(const SDGraphicsContextPtr& gc)
{
    // The chosen unit takes the top edge; with dual measurement the other one is mirrored onto the
    // bottom edge. Swapping m_bMetric thus exchanges the two scales.
    if (m_bMetric)
        DrawMetric(gc, false);
    else
        DrawImperial(gc, false);
    if (!m_bDualMeasurement)
        return;
    if (m_bMetric)
        DrawImperial(gc, true);
    else
        DrawMetric(gc, true);
}

void CoAnnotationRuler::StartScale(const SDGraphicsContextPtr& gc, bool mirrored)
{
    // After this, x = 0 is the zero mark. In the mirrored case a local y becomes 80 - y, so a tick
    // from 0 to 20 runs from the bottom edge at 80 up to 60.
    ResetToRulerFrame(gc);
    gc->TranslateTransform(10.0f, 0.0f);
    if (mirrored) {
        // Ticks rise from the bottom edge.
        gc->ScaleTransform(1.0f, -1.0f);
        gc->TranslateTransform(0.0f, -80.0f);
    }
}

void CoAnnotationRuler::DrawMetric(const SDGraphicsContextPtr& gc, bool mirrored)
{
    // Millimetres; a label at each centimetre, a longer tick at each half.
    DrawScale(gc, mirrored, 4.0f, 10, [](int k) { return k % 5 == 0 ? 15.0f : 10.0f; });
}

// At 4 units to the millimetre an inch is 101.6 units, and a sixteenth of it is 6.35. Between
// labels, tick 8 is 16 long, tick 4 is 12, tick 2 is 8 and tick 1 is 4.
void CoAnnotationRuler::DrawImperial(const SDGraphicsContextPtr& gc, bool mirrored)
{
    // Sixteenths; a label at each inch, ticks shorter with each halving.
    DrawScale(gc, mirrored, 6.35f, 16,
              [](int k) { return k % 8 == 0 ? 16.0f : k % 4 == 0 ? 12.0f : k % 2 == 0 ? 8.0f : 4.0f; });
}

void CoAnnotationRuler::DrawScale(const SDGraphicsContextPtr& gc, bool mirrored, float step, int perLabel,
                                  float (*length)(int))
{
    StartScale(gc, mirrored);
    int k = 0;
    // Counting ticks in k keeps the choice of label and length in whole numbers, apart from the
    // rounding of x. For L = 100 in millimetres, k runs from 0 to 25: labels 0, 1 and 2 stand at x
    // = 0, 40 and 80, and the last tick, k = 25, is 15 long.
    for (float x = 0.0f; x <= m_fLogicalWidth; x += step, ++k) {
        if (k % perLabel == 0)
            DrawRulerTick(gc, x, 20.0f, k / perLabel, mirrored);
        else
            DrawRulerTick(gc, x, length(k));
    }
    ResetToRulerFrame(gc);
}

void CoAnnotationRuler::DrawRulerTick(const SDGraphicsContextPtr& gc, float x, float length)
{
    gc->DrawLine(&m_outlinePen, PointF(x, 0.0f), PointF(x, length));
}

// Draws the tick in the current scale frame, then changes the transform for the label alone. The
// frame is put back at the end; without that, the turn of one label would carry over to the ticks
// after it.
void CoAnnotationRuler::DrawRulerTick(const SDGraphicsContextPtr& gc, float x, float length, int label,
                                      bool mirrored)
{
    DrawRulerTick(gc, x, length);
    boost::shared_ptr<SDMatrix> scale(new SDMatrix());
    gc->GetTransform(scale);
    if (mirrored) {
        // Upright again, with the text's top 23 units above the bottom edge.
        gc->ScaleTransform(1.0f, -1.0f);
        // Together with the mirrored frame, this turns a local y into 23 + y in the ruler frame,
        // so the label's origin at 23 lands at 46 and the text is no longer upside down.
        gc->TranslateTransform(0.0f, -57.0f);
    }
    CAtlString text;
    text.Format(L"%d", label);
    const PointF origin(x, 23.0f);
    RectF box;
    gc->MeasureString(text, -1, &m_labelFont, origin, &m_labelFormat, &box);
    m_pLabelMatrix->Reset();
    // The opposite rotation cancels the ruler's own, about a point half the text's height below
    // the origin. The label so stays level and keeps its place beside its tick at any angle.
    m_pLabelMatrix->RotateAt(-get_Rotation(), PointF(x, 23.0f + box.Height / 2.0f));
    gc->MultiplyTransform(m_pLabelMatrix);
    gc->DrawString(text, -1, &m_labelFont, origin, &m_labelFormat, &m_textBrush);
    gc->SetTransform(scale);
}

// --- Readout and button ---------------------------------------------------------------------

void CoAnnotationRuler::DrawRulerRotationAngle(const SDGraphicsContextPtr& gc)
{
    ResetToRulerFrame(gc);
    gc->TranslateTransform(30.0f, 40.0f);
    m_pLabelMatrix->Reset();
    // Applied before the ellipse and the text are drawn, so both stay level around the fixed point
    // (30, 40).
    m_pLabelMatrix->RotateAt(-get_Rotation(), PointF(0.0f, 0.0f));
    gc->MultiplyTransform(m_pLabelMatrix);
    const int degrees = WholeDegrees(get_Rotation());
    CAtlString text;
    // Above 180 the readout gives the smaller angle to the starting position: 270 is shown as 90
    // and 350 as 10.
    text.Format(L"%d\u00B0", degrees <= 180 ? degrees : 360 - degrees);
    RectF box;
    gc->MeasureString(text, -1, &m_labelFont, PointF(0.0f, 0.0f), &m_labelFormat, &box);
    // The floor of 11 equals half the fixed height, so short texts get a circle 22 units across
    // and wider ones an ellipse.
    const float half = std::max(box.Width / 2.0f, 11.0f);
    gc->DrawEllipse(&m_outlinePen, -half, -11.0f, 2.0f * half, 22.0f);
    gc->TranslateTransform(0.0f, -5.0f);
    gc->DrawString(text, -1, &m_labelFont, PointF(0.0f, 0.0f), &m_labelFormat, &m_textBrush);
    ResetToRulerFrame(gc);
}

void CoAnnotationRuler::DrawRulerFlipButton(const SDGraphicsContextPtr& gc)
{
    // Without a resource object there is no image to draw, so the button is left out and the rest
    // of the ruler still appears.
    IAnnotationResource* resource = pAnnotationResource_G.get();
    if (resource == nullptr || IsPrintedOutput(gc))
        return;
    ResetToRulerFrame(gc);
    gc->TranslateTransform(60.0f, 40.0f);
    gc->RotateTransform(-90.0f);
    // The image is centred on (60, 40), the point around which OnFlipButton accepts a press within
    // 8 units. Moving one means moving the other.
    gc->DrawImage(resource->GetFlipImage(), RectF(-8.0f, -8.0f, 16.0f, 16.0f));
    ResetToRulerFrame(gc);
}

// --- While worked ---------------------------------------------------------------------------

std::vector<RectF> CoAnnotationRuler::WorkedZones() const
{
    // The rectangles follow the zones of InRotationZone and InEndZone. While a stroke is drawn
    // along an edge they are cut back, by 7 units in mode 3 and by 10 otherwise, which keeps the
    // highlight out of the edge bands. Mode 2 has no rectangle for a turn, so just the arrows
    // show.
    const float L = m_fLogicalWidth;
    const bool along = m_bDrawingAlong;
    if (!m_bTurning)
        return {along ? RectF(L, 10.0f, 20.0f, 60.0f) : RectF(L, 0.0f, 20.0f, 80.0f)};
    switch (m_interactionMode) {
    case 1:
        return {along ? RectF(10.0f, 10.0f, L - 10.0f, 30.0f) : RectF(10.0f, 0.0f, L - 10.0f, 40.0f)};
    case 3:
        if (along)
            return {RectF(10.0f, 7.0f, L - 10.0f, 13.0f), RectF(10.0f, 60.0f, L - 10.0f, 13.0f)};
        return {RectF(10.0f, 0.0f, L - 10.0f, 20.0f), RectF(10.0f, 60.0f, L - 10.0f, 20.0f)};
    case 4:
        if (along)
            return {RectF(10.0f, 10.0f, 40.0f, 60.0f), RectF(L - 40.0f, 10.0f, 40.0f, 60.0f)};
        return {RectF(10.0f, 0.0f, 40.0f, 80.0f), RectF(L - 40.0f, 0.0f, 40.0f, 80.0f)};
    default:
        return {};
    }
}

void CoAnnotationRuler::DrawRulerInteractives(const SDGraphicsContextPtr& gc)
{
    // Moving the ruler shows no highlight. Past this point the interaction is either a turn or a
    // change of length, so m_bTurning alone tells them apart.
    if (!m_bActive || m_bMoving || IsPrintedOutput(gc))
        return;
    ResetToRulerFrame(gc);
    SDSolidBrush brush{Color(0x300000FF)};
    SDPen pen(Color(0x80000080), 3.0f);
    // The end zone is only outlined while the length changes.
    for (const RectF& zone : WorkedZones()) {
        if (m_bTurning)
            gc->FillRectangle(&brush, zone);
        gc->DrawRectangle(&pen, zone);
    }
    if (m_bTurning) {
        // Both ways along the circle of the turn.
        gc->TranslateTransform(m_grabPoint.X, m_grabPoint.Y);
        // The grab angle is in radians; adding 90 degrees gives the tangent at the grabbed point.
        // The arrows then lean 8 degrees inwards: for a grab angle of 0 they lie at 98 and, after
        // another 164, at 262 degrees, bending with the circle.
        gc->RotateTransform(m_fGrabAngle * 180.0f / kPi + 90.0f);
        gc->RotateTransform(8.0f);
        gc->TranslateTransform(10.0f, 0.0f);
        FillArrow(gc);
        gc->TranslateTransform(-10.0f, 0.0f);
        gc->RotateTransform(164.0f);
    } else {
        // Right and left from the grabbed point, which follows the end.
        gc->TranslateTransform(m_fLogicalWidth + 20.0f - m_grabPoint.X, m_grabPoint.Y);
        gc->TranslateTransform(10.0f, 0.0f);
        FillArrow(gc);
        gc->TranslateTransform(-10.0f, 0.0f);
        gc->RotateTransform(180.0f);
    }
    // Shared by both branches, each of which has already turned the frame towards the second
    // arrow.
    gc->TranslateTransform(10.0f, 0.0f);
    FillArrow(gc);
    ResetToRulerFrame(gc);
}
