/*
 * Adapts the whiteboard view to the command interface that IDocumentCommandsView declares, so that
 * callers need not know the view's own class. A command arrives at one of these methods and goes
 * straight on to the view, with no state kept here besides the pointer to that view. Two methods
 * do more than pass a call on: commandState asks the view's command enabler, and selectedTextStyle
 * reads the font flags from the text editor in use. Results come back unchanged from the view, and
 * the calls run synchronously on the caller's thread.
 */
#include "WhiteBoardViewCommands.h"

#include "AutoUndoCommand.h"
#include "CommandEnabler.h"
#include "FontInfoProp.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "ToolManager.h"
#include "RichEditWrapper.h"
#include "WhiteBoardView.h"

#include <QAction>

// The view is both the target of the calls and the QObject parent, so Qt deletes this object
// together with the view and nobody else has to. The view must not be null, because the methods
// use m_view without a check.
CWhiteBoardViewCommands::CWhiteBoardViewCommands(CWhiteBoardView* view)
    : QObject(view)
    , m_view(view)
{
}

// The view itself implements the notifier interface. The conversion to that base needs the full
// class definition, which is why WhiteBoardView.h is included here and not just declared.
IVisiblePartOfDocumentChangedNotifier* CWhiteBoardViewCommands::visiblePartNotifier()
{
    return m_view;
}

// Gives out the view, not this adapter, so connections or comparisons made with the result concern
// the view's own QObject.
QObject* CWhiteBoardViewCommands::viewObject()
{
    return m_view;
}

// The command travels as a plain int and is cast to FSK_COMMAND without a range check, so the
// caller must pass a valid command value.
int CWhiteBoardViewCommands::commandState(int command)
{
    CCommandEnabler* enabler = m_view->getCommandEnabler();
    // A view without an enabler reports ENABLE_DISABLED, so its commands appear unavailable
    // instead of causing a null access.
    return enabler ? int(enabler->EnableCommand(FSK_COMMAND(command))) : int(ENABLE_DISABLED);
}

// The view's answer is handed back untouched, so whether an undo was overridden is decided in the
// view alone. OnOverrideRedo follows the same pattern.
bool CWhiteBoardViewCommands::OnOverrideUndo()
{
    return m_view->OnOverrideUndo();
}

bool CWhiteBoardViewCommands::OnOverrideRedo()
{
    return m_view->OnOverrideRedo();
}

void CWhiteBoardViewCommands::AddCustomMenuToAction(TOOL tool, QAction* action)
{
    m_view->AddCustomMenuToAction(tool, action);
}

void CWhiteBoardViewCommands::SlotSetSelectionTool()
{
    m_view->SlotSetSelectionTool();
}

void CWhiteBoardViewCommands::SlotSetFillTool()
{
    m_view->SlotSetFillTool();
}

void CWhiteBoardViewCommands::SlotPreviousPage()
{
    m_view->SlotPreviousPage();
}

void CWhiteBoardViewCommands::SlotNextPage()
{
    m_view->SlotNextPage();
}

void CWhiteBoardViewCommands::SlotInsertBlankPage()
{
    m_view->SlotInsertBlankPage();
}

void CWhiteBoardViewCommands::SlotOnPaste()
{
    m_view->SlotOnPaste();
}

void CWhiteBoardViewCommands::SlotOnDelete()
{
    m_view->SlotOnDelete();
}

void CWhiteBoardViewCommands::SlotOnClearPage()
{
    m_view->SlotOnClearPage();
}

void CWhiteBoardViewCommands::SlotOnCut()
{
    m_view->SlotOnCut();
}

void CWhiteBoardViewCommands::SlotOnCopy()
{
    m_view->SlotOnCopy();
}

void CWhiteBoardViewCommands::SlotOnClone()
{
    m_view->SlotOnClone();
}

void CWhiteBoardViewCommands::SlotOnSelectAll()
{
    m_view->SlotOnSelectAll();
}

bool CWhiteBoardViewCommands::AreThereAnnotationsSelected()
{
    return m_view->AreThereAnnotationsSelected();
}

void CWhiteBoardViewCommands::UnSelectAnnotations()
{
    m_view->UnSelectAnnotations();
}

bool CWhiteBoardViewCommands::IsFlashAnnotationSelected()
{
    return m_view->IsFlashAnnotationSelected();
}

void CWhiteBoardViewCommands::SlotCustomMenuItemSelected(QAction* item)
{
    m_view->SlotCustomMenuItemSelected(item);
}

void CWhiteBoardViewCommands::SlotUpdateCustomMenuItems(TOOL tool, int item, const QMenu* menu)
{
    m_view->SlotUpdateCustomMenuItems(tool, item, menu);
}

void CWhiteBoardViewCommands::SlotOnClearInk()
{
    m_view->SlotOnClearInk();
}

void CWhiteBoardViewCommands::SlotClonePage()
{
    m_view->SlotClonePage();
}

void CWhiteBoardViewCommands::SlotOnSelectAllLocked()
{
    m_view->SlotOnSelectAllLocked();
}

void CWhiteBoardViewCommands::SlotDisplayPropertiesTab()
{
    m_view->SlotDisplayPropertiesTab();
}

void CWhiteBoardViewCommands::SlotOnUnlock()
{
    m_view->SlotOnUnlock();
}

void CWhiteBoardViewCommands::SlotOnLockInPlace()
{
    m_view->SlotOnLockInPlace();
}

void CWhiteBoardViewCommands::SlotOnLockAllowMove()
{
    m_view->SlotOnLockAllowMove();
}

void CWhiteBoardViewCommands::SlotOnLockAllowMoveAndRotate()
{
    m_view->SlotOnLockAllowMoveAndRotate();
}

void CWhiteBoardViewCommands::SlotOnInfiniteCloner()
{
    m_view->SlotOnInfiniteCloner();
}

void CWhiteBoardViewCommands::SlotOnBackgroundColorChanged()
{
    m_view->SlotOnBackgroundColorChanged();
}

void CWhiteBoardViewCommands::SlotOnGroup()
{
    m_view->SlotOnGroup();
}

void CWhiteBoardViewCommands::SlotOnUngroup()
{
    m_view->SlotOnUngroup();
}

void CWhiteBoardViewCommands::SlotOnMirrorHorizontal()
{
    m_view->SlotOnMirrorHorizontal();
}

void CWhiteBoardViewCommands::SlotOnMirrorVertical()
{
    m_view->SlotOnMirrorVertical();
}

void CWhiteBoardViewCommands::SlotOnOrderBringAnnotationToFront()
{
    m_view->SlotOnOrderBringAnnotationToFront();
}

void CWhiteBoardViewCommands::SlotOnOrderSendAnnotationToBack()
{
    m_view->SlotOnOrderSendAnnotationToBack();
}

void CWhiteBoardViewCommands::SlotOnOrderBringForward()
{
    m_view->SlotOnOrderBringForward();
}

void CWhiteBoardViewCommands::SlotOnOrderSendBackward()
{
    m_view->SlotOnOrderSendBackward();
}

void CWhiteBoardViewCommands::slotShowChrome()
{
    m_view->slotShowChrome();
}

void CWhiteBoardViewCommands::slotOpenExternalBrowser()
{
    m_view->slotOpenExternalBrowser();
}

void CWhiteBoardViewCommands::FinishEditing()
{
    m_view->FinishEditing();
}

void CWhiteBoardViewCommands::CommitPendingEditsBeforeSave()
{
    m_view->CommitPendingEditsBeforeSave();
}

bool CWhiteBoardViewCommands::CurrentlyEditing()
{
    return m_view->CurrentlyEditing();
}

bool CWhiteBoardViewCommands::OpenEditChangedText()
{
    return m_view->OpenEditChangedText();
}

// The three flags are written only when the result is true. On false the caller's variables keep
// their earlier values, so a caller must test the result before it reads them.
bool CWhiteBoardViewCommands::selectedTextStyle(bool& bold, bool& italic, bool& underline)
{
    CRichEditWrapper* service = m_view->GetTextEditWrapper();
    // Both conditions are needed: a wrapper may be present while no text is being edited, and an
    // edit without a wrapper has nothing to query.
    if (!m_view->CurrentlyEditing() || !service)
        return false;
    CFontInfoProp font(28);
    // The call fills the font property through the pointer, so the flags below must be read after
    // it. They are copied out because the property is a local that ends with this method.
    service->GetSelectedItemsProperty(&font);
    bold = font.m_value.m_bBold;
    italic = font.m_value.m_bItalic;
    underline = font.m_value.m_bUnderline;
    return true;
}

void CWhiteBoardViewCommands::slotOnEditText()
{
    m_view->slotOnEditText();
}

void CWhiteBoardViewCommands::SlotOnFormatBold()
{
    m_view->SlotOnFormatBold();
}

void CWhiteBoardViewCommands::SlotOnFormatItalic()
{
    m_view->SlotOnFormatItalic();
}

void CWhiteBoardViewCommands::SlotOnFormatUnderline()
{
    m_view->SlotOnFormatUnderline();
}
