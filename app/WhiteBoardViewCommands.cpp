#include "WhiteBoardViewCommands.h"

#include "AutoUndoCommand.h"
#include "CommandEnabler.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "ToolManager.h"
#include "WhiteBoardView.h"

#include <QAction>

namespace {

void switchTool(TOOL tool)
{
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->SwitchMainTool(tool, -1, -1);
}

} // namespace

CWhiteBoardViewCommands::CWhiteBoardViewCommands(CWhiteBoardView* view)
    : QObject(view)
    , m_view(view)
{
}

QObject* CWhiteBoardViewCommands::viewObject()
{
    return m_view;
}

int CWhiteBoardViewCommands::commandState(int command)
{
    CCommandEnabler* enabler = m_view->getCommandEnabler();
    return enabler ? int(enabler->EnableCommand(FSK_COMMAND(command))) : int(ENABLE_DISABLED);
}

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
    // Without the presets' choice menu a tool action makes its tool
    // current directly.
    connect(action, &QAction::triggered, this, [tool] { switchTool(tool); });
}

void CWhiteBoardViewCommands::SlotSetSelectionTool()
{
    switchTool(TOOL_SELECTION);
}

void CWhiteBoardViewCommands::SlotSetFillTool()
{
    switchTool(TOOL_FILL);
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
    const auto& context = m_view->currentContext();
    const IFoliosetDocumentPtr document = context ? context->m_pDocument : IFoliosetDocumentPtr();
    if (!document)
        return;
    PAGE_ID page;
    {
        tagGROUPID group;
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(48), 0);
        page = document->InsertNewPageAfterCurrent(group);
    }
    auto state = document->GetDocUIState();
    if (state && !page.IsEmpty())
        state->SetCurrentPage(page, true, false);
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
