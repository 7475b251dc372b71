/*
 * Works out the geometry and page order of a printout with plain integer arithmetic and no printer
 * access. The selector index gives a page count, computeCells turns that count into rectangles
 * filled row by row, and selectPages lists the pages to put in them. Rectangles hold their last
 * unit, hence the - 1 on right and bottom.
 */
#include "PrintSheetLayout.h"

#include <algorithm>

namespace PrintSheetLayout {

namespace {

CRect moved(const CRect& cell, int right, int down)
{
    CRect result = cell;
    result.OffsetRect(right, down);
    return result;
}

} // namespace

int pagesPerSheet(int selectorIndex)
{
    switch (selectorIndex) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 6;
    default:
        return 1;
    }
}

void computeCells(int n, int width, int height, bool landscape, CRect cells[kMostCells])
{
    // All kMostCells entries are written whatever n is, so the caller's array must have that size.
    for (int i = 0; i < kMostCells; ++i)
        cells[i] = CRect(0, 0, -1, -1);
    // For a sheet of 1800 x 1300 both gaps are 100.
    const int gx = width / 18;
    const int gy = height / 13;
    switch (n) {
    case 2:
        if (landscape) {
            // At 1800 x 1300, cw is 850: the cells span 0 to 849 and 950 to 1799, and end at 1199
            // above the caption band.
            const int cw = (width - gx) / 2;
            cells[0] = CRect(0, 0, cw - 1, height - 1 - gy);
            cells[1] = moved(cells[0], cw + gx, 0);
        } else {
            const int ch = (height - 2 * gy) / 2;
            cells[0] = CRect(0, 0, width - 1, ch - 1);
            cells[1] = moved(cells[0], 0, ch + gy);
        }
        break;
    case 4: {
        const int cw = (width - gx) / 2;
        // Two gaps are taken off for two rows, one under each: at height 1300 the rows are 0 to
        // 549 and 650 to 1199.
        const int ch = (height - 2 * gy) / 2;
        cells[0] = CRect(0, 0, cw - 1, ch - 1);
        cells[1] = moved(cells[0], cw + gx, 0);
        cells[2] = moved(cells[0], 0, ch + gy);
        cells[3] = moved(cells[1], 0, ch + gy);
        break;
    }
    case 6:
        if (landscape) {
            const int cw = (width - 2 * gx) / 3;
            const int ch = (height - 2 * gy) / 2;
            cells[0] = CRect(0, 0, cw - 1, ch - 1);
            cells[1] = moved(cells[0], cw + gx, 0);
            cells[2] = moved(cells[1], cw + gx, 0);
            cells[3] = moved(cells[0], 0, ch + gy);
            cells[4] = moved(cells[1], 0, ch + gy);
            cells[5] = moved(cells[2], 0, ch + gy);
        } else {
            const int cw = (width - gx) / 2;
            const int ch = (height - 3 * gy) / 3;
            cells[0] = CRect(0, 0, cw - 1, ch - 1);
            cells[1] = moved(cells[0], cw + gx, 0);
            cells[2] = moved(cells[0], 0, ch + gy);
            cells[3] = moved(cells[1], 0, ch + gy);
            cells[4] = moved(cells[2], 0, ch + gy);
            cells[5] = moved(cells[3], 0, ch + gy);
        }
        break;
    default:
        // Any other count is laid out as a single page.
        cells[0] = CRect(0, 0, width - 1, height - 1 - gy);
        break;
    }
}

void selectPages(const CAtlArray<PAGE_ID>& order, int from, int to, bool lastPageFirst, CAtlArray<PAGE_ID>& pages)
{
    // Emptied before order is read, so the two must not be the same array.
    pages.RemoveAll();
    from = std::max(from, 1);
    // The dialog's limits come from the page list; the order may hold fewer.
    to = std::min(to, static_cast<int>(order.GetCount()));
    // With 5 pages, 2 to 10 becomes 2 to 5; an empty order makes to 0 and ends here.
    if (from > to)
        return;
    if (lastPageFirst) {
        for (int position = to; position >= from; --position)
            pages.Add(order[position - 1]);
    } else {
        for (int position = from; position <= to; ++position)
            pages.Add(order[position - 1]);
    }
}

} // namespace PrintSheetLayout
