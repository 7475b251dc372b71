/*
 * Carries a screen tool from start to finish: Run classifies the screens, has the subclass show
 * the picker when there are several, and then the tool's window unless the user cancelled. The
 * picker answers by signals while its exec() is still running, and the two slots store the answer
 * in m_screen and m_cancelled, which Run and the placing code read afterwards. The free functions
 * at the end need a running QGuiApplication.
 */
#include "ScreenToolController.h"

#include "DisplayPickerDlg.h"
#include "OVLocale.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QX11Info>

void InitScreenToolsResources()
{
    Q_INIT_RESOURCE(screentools);
}

// Until the user picks a screen, the tool takes the X screen the application runs on, or screen 0
// on other platforms.
ScreenToolController::ScreenToolController()
    : m_screen(QX11Info::isPlatformX11() ? QX11Info::appScreen() : 0)
{
}

ScreenToolController::~ScreenToolController()
{
    delete m_picker;
}

int ScreenToolController::ScreenKindOf(int screenCount, bool virtualDesktop)
{
    // The count decides first: one screen with virtualDesktop true is still OneScreen, so no
    // picker appears.
    if (screenCount > 1)
        return virtualDesktop ? VirtualDesktop : SeparateScreens;
    return OneScreen;
}

void ScreenToolController::FindScreenType()
{
    m_screenKind = ScreenKindOf(QGuiApplication::screens().size(), IsVirtualDesktop());
}

void ScreenToolController::ShowMonitorDlg(const QString& prompt)
{
    QString text = prompt;
    // A top-level window: one desktop widget spans all screens and cannot
    // stand for the current screen as a parent.
    m_picker = new CDisplayPickerDlg(text, QGuiApplication::screens().size(), nullptr);
    connect(m_picker, &CDisplayPickerDlg::ScreenNumber, this, &ScreenToolController::OnScreenNumberSignal);
    connect(m_picker, &CDisplayPickerDlg::CancelMonitorDlg, this, &ScreenToolController::OnCancelMonitorDlgSignal);
    m_picker->setWindowFlags(m_picker->windowFlags() | Qt::WindowStaysOnTopHint);
    m_picker->exec();
}

QRect ScreenToolController::ChosenScreenGeometry() const
{
    return ScreenGeometry(m_screen);
}

void ScreenToolController::Run()
{
    FindScreenType();
    if (m_screenKind != OneScreen)
        ShowPicker();
    if (!m_cancelled)
        ShowToolWindow();
}

void ScreenToolController::RunUntilClosed(QWidget* window, bool fullScreen)
{
    PlaceOnChosenScreen(window);
    QEventLoop loop;
    // The window is a plain QWidget here, whose static type has no Closed(), so the connection
    // goes by name and is checked only at run time.
    connect(window, SIGNAL(Closed()), &loop, SLOT(quit()));
    if (fullScreen)
        window->showFullScreen();
    else
        window->show();
    loop.exec();
}

void ScreenToolController::PlaceOnChosenScreen(QWidget* window) const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // winId() forces the native window into being; before that windowHandle() is null and the
    // screen could not be set.
    window->winId();
    if (window->windowHandle() && m_screen >= 0 && m_screen < screens.size())
        window->windowHandle()->setScreen(screens.at(m_screen));
    window->setGeometry(ChosenScreenGeometry());
}

void ScreenToolController::OnScreenNumberSignal(int screen)
{
    m_screen = screen;
    if (m_picker)
        m_picker->close();
}

void ScreenToolController::OnCancelMonitorDlgSignal()
{
    m_cancelled = true;
}

void PrepareScreenTool(QCoreApplication* application)
{
    OVLocale::SetProjectName(QStringLiteral("Folioset"));
    OVLocale::LoadTranslator(eFoliosetToolApps, application);
}

bool IsVirtualDesktop()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // virtualSiblings() includes the primary screen itself, so one entry means it stands alone.
    return primary && primary->virtualSiblings().size() > 1;
}

QRect ScreenGeometry(int screen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QRect();
    return screens.at(screen >= 0 && screen < screens.size() ? screen : 0)->geometry();
}
