// The rule by which a cell sets its text is the one the cell keeps: the box
// and the layout that the rule gives a text are those the cell gives it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include <QString>

#include "CellTextLayout.h"
#include "TableTestSupport.h"
#include "TextSpans.h"

namespace {

const PROPERTYID kPlacedTextModel = 25;

struct PlacedCase {
    const wchar_t* text;
    float points;
    float width;   // of the table of two columns
    float height;  // of the table of two rows
};

void PrintTo(const PlacedCase& c, std::ostream* out)
{
    *out << c.points << "pt_in_" << c.width << "x" << c.height << "_" << QString::fromWCharArray(c.text).left(12).toStdString();
}

class CellTextLayoutTest : public TableTest, public ::testing::WithParamInterface<PlacedCase>
{
};

// A short word fills its cell's width and stands in the row's middle; a
// long one wrapped to many lines is fitted to the row it grows; a large
// font in a low row grows the row.
TEST_P(CellTextLayoutTest, TheCellSetsItsTextInTheBoxAndLinesTheRuleGivesIt)
{
    const PlacedCase& c = GetParam();
    CTableData table(Manager(), c.width, c.height, 2, 2);
    CComPtr<IAnnotation4Base> text = Text(c.text, c.points);
    CTextPropertiesPtr given(kPlacedTextModel, nullptr);
    ASSERT_EQ(text->GetProperty(&given), S_OK);
    const std::unique_ptr<CTextProperties> model(given.m_value);
    ASSERT_TRUE(model);
    const CCellTextLayout::Placement placed = CCellTextLayout::Place(*model, table.GetCellRect(0));
    ASSERT_TRUE(placed.text);

    table.SetCellContent(0, text, nullptr, nullptr);
    RectF box;
    text->get_RawPosition(&box);
    EXPECT_NEAR(box.X, placed.box.X, 0.01f);
    EXPECT_NEAR(box.Y, placed.box.Y, 0.01f);
    EXPECT_NEAR(box.Width, placed.box.Width, 0.01f);
    EXPECT_NEAR(box.Height, placed.box.Height, 0.01f);
    CTextPropertiesPtr kept(kPlacedTextModel, nullptr);
    ASSERT_EQ(text->GetProperty(&kept), S_OK);
    const std::unique_ptr<CTextProperties> laidOut(kept.m_value);
    ASSERT_TRUE(laidOut);
    EXPECT_FLOAT_EQ(laidOut->GetControlWidth(), placed.text->GetControlWidth());
    EXPECT_EQ(laidOut->GetTotalLineCount(), placed.text->GetTotalLineCount());
}

INSTANTIATE_TEST_SUITE_P(Texts, CellTextLayoutTest,
                         ::testing::Values(PlacedCase{L"1/2", 20.0f, 400, 200},
                                           PlacedCase{L"a sentence long enough to wrap to many lines in a narrow cell",
                                                      20.0f, 160, 60},
                                           PlacedCase{L"Big", 48.0f, 400, 40}));

} // namespace
