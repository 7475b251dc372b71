// The right button on selected objects and the object menus: which menu the
// host is asked to show, what the record tells it, and what the layer does
// with a command number the host answers.
#include <algorithm>

#include <gtest/gtest.h>

#include "FoliosetNotifier.h"
#include "SelectedAnnotationCommandsTestSupport.h"

namespace {

// Records right buttons that reach it, answering as told.
class CRightButtonLayer : public CRecordingNextLayer
{
public:
    // Counts the call before answering, so a test can tell a click that was passed on from one the
    // selection layer kept, whatever result comes back.
    HRESULT OnRButtonDown(POINTER_ID, unsigned, PointF) override
    {
        ++rightButtons;
        return answer;
    }
    int rightButtons = 0;
    // Stands for a next layer that does not handle the click. A test that checks the result passes
    // on puts its own value here first.
    HRESULT answer = E_NOTIMPL;
};

// Fixes the fixture's next layer to the recording class above, which is what lets the tests read
// next->rightButtons and set next->answer.
class SelectedMenusTest : public SelectedCommandsFixture<CRightButtonLayer>
{
protected:
    HRESULT Right(PointF at, POINTER_ID pointer) { return layer->OnRButtonDown(pointer, 0, at); }
    // Property 5 holds the lock as a number. The tests below use 0 for free and 20, 28, 30 and 62
    // for kinds of lock.
    LONG Lock(CSelectable* object) { return Long(object, PROPERTYID(5)); }
    // Opens the context menu for the pointer's selection of the objects and
    // answers it with the command.
    void Answer(HRESULT command, POINTER_ID pointer, std::vector<CSelectable*> objects)
    {
        // The selection has to exist before its set can be looked up, and the set has to be
        // current before the menu opens. The first object names the set, so the list must not be
        // empty.
        Select(pointer, objects);
        layer->ActFor(pointer, controller->FindSelectionSetID(IdOf(objects[0])));
        // Replaces the whole queue of answers, so nothing queued by an earlier call is left over.
        // Tests that only want to look at the menu's record answer 0.
        menus.contextAnswers = {command};
        layer->InvokeRightClickMenu(CPoint(140, 130));
    }
    // The page's objects, bottom first.
    std::vector<ANNOTATION_ID> Foreground()
    {
        CAtlArray<ANNOTATION_ID> ids;
        model->GetAnnotationIDArray(ids);
        // Copied into a standard vector because gtest can compare and print that. With no ids the
        // range is empty and so is the result.
        return std::vector<ANNOTATION_ID>(ids.GetData(), ids.GetData() + ids.GetCount());
    }
};

} // namespace

// --- The right button -----------------------------------------------------------------------

TEST_F(SelectedMenusTest, ARightButtonOnAnUnselectedObjectSelectsItForThatPointerAndOpensItsMenu)
{
    CComPtr<CSelectable> a = Place(kBox);
    CComPtr<CSelectable> old = Place(RectF(400, 100, 80, 60));
    // Gives the pen a selection elsewhere first, so that the click has something to replace and
    // not just something to add.
    Select(kPen, {old});

    EXPECT_EQ(Right(kBody, kPen), S_OK);

    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_FALSE(Selected(old));
    EXPECT_EQ(menus.calls, std::vector<std::string>{"context"});
    EXPECT_EQ(menus.menuPoint.x, 140);
    EXPECT_EQ(menus.menuType, ANNOTATION_TYPE(3));
    // The click was used up by opening the menu, so the next layer must not see it as well.
    EXPECT_EQ(next->rightButtons, 0);
}

TEST_F(SelectedMenusTest, ThemeTextDraggedObjectsAndEmptyPageEachKeepTheirRule)
{
    // A theme's text: no menu, yet the button is spent.
    EXPECT_TRUE(model->SetThemeDesignPageFlag(true));
    CComPtr<CSelectable> theme = Place(kBox, ANNOTATION_TEXT);
    theme->PutProperty(CBoolProp(PROPERTYID(90), true));
    Select(kPen, {theme});
    // Makes sure the setup really counts as theme text. It takes the page flag, the text type and
    // property 90 together, and the checks below mean nothing without it.
    ASSERT_TRUE(dynamic_cast<CNotePageSelection&>(*controller->GetPageSelection(kPen)).HasThemeTextAnnotation());
    EXPECT_EQ(Right(kBody, kPen), S_OK);
    EXPECT_TRUE(menus.calls.empty());

    // An object being dragged keeps the selection as it is.
    CComPtr<CSelectable> dragged = Place(RectF(400, 100, 80, 60));
    // The host is what reports an object as being dragged; the layer is expected to ask it before
    // selecting anything.
    menus.dragged.Add(IdOf(dragged));
    // A second pointer clicks on the dragged object. It must gain no selection of its own, and the
    // pen must keep the one it has.
    Right(PointF(440, 130), kFinger);
    EXPECT_FALSE(Selected(dragged));
    EXPECT_TRUE(SelectedBy(kPen, theme));
    EXPECT_TRUE(menus.calls.empty());

    // Empty page with nothing locked: the next layer's.
    next->rightButtons = 0;
    // An answer that differs from S_OK and from the default, so getting 7 back shows that the next
    // layer's result is returned unchanged.
    next->answer = 7;
    EXPECT_EQ(Right(kEmpty, kMouse), 7);
    EXPECT_EQ(next->rightButtons, 1);
}

// --- The context menu's record ------------------------------------------------------------------

TEST_F(SelectedMenusTest, TheRecordOffersRecognitionOfOneInkObjectOrOfSeveral)
{
    // Declared ahead of the scope object that takes its address, so it is destroyed after it.
    CCannedInkRecognizer recognizer;
    CInkRecognizerScope scope(&recognizer);
    // Puts a pen stroke on the page. Points lie 0.2 apart in x and y runs through 0 to 6 over and
    // over, so 20 points span 3.8 units and 701 points span 140.
    auto ink = [&](int points, float y) {
        CComPtr<IAnnotation4Base> stroke = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
        CAtlArray<PointF> list;
        for (int i = 0; i < points; ++i)
            list.Add(PointF(100 + i * 0.2f, y + (i % 7)));
        stroke->InitializeAnnotationFromVectorList(list);
        const ANNOTATION_ID id = model->AddToMasterList(stroke, true);
        // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which does not
        // compile in a lambda that returns the stroke.
        EXPECT_EQ(model->AddToForeground(id, 0xFFFFFFFFu), S_OK);
        return stroke;
    };
    std::vector<std::string> candidates;
    bool enabled = false;
    // Runs while the menu is being shown and copies what is needed into the locals above. The list
    // is cleared first, so it describes the latest menu and not all of them together.
    menus.onContextMenu = [&](tagCONTEXT_MENU_SETTINGS& s) {
        candidates.clear();
        for (size_t i = 0; i < s.recognitionCandidates.GetCount(); ++i)
            candidates.push_back(std::string(CAtlStringA(s.recognitionCandidates[i])));
        // Also holds for the last menu below, where recognition is switched off: having a
        // recognizer and having it enabled are separate fields.
        EXPECT_TRUE(s.recognizerExists);
        enabled = s.recognitionEnabled;
    };
    // Does the work of Answer for strokes, which are not CSelectable and so are selected by id.
    // The list must not be empty, since its first id finds the set.
    auto open = [&](POINTER_ID pointer, std::vector<IAnnotation4Base*> objects) {
        CAtlArray<ANNOTATION_ID> ids;
        for (IAnnotation4Base* object : objects)
            ids.Add(IdOf(object));
        dynamic_cast<CNotePageSelection&>(*controller->GetPageSelection(pointer)).AddSelection(ids, -1, false);
        layer->ActFor(pointer, controller->FindSelectionSetID(ids[0]));
        layer->InvokeRightClickMenu(CPoint(100, 400));
    };

    CComPtr<IAnnotation4Base> word = ink(20, 400);
    open(kPen, {word});
    // One short stroke gets the recognizer's own candidates, in its order. That order matters,
    // because the answered command number picks a candidate by position.
    EXPECT_EQ(candidates, (std::vector<std::string>{"cat", "cut"}));

    CComPtr<IAnnotation4Base> other = ink(20, 450);
    CComPtr<IAnnotation4Base> third = ink(20, 470);
    open(kFinger, {other, third});
    // Several strokes are not recognized while the menu opens; a single placeholder stands in for
    // their candidates.
    EXPECT_EQ(candidates, std::vector<std::string>{"***"});

    // One object, but with too many points to recognize right away, which gives a different
    // placeholder. The test fixes only that 20 points are few enough and 701 are not.
    CComPtr<IAnnotation4Base> large = ink(701, 500);
    open(kPen2, {large});
    EXPECT_EQ(candidates, std::vector<std::string>{"!!!"});

    // Switched off, nothing is offered.
    recognizer.enabled = false;
    // The stroke returned here is a temporary, but it lives until the whole statement ends, so the
    // pointer in the list stays valid throughout the call.
    open(kMouse, {ink(20, 600)});
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(candidates.empty());
}

TEST_F(SelectedMenusTest, InDualWriteModeOnlyTheSharedEntriesStayOn)
{
    CComPtr<CSelectable> a = Place(kBox);
    CComPtr<CSelectable> b = Place(RectF(300, 100, 80, 60));
    // The expectations sit inside the callback and would pass unnoticed if no menu were shown.
    // This flag proves that they ran.
    bool checked = false;
    menus.onContextMenu = [&](tagCONTEXT_MENU_SETTINGS& s) {
        checked = true;
        // Pointers to the fields let one loop check them all. A new entry that must be off in dual
        // write mode belongs in this list.
        const uint8_t* off[] = {&s.generalEnabled, &s.groupAllowed, &s.ungroupAllowed, &s.hasText,
                                &s.singleStillPicture, &s.canBringToFront, &s.canSendToBack, &s.singlePlainObject,
                                &s.singlePlainObjectWithoutMedia, &s.ordinaryContent, &s.flashOnly, &s.flashHasHelp,
                                &s.flashHasAbout, &s.flashPlaying, &s.flashLooping, &s.videoOnly,
                                &s.propertiesAvailable, &s.editableContent, &s.notDualWrite};
        for (const uint8_t* field : off)
            EXPECT_FALSE(*field);
        // The entries that stay on, together with the flag that says why the others are off.
        EXPECT_TRUE(s.dualWrite);
        EXPECT_TRUE(s.safeToCopy);
    };
    menus.dualWrite = true;
    Answer(0, kPen, {a, b});
    EXPECT_TRUE(checked);

    // Alone, the same selection may be grouped and is ordinary content.
    menus.dualWrite = false;
    menus.onContextMenu = [&](tagCONTEXT_MENU_SETTINGS& s) {
        EXPECT_TRUE(s.generalEnabled);
        EXPECT_TRUE(s.groupAllowed);
        EXPECT_TRUE(s.ordinaryContent);
        EXPECT_TRUE(s.notDualWrite);
        EXPECT_FALSE(s.dualWrite);
        EXPECT_EQ(s.tableShadeState, CONTEXT_MENU_NO_TABLE);
    };
    Answer(0, kPen, {a, b});
}

TEST_F(SelectedMenusTest, ATablesCellsSpeakForTheFlashFieldsAndItsSizesForTheAdjustFields)
{
    CComPtr<CFlashObject> table = PlaceAs(new CFlashObject(ANNOTATION_TABLE, kBox, true));
    table->shading = TABLE_SHOW_MIXED;
    // Unequal heights are what make the same-height entry available. Nothing is set for the
    // widths, and that entry is expected to be off.
    table->sameHeights = false;
    // Says that the cells are able to answer the Flash questions at all; the two flags after it
    // are their answers.
    table->cellsAnswer = true;
    table->cellsFlash = true;
    table->cellsLooping = true;
    // Filled field by field in the callback, so the values can be checked after the menu has
    // closed and compared across both menus.
    tagCONTEXT_MENU_SETTINGS seen;
    menus.onContextMenu = [&](tagCONTEXT_MENU_SETTINGS& s) {
        seen.tableShadeState = s.tableShadeState;
        seen.flashOnly = s.flashOnly;
        seen.flashPlaying = s.flashPlaying;
        seen.flashLooping = s.flashLooping;
        seen.videoOnly = s.videoOnly;
        seen.sameHeightAllowed = s.sameHeightAllowed;
        seen.sameWidthAllowed = s.sameWidthAllowed;
        seen.ordinaryContent = s.ordinaryContent;
    };

    Answer(0, kPen, {table});
    EXPECT_EQ(seen.tableShadeState, CONTEXT_MENU_TABLE_MIXED);
    EXPECT_TRUE(seen.flashOnly);
    // The cells were told to report Flash and looping but nothing about playing, so the three
    // fields must be filled independently of each other.
    EXPECT_FALSE(seen.flashPlaying);
    EXPECT_TRUE(seen.flashLooping);
    EXPECT_FALSE(seen.videoOnly);
    EXPECT_TRUE(seen.sameHeightAllowed);
    EXPECT_FALSE(seen.sameWidthAllowed);
    EXPECT_FALSE(seen.ordinaryContent);

    // Cells that cannot tell leave the table no Flash entry.
    table->cellsAnswer = false;
    table->shading = TABLE_SHOW_ALL;
    Answer(0, kPen, {table});
    EXPECT_EQ(seen.tableShadeState, CONTEXT_MENU_TABLE_ALL_SHOWN);
    EXPECT_FALSE(seen.flashOnly);
}

// --- Commands the host answers ----------------------------------------------------------------------

TEST_F(SelectedMenusTest, EachAnsweredCommandRunsInItsOwnUndoStep)
{
    struct Case {
        HRESULT command;
        int undoType;
    };
    // Command first, then the type of the undo step it must leave. Command 7 groups; 17 to 20 are
    // the four order commands and share type 24; 10 and 11 share type 13.
    const Case cases[] = {{7, 27}, {17, 24}, {18, 24}, {19, 24}, {20, 24}, {10, 13}, {11, 13}};
    // The pen's right button was the last input, as when its menu opens.
    menuTools->lastReceived = kPen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Something below and above the two, so every order command moves them.
        CComPtr<CSelectable> below = Place(RectF(500, 500, 10, 10));
        CComPtr<CSelectable> a = Place(kBox);
        CComPtr<CSelectable> b = Place(RectF(300, 100, 80, 60));
        CComPtr<CSelectable> above = Place(RectF(520, 500, 10, 10));
        // Counted after the four objects are placed, so that whatever placing records is not
        // mistaken for the command's step.
        const unsigned records = Undo()->GetUndoCount();
        Answer(c.command, kPen, {a, b});
        // Must hold before the type is looked at: with no new step, the type read next would
        // belong to an older one.
        ASSERT_EQ(Undo()->GetUndoCount(), records + 1);
        EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(c.undoType));
        // The objects stay on the page, but the next round selects a new pair with the same pen
        // and must not start with these still selected.
        controller->GetAllUsersPageSelection()->UnselectAll(true);
    }
}

// On a page of two shapes under a ruler, an order command of the menu that
// carries a shape past the ruler or the ruler under a shape, undone: the
// page stands as it stood, the ruler on top, and the next object put on it
// lands under the ruler; redone, the step stands again.
TEST_F(SelectedMenusTest, AnOrderCommandUndoneLeavesTheNextObjectUnderTheRulerAgain)
{
    enum Mover { TheSecondShape, TheRuler };
    // The last case moves the ruler to the front although it is there already. It is still
    // expected to leave an order step that can be undone and redone.
    const struct {
        const char* what;
        HRESULT command;
        Mover mover;
    } cases[] = {
        {"Bring Forward of the second shape", 20, TheSecondShape},
        {"Send Backward of the ruler", 19, TheRuler},
        {"Send to Back of the ruler", 18, TheRuler},
        {"Bring to Front of the ruler", 17, TheRuler},
    };
    menuTools->lastReceived = kPen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->EmptyModel();
        // With the history empty, the type checked further down cannot come from the previous
        // case.
        Undo()->EmptyUndoRedoHistory(0);
        CComPtr<CSelectable> a = Place(kBox);
        CComPtr<CSelectable> b = Place(RectF(300, 100, 80, 60));
        CComPtr<CSelectable> ruler;
        // Attach takes the raw pointer over without adding a reference, unlike assigning it to the
        // smart pointer.
        ruler.Attach(new CSelectable(ANNOTATION_RULER, RectF(100, 300, 400, 60)));
        // The ruler goes in with its own insertion index and not through Place. The layout noted
        // next relies on its ending up above both shapes.
        ASSERT_EQ(model->AddToForeground(model->AddToMasterList(AsBase(ruler), true), 0xFFFFFFFEu), S_OK);
        const std::vector<ANNOTATION_ID> laidOut{IdOf(a), IdOf(b), IdOf(ruler)};
        Answer(c.command, kPen, {c.mover == TheRuler ? ruler.p : b.p});
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        ASSERT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(24));
        // The order after the command is noted and not spelled out for each case, so Redo is
        // checked against what the command itself produced.
        const std::vector<ANNOTATION_ID> moved = Foreground();

        Undo()->Undo();
        EXPECT_EQ(Foreground(), laidOut) << "undone";
        Undo()->Redo();
        EXPECT_EQ(Foreground(), moved) << "redone";
        // Undone a second time, so the next object is placed on a page that has been through undo,
        // redo and undo, and not just one undo.
        Undo()->Undo();
        // This local hides the fixture's next layer of the same name until the end of the loop
        // body.
        CComPtr<CSelectable> next = Place(RectF(100, 400, 80, 60));
        // Bottom first: being placed last does not put the new shape on top, because the ruler has
        // to stay above it.
        EXPECT_EQ(Foreground(), (std::vector<ANNOTATION_ID>{IdOf(a), IdOf(b), IdOf(next), IdOf(ruler)}))
            << "the next object is not under the ruler";
    }
}

TEST_F(SelectedMenusTest, DeletingRemovesTheSelectionInOneStep)
{
    CComPtr<CSelectable> a = Place(kBox);
    Answer(23, kPen, {a});
    // An index of -1 means the object is no longer on the page. Its id can still be read because
    // the smart pointer keeps the object alive.
    EXPECT_EQ(model->GetForegroundAnnotationIndex(IdOf(a)), -1);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(25));
}

TEST_F(SelectedMenusTest, TheContextMenusLockCommandsSetTheirValuesAndEmptyTheSelection)
{
    // Indexed by command number less one: 1 sets 30, 2 sets 0, 3 sets 28 and 4 sets 20. The unlock
    // menu numbers its choices differently, with 1 for 0 and 2 for 30.
    const LONG values[] = {30, 0, 28, 20};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CComPtr<CSelectable> a = Place(kBox);
        CComPtr<CSelectable> b = Place(RectF(300, 100, 80, 60));
        // Gives one object a value other than the target, since a selection that already holds the
        // value throughout gets no undo step. For command 2, whose target is 0, it starts at 1.
        SetLong(b, PROPERTYID(5), values[i] == 0 ? 1 : 0);
        Answer(HRESULT(i + 1), kPen, {a, b});
        EXPECT_EQ(Lock(a), values[i]);
        EXPECT_EQ(Lock(b), values[i]);
        // Unlike the unlock menu, whose tests go on using the same selection, a lock command from
        // this menu drops it.
        EXPECT_FALSE(Selected(a));
        EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(6));
    }
}

TEST_F(SelectedMenusTest, LockingGivesEveryObjectTheValueUnlessAllHaveItAlready)
{
    // A locked and a free object: the selection counts as locked.
    CComPtr<CSelectable> locked = Place(kBox);
    CComPtr<CSelectable> free = Place(RectF(300, 100, 80, 60));
    SetLong(locked, PROPERTYID(5), 30);
    Select(kPen, {locked, free});
    layer->ActFor(kPen, controller->FindSelectionSetID(IdOf(locked)));
    const unsigned records = Undo()->GetUndoCount();

    // In the unlock menu 2 means lock value 30, which the locked object already has, so the free
    // one is what makes this a change.
    menus.unlockAnswers = {2};
    layer->InvokeRightClickMenu(CPoint(140, 130));

    EXPECT_EQ(menus.calls, std::vector<std::string>{"unlock"});
    EXPECT_EQ(Lock(locked), 30);
    EXPECT_EQ(Lock(free), 30);
    // One step covers the whole selection, not one for each object.
    ASSERT_EQ(Undo()->GetUndoCount(), records + 1);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(6));

    // Both hold the value now: nothing to do and no step.
    menus.unlockAnswers = {2};
    layer->InvokeRightClickMenu(CPoint(140, 130));
    EXPECT_EQ(Undo()->GetUndoCount(), records + 1);
}

TEST_F(SelectedMenusTest, ARecognitionNumberActsOnlyWhenItNamesAnOfferedCandidate)
{
    CCannedInkRecognizer recognizer;
    CInkRecognizerScope scope(&recognizer);
    CComPtr<IAnnotation4Base> stroke = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
    CAtlArray<PointF> list;
    list.Add(PointF(100, 400));
    list.Add(PointF(140, 420));
    stroke->InitializeAnnotationFromVectorList(list);
    const ANNOTATION_ID id = model->AddToMasterList(stroke, true);
    EXPECT_EQ(model->AddToForeground(id, 0xFFFFFFFFu), S_OK);
    auto open = [&](HRESULT command) {
        CAtlArray<ANNOTATION_ID> ids;
        // Looked up by position every time, because taking a candidate puts a text object in the
        // stroke's place and the stroke's own id would no longer fit.
        ids.Add(IdOf(model->GetForegroundAnnotationByIndex(0)));
        dynamic_cast<CNotePageSelection&>(*controller->GetPageSelection(kPen)).AddSelection(ids, -1, false);
        layer->ActFor(kPen, controller->FindSelectionSetID(ids[0]));
        menus.contextAnswers = {command};
        layer->InvokeRightClickMenu(CPoint(100, 400));
    };

    // Two candidates: 14 and 15 name none.
    open(14);
    open(15);
    // Still the very same object, so neither number replaced the stroke. This has to be checked
    // before 13 replaces it.
    ASSERT_EQ(model->GetForegroundAnnotationByIndex(0).p, stroke.p);
    // Candidates count up from 12, so with "cat" and "cut" on offer 12 is the first, 13 the
    // second, and 14 is already past the end.
    open(13);
    EXPECT_EQ(std::string(CAtlStringA(model->GetForegroundAnnotationByIndex(0)->getPlainText())), "cut");
}

TEST_F(SelectedMenusTest, AskingForTheMenuAgainShowsItAgainBeforeActing)
{
    CComPtr<CSelectable> a = Place(kBox);
    Select(kPen, {a});
    layer->ActFor(kPen, controller->FindSelectionSetID(IdOf(a)));
    // Answers are used up in order: 16 asks for the menu again, twice, and then 39 acts. That
    // makes three menus and one lock of value 30.
    menus.contextAnswers = {16, 16, 39};
    layer->InvokeRightClickMenu(CPoint(140, 130));
    EXPECT_EQ(menus.calls.size(), 3u);
    EXPECT_EQ(Lock(a), 30);
}

// --- Locked selections and cloners --------------------------------------------------------------

TEST_F(SelectedMenusTest, ALockedSelectionGetsTheUnlockMenuAndItsChoiceTakesEffect)
{
    CComPtr<CSelectable> a = Place(kBox);
    SetLong(a, PROPERTYID(5), 62);
    Select(kPen, {a});
    layer->ActFor(kPen, controller->FindSelectionSetID(IdOf(a)));

    // The unlock menu's choices 1 to 5 in order. The selection is made once, ahead of the loop, so
    // it has to survive each choice.
    const LONG values[] = {0, 30, 28, 20, 62};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Starts from a value other than the target, so that a choice that did nothing would show:
        // from 30 when the target is 62, otherwise from 62.
        SetLong(a, PROPERTYID(5), values[i] == 62 ? 30 : 62);
        menus.unlockAnswers = {HRESULT(i + 1)};
        layer->InvokeUnlockMenu(CPoint(140, 130));
        EXPECT_EQ(Lock(a), values[i]);
    }
    // Any other answer leaves the lock alone.
    menus.unlockAnswers = {6};
    layer->InvokeUnlockMenu(CPoint(140, 130));
    // The last round left 62, and 6 is one past the five choices.
    EXPECT_EQ(Lock(a), 62);
    EXPECT_EQ(menus.calls.back(), "unlock");
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(6));

    // Through the right button, a fully locked object opens the unlock menu.
    SetLong(a, PROPERTYID(5), 62);
    menus.calls.clear();
    // An answer that changes nothing, since here it matters only which menu the click opens.
    menus.unlockAnswers = {0};
    Right(kBody, kPen);
    EXPECT_EQ(menus.calls, std::vector<std::string>{"unlock"});

}

TEST_F(SelectedMenusTest, ALockedClonerGetsTheClonerMenuAndTurningItOffFreesIt)
{
    CComPtr<CSelectable> a = Place(kBox);
    a->PutProperty(CBoolProp(PROPERTYID(6), true));
    // Fully locked as well as a cloner: the cloner menu has to win over the unlock menu.
    SetLong(a, PROPERTYID(5), 62);
    Select(kPen, {a});
    layer->ActFor(kPen, controller->FindSelectionSetID(IdOf(a)));
    menus.clonerAnswers = {1};

    layer->InvokeRightClickMenu(CPoint(140, 130));

    EXPECT_EQ(menus.calls, std::vector<std::string>{"cloner"});
    // Turning the cloner off also clears the lock, and both changes belong to the one step checked
    // at the end.
    EXPECT_EQ(Lock(a), 0);
    // Starts out true, so a GetProperty that left it untouched would fail the check and not pass
    // by accident.
    CBoolProp cloner(PROPERTYID(6), true);
    a->GetProperty(&cloner);
    EXPECT_FALSE(cloner.m_value);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(42));
}

TEST_F(SelectedMenusTest, AfterAMenuTheLastMouseInputGetsTheSelectionToolBack)
{
    CComPtr<CSelectable> a = Place(kBox);
    Select(kPen, {a});
    layer->ActFor(kPen, controller->FindSelectionSetID(IdOf(a)));
    // Makes the mouse the last pointer, although the pen is the one the menu is opened for.
    menuTools->lastPointer = kMouse;

    // The pointer still holds the selection tool: nothing to give back.
    layer->InvokeRightClickMenu(CPoint(140, 130));
    EXPECT_TRUE(menuTools->toolInputs.empty());
    // While the menu is open the pen stands for the mouse; then the mouse is itself again.
    ASSERT_EQ(menuTools->mappings.size(), 2u);
    EXPECT_EQ(menuTools->mappings[0].first, kPen);
    EXPECT_EQ(menuTools->mappings[1].first, kMouse);

    // The same after each of the three menus, whatever the host answers.
    struct Case {
        const char* menu;
        LONG lock;
        bool cloner;
    };
    // Lock and cloner flag decide the menu: unlocked gives the context menu, 62 the unlock menu,
    // and 62 on a cloner the cloner menu.
    const Case cases[] = {{"context", 0, false}, {"unlock", 62, false}, {"cloner", 62, true}};
    // The pen now holds a drawing tool, so from here on there is a selection tool to give back
    // after the menu.
    menuTools->tools[kPen] = TOOL_PEN;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        // Both properties are written in each round because the same object is used throughout and
        // would otherwise keep the last round's state.
        SetLong(a, PROPERTYID(5), c.lock);
        a->PutProperty(CBoolProp(PROPERTYID(6), c.cloner));
        menus.calls.clear();
        menuTools->toolInputs.clear();
        layer->InvokeRightClickMenu(CPoint(140, 130));
        EXPECT_EQ(menus.calls, std::vector<std::string>{c.menu});
        // Exactly one input gets the tool back, and it is the mouse's, not that of the pen the
        // menu was opened for.
        EXPECT_EQ(menuTools->toolInputs, std::vector<INPUT_ID>{menuTools->GetInputID(kMouse)});
    }
}

TEST_F(SelectedMenusTest, AClonerMenuAnswerOtherThanOffIsReturnedAndChangesNothing)
{
    CComPtr<CSelectable> a = Place(kBox);
    a->PutProperty(CBoolProp(PROPERTYID(6), true));
    SetLong(a, PROPERTYID(5), 30);
    Select(kPen, {a});
    layer->ActFor(kPen, controller->FindSelectionSetID(IdOf(a)));
    const unsigned records = Undo()->GetUndoCount();

    menus.clonerAnswers = {7};
    // The host's number comes back as it is, so the caller can tell a choice this method does not
    // handle from no choice.
    EXPECT_EQ(layer->InvokeInfiniteClonerMenu(CPoint(140, 130)), 7);
    menus.clonerAnswers = {0};
    EXPECT_EQ(layer->InvokeInfiniteClonerMenu(CPoint(140, 130)), 0);

    EXPECT_EQ(Lock(a), 30);
    // Starts out false, the opposite of the expected value, so the check proves that the property
    // was really read.
    CBoolProp cloner(PROPERTYID(6), false);
    a->GetProperty(&cloner);
    EXPECT_TRUE(cloner.m_value);
    EXPECT_EQ(Undo()->GetUndoCount(), records);
}

TEST_F(SelectedMenusTest, TheUnlockMenuOfATableSelectionIsAskedForInItsTableForm)
{
    CComPtr<CFlashObject> table = PlaceAs(new CFlashObject(ANNOTATION_TABLE, kBox, true));
    table->PutProperty(CLongProp(PROPERTYID(5), 62));
    Select(kPen, {table});
    const SELECTION_ID set = controller->FindSelectionSetID(IdOf(table));
    // As the table layer leaves it when the table's cells are worked on.
    dynamic_cast<CNotePageSelection&>(*controller->GetPageSelectionForSet(set)).EnsureTableSelection();
    layer->ActFor(kPen, set);
    menus.unlockAnswers = {1};

    layer->InvokeRightClickMenu(CPoint(140, 130));

    EXPECT_EQ(menus.calls, std::vector<std::string>{"unlock table"});
    // A value no lock here uses, so the 0 expected below must have been read from the table.
    CLongProp lock(PROPERTYID(5), -99);
    table->GetProperty(&lock);
    EXPECT_EQ(lock.m_value, 0);
}

// --- Commands that reach other operations of the layer ---------------------------------------------

TEST_F(SelectedMenusTest, DialogCommandsAskTheHostForTheirDialog)
{
    struct Case {
        HRESULT command;
        const char* call;
    };
    const Case cases[] = {
        {21, "properties"}, {22, "spelling"}, {30, "hyperlink"}, {31, "sound"}, {71, "division"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CComPtr<CSelectable> a = Place(kBox);
        // Cleared before the menu opens, so the list holds exactly the menu followed by the dialog
        // it led to.
        menus.calls.clear();
        Answer(c.command, kPen, {a});
        EXPECT_EQ(menus.calls, (std::vector<std::string>{"context", c.call}));
        controller->GetAllUsersPageSelection()->UnselectAll(true);
    }
}

TEST_F(SelectedMenusTest, PlaybackCommandsReachTheSelectedMovie)
{
    CComPtr<CFlashObject> movie = PlaceAs(new CFlashObject(ANNOTATION_FLASH, kBox, false));
    for (HRESULT command : {29, 34, 35, 36, 37, 38})
        Answer(command, kPen, {movie});
    // Commands 29 and 34 both reach the movie as 2; 35 to 38 become 3 to 6. The list also shows
    // that nothing was sent twice.
    EXPECT_EQ(movie->commands, (std::vector<int>{2, 2, 3, 4, 5, 6}));
}

TEST_F(SelectedMenusTest, EachAlignAndDistributeCommandIsOneAlignStep)
{
    // Eight commands in a row, all recorded under the same undo type.
    for (HRESULT command = 44; command <= 51; ++command) {
        SCOPED_TRACE(command);
        // Of different sizes and unevenly spread, so each command moves something.
        CComPtr<CSelectable> a = Place(RectF(100, 100, 80, 60));
        CComPtr<CSelectable> b = Place(RectF(250, 180, 40, 30));
        CComPtr<CSelectable> c = Place(RectF(330, 330, 60, 50));
        const unsigned records = Undo()->GetUndoCount();
        Answer(command, kPen, {a, b, c});
        ASSERT_EQ(Undo()->GetUndoCount(), records + 1);
        EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(81));
        controller->GetAllUsersPageSelection()->UnselectAll(true);
    }
}

TEST_F(SelectedMenusTest, UngroupingIsOneUngroupStep)
{
    CComPtr<CSelectable> a = Place(kBox);
    CComPtr<CSelectable> b = Place(RectF(300, 100, 80, 60));
    Answer(7, kPen, {a, b});
    // Grouping has put one object in place of the two, so position 0 below is sure to be the
    // group.
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 1u);
    CComPtr<IAnnotation4Base> group = model->GetForegroundAnnotationByIndex(0);
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    // The group is not a CSelectable, so it is selected by id and not through Answer.
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(IdOf(group));
    dynamic_cast<CNotePageSelection&>(*controller->GetPageSelection(kPen)).AddSelection(ids, -1, false);
    layer->ActFor(kPen, controller->FindSelectionSetID(IdOf(group)));
    const unsigned records = Undo()->GetUndoCount();

    // 8 is the reverse of the 7 that made the group.
    menus.contextAnswers = {8};
    layer->InvokeRightClickMenu(CPoint(140, 130));

    ASSERT_EQ(Undo()->GetUndoCount(), records + 1);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(26));
    // The very objects that were grouped are back under their own ids, not copies of them.
    EXPECT_TRUE(model->IsInForegroundList(IdOf(a)));
    EXPECT_TRUE(model->IsInForegroundList(IdOf(b)));
}

TEST_F(SelectedMenusTest, ShowingOrHidingADisguiseRepaintsThePageAndItsThumbnailChangingItThePageOnly)
{
    std::vector<PAGE_ID> thumbnails;
    document->GetNotifier()->InvalidateThumbnail.addEventListener(
        [&](PAGE_ID page) { thumbnails.push_back(page); }, ListenerPriority::Normal);
    CComPtr<CDisguisable> a = PlaceAs(new CDisguisable(kBox));
    const CRect wholePage(0, 0, 800, 6000);
    // Counts only repaints of exactly the whole page, so smaller ones caused by selecting the
    // object do not disturb the numbers.
    auto wholePageRepaints = [&] { return std::count(repaints.begin(), repaints.end(), wholePage); };

    Answer(84, kPen, {a});
    EXPECT_TRUE(a->disguised);
    EXPECT_EQ(wholePageRepaints(), 1);
    EXPECT_EQ(thumbnails.size(), 1u);

    Answer(85, kPen, {a});
    Answer(86, kPen, {a});
    // 85 and 86 differ only in the first flag they pass, and neither 84 before them nor the one
    // after counts as a change of this kind.
    EXPECT_EQ(a->changes, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}));
    // One repaint from showing the disguise and one from each of the two changes, while the
    // thumbnail count stays where it was.
    EXPECT_EQ(wholePageRepaints(), 3);
    EXPECT_EQ(thumbnails.size(), 1u);

    // Asked again, the disguise comes off.
    Answer(84, kPen, {a});
    EXPECT_FALSE(a->disguised);
    EXPECT_EQ(thumbnails.size(), 2u);
}
