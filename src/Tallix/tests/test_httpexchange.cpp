// Requests and responses end to end: a server on the loopback interface
// read and answered by the stack, talked to by raw sockets; and outgoing
// connections answered by a raw peer.
#include "client.h"
#include "daemon.h"
#include "message.h"
#include "security.h"
#include "server.h"
#include "TallixTestListener.h"
#include "TallixTestPeer.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

using namespace Tallix;
using TallixTest::ClosesWithin;
using TallixTest::RawConnect;
using TallixTest::ReadUntil;
using TallixTest::SendText;
using TallixTest::T;
using TallixTest::Utf8;

namespace {

typedef boost::shared_ptr<Server> ServerPtr;
typedef boost::shared_ptr<Client> ClientPtr;
typedef boost::shared_ptr<Message> MessagePtr;

// One response as a peer reads it: the head, then as many bytes as its
// "Content-Length" announces. Empty when the connection closed first.
std::string ReadResponse(int peer, std::string* rest)
{
    // The caller passes the same `rest` for the next response on the connection: whatever was read
    // past this one is handed on through it.
    std::string head = ReadUntil(peer, "\r\n\r\n", 10, rest);
    // The size is checked first, as size() - 4 would wrap for a shorter text.
    if (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0)
        return std::string();
    size_t length = 0;
    // Looks for the exact spelling the server writes; 16 is the length of this text with its colon
    // and space. Without the header the length stays 0 and the body is empty.
    const size_t at = head.find("Content-Length: ");
    if (at != std::string::npos)
        length = std::stoul(head.substr(at + 16));
    std::string body = *rest;
    // The bytes already read past the head are the start of the body, so they move over before the
    // remainder is fetched.
    rest->clear();
    TallixTest::ReadBytes(peer, body, length);
    // With pipelined answers more may have come than this body needs. Given a length of 5 and 30
    // bytes at hand, 25 go back into `rest` for the next call.
    if (body.size() > length) {
        *rest = body.substr(length);
        body.resize(length);
    }
    return head + body;
}

// Holds one server, the raw sockets that talk to it and a record of the requests it received. The
// server's slots run on daemon threads while the test reads from its own, so `requests_` and
// `handler_` are touched only under `lock_`.
class HttpExchange : public ::testing::Test
{
protected:
    void SetUp() override { Daemon::SetClockRate(1.0); }
    // The slots hold a pointer to this fixture, so it must not go before the daemons are done. The
    // peers are closed first, then the server is stopped, and then up to 30 seconds (3000 times 10
    // ms) are spent waiting for the daemon threads to end.
    void TearDown() override
    {
        for (int s : peers_)
            close(s);
        if (server_) {
            server_->Stop(5);
            server_->BlockUntil(ServerStates::Stopped, 30);
        }
        for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The clock rate is shared by the whole process; a test that changed it must not speed up
        // or slow down the next one.
        Daemon::SetClockRate(1.0);
    }

    // A started server whose requests are kept and answered by `handler_`.
    void Start(const char16_t* url = u"http://127.0.0.1:0/")
    {
        server_ = boost::make_shared<Server>(true, nullptr, nullptr);
        server_->RequestReceived.connect([this](ServerPtr&, ClientPtr&, MessagePtr& m) {
            std::function<void(MessagePtr&)> handler;
            {
                // The handler is copied under the lock but called outside it. A handler that
                // blocks, as the ones with a gate do, would otherwise hold up Requests() and
                // Handle() as well.
                std::lock_guard<std::mutex> guard(lock_);
                // Recorded before the handler runs and so before the answer goes out: a test that
                // has read its answer finds the request here.
                requests_.push_back(m);
                handler = handler_;
            }
            if (handler)
                handler(m);
        });
        server_->Start(T(url), true);
        ASSERT_EQ(ServerStates::Started, server_->BlockUntil(ServerStates::Started, 30));
    }
    // Takes effect for requests that arrive afterwards; one already being handled keeps the copy
    // it took. An empty handler leaves the request unanswered.
    void Handle(std::function<void(MessagePtr&)> handler)
    {
        std::lock_guard<std::mutex> guard(lock_);
        handler_ = handler;
    }
    // The port comes from the server's address, since the URL asks for port 0. The fixture keeps
    // the socket and closes it in TearDown, so the connection stays open for the rest of the test.
    int Peer()
    {
        const int s = RawConnect(server_->Address->Port);
        EXPECT_GE(s, 0);
        peers_.push_back(s);
        return s;
    }
    // Sends the bytes on a new connection and reads one response.
    std::string Exchange(const std::string& request)
    {
        const int peer = Peer();
        SendText(peer, request);
        // Bytes after the first response are dropped with this string, so pipelined requests need
        // Peer and ReadResponse instead.
        std::string rest;
        return ReadResponse(peer, &rest);
    }
    // Returns a copy, which the test can walk through while daemons go on adding requests.
    std::vector<MessagePtr> Requests()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }
    // Null while no request has been received, so callers check the pointer before they use it.
    MessagePtr LastRequest()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return requests_.empty() ? MessagePtr() : requests_.back();
    }

    // Null until Start has run; TearDown allows for a test that never got that far.
    ServerPtr server_;
    std::vector<int> peers_;
    std::mutex lock_;
    std::vector<MessagePtr> requests_;
    std::function<void(MessagePtr&)> handler_;
};

std::string ContentOf(const boost::shared_ptr<Part>& part)
{
    if (!part || !part->Content)
        return "<none>";
    const Content& c = *part->Content;
    return std::string(static_cast<const char*>(c.Bytes), static_cast<size_t>(c.Bytes.Length));
}

} // namespace

TEST_F(HttpExchange, RequestLines)
{
    Start();
    struct Case {
        std::string line;
        int refused; // the status of the answer before the close; 0 when served
        Methods::Enumeration method;
        const char* target;
    };
    // The last line holds a zero byte, so its length of 17 is given; taken as a plain literal it
    // would end at "/a".
    const Case cases[] = {
        {"GET / HTTP/1.1", 0, Methods::GET, "/"},
        {"GET  HTTP/1.1", 400, Methods::GET, ""}, // 13 bytes
        {"get / HTTP/1.1", 400, Methods::GET, ""},
        {"GET / HTTP/1.0", 505, Methods::GET, ""},
        {"GET / HTTP/2.0", 505, Methods::GET, ""},
        {"GET /", 400, Methods::GET, ""},
        {"OPTIONS /x HTTP/1.1", 0, Methods::OPTIONS, "/x"},
        {"DELETE /d?q=1 HTTP/1.1", 0, Methods::DELETE, "/d"},
        {"PUT /p HTTP/1.1", 0, Methods::PUT, "/p"},
        {"HTTP/1.1 200 OK", 400, Methods::GET, ""}, // answers no request
        {"GET /index.html%00.png HTTP/1.1", 400, Methods::GET, ""},
        {std::string("GET /a\0b HTTP/1.1", 17), 400, Methods::GET, ""},
    };
    for (const Case& c : cases) {
        // Compared after a refusal, to show that the refused request never got as far as the
        // slots.
        const size_t before = Requests().size();
        const int peer = Peer();
        SendText(peer, c.line + "\r\nContent-Length: 0\r\n\r\n");
        std::string rest;
        const std::string response = ReadResponse(peer, &rest);
        if (c.refused) {
            EXPECT_EQ(0u, response.find("HTTP/1.1 " + std::to_string(c.refused) + " ")) << c.line << ": " << response;
            EXPECT_NE(std::string::npos, response.find("\r\nConnection: close\r\n")) << c.line;
            EXPECT_TRUE(ClosesWithin(peer)) << c.line;
            EXPECT_EQ(before, Requests().size()) << c.line;
            continue;
        }
        // No handler is set, so a request that was accepted is answered 404; the 404 is the sign
        // that it was served.
        EXPECT_EQ(0u, response.find("HTTP/1.1 404 Not Found\r\n")) << c.line;
        const MessagePtr m = LastRequest();
        ASSERT_TRUE(m) << c.line;
        EXPECT_EQ(c.method, m->Method) << c.line;
        // The path leaves out the query: "/d?q=1" gives "/d".
        EXPECT_EQ(c.target, Utf8(m->Url->Path)) << c.line;
    }
}

TEST_F(HttpExchange, UnansweredRequestsGetNotFoundByteForByte)
{
    Start();
    EXPECT_EQ("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nCache-Control: no-cache\r\n\r\n",
              Exchange("GET /nothing HTTP/1.1\r\nHost: h\r\n\r\n"));
    // Statuses no response can carry become 404 as well.
    for (int status : {0, 99, 1000}) {
        // The handler replaces the status only, and each value lies outside the three digits a
        // status line has room for.
        Handle([status](MessagePtr& m) { m->StatusCode = status; });
        EXPECT_EQ(0u, Exchange("GET / HTTP/1.1\r\n\r\n").find("HTTP/1.1 404 Not Found\r\n")) << status;
    }
    // The upper edge: 999 still goes out as it is, while 1000 above became 404.
    Handle([](MessagePtr& m) { m->StatusCode = 999; });
    EXPECT_EQ(0u, Exchange("GET / HTTP/1.1\r\n\r\n").find("HTTP/1.1 999 ")) ;
}

TEST_F(HttpExchange, HandlerAnswerGoesOutAsHeadAndContent)
{
    Start();
    Handle([](MessagePtr& m) {
        m->StatusCode = 200;
        // No type is set here; the answer's "text/plain" is filled in from the content.
        m->Response->Content.reset(new Content(T(u"Hello")));
    });
    const std::string response = Exchange("GET /greeting HTTP/1.1\r\n\r\n");
    EXPECT_EQ("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\nCache-Control: no-cache\r\n\r\nHello",
              response);
    EXPECT_EQ(94u, response.size());
}

// Over a packet socket every write arrives as one packet: an answer whose
// head went out alone would wait for the peer's delayed acknowledgement
// before its content could follow.
TEST(HttpWrites, EachAnswerGoesOutInOneWrite)
{
    // A sequenced-packet pair keeps the bounds of each write, which a TCP stream would not, so one
    // recv shows exactly what one write sent.
    int ends[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends));
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    {
        // This server is never started. The test makes the daemon itself and calls Receive on its
        // own thread, so no listening socket is involved.
        ServerPtr server = boost::make_shared<Server>(true, nullptr, nullptr);
        boost::shared_ptr<DaemonMarshaller> marshaller = server->Marshaller;
        boost::shared_ptr<Daemon> daemon(new Daemon(marshaller, nullptr));
        server->RequestReceived.connect([](ServerPtr&, ClientPtr&, MessagePtr& m) {
            m->StatusCode = 200;
            // The path carries the wanted size: "/1000" loses its slash and yields 1000 letters.
            const std::string size = Utf8(m->Url->Path).substr(1);
            m->Response->Content.reset(new Content(StringBuffer(std::string(std::stoul(size), 'c').c_str())));
        });
        ClientPtr client(new Client(ends[0], server, daemon));
        for (const size_t length : {size_t(5), size_t(1000), size_t(5000)}) {
            const std::string request = "GET /" + std::to_string(length) + " HTTP/1.1\r\n\r\n";
            ASSERT_TRUE(daemon->Receive(client, reinterpret_cast<const unsigned char*>(request.data()),
                                        static_cast<int>(request.size()), false));
            // Room for the content and 1024 bytes of head; a packet longer than the buffer would
            // be cut and the rest of it lost.
            std::string packet(length + 1024, '\0');
            // Receive has written the answer by the time it returns, so the read need not wait. If
            // the content were in a second packet, the comparison below would find it missing from
            // this one.
            const ssize_t got = recv(ends[1], &packet[0], packet.size(), MSG_DONTWAIT);
            ASSERT_GT(got, 0) << length;
            packet.resize(static_cast<size_t>(got));
            EXPECT_EQ(0u, packet.find("HTTP/1.1 200 OK\r\n")) << length;
            EXPECT_EQ(std::string(length, 'c'), packet.substr(packet.find("\r\n\r\n") + 4)) << length;
        }
        client->Abort(false);
    }
    close(ends[0]);
    close(ends[1]);
}

TEST_F(HttpExchange, HeaderNamesKeepTheirSpacesAndValuesAreTrimmed)
{
    Start();
    Exchange("GET / HTTP/1.1\r\nName :  value  \r\n\r\n");
    const MessagePtr m = LastRequest();
    ASSERT_TRUE(m);
    EXPECT_EQ("value", Utf8(m->Request->Headers[T(u"Name ")]));
    // A header line without a colon is answered 400 and ends the connection.
    EXPECT_EQ(0u, Exchange("GET / HTTP/1.1\r\nnocolon\r\n\r\n").find("HTTP/1.1 400 Bad Request\r\n"));
}

TEST_F(HttpExchange, BodiesByLengthNoneAndChunked)
{
    Start();
    // Sends the request's content back. A request without content gets an empty answer, so here
    // "no content" and "empty content" look the same; the check after the loop tells them apart.
    Handle([](MessagePtr& m) {
        m->StatusCode = 200;
        m->Response->Content.reset(new Content(StringBuffer(UTF8to16(m->Request->Content ? m->Request->Content->Bytes
                                                                                          : ByteBuffer()))));
    });
    struct Case {
        const char* name;
        std::vector<std::string> pieces; // sent one after the other
        bool closeWrite;                 // the peer ends its sending side
        const char* content;
    };
    // Chunk sizes are hexadecimal, so "A" announces the ten bytes 0123456789. One case splits a
    // chunk between "ab" and "c", and its trailer must not end up in the content.
    const Case cases[] = {
        {"length in two pieces", {"POST /u HTTP/1.1\r\nContent-Length: 11\r\n\r\nhello", " world"}, false, "hello world"},
        {"length zero", {"POST /u HTTP/1.1\r\nContent-Length: 0\r\n\r\n"}, false, ""},
        {"lower-case length", {"POST /u HTTP/1.1\r\ncontent-length: 3\r\n\r\nabc"}, false, "abc"},
        // Neither length nor chunks: no content, answered without waiting
        // for the peer to close.
        {"no length", {"POST /u HTTP/1.1\r\n\r\n"}, false, ""},
        {"no length, a DELETE", {"DELETE /u HTTP/1.1\r\n\r\n"}, false, ""},
        {"chunked with extension", {"POST /u HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nHello\r\n0\r\n\r\n"},
         false, "Hello"},
        {"lower-case chunked in pieces",
         {"POST /u HTTP/1.1\r\ntransfer-encoding: chunked\r\n\r\n3\r\nab", "c\r\nA\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\n"},
         false, "abc0123456789"},
    };
    for (const Case& c : cases) {
        const int peer = Peer();
        for (const std::string& piece : c.pieces) {
            SendText(peer, piece);
            // Gives the piece time to arrive by itself, so the server has to stop in the middle of
            // a body and resume there.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (c.closeWrite)
            shutdown(peer, SHUT_WR);
        std::string rest;
        const std::string response = ReadResponse(peer, &rest);
        EXPECT_EQ(0u, response.find("HTTP/1.1 200 OK\r\n")) << c.name;
        const size_t body = response.find("\r\n\r\n");
        EXPECT_EQ(c.content, body == std::string::npos ? "?" : response.substr(body + 4)) << c.name;
    }
    // A GET without a length has no content.
    Exchange("GET /g HTTP/1.1\r\n\r\n");
    EXPECT_FALSE(LastRequest()->Request->Content);
}

TEST_F(HttpExchange, OneConnectionCarriesRequestsOneAfterAnother)
{
    Start();
    Handle([](MessagePtr& m) {
        m->StatusCode = 200;
        m->Response->Content.reset(new Content(m->Url->Path));
        // The stack answers whatever the request asked about the connection.
        m->Response->Headers[Header::Connection] = StringBuffer("close");
    });
    const int peer = Peer();
    // Pipelined, and a chunked body before another one: each is read whole.
    SendText(peer,
             "POST /one HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n"
             "POST /two HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\ncde\r\n0\r\n\r\n"
             "GET /three HTTP/1.1\r\nConnection: close\r\n\r\n");
    // One `rest` for the three reads, because a single read may bring in several answers at once.
    std::string rest;
    for (const char* path : {"/one", "/two", "/three"}) {
        const std::string response = ReadResponse(peer, &rest);
        EXPECT_NE(std::string::npos, response.find(std::string("\r\n\r\n") + path)) << path;
    }
    // The third asked for the close: nothing after it is served.
    SendText(peer, "GET /four HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(ClosesWithin(peer));
    const std::vector<MessagePtr> requests = Requests();
    ASSERT_EQ(3u, requests.size());
    // Each recorded body ends at its own zero-sized chunk, with nothing taken from the request
    // behind it.
    EXPECT_EQ("ab", ContentOf(requests[0]->Request));
    EXPECT_EQ("cde", ContentOf(requests[1]->Request));
}

TEST_F(HttpExchange, ChunkedBodiesRaiseThePartSignalsOnceAfterTheTrailers)
{
    Start();
    std::mutex lock;
    std::vector<int> lengths;
    std::vector<std::string> trailers;
    // The slot runs on a daemon thread, hence the lock around the local vectors. It notes whether
    // the trailer is already among the part's headers when the signal comes.
    server_->HeadersReceived.connect(
        [&](ServerPtr&, ClientPtr&, MessagePtr&, boost::shared_ptr<Part>& part, int length) {
            std::lock_guard<std::mutex> guard(lock);
            lengths.push_back(length);
            trailers.push_back(Utf8(part->Headers[T(u"X-Trailer")]));
        });
    Exchange("POST /c HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nHello\r\n0\r\nX-Trailer: t\r\n\r\n");
    std::lock_guard<std::mutex> guard(lock);
    // A chunked body announces no length, so the slot is given -1, and it must be called exactly
    // once.
    EXPECT_EQ(std::vector<int>{-1}, lengths);
    EXPECT_EQ(std::vector<std::string>{"t"}, trailers);
    EXPECT_EQ("Hello", ContentOf(LastRequest()->Request));
}

TEST_F(HttpExchange, MultipartBodiesAreSplitIntoParts)
{
    Start();
    std::mutex lock;
    std::vector<int> partLengths;
    server_->HeadersReceived.connect([&](ServerPtr&, ClientPtr&, MessagePtr&, boost::shared_ptr<Part>&, int length) {
        std::lock_guard<std::mutex> guard(lock);
        partLengths.push_back(length);
    });
    // Two parts before the closing "--AB--" and one after it, which must be ignored. The second
    // part has a header but not a single byte of content.
    const std::string body = "--AB\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\ndata\r\n"
                             "--AB\r\nX-Empty: 1\r\n\r\n\r\n"
                             "--AB--\r\n"
                             "--AB\r\n\r\nafter the end\r\n";
    Exchange("POST /up HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=AB\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body);
    const MessagePtr m = LastRequest();
    ASSERT_TRUE(m);
    const Part::Collection& parts = m->Request->Parts;
    ASSERT_EQ(2, parts.Count);
    EXPECT_EQ("data", ContentOf(parts[0]));
    EXPECT_EQ("form-data; name=\"f\"", Utf8(parts[0]->Headers[Header::ContentDisposition]));
    // The part named no type of its own, so it gets this default.
    EXPECT_EQ("application/octet-stream", Utf8(parts[0]->Headers[Header::ContentType]));
    // An empty part keeps its headers but gets no content and no signal.
    EXPECT_EQ("<none>", ContentOf(parts[1]));
    EXPECT_EQ("1", Utf8(parts[1]->Headers[T(u"X-Empty")]));
    std::lock_guard<std::mutex> guard(lock);
    // The first signal is for the whole body with its full length, the second for the part "data"
    // with 4.
    EXPECT_EQ((std::vector<int>{static_cast<int>(body.size()), 4}), partLengths);
}

TEST_F(HttpExchange, ContentCanGoToADownloadFile)
{
    Start();
    const boost::filesystem::path folder = boost::filesystem::temp_directory_path() /
                                           boost::filesystem::unique_path("tallix-download-%%%%-%%%%");
    const std::string file = (folder / "body.bin").string();
    boost::filesystem::create_directories(folder);
    std::vector<std::pair<int, int>> progress;
    std::mutex lock;
    server_->HeadersReceived.connect([&](ServerPtr&, ClientPtr&, MessagePtr& m, boost::shared_ptr<Part>&, int) {
        // Set while the headers are being announced, before the body is stored, so the content
        // goes to the file.
        m->DownloadPath = StringBuffer(file.c_str());
        m->Progress.connect([&](MessagePtr&, bool, int received, int expected) {
            std::lock_guard<std::mutex> guard(lock);
            progress.emplace_back(received, expected);
        });
    });
    const int peer = Peer();
    SendText(peer, "PUT /f HTTP/1.1\r\nContent-Length: 6\r\n\r\nabc");
    // Keeps the two halves apart, so the file is filled in more than one step.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SendText(peer, "def");
    std::string rest;
    EXPECT_EQ(0u, ReadResponse(peer, &rest).find("HTTP/1.1 404"));
    const MessagePtr m = LastRequest();
    ASSERT_TRUE(m && m->Request->Content);
    // The content's bytes are the file itself, mapped into memory, and still read like any other
    // content.
    EXPECT_TRUE(m->Request->Content->Bytes.IsMapped());
    EXPECT_EQ("abcdef", ContentOf(m->Request));
    // Lets go of the mapped content before the file is read on its own and its folder removed.
    m->Request->Content.reset();
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ("abcdef", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    {
        std::lock_guard<std::mutex> guard(lock);
        ASSERT_FALSE(progress.empty());
        // The first report comes before any byte has been counted: 0 received of the 6 announced.
        EXPECT_EQ(6, progress.front().second);
        EXPECT_EQ(0, progress.front().first);
    }
    boost::filesystem::remove_all(folder);
}

TEST_F(HttpExchange, PathEntriesUnderTheServersPath)
{
    Start(u"http://127.0.0.1:0/api");
    std::mutex lock;
    std::vector<std::string> hits;
    // Registered for "/api" and still called for "/api/items/7": an entry covers the paths below
    // its own. The request for "/other" gives 404 and no hit.
    server_->Callbacks[T(u"/api")].connect([&](ServerPtr&, ClientPtr&, MessagePtr& m) {
        std::lock_guard<std::mutex> guard(lock);
        hits.push_back(Utf8(m->Url->Path));
    });
    // A registered entry answers 200 even when its slot sets nothing.
    EXPECT_EQ(0u, Exchange("GET /api/items/7 HTTP/1.1\r\n\r\n").find("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(0u, Exchange("GET /other HTTP/1.1\r\n\r\n").find("HTTP/1.1 404 "));
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(std::vector<std::string>{"/api/items/7"}, hits);
}

TEST_F(HttpExchange, CookiesInAndOut)
{
    Start();
    Handle([](MessagePtr& m) {
        m->StatusCode = 200;
        // Asking for a cookie that is not there yet has to create it, because the result is
        // written through at once.
        boost::shared_ptr<Cookie> reply = m->Response->Cookies[T(u"s")];
        // The request sent the cookie as "a" and it is found as "A", so the name is matched
        // without regard to case.
        reply->Value = m->Request->Cookies[T(u"A")]->Value;
        reply->MaxAge = 3600;
    });
    const std::string response = Exchange("GET / HTTP/1.1\r\nCookie: a=42;$Version=1\r\n\r\n");
    EXPECT_NE(std::string::npos, response.find("\r\nSet-Cookie: s=42;Max-Age=3600;Version=1\r\n"));
    // Once read into Cookies, the header no longer appears among the request's headers.
    EXPECT_FALSE(LastRequest()->Request->Headers.Contains(Header::Cookie));
}

TEST_F(HttpExchange, MultipartAnswersAreAssembled)
{
    Start();
    Handle([](MessagePtr& m) {
        m->StatusCode = 200;
        boost::shared_ptr<Part> part(new Part);
        part->Content.reset(new Content(T(u"one")));
        m->Response->Parts.Add(part);
    });
    const std::string response = Exchange("GET / HTTP/1.1\r\n\r\n");
    // The boundary is made by the stack and not known here, so the checks look at the text on
    // either side of it.
    EXPECT_NE(std::string::npos, response.find("Content-Type: multipart/mixed; boundary="));
    EXPECT_NE(std::string::npos, response.find("\r\nContent-Type: text/plain\r\n\r\none\r\n--"));
}

TEST_F(HttpExchange, LargeAnswersReachASlowReader)
{
    Start();
    const std::string big(3 * 1024 * 1024 + 17, 'x');
    Handle([&big](MessagePtr& m) {
        // The request for "/after" gets no status and so ends as a 404, which tells the second
        // answer from the first.
        if (m->Url->Path != T(u"/big"))
            return;
        m->StatusCode = 200;
        m->Response->Content.reset(
            new Content(reinterpret_cast<const unsigned char*>(big.data()), static_cast<int>(big.size())));
    });
    const int peer = Peer();
    SendText(peer, "GET /big HTTP/1.1\r\n\r\nGET /after HTTP/1.1\r\n\r\n");
    // The socket fills long before the answer is out; it goes on as the
    // peer reads, and the second answer follows it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string rest;
    const std::string first = ReadResponse(peer, &rest);
    const size_t body = first.find("\r\n\r\n");
    ASSERT_NE(std::string::npos, body);
    // What follows the head and its 4-byte blank line must have the full size, 17 bytes over a
    // round 3 MiB.
    EXPECT_EQ(big.size(), first.size() - body - 4);
    EXPECT_EQ(0u, ReadResponse(peer, &rest).find("HTTP/1.1 404"));
}

// Answers wait in the connection's queue while a large one before them
// cannot go out yet; they follow it in the order of their requests.
TEST_F(HttpExchange, AnswersQueuedBehindALargeOneFollowItInRequestOrder)
{
    Start();
    // Far more than the sockets' buffers hold while the peer reads nothing.
    const std::string big(16 * 1024 * 1024 + 17, 'x');
    Handle([&big](MessagePtr& m) {
        m->StatusCode = 200;
        // The other answers carry their own path as content, so the order in which they arrive can
        // be read off them.
        if (m->Url->Path == T(u"/big"))
            m->Response->Content.reset(
                new Content(reinterpret_cast<const unsigned char*>(big.data()), static_cast<int>(big.size())));
        else
            m->Response->Content.reset(new Content(m->Url->Path));
    });
    const int peer = Peer();
    SendText(peer, "GET /big HTTP/1.1\r\n\r\nGET /one HTTP/1.1\r\n\r\nGET /two HTTP/1.1\r\n\r\n"
                   "GET /three HTTP/1.1\r\n\r\nGET /four HTTP/1.1\r\n\r\n");
    // Nothing is read until every request has been answered into the queue.
    for (int i = 0; i < 3000 && Requests().size() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // All five requests were handled before the test read a byte, so the four small answers were
    // ready while the large one was still stuck.
    ASSERT_EQ(5u, Requests().size());
    std::string rest;
    const std::string first = ReadResponse(peer, &rest);
    const size_t body = first.find("\r\n\r\n");
    ASSERT_NE(std::string::npos, body);
    EXPECT_TRUE(first.compare(body + 4, std::string::npos, big) == 0) << "the large answer is not whole";
    std::vector<std::string> after;
    for (int i = 0; i < 4; ++i) {
        const std::string response = ReadResponse(peer, &rest);
        const size_t at = response.find("\r\n\r\n");
        after.push_back(at == std::string::npos ? "<none>" : response.substr(at + 4));
    }
    EXPECT_EQ((std::vector<std::string>{"/one", "/two", "/three", "/four"}), after);
}

TEST_F(HttpExchange, OversizedAndMalformedRequestsAreAnsweredBeforeTheClose)
{
    Start();
    // The loop runs up to and including the limit, which gives one header line more than is
    // allowed.
    std::string manyLines = "GET / HTTP/1.1\r\n";
    for (int i = 0; i <= Client::ParseData::MaxHeaderLines; ++i)
        manyLines += "H" + std::to_string(i) + ": v\r\n";
    manyLines += "\r\n";
    // Too long through a few large lines, where manyLines is too long by their number: five lines
    // of 8012 bytes after the 16 of the request line make 40076.
    std::string bigHead = "GET / HTTP/1.1\r\n";
    while (bigHead.size() < 40000)
        bigHead += "X-Filler: " + std::string(8000, 'f') + "\r\n";
    std::string megabyteHead = "GET / HTTP/1.1\r\n";
    while (megabyteHead.size() < 1024 * 1024)
        megabyteHead += "X-Filler: " + std::string(100, 'f') + "\r\n";
    // Like the two heads before it, this one has no closing blank line. The refusal must come
    // while the head is still arriving, not once it is complete.
    std::string twentyThousand = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 20000; ++i)
        twentyThousand += "H: v\r\n";
    const std::string longLine = "GET / HTTP/1.1\r\nX-Long: " + std::string(20000, 'l') + "\r\n\r\n";
    // The request line alone is 8 MiB, so the size has to be noticed before the line's end is
    // seen.
    const std::string hugeUrl = "GET /" + std::string(8 * 1024 * 1024, 'u') + " HTTP/1.1\r\n\r\n";
    struct Case {
        const char* name;
        std::string request;
        const char* answer; // the start of the answer before the close
    };
    // A size that is well formed but too big gives 413, also when it does not fit an int; one that
    // cannot be read as a plain number, or that contradicts another, gives 400. Too much head
    // gives 431 and too long a URL 414.
    const Case cases[] = {
        {"a gigabyte announced", "POST / HTTP/1.1\r\nContent-Length: 1000000000\r\n\r\nabc",
         "HTTP/1.1 413 Request Entity Too Large\r\nContent-Length: 0\r\n"},
        {"more than an int", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n",
         "HTTP/1.1 413 "},
        {"a chunk too large", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\n", "HTTP/1.1 413 "},
        {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
        {"hex length", "POST / HTTP/1.1\r\nContent-Length: 0x10\r\n\r\n", "HTTP/1.1 400 "},
        {"words in the length", "POST / HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n", "HTTP/1.1 400 "},
        {"an empty length", "POST / HTTP/1.1\r\nContent-Length:\r\n\r\n", "HTTP/1.1 400 "},
        // The second length would make the rest of the body a request of
        // its own.
        {"two lengths that differ",
         "POST / HTTP/1.1\r\nContent-Length: 4\r\ncontent-length: 40\r\n\r\nabcdGET /smuggled HTTP/1.1\r\n\r\n",
         "HTTP/1.1 400 "},
        {"a length beside chunks",
         "POST / HTTP/1.1\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "HTTP/1.1 400 "},
        {"a chunk size of words", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n",
         "HTTP/1.1 400 "},
        {"a chunk size with junk", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2x\r\nab\r\n0\r\n\r\n",
         "HTTP/1.1 400 "},
        {"too many header lines", manyLines, "HTTP/1.1 431 Request Header Fields Too Large\r\n"},
        {"twenty thousand header lines", twentyThousand, "HTTP/1.1 431 "},
        {"a head too long", bigHead, "HTTP/1.1 431 "},
        {"a megabyte of headers", megabyteHead, "HTTP/1.1 431 "},
        {"a header line longer than the buffer", longLine, "HTTP/1.1 431 "},
        {"an eight-megabyte URL", hugeUrl, "HTTP/1.1 414 Request-URI Too Large\r\n"},
        {"a line of no request", std::string(20000, 'x'), "HTTP/1.1 400 "},
    };
    for (const Case& c : cases) {
        const size_t before = Requests().size();
        const int peer = Peer();
        // Sent while the answer is read: the server reads on after it has
        // answered, so a large request never blocks either side.
        std::thread sender([&] { SendText(peer, c.request); });
        std::string rest;
        const std::string response = ReadResponse(peer, &rest);
        // The sender uses `peer` and `c` by reference, so it has to end before either goes out of
        // scope.
        sender.join();
        EXPECT_EQ(0u, response.find(c.answer)) << c.name << ": " << response.substr(0, 80);
        EXPECT_NE(std::string::npos, response.find("\r\nConnection: close\r\n")) << c.name;
        EXPECT_TRUE(ClosesWithin(peer)) << c.name;
        // No handler saw any of them.
        EXPECT_EQ(before, Requests().size()) << c.name;
    }
}

TEST_F(HttpExchange, SlowAndSilentConnectionsAreClosedWithinTheirLimits)
{
    Start();
    // One second each, so the cases run out quickly. A body must also keep up 100 bytes per second
    // after its grace time; the trickler's one byte every 100 ms makes about 10, so it falls short
    // although data never stops coming.
    Server::ConnectionLimits limits;
    limits.HeadSeconds = 1;
    limits.BodyGraceSeconds = 1;
    limits.BodyBytesPerSecond = 100;
    limits.KeepAliveSeconds = 1;
    limits.LingerSeconds = 1;
    // The limits are given to a server that is already running and must hold for the connections
    // made from here on.
    server_->SetLimits(limits);
    struct Case {
        const char* name;
        std::string first; // sent at once
        std::string trickle; // then one byte at a time, every 100 ms
        const char* answer;  // the start of the answer; "" for a close without one
    };
    // A close without an answer is right when no request was begun. After the start of a head or
    // body the server answers 408 first. The chunk size 3e8 is 1000 in hexadecimal, the same as
    // the plain length above it.
    const Case cases[] = {
        {"nothing at all", "", "", ""},
        {"idle after an answer", "GET / HTTP/1.1\r\n\r\n", "", "HTTP/1.1 404 "},
        {"a head that never ends", "GET / HTTP/1.1\r\nX-Slow: ", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         "HTTP/1.1 408 "},
        {"a body that never comes", "POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\n", "", "HTTP/1.1 408 "},
        {"a body a byte at a time", "POST / HTTP/1.1\r\nContent-Length: 1000\r\n\r\n",
         std::string(100, 'b'), "HTTP/1.1 408 "},
        {"chunks a byte at a time", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n",
         std::string(100, 'c'), "HTTP/1.1 408 "},
    };
    for (const Case& c : cases) {
        const size_t before = Requests().size();
        const int peer = Peer();
        SendText(peer, c.first);
        std::atomic<bool> stop(false);
        // Runs beside the read below, because the answer is expected while the bytes are still
        // trickling in.
        std::thread trickler([&] {
            for (char byte : c.trickle) {
                // Ends early when the main thread says so or when the server has closed and the
                // send fails.
                if (stop || !SendText(peer, std::string(1, byte)))
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        std::string rest;
        // A generous bound over the one-second limits: the server closes
        // well before a peer that would wait for ever.
        const std::string answer = ReadUntil(peer, "\r\n\r\n", 8, &rest);
        EXPECT_EQ(0u, answer.find(c.answer)) << c.name << ": " << answer;
        EXPECT_TRUE(ClosesWithin(peer, 8)) << c.name;
        stop = true;
        trickler.join();
        // The case answered 404 sent one whole request before it fell idle, so that one does reach
        // the slots; the others must add none.
        const size_t served = std::string(c.answer).find("404") != std::string::npos ? 1 : 0;
        EXPECT_EQ(before + served, Requests().size()) << c.name;
    }
}

namespace {

// Reads until the peer ends its sending; `orderly` tells whether it ended
// it (false for a reset, or when `seconds` passed first).
std::string ReadToTheEnd(int socket, bool& orderly, double seconds = 30)
{
    orderly = false;
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Worked out anew on each round, so `seconds` bounds the whole read; a peer that keeps
        // sending small pieces cannot stretch it.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait = {socket, POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            return got;
        char buffer[4096];
        const ssize_t n = recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0) {
            // recv returns 0 when the peer ended its sending in the normal way and -1 on an error
            // such as a reset.
            orderly = n == 0;
            return got;
        }
        got.append(buffer, static_cast<size_t>(n));
    }
}

// Waits until the counter reaches `count`, giving up only after far
// longer than that takes.
bool Reaches(const std::atomic<int>& counter, int count)
{
    // Waits at most 30 seconds, 3000 times 10 ms. The counter is read once more at the end, so a
    // count reached during the last sleep still passes.
    for (int i = 0; i < 3000 && counter.load() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return counter.load() >= count;
}

} // namespace

// The answer to a refused request goes out while its body keeps coming;
// the server then ends its sending but takes and drops what still comes
// until the linger time is over, so that a close cannot reset the
// connection before the peer has read the answer.
TEST_F(HttpExchange, ARefusedRequestWhoseBodyStillComesIsAnsweredAndClosedAfterTheLinger)
{
    // The daemons' passes come twenty times a second. The linger is first
    // longer than the test: whether the server waits for it shows in what
    // the passes leave, however slow the machine.
    Daemon::SetClockRate(20);
    Start();
    Server::ConnectionLimits limits;
    limits.LingerSeconds = 1e6;
    server_->SetLimits(limits);
    // Shared with the slots, which may run after the test's own end.
    const auto passes = std::make_shared<std::atomic<int>>(0);
    const auto closed = std::make_shared<std::atomic<int>>(0);
    server_->Heartbeat.connect([passes](ServerPtr&) { ++*passes; });
    server_->ClientDisconnected.connect([closed](ServerPtr&, ClientPtr&) { ++*closed; });

    const int peer = Peer();
    // The announced size is enough for the refusal, so the answer must not wait for the body.
    SendText(peer, "POST /upload HTTP/1.1\r\nContent-Length: 1000000000\r\n\r\n");
    std::atomic<bool> stop(false);
    std::atomic<bool> refused(false);
    std::thread sender([&] {
        const std::string chunk(4096, 'b');
        while (!stop) {
            // A failed send means the server no longer takes the body, which must not happen while
            // it lingers.
            if (!SendText(peer, chunk)) {
                refused = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    bool orderly = false;
    // Returns when the server ends its sending, though the sender thread is still writing in the
    // other direction.
    const std::string answer = ReadToTheEnd(peer, orderly);
    EXPECT_EQ(0u, answer.find("HTTP/1.1 413 ")) << answer.substr(0, 80);
    EXPECT_NE(std::string::npos, answer.find("\r\nConnection: close\r\n"));
    EXPECT_TRUE(orderly) << "the connection was reset or not ended after the answer";
    // Two passes more: a connection that a pass closes before its linger
    // ends is gone after them.
    const int seen = passes->load();
    // The passes are counted from this point, so the result does not depend on how long they take.
    EXPECT_TRUE(Reaches(*passes, seen + 2));
    EXPECT_EQ(0, closed->load()) << "closed before the linger time";
    EXPECT_FALSE(refused) << "the body's last bytes were refused";

    // The shorter limit must also apply to the connection that is already lingering; its close
    // then shows that the linger alone was holding it.
    limits.LingerSeconds = 1;
    server_->SetLimits(limits);
    EXPECT_TRUE(Reaches(*closed, 1)) << "not closed after the linger time";
    // The sender kept going until the close, and its last send may well fail then. That is why
    // `refused` was checked before the limit was lowered.
    stop = true;
    sender.join();
    EXPECT_TRUE(Requests().empty());
}

TEST_F(HttpExchange, AHeadThatNeverEndsIsCutOff)
{
    Daemon::SetClockRate(100);
    Start();
    const int peer = Peer();
    // A byte now and then, never the end of the head.
    SendText(peer, "GET / HT");
    bool closed = false;
    for (int i = 0; i < 200 && !closed; ++i) {
        // Either sign will do: the send fails, or the close is seen within 50 ms. With 200 rounds
        // the loop gives up after about ten seconds of waiting.
        closed = !SendText(peer, "x") || ClosesWithin(peer, 0.05);
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Requests().empty());
}

namespace {

// The inodes of the IPv4 sockets whose own end is on the port: the
// listening socket and the accepted connections.
std::set<std::string> SocketsOnPort(int port)
{
    // Kept as text, since they are compared with the text of the links under /proc.
    std::set<std::string> inodes;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // The first line holds the column titles.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        // The fields are split at blanks. The inode is the tenth, so the ones before it are read
        // just to get there.
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        const size_t colon = local.find(':');
        if (colon != std::string::npos && std::stoi(local.substr(colon + 1), nullptr, 16) == port)
            inodes.insert(inode);
    }
    return inodes;
}

} // namespace

TEST_F(HttpExchange, AStartedChildHoldsNoneOfTheServersSockets)
{
    Start();
    // This connection stays open after its answer, so the server holds an accepted socket, and not
    // just the listening one, when the child starts.
    const int peer = Peer();
    std::string rest;
    ASSERT_EQ(0u, Exchange("GET / HTTP/1.1\r\n\r\n").find("HTTP/1.1 404"));
    SendText(peer, "GET / HTTP/1.1\r\n\r\n");
    ASSERT_EQ(0u, ReadResponse(peer, &rest).find("HTTP/1.1 404"));
    // Selected by the local port. The test's own ends of these connections have other local ports,
    // so they are not counted even if the child inherits them.
    const std::set<std::string> ours = SocketsOnPort(server_->Address->Port);
    ASSERT_GE(ours.size(), 2u); // listening and accepted
    pid_t child = -1;
    // Writable arrays, because the argument list is made of pointers to non-const char.
    char program[] = "sleep";
    char seconds[] = "30";
    char* arguments[] = {program, seconds, nullptr};
    // No file actions are given, so the child keeps every descriptor that is not marked
    // close-on-exec.
    ASSERT_EQ(0, posix_spawnp(&child, program, nullptr, nullptr, arguments, environ));
    std::vector<std::string> held;
    const std::string fds = "/proc/" + std::to_string(child) + "/fd";
    for (const auto& entry : boost::filesystem::directory_iterator(fds)) {
        // With an error code the call does not throw when an entry can no longer be read; the
        // target is then empty and is passed over.
        boost::system::error_code error;
        const std::string target = boost::filesystem::read_symlink(entry.path(), error).string();
        // A link reads "socket:[12345]": 8 characters before the number and 1 after it, so the
        // number is size - 9 long, here 5.
        if (target.compare(0, 8, "socket:[") == 0)
            held.push_back(target.substr(8, target.size() - 9));
    }
    // The child is killed and reaped before the checks, so none of their outcomes leaves it
    // running.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    for (const std::string& inode : held)
        EXPECT_EQ(0u, ours.count(inode)) << "the child holds socket " << inode;
}

namespace {

// Connects a socket made beforehand to the server, blocking.
bool ConnectMade(int s, int port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// The CPU time the whole process has used, in seconds.
double ProcessCpuSeconds()
{
    rusage use = {};
    // Counts the user and system time of all threads in the process, so a daemon spinning in the
    // background shows up here.
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// Holds the process at its descriptor limit for as long as it lives.
class DescriptorsUsedUp
{
public:
    DescriptorsUsedUp()
    {
        // Kept so that the destructor can put it back.
        getrlimit(RLIMIT_NOFILE, &saved_);
        int highest = 0;
        for (const auto& entry : boost::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::atoi(entry.path().filename().c_str()));
        rlimit low = saved_;
        // The soft limit is set just above the highest descriptor in use, so a few opens are
        // enough to reach it. The hard limit stays as it was, which allows the soft one to be
        // raised again.
        low.rlim_cur = static_cast<rlim_t>(highest + 8);
        setrlimit(RLIMIT_NOFILE, &low);
        for (;;) {
            const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            held_.push_back(fd);
        }
        // Nothing runs between the failed open and this line that could change errno. EMFILE shows
        // that the process limit was reached and not that the open failed for another reason.
        full_ = errno == EMFILE;
    }
    ~DescriptorsUsedUp()
    {
        for (int fd : held_)
            close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    bool Full() const { return full_; }

private:
    rlimit saved_;
    std::vector<int> held_;
    bool full_ = false;
};

} // namespace

TEST_F(HttpExchange, ConnectionsWhileOutOfDescriptorsAreClosedWithoutSpinningAndLaterOnesServed)
{
    Start();
    ASSERT_EQ(0u, Exchange("GET / HTTP/1.1\r\n\r\n").find("HTTP/1.1 404"));
    // Read beforehand, so that nothing but the connects is left to do once the descriptors are
    // gone.
    const int port = server_->Address->Port;
    // Made before the descriptors run out; connecting needs none.
    const int early[] = {socket(AF_INET, SOCK_STREAM, 0), socket(AF_INET, SOCK_STREAM, 0)};
    for (int s : early) {
        ASSERT_GE(s, 0);
        peers_.push_back(s);
    }
    double used = 0;
    {
        // Lives for this block only: the descriptors are free again before the requests at the end
        // are made.
        DescriptorsUsedUp full;
        ASSERT_TRUE(full.Full());
        // Measured as CPU time and not as elapsed time, so waiting for the closes costs nothing
        // while a busy loop does.
        const double before = ProcessCpuSeconds();
        for (int s : early) {
            ASSERT_TRUE(ConnectMade(s, port));
            // Left pending, the connection would keep the listening socket
            // readable and its daemon busy without end.
            EXPECT_TRUE(ClosesWithin(s, 10)) << "a connection the process had no room for stays open";
        }
        used = ProcessCpuSeconds() - before;
    }
    EXPECT_LT(used, 1.0) << "the daemon spun while the process was out of descriptors";
    // New connections must be accepted and answered again, which shows that the listening socket
    // outlived the shortage.
    ASSERT_EQ(0u, Exchange("GET / HTTP/1.1\r\n\r\n").find("HTTP/1.1 404"));
    ASSERT_EQ(0u, Exchange("GET / HTTP/1.1\r\n\r\n").find("HTTP/1.1 404"));
}

TEST_F(HttpExchange, AConnectionHandedToADaemonThatWaitsOnOthersIsServedAtOnce)
{
    // The daemons' second lasts far longer than any read here: only a
    // daemon woken by its new connection answers in time.
    Daemon::SetClockRate(0.001);
    Start();
    // The first daemon's connections, then the first of a second daemon,
    // which then waits on it.
    for (int i = 0; i <= Daemon::MaxClientsPerDaemon; ++i)
        ASSERT_EQ(0u, Exchange("GET / HTTP/1.1\r\n\r\n").find("HTTP/1.1 404")) << "connection " << i;
    // Further connections arrive while there is more than one daemon, and they must be answered
    // without waiting for a pass either.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(0u, Exchange("GET / HTTP/1.1\r\n\r\n").find("HTTP/1.1 404")) << "a later connection " << i;
    // Set back here and not left to TearDown, which resets the rate only after it has waited for
    // the server and the daemons to stop.
    Daemon::SetClockRate(1.0);
}

TEST_F(HttpExchange, ConnectionsThatArriveTogetherAreAllAcceptedBeforeARequestIsRead)
{
    Start();
    std::mutex orderLock;
    std::condition_variable gate;
    bool released = false;
    // 'C' for each accepted connection, 'R' for each request read.
    std::string order;
    // Runs on the daemon's thread. The wait gives up the lock, so the test can look at `order` and
    // set `released` in the meantime.
    server_->ClientConnected.connect([&](ServerPtr&, ClientPtr&) {
        std::unique_lock<std::mutex> hold(orderLock);
        order += 'C';
        // The daemon is held at the first accept until the others wait in
        // the backlog and the first connection's request has arrived.
        gate.wait(hold, [&] { return released; });
    });
    Handle([&](MessagePtr&) {
        std::lock_guard<std::mutex> hold(orderLock);
        order += 'R';
    });
    const int first = Peer();
    // Goes round until the first accept is noted; the lock is freed at the end of each round, so
    // the slot can get in.
    for (;;) {
        std::lock_guard<std::mutex> hold(orderLock);
        if (!order.empty())
            break;
    }
    // The kernel completes these connections while the daemon is held, so they sit in the backlog.
    std::vector<int> others;
    for (int i = 0; i < 5; ++i)
        others.push_back(Peer());
    SendText(first, "GET / HTTP/1.1\r\n\r\n");
    {
        std::lock_guard<std::mutex> hold(orderLock);
        // Stays true, so the accepts that follow pass the gate without stopping.
        released = true;
    }
    gate.notify_all();
    std::string rest;
    ASSERT_EQ(0u, ReadResponse(first, &rest).find("HTTP/1.1 404"));
    for (int peer : others) {
        SendText(peer, "GET / HTTP/1.1\r\n\r\n");
        ASSERT_EQ(0u, ReadResponse(peer, &rest).find("HTTP/1.1 404"));
    }
    std::lock_guard<std::mutex> hold(orderLock);
    // Six connections and six requests. If the daemon had read the first request before emptying
    // the backlog, an R would stand among the Cs.
    EXPECT_EQ("CCCCCCRRRRRR", order);
}

TEST_F(HttpExchange, ReadyConnectionsAreServedTheOneReadLongestAgoFirst)
{
    Start();
    std::mutex orderLock;
    std::condition_variable gate;
    bool held = false;
    bool released = false;
    std::string order;
    // One handler for both uses: a request for "/gate" stops the daemon until it is released, and
    // other paths are noted by their name without the slash.
    Handle([&](MessagePtr& m) {
        std::string path;
        m->Url->Path.toUTF8String(path);
        std::unique_lock<std::mutex> hold(orderLock);
        if (path == "/gate") {
            // The daemon is held here while the others' requests arrive.
            held = true;
            // Tells the test that the daemon is held; from here on nothing is read until
            // `released` is set.
            gate.notify_all();
            gate.wait(hold, [&] { return released; });
            return;
        }
        order += path.substr(1);
    });
    const int holder = Peer();
    const int a = Peer();
    const int b = Peer();
    const int c = Peer();
    std::string rest;
    // Read last of the three: a, though it was accepted first.
    for (int peer : {b, c, a}) {
        // Reads b, then c, then a, one at a time, as the answer is awaited before the next request
        // is sent. So b is the one read longest ago.
        SendText(peer, "GET /x HTTP/1.1\r\n\r\n");
        ASSERT_EQ(0u, ReadResponse(peer, &rest).find("HTTP/1.1 404"));
    }
    SendText(holder, "GET /gate HTTP/1.1\r\n\r\n");
    {
        std::unique_lock<std::mutex> hold(orderLock);
        gate.wait(hold, [&] { return held; });
        // Drops the entries of the warm-up requests; the daemon is held, so nothing can be added
        // at the same moment.
        order.clear();
    }
    // Sent in the order a, b, c, which is also the order of the accepts. Neither order gives the
    // expected result, so only the time of the last read can explain it.
    SendText(a, "GET /a HTTP/1.1\r\n\r\n");
    SendText(b, "GET /b HTTP/1.1\r\n\r\n");
    SendText(c, "GET /c HTTP/1.1\r\n\r\n");
    {
        std::lock_guard<std::mutex> hold(orderLock);
        released = true;
    }
    gate.notify_all();
    for (int peer : {holder, a, b, c})
        ASSERT_EQ(0u, ReadResponse(peer, &rest).find("HTTP/1.1 404"));
    std::lock_guard<std::mutex> hold(orderLock);
    // With the warm-up order b, c, a the longest unread is b, then c, then a.
    EXPECT_EQ("bca", order);
}

TEST_F(HttpExchange, SecureServerWithoutAnEngineServesNothing)
{
    Start(u"https://127.0.0.1:0/");
    const int peer = Peer();
    SendText(peer, "GET / HTTP/1.1\r\n\r\n");
    // Not one byte in the clear, not even a refusal: the connection ends.
    EXPECT_EQ("", TallixTest::ReadToEnd(peer));
    EXPECT_TRUE(ClosesWithin(peer, 1));
    EXPECT_TRUE(Requests().empty());
}

// Outgoing connections, answered by a raw peer.
class HttpClientExchange : public TallixTest::LocalListener
{
protected:
    // The client goes first, then the peers' ends, and then the daemon threads get up to 30
    // seconds to finish. The base class comes last, because the tests here use its listener until
    // then.
    void TearDown() override
    {
        if (client_)
            client_->Abort(false);
        client_.reset();
        for (int s : peers_)
            close(s);
        for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        LocalListener::TearDown();
    }
    // Connected to the fixture's listener; returns the peer's end.
    int Connect()
    {
        // Replaces the client of an earlier call, so a test that connects several times starts
        // each round with a fresh one.
        client_.reset(new Client(true, nullptr, nullptr));
        client_->Connect(UrlText());
        EXPECT_EQ(ClientStates::Connected, client_->BlockUntil(ClientStates::Connected, 30));
        // The client is connected by now, so its connection is already waiting in the backlog.
        const int peer = accept(listener_, nullptr, nullptr);
        EXPECT_GE(peer, 0);
        peers_.push_back(peer);
        return peer;
    }
    // Returns as soon as the request is handed over, without waiting for an answer, so a test can
    // have several requests under way.
    MessagePtr Get(const char16_t* path)
    {
        MessagePtr message(new Message);
        message->Open(Methods::GET, T(path));
        EXPECT_TRUE(client_->Send(message));
        return message;
    }

    ClientPtr client_;
    std::vector<int> peers_;
};

TEST_F(HttpClientExchange, StatusLines)
{
    // A status line without a reason is accepted and leaves the phrase alone. A status of 600 or
    // one with a letter in it is not: the message goes back to Uninitialized with status 0.
    struct Case {
        const char* answer;
        ReadyStates::Enumeration state;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {"HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", ReadyStates::Loaded, 204, "No Content"},
        {"HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok", ReadyStates::Loaded, 200, "as before"},
        {"HTTP/1.1 600 Odd\r\n\r\n", ReadyStates::Uninitialized, 0, "as before"},
        {"HTTP/1.1 20x Odd\r\n\r\n", ReadyStates::Uninitialized, 0, "as before"},
    };
    for (const Case& c : cases) {
        const int peer = Connect();
        MessagePtr message(new Message);
        message->Open(Methods::GET, T(u"/s"));
        // A known text put in beforehand, so that "left alone" can be told from "set to empty".
        message->ReasonPhrase = StringBuffer("as before");
        std::mutex lock;
        std::vector<ReadyStates::Enumeration> states;
        message->ReadyStateChanged.connect([&](MessagePtr& m) {
            std::lock_guard<std::mutex> guard(lock);
            states.push_back(m->ReadyState);
        });
        ASSERT_TRUE(client_->Send(message));
        const std::string request = ReadUntil(peer, "\r\n\r\n");
        EXPECT_EQ(0u, request.find("GET /s HTTP/1.1\r\nHost: 127.0.0.1:")) << c.answer;
        SendText(peer, c.answer);
        EXPECT_EQ(c.state, message->BlockUntil(c.state, 30)) << c.answer;
        EXPECT_EQ(c.status, message->StatusCode) << c.answer;
        EXPECT_EQ(c.reason, Utf8(message->ReasonPhrase)) << c.answer;
        // Waiters wake before the listeners run.
        for (int i = 0; i < 3000; ++i) {
            // Taken anew on each round and freed before the sleep, so the slot can add its state.
            std::lock_guard<std::mutex> guard(lock);
            if (states.size() >= 2)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::lock_guard<std::mutex> guard(lock);
        // One announcement for the sending and one for the outcome, with nothing in between.
        EXPECT_EQ((std::vector<ReadyStates::Enumeration>{ReadyStates::Sent, c.state}), states) << c.answer;
        // A status line that cannot be read ends the connection too, as what follows it could not
        // be told apart.
        if (c.state == ReadyStates::Uninitialized) {
            EXPECT_EQ(ClientStates::Disconnected, client_->BlockUntil(ClientStates::Disconnected, 30));
        }
        // Ended before the next case connects and puts another client in its place.
        client_->Abort(false);
    }
}

TEST_F(HttpClientExchange, AnAnswerWithoutARequestEndsTheConnection)
{
    const int peer = Connect();
    // Well formed, but no request is waiting for it, so the client has no message to give it to
    // and reports a protocol violation.
    SendText(peer, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(ClientStates::Disconnected, client_->BlockUntil(ClientStates::Disconnected, 30));
    EXPECT_EQ(SocketExceptions::ProtocolViolation, client_->Exception);
}

TEST_F(HttpClientExchange, ResponsesCompleteTheirRequestsInOrder)
{
    const int peer = Connect();
    std::vector<std::string> received;
    std::mutex lock;
    client_->ResponseReceived.connect([&](ClientPtr&, MessagePtr& m) {
        std::lock_guard<std::mutex> guard(lock);
        received.push_back(Utf8(m->Url->Path) + " " + std::to_string(m->StatusCode));
    });
    MessagePtr first = Get(u"/1");
    MessagePtr second = Get(u"/2");
    std::string rest;
    // Both requests are read before either is answered, so two are waiting when the answers come.
    ReadUntil(peer, "\r\n\r\n", 10, &rest);
    ReadUntil(peer, "\r\n\r\n", 10, &rest);
    // Both answers in one piece, the first chunked.
    SendText(peer, "HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\nContent-Type: text/plain\r\n\r\n"
                   "2\r\nhi\r\n0\r\n\r\nHTTP/1.1 202 Accepted\r\nContent-Length: 0\r\n\r\n");
    // Waiting for the second is enough: answers are matched to requests in the order sent, so the
    // first must be complete by then.
    EXPECT_EQ(ReadyStates::Loaded, second->BlockUntil(ReadyStates::Loaded, 30));
    EXPECT_EQ(ReadyStates::Loaded, first->ReadyState);
    // 201 counts as success, and the content type has to match the one asked for.
    EXPECT_TRUE(first->Success(T(u"text/plain")));
    EXPECT_EQ("hi", Utf8(first->Response->Content->Text));
    // The response signals follow the Loaded announcement.
    for (int i = 0; i < 3000; ++i) {
        std::lock_guard<std::mutex> guard(lock);
        if (received.size() >= 2)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ((std::vector<std::string>{"/1 201", "/2 202"}), received);
}

TEST_F(HttpClientExchange, SendingAgainWhileSentGoesOutOnceAnswered)
{
    const int peer = Connect();
    MessagePtr message = Get(u"/again");
    std::string rest;
    EXPECT_NE(std::string::npos, ReadUntil(peer, "\r\n\r\n", 10, &rest).find("GET /again"));
    EXPECT_TRUE(client_->Send(message)); // Sent: marked to go out again
    // The answer completes the first sending, and the request marked above then goes out a second
    // time by itself.
    SendText(peer, "HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n");
    EXPECT_NE(std::string::npos, ReadUntil(peer, "\r\n\r\n", 10, &rest).find("GET /again"));
    SendText(peer, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    // Waits for the status and not for Loaded, since the message may already have been Loaded by
    // the 503.
    for (int i = 0; i < 3000 && message->StatusCode != 200; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadyStates::Loaded, message->BlockUntil(ReadyStates::Loaded, 30));
    EXPECT_EQ(200, message->StatusCode);
}

TEST_F(HttpClientExchange, RequestBodiesAndCookiesGoOut)
{
    const int peer = Connect();
    MessagePtr message(new Message);
    message->Open(Methods::POST, T(u"/form?x=1"));
    // No type is set; the content's text leads to "text/xml" here, where plain words gave
    // "text/plain" in the server test.
    message->Request->Content.reset(new Content(T(u"<?xml version=\"1.0\"?><a/>")));
    message->Request->Cookies[T(u"id")]->Value = StringBuffer("7");
    ASSERT_TRUE(client_->Send(message));
    std::string rest;
    const std::string head = ReadUntil(peer, "\r\n\r\n", 10, &rest);
    EXPECT_EQ(0u, head.find("POST /form?x=1 HTTP/1.1\r\n"));
    EXPECT_NE(std::string::npos, head.find("\r\nContent-Type: text/xml\r\n"));
    EXPECT_NE(std::string::npos, head.find("\r\nCookie: id=7;$Version=1\r\n"));
    EXPECT_EQ("text/xml", Utf8(message->Request->Type.Essence));
    const size_t at = head.find("Content-Length: ");
    ASSERT_NE(std::string::npos, at);
    // `rest` may already hold part of the body that came with the head; this reads on until the
    // announced length is there.
    TallixTest::ReadBytes(peer, rest, std::stoul(head.substr(at + 16)));
    EXPECT_EQ(0u, rest.find("<?xml"));
}

TEST_F(HttpClientExchange, SecureUrlsWithoutAnEngineNeverConnect)
{
    // An engine that cannot be made, as when the library refuses it.
    TransportLayerSecurity::SetMaker([](const unsigned short*, const unsigned short*, const unsigned short*) {
        return boost::shared_ptr<TransportLayerSecurity>();
    });
    // Its destructor puts an empty maker back when the test ends, also when an assertion leaves it
    // early; the maker is shared by the whole process.
    struct Restore {
        ~Restore() { TransportLayerSecurity::SetMaker(TransportLayerSecurity::Maker()); }
    } restore;
    client_.reset(new Client(true, nullptr, nullptr));
    // Points at the fixture's own listener, so an attempt to connect would show up there.
    client_->Connect(StringBuffer(("https://127.0.0.1:" + std::to_string(port_) + "/").c_str()));
    EXPECT_EQ(ClientStates::Disconnected, client_->BlockUntil(ClientStates::Disconnected, 30));
    EXPECT_EQ(SocketExceptions::ConnectionRefused, client_->Exception);
    // A request on it fails at once instead of going out in the clear.
    boost::shared_ptr<Message> message(new Message);
    message->Open(Methods::GET, T(u"/"));
    EXPECT_FALSE(client_->Send(message));
    // Nothing reached the listener.
    pollfd wait = {listener_, POLLIN, 0};
    // Zero means that no connection became ready to accept within 100 ms.
    EXPECT_EQ(0, poll(&wait, 1, 100));
}
