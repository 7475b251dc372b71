/*
 * Checks CBoardToTool on its own: reading a pointer id out of tool XML, and making a created tool
 * the current one of a pointer.
 */
#include "BoardToTool.h"
#include "ToolManagerTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct PointerCase {
    const wchar_t* xml;
    POINTER_ID expected;
};

TEST(BoardToTool, ThePointerIdOfAToolXmlReplacesThePointerOnlyWhenWellFormed)
{
    CBoardToTool converter(nullptr);
    const PointerCase cases[] = {
        {L"<pen_tool pointer_id=\"258\" />", 258},
        {L"<pen_tool pointer_id=\"-1\" />", -1},
        {L"<pen_tool />", 7},
        {L"<pen_tool pointer_id=\"\" />", 7},
        {L"<pen_tool pointer_id=\"12x\" />", 7},
        {L"<pen_tool pointer_id=\"99999999999\" />", 7},
        {L"<pen_tool pointer_id=\"3", 7},
    };
    for (const PointerCase& c : cases) {
        // Reset to 7 for each case, an id that none of the XML texts holds, so a pointer left
        // alone reads as 7: 258 replaces it, "12x" does not.
        POINTER_ID pointer = 7;
        converter.GetPointerIdFromXMLString(c.xml, pointer);
        EXPECT_EQ(c.expected, pointer) << QString::fromWCharArray(c.xml).toStdString();
    }
    POINTER_ID pointer = 7;
    converter.GetPointerIdFromXMLString(nullptr, pointer);
    EXPECT_EQ(7, pointer);
}

class BoardToToolStreamTest : public ToolManagerFixture
{
};

TEST_F(BoardToToolStreamTest, AMadeToolBecomesThePointersToolAndNoToolIsAnError)
{
    CBoardToTool converter(nullptr, manager);
    CreatedToolInfo_t info;
    EXPECT_LT(converter.CreateToolFromXml(2, L"<pen_tool />", info), 0);
    EXPECT_FALSE(info.tool);
    EXPECT_LT(converter.SetToolToStream(2, info, false, false, true), 0);

    // Put in by hand in place of a successful read: the call that failed above with an empty info
    // now gives 0.
    info.tool = manager->CreateEraserTool(15);
    EXPECT_EQ(0, converter.SetToolToStream(2, info, true, false, true));
    EXPECT_EQ(static_cast<TOOL>(11), manager->GetCurrentTool(POINTER_ID(2)));
}

} // namespace
