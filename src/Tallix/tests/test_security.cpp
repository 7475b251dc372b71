// The OpenSSL engine of secure connections: making it from certificate
// files, its handshake and data path over memory, and one secure exchange
// between a server and an outgoing connection over the loopback.
#include "TallixTestCertificates.h"
#include "TallixTestPeer.h"
#include "TallixTestText.h"

#include "client.h"
#include "content.h"
#include "daemon.h"
#include "message.h"
#include "security.h"
#include "server.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace Tallix;
using TallixTest::T;
using TallixTest::Utf8;

namespace {

typedef boost::shared_ptr<TransportLayerSecurity> Engine;
typedef boost::shared_ptr<Server> ServerPtr;
typedef boost::shared_ptr<Client> ClientPtr;
typedef boost::shared_ptr<Message> MessagePtr;

// Only the C string goes in, so the text ends at the first zero byte, which suits the file names
// and URLs built here.
StringBuffer Text(const std::string& utf8)
{
    return StringBuffer(utf8.c_str());
}

// The length comes from the buffer and not from a terminator, so zero bytes inside TLS records
// survive. That matters because the raw peer also sends its records through this function.
std::string StringOf(const ByteBuffer& bytes)
{
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.Length));
}

// The certificate files are made once for the suite, while the trusted certificate is set again
// before each test, because some tests switch it halfway.
class SecurityTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { certificates_.reset(new TallixTest::TestCertificates); }
    static void TearDownTestSuite() { certificates_.reset(); }
    // Undoes a switch to other.pem by an earlier test, so the tests do not depend on their order.
    void SetUp() override { TallixTest::TestCertificates::Trust(Path("server.pem")); }
    void TearDown() override
    {
        // OpenSSL takes the name of its default trust file from this variable; left set, it would
        // reach later tests in the same process.
        unsetenv("SSL_CERT_FILE");
        // Some tests start the log under a name of their own; this keeps it from writing into the
        // tests that follow.
        Server::Log::Start(nullptr, Server::Log::None);
    }

    static std::string Path(const std::string& name) { return certificates_->Path(name); }
    // With an empty key path the private key is looked for in the certificate file itself, so
    // server.pem has to hold both.
    static Engine ServerSide(const std::string& certificate = Path("server.pem"), const std::string& key = "")
    {
        return TransportLayerSecurity::CreateServer(Text(certificate), Text(key));
    }
    // The peer text is the name or address that the server's certificate is checked against during
    // the handshake.
    static Engine ClientSide(const char* peer = "127.0.0.1")
    {
        return TransportLayerSecurity::CreateClient(Text(peer), nullptr, nullptr);
    }
    // Runs the handshake in memory; false when a side fails. The bytes of
    // the client's last flight stay in `last` when asked for.
    static bool Connect(const Engine& client, const Engine& server, ByteBuffer* last = nullptr)
    {
        ByteBuffer toServer;
        ByteBuffer toClient;
        // The client speaks first and so has no input. An answer of 2 means that the handshake
        // goes on, 0 that this side is done, and a negative number that it failed.
        if (client->Handshake(nullptr, 0, 0, toServer) != 2)
            return false;
        // Under TLS 1.3 two rounds do: in round 0 the server answers the hello and the client
        // completes, in round 1 the server reads the client's Finished and completes. The limit of
        // ten ends the loop for sides that keep talking without result. Whole output buffers are
        // passed on, which works because a call replaces what its buffer held.
        for (int round = 0; round < 10; ++round) {
            if (server->Handshake(toServer, 0, toServer.Length, toClient) < 0)
                return false;
            // Tested after the server's step, because the server is the last to complete.
            if (client->HandshakeComplete() && server->HandshakeComplete())
                return true;
            if (client->Handshake(toClient, 0, toClient.Length, toServer) < 0)
                return false;
            // A caller that asks for `last` gets true while the server is still unfinished; it has
            // to hand these bytes to the server itself, with whatever it wants to put behind them.
            if (client->HandshakeComplete() && last) {
                *last = toServer;
                return true;
            }
        }
        return false;
    }

    // Static, because the set-up of the suite runs before there is a test object.
    static std::unique_ptr<TallixTest::TestCertificates> certificates_;
};

std::unique_ptr<TallixTest::TestCertificates> SecurityTest::certificates_;

// Each case breaks the making of an engine at a different step and expects two things: an empty
// pointer and the matching text in the log on stderr.
TEST_F(SecurityTest, EnginesThatCannotBeMadeSayWhy)
{
    const std::string prefix = "A secure connection could not be created because file: ";
    struct Case {
        std::string certificate;
        std::string key;
        std::string expected;
    };
    // The text names the certificate file even when the key file is the one missing, as with
    // missing-key.der. In the case that passes server-key.der twice the key loads, so the
    // complaint is about the certificate.
    const Case cases[] = {
        {"", "", "An attempt to start a secure server failed because no certificate file was specified."},
        {"dh", "", "An attempt to start a secure connection failed because \"dh\" asks for anonymous Diffie-Hellman, which is not offered."},
        {Path("certificate-only.pem"), "",
         prefix + Path("certificate-only.pem") +
             " does not contain an RSA private key in X.509 ASN.1 DER format or PEM format(or some error occurred "
             "reading it)"},
        {Path("server.der"), Path("missing-key.der"),
         prefix + Path("server.der") +
             " does not contain an RSA private key in X.509 ASN.1 DER format or PEM format(or some error occurred "
             "reading it)"},
        {Path("missing.pem"), "",
         prefix + Path("missing.pem") +
             " contains neither an SSL certificate in X.509 ASN.1 DER format nor an RSA private key in PEM format"},
        {Path("server-key.der"), Path("server-key.der"),
         prefix + Path("server-key.der") +
             " does not contain an SSL certificate in X.509 ASN.1 DER format or PEM format(or some error occurred "
             "reading it)"},
        {Path("mismatch.pem"), "",
         prefix + Path("mismatch.pem") +
             " certificate and private key don't match (or some error occurred reading it)"},
        {Path("server.crt"), "",
         prefix + Path("server.crt") +
             " certificate and private key don't match (or some error occurred reading it)"},
    };
    for (const Case& c : cases) {
        // The capture is opened and closed within one pass, since googletest allows one capture of
        // stderr at a time.
        testing::internal::CaptureStderr();
        const Engine made = ServerSide(c.certificate, c.key);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(made) << c.certificate;
        // Searched for rather than compared, because the name of the log's source may stand before
        // the level.
        EXPECT_NE(std::string::npos, log.find(": Error: " + c.expected)) << c.certificate << "\n" << log;
    }
    // The application's log settings outlive the report.
    Server::Log::Start(T(u"app"), Server::Log::Information);
    // This capture just keeps the expected error out of the test's own output; its text is
    // dropped.
    testing::internal::CaptureStderr();
    ServerSide("");
    testing::internal::GetCapturedStderr();
    StringBuffer source;
    // Level returns the level and hands the source name back through the pointer, so one call
    // shows that both survived the failed creation.
    EXPECT_EQ(Server::Log::Information, Server::Log::Level(&source));
    EXPECT_EQ("app", Utf8(source));
    // A client side asks no certificate of its own, but never runs without
    // a certificate either.
    EXPECT_FALSE(TransportLayerSecurity::CreateClient(T(u"localhost"), T(u"dh"), nullptr));
}

TEST_F(SecurityTest, EnginesFromPemAndDerFiles)
{
    // The PEM engine finds certificate and key in one file; the DER engine is given a file for
    // each.
    const Engine pem = ServerSide();
    const Engine der = ServerSide(Path("server.der"), Path("server-key.der"));
    const Engine client = ClientSide();
    ASSERT_TRUE(pem && der && client);
    EXPECT_FALSE(pem->InitiatesHandshake());
    EXPECT_TRUE(client->InitiatesHandshake());
    EXPECT_FALSE(pem->HandshakeComplete());
    // A client with a certificate of its own loads it the same way.
    EXPECT_TRUE(TransportLayerSecurity::CreateClient(T(u"localhost"), Text(Path("other.pem")), nullptr));

    // Pairs of a count and its rounding up to whole blocks of 16384, the most plain text a TLS
    // record carries. 16384 stays as it is, 16385 needs a second block, and 40000 needs three: 3 *
    // 16384 = 49152. Zero stays zero.
    const int counts[][2] = {{0, 0}, {1, 16384}, {16384, 16384}, {16385, 32768}, {40000, 49152}};
    for (const auto& c : counts)
        EXPECT_EQ(c[1], pem->RoundUpToBlockSize(c[0])) << c[0];
}

TEST_F(SecurityTest, HandshakeStepsOverMemory)
{
    const Engine client = ClientSide();
    const Engine server = ServerSide();
    ASSERT_TRUE(client && server);
    ByteBuffer hello;
    // Without input the client has just its hello to give, and 2 says that it waits for an answer.
    EXPECT_EQ(2, client->Handshake(nullptr, 0, 0, hello));
    EXPECT_GT(hello.Length, 0);
    ByteBuffer answer;
    // TLS 1.3: the server's first answer carries all its flight; the
    // client completes on it and the server on the client's Finished.
    EXPECT_EQ(2, server->Handshake(hello, 0, hello.Length, answer));
    EXPECT_GT(answer.Length, 0);
    ByteBuffer finished;
    EXPECT_EQ(0, client->Handshake(answer, 0, answer.Length, finished));
    EXPECT_TRUE(client->HandshakeComplete());
    ByteBuffer tickets;
    EXPECT_EQ(0, server->Handshake(finished, 0, finished.Length, tickets));
    EXPECT_TRUE(server->HandshakeComplete());
    ByteBuffer none;
    // The session tickets travel as encrypted records but are no application data, so they decrypt
    // to nothing. They cannot be skipped: TLS numbers the records of a direction, and without this
    // call the "pong" further down would fail its check.
    EXPECT_EQ(0, client->Decrypt(tickets, 0, tickets.Length, none));
    EXPECT_EQ(0, none.Length);

    // Both directions carry data; 40000 bytes go as three records.
    std::string big(40000, 'x');
    // A pattern instead of one letter, so that records joined in the wrong order show. The second
    // record begins at 16384, and 16384 % 26 = 4 makes its first letter 'e'; the third begins at
    // 32768 with 'i'.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    const ByteBuffer plain = TallixTest::Bytes(big);
    ByteBuffer records;
    ASSERT_EQ(0, client->Encrypt(plain, 0, plain.Length, records));
    int count = 0;
    // Steps from record to record: a header has five bytes, the last two of them the length of
    // what follows, high byte first. The 40000 bytes split into 16384 + 16384 + 7232, which gives
    // the three.
    for (int at = 0; at + 5 <= records.Length; ++count)
        at += 5 + (records[at + 3] << 8 | records[at + 4]);
    EXPECT_EQ(3, count);
    ByteBuffer received;
    // The three records go in with one call and have to come out joined, in order.
    ASSERT_EQ(0, server->Decrypt(records, 0, records.Length, received));
    EXPECT_EQ(big, StringOf(received));

    ByteBuffer reply;
    ASSERT_EQ(0, server->Encrypt(TallixTest::Bytes("pong"), 0, 4, reply));
    ByteBuffer back;
    ASSERT_EQ(0, client->Decrypt(reply, 0, reply.Length, back));
    EXPECT_EQ("pong", StringOf(back));
}

TEST_F(SecurityTest, DataWithTheLastFlightIsHandedOverOnce)
{
    // The server may receive the client's Finished and its first request in one read. The
    // handshake then has to finish and keep the request instead of dropping it.
    const Engine client = ClientSide();
    const Engine server = ServerSide();
    ByteBuffer last;
    // Connect stops here with the client complete and its Finished in `last`, not yet seen by the
    // server.
    ASSERT_TRUE(Connect(client, server, &last));
    ByteBuffer request;
    ASSERT_EQ(0, client->Encrypt(TallixTest::Bytes("GET / HTTP/1.1\r\n\r\n"), 0, 18, request));
    // Written at the end of `last`, so the buffer holds the Finished and then the request, as one
    // read from a socket could.
    last.Write(last.Length, request, 0, request.Length, true);
    ByteBuffer tickets;
    EXPECT_EQ(0, server->Handshake(last, 0, last.Length, tickets));
    ByteBuffer extra;
    EXPECT_EQ(0, server->GetExtraDataAfterHandshakeComplete(extra));
    EXPECT_EQ("GET / HTTP/1.1\r\n\r\n", StringOf(extra));
    // `extra` still holds the request from the call before, so a length of 0 shows that the second
    // call empties the buffer and that the data is not handed out twice.
    server->GetExtraDataAfterHandshakeComplete(extra);
    EXPECT_EQ(0, extra.Length);

    // A closing alert with the last flight: the session never serves.
    const Engine closing = ClientSide();
    const Engine refused = ServerSide();
    ASSERT_TRUE(Connect(closing, refused, &last));
    // The alert is added behind the Finished already in the buffer. The server could complete on
    // the first part, but must answer -1 because the session is closed by the second.
    closing->InitiateShutdown(last);
    EXPECT_EQ(-1, refused->Handshake(last, 0, last.Length, tickets));
}

TEST_F(SecurityTest, ClientsRefuseServersTheyCannotVerify)
{
    // A name the certificate does not carry, an address it does not carry,
    // and a certificate that the trust store does not hold.
    EXPECT_FALSE(Connect(ClientSide("example.test"), ServerSide()));
    EXPECT_FALSE(Connect(ClientSide("127.0.0.2"), ServerSide()));
    // The counterpart to the refusals: the same certificate is accepted under a name it carries,
    // so it is the name that made the difference.
    EXPECT_TRUE(Connect(ClientSide("localhost"), ServerSide()));
    // Switched before the engines of the next check are made. Name and address match there, which
    // leaves the missing trust as the reason for the refusal.
    TallixTest::TestCertificates::Trust(Path("other.pem"));
    EXPECT_FALSE(Connect(ClientSide(), ServerSide()));
}

TEST_F(SecurityTest, BrokenRecordsAndClosedSessionsAreReported)
{
    const Engine client = ClientSide();
    const Engine server = ServerSide();
    // Connect drops the tickets the server sent last. That does no harm in this test, where
    // records go from client to server alone.
    ASSERT_TRUE(Connect(client, server));
    ByteBuffer record;
    ASSERT_EQ(0, client->Encrypt(TallixTest::Bytes("secret"), 0, 6, record));
    // One flipped bit in the sealed payload: not data, a failure.
    record[record.Length - 1] = static_cast<unsigned char>(record[record.Length - 1] ^ 1);
    ByteBuffer plain;
    // Failure leaves the output empty, so no byte of a changed record reaches the caller.
    EXPECT_EQ(-1, server->Decrypt(record, 0, record.Length, plain));
    EXPECT_EQ(0, plain.Length);

    // A closing alert after data: the data, then "closed".
    const Engine client2 = ClientSide();
    const Engine server2 = ServerSide();
    ASSERT_TRUE(Connect(client2, server2));
    ByteBuffer stream;
    ASSERT_EQ(0, client2->Encrypt(TallixTest::Bytes("last words"), 0, 10, stream));
    client2->InitiateShutdown(stream);
    // The answer 3 comes together with data: a caller has to use what is in `plain` before it acts
    // on the close.
    EXPECT_EQ(3, server2->Decrypt(stream, 0, stream.Length, plain));
    EXPECT_EQ("last words", StringOf(plain));

    // Bytes that are no TLS at all fail the handshake.
    ByteBuffer answer;
    // "GET /" stands where the five bytes of a record header belong, as when a browser speaks
    // plain HTTP to the secure port.
    EXPECT_EQ(-1, ServerSide()->Handshake(TallixTest::Bytes("GET / HTTP/1.1\r\n\r\n"), 0, 18, answer));
}

TEST_F(SecurityTest, SecureExchangeOverTheLoopback)
{
    const StringBuffer certificate = Text(Path("server.pem"));
    // The server has to be owned by a shared pointer, since Start and Stop throw bad_weak_ptr
    // without one.
    ServerPtr server = boost::make_shared<Server>(true, certificate, nullptr);
    server->RequestReceived.connect([](ServerPtr&, ClientPtr&, MessagePtr& m) {
        m->StatusCode = 200;
        m->Response->Content.reset(new Content(T(u"over TLS")));
    });
    // Port 0 lets the system choose a free port. The number is known from server->Address once the
    // server has Started, hence the wait before the client's URL is built.
    server->Start(T(u"https://127.0.0.1:0/"), true);
    ASSERT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));

    ClientPtr client(new Client(true, nullptr, nullptr));
    client->Connect(Text("https://127.0.0.1:" + std::to_string(server->Address->Port) + "/"));
    ASSERT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 30));
    // The second request goes over the same connection, so both engines must keep their record
    // state in step after a full exchange.
    for (int i = 0; i < 2; ++i) {
        MessagePtr message(new Message);
        message->Open(Methods::GET, T(u"/hello"));
        ASSERT_TRUE(client->Send(message));
        EXPECT_EQ(ReadyStates::Loaded, message->BlockUntil(ReadyStates::Loaded, 30));
        EXPECT_EQ(200, message->StatusCode);
        ASSERT_TRUE(message->Response && message->Response->Content);
        EXPECT_EQ("over TLS", StringOf(message->Response->Content->Bytes));
    }
    client->Abort(false);
    client.reset();
    server->Stop(5);
    server->BlockUntil(ServerStates::Stopped, 30);
    // Waits up to 30 seconds (3000 * 10 ms) so that no daemon thread runs on into the clean-up or
    // the next test. Running out of tries does not fail the test.
    for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST_F(SecurityTest, OutgoingConnectionsToUntrustedServersCarryNothing)
{
    // Atomic, because the slot may set it on the daemon's thread while the test reads it.
    std::atomic<bool> served(false);
    ServerPtr server = boost::make_shared<Server>(true, Text(Path("server.pem")), nullptr);
    server->RequestReceived.connect([&served](ServerPtr&, ClientPtr&, MessagePtr&) { served = true; });
    server->Start(T(u"https://127.0.0.1:0/"), true);
    ASSERT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    // The server is already running with its certificate; the switch is meant for the client,
    // which is made after it.
    TallixTest::TestCertificates::Trust(Path("other.pem"));

    ClientPtr client(new Client(true, nullptr, nullptr));
    client->Connect(Text("https://127.0.0.1:" + std::to_string(server->Address->Port) + "/"));
    MessagePtr message(new Message);
    message->Open(Methods::GET, T(u"/secret"));
    // The results of this wait and of Send are not checked, since the refusal may come before or
    // after them. What counts is the end: disconnected, the message not loaded and the server's
    // slot not called.
    client->BlockUntil(ClientStates::Connected, 30);
    client->Send(message);
    EXPECT_EQ(ClientStates::Disconnected, client->BlockUntil(ClientStates::Disconnected, 30));
    EXPECT_NE(ReadyStates::Loaded, message->ReadyState);
    EXPECT_FALSE(served);
    client->Abort(false);
    client.reset();
    server->Stop(5);
    server->BlockUntil(ServerStates::Stopped, 30);
    for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// What arrives within `seconds`, as bytes; empty when the peer closed or
// nothing came.
ByteBuffer Receive(int socket, double seconds = 10)
{
    pollfd wait = {socket, POLLIN, 0};
    // A time-out and an error of poll both end here. The default of 10 seconds becomes 10000 ms.
    if (poll(&wait, 1, static_cast<int>(seconds * 1000)) <= 0)
        return ByteBuffer();
    unsigned char buffer[65536];
    const ssize_t n = recv(socket, buffer, sizeof buffer, 0);
    // Returns what one read gives, which may be part of a flight or several records; callers that
    // need more have to loop. A closed connection (0) and an error (-1) look alike.
    return n > 0 ? ByteBuffer(buffer, 0, static_cast<int>(n)) : ByteBuffer();
}

// A raw peer that runs the client's handshake against the port; the
// client's last flight is left in `finished`, unsent.
int SecurePeer(int port, const boost::shared_ptr<TransportLayerSecurity>& client, ByteBuffer& finished)
{
    const int peer = TallixTest::RawConnect(port);
    // `finished` first serves as the buffer of the client's hello. After a failure the socket is
    // still returned and is the caller's to close, so a valid descriptor does not mean a finished
    // handshake: callers have to ask HandshakeComplete.
    if (peer < 0 || client->Handshake(nullptr, 0, 0, finished) != 2 ||
        !TallixTest::SendText(peer, StringOf(finished)))
        return peer;
    // The server's flight may arrive in pieces. A piece that completes nothing may also produce no
    // output, and then there is nothing to send before the next read.
    while (!client->HandshakeComplete()) {
        const ByteBuffer answer = Receive(peer);
        if (answer.Length == 0 || client->Handshake(answer, 0, answer.Length, finished) < 0)
            return peer;
        // Once the handshake is complete the output is held back, so that the caller can choose
        // what travels with it.
        if (!client->HandshakeComplete() && finished.Length > 0)
            TallixTest::SendText(peer, StringOf(finished));
    }
    return peer;
}

TEST_F(SecurityTest, TheDaemonServesDataOfTheLastFlightAndClosesOnBrokenRecords)
{
    ServerPtr server = boost::make_shared<Server>(true, Text(Path("server.pem")), nullptr);
    server->RequestReceived.connect([](ServerPtr&, ClientPtr&, MessagePtr& m) {
        m->StatusCode = 200;
        m->Response->Content.reset(new Content(T(u"first request")));
    });
    server->Start(T(u"https://127.0.0.1:0/"), true);
    ASSERT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    const Engine client = ClientSide();
    ByteBuffer flight;
    const int peer = SecurePeer(server->Address->Port, client, flight);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(client->HandshakeComplete());
    // The request goes in the same packet as the client's Finished.
    ByteBuffer request;
    ASSERT_EQ(0, client->Encrypt(TallixTest::Bytes("GET / HTTP/1.1\r\n\r\n"), 0, 18, request));
    // One call sends both, so that the server can find the request in the read that completes its
    // handshake.
    ASSERT_TRUE(TallixTest::SendText(peer, StringOf(flight) + StringOf(request)));
    std::string response;
    // Several reads may be needed: the server's tickets can arrive first and decrypt to nothing,
    // and headers and content may come apart.
    for (int i = 0; i < 10 && response.find("first request") == std::string::npos; ++i) {
        const ByteBuffer records = Receive(peer);
        if (records.Length == 0)
            break;
        ByteBuffer plain;
        ASSERT_EQ(0, client->Decrypt(records, 0, records.Length, plain));
        response += StringOf(plain);
    }
    EXPECT_EQ(0u, response.find("HTTP/1.1 200 OK\r\n")) << response;
    EXPECT_NE(std::string::npos, response.find("first request")) << response;

    // A record that fails its check is no data: the connection ends.
    ByteBuffer broken;
    ASSERT_EQ(0, client->Encrypt(TallixTest::Bytes("GET / HTTP/1.1\r\n\r\n"), 0, 18, broken));
    broken[broken.Length - 1] = static_cast<unsigned char>(broken[broken.Length - 1] ^ 0x40);
    TallixTest::SendText(peer, StringOf(broken));
    EXPECT_TRUE(TallixTest::ClosesWithin(peer, 10));
    // The peer can see the close before the server has taken the connection out of its collection,
    // so the count is polled before it is checked.
    for (int tries = 0; tries < 3000 && server->Clients.Count != 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(0, server->Clients.Count);
    close(peer);

    // A closing alert ends the session even while the peer keeps its
    // socket open.
    const Engine second = ClientSide();
    const int other = SecurePeer(server->Address->Port, second, flight);
    ASSERT_GE(other, 0);
    ASSERT_TRUE(second->HandshakeComplete());
    // The Finished has to go first: the server cannot read the alert until its side of the
    // handshake is complete.
    TallixTest::SendText(other, StringOf(flight));
    ByteBuffer alert;
    second->InitiateShutdown(alert);
    TallixTest::SendText(other, StringOf(alert));
    // The test closes `other` further down, so an end seen here comes from the server.
    EXPECT_TRUE(TallixTest::ClosesWithin(other, 10));
    for (int tries = 0; tries < 3000 && server->Clients.Count != 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(0, server->Clients.Count);
    close(other);
    server->Stop(5);
    server->BlockUntil(ServerStates::Stopped, 30);
    for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace
