// The crash-recovery write of a large lesson, on the GUI thread of the
// program. The 200-page lesson of the lesson benchmark (its maker, in a
// process of its own) is opened in the main window; each round draws a pen
// stroke on one page and times the write that leaving the page makes: that
// page's file, then the manifest, the package metadata and the preview. The
// page written is read back from the recovery folder each round. Then the
// write made a moment after a change to the shown page, without leaving it,
// and the program's processor use while the lesson stays unchanged (no
// write may wake it). No reference: the goals are a bound on the pause a
// teacher would feel, and an idle program.
#include "BenchHarness.h"
#include "ProgramHarness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include "AnnotationFactory.h"
#include "FoliosetDocument.h"
#include "IDocumentUIState.h"
#include "AnnotationTypes.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "RecoveryWriteSchedule.h"

namespace {

const unsigned kPages = 200;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A stroke as the pen draws it, a little different each round.
bool DrawStroke(IFoliosetDocument& document, const PAGE_ID& page, int round)
{
    boost::shared_ptr<INotePageController> controller = document.GetPageListController()->GetPageController(page);
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, document.GetTempFileManager());
    if (!controller || !pen)
        return false;
    const float y = 40.0f + (round % 20) * 25.0f;
    pen->OnCreateButtonDown(SDGraphicsContextPtr(), 60.0f, y, 0, 1.0f);
    for (int i = 1; i < 100; ++i) {
        tagRECT changed = {0, 0, 0, 0};
        pen->OnCreateMouseMove(SDGraphicsContextPtr(), 60.0f + i * 6.0f, y + (i % 7), 0, 1.0f, &changed);
    }
    pen->OnCreateButtonUp(SDGraphicsContextPtr(), 660.0f, y, 1.0f);
    const ANNOTATION_ID id = controller->AddToMasterList(pen, true);
    return SUCCEEDED(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(0))) && controller->IsDirty();
}

double ProcessorSeconds()
{
    timespec used = {0, 0};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return used.tv_sec + used.tv_nsec * 1e-9;
}

// Runs the event loop for the time given, as an untouched program would.
void RunIdle(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

QString PageFile(IFoliosetDocument& document, const PAGE_ID& page)
{
    return QString::fromWCharArray(document.GetNameOfPageFile(page).GetFilePathString().GetString());
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 9);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-recovery";
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    const QString lesson = scratch + "/lesson.folioset";
    const bool made = Bench::MakeLargeLesson(BENCH_LESSON_MAKER, lesson, scratch + "/make");
    Bench::Verify(made, "the 200-page lesson is made and saved");
    if (!made)
        return Bench::Finish();

    Bench::Program program(argc, argv, scratch + "/program");
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    CMainWindow& window = program.Window();
    const int paints = program.Watch().paints;
    const bool opened = window.OpenDocument(lesson) && program.WaitForPage(PAGE_ID(), 60000, paints);
    IFoliosetDocumentPtr document = window.currentDocument();
    Bench::Verify(opened && document && document->GetPageListModel()->GetNumberOfPages() == kPages,
                  "the program opens the 200-page lesson");
    if (!opened || !document)
        return Bench::Finish();

    const std::string name = "recovery: write of the 200-page lesson, one page changed (GUI thread)";
    Bench::Goal(name, "< 50 ms");
    bool drawn = true, written = true;
    Bench::Samples writes;
    for (int r = 0; r < rounds; ++r) {
        // Pages of the middle of the lesson, one after the other.
        const PAGE_ID page = document->GetPageListModel()->GetIDFromIndex(unsigned(50 + r % 100));
        drawn = DrawStroke(*document, page, r) && drawn;
        const qint64 before = QFileInfo(PageFile(*document, page)).size();
        const double start = Now();
        const HRESULT hr = document->WriteOutPage(page, false);
        writes.values.push_back((Now() - start) * 1e3);
        QFile file(PageFile(*document, page));
        const bool readable = file.open(QIODevice::ReadOnly) && file.readAll().count("<polyline") > 0;
        written = SUCCEEDED(hr) && readable && QFileInfo(file).size() > before && written;
        QApplication::processEvents();
    }
    Bench::Verify(drawn, "each round's stroke changes its page");
    Bench::Verify(written, "each write puts the changed page into the recovery folder");
    if (Bench::Selected(name))
        Bench::Figure(name, writes, "ms");

    // The shown page changed and not left: the write a moment later.
    auto* lessonDocument = dynamic_cast<CFoliosetDocument*>(document.get());
    const std::string shown = "recovery: debounced write of the shown page of the 200-page lesson (GUI thread)";
    Bench::Goal(shown, "< 50 ms");
    Bench::Samples debounced;
    bool due = true, kept = true;
    const PAGE_ID current = document->GetPageListModel()->GetIDFromIndex(120);
    document->GetDocUIState()->SetCurrentPage(current, true, false);
    RunIdle(0.2);
    for (int r = 0; r < rounds && lessonDocument; ++r) {
        drawn = DrawStroke(*document, current, r) && drawn;
        const int before = [&] {
            QFile file(PageFile(*document, current));
            return file.open(QIODevice::ReadOnly) ? file.readAll().count("<polyline") : -1;
        }();
        const double start = Now();
        due = lessonDocument->WritePendingRecoveryChanges() && due;
        debounced.values.push_back((Now() - start) * 1e3);
        QFile file(PageFile(*document, current));
        kept = file.open(QIODevice::ReadOnly) && file.readAll().count("<polyline") == before + 1 && kept;
        QApplication::processEvents();
    }
    Bench::Verify(lessonDocument && due, "each change to the shown page makes a recovery write due");
    Bench::Verify(kept, "each debounced write puts the shown page's new stroke into the recovery folder");
    if (Bench::Selected(shown) && !debounced.values.empty())
        Bench::Figure(shown, debounced, "ms");

    // Unchanged, the program sleeps: processor time over wall time.
    const std::string idle = "recovery: processor use of the program, 200-page lesson unchanged";
    Bench::Goal(idle, "0.0 %");
    RunIdle(CRecoveryWriteSchedule::kLatestMs / 1000.0 + 1.0);
    Bench::Samples use;
    for (int r = 0; r < std::min(rounds, 5); ++r) {
        const double wall = Now(), processor = ProcessorSeconds();
        RunIdle(1.0);
        use.values.push_back(100.0 * (ProcessorSeconds() - processor) / (Now() - wall));
    }
    Bench::Verify(!lessonDocument || !lessonDocument->WritePendingRecoveryChanges(),
                  "no recovery write is due while the lesson stays unchanged");
    if (Bench::Selected(idle))
        Bench::Figure(idle, use, "%");
    return Bench::Finish();
}
