/*
 * Tests the importers that bring outside material into a document: movies, web folders, learning
 * objects, gallery items, pages of other documents, and videos with their player. Inputs are
 * written as folders or zips below a temporary root and passed to the manager, and the tests check
 * result codes, returned tokens or addresses, and the files left on disk. Many tests are tables
 * whose rows run in order against one manager, so a row can depend on names or folders made by an
 * earlier one. The video tests use a second manager with its own working folder and player files.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "GalleryItemFileHelper.h"
#include "TemplateInfo.h"
#include "WorkingFolderTestSupport.h"
#include "ziphelper.h"

using namespace WorkingFolderTest;

namespace {

// Collects the helpers for building inputs; the manager and the root folder come from the base
// fixture.
class WorkingFolderImportTest : public WorkingFolderFixture
{
protected:
    // Returns the path it was given, so a write can stand inside the expression that needs the
    // file. That return value is also why EXPECT_TRUE is used: a fatal assertion needs a void
    // function.
    QString Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString Folder(const QString& name, const std::vector<std::pair<QString, QByteArray>>& files)
    {
        const QString folder = root.path() + "/folders/" + name;
        // Made explicitly so that the folder exists even when the list of files is empty.
        QDir().mkpath(folder);
        for (const auto& file : files)
            Write(folder + "/" + file.first, file.second);
        return folder;
    }

    // The contents are laid out under folders/<name>.d and the archive is put directly at the
    // root, so the zip does not lie inside the folder being packed.
    COrvelFilePath Zip(const QString& name, const std::vector<std::pair<QString, QByteArray>>& files)
    {
        const QString folder = Folder(name + ".d", files);
        const QString zip = root.path() + "/" + name;
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(W(folder)), COrvelFilePath(W(zip))));
        return COrvelFilePath(W(zip));
    }

    // The program's temporary folder is the one given while this lives.
    struct TemporaryFolderBelow {
        // The old folder is saved in the initialiser, before the body replaces it. The setting is
        // static and outlives the test, so the object must be a named local: an unnamed one would
        // restore the old folder at the end of its own statement.
        explicit TemporaryFolderBelow(const QString& folder) : previous(COrvelDirectoryPath::GetTempFileDirectoryPath())
        {
            COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(W(folder)));
        }
        ~TemporaryFolderBelow() { COrvelDirectoryPath::SetTempFileDirectoryPath(previous); }
        COrvelDirectoryPath previous;
    };

    // A file that cannot be opened reads as empty, so the comparisons made on the text fail
    // instead of the helper.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};

// The movie name comes from the source file and not from the requested "x". '&' is dropped and '?'
// becomes '_', so a&b?c.swf turns into ab_c.swf; &&.swf has nothing left and becomes temp.swf.
TEST_F(WorkingFolderImportTest, FlashMoviesGetAFolderEachAndATidiedName)
{
    struct Case {
        const char* file;
        const char* token;
    } const cases[] = {
        {"&&.swf", "flash/flash/temp.swf"},
        {"a&b?c.swf", "flash/flash1/ab_c.swf"},
        {"plain.swf", "flash/flash2/plain.swf"},
    };
    // The rows share one manager, so the folder number counts up: flash, flash1, flash2. Changing
    // their order changes the expected tokens.
    for (const Case& c : cases) {
        CAtlString token;
        EXPECT_EQ(manager->CopyFileToWorkingSet(Source(c.file, "FWS"), L"x", token), S_OK);
        EXPECT_EQ(Q(token), QString(c.token));
        EXPECT_TRUE(QFileInfo::exists(Q(manager->GetPathNameForToken(token).GetFilePathString()))) << c.file;
    }
}

TEST_F(WorkingFolderImportTest, WebFoldersRefuseTheAddOnScriptBelowTheTopAndLoseItAtTheTop)
{
    // The script lies at the top level here, where it is left out of the copy while the rest,
    // including the css subfolder, comes in.
    const QString top = Folder("site", {{"index.html", "<html/>"}, {"fs-1.2.3.js", "api"}, {"css/a.css", "a"}});
    CAtlString token;
    ASSERT_EQ(manager->CopyFileToWorkingSet(COrvelFilePath(W(top)), L"site", token), S_OK);
    EXPECT_EQ(Q(token), QString("html/site"));
    EXPECT_TRUE(QFileInfo::exists(InWork("html/site/index.html")));
    EXPECT_TRUE(QFileInfo::exists(InWork("html/site/css/a.css")));
    EXPECT_FALSE(QFileInfo::exists(InWork("html/site/fs-1.2.3.js")));
    EXPECT_TRUE(QFileInfo::exists(top + "/fs-1.2.3.js")); // a copy leaves the source alone

    const QString deep = Folder("deep", {{"index.html", "<html/>"}, {"js/fs-1.2.3.js", "api"}});
    // With the script one level down the whole folder is refused, and no partly copied html/deep
    // may remain.
    EXPECT_EQ(manager->CopyFileToWorkingSet(COrvelFilePath(W(deep)), L"deep", token), E_FAIL);
    EXPECT_FALSE(QFileInfo::exists(InWork("html/deep")));
}

TEST_F(WorkingFolderImportTest, LearningObjectsAreRecognisedByTheirManifestText)
{
    const QByteArray lom = "<manifest><metadata><lom><general><title><langstring xml:lang=\"en\">Volcanoes "
                           "\xC3\xA9t\xC3\xA9</langstring></title></general></lom></metadata></manifest>";
    // Each rejected row differs from a good package in one respect: a title without the
    // surrounding metadata elements, no manifest at all, or an extension other than .zip. LO2.ZIP
    // shows that the case of the extension does not matter.
    struct Case {
        const char* name;
        QByteArray manifest; // empty: no manifest entry
        bool expected;
        QString title;
    } const cases[] = {
        {"lo.zip", lom, true, QString::fromUtf8("Volcanoes \xC3\xA9t\xC3\xA9")},
        {"LO2.ZIP", lom, true, QString::fromUtf8("Volcanoes \xC3\xA9t\xC3\xA9")},
        {"nogeneral.zip", "<manifest><title><langstring>T</langstring></title></manifest>", false, ""},
        {"nomanifest.zip", "", false, ""},
        {"lo.galleryitem", lom, false, ""},
    };
    for (const Case& c : cases) {
        // All packages hold an index page, so having one is not enough to make a learning object.
        std::vector<std::pair<QString, QByteArray>> files{{"index.html", "<html/>"}};
        if (!c.manifest.isEmpty())
            files.push_back({"imsmanifest.xml", c.manifest});
        CAtlString title;
        EXPECT_EQ(manager->IsLearningObject(Zip(c.name, files), title), c.expected) << c.name;
        // The title is compared just for recognised packages; the tests set no rule for its value
        // after a refusal.
        if (c.expected) {
            EXPECT_EQ(Q(title), c.title);
        }
    }
}

// The default organisation's items are followed to resources by identifier, and the resource's
// href is joined to the manifest's folder.
TEST_F(WorkingFolderImportTest, LearningObjectStartPagesComeFromTheDefaultOrganisation)
{
    const QString folder = root.path() + "/lo";
    const COrvelFilePath manifest(W(Write(
        folder + "/imsmanifest.xml",
        "<manifest><organizations default=\"ORG\"><organization identifier=\"ORG\">"
        "<item identifierref=\"R1\"/><item identifierref=\"R2\"/><item identifierref=\"EVIL\"/></organization>"
        "</organizations><resources><resource identifier=\"R1\" href=\"one.html\"/>"
        "<resource identifier=\"R2\" href=\"sub/two.html\"/><resource identifier=\"EVIL\" href=\"../../etc/x.html\"/>"
        "</resources></manifest>")));
    CAtlArray<CAtlString> uris;
    ASSERT_EQ(manager->GetLearningObjectUrisFromImsManifest(manifest, uris), S_OK);
    // Three items are listed but two addresses come back: the href that climbs out of the folder
    // is left out, and the call still succeeds with the rest in item order.
    ASSERT_EQ(uris.GetCount(), 2u);
    EXPECT_EQ(Q(uris[0]), "file://" + folder + "/one.html");
    EXPECT_EQ(Q(uris[1]), "file://" + folder + "/sub/two.html");

    // Without a closing organisation tag the organisation names the resource.
    const COrvelFilePath open(W(Write(root.path() + "/lo2/imsmanifest.xml",
                                      "<manifest><organizations default=\"R9\"><organization identifier=\"R9\">"
                                      "<resource identifier=\"R9\" href=\"start.html\"/>")));
    CAtlArray<CAtlString> single;
    ASSERT_EQ(manager->GetLearningObjectUrisFromImsManifest(open, single), S_OK);
    // This text breaks off before its closing tags, and R9 is the identifier of both the
    // organisation and the resource. One address must still be found, so well-formed XML is not a
    // precondition.
    ASSERT_EQ(single.GetCount(), 1u);
    EXPECT_TRUE(Q(single[0]).endsWith("/lo2/start.html"));

    CAtlArray<CAtlString> none;
    // A manifest that cannot be read is a failure and not a success with an empty list.
    EXPECT_EQ(manager->GetLearningObjectUrisFromImsManifest(COrvelFilePath(W(root.path() + "/missing.xml")), none),
              E_FAIL);
}

// The rows set an order of preference: ReloadContentPreview.html beats index.html, an index page
// beats other pages, a lone page is taken as it is, and with several plain pages the manifest
// decides. A folder with none of these fails.
TEST_F(WorkingFolderImportTest, LearningObjectFoldersPickTheirStartPageByRule)
{
    // The page named here is not written in the folder, yet the row expects success: the address
    // is built from the manifest without requiring that the file exists.
    const QByteArray manifest = "<manifest><organizations default=\"O\"><organization identifier=\"O\">"
                                "<item identifierref=\"R\"/></organization></organizations>"
                                "<resource identifier=\"R\" href=\"from-manifest.html\"/></manifest>";
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> files;
        HRESULT result;
        const char* ends;
    } const cases[] = {
        {"preview", {{"ReloadContentPreview.html", ""}, {"index.html", ""}}, S_OK, "/ReloadContentPreview.html"},
        {"index", {{"a.html", ""}, {"index.htm", ""}}, S_OK, "/index.htm"},
        {"single", {{"only.html", ""}}, S_OK, "/only.html"},
        {"manifest", {{"a.html", ""}, {"b.html", ""}, {"imsmanifest.xml", manifest}}, S_OK, "/from-manifest.html"},
        {"nothing", {{"a.txt", ""}}, E_FAIL, ""},
    };
    for (const Case& c : cases) {
        CAtlArray<CAtlString> uris;
        EXPECT_EQ(manager->GetLearningObjectUrisFromFolder(COrvelDirectoryPath(W(Folder(c.name, c.files))), uris),
                  c.result)
            << c.name;
        if (c.result == S_OK) {
            ASSERT_EQ(uris.GetCount(), 1u) << c.name;
            EXPECT_TRUE(Q(uris[0]).startsWith("file://")) << c.name;
            EXPECT_TRUE(Q(uris[0]).endsWith(c.ends)) << Q(uris[0]).toStdString();
        }
    }
}

TEST_F(WorkingFolderImportTest, EachUnpackedLearningObjectHasAFreshFolder)
{
    // Unpacking goes to the program's temporary folder, so that is moved below the test root for
    // the duration of the test.
    const TemporaryFolderBelow temporary(root.path() + "/apptemp");
    // The content sits one folder down, so the start page has to be found below pkg. The manifest
    // is no XML, which leaves the index page to decide.
    const COrvelFilePath zip = Zip("course.zip", {{"pkg/imsmanifest.xml", "x"}, {"pkg/index.html", "<html/>"}});
    CAtlArray<CAtlString> first;
    CAtlArray<CAtlString> second;
    ASSERT_EQ(manager->UnpackLearningObject(zip, first), S_OK);
    ASSERT_EQ(manager->UnpackLearningObject(zip, second), S_OK);
    ASSERT_EQ(first.GetCount(), 1u);
    ASSERT_EQ(second.GetCount(), 1u);
    EXPECT_TRUE(Q(first[0]).endsWith("/pkg/index.html"));
    // The same archive was unpacked twice, so equal addresses would mean that the second run had
    // reused the first one's folder.
    EXPECT_NE(Q(first[0]), Q(second[0]));
    EXPECT_EQ(manager->UnpackLearningObject(Source("broken.zip", "no zip"), first), E_FAIL);
}

// What a click on a learning object opens: the package unpacked and its
// manifest walked. Single quotes are XML too; a reference with no quoted
// value after it ends the walk instead of being taken again and again.
TEST_F(WorkingFolderImportTest, LearningObjectManifestsInAnyQuotesOpenOrFailAtOnce)
{
    const TemporaryFolderBelow temporary(root.path() + "/apptemp");
    // The manifests differ in quoting: single quotes throughout, a space before a single-quoted
    // value, and no quotes at all. The last has to fail at once and give no address.
    struct Case {
        const char* name;
        QByteArray manifest;
        HRESULT result;
        const char* opens;
    } const cases[] = {
        {"single.zip",
         "<manifest><organizations default='O'><organization identifier='O'><item identifierref='R'/>"
         "</organization></organizations><resources><resource identifier='R' href='start.html'/></resources>"
         "</manifest>",
         S_OK, "/start.html"},
        {"mixed.zip",
         "<manifest><organizations default=\"O\"><organization identifier=\"O\"><item identifierref= 'R'/>"
         "</organization></organizations><resource identifier=\"R\" href=\"two.html\"/></manifest>",
         S_OK, "/two.html"},
        {"unquoted.zip",
         "<manifest><organizations default=\"O\"><organization identifier=\"O\"><item identifierref=R/>"
         "</organization></organizations></manifest>",
         E_FAIL, ""},
    };
    // Every package gets two plain pages and no index, so the choice rests on the manifest and the
    // first two rows must open different pages.
    for (const Case& c : cases) {
        CAtlArray<CAtlString> uris;
        EXPECT_EQ(manager->UnpackLearningObject(
                      Zip(c.name, {{"imsmanifest.xml", c.manifest}, {"start.html", ""}, {"two.html", ""}}), uris),
                  c.result)
            << c.name;
        EXPECT_EQ(uris.GetCount(), c.result == S_OK ? 1u : 0u) << c.name;
        // The count is tested again because EXPECT_EQ does not stop the test, and reading the
        // first element of an empty array must be avoided.
        if (c.result == S_OK && uris.GetCount() == 1) {
            EXPECT_TRUE(Q(uris[0]).endsWith(c.opens)) << Q(uris[0]).toStdString();
        }
    }
}

// A name in startingfile.txt is binding: if that movie is absent the call fails, even when a
// single other movie lies there. Without the file, exactly one movie must be present, as two leave
// the choice open.
TEST_F(WorkingFolderImportTest, FlashBundlesStartAtTheNamedOrOnlyMovie)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> files;
        HRESULT result;
        const char* start;
    } const cases[] = {
        {"named", {{"startingfile.txt", "b.swf"}, {"a.swf", ""}, {"b.swf", ""}}, S_OK, "b.swf"},
        {"namedmissing", {{"startingfile.txt", "c.swf"}, {"a.swf", ""}}, E_INVALIDARG, ""},
        {"outside", {{"startingfile.txt", "../named/b.swf"}}, E_INVALIDARG, ""},
        {"one", {{"a.swf", ""}, {"a.txt", ""}}, S_OK, "a.swf"},
        {"two", {{"a.swf", ""}, {"b.swf", ""}}, E_INVALIDARG, ""},
    };
    // The rows must keep their order. "outside" points at ../named/b.swf, which exists because the
    // first row made the neighbouring folder, so the refusal is about the place and not about a
    // missing file. The empty source path goes with a folder that is already filled.
    for (const Case& c : cases) {
        COrvelFilePath start;
        EXPECT_EQ(UnpackQVFToFolder(COrvelFilePath(), COrvelDirectoryPath(W(Folder(c.name, c.files))), start), c.result)
            << c.name;
        if (c.result == S_OK) {
            EXPECT_EQ(Q(start.GetFileName()), QString(c.start));
        }
    }
}

// The package holds an image but no page, and both ways of importing report E_INVALIDARG.
TEST_F(WorkingFolderImportTest, GalleryItemsWithoutAPageAreRefusedAfterTheirFilesMovedIn)
{
    const COrvelFilePath item = Zip("empty.galleryitem", {{"images/dot.png", "dot"}});
    CAnnotationArray objects;
    EXPECT_EQ(manager->ProcessGalleryItemFile(item, objects, false), E_INVALIDARG);
    boost::shared_ptr<CTemplateInfo> page;
    EXPECT_EQ(manager->LoadPageFromGalleryItemFile(item, page, false, false), E_INVALIDARG);
    // The image is registered in spite of the refusals: files move in before the page is looked
    // for, and a refusal does not undo that.
    EXPECT_FALSE(manager->GetPathNameForToken(L"images/dot.png").IsEmptyPath());
    EXPECT_TRUE(FAILED(manager->LoadPageFromGalleryItemFile(Source("bad.galleryitem", "x"), page, false, false)));
}

TEST_F(WorkingFolderImportTest, DocumentPagesWithoutAReadableManifestComeFromTheirFilesUnderFreeNames)
{
    // These two files occupy page0 and page1, so the imported pages have to become page2 and
    // page3, keeping their order.
    Write(InWork("page0.svg"), "<svg/>");
    Write(InWork("page1.svg"), "<svg/>");
    const QByteArray svg = "<svg width=\"800\" height=\"600\"/>";
    // The manifest is cut off inside a tag. The import must then take the pages from the page
    // files instead of failing.
    const COrvelFilePath document =
        Zip("other.folioset", {{"page0.svg", svg}, {"page1.svg", svg}, {"imsmanifest.xml", "<broken"}});
    CTemplateInfoArray pages;
    CAtlArray<CAtlString> titles;
    CAtlArray<boost::shared_ptr<CAtlArray<CAtlString>>> groups;
    ASSERT_EQ(manager->LoadPagesFromFoliosetFile(document, pages, titles, groups, false), S_OK);
    ASSERT_EQ(pages.GetCount(), 2u);
    EXPECT_EQ(Q(pages[0]->m_PageId), QString("page2.svg"));
    EXPECT_EQ(Q(pages[1]->m_PageId), QString("page3.svg"));
    EXPECT_TRUE(FAILED(manager->LoadPagesFromFoliosetFile(Source("no.folioset", "x"), pages, titles, groups, false)));
}

// A package of which an entry is skipped in unpacking (here one that would
// land outside the folder) is not taken as whole: the importers that may
// refuse refuse it, the gallery objects (which go on whatever happened) still
// come in from what was unpacked.
TEST_F(WorkingFolderImportTest, PackagesThatUnpackInPartAreNotTakenAsWhole)
{
    const TemporaryFolderBelow temporary(root.path() + "/apptemp");
    const QString outside = Write(root.path() + "/outside.txt", "x");
    // Reopens a finished zip and adds an entry whose name leads out of the target folder. It
    // returns the path so that it can wrap a Zip call.
    auto inPart = [&](const COrvelFilePath& zip) {
        CZipArchive archive;
        archive.Open(zip.GetFilePathStringA_UTF8().GetString(), CZipArchive::zipOpen);
        archive.AddNewFile(outside.toStdString(), L"../../outside.txt");
        // Closing writes the archive's directory, which must be complete before an importer opens
        // the file.
        archive.Close();
        return zip;
    };
    const QByteArray svg = "<svg width=\"800\" height=\"600\"/>";
    CAtlArray<CAtlString> uris;
    EXPECT_EQ(manager->UnpackLearningObject(
                  inPart(Zip("course.zip", {{"imsmanifest.xml", "x"}, {"index.html", "<html/>"}})), uris),
              E_FAIL);
    CTemplateInfoArray pages;
    CAtlArray<CAtlString> titles;
    CAtlArray<boost::shared_ptr<CAtlArray<CAtlString>>> groups;
    EXPECT_TRUE(FAILED(manager->LoadPagesFromFoliosetFile(inPart(Zip("other.folioset", {{"page0.svg", svg}})), pages,
                                                          titles, groups, false)));
    // One archive goes to both importers below, so their different answers come from their rules
    // and not from the input. The page import refuses it.
    const COrvelFilePath item = inPart(Zip("item.galleryitem", {{"page0.svg", svg}, {"images/dot.png", "dot"}}));
    boost::shared_ptr<CTemplateInfo> page;
    EXPECT_TRUE(FAILED(manager->LoadPageFromGalleryItemFile(item, page, false, false)));
    CAnnotationArray objects;
    // The object import accepts the same archive, and the image that was unpacked ends up
    // registered.
    EXPECT_EQ(manager->ProcessGalleryItemFile(item, objects, false), S_OK);
    EXPECT_FALSE(manager->GetPathNameForToken(L"images/dot.png").IsEmptyPath());
    // Whole, they come in as ever.
    EXPECT_EQ(manager->UnpackLearningObject(Zip("whole.zip", {{"imsmanifest.xml", "x"}, {"index.html", "<html/>"}}),
                                            uris),
              S_OK);
    EXPECT_EQ(manager->LoadPageFromGalleryItemFile(Zip("whole.galleryitem", {{"page0.svg", svg}}), page, false, false),
              S_OK);
}

// Runs a second manager that knows a player and a skin. It works in work2, so its files do not mix
// with those of the fixture's manager.
class VideoPlayerTest : public WorkingFolderImportTest
{
protected:
    VideoPlayerTest()
    {
        Write(PlayerPath("videoplayer.swf"), "player");
        Write(PlayerPath("videoplayerskin.swf"), "skin");
        // The player files are written above before the manager is given their paths, and it takes
        // the fixture's document by pointer.
        player.reset(new CTempFileManager(&document, boost::shared_ptr<CAttachmentsController>(),
                                          COrvelDirectoryPath(W(root.path() + "/work2")),
                                          COrvelFilePath(W(PlayerPath("videoplayer.swf"))),
                                          COrvelFilePath(W(PlayerPath("videoplayerskin.swf"))), COrvelDirectoryPath()));
    }
    // The manager holds a pointer to the fixture's document, so it is released here, while the
    // base class and its members still exist.
    ~VideoPlayerTest() override { player.reset(); }

    QString PlayerPath(const QString& name) const { return root.path() + "/player/" + name; }

    // Copies a source under its own base name, so the token, and with it the title, follows the
    // file name. The wide string made for the argument lives until the call has returned.
    CAtlString Video(const QString& name)
    {
        CAtlString token;
        EXPECT_EQ(player->CopyFileToWorkingSet(Source(name, "FLV"), QFileInfo(name).baseName().toStdWString().c_str(),
                                               token),
                  S_OK);
        return token;
    }

    std::unique_ptr<CTempFileManager> player;
};

TEST_F(VideoPlayerTest, TheDefaultSettingsAreWrittenAndWrappedAroundTheVideo)
{
    const QString name = QString::fromUtf8("\xC3\xA9t\xC3\xA9.flv");
    const CAtlString token = Video(name);
    COrvelFilePath swf;
    CAtlString text;
    // An empty settings string asks for the defaults. Nothing has written videoplayer.properties
    // so far, and the next check finds it beside the player, so the call creates it.
    ASSERT_EQ(player->CreateSWFToWrapFLVVideo(token, swf, text, CAtlString()), S_OK);
    EXPECT_TRUE(Read(PlayerPath("videoplayer.properties")).startsWith("<xmlproperties><autoPlay>false</autoPlay>"));
    EXPECT_TRUE(Q(swf.GetFilePathString()).endsWith("/playingvideos/video/videoplayer.swf"));
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/work2/playingvideos/video/videoplayerskin.swf"));
    const QString written = QString::fromUtf8(Read(root.path() + "/work2/playingvideos/video/videoplayer.xml"));
    // The text handed back and the file beside the copied player must be the same, here with an
    // accented title to show that the file is UTF-8.
    EXPECT_EQ(written, Q(text));
    EXPECT_TRUE(written.startsWith("<xmlproperties><autoPlay>false</autoPlay>"));
    EXPECT_TRUE(written.contains(QString::fromUtf8("<title>\xC3\xA9t\xC3\xA9</title>")));
    EXPECT_TRUE(written.endsWith(QString("</contentPath></xmlproperties>")));
    EXPECT_FALSE(written.contains("movie.flv"));
    EXPECT_EQ(written.count("<skin>"), 1);

    // A token without a video behind it is a bad argument and not a failure to write.
    EXPECT_EQ(player->CreateSWFToWrapFLVVideo(L"videos/none.flv", swf, text, CAtlString()), E_INVALIDARG);
}

TEST_F(VideoPlayerTest, GivenSettingsNameTheSkinWhichMustBeThePlayersOwn)
{
    const CAtlString token = Video("clip.flv");
    COrvelFilePath swf;
    CAtlString text;
    // The skin has to lie beside the player, since the settings name it by file name alone.
    Write(PlayerPath("dark.swf"), "dark");
    // Given settings are kept except for what belongs to the video: volume and skin stay, while
    // the title "x" is replaced by "clip", taken from the file.
    ASSERT_EQ(player->CreateSWFToWrapFLVVideo(token, swf, text, L"<xmlproperties><volume>9</volume>"
                                                              L"<skin>dark.swf</skin><title>x</title></xmlproperties>"),
              S_OK);
    EXPECT_TRUE(Q(text).startsWith("<xmlproperties><volume>9</volume><skin>dark.swf</skin><title>clip</title>"));
    // The chosen skin becomes the manager's skin file, resolved in the player's folder, and is
    // copied beside the wrapped video.
    EXPECT_EQ(Q(player->GetVideoPlayerSkinFile().GetFilePathString()), PlayerPath("dark.swf"));
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/work2/playingvideos/video/dark.swf"));

    EXPECT_EQ(player->CreateSWFToWrapFLVVideo(token, swf, text, L"<xmlproperties><skin>gone.swf</skin></xmlproperties>"),
              E_FAIL);
    // The call failed over its skin, but the player had already been copied into a new folder.
    // That is video1, because video is in use from the successful call.
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/work2/playingvideos/video1/videoplayer.swf"));
    // A skin name that leads out of the player's folder fails in the same way as a skin that does
    // not exist.
    EXPECT_EQ(player->CreateSWFToWrapFLVVideo(token, swf, text,
                                              L"<xmlproperties><skin>../../../secret</skin></xmlproperties>"),
              E_FAIL);
    // Settings that cannot be parsed give E_INVALIDARG, in contrast to E_FAIL for readable
    // settings with an unusable skin.
    EXPECT_EQ(player->CreateSWFToWrapFLVVideo(token, swf, text, L"<xmlproperties"), E_INVALIDARG);
}

} // namespace

namespace {

// Leads from the test data folder, fixed at compile time, to the resources in the source tree, so
// the real files are tested and not copies.
QString ResourcesPath()
{
    return QString(FOLIOSET_TESTDATA_DIR) + "/../Source/Libraries/libFoliosetDocument/resources";
}

// Checks the shipped files themselves: the title page template must be found, be of the page
// template type and load as a page.
TEST_F(WorkingFolderImportTest, TheShippedTitlePageAndPlayerPackageServe)
{
    EXPECT_TRUE(manager->PrepareTitlePageTemplate(COrvelDirectoryPath(W(ResourcesPath() + "/Response"))));
    const COrvelFilePath item = manager->GetTitlePageTemplateFile();
    EXPECT_EQ(CGalleryItemFileHelper::GetGalleryItemType(item), GALLERY_ITEM_PAGE_TEMPLATE);
    boost::shared_ptr<CTemplateInfo> page;
    EXPECT_EQ(manager->LoadPageFromGalleryItemFile(item, page, false, false), S_OK);
    EXPECT_TRUE(page);
    // A folder without the template falls back to the program's resources.
    EXPECT_FALSE(manager->PrepareTitlePageTemplate(COrvelDirectoryPath(W(root.path()))));
    // A false result still leaves a usable path, which now points to the blue template in the
    // program's resources.
    EXPECT_TRUE(Q(manager->GetTitlePageTemplateFile().GetFilePathString())
                    .endsWith("/Resources/Response/titlepage_blue.galleryitem"));

    // The shipped properties are the defaults, word for word.
    QFile properties(ResourcesPath() + "/videoplayer/videoplayer.properties");
    ASSERT_TRUE(properties.open(QIODevice::ReadOnly));
    // The same opening text is expected of the settings that the manager writes by default, so the
    // shipped file and the built-in defaults have to change together.
    EXPECT_TRUE(properties.readAll().startsWith("<xmlproperties><autoPlay>false</autoPlay>"));
}

} // namespace
