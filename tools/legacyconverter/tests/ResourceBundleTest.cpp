// Resource bundles of old lessons: movies and resources unpacked into the
// bundle folder, the main movie's thumbnail into the preview folder, the
// references given back, and names that would lead out of the folder
// refused.
#include "CQVFParser.h"
#include "LessonConversionSupport.h"
#include "XMLHelper.h"

#include <QTemporaryDir>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char kFlashPrefix[] = "data:application/x-shockwave-flash;base64,";

// Wraps raw bytes as the data address a "swf" element carries; the tests then expect the same raw
// bytes in the unpacked file.
std::string Movie(const QByteArray& bytes)
{
    return std::string(kFlashPrefix) + bytes.toBase64().toStdString();
}

// Collects the out parameters of one unpacking. The result starts as a failure code, so one that
// was never filled in cannot pass for S_OK.
struct Unpacked
{
    HRESULT result = E_UNEXPECTED;
    COrvelFilePath mainFile;
    CAtlString help, about, markup, reference, fragment;
};

// Each test gets its own temporary folder, removed with the fixture. The bundle lies two levels
// down, so a name climbing one step up from it still lands inside the folder, where a listing can
// find it.
struct BundleTest : ::testing::Test
{
    QTemporaryDir dir;
    QString preview() const { return dir.path() + "/preview"; }
    QString bundle() const { return dir.path() + "/work/bundle"; }

    // Creates only the preview folder beforehand; the bundle folder is left to the unpacking. The
    // fragment goes in as well as out, so a test can tell an untouched value from one that was
    // set.
    Unpacked Unpack(const std::string& xml, const CAtlString& fragment = CAtlString(L"kept"))
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        // An ASSERT would not compile here, since it returns without a value and this method
        // returns one.
        EXPECT_FALSE(document.Error()) << xml;
        QDir().mkpath(preview());
        Unpacked out;
        out.fragment = fragment;
        out.result = CQVFParser::UnpackQVFToFolder(
            document.RootElement(), FolderAt(preview()), FolderAt(bundle()),
            out.mainFile, out.help, out.about, out.markup, out.reference, out.fragment);
        return out;
    }

    // The marker text keeps a file that is absent apart from one that is there but empty.
    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(BundleTest, MainMovieAndItsThumbnailGoToTheirFolders)
{
    // The thumbnail attribute "thumb.png" equals the resource's id, a dot and its type. The movie
    // stands first, so its thumbnail name is already known when the resource is reached.
    const Unpacked out = Unpack("<qvf id=\"b\"><defs>"
                                "<swf id=\"main.swf\" default_file=\"TRUE\" thumbnail=\"thumb.png\" "
                                "xlink:href=\"" + Movie("FWS movie") + "\"/>"
                                "<resource id=\"thumb\" type=\"png\" encoding=\"BASE64\">" +
                                QByteArray("png bytes").toBase64().toStdString() +
                                "</resource></defs></qvf>");
    EXPECT_EQ(S_OK, out.result);
    EXPECT_EQ("FWS movie", Read(bundle() + "/main.swf"));
    EXPECT_EQ(QString(bundle() + "/main.swf"), QString(out.mainFile.GetFilePathString()));
    EXPECT_EQ("png bytes", Read(preview() + "/preview.png"));
    // The thumbnail is moved to the preview folder under a fixed name, not copied there in
    // addition to the bundle.
    EXPECT_FALSE(QFile::exists(bundle() + "/thumb.png"));
}

TEST_F(BundleTest, ResourcesAreNamedFromIdTypeAndFolder)
{
    struct Case
    {
        QByteArray resource;
        const char* file;
        QByteArray content;
    };
    // The file name is folder, id and type, with "xml" when no type is given: "data" becomes
    // data.xml. Without an encoding the content is the element's text after entities are resolved,
    // so &lt;a/&gt; is stored as <a/>. The encoding name is accepted in small letters here and in
    // capitals in the test above.
    const Case cases[] = {
        // Before the movie that names it, the thumbnail is an ordinary file.
        {"<resource id=\"thumb\" type=\"png\">raw</resource>", "thumb.png", "raw"},
        {"<resource id=\"data\">&lt;a/&gt;</resource>", "data.xml", "<a/>"},
        {"<resource folder=\"img\" id=\"pic\" type=\"gif\" encoding=\"base64\">" +
             QByteArray("GIF89a").toBase64() + "</resource>",
         "img/pic.gif", "GIF89a"},
        {"<resources><resource id=\"thumb\" type=\"png\">inner</resource></resources>", "thumb.png",
         "inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource.toStdString());
        // The cases share one temporary folder and two of them write thumb.png, so it is emptied
        // first; otherwise a file from an earlier case could satisfy a later one. The removal
        // takes the folder itself too, hence the mkpath.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const Unpacked out = Unpack(std::string("<qvf id=\"b\"><defs>") + c.resource.toStdString() +
                                    "<swf id=\"m.swf\" default_file=\"true\" thumbnail=\"thumb\" "
                                    "xlink:href=\"" + Movie("M") + "\"/>"
                                    "<resources><resource id=\"late\">x</resource></resources>"
                                    "</defs></qvf>");
        EXPECT_EQ(S_OK, out.result);
        EXPECT_EQ(c.content, Read(bundle() + "/" + c.file));
        // The nested "resources" element after the movie is still worked through.
        EXPECT_EQ("x", Read(bundle() + "/late.xml"));
        EXPECT_FALSE(QFile::exists(preview() + "/preview.png"));
    }
}

TEST_F(BundleTest, LastMainMovieWinsAndAMovieMayHaveAFolder)
{
    const Unpacked out = Unpack("<qvf id=\"b\"><defs>"
                                "<swf id=\"a.swf\" default_file=\"true\" xlink:href=\"" + Movie("A") + "\"/>"
                                "<swf id=\"side.swf\" xlink:href=\"" + Movie("S") + "\"/>"
                                "<swf folder=\"parts\" id=\"b.swf\" default_file=\"true\" xlink:href=\"" +
                                Movie("B") + "\"/></defs></qvf>");
    EXPECT_EQ(S_OK, out.result);
    // Both a.swf and b.swf are marked as default and the later one is reported, with its folder in
    // the path. The unmarked side.swf is unpacked but does not affect the choice.
    EXPECT_EQ(QString(bundle() + "/parts/b.swf"), QString(out.mainFile.GetFilePathString()));
    EXPECT_EQ("A", Read(bundle() + "/a.swf"));
    EXPECT_EQ("S", Read(bundle() + "/side.swf"));
    EXPECT_EQ("B", Read(bundle() + "/parts/b.swf"));
}

TEST_F(BundleTest, ReferencesComeBackToTheCaller)
{
    const Unpacked out = Unpack("<qvf id=\"b\"><about folder=\"Docs\" id=\"About.html\"/>"
                                "<help folder=\"Docs\" id=\"Help.html\"/>"
                                "<object classid=\"clsid:1\" codebase=\"http://x\" width=\"5\">"
                                "<param name=\"movie\" value=\"m.swf\"/></object>"
                                "<flash xlink:href=\"m.swf#Scene 1\"/></qvf>");
    EXPECT_EQ(S_OK, out.result);
    // Folder and id are joined with a backslash, as a reference and not as a path on this disk.
    EXPECT_EQ(CAtlString(L"Docs\\About.html"), out.about);
    EXPECT_EQ(CAtlString(L"Docs\\Help.html"), out.help);
    EXPECT_EQ(CAtlString(L"m.swf#Scene 1"), out.reference);
    // The fragment is the part of the reference after "#", while the reference itself keeps the
    // whole text.
    EXPECT_EQ(CAtlString(L"Scene 1"), out.fragment);
    // The markup comes back as XML text, so it is parsed again. The object loses its classid and
    // codebase but keeps its size and its child parameters.
    TiXmlDocument markup;
    markup.Parse(CAtlStringA(out.markup).GetString());
    const TiXmlElement* object = markup.RootElement();
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(nullptr, object->Attribute("classid"));
    EXPECT_EQ(nullptr, object->Attribute("codebase"));
    EXPECT_STREQ("5", object->Attribute("width"));
    ASSERT_NE(nullptr, object->FirstChildElement("param"));

    // A reference without "#" leaves the caller's fragment as it was passed in.
    const Unpacked plain = Unpack("<qvf id=\"b\"><flash xlink:href=\"m.swf\"/></qvf>");
    EXPECT_EQ(CAtlString(L"kept"), plain.fragment);
}

TEST_F(BundleTest, FailuresAndMissingData)
{
    // No "id": nothing unpacked.
    EXPECT_EQ(E_FAIL, Unpack("<qvf><defs><resource id=\"r\">x</resource></defs></qvf>").result);
    EXPECT_FALSE(QFile::exists(bundle() + "/r.xml"));
    // A movie that cannot be read stops its "defs" but not the bundle.
    const Unpacked out = Unpack("<qvf id=\"b\"><defs><swf id=\"bad.swf\" xlink:href=\"data:;base64,AAAA\"/>"
                                "<resource id=\"after\">x</resource></defs>"
                                "<about folder=\"D\" id=\"a\"/></qvf>");
    // S_OK does not mean that every movie was unpacked: the unreadable one and the resource behind
    // it are both absent, yet "about", which stands outside "defs", is still read.
    EXPECT_EQ(S_OK, out.result);
    EXPECT_FALSE(QFile::exists(bundle() + "/bad.swf"));
    EXPECT_FALSE(QFile::exists(bundle() + "/after.xml"));
    EXPECT_EQ(CAtlString(L"D\\a"), out.about);
    // About without "id" gives nothing back.
    EXPECT_TRUE(Unpack("<qvf id=\"b\"><about folder=\"D\"/></qvf>").about.IsEmpty());
}

TEST_F(BundleTest, NamesLeadingOutOfTheBundleFolderAreSkipped)
{
    // Each part of the name is tried: the id, the folder and the type. The entries cover steps
    // upward, absolute folders and a backslash as separator, as in "a\..\..".
    const char* const entries[] = {
        "<swf id=\"../evil.swf\" xlink:href=\"MOVIE\"/>",
        "<swf folder=\"..\" id=\"evil.swf\" xlink:href=\"MOVIE\"/>",
        "<swf folder=\"/tmp\" id=\"evil.swf\" xlink:href=\"MOVIE\"/>",
        "<swf id=\"..\" xlink:href=\"MOVIE\"/>",
        "<resource id=\"../evil\">x</resource>",
        "<resource folder=\"..\" id=\"evil\">x</resource>",
        "<resource folder=\"a\\..\\..\" id=\"evil\">x</resource>",
        "<resource id=\"evil\" type=\"x/../../evil\">x</resource>",
        "<resource folder=\"/abs\" id=\"evil\">x</resource>",
    };
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        std::string xml = std::string("<qvf id=\"b\"><defs>") + entry +
                          "<resource id=\"good\">ok</resource></defs></qvf>";
        // The movie entries hold the five letters MOVIE where the encoded data goes; the resource
        // entries have none, so nothing is replaced in them.
        const size_t movie = xml.find("MOVIE");
        if (movie != std::string::npos)
            xml.replace(movie, 5, Movie("E"));
        // A refused name is passed over without turning the result into a failure.
        EXPECT_EQ(S_OK, Unpack(xml).result);
        // Only the bundle folder holds anything, and the entry after the
        // skipped one is still unpacked.
        EXPECT_EQ("ok", Read(bundle() + "/good.xml"));
        // Apart from the bundle's content, only the entries "preview" and "work" themselves are
        // accepted, so a file such as work/evil.swf fails the test.
        const QStringList everything = Listing(dir.path());
        for (const QString& path : everything)
            EXPECT_TRUE(path.startsWith("work/bundle") || path == "preview" || path == "work") << path.toStdString();
    }
}
