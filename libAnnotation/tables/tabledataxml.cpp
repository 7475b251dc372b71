// The table's page-file element: the cells are stored with their rectangles
// and formats, never the grid; on load the grid is rebuilt from the cell
// rectangles.
#include "tabledata.h"

#include <cmath>

#include "createorvelxmlwriter.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

// One NaN or infinity among the four values is enough to fail. It has to be caught here because
// edges are later ordered and compared, and NaN compares false with everything.
bool IsFinite(float x, float y, float right, float bottom)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(right) && std::isfinite(bottom);
}

} // namespace

HRESULT CTableData::SaveToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        m_cells[i]->SaveToXML(mode, writer);
    return S_OK;
}

HRESULT CTableData::SavePropertyToXML(IORVELXMLWriter* writer)
{
    if (writer != nullptr)
        m_tableProperty.SavePropertyToXML(writer);
    return S_OK;
}

// Takes in every cell, selected or not, after the table's own brush. A null writer counts as
// nothing to do and still gives S_OK.
HRESULT CTableData::SaveBrushToXML(IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return S_OK;
    m_tableProperty.SaveBrushToXML(writer);
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        m_cells[i]->SaveBrushToXML(writer);
    return S_OK;
}

// The result has the shape of a whole table: a "g" of class "table" with the table's format first,
// then the cells. With nothing selected the element is still written, holding only the format.
HRESULT CTableData::SaveSelectedCellsToXMLAsTable(XSAVE mode, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return S_OK;
    // The brushes go out before the "g" is opened, so they stand beside the table element and not
    // inside it.
    SaveBrushToXML(writer);
    writer->startElement("g");
    writer->WriteTextAttribute("class", "table");
    writer->startElement("st_tableset");
    SavePropertyToXML(writer);
    writer->endElement("st_tableset");
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        if (m_cells[i]->IsSelected())
            m_cells[i]->SaveToXML(mode, writer);
    }
    writer->endElement("g");
    return S_OK;
}

void CTableData::LoadPropertyFromXML(TiXmlElement* element)
{
    if (element != nullptr)
        m_tableProperty.LoadFromXML(element);
}

// Works in three stages: make the cells and note their edges, rebuild the grid from those edges,
// then check that every piece is connected. Cells are appended to m_cells, which is not emptied
// first. A null element or one without "svg" children is refused before anything changes.
HRESULT CTableData::LoadFromXML(TiXmlElement* element, ITempFileManager* manager)
{
    if (element == nullptr)
        return E_INVALIDARG;
    CAtlArray<TiXmlElement*> elements;
    CXMLElementReader::GetNamedChildNodes(element, elements, "/svg");
    if (elements.IsEmpty())
        return E_INVALIDARG;

    std::vector<SEPCOORDV> verticalEdges;
    std::vector<SEPCOORDH> horizontalEdges;
    for (size_t i = 0; i < elements.GetCount(); ++i) {
        TiXmlElement* cellElement = elements[i];
        CAtlStringA kind;
        if (FAILED(CXMLElementReader::GetTextAttributeFromNode(cellElement, "class", kind)) || kind != "cell")
            continue;
        // A cell without a readable flag is shown; the value is set again after a failed read in
        // case the call wrote to it.
        LONG shown = 1;
        if (FAILED(CXMLElementReader::GetLongAttributeFromNode(cellElement, "st_cellshow", &shown)))
            shown = 1;
        float left = 0, top = 0, right = 0, bottom = 0;
        // A rectangle beyond the float range could not be placed on a grid.
        if (!CXMLAnnotationHelper::LoadBoundingBoxFromXML(cellElement, left, top, right, bottom) ||
            !IsFinite(left, top, right, bottom))
            continue;

        boost::shared_ptr<CTableCell> cell(new CTableCell(manager, left, top, right, bottom));
        cell->SetShow(shown != 0);
        m_cells.Add(cell);
        AppendCachedBrush(cell->GetFillBrush());
        // The edges come from the box the cell reports, not from the values read. A box at 10,20
        // sized 100 by 30 gives verticals at 10 and 110 spanning 20 to 50, and horizontals at 20
        // and 50 spanning 10 to 110.
        const RectF box = cell->GetBoundingBox();
        verticalEdges.push_back({box.X, box.Y, box.Y + box.Height});
        verticalEdges.push_back({box.X + box.Width, box.Y, box.Y + box.Height});
        horizontalEdges.push_back({box.Y, box.X, box.X + box.Width});
        horizontalEdges.push_back({box.Y + box.Height, box.X, box.X + box.Width});

        if (TiXmlElement* format = CXMLElementReader::GetNamedChildNode(cellElement, "st_cellset"))
            cell->LoadPropertyFromXML(format);
        // The first child is the cell format's place, whatever stands there.
        CAtlArray<TiXmlElement*> children;
        CXMLElementReader::GetChildNodes(cellElement, children);
        if (children.GetCount() >= 2) {
            for (size_t c = 1; c < children.GetCount(); ++c)
                cell->LoadContentFromXML(children[c], manager);
            cell->SetContentProperty(false);
        }
    }

    // Neighbouring cells have each pushed their common side, so the lists may hold the same line
    // more than once, and they are in cell order, not sorted by position.
    RebuildSeperators(verticalEdges, horizontalEdges);

    // Every segment needs a segment at both its ends and every cell needs all four sides. One
    // missing link anywhere turns the flag off for good.
    bool complete = true;
    for (size_t i = 0; i < m_verticalSeperators.GetCount(); ++i)
        complete = complete && m_verticalSeperators[i]->GetStartSeperator() && m_verticalSeperators[i]->GetEndSeperator();
    for (size_t i = 0; i < m_horizontalSeperators.GetCount(); ++i)
        complete = complete && m_horizontalSeperators[i]->GetStartSeperator() &&
                   m_horizontalSeperators[i]->GetEndSeperator();
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        const CTableCell& cell = *m_cells[i];
        complete = complete && cell.GetLeftSeperator() && cell.GetTopSeperator() && cell.GetRightSeperator() &&
                   cell.GetBottomSeperator();
    }
    // A grid with loose ends cannot be edited; nothing of it is kept.
    if (!complete) {
        DeleteEverything();
        return E_INVALIDARG;
    }
    // The loop above made this call only for cells with content children; here each cell gets it,
    // before the grid is adjusted.
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        m_cells[i]->SetContentProperty(false);
    AdjustCells();
    ApplyDefaultLineProperty();
    return S_OK;
}
