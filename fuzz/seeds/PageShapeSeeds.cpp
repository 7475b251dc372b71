// Seeds of the page-file limits: pages as the suite's XML writer writes
// them, with strokes, nested groups, comments and character data.
#include "SeedCorpus.h"

#include "ComPtr.h"
#include "createorvelxmlwriter.h"

#include <string>

namespace {

using seeds::Write;

// Builds pages through the XML writer and stores them as seeds that differ in nesting depth and
// stroke count. The page maker puts a title and a foreground group inside svg, then opens the
// asked number of groups one inside the other and draws every stroke in the innermost. One more
// seed is typed by hand for markup that these writer calls do not produce.
std::string Written(int levels, int strokes)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    writer->OutputXMLHeader();
    writer->startElement("svg");
    writer->WriteTextAttribute("width", "800");
    writer->WriteTextAttribute("height", "600");
    writer->startElement("title");
    writer->WriteEscapedElementContents("a <page> & more");
    writer->endElement("title");
    writer->startElement("g");
    writer->WriteTextAttribute("class", "foreground");
    for (int i = 0; i < levels; ++i) {
        writer->startElement("g");
        writer->WriteTextAttribute("class", "group");
    }
    for (int i = 0; i < strokes; ++i) {
        writer->startElement("polyline");
        writer->WriteTextAttribute("points", "1.000000,2.000000 3.000000,4.000000 5.500000,6.250000 ");
        writer->WriteTextAttribute("stroke", "#FF0000");
        writer->endElement("polyline");
    }
    // Closes as many groups as the first loop opened; a different count would leave the page badly
    // nested.
    for (int i = 0; i < levels; ++i)
        writer->endElement("g");
    writer->endElement("g");
    writer->endElement("svg");
    return writer->get_output().GetString();
}

void WritePageShapeSeeds()
{
    Write("fuzz_pageshape", "flat.svg", Written(0, 3));
    Write("fuzz_pageshape", "nested.svg", Written(10, 1));
    // The stroke lies 16 elements deep here: svg, the foreground group, 13 groups and the
    // polyline. In nested.svg it lies 13 deep.
    Write("fuzz_pageshape", "deep.svg", Written(13, 1));
    Write("fuzz_pageshape", "points.svg", Written(0, 14));
    // Only svg is an element: the tags in the comment and the CDATA section are plain text, and
    // the > and the quote are attribute values.
    Write("fuzz_pageshape", "markup.svg",
          "<?xml version='1.0'?><!DOCTYPE svg><!-- <g><g> --><svg a='>' b=\"'\"><![CDATA[<g><g>]]></svg>");
}

const seeds::SeedWriter registration(&WritePageShapeSeeds);

} // namespace
