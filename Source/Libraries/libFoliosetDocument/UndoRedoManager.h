// The document's undo and redo histories, as far as the document itself
// relies on them: the clean mark, the record count, trimming and the
// cancelling of an open command.
#pragma once

#include <deque>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "DocumentTypes.h"

class IFoliosetDocument;

// One undoable change.
class IUndoRecord
{
public:
    virtual ~IUndoRecord() {}
};

class CUndoRedoManager
{
public:
    explicit CUndoRedoManager(IFoliosetDocument* document);

    CUndoRedoManager(const CUndoRedoManager&) = delete;
    CUndoRedoManager& operator=(const CUndoRedoManager&) = delete;

    // A finished command: goes on the undo history, the redo history is
    // dropped, and the document becomes dirty.
    void AddRecord(const boost::shared_ptr<IUndoRecord>& record);
    // The undo history as it now stands counts as saved.
    void SetCleanMark();
    bool IsAtCleanMark() const;
    unsigned GetUndoCount() const;
    unsigned GetRedoCount() const;
    // Drops the oldest records of each history until at most keep remain;
    // 0 empties both.
    void EmptyUndoRedoHistory(unsigned keep);
    void CancelCommand(CMD_CANCEL_REASON reason);
    // Told the reason whenever CancelCommand runs (the current page's open
    // command, once page controllers exist).
    void SetCancelHandler(const boost::function<void(CMD_CANCEL_REASON)>& handler) { m_CancelHandler = handler; }

private:
    IFoliosetDocument* m_pDocument;
    std::deque<boost::shared_ptr<IUndoRecord>> m_Undo;
    std::deque<boost::shared_ptr<IUndoRecord>> m_Redo;
    // Records dropped from the old end since the mark was set, and the
    // undo depth at the mark; -1 when the mark can no longer be reached.
    long m_nCleanDepth;
    long m_nDropped;
    boost::function<void(CMD_CANCEL_REASON)> m_CancelHandler;
};
