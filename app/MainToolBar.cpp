#include "MainToolBar.h"

#include "MainWindow.h"

MainToolBar::MainToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("MainToolBar"));
}

void MainToolBar::saveToDefaultFile()
{
    // The layout has nothing of the user's own until the toolbar is built
    // from its markup document.
}

int MainToolBar::OnWhiteboardActivated(int x, int y)
{
    CMainWindow* window = CMainWindow::instance();
    if (!window || !window->autoHideContextualToolbar() || !m_pContextualToolBar ||
        !m_pContextualToolBar->isVisible())
        return 0;
    const QPoint touched = window->getWhiteBoardView()->mapToGlobal(QPoint(x, y));
    const QRect area(m_pContextualToolBar->mapToGlobal(QPoint(0, 0)), m_pContextualToolBar->size());
    if (area.contains(touched))
        return 1;
    m_pContextualToolBar->hide();
    return 0;
}
