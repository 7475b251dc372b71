// The capture tool: a floating toolbar of captures, or one capture from the
// command line; a second start hands its request to the running instance.
#include "CaptureAnnotationKinds.h"
#include "CaptureController.h"
#include "CaptureTranslatorLoader.h"
#include "DiscoverySetting.h"
#include "GtkStartup.h"
#include "IPCChannel.h"
#include "ProcessInstanceCount.h"

#include <QApplication>

#include <chrono>
#include <thread>

int main(int argc, char* argv[])
{
    // Flash objects run the player in GTK windows inside the tool's own.
    prepareQtForGtk();
    QApplication application(argc, argv);
    initGtk(argc, argv);
    // The toolbar's close handler ends the program.
    application.setQuitOnLastWindowClosed(false);

    const int running = GetProcessInstanceCount("Screen Snapper");
    const QString option = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int kind = CCaptureController::KindOfOption(option);
    if (option.isEmpty() && running > 1)
        return 0;
    if (!option.isEmpty() && running >= 2)
    {
        if (kind)
            CIPCClient::PostMessage(FindWindow(L"SnapperWndClass"), CCaptureController::MessageOfKind(kind), nullptr, 0);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return 0;
    }

    QCoreApplication::setApplicationName(QStringLiteral("ScreenSnapper"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvel Technologies"));
    OVLocale::SetProjectName(QStringLiteral("Folioset"));
    capture::LoadTranslator(eFoliosetToolApps, application, L"FoliosetTools");
    // Flash and document-camera objects handed over as XML are the tool's own kinds.
    capture::RegisterCaptureAnnotationKinds();

    // The main program's discovery, before the tool's endpoint and board
    // client exist.
    CDiscoverySetting::Use();
    // The tool speaks to the board service with its own, newer client.
    CCaptureController::UseCaptureBoardClient();
    CCaptureController controller;
    if (option.isEmpty())
    {
        controller.ShowWnd(true);
    }
    else if (kind)
    {
        controller.setMode(CCaptureController::COMMAND_LINE_MODE);
        controller.OnCapture(kind);
    }
    else
    {
        return 0;
    }
    return application.exec();
}
