// Two pointers of the board each drag a table cell's ink through the page's
// whole layer chain, one while the other's drag runs: each drag is its own,
// and each ink leaves its cell for the cell it is dropped in, once.
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "../../Source/Libraries/libFoliosetDocument/tests/PenStrokeTestSupport.h"
#include "../../libAnnotation/tests/TempFileManagerStub.h"
#include "AnnotationKinds.h"
#include "CreationLayerTestSupport.h"
#include "IAnnotation4Table.h"
#include "PagePointBudget.h"
#include "UndoRedoManager.h"
#include "WhiteboardPageTestSupport.h"
#include "annotationtable.h"

namespace {

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;
using WhiteboardPage::ContactState;

// A page parent for the page's own drags: past the page's right edge it
// takes a drag over as a system drag, which the teacher calls off there. It
// sets its drop-on-self flag for every system drag of its own objects, only
// a move clearing it, and answers that flag to the page. (The program's view
// keeps such a flag for the drops it takes itself, and answers the page
// false.)
class CViewOfItsOwnDrags : public CRecordingPageParent
{
public:
    DRAGANDDROPACTION InvokeDragAndDrop(CAnnotationArray&, POINTER_ID) override
    {
        dropOnSelf = true;
        ++systemDrags;
        return DRAGANDDROPACTION_NONE;
    }
    bool GetDropOnSelf() const override { return dropOnSelf; }
    bool CanInitiateDragAndDrop(POINTER_ID, CPoint) override { return true; }
    bool PageWantsDragForPointer(PAGE_ID, POINTER_ID, CPoint point, CAtlArray<ANNOTATION_ID>*) override
    {
        return point.x >= 800;
    }
    // The work the page left to the main thread: the system drags.
    void RunQueued()
    {
        while (!queued.empty()) {
            boost::function<void()> work = queued.front();
            queued.pop_front();
            work();
        }
    }

    bool dropOnSelf = false;
    int systemDrags = 0;
};

class TableCellDragsOfTwoPointersTest : public ::testing::Test
{
protected:
    TableCellDragsOfTwoPointersTest()
    {
        RegisterBuiltInAnnotationKinds();
        // The page of the test, where undo finds it.
        boost::shared_ptr<CSinglePageList> pages(new CSinglePageList());
        pages->controller = fixture.controller;
        fixture.document->pageList = pages;
        fixture.page->Initialize(nullptr, fixture.services, &view, {}, fixture.model, fixture.controller, false);
        fixture.page->OnViewWindowResize(1024, 768);
    }
    ~TableCellDragsOfTwoPointersTest() override
    {
        // An outside drag over a page is every page's: leave none behind.
        fixture.page->OnDragLeave();
    }

    // A table of two rows of three cells at the place.
    CComPtr<IAnnotation4Table> AddTable(PointF place)
    {
        CComPtr<IAnnotation4Base> object;
        object.Attach(new CoAnnotationTable(nullptr, 2, 3));
        object->OffsetBoundingRect(place.X, place.Y);
        const ANNOTATION_ID id = fixture.controller->AddToMasterList(object, true);
        EXPECT_EQ(fixture.controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        CComPtr<IAnnotation4Table> table;
        object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p));
        return table;
    }
    // Ink of that many points into the cell; the middle of the ink.
    PointF Ink(IAnnotation4Table* table, int cell, size_t points)
    {
        CComPtr<IAnnotation4Base> ink = StraightPenStroke(points, 300);
        fixture.controller->AddToMasterList(ink, true);
        table->SetCellContent(cell, ink);
        RectF at;
        ink->get_RawPosition(&at);
        return PointF(at.X + at.Width / 2, at.Y + at.Height / 2);
    }
    static PointF Centre(IAnnotation4Table* table, int cell)
    {
        RectF box;
        EXPECT_EQ(table->GetCellBoundingBox(cell, box.X, box.Y, box.Width, box.Height), S_OK);
        return PointF(box.X + box.Width / 2, box.Y + box.Height / 2);
    }
    static long long Held(IAnnotation4Table* table, int cell)
    {
        IAnnotation4Base* content = nullptr;
        if (!table->GetCellContent(cell, &content) || content == nullptr)
            return -1;
        return static_cast<long long>(CPagePointBudget::StrokePointsOf(content));
    }

    // One board contact, in the window's coordinates as the board gives it.
    void Send(POINTER_ID pointer, ContactState state, PointF page)
    {
        const PointF window = fixture.page->ConvertFromThisPageDocToWindowCoords(page);
        ContactList list;
        list.Add(Contact(window.X, window.Y, pointer, 0, 0, state, nullptr, 0));
        fixture.page->OnMultiPointContact(context, list);
    }
    // Pressed on the ink and moved halfway to the target.
    void Start(POINTER_ID pointer, PointF from, PointF to)
    {
        Send(pointer, WhiteboardPage::ContactDown, from);
        for (int i = 1; i <= 4; ++i)
            Send(pointer, WhiteboardPage::ContactMove,
                 PointF(from.X + (to.X - from.X) * i / 8, from.Y + (to.Y - from.Y) * i / 8));
    }
    // The rest of the way, and let go there.
    void Finish(POINTER_ID pointer, PointF from, PointF to)
    {
        for (int i = 5; i <= 8; ++i)
            Send(pointer, WhiteboardPage::ContactMove,
                 PointF(from.X + (to.X - from.X) * i / 8, from.Y + (to.Y - from.Y) * i / 8));
        Send(pointer, WhiteboardPage::ContactUp, to);
    }

    // The page holds one object more than `objects`, the last a stroke of
    // that many points: what was let go over the page.
    void ExpectOnThePage(unsigned objects, unsigned points, const char* what)
    {
        ASSERT_EQ(fixture.model->GetForegroundAnnotationCount(), objects + 1) << what << " is not on the page";
        EXPECT_EQ(CPagePointBudget::StrokePointsOf(fixture.model->GetForegroundAnnotationByIndex(objects)), points);
    }

    // Pressed on the ink and carried across, past the page's right edge,
    // and let go there; then the work the page left to the main thread.
    void CarryPastTheEdge(POINTER_ID pointer, PointF ink)
    {
        const PointF beyond(900, ink.Y);
        Send(pointer, WhiteboardPage::ContactDown, ink);
        for (int i = 1; i <= 4; ++i)
            Send(pointer, WhiteboardPage::ContactMove, PointF(ink.X + (beyond.X - ink.X) * i / 4, ink.Y));
        Send(pointer, WhiteboardPage::ContactUp, beyond);
        view.RunQueued();
    }

    // Two everyday acts before a cell drag: a system drag of the page's own
    // objects (the ink of the cell, carried past the page's edge) called
    // off, and a file from another program dropped on the page there.
    void CallOffASystemDragAndDropAFile(IAnnotation4Table* table, int cell, PointF ink, PointF file)
    {
        const long long points = Held(table, cell);
        CarryPastTheEdge(3, ink);
        ASSERT_EQ(view.systemDrags, 1) << "the drag is not handed to the view";
        ASSERT_EQ(Held(table, cell), points) << "the called-off drag took the ink";

        const PointF at = fixture.page->ConvertFromThisPageDocToWindowCoords(file);
        const tagPOINT point{LONG(at.X), LONG(at.Y)};
        fixture.page->OnDragEnter(FSK_DRAG_IMAGE, boost::shared_ptr<SDImage>(), true, point);
        fixture.page->OnDragOver(FSK_DRAG_IMAGE, true, point);
        fixture.page->RemoveDragDropFeedback(point);
        ASSERT_FALSE(fixture.page->IsDropOnContainer(FSK_DRAG_IMAGE, point));
        // The picture the file makes, where it was dropped.
        fixture.Place(ANNOTATION_RASTERIMAGE, RectF(file.X, file.Y, 40, 30));
    }

    CViewOfItsOwnDrags view;
    CInitialisedPage fixture;
    QImage image{QImage(32, 32, QImage::Format_ARGB32_Premultiplied)};
    boost::shared_ptr<SDGraphicsContext> context{new SDGraphicsContext(&image)};
};

} // namespace

// Pointer 1 drags the ink of one table's first cell towards another table;
// meanwhile pointer 2 presses another cell's ink, of the same table or of a
// third, and drags it too. Whichever lets go first, each ink lands in the
// cell it is dropped in, or on the page, and leaves its own: none stands in two cells, and
// the page holds its points once.
TEST_F(TableCellDragsOfTwoPointersTest, EachPointersCellDragMovesItsOwnInkOnce)
{
    const struct {
        const char* name;
        bool secondFromSameTable;
        bool firstDropsFirst;
        bool firstOntoThePage;
    } cases[] = {
        {"the second ink in a third table, the first dropped first", false, true, false},
        {"the second ink in a third table, the second dropped first", false, false, false},
        {"the second ink beside the first, the first dropped first", true, true, false},
        {"the second ink beside the first, the second dropped first", true, false, false},
        {"the first ink dropped first onto the page", false, true, true},
        {"the first ink dropped onto the page after the second", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.model->EmptyModel();
        CComPtr<IAnnotation4Table> source = AddTable(PointF(50, 50));
        CComPtr<IAnnotation4Table> target = AddTable(PointF(50, 450));
        CComPtr<IAnnotation4Table> third = c.secondFromSameTable ? source : AddTable(PointF(450, 50));
        const int secondCell = c.secondFromSameTable ? 5 : 0;
        const PointF first = Ink(source, 0, 40);
        const PointF second = Ink(third, secondCell, 25);
        const size_t points = CPagePointBudget::StrokePointsOn(*fixture.model);
        ASSERT_EQ(points, 65u);
        const PointF firstTo = c.firstOntoThePage ? PointF(650, 750) : Centre(target, 1);
        const unsigned objects = fixture.model->GetForegroundAnnotationCount();
        // The first ink where it was dropped.
        auto firstLanded = [&] {
            if (!c.firstOntoThePage)
                return Held(target, 1) == 40;
            const unsigned now = fixture.model->GetForegroundAnnotationCount();
            return now == objects + 1 &&
                   CPagePointBudget::StrokePointsOf(fixture.model->GetForegroundAnnotationByIndex(now - 1)) == 40;
        };
        const PointF secondTo = Centre(target, 5);

        Start(1, first, firstTo);
        Start(2, second, secondTo);
        if (c.firstDropsFirst) {
            Finish(1, first, firstTo);
            EXPECT_EQ(Held(source, 0), -1) << "the first ink stays in its cell";
            EXPECT_TRUE(firstLanded()) << "the first ink is not where it was dropped";
            Finish(2, second, secondTo);
        } else {
            Finish(2, second, secondTo);
            EXPECT_EQ(Held(third, secondCell), -1) << "the second ink stays in its cell";
            EXPECT_EQ(Held(target, 5), 25) << "the second ink is not dropped in its target";
            Finish(1, first, firstTo);
        }

        EXPECT_EQ(Held(source, 0), -1) << "the first ink stays in its cell";
        EXPECT_TRUE(firstLanded()) << "the first ink is not where it was dropped";
        EXPECT_EQ(Held(third, secondCell), -1) << "the second ink stays in its cell";
        EXPECT_EQ(Held(target, 5), 25) << "the second ink is not dropped in its target";
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), points);
        EXPECT_TRUE(fixture.document->refused.empty());
    }
}

// A board's frame lists every contact it saw at once: pointer 1 lets go of
// its ink over another table's cell, or over the page, in the very frame in
// which pointer 2 touches the page. The touch comes through the layers
// before the drop that the release brings, yet the ink leaves its cell
// once for where it is dropped.
TEST_F(TableCellDragsOfTwoPointersTest, AReleaseAndAnotherPointersTouchInOneFrameMoveTheInkOnce)
{
    for (bool ontoThePage : {false, true}) {
        SCOPED_TRACE(ontoThePage ? "the ink let go over the page" : "the ink let go over a cell");
        fixture.model->EmptyModel();
        CComPtr<IAnnotation4Table> source = AddTable(PointF(50, 50));
        CComPtr<IAnnotation4Table> target = AddTable(PointF(50, 450));
        const PointF first = Ink(source, 0, 40);
        const PointF to = ontoThePage ? PointF(650, 750) : Centre(target, 1);
        const PointF touch(700, 300);
        const unsigned objects = fixture.model->GetForegroundAnnotationCount();

        Start(1, first, to);
        for (int i = 5; i <= 8; ++i)
            Send(1, WhiteboardPage::ContactMove,
                 PointF(first.X + (to.X - first.X) * i / 8, first.Y + (to.Y - first.Y) * i / 8));
        const PointF up = fixture.page->ConvertFromThisPageDocToWindowCoords(to);
        const PointF down = fixture.page->ConvertFromThisPageDocToWindowCoords(touch);
        ContactList frame;
        frame.Add(Contact(up.X, up.Y, 1, 0, 0, WhiteboardPage::ContactUp, nullptr, 0));
        frame.Add(Contact(down.X, down.Y, 2, 0, 0, WhiteboardPage::ContactDown, nullptr, 0));
        fixture.page->OnMultiPointContact(context, frame);
        Send(2, WhiteboardPage::ContactUp, touch);

        EXPECT_EQ(Held(source, 0), -1) << "the ink stays in its cell";
        if (ontoThePage) {
            ASSERT_NO_FATAL_FAILURE(ExpectOnThePage(objects, 40, "the ink"));
        } else {
            EXPECT_EQ(Held(target, 1), 40) << "the ink is not dropped in its target";
        }
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 40u);
        EXPECT_TRUE(fixture.document->refused.empty());
    }
}

// One pointer drags two cells of a table, which travel as a table and may
// not go into a cell; meanwhile another pointer drags a cell's ink to a cell
// of another table and lets go there first. The ink goes into that cell,
// whatever the other pointer drags, the mouse's drag as a contact's.
TEST_F(TableCellDragsOfTwoPointersTest, AnInkDroppedOnACellGoesInWhileAnotherPointerDragsCellsThatMayNot)
{
    const struct {
        const char* name;
        POINTER_ID cells, ink;
    } cases[] = {
        {"the mouse drags the cells, a contact the ink", 0, 1},
        {"a contact drags the cells, another contact the ink", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.model->EmptyModel();
        CComPtr<IAnnotation4Table> source = AddTable(PointF(50, 50));
        CComPtr<IAnnotation4Table> target = AddTable(PointF(50, 450));
        CComPtr<IAnnotation4Table> third = AddTable(PointF(450, 50));
        Ink(third, 0, 10);
        Ink(third, 1, 12);
        const PointF ink = Ink(source, 0, 25);
        CAtlArray<int> both;
        both.Add(0);
        both.Add(1);
        third->SelectCells(both);
        fixture.controller->GetAllUsersPageSelection()->SetTableSelection(third, both);
        const PointF cellsFrom = Centre(third, 0), cellsTo(650, 750), inkTo = Centre(target, 1);
        const unsigned objects = fixture.model->GetForegroundAnnotationCount();

        Start(c.cells, cellsFrom, cellsTo);
        Start(c.ink, ink, inkTo);
        Finish(c.ink, ink, inkTo);
        EXPECT_EQ(Held(source, 0), -1) << "the ink stays in its cell";
        EXPECT_EQ(Held(target, 1), 25) << "the ink is not dropped in its target";
        EXPECT_EQ(fixture.model->GetForegroundAnnotationCount(), objects) << "the ink lands on the page";
        Finish(c.cells, cellsFrom, cellsTo);

        EXPECT_EQ(Held(third, 0), 10) << "cells that travel as a table are copied";
        EXPECT_EQ(Held(third, 1), 12) << "cells that travel as a table are copied";
        EXPECT_EQ(Held(target, 1), 25);
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 69u);
        EXPECT_TRUE(fixture.document->refused.empty());
    }
}

// Each pointer's cell drag is one undo step of its own, closed by its own
// release, whichever pointer lets go first: none is left open to swallow
// what its pointer does next.
TEST_F(TableCellDragsOfTwoPointersTest, EachPointersCellDragIsAStepOfItsOwn)
{
    for (bool firstDropsFirst : {true, false}) {
        SCOPED_TRACE(firstDropsFirst ? "the first dropped first" : "the second dropped first");
        fixture.model->EmptyModel();
        CComPtr<IAnnotation4Table> source = AddTable(PointF(50, 50));
        CComPtr<IAnnotation4Table> target = AddTable(PointF(50, 450));
        CComPtr<IAnnotation4Table> third = AddTable(PointF(450, 50));
        const PointF first = Ink(source, 0, 40);
        const PointF second = Ink(third, 0, 25);
        CUndoRedoManager* undo = fixture.document->GetUndoRedoManager();
        undo->EmptyUndoRedoHistory(0);
        const PointF firstTo = Centre(target, 1), secondTo = Centre(target, 5);

        Start(1, first, firstTo);
        Start(2, second, secondTo);
        if (firstDropsFirst) {
            Finish(1, first, firstTo);
            Finish(2, second, secondTo);
        } else {
            Finish(2, second, secondTo);
            Finish(1, first, firstTo);
        }

        EXPECT_EQ(Held(target, 1), 40);
        EXPECT_EQ(Held(target, 5), 25);
        EXPECT_FALSE(undo->GetUndoRedoRecord(1)) << "the first pointer's step is left open";
        EXPECT_FALSE(undo->GetUndoRedoRecord(2)) << "the second pointer's step is left open";
        EXPECT_EQ(undo->GetUndoCount(), 2u);
        undo->EmptyUndoRedoHistory(0);
    }
}

// Pointer 2 drags the ink out of a cell; meanwhile pointer 1 drops its own
// ink into that very cell, in place of the ink still standing there. When
// pointer 2 lets go, onto the page or into another table's cell, its ink
// lands there, and the cell keeps the ink pointer 1 dropped in it.
TEST_F(TableCellDragsOfTwoPointersTest, AnInkDroppedInTheCellAnotherPointerDragsOutOfStaysThere)
{
    for (bool ontoThePage : {true, false}) {
        SCOPED_TRACE(ontoThePage ? "the second ink let go over the page" : "the second ink let go over a cell");
        fixture.model->EmptyModel();
        CComPtr<IAnnotation4Table> source = AddTable(PointF(50, 50));
        CComPtr<IAnnotation4Table> target = AddTable(PointF(50, 450));
        CComPtr<IAnnotation4Table> third = AddTable(PointF(450, 50));
        const PointF first = Ink(source, 0, 40);
        const PointF second = Ink(third, 0, 25);
        const PointF firstTo = Centre(third, 0);
        const PointF secondTo = ontoThePage ? PointF(650, 750) : Centre(target, 1);
        const unsigned objects = fixture.model->GetForegroundAnnotationCount();

        Start(2, second, secondTo);
        Start(1, first, firstTo);
        Finish(1, first, firstTo);
        ASSERT_EQ(Held(third, 0), 40) << "the first ink is not dropped in the cell";
        Finish(2, second, secondTo);

        EXPECT_EQ(Held(source, 0), -1) << "the first ink stays in its cell";
        EXPECT_EQ(Held(third, 0), 40) << "the first ink is taken out of the cell it was dropped in";
        if (ontoThePage) {
            ASSERT_NO_FATAL_FAILURE(ExpectOnThePage(objects, 25, "the second ink"));
        } else {
            EXPECT_EQ(Held(target, 1), 25) << "the second ink is not dropped in its target";
        }
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 65u);
        EXPECT_TRUE(fixture.document->refused.empty());
    }
}

// After a called-off system drag of the page's own objects and a file
// dropped on the page from another program, pointer 2 drags a cell's ink
// towards the page; meanwhile pointer 1 drops its own ink into that cell.
// Pointer 2 lets go over the page: its ink lands there and pointer 1's stays
// in the cell. Undo takes pointer 2's ink off the page, then gives each ink
// its own cell back; redo makes both moves again.
TEST_F(TableCellDragsOfTwoPointersTest, AnInkDroppedInADraggedCellStaysAfterASystemDragAndAFileDrop)
{
    CComPtr<IAnnotation4Table> source = AddTable(PointF(50, 50));
    CComPtr<IAnnotation4Table> target = AddTable(PointF(50, 450));
    const PointF second = Ink(source, 0, 25);
    const PointF first = Ink(target, 0, 40);
    ASSERT_NO_FATAL_FAILURE(CallOffASystemDragAndDropAFile(source, 0, second, PointF(600, 300)));
    ASSERT_TRUE(view.dropOnSelf);
    CUndoRedoManager* undo = fixture.document->GetUndoRedoManager();
    undo->EmptyUndoRedoHistory(0);
    const unsigned objects = fixture.model->GetForegroundAnnotationCount();
    const PointF onThePage(650, 750);
    const PointF cell = Centre(source, 0);

    Start(2, second, onThePage);
    Start(1, first, cell);
    Finish(1, first, cell);
    ASSERT_EQ(Held(source, 0), 40) << "the first ink is not dropped in the cell";
    Finish(2, second, onThePage);

    EXPECT_EQ(Held(source, 0), 40) << "the first ink leaves the cell it was dropped in";
    EXPECT_EQ(Held(target, 0), -1);
    ASSERT_NO_FATAL_FAILURE(ExpectOnThePage(objects, 25, "the second ink"));
    EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 65u);

    undo->Undo();
    EXPECT_EQ(fixture.model->GetForegroundAnnotationCount(), objects) << "undone: the second ink stays on the page";
    EXPECT_EQ(Held(source, 0), 40) << "undone";
    EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 40u) << "undone";
    undo->Undo();
    EXPECT_EQ(Held(source, 0), 25) << "both undone";
    EXPECT_EQ(Held(target, 0), 40) << "both undone";
    EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 65u) << "both undone";
    undo->Redo();
    undo->Redo();
    EXPECT_EQ(Held(source, 0), 40) << "redone";
    EXPECT_EQ(fixture.model->GetForegroundAnnotationCount(), objects + 1) << "redone";
    EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 65u) << "redone";
    EXPECT_TRUE(fixture.document->refused.empty());
    undo->EmptyUndoRedoHistory(0);
}

// After the same two acts, a cell's ink carried past the page's edge is a
// system drag of its own, which the teacher calls off: the ink stays in
// its cell.
TEST_F(TableCellDragsOfTwoPointersTest, ACellsInkInACalledOffSystemDragStaysInItsCell)
{
    CComPtr<IAnnotation4Table> source = AddTable(PointF(50, 50));
    const PointF ink = Ink(source, 0, 25);
    ASSERT_NO_FATAL_FAILURE(CallOffASystemDragAndDropAFile(source, 0, ink, PointF(600, 300)));

    CarryPastTheEdge(2, ink);

    ASSERT_EQ(view.systemDrags, 2);
    EXPECT_EQ(Held(source, 0), 25) << "the ink leaves the lesson";
    EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 25u);
}

// Pointer 1 presses a cell's ink and drags it; pointer 2 presses the same
// ink, which still stands in its cell, and drags it to another cell. Both
// let go, either first: the ink is moved once, where pointer 1 lets go.
TEST_F(TableCellDragsOfTwoPointersTest, AnInkOnePointerDragsIsNotTakenUpByAnother)
{
    const struct {
        const char* name;
        bool firstOntoThePage;
        bool firstLetsGoFirst;
    } cases[] = {
        {"into a cell, pointer 1 lets go first", false, true},
        {"into a cell, pointer 2 lets go first", false, false},
        {"onto the page, pointer 1 lets go first", true, true},
        {"onto the page, pointer 2 lets go first", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.model->EmptyModel();
        CComPtr<IAnnotation4Table> source = AddTable(PointF(50, 50));
        CComPtr<IAnnotation4Table> target = AddTable(PointF(50, 450));
        CComPtr<IAnnotation4Table> third = AddTable(PointF(450, 50));
        const PointF ink = Ink(source, 0, 40);
        CUndoRedoManager* undo = fixture.document->GetUndoRedoManager();
        undo->EmptyUndoRedoHistory(0);
        const unsigned objects = fixture.model->GetForegroundAnnotationCount();
        const PointF firstTo = c.firstOntoThePage ? PointF(650, 750) : Centre(target, 1);
        const PointF secondTo = Centre(third, 4);

        Start(1, ink, firstTo);
        Start(2, ink, secondTo);
        if (c.firstLetsGoFirst) {
            Finish(1, ink, firstTo);
            Finish(2, ink, secondTo);
        } else {
            Finish(2, ink, secondTo);
            Finish(1, ink, firstTo);
        }

        EXPECT_EQ(Held(source, 0), -1) << "the ink stays in its cell";
        EXPECT_EQ(Held(third, 4), -1) << "the ink is taken up again";
        if (c.firstOntoThePage) {
            ASSERT_NO_FATAL_FAILURE(ExpectOnThePage(objects, 40, "the ink"));
        } else {
            EXPECT_EQ(Held(target, 1), 40) << "the ink is not where pointer 1 let go";
            EXPECT_EQ(fixture.model->GetForegroundAnnotationCount(), objects);
        }
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 40u);
        while (undo->CanUndo())
            undo->Undo();
        EXPECT_EQ(Held(source, 0), 40) << "undone";
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 40u) << "undone";
        EXPECT_TRUE(fixture.document->refused.empty());
        undo->EmptyUndoRedoHistory(0);
    }
}

// The objects a working folder makes of dropped files: those given.
class CFolderOfDroppedFiles : public CTempFileManagerStub
{
public:
    COrvelFilePath GetPathNameForToken(const CAtlString&) override { return COrvelFilePath(); }
    HRESULT CopyFileToWorkingSet(const COrvelFilePath&, const CAtlString&, CAtlString&) override { return E_NOTIMPL; }
    COrvelDirectoryPath GetImagesDirectoryPath() override { return COrvelDirectoryPath(); }
    COrvelFilePath CreateAbsoluteFilePathFromToken(const CAtlString&) override { return COrvelFilePath(); }
    HRESULT CreateAnnotationsOnFiles(const COrvelFilePathArray&, CAnnotationArray& objects) override
    {
        for (CComPtr<IAnnotation4Base>& object : made)
            objects.Add(object);
        return S_OK;
    }
    std::vector<CComPtr<IAnnotation4Base>> made;
};

// Pointer 2 drags a cell's ink towards the page; meanwhile a file from
// another program, which makes an ink of its own, is dropped into that cell.
// Pointer 2 lets go over the page: its ink lands there and the file's stays
// in the cell. Undo takes the ink off the page, then the file's out of the
// cell, which has its ink back.
TEST_F(TableCellDragsOfTwoPointersTest, AnInkDraggedOutOfACellAFileIsDroppedIntoLandsOnThePage)
{
    CComPtr<IAnnotation4Table> source = AddTable(PointF(50, 50));
    const PointF ink = Ink(source, 0, 25);
    CUndoRedoManager* undo = fixture.document->GetUndoRedoManager();
    undo->EmptyUndoRedoHistory(0);
    const unsigned objects = fixture.model->GetForegroundAnnotationCount();
    const PointF onThePage(650, 750);

    Start(2, ink, onThePage);
    CFolderOfDroppedFiles folder;
    folder.made.push_back(StraightPenStroke(10, 300));
    fixture.document->folder = &folder;
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(CAtlString(L"/tmp/lesson-ink.svg")));
    // As the view takes a drop from another program.
    const PointF at = fixture.page->ConvertFromThisPageDocToWindowCoords(Centre(source, 0));
    const tagPOINT point{LONG(at.X), LONG(at.Y)};
    fixture.page->OnDragEnter(FSK_DRAG_IMAGE, boost::shared_ptr<SDImage>(), true, point);
    fixture.page->OnDragOver(FSK_DRAG_IMAGE, true, point);
    fixture.page->RemoveDragDropFeedback(point);
    ASSERT_TRUE(fixture.page->IsDropOnContainer(FSK_DRAG_IMAGE, point));
    const int command = undo->StartCommand(tagUNDOREDOTYPE(38), POINTER_ID(0), 0, CAtlString());
    EXPECT_EQ(fixture.page->HandleDropOnContainer(FSK_DRAG_IMAGE, point, files, false, 0), S_OK);
    undo->FinishCommand(command, POINTER_ID(0));
    fixture.document->folder = nullptr;
    ASSERT_EQ(Held(source, 0), 10) << "the file's ink is not in the cell";
    Finish(2, ink, onThePage);

    EXPECT_EQ(Held(source, 0), 10) << "the file's ink leaves the cell";
    ASSERT_NO_FATAL_FAILURE(ExpectOnThePage(objects, 25, "the dragged ink"));
    EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 35u);

    undo->Undo();
    EXPECT_EQ(fixture.model->GetForegroundAnnotationCount(), objects) << "undone: the ink stays on the page";
    EXPECT_EQ(Held(source, 0), 10) << "undone";
    undo->Undo();
    EXPECT_EQ(Held(source, 0), 25) << "both undone";
    EXPECT_EQ(CPagePointBudget::StrokePointsOn(*fixture.model), 25u) << "both undone";
    EXPECT_TRUE(fixture.document->refused.empty());
    undo->EmptyUndoRedoHistory(0);
}
