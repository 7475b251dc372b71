// A lesson of photographs through the program: 200 pages, each 50 pen
// strokes and one 1920x1080 JPEG photograph object (made by the lesson
// benchmark's maker). Rows: the peak resident memory while the lesson opens
// against the figure it settles at after opening; resident memory after
// every page has been visited twice with Page Down (the page sorter
// showing), against that same figure; and the share of a core the program uses a few seconds after the
// last key.
#include "BenchHarness.h"
#include "ProgramHarness.h"

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>

#include "FoliosetDocument.h"
#include "OVPageSorterListView.h"
#include "OVSidePageDockWidget.h"
#include "IPageListModel.h"

namespace {

const unsigned kPages = 200;

// The event loop runs, sleeping between events, for that long.
void Idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Seconds of CPU the process (all its threads) has used.
double CpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void PressPageDown(QWidget* view)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &release);
}

} // namespace

int main(int argc, char** argv)
{
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-photos";
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    const QString lesson = scratch + "/photos.folioset";
    const int made = std::system((Bench::Quoted(BENCH_LESSON_MAKER) + " --make-lesson " + Bench::Quoted(lesson) + " " +
                                  Bench::Quoted(scratch + "/make") + " --with-photos")
                                     .toLocal8Bit()
                                     .constData());
    QDir(scratch + "/make").removeRecursively();
    Bench::Verify(made == 0 && QFileInfo::exists(lesson), "the 200-page photograph lesson is made and saved");
    if (made != 0 || !QFileInfo::exists(lesson))
        return Bench::Finish();

    Bench::Program program(argc, argv, scratch + "/program");
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    CMainWindow& window = program.Window();
    CWhiteBoardView* view = program.View();
    // The page sorter shows beside the page, as it does for a teacher, and
    // draws the rows of the pages visited.
    OVSidePageDockWidget* dock = window.sideDock();
    Bench::Verify(dock && dock->pageSorter(), "the side dock holds the page sorter");
    if (dock)
        dock->setCurrentTab(0);
    auto pageId = [&window](unsigned index) {
        IFoliosetDocumentPtr document = window.currentDocument();
        return document ? document->GetPageListModel()->GetIDFromIndex(index) : PAGE_ID();
    };

    const std::string peak = "photos: peak resident memory while opening (ref settled after opening)";
    const std::string settledName = "photos: resident memory settled after opening";
    const std::string visited = "photos: resident memory after visiting every page twice (ref settled after opening)";
    const std::string idle = "photos: share of a core 2 to 5 s after the last key";
    Bench::Goal(peak, "within 1.5x");
    Bench::Goal(visited, "within 2x");
    Bench::Goal(idle, "0 %");

    Idle(1000);
    const bool peakResets = Bench::ResetPeakMemory();
    const int paints = program.Watch().paints;
    const bool shown = window.OpenDocument(lesson) && program.WaitForPage(PAGE_ID(), 60000, paints);
    Bench::Verify(shown, "the program opens the photograph lesson and shows a page");
    if (!shown)
        return Bench::Finish();
    const long opening = Bench::StatusKilobytes("VmHWM");
    Idle(3000);
    const long settled = Bench::StatusKilobytes("VmRSS");
    const unsigned count = window.currentDocument()->GetPageListModel()->GetNumberOfPages();
    Bench::Verify(count == kPages, "the opened lesson has 200 pages (" + std::to_string(count) + ")");

    // Twice from the first page to the last, one key a page.
    bool walked = true;
    for (int pass = 0; pass < 2 && walked; ++pass) {
        if (pass > 0) {
            view->SlotSetCurrentPage(pageId(0));
            walked = program.WaitForPage(pageId(0), 60000);
        }
        for (unsigned p = 1; p < kPages && walked; ++p) {
            PressPageDown(view);
            walked = program.WaitForPage(pageId(p), 60000);
        }
    }
    Bench::Verify(walked, "Page Down shows every page in turn, twice");
    Idle(2000);
    const double from = CpuSeconds();
    Idle(3000);
    const double busy = (CpuSeconds() - from) / 3.0 * 100.0;
    const long afterVisits = Bench::StatusKilobytes("VmRSS");

    Bench::Row(peak, Bench::Samples::One(Bench::Megabytes(opening)), Bench::Samples::One(Bench::Megabytes(settled)), "MB");
    Bench::Figure(settledName, Bench::Samples::One(Bench::Megabytes(settled)), "MB");
    Bench::Row(visited, Bench::Samples::One(Bench::Megabytes(afterVisits)), Bench::Samples::One(Bench::Megabytes(settled)), "MB");
    Bench::Figure(idle, Bench::Samples::One(busy), "%");
    if (!peakResets)
        Bench::Note("photos: the peak could not be reset after start-up; the peak includes it");
    Bench::Verify(program.messages.isEmpty(), "no message box came up");
    return Bench::Finish();
}
