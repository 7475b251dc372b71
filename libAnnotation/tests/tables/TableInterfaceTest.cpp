// The table interface of the table object as the page controller, layers
// and undo drive it: page points (mirrored too), the object's rectangle
// after every grid change, contents reporting to the page as the table,
// and lists or indices naming no cell refused without change.
#include <gtest/gtest.h>

#include <vector>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "TableContentFakes.h"
#include "TableTestSupport.h"
#include "annotationtable.h"

namespace {

// Plays the page: it notes the ids it is asked to redraw, in order, and ignores requests given as
// rectangles.
class CPageAdvise : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long id) override { ids.push_back(id); }
    void RequestRedraw(tagRECT) override {}
    std::vector<unsigned long> ids;
};

class TableInterface : public TableTest
{
protected:
    // A rows x columns table of 100 x 40 cells at the origin.
    CComPtr<IAnnotation4Base> Make(unsigned rows, unsigned columns)
    {
        // The new object already carries a reference, which Attach takes over. Setting the
        // position then gives the grid its size, so cell (row, column) starts at x = 100 * column,
        // y = 40 * row.
        CComPtr<IAnnotation4Base> object;
        object.Attach(new CoAnnotationTable(Manager(), rows, columns));
        object->put_RawPosition(0.0f, 0.0f, 100.0f * columns, 40.0f * rows, false);
        return object;
    }
    // Goes from the base interface to the concrete class and from there to the table interface by
    // plain casts. No reference is added, so the result is valid only while the caller's smart
    // pointer holds the object.
    static IAnnotation4Table& Table(IAnnotation4Base* object) { return *static_cast<CoAnnotationTable*>(object); }
    static CTableData& Model(IAnnotation4Base* object) { return *static_cast<CoAnnotationTable*>(object)->GetTableData(); }
    // The object keeps a rectangle of its own beside the grid's, and the two must agree after each
    // change. The step name tells which operation let them drift apart.
    static void ExpectBoxIsTheGrid(IAnnotation4Base* object, const char* step)
    {
        RectF box;
        object->get_RawPosition(&box);
        const RectF grid = Model(object).GetBoundingRect();
        EXPECT_FLOAT_EQ(box.X, grid.X) << step;
        EXPECT_FLOAT_EQ(box.Y, grid.Y) << step;
        EXPECT_FLOAT_EQ(box.Width, grid.Width) << step;
        EXPECT_FLOAT_EQ(box.Height, grid.Height) << step;
    }
    // Fills the caller's list and returns it, so it can be used inside a call and again by the
    // next statement.
    static CAtlArray<int>& List(CAtlArray<int>& list, std::initializer_list<int> cells) { return CellList(list, cells); }
};

} // namespace

// Column 150 / 100 = 1 and row 60 / 40 = 1 give index 1 * 2 + 1 = 3. A point outside the grid does
// not give an empty list but a single -1, so callers must check the entry and not just the count.
TEST_F(TableInterface, EqualPointsAskForTheOneCellThere)
{
    CComPtr<IAnnotation4Base> object = Make(2, 2);
    CAtlArray<int> cells;
    Table(object).GetCells(PointF(150, 60), PointF(150, 60), cells);
    ASSERT_EQ(cells.GetCount(), 1u);
    EXPECT_EQ(cells[0], 3);
    // Emptied first, so that the single entry checked below can only come from the second call.
    cells.RemoveAll();
    Table(object).GetCells(PointF(500, 500), PointF(500, 500), cells);
    ASSERT_EQ(cells.GetCount(), 1u);
    EXPECT_EQ(cells[0], -1);
}

TEST_F(TableInterface, TheObjectsRectangleFollowsEveryGridChange)
{
    CComPtr<IAnnotation4Base> object = Make(3, 3);
    IAnnotation4Table& table = Table(object);
    CAtlArray<int> list;
    // Cells 3, 4 and 5 are the whole middle row; one more row of 40 makes the height 160.
    table.SelectCells(List(list, {3, 4, 5}));
    table.InsertRow(list);
    ExpectBoxIsTheGrid(object, "insert row");
    EXPECT_FLOAT_EQ(Model(object).GetBoundingRect().Height, 160.0f);
    table.InsertColumn(List(list, {0}));
    ExpectBoxIsTheGrid(object, "insert column");
    // The drag starts at x = 0 and goes to the negative side, so the position of the rectangle is
    // put to the test and not only its size.
    table.MoveSeperator(PointF(0, 100), PointF(-30, 100));
    ExpectBoxIsTheGrid(object, "separator move");
    // After the inserted row and column the grid is 4 x 4, which makes 0, 4, 8 and 12 its first
    // column.
    table.SelectCells(List(list, {0, 4, 8, 12}));
    const int cellsBefore = table.GetCellCount();
    table.DeleteColumn(list);
    ExpectBoxIsTheGrid(object, "delete column");
    // The count is read again because the deleted column has changed it; the earlier number would
    // name a cell that no longer exists.
    table.SelectCells(List(list, {table.GetCellCount() - 1}));
    table.RemoveCells(list);
    ExpectBoxIsTheGrid(object, "remove cells");
    EXPECT_LT(table.GetCellCount(), cellsBefore);
}

TEST_F(TableInterface, ListsAndIndicesNamingNoCellAreRefused)
{
    CComPtr<IAnnotation4Base> object = Make(2, 2);
    IAnnotation4Table& table = Table(object);
    const auto before = CellRects(Model(object));
    CAtlArray<int> list;
    // Valid indices are 0 to 3. The lists try the first index past the end, a negative one, and a
    // valid index together with a bad one, which must be refused as a whole instead of acting on
    // cell 0.
    for (std::initializer_list<int> cells : {std::initializer_list<int>{4}, std::initializer_list<int>{-1},
                                             std::initializer_list<int>{0, 9}}) {
        List(list, cells);
        table.InsertRow(list);
        table.InsertColumn(list);
        table.DeleteRow(list);
        table.DeleteColumn(list);
        EXPECT_FALSE(table.CanInsertRow(list));
        EXPECT_FALSE(table.CanDeleteColumn(list));
        EXPECT_FALSE(table.IsRow(list));
        EXPECT_FALSE(table.IsRectangular(list));
    }
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 10, 10));
    CAnnotationArray objects;
    objects.Add(shape);
    CAnnotationArray none;
    CAtlArray<CTableDropUndo> records;
    CAtlArray<int> changed;
    // Two refusals with different causes: a good object dropped on a missing cell, and nothing
    // dropped on a good cell. Neither may leave an undo record or a changed index.
    table.DropAnnotationsAt(4, objects, records, &changed);
    table.DropAnnotationsAt(0, none, records, &changed);
    EXPECT_EQ(records.GetCount(), 0u);
    EXPECT_EQ(changed.GetCount(), 0u);
    EXPECT_EQ(table.SetCellContent(7, shape), -1);
    // Comparing all cell rectangles with those taken at the start shows that none of the refused
    // calls moved the grid.
    EXPECT_EQ(CellRects(Model(object)), before);
}

TEST_F(TableInterface, DropsAndEditingUsePagePointsOfAMirroredTable)
{
    CComPtr<IAnnotation4Base> object = Make(1, 2);
    ASSERT_EQ(object->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true)), S_OK);
    IAnnotation4Table& table = Table(object);
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 10, 10));
    CAnnotationArray objects;
    objects.Add(shape);
    CAtlArray<CTableDropUndo> records;
    CAtlArray<int> changed;
    // Turns the feedback on before the drop, so the later -1 shows that dropping clears it.
    table.ShowDropFeedback(PointF(20, 20));
    // The left half of the page shows the grid's right cell.
    table.DropAnnotations(PointF(20, 20), objects, records, &changed);
    ASSERT_EQ(changed.GetCount(), 1u);
    // The table is 200 wide, so page x = 20 is grid x = 200 - 20 = 180, which lies in cell 1.
    EXPECT_EQ(changed[0], 1);
    EXPECT_EQ(Model(object).GetDropFeedbackCell(), -1);

    CAtlArray<int> list;
    table.SelectCells(List(list, {0}));
    RectF rect;
    // Starts at -1 so that the 0 expected below must have been written by the call; the cell comes
    // from the selection made just before.
    int cell = -1;
    table.StartEditingText(&rect, &cell);
    EXPECT_EQ(cell, 0);
    // Grid cell 0 spans 0..100; its text area 3..97 shows at 103..197.
    EXPECT_FLOAT_EQ(rect.X, 103.0f);
    EXPECT_FLOAT_EQ(rect.Width, 94.0f);
}

// One content is placed before the table gets its page and window, the other after, so both orders
// must leave the content connected.
TEST_F(TableInterface, ContentRedrawsReachThePageAsTheTableAndMoviesGetTheWindow)
{
    CComPtr<IAnnotation4Base> object = Make(1, 2);
    ASSERT_EQ(object->PutProperty(CLongProp(PROPID_ANNOTATIONID, 42)), S_OK);
    CoAnnotationTable& table = *static_cast<CoAnnotationTable*>(object.p);
    CComPtr<CRecordingFlash> early, late;
    early.Attach(new CRecordingFlash(Manager()));
    late.Attach(new CRecordingFlash(Manager()));
    table.SetCellContent(0, early);

    CPageAdvise page;
    table.RegisterAppRequest(&page);
    ASSERT_TRUE(early->sink != nullptr);
    // The content does not get the page itself but a sink that stands between them. Its own id 7
    // would mean nothing to the page, so the request arrives under the table's id, 42.
    EXPECT_NE(early->sink, &page);
    early->sink->RequestRedraw(7ul);
    EXPECT_EQ(page.ids, (std::vector<unsigned long>{42}));

    table.HookUpControls(FakeWindow());
    EXPECT_EQ(early->window, FakeWindow());
    // A content added late receives the current window and a sink at once; nobody calls
    // HookUpControls again for it.
    table.SetCellContent(1, late);
    EXPECT_EQ(late->window, FakeWindow());
    EXPECT_TRUE(late->sink != nullptr);

    table.HookUpControls(nullptr);
    EXPECT_EQ(early->window, nullptr);
    // Passing null is handed on to the contents. The page is a local that is destroyed before the
    // table object, so it has to be taken out while both still exist.
    table.RegisterAppRequest(nullptr);
    EXPECT_EQ(early->sink, nullptr);
}

// Setting a fill returns the colour it replaced, which is what undoing the change needs. The first
// call returns the default white, the second the red set by the first. For an index without a cell
// the given colour itself comes back, so old and new are equal.
TEST_F(TableInterface, CellFillsAnswerTheColourTheyHad)
{
    CComPtr<IAnnotation4Base> object = Make(2, 2);
    IAnnotation4Table& table = Table(object);
    EXPECT_EQ(table.SetCellFillColor(1, 0x0000FF), 0xFFFFFFul);
    EXPECT_EQ(table.SetCellFillColor(1, 0x00FF00), 0x0000FFul);
    // The mask drops the alpha byte, leaving only the colour to compare.
    EXPECT_EQ(Model(object).GetCell(1)->GetFillBrush().Pseudo_GetColor() & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(Model(object).GetCell(0)->GetFillBrush().Pseudo_GetColor() & 0xFFFFFFu, 0xFFFFFFu);
    // No cell: nothing changes, so nothing is announced.
    EXPECT_EQ(table.SetCellFillColor(9, 0x123456), 0x123456ul);
}

TEST_F(TableInterface, QueriesForwardToTheGrid)
{
    CComPtr<IAnnotation4Base> object = Make(2, 3);
    IAnnotation4Table& table = Table(object);
    EXPECT_EQ(table.GetRawRows(), 2);
    EXPECT_EQ(table.GetRawColumns(), 3);
    float x = 0, y = 0, w = 0, h = 0;
    // Row comes before column: row 1, column 2 starts at x = 2 * 100 and y = 1 * 40.
    EXPECT_EQ(table.GetGridBoundingBox(1, 2, x, y, w, h), S_OK);
    EXPECT_FLOAT_EQ(x, 200.0f);
    EXPECT_FLOAT_EQ(y, 40.0f);
    EXPECT_NE(table.GetGridBoundingBox(5, 0, x, y, w, h), S_OK);
    table.SetCellContent(2, Shape(RectF(0, 0, 10, 10)));
    EXPECT_EQ(table.GetCellContentType(2), int(ANNOTATION_SHAPE));
    // An empty cell and an index outside the grid both answer -1, so this value alone does not
    // tell them apart.
    EXPECT_EQ(table.GetCellContentType(1), -1);
    EXPECT_EQ(table.GetCellContentType(99), -1);
    CAtlArray<int> list;
    // With three columns, 0, 1, 3 and 4 form a 2 x 2 block, while 0 and 4 only touch at a corner
    // and leave gaps in their common rectangle.
    table.SelectCells(List(list, {0, 1, 3, 4}));
    EXPECT_TRUE(table.IsRectangular(list));
    table.SelectCells(List(list, {0, 4}));
    EXPECT_FALSE(table.IsRectangular(list));
    // Splitting needs exactly one cell: two cells are refused, and so is an empty list.
    EXPECT_TRUE(table.CanSplitCells(List(list, {4})));
    EXPECT_FALSE(table.CanSplitCells(List(list, {0, 1})));
    EXPECT_FALSE(table.CanSplitCells(List(list, {})));
    EXPECT_EQ(table.GetSelectedItemsProperty(nullptr), E_FAIL);
}
