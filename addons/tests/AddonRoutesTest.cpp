#include "AddonPackageSupport.h"
#include "RouteTestSupport.h"

#include "Addon.h"
#include "AddonHelper.h"
#include "Addons.h"
#include "APIServer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const char kRestricted[] = "com.example.zeta";
const char kPlain[] = "com.example.alpha";
const char kBare[] = "com.example.mid";

std::string DescribedManifest(const std::string& id, const std::string& access, const Entries& files)
{
    std::string text = "<?xml version=\"1.0\"?>\n<manifest><id>" + id +
                       "</id><version>2.1.0</version><name>Tool " + id +
                       "</name><description>Draws</description><company>Example Co</company>"
                       "<contact><phone>123</phone><email>a@example.org</email><address>1 Road</address></contact>"
                       "<authors><author>Ann</author><author>Bo</author></authors>"
                       "<minimum-version>1.0.0</minimum-version><access-level>" +
                       access + "</access-level><content>";
    for (const auto& file : files)
        text += "<file path=\"" + file.first + "\" hash=\"" + Sha1Hex(file.second) + "\"/>";
    return text + "</content></manifest>";
}

// Three add-ons loaded for the current document by a running server: a
// restricted one with an icon and authors, an "addon" one, and one whose
// manifest says little.
class AddonRoutes : public AddonWorld
{
protected:
    void SetUp() override
    {
        AddonWorld::SetUp();
        // The handler reads its folders when the server makes it.
        UseFolders(root);
        ASSERT_TRUE(server->Start());
        addons = server->GetAddonHandler();
        ASSERT_TRUE(addons);
        addons->UseVerificationKeys({key.publicText});
        const Entries withIcon = {{"index.html", "<p>z</p>"}, {"icon.png", "png bytes"}};
        Package("zeta.addon", DescribedManifest(kRestricted, "restricted", withIcon), withIcon);
        const Entries page = {{"index.html", "<p>a</p>"}};
        Package("alpha.addon", DescribedManifest(kPlain, "addon", page), page);
        Package("mid.addon", AddonManifest(kBare, "1.0.0", page, "restricted"), page);
        ASSERT_TRUE(addons->loadAddonsForNewDocument());
        std::set<CAtlString> ids;
        ASSERT_TRUE(addons->getAddonsList(ids));
        ASSERT_EQ(3u, ids.size());
        one.reset(new v1_0_0::Addon(server));
        all.reset(new v1_0_0::Addons(server));
    }

    void TearDown() override
    {
        one.reset();
        all.reset();
        server->Stop();
        AddonWorld::TearDown();
    }

    boost::shared_ptr<Tallix::Message> Send(const std::string& host, Tallix::Methods::Enumeration method,
                                            const std::string& path, const std::string& body = std::string())
    {
        boost::shared_ptr<Tallix::Message> message =
            MakeRequest(method, "/1.0.0" + path, body, std::string(), server->IssueHostKey(host));
        CAPIHandler& routes = path.compare(0, 8, "/addons/") == 0 ? static_cast<CAPIHandler&>(*all) : *one;
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(routes.doRouteForMessage(message, dirty)) << path;
        return message;
    }

    int DropState(const char* id)
    {
        int state = -1;
        addons->GetDropState(CAtlString(id), state);
        return state;
    }

    boost::shared_ptr<CAPIServer> server{new CAPIServer(0)};
    boost::shared_ptr<CAddonHandler> addons;
    boost::shared_ptr<v1_0_0::Addon> one;
    boost::shared_ptr<v1_0_0::Addons> all;
};

TEST_F(AddonRoutes, EachRouteAnswersOnlyTheAccessLevelsThatCoverIt)
{
    const std::string widget = "annotation.W1";
    struct Case {
        Tallix::Methods::Enumeration method;
        const char* path;
        const char* body;
        bool addon;      // an "addon" add-on may call it
        bool restricted; // a "restricted" one may
    } cases[] = {
        {Tallix::Methods::PUT, "/addon/select/", "", true, true},
        {Tallix::Methods::GET, "/addon/selected/", "", true, true},
        {Tallix::Methods::GET, "/addon/com.example.mid/", "", false, true},
        {Tallix::Methods::PUT, "/addon/com.example.mid/dropState/", "\"Copy\"", false, true},
        {Tallix::Methods::GET, "/addons/list/", "", false, true},
        {Tallix::Methods::GET, "/addons/list/ids", "", false, true},
        {Tallix::Methods::PUT, "/addons/com.example.mid/select/", "", false, true},
    };
    for (const Case& c : cases) {
        const std::pair<std::string, bool> callers[] = {{kPlain, c.addon}, {kRestricted, c.restricted}, {widget, false}};
        for (const auto& caller : callers) {
            boost::shared_ptr<Tallix::Message> reply = Send(caller.first, c.method, c.path, c.body);
            if (caller.second) {
                EXPECT_EQ(200, reply->StatusCode) << caller.first << " " << c.path;
            } else {
                EXPECT_EQ(500, reply->StatusCode) << caller.first << " " << c.path;
                EXPECT_EQ("Cannot access API", ReplyBody(reply)) << caller.first << " " << c.path;
            }
        }
    }
}

TEST_F(AddonRoutes, SelectedIsTrueOnlyForTheAddonLastSelected)
{
    EXPECT_EQ(200, Send(kPlain, Tallix::Methods::PUT, "/addon/select/")->StatusCode);
    EXPECT_EQ("true", ReplyBody(Send(kPlain, Tallix::Methods::GET, "/addon/selected/")));
    EXPECT_EQ("false", ReplyBody(Send(kRestricted, Tallix::Methods::GET, "/addon/selected/")));
    EXPECT_EQ(200, Send(kRestricted, Tallix::Methods::PUT, "/addons/com.example.mid/select/")->StatusCode);
    EXPECT_EQ("false", ReplyBody(Send(kPlain, Tallix::Methods::GET, "/addon/selected/")));
    EXPECT_EQ(CAtlString(L"com.example.mid"), addons->getSelectedAddonId());

    boost::shared_ptr<Tallix::Message> unknown =
        Send(kRestricted, Tallix::Methods::PUT, "/addons/com.example.none/select/");
    EXPECT_EQ(500, unknown->StatusCode);
    EXPECT_EQ("Unable to select the addon", ReplyBody(unknown));
}

TEST_F(AddonRoutes, TheDropStateIsCopyMoveOrNothingByExactText)
{
    struct Case {
        const char* body;
        int state;
    } cases[] = {{"\"Copy\"", 1}, {"\"Move\"", 2}, {"\"copy\"", 0}, {"\"Move\"", 2}, {"1", 0}, {"{}", 0}};
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> reply =
            Send(kRestricted, Tallix::Methods::PUT, "/addon/com.example.alpha/dropState/", c.body);
        EXPECT_EQ(200, reply->StatusCode) << c.body;
        EXPECT_EQ(c.state, DropState(kPlain)) << c.body;
    }
}

TEST_F(AddonRoutes, TheDescriptionCarriesTheManifestInItsOrder)
{
    const json::jobject zeta = json::parse(ReplyBody(Send(kRestricted, Tallix::Methods::GET, "/addon/com.example.zeta/")));
    std::vector<std::pair<std::string, int>> members;
    zeta.enumerate(members);
    std::vector<std::string> names;
    for (const auto& member : members)
        names.push_back(member.first);
    EXPECT_EQ((std::vector<std::string>{"id", "name", "version", "description", "company", "contact",
                                        "minimum-version", "filename", "url", "icon", "accessAPI", "authors"}),
              names);
    EXPECT_EQ(kRestricted, zeta["id"].stringValue());
    EXPECT_EQ("Tool com.example.zeta", zeta["name"].stringValue());
    EXPECT_EQ("2.1.0", zeta["version"].stringValue());
    EXPECT_EQ("{\"phone\":\"123\",\"email\":\"a@example.org\",\"address\":\"1 Road\"}", zeta["contact"].toString());
    EXPECT_EQ("zeta.addon", zeta["filename"].stringValue());
    EXPECT_EQ("icon.png", zeta["icon"].stringValue());
    EXPECT_EQ("restricted", zeta["accessAPI"].stringValue());
    EXPECT_EQ("[\"Ann\",\"Bo\"]", zeta["authors"].toString());
    // The start address, but not the key that the add-on's own tab carries.
    EXPECT_EQ(0u, zeta["url"].stringValue().find("http://127.0.0.1:"));
    EXPECT_EQ(std::string::npos, zeta["url"].stringValue().find(server->IssueHostKey(kRestricted)));

    const json::jobject alpha = json::parse(ReplyBody(Send(kRestricted, Tallix::Methods::GET, "/addon/com.example.alpha/")));
    EXPECT_EQ("addon", alpha["accessAPI"].stringValue());
    EXPECT_EQ("", alpha["icon"].stringValue());
    const json::jobject mid = json::parse(ReplyBody(Send(kRestricted, Tallix::Methods::GET, "/addon/com.example.mid/")));
    EXPECT_FALSE(mid.hasProperty("authors"));
    EXPECT_TRUE(mid.hasProperty("icon"));

    boost::shared_ptr<Tallix::Message> none = Send(kRestricted, Tallix::Methods::GET, "/addon/com.example.none/");
    EXPECT_EQ(200, none->StatusCode);
    EXPECT_TRUE(v1_0_0::AddonHelper().getJSONForAddon(L"com.example.none", addons).isUndefined());
    EXPECT_TRUE(v1_0_0::AddonHelper().getJSONForAddon(L"com.example.zeta", nullptr).isUndefined());
}

TEST_F(AddonRoutes, TheListsGoInAscendingIdOrder)
{
    EXPECT_EQ("[\"com.example.alpha\",\"com.example.mid\",\"com.example.zeta\"]",
              ReplyBody(Send(kRestricted, Tallix::Methods::GET, "/addons/list/ids")));
    const json::jobject list = json::parse(ReplyBody(Send(kRestricted, Tallix::Methods::GET, "/addons/list/")));
    std::vector<std::pair<std::string, int>> members;
    list.enumerate(members);
    ASSERT_EQ(3u, members.size());
    EXPECT_EQ(kPlain, members[0].first);
    EXPECT_EQ(kBare, members[1].first);
    EXPECT_EQ(kRestricted, members[2].first);
    EXPECT_EQ(ReplyBody(Send(kRestricted, Tallix::Methods::GET, "/addon/com.example.mid/")),
              list[kBare].toString());
}

TEST(AddonRoutesWithoutAddons, TheListsFailWithoutAnAddonHandler)
{
    CTestApplication app;
    app.OpenDocument();
    boost::shared_ptr<CAPIServer> server(new CAPIServer(0));
    v1_0_0::Addons all(server);
    boost::shared_ptr<Tallix::Message> message = MakeRequest(Tallix::Methods::GET, "/1.0.0/addons/list/ids");
    RouteData data(message, json::jobject(), boost::shared_ptr<CAutoUndoCommandForSDK>(), kRouteJson);
    const RouteStatus status = all.getAddonIdsList(json::jobject(), data);
    EXPECT_EQ(500, status.code);
    EXPECT_EQ(CAtlString(L"Unable to get the list of addons"), status.text);
}

} // namespace
