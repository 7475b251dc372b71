// What the main toolbar and its controller need of the main window: the
// area of the contextual toolbar, the theme view that makes room for it,
// the toolbar's dock side, the auto-hide setting, activation and the
// measurement-tool insertions. The main window's own answers live in
// MainToolBarWindow.cpp; tests give a window of their own.
#pragma once

#include <memory>

class CMainWindow;
class QWidget;

class IMainToolBarWindow
{
public:
    virtual ~IMainToolBarWindow() = default;

    // The contextual toolbar's area outside theme editing; null for none.
    virtual QWidget* whiteboardView() = 0;
    // The theme view that wraps the whiteboard while a theme is edited; it
    // gives up a strip of its rectangle for the contextual toolbar.
    virtual QWidget* themeView() = 0;
    // The contextual toolbar showed, hid or moved while a theme is edited.
    virtual void contextualToolbarUpdated() = 0;
    virtual bool isMainToolBarAtBottom() = 0;
    virtual bool isAutoHideContextualToolbarOn() = 0;
    // Whether the main window is the application's active window.
    virtual bool isActiveWindow() = 0;
    // 0 ruler, 1 protractor, 2 Geodreieck, 3 compass, on the current page.
    virtual void insertMeasurementTool(int which) = 0;

    // The answers of the real main window.
    static std::shared_ptr<IMainToolBarWindow> forMainWindow(CMainWindow* window);
};
