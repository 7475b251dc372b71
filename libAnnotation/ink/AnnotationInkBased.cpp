/*
 * Keeps a freehand stroke as an array of pen points, each flagged as joined to the next or not,
 * and supplies the collecting, loading, hit testing and writing that the pen kinds share. Points
 * stay in the coordinates they were taken in, spanned by m_rcVirtual, while m_boundingRect says
 * where the stroke now lies; PagePoint maps from the first to the second, and the ratio of the two
 * also scales the pen. Pointer input runs from button down over moves to button up, through
 * smoothing filters if these are on, and ends in AddPoint. Loading fills the array directly and
 * must then fit both rectangles.
 */
#include "AnnotationInkBased.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <tinyxml.h>

#include "IAnnotationChangeListener.h"
#include "OrvelGeometry.h"
#include "Preference.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

const wchar_t* const CAnnotationInkbased::XMLDescriptionOriginalWidth =
    L"OrigWidth attribute of InkBased annotation, specifies the original width of an Ink annotation.";
const wchar_t* const CAnnotationInkbased::XMLDescriptionPenWidthMultiplier =
    L"thicknessMultiplier attribute of InkBased annotation, specifies the thickness multiplier value to the "
    L"original width of an Ink annotation.";

int CAnnotationInkbased::m_iAvgPoint = 1;

namespace {

// The flag speaks of the link to the following point, not to the one before: an unconnected point
// is the last of its piece.
tagPenPointF MakePenPoint(PointF point, bool connected)
{
    tagPenPointF record;
    record.x = point.X;
    record.y = point.Y;
    record.bConnected = connected;
    record.sReserved = -1;
    return record;
}

// Writes value as "%.6f" does, for the values of a float below 2^23 in
// size (every coordinate on a page), and answers the end; null for the
// others. Exact: the float is m * 2^-s, and m * 10^6 fits 64 bits, so the
// six decimals are that product shifted, rounded half to even as printf
// rounds. Far quicker than to_chars, and a lesson writes millions.
char* WriteSixDecimals(char* out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint64_t mantissa = exponent == 0 ? (bits & 0x7FFFFF) : ((bits & 0x7FFFFF) | 0x800000);
    // Shift of the binary point: value = mantissa / 2^shift.
    const int shift = exponent == 0 ? 149 : 150 - int(exponent);
    // An exponent field of 0xFF means infinity or not a number, and a shift of 0 or less means
    // 2^23 and up. Nothing has been written to the buffer yet at this point.
    if (exponent == 0xFF || shift <= 0)
        return nullptr;
    // Traced for 1.5: the mantissa is 12582912 and the shift 23, so the product shifted down is
    // 1500000, which prints as 1, a point and 500000.
    const uint64_t scaled = mantissa * 1000000u;
    uint64_t units = 0;
    // The product stays below 2^44, so a shift of 64 or more leaves far less than half a unit and
    // 0 is right; shifting a 64-bit value that far would be undefined.
    if (shift < 64) {
        units = scaled >> shift;
        const uint64_t rest = scaled & ((uint64_t(1) << shift) - 1);
        const uint64_t half = uint64_t(1) << (shift - 1);
        // A tie goes to the even neighbour: 0.0078125 is 7812.5 millionths and becomes 0.007812,
        // while 0.0234375 is 23437.5 and becomes 0.023438.
        if (rest > half || (rest == half && (units & 1)))
            ++units;
    }
    // The sign comes from the bit, not from a comparison, so negative zero keeps its minus as it
    // does with printf.
    if (bits >> 31)
        *out++ = '-';
    const std::to_chars_result whole = std::to_chars(out, out + 16, units / 1000000u);
    out = whole.ptr;
    *out++ = '.';
    uint32_t fraction = uint32_t(units % 1000000u);
    // Filled from the right so that leading zeros appear: a fraction of 42 becomes 000042.
    for (int i = 5; i >= 0; --i) {
        out[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    return out + 6;
}

void InflateRectF(RectF& rect, float d)
{
    rect.X -= d;
    rect.Y -= d;
    rect.Width += 2.0f * d;
    rect.Height += 2.0f * d;
}

// A pen width in whole units; widths no int holds (a file may make the
// drawn size any float) stop at the largest one.
int WholeWidth(float width)
{
    if (std::isnan(width))
        return 0;
    // Converting a float outside the range of int is undefined, hence the clamp before the cast;
    // infinity ends at the limit too.
    const float limit = 2147483520.0f; // the largest float below 2^31
    return int(std::max(-limit, std::min(width, limit)));
}

} // namespace

CAnnotationInkbased::CAnnotationInkbased(ITempFileManager* manager)
    : CAnnotationLinebased(manager),
      m_fWidthMultiplier(1.0f),
      m_bStartErased(false),
      m_bEndErased(false),
      m_bCreating(false)
{
    // The filters are built whatever the preference says; each pointer handler checks m_iAvgPoint
    // before using them.
    IsAvgPointTurnedOn();
    m_spFilterChain.reset(new CPointFilterChain());
    m_spFilterChain->AppendFilter(boost::shared_ptr<IPointFilter>(new CMovingExpAverageFilter()));
    m_spFilterChain->AppendFilter(boost::shared_ptr<IPointFilter>(new CCollinearFilter()));
}

CAnnotationInkbased::~CAnnotationInkbased()
{
    m_aPoints.RemoveAll();
    m_aOriginalPoints.RemoveAll();
    m_spFilterChain.reset();
}

// The preference is read by the first ink made in the process and then kept for all of them, so a
// change to it afterwards is not picked up here.
void CAnnotationInkbased::IsAvgPointTurnedOn()
{
    static bool bHaveCheckedRegForAvgPoint = false;
    if (bHaveCheckedRegForAvgPoint)
        return;
    bHaveCheckedRegForAvgPoint = true;
    unsigned long status = 0;
    m_iAvgPoint = GetPreferenceInt(PREFERENCE_SCOPE_USER,
                                   CAtlString(L"Software\\Orvel Technologies\\Orvel Board Drivers\\Orvel Folioset"),
                                   CAtlString(L"PointAvg"), 1, &status);
}

bool CAnnotationInkbased::IsOutsideDrawingArea(RectF area)
{
    CRect given(int(area.X), int(area.Y), int(area.X + area.Width), int(area.Y + area.Height));
    return HitTestAnnotationAgainstRedrawRect(given).Bits() == HITTEST_NOTHING;
}

// Answers null for a context with a GPU render context. AddPoint then stores the point without
// painting the segment at once.
SDGraphicsContextPtr CAnnotationInkbased::DrawingContextFor(const SDGraphicsContextPtr& gc)
{
    if (gc && gc->GetGPURenderContext() != nullptr)
        return SDGraphicsContextPtr();
    return gc;
}

// Only a position that was recorded is moved along; the unset marker must survive, and each axis
// is judged on its own.
void CAnnotationInkbased::FollowRecordedPosition()
{
    if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalX = m_boundingRect.X;
    if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalY = m_boundingRect.Y;
}

// Needed after points were put into the array directly, since only InternalReallyAddPoint grows
// the rectangles as it goes.
void CAnnotationInkbased::FitRectanglesToPoints()
{
    if (m_aPoints.IsEmpty()) {
        m_rcVirtual = RectF();
        SetBoundingRect(m_rcVirtual);
        return;
    }
    // The bounds start from the first point, so strokes that lie wholly at
    // negative coordinates keep their own box.
    float left = m_aPoints[0].x, top = m_aPoints[0].y;
    float right = left, bottom = top;
    for (size_t i = 1; i < m_aPoints.GetCount(); ++i) {
        left = std::min(left, m_aPoints[i].x);
        top = std::min(top, m_aPoints[i].y);
        right = std::max(right, m_aPoints[i].x);
        bottom = std::max(bottom, m_aPoints[i].y);
    }
    // Sides are at least 1, so a level line from (0, 5) to (10, 5) gets a height of 1 and the
    // scaling between the rectangles never divides by zero.
    m_rcVirtual = RectF(left, top, std::max(right - left, 1.0f), std::max(bottom - top, 1.0f));
    SetBoundingRect(m_rcVirtual);
}

// ---------------------------------------------------------------------------
// Points

int CAnnotationInkbased::GetNumberOfPoints() const
{
    return int(m_aPoints.GetCount());
}

int CAnnotationInkbased::GetNumberOfWrittenPoints() const
{
    return int(WrittenPoints().GetCount());
}

const CAtlArray<tagPenPointF>& CAnnotationInkbased::WrittenPoints() const
{
    // While the eraser moves it cuts the stroke in place, outside what the
    // page counts: until the gesture ends the page holds the stroke whole.
    return m_aOriginalPoints.IsEmpty() ? m_aPoints : m_aOriginalPoints;
}

bool CAnnotationInkbased::AreAllLineSegmentsDeleted() const
{
    return !m_aPoints.IsEmpty();
}

// The answer is true even if the point was dropped as a repeat or refused by the page; compare
// GetNumberOfPoints before and after to find out.
bool CAnnotationInkbased::AddPoint(const SDGraphicsContextPtr& gc, PointF point, bool, bool, float scale)
{
    if (InternalReallyAddPoint(point) && gc)
        IntermediateDraw(gc, scale);
    return true;
}

// Answers false, leaving everything as it was, for a point equal to the last one or refused by
// MayChangePoints. Otherwise both rectangles are widened to take in the point; they never shrink
// here.
bool CAnnotationInkbased::InternalReallyAddPoint(PointF point)
{
    const size_t count = m_aPoints.GetCount();
    if (count > 0) {
        const tagPenPointF& last = m_aPoints[count - 1];
        if (last.x == point.X && last.y == point.Y)
            return false;
    }
    // A stroke on a page grows only as far as its page has room.
    if (!m_bPointsAsked && FAILED(MayChangePoints(count, count + 1)))
        return false;
    // The first point starts the box anew, so the rectangle of an earlier stroke does not leak
    // into this one.
    if (count == 0) {
        m_rcVirtual = RectF(point.X, point.Y, 1.0f, 1.0f);
        SetBoundingRect(m_rcVirtual);
    }
    // A point the array cannot take is dropped; the box still grows.
    m_aPoints.Add(MakePenPoint(point, true));
    if (m_aPoints.GetCount() == count + 1) {
        // The index may only be extended while it holds exactly the points before this one; once
        // out of step it is marked unusable, and GetPiecePolylines then does without it.
        if (m_segmentIndex.GetCount() == int(count))
            m_segmentIndex.Append(point.X, point.Y);
        else
            m_segmentIndex.Invalidate();
    }

    const RectF v = m_rcVirtual;
    const float left = std::min(v.X, point.X);
    const float top = std::min(v.Y, point.Y);
    const float width = std::max(std::max(v.X + v.Width, point.X) - left, 1.0f);
    const float height = std::max(std::max(v.Y + v.Height, point.Y) - top, 1.0f);
    m_rcVirtual = RectF(left, top, width, height);
    SetBoundingRect(m_rcVirtual);
    FollowRecordedPosition();
    return true;
}

// The index is not checked here and must lie in 0 to count - 1. With stored set, the raw
// coordinates come back instead of page ones; mirroring comes before the turn around the centre.
PointF CAnnotationInkbased::GetPoint(int index, bool transform, bool stored)
{
    const tagPenPointF& record = m_aPoints[size_t(index)];
    PointF point = stored ? PointF(record.x, record.y) : PagePoint(record);
    if (transform) {
        MirrorPointIfNeeded(point);
        TransformAroundPoint(point, GetCenter());
    }
    return point;
}

PointF CAnnotationInkbased::PagePoint(const tagPenPointF& record) const
{
    return PointF(
        CInkPolyline::ToPage(record.x, m_rcVirtual.X, m_rcVirtual.Width, m_boundingRect.X, m_boundingRect.Width),
        CInkPolyline::ToPage(record.y, m_rcVirtual.Y, m_rcVirtual.Height, m_boundingRect.Y, m_boundingRect.Height));
}

// The way back from page to stored coordinates. With a bounding rectangle at X 100, 200 wide, and
// a virtual one at X 10, 50 wide, page X 150 becomes 50 * 50 / 200 + 10 = 22.5.
void CAnnotationInkbased::MoveToVirtualRect(PointF& point)
{
    point.X = (point.X - m_boundingRect.X) * m_rcVirtual.Width / m_boundingRect.Width + m_rcVirtual.X;
    point.Y = (point.Y - m_boundingRect.Y) * m_rcVirtual.Height / m_boundingRect.Height + m_rcVirtual.Y;
}

// The smaller of the two scales counts, so a stroke stretched one way does not get a fat pen: from
// 100 x 50 to 200 x 75 the ratio is 1.5, not 2. A virtual rectangle with hardly any size gives 1
// instead of a division by almost nothing.
float CAnnotationInkbased::GetMinRatio() const
{
    if (m_rcVirtual.Width < 0.001f || m_rcVirtual.Height < 0.001f)
        return 1.0f;
    return std::min(m_boundingRect.Width / m_rcVirtual.Width, m_boundingRect.Height / m_rcVirtual.Height);
}

float CAnnotationInkbased::GetAdjustedPenWidth() const
{
    return GetMinRatio() * float(m_iStrokeWidth) * m_fWidthMultiplier;
}

// For a drawn width of 6 this is 3, or 12 when the stroke has a line end.
float CAnnotationInkbased::GetPenInflation() const
{
    float inflation = 0.5f * GetAdjustedPenWidth();
    // Line-end caps reach out well beyond the line.
    if (m_aPoints.GetCount() >= 2 && (m_spStartCap || m_spEndCap))
        inflation *= 4.0f;
    return inflation;
}

// Appends to the given array without emptying it. The last point is reported as unconnected
// whatever its record says, as nothing follows it.
HRESULT CAnnotationInkbased::GetAnnotationAsVectorList(bool transform, CAtlArray<tagPenPointF>& points, bool stored)
{
    const int count = GetNumberOfPoints();
    for (int i = 0; i < count; ++i) {
        const bool connected = m_aPoints[size_t(i)].bConnected && i != count - 1;
        points.Add(MakePenPoint(GetPoint(i, transform, stored), connected));
    }
    return S_OK;
}

HRESULT CAnnotationInkbased::InitializeAnnotationFromVectorList(CAtlArray<PointF>& points)
{
    // Asked once for the whole list, not point by point.
    const HRESULT asked = MayChangePoints(m_aPoints.GetCount(), points.GetCount());
    if (FAILED(asked))
        return asked;
    // Stops InternalReallyAddPoint from asking again for each point, and must be cleared after the
    // loop, or later points would be added without asking.
    m_bPointsAsked = true;
    // Points go in through AddPoint, so the rectangles follow by themselves and neighbours that
    // are equal merge into one.
    m_aPoints.RemoveAll();
    for (size_t i = 0; i < points.GetCount(); ++i)
        AddPoint(SDGraphicsContextPtr(), points[i], false, false, 1.0f);
    m_bPointsAsked = false;
    return S_OK;
}

// ---------------------------------------------------------------------------
// Drawing a stroke with the pointer

void CAnnotationInkbased::IntermediateDraw(const SDGraphicsContextPtr&, float) {}

HRESULT CAnnotationInkbased::OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned, float scale)
{
    m_fWidthMultiplier = 1.0f;
    m_aPoints.RemoveAll();
    m_segmentIndex.Clear();
    m_rcVirtual.Width = 0.0f;
    m_rcVirtual.Height = 0.0f;
    m_bCreating = true;
    if (m_iAvgPoint != 0 && m_spFilterChain) {
        m_spFilterChain->StartFilter(x, y);
        // Whatever StartFilter put out is discarded, because the first point is added unfiltered
        // just below.
        m_spFilterChain->ClearOutputBuffer();
    }
    AddPoint(DrawingContextFor(gc), PointF(x, y), false, false, scale);
    return S_OK;
}

HRESULT CAnnotationInkbased::OnCreateMouseMove(const SDGraphicsContextPtr&, float x, float y, unsigned, float scale,
                                               tagRECT* invalid)
{
    if (invalid == nullptr)
        return E_INVALIDARG;
    // Points added while the pointer moves are not drawn here; the caller
    // repaints the reported rectangle.
    if (m_iAvgPoint != 0 && m_spFilterChain) {
        m_spFilterChain->MoveFilter(x, y);
        const std::vector<PointF>& output = m_spFilterChain->GetOutputBuffer();
        for (const PointF& point : output)
            AddPoint(SDGraphicsContextPtr(), point, false, false, scale);
        // The buffer has to be emptied once its points are taken, or the next move would add them
        // a second time.
        m_spFilterChain->ClearOutputBuffer();
    } else {
        AddPoint(SDGraphicsContextPtr(), PointF(x, y), false, false, scale);
    }

    SetRectEmpty(invalid);
    const int count = GetNumberOfPoints();
    if (count == 0)
        return S_OK;
    // Only the last four points are covered, as the earlier part of the stroke was reported by
    // earlier moves: with 10 points the box starts at index 6.
    const int first = std::max(0, count - 4);
    // Stored coordinates serve as page coordinates here, since InternalReallyAddPoint gives both
    // rectangles the same box while the stroke grows.
    CRect bounds(int(m_aPoints[size_t(first)].x), int(m_aPoints[size_t(first)].y), int(m_aPoints[size_t(first)].x),
                 int(m_aPoints[size_t(first)].y));
    for (int i = first + 1; i < count; ++i) {
        const int px = int(m_aPoints[size_t(i)].x);
        const int py = int(m_aPoints[size_t(i)].y);
        bounds.left = std::min<int>(bounds.left, px);
        bounds.top = std::min<int>(bounds.top, py);
        bounds.right = std::max<int>(bounds.right, px);
        bounds.bottom = std::max<int>(bounds.bottom, py);
    }
    // Line ends reach far beyond the line: width 4 grows the box by 6 without a start cap and by
    // 24 with one.
    const int grow = m_eStartCap == SDLineCapNoAnchor ? m_iStrokeWidth + 2 : 6 * m_iStrokeWidth;
    bounds.InflateRect(grow, grow);
    *invalid = bounds;
    return S_OK;
}

// Like a move, but EndFilter closes the chain, and the context is passed on so that the last
// points can be painted at once.
void CAnnotationInkbased::AddFinalPoints(const SDGraphicsContextPtr& context, float x, float y, float scale)
{
    if (m_iAvgPoint != 0 && m_spFilterChain) {
        m_spFilterChain->EndFilter(x, y);
        const std::vector<PointF>& output = m_spFilterChain->GetOutputBuffer();
        for (const PointF& point : output)
            AddPoint(context, point, false, false, scale);
        m_spFilterChain->ClearOutputBuffer();
    } else {
        AddPoint(context, PointF(x, y), false, false, scale);
    }
}

HRESULT CAnnotationInkbased::OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float scale)
{
    SDGraphicsContextPtr context = DrawingContextFor(gc);
    AddFinalPoints(context, x, y, scale);
    // From here on GetPiecePolylines walks the connected flags. The index is only good for a
    // stroke without gaps, which a finished one need not stay.
    m_bCreating = false;
    m_segmentIndex.Clear();
    // A dot has neither dashes nor line ends.
    if (GetNumberOfPoints() == 1) {
        m_eDashStyle = SDDashStyleSolid;
        SetStartCapKind(SDLineCapNoAnchor);
        SetEndCapKind(SDLineCapNoAnchor);
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Rectangles and hit testing

CRect CAnnotationInkbased::get_RedrawRect(bool withHandles, float zoom)
{
    if (m_aPoints.IsEmpty())
        return CRect(0, 0, 0, 0);
    return CAnnotationLinebased::get_RedrawRect(withHandles, zoom);
}

SizeF CAnnotationInkbased::GetMinimumSize() const
{
    if (m_aPoints.GetCount() == 1)
        return CAnnotationLinebased::GetMinimumSize();
    return SizeF(5.0f, 5.0f);
}

// Keeps a dot round by cutting the longer side: 10 x 6 becomes 6 x 6. Lines are left alone.
void CAnnotationInkbased::ValidateBoundingRect(RectF& rect)
{
    if (m_aPoints.GetCount() != 1)
        return;
    if (rect.Width > rect.Height)
        rect.Width = rect.Height;
    else if (rect.Height > rect.Width)
        rect.Height = rect.Width;
}

// A dot grows by the pen alone; the selection margin is for strokes of two points or more.
void CAnnotationInkbased::AdjustBoundingRectToSelectionRect(RectF& rect, float)
{
    float grow = GetPenInflation();
    if (m_aPoints.GetCount() > 1)
        grow += m_fSelectionMargin;
    InflateRectF(rect, grow);
}

// Undoes the growth for a resized selection, when the new ratio is not known yet. Margin aside,
// the selection side is ratio * (virtual side + band), which gives the ratio and from it the
// inset. With a virtual width of 100, a band of 10 and a selection 220 wide, the inset is 0.5 * 10
// * 220 / 110 = 10 and the width comes back as 200. The position is taken from m_boundingRect, not
// from the argument.
void CAnnotationInkbased::AdjustSelectionRectToBoundingRect(RectF& rect, float)
{
    const float f = (m_spStartCap || m_spEndCap) ? 4.0f : 1.0f;
    const float band = f * m_fWidthMultiplier * float(m_iStrokeWidth);
    const float a = 0.5f * band * rect.Width / (m_rcVirtual.Width + band);
    const float b = 0.5f * band * rect.Height / (m_rcVirtual.Height + band);
    // The smaller inset is taken because the pen scales with the smaller ratio, see GetMinRatio.
    float inset = std::min(a, b);
    if (m_aPoints.GetCount() > 1)
        inset += m_fSelectionMargin;
    rect = RectF(m_boundingRect.X, m_boundingRect.Y, rect.Width - 2.0f * inset, rect.Height - 2.0f * inset);
}

HITTEST CAnnotationInkbased::HitTestBody(PointF point, float scale, unsigned long long mask)
{
    if (m_aPoints.IsEmpty())
        return CAnnotationLinebased::HitTestBody(point, scale, mask);

    RectF area = m_boundingRect;
    AdjustBoundingRectToSelectionRect(area, scale);
    // Cheap way out before the walk over all segments, which can be long.
    if (point.X < area.X || point.Y < area.Y || point.X >= area.X + area.Width || point.Y >= area.Y + area.Height)
        return CAnnotationLinebased::HitTestBody(point, scale, mask);

    const int count = GetNumberOfPoints();
    if (count == 1) {
        PointF centre = GetCenter();
        if (COrvelGeometry::PointInEllipse(PointF(point.X - centre.X, point.Y - centre.Y), area.Width, area.Height))
            return HITTEST(HITTEST_BODY);
        return CAnnotationLinebased::HitTestBody(point, scale, mask);
    }

    // Thin strokes keep a band of 15 so that they are easy to hit; from a drawn width of 30 half
    // the width takes over, so 40 gives 20.
    int band = 15;
    const int adjusted = WholeWidth(GetAdjustedPenWidth());
    if (adjusted >= 30)
        band = adjusted / 2;
    for (int i = 1; i < count; ++i) {
        // No hit in the gap between two pieces, where nothing is drawn.
        if (!m_aPoints[size_t(i - 1)].bConnected)
            continue;
        // The segment is neither mirrored nor turned, so the tested point must already be in that
        // same unturned frame.
        if (COrvelGeometry::PointOnLine(point, GetPoint(i - 1, false, false), GetPoint(i, false, false), band))
            return HITTEST(HITTEST_BODY);
    }
    return CAnnotationLinebased::HitTestBody(point, scale, mask);
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CAnnotationInkbased::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_PENINFLATION: {
        CFloatProp* real = dynamic_cast<CFloatProp*>(property);
        if (real == nullptr)
            return E_INVALIDARG;
        real->m_value = GetPenInflation();
        return S_OK;
    }
    case PROPID_LINESTARTTYPE:
        // An end that was erased reports no cap, while the stored cap kind stays as it is.
        if (m_bStartErased)
            return PutLineCapToProp(property, SDLineCapNoAnchor) ? S_OK : E_INVALIDARG;
        return CAnnotationLinebased::GetProperty(property);
    case PROPID_LINEENDTYPE:
        if (m_bEndErased)
            return PutLineCapToProp(property, SDLineCapNoAnchor) ? S_OK : E_INVALIDARG;
        return CAnnotationLinebased::GetProperty(property);
    case PROPID_WIDTHMULTIPLIER: {
        CFloatProp* real = dynamic_cast<CFloatProp*>(property);
        if (real == nullptr)
            return E_INVALIDARG;
        // Reading includes the resize, but StoreProperty sets the bare factor. On a stroke with
        // ratio 2 and factor 1.5 this gives 3; writing that back to the same stroke would double
        // its width, whereas it suits a new stroke of ratio 1.
        real->m_value = GetMinRatio() * m_fWidthMultiplier;
        return S_OK;
    }
    default:
        return CAnnotationLinebased::GetProperty(property);
    }
}

HRESULT CAnnotationInkbased::StoreProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    // The inflation is computed from width, ratio and caps, so there is nothing to store.
    case PROPID_PENINFLATION:
        return E_NOTIMPL;
    case PROPID_WIDTHMULTIPLIER: {
        const CFloatProp* real = dynamic_cast<const CFloatProp*>(&property);
        if (real == nullptr)
            return E_INVALIDARG;
        m_fWidthMultiplier = real->m_value;
        return S_OK;
    }
    default:
        return CAnnotationLinebased::StoreProperty(property);
    }
}

// ---------------------------------------------------------------------------
// XML and ink-serialized data

HRESULT CAnnotationInkbased::AddAttributes(XSAVE mode, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    const float ratio = GetMinRatio() * m_fWidthMultiplier;
    if (ratio == 1.0f)
        return CAnnotationLinebased::AddAttributes(mode, writer);

    // The file carries the width that is drawn, and the original width and
    // factor to get back to it.
    writer->WriteLongAttribute("OrigWidth", m_iStrokeWidth);
    writer->WriteFloatAttribute("thicknessMultiplier", ratio);
    const int stored = m_iStrokeWidth;
    // The base class writes m_iStrokeWidth, so the member holds the drawn width for the length of
    // that call. Width 4 at ratio 1.5 is written as 6, with OrigWidth 4 and a multiplier of 1.5.
    m_iStrokeWidth = std::max(1, WholeWidth(std::floor(GetAdjustedPenWidth() + 0.5f)));
    HRESULT hr = CAnnotationLinebased::AddAttributes(mode, writer);
    if (stored != 0)
        m_iStrokeWidth = stored;
    return hr;
}

HRESULT CAnnotationInkbased::LoadFromXML(TiXmlElement* element)
{
    // Points are read even when the stroke attributes are not.
    CAnnotationLinebased::LoadFromXML(element);

    CAtlArray<PointF> points;
    CXMLAnnotationHelper::GetPointsAttributeFromNode(element, points);

    float original = 0.0f;
    if (SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(element, "OrigWidth", &original,
                                                               XMLDescriptionOriginalWidth))) {
        float multiplier = 0.0f;
        // Without a written multiplier the factor follows from the two widths: a stroke width of 6
        // with an original of 4 gives 1.5.
        if (SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(element, "thicknessMultiplier", &multiplier,
                                                                   XMLDescriptionPenWidthMultiplier)))
            m_fWidthMultiplier = multiplier;
        else
            m_fWidthMultiplier = float(m_iStrokeWidth) / original;
        // Must come after the division above, which still needs the width read from the file.
        m_iStrokeWidth = int(original);
    }
    // An original width of 0 would give an endless factor.
    if (!(m_fWidthMultiplier > 0.0f) || !std::isfinite(m_fWidthMultiplier))
        m_fWidthMultiplier = 1.0f;

    // Asked before anything is removed, so a refusal leaves the old points in place.
    const HRESULT asked = MayChangePoints(m_aPoints.GetCount(), points.GetCount());
    if (FAILED(asked))
        return asked;
    m_aPoints.RemoveAll();
    // Sized once, not grown point by point.
    if (m_aPoints.SetCount(points.GetCount())) {
        for (size_t i = 0; i < points.GetCount(); ++i)
            m_aPoints[i] = MakePenPoint(points[i], true);
    } else {
        for (size_t i = 0; i < points.GetCount(); ++i)
            m_aPoints.Add(MakePenPoint(points[i], true));
    }
    // Both rectangles get the same box, so the ratio is 1 again and the multiplier alone carries
    // the scale of the saved stroke.
    FitRectanglesToPoints();
    FollowRecordedPosition();
    return S_OK;
}

// The packets are x and y in turn, so the buffer must hold 2 * count values. All points are joined
// into a single piece.
HRESULT CAnnotationInkbased::LoadFromISF(long* packets, int count, long colour, float width, long transparency)
{
    if (count < 1)
        return E_FAIL;
    if (packets == nullptr)
        return E_POINTER;
    const HRESULT asked = MayChangePoints(m_aPoints.GetCount(), size_t(count));
    if (FAILED(asked))
        return asked;
    m_aPoints.RemoveAll();
    for (int i = 0; i < count; ++i)
        m_aPoints.Add(MakePenPoint(PointF(float(packets[2 * i]), float(packets[2 * i + 1])), true));
    FitRectanglesToPoints();
    FollowRecordedPosition();
    return CAnnotationLinebased::LoadFromISF(packets, count, colour, width, transparency);
}

// ---------------------------------------------------------------------------
// Helpers of the drawing and writing of the kinds

void CAnnotationInkbased::GetPieces(bool transform, std::vector<std::vector<PointF>>& pieces)
{
    pieces.clear();
    std::vector<PointF> piece;
    const int count = GetNumberOfPoints();
    for (int i = 0; i < count; ++i) {
        piece.push_back(GetPoint(i, transform, false));
        if (!m_aPoints[size_t(i)].bConnected || i == count - 1) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
}

// Cuts as GetPieces does, but hands over the stored points with both rectangles instead of mapped
// copies. There is no mirroring or turning in it, so the drawing code has to bring that in through
// its matrix.
void CAnnotationInkbased::GetPiecePolylines(std::vector<CInkPolyline>& pieces)
{
    pieces.clear();
    const int count = GetNumberOfPoints();
    // Every point of a stroke being drawn is joined to the next.
    if (m_bCreating && m_segmentIndex.IsUsable() && m_segmentIndex.GetCount() == count) {
        if (count > 0)
            pieces.emplace_back(m_aPoints, 0, count, m_rcVirtual, m_boundingRect, &m_segmentIndex);
        return;
    }
    int first = 0;
    for (int i = 0; i < count; ++i) {
        if (!m_aPoints[size_t(i)].bConnected || i == count - 1) {
            pieces.emplace_back(m_aPoints, first, i - first + 1, m_rcVirtual, m_boundingRect, nullptr);
            first = i + 1;
        }
    }
}

// A square with the shorter side, kept at the top left corner: 30 x 20 becomes 20 x 20.
RectF CAnnotationInkbased::GetDotBox()
{
    RectF box = m_boundingRect;
    AdjustBoundingRectToSelectionRect(box, 0.0f);
    const float side = std::min(box.Width, box.Height);
    box.Width = side;
    box.Height = side;
    return box;
}

// Gives page coordinates without mirroring or rotation, taken from WrittenPoints, so a save during
// erasing still writes the whole stroke. Each pair is followed by a blank, the last one too.
CAtlStringA CAnnotationInkbased::FormatPointsAttribute()
{
    // An append makes the string exactly as long as it needs, so a long
    // stroke would be copied over once per point: room is made up front for
    // a usual pair, and doubled whenever it runs short.
    const int kRoomPerPoint = 24;
    const int kLongestPair = 100;
    const CAtlArray<tagPenPointF>& held = WrittenPoints();
    const int count = int(held.GetCount());
    CAtlStringA text;
    // The call sets room aside and ReleaseBuffer(0) makes the text empty again while keeping that
    // room. For 1000 points it is 24100 characters.
    text.GetBuffer(count * kRoomPerPoint + kLongestPair);
    text.ReleaseBuffer(0);
    for (int i = 0; i < count; ++i) {
        // Checked before each pair, so that a pair of the longest kind always fits without another
        // allocation.
        if (text.GetAllocLength() - text.GetLength() < kLongestPair) {
            const int length = text.GetLength();
            text.GetBuffer(2 * text.GetAllocLength() + kLongestPair);
            // The length must be restored here, as the buffer was only enlarged and the text so
            // far has to stay.
            text.ReleaseBuffer(length);
        }
        const PointF point = PagePoint(held[size_t(i)]);
        // The same text as "%.6f,%.6f " gives, at a fraction of the cost:
        // a long lesson writes millions of these. Odd values (huge, not
        // finite) take the slow road.
        char pair[kLongestPair];
        if (char* end = WriteSixDecimals(pair, point.X)) {
            *end++ = ',';
            // If only y fails, the x already in the buffer does no harm: nothing was appended yet,
            // and the slow road writes the pair anew from its start.
            if ((end = WriteSixDecimals(end, point.Y))) {
                *end++ = ' ';
                text.Append(pair, int(end - pair));
                continue;
            }
        }
        // Each number gets half of the buffer. That is enough for any finite float, whose longest
        // form takes 47 characters with sign, point and decimals.
        const std::to_chars_result x =
            std::to_chars(pair, pair + kLongestPair / 2, double(point.X), std::chars_format::fixed, 6);
        const std::to_chars_result y =
            std::to_chars(pair + kLongestPair / 2, pair + kLongestPair, double(point.Y), std::chars_format::fixed, 6);
        // to_chars reports no error for infinity or not a number, so these need a test of their
        // own.
        if (x.ec != std::errc() || y.ec != std::errc() || !std::isfinite(point.X) || !std::isfinite(point.Y)) {
            text.AppendFormat("%.6f,%.6f ", double(point.X), double(point.Y));
            continue;
        }
        text.Append(pair, int(x.ptr - pair));
        text.Append(",", 1);
        text.Append(pair + kLongestPair / 2, int(y.ptr - (pair + kLongestPair / 2)));
        text.Append(" ", 1);
    }
    return text;
}

// The base attributes are called directly, past the AddAttributes of this class: the radius
// already holds the drawn size, so no original width or multiplier is written.
HRESULT CAnnotationInkbased::WriteDotElement(XSAVE mode, IORVELXMLWriter* writer)
{
    const RectF box = GetDotBox();
    const float half = 0.5f * box.Width;
    writer->startElement("ellipse");
    writer->WriteFloatAttribute("cx", box.X + half);
    writer->WriteFloatAttribute("cy", box.Y + half);
    writer->WriteFloatAttribute("rx", half);
    writer->WriteFloatAttribute("ry", half);
    writer->WriteColorAttribute("fill", m_lineColor);
    HRESULT hr = CAnnotationLinebased::AddAttributes(mode, writer);
    writer->endElement("ellipse");
    return hr;
}

// Only the low byte of alpha is kept, so it should lie in 0 to 255; 256 would come out as 0.
Color CAnnotationInkbased::InkColor(ULONG colour, LONG alpha)
{
    return Color::FromCOLORREF(colour, BYTE(alpha));
}
