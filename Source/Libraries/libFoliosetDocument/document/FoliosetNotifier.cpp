#include "FoliosetNotifier.h"

CFoliosetNotifier::CFoliosetNotifier() : m_nBatchDepth(0) {}

CFoliosetNotifier::~CFoliosetNotifier()
{
    m_PendingSelectionPages.clear();
}

void CFoliosetNotifier::NotifySelectionChanged(PAGE_ID page)
{
    m_PendingSelectionPages.insert(page);
    DispatchBatchedSelectionChanges();
}

void CFoliosetNotifier::DispatchBatchedSelectionChanges()
{
    if (m_nBatchDepth != 0)
        return;
    // Work on a copy: a listener that reports another page lands in the
    // emptied set and is announced at once by a nested dispatch.
    std::set<PAGE_ID, PageIdLess> pages;
    pages.swap(m_PendingSelectionPages);
    for (const PAGE_ID& page : pages)
        SelectionChanged(page);
}

CFoliosetNotifier::CAutoBatchSelectionChangedEvents::CAutoBatchSelectionChangedEvents(
    CFoliosetNotifier* notifier)
    : m_pNotifier(notifier)
{
    if (m_pNotifier != nullptr)
        ++m_pNotifier->m_nBatchDepth;
}

CFoliosetNotifier::CAutoBatchSelectionChangedEvents::~CAutoBatchSelectionChangedEvents()
{
    dispatch();
}

void CFoliosetNotifier::CAutoBatchSelectionChangedEvents::dispatch()
{
    CFoliosetNotifier* notifier = m_pNotifier;
    m_pNotifier = nullptr;
    if (notifier == nullptr)
        return;
    --notifier->m_nBatchDepth;
    notifier->DispatchBatchedSelectionChanges();
}
