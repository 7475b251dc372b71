#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "WhittlePointFilter.h"

namespace {

typedef std::vector<std::pair<float, float>> Points;

CAtlArray<PointF> ToArray(const Points& points)
{
    CAtlArray<PointF> array;
    for (const auto& p : points)
        array.Add(PointF(p.first, p.second));
    return array;
}

Points FromArray(const CAtlArray<PointF>& array)
{
    Points points;
    for (size_t i = 0; i < array.GetCount(); ++i)
        points.emplace_back(array[i].X, array[i].Y);
    return points;
}

void ExpectPoints(const Points& expected, const CAtlArray<PointF>& actual)
{
    ASSERT_EQ(expected.size(), actual.GetCount());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].first, actual[i].X, 0.001f) << "point " << i;
        EXPECT_NEAR(expected[i].second, actual[i].Y, 0.001f) << "point " << i;
    }
}

CGraphicsPathCommand Command(char letter, float x = 0, float y = 0)
{
    CGraphicsPathCommand c;
    c.SetCommand(letter);
    c.SetPoint(PointF(x, y));
    return c;
}

Points Filter(const Points& in, SizeF size, float cosThreshold = -0.4f, float share = 0.5f)
{
    CWhittlePointFilter filter;
    CAtlArray<PointF> input = ToArray(in);
    CAtlArray<PointF> out;
    EXPECT_EQ(S_OK, filter.FilterPoints(input, out, size, cosThreshold, share));
    return FromArray(out);
}

} // namespace

TEST(WhittlePointFilter, RefusesThresholdsOutsideTheirRangeEvenForEmptyInput)
{
    struct Case {
        float cosThreshold;
        float share;
        HRESULT expected;
    } cases[] = {
        {-1.0f, 0.0f, S_OK}, {1.0f, 1.0f, S_OK},        {-1.01f, 0.5f, E_INVALIDARG},
        {1.01f, 0.5f, E_INVALIDARG}, {-0.4f, -0.01f, E_INVALIDARG}, {-0.4f, 1.01f, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        CWhittlePointFilter filter;
        CAtlArray<CGraphicsPathCommand> empty;
        CAtlArray<CGraphicsPathCommand> out;
        out.Add(Command('M', 1, 1));
        EXPECT_EQ(c.expected, filter.FilterPath(empty, out, SizeF(), c.cosThreshold, c.share))
            << c.cosThreshold << " " << c.share;
        EXPECT_EQ(0u, out.GetCount());

        CAtlArray<PointF> points = ToArray({{0, 0}, {5, 5}});
        CAtlArray<PointF> kept;
        EXPECT_EQ(c.expected, filter.FilterPoints(points, kept, SizeF(), c.cosThreshold, c.share));
        if (FAILED(c.expected)) {
            EXPECT_EQ(0u, kept.GetCount());
        }
    }
}

TEST(WhittlePointFilter, ShortAndDegenerateStrokes)
{
    EXPECT_TRUE(Filter({}, SizeF()).empty());
    ExpectPoints({{3, 4}}, ToArray(Filter({{3, 4}}, SizeF())));
    ExpectPoints({{0, 0}, {1, 2}}, ToArray(Filter({{0, 0}, {1, 2}}, SizeF())));
    ExpectPoints({{1, 1}}, ToArray(Filter({{1, 1}, {1.00005f, 0.99995f}}, SizeF(10, 10))));
    // A repeated point in the middle of a stroke is not a corner.
    ExpectPoints({{0, 0}, {10, 0}, {10, 10}},
                 ToArray(Filter({{0, 0}, {10, 0}, {10, 0}, {10, 10}}, SizeF(100, 100))));
}

TEST(WhittlePointFilter, ExactlyStraightRunKeepsOnlyItsEnds)
{
    Points line;
    for (int i = 0; i <= 100; ++i)
        line.emplace_back(float(i), float(i) * 0.5f);
    // Even a threshold that keeps everything and a zero tolerance box.
    ExpectPoints({{0, 0}, {100, 50}}, ToArray(Filter(line, SizeF(1, 1), 1.0f, 0.0f)));
    ExpectPoints({{0, 0}, {100, 50}}, ToArray(Filter(line, SizeF(), -1.0f, 1.0f)));
}

TEST(WhittlePointFilter, KeepsTurnsSharperThanTheThreshold)
{
    // From (10,0) the stroke turns by the given angle; within the box a turn
    // below about 66.4 degrees is dropped with the -0.4 threshold.
    struct Case {
        float turnDegrees;
        bool kept;
    } cases[] = {{60.0f, false}, {70.0f, true}, {175.0f, true}};
    for (const Case& c : cases) {
        const float radians = c.turnDegrees * 3.14159265f / 180.0f;
        const float x = 10.0f + 10.0f * std::cos(radians);
        const float y = 10.0f * std::sin(radians);
        Points out = Filter({{0, 0}, {10, 0}, {x, y}}, SizeF(100, 100));
        ASSERT_EQ(c.kept ? 3u : 2u, out.size()) << c.turnDegrees;
        EXPECT_NEAR(x, out.back().first, 0.001f);
        if (c.kept) {
            EXPECT_FLOAT_EQ(10.0f, out[1].first);
        }
    }
    // A stroke that doubles back keeps its turning point.
    ExpectPoints({{0, 0}, {10, 0}, {0, 0.5f}}, ToArray(Filter({{0, 0}, {10, 0}, {0, 0.5f}}, SizeF(100, 100))));
}

TEST(WhittlePointFilter, NearlyStraightRunsAreCutAtTheToleranceBox)
{
    const Points zigzag = {{0, 0}, {10, 1}, {20, 0}, {30, 1}, {40, 0}};
    // 0 by 0 stands for the stroke's own 40 by 1 bounds: a box of 20 by 0.5.
    const Points ownBounds = {{0, 0}, {30, 1}, {40, 0}};
    ExpectPoints(ownBounds, ToArray(Filter(zigzag, SizeF())));
    ExpectPoints(ownBounds, ToArray(Filter(zigzag, SizeF(40, 1))));
    // A larger reference lets the whole run through.
    ExpectPoints({{0, 0}, {40, 0}}, ToArray(Filter(zigzag, SizeF(100, 100))));
    // One zero side is taken as given: the box is 0 wide.
    ExpectPoints(zigzag, ToArray(Filter(zigzag, SizeF(0, 100))));
}

TEST(WhittlePointFilter, PathsKeepTheirSubpathsAndCloses)
{
    CAtlArray<CGraphicsPathCommand> path;
    const CGraphicsPathCommand in[] = {Command('M', 0, 0),   Command('L', 10, 0),  Command('L', 10, 10),
                                       Command('L', 0, 10),  Command('Z'),         Command('M', 20, 20),
                                       Command('L', 30, 20), Command('L', 40, 20)};
    for (const auto& c : in)
        path.Add(c);
    CWhittlePointFilter filter;
    CAtlArray<CGraphicsPathCommand> out;
    ASSERT_EQ(S_OK, filter.FilterPath(path, out, SizeF(), -0.4f, 0.5f));
    const CGraphicsPathCommand expected[] = {Command('M', 0, 0),  Command('L', 10, 0), Command('L', 10, 10),
                                             Command('L', 0, 10), Command('Z'),        Command('M', 20, 20),
                                             Command('L', 40, 20)};
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), out.GetCount());
    for (size_t i = 0; i < out.GetCount(); ++i)
        EXPECT_TRUE(expected[i].Equals(out[i])) << i;

    // The filter object is reused: every run starts afresh.
    CAtlArray<CGraphicsPathCommand> again;
    ASSERT_EQ(S_OK, filter.FilterPath(path, again, SizeF(), -0.4f, 0.5f));
    EXPECT_EQ(out.GetCount(), again.GetCount());
}

TEST(WhittlePointFilter, PathMustStartWithAMove)
{
    CAtlArray<CGraphicsPathCommand> path;
    path.Add(Command('L', 0, 0));
    path.Add(Command('L', 5, 0));
    CWhittlePointFilter filter;
    CAtlArray<CGraphicsPathCommand> out;
    EXPECT_EQ(E_INVALIDARG, filter.FilterPath(path, out, SizeF(), -0.4f, 0.5f));
    EXPECT_EQ(0u, out.GetCount());
}

TEST(WhittlePointFilter, PenPointsUseOnlyTheirPositions)
{
    CAtlArray<tagPenPointF> pen;
    const float xy[][2] = {{0, 0}, {5, 0}, {10, 0}, {10, 10}};
    for (const auto& p : xy) {
        tagPenPointF point = {p[0], p[1], 0, -1};
        pen.Add(point);
    }
    CWhittlePointFilter filter;
    CAtlArray<PointF> out;
    out.Add(PointF(99, 99));
    ASSERT_EQ(S_OK, filter.FilterPenPoints(pen, out, SizeF(), -0.4f, 0.5f));
    ExpectPoints({{0, 0}, {10, 0}, {10, 10}}, out);

    CAtlArray<tagPenPointF> none;
    EXPECT_EQ(S_OK, filter.FilterPenPoints(none, out, SizeF(), -0.4f, 0.5f));
    EXPECT_EQ(0u, out.GetCount());
}
