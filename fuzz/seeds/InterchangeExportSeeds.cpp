// Seeds of the interchange exporter: one page object of each kind it
// writes, with links, markers, text that ends a character-data section and
// references that point out of the lesson's folder.
#include "SeedCorpus.h"

namespace {

// Every row goes out as a bare element, with no XML declaration, page or lesson around it. A new
// case needs only a new row with a file name of its own.
void WriteInterchangeExportSeeds()
{
    // The rows differ in what the exporter must decide. The text row holds "]]&gt;", which parses
    // to "]]>", the sequence that would close a character-data section early. The group row nests
    // one group in another, and the image row climbs three folders up.
    const struct {
        const char* name;
        const char* xml;
    } objects[] = {
        {"pen.xml", "<polyline points=\"1,2 3,4 5,6\" stroke=\"#ff0000\" stroke-width=\"3\" opacity=\"0.5\" "
                    "stroke-dasharray=\"4,2\"/>"},
        {"highlighter.xml", "<polyline hilighter=\"1\" points=\"1,2 30,4\" stroke=\"#102030\" stroke-width=\"20\"/>"},
        {"arrow.xml", "<line x1=\"10\" y1=\"20\" x2=\"100\" y2=\"120\" marker-start=\"url(#Circle)\" "
                      "marker-end=\"url(#Arrow)\"/>"},
        {"ellipse.xml", "<ellipse cx=\"50\" cy=\"40\" rx=\"30\" ry=\"20\" stroke=\"#000000\" fill=\"#00ff00\"/>"},
        {"polygon.xml", "<path d=\"M0.00 0.00 L100.00 0.00 L100.00 50.00 z\" fill=\"#ff0000\"/>"},
        {"curve.xml", "<path d=\"M10.50,20.00 A10.00,10.00 0.00 0,1 30.50,20.00\" lineType=\"curve\"/>"},
        {"text.xml", "<text font-family=\"Arial\" font-size=\"12\">a ]]&gt; b</text>"},
        {"empty-text.xml", "<text transform=\"translate(5,6) rotate(0,50,10) scale(1,1)\"/>"},
        {"outside-image.xml", "<image x=\"10\" y=\"10\" width=\"40\" height=\"30\" xlink:href=\"../../../etc/hostname\"/>"},
        {"group.xml", "<g class=\"group\"><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/><g class=\"group\">"
                      "<ellipse cx=\"3\" cy=\"3\" rx=\"2\" ry=\"2\"/><line x1=\"0\" y1=\"0\" x2=\"4\" y2=\"4\"/></g></g>"},
        {"link.xml", "<rect x=\"1\" y=\"2\" width=\"30\" height=\"20\" link=\"nextPage();\"/>"},
    };
    // The rows are written in table order, each under its own name, and none depends on another.
    for (const auto& object : objects)
        seeds::Write("fuzz_interchangeexport", object.name, object.xml);
}

const seeds::SeedWriter registration(&WriteInterchangeExportSeeds);

} // namespace
