// Old XML lessons streamed into page files: what is rewritten inside the
// page region and what is copied as read.
#include "LessonConversionSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lessontest;

namespace {

const char kNamespaces[] = "xmlns=http://www.w3.org/2000/svg,xmlns:xlink=http://www.w3.org/1999/xlink";

std::string Svg(const std::string& attributes, const std::string& children)
{
    std::string out = "svg[" + attributes + (attributes.empty() ? "" : ",") + kNamespaces + "]";
    return children.empty() ? out : out + "(" + children + ")";
}

} // namespace

TEST(LessonConversion, LessonPagesRewriteOnlyTheContentOfTopLevelGroups)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("doc");
    const Conversion run = ConvertLesson(
        "<?xml version=\"1.0\"?><qvk><Whiteboard>"
        "<svg id=\"p\">"
        "<g><polygon path=\"M0 0L1 1\"/><polygon path=\"M0 0Z\"/><polygon path=\"M1 1z\"/>"
        "<a href=\"data:;x;base64,QUJD\"/><rect comment=\"first\"/></g>"
        "<polygon path=\"M2 2\"/>"
        "<g class=\"background\"><rect x=\"1\"><rect y=\"2\"/></rect><line/></g>"
        "<g><rect comment=\"second\" x=\"3\"/></g>"
        "</svg>"
        "<svg/>"
        "</Whiteboard></qvk>",
        root);
    ASSERT_EQ(run.result, S_OK);
    EXPECT_EQ(TreeOf(Page(root, 0)),
              Svg("id=p", "g[](polygon[path=M0 0L1 1z]polygon[path=M0 0Z]polygon[path=M1 1z]"
                          "a[href=data:;x;base64,QUJD]rect[comment=first])"
                          "polygon[path=M2 2]"
                          "g[class=background](rect[x=1,locked=1](rect[y=2])line[locked=1])"
                          "g[](rect[comment=second,x=3])"));
    // A page with no objects still gives a page file, numbered without gaps.
    EXPECT_EQ(TreeOf(Page(root, 1)), Svg("", ""));
    ASSERT_EQ(run.parser->GetPageFiles().GetCount(), 2u);
    EXPECT_EQ(QString(run.parser->GetPageFiles()[1].GetFileName()), "page1.svg");
    EXPECT_EQ(QString(run.parser->GetTitle()), "second");
    EXPECT_FALSE(QFileInfo::exists(root + "/images")); // "a" keeps its reference
}

TEST(LessonConversion, GalleryItemsAndTemplatesRewriteTheWholePage)
{
    for (eLegacyFileType kind : {eLegacyGalleryItem, eLegacyTemplate}) {
        SCOPED_TRACE(static_cast<int>(kind));
        QTemporaryDir dir;
        const QString root = dir.filePath("doc");
        const Conversion run = ConvertLesson(
            "<?xml version=\"1.0\"?><qvk><Whiteboard><svg>"
            "<polygon path=\"M2 2\" comment=\"item\"/><g><polygon path=\"M3 3\"/></g>"
            "</svg></Whiteboard></qvk>",
            root, kind);
        ASSERT_EQ(run.result, S_OK);
        EXPECT_EQ(TreeOf(Page(root, 0)),
                  Svg("", "polygon[path=M2 2z,comment=item]g[](polygon[path=M3 3z])"));
        EXPECT_EQ(QString(run.parser->GetTitle()), "item");
    }
}

TEST(LessonConversion, FlashAndVideoObjectsAreResolvedThroughTheirBundles)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("doc");
    const Conversion run = ConvertLesson(
        "<?xml version=\"1.0\"?><qvk><defs>"
        "<qvf id=\"b1\"><flash xlink:href=\"#movieA.swf#clip\"/></qvf>"
        "<qvf id=\"b2\"><flash xlink:href=\"second.swf\"/></qvf>"
        "<qvf id=\"b3\"><flash xlink:href=\"film.flv\"/></qvf>"
        "</defs><Whiteboard><svg><g>"
        "<flash xlink:href=\"#movieA.swf#clip\" comment=\"c\" filename=\"f\" restoredata=\"r\""
        " id=\"old\" width=\"5\"/>"
        "<flash href=\"clip\"/>"
        "<flash href=\"unknown.swf\"/>"
        "<flash width=\"1\"/>"
        "<video xlink:href=\"film.flv\"/>"
        "</g></svg></Whiteboard></qvk>",
        root);
    ASSERT_EQ(run.result, S_OK);
    // Two movie bundles unpack into folders of their own.
    EXPECT_TRUE(QFileInfo(root + "/flash/flash").isDir());
    EXPECT_TRUE(QFileInfo(root + "/flash/flash1").isDir());
    CAtlStringA path;
    ASSERT_TRUE(run.parser->LookupReference("clip", path)); // the part after "#"
    EXPECT_STREQ(path.GetString(), "flash/flash/");
    ASSERT_TRUE(run.parser->LookupReference("second.swf", path));
    EXPECT_STREQ(path.GetString(), "flash/flash1/");
    ASSERT_TRUE(run.parser->LookupReference("film.flv", path));
    EXPECT_STREQ(path.GetString(), "videos/");

    const std::string persistence =
        CHighEfficiencyLegacyXMLParser::GetDefaultVideoPersistence().GetString();
    EXPECT_EQ(TreeOf(Page(root, 0)),
              Svg("", "g[](flash[xlink:href=flash/flash/,width=5,id=movieA]"
                      "flash[xlink:href=flash/flash/,id=]"
                      "flash[xlink:href=,id=unknown]"
                      "flash[width=1,id=]"
                      "video[xlink:href=videos/,id=film,type=video/x-flv](persistence[](cdata:" +
                          persistence + ";)))"));
    EXPECT_EQ(QString(run.parser->GetContentType()), "flv-application/octet-stream");
}

TEST(LessonConversion, DefaultVideoSettingsAreTheStoredText)
{
    const CAtlStringA text = CHighEfficiencyLegacyXMLParser::GetDefaultVideoPersistence();
    EXPECT_EQ(text.GetLength(), 307);
    const std::string expected =
        "<xmlproperties>\t\t<autoPlay>false</autoPlay>\t\t<autoRewind>false</autoRewind>\t\t"
        "<autoSize>false</autoSize>\t\t<isLive>false</isLive>\t\t"
        "<maintainAspectRatio>false</maintainAspectRatio>\t\t<skinAutoHide>false</skinAutoHide>"
        "\t\t<skin>videoplayerskin.swf</skin>\t\t<contentPath>videocopy.flv</contentPath>\t"
        "</xmlproperties>\t";
    EXPECT_EQ(std::string(text.GetString()), expected);
}

TEST(LessonConversion, TextPatternsAndCDATAReachThePageIntact)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("doc");
    const Conversion run = ConvertLesson(
        "<?xml version=\"1.0\"?><qvk><Whiteboard><svg><g>"
        "<text x=\"1\" editwidth=\"50\"><tspan>a &amp; b</tspan></text>"
        "<pattern id=\"pt\"><g><polygon path=\"M0 0\"/></g><text editwidth=\"9\"><tspan>in</tspan></text></pattern>"
        "<desc><![CDATA[x < y]]></desc>"
        "</g></svg></Whiteboard></qvk>",
        root);
    ASSERT_EQ(run.result, S_OK);
    EXPECT_EQ(TreeOf(Page(root, 0)),
              Svg("", "g[](text[x=1,editwidth=50](tspan[](text:a & b;))"
                      "pattern[id=pt](g[](polygon[path=M0 0z])text[editwidth=9](tspan[](text:in;)))"
                      "desc[](cdata:x < y;))"));
}

TEST(LessonConversion, NamesNoReaderTakesNeverReachThePage)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("doc");
    const Conversion kept = ConvertLesson(
        "<?xml version=\"1.0\"?><qvk><Whiteboard><svg width=\"800\" he`ght=\"600\"><g>"
        "<rect 1x=\"1\" y=\"2\"/></g></svg></Whiteboard></qvk>",
        root);
    ASSERT_EQ(kept.result, S_OK);
    EXPECT_EQ(TreeOf(Page(root, 0)), Svg("width=800", "g[](rect[y=2])"));

    const QString other = dir.filePath("other");
    const Conversion refused = ConvertLesson(
        "<?xml version=\"1.0\"?><qvk><Whiteboard><svg><g><re`ct/></g></svg></Whiteboard></qvk>", other);
    EXPECT_TRUE(FAILED(refused.result));
}

TEST(LessonConversion, FailuresEndTheParse)
{
    struct Row { const char* label; const char* body; HRESULT result; };
    const Row rows[] = {
        {"unknown file token",
         "<Whiteboard><svg><g><image managedfiletoken=\"nothing\"/></g></svg></Whiteboard>",
         static_cast<HRESULT>(0x80070057u)},
        {"unknown sound token",
         "<Whiteboard><svg><g><rect soundtoken=\"nothing\"/></g></svg></Whiteboard>",
         static_cast<HRESULT>(0x80070057u)},
        {"bundle without a movie reference",
         "<defs><qvf id=\"b\"><flash/></qvf></defs>", E_FAIL},
        {"bundle without a movie", "<defs><qvf id=\"b\"/></defs>", E_FAIL},
        {"bad base64 picture",
         "<Whiteboard><svg><g><image href=\"data:image/png;base64,QU!D\"/></g></svg></Whiteboard>",
         E_FAIL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QTemporaryDir dir;
        const Conversion run = ConvertLesson(
            QByteArray("<?xml version=\"1.0\"?><qvk>") + row.body + "</qvk>", dir.filePath("doc"));
        EXPECT_EQ(run.result, row.result);
    }
}

TEST(LessonConversion, APageThatCannotBeWrittenFailsTheConversion)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("doc");
    QDir().mkpath(root + "/page0.svg"); // a folder where the page file goes
    const Conversion run = ConvertLesson(
        "<?xml version=\"1.0\"?><qvk><Whiteboard><svg/></Whiteboard></qvk>", root);
    EXPECT_TRUE(FAILED(run.result));
    EXPECT_EQ(run.parser->GetPageFiles().GetCount(), 0u);
}

TEST(LessonConversion, MediaThatCannotBePutInPlaceFailTheConversion)
{
    const QByteArray png = Base64(PngBytes());
    struct Row { const char* label; QByteArray body; };
    const Row rows[] = {
        {"definition", "<defs><image id=\"i1\" xlink:href=\"data:;base64," + png + "\"/></defs>"
                       "<Whiteboard><svg/></Whiteboard>"},
        {"page picture", "<Whiteboard><svg><g><image href=\"data:image/png;base64," + png +
                             "\"/></g></svg></Whiteboard>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QTemporaryDir dir;
        const QString root = dir.filePath("doc");
        // A folder in the place the picture is to be renamed to.
        WriteTestFile(root + "/images/image1.png/keep", "x");
        const Conversion run = ConvertLesson(
            QByteArray("<?xml version=\"1.0\"?><qvk>") + row.body + "</qvk>", root);
        EXPECT_TRUE(FAILED(run.result));
    }
}
