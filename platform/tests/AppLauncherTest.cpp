/*
 * Checks which desktop program the launcher starts, with which arguments, and when it gives up.
 * The fixture points PATH at scratch folders, fills them with shell scripts named like real
 * programs, and reads what those scripts log through a FIFO. A typical test sets the session
 * variables, creates fakes, calls the launcher, compares the next record and then makes sure
 * nothing else was logged. Since environment and launcher settings belong to the whole process,
 * the fixture restores them after each test.
 */
#include "applauncher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SetUp saves these and TearDown restores them, so a variable that a test changes must be listed
// here.
const char* const kSessionVariables[] = {"PATH", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                         "KDE_FULL_SESSION", "FAKE_LOG_FIFO"};

// Fake desktop programs in scratch folders put on PATH. Each one writes a
// line "<its path> <arg1> <arg2>..." into a FIFO that the test reads.
class AppLauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kSessionVariables) {
            // The text is copied because later setenv calls may invalidate the pointer that getenv
            // returns.
            const char* value = std::getenv(name);
            if (value)
                m_saved[name] = value;
        }
        char pattern[] = "/tmp/folioset-launcher-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        m_dir = pattern;
        std::string fifo = m_dir + "/log";
        ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
        // The reader has to be opened first: a non-blocking open for writing fails with ENXIO
        // while a FIFO has no reader. Close-on-exec keeps both ends out of the launched programs.
        m_reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(m_reader, 0);
        // Holding a writer ourselves keeps poll from reporting hang-ups.
        m_writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(m_writer, 0);
        ::setenv("FAKE_LOG_FIFO", fifo.c_str(), 1);
        ::unsetenv("DESKTOP_SESSION");
        ::unsetenv("GNOME_DESKTOP_SESSION_ID");
        ::unsetenv("KDE_FULL_SESSION");
        // This also creates the folders a and b, which must exist before fake can write scripts
        // into them.
        setPath({"a", "b"});
    }

    void TearDown() override
    {
        // One test shortens this process-wide wait, so it is set back for those that follow.
        CAppLauncher::SetOpenerWaitMs(30000);
        for (pid_t pid : m_started)
            ::kill(pid, SIGKILL);
        ::close(m_reader);
        ::close(m_writer);
        // A variable that was unset before is unset again rather than left empty, since the two
        // can mean different things.
        for (const char* name : kSessionVariables) {
            auto saved = m_saved.find(name);
            if (saved == m_saved.end())
                ::unsetenv(name);
            else
                ::setenv(name, saved->second.c_str(), 1);
        }
        // The error_code form doesn't throw, so a failed cleanup can't break the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string folder(const std::string& name) const { return m_dir + "/" + name; }

    // Creates the folders and puts them on PATH in the given order. For a and b the result is the
    // scratch a, the scratch b, /usr/bin and /bin; the system folders stay because the fakes
    // themselves need tools such as sleep and readlink.
    void setPath(std::initializer_list<const char*> folders)
    {
        std::string path;
        for (const char* name : folders) {
            std::filesystem::create_directories(folder(name));
            path += (path.empty() ? "" : ":") + folder(name);
        }
        ::setenv("PATH", (path + ":/usr/bin:/bin").c_str(), 1);
    }

    // exitCode: what the fake answers; hang: it stays running after logging.
    void fake(const std::string& where, const std::string& name, int exitCode = 0, bool hang = false)
    {
        std::string path = folder(where) + "/" + name;
        std::ofstream script(path);
        // Angle brackets around each argument show where it begins and ends: one argument "x y" is
        // logged as <x y>, two arguments as <x> <y>.
        script << "#!/bin/sh\n"
                  "rec=\"$0\"\n"
                  "for a in \"$@\"; do rec=\"$rec <$a>\"; done\n";
        // exec replaces the shell with sleep under the same process id, so the logged pid remains
        // the one to probe and to kill.
        if (hang)
            script << "printf '%s pid=%s\\n' \"$rec\" \"$$\" > \"$FAKE_LOG_FIFO\"\nexec sleep 120\n";
        else
            script << "printf '%s\\n' \"$rec\" > \"$FAKE_LOG_FIFO\"\nexit " << exitCode << "\n";
        // Closing flushes the script and gives up the write handle; Linux can refuse to run a file
        // that is still open for writing.
        script.close();
        ::chmod(path.c_str(), 0755);
    }

    // The next line a fake wrote; empty when none came within ten seconds.
    std::string nextRecord()
    {
        // One deadline covers the whole wait, so a line arriving in pieces doesn't extend it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            // The buffer is searched before waiting, because one read may have brought several
            // lines; the rest is kept for the next call.
            size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
            if (left <= 0)
                return std::string();
            pollfd ready = {m_reader, POLLIN, 0};
            // A timeout and an interrupted poll both go round again, where the deadline check
            // decides whether to stop.
            if (::poll(&ready, 1, static_cast<int>(left)) <= 0)
                continue;
            char chunk[512];
            ssize_t got = ::read(m_reader, chunk, sizeof chunk);
            if (got > 0)
                m_buffer.append(chunk, static_cast<size_t>(got));
        }
    }

    // Nothing was logged beyond what has been read.
    bool nothingMore()
    {
        char chunk[512];
        ssize_t got = ::read(m_reader, chunk, sizeof chunk);
        // EAGAIN means the FIFO is empty but still has a writer. Without the fixture's own writer,
        // read could return 0 here and the check would fail.
        return m_buffer.empty() && got < 0 && errno == EAGAIN;
    }

    std::string m_dir;
    std::vector<pid_t> m_started;

private:
    std::map<std::string, std::string> m_saved;
    int m_reader = -1;
    int m_writer = -1;
    std::string m_buffer;
};

} // namespace

TEST_F(AppLauncherTest, DesktopClassComesFromTheSessionVariables)
{
    // A null entry means the variable is unset. The rows show that only a session called
    // "default", in either case, lets the other two variables decide, the GNOME one before the KDE
    // one; "xfce" ignores both. "KDE" is accepted in capitals, while "Gnome" is not taken for
    // GNOME.
    struct Case {
        const char* session;
        const char* gnomeId;
        const char* kdeFull;
        int desktop;
    } cases[] = {
        {nullptr, nullptr, nullptr, DesktopNoSession},
        {"kde-plasma", nullptr, nullptr, DesktopKDE},
        {"KDE", "1", nullptr, DesktopKDE},
        {"gnome-classic", nullptr, nullptr, DesktopGNOME},
        {"default", "1", nullptr, DesktopGNOME},
        {"DEFAULT", "1", "true", DesktopGNOME},
        {"default", nullptr, "true", DesktopKDE},
        {"default", nullptr, nullptr, DesktopOther},
        {"xfce", "1", "true", DesktopOther},
        {"Gnome", nullptr, nullptr, DesktopOther},
    };
    for (const Case& c : cases) {
        // Each row sets or clears all three variables, so nothing is left over from the row
        // before.
        auto set = [](const char* name, const char* value) {
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        };
        set("DESKTOP_SESSION", c.session);
        set("GNOME_DESKTOP_SESSION_ID", c.gnomeId);
        set("KDE_FULL_SESSION", c.kdeFull);
        EXPECT_EQ(c.desktop, GetDesktopEnvironment()) << (c.session ? c.session : "(unset)");
    }
}

TEST_F(AppLauncherTest, FirstPathFolderWinsAndTheUrlIsOneArgument)
{
    // With one browser in each folder, the result depends on the order of folders in PATH.
    fake("a", "opera");
    fake("b", "firefox");
    EXPECT_TRUE(CAppLauncher::OpenOtherBrowser(L"http://example.org/a page?q=1 2"));
    // The spaces stay inside one pair of brackets, so the address was not split into words.
    EXPECT_EQ(folder("a") + "/opera <http://example.org/a page?q=1 2>", nextRecord());
    // Within one folder the list order decides.
    fake("a", "mozilla");
    EXPECT_TRUE(CAppLauncher::OpenOtherBrowser(L"http://x/\u00E9\u4E2D"));
    // The wide text arrives as UTF-8: U+00E9 becomes C3 A9 and U+4E2D becomes E4 B8 AD.
    EXPECT_EQ(folder("a") + "/mozilla <http://x/\xC3\xA9\xE4\xB8\xAD>", nextRecord());
}

TEST_F(AppLauncherTest, WithoutPathOrProgramNothingStarts)
{
    fake("a", "firefox");
    fake("a", "xpdf");
    fake("a", "xcalc");
    ::unsetenv("PATH");
    EXPECT_FALSE(CAppLauncher::OpenOtherBrowser(L"http://x"));
    EXPECT_FALSE(CAppLauncher::OpenOtherPDF(L"/tmp/a.pdf"));
    EXPECT_FALSE(CAppLauncher::OpenOtherCalculator());
    EXPECT_FALSE(CAppLauncher::OpenKDECalculator());
    EXPECT_FALSE(CAppLauncher::OpenGnomeCalculator());
    EXPECT_FALSE(CAppLauncher::OpenKDEBrowser(L"http://x"));
    // PATH is back, but the fakes lie in a and only the empty b is searched.
    setPath({"b"});
    EXPECT_FALSE(CAppLauncher::OpenOtherBrowser(L"http://x"));
    EXPECT_FALSE(CAppLauncher::OpenPDFViewer(CAtlString(folder("missing.pdf").c_str())));
    EXPECT_TRUE(nothingMore());
}

TEST_F(AppLauncherTest, DesktopOpenerComesFirstAndIsWaitedFor)
{
    ::setenv("DESKTOP_SESSION", "gnome", 1);
    fake("a", "firefox");
    // Status 3 would bring up firefox if a failing opener counted as not started; the single
    // record shows that it doesn't.
    fake("b", "gnome-www-browser", 3); // its exit status does not matter
    CAppLauncher::OpenDefaultBrowser(L"http://example.org");
    EXPECT_EQ(folder("b") + "/gnome-www-browser <http://example.org>", nextRecord());
    EXPECT_TRUE(nothingMore());

    // With the desktop's own opener gone, the general browser list takes over.
    std::filesystem::remove(folder("b") + "/gnome-www-browser");
    CAppLauncher::OpenDefaultBrowser(L"http://example.org");
    EXPECT_EQ(folder("a") + "/firefox <http://example.org>", nextRecord());
}

TEST_F(AppLauncherTest, KdeHelpUsesTheBrowserListFirst)
{
    ::setenv("DESKTOP_SESSION", "kde", 1);
    fake("a", "kfmclient");
    fake("b", "firefox");
    EXPECT_TRUE(CAppLauncher::OpenDefaultBrowserForHelp(L"file:///help/index.html"));
    // firefox wins although kfmclient lies in the earlier folder, so the browser list is searched
    // to the end before the desktop's opener is considered.
    EXPECT_EQ(folder("b") + "/firefox <file:///help/index.html>", nextRecord());
    EXPECT_TRUE(nothingMore());

    CAppLauncher::OpenDefaultBrowser(L"http://x");
    // Outside help the order is reversed, and kfmclient gets its openURL command ahead of the
    // address.
    EXPECT_EQ(folder("a") + "/kfmclient <openURL> <http://x>", nextRecord());
    EXPECT_TRUE(nothingMore());
}

TEST_F(AppLauncherTest, PdfViewerNeedsTheFileAndFallsBackToTheList)
{
    ::setenv("DESKTOP_SESSION", "kde", 1);
    // The space in the name checks that the path, too, reaches the viewer as one argument.
    std::string pdf = folder("doc one.pdf");
    std::ofstream(pdf) << "%PDF";
    fake("a", "evince");
    fake("b", "xpdf");
    EXPECT_FALSE(CAppLauncher::OpenPDFViewer(CAtlString(folder("missing.pdf").c_str())));
    EXPECT_TRUE(nothingMore());
    EXPECT_TRUE(CAppLauncher::OpenPDFViewer(CAtlString(pdf.c_str())));
    EXPECT_EQ(folder("a") + "/evince <" + pdf + ">", nextRecord());
    // Once kfmclient exists it beats evince, even from the later folder: the desktop's opener is
    // tried before the list.
    fake("b", "kfmclient");
    EXPECT_TRUE(CAppLauncher::OpenPDFViewer(CAtlString(pdf.c_str())));
    EXPECT_EQ(folder("b") + "/kfmclient <exec> <" + pdf + ">", nextRecord());
    EXPECT_TRUE(nothingMore());
}

TEST_F(AppLauncherTest, TextsStartingWithADashAreNeverOptions)
{
    ::setenv("DESKTOP_SESSION", "gnome", 1);
    fake("a", "gnome-www-browser");
    fake("a", "gnome-open");
    fake("a", "firefox");
    fake("a", "xpdf");
    // An address with a leading dash is refused outright, because a browser would read it as an
    // option.
    EXPECT_FALSE(CAppLauncher::OpenDefaultBrowserForHelp(L"-new-instance"));
    EXPECT_FALSE(CAppLauncher::OpenOtherBrowser(L"--version"));
    EXPECT_TRUE(nothingMore());
    EXPECT_TRUE(CAppLauncher::OpenGnomePDF(L"-doc.pdf"));
    // A file path can be kept: ./-doc.pdf names the same file but no longer starts with a dash.
    EXPECT_EQ(folder("a") + "/gnome-open <./-doc.pdf>", nextRecord());
    EXPECT_TRUE(CAppLauncher::OpenOtherPDF(L"-doc.pdf"));
    EXPECT_EQ(folder("a") + "/xpdf <./-doc.pdf>", nextRecord());
}

TEST_F(AppLauncherTest, CalculatorsByDesktop)
{
    // No KDE calculator is faked, so the KDE session has to fall back to xcalc.
    fake("b", "xcalc");
    ::setenv("DESKTOP_SESSION", "kde", 1);
    EXPECT_TRUE(CAppLauncher::OpenCalculator());
    EXPECT_EQ(folder("b") + "/xcalc", nextRecord());
    fake("b", "gnome-calculator");
    ::setenv("DESKTOP_SESSION", "gnome", 1);
    EXPECT_TRUE(CAppLauncher::OpenCalculator());
    EXPECT_EQ(folder("b") + "/gnome-calculator", nextRecord());
    ::setenv("DESKTOP_SESSION", "xfce", 1);
    // gnome-calculator is still on PATH here, yet a session of another kind passes it over for
    // xcalc.
    EXPECT_TRUE(CAppLauncher::OpenCalculator());
    EXPECT_EQ(folder("b") + "/xcalc", nextRecord());
}

TEST_F(AppLauncherTest, AnOpenerStillRunningIsLeftRunningAndNotDoubled)
{
    ::setenv("DESKTOP_SESSION", "kde", 1);
    fake("a", "kfmclient", 0, true);
    fake("a", "firefox");
    // The wait is cut far below the 120 seconds the fake sleeps, so the launcher runs out of
    // patience while the opener is alive.
    CAppLauncher::SetOpenerWaitMs(300);
    EXPECT_TRUE(CAppLauncher::OpenKDEBrowser(L"http://x"));
    std::string record = nextRecord();
    std::string expected = folder("a") + "/kfmclient <openURL> <http://x> pid=";
    // Only the start is compared, as the process id after it differs from run to run.
    ASSERT_EQ(expected, record.substr(0, expected.size()));
    pid_t pid = std::stoi(record.substr(expected.size()));
    m_started.push_back(pid);
    // Signal 0 is never delivered; kill only reports whether the process exists.
    EXPECT_EQ(0, ::kill(pid, 0)) << "the opener was stopped";
    CAppLauncher::OpenDefaultBrowser(L"http://y");
    std::string second = nextRecord();
    EXPECT_EQ(0u, second.find(folder("a") + "/kfmclient <openURL> <http://y>"));
    // The second opener hangs as well, so its id is noted for TearDown to kill.
    if (second.find("pid=") != std::string::npos)
        m_started.push_back(std::stoi(second.substr(second.find("pid=") + 4)));
    // A firefox record here would mean that a slow opener was mistaken for a failed one.
    EXPECT_TRUE(nothingMore());
}

// The process between the caller and the opener waits as long as the opener
// runs, a browser perhaps for hours; it runs no program of its own, so
// close-on-exec never drops what it inherited. It keeps only its status
// pipe: a file of the caller's that it held on to (the run's mark in the
// instance file among them) would outlive the caller. One such file here
// lies below the status pipe's number and one above it.
TEST_F(AppLauncherTest, TheProcessThatWaitsForTheOpenerHoldsNoneOfTheCallersFiles)
{
    ::setenv("DESKTOP_SESSION", "gnome", 1);
    const std::string held = folder("held");
    std::ofstream(held) << "mark";
    const int below = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(below, 0);
    // Duplicates the descriptor to the lowest free number from 900 up, so both numbers lead to the
    // same file. The process must be allowed more than 900 descriptors.
    const int above = ::fcntl(below, F_DUPFD_CLOEXEC, 900);
    ASSERT_GE(above, 900);
    // The opener tells what its parent, the waiting process, holds open
    // beyond the standard three.
    const std::string path = folder("a") + "/gnome-www-browser";
    std::ofstream script(path);
    // Each descriptor above 2 adds a space and its link target, which is a path for a file and
    // "pipe:" with a number for a pipe.
    script << "#!/bin/sh\n"
              "open=''\n"
              "for fd in /proc/$PPID/fd/*; do\n"
              "  n=${fd##*/}\n"
              "  [ \"$n\" -gt 2 ] && open=\"$open $(readlink \"$fd\")\"\n"
              "done\n"
              "printf 'open:%s\\n' \"$open\" > \"$FAKE_LOG_FIFO\"\n";
    script.close();
    ::chmod(path.c_str(), 0755);

    EXPECT_TRUE(CAppLauncher::OpenGnomeBrowser(L"http://127.0.0.1/"));
    const std::string record = nextRecord();
    ::close(below);
    ::close(above);
    // For a lone pipe the record reads "open: pipe:[123]", and cutting 6 characters leaves
    // "pipe:[123]". A further descriptor would show up as another space; with none at all the
    // space after the colon is missing and this check fails.
    ASSERT_EQ(0u, record.find("open: ")) << record;
    const std::string open = record.substr(6);
    EXPECT_EQ(std::string::npos, open.find(held)) << "the caller's file stays open: " << open;
    EXPECT_EQ(std::string::npos, open.find(' ')) << "more than the status pipe: " << open;
    EXPECT_EQ(0u, open.find("pipe:")) << open;
}
