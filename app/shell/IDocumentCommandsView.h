// What the main window's document commands (open, insert, save) ask of the
// whiteboard view. The view registers itself with
// CMainWindow::setDocumentCommandsView; every answer has a harmless default
// so that the window works before a view exists.
#pragma once

#include "ToolTypes.h"

#include <QStringList>

#include <set>

class IVisiblePartOfDocumentChangedNotifier;
class QAction;
class QMenu;
class QObject;

class IDocumentCommandsView
{
public:
    virtual ~IDocumentCommandsView() {}

    // Picture files placed on the current page.
    virtual void OnInsertImageFiles(const QStringList& files) { (void)files; }
    // Content and collection files placed on the current page.
    virtual void insertFiles(const QStringList& files) { (void)files; }
    // Ends in-place editing before the document is replaced.
    virtual void FinishEditing() {}
    // Writes text being edited into its object before a save.
    virtual void CommitPendingEditsBeforeSave() {}
    // Makes the selection tool current, so no tool is mid-operation.
    virtual void SlotSetSelectionTool() {}
    // The view as the document's visible-part observer; none by default.
    virtual IVisiblePartOfDocumentChangedNotifier* visiblePartNotifier() { return nullptr; }

    // ---- Main window commands: actions, menus, toolbar, context menus ----
    // The view as a Qt object, so that the window can follow its signals
    // (tool changes, text editing, full-screen end, context menus).
    virtual QObject* viewObject() { return nullptr; }
    // A command's state from the view's command enabler: 0 enabled, for a
    // toggle 1 enabled and checked, 2 and above disabled.
    virtual int commandState(int command) { (void)command; return 2; }
    virtual bool CurrentlyEditing() { return false; }
    // Whether the text being edited in place was typed in or formatted since
    // its edit opened: a change of the lesson not yet on its page.
    virtual bool OpenEditChangedText() { return false; }
    // True when the current page handled the undo or redo itself.
    virtual bool OnOverrideUndo() { return false; }
    virtual bool OnOverrideRedo() { return false; }
    // The style of the text selected in the in-place editor; false while
    // nothing is edited.
    virtual bool selectedTextStyle(bool& bold, bool& italic, bool& underline)
    {
        (void)bold; (void)italic; (void)underline;
        return false;
    }
    virtual bool AreThereAnnotationsSelected() { return false; }
    virtual void UnSelectAnnotations() {}
    virtual bool IsFlashAnnotationSelected() { return false; }
    // Tools: the choice menu of a tool kind on its action, and the choices.
    virtual void AddCustomMenuToAction(TOOL tool, QAction* action) { (void)tool; (void)action; }
    virtual void SlotCustomMenuItemSelected(QAction* item) { (void)item; }
    virtual void SlotUpdateCustomMenuItems(TOOL tool, int item, const QMenu* menu) { (void)tool; (void)item; (void)menu; }
    virtual void SlotSetFillTool() {}
    // Replaces the selected ink by a recognition result.
    virtual void DoRecognize(const QString& text) { (void)text; }
    // Page commands.
    virtual void SlotOnClearPage() {}
    virtual void SlotOnClearInk() {}
    virtual void SlotClonePage() {}
    virtual void SlotPreviousPage() {}
    virtual void SlotNextPage() {}
    virtual void SlotInsertBlankPage() {}
    virtual void SlotSetScreenCurtain(bool on) { (void)on; }
    virtual void SlotLaunchScreenSnapper() {}
    // Edit commands.
    virtual void SlotOnPaste() {}
    virtual void SlotOnDelete() {}
    virtual void SlotOnTableRecognition() {}
    virtual void SlotOnShapeRecognition() {}
    virtual void SlotOnClone() {}
    virtual void SlotOnCut() {}
    virtual void SlotOnCopy() {}
    virtual void slotOnEditText() {}
    virtual void SlotOnSelectAll() {}
    virtual void SlotOnSelectAllLocked() {}
    // Insert commands.
    virtual void SlotInsertTable(int rows, int columns) { (void)rows; (void)columns; }
    virtual void SlotInsertLink() {}
    virtual void SlotInsertBrowser() {}
    virtual void SlotInsertRuler() {}
    virtual void SlotInsertProtractor() {}
    virtual void SlotInsertGeodreieck() {}
    virtual void SlotInsertCompass() {}
    // Format and draw commands.
    virtual void SlotOnFormatBold() {}
    virtual void SlotOnFormatItalic() {}
    virtual void SlotOnFormatUnderline() {}
    virtual void SlotDisplayPropertiesTab() {}
    virtual void SlotOnUnlock() {}
    virtual void SlotOnLockInPlace() {}
    virtual void SlotOnLockAllowMove() {}
    virtual void SlotOnLockAllowMoveAndRotate() {}
    virtual void SlotOnInfiniteCloner() {}
    virtual void SlotOnBackgroundColorChanged() {}
    virtual void SlotOnCreateNewTheme() {}
    virtual void SlotOnUsePagetoCreateTheme() {}
    virtual void SlotOnGroup() {}
    virtual void SlotOnUngroup() {}
    virtual void SlotOnMirrorHorizontal() {}
    virtual void SlotOnMirrorVertical() {}
    virtual void SlotOnOrderBringAnnotationToFront() {}
    virtual void SlotOnOrderSendAnnotationToBack() {}
    virtual void SlotOnOrderBringForward() {}
    virtual void SlotOnOrderSendBackward() {}
    // Context-menu commands.
    virtual void SlotRemoveTableShade() {}
    virtual void SlotAddTableShade() {}
    virtual void SlotSetTableSameHeight() {}
    virtual void SlotSetTableSameWidth() {}
    virtual void SlotSetTableSameSize() {}
    virtual void slotShowChrome() {}
    virtual void slotOpenExternalBrowser() {}
    // ---- end of main window commands ------------------------------------

    // ---- Window commands: links, sounds, boards, recognition -------------
    // Attaches a sound file to the selected object, with its own dialog.
    virtual void insertSound() {}
    // The timed display of all links: start (with the start tick count),
    // one step, stop.
    virtual void OnShowAllLinks(unsigned long startTick) { (void)startTick; }
    virtual void AnimateLinks() {}
    virtual void StopAnimateLinks() {}
    // Hands the current page's zoom to the command enabler, so that the
    // command states that follow are the current page's.
    virtual void SetZoomForCurrentPage() {}
    // The ids of the connected boards.
    virtual void GetActiveBoardIds(std::set<int>& boards) { (void)boards; }
    // Recognises all handwriting of the current page; the caller holds the
    // undo command. May throw when the recogniser fails.
    virtual void RecognizeCurrentPage() {}
    // ---- end of window commands -------------------------------------------
};
