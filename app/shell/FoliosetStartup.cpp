#include "FoliosetStartup.h"

#include "AnnotationKinds.h"
#include "DiscoverySetting.h"
#include "EnhancedFlash.h"
#include "ExternalDataFactory.h"
#include "Gallery.h"
#include "GalleryDownload.h"
#include "GalleryItemFlashDropReader.h"
#include "GtkStartup.h"
#include "HWRManager.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVCommandArgs.h"
#include "OVLocale.h"
#include "SharedMemFlag.h"
#include "globals.h"
#include "ruby_core.h"

#include <QApplication>
#include <QBitmap>
#include <QFile>
#include <QSplashScreen>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include <langinfo.h>
#include <sys/stat.h>

static void initPropertyResources()
{
    Q_INIT_RESOURCE(libPropQt);
}

// Everything the program shows is drawn by the raster engine; left alone,
// the X platform plug-in loads its GL integration and the GL driver for the
// first window, which costs about 50 MB and a tenth of a second at start.
static void useRasterOnlyWindows()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

// The menus are the window's own. A desktop's global menu bar would be
// looked up over the session bus while the first menu bar is made, and a
// bus that does not answer holds the start-up for its whole timeout.
static void useOwnMenuBars()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
}

// Qt's network-bearer manager, started by the first network access manager,
// looks at every network interface every ten seconds for the life of the
// program; nothing here follows the machine's networks, so an idle program
// is not woken for it.
static void avoidNetworkBearerPolling()
{
    if (!qEnvironmentVariableIsSet("QT_BEARER_POLL_TIMEOUT"))
        qputenv("QT_BEARER_POLL_TIMEOUT", QByteArray::number(std::numeric_limits<int>::max()));
}

QByteArray sessionBusAddressForStart(const QByteArray& address, const QString& runtimeFolder)
{
    if (!address.isEmpty())
        return address;
    if (!runtimeFolder.isEmpty()) {
        struct stat info;
        if (::stat(QFile::encodeName(runtimeFolder + QStringLiteral("/bus")).constData(), &info) == 0 &&
            S_ISSOCK(info.st_mode))
            return QByteArray();
    }
    return QByteArrayLiteral("disabled:");
}

static void avoidStartingASessionBus()
{
    const QByteArray address = sessionBusAddressForStart(qgetenv("DBUS_SESSION_BUS_ADDRESS"),
                                                         QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")));
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

void useUtf8CharacterLocale()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setlocale(LC_CTYPE, "C.UTF-8");
}

std::unique_ptr<QSplashScreen> showSplash(bool shown)
{
    const QPixmap picture = OVAppInfo::getResource<QPixmap>(QStringLiteral("splash.png"));
    std::unique_ptr<QSplashScreen> splash(new QSplashScreen(picture, Qt::WindowFlags()));
    if (!picture.isNull())
        splash->setMask(picture.mask());
    if (shown)
        splash->show();
    return splash;
}

void closeSplash(std::unique_ptr<QSplashScreen>& splash)
{
    if (!splash)
        return;
    splash->close();
    // Its picture and window surface would otherwise stay for the program's
    // whole life, hidden.
    splash.reset();
}

void endGalleryDownloads()
{
    CGalleryDownload::CleanUp();
}

int runFolioset(int& argc, char** argv)
{
    // Kept until the process ends: the XML, XPath and RDF libraries stay up.
    new Tallix::Globals;

    prepareQtForGtk();
    useRasterOnlyWindows();
    useOwnMenuBars();
    avoidStartingASessionBus();
    avoidNetworkBearerPolling();
    QApplication app(argc, argv);
    initGtk(argc, argv);

    OVCommandArgs args(argc, argv);
    if (args.showHelp()) {
        std::fputs(OVCommandArgs::helpText().toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return 1;
    }

    initPropertyResources();

    OVAppInfo::applicationInfo();
    // Before any board client or channel endpoint exists.
    CDiscoverySetting::Use();
    const QString languageFolder = OVAppInfo::applicationLanguagePath(QStringLiteral("Folioset"));
    OVLocale::LoadExplicitTranslator(QStringLiteral("Folioset"), languageFolder, &app, true);

    std::unique_ptr<QSplashScreen> splash = showSplash(!args.shouldMinimize());

    setlocale(LC_NUMERIC, "C");
    useUtf8CharacterLocale();

    EnhancedFlash::Initialize();
    // Pages can neither make nor read text and ink objects before their kinds
    // are known to the object factory.
    RegisterBuiltInAnnotationKinds();
    // Copies, pastes and drops are rendered and read by the document
    // services.
    ExternalDataFactory::InstallDocumentServices();
    // Flash movies read the gallery items dropped on them through it.
    CGalleryItemFlashDropReader::Install();

    CAtlArray<DWORD> boardLanguages;
    CHWRManager::GetBoardInstallLanguage(
        boardLanguages, CAtlString(L"Software\\Orvel Technologies\\Folioset Software\\Install Information"),
        CAtlString(L"FoliosetExePath"));
    CHWRManager::InitInstance(boardLanguages);

    // The side dock starts the gallery, which loads its collections on its
    // own worker while the window comes up.
    {
        CMainWindow window(nullptr, args);
        if (args.shouldMinimize())
            window.showMinimized();
        else
            window.show();
        closeSplash(splash);

        // Test hook: closes the window once the event loop has started, as
        // the user would, so that a run can be checked from start to end.
        if (qEnvironmentVariableIsSet("FOLIOSET_TEST_CLOSE_AFTER_START"))
            QTimer::singleShot(0, &window, &QWidget::close);

        // Tells programs outside the suite that the program runs.
        SetSharedMemFlagValue(1);
        app.exec();

        // While the window and its documents still exist: a download that
        // ends now must not reach them afterwards.
        endGalleryDownloads();
        EnhancedFlash::Shutdown();
    }
    Scripting::release_script_objects();
    CGallery::Uninitialize();
    return 0;
}
