#include "AddonTestSupport.h"
#include "HostFolderSupport.h"

#include "Persist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kTool[] = "com.example.tool";

// The persistence routes of hosts whose folders live in a private tree.
class PersistRoutes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.OpenDocument();
        AddHost(*registry, temp, kTool);
        AddHost(*registry, temp, "com.example.other");
        server->SetAddonRegistry(registry);
        routes.reset(new v1_0_0::Persist(server));
    }

    boost::shared_ptr<Tallix::Message> Send(Tallix::Methods::Enumeration method, const std::string& path,
                                            const std::string& body = std::string(), const std::string& host = kTool)
    {
        return SendAsHost(*routes, *server, host, method, "/1.0.0/persist/" + path, body);
    }

    std::string Store(const std::string& host = kTool) { return ReadBytes(registry->hosts[host].data + "/_fs/persist.json"); }

    CTestApplication app;
    QTemporaryDir temp;
    boost::shared_ptr<CFolderRegistry> registry{new CFolderRegistry()};
    boost::shared_ptr<CAPIServer> server{new CAPIServer(0)};
    boost::shared_ptr<v1_0_0::Persist> routes;
};

TEST_F(PersistRoutes, AValueIsAnsweredOnceStoredAndANullIsNoValue)
{
    boost::shared_ptr<Tallix::Message> before = Send(Tallix::Methods::GET, "com.example.tool/k/");
    EXPECT_EQ(500, before->StatusCode);
    EXPECT_EQ("Unable to load data", ReplyBody(before));
    struct Case {
        const char* body;
        int code;
        const char* answer;
    } cases[] = {{"0", 200, "0"},          {"false", 200, "false"}, {"\"\"", 200, "\"\""},
                 {"{\"a\":[1,2]}", 200, "{\"a\":[1,2]}"}, {"null", 500, "Unable to load data"}};
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> put = Send(Tallix::Methods::PUT, "com.example.tool/k/", c.body);
        EXPECT_EQ(200, put->StatusCode) << c.body;
        EXPECT_EQ("null", ReplyBody(put));
        boost::shared_ptr<Tallix::Message> get = Send(Tallix::Methods::GET, "com.example.tool/k/");
        EXPECT_EQ(c.code, get->StatusCode) << c.body;
        EXPECT_EQ(c.answer, ReplyBody(get)) << c.body;
    }
}

TEST_F(PersistRoutes, KeysKeepTheOrderInWhichTheyWereFirstStored)
{
    boost::shared_ptr<Tallix::Message> none = Send(Tallix::Methods::GET, "com.example.tool/");
    EXPECT_EQ(200, none->StatusCode);
    EXPECT_EQ("null", ReplyBody(none));
    Send(Tallix::Methods::PUT, "com.example.tool/first/", "1");
    Send(Tallix::Methods::PUT, "com.example.tool/second/", "{\"x\":\"y\"}");
    Send(Tallix::Methods::PUT, "com.example.tool/first/", "3");
    EXPECT_EQ("[\"first\",\"second\"]", ReplyBody(Send(Tallix::Methods::GET, "com.example.tool/")));
    // The file holds exactly the store's text.
    EXPECT_EQ("{\"first\":3,\"second\":{\"x\":\"y\"}}", Store());

    boost::shared_ptr<Tallix::Message> missing = Send(Tallix::Methods::DELETE, "com.example.tool/absent/");
    EXPECT_EQ(200, missing->StatusCode);
    EXPECT_EQ("[\"first\",\"second\"]", ReplyBody(Send(Tallix::Methods::GET, "com.example.tool/")));
    Send(Tallix::Methods::DELETE, "com.example.tool/first/");
    EXPECT_EQ("[\"second\"]", ReplyBody(Send(Tallix::Methods::GET, "com.example.tool/")));
    Send(Tallix::Methods::DELETE, "com.example.tool/second/");
    EXPECT_EQ("{}", Store());
    EXPECT_EQ("null", ReplyBody(Send(Tallix::Methods::GET, "com.example.tool/")));
}

TEST_F(PersistRoutes, ARemoveBeforeAnySaveLeavesAStoreThatWorks)
{
    EXPECT_EQ(200, Send(Tallix::Methods::DELETE, "com.example.tool/k/")->StatusCode);
    EXPECT_EQ(500, Send(Tallix::Methods::GET, "com.example.tool/k/")->StatusCode);
    Send(Tallix::Methods::PUT, "com.example.tool/k/", "\"v\"");
    EXPECT_EQ("\"v\"", ReplyBody(Send(Tallix::Methods::GET, "com.example.tool/k/")));
}

TEST_F(PersistRoutes, AHostReachesOnlyItsOwnStore)
{
    Send(Tallix::Methods::PUT, "com.example.other/k/", "\"theirs\"", "com.example.other");
    struct Case {
        Tallix::Methods::Enumeration method;
        const char* path;
        const char* body;
    } cases[] = {{Tallix::Methods::GET, "com.example.other/k/", ""},
                 {Tallix::Methods::PUT, "com.example.other/k/", "\"mine\""},
                 {Tallix::Methods::GET, "com.example.other/", ""},
                 {Tallix::Methods::DELETE, "com.example.other/k/", ""}};
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> reply = Send(c.method, c.path, c.body);
        EXPECT_EQ(500, reply->StatusCode) << c.path;
        EXPECT_EQ("Cannot access API", ReplyBody(reply)) << c.path;
    }
    EXPECT_EQ("{\"k\":\"theirs\"}", Store("com.example.other"));
    // A caller without a key is the unnamed host, and names no add-on's
    // store either.
    EXPECT_EQ(500, Send(Tallix::Methods::GET, "com.example.other/k/", "", "")->StatusCode);
}

TEST_F(PersistRoutes, AnIdThatCannotNameAFolderIsRefused)
{
    const std::string odd = "a..b";
    registry->hosts[odd] = registry->hosts[kTool];
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::PUT, "a..b/k/", "1", odd);
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("", Store());
}

TEST_F(PersistRoutes, AHostWithoutADataFolderKeepsNothing)
{
    registry->hosts["com.example.gone"] = {0x8000, "", ""};
    boost::shared_ptr<Tallix::Message> put = Send(Tallix::Methods::PUT, "com.example.gone/k/", "1", "com.example.gone");
    EXPECT_EQ(500, put->StatusCode);
    EXPECT_EQ("Unable to save data", ReplyBody(put));
    EXPECT_EQ(500, Send(Tallix::Methods::GET, "com.example.gone/k/", "", "com.example.gone")->StatusCode);
}

TEST_F(PersistRoutes, AStoreThatDoesNotParseIsNeitherOverwrittenNorRead)
{
    const std::string broken = "{\"kept\":1,\"half\":";
    ASSERT_TRUE(WriteBytes(registry->hosts[kTool].data + "/_fs/persist.json", broken));
    for (Tallix::Methods::Enumeration method : {Tallix::Methods::PUT, Tallix::Methods::DELETE}) {
        boost::shared_ptr<Tallix::Message> reply = Send(method, "com.example.tool/kept/", "2");
        EXPECT_EQ(500, reply->StatusCode);
        EXPECT_EQ("The stored values cannot be read", ReplyBody(reply));
    }
    EXPECT_EQ(broken, Store());
    EXPECT_EQ(500, Send(Tallix::Methods::GET, "com.example.tool/kept/")->StatusCode);
    EXPECT_EQ("null", ReplyBody(Send(Tallix::Methods::GET, "com.example.tool/")));
}

TEST_F(PersistRoutes, AFailedWriteIsReported)
{
    // A file where the store's folder should be.
    const std::string folder = registry->hosts[kTool].data + "/_fs";
    ASSERT_TRUE(WriteBytes(folder, "in the way"));
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::PUT, "com.example.tool/k/", "2");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Unable to save data", ReplyBody(reply));
    EXPECT_EQ("in the way", ReadBytes(folder));
}

TEST_F(PersistRoutes, ABodyThatIsNoJsonValueIsNotStored)
{
    Send(Tallix::Methods::PUT, "com.example.tool/k/", "1");
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::PUT, "com.example.tool/k/");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("{\"k\":1}", Store());
}

TEST_F(PersistRoutes, TheUnnamedHostKeepsItsStoreInTheTemporaryFolderItself)
{
    QTemporaryDir folder;
    const COrvelDirectoryPath before = COrvelDirectoryPath::GetTempFileDirectoryPath();
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(folder.path().toUtf8().constData())));
    boost::shared_ptr<Tallix::Message> put = Send(Tallix::Methods::PUT, "annotation.0/k/", "7", "");
    const std::string stored = ReadBytes(folder.path().toStdString() + "/persist.json");
    const std::string answer = ReplyBody(Send(Tallix::Methods::GET, "annotation.0/k/", "", ""));
    COrvelDirectoryPath::SetTempFileDirectoryPath(before);
    EXPECT_EQ(200, put->StatusCode);
    EXPECT_EQ("{\"k\":7}", stored);
    EXPECT_EQ("7", answer);
}

} // namespace
