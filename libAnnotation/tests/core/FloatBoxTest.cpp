/*
 * Exercises a box stored as four separate corners, which can be rotated about a given point and
 * still answer whether a point lies inside.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "FloatBox.h"

namespace {

// Corners run top-left, top-right, bottom-left, bottom-right, so 0 and 3 are diagonal opposites.
CFloatBox BoxOf(float x, float y, float w, float h)
{
    CFloatBox b;
    b.x0 = x;
    b.y0 = y;
    b.x1 = x + w;
    b.y1 = y;
    b.x2 = x;
    b.y2 = y + h;
    b.x3 = x + w;
    b.y3 = y + h;
    return b;
}

} // namespace

TEST(FloatBox, QuarterTurnAboutTheCentreSwapsWidthAndHeight)
{
    CFloatBox b = BoxOf(0, 0, 40, 20);
    // The turn maps an offset (dx, dy) from the centre to (-dy, dx). Corner 0 has offset (-20,
    // -10), which becomes (10, -20) and lands on (30, -10).
    b.RotateAroundArbitraryCenter(90, PointF(20, 10));
    // Clockwise on screen: corner 0 (top-left) goes to the top-right.
    EXPECT_NEAR(b.x0, 30, 1e-4);
    EXPECT_NEAR(b.y0, -10, 1e-4);
    EXPECT_NEAR(b.x3, 10, 1e-4);
    EXPECT_NEAR(b.y3, 30, 1e-4);
    EXPECT_NEAR(std::fabs(b.x3 - b.x0), 20, 1e-4);
    EXPECT_NEAR(std::fabs(b.y3 - b.y0), 40, 1e-4);
}

TEST(FloatBox, FullTurnReturnsTheCorners)
{
    CFloatBox b = BoxOf(3, 4, 50, 60);
    b.RotateAroundArbitraryCenter(360, PointF(-7, 11));
    CFloatBox const o = BoxOf(3, 4, 50, 60);
    float const got[8] = {b.x0, b.y0, b.x1, b.y1, b.x2, b.y2, b.x3, b.y3};
    float const want[8] = {o.x0, o.y0, o.x1, o.y1, o.x2, o.y2, o.x3, o.y3};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4) << i;
}

TEST(FloatBox, InsideIsHalfOpenAndWorksForTurnedBoxes)
{
    CFloatBox b = BoxOf(0, 0, 10, 10);
    EXPECT_TRUE(b.IsInside(PointF(0, 0)));
    EXPECT_TRUE(b.IsInside(PointF(9.99f, 5)));
    EXPECT_FALSE(b.IsInside(PointF(10, 5)));
    EXPECT_FALSE(b.IsInside(PointF(5, 10)));

    b.RotateAroundArbitraryCenter(180, PointF(5, 5)); // corner 0 now bottom-right
    EXPECT_GT(b.x0, b.x3);
    EXPECT_TRUE(b.IsInside(PointF(5, 5)));
    // Corner 0 is now (10, 10) and corner 3 is (0, 0), so a check that took x0 as the left edge
    // would reject this point.
    EXPECT_TRUE(b.IsInside(PointF(1, 9)));
    EXPECT_FALSE(b.IsInside(PointF(11, 5)));
}
