#include "OVSidePageDockWidget.h"

#include "Properties.h"

#include <QTimer>

#include "OVGalleryTabWidget.h"
#include "OVPageSorterListView.h"
#include "PropertiesTabImpl.h"
#include "PropertiesTabView.h"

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

    // One page per side panel, in the order the window's tab commands
    // count them: page sorter, gallery, attachments, properties, add-ons.
    const char* const pages[] = {"pageSorterPage", "galleryPage", "attachmentsPage", "propertiesPage", "addonsPage"};
    for (const char* name : pages) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(name));
        new QVBoxLayout(page);
        m_tabWidget->addTab(page, QString());
    }
    addPageSorter(m_tabWidget->widget(0));
    QWidget* propertiesPage = m_tabWidget->widget(3);
    auto* panel = new PropertiesTabView(propertiesPage);
    panel->setObjectName(QStringLiteral("propertiesTabView"));
    propertiesPage->layout()->addWidget(panel);
    m_propertiesTab = panel;
    m_propertiesWindow = new OVPropertiesTabWindow(parentWidget());
    m_propertiesWindow->setPropertiesTabView(panel);
    // The tab is built once the dock has settled in its window.
    QTimer::singleShot(0, m_propertiesWindow, [this] {
        m_propertiesWindow->Initialize(m_propertiesTab, true);
        if (m_properties)
            m_properties->SetPropertiesTab(m_propertiesWindow->propertiesTab());
    });

    connect(m_tabWidget, &QTabWidget::currentChanged, this, [this](int index) { m_currentIndex = index; });
}

void OVSidePageDockWidget::addPageSorter(QWidget* page)
{
    m_pageSorter = new OVPageSorterListView(page);
    m_pageSorter->setObjectName(QStringLiteral("PageSorterListView"));
    m_pageSorter->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    m_pageSorter->setDropIndicatorShown(false);
    m_pageSorter->setDragEnabled(true);
    m_pageSorter->setAcceptDrops(true);
    m_pageSorter->setIconSize(QSize(80, 64));
    m_pageSorter->setMovement(QListView::Snap);
    m_pageSorter->setFlow(QListView::TopToBottom);
    m_pageSorter->setWrapping(true);
    m_pageSorter->setResizeMode(QListView::Fixed);
    // At least one pixel: the search for the closest row steps by it.
    m_pageSorter->setSpacing(5);
    m_pageSorter->setViewMode(QListView::IconMode);
    page->layout()->addWidget(m_pageSorter);
    connect(this, &OVSidePageDockWidget::currentDocumentChanged, m_pageSorter,
            &OVPageSorterListView::currentDocumentChanged);
    connect(this, &OVSidePageDockWidget::onPageListChanged, m_pageSorter,
            &OVPageSorterListView::onPageListChanged);
}

OVSidePageDockWidget::~OVSidePageDockWidget()
{
    delete m_propertiesWindow;
}

PropertiesTabView* OVSidePageDockWidget::propertiesTabView() const
{
    return m_propertiesTab;
}

OVPropertiesTabWindow* OVSidePageDockWidget::propertiesTabWindow() const
{
    return m_propertiesWindow;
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

void OVSidePageDockWidget::SlotCurrentDocumentChanged(IFoliosetDocumentPtr document)
{
    if (m_properties)
        m_properties->Register(document);
}

void OVSidePageDockWidget::setCurrentTab(int index)
{
    m_tabWidget->setCurrentIndex(index);
}
