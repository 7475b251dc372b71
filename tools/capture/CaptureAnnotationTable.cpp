#include "CaptureAnnotationTable.h"

#include "tablecell.h"
#include "tabledata.h"

namespace capture {

HITTEST CoAnnotationTable::HitTestBody(PointF& point, float, DWORD mask)
{
    const RectF& r = m_boundingRect;
    CTableData* data = GetTableData();
    if (data == nullptr || point.X < r.X || point.X >= r.X + r.Width || point.Y < r.Y || point.Y >= r.Y + r.Height)
        return HITTEST_NOTHING;
    MakeTableCoordinate(point);
    if (mask & HITTEST_ASK_SEPARATORS) {
        if (const boost::shared_ptr<CSeperator> line = data->HitTest(point))
            return line->IsVertical() ? HITTEST_VERTICAL_SEPARATOR : HITTEST_HORIZONTAL_SEPARATOR;
    }
    const int index = data->FindCell(point);
    if (index < 0)
        return HITTEST_NOTHING;
    return data->GetCell(index)->IsSelected() ? HITTEST_SELECTED_CELL : HITTEST_CELL;
}

bool CoAnnotationTable::AllowResize()
{
    return true;
}

} // namespace capture
