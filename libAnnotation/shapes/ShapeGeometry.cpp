/*
 * Works out where the arcs, angles and sides of a shape lie and draws their marks and labels. CPie
 * and CMyAngle keep derived fields beside their inputs, so a change to an input needs the matching
 * recalculation before those fields are read. The label methods share one path: reject a missing
 * context or, for angle labels, a box too small, find an anchor, save the transform, turn the
 * context about the anchor, then draw. Screen coordinates have y growing downward, so positive
 * angles turn clockwise, and signs throughout depend on that.
 */
#include "ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "IAnnotation4Graph2D.h"
#include "MathUtilities.h"
#include "OrvelGeometry.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

namespace {

const float kPi = 3.1415927f;
const float kSamePoint = 0.0001f;
const wchar_t kLabelFont[] = L"Arial";

float Degrees(float radians)
{
    return radians * 180.0f / kPi;
}

bool Same(const PointF& a, const PointF& b)
{
    return std::fabs(a.X - b.X) < kSamePoint && std::fabs(a.Y - b.Y) < kSamePoint;
}

// A zero vector comes back as zero instead of being divided by its length, so a caller that steps
// along it stays where it is and gets no NaN.
PointF UnitVector(const PointF& v)
{
    const float length = std::sqrt(v.X * v.X + v.Y * v.Y);
    if (length == 0.0f)
        return PointF(0.0f, 0.0f);
    return PointF(v.X / length, v.Y / length);
}

// A rectangle of zero size is a valid start and its own corner counts as covered: (2, 2, 0, 0)
// widened by (5, 1) becomes (2, 1, 3, 1).
void Widen(RectF& r, const PointF& p)
{
    const float left = std::min(r.X, p.X);
    const float top = std::min(r.Y, p.Y);
    const float right = std::max(r.X + r.Width, p.X);
    const float bottom = std::max(r.Y + r.Height, p.Y);
    r = RectF(left, top, right - left, bottom - top);
}

float Sign(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

// The transform of the context, kept for restoring after a label.
class SavedTransform
{
public:
    // Needs a context that is not null, which the callers check first. It must be constructed
    // before the transform is changed, and the destructor puts the old matrix back when the
    // caller's scope ends, after the label is drawn.
    explicit SavedTransform(const boost::shared_ptr<SDGraphicsContext>& gc) : m_gc(gc), m_matrix(new SDMatrix())
    {
        m_gc->GetTransform(m_matrix);
    }
    ~SavedTransform() { m_gc->SetTransform(m_matrix); }

private:
    boost::shared_ptr<SDGraphicsContext> m_gc;
    boost::shared_ptr<SDMatrix> m_matrix;
};

// A centred, untrimmed label in Arial 10 with its top at the origin.
void DrawLabel(const boost::shared_ptr<SDGraphicsContext>& gc, const CAtlString& text, PointF origin,
               uint32_t colour, bool whiteBehind)
{
    SDFont font(kLabelFont, 10.0f, SDFontStyleRegular, SDUnitPoint);
    SDStringFormat format(static_cast<eSDStringFormatFlags>(0));
    format.SetAlignment(SDStringAlignmentCenter);
    format.SetTrimming(SDStringTrimmingNone);
    gc->SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    if (whiteBehind) {
        // With a backing, the text and its measured box both move up by half the height, so the
        // label is centred on the origin vertically too. Moving only one would separate the text
        // from its white patch.
        RectF measured;
        gc->MeasureString(text, text.GetLength(), &font, origin, &format, &measured);
        const float half = measured.Height / 2.0f;
        origin.Y -= half;
        measured.Y -= half;
        SDSolidBrush white(Color(0xB4FFFFFF));
        gc->FillRectangle(&white, measured);
    }
    // The extra parentheses matter: without them this would declare a function taking a Color
    // named colour, not a brush.
    SDSolidBrush brush((Color(colour)));
    gc->DrawString(text, text.GetLength(), &font, origin, &format, &brush);
}

} // namespace

// ---------------------------------------------------------------------------
// CMyPolygon

void CMyPolygon::RemoveDuplicates()
{
    // Writing i + 1 < count, not i < count - 1, keeps an empty array from wrapping the unsigned
    // count round to a huge number.
    for (size_t i = 0; i + 1 < m_points.GetCount(); ++i) {
        if (Same(m_points[i + 1], m_points[i]))
            m_points.RemoveAt(i + 1);
    }
    // The count is read after the loop because removals have shortened the array. Three equal
    // points A A A leave the loop as A A, and this step reduces them to a single A.
    const size_t count = m_points.GetCount();
    if (count >= 2 && Same(m_points[count - 1], m_points[0]))
        m_points.RemoveAt(count - 1);
}

// ---------------------------------------------------------------------------
// CPie

CPie::CPie(RectF ellipse, float start, float sweep)
    : m_rcEllipse(ellipse), m_fStartAngle(start), m_fSweepAngle(sweep), m_fRatio(1.0f)
{
    generatePieBoundingRectangle();
}

PointF CPie::getEllipseCenter() const
{
    return PointF(m_rcEllipse.X + m_rcEllipse.Width / 2.0f, m_rcEllipse.Y + m_rcEllipse.Height / 2.0f);
}

// The angle is a true direction from the centre, not the ellipse parameter. The ray y = t * x
// meets the ellipse at x = ab / sqrt(b² + t²a²). With a = 100, b = 50 and 45 degrees, u is 5000 /
// 111.8 = 44.7, giving an offset of (44.7, 44.7).
PointF CPie::getPointOnEllipse(float angle) const
{
    angle = std::fmod(angle, 360.0f);
    // fmod keeps the sign of its input, so -90 has to be lifted to 270 before the exact
    // comparisons below can match it.
    if (angle < 0.0f)
        angle += 360.0f;
    const PointF c = getEllipseCenter();
    // The tangent has no finite value straight up or down, so these two directions are answered
    // directly.
    if (angle == 90.0f)
        return PointF(c.X, m_rcEllipse.Y + m_rcEllipse.Height);
    if (angle == 270.0f)
        return PointF(c.X, m_rcEllipse.Y);
    const float a = m_rcEllipse.Width / 2.0f;
    const float b = m_rcEllipse.Height / 2.0f;
    const float radians = angle * kPi / 180.0f;
    const float t = std::tan(radians);
    const float denominator = std::sqrt(b * b + t * t * a * a);
    // A flat ellipse has its points on the axis through the centre.
    float u = denominator > 0.0f ? a * b / denominator : a;
    // The root gives only the right-hand crossing. In the left half u changes sign, and t * u then
    // gives the right y as well: at 135 degrees t is -1 and u negative, so the point lies below
    // the centre.
    if (radians > kPi / 2.0f && radians < 3.0f * kPi / 2.0f)
        u = -u;
    return PointF(c.X + u, c.Y + t * u);
}

// Rebuilds everything derived from the ellipse and the angles. It also overwrites m_fRatio, using
// 1 for a flat ellipse, so a caller that must keep the old ratio has to save it.
void CPie::generatePieBoundingRectangle()
{
    m_fRatio = (m_rcEllipse.Width > 0.0f && m_rcEllipse.Height > 0.0f) ? m_rcEllipse.Height / m_rcEllipse.Width
                                                                         : 1.0f;
    m_ptCenter = getEllipseCenter();
    m_ptStart = getPointOnEllipse(m_fStartAngle);
    m_ptEnd = getPointOnEllipse(m_fStartAngle + m_fSweepAngle);

    // Starting from the centre makes the box cover the two radii as well as the arc. For a circle
    // in (0, 0, 100, 100) with start 0 and sweep 90 the result is (50, 50, 50, 50).
    RectF bounds(m_ptCenter.X, m_ptCenter.Y, 0.0f, 0.0f);
    Widen(bounds, m_ptStart);
    Widen(bounds, m_ptEnd);
    // Every axis direction the arc passes adds that extreme of the ellipse.
    // A whole turn passes all four within five steps; more steps add nothing,
    // and angles from a file can be so large (or infinite) that a step of 90
    // degrees no longer changes the float at all.
    const int kMostSteps = 5;
    const float from = std::min(m_fStartAngle, m_fStartAngle + m_fSweepAngle);
    const float to = std::max(m_fStartAngle, m_fStartAngle + m_fSweepAngle);
    int steps = 0;
    if (m_fSweepAngle >= 0.0f) {
        // Begins at the first multiple of 90 not below the start. From 45 with a sweep of 180 it
        // visits 90 and 180, adding the bottom and left extremes; the end at 225 is already in the
        // box.
        for (float m = std::ceil(from / 90.0f) * 90.0f; m < to && steps < kMostSteps; m += 90.0f, ++steps)
            Widen(bounds, getPointOnEllipse(m));
    } else {
        // The same walk downwards for a negative sweep. A multiple equal to the start is skipped
        // because that point is already in the box.
        for (float m = std::floor(to / 90.0f) * 90.0f; m > from && steps < kMostSteps; m -= 90.0f, ++steps) {
            if (m < to)
                Widen(bounds, getPointOnEllipse(m));
        }
    }
    m_rcBounds = bounds;
}

void CPie::SetAngles(float start, float sweep)
{
    m_fStartAngle = start;
    m_fSweepAngle = sweep;
    generatePieBoundingRectangle();
}

// A shift leaves sizes, angles and ratio alone, so moving the stored positions together is enough
// and nothing needs recalculating.
void CPie::offsetPie(float dx, float dy)
{
    m_rcEllipse.X += dx;
    m_rcEllipse.Y += dy;
    m_rcBounds.X += dx;
    m_rcBounds.Y += dy;
    m_ptCenter = PointF(m_ptCenter.X + dx, m_ptCenter.Y + dy);
    m_ptStart = PointF(m_ptStart.X + dx, m_ptStart.Y + dy);
    m_ptEnd = PointF(m_ptEnd.X + dx, m_ptEnd.Y + dy);
}

void CPie::updatePieWithConstrain(RectF r)
{
    // With fixed angles and ratio the bounds grow in step with the ellipse. An ellipse of 100 by
    // 50 whose quarter has bounds 50 by 25 becomes 200 by 100 for r.Width = 100. The height of r
    // is not used, and bounds without width are only moved.
    if (m_rcBounds.Width > 0.0f) {
        m_rcEllipse.Width = m_rcEllipse.Width * r.Width / m_rcBounds.Width;
        m_rcEllipse.Height = m_rcEllipse.Width * m_fRatio;
    }
    // Kept across the rebuild, which would otherwise reset the ratio to 1 when r.Width is 0 and
    // the ellipse collapses.
    const float ratio = m_fRatio;
    generatePieBoundingRectangle();
    m_fRatio = ratio;
    offsetPie(r.X - m_rcBounds.X, r.Y - m_rcBounds.Y);
}

unsigned long long CPie::hitTestBody(PointF point, bool bInside, float tolerance, bool bRadii) const
{
    const int band = int(tolerance);
    if (bRadii && (COrvelGeometry::PointOnLine(point, m_ptCenter, m_ptStart, band) ||
                   COrvelGeometry::PointOnLine(point, m_ptCenter, m_ptEnd, band)))
        return 2;
    const PointF relative(point.X - m_ptCenter.X, point.Y - m_ptCenter.Y);
    // The axes are full widths, so adding twice the tolerance widens the ellipse by one tolerance
    // on each side.
    if (!COrvelGeometry::PointInEllipse(relative, m_rcEllipse.Width + 2.0f * tolerance,
                                        m_rcEllipse.Height + 2.0f * tolerance))
        return 1;
    float direction = Degrees(std::atan2(relative.Y, relative.X));
    if (direction < 0.0f)
        direction += 360.0f;
    // Lifts the direction into the turn that begins at the start angle. With start 300 and sweep
    // 120, a direction of 20 becomes 380, which is within 420 and so still a hit.
    if (direction < m_fStartAngle)
        direction += 360.0f;
    if (direction > m_fStartAngle + m_fSweepAngle)
        return 1;
    if (!bInside)
        return 2;
    // The hollow is the ellipse with both axes shortened by at least 15, about 7.5 per side. At
    // tolerance 5 an ellipse of 100 by 60 has a hollow of 85 by 45. One too small to have a hollow
    // counts as body throughout.
    const float m = std::max(tolerance, 15.0f);
    const float innerWidth = m_rcEllipse.Width - m;
    const float innerHeight = m_rcEllipse.Height - m;
    if (innerWidth < 0.1f || innerHeight < 0.1f)
        return 2;
    if (COrvelGeometry::PointInEllipse(relative, innerWidth, innerHeight))
        return 8;
    return 2;
}

// ---------------------------------------------------------------------------
// CMyAngle

CMyAngle::CMyAngle(PointF a, PointF o, PointF b)
    : m_ptA(a), m_ptO(o), m_ptB(b), m_fInteriorAngle(0.0f), m_fStartAngle(0.0f), m_fSweepAngle(0.0f)
{
    // The order matters: the interior angle needs the vectors, and the sweep needs the interior
    // angle.
    calculateVectorsAOandBO();
    calculateInteriorAngle();
    calculateStartAngleAndSweepAngleForArc();
}

void CMyAngle::calculateVectorsAOandBO()
{
    m_vAO = PointF(m_ptA.X - m_ptO.X, m_ptA.Y - m_ptO.Y);
    m_vBO = PointF(m_ptB.X - m_ptO.X, m_ptB.Y - m_ptO.Y);
}

// Measures clockwise on the screen from the arm to B round to the arm to A, in 0 to 360. With O at
// (0, 0), A at (0, 10) and B at (10, 0) it gives 90 - 0 = 90. Swapping A and B gives 270, so an
// outline must run clockwise for this to be the inside angle.
void CMyAngle::calculateInteriorAngle()
{
    m_fInteriorAngle = Degrees(std::atan2(m_vAO.Y, m_vAO.X) - std::atan2(m_vBO.Y, m_vBO.X));
    if (m_fInteriorAngle < 0.0f)
        m_fInteriorAngle += 360.0f;
}

void CMyAngle::calculateStartAngleAndSweepAngleForArc()
{
    m_fStartAngle = Degrees(std::atan2(m_vAO.Y, m_vAO.X));
    // Negative because the arc starts on the arm to A and runs back, counter-clockwise on the
    // screen, to the arm to B.
    m_fSweepAngle = -m_fInteriorAngle;
}

float CMyAngle::getInteriorAngle(const CComPtr<IAnnotation4Graph2D>& graph) const
{
    if (!graph)
        return m_fInteriorAngle;
    IAnnotation4Graph2D* g = const_cast<IAnnotation4Graph2D*>(graph.p);
    const PointF a = g->convertPixelToGraphCoordinate(m_ptA);
    const PointF o = g->convertPixelToGraphCoordinate(m_ptO);
    const PointF b = g->convertPixelToGraphCoordinate(m_ptB);
    // The subtraction is the reverse of the one for pixels, which suits a graph whose y axis runs
    // upward. The corner above becomes A (0, -10) and B (10, 0), and 0 - (-90) is again 90. Axes
    // of different scale can make this differ from the pixel angle.
    float angle = Degrees(std::atan2(b.Y - o.Y, b.X - o.X) - std::atan2(a.Y - o.Y, a.X - o.X));
    if (angle < 0.0f)
        angle += 360.0f;
    return angle;
}

// Tests the pixel angle even when a graph supplies the displayed value. Angles within these limits
// round to 90.0 at one decimal.
bool CMyAngle::IsRightAngle() const
{
    return m_fInteriorAngle >= 89.95f && m_fInteriorAngle <= 90.04f;
}

void CMyAngle::showAngleArc(const boost::shared_ptr<SDGraphicsContext>& gc, float w, RectF box) const
{
    const float d = w + 30.0f;
    if (!gc || d > std::min(box.Width, box.Height))
        return;
    SDPen pen(Color(0xFFFF0000), 1.0f);
    if (IsRightAngle()) {
        const float q = d / 4.0f;
        const PointF ua = UnitVector(m_vAO);
        const PointF ub = UnitVector(m_vBO);
        const PointF p1(m_ptO.X + q * ua.X, m_ptO.Y + q * ua.Y);
        const PointF p2(m_ptO.X + q * ub.X, m_ptO.Y + q * ub.Y);
        // The far corner of the square mark is its diagonal, q times the root of 2, laid along the
        // arm to A and turned half the sweep onto the bisector. For q = 8 and the arms (0, 1) and
        // (1, 0) it ends at (8, 8).
        PointF p3(m_ptO.X + q * std::sqrt(2.0f) * ua.X, m_ptO.Y + q * std::sqrt(2.0f) * ua.Y);
        COrvelGeometry::RotatePointAroundPoint(p3, m_ptO, m_fSweepAngle / 2.0f);
        gc->DrawLine(&pen, p1, p3);
        gc->DrawLine(&pen, p2, p3);
        return;
    }
    gc->DrawArc(&pen, m_ptO.X - d / 2.0f, m_ptO.Y - d / 2.0f, d, d, m_fStartAngle, m_fSweepAngle);
}

PointF CMyAngle::LabelAnchor(float r, float turn) const
{
    const float radians = m_fStartAngle * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    PointF p(m_ptO.X + r * c, m_ptO.Y + r * s);
    if (c == 0.0f)
        p = PointF(m_ptO.X, m_ptO.Y + r * Sign(m_vAO.Y));
    else if (s == 0.0f)
        p = PointF(m_ptO.X + r * Sign(m_vAO.X), m_ptO.Y);
    COrvelGeometry::RotatePointAroundPoint(p, m_ptO, turn);
    return p;
}

CAtlString CMyAngle::MeasurementText(const CComPtr<IAnnotation4Graph2D>& graph) const
{
    const float value = std::round(getInteriorAngle(graph) * 10.0f) / 10.0f;
    CAtlString text = CMathUtilities::NumberToStringBasedOnLocale(double(value));
    text += L"\u00B0";
    return text;
}

void CMyAngle::showAngleMeasurement(const boost::shared_ptr<SDGraphicsContext>& gc, float rot, bool mirX,
                                    bool mirY, float w, RectF box, const CComPtr<IAnnotation4Graph2D>& graph) const
{
    const float r = w + 30.0f;
    if (!gc || r > std::min(box.Width, box.Height))
        return;
    // Half the sweep leads from the arm to A to the middle of the interior angle.
    const PointF anchor = LabelAnchor(r, m_fSweepAngle / 2.0f);
    SavedTransform saved(gc);
    TransformGraphicsOnTextCenter(gc, anchor, rot, mirX, mirY, 1.0f, 1.0f);
    DrawLabel(gc, MeasurementText(graph), anchor, 0xFFFF0000, true);
}

void CMyAngle::showGraphPoint(const boost::shared_ptr<SDGraphicsContext>& gc, float rot, bool mirX, bool mirY,
                              float w, RectF box, const CComPtr<IAnnotation4Graph2D>& graph, bool bWithAngles) const
{
    // The greater distance keeps this label clear of the angle value, which sits at w + 30 and
    // lies in the same direction when the interior angle exceeds 180.
    const float r = bWithAngles ? w + 60.0f : w + 30.0f;
    const float reach = bWithAngles ? 2.0f * r : r;
    if (!gc || !graph || reach > std::min(box.Width, box.Height))
        return;
    // Chooses the bisector of the wider side of the vertex. An interior angle of 90 turns by 135,
    // away from the corner; one of 270 turns by -135, into the interior.
    const float turn = m_fInteriorAngle > 180.0f ? m_fSweepAngle / 2.0f : (360.0f - m_fInteriorAngle) / 2.0f;
    const PointF anchor = LabelAnchor(r, turn);

    PointF vertex = m_ptO;
    const PointF centre(box.X + box.Width / 2.0f, box.Y + box.Height / 2.0f);
    // Only the displayed value uses the mirrored vertex; the anchor still comes from m_ptO. In a
    // box from 0 to 100 an x of 20 is converted as 80.
    if (mirX)
        vertex.X = 2.0f * centre.X - vertex.X;
    if (mirY)
        vertex.Y = 2.0f * centre.Y - vertex.Y;
    IAnnotation4Graph2D* g = const_cast<IAnnotation4Graph2D*>(graph.p);
    const PointF value = g->convertPixelToGraphCoordinate(vertex);
    const CAtlString grouping = CMathUtilities::GetCurrentGroupingSeparatorSymbol();
    auto format = [&](float number, int axis) {
        const double scale = std::pow(10.0, g->getPrecision(axis));
        // Rounding comes before the sign is removed, since a small negative such as -0.04 only
        // turns into a negative zero once rounded to one decimal.
        CAtlString text = CMathUtilities::NumberToStringBasedOnLocale(std::round(number * scale) / scale);
        CMathUtilities::RemoveSignForZero(text);
        // A grouping comma, as in 1,234, could be read as the comma between the two coordinates.
        if (!grouping.IsEmpty())
            text.Replace(grouping, L"");
        return text;
    };
    CAtlString text;
    // The strings returned by format are temporaries that last until the end of this statement, so
    // their pointers must not be kept beyond it.
    text.Format(L"(%s , %s)", format(value.X, 0).GetString(), format(value.Y, 1).GetString());

    SavedTransform saved(gc);
    TransformGraphicsOnTextCenter(gc, anchor, rot, mirX, mirY, 1.0f, 1.0f);
    DrawLabel(gc, text, anchor, 0xFF000000, false);
}

// ---------------------------------------------------------------------------
// CLine

CLine::CLine(PointF a, PointF b) : m_ptA(a), m_ptB(b), m_fLength(0.0f)
{
    m_fLength = calculateSideLength(nullptr);
}

float CLine::calculateSideLength(IAnnotation4Graph2D* graph) const
{
    PointF a = m_ptA, b = m_ptB;
    if (graph != nullptr) {
        a = graph->convertPixelToGraphCoordinate(a);
        b = graph->convertPixelToGraphCoordinate(b);
    }
    return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y));
}

PointF CLine::getLineMidPoint() const
{
    return PointF((m_ptA.X + m_ptB.X) / 2.0f, (m_ptA.Y + m_ptB.Y) / 2.0f);
}

PointF CLine::getTextCenter(float k) const
{
    const float length = calculateSideLength(nullptr);
    // Guards the division by the length. LabelAnchor turns this offset of -10 into a point 10
    // above the side.
    if (length == 0.0f) {
        const PointF mid = getLineMidPoint();
        return PointF(mid.X - 10.0f, mid.Y);
    }
    // Scales above 1 push the label further out, by 4 per power of ten: 8 for k = 100. A scale of
    // 1 or less adds nothing.
    const float log = std::log10(k);
    const float e = log > 0.0f ? 4.0f * log : 0.0f;
    // Measured from B towards A, so the point lies 40 + e past the midpoint. For A (100, 0), B (0,
    // 0) and k = 100, reach is 98 and the result is (88, 0).
    const float reach = length / 2.0f + 40.0f + e;
    return PointF(m_ptB.X + (m_ptA.X - m_ptB.X) / length * reach - 10.0f,
                  m_ptB.Y + (m_ptA.Y - m_ptB.Y) / length * reach);
}

PointF CLine::LabelAnchor(float k) const
{
    const PointF mid = getLineMidPoint();
    const PointF text = getTextCenter(k);
    const float x = text.X - mid.X;
    const float y = text.Y - mid.Y;
    // Turns the offset (x, y) into (-y, x), clockwise on the screen. The (88, 0) above, 38 from
    // the midpoint, becomes (50, 38), which is outside a clockwise outline running from A to B.
    // The earlier shift of 10 left becomes 10 up.
    return PointF(mid.X - y, mid.Y + x);
}

void CLine::showLineLength(const boost::shared_ptr<SDGraphicsContext>& gc, float rot, bool mirX, bool mirY,
                           IAnnotation4Graph2D* graph, float k)
{
    if (!gc)
        return;
    const PointF anchor = LabelAnchor(k);
    // The graph length replaces the stored pixel length and stays there, so a later call without a
    // graph still shows it.
    if (graph != nullptr)
        m_fLength = calculateSideLength(graph);
    SavedTransform saved(gc);
    TransformGraphicsOnTextCenter(gc, anchor, rot, mirX, mirY, 1.0f, 1.0f);
    DrawLabel(gc, SideLengthText(m_fLength, k), anchor, 0xFF008000, false);
}

CAtlString SideLengthText(float length, float scale)
{
    // Scales before rounding: 12.34 at scale 2 is 24.68 and becomes 24.7.
    const float value = std::round(scale * length * 10.0f) / 10.0f;
    CAtlString text = CMathUtilities::NumberToStringBasedOnLocale(double(value));
    const CAtlString separator = CMathUtilities::GetCurrentDecimalSeparatorSymbol();
    if (!separator.IsEmpty()) {
        const int at = text.Find(separator);
        // Keeps the separator and one digit after it, so 24.70 would be cut to 24.7. Text without
        // a separator stays whole.
        if (at > 0)
            text = text.Left(at + 2);
    }
    return text;
}

void TransformGraphicsOnTextCenter(const boost::shared_ptr<SDGraphicsContext>& gc, PointF c, float angle,
                                   bool mirX, bool mirY, float sx, float sy)
{
    if (!gc)
        return;
    // The calls act on a point in reverse order, so c goes to the origin, is flipped there and
    // comes back. With c.X = 50 an x of 60 becomes 10, -10 and then 40, while c itself stays put.
    if (mirX) {
        gc->TranslateTransform(c.X, 0.0f);
        gc->ScaleTransform(-1.0f, 1.0f);
        gc->TranslateTransform(-c.X, 0.0f);
    }
    if (mirY) {
        gc->TranslateTransform(0.0f, c.Y);
        gc->ScaleTransform(1.0f, -1.0f);
        gc->TranslateTransform(0.0f, -c.Y);
    }
    // Coming after the mirrors, this turn and scale reach the text first. Putting it before them
    // would reverse the sense of the turn under a single mirror.
    gc->TranslateTransform(c.X, c.Y);
    gc->RotateTransform(angle);
    gc->ScaleTransform(sx, sy);
    gc->TranslateTransform(-c.X, -c.Y);
}
