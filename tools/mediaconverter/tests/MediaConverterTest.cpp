// The converter as the main program runs it: its build that runs a logging
// stand-in for ffmpeg, one whose ffmpeg is missing, and one real conversion.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace
{

// What one run of the converter left behind. The exit code stays -1 unless the process ended
// normally, and no test expects -1, so a crash cannot pass for a result.
struct Outcome
{
    int exitCode = -1;
    QString output;
};

class MediaConverterTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works without its folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString logPath() const { return path("ffmpeg.log"); }

    // The converter's own checks only ask whether the input can be read, so four bytes do for
    // every test that does not run the real ffmpeg.
    void makeFile(const QString& name)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }

    Outcome run(const QStringList& args, const QString& ffmpegStatus = QString(),
                const QString& program = QStringLiteral(MEDIACONVERTER_TESTBUILD))
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The environment is the only way to reach the fake ffmpeg, since it is started by the
        // converter and not by the test. It inherits both variables through that process.
        env.insert("FAKE_FFMPEG_LOG", logPath());
        env.insert("FAKE_FFMPEG_STATUS", ffmpegStatus);
        process.setProcessEnvironment(env);
        // Relative names on the converter's command line now mean the same files as path() gives
        // to the test.
        process.setWorkingDirectory(m_dir.path());
        // The converter's own lines go to standard output and its system errors to standard error;
        // merged, one text can be searched for both.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(process.waitForFinished(60000));
        Outcome outcome;
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.output = QString::fromUtf8(process.readAll());
        return outcome;
    }

    // The argument lists of the stand-in's runs, in order.
    QList<QStringList> runs() const
    {
        // The log holds a "--run--" line per start, followed by one argument per line: "--run--",
        // "-i", "x" gives one run with the list -i, x.
        QList<QStringList> result;
        QFile log(logPath());
        // No log means that ffmpeg was never started. The tests rely on this empty list to show
        // that a check stopped the converter early.
        if (!log.open(QIODevice::ReadOnly))
            return result;
        // Skipping empty parts drops the piece after the last newline; an empty argument would be
        // dropped too and so cannot be seen here.
        for (const QString& line : QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts))
        {
            if (line == "--run--")
                result.append(QStringList());
            else if (!result.isEmpty())
                result.last().append(line);
        }
        return result;
    }

    QTemporaryDir m_dir;
};

// Repeats the text of PrintUsage word for word, so both have to be changed together.
const char kUsage[] = "Encorda: please specify arguments\n"
                      "usage: in.wav out.mp3\n"
                      "       in.wav out.mp3 -c codec\n"
                      "       -c codec\n";

TEST_F(MediaConverterTest, ArgumentListFollowsTheOutputExtension)
{
    makeFile("in.wav");
    const QString in = "file:" + path("in.wav");
    struct Case
    {
        const char* output;
        // The arguments expected between the input and the output; what stands around them is the
        // same in each case.
        QStringList middle;
    };
    // What an output gets when its extension is neither mp3 nor flv, or when it has none.
    const QStringList general{"-y", "-vf", "yadif", "-ab", "56k", "-ar", "22050", "-ac", "2"};
    // OUT.MP3 shows that case does not matter. The last case has ".mp3" inside a folder name,
    // which must not be taken for the extension; its ".." is expected to reach ffmpeg unresolved.
    const Case cases[] = {
        {"out.mp3", {"-acodec", "libmp3lame", "-ab", "192k"}},
        {"OUT.MP3", {"-acodec", "libmp3lame", "-ab", "192k"}},
        {"out.flv", {}},
        {"out.ogg", general},
        {"noextension", general},
        {"dotted.mp3.dir/../out.avi", general},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.output);
        // The log is cleared for each case, as the run count below would otherwise include earlier
        // cases.
        QFile::remove(logPath());
        // The folder has to exist, or the path that goes through it and back by ".." could not be
        // resolved.
        QDir(m_dir.path()).mkpath("dotted.mp3.dir");
        const Outcome outcome = run({"in.wav", c.output});
        EXPECT_EQ(0, outcome.exitCode) << outcome.output.toStdString();
        const QList<QStringList> all = runs();
        // Fatal, because the comparison below reads the first list and there may be none.
        ASSERT_EQ(1, all.size());
        QStringList expected{"-nostdin", "-i", in};
        expected << c.middle << "file:" + path(c.output);
        EXPECT_EQ(expected, all[0]);
    }
}

TEST_F(MediaConverterTest, PathsThatLookLikeOptionsOrProtocolsStayFiles)
{
    // The input is really named "-i". With two arguments the converter treats only a leading "-c"
    // as an option, so this name is taken as a path.
    makeFile("-i");
    QDir(m_dir.path()).mkpath("concat:x");
    const Outcome outcome = run({"-i", "concat:x/pipe:out.flv"});
    EXPECT_EQ(0, outcome.exitCode);
    const QList<QStringList> all = runs();
    ASSERT_EQ(1, all.size());
    // The flv ending adds no arguments of its own, so the list shows just how the two odd names
    // are passed on.
    EXPECT_EQ((QStringList{"-nostdin", "-i", "file:" + path("-i"), "file:" + path("concat:x/pipe:out.flv")}),
              all[0]);
}

TEST_F(MediaConverterTest, FailedMp3RunIsRetriedWithTheBuiltInEncoder)
{
    makeFile("in.wav");
    struct Case
    {
        // One word per run, in order: "1 0" lets the first run fail with status 1 and the second
        // succeed.
        const char* statuses;
        int exitCode;
        int runCount;
        bool outputKept;
    };
    // Whatever the way the first run fails, a second one follows, and its result alone decides the
    // exit code. When both fail, 1005 & 0xff gives 237.
    const Case cases[] = {
        {"0", 0, 1, true},
        {"1 0", 0, 2, true},
        {"2 1", 1005 & 0xff, 2, false},
        {"signal signal", 1005 & 0xff, 2, false},
        {"7 0", 0, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.statuses);
        QFile::remove(logPath());
        // An output kept from the case before would stop the converter with 1002 before ffmpeg is
        // started.
        QFile::remove(path("out.mp3"));
        const Outcome outcome = run({"in.wav", "out.mp3"}, c.statuses);
        EXPECT_EQ(c.exitCode, outcome.exitCode) << outcome.output.toStdString();
        const QList<QStringList> all = runs();
        ASSERT_EQ(c.runCount, all.size());
        if (c.runCount == 2)
        {
            // The retry differs from the first run only in the codec name: mp3 in place of
            // libmp3lame.
            EXPECT_EQ((QStringList{"-nostdin", "-i", "file:" + path("in.wav"), "-acodec", "mp3", "-ab", "192k",
                                   "file:" + path("out.mp3")}),
                      all[1]);
        }
        // A failed run's empty output would be taken for a result later on.
        EXPECT_EQ(c.outputKept, QFileInfo::exists(path("out.mp3")));
        if (c.exitCode != 0)
        {
            EXPECT_TRUE(outcome.output.contains("Encorda: Encoding failed\n"));
        }
    }
}

TEST_F(MediaConverterTest, FailedRunOfOtherOutputsEndsWith1005)
{
    makeFile("in.wav");
    // The output is not removed between turns: a failed run must leave none, as checked below, and
    // a leftover would turn the next exit code into that of 1002.
    for (const char* status : {"1", "2", "3", "signal"})
    {
        SCOPED_TRACE(status);
        QFile::remove(logPath());
        const Outcome outcome = run({"in.wav", "out.ogg"}, status);
        EXPECT_EQ(1005 & 0xff, outcome.exitCode);
        // A single run, since only mp3 outputs get a second try.
        EXPECT_EQ(1, runs().size());
        EXPECT_FALSE(QFileInfo::exists(path("out.ogg")));
    }
    // The system error is told only for ends other than status 1 and 2.
    QFile::remove(logPath());
    EXPECT_TRUE(run({"in.wav", "out.ogg"}, "3").output.contains("waitpid"));
    QFile::remove(logPath());
    EXPECT_FALSE(run({"in.wav", "out.ogg"}, "1").output.contains("waitpid"));
}

TEST_F(MediaConverterTest, InputAndOutputAreCheckedBeforeFfmpegRuns)
{
    makeFile("in.wav");
    makeFile("taken.mp3");
    makeFile("locked.wav");
    // Takes away every permission, so the file exists but cannot be opened for reading by an
    // ordinary user.
    chmod(path("locked.wav").toLocal8Bit().constData(), 0);
    struct Case
    {
        QStringList args;
        int exitCode;
        const char* line;
    };
    // Root may read a file whatever its permission bits say, so the locked case would fail there
    // and is left out.
    const bool root = geteuid() == 0;
    // The second and fourth cases break several rules at once and so fix the order of the checks:
    // a wrong option comes before a missing input, and that before a taken output.
    QList<Case> cases = {
        {{"missing.wav", "out.mp3"}, 1001 & 0xff, "Encorda: can't read input file!\n"},
        {{"missing.wav", "taken.mp3"}, 1001 & 0xff, "Encorda: can't read input file!\n"},
        {{"in.wav", "taken.mp3"}, 1002 & 0xff, "Encorda: Output file already exists!\n"},
        {{"missing.wav", "taken.mp3", "-x", "0"}, 1004 & 0xff, "Encorda: no encoder found\n"},
        {{"in.wav", "out.mp3", "-c", "2"}, 1004 & 0xff, "Encorda: no encoder found\n"},
    };
    if (!root)
        cases.append({{"locked.wav", "out.mp3"}, 1001 & 0xff, "Encorda: can't read input file!\n"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome outcome = run(c.args);
        EXPECT_EQ(c.exitCode, outcome.exitCode);
        // Compares the whole output, so a second message or a stray system error would fail the
        // test as well.
        EXPECT_EQ(QString(c.line), outcome.output);
    }
    EXPECT_TRUE(runs().isEmpty());
}

TEST_F(MediaConverterTest, CommandLineForms)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        QString output;
    };
    const QString noEncoder = "Encorda: no encoder found\n";
    // "text" is read as codec 0, and -1 is refused like 2. "-cv" is not the option "-c", so that
    // pair is taken as input and output and fails on the missing input. Three arguments or a
    // capital V match no form and give the usage with exit code 0.
    const Case cases[] = {
        {{"-c", "0"}, 0, ""},
        {{"-c", "1"}, 0, ""},
        {{"-c", "text"}, 0, ""},
        {{"-c", "2"}, 1004 & 0xff, noEncoder},
        {{"-c", "-1"}, 1004 & 0xff, noEncoder},
        {{"-c"}, 0, kUsage},
        {{}, 0, kUsage},
        {{"a", "b", "c"}, 0, kUsage},
        {{"-cv", "0"}, 1001 & 0xff, "Encorda: can't read input file!\n"},
        {{"-V"}, 0, kUsage},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome outcome = run(c.args);
        EXPECT_EQ(c.exitCode, outcome.exitCode);
        EXPECT_EQ(c.output, outcome.output);
    }
    const Outcome version = run({"-v"});
    EXPECT_EQ(0, version.exitCode);
    // Only the number of lines is fixed, so the wording of the version text can change freely.
    EXPECT_EQ(2, version.output.count('\n'));
    EXPECT_TRUE(runs().isEmpty());
}

TEST_F(MediaConverterTest, MissingFfmpegMeansNoEncoder)
{
    makeFile("in.wav");
    // Both forms must give the same answer, since the encoder is looked for before the mode or the
    // paths matter.
    for (const QStringList& args : {QStringList{"-c", "0"}, QStringList{"in.wav", "out.mp3"}})
    {
        const Outcome outcome = run(args, QString(), QStringLiteral(MEDIACONVERTER_NOFFMPEG));
        EXPECT_EQ(1004 & 0xff, outcome.exitCode);
        EXPECT_EQ(QString("Encorda: no encoder found\n"), outcome.output);
    }
}

TEST_F(MediaConverterTest, RealFfmpegMakesAnMp3)
{
    // Skipped and not failed, as the other tests do not need a real ffmpeg.
    if (!QFileInfo::exists(FOLIOSET_FFMPEG_PATH))
        GTEST_SKIP() << "no ffmpeg on this machine";
    QProcess source;
    // ffmpeg itself generates the input, half a second of a 440 Hz tone, so no sound file has to
    // be kept with the tests.
    source.start(FOLIOSET_FFMPEG_PATH, {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                        "sine=frequency=440:duration=0.5", path("in.wav")});
    ASSERT_TRUE(source.waitForFinished(60000));
    ASSERT_EQ(0, source.exitCode());

    const Outcome outcome = run({"in.wav", "out.mp3"}, QString(), QStringLiteral(MEDIACONVERTER_SOUNDENCODER));
    EXPECT_EQ(0, outcome.exitCode) << outcome.output.toStdString();
    QFile mp3(path("out.mp3"));
    ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
    const QByteArray head = mp3.read(3);
    // An ID3 tag or an MPEG frame sync.
    EXPECT_TRUE(head == "ID3" || (head.size() == 3 && static_cast<unsigned char>(head[0]) == 0xff));

    // A second conversion to the same file is refused, not asked about.
    EXPECT_EQ(1002 & 0xff, run({"in.wav", "out.mp3"}, QString(),
                               QStringLiteral(MEDIACONVERTER_SOUNDENCODER)).exitCode);
}

} // namespace
