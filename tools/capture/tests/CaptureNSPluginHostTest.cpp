#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "CaptureAnnotationFlash.h"
#include "CaptureNSPluginHostCtrl.h"
#include "CaptureNSPluginHostFlashContainer.h"
#include "FSStatCollector.h"
#include "FlashCtrl.h"
#include "FlashMovieTestSupport.h"
#include "CaptureNSPluginHostWnd.h"
#include "CapturePlayerHome.h"

namespace {

using capture::CNSPluginHostCtrl;
using capture::NSPluginHostWnd;

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // ASSERT_TRUE needs a function returning void and leaves only this helper; the calling test
    // goes on after a failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// The stand-in player sits in a temporary home folder. One control serves
// the whole process, so the suite holds one user of it throughout.
class CaptureFlashHostTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EnsureGuiApplication();
        // The home folder must exist before the control is asked for, because the player is loaded
        // from there.
        home = new CapturePlayerHome();
        holder = CNSPluginHostCtrl::Instance();
    }
    static void TearDownTestSuite()
    {
        // The user is handed back first, while the folder holding the player still exists.
        holder->UnloadPlugin();
        delete home;
    }
    void SetUp() override
    {
        // Clearing the log limits Calls to what the current test causes. Files in the folder stay
        // from test to test, and the three below are written afresh.
        home->ClearLog();
        movies = home->path() + "/movies";
        QDir().mkpath(movies);
        WriteFile(movies + "/movie.swf", "FWS-movie");
        WriteFile(movies + "/data.xml", "<data/>");
        WriteFile(home->path() + "/secret.txt", "secret");
    }
    static std::vector<std::string> Calls(const char* prefix) { return home->Calls(prefix); }
    // Turns the event loop in slices of up to 20 ms until no request is pending. After 2 seconds
    // it gives up without an error, so a request that hangs shows up in the checks that follow.
    static void WaitForStreams(NSPluginHostWnd& window)
    {
        QElapsedTimer clock;
        clock.start();
        while (window.PendingRequests() != 0 && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    static CapturePlayerHome* home;
    static CNSPluginHostCtrl* holder;
    QString movies;
};

CapturePlayerHome* CaptureFlashHostTest::home = nullptr;
CNSPluginHostCtrl* CaptureFlashHostTest::holder = nullptr;

TEST_F(CaptureFlashHostTest, ThePlayerInTheHomeFolderIsLoadedAndGivenTheHostTable)
{
    ASSERT_TRUE(holder->IsPluginLoaded());
    EXPECT_STREQ(holder->GetMimeType(), "application/x-shockwave-flash");
    EXPECT_EQ(CNSPluginHostCtrl::flashPluginDirectoryPath(), home->path() + "/.mozilla/plugins/libflashplayer.so");
    const NPNetscapeFuncs& host = CNSPluginHostCtrl::HostFuncs();
    // A plug-in reads the size to know how far the function table reaches.
    EXPECT_EQ(host.size, sizeof(NPNetscapeFuncs));
    EXPECT_EQ(host.version, 16);
    EXPECT_NE(host.forceredraw, nullptr);
    // Nothing for Java or scripting: the movie can call nothing.
    EXPECT_EQ(host.getJavaEnv, nullptr);
    EXPECT_EQ(host.getJavaPeer, nullptr);
    EXPECT_EQ(host.getstringidentifier, nullptr);
    EXPECT_EQ(host.createobject, nullptr);
    EXPECT_EQ(host.poppopupsenabledstate, nullptr);
    EXPECT_STREQ(host.uagent(nullptr),
                 "Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.8.1) Gecko/20061010 Firefox/2.0");
    // The start value -1 differs from every expected answer, so a 0 shows that it was written. The
    // second number, 16, equals the version in the table.
    int versions[4] = {-1, -1, -1, -1};
    CNSPluginHostCtrl::NPN_Version(&versions[0], &versions[1], &versions[2], &versions[3]);
    EXPECT_EQ(std::vector<int>(versions, versions + 4), std::vector<int>({0, 16, 0, 11}));
    // Null stands for a number the caller does not want; passing means simply coming back.
    CNSPluginHostCtrl::NPN_Version(nullptr, &versions[1], nullptr, nullptr);
}

TEST_F(CaptureFlashHostTest, WithoutAPlayerFileLoadingAnswers6)
{
    QTemporaryDir empty;
    // HOME decides where the player is looked for. The checks up to its reset are EXPECT, not
    // ASSERT, so that a failure still reaches the reset and the reload that later tests need.
    qputenv("HOME", empty.path().toUtf8());
    EXPECT_TRUE(CNSPluginHostCtrl::flashPluginDirectoryPath().isEmpty());
    EXPECT_EQ(holder->LoadPlugin(), NPERR_INVALID_PLUGIN_ERROR);
    // The player loaded for the suite does not survive the failed attempt.
    EXPECT_FALSE(holder->IsPluginLoaded());
    qputenv("HOME", home->path().toUtf8());
    EXPECT_EQ(holder->LoadPlugin(), NPERR_NO_ERROR);
    EXPECT_TRUE(holder->IsPluginLoaded());
}

TEST(CaptureFlashHostPathsTest, TwentyTwoPlacesInTheirOrder)
{
    // The home folder is passed in, so neither the fixture nor a real folder is needed. Order
    // matters because it sets which player is preferred: those under the home folder lead.
    const QStringList paths = CNSPluginHostCtrl::pluginSearchPaths("/home/u");
    ASSERT_EQ(paths.size(), 22);
    EXPECT_EQ(paths[0], "/home/u/.mozilla/plugins/libflashplayer.so");
    EXPECT_EQ(paths[1], "/home/u/.netscape/plugins/libflashplayer.so");
    EXPECT_EQ(paths[7], "/usr/lib/mozilla/plugins/libflashplayer.so");
    EXPECT_EQ(paths[21], "/etc/alternatives/xulrunner-flashplugin");
    EXPECT_FALSE(paths.contains("/usr/lib/browser-plugins/libflashplayer.so"));
}

TEST(CaptureFlashHostValuesTest, HostValueAndSetValueAnswers)
{
    // This test has no fixture and may run alone, so it fills the function table itself.
    CNSPluginHostCtrl::InitPluginCallbacks();
    const NPNetscapeFuncs& host = CNSPluginHostCtrl::HostFuncs();
    // An instance tied to no window. That is enough for the value questions, but geturl refuses
    // it.
    NPP_t instance{nullptr, nullptr};
    // Starts at 7 so that both possible answers, 1 and 0, differ from an untouched flag.
    NPBool flag = 7;
    int toolkit = 0;
    EXPECT_EQ(host.getvalue(nullptr, NPNVariable(14), &flag), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(host.getvalue(&instance, NPNVariable(14), nullptr), NPERR_INVALID_PARAM);
    EXPECT_EQ(host.getvalue(&instance, NPNVariable(14), &flag), NPERR_NO_ERROR);
    EXPECT_EQ(flag, 1) << "XEmbed";
    EXPECT_EQ(host.getvalue(&instance, NPNVariable(4), &flag), NPERR_NO_ERROR);
    EXPECT_EQ(flag, 0) << "no JavaScript";
    EXPECT_EQ(host.getvalue(&instance, NPNVToolkit, &toolkit), NPERR_NO_ERROR);
    EXPECT_EQ(toolkit, 2) << "GTK 2";
    // Without the ABI mark 13 is no question of this host's.
    EXPECT_EQ(host.getvalue(&instance, NPNVariable(13), &toolkit), NPERR_GENERIC_ERROR);
    EXPECT_EQ(host.getvalue(&instance, NPNVariable(15), &flag), NPERR_GENERIC_ERROR);
    EXPECT_EQ(host.setvalue(nullptr, NPPVariable(12), nullptr), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(host.setvalue(&instance, NPPVariable(12), nullptr), NPERR_NO_ERROR);
    EXPECT_EQ(host.setvalue(&instance, NPPVariable(13), nullptr), NPERR_GENERIC_ERROR);
    // A URL asked without an instance or its window is refused.
    EXPECT_EQ(host.geturl(nullptr, "a.xml", nullptr), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(host.geturl(&instance, "a.xml", nullptr), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(host.destroystream(nullptr, nullptr, 0), NPERR_INVALID_INSTANCE_ERROR);
    void* memory = host.memalloc(16);
    EXPECT_NE(memory, nullptr);
    host.memfree(memory);
    // Freeing null must be harmless, as with free().
    host.memfree(nullptr);
}

TEST_F(CaptureFlashHostTest, TheInstanceGetsSixArgumentsInOrder)
{
    NSPluginHostWnd window(movies, movies + "/movie.swf");
    ASSERT_EQ(window.CreatePluginInstance(QRect(0, 0, 100, 100)), NPERR_NO_ERROR);
    const std::vector<std::string> expected = {
        "NPP_New application/x-shockwave-flash mode=1 SRC=" + (movies + "/movie.swf").toStdString() +
        " WIDTH=100% HEIGHT=100% TYPE=application/x-shockwave-flash allowScriptAccess=always align=middle"};
    EXPECT_EQ(Calls("NPP_New"), expected);
    // The player's own question for its toolkit is answered: GTK 2.
    EXPECT_EQ(Calls("toolkit"), std::vector<std::string>({"toolkit error=0 value=2"}));
}

TEST_F(CaptureFlashHostTest, RequestsAreServedInOrderAfterTheTimer)
{
    NSPluginHostWnd window(movies, movies + "/movie.swf");
    ASSERT_EQ(window.CreatePluginInstance(QRect(0, 0, 100, 100)), NPERR_NO_ERROR);
    const NPNetscapeFuncs& host = CNSPluginHostCtrl::HostFuncs();
    // This address names no file. The host answers it itself with the address of a page in the
    // movies folder, sent as plain text and not seekable.
    EXPECT_EQ(host.geturl(window.Instance(), "javascript:window.location", nullptr), NPERR_NO_ERROR);
    EXPECT_EQ(host.geturl(window.Instance(), "data.xml", nullptr), NPERR_NO_ERROR);
    EXPECT_TRUE(Calls("NPP_NewStream").empty()) << "nothing is streamed inside the plug-in's call";
    // The queue is worked off only while events are processed, so without this wait the log would
    // stay empty.
    WaitForStreams(window);
    const std::vector<std::string> streams = Calls("NPP_NewStream");
    ASSERT_EQ(streams.size(), 2u);
    // rfind with position 0 and result 0 means "starts with", which leaves the rest of the log
    // line open.
    EXPECT_EQ(streams[0].rfind("NPP_NewStream text/plain javascript:window.location end=9869 stype=1", 0), 0u)
        << streams[0];
    EXPECT_EQ(streams[0].find("seekable"), std::string::npos) << streams[0];
    EXPECT_EQ(streams[1].rfind("NPP_NewStream application/xml data.xml end=9869 seekable", 0), 0u) << streams[1];
    const std::vector<std::string> ends = Calls("NPP_DestroyStream");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], "NPP_DestroyStream javascript:window.location reason=0 bytes=" +
                           std::to_string(("file://" + movies + "/test.html__flashplugin_unique__").size()) +
                           " data=file://" + movies.toStdString() + "/test.html__flashplugin_unique__");
    // The content <data/> is 7 bytes long, and reason 0 is the normal end of a stream.
    EXPECT_EQ(ends[1], "NPP_DestroyStream data.xml reason=0 bytes=7 data=<data/>");
}

TEST_F(CaptureFlashHostTest, OnlyFilesInsideTheMoviesFolderAreServed)
{
    NSPluginHostWnd window(movies, movies + "/movie.swf");
    ASSERT_EQ(window.CreatePluginInstance(QRect(0, 0, 100, 100)), NPERR_NO_ERROR);
    // The link lies inside the movies folder but points to a file outside it; the target decides,
    // so it is refused like the direct paths.
    QFile::link(home->path() + "/secret.txt", movies + "/link.txt");
    QDir().mkpath(movies + "/folder.d");
    // The null is a place for the absolute path, known only at run time. The string it will point
    // into is declared outside the loop and lives through it.
    const char* refused[] = {"../secret.txt", nullptr, "link.txt", "folder.d", "missing.xml",
                             // Other letter case is a file name, and there is no such file.
                             "JavaScript:window.location"};
    const std::string outside = (home->path() + "/secret.txt").toStdString();
    refused[1] = outside.c_str();
    // A refusal is not reported to the caller: newStream still answers NPERR_NO_ERROR, and only
    // the missing NPP_NewStream call shows it.
    for (const char* url : refused)
        EXPECT_EQ(window.newStream(QString::fromLatin1(url), nullptr), NPERR_NO_ERROR) << url;
    EXPECT_TRUE(Calls("NPP_NewStream").empty());
    // The movie itself, by its absolute path, is served.
    EXPECT_TRUE(window.LoadFlashMovie());
    ASSERT_EQ(Calls("NPP_NewStream").size(), 1u);
    // An "ends with" test: the text sought is 22 characters long, so it must start 22 before the
    // end. If it is absent, find gives npos, which does not match either.
    EXPECT_EQ(Calls("NPP_DestroyStream").back().find("bytes=9 data=FWS-movie"), Calls("NPP_DestroyStream").back().size() - 22);
}

TEST_F(CaptureFlashHostTest, EveryUserTakenIsHandedBack)
{
    // Compared with a starting count, because the suite's own user is already in it.
    const int before = CNSPluginHostCtrl::InstanceCount();
    {
        // A window takes its user when constructed, without any plug-in instance, and gives it
        // back when the scope ends.
        NSPluginHostWnd first(movies, movies + "/movie.swf");
        NSPluginHostWnd second(movies, movies + "/movie.swf");
        EXPECT_EQ(CNSPluginHostCtrl::InstanceCount(), before + 2);
    }
    EXPECT_EQ(CNSPluginHostCtrl::InstanceCount(), before);
    EXPECT_TRUE(holder->IsPluginLoaded()) << "the suite's own user keeps it loaded";
    EXPECT_TRUE(Calls("NP_Shutdown").empty());
}

TEST_F(CaptureFlashHostTest, AMovieIsStreamedToItsInstanceAtHookUp)
{
    // A file with a real header is needed here, since the stage size expected below is read from
    // the movie; the "FWS-movie" text of SetUp holds none.
    const QString path = flashtest::WriteSwf(movies + "/stage.swf", 320, 240);
    CComPtr<capture::CoAnnotationFlash> flash;
    // Attach takes over the reference that came with new and adds none, so the pointer releases
    // the object exactly once.
    flash.Attach(new capture::CoAnnotationFlash(nullptr, ANNOTATION_FLASH));
    // Starts as true so that false shows the call set it.
    bool fallback = true;
    std::unique_ptr<IFlashInterface> made(capture::CreateFlashCtrl(flash, fallback));
    EXPECT_FALSE(fallback);
    // Only a borrowed view; the unique_ptr keeps ownership. It is declared after the annotation,
    // so the container goes first and the annotation outlives it.
    auto* container = dynamic_cast<capture::CNSPluginHostFlashContainer*>(made.get());
    ASSERT_NE(container, nullptr);
    CSize stage;
    EXPECT_EQ(container->HookupFlashControl(COrvelFilePath(CAtlString(path.toStdWString().c_str())), stage, nullptr,
                                            RectF(0, 0, 320, 240)),
              1);
    EXPECT_EQ(stage.cx, 320);
    EXPECT_EQ(stage.cy, 240);
    // No events were processed, so the movie was streamed inside the hook-up itself.
    ASSERT_EQ(Calls("NPP_NewStream").size(), 1u);
    EXPECT_NE(Calls("NPP_NewStream")[0].find("application/x-shockwave-flash " + path.toStdString()), std::string::npos)
        << Calls("NPP_NewStream")[0];
    // A player that takes nothing from the page.
    EXPECT_EQ(container->Play(), E_FAIL);
    EXPECT_EQ(container->SetVariable(1, L"a", L"b"), 0);
    EXPECT_FALSE(container->IsPlaying());
    EXPECT_EQ(container->UnhookFlashControl(), 1);
}

TEST_F(CaptureFlashHostTest, ARefusedInstanceIsDroppedAndNothingStreamed)
{
    const QString path = flashtest::WriteSwf(movies + "/stage.swf", 320, 240);
    CComPtr<capture::CoAnnotationFlash> flash;
    flash.Attach(new capture::CoAnnotationFlash(nullptr, ANNOTATION_FLASH));
    capture::CNSPluginHostFlashContainer container(flash);
    qputenv("FAKE_FLASH_NEW_FAILS", "1");
    CSize stage;
    const BOOL hooked = container.HookupFlashControl(COrvelFilePath(CAtlString(path.toStdWString().c_str())), stage,
                                                     nullptr, RectF(0, 0, 320, 240));
    qunsetenv("FAKE_FLASH_NEW_FAILS");
    EXPECT_EQ(hooked, 0);
    // The window made for the attempt must be gone too, not kept without an instance.
    EXPECT_EQ(container.Window(), nullptr);
    EXPECT_TRUE(Calls("NPP_NewStream").empty());
}

TEST_F(CaptureFlashHostTest, FlashInitializedGoesToTheUsageLog)
{
    // The collector is global, so it must be set up before the first command and reset at the end,
    // or later tests would go on logging.
    CFSStatCollector::InitStatCollector(true, L"capturehosttest");
    CComPtr<capture::CoAnnotationFlash> flash;
    flash.Attach(new capture::CoAnnotationFlash(nullptr, ANNOTATION_FLASH));
    capture::CNSPluginHostFlashContainer container(flash);
    // The attributes end up as the last fields of the log line: Acme, c-7, and 1 for "true".
    EXPECT_EQ(container.FSCommandHandler("flashinitialized",
                                         "<movie vendor=\"Acme\" contentid=\"c-7\" inkvossilydedicated=\"true\"/>"),
              1);
    EXPECT_EQ(container.FSCommandHandler("trace", "hello"), 1);
    // The command is recognised whatever its letter case. Arguments that are no XML still give a
    // line, with empty fields and 0.
    EXPECT_EQ(container.FSCommandHandler("FlashInitialized", "not xml"), 1);
    const QString log = QString::fromStdWString(
        std::wstring(CFSStatCollector::GetStatCollector()->GetLogFile().GetString()));
    // The collector is still active here, so its lines must already be in the file.
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QString id = QString::number(container.GetEnhancedFlashID());
    EXPECT_TRUE(text.contains("15," + id + ",I,Acme,c-7,1")) << text.toStdString();
    EXPECT_TRUE(text.contains("15," + id + ",I,,,0")) << text.toStdString();
    CFSStatCollector::ResetStatCollector();
}

TEST(CaptureFlashCtrlTest, NoObjectGetsNoContainer)
{
    // Starts as false, so the true expected below must come from the call.
    bool fallback = false;
    EXPECT_EQ(capture::CreateFlashCtrl(nullptr, fallback), nullptr);
    EXPECT_TRUE(fallback);
}

TEST_F(CaptureFlashHostTest, TheLastUserUnloadsAndTheNextLoadsAgain)
{
    // Hand back the suite's user for a moment: nobody else holds one.
    ASSERT_EQ(CNSPluginHostCtrl::InstanceCount(), 1);
    holder->UnloadPlugin();
    EXPECT_FALSE(holder->IsPluginLoaded());
    EXPECT_EQ(Calls("NP_Shutdown").size(), 1u);
    // The suite's user is taken again because TearDownTestSuite hands one back through this
    // pointer.
    holder = CNSPluginHostCtrl::Instance();
    EXPECT_TRUE(holder->IsPluginLoaded());
    // SetUp cleared the log, so this one call is the reload and not the first load of the suite.
    EXPECT_EQ(Calls("NP_Initialize").size(), 1u);
}

} // namespace
