/*
 * Drives a drag-and-drop layer directly with contacts and with the enter, over, leave and drop
 * calls of a system drag, and checks where the objects end up. The fixture links the layer, its
 * host and a drop target, and turns the document's notifications into strings, rectangles and id
 * lists. A drag starts with Start or StartDragWithNewAnnotations, follows Move, and finishes with
 * Release, a cancel or a system drag that the host queues. The recordings add up during a test, so
 * they are cleared before a step that is to be judged alone.
 */
#include <gtest/gtest.h>

#include <QPixmap>

#include "DragDropTestSupport.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"

using WhiteboardPage::Contact;
using WhiteboardPageLayers::DraggingInfo;

namespace {

class DragDropLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        RegisterBuiltInAnnotationKinds();
        document->pages->controller = controller;
        // Without snapping the objects follow the pointer exactly, which the positions expected in
        // most tests rely on. The snapping test turns it back on for itself.
        document->uiState->SetSnap(false);
        host.document = document;
        host.model = model;
        host.controller = controller;
        layer.reset(new CDragDropLayer(boost::shared_ptr<IToolManager>(), document->uiState.get(), &host,
                                       NULL_PAGE_LAYER, false));
        // Layer and host refer to each other: the layer takes the host's address when it is built,
        // so the host can be given the layer and the target only afterwards.
        target.reset(new CDropTargetLayer(layer));
        host.top = target;
        host.layer = layer;
        Listen();
    }
    void TearDown() override
    {
        // The links are undone in the reverse order of SetUp: first the host's pointers, then the
        // target that was built on the layer, then the layer itself.
        host.top.reset();
        host.layer.reset();
        target.reset();
        layer.reset();
    }

    // Each event becomes a string that starts with its number, so a test can compare whole
    // sequences or count one kind by its prefix. The listeners capture the fixture and write into
    // its members.
    void Listen()
    {
        CFoliosetNotifier* n = document->GetNotifier();
        const auto normal = ListenerPriority::Normal;
        n->RefreshScreen.addEventListener([this](PAGE_ID, tagRECT r) { repaints.push_back(CRect(r)); }, normal);
        // A null rectangle is recorded as plain "96" and a given one as "96 area", so a test can
        // tell the two forms apart.
        n->PageRectInvalidated.addEventListener([this](PAGE_ID, CRect* r) { events.push_back(r ? "96 area" : "96"); },
                                                normal);
        n->DndStart.addEventListener(
            [this](PAGE_ID, const POINTER_ID& p, const CPoint&, const CAtlArray<ANNOTATION_ID>&) {
                events.push_back("30 pointer " + std::to_string(p));
            },
            normal);
        n->DndDrag.addEventListener(
            [this](PAGE_ID, const POINTER_ID&, const CPoint& at, const CAtlArray<ANNOTATION_ID>&) {
                events.push_back("31 " + std::to_string(at.x) + "," + std::to_string(at.y));
            },
            normal);
        n->DndDrop.addEventListener(
            [this](PAGE_ID, const POINTER_ID&, const CPoint&, const CAtlArray<ANNOTATION_ID>&, bool taken) {
                events.push_back(taken ? "32 taken" : "32 left");
            },
            normal);
        n->DndAbort.addEventListener(
            [this](PAGE_ID, const POINTER_ID&, const CAtlArray<ANNOTATION_ID>&) { events.push_back("33"); }, normal);
        n->AnnotationMoving.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, const float, const float) {
                events.push_back("34 " + std::to_string(id));
            },
            normal);
        // The ids are copied out of the array because it is passed by reference and belongs to the
        // code that fires the event.
        n->AnnotationsRemoved.addEventListener(
            [this](PAGE_ID, CAtlArray<ANNOTATION_ID>& ids) { removed.push_back(Ids(ids)); }, normal);
        // Kept apart from the "34" strings: those report steps while dragging, whereas this event
        // reports the finished move made through the controller. A drag in progress must leave
        // this list empty.
        n->AnnotationMoved.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, RectF, RectF, const POINTER_ID& p) {
                controllerMoves.push_back({id, p});
            },
            normal);
    }

    // A page object of fixed bounds, on top of the page.
    ANNOTATION_ID Place(RectF bounds, bool flash = false, bool cloner = false)
    {
        CComPtr<CPageObject> object = MakeObject(ANNOTATION_TYPE(3), bounds);
        object->offersMovie = flash;
        const ANNOTATION_ID id = model->AddToMasterList(AsBase(object), true);
        EXPECT_EQ(model->AddToForeground(id, 0xFFFFFFFFu), S_OK);
        // Placing an object on the page ends its being a cloner.
        if (cloner)
            object->PutProperty(CBoolProp(PROPID_CLONER, true));
        return id;
    }
    // Unlike Place, this leaves the object out of the model altogether.
    // StartDragWithNewAnnotations registers it and gives it its id.
    CComPtr<CPageObject> NewObject(RectF bounds, bool flash = false)
    {
        CComPtr<CPageObject> object = MakeObject(ANNOTATION_TYPE(3), bounds);
        object->offersMovie = flash;
        return object;
    }
    // Reads the position from the master list and not from the page, so it also works for an
    // object that a drop has taken off the page. The id must be known there, since the result is
    // used without a check.
    RectF Where(ANNOTATION_ID id)
    {
        RectF raw;
        model->FindInMasterList(id)->get_RawPosition(&raw);
        return raw;
    }
    // A negative index means the object is not in the foreground. It may still be in the master
    // list.
    bool OnPage(ANNOTATION_ID id) { return model->GetForegroundAnnotationIndex(id) >= 0; }
    static Contact At(float x, float y, POINTER_ID pointer = 0, uint32_t options = 0,
                      WhiteboardPage::ContactState state = WhiteboardPage::ContactMove)
    {
        return Contact(x, y, pointer, 1, 0, state, nullptr, options);
    }
    // Begins the drag on the layer itself without a press contact. The point given here is the one
    // later moves are measured from: starting at 105 and moving to 205 shifts the objects by 100.
    void Start(std::vector<ANNOTATION_ID> ids, float x, float y, POINTER_ID pointer = 0)
    {
        CAtlArray<ANNOTATION_ID> list;
        for (ANNOTATION_ID id : ids)
            list.Add(id);
        layer->StartDrag(CPageLayer::Context(), At(x, y, pointer), list, false);
    }
    HRESULT Move(float x, float y, POINTER_ID pointer = 0, uint32_t options = 0)
    {
        return layer->OnSingleContactMove(CPageLayer::Context(), At(x, y, pointer, options));
    }
    HRESULT Release(float x, float y, POINTER_ID pointer = 0)
    {
        return layer->OnSingleContactUp(CPageLayer::Context(), At(x, y, pointer, 0, WhiteboardPage::ContactUp));
    }
    CUndoRedoManager* Undo() { return document->GetUndoRedoManager(); }
    // Records are kept by pointer, so an open record of one pointer says nothing about another's.
    bool RecordOpen(POINTER_ID pointer) { return bool(Undo()->GetUndoRedoRecord(pointer)); }
    // Matches by prefix, so "32" would count both "32 taken" and "32 left", and "96" would include
    // "96 area". Each comparison adds 0 or 1.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& e : events)
            n += e.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    struct ControllerMove {
        ANNOTATION_ID id;
        POINTER_ID pointer;
    };

    // Members are initialised in the order they are declared, so the document has to come before
    // the model, and both before the controller that is built from them.
    boost::shared_ptr<CDragDropDocument> document{new CDragDropDocument()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    CDragDropHost host;
    // Declared after the host whose address it keeps, so it would also be destroyed before the
    // host.
    boost::shared_ptr<CDragDropLayer> layer;
    boost::shared_ptr<CDropTargetLayer> target;
    std::vector<CRect> repaints;
    std::vector<std::string> events;
    std::vector<std::vector<ANNOTATION_ID>> removed;
    std::vector<ControllerMove> controllerMoves;
};

// Compares the top left corner only, with the small rounding tolerance of EXPECT_FLOAT_EQ. A
// change of size would go unnoticed here.
void ExpectAt(const RectF& r, float x, float y)
{
    EXPECT_FLOAT_EQ(r.X, x);
    EXPECT_FLOAT_EQ(r.Y, y);
}

} // namespace

// --- Drags inside the page ----------------------------------------------------

TEST_F(DragDropLayerTest, ADragMovesTheObjectsInPlaceAndTheDropIsOneUndoableControllerMove)
{
    const ANNOTATION_ID a = Place(RectF(100, 100, 50, 40));
    const ANNOTATION_ID b = Place(RectF(200, 100, 20, 20));
    Start({a, b}, 110, 110);
    EXPECT_EQ(events, std::vector<std::string>{"30 pointer 0"});
    DraggingInfo& info = layer->GetDragContext(0);
    EXPECT_EQ(info.startPoint, CPoint(110, 110));
    EXPECT_EQ(info.targets.GetCount(), 0u);
    // The group spans from the left edge of the first object, 100, to the right edge of the
    // second, 220.
    EXPECT_FLOAT_EQ(info.groupRect.Width, 120.0f);
    EXPECT_EQ(info.startRects.size(), 2u);

    EXPECT_EQ(Move(130, 150), S_OK);
    EXPECT_EQ(Move(160, 170), S_OK);
    // The pointer has gone from (110, 110) to (160, 170), so both objects are shifted by (50, 60)
    // from where they started, not by the last step alone.
    ExpectAt(Where(a), 150, 160);
    ExpectAt(Where(b), 250, 160);
    // In place: no controller, no undo record, until the drop.
    EXPECT_TRUE(controllerMoves.empty());
    EXPECT_FALSE(Undo()->CanUndo());
    EXPECT_EQ(Count("31"), 2);
    // One event per object and step: two objects times two moves.
    EXPECT_EQ(Count("34"), 4);
    EXPECT_EQ(target->overs, 2);

    events.clear();
    EXPECT_EQ(Release(170, 180), S_OK);
    ExpectAt(Where(a), 160, 170);
    ExpectAt(Where(b), 260, 170);
    // The drop reports one controller move per object, yet both belong to the same undo record,
    // which the single Undo below relies on.
    ASSERT_EQ(controllerMoves.size(), 2u);
    EXPECT_EQ(controllerMoves[0].pointer, 0);
    // The put-down fires no step events of its own.
    EXPECT_EQ(Count("31"), 0);
    EXPECT_EQ(Count("34"), 0);
    EXPECT_EQ(Count("32 left"), 1);
    // Asking for the context of a pointer whose drag is over gives an empty one rather than
    // failing.
    EXPECT_TRUE(layer->GetDragContext(0).ids.IsEmpty());

    ASSERT_TRUE(Undo()->CanUndo());
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(38));
    Undo()->Undo();
    ExpectAt(Where(a), 100, 100);
    ExpectAt(Where(b), 200, 100);
    EXPECT_FALSE(Undo()->CanUndo());
}

TEST_F(DragDropLayerTest, AStepThatDoesNotMoveTheGroupFiresNothing)
{
    const ANNOTATION_ID a = Place(RectF(100, 100, 50, 40));
    Start({a}, 110, 110);
    // Start has already fired its "30" event, so the lists are emptied to leave just what the step
    // itself causes.
    events.clear();
    repaints.clear();
    Move(110, 110);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(repaints.empty());

    // With snapping on, a step that the snap absorbs keeps the group where
    // it is: nothing moves, nothing is reported.
    Place(RectF(300, 300, 50, 50));
    document->uiState->SetSnap(true);
    document->uiState->SetShowGuides(true);
    Start({a}, 110, 110);
    Move(305, 110);  // left edge 295: snaps to the other's left edge at 300
    ExpectAt(Where(a), 300, 100);
    EXPECT_TRUE(layer->GetDragContext(0).guidesActive);
    events.clear();
    repaints.clear();
    Move(307, 110);  // 297: still snapped to 300
    ExpectAt(Where(a), 300, 100);
    EXPECT_EQ(Count("31"), 0);
    EXPECT_TRUE(repaints.empty());
}

TEST_F(DragDropLayerTest, AMoveOfAPointerThatDragsNothingIsNotTaken)
{
    // Pointer 4 has started no drag. Its move is answered E_FAIL while the host has a top layer
    // and S_OK once that is gone, whereas its release is answered E_FAIL even then.
    EXPECT_EQ(Move(10, 10, 4), E_FAIL);
    host.top.reset();
    EXPECT_EQ(Move(10, 10, 4), S_OK);
    EXPECT_EQ(Release(10, 10, 4), E_FAIL);
}

TEST_F(DragDropLayerTest, TwoPointersDragTheirOwnObjectsAndTheMouseComesFirstInTheDraggedIds)
{
    const ANNOTATION_ID a = Place(RectF(100, 100, 10, 10));
    const ANNOTATION_ID b = Place(RectF(300, 300, 10, 10));
    const ANNOTATION_ID c = Place(RectF(500, 500, 10, 10));
    EXPECT_TRUE(layer->GetIDsOfDraggedAnnotations()->IsEmpty());
    // Pointer 7 starts before pointer 3, yet the ids of 3 are reported, so the choice follows the
    // pointer number and not the order of the starts. Pointer 0 is the mouse and so wins as soon
    // as it drags.
    Start({b}, 305, 305, 7);
    Start({c}, 505, 505, 3);
    ASSERT_EQ(layer->GetIDsOfDraggedAnnotations()->GetCount(), 1u);
    EXPECT_EQ((*layer->GetIDsOfDraggedAnnotations())[0], c);  // the lowest pointer
    EXPECT_FALSE(layer->IsMouseDragInProgress());
    Start({a}, 105, 105, 0);
    EXPECT_TRUE(layer->IsMouseDragInProgress());
    EXPECT_EQ((*layer->GetIDsOfDraggedAnnotations())[0], a);

    Move(325, 305, 7);
    Move(505, 545, 3);
    ExpectAt(Where(b), 320, 300);
    ExpectAt(Where(c), 500, 540);
    // The mouse's object has not moved: a move shifts the objects of its own pointer and leaves
    // the other drags alone.
    ExpectAt(Where(a), 100, 100);
}

TEST_F(DragDropLayerTest, ObjectsMadeForADragAreSeenOnlyAsAHalfTransparentPictureFlashExcepted)
{
    Place(RectF(0, 0, 10, 10));
    CAnnotationArray made;
    made.Add(AsBase(NewObject(RectF(100, 100, 30, 30))));
    made.Add(AsBase(NewObject(RectF(200, 100, 30, 30), true)));
    EXPECT_EQ(layer->StartDragWithNewAnnotations(CPageLayer::Context(), At(110, 110, 5), made), S_OK);
    DraggingInfo& info = layer->GetDragContext(5);
    ASSERT_EQ(info.ids.GetCount(), 2u);
    EXPECT_TRUE(info.createdForDrag);
    ASSERT_TRUE(info.dragImage);
    // The two objects together span 100 to 230, and the picture is somewhat wider than those 130
    // units.
    EXPECT_GT(info.dragImage->GetWidth(), 130u);
    EXPECT_FALSE(OnPage(info.ids[0]));
    EXPECT_TRUE(OnPage(info.ids[1]));  // Flash keeps playing on the page
    // The object that is off the page still has its id and its place in the master list, so the
    // drag can refer to it and a drop can put it on the page.
    EXPECT_TRUE(model->FindInMasterList(info.ids[0]));
}

TEST_F(DragDropLayerTest, ClonersAreReadFromTheirProperty)
{
    const ANNOTATION_ID plain = Place(RectF(0, 0, 10, 10));
    const ANNOTATION_ID cloner = Place(RectF(0, 0, 10, 10), false, true);
    EXPECT_FALSE(layer->IsClonerAnnotation(plain));
    EXPECT_TRUE(layer->IsClonerAnnotation(cloner));
    // An id without an object is answered false instead of being an error.
    EXPECT_FALSE(layer->IsClonerAnnotation(999));
}

// --- Cancel -------------------------------------------------------------------

TEST_F(DragDropLayerTest, CancellingADragOfPageObjectsPutsThemBackSilently)
{
    const ANNOTATION_ID a = Place(RectF(100, 100, 10, 10));
    Start({a}, 105, 105, 2);
    Move(155, 125, 2);
    events.clear();
    layer->CancelDragAndDrop(At(155, 125, 2));
    ExpectAt(Where(a), 100, 100);
    // Cancelling fires no abort event: the "33" seen in other tests comes from drops and system
    // drags. The host is asked to repaint once instead.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(controllerMoves.empty());
    EXPECT_FALSE(Undo()->CanUndo());
    EXPECT_EQ(host.invalidated, 1);
    EXPECT_TRUE(layer->GetDragContext(2).ids.IsEmpty());
    EXPECT_TRUE(OnPage(a));
    // Objects that were on the page before the drag stay in the document's records. Those made for
    // the drag are forgotten, as the next test shows.
    EXPECT_TRUE(document->xml->forgotten.empty());
}

TEST_F(DragDropLayerTest, CancellingADragOfObjectsMadeForItTakesThemOffThePageAndOutOfTheAssessment)
{
    CAnnotationArray made;
    // The movie flag puts the object on the page during the drag, so the cancel has something to
    // take off it.
    made.Add(AsBase(NewObject(RectF(100, 100, 30, 30), true)));
    layer->StartDragWithNewAnnotations(CPageLayer::Context(), At(110, 110, 5), made);
    const ANNOTATION_ID id = layer->GetDragContext(5).ids[0];
    ASSERT_TRUE(OnPage(id));
    layer->CancelDragAndDrop(At(110, 110, 5));
    EXPECT_FALSE(OnPage(id));
    EXPECT_EQ(document->xml->forgotten, std::vector<ANNOTATION_ID>{id});
    // The mark must be gone as well, because the context of this pointer serves its next drag,
    // which may be of ordinary page objects.
    EXPECT_FALSE(layer->GetDragContext(5).createdForDrag);
}

// --- Drops --------------------------------------------------------------------

TEST_F(DragDropLayerTest, ADropKeepsAtLeastTenUnitsOfEachObjectInsideThePageSidesAndTop)
{
    struct Case {
        float toX, toY;
        float x, y;
    } cases[] = {
        {-300, 105, -40, 100},  // far left: right edge at 10
        {1200, 105, 790, 100},  // far right: left edge at 790
        {105, -300, 100, -40},  // above: bottom at 10
        {405, 305, 400, 300},   // inside: where it was dropped
    };
    for (const Case& c : cases) {
        // Each round drags a new object, so the limited position of the round before does not
        // shift the start of this one.
        const ANNOTATION_ID a = Place(RectF(100, 100, 50, 50));
        Start({a}, 105, 105);
        Move(c.toX, c.toY);
        Release(c.toX, c.toY);
        SCOPED_TRACE(c.toX);
        ExpectAt(Where(a), c.x, c.y);
    }
}

TEST_F(DragDropLayerTest, ADropBelowThePageGrowsItAndScrollsDownUnlessTheBackgroundIsTransparent)
{
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        document->uiState->SetTransparentBackground(transparent);
        // The first round scrolls the view and grows the page, so the visible part is set back and
        // the height read again for each round.
        document->uiState->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
        const int before = model->GetPageHeight();
        const ANNOTATION_ID a = Place(RectF(100, 100, 50, 50));
        Start({a}, 105, 105);
        Move(105, float(before + 400));
        Release(105, float(before + 400));
        // The drag started 5 units below the object's top, so a release at before + 400 leaves the
        // top at before + 395, past the old end of the page.
        ExpectAt(Where(a), 100, float(before + 395));  // no limit below
        const int after = model->GetPageHeight();
        ASSERT_GT(after, before);
        const CRect visible = document->uiState->GetVisiblePartOfDocument();
        // The page grows in both rounds. With an opaque background the view ends at the new page
        // bottom, and with a transparent one it stays at 600.
        EXPECT_EQ(visible.bottom, transparent ? 600 : after);
    }
}

TEST_F(DragDropLayerTest, WhatBecomesOfTheObjectsFollowsTheTakersAction)
{
    struct Case {
        DRAGANDDROPACTION action;
        bool onPage;
        float x;
        const char* event;
    } cases[] = {
        {DRAGANDDROPACTION_NONE, true, 300, "33"},      // page objects stay where the drag left them
        {DRAGANDDROPACTION_TAKEN, false, 100, "32 taken"},
        {DRAGANDDROPACTION_REFUSED, true, 100, "33"},   // back to the start
    };
    // Both flags are needed for the reported action to count. With canTake alone the drop is
    // offered, not taken, and put down on the page.
    target->canTake = true;
    target->takesDrop = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.action));
        target->actionToReport = c.action;
        const ANNOTATION_ID a = Place(RectF(100, 100, 50, 50));
        const ANNOTATION_ID b = Place(RectF(160, 100, 50, 50), false, true);
        Start({a, b}, 105, 105);
        Move(305, 105);
        events.clear();
        removed.clear();
        document->xml->forgotten.clear();
        EXPECT_EQ(Release(305, 105), S_OK);
        EXPECT_EQ(OnPage(a), c.onPage);
        EXPECT_TRUE(OnPage(b));  // the cloner stays whatever happens
        // The position is checked even for the taken object, which is off the page by then: it has
        // been set back to its start at 100.
        ExpectAt(Where(a), c.x, 100);
        EXPECT_EQ(Count(c.event), 1);
        EXPECT_TRUE(controllerMoves.empty());
        if (c.action == DRAGANDDROPACTION_TAKEN) {
            ASSERT_EQ(removed.size(), 1u);
            // The event names the cloner too, although it stays on the page, goes back to its own
            // start at 160 and is not forgotten by the document.
            EXPECT_EQ(removed[0], (std::vector<ANNOTATION_ID>{a, b}));
            EXPECT_EQ(document->xml->forgotten, std::vector<ANNOTATION_ID>{a});
            ExpectAt(Where(b), 160, 100);
        } else {
            EXPECT_TRUE(removed.empty());
        }
        EXPECT_TRUE(layer->GetDragContext(0).ids.IsEmpty());
    }
}

TEST_F(DragDropLayerTest, ADropTheLayersOfferButDoNotTakeIsPutDownOnThePage)
{
    target->canTake = true;
    const ANNOTATION_ID a = Place(RectF(100, 100, 50, 50));
    Start({a}, 105, 105);
    Move(205, 105);
    Release(205, 105);
    // The target is asked first. Because it does not take the drop, the release goes on to move
    // the object through the controller as if nobody had offered.
    EXPECT_EQ(target->drops, 1);
    ExpectAt(Where(a), 200, 100);
    EXPECT_EQ(controllerMoves.size(), 1u);
    EXPECT_EQ(Count("32 left"), 1);
}

TEST_F(DragDropLayerTest, ObjectsMadeForADragStayOnThePageWhenTheDropIsLeftOrRefused)
{
    target->canTake = true;
    target->takesDrop = true;
    for (DRAGANDDROPACTION action : {DRAGANDDROPACTION_NONE, DRAGANDDROPACTION_REFUSED}) {
        target->actionToReport = action;
        CAnnotationArray made;
        made.Add(AsBase(NewObject(RectF(100, 100, 30, 30))));
        layer->StartDragWithNewAnnotations(CPageLayer::Context(), At(110, 110), made);
        // The id is read before the release, which empties the drag context.
        const ANNOTATION_ID id = layer->GetDragContext(0).ids[0];
        Move(150, 110);
        Release(150, 110);
        // The object has no movie, so it was off the page while being dragged, and it is the
        // release that puts it there even when the taker refuses it.
        EXPECT_TRUE(OnPage(id));
    }
}

TEST_F(DragDropLayerTest, TheReleaseClosesTheRecordItOpenedOrOneLeftToItAndNoOther)
{
    const ANNOTATION_ID a = Place(RectF(100, 100, 50, 50));
    // Opened by another layer, which leaves the closing to the release.
    ASSERT_EQ(Undo()->StartCommand(tagUNDOREDOTYPE(32), POINTER_ID(0), 0, CAtlString()), 5);
    // Hands the closing of pointer 0's open record over to its next release. The release uses the
    // flag up, so it has to be set again for each record left open this way.
    layer->SetFinishUndoOnDrop(true, 0);
    Start({a}, 105, 105);
    Move(125, 105);
    Release(125, 105);
    EXPECT_FALSE(RecordOpen(0));
    EXPECT_FALSE(layer->GetFinishUndoOnDrop());
    EXPECT_TRUE(Undo()->CanUndo());

    // Opened by someone who closes it: the release joins and leaves it open.
    ASSERT_EQ(Undo()->StartCommand(tagUNDOREDOTYPE(32), POINTER_ID(0), 0, CAtlString()), 5);
    Start({a}, 125, 105);
    Move(145, 105);
    Release(145, 105);
    EXPECT_TRUE(RecordOpen(0));
    // The test opened this record and closes it itself with the answer StartCommand gave, 5. Left
    // open, it would get in the way of the StartCommand below.
    Undo()->FinishCommand(5, 0);

    // A release of a pointer that drags nothing still closes a record left to it.
    ASSERT_EQ(Undo()->StartCommand(tagUNDOREDOTYPE(32), POINTER_ID(0), 0, CAtlString()), 5);
    layer->SetFinishUndoOnDrop(true, 0);
    // The answer says that nothing was dropped, but the record is closed all the same. A caller
    // cannot conclude from E_FAIL that the undo state is unchanged.
    EXPECT_EQ(Release(0, 0), E_FAIL);
    EXPECT_FALSE(RecordOpen(0));
}

// --- Drags out of the page ----------------------------------------------------

TEST_F(DragDropLayerTest, ATouchDragLeavingThePageBecomesAQueuedSystemDragOnTheMouseContext)
{
    const ANNOTATION_ID a = Place(RectF(100, 100, 50, 50));
    Start({a}, 105, 105, 6);
    Move(205, 105, 6);
    host.offPage = true;
    // Both flags matter: the host must report the pointer as off the page and also agree to a
    // system drag, otherwise the drag remains inside.
    host.allowSystemDrag = true;
    host.systemDragAnswer = DRAGANDDROPACTION_TAKEN;
    EXPECT_EQ(Move(905, 105, 6), S_OK);
    // Back at the start, handed to the mouse, not yet started.
    ExpectAt(Where(a), 100, 100);
    EXPECT_TRUE(layer->GetDragContext(6).ids.IsEmpty());
    // The dragged objects move from the context of pointer 6 to that of pointer 0, where the
    // system drag looks for them later.
    ASSERT_EQ(layer->GetDragContext(0).ids.GetCount(), 1u);
    ASSERT_EQ(host.queued.size(), 1u);
    EXPECT_EQ(host.queued[0].wait, IPerformOnMainThread::DontWaitUntilDone);
    EXPECT_TRUE(host.queued[0].hasTarget);
    EXPECT_TRUE(host.systemDrags.empty());

    // The system drag starts only when the queue is run, so everything checked above describes the
    // state between the move and the start.
    host.RunQueued();
    ASSERT_EQ(host.systemDrags.size(), 1u);
    EXPECT_EQ(host.systemDrags[0].objects, 1u);
    EXPECT_EQ(host.systemDrags[0].pointer, 6);
    // Pointer 6 is remembered as the owner while the drag runs, though the objects now sit in the
    // mouse's context. Afterwards the value is -1 again.
    EXPECT_EQ(host.systemDrags[0].osDragPointerDuring, 6);
    EXPECT_EQ(layer->GetOSDragPointer(), -1);
    EXPECT_FALSE(OnPage(a));  // taken by the other program
    EXPECT_TRUE(layer->GetDragContext(0).ids.IsEmpty());
    ASSERT_TRUE(Undo()->CanUndo());
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(38));

    // The mouse's next drag is the mouse's again: its drop is undone as one.
    const ANNOTATION_ID b = Place(RectF(300, 300, 20, 20));
    host.offPage = false;
    Start({b}, 305, 305);
    Move(355, 305);
    Release(355, 305);
    // Must stop the test when the list is empty, since back() on an empty vector is undefined.
    ASSERT_FALSE(controllerMoves.empty());
    EXPECT_EQ(controllerMoves.back().pointer, 0);
    Undo()->Undo();
    ExpectAt(Where(b), 300, 300);
}

TEST_F(DragDropLayerTest, ASystemDragThatJoinsAnOpenRecordLeavesItsClosingToTheRelease)
{
    const ANNOTATION_ID a = Place(RectF(100, 100, 50, 50));
    ASSERT_EQ(Undo()->StartCommand(tagUNDOREDOTYPE(32), POINTER_ID(0), 0, CAtlString()), 5);
    Start({a}, 105, 105);
    host.offPage = true;
    host.allowSystemDrag = true;
    // Dropped back onto the page during the system drag.
    host.duringSystemDrag = [this] { layer->OnDropMoveMyAnnotations(CPoint(305, 205)); };
    Move(905, 105);
    host.RunQueued();
    ExpectAt(Where(a), 300, 200);
    ASSERT_EQ(controllerMoves.size(), 1u);
    EXPECT_EQ(controllerMoves[0].pointer, 0);
    // The record was open before the drag began, so the system drag leaves it open and sets the
    // flag. The release that follows has nothing to drop but closes it.
    EXPECT_TRUE(layer->GetFinishUndoOnDrop());
    EXPECT_EQ(Release(305, 205), E_FAIL);  // nothing left to drag
    EXPECT_FALSE(RecordOpen(0));
}

TEST_F(DragDropLayerTest, ADragStaysInThePageWhenItsContactSaysSoOrTheHostRefusesASystemDrag)
{
    const ANNOTATION_ID a = Place(RectF(100, 100, 50, 50));
    Start({a}, 105, 105, 4);
    host.offPage = true;
    host.allowSystemDrag = true;
    // The last argument sets the contact's options to 1, and then the host is not even asked
    // whether the pointer has left the page.
    Move(905, 105, 4, 1);
    ExpectAt(Where(a), 900, 100);  // keeps following the pointer
    EXPECT_TRUE(host.pageQuestions.empty());
    EXPECT_TRUE(host.queued.empty());

    host.allowSystemDrag = false;
    const int overs = target->overs;
    Move(1005, 105, 4);
    // Following the pointer would have put the object at 1000. Outside the page without a system
    // drag, the layers are still told of the move but the object waits where it was.
    ExpectAt(Where(a), 900, 100);  // stays, only offered to the layers
    EXPECT_EQ(target->overs, overs + 1);
    EXPECT_TRUE(host.queued.empty());
}

TEST_F(DragDropLayerTest, ASystemDragThatEndsUntakenTakesObjectsMadeForItOffThePage)
{
    CAnnotationArray made;
    made.Add(AsBase(NewObject(RectF(100, 100, 30, 30))));
    layer->StartDragWithNewAnnotations(CPageLayer::Context(), At(110, 110), made);
    const ANNOTATION_ID id = layer->GetDragContext(0).ids[0];
    host.offPage = true;
    host.allowSystemDrag = true;
    host.systemDragAnswer = DRAGANDDROPACTION_REFUSED;
    Move(910, 110);
    host.RunQueued();
    // A refused system drag removes the object, whereas a refused drop inside the page leaves an
    // object made for the drag where it can be seen.
    EXPECT_FALSE(OnPage(id));
    EXPECT_EQ(Count("33"), 1);
}

// --- Drags arriving from outside the page ------------------------------------

namespace {

// A new QPixmap has undefined contents, so it is filled with an opaque colour for the transparency
// to be measurable. QPixmap also needs a running Qt GUI application, so this is to be called from
// within a test, after SetUp.
boost::shared_ptr<SDImage> Picture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::red);
    return boost::shared_ptr<SDImage>(new SDImage(pixmap));
}

} // namespace

TEST_F(DragDropLayerTest, AnOutsideDragsPictureFollowsThePointerCentredAndIsDrawnHalfTransparent)
{
    layer->OnDragEnter(FSK_DRAG_IMAGE, Picture(100, 50), false, CPoint(300, 200), true);
    DraggingInfo& mouse = layer->GetDragContext(0);
    // Half the picture's size, which centres it: the pointer at (300, 200) gives a rectangle from
    // (250, 175) to (350, 225).
    EXPECT_EQ(mouse.hotSpot, CSize(50, 25));
    EXPECT_EQ(layer->GetFeedbackImageRect(mouse), CRect(250, 175, 350, 225));

    repaints.clear();
    events.clear();
    EXPECT_TRUE(layer->OnDragOver(FSK_DRAG_IMAGE, false, CPoint(320, 200)));
    EXPECT_EQ(layer->GetFeedbackImageRect(mouse), CRect(270, 175, 370, 225));
    ASSERT_EQ(repaints.size(), 1u);
    EXPECT_EQ(repaints[0], CRect(248, 173, 372, 227));  // old and new, grown by 2
    // The plain "96" shows that the notification came without a rectangle, although the repaint
    // above names an exact area.
    EXPECT_EQ(events, std::vector<std::string>{"96"});

    boost::shared_ptr<SDBitmap> canvas(new SDBitmap(400, 300));
    layer->RefreshDragDropBackingStore(SDGraphicsContext::FromImage(canvas), CRect(0, 0, 400, 300));
    Color inside, outside;
    canvas->GetPixel(300, 200, &inside);
    canvas->GetPixel(200, 200, &outside);
    // The picture is opaque red, so half of 255 is expected, with 2 units of tolerance for
    // rounding. The other point is left of the picture, which now starts at x = 270.
    EXPECT_NEAR(inside.GetA(), 127, 2);
    EXPECT_EQ(outside.GetA(), 0);
}

TEST_F(DragDropLayerTest, ADraggedPageIsHandledAtTheOriginAndRepaintsTheUpperPage)
{
    layer->OnDragEnter(FSK_DRAG_PAGES, Picture(100, 50), false, CPoint(300, 200), true);
    DraggingInfo& mouse = layer->GetDragContext(0);
    EXPECT_TRUE(mouse.pageDrag);
    // The pointer holds a page by its top left corner, unlike a picture, which is held by its
    // middle.
    EXPECT_EQ(mouse.hotSpot, CSize(0, 0));
    ASSERT_FALSE(repaints.empty());
    EXPECT_EQ(repaints.back(), CRect(0, 0, 800, 1600));
    const CRect shown = layer->GetFeedbackImageRect(mouse);
    layer->OnDragOver(FSK_DRAG_PAGES, false, CPoint(350, 260));
    EXPECT_EQ(layer->GetFeedbackImageRect(mouse), shown);  // the picture does not follow
}

TEST_F(DragDropLayerTest, TheDropPointIsTheContentsTopLeftCorner)
{
    struct Case {
        int width, height;  // 0: no picture
        CPoint drop, corner;
    } cases[] = {
        {1600, 400, CPoint(500, 300), CPoint(100, 200)},  // wider than the page: centred as scaled
        {0, 0, CPoint(500, 300), CPoint(500, 300)},       // no picture: the drop point itself
        {100, 50, CPoint(500, 300), CPoint(450, 275)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        boost::shared_ptr<SDImage> image = c.width ? Picture(c.width, c.height) : boost::shared_ptr<SDImage>();
        // The drag enters far from the drop, so the corner can only come from the point passed to
        // RemoveDragDropFeedback and not from the last place of the picture.
        layer->OnDragEnter(FSK_DRAG_IMAGE, image, false, CPoint(10, 10), true);
        repaints.clear();
        EXPECT_EQ(layer->RemoveDragDropFeedback(c.drop), c.corner);
        EXPECT_EQ(layer->GetFeedbackImageRect(layer->GetDragContext(0)), CRect(0, 0, 0, 0));
        if (c.width) {
            EXPECT_EQ(repaints, std::vector<CRect>{CRect(0, 0, 800, 1600)});
        }
    }
}

TEST_F(DragDropLayerTest, ALeaveRepaintsTheWholePageAndLetsThePictureGo)
{
    layer->OnDragEnter(FSK_DRAG_IMAGE, Picture(100, 50), false, CPoint(300, 200), true);
    repaints.clear();
    layer->OnDragLeave(false);
    // The order counts here: the repaint down to 6000 comes first, then the one down to 1600.
    EXPECT_EQ(repaints, (std::vector<CRect>{CRect(0, 0, 800, 6000), CRect(0, 0, 800, 1600)}));
    EXPECT_EQ(layer->GetFeedbackImageRect(layer->GetDragContext(0)), CRect(0, 0, 0, 0));
}

TEST_F(DragDropLayerTest, ThePagesOwnObjectsFollowASystemDragOverThePageUnlessKeptInPlace)
{
    const ANNOTATION_ID a = Place(RectF(100, 100, 50, 50));
    Start({a}, 105, 105);
    layer->OnDragEnter(FSK_DRAG_ANNOTATIONS, boost::shared_ptr<SDImage>(), false, CPoint(305, 105), true);
    // Entering is enough to move the object: 305 is 200 to the right of the start at 105. No
    // picture is passed, because the objects themselves show the drag.
    ExpectAt(Where(a), 300, 100);
    layer->OnDragOver(FSK_DRAG_ANNOTATIONS, true, CPoint(405, 105));
    ExpectAt(Where(a), 100, 100);  // kept in place: back at the start
    layer->OnDragOver(FSK_DRAG_ANNOTATIONS, false, CPoint(405, 105));
    // Measured from the start of the drag again, 300 units on, so having been kept in place for a
    // step leaves no offset behind.
    ExpectAt(Where(a), 400, 100);

    layer->OnDragLeave(false);
    ExpectAt(Where(a), 100, 100);
    DraggingInfo& mouse = layer->GetDragContext(0);
    // Leaving puts the objects back but marks the drag instead of ending it, and the mark keeps a
    // late release of the mouse from dropping them at its point.
    EXPECT_TRUE(mouse.leftPage);
    EXPECT_EQ(Release(405, 105), E_FAIL);  // the mouse's release does nothing now
    ExpectAt(Where(a), 100, 100);

    // Dropped back onto the page: 13 units up and left of the hot spot's place.
    const CSize hotSpot = mouse.hotSpot;
    EXPECT_EQ(layer->RemoveDragDropFeedback(CPoint(500, 300)), CPoint(500 - hotSpot.cx - 13, 300 - hotSpot.cy - 13));
}
