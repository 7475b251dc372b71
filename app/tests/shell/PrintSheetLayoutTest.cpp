/*
 * Checks the sheet arithmetic of PrintSheetLayout without a printer or a window: how many pages
 * share a sheet, where their cells lie, and which pages a range picks in which order. The helpers
 * turn the computed rectangles into plain values that gtest can compare and print. Widths and
 * heights are bare numbers, so the expected cells can be worked out by hand.
 */
#include "PrintSheetLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Cell
{
    int left, top, right, bottom;
};

// Returns the whole array of kMostCells entries, not just the cells in use, so an expected list
// must also spell out the unused tail.
std::vector<Cell> cellsOf(int perSheet, int width, int height, bool landscape)
{
    CRect cells[PrintSheetLayout::kMostCells];
    PrintSheetLayout::computeCells(perSheet, width, height, landscape, cells);
    std::vector<Cell> result;
    for (const CRect& r : cells)
        result.push_back({r.left, r.top, r.right, r.bottom});
    return result;
}

bool operator==(const Cell& a, const Cell& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// gtest finds this by argument-dependent lookup and prints coordinates instead of raw bytes when a
// comparison fails.
void PrintTo(const Cell& c, std::ostream* os)
{
    *os << "(" << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom << ")";
}

// Right and bottom are inclusive, so -1 against 0 makes an empty rectangle; a 0 there would mean a
// cell one unit wide.
const Cell kUnused = {0, 0, -1, -1};

} // namespace

// Entry -1 is what a combo box reports when nothing is selected; like 4, just past the last entry,
// it falls back to one page.
TEST(PrintSheetLayoutTest, SelectorEntriesGiveOneTwoFourOrSixPagesAndAnythingElseOne)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 6}, {-1, 1}, {4, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, PrintSheetLayout::pagesPerSheet(c.first)) << "entry " << c.first;
}

// A portrait sheet 1800 x 2600 (gaps 100 and 200) and a landscape one
// 2600 x 1800 (gaps 144 and 138), cell by cell, row by row.
TEST(PrintSheetLayoutTest, CellsFillTheSheetRowByRowWithGapsAndACaptionBandBelowEach)
{
    struct Case
    {
        int perSheet;
        int width, height;
        bool landscape;
        std::vector<Cell> cells;
    };
    // Columns share the width left after the gaps between them, while each row gives up one gap
    // below it for the caption. Six on the portrait sheet: (1800 - 100) / 2 = 850 wide and (2600 -
    // 3 * 200) / 3 = 666 high, rounded down, so rows start at 0, 866 and 1732 and the last ends at
    // 2397. The unsupported count 3 gets the single full cell.
    const Case cases[] = {
        {1, 1800, 2600, false, {{0, 0, 1799, 2399}, kUnused, kUnused, kUnused, kUnused, kUnused}},
        {1, 2600, 1800, true, {{0, 0, 2599, 1661}, kUnused, kUnused, kUnused, kUnused, kUnused}},
        {2, 1800, 2600, false, {{0, 0, 1799, 1099}, {0, 1300, 1799, 2399}, kUnused, kUnused, kUnused, kUnused}},
        {2, 2600, 1800, true, {{0, 0, 1227, 1661}, {1372, 0, 2599, 1661}, kUnused, kUnused, kUnused, kUnused}},
        {4, 1800, 2600, false,
         {{0, 0, 849, 1099}, {950, 0, 1799, 1099}, {0, 1300, 849, 2399}, {950, 1300, 1799, 2399}, kUnused, kUnused}},
        {6, 1800, 2600, false,
         {{0, 0, 849, 665}, {950, 0, 1799, 665}, {0, 866, 849, 1531}, {950, 866, 1799, 1531}, {0, 1732, 849, 2397},
          {950, 1732, 1799, 2397}}},
        {6, 2600, 1800, true,
         {{0, 0, 769, 761}, {914, 0, 1683, 761}, {1828, 0, 2597, 761}, {0, 900, 769, 1661}, {914, 900, 1683, 1661},
          {1828, 900, 2597, 1661}}},
        {3, 1800, 2600, false, {{0, 0, 1799, 2399}, kUnused, kUnused, kUnused, kUnused, kUnused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perSheet << " per sheet, " << (c.landscape ? "landscape" : "portrait"));
        EXPECT_EQ(c.cells, cellsOf(c.perSheet, c.width, c.height, c.landscape));
    }
}

TEST(PrintSheetLayoutTest, ARangeTakesItsPositionsOfTheOrderInEitherDirection)
{
    CAtlArray<PAGE_ID> order;
    for (const wchar_t* id : {L"a", L"b", L"c", L"d", L"e", L"f", L"g"})
        order.Add(PAGE_ID(id));
    // Joins the one-letter ids, so a single string shows both which pages were taken and their
    // order. Positions count from 1 and include both ends.
    auto select = [&order](int from, int to, bool lastFirst) {
        CAtlArray<PAGE_ID> pages;
        PrintSheetLayout::selectPages(order, from, to, lastFirst, pages);
        std::wstring result;
        for (size_t i = 0; i < pages.GetCount(); ++i)
            result += pages[i].GetString();
        return result;
    };
    EXPECT_EQ(L"abcdefg", select(1, 7, false));
    EXPECT_EQ(L"cde", select(3, 5, false));
    EXPECT_EQ(L"edc", select(3, 5, true));
    EXPECT_EQ(L"", select(5, 3, false)) << "a range that starts after its end";
    // The dialog's limits come from the page list; positions that the
    // order does not hold are never read.
    EXPECT_EQ(L"fg", select(6, 9, false));
    // The range is cut to the seven pages held before it is reversed: 6 to 9 becomes 6 to 7, hence
    // "gf".
    EXPECT_EQ(L"gf", select(6, 9, true));
    EXPECT_EQ(L"", select(8, 9, false));
}
