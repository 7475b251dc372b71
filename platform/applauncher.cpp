/*
 * Starts desktop programs in two ways and falls back from one to the other. Desktop openers go
 * through openWith, which locates the program itself, runs it with runOpener and blocks the caller
 * until the opener ends or g_openerWaitMs runs out. The fixed name lists go through LaunchApp,
 * which starts the first match detached and does not wait. The functions that choose by desktop
 * call GetDesktopEnvironment anew each time and try a second way only when the first returns
 * false. Both ways refuse an argument that begins with '-', so PDF paths pass through pathArgument
 * first.
 */
#include "applauncher.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each list must end in nullptr, which is what stops the loop in LaunchApp. The order here decides
// only between programs in the same folder.
const char* const kBrowsers[] = {"firefox", "mozilla", "netscape", "opera", "konqueror", nullptr};
const char* const kPDFViewers[] = {"xpdf", "acroread", "kpdf", "evince", "gpdf", nullptr};
const char* const kKDECalculators[] = {"kcalc", "xcalc", nullptr};
const char* const kGnomeCalculators[] = {"gnome-calculator", "xcalc", nullptr};
const char* const kOtherCalculators[] = {"xcalc", nullptr};

int g_openerWaitMs = 30000;

std::string utf8(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// A text starting with '-' would be read as an option by the program.
bool safeArgument(const std::string& argument)
{
    return argument.empty() || argument[0] != '-';
}

// A path starting with '-' names the same file as "./" in front of it.
CAtlString pathArgument(const CAtlString& path)
{
    if (!path.IsEmpty() && path[0] == L'-')
        return CAtlString(L"./") + path;
    return path;
}

std::vector<std::string> searchFolders()
{
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    if (!path)
        return folders;
    std::string all(path);
    size_t start = 0;
    // Empty entries are dropped. "/usr/bin::/bin" gives "/usr/bin" from 0 to 8, nothing at 9, then
    // "/bin" from 10 to 14; start becomes 15, past the size of 14, and the loop ends.
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        if (end > start)
            folders.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

bool fileExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string findExecutable(const char* name)
{
    for (const std::string& folder : searchFolders()) {
        std::string candidate = folder + "/" + name;
        struct stat info;
        // The execute bit on a folder only means it may be entered, so the regular file test is
        // needed beside access. The full path is returned because execv does not search PATH.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

// NotStarted lets the caller try another program. Ended says nothing about success, since the
// opener's exit status is not looked at. StillRunning means the wait ran out first.
enum class OpenerOutcome { NotStarted, Ended, StillRunning };

void writeByte(int fd, char byte)
{
    // Only an interrupted write is repeated; after any other failure the parent learns the outcome
    // from the closed pipe.
    while (::write(fd, &byte, 1) < 0 && errno == EINTR) {
    }
}

// After a fork: closes every descriptor but the standard three and keep.
// The intermediate child never calls exec, so close-on-exec does not drop
// what it inherited; left open, it would share the run's open files and
// their locks (the run's mark in the instance file among them) for as long
// as the opener lives, past the run's own end.
void closeInheritedDescriptors(int keep)
{
    // With keep at 7 this closes 3 to 6 and the next call closes 8 and up. With keep at 3 there is
    // nothing below it to close.
    if (keep > 3)
        ::close_range(3, static_cast<unsigned>(keep - 1), 0);
    if (::close_range(static_cast<unsigned>(keep + 1), ~0u, 0) == 0)
        return;
    // Without the call: one by one, up to the most a process may open.
    const long most = ::sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (most > 0 ? most : 65536); ++fd) {
        if (fd != keep)
            ::close(static_cast<int>(fd));
    }
}

// Runs the opener in a grandchild so that it never has to be stopped: an
// intermediate child waits for it and reports its end through a pipe. When
// the wait runs out, only the intermediate child goes; the opener lives on.
OpenerOutcome runOpener(const std::string& program, const std::vector<std::string>& arguments,
                        int waitMs)
{
    // The array is built before the fork, because allocating in the child of a process with
    // several threads could block on a lock that another thread held. It points into program and
    // arguments, which must stay unchanged until execv.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int status[2];
    // Close-on-exec drops the opener's copy of the write end once execv succeeds, so a long-lived
    // opener does not hold the pipe open.
    if (::pipe2(status, O_CLOEXEC) != 0)
        return OpenerOutcome::NotStarted;
    pid_t middle = ::fork();
    if (middle < 0) {
        ::close(status[0]);
        ::close(status[1]);
        return OpenerOutcome::NotStarted;
    }
    if (middle == 0) {
        closeInheritedDescriptors(status[1]);
        ::setsid();
        pid_t opener = ::fork();
        if (opener == 0) {
            ::execv(argv[0], argv.data());
            // Reached only when execv fails. The intermediate child writes its 'X' after this
            // process has ended, so 'E' is the first byte in the pipe, and the parent reads just
            // one.
            writeByte(status[1], 'E');
            ::_exit(127);
        }
        if (opener < 0) {
            writeByte(status[1], 'E');
            ::_exit(1);
        }
        int ignored = 0;
        while (::waitpid(opener, &ignored, 0) < 0 && errno == EINTR) {
        }
        writeByte(status[1], 'X');
        ::_exit(0);
    }
    ::close(status[1]);

    OpenerOutcome outcome = OpenerOutcome::StillRunning;
    // A fixed deadline on the steady clock keeps interrupted polls from lengthening the wait and
    // ignores changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        // A negative timeout would make poll wait without limit, so a deadline already past
        // becomes 0, which checks once and returns.
        if (left < 0)
            left = 0;
        pollfd ready = {status[0], POLLIN, 0};
        int polled = ::poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        char byte = 0;
        ssize_t got = ::read(status[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes means the intermediate child went without reporting; that counts as
        // NotStarted, like 'E'.
        outcome = (got == 1 && byte == 'X') ? OpenerOutcome::Ended : OpenerOutcome::NotStarted;
        break;
    }
    ::close(status[0]);
    // The child has not been waited for yet, so its process id cannot have been reused. Killing it
    // leaves the opener running, and the waitpid below keeps it from staying a zombie.
    if (outcome == OpenerOutcome::StillRunning)
        ::kill(middle, SIGKILL);
    int ignored = 0;
    while (::waitpid(middle, &ignored, 0) < 0 && errno == EINTR) {
    }
    return outcome;
}

bool openWith(const char* name, const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (!safeArgument(argument))
            return false;
    }
    std::string program = findExecutable(name);
    if (program.empty())
        return false;
    // An opener still running counts as success, so that a slow start does not make the caller
    // open a second program.
    return runOpener(program, arguments, g_openerWaitMs) != OpenerOutcome::NotStarted;
}

} // namespace

int GetDesktopEnvironment()
{
    const char* session = std::getenv("DESKTOP_SESSION");
    if (!session)
        return DesktopNoSession;
    std::string name(session);
    // Parts of the name are matched, so "kde-plasma" counts as KDE. Only all-lower and all-upper
    // spellings match; "Kde" alone ends as DesktopOther.
    if (contains(name, "kde") || contains(name, "KDE"))
        return DesktopKDE;
    if (contains(name, "gnome") || contains(name, "GNOME"))
        return DesktopGNOME;
    if (contains(name, "default") || contains(name, "DEFAULT")) {
        // A session called "default" does not name its desktop, so the desktops' own variables
        // decide. It is enough that one is set, even to an empty text.
        if (std::getenv("GNOME_DESKTOP_SESSION_ID"))
            return DesktopGNOME;
        if (std::getenv("KDE_FULL_SESSION"))
            return DesktopKDE;
    }
    return DesktopOther;
}

bool LaunchApp(const char* const* names, const CAtlString& argument)
{
    if (!names || !std::getenv("PATH"))
        return false;
    std::string text = utf8(argument);
    if (!safeArgument(text))
        return false;
    // Folders are the outer loop, so PATH order wins over list order. With PATH
    // "/opt/bin:/usr/bin", opera in the first folder is started before firefox in the second.
    for (const std::string& folder : searchFolders()) {
        for (const char* const* name = names; *name; ++name) {
            std::string candidate = folder + "/" + *name;
            if (!fileExists(candidate))
                continue;
            QStringList arguments;
            // An empty argument is left out altogether; the calculators are started this way.
            if (!text.empty())
                arguments << QString::fromStdString(text);
            // Not verified: the program counts as started once it was found.
            QProcess::startDetached(QString::fromStdString(candidate), arguments);
            return true;
        }
    }
    return false;
}

bool CAppLauncher::OpenKDEBrowser(const CAtlString& url)
{
    return openWith("kfmclient", {"openURL", utf8(url)});
}

bool CAppLauncher::OpenGnomeBrowser(const CAtlString& url)
{
    return openWith("gnome-www-browser", {utf8(url)});
}

bool CAppLauncher::OpenKDEPDF(const CAtlString& path)
{
    return openWith("kfmclient", {"exec", utf8(pathArgument(path))});
}

bool CAppLauncher::OpenGnomePDF(const CAtlString& path)
{
    return openWith("gnome-open", {utf8(pathArgument(path))});
}

bool CAppLauncher::OpenOtherBrowser(const CAtlString& url)
{
    return LaunchApp(kBrowsers, url);
}

bool CAppLauncher::OpenOtherPDF(const CAtlString& path)
{
    return LaunchApp(kPDFViewers, pathArgument(path));
}

bool CAppLauncher::OpenKDECalculator()
{
    return LaunchApp(kKDECalculators, CAtlString());
}

bool CAppLauncher::OpenGnomeCalculator()
{
    return LaunchApp(kGnomeCalculators, CAtlString());
}

bool CAppLauncher::OpenOtherCalculator()
{
    return LaunchApp(kOtherCalculators, CAtlString());
}

void CAppLauncher::OpenDefaultBrowser(const CAtlString& url)
{
    switch (GetDesktopEnvironment()) {
    case DesktopKDE:
        if (!OpenKDEBrowser(url))
            OpenOtherBrowser(url);
        break;
    case DesktopGNOME:
        if (!OpenGnomeBrowser(url))
            OpenOtherBrowser(url);
        break;
    default:
        OpenOtherBrowser(url);
        break;
    }
}

bool CAppLauncher::OpenDefaultBrowserForHelp(const CAtlString& url)
{
    switch (GetDesktopEnvironment()) {
    case DesktopKDE:
        // On KDE the fixed list goes first here, the reverse of OpenDefaultBrowser.
        return OpenOtherBrowser(url) || OpenKDEBrowser(url);
    case DesktopGNOME:
        return OpenGnomeBrowser(url) || OpenOtherBrowser(url);
    default:
        return OpenOtherBrowser(url);
    }
}

bool CAppLauncher::OpenPDFViewer(const CAtlString& path)
{
    // The path is checked as given. A leading '-' matters only once it becomes an argument, where
    // "-a.pdf" is passed as "./-a.pdf".
    if (path.IsEmpty() || !fileExists(utf8(path)))
        return false;
    switch (GetDesktopEnvironment()) {
    case DesktopKDE:
        return OpenKDEPDF(path) || OpenOtherPDF(path);
    case DesktopGNOME:
        return OpenGnomePDF(path) || OpenOtherPDF(path);
    default:
        return OpenOtherPDF(path);
    }
}

bool CAppLauncher::OpenCalculator()
{
    switch (GetDesktopEnvironment()) {
    case DesktopKDE:
        return OpenKDECalculator() || OpenOtherCalculator();
    case DesktopGNOME:
        return OpenGnomeCalculator() || OpenOtherCalculator();
    default:
        return OpenOtherCalculator();
    }
}

void CAppLauncher::SetOpenerWaitMs(int milliseconds)
{
    // Applies to openers started from now on. With 0 the opener is started but hardly waited for,
    // and normally counts as still running.
    g_openerWaitMs = milliseconds;
}
