// The choice of container for a Flash object, and the plug-in container
// over the stand-in player: hook-up, playback, pausing, variables, sizing.
#include "NSPluginContainer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "AnnotationTestSupport.h"
#include "EnhancedFlashTestSupport.h"
#include "FlashCtrl.h"
#include "FlashMovieTestSupport.h"
#include "NSPluginHostTestSupport.h"
#include "NSPluginHostWnd.h"

using bridgefake::FakeBridge;

namespace {

typedef std::vector<std::string> Calls;

// A page object that records the areas it is asked to repaint.
class CRepaintedAnnotation : public CFakeAnnotation
{
public:
    CRepaintedAnnotation() : CFakeAnnotation(nullptr) {}
    HRESULT AdviseInvalidateRect(const tagRECT* rect, bool erase) override
    {
        // Keeps the area as one text in the order left, top, right, bottom, for example
        // "20,10,60,30 erase"; the last word is left off when no erasing was asked for.
        repaints.push_back(std::to_string(rect->left) + "," + std::to_string(rect->top) + "," +
                           std::to_string(rect->right) + "," + std::to_string(rect->bottom) +
                           (erase ? " erase" : ""));
        return S_OK;
    }
    std::vector<std::string> repaints;
};

// A Flash object that is also that page object.
class CPageFlashObject : public CTestFlashObject
{
public:
    // The page interface is answered by the annotation held as a member, so a container that asks
    // its Flash object for it ends up at the recorder. Other interfaces are left to the base
    // class.
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4Base)
            return annotation.QueryInterface(riid, out);
        return CTestFlashObject::QueryInterface(riid, out);
    }
    CRepaintedAnnotation annotation;
};

// Gives each test a player folder with a log, a movie and a Flash object of its own. The plug-in
// host itself is shared through a static pointer, hence the resets before and after. Containers
// are locals of the tests, so they are gone before TearDown runs and before the Flash object they
// point to.
class NSPluginContainerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        // Clears what an earlier test may have left in the shared host, before anything is loaded
        // for this one.
        ResetPluginHost();
        FakeBridge().RegisterAll();
        movie = COrvelFilePath(CAtlString(flashtest::WriteSwf(movies.filePath("movie.swf"), 200, 100, 0xFF0000)));
    }
    void TearDown() override
    {
        // The environment belongs to the whole process; left set, the variable would make the
        // player's methods fail in the tests that follow.
        qunsetenv("FAKE_FLASH_CALLS_FAIL");
        ResetPluginHost();
    }

    // A container hooked up to the movie with the complete stand-in.
    std::unique_ptr<CNSPluginHostFlashContainer> HookedUp()
    {
        home.Install("player");
        std::unique_ptr<CNSPluginHostFlashContainer> container(new CNSPluginHostFlashContainer(&flash));
        CSize stage(0, 0);
        EXPECT_TRUE(container->HookupFlashControl(movie, stage, nullptr, RectF(0, 0, 200, 100)));
        // The hook-up writes to the log and may reach the bridge. Both are cleared, so a test sees
        // what happens after this point.
        QFile::remove(home.LogPath());
        FakeBridge().RegisterAll();
        return container;
    }

    // The player's methods called since the log was last removed, in order.
    QStringList Invoked() const { return LinesStartingWith(home.Log(), "invoke"); }

    ScopedFakeFlashHome home;
    QTemporaryDir movies;
    COrvelFilePath movie;
    CTestFlashObject flash;
};

// The player variant to install, null for none at all, with the fallback flag and the version
// expected from it.
struct ChoiceCase {
    const char* variant;
    bool fallback;
    int version;
};

TEST_F(NSPluginContainerTest, APlayerThatStartedGetsThePlugInContainerAndAnyOtherCaseTheFallback)
{
    // The choice hangs on whether the library starts. The variant "nonew" does start and fails
    // later, when an instance is asked for, so it still gets the plug-in container and version 9.
    const ChoiceCase cases[] = {
        {nullptr, true, 0},
        {"player", false, 9},
        {"failing", true, 0},
        {"noinit", true, 0},
        {"nonew", false, 9},
    };
    for (const ChoiceCase& c : cases) {
        // Without this, a player started in one round would still be there to answer in the next.
        ResetPluginHost();
        // A home of its own: a library once loaded from a path stays there.
        ScopedFakeFlashHome own;
        if (c.variant)
            own.Install(c.variant);
        // Begins as the opposite of what is expected, so CreateFlashCtrl has to write it: for
        // "player", which expects false, it starts as true.
        bool fallback = !c.fallback;
        std::unique_ptr<IFlashInterface> container(CreateFlashCtrl(&flash, fallback));
        const char* name = c.variant ? c.variant : "no player";
        ASSERT_TRUE(container) << name;
        EXPECT_EQ(c.fallback, fallback) << name;
        EXPECT_EQ(c.fallback, dynamic_cast<CFakeFlashContainer*>(container.get()) != nullptr) << name;
        EXPECT_EQ(c.version, container->InstalledFlashVersion()) << name;
    }

    bool fallback = false;
    // Without a Flash object there is no container, not even the fallback one, though the flag
    // still changes from false to true.
    EXPECT_EQ(nullptr, CreateFlashCtrl(nullptr, fallback));
    EXPECT_TRUE(fallback);
}

TEST_F(NSPluginContainerTest, TheLastContainerToGoGivesThePlugInBack)
{
    home.Install("player");
    bool fallback = true;
    std::unique_ptr<IFlashInterface> first(CreateFlashCtrl(&flash, fallback));
    std::unique_ptr<IFlashInterface> second(CreateFlashCtrl(&flash, fallback));
    // Both containers count on one shared host. Its library is shut down when the count falls to
    // zero, so the first reset must leave no NP_Shutdown in the log.
    EXPECT_EQ(2, NSPluginHostCtrl::GetCount());
    first.reset();
    EXPECT_TRUE(LinesStartingWith(home.Log(), "NP_Shutdown").isEmpty());
    second.reset();
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "NP_Shutdown").size());
    // The pointer is cleared as well, so that a later container starts a new host and does not
    // find one already shut down.
    EXPECT_EQ(nullptr, NSPluginHostCtrl::pInstance);
}

TEST_F(NSPluginContainerTest, HookupStartsAnInstanceStreamsTheMovieAndTakesItsColours)
{
    home.Install("player");
    CNSPluginHostFlashContainer container(&flash);
    EXPECT_EQ(0u, container.GetTransparentColor());
    // Filled in by the hook-up: it starts at 0 by 0 and ends as 200 by 100.
    CSize stage(0, 0);
    ASSERT_TRUE(container.HookupFlashControl(movie, stage, nullptr, RectF(10, 10, 200, 100)));
    EXPECT_EQ(200, stage.cx);
    EXPECT_EQ(100, stage.cy);
    // A red background is masked as red in the lowest byte.
    EXPECT_EQ(0xFF0000u, container.GetBackgroundColor());
    EXPECT_EQ(0x0000FFu, container.GetTransparentColor());

    const QString url = "file://" + QString(movie.GetFilePathString());
    const QStringList log = home.Log();
    ASSERT_EQ(1, LinesStartingWith(log, "NPP_New ").size());
    // The spaces around the argument make sure that the whole address is matched and not just the
    // beginning of a longer one.
    EXPECT_TRUE(LinesStartingWith(log, "NPP_New ")[0].contains(" SRC=" + url + " "));
    EXPECT_EQ(1, LinesStartingWith(log, "NPP_NewStream application/x-shockwave-flash " + url + " end=9869").size());
    // Reason 0 is NPRES_DONE: the stream ended because it was delivered, not because of an error
    // or a break by the user.
    EXPECT_EQ(1, LinesStartingWith(log, "NPP_DestroyStream " + url + " reason=0").size());
    ASSERT_TRUE(container.Window());
    EXPECT_EQ(QString(movie.GetDirectoryPath().GetDirectoryPathString()), container.Window()->MovieFolder());

    // A second hook-up changes nothing.
    EXPECT_TRUE(container.HookupFlashControl(movie, stage, nullptr, RectF(10, 10, 200, 100)));
    // The log has not been removed in between, so a count of one covers both hook-ups.
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "NPP_New ").size());
}

// A Flash object whose own file lies in a working folder of its own.
class CWorkingFolderFlashObject : public CTestFlashObject
{
public:
    // The container takes the working folder from where this file lies.
    COrvelFilePath GetTempFilePath() override { return file; }
    COrvelFilePath file;
};

TEST_F(NSPluginContainerTest, TheMovieMayAlsoReadTheDocumentsWorkingFolder)
{
    home.Install("player");
    QTemporaryDir working;
    CWorkingFolderFlashObject video;
    video.file = COrvelFilePath(CAtlString(flashtest::WriteFile(working.filePath("clip.flv"), "flv")));
    CNSPluginHostFlashContainer container(&video);
    CSize stage(0, 0);
    ASSERT_TRUE(container.HookupFlashControl(movie, stage, nullptr, RectF(0, 0, 200, 100)));
    // Compared in canonical form, since a temporary folder may be reached through a symbolic link
    // and the two spellings would then differ.
    EXPECT_EQ(QFileInfo(working.path()).canonicalFilePath(),
              QFileInfo(container.Window()->WorkingFolder()).canonicalFilePath());
    // Drops the lines of the movie's own stream, leaving those of the clip.
    QFile::remove(home.LogPath());
    // The clip lies outside the movie's folder. That it arrives with reason 0 and its three bytes
    // shows that the working folder is allowed too.
    container.Window()->newStream(working.filePath("clip.flv"), nullptr);
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "NPP_DestroyStream " + working.filePath("clip.flv") +
                                                   " reason=0 bytes=3 data=flv")
                     .size());

    // Without a file of its own the object names no working folder.
    CNSPluginHostFlashContainer plain(&flash);
    ASSERT_TRUE(plain.HookupFlashControl(movie, stage, nullptr, RectF(0, 0, 200, 100)));
    EXPECT_TRUE(plain.Window()->WorkingFolder().isEmpty());
}

TEST_F(NSPluginContainerTest, AMovieOfLessThanTenPixelsGetsAWindowButIsNotStreamed)
{
    home.Install("player");
    // One short side is enough: the movie is 9 pixels wide but 100 high.
    COrvelFilePath tiny(CAtlString(flashtest::WriteSwf(movies.filePath("tiny.swf"), 9, 100)));
    CNSPluginHostFlashContainer container(&flash);
    CSize stage(0, 0);
    EXPECT_TRUE(container.HookupFlashControl(tiny, stage, nullptr, RectF(0, 0, 9, 100)));
    EXPECT_TRUE(container.Window());
    EXPECT_EQ(9, stage.cx);
    EXPECT_TRUE(LinesStartingWith(home.Log(), "NPP_NewStream").isEmpty());
}

TEST_F(NSPluginContainerTest, AnInstanceThatCannotStartFailsTheHookupAndPlaysNothing)
{
    home.Install("nonew");
    CNSPluginHostFlashContainer container(&flash);
    CSize stage(0, 0);
    EXPECT_FALSE(container.HookupFlashControl(movie, stage, nullptr, RectF(0, 0, 200, 100)));
    EXPECT_EQ(nullptr, container.Window());
    // After a failed hook-up the container has no window, and its methods have to answer without
    // one: an error, false or an empty picture.
    EXPECT_EQ(E_FAIL, container.Play());
    EXPECT_FALSE(container.IsPlaying());
    EXPECT_FALSE(container.GetFlashSnapshotAsSDBitmapPtr(true));
}

// A method of the container and the player calls it should lead to. The list is compared whole, so
// rewinding must come before playing.
struct PlaybackCase {
    const char* name;
    HRESULT (CNSPluginHostFlashContainer::*call)();
    QStringList invoked;
};

TEST_F(NSPluginContainerTest, PlaybackCallsThePlayersMethodsAndFailsWhenTheyFail)
{
    // StepBack leads to the same calls as Rewind: it returns to the start and plays, and does not
    // go back by a single frame. Rewind and StepBack both play on afterwards, even if the movie
    // was stopped.
    const PlaybackCase cases[] = {
        {"Play", &CNSPluginHostFlashContainer::Play, {"invoke Play"}},
        {"Rewind", &CNSPluginHostFlashContainer::Rewind, {"invoke Rewind", "invoke Play"}},
        {"StepForward", &CNSPluginHostFlashContainer::StepForward, {"invoke Forward"}},
        {"StepBack", &CNSPluginHostFlashContainer::StepBack, {"invoke Rewind", "invoke Play"}},
        {"Stop", &CNSPluginHostFlashContainer::Stop, {"invoke StopPlay"}},
    };
    std::unique_ptr<CNSPluginHostFlashContainer> container = HookedUp();
    for (const PlaybackCase& c : cases) {
        // The round before left the variable set and its calls in the log; both are cleared so
        // that this method starts afresh.
        qunsetenv("FAKE_FLASH_CALLS_FAIL");
        QFile::remove(home.LogPath());
        EXPECT_EQ(S_OK, ((*container).*c.call)()) << c.name;
        EXPECT_EQ(c.invoked, Invoked()) << c.name;
        // Takes effect although the player is already loaded. The same method must now pass the
        // player's failure on as E_FAIL.
        qputenv("FAKE_FLASH_CALLS_FAIL", "1");
        EXPECT_EQ(E_FAIL, ((*container).*c.call)()) << c.name;
    }
    EXPECT_EQ(E_FAIL, container->Loop());
    EXPECT_FALSE(container->IsLooping());
    EXPECT_EQ(E_FAIL, container->ShowFlashMenu());
}

TEST_F(NSPluginContainerTest, PausingAPlayingMovieStopsItAndResumingPlaysItAgain)
{
    std::unique_ptr<CNSPluginHostFlashContainer> container = HookedUp();
    container->Play();
    QFile::remove(home.LogPath());
    container->PauseFlashControl();
    EXPECT_TRUE(container->IsPaused());
    EXPECT_TRUE(container->Window()->IsFlashPaused());
    // The pause first asks whether the movie is playing and stops it just in that case. The answer
    // also decides whether resuming plays it again.
    EXPECT_EQ((QStringList{"invoke IsPlaying", "invoke StopPlay"}), Invoked());
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "event FocusOut").size()) << "the plug-in loses the focus";
    EXPECT_EQ(Calls{"onSendHostMessage 7 <folioset.pauseflashcontrol />"}, FakeBridge().message.calls);

    // Log and bridge are both cleared, so the lists below hold what the resuming does and no
    // longer the pause.
    QFile::remove(home.LogPath());
    FakeBridge().RegisterAll();
    container->ResumeFlashControl();
    EXPECT_FALSE(container->IsPaused());
    EXPECT_FALSE(container->Window()->IsFlashPaused());
    // Resuming does not ask the player again; it goes by what was found when pausing.
    EXPECT_EQ(QStringList{"invoke Play"}, Invoked());
    EXPECT_EQ(Calls{"onSendHostMessage 7 <folioset.resumeflashcontrol />"}, FakeBridge().message.calls);
}

TEST_F(NSPluginContainerTest, AStoppedMovieIsNotPlayedOnResume)
{
    std::unique_ptr<CNSPluginHostFlashContainer> container = HookedUp();
    container->PauseFlashControl();
    container->ResumeFlashControl();
    // The log runs over both calls: the pause asks and is told no, so no StopPlay follows, and
    // resuming adds no Play.
    EXPECT_EQ(QStringList{"invoke IsPlaying"}, Invoked());
}

TEST_F(NSPluginContainerTest, OnlyTheOwnersMovieGetsVariables)
{
    std::unique_ptr<CNSPluginHostFlashContainer> container = HookedUp();
    // The result is 0 for success and 1 for refusal, the reverse of a truth value. The Flash
    // object's owner has the id 7, so 8 is turned away before the player hears of it.
    EXPECT_EQ(1, container->SetVariable(8, CAtlString(L"a"), CAtlString(L"b")));
    EXPECT_TRUE(LinesStartingWith(home.Log(), "SetVariable").isEmpty());
    EXPECT_EQ(0, container->SetVariable(7, CAtlString(L"a"), CAtlString(L"b")));
    EXPECT_EQ(QStringList{"SetVariable a=b"}, LinesStartingWith(home.Log(), "SetVariable"));

    // The right id does not help before the hook-up, as there is no player to take the variable.
    CNSPluginHostFlashContainer unhooked(&flash);
    EXPECT_EQ(1, unhooked.SetVariable(7, CAtlString(L"a"), CAtlString(L"b")));
    // Without a Flash object there is no owner, and -1 must not pass as the id of a missing one.
    CNSPluginHostFlashContainer ownerless(nullptr);
    EXPECT_EQ(1, ownerless.SetVariable(-1, CAtlString(L"a"), CAtlString(L"b")));
}

TEST_F(NSPluginContainerTest, ResizingToTheStoredSizeOrWhilePausedScrollingLeavesThePlugInAlone)
{
    std::unique_ptr<CNSPluginHostFlashContainer> container = HookedUp();
    // True means that the size was changed and passed on. The log was emptied after the hook-up,
    // so the one NPP_SetWindow counted next comes from this call.
    EXPECT_TRUE(container->ResizeInternalFlashControlToScreenPixels(CSize(300, 150)));
    QStringList sized = LinesStartingWith(home.Log(), "NPP_SetWindow");
    ASSERT_EQ(1, sized.size());
    EXPECT_TRUE(sized[0].startsWith("NPP_SetWindow 0,0 300x150"));
    EXPECT_EQ(300.0f, container->Window()->PluginWidth());

    // The stored size is already 300 by 150, so the answer is false and the count stays at one.
    EXPECT_FALSE(container->ResizeInternalFlashControlToScreenPixels(CSize(300, 150)));
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "NPP_SetWindow").size());

    container->PauseFlashControl();
    // Scrolling while paused does not reach the plug-in. Resuming and scrolling to the same area
    // afterwards add one call between them, which makes two.
    container->OnVisibleDocumentChanged(CRect(40, 40, 400, 400));
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "NPP_SetWindow").size());
    container->ResumeFlashControl();
    container->OnVisibleDocumentChanged(CRect(40, 40, 400, 400));
    EXPECT_EQ(2, LinesStartingWith(home.Log(), "NPP_SetWindow").size());

    CNSPluginHostFlashContainer unhooked(&flash);
    EXPECT_FALSE(unhooked.ResizeInternalFlashControlToScreenPixels(CSize(10, 10)));
}

TEST_F(NSPluginContainerTest, UnhookingPausesTheWindowAndDestroyingTheContainerEndsTheInstance)
{
    std::unique_ptr<CNSPluginHostFlashContainer> container = HookedUp();
    // Unhooking pauses the window but keeps it, and the instance with it; NPP_Destroy comes when
    // the container goes.
    EXPECT_TRUE(container->UnhookFlashControl());
    EXPECT_TRUE(container->Window()->IsFlashPaused());
    EXPECT_FALSE(container->IsPaused()) << "only the window is paused";
    container.reset();
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "NPP_Destroy").size());
    // A single message for both steps: it comes from pausing the window, and destroying the
    // container does not send another.
    EXPECT_EQ(Calls{"onSendHostMessage 7 <folioset.pauseflashcontrol />"}, FakeBridge().message.calls);
}

TEST_F(NSPluginContainerTest, WhatThePlayerInvalidatesIsRepaintedOnThePage)
{
    home.Install("player");
    CPageFlashObject page;
    CNSPluginHostFlashContainer container(&page);
    CSize stage(0, 0);
    ASSERT_TRUE(container.HookupFlashControl(movie, stage, nullptr, RectF(0, 0, 200, 100)));
    container.SetVariable(7, CAtlString(L"fake.invalidate"), CAtlString(L"1"));
    EXPECT_EQ(Calls{"20,10,60,30 erase"}, page.annotation.repaints);

    // A Flash object that is no page object is not asked.
    CNSPluginHostFlashContainer plain(&flash);
    tagRECT area = {1, 2, 3, 4};
    // Nothing to compare here: the call has to return quietly when the Flash object does not offer
    // the page interface.
    plain.InvalidateFlash(area);
}

TEST_F(NSPluginContainerTest, AReadyMovieLearnsThatTheHostIsEnhancedFlashAware)
{
    std::unique_ptr<CNSPluginHostFlashContainer> container = HookedUp();
    container->SetVariable(7, CAtlString(L"fake.evaluate"), CAtlString(L"FSKObj.ready()"));
    EXPECT_EQ((QStringList{"SetVariable fake.evaluate=FSKObj.ready()", "SetVariable EnhancedFlashAwareHost=true",
                           "SetVariable EnhancedFlashAwareHostLibraryVersion=1.0.1"}),
              LinesStartingWith(home.Log(), "SetVariable"));

    container->SetVariable(7, CAtlString(L"fake.evaluate"), CAtlString(L"FSKObj.fscommand('hello', 'world')"));
    // Lets pending events run before the bridge is checked, so the test does not count on the
    // command being delivered within the call itself.
    RunEvents(20);
    EXPECT_EQ(Calls{"FSCommand 7 hello world"}, FakeBridge().communication.calls);
}

} // namespace
