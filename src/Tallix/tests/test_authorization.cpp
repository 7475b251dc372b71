// Basic and Digest authorisation: parameter parsing, the Digest response,
// the server's checks and the client's answers, in memory and over the
// loopback.
#include "TallixTestText.h"

#include "authorizationpackage.h"
#include "client.h"
#include "content.h"
#include "daemon.h"
#include "headers.h"
#include "message.h"
#include "secondsclock.h"
#include "server.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Tallix;
using TallixTest::T;
using TallixTest::Utf8;

namespace {

typedef boost::shared_ptr<Server> ServerPtr;
typedef boost::shared_ptr<Client> ClientPtr;
typedef boost::shared_ptr<Message> MessagePtr;
typedef boost::shared_ptr<AuthorizationPackage> PackagePtr;

StringBuffer Text(const std::string& utf8)
{
    return StringBuffer(utf8.c_str());
}

TEST(AuthorizationParams, QuotesKeepSeparatorsAndTheFirstKeyWins)
{
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {"Digest realm=\"a, b c\", nonce=\"n1\"", {{"Digest", ""}, {"nonce", "n1"}, {"realm", "a, b c"}}},
        {"realm=\"first\", realm=\"second\", Realm=other", {{"Realm", "other"}, {"realm", "first"}}},
        {" ,, nc=00000001 ,qop=auth,", {{"nc", "00000001"}, {"qop", "auth"}}},
        {"a=b=c word", {{"a", "b=c"}, {"word", ""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        AuthorizationPackage::Params params;
        AuthorizationPackage::ParseParams(Text(c.text), params);
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& p : params)
            got.emplace_back(Utf8(p.first), Utf8(p.second));
        EXPECT_EQ(c.expected, got) << c.text;
    }
}

TEST(AuthorizationDigest, ResponseOfTheWellKnownExample)
{
    const StringBuffer response = DigestAuthzPkg::ComputeResponse(
        T(u"testrealm@host.com"), Methods::GET, T(u"/dir/index.html"), T(u"dcd98b7102dd2f0e8b11d0f600bfb0c093"),
        T(u"00000001"), T(u"0a4f113b"), T(u"Mufasa"), T(u"Circle Of Life"));
    EXPECT_EQ("6629fae49393a05397450978507c4ef1", Utf8(response));
}

// One server-side package and one client-side package, talking through
// messages in memory; the server's handler accepts `password_`.
class AuthorizationExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousClock_ = SecondsClock::Set([this] { return now_.load(); });
        server_ = boost::make_shared<Server>(true, nullptr, nullptr);
        server_->AuthorizationRequired.connect([this](ServerPtr&, ClientPtr&, MessagePtr& m, bool& flag) {
            ++checks_;
            flag = checked_->UserName() == Text("Mufasa") && checked_->Validate(m, Text(password_));
        });
        connection_.reset(new Client(true, nullptr, nullptr));
        connection_->CredentialsRequired.connect(
            [this](ClientPtr&, MessagePtr&, StringBuffer& user, StringBuffer& password) {
                ++asked_;
                user = Text(user_);
                password = Text(given_);
            });
    }
    void TearDown() override { SecondsClock::Set(previousClock_); }

    MessagePtr Request(const std::string& authorization, const char16_t* path = u"/dir/index.html")
    {
        MessagePtr m(new Message);
        m->Open(Methods::GET, T(path));
        if (!authorization.empty())
            m->Request->Headers[Header::Authorization] = Text(authorization);
        return m;
    }
    bool Check(const PackagePtr& package, MessagePtr& m)
    {
        checked_ = package;
        return package->WWWAuthenticate(m, connection_, server_, T(u"/dir"));
    }
    // The client's answer to the challenge in `challenged`'s response.
    std::string Answer(const PackagePtr& client, const MessagePtr& challenged)
    {
        MessagePtr m = Request("");
        m->Response->Headers.AddAnother(
            Header(Header::WWWAuthenticate, challenged->Response->Headers[Header::WWWAuthenticate]));
        ServerPtr none;
        EXPECT_FALSE(client->WWWAuthenticate(m, connection_, none, nullptr));
        return Utf8(m->Request->Headers[Header::Authorization]);
    }
    static std::string Nc(const std::string& authorization)
    {
        AuthorizationPackage::Params params;
        AuthorizationPackage::ParseParams(Text(authorization), params);
        return Utf8(AuthorizationPackage::Param(params, u"nc"));
    }
    static std::string Replace(std::string text, const std::string& from, const std::string& to)
    {
        text.replace(text.find(from), from.size(), to);
        return text;
    }

    ServerPtr server_;
    ClientPtr connection_;
    PackagePtr checked_;
    std::atomic<std::int64_t> now_{1000000};
    SecondsClock::Source previousClock_;
    int checks_ = 0;
    int asked_ = 0;
    std::string user_ = "Mufasa";
    std::string given_ = "Circle Of Life";
    std::string password_ = "Circle Of Life";
};

TEST_F(AuthorizationExchange, DigestChallengeAnswerAndCheck)
{
    PackagePtr server(new DigestAuthzPkg(false, T(u"realm@host")));
    PackagePtr client(new DigestAuthzPkg(true, nullptr));
    MessagePtr first = Request("");
    EXPECT_FALSE(Check(server, first));
    EXPECT_EQ(401, first->StatusCode);
    ASSERT_EQ(1, first->Response->Headers.Count);
    const std::string challenge = Utf8(first->Response->Headers[Header::WWWAuthenticate]);
    EXPECT_EQ(0u, challenge.find("Digest realm=\"realm@host\", algorithm=MD5, qop=\"auth\", domain=\"/dir\", nonce=\""))
        << challenge;

    const std::string answer = Answer(client, first);
    EXPECT_EQ(0u, answer.find("Digest realm=\"realm@host\", algorithm=MD5, qop=\"auth\", uri=\"/dir/index.html\", "
                              "nonce=\""))
        << answer;
    EXPECT_EQ("00000001", Nc(answer));
    EXPECT_EQ("realm@host", Utf8(client->Realm()));
    EXPECT_EQ("/dir", Utf8(client->Domain()));

    MessagePtr second = Request(answer);
    EXPECT_TRUE(Check(server, second));
    EXPECT_EQ(200, second->StatusCode);
    EXPECT_TRUE(server->Complete());
    EXPECT_EQ("Mufasa", Utf8(server->UserName()));

    // A success authorises only its own request: the same answer again, or
    // none, is refused.
    MessagePtr replayed = Request(answer);
    EXPECT_FALSE(Check(server, replayed));
    EXPECT_EQ(401, replayed->StatusCode);
    MessagePtr other = Request("Basic TXVmYXNhOkNpcmNsZSBPZiBMaWZl");
    EXPECT_FALSE(Check(server, other));
    EXPECT_EQ(401, other->StatusCode);

    // The client's next answer to the same nonce counts on.
    const std::string next = Answer(client, first);
    EXPECT_EQ("00000002", Nc(next));
    MessagePtr third = Request(next);
    EXPECT_TRUE(Check(server, third));
    EXPECT_EQ(2, asked_);
}

TEST_F(AuthorizationExchange, RefusedAndMalformedDigestAnswers)
{
    PackagePtr server(new DigestAuthzPkg(false, T(u"r")));
    PackagePtr client(new DigestAuthzPkg(true, nullptr));
    MessagePtr first = Request("");
    Check(server, first);

    // A wrong password: refused, 401 and no new challenge.
    given_ = "wrong";
    const std::string wrong = Answer(client, first);
    MessagePtr refused = Request(wrong);
    EXPECT_FALSE(Check(server, refused));
    EXPECT_EQ(401, refused->StatusCode);
    EXPECT_EQ(0, refused->Response->Headers.Count);
    EXPECT_EQ(1, checks_);

    // The next answer on that nonce must carry a higher count than the
    // refused one: 00000001 again fails, 00000002 succeeds.
    given_ = "Circle Of Life";
    const std::string right = Answer(client, first);
    ASSERT_EQ("00000002", Nc(right));
    MessagePtr replayed = Request(Replace(right, "nc=00000002", "nc=00000001"));
    EXPECT_FALSE(Check(server, replayed));
    MessagePtr accepted = Request(right);
    EXPECT_TRUE(Check(server, accepted));

    // Right password, but a count that is no hexadecimal number or does not
    // rise, another nonce, or a uri that is not the request's.
    struct Case {
        const char* from;
        const char* to;
        const char16_t* path;
    };
    const Case cases[] = {
        {"nc=00000001", "nc=0000000z", u"/dir/index.html"},
        {"nc=00000001", "nc=00000000", u"/dir/index.html"},
        {"nc=00000001", "nc=", u"/dir/index.html"},
        {"nonce=\"", "nonce=\"x", u"/dir/index.html"},
        {"", "", u"/other"},
    };
    for (const Case& c : cases) {
        PackagePtr fresh(new DigestAuthzPkg(false, T(u"r")));
        MessagePtr challenged = Request("");
        Check(fresh, challenged);
        PackagePtr answering(new DigestAuthzPkg(true, nullptr));
        const std::string valid = Answer(answering, challenged);
        const std::string authorization = *c.from ? Replace(valid, c.from, c.to) : valid;
        MessagePtr m = Request(authorization, c.path);
        EXPECT_FALSE(Check(fresh, m)) << authorization;
        EXPECT_EQ(401, m->StatusCode);
        EXPECT_EQ(0, m->Response->Headers.Count) << authorization;
    }
    // Unchanged, the same answer passes.
    PackagePtr fresh(new DigestAuthzPkg(false, T(u"r")));
    MessagePtr challenged = Request("");
    Check(fresh, challenged);
    PackagePtr answering(new DigestAuthzPkg(true, nullptr));
    MessagePtr valid = Request(Answer(answering, challenged));
    EXPECT_TRUE(Check(fresh, valid));

    // An answer on a package that issued no challenge gets a fresh one.
    PackagePtr unchallenged(new DigestAuthzPkg(false, T(u"r")));
    MessagePtr m = Request(right);
    EXPECT_FALSE(Check(unchallenged, m));
    EXPECT_EQ(1, m->Response->Headers.Count);
}

TEST_F(AuthorizationExchange, NoncesExpire)
{
    PackagePtr server(new DigestAuthzPkg(false, T(u"r")));
    PackagePtr client(new DigestAuthzPkg(true, nullptr));
    MessagePtr first = Request("");
    Check(server, first);
    now_ += DigestAuthzPkg::NonceLifetime;
    MessagePtr inTime = Request(Answer(client, first));
    EXPECT_TRUE(Check(server, inTime));
    now_ += 1;
    MessagePtr late = Request(Answer(client, first));
    EXPECT_FALSE(Check(server, late));
    // A new challenge that says only the nonce was too old; its answer
    // starts counting again.
    const std::string challenge = Utf8(late->Response->Headers[Header::WWWAuthenticate]);
    EXPECT_NE(std::string::npos, challenge.find(", stale=true")) << challenge;
    const std::string renewed = Answer(client, late);
    EXPECT_EQ("00000001", Nc(renewed));
    MessagePtr again = Request(renewed);
    EXPECT_TRUE(Check(server, again));
}

TEST_F(AuthorizationExchange, ClientAnswersOnlyWhatItCanPutInAHeader)
{
    MessagePtr first = Request("");
    PackagePtr server(new DigestAuthzPkg(false, T(u"r")));
    Check(server, first);
    struct Case {
        std::string user;
        bool answers;
    };
    const Case cases[] = {{"Mufasa", true}, {"", false}, {"Mu\"fasa", false}, {"Mu\r\nX: y", false}};
    for (const Case& c : cases) {
        user_ = c.user;
        PackagePtr client(new DigestAuthzPkg(true, nullptr));
        EXPECT_EQ(c.answers, !Answer(client, first).empty()) << c.user;
    }
    // A realm that would end the quoted text is no challenge either.
    PackagePtr quoted(new DigestAuthzPkg(false, T(u"r\", x=\"y")));
    MessagePtr m = Request("");
    EXPECT_FALSE(Check(quoted, m));
    EXPECT_EQ(401, m->StatusCode);
    EXPECT_EQ(0, m->Response->Headers.Count);
}

TEST_F(AuthorizationExchange, BasicOnlyOverTls)
{
    PackagePtr server(new BasicAuthzPkg(false, T(u"r")));
    MessagePtr plain = Request("");
    connection_->Url.reset(new Url(T(u"http://127.0.0.1:1/")));
    EXPECT_FALSE(Check(server, plain));
    EXPECT_EQ(0, plain->Response->Headers.Count);

    connection_->Url.reset(new Url(T(u"https://127.0.0.1:1/")));
    MessagePtr challenged = Request("");
    EXPECT_FALSE(Check(server, challenged));
    EXPECT_EQ("Basic realm=\"r\"", Utf8(challenged->Response->Headers[Header::WWWAuthenticate]));

    PackagePtr client(new BasicAuthzPkg(true, nullptr));
    const std::string answer = Answer(client, challenged);
    EXPECT_EQ("Basic TXVmYXNhOkNpcmNsZSBPZiBMaWZl", answer);
    struct Case {
        std::string authorization;
        bool accepted;
    };
    const Case cases[] = {
        {answer, true},
        // Another user with the right password, the right user with
        // another password, no user at all, another scheme.
        {"Basic U2ltYmE6Q2lyY2xlIE9mIExpZmU=", false},
        {"Basic TXVmYXNhOndyb25n", false},
        {"Basic Q2lyY2xlIE9mIExpZmU=", false},
        {"Bearer TXVmYXNhOkNpcmNsZSBPZiBMaWZl", false},
    };
    for (const Case& c : cases) {
        MessagePtr m = Request(c.authorization);
        EXPECT_EQ(c.accepted, Check(server, m)) << c.authorization;
        EXPECT_EQ(c.accepted ? 200 : 401, m->StatusCode) << c.authorization;
    }

    // The client keeps Basic credentials off plain connections.
    connection_->Url.reset(new Url(T(u"http://127.0.0.1:1/")));
    PackagePtr careful(new BasicAuthzPkg(true, nullptr));
    EXPECT_EQ("", Answer(careful, challenged));
    EXPECT_EQ(1, asked_);
}

// The whole road: a server whose handler checks every request, and an
// outgoing connection whose handler gives the credentials.
class AuthorizationOverLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server_ = boost::make_shared<Server>(true, nullptr, nullptr);
// gcc 12 takes boost::function's copy of a lambda without captures for a
// read of uninitialised bytes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
        server_->AuthorizationRequired.connect([](ServerPtr&, ClientPtr& c, MessagePtr& m, bool& flag) {
            flag = c->CurrentPackage->UserName() == Text("Mufasa") && c->CurrentPackage->Validate(m, T(u"lion"));
        });
#pragma GCC diagnostic pop
        server_->RequestReceived.connect([this](ServerPtr&, ClientPtr& c, MessagePtr& m) {
            {
                std::lock_guard<std::mutex> guard(lock_);
                const Header::Collection& headers = m->Request->Headers;
                const StringBuffer value = headers[Header::Authorization];
                AuthorizationPackage::Params params;
                AuthorizationPackage::ParseParams(value, params);
                seen_.push_back(Utf8(AuthorizationPackage::Param(params, u"nc")));
            }
            if (c->Authorized(m, T(u"zoo"), T(u"/")))
                m->Response->Content.reset(new Content(T(u"secret")));
        });
        server_->Start(T(u"http://127.0.0.1:0/"), true);
        ASSERT_EQ(ServerStates::Started, server_->BlockUntil(ServerStates::Started, 30));
        client_.reset(new Client(true, nullptr, nullptr));
        client_->CredentialsRequired.connect([this](ClientPtr&, MessagePtr&, StringBuffer& user, StringBuffer& pw) {
            std::lock_guard<std::mutex> guard(lock_);
            if (asked_++ >= giveUpAfter_)
                return;
            user = Text("Mufasa");
            pw = Text(password_);
        });
        client_->Connect(Text("http://127.0.0.1:" + std::to_string(server_->Address->Port) + "/"));
        ASSERT_EQ(ClientStates::Connected, client_->BlockUntil(ClientStates::Connected, 30));
    }
    void TearDown() override
    {
        client_->Abort(false);
        client_.reset();
        server_->Stop(5);
        server_->BlockUntil(ServerStates::Stopped, 30);
        for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    MessagePtr Get()
    {
        MessagePtr m(new Message);
        m->Open(Methods::GET, T(u"/cage"));
        EXPECT_TRUE(client_->Send(m));
        EXPECT_EQ(ReadyStates::Loaded, m->BlockUntil(ReadyStates::Loaded, 30));
        return m;
    }
    std::vector<std::string> Seen()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return seen_;
    }

    ServerPtr server_;
    ClientPtr client_;
    std::mutex lock_;
    std::vector<std::string> seen_;
    int asked_ = 0;
    int giveUpAfter_ = 100;
    std::string password_ = "lion";
};

TEST_F(AuthorizationOverLoopback, EveryRequestIsAnsweredAndChecked)
{
    for (int i = 0; i < 2; ++i) {
        MessagePtr m = Get();
        EXPECT_EQ(200, m->StatusCode);
        ASSERT_TRUE(m->Response && m->Response->Content);
        EXPECT_EQ("secret", std::string(static_cast<const char*>(m->Response->Content->Bytes),
                                        static_cast<size_t>(m->Response->Content->Bytes.Length)));
    }
    // Each request is challenged afresh and answered once.
    EXPECT_EQ((std::vector<std::string>{"", "00000001", "", "00000001"}), Seen());
}

TEST_F(AuthorizationOverLoopback, TheCredentialsHandlerEndsTheRetries)
{
    password_ = "cat";
    giveUpAfter_ = 3;
    MessagePtr m = Get();
    // Refused three times on one nonce, counting on; the fourth time the
    // handler gives no user and the 401 reaches the caller.
    EXPECT_EQ(401, m->StatusCode);
    EXPECT_EQ((std::vector<std::string>{"", "00000001", "00000002", "00000003"}), Seen());
    EXPECT_EQ(4, asked_);
}

} // namespace
