/*
 * Shows the gallery's folders as a tree and carries out the commands on the current folder, from
 * the context menu, the button on the selected row and the keyboard. Each row keeps its gallery
 * object under Qt::UserRole, and the commands, the history and findObject all go through that
 * link. rebuildTree refills the whole model and renews the menu, the actions, the delegate and the
 * row buttons, so indexes and button pointers must not be kept across it. Removed objects are
 * reported by an observer and dropped from the history and the model.
 */
#include "OVGalleryTreeView.h"

#include "FileManipulator.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryCachedObject.h"
#include "GalleryDisplayResources.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOnlinePortal.h"
#include "GalleryOnlineResources.h"
#include "GalleryPrompts.h"
#include "GalleryNotificationObserver.h"
#include "GallerySearchResults.h"
#include "GalleryUtils.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemEditorFactory>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

const QSize MinButtonSize(16, 16);

// Lets a portal be compared with an object pointer. A missing portal becomes null, which no
// existing row object equals.
CGalleryObject* asObject(CGalleryOnlinePortal* portal)
{
    return portal ? static_cast<CGalleryObject*>(portal) : nullptr;
}

// The object must not be null, as the later branches call it. The fixed nodes are recognised by
// identity first; only what remains is told apart by its type and by whether it accepts content.
void rowTextAndIcon(CGalleryObject* object, QString& title, QString& icon)
{
    if (object == CGallery::GetMyContent()) {
        title = QCoreApplication::translate("QObject", "My Content");
        icon = QStringLiteral("gallery_mycontenticon_small.png");
    } else if (object == asObject(CGallery::GetOnlineResources())) {
        CAtlString portalTitle;
        // The title from the URL resources wins; the portal's own name stands in when there is
        // none or it is empty.
        if (CUrlResources::instance()->getOnlineResourcesTitle(portalTitle) && !portalTitle.IsEmpty())
            title = QString(portalTitle);
        else
            title = QString(CGallery::GetOnlineResources()->GetName());
        icon = QStringLiteral("gallery_onlineresourcesicon_small.png");
    } else if (object == asObject(CGallery::GetOnlineMarketplace())) {
        title = QString(CGallery::GetOnlineMarketplace()->GetName());
        icon = QStringLiteral("gallery_onlinemarketplaceicon_small.png");
    } else if (object->GetType() == GOT_SearchResults) {
        CGallerySearchResults* search = CGallery::GetSearchResults();
        title = QCoreApplication::translate("QObject", "Search Results for %1")
                    .arg(search ? QString(search->GetSearchText()) : QString());
        icon = QStringLiteral("gallery_searchicon_small.png");
    } else {
        title = QString(object->GetDisplayTitle());
        icon = object->GetAction(GA_AddContent) ? QStringLiteral("gallery_mycontenticon_small.png")
                                                : QStringLiteral("gallery_foldericon_small.png");
    }
}

// Gathers what decides the state of the menu items. Without an object the category is GSMC_None,
// the list is empty and the clipboard is not read, so paste stays false.
CGalleryShortcutMenu getTreeShortcutMenu(CGalleryObject* pObject)
{
    CAtlArray<CGalleryObject*> objects;
    bool paste = false;
    if (pObject) {
        objects.Add(pObject);
        paste = MimeUtils::isSupportedMimeData(MimeUtils::getMimeDataFromClipboard());
    }
    const OVAppInfo* info = OVAppInfo::applicationInfo();
    const bool themesAllowed = !(info->inThemeMode || info->inGroupView);
    return CGalleryShortcutMenu(pObject ? GSMC_Tree : GSMC_None, pObject, objects, paste, false, themesAllowed);
}

// Returns whether the item went into the menu, so that callers add a separator only after a group
// that shows something. A disabled item is still shown and counts.
bool appendMenuItem(QMenu* menu, QAction* action, eGalleryShortcutMenuItemState state)
{
    if (state == GSMIS_Hidden)
        return false;
    action->setEnabled(CGalleryShortcutMenu::IsItemStateEnabled(state));
    menu->addAction(action);
    return true;
}

void saveTreeState(QTreeView* view, QStandardItemModel* model, QModelIndex index, QList<CGalleryCachedObject>& state)
{
    // A collapsed row ends the descent: if A is collapsed and its child B expanded, neither is
    // recorded and both come back collapsed.
    if (!view->isExpanded(index))
        return;
    // Kept as a cached object and not as a plain pointer, because the state is read again only
    // after the model has been refilled; GetObject may then give null.
    if (CGalleryObject* object = OVGalleryItemModel::objectOf(model->data(index, Qt::UserRole)))
        state.append(CGalleryCachedObject(object));
    for (int row = 0; row < model->rowCount(index); ++row)
        saveTreeState(view, model, model->index(row, 0, index), state);
}

// Null gives an empty array instead of one holding a null, so receivers can go by the count.
GalleryObjectArray single(CGalleryObject* object)
{
    GalleryObjectArray objects;
    if (object)
        objects.Add(object);
    return objects;
}

} // namespace

const char* const OVGalleryTreeView::GalleryItemFormat = "application/x-orveltech-galleryitem";

void TreeViewItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Finds the editor's property that holds the value for this data type, so the delegate does
    // not depend on a certain editor class.
    const QByteArray property =
        QItemEditorFactory::defaultFactory()->valuePropertyName(index.data(Qt::EditRole).userType());
    if (property.isEmpty())
        return;
    QString title = editor->property(property.constData()).toString();
    if (title.isEmpty())
        title = QString(CGalleryDisplayResources::GetInstalledString(GS_UNTITLED));
    // The object gets the title as well as the row. With the row alone, the next rebuild would
    // bring the old title back, because it reads titles from the objects.
    if (CGalleryObject* object = OVGalleryItemModel::objectOf(index.data(Qt::UserRole)))
        GalleryUtils::setTitle(object, title);
    model->setData(index, title, Qt::EditRole);
}

OVGalleryTreeView::OVGalleryTreeView(QWidget* parent)
    : QTreeView(parent), m_expandTimer(new QTimer(this)), m_buttonSize(-1, -1), m_observer(new GalleryNotificationObserver(this, GN_Removed, true, [this](const GalleryObjectArray& objects) { forgetObjects(objects); }))
{
    setDragEnabled(true);
    setAcceptDrops(true);
    header()->hide();
    m_expandTimer->setSingleShot(true);
    connect(m_expandTimer, &QTimer::timeout, this, &OVGalleryTreeView::expandItem);
}

// The observer's callback captures this view and uses its history and model, so it has to go
// before they do.
OVGalleryTreeView::~OVGalleryTreeView()
{
    delete m_observer;
}

// Fills one level and calls itself for each child. The first call passes a null object and an
// invalid parent; on the emptied model the node index is then invalid too, which stands for the
// root, so the first children become the top rows.
void OVGalleryTreeView::createGalleryTreeModel(QAbstractItemModel* model, int row, const QModelIndex& parent,
                                               CGalleryObject* pObject)
{
    // Held until the subtree is complete. Each level of the recursion takes a hold while its
    // callers still have theirs, so the hold has to nest within one thread.
    CGalleryLockHold hold;
    CAtlArray<CGalleryObject*> children;
    CGallery::Tree(pObject, children);
    if (!children.GetCount())
        return;
    const QModelIndex node = model->index(row, 0, parent);
    const int count = static_cast<int>(children.GetCount());
    // Both the rows and a column must exist under the node before the loop, or the index of a
    // child would be invalid and its data would be lost.
    model->insertRows(0, count, node);
    model->insertColumns(0, 1, node);
    for (int i = 0; i < count; ++i) {
        CGalleryObject* child = children[static_cast<size_t>(i)];
        const QModelIndex index = model->index(i, 0, node);
        // This value is what findObject compares and what objectOf turns back into the object.
        model->setData(index, OVGalleryItemModel::valueOf(child), Qt::UserRole);
        QString title;
        QString icon;
        rowTextAndIcon(child, title, icon);
        model->setData(index, OVAppInfo::getResource<QIcon>(icon), Qt::DecorationRole);
        model->setData(index, title, Qt::EditRole);
        createGalleryTreeModel(model, i, node, child);
    }
}

void OVGalleryTreeView::saveState(QStandardItemModel* model, QList<CGalleryCachedObject>& state)
{
    for (int row = 0; row < model->rowCount(); ++row)
        saveTreeState(this, model, model->index(row, 0), state);
}

// Callers must test the result: an invalid index means either that there is no model or that the
// object has no row.
QModelIndex OVGalleryTreeView::findObject(CGalleryObject* object) const
{
    if (!model())
        return QModelIndex();
    const QModelIndexList hits =
        model()->match(QModelIndex(), Qt::UserRole, OVGalleryItemModel::valueOf(object), 1, Qt::MatchRecursive);
    return hits.isEmpty() ? QModelIndex() : hits.first();
}

// Does nothing unless the model is a QStandardItemModel. The expanded rows are noted before the
// model is cleared and opened again afterwards; the current row is not restored, so a caller that
// needs one sets it, as selectCurrentFolder does.
void OVGalleryTreeView::rebuildTree()
{
    auto* standard = qobject_cast<QStandardItemModel*>(model());
    if (!standard)
        return;
    QList<CGalleryCachedObject> state;
    saveState(standard, state);
    standard->removeColumns(0, standard->columnCount());
    standard->clear();
    {
        // Blocks the model's signals during the fill, so that its listeners are not called for
        // each row and value; modelRebuilt at the end tells that the tree is complete.
        const QSignalBlocker blocker(standard);
        createGalleryTreeModel(standard, 0, QModelIndex(), nullptr);
    }
    // Goes through the override, so the menu, the actions and the delegate are renewed as well.
    setModel(standard);
    // Parents were recorded before their children, so they are also expanded first. Objects that
    // are gone or have no row any more are passed over.
    for (const CGalleryCachedObject& saved : state) {
        CGalleryObject* object = saved.GetObject();
        if (!object)
            continue;
        const QModelIndex hit = findObject(object);
        if (hit.isValid())
            expand(hit);
    }
    // The buttons belong to rows that were cleared and point to the menu just replaced.
    // createToolButton makes new ones when they are needed.
    for (QToolButton* button : m_toolButtons)
        button->deleteLater();
    m_toolButtons.clear();
    emit modelRebuilt();
}

void OVGalleryTreeView::selectCurrentFolder(CGalleryObject* pObject)
{
    rebuildTree();
    QModelIndex hit = pObject ? findObject(pObject) : QModelIndex();
    // A null object, or one without a row after the rebuild, falls back to My Content. If that has
    // no row either, the tree is rebuilt and nothing is selected.
    if (!hit.isValid())
        hit = findObject(CGallery::GetMyContent());
    if (!hit.isValid())
        return;
    for (QModelIndex up = hit.parent(); up.isValid(); up = up.parent())
        expand(up);
    // Ends in currentChanged, which refills the menu, updates the properties and records the step
    // in the history.
    setCurrentIndex(hit);
}

void OVGalleryTreeView::backButtonClicked()
{
    selectCurrentFolder(m_history.Back(0));
}

CGalleryObject* OVGalleryTreeView::getCurrentObject() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? OVGalleryItemModel::objectOf(current.data(Qt::UserRole)) : nullptr;
}

CGalleryShortcutMenu OVGalleryTreeView::getShortcutMenu() const
{
    return getTreeShortcutMenu(getCurrentObject());
}

// The menu is made anew with each call, even for the same model; rebuildTree relies on that.
void OVGalleryTreeView::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    createMenu();
}

void OVGalleryTreeView::createMenu()
{
    // A rebuild may come from one of the menu's own commands while the menu
    // still runs: the old menu and actions go once control is back.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    for (QAction* action : m_actions)
        action->deleteLater();
    m_actions.clear();
    auto make = [this](const QString& title, void (OVGalleryTreeView::*slot)()) {
        auto* action = new QAction(title, this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_newFolderAction = make(tr("New Folder"), &OVGalleryTreeView::createNewFolder);
    m_copyAction = make(tr("Copy"), &OVGalleryTreeView::copyContent);
    m_pasteAction = make(tr("Paste"), &OVGalleryTreeView::pasteContent);
    m_deleteAction = make(tr("Delete"), &OVGalleryTreeView::deleteFolder);
    m_renameAction = make(tr("Rename"), &OVGalleryTreeView::renameFolder);
    m_addToMyContentAction = make(tr("Add to My Content"), &OVGalleryTreeView::addToMyContent);
    m_addToMyContentDotsAction = make(tr("Add to My Content..."), &OVGalleryTreeView::addToMyContentDotDotDot);
    m_exportAction = make(tr("Export as Collection File..."), &OVGalleryTreeView::exportAsCollectionFile);
    m_propertiesAction = make(tr("Properties"), &OVGalleryTreeView::showProperties);
    m_createNewThemeAction = make(tr("Create New Theme"), &OVGalleryTreeView::SlotCreateNewTheme);
    // Each action made above has to be listed here. The next createMenu deletes what this list
    // holds, so one left out would stay behind as a child of the tree.
    m_actions = {m_newFolderAction, m_createNewThemeAction, m_copyAction,           m_pasteAction,
                 m_deleteAction,    m_renameAction,         m_addToMyContentAction, m_addToMyContentDotsAction,
                 m_exportAction,    m_propertiesAction};

    QAbstractItemDelegate* previous = itemDelegate();
    auto* delegate = new TreeViewItemDelegate(this);
    setItemDelegate(delegate);
    // Only a delegate made here is deleted; the first one replaced is the view's own. It goes
    // after the new one is set, so the view is never without a delegate.
    if (qobject_cast<TreeViewItemDelegate*>(previous))
        previous->deleteLater();

    // The button is as high as the first row but at least 16: a row of 22 gives 22 by 22, a row of
    // 12 gives 16 by 16.
    int side = MinButtonSize.height();
    if (model() && model()->rowCount() > 0)
        side = qMax(side, delegate->sizeHint(viewOptions(), model()->index(0, 0)).height());
    m_buttonSize = QSize(side, side);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    // The row's button is hidden during editing and has to come back when the editor closes.
    // Connected after setItemDelegate, this runs after the view's own handling has left the
    // editing state.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { updateGeometries(); });
    connect(m_menu, &QMenu::aboutToShow, this, &OVGalleryTreeView::updateContextMenu);
}

void OVGalleryTreeView::initContextMenu(const QModelIndex& index)
{
    CGalleryObject* object = index.isValid() ? OVGalleryItemModel::objectOf(index.data(Qt::UserRole)) : nullptr;
    if (!object || !m_menu)
        return;
    // The actions are children of the tree, so clearing the menu only takes them out and they can
    // be added again. The separators belong to the menu and are deleted.
    m_menu->clear();
    const CGalleryShortcutMenu menu = getTreeShortcutMenu(object);
    if (appendMenuItem(m_menu, m_newFolderAction, menu.m_newFolder))
        m_menu->addSeparator();
    if (appendMenuItem(m_menu, m_createNewThemeAction, menu.m_createNewTheme))
        m_menu->addSeparator();
    bool added = appendMenuItem(m_menu, m_copyAction, menu.m_copy);
    // The call must stand on the left of the ||. The other way round, a Copy item already added
    // would short-circuit it, and Paste would never reach the menu.
    added = appendMenuItem(m_menu, m_pasteAction, menu.m_paste) || added;
    added = appendMenuItem(m_menu, m_deleteAction, menu.m_delete) || added;
    if (added)
        m_menu->addSeparator();
    if (appendMenuItem(m_menu, m_renameAction, menu.m_rename))
        m_menu->addSeparator();
    added = appendMenuItem(m_menu, m_addToMyContentAction, menu.m_addToMyContent);
    added = appendMenuItem(m_menu, m_addToMyContentDotsAction, menu.m_addToMyContentDialog) || added;
    added = appendMenuItem(m_menu, m_exportAction, menu.m_export) || added;
    if (added)
        m_menu->addSeparator();
    appendMenuItem(m_menu, m_propertiesAction, menu.m_properties);
}

// Runs just before the menu opens, because item states may have changed since it was last filled;
// Paste, for one, depends on the clipboard.
void OVGalleryTreeView::updateContextMenu()
{
    initContextMenu(currentIndex());
}

// Makes at most one button per row and keeps it under a persistent index, which follows the row
// when others are inserted or removed. The viewport is its parent, so rectangles from visualRect
// can be used as they are.
QToolButton* OVGalleryTreeView::createToolButton(const QModelIndex& index)
{
    if (QToolButton* button = m_toolButtons.value(index))
        return button;
    auto* button = new OVToolButton(viewport());
    button->setArrowType(Qt::DownArrow);
    button->setFixedSize(m_buttonSize.isValid() ? m_buttonSize : MinButtonSize);
    button->setMenu(m_menu);
    button->setPopupMode(QToolButton::InstantPopup);
    m_toolButtons.insert(QPersistentModelIndex(index), button);
    return button;
}

void OVGalleryTreeView::updateGeometries()
{
    // Without a selection model the loop below could not ask which rows are selected, and a hidden
    // tree needs no buttons placed.
    if (!isVisible() || !selectionModel())
        return;
    setUpdatesEnabled(false);
    if (currentIndex().isValid())
        createToolButton(currentIndex());
    for (auto it = m_toolButtons.begin(); it != m_toolButtons.end(); ++it) {
        QToolButton* button = it.value();
        const QRect rect = visualRect(it.key());
        // A row inside a collapsed folder has no visible rectangle: an empty QRect has left 0 and
        // right -1, which these comparisons catch.
        if (!it.key().isValid() || rect.right() < rect.left() || rect.bottom() < rect.top()) {
            button->hide();
        } else if (selectionModel()->isSelected(it.key()) && state() != QAbstractItemView::EditingState) {
            // Puts the button at the right end of the row, one pixel in from the edge. With a row
            // ending at x 199, a top of 40 and a button of 22 by 22, it covers x 177 to 198 and y
            // 40 to 61.
            const QSize size = button->size();
            button->setGeometry(QRect(QPoint(rect.right() - size.width(), rect.top()),
                                      QPoint(rect.right() - 1, rect.top() + size.height() - 1)));
            button->show();
        } else {
            // Covers rows no longer selected and the row being edited, where the button would lie
            // over the editor.
            button->hide();
        }
    }
    QTreeView::updateGeometries();
    setUpdatesEnabled(true);
    viewport()->update();
}

// The base method is not called; the full viewport update at the end of updateGeometries repaints
// both the old and the new selection.
void OVGalleryTreeView::selectionChanged(const QItemSelection&, const QItemSelection&)
{
    updateGeometries();
}

void OVGalleryTreeView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    updateGeometries();
}

void OVGalleryTreeView::currentChanged(const QModelIndex& current, const QModelIndex&)
{
    initContextMenu(current);
    CGalleryObject* object = current.isValid() ? OVGalleryItemModel::objectOf(current.data(Qt::UserRole)) : nullptr;
    if (!object)
        return;
    const CGalleryShortcutMenu menu = getTreeShortcutMenu(object);
    emit updatePropertiesDlg(object, false, CGalleryShortcutMenu::IsItemStateEnabled(menu.m_properties));
    // While m_suppressHistory is set, a change of row is neither recorded nor reported to the back
    // button; the menu and the properties still follow it.
    if (!m_suppressHistory) {
        m_history.Navigate(object);
        emit enableBackButton(m_history.CanGoBack());
    }
    scrollTo(current, QAbstractItemView::EnsureVisible);
}

void OVGalleryTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    initContextMenu(indexAt(event->pos()));
    if (m_menu)
        m_menu->exec(event->globalPos());
}

void OVGalleryTreeView::keyPressEvent(QKeyEvent* event)
{
    // Control must be the only modifier, so Ctrl+Shift+C does not copy.
    const bool controlOnly = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Plus:
        expand(currentIndex());
        break;
    case Qt::Key_Minus:
        collapse(currentIndex());
        break;
    case Qt::Key_C:
        if (controlOnly)
            copyContent();
        break;
    case Qt::Key_V:
        if (controlOnly)
            pasteContent();
        break;
    case Qt::Key_Delete:
        deleteFolder();
        break;
    case Qt::Key_F2:
        renameFolder();
        break;
    default:
        QTreeView::keyPressEvent(event);
        break;
    }
}

void OVGalleryTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    // Each move starts the wait again, so a collapsed folder opens only after 500 ms without a
    // move event. Rows without children and rows already open start no timer.
    if (m_expandTimer->isActive())
        m_expandTimer->stop();
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && model()->hasChildren(index) && !isExpanded(index)) {
        m_pendingExpand = index;
        m_expandTimer->start(500);
    }
    QTreeView::dragMoveEvent(event);
}

void OVGalleryTreeView::expandItem()
{
    if (m_pendingExpand.isValid())
        expand(m_pendingExpand);
}

void OVGalleryTreeView::dropEvent(QDropEvent* event)
{
    // A folder waiting to open must not do so once the drag has ended.
    if (m_expandTimer->isActive())
        m_expandTimer->stop();
    QTreeView::dropEvent(event);
}

void OVGalleryTreeView::createNewFolder()
{
    CGalleryObject* current = getCurrentObject();
    if (!current)
        return;
    CGalleryActivity* created = nullptr;
    // renameFolder edits the current row, so the title being typed depends on the new folder
    // having become current during the call.
    if (SUCCEEDED(CGallery::AddNewActivityToGallery(current, &created)))
        renameFolder();
}

void OVGalleryTreeView::SlotCreateNewTheme()
{
    emit notifyCreateNewTheme();
}

void OVGalleryTreeView::copyContent()
{
    GalleryObjectArray objects = single(getCurrentObject());
    copyObjectsToClipboard(objects, true);
}

void OVGalleryTreeView::pasteContent()
{
    CGalleryObject* current = getCurrentObject();
    // Only an activity can take pasted content; a portal or the search results cannot.
    if (!current || current->GetType() != GOT_Activity)
        return;
    // Asked again here because Ctrl+V arrives without going through the menu, where a disabled
    // item could not be chosen. deleteFolder does the same for the Delete key.
    if (!CGalleryShortcutMenu::IsItemStateEnabled(getShortcutMenu().m_paste))
        return;
    GalleryUtils::addMimeDataToGallery(current, MimeUtils::getMimeDataFromClipboard(), this);
}

void OVGalleryTreeView::deleteFolder()
{
    CGalleryObject* current = getCurrentObject();
    if (!current || !CGalleryShortcutMenu::IsItemStateEnabled(getShortcutMenu().m_delete))
        return;
    GalleryObjectArray objects = single(current);
    deleteObjects(objects);
}

void OVGalleryTreeView::renameFolder()
{
    // Opens the delegate's editor on the row; the new title reaches the object later, in
    // setModelData, when the editor commits.
    edit(currentIndex());
}

void OVGalleryTreeView::addToMyContent()
{
    CGalleryObject* current = getCurrentObject();
    GalleryObjectArray objects;
    // The results node stands for its hits, so those are added and not the node itself. The signal
    // works like a call: a listener has to fill the array before emit returns, and with no
    // listener it stays empty and nothing is added.
    if (current && current->GetType() == GOT_SearchResults)
        emit getAllObjects(objects, true);
    else if (current)
        objects.Add(current);
    addObjectsToMyContent(objects);
}

void OVGalleryTreeView::addToMyContentDotDotDot()
{
    CGalleryObject* current = getCurrentObject();
    // A current object that is no activity is passed on as null, which addFilesToActivity replaces
    // with My Content.
    addFilesToActivity(current && current->GetType() == GOT_Activity ? static_cast<CGalleryActivity*>(current)
                                                                       : nullptr);
}

void OVGalleryTreeView::exportAsCollectionFile()
{
    GalleryObjectArray objects = single(getCurrentObject());
    exportObjectsAsCollectionFile(objects);
}

void OVGalleryTreeView::showProperties()
{
    emit showPropertiesDlg(getCurrentObject(), false);
}

void OVGalleryTreeView::addObjectsToMyContent(GalleryObjectArray& objects)
{
    if (!objects.GetCount() || !objects[0])
        return;
    CGalleryObject* myContent = CGallery::GetMyContent();
    // The type check is what makes the cast to an activity below valid.
    if (!myContent || myContent->GetType() != GOT_Activity)
        return;
    GalleryUtils::moveObjectsToFolder(objects, static_cast<CGalleryActivity*>(myContent), this);
}

void OVGalleryTreeView::deleteObjects(GalleryObjectArray& objects)
{
    if (!objects.GetCount() || !objects[0])
        return;
    QString title;
    QString question;
    // The first object alone decides the wording, so the text fits only when all the objects are
    // of one kind.
    if (objects[0]->GetType() == GOT_File) {
        title = tr("Delete item");
        question = objects.GetCount() == 1 ? tr("Are you sure you want to permanently delete this item?")
                                           : tr("Are you sure you want to permanently delete these items?");
    } else {
        title = tr("Delete Folder");
        question = tr("Are you sure you want to permanently delete this folder and all its contents?");
    }
    if (!GalleryPrompts::current().askYesNo(this, title, question))
        return;
    GalleryUtils::reportFailure(this, CGallery::DeleteObjectsFromGallery(objects),
                                tr("Unable to delete the objects from the Gallery."));
}

void OVGalleryTreeView::exportObjectsAsCollectionFile(GalleryObjectArray& objects)
{
    if (!objects.GetCount())
        return;
    const QString filter = MimeUtils::getFileFilterString({eGalleryFile}, true);
    QString selected;
    QString name = GalleryPrompts::current().saveFileName(this, tr("Save As"), OVAppInfo::getLastBrowsedDirectory(),
                                                          filter, &selected);
    if (name.isEmpty())
        return;
    const QString extension = MimeUtils::getExtFromFileFilter(selected);
    // Appends the chosen filter's extension unless the name ends in exactly that. With the
    // extension x, the name a becomes a.x, a.x stays, a.b becomes a.b.x, and a.X becomes a.X.x
    // because case counts.
    if (!extension.isEmpty() && QFileInfo(name).suffix() != extension)
        name += QLatin1Char('.') + extension;
    GalleryUtils::reportFailure(this, CGallery::ExportObjectsAsCollection(objects, COrvelFilePath(CAtlString(name))),
                                tr("Unable to export the objects as a collection file."));
    OVAppInfo::updateLastBrowsedDirectory(QFileInfo(name).path());
}

void OVGalleryTreeView::addFilesToActivity(CGalleryActivity* pActivity)
{
    CGalleryActivity* target = pActivity;
    // A missing target, or one that does not accept new content, is replaced by My Content;
    // without that as an activity, no dialog opens.
    if (!target || !target->GetAction(GA_AddContent)) {
        CGalleryObject* myContent = CGallery::GetMyContent();
        target = myContent && myContent->GetType() == GOT_Activity ? static_cast<CGalleryActivity*>(myContent)
                                                                   : nullptr;
    }
    if (!target)
        return;
    const QString filter =
        MimeUtils::getFileFilterString({eAllGalleryFiles, eImageFile, eFoliosetFile, eAllLegacyFiles}, true);
    const QStringList chosen =
        GalleryPrompts::current().openFileNames(this, tr("Open"), OVAppInfo::getLastBrowsedDirectory(), filter);
    if (chosen.isEmpty())
        return;
    COrvelFilePathArray files;
    for (const QString& name : chosen)
        files.Add(COrvelFilePath(CAtlString(name)));
    convertFilesAndAddToGallery(files, target);
    OVAppInfo::updateLastBrowsedDirectory(QFileInfo(chosen.first()).path());
}

void OVGalleryTreeView::convertFilesAndAddToGallery(COrvelFilePathArray& files, CGalleryActivity* pActivity)
{
    COrvelFilePathArray failed;
    // Files that could not be added are collected in failed, so one bad file can be reported
    // together with the others afterwards.
    GalleryUtils::addFilesToGallery(pActivity, files, failed, tr("Temporary Gallery Files"));
    showFailedAddFilesDialog(failed);
}

void OVGalleryTreeView::showFailedAddFilesDialog(COrvelFilePathArray& failed)
{
    GalleryUtils::showFailedAddFiles(this, failed);
}

void OVGalleryTreeView::copyObjectsToClipboard(GalleryObjectArray& objects, bool bCopyToTemp)
{
    auto* mime = new QMimeData;
    fillMimeDataFromGalleryObjects(mime, objects, bCopyToTemp);
    // The clipboard takes ownership of the data, so it must be neither deleted nor changed after
    // this.
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void OVGalleryTreeView::fillMimeDataFromGalleryObjects(QMimeData* mdata, GalleryObjectArray& objects,
                                                       bool bCopyToTemp)
{
    if (!mdata)
        return;
    QList<QUrl> urls;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        CGalleryObject* object = objects[i];
        // Folders, null entries and files whose package is not on disk are left out without a
        // message, so there may be fewer URLs than objects.
        if (!object || object->GetType() != GOT_File)
            continue;
        COrvelFilePath package = static_cast<CGalleryFile*>(object)->GetHrefFilePath();
        if (!package.FileExists())
            continue;
        // With a temporary copy, the URL stays usable even if the gallery later changes or removes
        // its own file.
        if (bCopyToTemp) {
            const QFileInfo info(QString(package.GetFilePathString()));
            // Name and extension are split at the last dot: a.b.x gives the base name a.b and the
            // extension .x, while a name without a dot gets an empty extension.
            const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
            const COrvelFilePath copy = COrvelDirectoryPath::CreateTempFileNameInDirectory(
                COrvelDirectoryPath::GetTempFileDirectoryPath(), CAtlString(info.completeBaseName()),
                CAtlString(extension));
            // A file that cannot be copied is skipped; its original is not offered in place of the
            // copy.
            if (!CFileManipulator::CopyFileTo(package, copy, false))
                continue;
            package = copy;
        }
        urls << QUrl::fromLocalFile(QString(package.GetFilePathString()));
    }
    mdata->setUrls(urls);
    // The entry has no bytes. The content travels in the URLs, and the presence of this format
    // marks the data as coming from the gallery.
    mdata->setData(QLatin1String(GalleryItemFormat), QByteArray());
}

// Called by the observer for removed objects. Both the history and the model rows lead to objects,
// so each has to let go of them, or Back or a click on a row could reach an object that is gone.
void OVGalleryTreeView::forgetObjects(const GalleryObjectArray& objects)
{
    for (size_t i = 0; i < objects.GetCount(); ++i)
        m_history.Remove(objects[i]);
    if (auto* galleryModel = qobject_cast<OVGalleryItemModel*>(model()))
        galleryModel->forgetObjects(objects);
}
