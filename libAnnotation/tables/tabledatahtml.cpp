// The HTML clipboard text of a table: a header of byte offsets, then an
// HTML document whose fragment is one TABLE laid out on the grid of segment
// positions.
#include "tabledata.h"

#include <vector>

#include "ComPtr.h"
#include "createorvelxmlwriter.h"

namespace {

const char kLineEnd[] = "\r\n";
// CreateHTMLClipboardString later searches for these same two marker constants, so the text
// written and the text looked for cannot drift apart.
const char kStartFragment[] = "<!--StartFragment -->";
const char kEndFragment[] = "<!--EndFragment-->";

// Each number is padded to eight digits, so 97 prints as 00000097 and the header stays 97 bytes
// long for offsets up to 99999999. A change to the format must keep every field at a fixed width,
// or the offsets measured with zeros no longer fit the final text.
CAtlStringA Header(unsigned startHTML, unsigned endHTML, unsigned startFragment, unsigned endFragment)
{
    CAtlStringA header;
    header.Format("Version:0.9\r\nStartHTML:%08u\r\nEndHTML:%08u\r\nStartFragment:%08u\r\nEndFragment:%08u\r\n",
                  startHTML, endHTML, startFragment, endFragment);
    return header;
}

CAtlStringA Document(const CAtlStringA& body)
{
    CAtlStringA text("<html><body>");
    text += kLineEnd;
    text += kStartFragment;
    text += kLineEnd;
    text += body;
    text += kLineEnd;
    text += kEndFragment;
    text += kLineEnd;
    text += "</body>";
    text += kLineEnd;
    text += "</html>";
    return text;
}

// The side goes straight into the CSS property names, so it has to be left, top, right or bottom.
void HideSide(CAtlArray<CAtlStringA>& style, const char* side)
{
    CAtlStringA item;
    item.Format("border-%s-style:none", side);
    style.Add(item);
    item.Format("border-%s-width:0px", side);
    style.Add(item);
    item.Format("border-%s-color:white", side);
    style.Add(item);
}

// The distinct positions of a sorted segment array: a line cut into pieces
// (by a merged block in its way) is still one column or row boundary.
template <class Line>
std::vector<float> Boundaries(const CAtlArray<boost::shared_ptr<Line>>& lines)
{
    std::vector<float> positions;
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        const float p = lines[i]->GetPosition();
        // Comparing with the last kept position alone is enough because the lines come sorted: 0,
        // 100, 100, 250 gives 0, 100, 250.
        if (positions.empty() || !TableCoordinatesNear(positions.back(), p))
            positions.push_back(p);
    }
    return positions;
}

// The boundary at the position; the count when there is none.
size_t BoundaryAt(const std::vector<float>& positions, float p)
{
    for (size_t i = 0; i < positions.size(); ++i) {
        if (TableCoordinatesNear(positions[i], p))
            return i;
    }
    return positions.size();
}

} // namespace

// With starting set, a cell matches only the slot that holds its top left corner; otherwise it
// matches every slot whose midpoint lies inside it. A cell spanning columns 0 and 1 is thus found
// at column 1 only when starting is false. The result is -1 for an empty slot and for one outside
// the grid.
int CTableData::FindCellAtSlot(unsigned column, unsigned row, bool starting) const
{
    const std::vector<float> xs = Boundaries(m_verticalSeperators);
    const std::vector<float> ys = Boundaries(m_horizontalSeperators);
    // N boundaries enclose N - 1 slots, so the last valid column is xs.size() - 2. This check also
    // lets callers ask about the slot past the last row or column.
    if (size_t(column) + 1 >= xs.size() || size_t(row) + 1 >= ys.size())
        return -1;
    const float midX = (xs[column] + xs[column + 1]) / 2, midY = (ys[row] + ys[row + 1]) / 2;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        const RectF r = GetCellRect(int(i));
        if (starting ? (TableCoordinatesNear(r.X, xs[column]) && TableCoordinatesNear(r.Y, ys[row]))
                     : (r.X < midX && midX < r.X + r.Width && r.Y < midY && midY < r.Y + r.Height))
            return int(i);
    }
    return -1;
}

CAtlStringA CTableData::GetHTMLString()
{
    // The export reads cell rectangles and segment positions as they stand, so the adjustment has
    // to come first.
    AdjustCells();
    return CreateHTMLClipboardString();
}

CAtlStringA CTableData::CreateHTMLClipboardString()
{
    // The header has the same length whatever its numbers, so the offsets
    // are measured in a first assembly with zeros.
    const CAtlStringA tail = Document(CreateHTMLBody());
    const CAtlStringA first = Header(0, 0, 0, 0) + tail;
    // Document always writes the three searched strings, so each Find succeeds even when the body
    // is empty.
    const unsigned startHTML = unsigned(first.Find("<html>"));
    const unsigned startFragment = unsigned(first.Find(kStartFragment));
    const unsigned endFragment = unsigned(first.Find(kEndFragment));
    const unsigned endHTML = unsigned(first.GetLength());
    return Header(startHTML, endHTML, startFragment, endFragment) + tail;
}

CAtlStringA CTableData::CreateHTMLBody()
{
    // An empty body still ends up between the two fragment markers, so a table without cells gives
    // a complete document with an empty fragment.
    if (m_cells.IsEmpty())
        return CAtlStringA();
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    if (!writer)
        return CAtlStringA();
    const CBasicLineProperty border = m_tableProperty.GetOutLineProperty();
    writer->startElement("TABLE");
    writer->WriteLongAttribute("border", LONG(border.GetLineThickness()));
    writer->WriteColorAttribute("bordercolor", COLORREF(border.GetColor()));
    writer->WriteColorAttribute("bgcolor", m_tableProperty.GetCellProperty().GetBkBrush().Pseudo_GetColor());
    const std::vector<float> xs = Boundaries(m_verticalSeperators);
    const std::vector<float> ys = Boundaries(m_horizontalSeperators);
    for (size_t r = 0; r + 1 < ys.size(); ++r) {
        writer->startElement("TR");
        for (size_t c = 0; c + 1 < xs.size(); ++c) {
            // A slot has three outcomes: a cell starts here and gets its TD, nothing covers it and
            // it gets a blank TD, or a cell that started elsewhere covers it and nothing is
            // written. A TD in the last case would push the rest of the row aside, since the
            // colspan or rowspan already takes the place.
            const int index = FindCellAtSlot(unsigned(c), unsigned(r), true);
            if (index >= 0) {
                CTableCell& cell = *m_cells[size_t(index)];
                const RectF box = GetCellRect(index);
                writer->startElement("TD");
                writer->WriteFloatAttribute("width", box.Width);
                writer->WriteFloatAttribute("height", box.Height);
                writer->WriteTextAttribute("frame", "border");
                writer->WriteColorAttribute("bordercolor", COLORREF(border.GetColor()));
                writer->WriteColorAttribute("bgcolor", cell.GetFillBrush().Pseudo_GetColor());
                const size_t right = BoundaryAt(xs, box.X + box.Width);
                const size_t bottom = BoundaryAt(ys, box.Y + box.Height);
                // BoundaryAt returns the count when the cell's edge lies on no boundary, and the
                // span is then left out. A cell starting at column 1 whose right edge is boundary
                // 3 gets a colspan of 2.
                if (right < xs.size() && right > c + 1)
                    writer->WriteLongAttribute("colspan", LONG(right - c));
                if (bottom < ys.size() && bottom > r + 1)
                    writer->WriteLongAttribute("rowspan", LONG(bottom - r));
                // Text inside a shape is written by the non-text path, and a cell without content
                // leaves its TD empty.
                if (cell.IsTextContent() && !cell.IsTextInShapeContent())
                    cell.WriteTextContentToHTML(writer);
                else if (cell.GetContent())
                    cell.WriteNonTextContentToHTML(writer);
                writer->endElement("TD");
            } else if (FindCellAtSlot(unsigned(c), unsigned(r), false) < 0) {
                writer->startElement("TD");
                writer->WriteFloatAttribute("width", xs[c + 1] - xs[c]);
                writer->WriteFloatAttribute("height", ys[r + 1] - ys[r]);
                writer->WriteTextAttribute("border", "0");
                writer->WriteTextAttribute("bordercolor", "none");
                writer->WriteTextAttribute("bgcolor", "none");
                WriteBlankAreaAttribute(unsigned(c), unsigned(r), writer);
                writer->endElement("TD");
            }
        }
        writer->endElement("TR");
    }
    writer->endElement("TABLE");
    return writer->get_output();
}

void CTableData::WriteBlankAreaAttribute(unsigned column, unsigned row, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return;
    // Slots before the first column or row do not exist: no cell faces those
    // sides.
    auto covered = [this](unsigned c, unsigned r, bool exists) {
        // For column or row 0 the caller's subtraction wraps around to a huge unsigned value;
        // testing exists first means that value is never looked up.
        return exists && FindCellAtSlot(c, r, false) >= 0;
    };
    CAtlArray<CAtlStringA> style;
    style.Add(CAtlStringA("vertical-align:top"));
    if (!covered(column - 1, row, column > 0))
        HideSide(style, "left");
    if (!covered(column, row - 1, row > 0))
        HideSide(style, "top");
    // The bottom and right sides need no such guard, because FindCellAtSlot answers -1 past the
    // last row or column.
    if (!covered(column, row + 1, true))
        HideSide(style, "bottom");
    if (!covered(column + 1, row, true))
        HideSide(style, "right");
    writer->WriteSemiColonSeperatedArrayAttribute("style", style);
}
