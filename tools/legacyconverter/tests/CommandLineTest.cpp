// The legacy converter run as a process: its command line, messages and
// exit statuses, and the walk over a folder tree.
#include "LegacyConversionDriver.h"
#include "LegacyTestFiles.h"
#include "ziphelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

ConverterRun RunConverter(const QStringList& arguments)
{
    return RunProgram(LEGACYCONVERTER_PROGRAM, arguments);
}

void Touch(const QString& path, const QByteArray& bytes = "<?xml version=\"1.0\"?><qvk/>")
{
    WriteTestFile(path, bytes);
}

// Every entry below the folder, folders ending in '/', sorted.
QStringList Tree(const QString& folder)
{
    QStringList entries;
    QDir root(folder);
    for (const QFileInfo& info :
         root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString name = info.fileName() + (info.isDir() ? "/" : "");
        entries << name;
        if (info.isDir() && !info.isSymLink())
            for (const QString& inner : Tree(info.filePath()))
                entries << name + inner;
    }
    entries.sort();
    return entries;
}

} // namespace

TEST(LegacyCommandLine, AnswersBadCommandLinesWithTheirMessages)
{
    QTemporaryDir dir;
    Touch(dir.filePath("a.qvk"));
    struct Row { const char* label; QStringList arguments; const char* message; };
    const Row rows[] = {
        {"no arguments", {}, "expecting source and destination file name parameters. Unable to continue.\n"},
        {"one argument", {dir.filePath("a.qvk")},
         "expecting source and destination file name parameters. Unable to continue.\n"},
        {"four arguments", {"-r", dir.path(), dir.filePath("out"), "extra"},
         "expecting source and destination file name parameters. Unable to continue.\n"},
        {"three without -r", {"-x", dir.path(), dir.filePath("out")},
         "expecting -r sourcefolder destinationfolder\n"},
        {"missing source folder", {"-r", dir.filePath("none"), dir.filePath("out")},
         "expecting source destination directory parameter. Unable to continue.\n"},
        {"missing source file", {dir.filePath("none.qvk"), dir.filePath("out.folioset")},
         "Source file doesn't exist.  Unable to continue.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const ConverterRun run = RunConverter(row.arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 87);
        EXPECT_EQ(run.output, QByteArray(row.message));
    }
    EXPECT_EQ(Tree(dir.path()), QStringList{"a.qvk"}); // nothing was made
}

TEST(LegacyCommandLine, UnknownExtensionEndsWellWithNothingWritten)
{
    QTemporaryDir dir;
    Touch(dir.filePath("notes.txt"), "text");
    const ConverterRun run = RunConverter({dir.filePath("notes.txt"), dir.filePath("out/notes.folioset")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, QByteArray());
    EXPECT_FALSE(QFile::exists(dir.filePath("out/notes.folioset")));
}

TEST(LegacyCommandLine, FailedConversionsNeverEndAsSuccess)
{
    QTemporaryDir dir;
    Touch(dir.filePath("lesson.fsk"), "not a compound file");
    Touch(dir.filePath("item.QVI"), "<qvi/>");
    for (const char* name : {"lesson.fsk", "item.QVI"}) {
        SCOPED_TRACE(name);
        const ConverterRun run = RunConverter({dir.filePath(name), dir.filePath("out/result.folioset")});
        ASSERT_TRUE(run.finished);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_FALSE(QFile::exists(dir.filePath("out/result.folioset")));
    }
}

TEST(LegacyCommandLine, ExitStatusIsNeverZeroForAFailure)
{
    struct Row { int result; int status; };
    for (const Row& row : {Row{0, 0}, Row{static_cast<int>(0x80070057u), 87},
                           Row{static_cast<int>(0x80004005u), 5}, Row{1, 1},
                           Row{static_cast<int>(0x80040100u), 1}, Row{0x200, 1}}) {
        SCOPED_TRACE(row.result);
        EXPECT_EQ(ExitStatusForResult(row.result), row.status);
    }
}

TEST(LegacyCommandLine, FolderWalkMirrorsEverySubfolder)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("old");
    Touch(source + "/notes.txt", "x");
    Touch(source + "/a/b/deep.txt", "x");
    QDir().mkpath(source + "/c");
    Touch(source + "/.hidden/skip.txt", "x");
    for (const char* flag : {"-r", "-R"}) {
        SCOPED_TRACE(flag);
        const QString target = dir.filePath(QString("new") + flag);
        const ConverterRun run = RunConverter({flag, source, target + "/x/y"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, QByteArray());
        EXPECT_EQ(Tree(target), (QStringList{"x/", "x/y/", "x/y/a/", "x/y/a/b/", "x/y/c/"}));
    }
}

TEST(LegacyCommandLine, FolderWalkEndsOnLinksAndOnAnOutputInsideTheSource)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("old");
    QDir().mkpath(source + "/a");
    ASSERT_EQ(::symlink(source.toUtf8().constData(), (source + "/a/loop").toUtf8().constData()), 0);

    ConverterRun run = RunConverter({"-r", source, dir.filePath("new")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Tree(dir.filePath("new")), QStringList{"a/"});

    run = RunConverter({"-r", source, source + "/converted"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Tree(source + "/converted"), QStringList{"a/"});
}

TEST(LegacyCommandLine, ConvertingIntoAFolderOfTheUsersFilesLeavesThemAlone)
{
    QTemporaryDir dir;
    Touch(dir.filePath("a.qvk"));
    Touch(dir.filePath("Documents/letter.txt"), "keep me");
    for (const QString& destination : {dir.filePath("Documents"), dir.filePath("Documents/")}) {
        SCOPED_TRACE(destination.toStdString());
        const ConverterRun run = RunConverter({dir.filePath("a.qvk"), destination});
        ASSERT_TRUE(run.finished);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(Tree(dir.filePath("Documents")), QStringList{"letter.txt"});
    }
}

TEST(LegacyCommandLine, WalkGoesOnWhenTheDestinationCannotBeMade)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("old/a"));
    Touch(dir.filePath("blocker"), "a file where a folder should be");
    const ConverterRun run = RunConverter({"-r", dir.filePath("old"), dir.filePath("blocker/new")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, QByteArray("Unable to create destination folder.\n"));
}

TEST(LegacyCommandLine, AnOldLessonBecomesACompleteDocument)
{
    QTemporaryDir dir;
    Touch(dir.filePath("lesson.qvk"),
          "<?xml version=\"1.0\"?><qvk><defs><image id=\"i1\" xlink:href=\"data:;base64,"
          "R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==\"/></defs>"
          "<files><att Name=\"../../notes.txt\" data=\"data:;base64,QUJD\"/></files>"
          "<Whiteboard><svg width=\"800\" height=\"600\"><g>"
          "<image managedfiletoken=\"i1\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></g></svg>"
          "<svg width=\"800\" height=\"600\"/></Whiteboard></qvk>");
    const ConverterRun run = RunConverter({dir.filePath("lesson.qvk"), dir.filePath("out/lesson.folioset")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, QByteArray());
    ASSERT_TRUE(CZipHelper::UnzipToFolder(FileAt(dir.filePath("out/lesson.folioset")),
                                          FolderAt(dir.filePath("unpacked"))));
    EXPECT_EQ(Tree(dir.filePath("unpacked")),
              (QStringList{"attachments/", "attachments/notes.txt", "images/", "images/image1.gif",
                           "imsmanifest.xml", "metadata.xml", "page0.svg", "page1.svg",
                           "preview.png"}));
    EXPECT_EQ(Tree(dir.path()), (QStringList{"lesson.qvk", "out/", "out/lesson.folioset", "unpacked/",
                                             "unpacked/attachments/", "unpacked/attachments/notes.txt",
                                             "unpacked/images/", "unpacked/images/image1.gif",
                                             "unpacked/imsmanifest.xml", "unpacked/metadata.xml",
                                             "unpacked/page0.svg", "unpacked/page1.svg",
                                             "unpacked/preview.png"}));
}
