// Tables through the program: a page holding one table with a text in every
// cell is drawn, saved and opened by the main window, and a text is typed
// into one of its cells, key by key, each key timed until the view has
// repainted. A 30 x 30 table is measured beside a 3 x 3 one in the same run:
// drawing, saving and opening grow with the cells, while a key typed into one
// cell should cost the same and repaint no more than in the small table.
#include "BenchHarness.h"
#include "ProgramHarness.h"

#include <chrono>
#include <cstdio>

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextEdit>

#include "IAnnotation4Base.h"
#include "IAnnotation4Table.h"
#include "INotePageModel.h"
#include "ITempFileManager.h"
#include "RichEditWrapper.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"

namespace {

const int kKeys = 20;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

CComPtr<IAnnotation4Table> TableOnPage(CMainWindow& window)
{
    INotePageModel* page = window.GetCurrentPageModel();
    if (!page || page->GetForegroundAnnotationCount() != 1)
        return CComPtr<IAnnotation4Table>();
    CComPtr<IAnnotation4Base> object = page->GetForegroundAnnotationByIndex(0);
    CComQIPtr<IAnnotation4Table, &UUID_IAnnotation4Table> table(object.p);
    return CComPtr<IAnnotation4Table>(table.p);
}

double Area(const QRegion& region)
{
    double area = 0;
    for (const QRect& r : region)
        area += double(r.width()) * r.height();
    return area;
}

class TableBench
{
public:
    TableBench(Bench::Program& program, const QString& scratch) : m_program(program), m_scratch(scratch) {}

    struct Figures {
        Bench::Samples draw, save, open, key;
        double keyArea = 0;  // pixels repainted per key, on average
        double cellArea = 0; // pixels of the typed cell
        bool typed = false;
    };

    // A new lesson with an n x n table, a short text in each cell.
    bool Make(int n)
    {
        CMainWindow& window = m_program.Window();
        window.SlotNewDocument();
        QApplication::processEvents();
        m_program.WaitForPage(PAGE_ID(), 2000);
        m_program.View()->SlotInsertTable(n, n);
        QApplication::processEvents();
        CComPtr<IAnnotation4Table> table = TableOnPage(window);
        if (!table || table->GetCellCount() != n * n)
            return false;
        // Both tables at the page's top left, where the 30 x 30 one lands
        // anyway: their first cells are typed into at the same place.
        CComPtr<IAnnotation4Base> object = window.GetCurrentPageModel()->GetForegroundAnnotationByIndex(0);
        float left = 0, top = 0, right = 0, bottom = 0;
        object->get_RawPosition(&left, &top, &right, &bottom);
        object->put_RawPosition(0.0f, 0.0f, right - left, bottom - top, true);
        ITempFileManager* files = window.currentDocument()->GetTempFileManager();
        CFontInfo font(CAtlString(L"Arial"), 0, 16.0f, false, false, false, 0);
        for (int i = 0; i < n * n; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "r%dc%d", i / n + 1, i % n + 1);
            CComPtr<IAnnotation4Base> content =
                CTextHelper::CreateTextAnnotation(CAtlString(text), &font, files, 300, 60, true);
            if (!content)
                return false;
            table->SetCellContent(i, content);
        }
        QApplication::processEvents();
        return true;
    }

    double Draw()
    {
        QWidget* viewport = m_program.View()->viewport();
        const double start = Now();
        viewport->repaint();
        return Now() - start;
    }

    bool Save(const QString& path, double& seconds)
    {
        const double start = Now();
        const bool saved = m_program.Window().SaveWithProgressDialog(COrvelFilePath(CAtlString(path.toStdWString().c_str())));
        seconds = Now() - start;
        return saved;
    }

    bool Open(const QString& path, double& seconds)
    {
        CMainWindow& window = m_program.Window();
        window.SlotNewDocument();
        QApplication::processEvents();
        const int paints = m_program.Watch().paints;
        const double start = Now();
        const bool opened = window.OpenDocument(path) && m_program.WaitForPage(PAGE_ID(), 60000, paints);
        seconds = Now() - start;
        return opened;
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* viewport = m_program.View()->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        QApplication::processEvents();
    }

    // Runs the event loop for the time given.
    static void Pause(int milliseconds)
    {
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < milliseconds)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Opens the text of the table's first cell as a teacher does and types
    // into it.
    bool Type(Figures& figures)
    {
        CComPtr<IAnnotation4Table> table = TableOnPage(m_program.Window());
        if (!table)
            return false;
        float x = 0, y = 0, width = 0, height = 0;
        table->GetCellBoundingBox(0, x, y, width, height);
        CWhiteBoardView* view = m_program.View();
        const CPoint corner = view->ConvertFromDocumentToDeviceCoordinates(CPoint(int(x), int(y)));
        const CPoint far = view->ConvertFromDocumentToDeviceCoordinates(CPoint(int(x + width), int(y + height)));
        figures.cellArea = double(far.x - corner.x) * (far.y - corner.y);
        // Device points are the view's; the mouse goes to its viewport.
        const QPoint inside =
            view->viewport()->mapFrom(view, QPoint((corner.x + far.x) / 2, (corner.y + far.y) / 2));
        // Clicks until the cell alone is selected, each after the double
        // click time, as a teacher's separate clicks come (clicks closer
        // together are the page's own double clicks); then a double click
        // (press, release, double click, release, as the window system
        // sends it) opens its text.
        for (int click = 0; click < 4 && table->GetSelCount() != 1; ++click) {
            Mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton);
            Mouse(QEvent::MouseButtonRelease, inside, Qt::NoButton);
            Pause(QApplication::doubleClickInterval() + 100);
        }
        Mouse(QEvent::MouseButtonDblClick, inside, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, inside, Qt::NoButton);
        Pause(500);
        // The cell's text editor, over the view: keys go to it, as to the
        // widget with the focus (its viewport passes no keys on).
        CRichEditWrapper* wrapper = view->GetTextEditWrapper();
        QTextEdit* editor = wrapper ? wrapper->editor() : nullptr;
        if (!editor)
            return false;
        const QString before = editor->toPlainText();
        // What a key repaints: the view's viewport and the editor's own.
        Bench::PaintWatch& watch = m_program.Watch();
        Bench::PaintWatch editorWatch(editor->viewport());
        QString typed;
        double area = 0;
        for (int k = 0; k < kKeys; ++k) {
            const QString letter(QChar('a' + k % 26));
            typed += letter;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + k % 26, Qt::NoModifier, letter);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + k % 26, Qt::NoModifier, letter);
            const int viewPaints = watch.paints;
            const int editorPaints = editorWatch.paints;
            const double start = Now();
            QApplication::sendEvent(editor, &press);
            QApplication::sendEvent(editor, &release);
            QApplication::processEvents();
            figures.key.values.push_back((Now() - start) * 1e3);
            if (watch.paints > viewPaints)
                area += Area(watch.last);
            if (editorWatch.paints > editorPaints)
                area += Area(editorWatch.last);
        }
        figures.keyArea = area / kKeys;
        const bool landed = editor->toPlainText().size() == before.size() + kKeys &&
                            editor->toPlainText().contains(typed);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(editor, &escape);
        QApplication::processEvents();
        return landed;
    }

    bool Measure(int n, int rounds, Figures& figures)
    {
        const QString path = m_scratch + QString("/table%1.folioset").arg(n);
        if (!Make(n))
            return Failed("made");
        for (int r = 0; r < rounds; ++r)
            figures.draw.values.push_back(Draw() * 1e3);
        for (int r = 0; r < rounds; ++r) {
            double seconds = 0;
            if (!Save(path, seconds))
                return Failed("saved");
            figures.save.values.push_back(seconds * 1e3);
        }
        for (int r = 0; r < rounds; ++r) {
            double seconds = 0;
            if (!Open(path, seconds))
                return Failed("opened");
            figures.open.values.push_back(seconds * 1e3);
        }
        CComPtr<IAnnotation4Table> table = TableOnPage(m_program.Window());
        Bench::Verify(table && table->GetCellCount() == n * n,
                      "the reopened lesson holds the " + std::to_string(n) + " x " + std::to_string(n) + " table");
        // Typing is measured where the double click opens the cell's text.
        figures.typed = Type(figures);
        Bench::Verify(figures.typed, "a double click on a cell of the " + std::to_string(n) + " x " +
                                         std::to_string(n) + " table opens its text, which takes the keys typed");
        double seconds = 0;
        return Save(m_scratch + "/typed.folioset", seconds);
    }

    static bool Failed(const char* step)
    {
        std::printf("NOTE\ttable: the table could not be %s\n", step);
        return false;
    }

private:
    Bench::Program& m_program;
    QString m_scratch;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 5);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-table";
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    Bench::Program program(argc, argv, scratch + "/program");
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    TableBench bench(program, scratch);
    TableBench::Figures small, large;
    Bench::Verify(bench.Measure(3, rounds, small), "a 3 x 3 table is made, drawn, saved and opened");
    Bench::Verify(bench.Measure(30, rounds, large), "a 30 x 30 table is made, drawn, saved and opened");
    if (Bench::Failed())
        return Bench::Finish();

    const std::string prefix = "table 30x30 with text in every cell (ref 3x3): ";
    Bench::Goal(prefix + "key typed into one cell", "same as 3x3");
    Bench::Goal("table: pixels repainted per key, 30x30", "one cell (" + std::to_string(int(large.cellArea)) + " px)");
    Bench::Row(prefix + "draw the page", large.draw, small.draw, "ms");
    Bench::Row(prefix + "save", large.save, small.save, "ms");
    Bench::Row(prefix + "open to page shown", large.open, small.open, "ms");
    if (large.typed && small.typed) {
        Bench::Row(prefix + "key typed into one cell", large.key, small.key, "ms");
        Bench::Row("table: pixels repainted per key, 30x30", Bench::Samples::One(large.keyArea), Bench::Samples::One(small.keyArea), "px");
    } else if (large.typed) {
        Bench::Figure(prefix + "key typed into one cell", large.key, "ms");
        Bench::Figure("table: pixels repainted per key, 30x30", Bench::Samples::One(large.keyArea), "px");
    }
    Bench::Verify(program.messages.isEmpty(), "no message box came up");
    return Bench::Finish();
}
