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

CWhiteBoardViewCommands::~CWhiteBoardViewCommands() = default;

QObject* CWhiteBoardViewCommands::viewObject()
{
    return m_view;
}

void CWhiteBoardViewCommands::SlotCurrentDocumentChanged(IFoliosetDocumentPtr document)
{
    // The old enabler leaves the old document's notifier first.
    m_enabler.reset();
    m_document = document;
    if (!document)
        return;
    m_enabler.reset(new CCommandEnabler(document, pGlobalToolManager_G, 0));
    m_enabler->SetObservers(this);
    // The document's first page may have been announced before the enabler
    // listened.
    auto state = document->GetDocUIState();
    const PAGE_ID page = state ? state->GetCurrentPage() : PAGE_ID();
    if (!page.IsEmpty())
        m_enabler->OnCurrentPageChanged(PAGE_ID(), page);
    else
        m_enabler->UpdateCommandState();
}

int CWhiteBoardViewCommands::commandState(int command)
{
    return m_enabler ? int(m_enabler->EnableCommand(FSK_COMMAND(command))) : int(ENABLE_DISABLED);
}

void CWhiteBoardViewCommands::OnNotifyCommandEnablerStateChanged()
{
    emit commandStatesChanged();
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
    if (!m_document)
        return;
    PAGE_ID page;
    {
        tagGROUPID group;
        CAutoUndoCommand command(m_document.get(), tagUNDOREDOTYPE(48), 0);
        page = m_document->InsertNewPageAfterCurrent(group);
    }
    auto state = m_document->GetDocUIState();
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
