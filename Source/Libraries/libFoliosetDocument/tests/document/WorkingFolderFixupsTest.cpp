/*
 * Tests how a working-folder manager takes files in: registering what lies on disk, importing
 * zipped packages, rewriting references in pages, and reading entry names written in a code page.
 * Test data is written below a temporary root, zipped, and handed to the manager, whose token
 * lookup and fix-up map are then checked along with the disk. The fix-up map links the steps:
 * unzipping fills it with old-to-new file tokens, page numbering adds page names, and page reading
 * applies both to links. Pages must therefore be numbered before they are read. RawZip builds
 * archives byte by byte where the entry names must not be UTF-8.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <QByteArray>

#include "FoliosetZipArchiveOEMCPHelper.h"
#include "TemplateInfo.h"
#include "WorkingFolderTestSupport.h"
#include "XMLHelper.h"
#include "ZipPlatform_icu.h"
#include "stringbuffer.h"
#include "xmlschema.h"
#include "ziphelper.h"

using namespace WorkingFolderTest;

namespace {

// Both constants display as the same word. This one ends in a plain e followed by the combining
// accent U+0301 (five QChars), the next one in the single character U+00E9 (four). QString
// compares them as unequal, so a test can tell which spelling came back.
const QString kDecomposed = QString("caf") + QChar('e') + QChar(0x0301);
const QString kComposed = QString("caf") + QChar(0x00E9);

// The reflected CRC-32 that zip headers carry, computed bit by bit. The register starts as all
// ones and is inverted at the end, so empty content gives 0.
uint32_t Crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The mask 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the
        // polynomial is applied exactly for the one bits that are shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Zip numbers are little-endian: 0x0304 is written as the bytes 04 03, whatever the byte order of
// the machine.
void Put16(QByteArray& out, uint16_t value)
{
    out.append(char(value & 0xFF)).append(char(value >> 8));
}

// The low half goes first to keep the whole number little-endian: 0x04034b50 becomes 50 4B 03 04,
// the "PK" mark that starts a local header.
void Put32(QByteArray& out, uint32_t value)
{
    Put16(out, uint16_t(value & 0xFFFF));
    Put16(out, uint16_t(value >> 16));
}

// A zip of stored entries whose names are written as the given bytes, with
// no UTF-8 mark: the form old programs write names in a DOS code page.
QByteArray RawZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    QByteArray out;
    QByteArray central;
    for (const auto& entry : entries) {
        // The offset must be read before the local header is appended, because the central record
        // has to point at the start of that header.
        const uint32_t offset = uint32_t(out.size());
        const uint32_t crc = Crc32(entry.second);
        // The local header and the central record share most of their fields in the same order, so
        // one lambda writes both. The central form adds a second version field in front and the
        // comment, disk, attribute and offset fields behind, giving 46 fixed bytes against 30. The
        // name follows directly in both.
        auto header = [&](QByteArray& to, bool centralRecord) {
            Put32(to, centralRecord ? 0x02014b50 : 0x04034b50);
            if (centralRecord)
                Put16(to, 20);
            Put16(to, 20);
            // A flag word of 0 leaves the UTF-8 bit clear and says that checksum and sizes stand
            // in the header itself. The 0 after it is the method "stored", which is why the
            // content can be appended unchanged.
            Put16(to, 0);
            Put16(to, 0);
            Put16(to, 0);
            Put16(to, 0x21);
            Put32(to, crc);
            // Compressed and uncompressed size are the same number because the entries are stored.
            // A reader finds the end of the content by them.
            Put32(to, uint32_t(entry.second.size()));
            Put32(to, uint32_t(entry.second.size()));
            Put16(to, uint16_t(entry.first.size()));
            Put16(to, 0);
            if (centralRecord) {
                Put16(to, 0);
                Put16(to, 0);
                Put16(to, 0);
                Put32(to, 0);
                Put32(to, offset);
            }
            to.append(entry.first);
        };
        // Central records are gathered in a buffer of their own while headers and contents go to
        // the output, so one pass over the entries is enough and the directory can follow the last
        // content.
        header(out, false);
        out.append(entry.second);
        header(central, true);
    }
    // Taken before the directory is appended: the end record must give the position where the
    // directory starts, not where it ends.
    const uint32_t centralOffset = uint32_t(out.size());
    out.append(central);
    // The end record names the entry count twice, for this disk and for the whole archive, which
    // are equal in a one-part zip. Both are 16 bits wide, so the helper suits small archives. The
    // closing 0 is the length of the archive comment.
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, uint16_t(entries.size()));
    Put16(out, uint16_t(entries.size()));
    Put32(out, uint32_t(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
}

// Gives the manifest text with one file element per href. The hrefs are inserted without XML
// escaping, so callers must pass names free of &, < and quotes. Leaving the namespace out changes
// nothing else, which isolates its effect in a comparison.
QByteArray Manifest(const QStringList& hrefs, bool withNamespace = true)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest";
    if (withNamespace)
        text += " xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"";
    text += "><organizations/><resources><resource identifier=\"r\">";
    for (const QString& href : hrefs)
        text += "<file href=\"" + href.toUtf8() + "\"/>";
    text += "</resource></resources></manifest>";
    return text;
}

// Adds file writing, packaging and map lookup to the shared fixture, which supplies the manager
// and the temporary root.
class WorkingFolderFixupsTest : public WorkingFolderFixture
{
protected:
    // Parent folders are made on the way, so tests can name deep paths directly. ASSERT_TRUE is
    // possible because the method returns void; it leaves this method and not the calling test.
    // The file is flushed and closed when the QFile goes out of scope.
    void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A package zipped from a folder of (relative name, content) pairs.
    COrvelFilePath Package(const QString& name, const std::vector<std::pair<QString, QByteArray>>& files)
    {
        // The ".d" keeps the source folder apart from the zip, which gets the bare name in the
        // same parent folder.
        const QString folder = root.path() + "/packages/" + name + ".d";
        for (const auto& file : files)
            Write(folder + "/" + file.first, file.second);
        const QString zip = root.path() + "/packages/" + name;
        // EXPECT_TRUE rather than ASSERT_TRUE, because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(W(folder)), COrvelFilePath(W(zip))));
        return COrvelFilePath(W(zip));
    }

    CAtlString Mapped(const CTempFileManager::FixupMap& fixups, const CAtlString& key)
    {
        CAtlString value;
        return fixups.Lookup(key, value) ? value : CAtlString(L"<none>");
    }
};

// Files are laid out on disk first and loaded in one go; then each token is looked up and compared
// with the path it should give, or with no path.
TEST_F(WorkingFolderFixupsTest, LoadingRegistersOnlyTheFilesThatPagesCanName)
{
    Write(InWork("images/pic.png"), "png");
    Write(InWork("images/.hidden.png"), "hidden");
    Write(InWork("sounds/ding.mp3"), "mp3");
    Write(InWork("videos/clip.flv"), "flv");
    Write(InWork("annotationmetadata/meta.xml"), "<m/>");
    Write(InWork("learningobjects/lo.zip"), "zip");
    Write(InWork("flash/a/movie.swf"), "swf");
    Write(InWork("flash/a/data.xml"), "<d/>");
    Write(InWork("flash/b/MOVIE.SWF"), "SWF");
    Write(InWork("flash/loose.swf"), "swf");
    Write(InWork("collada/m/model.dae"), "dae");
    Write(InWork("collada/m/README"), "readme");
    Write(InWork("html/site/index.html"), "<html/>");
    Write(InWork("images/" + kDecomposed + ".png"), "accent");
    // Loading has to come after the writes, since it is the step that registers the files found in
    // the folder.
    manager->InitializeFrom95ZipFile();

    // The rows fix which files get a token. Dot files get none. A movie needs a subfolder below
    // flash and the lower-case extension, and its data files stay unregistered. A web folder is
    // registered as the folder html/site, not as its index page. In the last row the token is
    // composed while the path keeps the decomposed spelling on disk.
    struct Case {
        QString token;
        QString path; // empty: not registered
    } const cases[] = {
        {"images/pic.png", "images/pic.png"},
        {"images/.hidden.png", ""},
        {"sounds/ding.mp3", "sounds/ding.mp3"},
        {"videos/clip.flv", "videos/clip.flv"},
        {"annotationmetadata/meta.xml", "annotationmetadata/meta.xml"},
        {"learningobjects/lo.zip", "learningobjects/lo.zip"},
        {"flash/a/movie.swf", "flash/a/movie.swf"},
        {"flash/a/data.xml", ""},
        {"flash/b/MOVIE.SWF", ""},
        {"flash/loose.swf", ""},
        {"collada/m/model.dae", "collada/m/model.dae"},
        {"collada/m/README", ""},
        {"html/site", "html/site"},
        {"images/" + kComposed + ".png", "images/" + kDecomposed + ".png"},
    };
    for (const Case& c : cases) {
        // A token that is not registered yields an empty path, which is what the rows without a
        // path check.
        const QString found = Q(manager->GetPathNameForToken(W(c.token)).GetFilePathString());
        if (c.path.isEmpty())
            EXPECT_TRUE(found.isEmpty()) << c.token.toStdString();
        else
            EXPECT_EQ(QDir::cleanPath(found), QDir::cleanPath(InWork(c.path))) << c.token.toStdString();
    }
}

// The files found on loading carry their own checksums (taken on several
// threads): a copy of the same bytes reuses the file it matches, others
// come in under a name of their own.
TEST_F(WorkingFolderFixupsTest, FilesFoundOnLoadingAreRecognisedByTheirBytes)
{
    // Sizes and contents all differ: picture 7 is 1000 + 7 * 37 = 1259 bytes of 'h'. A checksum
    // stored with the wrong file would therefore show up as a wrong token below.
    for (int i = 0; i < 12; ++i)
        Write(InWork(QString("images/picture%1.png").arg(i)), QByteArray(1000 + i * 37, char('a' + i)));
    manager->InitializeFrom95ZipFile();
    // The first, a middle and the last picture are tried. The requested name "other" must not
    // appear, because a match by content takes the token of the existing file.
    for (int i : {0, 7, 11}) {
        const COrvelFilePath same = Source(QString("same%1.png").arg(i), QByteArray(1000 + i * 37, char('a' + i)));
        EXPECT_EQ(Copy(same, L"other"), CAtlString(QString("images/picture%1.png").arg(i).toStdWString().c_str()))
            << i;
    }
    // As long as picture 7 (1259 bytes) but filled with 'z', so equal length must not count as a
    // match.
    const COrvelFilePath differing = Source("differing.png", QByteArray(1000 + 7 * 37, 'z'));
    EXPECT_EQ(Copy(differing, L"other"), CAtlString(L"images/other.png"));
}

TEST_F(WorkingFolderFixupsTest, ImportMovesFilesInUnderFreeNamesAndRecordsOnlyChangedReferences)
{
    // These two copies occupy images/ball.png and images/cat.png before the package arrives.
    Copy(Source("ball.png", "old ball"), L"ball");
    Copy(Source("cat.png", "same cat"), L"cat");
    // Put on disk without loading it afterwards in this test, so the import has to respect a taken
    // folder name that the test itself has not registered.
    Write(InWork("flash/flash/movie.swf"), "ours");
    // Every entry stands for one case: same name with other bytes, same bytes under another case,
    // free names, a taken movie folder with a companion file, a web folder, and a page.
    const COrvelFilePath package = Package("in.galleryitem", {
                                                                {"images/ball.png", "new ball"},
                                                                {"images/Cat.png", "same cat"},
                                                                {"images/free.png", "free"},
                                                                {"sounds/ding.mp3", "mp3"},
                                                                {"flash/flash/movie.swf", "theirs"},
                                                                {"flash/flash/notes.txt", "txt"},
                                                                {"html/site/index.html", "<html/>"},
                                                                {"page0.svg", "<svg/>"},
                                                            });
    CTempFileManager::FixupMap fixups;
    ASSERT_EQ(manager->UnzipAndMakeFixups(package, fixups), S_OK);

    // The name is taken by different content, so a number is added before the extension.
    EXPECT_EQ(Mapped(fixups, L"images/ball.png"), CAtlString(L"images/ball(1).png"));
    // Tokens are case-sensitive: the twin found under another case must
    // still be written into the pages.
    EXPECT_EQ(Mapped(fixups, L"images/Cat.png"), CAtlString(L"images/cat.png"));
    // A file that keeps its token gets no entry, because the pages that name it need no change.
    EXPECT_EQ(Mapped(fixups, L"images/free.png"), CAtlString(L"<none>"));
    EXPECT_EQ(Mapped(fixups, L"sounds/ding.mp3"), CAtlString(L"<none>"));
    // For a movie the folder is renamed and not the file, as the files beside it must stay next to
    // it under their own names. notes.txt moves along but gets no entry: the count of 3 covers the
    // ball, the cat and the movie.
    EXPECT_EQ(Mapped(fixups, L"flash/flash/movie.swf"), CAtlString(L"flash/flash1/movie.swf"));
    EXPECT_EQ(Mapped(fixups, L"html/site"), CAtlString(L"<none>"));
    EXPECT_EQ(fixups.GetCount(), 3u);

    EXPECT_TRUE(QFileInfo::exists(InWork("flash/flash1/notes.txt")));
    // Imported files must be registered as well as moved, whether they were renamed or kept their
    // names.
    EXPECT_FALSE(manager->GetPathNameForToken(L"flash/flash1/movie.swf").IsEmptyPath());
    EXPECT_FALSE(manager->GetPathNameForToken(L"html/site").IsEmptyPath());
    EXPECT_FALSE(manager->GetPathNameForToken(L"images/free.png").IsEmptyPath());
    // The page stays for the caller.
    EXPECT_TRUE(QFileInfo::exists(InWork("fixupscratch/page0.svg")));
}

// Both sides use collada/m/model.dae with different contents. The import must leave the first
// file's bytes alone, put its own into collada/m1, and register and map that new token.
TEST_F(WorkingFolderFixupsTest, ImportedModelsNeverOverwriteAModelOfTheSameFolderName)
{
    Write(InWork("collada/m/model.dae"), "ours");
    manager->InitializeFrom95ZipFile();
    const COrvelFilePath package = Package("models.folioset", {{"collada/m/model.dae", "theirs"}});
    CTempFileManager::FixupMap fixups;
    ASSERT_EQ(manager->UnzipAndMakeFixups(package, fixups), S_OK);
    QFile ours(InWork("collada/m/model.dae"));
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
    EXPECT_EQ(ours.readAll(), QByteArray("ours"));
    EXPECT_EQ(Mapped(fixups, L"collada/m/model.dae"), CAtlString(L"collada/m1/model.dae"));
    EXPECT_EQ(QDir::cleanPath(Q(manager->GetPathNameForToken(L"collada/m1/model.dae").GetFilePathString())),
              QDir::cleanPath(InWork("collada/m1/model.dae")));
}

// One source exists but is no archive, the other does not exist. Both calls share one map, which
// must still be empty at the end, so a failed import leaves no entries behind.
TEST_F(WorkingFolderFixupsTest, AnUnreadablePackageIsAFailureNotAnEmptyImport)
{
    CTempFileManager::FixupMap fixups;
    EXPECT_TRUE(FAILED(manager->UnzipAndMakeFixups(Source("broken.galleryitem", "not a zip"), fixups)));
    EXPECT_TRUE(FAILED(manager->UnzipAndMakeFixups(COrvelFilePath(W(root.path() + "/missing.zip")), fixups)));
    EXPECT_TRUE(fixups.IsEmpty());
}

// Page text is parsed, one pass is run over the root element, and the attributes are read back.
// The entries cover xlink:href, soundtoken, metadatatoken and shortcut.
TEST_F(WorkingFolderFixupsTest, ReferencesAreRewrittenInEveryElementAndAttributeThatNamesAFile)
{
    TiXmlDocument doc;
    doc.Parse("<svg><image xlink:href=\"images/a.png\" soundtoken=\"sounds/s.mp3\"/>"
              "<g><text shortcut=\"PAGE://page1.svg\" metadatatoken=\"annotationmetadata/m.xml\"/>"
              "<text shortcut=\"http://page1.svg\"/><image xlink:href=\"images/other.png\"/></g></svg>");
    CTempFileManager::FixupMap fixups;
    fixups.SetAt(L"images/a.png", L"images/a(1).png");
    fixups.SetAt(L"sounds/s.mp3", L"sounds/s(1).mp3");
    fixups.SetAt(L"annotationmetadata/m.xml", L"annotationmetadata/m(1).xml");
    fixups.SetAt(L"page1.svg", L"page5.svg");
    EXPECT_EQ(manager->OrvelGalleryFixup(doc.RootElement(), fixups), S_OK);

    TiXmlElement* image = doc.RootElement()->FirstChildElement("image");
    // The second half of the sample sits inside a group, so the pass has to descend beyond the
    // direct children of the root.
    TiXmlElement* group = doc.RootElement()->FirstChildElement("g");
    TiXmlElement* link = group->FirstChildElement("text");
    EXPECT_STREQ(image->Attribute("xlink:href"), "images/a(1).png");
    EXPECT_STREQ(image->Attribute("soundtoken"), "sounds/s(1).mp3");
    // The map holds the bare name page1.svg; the scheme is recognised in upper case too and is
    // written back in lower case.
    EXPECT_STREQ(link->Attribute("shortcut"), "page://page5.svg");
    EXPECT_STREQ(link->Attribute("metadatatoken"), "annotationmetadata/m(1).xml");
    // The text after the scheme equals a key of the map, yet the link must stay, because it does
    // not use the page scheme.
    EXPECT_STREQ(link->NextSiblingElement("text")->Attribute("shortcut"), "http://page1.svg");
    EXPECT_STREQ(group->FirstChildElement("image")->Attribute("xlink:href"), "images/other.png");
}

// Each row runs a list of imported names against a document that already has page0.svg and
// page1.svg. In the second row page1 becomes page2, which then counts as used, so the imported
// page2 has to become page3.
TEST_F(WorkingFolderFixupsTest, ImportedPagesTakeFreeBarePageNames)
{
    struct Case {
        std::vector<const wchar_t*> imported;
        std::vector<const wchar_t*> expected; // the name each ends with
    } const cases[] = {
        {{L"page1.svg"}, {L"page2.svg"}},
        {{L"page1.svg", L"page2.svg"}, {L"page2.svg", L"page3.svg"}},
        {{L"Page7.SVG"}, {L"page7.svg"}},
        // Names that would become file names as written are numbered.
        {{L"../evil.svg", L"page1.svg/x", L"pagex.svg"}, {L"page2.svg", L"page3.svg", L"page4.svg"}},
    };
    for (const Case& c : cases) {
        // Built anew for every row, because checkPageForDuplicate records the names it hands out
        // here and one row's pages would shift the numbers of the next.
        CAtlMap<CAtlString, bool> used;
        used.SetAt(L"page0.svg", true);
        used.SetAt(L"page1.svg", true);
        CAtlMap<CAtlString, CAtlString> fixups;
        for (const wchar_t* name : c.imported)
            checkPageForDuplicate(name, fixups, used);
        for (size_t i = 0; i < c.imported.size(); ++i) {
            // The map is searched by the lower-case name, and that name is also the expected
            // result when there is no entry: Page7.SVG is free and ends as page7.svg.
            CAtlString lower = c.imported[i];
            lower.MakeLower();
            CAtlString mapped = lower;
            // A failed lookup leaves mapped as it was, so a page without an entry stands for
            // itself.
            fixups.Lookup(lower, mapped);
            EXPECT_EQ(mapped, CAtlString(c.expected[i])) << Q(lower).toStdString();
        }
    }
}

// Walks through the order an importer follows: unzip, choose free page names, then read the pages
// with the finished map.
TEST_F(WorkingFolderFixupsTest, APageReadFromThePackageCarriesItsNewNameAndRewrittenLinksOnce)
{
    const QByteArray first = "<svg width=\"800\" height=\"600\"><text shortcut=\"page://page2.svg\"/></svg>";
    const COrvelFilePath package =
        Package("pages.folioset", {{"page1.svg", first},
                                   {"page2.svg", "<svg width=\"800\" height=\"600\"/>"},
                                   {"Page7.SVG", "<svg width=\"800\" height=\"600\"/>"}});
    CTempFileManager::FixupMap fixups;
    ASSERT_EQ(manager->UnzipAndMakeFixups(package, fixups), S_OK);
    // With page0 and page1 taken, the two calls below map page1 to page2 and page2 to page3. The
    // new name of one page is thus the old name of another, which would expose a link rewritten
    // twice.
    CAtlMap<CAtlString, bool> used;
    used.SetAt(L"page0.svg", true);
    used.SetAt(L"page1.svg", true);
    checkPageForDuplicate(L"page1.svg", fixups, used);
    checkPageForDuplicate(L"page2.svg", fixups, used);

    boost::shared_ptr<TiXmlDocument> doc(new TiXmlDocument());
    ASSERT_EQ(manager->FixupPageInFixupFolder(COrvelFilePath(W(InWork("fixupscratch/page1.svg"))), fixups, doc), S_OK);
    // page2 -> page3, not followed on through page1's entry.
    EXPECT_STREQ(doc->RootElement()->FirstChildElement("text")->Attribute("shortcut"), "page://page3.svg");

    // fixupPageName appends the page it reads to the array, so the array keeps the order of the
    // calls, and a page that cannot be found adds no element.
    CTemplateInfoArray pages;
    manager->fixupPageName(L"page1.svg", fixups, pages, false);
    manager->fixupPageName(L"page2.svg", fixups, pages, false);
    manager->fixupPageName(L"page9.svg", fixups, pages, false); // not there: skipped
    checkPageForDuplicate(L"Page7.SVG", fixups, used);
    manager->fixupPageName(L"Page7.SVG", fixups, pages, false);
    ASSERT_EQ(pages.GetCount(), 3u);
    // The stored pages carry their new names, not those they had in the package.
    EXPECT_EQ(pages[0]->m_PageId, CAtlString(L"page2.svg"));
    EXPECT_EQ(pages[1]->m_PageId, CAtlString(L"page3.svg"));
    // Saved page names are lower case.
    EXPECT_EQ(pages[2]->m_PageId, CAtlString(L"page7.svg"));

    // Without fix-ups the page is left exactly as read.
    CTempFileManager::FixupMap none;
    boost::shared_ptr<TiXmlDocument> plain(new TiXmlDocument());
    // The same file gave page3.svg above and gives page2.svg here, so fixing up changes the parsed
    // document and not the file in the scratch folder.
    ASSERT_EQ(manager->FixupPageInFixupFolder(COrvelFilePath(W(InWork("fixupscratch/page1.svg"))), none, plain), S_OK);
    EXPECT_STREQ(plain->RootElement()->FirstChildElement("text")->Attribute("shortcut"), "page://page2.svg");
    EXPECT_TRUE(FAILED(manager->FixupPageInFixupFolder(COrvelFilePath(W(InWork("fixupscratch/nothing.svg"))), none, plain)));
}

// Three objects share one movie. The two directly below the given element get copies in
// flash/flash and flash/flash1; the one inside the group keeps its reference, so the pass does not
// descend.
TEST_F(WorkingFolderFixupsTest, EachPastedFlashObjectGetsAFolderOfItsOwn)
{
    Write(InWork("flash/a/movie.swf"), "swf");
    Write(InWork("flash/a/extra.bin"), "bin");
    manager->InitializeFrom95ZipFile();
    TiXmlDocument doc;
    doc.Parse("<objects><flash xlink:href=\"flash/a/movie.swf\"/><flash xlink:href=\"flash/a/movie.swf\"/>"
              "<g><flash xlink:href=\"flash/a/movie.swf\"/></g></objects>");
    manager->CreateNewFoldersForFlashFiles(doc.RootElement());
    TiXmlElement* first = doc.RootElement()->FirstChildElement("flash");
    EXPECT_STREQ(first->Attribute("xlink:href"), "flash/flash/movie.swf");
    EXPECT_STREQ(first->NextSiblingElement("flash")->Attribute("xlink:href"), "flash/flash1/movie.swf");
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("g")->FirstChildElement("flash")->Attribute("xlink:href"),
                 "flash/a/movie.swf");
    // The whole folder is copied, since a movie may need the files beside it, and the original
    // stays for the objects that still refer to it.
    EXPECT_TRUE(QFileInfo::exists(InWork("flash/flash/extra.bin")));
    EXPECT_TRUE(QFileInfo::exists(InWork("flash/a/movie.swf")));
    EXPECT_FALSE(manager->GetPathNameForToken(L"flash/flash1/movie.swf").IsEmptyPath());
}

// Two names are tied to fixed files at the root: "assessment" gives assessment.xml and "metadata"
// gives metadata.rdf.
TEST_F(WorkingFolderFixupsTest, AssessmentAndMetadataLandAtTheRootUnderTheirFixedNames)
{
    Tallix::XmlDocumentPtr xml =
        Tallix::XmlSchema::NewDoc(Tallix::U16(u"<assessment><item/></assessment>"));
    ASSERT_TRUE(xml);
    CAtlString token;
    // The name is compared with regard to case. With the capital letter the call is refused and no
    // file may appear.
    EXPECT_EQ(manager->InsertAssessmentXml(xml, L"Assessment", token), E_UNEXPECTED);
    EXPECT_FALSE(QFileInfo::exists(InWork("assessment.xml")));

    // The second round stores the same document over the existing file, and must give the same
    // token and not a numbered one.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(manager->InsertAssessmentXml(xml, L"assessment", token), S_OK);
        EXPECT_EQ(token, CAtlString(L"assessment.xml"));
        // Storing it again must not delete the document's own copy.
        EXPECT_TRUE(QFileInfo::exists(InWork("assessment.xml")));
    }
    // Even with the same bytes as the assessment, the metadata keeps its
    // own file.
    ASSERT_EQ(manager->InsertAssessmentXml(xml, L"metadata", token), S_OK);
    EXPECT_EQ(token, CAtlString(L"metadata.rdf"));
    EXPECT_TRUE(QFileInfo::exists(InWork("metadata.rdf")));
    EXPECT_FALSE(QDir(InWork("annotationmetadata")).entryList(QDir::Files).contains("assessment.xml"));
}

TEST_F(WorkingFolderFixupsTest, ModelResourcesAreCopiedIntoDeepFoldersThatStayInside)
{
    const COrvelFilePath texture = Source("wood.png", "wood");
    // The two arrays run in parallel: the file at an index goes into the subfolder at the same
    // index, so they must be filled in step.
    CAtlArray<CAtlString> subPaths;
    CAtlArray<CAtlString> files;
    subPaths.Add(L"textures");
    files.Add(texture.GetFilePathString());
    subPaths.Add(L"../../outside");
    files.Add(texture.GetFilePathString());
    // One refused entry makes the whole call fail, yet the entry before it has already been copied
    // and stays, as the next check shows. A failure therefore does not mean that nothing was
    // written.
    EXPECT_TRUE(FAILED(manager->AddDeepLevelSubFoldersAndFiles(L"collada", L"m", subPaths, files, true)));
    EXPECT_TRUE(QFileInfo::exists(InWork("collada/m/textures/wood.png")));
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/outside"));
    COrvelFilePath found;
    // The copied texture can be found by its token, which includes the subfolder.
    EXPECT_TRUE(manager->Query3DResourceFileByToken(L"collada/m/textures/wood.png", found));
}

// ---- entry names in a code page -------------------------------------------

class ZipCodePageTest : public WorkingFolderFixupsTest
{
protected:
    // Serves as a recognisable address to compare with; its effect on the code page plays no part
    // in these tests.
    static void Marker(void*, const char*, int, UINT& codePage) { codePage = 1; }

    // SetOEMCPLookupProc exchanges its arguments with the installed values, so the current
    // function can be read only by installing null and putting the old one back.
    ZipPlatform::OEMCPLookupProc Installed()
    {
        ZipPlatform::OEMCPLookupProc proc = nullptr;
        void* context = nullptr;
        ZipPlatform::SetOEMCPLookupProc(proc, context);
        // A copy is handed back because the second exchange overwrites its argument with null,
        // while proc must still hold the answer.
        ZipPlatform::OEMCPLookupProc back = proc;
        ZipPlatform::SetOEMCPLookupProc(back, context);
        return proc;
    }

    COrvelFilePath WriteZip(const QString& name, const QByteArray& bytes)
    {
        const QString path = root.path() + "/" + name;
        Write(path, bytes);
        return COrvelFilePath(W(path));
    }
};

// Compares an archive without a manifest, one whose manifest lacks the namespace, and one with it.
// The first two must give no names; the third gives both of its hrefs, with the accent composed
// although the manifest spells it decomposed.
TEST_F(ZipCodePageTest, NamesComeFromTheNamespacedManifestOnly)
{
    const COrvelFilePath plain = WriteZip("plain.zip", RawZip({{"a.txt", "a"}}));
    const COrvelFilePath foreign =
        WriteZip("foreign.zip", RawZip({{"imsmanifest.xml", Manifest({"a.png"}, false)}}));
    const COrvelFilePath accented = WriteZip(
        "accented.zip", RawZip({{"imsmanifest.xml", Manifest({"images/" + kDecomposed + ".png", "page0.svg"})}}));
    {
        CFoliosetZipArchiveOEMCPHelper helper(plain);
        EXPECT_EQ(helper.GetNameCount(), 0);
    }
    {
        CFoliosetZipArchiveOEMCPHelper helper(foreign);
        EXPECT_EQ(helper.GetNameCount(), 0);
    }
    CFoliosetZipArchiveOEMCPHelper helper(accented);
    ASSERT_EQ(helper.GetNameCount(), 2);
    EXPECT_EQ(QString::fromWCharArray(helper.GetName(0)), "images/" + kComposed + ".png");
}

TEST_F(ZipCodePageTest, TheManifestReaderLoadsNoOutsideEntity)
{
    const QString secret = root.path() + "/secret.txt";
    Write(secret, "SECRET");
    // The entity points at a local file and is used inside an href, so loading it would put the
    // file's text into a name.
    const QByteArray manifest = "<?xml version=\"1.0\"?><!DOCTYPE manifest [<!ENTITY leak SYSTEM \"file://" +
                                secret.toUtf8() +
                                "\">]><manifest xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"><resources>"
                                "<resource><file href=\"a&leak;.png\"/></resource></resources></manifest>";
    CFoliosetZipArchiveOEMCPHelper helper(WriteZip("entity.zip", RawZip({{"imsmanifest.xml", manifest}})));
    // Passes whether the reader rejects the manifest and gives no names or gives a name without
    // the entity; just the file's text appearing in a name is a failure.
    for (int i = 0; i < helper.GetNameCount(); ++i)
        EXPECT_FALSE(QString::fromWCharArray(helper.GetName(i)).contains("SECRET"));
}

TEST_F(ZipCodePageTest, HelpersNestAndPutBackWhatTheyReplaced)
{
    ZipPlatform::OEMCPLookupProc marker = &ZipCodePageTest::Marker;
    void* context = nullptr;
    // After this exchange marker and context hold what was installed before the test. The last
    // line needs them to restore that state for the tests that follow.
    ZipPlatform::SetOEMCPLookupProc(marker, context);
    const COrvelFilePath zip = WriteZip("plain.zip", RawZip({{"a.txt", "a"}}));
    {
        CFoliosetZipArchiveOEMCPHelper outer(zip);
        EXPECT_EQ(Installed(), &CFoliosetZipArchiveOEMCPHelper::LookupProc);
        {
            CFoliosetZipArchiveOEMCPHelper inner(zip);
            EXPECT_EQ(Installed(), &CFoliosetZipArchiveOEMCPHelper::LookupProc);
        }
        // Ending the inner helper must bring back the outer one's lookup and not Marker, which was
        // installed before both and returns when the outer helper ends.
        EXPECT_EQ(Installed(), &CFoliosetZipArchiveOEMCPHelper::LookupProc);
    }
    EXPECT_EQ(Installed(), &ZipCodePageTest::Marker);
    ZipPlatform::SetOEMCPLookupProc(marker, context);
}

TEST_F(ZipCodePageTest, AnImportedPackageWithCyrillicNamesInDosCodePageKeepsThem)
{
    // "images/мяч.png" in code page 866, which is no valid UTF-8.
    const QString name = QString("images/") + QChar(0x043C) + QChar(0x044F) + QChar(0x0447) + ".png";
    // 0xAC can only continue a UTF-8 sequence and not begin one, so these bytes cannot be read as
    // UTF-8 by accident.
    const QByteArray raw = QByteArray("images/") + char(0xAC) + char(0xEF) + char(0xE7) + ".png";
    // The manifest spells the name in UTF-8 while the entry carries the raw bytes, so the import
    // has both forms of the same name.
    const COrvelFilePath package = WriteZip(
        "cyrillic.galleryitem", RawZip({{"imsmanifest.xml", Manifest({name})}, {raw, "ball"}, {"page0.svg", "<svg/>"}}));
    CTempFileManager::FixupMap fixups;
    ASSERT_EQ(manager->UnzipAndMakeFixups(package, fixups), S_OK);
    // The name was free, so an entry here would mean that the import had altered it.
    EXPECT_TRUE(fixups.IsEmpty());
    EXPECT_TRUE(QFileInfo::exists(InWork(name)));
    EXPECT_FALSE(manager->GetPathNameForToken(W(name)).IsEmptyPath());
}

} // namespace
