/*
 * Turns drag positions into a delayed tab choice. startHoverTimer notes the tab under the pointer
 * and starts a single-shot timer, whose timeout emits setTabIndex unless invalidateHover came
 * first.
 */
#include "TabDragHandler.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

TabDragHandler::TabDragHandler(QTabWidget* tabs) : m_tabs(tabs)
{
    init();
}

TabDragHandler::TabDragHandler(QTabBar* strip) : m_strip(strip)
{
    init();
}

void TabDragHandler::init()
{
    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TabDragHandler::slotHoverTimeout);
}

bool TabDragHandler::startHoverTimer(QPoint position)
{
    QTabBar* strip = m_strip;
    // For a tab widget the strip is the child under the pointer, so the position must be mapped
    // into its coordinates before tabRect is asked.
    if (m_tabs) {
        strip = qobject_cast<QTabBar*>(m_tabs->childAt(position));
        if (strip)
            position = strip->mapFrom(m_tabs, position);
    }
    if (!strip) {
        invalidateHover();
        return false;
    }
    for (int i = 0; i < strip->count(); ++i) {
        if (!strip->tabRect(i).contains(position))
            continue;
        if (i != m_hoverIndex) {
            m_hoverIndex = i;
            m_timer->start();
        }
        return true;
    }
    invalidateHover();
    return false;
}

void TabDragHandler::invalidateHover()
{
    m_timer->stop();
    m_hoverIndex = -1;
}

void TabDragHandler::slotHoverTimeout()
{
    if (m_hoverIndex == -1)
        return;
    // A tab widget's current tab needs no signal; a bare strip always sends it.
    if (m_strip || m_hoverIndex != m_tabs->currentIndex())
        emit setTabIndex(m_hoverIndex);
    m_hoverIndex = -1;
}
