/*
 * Answers geometric questions about float points, working mostly in double and narrowing when a
 * point is handed back. Tests that divide by a slope first split off near-vertical or
 * near-horizontal input through Close, or divide by the larger of two differences. The polygon
 * functions build on the line functions: the edge test is PointOnLine run along each side,
 * IsInPolygon combines four IsToTheLeft answers, and IntersectPolygon adds segment intersection to
 * classify a segment. Functions that take an array pointer accept null, and the two Replace
 * functions rewrite the caller's array in place.
 */
#include "OrvelGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The one tolerance of the class; comparisons against it are strict.
double const kTolerance = 0.0001;

// The tolerance is absolute, in the unit of the values compared, and does not grow with large
// coordinates.
bool Close(double a, double b)
{
    return std::fabs(a - b) < kTolerance;
}

// Left squared so that callers compare against a squared radius or length and need no root.
double SquaredDistance(PointF const& a, PointF const& b)
{
    double const dx = double(a.X) - b.X;
    double const dy = double(a.Y) - b.Y;
    return dx * dx + dy * dy;
}

} // namespace

// First cuts to the segment's bounding box widened by half the width, then, for a slanted segment,
// to the strip around its line. The box is half-open: a point exactly on its right or bottom limit
// is out.
bool COrvelGeometry::PointOnLine(PointF p, PointF a, PointF b, int width)
{
    double const h = width / 2.0;
    double const minX = std::min(a.X, b.X), maxX = std::max(a.X, b.X);
    double const minY = std::min(a.Y, b.Y), maxY = std::max(a.Y, b.Y);
    if (!(minX - h <= p.X && p.X < maxX + h && minY - h <= p.Y && p.Y < maxY + h))
        return false;
    // For a segment parallel to an axis the widened box already is the band; this also keeps zero
    // divisors out of the slope and the arctangent below.
    if (Close(a.X, b.X) || Close(a.Y, b.Y))
        return true;

    double const m = (double(b.Y) - a.Y) / (double(b.X) - a.X);
    double const c = a.Y - a.X * m;
    // The intercept of the parallel through p; comparing it with c gives the vertical distance
    // from the line. For (0,0)-(3,4) and width 10, h is 5, the sine is 0.6 and k is about 8.33.
    double const q = p.Y - m * p.X;
    // The perpendicular half-width measured vertically.
    double const k = h / std::sin(std::atan((maxX - minX) / (maxY - minY)));
    return c - k <= q && q <= c + k;
}

bool COrvelGeometry::PointInEllipse(PointF p, float width, float height)
{
    double const a = width / 2.0, b = height / 2.0;
    double const x = p.X, y = p.Y;
    // The ellipse equation multiplied through by a²b², so nothing is divided. With width 4 and
    // height 2, the point (2,0) gives 4 - 4 = 0 and is inside.
    return b * b * x * x + a * a * y * y - a * a * b * b <= 0.0;
}

bool COrvelGeometry::PointInCircle(PointF p, PointF centre, float radius)
{
    return SquaredDistance(p, centre) <= double(radius) * radius;
}

bool COrvelGeometry::DoesCircleTouchHorzOrVertLineSegment(PointF a, PointF b, PointF centre,
                                                          float radius)
{
    // The radius is read as a distance throughout.
    double const r2 = double(radius) * radius;
    // The ends are tested first because the span tests below reject a centre lying beyond either
    // end, even when the circle still reaches that end.
    if (SquaredDistance(centre, a) <= r2 || SquaredDistance(centre, b) <= r2)
        return true;
    if (Close(a.X, b.X)) {
        if (b.Y < a.Y)
            std::swap(a, b);
        return a.Y <= centre.Y && centre.Y <= b.Y && std::fabs(double(centre.X) - a.X) <= radius;
    }
    // Whatever is not vertical is treated as horizontal at a.Y, so the caller must not pass a
    // slanted segment.
    if (b.X < a.X)
        std::swap(a, b);
    return a.X <= centre.X && centre.X <= b.X && std::fabs(double(centre.Y) - a.Y) <= radius;
}

bool COrvelGeometry::IsToTheLeft(PointF a, PointF b, PointF p)
{
    if (Close(a.X, b.X))
        return b.Y > a.Y ? p.X <= a.X : p.X >= a.X;
    double const m = (double(b.Y) - a.Y) / (double(b.X) - a.X);
    if (std::fabs(m) < kTolerance)
        return a.X < b.X ? p.Y >= a.Y : p.Y <= a.Y;
    // The x at which the line passes p's height. For (0,0) to (2,2) and p = (0,1), x0 is 1 and p
    // counts as left. Which side is left flips with the direction of travel and the sign of the
    // slope.
    double const x0 = (p.Y - (a.Y - a.X * m)) / m;
    if ((b.X > a.X && m < 0) || (b.X <= a.X && m >= 0))
        return p.X >= x0;
    return p.X <= x0;
}

// Orders both segments by x, rejects separate bounding boxes, then solves the two line equations.
// Use `out` only after true: the vertical case writes it before its range check.
bool COrvelGeometry::PointOfLineSegmentIntersection(PointF a1, PointF a2, PointF b1, PointF b2,
                                                    PointF& out)
{
    if (a2.X < a1.X)
        std::swap(a1, a2);
    if (b2.X < b1.X)
        std::swap(b1, b2);
    if (a2.X < b1.X || b2.X < a1.X || std::max(a1.Y, a2.Y) < std::min(b1.Y, b2.Y) ||
        std::max(b1.Y, b2.Y) < std::min(a1.Y, a2.Y))
        return false;

    // A lone vertical segment is always A.
    bool const aVertical = Close(a1.X, a2.X);
    bool const bVertical = Close(b1.X, b2.X);
    if (bVertical && aVertical && !Close(b1.X, a1.X))
        return false;
    // After this swap B can be vertical only if both segments are, so the slope of B can be taken
    // once verticalB has been ruled out.
    if (bVertical) {
        std::swap(a1, b1);
        std::swap(a2, b2);
    }
    bool const verticalB = Close(b1.X, b2.X);

    if (Close(a1.Y, a2.Y)) {
        if (Close(b1.Y, a1.Y)) {
            out = b1;
            return true;
        }
        if (Close(b2.Y, a1.Y)) {
            out = b2;
            return true;
        }
    }
    if (verticalB)
        return false;

    double const mB = (double(b2.Y) - b1.Y) / (double(b2.X) - b1.X);
    double const cB = b1.Y - b1.X * mB;
    // Exact equality is enough to avoid dividing by zero; an almost vertical A goes on with a very
    // steep slope. The box test has already placed this x within B's span, so only y remains to be
    // checked.
    if (a1.X == a2.X) {
        double const y = mB * a1.X + cB;
        out = PointF(a1.X, float(y));
        return std::min(a1.Y, a2.Y) <= y && y <= std::max(a1.Y, a2.Y);
    }
    double const mA = (double(a2.Y) - a1.Y) / (double(a2.X) - a1.X);
    // Equal slopes give no single point, so slanted segments lying on top of each other also
    // return false.
    if (std::fabs(mA - mB) < kTolerance)
        return false;
    double const cA = a1.Y - mA * a1.X;
    // From mA·x + cA = mB·x + cB. For (0,0)-(4,4) and (0,4)-(4,0) this is (4 - 0) / (1 + 1) = 2,
    // giving the point (2,2).
    double const x = (cB - cA) / (mA - mB);
    if (a1.X <= x && x <= a2.X && b1.X <= x && x <= b2.X) {
        out = PointF(float(x), float(mA * x + cA));
        return true;
    }
    return false;
}

bool COrvelGeometry::PointOfLineIntersection(SizeF d1, PointF p1, SizeF d2, PointF p2,
                                             PointF& out)
{
    // Each line becomes A·x + B·y = C with (-Height, Width) as its normal, solved by Cramer's
    // rule, so vertical lines need no special case. The determinant scales with the length of both
    // directions; a zero direction therefore counts as parallel.
    double const A1 = -double(d1.Height), B1 = d1.Width;
    double const A2 = -double(d2.Height), B2 = d2.Width;
    double const det = A1 * B2 - B1 * A2;
    if (std::fabs(det) < kTolerance)
        return false;
    double const C1 = A1 * p1.X + B1 * p1.Y;
    double const C2 = A2 * p2.X + B2 * p2.Y;
    out = PointF(float((B2 * C1 - B1 * C2) / det), float((A1 * C2 - A2 * C1) / det));
    return true;
}

bool COrvelGeometry::PointOfLineIntersection(PointF a1, PointF a2, PointF b1, PointF b2,
                                             PointF& out)
{
    return PointOfLineIntersection(SizeF(a2.X - a1.X, a2.Y - a1.Y), a1,
                                   SizeF(b2.X - b1.X, b2.Y - b1.Y), b1, out);
}

bool COrvelGeometry::AreColinear(PointF a, PointF b, PointF p, float tolerance)
{
    double e;
    // The larger difference is the divisor, which keeps the slope within ±1. The error e is
    // measured along the other axis, not perpendicular to the line. If a equals b, the slope is
    // 0/0, e becomes NaN and the result is false.
    if (std::fabs(double(a.X) - b.X) > std::fabs(double(a.Y) - b.Y)) {
        // Mostly across: p must not lie back towards a.
        if ((a.X < b.X && p.X < b.X) || (a.X > b.X && p.X > b.X))
            return false;
        e = (p.Y - (double(p.X) - b.X) * ((double(b.Y) - a.Y) / (double(b.X) - a.X))) - b.Y;
    } else {
        if ((a.Y > b.Y && p.Y > b.Y) || (a.Y < b.Y && p.Y < b.Y))
            return false;
        e = (p.X - (double(p.Y) - b.Y) * ((double(b.X) - a.X) / (double(b.Y) - a.Y))) - b.X;
    }
    return -tolerance < e && e < tolerance;
}

// True when p is no farther from either end than the ends are from each other, which is a
// lens-shaped area and not the segment itself: for (0,0)-(10,0), the point (5,8) passes with 89 <=
// 100.
bool COrvelGeometry::IsBetween(PointF p, PointF a, PointF b)
{
    double const length2 = SquaredDistance(a, b);
    return SquaredDistance(p, a) <= length2 && SquaredDistance(p, b) <= length2;
}

void COrvelGeometry::RotatePointAroundPoint(PointF& p, PointF centre, float cos, float sin)
{
    // Both offsets are taken before p is overwritten, since each new coordinate needs both old
    // ones.
    double const dx = double(p.X) - centre.X;
    double const dy = double(p.Y) - centre.Y;
    p = PointF(float(centre.X + dx * cos - dy * sin), float(centre.Y + dx * sin + dy * cos));
}

void COrvelGeometry::CalculateCosAndSin(float degrees, float& cos, float& sin)
{
    // Note the order: sincosf takes the sine's address first, while this function lists the cosine
    // first.
    float const radians = degrees * 3.1415927f / 180.0f;
    ::sincosf(radians, &sin, &cos);
}

void COrvelGeometry::RotatePointAroundPoint(PointF& p, PointF centre, float degrees)
{
    float cos, sin;
    CalculateCosAndSin(degrees, cos, sin);
    RotatePointAroundPoint(p, centre, cos, sin);
}

void COrvelGeometry::RotatePointsAroundPoint(CAtlArray<PointF>& points, PointF centre,
                                             float degrees)
{
    // Worked out once for the whole array, so every point turns by exactly the same factors.
    float cos, sin;
    CalculateCosAndSin(degrees, cos, sin);
    for (size_t i = 0; i < points.GetCount(); ++i)
        RotatePointAroundPoint(points[i], centre, cos, sin);
}

PointF COrvelGeometry::ConstrainPointToLineSegment(PointF p, PointF a, PointF b)
{
    if (Close(a.X, b.X)) {
        if (b.Y < a.Y)
            std::swap(a, b);
        if (p.Y < a.Y)
            return a;
        if (p.Y > b.Y)
            return b;
        return PointF(a.X, p.Y);
    }
    // With a to the left of b, comparing the x of the foot is enough to tell which end was passed.
    if (b.X < a.X)
        std::swap(a, b);
    if (Close(b.Y, a.Y)) {
        if (p.X < a.X)
            return a;
        if (p.X > b.X)
            return b;
        return PointF(p.X, b.Y);
    }
    double const dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    // Projection of p onto the line as a fraction of its length. For (0,0)-(4,2) and p = (1,3), t
    // is 10 / 20 = 0.5 and the foot is (2,1).
    double const t = ((double(p.X) - a.X) * dx + (double(p.Y) - a.Y) * dy) / (dx * dx + dy * dy);
    double const footX = a.X + t * dx, footY = a.Y + t * dy;
    if (footX < a.X)
        return a;
    if (footX > b.X)
        return b;
    return PointF(float(footX), float(footY));
}

// Judges the bounding box, each side against the tolerance on its own. Null or fewer than two
// points is not tiny.
bool COrvelGeometry::IsTinyPolygon(CAtlArray<PointF>* points, float tolerance)
{
    if (!points || points->GetCount() < 2)
        return false;
    PointF const& first = (*points)[0];
    double minX = first.X, maxX = first.X, minY = first.Y, maxY = first.Y;
    for (size_t i = 1; i < points->GetCount(); ++i) {
        PointF const& q = (*points)[i];
        minX = std::min<double>(minX, q.X);
        maxX = std::max<double>(maxX, q.X);
        minY = std::min<double>(minY, q.Y);
        maxY = std::max<double>(maxY, q.Y);
    }
    return maxX - minX <= tolerance && maxY - minY <= tolerance;
}

void COrvelGeometry::ReplacePolygonWithDot(CAtlArray<PointF>* points)
{
    if (!points || points->GetCount() < 2)
        return;
    size_t const n = points->GetCount();
    double sumX = 0, sumY = 0;
    for (size_t i = 0; i < n; ++i) {
        sumX += (*points)[i].X;
        sumY += (*points)[i].Y;
    }
    // The mean of the corners, not the centre of the area, so a repeated corner weighs twice. It
    // is computed before RemoveAll empties the array.
    PointF const dot(float(sumX / n), float(sumY / n));
    points->RemoveAll();
    points->Add(dot);
}

// Keeps the two points farthest apart, in their original order, by comparing every pair; the time
// grows with the square of the count. On equal distances the first pair found stays.
void COrvelGeometry::ReplacePolygonWithEndPoints(CAtlArray<PointF>* points)
{
    if (!points || points->GetCount() < 3)
        return;
    size_t const n = points->GetCount();
    size_t bestI = 0, bestJ = 1;
    double best = -1.0;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            double const d = SquaredDistance((*points)[i], (*points)[j]);
            if (d > best) {
                best = d;
                bestI = i;
                bestJ = j;
            }
        }
    }
    // Copies, not references, because RemoveAll discards the elements.
    PointF const first = (*points)[bestI];
    PointF const second = (*points)[bestJ];
    points->RemoveAll();
    points->Add(first);
    points->Add(second);
}

// Twice the signed area, positive for corners running clockwise on screen: (0,0), (1,0), (1,1),
// (0,1) gives 2. The index wraps to close the polygon.
double COrvelGeometry::OrientationSum(CAtlArray<PointF> const& points)
{
    size_t const n = points.GetCount();
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        PointF const& a = points[i];
        PointF const& b = points[(i + 1) % n];
        sum += (double(a.X) - b.X) * (double(b.Y) + a.Y);
    }
    return sum;
}

bool COrvelGeometry::IsPolygonInline(CAtlArray<PointF>* points)
{
    if (!points)
        return false;
    if (points->GetCount() < 3)
        return true;
    // The tolerance is applied to twice the area here, not to a distance from a line.
    return std::fabs(OrientationSum(*points)) < kTolerance;
}

bool COrvelGeometry::IsPolygonClockwise(CAtlArray<PointF>* points)
{
    if (!points)
        return false;
    if (points->GetCount() < 3)
        return true;
    // Zero counts as clockwise, so flat polygons do too.
    return OrientationSum(*points) >= 0;
}

bool COrvelGeometry::IsPointOnPolygonEdge(CAtlArray<PointF>* points, PointF p)
{
    if (!points || points->GetCount() < 2)
        return false;
    size_t const n = points->GetCount();
    // The closing edge first, then the edges in order.
    for (size_t i = 0; i < n; ++i) {
        PointF const& start = (*points)[(i + n - 1) % n];
        PointF const& end = (*points)[i];
        // Width 1 accepts points up to half a unit away from the edge.
        if (PointOnLine(p, start, end, 1))
            return true;
    }
    return false;
}

// Counts signed crossings of the edges with a ray running right from p. Any non-zero total is
// inside, so overlapping loops in the same direction do not cancel out.
bool COrvelGeometry::IsPointInPolygon(CAtlArray<PointF>* points, PointF p, bool includeEdge)
{
    if (!points || points->GetCount() == 0)
        return false;
    size_t const n = points->GetCount();
    int winding = 0;
    for (size_t i = 0; i < n; ++i) {
        PointF const& u = (*points)[(i + n - 1) % n];
        PointF const& v = (*points)[i];
        bool const belowU = p.Y <= u.Y;
        bool const belowV = p.Y <= v.Y;
        // Edges wholly on one side of p's height are skipped, horizontal ones included, so u.Y -
        // v.Y below is never zero. Using the same <= for both ends makes a corner at p's height
        // belong to one side, and it is not counted twice.
        if (belowU == belowV)
            continue;
        bool right;
        if (u.X >= p.X && v.X >= p.X)
            right = true;
        else if (u.X < p.X && v.X < p.X)
            right = false;
        else
            right = p.X <= v.X - (double(v.Y) - p.Y) * (double(u.X) - v.X) / (double(u.Y) - v.Y);
        if (right)
            winding += belowU ? -1 : 1;
    }
    if (winding != 0)
        return true;
    return includeEdge && IsPointOnPolygonEdge(points, p);
}

bool COrvelGeometry::IsInPolygon(PointF c1, PointF c2, PointF c3, PointF c4, PointF p,
                                 bool includeEdge)
{
    bool const l1 = IsToTheLeft(c1, c2, p);
    bool const l2 = IsToTheLeft(c2, c3, p);
    bool const l3 = IsToTheLeft(c3, c4, p);
    bool const l4 = IsToTheLeft(c4, c1, p);
    // Four equal answers mean p is on the inner side of all edges, for either corner order.
    // IsToTheLeft counts the line itself as left, so without includeEdge the treatment of a
    // boundary point depends on that order.
    if ((l1 && l2 && l3 && l4) || (!l1 && !l2 && !l3 && !l4))
        return true;
    if (!includeEdge)
        return false;
    CAtlArray<PointF> corners;
    corners.Add(c1);
    corners.Add(c2);
    corners.Add(c3);
    corners.Add(c4);
    return IsPointOnPolygonEdge(&corners, p);
}

int COrvelGeometry::IntersectPolygon(PointF c1, PointF c2, PointF c3, PointF c4, PointF s1,
                                     PointF s2, PointF& out1, PointF& out2)
{
    bool const in1 = IsInPolygon(c1, c2, c3, c4, s1, false);
    bool const in2 = IsInPolygon(c1, c2, c3, c4, s2, false);
    if (in1 && in2)
        return 3;

    PointF const corners[5] = {c1, c2, c3, c4, c1};
    int crossings = 0;
    for (int i = 0; i < 4 && crossings < 2; ++i) {
        // The first hit goes to out1 and the second to out2. A miss may also write to the target,
        // so out2 has meaning only with result 4.
        PointF& target = crossings == 0 ? out1 : out2;
        if (PointOfLineSegmentIntersection(corners[i], corners[i + 1], s1, s2, target))
            ++crossings;
    }

    if (!in1 && !in2) {
        if (crossings == 0)
            return 0;
        if (crossings == 1)
            return 2;
        // Hits arrive in corner order, not along the segment. In the square (0,0), (10,0),
        // (10,10), (0,10), going from (-5,5) to (15,5) finds (10,5) before (0,5); the swap makes
        // out1 the entry.
        if (SquaredDistance(out2, s1) < SquaredDistance(out1, s1))
            std::swap(out1, out2);
        return 4;
    }
    if (crossings == 0)
        return 0;
    return in1 ? 1 : 2;
}
