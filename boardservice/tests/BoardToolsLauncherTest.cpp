// The companion tools launcher: where programs are looked for, the command
// lines they get, the running check, documents for the desktop, real
// detached starts without a shell, and commands posted to running tools.
#include "BoardToolsLauncher.h"

#include "IPCChannel.h"
#include "IPCTestEnvironment.h"
#include "Preference.h"

#include "../messaging/tests/ConnectionTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using ConnectionTest::WaitUntil;

// Both keys are written as preferences by SetFolders and by the folder test. The main program's
// folder may stand under either one, and the drivers' key is asked first.
const wchar_t* const kDriversKey = L"Software\\Orvel Technologies\\Orvel Board Drivers\\Install Information";
const wchar_t* const kFoliosetKey = L"Software\\Orvel Technologies\\Folioset Software\\Install Information";

// One launch as the recording starter saw it, in narrow strings so that the tables can compare it
// with plain literals.
struct Start {
    std::string program;
    std::vector<std::string> arguments;
};

std::string Utf8(const CAtlString& text)
{
    // The narrow temporary lives until the return value has been built, so the std::string has its
    // own copy before that buffer goes.
    return CAtlStringA(text.GetString()).GetString();
}

CAtlString Wide(const QString& text)
{
    return CAtlString(text.toUtf8().constData());
}

// Gives each test a temporary folder, system-wide settings inside it, and a starter that records
// launches instead of making them. The test framework builds a new fixture for every test, so no
// recorded start carries over to the next one.
class BoardToolsLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on
        // without its folder.
        ASSERT_TRUE(root.isValid());
        // setPath does not reach QSettings objects that exist already, so it has to come before
        // the ones made below. Only the system scope is moved; the user scope stays where it was.
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::SystemScope, root.path() + "/system");
        // The machine-wide file an installation leaves, which the system
        // scope writes; without it the system scope is the user's file.
        std::unique_ptr<QSettings> user(CreateQSettingsObject(1));
        // Qt itself is asked for the file name, with the organisation and application names of the
        // user's settings object, so the file made below is the one the system scope will look
        // for.
        const QString file =
            QSettings(QSettings::NativeFormat, QSettings::SystemScope, user->organizationName(), user->applicationName())
                .fileName();
        // Opening a file does not create missing folders, so the folder comes first. Append then
        // creates the file if it is absent and would keep any content; the temporary QFile closes
        // it at the end of the statement.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(QFile(file).open(QIODevice::Append));
        // The starter is set on the class, not on one launcher, and this one holds a pointer to
        // the fixture. It must therefore be replaced before the fixture goes, which TearDown does.
        // Returning true reports each launch as a success.
        CBoardToolsLauncher::SetStarter([this](const CAtlString& program, const std::vector<CAtlString>& arguments) {
            Start start{Utf8(program), {}};
            for (const CAtlString& argument : arguments)
                start.arguments.push_back(Utf8(argument));
            // The same lock is taken in Starts(), so a launch recorded on another thread is never
            // read half written.
            std::lock_guard<std::mutex> lock(mutex);
            starts.push_back(start);
            return true;
        });
    }

    // An empty Starter brings back real process starts; the process tests below use the same call
    // to get them.
    void TearDown() override { CBoardToolsLauncher::SetStarter(CBoardToolsLauncher::Starter()); }

    // The drivers (and diagnostics) folder is <root>/drivers/bin, the
    // program folder <root>/program/bin.
    void SetFolders()
    {
        // The drivers folder is stored with a trailing slash and the program folder without one.
        // Both must lead to a single "/bin", as the expected paths in the tests show.
        ASSERT_EQ(0u, WritePreferenceString(0, kDriversKey, L"Drivers Directory", Wide(Path("drivers/"))));
        ASSERT_EQ(0u, WritePreferenceString(0, kFoliosetKey, L"FoliosetExePath", Wide(Path("program"))));
        ASSERT_TRUE(QDir().mkpath(Path("drivers/bin")));
        ASSERT_TRUE(QDir().mkpath(Path("program/bin")));
    }

    QString Path(const QString& relative) const { return root.path() + "/" + relative; }
    // The same path as Path(), in the string type that Start holds.
    std::string Under(const QString& relative) const { return Path(relative).toStdString(); }

    std::vector<Start> Starts()
    {
        // The copy is made under the lock, so the caller can index it freely while further
        // launches are recorded.
        std::lock_guard<std::mutex> lock(mutex);
        return starts;
    }

    // A copy of sleep under the given name, running until the test ends.
    pid_t RunCopyOfSleep(const QString& relative)
    {
        const QString path = Path(relative);
        // The copy fails if the folder is missing or the name is taken. The callers check for a
        // result above 0, so -1 ends their test there.
        if (!QFile::copy("/bin/sleep", path))
            return -1;
        // Built before the fork, so that the child has nothing to allocate and goes straight to
        // execl.
        const std::string file = path.toStdString();
        const pid_t child = fork();
        if (child == 0) {
            // The 30 seconds bound the life of a copy that nobody kills. If execl fails, _exit
            // leaves at once, without running the exit handlers or flushing the output buffers
            // inherited from the test program.
            execl(file.c_str(), file.c_str(), "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        running.push_back(child);
        // Until the child runs the copy, it is still this test program.
        WaitUntil([&] {
            char target[4096];
            const std::string link = "/proc/" + std::to_string(child) + "/exe";
            const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
            // readlink returns -1 on failure and writes no terminating zero, so the length is
            // tested first and then used to build the string.
            return length > 0 && std::string(target, length) == file;
        });
        return child;
    }

    // Runs before the members are destroyed, so the copies are stopped before the temporary folder
    // is removed. Waiting after the kill also reaps them: a child left over here would still
    // belong to this test program, and the later check that no child is left would find it.
    ~BoardToolsLauncherTest() override
    {
        for (pid_t child : running) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    QTemporaryDir root;
    std::mutex mutex;
    std::vector<Start> starts;
    std::vector<pid_t> running;
    CBoardToolsLauncher launcher;
};

// The steps build on each other, since a preference written in one is still set in the next. The
// unset case must therefore come first, and the drivers' key must get its own program path only
// after the other key has been tried.
TEST_F(BoardToolsLauncherTest, FoldersComeFromThePreferencesWithTheirBinFolder)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    // The link target has no terminating zero, so the length is passed. Cutting at the last slash
    // turns "/a/b/test" into "/a/b", with no slash at the end.
    std::string own(self, length);
    own.erase(own.rfind('/'));
    // Nothing set: the running program's own folder, without "bin".
    EXPECT_EQ(own, Utf8(launcher.GetExecutablePath(true)));
    EXPECT_EQ(own, Utf8(launcher.GetExecutablePath(false)));
    EXPECT_EQ(own, Utf8(launcher.GetDriversAndDiagnosticsPath()));
    // Unlike the three folders above, this one has no fallback: unset, it is empty.
    EXPECT_EQ("", Utf8(launcher.GetLanguageSetupPath()));

    struct Row {
        const wchar_t* drivers;
        const char* expected;
    };
    // "bin" is added only where the path does not end in it already, and a trailing slash does not
    // hide it: "/x/y/" becomes "/x/y/bin", while "/x/bin/" becomes "/x/bin" and not "/x/bin/bin".
    for (const Row& row : {Row{L"/x/y/", "/x/y/bin"}, Row{L"/x/bin", "/x/bin"}, Row{L"/x/bin/", "/x/bin"}}) {
        ASSERT_EQ(0u, WritePreferenceString(0, kDriversKey, L"Drivers Directory", row.drivers));
        EXPECT_EQ(row.expected, Utf8(launcher.GetExecutablePath(false))) << Utf8(row.drivers);
        EXPECT_EQ(row.expected, Utf8(launcher.GetDriversAndDiagnosticsPath())) << Utf8(row.drivers);
    }
    // The main program's folder: the drivers' key first, then its own.
    ASSERT_EQ(0u, WritePreferenceString(0, kFoliosetKey, L"FoliosetExePath", L"/f"));
    EXPECT_EQ("/f/bin", Utf8(launcher.GetExecutablePath(true)));
    ASSERT_EQ(0u, WritePreferenceString(0, kDriversKey, L"FoliosetExePath", L"/g/bin"));
    // The other key still holds "/f" at this point, so this result shows that the drivers' key
    // wins.
    EXPECT_EQ("/g/bin", Utf8(launcher.GetExecutablePath(true)));

    ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\Orvel Technologies\\Dudorivo Vevir", L"Path", L"/d/"));
    // This folder loses its trailing slash but gets no "bin".
    EXPECT_EQ("/d", Utf8(launcher.GetLanguageSetupPath()));
    ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\Orvel Technologies\\Orvel Product Update", L"ExePath",
                                        L"/u/\\"));
    // Only one trailing separator is taken off. The stored text is "/u/" followed by one
    // backslash; the backslash goes and the slash stays.
    EXPECT_EQ("/u/", Utf8(launcher.GetOrvelProductUpdatePath()));
}

// No program file exists in the folders here, so each launch is recorded with the plain path that
// the launcher falls back to.
TEST_F(BoardToolsLauncherTest, EachEntryStartsItsProgramFromItsFolderWithItsArguments)
{
    SetFolders();
    const std::string program = Under("program/bin/");
    const std::string drivers = Under("drivers/bin/");
    struct Row {
        std::function<int(CBoardToolsLauncher&)> start;
        std::string path;
        std::vector<std::string> arguments;
    };
    // StartVossily is given these two as named objects, and its row captures them by reference, so
    // they must outlive the table.
    CAtlString vossilyArguments(L"-a b");
    CAtlString vossilyFolder(L"Lessons");
    // The pointer's colour is 3381759, or 0x3399FF. Its lowest byte is 255, the next 153 and the
    // third 51, which gives "-r255", "-g153" and "-b51", and the whole number follows "-t". A last
    // argument of false adds "-n". The control panel leaves out a zero number and an empty text.
    // The language setup and product update folders are not set in this test, so their paths begin
    // at the root.
    const std::vector<Row> rows = {
        {[](CBoardToolsLauncher& l) { return l.StartPointerTool(3381759, false, false); }, program + "Pointer",
         {"-r255", "-g153", "-b51", "-t3381759", "-n"}},
        {[](CBoardToolsLauncher& l) { return l.StartPointerTool(3381759, POINT{10, -4}, false, true); },
         program + "Pointer", {"-r255", "-g153", "-b51", "-x10", "-y-4", "-t3381759"}},
        {[](CBoardToolsLauncher& l) { return l.StartPointerTool(false, false); }, program + "Pointer", {"-n"}},
        {[](CBoardToolsLauncher& l) { return l.StartSpotlight(false); }, program + "Screen Beam", {}},
        {[](CBoardToolsLauncher& l) { return l.StartScreenCurtain(false); }, program + "ScreenCurtain", {}},
        {[](CBoardToolsLauncher& l) { return l.StartControlPanel(0, 7, false, false, L"x"); },
         drivers + "ControlPanel", {"7", "x"}},
        {[](CBoardToolsLauncher& l) { return l.StartControlPanel(3, 0, false, false, L""); },
         drivers + "ControlPanel", {"3"}},
        {[](CBoardToolsLauncher& l) { return l.StartOrient(L"a", L"b", false); }, drivers + "Orient", {"a", "b"}},
        {[](CBoardToolsLauncher& l) { return l.StopBoardService(false); }, drivers + "BoardService", {"-stop"}},
        {[](CBoardToolsLauncher& l) { return l.StartPivoraJoin(false); }, drivers + "Pontavo", {"PIVORA:join"}},
        {[](CBoardToolsLauncher& l) { return l.PivoraSupportFolioset(false); }, program + "Pontavo",
         {"PIVORA:support"}},
        {[](CBoardToolsLauncher& l) { return l.StartOskaneFWT(false, false); }, drivers + "DeviceManager/Oskane",
         {"/fwclose"}},
        {[](CBoardToolsLauncher& l) { return l.StartTrevlinFWT(false, true); }, drivers + "DeviceManager/TrevlinFWT",
         {"-s"}},
        {[](CBoardToolsLauncher& l) { return l.StartVoduvadaVizivCollapsed(); }, drivers + "FloatingToolbar",
         {"-collapsed"}},
        {[](CBoardToolsLauncher& l) { return l.StartWelcomeCenter(L"--tour", false); }, program + "WelcomeCenter",
         {"--tour"}},
        {[](CBoardToolsLauncher& l) { return l.StartLanguageSetup(L"fr_FR", false); }, "/bin/DudorivoVevir",
         {"fr_FR"}},
        {[](CBoardToolsLauncher& l) { return l.StartOrvelProductUpdate(false, true); }, "/ProductUpdate",
         {"--silent"}},
        // A sub-folder goes under the folder's "bin", which is there already.
        {[&](CBoardToolsLauncher& l) { return l.StartVossily(vossilyArguments, &vossilyFolder, false); },
         drivers + "Lessons/Vossily", {"-a", "b"}},
        // The program gets its own path first.
        {[](CBoardToolsLauncher& l) { return l.StartThirdPartyApplication(L"/t/My App"); }, "/t/My App",
         {"/t/My App"}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // Cleared for each row, so that element 0 is this row's launch and a count of 1 also rules
        // out a second one.
        starts.clear();
        EXPECT_EQ(0, rows[i].start(launcher)) << "row " << i;
        // Fatal, because the next two checks read element 0.
        ASSERT_EQ(1u, Starts().size()) << "row " << i;
        EXPECT_EQ(rows[i].path, Starts()[0].program) << "row " << i;
        EXPECT_EQ(rows[i].arguments, Starts()[0].arguments) << "row " << i;
    }
}

TEST_F(BoardToolsLauncherTest, ArgumentsSplitAtBlanksWithQuotedStretchesWhole)
{
    struct Row {
        const wchar_t* text;
        std::vector<std::string> parts;
    };
    // Quotes are dropped and do not end a part by themselves: x"y z"w is one part, "xy zw". An
    // empty pair of quotes gives an empty argument, while extra blanks give none. A quote that is
    // never closed runs to the end of the text.
    const Row rows[] = {
        {L"", {}},
        {L"  a   b ", {"a", "b"}},
        {L"-profile \"my profile\" -toolbar \"\"", {"-profile", "my profile", "-toolbar", ""}},
        {L"x\"y z\"w", {"xy zw"}},
        {L"\"open", {"open"}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> parts;
        for (const CAtlString& part : SplitLaunchArguments(row.text))
            parts.push_back(Utf8(part));
        EXPECT_EQ(row.parts, parts) << Utf8(row.text);
    }
}

// Needs real processes, because the recording starter runs nothing that the check could find.
TEST_F(BoardToolsLauncherTest, AProgramRunningFromThatFileIsNotStartedAgain)
{
    SetFolders();
    ASSERT_GT(RunCopyOfSleep("program/bin/Magnifier"), 0);
    // The result is 0 although nothing was launched, so the return value does not tell a new start
    // from a program that was already running. Only the record does.
    EXPECT_EQ(0, launcher.StartMagnifier(false));
    EXPECT_TRUE(Starts().empty());

    // The same name elsewhere is another program.
    ASSERT_TRUE(QDir().mkpath(Path("elsewhere")));
    ASSERT_GT(RunCopyOfSleep("elsewhere/Pointer"), 0);
    EXPECT_EQ(0, launcher.StartPointerTool(false, true));
    EXPECT_EQ(1u, Starts().size());
}

// The counterpart of the test above: both programs run from exactly the files that would be
// started, and both are launched all the same.
TEST_F(BoardToolsLauncherTest, TheCaptureToolAndTheKeyboardStartEvenWhenRunning)
{
    SetFolders();
    ASSERT_GT(RunCopyOfSleep("program/bin/Screen Snapper"), 0);
    ASSERT_GT(RunCopyOfSleep(QString("drivers/bin/") + QString::fromWCharArray(CBoardToolsLauncher::KEYBOARD_PROGRAM)),
              0);
    EXPECT_EQ(0, launcher.StartSnapshot(false, nullptr));
    EXPECT_EQ(0, launcher.StartKeyboard(nullptr, false));
    // Two launches in the order of the calls, so the capture tool is element 0 and the keyboard
    // element 1.
    ASSERT_EQ(2u, Starts().size());
    EXPECT_EQ(Under("program/bin/Screen Snapper"), Starts()[0].program);
    EXPECT_TRUE(Starts()[0].arguments.empty());
    EXPECT_EQ(Under("drivers/bin/") + Utf8(CBoardToolsLauncher::KEYBOARD_PROGRAM), Starts()[1].program);
}

TEST_F(BoardToolsLauncherTest, DocumentsGoToTheDesktopOpenerAloneOrTheMainProgramGetsThem)
{
    SetFolders();
    const std::string folioset = Under("program/bin/folioset");
    struct Row {
        int show;
        const wchar_t* arguments;
        std::string program;
        std::vector<std::string> expected;
    };
    // The word "no_open_cmd" sends a document to the main program and is itself removed from the
    // arguments. A show value of 6 adds "--minimize", but only when the main program is launched:
    // the first row has 6 too, and the opener gets the file alone. A name that begins with a dash
    // would look like an option to the opener, so it goes to the main program.
    const std::vector<Row> rows = {
        {6, L"lesson.folioset", "xdg-open", {"lesson.folioset"}},
        {1, L"\"my lesson.fsk\"", "xdg-open", {"my lesson.fsk"}},
        {1, L"lesson.folioset no_open_cmd", folioset, {"lesson.folioset"}},
        {6, L"lesson.folioset no_open_cmd", folioset, {"lesson.folioset", "--minimize"}},
        {6, L"", folioset, {"--minimize"}},
        {5, L"-import", folioset, {"-import"}},
        // The opener takes one file and no option.
        {1, L"a.folioset b.folioset", folioset, {"a.folioset", "b.folioset"}},
        {1, L"--help.folioset", folioset, {"--help.folioset"}},
    };
    for (const Row& row : rows) {
        starts.clear();
        EXPECT_EQ(0, launcher.StartFolioset(row.show, false, row.arguments));
        ASSERT_EQ(1u, Starts().size()) << Utf8(row.arguments);
        EXPECT_EQ(row.program, Starts()[0].program) << Utf8(row.arguments);
        EXPECT_EQ(row.expected, Starts()[0].arguments) << Utf8(row.arguments);
    }
    // Only the main program is minimised.
    starts.clear();
    // The same show value of 6 that gave the main program "--minimize" above adds nothing here.
    launcher.StartApplication(nullptr, L"Magnifier", L"", 6, false, nullptr, true);
    ASSERT_EQ(1u, Starts().size());
    EXPECT_TRUE(Starts()[0].arguments.empty());
}

// An empty path is turned down with -1 before the starter is reached, even when arguments are
// given.
TEST_F(BoardToolsLauncherTest, AnEmptyPathStartsNothing)
{
    EXPECT_EQ(-1, launcher.StartThirdPartyApplication(L""));
    EXPECT_EQ(-1, launcher.LaunchExecutable(L"", L"x", 1));
    EXPECT_TRUE(Starts().empty());
}

// No tool runs here, yet the keyboard counts as live and its window is found. A successful lookup
// is therefore no proof that a tool is running; the result of posting a command to it is what
// tells.
TEST_F(BoardToolsLauncherTest, LookupsAlwaysSucceedAndQueriesNeverGetAnAnswer)
{
    EXPECT_TRUE(launcher.IsKeyboardLive());
    EXPECT_TRUE(launcher.IsKeyboardLive8x());
    EXPECT_EQ(FindWindow(L"SnapperWndClass"), launcher.FindSnapshotWindow());
    EXPECT_EQ(FindWindow(L"KeypadWndClass"), launcher.FindKeyboardWindow8x());
    // The main program is the exception among the lookups: its window is never reported, so
    // stopping it returns null as well.
    EXPECT_EQ(nullptr, launcher.FindFoliosetWindow());
    EXPECT_EQ(nullptr, launcher.StopFolioset());
    EXPECT_FALSE(launcher.MarkerHaveSavedAnnotations());
    EXPECT_FALSE(launcher.MarkerHaveClearedAnnotations());
    EXPECT_FALSE(launcher.GetVossilyClearRestoreState());
    // The combo program's window is always found, so it is never started.
    EXPECT_EQ(0, launcher.StartCombo(false));
    EXPECT_TRUE(Starts().empty());
}

TEST_F(BoardToolsLauncherTest, InstalledChecksLookForTheProgramFile)
{
    SetFolders();
    // The folders exist but are empty, so a folder alone does not count as an installation.
    EXPECT_FALSE(launcher.IsFoliosetInstalled());
    EXPECT_EQ(0, launcher.IsCalculatorInstalled());
    // The calculator's entry counts the other way round from most of the launcher's: 0 means that
    // nothing was started, and 1 that it was.
    EXPECT_EQ(0, launcher.StartCalculator(false));
    // Opening for writing creates an empty file, which the temporary QFile closes at once. The
    // check asks only for the file, so it needs neither content nor execute permission.
    QFile(Path("program/bin/folioset")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir().mkpath(Path("drivers/bin/DeviceManager")));
    QFile(Path("drivers/bin/DeviceManager/Oskane")).open(QIODevice::WriteOnly);
    QFile(Path("drivers/bin/Calculator")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(launcher.IsFoliosetInstalled());
    EXPECT_TRUE(launcher.IsOskaneInstalled());
    EXPECT_FALSE(launcher.IsTrevlinInstalled());
    EXPECT_FALSE(launcher.IsMagnifierInstalled());
    EXPECT_EQ(1, launcher.IsCalculatorInstalled());
    EXPECT_EQ(1, launcher.StartCalculator(false));
    // A single record also confirms that the first StartCalculator call, made before the file
    // existed, launched nothing.
    ASSERT_EQ(1u, Starts().size());
    EXPECT_EQ(Under("drivers/bin/Calculator"), Starts()[0].program);
}

// The companion programs are installed in the program folder's "tools"
// folder under the names of their own, "magnifier" and "pointer" in lower case.
TEST_F(BoardToolsLauncherTest, CompanionProgramsAreFoundInTheToolsFolderUnderTheirInstalledNames)
{
    SetFolders();
    ASSERT_TRUE(QDir().mkpath(Path("program/bin/tools")));
    // Three programs go into "tools" and ScreenCurtain straight into "bin", so both places are
    // covered. The capture tool is left out on purpose, for the fallback below.
    for (const char* name : {"tools/magnifier", "tools/pointer", "tools/Screen Beam", "ScreenCurtain"})
        QFile(Path("program/bin/") + name).open(QIODevice::WriteOnly);
    EXPECT_TRUE(launcher.IsMagnifierInstalled());
    EXPECT_TRUE(launcher.IsPointerToolInstalled());
    EXPECT_TRUE(launcher.IsSpotlightInstalled());
    EXPECT_FALSE(launcher.IsSnapshotInstalled());
    EXPECT_EQ(0, launcher.StartMagnifier(false));
    EXPECT_EQ(0, launcher.StartPointerTool(3381759, false, true));
    EXPECT_EQ(0, launcher.StartSpotlight(false));
    EXPECT_EQ(0, launcher.StartScreenCurtain(false));
    // Not installed anywhere: the plain path, whose start fails by itself.
    EXPECT_EQ(0, launcher.StartSnapshot(false, nullptr));
    // One copy serves all the checks below, and the local name hides the fixture's own list.
    const std::vector<Start> starts = Starts();
    ASSERT_EQ(5u, starts.size());
    EXPECT_EQ(Under("program/bin/tools/magnifier"), starts[0].program);
    EXPECT_EQ(Under("program/bin/tools/pointer"), starts[1].program);
    EXPECT_EQ((std::vector<std::string>{"-r255", "-g153", "-b51", "-t3381759"}), starts[1].arguments);
    EXPECT_EQ(Under("program/bin/tools/Screen Beam"), starts[2].program);
    EXPECT_EQ(Under("program/bin/ScreenCurtain"), starts[3].program);
    EXPECT_EQ(Under("program/bin/Screen Snapper"), starts[4].program);
}

// Real starts: a script logs the arguments it was given.
class BoardToolsLauncherProcessTest : public BoardToolsLauncherTest
{
protected:
    // The base class comes first, because SetFolders writes preferences and needs the redirected
    // settings. Its recording starter is then replaced by the real one.
    void SetUp() override
    {
        BoardToolsLauncherTest::SetUp();
        CBoardToolsLauncher::SetStarter(CBoardToolsLauncher::Starter());
        SetFolders();
    }

    void WriteLoggingScript(const QString& relative)
    {
        QFile script(Path(relative));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes to "log.tmp" and then renames it, so "log" appears only when it is
        // complete and a reader never sees half of it. The quoted "$@" keeps an argument with
        // blanks whole, and printf with "%s" writes each one unchanged, on a line of its own.
        QTextStream(&script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << Path("log.tmp")
                             << "\"\nmv \"" << Path("log.tmp") << "\" \"" << Path("log") << "\"\n";
        // Closing flushes the script to disk and ends the writing; Linux refuses to run a file
        // that is still open for writing.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    std::vector<std::string> LoggedArguments()
    {
        std::vector<std::string> lines;
        // A detached program cannot be waited for, so the log file is the only sign that it ran.
        // The marker text makes a timeout look different from a program that ran without
        // arguments.
        if (!WaitUntil([&] { return QFile::exists(Path("log")); }))
            return {"(nothing started)"};
        QFile log(Path("log"));
        log.open(QIODevice::ReadOnly);
        // The last newline leaves an empty piece after the split, which is dropped. An empty
        // argument would vanish in the same way, so the expected lists hold none.
        for (const QByteArray& line : log.readAll().split('\n'))
            if (!line.isEmpty())
                lines.push_back(line.toStdString());
        return lines;
    }
};

TEST_F(BoardToolsLauncherProcessTest, ArgumentsReachTheProgramAsTextAndNoChildIsLeft)
{
    WriteLoggingScript("drivers/bin/USBWizard");
    const std::string marker = Under("touched");
    // Each piece would mean something to a shell: a second command, a variable, two substitutions,
    // a pipe and a background job. Split only at blanks and quotes, they arrive as eight literal
    // arguments.
    const CAtlString arguments = Wide("a;touch " + Path("touched") + " $HOME `id` $(id) \"two words\" |x &");
    EXPECT_EQ(0, launcher.StartUSBWiz(arguments, false));
    const std::vector<std::string> expected = {"a;touch", marker, "$HOME", "`id`", "$(id)", "two words", "|x", "&"};
    EXPECT_EQ(expected, LoggedArguments());
    // Checked after the log has appeared, when the program has run. A shell would have carried out
    // the "touch" and made this file.
    EXPECT_FALSE(QFile::exists(Path("touched")));
    // Detached: nothing for this program to reap.
    int status = 0;
    // With WNOHANG, -1 means that this process has no children at all; 0 would mean one still
    // running, and a process id one that had ended without being reaped.
    EXPECT_EQ(-1, waitpid(-1, &status, WNOHANG));
}

TEST_F(BoardToolsLauncherProcessTest, ADocumentIsGivenToTheDesktopOpenerOnThePath)
{
    ASSERT_TRUE(QDir().mkpath(Path("path")));
    WriteLoggingScript("path/xdg-open");
    // Copied into a string, because the pointer from getenv may no longer hold once setenv changes
    // the variable.
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The folder is put in front and does not replace the old value, because the script itself
    // needs to find mv on the path.
    setenv("PATH", (Path("path").toStdString() + ":" + saved).c_str(), 1);
    // The result is kept and checked only after PATH has been restored, so the changed path does
    // not outlast this one launch.
    const int result = launcher.StartFolioset(6, false, L"/lessons/my;lesson.folioset");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(0, result);
    EXPECT_EQ(std::vector<std::string>{"/lessons/my;lesson.folioset"}, LoggedArguments());
}

// Commands reach a tool's endpoint on the loopback address.
class BoardToolsLauncherPostTest : public ::testing::Test
{
protected:
    // Records each message as its id followed by its values. A message that comes without values
    // is stored as the id alone, so it would not equal an expected row, which always has two
    // values. The lock lets the test poll while the endpoint delivers.
    struct Receiver : IIPCEventInterface {
        void OnIPCMessageReceived(unsigned int message) override { Record(message, nullptr, 0); }
        void OnIPCMessageReceived(unsigned int message, int* values, int count) override
        {
            Record(message, values, count);
        }
        void Record(unsigned int message, const int* values, int count)
        {
            std::vector<unsigned int> call{message};
            call.insert(call.end(), values, values + count);
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(call);
        }
        std::vector<std::vector<unsigned int>> Calls()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return calls;
        }
        std::mutex mutex;
        std::vector<std::vector<unsigned int>> calls;
    };

    void SetUp() override { IPCTestEnvironment::ClearPortRecords(); }

    CBoardToolsLauncher launcher;
};

TEST_F(BoardToolsLauncherPostTest, EachCommandReachesItsToolWithItsValues)
{
    struct Row {
        const wchar_t* className;
        std::function<bool(CBoardToolsLauncher&)> post;
        std::vector<unsigned int> expected;
    };
    // Some ids are registered by name at run time, so the expected side registers the same name to
    // get the same number; the others are fixed numbers. Every command carries two values, with 0
    // for an unused one: capture message 9 arrives as the id, 9, 0.
    const std::vector<Row> rows = {
        {L"OskaneWndClass", [](CBoardToolsLauncher& l) { return l.SendOskaneChangeSettings(); },
         {RegisterWindowMessage(L"OSKANE_ChangeSettingsMsg"), 0, 0}},
        {L"TrevlinWndClass", [](CBoardToolsLauncher& l) { return l.SendTrevlinChangeSettings(); },
         {RegisterWindowMessage(L"TREVLIN_ChangeSettingsMsg"), 0, 0}},
        {L"BoardKitWndClass", [](CBoardToolsLauncher& l) { return l.StopBoardTools(); }, {273, 57665, 0}},
        {L"BoardKitWndClass", [](CBoardToolsLauncher& l) { return l.StartStartCenter(); }, {273, 252, 0}},
        {L"KeypadWndClass", [](CBoardToolsLauncher& l) { return l.StopKeyboard(); }, {16, 0, 0}},
        {L"FloatBarWndClass", [](CBoardToolsLauncher& l) { return l.PostCloseFTCollapsed(); },
         {RegisterWindowMessage(L"FT_CLOSE_COLLAPSED"), 0, 0}},
        {L"InkLayerWndClass", [](CBoardToolsLauncher& l) { return l.PostMarkerSetUseBoardSDK(true); },
         {RegisterWindowMessage(L"MARKER_SET_USE_BOARD_SDK"), 1, 0}},
        {L"InkLayerWndClass", [](CBoardToolsLauncher& l) { return l.PostMarkerSetCurrentPenColor(0x123456); },
         {RegisterWindowMessage(L"MARKER_SET_CURRENT_PEN_COLOR"), 0x123456, 0}},
        {L"InkLayerWndClass", [](CBoardToolsLauncher& l) { return l.PostMarkerCaptureMessage(9); },
         {RegisterWindowMessage(L"UM_RURUD_MARKER_PASTE"), 9, 0}},
    };
    for (const Row& row : rows) {
        Receiver receiver;
        {
            // The inner block ends the endpoint before the receiver, which it calls into, is
            // destroyed. It also lets the last check post to a tool that has gone.
            CIPCServer endpoint(FindWindow(row.className), &receiver);
            EXPECT_TRUE(row.post(launcher));
            EXPECT_TRUE(WaitUntil([&] { return !receiver.Calls().empty(); }));
        }
        ASSERT_EQ(1u, receiver.Calls().size());
        EXPECT_EQ(row.expected, receiver.Calls()[0]);
        // Once the tool has gone, the command reports that it is not running.
        EXPECT_FALSE(row.post(launcher));
    }
}

TEST_F(BoardToolsLauncherPostTest, TheTransparencyToolsAreAskedToShowOnceStarted)
{
    std::vector<CAtlString> programs;
    // This fixture has no recording starter, so the test sets its own. It refers to a local list
    // and must be replaced before the function returns, which is why the reset below comes ahead
    // of the fatal check.
    CBoardToolsLauncher::SetStarter([&programs](const CAtlString& program, const std::vector<CAtlString>&) {
        programs.push_back(program);
        return true;
    });
    Receiver toolbar;
    {
        // The endpoint stands in for the toolbar that the starter only pretends to launch, so the
        // request to show has somewhere to arrive.
        CIPCServer endpoint(FindWindow(L"FloatBarWndClass"), &toolbar);
        EXPECT_EQ(0, launcher.StartVoduvadaViziv8x(L"p", L"t", false));
        EXPECT_TRUE(WaitUntil([&] { return !toolbar.Calls().empty(); }));
    }
    CBoardToolsLauncher::SetStarter(CBoardToolsLauncher::Starter());
    EXPECT_EQ(1u, programs.size());
    ASSERT_EQ(1u, toolbar.Calls().size());
    EXPECT_EQ((std::vector<unsigned int>{1075, 1, 0}), toolbar.Calls()[0]);
}

} // namespace
