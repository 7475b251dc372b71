// Drawing the compass: rotate handle, needle leg, pencil, pen leg, flip
// button, handle, the two readouts and the arrows of the interaction under
// way, each in its own frame turned from the handle frame at the hinge.
#include "AnnotationCompass.h"

#include <cmath>

#include "IAnnotationResource.h"
#include "MatrixRestore.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDImage.h"
#include "SDLinearGradientBrush.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

// Paints the compass from a single frame whose origin is the hinge. DrawAnnotation derives that
// frame from the bounding rect and the leg separation, then calls the part methods, which turn or
// shift it for themselves and leave it as they found it through CMatrixRestore. The needle leg
// turns by plus the separation and the pencil and pen leg by minus it, so the legs open evenly
// about the handle's axis. Parts painted later cover earlier ones, which makes the call order part
// of the picture. The interaction flags are only read here; they choose which highlight and arrows
// appear.
const PointF CoAnnotationCompass::m_ptsRightLeg[15] = {
    PointF(0, 0),   PointF(0, 80),  PointF(8, 105), PointF(12, 103), PointF(16, 102),
    PointF(20, 103), PointF(23, 105), PointF(25, 107), PointF(28, 112), PointF(38, 95),
    PointF(33, 95), PointF(27, 93), PointF(23, 91), PointF(20, 86),  PointF(20, 0)};
// Shares the pen leg's frame with m_ptsRightLeg. Its closing side, from (38, 92.9) back to (27.5,
// 113.5), runs beside the leg's slanted edge from (28, 112) to (38, 95), so a change to one
// outline needs the matching change in the other.
const PointF CoAnnotationCompass::m_ptsCap[8] = {PointF(27.5f, 113.5f), PointF(27.9f, 114.7f), PointF(35.47f, 116),
                                                 PointF(37, 115.12f),   PointF(45.2f, 99.9f),  PointF(45, 98.5f),
                                                 PointF(40, 92.9f),     PointF(38, 92.9f)};

namespace {

const Color kOutline = 0xFF505050;

// Decides whether the aids for on-screen handling are left out: the knob, the flip button, the
// leg's glow and the arrows.
bool IsPrintedOutput(const SDGraphicsContextPtr& gc)
{
    return gc->IsPDF() || gc->IsPrint();
}

// Fills before stroking, so the half-unit line stays visible on top of the fill. The array must
// hold at least count points, since only the pointer is passed.
void FillAndOutline(const SDGraphicsContextPtr& gc, const SDBrush& brush, const PointF* points, int count)
{
    SDGraphicsPath path;
    path.AddPolygon(points, count);
    gc->FillPath(&brush, &path);
    SDPen outline(kOutline, 0.5f);
    gc->DrawPath(&outline, &path);
}

// The COLORREF's red and blue exchanged, made opaque.
Color OpaqueFromColorRef(ULONG colorRef)
{
    // The lowest byte is red: 0x00332211 gives r = 0x11, g = 0x22, b = 0x33 and so 0xFF112233. The
    // top byte of the input is dropped.
    const uint32_t r = colorRef & 0xFF;
    const uint32_t g = (colorRef >> 8) & 0xFF;
    const uint32_t b = (colorRef >> 16) & 0xFF;
    return Color(0xFF000000u | (r << 16) | (g << 8) | b);
}

} // namespace

HRESULT CoAnnotationCompass::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool always, float)
{
    if (!gc)
        return S_OK;
    // With always set, the overlap test is skipped and the tool is painted whatever rect holds.
    // The casts cut the fractions off the area's corners.
    if (!always) {
        const tagRECT area = {LONG(rect.X), LONG(rect.Y), LONG(rect.X + rect.Width), LONG(rect.Y + rect.Height)};
        if (HitTestAnnotationAgainstRedrawRect(area).IsNothing())
            return S_OK;
    }
    CMatrixRestore keep(gc);
    ApplyInteriorDrawingMatrix(gc, nullptr);
    const RectF& r = m_boundingRect;
    const float a = float(m_separation) * 3.1415927f / 180.0f;
    gc->TranslateTransform(r.X + r.Width / 2.0f, r.Y);
    // Places the hinge so that the needle's tip stays at the middle of the rect's bottom edge at
    // any separation. Turned by a, a point LEG_LENGTH down the needle leg lies LEG_LENGTH * sin(a)
    // left of the hinge and LEG_LENGTH * cos(a) below it, which this shift cancels. The pencil's
    // tip lands twice the sine part to the right of the needle's.
    gc->TranslateTransform(LEG_LENGTH * std::sin(a), r.Height - LEG_LENGTH * std::cos(a));
    gc->GetTransform(m_pMatrix);

    if (!IsPrintedOutput(gc)) {
        // The knob's centre is (0, -90), the same point DrawArrows turns about while the compass
        // rotates; move both together.
        RectF knob(-7.0f, -97.0f, 14.0f, 14.0f);
        SDLinearGradientBrush fill(knob, Color(0xFF8CE83F), Color(0xFF39B54A), SDLinearGradientModeVertical);
        gc->FillEllipse(&fill, knob);
        SDPen edge(Color(0xFF006837), 1.0f);
        gc->DrawEllipse(&edge, knob);
    }
    DrawNeedleLeg(gc);
    // The pencil comes before the pen leg so that the leg's foot and its cap lie over the pencil
    // and seem to clamp it.
    DrawPencil(gc);
    DrawPenLeg(gc);
    if (!IsPrintedOutput(gc))
        DrawFlipButton(gc);
    // Follows the legs because the head has to cover their upper ends at the hinge, and precedes
    // the readouts, whose white text needs the dark head behind it.
    DrawHandle(gc);
    DrawReadouts(gc);
    if (!IsPrintedOutput(gc) && m_bActive && !m_bDrawing && !m_bMoving)
        DrawArrows(gc);
    m_pMatrix->Reset();
    return S_OK;
}

void CoAnnotationCompass::DrawNeedleLeg(const SDGraphicsContextPtr& gc)
{
    CMatrixRestore keep(gc);
    // The leg is drawn at negative x only, so its inner edge is the line x = 0 through the hinge.
    // The pen leg uses positive x, and at separation 0 the two meet along that line.
    gc->RotateTransform(float(m_separation));
    RectF area(-20.0f, 0.0f, 20.0f, 140.0f);
    SDLinearGradientBrush fill(area, Color(0xFFC0C0C0), Color(0xFFE8E8E8), SDLinearGradientModeHorizontal);
    // The needle's tip is (0, 140), on the inner edge and not in the middle of the leg.
    const PointF point[] = {PointF(0, 132), PointF(0, 140), PointF(-6, 132)};
    FillAndOutline(gc, fill, point, 3);
    const PointF leg[] = {PointF(0, 0), PointF(0, 132), PointF(-10, 132), PointF(-20, 110), PointF(-20, 0)};
    FillAndOutline(gc, fill, leg, 5);
}

void CoAnnotationCompass::DrawPencil(const SDGraphicsContextPtr& gc)
{
    CMatrixRestore keep(gc);
    gc->RotateTransform(-float(m_separation));
    // Moves the origin to the drawing tip before tilting, so the 28 degree lean swings the
    // pencil's upper end outward and leaves the tip where it is.
    gc->TranslateTransform(0.0f, LEG_LENGTH);
    gc->RotateTransform(28.0f);
    SDPen lead(kOutline, 2.0f);
    lead.SetEndCap(SDLineCapRound);
    // The line starts at -4 while the body ends at -3, so the body, painted afterwards, hides the
    // joint.
    gc->DrawLine(&lead, 0.0f, -4.0f, 0.0f, 0.0f);
    const PointF body[] = {PointF(1.595f, -3), PointF(-1.595f, -3), PointF(-9, -16.92654f),
                           PointF(-9, -125),   PointF(9, -125),     PointF(9, -16.92654f)};
    SDGraphicsPath outline;
    outline.AddPolygon(body, 6);
    SDSolidBrush wood(Color(0xFFE0D9D4));
    gc->FillPath(&wood, &outline);
    // The coloured part is the rectangle from -16.92654 to -75. The point at -18.80726 lies on its
    // side and the last point repeats the first, so neither changes the shape.
    const PointF band[] = {PointF(9, -16.92654f), PointF(-9, -16.92654f), PointF(-9, -18.80726f),
                           PointF(-9, -75),       PointF(9, -75),         PointF(9, -16.92654f)};
    SDSolidBrush colour(OpaqueFromColorRef(m_lineColor));
    gc->FillPolygon(&colour, band, 6);
    SDPen edge(kOutline, 0.5f);
    // Stroked after both fills; otherwise the colour band would cover the inner half of the
    // outline.
    gc->DrawPath(&edge, &outline);
}

void CoAnnotationCompass::DrawPenLeg(const SDGraphicsContextPtr& gc)
{
    CMatrixRestore keep(gc);
    gc->RotateTransform(-float(m_separation));
    RectF area(0.0f, 0.0f, 40.0f, 140.0f);
    SDLinearGradientBrush leg(area, Color(0xFFC0C0C0), Color(0xFFEFEFEF), SDLinearGradientModeHorizontal);
    FillAndOutline(gc, leg, m_ptsRightLeg, 15);
    SDLinearGradientBrush cap(PointF(32, 102), PointF(43, 109), Color(0xFF505050), Color(0xFFB0B0B0));
    FillAndOutline(gc, cap, m_ptsCap, 8);
    // The glow shows while the compass is active and idle or its legs are being spread. It goes
    // during a turn, when DrawArrows puts its arrows at the knob and not at the grip on this leg.
    if (m_bActive && !m_bDrawing && !m_bMoving && !m_bRotating && !IsPrintedOutput(gc)) {
        SDGraphicsPath path;
        path.AddPolygon(m_ptsRightLeg, 15);
        SDSolidBrush glow(Color(0x300000FF));
        gc->FillPath(&glow, &path);
        SDPen pen(Color(0x80000080), 3.0f);
        gc->DrawPath(&pen, &path);
    }
}

void CoAnnotationCompass::DrawFlipButton(const SDGraphicsContextPtr& gc)
{
    CMatrixRestore keep(gc);
    gc->RotateTransform(-float(m_separation));
    gc->TranslateTransform(50.0f, 45.0f);
    // Turning back by the same angle keeps the button square to the handle, while its centre, (50,
    // 45) in the pen leg's frame, still travels with the leg.
    gc->RotateTransform(float(m_separation));
    // Once a resource object exists the method ends in this branch, even if the image is absent or
    // has no size. The drawn circle with two triangles is used only when there is no resource
    // object.
    if (IAnnotationResource* resource = pAnnotationResource_G.get()) {
        boost::shared_ptr<SDImage> image = resource->GetFlipImage();
        if (image && image->GetWidth() > 0 && image->GetHeight() > 0)
            gc->DrawImage(image, RectF(-8.0f, -8.0f, 16.0f, 16.0f));
        return;
    }
    SDGraphicsPath path;
    path.AddEllipse(-6.0f, -6.0f, 12.0f, 12.0f);
    const PointF left[] = {PointF(-1, -4), PointF(-1, 4), PointF(-4, 0)};
    const PointF right[] = {PointF(1, -4), PointF(1, 4), PointF(4, 0)};
    path.AddPolygon(left, 3);
    path.AddPolygon(right, 3);
    RectF area(-6.0f, -6.0f, 12.0f, 12.0f);
    SDLinearGradientBrush fill(area, Color(0xFF505050), Color(0xFFB0B0B0), SDLinearGradientModeForwardDiagonal);
    gc->FillPath(&fill, &path);
    SDPen outline(kOutline, 0.5f);
    gc->DrawEllipse(&outline, area);
}

void CoAnnotationCompass::DrawHandle(const SDGraphicsContextPtr& gc)
{
    RectF area(-27.0f, -42.0f, 54.0f, 42.0f);
    SDLinearGradientBrush fill(area, Color(0xFF505050), Color(0xFFB0B0B0), SDLinearGradientModeHorizontal);
    SDPen outline(kOutline, 0.5f);
    SDGraphicsPath grip;
    grip.AddLine(-10.0f, -30.0f, -10.0f, -65.0f);
    grip.AppendArc(-10.0f, -70.0f, 10.0f, 10.0f, 180.0f, 90.0f);
    grip.AppendLine(-5.0f, -70.0f, 5.0f, -70.0f);
    grip.AppendArc(0.0f, -70.0f, 10.0f, 10.0f, 270.0f, 90.0f);
    grip.AppendLine(10.0f, -65.0f, 10.0f, 0.0f);
    // The grip path is left open. The fill closes it from (10, 0) to (-10, -30), and that slanting
    // edge disappears under the head painted next.
    gc->FillPath(&fill, &grip);
    gc->DrawPath(&outline, &grip);
    SDGraphicsPath head;
    head.AddLine(-20.0f, 0.0f, -27.0f, -40.0f);
    // The arc belongs to a circle of radius 182 about (0, 140). Starting at 261.46924 and sweeping
    // 17.061531 degrees makes it symmetric about 270, straight up, so it runs from (-27, -40) to
    // (27, -40) and meets both sides of the head.
    head.AppendArc(-182.0f, -42.0f, 364.0f, 364.0f, 261.46924f, 17.061531f);
    head.AppendLine(27.0f, -40.0f, 20.0f, 0.0f);
    head.AppendLine(20.0f, 0.0f, -20.0f, 0.0f);
    gc->FillPath(&fill, &head);
    gc->DrawPath(&outline, &head);
}

void CoAnnotationCompass::DrawReadouts(const SDGraphicsContextPtr& gc)
{
    gc->SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    SDFont font(L"Arial", 9.0f, SDFontStyleRegular, SDUnitWorld);
    SDStringFormat format(SDSFTypeGenericDefault);
    format.SetAlignment(SDStringAlignmentCenter);
    format.SetTrimming(SDStringTrimmingNone);
    SDSolidBrush white(Color(0xFFFFFFFF));
    // Converting a float outside int's range is undefined, so NaN, infinities and huge values are
    // shown as 0. Others are cut toward zero: 59.9 reads 59.
    auto Whole = [](float value) { return std::isfinite(value) && std::fabs(value) < 2.0e9f ? int(value) : 0; };
    CAtlString swept;
    swept.Format(L"%d\u00B0", Whole(m_fSweptReadout));
    CAtlString radius;
    radius.Format(L"%d", Whole(m_fRadius));

    // The two readouts stand one above the other on the page, about the
    // middle of the head, whatever the compass's turn: stacked along the head
    // they would run into one line when it lies flat, and reach past its top.
    CMatrixRestore keep(gc);
    gc->TranslateTransform(0.0f, -HEAD_HEIGHT / 2.0f);
    // Level on the page, also for a flipped compass.
    if (m_bFlipHorizontal)
        gc->ScaleTransform(-1.0f, 1.0f);
    // The flip is taken off before the turn, because mirroring and rotating give a different
    // result in the other order.
    gc->RotateTransform(-get_Rotation());
    const float gap = 2.0f;
    RectF sweptBox;
    gc->MeasureString(swept, -1, &font, PointF(0.0f, 0.0f), &format, &sweptBox);
    // The text hangs down from its point, so the upper readout is raised by its measured height.
    // With a height of 10 it fills -11 to -1, and the radius starts at 1.
    gc->DrawString(swept, -1, &font, PointF(0.0f, -gap / 2.0f - sweptBox.Height), &format, &white);
    gc->DrawString(radius, -1, &font, PointF(0.0f, gap / 2.0f), &format, &white);
}

void CoAnnotationCompass::DrawArrows(const SDGraphicsContextPtr& gc)
{
    const float a = float(m_separation) * 3.1415927f / 180.0f;
    CMatrixRestore keep(gc);
    if (m_bRotating) {
        gc->TranslateTransform(0.0f, -90.0f);
        // Lines the frame's y axis up with the direction from the knob to the needle's tip, (-140
        // sin a, 140 cos a) from the hinge, then adds 6 degrees. For a separation of 30 that is
        // atan2(70, 211.2), about 18.3, plus 6.
        gc->RotateTransform(std::atan2(140.0f * std::sin(a), 140.0f * std::cos(a) + 90.0f) * 57.29578f + 6.0f);
        gc->TranslateTransform(15.0f, 0.0f);
        FillArrow(gc);
        gc->TranslateTransform(-15.0f, 0.0f);
        // 6 + 168 = 174, so the second arrow leans 6 degrees toward the needle just as the first
        // does, and the pair follows a circle about it. The step back by 15 beforehand makes this
        // turn pivot on the knob.
        gc->RotateTransform(168.0f);
        gc->TranslateTransform(15.0f, 0.0f);
        FillArrow(gc);
        return;
    }
    gc->RotateTransform(-float(m_separation));
    gc->TranslateTransform(m_grip.X, m_grip.Y);
    // m_grip is given in the pen leg's frame, but the arrows point along the handle's x axis, so
    // the leg's turn is undone once the origin is at the grip.
    gc->RotateTransform(float(m_separation));
    gc->TranslateTransform(10.0f, 0.0f);
    FillArrow(gc);
    gc->TranslateTransform(-10.0f, 0.0f);
    gc->RotateTransform(180.0f);
    gc->TranslateTransform(10.0f, 0.0f);
    FillArrow(gc);
}
