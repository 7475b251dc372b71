// A hand-drawn table placed with what was written in its cells, numbers
// read from a graph table's cells, and the graph commands that find no
// graph objects in this program.
#include <algorithm>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "IORVELInkRecognizer.h"
#include "ITableRecognizer.h"
#include "NotePageSelection.h"
#include "PageEditingTestSupport.h"
#include "TextSpansLinux.h"
#include "VOInkRecognizer.h"

namespace {

// A table of fixed cells that records what is dropped into them.
class CDrawnTable : public CPageObject, public IAnnotation4Table
{
public:
    // The base class gets a fixed 200 by 100 frame whatever cells are passed, so the cell list
    // alone decides hit testing. A cell's position in the list is the number that FindCell returns
    // and DropAnnotationsAt records.
    CDrawnTable(ANNOTATION_TYPE type, std::vector<RectF> cells) : CPageObject(type, RectF(0, 0, 200, 100)), m_cells(cells)
    {
    }
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4Table) {
            *out = static_cast<IAnnotation4Table*>(this);
            // COM requires a reference for each pointer handed out; without it the caller's
            // Release would give up a reference that belongs to someone else.
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, out);
    }
    // Forwarded so that references taken through the table interface and through the page object
    // share one count.
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }
    HRESULT QuerySubAnnotations(IAnnotation4List**) override { return E_NOTIMPL; }
    // Lets a test tell a table that was placed (1) from one that was refused (0).
    void SelfAdjust() override { ++adjusted; }
    int GetCellCount() const override { return int(m_cells.size()); }
    // A cell owns its left and top edges but not its right and bottom ones, so neighbours never
    // share a point. With the fixture's two cells, x = 100 belongs to cell 1 and y = 50 to no
    // cell, which gives -1. If cells overlap, the first in the list wins.
    int FindCell(PointF point) const override
    {
        for (size_t i = 0; i < m_cells.size(); ++i)
            if (point.X >= m_cells[i].X && point.X < m_cells[i].X + m_cells[i].Width && point.Y >= m_cells[i].Y &&
                point.Y < m_cells[i].Y + m_cells[i].Height)
                return int(i);
        return -1;
    }
    // Records one entry per object and leaves the undo and index arrays untouched. A cell that was
    // handed several loose objects would therefore show up several times, which is how the tests
    // notice missing grouping.
    void DropAnnotationsAt(int cell, CAnnotationArray& objects, CAtlArray<CTableDropUndo>&, CAtlArray<int>*) override
    {
        for (size_t i = 0; i < objects.GetCount(); ++i)
            dropped.push_back(std::make_pair(cell, objects[i]));
    }
    // Succeeds even for a point outside the cells; the caller has to look for -1 in the index, not
    // at the result code.
    HRESULT GetCellFromPoint(PointF point, int* cell) override
    {
        *cell = FindCell(point);
        return S_OK;
    }
    // The smart pointers keep the dropped objects alive, so a test can still inspect them after
    // placing has finished.
    std::vector<std::pair<int, CComPtr<IAnnotation4Base>>> dropped;
    int adjusted = 0;

private:
    std::vector<RectF> m_cells;
};

// Takes the strokes it was told as the grid's lines.
class CScriptedTableRecognizer : public ITableRecognizer
{
public:
    void AddLine(const CAtlArray<tagPenPointF>&) override {}
    // Goes by object identity, not geometry: a stroke drawn exactly like a grid line, or a copy of
    // one, is not part of the outline unless its own pointer was inserted.
    bool CanBeRecognizeAsOutline(CComPtr<IAnnotation4Base>& stroke) override { return outline.count(stroke.p) != 0; }
    // Yields no table, because the tests pass the finished table to DoPlaceRecognizedTable
    // themselves.
    CComPtr<IAnnotation4Base> Recognize() override { return CComPtr<IAnnotation4Base>(); }
    // Plain pointers without references; they are only compared, never followed.
    std::set<IAnnotation4Base*> outline;
};

// The points are used as given. Three of them make a small V, such as (20,20), (25,30), (30,20),
// whose bounds run from 20 to 30 both ways and so fit inside one cell.
CComPtr<IAnnotation4Base> Stroke(std::initializer_list<PointF> points)
{
    CComPtr<IAnnotation4Base> stroke = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
    CAtlArray<PointF> list;
    for (const PointF& p : points)
        list.Add(p);
    stroke->InitializeAnnotationFromVectorList(list);
    return stroke;
}

// A straight stroke from one point to another, in ten steps.
CComPtr<IAnnotation4Base> Line(PointF from, PointF to)
{
    CComPtr<IAnnotation4Base> stroke = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
    CAtlArray<PointF> list;
    // The upper bound is included, so both ends are hit exactly: from (0,0) to (200,0) this gives
    // eleven points, 20 apart.
    for (int i = 0; i <= 10; ++i)
        list.Add(PointF(from.X + (to.X - from.X) * float(i) / 10, from.Y + (to.Y - from.Y) * float(i) / 10));
    stroke->InitializeAnnotationFromVectorList(list);
    return stroke;
}

// Centres the text on the middle of the given rectangle: RectF(130, 10, 40, 20) puts the centre at
// (150, 20), inside the fixture's second cell.
CComPtr<IAnnotation4Base> TextAt(const wchar_t* text, RectF where)
{
    CComPtr<IAnnotation4Base> object =
        CTextHelper::CreateTextAnnotation(text, nullptr, nullptr, int(where.Width), int(where.Height), true);
    RectF made;
    object->get_RawPosition(&made);
    // Texts keep the size of their layout; only the centre matters here.
    object->OffsetBoundingRect(where.X + where.Width / 2 - (made.X + made.Width / 2),
                               where.Y + where.Height / 2 - (made.Y + made.Height / 2));
    return object;
}

// Cuts trailing spaces and line ends, so layout leftovers do not disturb comparisons. If nothing
// else is in the text, find_last_not_of returns npos, adding one wraps to 0, and the result is
// empty.
std::string PlainText(IAnnotation4Base* object)
{
    return Text(object->getPlainText()).substr(0, Text(object->getPlainText()).find_last_not_of(" \r\n") + 1);
}

// Provides a page with a drawn grid, a recognizer that knows the grid's strokes, and a table that
// is not on the page until Place succeeds. Tests add their content, select it, call Place and then
// compare the page with what the table recorded.
class TableRecognitionTest : public PageEditingTest
{
protected:
    TableRecognitionTest()
    {
        // Placing a table needs the document's working-folder manager.
        EXPECT_EQ(document.Initialize(), S_OK);
        // Logs every command as it starts, with its numeric type, so tests can count commands as
        // well as check that none began.
        document.GetNotifier()->CommandStarting.addEventListener(
            [this](tagUNDOREDOTYPE type) { Log("command " + std::to_string(int(type))); }, ListenerPriority::Normal);
        // Two cells side by side and the grid drawn around them.
        table = new CDrawnTable(ANNOTATION_TABLE, {RectF(0, 0, 100, 50), RectF(100, 0, 100, 50)});
        // Top edge, bottom edge and the divider at x = 100. The grid ids are kept in this order.
        for (auto ends : {std::make_pair(PointF(0, 0), PointF(200, 0)), std::make_pair(PointF(0, 50), PointF(200, 50)),
                          std::make_pair(PointF(100, 0), PointF(100, 50))}) {
            CComPtr<IAnnotation4Base> line = Line(ends.first, ends.second);
            recognizer->outline.insert(line.p);
            grid.push_back(PlaceObject(line));
        }
    }
    // The temporary shared pointer is gone after the return, so the reference relies on the
    // selection being owned elsewhere.
    CNotePageSelection& Selection()
    {
        return *boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetAllUsersPageSelection());
    }
    // Takes what is on the page at the time of the call, grid strokes included, so a test has to
    // place its objects first.
    void SelectAll()
    {
        for (ANNOTATION_ID id : ::Ids(Foreground()))
            Selection().AddSelection(model->FindInMasterList(id), -1);
    }
    // The table goes in as an ordinary page object, so the code under test has to ask it for the
    // table interface itself. That is also what makes the refusal of a shape testable.
    bool Place()
    {
        CComPtr<IAnnotation4Base> object(static_cast<CPageObject*>(table.p));
        boost::shared_ptr<ITableRecognizer> given = recognizer;
        return Selection().DoPlaceRecognizedTable(object, given);
    }
    bool OnPage(ANNOTATION_ID id) { return model->IsInForegroundList(id); }
    // Keeps the order and repeats of the drops: {0, 1} means exactly one object for each cell,
    // first cell first.
    std::vector<int> DroppedCells()
    {
        std::vector<int> cells;
        for (const auto& drop : table->dropped)
            cells.push_back(drop.first);
        return cells;
    }
    std::vector<ANNOTATION_ID> SelectedIds()
    {
        CAtlArray<ANNOTATION_ID> ids;
        Selection().GetSelection(ids);
        return ::Ids(ids);
    }

    // Holds its own reference, so the recorded drops can be read whatever happened to the table on
    // the page.
    CComPtr<CDrawnTable> table;
    boost::shared_ptr<CScriptedTableRecognizer> recognizer{new CScriptedTableRecognizer()};
    std::vector<ANNOTATION_ID> grid;
};

TEST_F(TableRecognitionTest, TextsWrittenInCellsEndUpInThem)
{
    // The centres are (40, 20) and (150, 20), one in each cell.
    CComPtr<IAnnotation4Base> first = TextAt(L"A", RectF(20, 10, 40, 20));
    CComPtr<IAnnotation4Base> second = TextAt(L"B", RectF(130, 10, 40, 20));
    const ANNOTATION_ID firstId = PlaceObject(first), secondId = PlaceObject(second);
    SelectAll();
    // Comes after the set-up so that the single command expected below is the one started by
    // placing.
    Reset();
    ASSERT_TRUE(Place());
    EXPECT_EQ(table->adjusted, 1);
    // One command covers the table, the drops and the removals together.
    EXPECT_EQ(Events("command"), std::vector<std::string>{"command 63"});
    ASSERT_EQ(DroppedCells(), (std::vector<int>{0, 1}));
    // Copies go into the cells; the texts and the grid leave the page.
    EXPECT_NE(table->dropped[0].second.p, first.p);
    EXPECT_EQ(PlainText(table->dropped[0].second), "A");
    EXPECT_EQ(PlainText(table->dropped[1].second), "B");
    for (ANNOTATION_ID id : {firstId, secondId, grid[0], grid[1], grid[2]})
        EXPECT_FALSE(OnPage(id)) << id;
    const ANNOTATION_ID tableId = PageObjects::IdOf(table);
    EXPECT_TRUE(OnPage(tableId));
    // The new table replaces the earlier selection instead of joining it.
    EXPECT_EQ(SelectedIds(), std::vector<ANNOTATION_ID>{tableId});
}

TEST_F(TableRecognitionTest, HandwritingIsSplitByCellAndKeepsWhatLiesOutside)
{
    // Three small strokes: two in the first cell, one in the second, one
    // beyond the grid.
    CComPtr<IAnnotation4Base> a = Stroke({PointF(20, 20), PointF(25, 30), PointF(30, 20)});
    CComPtr<IAnnotation4Base> b = Stroke({PointF(40, 20), PointF(45, 30), PointF(50, 20)});
    CComPtr<IAnnotation4Base> c = Stroke({PointF(140, 20), PointF(145, 30), PointF(150, 20)});
    // Starts at x = 240, past the right edge of the second cell at 200, so no cell contains it.
    CComPtr<IAnnotation4Base> d = Stroke({PointF(240, 20), PointF(245, 30), PointF(250, 20)});
    CComPtr<IAnnotation4List> group = CreateCollectionObject(nullptr);
    for (IAnnotation4Base* s : {a.p, b.p, c.p, d.p})
        ASSERT_EQ(group->InsertAnnotation(s, -1), S_OK);
    // The four strokes go onto the page as one object with one id, so splitting them is left to
    // the placement.
    const ANNOTATION_ID groupId = PlaceObject(PageObjects::Query<IAnnotation4Base>(group, UUID_IAnnotation4Base));
    const size_t before = ::Ids(Foreground()).size();
    SelectAll();
    ASSERT_TRUE(Place());
    // Two drops for three strokes: the pair in the first cell has to arrive together.
    ASSERT_EQ(DroppedCells(), (std::vector<int>{0, 1}));
    CComPtr<IAnnotation4List> inFirst = PageObjects::ListOf(table->dropped[0].second);
    CComPtr<IAnnotation4List> inSecond = PageObjects::ListOf(table->dropped[1].second);
    ASSERT_NE(inFirst, nullptr);
    ASSERT_NE(inSecond, nullptr);
    EXPECT_EQ(inFirst->GetCount(), 2u);
    // Even a single stroke split off from handwriting arrives wrapped in a list.
    EXPECT_EQ(inSecond->GetCount(), 1u);
    EXPECT_FALSE(OnPage(groupId));
    // Grid and group gone, the table and the stroke beyond the grid added.
    EXPECT_EQ(::Ids(Foreground()).size(), before - 4 + 2);
}

TEST_F(TableRecognitionTest, SeveralObjectsInOneCellArriveAsOneGroup)
{
    // Centres (25, 20) and (65, 20), both in cell 0.
    const ANNOTATION_ID first = PlaceObject(TextAt(L"A", RectF(10, 10, 30, 20)));
    const ANNOTATION_ID second = PlaceObject(TextAt(L"B", RectF(50, 10, 30, 20)));
    SelectAll();
    ASSERT_TRUE(Place());
    ASSERT_EQ(DroppedCells(), std::vector<int>{0});
    CComPtr<IAnnotation4List> held = PageObjects::ListOf(table->dropped[0].second);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetCount(), 2u);
    EXPECT_FALSE(OnPage(first));
    EXPECT_FALSE(OnPage(second));
}

TEST_F(TableRecognitionTest, ObjectsTheTableDidNotUseStayOnThePage)
{
    // Qualified because the fixture's own Place, which places the table, hides the base class
    // function.
    const ANNOTATION_ID shape = PageEditingTest::Place(RectF(400, 400, 20, 20));
    // A pen stroke like the grid lines, but not entered in the recognizer's outline, so it must
    // not be removed with them.
    const ANNOTATION_ID scribble = PlaceObject(Line(PointF(300, 300), PointF(380, 300)));
    SelectAll();
    ASSERT_TRUE(Place());
    EXPECT_TRUE(table->dropped.empty());
    EXPECT_TRUE(OnPage(shape));
    EXPECT_TRUE(OnPage(scribble));
    for (ANNOTATION_ID id : grid)
        EXPECT_FALSE(OnPage(id));
}

TEST_F(TableRecognitionTest, NothingIsPlacedWhenCellsAreSelectedOrTheObjectIsNoTable)
{
    SelectAll();
    CComPtr<IAnnotation4Base> shape(MakeObject(ANNOTATION_SHAPE).p);
    boost::shared_ptr<ITableRecognizer> given = recognizer;
    Reset();
    // Selection and recognizer are in order here; only the object is of the wrong kind.
    EXPECT_FALSE(Selection().DoPlaceRecognizedTable(shape, given));
    CDrawnTable* selected = new CDrawnTable(ANNOTATION_TABLE, {RectF(0, 0, 10, 10)});
    const ANNOTATION_ID selectedId = PlaceObject(selected);
    CAtlArray<int> cells;
    cells.Add(0);
    // Selecting one cell makes this a table selection, in which placing has to be refused although
    // the table passed in is valid.
    Selection().SetTableSelection(CComPtr<IAnnotation4Table>(selected), cells);
    ASSERT_TRUE(Selection().IsTableSelection());
    EXPECT_FALSE(Place());
    // Refusal must come before any change: the table is not adjusted, no command starts and the
    // grid stays.
    EXPECT_EQ(table->adjusted, 0);
    EXPECT_TRUE(Events("command").empty());
    EXPECT_TRUE(OnPage(selectedId));
    for (ANNOTATION_ID id : grid)
        EXPECT_TRUE(OnPage(id));
}

// Gives the same candidates for every piece of handwriting.
class CScriptedInkRecognizer : public IORVELInkRecognizer
{
public:
    HRESULT OpenSession(bool, bool) override { return S_OK; }
    HRESULT AddStroke(const CAtlArray<PointF>&) override { return S_OK; }
    // Appends the candidates in their given order, whatever strokes were added; an empty list
    // means no answer.
    HRESULT GetAnswers(CAtlArray<CAtlString>& answers) override
    {
        for (const CAtlString& candidate : candidates)
            answers.Add(candidate);
        return S_OK;
    }
    HRESULT CloseSession() override { return S_OK; }
    bool IsInkRecognitionSupported() override { return true; }
    bool IsInkRecognitionEnabled() override { return true; }
    std::vector<CAtlString> candidates;
};

// Puts the scripted recognizer in place of the global one for the length of a test.
class GraphTableRecognitionTest : public TableRecognitionTest
{
protected:
    GraphTableRecognitionTest()
    {
        saved = pInkRecognizer_G;
        pInkRecognizer_G = &ink;
    }
    // Runs before the ink member is destroyed, so the global pointer never outlives its target.
    ~GraphTableRecognitionTest() override { pInkRecognizer_G = saved; }
    IORVELInkRecognizer* saved;
    CScriptedInkRecognizer ink;
};

TEST_F(GraphTableRecognitionTest, NumbersWrittenInDataCellsBecomeText)
{
    // Two header cells and two data cells.
    CDrawnTable* graphTable = new CDrawnTable(ANNOTATION_TYPE(29), {RectF(0, 0, 50, 20), RectF(50, 0, 50, 20),
                                                                     RectF(0, 20, 50, 20), RectF(50, 20, 50, 20)});
    PlaceObject(graphTable);
    // Lies within x 10 to 20 and y 5 to 15, so in header cell 0. The next two lie in data cells 2
    // and 3.
    const ANNOTATION_ID header = PlaceObject(Stroke({PointF(10, 5), PointF(15, 15), PointF(20, 5)}));
    const ANNOTATION_ID data = PlaceObject(Stroke({PointF(10, 25), PointF(15, 35), PointF(20, 25)}));
    const ANNOTATION_ID data2 = PlaceObject(Stroke({PointF(60, 25), PointF(65, 35), PointF(70, 25)}));
    for (ANNOTATION_ID id : {header, data, data2})
        Selection().AddSelection(model->FindInMasterList(id), -1);
    // The graph table's cells are not selected; the selection only needs it.
    EXPECT_FALSE(Selection().CanRecognizeContent2GraphTable());
    // Strokes alone are not enough: without a table in the selection the call fails.
    EXPECT_EQ(Selection().DoGraphTableContentRecognition(), E_FAIL);

    // The usable candidate comes second, so the test also shows that recognition goes on after a
    // candidate that is no number.
    ink.candidates = {L"x1", L"l0"};
    CAtlArray<int> none;
    Selection().SetTableSelection(CComPtr<IAnnotation4Table>(graphTable), none);
    // Added again now that the table is set, so that recognition finds both the table and the
    // writing in the selection.
    for (ANNOTATION_ID id : {header, data, data2})
        Selection().AddSelection(model->FindInMasterList(id), -1);
    EXPECT_TRUE(Selection().CanRecognizeContent2GraphTable());
    Reset();
    ASSERT_EQ(Selection().DoGraphTableContentRecognition(), S_OK);
    // "x1" is no number; "l0" reads "10". Header cells are left alone.
    EXPECT_TRUE(OnPage(header));
    EXPECT_FALSE(OnPage(data));
    EXPECT_FALSE(OnPage(data2));
    // The selection ends up empty, even though the header stroke is still on the page.
    EXPECT_EQ(Selection().GetCount(), 0u);
}

TEST_F(GraphTableRecognitionTest, WithoutAnyNumberTheWritingStays)
{
    CDrawnTable* graphTable = new CDrawnTable(ANNOTATION_TYPE(29), {RectF(0, 0, 50, 20), RectF(50, 0, 50, 20),
                                                                     RectF(0, 20, 50, 20)});
    PlaceObject(graphTable);
    const ANNOTATION_ID data = PlaceObject(Stroke({PointF(10, 25), PointF(15, 35), PointF(20, 25)}));
    ink.candidates = {L"abc"};
    CAtlArray<int> none;
    Selection().SetTableSelection(CComPtr<IAnnotation4Table>(graphTable), none);
    Selection().AddSelection(model->FindInMasterList(data), -1);
    // Finding no number still counts as success, so only the page shows that nothing was
    // converted.
    EXPECT_EQ(Selection().DoGraphTableContentRecognition(), S_OK);
    EXPECT_TRUE(OnPage(data));
}

TEST_F(TableRecognitionTest, GraphCommandsFindNoGraphsHere)
{
    const ANNOTATION_ID object = PageEditingTest::Place();
    Selection().AddSelection(model->FindInMasterList(object), -1);
    // Compared as an ordered list, so a change in stacking order would show as well as an added or
    // removed object.
    const std::vector<ANNOTATION_ID> stack = ::Ids(Foreground());
    Reset();
    Selection().DoGenerateTable();
    Selection().DoGenerateGraph();
    Selection().DoReflectShape(INotePageSelection::VerticalAxis);
    Selection().PerformMathAction(1);
    EXPECT_EQ(::Ids(Foreground()), stack);
    // Checks the whole log, not just the command entries.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Selection().CanRecognizeContent2GraphTable());
}

} // namespace
