/*
 * Drives one selected-object layer with contacts, hit tests, repaints and cursor requests, then
 * reads back what the layer, the selection controller, the undo history and the placed objects
 * report. A test places objects, selects them for a pointer, sends contacts through Down, Move and
 * Up, and checks the state kept for that pointer. A contact answers S_OK when it is taken here and
 * E_NOTIMPL when it goes on. Hits are compared as raw bits: 0x1 nothing, 0x2 body, 0x10 resize
 * handle, 0x20 rotate handle, 0x40 menu button. Order matters inside a test, since each contact
 * starts from the selections, undo steps and pointer states the previous one left.
 */
#include <gtest/gtest.h>

#include "DragDropLayer.h"
#include "RectangleSelectionLayer.h"
#include "SelectedAnnotationLayer.h"
#include "SelectionLayersTestSupport.h"

using WhiteboardPage::ContactDown;
using WhiteboardPage::ContactMove;
using WhiteboardPage::ContactUp;

namespace {

// One object at (100, 100, 80 x 60): its body is around (140, 130), its menu
// button at (186, 94), its rotate handle at (140, 80) and its resize handle
// at (186, 166).
const RectF kBox(100, 100, 80, 60);
const PointF kBody(140, 130);
// Handle points follow from the box edges. The box ends at (180, 160), so the menu button is 6
// right of and 6 above the top right corner, the resize handle is 6 outside the bottom right
// corner, and the rotate handle is centred at 100 + 80 / 2 = 140, 20 above the top. Tests with
// other boxes reuse these offsets: a box at x 400 has its rotate handle at (440, 80).
const PointF kMenu(186, 94);
const PointF kRotate(140, 80);
const PointF kResize(186, 166);
// Lies outside the boxes placed in this file, so a contact here meets no object, body or handle.
const PointF kEmpty(600, 500);

class SelectedLayerTest : public SelectionLayersFixture
{
protected:
    // The base set-up must run first, because the layers below take the document's UI state. The
    // next layer and the marquee layer are made once and shared by whatever Build creates
    // afterwards.
    void SetUp() override
    {
        SelectionLayersFixture::SetUp();
        next.reset(new CRecordingNextLayer());
        marquees.reset(new CRectangleSelectionLayer(tools, document->uiState.get(), &host, false, NULL_PAGE_LAYER));
        Build(false);
    }
    void TearDown() override
    {
        // The layer was given raw pointers to the UI state and the host, so it goes before the
        // base fixture takes its own things down.
        layer.reset();
        SelectionLayersFixture::TearDown();
    }
    // Swaps in a fresh layer in the wanted mode. The new layer is constructed before the old one
    // is destroyed, so both exist for a moment. State kept per pointer in the old layer is lost,
    // while selections stay, as they live in the controller.
    void Build(bool studentMode)
    {
        layer.reset(
            new CSelectedAnnotationLayer(marquees, tools, document->uiState.get(), &host, next, studentMode));
    }
    // The flags default to a plain contact; the shift tap test passes 0x4 here.
    HRESULT Down(PointF at, POINTER_ID pointer, uint32_t flags = 0)
    {
        return layer->OnSingleContactDown(CPageLayer::Context(), At(at.X, at.Y, pointer, ContactDown, flags));
    }
    HRESULT Move(PointF at, POINTER_ID pointer)
    {
        return layer->OnSingleContactMove(CPageLayer::Context(), At(at.X, at.Y, pointer, ContactMove, 1));
    }
    HRESULT Up(PointF at, POINTER_ID pointer)
    {
        return layer->OnSingleContactUp(CPageLayer::Context(), At(at.X, at.Y, pointer, ContactUp));
    }
    // Null when the pointer holds nothing. The temporary smart pointer lets go at the end of the
    // expression, so the raw result is meant for comparing with an object the test itself keeps
    // alive.
    IAnnotation4Base* Held(POINTER_ID pointer) { return controller->PointerIDIsManipulating(pointer).p; }
    static tagPOINT Point(PointF at) { return tagPOINT{LONG(at.X), LONG(at.Y)}; }
    // Runs the hit test alone, without a contact, so several points can be probed in a row. The
    // collected ids are dropped and just the bits are returned.
    unsigned long long Hit(PointF at, POINTER_ID pointer)
    {
        HITTEST hit;
        CAtlArray<ANNOTATION_ID> ids;
        layer->CheckForHitOnSelectedAnnotations(at, hit, pointer, ids, false);
        return hit.Bits();
    }

    boost::shared_ptr<CRecordingNextLayer> next;
    boost::shared_ptr<CRectangleSelectionLayer> marquees;
    boost::shared_ptr<CSelectedAnnotationLayer> layer;
};

} // namespace

// --- State, construction and clean-up -------------------------------------------

TEST_F(SelectedLayerTest, ANewLayerHasNothingHitForTheMouseAndNoInteraction)
{
    // Nothing hit is a bit of its own, 1, and not 0; it is also the answer for a pointer the layer
    // has never seen.
    EXPECT_EQ(layer->GetHitTest(kMouse), 1u);
    EXPECT_EQ(layer->GetCurrentPointerID(), -1);
    EXPECT_EQ(layer->GetSelectionID(kMouse), -1);
    // Bridge ids start at 0, as the listener test below shows, so a layer without a drag listener
    // reports a value outside that range.
    EXPECT_EQ(layer->GetDndListenerId(), -99);
    EXPECT_EQ(layer->GetFlashInputTarget(), nullptr);
    EXPECT_FALSE(layer->IsDragPending(kMouse));
}

// The input type picks the hue and the counter, and the counter, capped at 2, picks the shade. For
// type 1 with counters[0] = 5 the index is min(5, 2) = 2, which gives 0xFF0096FF.
TEST(SelectedLayerColours, EachInputTypeHasAHueAndItsFirstThreeSetsThreeShades)
{
    struct Case {
        int type;
        int counter; // which counter serves the type
        uint32_t shades[3];
    };
    // The counter index differs from the type: type 0 uses counter 2, type 1 uses 0 and type 2
    // uses 1. Type 7 stands for a kind without a row of its own and uses counter 3.
    const Case cases[] = {
        {0, 2, {0xFFCD41F0u, 0xFFD74BF0u, 0xFFFF55EBu}},
        {1, 0, {0xFF233CE1u, 0xFF0064FFu, 0xFF0096FFu}},
        {2, 1, {0xFF006937u, 0xFF00AA46u, 0xFF00DC00u}},
        {7, 3, {0xFFC35500u, 0xFFDC6400u, 0xFFFF9B00u}},
    };
    for (const Case& c : cases) {
        // Runs past the third shade on purpose: values 3, 4 and 5 must stay on the last one and
        // not read beyond the table.
        for (uint32_t value = 0; value < 6; ++value) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " counter " + std::to_string(value));
            CSelectedAnnotationLayer::selectionSetIndex index;
            // Only the type's own counter counts.
            for (uint32_t& other : index.counters)
                other = 1;
            // The other counters hold 1, so with value 0 a lookup in the wrong counter would
            // return the second shade where the first is expected.
            index.counters[c.counter] = value;
            const INPUT_ID input = InputOf(9, c.type);
            EXPECT_EQ(CSelectedAnnotationLayer::GetSelectionBoxColor(input, index, false), c.shades[std::min(value, 2u)]);
            // With the last argument true the colour is plain blue, whatever the type and the
            // counter.
            EXPECT_EQ(CSelectedAnnotationLayer::GetSelectionBoxColor(input, index, true), 0xFF0000FFu);
        }
    }
    // No input at all counts as another kind.
    CSelectedAnnotationLayer::selectionSetIndex index;
    // The index is fresh, so this expects the first shade of the last row and also relies on the
    // counters starting at zero.
    EXPECT_EQ(CSelectedAnnotationLayer::GetSelectionBoxColor(-1, index, false), 0xFFC35500u);
}

// The finger holds a rotation while the pen goes through contacts of its own. State is kept per
// pointer, so the checks after the pen's contacts must find the finger's hit, set and held object
// as they were.
TEST_F(SelectedLayerTest, AContactDownEndsOnlyThatPointersEarlierInteraction)
{
    CComPtr<CSelectable> a = Place(kBox);
    CComPtr<CSelectable> b = Place(RectF(400, 100, 80, 60));
    Select(kFinger, {a});
    Select(kPen, {b});
    ASSERT_EQ(Down(kRotate, kFinger), S_OK);
    ASSERT_EQ(layer->GetHitTest(kFinger), 0x20u);
    const SELECTION_ID fingerSet = layer->GetSelectionID(kFinger);
    ASSERT_NE(fingerSet, -1);

    // The pen starts and ends several interactions while the finger rotates.
    EXPECT_EQ(Down(PointF(440, 130), kPen), S_OK);
    EXPECT_TRUE(layer->IsDragPending(kPen));
    // A second pen contact without an Up in between. The new contact itself has to end the pending
    // drag and release the object, or the pen would go on holding b.
    EXPECT_EQ(Down(kEmpty, kPen), E_NOTIMPL);
    EXPECT_FALSE(layer->IsDragPending(kPen));
    EXPECT_EQ(layer->GetHitTest(kPen), 1u);
    EXPECT_EQ(Held(kPen), nullptr);

    EXPECT_EQ(layer->GetHitTest(kFinger), 0x20u);
    EXPECT_EQ(layer->GetSelectionID(kFinger), fingerSet);
    EXPECT_EQ(Held(kFinger), AsBase(a).p);
    EXPECT_TRUE(controller->SelectionIsBeingManipulated(fingerSet));
    // The current pointer is the one that came down last, even though its contact hit nothing.
    EXPECT_EQ(layer->GetCurrentPointerID(), kPen);
}

TEST_F(SelectedLayerTest, UnselectingAllAndToolChangesClearTheRightSelection)
{
    CComPtr<CSelectable> a = Place(kBox);
    CComPtr<CSelectable> b = Place(RectF(400, 100, 80, 60));
    Select(kPen, {a});
    Select(kFinger, {b});

    // Changing to the pen tool keeps the selection, while the eraser and the fill tool drop it. In
    // both dropping cases just the selection of the pointer whose tool changed goes.
    layer->OnCurrentToolChanged(TOOL_PEN, kPen);
    EXPECT_TRUE(SelectedBy(kPen, a));
    layer->OnCurrentToolChanged(TOOL_ERASER, kPen);
    EXPECT_FALSE(Selected(a));
    EXPECT_TRUE(SelectedBy(kFinger, b));

    Select(kPen, {a});
    layer->OnCurrentToolChanged(TOOL_FILL, kFinger);
    EXPECT_FALSE(Selected(b));
    EXPECT_TRUE(Selected(a));

    Select(kFinger, {b});
    layer->UnselectAllSelections(kFinger);
    EXPECT_TRUE(Selected(a));
    EXPECT_FALSE(Selected(b));
    Select(kFinger, {b});
    // Pointer -1 stands for all pointers here: both selections go, where the call with kFinger
    // left the pen's alone.
    layer->UnselectAllSelections(-1);
    EXPECT_FALSE(Selected(a));
    EXPECT_FALSE(Selected(b));
}

TEST_F(SelectedLayerTest, ASetIsMarkedAsManipulatedOnlyWithBothASetAndAPointer)
{
    CComPtr<CSelectable> a = Place(kBox);
    Select(kPen, {a});
    const SELECTION_ID set = controller->FindSelectionSetID(IdOf(a));
    // Each call lacks one half of the pair. Neither may leave a mark, or a set would count as busy
    // with no pointer that could release it.
    layer->RecordManipulatingSelectionSet(-1, kPen);
    layer->RecordManipulatingSelectionSet(set, -1);
    EXPECT_FALSE(controller->SelectionIsBeingManipulated(set));
    EXPECT_EQ(controller->GetSelectionIDManipulatedBy(kPen), -1);
    layer->RecordManipulatingSelectionSet(set, kPen);
    EXPECT_EQ(controller->GetSelectionIDManipulatedBy(kPen), set);
    // Clearing with no set must not touch the mark of the set that is really held.
    layer->ClearManipulatingSelectionSet(-1);
    EXPECT_TRUE(controller->SelectionIsBeingManipulated(set));
    layer->ClearManipulatingSelectionSet(set);
    EXPECT_FALSE(controller->SelectionIsBeingManipulated(set));
}

TEST_F(SelectedLayerTest, TheLayerTakesOffTheBridgeOnlyTheListenersItAdded)
{
    CFakeDragAndDropHost& dnd = RegisteredDragAndDropHost();
    CFakeWindowControlHost& window = RegisteredWindowControlHost();
    // Another user of the bridge holds the first ids.
    dnd.log.Add("someone else");
    // With id 0 taken on both bridges the layer's own ids begin at 1. A clean-up that removed an
    // unset id of 0 would show up as taking off the other user's listener.
    window.log.Add("someone else");

    // This layer never added listeners, so destroying it must remove nothing.
    layer.reset();
    EXPECT_TRUE(dnd.log.removed.empty());
    EXPECT_TRUE(window.log.removed.empty());

    Build(false);
    layer->addWindowControlListeners();
    layer->addDndListeners();
    EXPECT_EQ(layer->GetDndListenerId(), 1);
    EXPECT_EQ(window.log.added,
              (std::vector<std::string>{"someone else 0", "onDragResizeStart 1", "onDragResizeStop 2", "onClose 3",
                                        "onDragStart 4", "onDragStop 5", "onProtected 6"}));
    // Destruction must remove exactly the ids handed out above, one on the drag bridge and six on
    // the window bridge, leaving id 0 in place on both.
    layer.reset();
    EXPECT_EQ(dnd.log.removed, std::vector<std::string>{"DoDragDrop 1"});
    EXPECT_EQ(window.log.removed,
              (std::vector<std::string>{"onDragResizeStart 1", "onDragResizeStop 2", "onClose 3", "onDragStart 4",
                                        "onDragStop 5", "onProtected 6"}));
}

TEST_F(SelectedLayerTest, TheSelectionSearchLooksAtTheLastMouseInputsSetsThenAtEveryone)
{
    CComPtr<CSelectable> shape = Place(kBox);
    CComPtr<CSelectable> picture = Place(RectF(400, 100, 80, 60), ANNOTATION_RASTERIMAGE);
    Select(kPen, {shape, picture});
    auto isPicture = [](IAnnotation4Base* o) { return o && o->GetAnnotationType() == ANNOTATION_RASTERIMAGE; };

    boost::shared_ptr<INotePageSelection> found;
    CComPtr<IAnnotation4Base> object;
    // The search starts from the pointer the tool manager received last, so this value decides
    // which selection is returned: the object's own set here, the all-users selection once it is
    // -1.
    tools->lastPointer = kPen;
    ASSERT_TRUE(FindSelectionMeetingAnnotationCriteria(isPicture, controller.get(), found, object));
    EXPECT_EQ(object.p, AsBase(picture).p);
    EXPECT_EQ(found, controller->GetPageSelectionForSet(controller->FindSelectionSetID(IdOf(picture))));

    // Without a mouse input the all-users selection answers.
    tools->lastPointer = -1;
    ASSERT_TRUE(FindSelectionMeetingAnnotationCriteria(isPicture, controller.get(), found, object));
    EXPECT_EQ(found, controller->GetAllUsersPageSelection());

    auto isText = [](IAnnotation4Base* o) { return o && o->GetAnnotationType() == ANNOTATION_TEXT; };
    // Both outputs still hold the result of the previous search, so a search that finds nothing
    // has to clear them as well as return false.
    EXPECT_FALSE(FindSelectionMeetingAnnotationCriteria(isText, controller.get(), found, object));
    EXPECT_FALSE(found);
    EXPECT_FALSE(object);
}

// --- Contact down and hit testing --------------------------------------------------

TEST_F(SelectedLayerTest, AContactOnASelectedObjectChoosesByThePartItHits)
{
    struct Case {
        const char* part;
        PointF at;
        unsigned long long hit;
        HRESULT result;
        bool dragPending;
        bool holds;
        HRESULT upResult; // a tap on a body goes on to the later layers
    };
    // Just the body leaves a drag pending. The menu button takes the contact without holding the
    // object, and the free page takes nothing at all.
    const Case cases[] = {
        {"body", kBody, 0x2, S_OK, true, true, E_NOTIMPL},
        {"resize handle", kResize, 0x10, S_OK, false, true, S_OK},
        {"rotate handle", kRotate, 0x20, S_OK, false, true, S_OK},
        {"menu button", kMenu, 0x40, S_OK, false, false, S_OK},
        {"free page", kEmpty, 0x1, E_NOTIMPL, false, false, E_NOTIMPL},
    };
    for (POINTER_ID pointer : {kPen, kFinger, kMouse}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.part) + " pointer " + std::to_string(pointer));
            CComPtr<CSelectable> a = Place(kBox);
            Select(pointer, {a});
            EXPECT_EQ(Down(c.at, pointer), c.result);
            EXPECT_EQ(layer->GetHitTest(pointer), c.hit);
            EXPECT_EQ(layer->IsDragPending(pointer), c.dragPending);
            EXPECT_EQ(Held(pointer) == AsBase(a).p, c.holds);
            // A tap is pending in all five cases, even on the free page, because a contact that
            // does not move is still a tap there.
            EXPECT_TRUE(layer->IsTapPending(pointer));
            // A plain tap beside the selection lets it go.
            EXPECT_EQ(Selected(a), c.hit != 0x1);
            EXPECT_EQ(Up(c.at, pointer), c.upResult);
            EXPECT_EQ(Held(pointer), nullptr);
            EXPECT_EQ(controller->GetSelectionIDManipulatedBy(pointer), -1);
            // The next case places a new object on the same box. Without unselecting and removing
            // this one, two objects would lie under the same point and the hit could come from the
            // old one.
            controller->GetAllUsersPageSelection()->UnselectAll(true);
            controller->RemoveFromForeground(IdOf(a), POINTER_ID(-1));
        }
    }
}

TEST_F(SelectedLayerTest, AResizeRemembersWhereItBeganAndAShiftTapBesideKeepsTheSelection)
{
    CComPtr<CSelectable> a = Place(kBox);
    Select(kPen, {a});
    ASSERT_EQ(Down(kResize, kPen), S_OK);
    EXPECT_FLOAT_EQ(layer->GetManipulationStartPoint().X, kResize.X);
    EXPECT_FLOAT_EQ(layer->GetManipulationStartPoint().Y, kResize.Y);
    Up(kResize, kPen);

    // Both contacts beside the selection go on with E_NOTIMPL. The shift flag 0x4 changes just
    // whether the selection survives.
    EXPECT_EQ(Down(kEmpty, kPen, 0x4), E_NOTIMPL);
    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_EQ(Down(kEmpty, kPen), E_NOTIMPL);
    EXPECT_FALSE(Selected(a));
}

TEST_F(SelectedLayerTest, SeveralSelectedObjectsOfferNoResizeHandle)
{
    CComPtr<CSelectable> a = Place(kBox);
    CComPtr<CSelectable> b = Place(RectF(100, 300, 80, 60));
    Select(kPen, {a, b});
    // The point lies 6 outside a's box, so without a handle it hits nothing, not the body.
    EXPECT_EQ(Hit(kResize, kPen), 0x1u);
    EXPECT_EQ(Hit(kMenu, kPen), 0x40u);
    EXPECT_EQ(Hit(kRotate, kPen), 0x20u);
    // Alone, the same object has one.
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    Select(kPen, {a});
    EXPECT_EQ(Hit(kResize, kPen), 0x10u);
}

TEST_F(SelectedLayerTest, AClonersResizeHandleStartsACopyingDragAndLocksAndStudentsRefuseHandles)
{
    CComPtr<CSelectable> cloner = Place(kBox);
    cloner->PutProperty(CBoolProp(PROPID_CLONER, true));
    Select(kPen, {cloner});
    EXPECT_EQ(Down(kResize, kPen), S_OK);
    // The same point that gives 0x10 on an ordinary object gives a hit of its own on a cloner, and
    // a drag is left pending where a resize would leave none.
    EXPECT_EQ(layer->GetHitTest(kPen), 0x400000u);
    EXPECT_TRUE(layer->IsDragPending(kPen));
    Up(kResize, kPen);
    controller->GetAllUsersPageSelection()->UnselectAll(true);

    CComPtr<CSelectable> locked = Place(RectF(100, 300, 80, 60));
    SetLong(locked, PROPID_LOCKFLAGS, 8);
    Select(kPen, {locked});
    // This is the rotate handle of the box at y 300: 100 + 40 = 140 across and 300 - 20 = 280
    // down. Lock flag 8 takes that handle away, so the contact finds a free page.
    EXPECT_EQ(Down(PointF(140, 280), kPen), E_NOTIMPL);
    EXPECT_EQ(layer->GetHitTest(kPen), 0x1u);
    EXPECT_EQ(Held(kPen), nullptr);

    Build(true);
    CComPtr<CSelectable> question = Place(RectF(400, 100, 80, 60), ANNOTATION_QUESTIONCHOICE);
    CComPtr<CSelectable> shape = Place(RectF(400, 300, 80, 60));
    Select(kFinger, {question});
    Select(kPen, {shape});
    // In student mode a question cannot be hit even on its body, while an ordinary shape still
    // answers with the body bit.
    EXPECT_EQ(Hit(PointF(440, 130), kFinger), 0x1u);
    EXPECT_EQ(Hit(PointF(440, 330), kPen), 0x2u);
}

TEST_F(SelectedLayerTest, ASecondPointerOnAHeldObjectIsInertAndAnotherInputTakesAFreeSelectionOver)
{
    CComPtr<CSelectable> a = Place(kBox);
    Select(kPen, {a});
    ASSERT_EQ(Down(kBody, kPen), S_OK);

    // The other pen of the board and a finger touch the held object.
    for (POINTER_ID other : {kPen2, kFinger}) {
        SCOPED_TRACE(other);
        // The contact is taken, so later layers do not act on it, yet it starts no drag, holds
        // nothing and leaves the owner unchanged.
        EXPECT_EQ(Down(kBody, other), S_OK);
        EXPECT_FALSE(layer->IsDragPending(other));
        EXPECT_EQ(Held(other), nullptr);
        EXPECT_EQ(OwnerInput(a), tools->GetInputID(kPen));
    }
    EXPECT_EQ(Held(kPen), AsBase(a).p);
    EXPECT_TRUE(layer->IsDragPending(kPen));

    // Let go: the finger's contact now takes the pen's selection over.
    Up(kBody, kPen);
    EXPECT_EQ(Down(kBody, kFinger), S_OK);
    EXPECT_EQ(OwnerInput(a), tools->GetInputID(kFinger));
    // The takeover moves the whole selection: the finger gains it, the pen loses it, and the
    // layer's set for the finger is the one the controller now gives the object.
    EXPECT_TRUE(SelectedBy(kFinger, a));
    EXPECT_FALSE(SelectedBy(kPen, a));
    EXPECT_TRUE(layer->IsDragPending(kFinger));
    EXPECT_EQ(layer->GetSelectionID(kFinger), controller->FindSelectionSetID(IdOf(a)));
}

TEST_F(SelectedLayerTest, PensAndFingersKeepTheirOwnEntriesThroughDownMoveAndUp)
{
    CComPtr<CSelectable> a = Place(kBox);
    CComPtr<CSelectable> b = Place(RectF(400, 100, 80, 60));
    Select(kPen, {a});
    Select(kFinger, {b});
    struct Step {
        char what;
        POINTER_ID pointer;
        PointF at;
        HRESULT result;
    };
    // The contacts are interleaved on purpose. The pen drags a's body and the finger turns b by
    // its rotate handle at (440, 80); if the two shared one entry, the pen's Up would end the
    // finger's rotation.
    const Step steps[] = {
        {'d', kPen, kBody, S_OK},          {'d', kFinger, PointF(440, 80), S_OK},
        {'m', kPen, PointF(150, 140), S_OK}, {'m', kFinger, PointF(450, 70), S_OK},
        {'u', kPen, PointF(150, 140), E_NOTIMPL},
    };
    for (const Step& s : steps) {
        const HRESULT result = s.what == 'd' ? Down(s.at, s.pointer) : s.what == 'm' ? Move(s.at, s.pointer)
                                                                                      : Up(s.at, s.pointer);
        EXPECT_EQ(result, s.result) << s.what << " " << s.pointer;
    }
    // The pen's contact has ended; the finger still rotates.
    EXPECT_EQ(layer->GetHitTest(kPen), 0x1u);
    EXPECT_EQ(layer->GetHitTest(kFinger), 0x20u);
    EXPECT_EQ(Held(kPen), nullptr);
    EXPECT_EQ(Held(kFinger), AsBase(b).p);
    EXPECT_TRUE(controller->SelectionIsBeingManipulated(layer->GetSelectionID(kFinger)));
    EXPECT_FALSE(controller->SelectionIsBeingManipulated(layer->GetSelectionID(kPen)));
}

TEST_F(SelectedLayerTest, AnUnselectedProtractorTakesTheContactUnlessASelectedHandleLiesOverIt)
{
    CComPtr<CSelectable> protractor = Place(RectF(300, 100, 200, 100), ANNOTATION_PROTRACTOR);
    protractor->interactive = true;
    EXPECT_EQ(Down(PointF(400, 150), kPen), S_OK);
    // The protractor was not selected beforehand. The contact both selects it and is passed into
    // it, and 0x200 marks a contact that works inside an object.
    EXPECT_EQ(protractor->fullDowns, 1);
    EXPECT_TRUE(SelectedBy(kPen, protractor));
    EXPECT_EQ(layer->GetHitTest(kPen), 0x200u);
    EXPECT_EQ(Held(kPen), AsBase(protractor).p);
    Up(PointF(400, 150), kPen);

    // A selected object whose rotate handle lies over the protractor.
    CComPtr<CSelectable> a = Place(RectF(360, 180, 80, 60));
    Select(kFinger, {a});
    // The rotate handle of the box at (360, 180) is at x 360 + 40 = 400 and y 180 - 20 = 160,
    // inside the protractor's 300 to 500 by 100 to 200. The selected handle wins, so the
    // protractor's count stays at 1.
    EXPECT_EQ(Down(PointF(400, 160), kFinger), S_OK);
    EXPECT_EQ(layer->GetHitTest(kFinger), 0x20u);
    EXPECT_EQ(protractor->fullDowns, 1);
}

TEST_F(SelectedLayerTest, GesturesAreRefusedOnHandlesAndTheMenuButton)
{
    CComPtr<CSelectable> a = Place(kBox);
    Select(kFinger, {a});
    const Contact finger = At(0, 0, kFinger, ContactDown);
    // These parts answer a contact themselves, so the layer refuses the gesture without asking
    // further. The body is different: the question goes down the chain.
    for (PointF at : {kMenu, kRotate, kResize}) {
        Contact c = finger;
        c.x = at.X;
        c.y = at.Y;
        EXPECT_FALSE(layer->WantGesture(c, kFinger));
    }
    Contact body = finger;
    body.x = kBody.X;
    body.y = kBody.Y;
    // The end of the chain takes a gesture.
    EXPECT_TRUE(layer->WantGesture(body, kFinger));
}

TEST_F(SelectedLayerTest, ADragStartHandsTheSelectionToTheDragLayerAndKeepsTheMovieTakingInput)
{
    boost::shared_ptr<CDragDropLayer> drags(
        new CDragDropLayer(tools, document->uiState.get(), &host, NULL_PAGE_LAYER, false));
    layer->SetDragDropLayer(drags.get());
    CComPtr<CSelectable> movie = Place(RectF(400, 100, 80, 60), ANNOTATION_FLASH);
    movie->offersMovie = true;
    CComPtr<CSelectable> other = Place(RectF(400, 300, 80, 60), ANNOTATION_FLASH);
    other->offersMovie = true;
    CComPtr<CSelectable> a = Place(kBox);

    // The pen plays the movie while the mouse drags a selection with another.
    EXPECT_EQ(Down(PointF(440, 130), kPen), S_OK);
    ASSERT_EQ(layer->GetFlashInputTarget(), static_cast<IFlashAnnotation*>(movie.p));
    // The dragged selection includes a second movie, so the test can tell the two apart: the
    // dragged one is saved once, and the one the pen plays keeps its input.
    Select(kMouse, {a, other});
    EXPECT_TRUE(layer->WantDragStart(Point(kBody), kMouse));
    EXPECT_EQ(layer->OnLButtonDragStart(kMouse, CPageLayer::Context(), 1, Point(kBody)), S_OK);
    EXPECT_EQ(drags->GetDragContext(kMouse).ids.GetCount(), 2u);
    EXPECT_EQ(other->saves, 1);
    EXPECT_EQ(layer->GetFlashInputTarget(), static_cast<IFlashAnnotation*>(movie.p));

    // Nothing selected under the point: the next layer is asked.
    EXPECT_FALSE(layer->WantDragStartThisLayerOnly(Point(kEmpty), kMouse));
    const int asked = next->dragQuestions;
    // The layer alone refused this point just above, so the true comes from the next layer. The
    // count is taken beforehand because earlier calls may have asked it already.
    EXPECT_TRUE(layer->WantDragStart(Point(kEmpty), kMouse));
    EXPECT_EQ(next->dragQuestions, asked + 1);
}

// --- Input passed into interactive objects ---------------------------------------------

TEST_F(SelectedLayerTest, ATapOnTheRulersUnitSwitchIsOneUndoStepAndOnlyTheUnselectedPathSetsTheDocument)
{
    CComPtr<CSelectable> ruler = Place(RectF(100, 300, 400, 60), ANNOTATION_RULER);
    ruler->interactive = true;
    ruler->workingArea = true;
    // Five units inside the ruler's top left corner, the spot where a tap switches the unit.
    const PointF unitSwitch(105, 305);
    document->uiState->SetMetric(false);

    EXPECT_EQ(Down(unitSwitch, kMouse), S_OK);
    EXPECT_TRUE(SelectedBy(kMouse, ruler));
    EXPECT_EQ(ruler->metric, 1);
    // The ruler was unselected at this contact, and on that path the document takes over the new
    // unit as well as the ruler.
    EXPECT_TRUE(document->uiState->Metric());
    ASSERT_TRUE(Undo()->CanUndo());
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(105));
    Up(unitSwitch, kMouse);

    // Selected now: the same tap flips back and records, the document stays.
    EXPECT_EQ(Down(unitSwitch, kMouse), S_OK);
    EXPECT_EQ(layer->GetInteractionType(kMouse), tagINTERACTION_TYPE(6));
    // The ruler went from 0 to 1 and back to 0, while the document remains metric, because a tap
    // on a selected ruler changes the ruler alone.
    EXPECT_EQ(ruler->metric, 0);
    EXPECT_TRUE(document->uiState->Metric());
    Up(unitSwitch, kMouse);

    // Two undos walk the ruler back from 0 to 1 and from 1 to 0, and then nothing is left.
    // Selecting the ruler must therefore not have added a step of its own.
    Undo()->Undo();
    EXPECT_EQ(ruler->metric, 1);
    ASSERT_TRUE(Undo()->CanUndo());
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(105));
    Undo()->Undo();
    EXPECT_EQ(ruler->metric, 0);
    EXPECT_FALSE(Undo()->CanUndo());
}

TEST_F(SelectedLayerTest, AFlipThatCannotBeReadStaysUnrecordedAndARefusedContactIsStillTaken)
{
    CComPtr<CSelectable> ruler = Place(RectF(100, 300, 400, 60), ANNOTATION_RULER);
    ruler->interactive = true;
    ruler->workingArea = true;
    // The unit can still be flipped but not read. The ruler ends up at 1, but with no readable
    // value neither an undo step nor the document's unit may be written.
    ruler->failUnitRead = true;
    document->uiState->SetMetric(false);
    EXPECT_EQ(Down(PointF(105, 305), kMouse), S_OK);
    EXPECT_EQ(ruler->metric, 1);
    EXPECT_FALSE(Undo()->CanUndo());
    EXPECT_FALSE(document->uiState->Metric());
    Up(PointF(105, 305), kMouse);

    // Selected, it refuses the contact: nothing is hit, the contact is taken.
    ruler->refuses = true;
    // Unlike a contact on the free page, a refused one is still reported as taken, though it
    // leaves nothing hit and nothing held.
    EXPECT_EQ(Down(PointF(300, 330), kMouse), S_OK);
    EXPECT_EQ(layer->GetHitTest(kMouse), 0x1u);
    EXPECT_EQ(Held(kMouse), nullptr);
}

TEST_F(SelectedLayerTest, OnlyOneMovieTakesInputUntilItsContactEnds)
{
    CComPtr<CSelectable> first = Place(RectF(100, 100, 80, 60), ANNOTATION_FLASH);
    CComPtr<CSelectable> second = Place(RectF(400, 100, 80, 60), ANNOTATION_FLASH);
    first->offersMovie = true;
    first->interactive = true;
    second->offersMovie = true;
    second->interactive = true;

    EXPECT_EQ(Down(kBody, kPen), S_OK);
    // Entering a movie takes three calls on the object, one each of activation, move and simple
    // down, and the hit becomes 0x400.
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(first->moves, 1);
    EXPECT_EQ(first->simpleDowns, 1);
    EXPECT_EQ(layer->GetHitTest(kPen), 0x400u);

    // The second pen's contact is taken but the other movie is not activated, since the first one
    // is still the input target.
    EXPECT_EQ(Down(PointF(440, 130), kPen2), S_OK);
    EXPECT_EQ(second->activations, 0);
    EXPECT_EQ(layer->GetFlashInputTarget(), static_cast<IFlashAnnotation*>(first.p));

    Up(kBody, kPen);
    EXPECT_EQ(layer->GetFlashInputTarget(), nullptr);
    // The target is free again, so the same point now activates the second movie. The pen needs no
    // Up first: a new contact ends that pointer's earlier interaction.
    EXPECT_EQ(Down(PointF(440, 130), kPen2), S_OK);
    EXPECT_EQ(second->activations, 1);
}

TEST_F(SelectedLayerTest, WithoutASelectionForThePointerTheContactGoesOn)
{
    CComPtr<CSelectable> ruler = Place(RectF(100, 300, 400, 60), ANNOTATION_RULER);
    ruler->interactive = true;
    ruler->workingArea = true;
    host.noSelection = true;
    CURSORACTION cursor = 0;
    // Called directly the method answers S_FALSE, and the same situation through a contact gives
    // E_NOTIMPL. In both the ruler must receive nothing, since there is no selection to work in.
    EXPECT_EQ(layer->PassToInteractiveAnnotation(CPageLayer::Context(), At(300, 330, kPen, ContactDown), cursor,
                                                 AsBase(ruler)),
              S_FALSE);
    EXPECT_EQ(Down(PointF(300, 330), kPen), E_NOTIMPL);
    EXPECT_EQ(ruler->fullDowns, 0);
}

TEST_F(SelectedLayerTest, AnObjectMadeByAnInteractiveObjectGetsANewGuidOrIsAnnouncedWhenSelected)
{
    std::vector<ANNOTATION_ID> created;
    document->GetNotifier()->UserAnnotationCreated.addEventListener(
        [&](PAGE_ID, ANNOTATION_ID id) { created.push_back(id); }, ListenerPriority::Normal);
    CComPtr<CSelectable> camera = Place(RectF(100, 300, 400, 200), ANNOTATION_DOCUMENTSCANNER);
    camera->interactive = true;
    camera->workingArea = true;
    camera->interaction = tagINTERACTION_TYPE(10);
    CComPtr<CSelectable> snapshot = MakeSelectable(ANNOTATION_RASTERIMAGE, RectF(0, 0, 50, 50));
    camera->toInject = AsBase(snapshot);

    EXPECT_EQ(Down(PointF(300, 400), kMouse), S_OK);
    // The camera is unselected here. Its new picture gets a new guid, joins the foreground and
    // becomes an undo step, and no creation event is sent.
    EXPECT_EQ(snapshot->newGuids, 1);
    EXPECT_GE(model->GetForegroundAnnotationIndex(IdOf(snapshot)), 0);
    ASSERT_TRUE(Undo()->CanUndo());
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(19));
    EXPECT_TRUE(created.empty());
    Up(PointF(300, 400), kMouse);

    // Selected now: the new object is announced instead.
    CComPtr<CSelectable> second = MakeSelectable(ANNOTATION_RASTERIMAGE, RectF(0, 0, 50, 50));
    camera->toInject = AsBase(second);
    EXPECT_EQ(Down(PointF(300, 400), kMouse), S_OK);
    EXPECT_EQ(second->newGuids, 0);
    // Comparing the whole list also proves that the first picture was not announced late.
    EXPECT_EQ(created, std::vector<ANNOTATION_ID>{IdOf(second)});
}

// --- Frames and cursor ----------------------------------------------------------------

TEST_F(SelectedLayerTest, FramesShowTheHandlesTheSelectionAllows)
{
    CComPtr<CSelectable> lone = Place(kBox);
    CComPtr<CSelectable> a = Place(RectF(100, 300, 80, 60));
    CComPtr<CSelectable> b = Place(RectF(300, 300, 80, 60));
    CComPtr<CSelectable> locked = Place(RectF(300, 100, 80, 60));
    CComPtr<CSelectable> hidden = Place(RectF(500, 100, 80, 60));
    CComPtr<CSelectable> outside = Place(RectF(100, 900, 80, 60));
    SetLong(locked, PROPID_LOCKFLAGS, 2);
    hidden->SetVisibility(false);
    Select(kPen, {lone});
    Select(kPen2, {a, b});
    Select(kFinger, {locked});
    Select(kMouse, {hidden});
    // A second selection for the pen. It must form a set apart from lone's, because lone is
    // expected to keep the resize handle that objects in a shared set lose. Its box starts at y
    // 900, below the 600 painted.
    Select(kPen, {outside});

    layer->RefreshBackingStore(CPageLayer::Context(), CRect(0, 0, 800, 600));
    EXPECT_EQ(next->paints, 1);
    ASSERT_EQ(lone->frames.size(), 1u);
    // 0x70 is resize 0x10, rotate 0x20 and menu 0x40 together. A set of two, or lock flag 2,
    // leaves 0x60: the frame without its resize handle.
    EXPECT_EQ(lone->frames[0].handles, 0x70u);
    EXPECT_TRUE(lone->frames[0].active);
    ASSERT_EQ(a->frames.size(), 1u);
    EXPECT_EQ(a->frames[0].handles, 0x60u);
    ASSERT_EQ(b->frames.size(), 1u);
    EXPECT_EQ(b->frames[0].handles, 0x60u);
    ASSERT_EQ(locked->frames.size(), 1u);
    EXPECT_EQ(locked->frames[0].handles, 0x60u);
    EXPECT_TRUE(hidden->frames.empty());
    EXPECT_TRUE(outside->frames.empty());
}

TEST_F(SelectedLayerTest, ATextUnderSpellingCheckIsFramedAndAnObjectRepaintsItsArea)
{
    std::vector<std::string> events;
    document->GetNotifier()->PageRectInvalidated.addEventListener(
        [&](PAGE_ID, CRect* r) { events.push_back(r ? "96 " + std::to_string(r->right) : "96"); },
        ListenerPriority::Normal);
    CComPtr<CSelectable> a = Place(kBox);
    CComPtr<CSelectable> text = Place(RectF(300, 100, 80, 60), ANNOTATION_TEXT);
    Select(kPen, {a});
    // The text is not selected. The host naming it as the one under spelling check is enough for a
    // full frame, in the default colour and inactive.
    host.spellChecked = IdOf(text);
    layer->RefreshBackingStore(CPageLayer::Context(), CRect(0, 0, 800, 600));
    ASSERT_EQ(text->frames.size(), 1u);
    EXPECT_EQ(text->frames[0].handles, 0x70u);
    EXPECT_TRUE(text->frames[0].defaultColour);
    EXPECT_FALSE(text->frames[0].active);

    // Placing, selecting and painting may have left entries, so both records start empty for the
    // one call under test.
    repaints.clear();
    events.clear();
    layer->InvalidateAnnotation(AsBase(a));
    // The area is the bare box given as edges, 100 + 80 = 180 and 100 + 60 = 160, without the
    // handles that stick out of it. The event carries the same right edge, 180.
    EXPECT_EQ(repaints, std::vector<CRect>{CRect(100, 100, 180, 160)});
    EXPECT_EQ(events, std::vector<std::string>{"96 180"});
}

TEST_F(SelectedLayerTest, FrameColoursTellTheInputsApartAndALoneSetIsBlue)
{
    CComPtr<CSelectable> a = Place(RectF(100, 100, 50, 50));
    Select(kFinger, {a});
    layer->RefreshBackingStore(CPageLayer::Context(), CRect(0, 0, 800, 600));
    ASSERT_EQ(a->frames.size(), 1u);
    EXPECT_EQ(a->frames[0].colour, 0xFF0000FFu);

    CComPtr<CSelectable> b = Place(RectF(200, 100, 50, 50));
    CComPtr<CSelectable> c = Place(RectF(300, 100, 50, 50));
    Select(kPen, {b});
    Select(kPen2, {c});
    // Losing the focus turns off the active look of the frames; the colours are chosen
    // independently of it.
    host.focus = false;
    // Frames pile up across repaints, so the blue one from the first paint has to go before
    // counting again.
    a->frames.clear();
    layer->RefreshBackingStore(CPageLayer::Context(), CRect(0, 0, 800, 600));
    ASSERT_EQ(a->frames.size(), 1u);
    ASSERT_EQ(b->frames.size(), 1u);
    ASSERT_EQ(c->frames.size(), 1u);
    EXPECT_EQ(a->frames[0].colour, 0xFF233CE1u);
    EXPECT_EQ(b->frames[0].colour, 0xFF006937u);
    // With three sets the inputs need telling apart. The finger's set and the first pen's set each
    // get the first shade of their hue, and the second pen, being of the same type as the first,
    // gets the second shade.
    EXPECT_EQ(c->frames[0].colour, 0xFF00AA46u);
    EXPECT_FALSE(a->frames[0].active);
}

TEST_F(SelectedLayerTest, InStudentModeOnlyObjectsStudentsMayMoveHaveFrames)
{
    Build(true);
    CComPtr<CSelectable> question = Place(kBox, ANNOTATION_QUESTIONCHOICE);
    CComPtr<CSelectable> shape = Place(RectF(300, 100, 80, 60));
    Select(kPen, {question});
    Select(kFinger, {shape});
    // Both objects are selected and inside the painted area, so the student mode chosen above is
    // what keeps the question without a frame.
    layer->RefreshBackingStore(CPageLayer::Context(), CRect(0, 0, 800, 600));
    EXPECT_TRUE(question->frames.empty());
    EXPECT_EQ(shape->frames.size(), 1u);
}

TEST_F(SelectedLayerTest, TheCursorFollowsThePartUnderThePointer)
{
    boost::shared_ptr<CRecordingPlatformServices> services(new CRecordingPlatformServices());
    CComPtr<CSelectable> a = Place(kBox);
    Select(kMouse, {a});
    struct Case {
        PointF at;
        HRESULT result;
        std::vector<PFCURSOR> cursors;
    };
    // An empty list means that no cursor was set at all, which differs from the menu button, where
    // cursor 0 is set explicitly.
    const Case cases[] = {
        {kRotate, S_OK, {16}}, {kResize, S_OK, {15}}, {kBody, S_OK, {14}},
        {kMenu, S_OK, {0}},    {kEmpty, E_NOTIMPL, {}},
    };
    for (const Case& c : cases) {
        services->cursors.clear();
        EXPECT_EQ(layer->SetCursor(kMouse, services, Point(c.at)), c.result);
        EXPECT_EQ(services->cursors, c.cursors);
    }
    // A drawing tool keeps its own cursor.
    tools->cursorTool = TOOL_PEN;
    services->cursors.clear();
    // The point is the rotate handle, which gave cursor 16 above. With a drawing tool the layer
    // must leave the cursor alone even there.
    EXPECT_EQ(layer->SetCursor(kMouse, services, Point(kRotate)), E_NOTIMPL);
    EXPECT_TRUE(services->cursors.empty());
}

TEST_F(SelectedLayerTest, AnInteractiveObjectChoosesItsCursorOrGetsTheMoveCursor)
{
    boost::shared_ptr<CRecordingPlatformServices> services(new CRecordingPlatformServices());
    CComPtr<CSelectable> ruler = Place(RectF(100, 300, 400, 60), ANNOTATION_RULER);
    ruler->interactive = true;
    ruler->workingArea = true;
    Select(kMouse, {ruler});
    EXPECT_EQ(layer->SetCursor(kMouse, services, tagPOINT{300, 330}), S_OK);
    EXPECT_EQ(ruler->cursorAsks, 1);
    EXPECT_TRUE(services->cursors.empty());
    // The object is asked a second time and declines, so the layer falls back to 14, the cursor it
    // shows on an ordinary body.
    ruler->declinesCursor = true;
    EXPECT_EQ(layer->SetCursor(kMouse, services, tagPOINT{300, 330}), S_OK);
    EXPECT_EQ(services->cursors, std::vector<PFCURSOR>{14});

    // While a contact works in it, the object alone chooses.
    services->cursors.clear();
    ASSERT_EQ(Down(PointF(300, 330), kMouse), S_OK);
    ASSERT_EQ(layer->GetHitTest(kMouse), 0x200u);
    EXPECT_EQ(layer->SetCursor(kMouse, services, tagPOINT{300, 330}), S_OK);
    // Third question, and the object still declines. With a contact working inside it the layer
    // sets no fallback cursor, so the record stays empty although the call reports S_OK.
    EXPECT_EQ(ruler->cursorAsks, 3);
    EXPECT_TRUE(services->cursors.empty());
}
