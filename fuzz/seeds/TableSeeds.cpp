// Seeds of the table harness: cell elements and table formats written by
// the cells and format records themselves.
#include "SeedCorpus.h"

#include "AnnotationKinds.h"
#include "BasicTableProperty.h"
#include "TextSpansLinux.h"
#include "createorvelxmlwriter.h"
#include "tablecell.h"

#include <string>

namespace {

using seeds::Write;

std::string CellElement(CTableCell& cell, XSAVE mode)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    cell.SaveToXML(mode, writer);
    return writer->get_output().GetString();
}

void WriteTableSeeds()
{
    RegisterBuiltInAnnotationKinds();

    CTableCell plain(nullptr, 10, 20, 110, 70);
    Write("fuzz_tablecell", "plain-cell.xml", CellElement(plain, XSAVE_NORMAL));

    CTableCell text(nullptr, 0, 0, 200, 60);
    CBasicCellProperty format;
    format.SetSolidFillBackground(0x3366FF);
    format.SetTransparency(128);
    CFontInfo font(L"Liberation Serif", 0, 12.0f, true, true, false, 0x0000FF);
    font.m_bSubscript = true;
    font.m_fSuperSubSize = 9.0f;
    font.m_fBaselineShift = 3.0f;
    format.SetFont(font);
    text.SetCellProperty(format);
    CFontInfo content(L"Liberation Sans", 0, 20.0f, false, false, false, 0);
    text.SetContent(CTextHelper::CreateTextAnnotation(CAtlString(L"cell text"), &content, nullptr, 200, 60, false));
    text.SetShow(false);
    Write("fuzz_tablecell", "text-cell.xml", CellElement(text, XSAVE_NORMAL));
    Write("fuzz_tablecell", "text-cell-export.xml", CellElement(text, XSAVE_SVGEXPORT));

    CBasicTableProperty table;
    table.SetLineCap(SDLineCapArrowAnchor);
    table.SetDashStyle(SDDashStyleDashDot);
    table.SetLineThickness(5);
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    writer->startElement("st_tableset");
    table.SavePropertyToXML(writer);
    writer->endElement("st_tableset");
    Write("fuzz_tablecell", "table-format.xml", writer->get_output().GetString());
}

const seeds::SeedWriter registration(&WriteTableSeeds);

} // namespace
