// Ink latency through the program: the main window with the pen chosen on
// its toolbar, mouse events sent to the whiteboard view one by one, and
// after each move the event loop run until the page is repainted. The time
// from the move to the repaint is taken per point, over strokes of 100,
// 1,000 and 10,000 points, and compared with a bare QPainter drawing the
// same segments onto an image. Each stroke is undone before the next.
#include "BenchHarness.h"
#include "ProgramHarness.h"

#include <chrono>
#include <algorithm>
#include <cmath>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "AnnotationTypes.h"
#include "INotePageModel.h"
#include "PenPointF.h"
#include "ToolTypes.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"

namespace {

const int kLast = 100;
const int kLongest = 10000;
// The moves within which a point must have been painted.
const int kLag = 20;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Handwriting across the view in lines, two pixels a point, so that every
// move lands on a new pixel and 10,000 points still fit on the page.
class Path
{
public:
    // Lines as close as the longest stroke needs, whatever the length, so
    // that only the length differs between strokes.
    Path(QSize viewport, int) : m_lineLength(viewport.width() - 80)
    {
        const int lines = int(std::ceil(2.0 * kLongest / m_lineLength)) + 1;
        m_spacing = std::max(1.0, (viewport.height() - 60.0) / lines);
    }
    QPoint At(int i) const
    {
        const double along = 2.0 * i;
        const int line = int(along / m_lineLength);
        // Every other line runs back, so that the pen never jumps.
        const double run = std::fmod(along, m_lineLength);
        const double x = 40 + (line % 2 ? m_lineLength - run : run) + 5 * std::cos(i / 5.0);
        const double y = 30 + m_spacing * line + std::min(6.0, m_spacing / 3) * std::sin(i / 5.0);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }

private:
    double m_lineLength;
    double m_spacing;
};

struct Stroke
{
    double total = 0;  // seconds over all moves
    double last = 0;   // seconds over the last kLast moves
    long missed = 0;     // points not painted within kLag moves
    long unpainted = 0;  // moves followed by no paint
    double area = 0;     // pixels painted, over all moves
    double trail = 0;    // pixels from the pointer to the painted area, over all moves
};

class InkBench
{
public:
    explicit InkBench(Bench::Program& program) : m_program(program) {}

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* viewport = m_program.View()->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // The part of the view where the page is, at 100%: the page is 800
    // units wide, and 560 of its height are used.
    QSize Area() const
    {
        const QSize view = m_program.View()->viewport()->size();
        return QSize(std::min(view.width(), 800), std::min(view.height(), 600));
    }

    Stroke Draw(int points)
    {
        Bench::PaintWatch& watch = m_program.Watch();
        const Path path(Area(), points);
        Stroke stroke;
        std::vector<QRect> painted(points);
        Mouse(QEvent::MouseButtonPress, path.At(0), Qt::LeftButton, Qt::LeftButton);
        QApplication::processEvents();
        for (int i = 1; i < points; ++i) {
            const QPoint at = path.At(i);
            const int before = watch.paints;
            const double start = Now();
            Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            // Whatever the move asked for (the update of the dirty area)
            // is done before the clock stops.
            QApplication::processEvents();
            const double seconds = Now() - start;
            stroke.total += seconds;
            if (i >= points - kLast)
                stroke.last += seconds;
            if (watch.paints == before) {
                ++stroke.unpainted;
                continue;
            }
            painted[i] = watch.last.boundingRect();
            for (const QRect& r : watch.last)
                stroke.area += double(r.width()) * r.height();
            stroke.trail += std::hypot(std::max({0, painted[i].left() - at.x(), at.x() - painted[i].right()}),
                                       std::max({0, painted[i].top() - at.y(), at.y() - painted[i].bottom()}));
        }
        Mouse(QEvent::MouseButtonRelease, path.At(points - 1), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        // The pen's point filter holds the newest points back, so a point
        // is painted a few moves after it came, and the filter may drop a
        // point beside the line: each point must be within 3 pixels of an
        // area painted in the kLag moves from its own.
        for (int i = 1; i < points - kLag; ++i) {
            bool covered = false;
            for (int j = i; j < std::min(points, i + kLag) && !covered; ++j)
                covered = painted[j].adjusted(-3, -3, 3, 3).contains(path.At(i));
            stroke.missed += !covered;
        }
        return stroke;
    }

    // The bare reference: the same segments, one by one, onto an image of
    // the view's size with the pen's width and round ends.
    Stroke Reference(int points)
    {
        const QSize size = m_program.View()->viewport()->size();
        const Path path(Area(), points);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(0, 0, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        Stroke stroke;
        for (int i = 1; i < points; ++i) {
            const double start = Now();
            painter.drawLine(path.At(i - 1), path.At(i));
            const double seconds = Now() - start;
            stroke.total += seconds;
            if (i >= points - kLast)
                stroke.last += seconds;
        }
        painter.end();
        Bench::Verify(image.pixel(path.At(points / 2)) != qRgb(255, 255, 255), "the reference leaves ink");
        return stroke;
    }

    // What the stroke left on the page: one pen object of about that many
    // points, then nothing once it is undone.
    void CheckAndUndo(int points)
    {
        INotePageModel* page = m_program.Window().GetCurrentPageModel();
        const unsigned count = page ? page->GetForegroundAnnotationCount() : 0;
        bool pen = false;
        size_t kept = 0;
        if (count == 1) {
            CComPtr<IAnnotation4Base> object = page->GetForegroundAnnotationByIndex(0);
            pen = object && object->GetAnnotationType() == ANNOTATION_PEN;
            CAtlArray<tagPenPointF> vector;
            if (pen)
                object->GetAnnotationAsVectorList(false, vector, false);
            kept = vector.GetCount();
        }
        Bench::Verify(count == 1 && pen, "the mouse strokes make one pen object on the page (objects: " +
                                             std::to_string(count) + ")");
        if (points > 0 && (m_keptPoints.empty() || m_keptPoints.back().first != points))
            m_keptPoints.push_back(std::make_pair(points, kept));
        const bool undone = m_program.Undo();
        const unsigned left = page ? page->GetForegroundAnnotationCount() : 0;
        Bench::Verify(undone && left == 0, "Undo takes the stroke away again");
    }

    // Where a short stroke's first point is stored, against the document
    // point under the pointer; the stroke is undone again.
    std::string InkPlacement()
    {
        const QPoint pointer(300, 200);
        Mouse(QEvent::MouseButtonPress, pointer, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i < 30; ++i)
            Mouse(QEvent::MouseMove, pointer + QPoint(2 * i, i), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, pointer + QPoint(60, 30), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        INotePageModel* page = m_program.Window().GetCurrentPageModel();
        CAtlArray<tagPenPointF> points;
        if (page && page->GetForegroundAnnotationCount() == 1)
            page->GetForegroundAnnotationByIndex(0)->GetAnnotationAsVectorList(false, points, false);
        const PointF expected =
            m_program.View()->ConvertFromDeviceToDocumentCoordinates(PointF(float(pointer.x()), float(pointer.y())));
        char text[300];
        if (points.IsEmpty())
            std::snprintf(text, sizeof text, "no stroke was made");
        else
            std::snprintf(text, sizeof text, "at zoom %.3f the pointer at %d,%d (page point %.1f,%.1f) stores ink at %.1f,%.1f",
                          double(m_program.View()->GetRawZoomForCurrentPage()), pointer.x(), pointer.y(),
                          double(expected.X), double(expected.Y), double(points[0].x), double(points[0].y));
        const bool right = !points.IsEmpty() && std::fabs(points[0].x - expected.X) < 1.5f &&
                           std::fabs(points[0].y - expected.Y) < 1.5f;
        CheckAndUndo(0);
        return right ? std::string() : std::string(text);
    }

    std::vector<std::pair<int, size_t>> m_keptPoints;

private:
    Bench::Program& m_program;
};

std::string Thousands(int n)
{
    return n >= 1000 ? std::to_string(n / 1000) + "," + std::to_string(n % 1000 + 1000).substr(1) : std::to_string(n);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 3);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-ink";
    QDir(scratch).removeRecursively();
    Bench::Program program(argc, argv, scratch);
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    QAction* pen = program.PenAction();
    Bench::Verify(pen != nullptr, "the main toolbar offers the pen");
    if (!pen)
        return Bench::Finish();
    pen->trigger();
    Bench::Verify(pGlobalToolManager_G && pGlobalToolManager_G->GetCurrentTool(0) == TOOL_PEN,
                  "the pen is the current tool");
    InkBench bench(program);
    // Ink must land under the pointer at any zoom; the figures below are
    // taken at 100%, where window and page points are the same.
    const std::string placement = bench.InkPlacement();
    if (!placement.empty())
        Bench::Note("PROGRAM FAULT: ink does not land under the pointer: " + placement);
    // The page fills the view's width: the window is narrowed until the
    // page is shown at 100%.
    for (int tries = 0; tries < 6; ++tries) {
        const double zoom = double(program.View()->GetRawZoomForCurrentPage());
        const int narrower = int(std::lround(800 * (zoom - 1)));
        if (narrower == 0)
            break;
        program.Window().resize(program.Window().width() - narrower, program.Window().height());
        program.WaitForPage(PAGE_ID(), 10000);
    }
    const QSize viewport = program.View()->viewport()->size();
    char text[300];
    std::snprintf(text, sizeof text,
                  "ink: view %dx%d offscreen, zoom %.3f; each move is sent to the view and the event loop run until "
                  "it is idle",
                  viewport.width(), viewport.height(), double(program.View()->GetRawZoomForCurrentPage()));
    Bench::Note(text);
    Bench::Verify(bench.InkPlacement().empty(), "ink lands under the pointer at 100%");

    std::vector<double> perPoint;
    for (int points : {100, 1000, 10000}) {
        const std::string mean = "ink: move to repaint, " + Thousands(points) + "-point stroke, per point";
        const std::string last = "ink: move to repaint, last 100 points of " + Thousands(points);
        Bench::Goal(mean, "< 2 ms, flat");
        Bench::Goal(last, "< 2 ms, flat");
        if (!Bench::Selected("ink: move to repaint, " + Thousands(points)))
            continue;
        Bench::Samples ours, oursLast, theirs, theirsLast;
        long missed = 0, unpainted = 0;
        double area = 0, trail = 0;
        for (int r = 0; r < rounds; ++r) {
            const Stroke a = bench.Draw(points);
            bench.CheckAndUndo(points);
            const Stroke b = bench.Reference(points);
            ours.values.push_back(a.total / (points - 1) * 1e6);
            oursLast.values.push_back(a.last / kLast * 1e6);
            theirs.values.push_back(b.total / (points - 1) * 1e6);
            theirsLast.values.push_back(b.last / kLast * 1e6);
            missed += a.missed;
            unpainted += a.unpainted;
            area += a.area / (points - 1);
            trail += a.trail / (points - 1);
        }
        Bench::Row(mean, ours, theirs, "us");
        if (points > kLast)
            Bench::Row(last, oursLast, theirsLast, "us");
        perPoint.push_back(ours.Median());
        Bench::Verify(missed == 0, std::to_string(missed) + " points of the " + Thousands(points) +
                                       "-point strokes were not painted within " + std::to_string(kLag) +
                                       " moves");
        std::snprintf(text, sizeof text,
                      "ink: %s-point stroke: %.0f px painted per move on average, %.1f px from the pointer; "
                      "%ld of %d moves painted nothing",
                      Thousands(points).c_str(), area / rounds, trail / rounds, unpainted, rounds * (points - 1));
        Bench::Note(text);
    }
    for (const auto& kept : bench.m_keptPoints)
        Bench::Note("ink: a " + Thousands(kept.first) + "-point mouse stroke is stored with " +
                    std::to_string(kept.second) + " points");
    if (perPoint.size() == 3) {
        std::snprintf(text, sizeof text,
                      "ink trend (median per point): 1,000 points %.2fx and 10,000 points %.2fx the 100-point figure",
                      perPoint[1] / perPoint[0], perPoint[2] / perPoint[0]);
        Bench::Note(text);
    }
    Bench::Verify(program.messages.isEmpty(), "no message box came up");
    return Bench::Finish();
}
