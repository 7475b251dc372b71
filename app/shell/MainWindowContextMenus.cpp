// The page's context menus, filled from the window's shared actions and a
// few entries made for one popup; the window shows no menu of its own.
#include "MainWindow.h"

#include "AutoUndoCommand.h"
#include "IDocumentCommandsView.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "OrvelFeatureEnabler.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

const int kMostRecognitionEntries = 5;

// The entries of a menu between its n-th and (n+1)-th separator.
QList<QAction*> entriesAfterSeparator(const QMenu* menu, int n)
{
    QList<QAction*> entries;
    int separators = 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            if (++separators > n)
                break;
            continue;
        }
        if (separators == n)
            entries << action;
    }
    return entries;
}

} // namespace

void CMainWindow::SlotPopulateSelectionContextMenu(QMenu& menu, CONTEXT_MENU_SETTINGS* settings)
{
    if (!settings)
        return;
    // Entries made here are children of the popup and go with it.
    bool candidateAdded = false;
    const int candidates = int(std::min<size_t>(settings->recognitionCandidates.GetCount(), kMostRecognitionEntries));
    for (int i = 0; i < candidates; ++i) {
        const QString text = QString(settings->recognitionCandidates[i]);
        QAction* entry;
        if (text == QLatin1String("???")) {
            entry = menu.addAction(tr("Not recognizable"));
        } else if (text == QLatin1String("***")) {
            entry = menu.addAction(tr("Recognize All"));
            connect(entry, &QAction::triggered, this, &CMainWindow::SlotOnRecognizeAll);
        } else {
            entry = menu.addAction(tr("Recognize \"%1\"").arg(text));
            entry->setData(QStringList{QStringLiteral("recognize"), text});
            candidateAdded = true;
        }
    }
    if (candidateAdded)
        connect(&menu, &QMenu::triggered, this, &CMainWindow::SlotContextMenuTriggered);
    // Made for this popup and deleted with it.
    menu.addMenu(GetHWRChooseMenu(&menu));
    if (settings->recognitionCandidates.GetCount() > 0)
        menu.addSeparator();

    menu.addActions(entriesAfterSeparator(m_pEditMenu, 1));
    menu.addSeparator();
    menu.addAction(m_pSpellingAction);
    menu.addSeparator();

    if (COrvelFeatureEnabler::Instance()->IsEnabled(L"extensionDeveloperMode")) {
        QMenu* developer = menu.addMenu(tr("Developer Tools"));
        QAction* chrome = developer->addAction(tr("Show/Hide Toolbar"));
        connectView(&IDocumentCommandsView::slotShowChrome, chrome);
        QAction* browser = developer->addAction(tr("Open in External Internet Browser"));
        connectView(&IDocumentCommandsView::slotOpenExternalBrowser, browser);
        menu.addSeparator();
    }

    menu.addAction(m_pLockingAction);
    QMenu* grouping = menu.addMenu(tr("Grouping"));
    grouping->addAction(m_pGroupAction);
    grouping->addAction(m_pUngroupAction);
    m_pGroupAction->setEnabled(settings->groupAllowed != 0);
    m_pUngroupAction->setEnabled(settings->ungroupAllowed != 0);
    menu.addAction(m_pInfiniteClonerAction);
    menu.addSeparator();
    menu.addAction(m_pFlipAction);
    menu.addAction(m_pOrderAction);
    menu.addSeparator();
    menu.addAction(m_pLinkAction);
    menu.addAction(m_pSoundAction);

    if (settings->tableShadeState != CONTEXT_MENU_NO_TABLE) {
        const int shade = settings->tableShadeState;
        const bool height = settings->sameHeightAllowed != 0;
        const bool width = settings->sameWidthAllowed != 0;
        menu.addSeparator();
        m_pRemoveTableShadeAction = menu.addAction(tr("Remove Table Shade"));
        m_pRemoveTableShadeAction->setEnabled(shade == CONTEXT_MENU_TABLE_ALL_SHADED || shade == CONTEXT_MENU_TABLE_MIXED);
        connectView(&IDocumentCommandsView::SlotRemoveTableShade, m_pRemoveTableShadeAction);
        m_pAddTableShadeAction = menu.addAction(tr("Add Table Shade"));
        m_pAddTableShadeAction->setEnabled(shade == CONTEXT_MENU_TABLE_ALL_SHOWN || shade == CONTEXT_MENU_TABLE_MIXED);
        connectView(&IDocumentCommandsView::SlotAddTableShade, m_pAddTableShadeAction);
        QMenu* adjust = menu.addMenu(tr("Adjust size"));
        QAction* sameHeight = adjust->addAction(tr("Make same height"));
        sameHeight->setEnabled(height);
        connectView(&IDocumentCommandsView::SlotSetTableSameHeight, sameHeight);
        QAction* sameWidth = adjust->addAction(tr("Make same width"));
        sameWidth->setEnabled(width);
        connectView(&IDocumentCommandsView::SlotSetTableSameWidth, sameWidth);
        QAction* sameSize = adjust->addAction(tr("Make same size"));
        sameSize->setEnabled(height || width);
        connectView(&IDocumentCommandsView::SlotSetTableSameSize, sameSize);
        m_pAdjustSizeAction = adjust->menuAction();
        m_pAdjustSizeAction->setEnabled(height || width);
        menu.addSeparator();
    }

    m_pPropertiesAction->setEnabled(m_pSetItemPropertiesAction->isEnabled());
    menu.addAction(m_pPropertiesAction);
}

void CMainWindow::SlotPopulateBackgroundContextMenu(QMenu& menu)
{
    connect(&menu, &QMenu::aboutToShow, this, &CMainWindow::SlotAboutToShowEditMenu);
    menu.addAction(m_pPasteAction);
    menu.addAction(m_pSelectAllAction);
    menu.addAction(m_pClearPageAction);
    menu.addAction(m_pClearInkAction);
    menu.addSeparator();
    menu.addAction(m_pSetBackgroundAction);
    menu.addAction(m_pShowAllLinksAction);
    menu.addSeparator();
    // Removing the theme comes with the window's theme command.
    m_pRemoveThemeAction = menu.addAction(tr("Remove Theme"));
    connect(m_pRemoveThemeAction, &QAction::triggered, this, &CMainWindow::slotRemoveTheme);
    bool themed = false;
    if (m_pCurrentDocument && m_pCurrentDocument->GetPageListModel()) {
        const PAGE_ID page = GetCurrentPage();
        if (auto model = m_pCurrentDocument->GetPageListModel()->GetPageModel(page))
            themed = model->IsThemeAppliedOnAPage();
    }
    m_pRemoveThemeAction->setEnabled(themed);
}

void CMainWindow::SlotPopulateUnlockContextMenu(QMenu& menu, bool isTable)
{
    menu.addAction(m_pUnlockAction);
    menu.addAction(m_pLockInPlaceAction);
    if (!isTable) {
        menu.addAction(m_pAllowMoveAction);
        menu.addAction(m_pAllowMoveRotateAction);
    }
}

void CMainWindow::SlotPopulateInfiniteClonerContextMenu(QMenu& menu)
{
    m_pInfiniteClonerAction->setChecked(true);
    menu.addAction(m_pInfiniteClonerAction);
}

void CMainWindow::SlotContextMenuTriggered(QAction* act)
{
    const QStringList data = act ? act->data().toStringList() : QStringList();
    if (data.size() != 2 || data[0] != QLatin1String("recognize"))
        return;
    if (!m_pCurrentDocument)
        return;
    CAutoUndoCommand command(m_pCurrentDocument.get(), tagUNDOREDOTYPE(28), POINTER_ID(-1), 0);
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->DoRecognize(data[1]);
}

void CMainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* central = centralWidget();
    const QPoint inCentral = central ? central->mapFrom(this, event->pos()) : QPoint(-1, -1);
    if (central && central->rect().contains(inCentral))
        event->accept();
    else
        event->ignore();
}
