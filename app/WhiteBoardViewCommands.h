// The whiteboard view's part in the main window's commands, answered from
// the view, its command states and the tool manager, for the commands the
// view does not answer by itself yet.
#pragma once

#include "FoliosetAppTypes.h"
#include "IDocumentCommandsView.h"

#include <QObject>

class CWhiteBoardView;

class CWhiteBoardViewCommands : public QObject, public IDocumentCommandsView
{
    Q_OBJECT
public:
    explicit CWhiteBoardViewCommands(CWhiteBoardView* view);

    QObject* viewObject() override;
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

private:
    CWhiteBoardView* m_view;
};
