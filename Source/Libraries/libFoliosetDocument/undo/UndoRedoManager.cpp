/*
 * Runs the undo history as two queues of records whose last element is the top, plus one open
 * record for each pointer with a command in progress. StartCommand opens a record and
 * FinishCommand numbers it and moves it to the undo queue, unless a cancel reason set during the
 * CommandEnding notification turns the finish into a rollback. Undo and Redo then pass records
 * between the ends of the two queues. A checkpoint can set both queues aside, and a clean mark
 * remembers the undo top, which helps decide whether the document counts as modified.
 */
#include "UndoRedoManager.h"

#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"

namespace {

// Indexed by the numeric value of tagUNDOREDOTYPE, so the order matters: entry 18 is "Erasing" and
// entry 90 "PageRecordingChanged", matching the constants below. The size is repeated as the bound
// in undoRedoTypeToString.
const char* const kTypeNames[118] = {
    "NoUndoRedoName", "Color", "FillColor", "LineThickness", "Hyperlink", "HyperlinkLaunchType ", "LockInPlace",
    "TextChange", "TextItalic", "TextBold", "TextUnderline", "TextFontChange", "LineEnds", "Mirrored", "ClearPage",
    "Text", "Equation", "Paste", "Erasing", "Writing", "Shape", "Line", "Clone", "BackgroundTransparency", "Order",
    "Delete", "Ungroup", "Group", "Recognize", "Resize", "Rotate", "MoveRotationPoint", "Move", "DragCopy", "Drop",
    "RemoveFromContainer", "Transparency", "RenamePage", "DragAndDrop", "DashStyle", "BackgroundColor",
    "TableCellColor", "PropertyChanges", "GraphicInsertion", "InsertHyperlink", "DeleteAttachment", "AddAttachment",
    "CutAttachment", "AddPage", "ClonePage", "DeletePage", "DragCopyPage", "ScreenSnapper", "ScreenCurtain",
    "AddTemplate", "Sound", "Video", "SoundLaunchType", "ScreenCurtainMove", "ScreenCurtainOpen",
    "ScreenCurtainClose", "InfiniteClone", "Cut", "InsertTable", "MergeCells", "SplitCell", "DeleteColumn",
    "InsertColumn", "DeleteRow", "InsertRow", "MoveSeperator", "AdjustCellsSize", "InsertQuestion",
    "InsertTitlePage", "InsertAnswerKey", "EditAnswer", "InsertChoice", "StartTest", "FinishVoting", "ClearResults",
    "PanelVariableChange", "AlignAnnotations", "AddPageGroup", "ThemeApplied", "DeletePageGroup",
    "ReorderPageGroup", "RenameGroup", "TableShade", "RemoveCells", "ScreenCurtainMaximize", "PageRecordingChanged",
    "ObjectAnimationChanged", "ThemeDelete", "RecognizeMathInk", "CancelRecognizeMathInk", "MathAction",
    "GenerateGraph", "GenerateTable", "Connect", "Disconnect", "MoveVertex", "InsertProtractor", "InsertRuler",
    "InsertCompass", "RulerWidth", "RulerUnits", "CompassFlipped", "CompassSpread", "ProtractorStyle",
    "ShapeDivision", "AddGraphPoint", "InsertGraph", "InsertNumberLine", "ReflectShape", "Image Optimization",
    "Unknown", "Active Content", "3D Rotate"};

// The status handed out by StartCommand. FinishCommand and GiveBackCommand act only when they get
// this value back.
const int kStarted = 5;
const int kNotStarted = -1;
const tagUNDOREDOTYPE kErasing = tagUNDOREDOTYPE(18);
const tagUNDOREDOTYPE kPageRecordingChanged = tagUNDOREDOTYPE(90);
const CMD_CANCEL_REASON kRecordingStarted = CMD_CANCEL_REASON(5);
const CMD_CANCEL_REASON kRecordingStopped = CMD_CANCEL_REASON(6);

} // namespace

const char* undoRedoTypeToString(tagUNDOREDOTYPE type)
{
    // The unsigned cast lets one comparison reject both ends: a value of -1 becomes 4294967295 and
    // yields "Unknown".
    const uint32_t value = static_cast<uint32_t>(type);
    return value < 118 ? kTypeNames[value] : "Unknown";
}

CUndoRedoManager::CUndoRedoManager(CFoliosetDocument* document)
    : m_CancelReason(CMD_CANCEL_REASON(0)), m_pDocument(document), m_nSequence(0)
{
    Subscribe();
}

CUndoRedoManager::~CUndoRedoManager()
{
    // Comes first, so that no notification reaches the manager while its queues are being emptied.
    Unsubscribe();
    m_pCleanMark.reset();
    m_StartedObjects.RemoveAll();
    m_CancelledPages.RemoveAll();
    m_CheckpointUndo.RemoveAll();
    m_CheckpointRedo.RemoveAll();
    m_OpenCommands.clear();
    m_StaleRedo.clear();
    m_Redo.RemoveAll();
    m_Undo.RemoveAll();
}

// Gives null when the document, its page list controller or the page's controller is missing;
// callers test for that.
boost::shared_ptr<INotePageController> CUndoRedoManager::PageController(const PAGE_ID& page)
{
    boost::shared_ptr<IPageListController> pages =
        m_pDocument ? m_pDocument->GetPageListController() : boost::shared_ptr<IPageListController>();
    return pages ? pages->GetPageController(page) : boost::shared_ptr<INotePageController>();
}

boost::shared_ptr<INotePageController> CUndoRedoManager::CurrentPageController()
{
    return m_pDocument ? PageController(m_pDocument->GetCurrentPage()) : boost::shared_ptr<INotePageController>();
}

// Type 0 stands for an empty queue, and its name in the table is "NoUndoRedoName".
tagUNDOREDOTYPE CUndoRedoManager::GetUndoType()
{
    return m_Undo.IsEmpty() ? tagUNDOREDOTYPE(0) : m_Undo[m_Undo.GetCount() - 1]->GetType();
}

tagUNDOREDOTYPE CUndoRedoManager::GetRedoType()
{
    return m_Redo.IsEmpty() ? tagUNDOREDOTYPE(0) : m_Redo[m_Redo.GetCount() - 1]->GetType();
}

CAtlString CUndoRedoManager::GetCustomUndoString()
{
    return m_Undo.IsEmpty() ? CAtlString() : m_Undo[m_Undo.GetCount() - 1]->GetCustomUndoRedoString();
}

CAtlString CUndoRedoManager::GetCustomRedoString()
{
    return m_Redo.IsEmpty() ? CAtlString() : m_Redo[m_Redo.GetCount() - 1]->GetCustomUndoRedoString();
}

CAtlString CUndoRedoManager::GetUndoRedoDynamicString(bool undo)
{
    const RecordQueue& queue = undo ? m_Undo : m_Redo;
    return queue.IsEmpty() ? CAtlString() : queue[queue.GetCount() - 1]->GetDynamicString();
}

int CUndoRedoManager::StartCommand(tagUNDOREDOTYPE type, const POINTER_ID& pointer, unsigned flags, CAtlString text)
{
    return OpenRecord(type, pointer, flags, false, text);
}

int CUndoRedoManager::StartCommand(tagUNDOREDOTYPE type, const CAtlArray<ANNOTATION_ID>& objects, POINTER_ID pointer,
                                   unsigned flags)
{
    // OpenRecord hands this member to the record's constructor, so it must be filled before the
    // call.
    m_StartedObjects.Copy(objects);
    return OpenRecord(type, pointer, flags, true, CAtlString());
}

// Shared by both StartCommand forms. Bit 1 of flags wins over bit 2, so flags of 3 act like 1 both
// for the redo queue and for the class stored in the record.
int CUndoRedoManager::OpenRecord(tagUNDOREDOTYPE type, const POINTER_ID& pointer, unsigned flags, bool byObjects,
                                 const CAtlString& text)
{
    boost::shared_ptr<INotePageController> page = CurrentPageController();
    // Writing still being grouped is ended before the erase record is opened, so that it does not
    // end up in that record.
    if (type == kErasing && page)
        page->ForceGroupableWritingFinish(-1);
    if (flags & 1)
        EmptyTableRedoQueue();
    else if (flags & 2)
        EmptyRedoQueue(EMPTY_UNDOREDO_QUEUE(2));
    // A pointer has at most one open command. A nested start gets -1 and leaves the outer record
    // open; passing that -1 to FinishCommand does nothing, so inner code can pair its calls
    // without closing the outer command.
    if (m_OpenCommands.count(pointer))
        return kNotStarted;

    boost::shared_ptr<INotePageSelection> selection;
    // A command started with objects takes the selection of its own pointer, the other form that
    // of all users. Without a current page the selection stays null.
    if (page)
        selection = byObjects ? page->GetPageSelection(pointer) : page->GetAllUsersPageSelection();
    boost::shared_ptr<CUndoRedoRecord> record(
        byObjects ? new CUndoRedoRecord(type, selection, m_pDocument, m_StartedObjects)
                  : new CUndoRedoRecord(type, selection, m_pDocument, text));
    if (flags & 1)
        record->SetRedoQueueClass(EMPTY_UNDOREDO_QUEUE(1));
    else if (flags & 2)
        record->SetRedoQueueClass(EMPTY_UNDOREDO_QUEUE(2));
    // Registered before the notification, so a listener told of the start already finds the
    // command open.
    m_OpenCommands[pointer] = record;
    if (m_pDocument)
        m_pDocument->GetNotifier()->CommandStarting(type);
    return kStarted;
}

// Closes the pointer's command with one of three results: rolled back when cancelled, added to the
// undo queue, or closed without a history entry when it holds no bits or touches a page excluded
// from undo.
void CUndoRedoManager::FinishCommand(int status, POINTER_ID pointer)
{
    if (status != kStarted)
        return;
    CFoliosetNotifier* notifier = m_pDocument ? m_pDocument->GetNotifier() : nullptr;
    // Cleared just before CommandEnding so that only a reason set by a listener during that call
    // cancels the command. A reason left from an earlier CancelCommand would otherwise roll this
    // one back.
    m_CancelReason = CMD_CANCEL_REASON(0);
    if (notifier)
        notifier->CommandEnding();

    boost::shared_ptr<CUndoRedoRecord> record = GetUndoRedoRecord(pointer);
    // Redo records set aside for this command are given up here; only GiveBackCommand returns
    // them.
    m_StaleRedo.erase(record.get());
    if (m_CancelReason != 0) {
        const CMD_CANCEL_REASON reason = m_CancelReason;
        if (notifier)
            notifier->CommandEnded();
        if (record)
            record->Undo();
        m_OpenCommands.erase(pointer);
        if (notifier)
            notifier->CommandCancelled(reason);
        m_CancelReason = CMD_CANCEL_REASON(0);
        return;
    }

    const PAGE_ID current = m_pDocument ? m_pDocument->GetCurrentPage() : PAGE_ID();
    const bool recorded = record && record->GetBitCount() != 0;
    if (recorded) {
        boost::shared_ptr<INotePageController> page = PageController(current);
        record->Finish(page ? page->GetPageSelection(pointer) : boost::shared_ptr<INotePageSelection>());
        // Numbers start at 1 and rise in the order commands finish, which IsAtCleanMark relies on
        // when it compares records.
        record->SetSequenceNumber(++m_nSequence);
        CAtlArray<PAGE_ID> changed;
        record->GetChangedPages(changed);
        bool dropped = false;
        // One excluded page keeps the whole record out of the history. With changed pages A, B and
        // C and B excluded, the loop marks A and B dirty and stops; InvalidateThumbnailsForRecord
        // below still marks all three.
        for (size_t i = 0; i < changed.GetCount() && !dropped; ++i) {
            boost::shared_ptr<INotePageController> changedPage = PageController(changed[i]);
            if (changedPage)
                changedPage->SetDirty(true);
            dropped = IsUndoRedoCancelledPage(changed[i]);
        }
        if (!dropped)
            m_Undo.Add(record);
    }
    if (notifier)
        notifier->CommandEnded();
    if (recorded)
        InvalidateThumbnailsForRecord(record);
    else if (notifier)
        notifier->InvalidateThumbnail(current);
    // The pointer stays occupied until the notifications above are over, so a listener that starts
    // a command on it is refused. The document is marked dirty even if nothing was recorded.
    m_OpenCommands.erase(pointer);
    if (m_pDocument)
        m_pDocument->SetDirty(true);
}

// Ends a command as though it had not run: its bits are undone and nothing enters the history.
// Unlike a cancelled finish, it also restores the redo records the command had set aside, and does
// so after the undo.
void CUndoRedoManager::GiveBackCommand(int status, POINTER_ID pointer)
{
    if (status != kStarted)
        return;
    CFoliosetNotifier* notifier = m_pDocument ? m_pDocument->GetNotifier() : nullptr;
    if (notifier)
        notifier->CommandEnding();
    boost::shared_ptr<CUndoRedoRecord> record = GetUndoRedoRecord(pointer);
    m_OpenCommands.erase(pointer);
    if (record && record->GetBitCount() != 0)
        record->Undo();
    // Nothing changed: what its changes made stale is redoable again.
    if (record)
        PutBackStaleRedo(record);
    if (notifier)
        notifier->CommandEnded();
}

bool CUndoRedoManager::RenameCommand(const CAtlString& text, POINTER_ID pointer)
{
    boost::shared_ptr<CUndoRedoRecord> record = GetUndoRedoRecord(pointer);
    if (!record)
        return false;
    record->SetCustomUndoRedoString(text);
    return true;
}

bool CUndoRedoManager::RenameCommand(tagUNDOREDOTYPE type, POINTER_ID pointer)
{
    boost::shared_ptr<CUndoRedoRecord> record = GetUndoRedoRecord(pointer);
    if (!record)
        return false;
    record->SetRecordType(type);
    return true;
}

// Works only on the command open for pointer -1, and does nothing if there is none.
void CUndoRedoManager::ChangeCommand(tagUNDOREDOTYPE type)
{
    boost::shared_ptr<CUndoRedoRecord> record = GetUndoRedoRecord(-1);
    if (record)
        record->ChangeCommand(type);
}

// Discards the open record without undoing its bits, so changes already made stay but can no
// longer be undone through it. The stale entry goes first because its key is looked up through the
// open command.
void CUndoRedoManager::CancelCommand(const POINTER_ID& pointer)
{
    m_StaleRedo.erase(GetUndoRedoRecord(pointer).get());
    m_OpenCommands.erase(pointer);
}

int CUndoRedoManager::GetStatusCommand(const POINTER_ID& pointer)
{
    return m_OpenCommands.count(pointer) ? kStarted : kNotStarted;
}

boost::shared_ptr<CUndoRedoRecord> CUndoRedoManager::GetUndoRedoRecord(const POINTER_ID& pointer)
{
    OpenCommands::const_iterator found = m_OpenCommands.find(pointer);
    return found == m_OpenCommands.end() ? boost::shared_ptr<CUndoRedoRecord>() : found->second;
}

// FinishCommand asks this for a record's changed pages to decide whether the record may enter the
// history.
bool CUndoRedoManager::IsUndoRedoCancelledPage(PAGE_ID page)
{
    for (size_t i = 0; i < m_CancelledPages.GetCount(); ++i) {
        if (m_CancelledPages[i] == page)
            return true;
    }
    return false;
}

void CUndoRedoManager::CancelCommand(CMD_CANCEL_REASON reason)
{
    // Takes effect when called while FinishCommand is sending CommandEnding; FinishCommand reads
    // the reason right after that.
    m_CancelReason = reason;
    if (!m_pDocument || (reason != kRecordingStarted && reason != kRecordingStopped))
        return;
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    const PAGE_ID current = m_pDocument->GetCurrentPage();
    const bool valid = pages && pages->IsValidPageID(current);
    if (reason == kRecordingStarted) {
        if (valid)
            CancelPageUndoRedoOperation(current);
        SetCleanMark();
        // With an empty undo queue SetCleanMark leaves a null mark, which would make the empty
        // queue count as clean. A record that is not in the queue takes its place, so undoing back
        // to empty still leaves the document modified.
        if (!m_pCleanMark)
            m_pCleanMark.reset(new CUndoRedoRecord(kPageRecordingChanged, boost::shared_ptr<INotePageSelection>(),
                                                   m_pDocument, CAtlString()));
        return;
    }
    if (valid) {
        // Runs from the end so that RemoveAt does not shift entries still to be visited;
        // duplicates of the page go as well.
        for (size_t i = m_CancelledPages.GetCount(); i-- > 0;) {
            if (m_CancelledPages[i] == current)
                m_CancelledPages.RemoveAt(i);
        }
    }
}

// Takes the refusal count now and returns a test for whether it has changed since, so it must be
// made right before the run it watches. It holds the raw document pointer and must not outlive the
// document. Without a document the function is empty.
std::function<bool()> CUndoRedoManager::RefusedSinceNow() const
{
    if (m_pDocument == nullptr)
        return {};
    const unsigned told = m_pDocument->RefusalsTold();
    CFoliosetDocument* document = m_pDocument;
    return [document, told] { return document->RefusalsTold() != told; };
}

unsigned CUndoRedoManager::LastingRefusals() const
{
    return m_pDocument ? m_pDocument->LastingRefusalsTold() : 0;
}

// Takes the top record off, runs it, and moves it to the redo queue on success. On failure it goes
// back on the undo queue, unless the run met a lasting refusal.
void CUndoRedoManager::Undo()
{
    boost::shared_ptr<INotePageController> page = CurrentPageController();
    // Done before the queue is looked at, so that any record this adds is the one undone.
    if (page)
        page->ForceGroupableWritingFinish(0);
    if (m_Undo.IsEmpty())
        return;
    boost::shared_ptr<CUndoRedoRecord> record = m_Undo[m_Undo.GetCount() - 1];
    m_Undo.RemoveAt(m_Undo.GetCount() - 1);
    const unsigned lasting = LastingRefusals();
    if (record->Undo(RefusedSinceNow())) {
        page = CurrentPageController();
        if (page) {
            bool renumbered = false, changed = false;
            page->RenumberQuestionLabels(renumbered, changed);
        }
        if (m_pDocument) {
            // The modified flag is cleared only when the queue is empty, the file has not been
            // saved and the mark is null. Undoing back to a marked record with others still in the
            // queue leaves the document dirty.
            if (!m_Undo.IsEmpty() || m_pDocument->HasFileBeenSaved() || !IsAtCleanMark())
                m_pDocument->SetDirty(true);
            else
                m_pDocument->SetDirty(false);
        }
        m_Redo.Add(record);
        // A failed run that raised the lasting count, say from 3 to 4, leaves the record in
        // neither queue; with the count unchanged it returns to the top and can be tried again.
        InvalidateThumbnailsForRecord(record);
    } else if (LastingRefusals() == lasting) {
        m_Undo.Add(record);
    }
    InvalidateThumbnailsForRecord(record);
    CAtlArray<PAGE_ID> changed;
    // Shows the first changed page that has an id, also after a failed undo.
    record->GetChangedPages(changed);
    // An empty page id names no page to show.
    for (size_t i = 0; i < changed.GetCount(); ++i) {
        if (!changed[i].IsEmpty()) {
            if (m_pDocument)
                m_pDocument->SetCurrentPage(changed[i]);
            break;
        }
    }
}

// With runBits false the record only moves to the undo queue and its bits are not run, for a
// change that is already in place.
void CUndoRedoManager::Redo(bool runBits)
{
    if (m_Redo.IsEmpty())
        return;
    boost::shared_ptr<CUndoRedoRecord> record = m_Redo[m_Redo.GetCount() - 1];
    m_Redo.RemoveAt(m_Redo.GetCount() - 1);
    // Unlike in Undo, the record joins its new queue before it runs. The failure branch removes
    // the last entry again, so it relies on nothing else having been added to m_Undo during the
    // run.
    m_Undo.Add(record);
    const unsigned lasting = LastingRefusals();
    const bool done = runBits ? record->Redo(RefusedSinceNow()) : true;
    if (done) {
        boost::shared_ptr<INotePageController> page = CurrentPageController();
        if (page) {
            bool renumbered = false, changed = false;
            page->RenumberQuestionLabels(renumbered, changed);
        }
        InvalidateThumbnailsForRecord(record);
        if (m_pDocument)
            m_pDocument->SetDirty(true);
    } else {
        if (LastingRefusals() == lasting)
            m_Redo.Add(record);
        m_Undo.RemoveAt(m_Undo.GetCount() - 1);
    }
    InvalidateThumbnailsForRecord(record);
    CAtlArray<PAGE_ID> changed;
    record->GetChangedPages(changed);
    for (size_t i = 0; i < changed.GetCount(); ++i) {
        if (!changed[i].IsEmpty()) {
            if (m_pDocument)
                m_pDocument->SetCurrentPage(changed[i]);
            break;
        }
    }
}

// Marks each changed page dirty and refreshes its thumbnail. The current page is refreshed too if
// it was not among them, provided there is something to undo or redo.
void CUndoRedoManager::InvalidateThumbnailsForRecord(boost::shared_ptr<CUndoRedoRecord> record)
{
    if (!m_pDocument || !record)
        return;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    notifier->CommandEnded();
    CAtlArray<PAGE_ID> changed;
    record->GetChangedPages(changed);
    const PAGE_ID current = m_pDocument->GetCurrentPage();
    bool currentShown = false;
    for (size_t i = 0; i < changed.GetCount(); ++i) {
        boost::shared_ptr<INotePageController> page = PageController(changed[i]);
        if (page)
            page->SetDirty(true);
        notifier->InvalidateThumbnail(changed[i]);
        if (changed[i] == current)
            currentShown = true;
    }
    if (!currentShown && (CanUndo() || CanRedo()))
        notifier->InvalidateThumbnail(current);
}

void CUndoRedoManager::GetUndoChangedPages(CAtlArray<PAGE_ID>& pages)
{
    if (!m_Undo.IsEmpty())
        m_Undo[m_Undo.GetCount() - 1]->GetChangedPages(pages);
}

void CUndoRedoManager::GetRedoChangedPages(CAtlArray<PAGE_ID>& pages)
{
    if (!m_Redo.IsEmpty())
        m_Redo[m_Redo.GetCount() - 1]->GetChangedPages(pages);
}

// Moves the records: the destination loses what it held and the source ends up empty. The two must
// be different queues, since clearing the destination first would otherwise lose everything.
void CUndoRedoManager::CopyRecordsetAndRemoveAllRecordsFromSource(RecordQueue& source, RecordQueue& destination)
{
    destination.RemoveAll();
    destination.Append(source);
    source.RemoveAll();
}

// Sets the history aside and starts an empty one. There is a single level: a second call replaces
// the records saved by the first.
void CUndoRedoManager::SetCheckpoint()
{
    m_StaleRedo.clear();
    CopyRecordsetAndRemoveAllRecordsFromSource(m_Undo, m_CheckpointUndo);
    CopyRecordsetAndRemoveAllRecordsFromSource(m_Redo, m_CheckpointRedo);
}

// Throws away what was recorded since SetCheckpoint and brings the saved queues back. The saved
// copies are emptied by this, so a second call without a new checkpoint leaves no history at all.
void CUndoRedoManager::EmptyUndoRedoHistoryTillLastCheckpoint()
{
    m_StaleRedo.clear();
    CopyRecordsetAndRemoveAllRecordsFromSource(m_CheckpointUndo, m_Undo);
    CopyRecordsetAndRemoveAllRecordsFromSource(m_CheckpointRedo, m_Redo);
}

// Keeps at most the newest keep records in each queue. With keep 0 the set-aside records have just
// been cleared, so the redo queue takes the plain trim.
void CUndoRedoManager::EmptyUndoRedoHistory(unsigned keep)
{
    EmptyUndoRedoQueue(m_Undo, keep);
    // What an open record set aside is its own, not the stack's: it stays
    // for the record to give back; an empty history takes it too.
    if (keep == 0)
        m_StaleRedo.clear();
    if (m_StaleRedo.empty())
        EmptyUndoRedoQueue(m_Redo, keep);
    else
        EmptyRedoQueueWithStale(keep);
}

void CUndoRedoManager::EmptyUndoRedoQueue(RecordQueue& queue, unsigned keep)
{
    // The oldest records are at the front: with 10 records and keep 3, the first 7 go and the last
    // 3 stay. The test also prevents the unsigned subtraction from wrapping.
    if (queue.GetCount() > keep)
        queue.RemoveAt(0, queue.GetCount() - keep);
}

void CUndoRedoManager::SetCleanMark()
{
    // Shares ownership of the top record, so the mark stays usable after that record has left the
    // queue.
    m_pCleanMark = m_Undo.IsEmpty() ? boost::shared_ptr<CUndoRedoRecord>() : m_Undo[m_Undo.GetCount() - 1];
}

// A null mark means the history was empty when marked, so only an empty queue matches. Records are
// compared by sequence number, which Undo and Redo do not reassign as they move them, so undoing
// and redoing the marked record returns to the mark.
bool CUndoRedoManager::IsAtCleanMark() const
{
    if (!m_pCleanMark)
        return m_Undo.IsEmpty();
    if (m_Undo.IsEmpty())
        return false;
    const int32_t mark = m_pCleanMark->GetSequenceNumber();
    if (m_Undo[m_Undo.GetCount() - 1]->GetSequenceNumber() != mark)
        return false;
    // Records below the top must be older than the mark. With mark 5, a queue numbered 1, 2, 5
    // matches, while 1, 6, 5 does not, because 6 finished after the mark was set.
    for (size_t i = 0; i + 1 < m_Undo.GetCount(); ++i) {
        if (m_Undo[i]->GetSequenceNumber() >= mark)
            return false;
    }
    return true;
}
