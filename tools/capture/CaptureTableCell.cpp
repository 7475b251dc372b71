/*
 * Makes copies of table cells for undo, and hands the copying function to the snapshot for it to
 * build its own cells with.
 */
#include "CaptureTableCell.h"

#include "tablesnapshot.h"

namespace capture {

boost::shared_ptr<CTableCell> CloneCell(const CTableCell& source)
{
    boost::shared_ptr<CTableCell> copy;
    if (source.GetLeftSeperator() && source.GetTopSeperator() && source.GetRightSeperator() &&
        source.GetBottomSeperator()) {
        copy.reset(new CTableCell(nullptr, source.GetLeftSeperator(), source.GetTopSeperator(),
                                  source.GetRightSeperator(), source.GetBottomSeperator()));
    } else {
        const RectF box = source.GetBoundingBox();
        // This constructor takes edges, not a size: a box at 10, 20 measuring 30 by 40 is passed
        // as 10, 20, 40, 60.
        copy.reset(new CTableCell(nullptr, box.X, box.Y, box.X + box.Width, box.Y + box.Height));
    }
    copy->SetContent(source.GetContent());
    // Comes after SetContent, because the format is passed on to the content the cell holds by
    // then.
    copy->PutProperty(source.GetProperty(), true);
    copy->SetOutLineProperty(source.GetOutLineProperty());
    return copy;
}

CTableSnapshot* NewTableSnapshot(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                                 const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                                 const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals)
{
    return new CTableSnapshot(cells, horizontals, verticals, CloneCell);
}

} // namespace capture
