/*
 * Checks cutting lines and polygons to a rectangle, and polygons to the side of one edge, using
 * points whose results can be worked out by hand. Output arrays belong to the caller and are sized
 * by hand or with SDPolygonClipCapacity. Counts and output points are often preset to impossible
 * values, so that a result which was never written shows up as a failure.
 */
#include <vector>

#include <QPointF>

#include <gtest/gtest.h>

#include "SDLineClipper.h"
#include "SDPolygonClipper.h"

namespace {

void ExpectPoint(PointF const& p, float x, float y)
{
    // Allows for a few units of float rounding, as crossing points are computed.
    EXPECT_FLOAT_EQ(p.X, x);
    EXPECT_FLOAT_EQ(p.Y, y);
}

TEST(LineClipping, OutcodesNameTheSidesAPointIsBeyond)
{
    // The codes add up one bit per side: 1 beyond ymax, 2 before ymin, 4 before xmin and 8 beyond
    // xmax. So (15, -5) gives 8 + 2 = 10. Points on the border count as inside: (10, 10) gives 0.
    struct Case {
        float x, y;
        int code;
    } const cases[] = {
        {5, 5, 0},   {10, 10, 0}, {0, 0, 0},   {15, -5, 8 + 2}, {-1, 5, 4},
        {5, 11, 1},  {11, 11, 9}, {-1, -1, 6}, {-1, 11, 5},
    };
    for (Case const& c : cases)
        EXPECT_EQ(SDComputeOutcode(0, 0, 10, 10, c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST(LineClipping, SegmentsAreCutToTheRectangle)
{
    // The order of the end points is kept, as the reversed line shows. The last line obeys x + y =
    // -2 and passes x = 0 at y = -2, so it misses the rectangle although its ends lie beyond
    // different sides.
    struct Case {
        PointF p0, p1;
        bool visible;
        PointF out0, out1;
    } const cases[] = {
        {PointF(-5, 5), PointF(15, 5), true, PointF(0, 5), PointF(10, 5)},
        {PointF(2, 3), PointF(7, 8), true, PointF(2, 3), PointF(7, 8)},
        {PointF(5, -5), PointF(5, 20), true, PointF(5, 0), PointF(5, 10)},
        {PointF(15, 5), PointF(5, 5), true, PointF(10, 5), PointF(5, 5)},
        // touches the corner only
        {PointF(-5, 5), PointF(5, -5), true, PointF(0, 0), PointF(0, 0)},
        // both before xmin
        {PointF(-5, -5), PointF(-1, 20), false, PointF(), PointF()},
        // crosses the corner region outside
        {PointF(-5, 3), PointF(3, -5), false, PointF(), PointF()},
    };
    for (Case const& c : cases) {
        PointF a(-99, -99), b(-99, -99);
        EXPECT_EQ(SDClipLine(0, 0, 10, 10, &c.p0, &c.p1, &a, &b), c.visible)
            << c.p0.X << "," << c.p0.Y;
        // The output points are compared only for visible lines; nothing is expected of them
        // otherwise.
        if (c.visible) {
            ExpectPoint(a, c.out0.X, c.out0.Y);
            ExpectPoint(b, c.out1.X, c.out1.Y);
        }
    }
}

TEST(PolygonClipping, TriangleAgainstARectangleKeepsCornerRepeats)
{
    PointF const triangle[] = {PointF(5, -5), PointF(15, 5), PointF(5, 15)};
    std::vector<PointF> out(size_t(SDPolygonClipCapacity(3)));
    int count = -1;
    EXPECT_EQ(SDPolygonClip(triangle, out.data(), 3, &count, RectF(0, 0, 10, 10)), 0);
    // Two sides of the triangle pass exactly through the corners (10, 0) and (10, 10). Each corner
    // comes out twice, and callers have to accept such repeated points.
    float const expected[][2] = {{5, 10}, {5, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}};
    // Stops the test, because the loop below reads six points.
    ASSERT_EQ(count, 6);
    for (int i = 0; i < 6; ++i)
        ExpectPoint(out[size_t(i)], expected[i][0], expected[i][1]);

    // The double-precision form gives the same points.
    QPointF const qtTriangle[] = {QPointF(5, -5), QPointF(15, 5), QPointF(5, 15)};
    std::vector<QPointF> qtOut(size_t(SDPolygonClipCapacity(3)));
    count = -1;
    EXPECT_EQ(SDPolygonClip(qtTriangle, qtOut.data(), 3, &count, RectF(0, 0, 10, 10)), 0);
    ASSERT_EQ(count, 6);
    // Its crossing factor is rounded to single precision, as the float form's.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(qtOut[size_t(i)].x(), expected[i][0], 1e-5) << i;
        EXPECT_NEAR(qtOut[size_t(i)].y(), expected[i][1], 1e-5) << i;
    }
}

TEST(PolygonClipping, InsideComesOutUnchangedAndOutsideVanishes)
{
    PointF const square[] = {PointF(2, 2), PointF(8, 2), PointF(8, 8), PointF(2, 8)};
    PointF out[32];
    int count = -1;
    SDPolygonClip(square, out, 4, &count, RectF(0, 0, 10, 10));
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; ++i)
        ExpectPoint(out[i], square[i].X, square[i].Y);

    PointF const far[] = {PointF(20, 20), PointF(30, 20), PointF(30, 30)};
    count = -1;
    SDPolygonClip(far, out, 3, &count, RectF(0, 0, 10, 10));
    EXPECT_EQ(count, 0);
    // Set back to -1 so that the 0 must come from the next call and not from the one before.
    count = -1;
    SDPolygonClip(square, out, 0, &count, RectF(0, 0, 10, 10));
    EXPECT_EQ(count, 0);
    count = -1;
    // A negative count is treated like an empty polygon.
    SDPolygonClip(square, out, -3, &count, PointF(0, 0), PointF(0, 10), true);
    EXPECT_EQ(count, 0);
}

TEST(PolygonClipping, OneEdgeKeepsTheSideTheFlagNames)
{
    PointF const square[] = {PointF(-4, 1), PointF(4, 1), PointF(4, 3), PointF(-4, 3)};
    // The flag and the direction of the edge decide together. Turning the edge round or changing
    // the flag swaps the kept half; doing both keeps the same half.
    struct Case {
        PointF e0, e1;
        bool side;
        float keptX; // every kept point lies on this side of x = 0
        bool keptBelow;
    } const cases[] = {
        {PointF(0, 0), PointF(0, 10), true, -4, false},
        {PointF(0, 0), PointF(0, 10), false, 4, false},
        {PointF(0, 10), PointF(0, 0), true, 4, false},
        {PointF(0, 10), PointF(0, 0), false, -4, false},
    };
    for (Case const& c : cases) {
        PointF out[16];
        int count = -1;
        SDPolygonClip(square, out, 4, &count, c.e0, c.e1, c.side);
        // Two corners of the square survive and two crossings with x = 0 are added.
        ASSERT_EQ(count, 4);
        bool sawFarCorner = false;
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(c.keptX < 0 ? out[i].X <= 0 : out[i].X >= 0);
            // An exact comparison works here because corners on the kept side are passed through
            // without calculation.
            sawFarCorner |= out[i].X == c.keptX;
        }
        EXPECT_TRUE(sawFarCorner);
    }
    // A degenerate edge has no inside.
    PointF out[16];
    int count = -1;
    SDPolygonClip(square, out, 4, &count, PointF(1, 1), PointF(1, 1), true);
    EXPECT_EQ(count, 0);
}

TEST(PolygonClipping, SlopedEdgesKeepTheSameHandedness)
{
    // Walking down-right on screen, the right-hand side is below-left.
    PointF const points[] = {PointF(0, 10), PointF(10, 0)};
    // A polygon of one point turns the clipper into a plain test of which side that point is on.
    PointF out[8];
    int count = -1;
    SDPolygonClip(points, out, 1, &count, PointF(0, 0), PointF(10, 10), true);
    ASSERT_EQ(count, 1);
    ExpectPoint(out[0], 0, 10);
    // (10, 0) lies on the other side of the diagonal: dropped with true, and kept with false in
    // the call after it.
    SDPolygonClip(points + 1, out, 1, &count, PointF(0, 0), PointF(10, 10), true);
    EXPECT_EQ(count, 0);
    SDPolygonClip(points + 1, out, 1, &count, PointF(0, 0), PointF(10, 10), false);
    EXPECT_EQ(count, 1);
}

TEST(PolygonClipping, ManyCrossingsStayWithinTheStatedCapacity)
{
    // A zigzag that leaves and re-enters the rectangle on every side.
    std::vector<PointF> zigzag;
    for (int i = 0; i < 200; ++i) {
        // t runs from 0 to 99.5. Even points start at (150, -50) and odd ones near (-50, 150), so
        // successive points jump across the rectangle.
        float const t = float(i) * 0.5f;
        zigzag.push_back(i % 2 ? PointF(-50 + t, 150 - t) : PointF(150 - t, -50 + t));
    }
    int const capacity = SDPolygonClipCapacity(int(zigzag.size()));
    // One slot more than the stated capacity, filled with a marker; the last check finds it
    // changed if the clipper wrote past its limit.
    std::vector<PointF> out(size_t(capacity) + 1, PointF(-7, -7));
    int count = -1;
    SDPolygonClip(zigzag.data(), out.data(), int(zigzag.size()), &count, RectF(0, 0, 100, 100));
    // More points come out than the 200 that went in, so an output array sized like the input
    // would be too small.
    EXPECT_GT(count, int(zigzag.size()));
    EXPECT_LE(count, capacity);
    for (int i = 0; i < count; ++i) {
        // The small margin allows for float rounding at the crossings.
        EXPECT_GE(out[size_t(i)].X, -0.001f);
        EXPECT_LE(out[size_t(i)].X, 100.001f);
    }
    ExpectPoint(out[size_t(capacity)], -7, -7);
}

} // namespace
