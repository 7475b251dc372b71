#include "FoliosetStartup.h"

#include "AnnotationKinds.h"
#include "EnhancedFlash.h"
#include "ExternalDataFactory.h"
#include "GalleryItemFlashDropReader.h"
#include "GtkStartup.h"
#include "HWRManager.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVCommandArgs.h"
#include "OVLocale.h"
#include "globals.h"

#include <QApplication>
#include <QBitmap>
#include <QSplashScreen>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstring>

#include <langinfo.h>

static void initPropertyResources()
{
    Q_INIT_RESOURCE(libPropQt);
}

void useUtf8CharacterLocale()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setlocale(LC_CTYPE, "C.UTF-8");
}

int runFolioset(int& argc, char** argv)
{
    // Kept until the process ends: the XML, XPath and RDF libraries stay up.
    new Tallix::Globals;

    prepareQtForGtk();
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
    const QString languageFolder = OVAppInfo::applicationLanguagePath(QStringLiteral("Folioset"));
    OVLocale::LoadExplicitTranslator(QStringLiteral("Folioset"), languageFolder, &app, true);

    const QPixmap splashPicture = OVAppInfo::getResource<QPixmap>(QStringLiteral("splash.png"));
    QSplashScreen splash(splashPicture, Qt::WindowFlags());
    if (!splashPicture.isNull())
        splash.setMask(splashPicture.mask());
    if (!args.shouldMinimize())
        splash.show();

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

    {
        CMainWindow window(nullptr, args);
        if (args.shouldMinimize()) {
            window.showMinimized();
        } else {
            window.show();
            splash.close();
        }

        // Test hook: closes the window once the event loop has started, as
        // the user would, so that a run can be checked from start to end.
        if (qEnvironmentVariableIsSet("FOLIOSET_TEST_CLOSE_AFTER_START"))
            QTimer::singleShot(0, &window, &QWidget::close);

        app.exec();

        EnhancedFlash::Shutdown();
    }
    return 0;
}
