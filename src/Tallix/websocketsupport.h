// Tallix::WebSocketSupport: the WebSocket side of one accepted connection.
// The daemon keeps reading the socket itself and hands the support the
// bytes: an upgrade request opens the connection's channel, and the frames
// that follow become events (Tallix::WSData) for the server's
// WSDataReceived signal. Texts go out as text frames. The framing is
// wslay's; it never touches the socket.
#pragma once

#include "stringbuffer.h"
#include "websockettextframe.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct wslay_event_context;

namespace Tallix {

// One WebSocket event.
class WSData
{
public:
    // Numbered after the methods, so that owners may route events as
    // requests.
    enum Kinds { Opened = 5, Closed = 6, TextReceived = 7 };

    WSData();

    int Channel;
    int Kind;
    // The request target of the channel's upgrade request.
    StringBuffer Url;
    // The text received; empty for the other kinds.
    StringBuffer Data;
    // The upgrade request's "Origin" and "Host" (Opened only), so that the
    // owner can refuse pages it does not serve.
    StringBuffer Origin;
    StringBuffer Host;
};

class WebSocketSupport
{
public:
    typedef boost::shared_ptr<WSData> WSDataPtr;
    // Sends bytes to the peer: the count sent, or -1 with errno set.
    typedef std::function<long(const unsigned char*, size_t)> Sender;

    // Bytes at the start of a request, as the upgrade check sees them.
    // Refused: a valid upgrade that the owner's check turned down; nothing
    // was answered and `consumed` is its head.
    enum Offer { NotWebSocket, NeedMore, Taken, Refused };
    // Asked with the Opened event before an upgrade is answered.
    typedef std::function<bool(const WSData& opening)> Check;

    // A message larger than this is refused with a close frame.
    static constexpr int MaxMessageLength = 1024 * 1024;
    // An upgrade request's head is at most this long.
    static constexpr int MaxUpgradeHead = 8192;

    // For the accepted socket of a server on `port`; frames go out on the
    // socket until another sender is set.
    WebSocketSupport(int port, int socket);
    WebSocketSupport(const WebSocketSupport&) = delete;
    WebSocketSupport& operator=(const WebSocketSupport&) = delete;
    // Sends a "going away" close on an open channel, reports nothing and
    // leaves the socket open.
    ~WebSocketSupport();

    void SetSender(Sender sender);

    // Looks at the bytes that begin a request. An upgrade request
    // (RFC 6455) is answered, opens channel 1 and gives an Opened event,
    // then any frames right after it are read as well; `consumed` is then
    // the whole length. NeedMore: the head may still become one.
    Offer Upgrade(const unsigned char* bytes, int length, int& consumed, std::vector<WSDataPtr>& events,
                  const Check& check = Check());
    // Frames received once the channel is open; one event per complete
    // text message and one for a close. True when the bytes belonged to an
    // upgraded connection (all of them are taken then).
    bool readWebSocket(std::vector<WSDataPtr>& events, int socket, const char* bytes, int length);
    // Sends the text as one text frame; false when the channel is not open
    // or sending failed.
    bool writeWebSocket(int channel, StringBuffer& text);
    // The same with the frame built by the caller, who may send it on many
    // connections.
    bool writeWebSocket(int channel, const WebSocketTextFrame& frame);
    // The open channels with their URLs.
    std::map<int, StringBuffer> getChannels();
    // The open channels, forgotten at once: for the closing of the
    // connection, so that each is announced closed once.
    std::map<int, StringBuffer> TakeChannels();

    // An upgrade succeeded: every later byte of the connection is a frame.
    bool IsUpgraded();
    // Frames wait for the socket to take them.
    bool WantsWrite();
    // Sends what waits; false when sending failed.
    bool Flush();
    // The closing handshake is over, or the channel failed: the connection
    // can close.
    bool Finished();

private:
    friend struct WebSocketCallbacks;

    // Sends the upgrade answer first; false when it cannot all go yet.
    bool SendPending();

    wslay_event_context* context_;
    std::map<int, StringBuffer> channels_;
    int lastChannel_;
    std::vector<WSDataPtr>* events_;
    std::recursive_mutex mutex_;
    int socket_;
    Sender sender_;
    const unsigned char* input_;
    size_t inputLeft_;
    std::string pending_;
    bool upgraded_;
    bool failed_;
};

} // namespace Tallix
