// Drawing the set square: its body and rings, the band and arrows of the
// interaction under way, the degree lines and numbers, the label, the lines
// parallel to the hypotenuse, the rotation readout and the length scale.
// Everything is drawn in set-square units about the midpoint of the
// hypotenuse.
#include "AnnotationGeodreieck.h"

#include <cmath>

#include "MatrixRestore.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

// Paints the set square as layers in one scaled frame: translucent body and rings first, then the
// highlight of a running resize or turn, then scales, texts and readout. DrawAnnotation maps 440
// by 220 units onto the bounding rect with the origin at the pivot, and its helpers rely on that
// frame being set. Y grows downward here, so points on the tool have negative y. The press angle
// and the interaction flags come from the pointer handlers and are only read.
const PointF CoAnnotationGeodreieck::m_ptsOutline[3] = {PointF(-220, 0), PointF(0, -220), PointF(220, 0)};
// Goes out along the legs and returns 12 units lower, at 208 in place of 220, so the polygon is a
// strip and leaves the middle open.
const PointF CoAnnotationGeodreieck::m_ptsClip[6] = {PointF(-220, 0), PointF(0, -220), PointF(220, 0),
                                                     PointF(208, 0),  PointF(0, -208), PointF(-208, 0)};

namespace {

const float kPi = 3.1415927f;
const Color kGrey = 0xFF808080;
const Color kBlack = 0xFF000000;

// The band between two radii over the angles of the rings.
void AddRingBand(SDGraphicsPath& path, float inner, float outer)
{
    path.AddArc(-outer, -outer, 2.0f * outer, 2.0f * outer, 185.5f, 169.0f);
    // -5.5 is the same direction as 354.5, where the outer arc ends (185.5 + 169). Sweeping back
    // by the same 169 degrees makes the ends meet in straight radial edges. The gap of 5.5 degrees
    // keeps the inner circle of 112 about 10.7 units above the hypotenuse, clear of the length
    // marks.
    path.AppendArc(-inner, -inner, 2.0f * inner, 2.0f * inner, -5.5f, -169.0f);
}

// Keeps the font, format and brush alive together, since DrawString receives their addresses. The
// size is in world units, so the text scales with the tool.
class CTextStyle
{
public:
    CTextStyle(float size, Color colour, eSDStringAlignment alignment)
        : font(L"Arial", size, SDFontStyleRegular, SDUnitWorld), format(SDSFTypeGenericDefault), brush(colour)
    {
        format.SetAlignment(alignment);
        format.SetTrimming(SDStringTrimmingNone);
    }
    void Draw(const SDGraphicsContextPtr& gc, const CAtlString& text, PointF at) const
    {
        gc->DrawString(text, -1, &font, at, &format, &brush);
    }

    SDFont font;
    SDStringFormat format;
    SDSolidBrush brush;
};

CAtlString Number(int value)
{
    CAtlString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace

HRESULT CoAnnotationGeodreieck::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool always, float)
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
    // Scaling precedes the shift to the pivot, so that shift is in units. At 880 by 440 the scale
    // is 2 and (0, -220) falls on the middle of the rect's top edge. Circles stay round only while
    // the width is twice the height.
    gc->ScaleTransform(r.Width / 440.0f, r.Height / 220.0f);
    gc->TranslateTransform(220.0f, 220.0f);
    gc->GetTransform(m_pMatrix);

    SDSolidBrush body(Color(0x50FFFFFF));
    gc->FillPolygon(&body, m_ptsOutline, 3);
    SDGraphicsPath inner;
    AddRingBand(inner, 112.0f, 120.0f);
    // A second coat of the same translucent white: one layer covers about 31 percent, two about
    // 53, so the ring stands out from the body.
    gc->FillPath(&body, &inner);
    SDPen black(kBlack, 0.5f);
    // The diagonals at 45 and 135 degrees break off between 60 and 70, where DrawParallels sets
    // its short marks at 62 to 67.
    gc->DrawLine(&black, 16.0f, -16.0f, 60.0f, -60.0f);
    gc->DrawLine(&black, 70.0f, -70.0f, 105.0f, -105.0f);
    gc->DrawLine(&black, -16.0f, -16.0f, -60.0f, -60.0f);
    gc->DrawLine(&black, -70.0f, -70.0f, -105.0f, -105.0f);
    SDGraphicsPath outer;
    AddRingBand(outer, 122.0f, 131.0f);
    SDSolidBrush yellow(Color(0xFFE6E722));
    gc->FillPath(&yellow, &outer);

    DrawInteraction(gc);
    gc->SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    DrawDegreeScale(gc);
    // The centre line is interrupted from 131 to 165 to leave room for the two label lines.
    gc->DrawLine(&black, 0.0f, 0.0f, 0.0f, -131.0f);
    gc->DrawLine(&black, 0.0f, -165.0f, 0.0f, -190.0f);
    DrawLabels(gc);
    DrawParallels(gc);
    // Has to follow the centre line and the parallels, because its white disc blanks out the parts
    // of them that run behind the number.
    DrawReadout(gc);
    DrawLengthScale(gc);
    m_pMatrix->Reset();
    return S_OK;
}

void CoAnnotationGeodreieck::DrawInteraction(const SDGraphicsContextPtr& gc)
{
    if (!m_bInteracting || m_bMoving)
        return;
    {
        CMatrixRestore keep(gc);
        gc->RotateTransform(m_fPressAngle);
        if (m_bRotating) {
            gc->TranslateTransform(145.0f, 0.0f);
            // Measured from the outward direction, the arrows stand at 98 and at 98 + 164 = 262
            // degrees, each 8 degrees past the tangent toward the pivot, so they suggest a circle
            // about it. The step back by 15 lets the second turn pivot on the same spot.
            gc->RotateTransform(98.0f);
            gc->TranslateTransform(15.0f, 0.0f);
            FillArrow(gc);
            gc->TranslateTransform(-15.0f, 0.0f);
            gc->RotateTransform(164.0f);
            gc->TranslateTransform(15.0f, 0.0f);
            FillArrow(gc);
        } else {
            // One arrow starts at 132 pointing outward; the steps -10, half a turn and 10 put the
            // other at 112 pointing inward, so they flank the ring.
            gc->TranslateTransform(132.0f, 0.0f);
            FillArrow(gc);
            gc->TranslateTransform(-10.0f, 0.0f);
            gc->RotateTransform(180.0f);
            gc->TranslateTransform(10.0f, 0.0f);
            FillArrow(gc);
        }
    }
    SDGraphicsPath band;
    band.AddArc(-131.0f, -131.0f, 262.0f, 262.0f, 180.0f, 180.0f);
    // The highlight outlines the zone that was pressed: the triangle without the half disc of 131
    // for a turn, or the ring between 112 and 131 for a resize.
    if (m_bRotating) {
        band.AppendLine(131.0f, 0.0f, 220.0f, 0.0f);
        band.AppendLine(220.0f, 0.0f, 0.0f, -220.0f);
        band.AppendLine(0.0f, -220.0f, -220.0f, 0.0f);
        band.AppendLine(-220.0f, 0.0f, -131.0f, 0.0f);
    } else {
        band.AppendLine(131.0f, 0.0f, 112.0f, 0.0f);
        band.AppendArc(-112.0f, -112.0f, 224.0f, 224.0f, 0.0f, -180.0f);
        band.AppendLine(-112.0f, 0.0f, -131.0f, 0.0f);
    }
    SDSolidBrush fill(Color(0x100000FF));
    gc->FillPath(&fill, &band);
    SDPen edge(Color(0x80000080), 3.0f);
    gc->DrawPath(&edge, &band);
}

void CoAnnotationGeodreieck::DrawDegreeScale(const SDGraphicsContextPtr& gc)
{
    // The lines show only inside the inner ring and in the strip along the legs.
    gc->SaveContext();
    boost::shared_ptr<SDGraphicsPath> clip(new SDGraphicsPath());
    AddRingBand(*clip, 112.0f, 120.0f);
    clip->AddPolygon(m_ptsClip, 6);
    gc->SetClip(clip);
    SDPen thin(kGrey, 0.5f);
    SDPen thick(kBlack, 1.0f);
    // 0 and 180 are left out because they coincide with the hypotenuse. The lines are 220 long,
    // enough to reach the legs at any angle, and the clip trims the excess.
    for (int i = 1; i <= 179; ++i) {
        const float a = float(i) * kPi / 180.0f;
        gc->DrawLine(i % 10 == 0 ? &thick : &thin, 0.0f, 0.0f, 220.0f * std::cos(a), -220.0f * std::sin(a));
    }
    gc->ResetClip();
    gc->RestoreContext();

    CTextStyle style(8.0f, Color(0xFF404040), SDStringAlignmentCenter);
    for (int i = 10; i <= 170; i += 10) {
        if (i == 90)
            continue;
        CMatrixRestore keep(gc);
        // Turning by i + 90 points the y axis at i degrees counted clockwise from the left end: 10
        // lands near (-120, -21). The tops of the digits therefore face the pivot. 90 is skipped,
        // as the centre line crosses the ring there.
        gc->RotateTransform(float(i + 90));
        gc->TranslateTransform(0.0f, 122.0f);
        style.Draw(gc, Number(i), PointF(0.0f, 0.0f));
    }
}

void CoAnnotationGeodreieck::DrawLabels(const SDGraphicsContextPtr& gc)
{
    CTextStyle style(8.0f, kGrey, SDStringAlignmentCenter);
    {
        CMatrixRestore keep(gc);
        gc->TranslateTransform(0.0f, -155.0f);
        style.Draw(gc, CAtlString(L"Orvel Geodreieck"), PointF(0.0f, 0.0f));
        gc->TranslateTransform(0.0f, 10.0f);
        style.Draw(gc, CAtlString(L"Folioset Lessons\u2122"), PointF(0.0f, 0.0f));
    }
    // The outer numbers go on from the label's second line, 148 below it:
    // 3 units below the pivot, so that they stand along the legs inside the
    // tool. Each is drawn where the frame stands after its step.
    const float numbersOrigin = -155.0f + 10.0f + 148.0f;
    // A turn of 135 points the y axis up and to the left, so the values in right, used for side 0,
    // stand along the leg at negative x. They count from the right end, opposite to the numbers on
    // the ring.
    static const float turns[] = {135.0f, 225.0f};
    static const int right[] = {140, 150, 160, 170, 130, 120, 110, 100};
    static const int left[] = {50, 60, 70, 80, 40, 30, 20, 10};
    static const float steps[] = {0.0f, 25.0f, 27.0f, 35.0f, -113.0f, -25.0f, -29.0f, -37.0f};
    for (int side = 0; side < 2; ++side) {
        CMatrixRestore keep(gc);
        gc->TranslateTransform(0.0f, numbersOrigin);
        gc->RotateTransform(turns[side]);
        gc->TranslateTransform(14.0f, 136.0f);
        const int* values = side == 0 ? right : left;
        for (int k = 0; k < 8; ++k) {
            // The steps add up within one frame. From 14 the numbers go to 39, 66 and 101 toward
            // the corner, then -113 jumps back to -12 and the rest run toward the apex. Changing
            // one step moves all the later numbers.
            gc->TranslateTransform(steps[k], 0.0f);
            style.Draw(gc, Number(values[k]), PointF(0.0f, 0.0f));
        }
    }
    CMatrixRestore keep(gc);
    gc->TranslateTransform(0.0f, numbersOrigin);
    gc->RotateTransform(180.0f);
    gc->TranslateTransform(0.0f, 192.0f);
    style.Draw(gc, Number(90), PointF(0.0f, 0.0f));
}

void CoAnnotationGeodreieck::DrawParallels(const SDGraphicsContextPtr& gc)
{
    SDPen black(kBlack, 0.5f);
    CTextStyle centred(6.0f, kGrey, SDStringAlignmentCenter);
    CTextStyle ending(6.0f, kGrey, SDStringAlignmentFar);
    // One row is a group of short marks followed by a long line. A number of 0 means the line gets
    // no text, as in the last row.
    const struct {
        int shortPairs;
        float halfLength;
        int number;
        float numberX;
        bool endsAtPoint;
    } rows[] = {{2, 105, 5, 60, true},  {4, 102, 10, -55, false}, {4, 97, 15, 60, true}, {4, 90, 20, -55, false},
                {4, 81, 25, 60, true},  {4, 66, 30, -55, false},  {0, 35, 0, 0, false}};
    // y carries on from row to row. The first row puts short marks at -10.8 and -13.5 and its long
    // line at -16.2; the next long line, five steps on, is at -29.7.
    float y = -8.1f;
    for (const auto& row : rows) {
        for (int k = 0; k < row.shortPairs; ++k) {
            y -= 2.7f;
            gc->DrawLine(&black, 62.0f, y, 67.0f, y);
            gc->DrawLine(&black, -62.0f, y, -67.0f, y);
        }
        y -= 2.7f;
        gc->DrawLine(&black, 5.0f, y, row.halfLength, y);
        gc->DrawLine(&black, -5.0f, y, -row.halfLength, y);
        if (row.number != 0)
            (row.endsAtPoint ? ending : centred).Draw(gc, Number(row.number), PointF(row.numberX, y - 9.0f));
    }
}

void CoAnnotationGeodreieck::DrawReadout(const SDGraphicsContextPtr& gc)
{
    SDSolidBrush white(Color(0xFFFFFFFF));
    gc->FillEllipse(&white, RectF(-28.0f, -104.0f, 56.0f, 56.0f));
    SDPen rim(Color(0xFFE6E722), 1.8f);
    gc->DrawEllipse(&rim, RectF(-28.0f, -104.0f, 56.0f, 56.0f));
    CMatrixRestore keep(gc);
    gc->TranslateTransform(0.0f, -76.0f);
    const float rotation = get_Rotation();
    // Undoes the tool's turn about the disc's centre, so the number stays level inside the circle.
    // The shift by -8 that follows centres the text of size 14 roughly.
    gc->RotateTransform(-rotation);
    gc->TranslateTransform(0.0f, -8.0f);
    int shown = std::isfinite(rotation) && std::fabs(rotation) < 1.0e9f ? int(rotation) : 0;
    // Shows the smaller angle to the upright position: 350 reads 10 and 200 reads 160. The range
    // check above keeps both the cast and this subtraction within int.
    if (shown > 180)
        shown = 360 - shown;
    CAtlString text;
    text.Format(L"%d\u00B0", shown);
    CTextStyle style(14.0f, kBlack, SDStringAlignmentCenter);
    style.Draw(gc, text, PointF(0.0f, 0.0f));
}

void CoAnnotationGeodreieck::DrawLengthScale(const SDGraphicsContextPtr& gc)
{
    SDPen grey(kGrey, 0.5f);
    SDPen black(kBlack, 0.5f);
    CTextStyle style(6.0f, kGrey, SDStringAlignmentCenter);
    float x = 0.0f;
    for (int j = 1; j <= 70; ++j) {
        x += 2.7f;
        const bool tenth = j % 10 == 0;
        // Each fifth mark reaches 8 units and the others 6, but only each tenth is black and
        // numbered. Mark 5 is at 13.5, mark 10 at 27 with the number 1, and mark 70 at 189 with
        // the number 7, short of the corner at 220.
        const float reach = j % 5 == 0 ? -8.0f : -6.0f;
        for (float at : {x, -x})
            gc->DrawLine(tenth ? &black : &grey, at, 0.0f, at, reach);
        if (tenth) {
            style.Draw(gc, Number(j / 10), PointF(x, -15.0f));
            style.Draw(gc, Number(j / 10), PointF(-x, -15.0f));
        }
    }
}
