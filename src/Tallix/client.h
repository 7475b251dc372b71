// Tallix::Client: one HTTP connection of the stack, in either direction. An
// outgoing connection is made by its owner, connected to a URL and sent
// requests through; an accepted one is made by a server's daemon for every
// connection it accepts. The client keeps the connection's state, socket,
// addresses, queues and signals; its daemon does the socket work. Always
// held by a shared pointer.
#pragma once

#include "address.h"
#include "bytebuffer.h"
#include "callbackmap.h"
#include "enumerations.h"
#include "marshaller.h"
#include "url.h"

#include <boost/any.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/weak_ptr.hpp>

#include <chrono>
#include <condition_variable>
#include <list>
#include <vector>

namespace Tallix {

class AuthorizationPackage;
class Content;
class Daemon;
class Message;
class TransportLayerSecurity;
class WebSocketSupport;
class WebSocketTextFrame;

class Client : public boost::enable_shared_from_this<Client>
{
public:
    typedef DaemonMarshaller::ClientSignal ClientSignal;
    typedef DaemonMarshaller::ClientMessageSignal ClientMessageSignal;
    typedef CallbackMap<StringBuffer, const unsigned short*,
                        void(boost::shared_ptr<Client>&, boost::shared_ptr<Message>&)>
        RequestCallbacks;

    // The connections a server keeps, in the order they were added.
    class Collection
    {
    public:
        Collection();
        Collection(const Collection& other);
        Collection& operator=(const Collection& other);

        void Add(boost::shared_ptr<Client>& client);
        // An index at or beyond the end removes nothing.
        void RemoveAt(int index);
        // The index must lie in [0, Count).
        boost::shared_ptr<Client> operator[](int index) const;

        const int& Count;

    private:
        std::vector<boost::shared_ptr<Client>> items_;
        int count_;
    };

    // Where the reader and the writer of the connection are: the received
    // bytes not yet parsed, the bytes being sent, and the message queues.
    class ParseData
    {
    public:
        struct States {
            enum Enumeration {
                Waiting = 0,
                ReadingHeaders = 1,
                ReadingContent = 2,
                ReadingChunkSize = 3,
                ReadingChunkData = 4,
                ReadingChunkEnd = 5,
                SendingContent = 6,
                SendingHead = 7
            };
            static StringBuffer ToString(Enumeration state);
        };

        // What one message may take: a head of more bytes or more lines
        // ends the connection; content beyond the size is refused (413)
        // unless it goes into a download file.
        static constexpr int MaxHeadBytes = 32768;
        static constexpr int MaxHeaderLines = 200;
        // A request line longer than this is refused (414).
        static constexpr int MaxRequestLine = 8192;
        static constexpr int MaxContentInMemory = 64 * 1024 * 1024;

        ParseData();
        // Back to the start of a message in both directions; the queue of
        // messages to send and the receive buffer stay.
        void ResetAll();

        bool in_chunksDone;
        ByteBuffer in_octetStream;
        ByteBuffer out_octetStream;
        int in_start;
        int in_end;
        int in_contentReceived;
        int out_sent;
        int in_contentCapacity;
        int out_octetStreamSize;
        int in_chunkRemaining;
        int in_octetStreamSize;
        // The request being read, or the requests sent and awaiting their
        // responses, oldest first.
        std::list<boost::shared_ptr<Message>> in_messages;
        // Messages queued for the writer, oldest first.
        std::list<boost::shared_ptr<Message>> out_messages;
        States::Enumeration in_state;
        States::Enumeration out_state;
        // The current head's bytes and lines so far.
        int in_headBytes;
        int in_headerLines;
        // A refused request was answered: the rest of the input is ignored
        // and the connection closes once the answer is out.
        bool in_refusing;
        // When the first byte of the head being read arrived; the epoch
        // while no head is under way.
        std::chrono::steady_clock::time_point in_headStarted;
        // When the content of the request being read began, and the last
        // time the connection had nothing under way (for the time limits).
        std::chrono::steady_clock::time_point in_bodyStarted;
        std::chrono::steady_clock::time_point in_idleSince;
        // The answer is out and the sending side shut: what still comes is
        // read and dropped until the peer closes or the time is up, so that
        // the peer reads the answer instead of a reset.
        bool out_closed;
        std::chrono::steady_clock::time_point out_closedAt;
        // The content stage, made with the head so that both go out in one
        // write: the content itself (plain) or its encrypted bytes.
        boost::shared_ptr<Content> out_content;
        ByteBuffer out_sealed;
        // The reader and the writer run on this connection (on some
        // thread): another call returns at once and the running one does
        // its work.
        bool in_reading;
        bool out_writing;
        // Counts the resets, so that a reader or writer that let go of the
        // lock knows whether the connection was reset meanwhile.
        unsigned resets;
    };

    // An outgoing connection. Null certificate and key files mean no TLS
    // client identity.
    Client(bool direct, const unsigned short* certificateFile, const unsigned short* keyFile);
    // A connection that `server`'s daemon accepted on `socket`.
    Client(int socket, boost::shared_ptr<Server>& server, boost::shared_ptr<Daemon>& daemon);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    // Aborts what is left, raising no StateChanged.
    virtual ~Client();

    // Aborts any connection, then starts connecting to the URL on a daemon
    // of its own and returns at once; the outcome shows in State.
    void Connect(const unsigned short* url);
    // Connects again to the current Url.
    void Reconnect();
    // Queues the message's request, writing at once when the connection is
    // idle. False when not Connected or the message was never opened.
    bool Send(boost::shared_ptr<Message>& message);
    // Orderly close: a connected socket is shut down for sending and closes
    // once the peer closes; a pending attempt ends at once. With `dropSlots`
    // the slots of every signal but HeadersReceived and ResponseSent go.
    void Disconnect(bool dropSlots);
    // Closes at once; queued and awaited messages become Uninitialized.
    void Abort(bool dropSlots);
    // Waits until State is `state`, the connection is Disconnected or the
    // time passes; returns State as it then is.
    ClientStates::Enumeration BlockUntil(ClientStates::Enumeration state, double seconds);
    // 1 when State is `state`, -1 when Disconnected instead, else 0.
    int BlockUntilCheck(ClientStates::Enumeration state) const;
    // Sends a text on one of the connection's WebSocket channels; false
    // without WebSocket support, which no outgoing connection has.
    bool WriteThroughWebSocket(int channel, StringBuffer& text);
    bool WriteThroughWebSocket(int channel, const WebSocketTextFrame& frame);
    // The accepted connection's WebSocket support; empty on an outgoing one.
    boost::shared_ptr<WebSocketSupport> WebSocket() const;
    // Only the first call makes the monitor; the next Connect hands it on.
    void MonitorPerformance(const unsigned short* name);
    // Outgoing connection: answers the challenge of the message's 401
    // response through CredentialsRequired and sends the request again;
    // the reader calls it. False while the exchange is not authorised.
    bool Authorized(boost::shared_ptr<Message>& message);
    // Accepted connection, for a request handler: checks the request and
    // is true when it is authorised (the server's AuthorizationRequired
    // decides); false leaves the 401 reply, with a challenge where due, in
    // the message. Every request is checked.
    bool Authorized(boost::shared_ptr<Message>& message, const unsigned short* realm, const unsigned short* domain);

    // Challenges a connection keeps open without an answer.
    static constexpr int MaxPendingPackages = 16;

private:
    friend class Daemon;
    typedef boost::unique_lock<boost::recursive_mutex> Lock;
    typedef std::chrono::steady_clock::time_point TimePoint;

    // Raises StateChanged through the marshaller with the lock released.
    void RaiseStateChanged();
    void DropSlots();
    // Makes a daemon for this client, includes the client and starts it.
    void StartOwnDaemon();
    // Announces Uninitialized on each message, under its own lock.
    static void DropMessages(DaemonMarshaller* marshaller, const std::list<boost::shared_ptr<Message>>& messages);
    // How WebSocket frames leave: through the TLS layer when there is one.
    long SendFrames(const unsigned char* bytes, size_t length);

    boost::shared_ptr<AuthorizationPackage> currentPackage_;
    std::list<boost::shared_ptr<AuthorizationPackage>> pendingPackages_;
    boost::shared_ptr<DaemonMarshaller> marshaller_;
    boost::weak_ptr<Server> server_;
    boost::recursive_mutex lock_;
    std::condition_variable_any condition_;
    int socket_;
    int connectCountdown_;
    // Zero (the epoch) while there has been none.
    TimePoint lastActivity_;
    // The serving daemon's count of reads at this connection's last read;
    // only that daemon's thread uses it.
    unsigned long long lastRead_ = 0;
    bool direct_;
    bool autoReconnect_;
    bool disconnectRequested_;
    bool closeAnnounced_;
    bool aborting_;
    bool idleReported_;
    StringBuffer certificatePath_;
    StringBuffer privateKeyPath_;
    boost::shared_ptr<Daemon> daemon_;
    ClientStates::Enumeration state_;
    SocketExceptions::Enumeration exception_;
    boost::any tag_;
    boost::shared_ptr<Tallix::Url> url_;
    boost::shared_ptr<Address> localAddress_;
    boost::shared_ptr<Address> remoteAddress_;
    ClientSignal stateChanged_;
    ClientSignal idle_;
    ClientSignal heartbeat_;
    DaemonMarshaller::ClientMessagePartIntSignal headersReceived_;
    ClientMessageSignal responseReceived_;
    ClientMessageSignal requestReceived_;
    ClientMessageSignal responseSent_;
    DaemonMarshaller::ClientMessageStringBufferStringBufferSignal credentialsRequired_;
    boost::shared_ptr<TransportLayerSecurity> tls_;
    RequestCallbacks callbacks_;
    ParseData parseData_;
    bool destroying_;
    boost::shared_ptr<NetworkPerformanceMonitor> monitor_;
    boost::shared_ptr<WebSocketSupport> webSocket_;

public:
    ClientStates::Enumeration& State;
    boost::any& Tag;
    bool& AutoReconnect;
    boost::shared_ptr<Tallix::Url>& Url;
    boost::shared_ptr<Address>& LocalAddress;
    boost::shared_ptr<Address>& RemoteAddress;
    boost::shared_ptr<DaemonMarshaller>& Marshaller;
    SocketExceptions::Enumeration& Exception;
    RequestCallbacks& Callbacks;
    ClientSignal& StateChanged;
    ClientSignal& Idle;
    ClientSignal& Heartbeat;
    DaemonMarshaller::ClientMessagePartIntSignal& HeadersReceived;
    ClientMessageSignal& ResponseReceived;
    ClientMessageSignal& RequestReceived;
    ClientMessageSignal& ResponseSent;
    DaemonMarshaller::ClientMessageStringBufferStringBufferSignal& CredentialsRequired;
    boost::shared_ptr<AuthorizationPackage>& CurrentPackage;
};

} // namespace Tallix
