// Lesson open and save through the program. A 200-page lesson is made with
// the document library in a process of its own (each page: 50 pen strokes
// of 200 points, 10 shapes, 5 texts and a 1920x1080 PNG picture) and
// saved; the main window then opens it to the first page shown, goes to
// page 200 and saves it again, and the peak resident memory is read as
// pages are visited. References, timed inside Python: zipfile extracting
// the lesson (for opening) and writing the same files (for saving). The same
// lesson with a table and a response question added to every page is
// opened and saved in turns with the plain one, round by round, so that
// the ratio of the two meets the same load. `--make-lesson PATH WORK
// --with-photos` makes the photograph lesson of bench_photos instead;
// `--one-page` makes the first page alone in its lesson;
// `--resave FROM TO WORK` opens a lesson and saves it onto another file,
// with the document library; `--resave-in-program FROM TO SCRATCH` does so
// in the program's main window.
#include "BenchHarness.h"
#include "LibraryProcess.h"
#include "ProgramHarness.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AnnotationFactory.h"
#include "AnnotationTypes.h"
#include "DocumentTestSupport.h"
#include "FoliosetDocument.h"
#include "IAnnotation4Table.h"
#include "TallixPageAttr.h"
#include "IDocumentParent.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "PenPointF.h"
#include "ShapeTool.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "brushconfig.h"
#include "orvelfileutils.h"

namespace {

const int kPages = 200;
const int kStrokes = 50;
const int kStrokePoints = 200;
const int kShapes = 10;
const int kTexts = 5;
const unsigned kObjectsPerPage = kStrokes + kShapes + kTexts;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

CAtlString Wide(const QString& text)
{
    return CAtlString(text.toStdWString().c_str());
}

QString AsQString(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString());
}

// --- Making the lesson (its own process) -----------------------------------------


// A picture as a teacher would put behind a page: smooth colour with some
// drawing on it, different on every page.
QImage Picture(int page)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 1920, 1080);
    sky.setColorAt(0, QColor::fromHsv((page * 37) % 360, 90, 250));
    sky.setColorAt(1, QColor::fromHsv((page * 37 + 120) % 360, 140, 180));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv((page * 11 + i * 29) % 360, 160, 220, 160));
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(QPointF(100 + (i * 197 + page * 13) % 1720, 100 + (i * 131 + page * 7) % 880),
                            30 + i % 50, 20 + (i * 3) % 60);
    }
    QFont font("Liberation Sans", 120);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QString("Page %1").arg(page + 1));
    return image;
}

// False when the page refuses the object.
bool Add(INotePageController& controller, IAnnotation4Base* object)
{
    const ANNOTATION_ID id = controller.AddToMasterList(object, true);
    return SUCCEEDED(controller.AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(0)));
}

CComPtr<IAnnotation4Base> Stroke(ITempFileManager* manager, int page, int index)
{
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, manager);
    if (!pen)
        return pen;
    pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 3));
    pen->PutProperty(CColorProp(PROPID_LINECOLOR, COLORREF(0x00200000 * (index % 8) + 0x80)));
    const float x0 = 20.0f + (index % 10) * 76.0f, y0 = 20.0f + (index / 10) * 110.0f;
    auto at = [&](int i, float& x, float& y) {
        x = x0 + (i % 50) * 1.3f + 4.0f * std::sin((i + page) / 3.0f);
        y = y0 + (i / 50) * 22.0f + 6.0f * std::cos(i / 4.0f);
    };
    float x, y;
    at(0, x, y);
    pen->OnCreateButtonDown(SDGraphicsContextPtr(), x, y, 0, 1.0f);
    for (int i = 1; i < kStrokePoints; ++i) {
        at(i, x, y);
        tagRECT changed = {0, 0, 0, 0};
        pen->OnCreateMouseMove(SDGraphicsContextPtr(), x, y, 0, 1.0f, &changed);
    }
    pen->OnCreateButtonUp(SDGraphicsContextPtr(), x, y, 1.0f);
    return pen;
}

// Shapes come from a shape tool's prototype, as the program makes them:
// rectangles and circles of the default shapes, dragged out.
CComPtr<IAnnotation4Base> Shape(int index)
{
    static const char* const kinds[] = {
        "<path fill-rule=\"evenodd\" d=\"M436.00 59.00 L484.00 59.00 L484.00 138.67 L436.00 138.67 \" "
        "fill=\"none\" stroke=\"#000000\" stroke-width=\"3\" shapename=\"3\"/>",
        "<ellipse cx=\"62.17\" cy=\"85.17\" rx=\"36.83\" ry=\"36.83\" fill=\"none\" stroke=\"#000000\" "
        "stroke-width=\"3\" shapename=\"0\"/>"};
    CShapeTool tool(COLORREF(0x000080), 3, COLORREF(0x80FFFF), 255, CAtlStringA(kinds[index % 2]), eSDDashStyle(0));
    CComPtr<IAnnotation4Base> shape = tool.CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    if (!shape)
        return shape;
    const float x = 40.0f + index * 72.0f, y = 560.0f + (index % 2) * 30.0f;
    shape->OnCreateButtonDown(SDGraphicsContextPtr(), x, y, 0, 1.0f);
    tagRECT changed = {0, 0, 0, 0};
    shape->OnCreateMouseMove(SDGraphicsContextPtr(), x + 60, y + 40, 0, 1.0f, &changed);
    shape->OnCreateButtonUp(SDGraphicsContextPtr(), x + 60, y + 40, 1.0f);
    return shape;
}

CComPtr<IAnnotation4Base> Text(ITempFileManager* manager, int page, int index)
{
    CFontInfo font(CAtlString(L"Arial"), 0, 20.0f, false, false, false, 0);
    const QString words = QString("Page %1, note %2: the water cycle").arg(page + 1).arg(index + 1);
    CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(Wide(words), &font, manager, 300, 60, true);
    if (!text)
        return text;
    RectF place;
    text->get_RawPosition(&place);
    place.X = 460.0f;
    place.Y = 20.0f + index * 60.0f;
    text->put_RawPosition(place);
    return text;
}

// A 4 x 3 table with a word in every cell, below the page's texts.
bool IsQuestionPage(INotePageModel* page)
{
    CTallixPageAttr* attributes = page ? page->GetTallixPageAttr() : nullptr;
    return attributes && attributes->m_nKind == CTallixPageAttr::QuestionPage;
}

CComPtr<IAnnotation4Base> Table(ITempFileManager* manager, int page)
{
    boost::shared_ptr<ITempFileManager> files(manager, [](ITempFileManager*) {});
    CComPtr<IAnnotation4Base> table = CreateTableAnnotation(files, 4, 3);
    CComQIPtr<IAnnotation4Table, &UUID_IAnnotation4Table> cells(table.p);
    if (!cells)
        return CComPtr<IAnnotation4Base>();
    CFontInfo font(CAtlString(L"Arial"), 0, 16.0f, false, false, false, 0);
    for (int i = 0; i < cells->GetCellCount(); ++i) {
        const QString word = QString("p%1 r%2 c%3").arg(page + 1).arg(i / 3 + 1).arg(i % 3 + 1);
        cells->SetCellContent(i, CTextHelper::CreateTextAnnotation(Wide(word), &font, manager, 300, 60, true));
    }
    table->put_RawPosition(460.0f, 330.0f, 760.0f, 490.0f, true);
    return table;
}

// A multiple-choice question of three answers, as the question tool makes it.
HRESULT Question(INotePageController& controller, int page)
{
    const QString xml = QString("<question format='choice' labelstyle='upper-alpha' plaintext='Question %1: which "
                                "one?' correct='2'><choice label='1' plaintext='the first'/><choice label='2' "
                                "plaintext='the second'/><choice label='3' plaintext='the third'/></question>")
                            .arg(page + 1);
    const CFontInfo font(CAtlString(L"Arial"), 1, 28.0f, true, false, false, 0);
    return controller.CreateQuestion(CAtlStringA(xml.toUtf8().constData()), font, false);
}

// A page of the photograph lesson: the strokes and one photograph object,
// a JPEG the size of a camera's full-HD frame.
bool AddPhotoPage(ITempFileManager* manager, INotePageController& controller, const QString& staging, int page,
                  qint64& pictureBytes)
{
    for (int s = 0; s < kStrokes; ++s)
        if (CComPtr<IAnnotation4Base> object = Stroke(manager, page, s))
            if (!Add(controller, object))
                return false;
    const QString file = staging + QString("/photo%1.jpg").arg(page + 1);
    if (!Picture(page).save(file, "JPEG", 92))
        return false;
    pictureBytes += QFileInfo(file).size();
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(Wide(file)));
    CAnnotationArray objects;
    if (FAILED(manager->CreateAnnotationsOnFilesInStagingArea(files, objects)) || objects.GetCount() != 1)
        return false;
    return Add(controller, objects[0]);
}

int MakePhotoLesson(const QString& lesson, CFoliosetDocument& document)
{
    boost::shared_ptr<IPageListController> pages = document.GetPageListController();
    boost::shared_ptr<IPageListModel> models = document.GetPageListModel();
    ITempFileManager* manager = document.GetTempFileManager();
    const QString staging = AsQString(manager->GetStagingAreaPath());
    QDir().mkpath(staging);
    qint64 pictureBytes = 0;
    bool complete = true;
    for (int p = 0; p < kPages && complete; ++p) {
        const PAGE_ID id = models->GetIDFromIndex(unsigned(p));
        boost::shared_ptr<INotePageController> controller = pages->GetPageController(id);
        complete = controller && AddPhotoPage(manager, *controller, staging, p, pictureBytes);
        boost::shared_ptr<INotePageModel> model = models->GetPageModel(id);
        complete = complete && model && model->GetForegroundAnnotationCount() == unsigned(kStrokes + 1);
        // A teacher's inserted photographs are not all held decoded.
        if (ITempFileManagerEx* files = dynamic_cast<ITempFileManagerEx*>(manager))
            files->FlushImagesNotUsedOnPage(boost::shared_ptr<INotePageModel>());
    }
    Bench::Verify(complete, "every page gets its 50 strokes and its photograph");
    const HRESULT saved = document.SaveToFoliosetFile(COrvelFilePath(Wide(lesson)), nullptr, true, false);
    Bench::Verify(saved == S_OK, "the library saves the photograph lesson");
    char text[200];
    std::snprintf(text, sizeof text, "photos: the lesson is %.1f MB, photographs %.1f MB of JPEG",
                  QFileInfo(lesson).size() / 1e6, pictureBytes / 1e6);
    Bench::Note(text);
    document.ReleaseWriteLockOnFile();
    return Bench::Finish();
}

int MakeLesson(int argc, char** argv, const QString& lesson, const QString& work, const std::string& kind)
{
    const bool withTablesAndQuestions = kind == "--with-tables";
    // The same first page, alone in its lesson.
    const int lessonPages = kind == "--one-page" ? 1 : kPages;
    Bench::LibraryProcess process(argc, argv, work);

    const double start = Now();
    boost::shared_ptr<CFoliosetDocument> document = process.NewDocument();
    if (!document || FAILED(document->InitializeNewEmptyFolioset())) {
        Bench::Verify(false, "the document library makes a new lesson");
        return Bench::Finish();
    }
    boost::shared_ptr<IPageListController> pages = document->GetPageListController();
    for (int i = 1; i < lessonPages; ++i)
        pages->AddPageWithGroup(tagGROUPID(), unsigned(i), false);
    boost::shared_ptr<IPageListModel> models = document->GetPageListModel();
    Bench::Verify(models->GetNumberOfPages() == unsigned(lessonPages), "the lesson has its pages");
    if (kind == "--with-photos")
        return MakePhotoLesson(lesson, *document);

    ITempFileManager* manager = document->GetTempFileManager();
    const QString staging = AsQString(manager->GetStagingAreaPath());
    QDir().mkpath(staging);
    qint64 pictureBytes = 0;
    int pictures = 0;
    bool complete = true;
    for (int p = 0; p < lessonPages && complete; ++p) {
        const PAGE_ID id = models->GetIDFromIndex(unsigned(p));
        boost::shared_ptr<INotePageController> controller = pages->GetPageController(id);
        if (!controller) {
            complete = false;
            break;
        }
        for (int s = 0; s < kStrokes; ++s)
            if (CComPtr<IAnnotation4Base> object = Stroke(manager, p, s))
                complete = Add(*controller, object) && complete;
        for (int s = 0; s < kShapes; ++s)
            if (CComPtr<IAnnotation4Base> object = Shape(s))
                complete = Add(*controller, object) && complete;
        for (int t = 0; t < kTexts; ++t)
            if (CComPtr<IAnnotation4Base> object = Text(manager, p, t))
                complete = Add(*controller, object) && complete;
        if (withTablesAndQuestions) {
            if (CComPtr<IAnnotation4Base> table = Table(manager, p))
                complete = Add(*controller, table) && complete;
            complete = SUCCEEDED(Question(*controller, p));
        }
        // Picture objects are not a kind the library makes yet: the
        // picture goes behind the page, as a picture background.
        const QString file = staging + QString("/picture%1.png").arg(p + 1);
        Picture(p).save(file, "PNG");
        pictureBytes += QFileInfo(file).size();
        SDBrushConfigure brush;
        if (SUCCEEDED(manager->CreateBrushOnFileInStagingArea(COrvelFilePath(Wide(file)), brush)) &&
            SUCCEEDED(controller->SetBackgroundBrush(brush)))
            ++pictures;
        boost::shared_ptr<INotePageModel> model = models->GetPageModel(id);
        complete = complete && model &&
                   (withTablesAndQuestions ? IsQuestionPage(model.get()) && model->GetForegroundAnnotationCount() > kObjectsPerPage + 1
                                           : model->GetForegroundAnnotationCount() == kObjectsPerPage);
    }
    Bench::Verify(complete, withTablesAndQuestions ? "every page gets its 65 objects, a table and a question"
                                                   : "every page gets its 65 objects");
    Bench::Verify(pictures == lessonPages, "every page gets its picture");
    const double made = Now() - start;
    const HRESULT saved = document->SaveToFoliosetFile(COrvelFilePath(Wide(lesson)), nullptr, true, false);
    Bench::Verify(saved == S_OK, "the library saves the made lesson");
    char text[300];
    std::snprintf(text, sizeof text,
                  "lesson: made in %.1f s and saved in %.1f s by the document library: %.1f MB, pictures %.1f MB "
                  "of PNG",
                  made, Now() - start - made, QFileInfo(lesson).size() / 1e6, pictureBytes / 1e6);
    Bench::Note(text);
    document->ReleaseWriteLockOnFile();
    return Bench::Finish();
}

// Opens a saved lesson with the document library and saves it onto another
// file: what two builds save from the same lesson can then be compared
// entry by entry, and the open and save profiled without the window.
int ResaveLesson(int argc, char** argv, const QString& from, const QString& to, const QString& work)
{
    Bench::LibraryProcess process(argc, argv, work);
    boost::shared_ptr<CFoliosetDocument> document = process.NewDocument();
    const double start = Now();
    const bool opened = document && document->OpenFile(COrvelFilePath(Wide(from)), nullptr, false) == S_OK;
    Bench::Verify(opened, "the document library opens the lesson");
    if (!opened)
        return Bench::Finish();
    const double read = Now();
    const HRESULT saved = document->SaveToFoliosetFile(COrvelFilePath(Wide(to)), nullptr, true, false);
    Bench::Verify(saved == S_OK, "the document library saves the lesson");
    char text[200];
    std::snprintf(text, sizeof text, "resave: opened in %.2f s, saved in %.2f s", read - start, Now() - read);
    Bench::Note(text);
    document->ReleaseWriteLockOnFile();
    return Bench::Finish();
}

// Opens a saved lesson in the program, to its first page shown, and saves
// it onto another file: the program's own open and save, to profile alone.
int OpenAndSaveInProgram(int argc, char** argv, const QString& from, const QString& to, const QString& scratch)
{
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    Bench::Program program(argc, argv, scratch + "/program");
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    CMainWindow& window = program.Window();
    const int paints = program.Watch().paints;
    const double start = Now();
    const bool shown = window.OpenDocument(from) && program.WaitForPage(PAGE_ID(), 60000, paints);
    Bench::Verify(shown, "the program opens the lesson and shows a page");
    const double opened = Now();
    Bench::Verify(shown && window.SaveWithProgressDialog(COrvelFilePath(Wide(to))), "the program saves the lesson");
    char text[200];
    std::snprintf(text, sizeof text, "program: opened in %.2f s, saved in %.2f s", opened - start, Now() - opened);
    Bench::Note(text);
    return Bench::Finish();
}

// --- The references (Python's zipfile) ------------------------------------------

QString ReferenceScript()
{
    return QString(BENCH_SOURCE_DIR) + "/zip_reference.py";
}

// Runs the script and answers the seconds it printed; negative on failure.
double RunReference(const QString& arguments)
{
    const QString command = "python3 " + Bench::Quoted(ReferenceScript()) + " " + arguments;
    FILE* pipe = popen(command.toLocal8Bit().constData(), "r");
    if (!pipe)
        return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1)
        seconds = -1;
    return pclose(pipe) == 0 ? seconds : -1;
}

// Megabytes the system could still give without swapping.
long AvailableMegabytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line))
        if (line.compare(0, 13, "MemAvailable:") == 0)
            return std::atol(line.c_str() + 13) / 1024;
    return -1;
}

// Making the lesson takes a few gigabytes (every picture is added decoded, as
// a teacher's inserted pictures are): on a shared machine the
// benchmark waits for them (BENCH_WAIT_SECONDS, 900 by default) rather than
// have the system kill it or its neighbours.
bool WaitForMemory(long megabytes)
{
    const char* setting = std::getenv("BENCH_WAIT_SECONDS");
    const int wait = setting ? std::atoi(setting) : 900;
    bool said = false;
    for (int waited = 0; AvailableMegabytes() >= 0 && AvailableMegabytes() < megabytes; waited += 10) {
        if (waited >= wait)
            return false;
        if (!said)
            std::fprintf(stderr, "bench_lesson: waiting for %ld MB of free memory\n", megabytes);
        said = true;
        sleep(10);
    }
    return true;
}

const long kMemoryNeeded = 4500;

} // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && std::string(argv[1]) == "--make-lesson")
        return MakeLesson(argc, argv, argv[2], argv[3], argc > 4 ? std::string(argv[4]) : std::string());
    if (argc > 4 && std::string(argv[1]) == "--resave")
        return ResaveLesson(argc, argv, argv[2], argv[3], argv[4]);
    if (argc > 4 && std::string(argv[1]) == "--resave-in-program")
        return OpenAndSaveInProgram(argc, argv, argv[2], argv[3], argv[4]);

    // One round by default: making the lesson takes minutes.
    const int rounds = Bench::Rounds(argc, argv, 1);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-lesson";
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    const QString lesson = scratch + "/lesson.folioset";
    if (!WaitForMemory(kMemoryNeeded)) {
        Bench::Verify(false, "enough free memory to make and open the lesson (" + std::to_string(kMemoryNeeded) +
                                 " MB)");
        return Bench::Finish();
    }
    const QString self = QFileInfo("/proc/self/exe").symLinkTarget();
    auto make = [&](const QString& path, const char* extra) {
        const int made = std::system((Bench::Quoted(self) + " --make-lesson " + Bench::Quoted(path) + " " +
                                      Bench::Quoted(scratch + "/make") + extra)
                                         .toLocal8Bit()
                                         .constData());
        QDir(scratch + "/make").removeRecursively();
        return made == 0 && QFileInfo::exists(path);
    };
    const QString rich = scratch + "/tables.folioset";
    const bool made = make(lesson, "");
    Bench::Verify(made, "the 200-page lesson is made and saved");
    if (!made)
        return Bench::Finish();
    if (!WaitForMemory(kMemoryNeeded) || !make(rich, " --with-tables")) {
        Bench::Verify(false, "the 200-page lesson with tables and questions is made and saved");
        return Bench::Finish();
    }

    Bench::Program program(argc, argv, scratch + "/program");
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    CMainWindow& window = program.Window();
    CWhiteBoardView* view = program.View();
    auto pageId = [&window](unsigned index) {
        IFoliosetDocumentPtr document = window.currentDocument();
        return document ? document->GetPageListModel()->GetIDFromIndex(index) : PAGE_ID();
    };
    auto goTo = [&](unsigned index) {
        const PAGE_ID id = pageId(index);
        view->SlotSetCurrentPage(id);
        return program.WaitForPage(id, 60000);
    };
    auto open = [&](const QString& path) {
        window.SlotNewDocument();
        QApplication::processEvents();
        const int paints = program.Watch().paints;
        const double start = Now();
        const bool opened = window.OpenDocument(path) && program.WaitForPage(PAGE_ID(), 60000, paints);
        return opened ? Now() - start : -1.0;
    };
    auto save = [&](const QString& path) {
        const double start = Now();
        return window.SaveWithProgressDialog(COrvelFilePath(Wide(path))) ? Now() - start : -1.0;
    };

    // The first open is timed like the others and also read for memory:
    // the lesson is opened once only in a process, unless more rounds are
    // asked for.
    const std::string opening = "lesson: open, 200 pages, to first page shown";
    const std::string last = "lesson: go to page 200, shown";
    const std::string memory = "lesson: peak resident memory, ";
    const std::string saving = "lesson: save, 200 pages";
    const std::string richOpening = "lesson with a table and a question per page: open, to first page shown (ref plain)";
    const std::string richSaving = "lesson with a table and a question per page: save, 200 pages (ref plain)";
    Bench::Goal(opening, "< 1 s");
    Bench::Goal(memory + "open at page 1", "grows with pages seen");
    Bench::Goal(memory + "after going to page 200", "grows with pages seen");
    Bench::Goal(memory + "after all 200 pages", "grows with pages seen");
    Bench::Goal(saving, "< 2 s");
    Bench::Goal(richOpening, "< 1 s");
    Bench::Goal(richSaving, "< 2 s");
    // The reference for saving writes the files that make up the lesson.
    const QString files = scratch + "/files";
    RunReference("extract " + Bench::Quoted(lesson) + " " + Bench::Quoted(files));
    const long started = Bench::StatusKilobytes("VmRSS");
    const bool peakResets = Bench::ResetPeakMemory();
    long atOpen = 0, atLast = 0, afterAll = 0;
    Bench::Samples opened, toLast, extracted, plainSaves, written, richOpened, richSaves;
    bool allSaved = true;

    // One round of the plain lesson: open, go to page 200, save, each beside
    // Python's zipfile.
    auto plainRound = [&](int r) {
        if (!WaitForMemory(kMemoryNeeded)) {
            Bench::Verify(false, "enough free memory to open the lesson (" + std::to_string(kMemoryNeeded) + " MB)");
            return false;
        }
        const double seconds = open(lesson);
        Bench::Verify(seconds >= 0, "the program opens the lesson and shows a page");
        if (seconds < 0)
            return false;
        opened.values.push_back(seconds * 1e3);
        if (r == 0) {
            atOpen = Bench::StatusKilobytes("VmHWM");
            INotePageModel* page = window.GetCurrentPageModel();
            const unsigned objects = page ? page->GetForegroundAnnotationCount() : 0;
            const unsigned count = window.currentDocument()->GetPageListModel()->GetNumberOfPages();
            Bench::Verify(count == unsigned(kPages) && objects == kObjectsPerPage,
                          "the opened lesson has 200 pages and 65 objects on the first (" + std::to_string(count) +
                              " pages, " + std::to_string(objects) + " objects)");
        }
        const double before = Now();
        Bench::Verify(goTo(kPages - 1), "the program shows page 200");
        toLast.values.push_back((Now() - before) * 1e3);
        if (r == 0) {
            atLast = Bench::StatusKilobytes("VmHWM");
            bool walked = true;
            for (int p = 1; p < kPages - 1 && walked; ++p)
                walked = goTo(unsigned(p));
            Bench::Verify(walked, "the program shows every page in turn");
            afterAll = Bench::StatusKilobytes("VmHWM");
        }
        const QString folder = scratch + "/extracted";
        const double extract = RunReference("extract " + Bench::Quoted(lesson) + " " + Bench::Quoted(folder));
        Bench::Verify(extract >= 0, "Python extracts the lesson");
        extracted.values.push_back(extract * 1e3);
        QDir(folder).removeRecursively();
        // Ours and the reference take turns at starting, as in every
        // comparison of the benchmarks.
        auto ours = [&] {
            const double took = save(lesson);
            allSaved = took >= 0 && allSaved;
            plainSaves.values.push_back(took * 1e3);
        };
        auto reference = [&] {
            const double took = RunReference("write " + Bench::Quoted(files) + " " + Bench::Quoted(scratch + "/reference.zip"));
            Bench::Verify(took >= 0, "Python writes the lesson's files");
            written.values.push_back(took * 1e3);
        };
        if (r % 2 == 0) {
            ours();
            reference();
        } else {
            reference();
            ours();
        }
        return true;
    };
    // One round of the lesson with a table and a question on every page:
    // open, then save.
    auto richRound = [&] {
        const double seconds = open(rich);
        Bench::Verify(seconds >= 0, "the program opens the lesson with tables and questions");
        if (seconds < 0)
            return false;
        richOpened.values.push_back(seconds * 1e3);
        INotePageModel* page = window.GetCurrentPageModel();
        Bench::Verify(IsQuestionPage(page) && page->GetForegroundAnnotationCount() > kObjectsPerPage + 1,
                      "its first page shows its objects, its table and its question");
        const double took = save(rich);
        Bench::Check(took >= 0, "the lesson with tables saves");
        richSaves.values.push_back(took * 1e3);
        return true;
    };
    // The two lessons take turns in every round, each round starting with
    // the other one, so that a change of load meets both alike; the first
    // round starts with the plain lesson, whose first open is read for
    // memory.
    for (int r = 0; r < rounds; ++r) {
        const bool done = r % 2 == 0 ? plainRound(r) && richRound() : richRound() && plainRound(r);
        if (!done)
            return Bench::Finish();
    }
    Bench::Row(opening, opened, extracted, "ms");
    Bench::Figure(last, toLast, "ms");
    Bench::Figure("lesson: resident memory, program started", Bench::Samples::One(Bench::Megabytes(started)), "MB");
    Bench::Figure(memory + "open at page 1", Bench::Samples::One(Bench::Megabytes(atOpen)), "MB");
    Bench::Figure(memory + "after going to page 200", Bench::Samples::One(Bench::Megabytes(atLast)), "MB");
    Bench::Figure(memory + "after all 200 pages", Bench::Samples::One(Bench::Megabytes(afterAll)), "MB");
    if (!peakResets)
        Bench::Note("lesson: the peak could not be reset after start-up; memory peaks include it");
    Bench::Row(saving, plainSaves, written, "ms");
    Bench::Check(allSaved, "every save succeeds");
    Bench::Check(RunReference("check " + Bench::Quoted(lesson) + " 200") >= 0,
                 "the saved lesson is a sound archive holding 200 pages");
    Bench::Row(richOpening, richOpened, opened, "ms");
    Bench::Row(richSaving, richSaves, plainSaves, "ms");
    Bench::Check(RunReference("check " + Bench::Quoted(rich) + " 200") >= 0,
                 "the saved lesson with tables is a sound archive holding 200 pages");
    Bench::Verify(program.messages.isEmpty(), "no message box came up");
    return Bench::Finish();
}
