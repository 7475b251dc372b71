// What the spotlight and the screen shade do alike before their cover
// appears: tell one screen from several, and let the user choose a screen
// with the display picker when there are several.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class CDisplayPickerDlg;
class QCoreApplication;
class QWidget;

class ScreenToolController : public QObject
{
    Q_OBJECT

public:
    // 0 one screen; 1 several forming one virtual desktop; 2 several separate.
    enum ScreenKind
    {
        OneScreen = 0,
        VirtualDesktop = 1,
        SeparateScreens = 2
    };

    ~ScreenToolController() override;

    static int ScreenKindOf(int screenCount, bool virtualDesktop);
    void FindScreenType();
    // Runs the picker until it closes (only for several screens).
    void ShowMonitorDlg(const QString& prompt);

    int ScreenKindFound() const { return m_screenKind; }
    int ChosenScreen() const { return m_screen; }
    bool Cancelled() const { return m_cancelled; }
    // The chosen screen's rectangle (the first screen's when it is unknown).
    QRect ChosenScreenGeometry() const;
    CDisplayPickerDlg* Picker() const { return m_picker; }
    // Puts the window on the chosen screen and over its whole rectangle;
    // separate X screens each start at (0, 0), so the place alone cannot
    // tell them apart.
    void PlaceOnChosenScreen(QWidget* window) const;

public slots:
    void OnScreenNumberSignal(int screen);
    void OnCancelMonitorDlgSignal();

protected:
    ScreenToolController();

    // The program: the picker when there are several screens, then the
    // tool's window unless the picker was cancelled.
    void Run();
    virtual void ShowPicker() = 0;
    virtual void ShowToolWindow() = 0;
    // Places the window (which signals Closed() when it closes) on the
    // chosen screen, shows it and runs the event loop until it closes.
    void RunUntilClosed(QWidget* window, bool fullScreen);

private:
    int m_screenKind = OneScreen;
    CDisplayPickerDlg* m_picker = nullptr;
    int m_screen = 0;
    bool m_cancelled = false;
};

// The screen tools' common start: the project's name and the tools'
// translator for the product's language.
void PrepareScreenTool(QCoreApplication* application);

// The windows' images live in the library; each window calls this first.
void InitScreenToolsResources();

// True when the screens form one virtual desktop.
bool IsVirtualDesktop();
// The rectangle of the screen by number; the first screen's for a number
// the toolkit does not know.
QRect ScreenGeometry(int screen);
