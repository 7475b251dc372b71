#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "gesture.h"
#include "gestureLine.h"

namespace {

typedef std::vector<std::pair<float, float>> Corners;

// A stroke through the corners with a point every `step` units.
CAtlArray<tagPenPointF> Stroke(const Corners& corners, float step = 2.0f)
{
    CAtlArray<tagPenPointF> points;
    auto add = [&points](float x, float y) {
        tagPenPointF p = {x, y, 1, -1};
        points.Add(p);
    };
    if (corners.empty())
        return points;
    add(corners[0].first, corners[0].second);
    for (size_t i = 1; i < corners.size(); ++i) {
        const float dx = corners[i].first - corners[i - 1].first;
        const float dy = corners[i].second - corners[i - 1].second;
        const int n = std::max(1, int(std::ceil(std::sqrt(dx * dx + dy * dy) / step)));
        for (int k = 1; k <= n; ++k)
            add(corners[i - 1].first + dx * k / n, corners[i - 1].second + dy * k / n);
    }
    return points;
}

// An elliptic arc around (cx, cy) from one angle to another, in degrees
// (0 along +x, growing towards +y).
Corners Arc(float cx, float cy, float rx, float ry, float from, float to, int steps = 72)
{
    Corners points;
    for (int i = 0; i <= steps; ++i) {
        const float a = (from + (to - from) * i / steps) * 3.14159265f / 180.0f;
        points.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    return points;
}

unsigned Recognize(const Corners& corners)
{
    CAtlArray<tagPenPointF> stroke = Stroke(corners);
    CShapeRecognizer recognizer(stroke);
    return recognizer.Recognize();
}

Corners Reversed(Corners corners)
{
    return Corners(corners.rbegin(), corners.rend());
}

} // namespace

TEST(ShapeRecognizer, ClassifiesClosedStrokes)
{
    struct Case {
        const char* name;
        Corners corners;
        unsigned expected;
    } cases[] = {
        {"circle", Arc(100, 100, 50, 50, 0, 360), SHAPE_RECOGNIZED_CIRCLE},
        {"long ellipse", Arc(100, 100, 200, 30, 0, 360), SHAPE_RECOGNIZED_CIRCLE},
        {"square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, SHAPE_RECOGNIZED_SQUARE},
        {"rectangle of area 21", {{0, 0}, {3, 0}, {3, 7}, {0, 7}, {0, 0}}, SHAPE_RECOGNIZED_SQUARE},
        {"rectangle of area 20", {{0, 0}, {4, 0}, {4, 5}, {0, 5}, {0, 0}}, SHAPE_RECOGNIZED_NOTHING},
        {"triangle", {{0, 100}, {50, 0}, {100, 100}, {0, 100}}, SHAPE_RECOGNIZED_TRIANGLE},
        // The side after the second corner runs along +x: the reference
        // angle starts at 0, so that corner is not seen.
        {"right triangle", {{0, 100}, {0, 0}, {100, 0}, {0, 100}}, SHAPE_RECOGNIZED_OTHER_CLOSED},
        {"L shape", {{0, 0}, {100, 0}, {100, 30}, {30, 30}, {30, 100}, {0, 100}, {0, 0}},
         SHAPE_RECOGNIZED_OTHER_CLOSED},
        // A closed stroke through the inner box is no square.
        {"square with a dent", {{0, 0}, {100, 0}, {100, 100}, {50, 50}, {0, 100}, {0, 0}},
         SHAPE_RECOGNIZED_OTHER_CLOSED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Recognize(c.corners)) << c.name;
}

TEST(ShapeRecognizer, TriangleCornersAreLeftInUnitCoordinates)
{
    CAtlArray<tagPenPointF> stroke = Stroke({{10, 120}, {60, 20}, {110, 120}, {10, 120}});
    CShapeRecognizer recognizer(stroke);
    EXPECT_EQ(0u, recognizer.GetCorners().GetCount());
    ASSERT_EQ(unsigned(SHAPE_RECOGNIZED_TRIANGLE), recognizer.Recognize());
    const CAtlArray<PointF>& corners = recognizer.GetCorners();
    ASSERT_EQ(3u, corners.GetCount());
    const float expected[3][2] = {{0, 1}, {0.5f, 0}, {1, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(expected[i][0], corners[i].X, 0.001f) << i;
        EXPECT_NEAR(expected[i][1], corners[i].Y, 0.001f) << i;
    }
    const RectF raw = recognizer.GetRawSize();
    EXPECT_FLOAT_EQ(10, raw.X);
    EXPECT_FLOAT_EQ(20, raw.Y);
    EXPECT_FLOAT_EQ(100, raw.Width);
    EXPECT_FLOAT_EQ(100, raw.Height);
    // Asking again gives the same answer.
    EXPECT_EQ(unsigned(SHAPE_RECOGNIZED_TRIANGLE), recognizer.Recognize());
    EXPECT_EQ(3u, recognizer.GetCorners().GetCount());
}

TEST(ShapeRecognizer, OvershootingEndIsCutBackToThePointNearestTheStart)
{
    // A square whose pen passes the start and runs on 15 units to the left.
    CAtlArray<tagPenPointF> stroke =
        Stroke({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {-15, 0}}, 5.0f);
    CShapeRecognizer recognizer(stroke);
    const RectF raw = recognizer.GetRawSize();
    EXPECT_FLOAT_EQ(0, raw.X);
    EXPECT_FLOAT_EQ(100, raw.Width);
    EXPECT_FLOAT_EQ(100, raw.Height);
    const CAtlArray<PointF>& shape = recognizer.ReturnShape();
    ASSERT_EQ(stroke.GetCount() - 3, shape.GetCount());
    EXPECT_FLOAT_EQ(0, shape[shape.GetCount() - 1].X);
    EXPECT_FLOAT_EQ(0, shape[shape.GetCount() - 1].Y);
    EXPECT_EQ(unsigned(SHAPE_RECOGNIZED_SQUARE), recognizer.Recognize());

    // The point before the end is always examined; points farther from the
    // end than the reach are not, however near the start.
    CAtlArray<tagPenPointF> open = Stroke({{0, 0}, {1, 0}, {100, 0}, {100, 100}, {100, 101}}, 200.0f);
    CShapeRecognizer trimmed(open);
    EXPECT_EQ(4u, trimmed.ReturnShape().GetCount());
    EXPECT_FLOAT_EQ(100, trimmed.GetRawSize().Height);
}

TEST(ShapeRecognizer, ClassifiesOpenStrokes)
{
    // Arcs whose ends turn back inwards, so that no end run is trimmed.
    const Corners arch = Arc(100, 100, 100, 60, 150, 390);  // bulging upwards
    const Corners bowl = Arc(100, 100, 100, 60, 210, -30);  // bulging downwards
    const Corners left = {{100, 0}, {20, 20}, {0, 60}, {20, 110}, {90, 125}, {100, 120}};
    const Corners right = {{0, 0}, {80, 20}, {100, 60}, {80, 110}, {10, 125}, {0, 120}};
    struct Case {
        const char* name;
        Corners corners;
        unsigned expected;
    } cases[] = {
        {"rising line", {{0, 100}, {100, 0}}, SHAPE_RECOGNIZED_LINE},
        {"falling line", {{0, 0}, {100, 100}}, SHAPE_RECOGNIZED_LINE},
        {"wiggle 100 by 19", {{0, 0}, {25, 19}, {50, 0}, {75, 19}, {100, 0}}, SHAPE_RECOGNIZED_LINE},
        {"wiggle 19 by 100", {{0, 0}, {19, 25}, {0, 50}, {19, 75}, {0, 100}}, SHAPE_RECOGNIZED_LINE},
        {"arch", arch, SHAPE_RECOGNIZED_ARC_CONVEX},
        {"arch drawn backwards", Reversed(arch), SHAPE_RECOGNIZED_ARC_CONVEX},
        {"bowl", bowl, SHAPE_RECOGNIZED_ARC_CONCAVE},
        {"bowl drawn backwards", Reversed(bowl), SHAPE_RECOGNIZED_ARC_CONCAVE},
        {"left arc top to bottom", left, SHAPE_RECOGNIZED_ARC_LEFT},
        {"left arc bottom to top", Reversed(left), SHAPE_RECOGNIZED_NOTHING},
        {"right arc top to bottom", right, SHAPE_RECOGNIZED_ARC_RIGHT},
        {"right arc bottom to top", Reversed(right), SHAPE_RECOGNIZED_NOTHING},
        // Starts in the middle of its top edge, so it is held against the
        // other diagonal.
        {"diagonal with a start off the corner", {{50, 0}, {0, 0}, {100, 100}}, SHAPE_RECOGNIZED_NOTHING},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Recognize(c.corners)) << c.name;
}

TEST(ShapeRecognizer, DegenerateStrokes)
{
    EXPECT_EQ(unsigned(SHAPE_RECOGNIZED_NOTHING), Recognize({{5, 5}}));  // closed, no area
    EXPECT_EQ(unsigned(SHAPE_RECOGNIZED_NOTHING), Recognize({}));

    // A side of 0 scales as 1.
    CAtlArray<tagPenPointF> flat = Stroke({{10, 50}, {110, 50}});
    CShapeRecognizer recognizer(flat);
    EXPECT_EQ(unsigned(SHAPE_RECOGNIZED_LINE), recognizer.Recognize());
    const CAtlArray<PointF>& shape = recognizer.ReturnShape();
    EXPECT_FLOAT_EQ(0, shape[0].Y);
    EXPECT_FLOAT_EQ(1, shape[shape.GetCount() - 1].X);
}

TEST(ShapeRecognizer, LineTestBands)
{
    struct Case {
        const char* name;
        Corners points;
        bool expected;
    } cases[] = {
        {"main diagonal", {{0, 0}, {0.5f, 0.7f}, {1, 1}}, true},
        {"off the main diagonal", {{0, 0}, {0.5f, 0.85f}, {1, 1}}, false},
        // Points on the top edge pass the main-diagonal test.
        {"main diagonal, top edge", {{0, 0}, {0.9f, 0}, {1, 1}}, true},
        {"main diagonal, near the top edge", {{0, 0}, {0.9f, 0.05f}, {1, 1}}, false},
        {"other diagonal", {{0, 1}, {0.4f, 0.4f}, {1, 0}}, true},
        {"off the other diagonal", {{0, 1}, {0.9f, 0}, {0.2f, 0.2f}, {1, 0}}, false},
    };
    for (const Case& c : cases) {
        CAtlArray<PointF> points;
        for (const auto& p : c.points)
            points.Add(PointF(p.first, p.second));
        EXPECT_EQ(c.expected, CGestureLine::LineTest(points)) << c.name;
    }
}
