// Whole rows and columns of the table model: which lists are rows and
// columns, inserting a band below (to the right of) cells, and deleting a
// band so that its neighbour takes the space.
#include <gtest/gtest.h>

#include <vector>

#include "TableTestSupport.h"

namespace {

class TableRows : public TableTest
{
};

CAtlArray<int>& List(CAtlArray<int>& list, const std::vector<int>& cells)
{
    list.RemoveAll();
    for (int cell : cells)
        list.Add(cell);
    return list;
}

} // namespace

TEST_F(TableRows, RowsAndColumnsRunFromBorderToBorder)
{
    struct Case {
        const char* name;
        std::vector<int> list;
        std::vector<int> selected;
        bool row, column;
    } cases[] = {
        {"middle row", {3, 4, 5}, {3, 4, 5}, true, false},
        {"row without its last cell", {3, 4}, {3, 4}, false, false},
        {"row whose first selected cell is in another row", {3, 4, 5}, {0}, false, false},
        {"first column", {0, 3, 6}, {0, 3, 6}, false, true},
        {"column without its bottom cell", {1, 4}, {1, 4}, false, false},
        {"nothing", {}, {}, false, false},
        {"nothing selected", {3, 4, 5}, {}, false, false},
    };
    CTableData table(Manager(), 300, 120, 3, 3);
    CAtlArray<int> list;
    for (const Case& c : cases) {
        table.UnselectAll();
        for (int cell : c.selected)
            table.GetCell(cell)->SetSelected(true);
        EXPECT_EQ(table.IsRow(List(list, c.list)), c.row) << c.name;
        EXPECT_EQ(table.IsColumn(list), c.column) << c.name;
    }
}

TEST_F(TableRows, InsertionNeedsARunInOneBandOfATableWithMoreThanOne)
{
    struct Case {
        const char* name;
        int rows, columns;
        std::vector<int> list;
        bool row, column;
    } cases[] = {
        {"a single-row table", 1, 3, {1}, false, true},
        {"a whole single-row table", 1, 3, {0, 1, 2}, false, false},
        {"a single-column table", 3, 1, {1}, true, false},
        {"two cells of a row", 3, 3, {4, 5}, true, false},
        {"two cells of a column", 3, 3, {1, 4}, false, true},
        {"cells not next to each other", 3, 3, {3, 5}, false, false},
        {"one cell", 3, 3, {4}, true, true},
        {"nothing", 3, 3, {}, false, false},
    };
    CAtlArray<int> list;
    for (const Case& c : cases) {
        CTableData table(Manager(), 300, 120, c.rows, c.columns);
        EXPECT_EQ(table.CanInsertRow(List(list, c.list)), c.row) << c.name;
        EXPECT_EQ(table.CanInsertColumn(list), c.column) << c.name;
    }
}

TEST_F(TableRows, InsertingARowAddsABandOfTheSameHeightBelow)
{
    CTableData table(Manager(), 300, 120, 3, 3);
    SelectOnly(table, {4});
    CAtlArray<int> list;
    table.InsertRow(List(list, {3, 4, 5}));
    EXPECT_EQ(SegmentPositions(table, false), (std::vector<float>{0, 40, 80, 120, 160}));
    EXPECT_EQ(table.GetCellCount(), 12u);
    EXPECT_FLOAT_EQ(table.GetBoundingRect().Height, 160.0f);
    EXPECT_TRUE(SelectedCells(table).empty());
    ExpectSoundGrid(table);
}

TEST_F(TableRows, InsertingAColumnAddsOneJoinedBandToTheRight)
{
    CTableData table(Manager(), 300, 120, 3, 3);
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 10, 10));
    table.GetCell(4)->SetContent(shape);
    CAtlArray<int> list;
    table.InsertColumn(List(list, {1, 4, 7}));
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{0, 100, 200, 300, 400}));
    EXPECT_FLOAT_EQ(table.GetBoundingRect().Width, 400.0f);
    EXPECT_EQ(table.GetCellCount(), 12u);
    // The new column's cells are empty; the content stays in its cell.
    for (unsigned i = 0; i < table.GetCellCount(); ++i) {
        const RectF r = table.GetCellRect(int(i));
        EXPECT_FLOAT_EQ(r.Width, 100.0f) << i;
        if (r.X == 200.0f) {
            EXPECT_FALSE(table.GetCell(int(i))->GetContent()) << i;
        }
        if (r.X == 100.0f && r.Y == 40.0f) {
            EXPECT_EQ(table.GetCell(int(i))->GetContent().p, shape.p);
        }
    }
    ExpectSoundGrid(table);
}

TEST_F(TableRows, ARowWhoseNewLineContinuesANeighboursIsOnlyHalved)
{
    CTableData table(Manager(), 200, 80, 1, 2);
    table.SplitCell(0, 2, 1);
    ASSERT_EQ(CellRects(table), (Rects{{0, 0, 100, 40}, {100, 0, 100, 80}, {0, 40, 100, 40}}));
    CAtlArray<int> list;
    table.InsertRow(List(list, {1}));
    EXPECT_FLOAT_EQ(table.GetBoundingRect().Height, 80.0f);
    EXPECT_EQ(CellRects(table), (Rects{{0, 0, 100, 40}, {100, 0, 100, 40}, {0, 40, 100, 40}, {100, 40, 100, 40}}));
}

TEST_F(TableRows, DeletedRowsLeaveTheirSpaceToTheRowAboveOrBelow)
{
    struct Case {
        const char* name;
        std::vector<int> row;
        std::vector<float> lines;
    } cases[] = {
        {"middle row", {3, 4, 5}, {0, 80, 120}},
        {"first row", {0, 1, 2}, {0, 80, 120}},
        {"last row", {6, 7, 8}, {0, 40, 120}},
    };
    CAtlArray<int> list;
    for (const Case& c : cases) {
        CTableData table(Manager(), 300, 120, 3, 3);
        table.UnselectAll();
        for (int cell : c.row)
            table.GetCell(cell)->SetSelected(true);
        EXPECT_TRUE(table.CanDeleteRow(List(list, c.row))) << c.name;
        table.DeleteRow(list);
        EXPECT_EQ(table.GetCellCount(), 6u) << c.name;
        EXPECT_EQ(SegmentPositions(table, false), c.lines) << c.name;
        EXPECT_FLOAT_EQ(table.GetBoundingRect().Height, 120.0f) << c.name;
        ExpectSoundGrid(table);
    }
}

TEST_F(TableRows, DeletingTheFirstColumnNarrowsTheTable)
{
    struct Case {
        const char* name;
        std::vector<int> column;
        std::vector<float> lines;
        float width;
    } cases[] = {
        {"first column", {0, 3, 6}, {100, 200, 300}, 200},
        {"middle column", {1, 4, 7}, {0, 200, 300}, 300},
    };
    CAtlArray<int> list;
    for (const Case& c : cases) {
        CTableData table(Manager(), 300, 120, 3, 3);
        table.UnselectAll();
        for (int cell : c.column)
            table.GetCell(cell)->SetSelected(true);
        EXPECT_TRUE(table.CanDeleteColumn(List(list, c.column))) << c.name;
        table.DeleteColumn(list);
        EXPECT_EQ(table.GetCellCount(), 6u) << c.name;
        EXPECT_EQ(SegmentPositions(table, true), c.lines) << c.name;
        EXPECT_FLOAT_EQ(table.GetBoundingRect().Width, c.width) << c.name;
        ExpectSoundGrid(table);
    }
}

TEST_F(TableRows, TheOnlyRowOrColumnCannotBeDeleted)
{
    CAtlArray<int> list;
    CTableData row(Manager(), 300, 40, 1, 3);
    SelectOnly(row, {0, 1, 2});
    EXPECT_FALSE(row.CanDeleteRow(List(list, {0, 1, 2})));
    CTableData column(Manager(), 100, 120, 3, 1);
    SelectOnly(column, {0, 1, 2});
    EXPECT_FALSE(column.CanDeleteColumn(List(list, {0, 1, 2})));
    // A refused deletion changes nothing.
    const auto before = CellRects(row);
    row.DeleteRow(List(list, {0, 1, 2}));
    EXPECT_EQ(CellRects(row), before);
}

TEST_F(TableRows, AnEdgeRowGoesOnlyWhenTheRestStaysOneBlock)
{
    struct Case {
        const char* name;
        int removed;
        bool deletable;
    } cases[] = {
        {"whole table", -1, true},
        // The cells above do not reach the row's right end.
        {"top-right cell removed", 2, false},
        // The two top cells left would be held together by nothing.
        {"top-middle cell removed", 1, false},
    };
    CAtlArray<int> list;
    for (const Case& c : cases) {
        CTableData table(Manager(), 300, 80, 2, 3);
        if (c.removed >= 0)
            table.RemoveCells(List(list, {c.removed}));
        const int first = int(table.GetCellCount()) - 3;
        SelectOnly(table, {first, first + 1, first + 2});
        EXPECT_TRUE(table.IsRow(List(list, {first, first + 1, first + 2}))) << c.name;
        EXPECT_EQ(table.CanDeleteRow(list), c.deletable) << c.name;
    }
}

TEST_F(TableRows, ListsNamingNoCellChangeNothing)
{
    CTableData table(Manager(), 300, 120, 3, 3);
    SelectOnly(table, {3, 4, 5});
    const auto before = CellRects(table);
    CAtlArray<int> list;
    for (const std::vector<int>& cells : {std::vector<int>{9}, std::vector<int>{-1}, std::vector<int>{3, 4, 12}}) {
        List(list, cells);
        EXPECT_FALSE(table.IsRow(list));
        EXPECT_FALSE(table.IsColumn(list));
        EXPECT_FALSE(table.CanInsertRow(list));
        EXPECT_FALSE(table.CanInsertColumn(list));
        EXPECT_FALSE(table.CanDeleteRow(list));
        EXPECT_FALSE(table.CanDeleteColumn(list));
        table.InsertRow(list);
        table.InsertColumn(list);
        table.DeleteRow(list);
        table.DeleteColumn(list);
        EXPECT_EQ(CellRects(table), before);
    }
    table.DoubleCellHeight(9);
    table.DoubleCellWidth(-1);
    EXPECT_EQ(CellRects(table), before);
}
