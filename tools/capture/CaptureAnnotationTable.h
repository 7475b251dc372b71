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
// The full hit test asks a table's body by value; the table's own body
// test turns the caller's point, so it has a form of its own below.
class CTableForms : public CAnnotationForms<::CoAnnotationTable>
{
protected:
    CTableForms(ITempFileManager* manager, unsigned rows, unsigned columns)
        : CAnnotationForms<::CoAnnotationTable>(manager, rows, columns)
    {
    }
    virtual HITTEST TableBodyHit(PointF& point, float zoom, DWORD mask) = 0;

public:
    HITTEST HitTestBody(PointF point, float zoom, DWORD mask) override { return TableBodyHit(point, zoom, mask); }
};

class CoAnnotationTable : public CTableForms
{
public:
    // The model takes the capture rules for rewrapping cell text and for
    // undo snapshots (RewrapCellContent and CloneCell below).
    CoAnnotationTable(ITempFileManager* manager, unsigned rows, unsigned columns);
    // A model read from the element takes the same rules.
    HRESULT LoadFromXML(TiXmlElement* element) override;

    // Outside the table nothing; the point is then turned into table
    // coordinates in place. A separator (when asked), else the cell under
    // it, selected or not; a cell's content is not asked.
    HITTEST HitTestBody(PointF& point, float zoom, DWORD mask);
    // The resize lock does not stop a table.
    bool AllowResize() override;
    // Keeps the sink (not owned); the cells' live contents then report to
    // the table, which reports to the sink as itself. None unregisters them.
    // S_OK.
    HRESULT RegisterRedrawAdvise(IRedrawAdvise* sink);
    HRESULT RegisterAppRequest(IRedrawAdvise* sink) override;

protected:
    // The main table's format properties, except that a text content gets
    // its cell's font again whatever part of the cell format changed.
    HRESULT StoreProperty(const CAnnProp& property) override;
    HITTEST TableBodyHit(PointF& point, float zoom, DWORD mask) override { return HitTestBody(point, zoom, mask); }

private:
    // The contents of the cells the format change reached take the cell
    // format again, the font included.
    void ReapplyCellFormats(const CAnnProp& property);
};

// Lays a cell's plain text (not a shape's) out again for the cell width
// less its margin; when it then needs more than the cell's height (its
// edit height and half its font size), the cell's bottom separator and those
// below move down by the difference and the contents of this and every later
// cell are placed in their cells again. A text that fits, or a cell holding
// no plain text, moves nothing.
void RewrapCellContent(CTableData& model, int cell);

// Registers the sink with the live contents of the model's cells: Flash
// contents and the live children of group contents, nothing else. S_OK.
HRESULT RegisterCellRedrawAdvise(CTableData& model, IRedrawAdvise* sink);
#pragma GCC diagnostic pop

} // namespace capture
