// One undoable command: its undo bits in the order of the changes, and the
// selections in force when it started and when it finished.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Table.h"
#include "UndoBit.h"

class CFoliosetDocument;
class INotePageController;
class INotePageSelection;

// Which redo records a new command drops: 0 ordinary, 1 table commands,
// 2 the second kind.
enum EMPTY_UNDOREDO_QUEUE : int32_t {};

class CUndoRedoRecord
{
public:
    CUndoRedoRecord(tagUNDOREDOTYPE type, const boost::shared_ptr<INotePageSelection>& selection,
                    CFoliosetDocument* document, CAtlString dynamicString);
    // The objects stand for the selection's own (kept only with a selection).
    CUndoRedoRecord(tagUNDOREDOTYPE type, const boost::shared_ptr<INotePageSelection>& selection,
                    CFoliosetDocument* document, const CAtlArray<ANNOTATION_ID>& objects);
    virtual ~CUndoRedoRecord() {}

    CUndoRedoRecord(const CUndoRedoRecord&) = delete;
    CUndoRedoRecord& operator=(const CUndoRedoRecord&) = delete;

    virtual tagUNDOREDOTYPE GetType() { return m_Type; }
    virtual CAtlString GetCustomUndoRedoString() { return m_CustomString; }
    virtual bool IsDownloadInRecord(long downloadTag);
    virtual void ChangeCommand(tagUNDOREDOTYPE type) { m_Type = type; }
    // True when a bit is empty or not bound to one page.
    virtual bool HasMultiPageBits();

    void SetRecordType(tagUNDOREDOTYPE type) { m_Type = type; }
    void SetCustomUndoRedoString(const CAtlString& text) { m_CustomString = text; }
    void SetSelectionSet(const CAtlArray<ANNOTATION_ID>& objects);

    // Takes the selection in force when the command finished.
    void Finish(const boost::shared_ptr<INotePageSelection>& selection);
    void AddUndoBit(boost::shared_ptr<CUndoBit> bit);
    // Removes the first held bit that is this very object.
    void RemoveUndoBit(boost::shared_ptr<CUndoBit> bit);
    size_t GetBitCount() const { return m_Bits.GetCount(); }
    boost::shared_ptr<CUndoBit> GetBit(size_t index) const { return m_Bits[index]; }

    // Bits last to first, then the selection at the start; true when a bit
    // took effect. A record goes whole or not at all: once `refused` answers
    // true after a bit (its page refused it, told), the bits already undone
    // are redone and the record answers false.
    bool Undo(const std::function<bool()>& refused = {});
    // Bits first to last, then the selection at the end; refused as above.
    bool Redo(const std::function<bool()>& refused = {});

    void GetChangedPages(CAtlArray<PAGE_ID>& pages);
    bool ValidateUndoSequence(int mode, int recordIndex);
    bool IsThemeIdMatching(const CAtlString& theme);

    // Identifier unions over the bits, added to the caller's set.
    void GetMetadata(std::set<CAtlString>& pageGuids);
    void GetMetadata(AnnIdSet& objects);
    void GetGroupMetadata(std::set<CAtlString>& groups);
    void GetGroupAnnIds(AnnIdSet& objects);
    // The first bit for each distinct non-empty object set.
    void GetMetadata(std::map<AnnIdSet, boost::shared_ptr<CUndoBit>>& bits);

    void MapPagesWithAnnotationsOnIt(const CAtlArray<ANNOTATION_ID>& objects, const CAtlArray<PAGE_ID>& pages,
                                     std::map<boost::shared_ptr<INotePageController>, std::vector<ANNOTATION_ID>>& out);
    // Shares the bits of the page with forPage and the others with rest;
    // both are made by the caller. This record stays as it is.
    void SplitUndoRecordForPage(const PAGE_ID& page, boost::shared_ptr<CUndoRedoRecord>& forPage,
                                boost::shared_ptr<CUndoRedoRecord>& rest);

    EMPTY_UNDOREDO_QUEUE GetRedoQueueClass() const { return m_RedoQueueClass; }
    void SetRedoQueueClass(EMPTY_UNDOREDO_QUEUE cls) { m_RedoQueueClass = cls; }
    CAtlString GetDynamicString() const { return m_DynamicString; }
    int32_t GetSequenceNumber() const { return m_nSequence; }
    void SetSequenceNumber(int32_t number) { m_nSequence = number; }
    boost::shared_ptr<INotePageSelection> GetSelectionBefore() const { return m_pSelectionBefore; }
    const CAtlArray<ANNOTATION_ID>& GetSelectedBefore() const { return m_SelectedBefore; }
    const CAtlArray<ANNOTATION_ID>& GetSelectedAfter() const { return m_SelectedAfter; }

private:
    // Re-selects the objects as one new selection set on each page.
    void Reselect(const CAtlArray<ANNOTATION_ID>& objects, const CAtlArray<PAGE_ID>& pages);
    void Deselect(const CAtlArray<ANNOTATION_ID>& objects, const CAtlArray<PAGE_ID>& pages);

    tagUNDOREDOTYPE m_Type;
    CAtlString m_CustomString;
    EMPTY_UNDOREDO_QUEUE m_RedoQueueClass;
    CAtlArray<boost::shared_ptr<CUndoBit>> m_Bits;
    boost::shared_ptr<INotePageSelection> m_pSelectionBefore;
    CAtlArray<ANNOTATION_ID> m_SelectedBefore;
    CAtlArray<int> m_CellsBefore;
    CComPtr<IAnnotation4Table> m_pTableBefore;
    boost::shared_ptr<INotePageSelection> m_pSelectionAfter;
    CAtlArray<ANNOTATION_ID> m_SelectedAfter;
    CAtlArray<int> m_CellsAfter;
    CComPtr<IAnnotation4Table> m_pTableAfter;
    CAtlString m_DynamicString;
    CFoliosetDocument* m_pDocument;
    int32_t m_nSequence;
};
