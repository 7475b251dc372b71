/*
 * Hands Escape to the main window's full-screen action and lets that action do the switching; the
 * toolbar itself changes no window state.
 */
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

FullScreenToolBar::~FullScreenToolBar() = default;

void FullScreenToolBar::finishFullScreen()
{
    CMainWindow* window = CMainWindow::instance();
    // Without a main window or its action, Escape is consumed and nothing else happens.
    if (QAction* action = window ? window->getFullScreenAction() : nullptr)
        action->activate(QAction::Trigger);
}

void FullScreenToolBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        finishFullScreen();
        return;
    }
    // Other keys go on to the parent.
    QWidget::keyPressEvent(event);
}
