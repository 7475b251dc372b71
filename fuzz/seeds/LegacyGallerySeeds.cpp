// Seeds of the legacy converter's gallery rewrite: an old gallery item of
// each object kind that gets its size in its own way, templates in both
// places, a collection with objects and templates, plain and as one zlib
// stream; and old lessons whose texts, patterns and resource bundles are
// rebuilt on their way into a document.
#include "SeedCorpus.h"

#include "DecompressedFileWrapper.h"

#include <string>
#include <vector>

namespace {

using seeds::Write;

const std::string kMovie = "data:application/x-shockwave-flash;base64,RldTCQ==";

const std::string kItem =
    "<galleryitem><svg><rect x=\"100\" y=\"50\" width=\"60\" height=\"40\"/></svg></galleryitem>";
const std::string kImageItem =
    "<galleryitem><svg><image x=\"10\" y=\"4\" width=\"64\" height=\"48\"/></svg></galleryitem>";
const std::string kVideoItem =
    "<galleryitem><svg><video><qvf id=\"v\"><defs><swf xlink:href=\"data:;base64,RkxWAQ==\"/></defs>"
    "<flash xlink:href=\"clip.flv\"/></qvf></video></svg></galleryitem>";
const std::string kFlashItem =
    "<galleryitem><svg><g><flash width=\"5\" height=\"5\"><qvf id=\"f\"><defs><swf id=\"m.swf\" "
    "default_file=\"true\" xlink:href=\"" + kMovie + "\"/></defs><flash xlink:href=\"m.swf#a\"/></qvf>"
    "</flash></g></svg></galleryitem>";
const std::string kTemplate =
    "<template><Whiteboard><svg><title>T</title><g class=\"background\"><rect/></g><rect/></svg>"
    "</Whiteboard></template>";
const std::string kCollection =
    "<collection><annotations><rect x=\"1\" y=\"1\" width=\"9\" height=\"9\"/>"
    "<g><line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"5\"/></g><sound width=\"3\" height=\"3\" soundlaunch=\"1\"/>"
    "</annotations><templates><Whiteboard><svg><snapto/><g class=\"background\"><rect/></g></svg>"
    "<svg width=\"800\" height=\"600\"><image/></svg></Whiteboard></templates></collection>";

// An old lesson with what is rebuilt on the way: texts with and without an
// edit width, a main pattern and a short tile, and a bundle with a movie, a
// thumbnail, resources and references.
const std::string kRepairedLesson =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<qvk><defs><qvf id=\"b\"><defs><swf id=\"main.swf\" default_file=\"TRUE\" thumbnail=\"t\" "
    "xlink:href=\"" + kMovie + "\"/><resource id=\"t\" type=\"png\" encoding=\"base64\">iVBORw0KGgo=</resource>"
    "<resources><resource folder=\"x\" id=\"r\">text</resource></resources></defs>"
    "<object classid=\"c\" codebase=\"d\"/><about folder=\"D\" id=\"a.html\"/><help folder=\"D\" id=\"h.html\"/>"
    "<flash xlink:href=\"main.swf#clip\"/></qvf></defs>"
    "<Whiteboard><svg width=\"800\" height=\"600\"><g>"
    "<text transform=\"translate(100,50) rotate(30,60,20) scale(1,1)\" width=\"120\" height=\"40\" "
    "nativewidth=\"120\" locked=\"1\"><tspan x=\"0\" y=\"20\" font-family=\"Liberation Sans\" font-size=\"20\" "
    "class=\"p\">Hello&#13;&#10;</tspan><tspan x=\"0\" y=\"50\" font-size=\"8\" supersuboriginalfont=\"12\" "
    "baseline-shift=\"4\">2</tspan><tspan x=\"0\" y=\"80\" style=\"text-anchor:end\">\xC2\xB7 </tspan></text>"
    "<text editwidth=\"50\"><tspan>kept</tspan></text>"
    "<pattern id=\"mainPattern\" width=\"100\" height=\"40\"><g class=\"group\"><line x1=\"10\" x2=\"10\" "
    "y1=\"0\" y2=\"30\"/></g></pattern></g></svg></Whiteboard></qvk>";

std::string Compressed(const std::string& bytes)
{
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<Bytef> out(length);
    if (zlib1_compress(out.data(), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                       static_cast<uLong>(bytes.size())) != Z_OK)
        return std::string();
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

void WriteLegacyGallerySeeds()
{
    const std::pair<const char*, const std::string*> files[] = {
        {"item.qvi", &kItem},         {"image.qvi", &kImageItem}, {"video.qvi", &kVideoItem},
        {"flash.qvi", &kFlashItem},   {"template.qvt", &kTemplate}, {"collection.qvc", &kCollection}};
    for (const auto& file : files) {
        Write("fuzz_legacygallery", file.first, *file.second);
        Write("fuzz_legacygallery", std::string("compressed-") + file.first, Compressed(*file.second));
    }
    Write("fuzz_legacypages", "repaired.qvk", kRepairedLesson);
}

const seeds::SeedWriter registration(&WriteLegacyGallerySeeds);

} // namespace
