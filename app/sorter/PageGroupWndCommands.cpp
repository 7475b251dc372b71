// The page-group window's page and group menus and the commands behind them.
#include "PageGroupWnd.h"

#include "AutoUndoCommand.h"
#include "ExternalDataConverter.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "OVFileConvertor.h"
#include "PageSorterActionLinux.h"
#include "QMimeDataAdaptor.h"
#include "QMimeDataUtils.h"
#include "pagegroupview.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>

#include <memory>
#include <vector>

#include <boost/any.hpp>

namespace {

// Cloning uses two of these values: kClonePageUndo opens the command that spans slotClonePage, and
// kAddCloneUndo goes to the converter for the insertion made within it.
const tagUNDOREDOTYPE kClonePageUndo = tagUNDOREDOTYPE(22);
const tagUNDOREDOTYPE kAddCloneUndo = tagUNDOREDOTYPE(49);
const tagUNDOREDOTYPE kShowShadeUndo = tagUNDOREDOTYPE(59);
const tagUNDOREDOTYPE kHideShadeUndo = tagUNDOREDOTYPE(60);

// A function-local static is built on the first call, so the runner can be set at any point of
// start-up. One instance serves all windows; it starts empty, which runMenu takes as "use exec".
CPageGroupWnd::MenuRunner& menuRunner()
{
    static CPageGroupWnd::MenuRunner instance;
    return instance;
}

// One row of an action table. A null shortcut means none, widgetShortcut narrows the shortcut to
// Qt::WidgetShortcut, and enabled is only the starting state.
struct ActionEntry {
    const char* text;
    const char* shortcut;
    bool widgetShortcut;
    bool enabled;
    void (CPageGroupWnd::*slot)();
};

} // namespace

// Applies to windows that already exist too; passing an empty function brings back the blocking
// exec.
void CPageGroupWnd::setMenuRunner(const MenuRunner& runner)
{
    menuRunner() = runner;
}

void CPageGroupWnd::createPageActions()
{
    // Rows must stay in PageActionIndex order, because the loop stores row i in m_pageActions[i]
    // and the menu code picks actions by enum name. A row left out at the end would still compile,
    // zero-filled, with null text and a null slot.
    const ActionEntry entries[PageActionCount] = {
        {"Delete Page", "Del", true, true, &CPageGroupWnd::slotDeletePage},
        {"Clear Page", "Ctrl+L", true, true, &CPageGroupWnd::slotClearPage},
        {"Clear Ink from Page", nullptr, true, true, &CPageGroupWnd::slotClearInkFromPage},
        {"Insert Blank Page", "Ctrl+M", true, true, &CPageGroupWnd::slotInsertPage},
        {"Clone Page", "Ctrl+D", true, false, &CPageGroupWnd::slotClonePage},
        {"Rename Page", nullptr, false, true, &CPageGroupWnd::slotRenamePage},
        {"Screen Shade", nullptr, false, true, &CPageGroupWnd::slotScreenCurtainPage},
        {"Create New Group", nullptr, true, false, &CPageGroupWnd::slotCreateGroup},
        {"Add Page to Gallery", nullptr, false, true, &CPageGroupWnd::slotAddCurrentPageToGallery},
    };
    for (int i = 0; i < PageActionCount; ++i) {
        // The window is the parent and owner of the action, so the same action can be put into one
        // short-lived menu after another.
        QAction* action = new QAction(tr(entries[i].text), this);
        if (entries[i].shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(entries[i].shortcut)));
        if (entries[i].widgetShortcut)
            action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(entries[i].enabled);
        connect(action, &QAction::triggered, this, entries[i].slot);
        m_pageActions[i] = action;
    }
    m_pageActions[ScreenShade]->setCheckable(true);
}

void CPageGroupWnd::createGroupActions()
{
    // Same rule as for the page table: row order must match GroupActionIndex.
    const ActionEntry entries[GroupActionCount] = {
        {"Delete Group", nullptr, false, true, &CPageGroupWnd::slotDeleteGroup},
        {"Move Up", nullptr, false, true, &CPageGroupWnd::slotMoveUpGroup},
        {"Move Down", nullptr, false, true, &CPageGroupWnd::slotMoveDownGroup},
        {"Rename Group", nullptr, false, true, &CPageGroupWnd::renameGroup},
    };
    for (int i = 0; i < GroupActionCount; ++i) {
        QAction* action = new QAction(tr(entries[i].text), this);
        connect(action, &QAction::triggered, this, entries[i].slot);
        m_groupActions[i] = action;
    }
}

// Takes ownership of the menu. The point arrives in content coordinates and is unscrolled before
// being mapped to the screen. A runner must be finished with the menu when it returns, because the
// menu is deleted right after; the actions survive, being children of the window.
void CPageGroupWnd::runMenu(QMenu* menu, const PointF& at)
{
    const QPoint global = mapToGlobal(unScrolledPoint(at));
    if (menuRunner())
        menuRunner()(menu, global);
    else
        menu->exec(global);
    delete menu;
}

void CPageGroupWnd::InvokePageRightClickMenu(const PointF& at, const PAGE_ID& page)
{
    if (!m_view)
        return;
    // triggered() carries no page, so the clicked one is kept here for slotRenamePage and
    // slotAddCurrentPageToGallery. The other page slots work from the selection or the document's
    // current page.
    m_menuPage = page;
    QMenu* menu = new QMenu(this);
    for (int i : {DeletePage, ClearPage, ClearInk, InsertPage, ClonePage})
        menu->addAction(m_pageActions[i]);
    // setChecked does not emit triggered, so syncing the tick does not run slotScreenCurtainPage.
    m_pageActions[ScreenShade]->setChecked(m_view->IsScreenCurtainVisible(page));
    // True for no selection as well as for one page: 0 and 1 pass, 2 does not. With two pages
    // selected, Create New Group is enabled while clone, gallery, rename and insert are disabled.
    const bool single = m_view->NumberOfSelectedPages() < 2;
    const bool hasContent = !m_view->IsPageEmpty(page);
    m_pageActions[ClonePage]->setEnabled(single && hasContent);
    m_pageActions[AddToGallery]->setEnabled(single && hasContent);
    m_pageActions[RenamePage]->setEnabled(single);
    m_pageActions[InsertPage]->setEnabled(single);
    m_pageActions[CreateGroup]->setEnabled(!single);
    menu->addAction(m_pageActions[RenamePage]);
    menu->addAction(m_pageActions[CreateGroup]);
    menu->addSeparator();
    menu->addAction(m_pageActions[ScreenShade]);
    menu->addSeparator();
    menu->addAction(m_pageActions[AddToGallery]);
    runMenu(menu, at);
}

void CPageGroupWnd::InvokeGroupRightClickMenu(const PointF& at, const tagGROUPID& group)
{
    if (!m_document)
        return;
    // Kept as an id rather than an index, so the group slots still address the right group after
    // its position changes.
    m_menuGroup = group;
    QMenu* menu = new QMenu(this);
    for (QAction* action : m_groupActions)
        menu->addAction(action);
    boost::shared_ptr<IGroupListModel> groups = m_document->GetGroupListModel();
    const unsigned index = groups->GetGroupIndexFromID(group);
    const unsigned count = groups->GetGroupCount();
    // The last remaining group cannot be deleted from the menu.
    m_groupActions[DeleteGroup]->setEnabled(count != 1);
    m_groupActions[MoveUpGroup]->setEnabled(index != 0);
    // Adding to index avoids computing count - 1, which would wrap for an unsigned zero. With 3
    // groups, index 2 gives 3 != 3, so Move Down is off while Move Up stays on.
    m_groupActions[MoveDownGroup]->setEnabled(index + 1 != count);
    runMenu(menu, at);
}

// ---- Page commands ------------------------------------------------------------------

PAGE_ID CPageGroupWnd::singleSelectedPage()
{
    if (!m_view || !m_document || m_view->NumberOfSelectedPages() != 1)
        return PAGE_ID();
    CAtlArray<PAGE_ID> pages;
    m_view->SelectedPages(pages);
    return pages.IsEmpty() ? PAGE_ID() : pages[0];
}

void CPageGroupWnd::slotDeletePage()
{
    if (!m_view || m_view->IsShowOnlyAllGroups())
        return;
    // Acts on the whole selection, not on m_menuPage.
    std::vector<PAGE_ID> pages;
    m_view->GetSelectedSortedPageIds(pages);
    // boost::any remembers the exact type stored, so the viewport goes in as QWidget* and has to
    // be taken out as that same type.
    m_pageCommands->deletePageWithPageLinkCheck(boost::any(static_cast<QWidget*>(viewport())), pages);
}

void CPageGroupWnd::slotClearPage()
{
    if (!m_document)
        return;
    CAtlArray<PAGE_ID> pages;
    // The target is the document's current page, even when several pages are selected.
    pages.Add(m_document->GetDocUIState()->GetCurrentPage());
    m_pageCommands->clearSelectedPages(pages);
}

void CPageGroupWnd::slotClearInkFromPage()
{
    if (!m_document)
        return;
    CAtlArray<PAGE_ID> pages;
    pages.Add(m_document->GetDocUIState()->GetCurrentPage());
    m_pageCommands->clearInkFromPage(pages);
}

void CPageGroupWnd::slotInsertPage()
{
    // With none or several pages selected the id is empty and nothing is inserted, whatever state
    // the action is in.
    const PAGE_ID page = singleSelectedPage();
    if (!page.IsEmpty())
        m_pageCommands->insertBlankPage(page);
}

// Clones by a round trip: the page model is written into mime data, which a converter then reads
// back and adds to the page's own group.
void CPageGroupWnd::slotClonePage()
{
    const PAGE_ID page = singleSelectedPage();
    if (page.IsEmpty())
        return;
    // Declared first so that it is destroyed last: the converter, the adaptor and the data are
    // gone before the command ends, on the early returns too.
    CAutoUndoCommand command(m_document.get(), kClonePageUndo, POINTER_ID(-1), 0);
    // Must outlive the adaptor, which is given the raw pointer, hence the declaration ahead of it.
    std::unique_ptr<QMimeData> data(new QMimeData);
    MimeUtils::fillMimeDataWithPageModelData(data.get(), m_document->GetPageListModel()->GetPageModel(page));
    std::unique_ptr<CExternalDataConverter> converter(CExternalDataConverter::Create(false, 0, 0));
    if (!converter)
        return;
    OVFileConvertor convertor;
    QMimeDataAdaptor adaptor(data.get(), true);
    CAnnotationArray objects;
    if (FAILED(converter->InitializeToTempFileManager(m_document->GetTempFileManager(), &adaptor, &convertor, nullptr,
                                                      objects, false)))
        return;
    tagGROUPID group;
    m_document->GetPageListController()->PageIsInGroup(page, group);
    // The source page's display position within its group is the index handed over for the
    // insertion.
    const unsigned index = CGroupHelper::GetPageDisplayIndex(m_document.get(), group, page);
    converter->AddExternalDataToGroupView(kAddCloneUndo, m_document, group, int(index), false, false);
}

void CPageGroupWnd::slotScreenCurtainPage()
{
    if (!m_document)
        return;
    const PAGE_ID page = m_document->GetDocUIState()->GetCurrentPage();
    boost::shared_ptr<INotePageModel> model = m_document->GetPageListModel()->GetPageModel(page);
    if (!model)
        return;
    CRect shade;
    CAtlArray<PAGE_ID> pages;
    pages.Add(page);
    // The undo type is chosen from the state before the toggle: a curtain already present means
    // this step hides it. Reading the state afterwards would swap the two.
    m_pageCommands->toggleScreenCurtains(pages, model->GetScreenCurtain(shade) != 0 ? kHideShadeUndo : kShowShadeUndo,
                                         true);
}

void CPageGroupWnd::slotCreateGroup()
{
    if (m_view)
        m_view->CreateGroupFromSelectedPages(CAtlString(tr("Untitled").toStdWString().c_str()));
}

void CPageGroupWnd::slotAddCurrentPageToGallery()
{
    if (m_document)
        m_pageCommands->addPageToGallery(m_document->GetPageListModel()->GetPageModel(m_menuPage));
}

void CPageGroupWnd::slotRenamePage()
{
    if (m_view)
        m_view->EditPageTitle(m_menuPage);
}

void CPageGroupWnd::renameGroup()
{
    if (m_view)
        m_view->EditGroupTitle(m_menuGroup);
}

// ---- Group commands -----------------------------------------------------------------

void CPageGroupWnd::slotDeleteGroup()
{
    if (!m_view)
        return;
    m_view->DeleteGroup(m_menuGroup);
    refreshView();
}

void CPageGroupWnd::slotMoveUpGroup()
{
    if (!m_view)
        return;
    m_view->MoveUpGroup(m_menuGroup);
    refreshView();
}

void CPageGroupWnd::slotMoveDownGroup()
{
    if (!m_view)
        return;
    m_view->MoveDownGroup(m_menuGroup);
    refreshView();
}
