// What the main window's document commands (open, insert, save) ask of the
// whiteboard view. The view registers itself with
// CMainWindow::setDocumentCommandsView; every answer has a harmless default
// so that the window works before a view exists.
#pragma once

#include <QStringList>

class IVisiblePartOfDocumentChangedNotifier;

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
};
