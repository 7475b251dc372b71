#include "FullScreenToolBar.h"

#include "MainWindow.h"

#include <QAction>
#include <QKeyEvent>

FullScreenToolBar::FullScreenToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(24, 24));
}

void FullScreenToolBar::keyPressEvent(QKeyEvent* event)
{
    CMainWindow* window = CMainWindow::instance();
    if (event->key() == Qt::Key_Escape && window && window->getFullScreenAction()) {
        window->getFullScreenAction()->trigger();
        return;
    }
    QToolBar::keyPressEvent(event);
}
