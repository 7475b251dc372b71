#include "OVSidePageDockWidget.h"

#include "Properties.h"

#include "AttachmentsWnd.h"
#include "ConvertUtils.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"

#include "OVAddonsPanel.h"
#include <QTimer>

#include "OVGalleryTabWidget.h"
#include "OVPageSorterListView.h"
#include "PropertiesTabImpl.h"
#include "PropertiesTabView.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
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
    QWidget* attachmentsPage = m_tabWidget->widget(2);
    m_attachments = new AttachmentsWnd(attachmentsPage);
    m_attachments->setObjectName(QStringLiteral("attachmentsWnd"));
    attachmentsPage->layout()->addWidget(m_attachments);
    connect(m_attachments, &AttachmentsWnd::autoHideSideTab, this, &OVSidePageDockWidget::autoHideSideTab);
    connect(this, &OVSidePageDockWidget::autoHideChanged, m_attachments, &AttachmentsWnd::autoHideSlot);
    QWidget* propertiesPage = m_tabWidget->widget(3);
    auto* panel = new PropertiesTabView(propertiesPage);
    panel->setObjectName(QStringLiteral("propertiesTabView"));
    propertiesPage->layout()->addWidget(panel);
    m_propertiesTab = panel;
    m_propertiesWindow = new OVPropertiesTabWindow(parentWidget());
    m_propertiesWindow->setPropertiesTabView(panel);
    QWidget* addonsPage = m_tabWidget->widget(4);
    m_addons = new OVAddonsPanel(addonsPage);
    addonsPage->layout()->addWidget(m_addons);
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
    // Above the list, the groups button's menu scrolls it to a group.
    m_editGroupsAction = new QAction(tr("Edit Groups..."), this);
    connect(m_editGroupsAction, &QAction::triggered, this, &OVSidePageDockWidget::showEditGroupView);
    m_groupsMenu = new QMenu(this);
    m_groupsMenu->addAction(m_editGroupsAction);
    connect(m_groupsMenu, &QMenu::aboutToShow, this, &OVSidePageDockWidget::buildGroupsMenu);
    connect(m_groupsMenu, &QMenu::triggered, this, &OVSidePageDockWidget::groupNameSelected);
    auto* groups = new QToolButton(page);
    groups->setObjectName(QStringLiteral("GroupsToolBttn"));
    groups->setText(tr("Groups"));
    groups->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    groups->setPopupMode(QToolButton::InstantPopup);
    groups->setToolButtonStyle(Qt::ToolButtonTextOnly);
    groups->setMenu(m_groupsMenu);
    page->layout()->addWidget(groups);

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
    // The list keeps its selection across the rebuild.
    connect(this, &OVSidePageDockWidget::onPageListChanged, m_pageSorter, &OVPageSorterListView::pageListChanged);
    connect(this, &OVSidePageDockWidget::pageChanged, m_pageSorter, &OVPageSorterListView::slotPageChanged);
    connect(this, &OVSidePageDockWidget::setScreenCurtainCheckbox, m_pageSorter,
            &OVPageSorterListView::setScreenCurtainCheckbox);
    connect(this, &OVSidePageDockWidget::pageUpdated, m_pageSorter, &OVPageSorterListView::slotPageUpdated);
    connect(this, &OVSidePageDockWidget::finishRenamingPage, m_pageSorter, &OVPageSorterListView::finishRenamingPage);
    connect(m_pageSorter, &OVPageSorterListView::setDropOnSelf, this, &OVSidePageDockWidget::setDropOnSelf);
}

void OVSidePageDockWidget::buildGroupsMenu()
{
    m_groupsMenu->clear();
    qDeleteAll(m_groupActions);
    m_groupActions.clear();
    boost::shared_ptr<IGroupListModel> groups =
        m_document ? m_document->GetGroupListModel() : boost::shared_ptr<IGroupListModel>();
    if (groups) {
        CAtlArray<tagGROUPID> ids;
        groups->GetGroupIDs(ids);
        for (size_t i = 0; i < ids.GetCount(); ++i) {
            boost::shared_ptr<IGroupModel> group = groups->GetGroup(ids[i]);
            auto* entry = new QAction(
                group ? ConvertUtils::ConvertCAtlStringToQString(group->GetTitle()) : QString(), this);
            entry->setData(int(i));
            m_groupsMenu->addAction(entry);
            m_groupActions << entry;
        }
    }
    m_groupsMenu->addAction(m_editGroupsAction);
}

void OVSidePageDockWidget::groupNameSelected(QAction* action)
{
    // "Edit Groups..." shows the group view through its own signal.
    if (!action || action == m_editGroupsAction || !m_pageSorter)
        return;
    m_pageSorter->scrollToGroup(action->data().toInt());
}

void OVSidePageDockWidget::stopFollowingThumbnails()
{
    if (m_thumbnailListener != -1 && m_document && m_document->GetNotifier())
        m_document->GetNotifier()->InvalidateThumbnail.removeEventListener(m_thumbnailListener);
    m_thumbnailListener = -1;
}

void OVSidePageDockWidget::SlotOnDeleteCurrentPage()
{
    if (m_pageSorter)
        m_pageSorter->slotDeletePage();
}

OVSidePageDockWidget::~OVSidePageDockWidget()
{
    stopFollowingThumbnails();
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
    m_addons->refresh();
    m_attachments->SlotCurrentDocumentChanged(document);
    // The page sorter redraws a page whenever the document says its
    // thumbnail is out of date.
    stopFollowingThumbnails();
    m_document = document;
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (!notifier || !m_pageSorter)
        return;
    OVPageSorterListView* sorter = m_pageSorter;
    m_thumbnailListener = notifier->InvalidateThumbnail.addEventListener(
        [sorter](PAGE_ID page) { sorter->slotPageUpdated(page); }, ListenerPriority::Normal);
}

void OVSidePageDockWidget::setCurrentTab(int index)
{
    m_tabWidget->setCurrentIndex(index);
}
