// The capture tool's table cells: copies that share their content object
// with the source (the format given to it again), and grid snapshots built
// from such copies. Cells of this tool keep no working folder.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "tablecell.h"
#include "tableseperators.h"

class CTableSnapshot;

namespace capture {

// A new cell over the same separators (shared, not copied) holding the same
// content object; the source's format is put to it, so the content gets the
// cell font and transparency again, and its line format is copied. A cell
// without all four separators is copied by its rectangle.
boost::shared_ptr<CTableCell> CloneCell(const CTableCell& source);

// A snapshot of the grid for undo whose cells are CloneCell copies, linked
// to the snapshot's own separator copies; no fill cache or brushes. The
// caller holds its one reference.
CTableSnapshot* NewTableSnapshot(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                                 const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                                 const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals);

} // namespace capture
