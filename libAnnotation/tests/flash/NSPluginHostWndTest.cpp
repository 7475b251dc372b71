// A plug-in window with the stand-in player: its instance, the streams it
// serves, the player's scriptable methods and the page's "FSKObj". No X
// display is needed for these (drawing and input are tested under X).
#include "NSPluginHostWnd.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "../../platform/tests/SettingsSandbox.h"
#include "FlashMovieTestSupport.h"
#include "NPBrowserFunctions.h"
#include "NSPluginHostTestSupport.h"

namespace {

// The container's calls as text, in the order they arrived. Comparing whole lists also catches
// extra calls.
typedef std::vector<std::string> Calls;

// Gives each test a fake player, a movie folder, a working folder and a folder outside both.
// Windows are made by MakeWindow(), and results are read from the player's log or from the calls
// recorded by the parent.
class NSPluginHostWndTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        // The host is shared by the whole process, so it is reset before the player is installed
        // and again in TearDown(). Tests that count its users or change the player rely on this.
        ResetPluginHost();
        home.Install("player");
        folder = QDir(root.path()).filePath("lesson");
        // A sibling of the movie's folder, so "../outside" reaches it from there and tests whether
        // dot segments can leave.
        outside = QDir(root.path()).filePath("outside");
        work = QDir(root.path()).filePath("work");
        QDir().mkpath(work);
        flashtest::WriteFile(work + "/here.txt", "working");
        QDir().mkpath(folder);
        QDir().mkpath(outside);
        // 3000 bytes need more than two chunks of 1024, so the chunk tests see two full writes and
        // a shorter last one.
        movie = flashtest::WriteFile(folder + "/movie.bin", Bytes(3000));
        flashtest::WriteFile(folder + "/data.txt", "inside");
        secret = flashtest::WriteFile(outside + "/secret.txt", "secret");
    }

    void TearDown() override
    {
        // Environment variables belong to the process, so one left set would change the fake
        // player in later tests. Clearing them here also works when an assertion ended the test
        // early.
        for (const char* name : {"FAKE_FLASH_NEXT_URL", "FAKE_FLASH_WRITE_READY", "FAKE_FLASH_REFUSE_STREAM", "FAKE_FLASH_CALLS_FAIL",
                                 "FAKE_FLASH_NEW_FAILS", "FAKE_FLASH_SAVE"})
            qunsetenv(name);
        ResetPluginHost();
    }

    // Repeats the alphabet, so byte 26 is 'a' again. The content is readable in the log and
    // contains no zero byte.
    static QByteArray Bytes(int count)
    {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes.append(char('a' + i % 26));
        return bytes;
    }

    // Returns a window whose instance is already created. The parent has to outlive the window, so
    // tests that pass their own declare it first. The check is an EXPECT because a fatal assertion
    // cannot be used in a function that returns a value.
    std::unique_ptr<NSPluginHostWnd> MakeWindow(CRecordingFlashParent* parent = nullptr)
    {
        std::unique_ptr<NSPluginHostWnd> window(new NSPluginHostWnd(
            RectF(), folder, "file://" + folder + "/movie.swf", nullptr, parent ? parent : &this->parent));
        window->SetWorkingFolder(work);
        EXPECT_EQ(NPERR_NO_ERROR, window->CreatePluginInstance(RectF(5, 5, 100, 80)));
        return window;
    }

    // The player's lines about streams, from its first stream on.
    QStringList StreamLines() const
    {
        // Lines keep their log order, so callers can compare positions and use first() and last().
        QStringList lines;
        for (const QString& line : home.Log())
            if (line.startsWith("NPP_NewStream") || line.startsWith("NPP_Write") ||
                line.startsWith("NPP_DestroyStream") || line.startsWith("NPP_URLNotify"))
                lines << line;
        return lines;
    }

    ScopedFakeFlashHome home;
    QTemporaryDir root;
    QString folder;
    QString outside;
    QString work;
    QString movie;
    QString secret;
    CRecordingFlashParent parent;
};

TEST_F(NSPluginHostWndTest, AnInstanceStartsWithTheNineArgumentsInOrderAndIsSizedToItsBounds)
{
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    const QStringList log = home.Log();
    // The space after NPP_New matters: without it the prefix would also match NPP_NewStream.
    ASSERT_EQ(1, LinesStartingWith(log, "NPP_New ").size());
    EXPECT_EQ("NPP_New application/x-shockwave-flash mode=1 SRC=file://" + folder +
                  "/movie.swf WIDTH=100% HEIGHT=100% TYPE=application/x-shockwave-flash allowScriptAccess=always "
                  "align=middle allowFullScreen=true scale=default wmode=opaque",
              LinesStartingWith(log, "NPP_New ")[0]);
    // The position is not passed; the clip covers the whole instance.
    ASSERT_EQ(1, LinesStartingWith(log, "NPP_SetWindow").size());
    EXPECT_TRUE(LinesStartingWith(log, "NPP_SetWindow")[0].startsWith("NPP_SetWindow 0,0 100x80 clip 0,0,100,80 type 2"));
    EXPECT_EQ(NPWindowTypeDrawable, window->LastWindow().type);
    // ndata is an untyped pointer, so the comparison needs the address of the interface part. With
    // several base classes that can differ from the address of the window itself.
    EXPECT_EQ(static_cast<INSPluginHostWnd*>(window.get()), window->GetInstance()->ndata);
    EXPECT_EQ(1, NSPluginHostCtrl::GetCount()) << "the window holds one user of the host";
}

TEST_F(NSPluginHostWndTest, AnInstanceThatCannotStartIsNeverSized)
{
    qputenv("FAKE_FLASH_NEW_FAILS", "1");
    {
        // The inner block destroys this window before the host is reset for the second half.
        NSPluginHostWnd failing(RectF(), folder, "file://" + movie, nullptr, &parent);
        EXPECT_EQ(NPERR_OUT_OF_MEMORY_ERROR, failing.CreatePluginInstance(RectF(0, 0, 50, 50)));
        // After a failed start there is no instance to size, so NPP_SetWindow must not be called.
        EXPECT_TRUE(LinesStartingWith(home.Log(), "NPP_SetWindow").isEmpty());
    }

    ResetPluginHost();
    // A home of its own: a library once loaded from a path stays there.
    ScopedFakeFlashHome own;
    own.Install("nonew");
    NSPluginHostWnd withoutNew(RectF(), folder, "file://" + movie, nullptr, &parent);
    // Here the library loads but has no function for creating instances, so the error comes from
    // the window and not from the player.
    EXPECT_EQ(NPERR_INVALID_FUNCTABLE_ERROR, withoutNew.CreatePluginInstance(RectF(0, 0, 50, 50)));
}

TEST_F(NSPluginHostWndTest, DestroyingTheWindowDestroysTheInstanceAndFreesWhatItSaved)
{
    qputenv("FAKE_FLASH_SAVE", "1");
    {
        std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
        NPVariant result;
        // A command makes the window fetch the player's scriptable object. Without it there would
        // be no object whose release could be counted.
        ASSERT_TRUE(window->SendFlashCommand("Play", &result));
        EXPECT_EQ(NPERR_NO_ERROR, window->DestroyPluginInstance());
    }
    const QStringList log = home.Log();
    EXPECT_EQ(2, LinesStartingWith(log, "NPP_Destroy").size());
    // By now the explicit destroy and the window's destructor have both run, yet the object may be
    // released only once.
    EXPECT_EQ(1, LinesStartingWith(log, "player object released").size());
}

// One address the player may ask for, with the outcome expected in the log.
struct FileStreamCase {
    const char* name;
    // %F is the movie's folder, %W the document's working folder, %O a
    // folder beside them.
    const char* url;
    // 0 where the file's data is delivered, 2 where it is withheld.
    int reason;
    const char* data;
};

TEST_F(NSPluginHostWndTest, OnlyFilesInsideTheMoviesFolderOrTheDocumentsWorkingFolderAreServed)
{
    // The link's own path lies inside the movie's folder, so only resolving it shows that the file
    // is outside.
    ASSERT_TRUE(QFile::link(secret, folder + "/link.txt"));
    // Access depends on where a path ends up, not on how it is spelled. "%F/../lesson/data.txt"
    // leaves the folder and comes back, so it is served, while "../outside/secret.txt" ends in the
    // sibling folder and is refused.
    const FileStreamCase cases[] = {
        {"file URL inside", "file://%F/data.txt", 0, "inside"},
        {"absolute path inside", "%F/data.txt", 0, "inside"},
        {"relative name, found in the movie's folder", "data.txt", 0, "inside"},
        {"dot segments that stay inside", "%F/../lesson/data.txt", 0, "inside"},
        {"the working folder by path", "%W/here.txt", 0, "working"},
        {"the working folder by dot segments", "../work/here.txt", 0, "working"},
        {"dot segments that leave", "../outside/secret.txt", 2, ""},
        {"absolute path outside", "%O/secret.txt", 2, ""},
        {"file URL outside", "file://%O/secret.txt", 2, ""},
        {"a link inside to a file outside", "link.txt", 2, ""},
        {"a folder", "%F", 2, ""},
        {"no such file", "missing.txt", 2, ""},
        {"a system file", "/etc/passwd", 2, ""},
    };
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    for (const FileStreamCase& c : cases) {
        // One window serves all cases, so the log is emptied each time. Otherwise the count of one
        // NPP_DestroyStream line would fail from the second case on.
        QFile::remove(home.LogPath());
        QString url = QString(c.url).replace("%F", folder).replace("%W", work).replace("%O", outside);
        // The stream itself starts; only its data is withheld.
        EXPECT_EQ(NPERR_NO_ERROR, window->newStream(url, reinterpret_cast<void*>(5))) << c.name;
        const QStringList destroyed = LinesStartingWith(home.Log(), "NPP_DestroyStream");
        ASSERT_EQ(1, destroyed.size()) << c.name;
        // The player gets back the address exactly as it was asked for, not the resolved path. A
        // refused file shows bytes=0 and empty data.
        EXPECT_EQ("NPP_DestroyStream " + url + " reason=" + QString::number(c.reason) + " bytes=" +
                      QString::number(qstrlen(c.data)) + " data=" + c.data,
                  destroyed[0])
            << c.name;
        // The 5 passed to newStream comes back as data=5, which is how the player matches a notice
        // to its request. The notice is sent for refused files as well.
        EXPECT_EQ(QStringList{"NPP_URLNotify " + url + " reason=" + QString::number(c.reason) + " data=5"},
                  LinesStartingWith(home.Log(), "NPP_URLNotify"))
            << c.name;
    }
}

struct ChunkCase {
    // What the fake player says it can take at once; null leaves the variable unset and so uses
    // the fake player's own default.
    const char* writeReady;
    QStringList writes;
};

TEST_F(NSPluginHostWndTest, AFileIsFedInChunksOfAtMost1024BytesAtRisingOffsets)
{
    // The movie has 3000 bytes: 1024 + 1024 + 952. A smaller answer of 1000 sets the chunk size
    // and gives three equal writes, while -1 gives the same chunks as the default. An answer of 0
    // gives no writes, and the stream still ends with reason 0.
    const ChunkCase cases[] = {
        {nullptr, {"NPP_Write 0 1024", "NPP_Write 1024 1024", "NPP_Write 2048 952"}},
        {"-1", {"NPP_Write 0 1024", "NPP_Write 1024 1024", "NPP_Write 2048 952"}},
        {"1000", {"NPP_Write 0 1000", "NPP_Write 1000 1000", "NPP_Write 2000 1000"}},
        {"0", {}},
    };
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    for (const ChunkCase& c : cases) {
        if (c.writeReady)
            qputenv("FAKE_FLASH_WRITE_READY", c.writeReady);
        else
            qunsetenv("FAKE_FLASH_WRITE_READY");
        QFile::remove(home.LogPath());
        EXPECT_EQ(NPERR_NO_ERROR, window->newStream("file://" + movie, nullptr));
        const QStringList lines = StreamLines();
        ASSERT_FALSE(lines.isEmpty());
        // The announced end is 9869 although the file has 3000 bytes, and script streams announce
        // the same number, so it says nothing about the real length.
        EXPECT_EQ("NPP_NewStream application/octet-stream file://" + movie + " end=9869 seekable stype=1 ndata",
                  lines.first());
        EXPECT_EQ(c.writes, LinesStartingWith(lines, "NPP_Write")) << (c.writeReady ? c.writeReady : "default");
        EXPECT_TRUE(lines.last().startsWith("NPP_DestroyStream file://" + movie + " reason=0"));
        EXPECT_TRUE(LinesStartingWith(lines, "NPP_URLNotify").isEmpty()) << "no notification data, no notice";
    }
}

TEST_F(NSPluginHostWndTest, AStreamThePlayerRefusesGetsNoDataAndEndsAsFailed)
{
    qputenv("FAKE_FLASH_REFUSE_STREAM", "1");
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    // The refusal is returned to the caller, unlike a file that may not be read, where newStream
    // still reports success.
    EXPECT_EQ(NPERR_GENERIC_ERROR, window->newStream("file://" + movie, reinterpret_cast<void*>(9)));
    const QStringList lines = StreamLines();
    EXPECT_TRUE(LinesStartingWith(lines, "NPP_Write").isEmpty());
    // The stream is closed and the notice sent even though the player refused it, so a request
    // with notification data always gets its answer here.
    EXPECT_EQ(1, LinesStartingWith(lines, "NPP_DestroyStream file://" + movie + " reason=2").size());
    EXPECT_EQ(1, LinesStartingWith(lines, "NPP_URLNotify file://" + movie + " reason=2 data=9").size());
}

// A script address with the reason and the text its stream should end with.
struct ScriptStreamCase {
    const char* url;
    int reason;
    // %F is the movie's folder.
    const char* data;
};

TEST_F(NSPluginHostWndTest, AJavascriptUrlStreamsTheTextOfItsStringResult)
{
    // The two location expressions with a prefix give the movie's folder, a slash and the whole
    // address, while plain "location" gives the page's own "test.html". Only strings are streamed:
    // 1+2 yields a number and ends with reason 2, as do a thrown value and a syntax error.
    const ScriptStreamCase cases[] = {
        {"javascript:window.location", 0, "%F/javascript:window.location"},
        {"javascript:top.location.href", 0, "%F/javascript:top.location.href"},
        {"javascript:'caf\xC3\xA9' + 'x'", 0, "caf\xC3\xA9x"},
        {"javascript:location", 0, "test.html"},
        {"javascript:1+2", 2, ""},
        {"javascript:throw 'no'", 2, ""},
        {"javascript:(", 2, ""},
    };
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    for (const ScriptStreamCase& c : cases) {
        QFile::remove(home.LogPath());
        const QString url = QString::fromUtf8(c.url);
        // A script that fails still counts as a started stream; the failure shows only in the
        // reason.
        EXPECT_EQ(NPERR_NO_ERROR, window->newStream(url, nullptr)) << c.url;
        const QStringList lines = StreamLines();
        ASSERT_FALSE(lines.isEmpty()) << c.url;
        EXPECT_TRUE(lines.first().startsWith("NPP_NewStream text/plain " + url + " end=9869")) << c.url;
        const QString data = QString::fromUtf8(c.data).replace("%F", folder);
        // The length is counted in UTF-8 bytes, not characters: "caféx" has five characters but
        // six bytes.
        EXPECT_EQ("NPP_DestroyStream " + url + " reason=" + QString::number(c.reason) +
                      " bytes=" + QString::number(data.toUtf8().size()) + " data=" + data,
                  lines.last())
            << c.url;
    }
}

TEST_F(NSPluginHostWndTest, AUrlThePlayerAsksForIsServedAfterItsCallHasReturned)
{
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    // Setting this variable makes the fake player ask for the address from inside the call.
    // Serving it at once would call back into a player that is still busy, so the request waits
    // for the event loop.
    EXPECT_EQ(0, window->SetVariable(7, CAtlString(L"fake.geturlnotify"), CAtlString(QString("file://" + movie))));
    EXPECT_TRUE(StreamLines().isEmpty());
    // The notice is the last line of a stream, so once it is there the lines before it are
    // complete.
    ASSERT_TRUE(WaitForLogLine(home, "NPP_URLNotify"));
    const QStringList lines = StreamLines();
    EXPECT_EQ((QStringList{"NPP_NewStream application/octet-stream file://" + movie +
                               " end=9869 notify seekable stype=1 ndata",
                           "NPP_Write 0 1024", "NPP_Write 1024 1024", "NPP_Write 2048 952"}),
              lines.mid(0, 4));
    EXPECT_TRUE(lines[4].startsWith("NPP_DestroyStream file://" + movie + " reason=0 bytes=3000"));
    EXPECT_EQ("NPP_URLNotify file://" + movie + " reason=0 data=119", lines[5]);

    // Without this, the wait below would be satisfied at once by the first stream's
    // NPP_DestroyStream line.
    QFile::remove(home.LogPath());
    window->SetVariable(7, CAtlString(L"fake.geturl"), CAtlString(L"javascript:window.location"));
    // This request asks for no notice, so the end of the stream is the last line to wait for.
    ASSERT_TRUE(WaitForLogLine(home, "NPP_DestroyStream"));
    EXPECT_EQ("NPP_DestroyStream javascript:window.location reason=0 bytes=" +
                  QString::number((folder + "/javascript:window.location").toUtf8().size()) + " data=" + folder +
                  "/javascript:window.location",
              LinesStartingWith(home.Log(), "NPP_DestroyStream")[0]);
}

TEST_F(NSPluginHostWndTest, ARequestLeftPendingDiesWithItsWindow)
{
    {
        std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
        window->requestURL(QString("file://" + movie).toUtf8().constData(), nullptr, nullptr, false);
    }
    // Gives the queued request time to run. If it were not dropped with the window, it would reach
    // a destroyed object or add stream lines.
    RunEvents(50);
    EXPECT_TRUE(StreamLines().isEmpty());
}

TEST_F(NSPluginHostWndTest, AUrlAskedForWhileAStreamIsServedWaitsUntilThatStreamHasEnded)
{
    const QString next = "file://" + folder + "/data.txt";
    // Makes the fake player ask for a second file while the first is being served, which would
    // nest the two streams if the request were handled at once.
    qputenv("FAKE_FLASH_NEXT_URL", next.toUtf8());
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    window->requestURL(QString("file://" + movie).toUtf8().constData(), nullptr, reinterpret_cast<void*>(1), true);
    ASSERT_TRUE(WaitForLogLine(home, "NPP_URLNotify " + next));
    QStringList order;
    // Reduces the log to the lines that show nesting. For a new stream the first two words are
    // kept, which are the call and the content type.
    for (const QString& line : home.Log()) {
        // The address runs up to the reason: the temporary folder of a
        // process may hold spaces.
        if (line.startsWith("NPP_URLNotify"))
            order << line.section(" reason=", 0, 0);
        else if (line.startsWith("NPP_NewStream") || line.startsWith("asked"))
            order << line.section(' ', 0, 1);
    }
    // The request comes after the first stream has started, but the second stream starts only
    // after the first one's notice. The content types tell them apart: the movie is
    // application/octet-stream and data.txt is text/plain.
    EXPECT_EQ((QStringList{"NPP_NewStream application/octet-stream", "asked for", "NPP_URLNotify file://" + movie,
                           "NPP_NewStream text/plain", "NPP_URLNotify " + next}),
              order);
}

TEST_F(NSPluginHostWndTest, CommandsAndARestoreStillPendingDieWithTheirWindow)
{
    SettingsSandbox settings;
    // A short wait of 20 means the restore would be due well within the 80 the test runs events
    // for. With the long default the test would pass even if the timer survived.
    QSettings().setValue("initPersistenceTimer", 20);
    {
        std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
        window->SetVariable(7, CAtlString(L"state"), CAtlString(L"OnSetState"));
        // Leaves a command queued next to the pending restore, so both kinds of delayed work are
        // outstanding when the window goes.
        window->SetVariable(7, CAtlString(L"fake.evaluate"), CAtlString(L"FSKObj.fscommand('late', '')"));
    }
    RunEvents(80);
    EXPECT_TRUE(parent.calls.empty());
    EXPECT_TRUE(LinesStartingWith(home.Log(), "SetVariable state").isEmpty());
}

TEST_F(NSPluginHostWndTest, PlaybackMethodsAreCalledByNameAndAMissingOneCountsAsDone)
{
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    NPVariant result;
    ASSERT_TRUE(window->SendFlashCommand("Play", &result));
    ASSERT_TRUE(window->SendFlashCommand("IsPlaying", &result));
    EXPECT_EQ(NPVariantType_Bool, result.type);
    EXPECT_TRUE(result.value.boolValue);
    // A different type is set beforehand, so finding Void afterwards proves that the call itself
    // wrote the result.
    result.type = NPVariantType_Int32;
    ASSERT_TRUE(window->SendFlashCommand("GotoFrame", &result));
    EXPECT_EQ(NPVariantType_Void, result.type);
    // GotoFrame is absent because the fake player does not have it: the window reports success
    // without invoking anything.
    EXPECT_EQ((QStringList{"invoke Play", "invoke IsPlaying"}), LinesStartingWith(home.Log(), "invoke"));
    // Three commands share one scriptable object, which is fetched on first use and then kept.
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "NPP_GetValue scriptable").size()) << "asked for once";

    qputenv("FAKE_FLASH_CALLS_FAIL", "1");
    // A method that exists but fails is reported as false, unlike a missing one.
    EXPECT_FALSE(window->SendFlashCommand("Play", &result));
}

TEST_F(NSPluginHostWndTest, VariablesReachTheMovieAndAnEmptyValueIsNotSent)
{
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    EXPECT_EQ(0, window->SetVariable(7, CAtlString(L"lang"), CAtlString(L"fr")));
    // The return value 1 tells the caller that nothing was sent; 0 means the value was accepted.
    EXPECT_EQ(1, window->SetVariable(7, CAtlString(L"lang"), CAtlString()));
    EXPECT_EQ(QStringList{"SetVariable lang=fr"}, LinesStartingWith(home.Log(), "SetVariable"));
}

TEST_F(NSPluginHostWndTest, OnlyTheFirstStateRestoreOfAWindowWaitsForTheConfiguredTime)
{
    SettingsSandbox settings;
    // Long enough for the check after 30 to find nothing sent, yet short enough to end well within
    // the 3000 allowed.
    QSettings().setValue("initPersistenceTimer", 400);
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    // A delayed restore already returns 0, so the return value does not show whether the movie has
    // the state yet.
    EXPECT_EQ(0, window->SetVariable(7, CAtlString(L"state"), CAtlString(L"<OnSetState a=\"1\"/>")));
    RunEvents(30);
    EXPECT_TRUE(LinesStartingWith(home.Log(), "SetVariable").isEmpty());
    ASSERT_TRUE(WaitForLogLine(home, "SetVariable state=<OnSetState a=\"1\"/>", 3000));

    EXPECT_EQ(0, window->SetVariable(7, CAtlString(L"state"), CAtlString(L"<OnSetState a=\"2\"/>")));
    // No events are run before this check, so the second restore must have been sent within the
    // call.
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "SetVariable state=<OnSetState a=\"2\"/>").size());
}

TEST_F(NSPluginHostWndTest, WithoutTheSettingTheFirstStateRestoreWaitsFourSeconds)
{
    // The sandbox starts without initPersistenceTimer, so the built-in wait applies and not a
    // setting of the user running the test.
    SettingsSandbox settings;
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    QElapsedTimer timer;
    // Started before the call, so the measured time cannot be shorter than the real wait.
    timer.start();
    EXPECT_EQ(0, window->SetVariable(7, CAtlString(L"state"), CAtlString(L"OnSetState")));
    ASSERT_TRUE(WaitForLogLine(home, "SetVariable state=OnSetState", 8000));
    // The timer may fire a little early (coarse timers), never at once.
    EXPECT_GE(timer.elapsed(), 3500);
}

TEST_F(NSPluginHostWndTest, CommandsFromTheMovieReachTheContainerInOrderAfterTheCallReturns)
{
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    // Both method names lead to the same container call. Arguments are turned into text: the
    // number 2 becomes "2", and a missing argument becomes "undefined".
    window->SetVariable(7, CAtlString(L"fake.evaluate"),
                        CAtlString(L"FSKObj.fscommand('first', 'a'); FSKObj._DoFSCommand('second', 2); "
                                   L"FSKObj.fscommand('third'); 'done'"));
    EXPECT_EQ(QStringList{"evaluate ok done"}, LinesStartingWith(home.Log(), "evaluate"));
    // The script has finished but the container has heard nothing, as the commands are queued
    // until the event loop runs. A container that reacts by closing the window then does not do so
    // inside the player's call.
    EXPECT_TRUE(parent.calls.empty());
    RunEvents(20);
    EXPECT_EQ((Calls{"FSCommand first a", "FSCommand second 2", "FSCommand third undefined"}), parent.calls);

    parent.calls.clear();
    {
        // While this object lives, commands are passed on directly. The check sits inside the
        // block and runs no events, so a queued command would fail it.
        CAutoFSCommandDelayPreventer now;
        EXPECT_TRUE(CAutoFSCommandDelayPreventer::IsDelayPrevented());
        window->SetVariable(7, CAtlString(L"fake.evaluate"), CAtlString(L"FSKObj.fscommand('now', '')"));
        EXPECT_EQ(Calls{"FSCommand now "}, parent.calls);
    }
    // Leaving the block restores the delay, so the exception cannot outlast its scope.
    EXPECT_FALSE(CAutoFSCommandDelayPreventer::IsDelayPrevented());
}

TEST_F(NSPluginHostWndTest, AReadyMovieIsIntroducedToTheHostAndFSKObjCannotBeReplaced)
{
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    // Assigning 5 to FSKObj raises no error but has no effect, so the object still has its
    // function afterwards.
    window->SetVariable(7, CAtlString(L"fake.evaluate"),
                        CAtlString(L"FSKObj.ready(); FSKObj = 5; typeof FSKObj.fscommand"));
    // No events were run, so ready() reaches the container during the call, unlike fscommand().
    EXPECT_EQ(Calls{"InitializeEnhancedFlash"}, parent.calls);
    EXPECT_EQ(QStringList{"evaluate ok function"}, LinesStartingWith(home.Log(), "evaluate"));
}

TEST_F(NSPluginHostWndTest, WithTwoMoviesEachOnesCommandsReachItsOwnContainer)
{
    // Declared before the windows, so both containers outlive the windows that call them.
    CRecordingFlashParent first;
    CRecordingFlashParent second;
    std::unique_ptr<NSPluginHostWnd> one = MakeWindow(&first);
    std::unique_ptr<NSPluginHostWnd> two = MakeWindow(&second);
    // Both ask for the page; the second asks last.
    one->SetVariable(7, CAtlString(L"fake.evaluate"), CAtlString(L"1"));
    two->SetVariable(7, CAtlString(L"fake.evaluate"), CAtlString(L"1"));
    // The second movie asked for the page last, so a page that remembered only its latest user
    // would send these calls to the wrong container.
    one->SetVariable(7, CAtlString(L"fake.evaluate"), CAtlString(L"FSKObj.fscommand('one', ''); FSKObj.ready()"));
    RunEvents(20);
    // The script calls fscommand() first, yet the introduction arrives first, because ready() is
    // passed on at once and the command waits in the queue.
    EXPECT_EQ((Calls{"InitializeEnhancedFlash", "FSCommand one "}), first.calls);
    EXPECT_TRUE(second.calls.empty());

    // A window that is gone is never called.
    two.reset();
    one->SetVariable(7, CAtlString(L"fake.evaluate"), CAtlString(L"FSKObj.fscommand('again', '')"));
    RunEvents(20);
    // The remaining window still works after the other one has gone.
    EXPECT_EQ("FSCommand again ", first.calls.back());
}

TEST_F(NSPluginHostWndTest, APausedWindowDropsInvalidationsAndRefusesTheMoviesScripts)
{
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    // The fake player answers this variable by asking for a redraw, which the window passes on to
    // its container during the call.
    window->SetVariable(7, CAtlString(L"fake.invalidate"), CAtlString(L"1"));
    EXPECT_EQ(Calls{"InvalidateFlash 20,10,60,30"}, parent.calls);

    window->PauseFlashControl();
    EXPECT_TRUE(window->IsFlashPaused());
    window->SetVariable(7, CAtlString(L"fake.invalidate"), CAtlString(L"1"));
    window->SetVariable(7, CAtlString(L"fake.evaluate"), CAtlString(L"FSKObj.ready()"));
    // The list is unchanged, so neither the redraw nor ready() got through while paused. Nothing
    // is held back for later either: after resuming, only new calls arrive.
    EXPECT_EQ(Calls{"InvalidateFlash 20,10,60,30"}, parent.calls);
    // The player is told that its script failed, so it does not take the silence for success.
    EXPECT_EQ(QStringList{"evaluate failed"}, LinesStartingWith(home.Log(), "evaluate"));

    window->ResumeFlashControl();
    window->SetVariable(7, CAtlString(L"fake.evaluate"), CAtlString(L"FSKObj.ready()"));
    EXPECT_EQ("InitializeEnhancedFlash", parent.calls.back());
}

TEST_F(NSPluginHostWndTest, TheFlagsTheBrowserSideSetsAreOnlyKept)
{
    std::unique_ptr<NSPluginHostWnd> window = MakeWindow();
    // These are the values before the player has set anything, so the changes below can be seen.
    EXPECT_TRUE(window->IsPluginWindowless());
    EXPECT_FALSE(window->IsPluginTransparent());
    EXPECT_TRUE(window->SupportsXEmbed());
    EXPECT_FALSE(window->SupportsCoreGraphics());
    // The plug-in passes the flag as the pointer itself.
    EXPECT_EQ(NPERR_NO_ERROR, NPN_SetValue(window->GetInstance(), NPPVpluginWindowBool, reinterpret_cast<void*>(1)));
    // The stored flag is the reverse of what was passed: the player sets "has a window" to 1, so
    // the window now reports that it is not windowless.
    EXPECT_FALSE(window->IsPluginWindowless());
    window->SetPluginTransparent(true);
    EXPECT_TRUE(window->IsPluginTransparent());
}

} // namespace
