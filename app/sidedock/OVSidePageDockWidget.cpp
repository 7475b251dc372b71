/*
 * Joins the tabs of the side dock: it connects the gallery tree with its display pane, relays
 * signals between the window and the tabs, and hands the current document to the panels that need
 * it. Gallery news may arrive on any thread in GalleryNotify, which copies it into plain records.
 * slotGalleryNotify then looks the objects up again on the GUI thread and chooses the folder to
 * show. The constructor wires the widgets before it starts the gallery core, since the core's
 * first notifications already need those connections. The gallery page stays disabled until the
 * core reports that it has initialized.
 */
#include "OVSidePageDockWidget.h"

#include "AddonTabController.h"
#include "AddonWebView.h"
#include "AttachmentsWnd.h"
#include "ConvertUtils.h"
#include "FoliosetNotifier.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryCachedObject.h"
#include "GalleryDisplayResourcesLinux.h"
#include "GalleryDisplayWnd.h"
#include "GalleryFile.h"
#include "GalleryItemFileHelper.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOnlinePortal.h"
#include "GalleryRepository.h"
#include "GallerySearchHistory.h"
#include "GallerySearchResults.h"
#include "GalleryThemeVirtualFolder.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "OVAppInfo.h"
#include "OVEditKeywordsDialog.h"
#include "OVGalleryItemModel.h"
#include "OVGalleryOptionsMenu.h"
#include "OVGallerySearch.h"
#include "OVGalleryTabWidget.h"
#include "OVGalleryTreeView.h"
#include "OVPageSorterListView.h"
#include "OVSearchLineEdit.h"
#include "OVWebPage.h"
#include "Properties.h"
#include "PropertiesTabImpl.h"
#include "PropertiesTabView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>
#include <QWebView>

// The gallery's search history owns the names; these are the same ones.
const wchar_t* const PREFERENCES_VALUE_NAME_FORMAT = CGallerySearchHistory::PREFERENCES_VALUE_NAME_FORMAT;
const wchar_t* const RECENT_SEARCH_ITEMS_FOLDER = CGallerySearchHistory::PREFERENCES_KEY_NAME;
const wchar_t* const INVALID_KEY_VALUE = L"";

namespace {

// Position of the gallery page in the tab widget. The constructor disables that page,
// GN_Initialized enables it, and newly added files bring it to the front. It has to agree with the
// order of the icons in createTabIcons.
const int kGalleryTab = 1;

// Installs the Linux display resources before the core starts, which puts
// in plain ones only when none are there.
void startGalleryCore()
{
    CGallery::DisplayResources.reset(new GalleryDisplayResourcesLinux());
    CGallery::Initialize(true);
}

// The starter lives in a function-local static, so it exists from the first call on, even before
// any dock has been made. Returning a reference lets setGalleryStarter replace it in place.
OVSidePageDockWidget::GalleryStarter& galleryStarter()
{
    static OVSidePageDockWidget::GalleryStarter starter = startGalleryCore;
    return starter;
}

// A null pointer becomes an empty string, since building a std::wstring from null is undefined
// behaviour.
std::wstring wide(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring();
}

// The object a notification named, found again on the GUI thread by its
// kind, identifier and content folder; null once it is gone.
CGalleryObject* findNotified(const std::wstring& identifier, eGalleryObjectType type, const std::wstring& folder)
{
    // The kinds up to the theme folder have one object each, so the type alone finds them and the
    // identifier is ignored. A repository is found by its folder, and without one the answer is
    // null.
    switch (type) {
    case GOT_SearchResults:
        return CGallery::GetSearchResults();
    case GOT_OnlineResources:
        return CGallery::GetOnlineResources();
    case GOT_OnlineMarketplace:
        return CGallery::GetOnlineMarketplace();
    case GOT_ThemeVirtualFolder:
        return CGallery::GetGalleryThemeVirtualFolder();
    case GOT_Repository:
        return folder.empty() ? nullptr
                              : CGalleryCachedObject::Find(type, nullptr, COrvelDirectoryPath(CAtlString(folder.c_str())));
    default:
        break;
    }
    if (identifier.empty())
        return nullptr;
    // In its own collection first, which may lie in a repository.
    if (!folder.empty())
        if (CGalleryObject* found =
                CGalleryCachedObject::Find(type, identifier.c_str(), COrvelDirectoryPath(CAtlString(folder.c_str()))))
            return found;
    // Only these four kinds narrow the lookup. Any other kind is searched as GOT_None, and the
    // type check on the result rejects an object of another kind with the same identifier. A
    // GOT_DisconnectedActivity, for example, is looked up with GOT_None and accepted only if the
    // found object is a GOT_DisconnectedActivity too.
    const eGalleryObjectType lookup =
        type == GOT_File || type == GOT_Activity || type == GOT_Organization || type == GOT_Manifest ? type : GOT_None;
    CGalleryObject* found = CGallery::GetExistingObject(identifier.c_str(), lookup);
    return found && found->GetType() == type ? found : nullptr;
}

CGalleryObject* findNotified(const GalleryNotifiedObject& notified)
{
    return findNotified(notified.identifier, notified.type, notified.folder);
}

// Copies what findNotified needs into strings the record owns, so the record stays valid after the
// object is freed. The object must be non-null and still alive during the call.
GalleryNotifiedObject describe(CGalleryObject* object)
{
    GalleryNotifiedObject notified;
    notified.identifier = wide(object->GetIdentifier());
    notified.type = object->GetType();
    notified.folder = wide(CGalleryCachedObject(object).GetFolder().GetDirectoryPathString());
    return notified;
}

} // namespace

OVSidePageDockWidget::OVSidePageDockWidget(QWidget* parent) : QWidget(parent)
{
    // A queued signal can only carry registered types. Without the last of these, galleryNotify
    // could not pass its records from another thread to the GUI thread.
    qRegisterMetaType<CGalleryObject*>("CGalleryObject*");
    qRegisterMetaType<GalleryObjectArray*>("GalleryObjectArray*");
    qRegisterMetaType<GalleryNotifiedObjects>("GalleryNotifiedObjects");

    m_ui.setupUi(this);
    m_ui.vboxLayout->setContentsMargins(1, 1, 1, 1);
    m_ui.vboxLayout->setSpacing(0);
    installSearchLineEdit();
    makePropertiesWindow();

    m_ui.RecognitionToolButton->setIcon(OVAppInfo::getResource<QIcon>(QStringLiteral("gallery_peninputbuttonicon.png")));
    m_ui.RecognitionToolButton->hide();
    m_ui.GalleryDisplayStackWidget->setCurrentIndex(0);
    connect(m_ui.GalleryDisplayView, &GalleryDisplayWnd::showWebBrowser, this, &OVSidePageDockWidget::showWebBrowser);
    connect(m_ui.GalleryDisplayView, &GalleryDisplayWnd::showGalleryDisplay, this,
            &OVSidePageDockWidget::showGalleryDisplay);

    // The search row wires its box, button and Return itself; it needs the
    // search line edit in place.
    m_search = new OVGallerySearch(m_ui.SearchComboBox, m_ui.SearchToolButton, m_ui.GalleryTreeView, this);
    connect(m_search, &OVGallerySearch::showWaitDisplay, this, &OVSidePageDockWidget::showWaitDisplay);
    wireTreeAndPane();
    wireSearchButtons();
    connect(m_ui.GalleryTabWidget, &OVGalleryTabWidget::moveSideDockButtonPressed, this,
            &OVSidePageDockWidget::slotMoveSideDockWidget);
    wirePageSorter();
    // Comes after wireTreeAndPane, because startGallery emits createDisplayMenu and that signal
    // reaches the pane only through a connection made there.
    startGallery();
    relayPaneAndTree();
    wireAutoHide();

    connect(m_ui.GalleryTabWidget, &QTabWidget::currentChanged, this, &OVSidePageDockWidget::setCurrentIndex);
    m_ui.GalleryTabWidget->setCurrentIndex(0);
    // Set by hand because the tab widget emits currentChanged only for a real change. If tab 0 is
    // already current, the line above does not call setCurrentIndex.
    m_currentIndex = 0;
    // Until the gallery has loaded there is nothing to show there.
    if (QWidget* galleryPage = m_ui.GalleryTabWidget->widget(kGalleryTab))
        galleryPage->setEnabled(false);

    makeGroupsMenu();
    setTabsRight();
}

OVSidePageDockWidget::~OVSidePageDockWidget()
{
    // While the search box still exists.
    m_search->SaveRecentSearchItems();
    // Unregistered before anything is torn down, so that no later notification arrives at a partly
    // destroyed dock.
    if (m_observing)
        CGallery::UnregisterObserver(this);
    m_observing = false;
    SlotCloseGalleryPropertiesDlg();
    // Has to run while m_document is still set, because the listener is removed through that
    // document's notifier.
    stopFollowingPageUpdates();
    // The window's parent is this dock's parent, not the dock, so it would not be deleted along
    // with the dock's children. It goes before m_properties, which it was set up with.
    delete m_propertiesWindow.data();
    m_addonController.reset();
    m_properties.reset();
    m_document.reset();
}

OVPropertiesTabWindow* OVSidePageDockWidget::propertiesTabWindow() const
{
    return m_propertiesWindow;
}

void OVSidePageDockWidget::installSearchLineEdit()
{
    m_searchLineEdit = new OVSearchLineEdit(this);
    m_searchLineEdit->setPalette(OVSearchLineEdit::promptPalette(m_searchLineEdit->palette()));
    m_ui.SearchComboBox->setLineEdit(m_searchLineEdit);
    m_ui.SearchComboBox->removeItem(0);
    fitSearchBoxToPrompt();
}

// The box is never so narrow that its line edit cuts the prompt: the row,
// and the dock with it, make room for it.
void OVSidePageDockWidget::fitSearchBoxToPrompt()
{
    QComboBox* box = m_ui.SearchComboBox;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    // What the box keeps beside its edit field, seen on a box of any width.
    option.rect = QRect(0, 0, 1000, box->sizeHint().height());
    // Subtracting the edit field from the 1000 pixel test width leaves what the frame and arrow
    // take. If the field comes out 970 wide, they take 30, and a prompt needing 130 gives a
    // minimum width of 160.
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    box->setMinimumWidth(m_searchLineEdit->widthShowingPrompt() + option.rect.width() - field.width());
}

void OVSidePageDockWidget::makePropertiesWindow()
{
    m_propertiesWindow = new OVPropertiesTabWindow(parentWidget());
    m_propertiesWindow->setPropertiesTabView(m_ui.propertiesTabView);
    m_properties.reset(new CProperties());
    if (m_document)
        m_properties->SetDocument(m_document);
    m_propertiesWindow->Setup(m_properties);
    // The tab is built once the dock has settled in its window.
    QTimer::singleShot(0, this, &OVSidePageDockWidget::slotLoadPropertiesTab);
}

void OVSidePageDockWidget::slotLoadPropertiesTab()
{
    if (!m_propertiesWindow)
        return;
    m_propertiesWindow->Initialize(m_ui.propertiesTabView, true);
    if (m_properties)
        m_properties->SetPropertiesTab(m_propertiesWindow->propertiesTab());
}

// Requests from the pane run as slots of the tree, which owns the gallery operations; the pane
// only says what is wanted and for which objects. The object arrays travel as non-const
// references, so these connections rely on being direct calls within the GUI thread.
void OVSidePageDockWidget::wireTreeAndPane()
{
    OVGalleryTreeView* tree = m_ui.GalleryTreeView;
    GalleryDisplayWnd* pane = m_ui.GalleryDisplayView;
    connect(tree, &OVGalleryTreeView::modelRebuilt, this, &OVSidePageDockWidget::slotModelRebuilt);
    connect(pane, &GalleryDisplayWnd::notifyChangeFolder, tree, &OVGalleryTreeView::selectCurrentFolder);
    connect(pane, &GalleryDisplayWnd::notifyAddObjectsToMyContent, tree, &OVGalleryTreeView::addObjectsToMyContent);
    connect(pane, &GalleryDisplayWnd::notifyAddFilesToActivity, tree, &OVGalleryTreeView::addFilesToActivity);
    connect(pane, &GalleryDisplayWnd::selectionChanged, tree, &OVGalleryTreeView::selectCurrentFolder);
    connect(pane, &GalleryDisplayWnd::addSearchItem, this,
            [this](const CAtlString& text) { slotAddSearchItem(text); });
    connect(pane, &GalleryDisplayWnd::exportObjectsAsCollectionFile, tree,
            &OVGalleryTreeView::exportObjectsAsCollectionFile);
    connect(pane, &GalleryDisplayWnd::deleteObjects, tree, &OVGalleryTreeView::deleteObjects);
    connect(pane, &GalleryDisplayWnd::renameFolder, tree, &OVGalleryTreeView::renameFolder);
    connect(pane, &GalleryDisplayWnd::copyObjectsToClipboard, tree, &OVGalleryTreeView::copyObjectsToClipboard);
    connect(pane, &GalleryDisplayWnd::fillMimeDataFromGalleryObjects, tree,
            &OVGalleryTreeView::fillMimeDataFromGalleryObjects);
    // The request goes the other way here: the tree hands over an array by reference and can read
    // it as soon as its emit returns.
    connect(tree, &OVGalleryTreeView::getAllObjects, pane, &GalleryDisplayWnd::getAllObjects);
    connect(this, &OVSidePageDockWidget::createDisplayMenu, pane, &GalleryDisplayWnd::createMenu);
}

void OVSidePageDockWidget::wireSearchButtons()
{
    QToolButton* back = m_ui.BackToolButton;
    back->setIcon(OVAppInfo::getResource<QIcon>(QStringLiteral("gallery_backbutton.png")));
    back->setToolTip(tr("Back"));
    // With no history yet there is nothing to go back to. From here on only the tree's
    // enableBackButton signal changes the state.
    back->setEnabled(false);
    connect(back, &QToolButton::clicked, m_ui.GalleryTreeView, &OVGalleryTreeView::backButtonClicked);
    connect(m_ui.GalleryTreeView, &OVGalleryTreeView::enableBackButton, back, &QToolButton::setEnabled);

    m_optionsAction = new QAction(OVAppInfo::getResource<QIcon>(QStringLiteral("gallery_optionsbuttonicon.png")),
                                  QString(), this);
    createGalleryOptionsMenu();
    m_ui.GalleryOptionsToolButton->setDefaultAction(m_optionsAction);
    // Set after setDefaultAction, which copies the action's own tool tip to the button and would
    // overwrite this one.
    m_ui.GalleryOptionsToolButton->setToolTip(tr("Show additional Gallery actions"));
    m_ui.GalleryOptionsToolButton->setPopupMode(QToolButton::MenuButtonPopup);
}

void OVSidePageDockWidget::wirePageSorter()
{
    OVPageSorterListView* sorter = m_ui.PageSorterListView;
    connect(this, &OVSidePageDockWidget::currentDocumentChanged, sorter, &OVPageSorterListView::currentDocumentChanged);
    connect(this, &OVSidePageDockWidget::onPageListChanged, sorter, &OVPageSorterListView::pageListChanged);
    connect(this, &OVSidePageDockWidget::pageUpdated, sorter, &OVPageSorterListView::slotPageUpdated);
    connect(this, &OVSidePageDockWidget::pageChanged, sorter, &OVPageSorterListView::slotPageChanged);
    connect(this, &OVSidePageDockWidget::finishRenamingPage, sorter, &OVPageSorterListView::finishRenamingPage);
    connect(this, &OVSidePageDockWidget::setScreenCurtainCheckbox, sorter,
            &OVPageSorterListView::setScreenCurtainCheckbox);
}

// An empty function restores the normal start. The starter is shared by all docks and is read in
// the constructor, so it has to be set before the dock it is meant for is created.
void OVSidePageDockWidget::setGalleryStarter(const GalleryStarter& starter)
{
    galleryStarter() = starter ? starter : GalleryStarter(startGalleryCore);
}

void OVSidePageDockWidget::startGallery()
{
    // Observer and slot are both in place before the starter runs, so a GN_Initialized sent during
    // the start is not missed. Without it the tree would stay empty and the gallery page disabled.
    CGallery::RegisterObserver(this);
    m_observing = true;
    connect(this, &OVSidePageDockWidget::galleryNotify, this, &OVSidePageDockWidget::slotGalleryNotify);
    // Connected before the emit below, otherwise the loading message would not reach the pane.
    connect(this, &OVSidePageDockWidget::showWaitDisplay, m_ui.GalleryDisplayView, &GalleryDisplayWnd::showWaitDisplay);
    emit showWaitDisplay(tr("Loading Gallery..."), tr("Please wait while the Gallery loads."));
    emit createDisplayMenu();

    // The first pair of parentheses fetches the stored function, the second calls it.
    galleryStarter()();
    // The version table exists once the core has started.
    if (CGalleryKeyedStringCollection* versions = CGallery::GetProgramVersions()) {
        CAtlString version = CGallery::GetExecutingProgramVersion();
        // An empty version is replaced so that the Folioset entry always has a value.
        if (version.IsEmpty())
            version = L"10.0.0.0";
        versions->Add(CGalleryProgramVersions::Folioset, version);
    }
}

void OVSidePageDockWidget::relayPaneAndTree()
{
    OVGalleryTreeView* tree = m_ui.GalleryTreeView;
    GalleryDisplayWnd* pane = m_ui.GalleryDisplayView;
    connect(pane, &GalleryDisplayWnd::insertMimeDataFromClipBoardRequest, this,
            &OVSidePageDockWidget::insertMimeDataFromClipBoardRequest);
    connect(pane, &GalleryDisplayWnd::notifyUseToCreateNewTheme, this, &OVSidePageDockWidget::notifyUseToCreateNewTheme);
    connect(pane, &GalleryDisplayWnd::notifyEditTheme, this, &OVSidePageDockWidget::notifyEditTheme);
    connect(pane, &GalleryDisplayWnd::notifyUseTheme, this, &OVSidePageDockWidget::notifyUseTheme);
    connect(tree, &OVGalleryTreeView::notifyCreateNewTheme, this, &OVSidePageDockWidget::notifyCreateNewTheme);

    // This signal differs only in its first letter from currentDocumentChanged, which
    // wirePageSorter connects to the page sorter. SlotCurrentDocumentChanged emits the capitalized
    // one, so mixing them up sends the document to the wrong panel.
    connect(this, &OVSidePageDockWidget::CurrentDocumentChanged, m_ui.attachmentsWnd,
            &AttachmentsWnd::SlotCurrentDocumentChanged);
    connect(pane, &GalleryDisplayWnd::showPropertiesDlg, this, &OVSidePageDockWidget::SlotShowGalleryPropertiesDlg);
    connect(tree, &OVGalleryTreeView::showPropertiesDlg, this, &OVSidePageDockWidget::SlotShowGalleryPropertiesDlg);
    connect(pane, &GalleryDisplayWnd::updatePropertiesDlg, this, &OVSidePageDockWidget::SlotUpdateGalleryPropertiesDlg);
    connect(tree, &OVGalleryTreeView::updatePropertiesDlg, this, &OVSidePageDockWidget::SlotUpdateGalleryPropertiesDlg);

    OVPageSorterListView* sorter = m_ui.PageSorterListView;
    sorter->viewport()->setAcceptDrops(true);
    sorter->setDragEnabled(true);
    connect(sorter, &OVPageSorterListView::setDropOnSelf, this, &OVSidePageDockWidget::setDropOnSelf);
}

void OVSidePageDockWidget::wireAutoHide()
{
    connect(m_ui.attachmentsWnd, &AttachmentsWnd::autoHideSideTab, this, &OVSidePageDockWidget::autoHideSideTab);
    connect(this, &OVSidePageDockWidget::autoHideSignal, m_ui.attachmentsWnd, &AttachmentsWnd::autoHideSlot);
    connect(this, &OVSidePageDockWidget::autoHideSignal, this, &OVSidePageDockWidget::autoHideTabSlot);
    connect(m_ui.pageSorterCheckBox, &QCheckBox::stateChanged, this, &OVSidePageDockWidget::autoHideSideTab);
    connect(m_ui.galleryCheckBox, &QCheckBox::stateChanged, this, &OVSidePageDockWidget::autoHideSideTab);
}

void OVSidePageDockWidget::makeGroupsMenu()
{
    // Owned by the dock and not by the menu, so it survives the clear() in buildGroupsMenu and can
    // be added again each time.
    m_editGroupsAction = new QAction(tr("Edit Groups..."), this);
    connect(m_editGroupsAction, &QAction::triggered, this, &OVSidePageDockWidget::showEditGroupView);
    m_groupsMenu = new QMenu(this);
    m_groupsMenu->addAction(m_editGroupsAction);
    // The group entries are made anew whenever the menu opens, so changes to the groups in the
    // document need no notification here.
    connect(m_groupsMenu, &QMenu::aboutToShow, this, &OVSidePageDockWidget::buildGroupsMenu);
    connect(m_groupsMenu, &QMenu::triggered, this, &OVSidePageDockWidget::groupNameSelected);
    m_ui.GroupsToolBttn->setMenu(m_groupsMenu);
}

// --- Tabs -------------------------------------------------------------------

void OVSidePageDockWidget::setCurrentTab(int index)
{
    m_ui.GalleryTabWidget->setCurrentIndex(index);
}

void OVSidePageDockWidget::setEnabledTab(int index, bool enable)
{
    m_ui.GalleryTabWidget->setTabEnabled(index, enable);
}

// An index without a page is ignored. Only the page widget is shown or hidden; the tab itself is
// governed by setEnabledTab.
void OVSidePageDockWidget::HidePage(int index, bool hide)
{
    if (QWidget* page = m_ui.GalleryTabWidget->widget(index))
        page->setVisible(!hide);
}

// Only records the tab that the tab widget reports as current. To switch tabs, call setCurrentTab,
// which leads back here through currentChanged.
void OVSidePageDockWidget::setCurrentIndex(int iIndex)
{
    m_currentIndex = iIndex;
}

// Right-to-left layouts mirror the sides; the move button points across.
void OVSidePageDockWidget::setTabsLeft()
{
    if (QApplication::layoutDirection() == Qt::RightToLeft) {
        m_ui.GalleryTabWidget->setTabPosition(QTabWidget::East);
        m_ui.GalleryTabWidget->setArrowIconLeft();
    } else {
        m_ui.GalleryTabWidget->setTabPosition(QTabWidget::West);
        m_ui.GalleryTabWidget->setArrowIconRight();
    }
}

// The counterpart of setTabsLeft, and the side the constructor starts with. Left to right it gives
// East with the arrow pointing left, right to left it gives West with the arrow pointing right.
void OVSidePageDockWidget::setTabsRight()
{
    if (QApplication::layoutDirection() == Qt::RightToLeft) {
        m_ui.GalleryTabWidget->setTabPosition(QTabWidget::West);
        m_ui.GalleryTabWidget->setArrowIconRight();
    } else {
        m_ui.GalleryTabWidget->setTabPosition(QTabWidget::East);
        m_ui.GalleryTabWidget->setArrowIconLeft();
    }
}

void OVSidePageDockWidget::createTabIcons(OVAppInfo*, double angle)
{
    // Listed in tab order, so entry i belongs to tab i. The loop's bound of 5 has to follow any
    // change to this list.
    static const char* const icons[] = {"PageSorter_Tab_Large.png", "Gallery_Tab_Large.png",
                                        "Attachment_Tab_Large.png", "Properties_Tab_Large.png",
                                        "AddOns_Large.png"};
    QTransform turn;
    turn.rotate(angle);
    for (int i = 0; i < 5; ++i) {
        // Every call starts from the unturned resource, so the angle is absolute: calling with 90
        // twice turns the icon by 90 degrees, not 180.
        const QPixmap picture = OVAppInfo::getResource<QPixmap>(QLatin1String(icons[i]));
        m_ui.GalleryTabWidget->setTabIcon(i, QIcon(picture.transformed(turn, Qt::FastTransformation)));
    }
}

// --- Attachments --------------------------------------------------------------

int OVSidePageDockWidget::runSpecifiedAttachment(tagATTACHMENT_ID id)
{
    return m_ui.attachmentsWnd->runSpecifiedAttachment(id);
}

void OVSidePageDockWidget::observeAttachmentsChanged(unsigned)
{
    m_ui.attachmentsWnd->onNumberOfAttachmentsChanged();
}

void OVSidePageDockWidget::moveGallerySearch(bool top)
{
    // The panel's order is read from its layout, where a nested layout in first place means it has
    // been moved. Starting from [widget, nested layout], a call with false gives [nested layout,
    // widget], and a second one finds the nested layout first and does nothing. A call with true
    // puts it back at the end.
    auto* rows = qobject_cast<QBoxLayout*>(m_ui.attachmentsWnd->layout());
    if (!rows || rows->count() == 0)
        return;
    // The window reports the same place more than once: only a panel in the
    // other order moves, so that repeated calls never rotate its rows.
    const bool moved = rows->itemAt(0)->layout() != nullptr;
    if (top) {
        if (moved)
            rows->addItem(rows->takeAt(0));
    } else if (!moved) {
        const int last = rows->count() - 1;
        // A last row that is a plain widget stays where it is, since only a nested layout can
        // serve as the mark tested above.
        if (rows->itemAt(last)->layout())
            rows->insertItem(0, rows->takeAt(last));
    }
}

// Nothing is stored about the position; it is read from the same mark moveGallerySearch uses. A
// panel without rows answers false.
bool OVSidePageDockWidget::gallerySearchAtTop() const
{
    QLayout* rows = m_ui.attachmentsWnd->layout();
    return rows && rows->count() > 0 && !rows->itemAt(0)->layout();
}

// --- Docking and auto-hide ------------------------------------------------------

void OVSidePageDockWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    emit sidePageDockWidgetMoved(this);
}

void OVSidePageDockWidget::slotMoveSideDockWidget()
{
    emit moveSideDockWidget();
}

void OVSidePageDockWidget::autoHideSlot(bool hide)
{
    emit autoHideSignal(hide);
}

// Setting the boxes makes them emit stateChanged, which goes out again as autoHideSideTab. The
// round trip ends by itself, because a box already in the requested state emits nothing.
void OVSidePageDockWidget::autoHideTabSlot(bool bHide)
{
    const Qt::CheckState state = bHide ? Qt::Checked : Qt::Unchecked;
    m_ui.pageSorterCheckBox->setCheckState(state);
    m_ui.galleryCheckBox->setCheckState(state);
}

// --- The document ---------------------------------------------------------------

void OVSidePageDockWidget::SlotCurrentDocumentChanged(IFoliosetDocumentPtr pDoc)
{
    // Comes before m_document is replaced. Afterwards the old notifier could no longer be reached,
    // and the old document would keep sending its pages to the sorter.
    stopFollowingPageUpdates();
    m_document = pDoc;
    if (m_properties)
        m_properties->SetDocument(m_document);
    // Without a document, or with one that has no notifier, nothing is registered and
    // m_pageUpdatedListener stays at -1.
    if (CFoliosetNotifier* notifier = m_document ? m_document->GetNotifier() : nullptr) {
        OVPageSorterListView* sorter = m_ui.PageSorterListView;
        // The listener holds a bare pointer to the sorter, so it must be removed before the sorter
        // is destroyed. The destructor sees to that through stopFollowingPageUpdates.
        m_pageUpdatedListener = notifier->InvalidateThumbnail.addEventListener(
            [sorter](PAGE_ID page) { sorter->slotPageUpdated(page); }, ListenerPriority::Normal);
    }
    if (m_optionsMenu)
        m_optionsMenu->setCurrentDocument(m_document);
    emit CurrentDocumentChanged(m_document);
    // The controller is made on the first document change, even one to no document, and then kept.
    // initAddons runs on every change.
    if (!m_addonController)
        m_addonController.reset(
            new AddonTabController(m_ui.AddonStackWidget, m_ui.AddonHeaderView, m_ui.GalixStackedWidget, nullptr));
    m_addonController->initAddons(m_galixMade);
}

// Only the current document's pages reach the page sorter.
void OVSidePageDockWidget::stopFollowingPageUpdates()
{
    // The value -1 means no listener is registered, which makes repeated calls harmless. The
    // number is meaningful only to the notifier of the current m_document.
    if (m_pageUpdatedListener != -1 && m_document && m_document->GetNotifier())
        m_document->GetNotifier()->InvalidateThumbnail.removeEventListener(m_pageUpdatedListener);
    m_pageUpdatedListener = -1;
}

void OVSidePageDockWidget::SlotOnDeleteCurrentPage()
{
    m_ui.PageSorterListView->slotDeletePage();
}

void OVSidePageDockWidget::buildGroupsMenu()
{
    // clear() deletes only actions that the menu itself owns. The group entries belong to the
    // dock, so they are deleted separately on the next line, while the "Edit Groups..." action is
    // kept for the end of the new menu.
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
            // The entry carries the group's position in the ID list, not its ID, and
            // groupNameSelected passes that number to scrollToGroup. A group that cannot be
            // fetched still gets an entry, with an empty name.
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
    if (!action || action == m_editGroupsAction)
        return;
    m_ui.PageSorterListView->scrollToGroup(action->data().toInt());
}

// --- The gallery pane -------------------------------------------------------------

void OVSidePageDockWidget::useGalleryWebPage()
{
    // The page is made on the first visit to a web address and then reused, so the proxy signal is
    // connected once only.
    if (m_galleryWebPage)
        return;
    m_galleryWebPage = new OVWebPage(this);
    connect(this, &OVSidePageDockWidget::updateProxyInformation, m_galleryWebPage,
            &OVWebPage::updateProxyInformation);
    m_ui.GalleryWebView->setPage(m_galleryWebPage);
}

void OVSidePageDockWidget::showWebBrowser(QString csUrl)
{
    // The page has to be in place before the address is set, or the view would load it into its
    // default page.
    useGalleryWebPage();
    m_ui.GalleryWebView->setUrl(QUrl(csUrl));
    m_ui.GalleryDisplayStackWidget->setCurrentIndex(1);
}

void OVSidePageDockWidget::showGalleryDisplay()
{
    m_ui.GalleryDisplayStackWidget->setCurrentIndex(0);
}

void OVSidePageDockWidget::slotModelRebuilt()
{
    OVGalleryTreeView* tree = m_ui.GalleryTreeView;
    GalleryDisplayWnd* pane = m_ui.GalleryDisplayView;
    // The pane's slot is overloaded, so the two-index form has to be picked explicitly. For
    // dataChanged the top left index arrives in place of the current row, which makes the pane
    // show an edited row afresh.
    const auto follow = QOverload<QModelIndex, QModelIndex>::of(&GalleryDisplayWnd::currentSelectionChanged);
    // This runs after every rebuild, often with the same sender. The unique connection keeps the
    // pane from being told several times about one change.
    if (tree->selectionModel())
        connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, pane, follow, Qt::UniqueConnection);
    if (tree->model())
        connect(tree->model(), &QAbstractItemModel::dataChanged, pane, follow, Qt::UniqueConnection);
}

void OVSidePageDockWidget::createGalleryTree()
{
    auto* model = new OVGalleryItemModel(this);
    // The model is filled before the view receives it. The null object asks for the top level of
    // the gallery.
    OVGalleryTreeView::createGalleryTreeModel(model, 0, QModelIndex(), nullptr);
    m_ui.GalleryTreeView->setModel(model);
    // Called directly so that the pane follows the new model whether or not setting it made the
    // tree emit modelRebuilt; a second call adds no connection.
    slotModelRebuilt();
    // Sender and receiver both outlive the model, so running this again would double the
    // connection without the unique flag. The connection below needs no flag, because its receiver
    // is a new model each time.
    connect(m_ui.GalleryDisplayView, &GalleryDisplayWnd::insertFoliosetFiles, this,
            &OVSidePageDockWidget::insertFoliosetFiles, Qt::UniqueConnection);
    connect(m_ui.GalleryDisplayView, &GalleryDisplayWnd::setDisplayWndDragObjects, model,
            &OVGalleryItemModel::setDisplayWndDragObjects);
}

CGalleryObject* OVSidePageDockWidget::currentTreeObject() const
{
    return m_ui.GalleryTreeView->getCurrentObject();
}

// --- Gallery notifications ---------------------------------------------------------

void OVSidePageDockWidget::GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects)
{
    // The objects travel by identifier: a queued handler runs after the
    // notifying thread has gone on, when they may have been freed.
    const bool guiThread = QThread::currentThread() == thread();
    GalleryNotifiedObjects notified;
    notified.reserve(int(objects.GetCount()));
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        CGalleryObject* object = objects[i];
        if (!object)
            continue;
        GalleryNotifiedObject entry = describe(object);
        // Removed files and search results need no relative: the handler shows the current row
        // again or stays with the current tree object.
        if (type == GN_Removed && entry.type != GOT_File && entry.type != GOT_SearchResults) {
            // Where to go once it is gone, found while it still exists.
            CGalleryObject* relative = nullptr;
            if (guiThread) {
                relative = CGallery::GetNearestLivingRelative(object);
            } else {
                // The nearest container left after the removal; listing
                // folders belongs to the GUI thread.
                CAtlArray<CGalleryObject*> ancestors;
                CGalleryObject::GetAncestry(object, ancestors);
                for (size_t a = 0; a < ancestors.GetCount() && !relative; ++a)
                    if (ancestors[a] && ancestors[a]->GetType() != GOT_File)
                        relative = ancestors[a];
            }
            // The removed object is no place to go to. With hasRelative left false, the handler
            // falls back to My Content.
            if (relative && relative != object) {
                const GalleryNotifiedObject found = describe(relative);
                entry.relativeIdentifier = found.identifier;
                entry.relativeType = found.type;
                entry.relativeFolder = found.folder;
                entry.hasRelative = true;
            }
        }
        notified.append(entry);
    }
    // Emitted even with an empty list, because the initialized and finished notifications mean
    // something without objects. On the GUI thread the slot runs before this call returns; from
    // another thread it is queued.
    emit galleryNotify(int(type), notified);
}

// Refreshes the pane when a portal has finished loading, but only if the user is still on it, so
// results arriving late do not pull anyone away from another folder. The search button is reset
// either way.
void OVSidePageDockWidget::showPortalWhenCurrent(CGalleryObject* portal, bool resetSearchButton)
{
    CGalleryObject* current = currentTreeObject();
    if (portal && current == portal) {
        OVGalleryTreeView* tree = m_ui.GalleryTreeView;
        const bool suppressed = tree->historySuppressed();
        tree->setHistorySuppressed(true);
        m_ui.GalleryDisplayView->NotifyChangeFolder(portal);
        // Puts back the earlier value instead of false, so a caller that had already suppressed
        // the history keeps it suppressed.
        tree->setHistorySuppressed(suppressed);
    }
    if (resetSearchButton)
        changeSearchButton(false);
}

void OVSidePageDockWidget::slotGalleryNotify(int nType, GalleryNotifiedObjects objects)
{
    switch (nType) {
    case GN_Initialized:
        // The language comes first, so the tree is built under the board's language.
        CGallery::SetCurrentLanguage(CGallery::GetBoardLanguage(), true);
        createGalleryTree();
        // Done after createGalleryTree has connected the pane to the selection, so choosing the
        // first row also fills the pane.
        if (QAbstractItemModel* model = m_ui.GalleryTreeView->model())
            m_ui.GalleryTreeView->setCurrentIndex(model->index(0, 0));
        if (QWidget* galleryPage = m_ui.GalleryTabWidget->widget(kGalleryTab))
            galleryPage->setEnabled(true);
        return;
    case GN_SearchFinished:
        showPortalWhenCurrent(CGallery::GetSearchResults(), true);
        return;
    case GN_OnlineResourcesFinished:
        showPortalWhenCurrent(CGallery::GetOnlineResources(), false);
        return;
    case GN_MarketplaceFinished:
        showPortalWhenCurrent(CGallery::GetOnlineMarketplace(), false);
        return;
    default:
        break;
    }
    if (!objects.isEmpty())
        walkNotifiedObjects(nType, objects);
}

// Works in two passes. The first gathers added files and stops at the first container that yields
// a target folder; the second runs only if there is none and decides by the files alone. For two
// added files and no container, both are gathered, the first one's parent becomes the target, and
// both end up selected there.
void OVSidePageDockWidget::walkNotifiedObjects(int nType, const GalleryNotifiedObjects& objects)
{
    GalleryDisplayWnd* pane = m_ui.GalleryDisplayView;
    OVGalleryTreeView* tree = m_ui.GalleryTreeView;
    CGalleryObject* target = nullptr;
    GalleryObjectArray selection;
    for (const GalleryNotifiedObject& notified : objects) {
        const eGalleryObjectType t = notified.type;
        if (t == GOT_File) {
            CGalleryObject* file = findNotified(notified);
            if (!file)
                continue;
            // Only a change to a single file refreshes the item's properties here. When no
            // container is listed, the second pass also shows the current row again.
            if (nType == GN_Changed && objects.size() == 1)
                pane->OnItemPropertiesChanged(file);
            if (nType == GN_Added) {
                selection.Add(file);
                CGalleryMetadata* metadata = file->GetMetadata();
                // A newly added theme is entered in the virtual themes folder too, besides the
                // folder it really lies in.
                CGalleryThemeVirtualFolder* themes = CGallery::GetGalleryThemeVirtualFolder();
                if (metadata && themes &&
                    CGalleryItemFileHelper::GetGalleryItemType(metadata->GetFormat()) == GALLERY_ITEM_THEME)
                    themes->AddNewGalleryObject(file);
            }
            continue;
        }
        if (t != GOT_Activity && t != GOT_Organization && t != GOT_Manifest && t != GOT_SearchResults &&
            t != GOT_Repository)
            continue;
        if (nType == GN_Added || nType == GN_Changed) {
            // May be null if the object has gone in the meantime; the loop then tries the next
            // record.
            target = findNotified(notified);
        } else if (nType == GN_Removed) {
            if (t == GOT_SearchResults)
                target = currentTreeObject();
            else if (notified.hasRelative)
                target = findNotified(notified.relativeIdentifier, notified.relativeType, notified.relativeFolder);
            if (!target)
                target = CGallery::GetMyContent();
        } else if (nType == GN_UpdateAndPreserveCursor) {
            CGalleryObject* current = currentTreeObject();
            CGalleryObject* manifest = t == GOT_Manifest ? findNotified(notified) : nullptr;
            // Looks in the updated manifest for the activity matching the current one, so the
            // cursor stays on the same folder. The type check must come before the cast to
            // CGalleryActivity. With no manifest, no current activity or no match, My Content is
            // shown.
            if (manifest && current &&
                (current->GetType() == GOT_Activity || current->GetType() == GOT_DisconnectedActivity))
                target = static_cast<CGalleryManifest*>(manifest)->GetMatchingActivity(
                    static_cast<CGalleryActivity*>(current));
            if (!target)
                target = CGallery::GetMyContent();
        } else {
            target = CGallery::GetMyContent();
        }
        if (target)
            break;
    }

    if (!target) {
        for (const GalleryNotifiedObject& notified : objects) {
            if (notified.type != GOT_File)
                continue;
            auto* file = static_cast<CGalleryFile*>(findNotified(notified));
            if (nType == GN_Added) {
                // The first file alone decides. If it can no longer be found, target stays null
                // and the view is left as it is.
                if (file)
                    target = file->GetParent();
                break;
            }
            // Files changed or removed without a container leave the user in place: the current
            // row is shown again so that the pane picks up the change. Without a current row,
            // nothing happens.
            const QModelIndex current = tree->currentIndex();
            if (current.isValid()) {
                pane->currentSelectionChanged(current);
                tree->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    if (!target)
        return;

    // The folder is changed before the files are selected, since the pane has to show them first.
    // The selection holds only added files, so any other change leaves the focus on the tree and
    // does not switch tabs.
    pane->NotifyChangeFolder(target);
    if (selection.GetCount() > 0) {
        pane->setFocus(Qt::OtherFocusReason);
        pane->selectObjects(selection);
        m_ui.GalleryTabWidget->setCurrentIndex(kGalleryTab);
    } else {
        tree->setFocus(Qt::OtherFocusReason);
    }
}

// --- The gallery item properties dialog -------------------------------------------

void OVSidePageDockWidget::SlotShowGalleryPropertiesDlg(CGalleryObject* pObject, bool bAutoDisable)
{
    if (!pObject)
        return;
    // The dialog is made on demand and reused until it is closed. Accepting it leads to
    // SlotCloseGalleryPropertiesDlg, after which the next call makes a new one.
    if (!m_propertiesDialog) {
        m_propertiesDialog = new OVEditKeywordsDialog(this);
        connect(m_propertiesDialog, &QDialog::accepted, this, &OVSidePageDockWidget::SlotCloseGalleryPropertiesDlg);
    }
    m_propertiesDialog->onSelectedObjectChanged(pObject, bAutoDisable);
    m_propertiesDialog->show();
}

// Follows the selection while the dialog is open but never opens it. With bCanShowDlg false, an
// open dialog is saved and closed.
void OVSidePageDockWidget::SlotUpdateGalleryPropertiesDlg(CGalleryObject* pObject, bool bAutoDisable, bool bCanShowDlg)
{
    if (!m_propertiesDialog || !m_propertiesDialog->isVisible())
        return;
    if (bCanShowDlg)
        SlotShowGalleryPropertiesDlg(pObject, bAutoDisable);
    else
        SlotCloseGalleryPropertiesDlg();
}

void OVSidePageDockWidget::SlotCloseGalleryPropertiesDlg()
{
    if (!m_propertiesDialog)
        return;
    // A dialog that accepted itself is hidden and has saved already.
    if (m_propertiesDialog->isVisible())
        m_propertiesDialog->saveChanges(true);
    // The member is cleared before the dialog is hidden, so a call arriving meanwhile finds
    // nothing to close, and a new request makes a fresh dialog instead of showing one that is
    // about to be deleted.
    OVEditKeywordsDialog* dialog = m_propertiesDialog;
    m_propertiesDialog = nullptr;
    // Its accepted() may be what called us: let it return first.
    dialog->hide();
    dialog->deleteLater();
}
