#include "FullScreenToolWidget.h"

#include "FullScreenToolBar.h"
#include "MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QVBoxLayout>

FullScreenToolWidget::FullScreenToolWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setToolBar(new FullScreenToolBar(this));
}

void FullScreenToolWidget::setToolBar(FullScreenToolBar* toolBar)
{
    if (m_toolBar == toolBar)
        return;
    delete m_toolBar;
    m_toolBar = toolBar;
    if (!m_toolBar)
        return;
    m_layout->addWidget(m_toolBar);
    m_toolBar->show();
}

void FullScreenToolWidget::closeEvent(QCloseEvent* event)
{
    CMainWindow* window = CMainWindow::instance();
    if (window && window->IsFullScreen() && window->getFullScreenAction()) {
        // Leaving full screen removes this widget.
        event->ignore();
        window->getFullScreenAction()->trigger();
        return;
    }
    QWidget::closeEvent(event);
}
