// Where printed pages go: the cells of one sheet for 1, 2, 4 or 6 pages per
// sheet, and which pages of the document a print range takes.
#pragma once

#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "DocumentTypes.h"

namespace PrintSheetLayout {

enum { kMostCells = 6 };

// Pages per sheet for an entry of the "Print what:" selector; 1 for any
// index but those of the handouts.
int pagesPerSheet(int selectorIndex);

// Fills the first n cells of a sheet whose printable area is width x height
// device units; the others stay (0, 0, -1, -1). Below every cell a band of
// height / 13 stays free for the page's caption.
void computeCells(int pagesPerSheet, int width, int height, bool landscape, CRect cells[kMostCells]);

// Positions from ... to (counted from 1) of the document's page order,
// ascending or, for last-page-first, descending. Positions past the end of
// the order are left out; from > to gives nothing.
void selectPages(const CAtlArray<PAGE_ID>& order, int from, int to, bool lastPageFirst,
                 CAtlArray<PAGE_ID>& pages);

} // namespace PrintSheetLayout
