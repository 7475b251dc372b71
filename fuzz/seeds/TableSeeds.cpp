// Seeds of the table harness: cell elements and table formats written by
// the cells and format records themselves.
#include "SeedCorpus.h"

#include "AnnotationKinds.h"
#include "BasicTableProperty.h"
#include "TextSpansLinux.h"
#include "annotationtable.h"
#include "createorvelxmlwriter.h"
#include "tablecell.h"

#include <string>

namespace {

using seeds::Write;

// Builds tables, cells and a format record in memory and has their own save methods print them, so
// the seeds follow the form those classes write. Bare cells and the format go to fuzz_tablecell,
// whole tables to fuzz_objectxml. Each print uses a new string writer, so no seed carries over
// text from another. The annotation kinds are registered before anything else is made, and the
// table objects come last.
std::string TableElement(IAnnotation4Base* table)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    table->SaveToXML(XSAVE_NORMAL, writer, 0);
    return writer->get_output().GetString();
}

// Whole table objects for the object reader: a plain grid, and one with a
// merged row, a removed corner, a hidden cell and a content.
void WriteTableObjectSeeds()
{
    CComPtr<IAnnotation4Base> plain;
    plain.Attach(new CoAnnotationTable(nullptr, 2, 3));
    Write("fuzz_objectxml", "table.xml", TableElement(plain));

    CComPtr<IAnnotation4Base> edited;
    edited.Attach(new CoAnnotationTable(nullptr, 3, 3));
    // This refers to data inside the table, so it may be used only while edited holds the table.
    CTableData& grid = *static_cast<CoAnnotationTable*>(edited.p)->GetTableData();
    CAtlArray<int> cells;
    cells.Add(0);
    cells.Add(1);
    grid.GetCell(0)->SetSelected(true);
    grid.GetCell(1)->SetSelected(true);
    // Merges the first two cells of the top row. The two were marked as selected first, and the
    // selection is cleared afterwards.
    grid.MergeCells(cells);
    grid.UnselectAll();
    // The list is reused and must be emptied, or cells 0 and 1 would be removed along with the
    // last one.
    cells.RemoveAll();
    // The index is counted after the merge, so it names the last cell of the grid as it now
    // stands.
    cells.Add(int(grid.GetCellCount()) - 1);
    grid.RemoveCells(cells);
    grid.GetCell(1)->SetShow(false);
    CFontInfo font(L"Liberation Sans", 0, 20.0f, false, false, false, 0);
    grid.GetCell(2)->SetContent(
        CTextHelper::CreateTextAnnotation(CAtlString(L"a < b"), &font, nullptr, 100, 40, false));
    // Runs after the last edit and before the save, so the printed table is the adjusted one.
    grid.AdjustCells();
    Write("fuzz_objectxml", "table-edited.xml", TableElement(edited));
}

// Prints one cell in the given mode; the mode is a parameter so that the same cell can be saved in
// two ways.
std::string CellElement(CTableCell& cell, XSAVE mode)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    cell.SaveToXML(mode, writer);
    return writer->get_output().GetString();
}

void WriteTableSeeds()
{
    // Must stay ahead of the cells and tables below, which create text annotations and save them.
    RegisterBuiltInAnnotationKinds();

    CTableCell plain(nullptr, 10, 20, 110, 70);
    Write("fuzz_tablecell", "plain-cell.xml", CellElement(plain, XSAVE_NORMAL));

    CTableCell text(nullptr, 0, 0, 200, 60);
    CBasicCellProperty format;
    format.SetSolidFillBackground(0x3366FF);
    format.SetTransparency(128);
    CFontInfo font(L"Liberation Serif", 0, 12.0f, true, true, false, 0x0000FF);
    // Subscript, its size and the baseline shift are not constructor arguments, so they are set on
    // the font before SetFont hands it to the format.
    font.m_bSubscript = true;
    font.m_fSuperSubSize = 9.0f;
    font.m_fBaselineShift = 3.0f;
    format.SetFont(font);
    text.SetCellProperty(format);
    CFontInfo content(L"Liberation Sans", 0, 20.0f, false, false, false, 0);
    text.SetContent(CTextHelper::CreateTextAnnotation(CAtlString(L"cell text"), &content, nullptr, 200, 60, false));
    text.SetShow(false);
    Write("fuzz_tablecell", "text-cell.xml", CellElement(text, XSAVE_NORMAL));
    // Same cell as in the seed before, so the two differ only by what the save mode changes.
    Write("fuzz_tablecell", "text-cell-export.xml", CellElement(text, XSAVE_SVGEXPORT));

    CBasicTableProperty table;
    table.SetLineCap(SDLineCapArrowAnchor);
    table.SetDashStyle(SDDashStyleDashDot);
    table.SetLineThickness(5);
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    // The record is saved inside an element opened here, which gives the seed a root.
    writer->startElement("st_tableset");
    table.SavePropertyToXML(writer);
    writer->endElement("st_tableset");
    Write("fuzz_tablecell", "table-format.xml", writer->get_output().GetString());

    WriteTableObjectSeeds();
}

const seeds::SeedWriter registration(&WriteTableSeeds);

} // namespace
