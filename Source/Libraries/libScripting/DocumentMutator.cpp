/*
 * Turns each page request into an event on m_delegate and does no page work itself: the listeners
 * added through the add methods carry it out. A request that alters the document raises its own
 * event first and documentChanged second, while getPageName only collects an answer. The script
 * functions in ScriptService.cpp find this object by its GUID and call it.
 */
#include "DocumentMutator.h"

#include "ServiceBroker.h"

const wchar_t* const DOCUMENT_MUTATOR_GUID = L"{4036A806-2D2C-44f3-AA8F-66DDB9646461}";

CDocumentMutator::CDocumentMutator()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"idocumentmutator"), CAtlString(DOCUMENT_MUTATOR_GUID));
}

CDocumentMutator::~CDocumentMutator()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

// documentChanged follows whether or not a listener handled the request, since no result is looked
// at here.
void CDocumentMutator::insertPage()
{
    m_delegate.insertPage();
    onDocumentChanged();
}

void CDocumentMutator::deletePage()
{
    m_delegate.deletePage();
    onDocumentChanged();
}

void CDocumentMutator::clearPage()
{
    m_delegate.clearPage();
    onDocumentChanged();
}

void CDocumentMutator::setPageName(CAtlString const& name)
{
    m_delegate.setPageName(name);
    onDocumentChanged();
}

CAtlString CDocumentMutator::getPageName()
{
    return m_delegate.getPageName();
}

// The four altering requests end here; it can also be called alone, for a change made by another
// route.
void CDocumentMutator::onDocumentChanged()
{
    m_delegate.documentChanged();
}

// The interface has no matching remove call, so whatever a listener captures must stay valid for
// as long as this object can raise events.
int CDocumentMutator::addInsertPageListener(boost::function0<void> listener)
{
    return m_delegate.insertPage.addEventListener(listener, ListenerPriority::Normal);
}

int CDocumentMutator::addDeletePageListener(boost::function0<void> listener)
{
    return m_delegate.deletePage.addEventListener(listener, ListenerPriority::Normal);
}

int CDocumentMutator::addClearPageListener(boost::function0<void> listener)
{
    return m_delegate.clearPage.addEventListener(listener, ListenerPriority::Normal);
}

int CDocumentMutator::addSetPageNameListener(boost::function1<void, CAtlString> listener)
{
    return m_delegate.setPageName.addEventListener(listener, ListenerPriority::Normal);
}

int CDocumentMutator::addGetPageNameListener(boost::function0<CAtlString> listener)
{
    return m_delegate.getPageName.addEventListener(listener, ListenerPriority::Normal);
}

int CDocumentMutator::addDocumentChangedListener(boost::function0<void> listener)
{
    return m_delegate.documentChanged.addEventListener(listener, ListenerPriority::Normal);
}
