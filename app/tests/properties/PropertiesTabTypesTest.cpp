// The properties tab's view cases and setting ids: 64-bit masks that match
// in either half, and the view case of each object and tool kind.
#include <gtest/gtest.h>

#include "PropertiesTabTypes.h"

namespace {

TEST(PropertiesTabTypesTest, MasksMatchInEitherHalfOnly)
{
    // 0x100000000 is bit 32, the lowest bit of the upper half. A comparison cut down to 32 bits
    // would see zero here and miss the match, while the next check shows that a full lower half
    // does not match it.
    EXPECT_TRUE(PropTabMasksMatch(SETTING_GRAPH_X_MAX, 0x100000000ULL));
    EXPECT_FALSE(PropTabMasksMatch(SETTING_GRAPH_X_MAX, 0xFFFFFFFFULL));
    // An empty mask matches nothing, not even a mask with every bit set. The tool kinds without a
    // view case depend on this.
    EXPECT_FALSE(PropTabMasksMatch(0, ~0ULL));
    for (PropTabSetting fill : {SETTING_SOLID_FILL, SETTING_GRADIENT_FILL, SETTING_PATTERN_FILL, SETTING_IMAGE_FILL})
        EXPECT_TRUE(PropTabMasksMatch(SETTINGS_FILL, fill)) << fill;
    EXPECT_FALSE(PropTabMasksMatch(SETTINGS_FILL, SETTING_FILL_COLOR | SETTING_ANIMATION_OPTIONS));
}

TEST(PropertiesTabTypesTest, ToolKindsNameTheirViewCasesAndTheSavableOnesAreTheDrawingTools)
{
    struct Case {
        TOOL tool;
        PropTabViewCases viewCase;
        bool savable;
    };
    // The savable column is membership in VIEWCASES_SAVABLE_TOOLS. Equation and measurement have
    // no view case, so their mask is 0 and can never be savable.
    const Case cases[] = {
        {TOOL_SELECTION, VIEWCASE_SELECT_TOOL, false},
        {TOOL_PEN, VIEWCASE_PEN_TOOL, true},
        {TOOL_CALLIGRAPHIC, VIEWCASE_CALLIGRAPHIC_TOOL, true},
        {TOOL_HILIGHTER, VIEWCASE_HIGHLIGHTER_TOOL, true},
        {TOOL_FANCYPEN, VIEWCASE_CREATIVE_PEN_TOOL, true},
        {TOOL_TEXT, VIEWCASE_TEXT_TOOL, true},
        {TOOL_STRAIGHTLINE, VIEWCASE_LINE_TOOL, true},
        {TOOL_CURVELINE, VIEWCASE_CURVE_TOOL, true},
        {TOOL_SHAPE, VIEWCASE_SHAPE_TOOL, true},
        {TOOL_REGULARPOLYGON, VIEWCASE_REGULAR_POLYGON_TOOL, true},
        {TOOL_IRREGULARPOLYGON, VIEWCASE_IRREGULAR_POLYGON_TOOL, true},
        {TOOL_ERASER, VIEWCASE_ERASER_TOOL, false},
        {TOOL_FILL, VIEWCASE_FILL_TOOL, false},
        {TOOL_SHAPERECOGNITION, VIEWCASE_RECOGNITION_PEN_TOOL, false},
        {TOOL_PRESENTATION, VIEWCASE_PRESENTATION_TOOL, true},
        {TOOL_EQUATION, 0, false},
        {TOOL_MEASUREMENT, 0, false},
    };
    // Collects the bits of the rows already visited, so an overlap shows up at the second tool
    // that uses a bit. Rows with 0 pass the overlap check and add nothing.
    PropTabViewCases seen = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.viewCase, PropTabViewCaseOfTool(c.tool)) << c.tool;
        EXPECT_EQ(c.savable, PropTabMasksMatch(c.viewCase, VIEWCASES_SAVABLE_TOOLS)) << c.tool;
        EXPECT_FALSE(PropTabMasksMatch(seen, c.viewCase)) << c.tool << " shares a bit";
        seen |= c.viewCase;
    }
}

TEST(PropertiesTabTypesTest, ObjectKindsNameTheirViewCases)
{
    // Types are given as plain numbers and cast in the loop. Several kinds may share a view case,
    // as the question parts do and as 15 and 29 do for tables, so there is no overlap check like
    // the one for tools. The rows ending in 0 pin the kinds that have no view case.
    const struct {
        int type;
        PropTabViewCases viewCase;
    } cases[] = {
        {1, VIEWCASE_TEXT},           {2, VIEWCASE_PEN_INK},        {3, VIEWCASE_SHAPE},
        {4, VIEWCASE_LINE},           {5, VIEWCASE_GROUP},          {6, VIEWCASE_PICTURE},
        {7, VIEWCASE_METAFILE},       {8, VIEWCASE_FLASH},          {9, VIEWCASE_HIGHLIGHTER_INK},
        {10, VIEWCASE_CREATIVE_INK},  {11, VIEWCASE_VIDEO},         {13, VIEWCASE_QUESTION_PART},
        {14, VIEWCASE_QUESTION},      {15, VIEWCASE_TABLE},         {21, VIEWCASE_QUESTION_PART},
        {22, VIEWCASE_QUESTION_PART}, {24, VIEWCASE_QUESTION_PART}, {25, VIEWCASE_QUESTION_PART},
        {28, VIEWCASE_QUESTION_PART}, {29, VIEWCASE_TABLE},         {31, VIEWCASE_2D_GRAPH},
        {36, VIEWCASE_CURVE},         {37, VIEWCASE_OBJECT_TYPE_37}, {40, VIEWCASE_CALLIGRAPHIC_INK},
        {12, 0}, {16, 0}, {17, 0}, {18, 0}, {26, 0}, {27, 0}, {30, 0}, {32, 0}, {33, 0}, {34, 0},
        {35, 0}, {38, 0}, {39, 0}, {41, 0}, {42, 0}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.viewCase, PropTabViewCaseOfObject(static_cast<ANNOTATION_TYPE>(c.type))) << c.type;
}

} // namespace
