/*
 * Draws what surrounds an object on screen: its selection frame with handles and buttons, a
 * pulsing highlight and a progress spinner, and supplies easing curves for animations. Selection
 * geometry is kept in page units, and sizes meant to stay constant on screen are divided by the
 * zoom, which therefore must not be zero. DrawAnnotationSelectionStuff rotates the context about
 * the object, places the handles through MakeResizeHandles and passes the buttons to DrawButton,
 * which paints them with DrawContextButton. The easing functions keep no state and work on plain
 * numbers.
 */
#include "AnnotationDrawingHelper.h"

#include <cmath>

#include "AnnotationTypes.h"
#include "AtlTime.h"
#include "IAnnotationResource.h"
#include "MatrixRestore.h"
#include "SDGraphicsContext.h"
#include "SDLinearGradientBrush.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "UnixWinEmul.h"

namespace {

const float kHalfHandle = 3.5f;
const int kButtonSize = 16;

Color Opaque(int red, int green, int blue)
{
    return Color(0xFF, BYTE(red), BYTE(green), BYTE(blue));
}

// Replaces the alpha instead of blending it; the other three channels pass through unchanged.
Color WithAlpha(Color color, BYTE alpha)
{
    return Color((uint32_t(alpha) << 24) | (color.GetValue() & 0x00FFFFFFu));
}

// The system button face as an opaque colour.
Color ButtonFace()
{
    // A COLORREF has red in its lowest byte, the reverse of the ARGB order, so the channels are
    // picked out one by one.
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    return Opaque(int(face & 0xFF), int((face >> 8) & 0xFF), int((face >> 16) & 0xFF));
}

RectF Square(PointF centre, float side)
{
    return RectF(centre.X - side / 2.0f, centre.Y - side / 2.0f, side, side);
}

void Line(const boost::shared_ptr<SDGraphicsContext>& gc, const SDPen& pen, float x1, float y1, float x2, float y2)
{
    gc->DrawLine(&pen, PointF(x1, y1), PointF(x2, y2));
}

// Exact float comparison works because it looks for a marker, not a computed position. Both
// coordinates must hold the same float literal.
bool IsNoPlace(PointF p)
{
    return p.X == -9999.9f && p.Y == -9999.9f;
}

} // namespace

void CAnnotationDrawingHelper::MakeResizeHandles(RectF selection, float zoom, PointF& resizePoint,
                                                 RectF& selectionOut, PointF& rotationPoint)
{
    // The resize point lies half a handle outside the bottom right corner, and the rotation point
    // above the middle of the top edge. A selection at (0,0) sized 100 by 50 at zoom 2 gives
    // (101.75,51.75) and (50,-9.75).
    float half = kHalfHandle / zoom;
    selectionOut = selection;
    resizePoint = PointF(selection.X + selection.Width + half, selection.Y + selection.Height + half);
    rotationPoint = PointF(selection.X + 0.5f * selection.Width, selection.Y - half - 16.0f / zoom);
}

// Grows the rectangle by half a handle on each side, so 100 by 50 at zoom 1 becomes 107 by 57.
// AdjustResizeHandleRectToSelectionRect undoes it, given the same zoom.
void CAnnotationDrawingHelper::AdjustSelectionRectToResizeHandleRect(RectF& rect, float zoom)
{
    float half = kHalfHandle / zoom;
    rect = RectF(rect.X - half, rect.Y - half, rect.Width + 2.0f * half, rect.Height + 2.0f * half);
}

void CAnnotationDrawingHelper::AdjustResizeHandleRectToSelectionRect(RectF& rect, float zoom)
{
    float half = kHalfHandle / zoom;
    rect = RectF(rect.X + half, rect.Y + half, rect.Width - 2.0f * half, rect.Height - 2.0f * half);
}

PointF CAnnotationDrawingHelper::GetRectFCenter(RectF rect)
{
    return PointF(rect.X + 0.5f * rect.Width, rect.Y + 0.5f * rect.Height);
}

void CAnnotationDrawingHelper::DrawAnnotationSelectionStuff(RectF rect, float rotation, const ContextPtr& gc,
                                                            float zoom, unsigned long long mask, bool active,
                                                            bool canResize, bool canRotate, bool cloner, bool locked,
                                                            PointF* contextButton, PointF* moveButton)
{
    if (!gc)
        return;
    CMatrixRestore restore(gc);
    boost::shared_ptr<SDMatrix> turn(new SDMatrix());
    // The turn stays in effect for everything drawn below, so handles and buttons are given in
    // unrotated coordinates and still follow the object.
    turn->RotateAt(rotation, GetRectFCenter(rect));
    gc->MultiplyTransform(turn);

    SDPen frame(active ? Color(0xFF0000FF) : Color(0xFF000000), 1.0f / zoom);
    frame.SetDashStyle(SDDashStyleDash);
    gc->DrawRectangle(&frame, rect);

    PointF resizePoint, rotationPoint;
    RectF selection;
    MakeResizeHandles(rect, zoom, resizePoint, selection, rotationPoint);
    SDPen outline(Color(0xFF000000), 1.0f / zoom);
    // A handle needs both permission from the object and its bit in the mask.
    if (canResize && (mask & HITTEST_RESIZE)) {
        SDSolidBrush white(Color(0xFFFFFFFF));
        RectF circle = Square(resizePoint, 14.0f / zoom);
        gc->FillEllipse(&white, circle);
        gc->DrawEllipse(&outline, circle);
    }
    if (canRotate && (mask & HITTEST_ROTATE)) {
        // The stalk is drawn before the knob so that the knob covers its end.
        gc->DrawLine(&frame, rotationPoint, PointF(selection.X + 0.5f * selection.Width, selection.Y));
        SDSolidBrush knob(active ? Color(0xFF008000) : Color(0xFFD3D3D3));
        RectF circle = Square(rotationPoint, 16.0f / zoom);
        gc->FillEllipse(&knob, circle);
        gc->DrawEllipse(&outline, circle);
    }
    // The context button depends on the mask as well as its pointer, the move button on its
    // pointer alone.
    if (contextButton != nullptr && (mask & HITTEST_CONTEXT_BUTTON))
        DrawButton(gc, zoom, *contextButton, false, cloner, locked);
    if (moveButton != nullptr)
        DrawButton(gc, zoom, *moveButton, true, cloner, locked);
}

void CAnnotationDrawingHelper::DrawButton(const ContextPtr& gc, float zoom, PointF centre, bool move, bool cloner,
                                          bool locked)
{
    if (!gc || IsNoPlace(centre))
        return;
    CMatrixRestore restore(gc);
    // Buttons keep their size in screen pixels.
    gc->ScaleTransform(1.0f / zoom, 1.0f / zoom);
    // Positions are multiplied by the zoom to cancel the scaling above. Centre (50,20) at zoom 2
    // puts the 16 pixel button at (92,32). For the move button the X given is the left edge, so it
    // starts at 100.
    float left = move ? zoom * centre.X : zoom * centre.X - kButtonSize / 2;
    PointF topLeft(left, zoom * centre.Y - kButtonSize / 2);
    DrawContextButton(gc, ButtonFace(), topLeft, kButtonSize, !move && !cloner && !locked);
    if (pAnnotationResource_G && !move) {
        RectF square(topLeft.X, topLeft.Y, float(kButtonSize), float(kButtonSize));
        // The cloner icon takes precedence when an object is also locked. In either case the arrow
        // was left out above, so the icon has the button face to itself.
        if (cloner)
            pAnnotationResource_G->DrawClonerIcon(gc, square);
        else if (locked)
            pAnnotationResource_G->DrawLockIcon(gc, square);
    }
}

void CAnnotationDrawingHelper::DrawAnimation(const ContextPtr& gc, Color color, float zoom, unsigned long start,
                                             RectF rect)
{
    if (!gc)
        return;
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps past zero
    // between the start and now.
    DWORD elapsed = GetTickCount() - DWORD(start);
    // Whole units every 50 ms, out and back twice; the shrinking halves
    // move the top edge by the unrounded step.
    int stepX = 0;
    float stepY = 0.0f;
    if (elapsed <= 624) {
        stepX = int(elapsed / 50);
        stepY = float(stepX);
    } else if (elapsed <= 1249) {
        // At 725 ms the step is 10 across but 10.5 up and down. From 2500 ms on both steps remain
        // 0 and the rectangle is drawn at its own size.
        stepX = int((1250 - elapsed) / 50);
        stepY = float(1250 - elapsed) / 50.0f;
    } else if (elapsed <= 1874) {
        stepX = int((elapsed - 1250) / 50);
        stepY = float(stepX);
    } else if (elapsed <= 2499) {
        stepX = int((2500 - elapsed) / 50);
        stepY = float(2500 - elapsed) / 50.0f;
    }
    rect.X -= float(stepX);
    rect.Width += 2.0f * float(stepX);
    rect.Y -= stepY;
    rect.Height += 2.0f * stepY;

    SDSolidBrush fill(WithAlpha(color, 0x19));
    gc->FillRectangle(&fill, rect);
    float pixel = 1.0f / zoom;
    SDPen pen(color, pixel);
    // The outline's left and top edges lie one screen pixel outside the fill, while its right and
    // bottom edges fall on the fill's own.
    gc->DrawRectangle(&pen, RectF(rect.X - pixel, rect.Y - pixel, rect.Width + pixel, rect.Height + pixel));
}

void DrawProgressSpokes(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect, Color background,
                        int milliseconds)
{
    if (!gc)
        return;
    // One turn takes 1024 ms. At 512 the lead spoke is 6; at 1023 the rounding reaches 12, which
    // the remainder brings back to 0.
    const int lead = int(double(milliseconds & 1023) / 1023.0 * 12.0 + 0.5) % 12;
    int grey[12];
    grey[lead] = 50;
    // Ten steps run from 62 to 170. With the lead at 50 and the last spoke at 205, all twelve
    // entries are set before being read.
    for (int step = 1; step <= 10; ++step)
        grey[(lead + step) % 12] = 50 + 12 * step;
    grey[(lead + 11) % 12] = 205;

    SDSolidBrush fill(background);
    gc->FillRectangle(&fill, rect);
    gc->SaveContext();
    gc->TranslateTransform(rect.X + rect.Width / 2.0f, rect.Y + rect.Height / 2.0f);
    gc->SetSmoothingMode(SDSmoothingModeHighQuality);
    const double pi = 3.14159265358979323846;
    for (int spoke = 0; spoke < 12; ++spoke) {
        // Spokes are 30 degrees apart, starting at 120 degrees. Their radii of 6 to 12 units do
        // not depend on the size of the rectangle.
        const double angle = spoke * pi / 6.0 + 2.0 * pi / 3.0;
        SDPen pen(Color(0xFF, BYTE(grey[spoke]), BYTE(grey[spoke]), BYTE(grey[spoke])), 2.0f);
        gc->DrawLine(&pen, PointF(float(6.0 * std::cos(angle)), float(6.0 * std::sin(angle))),
                     PointF(float(12.0 * std::cos(angle)), float(12.0 * std::sin(angle))));
    }
    gc->RestoreContext();
}

void DrawContextButton(const boost::shared_ptr<SDGraphicsContext>& gc, Color face, PointF p, int size, bool arrow)
{
    if (!gc)
        return;
    const int r = face.GetR(), g = face.GetG(), b = face.GetB();
    // The border shades derive from the face: a channel of 240 gives 144, 120 and 80.
    SDPen dark(Opaque(r * 3 / 5, g * 3 / 5, b * 3 / 5), 1.0f);
    SDPen half(Opaque(r / 2, g / 2, b / 2), 1.0f);
    SDPen third(Opaque(r / 3, g / 3, b / 3), 1.0f);
    SDPen white(Color(0xFFFFFFFF), 1.0f);
    const float x = p.X, y = p.Y, s = float(size);

    RectF inner(x + 1, y + 1, s - 2, s - 2);
    SDLinearGradientBrush shade(inner, face, dark.GetColor(), SDLinearGradientModeVertical);
    gc->FillRectangle(&shade, inner);

    Line(gc, dark, x, y + 1, x, y + s - 1);
    Line(gc, dark, x + 1, y, x + s - 1, y);
    Line(gc, white, x + 1, y + s - 1, x + 1, y + 1);
    Line(gc, white, x + 1, y + 1, x + s - 1, y + 1);
    Line(gc, half, x + s - 1, y + 1, x + s - 1, y + s - 1);
    Line(gc, half, x + s - 1, y + s - 1, x + 1, y + s - 1);
    // The outermost edge lies at x + s, so the button reaches one unit beyond its nominal size on
    // the right and bottom.
    Line(gc, third, x + s, y + 1, x + s, y + s - 1);
    Line(gc, third, x + s - 1, y + s, x + 1, y + s);

    if (arrow) {
        const float h = float(size / 2);
        // For size 16 the corners relative to the origin are (8,11), (12,6) and (4,6), a triangle
        // pointing down.
        PointF corners[3] = {PointF(x + h, y + h + 3), PointF(x + h + 4, y + h - 2), PointF(x + h - 4, y + h - 2)};
        SDSolidBrush black(Color(0xFF000000));
        gc->FillPolygon(&black, corners, 3, SDFillModeAlternate);
    }
}

// Starts slowly: going from 0 to 100, half the time gives 25. As in the other two curves, the
// duration must not be zero and t is not clamped.
float easeIn(float t, float start, float end, float duration)
{
    float u = t / duration;
    return start + (end - start) * u * u;
}

float easeOut(float t, float start, float end, float duration)
{
    // Mirrors easeIn by starting fast: from 0 to 100, half the time gives 75.
    float u = t / duration;
    return start - (end - start) * u * (u - 2.0f);
}

float easeInOut(float t, float start, float end, float duration)
{
    // Time is counted in halves, an accelerating one and then a slowing one that meet midway. From
    // 0 to 100, a quarter of the time gives 12.5 and three quarters give 87.5.
    float h = t / (duration / 2.0f);
    float change = end - start;
    if (h < 1.0f)
        return start + change / 2.0f * h * h;
    h -= 1.0f;
    return start - change / 2.0f * (h * (h - 2.0f) - 1.0f);
}
