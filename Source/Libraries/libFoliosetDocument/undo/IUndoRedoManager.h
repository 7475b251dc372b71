// The undo history of one open document as its callers see it: commands
// opened and finished per pointer, undo and redo, the clean mark,
// checkpoints and the purges callers may ask for.
#pragma once

#include <boost/any.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"

// A theme's identifier, "theme%i"; empty for no theme.
typedef CAtlString tagTHEMEID;

class IUndoRedoManager
{
public:
    virtual ~IUndoRedoManager() {}

    virtual tagUNDOREDOTYPE GetUndoType() = 0;
    virtual CAtlString GetCustomUndoString() = 0;
    virtual CAtlString GetCustomRedoString() = 0;
    virtual bool CanRedo() = 0;
    virtual bool CanUndo() = 0;
    virtual tagUNDOREDOTYPE GetRedoType() = 0;
    virtual CAtlString GetUndoRedoDynamicString(bool undo) = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void Redo(bool runBits) = 0;
    // 5 when this call opened the pointer's command, -1 otherwise.
    virtual int StartCommand(tagUNDOREDOTYPE type, const POINTER_ID& pointer, unsigned flags, CAtlString text) = 0;
    virtual int StartCommand(tagUNDOREDOTYPE type, const CAtlArray<ANNOTATION_ID>& objects, POINTER_ID pointer,
                             unsigned flags) = 0;
    // Closes the pointer's command when status is 5.
    virtual void FinishCommand(int status, POINTER_ID pointer) = 0;
    virtual bool RenameCommand(const CAtlString& text, POINTER_ID pointer) = 0;
    virtual bool RenameCommand(tagUNDOREDOTYPE type, POINTER_ID pointer) = 0;
    // Forgets the pointer's open command; its changes stay.
    virtual void CancelCommand(const POINTER_ID& pointer) = 0;
    virtual int GetStatusCommand(const POINTER_ID& pointer) = 0;
    // Records an object's own undo state in a command of type 116 (Active
    // Content); any other type records nothing.
    virtual void AddFullUndo(tagUNDOREDOTYPE type, ANNOTATION_ID object, boost::any data, unsigned flags,
                             CAtlString text) = 0;
    virtual void GetUndoChangedPages(CAtlArray<PAGE_ID>& pages) = 0;
    virtual void GetRedoChangedPages(CAtlArray<PAGE_ID>& pages) = 0;
    virtual bool ValidateUndoSuite(int mode) = 0;
    virtual void SetCheckpoint() = 0;
    virtual void EmptyUndoRedoHistoryTillLastCheckpoint() = 0;
    virtual void RefreshUndoRedoStackFromAnnotationIdRecords(const ANNOTATION_ID& object) = 0;
    virtual void RemoveAppliedThemeRecordFromUndoRedoQueue(tagTHEMEID theme) = 0;
    virtual void PopUndoRedoRecordsForDownload(long downloadTag) = 0;
    virtual bool DeleteRecentlyUndoCommand(tagUNDOREDOTYPE type) = 0;
    // Keeps the newest keep records of each stack; 0 empties both.
    virtual void EmptyUndoRedoHistory(unsigned keep) = 0;
    virtual unsigned GetUndoCount() const = 0;
    virtual void ChangeCommand(tagUNDOREDOTYPE type) = 0;
    virtual void SetCleanMark() = 0;
    virtual bool IsAtCleanMark() const = 0;
    virtual void UndoAllToSaveMark(PAGE_ID page) = 0;
    virtual bool CanPagesBeReset(const CAtlArray<PAGE_ID>& pages) const = 0;
    virtual void EmptyRedoQueueForPage(const PAGE_ID& page) = 0;
};
