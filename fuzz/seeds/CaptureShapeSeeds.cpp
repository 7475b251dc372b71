// Seeds of the capture tool's shape reader: each element it reads, with the
// fills it knows, and the failures it must survive (missing and empty
// required attributes, a path without outlines, a name it does not hold).
#include "SeedCorpus.h"

namespace {

void WriteShapeSeeds()
{
    const char* const shapes[][2] = {
        {"rect.xml", "<rect x=\"1\" y=\"2\" width=\"30\" height=\"20\" stroke=\"#000000\" stroke-width=\"3\" "
                     "fill=\"#ff0000\" st_id=\"7\"/>"},
        {"rect-flat.xml", "<rect x=\"1\" y=\"2\" width=\"0\" height=\"-4\" stroke-width=\"2\" fill=\"none\"/>"},
        {"ellipse.xml", "<ellipse cx=\"50\" cy=\"25\" rx=\"50\" ry=\"25\" stroke-width=\"3\" PicFill=\"1\" "
                        "rotation=\"30\"/>"},
        {"polygon.xml", "<polygon points=\"0,0 40,0 40,30 40,30\" stroke-width=\"2\" style=\"fill:url(#f1)\"/>"},
        {"arc.xml", "<arc pointx=\"10\" pointy=\"20\" width=\"100\" height=\"100\" start-angle=\"30\" "
                    "sweep-angle=\"90\" stroke-width=\"2\"/>"},
        {"path.xml", "<path d=\"M0.00 0.00 L60.00 0.00 L60.00 20.00 z M5.00 5.00 L9.00 5.00 L9.00 9.00 z\" "
                     "stroke-width=\"2\" fill=\"#00ff00\"/>"},
        {"path-empty.xml", "<path d=\"\" stroke-width=\"2\"/>"},
        {"rect-missing.xml", "<rect x=\"1\" y=\"\" width=\"30\" stroke-width=\"2\"/>"},
        {"circle.xml", "<circle cx=\"5\" cy=\"5\" r=\"5\" stroke-width=\"2\" shapename=\"0\" showVertex=\"1\"/>"},
    };
    for (const auto& shape : shapes)
        seeds::Write("fuzz_captureshapexml", shape[0], shape[1]);
}

const seeds::SeedWriter shapes(WriteShapeSeeds);

} // namespace
