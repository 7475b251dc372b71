// A table cell's element as a page or a paste brings it: the bytes are read
// as a cell ("svg" with its rectangle, the "st_cellset" format and content
// children) and, for the same root, as the table-wide format. What was read
// is written again in the page form and in the plain SVG form, and both
// must be well-formed XML; the cell format, once read back, must then come
// back unchanged (but for pattern fills, whose definitions lie elsewhere). Nothing
// may be opened outside the temporary folder.
#include "FuzzSupport.h"

#include "AnnotationKinds.h"
#include "BasicTableProperty.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "tablecell.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string temporary;

boost::shared_ptr<TiXmlDocument> Parse(const char* text)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text)) || !document->RootElement())
        return boost::shared_ptr<TiXmlDocument>();
    return document;
}

std::string Written(CTableCell& cell, XSAVE mode)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    cell.SaveToXML(mode, writer);
    return writer->get_output().GetString();
}

std::string FormatText(const CBasicCellProperty& format)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    writer->startElement("st_cellset");
    format.SavePropertyToXML(writer);
    writer->endElement("st_cellset");
    return writer->get_output().GetString();
}

// The cell as the table reader makes it from its element.
void ReadCell(TiXmlElement* root)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    if (!CXMLAnnotationHelper::LoadBoundingBoxFromXML(root, left, top, right, bottom))
        return;
    CTableCell cell(nullptr, left, top, right, bottom);
    cell.LoadPropertyFromXML(CXMLElementReader::GetNamedChildNode(root, "st_cellset"));
    CAtlArray<TiXmlElement*> children;
    CXMLElementReader::GetChildNodes(root, children);
    for (size_t i = 1; i < children.GetCount() && i < 4; ++i)
        cell.LoadContentFromXML(children[i], nullptr);
    cell.SetContentProperty(false);

    for (XSAVE mode : {XSAVE_NORMAL, XSAVE_SVGEXPORT}) {
        const std::string text = Written(cell, mode);
        boost::shared_ptr<TiXmlDocument> again = Parse(text.c_str());
        if (!again)
            fprintf(stderr, "written:\n%s\n", text.c_str());
        FuzzSupport::Check(again != nullptr, "a cell read from XML writes XML that does not parse");
        // Pattern fills name definitions this element does not hold.
        const eSDBrushType kind = cell.GetFillBrush().m_eBrushType;
        if (!again || mode != XSAVE_NORMAL || kind == SDBrushTypeTextureFill || kind == SDBrushTypeLinearGradient ||
            kind == SDBrushTypeHatchFill)
            continue;
        // One round may normalise (sizes snap to the list, an empty face
        // keeps the default); after it the format must be stable.
        CBasicCellProperty once;
        once.LoadFromXML(CXMLElementReader::GetNamedChildNode(again->RootElement(), "st_cellset"));
        const std::string before = FormatText(once);
        boost::shared_ptr<TiXmlDocument> reread = Parse(before.c_str());
        FuzzSupport::Check(reread != nullptr, "a cell format writes XML that does not parse");
        if (!reread)
            continue;
        CBasicCellProperty twice;
        twice.LoadFromXML(reread->RootElement());
        const std::string after = FormatText(twice);
        const bool same = before == after;
        if (!same)
            fprintf(stderr, "once:\n%s\ntwice:\n%s\n", before.c_str(), after.c_str());
        FuzzSupport::Check(same, "a cell format does not read back as it was written");
    }
}

void ReadTableFormat(TiXmlElement* root)
{
    CBasicTableProperty format;
    format.LoadFromXML(root);
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    writer->startElement("st_tableset");
    format.SavePropertyToXML(writer);
    writer->endElement("st_tableset");
    FuzzSupport::Check(Parse(writer->get_output().GetString()) != nullptr,
                       "a table format read from XML writes XML that does not parse");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    temporary = FuzzSupport::MakeTempFolder("fuzz-tablecell");
    setenv("TMPDIR", temporary.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Laying out a cell's text may load a font the first time it is used.
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
    boost::shared_ptr<TiXmlDocument> document = Parse(text.c_str());
    if (!document)
        return 0;
    ReadCell(document->RootElement());
    ReadTableFormat(document->RootElement());
    return 0;
}
