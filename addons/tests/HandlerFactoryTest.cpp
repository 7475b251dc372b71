#include "APIHandler.h"
#include "APIRoutes.h"
#include "APIServer.h"
#include "HandlerFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string PatternsFor(const char* path)
{
    Tallix::StringBuffer text(path);
    std::string out;
    for (const HandlerFactory::HandlerPtr& handler : HandlerFactory::Instance().GetHandlers(text)) {
        std::string pattern;
        handler->Path().toUTF8String(pattern);
        out += (out.empty() ? "" : " ") + pattern;
    }
    return out;
}

class HandlerFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HandlerFactory::Release();
        HandlerFactory::Instance().SetupHandlers(boost::shared_ptr<CAPIServer>());
    }
    void TearDown() override { HandlerFactory::Release(); }
};

} // namespace

TEST_F(HandlerFactoryTest, PathsFindTheHandlerOfTheirPattern)
{
    const struct {
        const char* path;
        const char* patterns;
    } cases[] = {
        {"/1.0.0/object/42/", "/object/.*"},
        {"/1.0.0/objects/selected/", "/objects/.*"},
        {"/1.0.0/objects/list/", "/objects/.*"},
        {"/1.0.0/pages/list/", "/pages/.*"},
        {"/1.0.0/page/3/png", "/page/.*"},
        {"/1.0.0/events/annotation.x/", "/events/.*"},
        {"/1.0.0/file/x", "/file/.*"},
        {"/1.0.0/undomanager/autorecord/", "/undomanager/.*"},
        {"/1.0.0/persist/a", "/persist/.*"},
        {"/1.0.0/settings/locale", "/settings/.*"},
        {"/1.0.0/addon/select", "/addon/.*"},
        {"/1.0.0/addons/", "/addons/.*"},
        {"/1.0.0/galleryobserver/", "/galleryobserver/.*"},
        {"/1.0.0/httpproxy/get", "/httpproxy/.*"},
        {"/1.0.0/usagetracking/x", "/usagetracking/.*"},
        {"/1.0.0/MyContent/List", "/MyContent/.*"},
        {"/1.0.0/foliosettemp/a.png", "/foliosettemp/.*"},
        {"/1.0.0/GalixUtils/locale", "/GalixUtils/.*"},
        {"/1.0.0/FileUtils/list", "/FileUtils/.*"},
        {"/12.345.6/object/42/", ""},  // a version without handlers
        // Case counts, the whole rest must match, and a version has three numbers.
        {"/1.0.0/mycontent/List", ""},
        {"/1.0.0/object", ""},
        {"/1.0.0", ""},
        {"/1.0.0/", ""},
        {"/1.0/object/42/", ""},
        {"/v1.0.0/object/42/", ""},
        {"/object/42/", ""},
        {"/1.0.0/unknown/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.patterns, PatternsFor(c.path)) << c.path;
}

TEST_F(HandlerFactoryTest, HandlersAreOfTheirClasses)
{
    Tallix::StringBuffer object("/1.0.0/object/42/");
    Tallix::StringBuffer page("/1.0.0/page/1/");
    const HandlerFactory::HandlerList objects = HandlerFactory::Instance().GetHandlers(object);
    const HandlerFactory::HandlerList pages = HandlerFactory::Instance().GetHandlers(page);
    ASSERT_EQ(1u, objects.size());
    ASSERT_EQ(1u, pages.size());
    EXPECT_TRUE(dynamic_cast<v1_0_0::Annotation*>(objects.front().get()));
    // Pages share the object lookups.
    EXPECT_TRUE(dynamic_cast<v1_0_0::Annotation*>(pages.front().get()));
    EXPECT_TRUE(objects.front()->canRoute());
}

TEST_F(HandlerFactoryTest, UnknownVersionLeavesAnEmptyEntry)
{
    EXPECT_EQ(std::set<CAtlString>({L"1.0.0"}), HandlerFactory::Instance().GetVersions());
    EXPECT_EQ("", PatternsFor("/2.0.0/object/42/"));
    EXPECT_EQ(std::set<CAtlString>({L"1.0.0", L"2.0.0"}), HandlerFactory::Instance().GetVersions());
}

TEST_F(HandlerFactoryTest, SecondSetupKeepsTheFirstHandlers)
{
    Tallix::StringBuffer path("/1.0.0/object/42/");
    const HandlerFactory::HandlerPtr first = HandlerFactory::Instance().GetHandlers(path).front();
    HandlerFactory::Instance().SetupHandlers(boost::shared_ptr<CAPIServer>());
    EXPECT_EQ(first, HandlerFactory::Instance().GetHandlers(path).front());

    // Released, the factory starts empty again.
    HandlerFactory::Release();
    EXPECT_TRUE(HandlerFactory::Instance().GetVersions().empty());
    EXPECT_TRUE(HandlerFactory::Instance().GetHandlers(path).empty());
}

TEST_F(HandlerFactoryTest, APatternMatchesAsAWholeWhateverItBeginsWith)
{
    const struct {
        const char* pattern;
        const char* path;
        bool found;
    } cases[] = {
        {"/shapes?/.*", "/shape/1", true},      // the letter before a quantifier may be missing
        {"/shapes?/.*", "/shapes/1", true},
        {"/tables*/.*", "/table/1", true},
        {"/rows+/.*", "/rows/1", true},
        {"/cols{0,1}/.*", "/col/1", true},
        {"/left/.*|/right/.*", "/right/1", true}, // alternatives
        {"/(up|down)/.*", "/down/1", true},
        {"/dot.ted/.*", "/dotXted/1", true},
        {"/esc\\.aped/.*", "/escXaped/1", false},
        {"/esc\\.aped/.*", "/esc.aped/1", true},
        {"/plain/.*", "/plainly/1", false},
        {"/plain/.*", "/plain", false},
    };
    for (const auto& c : cases) {
        HandlerFactory::Release();
        HandlerFactory::Instance().AddHandler(Tallix::StringBuffer("1.0.0"),
                                              HandlerFactory::HandlerPtr(new CPatternHandler(nullptr, c.pattern)));
        EXPECT_EQ(c.found ? c.pattern : "", PatternsFor((std::string("/1.0.0") + c.path).c_str()))
            << c.pattern << " " << c.path;
    }
}
