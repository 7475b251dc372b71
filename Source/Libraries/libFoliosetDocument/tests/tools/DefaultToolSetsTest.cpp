/*
 * Checks the tool lists that CDefaultToolSettings builds for a path in an empty folder: list
 * lengths, colours, widths, dashes, line caps, fonts and polygon outlines. The fixture makes a new
 * folder and a new settings object for each test, so one test's changes cannot reach another.
 * Tests pick a tool by kind and index and read its properties through ToolProperty. The last
 * argument of each read differs from the expected value, so getting that argument back would fail
 * the check.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DefaultToolSettings.h"
#include "FontInfoProp.h"
#include "SDBitmap.h"
#include "ToolTestSupport.h"

namespace {

class DefaultToolSetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs with an
        // empty tools pointer.
        ASSERT_TRUE(folder.isValid());
        CDefaultToolSettings::EraserImages erasers;
        for (int i = 0; i < 3; ++i)
            erasers.Add(boost::shared_ptr<SDBitmap>(new SDBitmap(20, 20)));
        boost::shared_ptr<SDImage> none;
        const QString path = folder.filePath("settings.xml");
        tools.reset(new CDefaultToolSettings(COrvelFilePath(CAtlString(path.toStdWString().c_str())), none, none,
                                             none, none, none, erasers, none, none));
    }

    // Returns a plain pointer that shares no ownership. It stays valid only while the settings
    // object keeps the tool in its list, so do not hold it across a rebuild or deletion of the
    // lists.
    CDrawingTool* Tool(TOOL kind, unsigned index) { return tools->GetTool(kind, index).get(); }

    // Declared before tools so that it is destroyed after it: the settings object goes while its
    // folder still exists.
    QTemporaryDir folder;
    boost::shared_ptr<CDefaultToolSettings> tools;
};

} // namespace

TEST_F(DefaultToolSetsTest, BuildingAListTwiceGivesItOnce)
{
    // The constructor has already built these lists, so each call below is a second build.
    // Appending instead of rebuilding would give 12 pens, not 6.
    tools->CreateDefaultPens();
    tools->CreateDefaultShapes();
    tools->CreateDefaultMathTool();
    tools->CreateDefaultErasers();
    EXPECT_EQ(6u, tools->GetNumberOfTools(TOOL_PEN));
    EXPECT_EQ(22u, tools->GetNumberOfTools(TOOL_SHAPE));
    EXPECT_EQ(4u, tools->GetNumberOfTools(TOOL_MEASUREMENT));
    EXPECT_EQ(3u, tools->GetNumberOfTools(TOOL_ERASER));
}

TEST_F(DefaultToolSetsTest, PensAndLines)
{
    // One row per sampled tool. Colours are COLORREF values, with blue in the high byte and red in
    // the low one: 0x0032CD32 is red 32, green CD, blue 32.
    const struct {
        TOOL kind;
        unsigned index;
        COLORREF colour;
        LONG width;
        int dash;
        int start;
        int end;
    } expected[] = {
        {TOOL_PEN, 0, 0x00000000u, 3, 0, 16, 16},          {TOOL_PEN, 3, 0x00009300u, 3, 0, 16, 16},
        {TOOL_PEN, 4, 0x00FF00FFu, 6, 1, 16, 20},          {TOOL_PEN, 5, 0x00000000u, 6, 3, 16, 16},
        {TOOL_STRAIGHTLINE, 2, 0x00000000u, 3, 0, 18, 20}, {TOOL_STRAIGHTLINE, 5, 0x0032CD32u, 6, 2, 20, 20},
        {TOOL_STRAIGHTLINE, 7, 0x00FF00FFu, 6, 3, 19, 19}, {TOOL_CURVELINE, 1, 0x00000000u, 3, 0, 16, 20},
    };
    for (const auto& e : expected) {
        CDrawingTool* tool = Tool(e.kind, e.index);
        ASSERT_TRUE(tool != nullptr);
        // Black is 0 and is an expected value here, so 1 is passed as the last argument.
        EXPECT_EQ(e.colour, ToolProperty::ReadColor(tool, PROPID_LINECOLOR, 1)) << e.kind << "/" << e.index;
        EXPECT_EQ(e.width, ToolProperty::ReadLong(tool, PROPID_LINETHICKNESS, 0)) << e.kind << "/" << e.index;
        EXPECT_EQ(e.dash, ToolProperty::ReadDashStyle(tool, TOOLPROP_DASHSTYLE, 9)) << e.kind << "/" << e.index;
        EXPECT_EQ(e.start, ToolProperty::ReadLineCap(tool, TOOLPROP_LINESTART, 9)) << e.kind << "/" << e.index;
        EXPECT_EQ(e.end, ToolProperty::ReadLineCap(tool, TOOLPROP_LINEEND, 9)) << e.kind << "/" << e.index;
        EXPECT_EQ(255, ToolProperty::ReadLong(tool, PROPID_TRANSPARENCY, 0)) << e.kind << "/" << e.index;
        EXPECT_TRUE(tool->GetPrototype() != nullptr);
    }
    CDrawingTool* pen = Tool(TOOL_PEN, 1);
    EXPECT_EQ(6, ToolProperty::ReadLong(pen, TOOLPROP_FADETIME, 0));
    EXPECT_FALSE(ToolProperty::ReadBool(pen, TOOLPROP_FADEENABLE, true));

    // GetToolCopy is needed because GetTool returns null for the presentation kind. The shared
    // pointer keeps the tool alive for both reads.
    boost::shared_ptr<CDrawingTool> presentation = tools->GetToolCopy(TOOL_PRESENTATION, 0);
    EXPECT_EQ(0x00FF0000u, ToolProperty::ReadColor(presentation.get(), PROPID_LINECOLOR, 0));
    EXPECT_EQ(6, ToolProperty::ReadLong(presentation.get(), TOOLPROP_FADETIME, 0));
    EXPECT_EQ(3, ToolProperty::ReadLong(tools->GetTool(TOOL_SHAPERECOGNITION, 0).get(), PROPID_LINETHICKNESS, 0));

    EXPECT_EQ(0x0000FFFFu, ToolProperty::ReadColor(Tool(TOOL_HILIGHTER, 0), PROPID_LINECOLOR, 0));
    EXPECT_EQ(21, ToolProperty::ReadLong(Tool(TOOL_HILIGHTER, 1), PROPID_LINETHICKNESS, 0));
    EXPECT_EQ(2, ToolProperty::ReadLong(Tool(TOOL_CALLIGRAPHIC, 0), PROPID_LINETHICKNESS, 0));
    EXPECT_EQ(0x00FF0000u, ToolProperty::ReadColor(Tool(TOOL_CALLIGRAPHIC, 3), PROPID_LINECOLOR, 0));
    const LONG eraserWidths[] = {20, 50, 100};
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(eraserWidths[i], ToolProperty::ReadLong(Tool(TOOL_ERASER, i), PROPID_LINETHICKNESS, 0));
}

TEST_F(DefaultToolSetsTest, TextToolsDifferOnlyInFaceSizeAndColour)
{
    // The rows follow the list order: three sizes of one face, then the same three sizes of the
    // other, so index 4 is Comic Sans MS at 24.
    const struct {
        const wchar_t* face;
        float size;
        COLORREF colour;
    } expected[] = {{L"Arial", 16, 0},         {L"Arial", 24, 0},         {L"Arial", 36, 0},
                    {L"Comic Sans MS", 16, 0x00FF0000u}, {L"Comic Sans MS", 24, 0x00FF0000u},
                    {L"Comic Sans MS", 36, 0x00FF0000u}};
    for (unsigned i = 0; i < 6; ++i) {
        CFontInfoProp font(TOOLPROP_FONT);
        // The comparison below reads font.m_value, which has been filled only if this call
        // succeeded.
        ASSERT_EQ(S_OK, Tool(TOOL_TEXT, i)->GetProperty(&font));
        const CFontInfo reference(CAtlString(expected[i].face), 0, expected[i].size, false, false, false,
                                  expected[i].colour);
        EXPECT_TRUE(CTextTool::IsSameFont(reference, font.m_value)) << i;
        EXPECT_EQ(255, ToolProperty::ReadLong(Tool(TOOL_TEXT, i), PROPID_TRANSPARENCY, 0));
    }
}

TEST_F(DefaultToolSetsTest, RegularPolygonsStartAtTheTopOrWithAFlatTopEdge)
{
    // Both outlines lie on a circle of radius 10 around (10, 10). The triangle starts at the top
    // and steps 120 degrees: 10 + 10 sin 120 = 18.66 and 10 - 10 cos 120 = 15. The square starts
    // at 45 degrees: 10 + 7.07 = 17.07 and 10 - 7.07 = 2.93.
    const char* first[] = {"M10.00 0.00 L18.66 15.00 L1.34 15.00", "M17.07 2.93 L17.07 17.07 L2.93 17.07 L2.93 2.93"};
    ASSERT_EQ(13u, tools->GetNumberOfTools(TOOL_REGULARPOLYGON));
    for (unsigned i = 0; i < 2; ++i) {
        const CAtlStringA xml = Tool(TOOL_REGULARPOLYGON, i)->GetToolXML();
        EXPECT_NE(-1, xml.Find(first[i])) << xml.GetString();
    }
    for (unsigned i = 0; i < 13; ++i) {
        // The list runs from the triangle at index 0 to 15 corners at index 12.
        const int corners = static_cast<int>(i) + 3;
        IAnnotation4Base* shape = Tool(TOOL_REGULARPOLYGON, i)->GetPrototype();
        ASSERT_TRUE(shape != nullptr);
        RectF box;
        shape->get_RawPosition(&box);
        // Odd counts put a corner at (10, 0); even counts a flat edge below it.
        const CAtlStringA xml = Tool(TOOL_REGULARPOLYGON, i)->GetToolXML();
        // Even outlines are turned by half a step. In outline units the top edge of 14 corners
        // lies at 10 - 10 cos(180/14) = 0.25, so even the flattest case is above zero.
        if (corners % 2 == 1)
            EXPECT_NE(-1, xml.Find("M10.00 0.00")) << corners;
        else
            EXPECT_GT(box.Y, 0.0f) << corners;
        EXPECT_EQ(TOOL_REGULARPOLYGON, Tool(TOOL_REGULARPOLYGON, i)->GetCurrentToolType());
    }
}

TEST_F(DefaultToolSetsTest, ShapesCreativePensAndPolygonsAreMade)
{
    for (unsigned i = 0; i < 22; ++i)
        EXPECT_TRUE(Tool(TOOL_SHAPE, i)->GetPrototype() != nullptr) << i;
    // The heart is drawn dark red.
    EXPECT_EQ(0x0000008Bu, ToolProperty::ReadColor(Tool(TOOL_SHAPE, 16), PROPID_LINECOLOR, 0));
    for (unsigned i = 0; i < 7; ++i) {
        CDrawingTool* pen = Tool(TOOL_FANCYPEN, i);
        ASSERT_TRUE(pen->GetPrototype() != nullptr) << i;
        // The width is read from the prototype, not from the tool, so this covers the object the
        // tool hands out.
        EXPECT_EQ(21, ToolProperty::ReadLong(pen->GetPrototype(), PROPID_LINETHICKNESS, 0)) << i;
        EXPECT_NE(-1, pen->GetToolXML().Find("class=\"fancypen\"")) << i;
    }
    // Pen 4 records an image size of 0, while pen 2 carries an inline base64 data URI with no
    // media type.
    EXPECT_NE(-1, Tool(TOOL_FANCYPEN, 4)->GetToolXML().Find("image_size=\"0\""));
    EXPECT_NE(-1, Tool(TOOL_FANCYPEN, 2)->GetToolXML().Find("data:;base64,"));
    EXPECT_EQ(0x00009300u, ToolProperty::ReadColor(Tool(TOOL_IRREGULARPOLYGON, 2), PROPID_LINECOLOR, 0));
    // The brush colour is ARGB, unlike the COLORREF line colour above: alpha FF, red 7F, green FF,
    // blue D4. The cast is unchecked and relies on irregular polygons being CShapeTool objects.
    EXPECT_EQ(0xFF7FFFD4u, static_cast<const CShapeTool*>(Tool(TOOL_IRREGULARPOLYGON, 2))->GetBrush().m_SolidBrush.m_Color.GetValue());
    EXPECT_EQ(1, ToolProperty::ReadDashStyle(Tool(TOOL_IRREGULARPOLYGON, 2), TOOLPROP_DASHSTYLE, 9));
}
