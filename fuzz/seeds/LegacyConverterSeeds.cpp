// Seeds of the converters' XML reader harnesses: small old lessons and
// interchange content with every construct the reader knows (attributes in
// both quotes, the five entities, CDATA, comments, base64 values), as plain
// UTF-8, as one zlib stream written by the platform's compressor, and for
// the old lessons as UTF-16 in both byte orders.
#include "SeedCorpus.h"

#include "DecompressedFileWrapper.h"
#include "orvelfileutils.h"

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace {

using seeds::Write;

const std::string kLesson =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<qvk><defs><image id=\"i1\" xlink:href=\"data:;base64,iVBORw0KGgo=\"/>"
    "<mp3 id=\"s1\" xlink:href=\"data:;base64,+ SUQzAwAAAAAA\"/></defs>"
    "<Whiteboard><svg id=\"p1\" comment='First &amp; &lt;best&gt;'><g class=\"background\">"
    "<rect width=\"10\"/></g><text>&quot;Hello&apos;</text>"
    "<data><![CDATA[raw <markup> ]]></data><!-- a note --><mp3bytes>QUJD</mp3bytes></svg>"
    "<svg id=\"p2\"/></Whiteboard></qvk>";

const std::string kContent =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<iwb version='1.0'><!-- pages --><svg:svg id=\"page1\" width=\"800\">"
    "<svg:text x=\"1\">a &amp; b <![CDATA[<kept>]]></svg:text><svg:image xlink:href=\"images/a.png\"/>"
    "</svg:svg><iwb:element ref=\"page1\" locked=\"true\"/></iwb>";

// Every road of the lesson conversion: definitions, a bundle, attached
// files and links (one named to climb out of its folder), a page with
// media references, Flash and video objects, a text, a pattern and a
// background group.
const std::string kConvertedLesson =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<qvk><defs><image id=\"i1\" xlink:href=\"data:;base64,iVBORw0KGgo=\"/>"
    "<flv id=\"v1\" xlink:href=\"data:;base64,RkxWAQ==\"/>"
    "<mp3 id=\"s1\" xlink:href=\"data:;base64,SUQzAw==\"/>"
    "<qvf id=\"b1\"><flash xlink:href=\"#movie.swf#clip\"/></qvf></defs>"
    "<files><att Name=\"notes.txt\" data=\"data:;base64,QUJD\"/>"
    "<att Name=\"../notes.txt\" data=\"data:;base64,QUJD\"/>"
    "<att Name=\"URL:http://example.org/\"/><att Name=\"SHORTCUT:/t/a.pdf\"/></files>"
    "<Properties><AutoExport every=\"5\"/></Properties>"
    "<Whiteboard><svg width=\"800\" height=\"600\"><g comment=\"t\">"
    "<image managedfiletoken=\"i1\"/><rect soundtoken=\"s1\"/>"
    "<image href=\"data:image/png;base64,iVBORw0KGgo=\"/>"
    "<rect mp3bytes=\"data:audio/mp3;base64,SUQzAw==\"/>"
    "<flash xlink:href=\"#movie.swf#clip\"/><video href=\"v.flv\"/>"
    "<polygon path=\"M0 0L1 1\"/><text x=\"1\"><tspan>a &amp; b</tspan></text>"
    "<pattern id=\"p\"><g><line/></g></pattern><desc><![CDATA[raw]]></desc></g>"
    "<g class=\"background\"><rect/></g><g class=\"fancypen\"><image href=\"x\"/></g>"
    "</svg><svg/></Whiteboard></qvk>";

std::string Compressed(const std::string& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("compressed");
    const COrvelFilePath file(CAtlString(path.toUtf8().constData()));
    if (compressBytesToFile(reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<unsigned long>(bytes.size()), file, 9) != 0)
        return std::string();
    return seeds::ReadFile(path.toStdString());
}

std::string Utf16(const std::string& utf8, bool bigEndian)
{
    std::string text = utf8;
    const std::string name = "UTF-8";
    text.replace(text.find(name), name.size(), "UTF-16");
    const QString wide = QString::fromStdString(text);
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (QChar c : wide) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Nesting past the readers' limit, within the harnesses' 64 KiB, and the
// crash reproducers: 50,000 elements each inside the last, stored as one
// zlib stream as a package may bring them (a few hundred bytes that
// exhausted the stack).
void WriteDeepNestingSeeds()
{
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string closed = header + "<qvk><Whiteboard><svg width=\"800\" height=\"600\">" +
                               Repeated("<g>", 600) + "<text>caf&#233; &#x4E2D;</text>" + Repeated("</g>", 600) +
                               "</svg></Whiteboard></qvk>";
    const std::string open = header + "<qvk><Whiteboard>" + Repeated("<g>", 20000);
    const std::string lesson50000 = header + "<qvk><Whiteboard><svg>" + Repeated("<g>", 50000) +
                                    Repeated("</g>", 50000) + "</svg></Whiteboard></qvk>";
    for (const char* harness : {"fuzz_legacylesson", "fuzz_legacypages", "fuzz_interchangexml"}) {
        Write(harness, "deep-closed.qvk", closed);
        Write(harness, "deep-open.qvk", open);
        Write(harness, "deep-50000.qvk", Compressed(lesson50000));
    }
    const std::string content50000 = header + "<iwb xmlns:svg=\"http://www.w3.org/2000/svg\"><svg:svg>" +
                                     Repeated("<svg:g>", 50000) + Repeated("</svg:g>", 50000) + "</svg:svg></iwb>";
    Write("fuzz_interchangexml", "deep-50000.xml", Compressed(content50000));
    Write("fuzz_interchangeimport", "deep-50000.xml", Compressed(content50000));
    const std::string item50000 = header + "<galleryitem><svg width=\"10\" height=\"10\">" + Repeated("<g>", 50000) +
                                  Repeated("</g>", 50000) + "</svg></galleryitem>";
    Write("fuzz_legacygallery", "deep-50000.qvi", Compressed(item50000));
    Write("fuzz_legacygallery", "deep-open.qvi", header + "<galleryitem><svg>" + Repeated("<g a='>'>", 6000));
}

void WriteLegacyConverterSeeds()
{
    WriteDeepNestingSeeds();
    Write("fuzz_legacylesson", "lesson.qvk", kLesson);
    Write("fuzz_legacylesson", "compressed.qvk", Compressed(kLesson));
    Write("fuzz_legacylesson", "utf16le.qvk", Utf16(kLesson, false));
    Write("fuzz_legacylesson", "utf16be.qvk", Utf16(kLesson, true));
    Write("fuzz_legacypages", "lesson.qvk", kConvertedLesson);
    Write("fuzz_legacypages", "compressed.qvk", Compressed(kConvertedLesson));
    Write("fuzz_legacypages", "simple.qvk", kLesson);
    Write("fuzz_interchangexml", "content.xml", kContent);
    Write("fuzz_interchangexml", "compressed.xml", Compressed(kContent));
    Write("fuzz_interchangexml", "lesson.xml", kLesson);
}

const seeds::SeedWriter registration(&WriteLegacyConverterSeeds);

} // namespace
