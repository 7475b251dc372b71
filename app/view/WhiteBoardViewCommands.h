// The whiteboard view's part in the main window's commands, answered from
// the view, its command states and the tool manager.
#pragma once

#include "FoliosetAppTypes.h"
#include "IDocumentCommandsView.h"

#include <QObject>

// A declaration is enough here because the header holds just a pointer. The source files that call
// into the view include its full header.
class CWhiteBoardView;

// QObject must stay the first base class, as Qt's meta-object compiler requires with multiple
// inheritance. Despite their names, the Slot methods are declared as ordinary public methods and
// not in a slots section, so connections to them need the function-pointer or lambda form of
// connect. The definitions are split over two source files, and a new method needs an override
// here as well as a definition in one of them.
class CWhiteBoardViewCommands : public QObject, public IDocumentCommandsView
{
    Q_OBJECT
public:
    // Hands ownership of the new object to the view through the QObject parent, so it must not be
    // deleted separately while the view might still use it.
    explicit CWhiteBoardViewCommands(CWhiteBoardView* view);

    QObject* viewObject() override;
    // The view hears of every change of the visible part: it sets its scroll
    // bars from it.
    IVisiblePartOfDocumentChangedNotifier* visiblePartNotifier() override;
    // Takes an FSK_COMMAND value and returns the enabler's state, both as int. ENABLE_DISABLED is
    // the answer when the view has no enabler.
    int commandState(int command) override;
    bool OnOverrideUndo() override;
    bool OnOverrideRedo() override;
    void AddCustomMenuToAction(TOOL tool, QAction* action) override;
    void SlotSetSelectionTool() override;
    void SlotSetFillTool() override;
    void SlotPreviousPage() override;
    void SlotNextPage() override;
    void SlotInsertBlankPage() override;
    void SlotOnPaste() override;
    void SlotOnDelete() override;
    void SlotOnClearPage() override;
    void SlotOnCut() override;
    void SlotOnCopy() override;
    void SlotOnClone() override;
    void SlotOnSelectAll() override;

    // The view's edit, tool and menu commands.
    bool AreThereAnnotationsSelected() override;
    void UnSelectAnnotations() override;
    bool IsFlashAnnotationSelected() override;
    void SlotCustomMenuItemSelected(QAction* item) override;
    void SlotUpdateCustomMenuItems(TOOL tool, int item, const QMenu* menu) override;
    void SlotOnClearInk() override;
    void SlotClonePage() override;
    void SlotOnSelectAllLocked() override;
    void SlotDisplayPropertiesTab() override;
    void SlotOnUnlock() override;
    void SlotOnLockInPlace() override;
    void SlotOnLockAllowMove() override;
    void SlotOnLockAllowMoveAndRotate() override;
    void SlotOnInfiniteCloner() override;
    void SlotOnBackgroundColorChanged() override;
    void SlotOnGroup() override;
    void SlotOnUngroup() override;
    void SlotOnMirrorHorizontal() override;
    void SlotOnMirrorVertical() override;
    void SlotOnOrderBringAnnotationToFront() override;
    void SlotOnOrderSendAnnotationToBack() override;
    void SlotOnOrderBringForward() override;
    void SlotOnOrderSendBackward() override;
    void slotShowChrome() override;
    void slotOpenExternalBrowser() override;

    // In-place text editing and the Format menu.
    void FinishEditing() override;
    void CommitPendingEditsBeforeSave() override;
    bool CurrentlyEditing() override;
    bool OpenEditChangedText() override;
    // Returns false, leaving the three references untouched, unless text is being edited and an
    // edit wrapper exists.
    bool selectedTextStyle(bool& bold, bool& italic, bool& underline) override;
    void slotOnEditText() override;
    void SlotOnFormatBold() override;
    void SlotOnFormatItalic() override;
    void SlotOnFormatUnderline() override;

    // Inserts, table and link commands, recognition, themes and screen tools
    // (WhiteBoardViewCommandsInsert.cpp).
    void OnInsertImageFiles(const QStringList& files) override;
    void insertFiles(const QStringList& files) override;
    void insertSound() override;
    void SlotSetScreenCurtain(bool on) override;
    void SlotLaunchScreenSnapper() override;
    void SlotOnTableRecognition() override;
    void SlotOnShapeRecognition() override;
    void SlotInsertTable(int rows, int columns) override;
    void SlotInsertLink() override;
    void SlotInsertBrowser() override;
    void SlotInsertRuler() override;
    void SlotInsertProtractor() override;
    void SlotInsertGeodreieck() override;
    void SlotInsertCompass() override;
    void SlotOnCreateNewTheme() override;
    void SlotOnUsePagetoCreateTheme() override;
    void SlotRemoveTableShade() override;
    void SlotAddTableShade() override;
    void SlotSetTableSameHeight() override;
    void SlotSetTableSameWidth() override;
    void SlotSetTableSameSize() override;
    // The tick value goes to the view unchanged; nothing here reads a clock or checks it.
    void OnShowAllLinks(unsigned long startTick) override;
    void AnimateLinks() override;
    void StopAnimateLinks() override;
    // Sends the view's raw zoom to the command enabler. Without an enabler it has no effect.
    void SetZoomForCurrentPage() override;
    // The set belongs to the caller and is not emptied here before the view receives it.
    void GetActiveBoardIds(std::set<int>& boards) override;
    // Both recognition commands go to the current page instead of the view, and do nothing when
    // there is no current page.
    void DoRecognize(const QString& text) override;
    void RecognizeCurrentPage() override;

private:
    // Not owned: the view is this object's parent and outlives its use. It is set once in the
    // constructor and is not checked for null afterwards.
    CWhiteBoardView* m_view;
};
