/*
 * Keeps undo and redo records in two queues and remembers the clean state as a depth, not a
 * record. The current depth is the undo count plus m_nDropped, and -1 means that no clean state
 * can be reached.
 */
#include "UndoRedoManager.h"

#include "IFoliosetDocument.h"

CUndoRedoManager::CUndoRedoManager(IFoliosetDocument* document)
    : m_pDocument(document), m_nCleanDepth(0), m_nDropped(0)
{
}

void CUndoRedoManager::AddRecord(const boost::shared_ptr<IUndoRecord>& record)
{
    // The states the redo history led to are gone; a mark among them too.
    if (m_nCleanDepth > static_cast<long>(m_Undo.size()) + m_nDropped)
        m_nCleanDepth = -1;
    m_Redo.clear();
    m_Undo.push_back(record);
    if (m_pDocument)
        m_pDocument->SetDirty(true);
}

void CUndoRedoManager::SetCleanMark()
{
    m_nDropped = 0;
    m_nCleanDepth = static_cast<long>(m_Undo.size());
}

bool CUndoRedoManager::IsAtCleanMark() const
{
    return m_nCleanDepth >= 0 && m_nCleanDepth == static_cast<long>(m_Undo.size()) + m_nDropped;
}

unsigned CUndoRedoManager::GetUndoCount() const
{
    return static_cast<unsigned>(m_Undo.size());
}

unsigned CUndoRedoManager::GetRedoCount() const
{
    return static_cast<unsigned>(m_Redo.size());
}

// Trimming preserves the mark: with five records, a mark at 5 and keep 3, two are dropped and 3 +
// 2 still equals 5.
void CUndoRedoManager::EmptyUndoRedoHistory(unsigned keep)
{
    // Read before clearing, which would change the depth being compared.
    const bool wasClean = IsAtCleanMark();
    if (keep == 0) {
        m_Undo.clear();
        m_Redo.clear();
        m_nDropped = 0;
        m_nCleanDepth = wasClean ? 0 : -1;
        return;
    }
    while (m_Undo.size() > keep) {
        m_Undo.pop_front();
        ++m_nDropped;
    }
    // The redo history's oldest records are the ones furthest from now.
    while (m_Redo.size() > keep)
        m_Redo.pop_back();
}

void CUndoRedoManager::CancelCommand(CMD_CANCEL_REASON reason)
{
    if (m_CancelHandler)
        m_CancelHandler(reason);
}
