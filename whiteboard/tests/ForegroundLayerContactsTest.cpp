// The foreground layer's presses, releases and clicks: click selection, the
// buttons of clicked objects, presses passed on, right and double clicks,
// the cursor and gestures over objects.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "ForegroundLayerTestSupport.h"
#include "OBSDKContactState.h"

namespace {

// The centre is (100 + 80/2, 100 + 60/2) = (140, 130), the point most tests press. The corner used
// for buttons is (105, 105), and (600, 500) lies outside the boxes placed here, so it stands for
// empty page.
const RectF kBox(100, 100, 80, 60);
const uint32_t kShift = 0x4;
const uint32_t kSecond = 0x20;
const uint32_t kCopy = 0x100;

// Adds a button click to the shared fixture. Its ASSERTs leave only the helper when they fail, so
// the calling test still runs on to its own checks.
class ForegroundContactsTest : public ForegroundFixture
{
protected:
    // A press and release in the object's button corner.
    void ClickButton(CButtoned* object, POINTER_ID pointer = kPen)
    {
        // The press point is worked out from the object's current bounds, 5 in from the top left,
        // so the helper works wherever the object was placed.
        const RectF b = object->Bounds();
        ASSERT_EQ(Down(b.X + 5, b.Y + 5, pointer), S_OK);
        ASSERT_EQ(Up(b.X + 5, b.Y + 5, pointer), S_OK);
    }
};

TEST_F(ForegroundContactsTest, APlainClickIsHeldAsADragThenSelectsAndFiresOnce)
{
    CComPtr<CButtoned> box = Place(kBox);
    EXPECT_EQ(Down(140, 130), S_OK);
    EXPECT_TRUE(layer->IsDragCandidate(kPen));
    EXPECT_FALSE(Selected(box)) << "nothing happens before the release";
    EXPECT_EQ(Up(140, 130), S_OK);
    EXPECT_FALSE(layer->IsDragCandidate(kPen));
    EXPECT_EQ(clicked, std::vector<ANNOTATION_ID>{IdOf(box)});
    EXPECT_TRUE(SelectedBy(kPen, box));

    // Clicked again while selected: the event again, the selection unchanged.
    EXPECT_EQ(Down(140, 130), S_OK);
    EXPECT_EQ(Up(140, 130), S_OK);
    // The list was not cleared after the first click, so two entries mean one event from each
    // click.
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_TRUE(SelectedBy(kPen, box));
    EXPECT_EQ(SelectedCount(), 1u);
}

TEST_F(ForegroundContactsTest, APressOnEmptyPageDeselectsAndGoesOn)
{
    CComPtr<CButtoned> a = Place(kBox);
    CComPtr<CButtoned> b = Place(RectF(300, 100, 80, 60));
    // Two pointers own one set each, which lets the presses below show whose sets they empty.
    Select(kPen, {a});
    Select(kFinger, {b});
    // With a modifier nothing is deselected.
    EXPECT_EQ(Down(600, 500, kFinger, kShift), E_FAIL);
    EXPECT_TRUE(Selected(a));
    EXPECT_TRUE(Selected(b));
    // A finger deselects its own input's sets only.
    EXPECT_EQ(Down(600, 500, kFinger), E_FAIL);
    // The pen's set outlives the finger's press, although the press came with no modifier and hit
    // nothing.
    EXPECT_TRUE(Selected(a));
    EXPECT_FALSE(Selected(b));
    // The mouse deselects every input's sets.
    EXPECT_EQ(Down(600, 500, kMouse), E_FAIL);
    // Only the pen's set was left by now, so losing it proves that the mouse reaches beyond its
    // own input.
    EXPECT_FALSE(Selected(a));
    EXPECT_FALSE(layer->IsDragCandidate(kMouse));
}

TEST_F(ForegroundContactsTest, ShiftOrTheSecondModifierTogglesTheClickedObject)
{
    struct Case {
        uint32_t flags;
        bool selectedBefore;
        LONG lock;
        bool selectedAfter;
    };
    // The last two rows use lock 30: the lock keeps an unselected object from being added, but a
    // selected one can still be toggled out. Rows one to four show both modifiers doing the same
    // in both directions.
    const std::vector<Case> cases = {
        {kShift, true, 0, false},  {kSecond, true, 0, false}, {kShift, false, 0, true},
        {kSecond, false, 0, true}, {kShift, false, 30, false}, {kShift, true, 30, false},
    };
    // Each pass puts a new box on the same spot, so the checks rely on the press reaching the box
    // placed last.
    for (const Case& c : cases) {
        CComPtr<CButtoned> box = Place(kBox);
        SetLong(box, PROPID_LOCKFLAGS, c.lock);
        if (c.selectedBefore)
            Select(kPen, {box});
        clicked.clear();
        Down(140, 130, kPen, c.flags);
        EXPECT_EQ(Up(140, 130, kPen, c.flags), S_OK);
        EXPECT_EQ(Selected(box), c.selectedAfter) << c.flags << " " << c.selectedBefore << " " << c.lock;
        EXPECT_TRUE(clicked.empty()) << "a toggle is no click for scripts";
        // Without this, a box left selected by one row would still be in the pen's set when the
        // next row presses.
        controller->GetAllUsersPageSelection()->UnselectAll(true);
    }
}

TEST_F(ForegroundContactsTest, APlainClickSelectsALockedObject)
{
    CComPtr<CButtoned> box = Place(kBox);
    // The same lock value stops a Shift click from adding an object, as the toggle test shows, but
    // a plain click still selects it and tells scripts.
    SetLong(box, PROPID_LOCKFLAGS, 30);
    Down(140, 130);
    Up(140, 130);
    EXPECT_TRUE(SelectedBy(kPen, box));
    EXPECT_EQ(clicked.size(), 1u);
}

// Presses that cannot become drags: on a Flash movie's area.
TEST_F(ForegroundContactsTest, APressThatIsNoDragSelectsOrIsPassedOn)
{
    struct Case {
        ANNOTATION_TYPE type;
        LONG lock;
        bool students;
        HRESULT answer;
        bool selected;
    };
    // Rows are paired so that one thing differs: the first two change just the lock, the last two
    // just the students flag. A refused press answers E_FAIL, so it is passed on, and it leaves
    // the object unselected.
    const std::vector<Case> cases = {
        {ANNOTATION_TYPE(3), 0, false, S_OK, true},
        {ANNOTATION_TYPE(3), 30, false, E_FAIL, false},  // locked
        {ANNOTATION_TYPE(41), 0, false, E_FAIL, false},  // a web page
        {ANNOTATION_TYPE(21), 0, true, E_FAIL, false},   // students may not pick this kind
        {ANNOTATION_TYPE(21), 0, false, S_OK, true},
    };
    for (const Case& c : cases) {
        Build(c.students);
        CComPtr<CButtoned> box = Place(kBox, c.type);
        // This is what keeps the press from being held for a drag. The object is then judged on
        // the press itself, and the checks below need no release.
        box->offersMovie = true;
        SetLong(box, PROPID_LOCKFLAGS, c.lock);
        EXPECT_EQ(Down(140, 130), c.answer) << c.type << " " << c.lock;
        EXPECT_FALSE(layer->IsDragCandidate(kPen));
        EXPECT_EQ(Selected(box), c.selected) << c.type << " " << c.lock;
        controller->GetAllUsersPageSelection()->UnselectAll(true);
    }
}

TEST_F(ForegroundContactsTest, APressTakesAnObjectOverFromAnotherPointer)
{
    CComPtr<CButtoned> box = Place(kBox);
    // On a movie's area the press acts at once, so the change of owner shows right after Down. A
    // held press would leave the selection alone until its release.
    box->offersMovie = true;
    Select(kPen2, {box});
    EXPECT_EQ(Down(140, 130, kPen), S_OK);
    EXPECT_TRUE(SelectedBy(kPen, box));
    EXPECT_FALSE(SelectedBy(kPen2, box));

    // An object another pointer is working on is left alone.
    CComPtr<CButtoned> held = Place(RectF(300, 300, 80, 60));
    held->offersMovie = true;
    // The mark, not a selection, is what protects the object here: the press is still answered
    // with S_OK, but nothing is selected.
    controller->SetAnnotationIsBeingManipulated(kPen2, AsBase(held));
    EXPECT_EQ(Down(340, 330, kPen), S_OK);
    EXPECT_FALSE(Selected(held));
}

TEST_F(ForegroundContactsTest, ALinkOpensAtOnceOrAfterADoubleClickIntervalForTextLinks)
{
    struct Case {
        ANNOTATION_TYPE type;
        LONG launch;
        std::string call;
    };
    // The delay needs both conditions. Row one has type 1 and launch 1; row two drops the launch
    // value, row three the type, and both then open at once.
    const std::vector<Case> cases = {{ANNOTATION_TYPE(1), 1, "timed link http://a.example/"},
                                     {ANNOTATION_TYPE(1), 0, "link http://a.example/"},
                                     {ANNOTATION_TYPE(3), 1, "link http://a.example/"}};
    for (const Case& c : cases) {
        CComPtr<CButtoned> box = Place(kBox, c.type);
        box->button = 0x80;
        box->buttonText = "http://a.example/";
        SetLong(box, PROPID_LINKLAUNCH, c.launch);
        host.calls.clear();
        ClickButton(box);
        EXPECT_EQ(host.calls, std::vector<std::string>{c.call}) << c.type << " " << c.launch;
        // The selection is checked after the release, so neither half of the click may have
        // selected the box.
        EXPECT_FALSE(Selected(box)) << "a link click selects nothing";
    }
}

TEST_F(ForegroundContactsTest, SoundsAndTheInformationButtonGoToTheView)
{
    CComPtr<CButtoned> sound = Place(kBox);
    sound->button = 0x100;
    sound->buttonText = "sounds/bell.mp3";
    ClickButton(sound);
    CComPtr<CButtoned> info = Place(RectF(300, 100, 80, 60));
    info->button = 0x10000;
    ClickButton(info);
    CComPtr<CButtoned> disguise = Place(RectF(500, 100, 80, 60));
    // The value needs more than 32 bits: 0x10 shifted by 32 has an empty lower half, so cutting it
    // to 32 bits would leave 0 and lose the button. The ULL suffix makes the shift itself valid.
    disguise->button = 0x10ULL << 32;
    ClickButton(disguise);
    // Three clicks give two calls. The third click is taken, since ClickButton requires S_OK, but
    // it reaches the host with nothing.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sound " + std::to_string(IdOf(sound)) + " sounds/bell.mp3",
                                                    "theme information"}));
    EXPECT_EQ(SelectedCount(), 0u);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ForegroundContactsTest, LearningObjectsOpenTheirAddressesLastFirstOrShowTheError)
{
    struct Case {
        std::string token;
        std::vector<std::string> addresses;
        HRESULT unpack;
        std::vector<std::string> calls;
        size_t unpacked;
    };
    // Success needs a known token, a good unpack and at least one address. Row two unpacks well
    // but finds no address, and row three has an address but a failed unpack; both end in the same
    // single error call.
    const std::vector<Case> cases = {
        {"lo.zip", {"a", "b", "c"}, S_OK, {"link c", "link b", "link a"}, 1},
        {"lo.zip", {}, S_OK, {"learning object error"}, 1},
        {"lo.zip", {"a"}, E_FAIL, {"learning object error"}, 1},
        // A token the working folder does not manage is never unpacked.
        {"../../etc/lo.zip", {"a"}, S_OK, {"learning object error"}, 0},
    };
    // This is the one token the folder can turn into a path. The last row's token has no entry, so
    // its unpack count must stay 0.
    document->folder.paths["lo.zip"] = "/work/folder/lo.zip";
    for (const Case& c : cases) {
        CComPtr<CButtoned> box = Place(kBox);
        box->button = 0x8000;
        box->buttonText = c.token;
        document->folder.addresses = c.addresses;
        document->folder.unpackResult = c.unpack;
        // The folder and the host are shared by the rows, so their records are emptied before each
        // click to keep the counts per row.
        document->folder.unpacked.clear();
        host.calls.clear();
        ClickButton(box);
        EXPECT_EQ(host.calls, c.calls) << c.token;
        // This has to stop the test on a mismatch, because the next check reads element 0.
        ASSERT_EQ(document->folder.unpacked.size(), c.unpacked) << c.token;
        if (c.unpacked) {
            EXPECT_EQ(document->folder.unpacked[0], "/work/folder/lo.zip");
        }
    }
}

TEST_F(ForegroundContactsTest, AHeldPressThatDoesNotDragIsReplayedBelowOnce)
{
    // Locked in place: the press is held, but its first move drags nothing.
    CComPtr<CButtoned> box = Place(kBox);
    SetLong(box, PROPID_LOCKFLAGS, 30);
    EXPECT_EQ(Down(140, 130, kPen, kShift), S_OK);
    // E_FAIL lets the move go on to the layers below, which must have seen the press before it.
    EXPECT_EQ(Move(150, 130), E_FAIL);
    ASSERT_EQ(below->seen.size(), 1u);
    EXPECT_EQ(below->seen[0].state, WhiteboardPage::ContactDown);
    // The replay carries the press's own data: x is 140, not the move's 150, and the Shift flag is
    // there although the move was sent without one.
    EXPECT_EQ(below->seen[0].x, 140.0f);
    EXPECT_EQ(below->seen[0].flags, kShift);
    // The press was used up by the first replay, so this move is passed on with the count still at
    // 1. A second replay would start the gesture below over again.
    EXPECT_EQ(Move(160, 130), E_FAIL);
    EXPECT_EQ(below->seen.size(), 1u);
    EXPECT_EQ(Up(160, 130), E_NOTIMPL) << "no click after a move";
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(layer->OnSingleContactHover(nullptr, At(1, 1, kPen, WhiteboardPage::ContactHover)), E_FAIL);
}

// A release ends its press: when the pointer's next press goes to a layer
// above (a drag of the object the click selected), its moves must neither
// replay the old press below, where it would start a marquee that takes the
// drag's moves and release, nor start a drag of their own.
TEST_F(ForegroundContactsTest, AReleaseLeavesNoPressToReplayOrDragOnLaterMoves)
{
    CComPtr<CButtoned> box = Place(kBox);
    ASSERT_EQ(Down(140, 130), S_OK);
    ASSERT_EQ(Up(140, 130), S_OK);
    // The selected object is what makes the next move risky: a press left behind would find
    // something to drag.
    ASSERT_TRUE(SelectedBy(kPen, box));
    EXPECT_EQ(Move(160, 130), E_FAIL);
    EXPECT_TRUE(below->seen.empty()) << "the old press came back";

    // Released off the object, the press is as much over.
    ASSERT_EQ(Down(140, 130), S_OK);
    // The box ends at (180, 160), so this release misses it. It makes no click, yet it must clear
    // the held press just as a release on the object does.
    EXPECT_EQ(Up(400, 400), E_NOTIMPL);
    EXPECT_FALSE(layer->IsDragCandidate(kPen));
    EXPECT_EQ(Move(420, 400), E_FAIL);
    // A leftover press could show itself in two ways, as a new drag or as a replay below, so both
    // are checked.
    EXPECT_TRUE(host.dragDrop->GetIDsOfDraggedAnnotations()->IsEmpty()) << "a drag of the old press";
    EXPECT_TRUE(below->seen.empty()) << "the old press came back";
}

TEST_F(ForegroundContactsTest, ARightClickSelectsForTheMostRecentPointerOrEmptiesTheSelection)
{
    CComPtr<CButtoned> a = Place(kBox);
    CComPtr<CButtoned> b = Place(RectF(300, 100, 80, 60));
    Select(kPen, {a});
    // The right button event comes from the mouse, but the new selection belongs to this pointer.
    // Using two different pointers keeps the two roles apart.
    host.mostRecent = kPen2;
    EXPECT_EQ(layer->OnRButtonDown(kMouse, 2, PointF(340, 130)), 1);
    // The right click replaces the selection across pointers: the pen's object is dropped although
    // the new one is selected for the second pen.
    EXPECT_FALSE(Selected(a));
    EXPECT_TRUE(SelectedBy(kPen2, b));
    EXPECT_EQ(layer->OnRButtonDown(kMouse, 2, PointF(600, 500)), 8);
    EXPECT_EQ(SelectedCount(), 0u);
}

TEST_F(ForegroundContactsTest, ADoubleClickEmptiesTheSelectionUnlessAPointerIsStillDown)
{
    CComPtr<CButtoned> a = Place(kBox);
    Select(kPen, {a});
    // The mark is set on the whole selection set, found through a member's id, and not on the
    // object.
    controller->SetSelectionBeingManipulated(controller->FindSelectionSetID(IdOf(a)), kPen);
    // Another pointer down: a set being manipulated stays.
    tools->states[kFinger] = OBSDK_CONTACT_DOWN;
    EXPECT_EQ(layer->OnDoubleClick(tagPOINT{600, 500}), 7);
    EXPECT_TRUE(Selected(a));
    // With no pointer down, the mark can no longer hold the set. The same double click, with the
    // same answer, now empties the selection and clears the mark.
    tools->states.clear();
    EXPECT_EQ(layer->OnDoubleClick(tagPOINT{600, 500}), 7);
    EXPECT_FALSE(Selected(a));
    EXPECT_FALSE(controller->SelectionIsBeingManipulated(controller->FindSelectionSetID(IdOf(a))));
}

TEST_F(ForegroundContactsTest, TheCursorShowsWhatAPressWouldDo)
{
    boost::shared_ptr<CRecordingPlatformServices> services(new CRecordingPlatformServices());
    CComPtr<CButtoned> body = Place(kBox);
    CComPtr<CButtoned> link = Place(RectF(300, 100, 80, 60));
    link->button = 0x80;
    CComPtr<CButtoned> movie = Place(RectF(500, 100, 80, 60));
    movie->offersMovie = true;
    // This object takes input itself but declines to set a cursor. The layer then falls back to
    // cursor 14, the same as over the plain body.
    CComPtr<CButtoned> tool = Place(RectF(100, 300, 80, 60));
    tool->interactive = true;
    tool->workingArea = true;
    tool->declinesCursor = true;
    struct Case {
        tagPOINT point;
        HRESULT answer;
        std::vector<PFCURSOR> cursors;
    };
    // The second point is 5 in from the link's corner and so meets its button, which changes the
    // cursor from 14 to 4. Over the movie the answer is S_OK with no cursor set, and the last
    // point is empty page, where the answer is the 9 from below.
    const std::vector<Case> cases = {
        {tagPOINT{140, 130}, S_OK, {14}}, {tagPOINT{305, 105}, S_OK, {4}}, {tagPOINT{540, 130}, S_OK, {}},
        {tagPOINT{140, 330}, S_OK, {14}}, {tagPOINT{700, 500}, 9, {}},
    };
    for (const Case& c : cases) {
        services->cursors.clear();
        EXPECT_EQ(layer->SetCursor(kMouse, services, c.point), c.answer) << c.point.x << "," << c.point.y;
        EXPECT_EQ(services->cursors, c.cursors) << c.point.x << "," << c.point.y;
    }
    // Not the selection tool, or an object students may not move: the layers below decide.
    tools->cursorTool = TOOL(1);
    EXPECT_EQ(layer->SetCursor(kMouse, services, tagPOINT{140, 130}), 9);
    tools->cursorTool = TOOL_SELECTION;
    Build(true);
    Place(RectF(100, 450, 80, 60), ANNOTATION_QUESTIONCHOICE);
    EXPECT_EQ(layer->SetCursor(kMouse, services, tagPOINT{140, 480}), 9);
    // The plain object placed earlier still gets its cursor for students, so the refusal above
    // depends on the kind of object and not on the students flag alone.
    EXPECT_EQ(layer->SetCursor(kMouse, services, tagPOINT{140, 130}), S_OK);
}

TEST_F(ForegroundContactsTest, AnObjectTakingInputItselfCanRefuseGestures)
{
    CComPtr<CButtoned> tool = Place(kBox);
    tool->interactive = true;
    tool->workingArea = true;
    // Only this setting changes between the first two checks at the same point, so the object's
    // own wish decides the answer.
    tool->wantsGestures = false;
    EXPECT_FALSE(layer->WantGesture(At(140, 130, kFinger, WhiteboardPage::ContactDown), kFinger));
    tool->wantsGestures = true;
    EXPECT_TRUE(layer->WantGesture(At(140, 130, kFinger, WhiteboardPage::ContactDown), kFinger));
    // With no object under the point there is nobody to refuse, and the gesture is wanted.
    EXPECT_TRUE(layer->WantGesture(At(600, 500, kFinger, WhiteboardPage::ContactDown), kFinger));
}


TEST_F(ForegroundContactsTest, ASoundInAGroupPlaysForTheMemberUnderThePoint)
{
    CComPtr<IAnnotation4List> group = CreateCollectionObject(document->GetTempFileManager());
    ASSERT_TRUE(group);
    CComPtr<CButtoned> quiet;
    // Attach takes over the reference that comes with the new object, so none is added that would
    // later be left over.
    quiet.Attach(new CButtoned(ANNOTATION_TYPE(3), RectF(300, 300, 80, 60)));
    CComPtr<CButtoned> bell;
    bell.Attach(new CButtoned(ANNOTATION_TYPE(3), kBox));
    bell->button = 0x100;
    bell->buttonText = "sounds/bell.mp3";
    // The member goes straight into the group and not through Place, so the test gives it a known
    // id to look for in the host's call.
    bell->PutProperty(CLongProp(PROPID_ANNOTATIONID, 77));
    group->InsertAnnotation(AsBase(quiet), -1);
    group->InsertAnnotation(AsBase(bell), -1);
    CComPtr<IAnnotation4Base> groupObject;
    // QueryInterface writes through the raw pointer and hands over a reference, so the smart
    // pointer has to be empty at this point.
    group->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&groupObject.p));
    ASSERT_TRUE(groupObject);
    EXPECT_EQ(model->AddToForeground(model->AddToMasterList(groupObject, true), 0xFFFFFFFFu), S_OK);
    // The group reports the sound button of a member.
    model->scripted = groupObject;
    // The hit names just the kind of button, not the member, so the layer must find the member
    // from the point. At (105, 105) that is the bell, since the other member starts at (300, 300).
    model->scriptedHit = 0x100;
    ClickButton(bell);
    EXPECT_EQ(host.calls, std::vector<std::string>{"sound 77 sounds/bell.mp3"});
}


// A Flash movie's area never holds a press for a drag, so these presses act
// at once: the modifier, the lock and the selection decide.
TEST_F(ForegroundContactsTest, APressNotHeldForADragByModifierLockAndSelection)
{
    struct Case {
        uint32_t flags;
        LONG lock;
        bool selectedBefore;
        HRESULT answer;
        bool selectedAfter;
        int pressMode;
    };
    // Shift alone gives mode 2 and changes nothing at the press, even for a selected object. The
    // copy modifier gives mode 1 and wins when Shift is held too. A lock turns the answer into
    // E_FAIL in every locked row, but does not deselect an object that was selected before.
    const std::vector<Case> cases = {
        {0, 0, false, S_OK, true, 0},
        {kShift, 0, false, E_FAIL, false, 2}, // Shift toggles at the release
        {kSecond, 0, false, S_OK, true, 0},
        {kCopy, 0, false, S_OK, true, 1},
        {kCopy | kShift, 0, false, S_OK, true, 1},
        {0, 30, false, E_FAIL, false, 0},
        {kSecond, 30, false, E_FAIL, false, 0},
        {kCopy, 30, false, E_FAIL, false, 1},
        {0, 0, true, S_OK, true, 0},
        {kShift, 0, true, E_FAIL, true, 2},
        {0, 30, true, E_FAIL, true, 0},
        {kCopy, 30, true, E_FAIL, true, 1},
    };
    for (const Case& c : cases) {
        CComPtr<CButtoned> movie = Place(kBox);
        movie->offersMovie = true;
        SetLong(movie, PROPID_LOCKFLAGS, c.lock);
        if (c.selectedBefore)
            Select(kPen, {movie});
        const std::string label = std::to_string(c.flags) + " lock " + std::to_string(c.lock) + " selected " +
                                  std::to_string(c.selectedBefore);
        EXPECT_EQ(Down(140, 130, kPen, c.flags), c.answer) << label;
        EXPECT_FALSE(layer->IsDragCandidate(kPen)) << label;
        // No release has been sent yet, so this reads the mode the press itself has set.
        EXPECT_EQ(layer->GetPressMode(), c.pressMode) << label;
        EXPECT_EQ(SelectedBy(kPen, movie), c.selectedAfter) << label;
        controller->GetAllUsersPageSelection()->UnselectAll(true);
    }

    // A Flash movie is left to the mouse's own handling in dual-write mode.
    host.dualWrite = true;
    CComPtr<CButtoned> flash = Place(kBox, ANNOTATION_TYPE(8));
    flash->offersMovie = true;
    // Pointer and mode both matter: the mouse press is passed on and selects nothing, while the
    // pen press on the same object is taken and selects it.
    EXPECT_EQ(Down(140, 130, kMouse), E_FAIL);
    EXPECT_FALSE(Selected(flash));
    EXPECT_EQ(Down(140, 130, kPen), S_OK);
    EXPECT_TRUE(SelectedBy(kPen, flash));
}

// Table separators and cells click-select only an object whose cells cannot
// be edited (any lock); otherwise, like any part no other row names, the
// click only deselects the pointer's input.
TEST_F(ForegroundContactsTest, AClickOnATablePartSelectsOnlyALockedObject)
{
    struct Case {
        unsigned long long part;
        LONG lock;
        bool selects;
    };
    // The three known parts fail without a lock and succeed with 30, 28 or 20, so the strictest
    // lock is not needed. The last part has lock 30 and still does not select, which shows that
    // the lock alone is not enough.
    const std::vector<Case> cases = {
        {0x800, 0, false},   {0x1000, 0, false},  {0x2000, 0, false}, {0x800, 30, true},
        {0x1000, 28, true},  {0x2000, 20, true},  {0x40000, 30, false},
    };
    for (const Case& c : cases) {
        CComPtr<CButtoned> other = Place(RectF(300, 300, 80, 60));
        // A selection made beforehand makes the deselecting visible. It must be gone in both
        // outcomes, whether the click selects the new box or not.
        Select(kPen, {other});
        CComPtr<CButtoned> box = Place(kBox);
        box->button = c.part;
        SetLong(box, PROPID_LOCKFLAGS, c.lock);
        clicked.clear();
        ClickButton(box);
        const std::string label = std::to_string(c.part) + " lock " + std::to_string(c.lock);
        EXPECT_EQ(SelectedBy(kPen, box), c.selects) << label;
        // The click event goes together with the selection: a part that does not select the object
        // tells scripts nothing either.
        EXPECT_EQ(clicked.size(), c.selects ? 1u : 0u) << label;
        EXPECT_FALSE(Selected(other)) << label;
        controller->GetAllUsersPageSelection()->UnselectAll(true);
    }
}

TEST_F(ForegroundContactsTest, AShiftClickJoinsThePointersSelectionSet)
{
    CComPtr<CButtoned> a = Place(RectF(300, 300, 80, 60));
    CComPtr<CButtoned> b = Place(kBox);
    Select(kPen, {a});
    Down(140, 130, kPen, kShift);
    Up(140, 130, kPen, kShift);
    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_TRUE(SelectedBy(kPen, b));
    // Being selected by the same pointer is not quite enough. Equal set ids show that the second
    // object went into the existing set and not into a new one beside it.
    EXPECT_EQ(controller->FindSelectionSetID(IdOf(b)), controller->FindSelectionSetID(IdOf(a)));
}

// An object that another pointer is moving or dragging still reports the
// click to scripts, but is not taken into the clicking pointer's selection.
TEST_F(ForegroundContactsTest, AClickOnAnObjectAnotherPointerDragsDoesNotSelectIt)
{
    // The drag and the manipulation mark are two separate guards. The first pass has both; the
    // second clears the mark, so the running drag alone must keep the object out of the pen's
    // selection.
    for (bool stillManipulated : {true, false}) {
        CComPtr<CButtoned> box = Place(kBox);
        ASSERT_EQ(Down(140, 130, kPen2), S_OK);
        ASSERT_EQ(Move(150, 140, kPen2), S_OK);
        // Without a running drag the second pass would have no guard left and would test an
        // ordinary click.
        ASSERT_EQ(host.dragDrop->GetIDsOfDraggedAnnotations()->GetCount(), 1u);
        if (!stillManipulated)
            controller->ClearAnnotationBeingManipulated(kPen2);
        clicked.clear();
        EXPECT_EQ(Down(140, 130, kPen), S_OK);
        EXPECT_EQ(Up(140, 130, kPen), S_OK);
        EXPECT_EQ(clicked, std::vector<ANNOTATION_ID>{IdOf(box)}) << stillManipulated;
        EXPECT_FALSE(SelectedBy(kPen, box)) << stillManipulated;
        // The drag belongs to the host and would last into the next pass, so it is cancelled here
        // and the mark is cleared after it.
        host.dragDrop->CancelDragAndDrop(At(150, 140, kPen2, WhiteboardPage::ContactUp));
        controller->ClearAnnotationBeingManipulated(kPen2);
    }
}

} // namespace
