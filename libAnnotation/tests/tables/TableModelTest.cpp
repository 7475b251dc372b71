// The table model: the grid it builds, the lookups on it, rescaling and
// equal spacing, row growth for text, selection and navigation, show flags,
// drop feedback, brush caching and snapshots.
#include <vector>

#include "TableTestSupport.h"
#include "tablesnapshot.h"

namespace {

// Copies into a vector because EXPECT_EQ can compare and print one. An empty array gives an empty
// vector.
std::vector<int> List(const CAtlArray<int>& cells)
{
    return std::vector<int>(cells.GetData(), cells.GetData() + cells.GetCount());
}

// Makes the given cells the whole selection, whatever was selected before. Their order does not
// matter, but each index must name a cell, since the result of GetCell is dereferenced unchecked.
void Select(CTableData& table, std::initializer_list<int> cells)
{
    table.UnselectAll();
    for (int cell : cells)
        table.GetCell(cell)->SetSelected(true);
}

// Reads the selection back as ascending cell indices. GetAllSelectCellsIndex appends to the array
// it is given, so the array has to start empty here.
std::vector<int> Selected(const CTableData& table)
{
    CAtlArray<int> cells;
    table.GetAllSelectCellsIndex(cells);
    return List(cells);
}

// Segments a test adds beside the table's own arrays, which would otherwise
// let them go.
std::vector<boost::shared_ptr<CHorizontalSeperator>>& Held()
{
    // Being static, the list lives until the test program ends and grows by one segment with each
    // call of SplitBottomOfTopRight.
    static std::vector<boost::shared_ptr<CHorizontalSeperator>> held;
    return held;
}

// In the 2 x 3 table, the top-right cell and the one below it get a
// segment of their own between them.
void SplitBottomOfTopRight(CTableData& table)
{
    // Position 50 is where the shared row line already lies in a table 100 high, so the cell
    // rectangles stay as they were and only the links change.
    boost::shared_ptr<CHorizontalSeperator> own(new CHorizontalSeperator(50));
    own->SetStartSeperator(table.GetVerticalSeperators()[2]);
    own->SetEndSeperator(table.GetVerticalSeperators()[3]);
    // Cells are numbered row by row: with three columns, cell 2 ends the first row and cell 5 lies
    // right below it. Both have to take the segment, or they would no longer share an edge.
    table.GetCell(2)->SetBottomSeperator(own);
    table.GetCell(5)->SetTopSeperator(own);
    Held().push_back(own);
}

using TableModel = TableTest;

} // namespace

TEST(TableModelGrid, TwoByThreeAt560By100)
{
    // Column widths are cut to whole units: 560 / 3 gives 186, so the grid is 3 * 186 = 558 wide
    // and not 560.
    CTableData table(nullptr, 560, 100, 2, 3);
    // The flag picks the direction: false gives the y positions of the row lines, true the x
    // positions of the column lines.
    EXPECT_EQ(SegmentPositions(table, false), (std::vector<float>{0, 50, 100}));
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{0, 186, 372, 558}));
    ASSERT_EQ(table.GetCellCount(), 6u);
    // Left and top of each cell by index. Exact float comparison works here because all the
    // positions are whole numbers.
    const float expected[6][2] = {{0, 0}, {186, 0}, {372, 0}, {0, 50}, {186, 50}, {372, 50}};
    for (int i = 0; i < 6; ++i) {
        const RectF r = table.GetCellRect(i);
        EXPECT_EQ(r.X, expected[i][0]) << i;
        EXPECT_EQ(r.Y, expected[i][1]) << i;
        EXPECT_EQ(r.Width, 186.0f) << i;
        EXPECT_EQ(r.Height, 50.0f) << i;
    }
    EXPECT_EQ(table.GetRawRows(), 2);
    EXPECT_EQ(table.GetRawColumns(), 3);
    const RectF bounds = table.GetBoundingRect();
    EXPECT_EQ(bounds.Width, 558.0f);
    EXPECT_EQ(bounds.Height, 100.0f);

    // The segments end on the outer ones.
    const CHorizontalSeperator& middle = *table.GetHorizontalSeperators()[1];
    // The middle row line runs from the first column line to the last, so one object serves all
    // three columns. The neighbour lookups depend on this sharing.
    EXPECT_EQ(middle.GetStartSeperator(), table.GetVerticalSeperators()[0]);
    EXPECT_EQ(middle.GetEndSeperator(), table.GetVerticalSeperators()[3]);
    // This compares pointers: the cell holds the very segment in the table's array, so moving that
    // segment moves the cell's edge too.
    EXPECT_EQ(table.GetCell(4)->GetTopSeperator(), table.GetHorizontalSeperators()[1]);
    EXPECT_EQ(table.GetDropFeedbackCell(), -1);
}

TEST(TableModelGrid, NarrowAndEmptyGrids)
{
    // 2 / 3 is cut to 0, so all four column lines fall on x = 0. The raw column count fits the
    // number of different coordinates less one: here 1 - 1 = 0.
    CTableData narrow(nullptr, 2, 30, 1, 3);
    EXPECT_EQ(SegmentPositions(narrow, true), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(narrow.GetRawColumns(), 0);
    // A cell of no width contains no point, not even one on its left edge.
    EXPECT_EQ(narrow.FindCell(PointF(0, 10)), -1);

    // Without rows or without columns the table has no cells and no lines, and the raw counts
    // become 0 - 1 = -1. The queries must cope with that instead of reading a first element.
    for (auto size : {std::make_pair(0, 3), std::make_pair(2, 0)}) {
        CTableData empty(nullptr, 560, 100, size.first, size.second);
        EXPECT_EQ(empty.GetCellCount(), 0u);
        EXPECT_TRUE(empty.GetVerticalSeperators().IsEmpty());
        EXPECT_EQ(empty.GetRawRows(), -1);
        EXPECT_EQ(empty.GetRawColumns(), -1);
        const RectF bounds = empty.GetBoundingRect();
        EXPECT_TRUE(bounds.X == 0 && bounds.Y == 0 && bounds.Width == 0 && bounds.Height == 0);
        EXPECT_EQ(empty.GetDropFeedbackCell(), -1);
        // Starts as the opposite answer, so that HIDDEN can only come from the call.
        tagTABLE_SHOW_STATE state = TABLE_SHOW_ALL;
        empty.QueryShowState(state);
        EXPECT_EQ(state, TABLE_SHOW_HIDDEN);
        // With no cells, none is unselected, so the answer is true. Callers cannot take it as
        // proof that something is selected.
        EXPECT_TRUE(empty.IsAllCellSelected());
        EXPECT_FALSE(empty.MoveNext());
        float x, y, w, h;
        EXPECT_FALSE(empty.GetGridBoundingBox(0, 0, x, y, w, h));
        // Rescaling has no lines to work on and must not create any.
        empty.SetBoundingRect(0, 0, 100, 100);
        EXPECT_EQ(empty.GetRawRows(), -1);
    }
}

// A cell owns its left and top edges but not its right and bottom ones. So x = 186 belongs to cell
// 1 alone, and x = 558, the right edge of the table, to no cell.
TEST(TableModelLookups, FindCellUsesHalfOpenRectangles)
{
    CTableData table(nullptr, 560, 100, 2, 3);
    struct Case {
        PointF point;
        int cell;
    } cases[] = {{PointF(0, 0), 0},       {PointF(185.9f, 10), 0}, {PointF(186, 10), 1},
                 {PointF(10, 50), 3},     {PointF(557.9f, 99.9f), 5}, {PointF(558, 10), -1},
                 {PointF(10, 100), -1},   {PointF(-0.1f, 10), -1}};
    for (const Case& c : cases)
        EXPECT_EQ(table.FindCell(c.point), c.cell) << c.point.X << "," << c.point.Y;

    int index = -1;
    // The return value tells whether selecting the cell under the point would change the
    // selection. It is false just when that cell is already the only one selected, as the next
    // steps show.
    EXPECT_TRUE(table.GetCellFromPoint(PointF(200, 10), index));
    EXPECT_EQ(index, 1);
    Select(table, {1});
    EXPECT_FALSE(table.GetCellFromPoint(PointF(200, 10), index));
    EXPECT_TRUE(table.GetCellFromPoint(PointF(10, 10), index));
    Select(table, {1, 2});
    // Cell 1 is selected, but so is cell 2. Picking cell 1 alone would drop cell 2, so this counts
    // as a change.
    EXPECT_TRUE(table.GetCellFromPoint(PointF(200, 10), index));
}

TEST(TableModelLookups, CellsInARectangleAndWhetherSelectingThemChangesAnything)
{
    CTableData table(nullptr, 560, 100, 2, 3);
    CAtlArray<int> cells;
    // A rectangle without size acts as a point: (200, 20) lies in cell 1.
    EXPECT_TRUE(table.GetCells(RectF(200, 20, 0, 0), cells));
    EXPECT_EQ(List(cells), std::vector<int>{1});

    cells.RemoveAll();
    // The rectangle covers x 100 to 300 and y 40 to 60. It crosses the lines at x = 186 and y = 50
    // and so meets four cells, but it stops short of the third column at 372.
    table.GetCells(RectF(100, 40, 200, 20), cells);
    EXPECT_EQ(List(cells), (std::vector<int>{0, 1, 3, 4}));

    // Touching a cell's edge is no overlap.
    cells.RemoveAll();
    // This one runs from x = 185 to 186, right up to the left edge of cell 1.
    table.GetCells(RectF(185, 10, 1, 1), cells);
    EXPECT_EQ(List(cells), std::vector<int>{0});

    // The same four cells as the rectangle finds, so selecting them again changes nothing and
    // GetCells returns false.
    Select(table, {0, 1, 3, 4});
    cells.RemoveAll();
    EXPECT_FALSE(table.GetCells(RectF(100, 40, 200, 20), cells));
    cells.RemoveAll();
    // This rectangle meets only cells 0 and 3. Both are selected already, but cells 1 and 4 would
    // lose their selection, so the answer is true.
    EXPECT_TRUE(table.GetCells(RectF(100, 40, 20, 20), cells));
}

// Neighbours are cells on the other side of the same segment object whose extent overlaps or just
// touches that of the asked cell. Corner contact counts, so the lists can be longer than the
// picture suggests.
TEST(TableModelLookups, NeighboursAcrossSharedSegmentsIncludingCorners)
{
    CTableData table(nullptr, 560, 100, 2, 3);
    CAtlArray<int> cells;
    EXPECT_TRUE(table.QueryRightNeighbors(0, cells));
    // The cell below the neighbour touches the corner on the same segment.
    EXPECT_EQ(List(cells), (std::vector<int>{1, 4}));
    cells.RemoveAll();
    EXPECT_TRUE(table.QueryLowerNeighbors(1, cells));
    // One row line spans the table: the cells below at the corners count.
    EXPECT_EQ(List(cells), (std::vector<int>{3, 4, 5}));
    cells.RemoveAll();
    EXPECT_TRUE(table.QueryUpperNeighbors(3, cells));
    // Cell 3 spans x 0 to 186, and cell 1 begins at 186, so it counts as touching.
    EXPECT_EQ(List(cells), (std::vector<int>{0, 1}));
    cells.RemoveAll();
    // Cell 0 lies on the outer edge, and 6 and -1 are no cells. Each of these calls returns false
    // and leaves the array untouched.
    EXPECT_FALSE(table.QueryLeftNeighbors(0, cells));
    EXPECT_FALSE(table.QueryRightNeighbors(6, cells));
    EXPECT_FALSE(table.QueryRightNeighbors(-1, cells));
    EXPECT_TRUE(cells.IsEmpty());

    // A segment of its own cuts the neighbourhood.
    SplitBottomOfTopRight(table);
    // Cell 4 still meets cell 2 at the corner (372, 50), but its top edge is the old shared line
    // and not the new segment, so only cell 5 remains.
    EXPECT_TRUE(table.QueryLowerNeighbors(2, cells));
    EXPECT_EQ(List(cells), std::vector<int>{5});
    cells.RemoveAll();
    // Seen from the shared line, cell 5 is gone in the same way: before the split this call also
    // listed it.
    table.QueryLowerNeighbors(1, cells);
    EXPECT_EQ(List(cells), (std::vector<int>{3, 4}));
}

TEST(TableModelLookups, SeparatorIndicesAndGridSlots)
{
    CTableData table(nullptr, 560, 100, 2, 3);
    int v = -1, h = -1;
    // The column line index comes out first, then the row line index. Cell 4 is in the second row
    // and second column, so its left top corner is (1, 1) and its right bottom corner (2, 2).
    EXPECT_TRUE(table.GetCellLeftTopSeparatorIndex(4, v, h));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(h, 1);
    EXPECT_TRUE(table.GetCellRightBottomSeparatorIndex(4, v, h));
    EXPECT_EQ(v, 2);
    EXPECT_EQ(h, 2);
    EXPECT_FALSE(table.GetCellLeftTopSeparatorIndex(6, v, h));
    EXPECT_EQ(table.CheckLeftTopPointInCell(2, 1), 5);
    EXPECT_EQ(table.CheckLeftTopPointInCell(3, 1), -1);
    EXPECT_EQ(table.FindCellBySeparatorIndex(1, 0), 1);
    EXPECT_EQ(table.FindCellBySeparatorIndex(3, 0), -1);

    float x, y, w, hgt;
    // Here the row comes first and the column second, the reverse of the separator lookups above.
    // Swapping them would ask for row 2, which does not exist.
    EXPECT_TRUE(table.GetGridBoundingBox(1, 2, x, y, w, hgt));
    EXPECT_EQ(x, 372.0f);
    EXPECT_EQ(y, 50.0f);
    EXPECT_EQ(w, 186.0f);
    EXPECT_EQ(hgt, 50.0f);
    EXPECT_FALSE(table.GetGridBoundingBox(2, 0, x, y, w, hgt));
    EXPECT_FALSE(table.GetGridBoundingBox(0, 3, x, y, w, hgt));
    EXPECT_FALSE(table.GetGridBoundingBox(-1, 0, x, y, w, hgt));

    // A second segment at a used coordinate adds no row.
    SplitBottomOfTopRight(table);
    // The new segment lies at y = 50 like the old one, so the coordinates are still 0, 50 and 100.
    EXPECT_EQ(table.GetRawRows(), 2);
}

TEST(TableModelLookups, HitTestFindsVerticalSegmentsFirst)
{
    CTableData table(nullptr, 560, 100, 2, 3);
    // The point lies on a column line and a row line at once, and the column line wins.
    boost::shared_ptr<CSeperator> corner = table.HitTest(PointF(186, 50));
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->IsVertical());
    EXPECT_EQ(corner->GetPosition(), 186.0f);
    // Five units below the row line at 50 is still a hit.
    boost::shared_ptr<CSeperator> row = table.HitTest(PointF(100, 55));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->IsVertical());
    // Here the nearest lines are 25 units away, and the result is a null pointer.
    EXPECT_FALSE(table.HitTest(PointF(100, 25)));
}

TEST(TableModelLayout, RescalingMovingAndShifting)
{
    CTableData table(nullptr, 300, 100, 2, 3);
    // The arguments are left, top, right and bottom. The width goes from 300 to 600, so the column
    // line at 100 lands on 10 + 100 * 2 = 210. The height goes from 100 to 400, so the row line at
    // 50 lands on 20 + 50 * 4 = 220.
    table.SetBoundingRect(10, 20, 610, 420);
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{10, 210, 410, 610}));
    EXPECT_EQ(SegmentPositions(table, false), (std::vector<float>{20, 220, 420}));

    table.OffsetAllParts(-10, 5);
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{0, 200, 400, 600}));
    EXPECT_EQ(SegmentPositions(table, false), (std::vector<float>{25, 225, 425}));

    // The given line and those to the right of it move by 50; the lines before it stay. The third
    // column keeps its width of 200 while the second one grows to 250.
    table.ShiftRight(table.GetVerticalSeperators()[2], 50);
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{0, 200, 450, 650}));
    // This segment does not belong to the table. Although its position of 1 lies left of most
    // lines, nothing may move.
    boost::shared_ptr<CVerticalSeperator> stranger(new CVerticalSeperator(1));
    table.ShiftRight(stranger, 50);
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{0, 200, 450, 650}));
    // A negative distance is allowed, and starting from the first line it moves the whole grid:
    // 25, 225 and 425 become 0, 200 and 400.
    table.ShiftDown(table.GetHorizontalSeperators()[0], -25);
    EXPECT_EQ(SegmentPositions(table, false), (std::vector<float>{0, 200, 400}));

    // Without width nothing changes.
    CTableData flat(nullptr, 2, 30, 1, 3);
    // All column lines are at 0, so there is no old width from which to form a scale factor.
    flat.SetBoundingRect(0, 0, 300, 300);
    EXPECT_EQ(SegmentPositions(flat, true), (std::vector<float>{0, 0, 0, 0}));
}

TEST(TableModelLayout, EqualWidthsWithinTheTolerance)
{
    struct Case {
        std::vector<float> xs;
        bool same;
    } cases[] = {{{0, 100, 200.005f, 300}, true}, {{0, 100, 200.02f, 300}, false}, {{0, 100}, true},
                 {{0, 120, 200, 300}, false}};
    for (const Case& c : cases) {
        // The constructor only supplies the right number of lines; the loop then puts each one
        // where the case wants it.
        CTableData table(nullptr, 300, 100, 1, int(c.xs.size()) - 1);
        for (size_t i = 0; i < c.xs.size(); ++i)
            table.GetVerticalSeperators()[i]->SetPosition(c.xs[i]);
        EXPECT_EQ(table.IsAllCellsSameWidth(), c.same) << c.xs[2];
        EXPECT_TRUE(table.IsAllCellsSameHeight());
    }
    CTableData empty(nullptr, 300, 100, 0, 0);
    EXPECT_FALSE(empty.IsAllCellsSameWidth());
}

TEST_F(TableModel, EqualSizesKeepTheFirstSegmentAndFitTheContents)
{
    CTableData table(Manager(), 300, 90, 3, 3);
    // The column lines are now 0, 160, 260 and 360. Evening out keeps the first at 0 and divides
    // the new total: 360 / 3 = 120.
    table.ShiftRight(table.GetVerticalSeperators()[1], 60);
    // This moves just the one line. The total height stays 90, so the rows go back to 30 each.
    table.GetHorizontalSeperators()[1]->SetPosition(10);
    table.GetCell(8)->SetContent(Shape(RectF(0, 0, 10, 10)));
    table.MakeAllCellsSameSize();
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{0, 120, 240, 360}));
    EXPECT_EQ(SegmentPositions(table, false), (std::vector<float>{0, 30, 60, 90}));
    // Cell 8 now covers x 240 to 360 and y 60 to 90. The 10 x 10 shape keeps its proportions, so
    // the height of 30 limits it, and it is centred at x = 300.
    const RectF content = RawBox(table.GetCell(8)->GetContent());
    EXPECT_NEAR(content.X + content.Width / 2, 300, 0.01);
    EXPECT_NEAR(content.Height, 30, 0.01);

    // The row lines become 0, 40, 70 and 100, which gives heights of 40, 30 and 30.
    table.ShiftDown(table.GetHorizontalSeperators()[1], 10);
    EXPECT_FALSE(table.IsAllCellsSameHeight());
    table.MakeAllCellsSameHeight();
    EXPECT_TRUE(table.IsAllCellsSameHeight());
    const std::vector<float> rows = SegmentPositions(table, false);
    // 100 / 3 is not cut to a whole number here, unlike in the constructor, so the positions are
    // compared with a tolerance.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_NEAR(rows[i], 100.0f * float(i) / 3.0f, 0.001) << i;
}

TEST_F(TableModel, ContentsFollowTheGridAndAreReplacedInPlace)
{
    CTableData table(Manager(), 200, 100, 1, 2);
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 100, 100));
    table.GetCell(1)->SetContent(shape);
    // Cell 1 goes from 100 x 100 to 200 x 200 and now starts at x = 200, and its content is scaled
    // and moved with it.
    table.SetBoundingRect(0, 0, 400, 200);
    EXPECT_NEAR(RawBox(shape).X, 200, 0.01);
    EXPECT_NEAR(RawBox(shape).Width, 200, 0.01);

    table.OffsetAllParts(5, 7);
    EXPECT_NEAR(RawBox(shape).X, 205, 0.01);
    EXPECT_NEAR(RawBox(shape).Y, 7, 0.01);

    IAnnotation4Base* held = nullptr;
    EXPECT_TRUE(table.GetCellContent(1, &held));
    EXPECT_EQ(held, shape.p);
    // An empty cell and an index past the end look the same to the caller: GetCellContent returns
    // false, and GetCellContentType gives -1.
    EXPECT_FALSE(table.GetCellContent(0, &held));
    EXPECT_FALSE(table.GetCellContent(2, &held));
    EXPECT_EQ(table.GetCellContentType(1), int(ANNOTATION_SHAPE));
    EXPECT_EQ(table.GetCellContentType(0), -1);
    EXPECT_EQ(table.GetCellContentType(7), -1);

    CComPtr<IAnnotation4Base> other = Shape(RectF(0, 0, 10, 20));
    // The result is the index of the cell that held the old object. The new one is fitted at once:
    // 10 x 20 in a cell of 200 x 200 becomes 200 high.
    EXPECT_EQ(table.ReplaceAnnotation(shape, other), 1);
    EXPECT_EQ(table.GetCell(1)->GetContent().p, other.p);
    EXPECT_NEAR(RawBox(other).Height, 200, 0.01);
    // The first object is no longer in any cell, so there is nothing to replace.
    EXPECT_EQ(table.ReplaceAnnotation(shape, other), -1);
}

TEST_F(TableModel, RowsGrowToFitTheirTextButNeverShrink)
{
    // Each cell starts 150 wide and 20 high, too small for the long text in cell 0.
    CTableData table(Manager(), 300, 40, 2, 2);
    table.GetCell(0)->SetContent(Text(L"one two three four five six seven eight nine ten eleven twelve"));
    table.GetCell(1)->SetContent(Shape(RectF(0, 0, 10, 10)));
    table.GetCell(3)->SetContent(Text(L"x"));

    bool changed = false;
    table.RewrapCellContent(0, &changed);
    EXPECT_TRUE(changed);
    const std::vector<float> rows = SegmentPositions(table, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_GT(rows[1], 20.0f);
    // Only the first row grows. The second keeps its height of 20 and moves down.
    EXPECT_EQ(rows[2] - rows[1], 20.0f) << "the rows below move along";
    float need = 0;
    // The first row is number 1, not 0, the same as the index of its bottom line. The row starts
    // at y = 0, so its needed height equals the position of that line.
    EXPECT_TRUE(table.GetMaxRowHeightByTextContent(1, need));
    EXPECT_NEAR(need, rows[1], 0.01);
    float none = 5;
    EXPECT_TRUE(table.GetMaxRowHeightByTextContent(2, none));
    EXPECT_GT(none, 0.0f);
    EXPECT_FALSE(table.GetMaxRowHeightByTextContent(9, none));
    // The text is laid out within the cell, less its margin.
    EXPECT_LE(RawBox(table.GetCell(0)->GetContent()).Width, 150.01f);

    // A wide cell with the same text does not give the room back.
    table.ShiftRight(table.GetVerticalSeperators()[1], 600);
    table.RewrapCellContent(0);
    EXPECT_EQ(SegmentPositions(table, false), rows);
}

TEST(TableModelSelection, NavigationWrapsAroundTheCells)
{
    CTableData table(nullptr, 300, 100, 2, 3);
    // With nothing selected there is no cell to start from, so neither call moves.
    EXPECT_FALSE(table.MoveNext());
    EXPECT_FALSE(table.MovePrev());
    // MoveNext goes on from the last selected cell and MovePrev back from the first. With cells 1
    // and 4 selected, next gives 5 and previous gives 0. Beyond either end the move wraps round,
    // so next from 5 gives 0.
    struct Case {
        std::vector<int> selected;
        bool next;
        int target;
    } cases[] = {{{5}, true, 0},     {{0}, false, 5},   {{2}, true, 3},
                 {{1, 4}, true, 5},  {{1, 4}, false, 0}, {{0, 5}, true, 0}, {{0, 5}, false, 5}};
    for (const Case& c : cases) {
        table.UnselectAll();
        for (int cell : c.selected)
            table.GetCell(cell)->SetSelected(true);
        EXPECT_TRUE(c.next ? table.MoveNext() : table.MovePrev());
        // Checking the full list also proves that the old selection is dropped and a single cell
        // remains.
        EXPECT_EQ(Selected(table), std::vector<int>{c.target}) << c.selected[0] << (c.next ? " next" : " prev");
    }
}

TEST(TableModelSelection, SelectedCellsByCountAndIndex)
{
    CTableData table(nullptr, 300, 100, 2, 3);
    // Selected as 4 and then 1, but the items below are counted in cell order, so item 0 is cell
    // 1.
    Select(table, {4, 1});
    EXPECT_EQ(table.GetSelCount(), 2);
    EXPECT_EQ(table.GetSelItemIndex(0), 1);
    EXPECT_EQ(table.GetSelItemIndex(1), 4);
    EXPECT_EQ(table.GetSelItemIndex(2), -1);
    EXPECT_EQ(table.GetSelItem(1), table.GetCell(4));
    EXPECT_FALSE(table.GetSelItem(2));
    // Two selected cells cannot be split; the single one selected further down can.
    EXPECT_FALSE(table.CanSplit());
    CAtlArray<int> cells;
    // An entry put in beforehand shows that the call appends and does not clear the array.
    cells.Add(9);
    table.GetAllSelectCellsIndex(cells);
    EXPECT_EQ(List(cells), (std::vector<int>{9, 1, 4}));
    Select(table, {3});
    EXPECT_TRUE(table.CanSplit());
    EXPECT_FALSE(table.IsAllCellSelected());
    Select(table, {0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(table.IsAllCellSelected());
    table.UnselectAll();
    EXPECT_EQ(table.GetSelCount(), 0);
}

TEST(TableModelShow, ShowStatesAndRevealingAtAPoint)
{
    CTableData table(nullptr, 300, 100, 2, 3);
    tagTABLE_SHOW_STATE state = TABLE_SHOW_NONE;
    table.QueryShowState(state);
    EXPECT_EQ(state, TABLE_SHOW_ALL);
    table.SetShow(false);
    table.QueryShowState(state);
    EXPECT_EQ(state, TABLE_SHOW_HIDDEN);
    // The point lies in the second column and second row, which is cell 4. One visible cell among
    // hidden ones makes the state MIXED.
    table.SetShowAtPoint(PointF(150, 75));
    table.QueryShowState(state);
    EXPECT_EQ(state, TABLE_SHOW_MIXED);
    EXPECT_TRUE(table.GetCell(4)->GetShow());

    // At a point, the state is that of the one cell there, so it is never compared with the rest
    // of the table.
    EXPECT_TRUE(table.QueryShowStateAtPoint(PointF(150, 75), state));
    EXPECT_EQ(state, TABLE_SHOW_ALL);
    EXPECT_TRUE(table.QueryShowStateAtPoint(PointF(10, 10), state));
    EXPECT_EQ(state, TABLE_SHOW_HIDDEN);
    // Outside the table the call fails but still writes NONE over the HIDDEN left from the call
    // before.
    EXPECT_FALSE(table.QueryShowStateAtPoint(PointF(1000, 10), state));
    EXPECT_EQ(state, TABLE_SHOW_NONE);
    // Nothing is checked afterwards; a point outside only has to be tolerated.
    table.SetShowAtPoint(PointF(1000, 10));
}

// The return value tells the caller whether the marked cell changed. Leaving the table counts
// once: from cell 4 to none is a change, from none to none is not.
TEST(TableModelShow, DropFeedbackReportsOnlyChanges)
{
    CTableData table(nullptr, 300, 100, 2, 3);
    EXPECT_TRUE(table.ShowDropFeedback(PointF(150, 75)));
    EXPECT_FALSE(table.ShowDropFeedback(PointF(160, 80)));
    EXPECT_EQ(table.GetDropFeedbackCell(), 4);
    EXPECT_TRUE(table.ShowDropFeedback(PointF(1000, 75)));
    EXPECT_EQ(table.GetDropFeedbackCell(), -1);
    EXPECT_FALSE(table.ShowDropFeedback(PointF(1000, 75)));
    table.ShowDropFeedback(PointF(10, 10));
    table.HideDropFeedback();
    EXPECT_EQ(table.GetDropFeedbackCell(), -1);
}

TEST(TableModelOrder, SortOrdersSegmentsAndCellsByPosition)
{
    CTableData table(nullptr, 300, 100, 2, 3);
    // Pull the second column line past the third and the row line above the top.
    table.GetVerticalSeperators()[1]->SetPosition(250);
    table.GetHorizontalSeperators()[1]->SetPosition(-10);
    // Keeps the cell itself, because index 3 may name another cell once the table is sorted.
    const boost::shared_ptr<CTableCell> lowerLeft = table.GetCell(3);
    table.Sort();
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{0, 200, 250, 300}));
    EXPECT_EQ(SegmentPositions(table, false), (std::vector<float>{-10, 0, 100}));
    // The lower row now starts above the upper one.
    EXPECT_EQ(table.GetCell(0), lowerLeft);
    for (unsigned i = 1; i < table.GetCellCount(); ++i) {
        const RectF a = table.GetCellRect(int(i) - 1), b = table.GetCellRect(int(i));
        // Rows come first, from top to bottom, and within a row the cells go from left to right.
        EXPECT_TRUE(a.Y < b.Y || (a.Y == b.Y && a.X <= b.X)) << i;
    }
}

TEST(TableModelOrder, ReplacingALineRelinksCellsAndSegments)
{
    CTableData table(nullptr, 300, 100, 2, 3);
    const boost::shared_ptr<CHorizontalSeperator> old = table.GetHorizontalSeperators()[1];
    boost::shared_ptr<CHorizontalSeperator> replacement(new CHorizontalSeperator(60));
    // Only the links in cells and other segments are changed. The table's own array keeps the old
    // line, so whoever replaces a line has to update the array separately.
    table.ReplaceHorizontalLine(old, replacement);
    EXPECT_EQ(table.GetCell(0)->GetBottomSeperator(), replacement);
    EXPECT_EQ(table.GetCell(5)->GetTopSeperator(), replacement);
    EXPECT_EQ(table.GetHorizontalSeperators()[1], old);
    EXPECT_EQ(table.GetCellRect(4).Y, 60.0f);

    const boost::shared_ptr<CVerticalSeperator> left = table.GetVerticalSeperators()[0];
    boost::shared_ptr<CVerticalSeperator> edge(new CVerticalSeperator(-5));
    table.ReplaceVerticalLine(left, edge);
    // The row lines ended on the old left line, so their start has to follow, or they would still
    // measure from x = 0 and not from -5.
    EXPECT_EQ(table.GetHorizontalSeperators()[0]->GetStartSeperator(), edge);
    EXPECT_EQ(table.GetCell(3)->GetLeftSeperator(), edge);
}

TEST(TableModelBrushes, TheCacheFollowsTheCellsFill)
{
    CTableData table(nullptr, 300, 100, 1, 2);
    const boost::shared_ptr<CTableCell> cell = table.GetCell(1);
    // Works on a copy of the format and then hands it back through SetCellProperty.
    CBasicCellProperty format = *cell->GetProperty();
    format.SetSolidFillBackground(0x0000FF);
    cell->SetCellProperty(format);
    table.UpdateCachedBrush(1);
    CTableSnapshot* snapshot = table.GetTableSnapshot();
    EXPECT_TRUE(snapshot->GetCellBrushConfigs()[1].IsSame(cell->GetFillBrush()));
    // Holding the pointer keeps this brush alive after the release. Without it, a new brush might
    // be given the same address, and the comparison below would prove nothing.
    const boost::shared_ptr<SDBrush> brush = snapshot->GetCellBrushes()[1];
    snapshot->Release();

    // The same fill again leaves the brush alone.
    table.UpdateCachedBrush(1);
    snapshot = table.GetTableSnapshot();
    EXPECT_EQ(snapshot->GetCellBrushes()[1], brush);
    snapshot->Release();
    // With two cells, 5 and -1 are both out of range and have to be ignored.
    table.UpdateCachedBrush(5);
    table.UpdateCachedBrush(-1);
}

TEST_F(TableModel, ASnapshotIsACopyLinkedOnlyToItself)
{
    CTableData table(Manager(), 200, 100, 2, 2);
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 50, 50));
    shape->PutProperty(CLongProp(PROPID_ANNOTATIONID, 512));
    table.GetCell(3)->SetContent(shape);
    // Hidden and selected are set here so that the loop below can show that neither state goes
    // into the snapshot.
    table.GetCell(1)->SetShow(false);
    table.GetCell(2)->SetSelected(true);

    CTableSnapshot* snapshot = table.GetTableSnapshot();
    ASSERT_EQ(snapshot->GetCells().GetCount(), 4u);
    ASSERT_EQ(snapshot->GetVerticalSeperators().GetCount(), 3u);
    ASSERT_EQ(snapshot->GetHorizontalSeperators().GetCount(), 3u);
    EXPECT_EQ(snapshot->GetCellBrushConfigs().GetCount(), 4u);

    const CTableCell& first = *snapshot->GetCells()[0];
    // The copied cells point to the copied lines. A link left to the table's own lines would let
    // later edits show through in the snapshot.
    EXPECT_EQ(first.GetTopSeperator(), snapshot->GetHorizontalSeperators()[0]);
    EXPECT_NE(first.GetTopSeperator(), table.GetHorizontalSeperators()[0]);
    // A 2 x 2 grid has three lines in each direction, so one loop covers both.
    for (size_t i = 0; i < 3; ++i) {
        const CVerticalSeperator& v = *snapshot->GetVerticalSeperators()[i];
        EXPECT_EQ(v.GetStartSeperator(), snapshot->GetHorizontalSeperators()[0]);
        EXPECT_EQ(v.GetEndSeperator(), snapshot->GetHorizontalSeperators()[2]);
        const CHorizontalSeperator& h = *snapshot->GetHorizontalSeperators()[i];
        EXPECT_EQ(h.GetStartSeperator(), snapshot->GetVerticalSeperators()[0]);
        EXPECT_EQ(h.GetEndSeperator(), snapshot->GetVerticalSeperators()[2]);
    }
    // Brushes are shared, cells are not.
    EXPECT_NE(snapshot->GetCells()[0], table.GetCell(0));

    // Moves lines in the table after the snapshot was taken. The snapshot must still show the old
    // grid of 100 x 50 cells.
    table.ShiftRight(table.GetVerticalSeperators()[1], 40);
    table.ShiftDown(table.GetHorizontalSeperators()[1], -20);
    const float expected[4][2] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    for (int i = 0; i < 4; ++i) {
        const RectF r = snapshot->GetCells()[size_t(i)]->GetBoundingBox();
        EXPECT_EQ(r.X, expected[i][0]) << i;
        EXPECT_EQ(r.Y, expected[i][1]) << i;
        EXPECT_EQ(r.Width, 100.0f) << i;
        EXPECT_EQ(r.Height, 50.0f) << i;
        EXPECT_TRUE(snapshot->GetCells()[size_t(i)]->GetShow());
        EXPECT_FALSE(snapshot->GetCells()[size_t(i)]->IsSelected());
    }
    // A reference into the snapshot, so it may be used only until the Release at the end.
    const CComPtr<IAnnotation4Base>& copy = snapshot->GetCells()[3]->GetContent();
    ASSERT_TRUE(copy != nullptr);
    EXPECT_NE(copy.p, shape.p);
    // Starts at -1, so 512 can only come from the copied object.
    CLongProp id(PROPID_ANNOTATIONID, -1);
    copy->GetProperty(&id);
    EXPECT_EQ(id.m_value, 512);
    snapshot->Release();
}

TEST(TableSnapshotCounting, QueryInterfaceAndReferenceCount)
{
    CTableData table(nullptr, 200, 100, 2, 2);
    CTableSnapshot* snapshot = table.GetTableSnapshot();
    // Any value but null will do: it shows that a failed query clears the pointer. The code
    // expected next is E_NOINTERFACE.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(snapshot->QueryInterface(UUID_IAnnotation4Table, &out), HRESULT(0x80004002));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(snapshot->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUnknown*>(snapshot));
    // QueryInterface added a reference to the one the caller got from GetTableSnapshot. After this
    // release one is left, which the caller has to give back.
    EXPECT_EQ(snapshot->Release(), 1u);

    EXPECT_EQ(snapshot->AddRef(), 2u);
    EXPECT_EQ(snapshot->AddRef(), 3u);
    EXPECT_EQ(snapshot->Release(), 2u);
    EXPECT_EQ(snapshot->Release(), 1u);
    // The count reaches zero, so the pointer must not be used after this line.
    EXPECT_EQ(snapshot->Release(), 0u);
}

TEST(TableSnapshotCounting, ASnapshotOutlivesItsTable)
{
    CTableSnapshot* snapshot = nullptr;
    {
        // The table ends with this block, while the snapshot goes on with its own cells and lines.
        CTableData table(nullptr, 200, 100, 2, 2);
        snapshot = table.GetTableSnapshot();
    }
    const RectF last = snapshot->GetCells()[3]->GetBoundingBox();
    EXPECT_EQ(last.X, 100.0f);
    EXPECT_EQ(last.Height, 50.0f);
    snapshot->Release();
}
