// The exporter's work folder: claimed under a fresh name, never shared with
// another run or with a file already there, and gone with the exporter.
#include "IAnnotationResource.h"
#include "ParseFSFile.h"
#include "createorvelxmlwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drops trailing slashes so that the result compares equal to QTemporaryDir::filePath and can take
// "/tozip" behind it. The size check keeps a lone "/" whole, and an empty path stays empty, which
// the tests below read as a claim that failed.
QString PathOf(const COrvelDirectoryPath& folder)
{
    QString path = QString(folder.GetDirectoryPathString());
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

COrvelDirectoryPath FolderAt(const QString& path)
{
    return COrvelDirectoryPath(CAtlString(path));
}

} // namespace

// The first claim gets the bare name and later ones a number from 1 up. Here 1 is taken by a file
// and 2 by a folder, so the second claim passes both and ends at 3. Either kind of entry blocks a
// name.
TEST(ExportWorkFolder, SkipsEveryNameAlreadyTakenAndLeavesItAlone)
{
    QTemporaryDir parent;
    {
        // The inner braces close the file, so its bytes are on disk before the first claim looks
        // at the folder.
        QFile taken(parent.filePath("InterchangeconverterTemp1"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("a file of the user");
    }
    ASSERT_TRUE(QDir(parent.path()).mkpath("InterchangeconverterTemp2/inner"));

    const COrvelDirectoryPath first = ParseFSFile::ClaimWorkFolder(FolderAt(parent.path()));
    const COrvelDirectoryPath second = ParseFSFile::ClaimWorkFolder(FolderAt(parent.path()));
    EXPECT_EQ(PathOf(first), parent.filePath("InterchangeconverterTemp"));
    EXPECT_EQ(PathOf(second), parent.filePath("InterchangeconverterTemp3"));
    EXPECT_TRUE(QFileInfo(parent.filePath("InterchangeconverterTemp1")).isFile());
    EXPECT_TRUE(QFileInfo(parent.filePath("InterchangeconverterTemp2/inner")).isDir());
}

// A failed claim is told by an empty path, not by an exception or a status, so callers have to
// test for it. A parent that is not on disk and an empty parent path give the same answer.
TEST(ExportWorkFolder, FailsWithoutAUsableParent)
{
    QTemporaryDir parent;
    EXPECT_TRUE(ParseFSFile::ClaimWorkFolder(FolderAt(parent.filePath("missing"))).IsEmptyPath());
    EXPECT_TRUE(ParseFSFile::ClaimWorkFolder(COrvelDirectoryPath()).IsEmptyPath());
}

TEST(ExportWorkFolder, TwoExportersAtOnceWorkApartAndCleanUp)
{
    // The process id makes the marker this run's own. Checking that the folder itself is gone
    // could fail when another process has claimed the same name in between.
    const QString marker = QString("left-by-run-%1").arg(QCoreApplication::applicationPid());
    QString work[2];
    {
        // Both exporters live in this inner block so that their destructors have run before the
        // checks after it. The paths are kept outside in work, as the exporters can no longer be
        // asked by then.
        ParseFSFile one;
        ParseFSFile two;
        work[0] = PathOf(one.GetWorkFolder());
        work[1] = PathOf(two.GetWorkFolder());
        ASSERT_FALSE(work[0].isEmpty());
        ASSERT_FALSE(work[1].isEmpty());
        EXPECT_NE(work[0], work[1]);
        EXPECT_EQ(PathOf(one.GetPackageFolder()), work[0] + "/tozip");
        EXPECT_TRUE(QFileInfo(work[0] + "/tozip").isDir());
        EXPECT_TRUE(QFileInfo(work[1] + "/tozip").isDir());
        // The global is set while the two exporters live and null once both are gone, so code that
        // uses it needs a living exporter.
        EXPECT_TRUE(pAnnotationResource_G);
        for (const QString& folder : work) {
            QFile left(folder + "/tozip/" + marker);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        }
    }
    // Another run may claim a freed name at once, so what must be gone is
    // what this run left there.
    for (const QString& folder : work)
        EXPECT_FALSE(QFileInfo::exists(folder + "/tozip/" + marker)) << folder.toStdString();
    EXPECT_FALSE(pAnnotationResource_G);
}

namespace {

// Makes the parent folders first and replaces what the file held. It returns the path so that a
// call can stand where the path is needed. The check is an EXPECT because gtest's ASSERT macros
// work only in functions returning void.
QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A file that cannot be opened reads as empty. The rows below all have bytes, so a copy that never
// arrived still fails the comparison.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

COrvelFilePath FileAt(const QString& path)
{
    return COrvelFilePath(CAtlString(path));
}

} // namespace

TEST(ExportMediaFiles, EveryCollectedFileArrivesUnderTheNameItsReferenceGives)
{
    QTemporaryDir sources;
    ParseFSFile exporter;
    const QString package = PathOf(exporter.GetPackageFolder());
    ASSERT_FALSE(package.isEmpty());
    // A picture the export rendered into the package before the media came.
    WriteFile(package + "/images/b.png", "rendered");

    // The rows share one exporter and their order matters. The second a.png becomes a(1).png
    // because the first holds the name, while the third row repeats the first source and gets its
    // old name back. b.png is already in the package, so the user's becomes b(1).png, yet the
    // packaged file itself keeps its name. Names are counted per folder: flash/a.png is free
    // although images has one.
    struct Row { ParseFSFile::MediaFolder folder; QString source; QByteArray bytes; const char* href; };
    const Row rows[] = {
        {ParseFSFile::Images, sources.filePath("one/a.png"), "first a", "images/a.png"},
        {ParseFSFile::Images, sources.filePath("two/a.png"), "second a", "images/a(1).png"},
        {ParseFSFile::Images, sources.filePath("one/a.png"), "first a", "images/a.png"},
        {ParseFSFile::Images, sources.filePath("one/b.png"), "user b", "images/b(1).png"},
        {ParseFSFile::Images, package + "/images/b.png", "rendered", "images/b.png"},
        {ParseFSFile::Additional, sources.filePath("one/notes"), "notes one", "additional/notes"},
        {ParseFSFile::Additional, sources.filePath("two/notes"), "notes two", "additional/notes(1)"},
        {ParseFSFile::Flash, sources.filePath("two/a.png"), "second a", "flash/a.png"},
    };
    // The row whose source lies in the package is skipped, since that file was written above as
    // the export's own picture.
    for (const Row& row : rows)
        if (!row.source.startsWith(package))
            WriteFile(row.source, row.bytes);
    // Collecting settles the names and CopyAttachments brings the files over, so all rows are
    // collected before the one copy.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.href);
        EXPECT_EQ(QString(exporter.CollectMediaFile(row.folder, FileAt(row.source)).GetString()),
                  QString(row.href));
    }
    EXPECT_TRUE(exporter.CopyAttachments());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.href);
        EXPECT_EQ(ReadFile(package + "/" + row.href), row.bytes);
    }
    // No row uses videos or audio, yet their folders are expected too.
    for (const char* folder : {"images", "videos", "flash", "audio", "additional"})
        EXPECT_TRUE(QFileInfo(package + "/" + folder).isDir()) << folder;
    // Five image rows make four files, a.png, a(1).png, b.png and b(1).png, as the repeated source
    // is not copied under a second name.
    EXPECT_EQ(QDir(package + "/images").entryList(QDir::Files).size(), 4);
}

namespace {

// Takes the writing method as a member pointer, so one helper serves both record lists. Attach
// takes over the reference that the create call handed out without adding another, so the writer
// is released once. The text is copied into the std::string before that happens.
std::string Written(ParseFSFile& exporter, HRESULT (ParseFSFile::*write)(IORVELXMLWriter*))
{
    IORVELXMLWriter* raw = nullptr;
    EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw), S_OK);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    EXPECT_EQ((exporter.*write)(writer), S_OK);
    return writer->get_output().GetString();
}

} // namespace

// Attributes come out in the order their pairs were pushed, after ref, and the output has no
// enclosing element.
TEST(ExportRecords, ElementsThenLinksEachWithTheirPairsInOrder)
{
    ParseFSFile exporter;
    exporter.ElementRecords().push_back({"annotation.A", {{"locked", "true"}, {"flip", "both"}}});
    exporter.ElementRecords().push_back({"page1.svg_BG_Rect", {{"background", "true"}}});
    exporter.LinkRecords().push_back({"link.B", {{"file", "external"}}});
    EXPECT_EQ(Written(exporter, &ParseFSFile::WriteAdvancedIWBElements),
              "<element ref=\"annotation.A\" locked=\"true\" flip=\"both\"/>"
              "<element ref=\"page1.svg_BG_Rect\" background=\"true\"/>"
              "<link ref=\"link.B\" file=\"external\"/>");
}

// A group is dropped when it has exactly two members and one of them is an empty text, in either
// position. With three members it is written whole, the empty text included, and a single member
// is kept even when it is empty.
TEST(ExportRecords, OnlyAPairWithAnEmptyTextIsLeftOutOfTheGroups)
{
    struct Row { const char* label; std::vector<CAtlStringA> ids; std::set<std::string> emptyTexts; const char* output; };
    const Row rows[] = {
        {"pair with an empty text", {"a.1", "a.2"}, {"a.2"}, ""},
        {"pair, empty text first", {"a.2", "a.1"}, {"a.2"}, ""},
        {"pair of full objects", {"a.1", "a.3"}, {"a.2"},
         "<group><element ref=\"a.1\"/><element ref=\"a.3\"/></group>"},
        {"three with an empty text", {"a.1", "a.2", "a.3"}, {"a.2"},
         "<group><element ref=\"a.1\"/><element ref=\"a.2\"/><element ref=\"a.3\"/></group>"},
        {"one member", {"a.2"}, {"a.2"}, "<group><element ref=\"a.2\"/></group>"},
        {"no empty texts at all", {"a.1", "a.2"}, {},
         "<group><element ref=\"a.1\"/><element ref=\"a.2\"/></group>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A fresh exporter for each row, or the groups of earlier rows would be written again.
        ParseFSFile exporter;
        exporter.GroupRecords().push_back({row.ids});
        exporter.EmptyTextIds() = row.emptyTexts;
        EXPECT_EQ(Written(exporter, &ParseFSFile::WriteIWBGroupList), row.output);
    }
}

// The two keys differ in one digit and must not share an id. The pattern has the shape
// NormalisedIds in LessonFixture.h searches for, so a change to the id format has to be made there
// as well.
TEST(ExportIds, OneKeyKeepsOneIdForTheRun)
{
    ParseFSFile exporter;
    const CAtlStringA first = exporter.GetGuidWithUniqueId("text0100.000000200.000000page1.svg");
    const CAtlStringA other = exporter.GetGuidWithUniqueId("text1100.000000200.000000page1.svg");
    EXPECT_EQ(QString(first.GetString()),
              QString(exporter.GetGuidWithUniqueId("text0100.000000200.000000page1.svg").GetString()));
    EXPECT_NE(QString(first.GetString()), QString(other.GetString()));
    EXPECT_TRUE(QString(first.GetString()).contains(QRegularExpression("^annotation\\.[0-9A-V]{25}$")))
        << first.GetString();
}

// The last argument picks the folder: true gives the package folder, false the work folder. With
// annotation.xml and annotation(1).xml on disk, the next name is annotation(2).xml, the number
// standing before the extension.
TEST(ExportFiles, TempNamesAreNumberedPastTakenOnesAndResourcesGetTheirFolder)
{
    ParseFSFile exporter;
    const QString work = PathOf(exporter.GetWorkFolder());
    const QString package = PathOf(exporter.GetPackageFolder());
    EXPECT_EQ(QString(exporter.CreateTempFilePath(L"content", L".xml", true).GetFilePathString()),
              package + "/content.xml");
    WriteFile(work + "/annotation.xml", "taken");
    WriteFile(work + "/annotation(1).xml", "taken");
    EXPECT_EQ(QString(exporter.CreateTempFilePath(L"annotation", L".xml", false).GetFilePathString()),
              work + "/annotation(2).xml");

    const COrvelFilePath picture = exporter.CreateResourceFilePath(L"images", L"page1.svg_BG_Image.png");
    EXPECT_EQ(QString(picture.GetFilePathString()), package + "/images/page1.svg_BG_Image.png");
    EXPECT_TRUE(QFileInfo(package + "/images").isDir());
}

// The top byte of the colour is ignored, even when it is 00: 0x000A0B0C gives #0a0b0c, with
// leading zeros kept. The width is 800 in all rows, and sizes have two decimals, so 1131.5 becomes
// 1131.50.
TEST(ExportBackground, PageColourDropsItsAlphaAndIsRecordedAsBackground)
{
    struct Row { DWORD argb; double height; const char* output; };
    const Row rows[] = {
        {0x80123456u, 600, "<svg:rect id=\"page2.svg_BG_Rect\" fill=\"#123456\" x=\"0\" y=\"0\" width=\"800.00\" height=\"600.00\"/>"},
        {0xFFFFFFFFu, 1131.5, "<svg:rect id=\"page2.svg_BG_Rect\" fill=\"#ffffff\" x=\"0\" y=\"0\" width=\"800.00\" height=\"1131.50\"/>"},
        {0x000A0B0Cu, 0, "<svg:rect id=\"page2.svg_BG_Rect\" fill=\"#0a0b0c\" x=\"0\" y=\"0\" width=\"800.00\" height=\"0.00\"/>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output);
        ParseFSFile exporter;
        IORVELXMLWriter* raw = nullptr;
        ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw), S_OK);
        CComPtr<IORVELXMLWriter> writer;
        writer.Attach(raw);
        EXPECT_EQ(exporter.WritePageColourRect(writer, CAtlString(L"page2.svg"), row.argb, row.height), S_OK);
        EXPECT_EQ(std::string(writer->get_output().GetString()), row.output);
        // Writing the rectangle also adds one element record under the same id. The background
        // mark reaches the output through that record, when WriteAdvancedIWBElements runs, and not
        // through the rectangle itself.
        ASSERT_EQ(exporter.ElementRecords().size(), 1u);
        EXPECT_EQ(std::string(exporter.ElementRecords()[0].ref.GetString()), "page2.svg_BG_Rect");
        EXPECT_EQ(Written(exporter, &ParseFSFile::WriteAdvancedIWBElements),
                  "<element ref=\"page2.svg_BG_Rect\" background=\"true\"/>");
    }
}

// Covers a file that is there but is no archive and a path with nothing behind it. Both must give
// a failure other than E_NOTIMPL and leave no package at the destination.
TEST(ExportRun, ASourceThatIsNoLessonFailsWithTheOpensResult)
{
    QTemporaryDir dir;
    const QString broken = WriteFile(dir.filePath("broken.folioset"), "not a zip");
    for (const QString& source : {broken, dir.filePath("missing.folioset")}) {
        SCOPED_TRACE(source.toStdString());
        ParseFSFile exporter;
        const HRESULT result = exporter.Process(CAtlString(source), CAtlString(dir.filePath("out.iwb")));
        EXPECT_NE(result, 0);
        EXPECT_NE(result, E_NOTIMPL);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.iwb")));
    }
}
