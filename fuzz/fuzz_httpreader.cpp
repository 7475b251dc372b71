// The HTTP reader on a server's accepted connection: the input is what a
// peer sends, cut into the pieces that receiving would hand over. With the
// first byte odd the connection first sends two requests of its own, so the
// input is read as their answers. Whatever comes, the reader must end with
// a violation or keep going, in bounded memory, and never reach a file.
#include "FuzzSupport.h"

#include "client.h"
#include "daemon.h"
#include "message.h"
#include "server.h"

#include <boost/make_shared.hpp>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Tallix;

namespace {

void Drain(int socket)
{
    char buffer[65536];
    while (recv(socket, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 1 << 17)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return 0;
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    {
        boost::shared_ptr<Server> server = boost::make_shared<Server>(true, nullptr, nullptr);
        boost::shared_ptr<DaemonMarshaller> marshaller = server->Marshaller;
        boost::shared_ptr<Daemon> daemon(new Daemon(marshaller, nullptr));
        server->RequestReceived.connect([](boost::shared_ptr<Server>&, boost::shared_ptr<Client>&,
                                           boost::shared_ptr<Message>& m) {
            // Answers echo what was read, parts included.
            m->StatusCode = 200;
            if (m->Request->Content)
                m->Response->Content.reset(new Content(*m->Request->Content));
            for (int i = 0; i < m->Request->Parts.Count; ++i) {
                boost::shared_ptr<Part> part = m->Request->Parts[i];
                m->Response->Parts.Add(part);
            }
        });
        boost::shared_ptr<Client> client(new Client(ends[0], server, daemon));
        if (data[0] & 1) {
            for (const char16_t* path : {u"/a", u"/b"}) {
                boost::shared_ptr<Message> request(new Message);
                request->Open(Methods::GET, U16(path));
                client->Send(request);
            }
            Drain(ends[1]);
        }
        // The second byte chooses the size of the pieces.
        const size_t piece = 1 + data[1] % 97 * 53;
        size_t at = 2;
        bool going = true;
        while (going && at < size) {
            const size_t n = std::min(piece, size - at);
            going = daemon->Receive(client, data + at, static_cast<int>(n), false);
            at += n;
            Drain(ends[1]);
        }
        if (going)
            daemon->Receive(client, nullptr, 0, true);
        Drain(ends[1]);
        client->Abort(false);
    }
    close(ends[0]);
    close(ends[1]);
    return 0;
}
