/*
 * Drives a document's view state through a real three-page document and checks what it stores and
 * what it announces. The fixture builds the pages, then records in two ways: page changes come
 * through the document's notifier into events, while zoom, full screen, user and touch
 * announcements go to a recording observer, which is attached when a test calls Observe(). Tests
 * compare these lists as whole sequences, so an extra, missing or reordered announcement fails.
 * They clear a list between phases to look at one step alone.
 */
#include <string>
#include <utility>
#include <vector>

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "DocumentUIState.h"
#include "FoliosetNotifier.h"
#include "IGroupListController.h"
#include "ITallixFSManager.h"
#include "PageListModel.h"

namespace {

// Records what the view state announces, in one list.
class CRecordingViewObserver : public IZoomChangedNotifier,
                               public IVisiblePartOfDocumentChangedNotifier,
                               public IFullScreenChangedNotifier,
                               public IWhiteboardActivatedObserver,
                               public INumberOfUsersChangedNotifier,
                               public ITransparentBackgroundChangedNotifier
{
public:
    void OnNotifyZoomChanged(int zoom) override { heard.push_back("zoom " + std::to_string(zoom)); }
    void OnVisiblePartOfDocumentChanged(CRect rect) override
    {
        // Only the right edge is kept, so CRect(0, 0, 800, 600) reads "visible 800" and rectangles
        // that differ elsewhere look alike in the list.
        heard.push_back("visible " + std::to_string(rect.right));
    }
    void OnNotifyFullScreenChanged(bool fullScreen, bool scene) override
    {
        // The first digit is fullScreen and the second is scene: "full 10" is full screen without
        // a scene, "full 11" is full screen with one.
        heard.push_back(std::string("full ") + (fullScreen ? "1" : "0") + (scene ? "1" : "0"));
    }
    bool OnWhiteboardActivated(int x, int y) override
    {
        heard.push_back("touched " + std::to_string(x) + "," + std::to_string(y));
        return onToolbar;
    }
    void OnNotifyNumberOfUsersChanged(int users) override { heard.push_back("users " + std::to_string(users)); }
    void OnNotifyTransparentBackgroundChanged(bool on) override
    {
        heard.push_back(std::string("transparent ") + (on ? "1" : "0"));
    }

    // One list serves all six interfaces, which keeps the relative order of different
    // announcements, such as "users 2" before "full 10".
    std::vector<std::string> heard;
    bool onToolbar = false;
};

// A response system that answers the vote queries as the test sets.
class CFakeTallixManager : public ITallixFSManager
{
public:
    boost::shared_ptr<IFoliosetDocument> GetDocument() override { return {}; }
    int StartVoting(const unsigned short*, const unsigned short*, int) override { return 0; }
    int StopVoting(int, int) override { return 0; }
    int ClearResults(const CAtlString&, int) override { return 0; }
    void SetCurrentVote(const CAtlStringA*) override {}
    int NotifyMetadataChanged() override { return 0; }
    // Gives the same state whatever the query is and logs the query, so a test can check which one
    // the view state asked.
    int GetVotingState(int query) override
    {
        asked.push_back(query);
        return state;
    }
    // True for exactly one pair, page "voted" with "vote1"; another page or another vote gives
    // false.
    bool IsPageInVote(const PAGE_ID& page, const CAtlStringA& vote) override
    {
        return page == PAGE_ID(L"voted") && vote == CAtlStringA("vote1");
    }

    // With 0 the view state reports that voting is on, with 1 that it is not.
    int state = 0;
    std::vector<int> asked;
};

// A document of three pages in one group with its real view state.
class DocumentUIStateTest : public ::testing::Test
{
protected:
    DocumentUIStateTest()
    {
        EnsureDocumentTestEnvironment();
        // Settings objects created from here on look in the temporary directory, for file-based
        // formats, so the machine's own preferences don't decide a test.
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, settings.path() + "/user");
            QSettings::setPath(format, QSettings::SystemScope, settings.path() + "/system");
        }
        group = document.GetGroupListController()->AddGroup(L"A", 0xFFFFFFFFu);
        // Each page is inserted at its own index, so pages[i] is also page i of the document,
        // which the checks on GetCurrentPageIndex() rely on.
        for (unsigned i = 0; i < 3; ++i)
            pages.push_back(document.GetPageListController()->AddPageWithGroup(group, i, false));
        view = document.GetDocUIState();
        CFoliosetNotifier* notifier = document.GetNotifier();
        // The listeners are attached after the pages are added, so whatever adding them announces
        // is not in events, which starts empty for each test.
        notifier->CurrentPageChanging.addEventListener(
            [this](PAGE_ID from, PAGE_ID to, bool dual) {
                events.push_back("changing " + Name(from) + ">" + Name(to) + (dual ? " dual" : ""));
            },
            ListenerPriority::Normal);
        notifier->CurrentPageChanged.addEventListener(
            [this](PAGE_ID from, PAGE_ID to) { events.push_back("changed " + Name(from) + ">" + Name(to)); },
            ListenerPriority::Normal);
    }

    // Turns an id into its position in pages, "-" for an empty id and "new" for one the fixture
    // did not add. A first change therefore reads "changing ->0": the "-" of the empty id, then
    // the ">" separator.
    std::string Name(const PAGE_ID& page)
    {
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i] == page)
                return std::to_string(i);
        return page.IsEmpty() ? "-" : "new";
    }

    // The one recorder takes all six roles. The call also has an effect on the current page, so
    // tests that count full screen or zoom announcements clear heard after it.
    void Observe() { view->SetObservers(&observer, &observer, &observer, &observer, &observer, &observer, false); }

    // Makes a page count as not empty by putting a shape into its master list and foreground.
    void PutObjectOn(const PAGE_ID& page)
    {
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(document.GetPageListModel()->GetPageModel(page));
        // A fatal assertion in a helper leaves only the helper, so after a failure here the
        // calling test still runs on.
        ASSERT_TRUE(model);
        object = MakeObject(ANNOTATION_SHAPE);
        const ANNOTATION_ID id = model->AddToMasterList(CComPtr<IAnnotation4Base>(AsBase(object)), true);
        EXPECT_EQ(model->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
    }

    // Members are destroyed in reverse order, so the directory goes after the document declared
    // below it.
    QTemporaryDir settings;
    CFoliosetDocument document;
    tagGROUPID group;
    std::vector<PAGE_ID> pages;
    boost::shared_ptr<IDocumentUIState> view;
    CRecordingViewObserver observer;
    std::vector<std::string> events;
    CComPtr<CPageObject> object;
};

} // namespace

// Without a current page the call picks the first one and announces the move from the empty id;
// with one already set, the second call announces nothing.
TEST_F(DocumentUIStateTest, SettingTheObserversMakesTheFirstPageCurrent)
{
    ASSERT_EQ(pages.size(), 3u);
    Observe();
    EXPECT_EQ(view->GetCurrentPage(), pages[0]);
    EXPECT_EQ(events, (std::vector<std::string>{"changing ->0", "changed ->0"}));
    tagGROUPID current;
    EXPECT_EQ(view->GetCurrentPage(current), pages[0]);
    EXPECT_EQ(current, group);
    events.clear();
    Observe();
    EXPECT_TRUE(events.empty()) << "the current page stays";
}

// Five calls give three events. Repeating page 1, an id that is not in the document and an empty
// id are all ignored without an announcement.
TEST_F(DocumentUIStateTest, OnlyPagesOfTheDocumentOtherThanTheCurrentOneAreMadeCurrent)
{
    view->SetCurrentPage(pages[1], true, false);
    view->SetCurrentPage(pages[1], true, false);
    view->SetCurrentPage(PAGE_ID(L"elsewhere.svg"), true, false);
    view->SetCurrentPage(PAGE_ID(), true, false);
    // With false as the second argument the page still changes, as the index 2 shows, but
    // "changed" is not announced, only "changing".
    view->SetCurrentPage(pages[2], false, false);
    EXPECT_EQ(events, (std::vector<std::string>{"changing ->1", "changed ->1", "changing 1>2"}));
    EXPECT_EQ(view->GetCurrentPageIndex(), 2);

    events.clear();
    // The dual flag reaches only the "changing" event; "changed" has no such argument.
    view->SetCurrentPageForDualPageMode(pages[0]);
    EXPECT_EQ(events, (std::vector<std::string>{"changing 2>0 dual", "changed 2>0"}));
}

TEST_F(DocumentUIStateTest, NextPageAddsAPageOnlyAfterALastPageThatIsNotEmpty)
{
    view->ViewLastPage();
    view->ViewNextPage();
    EXPECT_EQ(view->GetCurrentPage(), pages[2]) << "an empty last page";
    EXPECT_EQ(document.GetPageListModel()->GetNumberOfPages(), 3u);

    // The same call that did nothing on the empty last page now adds a fourth page and moves to
    // it, at index 3.
    PutObjectOn(pages[2]);
    view->ViewNextPage();
    EXPECT_EQ(document.GetPageListModel()->GetNumberOfPages(), 4u);
    EXPECT_EQ(view->GetCurrentPageIndex(), 3);
}

TEST_F(DocumentUIStateTest, LocksBlockPageChanges)
{
    view->ViewLastPage();
    PutObjectOn(pages[2]);
    // The lock answers 1 and the matching unlock 0, as a count of held locks would.
    EXPECT_EQ(view->LockSetCurrentPage(), 1);
    // Page 2 holds an object, so this adds a page first; only the move to it is refused.
    view->ViewNextPage();
    view->ViewFirstPage();
    EXPECT_EQ(view->GetCurrentPage(), pages[2]) << "the current page is locked";
    EXPECT_EQ(document.GetPageListModel()->GetNumberOfPages(), 4u) << "the page was added all the same";
    EXPECT_EQ(view->UnlockSetCurrentPage(), 0);

    // This lock nests: true comes from the first lock and from the unlock that releases the last
    // one, false from the calls in between. It therefore needs as many unlocks as locks.
    EXPECT_TRUE(view->LockAllPageChanging());
    EXPECT_FALSE(view->LockAllPageChanging());
    view->ViewNextPage();
    view->ViewPreviousPage();
    EXPECT_EQ(view->GetCurrentPage(), pages[2]);
    view->ViewFirstPage();
    EXPECT_EQ(view->GetCurrentPage(), pages[0]) << "first and last still work";
    EXPECT_FALSE(view->UnlockAllPageChanging());
    EXPECT_TRUE(view->UnlockAllPageChanging());
    view->ViewNextPage();
    EXPECT_EQ(view->GetCurrentPage(), pages[1]);
}

// The state remembers whether full screen was on before the scene began and returns to that when
// the scene ends.
TEST_F(DocumentUIStateTest, AThreeDSceneStartedInFullScreenEndsInFullScreen)
{
    Observe();
    observer.heard.clear();
    view->SetFullScreen(true, false);
    view->SetFullScreen(true, true);
    // Ignored while the scene runs, and not announced either: the list has four entries for five
    // calls.
    view->SetFullScreen(false, false);
    EXPECT_TRUE(view->IsFullScreen()) << "leaving needs the scene flag while a scene runs";
    view->SetFullScreen(false, true);
    EXPECT_TRUE(view->IsFullScreen());
    EXPECT_FALSE(view->Get3DSceneMode());
    view->SetFullScreen(false, false);
    EXPECT_FALSE(view->IsFullScreen());
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"full 10", "full 11", "full 10", "full 00"}));

    observer.heard.clear();
    view->SetFullScreen(true, true);
    view->SetFullScreen(false, true);
    EXPECT_FALSE(view->IsFullScreen()) << "a scene started from a window ends in the window";
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"full 11", "full 00"}));
}

// Going to two users turns full screen on and makes the guide and snap getters answer false,
// though all three were set to true just before. Going back to one user ends full screen.
TEST_F(DocumentUIStateTest, TwoUsersMeanFullScreenAndNoGuides)
{
    Observe();
    observer.heard.clear();
    view->SetShowGuides(true);
    view->SetSnap(true);
    view->SetShowCenterVertGuide(true);
    EXPECT_TRUE(view->Snap());
    view->SetNumberOfUsers(2);
    EXPECT_TRUE(view->IsFullScreen());
    EXPECT_FALSE(view->ShowGuides());
    EXPECT_FALSE(view->Snap());
    EXPECT_FALSE(view->ShowCenterVertGuide());
    view->SetNumberOfUsers(1);
    EXPECT_FALSE(view->IsFullScreen());
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"users 2", "full 10", "users 1", "full 00"}));

    observer.heard.clear();
    view->SetNumberOfUsers(2);
    // Turning transparency on with two users also goes back to one user and ends full screen,
    // after "transparent 1" is announced. The repeated call adds nothing to the list.
    view->SetTransparentBackground(true);
    view->SetTransparentBackground(true);
    view->SetTransparentBackground(false);
    EXPECT_EQ(view->NumberOfUsers(), 1);
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"users 2", "full 10", "transparent 1", "users 1",
                                                        "full 00", "transparent 0"}));
}

TEST_F(DocumentUIStateTest, ZoomAndVisiblePartAreAnnouncedEvenWhenUnchanged)
{
    view->SetVisiblePartOfDocument(CRect(0, 0, 5, 5)) /* no observer yet: nothing happens */;
    Observe();
    observer.heard.clear();
    view->SetGlobalZoomRatio(100);
    view->SetGlobalZoomRatio(100);
    view->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
    view->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
    EXPECT_FALSE(view->OnWhiteboardActivated(3, 4));
    observer.onToolbar = true;
    EXPECT_TRUE(view->OnWhiteboardActivated(5, 6)) << "the observer's answer comes back";
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"zoom 100", "zoom 100", "visible 800", "visible 800",
                                                        "touched 3,4", "touched 5,6"}));
}

// The values are stored even with nobody listening. Full screen from the two users is still on
// after SetTransparentBackground(true), whereas with observers attached the same call ended it.
TEST_F(DocumentUIStateTest, AnnouncementsWithoutObserversAreSkipped)
{
    view->SetGlobalZoomRatio(150);
    view->SetNumberOfUsers(2);
    view->SetTransparentBackground(true);
    EXPECT_FALSE(view->OnWhiteboardActivated(1, 1));
    EXPECT_EQ(view->GetGlobalZoomRatio(), 150);
    EXPECT_TRUE(view->IsFullScreen());
    EXPECT_EQ(view->GuideColor(), 0u) << "the guide colour starts black";
}

// A swipe is measured against the kept centre, not the previous swipe. (340, 225) is 40 and 25
// away from (300, 200) and keeps it; (360, 200) is 60 away and becomes the new centre, though only
// 20 and 25 from the swipe before. The cases depend on their order.
TEST_F(DocumentUIStateTest, NearbySwipesShareOneCentre)
{
    struct Case {
        PointF swipe;
        PointF centre;
    } cases[] = {{PointF(300, 200), PointF(300, 200)},
                 {PointF(340, 225), PointF(300, 200)},
                 {PointF(360, 200), PointF(360, 200)}};
    for (const Case& c : cases) {
        view->OnSwipeViewNextPage(c.swipe);
        const PointF centre = view->GetSwipeCenterPoint();
        EXPECT_EQ(centre.X, c.centre.X);
        EXPECT_EQ(centre.Y, c.centre.Y);
    }
    view->ResetSwipeCenterPoint();
    EXPECT_EQ(view->GetSwipeCenterPoint().X, 0.0f);
}

TEST_F(DocumentUIStateTest, VotesAreAnnouncedAndAnsweredByTheResponseSystem)
{
    std::vector<std::string> votes;
    document.GetNotifier()->AddCurrentVote.addEventListener(
        [&](ITallixFSManager* manager, const CAtlStringA& vote, const PAGE_ID&) {
            votes.push_back(std::string("add ") + vote.GetString() + (manager ? " managed" : ""));
        },
        ListenerPriority::Normal);
    document.GetNotifier()->FinishVoting.addEventListener(
        [&](ITallixFSManager*, const CAtlStringA& vote, const PAGE_ID&) {
            votes.push_back(std::string("finish ") + vote.GetString());
        },
        ListenerPriority::Normal);

    // The vote is announced with a null manager, hence "add vote1" without " managed". It is also
    // remembered: the count is 0 now and 1 once a manager is set.
    view->AddVote("vote1", PAGE_ID(L"voted"));
    EXPECT_FALSE(view->IsVoting()) << "no response system";
    EXPECT_EQ(view->GetCurrentVoteCount(), 0u);

    CFakeTallixManager manager;
    document.SetFSTallixManager(&manager);
    EXPECT_TRUE(view->IsVoting());
    EXPECT_TRUE(view->IsVoting(PAGE_ID(L"voted")));
    EXPECT_FALSE(view->IsVoting(PAGE_ID(L"other")));
    EXPECT_EQ(view->GetCurrentVoteCount(), 1u);
    manager.state = 1;
    EXPECT_FALSE(view->IsVoting());
    EXPECT_EQ(manager.asked.front(), 5);

    view->FinishVoting("vote1", PAGE_ID(L"voted"));
    EXPECT_FALSE(view->IsVoting(PAGE_ID(L"voted")));
    EXPECT_EQ(votes, (std::vector<std::string>{"add vote1", "finish vote1"}));
    // The manager lives on this test's stack and the document in the fixture outlives it, so the
    // pointer must be taken back before the test returns.
    document.SetFSTallixManager(nullptr);
}

TEST_F(DocumentUIStateTest, TheStateIsATargetOfQueuedWorkOnlyWhileShared)
{
    EXPECT_TRUE(view->getPerformOnMainThreadTarget());
    // A stack object has no shared_ptr owner, so asking it for a shared pointer to itself throws,
    // while the view handed out by the document has one.
    CDocumentUIState loose(&document, 100);
    EXPECT_THROW(loose.getPerformOnMainThreadTarget(), boost::bad_weak_ptr);
    EXPECT_EQ(loose.StudentPageWidth(), 1024);
    EXPECT_EQ(loose.StudentPageHeight(), 600);
    EXPECT_TRUE(loose.Metric());
    EXPECT_TRUE(loose.IsDrawingAntiAliased()) << "the default without a preference";
}
