/*
 * Drives a table layer through contacts, mouse calls, keys, commands, drags and drops, first
 * against fake grids that log what is asked of them, then against real tables on a page. One
 * fixture wires document, page model, controller, host, table layer and a drag-and-drop layer, and
 * listens for repaints, undo records and moved objects. A call the table layer declines comes back
 * as E_FAIL or E_NOTIMPL, while 0x12345 goes with a call that the recording next layer received.
 * Presses and cell drags are kept by pointer id, but separator, armed link and drop target belong
 * to the layer as a whole. Because a declined contact does not reach the drag-and-drop layer by
 * itself, tests forward it by hand where needed, and afterwards cancel the drag and close the
 * pointer's undo record.
 */
#include <gtest/gtest.h>

#include <QBrush>
#include <QImage>
#include <QRegularExpression>

#include "../../Source/Libraries/libFoliosetDocument/tests/NullToolManager.h"
#include "../../Source/Libraries/libFoliosetDocument/tests/PenStrokeTestSupport.h"
#include "AutoUndoCommand.h"
#include "DragStepsTestSupport.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "IAnnotation4List.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "TableLayerSupport.h"
#include "TableLayerTestSupport.h"
#include "TextSpansLinux.h"
#include "PagePointBudget.h"
#include "PageObjectProperties.h"
#include "PageShapeCheck.h"
#include "annotationhelper.h"
#include "annotationtable.h"
#include "createorvelxmlwriter.h"

using WhiteboardPage::Contact;
using WhiteboardPageLayers::DraggingInfo;

namespace {

// Answers the cursor tool from a plain field, so that a test can leave the selection tool halfway
// through and see the table layer hand the cursor to the next layer.
class CCursorToolManager : public CNullToolManager
{
public:
    TOOL GetCursorTool() override { return cursorTool; }
    TOOL cursorTool = TOOL_SELECTION;
};

// Draws nowhere and records the lines and rectangles.
class CPaintRecorder : public SDGraphicsContext
{
public:
    // The base class gets a real image to work on; the overrides below answer S_OK without calling
    // the base, so lines and rectangles are logged instead of drawn.
    explicit CPaintRecorder(QImage* image) : SDGraphicsContext(image) {}
    HRESULT DrawLine(SDPen const* pen, PointF const& a, PointF const& b) override
    {
        // The second end point is stored in Width and Height as it is, not as a distance: a line
        // from (250, 100) to (250, 200) reads X 250, Y 100, Width 250, Height 200.
        calls.push_back({"line", pen->GetColor().GetValue(), pen->GetWidth(), RectF(a.X, a.Y, b.X, b.Y)});
        return S_OK;
    }
    HRESULT DrawRectangle(SDPen const* pen, RectF const& rect) override
    {
        calls.push_back({"frame", pen->GetColor().GetValue(), pen->GetWidth(), rect});
        return S_OK;
    }
    HRESULT FillRectangle(SDBrush const* brush, RectF const& rect) override
    {
        // A fill has no pen, so its width is 0. QColor::rgba packs the colour as 0xAARRGGBB, the
        // layout in which the tests write pen colours too, so both can be compared with plain hex
        // numbers.
        calls.push_back({"fill", uint32_t(brush->GetRawBrush()->color().rgba()), 0.0f, rect});
        return S_OK;
    }
    struct Call {
        // One of "line", "frame" and "fill", after the override that logged it.
        std::string what;
        uint32_t argb;
        float width;
        RectF where;  // a line's two ends as x, y, width, height
    };
    // In call order, which matters for the cell marquee: its fill has to come before its frame.
    std::vector<Call> calls;
};

// Shared wiring for the tests of the layer. The table layer stands in front of a recording next
// layer, not in front of the drag-and-drop layer, so a test sees exactly what was declined and
// decides itself whether the drag-and-drop layer hears of it.
class TableLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        RegisterBuiltInAnnotationKinds();
        document->pages->controller = controller;
        // Later tests compare positions exactly, such as start.X + step * i after a move, so no
        // snapping may shift a dragged object.
        document->uiState->SetSnap(false);
        host.document = document;
        host.model = model;
        host.controller = controller;
        // The drag-and-drop layer has no layer after it: it is the end of the chain. The table
        // layer reaches it through the host, for instance to hand over the closing of an undo
        // record.
        dragDrop.reset(new CDragDropLayer(tools, document->uiState.get(), &host, NULL_PAGE_LAYER, false));
        layer.reset(new CTableLayer(tools, &host, next));
        // With the table layer as the host's top, a command that the host's menu sends while it is
        // open arrives back at this layer.
        host.top = layer;
        host.layer = dragDrop;
        CFoliosetNotifier* n = document->GetNotifier();
        const auto normal = ListenerPriority::Normal;
        n->RefreshScreen.addEventListener([this](PAGE_ID, tagRECT r) { repaints.push_back(CRect(r)); }, normal);
        // A null rectangle means the whole page. It is logged as (-1, -1, -1, -1), so that it can
        // stand in the same vector as real areas and be compared with them.
        n->PageRectInvalidated.addEventListener(
            [this](PAGE_ID, CRect* r) { invalidated.push_back(r ? *r : CRect(-1, -1, -1, -1)); }, normal);
        // Counts the opening of records, not their outcome: a record that is opened and then
        // closed without content still leaves its type here. Kept as int to compare with plain
        // numbers.
        n->CommandStarting.addEventListener([this](tagUNDOREDOTYPE type) { undoTypes.push_back(int(type)); },
                                            normal);
        n->AnnotationMoved.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, RectF, RectF, const POINTER_ID&) { moved.push_back(id); }, normal);
    }
    // Host and layers refer to each other, the layers by the host's plain address. The host's side
    // is let go first, so that the layers end here while host, model and document still exist.
    void TearDown() override
    {
        host.top.reset();
        host.layer.reset();
        layer.reset();
        dragDrop.reset();
    }

    // The default grid of 2 rows and 3 columns covers x 100 to 400 and y 100 to 200, with cells
    // 100 wide and 50 high, numbered row by row from 0. Cell 4 is thus centred at (250, 175), and
    // separators run at x = 200, x = 300 and y = 150. Most points in the tests rest on these
    // numbers.
    CComPtr<CFakeGrid> AddGrid(int rows, int columns, PointF origin = PointF(100, 100),
                               ANNOTATION_TYPE type = ANNOTATION_TYPE(15))
    {
        CComPtr<CFakeGrid> grid = Own(new CFakeGrid(rows, columns, origin, type));
        Put(grid);
        return grid;
    }
    // Registration comes first because the page's foreground takes the id that it returns. Content
    // meant for a cell gets just the first step elsewhere: the page then knows the object without
    // it lying on the page by itself.
    ANNOTATION_ID Put(IAnnotation4Base* object)
    {
        const ANNOTATION_ID id = model->AddToMasterList(object, true);
        EXPECT_EQ(model->AddToForeground(id, 0xFFFFFFFFu), S_OK);
        return id;
    }
    static ANNOTATION_ID IdOf(IAnnotation4Base* object) { return TableLayerSupport::IdOf(object); }
    // A real object, which copies through its XML form as dropped objects do.
    CComPtr<IAnnotation4Base> Text(RectF where)
    {
        const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
        CComPtr<IAnnotation4Base> text =
            CTextHelper::CreateTextAnnotation(CAtlString(L"cell"), &font, &document->folder, 400, 100, true);
        // The place is set after the creation, so a test knows the object's rectangle whatever
        // size the text would have by itself.
        text->put_RawPosition(where);
        return text;
    }
    // For every user; the table selects the cells too.
    void SelectCells(IAnnotation4Table* table, std::vector<int> cells)
    {
        CAtlArray<int> list;
        for (int cell : cells)
            list.Add(cell);
        All()->SetTableSelection(CComPtr<IAnnotation4Table>(table), list);
    }
    // Reads the selection shared by all users, not a pointer's own one. The table handed out is a
    // borrowed pointer: the reference held here ends on return, so it serves for comparison while
    // the test or the page keeps the table alive.
    std::vector<int> AllUsersCells(IAnnotation4Table** table = nullptr)
    {
        CAtlArray<int> cells;
        CComPtr<IAnnotation4Table> held = All()->GetTableSelection(&cells);
        if (table)
            *table = held;
        std::vector<int> out;
        for (size_t i = 0; i < cells.GetCount(); ++i)
            out.push_back(cells[i]);
        return out;
    }
    boost::shared_ptr<INotePageSelection> All() { return controller->GetAllUsersPageSelection(); }

    // Presses and releases are built with the kind ContactMove as well; what tells them apart is
    // the handler that receives them. In the drag tests the flag 0x100 turns a move of cells into
    // a copy.
    static Contact At(float x, float y, POINTER_ID pointer, uint32_t flags = 0)
    {
        return Contact(x, y, pointer, flags, 0, WhiteboardPage::ContactMove, nullptr, 0);
    }
    // Returns the layer's own answer: S_OK when it takes the press, E_FAIL when the press is left
    // to later layers.
    HRESULT Down(POINTER_ID pointer, PointF p, uint32_t flags = 0)
    {
        return layer->OnSingleContactDown(CPageLayer::Context(), At(p.X, p.Y, pointer, flags));
    }
    HRESULT Move(POINTER_ID pointer, PointF p, uint32_t flags = 0)
    {
        return layer->OnSingleContactMove(CPageLayer::Context(), At(p.X, p.Y, pointer, flags));
    }
    HRESULT Up(POINTER_ID pointer, PointF p, uint32_t flags = 0)
    {
        return layer->OnSingleContactUp(CPageLayer::Context(), At(p.X, p.Y, pointer, flags));
    }
    // A press and a release at one point with no move between them. Both answers are dropped, so a
    // test that depends on them calls Down and Up itself.
    void Tap(POINTER_ID pointer, PointF p)
    {
        Down(pointer, p);
        Up(pointer, p);
    }
    // The casts cut fractions off. Centres of the default fake grids are whole numbers and lose
    // nothing; a real table's centre may shift by less than one unit.
    static tagPOINT Pt(PointF p) { return tagPOINT{LONG(p.X), LONG(p.Y)}; }
    CUndoRedoManager* Undo() { return document->GetUndoRedoManager(); }
    // Looks for an area equal to the given one. A larger repaint that merely covers it does not
    // count, so tests notice when the layer repaints more than it should.
    bool Repainted(const CRect& area) const
    {
        return std::find(repaints.begin(), repaints.end(), area) != repaints.end();
    }

    // The same object is held twice: here by its own type, so that tests can set the cursor tool,
    // and below by the interface type that the layers take.
    boost::shared_ptr<CCursorToolManager> cursorTools{new CCursorToolManager()};
    boost::shared_ptr<IToolManager> tools{cursorTools};
    // The initialisers run in the order of declaration: the model is built from the document, and
    // the controller from document and model, so these lines cannot be reordered.
    boost::shared_ptr<CTableDocument> document{new CTableDocument()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    // Declared ahead of the layers, which receive its address, so it is also destroyed after them.
    CTableHost host;
    boost::shared_ptr<CTableNextLayer> next{new CTableNextLayer()};
    boost::shared_ptr<CDragDropLayer> dragDrop;
    boost::shared_ptr<CTableLayer> layer;
    std::vector<CRect> repaints;
    std::vector<CRect> invalidated;
    std::vector<int> undoTypes;
    std::vector<ANNOTATION_ID> moved;
};

// --- The cell-link setting ---------------------------------------------------------------

TEST(TableCellLinkSettingTest, ComparesTableAndCellOnlyAndIsValidWithATableAndACell)
{
    // -1 marks a table or cell as absent, which is why cell 0 counts as a real cell further down.
    CTableCellLinkSetting a;
    EXPECT_EQ(a.m_tableId, -1);
    EXPECT_EQ(a.m_cell, -1);
    EXPECT_EQ(a.m_clicks, 0);
    EXPECT_FALSE(a.IsValid());
    a.m_tableId = 4;
    EXPECT_FALSE(a.IsValid());  // no cell
    a.m_cell = 0;
    a.m_clicks = 3;
    EXPECT_TRUE(a.IsValid());
    // The copies differ in their clicks, 3 and 9, and still compare equal: the click count belongs
    // to the state of the link but does not say which cell is meant.
    CTableCellLinkSetting b = a;
    b.m_clicks = 9;
    EXPECT_TRUE(a == b);
    b.m_cell = 1;
    EXPECT_TRUE(a != b);
    a.Clean();
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.m_clicks, 0);
}

// --- Selecting cells ----------------------------------------------------------------------

TEST_F(TableLayerTest, PressingACellAndDraggingSelectsTheBlockForEveryUser)
{
    // Cells 0 and 4 are opposite corners of a block of rows 0 to 1 and columns 0 to 1. In a grid
    // of three columns that is 0, 1, 3 and 4; cell 2 in the last column stays out.
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    EXPECT_EQ(Down(1, grid->Centre(0)), S_OK);
    EXPECT_EQ(layer->GetSelectingTable(), static_cast<IAnnotation4Table*>(grid));
    EXPECT_EQ(grid->selected, (std::vector<int>{0}));

    EXPECT_EQ(Move(1, grid->Centre(4)), S_OK);
    EXPECT_EQ(grid->selected, (std::vector<int>{0, 1, 3, 4}));
    IAnnotation4Table* table = nullptr;
    EXPECT_EQ(AllUsersCells(&table), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(table, static_cast<IAnnotation4Table*>(grid));
    // The marquee's old and new areas, their union, then the whole page.
    EXPECT_TRUE(Repainted(CRect(150, 125, 250, 175)));
    EXPECT_TRUE(Repainted(TableLayerSupport::WHOLE_PAGE));
    EXPECT_FALSE(invalidated.empty());

    EXPECT_EQ(Up(1, grid->Centre(4)), S_OK);
    EXPECT_EQ(layer->GetSelectingTable(), nullptr);
    EXPECT_FALSE(layer->GetCellLinkSetting().IsValid());  // four cells arm no link
}

// The grid starts refusing after the press, so there is a selection to lose. The move still
// answers S_OK: the gesture stays with the layer although this step changes nothing, and the
// selection of the table and that of the users both keep cell 0.
TEST_F(TableLayerTest, ATableThatCannotTellItsCellsKeepsTheSelectionItHad)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    Down(1, grid->Centre(0));
    grid->refuseCells = true;
    EXPECT_EQ(Move(1, grid->Centre(5)), S_OK);
    EXPECT_EQ(grid->selected, (std::vector<int>{0}));
    EXPECT_EQ(AllUsersCells(), (std::vector<int>{0}));
}

// Of the values tried, 0x02 to 0x20 refuse the press, while 0, 0x01 and 0x40 let it through, so
// not every bit of the lock property counts as a lock for cells.
TEST_F(TableLayerTest, AnyLockBitOfTheTableRefusesThePress)
{
    struct Case {
        LONG lock;
        HRESULT expected;
    };
    for (const Case c : {Case{0, S_OK}, Case{1, S_OK}, Case{0x40, S_OK}, Case{2, E_FAIL}, Case{4, E_FAIL},
                         Case{8, E_FAIL}, Case{0x10, E_FAIL}, Case{0x20, E_FAIL}}) {
        SCOPED_TRACE(c.lock);
        // The grids stay on the page from case to case, so each gets a place of its own: lock 1
        // lies at y = 1200, lock 0x40 at y = 13800, and a grid is just 100 high.
        CComPtr<CFakeGrid> grid = AddGrid(2, 3, PointF(100, 1000 + 200 * float(c.lock)));
        grid->PutProperty(CLongProp(PROPID_LOCKFLAGS, c.lock));
        EXPECT_EQ(Down(1, grid->Centre(1)), c.expected);
        EXPECT_EQ(layer->GetSelectingTable() != nullptr, c.expected == S_OK);
        // Released after refused presses as well, so that no selecting gesture reaches into the
        // next case.
        Up(1, grid->Centre(1));
    }
}

// Five presses on a cell that is already selected. Being armed and being taken are separate
// answers: scattered cells are taken with S_OK but arm nothing, and all six cells of a grid are
// declined, while a grid's single cell may travel although it is also all there is.
TEST_F(TableLayerTest, APressOnASelectedCellArmsACellDragOnlyWhenItMayTravel)
{
    struct Case {
        const char* name;
        int rows, columns;
        std::vector<int> cells;
        bool scattered, refuseClone;
        HRESULT expected;
        bool armed;
        std::vector<int> selectedAfter;
    };
    const Case cases[] = {
        {"every cell of several", 2, 3, {0, 1, 2, 3, 4, 5}, false, false, E_FAIL, false, {0, 1, 2, 3, 4, 5}},
        {"the only cell", 1, 1, {0}, false, false, S_OK, true, {0}},
        {"a block", 2, 3, {0, 1}, false, false, S_OK, true, {0, 1}},
        {"not one block", 2, 3, {0, 2}, true, false, S_OK, false, {0, 2}},
        // Without a clone the cell under the point becomes the selection.
        {"no clone", 2, 3, {0, 1}, false, true, E_FAIL, false, {0}},
    };
    float y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<CFakeGrid> grid = AddGrid(c.rows, c.columns, PointF(100, y));
        y += 400;
        grid->scattered = c.scattered;
        grid->refuseClone = c.refuseClone;
        SelectCells(grid, c.cells);
        EXPECT_EQ(Down(3, grid->Centre(0)), c.expected);
        EXPECT_EQ(layer->IsCellDragArmed(3), c.armed);
        EXPECT_EQ(layer->IsCellDragPending(), c.armed);
        // The pressed table is remembered in all five cases, also where the press was declined or
        // armed no drag.
        EXPECT_TRUE(layer->HasPressedTable(3));
        EXPECT_EQ(grid->selected, c.selectedAfter);
        // Forgets the pointer's press without a release, so no release handling touches the
        // selection; the next case starts clean for pointer 3.
        layer->ClearDragMapsForPointer(3);
    }
}

// --- Several pointers, one layer-wide state ----------------------------------------------

TEST_F(TableLayerTest, EachPointerKeepsItsOwnPressWhileSeparatorAndLinkStateAreTheLayers)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    grid->link = L"http://example.org/";
    Tap(1, grid->Centre(0));  // selects cell 0 and arms its link
    ASSERT_TRUE(layer->GetCellLinkSetting().IsValid());

    // Pointer 1 presses the selected cell; pointer 2 grabs a separator.
    EXPECT_EQ(Down(1, grid->Centre(0)), S_OK);
    EXPECT_TRUE(layer->IsCellDragArmed(1));
    // (300, 175) lies on the line between the second and third column, in the lower row.
    EXPECT_EQ(Down(2, PointF(300, 175)), S_OK);
    EXPECT_EQ(layer->GetSeparatorTable(), static_cast<IAnnotation4Table*>(grid));
    EXPECT_FALSE(layer->GetCellLinkSetting().IsValid());  // a separator press forgets the link
    EXPECT_TRUE(layer->IsCellDragArmed(1));               // pointer 2 left pointer 1's press alone
    EXPECT_FALSE(layer->HasPressedTable(2));

    // While the separator moves, every pointer's move goes to it.
    EXPECT_EQ(Move(1, PointF(150, 125)), S_OK);
    // The move above came from pointer 1, yet one table move is logged, at the release of pointer
    // 2: moves just shift the line on the screen, and the table changes once, at the end.
    EXPECT_EQ(Up(2, PointF(320, 175)), S_OK);
    EXPECT_EQ(layer->GetSeparatorTable(), nullptr);
    ASSERT_EQ(grid->moves.size(), 1u);

    // A press of pointer 3 beside the table passes on and touches no one's press.
    EXPECT_EQ(Down(3, PointF(700, 700)), E_FAIL);
    EXPECT_FALSE(layer->HasPressedTable(3));
    // Pointer 1 pressed again: its old entries go first.
    EXPECT_EQ(Down(1, PointF(700, 700)), E_FAIL);
    EXPECT_FALSE(layer->HasPressedTable(1));
    EXPECT_FALSE(layer->IsCellDragArmed(1));
}

// --- Separators ----------------------------------------------------------------------------

TEST_F(TableLayerTest, ASeparatorMovesOnlyWithinItsLimitsAndMakesOneUndoRecord)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    const unsigned before = Undo()->GetUndoCount();
    // The vertical line at x = 200 may move between 110 and 290.
    EXPECT_EQ(Down(0, PointF(200, 125)), S_OK);
    // Far moves to both sides check the clamp in turn: 1000 and 5000 give 290, -500 gives 110, and
    // 260 lies within the limits and stays. The neighbouring lines are at 100 and 300, and 10 are
    // kept free on each side.
    for (float x : {1000.0f, -500.0f, 260.0f, 5000.0f}) {
        EXPECT_EQ(Move(0, PointF(x, 125)), S_OK);
        const PointF at = layer->ConstrainToLimits(PointF(x, 125));
        EXPECT_GE(at.X, 110.0f);
        EXPECT_LE(at.X, 290.0f);
    }
    EXPECT_EQ(invalidated.back(), CRect(-1, -1, -1, -1));  // the whole page
    EXPECT_EQ(Up(0, PointF(5000, 125)), S_OK);

    ASSERT_EQ(grid->moves.size(), 1u);
    // The move starts from where the line stood at the press, 200, not from the last intermediate
    // stop, so the whole gesture is one change of the table and one undo record.
    EXPECT_FLOAT_EQ(grid->moves[0].from.X, 200.0f);
    EXPECT_FLOAT_EQ(grid->moves[0].to.X, 290.0f);
    EXPECT_EQ(undoTypes, (std::vector<int>{70}));
    EXPECT_EQ(Undo()->GetUndoCount(), before + 1);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(70));

    // A horizontal line keeps its x and stops 10 short of its neighbours.
    EXPECT_EQ(Down(0, PointF(150, 150)), S_OK);
    // No move comes before this release, so the release's own point decides. The line at y = 150
    // lies between 100 and 200 and may go from 110 to 190; -40 therefore ends at 110.
    Up(0, PointF(150, -40));
    ASSERT_EQ(grid->moves.size(), 2u);
    EXPECT_FLOAT_EQ(grid->moves[1].to.X, 150.0f);
    EXPECT_FLOAT_EQ(grid->moves[1].to.Y, 110.0f);
}

// Checks what the layer paints for its two gestures: one red line for a dragged separator, and for
// a cell marquee a translucent fill followed by an opaque frame.
TEST_F(TableLayerTest, PaintsTheDraggedSeparatorAndTheCellMarqueeAfterTheNextLayer)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    QImage image(10, 10, QImage::Format_ARGB32);
    boost::shared_ptr<CPaintRecorder> paint(new CPaintRecorder(&image));
    // Grabs the line at x = 200. The point's y of 125 plays no part in the painted line, which
    // spans the table from y = 100 to y = 200.
    Down(0, PointF(200, 125));
    Move(0, PointF(250, 125));
    layer->RefreshBackingStore(paint, tagRECT{0, 0, 800, 600});
    ASSERT_EQ(paint->calls.size(), 1u);
    EXPECT_EQ(paint->calls[0].what, "line");
    EXPECT_EQ(paint->calls[0].argb, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(paint->calls[0].width, 4.0f);
    EXPECT_FLOAT_EQ(paint->calls[0].where.X, 250.0f);  // moved with the pointer
    EXPECT_FLOAT_EQ(paint->calls[0].where.Y, 100.0f);
    EXPECT_FLOAT_EQ(paint->calls[0].where.Height, 200.0f);
    // The separator has to be let go first; a held one would claim the moves of the marquee
    // gesture below.
    Up(0, PointF(250, 125));

    paint->calls.clear();
    Down(0, grid->Centre(0));
    // From (150, 125) to (230, 165) the marquee is 80 wide. The fill covers x 150 to 230 and the
    // frame starts one to the left at 149, hence its width of 81.
    Move(0, PointF(230, 165));
    layer->RefreshBackingStore(paint, tagRECT{0, 0, 800, 600});
    ASSERT_EQ(paint->calls.size(), 2u);
    EXPECT_EQ(paint->calls[0].what, "fill");
    EXPECT_EQ(paint->calls[0].argb, 0x1900FF00u);
    EXPECT_FLOAT_EQ(paint->calls[0].where.Width, 80.0f);
    EXPECT_EQ(paint->calls[1].what, "frame");
    EXPECT_EQ(paint->calls[1].argb, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(paint->calls[1].where.X, 149.0f);
    EXPECT_FLOAT_EQ(paint->calls[1].where.Width, 81.0f);
}

// --- Cell links ------------------------------------------------------------------------------

TEST_F(TableLayerTest, TapsOnACellWithLinkAndSoundTakeTurnsLinkFirst)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    grid->link = L"http://example.org/";
    // A cell names its sound by the file's full path in the working folder.
    grid->file = L"/work/folder/sounds/bell.mp3";
    // The first of the five taps selects cell 4 and arms it; the four that follow open link,
    // sound, link, sound.
    for (int i = 0; i < 5; ++i)
        Tap(0, grid->Centre(4));
    // Each tap on the selected cell also toggles the table in the pointer's own selection.
    const std::string id = std::to_string(IdOf(grid));
    EXPECT_EQ(host.own->toggles, (std::vector<std::string>{"add " + id, "remove " + id, "add " + id, "remove " + id}));
    EXPECT_EQ(host.opened, (std::vector<std::string>{"link http://example.org/",
                                                     "sound 77 /work/folder/sounds/bell.mp3",
                                                     "link http://example.org/",
                                                     "sound 77 /work/folder/sounds/bell.mp3"}));
}

// Of three taps the first selects the cell and arms it, and the two after it each open the one
// target there is. When the grid refuses the query, nothing is armed, even though link and file
// are both set.
TEST_F(TableLayerTest, ALinkOrASoundAloneOpensOnEverySecondTapAndAFailedQueryOpensNothing)
{
    struct Case {
        const wchar_t* link;
        const wchar_t* file;
        bool refuse;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {L"http://a/", L"", false, {"link http://a/", "link http://a/"}},
        {L"", L"/work/folder/ding.wav", false, {"sound 77 /work/folder/ding.wav", "sound 77 /work/folder/ding.wav"}},
        {L"http://a/", L"ding.wav", true, {}},
    };
    float y = 100;
    for (const Case& c : cases) {
        CComPtr<CFakeGrid> grid = AddGrid(2, 3, PointF(100, y));
        y += 400;
        // The host is shared by the three cases, so its log has to be emptied or the openings of
        // earlier grids would be counted again.
        host.opened.clear();
        grid->link = c.link;
        grid->file = c.file;
        grid->refuseLink = c.refuse;
        for (int i = 0; i < 3; ++i)
            Tap(0, grid->Centre(2));
        EXPECT_EQ(host.opened, c.expected);
    }
}

// A real table's cell: the sound of its content is named by the file's full
// path in the working folder, and that path is what is played.
TEST_F(TableLayerTest, TheSoundOfARealCellsContentPlaysOnTheSecondTap)
{
    // The folder is a member of the document. The empty deleter lets the shared pointer pass it to
    // the table's creation without ever trying to free it.
    boost::shared_ptr<ITempFileManager> folder(&document->folder, [](ITempFileManager*) {});
    CComPtr<IAnnotation4Base> object = CreateTableAnnotation(folder, 2, 3);
    ASSERT_TRUE(object);
    object->OffsetBoundingRect(100.0f, 100.0f);
    Put(object);
    CComPtr<IAnnotation4Table> table = TableLayerSupport::TableOf(object);
    ASSERT_TRUE(table);
    CComPtr<IAnnotation4Base> content = Text(RectF(0, 0, 60, 20));
    // The content is entered in the page before it goes into the cell, because the sound is later
    // reported under this id.
    const ANNOTATION_ID contentId = model->AddToMasterList(content, true);
    // The property holds a path relative to the working folder; what is played is the full one,
    // /work/folder/sounds/bell.mp3.
    ASSERT_EQ(S_OK, content->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"sounds/bell.mp3"))));
    table->SetCellContent(4, content);
    RectF cell;
    // A real table decides its own layout, so the point to tap is taken from the cell's box
    // instead of the fake grid's numbers.
    ASSERT_EQ(S_OK, table->GetCellBoundingBox(4, cell.X, cell.Y, cell.Width, cell.Height));
    const PointF centre(cell.X + cell.Width / 2, cell.Y + cell.Height / 2);

    Tap(0, centre);  // selects the cell and arms its sound
    EXPECT_TRUE(host.opened.empty());
    Tap(0, centre);
    EXPECT_EQ(host.opened,
              (std::vector<std::string>{"sound " + std::to_string(contentId) + " /work/folder/sounds/bell.mp3"}));
}

// Runs two ways of disarming a link, a change of the tool and a tap beside the table. In neither
// case may the link have been opened along the way.
TEST_F(TableLayerTest, AnotherCellAToolChangeOrATapBesideTheTableForgetsTheArmedLink)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    grid->link = L"http://a/";
    Tap(0, grid->Centre(0));
    ASSERT_TRUE(layer->GetCellLinkSetting().IsValid());
    // The armed link is kept as table id and cell number rather than as a pointer to the table.
    EXPECT_EQ(layer->GetCellLinkSetting().m_tableId, IdOf(grid));
    EXPECT_EQ(layer->GetCellLinkSetting().m_cell, 0);

    // The tool change ends here.
    layer->OnCurrentToolChanged(TOOL(1), 0);
    EXPECT_FALSE(layer->GetCellLinkSetting().IsValid());
    EXPECT_TRUE(next->calls.empty());

    // The cell is still selected after the tool change. This tap therefore arms the link afresh
    // instead of opening it, because the earlier arming is gone.
    Tap(0, grid->Centre(0));  // armed again (selected cell, single)
    Tap(0, PointF(700, 700));
    EXPECT_FALSE(layer->GetCellLinkSetting().IsValid());
    EXPECT_TRUE(host.opened.empty());
}

// --- Calls that end here or pass on ----------------------------------------------------------

TEST_F(TableLayerTest, ButtonCallsEndHereAndDoubleClicksPassOn)
{
    CURSORACTION action{};
    EXPECT_EQ(layer->OnLButtonDown(0, CPageLayer::Context(), 1, PointF(1, 1), action), S_OK);
    EXPECT_EQ(layer->OnMouseMove(0, CPageLayer::Context(), 1, PointF(1, 1)), S_OK);
    EXPECT_EQ(layer->OnLButtonUp(0, CPageLayer::Context(), 1, PointF(1, 1)), S_OK);
    // E_NOTIMPL is the layer's own refusal, unlike 0x12345, which would show that the next layer
    // had been called from here.
    EXPECT_EQ(layer->OnDoubleClick(tagPOINT{1, 1}), E_NOTIMPL);
}

// Once cells are selected, Tab, Return and the arrows become moves of the selection and end here.
// Flag 4 turns Tab around, from next to previous. With no selected cells, or for another key, the
// next layer gets the call.
TEST_F(TableLayerTest, KeysMoveTheCellSelectionAndOtherKeysPassOn)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    // Without selected cells every key passes on.
    EXPECT_EQ(layer->OnKeyUp(Qt::Key_Tab, 0), 0x12345);
    SelectCells(grid, {1});
    struct Case {
        unsigned key;
        unsigned flags;
        const char* move;
    };
    for (const Case c : {Case{Qt::Key_Tab, 0, "next"}, Case{Qt::Key_Tab, 4, "previous"},
                         Case{Qt::Key_Return, 0, "down"}, Case{Qt::Key_Down, 0, "down"},
                         Case{Qt::Key_Left, 0, "previous"}, Case{Qt::Key_Up, 0, "up"},
                         Case{Qt::Key_Right, 0, "next"}}) {
        // The logs grow across the cases. Emptied here, they show that one key makes exactly one
        // move and one repaint of the grid's whole area.
        grid->calls.clear();
        repaints.clear();
        EXPECT_EQ(layer->OnKeyUp(c.key, c.flags), S_OK);
        EXPECT_EQ(grid->calls, (std::vector<std::string>{c.move}));
        EXPECT_EQ(repaints, (std::vector<CRect>{CRect(100, 100, 400, 200)}));
    }
    // A move that goes nowhere repaints nothing but still ends the key here.
    grid->movesSucceed = false;
    repaints.clear();
    EXPECT_EQ(layer->OnKeyUp(Qt::Key_Up, 0), S_OK);
    EXPECT_TRUE(repaints.empty());
    EXPECT_EQ(layer->OnKeyUp(Qt::Key_A, 0), 0x12345);
    EXPECT_EQ(next->calls.back(), "key " + std::to_string(int(Qt::Key_A)));
}

// Checks the cursor code for the four parts of a table: 18 on a vertical line, 19 on a horizontal
// one, 0 on a plain cell and 14 on a selected one.
TEST_F(TableLayerTest, TheCursorFollowsTheTablePartUnderTheSelectionTool)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    SelectCells(grid, {4});
    boost::shared_ptr<CRecordingPlatformServices> services(new CRecordingPlatformServices());
    struct Case {
        PointF at;
        int cursor;
    };
    for (const Case c : {Case{PointF(200, 125), 18}, Case{PointF(150, 150), 19}, Case{grid->Centre(0), 0},
                         Case{grid->Centre(4), 14}}) {
        services->cursors.clear();
        EXPECT_EQ(layer->SetCursor(0, services, Pt(c.at)), S_OK);
        EXPECT_EQ(services->cursors, (std::vector<PFCURSOR>{PFCURSOR(c.cursor)}));
    }
    // Over a selected cell while cells are being selected: the arrow.
    Down(1, grid->Centre(3));
    // The press on cell 3 has just replaced the selection by that cell, so cell 4 has to be
    // selected again to get a selected cell under the pointer while the gesture is still open.
    SelectCells(grid, {4});
    services->cursors.clear();
    layer->SetCursor(0, services, Pt(grid->Centre(4)));
    EXPECT_EQ(services->cursors, (std::vector<PFCURSOR>{PFCURSOR(0)}));
    Up(1, grid->Centre(3));

    // Beside tables, or with a drawing tool, the next layer decides.
    EXPECT_EQ(layer->SetCursor(0, services, tagPOINT{700, 700}), 0x12345);
    cursorTools->cursorTool = TOOL(1);
    EXPECT_EQ(layer->SetCursor(0, services, Pt(grid->Centre(0))), 0x12345);
}

// Both kinds of separator refuse at once without asking further. Inside a cell the next layer
// decides, so its log holds exactly one question after three calls.
TEST_F(TableLayerTest, NoGestureStartsOnASeparator)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    EXPECT_FALSE(layer->WantGesture(At(200, 125, 1), 1));
    EXPECT_FALSE(layer->WantGesture(At(150, 150, 1), 1));
    EXPECT_TRUE(layer->WantGesture(At(150, 125, 1), 1));
    EXPECT_EQ(next->calls, (std::vector<std::string>{"gesture?"}));
}

// --- Table commands -------------------------------------------------------------------------

TEST_F(TableLayerTest, EachCommandCallsTheSelectionInsideItsUndoRecord)
{
    // Pairs a command with the calls that must reach the table and the types of the undo records
    // opened for it. An empty undo list demands that no record is opened at all, as for the flash
    // commands.
    struct Case {
        CMD_TABLE command;
        std::vector<std::string> calls;
        std::vector<int> undo;
    };
    // In the split calls the numbers read rows by columns: two rows give 2x1, two columns 1x2. The
    // last two entries are values outside the handled commands: they answer S_OK as well but reach
    // neither the table nor the undo history.
    const Case cases[] = {
        {CMD_TABLE_MERGECELLS, {"merge 2"}, {64}},
        {CMD_TABLE_DELETEROW, {"delete row"}, {68}},
        {CMD_TABLE_INSERTROW, {"insert row"}, {69}},
        {CMD_TABLE_DELETECOLUMN, {"delete column"}, {66}},
        {CMD_TABLE_INSERTCOLUMN, {"insert column"}, {67}},
        {CMD_TABLE_SPLIT2ROWS, {"split 1 2x1"}, {65}},
        {CMD_TABLE_SPLIT2X2, {"split 1 2x2"}, {65}},
        {CMD_TABLE_SPLIT2COLUMNS, {"split 1 1x2"}, {65}},
        {CMD_TABLE_SPLIT3COLUMNS, {"split 1 1x3"}, {65}},
        {CMD_TABLE_SPLIT3X3, {"split 1 3x3"}, {65}},
        {CMD_TABLE_SPLIT3ROWS, {"split 1 3x1"}, {65}},
        {CMD_TABLE_REMOVESHADE, {"reveal"}, {87}},  // the selection's own shade record
        {CMD_TABLE_ADDSHADE, {"shade"}, {87}},
        {CMD_TABLE_REMOVECELLS, {"remove cells"}, {88}},
        {CMD_TABLE_FLASHPLAY, {"flash 2"}, {}},
        {CMD_TABLE_FLASHREWIND, {"flash 3"}, {}},
        {CMD_TABLE_FLASHSTEPFORWARD, {"flash 4"}, {}},
        {CMD_TABLE_FLASHSTEPBACK, {"flash 5"}, {}},
        {CMD_TABLE_FLASHLOOP, {"flash 6"}, {}},
        {CMD_TABLE_SAMEHEIGHT, {"same height"}, {71}},
        {CMD_TABLE_SAMEWIDTH, {"same width"}, {71}},
        {CMD_TABLE_SAMESIZE, {"same size"}, {71}},
        {CMD_TABLE(0), {}, {}},
        {CMD_TABLE(25), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        // The grids of all rounds lie on top of each other at the same place. That does no harm
        // here, since a command finds its table through the selection and not through a point.
        CComPtr<CFakeGrid> grid = AddGrid(2, 3);
        SelectCells(grid, {1, 2});
        // Emptied after the selecting, so that just the calls made by the command remain in the
        // log.
        grid->calls.clear();
        undoTypes.clear();
        EXPECT_EQ(layer->OnTableAction(c.command), S_OK);
        EXPECT_EQ(grid->calls, c.calls);
        EXPECT_EQ(undoTypes, c.undo);
    }
}

// Tries four commands, first with nothing selected and then with a table selected but no cells.
// Neither a prompt, a dialog nor an empty undo record may result.
TEST_F(TableLayerTest, ACommandWithoutSelectedCellsDoesNothingAndOpensNoRecord)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    // The host would answer a colour prompt with a colour, so a command that went ahead by mistake
    // would show in the undo types and the grid's log too.
    host.colourChosen = true;
    for (CMD_TABLE command : {CMD_TABLE_CELLCOLOR, CMD_TABLE_MERGECELLS, CMD_TABLE_PROPERTIES, CMD_TABLE_SAMESIZE}) {
        EXPECT_EQ(layer->OnTableAction(command), S_OK);
        // A table selected without cells is no better.
        All()->SetTableSelection(grid.p, -1);
        EXPECT_EQ(layer->OnTableAction(command), S_OK);
        // The table selection is taken back, so that the next command again starts with nothing
        // selected.
        All()->UnselectAll(true);
    }
    EXPECT_TRUE(undoTypes.empty());
    EXPECT_TRUE(grid->calls.empty());
    EXPECT_EQ(host.colourPrompts, 0);
    EXPECT_TRUE(host.propertyDialogs.empty());
}

// The first run leaves the colour prompt without a choice. The prompt has to come before the undo
// record is opened, or giving up would leave a record with nothing in it.
TEST_F(TableLayerTest, CellColourRecordsOnlyAChosenColourAndPropertiesShowTheTable)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    SelectCells(grid, {1, 2});
    grid->calls.clear();
    EXPECT_EQ(layer->OnTableAction(CMD_TABLE_CELLCOLOR), S_OK);
    EXPECT_EQ(host.colourPrompts, 1);
    EXPECT_TRUE(undoTypes.empty());
    EXPECT_TRUE(grid->calls.empty());

    host.colourChosen = true;
    EXPECT_EQ(layer->OnTableAction(CMD_TABLE_CELLCOLOR), S_OK);
    EXPECT_EQ(undoTypes, (std::vector<int>{41}));
    // The fake logs the colour as a decimal number, so 0x123456 is expected as 1193046, once for
    // each of the two cells.
    const std::string colour = std::to_string(0x123456);
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"colour 1 " + colour, "colour 2 " + colour}));

    EXPECT_EQ(layer->OnTableAction(CMD_TABLE_PROPERTIES), S_OK);
    EXPECT_EQ(host.propertyDialogs, (std::vector<size_t>{1}));
}

// These three commands can leave the table smaller. Repainting its new area alone would leave the
// old edge standing on the screen, so the area it had before must be repainted too.
TEST_F(TableLayerTest, ShrinkingCommandsRepaintTheAreaTheTableHadBefore)
{
    for (CMD_TABLE command : {CMD_TABLE_DELETEROW, CMD_TABLE_DELETECOLUMN, CMD_TABLE_REMOVECELLS}) {
        CComPtr<CFakeGrid> grid = AddGrid(2, 3);
        SelectCells(grid, {4});
        // Has to be read ahead of the command; afterwards the table reports its new area.
        const CRect before = grid->get_RedrawRect(false, 1.0f);
        repaints.clear();
        layer->OnTableAction(command);
        EXPECT_TRUE(Repainted(before)) << int(command);
    }
}

// --- The table context menu ---------------------------------------------------------------------

TEST_F(TableLayerTest, ARightClickOnACellOfAnUnselectedTableSelectsItAndTheMenuRunsTheChosenCommand)
{
    // Two ways for a menu choice to come back: the host sends the command down the layers while
    // the menu is open, or it returns the command and the layer runs it. In both cases the command
    // must run once.
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    host.menuChoice = CMD_TABLE_MERGECELLS;
    // The point lies in cell 4, x 200 to 300 and y 150 to 200. The menu gets whole coordinates
    // with the fractions cut off: 252 and 180.
    EXPECT_EQ(layer->OnRButtonDown(0, 0, PointF(252.7f, 180.2f)), S_OK);
    EXPECT_EQ(grid->selected, (std::vector<int>{4}));
    EXPECT_EQ(AllUsersCells(), (std::vector<int>{4}));
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(host.menuPoints[0].x, 252);
    EXPECT_EQ(host.menuPoints[0].y, 180);
    // The view's menu sent the command down the chain while it was open.
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"merge 1"}));
    EXPECT_EQ(undoTypes, (std::vector<int>{64}));

    // A host that answers with a command has the layer run it.
    host.menuChoice = CMD_TABLE(0);
    host.menuAnswer = CMD_TABLE_SAMESIZE;
    grid->calls.clear();
    // The click falls on the cell that is already selected, so the selection stays and the command
    // applies to it.
    EXPECT_EQ(layer->OnRButtonDown(0, 0, grid->Centre(4)), S_OK);
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"same size"}));
    EXPECT_TRUE(next->calls.empty());
}

// A click on a cell outside the selection replaces {0, 1} by that cell before the menu opens, so
// the menu speaks about the cell under the pointer.
TEST_F(TableLayerTest, ARightClickOutsideTheSelectedCellsStartsAfreshAndBesideTablesPassesOn)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    SelectCells(grid, {0, 1});
    EXPECT_EQ(layer->OnRButtonDown(0, 0, grid->Centre(5)), S_OK);
    EXPECT_EQ(AllUsersCells(), (std::vector<int>{5}));
    EXPECT_EQ(host.menus.size(), 1u);

    EXPECT_EQ(layer->OnRButtonDown(0, 0, PointF(700, 700)), 0x12345);
    EXPECT_EQ(next->calls, (std::vector<std::string>{"right button"}));
    EXPECT_EQ(host.menus.size(), 1u);
}

// Two refusals with different causes: first the clicked table itself is locked, then a locked
// object is selected elsewhere.
TEST_F(TableLayerTest, ARightClickOnALockedTableClearsItsCellsAndIsRefused)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    grid->PutProperty(CLongProp(PROPID_LOCKFLAGS, 2));
    EXPECT_EQ(layer->OnRButtonDown(0, 0, grid->Centre(1)), E_FAIL);
    IAnnotation4Table* table = nullptr;
    // The selection keeps naming the table, but with no cells, so the two expectations belong
    // together.
    EXPECT_TRUE(AllUsersCells(&table).empty());
    EXPECT_EQ(table, static_cast<IAnnotation4Table*>(grid));
    EXPECT_TRUE(host.menus.empty());

    // A locked object in the all-users selection refuses at once.
    CComPtr<IAnnotation4Base> locked = MakeBox(RectF(600, 600, 50, 50));
    locked->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0x20));
    Put(locked);
    All()->UnselectAll(true);
    All()->AddSelection(locked, SELECTION_ID(-1));
    // The point hits neither the grid nor the box, and such a click otherwise goes to the next
    // layer. Here the selection alone decides, before the point is looked at.
    EXPECT_EQ(layer->OnRButtonDown(0, 0, PointF(700, 700)), E_FAIL);
    EXPECT_TRUE(next->calls.empty());
}

// Sets out the menu for seven selections. Shaded cells withdraw the editing entries, a single cell
// cannot insert columns, and the size entries need the whole table selected with sizes that
// differ.
TEST_F(TableLayerTest, TheMenuOffersWhatTheSelectedCellsAllow)
{
    struct Case {
        const char* name;
        std::vector<int> cells;
        std::set<int> shaded;
        ANNOTATION_TYPE type;
        bool sameSizes;
        stTABLE_CONTEXTMENUSETTING expected;
    };
    // Packs the entries that change together in these cases: the first flag stands for merge,
    // split, both deletes and the removal of cells, and the last one for equal height and width.
    auto all = [](bool merge, bool rowIns, bool colIns, int show, bool flash, bool sizes) {
        stTABLE_CONTEXTMENUSETTING s;
        s.bCanMerge = s.bCanDeleteRow = s.bCanDeleteColumn = s.bCanSplit = s.bCanRemoveCells = merge;
        s.bCanInsertRow = rowIns;
        s.bCanInsertColumn = colIns;
        // As the cases below use it, 1 means that no selected cell is shaded, 2 that all of them
        // are, and 3 that some are.
        s.nShowState = show;
        s.bFlashContent1 = s.bFlashContent2 = s.bFlashContent3 = flash;
        s.bCanSameHeight = s.bCanSameWidth = sizes;
        return s;
    };
    // Worked example: with cells 3 and 4 selected and just cell 3 shaded, the show state is 3 and
    // editing is off, but the flash entries stay on, because cell 4 is still visible. With both
    // shaded the flash entries go as well.
    const Case cases[] = {
        {"one cell", {4}, {}, ANNOTATION_TYPE(15), true, all(true, false, false, 1, true, false)},
        {"one cell of a graph's table", {4}, {}, ANNOTATION_TYPE(29), true, all(true, true, false, 1, true, false)},
        {"two cells", {3, 4}, {}, ANNOTATION_TYPE(15), true, all(true, true, true, 1, true, false)},
        {"all shaded", {3, 4}, {3, 4}, ANNOTATION_TYPE(15), true, all(false, false, false, 2, false, false)},
        {"mixed", {3, 4}, {3}, ANNOTATION_TYPE(15), true, all(false, false, false, 3, true, false)},
        {"every cell, sizes differ", {0, 1, 2, 3, 4, 5}, {}, ANNOTATION_TYPE(15), false,
         all(true, true, true, 1, true, true)},
        {"every cell, sizes equal", {0, 1, 2, 3, 4, 5}, {}, ANNOTATION_TYPE(15), true,
         all(true, true, true, 1, true, false)},
    };
    float y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<CFakeGrid> grid = AddGrid(2, 3, PointF(100, y), c.type);
        y += 400;
        grid->shaded = c.shaded;
        grid->sameHeights = grid->sameWidths = c.sameSizes;
        SelectCells(grid, c.cells);
        host.menus.clear();
        // Cell 4 is part of the selection in all seven cases. A click on another cell would start
        // a new selection and the menu would describe that one.
        EXPECT_EQ(layer->OnRButtonDown(0, 0, grid->Centre(4)), S_OK);
        ASSERT_EQ(host.menus.size(), 1u);
        const stTABLE_CONTEXTMENUSETTING& s = host.menus[0];
        const stTABLE_CONTEXTMENUSETTING& e = c.expected;
        EXPECT_EQ(s.bCanMerge, e.bCanMerge);
        EXPECT_EQ(s.bCanDeleteRow, e.bCanDeleteRow);
        EXPECT_EQ(s.bCanDeleteColumn, e.bCanDeleteColumn);
        EXPECT_EQ(s.bCanInsertRow, e.bCanInsertRow);
        EXPECT_EQ(s.bCanInsertColumn, e.bCanInsertColumn);
        EXPECT_EQ(s.bCanSplit, e.bCanSplit);
        EXPECT_EQ(s.bCanRemoveCells, e.bCanRemoveCells);
        EXPECT_EQ(s.nShowState, e.nShowState);
        EXPECT_EQ(s.bFlashContent1 && s.bFlashContent2 && s.bFlashContent3, e.bFlashContent1);
        EXPECT_EQ(s.bCanSameHeight, e.bCanSameHeight);
        EXPECT_EQ(s.bCanSameWidth, e.bCanSameWidth);
    }
}

// --- Dragging cells -------------------------------------------------------------------------------

TEST_F(TableLayerTest, DragsStartOnTablePartsButNotOnATablesBody)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    EXPECT_TRUE(layer->WantDragStart(Pt(grid->Centre(0)), 0));
    EXPECT_TRUE(layer->WantDragStart(tagPOINT{200, 125}, -1));
    EXPECT_TRUE(next->calls.empty());
    // Beside tables the next layer answers; an infinite cloner table too.
    EXPECT_TRUE(layer->WantDragStart(tagPOINT{700, 700}, 0));
    // Just the point beside the table was asked further; the cell and the separator above were
    // answered by the layer itself.
    EXPECT_EQ(next->calls.size(), 1u);
}

// The press arms the drag and the first move starts it: the move opens the undo record, makes the
// copy and notes the source table, after which the press itself is forgotten.
TEST_F(TableLayerTest, TheFirstMoveOfAnArmedPressDragsACopyOfTheCellsInItsOwnUndoRecord)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    SelectCells(grid, {1, 2});
    ASSERT_EQ(Down(4, grid->Centre(1)), S_OK);
    // Read after the press, so the count that follows covers the move alone and proves that it
    // makes exactly one copy.
    const int clonesBefore = grid->clones;
    // The move is left to the drag-and-drop layer.
    EXPECT_EQ(Move(4, PointF(260, 300)), E_FAIL);
    EXPECT_EQ(undoTypes, (std::vector<int>{38}));
    EXPECT_TRUE(Undo()->GetUndoRedoRecord(4));
    // The record opened here is closed by the drag-and-drop layer at the drop, not by the table
    // layer.
    EXPECT_TRUE(dragDrop->GetFinishUndoOnDrop());
    EXPECT_EQ(grid->clones, clonesBefore + 1);
    EXPECT_EQ(layer->GetDragSourceTable(4), static_cast<IAnnotation4Table*>(grid));
    EXPECT_EQ(layer->GetDraggedCells(4).GetCount(), 2u);
    EXPECT_TRUE(layer->IsMultiCellDrag(4));
    EXPECT_FALSE(layer->IsCellDragPending());
    EXPECT_FALSE(layer->HasPressedTable(4));
    // Later moves pass on too and start nothing more.
    EXPECT_EQ(Move(4, PointF(270, 310)), E_FAIL);
    EXPECT_EQ(undoTypes.size(), 1u);
}

// However few and large the moves, dragged cells keep the pointer's whole way
// from the press: the move that starts the drag counts too.
TEST_F(TableLayerTest, DraggedCellsFollowThePointerFromThePressInAnySteps)
{
    // What this layer declines goes on to the drag-and-drop layer at the
    // end of the chain.
    auto move = [this](PointF at) {
        if (Move(4, at) != S_OK)
            dragDrop->OnSingleContactMove(CPageLayer::Context(), At(at.X, at.Y, 4));
    };
    float top = 100;
    for (const DragSteps& c : kDragStepCases) {
        SCOPED_TRACE(c.name());
        CComPtr<CFakeGrid> grid = AddGrid(2, 3, PointF(100, top));
        top += 400;
        // The counter has already moved on, so top - 400 is this grid's own upper edge. The copy
        // thus stands exactly where cell 1 is: x 200 to 300, with the height of one row.
        grid->cloneAs = Text(RectF(200, top - 400, 100, 50));
        SelectCells(grid, {1});
        const PointF press = grid->Centre(1);
        ASSERT_EQ(Down(4, press), S_OK);
        RectF start;
        for (int i = 1; i <= c.steps; ++i) {
            move(PointF(press.X + c.step * i, press.Y + 1.0f * i));
            DraggingInfo& info = dragDrop->GetDragContext(4);
            ASSERT_EQ(info.annotations.GetCount(), 1u);
            // The start rectangle is what the drag-and-drop layer noted when the drag began.
            // Measured from it, the object must have gone the full i steps, so a first move that
            // only started the drag without counting would leave it one step behind throughout.
            if (i == 1)
                start = info.startRects[info.ids[0]];
            RectF now;
            info.annotations[0]->get_RawPosition(&now);
            EXPECT_FLOAT_EQ(now.X, start.X + c.step * i) << "after move " << i;
            EXPECT_FLOAT_EQ(now.Y, start.Y + 1.0f * i) << "after move " << i;
        }
        // The copy is taken back by one layer and the press and source are forgotten by the other;
        // both are needed before pointer 4 can be pressed again for the next case.
        dragDrop->CancelDragAndDrop(At(press.X, press.Y, 4));
        layer->ClearDragMapsForPointer(4);
    }
}

// The undo record is opened before the copy is attempted. If the copy then fails, the layer has to
// close the record itself, because no drop will follow to do so.
TEST_F(TableLayerTest, ACellDragThatGetsNoCopyClosesTheRecordItOpened)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    SelectCells(grid, {1});
    ASSERT_EQ(Down(4, grid->Centre(1)), S_OK);
    // Set after the press, since the press asks for a clone too and would otherwise arm no drag.
    grid->refuseClone = true;
    EXPECT_EQ(Move(4, PointF(260, 300)), E_FAIL);
    EXPECT_EQ(undoTypes, (std::vector<int>{38}));
    EXPECT_FALSE(Undo()->GetUndoRedoRecord(4));
    EXPECT_FALSE(dragDrop->GetFinishUndoOnDrop());
    EXPECT_EQ(layer->GetDragSourceTable(4), nullptr);
    EXPECT_FALSE(layer->HasPressedTable(4));
}

// Web-page objects mark parts of themselves with the cell codes too.
class CCellCodedBox : public CBox
{
public:
    CCellCodedBox() : CBox(RectF(500, 500, 100, 100), ANNOTATION_TYPE(41)) {}
    // The left half, x below 550, answers 0x4000 and the right half 0x2000, the codes that tables
    // use for their cells. If the mask does not ask for that code, the answer falls back to 2, a
    // plain hit.
    HITTEST HitTestAnnotationAgainstPoint(PointF p, float, unsigned long long mask, CAtlString&) override
    {
        if (p.X < 500 || p.Y < 500 || p.X > 600 || p.Y > 600)
            return HITTEST();
        const unsigned long long code = p.X < 550 ? 0x4000 : 0x2000;
        return (code & mask) ? HITTEST(code) : HITTEST(2);
    }
};

// Presses both halves of a box that reports cell codes without being a table. The layer must check
// the object as well as the code; otherwise it would note a pressed table or open a table menu for
// something that has no cells.
TEST_F(TableLayerTest, CellCodesOfAnObjectThatIsNoTableAreLeftToTheLaterLayers)
{
    Put(Own(new CCellCodedBox()));
    for (PointF at : {PointF(520, 520), PointF(580, 520)}) {
        EXPECT_EQ(Down(0, at), E_FAIL);
        EXPECT_EQ(layer->GetSelectingTable(), nullptr);
        EXPECT_FALSE(layer->HasPressedTable(0));
        Up(0, at);
    }
    EXPECT_EQ(layer->OnRButtonDown(0, 0, PointF(580, 520)), 0x12345);
    EXPECT_TRUE(host.menus.empty());
}

// A drag of cell 2 to a place outside any table, once as a move and once with the flag 0x100 as a
// copy. The drop itself goes to the next layer both times; what differs is whether the source cell
// is emptied.
TEST_F(TableLayerTest, ASingleCellDraggedOffItsTableLeavesItEmptyUnlessCopied)
{
    for (uint32_t flags : {0u, 0x100u}) {
        SCOPED_TRACE(flags);
        CComPtr<CFakeGrid> grid = AddGrid(2, 3);
        SelectCells(grid, {2});
        Down(0, grid->Centre(2), flags);
        Move(0, PointF(600, 600), flags);
        // Emptied just ahead of the release, so that a logged emptying can only come from the
        // release or the drop.
        grid->calls.clear();
        EXPECT_EQ(Up(0, PointF(600, 600), flags), E_FAIL);
        DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
        // Left empty on purpose: which cell is to be emptied comes from what the layer remembers
        // for pointer 0, not from the objects named in the drop.
        DraggingInfo info;
        EXPECT_EQ(layer->OnAnnotationsDragDropped(At(600, 600, 0, flags), info, action), 0x12345);
        const bool emptied =
            std::find(grid->calls.begin(), grid->calls.end(), "content 2 empty") != grid->calls.end();
        EXPECT_EQ(emptied, flags == 0);
        EXPECT_EQ(layer->GetDragSourceTable(0), nullptr);
        EXPECT_EQ(next->calls.back(), "dropped");
        // The drag-and-drop layer saw no release in this test, so its drag is called off and the
        // pointer's undo record closed by hand before the second round.
        dragDrop->CancelDragAndDrop(At(600, 600, 0));
        Undo()->FinishCommand(5, 0);
    }
}

// While one pointer drags a single cell's content, another taps beside the
// tables or moves a separator of another table: its tap is its own and the
// drag keeps its source, its target cell and its selected cell, so that the
// content leaves its cell when dropped on the page or into another table
// instead of staying there as well.
TEST_F(TableLayerTest, AnotherPointersTapLeavesACellDragByAContactAsItIs)
{
    // The separator tap hits (200, 425), the line between the first two columns of the second
    // table, whose upper row spans y 400 to 450. Its press and release are both taken and log one
    // move, while the tap beside the tables is declined twice.
    const struct {
        const char* name;
        PointF tap;
        HRESULT down;
        HRESULT up;
        size_t separatorMoves;
    } taps[] = {
        {"a tap beside the tables", PointF(650, 300), E_FAIL, E_FAIL, 0},
        {"a separator of the other table moved", PointF(200, 425), S_OK, S_OK, 1},
    };
    for (const auto& t : taps)
        for (bool intoOther : {false, true}) {
            SCOPED_TRACE(std::string(t.name) + (intoOther ? ", the cell dropped into the other table"
                                                          : ", the cell dropped on the page"));
            model->EmptyModel();
            CComPtr<CFakeGrid> grid = AddGrid(2, 3);
            CComPtr<CFakeGrid> other = AddGrid(2, 3, PointF(100, 400));
            grid->cloneAs = Text(RectF(300, 100, 100, 50));
            SelectCells(grid, {2});
            ASSERT_EQ(Down(4, grid->Centre(2)), S_OK);
            // Either the second table's cell 4, centred at (250, 475), or a point on the bare
            // page.
            const PointF to = intoOther ? other->Centre(4) : PointF(600, 700);
            Move(4, to);
            DraggingInfo& info = dragDrop->GetDragContext(4);
            ASSERT_EQ(info.ids.GetCount(), 1u);
            // The layer asks the host which objects are being dragged, so the fake host has to
            // name the copy made by the move above.
            host.dragged.RemoveAll();
            host.dragged.Add(info.ids[0]);
            const Contact at = At(to.X, to.Y, 4);
            EXPECT_EQ(layer->OnAnnotationsDragOver(at, info), S_OK);
            IAnnotation4Base* const target = intoOther ? static_cast<IAnnotation4Base*>(other.p) : nullptr;
            ASSERT_EQ(layer->GetDropDestination(), target);
            grid->calls.clear();

            // From here on pointer 0 makes its whole gesture between the last move and the release
            // of pointer 4. The checks after it go through every piece of drag state that a
            // careless reset could lose.
            EXPECT_EQ(Down(0, t.tap), t.down);
            EXPECT_EQ(Up(0, t.tap), t.up);
            EXPECT_EQ(other->moves.size(), t.separatorMoves);
            EXPECT_EQ(layer->GetDragSourceTable(4), static_cast<IAnnotation4Table*>(grid));
            EXPECT_EQ(layer->GetDropDestination(), target);
            EXPECT_EQ(layer->GetDraggedCells(4).GetCount(), 1u);
            EXPECT_EQ(grid->selected, std::vector<int>{2});
            IAnnotation4Table* selectedIn = nullptr;
            EXPECT_EQ(AllUsersCells(&selectedIn), std::vector<int>{2});
            EXPECT_EQ(selectedIn, static_cast<IAnnotation4Table*>(grid));
            EXPECT_TRUE(grid->calls.empty()) << grid->calls.front();

            EXPECT_EQ(Up(4, to), E_FAIL);
            // The release of pointer 4 does unselect the source's cells. The drop below has to
            // manage without that selection and use the remembered source and cell.
            EXPECT_EQ(grid->selected, std::vector<int>{}) << "the dragging pointer's release";
            DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
            const HRESULT dropped = layer->OnAnnotationsDragDropped(at, info, action);
            if (intoOther) {
                EXPECT_EQ(dropped, S_OK);
                EXPECT_EQ(action, DRAGANDDROPACTION_TAKEN);
                EXPECT_EQ(other->drops.size(), 1u);
                EXPECT_TRUE(layer->GetDraggedCells(4).IsEmpty());
            } else {
                // With no table as the target the next layer handles the drop, but this layer
                // still empties the source cell. Otherwise the content would stand both on the
                // page and in its cell.
                EXPECT_EQ(dropped, 0x12345);
                EXPECT_NE(std::find(grid->calls.begin(), grid->calls.end(), "content 2 empty"), grid->calls.end());
            }
            EXPECT_EQ(layer->GetDragSourceTable(4), nullptr);
            dragDrop->CancelDragAndDrop(at);
            Undo()->FinishCommand(TableLayerSupport::UNDO_OPENED_RECORD, 4);
            Undo()->EmptyUndoRedoHistory(0);
        }
}

// Another pointer that selects cells of another table, or moves one of its
// separators, while a cell is dragged: the dragging contact's moves and its
// release stay its own, and that pointer finishes its gesture as it would.
TEST_F(TableLayerTest, AnotherPointersCellSelectionOrSeparatorTakesNoneOfTheDraggingContact)
{
    // The first gesture goes from cell 0 to cell 1 of the second table, the other one moves its
    // line from x = 200 to x = 250.
    const struct {
        const char* name;
        PointF press;
        PointF release;
        std::vector<int> selected;
        size_t separatorMoves;
    } gestures[] = {
        {"cells selected", PointF(150, 425), PointF(250, 425), {0, 1}, 0},
        {"a separator moved", PointF(200, 425), PointF(250, 425), {}, 1},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        model->EmptyModel();
        CComPtr<CFakeGrid> grid = AddGrid(2, 3);
        CComPtr<CFakeGrid> other = AddGrid(2, 3, PointF(100, 400));
        SelectCells(grid, {2});
        ASSERT_EQ(Down(4, grid->Centre(2)), S_OK);
        Move(4, PointF(600, 300));
        ASSERT_EQ(layer->GetDragSourceTable(4), static_cast<IAnnotation4Table*>(grid));
        ASSERT_EQ(Down(0, g.press), S_OK);
        grid->calls.clear();

        // Over the other table, and off it to the page.
        EXPECT_EQ(Move(4, other->Centre(5)), E_FAIL);
        const PointF to(600, 700);
        EXPECT_EQ(Move(4, to), E_FAIL);
        EXPECT_EQ(Up(4, to), E_FAIL);
        EXPECT_EQ(grid->selected, std::vector<int>{}) << "the dragging pointer's release";
        EXPECT_TRUE(other->moves.empty());
        EXPECT_TRUE(layer->GetSelectingTable() || layer->GetSeparatorTable()) << "the other pointer's gesture ended";
        DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
        DraggingInfo info;
        EXPECT_EQ(layer->OnAnnotationsDragDropped(At(to.X, to.Y, 4), info, action), 0x12345);
        EXPECT_NE(std::find(grid->calls.begin(), grid->calls.end(), "content 2 empty"), grid->calls.end());

        // Pointer 0 has not moved since its press, so the release point alone has to complete the
        // selection {0, 1} or bring the line to 250.
        EXPECT_EQ(Up(0, g.release), S_OK);
        EXPECT_EQ(other->selected, g.selected);
        ASSERT_EQ(other->moves.size(), g.separatorMoves);
        if (g.separatorMoves == 1) {
            EXPECT_FLOAT_EQ(other->moves[0].to.X, 250.0f);
        }
        dragDrop->CancelDragAndDrop(At(to.X, to.Y, 4));
        Undo()->FinishCommand(TableLayerSupport::UNDO_OPENED_RECORD, 4);
        Undo()->EmptyUndoRedoHistory(0);
    }
}

// A contact's cell drag that ends with no drop reaching the table (it left
// the page for another window, or was called off) drags nothing once its
// contact is up: another pointer's press forgets it, and that pointer's
// object dragged over the former source table is shown its target cell.
TEST_F(TableLayerTest, ACellDragWhoseContactIsUpWithoutADropIsForgottenByAnotherPointersPress)
{
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "the drag called off" : "the drag gone off the page");
        model->EmptyModel();
        host.dragged.RemoveAll();
        CComPtr<CFakeGrid> grid = AddGrid(2, 3);
        SelectCells(grid, {0, 1});
        ASSERT_EQ(Down(4, grid->Centre(0)), S_OK);
        Move(4, PointF(600, 300));
        ASSERT_TRUE(layer->IsMultiCellDrag(4));
        if (cancelled)
            dragDrop->CancelDragAndDrop(At(600, 300, 4));
        // The contact goes up outside, and no drop call follows. The layer cannot yet tell that
        // the drag has ended for good, so the source is forgotten at the next press.
        EXPECT_EQ(Up(4, PointF(900, 300)), E_FAIL);

        EXPECT_EQ(Down(0, PointF(650, 300)), E_FAIL);
        EXPECT_EQ(layer->GetDragSourceTable(4), nullptr);
        DraggingInfo info;
        info.ids.Add(Put(Text(RectF(600, 500, 40, 40))));
        host.dragged.Add(info.ids[0]);
        // With the old drag forgotten, this is an ordinary object over an ordinary cell, and cell
        // 4 is marked. Had the source still been remembered, the table could be taken for the
        // origin of the drag, where no target cell is shown.
        EXPECT_EQ(layer->OnAnnotationsDragOver(At(grid->Centre(4).X, grid->Centre(4).Y, 0), info), S_OK);
        EXPECT_EQ(grid->feedbackCell, 4);
        layer->SetDropDestination(nullptr);
        dragDrop->CancelDragAndDrop(At(600, 300, 4));
        Undo()->FinishCommand(TableLayerSupport::UNDO_OPENED_RECORD, 4);
        Undo()->EmptyUndoRedoHistory(0);
    }
}

// One cell dragged back onto its own table leaves its cell on release, the
// cell it was dragged from, whichever cells another pointer selects
// meanwhile in this table or another.
TEST_F(TableLayerTest, ACellDraggedBackOntoItsTableEmptiesItsOwnCellWhateverAnotherPointerSelects)
{
    // The three rounds leave cell 2, cell 5 of the other table, or cell 0 of the same table as the
    // current selection at the moment of release; the cell to be emptied is 2 each time.
    const struct {
        const char* name;
        bool press;
        bool sameTable;
    } others[] = {
        {"no other pointer", false, false},
        {"a cell of the other table selected", true, false},
        {"another cell of the same table selected", true, true},
    };
    host.dropOnSelf = true;
    for (const auto& o : others) {
        SCOPED_TRACE(o.name);
        model->EmptyModel();
        CComPtr<CFakeGrid> grid = AddGrid(2, 3);
        CComPtr<CFakeGrid> other = AddGrid(2, 3, PointF(100, 400));
        grid->cloneAs = Text(RectF(300, 100, 100, 50));
        SelectCells(grid, {2});
        ASSERT_EQ(Down(4, grid->Centre(2)), S_OK);
        Move(4, grid->Centre(4));
        ASSERT_EQ(layer->GetDragSourceTable(4), static_cast<IAnnotation4Table*>(grid));
        layer->SetDropDestination(grid);
        CComPtr<CFakeGrid> selecting = o.sameTable ? grid : other;
        if (o.press) {
            ASSERT_EQ(Down(0, selecting->Centre(o.sameTable ? 0 : 5)), S_OK);
        }
        ASSERT_EQ(AllUsersCells().size(), 1u);
        grid->calls.clear();

        EXPECT_EQ(Up(4, PointF(650, 300)), E_FAIL);
        // The exact order counts: cell 2 is emptied and then the table drops its selection. The
        // number comes from the drag, since the current selection may by now name another
        // pointer's cell.
        EXPECT_EQ(grid->calls, (std::vector<std::string>{"content 2 empty", "unselect all"}));
        if (o.press)
            Up(0, selecting->Centre(o.sameTable ? 0 : 5));
        layer->SetDropDestination(nullptr);
        dragDrop->CancelDragAndDrop(At(650, 300, 4));
        Undo()->FinishCommand(TableLayerSupport::UNDO_OPENED_RECORD, 4);
        Undo()->EmptyUndoRedoHistory(0);
    }
}

// The system drag runs to its end inside OnLButtonDragStart, so on return the answer is known, the
// cell is emptied, the source forgotten and the undo record of pointer 0 closed.
TEST_F(TableLayerTest, AMouseDragOfOneCellTakenElsewhereEmptiesTheCell)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    SelectCells(grid, {5});
    // The host reports the content as taken, and that is what allows the cell to be emptied.
    host.systemDragAnswer = DRAGANDDROPACTION_TAKEN;
    EXPECT_EQ(layer->OnLButtonDragStart(0, CPageLayer::Context(), 1, Pt(grid->Centre(5))), S_OK);
    ASSERT_EQ(host.systemDrags.size(), 1u);
    EXPECT_EQ(host.systemDrags[0].objects, 1u);
    EXPECT_EQ(undoTypes, (std::vector<int>{38}));
    EXPECT_NE(std::find(grid->calls.begin(), grid->calls.end(), "content 5 empty"), grid->calls.end());
    EXPECT_EQ(layer->GetDragSourceTable(0), nullptr);
    EXPECT_FALSE(Undo()->GetUndoRedoRecord(0));

    // Scattered cells do not travel; an unselected cell is not this layer's drag.
    grid->scattered = true;
    EXPECT_EQ(layer->OnLButtonDragStart(0, CPageLayer::Context(), 1, Pt(grid->Centre(5))), E_FAIL);
    EXPECT_EQ(layer->OnLButtonDragStart(0, CPageLayer::Context(), 1, Pt(grid->Centre(0))), E_NOTIMPL);
    EXPECT_EQ(host.systemDrags.size(), 1u);
}

// --- Dropping into cells ------------------------------------------------------------------------

TEST_F(TableLayerTest, WhatATableCellAccepts)
{
    CComPtr<CFakeGrid> table = AddGrid(2, 3, PointF(100, 100));
    CComPtr<CFakeGrid> graph = AddGrid(2, 3, PointF(100, 400), ANNOTATION_TYPE(29));
    // Cell 5 is hidden under a shade, so it must refuse what its neighbours accept.
    table->shaded = {5};
    const ANNOTATION_ID shape = Put(MakeBox(RectF(600, 50, 40, 40)));
    const ANNOTATION_ID text = Put(MakeBox(RectF(600, 150, 40, 40), ANNOTATION_TYPE(1)));
    const ANNOTATION_ID refuser = Put(Own(new CUndroppableBox(RectF(600, 250, 40, 40))));
    const ANNOTATION_ID otherTable = Put(Own(new CFakeGrid(1, 1, PointF(600, 350))));
    struct Case {
        const char* name;
        PointF at;
        std::vector<ANNOTATION_ID> dragged;
        FSK_DRAG_TYPE type;
        bool takes;
    };
    // An empty list of dragged objects stands for a drag from outside the page, which is judged by
    // its kind. For objects of the page the table's type and the objects decide: a graph's table
    // takes a text, but not a text together with a shape.
    const Case cases[] = {
        {"a shape in a cell", table->Centre(1), {shape}, FSK_DRAG_TYPE(0), true},
        {"a shape in a shaded cell", table->Centre(5), {shape}, FSK_DRAG_TYPE(0), false},
        {"a shape in a graph's table", graph->Centre(1), {shape}, FSK_DRAG_TYPE(0), false},
        {"text in a graph's table", graph->Centre(1), {text}, FSK_DRAG_TYPE(0), true},
        {"text and a shape in a graph's table", graph->Centre(1), {text, shape}, FSK_DRAG_TYPE(0), false},
        {"an object the table refuses", table->Centre(1), {refuser}, FSK_DRAG_TYPE(0), false},
        {"a table", table->Centre(1), {otherTable}, FSK_DRAG_TYPE(0), false},
        {"a separator", PointF(200, 125), {shape}, FSK_DRAG_TYPE(0), false},
        {"outside, kind 0", table->Centre(1), {}, FSK_DRAG_TYPE(0), false},
        {"outside, pages", table->Centre(1), {}, FSK_DRAG_PAGES, false},
        {"outside, a theme", table->Centre(1), {}, FSK_DRAG_THEME, false},
        {"outside, an image", table->Centre(1), {}, FSK_DRAG_IMAGE, true},
        {"outside, into a shaded cell", table->Centre(5), {}, FSK_DRAG_IMAGE, false},
        {"beside the tables", PointF(50, 50), {shape}, FSK_DRAG_TYPE(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.dragged.RemoveAll();
        for (ANNOTATION_ID id : c.dragged)
            host.dragged.Add(id);
        EXPECT_EQ(layer->SetDropDestinationForPoint(Pt(c.at), c.type), c.takes);
        EXPECT_EQ(layer->GetDropDestination() != nullptr, c.takes);
        // The marked cell has to agree with the answer: a refused place may not show a mark, and
        // an accepted one must.
        EXPECT_EQ(table->feedbackCell >= 0 || graph->feedbackCell >= 0, c.takes);
        // Taking the target away also hides the mark; left in place it would make the next
        // refusing case look accepted.
        layer->SetDropDestination(nullptr);
    }
}

// Follows one outside drag over the page: it marks a cell, loses the mark when that cell becomes
// shaded, marks another cell and ends by leaving the page.
TEST_F(TableLayerTest, OutsideDragsOverACellAreTakenHereAndLeavingThePageClearsTheTarget)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    EXPECT_TRUE(layer->OnDragOver(FSK_DRAG_IMAGE, false, Pt(grid->Centre(3))));
    // Asked of the class and not of the layer object, so the flag is shared state. OnDragLeave has
    // to clear it, or it would stay set for whatever comes afterwards.
    EXPECT_TRUE(CTableLayer::IsDragInPage());
    EXPECT_EQ(grid->feedbackCell, 3);
    grid->shaded = {3};
    // The cell was shaded while it was already the target. Asking again must therefore withdraw
    // the target and hide the mark, not just answer no.
    EXPECT_FALSE(layer->IsDropOnContainer(FSK_DRAG_IMAGE, Pt(grid->Centre(3))));
    EXPECT_EQ(layer->GetDropDestination(), nullptr);
    EXPECT_EQ(grid->hides, 1);
    EXPECT_FALSE(layer->OnDragOver(FSK_DRAG_IMAGE, false, Pt(grid->Centre(3))));
    EXPECT_EQ(next->calls.back(), "outside drag over");
    layer->OnDragOver(FSK_DRAG_IMAGE, false, Pt(grid->Centre(4)));
    layer->OnDragLeave(false);
    EXPECT_FALSE(CTableLayer::IsDragInPage());
    EXPECT_EQ(layer->GetDropDestination(), nullptr);
}

// The object itself leaves the page and a new object of the same type enters cell 4, so whoever
// holds the old object or its id no longer refers to what is in the cell.
TEST_F(TableLayerTest, OneDroppedObjectGoesIntoTheCellAsACopy)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    CComPtr<IAnnotation4Base> shape = Text(RectF(600, 50, 40, 40));
    const ANNOTATION_ID id = Put(shape);
    host.dragged.Add(id);
    const Contact contact = At(250, 175, 2);
    DraggingInfo info;
    info.ids.Add(id);
    info.annotations.Add(shape);
    info.startRects[id] = RectF(600, 50, 40, 40);
    // The drag over the cell is what sets the target; the drop goes by it, so the two calls belong
    // in this order.
    EXPECT_EQ(layer->OnAnnotationsDragOver(contact, info), S_OK);
    DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
    EXPECT_EQ(layer->OnAnnotationsDragDropped(contact, info, action), S_OK);

    EXPECT_EQ(action, DRAGANDDROPACTION_TAKEN);
    EXPECT_EQ(moved, (std::vector<ANNOTATION_ID>{id}));
    // A negative index means that the object is no longer in the page's foreground.
    EXPECT_LT(model->GetForegroundAnnotationIndex(id), 0);
    // The place it was dropped from and the table repaint, not the page.
    EXPECT_TRUE(Repainted(shape->get_RedrawRect(true, host.GetRawZoom())));
    EXPECT_TRUE(Repainted(grid->get_RedrawRect(false, host.GetRawZoom())));
    for (const CRect& area : repaints)
        EXPECT_LE(area.Width(), 400) << "a repaint of " << area.left << ", " << area.top << ", " << area.right
                                     << ", " << area.bottom;
    ASSERT_EQ(grid->drops.size(), 1u);
    ASSERT_EQ(grid->drops[0].size(), 1u);
    EXPECT_NE(grid->drops[0][0].p, shape.p);
    EXPECT_EQ(grid->drops[0][0]->GetAnnotationType(), ANNOTATION_TYPE(1));
    EXPECT_NE(IdOf(grid->drops[0][0]), -1);  // entered in the page
    // After the drop the receiving cell is the selected one, so a following command applies to the
    // new content.
    EXPECT_EQ(AllUsersCells(), (std::vector<int>{4}));
    EXPECT_EQ(layer->GetDropDestination(), nullptr);
}

// A cell holds one object, so several dropped ones are wrapped in a list object. All three
// originals must leave the page, and the cell receives one drop with one entry.
TEST_F(TableLayerTest, ThreeDroppedObjectsGoIntoTheCellAsOneGroup)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    DraggingInfo info;
    for (int i = 0; i < 3; ++i) {
        // The shapes lie at y = 50, 110 and 170 and are 40 high, so they neither overlap nor touch
        // the grid.
        CComPtr<IAnnotation4Base> shape = Text(RectF(600, 50 + 60 * float(i), 40, 40));
        const ANNOTATION_ID id = Put(shape);
        host.dragged.Add(id);
        info.ids.Add(id);
        info.annotations.Add(shape);
    }
    const Contact contact = At(150, 125, 0);
    ASSERT_EQ(layer->OnAnnotationsDragOver(contact, info), S_OK);
    DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
    EXPECT_EQ(layer->OnAnnotationsDragDropped(contact, info, action), S_OK);
    ASSERT_EQ(grid->drops.size(), 1u);
    ASSERT_EQ(grid->drops[0].size(), 1u);
    CComPtr<IAnnotation4List> group = TableLayerSupport::QueryAs<IAnnotation4List>(grid->drops[0][0],
                                                                                    UUID_IAnnotation4List);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetCount(), 3u);
    for (size_t i = 0; i < info.ids.GetCount(); ++i)
        EXPECT_LT(model->GetForegroundAnnotationIndex(info.ids[i]), 0);
    EXPECT_EQ(AllUsersCells(), (std::vector<int>{0}));
}

// The target is valid when the drop comes, but the dropped object is a table. The drop checks the
// objects once more instead of relying on the target, passes on and leaves the action untouched.
TEST_F(TableLayerTest, ADraggedTableIsNotTakenIntoACell)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    // Shown as a target for another object, the cell still refuses a table.
    host.dragged.Add(Put(MakeBox(RectF(600, 50, 40, 40))));
    ASSERT_TRUE(layer->SetDropDestinationForPoint(Pt(grid->Centre(1)), FSK_DRAG_TYPE(0)));
    CComPtr<CFakeGrid> other = Own(new CFakeGrid(1, 1, PointF(600, 300)));
    DraggingInfo info;
    info.ids.Add(Put(other));
    info.annotations.Add(CComPtr<IAnnotation4Base>(other));
    DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
    EXPECT_EQ(layer->OnAnnotationsDragDropped(At(250, 125, 0), info, action), 0x12345);
    EXPECT_TRUE(grid->drops.empty());
    EXPECT_EQ(action, DRAGANDDROPACTION_NONE);
}

// Two dragged cells have to vanish again when they are dropped on the table they came from: the
// source has kept its content, so the copy is removed and no cell is written to.
TEST_F(TableLayerTest, CellsDraggedBackOntoTheirOwnTableChangeNothingAndLeaveNoCellSelected)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    SelectCells(grid, {0, 1});
    // Gives the dragged cells content, so that a mistaken emptying or refilling would have
    // something to act on and show up as a content call.
    grid->contentIds = {31, 32};
    ASSERT_EQ(Down(0, grid->Centre(0)), S_OK);
    Move(0, grid->Centre(4));
    ASSERT_TRUE(layer->IsMultiCellDrag(0));
    // The dragged copy is a table of two cells, over its own table.
    CComPtr<CFakeGrid> copy = Own(new CFakeGrid(1, 2, PointF(200, 150)));
    const ANNOTATION_ID copyId = Put(copy);
    host.dragged.RemoveAll();
    host.dragged.Add(copyId);
    copy->put_RawPosition(RectF(600, 600, 200, 50));  // out from under the pointer
    // The drag is taken although no cell is marked: the source table is no target for its own
    // cells.
    EXPECT_EQ(layer->OnAnnotationsDragOver(At(250, 175, 0), DraggingInfo()), S_OK);
    EXPECT_EQ(grid->feedbackCell, -1);  // no target cell shown on the source table
    layer->SetDropDestination(grid);
    DraggingInfo info;
    info.ids.Add(copyId);
    info.annotations.Add(CComPtr<IAnnotation4Base>(copy));
    grid->calls.clear();
    DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
    EXPECT_EQ(layer->OnAnnotationsDragDropped(At(250, 175, 0), info, action), S_OK);
    EXPECT_EQ(action, DRAGANDDROPACTION_TAKEN);
    EXPECT_TRUE(grid->drops.empty());
    // Counts the calls that begin with "content". None may occur, neither to empty a cell nor to
    // fill one.
    EXPECT_EQ(std::count_if(grid->calls.begin(), grid->calls.end(),
                            [](const std::string& call) { return call.rfind("content", 0) == 0; }),
              0);
    EXPECT_LT(model->GetForegroundAnnotationIndex(copyId), 0);
    EXPECT_TRUE(AllUsersCells().empty());
    EXPECT_EQ(layer->GetDragSourceTable(0), nullptr);
    // Source, dragged cells and the multi-cell state go together; a leftover of one of them would
    // make the next drop of pointer 0 look like a cell drag.
    EXPECT_EQ(layer->GetDraggedCells(0).GetCount(), 0u);
    EXPECT_FALSE(layer->IsMultiCellDrag(0));
    dragDrop->CancelDragAndDrop(At(0, 0, 0));
    Undo()->FinishCommand(5, 0);
}

// The folder's prepared list decides which objects the files turn into. The same single path is
// passed for one object and for three, so the number of objects, not of paths, is what makes a
// group.
TEST_F(TableLayerTest, DroppedFilesBecomeTheCellsContentAndSeveralMakeOneGroup)
{
    CComPtr<CFakeGrid> grid = AddGrid(2, 3);
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(CAtlString(L"/tmp/a.png")));
    // Without a target cell the files are the next layer's.
    EXPECT_EQ(layer->HandleDropOnContainer(FSK_DRAG_IMAGE, Pt(grid->Centre(1)), files, false, 0), 0x12345);

    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        grid->drops.clear();
        document->folder.made.clear();
        for (int i = 0; i < count; ++i)
            document->folder.made.push_back(CreateAnnotationObject(ANNOTATION_TYPE(3), &document->folder));
        // The target is set anew for each round, because a drop without one is the next layer's,
        // as checked above.
        ASSERT_TRUE(layer->OnDragOver(FSK_DRAG_IMAGE, false, Pt(grid->Centre(1))));
        EXPECT_EQ(layer->HandleDropOnContainer(FSK_DRAG_IMAGE, Pt(grid->Centre(1)), files, false, 0), S_OK);
        ASSERT_EQ(grid->drops.size(), 1u);
        ASSERT_EQ(grid->drops[0].size(), 1u);
        CComPtr<IAnnotation4List> group =
            TableLayerSupport::QueryAs<IAnnotation4List>(grid->drops[0][0], UUID_IAnnotation4List);
        if (count == 1) {
            // A single object made from a file goes in as it is, without the copying that objects
            // dragged from the page go through.
            EXPECT_EQ(grid->drops[0][0].p, document->folder.made[0].p);
        } else {
            ASSERT_TRUE(group);
            EXPECT_EQ(group->GetCount(), 3u);
        }
        EXPECT_EQ(AllUsersCells(), (std::vector<int>{1}));
    }

    // A table among the files' objects goes to the next layer.
    document->folder.made = {CComPtr<IAnnotation4Base>(Own(new CFakeGrid(1, 1)))};
    grid->drops.clear();
    ASSERT_TRUE(layer->OnDragOver(FSK_DRAG_IMAGE, false, Pt(grid->Centre(1))));
    EXPECT_EQ(layer->HandleDropOnContainer(FSK_DRAG_IMAGE, Pt(grid->Centre(1)), files, false, 0), 0x12345);
    EXPECT_TRUE(grid->drops.empty());
}

// --- Cells of real tables --------------------------------------------------------------------------

// Real tables of two rows of three cells on the page.
class TableLayerRealTableTest : public TableLayerTest
{
protected:
    // Attach takes over the reference that comes with the new object instead of adding another.
    // The table is put on the page before its interface is returned, so the page knows it by an
    // id.
    CComPtr<IAnnotation4Table> RealTable(PointF origin, int rows = 2, int columns = 3)
    {
        CComPtr<IAnnotation4Base> object;
        object.Attach(new CoAnnotationTable(&document->folder, rows, columns));
        object->OffsetBoundingRect(origin.X, origin.Y);
        Put(object);
        return TableLayerSupport::TableOf(object);
    }
    static PointF Centre(IAnnotation4Table* table, int cell)
    {
        RectF box;
        EXPECT_EQ(table->GetCellBoundingBox(cell, box.X, box.Y, box.Width, box.Height), S_OK);
        return PointF(box.X + box.Width / 2, box.Y + box.Height / 2);
    }
    // The pointer presses the table's first cell and drags its selected
    // cells to the point.
    void DragCells(IAnnotation4Table* table, POINTER_ID pointer, PointF to)
    {
        // A failed assertion leaves just this helper, not the calling test, which is why callers
        // check the drag's state again afterwards.
        ASSERT_EQ(Down(pointer, Centre(table, 0)), S_OK);
        if (Move(pointer, to) != S_OK)
            dragDrop->OnSingleContactMove(CPageLayer::Context(), At(to.X, to.Y, pointer));
    }
    // The page's object as the one dragged, for a drop handed to the layer.
    void Dragging(DraggingInfo& info, const CComPtr<IAnnotation4Base>& object, ANNOTATION_ID id)
    {
        host.dragged.RemoveAll();
        host.dragged.Add(id);
        info.ids.Add(id);
        info.annotations.Add(object);
    }
};

// What the table's cells hold and what lies on the page, by id.
struct TableAndPage {
    std::vector<ANNOTATION_ID> cells;
    std::vector<ANNOTATION_ID> page;
    // Ids are compared in order, so the same objects in another stacking order on the page count
    // as a difference.
    bool operator==(const TableAndPage& other) const { return cells == other.cells && page == other.page; }
};

// The page as its file holds it, the table's layout and every cell's content
// with its place, its numbers to a thousandth: content put back into its
// cell, or moved and moved back, carries float noise.
std::string PageFileText(INotePageModel& model)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    EXPECT_EQ(model.WritePageToXML(writer, XSAVE_NORMAL, 1), S_OK);
    const QString text = QString::fromUtf8(writer->get_output().GetString());
    // Matches numbers with a decimal point that do not continue a word or another number: 12.34567
    // becomes 12.346, while whole numbers such as ids, and a digit group after a letter as in
    // a1.5, stay untouched and must agree exactly.
    static const QRegularExpression number(QStringLiteral("(?<![\\w.])-?\\d+\\.\\d+"));
    QString rounded;
    int from = 0;
    for (QRegularExpressionMatchIterator it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        rounded += text.mid(from, match.capturedStart() - from);
        rounded += QString::number(match.captured().toDouble(), 'f', 3);
        from = match.capturedEnd();
    }
    // The text behind the last number still has to be added, since the loop copies only up to and
    // including a match.
    rounded += text.mid(from);
    return rounded.toStdString();
}

// Lets a failed comparison print the ids of the cells and the page; it stands in the namespace of
// the type so that the test library finds it.
std::ostream& operator<<(std::ostream& out, const TableAndPage& state)
{
    out << "cells";
    for (ANNOTATION_ID id : state.cells)
        out << " " << id;
    out << ", page";
    for (ANNOTATION_ID id : state.page)
        out << " " << id;
    return out;
}

// Two cells dragged back onto their own table, wherever they land on it,
// leave every cell holding what it held, however few of them hold anything.
// Handed to the table layer with the cells still selected, the drop takes the
// cells' copy off the page and changes nothing else; released through the
// page's layers, the source table has let its cells go and the copy, a table,
// is no cell's content: it stays on the page as a table of its own. Undo and
// Redo give the table back exactly, each time.
TEST_F(TableLayerRealTableTest, CellsDraggedBackOntoTheirOwnTableKeepEveryCellsContent)
{
    // Cells that hold nothing matter as well: a drop that copied an empty cell back, or took the
    // first cell for both, would show when just one of the two holds ink.
    const struct {
        const char* name;
        std::vector<int> holding;  // of the two dragged cells, 0 and 1
    } contents[] = {
        {"only the first dragged cell holds ink", {0}},
        {"only the second dragged cell holds ink", {1}},
        {"both dragged cells hold ink", {0, 1}},
    };
    const struct {
        const char* name;
        int cell;  // where the pointer lets go; the press was on cell 0
    } drops[] = {
        {"onto themselves", 0},
        {"onto other cells, one holding words", 4},
        {"partly over themselves", 1},
    };
    for (bool released : {false, true})
        for (const auto& content : contents)
            for (const auto& drop : drops) {
                SCOPED_TRACE(std::string(released ? "released through the page, " : "handed to the layer, ") +
                             content.name + ", " + drop.name);
                model->EmptyModel();
                CComPtr<IAnnotation4Table> table = RealTable(PointF(100, 100));
                for (int cell : content.holding) {
                    CComPtr<IAnnotation4Base> ink = StraightPenStroke(40, 700 + 10 * float(cell));
                    controller->AddToMasterList(ink, true);
                    table->SetCellContent(cell, ink);
                }
                CComPtr<IAnnotation4Base> words = Text(RectF(600, 50, 80, 30));
                controller->AddToMasterList(words, true);
                table->SetCellContent(4, words);
                // Reads the table and the page anew at each call, so the same function serves
                // before the drag, after the drop, after the undo and after the redo. -1 stands
                // for an empty cell.
                auto state = [&] {
                    TableAndPage now;
                    for (int cell = 0; cell < table->GetCellCount(); ++cell) {
                        IAnnotation4Base* held = nullptr;
                        now.cells.push_back(table->GetCellContent(cell, &held) ? IdOf(held) : -1);
                    }
                    for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
                        now.page.push_back(IdOf(model->GetForegroundAnnotationByIndex(i)));
                    return now;
                };
                auto text = [&] { return PageFileText(*model); };
                const TableAndPage before = state();
                const std::string written = text();

                SelectCells(table, {0, 1});
                const PointF at = Centre(table, drop.cell);
                ASSERT_EQ(Down(0, Centre(table, 0)), S_OK);
                // The move that starts the drag goes on to the drag-and-drop layer.
                if (Move(0, PointF(at.X + 1, at.Y + 1)) != S_OK)
                    dragDrop->OnSingleContactMove(CPageLayer::Context(), At(at.X + 1, at.Y + 1, 0));
                ASSERT_TRUE(layer->IsMultiCellDrag(0));
                DraggingInfo& info = dragDrop->GetDragContext(0);
                ASSERT_EQ(info.ids.GetCount(), 1u);
                const ANNOTATION_ID copy = info.ids[0];
                host.dragged.RemoveAll();
                host.dragged.Add(copy);

                const Contact up = At(at.X, at.Y, 0);
                if (released) {
                    // The table layer declines the release but has by then let its cells go. The
                    // drag-and-drop layer makes the drop afterwards and so finds no cells
                    // selected.
                    EXPECT_EQ(Up(0, at), E_FAIL);
                    EXPECT_EQ(dragDrop->OnSingleContactUp(CPageLayer::Context(), up), S_OK);
                } else {
                    // As the drag-and-drop layer's release does first.
                    dragDrop->RestoreDraggingAnnotationsTransparency(info);
                    layer->SetDropDestination(TableLayerSupport::ObjectOf(table));
                    DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
                    EXPECT_EQ(layer->OnAnnotationsDragDropped(up, info, action), S_OK);
                    EXPECT_EQ(action, DRAGANDDROPACTION_TAKEN);
                    // A drop handed over by the test does not run the release of the drag-and-drop
                    // layer, so its drag data is emptied and the undo record closed here.
                    info.Clear();
                    Undo()->FinishCommand(TableLayerSupport::UNDO_OPENED_RECORD, 0);
                }
                TableAndPage after = before;
                // Released through the layers, the copy becomes a table of its own on the page,
                // added behind what lay there before.
                if (released)
                    after.page.push_back(copy);
                EXPECT_EQ(state(), after);
                const std::string dropped = text();
                if (!released) {
                    EXPECT_EQ(dropped, written);
                }
                EXPECT_TRUE(AllUsersCells().empty());
                EXPECT_EQ(table->GetSelCount(), 0);
                EXPECT_EQ(layer->GetDragSourceTable(0), nullptr);

                ASSERT_TRUE(Undo()->CanUndo());
                // One undo must take the whole drag back, and both the ids and the written page
                // are compared: the ids show that the same objects are back, the text that their
                // places and the layout are too.
                Undo()->Undo();
                EXPECT_EQ(state(), before) << "undone";
                EXPECT_EQ(text(), written) << "undone";
                ASSERT_TRUE(Undo()->CanRedo());
                Undo()->Redo();
                EXPECT_EQ(state(), after) << "redone";
                EXPECT_EQ(text(), dropped) << "redone";
                // Without this, CanUndo in the next round could answer for a record of this one.
                Undo()->EmptyUndoRedoHistory(0);
            }
}

// While one pointer drags two cells of a table, another drops a stroke on
// that table: the stroke is no copy of the cells and goes into the cell it is
// dropped on, as any object does, instead of leaving the page for nowhere.
// The cells' drag goes on: given up, or dropped back onto its own table, it
// leaves every cell holding what it held and its copy off the page.
TEST_F(TableLayerRealTableTest, AnObjectDroppedOnATableWhoseCellsAnotherPointerDragsGoesIntoTheCell)
{
    for (bool droppedBack : {false, true}) {
        SCOPED_TRACE(droppedBack ? "the cells dropped back onto their table" : "the cells' drag given up");
        model->EmptyModel();
        CComPtr<IAnnotation4Table> table = RealTable(PointF(100, 100));
        CComPtr<IAnnotation4Base> ink = StraightPenStroke(40, 700);
        controller->AddToMasterList(ink, true);
        table->SetCellContent(0, ink);
        SelectCells(table, {0, 1});
        const PointF far(600, 600);
        DragCells(table, 4, far);
        ASSERT_TRUE(layer->IsMultiCellDrag(4));
        // Held as a reference while pointer 0 makes its drop, so that what happens to the drag of
        // pointer 4 in between can be seen in it.
        DraggingInfo& cells = dragDrop->GetDragContext(4);
        ASSERT_EQ(cells.ids.GetCount(), 1u);
        const ANNOTATION_ID copy = cells.ids[0];

        // The mouse's stroke: the page names the mouse's dragged objects first.
        CComPtr<IAnnotation4Base> stroke = StraightPenStroke(25, 800);
        const ANNOTATION_ID strokeId = Put(stroke);
        DraggingInfo info;
        Dragging(info, stroke, strokeId);
        const PointF at = Centre(table, 4);
        const Contact up = At(at.X, at.Y, 0);
        EXPECT_EQ(Up(0, at), E_FAIL);
        ASSERT_EQ(layer->OnAnnotationsDragOver(up, info), S_OK);
        DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
        EXPECT_EQ(layer->OnAnnotationsDragDropped(up, info, action), S_OK);

        EXPECT_EQ(action, DRAGANDDROPACTION_TAKEN);
        EXPECT_LT(model->GetForegroundAnnotationIndex(strokeId), 0);
        IAnnotation4Base* held = nullptr;
        ASSERT_TRUE(table->GetCellContent(4, &held) && held) << "the stroke went nowhere";
        EXPECT_EQ(CPagePointBudget::StrokePointsOf(held), 25u);
        // The id of the copy in cell 4 is kept to prove further down that the end of the cells'
        // drag neither replaces nor removes it.
        const ANNOTATION_ID strokeInCell = IdOf(held);
        ASSERT_TRUE(table->GetCellContent(0, &held));
        EXPECT_EQ(held, ink.p);

        if (droppedBack) {
            // As the drag-and-drop layer's release of the cells does.
            host.dragged.RemoveAll();
            host.dragged.Add(copy);
            const Contact back = At(Centre(table, 1).X, Centre(table, 1).Y, 4);
            dragDrop->RestoreDraggingAnnotationsTransparency(cells);
            layer->SetDropDestination(TableLayerSupport::ObjectOf(table));
            action = DRAGANDDROPACTION_NONE;
            EXPECT_EQ(layer->OnAnnotationsDragDropped(back, cells, action), S_OK);
            EXPECT_EQ(action, DRAGANDDROPACTION_TAKEN);
            EXPECT_EQ(layer->GetDragSourceTable(4), nullptr);
            cells.Clear();
        } else {
            dragDrop->CancelDragAndDrop(At(far.X, far.Y, 4));
        }
        Undo()->FinishCommand(TableLayerSupport::UNDO_OPENED_RECORD, 4);
        EXPECT_LT(model->GetForegroundAnnotationIndex(copy), 0) << "the cells' copy stays on the page";
        // Just the table is left on the page itself: the stroke went into its cell and the cells'
        // copy is gone.
        EXPECT_EQ(model->GetForegroundAnnotationCount(), 1u);
        ASSERT_TRUE(table->GetCellContent(0, &held));
        EXPECT_EQ(held, ink.p);
        ASSERT_TRUE(table->GetCellContent(4, &held) && held);
        EXPECT_EQ(IdOf(held), strokeInCell);
        EXPECT_FALSE(table->GetCellContent(1, &held) && held);
        Undo()->EmptyUndoRedoHistory(0);
    }
}

// While one pointer drags a single cell's ink out of its table, another
// drops a stroke into another table's cell or onto the page: that drop is
// no drop of the dragged cell, which keeps its ink and its drag; the drag
// given up afterwards leaves the ink where it was.
TEST_F(TableLayerRealTableTest, ACellDraggedByOnePointerKeepsItsContentThroughAnotherPointersDrop)
{
    for (bool intoTable : {true, false}) {
        SCOPED_TRACE(intoTable ? "the stroke dropped into another table" : "the stroke dropped on the page");
        model->EmptyModel();
        CComPtr<IAnnotation4Table> table = RealTable(PointF(100, 100));
        CComPtr<IAnnotation4Table> other = RealTable(PointF(100, 400));
        CComPtr<IAnnotation4Base> ink = StraightPenStroke(40, 700);
        controller->AddToMasterList(ink, true);
        table->SetCellContent(0, ink);
        // Compares the pointer, not merely that something is there, so ink that was replaced by a
        // copy of itself would be noticed.
        auto inkInItsCell = [&] {
            IAnnotation4Base* held = nullptr;
            return table->GetCellContent(0, &held) && held == ink.p;
        };
        CAtlArray<int> first;
        first.Add(0);
        table->SelectCells(first);
        All()->SetTableSelection(table, first);
        const PointF far(600, 900);
        DragCells(table, 4, far);
        ASSERT_EQ(layer->GetDragSourceTable(4), static_cast<IAnnotation4Table*>(table));
        ASSERT_EQ(layer->GetDraggedCells(4).GetCount(), 1u);

        CComPtr<IAnnotation4Base> stroke = StraightPenStroke(25, 800);
        DraggingInfo info;
        Dragging(info, stroke, Put(stroke));
        const PointF at = intoTable ? Centre(other, 1) : PointF(650, 300);
        const Contact up = At(at.X, at.Y, 0);
        Up(0, at);
        // Starts the stroke's drag without a target. The drag over the point then sets one in the
        // round with the other table and none in the round on the bare page.
        layer->SetDropDestination(nullptr);
        static_cast<void>(layer->OnAnnotationsDragOver(up, info));
        DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
        // The answers differ between the two rounds and are not the matter here; what counts is
        // the state of the dragged cell afterwards.
        static_cast<void>(layer->OnAnnotationsDragDropped(up, info, action));
        IAnnotation4Base* held = nullptr;
        if (intoTable) {
            EXPECT_TRUE(other->GetCellContent(1, &held) && held) << "the stroke went nowhere";
        }
        EXPECT_TRUE(inkInItsCell()) << "emptied by the other pointer's drop";
        EXPECT_EQ(layer->GetDragSourceTable(4), static_cast<IAnnotation4Table*>(table));
        EXPECT_EQ(layer->GetDraggedCells(4).GetCount(), 1u);

        dragDrop->CancelDragAndDrop(At(far.X, far.Y, 4));
        Undo()->FinishCommand(TableLayerSupport::UNDO_OPENED_RECORD, 4);
        EXPECT_TRUE(inkInItsCell()) << "the drag given up";
        Undo()->EmptyUndoRedoHistory(0);
    }
}

// The mouse drags one cell's ink to another window, which takes it. Its ink
// leaves the cell, unless a new ink was committed into the cell while the
// system drag ran (as an edit or a recognition commits one): the window took
// the ink before, and the cell keeps the new one.
TEST_F(TableLayerRealTableTest, AnInkTakenByAnotherWindowLeavesItsCellUnlessTheCellChangedMeanwhile)
{
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "a new ink committed in the cell meanwhile" : "the cell unchanged");
        model->EmptyModel();
        host.systemDrags.clear();
        CComPtr<IAnnotation4Table> table = RealTable(PointF(100, 100));
        const ANNOTATION_ID tableId = IdOf(TableLayerSupport::ObjectOf(table));
        CComPtr<IAnnotation4Base> ink = StraightPenStroke(40, 700);
        ASSERT_EQ(controller->ReplaceTableContent(tableId, controller->AddToMasterList(ink, true), 5, true, -1), S_OK);
        CComPtr<IAnnotation4Base> fresh = StraightPenStroke(25, 700);
        const ANNOTATION_ID freshId = controller->AddToMasterList(fresh, true);
        CAtlArray<int> cell;
        cell.Add(5);
        table->SelectCells(cell);
        All()->SetTableSelection(table, cell);
        host.systemDragAnswer = DRAGANDDROPACTION_TAKEN;
        // Called while the system drag is running, that is, inside OnLButtonDragStart below. It
        // stands for a change of the cell made by someone else between the start of the drag and
        // the answer of the other window.
        host.duringSystemDrag = [&] {
            if (changed) {
                EXPECT_EQ(controller->ReplaceTableContent(tableId, freshId, 5, true, -1), S_OK);
            }
        };

        EXPECT_EQ(layer->OnLButtonDragStart(0, CPageLayer::Context(), 1, Pt(Centre(table, 5))), S_OK);

        ASSERT_EQ(host.systemDrags.size(), 1u);
        IAnnotation4Base* held = nullptr;
        table->GetCellContent(5, &held);
        // The answer is the same in both rounds, so the layer must compare the cell's present
        // content with what was dragged before it empties the cell. Emptying by cell number alone
        // would lose the new ink.
        EXPECT_EQ(held, changed ? fresh.p : nullptr);
        EXPECT_EQ(layer->GetDragSourceTable(0), nullptr);
        Undo()->EmptyUndoRedoHistory(0);
    }
    // The function refers to variables of the loop that no longer exist, while the host lives on
    // until the fixture ends.
    host.duringSystemDrag = nullptr;
}

// While a board contact drags a cell's ink, the mouse starts a drag on that
// same ink, still standing in its cell: it is the contact's to move, and no
// system drag takes it up again. The contact's drag goes on.
TEST_F(TableLayerRealTableTest, AnInkAContactDragsIsNotTakenUpByAMouseDrag)
{
    CComPtr<IAnnotation4Table> table = RealTable(PointF(100, 100));
    CComPtr<IAnnotation4Base> ink = StraightPenStroke(40, 700);
    controller->AddToMasterList(ink, true);
    table->SetCellContent(0, ink);
    SelectCells(table, {0});
    const PointF far(600, 900);
    DragCells(table, 4, far);
    ASSERT_EQ(layer->GetDragSourceTable(4), static_cast<IAnnotation4Table*>(table));
    host.systemDrags.clear();
    host.systemDragAnswer = DRAGANDDROPACTION_TAKEN;

    // The layer takes the call with S_OK, which keeps later layers from starting a drag of their
    // own, and yet it starts no system drag.
    EXPECT_EQ(layer->OnLButtonDragStart(0, CPageLayer::Context(), 1, Pt(Centre(table, 0))), S_OK);

    EXPECT_TRUE(host.systemDrags.empty()) << "the mouse takes the ink up again";
    IAnnotation4Base* held = nullptr;
    EXPECT_TRUE(table->GetCellContent(0, &held) && held == ink.p);
    EXPECT_EQ(layer->GetDragSourceTable(4), static_cast<IAnnotation4Table*>(table));
    EXPECT_EQ(layer->GetDraggedCells(4).GetCount(), 1u);
    host.systemDragAnswer = DRAGANDDROPACTION_NONE;
    dragDrop->CancelDragAndDrop(At(far.X, far.Y, 4));
    Undo()->FinishCommand(TableLayerSupport::UNDO_OPENED_RECORD, 4);
    Undo()->EmptyUndoRedoHistory(0);
}

// --- Cell contents moved on a full page ---------------------------------------------------------

// Real tables on a page whose strokes reach its limit, one of them the ink
// in the first cell of the source table.
class TableLayerFullPageTest : public TableLayerRealTableTest
{
protected:
    // The stroke points the cell holds; -1 for an empty cell.
    static long long Held(IAnnotation4Table* table, int cell)
    {
        // Tells an empty cell, -1, from one whose content has no strokes, which would give 0.
        IAnnotation4Base* content = nullptr;
        if (!table->GetCellContent(cell, &content) || content == nullptr)
            return -1;
        return static_cast<long long>(CPagePointBudget::StrokePointsOf(content));
    }
    // Counts the ink in the cells as well as the strokes that lie on the page, so moving ink from
    // cell to cell leaves the sum as it was.
    size_t Points() { return CPagePointBudget::StrokePointsOn(*model); }

    // Larger than the 20000 points of room left on the filled page, so a copy cannot fit, while a
    // move that counts the old cell off needs no room at all.
    static constexpr size_t kInk = 90000;
};

// A single cell's ink dragged into a cell of another table, or into another
// cell of its own, moves: the page weighs the drop with the ink counted off
// its old cell, so a full page takes the move, and one undo gives both cells
// back. A drop the page refuses (a copy has no room; a page kept as stored
// takes nothing) leaves both cells as they were and is told once.
TEST_F(TableLayerFullPageTest, InkDraggedBetweenCellsOfAFullPageMovesOrLeavesBothCells)
{
    // The refusal is S_OK where the drop must succeed, and otherwise the one result that the
    // document has to be told.
    const struct {
        const char* name;
        bool ownTable;
        uint32_t flags;
        bool kept;
        HRESULT refused;
    } cases[] = {
        {"into another table", false, 0, false, S_OK},
        {"into another cell of its table", true, 0, false, S_OK},
        {"copied into another table", false, 0x100, false, CPagePointBudget::kPageFull},
        {"into another table of a page kept as stored", false, 0, true, INotePageModel::kKeptAsStored},
    };
    const PageShapeLimits limits;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->EmptyModel();
        CComPtr<IAnnotation4Table> source = RealTable(PointF(100, 100));
        CComPtr<IAnnotation4Table> target = c.ownTable ? source : RealTable(PointF(100, 400));
        const int into = c.ownTable ? 4 : 1;
        CComPtr<IAnnotation4Base> ink = StraightPenStroke(kInk, 30);
        controller->AddToMasterList(ink, true);
        source->SetCellContent(0, ink);
        ASSERT_EQ(Held(source, 0), static_cast<long long>(kInk));

        // The cell drag starts while the page has room for the dragged copy.
        CAtlArray<int> first;
        first.Add(0);
        source->SelectCells(first);
        All()->SetTableSelection(source, first);
        ASSERT_EQ(Down(0, Centre(source, 0), c.flags), S_OK);
        Move(0, PointF(600, 900), c.flags);
        ASSERT_EQ(layer->GetDragSourceTable(0), static_cast<IAnnotation4Table*>(source));
        ASSERT_EQ(layer->GetDraggedCells(0).GetCount(), 1u);
        // Takes the first copy back through the drag-and-drop layer alone. The table layer still
        // remembers source table and cell, and the drop below relies on that.
        dragDrop->CancelDragAndDrop(At(600, 900, 0));
        // Then the page fills, and a copy of the ink is dropped.
        const size_t most = limits.mostPointsPerPage - 20000;
        // Adds strokes as long as a stroke may be and makes the last one just as long as the rest
        // needs, so the loop ends exactly at the wanted sum.
        for (float y = 700; Points() < most; y += 10)
            Put(StraightPenStroke(std::min(limits.mostPointsPerStroke, most - Points()), y));
        const size_t full = Points();
        ASSERT_GT(full + kInk, limits.mostPointsPerPage) << "the copy alone would fit";
        CComPtr<IAnnotation4Base> dragged = CAnnotationManipulator::CloneAnnotation(ink, &document->folder);
        const ANNOTATION_ID draggedId = controller->AddToMasterList(dragged, true);
        if (c.kept)
            model->KeepAsStored();
        document->refused.clear();
        host.dragged.RemoveAll();
        host.dragged.Add(draggedId);
        DraggingInfo info;
        info.ids.Add(draggedId);
        info.annotations.Add(dragged);
        const Contact drop = At(Centre(target, into).X, Centre(target, into).Y, 0, c.flags);
        ASSERT_EQ(layer->OnAnnotationsDragOver(drop, info), S_OK);
        DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
        // A refused drop is also answered with S_OK: the layer has dealt with it, and the refusal
        // is reported through the document instead. Passing it on would let a later layer place
        // the object after all.
        EXPECT_EQ(layer->OnAnnotationsDragDropped(drop, info, action), S_OK);

        const bool moved = c.refused == S_OK;
        EXPECT_EQ(Held(source, 0), moved ? -1 : static_cast<long long>(kInk));
        EXPECT_EQ(Held(target, into), moved ? static_cast<long long>(kInk) : -1);
        // The same sum in all four cases: a move shifts the points from one cell to another, and a
        // refused drop adds nothing.
        EXPECT_EQ(Points(), full);
        EXPECT_EQ(document->refused, moved ? std::vector<HRESULT>{} : std::vector<HRESULT>{c.refused});
        EXPECT_EQ(layer->GetDragSourceTable(0), nullptr);
        Undo()->FinishCommand(5, 0);
        if (moved) {
            Undo()->Undo();
            EXPECT_EQ(Held(source, 0), static_cast<long long>(kInk)) << "undone";
            EXPECT_EQ(Held(target, into), -1) << "undone";
        }
        Undo()->EmptyUndoRedoHistory(0);
    }
}

} // namespace

// --- Cells put back by undo and redo ----------------------------------------------------------

// Two rows of two cells, a pen stroke in the first cell; the teacher takes
// the table's commands from its menu.
class TableLayerRestoredCellsTest : public TableLayerRealTableTest
{
protected:
    void SetUp() override
    {
        TableLayerRealTableTest::SetUp();
        MakeTable();
    }
    // Kept apart from SetUp, because a test that empties the page between its rounds has to build
    // table and ink again.
    void MakeTable()
    {
        table = RealTable(PointF(100, 100), 2, 2);
        tableId = IdOf(TableLayerSupport::ObjectOf(table));
        ink = StraightPenStroke(40, 700);
        inkId = controller->AddToMasterList(ink, true);
        table->SetCellContent(0, ink);
    }
    // Fetched anew after an undo or redo, as the table then on the page need not be the object
    // that the member holds. The table is the first object put on the emptied page, hence index 0.
    CComPtr<IAnnotation4Table> TableOnPage()
    {
        return TableLayerSupport::TableOf(model->GetForegroundAnnotationByIndex(0));
    }
    static CComPtr<IAnnotation4Base> Content(IAnnotation4Table* of, int cell)
    {
        IAnnotation4Base* held = nullptr;
        // The cell hands out a plain pointer. Wrapped here, the content stays alive after the cell
        // has let it go, so a test can still ask the page about it.
        return CComPtr<IAnnotation4Base>(of->GetCellContent(cell, &held) ? held : nullptr);
    }
    // A point of the cell left of its middle, beside a stroke centred there.
    static PointF Beside(IAnnotation4Table* of, int cell)
    {
        RectF box;
        EXPECT_EQ(of->GetCellBoundingBox(cell, box.X, box.Y, box.Width, box.Height), S_OK);
        return PointF(box.X + box.Width / 4, box.Y + box.Height / 2);
    }
    // Pressed in the first cell and dragged to the last, for every user.
    void DragSelect(IAnnotation4Table* of, int first, int last)
    {
        Down(0, Beside(of, first));
        Move(0, Beside(of, last));
        Up(0, Beside(of, last));
    }
    // The command of the table's menu, chosen with a right click on the cell.
    void FromMenu(IAnnotation4Table* of, int cell, CMD_TABLE command)
    {
        host.menuChoice = command;
        EXPECT_EQ(layer->OnRButtonDown(0, 0, Beside(of, cell)), S_OK);
        // Reset at once, since the host would otherwise send the same command again at the next
        // right click.
        host.menuChoice = CMD_TABLE(0);
    }
    // The delete of the selection, the objects of its cells among them, in
    // a record of the delete's type, as the delete commands give it.
    HRESULT DeleteSelection()
    {
        // The record is closed when the command object goes out of scope, after the delete has
        // given its answer, so the delete is one undo step by the time the caller goes on.
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), POINTER_ID(-1), 0);
        return All()->DoDelete();
    }
    // A text put on the page and dragged into the table's third cell, the
    // drop its own step: the text in `dropped`.
    void DropATextIntoTheThirdCell(CComPtr<IAnnotation4Base>& dropped)
    {
        dropped = Text(RectF(600, 400, 80, 30));
        const ANNOTATION_ID id = Put(dropped);
        host.dragged.RemoveAll();
        host.dragged.Add(id);
        DraggingInfo info;
        info.ids.Add(id);
        info.annotations.Add(dropped);
        info.startRects[id] = RectF(600, 400, 80, 30);
        const Contact contact = At(Centre(table, 2).X, Centre(table, 2).Y, 0);
        // Encloses the drag over the cell and the drop in one record of pointer 0, so a single
        // undo brings the text back to the page and empties the cell.
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(38), POINTER_ID(0), 0);
        ASSERT_EQ(layer->OnAnnotationsDragOver(contact, info), S_OK);
        DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
        ASSERT_EQ(layer->OnAnnotationsDragDropped(contact, info, action), S_OK);
    }
    // Each object of the table's cells, and each member of a group there,
    // that the page does not know: its id or its GUID names another object
    // on the page, or none.
    std::vector<std::string> Unknown(IAnnotation4Table* of)
    {
        std::vector<std::string> unknown;
        // A named function object, because the check calls itself for the members of a group, to
        // whatever depth groups are nested.
        std::function<void(IAnnotation4Base*, const std::string&)> check = [&](IAnnotation4Base* held,
                                                                               const std::string& where) {
            const ANNOTATION_ID id = IdOf(held);
            // It is not enough that the id exists: the object registered under it must be the very
            // one in the cell. A restored copy that carries the id of an older object would fail
            // here.
            if (id == -1 || model->FindInMasterList(id).p != held)
                unknown.push_back(where + " id " + std::to_string(id));
            const CAtlString guid = PageObjects::StringOf(held, PROPID_GUID);
            // An object without a GUID is passed over; one that has a GUID must be found by it as
            // the same object.
            if (!guid.IsEmpty() && model->AnnotationForGUID(guid).p != held)
                unknown.push_back(where + " guid");
            CComPtr<IAnnotation4List> members = PageObjects::ListOf(held);
            // For an object that is no group the list is null, and the loop ends before it asks
            // for a count.
            for (unsigned i = 0; members && i < members->GetCount(); ++i)
                check(members->GetSubAnnotationByIndex(i), where + " member " + std::to_string(i));
        };
        for (int cell = 0; cell < of->GetCellCount(); ++cell)
            if (CComPtr<IAnnotation4Base> held = Content(of, cell))
                check(held, "cell " + std::to_string(cell));
        return unknown;
    }

    CComPtr<IAnnotation4Table> table;
    ANNOTATION_ID tableId = -1;
    CComPtr<IAnnotation4Base> ink;
    ANNOTATION_ID inkId = -1;
};

// The second row deleted from the table's menu and the delete undone: the
// first cell's stroke, put back from the table's record, is one the page
// knows, so deleting the cell's objects takes it out, answers so, and undo
// and redo of that delete give it back and take it again.
TEST_F(TableLayerRestoredCellsTest, TheStrokeOfACellIsDeletedAfterAnotherRowsDeleteIsUndone)
{
    // Cells 2 and 3 are the second row of the table of two rows and two columns, so two cells
    // remain after the delete.
    DragSelect(table, 2, 3);
    ASSERT_EQ(AllUsersCells(), (std::vector<int>{2, 3}));
    FromMenu(table, 2, CMD_TABLE_DELETEROW);
    ASSERT_EQ(TableOnPage()->GetCellCount(), 2);
    Undo()->Undo();
    CComPtr<IAnnotation4Table> back = TableOnPage();
    ASSERT_EQ(IdOf(TableLayerSupport::ObjectOf(back)), tableId);
    ASSERT_EQ(back->GetCellCount(), 4);
    ASSERT_TRUE(Content(back, 0));

    Down(0, Beside(back, 0));
    Up(0, Beside(back, 0));
    ASSERT_EQ(AllUsersCells(), (std::vector<int>{0}));
    const HRESULT deleted = DeleteSelection();
    EXPECT_FALSE(Content(back, 0)) << "the stroke stays in its cell";
    // The answer has to match what happened to the cell: success with the stroke gone, or failure
    // with it still there.
    EXPECT_EQ(SUCCEEDED(deleted), !Content(back, 0)) << "the delete answered " << std::hex << deleted;

    Undo()->Undo();
    CComPtr<IAnnotation4Base> again = Content(back, 0);
    ASSERT_TRUE(again) << "undo of the delete left the cell empty";
    // Undo has to bring back the stroke under its old id, so that other records which name that id
    // still find it.
    EXPECT_EQ(IdOf(again), inkId);
    EXPECT_EQ(CPagePointBudget::StrokePointsOf(again), 40u);
    EXPECT_TRUE(Unknown(back).empty());
    Undo()->Redo();
    EXPECT_FALSE(Content(back, 0)) << "redo of the delete left the stroke";
}

// Every change that the table's record puts back, undone, redone and
// undone again: whatever the cells hold then (a stroke, a group of two, a
// text with its GUID) the page knows by its id and GUID, and the first
// cell's stroke is deleted from its cell.
TEST_F(TableLayerRestoredCellsTest, WhatTheCellsHoldAfterEachChangeIsUndoneOrRedoneIsKnownToThePage)
{
    const auto fromMenu = [this](int first, int last, CMD_TABLE command) {
        // Copies its arguments, since the step runs long after this call has returned.
        return [=] {
            DragSelect(table, first, last);
            FromMenu(table, first, command);
        };
    };
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"merge cells", fromMenu(0, 1, CMD_TABLE_MERGECELLS)},
        {"split a cell", fromMenu(0, 0, CMD_TABLE_SPLIT2X2)},
        {"insert a row", fromMenu(0, 1, CMD_TABLE_INSERTROW)},
        {"delete a row", fromMenu(2, 3, CMD_TABLE_DELETEROW)},
        {"insert a column", fromMenu(0, 2, CMD_TABLE_INSERTCOLUMN)},
        {"delete a column", fromMenu(1, 3, CMD_TABLE_DELETECOLUMN)},
        {"remove cells", fromMenu(2, 3, CMD_TABLE_REMOVECELLS)},
        {"make every cell the same size", fromMenu(0, 3, CMD_TABLE_SAMESIZE)},
        {"move the middle line",
         [this] {
             RectF first;
             table->GetCellBoundingBox(0, first.X, first.Y, first.Width, first.Height);
             // The middle of the first cell's right edge, which is the line between the two
             // columns; dragging it by 30 changes the layout but moves no content between cells.
             const PointF line(first.X + first.Width, first.Y + first.Height / 2);
             Down(0, line);
             Move(0, PointF(line.X + 30, line.Y));
             Up(0, PointF(line.X + 30, line.Y));
         }},
        {"drop a text into an empty cell",
         [this] {
             CComPtr<IAnnotation4Base> dropped;
             ASSERT_NO_FATAL_FAILURE(DropATextIntoTheThirdCell(dropped));
             ASSERT_TRUE(Content(table, 2));
         }},
        {"put a text into an empty cell, as table recognition does",
         [this] {
             CComPtr<IAnnotation4Base> text = Text(RectF(600, 400, 80, 30));
             // Entered in the page's list but not put on the page: the text goes straight into the
             // cell, without a drag.
             const ANNOTATION_ID id = controller->AddToMasterList(text, true);
             CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(38), POINTER_ID(-1), 0);
             ASSERT_EQ(controller->ReplaceTableContent(tableId, id, 2, true, POINTER_ID(-1)), S_OK);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Page and history are emptied before the new table is made, so the table is again the
        // page's first object and no undo can reach back into an earlier round.
        model->EmptyModel();
        Undo()->EmptyUndoRedoHistory(0);
        MakeTable();
        CComPtr<IAnnotation4Base> group = CreateAnnotationObject(ANNOTATION_COLLECTION, &document->folder);
        CComPtr<IAnnotation4List> members = PageObjects::ListOf(group);
        ASSERT_TRUE(members);
        for (float y : {500.0f, 520.0f})
            members->InsertAnnotation2(StraightPenStroke(20, y), -1);
        // The group's box is worked out after both strokes are in it; the cell places its content
        // by that box.
        members->RecalculateBoundingRect(true);
        controller->AddToMasterList(group, true);
        table->SetCellContent(1, group);
        CComPtr<IAnnotation4Base> words = Text(RectF(600, 50, 80, 30));
        controller->AddToMasterList(words, true);
        table->SetCellContent(3, words);
        // The starting state holds a stroke, a group, an empty cell and a text, all known to the
        // page. Without this check, a later gap could come from the setup instead of the change.
        ASSERT_TRUE(Unknown(table).empty());

        c.change();
        ASSERT_TRUE(Undo()->CanUndo());
        EXPECT_EQ(Unknown(TableOnPage()), std::vector<std::string>()) << "changed";
        for (const char* step : {"undone", "redone", "undone again"}) {
            SCOPED_TRACE(step);
            // The first letter picks the step: "redone" goes forward, "undone" and "undone again"
            // go back, so the round ends with the change undone and four cells on the table.
            if (step[0] == 'r')
                Undo()->Redo();
            else
                Undo()->Undo();
            EXPECT_EQ(Unknown(TableOnPage()), std::vector<std::string>());
        }
        CComPtr<IAnnotation4Table> back = TableOnPage();
        ASSERT_EQ(back->GetCellCount(), 4);
        // The earlier steps may have left cells selected. From an empty selection the tap surely
        // selects cell 0 instead of counting as a second tap on it.
        controller->DeselectSelectedTableCells();
        Down(0, Beside(back, 0));
        Up(0, Beside(back, 0));
        ASSERT_EQ(AllUsersCells(), (std::vector<int>{0}));
        EXPECT_EQ(DeleteSelection(), S_OK);
        EXPECT_FALSE(Content(back, 0)) << "the stroke stays in its cell";
    }
}

// A text dropped into a table that held nothing else, and the drop undone
// and redone: the page's answer on what it holds follows the table's record
// each time, the text that left the cell no longer on the page, the one put
// back on it.
TEST_F(TableLayerRestoredCellsTest, WhatThePageHoldsFollowsATablePutBackEmpty)
{
    // An id of -1 puts nothing into cell 0, so the ink is out and the table is empty before the
    // drop.
    ASSERT_EQ(controller->ReplaceTableContent(tableId, -1, 0, true, POINTER_ID(-1)), S_OK);
    // The emptying leaves the history too, so the undo below takes back the drop and nothing else.
    Undo()->EmptyUndoRedoHistory(0);
    CComPtr<IAnnotation4Base> dropped;
    ASSERT_NO_FATAL_FAILURE(DropATextIntoTheThirdCell(dropped));
    // The cell holds a copy of the dropped text, so there are two objects to follow: this one in
    // the cell and the original on the page. At each step just one of them may count as being on
    // the page.
    CComPtr<IAnnotation4Base> inCell = Content(table, 2);
    ASSERT_TRUE(inCell);
    EXPECT_TRUE(model->IsOnPage(inCell));

    Undo()->Undo();
    ASSERT_FALSE(Content(TableOnPage(), 2));
    EXPECT_TRUE(model->IsOnPage(dropped)) << "the text is not back on the page";
    EXPECT_FALSE(model->IsOnPage(inCell)) << "the text that left the cell is still held on the page";
    Undo()->Redo();
    // Read from the table again, because redo may put another object into the cell than the one
    // held from before the undo.
    CComPtr<IAnnotation4Base> back = Content(TableOnPage(), 2);
    ASSERT_TRUE(back);
    EXPECT_TRUE(model->IsOnPage(back)) << "the text put back in the cell is not held on the page";
    EXPECT_FALSE(model->IsOnPage(dropped));
}
