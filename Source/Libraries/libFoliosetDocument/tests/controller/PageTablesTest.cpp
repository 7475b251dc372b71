/*
 * Checks what a page does with its tables: selecting cells, changing their content, layout, colour
 * and shading, and deleting. A recording table notes the calls that the controller and the
 * selection make on it, while the fixture's listeners turn notifications into lines of text in
 * events. Tests compare these in order, and clear events first where a step is to be looked at by
 * itself. Mine acts as pointer 1 and All for all users. The undo test also enters the page in the
 * document's lists, through which the history finds it.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Table.h"
#include "TableObjectTestSupport.h"
#include "IToolManager.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "NullToolManager.h"
#include "PageObjectProperties.h"
#include "TableShadeProp.h"
#include "UndoRedoManager.h"
#include "UndoRedoRecord.h"

namespace {

// A table that records what its page asks of its cells.
class CTableObject : public CTestTableObject
{
public:
    HRESULT QuerySubAnnotations(IAnnotation4List**) override { return E_NOTIMPL; }
    // Takes the cells in the order given and without a range check, so a test may select cell 4 or
    // 5 although GetCellCount answers 4.
    void SelectCells(const CAtlArray<int>& cells) override { selected.Copy(cells); }
    void UnselectAll() override
    {
        // Counts calls that find nothing selected too, so a test can tell how often the table was
        // told.
        ++unselects;
        selected.RemoveAll();
    }
    void GetAllSelectCellsIndex(CAtlArray<int>& cells) override { cells.Copy(selected); }
    int GetSelCount() override { return static_cast<int>(selected.GetCount()); }
    // As a table answers for its selected cells: the flags are its own.
    HRESULT GetSelectedItemsProperty(CAnnProp* value) override
    {
        return value && value->GetPropertyID() == PROPID_CLONER ? GetProperty(value) : E_NOTIMPL;
    }
    int ReplaceAnnotation(CComPtr<IAnnotation4Base> oldObject, CComPtr<IAnnotation4Base> newObject) override
    {
        // Notes the old and new id, with -1 for no new object, and leaves content as it is. The
        // answer is the cell said to have held the old object: 3 unless a test sets cellAnswer,
        // with -1 for no cell.
        replaced.push_back(std::make_pair(IdOf(oldObject), newObject ? IdOf(newObject) : -1));
        return cellAnswer;
    }

    // Layout calls and snapshots: each snapshot is a counted object.
    struct CSnapshot : IUnknown {
        // Begins with one reference, owned by whoever made it, and adds itself to the table's
        // counter, so a reference that is never released shows up as a count above zero.
        explicit CSnapshot(int* live, int n) : live(live), number(n) { ++*live; }
        HRESULT QueryInterface(const _GUID&, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return ++refs; }
        ULONG Release() override
        {
            // The counter belongs to the table, which therefore has to outlive its snapshots.
            // After the delete refs can no longer be read, hence the 0 returned at once.
            if (--refs == 0) {
                --*live;
                delete this;
                return 0;
            }
            return refs;
        }
        int* live;
        int number;
        ULONG refs = 1;
    };
    // Numbers run from 1 in the order of the requests, so "layout 1>2" names the first and the
    // second snapshot taken. The caller owns the reference.
    IUnknown* GetTableSnapshot() override { return new CSnapshot(&liveSnapshots, ++snapshots); }
    // Expects a snapshot made here and not null, as the cast is unchecked.
    void RestoreTableSnapshot(IUnknown* snapshot) override { restored = static_cast<CSnapshot*>(snapshot)->number; }
    HRESULT MergeCells(const CAtlArray<int>& cells) override { return Called("merge", cells); }
    HRESULT SplitCell(int cell, int m, int n) override
    {
        calls.push_back("split " + std::to_string(cell) + " " + std::to_string(m) + " " + std::to_string(n));
        return S_OK;
    }
    HRESULT MakeAllCellsSameHeight() override { return Called("same height", CAtlArray<int>()); }
    ANNOTATION_ID SetCellContent(int cell, IAnnotation4Base* object) override
    {
        const ANNOTATION_ID old = content[cell];
        content[cell] = object ? IdOf(object) : -1;
        // Changes the height of the bounding rectangle by 10, which is how the controller can see
        // that new content has altered the layout.
        if (growOnContent)
            BoundingRectToChange().Height += 10;
        return old;
    }
    ULONG SetCellFillColor(int cell, ULONG colour) override
    {
        // A cell that was never coloured is created by this lookup with the colour 0, which is
        // then the old value returned.
        const ULONG old = fills[cell];
        fills[cell] = colour;
        return old;
    }
    // Hands out the records that the test prepared, whatever the point and the objects are. The
    // cell reported is that of the first record, or -1 when there are none.
    void DropAnnotations(PointF, CAnnotationArray&, CAtlArray<CTableDropUndo>& records, CAtlArray<int>* cells) override
    {
        for (const CTableDropUndo& record : dropRecords)
            records.Add(record);
        if (cells)
            cells->Add(dropRecords.empty() ? -1 : dropRecords[0].cell);
    }
    void GetSelectedAnnotationIDs(CAtlArray<ANNOTATION_ID>& ids) override
    {
        // Follows the order of the selection and passes over empty cells: with cells 1 and 2
        // selected and an object in cell 1 alone, one id comes out.
        for (int cell : Vec(selected))
            if (content[cell] != -1)
                ids.Add(content[cell]);
    }
    bool QuerySelCellsShowState(tagTABLE_SHOW_STATE& state) const override
    {
        // Goes by whether cells are selected and not by their shown flags.
        state = selected.IsEmpty() ? TABLE_SHOW_NONE : TABLE_SHOW_ALL;
        return true;
    }
    int GetCellCount() const override { return 4; }

    // Shading: one shown flag per cell, read and written as property 88.
    void SetShow(bool show) override { shown.assign(4, show); }
    // Indexes the flags directly, so the selected cells must lie between 0 and 3 here.
    void SetSelCellsShow(bool show) override
    {
        for (int cell : Vec(selected))
            shown[static_cast<size_t>(cell)] = show;
    }
    HRESULT GetProperty(CAnnProp* value) override
    {
        // The type of the value tells shading from the rest; other properties, such as the cloner
        // and lock flags, are left to the base class.
        if (CTableShadeProp* shade = dynamic_cast<CTableShadeProp*>(value)) {
            shade->m_shown = shown;
            return S_OK;
        }
        return CPageObject::GetProperty(value);
    }
    HRESULT StoreProperty(const CAnnProp& value) override
    {
        // Replaces the flags of all cells at once, so that a value read earlier can be put back
        // whole.
        if (const CTableShadeProp* shade = dynamic_cast<const CTableShadeProp*>(&value)) {
            shown = shade->m_shown;
            return S_OK;
        }
        return CPageObject::StoreProperty(value);
    }
    std::string Shown() const { return Flags(shown); }
    // Writes one digit per cell beginning with cell 0: cells 1 and 2 hidden reads 1001.
    static std::string Flags(const std::vector<bool>& flags)
    {
        std::string text;
        for (bool flag : flags)
            text += flag ? '1' : '0';
        return text;
    }

    HRESULT Called(const std::string& what, const CAtlArray<int>& cells)
    {
        std::string text = what;
        for (int cell : Vec(cells))
            text += " " + std::to_string(cell);
        calls.push_back(text);
        return S_OK;
    }
    static std::vector<int> Vec(const CAtlArray<int>& cells)
    {
        // An empty array makes an empty range, and so an empty vector.
        return std::vector<int>(cells.GetData(), cells.GetData() + cells.GetCount());
    }

    CAtlArray<int> selected;
    int unselects = 0;
    int cellAnswer = 3;
    std::vector<std::pair<LONG, LONG>> replaced;
    // The first counts the snapshots ever made, the second those still referenced, and the third
    // is the number last put back, with 0 for none.
    int snapshots = 0, liveSnapshots = 0, restored = 0;
    bool growOnContent = false;
    // The four cells are entered with -1, the mark for empty; a lookup in an empty map would give
    // 0 instead, which reads as an id.
    std::map<int, ANNOTATION_ID> content{{0, -1}, {1, -1}, {2, -1}, {3, -1}};
    std::map<int, ULONG> fills;
    std::vector<CTableDropUndo> dropRecords;
    std::vector<std::string> calls;
    std::vector<bool> shown = std::vector<bool>(4, true);
};

// A CAtlArray cannot be copied, so one static array is refilled and returned by reference. The
// next call overwrites it, and a result is to be used before that.
CAtlArray<int>& Cells(std::initializer_list<int> values)
{
    static CAtlArray<int> cells;
    cells.RemoveAll();
    for (int value : values)
        cells.Add(value);
    return cells;
}

std::vector<int> Vec(const CAtlArray<int>& cells)
{
    return std::vector<int>(cells.GetData(), cells.GetData() + cells.GetCount());
}

class PageTablesTest : public ::testing::Test
{
protected:
    PageTablesTest()
    {
        EnsureDocumentTestEnvironment();
        CFoliosetNotifier* notifier = document.GetNotifier();
        // Cell 3 going from object 10 to 11 in table 7 by pointer 5 reads "cell 3 replaced 10>11
        // in 7 by 5"; a drop has the word dropped instead.
        notifier->TableAnnotationReplaced.addEventListener(
            [this](PAGE_ID, int cell, bool replacing, ANNOTATION_ID from, ANNOTATION_ID to, ANNOTATION_ID table,
                   const POINTER_ID& pointer) {
                events.push_back("cell " + std::to_string(cell) + (replacing ? " replaced " : " dropped ") +
                                 std::to_string(from) + ">" + std::to_string(to) + " in " + std::to_string(table) +
                                 " by " + std::to_string(pointer));
            },
            ListenerPriority::Normal);
        // Turns the snapshots into their numbers during the call and keeps no reference, so the
        // listener does not itself raise the count of live snapshots.
        notifier->TableCellLayoutChanged.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID, IUnknown* before, IUnknown* after, const POINTER_ID& pointer) {
                events.push_back("layout " + std::to_string(Number(before)) + ">" + std::to_string(Number(after)) +
                                 " by " + std::to_string(pointer));
            },
            ListenerPriority::Normal);
        notifier->TableCellColorChanged.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID, int cell, ULONG from, ULONG to) {
                // Colours are written in decimal: 0x00FF00 reads 65280.
                events.push_back("fill " + std::to_string(cell) + " " + std::to_string(from) + ">" +
                                 std::to_string(to));
            },
            ListenerPriority::Normal);
        notifier->UserAnnotationCreated.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { events.push_back("placed " + std::to_string(id)); },
            ListenerPriority::Normal);
        notifier->TableSelectionChanged.addEventListener(
            [this](PAGE_ID, const CAtlArray<int>& cells) { events.push_back("cells " + std::to_string(cells.GetCount())); },
            ListenerPriority::Normal);
        notifier->SelectionChanged.addEventListener([this](PAGE_ID) { events.push_back("selection"); },
                                                    ListenerPriority::Normal);
        notifier->PageRectInvalidated.addEventListener(
            [this](PAGE_ID, CRect* rect) {
                // A null rectangle means the whole page. Repaints of a part are left out, so the
                // expected lists need not account for them.
                if (rect == nullptr)
                    events.push_back("whole page changed");
            },
            ListenerPriority::Normal);
    }

    static int Number(IUnknown* snapshot)
    {
        // The cast holds because the snapshots in these tests are all of this type; null reads as
        // 0.
        return snapshot ? static_cast<CTableObject::CSnapshot*>(snapshot)->number : 0;
    }

    CComPtr<CTableObject> Table()
    {
        CComPtr<CTableObject> table;
        table.Attach(new CTableObject());
        Place(table);
        return table;
    }

    ANNOTATION_ID Place(IAnnotation4Base* object)
    {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    // Enters an object in the master list but not in the foreground: the page knows its id, as it
    // must for the content of a cell, without the object lying on the page itself.
    ANNOTATION_ID Enter(ANNOTATION_TYPE type = ANNOTATION_SHAPE)
    {
        CComPtr<CPageObject> object = MakeObject(type);
        kept.push_back(object);
        return controller->AddToMasterList(object, true);
    }

    CNotePageSelection& Mine()
    {
        // Asked for on each call, since the controller lets go of a pointer's selection once it
        // empties.
        return *boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetPageSelection(1));
    }
    CNotePageSelection& All()
    {
        return *boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetAllUsersPageSelection());
    }

    CTestDocument document;
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(&document, L"page0.svg", L"Page 1")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(&document, model)};
    std::vector<CComPtr<CPageObject>> kept;
    std::vector<std::string> events;
};

TEST_F(PageTablesTest, ReplacingAnObjectInATableGoesToTheTablesCell)
{
    CComPtr<CTableObject> table = Table();
    const ANNOTATION_ID content = Enter(), replacement = Enter();
    const std::string T = std::to_string(IdOf(table));
    events.clear();

    // The third id names a table, so the replacement is passed to that table; its answer, 3 by
    // default, is the cell announced.
    EXPECT_EQ(controller->ReplaceAnnotation(content, replacement, IdOf(table), false, POINTER_ID(5)), S_OK);
    EXPECT_EQ(events, (std::vector<std::string>{"cell 3 replaced " + std::to_string(content) + ">" +
                                                std::to_string(replacement) + " in " + T + " by 5"}));

    // -1 empties the cell; an id the page does not know changes nothing.
    events.clear();
    EXPECT_EQ(controller->ReplaceInTable(table, replacement, -1, POINTER_ID(-1)), S_OK);
    EXPECT_EQ(controller->ReplaceInTable(table, replacement, 4242, POINTER_ID(-1)), E_INVALIDARG);
    EXPECT_EQ(controller->ReplaceInTable(table, -1, replacement, POINTER_ID(-1)), E_INVALIDARG);
    EXPECT_EQ(events, (std::vector<std::string>{"cell 3 replaced " + std::to_string(replacement) + ">-1 in " + T +
                                                " by -1"}));
    // The replacement and the emptying reached the table; the two refused calls did not.
    EXPECT_EQ(table->replaced.size(), 2u);

    // No cell held the object: nothing to announce, as undo would address cell -1.
    events.clear();
    table->cellAnswer = -1;
    EXPECT_EQ(controller->ReplaceInTable(table, replacement, content, POINTER_ID(-1)), S_FALSE);
    EXPECT_TRUE(events.empty());
    // The table was asked this time, and S_FALSE follows from its answer.
    EXPECT_EQ(table->replaced.size(), 3u);
}

TEST_F(PageTablesTest, ShadingIsOneUndoStepThatGivesTheCellsTheirFlagsBack)
{
    // The undo history reaches this page through the document's lists.
    document.pageModels->pages[L"page0.svg"] = model;
    document.pageList->perPage[L"page0.svg"] = controller;
    CUndoRedoManager& undo = *document.GetUndoRedoManager();
    std::vector<std::string> shades;
    document.GetNotifier()->PropertyChanged.addEventListener(
        [&shades](PAGE_ID, ANNOTATION_ID, const CAnnProp* before, const CAnnProp* after, const POINTER_ID& pointer) {
            const CTableShadeProp* from = dynamic_cast<const CTableShadeProp*>(before);
            const CTableShadeProp* to = dynamic_cast<const CTableShadeProp*>(after);
            // Both values must be shading, so changes of other properties are not listed.
            if (from && to)
                shades.push_back(CTableObject::Flags(from->m_shown) + ">" + CTableObject::Flags(to->m_shown) + " by " + std::to_string(pointer));
        },
        ListenerPriority::Normal);
    CComPtr<CTableObject> table = Table();
    // Without selected cells nothing happens.
    Mine().SetTableSelCellsShow(false);
    Mine().SetTableShow(false);
    EXPECT_EQ(table->Shown(), "1111");
    EXPECT_EQ(undo.GetUndoCount(), 0u);

    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({1, 2}));
    Mine().SetTableSelCellsShow(false);
    EXPECT_EQ(table->Shown(), "1001");
    ASSERT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(undo.GetUndoType(), tagUNDOREDOTYPE(87));
    // One entry although two cells changed: the flags are kept as a single property of the table.
    EXPECT_EQ(undo.GetUndoQueue()[0]->GetBitCount(), 1u);
    EXPECT_EQ(shades, std::vector<std::string>{"1111>1001 by 1"});
    undo.Undo();
    EXPECT_EQ(table->Shown(), "1111");
    undo.Redo();
    EXPECT_EQ(table->Shown(), "1001");

    // The whole table, as its own step.
    Mine().SetTableShow(false);
    EXPECT_EQ(table->Shown(), "0000");
    ASSERT_EQ(undo.GetUndoCount(), 2u);
    EXPECT_EQ(undo.GetUndoType(), tagUNDOREDOTYPE(87));
    // The second step remembers 1001, the state it found, so undoing it does not show the cells
    // hidden by the first.
    undo.Undo();
    EXPECT_EQ(table->Shown(), "1001");
    Mine().SetTableShow(true);
    EXPECT_EQ(table->Shown(), "1111");
    // Undo arrives at 1001 from either side: from 0000 after hiding the table, and here from 1111
    // after showing it.
    undo.Undo();
    EXPECT_EQ(table->Shown(), "1001");
}

TEST_F(PageTablesTest, DeselectingTableCellsRepaintsTheWholePageOnlyWhenThePageHasATable)
{
    Place(MakeObject(ANNOTATION_SHAPE));
    events.clear();
    // A page holding a shape but no table has nothing to repaint.
    controller->DeselectSelectedTableCells();
    EXPECT_TRUE(events.empty());

    CComPtr<CTableObject> a = Table(), b = Table();
    All().SetTableSelection(CComPtr<IAnnotation4Table>(a), Cells({1, 2}));
    events.clear();
    controller->DeselectSelectedTableCells();
    EXPECT_EQ(a->unselects, 2);  // once by the page, once by the dropped cell selection
    // This table had no selected cells and is told all the same.
    EXPECT_EQ(b->unselects, 1);
    EXPECT_FALSE(All().IsTableSelection());
    // One repaint serves both tables, and dropping the cell selection sends no selection events of
    // its own.
    EXPECT_EQ(events, (std::vector<std::string>{"whole page changed"}));
}

TEST_F(PageTablesTest, SelectingTheSameCellsAgainChangesNothingButAnotherOrderDoes)
{
    CComPtr<CTableObject> table = Table();
    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({1, 2}));
    // Not cleared beforehand, as placing a table sends none of the events listened to.
    EXPECT_EQ(events, (std::vector<std::string>{"cells 2", "selection"}));
    EXPECT_EQ(Vec(table->selected), (std::vector<int>{1, 2}));

    events.clear();
    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({1, 2}));
    EXPECT_TRUE(events.empty());
    // The comparison goes by position, so 2, 1 is a new selection after 1, 2. The order has a use:
    // merging keeps the first selected cell.
    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({2, 1}));
    EXPECT_EQ(events, (std::vector<std::string>{"cells 2", "selection"}));

    CAtlArray<int> cells;
    EXPECT_EQ(Mine().GetTableSelection(&cells).p, static_cast<IAnnotation4Table*>(table.p));
    EXPECT_EQ(Vec(cells), (std::vector<int>{2, 1}));

    // No cell: the table alone, and asking again does nothing.
    Mine().SetTableSelection(table, -1);
    EXPECT_TRUE(Mine().IsTableSelection());
    EXPECT_EQ(Mine().GetTableSelection(&cells).p, static_cast<IAnnotation4Table*>(table.p));
    // The array still held 2 and 1 before the call, so this shows that it is emptied and not
    // merely left alone.
    EXPECT_TRUE(cells.IsEmpty());
    events.clear();
    Mine().SetTableSelection(table, -1);
    EXPECT_TRUE(events.empty());

}

TEST_F(PageTablesTest, APointersSelectionThatEmptiesWhileSelectingCellsFinishesTheCall)
{
    CComPtr<CTableObject> table = Table();
    const ANNOTATION_ID shape = Place(MakeObject(ANNOTATION_SHAPE));
    Mine().AddSelection(shape, -1);
    events.clear();
    // Unselecting the shape empties the pointer's selection, which the
    // controller then lets go.
    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({0}));
    EXPECT_EQ(Vec(table->selected), (std::vector<int>{0}));
    // The first entry is the shape leaving; the two after it are the pair that selecting cells
    // sends from an empty start as well.
    EXPECT_EQ(events, (std::vector<std::string>{"selection", "cells 1", "selection"}));
}

TEST_F(PageTablesTest, UnselectingATableOrItsObjectDropsTheCellSelection)
{
    CComPtr<CTableObject> table = Table();
    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({4}));
    table->selected.RemoveAll();
    table->SelectCells(Cells({4, 5}));
    // The table's cells were changed behind the selection's back, from 4 to 4 and 5; this makes
    // the selection read them from the table again.
    Mine().ResetTableSection();
    CAtlArray<int> cells;
    Mine().GetTableSelection(&cells);
    EXPECT_EQ(Vec(cells), (std::vector<int>{4, 5}));

    const ANNOTATION_ID shape = Place(MakeObject(ANNOTATION_SHAPE));
    Mine().AddSelection(shape, -1);  // unselecting the shape drops the cells
    Mine().RemoveSelection(shape, -1);
    EXPECT_FALSE(Mine().IsTableSelection());

    Mine().AddSelection(IdOf(table), -1);
    // The table is selected here as an object, and this call makes it the table of the cell
    // selection too.
    Mine().EnsureTableSelection();
    ASSERT_TRUE(Mine().IsTableSelection());
    const int before = table->unselects;
    EXPECT_TRUE(Mine().UnselectAll(true));
    // Checks for a rise and not an exact number, as the table may be told more than once.
    EXPECT_GT(table->unselects, before);
    EXPECT_FALSE(Mine().IsTableSelection());
}

TEST_F(PageTablesTest, EnsureTableSelectionTogglesOverTheSelectedTables)
{
    // The selected tables are gone through in turn: the first is chosen, a second undoes the
    // choice, and a third is chosen itself. One table thus ends with index 0, two with none and
    // three with index 2.
    struct Case {
        int tables;
        int chosen;  // index of the table that ends chosen, -1 for none
    };
    for (const Case& c : {Case{1, 0}, Case{2, -1}, Case{3, 2}}) {
        SCOPED_TRACE(c.tables);
        // Tables of the case before stay on the page; emptying the selection keeps them out of
        // this one.
        Mine().UnselectAll(true);
        std::vector<CComPtr<CTableObject>> tables;
        CAtlArray<ANNOTATION_ID> ids;
        for (int i = 0; i < c.tables; ++i) {
            tables.push_back(Table());
            ids.Add(IdOf(tables.back()));
        }
        Mine().AddSelection(ids, -1, false);
        Mine().EnsureTableSelection();
        CAtlArray<int> cells;
        IAnnotation4Table* expected = c.chosen < 0 ? nullptr : tables[static_cast<size_t>(c.chosen)].p;
        EXPECT_EQ(Mine().GetTableSelection(&cells).p, expected);
        Mine().EnsureTableSelection();  // a chosen table stays
        EXPECT_EQ(Mine().GetTableSelection(&cells).p, expected);
    }
}

TEST_F(PageTablesTest, SelectedCellsCountAsATableAndLockAsTheirTable)
{
    CComPtr<CTableObject> table = Table();
    const ANNOTATION_ID shape = Place(MakeObject(ANNOTATION_SHAPE));
    CAtlArray<ANNOTATION_TYPE> types;
    Mine().SetTableSelection(table, -1);
    Mine().GetSelectedAnnotationTypes(types);
    // A chosen table without cells adds no type; with one cell chosen the table's type appears
    // once.
    EXPECT_EQ(types.GetCount(), 0u);
    Mine().SetTableSelection(table, 2);
    Mine().GetSelectedAnnotationTypes(types);
    ASSERT_EQ(types.GetCount(), 1u);
    EXPECT_EQ(types[0], ANNOTATION_TABLE);

    table->PutProperty(CLongProp(PROPID_LOCKFLAGS, 30));
    // The flags were set on the table, and its selected cells answer with them.
    EXPECT_TRUE(Mine().IsLockedSelection(30, true));
    // Selected cells are a cloner as their table is.
    EXPECT_FALSE(Mine().IsClonerSelection());
    table->PutProperty(CBoolProp(PROPID_CLONER, true));
    EXPECT_TRUE(Mine().IsClonerSelection());
    Mine().DeselectTable();
    EXPECT_FALSE(Mine().IsTableSelection());
    Mine().AddSelection(shape, -1);
    // The same question about the plain shape is answered no, so the earlier yes came from the
    // table.
    EXPECT_FALSE(Mine().IsLockedSelection(30, true));
}

TEST_F(PageTablesTest, SelectedCellsAreNotTheBackground)
{
    // A tool manager whose current tool is the selection tool.
    struct CSelectingTools : CNullToolManager {
        POINTER_ID GetLastReceivedPointerID() override { return -1; }
        INPUT_ID GetLastReceivedInputID() override { return -1; }
        void ReversePointerReassignment(POINTER_ID&) override {}
    };
    pGlobalToolManager.reset(new CSelectingTools());
    CComPtr<CTableObject> table = Table();
    EXPECT_TRUE(Mine().IsBackgroundSelected());
    // The tool is unchanged and no object is selected; the chosen cell alone makes the answer
    // false.
    Mine().SetTableSelection(table, 1);
    EXPECT_FALSE(Mine().IsBackgroundSelected());
    // This fixture has no destructor that empties the global pointer, so the test does it for
    // those that follow. The checks above are EXPECT, which carry on after a failure, so this line
    // is still reached.
    pGlobalToolManager.reset();
}

TEST_F(PageTablesTest, LayoutChangesAnnounceTwoSnapshotsAndHoldNone)
{
    CComPtr<CTableObject> table = Table();
    events.clear();
    controller->ClearDirty();
    controller->MergeTableCells(table, Cells({1, 2}));
    controller->MakeAllCellsSameHeight(table, POINTER_ID(7));
    EXPECT_EQ(table->calls, (std::vector<std::string>{"merge 1 2", "same height"}));
    // Each change takes one snapshot before and one after, hence 1 and 2, then 3 and 4. The merge
    // is given no pointer and announces -1.
    EXPECT_EQ(events, (std::vector<std::string>{"layout 1>2 by -1", "layout 3>4 by 7"}));
    EXPECT_EQ(table->liveSnapshots, 0);
    // ClearDirty was called before both changes, so neither of them marks the page by itself.
    EXPECT_FALSE(controller->IsDirty());

    // Undo and redo put a snapshot back; an object that is no table is left alone.
    CComPtr<IUnknown> snapshot;
    // Attach takes over the reference the snapshot begins with. The pointer is declared after the
    // table and so is released before it, while the table's counter still exists.
    snapshot.Attach(new CTableObject::CSnapshot(&table->liveSnapshots, 42));
    controller->RestoreTableLayout(IdOf(table), snapshot);
    EXPECT_EQ(table->restored, 42);
    // The id belongs to a shape, so no table is reached and the null snapshot is not read.
    controller->RestoreTableLayout(Enter(), nullptr);
}

TEST_F(PageTablesTest, FillColoursAndCellContentAnnounceOnlyRealChanges)
{
    CComPtr<CTableObject> table = Table();
    const ANNOTATION_ID T = IdOf(table);
    events.clear();
    controller->SetCellFillColor(T, 1, 0x00FF00u);
    // The old and the new colour are equal here, so a second event does not follow.
    controller->SetCellFillColor(T, 1, 0x00FF00u);
    EXPECT_EQ(events, (std::vector<std::string>{"fill 1 0>65280"}));

    // An empty cell emptied again: a content change from -1 to -1.
    events.clear();
    // Unlike the same object put in twice, which gives S_FALSE further down, emptying an empty
    // cell succeeds and is announced.
    EXPECT_EQ(controller->ReplaceTableContent(T, -1, 2, true, POINTER_ID(-1)), S_OK);
    EXPECT_EQ(events, (std::vector<std::string>{"cell 2 replaced -1>-1 in " + std::to_string(T) + " by -1",
                                                "placed -1"}));
    const ANNOTATION_ID shape = Enter();
    EXPECT_EQ(controller->ReplaceTableContent(T, shape, 2, true, POINTER_ID(-1)), S_OK);
    events.clear();
    EXPECT_EQ(controller->ReplaceTableContent(T, shape, 2, true, POINTER_ID(-1)), S_FALSE);  // already there
    EXPECT_TRUE(events.empty());

    // A cell whose new content makes the table taller changes its layout.
    table->growOnContent = true;
    EXPECT_EQ(controller->ReplaceTableContent(T, -1, 2, true, POINTER_ID(3)), S_OK);
    ASSERT_FALSE(events.empty());
    // The layout event comes first and the placing last. The text is compared by its first seven
    // characters, so the snapshot numbers are left open.
    EXPECT_EQ(events[0].compare(0, 7, "layout "), 0);
    EXPECT_EQ(events.back(), "placed -1");
    EXPECT_EQ(table->liveSnapshots, 0);
}

TEST_F(PageTablesTest, DropsAnnounceReflowedCellsAgainstTheLayoutBeforeTheDrop)
{
    CComPtr<CTableObject> table = Table();
    // The fields are the cell, the old id, the new id and whether the cell is announced as a
    // change of layout.
    table->dropRecords = {CTableDropUndo{1, -1, 77, false}, CTableDropUndo{2, 5, 78, true},
                          CTableDropUndo{3, -1, 79, true}};
    CAnnotationArray objects;
    CAtlArray<int> cells;
    events.clear();
    EXPECT_EQ(controller->DropOnTable(table, PointF(5, 5), objects, &cells, POINTER_ID(2)), S_OK);
    const std::string T = std::to_string(IdOf(table));
    // The first record is announced as plain content, from -1 to 77. The other two carry the flag
    // and become layout events, both starting from snapshot 1, taken before the drop, and ending
    // in snapshots 2 and 3.
    EXPECT_EQ(events, (std::vector<std::string>{"cell 1 dropped -1>77 in " + T + " by 2", "layout 1>2 by 2",
                                                "layout 1>3 by 2"}));
    EXPECT_EQ(Vec(cells), (std::vector<int>{1}));
}

TEST_F(PageTablesTest, CellCommandsOfTheSelection)
{
    CComPtr<CTableObject> table = Table();
    // Without cells there is nothing to split.
    Mine().SetTableSelection(table, -1);
    Mine().SplitTableCell(2, 3);
    EXPECT_TRUE(table->calls.empty());
    tagCONTEXT_MENU_TABLESHOW_SETTINGS setting = TABLESHOW_NONE;
    EXPECT_TRUE(Mine().QueryTableSelCellsShowState(setting));
    // The table answers that none is shown, as no cell is selected, and the selection passes this
    // on as mixed. The variable began as another value, so it was written.
    EXPECT_EQ(setting, TABLESHOW_MIXED);

    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({2, 0, 1}));
    EXPECT_TRUE(Mine().IsTableSelectionCopyable());
    Mine().MergeTableCells();
    CAtlArray<int> cells;
    EXPECT_EQ(Mine().GetTableSelection(&cells).p, static_cast<IAnnotation4Table*>(table.p));
    // The cell that stays selected is the first of the old selection, 2, and not the lowest.
    EXPECT_EQ(Vec(cells), (std::vector<int>{2}));
    // Splits the one cell left by the merge, cell 2, into the 1 and 2 given here; afterwards the
    // table is still there to ask but no cell is selected.
    Mine().SplitTableCell(1, 2);
    Mine().GetTableSelection(&cells);
    EXPECT_TRUE(cells.IsEmpty());
    EXPECT_EQ(table->calls, (std::vector<std::string>{"merge 2 0 1", "split 2 1 2"}));

    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({0, 1, 2, 3}));
    // All four cells of the table are selected now, and the answer is no, where it was yes for
    // three of them.
    EXPECT_FALSE(Mine().IsTableSelectionCopyable());
    EXPECT_TRUE(Mine().QueryTableSelCellsShowState(setting));
    EXPECT_EQ(setting, TABLESHOW_ALL_SHOWN);
}

TEST_F(PageTablesTest, DeletingTheSelectionEmptiesTheSelectedCells)
{
    CComPtr<CTableObject> table = Table();
    const ANNOTATION_ID inCell = Enter();
    table->content[1] = inCell;
    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({1, 2}));
    events.clear();
    EXPECT_EQ(Mine().DoDelete(), S_OK);
    // Cell 2 is selected but empty, so the table is asked about cell 1 alone.
    ASSERT_EQ(table->replaced.size(), 1u);
    EXPECT_EQ(table->replaced[0], std::make_pair(LONG(inCell), LONG(-1)));
}

// A cell the table names as holding an object that the page lists, but
// whose content the table cannot find, is not emptied: the delete goes on
// with the other cells and answers that it failed, not that all went.
TEST_F(PageTablesTest, DeletingCellsWhoseObjectNoCellHoldsAnswersAFailure)
{
    CComPtr<CTableObject> table = Table();
    const ANNOTATION_ID first = Enter();
    const ANNOTATION_ID second = Enter();
    table->content[1] = first;
    table->content[2] = second;
    // Makes the table answer that no cell held the object, while content still names one for each
    // selected cell.
    table->cellAnswer = -1;
    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({1, 2}));
    EXPECT_EQ(Mine().DoDelete(), E_FAIL);
    // Both cells were tried, although the first had already failed.
    EXPECT_EQ(table->replaced.size(), 2u);
}

// A page kept as stored keeps its cells' content, and the delete answers
// why to whoever asked for it (a window control, a menu, a script).
TEST_F(PageTablesTest, DeletingCellsOnAPageKeptAsStoredAnswersTheRefusal)
{
    CComPtr<CTableObject> table = Table();
    const ANNOTATION_ID inCell = Enter();
    table->content[1] = inCell;
    model->KeepAsStored();
    // Selecting cells is still possible on such a page; it is the change of content that is
    // refused.
    Mine().SetTableSelection(CComPtr<IAnnotation4Table>(table), Cells({1, 2}));
    EXPECT_EQ(Mine().DoDelete(), INotePageModel::kKeptAsStored);
    // The refusal comes before the table is asked, so not even an attempt is recorded.
    EXPECT_TRUE(table->replaced.empty());
    EXPECT_EQ(table->content[1], inCell);
}

// Nor is a cell of such a page emptied, as a cell dragged off its table
// would be: the refusal is answered and nothing announced.
TEST_F(PageTablesTest, EmptyingACellOnAPageKeptAsStoredIsRefused)
{
    CComPtr<CTableObject> table = Table();
    const ANNOTATION_ID inCell = Enter();
    table->content[1] = inCell;
    model->KeepAsStored();
    events.clear();
    EXPECT_EQ(controller->ReplaceTableContent(IdOf(table), -1, 1, true, POINTER_ID(-1)),
              INotePageModel::kKeptAsStored);
    // The table's SetCellContent would have overwritten this entry, so finding the id unchanged
    // shows that the refusal came first.
    EXPECT_EQ(table->content[1], inCell);
    EXPECT_TRUE(events.empty());
}

}  // namespace
