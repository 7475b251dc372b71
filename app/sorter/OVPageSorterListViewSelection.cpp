// The page sorter list towards the user: its selection, clicks, keys, menu
// and the page commands they start.
#include "OVPageSorterListView.h"

#include "AutoUndoCommand.h"
#include "ConvertUtils.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVPageSorterModel.h"
#include "PageSorterAction.h"
#include "PageSorterActionLinux.h"
#include "QMimeDataUtils.h"
#include "WhiteBoardView.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace {

const tagUNDOREDOTYPE kInsertPageUndo = tagUNDOREDOTYPE(48);
const tagUNDOREDOTYPE kScreenShadeUndo = tagUNDOREDOTYPE(59);

// Holds the one question shared by all sorter lists. It is built on first use and stays empty
// until setQuestion fills it; while it is empty, slotDeletePage falls back to the warning box.
OVPageSorterListView::Question& question()
{
    static OVPageSorterListView::Question instance;
    return instance;
}

bool askWithWarningBox(const QString& title, const QString& text)
{
    // No is the default button and any answer but Yes counts as no, so pressing Enter at once
    // keeps the page.
    return QMessageBox::warning(QApplication::activeWindow(), title, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

void finishWhiteboardEditing()
{
    if (CWhiteBoardView* view = CWhiteBoardView::instance())
        view->FinishEditing();
}

bool mainWindowHasLinks()
{
    CMainWindow* window = CMainWindow::instance();
    return window && window->hasLinksOnPage();
}

} // namespace

// Replaces the question for every list at once. Passing an empty one brings the warning box back.
void OVPageSorterListView::setQuestion(const Question& ask)
{
    question() = ask;
}

// Fills m_menu, which must already exist, and keeps each action in m_actions under its MenuEntry
// value, where the later enabling and checking look for it.
void OVPageSorterListView::makeMenu()
{
    struct Entry {
        const char* text;
        const char* shortcut;
        bool enabled;
        void (OVPageSorterListView::*slot)();
    };
    // The order has to match MenuEntry, since the loop stores entry i as m_actions[i]. Screen
    // Shade stands at position 6, counted from 0, so ShadeEntry must be 6, or another action would
    // become the checkable one.
    const Entry entries[EntryCount] = {
        {"Delete Page", "Del", true, &OVPageSorterListView::slotDeletePage},
        {"Clear Page", "Ctrl+L", true, &OVPageSorterListView::slotClearPage},
        {"Clear Ink from Page", nullptr, true, &OVPageSorterListView::slotClearInkFromPage},
        {"Insert Blank Page", "Ctrl+M", true, &OVPageSorterListView::slotInsertPage},
        {"Clone Page", "Ctrl+D", false, &OVPageSorterListView::slotClonePage},
        {"Rename Page", nullptr, true, &OVPageSorterListView::slotRenamePage},
        {"Screen Shade", nullptr, true, &OVPageSorterListView::slotScreenCurtainPage},
        {"Show All Links", "Alt+L", false, &OVPageSorterListView::slotShowAllLinks},
        {"Add Page to Gallery", nullptr, false, &OVPageSorterListView::slotAddCurrentPageToGallery},
    };
    for (int i = 0; i < EntryCount; ++i) {
        if (i == ShadeEntry || i == GalleryEntry)
            m_menu->addSeparator();
        QAction* action = m_menu->addAction(tr(entries[i].text));
        if (entries[i].shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(entries[i].shortcut)));
            // In the widget context the shortcut belongs to the menu the action was added to, not
            // to the list. Keys pressed in the list are handled by keyPressEvent, so a changed
            // shortcut has to be changed there too.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        action->setEnabled(entries[i].enabled);
        if (entries[i].slot)
            connect(action, &QAction::triggered, this, entries[i].slot);
        m_actions[i] = action;
    }
    m_actions[ShadeEntry]->setCheckable(true);
    connect(m_menu, &QMenu::aboutToShow, this, &OVPageSorterListView::slotAboutToShow);
}

// Turns a row of the whole list into a page id; the empty group id stands for all groups. A
// negative row is caught before the cast, because -1 would become the largest unsigned value, for
// which the drag code gets the last page.
PAGE_ID OVPageSorterListView::pageOfRow(int row) const
{
    if (!m_document || row < 0)
        return PAGE_ID();
    return CGroupHelper::GetIDFromIndex(m_document.get(), tagGROUPID(), unsigned(row));
}

void OVPageSorterListView::redrawPage(const PAGE_ID& page)
{
    UpdateByID(page);
    releasePictures();
}

// ---- The selection list ---------------------------------------------------------

void OVPageSorterListView::SelectAPageByIndex(int row)
{
    const PAGE_ID page = pageOfRow(row);
    if (!m_document || page.IsEmpty())
        return;
    const unsigned position = PosInSelectedList(page);
    if (position != unsigned(-1)) {
        // Control makes this a toggle: a second Control click takes the page out again. Without
        // Control a page already in the list stays as it is, so nothing is entered twice.
        if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
            m_selection.RemoveAt(position);
            // The press may have selected the row in the view; a row left
            // selected there would still be drawn as selected.
            if (selectionModel())
                selectionModel()->select(model()->index(row, 0), QItemSelectionModel::Deselect);
            UpdateByIndex(row);
        }
        return;
    }
    boost::shared_ptr<ItemPage> item(new ItemPage);
    item->page = page;
    item->row = row;
    if (m_document->GetPageListController())
        m_document->GetPageListController()->PageIsInGroup(page, item->group);
    item->selected = true;
    m_selection.Add(item);
    UpdateByIndex(row);
}

// Looks up row and group afresh from the id, which is why restoreSelectedPages can use it after
// the page order has changed. It never removes a page, unlike SelectAPageByIndex with Control
// held.
void OVPageSorterListView::SelectAPageByID(const PAGE_ID& page)
{
    if (!m_document || page.IsEmpty() || PosInSelectedList(page) != unsigned(-1))
        return;
    boost::shared_ptr<ItemPage> item(new ItemPage);
    item->page = page;
    item->row = int(CGroupHelper::GetPageDisplayIndex(m_document.get(), tagGROUPID(), page));
    if (m_document->GetPageListController())
        m_document->GetPageListController()->PageIsInGroup(page, item->group);
    // A page that is gone has no group and is left out.
    if (item->group.IsEmpty())
        return;
    item->selected = true;
    m_selection.Add(item);
    UpdateByIndex(item->row);
}

// Selects the range between the page the document shows and the given row. The document's page is
// the anchor because the press has already moved the view's current row to the clicked one.
void OVPageSorterListView::SelectUntil(int row)
{
    DeselectAll();
    if (!m_document || !m_document->GetDocUIState())
        return;
    const int current =
        int(CGroupHelper::GetPageDisplayIndex(m_document.get(), tagGROUPID(), m_document->GetDocUIState()->GetCurrentPage()));
    if (row > current) {
        // Entries are added from the shown page outwards. With row 2 shown, a click on row 5 gives
        // 2, 3, 4, 5; with row 5 shown, a click on row 2 gives 5, 4, 3, 2. The order matters, as
        // movePages walks the list in it and slotDeletePage uses the first entry.
        for (int i = current; i <= row; ++i)
            SelectAPageByIndex(i);
    } else if (row < current) {
        for (int i = current; i >= row; --i)
            SelectAPageByIndex(i);
    }
}

void OVPageSorterListView::DeselectAll()
{
    for (size_t i = 0; i < m_selection.GetCount(); ++i) {
        // Cleared while the entry is still in the list. PosInSelectedList skips entries without
        // the flag, so a look-up made during UpdateByIndex already finds the page unselected.
        m_selection[i]->selected = false;
        UpdateByIndex(m_selection[i]->row);
    }
    m_selection.RemoveAll();
}

// Returns unsigned(-1) for a page that is not selected, so callers must compare with that value
// and not test for zero, which is a valid position.
unsigned OVPageSorterListView::PosInSelectedList(const PAGE_ID& page) const
{
    for (size_t i = 0; i < m_selection.GetCount(); ++i)
        if (m_selection[i]->selected && m_selection[i]->page == page)
            return unsigned(i);
    return unsigned(-1);
}

// Appends to ids without emptying it first, in the order in which the pages were selected.
void OVPageSorterListView::GetSelectedPageIDs(CAtlArray<PAGE_ID>& ids) const
{
    for (size_t i = 0; i < m_selection.GetCount(); ++i)
        ids.Add(m_selection[i]->page);
}

void OVPageSorterListView::saveSelectedPages()
{
    // Only the ids are kept, because the stored rows and groups may be out of date once the page
    // list has changed.
    GetSelectedPageIDs(m_savedSelection);
    m_selection.RemoveAll();
}

void OVPageSorterListView::restoreSelectedPages()
{
    for (size_t i = 0; i < m_savedSelection.GetCount(); ++i)
        SelectAPageByID(m_savedSelection[i]);
    m_savedSelection.RemoveAll();
}

// Announces the changed page list with the selection set aside, so a handler called directly by
// the signal finds the list empty. Pages that no longer exist drop out on the way back, since
// SelectAPageByID finds no group for them.
void OVPageSorterListView::pageListChanged()
{
    saveSelectedPages();
    emit onPageListChanged();
    restoreSelectedPages();
}

bool OVPageSorterListView::IsSelectedPagesNonInked()
{
    CAtlArray<PAGE_ID> ids;
    GetSelectedPageIDs(ids);
    return m_pageCommands && m_pageCommands->isSelectedPagesNonInked(ids);
}

bool OVPageSorterListView::CanClearSelectedPages()
{
    CAtlArray<PAGE_ID> ids;
    GetSelectedPageIDs(ids);
    return m_pageCommands && m_pageCommands->CanClearSelectedPages(ids);
}

// ---- The current page and clicks ------------------------------------------------

void OVPageSorterListView::SetCurrentPageByIndex(int row)
{
    const QModelIndex index = model()->index(row, 0);
    const PAGE_ID page = pageOfRow(row);
    // The document moves first and the list's current row after it. With an empty page id the
    // document stays on its page, though the current row is still set.
    if (sorterModel() && m_document && m_document->GetDocUIState() && !page.IsEmpty())
        m_document->GetDocUIState()->SetCurrentPage(page, true, false);
    setCurrentIndex(index);
    UpdateByIndex(row);
}

// Control and Shift clicks change only the selection, while a plain click also makes the document
// show the page. The modifiers are compared as a whole, so Control and Shift held together count
// as a plain click.
void OVPageSorterListView::SetCurrentPageOnClick(int row, QMouseEvent* event)
{
    if (event->modifiers() == Qt::ControlModifier)
        SelectAPageByIndex(row);
    else if (event->modifiers() == Qt::ShiftModifier)
        SelectUntil(row);
    else {
        // The press has already made the row current, so no change of the
        // current row empties the list of what Control or Shift put there.
        if (currentIndex().row() == row && sorterModel()) {
            DeselectAll();
            SelectAPageByID(pageOfRow(row));
        }
        SetCurrentPageByIndex(row);
    }
}

void OVPageSorterListView::mousePressEvent(QMouseEvent* event)
{
    // Kept for a possible drag: mouseMoveEvent measures from here whether the pointer has gone far
    // enough to start one.
    m_pressPosition = event->pos();
    updateGeometries();
    // The base handler can change the current row and so call currentChanged, which would cut the
    // selection down to the pressed row. The flag must therefore be set before that call and
    // dropped after it. With Control held, the earlier choices survive until the release adds or
    // removes this row.
    m_keepSelectionOnCurrentChange = event->modifiers() == Qt::ControlModifier;
    QListView::mousePressEvent(event);
    m_keepSelectionOnCurrentChange = false;
}

void OVPageSorterListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    SetCurrentPageOnClick(index.row(), event);
}

void OVPageSorterListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (!current.isValid())
        return;
    finishWhiteboardEditing();
    OVPageSorterModel* rows = sorterModel();
    // Unless the flag is set, the new current row becomes the whole selection, whether the change
    // came from a press or from slotPageChanged.
    if (rows && !m_keepSelectionOnCurrentChange) {
        DeselectAll();
        SelectAPageByID(rows->pageID(current));
    }
    if (previous.isValid())
        updatePage(previous);
    scrollTo(current, EnsureVisible);
    refreshMenuActions(current);
    updateGeometries();
}

void OVPageSorterListView::slotPageChanged(PAGE_ID oldpage, PAGE_ID newpage)
{
    OVPageSorterModel* rows = sorterModel();
    if (!rows)
        return;
    // The page left may have been changed while it was shown.
    if (!oldpage.IsEmpty()) {
        // The old picture has to go before the redraw, or the row could be painted from it again.
        forgetThumbnail(oldpage);
        redrawPage(oldpage);
    }
    const QModelIndex row = rows->index(newpage);
    // A real change leads to currentChanged, which selects the row. If the row is already current,
    // that call does not come and the selection stays as it is.
    if (row.isValid())
        setCurrentIndex(row);
}

void OVPageSorterListView::slotPageUpdated(PAGE_ID id)
{
    forgetThumbnail(id);
    const QString key = ConvertUtils::ConvertCAtlStringToQString(id);
    // A page listed as slow is not redrawn at each update. It joins the waiting pages, and every
    // further update to a slow page starts the pause again.
    if (m_slowPages.contains(key)) {
        m_waitingPages.insert(key);
        // The pause grows with the value noted for this page, up to LongestThumbnailPauseMs. It
        // never shrinks here, because one timer serves all waiting pages: if it stands at 600 and
        // this page calls for 300, it stays at 600.
        m_pauseMs = std::max(m_pauseMs, int(std::min<qint64>(LongestThumbnailPauseMs,
                                                             SlowThumbnailPauseTimes * m_slowPages.value(key))));
        m_pauseTimer->start(m_pauseMs);
    } else {
        redrawPage(id);
    }
    if (OVPageSorterModel* rows = sorterModel())
        refreshMenuActions(rows->index(id));
}

void OVPageSorterListView::focusInEvent(QFocusEvent*)
{
    if (currentIndex().isValid())
        updatePage(currentIndex());
}

void OVPageSorterListView::focusOutEvent(QFocusEvent*)
{
    if (currentIndex().isValid())
        updatePage(currentIndex());
}

void OVPageSorterListView::contextMenuEvent(QContextMenuEvent* event)
{
    if (indexAt(event->pos()).isValid())
        m_menu->popup(event->globalPos());
}

void OVPageSorterListView::keyPressEvent(QKeyEvent* event)
{
    // An exact comparison, so Control together with Shift or Alt does not count as Control here.
    const bool control = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_C:
        // C, V and X end here even without Control, so these letters never reach the base class
        // and its search by typing. Plain D, L and M do reach it.
        if (control)
            onCopy();
        return;
    case Qt::Key_V:
        if (control)
            onPaste();
        return;
    case Qt::Key_X:
        if (control) {
            // The copy comes first because it reads the current row, which the deletion can move.
            onCopy();
            slotDeletePage();
        }
        return;
    case Qt::Key_D:
        // The key follows the menu: while Clone is disabled there, the key goes on to the base
        // class instead.
        if (control && m_actions[CloneEntry]->isEnabled()) {
            slotClonePage();
            return;
        }
        break;
    case Qt::Key_L:
        if (control) {
            slotClearPage();
            return;
        }
        break;
    case Qt::Key_M:
        if (control) {
            slotInsertPage();
            return;
        }
        break;
    case Qt::Key_Delete:
        slotDeletePage();
        return;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        // Paging is left to the whiteboard and not to the list's own cursor. The key is used up
        // even when there is no whiteboard.
        if (CWhiteBoardView* view = CWhiteBoardView::instance())
            view->SlotPreviousPage();
        return;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        if (CWhiteBoardView* view = CWhiteBoardView::instance())
            view->SlotNextPage();
        return;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

// ---- The menu ---------------------------------------------------------------------

void OVPageSorterListView::slotAboutToShow()
{
    // Commands meant for a single page are turned off when several are selected. Clone and Gallery
    // are not turned on here, since they depend on the page's content, which refreshMenuActions
    // checks.
    if (m_selection.GetCount() <= 1) {
        m_actions[LinksEntry]->setEnabled(mainWindowHasLinks());
        m_actions[InsertEntry]->setEnabled(true);
        m_actions[RenameEntry]->setEnabled(true);
    } else {
        for (MenuEntry entry : {CloneEntry, LinksEntry, InsertEntry, RenameEntry, GalleryEntry})
            m_actions[entry]->setEnabled(false);
    }
    const bool any = !m_selection.IsEmpty();
    m_actions[ClearEntry]->setEnabled(any && CanClearSelectedPages());
    m_actions[ClearInkEntry]->setEnabled(any && !IsSelectedPagesNonInked());
}

void OVPageSorterListView::refreshMenuActions(const QModelIndex& index)
{
    OVPageSorterModel* rows = sorterModel();
    boost::shared_ptr<INotePageModel> page = rows ? rows->notePageModelForIndex(index) : boost::shared_ptr<INotePageModel>();
    // Without a page model, Clone, Gallery and Screen Shade keep their last state.
    if (page) {
        const bool hasContent = !page->IsEmpty(true, true, true);
        m_actions[CloneEntry]->setEnabled(hasContent);
        m_actions[GalleryEntry]->setEnabled(hasContent);
        CRect shade;
        // Only the returned value is used; the rectangle is there because the call takes one.
        // Setting the check mark does not emit triggered, so showing the state does not run the
        // shade command.
        m_actions[ShadeEntry]->setChecked(page->GetScreenCurtain(shade) != 0);
    }
    m_actions[LinksEntry]->setEnabled(mainWindowHasLinks());
}

void OVPageSorterListView::setScreenCurtainCheckbox(bool on)
{
    m_actions[ShadeEntry]->setChecked(on);
}

// ---- Page commands ----------------------------------------------------------------

void OVPageSorterListView::slotInsertPage()
{
    finishWhiteboardEditing();
    if (!m_document || !m_document->GetPageListController())
        return;
    // Lives until the method returns, so it spans both adding the page and moving to it.
    CAutoUndoCommand command(m_document.get(), kInsertPageUndo, POINTER_ID(-1), 0);
    // Taken before adding: the new page becomes current as it is added, and
    // the current row follows it.
    const int added = currentIndex().row() + 1;
    // With row 4 current the new page goes to row 5. With no current row, -1 + 1 gives 0 and the
    // page goes to the front.
    m_document->GetPageListController()->AddPage(unsigned(added));
    SetCurrentPageByIndex(added);
}

void OVPageSorterListView::slotDeletePage()
{
    finishWhiteboardEditing();
    if (!m_document || !m_document->GetDocUIState() || !m_document->GetPageListController())
        return;
    boost::shared_ptr<IPageListModel> pages = m_document->GetPageListModel();
    const PAGE_ID current = m_document->GetDocUIState()->GetCurrentPage();
    if (pages && pages->IsPageLinkInDocument(current)) {
        // A question given through setQuestion takes the place of the box. A no returns before any
        // page is deleted.
        const Question& ask = question() ? question() : Question(askWithWarningBox);
        if (!ask(OVAppInfo::applicationName(),
                 tr("Other pages in this file link to this page. Are you sure you want to delete this page?")))
            return;
    }

    CAtlArray<PAGE_ID> doomed;
    std::vector<unsigned> rows;
    for (size_t i = 0; i < m_selection.GetCount(); ++i) {
        doomed.Add(m_selection[i]->page);
        rows.push_back(unsigned(m_selection[i]->row));
    }
    unsigned showRow = 0;
    if (!doomed.IsEmpty()) {
        const unsigned last = unsigned(model()->rowCount() - 1);
        // Read before the deletion, while the first selected page still has a place in the list,
        // and capped at the last row.
        showRow = std::min(CGroupHelper::GetPageDisplayIndex(m_document.get(), tagGROUPID(), doomed[0]), last);
    }
    if (!m_pageCommands)
        return;
    // The page shown afterwards is the one now at the first deleted page's
    // row, or the new last page; the document and the list both move to it,
    // so no page from before is restored.
    m_pageCommands->deletePagesInOneStep(doomed, rows, [&](bool blankPageAdded) {
        // Counted after the deletion. If rows 4 and 5 of six go, with row 4 selected first,
        // showRow is 4 and left is 4, so row 3, the new last page, is shown. If only row 1 goes,
        // row 1 is shown and now holds the page that followed. The test for zero keeps left - 1
        // from wrapping round. The lambda refers to local variables, so it must run before
        // slotDeletePage returns.
        const unsigned left = CGroupHelper::GetNumberOfPages(m_document.get(), tagGROUPID());
        SetCurrentPageByIndex(blankPageAdded || left == 0 ? 0 : int(std::min(showRow, left - 1)));
    });
}

void OVPageSorterListView::slotClonePage()
{
    finishWhiteboardEditing();
    // Hands over the current row and not the selection; onCopy and onPaste do the same.
    MimeUtils::cloneCurrentPage(currentIndex().row());
}

void OVPageSorterListView::onCopy()
{
    finishWhiteboardEditing();
    MimeUtils::copyCurrentPage(currentIndex().row());
}

void OVPageSorterListView::onPaste()
{
    finishWhiteboardEditing();
    MimeUtils::pastePage(currentIndex().row());
}

void OVPageSorterListView::slotClearPage()
{
    if (CWhiteBoardView* view = CWhiteBoardView::instance())
        view->SlotOnClearPage();
}

void OVPageSorterListView::slotClearInkFromPage()
{
    if (CWhiteBoardView* view = CWhiteBoardView::instance())
        view->SlotOnClearInk();
}

void OVPageSorterListView::slotScreenCurtainPage()
{
    ScreenCurtainSelectedPages();
}

void OVPageSorterListView::ScreenCurtainSelectedPages()
{
    if (!m_pageCommands)
        return;
    CAtlArray<PAGE_ID> ids;
    GetSelectedPageIDs(ids);
    // The whole selection goes over in one call, unlike the gallery command, which takes only the
    // page the document shows.
    m_pageCommands->toggleScreenCurtains(ids, kScreenShadeUndo, false);
}

void OVPageSorterListView::slotShowAllLinks()
{
    if (CMainWindow* window = CMainWindow::instance())
        window->SlotShowAllLinks();
}

void OVPageSorterListView::slotAddCurrentPageToGallery()
{
    if (!m_document || !m_document->GetDocUIState() || !m_document->GetPageListModel() || !m_pageCommands)
        return;
    CPageSorterActionLinux::addPageToGallery(
        m_document->GetPageListModel()->GetPageModel(m_document->GetDocUIState()->GetCurrentPage()));
}

void OVPageSorterListView::slotRenamePage()
{
    edit(currentIndex());
}

void OVPageSorterListView::finishRenamingPage(int row)
{
    // Without an open rename there is nothing to finish, so a repeated call sends no second signal
    // once m_editing is off.
    if (!m_editing)
        return;
    emit finishRenaming(row);
    // The list takes the focus back only if the renamed row is still the current one; otherwise
    // the focus stays where the user has moved it.
    if (model()->index(row, 0) == currentIndex())
        setFocus(Qt::OtherFocusReason);
}

// Scrolls to a group's first page without selecting it or changing the current page. The place is
// looked up in two steps: page 0 within the group gives the id, and the empty group id then gives
// that page's row in the whole list, which is what the model counts by.
void OVPageSorterListView::scrollToGroup(int groupIndex)
{
    if (!m_document || !m_document->GetGroupListModel() || groupIndex < 0)
        return;
    const tagGROUPID group = m_document->GetGroupListModel()->GetGroupFromIndex(unsigned(groupIndex));
    const PAGE_ID first = CGroupHelper::GetIDFromIndex(m_document.get(), group, 0);
    const unsigned row = CGroupHelper::GetPageDisplayIndex(m_document.get(), tagGROUPID(), first);
    scrollTo(model()->index(int(row), 0), EnsureVisible);
}
