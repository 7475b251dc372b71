// The add-on server: the HTTP and WebSocket endpoint on the loopback
// interface through which widgets and add-ons reach the open document. It
// owns the HTTP server, numbers the WebSocket connections with channel ids
// and dispatches requests and frames to the route handlers. Only pages of
// its own origin may call it: requests and upgrades naming another host or
// origin are refused, so that other web pages cannot drive the document.
#pragma once

#include "AtlString.h"
#include "stringbuffer.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class CRect;
class COrvelDirectoryPath;

// What the server asks of the add-on handler: an add-on's access level
// (0x8000 "addon", 0x8000000 "restricted") and its folders.
class CWidgetHandler;
class CAddonHandler;
class EnumStringHelper;

class IAddonRegistry
{
public:
    virtual ~IAddonRegistry() {}
    // False for an id that names no add-on.
    virtual bool getAccessLevel(const std::string& id, unsigned long& level) = 0;
    // The add-on's install folder or its data folder; empty when none.
    virtual COrvelDirectoryPath getHostFolder(const std::string& id, bool installFolder) = 0;
};

namespace Tallix {
class Client;
class Message;
class Server;
class WSData;
}

class CAPIServer : public boost::enable_shared_from_this<CAPIServer>
{
public:
    typedef boost::shared_ptr<Tallix::Server> ServerPtr;
    typedef boost::shared_ptr<Tallix::Client> ClientPtr;
    typedef boost::shared_ptr<Tallix::Message> MessagePtr;
    typedef boost::shared_ptr<Tallix::WSData> WSDataPtr;

    static constexpr int DefaultPort = 25899;
    // How long Start waits for the HTTP server to listen or give up.
    static constexpr int StartSeconds = 30;

    // Listens first on `port` of 127.0.0.1, else on a port the system picks.
    explicit CAPIServer(int port = DefaultPort);
    CAPIServer(const CAPIServer&) = delete;
    CAPIServer& operator=(const CAPIServer&) = delete;
    ~CAPIServer();

    // Builds the route handlers and waits until the HTTP server listens or
    // has failed; true when it listens. Must be owned by a shared pointer.
    bool Start();
    // Start in two halves, so that the caller can do other work while the
    // HTTP server's daemon comes up: the first returns at once (false
    // without an HTTP server), the second waits as Start does (at once
    // when no start was begun).
    bool BeginStart();
    bool FinishStart();
    void Stop();
    // The listening port; -1 when there is none.
    int GetPort() const;

    // Pushes one text frame to the WebSocket connection of a channel id;
    // nothing for a channel that is not open.
    void sendMessageThroughWebSocket(int channel, Tallix::StringBuffer text);
    // The same text to several channels, in the order given: converted and
    // framed once, the channel table looked up once.
    void sendMessageToChannels(const std::vector<int>& channels, Tallix::StringBuffer text);

    void RequestReceived(ServerPtr& server, ClientPtr& client, MessagePtr& message);
    void WSDataReceived(ServerPtr& server, ClientPtr& client, WSDataPtr& data);
    void StateChanged(ServerPtr& server);

    // "http://127.0.0.1:" and the port.
    static Tallix::StringBuffer OwnOrigin(int port);
    // The origin that the replies to this request allow: the request's own
    // when it is ours, else ours.
    Tallix::StringBuffer AllowedOrigin(const MessagePtr& message) const;
    // A Host header of ours (or none) and an Origin of ours (or none).
    bool IsOwnCaller(const Tallix::StringBuffer& host, const Tallix::StringBuffer& origin) const;
    // A WebSocket upgrade of our origin and host carrying a host key we
    // issued; the HTTP server refuses every other with 403.
    bool AcceptsUpgrade(const Tallix::WSData& opening) const;

    // The secret a widget or add-on host presents with every request
    // ("X-Host-Key" header or "hostkey" query parameter) and WebSocket
    // handshake ("hostkey" in its path); served with its start page. One
    // per host, made at first asking.
    std::string IssueHostKey(const std::string& host);
    // The host a key was issued to; empty for an unknown key.
    std::string HostForKey(const std::string& key) const;

    // The widget file server made when the HTTP server last started; null
    // before that.
    boost::shared_ptr<CWidgetHandler> GetWidgetHandler() const;
    // The add-on file server and add-on registry made with it; null before.
    boost::shared_ptr<CAddonHandler> GetAddonHandler() const;
    // False without an add-on handler.
    bool GetGalixAddonId(CAtlString& id) const;

    void SetAddonRegistry(const boost::shared_ptr<IAddonRegistry>& registry);
    // False without a registry or for an unknown add-on.
    bool GetAddonAccessLevel(const std::string& id, unsigned long& level) const;
    COrvelDirectoryPath GetHostFolder(const std::string& id, bool installFolder) const;

private:
    void AnswerCrossDomainPolicy(MessagePtr& message) const;
    void DispatchToHandlers(MessagePtr& message);
    // Makes the widget and add-on file servers for the port now listened
    // on; the add-on handler also answers the add-on access checks.
    void StartFileServers();
    // True when a file server took the request (it answered 200 or 404).
    bool ServeFile(MessagePtr& message);
    // Asks the views of the current page to repaint the area that the
    // routes changed; nothing without a document or for an empty area.
    void RedrawChangedArea(const CRect& dirty);

    std::mutex m_startLock;
    std::condition_variable m_startCondition;
    bool m_bStateReported;
    // A FinishStart with no start begun has nothing to wait for.
    bool m_bStartBegun = false;
    ServerPtr m_pHttpServer;
    std::map<std::pair<ClientPtr, int>, int> m_mChannels;
    // The same table the other way: channel id to connection and its own
    // channel number.
    std::map<int, std::pair<ClientPtr, int>> m_mChannelTargets;
    int m_iLastChannel;
    mutable boost::recursive_mutex m_channelLock;
    int m_iFirstPort;
    mutable std::mutex m_hostLock;
    std::map<std::string, std::string> m_mHostForKey;
    std::map<std::string, std::string> m_mKeyForHost;
    boost::shared_ptr<IAddonRegistry> m_pAddonRegistry;
    mutable std::mutex m_fileServerLock;
    boost::shared_ptr<CWidgetHandler> m_pWidgetHandler;
    boost::shared_ptr<CAddonHandler> m_pAddonHandler;
    // The word tables of the routes, published as pEnumStringHelper_G.
    std::unique_ptr<EnumStringHelper> m_pEnumStrings;
    boost::signals2::connection m_requestSlot;
    boost::signals2::connection m_stateSlot;
    boost::signals2::connection m_webSocketSlot;
};
