// Every tool element read into its model and written back.
#include "DrawToolModel.h"
#include "KeyToolModel.h"
#include "MenuItemModel.h"
#include "MenuToolModel.h"
#include "PanelLevelModel.h"
#include "PointerToolModel.h"

#include "AnnotationTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

namespace
{

// Returns null when the text has no root element or the element makes no tool. The document ends
// with this function, so a model must have copied whatever it needs from the nodes.
std::unique_ptr<CToolModel> Tool(const char* xml)
{
    TiXmlDocument document;
    document.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    return std::unique_ptr<CToolModel>(CPanelLevelModel::BuildToolFromNode(document.RootElement()));
}

// Turns the wide text into a UTF-8 std::string, so that it can be compared with the plain literals
// in the tests.
std::string Written(CXMLItemBase& model)
{
    CAtlString text;
    model.ConvertToXML(&text);
    return QString(text).toStdString();
}

} // namespace

TEST(ToolModels, EachElementIsWrittenBackInItsOwnForm)
{
    // The output is built from the model and does not echo the input. The radio key loses its ID
    // and gains the default Tint of -1. A missing PointerNum is written as 0, while -1 is left
    // out. Path survives for tool 199, which becomes an application, but not for tool 5. The menu
    // keeps an item with a StringID or with both label and command, and drops one with a lone
    // label or an empty StringID.
    const struct {
        const char* xml;
        int kind;
        const char* written;
    } cases[] = {
        {"<RadioKeyTool Size=\"20\" ID=\"3\">A</RadioKeyTool>", TOOL_RADIO_KEY,
         "<RadioKeyTool Size=\"20\" Tint=\"-1\">A</RadioKeyTool>\n"},
        {"<PointerTool Size=\"30\"/>", TOOL_POINTER, "<PointerTool Size=\"30\" PointerNum=\"0\"></PointerTool>\n"},
        {"<PointerTool Size=\"30\" ToolID=\"212\" PointerNum=\"-1\" Tint=\"4\"/>", TOOL_POINTER,
         "<PointerTool Size=\"30\" ToolID=\"212\"></PointerTool>\n"},
        {"<CommandTool Size=\"35\" ToolID=\"5\" Path=\"/bin/x\"/>", TOOL_COMMAND,
         "<CommandTool Size=\"35\" ToolID=\"5\"></CommandTool>\n"},
        {"<CommandTool Size=\"35\" ToolID=\"199\" Path=\"/opt/My Apps/a&amp;b\" IconPath=\"i.png\"/>",
         TOOL_APPLICATION,
         "<CommandTool Size=\"35\" ToolID=\"199\" Path=\"/opt/My Apps/a&amp;b\" IconPath=\"i.png\"></CommandTool>\n"},
        {"<StateTool Size=\"35\" ToolID=\"108\"/>", TOOL_STATE, "<StateTool Size=\"35\" ToolID=\"108\"></StateTool>\n"},
        {"<Space Size=\"8\" ID=\"2\">&lt;gap&gt;</Space>", TOOL_SPACE, "<Space Size=\"8\">&lt;gap&gt;</Space>\n"},
        {"<MenuTool Size=\"20\"/>", TOOL_MENU, "<MenuTool Size=\"20\" HasButton=\"1\">\n</MenuTool>\n"},
        {"<MenuTool Size=\"20\" HasButton=\"0\"><MenuItem StringID=\"922\"/><MenuItem Label=\"x\"/>"
         "<MenuItem Label=\"Run &quot;it&quot;\" CommandLine=\"/bin/a\"/><MenuItem StringID=\"\"/></MenuTool>",
         TOOL_MENU,
         "<MenuTool Size=\"20\" HasButton=\"0\">\n<MenuItem StringID=\"922\"></MenuItem>\n"
         "<MenuItem Label=\"Run &quot;it&quot;\" CommandLine=\"/bin/a\"></MenuItem>\n</MenuTool>\n"},
        {"<KeyTool Size=\"40\" SC=\"0\" VK=\"38\" Tint=\"2\" Modifier=\"2\">a</KeyTool>", TOOL_KEY,
         "<KeyTool Size=\"40\" Tint=\"2\" SC=\"0\" Modifier=\"2\">a</KeyTool>\n"},
        {"<DrawTool Size=\"35\" ToolID=\"104\" Tint=\"3\"><g class=\"x\"><rect/></g></DrawTool>", TOOL_DRAW,
         "<DrawTool Size=\"35\" ToolID=\"104\">\n<g class=\"x\"><rect/></g>\n</DrawTool>\n"},
    };
    for (const auto& c : cases) {
        auto tool = Tool(c.xml);
        ASSERT_TRUE(tool) << c.xml;
        EXPECT_EQ(c.kind, tool->kind) << c.xml;
        // The comparison is exact, so attribute order, escaping and line breaks are part of the
        // format.
        EXPECT_EQ(c.written, Written(*tool)) << c.xml;
    }
}

TEST(ToolModels, AKeysTextColourDefaultsToAlmostBlack)
{
    // The bytes are in the reverse order of the XML notation: #ff0000 becomes 0x0000ff. The
    // default, 0x010000, differs from an explicit black by one step of blue, so the two can be
    // told apart.
    const struct {
        const char* xml;
        unsigned long colour; // red in the low byte
    } cases[] = {
        {"<KeyTool VK=\"38\">a</KeyTool>", 0x010000ul},
        {"<KeyTool VK=\"38\" TextColor=\"#ff0000\">a</KeyTool>", 0x0000fful},
        {"<KeyTool VK=\"38\" TextColor=\"#000000\">a</KeyTool>", 0x000000ul},
    };
    for (const auto& c : cases) {
        auto tool = Tool(c.xml);
        ASSERT_TRUE(tool) << c.xml;
        EXPECT_EQ(c.colour, static_cast<CKeyToolModel*>(tool.get())->textColor) << c.xml;
    }
    auto none = Tool("<KeyTool VK=\"38\" TextColor=\"none\">a</KeyTool>");
    // Only the low three bytes are compared, as the top byte carries no colour.
    EXPECT_EQ(0xFFFFFFul, static_cast<CKeyToolModel*>(none.get())->textColor & 0xFFFFFFul) << "white";
}

TEST(ToolModels, AKeyWrittenAndReadBackKeepsItsCodesAndIcon)
{
    // Size 42, scan code 57, modifier 2 and icon 9 are all different, so a mix-up between the
    // fields would show when they are read back.
    CKeyToolModel key(42, 57, 0, 2, CAtlString(), false, 0, 9, 0, 0);
    const std::string written = Written(key);
    auto back = Tool(written.c_str());
    ASSERT_TRUE(back) << written;
    // The kind is asserted before the cast, because static_cast does not check what the object
    // really is.
    ASSERT_EQ(TOOL_KEY, back->kind);
    auto* read = static_cast<CKeyToolModel*>(back.get());
    EXPECT_EQ(42, read->Size);
    EXPECT_EQ(57, read->scanCode);
    EXPECT_TRUE(read->usesScanCode);
    EXPECT_EQ(2, read->modifier);
    EXPECT_EQ(9, read->icon);
    // Writing the model again gives the same text, so repeated saving does not change a key.
    EXPECT_EQ(written, Written(*read));
}

TEST(ToolModels, NamesWithoutAToolKindMakeNoModel)
{
    EXPECT_FALSE(Tool("<Calligrapher Size=\"3\"/>"));
    EXPECT_FALSE(Tool("<Unknown/>"));
    // A missing node is allowed and gives null, which is also what Tool passes on for text without
    // a root element.
    EXPECT_FALSE(CPanelLevelModel::BuildToolFromNode(nullptr));
}

TEST(ToolModels, AKeyWithAsciiAndIconEndsWithoutText)
{
    // With both SC and VK present the scan code wins and the key code stays 0, not 38. ASCII
    // together with an icon leaves the text empty, so the q is dropped too. The colour #102030 is
    // stored as 0x302010.
    auto both = Tool("<KeyTool SC=\"4\" VK=\"38\" ASCII=\"65\" Icon=\"7\" TextColor=\"#102030\">q</KeyTool>");
    CKeyToolModel* key = static_cast<CKeyToolModel*>(both.get());
    EXPECT_TRUE(key->text.IsEmpty());
    EXPECT_EQ(0, key->keyCode);
    EXPECT_TRUE(key->usesScanCode);
    EXPECT_EQ(0x302010ul, key->textColor);
    auto ascii = Tool("<KeyTool ASCII=\"65\">q</KeyTool>");
    // Without an icon the ASCII code gives the text: 65 becomes A and replaces the q in the
    // element.
    EXPECT_EQ(CAtlString(L"A"), static_cast<CKeyToolModel*>(ascii.get())->text);
}

TEST(ToolModels, DrawToolsKeepTheirXmlWithoutTheLayoutNamespace)
{
    // Declared before the tools, so that its registration is in place when they are read and they
    // are gone before it ends.
    CFakeKindRegistration kinds;
    auto tool = Tool("<DrawTool Size=\"35\" ToolID=\"106\"><path xmlns=\"http://schemas.microsoft.com/2003/xaml\" "
                     "d=\"M0 0\"/></DrawTool>");
    CDrawToolModel* draw = static_cast<CDrawToolModel*>(tool.get());
    // This tool has no object, yet its XML is kept as text with the namespace declaration removed.
    EXPECT_EQ(nullptr, draw->GetAnnotation());
    EXPECT_EQ(std::string::npos, QString(draw->GetCAtlStringFromToolModel()).toStdString().find("xmlns"));
    EXPECT_FALSE(draw->IsHighlighter());

    // Broken object XML keeps the text and leaves no object.
    auto broken = Tool("<DrawTool ToolID=\"503\"><nothing-known/></DrawTool>");
    CDrawToolModel* kept = static_cast<CDrawToolModel*>(broken.get());
    EXPECT_EQ(nullptr, kept->GetAnnotation());
    EXPECT_EQ(std::string("<nothing-known/>"), QString(kept->GetCAtlStringFromToolModel()).toStdString());
    // An empty pointer is refused, and the return value reports it.
    EXPECT_FALSE(kept->SetToolAnnotation(CComPtr<IAnnotation4Base>()));
}

TEST(ToolModels, OnlyTool111WithAHighlighterObjectIsAHighlighter)
{
    CFakeKindRegistration kinds;
    // Both conditions are needed. Tool 111 with a plain polyline is no highlighter, nor is tool
    // 503 with a highlighting one. Tool 104 makes no object from the same XML, so there is nothing
    // to ask.
    const struct {
        unsigned int toolId;
        const wchar_t* xml;
        bool object;
        bool highlighter;
    } cases[] = {
        {111, L"<polyline hilighter=\"1\"/>", true, true},
        {111, L"<polyline/>", true, false},
        {503, L"<polyline hilighter=\"1\"/>", true, false},
        {104, L"<polyline hilighter=\"1\"/>", false, false},
    };
    for (const auto& c : cases) {
        CDrawToolModel model(35, c.toolId, c.xml);
        EXPECT_EQ(c.object, model.GetAnnotation() != nullptr) << c.toolId;
        EXPECT_EQ(c.highlighter, model.IsHighlighter()) << c.toolId;
    }
}
