/*
 * Checks the table, graph and clear data sets through their common interface. Points go in by the
 * constructor or a mutator and come out through iterators, which the helpers turn into plain lists
 * to compare. A table set is one editable run of points with rows and new flags, a graph set is a
 * read-only series of segments, and a clear set hands out no iterators at all. Order matters in
 * two places: reading a point's value moves its iterator on, and the first range request fixes the
 * table's range for good.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ClearDataSet.h"
#include "GraphDataSet.h"
#include "TableDataSet.h"

namespace {

typedef IMathDataSet::DataPoint Point;

// Builds a point with z fixed at 1. A row of -1 stands for a point that belongs to no table row.
Point P(double x, double y, int row = -1, bool isNew = false)
{
    return Point{x, y, 1.0, row, isNew};
}

struct Seen {
    double x;
    double y;
    int row;
};

// Collects the points that a fresh iterator visits, in order. It needs a set whose iterator() is
// not null, so it fits table sets only.
std::vector<Seen> Walk(IMathDataSet& data)
{
    std::vector<Seen> seen;
    boost::shared_ptr<IDataIterator> it = data.iterator();
    while (it->hasNext()) {
        // The row must be read before value(), which steps to the next point; afterwards it would
        // be the row of the following one.
        const int row = it->tableRow();
        const MathPoint p = it->value(0.0);
        seen.push_back(Seen{p.x, p.y, row});
    }
    return seen;
}

void ExpectPoints(IMathDataSet& data, const std::vector<Seen>& expected)
{
    std::vector<Seen> seen = Walk(data);
    // Ends only this helper, not the calling test, and keeps the loop from reading past the end of
    // the shorter list.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].x, expected[i].x) << i;
        EXPECT_EQ(seen[i].y, expected[i].y) << i;
        EXPECT_EQ(seen[i].row, expected[i].row) << i;
    }
}

void ExpectRange(IMathDataSet& data, int axis, double minimum, double maximum)
{
    // Starts with marker values, so a set that does not write the range at all is recognised by
    // getting 123 and 456 back.
    IMathDataSet::Range range{123, 456};
    data.rangeFor(axis, range);
    EXPECT_EQ(range.minimum, minimum) << "axis " << axis;
    EXPECT_EQ(range.maximum, maximum) << "axis " << axis;
}

} // namespace

// The range always covers -5 to 5 and only grows beyond that for points that lie outside. It is
// computed once, on the first request.
TEST(TableDataSetTest, TheRangeHoldsMinusFiveToFiveAndIsSettledByTheFirstRequest)
{
    TableDataSet empty({}, CAtlString(), CAtlString());
    ExpectRange(empty, 0, -5, 5);
    ExpectRange(empty, 1, -5, 5);
    EXPECT_FALSE(empty.iterator()->hasNext());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    TableDataSet data({P(-1, 0), P(2, 7), P(nan, nan)}, CAtlString(), CAtlString());
    // Added before the first request, so it still counts: x reaches 12 and y goes down to -9,
    // while the largest y of 7 comes from the second point. The NaN point has no influence.
    data.mutator()->append(P(12, -9));
    ExpectRange(data, 0, -5, 12);
    ExpectRange(data, 1, -9, 7);
    // Another axis: (0, 0).
    ExpectRange(data, 2, 0, 0);
    // Points added after the first request change nothing.
    data.mutator()->append(P(100, 100));
    data.mutator()->prepend(P(-100, -100));
    ExpectRange(data, 0, -5, 12);
    EXPECT_EQ(data.getRange(1).maximum, 7);
    // An explicit recalculation does not reopen the settled range either; otherwise the point at
    // -100 would now be the minimum.
    data.calcMinMax();
    EXPECT_EQ(data.getRange(0).minimum, -5);
}

TEST(TableDataSetTest, SortingOrdersByXThenYAndRenumbersOnlyRowsThatHaveOne)
{
    TableDataSet data({P(2, 0, 7), P(1, 0, -1), P(0, 0, 3), P(0, -1, 9)}, CAtlString(), CAtlString());
    data.sortData();
    // Rows are renumbered from 1 by sorted position. The point without a row keeps -1 but still
    // uses up position 3, so the last point gets 4.
    ExpectPoints(data, {{0, -1, 1}, {0, 0, 2}, {1, 0, -1}, {2, 0, 4}});
    data.resetDataRows();
    ExpectPoints(data, {{0, -1, -1}, {0, 0, -1}, {1, 0, -1}, {2, 0, -1}});
}

TEST(TableDataSetTest, RemovingDuplicatesKeepsOneOfEachEqualPoint)
{
    // Sorting numbers the points 1 to 4, with the two equal ones at 2 and 3. One of them is then
    // dropped, which leaves a gap in the row numbers. Which of the two remains is not checked.
    TableDataSet data({P(1, 1, 1), P(0, 0, 2), P(1, 1, 3), P(1, 2, 4)}, CAtlString(), CAtlString());
    data.sortDataAndRemoveDuplicate();
    std::vector<Seen> seen = Walk(data);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].x, 0);
    EXPECT_EQ(seen[1].x, 1);
    EXPECT_EQ(seen[1].y, 1);
    EXPECT_EQ(seen[2].y, 2);
    // Rows were numbered by the sort, before the duplicate went.
    EXPECT_EQ(seen[2].row, 4);

    // A set with a single point is left as it is: its row stays 5, where a sort would have
    // numbered it 1.
    TableDataSet single({P(3, 3, 5)}, CAtlString(), CAtlString());
    single.sortDataAndRemoveDuplicate();
    ExpectPoints(single, {{3, 3, 5}});
    TableDataSet empty({}, CAtlString(), CAtlString());
    empty.sortDataAndRemoveDuplicate();
    EXPECT_FALSE(empty.iterator()->hasNext());
}

TEST(TableDataSetTest, TheMutatorMatchesOnXAndYOnly)
{
    TableDataSet data({P(0, 0, 1), P(1, 1, 2), P(1, 1, 3)}, CAtlString(), CAtlString());
    boost::shared_ptr<IDataMutator> edit = data.mutator();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No match: nothing changes.
    edit->insert(P(5, 5), P(9, 9));
    edit->remove(P(5, 5));
    // NaN equals nothing, so such a point can never be found for removal.
    edit->remove(P(nan, 0));
    ExpectPoints(data, {{0, 0, 1}, {1, 1, 2}, {1, 1, 3}});
    // Row and flag are not compared; only the first match goes.
    edit->remove(P(1, 1, 99, true));
    ExpectPoints(data, {{0, 0, 1}, {1, 1, 3}});
    // The first argument is the point to look for, and the new one goes in directly before its
    // first match. Rows are kept as given; editing does not renumber.
    edit->insert(P(1, 1), P(0.5, 0.5, 8));
    edit->prepend(P(-1, -1, 7));
    edit->append(P(4, 4, 6));
    ExpectPoints(data, {{-1, -1, 7}, {0, 0, 1}, {0.5, 0.5, 8}, {1, 1, 3}, {4, 4, 6}});
}

TEST(TableDataSetTest, IteratorsReadAndClearTheNewFlagOfTheCurrentPoint)
{
    TableDataSet data({P(0, 0, 1, true), P(1, 1, 2, false)}, CAtlString(), CAtlString());
    boost::shared_ptr<IDataIterator> first = data.iterator();
    // Each iterator has its own position, so both return the first point even though the other has
    // already moved on.
    boost::shared_ptr<IDataIterator> second = data.iterator();
    // The argument of value() is not used.
    EXPECT_EQ(first->value(0).x, second->value(100).x);

    boost::shared_ptr<IDataIterator> it = data.iterator();
    EXPECT_TRUE(it->isNew());
    // Writes to the shared point rather than to the iterator, which is why a fresh iterator at the
    // end also sees the flag cleared.
    it->clearIsNew();
    EXPECT_FALSE(it->isNew());
    const MathPoint p = it->value(0);
    EXPECT_EQ(p.z, 1.0);
    EXPECT_FALSE(it->isNew());
    EXPECT_EQ(it->tableRow(), 2);
    it->value(0);
    EXPECT_FALSE(it->hasNext());
    EXPECT_FALSE(data.iterator()->isNew());
}

TEST(MathDataSetTest, LabelsPrecisionsAndTypesPerKind)
{
    TableDataSet table({}, CAtlString(L"time"), CAtlString(L"speed"));
    GraphDataSet graph({}, CAtlString(L"a"), CAtlString(L"b"), {0, 1}, {2, 3});
    ClearDataSet clear;
    // Expected behaviour per kind. Only the table stores precisions, for axes 0 and 1, and reports
    // -1 while unset. The graph answers -1 and the clear set 0, whatever is set.
    struct Case {
        IMathDataSet* data;
        int type;
        const wchar_t* x;
        int precisionAfterSet;
        int unsetPrecision;
    } cases[] = {
        {&table, 0, L"time", 3, -1},
        {&graph, 1, L"a", -1, -1},
        {&clear, 2, L"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.data->getType(), c.type);
        EXPECT_TRUE(c.data->labelFor(0) == CAtlString(c.x)) << c.type;
        EXPECT_TRUE(c.data->labelFor(2).IsEmpty()) << c.type;
        EXPECT_EQ(c.data->getPrecision(0), c.unsetPrecision) << c.type;
        c.data->setPrecision(3, 4);
        EXPECT_EQ(c.data->getPrecision(0), c.precisionAfterSet) << c.type;
        EXPECT_EQ(c.data->getPrecision(2), c.unsetPrecision) << c.type;
        c.data->setLabel(1, CAtlString(L"new"));
        // An axis number that does not exist is ignored without an error.
        c.data->setLabel(7, CAtlString(L"ignored"));
        // Both sides are booleans: the new label must be there for the table and the graph, and
        // must not be there for the clear set of type 2.
        EXPECT_EQ(c.data->labelFor(1) == CAtlString(L"new"), c.type != 2) << c.type;
        EXPECT_TRUE(c.data->GetConnectionGuid().IsEmpty());
        c.data->setConnectionGuid(CAtlString(L"{source}"));
        EXPECT_TRUE(c.data->GetConnectionGuid() == CAtlString(L"{source}"));
    }
    EXPECT_EQ(table.getPrecision(1), 4);
    EXPECT_FALSE(table.segmentIterator());
    EXPECT_FALSE(clear.iterator());
    EXPECT_FALSE(clear.segmentIterator());
    EXPECT_FALSE(clear.mutator());
    ExpectRange(clear, 0, 123, 456);
}

TEST(GraphDataSetTest, SegmentsAreWalkedInOrderAsNewPointsWithoutRows)
{
    std::list<GraphDataSet::Segment> segments;
    segments.push_back({MathPoint(0, 0), MathPoint(1, 1)});
    // An empty segment in the middle must still be visited as a segment of its own, not skipped or
    // joined with its neighbours.
    segments.push_back({});
    segments.push_back({MathPoint(5, 6, 0)});
    GraphDataSet graph(segments, {-1, 1}, {-2, 2});
    EXPECT_FALSE(graph.iterator());
    EXPECT_FALSE(graph.mutator());
    ExpectRange(graph, 0, -1, 1);
    ExpectRange(graph, 1, -2, 2);
    // For an unknown axis the graph leaves the caller's range untouched, unlike the table set,
    // which writes 0 and 0.
    ExpectRange(graph, 2, 123, 456);
    EXPECT_TRUE(graph.labelFor(0).IsEmpty());

    boost::shared_ptr<ISegmentIterator> walk = graph.segmentIterator();
    std::vector<std::vector<double>> xs;
    while (walk->hasNext()) {
        boost::shared_ptr<IDataIterator> it = walk->next();
        // Added before the inner loop, so a segment without points still leaves an empty entry and
        // the count comes to three.
        xs.emplace_back();
        while (it->hasNext()) {
            EXPECT_EQ(it->tableRow(), -1);
            // Has no effect here: points of a graph set stay new, unlike those of a table.
            it->clearIsNew();
            EXPECT_TRUE(it->isNew());
            const MathPoint p = it->value(0);
            xs.back().push_back(p.x);
            if (p.x == 5) {
                EXPECT_EQ(p.z, 0.0);
            }
        }
    }
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_EQ(xs[0], (std::vector<double>{0, 1}));
    EXPECT_TRUE(xs[1].empty());
    EXPECT_EQ(xs[2], (std::vector<double>{5}));

    GraphDataSet none({}, {0, 0}, {0, 0});
    EXPECT_FALSE(none.segmentIterator()->hasNext());
}
