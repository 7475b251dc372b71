// The side dock's part of the gallery search row and options menu: both
// live in units of their own, which the dock makes once and hands its
// form's widgets.
#include "OVSidePageDockWidget.h"

#include "OVGalleryOptionsMenu.h"
#include "OVGallerySearch.h"

#include <QAction>

void OVSidePageDockWidget::changeSearchButton(bool stop)
{
    m_search->changeSearchButton(stop);
}

void OVSidePageDockWidget::slotAddSearchItem(CAtlString sSearch)
{
    m_search->slotAddSearchItem(sSearch);
}

void OVSidePageDockWidget::createGalleryOptionsMenu()
{
    m_optionsMenu = new OVGalleryOptionsMenu(m_ui.GalleryTreeView, this);
    connect(m_optionsMenu, &OVGalleryOptionsMenu::showWaitDisplay, this, &OVSidePageDockWidget::showWaitDisplay);
    m_optionsAction->setMenu(m_optionsMenu);
}
