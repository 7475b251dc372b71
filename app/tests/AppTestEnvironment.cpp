// One widget application for all tests of this program, with every settings
// store, the home folder and the install folder in a private temporary tree.
#include "AppTestEnvironment.h"

#include "AnnotationKinds.h"
#include "FSSDKServer.h"
#include "FSSDKSettings.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVSidePageDockWidget.h"
#include "PointerInputEventInfo.h"
#include "ServerDiscovery.h"
#include "globals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QSettings>
#include <QTest>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

QTemporaryDir* tree = nullptr;

class AppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        tree = new QTemporaryDir;
        const QString root = tree->path();
        QDir().mkpath(root + "/home");
        QDir().mkpath(root + "/config");
        QDir().mkpath(root + "/install/tools");
        QDir().mkpath(root + "/usertmp");
        setenv("HOME", (root + "/home").toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit().constData(), 1);
        setenv("XDG_STATE_HOME", (root + "/state").toLocal8Bit().constData(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").toLocal8Bit().constData(), 1);
        // The temporary folder is the process's own too: documents made
        // without a main window keep their working folders there, and
        // test processes running side by side must not meet in one.
        QDir().mkpath(root + "/tmp");
        setenv("TMPDIR", (root + "/tmp").toLocal8Bit().constData(), 1);
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, root + "/config");
            QSettings::setPath(format, QSettings::SystemScope, root + "/system");
        }
        setlocale(LC_NUMERIC, "C");
        // Main windows are endpoints of the window-message channel: their
        // discovery stays on 127.0.0.1 and sends nothing.
        CServerDiscovery::SetDiscoveryAddress("127.0.0.1", 0);
        new Tallix::Globals;
        OVAppInfo::setApplicationPathForTesting(root + "/install");
        // Instance file, temporary folders and recovery folders stay here.
        CMainWindow::setUserTemporaryFolderForTesting(
            COrvelDirectoryPath(CAtlString(AppTestEnvironment::userTemporaryFolder())));
        OVAppInfo::applicationInfo();
        // Gallery tests set up the collections they need themselves: the
        // side docks of these tests never start the gallery's loading.
        OVSidePageDockWidget::setGalleryStarter([] {});
        // The last-input records live in blocks shared between processes,
        // keyed by a file: tests running side by side, or a board service on
        // the machine, would otherwise change which pointer spoke last.
        QDir().mkpath(root + "/pointerkeys");
        for (const char* name : {"board", "own"})
            QFile(root + "/pointerkeys/" + name).open(QIODevice::WriteOnly);
        AppTestEnvironment::usePrivatePointerRecords();
    }

    void TearDown() override
    {
        delete tree;
        tree = nullptr;
    }
};

::testing::Environment* const appEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace

QString AppTestEnvironment::root()
{
    return tree ? tree->path() : QString();
}

void AppTestEnvironment::usePrivatePointerRecords()
{
    // The records keep the names' addresses: the strings live as long as the process.
    static std::string board, own;
    board = (root() + "/pointerkeys/board#OrvelBoardService.LastMouseEventInfo").toStdString();
    own = (root() + "/pointerkeys/own#OrvelFolioset.LastPointerInputEventInfo").toStdString();
    PointerInputEventRecords::SetBlockNames(board.c_str(), own.c_str());
}

QString AppTestEnvironment::userTemporaryFolder()
{
    return root() + "/usertmp";
}

QString AppTestEnvironment::installFolder()
{
    return root() + "/install";
}

void AppTestEnvironment::clearSettings()
{
    QSettings().clear();
    QSettings(OVAppInfo::DefaultOrganizationName, QString()).clear();
    QSettings(QSettings::SystemScope, OVAppInfo::DefaultOrganizationName, QStringLiteral("Dudorivo Vevir")).clear();
}

void AppTestEnvironment::resetForNewWindow()
{
    clearSettings();
    // The toolbar layout a previous window saved beside the settings.
    QFile::remove(QString(MainToolBar::toolbarFilePath()));
    FSSDK::Settings::ClearForTesting();
    FSSDK::Server::ResetForTesting();
    // Windows of tests listen where the system says, not on the well-known port.
    FSSDK::Server::SetFirstPortForTesting(0);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

OVCommandArgs AppTestEnvironment::quietStartArguments()
{
    char name[] = "folioset";
    char welcome[] = "--nowelcomecenter";
    char* argv[] = {name, welcome, nullptr};
    return OVCommandArgs(2, argv);
}

bool AppTestEnvironment::showQuietWindow(std::unique_ptr<CMainWindow>& window, const QSize& size)
{
    resetForNewWindow();
    RegisterBuiltInAnnotationKinds();
    window.reset(new CMainWindow(nullptr, quietStartArguments()));
    window->resize(size);
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

WarningCatcher* WarningCatcher::s_current = nullptr;

WarningCatcher::WarningCatcher()
{
    s_current = this;
    m_previous = qInstallMessageHandler(&WarningCatcher::handler);
}

WarningCatcher::~WarningCatcher()
{
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

void WarningCatcher::handler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (s_current && type == QtWarningMsg)
        s_current->messages.append(text);
}
