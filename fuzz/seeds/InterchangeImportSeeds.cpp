// Seeds of the interchange importer: content files with pages, links of
// every kind (pages, objects, addresses, package files, references out of
// the package), element and group records, switches and viewboxes.
#include "SeedCorpus.h"

#include <string>

namespace {

std::string Content(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<iwb xmlns:svg=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><svg:svg viewbox=\"0 0 800 600\" width=\"800px\" "
           "height=\"600\">" +
           body + "</svg:svg></iwb>";
}

const char* kImage = "<svg:image id=\"i\" xlink:href=\"pic.png\" x=\"1\" y=\"2\" width=\"30\" height=\"20\"/>";

void WriteInterchangeImportSeeds()
{
    const std::string image(kImage);
    const struct {
        const char* name;
        std::string body;
    } contents[] = {
        {"pages.xml", "<svg:pageset><svg:page id=\"p1\">" + image + "</svg:page><svg:page id=\"p2\"/></svg:pageset>"},
        {"links.xml", "<svg:a xlink:href=\"#p2\">" + image + "</svg:a><svg:a xlink:href=\"#i\">" + image +
                          "</svg:a><svg:a xlink:href=\"http://x\">" + image + "</svg:a><svg:page id=\"p2\"/>"},
        {"files.xml", "<svg:a xlink:href=\"pic.png\">" + image + "</svg:a><svg:a xlink:href=\"../../etc/hostname\">" +
                          image + "</svg:a><svg:a xlink:href=\"/etc/hostname\">" + image +
                          "</svg:a><svg:a xlink:href=\"tune.mp3\">" + image + "</svg:a>"},
        {"records.xml", image + "<iwb:element ref=\"i\" flip=\"both\" locked=\"true\" replicate=\"x\" "
                                "highlight=\"true\" background=\"true\"/><iwb:group><iwb:element ref=\"i\"/>"
                                "<iwb:element ref=\"#i\"/></iwb:group>"},
        {"switch.xml", "<svg:switch>" + image + image + "</svg:switch><svg:g>" + image + "</svg:g>"},
        {"outside-image.xml", "<svg:image xlink:href=\"../../../etc/hostname\" width=\"5\" height=\"5\"/>"},
    };
    for (const auto& content : contents)
        seeds::Write("fuzz_interchangeimport", content.name, Content(content.body));
}

const seeds::SeedWriter registration(&WriteInterchangeImportSeeds);

} // namespace
