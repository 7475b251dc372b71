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

using CellTextMarginTest = TableTest;

// A cell lays its text out inside a side margin of 3 units at each side
// line: a text that just fits a line of some width stays on one line in a
// cell 6 units wider, and wraps in a cell any narrower, where it would run
// into the right side line.
TEST_F(CellTextMarginTest, ACellLaysItsTextOutInsideBothSideMargins)
{
    CComPtr<IAnnotation4Base> text = Text(L"Wide words", 20.0f);
    CTextPropertiesPtr given(kPlacedTextModel, nullptr);
    ASSERT_EQ(text->GetProperty(&given), S_OK);
    const std::unique_ptr<CTextProperties> model(given.m_value);
    ASSERT_TRUE(model);
    auto linesAt = [&model](float width) {
        const std::unique_ptr<CTextProperties> laid(CTextHelper::Rewrap(model.get(), width, false));
        return laid ? laid->GetTotalLineCount() : 0;
    };
    // The narrowest whole width that holds the text on one line.
    int fits = 400;
    for (int narrower = 399; narrower > 0 && linesAt(float(narrower)) == 1; --narrower)
        fits = narrower;
    ASSERT_EQ(1, linesAt(float(fits)));
    ASSERT_EQ(2, linesAt(float(fits - 1)));

    for (const int cellWidth : {fits + 6, fits + 5}) {
        CTableData table(Manager(), 2.0f * cellWidth, 200, 2, 2);
        ASSERT_FLOAT_EQ(float(cellWidth), table.GetCellRect(0).Width);
        CComPtr<IAnnotation4Base> content = Text(L"Wide words", 20.0f);
        table.SetCellContent(0, content, nullptr, nullptr);
        CTextPropertiesPtr kept(kPlacedTextModel, nullptr);
        ASSERT_EQ(content->GetProperty(&kept), S_OK);
        const std::unique_ptr<CTextProperties> laidOut(kept.m_value);
        ASSERT_TRUE(laidOut);
        EXPECT_EQ(cellWidth == fits + 6 ? 1 : 2, laidOut->GetTotalLineCount())
            << "in a cell " << cellWidth << " units wide, for a text on one line at " << fits;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CellTextLayoutTest,
                         ::testing::Values(PlacedCase{L"1/2", 20.0f, 400, 200},
                                           PlacedCase{L"a sentence long enough to wrap to many lines in a narrow cell",
                                                      20.0f, 160, 60},
                                           PlacedCase{L"Big", 48.0f, 400, 40}));

} // namespace
