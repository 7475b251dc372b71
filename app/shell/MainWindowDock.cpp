// Placement and width of the side dock in the main window's splitter.
#include "MainWindow.h"

#include "MainToolBar.h"
#include "OVAppInfo.h"
#include "OVGalleryTabWidget.h"
#include "OVGroupView.h"
#include "OVSidePageDockWidget.h"
#include "PropertiesTabView.h"
#include "TabBar.h"

#include <QLayout>
#include <QSplitter>
#include <QStackedWidget>

#include <algorithm>

void CMainWindow::moveDockedWidget(DockedState state)
{
    m_pSplitter->insertWidget(state == DockedRight ? 1 : 0, m_pSideDock);
    if (state == DockedRight)
        m_pSideDock->setTabsRight();
    else
        m_pSideDock->setTabsLeft();
}

void CMainWindow::setDockSize(int size)
{
    const int other = width() - size;
    if (m_dockedState == DockedLeft)
        m_pSplitter->setSizes(QList<int>() << size << other);
    else
        m_pSplitter->setSizes(QList<int>() << other << size);
}

void CMainWindow::slotResizedDock(int pos, int)
{
    const int tab = m_pSideDock->getTabWidget()->currentIndex();
    if (tab < 0 || tab >= m_tabWidths.size())
        return;
    m_tabWidths[tab] = m_dockedState == DockedLeft ? pos : width() - pos;
}

void CMainWindow::slotTabChanged(int tabIndex)
{
    // The Galix tab has no width of its own: it keeps the dock's width but
    // shows its content like every other tab.
    const bool galix = tabIndex == m_tabWidths.size() && tabIndex < m_pSideDock->getTabWidget()->count();
    if (tabIndex < 0 || (tabIndex >= m_tabWidths.size() && !galix))
        return;
    hideWidgetsInTabExcept(tabIndex);
    showWidgetsInTab(tabIndex);
    if (m_pSideDock->layout())
        m_pSideDock->layout()->invalidate();
    // Dragging the splitter stops where the panel would be cut; folding
    // away for auto-hide sets the strip's width as the minimum instead.
    const int whole = shownTabWidth();
    m_pSideDock->setMinimumWidth(std::max(whole, m_pSideTabStrip ? m_pSideTabStrip->width() : 0));
    if (!galix)
        setDockSize(std::max(m_tabWidths[tabIndex], whole));
}

void CMainWindow::slotFollowPropertiesWidth()
{
    // Only while the dock shows the panel: not folded for auto-hide, nor
    // floating in its own window in full screen.
    PropertiesTabView* panel = m_pSideDock->propertiesTabView();
    if (!panel || !panel->isVisible() || !m_pSideDock->isAncestorOf(panel))
        return;
    const int whole = shownTabWidth();
    m_pSideDock->setMinimumWidth(std::max(whole, m_pSideTabStrip ? m_pSideTabStrip->width() : 0));
    const QList<int> sizes = m_pSplitter->sizes();
    const int shown = sizes.value(m_pSplitter->indexOf(m_pSideDock));
    if (shown < whole)
        setDockSize(whole);
}

// The width the dock needs to show the current tab's widgets whole, which
// may be more than the tab's own. The panels' widgets were just shown or
// hidden: the sizes the layouts remember of them are asked again.
int CMainWindow::shownTabWidth() const
{
    OVGalleryTabWidget* tabs = m_pSideDock->getTabWidget();
    for (int i = 0; i < tabs->count(); ++i)
        tabs->widget(i)->updateGeometry();
    tabs->updateGeometry();
    return m_pSideDock->minimumSizeHint().width();
}

void CMainWindow::slotMoveSideDockWidget()
{
    m_dockedState = m_dockedState == DockedLeft ? DockedRight : DockedLeft;
    moveDockedWidget(m_dockedState);
    emit MoveSideDockWidget(m_dockedState == DockedLeft);
    if (m_pMainToolBar)
        m_pMainToolBar->whiteboardViewGeometryChange();
}

void CMainWindow::autoHideSideTab(int state)
{
    hideWidgetsInTabExcept(-1);
    if (m_pSideDock->layout())
        m_pSideDock->layout()->invalidate();
    if (state == 2) {
        hideSideDock();
        return;
    }
    slotTabChanged(m_pSideDock->getTabWidget()->tabBar()->currentIndex());
}

void CMainWindow::slotToolbarMoved()
{
    // The first notice comes from building the window, not from the user.
    if (m_bToolbarMoved && !IsFullScreen() && m_pMainToolBar) {
        m_mainToolBarArea = toolBarArea(m_pMainToolBar);
        m_pSideDock->moveGallerySearch(m_mainToolBarArea != Qt::BottomToolBarArea);
    }
    m_bToolbarMoved = true;
}

void CMainWindow::showEditGroupView()
{
    // The gallery offers no inserting into the page while the editor shows.
    if (m_pGroupView->isVisibleTo(this)) {
        m_pCentralStack->setCurrentWidget(m_pView);
        OVAppInfo::applicationInfo()->inGroupView = false;
    } else {
        m_pCentralStack->setCurrentWidget(m_pGroupView);
        OVAppInfo::applicationInfo()->inGroupView = true;
    }
    RefreshMenuActions();
}
