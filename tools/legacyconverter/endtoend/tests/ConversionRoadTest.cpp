// The legacy converter's whole road for one file, a collection and a folder
// tree: from the old file on disk, through the rewrite its extension
// chooses, the lesson parse and the package's manifest, metadata and
// preview, to the document file or folder, with nothing left behind.
#include "CVersion95Utility.h"
#include "DecompressedFileWrapper.h"
#include "FakeConverters.h"
#include "LegacyConversionDriver.h"
#include "ziphelper.h"

#include "LanguageTestSupport.h"
#include "LegacyTestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// The encoding is only the name written in the declaration; the bytes returned are UTF-8 in any
// case, and a UTF-16 lesson needs EncodeUtf16 afterwards. The tail follows the closed Whiteboard,
// so a "<broken/>" there fails the parse only after all pages have been seen.
QByteArray Lesson(const QStringList& pageIds, const QByteArray& encoding = "UTF-8",
                  const QByteArray& tail = QByteArray())
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<qvk><Whiteboard>";
    for (const QString& id : pageIds)
        text += "<svg id=\"" + id.toUtf8() + "\"><rect width=\"10\"/></svg>";
    return text + "</Whiteboard>" + tail + "</qvk>";
}

const QStringList kThreePages = {"first", "second", "third"};

// What a three-page lesson must unpack to, in the order Listing gives; the comparison is exact, so
// an extra file fails it as well as a missing one.
const QStringList kPackage = {"imsmanifest.xml", "metadata.xml", "page0.svg",
                              "page1.svg",       "page2.svg",    "preview.png"};

int ConvertFile(const QString& source, const QString& destination)
{
    COrvelFilePath from = FileAt(source);
    return Convert(from, CAtlString(destination.toUtf8().constData()));
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which PageIds takes for the end of the pages.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ZipEntry(const QString& zip, const char* name)
{
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!CZipHelper::UnzipToMemory(FileAt(zip), CAtlString(name), data, size))
        return QByteArray();
    // The bytes are copied before the buffer from the unzip is freed.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    std::free(data);
    return bytes;
}

// The "id" of every page file from page0.svg on, in number order.
QStringList PageIds(const std::function<QByteArray(const QString&)>& readPage)
{
    QStringList ids;
    const QRegularExpression id("id=\"([^\"]*)\"");
    // Stops at the first missing or empty page, so pages behind a gap are not seen here; the
    // listings are compared for that.
    for (int i = 0;; ++i) {
        const QByteArray page = readPage(QString("page%1.svg").arg(i));
        if (page.isEmpty())
            return ids;
        ids << id.match(QString::fromUtf8(page)).captured(1);
    }
}

QStringList ZipPageIds(const QString& zip)
{
    return PageIds([&](const QString& name) { return ZipEntry(zip, name.toUtf8().constData()); });
}

QStringList FolderPageIds(const QString& folder)
{
    return PageIds([&](const QString& name) { return ReadFile(folder + "/" + name); });
}

QStringList ZipListing(const QString& zip)
{
    QTemporaryDir unpacked;
    if (!CZipHelper::UnzipToFolder(FileAt(zip), FolderAt(unpacked.path())))
        return {"(unreadable)"};
    return Listing(unpacked.path());
}

// The events of one successful conversion in their fixed order: the pages, then the manifest with
// its kind, then the preview.
Events LessonEvents(const QStringList& pageIds, int kind)
{
    Events events;
    for (const QString& id : pageIds)
        events.push_back("page " + id.toStdString());
    events.push_back("manifest kind " + std::to_string(kind));
    events.push_back("preview");
    return events;
}

// Takes the parts as event lists, so that a lone rewrite such as {"qvi"} can stand before the
// events of a lesson.
Events Join(std::initializer_list<Events> parts)
{
    Events all;
    for (const Events& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class LegacyConversionRoad : public ::testing::Test
{
protected:
    // The event list outlives each test, so it is emptied before the next begins.
    void SetUp() override { FakeConverterEvents().clear(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // What the run left in the user's temporary folder (below TMPDIR).
    QStringList TemporaryLeftovers() const
    {
        const CAtlStringA folder = COrvelDirectoryPath::GetTempDirectoryPath().GetDirectoryPathStringA();
        return Listing(QString::fromUtf8(folder.GetString()));
    }

    QTemporaryDir m_dir;
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. m_tempPath needs the folder, and m_tmpdir holds a pointer to m_tempPath, so each
    // must follow what it uses.
    QTemporaryDir m_temp;
    const QByteArray m_tempPath = m_temp.path().toUtf8();
    ScopedEnv m_tmpdir{"TMPDIR", &m_tempPath};
};

} // namespace

TEST_F(LegacyConversionRoad, EveryStoredFormOfALessonBecomesTheSameDocumentFile)
{
    // The label names the row in a failure, and compress writes the bytes through zlib instead of
    // as they are.
    struct Row { const char* label; const char* fileName; QByteArray bytes; bool compress; };
    const Row rows[] = {
        {"plain", "plain.qvk", Lesson(kThreePages), false},
        {"one zlib stream", "zlib.qvk", Lesson(kThreePages), true},
        {"UTF-16 little-endian", "le.qvk",
         EncodeUtf16(QString::fromUtf8(Lesson(kThreePages, "UTF-16")), Utf16Form::LittleEndianMark), false},
        {"UTF-16 big-endian", "be.qvk",
         EncodeUtf16(QString::fromUtf8(Lesson(kThreePages, "UTF-16")), Utf16Form::BigEndianMark), false},
        {"extension in capitals", "CAPITALS.QVK", Lesson(kThreePages), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // SetUp clears the events only once per test, so each row has to do it again.
        FakeConverterEvents().clear();
        const QString source = Path(row.fileName);
        if (row.compress)
            ASSERT_EQ(compressBytesToFile(reinterpret_cast<const unsigned char*>(row.bytes.data()),
                                          static_cast<unsigned long>(row.bytes.size()),
                                          FileAt(source), 9),
                      0);
        else
            WriteTestFile(source, row.bytes);
        // The output folder is made with its missing parents.
        const QString output = Path(QString("out/nested/%1.folioset").arg(row.fileName));
        EXPECT_EQ(ConvertFile(source, output), 0);
        // Every stored form is held to the same listing, page ids and events, so a form that lost
        // or reordered a page would show here.
        EXPECT_EQ(ZipListing(output), kPackage);
        EXPECT_EQ(ZipPageIds(output), kThreePages);
        // The last page is looked for, since a manifest cut short would miss it first.
        EXPECT_TRUE(ZipEntry(output, "imsmanifest.xml").contains("page2.svg"));
        EXPECT_EQ(FakeConverterEvents(), LessonEvents(kThreePages, eLegacyLesson));
        EXPECT_EQ(TemporaryLeftovers(), QStringList());
    }
}

TEST_F(LegacyConversionRoad, DestinationWithoutExtensionOrEndingInASlashGetsTheDocumentFolder)
{
    // The longer lesson is converted first, so that page1.svg and page2.svg would remain if the
    // second run only wrote over the folder.
    WriteTestFile(Path("three.qvk"), Lesson(kThreePages));
    WriteTestFile(Path("one.qvk"), Lesson({"only"}));
    // A name without an extension and one with a closing slash must both be taken as a folder.
    for (const char* destination : {"doc", "slashed/"}) {
        SCOPED_TRACE(destination);
        const QString folder = Path(destination);
        EXPECT_EQ(ConvertFile(Path("three.qvk"), folder), 0);
        EXPECT_EQ(Listing(folder), kPackage);
        EXPECT_EQ(FolderPageIds(folder), kThreePages);
        // Converting again replaces the earlier document, page files and all.
        EXPECT_EQ(ConvertFile(Path("one.qvk"), folder), 0);
        EXPECT_EQ(Listing(folder),
                  (QStringList{"imsmanifest.xml", "metadata.xml", "page0.svg", "preview.png"}));
        EXPECT_EQ(FolderPageIds(folder), QStringList{"only"});
    }
    // No half-built document is left beside them.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"doc", "one.qvk", "slashed", "three.qvk"}));
    EXPECT_EQ(TemporaryLeftovers(), QStringList());
}

TEST_F(LegacyConversionRoad, FailedParseWritesNoPackageAndLeavesNothingBehind)
{
    // The broken element comes after the page, so the parse fails with one page already written,
    // which gives the converter something to clean up.
    WriteTestFile(Path("broken.qvk"), Lesson({"first"}, "UTF-8", "<broken/>"));
    // An earlier document in the destination folder, which a failed conversion must leave as it
    // was.
    WriteTestFile(Path("earlier/imsmanifest.xml"), "<manifest/>");
    WriteTestFile(Path("earlier/page0.svg"), "<svg id=\"earlier\"/>");
    // Taken once before all three runs: no run may add, remove or rename anything, whether its
    // destination is a package file, a new folder or an existing document.
    const QStringList before = Listing(m_dir.path());
    for (const char* destination : {"broken.folioset", "folder", "earlier"}) {
        SCOPED_TRACE(destination);
        FakeConverterEvents().clear();
        EXPECT_EQ(ConvertFile(Path("broken.qvk"), Path(destination)), E_FAIL);
        // The page was parsed, but no manifest, metadata or preview made.
        EXPECT_EQ(FakeConverterEvents(), Events{"page first"});
        EXPECT_EQ(Listing(m_dir.path()), before);
        EXPECT_EQ(TemporaryLeftovers(), QStringList());
    }
}

TEST_F(LegacyConversionRoad, ExtensionChoosesTheRewriteAndTheKindOfDocument)
{
    // The same bytes are used under two extensions, to show that the encoding outweighs the
    // extension.
    const QByteArray utf16 =
        EncodeUtf16(QString::fromUtf8(Lesson({"page"}, "UTF-16")), Utf16Form::LittleEndianMark);
    // events lists what the fakes must log, the rewrite first. An unreadable source stops after
    // its rewrite with result 1 and no page.
    struct Row { const char* fileName; QByteArray bytes; int result; Events events; };
    const Row rows[] = {
        {"item.qvi", Lesson({"page"}), 0, Join({{"qvi"}, LessonEvents({"page"}, eLegacyGalleryItem)})},
        {"ITEM2.QVI", Lesson({"page"}), 0, Join({{"qvi"}, LessonEvents({"page"}, eLegacyGalleryItem)})},
        {"template.qvt", Lesson({"page"}), 0, Join({{"qvt"}, LessonEvents({"page"}, eLegacyTemplate)})},
        // A UTF-16 file of any kind goes on as a lesson.
        {"unicode.qvi", utf16, 0, LessonEvents({"page"}, eLegacyLesson)},
        {"unicode.qvt", utf16, 0, LessonEvents({"page"}, eLegacyLesson)},
        {"unreadable.qvi", "unreadable", 1, {"qvi"}},
        {"unreadable.qvt", "unreadable", 1, {"qvt"}},
        {"notes.txt", Lesson({"page"}), 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fileName);
        FakeConverterEvents().clear();
        // A folder of its own for each row, since all rows write to the same output name and an
        // earlier result could pass for a later one.
        QTemporaryDir dir;
        WriteTestFile(dir.filePath(row.fileName), row.bytes);
        const QString output = dir.filePath("out/result.galleryitem");
        EXPECT_EQ(ConvertFile(dir.filePath(row.fileName), output), row.result);
        EXPECT_EQ(FakeConverterEvents(), row.events);
        // Both conditions are needed: notes.txt ends with 0 although nothing is converted, and an
        // unreadable item logs its rewrite but fails.
        const bool written = !row.events.empty() && row.result == 0;
        EXPECT_EQ(QFileInfo::exists(output), written);
        if (written) {
            EXPECT_EQ(ZipPageIds(output), QStringList{"page"});
        }
        EXPECT_EQ(TemporaryLeftovers(), QStringList());
    }
}

TEST_F(LegacyConversionRoad, CollectionBecomesOneGalleryOfItsConvertedItems)
{
    WriteTestFile(Path("a.qvk"), Lesson({"apple"}));
    WriteTestFile(Path("b.qvk"), Lesson({"banana", "cherry"}));
    // Each line is read by the gallery fake as a lesson and its kind, here 2 for a gallery item
    // and 3 for a template; the expected events below show those kinds arriving at the lesson
    // converter.
    WriteTestFile(Path("fruit.qvc"), "a.qvk 2\nb.qvk 3\n");
    const QString output = Path("out/fruit.gallery");
    EXPECT_EQ(ConvertFile(Path("fruit.qvc"), output), 0);
    // The rewrite of the collection comes first, then each lesson is converted whole, in the order
    // of the lines.
    EXPECT_EQ(FakeConverterEvents(),
              Join({{"qvc"}, LessonEvents({"apple"}, eLegacyGalleryItem),
                    LessonEvents({"banana", "cherry"}, eLegacyTemplate)}));
    ASSERT_TRUE(QFileInfo::exists(output));
    // The item names may stand in the gallery's own bytes, where a zip keeps its entry names
    // uncompressed, or inside its manifest, so both are searched together.
    const QByteArray gallery = ReadFile(output) + ZipEntry(output, "imsmanifest.xml");
    EXPECT_TRUE(gallery.contains("a.galleryitem")) << gallery.constData();
    EXPECT_TRUE(gallery.contains("b.galleryitem"));
    // The items were only the collection's material.
    EXPECT_FALSE(QFileInfo::exists(Path("fruit items")));
    EXPECT_EQ(TemporaryLeftovers(), QStringList());
}

TEST_F(LegacyConversionRoad, CollectionFailuresAreReportedAndExportNothing)
{
    // With failed set, any failing HRESULT is accepted and result is not looked at; otherwise
    // result must match exactly.
    struct Row { const char* label; QByteArray collection; const char* destination; bool failed; int result; };
    const Row rows[] = {
        {"no items", "", "out/c.gallery", false, 1},
        {"unreadable", "unreadable", "out/c.gallery", false, 1},
        {"an item that fails", "good.qvk 2\nbroken.qvk 2\n", "out/c.gallery", false, E_FAIL},
        // The destination's folder cannot be made where a file stands.
        {"export that fails", "good.qvk 2\n", "blocker/c.gallery", true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QTemporaryDir dir;
        // Every row gets all the files, and the collection's text decides which are used. In the
        // third row the first lesson converts and the second fails, so a gallery of only the good
        // one would be caught.
        WriteTestFile(dir.filePath("good.qvk"), Lesson({"good"}));
        WriteTestFile(dir.filePath("broken.qvk"), Lesson({"bad"}, "UTF-8", "<broken/>"));
        WriteTestFile(dir.filePath("blocker"), "a file, not a folder");
        WriteTestFile(dir.filePath("c.qvc"), row.collection);
        const int result = ConvertFile(dir.filePath("c.qvc"), dir.filePath(row.destination));
        if (row.failed) {
            EXPECT_TRUE(FAILED(result)) << std::hex << result;
        } else {
            EXPECT_EQ(result, row.result);
        }
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(row.destination)));
        // The output folder may have been made before the failure, but it must then be empty.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("out")) &&
                     !QDir(dir.filePath("out")).isEmpty());
        EXPECT_EQ(TemporaryLeftovers(), QStringList());
    }
}

TEST_F(LegacyConversionRoad, FolderWalkConvertsInPatternOrderAndMirrorsTheTree)
{
    // Two sources with the same stem, which both map to same.galleryitem, so the output shows
    // which was converted last.
    WriteTestFile(Path("src/same.qvt"), Lesson({"template"}));
    WriteTestFile(Path("src/same.qvi"), Lesson({"item"}));
    WriteTestFile(Path("src/lesson.qvk"), Lesson({"lesson"}));
    WriteTestFile(Path("src/CAPITALS.QVK"), Lesson({"capitals"}));
    WriteTestFile(Path("src/sub/deep.qvk"), Lesson({"deep"}));
    // A folder without lessons still has to appear in the mirrored tree.
    QDir().mkpath(Path("src/empty"));
    // The walk returns nothing to check, so the test relies on the events and the files. A
    // folder's own files are converted before those of its subfolders, which is why "deep" comes
    // last.
    ConvertRecursive(FolderAt(Path("src")), FolderAt(Path("out")));
    // Item before template: both become same.galleryitem, the template last.
    EXPECT_EQ(FakeConverterEvents(),
              Join({{"qvi"}, LessonEvents({"item"}, eLegacyGalleryItem), {"qvt"},
                    LessonEvents({"template"}, eLegacyTemplate), LessonEvents({"lesson"}, eLegacyLesson),
                    LessonEvents({"deep"}, eLegacyLesson)}));
    EXPECT_EQ(ZipPageIds(Path("out/same.galleryitem")), QStringList{"template"});
    // Capital extensions are not found by the walk.
    EXPECT_EQ(Listing(Path("out")), (QStringList{"empty", "lesson.folioset", "same.galleryitem",
                                                 "sub", "sub/deep.folioset"}));
    EXPECT_EQ(TemporaryLeftovers(), QStringList());
}

TEST_F(LegacyConversionRoad, ProgramConvertsAFileAFolderAndATreeAndEndsWithTheResult)
{
    WriteTestFile(Path("src/a.qvk"), Lesson({"one", "two"}));
    WriteTestFile(Path("src/sub/b.qvi"), Lesson({"item"}));
    WriteTestFile(Path("broken.qvk"), Lesson({"bad"}, "UTF-8", "<broken/>"));
    // An output of nullptr means that no file is expected, and empty pages mean that the output is
    // not a package to be unzipped.
    struct Row { const char* label; QStringList arguments; int exitCode; const char* output; QStringList pages; };
    const Row rows[] = {
        {"one file", {Path("src/a.qvk"), Path("out/a.folioset")}, 0, "out/a.folioset", {"one", "two"}},
        {"into a folder", {Path("src/a.qvk"), Path("doc")}, 0, "doc/imsmanifest.xml", {}},
        {"a tree", {"-R", Path("src"), Path("tree")}, 0, "tree/sub/b.galleryitem", {"item"}},
        // E_FAIL's low byte.
        {"a failed parse", {Path("broken.qvk"), Path("out/broken.folioset")}, 5, nullptr, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The program runs as a process of its own, so its events do not reach this one; only the
        // exit code, the printed text and the files can be compared.
        const ConverterRun run = RunProgram(LEGACYCONVERTER_FAKED_PROGRAM, row.arguments);
        // Without a finished run the exit code and output would mean nothing, so the test stops
        // here.
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, row.exitCode);
        // A failure is told in one line naming the file; success is silent.
        const QString told = row.exitCode == 0 ? QString()
                                               : row.arguments[0] + ": the content could not be converted.  "
                                                                    "Unable to continue.\n";
        // Compared as a whole, so any further line, or any word on success, fails the row.
        EXPECT_EQ(QString::fromUtf8(run.output), told);
        if (row.output) {
            EXPECT_TRUE(QFileInfo::exists(Path(row.output)));
        }
        if (!row.pages.isEmpty()) {
            // The pages of the tree's item are read from the subfolder, which also shows that "-R"
            // goes down into it and that a .qvi becomes a .galleryitem.
            EXPECT_EQ(ZipPageIds(Path(row.output)), row.pages);
        }
        EXPECT_EQ(TemporaryLeftovers(), QStringList());
    }
    // The folder row's pages are checked here because they lie in plain files, not in a zip.
    EXPECT_EQ(FolderPageIds(Path("doc")), (QStringList{"one", "two"}));
    // The lesson at the top of the tree must be converted along with the one below it.
    EXPECT_TRUE(QFileInfo::exists(Path("tree/a.folioset")));
    EXPECT_FALSE(QFileInfo::exists(Path("out/broken.folioset")));
}
