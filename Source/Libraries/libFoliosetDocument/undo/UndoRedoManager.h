// The undo history of one open document: the records of commands opened
// per pointer, the undo and redo stacks, the clean mark, checkpoints, and
// the purges that keep the history consistent with the document.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <boost/function.hpp>

#include <boost/shared_ptr.hpp>

#include "IAnnotation4Base.h"
#include "IUndoRedoManager.h"
#include "UndoRedoRecord.h"

class CAnnProp;
class CFoliosetDocument;
class CQuestionAttributes;
class CUndoRedoThemeInfo;
class INotePageController;
class ITallixFSManager;
class SDBrushConfigure;
struct MoveMultiplePageRecord;
struct PageDeleteRecord;
namespace Tallix {
class StringList;
}

// Command names by type value; "Unknown" past the table.
const char* undoRedoTypeToString(tagUNDOREDOTYPE type);

class CUndoRedoManager : public IUndoRedoManager
{
public:
    typedef CAtlArray<boost::shared_ptr<CUndoRedoRecord>> RecordQueue;

    explicit CUndoRedoManager(CFoliosetDocument* document);
    ~CUndoRedoManager() override;

    CUndoRedoManager(const CUndoRedoManager&) = delete;
    CUndoRedoManager& operator=(const CUndoRedoManager&) = delete;

    tagUNDOREDOTYPE GetUndoType() override;
    CAtlString GetCustomUndoString() override;
    CAtlString GetCustomRedoString() override;
    bool CanRedo() override { return !m_Redo.IsEmpty(); }
    bool CanUndo() override { return !m_Undo.IsEmpty(); }
    tagUNDOREDOTYPE GetRedoType() override;
    CAtlString GetUndoRedoDynamicString(bool undo) override;
    void Undo() override;
    void Redo() override { Redo(true); }
    void Redo(bool runBits) override;
    int StartCommand(tagUNDOREDOTYPE type, const POINTER_ID& pointer, unsigned flags, CAtlString text) override;
    int StartCommand(tagUNDOREDOTYPE type, const CAtlArray<ANNOTATION_ID>& objects, POINTER_ID pointer,
                     unsigned flags) override;
    void FinishCommand(int status, POINTER_ID pointer) override;
    bool RenameCommand(const CAtlString& text, POINTER_ID pointer) override;
    bool RenameCommand(tagUNDOREDOTYPE type, POINTER_ID pointer) override;
    void CancelCommand(const POINTER_ID& pointer) override;
    // Ends the pointer's open command as though it had never been opened:
    // what its bits did is given back, nothing is kept to undo, the redo
    // records its changes made stale are redoable again, and the document's
    // unsaved changes stay as they were. For a command in which
    // the user changed nothing (an edit left as it was).
    void GiveBackCommand(int status, POINTER_ID pointer);
    int GetStatusCommand(const POINTER_ID& pointer) override;
    void AddFullUndo(tagUNDOREDOTYPE type, ANNOTATION_ID object, boost::any data, unsigned flags,
                     CAtlString text) override;
    // Appends the parts of the yes/no or true/false question whose choice
    // the object is; nothing for any other object.
    void GetYnTfChoices(const PAGE_ID& page, const ANNOTATION_ID& object, CAtlArray<ANNOTATION_ID>& choices,
                        bool skipObject);
    void GetUndoChangedPages(CAtlArray<PAGE_ID>& pages) override;
    void GetRedoChangedPages(CAtlArray<PAGE_ID>& pages) override;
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
    RecordQueue& GetUndoQueue() { return m_Undo; }
    RecordQueue& GetRedoQueue() { return m_Redo; }
    boost::shared_ptr<CUndoRedoRecord> GetCleanMark() const { return m_pCleanMark; }

    // --- Purges --------------------------------------------------------------
    void EmptyUndoRedoQueue(RecordQueue& queue, unsigned keep);
    void EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<ANNOTATION_ID>& objects);
    void EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<ANNOTATION_ID>& objects,
                            const std::set<tagUNDOREDOTYPE>& keptTypes);
    void EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<CAtlString>& pageGuids, bool skipMultiPage);
    void EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<tagGROUPID>& groups);
    void EmptyGroupRedoQueue(RecordQueue& queue, ANNOTATION_ID object);
    void FindDirectGroupAnnotationsFor(RecordQueue& queue, ANNOTATION_ID object, AnnIdSet& out);
    void FindRelatedGroupAnnoationsFor(RecordQueue& queue, ANNOTATION_ID object, AnnIdSet& out);
    void EmptyTableRedoQueue();
    void EmptyRedoQueue(EMPTY_UNDOREDO_QUEUE cls);
    void RefreshUndoRedoQueueFromAnnotationIdRecords(RecordQueue& queue, const ANNOTATION_ID& object);
    void RemoveThemeRecordsets(RecordQueue& queue, tagTHEMEID theme);
    void CancelPageUndoRedoOperation(PAGE_ID page);

private:
    // Whether a page has refused a change since this call: a record undone
    // or redone with it goes whole or not at all.
    std::function<bool()> RefusedSinceNow() const;
    // How many refusals no later try can lift were told so far: a step
    // refused for such a cause leaves the history, or it would stand on top
    // of it for good.
    unsigned LastingRefusals() const;

    // --- The notifier's events, each turned into a bit of the open command ---
    void Subscribe();
    void Unsubscribe();
    void OnCurrentPageChanged(PAGE_ID previous, PAGE_ID next);
    void OnPageDeleted(tagGROUPID group, PAGE_ID page, unsigned int index);
    void OnPageRenamed(PAGE_ID page, const CAtlString& before, const CAtlString& after);
    void OnPageAdded(PAGE_ID page, unsigned int index);
    void OnScreenCurtainChanged(PAGE_ID page, tagRECT before, ULONG beforeType, tagRECT after, ULONG afterType);
    void OnAnnotationAdded(PAGE_ID page, ANNOTATION_ID object, ULONG position, bool record, const POINTER_ID& pointer);
    void OnAnnotationDeleted(PAGE_ID page, ANNOTATION_ID object, ULONG position, bool record,
                             const POINTER_ID& pointer);
    void OnPagesReordered(PAGE_ID page, tagGROUPID sourceGroup, unsigned int sourceIndex, tagGROUPID destinationGroup,
                          unsigned int destinationIndex);
    void OnAnnotationMoved(PAGE_ID page, ANNOTATION_ID object, RectF before, RectF after, const POINTER_ID& pointer);
    void OnAnnotationRotated(PAGE_ID page, ANNOTATION_ID object, float before, float after, const POINTER_ID& pointer,
                             PointF* centre);
    void OnAnnotation3DRotate(PAGE_ID page, ANNOTATION_ID object, const CAtlStringA& before, const CAtlStringA& after,
                              const POINTER_ID& pointer);
    void OnAnnotationRotationPointMoved(PAGE_ID page, ANNOTATION_ID object, PointF before, PointF after);
    void OnWidgetActionAdded(PAGE_ID page, const POINTER_ID& pointer, const ANNOTATION_ID& object,
                             const CAtlString& widget, int callback);
    void OnAnnotationsShuffled(PAGE_ID page, const CAtlArray<ANNOTATION_ID>& before,
                               const CAtlArray<ANNOTATION_ID>& after, const CAtlArray<ANNOTATION_ID>& left,
                               const CAtlArray<ANNOTATION_ID>& came, const CAtlArray<ANNOTATION_ID>& concerned,
                               const POINTER_ID& pointer);
    void OnAnnotationsErased(PAGE_ID page, const CAtlArray<ANNOTATION_ID>& before,
                             const CAtlArray<ANNOTATION_ID>& after,
                             const CAtlArray<tagErasedAnnotationInfo>& geometryBefore,
                             const CAtlArray<tagErasedAnnotationInfo>& geometryAfter);
    void OnPropertyChanged(PAGE_ID page, ANNOTATION_ID object, const CAnnProp* before, const CAnnProp* after,
                           const POINTER_ID& pointer);
    void OnAnnotationReplaced(PAGE_ID page, ANNOTATION_ID replaced, ANNOTATION_ID replacing, ANNOTATION_ID container,
                              const POINTER_ID& pointer);
    void OnAttachmentAdded(tagATTACHMENT_ID attachment, const POINTER_ID& pointer);
    void OnAttachmentDeleted(tagATTACHMENT_ID attachment, const POINTER_ID& pointer);
    void OnPageBackgroundChanged(PAGE_ID page, ULONG before, ULONG after);
    void OnPageRecordingChanged(PAGE_ID page, CAtlString before, CAtlString after);
    void OnTableCellLayoutChanged(PAGE_ID page, ANNOTATION_ID table, IUnknown* before, IUnknown* after,
                                  const POINTER_ID& pointer);
    void OnTableCellColorChanged(PAGE_ID page, ANNOTATION_ID table, int cell, ULONG before, ULONG after);
    void OnTableAnnotationReplaced(PAGE_ID page, int cell, bool flag, ANNOTATION_ID before, ANNOTATION_ID after,
                                   ANNOTATION_ID table, const POINTER_ID& pointer);
    void OnAddPageGroup(tagGROUPID group, int index);
    void OnDeletePageGroup(tagGROUPID group, int index);
    void OnReorderPageGroup(tagGROUPID group, int before, int after);
    void OnMoveMultiplePages(const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records);
    void OnDeleteMultiplePages(const CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records);
    void OnGroupRenamed(tagGROUPID group, const CAtlString& before, const CAtlString& after);
    void OnFoliosetThemeApplied(CUndoRedoThemeInfo& info);
    void OnFoliosetThemeDeleted(CUndoRedoThemeInfo& info);
    void OnBackgroundBrushChanged(PAGE_ID page, const SDBrushConfigure& before, const SDBrushConfigure& after,
                                  const POINTER_ID& pointer);
    void OnBackgroundAdded(PAGE_ID page, CComPtr<IAnnotation4Base> before, CComPtr<IAnnotation4Base> after);
    void OnAddCurrentVote(ITallixFSManager* manager, const CAtlStringA& vote, const PAGE_ID& page);
    void OnFinishVoting(ITallixFSManager* manager, const CAtlStringA& vote, const PAGE_ID& page);
    void OnClearVoteResults(const CAtlString& assessment, const CAtlString& submissions);
    void OnFSRdfUpdated(int kind, const unsigned short* const& pageGuid, const Tallix::StringList& before,
                        const Tallix::StringList& after);
    void OnPanelVariableChanged(PAGE_ID page, ANNOTATION_ID object, const CAtlString& name, const CAtlString& before,
                                const CAtlString& after);
    void OnResponseQuestionPropertyChanged(PAGE_ID page, ANNOTATION_ID object,
                                           const boost::shared_ptr<const CQuestionAttributes>& before,
                                           const boost::shared_ptr<const CQuestionAttributes>& after);
    void OnPageRdfDeleted(PAGE_ID page);
    void OnPageRdfAdded(PAGE_ID page);

    // The record open for the pointer, unless the page is being recorded;
    // the change being heard goes to it.
    boost::shared_ptr<CUndoRedoRecord> RecordFor(const POINTER_ID& pointer, const PAGE_ID* testedPage);
    // Runs a listener, noting the redo records its purges drop as made
    // stale by the open record its change goes to.
    void Hear(const std::function<void()>& listener);
    // Stands what open records made stale on top of the redo records while a
    // change is heard, so that its purges reach them; then takes back what
    // is left of them. What the change purged stays stale only for the
    // record the change goes to.
    void LendStaleRedo();
    void TakeBackStaleRedo();
    // Puts back the redo records the record's changes made stale, each
    // where it stood, and forgets them.
    void PutBackStaleRedo(const boost::shared_ptr<CUndoRedoRecord>& record);
    // A redo record an open record's change made stale, with the place it
    // stood at before that purge.
    struct CStaleRedo {
        size_t place;
        boost::shared_ptr<CUndoRedoRecord> record;
    };
    typedef std::vector<std::vector<CStaleRedo>> StalePurges;
    // Puts the purged records back into the queue; `placing`, when given,
    // hears each with the index it goes to, before it goes.
    static void PutBack(RecordQueue& redo, StalePurges& purges,
                        const std::function<void(CStaleRedo&, size_t)>& placing);
    // Trims the redo stack to its `keep` newest records; those open records
    // made stale stay, their places lowered past the records trimmed.
    void EmptyRedoQueueWithStale(unsigned keep);
    void Add(const boost::shared_ptr<CUndoRedoRecord>& record, CUndoBit* bit);
    // The object and, for a group object, its direct children.
    void AddWithChildren(ANNOTATION_ID object, CAtlArray<ANNOTATION_ID>& objects);
    // Drops the redo records that touch the page, known by its GUID.
    void EmptyRedoQueueForPageGuid(const PAGE_ID& page);

    // Orders pointers as unsigned 32-bit numbers, -1 last.
    struct PointerOrder {
        bool operator()(POINTER_ID a, POINTER_ID b) const
        {
            return static_cast<uint32_t>(a) < static_cast<uint32_t>(b);
        }
    };
    typedef std::map<POINTER_ID, boost::shared_ptr<CUndoRedoRecord>, PointerOrder> OpenCommands;

    boost::shared_ptr<INotePageController> CurrentPageController();
    boost::shared_ptr<INotePageController> PageController(const PAGE_ID& page);
    int OpenRecord(tagUNDOREDOTYPE type, const POINTER_ID& pointer, unsigned flags, bool byObjects,
                   const CAtlString& text);
    static void CopyRecordsetAndRemoveAllRecordsFromSource(RecordQueue& source, RecordQueue& destination);
    // Object lookup across the document's pages; null when none holds it.
    CComPtr<IAnnotation4Base> FindAnnotation(ANNOTATION_ID object);
    static void RemoveRecord(RecordQueue& queue, const boost::shared_ptr<CUndoRedoRecord>& record);

    // The listener ids in the order of subscribing, and how to remove each.
    CAtlArray<int> m_Subscriptions;
    std::vector<boost::function<void()>> m_Unsubscribers;
    RecordQueue m_Undo;
    RecordQueue m_Redo;
    CMD_CANCEL_REASON m_CancelReason;
    OpenCommands m_OpenCommands;
    CFoliosetDocument* m_pDocument;
    RecordQueue m_CheckpointUndo;
    RecordQueue m_CheckpointRedo;
    CAtlArray<PAGE_ID> m_CancelledPages;
    CAtlArray<ANNOTATION_ID> m_StartedObjects;
    boost::shared_ptr<CUndoRedoRecord> m_pCleanMark;
    int32_t m_nSequence;
    // For each open record, the redo records its changes made stale, one
    // purge after another, each with the place it stood at before that
    // purge: a record given back leaves the redo history as it found it.
    std::map<const CUndoRedoRecord*, StalePurges> m_StaleRedo;
    // The open record the change being heard goes to.
    boost::shared_ptr<CUndoRedoRecord> m_pHeardFor;
    // The stale redo records standing on the redo records while a change is
    // heard.
    std::set<const CUndoRedoRecord*> m_Lent;
};
