/*
 * Carries a screen capture from its request to the finished picture. Requests come from the tool
 * window's buttons or over the message channel, and one table turns them into a capture kind.
 * OnCapture hides the tools and waits, then puts a view over each display, or for a full screen
 * goes on to the display picker when there are several. The finished picture lands in m_picture
 * and is passed to outputCaptureToFolioset; a cancel goes through returnControl instead. The views
 * are shared by these steps through m_displayViews, where a position is a display number, so the
 * list must be emptied before a new capture fills it.
 */
#include "CaptureController.h"

#include "AboutBoxDialog.h"
#include "CaptureBoardToolsLauncher.h"
#include "CaptureOBSDKInternal.h"
#include "CaptureToolWnd.h"
#include "CommandButton.h"
#include "DisplayPickerDlg.h"
#include "DisplayView.h"
#include "FrameworkResources.h"
#include "IPCChannel.h"
#include "LayoutModel.h"
#include "Preference.h"
#include "ProcessInstanceCount.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <thread>

// The program's icons, from a static library.
static void InitSnapperResources()
{
    // The linker can drop resources of a static library that nothing refers to, so they are
    // registered by name. The macro does not work inside a namespace, which is why this function
    // stands outside the one below.
    Q_INIT_RESOURCE(snapper);
}

namespace
{
const wchar_t* const kNewPageKey = L"CaptureToNewPage";
const int kGrabDelayMs = 1000;
const int kWholeDisplayDelayMs = 1000;
// Messages to the floating-tools program around a capture.
const unsigned int kHideFloatingTools = 0;
const unsigned int kShowFloatingTools = 5;

// Ties together the ways to ask for one kind of capture: the button's command number, the channel
// message and the command-line option. A new kind needs a row here to be found by the lookups
// below.
struct CaptureRequest
{
    int kind;
    int command;
    unsigned int message;
    const char* option;
    // Also the key under which the translation is looked up, so a changed text needs its
    // translations changed too.
    const char* text;
};

// In the order the string table is filled.
const CaptureRequest kRequests[] = {
    {CCaptureController::FULL_SCREEN_CAPTURE, 102, 116, "-screen", "Full Screen Snapper"},
    {CCaptureController::FREEHAND_CAPTURE, 117, 114, "-freeHand", "Freehand Capture"},
    {CCaptureController::WINDOW_CAPTURE, 103, 115, "-window", "Window Capture"},
    {CCaptureController::AREA_CAPTURE, 100, 113, "-area", "Area Capture"},
};
} // namespace

CCaptureController::CCaptureController() : IIPCServerInterface(FindWindow(L"SnapperWndClass"))
{
    // Paths that begin with a colon are read from Qt resources, so registration comes before the
    // default layout and the window icon are loaded.
    InitFrameworkResources();
    InitSnapperResources();
    PopulateString();
    m_mode = TOOLBAR_MODE;
    m_toolWindow = new CCaptureToolWnd(this);

    const QString layoutFile = LayoutFilePath();
    // Creates the missing parent directories as well, and does nothing when they exist.
    QDir().mkpath(QFileInfo(layoutFile).absolutePath());
    SetLayoutFilePath(COrvelFilePath(CAtlString(layoutFile)));
    CLayoutModel* model = CLayoutModel::BuildModelFromFile(GetLayoutFilePath(), false);
    if (!model)
    {
        // Without a usable layout file the built-in layout is loaded, and the model is then built
        // again from the same path.
        LoadDefaultOVLFile(L":/defaultOVL");
        model = CLayoutModel::BuildModelFromFile(GetLayoutFilePath(), false);
    }
    SetActiveLayoutModel(model);

    if (m_toolWindow)
    {
        m_toolWindow->setWindowIcon(QIcon(QStringLiteral(":101")));
        m_toolWindow->CreateToolWindow(model);
        m_toolWindow->SetIsCaptureToNewPage(LoadIsCaptureToNewPage());
        m_toolWindow->move(m_toolWindow->LoadWindowPosition(0, 0));
    }
    m_floatingToolsHidden = false;
    // -1 stands for all displays together, here and in the functions that take a display number.
    m_selectedDisplay = -1;

    CAtlString prompt(QCoreApplication::translate("QObject", "Please select the display you would like to capture."));
    m_displayPicker = new CDisplayPickerDlg(prompt, true, m_toolWindow);
    // The slot has two forms: ScreenNumber brings a display index, while AllDisplays brings
    // nothing and reaches the form that passes on -1.
    connect(m_displayPicker, SIGNAL(ScreenNumber(int)), this, SLOT(OnDisplayPickerResult(int)));
    connect(m_displayPicker, SIGNAL(CancelMonitorDlg()), this, SLOT(OnCancelDisplayPicker()));
    connect(m_displayPicker, SIGNAL(AllDisplays()), this, SLOT(OnDisplayPickerResult()));

    // Counted once, at construction. GetEntireDesktopImage asks for the screens afresh, and so
    // checks its index against the list of views.
    m_displayCount = QGuiApplication::screens().size();
    // Requests from the channel's thread reach the captures on this one.
    connect(this, SIGNAL(Capture(int)), this, SLOT(OnCapture(int)), Qt::AutoConnection);
}

CCaptureController::~CCaptureController()
{
    // The tool window was created from the layout model, so it goes before the model does.
    delete m_toolWindow;
    m_toolWindow = nullptr;
    RemoveAllDisplayViews();
    CLayoutModel* model = GetActiveLayoutModel();
    // Cleared before the delete, so that the active model is at no time a dangling pointer.
    SetActiveLayoutModel(nullptr);
    delete model;
}

void CCaptureController::UseCaptureBoardClient()
{
    capture::COBSDKInternal::InstallAsSingleInstance();
}

int CCaptureController::KindOfOption(const QString& option)
{
    // A second spelling beside the table's "-freeHand"; the comparison is otherwise
    // case-sensitive. An unknown option gives 0.
    if (option == QLatin1String("-freehand"))
        return FREEHAND_CAPTURE;
    for (const CaptureRequest& request : kRequests)
        if (option == QLatin1String(request.option))
            return request.kind;
    return 0;
}

// The reverse of the lookup in OnIPCMessageReceived: WINDOW_CAPTURE gives 115, and 115 received
// there starts a WINDOW_CAPTURE. A kind outside the table gives 0.
unsigned int CCaptureController::MessageOfKind(int kind)
{
    for (const CaptureRequest& request : kRequests)
        if (request.kind == kind)
            return request.message;
    return 0;
}

QString CCaptureController::LayoutFilePath()
{
    return QDir::homePath() + QStringLiteral("/.config/Orvel Technologies/ScreenSnapperTools.ovl");
}

void CCaptureController::PopulateString()
{
    for (const CaptureRequest& request : kRequests)
        AddString(request.command, CAtlString(QCoreApplication::translate("QObject", request.text)));
}

void CCaptureController::ShowWnd(bool show)
{
    if (m_toolWindow)
        m_toolWindow->setVisible(show);
}

void CCaptureController::OnCommandButton(CCommandButton* button)
{
    // Views of an earlier capture go even when no button is given.
    RemoveAllDisplayViews();
    if (!button)
        return;
    for (const CaptureRequest& request : kRequests)
        if (request.command == button->CommandNumber())
            OnCapture(request.kind);
}

void CCaptureController::OnIPCMessageReceived(unsigned int message)
{
    for (const CaptureRequest& request : kRequests)
    {
        if (request.message == message)
        {
            // Set before the signal, because returnControl and endCommandLineRun later decide by
            // the mode.
            m_mode = CHANNEL_MODE;
            emit Capture(request.kind);
            return;
        }
    }
    // This number is looked up by name at run time, so it cannot be a row of the constant table.
    if (message == RegisterIPCMessage(L"UM_CAPTURE_FINISHED"))
        endCommandLineRun();
}

// The controller owns the views. Entries can be null after a full-screen choice, and deleting null
// does nothing.
void CCaptureController::RemoveAllDisplayViews()
{
    for (CDisplayView* view : m_displayViews)
        delete view;
    m_displayViews.clear();
}

void CCaptureController::showOverlay(CDisplayView* view)
{
    view->showFullScreen();
}

void CCaptureController::OnCapture(int kind)
{
    RemoveAllDisplayViews();
    // Remembers whether the message was delivered, so that returnControl asks the floating tools
    // to show again only if they were told to hide.
    m_floatingToolsHidden =
        CIPCClient::SendMessage(FindWindow(L"FloatBarWndClass"), kHideFloatingTools, nullptr, 0);
    ShowWnd(false);
    // Hidden windows must be off the screen before any pixel is grabbed.
    std::this_thread::sleep_for(std::chrono::milliseconds(kGrabDelayMs));
    // Views are appended in display order, which makes the position in the list the display
    // number. For a full screen no view is made yet, since the display is not chosen.
    for (int i = 0; i < m_displayCount; ++i)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (kind != FULL_SCREEN_CAPTURE)
        {
            auto* view = new CDisplayView(this, kind, i);
            m_displayViews.append(view);
            showOverlay(view);
        }
        // Override cursors form a stack, so each one set must be restored once.
        QApplication::restoreOverrideCursor();
    }
    if (kind != FULL_SCREEN_CAPTURE)
        return;
    if (m_displayCount == 1)
    {
        // With a single display there is nothing to choose.
        OnDisplayPickerResult(-1);
        return;
    }
    // Changing the flags of a window hides it, so show() has to follow. It returns at once, and
    // the choice arrives later through the picker's signals.
    m_displayPicker->setWindowFlags(m_displayPicker->windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint);
    m_displayPicker->show();
}

// Fills the list with one entry per display, null for those not chosen, to keep position and
// display number equal. With three displays, index 1 gives null, view, null; index -1 gives three
// views, of which only the first is shown with the message.
void CCaptureController::OnDisplayPickerResult(int index)
{
    m_selectedDisplay = index;
    CDisplayView* taken = nullptr;
    for (int i = 0; i < m_displayCount; ++i)
    {
        CDisplayView* view = index == -1 || i == index ? new CDisplayView(this, FULL_SCREEN_CAPTURE, i) : nullptr;
        m_displayViews.append(view);
    }
    const int takenIndex = index == -1 ? 0 : index;
    if (takenIndex >= 0 && takenIndex < m_displayViews.size())
        taken = m_displayViews.at(takenIndex);
    if (!taken)
        return;
    showOverlay(taken);
    taken->EnableCursor(false);
    taken->OpenCapturingMessage();
    // A timer and not a sleep, so the event loop runs on and can paint the view and its message in
    // the meantime. The display number waits in m_selectedDisplay, as the slot takes no argument.
    QTimer::singleShot(kWholeDisplayDelayMs, this, SLOT(DoFullScreenSnapper()));
}

void CCaptureController::OnDisplayPickerResult()
{
    OnDisplayPickerResult(-1);
}

void CCaptureController::OnCancelDisplayPicker()
{
    OnCaptureCancelled();
}

void CCaptureController::OnCaptureCancelled()
{
    returnControl();
    endCommandLineRun();
}

void CCaptureController::endCommandLineRun()
{
    // Queued, so that the exit runs in the application's own thread and after the current handler
    // has returned, even when the call comes from the channel's thread.
    if (m_mode == COMMAND_LINE_MODE)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                  Qt::QueuedConnection);
}

void CCaptureController::DoFullScreenSnapper()
{
    finishedAreaCapture(m_selectedDisplay);
}

// A number outside the list, or one whose entry is null, gives a null picture, which is still
// passed on.
void CCaptureController::finishedAreaCapture(int display)
{
    if (display == -1)
        m_picture = GetEntireDesktopImage();
    else if (display >= 0 && display < m_displayViews.size() && m_displayViews.at(display))
        m_picture = m_displayViews.at(display)->Picture();
    else
        m_picture = QImage();
    outputCaptureToFolioset();
}

// For a caller that already holds the finished picture; no view is consulted.
void CCaptureController::finishedAreaCapture(QImage picture)
{
    m_picture = picture;
    outputCaptureToFolioset();
}

// Joins the pictures of the views from left to right in screen order. Displays of 1920 by 1080 and
// 1280 by 1024 give a canvas of 3200 by 1080, with the second drawn from x = 1920 and the strip
// below it left transparent.
QImage CCaptureController::GetEntireDesktopImage()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    int width = 0;
    int height = 0;
    for (QScreen* screen : screens)
    {
        width += screen->geometry().width();
        height = std::max(height, screen->geometry().height());
    }
    QImage result(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so areas that no display covers must be cleared.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    int left = 0;
    for (int i = 0; i < screens.size(); ++i)
    {
        const QRect display = screens.at(i)->geometry();
        CDisplayView* view = i < m_displayViews.size() ? m_displayViews.at(i) : nullptr;
        // Side by side, each at its own top edge.
        if (view)
            painter.drawImage(QRect(QPoint(left, display.top()), display.size()), view->Picture(),
                              QRect(QPoint(0, 0), display.size()));
        // Advances for a missing view too, so the displays after it keep their places.
        left += display.width();
    }
    return result;
}

// The views are only hidden, and their pictures stay until RemoveAllDisplayViews runs for the next
// capture. A command-line run leaves the tool window hidden, as the program is about to end.
void CCaptureController::returnControl()
{
    for (CDisplayView* view : m_displayViews)
    {
        if (!view)
            continue;
        view->CloseCapturingMessage();
        view->hide();
    }
    if (m_floatingToolsHidden)
        CIPCClient::SendMessage(FindWindow(L"FloatBarWndClass"), kShowFloatingTools, nullptr, 0);
    if (m_mode != COMMAND_LINE_MODE)
        ShowWnd(true);
}

bool CCaptureController::isFoliosetRunning()
{
    return GetProcessInstanceCount("folioset") > 0;
}

bool CCaptureController::isFoliosetInstalled()
{
    capture::CBoardToolsLauncher launcher;
    return launcher.IsFoliosetInstalled();
}

void CCaptureController::startFoliosetToPaste()
{
    capture::CBoardToolsLauncher launcher;
    launcher.StartFolioset(6, true, L"--capture");
}

void CCaptureController::NotifyFolioset()
{
    // Sent as a message body of one integer: 1 for a new page, 0 otherwise or without a tool
    // window.
    int newPage = m_toolWindow && m_toolWindow->IsCaptureToNewPage() ? 1 : 0;
    CIPCClient::PostMessage(FindWindow(L"FoliosetWndClass"), RegisterIPCMessage(L"UM_RURUD_MARKER_PASTE"), &newPage,
                            1);
}

void CCaptureController::SaveIsCaptureToNewPage(bool on)
{
    WritePreferenceString(PREFERENCE_SCOPE_USER, kNewPageKey, L"Value", on ? L"true" : L"false");
}

bool CCaptureController::LoadIsCaptureToNewPage()
{
    // On when nothing has been saved yet, as the default is "true"; any other stored text than
    // exactly that counts as off.
    return GetPreferenceString(PREFERENCE_SCOPE_USER, kNewPageKey, L"Value", L"true", nullptr) == L"true";
}

void CCaptureController::OnAboutBox()
{
    if (!m_toolWindow)
        return;
    m_toolWindow->hide();
    capture::CBoardToolsLauncher launcher;
    const QString documentation = QString(launcher.GetExecutablePath(true)) + QStringLiteral("/Folioset/documentation");
    CAboutBoxQt::LaunchAboutBox(m_toolWindow, QCoreApplication::translate("QObject", "About Screen Snapper..."),
                                QCoreApplication::translate("QObject", "Orvel Screen Snapper"),
                                QCoreApplication::translate("QObject",
                                                            "Orvel Screen Snapper allows you to capture snapshots of "
                                                            "all or part of your Windows applications and place them "
                                                            "in the Orvel Folioset."),
                                documentation);
    m_toolWindow->show();
}
