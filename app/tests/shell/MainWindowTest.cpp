#include "AppTestEnvironment.h"
#include "FSSDKServer.h"
#include "FSSDKSettings.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "FoliosetThemeMode.h"
#include "OVAppInfo.h"
#include "ToolManager.h"
#include "OVCommandArgs.h"
#include "OVGroupView.h"
#include "OVSidePageDockWidget.h"
#include "OrvelFeatureEnabler.h"
#include "TallixTestDaemon.h"
#include "WhiteBoardView.h"
#include "server.h"
#include "serverdaemon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

#include <memory>

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
    }

    std::unique_ptr<CMainWindow> makeWindow()
    {
        return std::unique_ptr<CMainWindow>(new CMainWindow(nullptr, args));
    }

    // Lets the zero-time start-up work run, as the event loop would.
    static void runEventLoopOnce()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }

    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
};

} // namespace

TEST_F(MainWindowTest, FirstStartUsesTheDefaults)
{
    auto window = makeWindow();
    EXPECT_EQ(window.get(), CMainWindow::instance());
    EXPECT_EQ(QSize(920, 615), window->size());
    EXPECT_EQ(QPoint(0, 0), window->pos());
    EXPECT_EQ(CMainWindow::DockedRight, window->dockedState());
    EXPECT_EQ(1, window->splitter()->indexOf(window->sideDock()));
    EXPECT_EQ((QVector<int>{186, 370, 370, 370, 370}), window->tabWidths());
    window->show();
    EXPECT_NEAR(186, window->sideDock()->width(), window->splitter()->handleWidth());
    EXPECT_FALSE(window->showGuides());
    EXPECT_FALSE(window->snapToGuides());
    EXPECT_FALSE(window->showCenterHorzGuide());
    EXPECT_FALSE(window->showCenterVertGuide());
    EXPECT_EQ(QColor(192, 192, 192, 255), window->guideColor());
    EXPECT_TRUE(window->autoHideContextualToolbar());
    EXPECT_FALSE(window->autoHideSideDock());
    EXPECT_EQ(QNetworkProxy::NoProxy, QNetworkProxy::applicationProxy().type());
    EXPECT_EQ(448, window->minimumHeight());
    EXPECT_TRUE(window->sideDock()->gallerySearchAtTop());
    EXPECT_TRUE(window->toolAssignmentClearingEnabled());
    // The title follows the clean start document.
    EXPECT_EQ("Untitled - Orvel Folioset", window->windowTitle());
}

TEST_F(MainWindowTest, CentralStackHoldsViewThenGroupViewWithTheStartDocument)
{
    auto window = makeWindow();
    EXPECT_EQ("mainSplitter", window->splitter()->objectName());
    EXPECT_EQ("sidedock", window->sideDock()->objectName());
    EXPECT_EQ(window->splitter(), window->centralWidget());
    ASSERT_EQ(2, window->centralStack()->count());
    EXPECT_EQ(window->whiteboardView(), window->centralStack()->widget(0));
    EXPECT_EQ(window->groupView(), window->centralStack()->widget(1));
    EXPECT_EQ(window->whiteboardView(), window->centralStack()->currentWidget());
    ASSERT_TRUE(window->currentDocument());
    EXPECT_EQ(window->currentDocument(), window->groupView()->document());
}

TEST_F(MainWindowTest, SettingsSurviveARestart)
{
    {
        auto window = makeWindow();
        window->move(40, 30);
        window->resize(1000, 700);
        window->slotMoveSideDockWidget();
        window->close();
    }
    {
        QSettings settings;
        EXPECT_EQ(0, settings.value("SideTabRightPos").toInt());
        EXPECT_EQ(QSize(1000, 700), settings.value("ApplicationSize").toSize());
        // The add-ons tab's width is what the shared key holds.
        settings.setValue("PropertiesTabState", 250);
        settings.setValue("AlignmentShowGuides", true);
        settings.setValue("AlignmentColor", QColor(10, 20, 30));
    }
    auto window = makeWindow();
    EXPECT_EQ(QSize(1000, 700), window->size());
    EXPECT_EQ(QPoint(40, 30), window->pos());
    EXPECT_EQ(CMainWindow::DockedLeft, window->dockedState());
    EXPECT_EQ(0, window->splitter()->indexOf(window->sideDock()));
    EXPECT_EQ(250, window->tabWidths()[3]);
    EXPECT_EQ(250, window->tabWidths()[4]);
    EXPECT_TRUE(window->showGuides());
    EXPECT_EQ(QColor(10, 20, 30), window->guideColor());
}

TEST_F(MainWindowTest, StoredValuesOfTheWrongKind)
{
    {
        QSettings settings;
        settings.setValue("PagerSorterTabState", QByteArray("wide"));
        settings.setValue("GalleryTabState", "not a number");
        settings.setValue("AlignmentColor", 17);
        // Position and size win over the stored geometry.
        settings.setValue("ApplicationGeometry", QRect(300, 300, 500, 500));
        settings.setValue("ApplicationPos", QPoint(5, 6));
        settings.setValue("ApplicationSize", QSize(930, 640));
    }
    auto window = makeWindow();
    EXPECT_EQ(186, window->tabWidths()[0]);
    EXPECT_EQ(0, window->tabWidths()[1]);
    EXPECT_FALSE(window->guideColor().isValid());
    EXPECT_EQ(QSize(930, 640), window->size());
    EXPECT_EQ(QPoint(5, 6), window->pos());
}

TEST_F(MainWindowTest, ProxyFromTheSettings)
{
    {
        QSettings settings;
        settings.setValue("ProxySettings/ProxyType", int(QNetworkProxy::HttpProxy));
        settings.setValue("ProxySettings/ProxyUrl", "http://teacher@proxy.school:3128");
    }
    auto window = makeWindow();
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    EXPECT_EQ(QNetworkProxy::HttpProxy, proxy.type());
    EXPECT_EQ("proxy.school", proxy.hostName());
    EXPECT_EQ(3128, proxy.port());
    EXPECT_EQ("teacher", proxy.user());
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

TEST_F(MainWindowTest, InstanceIsClearedWhenTheWindowGoes)
{
    makeWindow();
    EXPECT_EQ(nullptr, CMainWindow::instance());
}

TEST_F(MainWindowTest, ExtensionDeveloperModeOnlyWhenTheUserAsked)
{
    {
        auto window = makeWindow();
        EXPECT_FALSE(COrvelFeatureEnabler::Instance()->IsEnabled(L"extensionDeveloperMode"));
        EXPECT_TRUE(COrvelFeatureEnabler::Instance()->IsEnabled(L"browser"));
        EXPECT_TRUE(FSSDK::Server::IsStarted());
        // The window's server really listens, on the loopback interface.
        EXPECT_GT(FSSDK::Server::GetPort(), 0);
        EXPECT_FALSE(FSSDK::Settings::HasSetting(L"ExtensionDeveloperMode"));
    }
    QSettings().setValue("ExtensionDeveloperMode", "true");
    FSSDK::Server::ResetForTesting();
    auto window = makeWindow();
    EXPECT_TRUE(COrvelFeatureEnabler::Instance()->IsEnabled(L"extensionDeveloperMode"));
    EXPECT_TRUE(FSSDK::Settings::GetSetting(L"ExtensionDeveloperMode") == L"true");
}

namespace {

// Notes what the window had built when its add-on server asked for a daemon,
// and reports the start at once.
class WitnessDaemon : public TallixTestDaemon
{
public:
    void Start() override
    {
        ++starts;
        CMainWindow* window = CMainWindow::instance();
        viewBuilt = window && CWhiteBoardView::instance();
        toolBarBuilt = window && window->mainToolBar();
        boost::shared_ptr<Tallix::Server> server = m_server;
        ChangeState(server, Tallix::ServerStates::Started);
    }

    int starts = 0;
    bool viewBuilt = false;
    bool toolBarBuilt = false;
};

} // namespace

// The server's daemon pauses before it listens; the window has it come up
// while the window builds its toolbars and the rest, once the view that its
// requests are handed to exists, and is started by the end of the build.
TEST_F(MainWindowTest, TheAddOnServerComesUpWhileTheWindowIsBuiltOnceItsViewExists)
{
    FSSDK::Server::ResetForTesting();
    const boost::shared_ptr<WitnessDaemon> daemon(new WitnessDaemon);
    const Tallix::ServerDaemon::Maker previous = Tallix::ServerDaemon::SetMaker(
        [daemon](boost::shared_ptr<Tallix::DaemonMarshaller>&) -> boost::shared_ptr<Tallix::ServerDaemon> {
            return daemon;
        });
    {
        auto window = makeWindow();
        EXPECT_EQ(1, daemon->starts);
        EXPECT_TRUE(daemon->viewBuilt);
        EXPECT_FALSE(daemon->toolBarBuilt) << "the window waited for the server before building on";
        EXPECT_TRUE(FSSDK::Server::IsStarted());
        FSSDK::Server::ResetForTesting();
    }
    Tallix::ServerDaemon::SetMaker(previous);
}

TEST_F(MainWindowTest, CloseSavesSettingsAndExitQuitsTheLoop)
{
    auto window = makeWindow();
    window->resize(990, 650);
    QCloseEvent event;
    QApplication::sendEvent(window.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(QSize(990, 650), QSettings().value("ApplicationSize").toSize());

    // Exit from the menu ends the application's loop after saving.
    window->resize(980, 640);
    // A close from the frame keeps the tools; Exit lets them go.
    EXPECT_TRUE(pGlobalToolManager_G);
    QTimer::singleShot(0, window.get(), &CMainWindow::SlotBeforeQuit);
    // A quit that never came would end the loop at this bound instead.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    bound.start(10000);
    EXPECT_EQ(0, QCoreApplication::exec());
    bound.stop();
    EXPECT_EQ(QSize(980, 640), QSettings().value("ApplicationSize").toSize());
    EXPECT_FALSE(pGlobalToolManager_G) << "Exit kept the process-wide tool manager";
}

// What the side dock asks of the page reaches the view, and the view's end
// of a page rename reaches the side dock.
TEST_F(MainWindowTest, TheSideDocksRequestsReachTheViewAndTheViewsRenameEndReachesTheDock)
{
    auto window = makeWindow();
    auto* view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_NE(nullptr, view);
    emit window->sideDock()->setDropOnSelf();
    EXPECT_TRUE(view->dropOnSelf());

    int renameEnds = 0;
    QObject::connect(window->sideDock(), &OVSidePageDockWidget::finishRenamingPage, [&renameEnds] { ++renameEnds; });
    emit view->finishRenamingPage(0);
    EXPECT_EQ(1, renameEnds);

    emit window->sideDock()->notifyCreateNewTheme();
    EXPECT_TRUE(OVAppInfo::applicationInfo()->inThemeMode);
    window->getThemeController()->SlotCancelClicked();
}

TEST_F(MainWindowTest, DelayedStartupActionsRunOnceTheLoopRuns)
{
    auto window = makeWindow();
    window->show();
    EXPECT_NE(window->whiteboardView(), window->focusWidget());
    runEventLoopOnce();
    EXPECT_EQ(window->whiteboardView(), window->focusWidget());
}

TEST_F(MainWindowTest, StoredGuideSettingsReachTheDocumentViewState)
{
    {
        QSettings settings;
        settings.setValue("AlignmentShowGuides", true);
        settings.setValue("AlignmentSnap", true);
        settings.setValue("AlignmentShowVert", true);
        settings.setValue("AlignmentShowHorz", false);
        settings.setValue("AlignmentColor", QColor(10, 20, 30));
    }
    auto window = makeWindow();
    ASSERT_TRUE(window->currentDocument());
    const auto state = window->currentDocument()->GetDocUIState();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->ShowGuides());
    EXPECT_TRUE(state->Snap());
    EXPECT_TRUE(state->ShowCenterVertGuide());
    EXPECT_FALSE(state->ShowCenterHorzGuide());
    EXPECT_EQ(0x1E140Aul, state->GuideColor());
}
