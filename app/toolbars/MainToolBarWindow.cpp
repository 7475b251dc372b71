/*
 * Answers the main toolbar's questions about the window around it and passes its requests on to
 * the window's views. Each call starts from a guarded window pointer and goes on to the theme
 * controller, toolbar or document view it needs. If one of these is missing, the answer is null or
 * false, or the request is dropped. Callers get the host from the factory at the end and see only
 * the interface.
 */
#include "IMainToolBarWindow.h"

#include "FoliosetThemeMode.h"
#include "FoliosetThemeView.h"
#include "IDocumentCommandsView.h"
#include "MainToolBar.h"
#include "MainWindow.h"

#include <QApplication>
#include <QPointer>

namespace {

class MainWindowToolBarHost : public IMainToolBarWindow
{
public:
    explicit MainWindowToolBarHost(CMainWindow* window)
        : m_window(window)
    {
    }

    QWidget* whiteboardView() override { return m_window ? m_window->getWhiteBoardView() : nullptr; }

    QWidget* themeView() override
    {
        FoliosetThemeController* themes = m_window ? m_window->getThemeController() : nullptr;
        return themes ? themes->getThemeView() : nullptr;
    }

    void contextualToolbarUpdated() override
    {
        if (FoliosetThemeController* themes = m_window ? m_window->getThemeController() : nullptr)
            themes->contextualToolbarUpdated();
    }

    bool isMainToolBarAtBottom() override
    {
        MainToolBar* toolbar = m_window ? m_window->getMainToolBar() : nullptr;
        return toolbar && m_window->toolBarArea(toolbar) == Qt::BottomToolBarArea;
    }

    bool isAutoHideContextualToolbarOn() override
    {
        return m_window && m_window->IsAutoHideContextualToolbarOn();
    }

    // False while another window of the application, such as a dialog, is the active one.
    bool isActiveWindow() override { return m_window && QApplication::activeWindow() == m_window; }

    void insertMeasurementTool(int which) override
    {
        IDocumentCommandsView* view = m_window ? m_window->documentCommandsView() : nullptr;
        if (!view)
            return;
        // A number outside 0 to 3 inserts nothing.
        switch (which) {
        case 0:
            view->SlotInsertRuler();
            break;
        case 1:
            view->SlotInsertProtractor();
            break;
        case 2:
            view->SlotInsertGeodreieck();
            break;
        case 3:
            view->SlotInsertCompass();
            break;
        default:
            break;
        }
    }

private:
    // Does not own the window. Qt clears it when the window is destroyed, so a host that lives
    // longer stays usable.
    QPointer<CMainWindow> m_window;
};

} // namespace

std::shared_ptr<IMainToolBarWindow> IMainToolBarWindow::forMainWindow(CMainWindow* window)
{
    return std::make_shared<MainWindowToolBarHost>(window);
}
