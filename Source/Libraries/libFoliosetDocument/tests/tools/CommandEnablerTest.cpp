/*
 * Checks the state a CCommandEnabler holds for each command number asked about, using a fake
 * document, pages, selection and tools in place of the real ones. A typical test adds a page,
 * shows it, changes a fake in place, fires a notifier event or calls an update, and compares the
 * stored states. That order matters, because most states are stored results: a changed fake shows
 * in them after a recalculation, not before. The colour getters work differently and ask the
 * selection or tool at the moment of the call. A counting observer stands beside the states to
 * show when a recalculation is announced.
 */
#include <gtest/gtest.h>

#include "CommandEnablerTestSupport.h"
#include "FoliosetNotifier.h"
#include "TallixUtils.h"

namespace {

static_assert(sizeof(FSK_COMMAND) == 4 && sizeof(ENABLETYPE) == 4, "command numbers and states are 32-bit");
static_assert(sizeof(ULONG) == 4, "colours are 32-bit");

const ANNOTATION_TYPE kText = ANNOTATION_TYPE(1);
const ANNOTATION_TYPE kImage = ANNOTATION_TYPE(6);
const ANNOTATION_TYPE kShape = ANNOTATION_TYPE(3);
// The value the colour getters write when there is no colour to report. Its top byte is set, so it
// cannot equal the colours used here, such as 0x112233, which leave that byte zero.
const ULONG kNoColor = 0xFFFFFFFEu;

// Answers come back in the order the commands were given, so the expected vector lines up with the
// list by position. Vectors of different length compare unequal, so a command added to one side
// alone fails the test.
std::vector<ENABLETYPE> States(CCommandEnabler& enabler, std::initializer_list<FSK_COMMAND> commands)
{
    std::vector<ENABLETYPE> states;
    for (FSK_COMMAND command : commands)
        states.push_back(enabler.EnableCommand(command));
    return states;
}

const ENABLETYPE E = ENABLE_ENABLED;
const ENABLETYPE C = ENABLE_CHECKED;
const ENABLETYPE R = ENABLE_RADIOCHECK;
const ENABLETYPE D = ENABLE_DISABLED;

} // namespace

// --- Store, observer and life cycle ---------------------------------------------------

TEST(CommandStateHelpers, TruthValuesBecomeStates)
{
    EXPECT_EQ(E, GetEnabled(true));
    EXPECT_EQ(D, GetEnabled(false));
    // For these two helpers false means "not marked", not "not usable": the command reads as
    // enabled. GetEnabled is the one of the three that can give a disabled state.
    EXPECT_EQ(R, GetRadioCheck(true));
    EXPECT_EQ(E, GetRadioCheck(false));
    EXPECT_EQ(C, GetChecked(true));
    EXPECT_EQ(E, GetChecked(false));
}

TEST_F(CommandEnablerTest, StoreComparesBeforeWritingAndMissesReadDisabled)
{
    // The return value says whether the store changed. The first write of 5 counts as a change
    // because nothing was stored for it, the second finds the same value, and the third replaces
    // enabled by disabled.
    EXPECT_TRUE(enabler->SetCommandState(5, E));
    EXPECT_FALSE(enabler->SetCommandState(5, E));
    EXPECT_TRUE(enabler->SetCommandState(5, D));
    EXPECT_EQ(D, State(5));
    // 79 has not been stored in this test, so this reads the default for an unknown command.
    EXPECT_EQ(D, State(79));
    EXPECT_EQ(0, observer.calls) << "storing alone tells nobody";
}

TEST_F(CommandEnablerTest, NothingIsEnabledBeforeTheFirstFullUpdate)
{
    // Adding a page does not make it the current one, so no full update has run and all three
    // reads fall back to disabled. Show below brings that first update.
    document->AddPage(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D}), States(*enabler, {61, 108, 71}));

    document->Show(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, E}), States(*enabler, {61, 108, 71}));
    // Never stored or never enabled, whatever the document holds.
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D, D, D}), States(*enabler, {0, 9, 11, 79, 13}));
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D, D, D, D, D, D, D}),
              States(*enabler, {42, 62, 66, 67, 68, 69, 70, 107, 13}));
}

TEST_F(CommandEnablerTest, PasteStaysDisabledAndIsAnnouncedOnlyWhenStoredAnew)
{
    // The first call stores disabled where nothing was stored, which counts as a change and is
    // announced, though a reader sees disabled before and after. The second call finds the same
    // value and stays quiet.
    enabler->UpdatePasteStatus();
    EXPECT_EQ(D, State(13));
    EXPECT_EQ(1, observer.calls);
    enabler->UpdatePasteStatus();
    EXPECT_EQ(1, observer.calls);
}

TEST_F(CommandEnablerTest, ObserverHearsEveryRecalculationButUpdatesOnlyOnChange)
{
    document->AddPage(1);
    document->Show(1);
    const int afterShow = observer.calls;
    EXPECT_EQ(3, afterShow) << "selection, page and the first full update";

    // Nothing changed: the selection recalculation still tells, the full
    // update does not.
    FireSelectionChanged(1);
    EXPECT_EQ(afterShow + 1, observer.calls);

    // A state changes: both tell.
    Selection(1).types = {kShape};
    // The same event as above, but now command 59 changes. The selection recalculation tells once
    // and the full update after it tells once more, so the total goes from one to three calls past
    // afterShow.
    FireSelectionChanged(1);
    EXPECT_EQ(afterShow + 3, observer.calls);
    EXPECT_EQ(E, State(59));

    // A new current tool alone is worth telling.
    tools->current = TOOL_PEN;
    // CommandEnded runs the full update without a selection recalculation, which is why a single
    // call is added here.
    Notifier().CommandEnded();
    EXPECT_EQ(afterShow + 4, observer.calls);

    // Passing null detaches the observer. The next event must still recalculate, which shows in 59
    // going back to disabled once the selection is empty.
    enabler->SetObservers(nullptr);
    Selection(1).types.clear();
    FireSelectionChanged(1);
    EXPECT_EQ(afterShow + 4, observer.calls);
    EXPECT_EQ(D, State(59)) << "states are kept without an observer";
}

TEST_F(CommandEnablerTest, RunsBeforeNormalListenersOfTheRealNotifier)
{
    // Subscribed before the enabler exists, yet it runs after the enabler's
    // handler: the enabler's priority value is the smaller one.
    enabler.reset();
    // Starts as disabled, so the final check can succeed only if the listener ran and read an
    // enabled state.
    ENABLETYPE seen = D;
    Notifier().SelectionChanged.addEventListener(
        [this, &seen](PAGE_ID) {
            // The listener reads the fixture's pointer at the time of the call, so it sees the
            // enabler created after it subscribed. The test is needed because the pointer is empty
            // between the two resets.
            if (enabler)
                seen = enabler->EnableCommand(59);
        },
        ListenerPriority::Normal);
    enabler.reset(new CCommandEnabler(document, tools, 0));
    document->AddPage(1);
    document->Show(1);
    Selection(1).types = {kShape};
    // 59 becomes enabled through this very event. If handlers ran in order of subscription, the
    // listener would come first and still read disabled.
    FireSelectionChanged(1);
    EXPECT_EQ(E, seen);
}

TEST_F(CommandEnablerTest, DestroyedEnablerHearsNothingAndLeavesOtherListenersInPlace)
{
    document->AddPage(1);
    document->Show(1);
    int later = 0;
    const int laterId = Notifier().CommandEnded.addEventListener([&later]() { ++later; }, ListenerPriority::Normal);

    enabler.reset();
    // Taken after the enabler is gone, so an observer call from any of the five events below would
    // show as a difference.
    const int calls = observer.calls;
    Notifier().AnnotationAdded(CEnablerDocument::PageName(1), 4, 0, false, POINTER_ID(0), false);
    Notifier().CommandStarting(tagUNDOREDOTYPE(15));
    Notifier().CommandEnding();
    Notifier().CommandEnded();
    CAtlArray<ANNOTATION_ID> none;
    Notifier().AnnotationsShuffled(CEnablerDocument::PageName(1), none, none, none, none, none, POINTER_ID(0));
    EXPECT_EQ(calls, observer.calls);
    // One, because CommandEnded was fired once; the other four events have no listener of this
    // test.
    EXPECT_EQ(1, later);

    // The other listener's index still names its own connection.
    Notifier().CommandEnded.removeEventListener(laterId);
    Notifier().CommandEnded();
    EXPECT_EQ(1, later);

    // A new enabler on the same document subscribes afresh.
    enabler.reset(new CCommandEnabler(document, tools, 0));
    enabler->SetObservers(&observer);
    // The new enabler starts with an empty store, so 61 can read enabled only if this event
    // reached it and ran a full update.
    Notifier().CommandEnded();
    EXPECT_EQ(E, State(61));
}

TEST_F(CommandEnablerTest, WidgetViewsMirrorOnlyEnabledAndDisabled)
{
    document->AddPage(1);
    document->Show(1);
    // An empty view pointer has to be accepted; the call passes by returning.
    boost::shared_ptr<OvlWidgetView> none;
    enabler->EnableOVLUI(61, none);

    // The raw pointer is kept to read the counters of the derived class, while the shared pointer
    // owns the view. The raw one is valid as long as held lives.
    CCountingWidgetView* view = new CCountingWidgetView();
    boost::shared_ptr<OvlWidgetView> held(view);
    enabler->EnableOVLUI(61, held);
    EXPECT_TRUE(view->enabled);
    enabler->EnableOVLUI(61, held);
    EXPECT_EQ(1, view->sets) << "an enabled view is left alone";
    enabler->EnableOVLUI(62, held);
    EXPECT_FALSE(view->enabled);

    // 19 is the selected 100 % preset (2); checked and radio states leave
    // the view as it was.
    document->GetDocUIState()->SetGlobalZoomRatio(100);
    enabler->SetZoomForCurrentPage(1.0f);
    ASSERT_EQ(R, State(19));
    enabler->EnableOVLUI(19, held);
    EXPECT_FALSE(view->enabled);
    // The two sets are the enabling for 61 and the disabling for 62. The repeated 61 and the radio
    // state of 19 added none.
    EXPECT_EQ(2, view->sets);
}

// --- Selection rules ------------------------------------------------------------------------

TEST_F(CommandEnablerTest, TwoObjectsOneLocked)
{
    document->AddPage(1);
    document->Show(1);
    CEnablerSelection& s = Selection(1);
    s.types = {kShape, kShape};
    // The masks for which the selection reports a lock. Both are set here, so commands that test
    // either one see a locked selection.
    s.lockedMasks = {16, 30};
    // The selection's own answer already excludes the locked object.
    s.group = false;
    s.ungroup = true;
    s.properties[1] = ColorAnswer(0x112233);
    s.properties[4] = LongAnswer(0);
    // Lock value 28 makes 48 the chosen radio entry, while the others of that group stay merely
    // enabled. A value of 0 chooses 47 instead, as the next test shows.
    s.properties[5] = LongAnswer(28);
    FireSelectionChanged(1);

    // group, link, cut, copy, delete, flip, flip, properties, transparency, lines
    EXPECT_EQ(std::vector<ENABLETYPE>({D, E, D, D, D, D, D, D, D, D, D}),
              States(*enabler, {35, 36, 40, 1, 2, 4, 50, 51, 25, 39, 31}));
    // Seeded with 1 so the checks below prove that both outputs are written even when the answer
    // is disabled. Property 1 does offer 0x112233, but the locked selection keeps it from being
    // reported.
    ULONG first = 1, second = 1;
    EXPECT_EQ(D, enabler->GetColorButtonState(&first, &second));
    EXPECT_EQ(kNoColor, first);
    EXPECT_EQ(kNoColor, second);
    // Lock in place, unlock, allow move, allow move and rotate, 62.
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, R, E, E}), States(*enabler, {46, 47, 48, 49, 53}));

    // A lock property that cannot be read gives no entry to choose, so the whole group is disabled
    // rather than left at its former states.
    s.properties[5] = LongAnswer(0, E_FAIL);
    FireSelectionChanged(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D, D, D}), States(*enabler, {46, 47, 48, 49, 53}));

    // The property can be read again, yet value 30 together with the cloner flag still leaves all
    // five entries disabled.
    s.properties[5] = LongAnswer(30);
    s.cloner = true;
    FireSelectionChanged(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D, D, D}), States(*enabler, {46, 47, 48, 49, 53}));
}

TEST_F(CommandEnablerTest, UnlockedSelectionReadsColoursLinesAndImageFlag)
{
    document->AddPage(1);
    document->Show(1);
    CEnablerSelection& s = Selection(1);
    s.types = {kImage};
    s.properties[1] = ColorAnswer(0x0000FF);
    // The two colours are judged separately: this one fails and comes back as kNoColor, while the
    // first is still reported and is enough to enable the button.
    s.properties[2] = ColorAnswer(0, E_FAIL);
    s.properties[20] = {E_FAIL, nullptr}; // supported, though unreadable
    s.properties[5] = LongAnswer(0);
    FireSelectionChanged(1);

    // 14 image command, 31 lines, 40 link, 41 and 73 single plain, 3 clone
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, E, E, E, E, E, E}), States(*enabler, {14, 31, 40, 41, 73, 3, 1, 2}));
    ULONG first = 0, second = 0;
    EXPECT_EQ(E, enabler->GetColorButtonState(&first, &second));
    EXPECT_EQ(0x0000FFu, first);
    EXPECT_EQ(kNoColor, second);
    EXPECT_EQ(R, State(47)) << "unlocked is the chosen entry";

    s.properties[36] = BoolAnswer(true);
    // Erasing the entry makes the property unsupported, unlike the E_FAIL answer above, which
    // still counted as supported. Together with the two other changes this disables the image
    // command and leaves 40 as the one enabled command of the row.
    s.properties.erase(20);
    s.flashOrVideo = true;
    FireSelectionChanged(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, E, D, D, D}), States(*enabler, {14, 31, 40, 41, 73, 50}));
}

TEST_F(CommandEnablerTest, SingleTextOnThemeDesignPage)
{
    boost::shared_ptr<CEnablerPage> page = document->AddPage(1);
    page->design = true;
    document->Show(1);
    CEnablerSelection& s = Selection(1);
    s.types = {kText};
    // The infinite cloner property is supported here, so 60 being disabled below does not come
    // from the selection lacking it.
    s.properties[6] = BoolAnswer(false);
    FireSelectionChanged(1);

    // edit text, copy, cut, clone, infinite cloner, delete, link
    EXPECT_EQ(std::vector<ENABLETYPE>({E, D, D, D, D, E, D}), States(*enabler, {30, 2, 1, 3, 60, 4, 40}));

    // Turning this one answer off takes away editing the text as well as deleting it, though the
    // selection still holds a single text.
    s.deleteParts = false;
    FireSelectionChanged(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D}), States(*enabler, {30, 4}));
}

TEST_F(CommandEnablerTest, InfiniteClonerFollowsItsPropertyAndLocks)
{
    document->AddPage(1);
    document->Show(1);
    CEnablerSelection& s = Selection(1);
    s.types = {kShape};
    FireSelectionChanged(1);
    EXPECT_EQ(D, State(60)) << "the property is not supported";

    // The entry mirrors the property's value: a supported property that is true reads as checked.
    s.properties[6] = BoolAnswer(true);
    FireSelectionChanged(1);
    EXPECT_EQ(C, State(60));

    // The property stays true through both steps below, so the cloner flag alone makes the
    // difference. Under a lock for mask 30 the entry is disabled without the flag and checked with
    // it.
    s.lockedMasks = {30};
    s.cloner = false;
    FireSelectionChanged(1);
    EXPECT_EQ(D, State(60));
    s.cloner = true;
    FireSelectionChanged(1);
    EXPECT_EQ(C, State(60));
}

TEST_F(CommandEnablerTest, QueriedCommandsAskTheSelection)
{
    document->AddPage(1);
    document->Show(1);
    // Without objects the selection still answers the direct questions.
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D, D, D, D, D, D}),
              States(*enabler, {26, 27, 92, 96, 101, 113, 37, 38}));

    CEnablerSelection& s = Selection(1);
    s.types = {kShape};
    s.moveUp = true;
    s.recognize = true;
    s.connect = true;
    s.polygon = true;
    // With action 2 as the only member of the set, 102 is enabled while 101 stays disabled, so the
    // math commands are judged one by one.
    s.mathActions = {2};
    s.developerAction = L"chrome";
    FireSelectionChanged(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, D, D, E, E, E, D, E, E, E, E}),
              States(*enabler, {26, 28, 27, 29, 92, 93, 96, 101, 102, 113, 37, 6}));

    // moveUp is still true, so the lock for mask 16 overrides what the selection itself answers
    // about moving.
    s.lockedMasks = {16};
    FireSelectionChanged(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D}), States(*enabler, {26, 28})) << "locked objects keep their order";
}

// --- Page rules --------------------------------------------------------------------------------

TEST_F(CommandEnablerTest, PagePositionDecidesNextAndPrevious)
{
    boost::shared_ptr<CEnablerPage> first = document->AddPage(1);
    boost::shared_ptr<CEnablerPage> last = document->AddPage(2);
    document->Show(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({E, D}), States(*enabler, {7, 8}));

    document->Show(2);
    EXPECT_EQ(std::vector<ENABLETYPE>({D, E}), States(*enabler, {7, 8})) << "the last page is empty";

    // Going on from the last page depends on its content. With the page no longer empty, 7 becomes
    // enabled although no page follows. Setting the flag fires no event, so the update is called
    // by hand.
    last->emptyWithLocked = false;
    enabler->UpdatePageStates(last);
    EXPECT_EQ(E, State(7));

    // 7 was enabled a moment ago with the same position and content, so its loss here comes from
    // the design flag, which takes the other seven commands with it.
    last->design = true;
    enabler->UpdatePageStates(last);
    // next, previous, delete page, add page, 72, link, 41, 73
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D, D, D, D, D, D}), States(*enabler, {7, 8, 12, 71, 72, 40, 41, 73}));
}

TEST_F(CommandEnablerTest, PageContentFlags)
{
    boost::shared_ptr<CEnablerPage> page = document->AddPage(1);
    page->Put(MakeObject(kShape));
    page->Put(MakeObject(kShape));
    // One locked object among two is enough for 52, and select all is enabled beside it.
    page->objects[1]->PutProperty(CLongProp(5, 28));
    page->emptyOwn = false;
    page->inked = true;
    document->Show(1);
    // select all, select locked, clear page, clear ink, text tool
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, E, E, E}), States(*enabler, {5, 52, 10, 106, 74}));

    // The lock goes and the page becomes a design page in one step: 52 and 106 are lost, while 5
    // and 10 stay. inked is still true, so 106 is more than a copy of that flag.
    page->objects[1]->PutProperty(CLongProp(5, 0));
    page->design = true;
    enabler->UpdatePageStates(page);
    EXPECT_EQ(std::vector<ENABLETYPE>({E, D, E, D}), States(*enabler, {5, 52, 10, 106}));
}

TEST_F(CommandEnablerTest, SavingAndTheFileGroupOnThemeDesignPages)
{
    boost::shared_ptr<CEnablerPage> page = document->AddPage(1);
    document->Show(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, E, E, E, E, E}), States(*enabler, {75, 76, 77, 78, 80, 91, 100}));

    // Only stores the wish. The CommandEnded below applies it, and then to 75, 76 and 77 alone;
    // the other four commands do not depend on it.
    enabler->SetEnableSave(false);
    EXPECT_EQ(E, State(75)) << "only the next full update applies it";
    Notifier().CommandEnded();
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D, E, E, E, E}), States(*enabler, {75, 76, 77, 78, 80, 91, 100}));

    // Saving is allowed again before the page becomes a design page, so the seven disabled states
    // below are owed to the page and not to the save switch.
    enabler->SetEnableSave(true);
    page->design = true;
    Notifier().CommandEnded();
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D, D, D, D, D}), States(*enabler, {75, 76, 77, 78, 80, 91, 100}));
}

TEST_F(CommandEnablerTest, ErasingRefreshesPageFlagsOnly)
{
    boost::shared_ptr<CEnablerPage> page = document->AddPage(1);
    document->Show(1);
    EXPECT_EQ(D, State(5));

    // Put into the page without an AnnotationAdded event, so the store still holds the answer for
    // an empty page when the erase event arrives.
    page->Put(MakeObject(kShape));
    const int calls = observer.calls;
    CAtlArray<ANNOTATION_ID> ids;
    CAtlArray<tagErasedAnnotationInfo> records;
    Notifier().AnnotationsErased(CEnablerDocument::PageName(1), ids, ids, records, records);
    // The observer is told even though no stored state has changed, so a call is no proof that the
    // states are fresh.
    EXPECT_EQ(calls + 1, observer.calls);
    EXPECT_EQ(D, State(5)) << "the store is stale until the next full update";

    Notifier().CommandEnded();
    EXPECT_EQ(E, State(5));
}

TEST_F(CommandEnablerTest, ObjectEventsRecalculateOnlyTheirOwnPage)
{
    boost::shared_ptr<CEnablerPage> page = document->AddPage(1);
    document->AddPage(2);
    document->Show(1);
    page->Put(MakeObject(kShape));

    // The shape is already on page 1, so a recalculation would enable 5. It stays disabled because
    // the event names page 2, which is not the one shown.
    Notifier().AnnotationAdded(CEnablerDocument::PageName(2), 7, 0, false, POINTER_ID(0), false);
    EXPECT_EQ(D, State(5));
    Notifier().AnnotationAdded(CEnablerDocument::PageName(1), 7, 0, false, POINTER_ID(0), false);
    EXPECT_EQ(E, State(5));
}

TEST_F(CommandEnablerTest, PageWithoutModelStopsSelectionEventsButNotTableSelections)
{
    document->AddPage(1);
    document->Show(1);
    // Names a page the document does not hold, which leaves the enabler without a page model. The
    // fake selection can still be changed and its events still fired.
    Notifier().CurrentPageChanged(CEnablerDocument::PageName(1), PAGE_ID(L"unknown.svg"));

    Selection(1).types = {kShape};
    const int calls = observer.calls;
    FireSelectionChanged(1);
    EXPECT_EQ(calls, observer.calls);
    EXPECT_EQ(D, State(59));

    CAtlArray<int> cells;
    // This event takes a path that does not ask for a page model, so it picks up the shape the
    // selection event above passed over.
    Notifier().TableSelectionChanged(CEnablerDocument::PageName(1), cells);
    EXPECT_EQ(E, State(59));
}

// --- Zoom, votes, text editing, undo -------------------------------------------------------------

TEST_F(CommandEnablerTest, ZoomPresetsAndLimits)
{
    document->AddPage(1);
    document->Show(1);
    struct Case {
        int zoom;
        FSK_COMMAND preset;
        ENABLETYPE zoomIn;
        ENABLETYPE zoomOut;
    };
    // At 300 zooming in is disabled and at 50 zooming out; the other ratios leave both enabled.
    // The two negative ratios choose presets 16 and 15. For 125, preset 20 reads as radio and the
    // other eight of 15 to 23 as enabled.
    const Case cases[] = {{300, 23, D, E}, {50, 17, E, D}, {-1, 16, E, E}, {-2, 15, E, E}, {125, 20, E, E}};
    for (const Case& c : cases) {
        document->GetDocUIState()->SetGlobalZoomRatio(c.zoom);
        Notifier().CommandEnded();
        EXPECT_EQ(c.zoomIn, State(43)) << c.zoom;
        EXPECT_EQ(c.zoomOut, State(44)) << c.zoom;
        // All nine presets are checked on every round, so the preset chosen by the former case
        // must have lost its radio state.
        for (FSK_COMMAND preset = 15; preset <= 23; ++preset)
            EXPECT_EQ(preset == c.preset ? R : E, State(preset)) << c.zoom << " preset " << preset;
    }
}

TEST_F(CommandEnablerTest, VotesOpenCloseAndPageRecalculationReopens)
{
    boost::shared_ptr<CEnablerPage> page = document->AddPage(1);
    document->Show(1);
    Notifier().AddCurrentVote(nullptr, CAtlStringA("a"), CEnablerDocument::PageName(1));
    // results, closed, open
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, E}), States(*enabler, {63, 64, 65}));

    Notifier().FinishVoting(nullptr, CAtlStringA("a"), CEnablerDocument::PageName(1));
    EXPECT_EQ(std::vector<ENABLETYPE>({D, E, D}), States(*enabler, {63, 64, 65}));

    // The recalculation reads the page afresh. It has no results yet, so all three entries are
    // disabled and the closed state stored by the event above is dropped.
    enabler->UpdatePageStates(page);
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D}), States(*enabler, {63, 64, 65}));

    // The document changes without telling the enabler; the event that follows makes it look
    // again, and the page's results then enable both 63 and 64.
    document->GiveResults(page, true);
    Notifier().ClearVoteResults(CAtlString(), CAtlString());
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, D}), States(*enabler, {63, 64, 65}));
}

TEST(TallixUtils, DocumentHasResultsReadsTheQuestionSetsSubmissions)
{
    boost::shared_ptr<CEnablerDocument> document(new CEnablerDocument());
    boost::shared_ptr<CEnablerPage> page = document->AddPage(1);
    EXPECT_FALSE(CTallixUtils::DocumentHasResults(document, CEnablerDocument::PageName(1)));
    // A submissions document without a submission holds no results yet.
    document->GiveResults(page, false);
    EXPECT_FALSE(CTallixUtils::DocumentHasResults(document, CEnablerDocument::PageName(1)));
    document->GiveResults(page, true);
    EXPECT_TRUE(CTallixUtils::DocumentHasResults(document, CEnablerDocument::PageName(1)));
    // Results are looked up for the named page, so an unknown page has none even though page 1
    // does.
    EXPECT_FALSE(CTallixUtils::DocumentHasResults(document, PAGE_ID(L"page9.svg")));
    // A null document is a valid question here and simply has no results.
    EXPECT_FALSE(CTallixUtils::DocumentHasResults(boost::shared_ptr<IFoliosetDocument>(), PAGE_ID()));
}

TEST_F(CommandEnablerTest, SpellingEntriesFollowTextEditingOneUpdateLate)
{
    document->AddPage(1);
    document->Show(1);
    tools->properties[32] = BoolAnswer(true);

    // The start marks text editing as open but stores nothing. The three entries change at the
    // next full update, which CommandEnded brings.
    Notifier().CommandStarting(tagUNDOREDOTYPE(15));
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D}), States(*enabler, {56, 57, 58}));
    Notifier().CommandEnded();
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, C}), States(*enabler, {56, 57, 58}));

    // A nested command keeps text editing open until its own end.
    Notifier().CommandStarting(tagUNDOREDOTYPE(29));
    // Closes the command opened last, which is 29. Command 15 stays open below it, so the full
    // update that follows still finds text editing going on.
    Notifier().CommandEnding();
    Notifier().CommandEnded();
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, C}), States(*enabler, {56, 57, 58}));

    // This second ending matches the start of 15, so text editing is now closed, but the stored
    // states stay as they were until CommandEnded.
    Notifier().CommandEnding();
    EXPECT_EQ(E, State(56)) << "ending alone does not update";
    Notifier().CommandEnded();
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D}), States(*enabler, {56, 57, 58}));

    Notifier().CommandEnding(); // nothing open: ignored
}

TEST_F(CommandEnablerTest, UndoRedoAndViewSwitch)
{
    document->AddPage(1);
    document->Show(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D}), States(*enabler, {54, 55}));
    // A plain flag on the fake that fires no event; the enabler asks for it again during the full
    // update.
    document->undo.canUndo = true;
    Notifier().CommandEnded();
    EXPECT_EQ(std::vector<ENABLETYPE>({E, D}), States(*enabler, {54, 55}));
    document->undo.canRedo = true;
    Notifier().CommandEnded();
    EXPECT_EQ(E, State(55));

    Notifier().ViewSwitched(false);
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D, D}), States(*enabler, {109, 110, 111, 112}));
}

TEST_F(CommandEnablerTest, ScreenShadeAndLinksAskTheShownPage)
{
    boost::shared_ptr<CEnablerPage> page = document->AddPage(1);
    document->Show(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({E, D}), States(*enabler, {45, 24}));

    page->shade = 1;
    page->links = true;
    // One call does two things: it recalculates the states, which picks up the new shade and
    // links, and it hands the factor on to the page, where linkZoom records it.
    enabler->SetZoomForCurrentPage(1.5f);
    EXPECT_EQ(std::vector<ENABLETYPE>({C, E}), States(*enabler, {45, 24}));
    EXPECT_FLOAT_EQ(1.5f, page->linkZoom);
}

TEST_F(CommandEnablerTest, ShowAllLinksFollowsTheLinksOfTheShownPage)
{
    boost::shared_ptr<CEnablerPage> page = document->AddPage(1);
    document->Show(1);
    ASSERT_EQ(D, State(24));

    // A linked object put on the page: at once.
    CComPtr<CPageObject> linked = MakeObject(kShape);
    linked->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/")));
    // The fake page answers from this flag and not from its objects, so the test sets it by hand
    // to agree with what was put on the page.
    page->links = true;
    const ANNOTATION_ID id = page->Put(linked);
    Notifier().AnnotationAdded(CEnablerDocument::PageName(1), id, 0, false, POINTER_ID(0), false);
    EXPECT_EQ(E, State(24));

    // The link taken away straight on the object: the page is looked at
    // again, as the page then answers.
    page->links = false;
    CStringProp before(PROPID_LINK, CAtlString(L"http://example.org/"));
    CStringProp after(PROPID_LINK, CAtlString());
    // Done before the event, so that both the object and the page already give the new answer when
    // the enabler looks.
    linked->PutProperty(after);
    Notifier().PropertyChanged(CEnablerDocument::PageName(1), id, &before, &after, POINTER_ID(0));
    EXPECT_EQ(D, State(24));

    // Strokes drawn on, taken off, and turns of the event loop between
    // them: the page without links is not looked at again.
    const int looks = page->looks;
    for (int stroke = 0; stroke < 3; ++stroke) {
        const ANNOTATION_ID drawn = page->Put(MakeObject(kShape));
        Notifier().AnnotationAdded(CEnablerDocument::PageName(1), drawn, 0, false, POINTER_ID(0), false);
        QCoreApplication::processEvents();
        EXPECT_EQ(D, State(24)) << stroke;
    }
    page->TakeOffLast();
    Notifier().AnnotationDeleted(CEnablerDocument::PageName(1), id, 0, false, POINTER_ID(0), false);
    QCoreApplication::processEvents();
    enabler->UpdateCommandState();
    EXPECT_EQ(D, State(24));
    EXPECT_EQ(looks, page->looks);

    // A linked object that came without a word (a script, an add-on): the
    // page tells, and the states follow once the change is done.
    CComPtr<CPageObject> quiet = MakeObject(kShape);
    quiet->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/quiet")));
    page->links = true;
    page->Put(quiet);
    EXPECT_EQ(D, State(24)) << "not in the middle of the change";
    // The recalculation waits for the event loop, so the loop has to turn once before the new
    // state can be read.
    QCoreApplication::processEvents();
    EXPECT_EQ(E, State(24));

    // The linked object taken off: the page is looked at again.
    page->links = false;
    page->TakeOffLast();
    Notifier().AnnotationDeleted(CEnablerDocument::PageName(1), id, 0, false, POINTER_ID(0), false);
    EXPECT_EQ(D, State(24));
}

// Strokes drawn on a full page without locked objects ask only the new
// object whether it is locked; what can bring or take a lock has the page
// looked at again, by whatever route it came.
TEST_F(CommandEnablerTest, SelectLockedFollowsTheLocksOfTheShownPageAskingOnlyWhatChanged)
{
    boost::shared_ptr<CEnablerPage> page = document->AddPage(1);
    for (int i = 0; i < 50; ++i)
        page->Put(MakeObject(kShape));
    document->Show(1);
    EXPECT_EQ(D, State(52));
    // The lock is put on the object before it joins the page and before the event, so the handler
    // finds it when it asks the new object.
    auto add = [&](LONG lock) {
        CComPtr<CPageObject> object = MakeObject(kShape);
        object->PutProperty(CLongProp(5, lock));
        const ANNOTATION_ID id = page->Put(object);
        Notifier().AnnotationAdded(CEnablerDocument::PageName(1), id, 0, false, POINTER_ID(0), false);
        return id;
    };
    const int asked = page->byIndex;
    for (int stroke = 0; stroke < 3; ++stroke) {
        add(0);
        EXPECT_EQ(D, State(52)) << stroke;
    }
    // Allows two reads by index for each stroke, six in all. Going through every object each time
    // would cost 51, 52 and 53 reads, 156 together, so a return to full scans cannot pass.
    EXPECT_LE(page->byIndex - asked, 3 * 2);

    const ANNOTATION_ID locked = add(28);
    EXPECT_EQ(E, State(52));
    // The one locked object leaves the page, so the answer cannot be had from the other objects'
    // events; the page has to be looked at again to find that no lock remains.
    page->TakeOffLast();
    Notifier().AnnotationDeleted(CEnablerDocument::PageName(1), locked, 0, false, POINTER_ID(0), false);
    EXPECT_EQ(D, State(52));

    // A lock put straight on an object, as the window controls put it, with
    // no event at all.
    page->objects[3]->PutProperty(CLongProp(5, 28));
    // No notifier event was fired, so the change reaches the enabler through the event loop, which
    // must turn before the state is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(E, State(52));
}

// --- Tool-dependent states ------------------------------------------------------------------------

TEST_F(CommandEnablerTest, WithoutSelectionTheToolDecides)
{
    document->AddPage(1);
    document->Show(1);
    // The arguments are bold, italic and underline, while commands 32, 33 and 34 are bold,
    // underline and italic. True, false, true therefore reads as checked, checked, enabled further
    // down.
    tools->properties[28] = FontAnswer(true, false, true);
    tools->properties[1] = ColorAnswer(0x00FF00);

    struct Case {
        TOOL tool;
        ENABLETYPE transparency;
        ENABLETYPE lines;
    };
    const Case cases[] = {{TOOL(0), D, D}, {TOOL(1), E, E}, {TOOL(3), D, E}, {TOOL(4), D, E},
                          {TOOL(5), E, D}, {TOOL(10), E, E}, {TOOL(11), D, D}, {TOOL(12), E, D}};
    for (const Case& c : cases) {
        tools->current = c.tool;
        // Changing the current tool in the fake tells nobody, so each case needs a full update
        // before its states are read.
        Notifier().CommandEnded();
        EXPECT_EQ(c.transparency, State(39)) << c.tool;
        EXPECT_EQ(c.lines, State(31)) << c.tool;
    }
    // bold, underline, italic from pointer 0's tool
    EXPECT_EQ(std::vector<ENABLETYPE>({C, C, E}), States(*enabler, {32, 33, 34}));
    // Stops the test here if no pointer was asked, since calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(tools->askedPointers.empty());
    EXPECT_EQ(POINTER_ID(0), tools->askedPointers.back());

    // Without the font property the three entries are disabled, which differs from a style that is
    // supported but off and reads as enabled.
    tools->properties.erase(28);
    Notifier().CommandEnded();
    EXPECT_EQ(std::vector<ENABLETYPE>({D, D, D}), States(*enabler, {32, 33, 34}));
}

TEST_F(CommandEnablerTest, ColourButtonsWithoutSelection)
{
    document->AddPage(1);
    document->Show(1);
    ULONG first = 7, second = 7;
    EXPECT_EQ(D, enabler->GetColorButtonState(&first, &second)) << "no colours at all";
    EXPECT_EQ(kNoColor, first);
    EXPECT_EQ(kNoColor, second);

    // No event is fired before the next call, so the getter must ask the tool anew each time
    // instead of reading the store.
    tools->properties[2] = ColorAnswer(0xABCDEF);
    EXPECT_EQ(E, enabler->GetColorButtonState(&first, &second));
    EXPECT_EQ(kNoColor, first);
    EXPECT_EQ(0xABCDEFu, second);

    tools->current = TOOL_FANCYPEN;
    // Both outputs are reset to 7 to show that they are left untouched on this path. A caller that
    // reads them after a disabled answer needs to have set them beforehand.
    first = second = 7;
    EXPECT_EQ(D, enabler->GetColorButtonState(&first, &second));
    EXPECT_EQ(7u, first) << "the creative pen writes nothing";
    EXPECT_EQ(7u, second);

    ULONG fill = 7;
    // The tool's own property 2 still holds 0xABCDEF, so kNoColor shows that the fill colour comes
    // from a separate source. Filling in fillTool below changes the answer, whatever the current
    // tool is.
    EXPECT_EQ(D, enabler->GetFillColorState(&fill));
    EXPECT_EQ(kNoColor, fill);
    tools->fillTool[2] = ColorAnswer(0x123456);
    EXPECT_EQ(E, enabler->GetFillColorState(&fill));
    EXPECT_EQ(0x123456u, fill);
}

TEST_F(CommandEnablerTest, FontStylesOfAnUnlockedSelection)
{
    document->AddPage(1);
    document->Show(1);
    // The tool answers false for all three styles, so a checked entry below can come only from the
    // selection.
    tools->properties[28] = FontAnswer(false, false, false);
    CEnablerSelection& s = Selection(1);
    s.types = {kText};
    s.properties[28] = FontAnswer(false, true, false);
    FireSelectionChanged(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, C}), States(*enabler, {32, 33, 34}));

    // The selection still has italic set, but with a lock for mask 16 the tool is asked instead,
    // and its three false answers read as enabled.
    s.lockedMasks = {16};
    FireSelectionChanged(1);
    EXPECT_EQ(std::vector<ENABLETYPE>({E, E, E}), States(*enabler, {32, 33, 34})) << "a locked selection asks the tool";
}
