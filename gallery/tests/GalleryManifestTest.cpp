// Manifests opened from and saved into their stored forms: folders,
// package archives, legacy collections and XML descriptions; the
// description's document as written and as read; the placeholder for a
// location that cannot be opened; look-ups; the manifest list.
#include "Gallery.h"
#include "GalleryFileStamp.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "ORVELSax.h"
#include "ORVELSaxOpenXmlHandler.h"
#include "createorvelxmlwriter.h"
#include "orvelfileutils.h"
#include "ziphelper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <zlib.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Gives a file a known time in whole seconds, so tests can put one file before or after another
// without waiting. Access time is set along with it.
void SetModificationTime(const QString& path, time_t seconds)
{
    struct utimbuf times;
    times.actime = seconds;
    times.modtime = seconds;
    ASSERT_EQ(0, ::utime(path.toUtf8().constData(), &times)) << path.toStdString();
}

// Gives 0 when the file cannot be examined.
time_t ModificationTime(const QString& path)
{
    struct stat info;
    return ::stat(path.toUtf8().constData(), &info) == 0 ? info.st_mtime : 0;
}

std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

// Keeps all files of a test below one temporary folder, with the home folder inside it. SaveSample
// leaves the description of its tree in expected, and tests compare this with what they read back.
class ManifestFiles : public ::testing::Test
{
protected:
    ManifestFiles() : home(root.path() + "/home")
    {
        QDir().mkpath(root.path() + "/home");
    }

    QString Path(const QString& relative) const { return root.path() + "/" + relative; }

    // The sample tree saved as a package at folder/imsmanifest.xml, with
    // its content files beside it.
    QString SaveSample(const QString& folder)
    {
        QDir().mkpath(Path(folder) + "/plants");
        // Each content file holds its own relative path as text, so a copy shows which file it
        // came from. The copied rose file, for instance, reads "plants/rose.galleryitem".
        for (const char* file : {"plants/rose.galleryitem", "oak.galleryitem", "tulip.galleryitem", "old.galleryitem"})
            PutFile(Path(folder) + "/" + file, file);
        const QString xml = Path(folder) + "/imsmanifest.xml";
        TestTree tree(Wide(xml).c_str());
        FillSampleTree(tree);
        // Taken from the tree in memory before it is saved, so it does not depend on the writer or
        // the reader.
        expected = DescribeTree(tree.manifest);
        EXPECT_EQ(S_OK, tree.manifest->SaveAs(Wide(xml).c_str(), false));
        return xml;
    }

    // Declared before home, which takes its path from it.
    QTemporaryDir root;
    ScopedHome home;
    std::wstring expected;
};

// --- The document as written -------------------------------------------------------

std::string DocumentOf(CGalleryManifest* manifest, const QTemporaryDir& folder)
{
    const QString xml = folder.path() + "/doc/imsmanifest.xml";
    // The folder has to be made first, because saving a description does not create the folder it
    // goes into.
    QDir().mkpath(folder.path() + "/doc");
    EXPECT_EQ(S_OK, manifest->SaveAs(xml.toStdWString().c_str(), false));
    return ReadBytes(xml);
}

TEST(ManifestDocument, AnEmptyPackageNumbersItsPartsAndClosesThemInPlace)
{
    QTemporaryDir folder;
    TestTree tree;
    const std::string document = DocumentOf(tree.manifest, folder);
    // Compared byte for byte, so the order of the attributes and of the namespaces is part of what
    // is checked.
    const std::string opening =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<manifest identifier=\"id1\" version=\"2006-01\" "
        "orvelgallery:filesource=\"Orvel Folioset Linux Version 1.0.92.0\" "
        "xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\" xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_v1p3\" "
        "xmlns:lom=\"http://ltsc.ieee.org/xsd/LOM\" xmlns:orvelgallery=\"" +
        std::string(CGalleryMetadata::GalleryNamespace) +
        "\"><metadata><schema>ADL SCORM</schema><schemaversion>CAM 1.3</schemaversion><lom:lom>";
    EXPECT_EQ(opening, document.substr(0, opening.size()));
    // Numbering goes on without an organization: the manifest is id1, and the default already
    // names id2, the number that the first organization would get.
    const std::string closing = "</lom:lom></metadata><organizations default=\"id2\"/><resources/></manifest>";
    // Stops the test if the document is shorter than its expected end. The sizes are unsigned, so
    // the subtraction below would otherwise wrap round to a huge position.
    ASSERT_GE(document.size(), closing.size());
    EXPECT_EQ(closing, document.substr(document.size() - closing.size()));
    // No version strings, no element for them.
    EXPECT_EQ(std::string::npos, document.find("stringversions"));
}

TEST(ManifestDocument, ItemsAndResourcesTakeTheirNumbersInDocumentOrder)
{
    QTemporaryDir folder;
    TestTree tree;
    // An empty text is written as a byte order mark, the three bytes EF BB BF, and not as an empty
    // element. The folder without a title below gets the same mark.
    EXPECT_EQ(S_OK, tree.manifest->GetStringVersions()->Add(L"en", L""));
    CGalleryOrganization* organization = tree.AddOrganization(L"o", L"Org");
    CGalleryActivity* folderNode = tree.AddFolder(organization, nullptr, L"f");
    // The angle brackets and the ampersand must come out escaped, in element text as well as in
    // both href attributes.
    tree.AddFile(folderNode, L"i", L"Item <1>", L"a&b.galleryitem");
    const std::string document = DocumentOf(tree.manifest, folder);

    // The manifest takes id1, so the organization is id2, the folder id3 and the file item id4.
    // The item's resource is numbered together with it as id5, although it is written much later.
    const std::vector<std::string> inOrder = {
        "<orvelgallery:stringversions><lom:string language=\"en\">\xEF\xBB\xBF</lom:string>"
        "</orvelgallery:stringversions><metadata>",
        "<organizations default=\"id2\"><organization identifier=\"id2\" orvelgallery:readonly=\"false\">"
        "<title>Org</title><item identifier=\"id3\"><title>\xEF\xBB\xBF</title>",
        "<item identifier=\"id4\" identifierref=\"id5\"><title>Item &lt;1&gt;</title><metadata><lom:lom>",
        "<resources><resource identifier=\"id5\" type=\"webcontent\" adlcp:scormType=\"asset\" "
        "href=\"a&amp;b.galleryitem\"><file href=\"a&amp;b.galleryitem\"/></resource></resources></manifest>",
    };
    size_t at = 0;
    for (const std::string& part : inOrder) {
        // The search goes on from the end of the part before, so a part that stands too early in
        // the document is not found.
        const size_t found = document.find(part, at);
        ASSERT_NE(std::string::npos, found) << part << "\nin\n" << document;
        at = found + part.size();
    }
}

TEST(ManifestDocument, AFailingWriterStopsTheDocumentAtOnce)
{
    // A writer whose calls fail from the n-th on: the document's answer is
    // that failure, and nothing is written after it.
    struct FailingWriter : CMyStringWriter {
        HRESULT startElement(const char* name) override
        {
            // The count goes up before it is compared, so the refused call is counted too. With
            // failAt 2 the first element is written and the second one fails.
            return ++calls >= failAt ? E_OUTOFMEMORY : CMyStringWriter::startElement(name);
        }
        int calls = 0;
        int failAt = 0;
    };
    TestTree tree;
    FillSampleTree(tree);
    // The sample has to write at least 40 elements for the last case to fail at all. The numbers
    // spread the failure from the very first element to the inside of the tree.
    for (int failAt : {1, 2, 5, 40}) {
        FailingWriter writer;
        writer.failAt = failAt;
        EXPECT_EQ(E_OUTOFMEMORY, tree.manifest->WriteXmlDocument(&writer)) << failAt;
        // A count above failAt would mean that the writer was called again after it had failed.
        // The result has to be the writer's own code, not a general failure.
        EXPECT_EQ(failAt, writer.calls) << failAt;
    }
}


// --- The document as read ------------------------------------------------------------

HRESULT ReadDocument(const std::string& xml, CGalleryManifest* manifest,
                     IGalleryManifestOpenObserver* observer = nullptr)
{
    // The handler fills the manifest while the parser goes through the bytes in memory, so no file
    // takes part and the tests can feed any text.
    ORVELSaxOpenXmlHandler handler(manifest, observer);
    return ORVELSax::ReadXml(xml.data(), static_cast<uint32_t>(xml.size()), &handler);
}

// A package of one organization around the given items, with its resources.
std::string Package(const std::string& organizationAttributes, const std::string& items,
                    const std::string& resources = "", const std::string& organizationMetadata = "")
{
    // The title is padded with spaces to show trimming. Items stand before the organization's
    // metadata, and resources after all items, so a reader has to hold back what it cannot settle
    // yet.
    return "<?xml version=\"1.0\"?><manifest identifier=\"id1\"><metadata><lom:lom/></metadata>"
           "<organizations default=\"id2\"><organization identifier=\"org\" " +
           organizationAttributes + "><title> Org title </title>" + items + "<metadata>" + organizationMetadata +
           "</metadata></organization></organizations><resources>" + resources + "</resources></manifest>";
}

// An item with an identifierref is a file, and one without is a folder. The title has leading
// spaces on purpose, and lom goes in as raw markup.
std::string FileItem(const char* identifier, const char* reference, const std::string& lom = "")
{
    return std::string("<item identifier=\"") + identifier + "\" identifierref=\"" + reference +
           "\"><title>  Item " + identifier + "</title><metadata>" + lom + "</metadata></item>";
}

// File items are only accepted inside a folder, so most documents here wrap them in this one.
std::string FolderItem(const std::string& inside)
{
    return "<item identifier=\"folder\"><title>Folder</title>" + inside + "<metadata/></item>";
}

std::string Resource(const char* identifier, const char* href)
{
    return std::string("<resource identifier=\"") + identifier + "\" href=\"" + href + "\"><file href=\"" + href +
           "\"/></resource>";
}

TEST(ManifestReading, TitlesFallBackToTheTitleElementAndAreTrimmed)
{
    Manifest m;
    // Three titles in one document: item a has no LOM title, item b has one of its own in two
    // strings, and the organization has an empty one.
    const std::string xml = Package(
        "", FolderItem(FileItem("a", "r1") +
                       FileItem("b", "r2", "<lom:lom><lom:general><lom:title><lom:string>  Own"
                                           "</lom:string><lom:string language=\"de\">\xEF\xBB\xBF</lom:string>"
                                           "</lom:title></lom:general></lom:lom>")),
        Resource("r1", "a.galleryitem") + Resource("r2", "b.galleryitem"),
        "<lom:lom><lom:general><lom:title></lom:title></lom:general></lom:lom>");
    ASSERT_EQ(S_OK, ReadDocument(xml, m.p));
    const CGalleryOrganization* organization = m->GetOrganizations()->GetAt(0);
    const CGalleryActivity* folder = organization->GetActivities()->GetAt(0);
    // A file item without a LOM title takes its "title" text under "en".
    EXPECT_EQ(L"en", WideOf(folder->GetFiles()->GetAt(0)->GetMetadata()->GetTitle()->GetLanguageAt(0)));
    EXPECT_EQ(L"Item a", WideOf(folder->GetFiles()->GetAt(0)->GetTitle()));
    // A string without a language is stored under "en", its leading white
    // space dropped; a marker alone reads as empty.
    const CGalleryLanguageStringCollection* own = folder->GetFiles()->GetAt(1)->GetMetadata()->GetTitle();
    ASSERT_EQ(2u, own->GetCount());
    EXPECT_EQ(L"en", WideOf(own->GetLanguageAt(0)));
    EXPECT_EQ(L"Own", WideOf(own->GetStringAt(0)));
    EXPECT_EQ(L"", WideOf(own->GetStringAt(1)));
    // An empty "lom:title" of the organization takes the last "title" read
    // before its metadata: that of the last item.
    EXPECT_EQ(L"Item b", WideOf(organization->GetTitle()));
}

TEST(ManifestReading, ReadOnlyOnlyForExactlyTrue)
{
    // The value is compared as it stands: other cases, "1" and a trailing space all count as
    // writable, and so does a missing attribute.
    const struct {
        const char* attribute;
        bool readOnly;
    } cases[] = {{"orvelgallery:readonly=\"true\"", true},  {"orvelgallery:readonly=\"TRUE\"", false},
                 {"orvelgallery:readonly=\"1\"", false},    {"orvelgallery:readonly=\"false\"", false},
                 {"", false},                               {"orvelgallery:readonly=\"true \"", false}};
    for (const auto& c : cases) {
        Manifest m;
        ASSERT_EQ(S_OK, ReadDocument(Package(c.attribute, ""), m.p)) << c.attribute;
        EXPECT_EQ(c.readOnly, m->GetOrganizations()->GetAt(0)->GetReadOnly()) << c.attribute;
        // The whole set of actions follows from the one organization. The read-only value is the
        // writable one less the bits 0x4008.
        EXPECT_EQ(c.readOnly ? 0x1040u : 0x5048u, m->GetActions()) << c.attribute;
    }
}

TEST(ManifestReading, HrefsComeFromTheResourceTheItemNames)
{
    Manifest m;
    // Two items share one resource, and the resources stand in another order than the items.
    // Matching by position would give the wrong files.
    ASSERT_EQ(S_OK, ReadDocument(Package("", FolderItem(FileItem("a", "shared") + FileItem("b", "shared") +
                                                         FileItem("c", "own")),
                                         Resource("own", "c.galleryitem") + Resource("shared", "x/ab.galleryitem")),
                                 m.p));
    const CGalleryFileCollection* files = m->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0)->GetFiles();
    ASSERT_EQ(3u, files->GetCount());
    EXPECT_EQ(L"x/ab.galleryitem", WideOf(files->GetAt(0)->GetHref()));
    EXPECT_EQ(L"x/ab.galleryitem", WideOf(files->GetAt(1)->GetHref()));
    EXPECT_EQ(L"c.galleryitem", WideOf(files->GetAt(2)->GetHref()));
}

TEST(ManifestReading, IdentifiersAndLomFieldsOfTheInlineMetadata)
{
    Manifest m;
    // The values carry small traps: leading space before the sort key, a version made of a byte
    // order mark only, and an entry that differs from the item's attribute.
    const std::string lom =
        "<lom:lom><lom:general><lom:identifier><lom:entry>http://example.org/real</lom:entry></lom:identifier>"
        "<gallery:sortkey><lom:string> 0042</lom:string></gallery:sortkey>"
        "<orvelgallery:originalid>orig</orvelgallery:originalid></lom:general>"
        "<lom:technical><lom:format>image/png</lom:format><lom:requirement><lom:orComposite>"
        "<lom:type><lom:value>browser</lom:value></lom:type><lom:name><lom:value>folioset</lom:value></lom:name>"
        "<lom:minimumVersion>9.5</lom:minimumVersion><lom:maximumVersion>11.*</lom:maximumVersion>"
        "</lom:orComposite></lom:requirement></lom:technical>"
        "<lom:lifeCycle><gallery:creationdate>2011-03-05</gallery:creationdate>"
        "<lom:version><lom:string>\xEF\xBB\xBF</lom:string></lom:version></lom:lifeCycle></lom:lom>";
    ASSERT_EQ(S_OK, ReadDocument(Package("", FolderItem(FileItem("attribute-id", "r", lom)), Resource("r", "f")), m.p));
    const CGalleryMetadata* file =
        m->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0)->GetFiles()->GetAt(0)->GetMetadata();
    // The LOM entry replaces "attribute-id", which the item element gave first.
    EXPECT_EQ(L"http://example.org/real", WideOf(file->GetIdentifier()));
    EXPECT_EQ(L"0042", WideOf(file->GetSortOverride()));
    EXPECT_EQ(L"orig", WideOf(file->GetOriginalId()));
    EXPECT_EQ(L"image/png", WideOf(file->GetFormat()));
    // The version limits are stored under the name from the requirement, so "folioset" is the key
    // to both. They stay plain text, as the "11.*" shows.
    EXPECT_EQ(L"9.5", WideOf(file->GetMinimumRequirements()->GetString(L"folioset")));
    EXPECT_EQ(L"11.*", WideOf(file->GetMaximumRequirements()->GetString(L"folioset")));
    EXPECT_EQ(LocalTime(2011, 3, 5), file->GetCreationDateTime());
    EXPECT_TRUE(CGallery::IsEmptyString(file->GetVersion()));
    // Without a LOM entry an item keeps its attribute's identifier.
    EXPECT_EQ(L"folder", WideOf(m->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0)->GetIdentifier()));
}

TEST(ManifestReading, StructuralFaultsEndTheReadWithFailure)
{
    // Each document breaks one rule of nesting or reference. Apart from the one with misspelt end
    // tags they are well-formed XML, so it is the reader that has to notice.
    const struct {
        std::string xml;
        const char* what;
    } cases[] = {
        {Package("", FolderItem(FileItem("a", "r", "<lom:lom><lom:general><lom:title><lom:title/></lom:title>"
                                                  "</lom:general></lom:lom>")),
                 Resource("r", "f")),
         "a title inside a title"},
        {Package("", FolderItem(FileItem("a", "r", "<lom:lom><lom:general><lom:keyword><lom:title/></lom:keyword>"
                                                  "</lom:general></lom:lom>")),
                 Resource("r", "f")),
         "a title inside a keyword"},
        {Package("", FolderItem("<organization identifier=\"x\"/>")), "an organization inside an item"},
        {Package("", FolderItem(FileItem("a", "missing")), Resource("r", "f")), "a file item without its resource"},
        {Package("", FileItem("a", "r"), Resource("r", "f")), "a file item outside any folder"},
        {Package("", "<item><title>x</title><metadata/></item>"), "a folder without identifier"},
        {"<manifest><organizations><organization><metadata/></organization></organizations></manifest>",
         "an organization without identifier"},
        {"<manifest><item identifier=\"i\"/></manifest>", "a folder outside any organization"},
        {"<manifest><organizations><organization identifier=\"o\"><resources/></organization></organizations>"
         "</manifest>",
         "resources inside an organization"},
        {Package("", FolderItem("<item identifier=\"a\" identifierref=\"r\"><item identifier=\"b\" "
                                "identifierref=\"r\"/></item>")),
         "a file item inside a file item"},
        // The reader counts tags, not names: a misspelt end leaves the
        // organization open until the document ends.
        {"<manifest><organizations><organization><metadata/></organisation></organisations></manifest>",
         "an organization without identifier that never ends"},
        {"<manifest><organizations><organization identifier=\"o\">" + FolderItem(FileItem("a", "r")) +
             "</organization></organizations></manifest>",
         "a file item whose resources never come"},
    };
    for (const auto& c : cases) {
        // A new manifest for each case, so nothing read before one failure is there for the next.
        Manifest m;
        EXPECT_EQ(E_FAIL, ReadDocument(c.xml, m.p)) << c.what;
    }
}

// Keeps every fraction it is told and can stop the read at a chosen call. The default of -1 never
// equals a count, so nothing is stopped.
struct RecordingProgress : IGalleryManifestOpenObserver {
    HRESULT NotifyOpenProgress(float fraction) override
    {
        fractions.push_back(fraction);
        // Answers S_OK on odd calls and S_FALSE on even ones. Both have to let the reader go on,
        // so a reader that took only S_OK would stop at the second call.
        return static_cast<int>(fractions.size()) == abortAt ? E_ABORT : (fractions.size() % 2 ? S_OK : S_FALSE);
    }
    std::vector<float> fractions;
    int abortAt = -1;
};

TEST(ManifestReading, ProgressIsToldAfterEveryElementEndAndMayAbort)
{
    TestTree tree;
    FillSampleTree(tree);
    QTemporaryDir folder;
    const std::string xml = DocumentOf(tree.manifest, folder);

    RecordingProgress progress;
    Manifest m;
    ASSERT_EQ(S_OK, ReadDocument(xml, m.p, &progress));
    // Makes sure that there is something to compare, since the loop below would pass on an empty
    // list and back() needs at least one entry.
    ASSERT_GT(progress.fractions.size(), 20u);
    // Equal neighbours are allowed; only a step backwards is wrong.
    for (size_t i = 1; i < progress.fractions.size(); ++i)
        EXPECT_LE(progress.fractions[i - 1], progress.fractions[i]);
    EXPECT_GT(progress.fractions.back(), 0.99f);
    EXPECT_LE(progress.fractions.back(), 1.0f);

    RecordingProgress aborting;
    aborting.abortAt = 7;
    Manifest stopped;
    EXPECT_EQ(E_ABORT, ReadDocument(xml, stopped.p, &aborting));
    // The seventh call is the one that aborts. An eighth would mean that the reader went on after
    // being told to stop.
    EXPECT_EQ(7u, aborting.fractions.size());
}

// --- Files and archives ----------------------------------------------------------------

TEST_F(ManifestFiles, TheDescriptionReadsBackAsTheTreeThatWasSaved)
{
    const QString xml = SaveSample("Science");
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(Wide(xml).c_str(), nullptr, false));
    EXPECT_EQ(expected, DescribeTree(m.p));
    EXPECT_EQ(Wide(xml), WideOf(m->GetXmlPath()));
    EXPECT_FALSE(m->GetTemporary());
    // The stamp is the modification time narrowed to 32 bits, so the expected value is narrowed
    // the same way.
    EXPECT_EQ(static_cast<int32_t>(ModificationTime(xml)), m->GetFileStamp()->GetValue());
    // Nothing but the description is left beside it.
    EXPECT_EQ(QStringList({"imsmanifest.xml", "oak.galleryitem", "old.galleryitem", "plants", "tulip.galleryitem"}),
              QDir(Path("Science")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name));
}

TEST_F(ManifestFiles, OpenDecidesByWhatThePathNames)
{
    QDir().mkpath(Path("empty"));
    const QString xml = SaveSample("Science");
    // S_FALSE means there is nothing to read but the path is acceptable. A folder then leaves the
    // XML path empty, while a missing .xml file keeps its name. A folder that has a description
    // gives the path of the file inside it.
    const struct {
        QString path;
        HRESULT result;
        std::wstring xmlPath;
        const char* what;
    } cases[] = {
        {Path("empty"), S_FALSE, L"", "a folder without a description"},
        {Path("Science"), S_OK, Wide(xml), "a folder with one"},
        {Path("Science") + "/", S_OK, Wide(xml), "the same with a closing slash"},
        {Path("missing.xml"), S_FALSE, Wide(Path("missing.xml")), "a description not yet written"},
        {Path("nothing"), E_FAIL, L"", "no folder and no extension: a cache that is not there"},
    };
    for (const auto& c : cases) {
        Manifest m;
        EXPECT_EQ(c.result, m->Open(Wide(c.path).c_str(), nullptr, false)) << c.what;
        EXPECT_EQ(c.xmlPath, WideOf(m->GetXmlPath())) << c.what;
    }
    Manifest none;
    // A null path is an argument error, unlike a path that leads to nothing.
    EXPECT_EQ(E_INVALIDARG, none->Open(nullptr, nullptr, false));
    EXPECT_EQ(E_INVALIDARG, none->SaveAs(nullptr, false));
}

TEST_F(ManifestFiles, ExtensionsAreMatchedWhateverTheirCase)
{
    SaveSample("Science");
    Manifest source;
    ASSERT_EQ(S_OK, source->Open(Wide(Path("Science")).c_str(), nullptr, false));
    // Needed for the XML copy only: its target is a file in a folder which has to exist.
    QDir().mkpath(Path("copy"));
    ASSERT_EQ(S_OK, source->SaveAs(Wide(Path("copy/Index.XmL")).c_str(), false));
    ASSERT_EQ(S_OK, source->SaveAs(Wide(Path("Pack.GALLERY")).c_str(), false));
    // The same bytes under another extension, so both names have to lead to the unpacking.
    QFile::copy(Path("Pack.GALLERY"), Path("Pack.Zip"));
    for (const char* name : {"copy/Index.XmL", "Pack.GALLERY", "Pack.Zip"}) {
        Manifest m;
        ASSERT_EQ(S_OK, m->Open(Wide(Path(name)).c_str(), nullptr, false)) << name;
        EXPECT_EQ(expected, DescribeTree(m.p)) << name;
    }
    // Legacy collections are converted, which this platform cannot do, in
    // both directions and whatever the case.
    for (const char* name : {"old.qvc", "OLD.QvC"}) {
        Manifest m;
        // The file does exist, so E_NOTIMPL comes from its kind and not from a failed look-up.
        PutFile(Path(name), "legacy");
        EXPECT_EQ(E_NOTIMPL, m->Open(Wide(Path(name)).c_str(), nullptr, false)) << name;
        EXPECT_EQ(E_NOTIMPL, source->SaveAs(Wide(Path(QString("out-") + name)).c_str(), false)) << name;
        // The refused save must not leave an empty file at the target.
        EXPECT_FALSE(QFile::exists(Path(QString("out-") + name))) << name;
    }
}

// The private unpack folder that holds the marker file.
QString UnpackFolderHolding(const QString& marker)
{
    // The temporary folder is shared with other programs and test runs, so the name prefix alone
    // proves nothing. Only a folder that holds the marker at any depth is taken. An empty result
    // means there is none.
    const QString temporary = QString::fromStdWString(
        std::wstring(COrvelDirectoryPath::GetTempDirectoryPath().GetDirectoryPathString().GetString()));
    QDirIterator it(temporary, QStringList() << "gallery*", QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString folder = it.next();
        if (QDirIterator(folder, QStringList() << marker, QDir::Files, QDirIterator::Subdirectories).hasNext())
            return folder;
    }
    return QString();
}

TEST_F(ManifestFiles, AnArchiveIsUnpackedPrivatelyAndItsFolderGoesWithTheManifest)
{
    SaveSample("Science");
    // A random name, so that a folder left by another run cannot be mistaken for this one.
    const QString marker = "marker-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".txt";
    // Added after the sample is saved, so it travels in the archive as a file that the description
    // does not mention.
    PutFile(Path("Science/" + marker), "x");
    ASSERT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(Path("Science"))),
                                            PathOf(Path("pack.gallery"))));
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(Wide(Path("pack.gallery")).c_str(), nullptr, false));
    EXPECT_TRUE(m->GetTemporary());
    const QString unpacked = UnpackFolderHolding(marker);
    ASSERT_FALSE(unpacked.isEmpty());
    EXPECT_EQ(Wide(unpacked + "/imsmanifest.xml"), WideOf(m->GetXmlPath()));
    struct stat info;
    ASSERT_EQ(0, ::stat(unpacked.toUtf8().constData(), &info));
    // The mask leaves the permission bits only: the owner may do everything, others nothing.
    EXPECT_EQ(0700u, info.st_mode & 0777);
    // No cache is written for what was unpacked.
    EXPECT_FALSE(QFile::exists(QString(CGallery::GetCachePath(PathOf(unpacked + "/imsmanifest.xml")).GetFilePathString())));
    // Released by hand and not at the end of the test, because the release is what removes the
    // folder, and that has to be checked afterwards.
    m.Release();
    EXPECT_FALSE(QFileInfo::exists(unpacked));
}

TEST_F(ManifestFiles, AnArchiveWithoutADescriptionRemovesOnlyItsOwnUnpackFolder)
{
    const QString marker = "marker-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".txt";
    QDir().mkpath(Path("loose/inner"));
    // The only description lies one folder too deep. The archive unpacks well, but no description
    // is found at its top.
    PutFile(Path("loose/inner/imsmanifest.xml"), "<manifest/>");
    PutFile(Path("loose/" + marker), "x");
    ASSERT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(Path("loose"))), PathOf(Path("loose.zip"))));
    QDir().mkpath(Path("elsewhere"));
    PutFile(Path("elsewhere/keep.txt"), "x");

    Manifest m;
    // S_FALSE, as for a plain folder without a description. The unpacked files stay all the same
    // until the manifest is released.
    EXPECT_EQ(S_FALSE, m->Open(Wide(Path("loose.zip")).c_str(), nullptr, false));
    EXPECT_TRUE(m->GetTemporary());
    EXPECT_EQ(L"", WideOf(m->GetXmlPath()));
    const QString unpacked = UnpackFolderHolding(marker);
    ASSERT_FALSE(unpacked.isEmpty());
    // A caller may give it a path that is not inside what it unpacked.
    ASSERT_EQ(S_OK, m->SetXmlPath(Wide(Path("elsewhere/imsmanifest.xml")).c_str()));
    // The manifest has to remember which folder it unpacked into. Working it out from the XML
    // path, which now points to "elsewhere", would delete the caller's own file.
    m.Release();
    EXPECT_FALSE(QFileInfo::exists(unpacked));
    EXPECT_TRUE(QFile::exists(Path("elsewhere/keep.txt")));
}

TEST_F(ManifestFiles, AnArchiveThatCannotBeReadFailsAndLeavesNothingUnpacked)
{
    // Starts with the signature of a zip entry, so a look at the first bytes would accept it. The
    // failure comes only when the contents are read.
    PutFile(Path("broken.gallery"), "PK\x03\x04 not really");
    Manifest m;
    EXPECT_EQ(E_FAIL, m->Open(Wide(Path("broken.gallery")).c_str(), nullptr, false));
    EXPECT_EQ(0u, m->GetOrganizations()->GetCount());
}

// An entry skipped while unpacking (here one that would land outside the
// folder) leaves the package incomplete: it is not opened as if it were whole.
TEST_F(ManifestFiles, AnArchiveThatUnpacksInPartFailsAndLeavesNothingUnpacked)
{
    SaveSample("Science");
    const QString marker = "marker-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".txt";
    PutFile(Path("Science/" + marker), "x");
    ASSERT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(Path("Science"))),
                                            PathOf(Path("part.gallery"))));
    {
        // The additional entry goes into an archive that is otherwise whole, description included.
        // Only the one skipped entry can thus be the reason for the failure. The archive is closed
        // before it is opened as a package.
        CZipArchive archive;
        archive.Open(Path("part.gallery").toStdString(), CZipArchive::zipOpen);
        archive.AddNewFile(Path("Science/" + marker).toStdString(), L"../outside.txt");
        archive.Close();
    }
    Manifest m;
    EXPECT_EQ(E_FAIL, m->Open(Wide(Path("part.gallery")).c_str(), nullptr, false));
    EXPECT_EQ(0u, m->GetOrganizations()->GetCount());
    // Checked while the manifest still lives: a failed open removes its folder at once and does
    // not wait for the release.
    EXPECT_TRUE(UnpackFolderHolding(marker).isEmpty());
}

// Stands in for the hook and records both ends of the bracket. The number returned at the
// beginning has to come back at the end.
struct RecordingArchiveHelper : IGalleryZipArchiveOEMCPHelper {
    uint32_t BeginArchive(const COrvelFilePath& archive) override
    {
        begun.push_back(std::wstring(archive.GetFilePathString().GetString()));
        return token;
    }
    // The parameter hides the member of the same name, hence the this.
    void EndArchive(uint32_t ended) override { this->ended.push_back(ended); }
    uint32_t token = 42;
    std::vector<std::wstring> begun;
    std::vector<uint32_t> ended;
};

TEST_F(ManifestFiles, TheArchiveHookBracketsTheUnpacking)
{
    SaveSample("Science");
    ASSERT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(Path("Science"))),
                                            PathOf(Path("pack.gallery"))));
    RecordingArchiveHelper helper, other;
    ASSERT_TRUE(CGalleryZipArchiveOEMCPHelper::RegisterHelper(&helper));
    // There is one place for a helper, and while it is taken a second one is refused, not swapped
    // in.
    EXPECT_FALSE(CGalleryZipArchiveOEMCPHelper::RegisterHelper(&other));
    {
        // The block ends the manifest's life before the records are compared.
        Manifest m;
        EXPECT_EQ(S_OK, m->Open(Wide(Path("pack.gallery")).c_str(), nullptr, false));
    }
    EXPECT_EQ(std::vector<std::wstring>{Wide(Path("pack.gallery"))}, helper.begun);
    // Exactly one end, with the token 42 that the beginning handed out.
    EXPECT_EQ(std::vector<uint32_t>{42}, helper.ended);
    // A helper that is not the registered one cannot remove the one that is.
    EXPECT_FALSE(CGalleryZipArchiveOEMCPHelper::UnregisterHelper(&other));
    EXPECT_TRUE(CGalleryZipArchiveOEMCPHelper::UnregisterHelper(&helper));

    // A token of 0 is never ended; a registered null helper is no helper.
    helper.token = 0;
    // Leaves the place empty, so the scope below runs without any helper. Unregistering null then
    // succeeds, because null is what is registered.
    EXPECT_FALSE(CGalleryZipArchiveOEMCPHelper::RegisterHelper(nullptr));
    { CGalleryZipArchiveOEMCPHelper scope(PathOf(Path("pack.gallery"))); }
    EXPECT_TRUE(CGalleryZipArchiveOEMCPHelper::UnregisterHelper(nullptr));
    ASSERT_TRUE(CGalleryZipArchiveOEMCPHelper::RegisterHelper(&helper));
    { CGalleryZipArchiveOEMCPHelper scope(PathOf(Path("pack.gallery"))); }
    // Still the single end from the unpacking above: the scope with token 0 added none.
    EXPECT_EQ(1u, helper.ended.size());
    // The registration outlives this function but the helper does not, so it has to be withdrawn
    // here.
    EXPECT_TRUE(CGalleryZipArchiveOEMCPHelper::UnregisterHelper(&helper));
}

// --- Saving ------------------------------------------------------------------------

TEST_F(ManifestFiles, SavingToANewFolderWritesTheDescriptionAndTheContent)
{
    SaveSample("Science");
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(Wide(Path("Science")).c_str(), nullptr, false));
    // Neither "out" nor "Copy" exists. A path without an extension is a folder target, and its
    // folders are made as needed, unlike the folder of an .xml target.
    ASSERT_EQ(S_OK, m->SaveAs(Wide(Path("out/Copy")).c_str(), false));
    // The rose file came from "plants" but lands at the top of the copy, since the content is
    // saved side by side.
    EXPECT_EQ(QStringList({"imsmanifest.xml", "oak.galleryitem", "old.galleryitem", "rose.galleryitem",
                           "tulip.galleryitem"}),
              QDir(Path("out/Copy")).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ("plants/rose.galleryitem", ReadBytes(Path("out/Copy/rose.galleryitem")));

    // A missing content file fails the copy.
    QFile::remove(Path("Science/oak.galleryitem"));
    // The manifest still names the removed file, so the copy would be incomplete.
    EXPECT_EQ(E_FAIL, m->SaveAs(Wide(Path("out/Second")).c_str(), false));
}

TEST_F(ManifestFiles, SavingIntoItsOwnFolderKeepsTheContentFiles)
{
    SaveSample("Science");
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(Wide(Path("Science")).c_str(), nullptr, false));
    // The files already there are the files to copy: copying one onto
    // itself would empty it.
    PutFile(Path("Science/rose.galleryitem"), "rose at the top");
    // Saving puts plants/rose.galleryitem at the top, where another file of that name now stands,
    // while oak.galleryitem is its own target.
    ASSERT_EQ(S_OK, m->SaveAs(Wide(Path("Science")).c_str(), false));
    EXPECT_EQ("oak.galleryitem", ReadBytes(Path("Science/oak.galleryitem")));
    // The stray file gave way to the one the manifest refers to; its former text is gone.
    EXPECT_EQ("plants/rose.galleryitem", ReadBytes(Path("Science/rose.galleryitem")));
}

TEST_F(ManifestFiles, ADescriptionIsReplacedWholeKeepingItsPermissions)
{
    const QString xml = SaveSample("Science");
    // An unusual mode, so that a replacement made with default permissions would be noticed.
    ASSERT_EQ(0, ::chmod(xml.toUtf8().constData(), 0640));
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(Wide(xml).c_str(), nullptr, false));
    ASSERT_EQ(S_OK, m->GetMetadata()->SetVersion(L"4.0"));
    ASSERT_EQ(S_OK, m->SaveChanges());
    struct stat info;
    ASSERT_EQ(0, ::stat(xml.toUtf8().constData(), &info));
    EXPECT_EQ(0640u, info.st_mode & 0777);
    // After the save the manifest counts as unchanged, and its stamp is that of the new file.
    // Without the new stamp its own save would look like a change made by somebody else.
    EXPECT_FALSE(m->GetUpdated());
    EXPECT_EQ(static_cast<int32_t>(info.st_mtime), m->GetFileStamp()->GetValue());
    Manifest again;
    ASSERT_EQ(S_OK, again->Open(Wide(xml).c_str(), nullptr, false));
    EXPECT_EQ(L"4.0", WideOf(again->GetMetadata()->GetVersion()));

    // A target that cannot be replaced by a file fails and stays as it was;
    // a target whose folder is missing is not created.
    ASSERT_EQ(0, ::mkfifo(Path("pipe.xml").toUtf8().constData(), 0600));
    EXPECT_EQ(E_FAIL, m->SaveAs(Wide(Path("pipe.xml")).c_str(), false));
    struct stat pipe;
    ASSERT_EQ(0, ::stat(Path("pipe.xml").toUtf8().constData(), &pipe));
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
    EXPECT_EQ(E_FAIL, m->SaveAs(Wide(Path("no/such/folder/imsmanifest.xml")).c_str(), false));
    // Not even the first missing folder of the path is made.
    EXPECT_FALSE(QFileInfo::exists(Path("no")));
    // No half-written sibling is left anywhere.
    EXPECT_EQ(QStringList({"imsmanifest.xml", "oak.galleryitem", "old.galleryitem", "plants", "tulip.galleryitem"}),
              QDir(Path("Science")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name));
}

TEST_F(ManifestFiles, AnXmlSaveStampsTheManifestWithTheTimeOfTheSave)
{
    const QString xml = SaveSample("Science");
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(Wide(xml).c_str(), nullptr, false));
    // Opening again after this gives the manifest an old stamp. A current value can then only come
    // from the save.
    SetModificationTime(xml, 1000000000);
    ASSERT_EQ(S_OK, m->Open(Wide(xml).c_str(), nullptr, false));
    // The stamp counts whole seconds, so it is held between the clock before and after the save,
    // both ends included.
    const time_t before = std::time(nullptr);
    ASSERT_EQ(S_OK, m->SaveAs(Wide(Path("elsewhere.xml")).c_str(), false));
    EXPECT_GE(m->GetFileStamp()->GetValue(), static_cast<int32_t>(before));
    EXPECT_LE(m->GetFileStamp()->GetValue(), static_cast<int32_t>(std::time(nullptr)));
}

TEST_F(ManifestFiles, UpToDateUntilTheDescriptionChangesOrGoes)
{
    const QString xml = SaveSample("Science");
    SetModificationTime(xml, 1300000000);
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(Wide(xml).c_str(), nullptr, false));
    EXPECT_TRUE(m->IsUpToDate());
    // Ten seconds older than when it was read still counts as current: only a later time marks a
    // change.
    SetModificationTime(xml, 1299999990);
    EXPECT_TRUE(m->IsUpToDate());
    // One second later is already enough.
    SetModificationTime(xml, 1300000001);
    EXPECT_FALSE(m->IsUpToDate());
    // Without the file there is no time to compare, and the manifest counts as out of date.
    QFile::remove(xml);
    EXPECT_FALSE(m->IsUpToDate());
}

TEST_F(ManifestFiles, ADescriptionThatCannotBeWrittenGivesReadOnlyOrganizations)
{
    // Root may write in spite of the permission bits, so the check would see a writable file.
    if (::geteuid() == 0)
        GTEST_SKIP() << "every file is writable for root";
    const QString xml = SaveSample("Science");
    ASSERT_EQ(0, ::chmod(xml.toUtf8().constData(), 0444));
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(Wide(xml).c_str(), nullptr, false));
    // The file's permissions outweigh what the description says: all organizations come out
    // read-only, and the manifest has the same reduced actions as one whose organization is marked
    // so.
    for (uint32_t i = 0; i < m->GetOrganizations()->GetCount(); ++i)
        EXPECT_TRUE(m->GetOrganizations()->GetAt(i)->GetReadOnly());
    EXPECT_EQ(0x1040u, m->GetActions());
}

TEST_F(ManifestFiles, ACurrentCompressedCopyIsReadInsteadOfTheDescription)
{
    const QString xml = SaveSample("Science");
    std::string document = ReadBytes(xml);
    // The title as it stands in the raw document, escaped; the manifest gives it back with the
    // plain characters.
    const std::string plainTitle = "Science &amp; &lt;Nature&gt;";
    const size_t at = document.find(plainTitle);
    ASSERT_NE(std::string::npos, at);
    std::string compressedDocument = document;
    // The copy differs from the description in this title alone, so the title tells which of the
    // two files was read.
    compressedDocument.replace(at, plainTitle.size(), "From the copy");
    const auto writeGz = [&](const std::string& bytes) {
        gzFile out = gzopen((xml + ".gz").toUtf8().constData(), "wb");
        ASSERT_TRUE(out);
        gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
        gzclose(out);
    };
    // Both times are set by hand after writing, as the real ones would differ by chance.
    writeGz(compressedDocument);
    SetModificationTime(xml, 1300000000);
    const struct {
        time_t gzTime;
        const wchar_t* title;
    } cases[] = {{1300000000, L"From the copy"}, {1300000005, L"From the copy"}, {1299999999, L"Science & <Nature>"}};
    for (const auto& c : cases) {
        SetModificationTime(xml + ".gz", c.gzTime);
        Manifest m;
        ASSERT_EQ(S_OK, m->Open(Wide(xml).c_str(), nullptr, false));
        EXPECT_EQ(std::wstring(c.title), WideOf(m->GetTitle())) << c.gzTime;
    }

    // A copy that breaks off half-way is dropped whole before the
    // description is read: nothing of it stays, nothing comes twice.
    writeGz(compressedDocument.substr(0, compressedDocument.find("</organization>") + 5));
    // Newer than the description, so the broken copy is tried first.
    SetModificationTime(xml + ".gz", 1300000001);
    Manifest m;
    ASSERT_EQ(S_OK, m->Open(Wide(xml).c_str(), nullptr, false));
    // The open succeeds through the description. The comparison of the whole tree would show an
    // organization left over from the copy or read twice.
    EXPECT_EQ(expected, DescribeTree(m.p));
}

// --- Placeholder, look-ups, list ----------------------------------------------------------

TEST(ManifestPlaceholder, ADisconnectedManifestIsNamedAfterTheFolderOfItsDescription)
{
    // The last part of the path is dropped and the folder before it gives the name. With a closing
    // slash Maths itself is that last part, so the name falls to "share". The space at the end of
    // the title belongs to it.
    const struct {
        const wchar_t* path;
        const wchar_t* title;
        const wchar_t* identifier;
    } cases[] = {
        {L"/srv/share/Science/imsmanifest.xml", L"Science ( Not Connected ) ", L"/srv/share/Science"},
        {L"/srv/share/Maths/", L"share ( Not Connected ) ", L"/srv/share"},
    };
    for (const auto& c : cases) {
        Manifest m;
        ASSERT_EQ(S_OK, m->OpenDisconnected(c.path, nullptr, false));
        EXPECT_EQ(GOT_DisconnectedManifest, m->GetType());
        EXPECT_TRUE(m->PerformSanityChecks(true));
        EXPECT_EQ(WideOf(c.title), WideOf(m->GetMetadata()->GetTitle()->GetString(L"en")));
        EXPECT_EQ(WideOf(c.identifier), WideOf(m->GetIdentifier()));
        // The placeholder is a small but complete tree: one organization with one activity, both
        // carrying the title and linked back to their owners.
        ASSERT_EQ(1u, m->GetOrganizations()->GetCount());
        const CGalleryOrganization* organization = m->GetOrganizations()->GetAt(0);
        EXPECT_EQ(m.p, organization->GetManifest());
        ASSERT_EQ(1u, organization->GetActivities()->GetCount());
        const CGalleryActivity* activity = organization->GetActivities()->GetAt(0);
        EXPECT_EQ(GOT_DisconnectedActivity, activity->GetType());
        EXPECT_EQ(organization, activity->GetOrganization());
        EXPECT_EQ(WideOf(c.title), WideOf(activity->GetTitle()));
        EXPECT_EQ(WideOf(c.identifier), WideOf(organization->GetIdentifier()));
    }
}

TEST(ManifestLookups, TheMatchingFolderOfAnotherCopyIsFoundByItsChainOfIdentifiers)
{
    TestTree original, copy;
    FillSampleTree(original);
    FillSampleTree(copy);
    // Three folders down in the first organization. The next check makes sure that the sample
    // still has the expected folder there.
    CGalleryActivity* deep =
        original.manifest->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0)->GetActivities()->GetAt(0)
            ->GetActivities()->GetAt(0);
    ASSERT_EQ(L"folder-empty", WideOf(deep->GetIdentifier()));
    CGalleryActivity* found = copy.manifest->GetMatchingActivity(deep);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(L"folder-empty", WideOf(found->GetIdentifier()));
    // The result belongs to the other tree, so it is a match by identifiers and not the folder
    // that was passed in.
    EXPECT_EQ(copy.manifest, found->GetManifest());
    EXPECT_EQ(nullptr, copy.manifest->GetMatchingActivity(nullptr));

    // A folder moved elsewhere in the copy, or an organization renamed, is
    // not the same place.
    CGalleryActivity* trees = copy.manifest->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0)->GetActivities()->GetAt(0);
    // Only the parent is renamed. The searched folder keeps its own identifier in the copy, and is
    // still not found because the chain above it is broken.
    trees->GetMetadata()->SetIdentifier(L"folder-renamed");
    EXPECT_EQ(nullptr, copy.manifest->GetMatchingActivity(deep));
    CGalleryActivity* archive = original.manifest->GetOrganizations()->GetAt(1)->GetActivities()->GetAt(0);
    // Lies in the second organization, so the renaming in the first does not matter. The
    // organization's own identifier is the first link, as the next step shows.
    ASSERT_NE(nullptr, copy.manifest->GetMatchingActivity(archive));
    copy.manifest->GetOrganizations()->GetAt(1)->GetMetadata()->SetIdentifier(L"other");
    EXPECT_EQ(nullptr, copy.manifest->GetMatchingActivity(archive));
}

TEST(ManifestCollection, InsertsRemovesAndFindsByPathAndIdentifier)
{
    CGalleryManifestCollection* list = nullptr;
    ASSERT_EQ(S_OK, CGalleryManifestCollection::CreateInstance(&list));
    TestTree a(L"/a/imsmanifest.xml"), b(L"/b/imsmanifest.xml"), c(L"/c/imsmanifest.xml");
    a.manifest->GetMetadata()->SetIdentifier(L"id-a");
    EXPECT_EQ(E_INVALIDARG, list->Insert(0, nullptr));
    // Index 1 in an empty list leaves a gap and is refused, while MaxIndex stands for the end.
    EXPECT_EQ(E_FAIL, list->Insert(1, a.manifest));
    EXPECT_EQ(S_OK, list->Insert(CGallery::MaxIndex, a.manifest));
    // The order grows from a, to b a, to b c a, as the indexes below expect.
    EXPECT_EQ(S_OK, list->Insert(0, b.manifest));
    EXPECT_EQ(S_OK, list->Insert(1, c.manifest));
    ASSERT_EQ(3u, list->GetCount());
    EXPECT_EQ(b.manifest, list->GetAt(0));
    EXPECT_EQ(c.manifest, list->GetAt(1));
    EXPECT_EQ(a.manifest, list->GetAt(2));
    EXPECT_EQ(1u, list->IndexOf(PathOf("/c/imsmanifest.xml")));
    // Paths are compared with their case, so "/C/" is not "/c/". Not found is told by MaxIndex,
    // the value that Insert takes as the end.
    EXPECT_EQ(CGallery::MaxIndex, list->IndexOf(PathOf("/C/imsmanifest.xml")));
    EXPECT_EQ(2u, list->IndexOf(L"id-a"));
    EXPECT_EQ(a.manifest, list->GetByIdentifier(L"id-a"));
    // A null identifier is the empty one, which the first unnamed manifest has.
    EXPECT_EQ(0u, list->IndexOf(static_cast<const wchar_t*>(nullptr)));
    EXPECT_TRUE(list->Contains(c.manifest));
    // The valid indexes are 0 to 2. One past the end removes nothing and is not treated as a
    // failure.
    EXPECT_EQ(S_FALSE, list->RemoveAt(3));
    EXPECT_EQ(S_OK, list->RemoveAt(0));
    EXPECT_EQ(2u, list->GetCount());
    EXPECT_EQ(c.manifest, list->GetAt(0));
    EXPECT_TRUE(list->PerformSanityChecks(true));
    CGalleryManifestCollection::DeleteInstance(&list);
    // The pointer is set to null, while the manifests still belong to their trees.
    EXPECT_EQ(nullptr, list);
}

TEST(ManifestCollection, TopLevelManifestsEndWithTheTeamContent)
{
    TestTree personal(L"/p/imsmanifest.xml"), team1(L"/t1/imsmanifest.xml"), team2(L"/t2/imsmanifest.xml");
    CGalleryManifestCollection* team = nullptr;
    ASSERT_EQ(S_OK, CGalleryManifestCollection::CreateInstance(&team));
    team->Add(team1.manifest);
    team->Add(team2.manifest);
    g_pgmPersonalManifest = personal.manifest;
    g_pgmcCollections = team;
    CAtlArray<CGalleryManifest*> top;
    CGallery::GetTopLevelManifests(top);
    // Reset before the first check, because a failing ASSERT would leave the test with the globals
    // pointing at destroyed trees.
    g_pgmPersonalManifest = nullptr;
    g_pgmcCollections = nullptr;
    CGalleryManifestCollection::DeleteInstance(&team);
    // The array holds the manifests and not the list, so it can still be used after the list is
    // deleted.
    ASSERT_EQ(3u, top.GetCount());
    EXPECT_EQ(personal.manifest, top[0]);
    EXPECT_EQ(team1.manifest, top[1]);
    EXPECT_EQ(team2.manifest, top[2]);
}

} // namespace
