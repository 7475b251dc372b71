// Tallix::Server: the listening end of the HTTP stack, one HTTP/1.1 server
// bound to one URL. It keeps the server's state, its accepted connections,
// cookies, subscriptions and per-path callbacks, and publishes what happens
// on its connections as signals; the socket work is its daemon's. It must be
// owned by a shared pointer before Start or Stop. Also the stack's
// process-wide diagnostic log.
#pragma once

#include "address.h"
#include "callbackmap.h"
#include "client.h"
#include "cookiejar.h"
#include "enumerations.h"
#include "marshaller.h"
#include "stringbuffer.h"
#include "subscription.h"
#include "url.h"

#include <unicode/fmtable.h>

#include <boost/any.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace Tallix {

class ServerDaemon;
class WSData;

class Server : public boost::enable_shared_from_this<Server>
{
public:
    typedef CallbackMap<StringBuffer, const unsigned short*,
                        void(boost::shared_ptr<Server>&, boost::shared_ptr<Client>&, boost::shared_ptr<Message>&)>
        RequestCallbacks;

    // Without a certificate both paths stay empty and the key is ignored.
    Server(bool direct, const unsigned short* certificatePath, const unsigned short* privateKeyPath);
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    // Stops the server as Stop(5) does, but raises nothing: no owner is left
    // to hand the server to.
    virtual ~Server();

    // Aborts what runs, then starts again on the URL. Returns once the
    // daemon's thread runs; StateChanged or BlockUntil tell the outcome.
    void Start(const unsigned short* url, bool exclusive);
    // Bits: 1 close the listening socket and leave the daemon, 2 disconnect
    // every connection in an orderly way, 4 abort every connection and the
    // daemon at once.
    void Stop(int flags);
    // Waits until State is `state`, the server is Stopped or the time is up;
    // returns State as it then is.
    ServerStates::Enumeration BlockUntil(ServerStates::Enumeration state, double seconds);
    bool WriteThroughWebSocket(const boost::shared_ptr<Client>& client, const int& channel, StringBuffer& text);
    bool WriteThroughWebSocket(const boost::shared_ptr<Client>& client, int channel, const WebSocketTextFrame& frame);

    // How long an accepted connection may take, in seconds, before it is
    // closed: to complete a request's head; to send a body, which after
    // the grace must come at least at the rate floor (bytes a second); to
    // stay without traffic between requests (upgraded WebSockets stay);
    // and, once its last answer is out and sending has ended, to close.
    struct ConnectionLimits {
        double HeadSeconds = 30;
        double BodyGraceSeconds = 30;
        double BodyBytesPerSecond = 1024;
        double KeepAliveSeconds = 90;
        double LingerSeconds = 5;
    };
    void SetLimits(const ConnectionLimits& limits);
    ConnectionLimits Limits() const;

    // Asked with the Opened event (its URL, Origin and Host) before an
    // upgrade is answered; false refuses the upgrade with 403, and no
    // channel opens. Without a check every valid upgrade is answered.
    typedef std::function<bool(const WSData& opening)> UpgradeCheck;
    void SetUpgradeCheck(const UpgradeCheck& check);
    UpgradeCheck GetUpgradeCheck() const;
    // Only the first call makes the monitor; the next Start hands it on.
    void MonitorPerformance(const unsigned short* name);

    // Lines "source: level: text" on the standard error stream, written only
    // up to the level set by Start; off until then.
    class Log
    {
    public:
        enum Enumeration { None = 0, Error = 1, Warning = 2, Information = 3 };

        static void Start(const unsigned short* source, Enumeration level);
        static void Stop();
        // The level set last and, when asked for, the source name.
        static Enumeration Level(StringBuffer* source = nullptr);
        static void Write(Enumeration level, const unsigned short* text);
        // Formats the pattern ("{0}" placeholders) with the arguments and
        // writes the line; nothing when the formatting fails.
        static void Write(Enumeration level, const unsigned short* pattern, const icu::Formattable* arguments,
                          int count);
        static Enumeration Parse(const unsigned short* word);
        static StringBuffer ToString(Enumeration level);
    };

private:
    friend class ServerDaemon;
    typedef boost::unique_lock<boost::recursive_mutex> Lock;

    // 1 when State is `state`, -1 when Stopped instead, else 0.
    int BlockUntilCheck(ServerStates::Enumeration state) const;
    // A shared pointer to this server, or none while it is destroyed.
    boost::shared_ptr<Server> Self();
    void ChangeState(ServerStates::Enumeration state, const boost::shared_ptr<Server>& self);
    // Wakes the waiters and raises StateChanged for the state as it is.
    void AnnounceState(const boost::shared_ptr<Server>& self);
    void RaiseStateChanged(const boost::shared_ptr<Server>& self);
    // Closes the listening socket and leaves the daemon; the lock is held.
    void LeaveDaemon();
    // Leaves and drops a daemon that a stop kept, before a new start.
    void DropDaemon();
    // Joins the daemon's thread and drops the daemon once it can end.
    void JoinDaemon();
    // Takes the aborted connections out of Clients.
    void Forget(const Client::Collection& aborted);

    boost::recursive_mutex lock_;
    std::condition_variable_any condition_;
    // Guards the limits and the upgrade check, read by every connection.
    mutable std::mutex settingsLock_;
    ConnectionLimits limits_;
    UpgradeCheck upgradeCheck_;
    int listeningSocket_;
    bool exclusive_;
    boost::shared_ptr<ServerDaemon> daemon_;
    // The daemon still serves this server, so its thread cannot end.
    bool inDaemon_;
    bool destroying_;
    StringBuffer certificatePath_;
    StringBuffer privateKeyPath_;
    boost::shared_ptr<NetworkPerformanceMonitor> monitor_;

    CookieJar cookies_;
    Subscription::Collection subscriptions_;
    RequestCallbacks callbacks_;
    boost::shared_ptr<Tallix::Url> url_;
    boost::shared_ptr<Tallix::Address> address_;
    ServerStates::Enumeration state_;
    SocketExceptions::Enumeration exception_;
    boost::any tag_;
    boost::shared_ptr<DaemonMarshaller> marshaller_;
    Client::Collection clients_;

public:
    CookieJar& Cookies;
    Subscription::Collection& Subscriptions;
    RequestCallbacks& Callbacks;
    boost::shared_ptr<Tallix::Url>& Url;
    boost::shared_ptr<Tallix::Address>& Address;
    ServerStates::Enumeration& State;
    SocketExceptions::Enumeration& Exception;
    boost::any& Tag;
    boost::shared_ptr<DaemonMarshaller>& Marshaller;
    Client::Collection& Clients;
    const unsigned short* const CertificatePath;
    const unsigned short* const PrivateKeyPath;

    DaemonMarshaller::ServerClientSignal ClientConnected;
    DaemonMarshaller::ServerClientSignal ClientDisconnected;
    DaemonMarshaller::ServerClientSignal ClientIdle;
    DaemonMarshaller::ServerClientMessagePartIntSignal HeadersReceived;
    DaemonMarshaller::ServerClientMessageSignal RequestReceived;
    DaemonMarshaller::ServerClientMessageSignal ResponseSent;
    DaemonMarshaller::ServerClientMessageSignal ResponseReceived;
    DaemonMarshaller::ServerWebSocketMessageSignal WSDataReceived;
    DaemonMarshaller::ServerSignal StateChanged;
    DaemonMarshaller::ServerSignal Heartbeat;
    DaemonMarshaller::ServerClientMessageBoolSignal AuthorizationRequired;
};

} // namespace Tallix
