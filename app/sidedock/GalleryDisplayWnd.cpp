/*
 * Shows one gallery node at a time in a scrolling widget and turns mouse, key, menu and drop
 * events into calls on the display or signals to the host. Choosing a node clears the old display,
 * fills collections with its files, activities or suggestions and installs a new CGalleryDisplay,
 * which does layout, drawing and hit testing. Most commands check a freshly built
 * CGalleryShortcutMenu before acting on the display's selection. Property changes and selection
 * requests wait in members until paintEvent, where a graphics context and a layout exist. Objects
 * are held as plain pointers, so forgetObjects must drop them when they are removed.
 */
#include "GalleryDisplayWnd.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryBrowseDisplay.h"
#include "GalleryDisplayResources.h"
#include "GalleryFile.h"
#include "GalleryInitializeThread.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOnlinePortal.h"
#include "GalleryNotificationObserver.h"
#include "GallerySearchResults.h"
#include "GalleryStatusDisplays.h"
#include "GalleryStringCollection.h"
#include "GalleryThemeVirtualFolder.h"
#include "GalleryUtils.h"
#include "LineEditorKeys.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"
#include "SDGraphicsContext.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

typedef eGalleryShortcutMenuItemState CGalleryShortcutMenu::*MenuItem;

// Without CGallery::DisplayResources the result is an empty pointer, which is then handed to the
// display as its icon.
boost::shared_ptr<SDBitmap> largeIcon(boost::shared_ptr<SDBitmap> CGalleryDisplayResources::*icon)
{
    return CGallery::DisplayResources ? (*CGallery::DisplayResources).*icon : boost::shared_ptr<SDBitmap>();
}

CAtlString atl(const QString& text)
{
    return CAtlString(text);
}

// Compares addresses and never looks inside an object, so forgetObjects can use it with objects
// that are on their way out.
bool contains(const GalleryObjectArray& objects, const CGalleryObject* object)
{
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i] == object)
            return true;
    return false;
}

void removeAll(GalleryObjectArray& from, const GalleryObjectArray& gone)
{
    // Runs from the end because RemoveAt moves the later items down. If 1 and 2 of the items 0, 1
    // and 2 must go, a forward loop would remove 1 and then step past the old 2, now at 1. The
    // test i-- > 0 also suits an unsigned index and an empty array.
    for (size_t i = from.GetCount(); i-- > 0;)
        if (contains(gone, from[i]))
            from.RemoveAt(i);
}

} // namespace

GalleryDisplayWnd::GalleryDisplayWnd(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_animationTimer(new QTimer(this))
    , m_observer(new GalleryNotificationObserver(this, GN_Removed, true, [this](const GalleryObjectArray& gone) { forgetObjects(gone); }))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 84 ms is about 12 steps a second. showWaitDisplay starts the timer.
    m_animationTimer->setInterval(84);
    connect(m_animationTimer, &QTimer::timeout, this, &GalleryDisplayWnd::animateWaitDisplay);
    // Sender and receiver are this same object, so the slots run inside the emit, and eventFilter
    // can rely on the commit being finished before the close begins.
    connect(this, &GalleryDisplayWnd::commitLineEditData, this, &GalleryDisplayWnd::slotCommitLineEditData);
    connect(this, &GalleryDisplayWnd::closeLineEditor, this, &GalleryDisplayWnd::slotCloseLineEditor);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
}

GalleryDisplayWnd::~GalleryDisplayWnd()
{
    // The observer goes first, since its callback runs forgetObjects on this object and must not
    // do so while the members below are being torn down.
    m_observer.reset();
    clearDisplay();
    m_pendingSelection.RemoveAll();
    // The actions are also children of this widget, but they are not deleted twice: a QObject
    // takes itself off its parent's list when it is destroyed.
    qDeleteAll(commandActions());
}

QList<QAction*> GalleryDisplayWnd::commandActions() const
{
    // createMenu makes all the actions in one go, so m_insertAction stands for the whole set.
    if (!m_insertAction)
        return {};
    return {m_insertAction, m_openAction, m_openContainingAction, m_newThemeAction, m_editThemeAction,
            m_useThemeAction, m_cutAction, m_copyAction, m_pasteAction, m_deleteAction,
            m_renameAction, m_addToMyContentAction, m_addToMyContentDotsAction, m_exportAction, m_propertiesAction};
}

void GalleryDisplayWnd::createMenu()
{
    if (m_insertAction)
        return;
    auto make = [this](const QString& text, void (GalleryDisplayWnd::*slot)()) {
        auto* action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_insertAction = make(tr("Insert in Folioset"), &GalleryDisplayWnd::insertItem);
    m_openAction = make(tr("Open"), &GalleryDisplayWnd::openFolder);
    m_openContainingAction = make(tr("Open Containing Folder"), &GalleryDisplayWnd::openFolderContainingItem);
    m_newThemeAction = make(tr("Use to Create New Theme"), &GalleryDisplayWnd::slotUsetoCreateNewTheme);
    m_editThemeAction = make(tr("Edit Theme"), &GalleryDisplayWnd::slotEditTheme);
    m_useThemeAction = make(tr("Use Theme"), &GalleryDisplayWnd::slotUseTheme);
    m_cutAction = make(tr("Cut"), &GalleryDisplayWnd::cutItem);
    m_copyAction = make(tr("Copy"), &GalleryDisplayWnd::copyItem);
    m_pasteAction = make(tr("Paste"), &GalleryDisplayWnd::pasteItem);
    m_deleteAction = make(tr("Delete"), &GalleryDisplayWnd::deleteItem);
    m_renameAction = make(tr("Rename"), &GalleryDisplayWnd::renameItem);
    m_addToMyContentAction = make(tr("Add to My Content"), &GalleryDisplayWnd::addToMyContent);
    m_addToMyContentDotsAction = make(tr("Add to My Content..."), &GalleryDisplayWnd::addToMyContentDotDotDot);
    m_exportAction = make(tr("Export as Collection File..."), &GalleryDisplayWnd::exportAsCollectionFile);
    m_propertiesAction = make(tr("Properties"), &GalleryDisplayWnd::showProperties);
}

// ---- What is shown ---------------------------------------------------------

void GalleryDisplayWnd::clearDisplay()
{
    // The display goes before the collections because it was given pointers to them.
    // m_pendingSelection is left alone, so a selection asked for through selectObjects survives a
    // change of display and is applied by the next paint. m_currentNode is cleared too, so a
    // caller that goes on to show a node has to set it again.
    delete m_display;
    m_display = nullptr;
    CGalleryFileCollection::DeleteInstance(&m_files);
    CGalleryActivityCollection::DeleteInstance(&m_activities);
    CGalleryStringCollection::DeleteInstance(&m_suggestions);
    m_reportedObject = nullptr;
    m_changedObject = nullptr;
    m_currentNode = nullptr;
}

void GalleryDisplayWnd::showDisplay(CGalleryDisplay* display)
{
    // Takes over the display, which clearDisplay later deletes. The old pointer is overwritten,
    // not deleted, so clearDisplay must have run before.
    m_display = display;
    m_display->SetDisplayWnd(this);
    viewport()->update();
    emit showGalleryDisplay();
}

void GalleryDisplayWnd::currentSelectionChanged(QModelIndex current, QModelIndex)
{
    currentSelectionChanged(current);
}

void GalleryDisplayWnd::currentSelectionChanged(QModelIndex index)
{
    // The old display is kept until a node is known: an invalid index, or one whose Qt::UserRole
    // data gives no object, does not clear it.
    if (!index.isValid() || !index.model())
        return;
    verticalScrollBar()->setValue(0);
    CGalleryObject* node = OVGalleryItemModel::objectOf(index.data(Qt::UserRole));
    if (!node)
        return;
    clearDisplay();
    // Set only after clearDisplay, which resets it to null.
    m_currentNode = node;

    CGalleryOnlinePortal* portal = nullptr;
    QString portalTitle;
    if (CGalleryOnlineResources* resources = CGallery::GetOnlineResources();
        resources && node == static_cast<CGalleryObject*>(resources)) {
        portal = resources;
        portalTitle = tr("Online Resources");
    } else if (CGalleryOnlineMarketplace* store = CGallery::GetOnlineMarketplace();
               store && node == static_cast<CGalleryObject*>(store)) {
        portal = store;
        portalTitle = tr("Mercavo");
    }

    // node is not null here, so a theme folder that does not exist cannot match by accident.
    if (node == static_cast<CGalleryObject*>(CGallery::GetGalleryThemeVirtualFolder())) {
        CAtlArray<CGalleryObject*> themes;
        CGallery::GetGalleryThemeVirtualFolder()->GetAllGalleryThemes(themes);
        if (FAILED(CGalleryFileCollection::CreateInstance(&m_files)))
            return;
        for (size_t i = 0; i < themes.GetCount(); ++i)
            if (themes[i] && themes[i]->GetType() == GOT_File)
                m_files->Add(static_cast<CGalleryFile*>(themes[i]));
        auto* display = new CGalleryBrowseDisplay(atl(tr("Themes")), largeIcon(&CGalleryDisplayResources::m_folderIconLarge));
        display->SetDisplayInfo(nullptr, m_files);
        m_menuContext = GSMC_FolderContents;
        showDisplay(display);
    } else if (portal) {
        const CAtlString url = portal->GetUrl();
        // The address has three cases. While it is empty the wait display is shown, and since
        // showWaitDisplay clears again, m_currentNode is null meanwhile. ErrorUrl gives the
        // offline display. Anything else goes out to the web browser by signal; no display is
        // installed, so m_display stays null and paintEvent draws nothing.
        if (url.IsEmpty()) {
            showWaitDisplay(tr("Loading Gallery..."), tr("Please wait while the Gallery loads."));
            return;
        }
        if (url == CAtlString(CGalleryOnlinePortal::ErrorUrl)) {
            m_menuContext = GSMC_SearchResults;
            showDisplay(new CGalleryUnsuccessfulOnlineDisplay(
                atl(portalTitle), largeIcon(&CGalleryDisplayResources::m_offlineResourcesIconLarge)));
            return;
        }
        emit showWebBrowser(QString::fromWCharArray(url.GetString()));
    } else if (node->GetType() == GOT_SearchResults) {
        showSearchResults(node);
    } else {
        showFolder(node);
    }
}

void GalleryDisplayWnd::showSearchResults(CGalleryObject* node)
{
    auto* search = static_cast<CGallerySearchResults*>(node);
    const QString text = QString::fromWCharArray(search->GetSearchText().GetString());
    const CAtlString title = atl(tr("Search Results for %1").arg(text));
    const boost::shared_ptr<SDBitmap> icon = largeIcon(&CGalleryDisplayResources::m_searchIconLarge);
    m_menuContext = GSMC_SearchResults;
    CGalleryDisplay* display = nullptr;
    if (search->GetSuccessful()) {
        if (FAILED(CGalleryFileCollection::CreateInstance(&m_files))
            || FAILED(CGalleryActivityCollection::CreateInstance(&m_activities))) {
            // clearDisplay frees a collection that was made before the other one failed, but it
            // also forgets the node, so the node is put back.
            clearDisplay();
            m_currentNode = node;
            return;
        }
        CAtlArray<CGalleryObject*>& found = search->GetList();
        for (size_t i = 0; i < found.GetCount(); ++i) {
            if (!found[i])
                continue;
            if (found[i]->GetType() == GOT_File)
                m_files->Add(static_cast<CGalleryFile*>(found[i]));
            else if (found[i]->GetType() == GOT_Activity)
                m_activities->Add(static_cast<CGalleryActivity*>(found[i]));
        }
        CGalleryBrowseDisplay::AddTitle(title);
        auto* browse = new CGalleryBrowseDisplay(title, icon);
        browse->SetDisplayInfo(m_activities, m_files);
        display = browse;
    } else {
        if (FAILED(CGalleryStringCollection::CreateInstance(&m_suggestions))) {
            clearDisplay();
            m_currentNode = node;
            return;
        }
        CAtlArray<CAtlString>& suggestions = search->GetSuggestions();
        for (size_t i = 0; i < suggestions.GetCount(); ++i)
            m_suggestions->Add(suggestions[i].GetString(), false);
        auto* unsuccessful = new CGalleryUnsuccessfulSearchDisplay(title, icon);
        unsuccessful->SetDisplayInfo(search->GetSearchText(), m_suggestions);
        display = unsuccessful;
    }
    // Unsuccessful searches are reported as well; only a failed CreateInstance returns before
    // this.
    emit addSearchItem(search->GetSearchText());
    showDisplay(display);
}

void GalleryDisplayWnd::showFolder(CGalleryObject* node)
{
    CAtlArray<CGalleryObject*> children;
    CGallery::Browse(node, &children);
    CAtlString title;
    if (node->GetType() == GOT_Manifest) {
        const wchar_t* path = static_cast<CGalleryManifest*>(node)->GetXmlPath();
        title = atl(QFileInfo(QString::fromWCharArray(path ? path : L"")).dir().dirName());
    } else {
        title = node->GetDisplayTitle();
    }
    if (FAILED(CGalleryFileCollection::CreateInstance(&m_files)))
        return;
    // Only direct children that are files become tiles; the type test is also what makes the
    // static_cast valid.
    for (size_t i = 0; i < children.GetCount(); ++i)
        if (children[i] && children[i]->GetType() == GOT_File)
            m_files->Add(static_cast<CGalleryFile*>(children[i]));
    CGalleryBrowseDisplay::AddTitle(title);
    auto* display = new CGalleryBrowseDisplay(
        title, largeIcon(node == CGallery::GetMyContent() ? &CGalleryDisplayResources::m_myContentIconLarge
                                                          : &CGalleryDisplayResources::m_folderIconLarge));
    display->SetDisplayInfo(nullptr, m_files);
    m_menuContext = GSMC_FolderContents;
    showDisplay(display);
}

void GalleryDisplayWnd::showWaitDisplay(QString title, QString subtitle)
{
    // Callers need not clear first. m_display is then set directly and not through showDisplay, so
    // showGalleryDisplay is not emitted for a wait display.
    clearDisplay();
    auto* wait = new CGalleryWaitDisplay(atl(title), largeIcon(&CGalleryDisplayResources::m_folderIconLarge));
    m_display = wait;
    wait->SetDisplayWnd(this);
    wait->SetDisplayInfo(atl(subtitle));
    m_menuContext = GSMC_None;
    m_animationTimer->start();
    viewport()->update();
}

void GalleryDisplayWnd::animateWaitDisplay()
{
    if (!m_display)
        return;
    if (CGallery::InitializeThread && CGallery::InitializeThread->IsFinished()) {
        m_animationTimer->stop();
        return;
    }
    // The display may have been replaced since the timer started, so its type is tested on each
    // tick.
    if (auto* wait = dynamic_cast<CGalleryWaitDisplay*>(m_display))
        wait->Animate();
}

void GalleryDisplayWnd::forgetObjects(const GalleryObjectArray& gone)
{
    // A node that goes takes its display with it: the tiles point at its
    // children.
    if (m_currentNode && contains(gone, m_currentNode))
        clearDisplay();
    if (contains(gone, m_reportedObject))
        m_reportedObject = nullptr;
    if (contains(gone, m_changedObject))
        m_changedObject = nullptr;
    // These two lists outlive a change of display, so clearing the display above does not cover
    // them.
    removeAll(m_pendingSelection, gone);
    removeAll(m_pressSelection, gone);
    viewport()->update();
}

void GalleryDisplayWnd::getAllObjects(GalleryObjectArray& objects, bool bFilesOnly)
{
    if (m_display)
        m_display->GetAllObjects(objects, bFilesOnly);
}

HRESULT GalleryDisplayWnd::selectObjects(GalleryObjectArray& objects)
{
    if (objects.IsEmpty() || !m_display)
        return E_FAIL;
    // Only stored here: paintEvent applies it after a layout, when the items have positions to
    // scroll to. S_OK therefore means accepted, not yet selected, and a second request before that
    // paint replaces the first.
    m_pendingSelection.Copy(objects);
    return S_OK;
}

void GalleryDisplayWnd::OnItemPropertiesChanged(CGalleryObject* object)
{
    // The display needs a graphics context for this, so the object is kept until the next
    // paintEvent passes it on.
    m_changedObject = object;
    viewport()->update();
}

void GalleryDisplayWnd::setFocus(Qt::FocusReason reason)
{
    QAbstractScrollArea::setFocus(reason);
    // focusInEvent comes only when the focus really changes, so the display is told here too in
    // case the widget already had it.
    if (m_display)
        m_display->SetFocus(true);
}

// ---- Host of the display ---------------------------------------------------

PointF GalleryDisplayWnd::toContent(const QPoint& point) const
{
    // Content coordinates do not move with the scroll bar. With the bar at 100, a click at
    // viewport y 40 is content y 140, and toViewport turns 140 back into 40. Horizontally the two
    // agree.
    return PointF(float(point.x()), float(point.y() + verticalScrollBar()->value()));
}

QPoint GalleryDisplayWnd::toViewport(const PointF& point) const
{
    return QPoint(int(point.X), int(point.Y - verticalScrollBar()->value()));
}

void GalleryDisplayWnd::Invalidate(RectF area)
{
    const int x = int(area.X), y = int(area.Y), w = int(area.Width), h = int(area.Height);
    const int scroll = verticalScrollBar()->value();
    // A QRect built from two corners includes both. Take an area at x 10, y 120, 50 wide and 30
    // high, with the bar at 100. While rubber banding, x 9 to 60 and y 19 to 50 are repainted, one
    // pixel beyond the area on each side. Otherwise it is x 11 to 59 and y 20 to 46, slightly
    // inside it.
    if (m_display && m_display->IsRubberBanding()) {
        const int left = x - 1, top = y - 1 - scroll;
        viewport()->update(QRect(QPoint(left, top), QPoint(left + w + 1, top + h + 1)));
        return;
    }
    const int top = y - scroll;
    viewport()->update(QRect(QPoint(x + 1, top), QPoint(x + w - 1, top + h - 4)));
}

void GalleryDisplayWnd::NotifyChangeFolder(CGalleryObject* folder)
{
    emit notifyChangeFolder(folder);
}

void GalleryDisplayWnd::NotifyChangeLayout()
{
    viewport()->update();
}

HRESULT GalleryDisplayWnd::AddListItemToFoliosetDocument(CGalleryFile* item)
{
    // The test is made on the current selection, not on item. The insert request carries no data,
    // so it depends on the copy signal emitted just before it; keep that order.
    if (!enabled(&CGalleryShortcutMenu::m_insert))
        return E_FAIL;
    GalleryObjectArray objects;
    objects.Add(item);
    emit copyObjectsToClipboard(objects, false);
    emit insertMimeDataFromClipBoardRequest();
    return S_OK;
}

void GalleryDisplayWnd::NotifySelectionChange(CGalleryObject* object)
{
    // Remembered for showProperties and startDrag until clearDisplay or forgetObjects resets it.
    m_reportedObject = object;
    const bool canShow = CGalleryShortcutMenu::IsItemStateEnabled(shortcutMenu(object).m_properties);
    emit updatePropertiesDlg(object, m_menuContext == GSMC_SearchResults, canShow);
}

void GalleryDisplayWnd::SetGalleryCursor(unsigned int kind)
{
    viewport()->setCursor(kind == GC_PointingHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GalleryDisplayWnd::SearchFromSuggestion(const CAtlString& text)
{
    showWaitDisplay(tr("Searching..."), QString());
    CGallerySearchResults* search = CGallery::GetSearchResults();
    if (search)
        search->SetSearchText(text.GetString(), false);
    NotifyChangeFolder(search);
}

// ---- Shortcut menu and commands ---------------------------------------------

GalleryObjectArray GalleryDisplayWnd::selection() const
{
    GalleryObjectArray objects;
    if (m_display)
        m_display->GetSelectedObjects(objects);
    return objects;
}

CGalleryShortcutMenu GalleryDisplayWnd::shortcutMenu(CGalleryObject* object) const
{
    // The menu is judged for the object given, else for the selection, else for the node being
    // shown. With nothing selected a command is thus about the open folder itself, and deleteItem
    // falls back in the same way.
    GalleryObjectArray objects;
    if (object)
        objects.Add(object);
    else
        objects = selection();
    if (objects.IsEmpty() && m_currentNode)
        objects.Add(m_currentNode);
    const bool paste =
        m_menuContext != GSMC_None && MimeUtils::isSupportedMimeData(MimeUtils::getMimeDataFromClipboard());
    const OVAppInfo* info = OVAppInfo::applicationInfo();
    const bool themes = !(info->inThemeMode || info->inGroupView);
    return CGalleryShortcutMenu(m_menuContext, m_currentNode, objects, paste, false, themes);
}

bool GalleryDisplayWnd::enabled(MenuItem item) const
{
    // The states are worked out anew on each call, so the answer follows the present selection and
    // clipboard, and key presses can call the commands without a menu having been opened.
    return CGalleryShortcutMenu::IsItemStateEnabled(shortcutMenu().*item);
}

QMenu* GalleryDisplayWnd::buildContextMenu()
{
    createMenu();
    const CGalleryShortcutMenu states = shortcutMenu();
    // The caller owns the menu. It has no parent, and addAction does not take over an existing
    // QAction, so deleting the menu leaves this widget's actions alive for the next one.
    auto* menu = new QMenu;
    const std::vector<std::vector<std::pair<QAction*, MenuItem>>> groups = {
        {{m_insertAction, &CGalleryShortcutMenu::m_insert},
         {m_openAction, &CGalleryShortcutMenu::m_open},
         {m_openContainingAction, &CGalleryShortcutMenu::m_openContainingFolder}},
        {{m_newThemeAction, &CGalleryShortcutMenu::m_useToCreateNewTheme},
         {m_editThemeAction, &CGalleryShortcutMenu::m_editTheme},
         {m_useThemeAction, &CGalleryShortcutMenu::m_useTheme}},
        {{m_cutAction, &CGalleryShortcutMenu::m_cut},
         {m_copyAction, &CGalleryShortcutMenu::m_copy},
         {m_pasteAction, &CGalleryShortcutMenu::m_paste},
         {m_deleteAction, &CGalleryShortcutMenu::m_delete}},
        {{m_renameAction, &CGalleryShortcutMenu::m_rename}},
        {{m_addToMyContentDotsAction, &CGalleryShortcutMenu::m_addToMyContentDialog},
         {m_addToMyContentAction, &CGalleryShortcutMenu::m_addToMyContent},
         {m_exportAction, &CGalleryShortcutMenu::m_export}},
        {{m_propertiesAction, &CGalleryShortcutMenu::m_properties}}};
    for (size_t g = 0; g < groups.size(); ++g) {
        bool added = false;
        for (const auto& entry : groups[g]) {
            const eGalleryShortcutMenuItemState state = states.*(entry.second);
            if (state == GSMIS_Hidden)
                continue;
            entry.first->setEnabled(CGalleryShortcutMenu::IsItemStateEnabled(state));
            menu->addAction(entry.first);
            added = true;
        }
        // A group that added nothing gets no separator, so two never follow each other. One left
        // at the end, when the later groups are empty, is hidden by QMenu, which collapses
        // separators by default.
        if (added && g + 1 < groups.size())
            menu->addSeparator();
    }
    return menu;
}

void GalleryDisplayWnd::DisplayContextMenu(const PointF& at, CGalleryObject*)
{
    // exec returns only when the menu has closed, so this scope can own it. The point is in
    // content coordinates and must lose the scroll offset before it becomes a screen position.
    std::unique_ptr<QMenu> menu(buildContextMenu());
    menu->exec(viewport()->mapToGlobal(toViewport(at)));
}

bool GalleryDisplayWnd::copySelection()
{
    if (!enabled(&CGalleryShortcutMenu::m_copy))
        return false;
    GalleryObjectArray objects = selection();
    emit copyObjectsToClipboard(objects, true);
    return true;
}

void GalleryDisplayWnd::insertItem()
{
    if (!enabled(&CGalleryShortcutMenu::m_insert))
        return;
    copySelection();
    emit insertMimeDataFromClipBoardRequest();
}

void GalleryDisplayWnd::copyItem()
{
    copySelection();
}

// copySelection tests the copy state itself, so cutting needs both the cut and the copy entry
// enabled.
void GalleryDisplayWnd::cutItem()
{
    // Cut copies: the items stay where they are until pasted elsewhere.
    if (enabled(&CGalleryShortcutMenu::m_cut))
        copySelection();
}

void GalleryDisplayWnd::pasteItem()
{
    if (!enabled(&CGalleryShortcutMenu::m_paste) || !m_currentNode)
        return;
    if (const QMimeData* data = MimeUtils::getMimeDataFromClipboard())
        GalleryUtils::addMimeDataToGallery(m_currentNode, data, this);
}

void GalleryDisplayWnd::openFolder()
{
    if (!enabled(&CGalleryShortcutMenu::m_open))
        return;
    const GalleryObjectArray objects = selection();
    if (!objects.IsEmpty())
        emit selectionChanged(objects[0]);
}

void GalleryDisplayWnd::openFolderContainingItem()
{
    const CGalleryShortcutMenu states = shortcutMenu();
    if (!CGalleryShortcutMenu::IsItemStateEnabled(states.m_openContainingFolder))
        return;
    // The selection is copied before selectionChanged, because it is read from the display and a
    // receiver may replace that. Handing it to selectObjects afterwards applies it to the display
    // then in place.
    GalleryObjectArray objects = selection();
    emit selectionChanged(states.m_pContainingFolder);
    selectObjects(objects);
}

void GalleryDisplayWnd::slotUsetoCreateNewTheme()
{
    const GalleryObjectArray objects = selection();
    // The count is tested before objects[0] is read, and the type before the cast to CGalleryFile.
    if (enabled(&CGalleryShortcutMenu::m_useToCreateNewTheme) && objects.GetCount() == 1
        && objects[0]->GetType() == GOT_File)
        emit notifyUseToCreateNewTheme(static_cast<CGalleryFile*>(objects[0])->GetHrefFilePath());
}

void GalleryDisplayWnd::slotEditTheme()
{
    const GalleryObjectArray objects = selection();
    if (enabled(&CGalleryShortcutMenu::m_editTheme) && objects.GetCount() == 1)
        emit notifyEditTheme(objects[0]);
}

void GalleryDisplayWnd::slotUseTheme()
{
    const GalleryObjectArray objects = selection();
    if (enabled(&CGalleryShortcutMenu::m_useTheme) && objects.GetCount() == 1 && objects[0]->GetType() == GOT_File)
        emit notifyUseTheme(static_cast<CGalleryFile*>(objects[0])->GetHrefFilePath());
}

void GalleryDisplayWnd::deleteItem()
{
    // The Delete key calls this method directly, so the state has to be tested here and not only
    // in the menu.
    if (!enabled(&CGalleryShortcutMenu::m_delete))
        return;
    GalleryObjectArray objects = selection();
    if (objects.IsEmpty() && m_currentNode)
        objects.Add(m_currentNode);
    emit deleteObjects(objects);
}

void GalleryDisplayWnd::renameItem()
{
    if (!enabled(&CGalleryShortcutMenu::m_rename))
        return;
    RectF area;
    // The result is the object, and area receives the place of its title for the editor. With no
    // such object the request goes out as renameFolder instead.
    if (CGalleryObject* object = m_display ? m_display->GetSelectedTitleRect(area) : nullptr)
        ShowRenameDialog(object, area);
    else
        emit renameFolder();
}

void GalleryDisplayWnd::addToMyContent()
{
    if (!enabled(&CGalleryShortcutMenu::m_addToMyContent))
        return;
    GalleryObjectArray objects = selection();
    if (objects.IsEmpty()) {
        // Search results are added as the files found, not as the search node; any other node is
        // added itself.
        if (m_currentNode && m_currentNode->GetType() == GOT_SearchResults)
            getAllObjects(objects, true);
        else if (m_currentNode)
            objects.Add(m_currentNode);
    }
    emit notifyAddObjectsToMyContent(objects);
}

void GalleryDisplayWnd::addToMyContentDotDotDot()
{
    if (!enabled(&CGalleryShortcutMenu::m_addToMyContentDialog))
        return;
    const GalleryObjectArray objects = selection();
    // The target is the first selected object if it is an activity, else the shown node if it is
    // one, else My Content. The signal carries null if GetMyContent gives nothing or something
    // that is not an activity, so a receiver must expect null.
    CGalleryObject* folder = nullptr;
    if (!objects.IsEmpty() && objects[0]->GetType() == GOT_Activity)
        folder = objects[0];
    else if (m_currentNode && m_currentNode->GetType() == GOT_Activity)
        folder = m_currentNode;
    else
        folder = CGallery::GetMyContent();
    emit notifyAddFilesToActivity(folder && folder->GetType() == GOT_Activity ? static_cast<CGalleryActivity*>(folder)
                                                                              : nullptr);
}

void GalleryDisplayWnd::exportAsCollectionFile()
{
    if (!m_display)
        return;
    GalleryObjectArray objects = selection();
    if (objects.IsEmpty() && m_currentNode)
        objects.Add(m_currentNode);
    emit exportObjectsAsCollectionFile(objects);
}

void GalleryDisplayWnd::showProperties()
{
    emit showPropertiesDlg(m_reportedObject, m_menuContext == GSMC_SearchResults);
}

// ---- Renaming in place -------------------------------------------------------

void GalleryDisplayWnd::ShowRenameDialog(CGalleryObject* object, const RectF& area)
{
    if (!object || !object->GetAction(GA_Edit))
        return;
    // Three spaces stand in for a title when the object has none.
    QString text = QStringLiteral("   ");
    CGalleryMetadata* metadata = object->GetMetadata();
    if (metadata && metadata->GetTitle() && metadata->GetTitle()->GetCount() > 0)
        text = QString::fromWCharArray(metadata->GetTitle()->GetStringAt(0));
    // The identifier is kept, not the pointer, because the object may be removed while the editor
    // is open. slotCommitLineEditData looks it up again among the objects then shown.
    m_renameIdentifier = object->GetIdentifier();
    auto* editor = new QLineEdit(text, this);
    editor->setObjectName(QStringLiteral("galleryRenameEditor"));
    const QPoint origin = toViewport(PointF(area.X, area.Y));
    // One pixel is added at each side: a title at x 20, 100 wide, gives an editor at x 19, 102
    // wide.
    editor->setGeometry(origin.x() - 1, origin.y(), int(area.Width) + 2, int(area.Height));
    editor->installEventFilter(this);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    editor->show();
    editor->selectAll();
    editor->setFocus(Qt::OtherFocusReason);
}

bool GalleryDisplayWnd::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (!editor)
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (LineEditorStepFor(event)) {
    // The order matters: committing reads the editor's text, and closing schedules its deletion.
    // Returning true keeps the event from the editor, while the default case lets it handle
    // ordinary typing.
    case LineEditorStep::CommitAndClose:
        emit commitLineEditData(editor);
        emit closeLineEditor(editor);
        return true;
    case LineEditorStep::Close:
        emit closeLineEditor(editor);
        return true;
    default:
        return false;
    }
}

void GalleryDisplayWnd::slotCommitLineEditData(QLineEdit* editor)
{
    if (!m_display || !editor)
        return;
    // The tile the editor was opened for, not whatever is selected now; an
    // object gone meanwhile keeps its old title.
    CGalleryObject* target = nullptr;
    GalleryObjectArray shown;
    m_display->GetAllObjects(shown, false);
    for (size_t i = 0; i < shown.GetCount() && !target && !m_renameIdentifier.IsEmpty(); ++i)
        if (shown[i] && m_renameIdentifier == CAtlString(shown[i]->GetIdentifier()))
            target = shown[i];
    // Cleared before the title is set, so one edit commits once: the loop above refuses an empty
    // identifier, and a further commit finds no target.
    m_renameIdentifier.Empty();
    if (!target)
        return;
    m_changedObject = target;
    GalleryUtils::setTitle(target, editor->text());
    viewport()->update();
}

void GalleryDisplayWnd::slotCloseLineEditor(QLineEdit* editor)
{
    if (!editor)
        return;
    // The filter is removed before the focus moves, so the editor's loss of focus cannot come back
    // through eventFilter. deleteLater is needed because this slot runs while an event of the
    // editor is still being handled.
    editor->removeEventFilter(this);
    editor->deleteLater();
    setFocus(Qt::OtherFocusReason);
}

// ---- Painting and scrolling --------------------------------------------------

void GalleryDisplayWnd::paintEvent(QPaintEvent* event)
{
    if (!m_display)
        return;
    boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(viewport()));
    gc->SetSmoothingMode(SDSmoothingModeHighQuality);
    // Comes before LayoutItems so that the layout can already take the changed object into
    // account.
    if (m_changedObject) {
        m_display->OnItemPropertiesChanged(gc, m_changedObject);
        m_changedObject = nullptr;
    }
    SizeF size;
    m_display->LayoutItems(gc, RectF(0, 0, float(viewport()->width()), float(viewport()->height())), size);
    QScrollBar* bar = verticalScrollBar();
    // The range is what does not fit: content 1000 high in a widget 400 high gives 0 to 600, and
    // content 300 high gives 0 to 0. setRange also pulls an old value back into the range, so the
    // value is read only further down.
    bar->setRange(0, std::max(0, int(size.Height) - height()));
    bar->setPageStep(height());
    bar->setSingleStep(20);
    // Done after the layout and the new range, because scrolling to the item needs both, and
    // before the bar's value is read, because it may move the bar. Emptying the list keeps later
    // paints from forcing the selection again.
    if (!m_pendingSelection.IsEmpty() && m_display) {
        setFocus(Qt::OtherFocusReason);
        m_display->SelectObjects(m_pendingSelection);
        scrollToSelectedItem(true);
        m_pendingSelection.RemoveAll();
    }
    const int scroll = bar->value();
    const QRect r = event->rect();
    // The drawing is shifted up by the scroll value and the rectangle to paint is shifted down to
    // match: with the bar at 100, a strip at viewport y 50 is asked for as content y 150.
    gc->TranslateTransform(0, float(-scroll));
    m_display->OnPaint(gc, RectF(float(r.x()), float(r.y() + scroll), float(r.width()), float(r.height())));
}

void GalleryDisplayWnd::scrollToSelectedItem(bool force)
{
    if (!m_display)
        return;
    QScrollBar* bar = verticalScrollBar();
    // visible carries only the vertical extent. maximum plus pageStep restores the content height,
    // as in 600 + 400 = 1000; content shorter than the widget gives the widget's height. A
    // returned position of -1 leaves the bar where it is.
    const RectF visible(0, float(bar->value()), 0, float(bar->pageStep()));
    const float total = float(bar->maximum() + bar->pageStep());
    const int position = m_display->ScrollToSelectedItem(visible, total, force);
    if (position != -1)
        bar->setValue(position);
}

void GalleryDisplayWnd::onKeyScroll(int key)
{
    if (!m_display)
        return;
    QScrollBar* bar = verticalScrollBar();
    const RectF visible(0, float(bar->value()), 0, float(bar->pageStep()));
    const float total = float(bar->maximum() + bar->pageStep());
    int position = -1;
    // A failure changes nothing, a position moves the bar there, and -1 leaves it to
    // scrollToSelectedItem to follow the selection.
    if (FAILED(m_display->OnKeyScroll(static_cast<tagGALLERYKEY>(key), visible, total, position)))
        return;
    if (position != -1)
        bar->setValue(position);
    else
        scrollToSelectedItem(false);
}

// ---- Mouse, keys, focus ------------------------------------------------------

void GalleryDisplayWnd::mousePressEvent(QMouseEvent* event)
{
    if (!m_display)
        return;
    m_pressPosition = event->pos();
    const PointF at = toContent(event->pos());
    if (event->button() != Qt::LeftButton) {
        m_display->OnRButtonDown(at);
        return;
    }
    // Taken before OnLButtonDown, which may reduce the selection to the pressed item; startDrag
    // puts the rest back. A press outside the selection empties the list, so nothing old joins a
    // drag from there.
    m_pressSelection = selection();
    if (!contains(m_pressSelection, m_display->GetObjectFromPoint(at)))
        m_pressSelection.RemoveAll();
    m_display->OnLButtonDown(at, !(event->modifiers() & Qt::ControlModifier), false);
}

void GalleryDisplayWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_display || !(event->buttons() & Qt::LeftButton))
        return;
    if (m_display->IsRubberBanding()) {
        m_display->OnMouseMove(toContent(event->pos()));
        return;
    }
    // manhattanLength adds both directions: with a drag distance of 10, moving 6 across and 5 down
    // makes 11 and counts as a drag.
    if ((event->pos() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // The press position decides, not where the pointer is now. On an object a drag starts;
    // elsewhere the press is sent again with its last argument true, and the remembered selection
    // is dropped.
    if (m_display->GetObjectFromPoint(toContent(m_pressPosition))) {
        startDrag();
        return;
    }
    m_display->OnLButtonDown(toContent(m_pressPosition), false, true);
    m_pressSelection.RemoveAll();
}

void GalleryDisplayWnd::startDrag()
{
    // A plain press on one item of a multiple selection reduced it to that
    // item: the drag carries the whole selection again.
    GalleryObjectArray objects = selection();
    // With A, B and C selected and B pressed, the selection is B alone; the loop adds A and C, and
    // the drag carries B, A, C.
    for (size_t i = 0; i < m_pressSelection.GetCount(); ++i)
        if (m_pressSelection[i] != m_reportedObject && !contains(objects, m_pressSelection[i]))
            objects.Add(m_pressSelection[i]);
    m_display->SelectObjects(objects);
    m_pressSelection.RemoveAll();
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    // The data object starts empty and is filled by whoever receives this signal, so the emit must
    // come before exec, which blocks until the drag is over.
    emit fillMimeDataFromGalleryObjects(data, objects, true);
    emit setDisplayWndDragObjects(objects);
    data->setData(MimeUtils::galleryDisplayWndFormat(), QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

void GalleryDisplayWnd::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressSelection.RemoveAll();
    if (!m_display)
        return;
    if (event->button() == Qt::LeftButton)
        m_display->OnLButtonUp(toContent(event->pos()));
    else
        m_display->OnRButtonUp(toContent(event->pos()));
}

void GalleryDisplayWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_display)
        m_display->OnLButtonDblClk(toContent(event->pos()));
}

void GalleryDisplayWnd::keyPressEvent(QKeyEvent* event)
{
    // control is also true with other modifiers held, while controlOnly wants Ctrl alone. So
    // Ctrl+Shift+Home still gives GK_CtrlHome, but Ctrl+Shift+C does not copy and goes on to
    // OnChar.
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool controlOnly = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left: onKeyScroll(GK_Left); return;
    case Qt::Key_Right: onKeyScroll(GK_Right); return;
    case Qt::Key_Up: onKeyScroll(GK_Up); return;
    case Qt::Key_Down: onKeyScroll(GK_Down); return;
    case Qt::Key_PageUp: onKeyScroll(control ? GK_CtrlPageUp : GK_PageUp); return;
    case Qt::Key_PageDown: onKeyScroll(control ? GK_CtrlPageDown : GK_PageDown); return;
    case Qt::Key_Home: onKeyScroll(control ? GK_CtrlHome : GK_Home); return;
    case Qt::Key_End: onKeyScroll(control ? GK_CtrlEnd : GK_End); return;
    case Qt::Key_Delete: deleteItem(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const GalleryObjectArray objects = selection();
        if (!m_display || objects.IsEmpty())
            return;
        // When insert is the default entry, Enter inserts the selected files and leaves other
        // types out; otherwise it opens the first selected object if that is enabled.
        if (shortcutMenu().m_insert == GSMIS_Default) {
            QStringList files;
            for (size_t i = 0; i < objects.GetCount(); ++i)
                if (objects[i]->GetType() == GOT_File)
                    files << QString(static_cast<CGalleryFile*>(objects[i])->GetHrefFilePath().GetFilePathString());
            emit insertFoliosetFiles(files);
        } else if (enabled(&CGalleryShortcutMenu::m_open)) {
            openFolder();
        }
        return;
    }
    default:
        break;
    }
    if (controlOnly) {
        switch (event->key()) {
        case Qt::Key_A:
            if (m_display)
                m_display->SelectAll();
            return;
        case Qt::Key_C: copyItem(); return;
        case Qt::Key_V: pasteItem(); return;
        case Qt::Key_X: cutItem(); return;
        default: break;
        }
    }
    if (!m_display)
        return;
    // OnChar gets Qt's key code, not the typed text: "a" and "A" both arrive as 65. If the display
    // fails the key, ignore() lets the parent widget have it.
    if (FAILED(m_display->OnChar(unsigned(event->key()))))
        event->ignore();
    else
        scrollToSelectedItem(true);
}

void GalleryDisplayWnd::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (m_display)
        m_display->SetFocus(true);
}

void GalleryDisplayWnd::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (m_display)
        m_display->SetFocus(false);
}

// ---- Drops -------------------------------------------------------------------

void GalleryDisplayWnd::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() == this) {
        event->ignore();
        return;
    }
    // The shown node is the target wherever in the view the drop lands, so it alone decides,
    // together with the format, whether the drag is accepted.
    if (m_currentNode && m_currentNode->GetType() == GOT_Activity && MimeUtils::isSupportedMimeData(event->mimeData())
        && m_currentNode->GetAction(GA_AddContent))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GalleryDisplayWnd::dropEvent(QDropEvent* event)
{
    // Qt delivers a drop only after an accepted drag enter, so type and format are not tested
    // again. The node is, because forgetObjects may have cleared it while the drag was over the
    // view.
    if (event->source() == this || !m_currentNode) {
        event->ignore();
        return;
    }
    GalleryUtils::addMimeDataToGallery(m_currentNode, event->mimeData(), this);
    event->acceptProposedAction();
}
