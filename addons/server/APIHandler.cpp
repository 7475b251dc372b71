#include "APIHandler.h"

#include "APIServer.h"
#include "FOMInterface.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IPerformOnMainThread.h"
#include "message.h"
#include "websocketsupport.h"
#include "utf8utils.h"

#include <boost/regex.hpp>

using Tallix::StringBuffer;
using Tallix::U16;

namespace {

std::string utf8Of(const StringBuffer& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string queryParameter(const boost::shared_ptr<Tallix::Message>& message, const char16_t* name)
{
    if (!message || !message->Url || !message->Url->Parameters.Contains(U16(name)))
        return std::string();
    const Tallix::Header::Collection& parameters = message->Url->Parameters;
    return utf8Of(parameters[U16(name)]);
}

void setReplyText(boost::shared_ptr<Tallix::Message>& message, const std::string& utf8)
{
    message->Response->Content.reset(new Tallix::Content(reinterpret_cast<const unsigned char*>(utf8.data()),
                                                         static_cast<int>(utf8.size())));
}

std::string utf8Of(const CAtlString& text)
{
    return std::string(static_cast<const char*>(MakeUTF8StringFromUnicodeString(text)));
}

// The host key in a query text ("hostkey=..."), for WebSocket handshakes,
// whose paths carry it since browsers send no own headers there.
std::string keyInTarget(const std::string& target)
{
    static const boost::regex key("[?&]hostkey=([^&#]*)", boost::regex::perl);
    boost::smatch match;
    return boost::regex_search(target, match, key) ? match[1].str() : std::string();
}

} // namespace

CAPIHandler::CAPIHandler(const boost::shared_ptr<CAPIServer>& server) : m_pServer(server) {}

CAPIHandler::~CAPIHandler() = default;

bool CAPIHandler::canRoute()
{
    return false;
}

StringBuffer CAPIHandler::Path()
{
    return StringBuffer("/");
}

void CAPIHandler::SetOptionsHeaders(boost::shared_ptr<Tallix::Message>& message, const StringBuffer& origin)
{
    Tallix::Header::Collection& headers = message->Response->Headers;
    headers[U16(u"Content-Type")] = StringBuffer("text/html");
    headers[U16(u"Access-Control-Allow-Origin")] = origin;
    headers[U16(u"Access-Control-Allow-Methods")] = StringBuffer("POST, PUT, GET, OPTIONS, DELETE");
    headers[U16(u"Access-Control-Max-Age")] = StringBuffer("1000");
    headers[U16(u"Access-Control-Allow-Headers")] = StringBuffer("X-Requested-With, Content-Type, Accept");
}

bool CAPIHandler::OnOptions(boost::shared_ptr<Tallix::Message>& message)
{
    message->StatusCode = 200;
    SetOptionsHeaders(message, m_pServer ? m_pServer->AllowedOrigin(message) : CAPIServer::OwnOrigin(-1));
    return true;
}

void CAPIHandler::setupURIPattern(StringBuffer pattern, std::string& regex, std::vector<std::string>& names)
{
    static const boost::regex placeholder("\\[(.*?)\\]", boost::regex::perl);
    const std::string text = utf8Of(pattern);
    for (boost::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        names.push_back((*it)[1].str());
    regex = boost::regex_replace(text, placeholder, "([^\\\\/]*?)");
}

void CAPIHandler::internalRoute(Tallix::Methods::Enumeration method, StringBuffer pattern, RouteFunction function,
                                unsigned long flags)
{
    internalRoute(static_cast<int>(method), pattern, function, flags);
}

void CAPIHandler::internalRoute(int method, StringBuffer pattern, RouteFunction function, unsigned long flags)
{
    RouteInfo route;
    setupURIPattern(pattern, route.regex, route.names);
    route.compiled = boost::regex(route.regex, boost::regex::perl);
    route.function = function;
    route.flags = flags;
    m_mRoutes[method].push_back(route);
}

Tallix::Methods::Enumeration GetRouteMethod(boost::shared_ptr<Tallix::Message>& message)
{
    const Tallix::Methods::Enumeration method = message->Method;
    const std::string wanted = queryParameter(message, u"__method");
    if (method == Tallix::Methods::POST && wanted == "PUT")
        return Tallix::Methods::PUT;
    if (method == Tallix::Methods::GET && wanted == "DEL")
        return Tallix::Methods::DELETE;
    return method;
}

std::string GetRequestBody(const boost::shared_ptr<Tallix::Message>& message)
{
    if (!message || !message->Request || !message->Request->Content)
        return std::string();
    const Tallix::Content& content = *message->Request->Content;
    int length = content.Bytes.Length;
    if (content.Length >= 0 && content.Length < length)
        length = content.Length;
    if (length <= 0)
        return utf8Of(content.Text);
    const char* bytes = content.Bytes;
    std::string body(bytes, static_cast<size_t>(length));
    // Up to the first zero byte.
    return body.substr(0, body.find('\0'));
}

bool CAPIHandler::doRouteForMessage(boost::shared_ptr<Tallix::Message>& message, CRect& dirty)
{
    StringBuffer path = message->Url ? message->Url->Path : StringBuffer();
    json::jobject parameters;
    const Tallix::Header::Collection& headers = message->Request->Headers;
    parameters["_REFERER"] = json::jobject(utf8Of(headers[U16(u"Referer")]));
    parameters["_HOSTKEY"] = json::jobject(utf8Of(headers[U16(u"X-Host-Key")]));
    if (message->Url) {
        json::jobject query;
        const Tallix::Header::Collection& values = message->Url->Parameters;
        for (int i = 0; i < values.Count; ++i)
            query[utf8Of(values(i).Name)] = json::jobject(utf8Of(values(i).Value));
        parameters["_queryStringParams"] = query;
        if (!parameters["_HOSTKEY"].stringValue().size() && query.hasProperty("hostkey"))
            parameters["_HOSTKEY"] = query["hostkey"];
    }
    std::string body = GetRequestBody(message);
    Tallix::Methods::Enumeration method = GetRouteMethod(message);
    // A GET that deletes comes only from a page we served (it carries the
    // key we issued): a plain link or image elsewhere must change nothing.
    if (message->Method == Tallix::Methods::GET && method == Tallix::Methods::DELETE &&
        (!m_pServer || m_pServer->HostForKey(parameters["_HOSTKEY"].stringValue()).empty()))
        method = Tallix::Methods::GET;
    return doRoute(path, method, parameters, body, message, dirty);
}

bool CAPIHandler::doRouteForWebSocket(int channel, boost::shared_ptr<Tallix::WSData>& event, CRect& dirty)
{
    const std::string target = utf8Of(event->Url);
    json::jobject parameters;
    parameters["_REFERER"] = json::jobject(target);
    parameters["_WSID"] = json::jobject(channel);
    parameters["_HOSTKEY"] = json::jobject(keyInTarget(target));
    StringBuffer path(target.substr(0, target.find('?')).c_str());
    std::string body = utf8Of(event->Data);
    boost::shared_ptr<Tallix::Message> none;
    return doRoute(path, event->Kind, parameters, body, none, dirty);
}

bool CAPIHandler::identifyHost(json::jobject& parameters, const std::string& key)
{
    static const boost::regex widget("annotation[^\\/]*", boost::regex::perl);
    const std::string referer = parameters["_REFERER"].stringValue();
    std::string claimed = kUnnamedHostId;
    boost::smatch match;
    if (boost::regex_search(referer, match, widget)) {
        claimed = match[0].str();
    } else {
        const size_t addon = referer.find("/addon/");
        const size_t from = addon == std::string::npos ? addon : addon + 7;
        const size_t end = addon == std::string::npos ? addon : referer.find('/', from);
        if (end != std::string::npos)
            claimed = referer.substr(from, end - from);
    }
    // The referring page is the caller's own word: a host is taken only
    // from the key the server gave it with its start page.
    if (!key.empty()) {
        const std::string host = m_pServer ? m_pServer->HostForKey(key) : std::string();
        if (host.empty())
            return false;
        parameters["_HOSTGUID"] = json::jobject(host);
        return true;
    }
    if (claimed != kUnnamedHostId)
        return false;
    parameters["_HOSTGUID"] = json::jobject(claimed);
    return true;
}

bool CAPIHandler::doRoute(StringBuffer& path, int method, json::jobject& parameters, std::string& body,
                          boost::shared_ptr<Tallix::Message>& message, CRect& dirty)
{
    static const boost::regex versioned("/([0-9]+\\.[0-9]+\\.[0-9]+)(/.*)", boost::regex::perl);
    const std::string text = utf8Of(path);
    boost::smatch versionMatch;
    const std::string routePath = boost::regex_match(text, versionMatch, versioned) ? versionMatch[2].str() : "";
    if (routePath.empty())
        return false;
    const std::vector<RouteInfo>& routes = m_mRoutes[method];
    const RouteInfo* chosen = nullptr;
    boost::smatch match;
    for (const RouteInfo& route : routes) {
        if (boost::regex_match(routePath, match, route.compiled)) {
            chosen = &route;
            break;
        }
    }
    if (!chosen)
        return false;
    bool batch = false;
    for (size_t group = 1; group < match.size(); ++group) {
        const std::string& name = chosen->names.at(group - 1);
        parameters[name] = json::jobject(match[group].str());
        if (name == "id" && match[group].str() == "batch")
            batch = true;
    }
    const std::string key = parameters["_HOSTKEY"].stringValue();
    parameters.removeProperty("_HOSTKEY");
    if (!identifyHost(parameters, key) || !canAccessAPI(message, parameters, chosen->flags)) {
        if (message) {
            message->StatusCode = 500;
            setReplyText(message, "Cannot access API");
        }
        return true;
    }
    if (chosen->flags & kRouteServerThread) {
        execRoute(*chosen, parameters, batch, body, message, dirty);
        return true;
    }
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IDocumentUIState> state = document ? document->GetDocUIState() : nullptr;
    IPerformOnMainThread* channel = state ? state->GetPerformOnMainThread() : nullptr;
    if (!channel)
        return false;
    const RouteInfo route = *chosen;
    channel->performOnMainThread([&, route] { execRoute(route, parameters, batch, body, message, dirty); },
                                 IPerformOnMainThread::WaitUntilDone, state->getPerformOnMainThreadTarget());
    return true;
}

bool CAPIHandler::canAccessAPI(const boost::shared_ptr<Tallix::Message>&, const json::jobject& parameters,
                               unsigned long flags)
{
    const unsigned long required = flags & kRouteAccessBits;
    if (required == 0)
        return true;
    unsigned long level = 0;
    if (!m_pServer || !m_pServer->GetAddonAccessLevel(parameters["_HOSTGUID"].stringValue(), level))
        return false;
    level &= kRouteAccessBits;
    if (level == 0)
        return false;
    return (required & (level | (level - 1))) != 0;
}

void CAPIHandler::runRoute(const RouteInfo& route, json::jobject& parameters, const json::jobject& input,
                           const boost::shared_ptr<CAutoUndoCommandForSDK>& undo,
                           boost::shared_ptr<Tallix::Message>& message, CRect& dirty, RouteStatus& status,
                           json::jobject& result)
{
    RouteData data(message, parameters, undo, route.flags);
    data.body = input;
    status = route.function(parameters, data);
    if (!data.dirtyRect.IsRectEmpty())
        dirty.UnionRect(&dirty, &data.dirtyRect);
    result = data.result;
}

void CAPIHandler::execRoute(RouteInfo route, json::jobject& parameters, bool batch, std::string& body,
                            boost::shared_ptr<Tallix::Message>& message, CRect& dirty)
{
    boost::shared_ptr<CAutoUndoCommandForSDK> undo;
    const json::jobject host = static_cast<const json::jobject&>(parameters)["_HOSTGUID"];
    if ((route.flags & kRouteAutoUndo) && host)
        undo.reset(new CAutoUndoCommandForSDK(MakeWideStringFromUTF8String(CAtlStringA(host.stringValue().c_str())),
                                              static_cast<tagUNDOREDOTYPE>(0)));
    RouteStatus status(200, CAtlString());
    std::string reply;
    if (batch) {
        const bool get = message && GetRouteMethod(message) == Tallix::Methods::GET;
        // Read without adding members to the caller's parameters.
        const json::jobject& given = parameters;
        const json::jobject ids = json::parse(get ? given["_queryStringParams"]["ids"].stringValue() : body);
        std::vector<std::pair<std::string, int>> names;
        ids.enumerate(names);
        json::jobject results = json::parse("{}");
        RouteStatus failure(200, CAtlString());
        for (const auto& name : names) {
            parameters["id"] = json::jobject(name.first);
            json::jobject result;
            RouteStatus one;
            runRoute(route, parameters, ids[name.first], undo, message, dirty, one, result);
            if (one.code == 200) {
                results[name.first] = result;
            } else {
                // Every id's outcome is reported, and the request fails
                // when any of them did.
                json::jobject error;
                error["status"] = json::jobject(one.code);
                error["message"] = json::jobject(one.text);
                results[name.first] = error;
                if (failure.code == 200)
                    failure = one;
            }
        }
        status = failure;
        reply = results.toString();
    } else {
        const json::jobject input = (route.flags & kRouteJson) ? json::parse(body) : json::jobject();
        json::jobject result;
        runRoute(route, parameters, input, undo, message, dirty, status, result);
        if (route.flags & kRouteJson)
            reply = result.toString();
    }
    if (!message)
        return;
    message->StatusCode = status.code;
    if (batch)
        setReplyText(message, reply);
    else if (status.code != 200)
        setReplyText(message, utf8Of(status.text));
    else if (route.flags & kRouteJson)
        setReplyText(message, reply);
}

COrvelDirectoryPath CAPIHandler::GetHostPath(std::string hostId, bool withDataSubfolder, bool installFolder)
{
    if (hostId == kUnnamedHostId)
        return COrvelDirectoryPath::GetTempFileDirectoryPath();
    COrvelDirectoryPath folder = m_pServer ? m_pServer->GetHostFolder(hostId, installFolder) : COrvelDirectoryPath();
    if (folder.IsEmptyPath() || !folder.DirectoryExists())
        return COrvelDirectoryPath();
    if (withDataSubfolder)
        folder.AddDirectoryToPath(CAtlString(L"_fs"));
    return folder;
}

CAtlString CAPIHandler::getAnnotationGuid(boost::shared_ptr<Tallix::Message>& message)
{
    const std::string guid = queryParameter(message, u"guid");
    if (!guid.empty())
        return MakeWideStringFromUTF8String(CAtlStringA(guid.c_str()));
    const std::string path = message && message->Url ? utf8Of(message->Url->Path) : std::string();
    static const boost::regex widget("annotation\\.((?:[a-z][a-z]*[0-9]+[a-z0-9]*))", boost::regex::perl);
    boost::smatch match;
    if (boost::regex_search(path, match, widget))
        return MakeWideStringFromUTF8String(CAtlStringA(match[1].str().c_str()));
    const size_t at = path.find("/annotation/");
    if (at == std::string::npos)
        return CAtlString();
    const size_t from = at + 12;
    const size_t end = path.find('/', from);
    if (end == std::string::npos)
        return CAtlString();
    return MakeWideStringFromUTF8String(CAtlStringA(path.substr(from, end - from).c_str()));
}

IAnnotation4Base* CAPIHandler::getAnnotation(boost::shared_ptr<Tallix::Message>& message)
{
    CAtlString guid = getAnnotationGuid(message);
    return guid.IsEmpty() ? nullptr : FOMInterface::getAnnotationByGuid(guid);
}

CPatternHandler::CPatternHandler(const boost::shared_ptr<CAPIServer>& server, const char* pattern)
    : CAPIHandler(server), m_sPattern(pattern)
{
}

bool CPatternHandler::canRoute()
{
    return true;
}

StringBuffer CPatternHandler::Path()
{
    return m_sPattern;
}
