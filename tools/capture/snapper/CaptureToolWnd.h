// The capture tool's floating toolbar: a caption bar with its menu, the
// four capture buttons from the layout and the "Capture to new page" box.
// Closing it ends the program.
#pragma once

#include "OrvelToolWindow.h"

class CCaptureController;
class QAction;
class QCheckBox;
class QMenu;

class CCaptureToolWnd : public COrvelToolWindow
{
    Q_OBJECT

public:
    // The caption menu's entries, by the number each action carries.
    enum MenuEntry
    {
        MENU_MINIMIZE = 0,
        MENU_CLOSE = 1,
        MENU_NEW_PAGE = 2,
        MENU_SMALL_VIEW = 3,
        MENU_ABOUT = 4
    };

    explicit CCaptureToolWnd(CCaptureController* controller);
    ~CCaptureToolWnd() override;

    void CreateToolWindow(CLayoutModel* model) override;
    QMenu* CreateCaptionMenu();
    void SetSmallView(bool small);
    bool IsSmallView() const { return m_smallView; }
    bool IsCaptureToNewPage() const;
    void ResizeLayout();

    QCheckBox* NewPageCheckBox() const { return m_newPageCheck; }
    QAction* NewPageAction() const { return m_newPageAction; }
    QAction* SmallViewAction() const { return m_smallViewAction; }

public slots:
    void SetIsCaptureToNewPage(bool on);
    void OnTimeout();
    void OnMenuTrigger(QAction* action);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* m_newPageCheck = nullptr;
    CCaptureController* m_captureController;
    QMenu* m_captionMenu = nullptr;
    bool m_smallView = false;
    QAction* m_newPageAction = nullptr;
    QAction* m_smallViewAction = nullptr;
};
