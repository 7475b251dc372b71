// The undo history of one open document: the records of commands opened
// per pointer, the undo and redo stacks, the clean mark, checkpoints, and
// the purges that keep the history consistent with the document.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include <boost/shared_ptr.hpp>

#include "IAnnotation4Base.h"
#include "IUndoRedoManager.h"
#include "UndoRedoRecord.h"

// These two types appear below only through pointers, so declaring them is enough here.
class CFoliosetDocument;
class INotePageController;

// Command names by type value; "Unknown" past the table.
const char* undoRedoTypeToString(tagUNDOREDOTYPE type);

// Commands still open sit in a map apart from the undo and redo queues, one record per pointer, so
// two pointers can each have a command open at the same time. Copying is deleted, which keeps the
// queues and the open commands with a single manager.
class CUndoRedoManager : public IUndoRedoManager
{
public:
    // The elements are shared pointers, so copying one into another queue shares the record
    // instead of duplicating it.
    typedef CAtlArray<boost::shared_ptr<CUndoRedoRecord>> RecordQueue;

    explicit CUndoRedoManager(CFoliosetDocument* document);
    ~CUndoRedoManager() override;

    CUndoRedoManager(const CUndoRedoManager&) = delete;
    CUndoRedoManager& operator=(const CUndoRedoManager&) = delete;

    tagUNDOREDOTYPE GetUndoType() override;
    CAtlString GetCustomUndoString() override;
    CAtlString GetCustomRedoString() override;
    // CanRedo and CanUndo look at the queues alone; a command still held in m_OpenCommands does
    // not make them true.
    bool CanRedo() override { return !m_Redo.IsEmpty(); }
    bool CanUndo() override { return !m_Undo.IsEmpty(); }
    tagUNDOREDOTYPE GetRedoType() override;
    CAtlString GetUndoRedoDynamicString(bool undo) override;
    void Undo() override;
    // The short form always runs with runBits set to true; call the overload below to choose.
    void Redo() override { Redo(true); }
    void Redo(bool runBits) override;
    int StartCommand(tagUNDOREDOTYPE type, const POINTER_ID& pointer, unsigned flags, CAtlString text) override;
    // This overload takes the ids of objects in place of a text.
    int StartCommand(tagUNDOREDOTYPE type, const CAtlArray<ANNOTATION_ID>& objects, POINTER_ID pointer,
                     unsigned flags) override;
    void FinishCommand(int status, POINTER_ID pointer) override;
    bool RenameCommand(const CAtlString& text, POINTER_ID pointer) override;
    bool RenameCommand(tagUNDOREDOTYPE type, POINTER_ID pointer) override;
    void CancelCommand(const POINTER_ID& pointer) override;
    int GetStatusCommand(const POINTER_ID& pointer) override;
    void GetUndoChangedPages(CAtlArray<PAGE_ID>& pages) override;
    void GetRedoChangedPages(CAtlArray<PAGE_ID>& pages) override;
    // Accepts every value without checking anything.
    bool ValidateUndoSuite(int) override { return true; }
    void SetCheckpoint() override;
    void EmptyUndoRedoHistoryTillLastCheckpoint() override;
    void RefreshUndoRedoStackFromAnnotationIdRecords(const ANNOTATION_ID& object) override;
    void RemoveAppliedThemeRecordFromUndoRedoQueue(tagTHEMEID theme) override;
    void PopUndoRedoRecordsForDownload(long downloadTag) override;
    bool DeleteRecentlyUndoCommand(tagUNDOREDOTYPE type) override;
    void EmptyUndoRedoHistory(unsigned keep) override;
    unsigned GetUndoCount() const override { return static_cast<unsigned>(m_Undo.GetCount()); }
    unsigned GetRedoCount() const { return static_cast<unsigned>(m_Redo.GetCount()); }
    void ChangeCommand(tagUNDOREDOTYPE type) override;
    void SetCleanMark() override;
    bool IsAtCleanMark() const override;
    void UndoAllToSaveMark(PAGE_ID page) override;
    bool CanPagesBeReset(const CAtlArray<PAGE_ID>& pages) const override;
    void EmptyRedoQueueForPage(const PAGE_ID& page) override;

    // Reached through the document: 5 and 6 start and stop page recording
    // on the current page; any non-zero reason cancels the command being
    // finished.
    void CancelCommand(CMD_CANCEL_REASON reason);
    // The record open for the pointer; empty when none.
    boost::shared_ptr<CUndoRedoRecord> GetUndoRedoRecord(const POINTER_ID& pointer);
    bool IsUndoRedoCancelledPage(PAGE_ID page);
    void InvalidateThumbnailsForRecord(boost::shared_ptr<CUndoRedoRecord> record);

    // The stacks, oldest record first.
    const RecordQueue& GetUndoQueue() const { return m_Undo; }
    const RecordQueue& GetRedoQueue() const { return m_Redo; }
    // The non-const overloads hand out the live queue, not a copy, so a change made through them
    // takes effect in the manager at once. References and indexes into it may stop being valid
    // after a purge.
    RecordQueue& GetUndoQueue() { return m_Undo; }
    RecordQueue& GetRedoQueue() { return m_Redo; }
    // Returned as a shared pointer, so the caller holds a share of the record; it may be empty.
    boost::shared_ptr<CUndoRedoRecord> GetCleanMark() const { return m_pCleanMark; }

    // --- Purges --------------------------------------------------------------
    void EmptyUndoRedoQueue(RecordQueue& queue, unsigned keep);
    // The purges take the queue by reference, which lets one routine serve the undo queue, the
    // redo queue or any other RecordQueue. The type of the second argument selects the overload: a
    // number, object ids, page GUIDs or groups.
    void EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<ANNOTATION_ID>& objects);
    void EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<ANNOTATION_ID>& objects,
                            const std::set<tagUNDOREDOTYPE>& keptTypes);
    void EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<CAtlString>& pageGuids, bool skipMultiPage);
    void EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<tagGROUPID>& groups);
    void EmptyGroupRedoQueue(RecordQueue& queue, ANNOTATION_ID object);
    // Both finders deliver their result through out, which the caller supplies.
    void FindDirectGroupAnnotationsFor(RecordQueue& queue, ANNOTATION_ID object, AnnIdSet& out);
    void FindRelatedGroupAnnoationsFor(RecordQueue& queue, ANNOTATION_ID object, AnnIdSet& out);
    void EmptyTableRedoQueue();
    void EmptyRedoQueue(EMPTY_UNDOREDO_QUEUE cls);
    void RefreshUndoRedoQueueFromAnnotationIdRecords(RecordQueue& queue, const ANNOTATION_ID& object);
    void RemoveThemeRecordsets(RecordQueue& queue, tagTHEMEID theme);
    void CancelPageUndoRedoOperation(PAGE_ID page);

private:
    // Orders pointers as unsigned 32-bit numbers, -1 last.
    struct PointerOrder {
        bool operator()(POINTER_ID a, POINTER_ID b) const
        {
            // The cast turns -1 into 4294967295, so pointers 0, 5 and -1 sort in that order, where
            // a signed comparison would put -1 first. The map also uses this order to tell keys
            // apart, so it must stay a strict "less than".
            return static_cast<uint32_t>(a) < static_cast<uint32_t>(b);
        }
    };
    // Each pointer has at most one entry, and iteration reaches the entry for -1 after all others.
    typedef std::map<POINTER_ID, boost::shared_ptr<CUndoRedoRecord>, PointerOrder> OpenCommands;

    boost::shared_ptr<INotePageController> CurrentPageController();
    boost::shared_ptr<INotePageController> PageController(const PAGE_ID& page);
    int OpenRecord(tagUNDOREDOTYPE type, const POINTER_ID& pointer, unsigned flags, bool byObjects,
                   const CAtlString& text);
    // Being static, this sees no manager state and works on the two queues passed in.
    static void CopyRecordsetAndRemoveAllRecordsFromSource(RecordQueue& source, RecordQueue& destination);
    // Object lookup across the document's pages; null when none holds it.
    CComPtr<IAnnotation4Base> FindAnnotation(ANNOTATION_ID object);
    static void RemoveRecord(RecordQueue& queue, const boost::shared_ptr<CUndoRedoRecord>& record);

    CAtlArray<int> m_Subscriptions;
    RecordQueue m_Undo;
    RecordQueue m_Redo;
    CMD_CANCEL_REASON m_CancelReason;
    OpenCommands m_OpenCommands;
    // A plain pointer that holds no ownership, so the document has to outlive any use made of it
    // here.
    CFoliosetDocument* m_pDocument;
    // Checkpoint queues of the same type as the live ones; records present in both are shared, so
    // a change to a record shows in each.
    RecordQueue m_CheckpointUndo;
    RecordQueue m_CheckpointRedo;
    CAtlArray<PAGE_ID> m_CancelledPages;
    CAtlArray<ANNOTATION_ID> m_StartedObjects;
    // Holding a share keeps the marked record alive even after it leaves both queues, so its
    // address cannot be reused by a newer record and mistaken for the mark.
    boost::shared_ptr<CUndoRedoRecord> m_pCleanMark;
    int32_t m_nSequence;
};
