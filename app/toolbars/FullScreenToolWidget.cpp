/*
 * Wraps one toolbar in a layout without margins and turns the closing of its window into a trigger
 * of the main window's full-screen action.
 */
#include "FullScreenToolWidget.h"

#include "FullScreenToolBar.h"
#include "MainWindow.h"
#include "OVAppInfo.h"

#include <QAction>
#include <QCloseEvent>
#include <QVBoxLayout>

FullScreenToolWidget::FullScreenToolWidget(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout)
{
    m_toolBar = new FullScreenToolBar(this);
    m_layout->addWidget(m_toolBar);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setLayout(m_layout);
    setWindowFlags(OVAppInfo::isRunningUnderGnome() ? Qt::Dialog : Qt::Tool);
}

FullScreenToolWidget::~FullScreenToolWidget() = default;

void FullScreenToolWidget::setToolBar(FullScreenToolBar* toolBar)
{
    if (m_toolBar == toolBar)
        return;
    if (m_toolBar) {
        m_layout->removeWidget(m_toolBar);
        // Pointers obtained earlier from getToolBar() are invalid after this, so callers must
        // fetch the toolbar again.
        delete m_toolBar;
    }
    m_toolBar = toolBar;
    if (!m_toolBar)
        return;
    m_layout->addWidget(m_toolBar);
    m_toolBar->setParent(this);
    // Qt hides a widget when its parent changes, so it needs an explicit show.
    m_toolBar->show();
}

void FullScreenToolWidget::closeEvent(QCloseEvent* event)
{
    // The window switches from the event loop and deletes this widget
    // there, never inside this handler.
    CMainWindow* window = CMainWindow::instance();
    // Outside full screen the action is left alone, so a close then triggers no switch.
    if (QAction* action = window && window->IsFullScreen() ? window->getFullScreenAction() : nullptr)
        action->activate(QAction::Trigger);
    event->accept();
}
