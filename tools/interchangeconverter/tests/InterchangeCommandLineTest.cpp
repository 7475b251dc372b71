// The interchange converter run as a process: its command line, messages,
// choice of direction and exit statuses.
#include "CFSDocumentParent.h"
#include "ConverterProcess.h"
#include "FoliosetDocument.h"
#include "InterchangeConverterProgram.h"
#include "LessonFixture.h"
#include "PageShapeCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const char kUsage[] = "expecting source and destination file name parameters. Unable to continue.\n";

ConverterRun RunConverter(const QStringList& arguments, const QString& workingFolder = QString())
{
    if (workingFolder.isEmpty())
        return RunProgram(INTERCHANGECONVERTER_PROGRAM, arguments);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(workingFolder);
    ConverterRun run = RunProgram(INTERCHANGECONVERTER_PROGRAM, arguments);
    QDir::setCurrent(previous);
    return run;
}

void Touch(const QString& path, const QByteArray& bytes = "old")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An empty lesson saved through the document library.
void WriteLesson(const QString& path)
{
    EnsureGuiApplication();
    CFSDocumentParent parent;
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(
        CAtlString(L"untitled"), &parent, COrvelDirectoryPath(), COrvelFilePath(), COrvelFilePath(), -1);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
    ASSERT_EQ(document->SaveToFoliosetFile(COrvelFilePath(CAtlString(path)), nullptr, false, false), S_OK);
}

} // namespace

TEST(InterchangeCommandLine, RefusesBadCommandLinesAndUnknownSources)
{
    QTemporaryDir dir;
    for (const char* name : {"a.folioset", "a.txt", "noextension", "a.iwb.bak"})
        Touch(dir.filePath(name));
    struct Row { const char* label; QStringList arguments; QByteArray output; };
    const Row rows[] = {
        {"no arguments", {}, kUsage},
        {"one argument", {dir.filePath("a.folioset")}, kUsage},
        {"three arguments", {dir.filePath("a.folioset"), dir.filePath("b.iwb"), "extra"}, kUsage},
        {"other extension", {dir.filePath("a.txt"), dir.filePath("b.iwb")}, ""},
        {"no extension", {dir.filePath("noextension"), dir.filePath("b.iwb")}, ""},
        {"extension only inside the name", {dir.filePath("a.iwb.bak"), dir.filePath("b.folioset")}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const ConverterRun run = RunConverter(row.arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 87);
        EXPECT_EQ(run.output, row.output);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("b.iwb")));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.folioset")));
}

TEST(InterchangeCommandLine, MissingSourceFailsAndLeavesAnOldDestinationAlone)
{
    QTemporaryDir dir;
    Touch(dir.filePath("out/old.iwb"), "earlier package");
    for (const char* source : {"missing.folioset", "missing.iwb"}) {
        SCOPED_TRACE(source);
        const ConverterRun run = RunConverter({dir.filePath(source), dir.filePath("out/old.iwb")});
        ASSERT_TRUE(run.finished);
        // A zero status would make the caller take the old file for the result.
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.output, QByteArray("Source file doesn't exist.  Unable to continue.\n"));
        EXPECT_EQ(Contents(dir.filePath("out/old.iwb")), QByteArray("earlier package"));
    }
}

TEST(InterchangeCommandLine, DirectionIsChosenByTheSourceExtensionInAnyCase)
{
    QTemporaryDir dir;
    struct Row { const char* lower; const char* upper; const char* destination; };
    for (const Row& row : {Row{"a.folioset", "B.FOLIOSET", "out.iwb"}, Row{"a.iwb", "B.IWB", "out.folioset"}}) {
        SCOPED_TRACE(row.upper);
        if (QString(row.lower).endsWith(".folioset")) {
            WriteLesson(dir.filePath(row.lower));
            QFile::copy(dir.filePath(row.lower), dir.filePath(row.upper));
        } else {
            // A bare content file: the importer reads it when it is no zip.
            const QByteArray content = "<?xml version=\"1.0\"?><iwb><svg:svg viewbox=\"0 0 800 600\"/></iwb>";
            Touch(dir.filePath(row.lower), content);
            Touch(dir.filePath(row.upper), content);
        }
        const ConverterRun lower = RunConverter({dir.filePath(row.lower), dir.filePath(row.destination)});
        const ConverterRun upper = RunConverter({dir.filePath(row.upper), dir.filePath(row.destination)});
        ASSERT_TRUE(lower.finished && upper.finished);
        EXPECT_NE(lower.exitCode, 87);
        EXPECT_EQ(upper.exitCode, lower.exitCode);
        EXPECT_EQ(upper.output, lower.output);
    }
}

TEST(InterchangeCommandLine, MakesTheDestinationFoldersOnlyWhereThePathHasThem)
{
    QTemporaryDir dir;
    Touch(dir.filePath("a.folioset"));
    const ConverterRun deep =
        RunConverter({dir.filePath("a.folioset"), dir.filePath("one/two/a.iwb")});
    ASSERT_TRUE(deep.finished);
    EXPECT_TRUE(QFileInfo(dir.filePath("one/two")).isDir());

    // Backslashes count as separators; a trailing one is dropped first.
    const ConverterRun windowsStyle =
        RunConverter({dir.filePath("a.folioset"), dir.path() + "\\three\\four\\a.iwb\\"});
    ASSERT_TRUE(windowsStyle.finished);
    EXPECT_TRUE(QFileInfo(dir.filePath("three/four")).isDir());

    QTemporaryDir work;
    const ConverterRun bare = RunConverter({dir.filePath("a.folioset"), "a.iwb"}, work.path());
    ASSERT_TRUE(bare.finished);
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// Both named as bare file names of the working folder, as typed there: the
// package becomes a lesson beside it.
TEST(InterchangeCommandLine, APackageConvertsToALessonNamedInTheWorkingFolder)
{
    QTemporaryDir work;
    Touch(work.filePath("a.iwb"), "<?xml version=\"1.0\"?><iwb><svg:svg viewbox=\"0 0 800 600\">"
                                  "<svg:rect x=\"1\" y=\"1\" width=\"5\" height=\"5\"/></svg:svg></iwb>");
    const ConverterRun run = RunConverter({"a.iwb", "b.folioset"}, work.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(QFileInfo(work.filePath("b.folioset")).isFile());
}

// The lesson is saved where the destination says: in the working folder
// only when the destination names no folder at all, at the root when its
// one '/' (or '\') leads. The path names its folder either way: the save
// builds the lesson beside it, there.
TEST(InterchangeCommandLine, TheImportSavesAtTheFolderTheDestinationNames)
{
    const QString here = QDir::currentPath();
    const struct {
        const wchar_t* destination;
        QString lesson;
    } cases[] = {
        {L"/lesson.folioset", "/lesson.folioset"},
        {L"\\lesson.folioset", "/lesson.folioset"},
        {L"lesson.folioset", here + "/lesson.folioset"},
        {L"lesson.folioset/", here + "/lesson.folioset"},
        {L"sub/lesson.folioset", here + "/sub/lesson.folioset"},
        {L"C:\\x\\lesson.folioset", here + "/C:/x/lesson.folioset"},
        {L"/tmp/sub/lesson.folioset", "/tmp/sub/lesson.folioset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.destination).toStdString());
        const COrvelFilePath lesson(ImportDestination(CAtlString(c.destination)));
        EXPECT_EQ(QDir::cleanPath(QFileInfo(QString(lesson.GetFilePathString())).absoluteFilePath()).toStdString(),
                  c.lesson.toStdString());
        EXPECT_FALSE(lesson.GetDirectoryPath().IsEmptyPath()) << QString(lesson.GetFilePathString()).toStdString();
    }
    // None: the importer's own default, beside the source.
    EXPECT_TRUE(COrvelFilePath(ImportDestination(CAtlString())).IsEmptyPath());
}

// A package converted to a lesson at the root ("/lesson.folioset", the one
// '/' leading) is made there, not in the working folder. The program runs
// in a mount namespace of its own, its root an overlay whose writes go to a
// scratch file system that ends with it: the real root is never written.
// Where that cannot be set up (no right to mount), the test is skipped.
TEST(InterchangeCommandLine, APackageConvertsToALessonAtTheRoot)
{
    // Only the working folder and the program's own are the real ones.
    const QString script = R"sh(
        top="$1"; work="$2"; program="$3"; destination="$4"
        fail() { echo "unavailable: $1"; exit 0; }
        mkdir "$top/ns" && mount -t tmpfs folioset-test "$top/ns" || fail "tmpfs"
        mkdir "$top/ns/upper" "$top/ns/scratch" "$top/ns/root" || fail "folders"
        mount -t overlay overlay -o "lowerdir=/,upperdir=$top/ns/upper,workdir=$top/ns/scratch" "$top/ns/root" ||
            fail "overlay"
        for real in /proc /dev "$work" "$(dirname "$program")"; do
            mkdir -p "$top/ns/root$real" && mount --rbind "$real" "$top/ns/root$real" || fail "$real"
        done
        # The temporary folder the program works in is the overlay's own.
        unset TMPDIR
        chroot "$top/ns/root" /bin/sh -c 'cd "$1" && exec "$2" a.iwb "$3"' sh "$work" "$program" "$destination"
        echo "exit $?"
        for made in "$top/ns/upper"/*.folioset; do [ -f "$made" ] && echo "at the root: ${made##*/}"; done
    )sh";
    const struct {
        QString destination;
        std::string atRoot;
        std::string inWorkingFolder;
    } cases[] = {
        {"/lesson.folioset", "at the root: lesson.folioset\n", "a.iwb"},
        {"\\lesson.folioset", "at the root: lesson.folioset\n", "a.iwb"},
        // The same run for a bare name, which the working folder holds.
        {"lesson.folioset", "", "a.iwb, lesson.folioset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination.toStdString());
        QTemporaryDir top;
        const QString work = top.filePath("work");
        Touch(work + "/a.iwb", "<?xml version=\"1.0\"?><iwb><svg:svg viewbox=\"0 0 800 600\">"
                               "<svg:rect x=\"1\" y=\"1\" width=\"5\" height=\"5\"/></svg:svg></iwb>");
        QStringList unshare{"-m", "--propagation", "private"};
        if (::geteuid() != 0)
            unshare.prepend("-r");
        const ConverterRun run = RunProgram("unshare", unshare + QStringList{"sh", "-c", script, "sh", top.path(), work,
                                                                            INTERCHANGECONVERTER_PROGRAM,
                                                                            c.destination});
        if (!run.output.contains("exit "))
            GTEST_SKIP() << "no mount namespace of its own: " << run.output.toStdString();
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.output.toStdString(), "exit 0\n" + c.atRoot);
        EXPECT_EQ(QDir(work).entryList(QDir::Files).join(", ").toStdString(), c.inWorkingFolder);
    }
}

TEST(InterchangeRuntime, CleanupAnswersWhetherThereWasARuntime)
{
    EXPECT_EQ(cleaupInterchangeconverter(), 0);
    EXPECT_EQ(initInterchangeconverter(), 1);
    EXPECT_EQ(cleaupInterchangeconverter(), 1);
    EXPECT_EQ(cleaupInterchangeconverter(), 0);
}

TEST(InterchangeCommandLine, ConversionsLeaveNoLessonFolderBehind)
{
    QTemporaryDir dir, temporary;
    WriteLesson(dir.filePath("a.folioset"));
    Touch(dir.filePath("b.iwb"), "<?xml version=\"1.0\"?><iwb><svg:svg viewbox=\"0 0 800 600\"/></iwb>");
    const QByteArray before = qgetenv("TMPDIR");
    const bool had = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const ConverterRun out = RunConverter({dir.filePath("a.folioset"), dir.filePath("a.iwb")});
    const ConverterRun in = RunConverter({dir.filePath("b.iwb"), dir.filePath("b.folioset")});
    if (had)
        qputenv("TMPDIR", before);
    else
        qunsetenv("TMPDIR");
    ASSERT_TRUE(out.finished && in.finished);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(in.exitCode, 0);
    // Nothing a later start could take for a lesson to recover.
    QStringList left;
    QDirIterator walk(temporary.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString entry = walk.next();
        if (QFileInfo(entry).fileName().startsWith("Folioset") || entry.endsWith(".svg"))
            left << entry;
    }
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

// A content file whose one stroke is longer than a stroke may be converts
// without it, and the converter names what was left out, a line for each,
// for the main program to show: by its kind and its place on the page, so
// that a teacher can find where it was meant to be; its id means nothing
// to her.
TEST(InterchangeCommandLine, WhatAPageLeftOutIsNamedALineEach)
{
    QTemporaryDir dir;
    QByteArray points;
    for (size_t i = 0; i <= PageShapeLimits().mostPointsPerStroke; ++i)
        points += QByteArray::number(qulonglong(10 + i % 700)) + ',' +
                  QByteArray::number(qulonglong(100 + i / 700)) + ' ';
    Touch(dir.filePath("long.iwb"), "<?xml version=\"1.0\"?><iwb><svg:svg viewbox=\"0 0 800 600\">"
                                    "<svg:polyline id=\"annotation.09747HM8UL1D3B19E72IG6LAL\" points=\"" + points +
                                    "\"/></svg:svg></iwb>");
    const ConverterRun run = RunConverter({dir.filePath("long.iwb"), dir.filePath("long.folioset")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, QByteArray("Left out on page 1: a pen stroke 699 wide and 189 high, at 10 from the left "
                                     "and 133 from the top of a page 800 across, was left out: it has a pen stroke "
                                     "of more than 100000 points, more than one stroke can hold.\n"));
    EXPECT_TRUE(QFile::exists(dir.filePath("long.folioset")));
}

// A page of 480000 points has no room for a stroke of 30000 more, yet takes
// one of 10 after it: the line for the stroke left out says what kept it
// off, not that the page can take no more pen strokes.
TEST(InterchangeCommandLine, AStrokeThePageHasNoRoomForIsToldWhyItDoesNotFit)
{
    QTemporaryDir dir;
    const auto polyline = [](size_t count, int top) {
        QByteArray points;
        for (size_t i = 0; i < count; ++i)
            points += QByteArray::number(qulonglong(10 + i % 700)) + ',' +
                      QByteArray::number(qulonglong(top + i / 700)) + ' ';
        return "<svg:polyline points=\"" + points + "\"/>";
    };
    QByteArray page;
    for (int top : {0, 150, 300, 450})
        page += polyline(100000, top);
    page += polyline(80000, 0);
    Touch(dir.filePath("nearly full.iwb"), "<?xml version=\"1.0\"?><iwb><svg:svg viewbox=\"0 0 800 600\">" + page +
                                               polyline(30000, 300) + polyline(10, 590) + "</svg:svg></iwb>");
    const ConverterRun run =
        RunConverter({dir.filePath("nearly full.iwb"), dir.filePath("nearly full.folioset")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.toStdString(),
              "Left out on page 1: a pen stroke 699 wide and 56 high, at 10 from the left and 400 from the top of a "
              "page 800 across, was left out: it does not fit on the page: a page holds at most 500000 points of pen "
              "strokes, and it would take this one past them.\n");

    EnsureGuiApplication();
    CFSDocumentParent parent;
    boost::shared_ptr<CFoliosetDocument> lesson = CreateFoliosetDocument(
        CAtlString(L"untitled"), &parent, COrvelDirectoryPath(), COrvelFilePath(), COrvelFilePath(), -1);
    ASSERT_TRUE(lesson);
    ASSERT_EQ(lesson->OpenFile(COrvelFilePath(CAtlString(dir.filePath("nearly full.folioset"))), nullptr, false), S_OK);
    const boost::shared_ptr<INotePageModel> first =
        lesson->GetPageListModel()->GetPageModel(lesson->GetPageListModel()->GetIDFromIndex(0));
    EXPECT_EQ(first->GetForegroundAnnotationCount(), 6u) << "the short stroke arrives";
    EXPECT_EQ(CPagePointBudget::StrokePointsOn(*first), 480010u);
}
