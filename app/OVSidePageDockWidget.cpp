/*
 * Builds the side dock, a tab widget with five panel pages, and wires the panels to each other and
 * to the main window. The constructor creates the empty pages first and then fills them one by
 * one. SlotCurrentDocumentChanged hands a new document to the properties, add-ons and attachments
 * and moves the thumbnail listener over to it, while the page sorter gets its document through the
 * relayed currentDocumentChanged signal. The destructor first cuts the ties that reach outside the
 * dock's own widget tree.
 */
#include "OVSidePageDockWidget.h"

#include "Properties.h"

#include "AttachmentsWnd.h"
#include "ConvertUtils.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"

#include "AddonTabController.h"
#include "AddonWebView.h"
#include "OVWebPage.h"
#include <QStackedWidget>
#include <QWebView>
#include <QTimer>

#include "GalleryActivity.h"
#include "Gallery.h"
#include "GalleryDisplayWnd.h"
#include "GalleryNotificationObserver.h"
#include "OVGalleryItemModel.h"
#include "OVGalleryTabWidget.h"
#include "OVGalleryTreeView.h"
#include "OVPageSorterListView.h"
#include "PropertiesTabImpl.h"
#include "PropertiesTabView.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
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
    // Each page gets its empty layout here because the code that fills the pages goes through
    // page->layout(). The layout installs itself on the page, and addTab gives the page to the tab
    // widget, so neither pointer has to be kept.
    for (const char* name : pages) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(name));
        new QVBoxLayout(page);
        m_tabWidget->addTab(page, QString());
    }
    // The numbers passed to widget() from here on are positions in the pages array above: 0 is the
    // page sorter, 4 the add-ons. Reordering the array means changing them too, as well as what
    // callers pass to setCurrentTab.
    addPageSorter(m_tabWidget->widget(0));
    addGallery(m_tabWidget->widget(1));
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
    // Its parent is the dock's own parent, so it does not go away with the dock's children; the
    // destructor deletes it explicitly.
    m_propertiesWindow = new OVPropertiesTabWindow(parentWidget());
    m_propertiesWindow->setPropertiesTabView(panel);
    addAddonPages(m_tabWidget->widget(4));
    addGalleryWebView(m_tabWidget->widget(1));
    // The tab is built once the dock has settled in its window.
    m_propertiesWindow->Setup(m_properties);
    // A zero timer runs once control is back in the event loop. The properties window is its
    // context object, and the destructor deletes that window, so the lambda cannot run with a dock
    // that is already gone. The properties tab is fetched only after Initialize, and until then
    // m_properties has not been given one.
    QTimer::singleShot(0, m_propertiesWindow, [this] {
        m_propertiesWindow->Initialize(m_propertiesTab, true);
        if (m_properties)
            m_properties->SetPropertiesTab(m_propertiesWindow->propertiesTab());
    });

    // Connected after the pages are in: adding the first page makes it current, and that change
    // does not reach this lambda. From here on m_currentIndex follows both the user's clicks and
    // setCurrentTab.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, [this](int index) { m_currentIndex = index; });
    connect(m_tabWidget, &OVGalleryTabWidget::moveSideDockButtonPressed, this, &OVSidePageDockWidget::moveSideDockWidget);
}

void OVSidePageDockWidget::addAddonPages(QWidget* page)
{
    // The header strip above one page per add-on; the content add-on has
    // a stack of its own, shown once it is loaded. They sit in a panel of
    // their own: showing a tab shows every widget of its page's layout.
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("addonsPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_addonHeader = new AddonWebView(panel);
    m_addonHeader->setObjectName(QStringLiteral("AddonHeaderView"));
    m_addonHeader->setFixedHeight(40);
    // The header and the content add-on's stack start hidden; refreshAddons decides after each
    // initAddons call whether they show.
    m_addonHeader->hide();
    m_addonStack = new QStackedWidget(panel);
    m_addonStack->setObjectName(QStringLiteral("AddonStackWidget"));
    m_galixStack = new QStackedWidget(panel);
    m_galixStack->setObjectName(QStringLiteral("GalixStackedWidget"));
    m_galixStack->hide();
    layout->addWidget(m_addonHeader);
    layout->addWidget(m_addonStack);
    layout->addWidget(m_galixStack);
    page->layout()->setContentsMargins(0, 0, 0, 0);
    page->layout()->addWidget(panel);
}

void OVSidePageDockWidget::addGalleryWebView(QWidget* page)
{
    // Online content of the gallery, shown in place of the content pane;
    // kept out of the page's layout, whose widgets all show with the tab.
    m_galleryWebView = new QWebView(page);
    m_galleryWebView->setObjectName(QStringLiteral("GalleryWebView"));
    m_galleryWebView->hide();
    // The dock is the parent, and setPage leaves the ownership there, so the page lives as long as
    // the dock and not just as long as the view.
    auto* webPage = new OVWebPage(this);
    connect(this, &OVSidePageDockWidget::updateProxyInformation, webPage, &OVWebPage::updateProxyInformation);
    m_galleryWebView->setPage(webPage);
}

// Creates the controller on the first call and reuses it afterwards. It is given the stacks and
// the header as they are, so addAddonPages must have run before. SlotCurrentDocumentChanged calls
// this for each document, also for a null one.
void OVSidePageDockWidget::refreshAddons()
{
    if (!m_addonController)
        m_addonController.reset(new AddonTabController(m_addonStack, m_addonHeader, m_galixStack, nullptr));
    m_addonController->initAddons(m_galixMade);
    m_addonHeader->setVisible(m_addonController->headerLoaded());
    m_galixStack->setVisible(m_galixMade);
}

void OVSidePageDockWidget::addPageSorter(QWidget* page)
{
    // Above the list, the groups button's menu scrolls it to a group.
    m_editGroupsAction = new QAction(tr("Edit Groups..."), this);
    connect(m_editGroupsAction, &QAction::triggered, this, &OVSidePageDockWidget::showEditGroupView);
    m_groupsMenu = new QMenu(this);
    m_groupsMenu->addAction(m_editGroupsAction);
    // The entries are made anew each time the menu opens, so groups added, renamed or removed in
    // the meantime need no tracking here.
    connect(m_groupsMenu, &QMenu::aboutToShow, this, &OVSidePageDockWidget::buildGroupsMenu);
    // The menu's triggered signal fires for "Edit Groups..." as well, which is why
    // groupNameSelected has to filter it out.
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
    // A signal connected to a signal: the list takes the new document from its own
    // currentDocumentChanged, not from a call in SlotCurrentDocumentChanged.
    connect(this, &OVSidePageDockWidget::currentDocumentChanged, m_pageSorter,
            &OVPageSorterListView::currentDocumentChanged);
    // The list keeps its selection across the rebuild.
    connect(this, &OVSidePageDockWidget::onPageListChanged, m_pageSorter, &OVPageSorterListView::pageListChanged);
    connect(this, &OVSidePageDockWidget::pageChanged, m_pageSorter, &OVPageSorterListView::slotPageChanged);
    connect(this, &OVSidePageDockWidget::setScreenCurtainCheckbox, m_pageSorter,
            &OVPageSorterListView::setScreenCurtainCheckbox);
    // Redraws of a page arrive at slotPageUpdated by two ways: this signal and the document's
    // thumbnail listener.
    connect(this, &OVSidePageDockWidget::pageUpdated, m_pageSorter, &OVPageSorterListView::slotPageUpdated);
    connect(this, &OVSidePageDockWidget::finishRenamingPage, m_pageSorter, &OVPageSorterListView::finishRenamingPage);
    connect(m_pageSorter, &OVPageSorterListView::setDropOnSelf, this, &OVSidePageDockWidget::setDropOnSelf);
}

void OVSidePageDockWidget::addGallery(QWidget* page)
{
    // The folder tree above, the content pane of its current node below.
    auto* splitter = new QSplitter(Qt::Vertical, page);
    page->layout()->addWidget(splitter);
    m_galleryTree = new OVGalleryTreeView(splitter);
    m_galleryTree->setObjectName(QStringLiteral("galleryTree"));
    auto* model = new OVGalleryItemModel(m_galleryTree);
    OVGalleryTreeView::createGalleryTreeModel(model, 0, QModelIndex(), nullptr);
    m_galleryTree->setModel(model);
    m_galleryPane = new GalleryDisplayWnd(splitter);
    m_galleryPane->setObjectName(QStringLiteral("galleryPane"));
    m_galleryPane->createMenu();
    // addWidget moves a widget that is already in the splitter to the end, so these two calls in
    // this order fix the tree above the pane.
    splitter->addWidget(m_galleryTree);
    splitter->addWidget(m_galleryPane);

    // Local copies let the lambdas below capture the two widgets without capturing the dock.
    OVGalleryTreeView* tree = m_galleryTree;
    GalleryDisplayWnd* pane = m_galleryPane;
    // Once the gallery has loaded its collections the tree shows them, with
    // My Content open in the pane.
    m_galleryReady.reset(new GalleryNotificationObserver(
        tree, GN_Initialized, false,
        [tree](const CAtlArray<CGalleryObject*>&) { tree->selectCurrentFolder(CGallery::GetMyContent()); }));
    // Setting a model on a view gives it a new selection model, and a connection to the old one no
    // longer helps. So this runs once now and again after each modelRebuilt. If the selection
    // model is still the same, UniqueConnection refuses the second connection and the pane does
    // not hear of each change twice.
    auto follow = [tree, pane] {
        if (tree->selectionModel())
            connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, pane,
                    QOverload<QModelIndex, QModelIndex>::of(&GalleryDisplayWnd::currentSelectionChanged),
                    Qt::UniqueConnection);
    };
    follow();
    connect(tree, &OVGalleryTreeView::modelRebuilt, pane, follow);
    // The way back from the pane to the tree. When selectCurrentFolder moves the tree's current
    // index, currentChanged carries the new folder to the pane through the connection made above.
    connect(pane, &GalleryDisplayWnd::notifyChangeFolder, tree, &OVGalleryTreeView::selectCurrentFolder);
    connect(pane, &GalleryDisplayWnd::selectionChanged, tree, &OVGalleryTreeView::selectCurrentFolder);
    connect(pane, &GalleryDisplayWnd::copyObjectsToClipboard, tree, &OVGalleryTreeView::copyObjectsToClipboard);
    connect(pane, &GalleryDisplayWnd::fillMimeDataFromGalleryObjects, tree,
            &OVGalleryTreeView::fillMimeDataFromGalleryObjects);
    connect(pane, &GalleryDisplayWnd::deleteObjects, tree, &OVGalleryTreeView::deleteObjects);
    connect(pane, &GalleryDisplayWnd::exportObjectsAsCollectionFile, tree,
            &OVGalleryTreeView::exportObjectsAsCollectionFile);
    connect(pane, &GalleryDisplayWnd::notifyAddObjectsToMyContent, tree, &OVGalleryTreeView::addObjectsToMyContent);
    connect(pane, &GalleryDisplayWnd::notifyAddFilesToActivity, tree, &OVGalleryTreeView::addFilesToActivity);
    connect(pane, &GalleryDisplayWnd::renameFolder, tree, &OVGalleryTreeView::renameFolder);
    connect(pane, &GalleryDisplayWnd::setDisplayWndDragObjects, model, &OVGalleryItemModel::setDisplayWndDragObjects);
    connect(tree, &OVGalleryTreeView::getAllObjects, pane, &GalleryDisplayWnd::getAllObjects);
    // The remaining requests concern the document and not the gallery, so they leave the dock as
    // its own signals.
    connect(pane, &GalleryDisplayWnd::insertMimeDataFromClipBoardRequest, this,
            &OVSidePageDockWidget::insertMimeDataFromClipBoardRequest);
    connect(pane, &GalleryDisplayWnd::insertFoliosetFiles, this, &OVSidePageDockWidget::insertFoliosetFiles);
    connect(pane, &GalleryDisplayWnd::notifyUseTheme, this, &OVSidePageDockWidget::notifyUseTheme);
    connect(pane, &GalleryDisplayWnd::notifyEditTheme, this, &OVSidePageDockWidget::notifyEditTheme);
    connect(pane, &GalleryDisplayWnd::notifyUseToCreateNewTheme, this, &OVSidePageDockWidget::notifyUseToCreateNewTheme);
}

void OVSidePageDockWidget::buildGroupsMenu()
{
    // clear() deletes only actions the menu owns. The group entries belong to the dock and are
    // deleted separately, while "Edit Groups..." survives to be added again. Old entries live
    // until the next opening, so a chosen one still exists when groupNameSelected receives it.
    m_groupsMenu->clear();
    qDeleteAll(m_groupActions);
    // Without this the next opening would delete the same entries again.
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
            // The position in the group list is what scrollToGroup receives: the third group
            // carries 2. A group without a model still gets an entry, with an empty text.
            entry->setData(int(i));
            m_groupsMenu->addAction(entry);
            m_groupActions << entry;
        }
    }
    // Added last, and also when there is no document, so the menu always offers at least this
    // entry.
    m_groupsMenu->addAction(m_editGroupsAction);
}

void OVSidePageDockWidget::groupNameSelected(QAction* action)
{
    // "Edit Groups..." shows the group view through its own signal.
    if (!action || action == m_editGroupsAction || !m_pageSorter)
        return;
    m_pageSorter->scrollToGroup(action->data().toInt());
}

// Removes the listener from the document it was registered with, so it must run while m_document
// still points to that one. The value -1 means that nothing is registered, which makes a repeated
// call harmless.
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

// The listener goes first, since its lambda holds a bare pointer to the page sorter and the
// document may outlive the dock. The child widgets are destroyed only after this body, so the
// add-on controller ends while the stacks and the header it was given still exist.
OVSidePageDockWidget::~OVSidePageDockWidget()
{
    stopFollowingThumbnails();
    delete m_propertiesWindow;
    m_addonController.reset();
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
    placeTabs(layoutDirection() == Qt::RightToLeft ? QTabWidget::East : QTabWidget::West);
}

// The layout direction is read at the time of the call; a later change of direction takes effect
// only when the side is set again.
void OVSidePageDockWidget::setTabsRight()
{
    placeTabs(layoutDirection() == Qt::RightToLeft ? QTabWidget::West : QTabWidget::East);
}

// The move button points to the other side.
void OVSidePageDockWidget::placeTabs(QTabWidget::TabPosition position)
{
    m_tabWidget->setTabPosition(position);
    // The arrow follows the real position after mirroring. In a right-to-left layout setTabsLeft
    // passes East, and the button then points left.
    if (position == QTabWidget::East)
        m_tabWidget->setArrowIconLeft();
    else
        m_tabWidget->setArrowIconRight();
}

void OVSidePageDockWidget::autoHideSlot(bool hide)
{
    // The attachments window hears of the setting through this signal, connected in the
    // constructor.
    emit autoHideChanged(hide);
}

void OVSidePageDockWidget::SlotCurrentDocumentChanged(IFoliosetDocumentPtr document)
{
    if (m_properties)
        m_properties->SetDocument(document);
    refreshAddons();
    m_attachments->SlotCurrentDocumentChanged(document);
    // The page sorter redraws a page whenever the document says its
    // thumbnail is out of date.
    stopFollowingThumbnails();
    // Replaced only after the old listener is gone, because stopFollowingThumbnails looks up the
    // notifier through this member.
    m_document = document;
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    // Without a document or its notifier nothing is registered, and m_thumbnailListener stays at
    // -1.
    if (!notifier || !m_pageSorter)
        return;
    OVPageSorterListView* sorter = m_pageSorter;
    // The returned number is the only handle for removing the listener, so it has to be kept.
    m_thumbnailListener = notifier->InvalidateThumbnail.addEventListener(
        [sorter](PAGE_ID page) { sorter->slotPageUpdated(page); }, ListenerPriority::Normal);
}

void OVSidePageDockWidget::setCurrentTab(int index)
{
    // Index 3, for example, opens the properties page. m_currentIndex is not set here but through
    // currentChanged, which is not emitted when the tab is already current.
    m_tabWidget->setCurrentIndex(index);
}
