// The page sorter list following its document: group and page-list events.
#include "OVPageSorterListView.h"

#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "OVPageSorterModel.h"
#include "PageRecords.h"

// Keeps the sorter list in step with its document through six notifier events about groups and
// pages. Reordered or renamed groups only refresh the view, while added or deleted groups and
// moved or deleted pages go through pageListChanged, which rebuilds the selection from page ids.
// The listener ids and m_listenedDocument belong together, since unRegisterListeners needs both to
// undo the subscriptions. Registering again would overwrite the ids, so unRegisterListeners has to
// come first.
void OVPageSorterListView::registerListeners()
{
    CFoliosetNotifier* notifier = m_document ? m_document->GetNotifier() : nullptr;
    if (!notifier)
        return;
    const ListenerPriority::PriorityValue normal = ListenerPriority::Normal;
    m_listenerIds[0] =
        notifier->PageGroupAdded.addEventListener([this](tagGROUPID group, int index) { OnAddPageGroup(group, index); },
                                                  normal);
    m_listenerIds[1] = notifier->PageGroupDeleted.addEventListener(
        [this](tagGROUPID group, int index) { OnDeletePageGroup(group, index); }, normal);
    m_listenerIds[2] = notifier->PageGroupReordered.addEventListener(
        [this](tagGROUPID group, int from, int to) { OnReorderPageGroup(group, from, to); }, normal);
    m_listenerIds[3] = notifier->GroupRenamed.addEventListener(
        [this](tagGROUPID group, const CAtlString& before, const CAtlString& after) {
            OnGroupRenamed(group, before, after);
        },
        normal);
    m_listenerIds[4] = notifier->MultiplePagesMoved.addEventListener(
        [this](const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>&) { OnMoveMultiplePages(); }, normal);
    m_listenerIds[5] = notifier->MultiplePagesDeleted.addEventListener(
        [this](const CAtlArray<boost::shared_ptr<PageDeleteRecord>>&) { OnDeleteMultiplePages(); }, normal);
    m_listenedDocument = m_document;
}

void OVPageSorterListView::unRegisterListeners()
{
    // The ids are set and reset together, so the first one stands for all six, and a second call
    // does nothing.
    if (m_listenerIds[0] == -1)
        return;
    // The document subscribed to, which may no longer be the list's.
    if (CFoliosetNotifier* notifier = m_listenedDocument ? m_listenedDocument->GetNotifier() : nullptr) {
        notifier->PageGroupAdded.removeEventListener(m_listenerIds[0]);
        notifier->PageGroupDeleted.removeEventListener(m_listenerIds[1]);
        notifier->PageGroupReordered.removeEventListener(m_listenerIds[2]);
        notifier->GroupRenamed.removeEventListener(m_listenerIds[3]);
        notifier->MultiplePagesMoved.removeEventListener(m_listenerIds[4]);
        notifier->MultiplePagesDeleted.removeEventListener(m_listenerIds[5]);
    }
    for (int& id : m_listenerIds)
        id = -1;
    m_listenedDocument.reset();
}

void OVPageSorterListView::OnAddPageGroup(tagGROUPID, int)
{
    // Takes the current page before anything changes. Being declared first, it is destroyed only
    // after the list has been rebuilt.
    AutoRestoreCurrentPage restore(sorterModel() ? sorterModel()->pageID(currentIndex()) : PAGE_ID(), this);
    // Emptied first, so that pageListChanged has no selection to save and bring back.
    DeselectAll();
    pageListChanged();
}

void OVPageSorterListView::OnDeletePageGroup(tagGROUPID group, int index)
{
    OnAddPageGroup(group, index);
}

void OVPageSorterListView::OnReorderPageGroup(tagGROUPID, int, int)
{
    refreshView();
}

void OVPageSorterListView::OnGroupRenamed(tagGROUPID, const CAtlString&, const CAtlString&)
{
    refreshView();
}

void OVPageSorterListView::OnMoveMultiplePages()
{
    // The selection is kept here: pageListChanged finds each moved page's new row and group from
    // its id.
    pageListChanged();
}

void OVPageSorterListView::OnDeleteMultiplePages()
{
    DeselectAll();
    pageListChanged();
}
