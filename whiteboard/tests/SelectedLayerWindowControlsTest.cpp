// Widget windows reporting through the bridge: title-bar drags, grip
// resizes, close, lock, and drags the movie starts; each report acts only on
// the reporting movie's own object.
#include <gtest/gtest.h>

#include <memory>

#include <algorithm>

#include "SelectedLayerManipulationTestSupport.h"
#include "DragStepsTestSupport.h"

namespace {

const int kWidgetId = 7;
const int kOtherWidgetId = 8;
const RectF kWidgetBox(100, 100, 80, 60);
const PointF kTitleBar(140, 105);

class SelectedLayerWindowControlsTest : public ManipulationFixture
{
protected:
    void SetUp() override
    {
        ManipulationFixture::SetUp();
        static CFiringWindowControlHost windowHost;
        static CFiringDragAndDropHost dndHost;
        ServiceBroker::GetInstance()->registerComponent(&windowHost);
        ServiceBroker::GetInstance()->registerComponent(&dndHost);
        window = &windowHost;
        dnd = &dndHost;
        layer->addWindowControlListeners();
        layer->addDndListeners();
    }

    CComPtr<CHandled> PlaceWidget(RectF bounds, int id)
    {
        CComPtr<CHandled> widget = PlaceHandled(bounds, ANNOTATION_FLASH);
        widget->offersMovie = true;
        widget->interactive = true;
        widget->playerId = id;
        return widget;
    }
    LONG LockOf(CHandled* object)
    {
        LONG bits = -1;
        PageObjects::ReadLong(AsBase(object), PROPID_LOCKFLAGS, bits);
        return bits;
    }
    bool OnPage(CHandled* object) { return model->IsInForegroundList(IdOf(object)); }

    CFiringWindowControlHost* window = nullptr;
    CFiringDragAndDropHost* dnd = nullptr;
};

} // namespace

TEST_F(SelectedLayerWindowControlsTest, ATitleBarDragHandsTheWidgetsSetToTheDragLayerInReverseOrder)
{
    CComPtr<CHandled> widget = PlaceWidget(kWidgetBox, kWidgetId);
    CComPtr<CHandled> mate = PlaceHandled(RectF(300, 100, 80, 60));
    Select(kPen, {widget, mate});
    ASSERT_EQ(Down(kTitleBar, kPen), S_OK);
    ASSERT_EQ(layer->GetHitTest(kPen), 0x400u);
    ASSERT_EQ(layer->GetFlashInputTarget(), static_cast<IFlashAnnotation*>(widget.p));

    window->Fire(window->dragStart, kWidgetId);
    EXPECT_TRUE(layer->IsWidgetDragging());
    EXPECT_EQ(Move(PointF(150, 110), kPen), S_OK);
    EXPECT_FALSE(layer->IsWidgetDragging());
    EXPECT_EQ(widget->saves, 1);
    const CAtlArray<ANNOTATION_ID>& ids = page.drags->GetDragContext(kPen).ids;
    ASSERT_EQ(ids.GetCount(), 2u);
    EXPECT_EQ(ids[0], IdOf(mate));
    EXPECT_EQ(ids[1], IdOf(widget));
    EXPECT_FALSE(Selected(widget));
    // The movie's own press ended with the drag.
    EXPECT_EQ(widget->ups, 1);
    EXPECT_EQ(layer->GetFlashInputTarget(), nullptr);
    EXPECT_EQ(layer->GetHitTest(kPen), 1u);
}

// However few and large the moves, a widget dragged by its title bar keeps
// the pointer's whole way from the press: the move that starts the drag
// counts too.
TEST_F(SelectedLayerWindowControlsTest, AWidgetDraggedByItsTitleBarFollowsThePointerFromThePressInAnySteps)
{
    // What this layer declines goes on to the drag-and-drop layer at the
    // end of the chain.
    auto move = [this](PointF at) {
        const Contact contact = At(at.X, at.Y, kPen, WhiteboardPage::ContactMove);
        if (layer->OnSingleContactMove(CPageLayer::Context(), contact) != S_OK)
            page.drags->OnSingleContactMove(CPageLayer::Context(), contact);
    };
    float top = 100;
    for (const DragSteps& c : kDragStepCases) {
        SCOPED_TRACE(c.name());
        CComPtr<CHandled> widget = PlaceWidget(RectF(100, top, 80, 60), kWidgetId);
        Select(kPen, {widget});
        const PointF press(140, top + 5);
        ASSERT_EQ(Down(press, kPen), S_OK);
        window->Fire(window->dragStart, kWidgetId);
        for (int i = 1; i <= c.steps; ++i) {
            move(PointF(press.X + c.step * i, press.Y + 1.0f * i));
            EXPECT_FLOAT_EQ(widget->Bounds().X, 100 + c.step * i) << "after move " << i;
            EXPECT_FLOAT_EQ(widget->Bounds().Y, top + 1.0f * i) << "after move " << i;
        }
        page.drags->CancelDragAndDrop(At(press.X, press.Y, kPen, WhiteboardPage::ContactUp));
        Up(press, kPen);
        window->Fire(window->dragStop, kWidgetId);
        controller->GetPageSelection(kPen)->UnselectAll(true);
        model->RemoveFromForeground(AsBase(widget));
        top += 100;
    }
}

// The movie may tell of the title-bar drag only after the pointer has moved
// over it; the widget still keeps the whole way from the press.
TEST_F(SelectedLayerWindowControlsTest, AWidgetWhoseTitleBarDragIsToldLateStillFollowsFromThePress)
{
    CComPtr<CHandled> widget = PlaceWidget(kWidgetBox, kWidgetId);
    Select(kPen, {widget});
    ASSERT_EQ(Down(kTitleBar, kPen), S_OK);
    EXPECT_EQ(Move(PointF(kTitleBar.X + 30, kTitleBar.Y + 4), kPen), S_OK);
    EXPECT_EQ(widget->Bounds().X, kWidgetBox.X);
    window->Fire(window->dragStart, kWidgetId);
    EXPECT_EQ(Move(PointF(kTitleBar.X + 130, kTitleBar.Y + 14), kPen), S_OK);
    EXPECT_FLOAT_EQ(widget->Bounds().X, kWidgetBox.X + 130);
    EXPECT_FLOAT_EQ(widget->Bounds().Y, kWidgetBox.Y + 14);
}

TEST_F(SelectedLayerWindowControlsTest, LockedWidgetsAreNotDraggedOutAndADragStopStillSelectsTheWidget)
{
    // Locked against moving: the drag start is ignored, its stop selects.
    CComPtr<CHandled> widget = PlaceWidget(kWidgetBox, kWidgetId);
    SetLong(widget, PROPID_LOCKFLAGS, 2);
    Select(kPen, {widget});
    ASSERT_EQ(Down(kTitleBar, kPen), S_OK);
    window->Fire(window->dragStart, kWidgetId);
    EXPECT_FALSE(layer->IsWidgetDragging());
    Up(kTitleBar, kPen);
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    window->Fire(window->dragStop, kWidgetId);
    EXPECT_TRUE(SelectedBy(kPen, widget));

    // Fully locked: a drag that began before the lock never leaves the page.
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    CComPtr<CHandled> locked = PlaceWidget(RectF(400, 100, 80, 60), kOtherWidgetId);
    window->Fire(window->dragStart, kOtherWidgetId);
    ASSERT_TRUE(layer->IsWidgetDragging());
    SetLong(locked, PROPID_LOCKFLAGS, 62);
    Select(kFinger, {locked});
    ASSERT_EQ(Down(PointF(440, 105), kFinger), S_OK);
    ASSERT_EQ(layer->GetHitTest(kFinger), 0x400u);
    Move(PointF(450, 110), kFinger);
    EXPECT_EQ(page.drags->GetDragContext(kFinger).ids.GetCount(), 0u);
    EXPECT_TRUE(SelectedBy(kFinger, locked));
    EXPECT_EQ(locked->saves, 0);
}

TEST_F(SelectedLayerWindowControlsTest, AGripResizeIsOneMoveRecordThatUndoesToTheStart)
{
    CComPtr<CHandled> widget = PlaceWidget(kWidgetBox, kWidgetId);
    Select(kPen, {widget});
    ASSERT_EQ(Down(kTitleBar, kPen), S_OK);
    window->Fire(window->resizeStart, kWidgetId);
    ASSERT_TRUE(layer->IsWidgetResizing());
    EXPECT_FLOAT_EQ(layer->GetResizeAspectRatio(), 0.75f);
    EXPECT_EQ(Held(kPen), AsBase(widget).p);

    // The steps start where the contact went down, at most 10 units each.
    Move(PointF(135, 108), kPen);
    Move(PointF(190, 155), kPen);
    ASSERT_EQ(widget->steps.size(), 2u);
    EXPECT_FLOAT_EQ(widget->steps[0].X, -5);
    EXPECT_FLOAT_EQ(widget->steps[0].Y, 3);
    EXPECT_FLOAT_EQ(widget->steps[1].X, 10);
    EXPECT_FLOAT_EQ(widget->steps[1].Y, 10);
    const RectF resized = widget->Bounds();
    EXPECT_GT(resized.Width, 80);

    records.clear();
    moved.clear();
    EXPECT_EQ(Up(PointF(190, 155), kPen), S_OK);
    EXPECT_FALSE(layer->IsWidgetResizing());
    EXPECT_EQ(records, std::vector<int>{32});
    ASSERT_EQ(moved.size(), 1u);
    ExpectBounds(movedFrom[0], 100, 100, 80, 60);
    EXPECT_EQ(widget->bitmapUpdates, 1);
    EXPECT_EQ(UndoAll(), 1);
    ExpectBounds(widget->Bounds(), 100, 100, 80, 60);

    // A widget with no width has no ratio.
    CComPtr<CHandled> thin = PlaceWidget(RectF(400, 100, 0, 60), kOtherWidgetId);
    Select(kFinger, {thin});
    ASSERT_EQ(Down(PointF(400, 130), kFinger), S_OK);
    ASSERT_EQ(layer->GetHitTest(kFinger), 0x400u);
    window->Fire(window->resizeStart, kOtherWidgetId);
    EXPECT_FLOAT_EQ(layer->GetResizeAspectRatio(), -1.0f);
}

TEST_F(SelectedLayerWindowControlsTest, AGripResizeStartsOnlyForTheWidgetTheUnlockedSelectionHolds)
{
    struct Case {
        const char* what;
        LONG lock;
        bool selectWidget;  // else another widget is the selection
        bool selectMovies;  // else a plain object is
        bool resizes;
    };
    const Case cases[] = {
        {"fully locked", 62, true, true, false},
        {"locked against resizing", 4, true, true, false},
        {"no movie selected", 0, false, false, false},
        {"another widget selected", 0, false, true, false},
        {"its own widget selected", 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CComPtr<CHandled> widget = PlaceWidget(kWidgetBox, kWidgetId);
        CComPtr<CHandled> other = PlaceWidget(RectF(400, 300, 80, 60), kOtherWidgetId);
        CComPtr<CHandled> plain = PlaceHandled(RectF(300, 100, 80, 60));
        SetLong(widget, PROPID_LOCKFLAGS, c.lock);
        CHandled* chosen = c.selectWidget ? widget.p : (c.selectMovies ? other.p : plain.p);
        Select(kPen, {chosen});
        // The pen's contact makes it the pointer the reports are for.
        Down(PointF(chosen->Bounds().X + 40, chosen->Bounds().Y + 5), kPen);
        ASSERT_EQ(layer->GetCurrentPointerID(), kPen);
        window->Fire(window->resizeStart, kWidgetId);
        EXPECT_EQ(layer->IsWidgetResizing(), c.resizes);
        EXPECT_EQ(Held(kPen) == AsBase(widget).p, c.resizes);
        window->Fire(window->resizeStop, kWidgetId);
        Up(PointF(chosen->Bounds().X + 40, chosen->Bounds().Y + 5), kPen);
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        for (CHandled* o : {widget.p, other.p, plain.p})
            controller->RemoveFromForeground(IdOf(o), POINTER_ID(-1));
    }
}

TEST_F(SelectedLayerWindowControlsTest, AWidgetsReportsNeverActOnAnotherWidget)
{
    CComPtr<CHandled> other = PlaceWidget(RectF(400, 300, 80, 60), kOtherWidgetId);
    CComPtr<CHandled> widget = PlaceWidget(kWidgetBox, kWidgetId);
    CComPtr<CHandled> mate = PlaceHandled(RectF(300, 100, 80, 60));
    Select(kPen, {widget, mate});
    ASSERT_EQ(Down(kTitleBar, kPen), S_OK);

    // The other movie cannot end this movie's input, drag its set out or end
    // its resize.
    dnd->Fire(kOtherWidgetId);
    EXPECT_EQ(layer->GetFlashInputTarget(), static_cast<IFlashAnnotation*>(widget.p));
    window->Fire(window->dragStart, kOtherWidgetId);
    Move(PointF(150, 110), kPen);
    EXPECT_EQ(page.drags->GetDragContext(kPen).ids.GetCount(), 0u);
    EXPECT_TRUE(SelectedBy(kPen, widget));
    EXPECT_TRUE(SelectedBy(kPen, mate));
    window->Fire(window->resizeStart, kWidgetId);
    ASSERT_TRUE(layer->IsWidgetResizing());
    records.clear();
    window->Fire(window->resizeStop, kOtherWidgetId);
    EXPECT_TRUE(layer->IsWidgetResizing());
    EXPECT_TRUE(records.empty());
    window->Fire(window->resizeStop, kWidgetId);
    EXPECT_FALSE(layer->IsWidgetResizing());
    Up(PointF(150, 110), kPen);

    // A movie closes only itself; a report for no widget deletes nothing.
    Select(kPen, {mate});
    EXPECT_EQ(layer->OnWndClose(99), S_FALSE);
    EXPECT_TRUE(OnPage(widget) && OnPage(mate) && OnPage(other));
    window->Fire(window->close, kOtherWidgetId);
    EXPECT_FALSE(OnPage(other));
    EXPECT_TRUE(OnPage(widget));
    EXPECT_TRUE(OnPage(mate));

    // The movie's own drag ends its own input.
    ASSERT_EQ(Down(kTitleBar, kPen), S_OK);
    dnd->Fire(kWidgetId);
    EXPECT_EQ(layer->GetFlashInputTarget(), nullptr);
    EXPECT_EQ(layer->GetHitTest(kPen), 1u);
    EXPECT_FALSE(layer->IsDragPending(kPen));
}

TEST_F(SelectedLayerWindowControlsTest, AProtectReportPlacesTheWidgetAndSetsItsLockWithoutAnUndoStep)
{
    CComPtr<CHandled> widget = PlaceWidget(kWidgetBox, kWidgetId);
    CComPtr<CHandled> other = PlaceWidget(RectF(400, 300, 80, 60), kOtherWidgetId);
    page.zoom = 2.0f;
    repaints.clear();
    records.clear();
    const unsigned steps = Undo()->GetUndoCount();
    moved.clear();
    // Shared with the listener, which outlives this body.
    auto changed = std::make_shared<std::vector<PROPERTYID>>();
    document->GetNotifier()->PropertyChanged.addEventListener(
        [changed](PAGE_ID, ANNOTATION_ID, const CAnnProp*, const CAnnProp* now, const POINTER_ID&) {
            changed->push_back(now->GetPropertyID());
        },
        ListenerPriority::Normal);
    window->Fire(window->protect, kWidgetId, 400, 300, 200, 100, true);
    // Every value the movie reports is unzoomed alike.
    ExpectBounds(widget->Bounds(), 198, 148, 100, 50);
    // Told as a move and a property change, as the recovery copy hears them.
    EXPECT_EQ(moved, std::vector<ANNOTATION_ID>{IdOf(widget)});
    EXPECT_EQ(*changed, std::vector<PROPERTYID>{PROPID_LOCKFLAGS});
    // The old and the new place are repainted, with a margin of 40.
    EXPECT_NE(std::find(repaints.begin(), repaints.end(), CRect(60, 60, 338, 238)), repaints.end());
    ExpectBounds(other->Bounds(), 400, 300, 80, 60);
    EXPECT_EQ(LockOf(widget), 62);
    EXPECT_EQ(LockOf(other), 0);

    window->Fire(window->protect, kWidgetId, 400, 300, 200, 100, false);
    EXPECT_EQ(LockOf(widget), 0);

    // The widget's own lock control decides, whatever lock was there
    // before: a lock the widget finds (a page built anew after it locked
    // itself, or a lesson saved so) is lifted too.
    SetLong(widget, PROPID_LOCKFLAGS, 2);
    window->Fire(window->protect, kWidgetId, 400, 300, 200, 100, true);
    EXPECT_EQ(LockOf(widget), 62);
    window->Fire(window->protect, kWidgetId, 400, 300, 200, 100, false);
    EXPECT_EQ(LockOf(widget), 0);
    SetLong(widget, PROPID_LOCKFLAGS, 62);
    window->Fire(window->protect, kWidgetId, 400, 300, 200, 100, false);
    EXPECT_EQ(LockOf(widget), 0);
    // None of it is a step of the user's to undo.
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(Undo()->GetUndoCount(), steps);

    // A report for no widget changes nothing.
    window->Fire(window->protect, 99, 0, 0, 10, 10, false);
    EXPECT_EQ(LockOf(other), 0);
    ExpectBounds(other->Bounds(), 400, 300, 80, 60);
}
