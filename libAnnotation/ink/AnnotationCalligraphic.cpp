/*
 * Draws ink as a slanted nib would, with a width that follows the direction of each stretch of the
 * stroke. While the pointer draws, each new stretch is painted with a plain pen; on button up the
 * points are thinned and smoothed. The stroke is then painted as filled outlines, which are built
 * from the points on demand and kept while size and scale stay the same. Whatever changes points
 * or properties must invalidate them. The width calculation remembers its last result, so
 * stretches must be handled in stroke order.
 */
#include "AnnotationCalligraphic.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "AnnotationFactory.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "createorvelxmlwriter.h"

namespace {

// The nib's slant, the share of the full width the adjusted width is, and
// the share of the full width it keeps at its thinnest.
const float kNibAngle = 60.0f;
const float kNibShare = 0.65f;
const float kNarrowest = 0.3f;
// How fast the width may change, per unit of segment length.
const float kWidthChange = 0.15f;
// Squared distance below which a finished stroke's point is dropped.
const float kThinning = 0.25f;
// Longest straight outline piece, squared and plain.
const float kPieceSquared = 36.0f;
// kPieceSquared must stay the square of this value.
const float kPiece = 6.0f;
// Neighbouring pieces turning more than this get a round join.
const float kJoinCosine = 0.8f;
// One degree short of a full turn, so an arc ends almost where it began and the outline goes on
// from there.
const float kArcSweep = 359.0f;
// The outline is rebuilt for the selection box after a larger size change.
const float kRebuildSize = 10.0f;
const float kPi = 3.1415927f;
// Rows 0 to 12. 12! is 479001600 and still fits the int32_t in CalcCoefficient; 13! would
// overflow.
const int kBinomialRows = 13;

float Degrees(float dy, float dx)
{
    // The result lies between -180 and 180; dy and dx of 1 give 45. A zero vector is accepted too.
    return std::atan2(dy, dx) * 180.0f / kPi;
}

CoAnnotationCalligraphic::InkSegment MakeSegment(PointF from, PointF to, float width, bool joined)
{
    CoAnnotationCalligraphic::InkSegment segment;
    segment.ptStart = from;
    segment.ptEnd = to;
    segment.fWidth = std::max(width, kNarrowest);
    segment.bJoined = joined;
    segment.fDx = to.X - from.X;
    segment.fDy = to.Y - from.Y;
    // Zero when both points coincide, so callers must test it before dividing by it.
    segment.fLength = std::sqrt(segment.fDx * segment.fDx + segment.fDy * segment.fDy);
    return segment;
}

bool HasArea(const RectF& rect)
{
    // A default RectF fails this test and so counts as nothing yet.
    return rect.Width > FLT_EPSILON && rect.Height > FLT_EPSILON;
}

RectF Union(const RectF& a, const RectF& b)
{
    // Empty rectangles get no special care: one at the origin would stretch the result to the
    // origin, so callers sort them out first.
    const float left = std::min(a.X, b.X);
    const float top = std::min(a.Y, b.Y);
    const float right = std::max(a.X + a.Width, b.X + b.Width);
    const float bottom = std::max(a.Y + a.Height, b.Y + b.Height);
    return RectF(left, top, right - left, bottom - top);
}

} // namespace

CoAnnotationCalligraphic::CoAnnotationCalligraphic(ITempFileManager* manager)
    : CAnnotationInkbased(manager), m_fLastWidth(1.0f), m_bOutlineValid(false), m_fOutlineScale(1.0f)
{
    // SmoothPoints reads this table, so it must be filled before any stroke is finished.
    CalcPascals();
    // Averaging only: the collinear filter would flatten the nib's turns.
    m_spFilterChain.reset(new CPointFilterChain());
    m_spFilterChain->AppendFilter(boost::shared_ptr<IPointFilter>(new CMovingExpAverageFilter()));
}

CoAnnotationCalligraphic::~CoAnnotationCalligraphic()
{
    DeletePaths();
}

void CoAnnotationCalligraphic::DeletePaths()
{
    // The vector owns its paths through raw pointers; clearing it afterwards keeps a second call
    // from deleting them again.
    for (SDGraphicsPath* path : m_vOutlinePaths)
        delete path;
    m_vOutlinePaths.clear();
}

void CoAnnotationCalligraphic::Register()
{
    CAnnotationFactory::RegisterKind(ANNOTATION_CALLIGRAPHIC, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return static_cast<CAnnotationInkbased*>(new CoAnnotationCalligraphic(manager));
    });
}

ANNOTATION_TYPE CoAnnotationCalligraphic::GetAnnotationType()
{
    return ANNOTATION_CALLIGRAPHIC;
}

// ---------------------------------------------------------------------------
// Interfaces

HRESULT CoAnnotationCalligraphic::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    // IUnknown is answered with the same pointer as the base interface, since COM clients compare
    // IUnknown pointers to tell whether two interfaces belong to one object.
    if (IsEqualGUID(riid, UUID_IAnnotation4Base) || IsEqualGUID(riid, IID_IUnknown)) {
        *ppvObject = static_cast<IAnnotation4Base*>(this);
    } else if (IsEqualGUID(riid, UUID_IAnnotation4Calligraphic)) {
        *ppvObject = static_cast<IAnnotation4Calligraphic*>(this);
    } else {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    // This reference belongs to the caller, who must release it.
    AddRef();
    return S_OK;
}

ULONG CoAnnotationCalligraphic::AddRef()
{
    return CAnnotationInkbased::AddRef();
}

ULONG CoAnnotationCalligraphic::Release()
{
    return CAnnotationInkbased::Release();
}

RectF CoAnnotationCalligraphic::QueryCalligRedrawRect()
{
    return m_rcCalligRedraw;
}

void CoAnnotationCalligraphic::ResetCalligRedrawRect()
{
    // Erasing adds to this rectangle, so without a reset areas that were already repainted would
    // stay in it.
    m_rcCalligRedraw = RectF();
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationCalligraphic::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_LINESTARTTYPE:
    case PROPID_LINEENDTYPE:
    case PROPID_DASHSTYLE:
        // The stroke has no line ends and no dashes.
        return E_NOTIMPL;
    default:
        return CAnnotationInkbased::GetProperty(property);
    }
}

HRESULT CoAnnotationCalligraphic::StoreProperty(const CAnnProp& property)
{
    // Done for every property, even those refused below, because thickness and width multiplier
    // shape the outline.
    InvalidateOutline();
    switch (property.m_propertyID) {
    case PROPID_LINESTARTTYPE:
    case PROPID_LINEENDTYPE:
    case PROPID_DASHSTYLE:
        return E_NOTIMPL;
    default:
        return CAnnotationInkbased::StoreProperty(property);
    }
}

// ---------------------------------------------------------------------------
// Widths and rectangles

float CoAnnotationCalligraphic::GetAdjustedCalligraphicPenWidth() const
{
    // The floor keeps hairline strokes visible; the nib calculation starts from this value.
    return std::max(GetAdjustedPenWidth(), 0.5f);
}

// Turns the adjusted width into the nib's width for one stretch and remembers it for the next.
// With a width of 6.5 the full width is 10: a direction of 60 degrees gives 10, one of 150 degrees
// gives the floor of 3, and one of 0 degrees gives about 3.3.
void CoAnnotationCalligraphic::AdjustPenSize(float& width, const PointF& from, const PointF& to, bool limit)
{
    float a = Degrees(to.Y - from.Y, to.X - from.X) - kNibAngle;
    if (a < 0.0f)
        a += 360.0f;
    // Folds opposite directions together, so a stretch drawn backwards gets the same width.
    if (a > 180.0f)
        a -= 180.0f;
    // Falls from 1 at the nib angle to 0 at a right angle to it, then rises to 1 again at 180.
    float f = a <= 90.0f ? 1.0f - a / 90.0f : (a - 90.0f) / 90.0f;
    f = std::max(f, kNarrowest);
    float w = f * width / kNibShare;
    if (limit) {
        const float dx = to.X - from.X;
        const float dy = to.Y - from.Y;
        // Limits the step from the previous width. After a width of 3, a stretch of length 10 may
        // change it by 1.5, so a wanted 10 becomes 4.5.
        const float most = kWidthChange * std::sqrt(dx * dx + dy * dy);
        const float previous = m_fLastWidth;
        if (w - previous > most)
            w = previous + most;
        else if (w - previous < -most)
            w = previous - most;
    }
    // The limited value is stored, so a large change spreads over several stretches.
    m_fLastWidth = w;
    width = w;
}

// Adds both rectangles to what out already holds, so the caller must pass a meaningful or empty
// rectangle in.
void CoAnnotationCalligraphic::CombineRedrawRects(RectF a, RectF b, RectF* out)
{
    if (out == nullptr)
        return;
    for (const RectF& rect : {a, b}) {
        // Skipping empty rectangles keeps the union from reaching to the origin.
        if (!HasArea(rect))
            continue;
        *out = HasArea(*out) ? Union(*out, rect) : rect;
    }
}

RectF CoAnnotationCalligraphic::get_RedrawRectF()
{
    const int count = GetNumberOfPoints();
    if (count == 0)
        return RectF();
    // The full width, which AdjustPenSize gives at the nib angle. Half of it is added on each
    // side: points (0,0) and (100,50) with a full width of 10 give a box from (-5,-5) to (105,55).
    const float w = GetAdjustedPenWidth() / kNibShare;
    PointF first = GetPoint(0, true, false);
    float left = first.X, top = first.Y, right = first.X, bottom = first.Y;
    for (int i = 1; i < count; ++i) {
        const PointF p = GetPoint(i, true, false);
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    return RectF(left - w / 2, top - w / 2, right - left + w, bottom - top + w);
}

void CoAnnotationCalligraphic::AdjustBoundingRectToSelectionRect(RectF& rect, float zoom)
{
    const bool outline = m_rcOutlineBounds.Width != 0.0f && m_rcOutlineBounds.Height != 0.0f;
    // A dot has no outline, and a stroke not yet painted has none either; both take the base
    // class's box.
    if (!outline || GetNumberOfPoints() == 1) {
        CAnnotationInkbased::AdjustBoundingRectToSelectionRect(rect, zoom);
        return;
    }
    // Smaller changes keep the old outline box: a width of 100 growing to 108 does not rebuild,
    // growing to 111 does. Using the last scale lets the next painting at that scale reuse the
    // result.
    if (std::fabs(m_boundingRect.Width - m_rcOutlineSource.Width) > kRebuildSize ||
        std::fabs(m_boundingRect.Height - m_rcOutlineSource.Height) > kRebuildSize)
        GenerateOptimizedPath(m_fOutlineScale);
    rect = m_rcOutlineBounds;
    // The outline box was measured at the source position; a stroke moved from X 20 to X 50 shifts
    // it by 30. Right after a rebuild the shift is zero.
    rect.X += m_boundingRect.X - m_rcOutlineSource.X;
    rect.Y += m_boundingRect.Y - m_rcOutlineSource.Y;
    rect = RectF(rect.X - m_fSelectionMargin, rect.Y - m_fSelectionMargin, rect.Width + 2 * m_fSelectionMargin,
                 rect.Height + 2 * m_fSelectionMargin);
}

// ---------------------------------------------------------------------------
// Drawing a stroke with the pointer

HRESULT CoAnnotationCalligraphic::OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                                                    float scale, tagRECT* invalid)
{
    InvalidateOutline();
    return CAnnotationInkbased::OnCreateMouseMove(gc, x, y, flags, scale, invalid);
}

HRESULT CoAnnotationCalligraphic::OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float scale)
{
    InvalidateOutline();
    SDGraphicsContextPtr context = DrawingContextFor(gc);
    // The last points must be in before thinning and smoothing start, or they would be left out of
    // both.
    AddFinalPoints(context, x, y, scale);

    // Strokes of one or two points skip the thinning, so a very short line is not reduced to a
    // dot.
    if (m_aPoints.GetCount() > 2) {
        PointF reference(m_aPoints[0].x, m_aPoints[0].y);
        for (size_t i = 1; i < m_aPoints.GetCount();) {
            const float dx = m_aPoints[i].x - reference.X;
            const float dy = m_aPoints[i].y - reference.Y;
            // Measured from the last kept point, not from the neighbour, so a slow stroke does not
            // lose all its points: x values 0, 0.3 and 0.6 keep 0 and 0.6.
            if (dx * dx + dy * dy < kThinning) {
                // The next point moves into place i, so i must not advance.
                m_aPoints.RemoveAt(i);
            } else {
                reference = PointF(m_aPoints[i].x, m_aPoints[i].y);
                ++i;
            }
        }
    }
    // Smoothing weighs points by their count and not by their spacing, so clusters have to be
    // thinned out before it.
    SmoothPoints(m_aPoints);
    m_bCreating = false;
    return S_OK;
}

void CoAnnotationCalligraphic::CalcPascals()
{
    // Starts from empty rows, so a repeated call does not append to old ones.
    m_vBinomials.assign(kBinomialRows, std::vector<int32_t>());
    for (int n = 0; n < kBinomialRows; ++n)
        for (int k = 0; k <= n; ++k)
            m_vBinomials[size_t(n)].push_back(CalcCoefficient(n, k));
}

int CoAnnotationCalligraphic::CalcCoefficient(int n, int k)
{
    int32_t product = 1;
    int32_t factorial = 1;
    for (int i = 0; i < k; ++i) {
        product *= n - i;
        factorial *= i + 1;
    }
    // One exact division at the end: for n 4 and k 2 it is 12 / 2 = 6. With k 0 both products stay
    // 1.
    return product / factorial;
}

// Slides a window along the stroke and moves its points onto the Bezier curve that has them as
// control points. The windows overlap by all but one point, so each works on the results of the
// one before. The first and last points of the stroke stay where they are.
void CoAnnotationCalligraphic::SmoothPoints(CAtlArray<tagPenPointF>& points)
{
    const size_t count = points.GetCount();
    if (count < 4)
        return;
    // Width 1 smooths over 4 points, every other width over 5.
    const size_t span = m_iStrokeWidth == 1 ? 4 : 5;
    const int n = int(span) - 1;
    std::vector<std::vector<float>> weights(span, std::vector<float>(span, 0.0f));
    for (size_t j = 0; j < span; ++j) {
        const double t = double(j) / double(n);
        // At t 0 and t 1 std::pow(0, 0) answers 1, which gives an end point its full weight. In
        // the middle of five points the weights are 1, 4, 6, 4 and 1, each divided by 16.
        for (size_t k = 0; k < span; ++k)
            weights[j][k] = float(double(m_vBinomials[size_t(n)][k]) * std::pow(t, double(k)) *
                                  std::pow(1.0 - t, double(n) - double(k)));
    }
    std::vector<PointF> window(span);
    // Written as a sum, because count - span would wrap around for four points and a span of five.
    for (size_t s = 0; s + span <= count; ++s) {
        // The window is copied first, since the loop below overwrites the points it still has to
        // read.
        for (size_t k = 0; k < span; ++k)
            window[k] = PointF(points[s + k].x, points[s + k].y);
        for (size_t j = 0; j < span; ++j) {
            float x = 0.0f;
            float y = 0.0f;
            for (size_t k = 0; k < span; ++k) {
                x += weights[j][k] * window[k].X;
                y += weights[j][k] * window[k].Y;
            }
            points[s + j].x = x;
            points[s + j].y = y;
        }
    }
}

// ---------------------------------------------------------------------------
// The outline

void CoAnnotationCalligraphic::GenerateSegment(const PointF pts[4], std::vector<InkSegment>& out, float startWidth,
                                               float endWidth, bool joined)
{
    // The curve runs from p1 to p2; p0 and p3 shape the tangents alone, and the caller repeats an
    // end point where there is no neighbour.
    const PointF p0 = pts[0], p1 = pts[1], p2 = pts[2], p3 = pts[3];
    const float gx = p2.X - p1.X;
    const float gy = p2.Y - p1.Y;
    const float squared = gx * gx + gy * gy;
    // Up to 6 units the stretch stays one straight piece, with the start width throughout. This
    // also takes in coincident points, whose length is zero.
    if (squared <= kPieceSquared) {
        out.push_back(MakeSegment(p1, p2, startWidth, joined));
        return;
    }
    // A cubic Hermite curve with Catmull-Rom tangents.
    const PointF m1((p2.X - p0.X) / 2, (p2.Y - p0.Y) / 2);
    const PointF m2((p3.X - p1.X) / 2, (p3.Y - p1.Y) / 2);
    // With these coefficients the curve is at p1 for t 0 and at p2 for t 1, so consecutive
    // stretches meet.
    const PointF c2(3 * p2.X - 3 * p1.X - 2 * m1.X - m2.X, 3 * p2.Y - 3 * p1.Y - 2 * m1.Y - m2.Y);
    const PointF c3(2 * p1.X - 2 * p2.X + m1.X + m2.X, 2 * p1.Y - 2 * p2.Y + m1.Y + m2.Y);
    // A distance of 20 gives 4 pieces. It is the straight distance, so on a bent curve a piece can
    // be longer than kPiece.
    const int pieces = int(std::ceil(std::sqrt(squared) / kPiece));
    const float step = 1.0f / float(pieces);
    float t = 0.0f;
    PointF previous = p1;
    for (int k = 1; k <= pieces; ++k) {
        t += step;
        const PointF q(((c3.X * t + c2.X) * t + m1.X) * t + p1.X, ((c3.Y * t + c2.Y) * t + m1.Y) * t + p1.Y);
        // The end width is left to the next stretch, which starts with it: from 4 to 8 in four
        // pieces the widths are 4, 5, 6 and 7.
        const float width = startWidth + float(k - 1) * (endWidth - startWidth) / float(pieces);
        out.push_back(MakeSegment(previous, q, width, true));
        previous = q;
    }
    // The pieces inside are joined to one another; the last one takes the caller's answer on
    // whether the stroke goes on.
    out.back().bJoined = joined;
}

void CoAnnotationCalligraphic::GenerateOptimizedPath(float scale)
{
    // The position is not compared, because a moved stroke can use the same outline with a shift.
    if (m_bOutlineValid && m_rcOutlineSource.Width == m_boundingRect.Width &&
        m_rcOutlineSource.Height == m_boundingRect.Height && m_fOutlineScale == scale)
        return;

    m_rcOutlineBounds = RectF();
    const float nib = GetAdjustedCalligraphicPenWidth();
    const int count = GetNumberOfPoints();
    std::vector<PointF> p;
    for (int i = 0; i < count; ++i)
        p.push_back(GetPoint(i, false, false));
    m_fOutlineScale = scale;
    m_rcOutlineSource = m_boundingRect;

    std::vector<InkSegment> segments;
    float start = nib;
    for (int i = 0; i + 1 < count; ++i) {
        float w = nib;
        // A gap in the stroke, such as erasing can leave, starts a new run.
        const bool continues = i > 0 && IsConnected(i - 1);
        // At the start of a run the width is not limited, so it owes nothing to the run before the
        // gap.
        AdjustPenSize(w, p[size_t(i)], p[size_t(i) + 1], continues);
        // The first stretch of a run has no width to blend from and so keeps one width.
        if (!continues)
            start = w;
        if (IsConnected(i)) {
            // The test against count - 2 keeps the index i + 2 inside the points.
            const PointF pts[4] = {continues ? p[size_t(i) - 1] : p[size_t(i)], p[size_t(i)], p[size_t(i) + 1],
                                   (i != count - 2 && IsConnected(i + 1)) ? p[size_t(i) + 2] : p[size_t(i) + 1]};
            GenerateSegment(pts, segments, start, w, IsConnected(i + 1));
        }
        start = w;
    }

    DeletePaths();
    bool first = true;
    for (size_t k = 0; k < segments.size();) {
        // A run cannot begin with a piece of no length: its start cap needs a direction.
        if (segments[k].fLength == 0.0f) {
            ++k;
            continue;
        }
        SDGraphicsPath* path = new SDGraphicsPath();
        // The caps and joins overlap the body of the outline; with an alternating fill the
        // overlaps could become holes.
        path->SetFillMode(SDFillModeWinding);
        m_vOutlinePaths.push_back(path);

        auto half = [&segments](size_t j) { return segments[j].fWidth / 2; };
        auto normal = [&segments](size_t j) {
            const InkSegment& s = segments[j];
            // The unit normal: a piece running along (10, 0) gets (0, -1). It divides by the
            // length, so callers rule out zero first.
            return PointF(s.fDy / s.fLength, -s.fDx / s.fLength);
        };
        const InkSegment& head = segments[k];
        // A round cap centred on the start point, with the first piece's width as its diameter.
        path->AddArc(head.ptStart.X - head.fWidth / 2, head.ptStart.Y - head.fWidth / 2, head.fWidth, head.fWidth,
                     Degrees(head.fDy, head.fDx), kArcSweep);

        // Forward side, with round joins where the pieces turn.
        size_t last = k;
        for (size_t j = k;; ++j) {
            const InkSegment& s = segments[j];
            const bool lastOfAll = j + 1 == segments.size();
            // The end takes the next piece's half width, so the side meets the next start without
            // a step: widths 4 and 6 lead from 2 to 3 units off the centre line.
            const float e = (s.bJoined && !lastOfAll) ? half(j + 1) : half(j);
            if (s.fLength > 0.0f) {
                const PointF n = normal(j);
                path->AppendLine(s.ptStart.X + half(j) * n.X, s.ptStart.Y + half(j) * n.Y, s.ptEnd.X + e * n.X,
                                 s.ptEnd.Y + e * n.Y);
            }
            if (!s.bJoined || lastOfAll) {
                last = j;
                break;
            }
            const InkSegment& next = segments[j + 1];
            if (s.fLength > 0.0f) {
                // A next piece of no length counts as a full reversal, which avoids dividing by
                // zero and forces a round join.
                const float cosine = next.fLength == 0.0f
                                         ? -1.0f
                                         : (s.fDx * next.fDx + s.fDy * next.fDy) / (s.fLength * next.fLength);
                // A cosine of 0.8 is a turn of about 37 degrees; gentler turns go without the
                // circle.
                if (cosine < kJoinCosine)
                    path->AppendArc(s.ptEnd.X - e, s.ptEnd.Y - e, 2 * e, 2 * e, Degrees(s.fDy, s.fDx), kArcSweep);
            }
        }

        const InkSegment& tail = segments[last];
        path->AppendArc(tail.ptEnd.X - tail.fWidth / 2, tail.ptEnd.Y - tail.fWidth / 2, tail.fWidth, tail.fWidth,
                        Degrees(-tail.fDy, -tail.fDx), kArcSweep);

        // Return side.
        for (size_t j = last + 1; j-- > k;) {
            // The decrement sits in the loop test, so the unsigned j visits k last and stops
            // correctly even when k is 0.
            const InkSegment& s = segments[j];
            if (s.fLength <= 0.0f)
                continue;
            const float b = (j > 0 && segments[j - 1].bJoined) ? half(j - 1) : half(j);
            const PointF n = normal(j);
            path->AppendLine(s.ptStart.X - half(j) * n.X, s.ptStart.Y - half(j) * n.Y, s.ptEnd.X - b * n.X,
                             s.ptEnd.Y - b * n.Y);
        }

        const RectF bounds = path->GetBounds();
        // The first box is taken as it is, since a union with the empty start value would stretch
        // to the origin.
        m_rcOutlineBounds = first ? bounds : Union(m_rcOutlineBounds, bounds);
        first = false;
        // Continues behind the finished run, so each run gets its own closed shape and gaps stay
        // open.
        k = last + 1;
    }
    m_bOutlineValid = true;
}

// ---------------------------------------------------------------------------
// Drawing

HRESULT CoAnnotationCalligraphic::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool thumbnail,
                                                 float scale)
{
    if (!gc)
        return E_INVALIDARG;
    // A thumbnail is drawn whatever the area is.
    if (!thumbnail && IsOutsideDrawingArea(area))
        return S_OK;

    // The matrix applied below must not reach what is drawn next, so the present transform is put
    // back before returning.
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, &area);

    const int count = GetNumberOfPoints();
    if (count == 1) {
        // One point makes no stretch and therefore no outline, so it is painted as a filled dot.
        SDSolidBrush brush(InkColor(m_lineColor, m_alpha));
        gc->FillEllipse(&brush, GetDotBox());
    } else if (count > 1) {
        // A thumbnail leaves the kept outline alone; building it for the thumbnail's scale would
        // force a rebuild at the next normal painting.
        if (thumbnail)
            RenderThumbnail(gc);
        else
            RenderFancy(gc, scale);
    }

    gc->SetTransform(saved);
    return S_OK;
}

void CoAnnotationCalligraphic::RenderFancy(const SDGraphicsContextPtr& gc, float scale)
{
    // Must come before the shift is worked out: a rebuild moves the source rectangle to the
    // present position, which makes the shift zero.
    GenerateOptimizedPath(scale);
    gc->SaveContext();
    // A moved stroke reuses its outline.
    gc->TranslateTransform(m_boundingRect.X - m_rcOutlineSource.X, m_boundingRect.Y - m_rcOutlineSource.Y);
    gc->SetSmoothingMode(SDSmoothingModeHighQuality);
    SDSolidBrush brush(InkColor(m_lineColor, m_alpha));
    // Each run is filled as one shape, so transparent ink does not darken where its pieces
    // overlap.
    for (SDGraphicsPath* path : m_vOutlinePaths)
        gc->FillPath(&brush, path);
    gc->RestoreContext();
}

void CoAnnotationCalligraphic::RenderThumbnail(const SDGraphicsContextPtr& gc)
{
    // One constant width, without the nib effect.
    SDPen pen(InkColor(m_lineColor, m_alpha), GetAdjustedCalligraphicPenWidth());
    pen.SetStartCap(SDLineCapRound);
    pen.SetEndCap(SDLineCapRound);
    pen.SetLineJoin(SDLineJoinRound);
    std::vector<std::vector<PointF>> pieces;
    // Each connected piece is drawn as its own line, so gaps are not bridged.
    GetPieces(false, pieces);
    for (const std::vector<PointF>& piece : pieces)
        gc->DrawLines(&pen, piece.data(), int(piece.size()));
}

void CoAnnotationCalligraphic::IntermediateDraw(const SDGraphicsContextPtr& gc, float)
{
    const int count = GetNumberOfPoints();
    // A stretch needs two points, so the first point alone draws nothing.
    if (!gc || count < 2)
        return;
    float w = GetAdjustedCalligraphicPenWidth();
    const PointF a = GetPoint(count - 2, false, false);
    const PointF b = GetPoint(count - 1, false, false);
    // The first stretch has no previous width and is not limited. Later ones continue from the
    // width of the last call, so drawing the same stretch twice would shift the width a second
    // time.
    AdjustPenSize(w, a, b, count != 2);
    SDPen pen(InkColor(m_lineColor, m_alpha), std::max(w, kNarrowest));
    pen.SetStartCap(SDLineCapRound);
    pen.SetEndCap(SDLineCapRound);
    gc->DrawLine(&pen, a, b);
}

// ---------------------------------------------------------------------------
// Erasing

void CoAnnotationCalligraphic::RecordErase(const RectF& before, const CRect& touched)
{
    InvalidateOutline();
    // An erase that touched nothing adds no area. Otherwise the box before and the box after both
    // count, so that ink that has gone is repainted as well.
    if (!touched.IsRectEmpty())
        CombineRedrawRects(before, get_RedrawRectF(), &m_rcCalligRedraw);
}

HRESULT CoAnnotationCalligraphic::EraseCircle(tagPOINT centre, int radius, CRect* invalid)
{
    // Must be taken before the base class erases, because afterwards the removed points no longer
    // count in the box.
    const RectF before = get_RedrawRectF();
    CRect local;
    // Callers may pass null, but RecordErase still needs to know whether the stroke was touched.
    CRect* rect = invalid != nullptr ? invalid : &local;
    HRESULT hr = CAnnotationInkbased::EraseCircle(centre, radius, rect);
    RecordErase(before, *rect);
    return hr;
}

HRESULT CoAnnotationCalligraphic::ErasePolygon(const PointF* corners, CRect* invalid)
{
    const RectF before = get_RedrawRectF();
    CRect local;
    CRect* rect = invalid != nullptr ? invalid : &local;
    HRESULT hr = CAnnotationInkbased::ErasePolygon(corners, rect);
    // Runs even when the erase reports a failure, whose result is still passed on.
    RecordErase(before, *rect);
    return hr;
}

HRESULT CoAnnotationCalligraphic::EraseRegion(SDRegion& region, CRect* invalid)
{
    // The same order as in the other erase calls: box first, then the erase, then the record.
    const RectF before = get_RedrawRectF();
    CRect local;
    CRect* rect = invalid != nullptr ? invalid : &local;
    HRESULT hr = CAnnotationInkbased::EraseRegion(region, rect);
    RecordErase(before, *rect);
    return hr;
}

HRESULT CoAnnotationCalligraphic::RestoreFromErasing(bool* restored, CAnnotationArray& pieces)
{
    // Restoring brings points back, so an outline built from the erased stroke would not fit.
    InvalidateOutline();
    return CAnnotationInkbased::RestoreFromErasing(restored, pieces);
}

CComPtr<IAnnotation4Base> CoAnnotationCalligraphic::CreateMatchingSegment(CAtlArray<PointF>& points, bool, bool)
{
    CComPtr<IAnnotation4Base> piece = CreateAnnotationObject(GetAnnotationType(), m_pTempFileManager);
    // The empty pointer tells the caller that no piece could be made.
    if (!piece)
        return piece;
    piece->InitializeAnnotationFromVectorList(points);
    piece->PutProperty(CColorProp(PROPID_LINECOLOR, m_lineColor));
    piece->PutProperty(CLongProp(PROPID_TRANSPARENCY, m_alpha));
    piece->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_iStrokeWidth));
    // The ratio goes into the piece's own multiplier: 2 at a ratio of 0.5 is passed on as 1.
    piece->PutProperty(CFloatProp(PROPID_WIDTHMULTIPLIER, m_fWidthMultiplier * GetMinRatio()));
    return piece;
}

// ---------------------------------------------------------------------------
// XML

HRESULT CoAnnotationCalligraphic::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // This form is written whole by the helper, without the link tags or the polyline below.
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    WriteStartLinkTagIfNeeded(mode, writer, page);
    // A polyline of a single point paints nothing in SVG, so an export writes a dot. Other modes
    // keep the polyline even for one point.
    if (mode == XSAVE_SVGEXPORT && GetNumberOfPoints() == 1) {
        WriteDotElement(mode, writer);
    } else {
        writer->startElement("polyline");
        writer->WriteTextAttribute("fill", "none");
        // The points alone describe the stroke's shape; the outline is not saved and is built
        // again when the stroke is drawn.
        writer->WriteTextAttribute("points", FormatPointsAttribute().GetString());
        writer->WriteTextAttribute("stroke-linecap", "round");
        writer->WriteTextAttribute("stroke-linejoin", "round");
        CAnnotationInkbased::AddAttributes(mode, writer);
        // Sets this element apart from a plain polyline, as the varying width is not written.
        writer->WriteTextAttribute("class", "calligraphicink");
        writer->endElement("polyline");
    }
    // Pairs with the start call above and takes the same mode and page, so that both decide alike.
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}
