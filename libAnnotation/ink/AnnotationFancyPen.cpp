/*
 * Draws, edits, erases and stores a freehand stroke whose look comes from a list of inks instead
 * of line properties. In stamp mode the pointer and eraser methods here work on evenly spaced
 * points; otherwise they hand over to CAnnotationInkbased. Methods share m_aPoints, in which
 * bConnected tells whether a point is joined to the next, so an unconnected point ends a run. The
 * inks keep pens prepared for one width, and UpdateCachedPen must run after a width change and
 * before drawing. Erasing first saves the original state, then removes points and repairs the runs
 * that are left.
 */
#include "AnnotationFancyPen.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "AnnotationFactory.h"
#include "OrvelGeometry.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDRegion.h"
#include "SDTextureBrush.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

const wchar_t* const CoAnnotationFancyPen::XMLDescriptionPenType =
    L"Fancy Pen annotation's pentype attribute, specifies the pen type of fancy pen.";
const wchar_t* const CoAnnotationFancyPen::XMLDescriptionImageSize =
    L"Fancy Pen annotation's image_size attribute, specifies the iamge size used in the fancy pen.";

// Numbers the inks in SVG export across strokes. It only counts up, so two strokes exported one
// after the other do not give their inks the same number.
int iInkCounter_g = 0;

namespace {

// The margin beyond a round eraser's repaint area in stamp mode.
const int kStampEraseMargin = 40;

// Both overlaps must be more than a rounding error, so rectangles that only share an edge do not
// count: a span from 0 to 10 against a rect starting at 10 gives width 0 and false.
bool Overlaps(float left, float top, float right, float bottom, const RectF& rect)
{
    const float width = std::min(right, rect.X + rect.Width) - std::max(left, rect.X);
    const float height = std::min(bottom, rect.Y + rect.Height) - std::max(top, rect.Y);
    return width > FLT_EPSILON && height > FLT_EPSILON;
}

} // namespace

// The ink list starts empty, and drawing loops over the inks, so a new pen shows nothing until
// inks are added.
CoAnnotationFancyPen::CoAnnotationFancyPen(ITempFileManager* manager)
    : CAnnotationInkbased(manager), m_fCachedPenWidth(0.0f), m_iPenType(0), m_iImageSize(0),
      m_bResizeDragged(false)
{
    m_bCreating = false;
    m_iStrokeWidth = 3;
    m_fWidthMultiplier = 1.0f;
    m_bResize = false;
}

CoAnnotationFancyPen::~CoAnnotationFancyPen()
{
    ReleaseInks();
}

// Each entry in the list holds one reference that this object gives back here. Emptying the list
// afterwards keeps a later call, such as the one in the destructor, from releasing the same inks
// twice.
void CoAnnotationFancyPen::ReleaseInks()
{
    for (size_t i = 0; i < m_aPenInks.GetCount(); ++i)
        m_aPenInks[i]->Release();
    m_aPenInks.RemoveAll();
}

void CoAnnotationFancyPen::Register()
{
    CAnnotationFactory::RegisterKind(ANNOTATION_FANCYPEN, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new CoAnnotationFancyPen(manager);
    });
}

ANNOTATION_TYPE CoAnnotationFancyPen::GetAnnotationType()
{
    return ANNOTATION_FANCYPEN;
}

bool CoAnnotationFancyPen::NeedsLegacySave(XSAVE mode) const
{
    if (mode == XSAVE_LEGACY_8)
        return true;
    return CAnnotationBase::NeedsLegacySave(mode);
}

void CoAnnotationFancyPen::SetCalculateStraightLineEndPropertyNeeded(bool) {}

// Leaves m_bResizeDragged as it is; a pending resize is finished by the overload with the extra
// argument.
HRESULT CoAnnotationFancyPen::OnLButtonUp(unsigned, PointF, float)
{
    return S_OK;
}

HRESULT CoAnnotationFancyPen::OnLButtonUp(unsigned, PointF, float, boost::any)
{
    // The width may already have been passed on during the drag, in which case an ordinary update
    // would find it unchanged and return early. The forced refresh reaches the inks anyway, once
    // per drag.
    if (m_bResizeDragged) {
        m_bResizeDragged = false;
        UpdateCachedPen(true);
    }
    return S_OK;
}

HRESULT CoAnnotationFancyPen::PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional,
                                             float* distance, PointF* corner)
{
    HRESULT hr = CAnnotationInkbased::PositionHandle(hit, zoom, x, y, proportional, distance, corner);
    // The flag is set only when the base class returns exactly S_OK for this one hit code. Other
    // hits leave it alone, so they cause no forced refresh on release.
    if (hr == S_OK && hit.low == 16 && hit.high == 0)
        m_bResizeDragged = true;
    return hr;
}

void CoAnnotationFancyPen::AdjustBoundingRectToSelectionRect(RectF& rect, float zoom)
{
    CAnnotationInkbased::AdjustBoundingRectToSelectionRect(rect, zoom);
    // The base class runs first, so that the width compared here is the one after its adjustment.
    UpdateCachedPen(false);
}

void CoAnnotationFancyPen::AdjustSelectionRectToBoundingRect(RectF& rect, float zoom)
{
    CAnnotationInkbased::AdjustSelectionRectToBoundingRect(rect, zoom);
    UpdateCachedPen(false);
}

// Passes the current width to the inks, but only if it differs from the last one or a refresh is
// forced. This makes it cheap enough to call before every draw.
void CoAnnotationFancyPen::UpdateCachedPen(bool refresh)
{
    const float width = GetAdjustedPenWidth();
    if (width == m_fCachedPenWidth && !refresh)
        return;
    for (size_t i = 0; i < m_aPenInks.GetCount(); ++i)
        m_aPenInks[i]->UpdatePen(width, refresh);
    m_fCachedPenWidth = width;
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationFancyPen::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
    case PROPID_TRANSPARENCY:
    case PROPID_LINESTARTTYPE:
    case PROPID_LINEENDTYPE:
    case PROPID_DASHSTYLE:
        // The inks carry the look.
        return E_NOTIMPL;
    // The first ink alone supplies the template. Without inks the call succeeds and leaves the
    // property untouched; without a model, or with a property that is not a string, the base class
    // answers.
    case PROPID_INKTEMPLATE: {
        if (m_aPenInks.IsEmpty())
            return S_OK;
        CComPtr<IAnnotation4Base> model = m_aPenInks[0]->GetAnnotation();
        CStringProp* text = dynamic_cast<CStringProp*>(property);
        if (!model || !text)
            return CAnnotationInkbased::GetProperty(property);
        // Done before the XML is generated, so that a failure does not leave the caller with an
        // earlier value that looks like a result.
        text->SetInvalidValue();
        CAtlStringA xml;
        HRESULT hr = CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(model, xml, XSAVE_NORMAL);
        if (FAILED(hr))
            return hr;
        text->m_value = MakeWideStringFromUTF8String(xml);
        return S_OK;
    }
    default:
        return CAnnotationInkbased::GetProperty(property);
    }
}

HRESULT CoAnnotationFancyPen::StoreProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_LINECOLOR:
    case PROPID_TRANSPARENCY:
    case PROPID_LINESTARTTYPE:
    case PROPID_LINEENDTYPE:
    case PROPID_DASHSTYLE:
        return E_NOTIMPL;
    case PROPID_INKTEMPLATE:
        return CAnnotationInkbased::StoreProperty(property);
    default: {
        // Any of the remaining properties may affect the width, so the inks are brought up to date
        // once the value is stored. A failed store leaves them alone.
        HRESULT hr = CAnnotationInkbased::StoreProperty(property);
        if (SUCCEEDED(hr))
            UpdateCachedPen(false);
        return hr;
    }
    }
}

// ---------------------------------------------------------------------------
// Points and pieces

HRESULT CoAnnotationFancyPen::InitializeAnnotationFromVectorList(CAtlArray<PointF>& points)
{
    const HRESULT made = CAnnotationInkbased::InitializeAnnotationFromVectorList(points);
    if (FAILED(made))
        return made;
    // The last point has no successor, so it must end its run. InterpolateControlPoints joins it
    // again if the stroke grows.
    if (!m_aPoints.IsEmpty())
        m_aPoints[m_aPoints.GetCount() - 1].bConnected = false;
    return S_OK;
}

// Builds a new pen with the same look from some of this stroke's points. The two flags for keeping
// the ends have no effect here.
CComPtr<IAnnotation4Base> CoAnnotationFancyPen::CreateMatchingSegment(CAtlArray<PointF>& points, bool, bool)
{
    CComPtr<CoAnnotationFancyPen> piece;
    // Attach takes over the pointer without adding a reference, so the piece is not left with one
    // too many.
    piece.Attach(new CoAnnotationFancyPen(m_pTempFileManager));
    piece->m_iPenType = m_iPenType;
    piece->m_iStrokeWidth = m_iStrokeWidth;
    piece->m_iImageSize = m_iImageSize;
    piece->m_fCachedPenWidth = m_fCachedPenWidth;
    const float width = GetAdjustedPenWidth();
    // The piece gets its own CPenInk objects, made for the width in use now. It can therefore
    // release its list without touching the inks of this stroke.
    for (size_t i = 0; i < m_aPenInks.GetCount(); ++i)
        piece->m_aPenInks.Add(new CPenInk(m_aPenInks[i], width));
    piece->InitializeAnnotationFromVectorList(points);
    // The scaling of this stroke goes into the multiplier: 1.5 with a ratio of 2 gives 3. It is
    // set after the points, so nothing in their initialization can replace it.
    piece->m_fWidthMultiplier = m_fWidthMultiplier * GetMinRatio();
    // The returned pointer adds its own reference before the local one drops its share, so the
    // caller ends up as the owner.
    return CComPtr<IAnnotation4Base>(piece.p);
}

// The distance between neighbouring stamps: width 3 with image size 20 gives 23. The lower limit
// of 1 matters, because InterpolateControlPoints subtracts this value in a loop that would not end
// with 0.
float CoAnnotationFancyPen::StampSpacing() const
{
    const float spacing = GetAdjustedPenWidth() + float(m_iImageSize);
    return spacing > 1.0f ? spacing : 1.0f;
}

// Adds points exactly one spacing apart on the line from the last stored point towards the input.
// The remainder is not lost, as the next call measures from the last stored point again. With
// spacing 23 and a last point at 0, an input at 50 stores 23 and 46; a following input at 70 is 24
// away and stores 69.
void CoAnnotationFancyPen::InterpolateControlPoints(float x, float y, float)
{
    const float spacing = StampSpacing();
    if (m_aPoints.IsEmpty()) {
        AddPoint(SDGraphicsContextPtr(), PointF(x, y), false, false, 1.0f);
        if (!m_aPoints.IsEmpty())
            m_aPoints[0].bConnected = false;
        return;
    }

    const tagPenPointF last = m_aPoints[m_aPoints.GetCount() - 1];
    const float dx = x - last.x;
    const float dy = y - last.y;
    float distance = std::sqrt(std::max(dx * dx + dy * dy, 0.000001f));
    // A shorter move only tells the direction in which the stroke grows.
    if (distance < spacing)
        return;

    const float sx = dx < 0.0f ? -1.0f : 1.0f;
    const float sy = dy < 0.0f ? -1.0f : 1.0f;
    // These values serve a vertical move, where dy / dx would divide by zero.
    float c = 0.0f;
    float s = 1.0f;
    if (dx != 0.0f) {
        // The arctangent only covers half of the directions, so the sine and cosine give the sizes
        // and sx and sy the signs. For dx -3, dy 4 and spacing 5 the step is (-3, 4).
        const float theta = std::atan(dy / dx);
        c = std::fabs(std::cos(theta));
        s = std::fabs(std::sin(theta));
    }
    const float stepX = sx * c * spacing;
    const float stepY = sy * s * spacing;

    PointF next(last.x, last.y);
    // The distance is known to be at least one spacing here, so the first step can be taken before
    // the test.
    do {
        next = PointF(next.X + stepX, next.Y + stepY);
        const size_t before = m_aPoints.GetCount();
        // The old end is joined to the new point, which then becomes the open end itself. This
        // keeps the rule that the last point is unconnected after every step.
        m_aPoints[before - 1].bConnected = true;
        AddPoint(SDGraphicsContextPtr(), next, false, false, 1.0f);
        m_aPoints[m_aPoints.GetCount() - 1].bConnected = false;
        distance -= spacing;
    } while (distance >= spacing);
}

// Gives every run at least two points by doubling those that stand alone after an erase. With runs
// of 2, 1 and 2 points the middle one is doubled, which makes six points in all.
void CoAnnotationFancyPen::CleanUpPoints()
{
    size_t start = 0;
    for (size_t i = 0; i < m_aPoints.GetCount(); ++i) {
        const bool ends = !m_aPoints[i].bConnected || i + 1 == m_aPoints.GetCount();
        if (!ends)
            continue;
        if (i == start) {
            tagPenPointF copy = m_aPoints[i];
            // The copy goes in front and is joined to the original, which keeps its own flag and
            // so still ends the run.
            copy.bConnected = true;
            m_aPoints.InsertAt(i, copy);
            m_bPointsErased = true;
            // Skips the original, which has moved up by one. Otherwise it would look like another
            // run of one point and be doubled again without end.
            ++i;
        }
        start = i + 1;
    }
}

// Spaces the stroke anew, for the current StampSpacing. The points are copied first because
// InterpolateControlPoints appends to m_aPoints and measures from its last entry, so that array
// has to start empty.
HRESULT CoAnnotationFancyPen::RegenerateControlPoints(float scale)
{
    CAtlArray<tagPenPointF> copies;
    copies.Copy(m_aPoints);
    m_aPoints.RemoveAll();
    for (size_t i = 0; i < copies.GetCount(); ++i)
        InterpolateControlPoints(copies[i].x, copies[i].y, scale);
    return S_OK;
}

// Clears the points and the width settings, while the inks, the pen type and the image size stay,
// so the same pen can draw again.
HRESULT CoAnnotationFancyPen::Reset()
{
    m_iStrokeWidth = 3;
    m_fWidthMultiplier = 1.0f;
    m_aPoints.RemoveAll();
    m_rcVirtual.Width = 0.0f;
    m_rcVirtual.Height = 0.0f;
    m_bResizeDragged = false;
    return S_OK;
}

// ---------------------------------------------------------------------------
// Drawing with the pointer

HRESULT CoAnnotationFancyPen::OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                                                 float scale)
{
    if (!IsStampMode())
        return CAnnotationInkbased::OnCreateButtonDown(gc, x, y, flags, scale);
    m_fWidthMultiplier = 1.0f;
    m_aPoints.RemoveAll();
    m_rcVirtual.Width = 0.0f;
    m_rcVirtual.Height = 0.0f;
    m_bCreating = true;
    // The starting point is stored directly below. Whatever the filter puts out at the start is
    // dropped, so that the first move does not add it a second time.
    if (m_spFilterChain) {
        m_spFilterChain->StartFilter(x, y);
        m_spFilterChain->ClearOutputBuffer();
    }
    AddPoint(gc, PointF(x, y), false, false, scale);
    if (!m_aPoints.IsEmpty())
        m_aPoints[0].bConnected = false;
    return S_OK;
}

HRESULT CoAnnotationFancyPen::OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                                                float scale, tagRECT* invalid)
{
    if (!IsStampMode())
        return CAnnotationInkbased::OnCreateMouseMove(gc, x, y, flags, scale, invalid);
    if (invalid == nullptr)
        return E_INVALIDARG;
    if (m_spFilterChain)
        m_spFilterChain->MoveFilter(x, y);

    CRect bounds(0, 0, 0, 0);
    // The repaint area starts at the last point before this move, so it also covers the stretch
    // from there to the new points.
    if (!m_aPoints.IsEmpty()) {
        const PointF last = GetPoint(GetNumberOfPoints() - 1, false, false);
        bounds.SetRect(int(last.X), int(last.Y), int(last.X), int(last.Y));
    }
    if (m_spFilterChain) {
        // Only filtered points enter the stroke, not the raw pointer position. The buffer is
        // emptied after use, or the next move would add the same points again.
        const std::vector<PointF>& output = m_spFilterChain->GetOutputBuffer();
        for (const PointF& point : output) {
            InterpolateControlPoints(point.X, point.Y, scale);
            bounds.left = std::min<LONG>(bounds.left, LONG(point.X));
            bounds.top = std::min<LONG>(bounds.top, LONG(point.Y));
            bounds.right = std::max<LONG>(bounds.right, LONG(point.X));
            bounds.bottom = std::max<LONG>(bounds.bottom, LONG(point.Y));
        }
        m_spFilterChain->ClearOutputBuffer();
    }
    // Adds room for the width of the stroke, and more when the start has an anchor: with width 3
    // the margin is 5 without and 18 with one.
    const int grow = m_eStartCap == SDLineCapNoAnchor ? m_iStrokeWidth + 2 : 6 * m_iStrokeWidth;
    bounds.InflateRect(grow, grow);
    *invalid = bounds;
    return S_OK;
}

HRESULT CoAnnotationFancyPen::OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float scale)
{
    if (!IsStampMode())
        return CAnnotationInkbased::OnCreateButtonUp(gc, x, y, scale);
    if (m_spFilterChain) {
        // Ending the filter can put out further points, so the buffer is read only afterwards.
        // After a plain click the stroke may still have just the point from the button press,
        // which drawing treats as a dot.
        m_spFilterChain->EndFilter(x, y);
        const std::vector<PointF>& output = m_spFilterChain->GetOutputBuffer();
        for (const PointF& point : output)
            InterpolateControlPoints(point.X, point.Y, scale);
        m_spFilterChain->ClearOutputBuffer();
    }
    m_bCreating = false;
    return S_OK;
}

// ---------------------------------------------------------------------------
// Drawing

RectF CoAnnotationFancyPen::SquareSelectionBox()
{
    RectF box = m_boundingRect;
    AdjustBoundingRectToSelectionRect(box, 0.0f);
    const float side = std::min(box.Width, box.Height);
    box.Width = side;
    box.Height = side;
    return box;
}

// Draws the stroke with the ink's pen. At least one point is needed, as points[0] is read without
// a test; DrawAnnotation sees to that.
void CoAnnotationFancyPen::DrawLineInk(CPenInk* ink, const SDGraphicsContextPtr& gc, const std::vector<PointF>& points,
                                       float scale)
{
    SDPen* pen = ink->GetPen(GetAdjustedPenWidth());
    if (!pen)
        return;
    if (ink->GetInkStyle() == PENINK_PATTERN) {
        // The tiles start at the stroke's first point.
        SDBrush* brush = pen->GetBrush();
        // A pattern ink whose pen has no texture brush draws nothing. This return comes before the
        // shift, so there is no transform to reset.
        if (!brush || brush->GetBrushType() != SDBrushTypeTextureFill)
            return;
        brush->TranslateTransform(points[0].X, points[0].Y);
        pen->SetBrush(brush);
    }

    if (points.size() == 1) {
        const RectF box = SquareSelectionBox();
        // A single point becomes a tiny line, so that the pen itself forms the dot. Its length
        // shrinks when zoomed in, 0.0025 at scale 4, but does not grow when zoomed out. If the
        // line cannot be drawn, a filled ellipse takes its place.
        const float e = 0.01f / std::max(scale, 1.0f);
        const PointF p = points[0];
        if (FAILED(gc->DrawLine(pen, p, PointF(p.X + e, p.Y + e))) && pen->GetBrush())
            gc->FillEllipse(pen->GetBrush(), box);
    } else {
        // Each piece is drawn on its own, because one line through all points would bridge the
        // gaps left by erasing.
        std::vector<std::vector<PointF>> pieces;
        GetPieces(false, pieces);
        for (const std::vector<PointF>& piece : pieces)
            gc->DrawLines(pen, piece.data(), int(piece.size()));
    }
    // Takes back the shift made for the tiles, so that it does not carry over into the next draw
    // with this ink.
    ink->ResetTransform();
}

void CoAnnotationFancyPen::DrawStampInk(CPenInk* ink, const SDGraphicsContextPtr& gc, const std::vector<PointF>& points,
                                        const RectF& area)
{
    if (points.size() == 1) {
        const RectF box = SquareSelectionBox();
        const float side = box.Width;
        // A lone stamp fills the square and sits at its centre: a box at (10, 20) with side 50
        // puts it at (35, 45). The size does not go below 1.
        ink->SizeInk(0, std::max(side, 1.0f));
        ink->DrawAnnoAt(0, box.X + side / 2, box.Y + side / 2, 1.0f, gc, false);
        return;
    }
    const float width = GetAdjustedPenWidth();
    // The picture gets the same size as the distance between points, so stamps along a straight
    // stroke stand side by side.
    ink->SizeInk(0, StampSpacing());
    for (size_t j = 0; j < points.size(); ++j) {
        const float ix = float(int(points[j].X));
        const float iy = float(int(points[j].Y));
        if (!Overlaps(ix - width / 2, iy - width / 2, ix + width / 2, iy + width / 2, area))
            continue;
        // CleanUpPoints doubles lone points, and without this test both copies would be stamped on
        // the same spot, which shows with a translucent picture.
        if (j > 0 && points[j].X == points[j - 1].X && points[j].Y == points[j - 1].Y)
            continue;
        ink->DrawAnnoAt(0, points[j].X, points[j].Y, 1.0f, gc, false);
    }
}

HRESULT CoAnnotationFancyPen::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool thumbnail, float scale)
{
    if (!gc)
        return E_INVALIDARG;
    // Thumbnails are drawn whatever the area is; otherwise a stroke outside it costs nothing more
    // than this test.
    if (!thumbnail && IsOutsideDrawingArea(area))
        return S_OK;

    // The caller's transform is kept here and put back at the end. A return added in between would
    // have to restore it too.
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, &area);

    std::vector<PointF> points;
    for (int i = 0; i < GetNumberOfPoints(); ++i)
        points.push_back(GetPoint(i, false, false));
    UpdateCachedPen(false);

    // The inks are drawn in list order, later ones on top. The test for points protects the access
    // to the first point in DrawLineInk.
    for (size_t i = 0; i < m_aPenInks.GetCount() && !points.empty(); ++i) {
        CPenInk* ink = m_aPenInks[i];
        switch (ink->GetInkStyle()) {
        case PENINK_SOLID:
        case PENINK_PATTERN:
            DrawLineInk(ink, gc, points, scale);
            break;
        case PENINK_STAMP:
            // Every stamp keeps the picture's own upright orientation.
            DrawStampInk(ink, gc, points, area);
            break;
        default:
            break;
        }
    }

    gc->SetTransform(saved);
    return S_OK;
}

// Draws just the newest stretch while the pointer moves, instead of the whole stroke. With a
// single point start and end coincide and nothing is drawn.
void CoAnnotationFancyPen::IntermediateDraw(const SDGraphicsContextPtr& gc, float)
{
    const int count = GetNumberOfPoints();
    if (!gc || count == 0)
        return;
    const PointF start = GetPoint(count == 1 ? 0 : count - 2, false, false);
    const PointF end = GetPoint(count - 1, false, false);
    if (start.X == end.X && start.Y == end.Y)
        return;
    const float width = GetAdjustedPenWidth();
    m_fCachedPenWidth = width;
    for (size_t i = 0; i < m_aPenInks.GetCount(); ++i) {
        CPenInk* ink = m_aPenInks[i];
        // Stamp inks are skipped here; they are drawn by DrawAnnotation.
        if (ink->GetInkStyle() != PENINK_SOLID && ink->GetInkStyle() != PENINK_PATTERN)
            continue;
        if (SDPen* pen = ink->GetPen(width))
            gc->DrawLine(pen, start, end);
    }
}

// ---------------------------------------------------------------------------
// Erasing control points

void CoAnnotationFancyPen::RemoveControlPoint(int index, CRect* rect, bool& saved)
{
    // The original must be saved before the first point goes, and only once per erase, or a
    // half-erased stroke would replace it. The caller's flag carries this from one call to the
    // next.
    if (!saved) {
        SaveOriginalStateBeforeErase();
        saved = true;
    }
    // The repaint area is taken while the index still refers to the point about to be removed.
    AddEraserRedrawRect(index, rect);
    m_aPoints.RemoveAt(size_t(index));
    // The point before now ends its run. Removing point 1 of a run 0 to 3 leaves 0 alone and 2
    // joined to 3, with no line across the gap.
    if (index > 0)
        m_aPoints[size_t(index) - 1].bConnected = false;
}

HRESULT CoAnnotationFancyPen::EraseCircle(tagPOINT centre, int radius, CRect* invalid)
{
    if (!IsStampMode())
        return CAnnotationInkbased::EraseCircle(centre, radius, invalid);
    const CErasePass pass(*this);
    CRect local;
    // A caller may pass no rectangle; the local one then takes the results, so the code below
    // needs no further tests.
    CRect* rect = invalid != nullptr ? invalid : &local;
    if (m_aPoints.IsEmpty()) {
        rect->SetRectEmpty();
        return S_OK;
    }
    rect->SetRect(centre.x, centre.y, centre.x, centre.y);
    const PointF c = PageToStored(PointF(float(centre.x), float(centre.y)));
    // The radius is brought to the scale of the stored points: 10 with a stored width of 200 and a
    // box width of 100 becomes 20.
    const float h = float(radius) * m_rcVirtual.Width / m_boundingRect.Width;
    if (!Overlaps(c.X - h, c.Y - h, c.X + h, c.Y + h, m_rcVirtual))
        return S_OK;

    bool saved = false;
    // After a removal the next point moves into the same index, so i only advances when a point
    // stays.
    for (int i = 0; i < GetNumberOfPoints();) {
        const tagPenPointF& p = m_aPoints[size_t(i)];
        // The area tested is a square around the centre that includes its left and top edges but
        // not the others: with centre 50 and reach 10, 40 is hit and 60 is not.
        if (p.x >= c.X - h && p.x < c.X + h && p.y >= c.Y - h && p.y < c.Y + h)
            RemoveControlPoint(i, rect, saved);
        else
            ++i;
    }
    CleanUpPoints();
    // The rectangle is still empty if no point was removed, and then it must not grow into a
    // repaint. Otherwise image size 20 adds 80 on each side.
    if (!rect->IsRectEmpty()) {
        rect->InflateRect(2 * m_iImageSize, 2 * m_iImageSize);
        rect->InflateRect(kStampEraseMargin, kStampEraseMargin);
    }
    return S_OK;
}

HRESULT CoAnnotationFancyPen::ErasePolygon(const PointF* corners, CRect* invalid)
{
    if (!IsStampMode())
        return CAnnotationInkbased::ErasePolygon(corners, invalid);
    const CErasePass pass(*this);
    if (corners == nullptr)
        return E_INVALIDARG;
    CRect local;
    CRect* rect = invalid != nullptr ? invalid : &local;
    rect->SetRect(int(corners[0].X), int(corners[0].Y), int(corners[0].X), int(corners[0].Y));
    if (m_aPoints.IsEmpty())
        return S_OK;

    // The four corners are converted once to stored coordinates, which saves converting every
    // point of the stroke to the page.
    PointF stored[4];
    for (int k = 0; k < 4; ++k)
        stored[k] = PageToStored(corners[k]);
    // The box around the corners gives a quick way out before the test of each point against the
    // polygon.
    float left = stored[0].X, top = stored[0].Y, right = left, bottom = top;
    for (const PointF& p : stored) {
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    if (!Overlaps(left, top, right, bottom, m_rcVirtual))
        return S_OK;

    bool saved = false;
    for (int i = 0; i < GetNumberOfPoints();) {
        const PointF p(m_aPoints[size_t(i)].x, m_aPoints[size_t(i)].y);
        if (COrvelGeometry::IsInPolygon(stored[0], stored[1], stored[2], stored[3], p, false))
            RemoveControlPoint(i, rect, saved);
        else
            ++i;
    }
    CleanUpPoints();
    if (!rect->IsRectEmpty()) {
        const int grow = 2 * int(GetAdjustedPenWidth());
        rect->InflateRect(grow, grow);
    }
    return S_OK;
}

// In stamp mode this returns false without calling the base class, so the output arguments keep
// their values.
bool CoAnnotationFancyPen::GetEraseReach(PointF& centre, float& radius, float& roundStretch) const
{
    return !IsStampMode() && CAnnotationInkbased::GetEraseReach(centre, radius, roundStretch);
}

HRESULT CoAnnotationFancyPen::EraseRegion(SDRegion& region, CRect* invalid)
{
    if (!IsStampMode())
        return CAnnotationInkbased::EraseRegion(region, invalid);
    const CErasePass pass(*this);
    CRect local;
    CRect* rect = invalid != nullptr ? invalid : &local;
    rect->SetRectEmpty();
    bool saved = false;
    for (int i = 0; i < GetNumberOfPoints();) {
        // The region is not converted to stored coordinates as the polygon is, so the points are
        // fetched through GetPoint instead of being read from m_aPoints.
        if (region.IsVisible(GetPoint(i, false, false)))
            RemoveControlPoint(i, rect, saved);
        else
            ++i;
    }
    // An empty rectangle means that nothing was removed, so the stroke needs no tidying.
    if (rect->IsRectEmpty())
        return S_OK;
    PurgeEraserStrokes();
    rect->InflateRect(2 * m_iImageSize, 2 * m_iImageSize);
    return S_OK;
}

// ---------------------------------------------------------------------------
// XML

HRESULT CoAnnotationFancyPen::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);

    const float width = GetAdjustedPenWidth();
    // In SVG export each ink receives the points and writes the stroke itself. The normal format
    // below stores the points once, with the inks as children that get none.
    if (mode == XSAVE_SVGEXPORT) {
        WriteStartLinkTagIfNeeded(mode, writer, page);
        CAtlArray<PointF> points;
        for (int i = 0; i < GetNumberOfPoints(); ++i)
            points.Add(GetPoint(i, true, false));
        for (size_t i = 0; i < m_aPenInks.GetCount(); ++i)
            m_aPenInks[i]->SaveToXML(XSAVE_SVGEXPORT, writer, iInkCounter_g++, &points, int(width));
        WriteEndLinkTagIfNeeded(mode, writer, page);
        return S_OK;
    }

    writer->startElement("g");
    writer->WriteTextAttribute("class", "fancypen");
    writer->WriteLongAttribute("pentype", m_iPenType);
    if (m_iImageSize != 0)
        writer->WriteLongAttribute("image_size", m_iImageSize);
    AddAttributes(mode, writer);
    // Marks a stroke whose width in use differs from the nominal one, for example 4.5 against 3.
    if (width != float(m_iStrokeWidth))
        writer->WriteBOOLAttribute("need_regen", true);
    writer->WriteTextAttribute("points", FormatPointsAttribute().GetString());
    for (size_t i = 0; i < m_aPenInks.GetCount(); ++i)
        m_aPenInks[i]->SaveToXML(mode, writer, int(i), nullptr, int(width));
    writer->endElement("g");
    return S_OK;
}

// Reads what SaveToXML writes. The pen type is required, and without it the call fails before the
// present inks are replaced; a missing image size counts as 0, matching the writer, which leaves
// out a 0.
HRESULT CoAnnotationFancyPen::LoadFromXML(TiXmlElement* element)
{
    CAnnotationInkbased::LoadFromXML(element);

    LONG penType = 0;
    HRESULT hr = CXMLElementReader::GetLongAttributeFromNode(element, "pentype", &penType, XMLDescriptionPenType);
    if (FAILED(hr))
        return hr;
    m_iPenType = int(penType);
    LONG imageSize = 0;
    if (FAILED(CXMLElementReader::GetLongAttributeFromNode(element, "image_size", &imageSize,
                                                           XMLDescriptionImageSize)))
        imageSize = 0;
    m_iImageSize = int(imageSize);
    // Records the nominal width for the new inks. If scaling makes the real width 6 where the
    // nominal is 4, the next UpdateCachedPen sees the difference and updates them.
    m_fCachedPenWidth = float(m_iStrokeWidth);

    // The old inks go first, so that loading into a used pen does not mix two sets.
    ReleaseInks();
    CAtlArray<TiXmlElement*> children;
    CXMLElementReader::GetChildNodes(element, children);
    for (size_t i = 0; i < children.GetCount(); ++i) {
        CPenInk* ink = new CPenInk();
        // A child that does not load as an ink is released and passed over, and the others still
        // load.
        if (FAILED(ink->LoadFromXML(children[i])))
            ink->Release();
        else
            m_aPenInks.Add(ink);
    }
    return S_OK;
}
