// A WebSocket channel as a browser's frames reach it: an upgrade request,
// then the input cut into pieces, with texts sent back between them.
// Events must be of the three kinds and name the open channel; broken or
// oversized frames end the channel, never the process.
#include "FuzzSupport.h"

#include "websocketsupport.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

using namespace Tallix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 17)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return 0;
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    {
        WebSocketSupport support(0, ends[0]);
        static const std::string upgrade =
            "GET /events/f HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
        // An odd first byte sends the input itself as the start of the
        // request, so the handshake is fuzzed too.
        const bool raw = data[0] & 1;
        std::vector<boost::shared_ptr<WSData>> events;
        int consumed = 0;
        const std::string start = raw ? std::string(reinterpret_cast<const char*>(data + 1), size - 1) : upgrade;
        // The owner's check: pages of other origins are refused.
        const WebSocketSupport::Check check = [](const WSData& opening) {
            return opening.Origin.isEmpty() || opening.Origin == U16(u"http://127.0.0.1");
        };
        const WebSocketSupport::Offer offer =
            support.Upgrade(reinterpret_cast<const unsigned char*>(start.data()), static_cast<int>(start.size()),
                            consumed, events, check);
        FuzzSupport::Check(offer != WebSocketSupport::Taken || consumed == static_cast<int>(start.size()),
                           "an upgrade left bytes unread");
        if (offer == WebSocketSupport::Refused) {
            char answer[16];
            FuzzSupport::Check(events.empty() && !support.IsUpgraded() && recv(ends[1], answer, sizeof answer, 0) <= 0,
                               "a refused upgrade was switched");
        }
        const size_t piece = 1 + data[0] % 61 * 7;
        for (size_t at = 1; !raw && at < size && !support.Finished(); at += piece) {
            const size_t n = std::min(piece, size - at);
            support.readWebSocket(events, ends[0], reinterpret_cast<const char*>(data + at), static_cast<int>(n));
            StringBuffer reply("ok");
            support.writeWebSocket(1, reply);
            char sink[65536];
            while (recv(ends[1], sink, sizeof sink, 0) > 0) {
            }
        }
        for (const boost::shared_ptr<WSData>& e : events) {
            FuzzSupport::Check(e->Kind == WSData::Opened || e->Kind == WSData::Closed || e->Kind == WSData::TextReceived,
                               "an event of no kind");
            FuzzSupport::Check(e->Channel == 1, "an event for a channel never opened");
        }
    }
    close(ends[0]);
    close(ends[1]);
    return 0;
}
