/*
 * Passes page requests on as events and keeps no current page of its own: getCurrentPageId asks
 * the listeners each time. The next, previous, first and last moves raise their own event and then
 * pageChanged; setCurrentPage raises setPage alone, and onPageChanged raises only pageChanged.
 * Each add method returns an id that the remove method of the same event takes back.
 */
#include "PageNavigator.h"

#include "ServiceBroker.h"

const wchar_t* const PAGE_NAVIGATOR_GUID = L"{706C572F-C69D-495d-B2A2-0CF23A639344}";

CPageNavigator::CPageNavigator()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"ipagenavigator"), CAtlString(PAGE_NAVIGATOR_GUID));
}

CPageNavigator::~CPageNavigator()
{
    // Withdrawn here so that the broker does not go on offering an object that is being destroyed.
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CPageNavigator::setCurrentPage(PAGE_ID page)
{
    m_delegate.setPage(page);
}

PAGE_ID CPageNavigator::getCurrentPageId()
{
    return m_delegate.getPage();
}

void CPageNavigator::nextPage()
{
    // The move goes first, so a pageChanged listener that asks for the current page runs after the
    // listeners that carry out the move. pageChanged follows even when nothing moved, as no result
    // is read; the other three moves work the same way.
    m_delegate.nextPage();
    m_delegate.pageChanged();
}

void CPageNavigator::previousPage()
{
    m_delegate.previousPage();
    m_delegate.pageChanged();
}

void CPageNavigator::firstPage()
{
    m_delegate.firstPage();
    m_delegate.pageChanged();
}

void CPageNavigator::lastPage()
{
    m_delegate.lastPage();
    m_delegate.pageChanged();
}

void CPageNavigator::onPageChanged()
{
    m_delegate.pageChanged();
}

int CPageNavigator::addSetPageListener(boost::function1<void, PAGE_ID> listener)
{
    return m_delegate.setPage.addEventListener(listener, ListenerPriority::Normal);
}

int CPageNavigator::addGetPageListener(boost::function0<PAGE_ID> listener)
{
    return m_delegate.getPage.addEventListener(listener, ListenerPriority::Normal);
}

int CPageNavigator::addNextPageListener(boost::function0<void> listener)
{
    return m_delegate.nextPage.addEventListener(listener, ListenerPriority::Normal);
}

int CPageNavigator::addPreviousPageListener(boost::function0<void> listener)
{
    return m_delegate.previousPage.addEventListener(listener, ListenerPriority::Normal);
}

int CPageNavigator::addFirstPageListener(boost::function0<void> listener)
{
    return m_delegate.firstPage.addEventListener(listener, ListenerPriority::Normal);
}

int CPageNavigator::addLastPageListener(boost::function0<void> listener)
{
    return m_delegate.lastPage.addEventListener(listener, ListenerPriority::Normal);
}

int CPageNavigator::addPageChangedListener(boost::function0<void> listener)
{
    return m_delegate.pageChanged.addEventListener(listener, ListenerPriority::Normal);
}

// Takes the id that addSetPageListener returned. Ids belong to one event, so an id from another
// add method may name a different listener here.
void CPageNavigator::removeSetPageListener(int id)
{
    m_delegate.setPage.removeEventListener(id);
}

void CPageNavigator::removeGetPageListener(int id)
{
    m_delegate.getPage.removeEventListener(id);
}

void CPageNavigator::removeNextPageListener(int id)
{
    m_delegate.nextPage.removeEventListener(id);
}

void CPageNavigator::removePreviousPageListener(int id)
{
    m_delegate.previousPage.removeEventListener(id);
}

void CPageNavigator::removeFirstPageListener(int id)
{
    m_delegate.firstPage.removeEventListener(id);
}

void CPageNavigator::removeLastPageListener(int id)
{
    m_delegate.lastPage.removeEventListener(id);
}

void CPageNavigator::removePageChangedListener(int id)
{
    m_delegate.pageChanged.removeEventListener(id);
}
