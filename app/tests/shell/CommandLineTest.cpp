/*
 * Checks command line parsing at two levels: OVCommandArgs, which turns the program's words into
 * start-up settings, and GetOpt, the general parser. GetOpt is used in a fixed order: construct it
 * with the words, register options and arguments with pointers to their targets, then call parse,
 * which fills those targets and returns false on failure. WarningCatcher is created ahead of the
 * parsing so that it collects the warnings. Argv supplies the C-style argument vector where a test
 * needs one.
 */
#include "AppTestEnvironment.h"
#include "GetOpt.h"
#include "OVCommandArgs.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <vector>

namespace {

// Builds the program's command line from the words after its name.
struct Argv
{
    // The pointers are collected in a second pass, once bytes is complete. They point into the
    // buffers of its elements, so bytes must stay unchanged and the Argv must live as long as they
    // are in use.
    explicit Argv(const QStringList& words)
    {
        bytes.append(QByteArray("folioset"));
        for (const QString& word : words)
            bytes.append(word.toUtf8());
        for (QByteArray& b : bytes)
            pointers.push_back(b.data());
        // Ends the vector with a null pointer, as main's argv does. argc counts bytes and so
        // leaves it out: for the single word -H, argc is 2 and pointers holds 3 entries.
        pointers.push_back(nullptr);
    }
    int argc() const { return bytes.size(); }
    char** argv() { return pointers.data(); }

    QList<QByteArray> bytes;
    std::vector<char*> pointers;
};

struct Expected
{
    QStringList words;
    // The rows below fill these by position. welcome is the one that is true by default;
    // --nowelcomecenter turns it false.
    bool help, capture, minimize, welcome, dialogOpen, dialogCustomize;
    QString file; // "<null>" for a null text
    QString warning;
};

} // namespace

TEST(OVCommandArgs, ParsesTheProgramsOptions)
{
    // A QString that is null compares equal to an empty one, so a marker text is needed to demand
    // a null file name and not merely an empty one.
    const QString null = QStringLiteral("<null>");
    // A word that starts with an option is not taken as the value of --file: in "--file --capture"
    // the file stays null and capture is set, without a warning. What follows a switch letter in
    // the same word becomes the file, so -Cx gives capture and "x". A lone dash counts as a file
    // name. On an error help becomes true along with the warning, while a file found earlier is
    // kept: "a.folioset b.folioset" still answers a.folioset.
    const std::vector<Expected> cases = {
        {{}, false, false, false, true, false, false, null, {}},
        {{"lesson.folioset"}, false, false, false, true, false, false, "lesson.folioset", {}},
        {{"--file", "lesson.folioset"}, false, false, false, true, false, false, "lesson.folioset", {}},
        {{"--file=lesson.folioset"}, false, false, false, true, false, false, "lesson.folioset", {}},
        {{"lesson.folioset", "--file"}, false, false, false, true, false, false, "lesson.folioset", {}},
        {{"--file"}, false, false, false, true, false, false, null, {}},
        {{"--file", "--capture"}, false, true, false, true, false, false, null, {}},
        {{"-Cx"}, false, true, false, true, false, false, "x", {}},
        {{"-"}, false, false, false, true, false, false, "-", {}},
        {{"-M", "--nowelcomecenter", "--dialogopen", "--dialogcustomize"},
         false, false, true, false, true, true, null, {}},
        {{"-H"}, true, false, false, true, false, false, null, {}},
        {{"--help"}, true, false, false, true, false, false, null, {}},
        // Only the capital letters are options.
        {{"-h"}, true, false, false, true, false, false, null, "Unknown option -h"},
        {{"-c"}, true, false, false, true, false, false, null, "Unknown option -c"},
        // Long names are compared with case.
        {{"--Capture"}, true, false, false, true, false, false, null, "Unknown option --Capture"},
        {{"a.folioset", "b.folioset"}, true, false, false, true, false, false, "a.folioset", "Too many arguments"},
        {{"--file", "a.folioset", "b.folioset"}, true, false, false, true, false, false, "a.folioset",
         "Too many arguments"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        WarningCatcher warnings;
        Argv line(c.words);
        const OVCommandArgs args(line.argc(), line.argv());
        EXPECT_EQ(c.help, args.showHelp());
        EXPECT_EQ(c.capture, args.isScreenSnapper());
        EXPECT_EQ(c.minimize, args.shouldMinimize());
        EXPECT_EQ(c.welcome, args.showWelcomeCenter());
        EXPECT_EQ(c.dialogOpen, args.openFileDialog());
        EXPECT_EQ(c.dialogCustomize, args.openToolbarCustomizeDialog());
        if (c.file == null) {
            EXPECT_TRUE(args.fileToOpen().isNull()) << args.fileToOpen().toStdString();
        } else {
            EXPECT_EQ(c.file.toStdString(), args.fileToOpen().toStdString());
        }
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(warnings.messages.isEmpty()) << warnings.messages.join('|').toStdString();
        } else {
            EXPECT_EQ(QStringList{c.warning}, warnings.messages);
        }
    }
}

TEST(OVCommandArgs, HelpTextListsEveryOptionInOrder)
{
    const QStringList lines = OVCommandArgs::helpText().split('\n');
    // Stops the test here if the text is too short, since the lines up to index 11 are read below.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ("Orvel Folioset", lines[0]);
    EXPECT_EQ("", lines[2]);
    EXPECT_EQ("Usage: Folioset", lines[3]);
    EXPECT_EQ(" [-C --capture] Invoke Folioset with a screen snapper", lines[4]);
    EXPECT_EQ(" [-M --minimize] Start Folioset minimized", lines[5]);
    EXPECT_EQ(" [-H,--help] display this help screen", lines[6]);
    EXPECT_EQ(" [--nowelcomecenter] don't display welcome center on startup", lines[7]);
    EXPECT_EQ(" [--dialogopen] open file open dialog when opening Folioset", lines[8]);
    EXPECT_EQ(" [--dialogcustomize] open toolbar customize dialog when opening Folioset", lines[9]);
    EXPECT_EQ(" [--file filename] open file with given filename", lines[10]);
    EXPECT_EQ("", lines[11]);
    EXPECT_TRUE(OVCommandArgs::helpText().endsWith("\n\n"));
}

TEST(GetOpt, ValueOptionTakesItsValueInEveryForm)
{
    for (const QStringList& words : {QStringList{"-o", "x"}, QStringList{"-ox"}, QStringList{"--out=x"},
                                     QStringList{"--out", "x"}}) {
        SCOPED_TRACE(words.join(' ').toStdString());
        GetOpt opts(words);
        // Registering the option must reset its target to null, so a leftover value cannot pass
        // for a parsed one.
        QString out = "stale";
        opts.addOption('o', "out", &out);
        EXPECT_TRUE(out.isNull());
        EXPECT_TRUE(opts.parse(false));
        EXPECT_EQ("x", out);
        // Both names report the option as set whichever form was given: after "-o x", isSet("out")
        // is true as well.
        EXPECT_TRUE(opts.isSet("out"));
        EXPECT_TRUE(opts.isSet("o"));
    }
}

TEST(GetOpt, ValueOptionWithoutValueFailsNamingTheFormGiven)
{
    struct Case
    {
        QStringList words;
        QString warning;
    };
    // The first case runs out of words; in the second the next word is the registered switch -C,
    // which is not accepted as a value. The warning quotes the name as typed, 'o' for -o and 'out'
    // for --out.
    for (const Case& c : {Case{{"-o"}, "Expected an argument after 'o' option"},
                          Case{{"--out", "-C"}, "Expected an argument after 'out' option"}}) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        WarningCatcher warnings;
        GetOpt opts(c.words);
        QString out;
        bool capture = false;
        opts.addOption('o', "out", &out);
        opts.addSwitch('C', "capture", &capture);
        EXPECT_FALSE(opts.parse(false));
        EXPECT_EQ(QStringList{c.warning}, warnings.messages);
    }
}

TEST(GetOpt, RepeatableAndVariableLengthOptionsCollectInOrder)
{
    // The short and the long name are registered separately with a list each, so b goes to
    // longList alone, while shortList takes a from the next word and c from the attached form -Ic.
    GetOpt repeat(QStringList{"-I", "a", "--inc", "b", "-Ic"});
    QStringList shortList, longList;
    repeat.addRepeatableOption('I', &shortList);
    repeat.addRepeatableOption("inc", &longList);
    EXPECT_TRUE(repeat.parse(false));
    EXPECT_EQ((QStringList{"a", "c"}), shortList);
    EXPECT_EQ((QStringList{"b"}), longList);

    // An unregistered letter after a variable-length option is one of its
    // values, dashes included.
    GetOpt varLength(QStringList{"--list", "a", "-z", "b"});
    QStringList values;
    varLength.addVarLengthOption("list", &values);
    EXPECT_TRUE(varLength.parse(false));
    EXPECT_EQ((QStringList{"a", "-z", "b"}), values);
}

TEST(GetOpt, OptionalValueTakesDefaultOrPositionalText)
{
    // The word after --level is the registered switch -v, so level falls back to "3" and -v is
    // still handled as a switch.
    GetOpt withDefault(QStringList{"--level", "-v"});
    QString level;
    bool verbose = false;
    withDefault.addOptionalOption("level", &level, "3");
    withDefault.addSwitch('v', "verbose", &verbose);
    EXPECT_TRUE(withDefault.parse(false));
    EXPECT_EQ("3", level);
    EXPECT_TRUE(verbose);
}

TEST(GetOpt, RequiredArgumentIsFilledOnceAndMissingFails)
{
    {
        GetOpt opts(QStringList{"in.txt"});
        QString input, optional;
        opts.addArgument("input", &input);
        opts.addOptionalArgument("extra", &optional);
        EXPECT_TRUE(opts.parse(false));
        EXPECT_EQ("in.txt", input);
    }
    {
        // Once a required argument is registered, a second plain argument
        // never reaches the optional one.
        WarningCatcher warnings;
        GetOpt opts(QStringList{"in.txt", "more.txt"});
        QString input, optional;
        opts.addArgument("input", &input);
        opts.addOptionalArgument("extra", &optional);
        EXPECT_FALSE(opts.parse(false));
        EXPECT_TRUE(optional.isNull());
        EXPECT_EQ(QStringList{"Too many arguments"}, warnings.messages);
    }
    {
        WarningCatcher warnings;
        GetOpt opts(QStringList{});
        QString input;
        opts.addArgument("input", &input);
        EXPECT_FALSE(opts.parse(false));
        EXPECT_EQ(QStringList{"Lacking required argument"}, warnings.messages);
    }
}

TEST(GetOpt, StopAtFirstSwitchIgnoresWhatFollows)
{
    // Neither --nonsense nor -q is registered, yet parse(true) succeeds because it ends after -v.
    GetOpt opts(QStringList{"-v", "--nonsense", "-q"});
    bool verbose = false;
    opts.addSwitch('v', "verbose", &verbose);
    EXPECT_TRUE(opts.parse(true));
    EXPECT_TRUE(verbose);
}

TEST(GetOpt, VectorFormSkipsTheProgramNameAndReadsUtf8)
{
    // Argv puts "folioset" at index 0. If the parser did not skip it, that name would fill the
    // optional argument. The ç takes two bytes in UTF-8, so reading byte by byte as Latin-1 would
    // yield a different text.
    Argv line(QStringList{QString::fromUtf8("leçon.folioset")});
    GetOpt opts(line.argc(), line.argv());
    QString file;
    opts.addOptionalArgument("file", &file);
    EXPECT_TRUE(opts.parse(false));
    EXPECT_EQ(QString::fromUtf8("leçon.folioset"), file);
}

TEST(GetOptDeathTest, RecordOfAnUnparsableKindStopsTheProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The block runs in a child process, which must die with this message on its error output. The
    // check on kept is part of the test: if addOption cleared the target, parse would not be
    // called, the child would survive and the expectation would fail.
    EXPECT_DEATH(
        {
            GetOpt opts(QStringList{"-x"});
            // A ready-made record keeps its target as it is.
            QString kept = "kept";
            GetOpt::Option odd(GetOpt::Option::OUnknown, 'x', "odd");
            odd.stringValue = &kept;
            opts.addOption(odd);
            if (kept == "kept")
                opts.parse(false);
        },
        "unhandled StartState case 0");
}
