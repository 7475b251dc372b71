/*
 * Pins down the geometry helpers by tables of points and expected answers, chiefly at borders:
 * what counts as on, inside, left or between, and what null, empty or very small polygons give.
 * Point arrays are refilled between cases and passed by pointer or reference, and some helpers
 * rewrite them in place. Functions with output points are also checked for leaving these alone
 * when they find no intersection. Coordinates are read with y growing downward where a turn is
 * called clockwise.
 */
#include <initializer_list>

#include <gtest/gtest.h>

#include "OrvelGeometry.h"

namespace {

typedef COrvelGeometry G;

// Empties the array first, so one array can serve several cases in a test.
void Fill(CAtlArray<PointF>& array, std::initializer_list<PointF> points)
{
    array.RemoveAll();
    for (PointF const& p : points)
        array.Add(p);
}

void ExpectPoint(PointF const& p, float x, float y, float tolerance = 1e-4f)
{
    EXPECT_NEAR(p.X, x, tolerance);
    EXPECT_NEAR(p.Y, y, tolerance);
}

struct PointCase {
    PointF p;
    bool expected;
};

} // namespace

TEST(OrvelGeometry, PointOnLineUsesAHalfOpenBoxAndAPerpendicularBand)
{
    PointF const o(0, 0), east(10, 0), diagonal(10, 10);
    // With width 1 the box from (0, 0) to (10, 0) reaches from -0.5 up to but not including 10.5
    // in x, and from -0.5 up to but not including 0.5 in y. On the diagonal the half width of 0.5
    // is measured across the line, which is 0.5 * 1.414 = 0.707 vertically: 5.6 is 0.6 away and
    // counts, 5.8 is 0.8 away and does not. In the last case the point is 0.000015 beside the line
    // with width 0 and still counts.
    struct Case {
        PointF p, a, b;
        int width;
        bool expected;
    } const cases[] = {
        {PointF(5, 0.4f), o, east, 1, true},
        {PointF(10.5f, 0), o, east, 1, false}, // high edge of the box excluded
        {PointF(-0.5f, 0), o, east, 1, true},  // low edge included
        {PointF(5, -0.5f), o, east, 1, true},
        {PointF(5, 0.5f), o, east, 1, false},
        {PointF(5, 5.6f), o, diagonal, 1, true},
        {PointF(5, 5.8f), o, diagonal, 1, false}, // vertical half-height ~0.707
        {PointF(5, 4.4f), diagonal, o, 1, true},  // direction does not matter
        {PointF(5, 4.2f), o, diagonal, 1, false},
        {PointF(5, 6.9f), o, diagonal, 4, true},
        {PointF(0.00002f, 7), PointF(0, 0), PointF(0.00005f, 10), 0, true}, // vertical
    };
    for (Case const& c : cases)
        EXPECT_EQ(G::PointOnLine(c.p, c.a, c.b, c.width), c.expected)
            << c.p.X << "," << c.p.Y << " width " << c.width;
}

TEST(OrvelGeometry, CirclesAndEllipsesCountTheirBoundaryAsInside)
{
    // The offset (3, 4) has length 5, exactly the radius; 0.01 more in y is outside.
    EXPECT_TRUE(G::PointInCircle(PointF(13, 14), PointF(10, 10), 5));
    EXPECT_FALSE(G::PointInCircle(PointF(13, 14.01f), PointF(10, 10), 5));
    // The ellipse is centred on the origin and given by its full width and height, so 10 and 4
    // mean half axes of 5 and 2.
    EXPECT_TRUE(G::PointInEllipse(PointF(5, 0), 10, 4));
    EXPECT_FALSE(G::PointInEllipse(PointF(5.1f, 0), 10, 4));
    EXPECT_TRUE(G::PointInEllipse(PointF(0, -2), 10, 4));
    EXPECT_FALSE(G::PointInEllipse(PointF(0, 2.1f), 10, 4));
}

TEST(OrvelGeometry, CircleTouchesAxisParallelSegments)
{
    PointF const a(0, 0), b(10, 0);
    // The distance equals the radius, and touching is enough.
    EXPECT_TRUE(G::DoesCircleTouchHorzOrVertLineSegment(a, b, PointF(5, 2), 2));
    EXPECT_FALSE(G::DoesCircleTouchHorzOrVertLineSegment(a, b, PointF(5, 2.5f), 2));
    // Beyond the end of the segment the distance to the end point decides: from (-1, 1) to (0, 0)
    // it is 1.414, less than 1.5. In the next case it is 2.
    EXPECT_TRUE(G::DoesCircleTouchHorzOrVertLineSegment(a, b, PointF(-1, 1), 1.5f)); // end
    EXPECT_FALSE(G::DoesCircleTouchHorzOrVertLineSegment(a, b, PointF(-2, 0), 1.5f));
    // The ends are given from high to low y, so their order must not matter.
    EXPECT_TRUE(G::DoesCircleTouchHorzOrVertLineSegment(PointF(3, 10), PointF(3, 0),
                                                        PointF(4, 5), 1));
}

TEST(OrvelGeometry, IsToTheLeftCountsTheLineItselfAsLeft)
{
    // The expected answers agree with (b - a) x (p - a) >= 0. For the line from (0, 0) to (10,
    // 10), the point (5, 6) gives 10 * 6 - 10 * 5 = 10 and is left, while (6, 5) gives -10 and is
    // not. Swapping a and b swaps the sides, except for points on the line. Left is meant with y
    // growing upward: along (0, 0) to (10, 0), y = 1 is left.
    struct Case {
        PointF a, b, p;
        bool expected;
    } const cases[] = {
        {PointF(0, 0), PointF(0, 10), PointF(-1, 5), true},
        {PointF(0, 0), PointF(0, 10), PointF(1, 5), false},
        {PointF(0, 0), PointF(0, 10), PointF(0, 5), true},
        {PointF(0, 10), PointF(0, 0), PointF(1, 5), true},
        {PointF(0, 0), PointF(10, 0), PointF(5, 1), true},
        {PointF(0, 0), PointF(10, 0), PointF(5, -1), false},
        {PointF(10, 0), PointF(0, 0), PointF(5, -1), true},
        {PointF(0, 0), PointF(10, 10), PointF(6, 5), false},
        {PointF(0, 0), PointF(10, 10), PointF(5, 6), true},
        {PointF(0, 0), PointF(10, 10), PointF(5, 5), true},
        {PointF(10, 10), PointF(0, 0), PointF(6, 5), true},
        {PointF(0, 10), PointF(10, 0), PointF(6, 6), true},
        {PointF(0, 10), PointF(10, 0), PointF(4, 4), false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(G::IsToTheLeft(c.a, c.b, c.p), c.expected)
            << "(" << c.a.X << "," << c.a.Y << ")->(" << c.b.X << "," << c.b.Y << ") p "
            << c.p.X << "," << c.p.Y;
}

TEST(OrvelGeometry, SegmentIntersections)
{
    PointF out(-1, -1);
    EXPECT_TRUE(G::PointOfLineSegmentIntersection(PointF(0, 0), PointF(10, 10), PointF(0, 10),
                                                  PointF(10, 0), out));
    ExpectPoint(out, 5, 5);
    // Touching counts: the second segment starts on the first.
    EXPECT_TRUE(G::PointOfLineSegmentIntersection(PointF(0, 0), PointF(10, 0), PointF(5, 0),
                                                  PointF(5, 10), out));
    ExpectPoint(out, 5, 0);
    EXPECT_TRUE(G::PointOfLineSegmentIntersection(PointF(5, 10), PointF(5, -10), PointF(10, 5),
                                                  PointF(0, 5), out));
    ExpectPoint(out, 5, 5);

    out = PointF(-1, -1);
    EXPECT_FALSE(G::PointOfLineSegmentIntersection(PointF(0, 0), PointF(10, 10), PointF(0, 2),
                                                   PointF(10, 12), out)); // parallel
    EXPECT_FALSE(G::PointOfLineSegmentIntersection(PointF(0, 0), PointF(4, 4), PointF(6, 0),
                                                   PointF(10, -4), out)); // boxes apart
    // The lines would meet at (5, 5), but the second segment stops at (4, 6).
    EXPECT_FALSE(G::PointOfLineSegmentIntersection(PointF(0, 0), PointF(10, 10), PointF(0, 10),
                                                   PointF(4, 6), out)); // lines cross later
    EXPECT_FALSE(G::PointOfLineSegmentIntersection(PointF(0, 0), PointF(0, 10), PointF(3, 0),
                                                   PointF(3, 10), out)); // two verticals
    // None of the four failures above may have written to the output point.
    ExpectPoint(out, -1, -1);
}

TEST(OrvelGeometry, LineIntersectionOfInfiniteLines)
{
    PointF out(-1, -1);
    EXPECT_TRUE(G::PointOfLineIntersection(PointF(0, 0), PointF(1, 1), PointF(0, 2),
                                           PointF(1, 1), out));
    ExpectPoint(out, 1, 1);
    // This overload takes each line as a direction and a point on it: the first is y = 3, the
    // second x = 7.
    EXPECT_TRUE(G::PointOfLineIntersection(SizeF(1, 0), PointF(0, 3), SizeF(0, 1),
                                           PointF(7, -20), out));
    ExpectPoint(out, 7, 3); // beyond both given points
    out = PointF(-1, -1);
    EXPECT_FALSE(G::PointOfLineIntersection(PointF(0, 0), PointF(1, 1), PointF(0, 2),
                                            PointF(1, 3), out));
    ExpectPoint(out, -1, -1);
}

TEST(OrvelGeometry, ColinearAndBetween)
{
    // The third point must carry on past the second. (5, 0.5) lies exactly on the line but turns
    // back, so it fails.
    EXPECT_TRUE(G::AreColinear(PointF(0, 0), PointF(10, 1), PointF(20, 2), 0.01f));
    EXPECT_FALSE(G::AreColinear(PointF(0, 0), PointF(10, 1), PointF(20, 2.5f), 0.1f));
    EXPECT_FALSE(G::AreColinear(PointF(0, 0), PointF(10, 1), PointF(5, 0.5f), 0.1f)); // back
    // On a vertical line the offset is sideways: 0.05 is within the tolerance of 0.1, while an
    // offset equal to the tolerance already fails.
    EXPECT_TRUE(G::AreColinear(PointF(0, 10), PointF(0, 0), PointF(0.05f, -5), 0.1f));
    EXPECT_FALSE(G::AreColinear(PointF(0, 10), PointF(0, 0), PointF(0.1f, -5), 0.1f));

    // True does not mean that the point is on the segment: (5, 3) is accepted although it lies 3
    // beside it, and (5, 9) is too far off. The end points themselves count as between.
    EXPECT_TRUE(G::IsBetween(PointF(5, 3), PointF(0, 0), PointF(10, 0)));
    EXPECT_TRUE(G::IsBetween(PointF(0, 0), PointF(0, 0), PointF(10, 0)));
    EXPECT_FALSE(G::IsBetween(PointF(11, 0), PointF(0, 0), PointF(10, 0)));
    EXPECT_FALSE(G::IsBetween(PointF(5, 9), PointF(0, 0), PointF(10, 0)));
}

TEST(OrvelGeometry, RotationsTurnClockwiseOnScreen)
{
    PointF p(1, 0);
    G::RotatePointAroundPoint(p, PointF(0, 0), 90.0f);
    ExpectPoint(p, 0, 1, 1e-6f);

    float cos = 0, sin = 0;
    // The angle is in degrees, and the results come back through the last two arguments. The
    // overload below takes them ready made, so one angle can serve many points.
    G::CalculateCosAndSin(180, cos, sin);
    EXPECT_NEAR(cos, -1, 1e-6);
    EXPECT_NEAR(sin, 0, 1e-6);
    PointF q(12, 10);
    G::RotatePointAroundPoint(q, PointF(10, 10), cos, sin);
    ExpectPoint(q, 8, 10);

    CAtlArray<PointF> points;
    Fill(points, {PointF(11, 10), PointF(10, 12)});
    G::RotatePointsAroundPoint(points, PointF(10, 10), -90);
    // A negative angle turns the other way: the offset (1, 0) becomes (0, -1) and (0, 2) becomes
    // (2, 0).
    ExpectPoint(points[0], 10, 9);
    ExpectPoint(points[1], 12, 10);
}

TEST(OrvelGeometry, ConstrainPointToLineSegment)
{
    // The point is dropped at a right angle onto the line and then held between the ends. For (0,
    // 2) on the segment from (0, 0) to (2, 4) the share is (0 * 2 + 2 * 4) / 20 = 0.4, which gives
    // (0.8, 1.6). For (9, 9) the foot would lie beyond (2, 4), so that end is returned, whichever
    // way round the segment is given.
    struct Case {
        PointF p, a, b, expected;
    } const cases[] = {
        {PointF(5, 7), PointF(0, 0), PointF(10, 0), PointF(5, 0)},
        {PointF(-3, 1), PointF(0, 0), PointF(10, 0), PointF(0, 0)},
        {PointF(13, 1), PointF(10, 0), PointF(0, 0), PointF(10, 0)},
        {PointF(0, 2), PointF(0, 0), PointF(2, 4), PointF(0.8f, 1.6f)},
        {PointF(5, 0), PointF(0, 0), PointF(2, 4), PointF(1, 2)},
        {PointF(9, 9), PointF(2, 4), PointF(0, 0), PointF(2, 4)},
        {PointF(-5, -5), PointF(0, 0), PointF(2, 4), PointF(0, 0)},
        {PointF(4, 5), PointF(1, 10), PointF(1, 0), PointF(1, 5)},
        {PointF(4, -5), PointF(1, 10), PointF(1, 0), PointF(1, 0)},
    };
    for (Case const& c : cases)
        ExpectPoint(G::ConstrainPointToLineSegment(c.p, c.a, c.b), c.expected.X, c.expected.Y);
}

TEST(OrvelGeometry, TinyPolygonsBecomeDotsAndLinesBecomeEndPoints)
{
    CAtlArray<PointF> points;
    // Null and a single point are not tiny polygons, so a polygon already reduced to a dot is not
    // reported again.
    EXPECT_FALSE(G::IsTinyPolygon(nullptr, 1));
    Fill(points, {PointF(3, 3)});
    EXPECT_FALSE(G::IsTinyPolygon(&points, 1));
    Fill(points, {PointF(0, 0), PointF(0.1f, 0.05f)});
    // An extent equal to the limit still counts as tiny; 0.11 below does not.
    EXPECT_TRUE(G::IsTinyPolygon(&points, 0.1f));
    Fill(points, {PointF(0, 0), PointF(0.11f, 0)});
    EXPECT_FALSE(G::IsTinyPolygon(&points, 0.1f));

    Fill(points, {PointF(0, 0), PointF(2, 4), PointF(4, 2)});
    G::ReplacePolygonWithDot(&points);
    ASSERT_EQ(points.GetCount(), 1u);
    // The result agrees with the mean of the corners, (0 + 2 + 4) / 3 = 2 in both x and y.
    ExpectPoint(points[0], 2, 2);
    G::ReplacePolygonWithDot(&points); // a single point stays
    ASSERT_EQ(points.GetCount(), 1u);
    G::ReplacePolygonWithDot(nullptr);

    Fill(points, {PointF(0, 0), PointF(1, 1), PointF(3, 3), PointF(2, 2)});
    // The two points farthest apart survive, not the first and last: (3, 3) stays and the final
    // (2, 2) goes.
    G::ReplacePolygonWithEndPoints(&points);
    ASSERT_EQ(points.GetCount(), 2u);
    ExpectPoint(points[0], 0, 0);
    ExpectPoint(points[1], 3, 3);

    // Ties keep the earlier pair, first point first.
    Fill(points, {PointF(1, 0), PointF(0, 1), PointF(-1, 0), PointF(0, -1)});
    // Both diagonals have length 2; the pair starting at index 0 is found first and wins.
    G::ReplacePolygonWithEndPoints(&points);
    ASSERT_EQ(points.GetCount(), 2u);
    ExpectPoint(points[0], 1, 0);
    ExpectPoint(points[1], -1, 0);

    Fill(points, {PointF(0, 0), PointF(5, 5)});
    G::ReplacePolygonWithEndPoints(&points); // fewer than 3: unchanged
    ASSERT_EQ(points.GetCount(), 2u);
}

TEST(OrvelGeometry, PolygonOrientationAndFlatness)
{
    CAtlArray<PointF> points;
    // Null gives false for both questions, so a false from either does not prove the opposite.
    EXPECT_FALSE(G::IsPolygonClockwise(nullptr));
    EXPECT_FALSE(G::IsPolygonInline(nullptr));
    Fill(points, {PointF(0, 0), PointF(1, 0)});
    EXPECT_TRUE(G::IsPolygonClockwise(&points));
    EXPECT_TRUE(G::IsPolygonInline(&points));

    Fill(points, {PointF(0, 0), PointF(1, 0), PointF(1, 1), PointF(0, 1)});
    // Clockwise is as seen on screen, with y downward: right along the top, then down. The same
    // square listed backwards gives false.
    EXPECT_TRUE(G::IsPolygonClockwise(&points));
    EXPECT_FALSE(G::IsPolygonInline(&points));
    Fill(points, {PointF(0, 1), PointF(1, 1), PointF(1, 0), PointF(0, 0)});
    EXPECT_FALSE(G::IsPolygonClockwise(&points));

    Fill(points, {PointF(0, 0), PointF(1, 1), PointF(2, 2)});
    EXPECT_TRUE(G::IsPolygonInline(&points));
    EXPECT_TRUE(G::IsPolygonClockwise(&points)); // a zero sum counts as clockwise
    // A deviation of 0.01 in one corner is enough to make the polygon no longer flat.
    Fill(points, {PointF(0, 0), PointF(1, 1), PointF(2, 2.01f)});
    EXPECT_FALSE(G::IsPolygonInline(&points));
}

TEST(OrvelGeometry, PointsOnTheEdgesOfASquare)
{
    CAtlArray<PointF> square;
    Fill(square, {PointF(0, 0), PointF(10, 0), PointF(10, 10), PointF(0, 10)});
    // The edge from the last point back to the first is tested too: (0, 5) lies on that closing
    // edge. (5, -0.6) is just outside the half pixel allowed on either side.
    PointCase const cases[] = {
        {PointF(5, 0), true},  {PointF(10, 5), true}, {PointF(5, 10), true},
        {PointF(0, 5), true},  {PointF(5, 5), false}, {PointF(5, -0.6f), false},
    };
    for (PointCase const& c : cases)
        EXPECT_EQ(G::IsPointOnPolygonEdge(&square, c.p), c.expected) << c.p.X << "," << c.p.Y;

    CAtlArray<PointF> single;
    Fill(single, {PointF(5, 0)});
    // A single point has no edge, not even for a query at that very point.
    EXPECT_FALSE(G::IsPointOnPolygonEdge(&single, PointF(5, 0)));
    CAtlArray<PointF> none;
    EXPECT_FALSE(G::IsPointOnPolygonEdge(&none, PointF(5, 0)));
}

TEST(OrvelGeometry, PointsInASquareByWindingNumber)
{
    CAtlArray<PointF> square;
    Fill(square, {PointF(0, 0), PointF(10, 0), PointF(10, 10), PointF(0, 10)});
    // The answers fit a ray towards larger x in which upward and downward crossings cancel. From
    // (5, 5) it meets just the right side, so the sum is not zero. From (0, 5) the left side at x
    // = 0 counts as well and cancels the right one, so the point is inside only with the edge
    // test.
    struct Case {
        PointF p;
        bool withoutEdge, withEdge;
    } const cases[] = {
        {PointF(5, 5), true, true},
        {PointF(10, 5), true, true},    // a crossing at p's own x counts
        {PointF(0, 5), false, true},    // left edge only with the edge test
        {PointF(10.2f, 5), false, true}, // inside the 1-pixel band of the right edge
        {PointF(20, 5), false, false},
        {PointF(5, -3), false, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(G::IsPointInPolygon(&square, c.p, false), c.withoutEdge) << c.p.X;
        EXPECT_EQ(G::IsPointInPolygon(&square, c.p, true), c.withEdge) << c.p.X;
    }
    EXPECT_FALSE(G::IsPointInPolygon(nullptr, PointF(5, 5), true));

    // Winding, not odd-even: a doubly wound square still holds its inside.
    CAtlArray<PointF> twice;
    Fill(twice, {PointF(0, 0), PointF(10, 0), PointF(10, 10), PointF(0, 10), PointF(0, 0),
                 PointF(10, 0), PointF(10, 10), PointF(0, 10)});
    // The ray meets the right side twice in the same direction, so the winding number is 2 in
    // size; an odd-even count would call the point outside.
    EXPECT_TRUE(G::IsPointInPolygon(&twice, PointF(5, 5), false));
}

TEST(OrvelGeometry, IsInPolygonAcceptsEitherCornerOrder)
{
    PointF const c1(0, 0), c2(10, 0), c3(10, 10), c4(0, 10);
    EXPECT_TRUE(G::IsInPolygon(c1, c2, c3, c4, PointF(5, 5), false));
    // Listing the corners backwards changes the sign of the winding but not the answer.
    EXPECT_TRUE(G::IsInPolygon(c4, c3, c2, c1, PointF(5, 5), false));
    EXPECT_FALSE(G::IsInPolygon(c1, c2, c3, c4, PointF(15, 5), false));
    EXPECT_FALSE(G::IsInPolygon(c1, c2, c3, c4, PointF(10.3f, 5), false));
    EXPECT_TRUE(G::IsInPolygon(c1, c2, c3, c4, PointF(10.3f, 5), true));

    // A turned square (diamond).
    PointF const d1(5, 0), d2(10, 5), d3(5, 10), d4(0, 5);
    EXPECT_TRUE(G::IsInPolygon(d1, d2, d3, d4, PointF(5, 5), false));
    // (1, 1) is within the box around the diamond but beyond its side from (0, 5) to (5, 0), so
    // testing the box alone would be wrong.
    EXPECT_FALSE(G::IsInPolygon(d1, d2, d3, d4, PointF(1, 1), false));
}

// The code tells how the segment from s1 to s2 meets the polygon: 0 it stays outside, 1 it starts
// inside and leaves, 2 it starts outside and enters, 3 both ends are inside without a crossing, 4
// it passes through. For 1 and 2 the crossing is in the first output point; for 4 both are set, in
// the order met from s1.
TEST(OrvelGeometry, IntersectPolygonCodes)
{
    PointF const c1(0, 0), c2(10, 0), c3(10, 10), c4(0, 10);
    PointF out1(-1, -1), out2(-1, -1);

    EXPECT_EQ(G::IntersectPolygon(c1, c2, c3, c4, PointF(5, 5), PointF(15, 5), out1, out2), 1);
    ExpectPoint(out1, 10, 5);

    EXPECT_EQ(G::IntersectPolygon(c1, c2, c3, c4, PointF(15, 5), PointF(5, 5), out1, out2), 2);
    ExpectPoint(out1, 10, 5);

    EXPECT_EQ(G::IntersectPolygon(c1, c2, c3, c4, PointF(-5, 5), PointF(15, 5), out1, out2), 4);
    ExpectPoint(out1, 0, 5);
    ExpectPoint(out2, 10, 5);
    EXPECT_EQ(G::IntersectPolygon(c1, c2, c3, c4, PointF(15, 5), PointF(-5, 5), out1, out2), 4);
    ExpectPoint(out1, 10, 5); // the entry seen from s1
    ExpectPoint(out2, 0, 5);

    // Reset so that code 3 can be seen to leave the first output point alone.
    out1 = PointF(-1, -1);
    EXPECT_EQ(G::IntersectPolygon(c1, c2, c3, c4, PointF(2, 2), PointF(8, 8), out1, out2), 3);
    ExpectPoint(out1, -1, -1);

    EXPECT_EQ(G::IntersectPolygon(c1, c2, c3, c4, PointF(20, 5), PointF(30, 5), out1, out2), 0);

    // An end lying on an edge counts as inside: the segment enters there.
    EXPECT_EQ(G::IntersectPolygon(c1, c2, c3, c4, PointF(5, -5), PointF(5, 0), out1, out2), 2);
    ExpectPoint(out1, 5, 0);
}
