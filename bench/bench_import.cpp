// An interchange package of a very full page brought in as a teacher does:
// the window's import of the ".iwb" that the program's own interchange
// converter made from the 90,000-stroke lesson, timed from the open until
// the window shows the page, against opening that lesson's ".folioset" the
// same way. Then the converter alone, as a process, on that package against
// one of a tenth of the strokes: what an import costs should grow with the
// page, not with its square. The lessons come from the full-page stroke
// benchmark's maker; the packages from the converter beside the program.
#include "BenchHarness.h"
#include "ProgramHarness.h"

#include <chrono>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "OVAppInfo.h"

namespace {

const int kBigPage = 90000;
const int kTenth = 9000;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A one-page lesson of that many strokes, by the stroke benchmark's maker.
bool MakeLesson(const QString& lesson, const QString& work, int strokes)
{
    const int made = std::system((Bench::Quoted(BENCH_PAGE_MAKER) + " --make-page " + Bench::Quoted(lesson) + " " +
                                  Bench::Quoted(work) + " " + QString::number(strokes))
                                     .toLocal8Bit()
                                     .constData());
    QDir(work).removeRecursively();
    return made == 0 && QFileInfo::exists(lesson);
}

// The converter beside the program, as the window runs it: the seconds it
// took, or -1 when it failed or wrote nothing.
double Convert(const QString& source, const QString& target)
{
    QFile::remove(target);
    QProcess converter;
    const double began = Now();
    converter.start(OVAppInfo::applicationInfo()->applicationToolsPath() + "/interchangeconverter",
                    QStringList() << source << target);
    const bool done = converter.waitForFinished(-1) && converter.exitStatus() == QProcess::NormalExit &&
                      converter.exitCode() == 0 && QFileInfo::exists(target);
    const double took = Now() - began;
    if (!done)
        Bench::Note("interchangeconverter " + source.toStdString() + ": " +
                    QString::fromLocal8Bit(converter.readAll()).toStdString());
    return done ? took : -1;
}

// Opens the file in the window (an ".iwb" is imported through the
// converter) and waits until the view shows its page: the seconds, or -1.
double OpenInWindow(Bench::Program& program, const QString& file, unsigned objects)
{
    CMainWindow& window = program.Window();
    window.SlotNewDocument();
    QApplication::processEvents();
    const double began = Now();
    const int paints = program.Watch().paints;
    if (!window.OpenDocument(file) || !program.WaitForPage(PAGE_ID(), 1200000, paints))
        return -1;
    const double took = Now() - began;
    INotePageModel* page = window.GetCurrentPageModel();
    return page && page->GetForegroundAnnotationCount() == objects ? took : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 3);
    const QString scratch = QString::fromLocal8Bit(argc > 2 ? argv[2] : "/tmp") + "/import";
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    const QString big = scratch + "/big.folioset", bigPackage = scratch + "/big.iwb";
    const QString tenth = scratch + "/tenth.folioset", tenthPackage = scratch + "/tenth.iwb";
    const std::string window = "import of the .iwb of a page of 90,000 strokes through the window, until it shows "
                               "the page (ref: opening that lesson's .folioset)";
    const std::string alone = "interchangeconverter alone: .iwb of a page of 90,000 strokes to a lesson (ref: a "
                              "page of 9,000, times 10)";
    Bench::Goal(window, "< 3x");
    Bench::Goal(alone, "< 1.5x");
    bool made = MakeLesson(big, scratch + "/work", kBigPage) && MakeLesson(tenth, scratch + "/work", kTenth);
    Bench::Verify(made, "the two one-page lessons are made");
    if (!made)
        return Bench::Finish();

    Bench::Program program(argc, argv, scratch + "/program");
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    // The program's own converter makes the packages.
    made = Convert(big, bigPackage) > 0 && Convert(tenth, tenthPackage) > 0;
    Bench::Verify(made, "the converter makes the two packages");
    if (!made)
        return Bench::Finish();
    bool right = true;
    Bench::CompareTimed(
        window, rounds,
        [&] {
            const double took = OpenInWindow(program, bigPackage, unsigned(kBigPage));
            right = right && took > 0;
            return took;
        },
        [&] {
            const double took = OpenInWindow(program, big, unsigned(kBigPage));
            right = right && took > 0;
            return took;
        });
    Bench::Check(right, "the window shows all 90,000 strokes of the page, imported and opened");
    right = true;
    const QString back = scratch + "/back.folioset";
    Bench::CompareTimed(
        alone, rounds,
        [&] {
            const double took = Convert(bigPackage, back);
            right = right && took > 0;
            return took;
        },
        [&] {
            const double took = Convert(tenthPackage, back);
            right = right && took > 0;
            return took * kBigPage / kTenth;
        });
    Bench::Check(right, "the converter makes a lesson of each package");
    program.Window().SlotNewDocument();
    return Bench::Finish();
}
