// Start-up of the real program under X: the time from starting the process
// to its main window being mapped, and its resident memory one second after
// that, over several starts with the same home and settings (as a teacher
// starts it day after day). Each run is ended as a window manager's close
// button ends it, so that no start meets what a killed one left behind.
// Then one more start that is left alone: the share of a core it uses over
// 30 s (BENCH_IDLE_SECONDS) with no input, and how often its threads wake,
// as an idle program should sleep. The memory of the processes it starts
// (the web renderer) is counted beside its own.
// Needs an X display (scripts/bench.sh gives it one of its own).
#include "BenchHarness.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <dirent.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const char kMainSuffix[] = " - Orvel Folioset";

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The program's main window once it is mapped, else 0.
Window FindMainWindow(Display* display)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            XFetchName(display, children[i], &name) && name) {
            if (EndsWith(name, kMainSuffix))
                found = children[i];
        }
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
    return found;
}

int IgnoreWindowsThatWent(Display*, XErrorEvent* error)
{
    if (error->error_code != BadWindow && error->error_code != BadDrawable)
        std::fprintf(stderr, "X error %d (request %d)\n", error->error_code, error->request_code);
    return 0;
}

void AskToClose(Display* display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// The resident memory of the processes the program started, and theirs.
long ChildrenKilobytes(pid_t parent)
{
    long total = 0;
    DIR* folder = opendir("/proc");
    if (!folder)
        return 0;
    while (dirent* entry = readdir(folder)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        if (fields >> state >> ppid && ppid == parent) {
            const long own = ResidentKilobytes(pid);
            total += (own > 0 ? own : 0) + ChildrenKilobytes(pid);
        }
    }
    closedir(folder);
    return total;
}

// Times its threads have been switched out so far (each a wake-up of a
// sleeping thread, or a preemption), and how many threads it has; `each`
// gets each thread's name and count by thread id.
long long ContextSwitches(pid_t pid, int& threads,
                          std::map<std::string, std::pair<std::string, long long>>* each = nullptr)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    threads = 0;
    if (!folder)
        return -1;
    long long total = 0;
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        ++threads;
        std::ifstream status(tasks + "/" + entry->d_name + "/status");
        std::string line, name;
        long long own = 0;
        while (std::getline(status, line)) {
            if (line.compare(0, 5, "Name:") == 0)
                name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.compare(0, 24, "voluntary_ctxt_switches:") == 0 ||
                line.compare(0, 27, "nonvoluntary_ctxt_switches:") == 0)
                own += std::atoll(line.c_str() + line.find(':') + 1);
        }
        total += own;
        // Threads that set no name of their own carry the program's.
        if (each)
            (*each)[entry->d_name] = {std::atoi(entry->d_name) == pid ? "main thread" : "thread " + name, own};
    }
    closedir(folder);
    return total;
}

bool WaitExit(pid_t pid, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

pid_t Start(const std::string& scratch)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", (scratch + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
        setenv("TMPDIR", (scratch + "/tmp").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (chdir((scratch + "/home").c_str()) != 0)
            _exit(126);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execl(FOLIOSET_PROGRAM, FOLIOSET_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Processor time (user and system) the process has used so far, in seconds.
double CpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold blanks; the fields count from after its ')'.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15)
            system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// Nanoseconds each of its threads has run so far, by thread id, as the
// scheduler counts them (the clock-tick figures above truncate a sleeping
// program's fraction of a millisecond to 0 or 10 ms).
std::map<std::string, unsigned long long> RunNanoseconds(pid_t pid)
{
    std::map<std::string, unsigned long long> threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        return threads;
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long ran = 0;
        if (schedstat >> ran)
            threads[entry->d_name] = ran;
    }
    closedir(folder);
    return threads;
}

// Seconds its threads ran between the two counts: threads made meanwhile
// count from 0; a thread that ended meanwhile takes its share along.
double RanBetween(const std::map<std::string, unsigned long long>& before,
                  const std::map<std::string, unsigned long long>& after)
{
    unsigned long long total = 0;
    for (const auto& thread : after) {
        const auto earlier = before.find(thread.first);
        const unsigned long long start = earlier == before.end() ? 0 : earlier->second;
        if (thread.second > start)
            total += thread.second - start;
    }
    return double(total) / 1e9;
}

// The share of one core, in per cent, that an untouched program uses over
// `seconds`, measured once its window has shown and it has settled; -1 when
// it never showed. `ranMs` gets the milliseconds its threads ran meanwhile,
// `wakeups` their switches a second, `threads` their number at the end and
// `tickPercent` the share by the process's clock-tick totals alone and
// `wokeBy` the switches of each thread name meanwhile, `ended` the threads
// that ended meanwhile.
double IdleCpuPercent(Display* display, const std::string& scratch, double seconds, double& ranMs, double& wakeups,
                      int& threads, double& tickPercent, std::string& wokeBy, int& ended)
{
    const pid_t pid = Start(scratch);
    if (pid < 0)
        return -1;
    const auto begin = std::chrono::steady_clock::now();
    Window main = 0;
    while (!main && std::chrono::steady_clock::now() - begin < std::chrono::seconds(60) &&
           waitpid(pid, nullptr, WNOHANG) != pid) {
        main = FindMainWindow(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    double percent = -1;
    if (main) {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double before = CpuSeconds(pid);
        const auto ranBefore = RunNanoseconds(pid);
        std::map<std::string, std::pair<std::string, long long>> eachBefore, eachAfter;
        ContextSwitches(pid, threads, &eachBefore);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double after = CpuSeconds(pid);
        const auto ranAfter = RunNanoseconds(pid);
        ContextSwitches(pid, threads, &eachAfter);
        // By thread: one that ended meanwhile takes its count along, and is
        // counted in the note.
        std::map<std::string, long long> byName;
        long long switches = 0;
        for (const auto& thread : eachAfter) {
            const auto earlier = eachBefore.find(thread.first);
            const long long woke = thread.second.second - (earlier == eachBefore.end() ? 0 : earlier->second.second);
            if (woke > 0) {
                byName[thread.second.first] += woke;
                switches += woke;
            }
        }
        for (const auto& thread : eachBefore)
            ended += eachAfter.count(thread.first) ? 0 : 1;
        for (const auto& thread : byName)
            wokeBy += (wokeBy.empty() ? "" : ", ") + thread.first + " " + std::to_string(thread.second);
        if (!eachAfter.empty())
            wakeups = double(switches) / seconds;
        // The clock-tick totals, cut to whole ticks at both ends, put the
        // true figure within a tick either side; the threads' own counts
        // are exact but miss a thread that ended. The share is the larger
        // of the two lower bounds.
        const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
        if (before >= 0 && after >= 0 && !ranAfter.empty()) {
            ranMs = 1000.0 * RanBetween(ranBefore, ranAfter);
            tickPercent = 100.0 * (after - before) / seconds;
            percent = 100.0 * std::max(ranMs / 1000.0, after - before - tick) / seconds;
        }
        AskToClose(display, main);
    }
    if (!main || !WaitExit(pid, 15)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return percent;
}

struct StartFigures
{
    double seconds = -1;
    long kilobytes = -1;
    long childKilobytes = 0;
    bool endedCleanly = false;
};

StartFigures OneStart(Display* display, const std::string& scratch, double limit)
{
    StartFigures figures;
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = Start(scratch);
    if (pid < 0)
        return figures;
    Window main = 0;
    while (!main) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (elapsed > limit || waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        main = FindMainWindow(display);
        if (main)
            figures.seconds = elapsed;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (main) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        figures.kilobytes = ResidentKilobytes(pid);
        figures.childKilobytes = ChildrenKilobytes(pid);
        AskToClose(display, main);
        figures.endedCleanly = WaitExit(pid, 15);
    }
    if (!figures.endedCleanly) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return figures;
}

// The board client looks for its service on a multicast group every program
// of the machine shares: on a machine where other copies run (developers'
// tests and benchmarks), their discovery datagrams would wake the idle
// program, which is input it would not get alone. Each run keeps the usual
// group, on a port of its own (one free at the time).
void UseDiscoveryOfItsOwn(const std::string& scratch)
{
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    if (probe < 0 || bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (probe >= 0)
            close(probe);
        return;
    }
    close(probe);
    const std::string folder = scratch + "/config/Orvel Technologies";
    std::system(("mkdir -p '" + folder + "'").c_str());
    std::ofstream settings(folder + "/Orvel Folioset.conf", std::ios::app);
    settings << "[General]\nBoardServiceDiscovery=225.1.2.34:" << ntohs(address.sin_port) << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    const int starts = Bench::Rounds(argc, argv, 10);
    const std::string scratch = argc > 2 ? argv[2] : "/tmp";
    for (const char* folder : {"/home", "/config", "/tmp"})
        std::system(("mkdir -p '" + scratch + folder + "'").c_str());
    UseDiscoveryOfItsOwn(scratch);
    // A window of the program may go (the start-up picture closing) between
    // the listing of the windows and the look at one of them; Xlib's own
    // handler would end the benchmark there.
    XSetErrorHandler(IgnoreWindowsThatWent);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        Bench::Verify(false, "start-up needs an X display");
        return Bench::Finish();
    }
    const std::string timeRow = "start-up: process start to main window shown";
    const std::string memoryRow = "start-up: resident memory 1 s after the window shows";
    Bench::Goal(timeRow, "median < 0.3 s");
    Bench::Goal(memoryRow, "median < 110 MB");
    const std::string childRow = "start-up: resident memory of the processes it started, 1 s after";
    Bench::Goal(childRow, "0 MB (none before a web page is shown)");
    Bench::Samples times, memory, childMemory;
    double worst = 0;
    for (int i = 0; i < starts; ++i) {
        const StartFigures figures = OneStart(display, scratch, 60);
        Bench::Verify(figures.seconds >= 0, "start " + std::to_string(i + 1) + ": no main window within 60 s");
        Bench::Verify(figures.endedCleanly, "start " + std::to_string(i + 1) + ": did not end when closed");
        if (figures.seconds < 0)
            continue;
        times.values.push_back(figures.seconds);
        memory.values.push_back(figures.kilobytes / 1024.0);
        childMemory.values.push_back(figures.childKilobytes / 1024.0);
        worst = std::max(worst, figures.seconds);
    }
    const char* idleSetting = std::getenv("BENCH_IDLE_SECONDS");
    const double idleSeconds = idleSetting && std::atof(idleSetting) > 0 ? std::atof(idleSetting) : 30;
    const std::string idleRow = "idle: share of a core used with no input, " +
                                std::to_string(int(idleSeconds)) + " s";
    Bench::Goal(idleRow, "0.0 % (a program that sleeps)");
    const std::string wakeRow = "idle: thread wake-ups a second with no input, " +
                                std::to_string(int(idleSeconds)) + " s";
    Bench::Goal(wakeRow, "< 1 a second (the current-file refresh)");
    double idleRanMs = -1, wakeups = -1, tickPercent = -1;
    int threads = 0;
    std::string wokeBy;
    int ended = 0;
    const double idle =
        IdleCpuPercent(display, scratch, idleSeconds, idleRanMs, wakeups, threads, tickPercent, wokeBy, ended);
    Bench::Verify(idle >= 0, "idle start: no main window within 60 s");
    if (idle >= 0) {
        Bench::Samples idleShare;
        idleShare.values.push_back(idle);
        Bench::Figure(idleRow, idleShare, "%");
    }
    if (wakeups >= 0) {
        Bench::Samples wakes;
        wakes.values.push_back(wakeups);
        Bench::Figure(wakeRow, wakes, "/s");
        Bench::Note("idle: " + std::to_string(threads) + " threads (" + std::to_string(ended) +
                    " ended meanwhile); switches by thread: " + (wokeBy.empty() ? std::string("none") : wokeBy));
    }
    if (idleRanMs >= 0) {
        char ran[160];
        std::snprintf(ran, sizeof ran, "idle: its threads ran %.3g ms in %d s (%.4f %% of a core; %.3f %% by clock ticks)",
                      idleRanMs, int(idleSeconds), idleRanMs / (10.0 * idleSeconds), tickPercent);
        Bench::Note(ran);
    }
    XCloseDisplay(display);
    if (times.values.empty())
        return Bench::Finish();
    Bench::Figure(timeRow, times, "s");
    Bench::Figure(memoryRow, memory, "MB");
    Bench::Figure(childRow, childMemory, "MB");
    char note[160];
    std::snprintf(note, sizeof note, "start-up: worst of %zu starts %.3g s (median %.3g s)", times.values.size(),
                  worst, times.Median());
    Bench::Note(note);
    return Bench::Finish();
}
