/*
 * Passes widget checks and redirect lookups to one registered handler, which it points at but does
 * not delete; while none is set, checks answer false and addresses come back empty.
 */
#include "WidgetRedirectHandler.h"

CWidgetRedirectHandler::CWidgetRedirectHandler() : m_pHandler(nullptr) {}

CWidgetRedirectHandler::~CWidgetRedirectHandler() {}

void CWidgetRedirectHandler::SetRedirectHandler(IWidgetRedirectHandler* handler)
{
    m_pHandler = handler;
}

bool CWidgetRedirectHandler::verifyWidget(const COrvelDirectoryPath& folder)
{
    if (m_pHandler == nullptr)
        return false;
    return m_pHandler->verifyWidget(folder);
}

CAtlString CWidgetRedirectHandler::GetRedirectUrl(IAnnotation4Base* object, const COrvelFilePath& file)
{
    if (m_pHandler == nullptr)
        return CAtlString();
    return m_pHandler->GetRedirectUrl(object, file);
}
