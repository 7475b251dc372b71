// The document events that v1_0_0::Events listens to, attached once per
// document and detached by the ids the notifier gave them.
#include "Events.h"

#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"

#include <utility>

using Tallix::StringBuffer;

namespace v1_0_0 {

namespace {

// Weak, so that the copies held by listeners don't keep the handler's shared pointer alive; once
// m_self is reset, lock() gives an empty pointer.
typedef boost::weak_ptr<Events*> Self;

// Calls the handler's operation with the event's arguments while the
// handler lives.
template <class Method, class... Args>
int Listen(CDelegate<Args...>& event, const Self& self, Method method)
{
    // The notifier's id for this listener goes back to the caller, which must keep it: removal
    // works by that id.
    return event.addEventListener(
        [self, method](Args... args) {
            // An event that arrives after the handler's end fails the lock here and is dropped
            // without a call.
            if (boost::shared_ptr<Events*> handler = self.lock())
                method(**handler, std::forward<Args>(args)...);
        },
        ListenerPriority::Normal);
}

// One event's pair of operations. As plain function pointers they have the same type for every
// event, so events with different argument lists fit in one table.
struct Row {
    int (*attach)(CFoliosetNotifier&, const Self&);
    void (*detach)(CFoliosetNotifier&, int);
};

// Event points to a data member of the notifier and Method to a member function of the handler.
// Both are template arguments, so each pair gets a function of its own with nothing to store at
// run time.
template <auto Event, auto Method>
int AttachRow(CFoliosetNotifier& notifier, const Self& self)
{
    return Listen(notifier.*Event, self, [](Events& handler, auto&&... args) { (handler.*Method)(std::forward<decltype(args)>(args)...); });
}

// The id must come from AttachRow on the same Event, since it is handed back to that event alone.
template <auto Event>
void DetachRow(CFoliosetNotifier& notifier, int id)
{
    (notifier.*Event).removeEventListener(id);
}

// Takes Event once for both functions, so a row cannot attach to one event and detach from
// another.
template <auto Event, auto Method>
constexpr Row RowOf()
{
    return Row{&AttachRow<Event, Method>, &DetachRow<Event>};
}

typedef CFoliosetNotifier N;

// In the order they are attached; the added and deleted events' last flag
// is not the handler's concern.
const Row kRows[] = {
    RowOf<&N::AnnotationMoving, &Events::annotationMovingEvent>(),
    RowOf<&N::AnnotationRotating, &Events::annotationRotatedEvent>(),
    RowOf<&N::AnnotationResizing, &Events::annotationResizedEvent>(),
    RowOf<&N::AnnotationClicked, &Events::annotationClickedEvent>(),
    RowOf<&N::AnnotationAdded, &Events::annotationAddedEvent>(),
    RowOf<&N::AnnotationDeleted, &Events::annotationDeletedEvent>(),
    RowOf<&N::PropertyChanged, &Events::annotationPropertyChanged>(),
    RowOf<&N::SelectionChanged, &Events::selectionChangedEvent>(),
    RowOf<&N::AnnotationsShuffled, &Events::annotationsShuffled>(),
    RowOf<&N::AnnotationFinishedAnimating, &Events::annotationFinishedAnimating>(),
    RowOf<&N::VisiblePartOfDocumentChanged, &Events::pageVisiblePartOfDocumentChangedEvent>(),
    RowOf<&N::CurrentPageChanged, &Events::pageEnterEvent>(),
    RowOf<&N::CurrentPageChanging, &Events::pageLeaveEvent>(),
    RowOf<&N::CurrentPageSaving, &Events::currentPageSavingEvent>(),
    RowOf<&N::WidgetActionUndone, &Events::undoEvent>(),
    RowOf<&N::WidgetActionRedone, &Events::redoEvent>(),
    RowOf<&N::RedoCleared, &Events::redoClearedEvent>(),
    RowOf<&N::DndStart, &Events::dndStartEvent>(),
    RowOf<&N::DndDrag, &Events::dndDragEvent>(),
    RowOf<&N::DndDrop, &Events::dndDropEvent>(),
    RowOf<&N::DndAbort, &Events::dndAbortEvent>(),
    RowOf<&N::DndAddonDrop, &Events::dndAddonDropEvent>(),
    RowOf<&N::DndAddonDragEnter, &Events::dndAddonDragEnterEvent>(),
    RowOf<&N::DndAddonDragOver, &Events::dndAddonDragOverEvent>(),
    RowOf<&N::DndAddonDragLeave, &Events::dndAddonDragLeaveEvent>(),
    RowOf<&N::AddonSelectionChanged, &Events::addonSelectionChanged>(),
    RowOf<&N::LanguageChanged, &Events::languageChangedEvent>(),
    RowOf<&N::Inking, &Events::inkingEvent>(),
    RowOf<&N::UserAnnotationCreated, &Events::inkingFinishedEvent>(),
};

} // namespace

// Takes m_channelTablesLock itself. That mutex is not recursive, so a caller must not hold it
// already.
bool Events::hasListenersOn(const StringBuffer& document)
{
    std::lock_guard<std::mutex> hold(m_channelTablesLock);
    return m_mListeners.count(document) != 0;
}

bool Events::registerForFoliosetEvents(IFoliosetDocument* document)
{
    if (!document || !document->GetNotifier())
        return false;
    const StringBuffer id = getDocumentId(document);
    // A second call for the same document attaches nothing and still reports success, otherwise
    // each event would reach the handler twice.
    if (hasListenersOn(id))
        return true;
    Attached attached;
    attached.notifier = document->GetNotifier();
    // The ids are stored in the order of kRows, so ids[i] belongs to kRows[i]; detach() relies on
    // this pairing.
    for (const Row& row : kRows)
        attached.ids.push_back(row.attach(*document->GetNotifier(), m_self));
    {
        // The lock covers only the table entry and is released before addRegisteredDocument runs.
        std::lock_guard<std::mutex> hold(m_channelTablesLock);
        m_mListeners[id] = attached;
    }
    addRegisteredDocument(id);
    return true;
}

void Events::unregisterFromFoliosetEvents(IFoliosetDocument* document)
{
    if (!document)
        return;
    // The entry is found by the document's id, so the id must still be the one it was registered
    // under.
    const StringBuffer id = getDocumentId(document);
    Attached attached;
    {
        std::lock_guard<std::mutex> hold(m_channelTablesLock);
        const auto found = m_mListeners.find(id);
        if (found == m_mListeners.end())
            return;
        // Copied out so that the entry can be erased and the lock released before the notifier is
        // called. Once the entry is gone, a repeated call returns early, and a new registration
        // can attach afresh.
        attached = found->second;
        m_mListeners.erase(found);
        m_sRegisteredDocs.erase(id);
    }
    // A document that took over a closed one's id has a notifier of its own.
    if (attached.notifier == document->GetNotifier())
        detach(attached);
}

void Events::detach(Attached& attached)
{
    // Walks ids and rows in step, handing each id to the event that issued it. The second bound
    // keeps the index inside kRows.
    for (size_t row = 0; row < attached.ids.size() && row < sizeof(kRows) / sizeof(kRows[0]); ++row)
        kRows[row].detach(*attached.notifier, attached.ids[row]);
}

} // namespace v1_0_0
