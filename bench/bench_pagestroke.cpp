// What one pen stroke costs as a lesson grows, through the program: a
// stroke drawn with the mouse on the whiteboard view, timed from the
// contact to the repaint that shows it on the page, on a page of the
// lesson benchmark's 200-page lesson against the same page alone in a
// one-page lesson, and on a page of 90,000 five-point strokes against a
// page of 10. The two lessons of a pair are opened in turns, round by
// round, and on each the first stroke after the open and a later one are
// timed. On the large page the recovery copy is then watched: how long
// after the stroke the working folder's page file holds it, the longest
// the GUI thread stood still meanwhile, and, with a stroke every 0.3 s, the
// oldest stroke the file still lacks. A teacher writing steadily into one
// group of writing, 60 strokes half a second apart: the longest the GUI
// thread stood still, against the small page. Then the large page is drawn
// on from the moment the window has it, the strokes queued as a teacher's
// input is, while the program still settles after the open: the first
// stroke's contact to its repaint (against the small page), and the oldest
// stroke the recovery copy lacks while a stroke comes every 0.3 s, on this
// machine and with the program's processor shared with two busy processes.
// Last, the real program under X: a stroke drawn the moment the window's
// title names the lesson, until the window shows the stroke and marks the
// lesson changed, against the small page. And the teacher at the real
// program under a window manager (openbox), each stroke timed from its
// pen-up until the screen shows it, against the small page: steady writing
// of 60 strokes into one group half a second apart, a stroke every 2.2 s
// (the first 2.15 s after the title shows) and strokes after rests of 1.5
// to 4 s, and, the window on the whole screen, steady writing down over
// the page's strokes until its group covers most of the view (renewed
// every tenth stroke), the longest and how many took over 100 ms.
// `--make-page PATH WORK N` makes a one-page lesson of N five-point strokes
// with the document library, in a process of its own.
#include "BenchHarness.h"
#include "LibraryProcess.h"
#include "ProgramHarness.h"
#include "RealWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <csignal>
#include <dirent.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMouseEvent>
#include <QTimer>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationTypes.h"
#include "DocumentTestSupport.h"
#include "FoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "ToolManager.h"
#include "ToolTypes.h"

namespace {

const int kBigPage = 90000;
const int kSmallPage = 10;
const int kStrokeMoves = 20;
const float kStrokesTop = 300.0f;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

CAtlString Wide(const QString& text)
{
    return CAtlString(text.toStdWString().c_str());
}

// --- Making the one-page lessons (their own process) ------------------------------

// A short squiggle of five points, as handwriting leaves them, read from
// the element a pen stroke is saved as; the strokes stand in rows of 100
// down the page, below a blank band at its top where a stroke drawn shows
// by itself.
CComPtr<IAnnotation4Base> Squiggle(ITempFileManager* manager, int index)
{
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, manager);
    if (!pen)
        return pen;
    const float x = 10.0f + (index % 100) * 7.8f, y = kStrokesTop + (index / 100) * 6.4f;
    char points[200];
    std::snprintf(points, sizeof points, "%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f", x, y, x + 1.5, y + 4,
                  x + 3, y, x + 4.5, y + 4, x + 6, y + 1);
    TiXmlElement element("polyline");
    element.SetAttribute("fill", "none");
    element.SetAttribute("points", points);
    element.SetAttribute("stroke-linecap", "round");
    element.SetAttribute("stroke-linejoin", "round");
    element.SetAttribute("stroke", "#000080");
    element.SetAttribute("stroke-width", "2");
    return SUCCEEDED(pen->LoadFromXML(&element)) ? pen : CComPtr<IAnnotation4Base>();
}

int MakePage(int argc, char** argv, const QString& lesson, const QString& work, int strokes)
{
    Bench::LibraryProcess process(argc, argv, work);
    boost::shared_ptr<CFoliosetDocument> document = process.NewDocument();
    if (!document || FAILED(document->InitializeNewEmptyFolioset())) {
        Bench::Verify(false, "the document library makes a new lesson");
        return Bench::Finish();
    }
    boost::shared_ptr<IPageListModel> models = document->GetPageListModel();
    boost::shared_ptr<INotePageModel> page = models->GetPageModel(models->GetIDFromIndex(0));
    ITempFileManager* manager = document->GetTempFileManager();
    // Straight into the page's model: the lesson is only the setting.
    bool placed = true;
    for (int s = 0; s < strokes && page && placed; ++s)
        if (CComPtr<IAnnotation4Base> object = Squiggle(manager, s))
            placed = SUCCEEDED(page->AddToForeground(page->AddToMasterList(object, true), 0xFFFFFFFFu));
    if (page)
        page->RecalculatePageHeight();
    Bench::Verify(placed && page && page->GetForegroundAnnotationCount() == unsigned(strokes),
                  "the page gets its " + std::to_string(strokes) + " strokes");
    const HRESULT saved = document->SaveToFoliosetFile(COrvelFilePath(Wide(lesson)), nullptr, true, false);
    Bench::Verify(saved == S_OK, "the library saves the one-page lesson");
    document->ReleaseWriteLockOnFile();
    return Bench::Finish();
}

// Runs a maker: `program mode lesson work extra`, in a process of its own.
bool MakeLesson(const QString& program, const char* mode, const QString& lesson, const QString& work,
                const QString& extra)
{
    const int made = std::system((Bench::Quoted(program) + " " + mode + " " + Bench::Quoted(lesson) + " " +
                                  Bench::Quoted(work) + " " + extra)
                                     .toLocal8Bit()
                                     .constData());
    QDir(work).removeRecursively();
    return made == 0 && QFileInfo::exists(lesson);
}

// --- Strokes in the program ---------------------------------------------------------

class StrokeBench
{
public:
    explicit StrokeBench(Bench::Program& program) : m_program(program) {}

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* viewport = m_program.View()->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // Opens the lesson in the window; false when it does not show a page.
    bool Open(const QString& lesson)
    {
        CMainWindow& window = m_program.Window();
        window.SlotNewDocument();
        QApplication::processEvents();
        const int paints = m_program.Watch().paints;
        return window.OpenDocument(lesson) && m_program.WaitForPage(PAGE_ID(), 120000, paints);
    }

    // Opens the lesson and returns as soon as the window has it, its page
    // not yet painted: what a teacher sees as the window showing it.
    bool OpenAtOnce(const QString& lesson)
    {
        m_program.Window().SlotNewDocument();
        QApplication::processEvents();
        return m_program.Window().OpenDocument(lesson);
    }

    unsigned Objects()
    {
        INotePageModel* page = m_program.Window().GetCurrentPageModel();
        return page ? page->GetForegroundAnnotationCount() : 0;
    }

    // One stroke across the view at the place of that number: the seconds
    // from the contact to the first repaint after the stroke is on the page;
    // -1 when the stroke never shows.
    double Draw(int line)
    {
        const unsigned before = Objects();
        // Sixteen places far enough apart that no stroke joins another's
        // group of writing.
        const QPoint start = Place(line);
        const double began = Now();
        Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QApplication::processEvents();
        for (int i = 1; i <= kStrokeMoves; ++i) {
            const QPoint at = start + QPoint(8 * i, int(std::lround(12 * std::sin(i / 3.0))));
            Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            QApplication::processEvents();
        }
        Mouse(QEvent::MouseButtonRelease, start + QPoint(8 * kStrokeMoves, 0), Qt::LeftButton, Qt::NoButton);
        const int paints = m_program.Watch().paints;
        while (Now() - began < 120) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (Objects() > before && m_program.Watch().paints > paints)
                return Now() - began;
        }
        return -1;
    }

    // The same stroke put in the event queue at once, as input that comes
    // in while the program is busy: it is handled when the program gets to it.
    void Post(int line)
    {
        QWidget* viewport = m_program.View()->viewport();
        const QPoint start = Place(line);
        auto post = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QCoreApplication::postEvent(viewport, new QMouseEvent(type, at, viewport->mapToGlobal(at), button,
                                                                  buttons, Qt::NoModifier));
        };
        post(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= kStrokeMoves; ++i)
            post(QEvent::MouseMove, start + QPoint(8 * i, int(std::lround(12 * std::sin(i / 3.0)))), Qt::NoButton,
                 Qt::LeftButton);
        post(QEvent::MouseButtonRelease, start + QPoint(8 * kStrokeMoves, 0), Qt::LeftButton, Qt::NoButton);
    }

    static QPoint Place(int line) { return QPoint(40 + 480 * ((line / 8) % 2), 80 + 60 * (line % 8)); }

private:
    Bench::Program& m_program;
};

// A pair of lessons compared: ours is the grown one, the reference the small one.
struct Pair
{
    std::string name;
    QString grown, small;
    unsigned grownObjects, smallObjects;
    Bench::Samples first[2], later[2];
};

// Runs the event loop until the file holds more strokes than `before`,
// noting the longest time between two turns of the loop; the seconds it
// took, or -1 past the cap.
double WaitForCopy(const QString& file, int before, double& longestPause)
{
    const double start = Now();
    double last = start;
    longestPause = 0;
    while (Now() - start < 60) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double now = Now();
        longestPause = std::max(longestPause, now - last);
        QFile page(file);
        if (page.open(QIODevice::ReadOnly) && page.readAll().count("<polyline") > before)
            return now - start;
        // Reading the file is the bench's own time, not the program's.
        last = Now();
    }
    return -1;
}

int CountStrokes(const QString& file)
{
    // Read again only once written again (each write renames a new file
    // over it): reading it takes the processor from the program.
    static QString last;
    static QDateTime written;
    static qint64 size = -1;
    static int count = -1;
    const QFileInfo info(file);
    if (file == last && info.exists() && info.size() == size && info.lastModified() == written)
        return count;
    QFile page(file);
    last = file;
    written = info.lastModified();
    size = info.size();
    count = page.open(QIODevice::ReadOnly) ? page.readAll().count("<polyline") : -1;
    return count;
}

// A teacher writing steadily into one group: a short stroke every 0.5 s,
// 48 pixels right of the last one, in lines 24 pixels apart (close enough
// that each joins the writing before it). The longest the GUI thread stood
// still between two turns of its event loop (the stroke's own handling
// counted in) from the first contact to half a second after the last
// stroke; -1 when a stroke did not join the one group.
double WriteSteadily(StrokeBench& bench, int strokes)
{
    const unsigned objects = bench.Objects();
    double longest = 0;
    double last = Now();
    const auto turn = [&] {
        const double now = Now();
        longest = std::max(longest, now - last);
        last = now;
    };
    const double start = Now();
    for (int s = 0; s < strokes; ++s) {
        while (Now() < start + 0.5 * s) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            turn();
        }
        const QPoint at(40 + 48 * (s % 15), 120 + 24 * (s / 15));
        bench.Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        turn();
        for (int i = 1; i <= 6; ++i) {
            bench.Mouse(QEvent::MouseMove, at + QPoint(4 * i, (i % 2) * 6), Qt::NoButton, Qt::LeftButton);
            turn();
        }
        bench.Mouse(QEvent::MouseButtonRelease, at + QPoint(24, 0), Qt::LeftButton, Qt::NoButton);
        turn();
        QApplication::processEvents();
        turn();
    }
    while (Now() < start + 0.5 * strokes) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        turn();
    }
    return bench.Objects() == objects + 1 ? longest : -1;
}

// A lesson just opened, drawn on at once: a stroke every 0.3 s put in the
// event queue, each due when the teacher draws it. The first stroke's
// contact to its repaint, and, when `file` is given, the age of the oldest
// stroke its recovery copy lacked whenever looked at (-1 when not every
// stroke reached the copy within a minute).
struct DrawnAtOnce
{
    double firstShown = -1;
    double oldestMissing = 0;
};

DrawnAtOnce DrawFromTheShow(Bench::Program& program, StrokeBench& bench, const QString& file, int strokes)
{
    DrawnAtOnce result;
    const unsigned objects = bench.Objects();
    const int before = file.isEmpty() ? 0 : CountStrokes(file);
    const int paints = program.Watch().paints;
    std::vector<double> due;
    const double start = Now();
    double sampled = 0;
    int kept = 0;
    while (Now() - start < 60) {
        const double now = Now();
        if (due.size() < size_t(strokes) && now >= start + 0.3 * double(due.size())) {
            due.push_back(start + 0.3 * double(due.size()));
            bench.Post(int(due.size()));
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (result.firstShown < 0 && bench.Objects() > objects && program.Watch().paints > paints)
            result.firstShown = Now() - start;
        if (file.isEmpty()) {
            if (result.firstShown >= 0)
                return result;
            continue;
        }
        if (Now() - sampled < 0.1)
            continue;
        sampled = Now();
        for (const int inFile = CountStrokes(file) - before; kept < inFile && kept < int(due.size()); ++kept)
            result.oldestMissing = std::max(result.oldestMissing, sampled - due[size_t(kept)]);
        if (kept < int(due.size()))
            result.oldestMissing = std::max(result.oldestMissing, sampled - due[size_t(kept)]);
        if (kept == strokes && result.firstShown >= 0)
            return result;
    }
    if (kept < strokes)
        result.oldestMissing = -1;
    return result;
}

// This process's threads, and those it starts, on one processor that two
// busy processes share with them while it lives: a classroom computer with
// a third of the machine's speed.
class BusyProcessor
{
public:
    BusyProcessor()
    {
        CPU_ZERO(&m_before);
        sched_getaffinity(0, sizeof m_before, &m_before);
        int cpu = 0;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &m_before))
                cpu = c;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        for (pid_t& busy : m_busy) {
            busy = fork();
            if (busy == 0) {
                sched_setaffinity(0, sizeof one, &one);
                for (volatile unsigned long spin = 0;; ++spin) {
                }
            }
        }
        SetThreads(one);
    }
    ~BusyProcessor()
    {
        for (const pid_t busy : m_busy) {
            if (busy > 0) {
                kill(busy, SIGKILL);
                waitpid(busy, nullptr, 0);
            }
        }
        SetThreads(m_before);
    }
    BusyProcessor(const BusyProcessor&) = delete;
    BusyProcessor& operator=(const BusyProcessor&) = delete;

private:
    static void SetThreads(const cpu_set_t& cpus)
    {
        if (DIR* tasks = opendir("/proc/self/task")) {
            while (dirent* task = readdir(tasks))
                if (task->d_name[0] != '.')
                    sched_setaffinity(pid_t(std::atoi(task->d_name)), sizeof cpus, &cpus);
            closedir(tasks);
        }
    }

    cpu_set_t m_before;
    pid_t m_busy[2] = {-1, -1};
};

// A stroke drawn the moment the window shows a lesson, as a teacher who
// starts on the page then sees it: the program started on the lesson under
// X; when its main window's title names the lesson, a click on the pen's
// button (an open leaves the selection tool) and, once the button shows the
// pen chosen, a stroke across the blank band at the page's top, sent at
// once. The seconds from the stroke until the window shows its ink along
// its path and its title marks the lesson changed; -1 when either never
// comes, the mark within 5 s of the ink.
const char kTitleSuffix[] = " - Orvel Folioset";
// In a first start's window (920 x 615): the pen's button, and the band of
// the page above its strokes.
const int kPenButtonX = 346, kPenButtonY = 70;
const int kBandStrokeX = 60, kBandStrokeY = 200;

double FirstAnswerSeen(Bench::RealWindow& x, const std::string& home, const QString& lesson)
{
    const std::string name = QFileInfo(lesson).completeBaseName().toStdString();
    if (!x.Start(FOLIOSET_PROGRAM, home, lesson.toStdString()))
        return -1;
    const double began = Now();
    while (!x.FindTitled(name + kTitleSuffix) && x.Running() && Now() - began < 120)
        usleep(1000);
    const double shown = Now();
    if (!x.Running() || shown - began >= 120)
        return -1;
    // The stroke comes once the pen's button shows it chosen, as a teacher
    // who clicks it and draws at once.
    const std::vector<unsigned long> unchosen = x.Pixels(kPenButtonX, kPenButtonY, 16);
    x.Click(kPenButtonX, kPenButtonY);
    while (x.Pixels(kPenButtonX, kPenButtonY, 16) == unchosen && x.Running() && Now() - shown < 60)
        usleep(1000);
    std::vector<std::pair<int, int>> path;
    for (int i = 0; i <= kStrokeMoves; ++i)
        path.emplace_back(kBandStrokeX + 8 * i, kBandStrokeY + int(std::lround(12 * std::sin(i / 3.0))));
    const double drawn = Now();
    x.Stroke(path);
    double inked = -1, marked = -1;
    // Ink that shows while the title stays unmarked for seconds: the stroke
    // drew no pen stroke (a selection frame), or the mark never came.
    while ((inked < 0 || marked < 0) && x.Running() && Now() - drawn < 60 && (inked < 0 || Now() - inked < 5)) {
        if (inked < 0 && x.InkNear(path[4].first, path[4].second, 7) &&
            x.InkNear(path[kStrokeMoves / 2].first, path[kStrokeMoves / 2].second, 7) &&
            x.InkNear(path.back().first, path.back().second, 7))
            inked = Now();
        if (marked < 0 && x.Title() == name + " *" + kTitleSuffix)
            marked = Now();
        usleep(1000);
    }
    x.Stop();
    return inked < 0 || marked < 0 ? -1 : std::max(inked, marked) - drawn;
}

// A stroke of the teacher's, at a set time.
struct StrokeAt
{
    // Seconds after the title named the lesson that the stroke is due.
    double due;
    // Its first point in the window.
    int x, y;
    // How far down the window it reaches; 0: a letter's height.
    int tall = 0;
};

// How many pixels of the square of `side` about (x, y) are dark.
int DarkNear(Bench::RealWindow& x, int atX, int atY, int side)
{
    int dark = 0;
    for (const unsigned long pixel : x.Pixels(atX, atY, side))
        dark += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 96;
    return dark;
}

// A teacher at the real program under a window manager, as she meets it:
// the program started on the lesson, the pen's button clicked once the
// title names it, then short strokes at set times, each drawn as a hand
// draws it, a point every 10 ms, and timed from its pen-up until the screen
// shows its ink along its path. The seconds each stroke took to show, in
// order; empty when the program did not show its window or a stroke never
// showed.
std::vector<double> StrokesSeen(Bench::RealWindow& x, const std::string& home, const QString& lesson,
                                const std::vector<StrokeAt>& strokes, bool wholeScreen)
{
    std::vector<double> seen;
    const std::string name = QFileInfo(lesson).completeBaseName().toStdString();
    if (!x.Start(FOLIOSET_PROGRAM, home, lesson.toStdString()))
        return seen;
    const double began = Now();
    while (!x.FindTitled(name + kTitleSuffix) && x.Running() && Now() - began < 120)
        usleep(1000);
    const double shown = Now();
    if (!x.Running() || shown - began >= 120 || (wholeScreen && !x.Maximise(10)))
        return seen;
    const std::vector<unsigned long> unchosen = x.Pixels(kPenButtonX, kPenButtonY, 16);
    x.Click(kPenButtonX, kPenButtonY);
    while (x.Pixels(kPenButtonX, kPenButtonY, 16) == unchosen && x.Running() && Now() - shown < 60)
        usleep(1000);
    for (const StrokeAt& stroke : strokes) {
        while (Now() < shown + stroke.due)
            usleep(500);
        // A short zigzag to the right, as a letter of handwriting, or down
        // the window over the page's strokes.
        std::vector<std::pair<int, int>> path;
        for (int i = 0; i <= 6; ++i)
            path.emplace_back(stroke.x + 4 * i, stroke.y + stroke.tall * i / 6 + (i % 2) * 6);
        // Over the page's strokes the ink shows as pixels darkened.
        int before[3] = {0, 0, 0};
        for (int k = 0; k < 3 && stroke.tall > 0; ++k)
            before[k] = DarkNear(x, path[size_t(2 + 2 * k)].first, path[size_t(2 + 2 * k)].second, 5);
        x.Stroke(path, 10000);
        const double sent = Now();
        bool inked = false;
        while (!inked && x.Running() && Now() - sent < 30) {
            inked = true;
            for (int k = 0; k < 3; ++k) {
                const std::pair<int, int>& at = path[size_t(2 + 2 * k)];
                inked = inked && (stroke.tall > 0 ? DarkNear(x, at.first, at.second, 5) > before[k]
                                                  : x.InkNear(at.first, at.second, 5));
            }
            if (!inked)
                usleep(500);
        }
        if (!inked) {
            seen.clear();
            break;
        }
        seen.push_back(Now() - sent);
    }
    x.Stop();
    return seen;
}

// In the band of the page above its strokes, in a first start's window:
// writing that goes on in lines, close enough that each stroke joins the
// writing before it.
const int kWritingLeft = 40, kWritingTop = 120, kWritingStep = 40, kWritingLine = 16, kWritingPerLine = 15;

StrokeAt Written(int index, double due)
{
    return StrokeAt{due, kWritingLeft + kWritingStep * (index % kWritingPerLine),
                    kWritingTop + kWritingLine * (index / kWritingPerLine)};
}

// The schedules of the teacher's strokes: steady writing, 60 strokes half a
// second apart into one group; a stroke every 2.2 s, the first 2.15 s after
// the title shows; and 25 strokes after rests of 1.5 to 4 s, spread evenly
// over that range in a fixed order.
std::vector<StrokeAt> SteadyWriting()
{
    std::vector<StrokeAt> strokes;
    for (int s = 0; s < 60; ++s)
        strokes.push_back(Written(s, 2.0 + 0.5 * s));
    return strokes;
}

// Writing down over the page's strokes, in lines close enough that each
// stroke joins the writing before it: the group grows to cover most of the
// window's view of the page.
std::vector<StrokeAt> SteadyWritingOverThePage()
{
    std::vector<StrokeAt> strokes;
    for (int s = 0; s < 60; ++s)
        strokes.push_back(StrokeAt{2.0 + 0.5 * s, 30 + 68 * (s % 15), 110 + 200 * (s / 15), 190});
    return strokes;
}

std::vector<StrokeAt> EveryFewSeconds()
{
    std::vector<StrokeAt> strokes;
    for (int s = 0; s < 16; ++s)
        strokes.push_back(Written(s, 2.15 + 2.2 * s));
    return strokes;
}

std::vector<StrokeAt> AfterRests()
{
    std::vector<StrokeAt> strokes;
    double due = 2.0;
    for (int s = 0; s < 25; ++s) {
        strokes.push_back(Written(s, due));
        const double spread = std::fmod(0.5 + 0.6180339887 * (s + 1), 1.0);
        due += 1.5 + 2.5 * spread;
    }
    return strokes;
}

// The longest a stroke took to show, and how many took more than 100 ms.
void Longest(const std::vector<double>& seen, Bench::Samples& longest, Bench::Samples& held)
{
    longest.values.push_back(*std::max_element(seen.begin(), seen.end()) * 1e3);
    held.values.push_back(double(std::count_if(seen.begin(), seen.end(), [](double s) { return s > 0.1; })));
}

// Which strokes of a run were held, and how long: where in the writing
// the window stood still.
void HeldNote(const std::string& row, const char* strokes, const std::vector<double>& seen)
{
    std::string held;
    for (size_t s = 0; s < seen.size(); ++s)
        if (seen[s] > 0.1)
            held += (held.empty() ? "" : ", ") + std::to_string(s + 1) + ": " +
                    std::to_string(int(std::lround(seen[s] * 1e3))) + " ms";
    if (!held.empty())
        Bench::Note(row.substr(0, row.find(", the longest")) + ", page of " + strokes + " strokes: held strokes " +
                    held);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 4 && std::string(argv[1]) == "--make-page")
        return MakePage(argc, argv, argv[2], argv[3], std::atoi(argv[4]));

    const int rounds = Bench::Rounds(argc, argv, 3);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-pagestroke";
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    const QString self = QFileInfo("/proc/self/exe").symLinkTarget();
    const QString work = scratch + "/make";
    const std::string copy = "stroke: recovery copy of the 90,000-stroke page written, after the stroke";
    const std::string pause = "stroke: longest GUI thread pause while that copy is written";
    const std::string behind = "stroke: oldest stroke missing from that copy, a stroke every 0.3 s";
    const std::string atOnce =
        "stroke: drawn as soon as the window has the lesson, contact to repaint, a page of 90,000 strokes (ref: a page "
        "of 10)";
    const std::string firstAnswer =
        "stroke: drawn as the window shows the lesson, until the window shows it and the title's mark, under X, a "
        "page of 90,000 strokes (ref: a page of 10)";
    const std::string busyBehind =
        "stroke: oldest stroke missing from the recovery copy, a stroke every 0.3 s from the moment the window has "
        "the 90,000-stroke lesson, its processor shared with two busy processes";
    const std::string steady = "stroke: steady writing, 60 strokes into one group 0.5 s apart, longest GUI thread "
                               "pause, a page of 90,000 strokes (ref: a page of 10)";
    const std::string atOnceBehind =
        "stroke: oldest stroke missing from the recovery copy, a stroke every 0.3 s from the moment the window has "
        "the 90,000-stroke lesson";
    // The teacher at the real program under a window manager, each
    // stroke timed from its pen-up until the screen shows it.
    const std::string under = "stroke: under X with a window manager, ";
    const std::string ninety = ", a page of 90,000 strokes (ref: a page of 10)";
    struct Seen
    {
        std::string longest, held;
        std::vector<StrokeAt> strokes;
        // Shown on the whole screen.
        bool wholeScreen = false;
    };
    const std::vector<Seen> seen = {
        {under + "steady writing, 60 strokes into one group 0.5 s apart, the longest from pen-up to the screen "
                 "showing it" + ninety,
         under + "steady writing, 60 strokes into one group 0.5 s apart, strokes shown over 100 ms after pen-up" +
             ninety,
         SteadyWriting()},
        {under + "a stroke every 2.2 s, the longest from pen-up to the screen showing it" + ninety,
         under + "a stroke every 2.2 s, strokes shown over 100 ms after pen-up, of 16" + ninety, EveryFewSeconds()},
        {under + "25 strokes after rests of 1.5 to 4 s, the longest from pen-up to the screen showing it" + ninety,
         under + "25 strokes after rests of 1.5 to 4 s, strokes shown over 100 ms after pen-up" + ninety,
         AfterRests()},
        {under + "the window on the whole screen, steady writing down over the page's strokes, 60 strokes "
                 "into one group 0.5 s apart, the group growing over most of the view, the longest from pen-up to the screen showing it" + ninety,
         under + "the window on the whole screen, steady writing down over the page's strokes, 60 strokes "
                 "into one group 0.5 s apart, the group growing over most of the view, strokes shown over 100 ms after pen-up" + ninety,
         SteadyWritingOverThePage(), true},
    };
    const std::string firstSeen =
        under + "the first stroke 2.15 s after the title shows, from pen-up to the screen showing it" + ninety;
    Bench::Goal(firstSeen, "< 100 ms");
    bool anySeen = Bench::Selected(firstSeen);
    for (const Seen& row : seen) {
        Bench::Goal(row.longest, "< 100 ms");
        Bench::Goal(row.held, "0");
        anySeen = Bench::Selected(row.longest) || Bench::Selected(row.held) || anySeen;
    }
    std::vector<Pair> pairs(2);
    pairs[0] = {"stroke: contact to repaint, a page of the 200-page lesson (ref: that page alone)",
                scratch + "/lesson.folioset", scratch + "/one.folioset", 65, 65, {}, {}};
    pairs[1] = {"stroke: contact to repaint, a page of 90,000 strokes (ref: a page of 10)", scratch + "/big.folioset",
                scratch + "/small.folioset", unsigned(kBigPage), unsigned(kSmallPage), {}, {}};
    // Only the lessons of the pairs asked for are made.
    bool made = true;
    if (Bench::Selected(pairs[0].name))
        made = Bench::MakeLargeLesson(BENCH_LESSON_MAKER, pairs[0].grown, work) &&
               MakeLesson(BENCH_LESSON_MAKER, "--make-lesson", pairs[0].small, work, "--one-page");
    const bool drawnAtOnce =
        Bench::Selected(atOnce) || Bench::Selected(atOnceBehind) || Bench::Selected(firstAnswer) ||
        Bench::Selected(steady) || Bench::Selected(busyBehind) || anySeen;
    if (Bench::Selected(pairs[1].name) || Bench::Selected(copy) || drawnAtOnce)
        made = made && MakeLesson(self, "--make-page", pairs[1].grown, work, QString::number(kBigPage)) &&
               MakeLesson(self, "--make-page", pairs[1].small, work, QString::number(kSmallPage));
    Bench::Verify(made, "the lessons are made and saved");
    if (!made)
        return Bench::Finish();

    Bench::Program program(argc, argv, scratch + "/program");
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    // The strokes drawn are not kept: each lesson is left without saving.
    SetAfxMessageBoxHook([&program](QMessageBox& box) {
        if (box.text().startsWith("Do you want to save the changes")) {
            for (QAbstractButton* button : box.buttons())
                if (box.buttonRole(button) == QMessageBox::NoRole)
                    button->click();
            return;
        }
        program.messages.append(box.text());
        std::printf("NOTE\tmessage box: %s\n", box.text().toLocal8Bit().constData());
    });
    StrokeBench bench(program);
    auto choosePen = [&] {
        QAction* pen = program.PenAction();
        if (pen)
            pen->trigger();
        return pen && pGlobalToolManager_G && pGlobalToolManager_G->GetCurrentTool(0) == TOOL_PEN;
    };
    bool opened = true, drawn = true;
    for (Pair& pair : pairs) {
        const std::string firstName = pair.name + ", first after the open";
        const std::string laterName = pair.name + ", a later one";
        Bench::Goal(firstName, pair.grownObjects == 65 ? "ratio <= 1.1" : "ratio <= 2");
        Bench::Goal(laterName, pair.grownObjects == 65 ? "ratio <= 1.1" : "ratio <= 2");
        if (!Bench::Selected(pair.name))
            continue;
        for (int r = 0; r < rounds; ++r) {
            // Each round starts with the other lesson, so that both meet the same load.
            for (int k = 0; k < 2; ++k) {
                const int side = (r + k) % 2;
                const QString& lesson = side == 0 ? pair.grown : pair.small;
                const unsigned objects = side == 0 ? pair.grownObjects : pair.smallObjects;
                const bool shown = bench.Open(lesson) && bench.Objects() == objects && choosePen();
                opened = opened && shown;
                if (!shown)
                    continue;
                const double first = bench.Draw(0);
                double later = 0;
                for (int s = 1; s <= 3; ++s)
                    later = std::max(later, bench.Draw(s));
                drawn = drawn && first > 0 && later > 0 && bench.Objects() > objects;
                pair.first[side].values.push_back(first * 1e3);
                pair.later[side].values.push_back(later * 1e3);
            }
        }
        if (!pair.first[0].values.empty() && !pair.first[1].values.empty()) {
            Bench::Row(firstName, pair.first[0], pair.first[1], "ms");
            Bench::Row(laterName, pair.later[0], pair.later[1], "ms");
        }
    }
    Bench::Verify(opened, "the program opens each lesson with its objects on the page shown, and the pen is chosen");
    Bench::Verify(drawn, "every stroke drawn shows on its page");

    // The recovery copy of the large page after a stroke.
    Bench::Goal(copy, "< 3 s");
    Bench::Goal(pause, "< 100 ms");
    Bench::Goal(behind, "< 3 s");
    if (Bench::Selected(copy)) {
        Bench::Samples copies, pauses;
        bool followed = bench.Open(pairs[1].grown) && choosePen();
        IFoliosetDocumentPtr document = program.Window().currentDocument();
        const PAGE_ID page = document ? document->GetDocUIState()->GetCurrentPage() : PAGE_ID();
        const QString file =
            document ? QString::fromWCharArray(document->GetNameOfPageFile(page).GetFilePathString().GetString())
                     : QString();
        for (int r = 0; r < rounds && followed; ++r) {
            const int before = CountStrokes(file);
            followed = bench.Draw(r) > 0;
            double longest = 0;
            const double seconds = followed ? WaitForCopy(file, before, longest) : -1;
            followed = followed && seconds >= 0;
            copies.values.push_back(seconds * 1e3);
            pauses.values.push_back(longest * 1e3);
        }
        Bench::Verify(followed, "the recovery copy of the large page holds each new stroke");
        if (followed) {
            Bench::Figure(copy, copies, "ms");
            Bench::Figure(pause, pauses, "ms");
        }
        // A teacher writing on: a stroke every 0.3 s, each due when the
        // teacher draws it, however late the program takes it.
        double oldest = 0;
        const int strokes = 30;
        const int before = CountStrokes(file);
        std::vector<double> due;
        const double start = Now();
        double sampled = 0;
        int kept = 0;
        while (followed && kept < strokes && Now() - start < 120) {
            const double now = Now();
            if (due.size() < size_t(strokes) && now >= start + 0.3 * double(due.size())) {
                due.push_back(start + 0.3 * double(due.size()));
                followed = bench.Draw(rounds + int(due.size())) > 0;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (Now() - sampled < 0.1)
                continue;
            sampled = Now();
            for (const int inFile = CountStrokes(file) - before; kept < inFile && kept < int(due.size()); ++kept)
                oldest = std::max(oldest, sampled - due[size_t(kept)]);
            if (kept < int(due.size()))
                oldest = std::max(oldest, sampled - due[size_t(kept)]);
        }
        followed = followed && kept == strokes;
        Bench::Verify(followed, "the recovery copy of the large page takes in every stroke of a steady hand");
        if (followed)
            Bench::Figure(behind, Bench::Samples::One(oldest * 1e3), "ms");
    }
    // A teacher writing on steadily: every stroke joins one group, which
    // grows to 60 strokes.
    Bench::Goal(steady, "< 100 ms");
    if (Bench::Selected(steady)) {
        Bench::Samples pauses[2];
        bool grouped = true;
        for (int r = 0; r < rounds && grouped; ++r) {
            for (int k = 0; k < 2 && grouped; ++k) {
                const int side = (r + k) % 2;
                const QString& lesson = side == 0 ? pairs[1].grown : pairs[1].small;
                grouped = bench.Open(lesson) && choosePen();
                const double longest = grouped ? WriteSteadily(bench, 60) : -1;
                grouped = grouped && longest >= 0;
                pauses[side].values.push_back(longest * 1e3);
            }
        }
        Bench::Verify(grouped, "the strokes of a steady hand join one group on each page");
        if (grouped)
            Bench::Row(steady, pauses[0], pauses[1], "ms");
    }
    // Drawn on from the moment the window has the lesson.
    Bench::Goal(atOnce, "ratio <= 2");
    Bench::Goal(atOnceBehind, "< 3 s");
    if (Bench::Selected(atOnce) || Bench::Selected(atOnceBehind)) {
        Bench::Samples shown[2], missing;
        bool kept = true;
        for (int r = 0; r < rounds && kept; ++r) {
            for (int k = 0; k < 2 && kept; ++k) {
                const int side = (r + k) % 2;
                const QString& lesson = side == 0 ? pairs[1].grown : pairs[1].small;
                kept = bench.OpenAtOnce(lesson) && choosePen();
                IFoliosetDocumentPtr document = program.Window().currentDocument();
                const PAGE_ID page = document ? document->GetDocUIState()->GetCurrentPage() : PAGE_ID();
                const QString file = side == 0 && document ? QString::fromWCharArray(document->GetNameOfPageFile(page)
                                                                                         .GetFilePathString()
                                                                                         .GetString())
                                                           : QString();
                const DrawnAtOnce drawn = kept ? DrawFromTheShow(program, bench, file, side == 0 ? 34 : 1)
                                               : DrawnAtOnce();
                kept = kept && drawn.firstShown >= 0 && drawn.oldestMissing >= 0;
                shown[side].values.push_back(drawn.firstShown * 1e3);
                if (side == 0)
                    missing.values.push_back(drawn.oldestMissing * 1e3);
            }
        }
        Bench::Verify(kept, "the strokes drawn from the moment the window has the lesson show, and reach the recovery "
                            "copy");
        if (kept) {
            Bench::Row(atOnce, shown[0], shown[1], "ms");
            Bench::Figure(atOnceBehind, missing, "ms");
        }
    }
    // The same on a slow machine: the lesson opened and drawn on with the
    // program's processor shared three ways.
    Bench::Goal(busyBehind, "< 3 s");
    if (Bench::Selected(busyBehind)) {
        Bench::Samples missing;
        bool kept = true;
        for (int r = 0; r < rounds && kept; ++r) {
            const BusyProcessor busy;
            kept = bench.OpenAtOnce(pairs[1].grown) && choosePen();
            IFoliosetDocumentPtr document = program.Window().currentDocument();
            const PAGE_ID page = document ? document->GetDocUIState()->GetCurrentPage() : PAGE_ID();
            const QString file =
                document ? QString::fromWCharArray(document->GetNameOfPageFile(page).GetFilePathString().GetString())
                         : QString();
            const DrawnAtOnce drawn = kept ? DrawFromTheShow(program, bench, file, 34) : DrawnAtOnce();
            kept = kept && drawn.firstShown >= 0 && drawn.oldestMissing >= 0;
            missing.values.push_back(drawn.oldestMissing * 1e3);
        }
        Bench::Verify(kept, "the strokes drawn on a slow machine from the moment the window has the lesson reach the "
                            "recovery copy");
        if (kept)
            Bench::Figure(busyBehind, missing, "ms");
    }
    // Drawn the moment the window shows the lesson, as its title names it,
    // in the real program under X: timed until the teacher sees the stroke
    // and the lesson marked changed.
    Bench::Goal(firstAnswer, "ratio <= 2");
    if (Bench::Selected(firstAnswer)) {
        // A lesson open here holds its file: the program would open it read-only.
        program.Window().SlotNewDocument();
        QApplication::processEvents();
        Bench::RealWindow x;
        Bench::Samples answered[2];
        bool kept = x.CanDrive();
        for (int r = 0; r < rounds && kept; ++r) {
            for (int k = 0; k < 2 && kept; ++k) {
                const int side = (r + k) % 2;
                const QString& lesson = side == 0 ? pairs[1].grown : pairs[1].small;
                // A home of its own each time: a killed run leaves a folder to recover.
                const QString home = scratch + "/window";
                QDir(home).removeRecursively();
                const double seconds = FirstAnswerSeen(x, home.toStdString(), lesson);
                kept = seconds >= 0;
                answered[side].values.push_back(seconds * 1e3);
            }
        }
        QDir(scratch + "/window").removeRecursively();
        Bench::Verify(kept, "the program under X shows a stroke drawn as its window shows the lesson, and its title "
                            "marks the lesson changed within 5 s of the stroke showing");
        if (kept)
            Bench::Row(firstAnswer, answered[0], answered[1], "ms");
    }
    if (anySeen) {
        program.Window().SlotNewDocument();
        QApplication::processEvents();
        Bench::RealWindow x;
        Bench::WindowManager manager;
        bool kept = x.CanDrive() && manager.Running();
        Bench::Samples first[2];
        for (const Seen& row : seen) {
            const bool firstHere = &row == &seen[1] && Bench::Selected(firstSeen);
            if (!firstHere && !Bench::Selected(row.longest) && !Bench::Selected(row.held))
                continue;
            Bench::Samples longest[2], held[2];
            for (int r = 0; r < rounds && kept; ++r) {
                for (int k = 0; k < 2 && kept; ++k) {
                    const int side = (r + k) % 2;
                    const QString home = scratch + "/window";
                    QDir(home).removeRecursively();
                    const std::vector<double> times =
                        StrokesSeen(x, home.toStdString(), side == 0 ? pairs[1].grown : pairs[1].small, row.strokes,
                                    row.wholeScreen);
                    kept = times.size() == row.strokes.size();
                    if (!kept)
                        break;
                    Longest(times, longest[side], held[side]);
                    HeldNote(row.longest, side == 0 ? "90,000" : "10", times);
                    if (firstHere)
                        first[side].values.push_back(times.front() * 1e3);
                }
            }
            if (kept && !longest[0].values.empty()) {
                Bench::Row(row.longest, longest[0], longest[1], "ms");
                Bench::Row(row.held, held[0], held[1], "");
            }
            if (kept && firstHere)
                Bench::Row(firstSeen, first[0], first[1], "ms");
        }
        QDir(scratch + "/window").removeRecursively();
        Bench::Verify(kept, "the program under a window manager shows every stroke of the teacher's within 30 s");
    }
    Bench::Verify(program.messages.isEmpty(), "no message box came up");
    return Bench::Finish();
}
