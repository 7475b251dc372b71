// Pictures, sounds, videos and attached files embedded in old lessons
// become files of the document, referenced from its pages.
#include "LessonConversionSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lessontest;

// Each row's bytes go into a file whose name has no extension, so the content alone has to decide.
// GetImageFileType returns the extension and hands the media type back through its second
// argument. JPEG is the answer for bytes that match no other mark, even when there are only two of
// them.
TEST(EmbeddedMedia, PictureTypeFollowsTheFirstBytes)
{
    struct Row { const char* label; QByteArray bytes; const char* extension; const char* type; };
    EnsureGuiApplication();
    const Row rows[] = {
        {"png", PngBytes(), ".png", "image/png"},
        {"still gif", GifBytes(1), ".gif", "image/gif"},
        {"animated gif", GifBytes(2), ".gif", "image/gif;x-orveltech-folioset-animation=yes"},
        {"flash video", "FLV\x01\x05", ".flv", "flv-application/octet-stream"},
        {"anything else", "\xff\xd8\xff\xe0", ".jpeg", "image/jpeg"},
        {"too short for a mark", "GI", ".jpeg", "image/jpeg"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QTemporaryDir dir;
        WriteTestFile(dir.filePath("picture"), row.bytes);
        // Starting from "unchanged" makes a row fail if the type is never written.
        CAtlString type(L"unchanged");
        EXPECT_EQ(QString(GetImageFileType(FileAt(dir.filePath("picture")), type)), row.extension);
        EXPECT_EQ(QString(type), row.type);
    }
    CAtlString type(L"unchanged");
    QTemporaryDir dir;
    // A file that isn't there is told apart from an unrecognised one: the extension is empty, not
    // ".jpeg", and the type keeps the value the caller put in.
    EXPECT_EQ(QString(GetImageFileType(FileAt(dir.filePath("none")), type)), "");
    EXPECT_EQ(QString(type), "unchanged");
}

TEST(EmbeddedMedia, DefinitionsAndPageMediaBecomeNumberedFiles)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("doc");
    const QByteArray png = PngBytes();
    const QByteArray gif = GifBytes(2);
    const QByteArray flv("FLV\x01\x05video-bytes");
    const QByteArray mp3("ID3\x03sound-bytes");
    const QByteArray pagePng = PngBytes(2, 2);
    const QByteArray pageMp3("ID3\x03other-sound");
    const Conversion run = ConvertLesson(
        "<?xml version=\"1.0\"?><qvk><defs>"
        "<image id=\"i1\" xlink:href=\"data:;base64," + Base64(png) + "\"/>"
        "<image id=\"g1\" xlink:href=\"data:;base64," + Base64(gif) + "\"/>"
        "<flv id=\"v1\" xlink:href=\"data:;base64," + Base64(flv) + "\"/>"
        "<mp3 id=\"s1\" xlink:href=\"data:;base64," + Base64(mp3) + "\"/>"
        "<image xlink:href=\"data:;base64," + Base64(png) + "\"/>"
        "</defs><Whiteboard><svg><g>"
        "<image managedfiletoken=\"i1\" w=\"1\"/>"
        "<image managedfiletoken=\"g1\"/>"
        "<rect soundtoken=\"s1\"/>"
        "<video2 managedfiletoken=\"v1\"/>"
        "<image xlink:href=\"data:image/png;base64," + Base64(pagePng) + "\" w=\"3\""
        " managedfiletoken=\"not-looked-at\"/>"
        "<image href=\"pictures/old.png\"/>"
        "<rect mp3bytes=\"data:audio/mp3;base64," + Base64(pageMp3) + "\" x=\"1\"/>"
        "<g class=\"fancypen\"><image href=\"data:image/png;base64,QUJD\"/></g>"
        "</g></svg></Whiteboard></qvk>",
        root);
    ASSERT_EQ(run.result, S_OK);
    // Counters are raised before use: media count from 1. A definition
    // without an id keeps its file, unmapped.
    EXPECT_EQ(ReadAll(root + "/images/image1.png"), png);
    // Pictures share one count whatever their format, so the gif, as the second image definition,
    // is image2. The first video and the first sound each start at 1 in their own folder.
    EXPECT_EQ(ReadAll(root + "/images/image2.gif"), gif);
    // The definition without an id holds the same bytes as the first one, yet its file gets no
    // extension.
    EXPECT_EQ(ReadAll(root + "/images/image3"), png);
    EXPECT_EQ(ReadAll(root + "/videos/video1.flv"), flv);
    EXPECT_EQ(ReadAll(root + "/sounds/sound1.mp3"), mp3);
    // Page pictures share the counter; a reference that is no base64 text
    // still uses up a number.
    EXPECT_EQ(ReadAll(root + "/images/image4.png"), pagePng);
    // Numbers 1 to 3 went to the definitions and 4 to the inline picture, so "pictures/old.png" is
    // the reference that takes 5. The two images that only name a token reuse files already
    // written and take none.
    EXPECT_FALSE(QFileInfo::exists(root + "/images/image5.png"));
    EXPECT_EQ(ReadAll(root + "/sounds/sound2.mp3"), pageMp3);
    // A token that names a definition is replaced by an xlink:href to the stored file, or by
    // soundhref on a shape. An image with data of its own keeps its token as it stands, and inline
    // mp3 bytes become both xlink:href and soundtoken. The picture inside the "fancypen" group
    // stays inline.
    EXPECT_EQ(TreeOf(Page(root, 0)),
              "svg[xmlns=http://www.w3.org/2000/svg,xmlns:xlink=http://www.w3.org/1999/xlink]"
              "(g[](image[xlink:href=images/image1.png,w=1]"
              "image[xlink:href=images/image2.gif]"
              "rect[soundhref=sounds/sound1.mp3]"
              "video2[xlink:href=videos/video1.flv]"
              "image[xlink:href=images/image4.png,w=3,managedfiletoken=not-looked-at]"
              "image[href=pictures/old.png]"
              "rect[xlink:href=sounds/sound2.mp3,x=1,soundtoken=sounds/sound2.mp3]"
              "g[class=fancypen](image[href=data:image/png;base64,QUJD])))");
    CAtlStringA path;
    EXPECT_TRUE(run.parser->LookupReference("images/image4.png", path));
    EXPECT_TRUE(run.parser->LookupReference("sounds/sound2.mp3", path));
}

TEST(EmbeddedMedia, AttachedFilesStayInsideTheAttachmentsFolder)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("doc");
    const Conversion run = ConvertLesson(
        "<?xml version=\"1.0\"?><qvk><files>"
        "<att Name=\"notes.txt\" data=\"data:;base64,QUJD\"/>"
        "<att Name=\"notes.txt\" data=\"data:;base64,REVG\"/>"
        "<att Name=\"../../escape.txt\" data=\"data:;base64,R0hJ\"/>"
        "<att Name=\"/tmp/abs.txt\" data=\"data:;base64,UFFS\"/>"
        "<att Name=\"..\" data=\"data:;base64,SktM\"/>"
        "<att data=\"data:;base64,TU5P\"/>"
        "<att Name=\"SHORTCUT:/home/t/plan.pdf\"/>"
        "<att Name=\"URL:http://example.org/\"/>"
        "<att Name=\"URL:http://x/\" Description=\"Site\"/>"
        "<other Name=\"skipped\"/>"
        "</files><Whiteboard/></qvk>",
        root);
    ASSERT_EQ(run.result, S_OK);
    // The listing starts above the document, so a name that climbed out would show up: from
    // doc/attachments, "../../escape.txt" leads to exactly this folder. Only the last part of such
    // a path is kept. Names that leave nothing usable fall back to the entry's position: ".." is
    // the fifth entry, the missing name the sixth. A repeated name gets "(1)".
    EXPECT_EQ(Listing(dir.path()),
              (QStringList{"doc", "doc.qvk", "doc/attachments", "doc/attachments/abs.txt",
                           "doc/attachments/attachment5", "doc/attachments/attachment6",
                           "doc/attachments/escape.txt", "doc/attachments/notes(1).txt",
                           "doc/attachments/notes.txt"}));
    EXPECT_EQ(ReadAll(root + "/attachments/notes.txt"), "ABC");
    EXPECT_EQ(ReadAll(root + "/attachments/notes(1).txt"), "DEF");
    EXPECT_EQ(ReadAll(root + "/attachments/escape.txt"), "GHI");

    QStringList entries;
    // Nine "att" elements give seven entries: those stored as attachment5 and attachment6 are not
    // listed. The description keeps the name as the lesson gave it, even where the file was
    // renamed. A shortcut is described by its file name, and a link by its Description or, without
    // one, by "URL".
    const CAtlArray<SaveAttachment>& attachments = run.parser->GetAttachments();
    for (size_t i = 0; i < attachments.GetCount(); ++i)
        entries << QString(attachments[i].href) + " | " + QString(attachments[i].description);
    // Each entry names the file its attachment was stored under.
    EXPECT_EQ(entries, (QStringList{"attachments/notes.txt | notes.txt",
                                    "attachments/notes(1).txt | notes.txt",
                                    "attachments/escape.txt | ../../escape.txt",
                                    "attachments/abs.txt | /tmp/abs.txt",
                                    "file:///home/t/plan.pdf | plan.pdf",
                                    "http://example.org/ | URL", "http://x/ | Site"}));
}
