// XML writing and reading against libxml2, on a page-like document of ink
// strokes and text: writing through the suite's streaming writer to a file
// against libxml2's text writer, and reading the file into the suite's two
// trees (TinyXML for pages, the Tallix DOM) against libxml2's reader.
#include "BenchHarness.h"

#include <cstdio>
#include <memory>
#include <string>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>
#include <tinyxml.h>

#include <xercesc/dom/DOM.hpp>

#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "globals.h"
#include "orvelfileutils.h"
#include "xmlschema.h"

namespace {

// Both writers loop this many times and index the points list with it, so the list main fills must
// hold at least this many entries.
const int kStrokes = 20000;

// Builds 40 pairs "x,y ", each with a trailing space. x starts at 100 plus the stroke number
// modulo 700 and grows by 1.5, y runs from 50 in steps of 0.75: stroke 701 begins
// "101.000000,50.000000 102.500000,50.750000 ". Strokes 700 apart get the same text. The largest x
// is 100 + 699 + 58.5 = 857.5, so a pair fits well within the buffer.
std::string PointsOf(int stroke)
{
    std::string points;
    char pair[64];
    for (int i = 0; i < 40; ++i) {
        std::snprintf(pair, sizeof pair, "%.6f,%.6f ", 100.0 + stroke % 700 + i * 1.5, 50.0 + i * 0.75);
        points += pair;
    }
    return points;
}

// Turns each byte into one wide character without decoding UTF-8, so the path has to be plain
// ASCII.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Returns quietly, having written nothing, when the writer cannot be created. Otherwise the file
// must be complete once this returns, because main reads it straight afterwards.
void WriteOurs(const std::string& path, const std::vector<std::string>& points)
{
    IORVELXMLWriter* writer = nullptr;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriter(&writer, COrvelFilePath(Wide(path).c_str()))))
        return;
    writer->OutputXMLHeader();
    writer->startElement("page");
    for (int i = 0; i < kStrokes; ++i) {
        writer->startElement("polyline");
        writer->WriteTextAttribute("fill", "none");
        writer->WriteTextAttribute("points", points[size_t(i)].c_str());
        writer->WriteTextAttribute("stroke-linecap", "round");
        writer->WriteLongAttribute("stroke-width", 3);
        writer->WriteColorAttribute("stroke", 0x00FF0000);
        writer->endElement("polyline");
        // The ampersand and the angle brackets make the writer do real escaping; a bare & or <
        // would leave the file not well-formed and fail the element count in main.
        writer->WriteEscapedSimpleTextElement("text", "Fractions & ratios: 3 < 4 and 5 > 2");
    }
    writer->endElement("page");
    writer->Release();
}

// Must write the same elements, attributes and text as WriteOurs, in the same order, or the two
// timings no longer measure equal work. The 0 given to the file writer turns compression off.
void WriteTheirs(const std::string& path, const std::vector<std::string>& points)
{
    xmlTextWriterPtr writer = xmlNewTextWriterFilename(path.c_str(), 0);
    if (!writer)
        return;
    xmlTextWriterStartDocument(writer, "1.0", "UTF-8", nullptr);
    xmlTextWriterStartElement(writer, BAD_CAST "page");
    for (int i = 0; i < kStrokes; ++i) {
        xmlTextWriterStartElement(writer, BAD_CAST "polyline");
        xmlTextWriterWriteAttribute(writer, BAD_CAST "fill", BAD_CAST "none");
        xmlTextWriterWriteAttribute(writer, BAD_CAST "points", BAD_CAST points[size_t(i)].c_str());
        xmlTextWriterWriteAttribute(writer, BAD_CAST "stroke-linecap", BAD_CAST "round");
        xmlTextWriterWriteFormatAttribute(writer, BAD_CAST "stroke-width", "%d", 3);
        // Formats the three components as two hex digits each, which gives "#0000ff".
        xmlTextWriterWriteFormatAttribute(writer, BAD_CAST "stroke", "#%02x%02x%02x", 0, 0, 255);
        xmlTextWriterEndElement(writer);
        xmlTextWriterWriteElement(writer, BAD_CAST "text", BAD_CAST "Fractions & ratios: 3 < 4 and 5 > 2");
    }
    // Ending the document also closes the elements still open, which is why page has no end call
    // of its own. Freeing the writer then flushes and closes the file.
    xmlTextWriterEndDocument(writer);
    xmlFreeTextWriter(writer);
}

// Loops over siblings and recurses only into children, so the stack grows with nesting depth and
// not with the 40,000 children of the page. Text nodes add nothing: a page with one polyline and
// one text element gives 1 + 1 + 1 = 3. A null node gives 0.
long CountElements(xmlNodePtr node)
{
    long count = 0;
    for (; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE)
            count += 1 + CountElements(node->children);
    return count;
}

// The same count without a type test, since these TinyXML calls step from element to element and
// pass over text.
long CountElements(const TiXmlElement* element)
{
    long count = 0;
    for (; element; element = element->NextSiblingElement())
        count += 1 + CountElements(element->FirstChildElement());
    return count;
}

long CountElements(const xercesc::DOMElement* element)
{
    long count = 0;
    for (; element; element = element->getNextElementSibling())
        count += 1 + CountElements(element->getFirstElementChild());
    return count;
}

// Elements in a file as libxml2 reads it; -1 when it is not well-formed.
long ElementsInFile(const std::string& path)
{
    // The huge option lifts libxml2's built-in size limits for this large file, and the other
    // keeps the parser off the network.
    xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_HUGE | XML_PARSE_NONET);
    if (!doc)
        return -1;
    const long count = CountElements(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 7);
    // Declared ahead of the DOM reading and alive until main ends, so the documents made in the
    // rounds are gone before it is.
    Tallix::Globals guard;
    const std::string folder = argc > 2 ? argv[2] : "/tmp";
    const std::string ours = folder + "/bench-ours.xml";
    const std::string theirs = folder + "/bench-libxml2.xml";
    std::vector<std::string> points;
    for (int i = 0; i < kStrokes; ++i)
        points.push_back(PointsOf(i));

    // The files exist even when only the reading is run.
    WriteOurs(ours, points);
    WriteTheirs(theirs, points);
    Bench::Compare("xml write, 20,000 strokes", rounds, [&] { WriteOurs(ours, points); },
                   [&] { WriteTheirs(theirs, points); });
    // One page plus a polyline and a text element for each stroke: 1 + 2 * 20,000 = 40,001.
    const long expected = 1 + 2L * kStrokes;
    Bench::Check(ElementsInFile(ours) == expected, "our file is well-formed and whole");
    Bench::Check(ElementsInFile(theirs) == expected, "libxml2's file is well-formed and whole");

    long tiny = 0, dom = 0, reference = 0;
    // Reads our file and not libxml2's, so that both sides of each comparison parse the same
    // bytes. Counting and freeing the tree belong to the function on both sides. A failed parse
    // leaves -1, which cannot equal the expected count, and xmlFreeDoc accepts the null document.
    auto readTheirs = [&] {
        xmlDocPtr doc = xmlReadFile(ours.c_str(), nullptr, XML_PARSE_HUGE | XML_PARSE_NONET);
        reference = doc ? CountElements(xmlDocGetRootElement(doc)) : -1;
        xmlFreeDoc(doc);
    };
    Bench::Compare(
        "xml read, page tree (TinyXML)", rounds,
        [&] {
            // The shared pointer drops the tree at the end of the lambda, matching the xmlFreeDoc
            // in the reference.
            boost::shared_ptr<TiXmlDocument> doc(new TiXmlDocument());
            tiny = SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromFile(doc, COrvelFilePath(Wide(ours).c_str())))
                       ? CountElements(doc->RootElement())
                       : -1;
        },
        readTheirs);
    Bench::Check(tiny == expected && reference == expected, "TinyXML reads every element");

    std::u16string widePath(ours.begin(), ours.end());
    Bench::Compare(
        "xml read, Tallix DOM", rounds,
        [&] {
            Tallix::XmlDocumentPtr doc = Tallix::XmlSchema::DocFromFile(Tallix::U16(widePath.c_str()));
            dom = doc ? CountElements(Tallix::XmlSchema::DocumentElement(doc)) : -1;
        },
        readTheirs);
    Bench::Check(dom == expected, "the Tallix DOM reads every element");

    // Both read comparisons parse our file, so the files can go only after the last of them.
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
    return Bench::Finish();
}
