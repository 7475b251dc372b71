/*
 * Exercises the settings routes: the locales, the uid and the transparent colour of the calling
 * widget. The fixture builds the settings handler on the inherited server, and Ask sends requests
 * in the name of a host by using a key from that server. Widget places an HTML object on a page
 * and returns its id, which serves both as the host name for Ask and as the key for finding the
 * object again. The colour tests then read the object's properties directly, so they check the
 * effect on the model and not just the reply.
 */
#include "ObjectRoutesFixture.h"

#include "Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The settings routes, with widgets on the two pages of the object routes'
// test document.
class SettingsRoutes : public ObjectRoutes
{
protected:
    // The base part comes first because the settings handler takes the inherited server.
    void SetUp() override
    {
        ObjectRoutes::SetUp();
        settings.reset(new v1_0_0::Settings(server));
    }

    // The path is relative to /1.0.0/settings/. An empty host means a call without a key. Error
    // replies pass the check here as well, so callers compare the status themselves.
    boost::shared_ptr<Tallix::Message> Ask(const std::string& host, Tallix::Methods::Enumeration method,
                                           const std::string& path, const std::string& body = std::string())
    {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(
            method, "/1.0.0/settings/" + path, body, std::string(), host.empty() ? host : server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(settings->doRouteForMessage(message, dirty)) << path;
        return message;
    }

    std::string Widget(unsigned page) { return Put(page, CreateHtmlAnnotation(boost::shared_ptr<ITempFileManager>())); }

    // Gives a bare pointer that holds no reference, so it is good only while the page's model
    // keeps the object.
    IAnnotation4Base* Object(const std::string& guid, unsigned page = 0)
    {
        return Model(page)->AnnotationForGUID(CAtlString(guid.c_str())).p;
    }

    // The property starts as 0xFFFFFFFF, a value no test expects, so a colour that was not filled
    // in shows up as a mismatch. The cast relies on the CColorProp put in one line earlier.
    static unsigned long Colour(IAnnotation4Base* object)
    {
        CMetaProp colour(CAtlString(L"setTransparentColor"), CColorProp(PROPID_METAPROPERTY, 0xFFFFFFFF));
        object->GetProperty(&colour);
        return static_cast<CColorProp*>(colour.m_pValue)->m_value;
    }

    // Starts as false, so a property left unfilled reads the same as a mask that is off.
    static bool Mask(IAnnotation4Base* object)
    {
        CMetaProp mask(CAtlString(L"applyMask"), CBoolProp(PROPID_METAPROPERTY, false));
        object->GetProperty(&mask);
        return static_cast<CBoolProp*>(mask.m_pValue)->m_value;
    }

    boost::shared_ptr<v1_0_0::Settings> settings;
};

// All three kinds report the language and country of the user interface. Enumerating the parsed
// reply keeps its order, which is checked along with the names.
TEST_F(SettingsRoutes, TheLocalesComeInTheirOrderWithTheProgramsLanguage)
{
    boost::shared_ptr<Tallix::Message> reply = Ask("", Tallix::Methods::GET, "locales/");
    EXPECT_EQ(200, reply->StatusCode);
    const json::jobject locales = json::parse(ReplyBody(reply));
    std::vector<std::pair<std::string, int>> kinds;
    locales.enumerate(kinds);
    ASSERT_EQ(3u, kinds.size());
    EXPECT_EQ("ui", kinds[0].first);
    EXPECT_EQ("inkRecognition", kinds[1].first);
    EXPECT_EQ("spellCheck", kinds[2].first);
    CAtlString language;
    CAtlString country;
    FOMInterface::getLocale(FOMInterface::eLocaleUI, language, country);
    for (const auto& kind : kinds) {
        // Wrapping the wide string in a jobject gives it as a std::string that can be compared
        // with the parsed value.
        EXPECT_EQ(json::jobject(language).stringValue(), locales[kind.first]["lang"].stringValue()) << kind.first;
        EXPECT_EQ(json::jobject(country).stringValue(), locales[kind.first]["country"].stringValue()) << kind.first;
    }
    std::vector<std::pair<std::string, int>> ui;
    locales["ui"].enumerate(ui);
    ASSERT_EQ(3u, ui.size());
    EXPECT_EQ("isRtl", ui[2].first);
    EXPECT_EQ(FOMInterface::isUIRtl() ? "true" : "false", locales["ui"]["isRtl"].toString());
}

TEST_F(SettingsRoutes, TheUidIsTheSameZeroIdForEveryCaller)
{
    const std::string widget = Widget(0);
    // The widget is listed twice so that a repeated call by the same caller is covered too.
    for (const std::string& host : {std::string(), widget, widget}) {
        boost::shared_ptr<Tallix::Message> reply = Ask(host, Tallix::Methods::GET, "uid/");
        EXPECT_EQ(200, reply->StatusCode);
        EXPECT_EQ("{\"uid\":\"00000000-0000-0000-0000-000000000000\"}", ReplyBody(reply));
    }
}

// The stored number is red + green * 256 + blue * 65536, so [1,2,3] gives 0x030201. A red of 256
// does not carry into green: [256,1,0] gives 256, the green part alone, and not 512.
TEST_F(SettingsRoutes, TheCallersWidgetTakesTheColourWithRedInTheLowestByte)
{
    const std::string widget = Widget(0);
    struct Case {
        const char* colour;
        unsigned long reference;
    } cases[] = {{"[255,0,0]", 255}, {"[0,0,255]", 16711680}, {"[256,1,0]", 256}, {"[1,2,3]", 0x030201}};
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> reply =
            Ask(widget, Tallix::Methods::PUT, "hostWidget/setTransparentColor/",
                std::string("{\"enable\":true,\"transparentColor\":") + c.colour + "}");
        EXPECT_EQ(200, reply->StatusCode) << c.colour;
        EXPECT_EQ("null", ReplyBody(reply));
        EXPECT_EQ(c.reference, Colour(Object(widget))) << c.colour;
        EXPECT_TRUE(Mask(Object(widget)));
    }
    // Switching off touches only the mask.
    Ask(widget, Tallix::Methods::PUT, "hostWidget/setTransparentColor/",
        "{\"enable\":false,\"transparentColor\":[9,9,9]}");
    EXPECT_FALSE(Mask(Object(widget)));
    // Still the colour of the last row in the table, [1,2,3]; the [9,9,9] sent while switching off
    // was dropped. Reordering the rows changes this value.
    EXPECT_EQ(0x030201u, Colour(Object(widget)));
    // Enabled without a colour: black.
    Ask(widget, Tallix::Methods::PUT, "hostWidget/setTransparentColor/", "{\"enable\":true}");
    EXPECT_EQ(0u, Colour(Object(widget)));
    EXPECT_TRUE(Mask(Object(widget)));
}

// Having a valid key is not enough: the widget on the second page is refused just like a caller
// without a widget. The status is 500, with the reason in the body.
TEST_F(SettingsRoutes, AWidgetOffTheCurrentPageOrNoWidgetIsNotFound)
{
    const std::string elsewhere = Widget(1);
    for (const std::string& host : {elsewhere, std::string()}) {
        boost::shared_ptr<Tallix::Message> reply =
            Ask(host, Tallix::Methods::PUT, "hostWidget/setTransparentColor/", "{\"enable\":true}");
        EXPECT_EQ(500, reply->StatusCode);
        EXPECT_EQ("Unable to find the annotation", ReplyBody(reply));
    }
    // Looks on page 1, where the widget is, to see that the refused request left it unchanged.
    EXPECT_FALSE(Mask(Object(elsewhere, 1)));
}

} // namespace
