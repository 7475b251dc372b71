// Writes the harnesses' seed corpora with the suite's own writers, one
// folder per harness below the folder given: here objects of every built-in
// kind and a page of them, a manifest and a metadata graph printed by the
// Tallix runtime, an archive zipped by the ZIP layer, Base64 and UTF-8 text
// made by the platform's encoders and the XPath queries the callers ask; the
// other files of this folder add the seeds of their own harnesses.
#include "SeedCorpus.h"

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "UTFUtils.h"
#include "base64helper.h"
#include "globals.h"
#include "orvelfileutils.h"
#include "rdfgraph.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlschema.h"
#include "ziphelper.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Tallix;

namespace seeds {

namespace {

std::string root;

std::vector<void (*)()>& Writers()
{
    static std::vector<void (*)()> writers;
    return writers;
}

} // namespace

SeedWriter::SeedWriter(void (*write)())
{
    Writers().push_back(write);
}

void RunRegisteredWriters()
{
    for (void (*write)() : Writers())
        write();
}

const std::string& Root()
{
    return root;
}

void Write(const std::string& harness, const std::string& name, const std::string& bytes)
{
    const std::string folder = root + "/" + harness;
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || fclose(file) != 0) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        exit(1);
    }
}

std::string Bytes(const ByteBuffer& buffer)
{
    return buffer.Length > 0 ? std::string(static_cast<const char*>(buffer), static_cast<size_t>(buffer.Length))
                             : std::string();
}

std::string Bytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.append(chunk, n);
        fclose(file);
    }
    return bytes;
}

std::string Manifest()
{
    const XmlDocumentPtr doc = XmlSchema::NewDoc(U16(
        u"<manifest xmlns='http://example.org/manifest' xmlns:dc='http://purl.org/dc/elements/1.1/' version='2'>"
        u"<dc:title>Fractions &amp; decimals</dc:title><pages><page id='p1' href='page1.svg'/>"
        u"<page id='p2' href='page2.svg' xml:lang='fr'><![CDATA[notes]]></page></pages></manifest>"));
    return Bytes(XmlSchema::PrintDocUTF8(doc, true));
}

std::string Metadata(int format)
{
    typedef RDF::Node::Types Types;
    RDF::Graph::Triples triples;
    triples.emplace_back(new RDF::Triple(U16(u"http://example.org/lesson"), U16(u"http://purl.org/dc/elements/1.1/title"),
                                         U16(u"Fractions"), Types::Literal, U16(u"en")));
    triples.emplace_back(new RDF::Triple(U16(u"http://example.org/lesson"), U16(u"http://example.org/terms#pages"),
                                         U16(u"2"), Types::Literal, U16(u"xsd:integer")));
    triples.emplace_back(new RDF::Triple(U16(u"http://example.org/lesson"), U16(u"http://example.org/terms#page"),
                                         U16(u"http://example.org/lesson/page1"), Types::Uri));
    RDF::Graph graph(triples);
    return Bytes(UTF16to8(graph.Serialize(format, XPathVariables::Empty)));
}

namespace {

// Objects of every built-in kind, placed and turned, each as written.
std::vector<std::string> ObjectTexts()
{
    std::vector<std::string> texts;
    float offset = 10;
    for (ANNOTATION_TYPE kind : BuiltInAnnotationKinds()) {
        CComPtr<IAnnotation4Base> object = CreateAnnotationObject(kind, nullptr);
        if (!object)
            continue;
        object->put_RawPosition(offset, offset, offset + 120, offset + 80, false);
        object->put_Rotation(15.0f, nullptr);
        offset += 5;
        CAtlStringA text;
        if (SUCCEEDED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, XSAVE_NORMAL)) &&
            text.GetLength() > 0)
            texts.push_back(text.GetString());
    }
    return texts;
}

// Pictures and learning objects with embedded media: a still PNG, the
// animated GIF of the tests, and a package, as the builders and pages hold them.
std::vector<std::string> MediaTexts()
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 40, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QFile gifFile(QString(FOLIOSET_TESTDATA_DIR) + "/images/three-frames.gif");
    const QByteArray gif = gifFile.open(QIODevice::ReadOnly) ? gifFile.readAll() : QByteArray();
    const auto data = [](const QByteArray& bytes) { return "data:;base64," + bytes.toBase64().toStdString(); };
    return {
        "<image x=\"10\" y=\"10\" width=\"30\" height=\"20\" opacity=\"0.5\" xlink:href=\"" + data(png) + "\"/>",
        "<image x=\"0\" y=\"0\" width=\"1\" height=\"1\" fixedratio=\"1\" xlink:href=\"" + data(gif) + "\"/>",
        "<g class=\"animatedgif\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" xlink:href=\"images/a.gif\"/>",
        "<learningobject title=\"Fractions\" x=\"5\" y=\"5\" width=\"100\" height=\"100\" xlink:href=\"" +
            data("PK\x03\x04 package") + "\"/>",
        "<learningobject title=\"Token\" x=\"5\" y=\"5\" width=\"100\" height=\"100\" "
        "xlink:href=\"learningobjects/lesson.zip\"/>",
    };
}

} // namespace

} // namespace seeds

using namespace seeds;

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    root = argv[1];
    mkdir(root.c_str(), 0755);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    Globals runtime;
    RegisterBuiltInAnnotationKinds();

    // Objects, and a page holding them all.
    const std::vector<std::string> objects = ObjectTexts();
    std::string page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg width=\"1024\" height=\"768\">\n";
    for (size_t i = 0; i < objects.size(); ++i) {
        Write("fuzz_objectxml", "object" + std::to_string(i) + ".xml", objects[i]);
        page += objects[i];
    }
    const std::vector<std::string> mediaObjects = MediaTexts();
    for (size_t i = 0; i < mediaObjects.size(); ++i) {
        Write("fuzz_objectxml", "media" + std::to_string(i) + ".xml", mediaObjects[i]);
        page += mediaObjects[i];
    }
    page += "</svg>\n";
    Write("fuzz_objectxml", "page.svg", page);
    Write("fuzz_tinyxml", "page.svg", page);
    Write("fuzz_tinyxmltree", "page.svg", page);

    const std::string manifest = Manifest();
    const std::string rdf = Metadata(RDF::Graph::SerializationFormats::RdfXml);
    Write("fuzz_tinyxml", "manifest.xml", manifest);
    Write("fuzz_tinyxmltree", "manifest.xml", manifest);
    Write("fuzz_xmldoc", "manifest.xml", manifest);
    Write("fuzz_xmldoc", "metadata.rdf", rdf);
    Write("fuzz_xmldoc", "page.svg", page);
    Write("fuzz_rdf", "metadata.rdf", rdf);
    Write("fuzz_rdf", "metadata-abbrev.rdf", Metadata(RDF::Graph::SerializationFormats::RdfXmlAbbrev));

    // An archive of a lesson folder, zipped by the ZIP layer.
    const std::string lesson = root + "/.lesson";
    mkdir(lesson.c_str(), 0755);
    mkdir((lesson + "/images").c_str(), 0755);
    Write(".lesson", "page1.svg", page);
    Write(".lesson", "manifest.xml", manifest);
    Write(".lesson", "metadata.rdf", rdf);
    Write(".lesson/images", "note.txt", "A short note.\n");
    const std::string archive = root + "/.lesson.zip";
    if (!CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(lesson.c_str())),
                                     COrvelFilePath(CAtlString(archive.c_str())))) {
        fprintf(stderr, "cannot zip the lesson folder\n");
        return 1;
    }
    Write("fuzz_zip", "lesson.zip", ReadFile(archive));
    const std::string single = root + "/.single.zip";
    CZipHelper::ZipFileToFile(COrvelFilePath(CAtlString((lesson + "/manifest.xml").c_str())),
                              COrvelFilePath(CAtlString(single.c_str())));
    Write("fuzz_zip", "single.zip", ReadFile(single));

    // Base64 as objects embed media, and raw bytes.
    const std::string media = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR" + std::string(40, '\x7f');
    Write("fuzz_base64", "media.b64",
          ConvertRawBytesIntoBase64String(reinterpret_cast<const unsigned char*>(media.data()),
                                          static_cast<unsigned>(media.size()), "").GetString());
    Write("fuzz_base64", "prefixed.b64", std::string("+ ") + ConvertRawBytesIntoBase64String(
                                             reinterpret_cast<const unsigned char*>("ab"), 2, "").GetString());
    Write("fuzz_base64", "media.bin", media);

    // UTF-8 text of every length class, made by the platform's encoder.
    const CAtlString text(L"Br\u00fcche \u00bd \u2154 \U0001F600 \uFEFF end");
    Write("fuzz_utf", "text.txt", MakeUTF8StringFromUnicodeString(text).GetString());
    std::string wide;
    for (int i = 0; i < text.GetLength(); ++i) {
        const uint32_t value = static_cast<uint32_t>(text[i]);
        for (int b = 0; b < 4; ++b)
            wide.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
    }
    Write("fuzz_utf", "text.utf32", wide);

    // Queries of the callers' kind: expression, then the variable's value.
    const char* const queries[] = {
        "//m:page[@id=$v]\np1",
        "/m:manifest/m:pages/m:page[@index > 1]/@href\n",
        "//dc:title/text()\n",
        "//@xml:lang\n",
        "//*[local-name()='page' and contains(@href, $v)]\npage2",
        "count(//m:page)\n",
        "//m:page[position() = last()]/preceding-sibling::*\n",
        "//m:page[@id=$v] | //m:pages/comment() | //processing-instruction()\nit's \"quoted\"",
        // A prefixed wildcard on the namespace axis, blanks after its colon.
        "//namespace::m:\t\t*/*\n",
    };
    for (size_t i = 0; i < sizeof queries / sizeof queries[0]; ++i)
        Write("fuzz_xpath", "query" + std::to_string(i) + ".txt", queries[i]);

    RunRegisteredWriters();
    return 0;
}
