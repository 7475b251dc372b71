// The main program's half of a screen capture into the document: the paste
// message of the capture tool (a new page, then the clipboard's gallery item
// onto it) carried out by the main window until the new page with the
// picture has been painted. Started by bench_capture with the gallery item
// that the capture tool handed over; its figure has no reference of its own.
//   bench_capture_paste ROUNDS SCRATCH ITEM
#include "BenchHarness.h"
#include "ProgramHarness.h"

#include "ExternalDataFactory.h"

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace {

int PicturesOnCurrentPage(CMainWindow& window)
{
    INotePageModel* page = window.GetCurrentPageModel();
    if (!page)
        return -1;
    int pictures = 0;
    for (unsigned i = 0; i < page->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = page->GetForegroundAnnotationByIndex(i);
        if (object && object->GetAnnotationType() == ANNOTATION_RASTERIMAGE)
            ++pictures;
    }
    return pictures;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 9);
    if (argc < 4) {
        Bench::Verify(false, "a scratch folder and a gallery item are given");
        return Bench::Finish();
    }
    const QString scratch = argv[2];
    const QString handed = argv[3];
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    Bench::Program program(argc, argv, scratch + "/program");
    // Pastes are read by the document services, as the program installs them at start.
    ExternalDataFactory::InstallDocumentServices();
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    CMainWindow& window = program.Window();
    window.SlotNewDocument();
    program.WaitForPage(PAGE_ID(), 30000);

    const std::string name = "1920 x 1080 screen capture: paste onto a new page, shown";
    Bench::Goal(name, "with the grab above, under 200 ms");
    Bench::Samples samples;
    int pasted = 0;
    for (int round = 0; round < rounds; ++round) {
        // The capture tool's clipboard entry, on a copy the paste may take.
        const QString item = scratch + QString("/capture%1.galleryitem").arg(round);
        QFile::copy(handed, item);
        auto* entry = new QMimeData;
        entry->setUrls({QUrl::fromLocalFile(item)});
        entry->setData(QStringLiteral("application/marker-screen-capture"), QByteArray());
        QApplication::clipboard()->setMimeData(entry);
        const PAGE_ID before = program.CurrentPage();
        const int paints = program.Watch().paints;
        samples.values.push_back(1e3 * Bench::Seconds([&] {
            window.SlotMarkerScreenSnapper(1);
            program.WaitForPage(program.CurrentPage(), 10000, paints);
        }));
        if (program.CurrentPage() != before && PicturesOnCurrentPage(window) == 1)
            ++pasted;
    }
    Bench::Verify(pasted == rounds, "every capture was pasted as one picture on a new page (" +
                                        std::to_string(pasted) + " of " + std::to_string(rounds) + ")");
    Bench::Figure(name, samples, "ms");
    Bench::Verify(program.messages.isEmpty(), "no message box came up");
    return Bench::Finish();
}
