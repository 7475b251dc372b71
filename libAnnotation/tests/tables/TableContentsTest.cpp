// Cell contents of the table model: putting objects into cells and dropping
// them there with their undo records, editing a cell's text, work on the
// selected cells, stepping the selection up and down, and live contents
// (Flash and video) reporting to the table and playing in its window.
#include <gtest/gtest.h>

#include <vector>

#include "AnnotationArray.h"
#include "FontInfoProp.h"
#include "IAnnotation4List.h"
#include "TableContentFakes.h"
#include "TableTestSupport.h"
#include "annotationhelper.h"

namespace {

class CNullAdvise : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long) override {}
    void RequestRedraw(tagRECT) override {}
};

class TableContents : public TableTest
{
protected:
    CComPtr<CRecordingFlash> Flash(ANNOTATION_ID id, ANNOTATION_TYPE type = ANNOTATION_FLASH)
    {
        CComPtr<CRecordingFlash> flash;
        flash.Attach(new CRecordingFlash(Manager(), type, id));
        return flash;
    }
    CComPtr<IAnnotation4Base> Group(std::initializer_list<IAnnotation4Base*> members)
    {
        CComPtr<IAnnotation4Base> group = CreateAnnotationObject(ANNOTATION_COLLECTION, Manager());
        CComPtr<IAnnotation4List> list = CAnnotationManipulator::MakeList(group);
        EXPECT_TRUE(list != nullptr);
        for (IAnnotation4Base* member : members)
            list->InsertAnnotation(member, -1);
        return group;
    }
    static void SetId(IAnnotation4Base* object, ANNOTATION_ID id)
    {
        ASSERT_EQ(object->PutProperty(CLongProp(PROPID_ANNOTATIONID, id)), S_OK);
    }
    static CAnnotationArray Objects(std::initializer_list<IAnnotation4Base*> objects)
    {
        CAnnotationArray array;
        for (IAnnotation4Base* object : objects)
            array.Add(CComPtr<IAnnotation4Base>(object));
        return array;
    }
    static float FontSize(const CTableData& table, int cell) { return table.GetCell(cell)->GetProperty()->GetFont().m_fSize; }

    CNullAdvise sink;
};

} // namespace

// --- Setting contents -------------------------------------------------------------------------

TEST_F(TableContents, ReplacingAFlashContentAnswersItsIdAndLetsItGo)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CComPtr<CRecordingFlash> movie = Flash(17);
    EXPECT_EQ(table.SetCellContent(1, movie, &sink, FakeWindow()), -1);
    EXPECT_EQ(movie->sink, &sink);
    EXPECT_EQ(movie->window, FakeWindow());

    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 10, 10));
    EXPECT_EQ(table.SetCellContent(1, shape, &sink, FakeWindow()), 17);
    EXPECT_EQ(movie->sink, nullptr);
    EXPECT_EQ(movie->window, nullptr);
    EXPECT_EQ(table.GetCell(1)->GetContent().p, shape.p);

    SetId(shape, 23);
    EXPECT_EQ(table.SetCellContent(1, nullptr, &sink, FakeWindow()), 23);
    EXPECT_FALSE(table.GetCell(1)->GetContent());
    // An index naming no cell changes nothing.
    EXPECT_EQ(table.SetCellContent(4, shape, &sink, FakeWindow()), -1);
    EXPECT_EQ(table.SetCellContent(-1, shape, &sink, FakeWindow()), -1);
}

TEST_F(TableContents, TextGivesItsFontToTheCellAPictureDoesNot)
{
    CTableData table(Manager(), 400, 200, 2, 2);
    const float before = FontSize(table, 0);
    ASSERT_NE(before, 33.0f);
    table.SetCellContent(0, Text(L"big", 33.0f), &sink, nullptr);
    EXPECT_FLOAT_EQ(FontSize(table, 0), 33.0f);
    table.SetCellContent(1, Shape(RectF(0, 0, 10, 10)), &sink, nullptr);
    EXPECT_FLOAT_EQ(FontSize(table, 1), before);
}

// --- Drops ------------------------------------------------------------------------------------

TEST_F(TableContents, OnlyTheFirstDroppedObjectGoesInWithOneRecord)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CComPtr<IAnnotation4Base> first = Shape(RectF(0, 0, 10, 10)), second = Shape(RectF(0, 0, 5, 5));
    SetId(first, 5);
    CAnnotationArray objects = Objects({first, second, Shape(RectF(0, 0, 3, 3))});
    CAtlArray<CTableDropUndo> records;
    CAtlArray<int> changed;
    table.DropAnnotations(PointF(150, 60), objects, records, &changed, &sink, nullptr);
    ASSERT_EQ(changed.GetCount(), 1u);
    EXPECT_EQ(changed[0], 3);
    ASSERT_EQ(records.GetCount(), 1u);
    EXPECT_EQ(records[0].cell, 3);
    EXPECT_EQ(records[0].previous, -1);
    EXPECT_EQ(records[0].dropped, 5);
    EXPECT_FALSE(records[0].text);
    EXPECT_EQ(table.GetCell(3)->GetContent().p, first.p);
    for (int cell : {0, 1, 2})
        EXPECT_FALSE(table.GetCell(cell)->GetContent()) << cell;
}

TEST_F(TableContents, ATableDroppedOnACellOnlyMarksTheCell)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CComPtr<IAnnotation4Base> other;
    other.Attach(new CFakeAnnotation(Manager(), ANNOTATION_TABLE));
    CAnnotationArray objects = Objects({other});
    CAtlArray<CTableDropUndo> records;
    CAtlArray<int> changed;
    table.DropAnnotationsAt(2, objects, records, &changed, &sink, nullptr);
    ASSERT_EQ(changed.GetCount(), 1u);
    EXPECT_EQ(changed[0], 2);
    EXPECT_EQ(records.GetCount(), 0u);
    EXPECT_FALSE(table.GetCell(2)->GetContent());
}

TEST_F(TableContents, DroppedTextLosesItsTurnAPictureKeepsIt)
{
    CTableData table(Manager(), 400, 200, 2, 2);
    CComPtr<IAnnotation4Base> text = Text(L"turned", 26.0f);
    CComPtr<IAnnotation4Base> picture = Shape(RectF(0, 0, 10, 10));
    text->put_Rotation(30.0f, nullptr);
    picture->put_Rotation(30.0f, nullptr);
    CAtlArray<CTableDropUndo> records;
    CAtlArray<int> changed;
    CAnnotationArray texts = Objects({text});
    table.DropAnnotationsAt(0, texts, records, &changed, &sink, nullptr);
    CAnnotationArray pictures = Objects({picture});
    table.DropAnnotationsAt(1, pictures, records, &changed, &sink, nullptr);
    EXPECT_FLOAT_EQ(text->get_Rotation(), 0.0f);
    EXPECT_FLOAT_EQ(picture->get_Rotation(), 30.0f);
    ASSERT_EQ(records.GetCount(), 2u);
    EXPECT_TRUE(records[0].text);
    EXPECT_FALSE(records[1].text);
    EXPECT_FLOAT_EQ(FontSize(table, 0), 26.0f);
}

TEST_F(TableContents, DropsOnNoCellOrWithNothingChangeNothing)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 10, 10));
    CAnnotationArray one = Objects({shape});
    CAnnotationArray none;
    CAtlArray<CTableDropUndo> records;
    CAtlArray<int> changed;
    table.DropAnnotationsAt(4, one, records, &changed, &sink, nullptr);
    table.DropAnnotationsAt(-1, one, records, &changed, &sink, nullptr);
    table.DropAnnotationsAt(0, none, records, &changed, &sink, nullptr);
    table.DropAnnotations(PointF(500, 500), one, records, &changed, &sink, nullptr);
    table.DropAnnotations(PointF(10, 10), none, records, &changed, &sink, nullptr);
    EXPECT_EQ(records.GetCount(), 0u);
    EXPECT_EQ(changed.GetCount(), 0u);
    for (int cell = 0; cell < 4; ++cell)
        EXPECT_FALSE(table.GetCell(cell)->GetContent()) << cell;
}

TEST_F(TableContents, AContentReplacedByADropNoLongerReportsToTheTable)
{
    // The undo record keeps the old content, which may outlive the table.
    CTableData table(Manager(), 200, 80, 2, 2);
    CComPtr<CRecordingFlash> movie = Flash(9);
    table.SetCellContent(0, movie, &sink, FakeWindow());
    CAnnotationArray objects = Objects({Shape(RectF(0, 0, 10, 10))});
    CAtlArray<CTableDropUndo> records;
    CAtlArray<int> changed;
    table.DropAnnotationsAt(0, objects, records, &changed, &sink, FakeWindow());
    ASSERT_EQ(records.GetCount(), 1u);
    EXPECT_EQ(records[0].previous, 9);
    EXPECT_EQ(movie->sink, nullptr);
    EXPECT_EQ(movie->window, nullptr);
}

TEST_F(TableContents, ADroppedMovieIsHookedUp)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CComPtr<CRecordingFlash> movie = Flash(3, ANNOTATION_VIDEO);
    CAnnotationArray objects = Objects({movie});
    CAtlArray<CTableDropUndo> records;
    CAtlArray<int> changed;
    table.DropAnnotationsAt(1, objects, records, &changed, &sink, FakeWindow());
    EXPECT_EQ(movie->sink, &sink);
    EXPECT_EQ(movie->window, FakeWindow());
}

// --- Editing text and the selected cells ---------------------------------------------------------

TEST_F(TableContents, EditingStartsInTheFirstSelectedCellsTextArea)
{
    std::unique_ptr<CTableData> table = FromCells({{10, 20, 100, 40}, {110, 20, 100, 40}});
    RectF rect(-1, -1, -1, -1);
    int index = 7;
    EXPECT_FALSE(table->StartEditingText(&rect, &index));
    EXPECT_EQ(index, -1);
    EXPECT_FLOAT_EQ(rect.X, -1.0f);

    SelectOnly(*table, {0});
    EXPECT_FALSE(table->StartEditingText(&rect, &index));
    EXPECT_EQ(index, 0);
    EXPECT_FLOAT_EQ(rect.X, 13.0f);
    EXPECT_FLOAT_EQ(rect.Y, 20.0f);
    EXPECT_FLOAT_EQ(rect.Width, 94.0f);
    EXPECT_FLOAT_EQ(rect.Height, 40.0f);

    CComPtr<IAnnotation4Base> text = Text(L"edit me");
    table->SetCellContent(1, text, &sink, nullptr);
    SelectOnly(*table, {1});
    EXPECT_EQ(table->StartEditingText(&rect, &index).p, text.p);
    EXPECT_EQ(index, 1);
}

TEST_F(TableContents, SelectingSkipsIndicesNamingNoCell)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CAtlArray<int> list;
    table.SelectCells(CellList(list, {3, 9, -2, 1}));
    EXPECT_EQ(SelectedCells(table), (std::vector<int>{1, 3}));
    table.SelectCells(CellList(list, {}));
    EXPECT_TRUE(SelectedCells(table).empty());
}

TEST_F(TableContents, SelectedIdsAreAppendedInCellOrder)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CComPtr<IAnnotation4Base> a = Shape(RectF(0, 0, 5, 5)), b = Shape(RectF(0, 0, 5, 5));
    SetId(a, 11);
    SetId(b, 12);
    table.SetCellContent(3, a, &sink, nullptr);
    table.SetCellContent(0, b, &sink, nullptr);
    SelectOnly(table, {0, 2, 3});
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(99);
    table.GetSelectedAnnotationIDs(ids);
    ASSERT_EQ(ids.GetCount(), 3u);
    EXPECT_EQ(ids[0], 99);
    EXPECT_EQ(ids[1], 12);
    EXPECT_EQ(ids[2], 11);
}

TEST_F(TableContents, APropertyOfTheSelectedContentsIsTheirCommonValue)
{
    CTableData table(Manager(), 400, 200, 2, 2);
    table.SetCellContent(0, Text(L"small", 20.0f), &sink, nullptr);
    table.SetCellContent(1, Text(L"large", 30.0f), &sink, nullptr);
    table.SetCellContent(2, Text(L"same", 20.0f), &sink, nullptr);

    CFontInfoProp font(28);
    SelectOnly(table, {0, 1});
    EXPECT_EQ(table.GetSelectedItemsProperty(&font), S_FALSE);
    SelectOnly(table, {0, 2});
    EXPECT_EQ(table.GetSelectedItemsProperty(&font), S_OK);
    EXPECT_FLOAT_EQ(font.m_value.m_fSize, 20.0f);
    // Empty cells answer nothing, and the value stays.
    SelectOnly(table, {3});
    EXPECT_EQ(table.GetSelectedItemsProperty(&font), E_NOTIMPL);
    EXPECT_FLOAT_EQ(font.m_value.m_fSize, 20.0f);
}

TEST_F(TableContents, ShowStateOfTheSelectedCells)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    table.GetCell(1)->SetShow(false);
    struct Case {
        std::initializer_list<int> selected;
        tagTABLE_SHOW_STATE state;
    } cases[] = {{{}, TABLE_SHOW_NONE}, {{0}, TABLE_SHOW_ALL}, {{1}, TABLE_SHOW_HIDDEN}, {{0, 1}, TABLE_SHOW_MIXED}};
    for (const Case& c : cases) {
        SelectOnly(table, c.selected);
        tagTABLE_SHOW_STATE state = TABLE_SHOW_ALL;
        EXPECT_TRUE(table.QuerySelCellsShowState(state));
        EXPECT_EQ(state, c.state) << c.selected.size();
    }
    SelectOnly(table, {1, 2});
    table.SetSelCellsShow(false);
    EXPECT_FALSE(table.GetCell(2)->GetShow());
    EXPECT_TRUE(table.GetCell(0)->GetShow());
}

TEST_F(TableContents, OneSelectedCellClonesAsItsContentSeveralAsATable)
{
    CTableData table(Manager(), 300, 80, 2, 3);
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 5, 5));
    table.SetCellContent(0, shape, &sink, nullptr);
    IAnnotation4Base* out = nullptr;
    EXPECT_EQ(table.CloneSelectedAsTable(&out, Manager()), S_OK);
    EXPECT_EQ(out, nullptr);

    SelectOnly(table, {0});
    ASSERT_EQ(table.CloneSelectedAsTable(&out, Manager()), S_OK);
    EXPECT_EQ(out, shape.p);
    CComPtr<IAnnotation4Base> same;
    same.Attach(out);

    SelectOnly(table, {0, 1, 3, 4});
    out = nullptr;
    ASSERT_EQ(table.CloneSelectedAsTable(&out, Manager()), S_OK);
    CComPtr<IAnnotation4Base> copy;
    copy.Attach(out);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetAnnotationType(), ANNOTATION_TABLE);
    CComQIPtr<IAnnotation4Table, &UUID_IAnnotation4Table> grid(copy.p);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetCellCount(), 4);
}

// --- Navigation -------------------------------------------------------------------------------

TEST_F(TableContents, StepsDownAndUpFollowTheClosestCellOrATallerNeighbour)
{
    struct Case {
        const char* name;
        Rects cells;
        int from;
        int down, up;
    } cases[] = {
        {"3x3 middle",
         {{0, 0, 100, 40}, {100, 0, 100, 40}, {200, 0, 100, 40}, {0, 40, 100, 40}, {100, 40, 100, 40},
          {200, 40, 100, 40}, {0, 80, 100, 40}, {100, 80, 100, 40}, {200, 80, 100, 40}},
         4, 7, 1},
        {"3x3 bottom",
         {{0, 0, 100, 40}, {100, 0, 100, 40}, {200, 0, 100, 40}, {0, 40, 100, 40}, {100, 40, 100, 40},
          {200, 40, 100, 40}, {0, 80, 100, 40}, {100, 80, 100, 40}, {200, 80, 100, 40}},
         7, -1, 4},
        {"short left cell beside a lower right cell", {{0, 0, 100, 40}, {100, 0, 100, 20}, {100, 20, 100, 60}}, 0, 2,
         -1},
        {"merged left cell", {{0, 0, 100, 80}, {100, 0, 100, 40}, {100, 40, 100, 40}}, 0, -1, -1},
        {"lower right beside a merged left cell", {{0, 0, 100, 80}, {100, 0, 100, 40}, {100, 40, 100, 40}}, 2, -1, 1},
        {"upper left beside a merged right cell", {{0, 0, 100, 40}, {100, 0, 100, 80}, {0, 40, 100, 40}}, 0, 2, -1},
        {"lower left beside a merged right cell", {{0, 0, 100, 40}, {100, 0, 100, 80}, {0, 40, 100, 40}}, 2, -1, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTableData> table = FromCells(c.cells);
        EXPECT_EQ(table->GetMoveDownCell(c.from), c.down) << c.name;
        EXPECT_EQ(table->GetMoveUpCell(c.from), c.up) << c.name;
        EXPECT_EQ(table->GetMoveDownCell(int(c.cells.size())), -1) << c.name;
        EXPECT_EQ(table->GetMoveUpCell(-1), -1) << c.name;
    }
}

TEST_F(TableContents, AfterRemovingACornerTheCellBelowIsAcrossTheCorner)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CAtlArray<int> list;
    table.RemoveCells(CellList(list, {2}));
    ASSERT_EQ(table.GetCellCount(), 3u);
    EXPECT_EQ(table.GetMoveDownCell(0), 2);
}

TEST_F(TableContents, MovingTheSelectionUpAndDown)
{
    CTableData table(Manager(), 300, 120, 3, 3);
    EXPECT_FALSE(table.MoveDown());
    EXPECT_FALSE(table.MoveUp());
    SelectOnly(table, {0});
    EXPECT_FALSE(table.MoveUp());
    EXPECT_EQ(SelectedCells(table), (std::vector<int>{0}));
    // Down from the last selected cell, up from the first.
    SelectOnly(table, {3, 4});
    EXPECT_TRUE(table.MoveDown());
    EXPECT_EQ(SelectedCells(table), (std::vector<int>{7}));
    EXPECT_FALSE(table.MoveDown());
    EXPECT_EQ(SelectedCells(table), (std::vector<int>{7}));
    SelectOnly(table, {4, 5});
    EXPECT_TRUE(table.MoveUp());
    EXPECT_EQ(SelectedCells(table), (std::vector<int>{1}));
}

// --- Live contents and Flash ------------------------------------------------------------------------

TEST_F(TableContents, LiveContentsAndGroupedOnesGetTheSinkAndWindow)
{
    CTableData table(Manager(), 300, 80, 1, 3);
    CComPtr<CRecordingFlash> alone = Flash(1), grouped = Flash(2), video = Flash(3, ANNOTATION_VIDEO);
    table.SetCellContent(0, alone, nullptr, nullptr);
    table.SetCellContent(1, Group({grouped}), nullptr, nullptr);
    table.SetCellContent(2, video, nullptr, nullptr);

    table.RegisterAppRequest(&sink);
    table.HookUpControls(FakeWindow());
    for (CRecordingFlash* movie : {alone.p, grouped.p, video.p}) {
        EXPECT_EQ(movie->sink, &sink);
        EXPECT_EQ(movie->window, FakeWindow());
    }
    table.UnhookControls();
    for (CRecordingFlash* movie : {alone.p, grouped.p, video.p}) {
        EXPECT_EQ(movie->sink, nullptr);
        EXPECT_EQ(movie->window, nullptr);
    }
}

TEST_F(TableContents, FlashCommandsReachShownFlashCellsOnly)
{
    CTableData table(Manager(), 400, 80, 1, 4);
    CComPtr<CRecordingFlash> shown = Flash(1), hidden = Flash(2), grouped = Flash(3), video = Flash(4, ANNOTATION_VIDEO);
    table.SetCellContent(0, shown, nullptr, nullptr);
    table.SetCellContent(1, hidden, nullptr, nullptr);
    table.SetCellContent(2, Group({grouped}), nullptr, nullptr);
    table.SetCellContent(3, video, nullptr, nullptr);
    table.GetCell(1)->SetShow(false);

    table.IssueFlashCommand(FLASHCMD_PLAY);
    EXPECT_EQ(shown->commands, (std::vector<int>{FLASHCMD_PLAY}));
    EXPECT_TRUE(hidden->commands.empty());
    EXPECT_TRUE(grouped->commands.empty());
    EXPECT_TRUE(video->commands.empty());

    // With a selection only the selected shown Flash cells.
    SelectOnly(table, {1, 3});
    table.IssueFlashCommand(FLASHCMD_LOOP);
    EXPECT_EQ(shown->commands.size(), 1u);
    EXPECT_TRUE(hidden->commands.empty());
}

TEST_F(TableContents, TheFirstShownFlashCellTellsThePlayState)
{
    CTableData table(Manager(), 300, 80, 1, 3);
    bool has = false, playing = false, looping = true;
    EXPECT_FALSE(table.QuerySelectedCellsFlashContentState(has, playing, looping));
    EXPECT_FALSE(has);
    EXPECT_TRUE(looping);

    CComPtr<CRecordingFlash> hidden = Flash(1), second = Flash(2);
    hidden->playing = false;
    second->playing = true;
    second->looping = false;
    table.SetCellContent(0, hidden, nullptr, nullptr);
    table.SetCellContent(2, second, nullptr, nullptr);
    table.GetCell(0)->SetShow(false);
    EXPECT_TRUE(table.QuerySelectedCellsFlashContentState(has, playing, looping));
    EXPECT_TRUE(has);
    EXPECT_TRUE(playing);
    EXPECT_FALSE(looping);
    // A selection without Flash answers nothing.
    SelectOnly(table, {1});
    has = false;
    EXPECT_FALSE(table.QuerySelectedCellsFlashContentState(has, playing, looping));
    EXPECT_FALSE(has);
}
