// The capture tool's table: a body test by cells alone, 32-bit codes, and
// resizing whatever the lock says.
#pragma once

#include "CaptureAnnotationBase.h"
#include "annotationtable.h"

namespace capture {

const HITTEST HITTEST_HORIZONTAL_SEPARATOR = 2048;
const HITTEST HITTEST_VERTICAL_SEPARATOR = 4096;
const HITTEST HITTEST_CELL = 8192;
const HITTEST HITTEST_SELECTED_CELL = 0x4000;
// Asks the body test for the separators.
const DWORD HITTEST_ASK_SEPARATORS = 0x1000;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class CoAnnotationTable : public ::CoAnnotationTable
{
public:
    CoAnnotationTable(ITempFileManager* manager, unsigned rows, unsigned columns)
        : ::CoAnnotationTable(manager, rows, columns)
    {
    }

    // Outside the table nothing; the point is then turned into table
    // coordinates in place. A separator (when asked), else the cell under
    // it, selected or not; a cell's content is not asked.
    HITTEST HitTestBody(PointF& point, float zoom, DWORD mask);
    // The resize lock does not stop a table.
    bool AllowResize() override;
};
#pragma GCC diagnostic pop

} // namespace capture
