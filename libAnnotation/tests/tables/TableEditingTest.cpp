// Structure edits of the table model (merging, splitting and removing
// cells), dragging grid lines, joining segments, and putting snapshots back.
#include <gtest/gtest.h>

#include <vector>

#include "TableTestSupport.h"
#include "tablesnapshot.h"

namespace {

struct Line {
    float position, from, to;
};

// Each line becomes {position, start, end} in the order the table holds its lines, so comparing
// with a literal list checks the order too. A vertical line at x 100 running from y 40 to y 80
// gives {100, 40, 80}.
template <class Seperator>
std::vector<std::vector<float>> Lines(const CAtlArray<boost::shared_ptr<Seperator>>& lines)
{
    std::vector<std::vector<float>> out;
    for (size_t i = 0; i < lines.GetCount(); ++i)
        out.push_back({lines[i]->GetPosition(), lines[i]->GetStartPosition(), lines[i]->GetEndPosition()});
    return out;
}

class TableEditing : public TableTest
{
};

} // namespace

// --- Merging ------------------------------------------------------------------

TEST_F(TableEditing, MergingTheTopRowShortensTheLineBetweenItsCells)
{
    // Cells are 100 x 40 and numbered row by row: 0 and 1 on top, 2 and 3 below.
    CTableData table(Manager(), 200, 80, 2, 2);
    CAtlArray<int> list;
    SelectOnly(table, {0, 1});
    // CellList fills the list it is given as well as handing it on, so this check also prepares
    // the argument of MergeCells. Without it the merge would get an empty list.
    ASSERT_TRUE(table.CanMergeCells(CellList(list, {0, 1})));
    table.MergeCells(list);
    // The merged cell keeps index 0 and spans both old widths. The lower cells keep their places
    // but move down from indices 2 and 3 to 1 and 2.
    EXPECT_EQ(CellRects(table), (Rects{{0, 0, 200, 40}, {0, 40, 100, 40}, {100, 40, 100, 40}}));
    // The middle line ran from 0 to 80. Its upper half would now cross the merged cell, so it
    // starts at 40; the two borders keep their full length.
    EXPECT_EQ(Lines(table.GetVerticalSeperators()), (Rects{{0, 0, 80}, {100, 40, 80}, {200, 0, 80}}));
    EXPECT_TRUE(table.IsCellUnited());
    ExpectSoundGrid(table);
}

TEST_F(TableEditing, MergingAMiddleBlockCutsTheLinesCrossingIt)
{
    // Columns and rows are 100 each, so cells 5, 6, 9 and 10 form the square from (100, 100) to
    // (300, 300).
    CTableData table(Manager(), 400, 400, 4, 4);
    CAtlArray<int> list;
    SelectOnly(table, {5, 6, 9, 10});
    ASSERT_TRUE(table.CanMergeCells(CellList(list, {5, 6, 9, 10})));
    table.MergeCells(list);
    // Sixteen cells lose four and gain the merged one: 16 - 4 + 1 = 13.
    ASSERT_EQ(table.GetCellCount(), 13u);
    // These are copied values, so the drag further down does not alter them.
    const auto verticals = Lines(table.GetVerticalSeperators());
    // The middle line now stops at the block's top and starts again below.
    EXPECT_EQ(std::count(verticals.begin(), verticals.end(), std::vector<float>{200, 0, 100}), 1);
    EXPECT_EQ(std::count(verticals.begin(), verticals.end(), std::vector<float>{200, 300, 400}), 1);
    const auto horizontals = Lines(table.GetHorizontalSeperators());
    EXPECT_EQ(std::count(horizontals.begin(), horizontals.end(), std::vector<float>{200, 0, 100}), 1);
    EXPECT_EQ(std::count(horizontals.begin(), horizontals.end(), std::vector<float>{200, 300, 400}), 1);
    // The block is found under the index of its top left cell, 5.
    EXPECT_EQ(table.GetCellRect(5).Width, 200.0f);
    EXPECT_EQ(table.GetCellRect(5).Height, 200.0f);
    ExpectSoundGrid(table);
    // The cells below the block follow the lower part when it is dragged.
    table.MoveSeperator(PointF(200, 350), PointF(230, 350));
    // The point at y 350 picks the lower piece, which goes from 200 to 230. The cell to its right
    // now starts there, and the one to its left grows from 100 to 130.
    EXPECT_EQ(table.GetCellRect(table.FindCell(PointF(240, 350))).X, 230.0f);
    EXPECT_EQ(table.GetCellRect(table.FindCell(PointF(210, 350))).Width, 130.0f);
    // The upper piece had the same x but is a line of its own since the merge, so the top row
    // keeps its widths.
    EXPECT_EQ(table.GetCellRect(table.FindCell(PointF(150, 50))).Width, 100.0f);
    ExpectSoundGrid(table);
}

TEST_F(TableEditing, OnlyRectangularSelectionsMerge)
{
    struct Case {
        const char* name;
        std::vector<int> cells;
        // The expected answer of CanMergeCells, and also whether MergeCells may change the grid.
        bool merges;
    } cases[] = {
        {"diagonal", {0, 3}, false},
        {"L shape", {0, 1, 2}, false},
        {"one column", {1, 3}, true},
        {"one cell", {2}, false},
    };
    for (const Case& c : cases) {
        // A merge alters the grid, so each case gets a new table.
        CTableData table(Manager(), 200, 80, 2, 2);
        CAtlArray<int> list;
        for (int cell : c.cells)
            list.Add(cell);
        table.UnselectAll();
        for (int cell : c.cells)
            table.GetCell(cell)->SetSelected(true);
        EXPECT_EQ(table.CanMergeCells(list), c.merges) << c.name;
        const auto before = CellRects(table);
        // The merge is called even where the check said no, because it has to refuse by itself. An
        // accepted pair leaves 4 - 2 + 1 = 3 cells.
        table.MergeCells(list);
        EXPECT_EQ(table.GetCellCount(), c.merges ? 3u : 4u) << c.name;
        if (!c.merges) {
            EXPECT_EQ(CellRects(table), before) << c.name;
        }
    }
}

TEST_F(TableEditing, BlocksAreCellsReachableThroughNeighbours)
{
    CAtlArray<int> list;
    CTableData square(Manager(), 200, 80, 2, 2);
    // Cells 0 and 3 touch only at the corner (100, 40), and that is enough to be one block. It is
    // not enough to merge: the same pair is the refused diagonal above.
    EXPECT_TRUE(square.IsSingleBlock(CellList(list, {0, 3})));
    CTableData row(Manager(), 300, 40, 1, 3);
    // Cell 1 lies between the two but is not in the list, and only listed cells can form the
    // connection.
    EXPECT_FALSE(row.IsSingleBlock(CellList(list, {0, 2})));
    EXPECT_TRUE(row.IsSingleBlock(CellList(list, {0, 1, 2})));
}

// --- Splitting ----------------------------------------------------------------

TEST_F(TableEditing, SplittingGivesEqualSelectedPartsWithTheContentInTheFirst)
{
    CTableData table(Manager(), 100, 60, 1, 1);
    table.GetCell(0)->SetContent(Shape(RectF(10, 10, 20, 20)));
    // The counts are rows first, then columns: 100 x 60 in 3 rows and 2 columns gives parts of 50
    // x 20, numbered row by row in place of the old cell.
    table.SplitCell(0, 3, 2);
    ASSERT_EQ(table.GetCellCount(), 6u);
    EXPECT_EQ(CellRects(table), (Rects{{0, 0, 50, 20},
                                       {50, 0, 50, 20},
                                       {0, 20, 50, 20},
                                       {50, 20, 50, 20},
                                       {0, 40, 50, 20},
                                       {50, 40, 50, 20}}));
    // All the parts come out selected, though the test never selected the cell that was split.
    EXPECT_EQ(table.GetSelCount(), 6);
    EXPECT_TRUE(table.GetCell(0)->GetContent() != nullptr);
    for (unsigned i = 1; i < 6; ++i)
        EXPECT_TRUE(table.GetCell(int(i))->GetContent() == nullptr) << i;
    ExpectSoundGrid(table);
}

TEST_F(TableEditing, SplitsHaveNoMinimumAndRefuseEmptyCounts)
{
    CTableData narrow(Manager(), 30, 40, 1, 1);
    // Ten columns in a width of 30 are 3 each. The distance of 20 that the drag limits keep
    // between lines does not apply to splitting.
    narrow.SplitCell(0, 1, 10);
    ASSERT_EQ(narrow.GetCellCount(), 10u);
    EXPECT_FLOAT_EQ(narrow.GetCellRect(9).Width, 3.0f);
    ExpectSoundGrid(narrow);

    struct Case {
        // Zero rows, zero columns, a negative count, the index just past the last of four cells,
        // and a negative index.
        int index, rows, columns;
    } refused[] = {{0, 0, 2}, {0, 2, 0}, {0, -1, 2}, {4, 2, 2}, {-1, 2, 2}};
    for (const Case& c : refused) {
        CTableData table(Manager(), 200, 80, 2, 2);
        const auto before = CellRects(table);
        table.SplitCell(c.index, c.rows, c.columns);
        EXPECT_EQ(CellRects(table), before) << c.index << " " << c.rows << " " << c.columns;
    }
}

// --- Removing -----------------------------------------------------------------

TEST_F(TableEditing, RemovalKeepsTheRestOneBlock)
{
    struct Case {
        const char* name;
        int rows, columns;
        std::vector<int> cells;
        bool removable;
    } cases[] = {
        {"every cell", 2, 2, {0, 1, 2, 3}, false},
        {"middle of a row", 1, 3, {1}, false},
        {"corner", 2, 2, {3}, true},
        {"end of a row", 1, 3, {2}, true},
        {"nothing", 2, 2, {}, false},
    };
    for (const Case& c : cases) {
        CTableData table(Manager(), 300, 80, c.rows, c.columns);
        CAtlArray<int> list;
        for (int cell : c.cells)
            list.Add(cell);
        // Without the middle cell, 0 and 2 share neither an edge nor a corner, so the rest would
        // fall apart; without the end cell, 0 and 1 still adjoin. Removing all cells and removing
        // none are both refused.
        EXPECT_EQ(table.CanRemoveCells(list), c.removable) << c.name;
    }
}

TEST_F(TableEditing, RemovingACornerRebuildsTheLinesAroundTheHole)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CAtlArray<int> list;
    table.RemoveCells(CellList(list, {3}));
    ASSERT_EQ(table.GetCellCount(), 3u);
    // The line at 40 keeps its full length because it is still the bottom of cell 1. The bottom
    // border now ends at 100 under cell 2, and the right border ends at 40 beside cell 1.
    EXPECT_EQ(Lines(table.GetHorizontalSeperators()), (Rects{{0, 0, 200}, {40, 0, 200}, {80, 0, 100}}));
    EXPECT_EQ(Lines(table.GetVerticalSeperators()), (Rects{{0, 0, 80}, {100, 0, 80}, {200, 0, 40}}));
    ExpectSoundGrid(table);
}

TEST_F(TableEditing, RemovalJoinsEdgesWithinTheTolerance)
{
    struct Case {
        // The distance between the two middle lines, at 100 and at 100 + offset.
        float offset;
        // The count includes both borders. At 0.005 the middle lines become one, giving 0, 100 and
        // 200; at 0.02 both stay, giving four.
        size_t verticals;
    } cases[] = {{0.005f, 3}, {0.02f, 4}};
    for (const Case& c : cases) {
        // Two rows whose middle lines differ slightly; a third cell keeps
        // them apart until it goes.
        auto table = FromCells({{0, 0, 100, 40},
                                {100, 0, 100, 40},
                                {0, 40, 100 + c.offset, 40},
                                {100 + c.offset, 40, 100 - c.offset, 40},
                                {0, 80, 200, 40}});
        CAtlArray<int> list;
        table->RemoveCells(CellList(list, {4}));
        ASSERT_EQ(table->GetCellCount(), 4u);
        EXPECT_EQ(table->GetVerticalSeperators().GetCount(), c.verticals) << c.offset;
        if (c.verticals == 3) {
            // The joined line takes the upper row's position exactly, not 100.005 and not a value
            // between them.
            EXPECT_FLOAT_EQ(table->GetVerticalSeperators()[1]->GetPosition(), 100.0f);
        }
        ExpectSoundGrid(*table);
    }
}

TEST_F(TableEditing, ListsNamingNoCellOrOutOfOrderChangeNothing)
{
    struct Case {
        const char* name;
        std::vector<int> cells;
    } cases[] = {
        {"past the end", {1, 6}},
        {"negative", {-1}},
        {"descending", {2, 1}},
        {"twice", {1, 1}},
    };
    for (const Case& c : cases) {
        // Two rows of three give indices 0 to 5, so 6 is the first that names no cell.
        CTableData table(Manager(), 300, 80, 2, 3);
        CAtlArray<int> list;
        for (int cell : c.cells)
            list.Add(cell);
        const auto before = CellRects(table);
        // The list {1, 6} starts with a valid cell, yet that cell must stay as well: a list is
        // refused whole, not carried out up to its bad entry.
        EXPECT_NO_THROW(table.RemoveCells(list)) << c.name;
        EXPECT_EQ(CellRects(table), before) << c.name;
        // The answer matters only for a negative first index. For the other lists this asks just
        // that the query does not throw.
        EXPECT_NO_THROW(EXPECT_FALSE(table.CanRemoveCells(list) && c.cells[0] < 0)) << c.name;
        // The descending and the repeated list name existing cells, so no particular answer is
        // expected from the queries for them.
        if (c.cells.back() >= 6 || c.cells[0] < 0) {
            EXPECT_FALSE(table.CanMergeCells(list)) << c.name;
            EXPECT_FALSE(table.IsSingleBlock(list)) << c.name;
            EXPECT_FALSE(table.CanRemoveCells(list)) << c.name;
            // With nothing selected, the bad list is all the merge has to go by.
            table.UnselectAll();
            EXPECT_NO_THROW(table.MergeCells(list)) << c.name;
            EXPECT_EQ(CellRects(table), before) << c.name;
        }
    }
}

TEST_F(TableEditing, ANewCellAtAnExistingCellsCornerGoesAfterIt)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    // Its top left corner (100, 0) is also that of cell 1.
    boost::shared_ptr<CTableCell> cell(new CTableCell(Manager(), 100, 0, 150, 20));
    table.InsertNewCell(cell);
    ASSERT_EQ(table.GetCellCount(), 5u);
    // Index 2 is after cell 1 and before the row starting at y 40. The pointers are compared, so
    // the table must hold this very object and not a copy.
    EXPECT_EQ(table.GetCell(2), cell);
}

// --- Dragging lines -----------------------------------------------------------

TEST_F(TableEditing, DragLimitsComeFromTheLinesAlongside)
{
    struct Case {
        const char* name;
        PointF point;
        float lower, upper;
    } cases[] = {
        {"inner column line", PointF(100, 50), 20, 180},
        {"right border", PointF(300, 50), 220, 600},
        {"left border", PointF(0, 50), -300, 80},
    };
    // Column lines lie at 0, 100, 200 and 300. Asking for limits moves nothing, so all the cases
    // can share one table.
    CTableData table(Manager(), 300, 80, 2, 3);
    for (const Case& c : cases) {
        PointF from, to, lower, upper;
        ASSERT_EQ(table.GetSeperatorLimits(c.point, from, to, lower, upper), S_OK) << c.name;
        // A line stays 20 away from its neighbours: the one at 100, between 0 and 200, may go from
        // 20 to 180. Where no line follows, the limit is 300 further out: the right border gets
        // 200 + 20 = 220 and 300 + 300 = 600.
        EXPECT_FLOAT_EQ(lower.X, c.lower) << c.name;
        EXPECT_FLOAT_EQ(upper.X, c.upper) << c.name;
        // A column line moves only sideways, so the limit keeps the y of the point asked about.
        EXPECT_FLOAT_EQ(lower.Y, c.point.Y) << c.name;
        EXPECT_FLOAT_EQ(from.X, c.point.X) << c.name;
    }
    PointF from(1, 1), to, lower, upper;
    // The point is in the middle of cell 0, away from every line. The call fails and leaves the
    // preset value of `from` as it was.
    EXPECT_EQ(table.GetSeperatorLimits(PointF(50, 20), from, to, lower, upper), E_INVALIDARG);
    EXPECT_FLOAT_EQ(from.X, 1.0f);
}

TEST_F(TableEditing, ALineMeetingTheDraggedOneAtItsEndDoesNotLimitIt)
{
    // The top row is one cell: the line under it is met from below by the
    // middle column line only at that line's end.
    CTableData table(Manager(), 200, 80, 2, 2);
    CAtlArray<int> list;
    SelectOnly(table, {0, 1});
    table.MergeCells(CellList(list, {0, 1}));
    PointF from, to, lower, upper;
    ASSERT_EQ(table.GetSeperatorLimits(PointF(50, 40), from, to, lower, upper), S_OK);
    // The limits come from the borders at 0 and 80, each 20 inwards. The column line, which runs
    // from 40 to 80, plays no part.
    EXPECT_FLOAT_EQ(lower.Y, 20.0f);
    EXPECT_FLOAT_EQ(upper.Y, 60.0f);
    // The column line itself is held by the borders only.
    ASSERT_EQ(table.GetSeperatorLimits(PointF(100, 60), from, to, lower, upper), S_OK);
    EXPECT_FLOAT_EQ(lower.X, 20.0f);
    EXPECT_FLOAT_EQ(upper.X, 180.0f);
}

TEST_F(TableEditing, HorizontalLimitsBelowTheLowestLineAreItsOwn)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    struct Case {
        float y;
        float lower, upper;
    } cases[] = {
        {41, 20, 60},    // on the middle line
        {46.5f, 60, 46.5f + 300}, // more than 5 below it: the next line down
        {86, 60, 86 + 300},       // below the lowest line by 6: that line
    };
    // Lines lie at 0, 40 and 80. A point at 41 takes the line at 40, held between 0 + 20 and 80 -
    // 20. Points at 46.5 and 86 both take the line at 80, hence the lower limit 40 + 20 = 60.
    // Their open side is measured from the point and not from the line: 46.5 + 300 and 86 + 300.
    for (const Case& c : cases) {
        PointF from, to, lower, upper;
        ASSERT_EQ(table.GetSeperatorLimits(PointF(50, c.y), from, to, lower, upper), S_OK) << c.y;
        EXPECT_FLOAT_EQ(lower.Y, c.lower) << c.y;
        EXPECT_FLOAT_EQ(upper.Y, c.upper) << c.y;
    }
}

TEST_F(TableEditing, MovingARowLineGrowsTheRowAboveAndMovesTheRestDown)
{
    CTableData table(Manager(), 200, 120, 3, 2);
    table.MoveSeperator(PointF(50, 40), PointF(50, 70));
    // The line moved by 30, and those below it moved by the same amount: 40, 80 and 120 became 70,
    // 110 and 150. The table grows and the lower rows keep their height.
    EXPECT_EQ(SegmentPositions(table, false), (std::vector<float>{0, 70, 110, 150}));
    EXPECT_EQ(table.GetCellRect(0).Height, 70.0f);
    EXPECT_EQ(table.GetCellRect(2).Height, 40.0f);
    // A column line moves alone.
    table.MoveSeperator(PointF(100, 10), PointF(130, 10));
    // The right border stays at 200, so the left column's gain of 30 is taken from the right one.
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{0, 130, 200}));
    // Nothing under the point: nothing moves.
    table.MoveSeperator(PointF(50, 20), PointF(50, 90));
    EXPECT_EQ(SegmentPositions(table, false), (std::vector<float>{0, 70, 110, 150}));
    ExpectSoundGrid(table);
}

TEST_F(TableEditing, ALineJoinedIntoItsContinuationStillMoves)
{
    // Bottom edges at 50 and 53 that continue each other: the drag joins
    // them and the joined line moves.
    auto table = FromCells({{0, 0, 100, 50}, {100, 0, 100, 53}});
    table->MoveSeperator(PointF(50, 50), PointF(50, 80));
    // Joining first puts the line at 53, the position of the second piece; the drag from 50 to 80
    // then adds its distance of 30. The result is 83 and not the 80 that was pointed at.
    EXPECT_EQ(Lines(table->GetHorizontalSeperators()), (Rects{{0, 0, 200}, {83, 0, 200}}));
    EXPECT_FLOAT_EQ(table->GetCellRect(0).Height, 83.0f);
    ExpectSoundGrid(*table);
}

TEST_F(TableEditing, ContinuingSegmentsJoinOnlyWhenClose)
{
    struct Case {
        float second;
        Rects joined;
    } cases[] = {
        {53, {{0, 0, 200}, {53, 0, 200}}},
        {56, {{0, 0, 200}, {50, 0, 100}, {56, 100, 200}}},
    };
    for (const Case& c : cases) {
        auto table = FromCells({{0, 0, 100, 50}, {100, 0, 100, c.second}});
        // Pieces 3 apart become one line over the full width, at the second one's position. At 6
        // apart both remain, each under its own cell.
        table->CombineRelatedSeperators();
        EXPECT_EQ(Lines(table->GetHorizontalSeperators()), c.joined) << c.second;
        ExpectSoundGrid(*table);
    }
    // Three pieces in a row: one pass joins the first pair, and the
    // survivor is not looked at again until the next pass.
    auto three = FromCells({{0, 0, 100, 50}, {100, 0, 100, 51}, {200, 0, 100, 52}});
    three->CombineRelatedSeperators();
    ExpectSoundGrid(*three);
    // The pair at 50 and 51 became one line at 51, while the piece at 52 is still separate. The
    // second pass joins those two at 52.
    EXPECT_EQ(Lines(three->GetHorizontalSeperators()), (Rects{{0, 0, 300}, {51, 0, 200}, {52, 200, 300}}));
    three->CombineRelatedSeperators();
    ExpectSoundGrid(*three);
    EXPECT_EQ(Lines(three->GetHorizontalSeperators()), (Rects{{0, 0, 300}, {52, 0, 300}}));
}

// --- Snapshots ----------------------------------------------------------------

TEST_F(TableEditing, RestoringShowsEveryCellAndClearsTheSelection)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    table.GetCell(1)->SetShow(false);
    table.GetCell(2)->SetSelected(true);
    CTableSnapshot* snapshot = table.GetTableSnapshot();
    // The snapshot was taken with cell 1 hidden and cell 2 selected, yet neither state comes back.
    table.RestoreTableSnapshot(snapshot);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_TRUE(table.GetCell(int(i))->GetShow()) << i;
        EXPECT_FALSE(table.GetCell(int(i))->IsSelected()) << i;
    }
    ExpectSoundGrid(table);
    // The caller holds a reference to the snapshot it was given and has to release it, once no
    // restore needs it any more.
    snapshot->Release();
}

TEST_F(TableEditing, UndoEditRedoRestoresTheRecordedGrids)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CTableSnapshot* before = table.GetTableSnapshot();
    table.MoveSeperator(PointF(100, 20), PointF(150, 20));
    CTableSnapshot* after = table.GetTableSnapshot();
    const auto moved = CellRects(table);

    table.RestoreTableSnapshot(before); // undo
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{0, 100, 200}));
    // This leaves the line at 60, where neither snapshot has it. The redo must therefore set the
    // recorded positions and not repeat a movement.
    table.MoveSeperator(PointF(100, 20), PointF(60, 20)); // another edit
    table.RestoreTableSnapshot(after);                    // redo of the first
    EXPECT_EQ(CellRects(table), moved);
    // Restoring does not use a snapshot up: this one is put back for the second time.
    table.RestoreTableSnapshot(before); // undo again
    EXPECT_EQ(SegmentPositions(table, true), (std::vector<float>{0, 100, 200}));
    ExpectSoundGrid(table);

    // Merged and split grids come back whole too.
    CAtlArray<int> list;
    SelectOnly(table, {0, 1});
    table.MergeCells(CellList(list, {0, 1}));
    CTableSnapshot* merged = table.GetTableSnapshot();
    // The merged cell becomes four columns, making six cells in all, so the restore has to drop
    // cells as well as reposition them.
    table.SplitCell(0, 1, 4);
    table.RestoreTableSnapshot(merged);
    EXPECT_EQ(table.GetCellCount(), 3u);
    ExpectSoundGrid(table);
    merged->Release();
    before->Release();
    after->Release();
}
