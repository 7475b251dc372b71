#include "OVSidePageDockWidget.h"

#include "Properties.h"

#include "OVGalleryTabWidget.h"

#include <QVBoxLayout>

OVSidePageDockWidget::OVSidePageDockWidget(QWidget* parent)
    : QWidget(parent)
    , m_tabWidget(new OVGalleryTabWidget(this))
    , m_properties(new CProperties())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabWidget);
    setTabsRight();
}

void OVSidePageDockWidget::moveGallerySearch(bool top)
{
    m_searchAtTop = top;
}

// Right-to-left layouts mirror the sides.
void OVSidePageDockWidget::setTabsLeft()
{
    m_tabWidget->setTabPosition(layoutDirection() == Qt::RightToLeft ? QTabWidget::East : QTabWidget::West);
}

void OVSidePageDockWidget::setTabsRight()
{
    m_tabWidget->setTabPosition(layoutDirection() == Qt::RightToLeft ? QTabWidget::West : QTabWidget::East);
}

void OVSidePageDockWidget::autoHideSlot(bool hide)
{
    emit autoHideChanged(hide);
}

void OVSidePageDockWidget::SlotCurrentDocumentChanged(IFoliosetDocumentPtr)
{
}

void OVSidePageDockWidget::setCurrentTab(int index)
{
    m_tabWidget->setCurrentIndex(index);
}
