// A converted lesson completed as a document: its manifest lists what the
// conversion made, its metadata names the kind, and its preview shows the
// first page.
#include "LessonConversionSupport.h"

#include "CVersion95Utility.h"
#include "GalleryItemFileHelper.h"

#include "LanguageTestSupport.h"

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lessontest;

namespace {

QStringList ToQ(const CStringList& list)
{
    QStringList out;
    for (size_t i = 0; i < list.GetCount(); ++i)
        out << QString(list[i]);
    return out;
}

struct ReadManifest
{
    bool ok = false;
    QStringList pages, attachments, descriptions;
    QString fileSource;
    QByteArray text;
};

ReadManifest Manifest(const QString& file)
{
    CStringList pages, references, descriptions, titles, themes;
    CStringListList groups;
    CStringToStringMap pageThemes;
    CAtlString source;
    ReadManifest out;
    out.ok = CGalleryItemFileHelper::ParseManifestXml(FileAt(file), pages, references, descriptions,
                                                      titles, groups, themes, pageThemes, source);
    out.pages = ToQ(pages);
    out.attachments = ToQ(references);
    out.descriptions = ToQ(descriptions);
    out.fileSource = QString(source);
    out.text = ReadAll(file);
    return out;
}

const char kRedPage[] =
    "<?xml version=\"1.0\"?><qvk><Whiteboard>"
    "<svg width=\"800\" height=\"600\"><g><rect x=\"0\" y=\"0\" width=\"800\" height=\"600\""
    " fill=\"#FF0000\" stroke=\"#FF0000\" comment=\"Red\"/></g></svg>"
    "<svg width=\"800\" height=\"600\"><g><rect x=\"0\" y=\"0\" width=\"800\" height=\"600\""
    " fill=\"#0000FF\" stroke=\"#0000FF\"/></g></svg>"
    "</Whiteboard></qvk>";

} // namespace

TEST(ConvertedPackage, ManifestListsPagesMediaAndAttachments)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("doc");
    Conversion run = ConvertLesson(
        "<?xml version=\"1.0\"?><qvk><defs>"
        "<image id=\"i1\" xlink:href=\"data:;base64," + Base64(PngBytes()) + "\"/>"
        "<mp3 id=\"s1\" xlink:href=\"data:;base64,QUJD\"/>"
        "<qvf id=\"b\"><flash xlink:href=\"movie.swf\"/></qvf>"
        "</defs><files><att Name=\"notes.txt\" data=\"data:;base64,QUJD\"/>"
        "<att Name=\"URL:http://example.org/\"/></files>"
        "<Whiteboard><svg/><svg/></Whiteboard></qvk>",
        root);
    ASSERT_EQ(run.result, S_OK);
    // Files of bundle folders at any depth are listed; a name without "."
    // matches no "*.*" and is left out.
    WriteTestFile(root + "/flash/flash/parts/deeper/clip.swf", "swf");
    WriteTestFile(root + "/flash/flash/main.swf", "swf");
    WriteTestFile(root + "/images/noextension", "x");
    ASSERT_EQ(run.parser->CreateManifestAndMetadata(FileAt(root + "/imsmanifest.xml"),
                                                    FileAt(root + "/metadata.xml")),
              S_OK);
    const ReadManifest manifest = Manifest(root + "/imsmanifest.xml");
    ASSERT_TRUE(manifest.ok);
    EXPECT_EQ(manifest.fileSource, "Orvel Folioset Linux Version 1.0.92.0");
    EXPECT_EQ(manifest.pages, (QStringList{"page0.svg", "page1.svg"}));
    EXPECT_EQ(manifest.attachments, (QStringList{"attachments/notes.txt", "http://example.org/"}));
    EXPECT_EQ(manifest.descriptions, (QStringList{"notes.txt", "URL"}));
    for (const char* listed : {"images/image1.png", "sounds/sound1.mp3", "flash/flash/main.swf",
                               "flash/flash/parts/deeper/clip.swf"})
        EXPECT_TRUE(manifest.text.contains(listed)) << listed;
    EXPECT_FALSE(manifest.text.contains("noextension"));
}

TEST(ConvertedPackage, MetadataNamesTheKindAndTheTitle)
{
    struct Row { eLegacyFileType kind; const char* lesson; const char* format; const char* title; };
    const Row rows[] = {
        {eLegacyLesson, "<svg><g><rect comment=\"Fractions\"/></g></svg>",
         "application/x-orveltech-folioset", "Fractions"},
        {eLegacyTemplate, "<svg><rect/></svg>",
         "application/x-orveltech-galleryitem;x-original-type=image/xml+svg;"
         "x-orveltech-folioset-page=template", ""},
        {eLegacyGalleryItem, "<svg><g><flash href=\"m.swf\"/></g></svg>",
         "application/x-orveltech-galleryitem;x-original-type=application/x-shockwave-flash", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        QTemporaryDir dir;
        const QString root = dir.filePath("doc");
        Conversion run = ConvertLesson(QByteArray("<?xml version=\"1.0\"?><qvk><Whiteboard>") +
                                           row.lesson + "</Whiteboard></qvk>",
                                       root, row.kind);
        ASSERT_EQ(run.result, S_OK);
        ASSERT_EQ(run.parser->CreateManifestAndMetadata(FileAt(root + "/imsmanifest.xml"),
                                                        FileAt(root + "/metadata.xml")),
                  S_OK);
        const QByteArray metadata = ReadAll(root + "/metadata.xml");
        EXPECT_TRUE(metadata.contains(QByteArray(">") + row.format + "<")) << metadata.constData();
        EXPECT_EQ(QString(run.parser->GetTitle()), row.title);
    }
}

TEST(ConvertedPackage, AManifestThatCannotBeWrittenFailsTheConversion)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("doc");
    Conversion run = ConvertLesson("<?xml version=\"1.0\"?><qvk><Whiteboard><svg/></Whiteboard></qvk>",
                                   root);
    ASSERT_EQ(run.result, S_OK);
    EXPECT_TRUE(FAILED(run.parser->CreateManifestAndMetadata(
        FileAt(root + "/missing/imsmanifest.xml"), FileAt(root + "/metadata.xml"))));
    EXPECT_TRUE(FAILED(run.parser->CreateManifestAndMetadata(
        FileAt(root + "/imsmanifest.xml"), FileAt(root + "/missing/metadata.xml"))));
}

TEST(ConvertedPackage, LessonPreviewShowsTheFirstPageAndLeavesNoCopyBehind)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    QTemporaryDir temp;
    const QByteArray tempPath = temp.path().toUtf8();
    ScopedEnv scope("TMPDIR", &tempPath); // the user's temporary folder
    WriteTestFile(dir.filePath("lesson.qvk"), kRedPage);
    ASSERT_EQ(CVersion95Utility::Fill9XFolder(FileAt(dir.filePath("lesson.qvk")),
                                              FolderAt(dir.filePath("doc")), eLegacyLesson),
              S_OK);
    const QImage preview(dir.filePath("doc/preview.png"));
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), QSize(200, 150));
    const QColor centre = preview.pixelColor(100, 75);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.blue(), 50);
    EXPECT_EQ(Listing(temp.path()).filter("QVKconversion"), QStringList());
    for (const char* file : {"imsmanifest.xml", "metadata.xml", "page0.svg", "page1.svg"})
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("doc/") + file)) << file;
    EXPECT_EQ(Manifest(dir.filePath("doc/imsmanifest.xml")).pages,
              (QStringList{"page0.svg", "page1.svg"}));
}

TEST(ConvertedPackage, GalleryItemPreviewIsItsOnlyPictureOrItsFirstObjectShrunk)
{
    // Width 0: no preview; height -1: whatever the object's proportions give.
    struct Row { const char* label; QByteArray lesson; int width; int height; };
    const Row rows[] = {
        {"its only picture",
         "<defs><image id=\"i1\" xlink:href=\"data:;base64," + Base64(PngBytes(256, 64)) + "\"/>"
         "</defs><Whiteboard><svg><image managedfiletoken=\"i1\"/></svg></Whiteboard>",
         128, 32},
        {"no picture: its first object",
         "<Whiteboard><svg><rect x=\"0\" y=\"0\" width=\"300\" height=\"150\" fill=\"#FF0000\""
         " stroke=\"#FF0000\"/></svg></Whiteboard>",
         128, -1},
        {"a Flash object: none",
         "<Whiteboard><svg><flash href=\"m.swf\" x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>"
         "</svg></Whiteboard>",
         0, 0},
    };
    EnsureGuiApplication();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QTemporaryDir dir;
        const QString root = dir.filePath("doc");
        Conversion run = ConvertLesson("<?xml version=\"1.0\"?><qvk>" + row.lesson + "</qvk>", root,
                                       eLegacyGalleryItem);
        ASSERT_EQ(run.result, S_OK);
        run.parser->CreateThumbnail(FileAt(root + "/preview.png"));
        const QImage preview(root + "/preview.png");
        if (row.width == 0) {
            EXPECT_FALSE(QFileInfo::exists(root + "/preview.png"));
            continue;
        }
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(preview.width(), row.width);
        if (row.height == -1)
            EXPECT_LE(preview.height(), 128);
        else
            EXPECT_EQ(preview.height(), row.height);
    }
}

TEST(ConvertedPackage, LessonPreviewDrawsPicturesOfThePage)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    const QByteArray png = PngBytes(40, 30, Qt::green);
    WriteTestFile(dir.filePath("lesson.qvk"),
                  "<?xml version=\"1.0\"?><qvk><Whiteboard><svg width=\"800\" height=\"600\"><g>"
                  "<image x=\"0\" y=\"0\" width=\"800\" height=\"600\" xlink:href=\"data:image/png;base64," +
                      Base64(png) + "\"/></g></svg></Whiteboard></qvk>");
    ASSERT_EQ(CVersion95Utility::Fill9XFolder(FileAt(dir.filePath("lesson.qvk")),
                                              FolderAt(dir.filePath("doc")), eLegacyLesson),
              S_OK);
    EXPECT_EQ(ReadAll(dir.filePath("doc/images/image1.png")), png);
    const QImage preview(dir.filePath("doc/preview.png"));
    ASSERT_FALSE(preview.isNull());
    const QColor centre = preview.pixelColor(preview.width() / 2, preview.height() / 2);
    EXPECT_GT(centre.green(), 200);
    EXPECT_LT(centre.red(), 50);
}
