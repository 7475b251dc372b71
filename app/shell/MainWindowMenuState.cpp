// The states of the shared actions: the menu-state refresh from the view's
// command states, undo and redo, "Paste" and the clipboard, the text-style
// marks, and the tool actions kept in step with the current tool.
#include "MainWindow.h"

#include "DragableWidgetAction.h"
#include "IDocumentCommandsView.h"
#include "IFoliosetDocument.h"
#include "OVAppInfo.h"
#include "OVGalleryTabWidget.h"
#include "OVSidePageDockWidget.h"
#include "QMimeDataUtils.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

namespace {

// Command numbers of the command enabler that the menus follow.
enum Command {
    // These values go to the view's commandState as they are, so they must keep matching the
    // numbers it answers to. The gaps are numbers that this code does not ask about.
    CmdCut = 1, CmdCopy = 2, CmdClone = 3, CmdDelete = 4, CmdSelectAll = 5, CmdRecognizeShape = 6,
    CmdNextPage = 7, CmdPreviousPage = 8, CmdClearPage = 10, CmdDeletePage = 12, CmdSetProperties = 25,
    CmdBringToFront = 26, CmdSendToBack = 27, CmdBringForward = 28, CmdSendBackward = 29, CmdEditText = 30,
    CmdBold = 32, CmdUnderline = 33, CmdItalic = 34, CmdGroup = 35, CmdUngroup = 36, CmdLink = 40,
    CmdScreenShade = 45, CmdLockInPlace = 46, CmdUnlock = 47, CmdAllowMove = 48, CmdAllowMoveRotate = 49,
    CmdFlipHorizontal = 50, CmdFlipVertical = 51, CmdSelectAllLocked = 52, CmdUndo = 54, CmdRedo = 55,
    CmdInfiniteCloner = 60, CmdBlankPage = 71, CmdTextTool = 74, CmdSave = 75, CmdSaveAs = 76,
    CmdSaveGalleryItem = 77, CmdTimedSave = 78, CmdPrint = 80, CmdExport = 82, CmdRecognizeTable = 92,
    CmdClearInk = 106
};

} // namespace

// The type's number is the index into the table, so entries may not be reordered or removed. A
// nullptr keeps the place of a number without a name: 16 gives an empty string, 17 gives "Paste".
QString CMainWindow::getUndoRedoString(tagUNDOREDOTYPE type)
{
    static const char* const names[] = {
        "", "Color", "Fill Color", "Line Thickness", "Insert Link", "Insert Link", "Locking Change", "Text Change",
        "Text Italic", "Text Bold", "Text Underline", "Text Font Change", "Line Ends", "Flip", "Clear Page", "Text",
        nullptr, "Paste", "Erasing", "Writing", "Shape", "Line", "Clone", "Background Transparency", "Order Change",
        "Delete", "Ungroup", "Group", "Recognize", "Resize", "Rotate", nullptr, "Move", "Drag Copy", "Drop",
        "Remove from Container", "Transparency", "Rename Page", "Drag and Drop", "Dash Style", "Background Color",
        nullptr, "Property Changes", "Insert", "Insert Link", "Delete Attachment", "Add Attachment", nullptr,
        "Add Page", "Clone Page", "Delete Page", "Drag Copy Page", "Screen Snapper", "Screen Shade", "Add Template",
        "Sound", "Video", "Sound", "Move Screen Shade", "Show Screen Shade", "Hide Screen Shade",
        "Infinite Cloner Change", "Cut", "Insert Table", "Merge Cells", "Split Cell", "Delete Column",
        "Insert Column", "Delete Row", "Insert Row", "Resize Table Cells", "Adjust Cells Size", nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Add Group", "Theme", "Delete Group",
        nullptr, "Rename Group", "Table/Cell Shade", "Remove Cells"};
    const int index = int(type);
    // This number lies past the end of the table, so it has to be handled before the range check
    // turns it away.
    if (index == 115)
        return tr("Clear Ink from Page");
    // Unknown and unnamed types give an empty string, which leaves the menu entry with just its
    // "Undo" or "Redo".
    if (index < 0 || index >= int(sizeof(names) / sizeof(names[0])) || !names[index])
        return QString();
    return tr(names[index]);
}

// Asks the view for the state of each command and passes it on to the shared actions. The side
// dock's own buttons get the same answers, so a menu entry and its button can't disagree.
void CMainWindow::RefreshMenuActions()
{
    // Commands may ask before the menus are built.
    if (!m_pDrawMenu)
        return;
    IDocumentCommandsView* view = m_pDocumentCommandsView;
    // Without a view every command reads as 2, which is neither 0 nor 1, so the actions that
    // follow a command are disabled and the toggles unchecked.
    auto state = [view](int command) { return view ? view->commandState(command) : 2; };
    // Enabled only at state 0. The result is returned even when the action is null, so that
    // callers can hand it on to a button of the side dock.
    auto by = [&state](QAction* action, int command) {
        const bool enabled = state(command) == 0;
        if (action)
            action->setEnabled(enabled);
        return enabled;
    };
    // For actions with a check mark, state 0 means available and off, 1 means available and on,
    // and anything else disables and unchecks. Passing such a command to "by" would disable it
    // whenever it is on.
    auto toggle = [&state](QAction* action, int command) {
        const int value = state(command);
        action->setEnabled(value == 0 || value == 1);
        action->setChecked(value == 1);
    };

    toggle(m_pItalicAction, CmdItalic);
    toggle(m_pBoldAction, CmdBold);
    toggle(m_pUnderlineAction, CmdUnderline);
    // While text is being edited the style actions stay usable whatever the command states said.
    // This has to follow the three toggles, which would otherwise disable them again.
    if (view && view->CurrentlyEditing()) {
        m_pItalicAction->setEnabled(true);
        m_pBoldAction->setEnabled(true);
        m_pUnderlineAction->setEnabled(true);
    }
    by(m_pEditTextAction, CmdEditText);

    OVGalleryTabWidget* tabs = m_pSideDock->getTabWidget();
    tabs->enableNextPageButton(by(m_pNextPageAction, CmdNextPage));
    tabs->enablePreviousPageButton(by(m_pPrevPageAction, CmdPreviousPage));

    by(m_pCutAction, CmdCut);
    by(m_pCopyAction, CmdCopy);
    tabs->enableDeleteButton(by(m_pDeleteMenuAction, CmdDelete));
    by(m_pCloneAction, CmdClone);
    by(m_pRecognizeTableAction, CmdRecognizeTable);
    by(m_pRecognizeShapeAction, CmdRecognizeShape);
    by(m_pDeleteToolbarAction, CmdDelete);

    by(m_pFlipHorzAction, CmdFlipHorizontal);
    by(m_pFlipVertAction, CmdFlipVertical);
    by(m_pGroupAction, CmdGroup);
    by(m_pUngroupAction, CmdUngroup);
    toggle(m_pInfiniteClonerAction, CmdInfiniteCloner);

    by(m_pUnlockAction, CmdUnlock);
    by(m_pLockInPlaceAction, CmdLockInPlace);
    by(m_pAllowMoveAction, CmdAllowMove);
    by(m_pAllowMoveRotateAction, CmdAllowMoveRotate);
    by(m_pBringFrontAction, CmdBringToFront);
    by(m_pSendBackAction, CmdSendToBack);
    by(m_pBringForwardAction, CmdBringForward);
    by(m_pSendBackwardAction, CmdSendBackward);

    by(m_pSelectAllAction, CmdSelectAll);
    by(m_pSelectAllLockedAction, CmdSelectAllLocked);
    by(m_pClearPageAction, CmdClearPage);
    by(m_pClearInkAction, CmdClearInk);
    by(m_pDeletePageAction, CmdDeletePage);
    // Only the check mark follows the command here; whether the action is enabled is left as it
    // was.
    m_pScreenShadeAction->setChecked(state(CmdScreenShade) == 1);
    by(m_pSetItemPropertiesAction, CmdSetProperties);

    CUndoRedoManager* undo = m_pCurrentDocument ? m_pCurrentDocument->GetUndoRedoManager() : nullptr;
    by(m_pUndoAction, CmdUndo);
    // With an undo type of 17 the entry reads "Undo Paste". Without a document or manager the name
    // is empty.
    m_pUndoAction->setText(tr("Undo %1").arg(undo ? getUndoRedoString(undo->GetUndoType()) : QString()));
    by(m_pRedoAction, CmdRedo);
    m_pRedoAction->setText(tr("Redo %1").arg(undo ? getUndoRedoString(undo->GetRedoType()) : QString()));

    by(m_pLinkAction, CmdLink);
    // Depends on the links of the page, not on a command state.
    m_pShowAllLinksAction->setEnabled(hasLinksOnPage());
    tabs->enableNewPageButton(by(m_pBlankPageAction, CmdBlankPage));
    const OVAppInfo* info = OVAppInfo::applicationInfo();
    // Either mode, editing a theme or the group view, is enough to disable both theme actions.
    const bool themesAllowed = !info->inThemeMode && !info->inGroupView;
    m_pCreateThemeAction->setEnabled(themesAllowed);
    m_pUsePageThemeAction->setEnabled(themesAllowed);

    by(m_pSaveAction, CmdSave);
    by(m_pSaveAsAction, CmdSaveAs);
    by(m_pSaveGalleryItemAction, CmdSaveGalleryItem);
    by(m_pTimedSaveAction, CmdTimedSave);
    by(m_pExportAction, CmdExport);
    by(m_pPrintAction, CmdPrint);
    by(m_pTextAction, CmdTextTool);
    m_pScreenSnapperAction->setEnabled(OVAppInfo::applicationInfo()->canLaunchScreenSnapper());
}

void CMainWindow::slotOnUndo()
{
    // The view gets the first chance to undo. If it reports that it did, the document's undo
    // manager must not run as well, or one keypress would take back two steps. The view is asked
    // only when there is a current page.
    if (!GetCurrentPage().IsEmpty() && m_pDocumentCommandsView && m_pDocumentCommandsView->OnOverrideUndo())
        return;
    if (m_pCurrentDocument && m_pCurrentDocument->GetUndoRedoManager())
        m_pCurrentDocument->GetUndoRedoManager()->Undo();
    // Deferred to the event loop, so that the entry names and states are read after the undo has
    // run its course.
    QTimer::singleShot(0, this, &CMainWindow::RefreshMenuActions);
}

void CMainWindow::slotOnRedo()
{
    // Same order as in slotOnUndo: the view first, then the document's manager.
    if (!GetCurrentPage().IsEmpty() && m_pDocumentCommandsView && m_pDocumentCommandsView->OnOverrideRedo())
        return;
    if (m_pCurrentDocument && m_pCurrentDocument->GetUndoRedoManager())
        m_pCurrentDocument->GetUndoRedoManager()->Redo();
    QTimer::singleShot(0, this, &CMainWindow::RefreshMenuActions);
}

void CMainWindow::SlotAboutToShowEditMenu()
{
    m_pPasteAction->setEnabled(MimeUtils::isSupportedMimeData(MimeUtils::getMimeDataFromClipboard()));
}

// Keeps the action right between openings of the menu too: the shortcut of a disabled action does
// not fire, so waiting for the menu to open would leave it out of step with the clipboard.
void CMainWindow::SlotClipboardChanged()
{
    SlotAboutToShowEditMenu();
}

// Sets the marks from the selected text, and only while text is being edited. Otherwise, or when
// the view can't tell the style, the marks from the last refresh stay.
void CMainWindow::SlotAboutToShowFormatMenu()
{
    if (!m_pDocumentCommandsView || !m_pDocumentCommandsView->CurrentlyEditing())
        return;
    bool bold = false, italic = false, underline = false;
    if (!m_pDocumentCommandsView->selectedTextStyle(bold, italic, underline))
        return;
    m_pBoldAction->setChecked(bold);
    m_pItalicAction->setChecked(italic);
    m_pUnderlineAction->setChecked(underline);
}

QMenu* CMainWindow::TextMenu() const
{
    return m_pTextAction ? m_pTextAction->menu() : nullptr;
}

// Drops the selection of annotations first, then takes one of three ways: the fill tool, the
// chosen entry of the action's menu, or a switch of the main tool. An action that fits none of
// them changes no tool.
void CMainWindow::SlotToolBarItemSelected(QAction* action)
{
    IDocumentCommandsView* view = m_pDocumentCommandsView;
    if (view && view->AreThereAnnotationsSelected())
        view->UnSelectAnnotations();
    // Tested before the menu, so that the fill action takes this way even if it has one.
    if (action == m_pFillAction) {
        if (view)
            view->SlotSetFillTool();
        return;
    }
    if (QMenu* menu = action->menu()) {
        if (menu->actions().isEmpty())
            return;
        QAction* first = menu->actions().first();
        // The entry last checked in the group is the tool's current variant, so pressing the
        // button picks that one again. With none checked the first entry is checked and used, so
        // there is something to pass to the view.
        QAction* chosen = first->actionGroup() ? first->actionGroup()->checkedAction() : nullptr;
        if (!chosen) {
            first->setChecked(true);
            chosen = first;
        }
        if (view)
            view->SlotCustomMenuItemSelected(chosen);
        return;
    }
    TOOL kind;
    if (action == m_pShapeRecognitionAction)
        kind = TOOL_SHAPERECOGNITION;
    else if (action == m_pMeasurementAction)
        kind = TOOL_MEASUREMENT;
    else if (action == m_pMagicPenAction)
        kind = TOOL_PRESENTATION;
    else
        return;
    // Reached only with kind set, since every other action has returned above.
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->SwitchMainTool(kind, -1, -1);
}

// Refreshes the actions first and then adjusts them to the selection: choosing the select action
// keeps selected annotations, choosing any other drops them.
void CMainWindow::SlotEnableSetToolBarItems(QAction* action)
{
    IDocumentCommandsView* view = m_pDocumentCommandsView;
    if (m_pCurrentDocument)
        RefreshMenuActions();
    if (action == m_pSelectAction) {
        if (view && view->AreThereAnnotationsSelected())
            m_pSelectAction->setChecked(true);
    } else if (view) {
        view->UnSelectAnnotations();
    }
    // Has to come after the refresh, which sets these same actions from the command states and
    // would enable them again.
    if (view && view->IsFlashAnnotationSelected())
        disableLockingAndOrder();
}

// The effect lasts until the next RefreshMenuActions, which sets each of these actions anew.
void CMainWindow::disableLockingAndOrder()
{
    for (QAction* action : {m_pUnlockAction, m_pLockInPlaceAction, m_pAllowMoveAction, m_pAllowMoveRotateAction,
                            m_pBringFrontAction, m_pSendBackAction, m_pBringForwardAction, m_pSendBackwardAction})
        action->setEnabled(false);
}

// Finds the action that stands for a tool, or null if there is none. With forCustomMenu it also
// gives null for selection, eraser, fill and presentation, so SlotUpdateCustomMenuItems does
// nothing for those.
QAction* CMainWindow::toolActionFor(TOOL tool, bool forCustomMenu) const
{
    switch (tool) {
    case TOOL_SELECTION: return forCustomMenu ? nullptr : m_pSelectAction;
    // Several tools can share one action: pen and highlighter here, straight and curved lines
    // below. The action alone therefore doesn't tell which of them is in use.
    case TOOL_PEN:
    case TOOL_HILIGHTER: return m_pPenAction;
    case TOOL_CALLIGRAPHIC: return m_pCalligraphicAction;
    case TOOL_FANCYPEN: return m_pCreativePenAction;
    case TOOL_TEXT: return m_pTextAction;
    case TOOL_STRAIGHTLINE:
    case TOOL_CURVELINE: return m_pLineAction;
    case TOOL_SHAPE: return m_pShapesAction;
    case TOOL_REGULARPOLYGON: return m_pPolygonAction;
    case TOOL_ERASER: return forCustomMenu ? nullptr : m_pEraserAction;
    case TOOL_FILL: return forCustomMenu ? nullptr : m_pFillAction;
    case TOOL_SHAPERECOGNITION: return m_pShapeRecognitionAction;
    case TOOL_PRESENTATION: return forCustomMenu ? nullptr : m_pMagicPenAction;
    default: return nullptr;
    }
}

void CMainWindow::SlotUpdateMenuForBoardTool(TOOL tool)
{
    QAction* action = toolActionFor(tool, false);
    if (!action)
        return;
    // setChecked() emits toggled but not triggered, so marking the action this way does not count
    // as a click on it.
    action->setChecked(true);
    SlotEnableSetToolBarItems(action);
    RefreshMenuActions();
}

void CMainWindow::SlotUpdateCustomMenuItems(TOOL tool, int selectedItem)
{
    // The cast gives null both when the tool has no action and when its action is of another
    // class; either way there is nothing to update.
    auto* action = qobject_cast<DragableWidgetAction*>(toolActionFor(tool, true));
    if (!action)
        return;
    // For shape recognition the view is given no menu, even if the action has one.
    const QMenu* menu = action == m_pShapeRecognitionAction ? nullptr : action->menu();
    action->setChecked(true);
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->SlotUpdateCustomMenuItems(tool, selectedItem, menu);
}
