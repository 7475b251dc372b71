// Old gallery items, templates and collections rewritten into single-page
// old lessons: sizes, positions, protected layers, bundles moved into
// "defs", and the collection's files and kinds.
#include "CGalleryUtility.h"
#include "DecompressedFileWrapper.h"
#include "IAnnotation4Base.h"
#include "LessonConversionSupport.h"
#include "calculatesizeofflashmovie.h"
#include "xmlannotation.h"

#include <QTemporaryDir>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

struct GalleryTest : ::testing::Test
{
    QTemporaryDir dir;
    void SetUp() override { lessontest::EnsureObjectLibrary(); }

    // Returns the path even if writing failed, so a broken fixture shows up as a failed
    // expectation here and then in the conversion. Plain and compressed sources can share a name,
    // and a loop may write the same name again.
    COrvelFilePath Source(const char* name, const QByteArray& xml, bool compressed = false)
    {
        const QString path = dir.path() + "/" + name;
        if (compressed)
            EXPECT_EQ(0, compressBytesToFile(reinterpret_cast<const unsigned char*>(xml.constData()),
                                             static_cast<unsigned long>(xml.size()), FileAt(path), 9));
        else
            WriteTestFile(path, xml);
        return FileAt(path);
    }
    // All conversions of one test write to this one path. A check that no lesson exists therefore
    // only means something in a test where no earlier conversion succeeded.
    COrvelFilePath Lesson() const { return FileAt(dir.path() + "/out.qvk"); }
};

QByteArray ReadAll(const COrvelFilePath& file)
{
    // A file that can't be opened reads as empty, which PageOf then reports as a missing page.
    QFile f(QString(file.GetFilePathString()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lesson's one page, parsed; the document stays with the caller.
const TiXmlElement* PageOf(const COrvelFilePath& lesson, TiXmlDocument& document)
{
    // The element returned points into the document, so the document must outlive it, and each
    // lesson needs a fresh one. Text that doesn't parse, or a lesson without a board or page,
    // gives null; callers check for that before they go on.
    document.Parse(ReadAll(lesson).constData());
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* board = root ? root->FirstChildElement("Whiteboard") : nullptr;
    return board ? board->FirstChildElement("svg") : nullptr;
}

// Turns a tree into text such as "svg[](g[class=background](rect[])rect[])", with attributes in
// brackets and children in parentheses. Two trees can then be compared without regard to quoting
// or spacing.
std::string Canonical(const TiXmlElement* element)
{
    std::string out;
    lessontest::CanonicalTree(element, out);
    return out;
}

RectF BoundsOf(const TiXmlElement* element)
{
    // The position is asked of a real drawing object, because a group has no position attributes
    // of its own. If the object can't be created, the bounds stay at -1 and fail the comparisons
    // with 0, 60 and 40.
    CComPtr<IAnnotation4Base> object;
    RectF bounds(-1, -1, -1, -1);
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(const_cast<TiXmlElement*>(element),
                                                                    nullptr, &object, false, false)) &&
        object)
        object->get_RawPosition(&bounds);
    return bounds;
}

} // namespace

TEST_F(GalleryTest, ItemWithASizeIsWrittenUnchangedPlainOrCompressed)
{
    const QByteArray svg = "<svg width=\"200\" height=\"100\"><rect x=\"5\" y=\"5\" width=\"10\" "
                           "height=\"10\"/></svg>";
    // The source has the same name in both passes, so the converter has to tell compressed from
    // plain by content.
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        ASSERT_TRUE(CGalleryUtility::CreateQVKFromQVI(
            Source("item.qvi", "<galleryitem>" + svg + "</galleryitem>", compressed), Lesson()));
        // The number 43 is the length of "<qvk><FileSource/><defs></defs><Whiteboard>": 5 + 13 +
        // 13 + 12. The 1 taken off is the literal's closing zero, which sizeof counts. Any change
        // to the opening tags must change this number too.
        EXPECT_EQ(QByteArray(kDeclaration) + "<qvk><FileSource/><defs></defs><Whiteboard>",
                  ReadAll(Lesson()).left(int(sizeof(kDeclaration)) - 1 + 43));
        EXPECT_TRUE(ReadAll(Lesson()).endsWith("</Whiteboard><files/></qvk>"));
        TiXmlDocument expected, written;
        expected.Parse(svg.constData());
        // The rectangle must still be at 5, 5: a page that already has a size is not shifted to
        // the origin.
        EXPECT_EQ(Canonical(expected.RootElement()), Canonical(PageOf(Lesson(), written)));
    }
}

TEST_F(GalleryTest, ObjectsMoveToTheOriginAndGiveThePageItsSize)
{
    struct Case
    {
        const char* object;
        const char* width;
        const char* height;
    };
    // None of these pages has a size, so it has to come from the object. The rectangle at 100, 50
    // with size 60 by 40 gives a page of 60 by 40, not 160 by 90, because the object is moved to
    // the origin first. For the group, the size comes from its child.
    const Case cases[] = {
        {"<image x=\"10\" y=\"7\" width=\"64\" height=\"48\"/>", "64", "48"},
        {"<flash width=\"120\" height=\"90\"/>", "120", "90"},
        {"<rect x=\"100\" y=\"50\" width=\"60\" height=\"40\"/>", "60", "40"},
        {"<g><rect x=\"100\" y=\"50\" width=\"60\" height=\"40\"/></g>", "60", "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        ASSERT_TRUE(CGalleryUtility::CreateQVKFromQVI(
            Source("item.qvi", QByteArray("<i><svg>") + c.object + "</svg></i>"), Lesson()));
        TiXmlDocument document;
        const TiXmlElement* page = PageOf(Lesson(), document);
        ASSERT_NE(nullptr, page);
        EXPECT_STREQ(c.width, page->Attribute("width"));
        EXPECT_STREQ(c.height, page->Attribute("height"));
        const TiXmlElement* object = page->FirstChildElement();
        ASSERT_NE(nullptr, object);
        // An image is checked by its own attributes and the other shapes by their bounds. The
        // flash object has no position in the source, so only its page size is checked.
        if (CAtlStringA(object->Value()) == "image") {
            EXPECT_STREQ("0", object->Attribute("x"));
            EXPECT_STREQ("0", object->Attribute("y"));
        } else if (CAtlStringA(object->Value()) != "flash") {
            // These bounds are fixed at 60 by 40, the size used by both cases that get here. A new
            // shape of another size needs its own expected values.
            const RectF bounds = BoundsOf(object);
            EXPECT_FLOAT_EQ(0, bounds.X);
            EXPECT_FLOAT_EQ(0, bounds.Y);
            EXPECT_FLOAT_EQ(60, bounds.Width);
            EXPECT_FLOAT_EQ(40, bounds.Height);
        }
        // A group without a class comes out marked as "group".
        if (CAtlStringA(object->Value()) == "g") {
            EXPECT_STREQ("group", object->Attribute("class"));
        }
    }
}

TEST_F(GalleryTest, AnObjectTallerThanTheIntRangeGivesThePageTheLargestHeight)
{
    // A height of 1e16 doesn't fit an int, and in C++ converting such a float is undefined, so it
    // has to be limited to 2147483647 beforehand. The width is handled separately and stays 9.
    ASSERT_TRUE(CGalleryUtility::CreateQVKFromQVI(
        Source("item.qvi", QByteArray("<i><svg><rect x=\"1\" y=\"1\" width=\"9\" height=\"1e16\"/></svg></i>")),
        Lesson()));
    TiXmlDocument document;
    const TiXmlElement* page = PageOf(Lesson(), document);
    ASSERT_NE(nullptr, page);
    EXPECT_STREQ("9", page->Attribute("width"));
    EXPECT_STREQ("2147483647", page->Attribute("height"));
}

TEST_F(GalleryTest, VideoTakesTheSizeOfItsOneMovie)
{
    const std::string movie = "<swf xlink:href=\"data:;base64," +
                              QByteArray("FLV\x01").toBase64().toStdString() + "\"/>";
    ASSERT_TRUE(CGalleryUtility::CreateQVKFromQVI(
        Source("v.qvi", ("<i><svg><video><qvf id=\"q\"><defs>" + movie +
                         "</defs><flash xlink:href=\"clip.flv\"/></qvf></video></svg></i>")
                            .c_str()),
        Lesson()));
    // The test never writes any.flv, so this is the size given for a file that can't be read. The
    // embedded movie has only four bytes, too few to hold dimensions, and must give the same size.
    // No pixel value is written into the test.
    const CSize expected = CalculateSizeOfFLV(FileAt(dir.path() + "/any.flv"));
    TiXmlDocument document;
    const TiXmlElement* page = PageOf(Lesson(), document);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(std::to_string(expected.cx), page->Attribute("width"));
    EXPECT_EQ(std::to_string(expected.cy), page->Attribute("height"));
    EXPECT_EQ(std::to_string(expected.cx), page->FirstChildElement("video")->Attribute("width"));
    // The bundle moved into the lesson's defs and left its reference behind.
    EXPECT_STREQ("clip.flv", page->FirstChildElement("video")->Attribute("xlink:href"));
    EXPECT_EQ(nullptr, page->FirstChildElement("video")->FirstChildElement("qvf"));
    const TiXmlElement* defs = document.RootElement()->FirstChildElement("defs");
    ASSERT_NE(nullptr, defs);
    EXPECT_NE(nullptr, defs->FirstChildElement("qvf"));

    // Two movies, or none: no size can be found.
    EXPECT_FALSE(CGalleryUtility::CreateQVKFromQVI(
        Source("v2.qvi", ("<i><svg><video><qvf id=\"q\"><defs>" + movie + movie +
                          "</defs></qvf></video></svg></i>")
                             .c_str()),
        Lesson()));
    EXPECT_FALSE(CGalleryUtility::CreateQVKFromQVI(Source("v0.qvi", "<i><svg><video/></svg></i>"),
                                                   Lesson()));
}

TEST_F(GalleryTest, FlashBundlesMoveIntoDefs)
{
    // The page has its own size, so only the bundles are at work here. The first flash object sits
    // inside a group, which shows that the search goes below the page's direct children. Its
    // reference is taken from the flash element inside the bundle, with the part after "#" kept.
    ASSERT_TRUE(CGalleryUtility::CreateQVKFromQVI(
        Source("f.qvi", "<i><svg width=\"10\" height=\"10\"><g class=\"group\">"
                        "<flash width=\"5\"><qvf id=\"a\"><flash xlink:href=\"a.swf#Main\"/></qvf></flash>"
                        "<flash width=\"5\"/></g></svg></i>"),
        Lesson()));
    TiXmlDocument document;
    const TiXmlElement* page = PageOf(Lesson(), document);
    ASSERT_NE(nullptr, page);
    const TiXmlElement* flash = page->FirstChildElement("g")->FirstChildElement("flash");
    EXPECT_STREQ("a.swf#Main", flash->Attribute("xlink:href"));
    EXPECT_EQ(nullptr, flash->FirstChildElement("qvf"));
    const TiXmlElement* defs = document.RootElement()->FirstChildElement("defs");
    ASSERT_NE(nullptr, defs);
    ASSERT_NE(nullptr, defs->FirstChildElement("qvf"));
    EXPECT_STREQ("a", defs->FirstChildElement("qvf")->Attribute("id"));
    // The second flash object has no bundle, so exactly one arrives in "defs".
    EXPECT_EQ(nullptr, defs->FirstChildElement("qvf")->NextSiblingElement());
}

TEST_F(GalleryTest, ItemsAndTemplatesWithoutTheirPageFail)
{
    EXPECT_FALSE(CGalleryUtility::CreateQVKFromQVI(Source("a.qvi", "<i><Whiteboard/></i>"), Lesson()));
    EXPECT_FALSE(CGalleryUtility::CreateQVKFromQVI(Source("b.qvi", "not xml"), Lesson()));
    EXPECT_FALSE(CGalleryUtility::CreateQVKFromQVT(Source("c.qvt", "<t><other/></t>"), Lesson()));
    // The three failures above must happen before the output file is created, so that no partial
    // lesson is left behind.
    EXPECT_FALSE(QFile::exists(QString(Lesson().GetFilePathString())));
}

TEST_F(GalleryTest, SingleTemplateIsTakenAsItIs)
{
    // The page may stand directly under the root or inside a "Whiteboard". In both forms the
    // background keeps its class and no size is added, unlike the templates of a collection.
    const char* const templates[] = {
        "<t><svg><g class=\"background\"><rect/></g><rect/></svg></t>",
        "<t><Whiteboard><svg><g class=\"background\"><rect/></g><rect/></svg></Whiteboard></t>",
    };
    for (const char* text : templates) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(CGalleryUtility::CreateQVKFromQVT(Source("t.qvt", text), Lesson()));
        TiXmlDocument document;
        const TiXmlElement* page = PageOf(Lesson(), document);
        ASSERT_NE(nullptr, page);
        EXPECT_EQ("svg[](g[class=background](rect[])rect[])", Canonical(page));
    }
}

TEST_F(GalleryTest, TemplatePagesOfACollectionAreSizedAndProtected)
{
    TiXmlDocument two;
    // With two objects there is no single one to take a size from, so the page gets 800 by 600.
    two.Parse("<svg><rect/><rect/></svg>");
    EXPECT_TRUE(CGalleryUtility::CorrectSVGSizeForTemplate(two.RootElement()));
    EXPECT_STREQ("800", two.RootElement()->Attribute("width"));
    EXPECT_STREQ("600", two.RootElement()->Attribute("height"));

    TiXmlDocument one;
    // A lone image is treated as the whole page: it moves to the origin and is stretched to 800 by
    // 600.
    one.Parse("<svg><image x=\"4\" y=\"4\"/></svg>");
    CGalleryUtility::CorrectSVGSizeForTemplate(one.RootElement());
    const TiXmlElement* image = one.RootElement()->FirstChildElement();
    EXPECT_EQ("image[x=0,y=0,width=800,height=600]", Canonical(image));

    TiXmlDocument page;
    // The source order is mixed on purpose, as the output has a fixed one: title, snapto, objects,
    // then the background. The background's content becomes a pattern of the page's size, and a
    // rectangle filled with that pattern stands in a "protected" group.
    page.Parse("<svg width=\"800\" height=\"600\"><rect id=\"r\"/><snapto on=\"1\"/><title>T</title>"
               "<g class=\"background\"><line/></g></svg>");
    CAtlStringA text;
    CGalleryUtility::ConvertToTemplateSVG(page.RootElement(), text);
    // This compares raw text, so even the space before the last "/>" counts.
    EXPECT_EQ(std::string("<svg width=\"800\" height=\"600\"><title>T</title><snapto on=\"1\"/>"
                          "<rect id=\"r\"/>"
                          "<g class=\"protected\"><defs><pattern id=\"TopLeftPattern\" "
                          "patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"800\" height=\"600\">"
                          "<g class=\"group\"><line/></g></pattern></defs>"
                          "<rect fill=\"url(#TopLeftPattern)\" stroke=\"none\" x=\"0\" y=\"0\" "
                          "width=\"800\" height=\"600\" /></g></svg>"),
              std::string(text.GetString()));
}

TEST_F(GalleryTest, CollectionBecomesOneLessonPerObjectAndTemplate)
{
    const QByteArray collection =
        "<collection><annotations><rect x=\"1\" y=\"1\" width=\"9\" height=\"9\"/>"
        "<image x=\"3\" y=\"3\" width=\"20\" height=\"10\"/></annotations>"
        "<templates><Whiteboard><svg><g class=\"background\"><rect/></g><rect/></svg></Whiteboard>"
        "</templates></collection>";
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        COrvelFilePathArray lessons, items;
        CAtlArray<eLegacyFileType> kinds;
        ASSERT_TRUE(CGalleryUtility::CreateQVKFromQVC(Source("lesson.qvc", collection, compressed),
                                                      lessons, items, kinds));
        // The three arrays run in parallel: index i names one lesson, its gallery item and its
        // kind. Stopping here on a wrong count keeps the indexing below within range.
        ASSERT_EQ(3u, lessons.GetCount());
        ASSERT_EQ(3u, items.GetCount());
        ASSERT_EQ(3u, kinds.GetCount());
        // Names are built from the source's base name, the sort of entry and a number that starts
        // again at 0 for templates. Objects come before templates.
        const char* const names[] = {"lesson_annotation_galleryitem_0", "lesson_annotation_galleryitem_1",
                                     "lesson_template_galleryitem_0"};
        const eLegacyFileType expectedKinds[] = {eLegacyGalleryItem, eLegacyGalleryItem, eLegacyTemplate};
        const COrvelDirectoryPath folder = lessons[0].GetDirectoryPath();
        // A folder of the collection's own inside the temporary folder.
        EXPECT_FALSE(folder.IsEqualPath(COrvelDirectoryPath::GetTempDirectoryPath()));
        EXPECT_TRUE(folder.IsSubdirectoryOf(COrvelDirectoryPath::GetTempDirectoryPath()));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(CAtlString(names[i]) + L".qvk", lessons[i].GetFileName());
            EXPECT_EQ(CAtlString(names[i]) + L".galleryitem", items[i].GetFileName());
            EXPECT_TRUE(lessons[i].GetDirectoryPath().IsEqualPath(folder));
            EXPECT_EQ(expectedKinds[i], kinds[i]);
            EXPECT_TRUE(lessons[i].FileExists());
        }
        TiXmlDocument document;
        const TiXmlElement* templatePage = PageOf(lessons[2], document);
        ASSERT_NE(nullptr, templatePage);
        // This template has a background and a rectangle but no size, so its page is 800 wide. The
        // object's page below takes the image's own width of 20.
        EXPECT_STREQ("800", templatePage->Attribute("width"));
        const TiXmlElement* layer = templatePage->FirstChildElement("g");
        ASSERT_NE(nullptr, layer);
        EXPECT_STREQ("protected", layer->Attribute("class"));
        TiXmlDocument item;
        EXPECT_STREQ("20", PageOf(lessons[1], item)->Attribute("width"));
        // The lessons lie outside the fixture's folder, so the test has to remove them itself, and
        // the second pass starts without the first one's files.
        QDir(QString(folder.GetDirectoryPathString())).removeRecursively();
    }
}

TEST_F(GalleryTest, CollectionsFailWithoutTheirPartsAndNeverTouchOtherFiles)
{
    // Without templates the objects were written, yet the rewrite fails.
    COrvelFilePathArray lessons, items;
    CAtlArray<eLegacyFileType> kinds;
    EXPECT_FALSE(CGalleryUtility::CreateQVKFromQVC(
        Source("a.qvc", "<c><annotations><rect x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></annotations></c>"),
        lessons, items, kinds));
    // The lesson already written stays listed after the failure, so a caller can find it and
    // remove its folder, as is done here.
    ASSERT_EQ(1u, lessons.GetCount());
    EXPECT_TRUE(lessons[0].FileExists());
    QDir(QString(lessons[0].GetDirectoryPath().GetDirectoryPathString())).removeRecursively();

    COrvelFilePathArray l2, i2;
    CAtlArray<eLegacyFileType> k2;
    // Without "annotations" the rewrite fails before it lists a lesson.
    EXPECT_FALSE(CGalleryUtility::CreateQVKFromQVC(Source("b.qvc", "<c><templates/></c>"), l2, i2, k2));
    EXPECT_EQ(0u, l2.GetCount());

    // A source whose base name is "." names no folder of anyone else's: a
    // file beside it in the temporary folder stays.
    const COrvelDirectoryPath temp = COrvelDirectoryPath::GetTempDirectoryPath();
    const QString bystander = QString(temp.GetDirectoryPathString()) + "/gallerytest-bystander";
    WriteTestFile(bystander, "open document");
    COrvelFilePathArray l3, i3;
    CAtlArray<eLegacyFileType> k3;
    // Empty "annotations" and "templates" are enough for success; only a missing one makes the
    // rewrite fail.
    EXPECT_TRUE(CGalleryUtility::CreateQVKFromQVC(
        Source("..qvc", "<c><annotations/><templates/></c>"), l3, i3, k3));
    EXPECT_TRUE(QFile::exists(bystander));
    QFile::remove(bystander);
}
