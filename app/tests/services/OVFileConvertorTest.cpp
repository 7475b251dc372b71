/*
 * Runs file conversions with shell scripts in place of the real converter programs. The two file
 * names decide which program is started; the scripts log their arguments and then succeed, fail,
 * hang or die as the test wants. Whether a conversion worked is judged from the way the program
 * ended together with the destination file. Message boxes are caught through a hook and collected,
 * so a test can compare the texts a user would see with the returned result and the files left
 * behind.
 */
#include "AppTestEnvironment.h"
#include "OVFileConvertor.h"
#include "PipeWatch.h"
#include "UnixWinEmul.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

namespace {

CAtlString W(const QString& text)
{
    return CAtlString(text);
}

// Copy of what a message box said, so the texts can still be checked when the box itself is gone.
struct Box
{
    QMessageBox::Icon icon;
    QString text;
};

// Fixture with an empty tools folder, so a converter is missing unless the test makes it.
class OVFileConvertorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(tools).removeRecursively();
        QDir().mkpath(tools);
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        // The hook keeps a pointer to this fixture, so TearDown must take it out before the
        // fixture is destroyed.
        SetAfxMessageBoxHook([this](QMessageBox& box) { boxes.push_back(Box{box.icon(), box.text()}); });
    }

    // The install folder is shared with other tests, so the fake converters are removed and an
    // empty tools folder is left.
    void TearDown() override
    {
        SetAfxMessageBoxHook(AfxMessageBoxHook());
        QDir(tools).removeRecursively();
        QDir().mkpath(tools);
    }

    // A converter that logs its name and arguments, then runs body.
    void makeTool(const QString& name, const QString& body)
    {
        const QString path = tools + "/" + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The log is appended to, so several runs in one test add up unless the log is removed.
        // The source reaches the script as $1 and the destination as $2.
        file.write(QString("#!/bin/sh\necho \"%1 $1 $2\" >> '%2/log'\n%3\n").arg(name, work, body).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void makeAllTools(const QString& body)
    {
        for (const char* name : {"interchangeconverter", "legacyconverter", "videoencoder", "soundencoder"})
            makeTool(name, body);
    }

    // Empty when no converter has run, because the log does not exist until the first script
    // writes to it.
    QString log() const
    {
        QFile file(work + "/log");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Both names are relative to the work folder. The source is usually not created: the scripts
    // never read it, and a missing source does not stop the converter from being started.
    bool convert(const QString& source, const QString& destination)
    {
        return convertor.ConvertFile(COrvelFilePath(W(work + "/" + source)), COrvelFilePath(W(work + "/" + destination)));
    }

    const QString tools = AppTestEnvironment::installFolder() + "/tools";
    const QString work = AppTestEnvironment::root() + "/convert";
    std::vector<Box> boxes;
    OVFileConvertor convertor;
};

// Shell line for a successful run. An exit code of 0 is not enough by itself; the destination has
// to be there as well.
const char* const writeDestination = "printf converted > \"$2\"";

} // namespace

TEST_F(OVFileConvertorTest, ConverterIsChosenBySourceThenDestination)
{
    // Extensions match in either case, as .IWB and .GALLERYITEM show. An avi file goes to the
    // video encoder for flv but to no program for wav, so the source alone does not settle it.
    struct Case
    {
        const char* source;
        const char* destination;
        const char* program;  // null: nothing runs
    } cases[] = {
        {"a.IWB", "a.folioset", "interchangeconverter"},
        {"b.folioset", "b.iwb", "interchangeconverter"},
        {"c.qvk", "c.folioset", "legacyconverter"},
        {"d.qvi", "d.GALLERYITEM", "legacyconverter"},
        {"e.qvc", "e.gallery", "legacyconverter"},
        {"f.wav", "f.mp3", "soundencoder"},
        {"g.avi", "g.flv", "videoencoder"},
        {"h.avi", "h.wav", nullptr},
        {"i.avi", "noextension", nullptr},
    };
    makeAllTools(writeDestination);
    for (const Case& c : cases) {
        // Cleared so that the log compared below holds this case alone.
        QFile::remove(work + "/log");
        const bool converted = convert(c.source, c.destination);
        if (c.program) {
            EXPECT_TRUE(converted) << c.source;
            EXPECT_EQ(QString("%1 %2/%3 %2/%4\n").arg(c.program, work, c.source, c.destination), log());
        } else {
            EXPECT_FALSE(converted) << c.destination;
            EXPECT_EQ(QString(), log());
        }
    }
    // A pair of names that no converter handles returns false without showing a message box.
    EXPECT_TRUE(boxes.empty());
}

// A pipe named as the file to convert is no file: no converter is run on it
// (it would wait for a writer, and the program for the converter), and the
// pipe is never opened.
TEST_F(OVFileConvertorTest, APipeIsNotHandedToAConverter)
{
    makeAllTools(writeDestination);
    const std::pair<const char*, const char*> cases[] = {{"pipe.wav", "pipe.mp3"}, {"pipe.qvk", "pipe.folioset"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Made afresh for each name, in place of an ordinary source file.
        PipeWatch pipe((work + "/" + c.first).toStdString());
        ASSERT_TRUE(pipe.Made());
        EXPECT_FALSE(convert(c.first, c.second));
        EXPECT_EQ(QString(), log());
        EXPECT_FALSE(QFile::exists(work + "/" + c.second));
        EXPECT_FALSE(pipe.OpenedToRead());
    }
}

TEST_F(OVFileConvertorTest, FailedRunsShowTheFailedBoxAndLeaveNoNewFile)
{
    // Three ways to fail: a clean exit without a file, a file with a bad exit code, and a file
    // from a program that was killed. The last two leave a half-written destination, which must be
    // gone afterwards.
    struct Case
    {
        const char* what;
        const char* body;
    } cases[] = {
        {"exit 0 without the destination", "exit 0"},
        {"destination written, exit 1", "printf half > \"$2\"; exit 1"},
        {"killed by a signal", "printf half > \"$2\"; kill -9 $$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Overwrites the script of the round before, so one tool name serves all the cases.
        makeTool("interchangeconverter", c.body);
        EXPECT_FALSE(convert("lesson.folioset", "lesson.iwb"));
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(QMessageBox::Critical, boxes[0].icon);
        EXPECT_EQ("Folioset was unable to convert some files.  The IWB File Converter failed.", boxes[0].text);
        EXPECT_FALSE(QFile::exists(work + "/lesson.iwb"));
    }
}

// What the converter says it left out of the lesson is shown, a line each,
// as a warning once the conversion has succeeded; its other output is not,
// and a failed conversion shows its failure alone.
TEST_F(OVFileConvertorTest, WhatAConversionLeftOutIsShownAfterItSucceeds)
{
    // The texts are placed between single quotes in the script, so they must not contain one
    // themselves.
    const QString first = "Left out on page 1: a pen stroke 9 wide and 1 high, at 10 from the left and 467 from the top "
                          "of a page 800 across, was left out: the page has no room for more pen strokes.";
    const QString second = "Left out on page 3: the background colour was left out: the page takes no change.";
    const struct {
        const char* what;
        QString body;
        bool converted;
        std::vector<std::pair<int, QString>> shown;
    } cases[] = {
        {"lines left out",
         "echo 'Reading the package'; echo '" + first + "'; echo '" + second + "'; " + writeDestination, true,
         {{QMessageBox::Warning,
           "The file was converted, but not all of it could be placed:\n" + first + "\n" + second}}},
        {"nothing left out", QString("echo 'Reading the package'; ") + writeDestination, true, {}},
        {"a failed conversion", "echo '" + first + "'; exit 1", false,
         {{QMessageBox::Critical, "Folioset was unable to convert some files.  The IWB File Converter failed."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // An existing destination counts as produced, so the file from an earlier round has to go
        // or it could hide a failure.
        QFile::remove(work + "/lesson.folioset");
        makeTool("interchangeconverter", c.body);
        EXPECT_EQ(convert("lesson.iwb", "lesson.folioset"), c.converted);
        // Both sides are turned into standard strings so that a mismatch is printed as readable
        // text.
        std::vector<std::pair<int, std::string>> shown, expected;
        for (const Box& box : boxes)
            shown.emplace_back(box.icon, box.text.toStdString());
        for (const auto& box : c.shown)
            expected.emplace_back(box.first, box.second.toStdString());
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(OVFileConvertorTest, ExistingDestinationCountsAsProducedButIsNeverRemoved)
{
    // The file is empty and the scripts below never touch it, so only the exit code separates the
    // two runs: 0 succeeds and 3 fails. Cleaning up after a failure must spare a file that was
    // there before.
    QFile existing(work + "/old.folioset");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    makeTool("legacyconverter", "exit 0");
    EXPECT_TRUE(convert("old.qvk", "old.folioset"));
    makeTool("legacyconverter", "exit 3");
    EXPECT_FALSE(convert("old.qvk", "old.folioset"));
    EXPECT_TRUE(QFile::exists(work + "/old.folioset"));
}

TEST_F(OVFileConvertorTest, ProgramThatCannotStartIsAFailure)
{
    // Present but not executable; the destination exists already, so only
    // the start error can tell.
    makeTool("soundencoder", "exit 0");
    // Takes away the execute permission that makeTool has set.
    QFile(tools + "/soundencoder").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QFile existing(work + "/song.mp3");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_FALSE(convert("song.wav", "song.mp3"));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Folioset was unable to convert some files.  The Sound File Converter failed.", boxes[0].text);
}

TEST_F(OVFileConvertorTest, MissingConverterIsReported)
{
    // No script is made in this test, so the tools folder is empty. The message names the kind of
    // converter that is missing.
    EXPECT_FALSE(convert("clip.avi", "clip.flv"));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(QMessageBox::Critical, boxes[0].icon);
    EXPECT_EQ("Folioset was unable to convert some files.  The Video File Converter is missing from the Folioset "
              "install folder.",
              boxes[0].text);
}

TEST_F(OVFileConvertorTest, CancelStopsTheProgramAndReadsAsFailure)
{
    // The partial file doubles as the sign that the program has begun. With exec the script's own
    // process becomes the sleep, so stopping it leaves no sleeping child behind.
    makeTool("videoencoder", "printf part > \"$2\"; exec sleep 60");
    // Cancel as soon as the progress window is up and the program has begun.
    QTimer canceller;
    // convert does not return until the program is done, so the cancelling has to come from a
    // timer that fires while it waits. It checks again every 10 milliseconds.
    canceller.setInterval(10);
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        if (!QFile::exists(work + "/clip.flv"))
            return;
        // The progress window is created inside the convertor and can only be reached by going
        // through the application's top-level windows.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (QProgressDialog* progress = qobject_cast<QProgressDialog*>(widget))
                progress->cancel();
    });
    canceller.start();
    EXPECT_FALSE(convert("clip.avi", "clip.flv"));
    canceller.stop();
    ASSERT_EQ(1u, boxes.size());
    // Cancelling shows the same text as a program that failed, and the partial file is removed in
    // the same way.
    EXPECT_EQ("Folioset was unable to convert some files.  The Video File Converter failed.", boxes[0].text);
    EXPECT_FALSE(QFile::exists(work + "/clip.flv"));
}

TEST_F(OVFileConvertorTest, OtherDialogs)
{
    // Returns false and shows nothing, unlike the unsupported-file dialog below, which shows a
    // warning and returns true.
    EXPECT_FALSE(convertor.ShowUnableToDownloadDialog());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(convertor.ShowUnsupportedConversionDialog());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(QMessageBox::Warning, boxes[0].icon);
    EXPECT_EQ("Some of the media files you tried to import are not supported within the whiteboard page. \nThese "
              "files can be added to the attachments tab.",
              boxes[0].text);
    // Neither name has an extension by which to choose a converter, and the result is 0.
    EXPECT_EQ(0, convertor.ConvertFileWithProgress(COrvelFilePath(L"a"), COrvelFilePath(L"b"), CAtlString(), nullptr));
}
