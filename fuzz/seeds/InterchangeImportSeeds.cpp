// Seeds of the interchange importer: content files with pages, links of
// every kind (pages, objects, addresses, package files, references out of
// the package), element and group records, switches and viewboxes, shapes
// with their groups and transforms, text with runs, and videos.
#include "SeedCorpus.h"

#include <string>

namespace {

// Wraps a fragment in the iwb and svg:svg elements and binds the svg and xlink prefixes, so a body
// may use both without declaring them. The width has a unit and the height has none, which puts
// both forms into each wrapped file.
std::string Content(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<iwb xmlns:svg=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><svg:svg viewbox=\"0 0 800 600\" width=\"800px\" "
           "height=\"600\">" +
           body + "</svg:svg></iwb>";
}

// The id "i" is what "#i" links and element records refer to, so changing it here would leave
// those references without a target. Bodies that use the image more than once repeat the id.
const char* kImage = "<svg:image id=\"i\" xlink:href=\"pic.png\" x=\"1\" y=\"2\" width=\"30\" height=\"20\"/>";

// A count of zero or less gives an empty string. Equal counts of opening and closing tags give
// balanced nesting.
std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Content as other programs write it: the SVG namespace as the default or
// under a prefix of its own, text with blanks and character references, and
// nesting past the reader's limit (the crash reproducers: groups opened far
// deeper than the stack holds, closed or cut off), within the harness's
// 16 KiB.
void WriteForeignContentSeeds()
{
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Unprefixed names are SVG here until the last group, whose empty xmlns removes the default,
    // so its rect belongs to no namespace.
    seeds::Write("fuzz_interchangeimport", "default-namespace.xml",
                 header + "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "viewbox=\"0 0 800 600\"><rect x=\"1\" y=\"2\" width=\"30\" height=\"20\"/>"
                          "<text x=\"3\">Hello <tspan>bold</tspan> after caf&#233; &#x4E2D;</text>"
                          "<image xlink:href=\"pic.png\" width=\"9\" height=\"9\"/><polyline points=\"0,0 5,5\"/>"
                          "<g xmlns=\"\"><rect width=\"1\" height=\"1\"/></g></svg>");
    // The prefixes are swapped on purpose of the test: s is bound to SVG, while svg is bound to
    // another namespace. A reader that matched the text of the prefix would take the wrong rect.
    seeds::Write("fuzz_interchangeimport", "own-prefix.xml",
                 header + "<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\" xmlns:s=\"http://www.w3.org/2000/svg\" "
                          "xmlns:l=\"http://www.w3.org/1999/xlink\" xmlns:svg=\"urn:other\"><s:svg><s:page id=\"p\">"
                          "<l:a l:href=\"#p\"><s:rect width=\"4\" height=\"4\"/></l:a><svg:rect width=\"4\"/>"
                          "</s:page></s:svg><element ref=\"p\" locked=\"true\"/></iwb>");
    seeds::Write("fuzz_interchangeimport", "nothing-readable.xml", header + "<other><rect width=\"4\"/></other>");
    // 600 pairs of 7 and 8 bytes make 9,000 bytes, which stays under 16 KiB with the wrapper.
    seeds::Write("fuzz_interchangeimport", "deep-closed.xml",
                 Content(Repeated("<svg:g>", 600) + Repeated("</svg:g>", 600)));
    // The unprefixed tag keeps this within the size limit: 5,000 times 3 bytes is 15,000, while
    // the prefixed tag would need 35,000. Only the wrapper's own elements get closing tags.
    seeds::Write("fuzz_interchangeimport", "deep-open.xml", Content(Repeated("<g>", 5000)));
}

void WriteInterchangeImportSeeds()
{
    // As a std::string it can be joined to the literals below with +, which two character pointers
    // do not allow.
    const std::string image(kImage);
    // Several rows hold values at the edge of what a reader can take: a radius of 1e40, beyond the
    // range of a float, an opacity of "nan", a colour part of 300, and a polygon with seven
    // numbers, whose last has no partner. The first link in links.xml names a page that comes
    // after it.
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
        {"shapes.xml",
         "<svg:g fill=\"red\" stroke=\"#0000ff\" stroke-width=\"4\" fill-opacity=\"0.5\" stroke-dasharray=\"2\" "
         "transform=\"rotate(30,5,5)\"><svg:rect x=\"1\" y=\"2\" width=\"30\" height=\"20\" fill=\"none\" "
         "stroke-dasharray=\"6,2,2,2\" transform=\"rotate(10) translate(3,4)\"/><svg:circle r=\"9\" "
         "fill-opacity=\"0\"/><svg:ellipse cx=\"5\" rx=\"3\" ry=\"1e40\"/><svg:line x2=\"9\" y2=\"9\" "
         "stroke-opacity=\"nan\"/></svg:g><svg:polyline points=\"0,0 5,5 9,0\" stroke-linecap=\"&quot;x\"/>"
         "<svg:polygon points=\"0,0 5 5 9,0,1\" fill=\"&lt;\" stroke-width=\"2.9\"/>"},
        {"text.xml",
         "<svg:g transform=\"rotate(5)\"><svg:text x=\"3\" font-size=\"24\" fill=\"rgb(300,0,0)\" "
         "text-align=\"center\">a<svg:tspan font-size=\"20\" text-decoration=\"line-through\">b<svg:tspan "
         "fill=\"INDIGO \">c</svg:tspan></svg:tspan><svg:tbreak/>d<![CDATA[e]]></svg:text></svg:g>"
         "<svg:textarea width=\"100\">f</svg:textarea><svg:tspan>stray</svg:tspan>"},
        {"video.xml", "<svg:video xlink:href=\"clip.mpg\" width=\"40\" height=\"30\"/><svg:video "
                      "xlink:href=\"../../etc/hostname\"/>"},
    };
    for (const auto& content : contents)
        seeds::Write("fuzz_interchangeimport", content.name, Content(content.body));
    // These stay out of the table because three of the five files bring their own root element,
    // which Content would bury inside another.
    WriteForeignContentSeeds();
}

const seeds::SeedWriter registration(&WriteInterchangeImportSeeds);

} // namespace
