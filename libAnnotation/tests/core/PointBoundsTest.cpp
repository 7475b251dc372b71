/*
 * Checks a bounding box that grows around points added singly, from an array or from path
 * commands. A separate empty state decides what the first point does: it sets all four edges,
 * while later points only push edges outwards. Union follows the same idea, so an empty box adds
 * nothing and an empty target takes over the other's edges.
 */
#include <gtest/gtest.h>

#include "GraphicsPathCommand.h"
#include "PointBounds.h"

namespace {

void ExpectBounds(CPointBounds const& b, float minX, float maxX, float minY, float maxY)
{
    EXPECT_EQ(b.GetMinX(), minX);
    EXPECT_EQ(b.GetMaxX(), maxX);
    EXPECT_EQ(b.GetMinY(), minY);
    EXPECT_EQ(b.GetMaxY(), maxY);
}

CGraphicsPathCommand Command(char letter, float x = 0, float y = 0)
{
    CGraphicsPathCommand c;
    c.SetCommand(letter);
    c.SetPoint(PointF(x, y));
    return c;
}

} // namespace

TEST(PointBounds, StartsEmptyAndTheFirstPointSetsEverything)
{
    CPointBounds b;
    EXPECT_TRUE(b.IsEmpty());
    RectF r = b.GetRectF();
    EXPECT_EQ(r.X, 0.0f);
    EXPECT_EQ(r.Width, 0.0f);
    b.AddPoint(5, 7);
    EXPECT_FALSE(b.IsEmpty());
    r = b.GetRectF();
    EXPECT_EQ(r.X, 5.0f);
    EXPECT_EQ(r.Y, 7.0f);
    EXPECT_EQ(r.Width, 0.0f);
    EXPECT_EQ(r.Height, 0.0f);

    b.AddPoint(PointF(-1, 3));
    b.AddPoint(4, -2);
    // The x values 5, -1, 4 and y values 7, 3, -2 give a width of 5 - (-1) = 6 and a height of 7 -
    // (-2) = 9.
    ExpectBounds(b, -1, 5, -2, 7);
    EXPECT_EQ(b.GetWidth(), 6.0f);
    EXPECT_EQ(b.GetSize().Height, 9.0f);

    b.Empty();
    EXPECT_TRUE(b.IsEmpty());
    ExpectBounds(b, 0, 0, 0, 0);
    b.AddPoint(10, 10); // not stretched towards the old zeros
    ExpectBounds(b, 10, 10, 10, 10);
}

TEST(PointBounds, FromArraysAndNegativeFirstPoints)
{
    CAtlArray<PointF> points;
    points.Add(PointF(-1, 3));
    points.Add(PointF(4, -2));
    CPointBounds b;
    b.AddPoints(points);
    ExpectBounds(b, -1, 4, -2, 3);
}

TEST(PointBounds, UnionIgnoresEmptyAndCopiesIntoEmpty)
{
    CPointBounds filled;
    filled.AddPoint(1, 2);
    filled.AddPoint(3, 4);
    CPointBounds empty;

    filled.Union(empty);
    ExpectBounds(filled, 1, 3, 2, 4);
    empty.Union(filled);
    EXPECT_FALSE(empty.IsEmpty());
    ExpectBounds(empty, 1, 3, 2, 4);

    CPointBounds other;
    other.AddPoint(-5, 3);
    // Only the left edge moves, from 1 to -5, because y = 3 already lies between 2 and 4.
    filled.Union(other);
    ExpectBounds(filled, -5, 3, 2, 4);
}

TEST(PointBounds, PathCommandsAddOnlyTheirPoints)
{
    CAtlArray<CGraphicsPathCommand> path;
    path.Add(Command('M', 0, 0));
    path.Add(Command('L', 10, 5));
    path.Add(Command('Z'));
    CPointBounds b;
    EXPECT_EQ(b.AddGraphicsPath(path), S_OK);
    ExpectBounds(b, 0, 10, 0, 5);

    CPointBounds closeOnly;
    // The command still carries the (0, 0) that Command fills in by default. Counting it would
    // leave a non-empty box at the origin, so success here goes with no point added.
    EXPECT_EQ(closeOnly.AddGraphicsPathCommand(Command('Z')), S_OK);
    EXPECT_TRUE(closeOnly.IsEmpty());
}
