// The page sorter of the program with a large lesson: the 200-page lesson of
// the lesson benchmark (made by that benchmark's program) is opened in the
// main window while the page sorter shows, and the time the sorter takes to
// fill its rows (rebuilding them and drawing the rows in view; the others
// get a placeholder until shown) is read as the lesson opens and again when
// its page list changes, with the resident memory the first fill adds beside
// the number of rows the sorter shows and draws. An opened lesson's rows are
// drawn a row per event-loop turn after its page shows, so its fill ends when
// the last row in view is drawn.
// The issue names no reference for these figures.
#include "BenchHarness.h"
#include "ProgramHarness.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QPixmap>

#include "IPageListModel.h"
#include "OVPageSorterListView.h"
#include "OVPageSorterModel.h"
#include "OVSidePageDockWidget.h"

namespace {

const int kPages = 200;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Times every rebuild of the sorter's rows: from the model's reset starting
// to the list having drawn all rows (its own handler of the reset runs
// first, being connected first).
struct FillWatch {
    double started = 0;
    double seconds = 0;
    int fills = 0;
    long kilobytesBefore = 0;
    long kilobytesAdded = 0;
    // When the first reset since Clear began, and the memory then.
    double firstStarted = 0;
    long firstKilobytes = 0;

    void Clear()
    {
        seconds = 0;
        fills = 0;
        kilobytesAdded = 0;
        firstStarted = 0;
    }
};

// Every row has its picture: drawn, or the placeholder.
bool RowsFilled(QAbstractItemModel* rows)
{
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->index(r, 0).data(Qt::DecorationRole).value<QPixmap>().isNull())
            return false;
    return rows->rowCount() > 0;
}

int RowsDrawn(OVPageSorterListView* list)
{
    int drawn = 0;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        if (!list->sorterModel()->isPlaceholder(list->model()->index(r, 0)))
            ++drawn;
    return drawn;
}

int RowsShown(OVPageSorterListView* list, bool drawnOnly = false)
{
    int shown = 0;
    const QRect area = list->viewport()->rect();
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        const QModelIndex index = list->model()->index(r, 0);
        if (list->visualRect(index).intersects(area) && !(drawnOnly && list->sorterModel()->isPlaceholder(index)))
            ++shown;
    }
    return shown;
}

// Runs the event loop a turn at a time until every row in view is drawn;
// false when that takes longer than the time given.
bool UntilShownRowsDrawn(OVPageSorterListView* list, double seconds)
{
    const double end = Now() + seconds;
    while (RowsShown(list, true) < RowsShown(list)) {
        if (Now() > end)
            return false;
        QApplication::processEvents();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 5);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-sorter";
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    const QString lesson = scratch + "/lesson.folioset";
    const bool made = Bench::MakeLargeLesson(BENCH_LESSON_PROGRAM, lesson, scratch + "/make");
    Bench::Verify(made, "the 200-page lesson is made and saved");
    if (!made)
        return Bench::Finish();

    // Made before the program, so that it outlives the rows' last reset.
    FillWatch watch;
    Bench::Program program(argc, argv, scratch + "/program");
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    CMainWindow& window = program.Window();
    OVSidePageDockWidget* dock = window.sideDock();
    OVPageSorterListView* sorter = dock ? dock->pageSorter() : nullptr;
    Bench::Verify(sorter != nullptr, "the side dock holds the page sorter");
    if (!sorter)
        return Bench::Finish();
    dock->setCurrentTab(0);
    QAbstractItemModel* rows = sorter->model();
    const QMetaObject::Connection starts = QObject::connect(rows, &QAbstractItemModel::modelAboutToBeReset, [&] {
        watch.kilobytesBefore = Bench::StatusKilobytes("VmRSS");
        watch.started = Now();
        if (watch.firstStarted == 0) {
            watch.firstStarted = watch.started;
            watch.firstKilobytes = watch.kilobytesBefore;
        }
    });
    const QMetaObject::Connection ends = QObject::connect(rows, &QAbstractItemModel::modelReset, [&] {
        watch.seconds += Now() - watch.started;
        watch.kilobytesAdded += Bench::StatusKilobytes("VmRSS") - watch.kilobytesBefore;
        ++watch.fills;
    });

    const std::string opening = "page sorter: 200-page lesson opened, rows filled";
    const std::string again = "page sorter: page list changed, rows filled again";
    const std::string memory = "page sorter: resident memory added by the first fill";
    Bench::Goal(opening, "< 300 ms");
    Bench::Goal(again, "< 300 ms");
    Bench::Goal(memory, "grows with the thumbnails shown");
    const std::string scrolled = "page sorter: resident memory added by scrolling every row into view";
    Bench::Goal(scrolled, "grows with the thumbnails shown");

    watch.Clear();
    const int paints = program.Watch().paints;
    const bool opened = window.OpenDocument(lesson) && program.WaitForPage(PAGE_ID(), 60000, paints);
    Bench::Verify(opened, "the program opens the lesson and shows a page");
    if (!opened)
        return Bench::Finish();
    const IFoliosetDocumentPtr document = window.currentDocument();
    const bool complete = document && document->GetPageListModel()->GetNumberOfPages() == unsigned(kPages) &&
                          rows->rowCount() == kPages && RowsFilled(rows);
    Bench::Verify(complete, "the sorter has a row with a picture for each of the 200 pages");
    Bench::Verify(watch.fills > 0, "opening the lesson fills the sorter");
    const bool drawnInView = UntilShownRowsDrawn(sorter, 30);
    Bench::Verify(drawnInView, "the rows in view are drawn after the lesson opens");
    Bench::Figure(opening, Bench::Samples::One((Now() - watch.firstStarted) * 1e3), "ms");
    const double addedMB = (Bench::StatusKilobytes("VmRSS") - watch.firstKilobytes) / 1024.0;
    const int shown = RowsShown(sorter);
    const int drawnInFill = RowsDrawn(sorter);
    // The rows just outside the view are drawn right after the fill.
    QApplication::processEvents();
    const int drawnAfter = RowsDrawn(sorter);
    Bench::Verify(drawnInFill >= shown && drawnInFill < kPages, "the fill draws the rows shown, not all rows");

    Bench::Samples refills;
    for (int r = 0; r < rounds; ++r) {
        watch.Clear();
        emit sorter->onPageListChanged();
        QApplication::processEvents();
        Bench::Verify(watch.fills == 1 && rows->rowCount() == kPages && RowsFilled(rows),
                      "a page-list change fills the sorter's 200 rows again");
        refills.values.push_back(watch.seconds * 1e3);
    }
    Bench::Figure(again, refills, "ms");
    Bench::Figure(memory, Bench::Samples::One(addedMB), "MB");

    // Every row shown once, top to bottom: what stays is the rows' pictures,
    // not the pages' decoded pictures.
    const long kilobytesBeforeScrolling = Bench::StatusKilobytes("VmRSS");
    for (int r = 0; r < kPages; r += 4) {
        sorter->scrollTo(rows->index(r, 0), QAbstractItemView::PositionAtBottom);
        QApplication::processEvents();
    }
    sorter->scrollTo(rows->index(kPages - 1, 0));
    QApplication::processEvents();
    const double scrolledMB = (Bench::StatusKilobytes("VmRSS") - kilobytesBeforeScrolling) / 1024.0;
    const int drawnScrolled = RowsDrawn(sorter);
    Bench::Verify(drawnScrolled == kPages, "scrolling every row into view draws every row");
    Bench::Figure(scrolled, Bench::Samples::One(scrolledMB), "MB");

    char text[400];
    std::snprintf(text, sizeof text,
                  "page sorter: the first fill drew %d of %d rows, %d are shown, %d drawn with the margin (%.2f MB a "
                  "row drawn); thumbnails rendered %d",
                  drawnInFill, rows->rowCount(), shown, drawnAfter, drawnInFill ? addedMB / drawnInFill : 0.0,
                  sorter->thumbnailsRendered());
    Bench::Note(text);
    std::snprintf(text, sizeof text, "page sorter: scrolled through, %d rows drawn, %.3f MB a row", drawnScrolled,
                  drawnScrolled ? scrolledMB / drawnScrolled : 0.0);
    Bench::Note(text);
    QObject::disconnect(starts);
    QObject::disconnect(ends);
    return Bench::Finish();
}
