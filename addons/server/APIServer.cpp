/*
 * Answers HTTP requests and WebSocket events on a loopback port and turns them into calls on route
 * handlers and file servers. BeginStart connects the slots and starts listening, StateChanged
 * builds the file servers once the port is known, and FinishStart waits for that report. Requests
 * and socket events both run under FSSDK::Server::lastDocumentLock, so one at a time touches the
 * document, and Stop takes the same lock before it releases the handlers. Smaller mutexes guard
 * the start flag, the channel tables, the file server pointers and the host keys with the add-on
 * registry; they are held for table access, not while handlers run.
 */
#include "APIServer.h"

#include "APIHandler.h"
#include "EnumStringHelper.h"
#include "FSSDKServer.h"
#include "HandlerFactory.h"
#include "AddonHandler.h"
#include "WidgetHandler.h"

#include "FOMInterface.h"

#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPerformOnMainThread.h"

#include "AtlGeometry.h"
#include "UnixWinEmul.h"
#include "content.h"
#include "format.h"
#include "message.h"
#include "server.h"
#include "websocketsupport.h"

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include "orvelfileutils.h"

#include <chrono>
#include <random>
#include <stdexcept>

using Tallix::StringBuffer;
using Tallix::U16;

namespace {

// The "#" in the patterns prints the digits without grouping: port 25899 gives "25899", where a
// plain number argument could give "25,899" and spoil a URL. A pattern may use argument 0 more
// than once.
StringBuffer FormatWithPort(const char16_t* pattern, int port)
{
    const icu::Formattable argument(port);
    return Tallix::MessageFormat(U16(pattern), &argument, 1);
}

// The text followed by the port's digits: what "{0,number,#}" gives, made
// without parsing a message format on every request.
StringBuffer WithPort(const char* text, int port)
{
    return StringBuffer((std::string(text) + std::to_string(port)).c_str());
}

// A message without a Request reads as an empty header, which IsOwnCaller accepts like an absent
// one.
StringBuffer RequestHeader(const CAPIServer::MessagePtr& message, const char16_t* name)
{
    if (!message->Request)
        return StringBuffer();
    const Tallix::Header::Collection& headers = message->Request->Headers;
    return headers[U16(name)];
}

// The "hostkey" parameter of a request target's query; empty without one.
std::string HostKeyInTarget(const StringBuffer& target)
{
    std::string text;
    target.toUTF8String(text);
    const size_t query = text.find('?');
    if (query == std::string::npos)
        return std::string();
    // Each turn stands on the '?' or an '&' and tests the name just after it, so "xhostkey=" does
    // not match. For "/ws?a=1&hostkey=ab12#x" the second turn matches and the value runs up to
    // '#', giving "ab12". With no later '&' or '#' the count is huge and substr stops at the end
    // of the text. The value is not percent-decoded; issued keys are plain hex digits and need
    // none.
    for (size_t at = query; at != std::string::npos; at = text.find('&', at + 1)) {
        if (text.compare(at + 1, 8, "hostkey=") == 0)
            return text.substr(at + 9, text.find_first_of("&#", at + 9) - (at + 9));
    }
    return std::string();
}

void SetBody(CAPIServer::MessagePtr& message, const StringBuffer& text)
{
    message->Response->Content.reset(new Tallix::Content(static_cast<const unsigned short*>(text)));
}

} // namespace

// Nothing listens yet. The word tables are published here through a global pointer, so with
// several servers alive the latest one built provides them.
CAPIServer::CAPIServer(int port)
    : m_bStateReported(false),
      m_pHttpServer(new Tallix::Server(true, nullptr, nullptr)),
      m_iLastChannel(0),
      m_iFirstPort(port),
      m_pEnumStrings(new EnumStringHelper)
{
    pEnumStringHelper_G = m_pEnumStrings.get();
}

CAPIServer::~CAPIServer()
{
    // The check and the slots capture this, and the HTTP server is held by a shared pointer that
    // may have other owners, so they are cut before the members go.
    if (m_pHttpServer)
        m_pHttpServer->SetUpgradeCheck(Tallix::Server::UpgradeCheck());
    m_requestSlot.disconnect();
    m_stateSlot.disconnect();
    m_webSocketSlot.disconnect();
    // Cleared only while it still points to this server's tables; a server built later may have
    // published its own.
    if (pEnumStringHelper_G == m_pEnumStrings.get())
        pEnumStringHelper_G = nullptr;
}

bool CAPIServer::Start()
{
    return BeginStart() && FinishStart();
}

bool CAPIServer::BeginStart()
{
    if (!m_pHttpServer)
        return false;
    // shared_from_this needs a shared pointer that already owns the server, so this cannot move
    // into the constructor. The handlers are set up before listening begins, so that the first
    // request finds its routes.
    HandlerFactory::Instance().SetupHandlers(shared_from_this());
    m_requestSlot = m_pHttpServer->RequestReceived.connect(
        [this](ServerPtr& server, ClientPtr& client, MessagePtr& message) { RequestReceived(server, client, message); });
    // Connected before Start is called below, or a quick state change would be missed and
    // FinishStart would wait out its full time.
    m_stateSlot = m_pHttpServer->StateChanged.connect([this](ServerPtr& server) { StateChanged(server); });
    m_webSocketSlot = m_pHttpServer->WSDataReceived.connect(
        [this](ServerPtr& server, ClientPtr& client, WSDataPtr& data) { WSDataReceived(server, client, data); });
    // The server owns the HTTP server, so the check never outlives it.
    m_pHttpServer->SetUpgradeCheck([this](const Tallix::WSData& opening) { return AcceptsUpgrade(opening); });
    {
        // The flag is reset before the start, so a report from an earlier run cannot satisfy the
        // coming wait. The lock is let go before Start because StateChanged takes it too, and the
        // mutex is not recursive.
        std::lock_guard<std::mutex> hold(m_startLock);
        m_bStateReported = false;
        m_bStartBegun = true;
    }
    m_pHttpServer->Start(FormatWithPort(u"http://127.0.0.1:{0,number,#}/", m_iFirstPort), true);
    return true;
}

bool CAPIServer::FinishStart()
{
    if (!m_pHttpServer)
        return false;
    // Bounded: a start that neither listens nor reports must not hold the
    // GUI thread for ever.
    std::unique_lock<std::mutex> wait(m_startLock);
    // The predicate covers a report that came before the wait began as well as a spurious wake-up.
    // wait_for releases the lock while it sleeps, which lets StateChanged set the flag.
    if (m_bStartBegun)
        m_startCondition.wait_for(wait, std::chrono::seconds(StartSeconds), [this] { return m_bStateReported; });
    // The flag says only that the start ended, in success or failure, so the result is read from
    // the server's state. After a timeout this also gives false unless the server is listening by
    // then.
    return m_pHttpServer->State == Tallix::ServerStates::Started;
}

// Handles the end of a start: Started builds the file servers, Stopped may drop the state slot,
// and both wake FinishStart. Any other state is a step on the way and returns without waking it.
void CAPIServer::StateChanged(ServerPtr& server)
{
    const Tallix::ServerStates::Enumeration state = server->State;
    if (state == Tallix::ServerStates::Started) {
        ATLTRACE("Server started on port: %i.\n", GetPort());
        // Done before the flag is set below, so a caller woken by this report finds the widget and
        // add-on handlers in place.
        StartFileServers();
    } else if (state == Tallix::ServerStates::Stopped) {
        if (server->Exception == Tallix::SocketExceptions::PortOccupied)
            m_stateSlot.disconnect();
    } else {
        return;
    }
    // Every end of a start wakes it, not only a listening socket or an
    // occupied port.
    std::lock_guard<std::mutex> hold(m_startLock);
    m_bStateReported = true;
    m_startCondition.notify_all();
}

// Shuts down in a fixed order: cut off new events, stop the HTTP server, wait a bounded time, then
// drop the handlers under the document lock. The state slot stays connected. Issued host keys are
// kept, so a host gets the same key after a restart of this object.
void CAPIServer::Stop()
{
    if (!m_pHttpServer)
        return;
    m_requestSlot.disconnect();
    m_webSocketSlot.disconnect();
    m_pHttpServer->Stop(5);
    // Waits without holding lastDocumentLock, since a request in progress needs that lock to
    // finish.
    m_pHttpServer->BlockUntil(Tallix::ServerStates::Stopped, StartSeconds);
    // A request still being handled uses the handlers until it lets go.
    std::lock_guard<FairMutex> hold(FSSDK::Server::lastDocumentLock);
    HandlerFactory::Release();
    boost::shared_ptr<CAddonHandler> addons;
    {
        std::lock_guard<std::mutex> files(m_fileServerLock);
        m_pWidgetHandler.reset();
        // The handler is moved out so that it can be compared with the registry below after this
        // lock is released; the two mutexes are not nested here.
        addons.swap(m_pAddonHandler);
    }
    std::lock_guard<std::mutex> hosts(m_hostLock);
    // The add-on handler is also the registry after a normal start. A registry put in its place
    // through SetAddonRegistry is left alone.
    if (addons && m_pAddonRegistry == addons)
        m_pAddonRegistry.reset();
}

int CAPIServer::GetPort() const
{
    if (!m_pHttpServer)
        return -1;
    const boost::shared_ptr<Tallix::Address> address = m_pHttpServer->Address;
    return address ? address->Port : -1;
}

StringBuffer CAPIServer::OwnOrigin(int port)
{
    return WithPort("http://127.0.0.1:", port);
}

bool CAPIServer::IsOwnCaller(const StringBuffer& host, const StringBuffer& origin) const
{
    const int port = GetPort();
    const StringBuffer ownHosts[] = {WithPort("127.0.0.1:", port), WithPort("localhost:", port)};
    auto ours = [&](const StringBuffer& text, const char16_t* prefix) {
        for (const StringBuffer& own : ownHosts) {
            StringBuffer expected = StringBuffer(U16(prefix)) + own;
            if (text.caseCompare(expected, U_FOLD_CASE_DEFAULT) == 0)
                return true;
        }
        return false;
    };
    return (host.isEmpty() || ours(host, u"")) && (origin.isEmpty() || ours(origin, u"http://"));
}

// Runs before a connection is switched to WebSocket. A target without the parameter looks up an
// empty key, which matches no issued key as those have 32 digits.
bool CAPIServer::AcceptsUpgrade(const Tallix::WSData& opening) const
{
    // As for requests, and the event routes need the key of a host we
    // served: anything else is refused before the switch, not left open
    // without a channel.
    return IsOwnCaller(opening.Host, opening.Origin) && !HostForKey(HostKeyInTarget(opening.Url)).empty();
}

StringBuffer CAPIServer::AllowedOrigin(const MessagePtr& message) const
{
    const StringBuffer origin = RequestHeader(message, u"Origin");
    if (!origin.isEmpty() && IsOwnCaller(StringBuffer(), origin))
        return origin;
    return OwnOrigin(GetPort());
}

// Tries the answers in order: refusal, cross-domain policy, file servers, route handlers. The
// first that applies ends the request, so a path claimed by a file server does not reach a route.
void CAPIServer::RequestReceived(ServerPtr&, ClientPtr&, MessagePtr& message)
{
    Tallix::Header::Collection& headers = message->Response->Headers;
    // Set before any decision, so that refusals and errors carry these headers too. The content
    // type is a default that later steps may replace.
    headers[U16(u"Access-Control-Allow-Origin")] = AllowedOrigin(message);
    headers[U16(u"Content-Type")] = StringBuffer("text/plain");
    std::lock_guard<FairMutex> hold(FSSDK::Server::lastDocumentLock);
    if (!IsOwnCaller(RequestHeader(message, u"Host"), RequestHeader(message, u"Origin"))) {
        message->StatusCode = 403;
        SetBody(message, StringBuffer("Requests from other origins are refused"));
        return;
    }
    const StringBuffer path = message->Url ? message->Url->Path : StringBuffer();
    if (message->Method == Tallix::Methods::GET && path.startsWith(StringBuffer("/crossdomain.xml"))) {
        AnswerCrossDomainPolicy(message);
        return;
    }
    if (ServeFile(message))
        return;
    // A failing route must not end the daemon thread, and with it the
    // program: the caller gets a 500 instead.
    try {
        DispatchToHandlers(message);
    } catch (const std::exception& failure) {
        ATLTRACE("Route failed: %s\n", failure.what());
        message->StatusCode = 500;
        SetBody(message, StringBuffer("Internal error"));
    }
}

// Runs when the server reports Started, because the handlers need the real port, which may differ
// from the one first asked for. A later start replaces both handlers.
void CAPIServer::StartFileServers()
{
    boost::shared_ptr<CWidgetHandler> widgets(new CWidgetHandler(GetPort(), HandlerFactory::Instance().GetVersions()));
    boost::shared_ptr<CAddonHandler> addons(new CAddonHandler(GetPort(), HandlerFactory::Instance().GetVersions()));
    // The server owns the handlers, so they never outlive it.
    const auto issuer = [this](const std::string& host) { return IssueHostKey(host); };
    // The key issuer is set before the handlers are published below, so no request meets a handler
    // without one.
    widgets->SetHostKeyIssuer(issuer);
    addons->SetHostKeyIssuer(issuer);
    {
        std::lock_guard<std::mutex> hold(m_fileServerLock);
        m_pWidgetHandler = widgets;
        m_pAddonHandler = addons;
    }
    SetAddonRegistry(addons);
}

// Returns a shared pointer copied under the lock, so the handler stays alive for the caller even
// if Stop or a new start replaces the member meanwhile.
boost::shared_ptr<CWidgetHandler> CAPIServer::GetWidgetHandler() const
{
    std::lock_guard<std::mutex> hold(m_fileServerLock);
    return m_pWidgetHandler;
}

boost::shared_ptr<CAddonHandler> CAPIServer::GetAddonHandler() const
{
    std::lock_guard<std::mutex> hold(m_fileServerLock);
    return m_pAddonHandler;
}

bool CAPIServer::GetGalixAddonId(CAtlString& id) const
{
    // The handler's presence is just a gate; the lookup itself is a static function.
    return GetAddonHandler() && CAddonHandler::GetGalixAddonId(id);
}

// Widgets are asked before add-ons, so a path both would claim goes to the widget handler. Until
// StartFileServers has published them the pointers are null and the request falls through to the
// routes.
bool CAPIServer::ServeFile(MessagePtr& message)
{
    const boost::shared_ptr<CWidgetHandler> widgets = GetWidgetHandler();
    if (widgets && widgets->IsWidgetRequest(message)) {
        widgets->HandleRequest(message);
        return true;
    }
    const boost::shared_ptr<CAddonHandler> addons = GetAddonHandler();
    if (addons && addons->IsAddonRequest(message)) {
        addons->HandleRequest(message);
        return true;
    }
    return false;
}

void CAPIServer::AnswerCrossDomainPolicy(MessagePtr& message) const
{
    // Only the loopback names: a policy open to every domain would let any
    // site's plug-in content call the server.
    static const char16_t pattern[] =
        u"<?xml version=\"1.0\"?><!DOCTYPE cross-domain-policy SYSTEM "
        u"\"http://www.adobe.com/xml/dtds/cross-domain-policy.dtd\"><cross-domain-policy>"
        u"    <allow-access-from domain=\"127.0.0.1\" secure=\"false\" to-ports=\"{0,number,#}\"/>"
        u"    <allow-access-from domain=\"localhost\" secure=\"false\" to-ports=\"{0,number,#}\"/>"
        u"</cross-domain-policy>";
    // Both entries name the port in use, as argument 0 fills both placeholders.
    SetBody(message, FormatWithPort(pattern, GetPort()));
    message->Response->Headers[U16(u"Content-Type")] = StringBuffer("text/xml");
    message->StatusCode = 200;
}

// Gives the message to every handler found for the path, so with several matches the last status
// set stands. A handler that cannot route answers OPTIONS itself and gets 405 for other methods.
// With no match the status is left as it was.
void CAPIServer::DispatchToHandlers(MessagePtr& message)
{
    StringBuffer path = message->Url ? message->Url->Path : StringBuffer();
    // Starts empty and is passed to each route to collect changed areas, so the page is redrawn
    // once after the loop.
    CRect dirty(0, 0, 0, 0);
    const bool options = message->Method == Tallix::Methods::OPTIONS;
    for (const HandlerFactory::HandlerPtr& handler : HandlerFactory::Instance().GetHandlers(path)) {
        if (handler->canRoute() && options) {
            message->StatusCode = 200;
            CAPIHandler::SetOptionsHeaders(message, AllowedOrigin(message));
        } else if (handler->canRoute()) {
            handler->doRouteForMessage(message, dirty);
        } else if (options) {
            handler->OnOptions(message);
        } else {
            message->StatusCode = 405;
        }
    }
    RedrawChangedArea(dirty);
}

// Translates a connection's own channel number into an id unique across connections, then passes
// the event to the routes. Opened creates the id, later events look it up, Closed removes it. The
// lock on the tables is released while the routes run.
void CAPIServer::WSDataReceived(ServerPtr&, ClientPtr& client, WSDataPtr& data)
{
    std::lock_guard<FairMutex> hold(FSSDK::Server::lastDocumentLock);
    const HandlerFactory::HandlerList handlers = HandlerFactory::Instance().GetHandlers(data->Url);
    if (handlers.empty())
        return;
    // The number alone is not enough: two clients may both use channel 1, so the client is part of
    // the key.
    const std::pair<ClientPtr, int> key(client, data->Channel);
    int channel = 0;
    {
        boost::lock_guard<boost::recursive_mutex> channels(m_channelLock);
        if (data->Kind == Tallix::WSData::Opened) {
            // A connection from another page gets no channel, so none of
            // its events reach a route and nothing is pushed to it.
            if (!IsOwnCaller(data->Host, data->Origin))
                return;
            // The first connection gets 1, the next 2. Ids are not reused after a close, so a late
            // push to an old id cannot reach a newer connection.
            channel = ++m_iLastChannel;
            m_mChannels[key] = channel;
            m_mChannelTargets[channel] = key;
        } else {
            const auto found = m_mChannels.find(key);
            // A connection that was given no channel at opening ends here, so its frames are
            // dropped.
            if (found == m_mChannels.end())
                return;
            channel = found->second;
        }
    }
    CRect dirty(0, 0, 0, 0);
    try {
        for (const HandlerFactory::HandlerPtr& handler : handlers)
            handler->doRouteForWebSocket(channel, data, dirty);
    } catch (const std::exception& failure) {
        // As for requests: the event is lost, the program goes on.
        ATLTRACE("WebSocket route failed: %s\n", failure.what());
    }
    // Removed after the routes have seen the Closed event, so the id is still valid while they
    // clean up. Coming after the catch, this also happens when a route failed. Both tables must
    // change together.
    if (data->Kind == Tallix::WSData::Closed) {
        boost::lock_guard<boost::recursive_mutex> channels(m_channelLock);
        m_mChannels.erase(key);
        m_mChannelTargets.erase(channel);
    }
    RedrawChangedArea(dirty);
}

void CAPIServer::sendMessageThroughWebSocket(int channel, StringBuffer text)
{
    sendMessageToChannels(std::vector<int>{channel}, text);
}

// Picks the targets under the lock, then writes without it. Unknown ids are skipped and the rest
// still get the text; an id listed twice gets it twice. The copied client pointers keep the
// connections alive during the writes.
void CAPIServer::sendMessageToChannels(const std::vector<int>& channels, StringBuffer text)
{
    std::vector<std::pair<ClientPtr, int>> targets;
    targets.reserve(channels.size());
    {
        boost::lock_guard<boost::recursive_mutex> hold(m_channelLock);
        for (int channel : channels) {
            const auto found = m_mChannelTargets.find(channel);
            if (found == m_mChannelTargets.end()) {
                ATLTRACE("Unable to send data through websocket. Missing pair client/id");
                continue;
            }
            if (found->second.first)
                targets.push_back(found->second);
        }
    }
    if (targets.empty())
        return;
    // Written outside the table's lock: each connection guards its own
    // writes, and a connection that closed meanwhile takes nothing.
    const Tallix::WebSocketTextFrame frame(text);
    for (const std::pair<ClientPtr, int>& target : targets)
        target.first->WriteThroughWebSocket(target.second, frame);
}

// Both callers still hold lastDocumentLock while this runs. An area of zero width or height, such
// as the starting (0,0,0,0), ends it at once.
void CAPIServer::RedrawChangedArea(const CRect& dirty)
{
    if (dirty.IsRectEmpty())
        return;
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    INotePageModel* page = document ? FOMInterface::getCurrentPageModel() : nullptr;
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (!page || !notifier)
        return;
    // Copied into plain values, so the redraw does not depend on the page model or on the caller's
    // rectangle.
    const PAGE_ID id = page->GetUniquePageID();
    const tagRECT area = dirty;
    // The pair an object's own redraw fires. The views repaint on the GUI
    // thread, as the routes run there: widgets must not be touched from a
    // daemon thread.
    const auto redraw = [notifier, id, area] {
        notifier->RefreshScreen(id, area);
        notifier->PageRectInvalidated(id, nullptr);
    };
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    IPerformOnMainThread* channel = state ? state->GetPerformOnMainThread() : nullptr;
    if (channel)
        channel->performOnMainThread(redraw, IPerformOnMainThread::WaitUntilDone, state->getPerformOnMainThreadTarget());
    else
        redraw();
}

// Lookup and insertion share one lock, so two threads asking for the same host get the same key.
// The two maps mirror each other and must be filled together.
std::string CAPIServer::IssueHostKey(const std::string& host)
{
    std::lock_guard<std::mutex> hold(m_hostLock);
    const auto known = m_mKeyForHost.find(host);
    if (known != m_mKeyForHost.end())
        return known->second;
    std::random_device random;
    static const char digits[] = "0123456789abcdef";
    std::string key;
    // Each hex digit holds 4 random bits, 32 of them 128 bits. The remainder by 16 keeps the
    // digits evenly likely, as the generator's range is a power of two.
    for (int i = 0; i < 32; ++i)
        key += digits[random() % 16];
    m_mKeyForHost[host] = key;
    m_mHostForKey[key] = host;
    return key;
}

std::string CAPIServer::HostForKey(const std::string& key) const
{
    std::lock_guard<std::mutex> hold(m_hostLock);
    const auto found = m_mHostForKey.find(key);
    return found == m_mHostForKey.end() ? std::string() : found->second;
}

void CAPIServer::SetAddonRegistry(const boost::shared_ptr<IAddonRegistry>& registry)
{
    std::lock_guard<std::mutex> hold(m_hostLock);
    m_pAddonRegistry = registry;
}

// The registry is copied under the lock and asked outside it. The add-on handler may serve as
// registry and can call IssueHostKey, which takes the same non-recursive mutex.
bool CAPIServer::GetAddonAccessLevel(const std::string& id, unsigned long& level) const
{
    boost::shared_ptr<IAddonRegistry> registry;
    {
        std::lock_guard<std::mutex> hold(m_hostLock);
        registry = m_pAddonRegistry;
    }
    return registry && registry->getAccessLevel(id, level);
}

// The id's prefix picks the source: "annotation.12" goes to the widget handler, "my.annotation.12"
// to the add-on registry. For widgets installFolder plays no part. Without the handler or registry
// the path is empty.
COrvelDirectoryPath CAPIServer::GetHostFolder(const std::string& id, bool installFolder) const
{
    // Widgets are hosts too: their folder is the one their object named.
    if (id.rfind("annotation.", 0) == 0) {
        const boost::shared_ptr<CWidgetHandler> widgets = GetWidgetHandler();
        return widgets ? widgets->GetWidgetFolder(CAtlString(id.c_str())) : COrvelDirectoryPath();
    }
    boost::shared_ptr<IAddonRegistry> registry;
    {
        std::lock_guard<std::mutex> hold(m_hostLock);
        registry = m_pAddonRegistry;
    }
    return registry ? registry->getHostFolder(id, installFolder) : COrvelDirectoryPath();
}
