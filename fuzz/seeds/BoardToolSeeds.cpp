// Seeds of the board's tool changes: one text per kind of tool element, with
// the metadata the board adds, after a byte that picks the pointer.
#include "SeedCorpus.h"

#include <string>

namespace {

void WriteBoardToolSeeds()
{
    // Tags alone do not tell the kinds apart. Pen, highlighter, calligraphic and magic are all
    // polylines that differ in attributes, and the four fills share fill_tool and differ in type.
    // Several texts put metadata after the tool, so they have two or three top-level elements and
    // no single root. Values vary on purpose of range: opacity appears as 0.5 and as 200,
    // pointer_id 258 does not fit in a byte, and st_id 4294967295 is the largest unsigned 32-bit
    // number.
    const struct {
        const char* name;
        const char* xml;
    } changes[] = {
        {"pen", "<polyline stroke=\"#ff0000\" stroke-width=\"3\" opacity=\"0.5\" stroke-dasharray=\"4,2\" "
                "marker-start=\"url(#ArrowStart1)\" marker-end=\"url(#Circle2)\" fade-time=\"9\" fade-enable=\"1\" />"
                "<tool_meta_data source=\"tool contact\" mid_stream=\"yes\" pointer_id=\"3\" mode=\"pen\" />"},
        {"highlighter", "<polyline hilighter=\"1\" stroke=\"#102030\" stroke-width=\"20\" />"
                        "<internal_meta_data source=\"pontavo\" /><meta input_type=\"pen\" />"},
        {"calligraphic", "<polyline class=\"calligraphicink\" stroke=\"#102030\" stroke-width=\"5\" opacity=\"0.5\" />"},
        {"magic", "<polyline magicpen=\"1\" fade-time=\"3\" />"},
        {"eraser", "<eraser_tool stroke-width=\"30\" /><tool_meta_data pointer_id=\"258\" mode=\"eraser\" />"},
        {"line", "<line stroke=\"#0000ff\" stroke-width=\"2\" marker-end=\"url(#Diamond)\" />"},
        {"curve", "<path lineType=\"curve\" tooltype=\"regular\" stroke-dasharray=\"1,2,3,4,5,6\" />"},
        {"polygon", "<path tooltype=\"irregular\" opacity=\"200\" fill=\"#00ff00\" />"},
        {"shape", "<ellipse stroke=\"none\" fill=\"#000001\" cx=\"5\" cy=\"5\" rx=\"4\" ry=\"4\" />"},
        {"fancy", "<g totalwidth=\"7\" pentype=\"3\" opacity=\"0.5\" />"},
        {"fill-solid", "<fill_tool fill=\"#ff0000\" opacity=\"200\" type=\"eSDSolidBrush\" st_id=\"12\" />"},
        {"fill-gradient", "<fill_tool type=\"eSDLinearGradientBrush\" color1=\"#ff0000\" color2=\"#00ff00\" "
                          "colors=\"2\" mode=\"1\" />"},
        {"fill-hatch", "<fill_tool type=\"eSDHatchBrush\" st_hbbkcolor=\"#0000ff\" st_hbstyle=\"3\" />"},
        {"fill-texture", "<fill_tool type=\"eSDTextureBrush\" file_path=\"/etc/passwd\" st_id=\"4294967295\" />"},
        {"text", "<text font-family=\"Arial\" font-size=\"12\">a</text>"},
        {"no-tool", "<no_tool /><tool_meta_data mode=\"finger\" />"},
        {"closing", "<Vovoze />"},
        {"equation", "<equation />"},
    };
    // The same pointer byte, 2, precedes each text, so the pen seed is that byte followed by
    // "<polyline". The byte has to be a std::string: adding the plain char to change.xml would be
    // pointer arithmetic and start the text two characters late, at "olyline".
    for (const auto& change : changes)
        seeds::Write("fuzz_boardtoolxml", change.name, std::string(1, '\x02') + change.xml);
}

// The constructor receives the writer during static initialisation, which is the only use of
// WriteBoardToolSeeds here.
const seeds::SeedWriter registration(&WriteBoardToolSeeds);

} // namespace
