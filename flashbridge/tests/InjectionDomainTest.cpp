#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "IInjectionHostComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class InjectionDomain : public RunningBridge {
protected:
    void SetUp() override
    {
        RunningBridge::SetUp();
        IInjectionHostComponent* host = Host<IInjectionHostComponent>(INJECTION_HOST_GUID);
        ASSERT_NE(nullptr, host);
        host->addInjectTextListener([this](int player, int x, int y, CAtlString const text) {
            heard.push_back("text " + Point(player, x, y) + " [" + CFakeFlashContainer::Narrow(text) + "]");
        });
        host->addInjectXMLListener([this](int player, int x, int y, CAtlString const type, CAtlString const xml) {
            heard.push_back("xml " + Point(player, x, y) + " [" + CFakeFlashContainer::Narrow(type) + "] [" +
                            CFakeFlashContainer::Narrow(xml) + "]");
        });
        host->addInjectScreenSnapperListener([this](int player, int x, int y, tagRECT area) {
            heard.push_back("capture " + Point(player, x, y) + " " + Area(area));
        });
    }

    static std::string Point(int player, int x, int y)
    {
        return std::to_string(player) + " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    }

    std::vector<std::string> heard;
};

} // namespace

TEST_F(InjectionDomain, EachCommandRaisesItsInjectionWithThePoint)
{
    CFakeFlashContainer movie(61);
    movie.Register("InjectorEventListener", "inj", "v");
    const struct {
        const char* name;
        std::string command;
        const char* raised;
    } cases[] = {
        {"text", "<OnInjectText><x>10</x><y>20</y><text>Hello &amp; bye</text></OnInjectText>",
         "text 61 (10,20) [Hello & bye]"},
        {"root in lower case", "<oninjecttext><x>1</x><y>2</y><text>a</text></oninjecttext>", "text 61 (1,2) [a]"},
        {"no point", "<OnInjectText><text>a</text></OnInjectText>", "text 61 (0,0) [a]"},
        {"letters after digits, a leading letter", "<OnInjectText><x>12px</x><y>y3</y><text>a</text></OnInjectText>",
         "text 61 (12,0) [a]"},
        {"a sign and blanks", "<OnInjectText><x> -4</x><y>+5</y><text>a</text></OnInjectText>",
         "text 61 (-4,5) [a]"},
        {"empty text", "<OnInjectText><text></text></OnInjectText>", "text 61 (0,0) []"},
        {"white space kept", "<OnInjectText><text>\n  two  lines\n</text></OnInjectText>",
         "text 61 (0,0) [\n  two  lines\n]"},
        {"escaped svg", "<OnInjectXML><x>3</x><y>4</y><xmltext type=\"svg\">&lt;svg&gt;&lt;/svg&gt;</xmltext>"
                        "</OnInjectXML>",
         "xml 61 (3,4) [svg] [<svg></svg>]"},
        {"svg in CDATA", "<OnInjectXML><xmltext type=\"SVG\"><![CDATA[<svg a=\"1\"/>]]></xmltext></OnInjectXML>",
         "xml 61 (0,0) [SVG] [<svg a=\"1\"/>]"},
        {"svg as markup", "<OnInjectXML><xmltext type=\"svg\"><svg/></xmltext></OnInjectXML>",
         "xml 61 (0,0) [svg] []"},
        {"no type", "<OnInjectXML><xmltext>file:///a.png</xmltext></OnInjectXML>",
         "xml 61 (0,0) [] [file:///a.png]"},
        {"capture", "<OnInjectScreenSnapper><x>5</x><y>6</y><capturearea left=\"1\" top=\"2\" right=\"3\" "
                    "bottom=\"4\"/></OnInjectScreenSnapper>",
         "capture 61 (5,6) 1 2 3 4"},
        {"capture without area", "<OnInjectScreenSnapper/>", "capture 61 (0,0) 0 0 0 0"},
    };
    for (const auto& c : cases) {
        heard.clear();
        movie.FSCommand(L"inj", c.command);
        EXPECT_EQ(std::vector<std::string>{c.raised}, heard) << c.name;
    }
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(InjectionDomain, IncompleteOrForeignCommandsInjectNothing)
{
    CFakeFlashContainer movie(62);
    movie.Register("InjectorEventListener");
    const char* const commands[] = {
        "<OnInjectText><x>1</x></OnInjectText>",
        "<OnInjectXML><x>1</x><text>a</text></OnInjectXML>",
        "<OnInjectImage><text>a</text></OnInjectImage>",
        "OnInjectText",
        "",
    };
    for (const char* command : commands)
        movie.FSCommand(L"obj", command);
    movie.FSCommand(L"other", "<OnInjectText><text>a</text></OnInjectText>");
    EXPECT_TRUE(heard.empty());
}

TEST_F(InjectionDomain, OnlyTheRegistrationWhoseObjectAndPlayerMatchActs)
{
    CFakeFlashContainer first(63);
    CFakeFlashContainer second(64);
    first.Register("InjectorEventListener", "a");
    second.Register("InjectorEventListener", "b");
    first.FSCommand(L"b", "<OnInjectText><text>one</text></OnInjectText>");
    second.FSCommand(L"B", "<OnInjectText><text>two</text></OnInjectText>");
    EXPECT_EQ(std::vector<std::string>{"text 64 (0,0) [two]"}, heard);
}
