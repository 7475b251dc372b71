/*
 * Forwards widget checks and address requests to one borrowed handler, holding the mutex through
 * the whole forwarded call, so that setting or withdrawing a handler from another thread waits
 * until it returns.
 */
#include "WidgetRedirectHandler.h"

// The mutex is recursive so that a handler can call back into this slot on the same thread during
// a forwarded call without deadlock.
typedef std::lock_guard<std::recursive_mutex> Hold;

CWidgetRedirectHandler::CWidgetRedirectHandler() : m_pHandler(nullptr) {}

CWidgetRedirectHandler::~CWidgetRedirectHandler() {}

void CWidgetRedirectHandler::SetRedirectHandler(IWidgetRedirectHandler* handler)
{
    Hold hold(m_lock);
    m_pHandler = handler;
}

IWidgetRedirectHandler* CWidgetRedirectHandler::GetRedirectHandler() const
{
    Hold hold(m_lock);
    return m_pHandler;
}

void CWidgetRedirectHandler::WithdrawRedirectHandler(IWidgetRedirectHandler* handler)
{
    Hold hold(m_lock);
    if (m_pHandler == handler)
        m_pHandler = nullptr;
}

bool CWidgetRedirectHandler::verifyWidget(const COrvelDirectoryPath& folder)
{
    Hold hold(m_lock);
    if (m_pHandler == nullptr)
        return false;
    return m_pHandler->verifyWidget(folder);
}

CAtlString CWidgetRedirectHandler::GetRedirectUrl(IAnnotation4Base* object, const COrvelFilePath& file)
{
    Hold hold(m_lock);
    if (m_pHandler == nullptr)
        return CAtlString();
    return m_pHandler->GetRedirectUrl(object, file);
}
