/*
 * Runs the main window, the script accessors and the Ruby controller against an engine that only
 * records its calls. The fixture installs that engine before a test builds its window, so a
 * document becoming current in the window arrives as a string in the engine's call list. Tests
 * clear the list after set-up and then compare it whole, which checks the order and number of
 * calls as well as their content. Two tests without the fixture cover start-up helpers: the
 * session bus address and the splash screen.
 */
#include "AnnProp.h"
#include "AnnotationBase.h"
#include "AppTestEnvironment.h"
#include "FSSDKServer.h"
#include "FSSDKSettings.h"
#include "FoliosetDocument.h"
#include "FoliosetStartup.h"
#include "IWhiteboardPage3.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "RubyController.h"
#include "ScriptHostAccessors.h"
#include "Scripting.h"
#include "UTFUtils.h"
#include "UnixWinEmul.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplashScreen>
#include <QApplication>
#include <QNetworkProxy>

#include <boost/weak_ptr.hpp>

#include <langinfo.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The least page object: a shape that draws nothing.
class PlainObject : public CAnnotationBase
{
public:
    PlainObject()
        : CAnnotationBase(nullptr)
    {
    }
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter*, long) override { return S_OK; }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return ANNOTATION_SHAPE; }
    HITTEST HitTestAnnotationAgainstPoint(PointF, float, unsigned long long, CAtlString&) override
    {
        return HITTEST_NOTHING;
    }
};

// Stands for the interpreter: records what reaches it.
class RecordingEngine : public Scripting::IRubyEngine
{
public:
    // The call is logged before onStart runs, so a callback already finds its own start in the
    // list. The result is whatever document the accessors report at that moment, read after the
    // callback.
    IFoliosetDocument* Start() override
    {
        calls.push_back("start");
        if (onStart)
            onStart();
        return Scripting::getCurrentDocument();
    }
    // Goes through Start, so it also logs "start"; the call list alone cannot tell the two kinds
    // apart. Comparing the number of "start" entries with firstUseStarts does: they are equal only
    // if no plain Start came in.
    IFoliosetDocument* StartOnFirstUse() override
    {
        ++firstUseStarts;
        return Start();
    }
    void Stop() override { calls.push_back("stop"); }
    // The script's bytes go into the log unchanged, which lets a test compare the encoding byte by
    // byte.
    void Run(const char* script) override { calls.push_back(std::string("run ") + script); }

    std::vector<std::string> calls;
    // How many of the starts left the interpreter to its first use.
    int firstUseStarts = 0;
    // Optional; runs inside Start, while the caller is still in the middle of its change. A
    // callback that captures a test's locals by reference must be cleared before those locals go.
    std::function<void()> onStart;
};

// The engine is a member and a test's window is a local, so the window is destroyed at the end of
// the test body, while the engine is still installed. TearDown takes the engine out only after
// that.
class ScriptHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        Scripting::SetRubyEngine(&engine);
        // The hook captures the fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        SetAfxMessageBoxHook([this](QMessageBox&) { ++boxes; });
    }

    void TearDown() override
    {
        Scripting::SetRubyEngine(nullptr);
        SetAfxMessageBoxHook(AfxMessageBoxHook());
    }

    // The engine's first start waits for the window to be drawn.
    std::unique_ptr<CMainWindow> makeWindow()
    {
        std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, args));
        // Called directly, so no test has to show the window and run the event loop first. A
        // window from here has therefore already caused a start: clear engine.calls before
        // comparing later calls.
        window->startDeferredScripts();
        return window;
    }

    // The page view that would make the first page current is not part of
    // the window yet.
    static void showFirstPage(CMainWindow* window)
    {
        // Needs a current document with at least one page, since it asks for the page at index 0.
        window->SetCurrentPage(window->currentDocument()->GetPageListModel()->GetPageModel(0u)->GetUniquePageID());
    }

    // Makes a new, empty document that is not current yet; the caller hands it to
    // SetCurrentFoliosetDocument.
    static IFoliosetDocumentPtr newDocument(CMainWindow* window)
    {
        boost::shared_ptr<CFoliosetDocument> document =
            CreateFoliosetDocument(CAtlString(L"Other"), window, COrvelDirectoryPath(), COrvelFilePath(L""),
                                   COrvelFilePath(L""), -1);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a document.
        EXPECT_TRUE(SUCCEEDED(document->InitializeNewEmptyFolioset()));
        return document;
    }

    RecordingEngine engine;
    int boxes = 0;
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
};

} // namespace

TEST_F(ScriptHostTest, AccessorsHandOutTheWindowsCurrentDocumentAndPage)
{
    // Before a window exists, each accessor must answer null.
    EXPECT_EQ(nullptr, Scripting::getCurrentDocument());
    EXPECT_EQ(nullptr, Scripting::getCurrentPageModel());
    EXPECT_EQ(nullptr, Scripting::getCurrentPageController());
    EXPECT_FALSE(Scripting::getCurrentDocumentShared());

    auto window = makeWindow();
    ASSERT_TRUE(window->currentDocument());
    showFirstPage(window.get());
    EXPECT_EQ(window->currentDocument().get(), Scripting::getCurrentDocument());
    EXPECT_EQ(window->currentDocument(), Scripting::getCurrentDocumentShared());
    EXPECT_EQ(window->GetCurrentPageModel(), Scripting::getCurrentPageModel());
    EXPECT_NE(nullptr, Scripting::getCurrentPageModel());
    EXPECT_EQ(window->GetCurrentPageController(), Scripting::getCurrentPageController());
    EXPECT_NE(nullptr, Scripting::getCurrentPageController());
    CWhiteBoardView* view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view->currentPage(), Scripting::getWhiteboardPage());
    // The view may have no page; the accessor is then expected to report a zoom of 1.
    const float zoom = view->currentPage() ? view->currentPage()->GetRawZoom() : 1.0f;
    EXPECT_FLOAT_EQ(zoom, Scripting::getWhiteboardPageZoom());

    // The accessors must let go of the document together with the window, or the raw pointer would
    // outlive what it points to.
    window.reset();
    EXPECT_EQ(nullptr, Scripting::getCurrentDocument());
    EXPECT_FALSE(Scripting::getCurrentDocumentShared());
}

TEST_F(ScriptHostTest, ObjectsAreFoundByGuidOnTheCurrentPage)
{
    auto window = makeWindow();
    showFirstPage(window.get());
    INotePageModel* page = Scripting::getCurrentPageModel();
    ASSERT_NE(nullptr, page);
    CComPtr<IAnnotation4Base> object;
    // Attach takes over the pointer without an AddRef; a plain assignment would add a reference.
    object.Attach(new PlainObject);
    page->AddToMasterList(object, true);
    // The test sets no GUID itself. It reads back the one the object has once it is on the page
    // and searches for that.
    CStringProp guid(PROPID_GUID);
    object->GetProperty(&guid);
    ASSERT_FALSE(guid.m_value.IsEmpty());

    EXPECT_EQ(object.p, Scripting::getAnnotationByGuid(guid.m_value));
    CAtlString empty;
    EXPECT_EQ(nullptr, Scripting::getAnnotationByGuid(empty));
    CAtlString absent(L"{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(nullptr, Scripting::getAnnotationByGuid(absent));
}

TEST_F(ScriptHostTest, RubyApiRequestsChangeNothing)
{
    auto window = makeWindow();
    const int menus = window->menuBar()->actions().size();
    char menu[] = "Tools";
    char item[] = "Animate";
    char text[] = "Hello";
    Scripting::applicationAddMenuItem(menu, item);
    Scripting::applicationShowAlertBox(text);
    EXPECT_EQ(menus, window->menuBar()->actions().size());
    EXPECT_EQ(0, boxes);
}

TEST_F(ScriptHostTest, RuntimePathIsTheInstallationsOwnAndOnlyWhenPresent)
{
    const QString folder = AppTestEnvironment::installFolder() + "/Source/Libraries/libScripting/support_files/";
    // A tree left by an earlier run would make the empty answer fail, so it goes first; the
    // removal at the end leaves none for later tests.
    QDir(AppTestEnvironment::installFolder() + "/Source").removeRecursively();
    EXPECT_TRUE(Scripting::getRuntimePath().IsEmpty());

    QDir().mkpath(folder);
    // The expected path ends in a slash, and the comparison is exact.
    EXPECT_EQ(folder, QString::fromUtf8(Scripting::getRuntimePath().GetString()));
    QDir(AppTestEnvironment::installFolder() + "/Source").removeRecursively();
}

TEST_F(ScriptHostTest, ControllerIsMadeOnceAndForwardsToTheInterpreter)
{
    RubyController* controller = RubyController::GetInstance();
    // The first GetInstance of the process may itself reach the engine, so the list is cleared
    // after it; the second must return the same object and log nothing.
    engine.calls.clear();
    EXPECT_EQ(controller, RubyController::GetInstance());
    EXPECT_TRUE(engine.calls.empty());

    controller->StartRuby();
    controller->RunScript(CAtlString(L"puts 'hi'"));
    controller->StopRuby();
    EXPECT_EQ((std::vector<std::string>{"start", "run puts 'hi'", "stop"}), engine.calls);
}

TEST_F(ScriptHostTest, ScriptsReachTheInterpreterAsUtf8)
{
    RubyController* controller = RubyController::GetInstance();
    engine.calls.clear();
    controller->RunScript(CAtlString(L"$word = 'Gr\u00FC\u00DFe \u20AC'"));
    // The literal is split after \x9F because a hex escape takes every hex digit that follows, and
    // the "e" would become part of it. U+00FC becomes C3 BC, U+00DF becomes C3 9F and U+20AC
    // becomes E2 82 AC.
    EXPECT_EQ(std::vector<std::string>{"run $word = 'Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC'"}, engine.calls);
}

TEST_F(ScriptHostTest, TheCharacterLocaleBecomesUtf8)
{
    // Copied into a string, because a later setlocale may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = setlocale(LC_CTYPE, nullptr);
    setlocale(LC_CTYPE, "C");
    useUtf8CharacterLocale();
    EXPECT_STREQ("UTF-8", nl_langinfo(CODESET));
    wchar_t wide[4] = {};
    // A length of -1 converts up to and including the terminator, so the two bytes C3 A9 give
    // U+00E9 and a null, which fit in the four places.
    EXPECT_EQ(1, MultiByteToWideChar(65001, 0, "\xC3\xA9", -1, wide, 4) > 0 ? 1 : 0);
    EXPECT_EQ(L'\u00E9', wide[0]);
    setlocale(LC_CTYPE, saved.c_str());
}

TEST(StartupSessionBus, AnUnsetAddressNeverLetsTheBusLibraryStartABus)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // An address that is set comes back unchanged, although the runtime folder holds no bus.
    EXPECT_EQ("unix:path=/run/user/1/bus", sessionBusAddressForStart("unix:path=/run/user/1/bus", runtime.path()));
    EXPECT_EQ("disabled:", sessionBusAddressForStart(QByteArray(), QString()));
    EXPECT_EQ("disabled:", sessionBusAddressForStart(QByteArray(), runtime.path()));
    // A plain file named like the socket is no bus.
    QFile plain(runtime.path() + "/bus");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ("disabled:", sessionBusAddressForStart(QByteArray(), runtime.path()));
    // The plain file has to go before the server can create its socket at the same path.
    QFile::remove(runtime.path() + "/bus");
    QLocalServer bus;
    ASSERT_TRUE(bus.listen(runtime.path() + "/bus"));
    // Only with a listening socket in the runtime folder is the answer empty instead of
    // "disabled:".
    EXPECT_EQ(QByteArray(), sessionBusAddressForStart(QByteArray(), runtime.path()));
}

TEST(StartupSplash, TheSplashIsLetGoOfOnceTheWindowIsUp)
{
    // Counts hidden splash screens too, so the count falls only when one is really destroyed.
    const auto splashes = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<QSplashScreen*>(widget) ? 1 : 0;
        return count;
    };
    const int before = splashes();
    // With false there is still a splash object, only not visible, and closing it must work the
    // same way.
    for (const bool shown : {true, false}) {
        std::unique_ptr<QSplashScreen> splash = showSplash(shown);
        ASSERT_TRUE(splash);
        EXPECT_EQ(shown, splash->isVisible());
        EXPECT_EQ(before + 1, splashes());
        closeSplash(splash);
        EXPECT_FALSE(splash);
        // Not merely hidden: its picture and surface are gone with it.
        EXPECT_EQ(before, splashes());
    }
}

TEST_F(ScriptHostTest, TheInterpreterStartsOnceTheWindowHasBeenDrawn)
{
    engine.calls.clear();
    // Built without makeWindow, which would start the scripts itself and hide whether drawing the
    // window does.
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, args));
    EXPECT_TRUE(engine.calls.empty()) << "the window's start-up waited for the interpreter";
    window->show();
    QElapsedTimer waited;
    waited.start();
    // Ends at the first recorded call, or after ten seconds so that a missing start fails instead
    // of hanging.
    while (engine.calls.empty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(engine.calls.empty());
    EXPECT_EQ("start", engine.calls.front());
    EXPECT_EQ(window->currentDocument().get(), Scripting::getCurrentDocument());
    // Later documents still move the listeners at once.
    engine.calls.clear();
    // No events are processed between the swap and the check, so the start has to happen inside
    // this call.
    window->SetCurrentFoliosetDocument(newDocument(window.get()));
    EXPECT_EQ(std::vector<std::string>{"start"}, engine.calls);
}

TEST_F(ScriptHostTest, TheWindowLeavesTheInterpreterToItsFirstUse)
{
    engine.calls.clear();
    auto window = makeWindow();
    window->InitializeRuby();
    window->SetCurrentFoliosetDocument(newDocument(window.get()));
    const auto starts = std::count(engine.calls.begin(), engine.calls.end(), std::string("start"));
    // At least one start each from makeWindow, InitializeRuby and the change of document.
    EXPECT_GE(starts, 3);
    EXPECT_EQ(starts, engine.firstUseStarts) << "a start asked for the interpreter at once";
}

TEST_F(ScriptHostTest, InterpreterRestartsForEachDocumentWhileTheOldOneLives)
{
    auto window = makeWindow();
    // The start for the first document has run; the window's own start-up
    // call only kept the controller.
    EXPECT_FALSE(engine.calls.empty());
    engine.calls.clear();
    window->InitializeRuby();
    EXPECT_EQ(std::vector<std::string>{"start"}, engine.calls);

    // Weak, so that the test does not itself keep the old document alive and spoil both checks on
    // its lifetime.
    boost::weak_ptr<IFoliosetDocument> previous = window->currentDocument();
    IFoliosetDocumentPtr next = newDocument(window.get());
    IFoliosetDocument* seen = nullptr;
    bool previousAlive = false;
    // Looks at the state during the start: the new document must already be current while the old
    // one still exists. Once the swap has returned, the old one must be gone.
    engine.onStart = [&] {
        seen = Scripting::getCurrentDocument();
        previousAlive = !previous.expired();
    };
    engine.calls.clear();
    window->SetCurrentFoliosetDocument(next);
    engine.onStart = nullptr;
    EXPECT_EQ(std::vector<std::string>{"start"}, engine.calls);
    EXPECT_EQ(next.get(), seen);
    EXPECT_TRUE(previousAlive);
    EXPECT_TRUE(previous.expired());
}

TEST_F(ScriptHostTest, OtherThreadsKeepTheDocumentTheyTookAcrossASwap)
{
    auto window = makeWindow();
    IFoliosetDocumentPtr first = window->currentDocument();
    boost::weak_ptr<IFoliosetDocument> watched = first;
    IFoliosetDocumentPtr taken;
    std::thread reader([&] { taken = Scripting::getCurrentDocumentShared(); });
    // The join also makes the reader's write to taken visible to this thread.
    reader.join();
    // From here the test holds the first document only through taken, so once the window has
    // swapped, its life depends on the reader's copy.
    first.reset();
    window->SetCurrentFoliosetDocument(newDocument(window.get()));
    EXPECT_FALSE(watched.expired());
    EXPECT_TRUE(taken->GetPageListModel());
    taken.reset();
    EXPECT_TRUE(watched.expired());

    // Readers and swaps at the same time: every reader gets a whole document.
    std::atomic<bool> done{false};
    std::atomic<int> empty{0};
    std::thread busy([&] {
        while (!done)
            if (!Scripting::getCurrentDocumentShared())
                ++empty;
    });
    for (int i = 0; i < 20; ++i)
        window->SetCurrentFoliosetDocument(newDocument(window.get()));
    // Set after the last swap, so the reader runs alongside all twenty; the join comes before the
    // count is read and before the captured locals go.
    done = true;
    busy.join();
    EXPECT_EQ(0, empty.load());
}
