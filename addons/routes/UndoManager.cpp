/*
 * Serves the /undomanager/ routes, with which a host groups its changes into one undo record, adds
 * actions of its own and steps through the history. A record belongs to the pointer derived from
 * the caller's _HOSTGUID, so StartRecord, RenameRecord and StopRecord find the same one without a
 * handle. While a record is open the host's automatic recording may be paused; m_paused remembers
 * this per document and host until StopRecord or forget undoes it. AddAction also makes the
 * handler listen for deleted objects, so that a deleted widget's open record is cancelled.
 * documentClosing must be called while the document can still be used.
 */
#include "UndoManager.h"

#include "Events.h"
#include "FOMInterface.h"
#include "RouteAnswers.h"
#include "RouteData.h"
#include "UndoCommand.h"

#include "AnnProp.h"
#include "IAnnotation4Base.h"

#include "annotationhelper.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "IPerformOnMainThread.h"
#include "UndoRedoManager.h"
#include "FoliosetNotifier.h"

#include <vector>

namespace v1_0_0 {

namespace {

const wchar_t kNoDocument[] = L"Unable to get the current document";
const wchar_t kNoUndoManager[] = L"Unable to get the undo/redo manager";
const wchar_t kNoRecord[] = L"No record found";
// Starting a record empties the redo history.
const unsigned kEmptyRedoQueue = 2;

using namespace answers;

std::string HostOf(const json::jobject& params)
{
    return params.item("_HOSTGUID").stringValue();
}

CAtlString HostText(const json::jobject& params)
{
    return Tallix::StringBuffer(HostOf(params).c_str()).CreateCAtlString();
}

// OnAnnotationDeleted applies the same conversion to a deleted widget's GUID, which is how it
// reaches the record its host opened here.
POINTER_ID PointerOf(const json::jobject& params)
{
    return PointerIdConverter::getPointerIdFromGUID(HostText(params));
}

// Runs the work through the document's main-thread channel; skipped
// without a view state.
void OnMainThread(IFoliosetDocument* document, const boost::function<void()>& work)
{
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    if (!state)
        return;
    // The channel is asked to wait until the work is done, because callers go on at once with
    // steps that rely on it: StartRecord opens a new record right after finishing the old one.
    // Without a channel the work runs on the calling thread.
    if (IPerformOnMainThread* channel = state->GetPerformOnMainThread())
        channel->performOnMainThread(work, IPerformOnMainThread::WaitUntilDone, state->getPerformOnMainThreadTarget());
    else
        work();
}

// The current document and its undo manager, or the failure to answer.
bool TakeUndoManager(IFoliosetDocument*& document, IUndoRedoManager*& undo, RouteStatus& failure)
{
    // Both pointers are borrowed from the application and looked up anew for each request. failure
    // is written only when the answer is false.
    document = FOMInterface::getCurrentDocument();
    if (!document) {
        failure = Fail(kNoDocument);
        return false;
    }
    undo = document->GetUndoRedoManager();
    if (!undo) {
        failure = Fail(kNoUndoManager);
        return false;
    }
    return true;
}

// What the record routes work with: the document, its undo manager, the
// host's pointer and the status of its open record (-1: none).
struct HostRecord {
    IFoliosetDocument* document = nullptr;
    IUndoRedoManager* undo = nullptr;
    POINTER_ID pointer = POINTER_ID(-1);
    int status = -1;
    // Holds an answer only after TakeHostRecord has returned false.
    RouteStatus failure;
};

bool TakeHostRecord(const json::jobject& params, HostRecord& record)
{
    if (!TakeUndoManager(record.document, record.undo, record.failure))
        return false;
    record.pointer = PointerOf(params);
    record.status = record.undo->GetStatusCommand(record.pointer);
    return true;
}

// Closes the host's open record, as one record of the history.
void FinishRecord(const HostRecord& record)
{
    IUndoRedoManager* undo = record.undo;
    const int status = record.status;
    const POINTER_ID pointer = record.pointer;
    // The values are captured by copy, so the work does not refer back to the caller's HostRecord.
    OnMainThread(record.document, [undo, status, pointer] { undo->FinishCommand(status, pointer); });
}

std::string DocumentKey(IFoliosetDocument* document)
{
    // The document's id serves as key in m_paused and m_watched, so entries are matched by id and
    // not by the document's address.
    std::string key;
    Events::getDocumentId(document).toUTF8String(key);
    return key;
}

// Done whatever the history held: an empty one leaves the manager nothing
// to do, which is no failure of the request.
RouteStatus UndoOrRedo(bool undoing)
{
    IFoliosetDocument* document = nullptr;
    IUndoRedoManager* undo = nullptr;
    RouteStatus failure;
    if (!TakeUndoManager(document, undo, failure))
        return failure;
    OnMainThread(document, [undo, undoing] {
        if (undoing)
            undo->Undo();
        else
            undo->Redo();
    });
    return Ok();
}

// The live handlers, for the application's word that a document closes.
std::mutex& LiveLock()
{
    // A static inside a function is created on first use, so a handler built during program start
    // finds the lock and the set ready.
    static std::mutex lock;
    return lock;
}

std::set<UndoManager*>& Live()
{
    static std::set<UndoManager*> handlers;
    return handlers;
}

} // namespace

// m_self owns a small heap cell that holds the handler's address, not the handler itself.
// Listeners keep weak references to the cell; resetting m_self frees the cell and leaves them
// nothing to lock.
UndoManager::UndoManager(const boost::shared_ptr<CAPIServer>& server)
    : CAPIHandler(server), m_self(new UndoManager*(this))
{
    using Tallix::Methods;
    internalRoute(Methods::POST, Tallix::StringBuffer("/undomanager/startrecord/"),
                  [this](const json::jobject& params, RouteData& data) { return StartRecord(params, data); },
                  kRouteJson);
    internalRoute(Methods::POST, Tallix::StringBuffer("/undomanager/stoprecord/"),
                  [this](const json::jobject& params, RouteData& data) { return StopRecord(params, data); },
                  kRouteJson);
    internalRoute(Methods::POST, Tallix::StringBuffer("/undomanager/renamerecord/"), &UndoManager::RenameRecord,
                  kRouteJson);
    internalRoute(Methods::POST, Tallix::StringBuffer("/undomanager/addaction/"),
                  [this](const json::jobject& params, RouteData& data) { return AddAction(params, data); },
                  kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::POST, Tallix::StringBuffer("/undomanager/undo/"), &UndoManager::Undo, kRouteJson);
    internalRoute(Methods::POST, Tallix::StringBuffer("/undomanager/redo/"), &UndoManager::Redo, kRouteJson);
    internalRoute(Methods::POST, Tallix::StringBuffer("/undomanager/autorecord/"), &UndoManager::AutoUndoCommand,
                  kRouteJson);
    // Registration comes last, so documentClosing finds the handler only once its routes are in
    // place.
    std::lock_guard<std::mutex> hold(LiveLock());
    Live().insert(this);
}

UndoManager::~UndoManager()
{
    {
        // documentClosing holds this lock while it calls forget, so destruction waits here until a
        // running forget has ended.
        std::lock_guard<std::mutex> hold(LiveLock());
        Live().erase(this);
    }
    // No document is touched here: the handler may go after them. Listeners
    // still attached find the handler gone and do nothing.
    m_self.reset();
}

bool UndoManager::canRoute()
{
    return true;
}

Tallix::StringBuffer UndoManager::Path()
{
    return Tallix::StringBuffer("/undomanager/.*");
}

RouteStatus UndoManager::StartRecord(const json::jobject& params, RouteData& data)
{
    HostRecord record;
    if (!TakeHostRecord(params, record))
        return record.failure;
    // A second start does not nest: the open record is finished and stays in the history as a
    // record of its own.
    if (record.status != -1)
        FinishRecord(record);
    const CAtlString host = HostText(params);
    // Only a host whose automatic recording was on is noted, so a stop never switches it on for a
    // host that had it off. On start, start, stop, the second start finds it already off and adds
    // nothing; the first start's entry remains and the stop restores the switch.
    if (CAutoUndoCommandForSDK::isAutoUndoCommandEnable(host)) {
        {
            std::lock_guard<std::mutex> hold(m_pausedLock);
            m_paused.insert(std::make_pair(DocumentKey(record.document), HostOf(params)));
        }
        CAutoUndoCommandForSDK::setAutoUndoCommand(host, false);
    }
    if (record.undo->StartCommand(tagUNDOREDOTYPE(0), record.pointer, kEmptyRedoQueue, CAtlString()) == -1)
        return Fail(L"Unable to start the record");
    // The record was opened without a name. RenameRecord looks up the status again, finds the new
    // record and names it from the same body, and its answer becomes the answer of the start.
    return RenameRecord(params, data);
}

RouteStatus UndoManager::StopRecord(const json::jobject& params, RouteData&)
{
    HostRecord record;
    if (!TakeHostRecord(params, record))
        return record.failure;
    if (record.status == -1)
        return Fail(kNoRecord);
    // The record is finished before automatic recording comes back on, so the two do not overlap.
    FinishRecord(record);
    bool paused = false;
    {
        std::lock_guard<std::mutex> hold(m_pausedLock);
        // The erase count tells whether a start in this document paused this host: 1 means switch
        // it on again, 0 means leave it alone.
        paused = m_paused.erase(std::make_pair(DocumentKey(record.document), HostOf(params))) > 0;
    }
    if (paused)
        CAutoUndoCommandForSDK::setAutoUndoCommand(HostText(params), true);
    return Ok();
}

RouteStatus UndoManager::RenameRecord(const json::jobject& params, RouteData& data)
{
    HostRecord record;
    if (!TakeHostRecord(params, record))
        return record.failure;
    IUndoRedoManager* undo = record.undo;
    const POINTER_ID pointer = record.pointer;
    if (record.status == -1)
        return Fail(kNoRecord);
    // "enum" wins when the body holds both. A member that is null counts as not given, so a null
    // "enum" falls through to "string".
    if (Given(data.body, "enum"))
        undo->RenameCommand(tagUNDOREDOTYPE(data.body.item("enum").intValue()), pointer);
    else if (Given(data.body, "string"))
        undo->RenameCommand(Tallix::StringBuffer(data.body.item("string").stringValue().c_str()).CreateCAtlString(),
                            pointer);
    else
        return Fail(L"No record type defined");
    return Ok();
}

RouteStatus UndoManager::AddAction(const json::jobject& params, RouteData& data)
{
    if (!Given(data.body, "callbacks"))
        return Fail(L"No callback defined");
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    if (!document)
        return Fail(kNoDocument);
    // The undo manager keeps an action only in an open record of the
    // pointer; without one the action would be lost while the host is told
    // it was recorded.
    IUndoRedoManager* undo = document->GetUndoRedoManager();
    // The check uses the request's own pointer, the same one that is passed to WidgetActionAdded
    // below.
    if (!undo || undo->GetStatusCommand(data.getPointerID()) == -1)
        return Fail(L"No open record to add the action to");
    watch(document);
    CAtlString host = HostText(params);
    // The id stays -1 when the caller's GUID belongs to no object on record; the action is then
    // still announced, with the host text to identify it.
    ANNOTATION_ID object = ANNOTATION_ID(-1);
    if (IAnnotation4Base* widget = FOMInterface::getAnnotationByGuid(host)) {
        CLongProp id(PROPID_ANNOTATIONID, -1);
        widget->GetProperty(&id);
        object = static_cast<ANNOTATION_ID>(id.m_value);
    }
    document->GetNotifier()->WidgetActionAdded(PAGE_ID(), data.getPointerID(), object, host,
                                               data.body.item("callbacks").intValue());
    return Ok();
}

RouteStatus UndoManager::Undo(const json::jobject&, RouteData&)
{
    return UndoOrRedo(true);
}

RouteStatus UndoManager::Redo(const json::jobject&, RouteData&)
{
    return UndoOrRedo(false);
}

RouteStatus UndoManager::AutoUndoCommand(const json::jobject& params, RouteData& data)
{
    // A null value is refused like a missing one, so the switch changes only on a value the host
    // really gave.
    if (!Given(data.body, "autorecord"))
        return Fail(L"Auto record is undefined");
    CAutoUndoCommandForSDK::setAutoUndoCommand(HostText(params), data.body.item("autorecord").boolValue());
    return Ok();
}

// Keeps one deletion listener per document, however many actions are added. An entry counts only
// while its notifier is still the document's: a document that comes back under the same id with
// another notifier gets a new listener, and its entry is replaced.
void UndoManager::watch(IFoliosetDocument* document)
{
    CFoliosetNotifier* notifier = document->GetNotifier();
    if (!notifier)
        return;
    const std::string key = DocumentKey(document);
    const auto found = m_watched.find(key);
    if (found != m_watched.end() && found->second.notifier == notifier)
        return;
    // The listener may outlive the handler, since the destructor does not detach it. It therefore
    // captures the weak reference and not this.
    boost::weak_ptr<UndoManager*> self = m_self;
    Watched watched;
    watched.notifier = notifier;
    watched.listener = notifier->AnnotationDeleted.addEventListener(
        [self](PAGE_ID page, ANNOTATION_ID id, ULONG position, bool record, const POINTER_ID& pointer, bool) {
            if (boost::shared_ptr<UndoManager*> handler = self.lock())
                (*handler)->OnAnnotationDeleted(page, id, position, record, pointer);
        },
        ListenerPriority::Normal);
    m_watched[key] = watched;
}

void UndoManager::OnAnnotationDeleted(PAGE_ID page, ANNOTATION_ID id, unsigned long, bool, const POINTER_ID&)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    IUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr;
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    if (!undo || !pages)
        return;
    boost::shared_ptr<INotePageModel> model = pages->GetPageModel(page);
    // The deleted object must still be found in the page's master list, because its kind and GUID
    // are read from it. If it is not found, nothing is cancelled.
    CComPtr<IAnnotation4Base> object = model ? model->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (!object || !CAnnotationManipulator::IsHTMLAnnotation(object))
        return;
    CStringProp guid(PROPID_GUID);
    if (FAILED(object->GetProperty(&guid)) || guid.m_value.IsEmpty())
        return;
    // The record is cancelled rather than finished, as its host is gone and can no longer stop it.
    undo->CancelCommand(PointerIdConverter::getPointerIdFromGUID(guid.m_value));
    undo->RefreshUndoRedoStackFromAnnotationIdRecords(id);
}

void UndoManager::forget(IFoliosetDocument* document)
{
    const std::string key = DocumentKey(document);
    // The hosts' records went with the document, so no stop will come to
    // give them their switch back.
    std::vector<std::string> hosts;
    {
        std::lock_guard<std::mutex> hold(m_pausedLock);
        for (auto entry = m_paused.begin(); entry != m_paused.end();) {
            if (entry->first != key) {
                ++entry;
                continue;
            }
            hosts.push_back(entry->second);
            // erase returns the next entry; advancing the erased iterator instead would be
            // undefined behaviour. With (A, h1) and (B, h2) paused, closing A collects h1 and
            // leaves the entry of B in place.
            entry = m_paused.erase(entry);
        }
    }
    // The switches are set after m_pausedLock is released, so the lock is not held during calls
    // out of this class.
    for (const std::string& host : hosts)
        CAutoUndoCommandForSDK::setAutoUndoCommand(Tallix::StringBuffer(host.c_str()).CreateCAtlString(), true);
    const auto found = m_watched.find(key);
    if (found == m_watched.end())
        return;
    // The stored notifier pointer is only compared until it proves to be the document's present
    // one. A differing pointer may belong to a notifier that no longer exists, so it is not
    // followed; the entry is dropped either way.
    if (found->second.notifier == document->GetNotifier())
        found->second.notifier->AnnotationDeleted.removeEventListener(found->second.listener);
    m_watched.erase(found);
}

void UndoManager::documentClosing(IFoliosetDocument* document)
{
    if (!document)
        return;
    // The lock is held for the whole loop so that no handler leaves the set meanwhile. std::mutex
    // is not recursive, so nothing called from forget may create or destroy an UndoManager on this
    // thread.
    std::lock_guard<std::mutex> hold(LiveLock());
    for (UndoManager* handler : Live())
        handler->forget(document);
}

} // namespace v1_0_0
