#include "APIHandler.h"

#include "APIServer.h"

#include "message.h"

using Tallix::U16;

CAPIHandler::CAPIHandler(const boost::shared_ptr<CAPIServer>& server) : m_pServer(server) {}

CAPIHandler::~CAPIHandler() = default;

bool CAPIHandler::canRoute()
{
    return false;
}

Tallix::StringBuffer CAPIHandler::Path()
{
    return Tallix::StringBuffer("/");
}

void CAPIHandler::SetOptionsHeaders(boost::shared_ptr<Tallix::Message>& message, const Tallix::StringBuffer& origin)
{
    Tallix::Header::Collection& headers = message->Response->Headers;
    headers[U16(u"Content-Type")] = Tallix::StringBuffer("text/html");
    headers[U16(u"Access-Control-Allow-Origin")] = origin;
    headers[U16(u"Access-Control-Allow-Methods")] = Tallix::StringBuffer("POST, PUT, GET, OPTIONS, DELETE");
    headers[U16(u"Access-Control-Max-Age")] = Tallix::StringBuffer("1000");
    headers[U16(u"Access-Control-Allow-Headers")] = Tallix::StringBuffer("X-Requested-With, Content-Type, Accept");
}

bool CAPIHandler::OnOptions(boost::shared_ptr<Tallix::Message>& message)
{
    message->StatusCode = 200;
    SetOptionsHeaders(message, m_pServer ? m_pServer->AllowedOrigin(message) : CAPIServer::OwnOrigin(-1));
    return true;
}

bool CAPIHandler::doRouteForMessage(boost::shared_ptr<Tallix::Message>&, CRect&)
{
    return false;
}

bool CAPIHandler::doRouteForWebSocket(int, boost::shared_ptr<Tallix::WSData>&, CRect&)
{
    return false;
}

CPatternHandler::CPatternHandler(const boost::shared_ptr<CAPIServer>& server, const char* pattern)
    : CAPIHandler(server), m_sPattern(pattern)
{
}

bool CPatternHandler::canRoute()
{
    return true;
}

Tallix::StringBuffer CPatternHandler::Path()
{
    return m_sPattern;
}
