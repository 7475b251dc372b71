// A move on a very full page through the real program under a window
// manager (openbox), as a teacher meets it with the selection tool: a short
// stroke pressed and dragged to a blank place, and a table cell's ink
// dragged to the next cell, each timed from the pen-up until the screen
// shows the move (the object at its new place and gone from its old one),
// then undone (Ctrl+Z) and redone (Ctrl+Y), each timed from the key until
// the screen shows it. The page holds 480,000 points of pen strokes: a 3 x 3
// table whose first cell holds an ink of 90,000 points, the short stroke,
// and straight strokes at the page's foot, as many as make the rest; the
// same page again, its rest written as 78,000 short strokes of five points
// in rows over the page, beneath the table and the short stroke, as a
// teacher's writing fills a page; the reference is the same table and
// stroke on a page of 10 points (5 in the cell). The lessons take turns,
// round by round.
// `--make-page PATH WORK KIND` makes the one-page lesson (KIND 0: the small
// page, 1: the full page, 2: the full page of short strokes) and, beside
// it, PATH.where: where its objects lie, in page units.
#include "BenchHarness.h"
#include "LibraryProcess.h"
#include "RealWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QRect>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "AnnotationTypes.h"
#include "FoliosetDocument.h"
#include "IAnnotation4Table.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"

namespace {

const char kTitleSuffix[] = " - Orvel Folioset";
const size_t kCellInk = 90000;
const size_t kPagePoints = 480000;
const size_t kMostPerStroke = 100000;
// The table's top left, and the short stroke's, in page units: both in the
// part of the page a first start's window shows, the stroke below the table.
const float kTableLeft = 60.0f, kTableTop = 60.0f;
const float kStrokeLeft = 480.0f, kStrokeTop = 220.0f;
// Where the short stroke is dragged: down, into a blank place.
const float kStrokeDown = 140.0f;
// The short strokes of the page full of writing: rows of 100 from y 300.
const int kWritingPerRow = 100;
const float kWritingTop = 300.0f;

enum PageKind { SmallPage = 0, FootStrokesPage = 1, WritingPage = 2 };

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

CAtlString Wide(const QString& text)
{
    return CAtlString(text.toStdWString().c_str());
}

// --- Making the lessons (their own process) ------------------------------------

CComPtr<IAnnotation4Base> Pen(ITempFileManager* manager, const std::string& points, const char* colour)
{
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, manager);
    if (!pen)
        return pen;
    TiXmlElement element("polyline");
    element.SetAttribute("fill", "none");
    element.SetAttribute("points", points.c_str());
    element.SetAttribute("stroke-linecap", "round");
    element.SetAttribute("stroke-linejoin", "round");
    element.SetAttribute("stroke", colour);
    element.SetAttribute("stroke-width", "3");
    return SUCCEEDED(pen->LoadFromXML(&element)) ? pen : CComPtr<IAnnotation4Base>();
}

// A straight stroke of that many points, left to right at the height.
std::string Straight(size_t points, float y)
{
    std::string text;
    text.reserve(points * 16);
    char point[40];
    for (size_t i = 0; i < points; ++i) {
        std::snprintf(point, sizeof point, "%s%.3f,%.1f", i ? " " : "", 10.0 + 0.004 * double(i), double(y));
        text += point;
    }
    return text;
}

// A zigzag from (x, y), so wide and high, of four strokes of the pen drawn
// through that many points (at least five).
std::string Zigzag(float x, float y, float wide, float high, size_t points = 5)
{
    std::string text;
    text.reserve(points * 16);
    char point[40];
    for (size_t i = 0; i < points; ++i) {
        // Along the four legs, evenly.
        const double along = 4.0 * double(i) / double(points - 1);
        const double leg = std::min(std::floor(along), 3.0), part = along - leg;
        const double down = int(leg) % 2 == 0 ? part : 1.0 - part;
        std::snprintf(point, sizeof point, "%s%.4f,%.4f", i ? " " : "", x + wide * along / 4.0, y + high * down);
        text += point;
    }
    return text;
}

// The five points of a short stroke of the page full of writing, the
// `index`th, left to right and row by row.
std::string Writing(int index)
{
    const double left = 10.0 + (index % kWritingPerRow) * 7.8, top = kWritingTop + (index / kWritingPerRow) * 6.4;
    char text[160];
    std::snprintf(text, sizeof text, "%.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f", left, top, left + 1.5,
                  top + 4, left + 3, top, left + 4.5, top + 4, left + 6, top + 1);
    return text;
}

std::string Box(const RectF& r)
{
    char text[120];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", r.X, r.Y, r.Width, r.Height);
    return text;
}

int MakePage(int argc, char** argv, const QString& lesson, const QString& work, PageKind kind)
{
    Bench::LibraryProcess process(argc, argv, work);
    boost::shared_ptr<CFoliosetDocument> document = process.NewDocument();
    if (!document || FAILED(document->InitializeNewEmptyFolioset())) {
        Bench::Verify(false, "the document library makes a new lesson");
        return Bench::Finish();
    }
    const PAGE_ID id = document->GetPageListModel()->GetIDFromIndex(0);
    boost::shared_ptr<INotePageModel> page = document->GetPageListModel()->GetPageModel(id);
    boost::shared_ptr<INotePageController> controller = document->GetPageListController()->GetPageController(id);
    ITempFileManager* manager = document->GetTempFileManager();
    boost::shared_ptr<ITempFileManager> files(manager, [](ITempFileManager*) {});
    bool made = page && controller;
    const auto put = [&](const CComPtr<IAnnotation4Base>& object) {
        const ANNOTATION_ID added = object ? controller->AddToMasterList(object, true) : ANNOTATION_ID(-1);
        made = made && added != -1 && SUCCEEDED(controller->AddToForeground(added, 0xFFFFFFFFu, nullptr, -1));
        return added;
    };
    const bool full = kind != SmallPage;
    size_t points = full ? kCellInk + 5 : 10;
    // The writing lies beneath all else, first on the page.
    for (int i = 0; made && kind == WritingPage && points + 5 <= kPagePoints; ++i, points += 5)
        put(Pen(manager, Writing(i), "#000000"));
    CComPtr<IAnnotation4Base> table = made ? CreateTableAnnotation(files, 3, 3) : CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation4Table> cells;
    if (table) {
        RectF at;
        table->get_RawPosition(&at);
        table->OffsetBoundingRect(kTableLeft - at.X, kTableTop - at.Y);
        table->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&cells.p));
    }
    made = made && cells;
    const ANNOTATION_ID tableId = made ? put(table) : ANNOTATION_ID(-1);
    CComPtr<IAnnotation4Base> ink =
        made ? Pen(manager, Zigzag(10, 300, 60, 20, full ? kCellInk : 5), "#C00000") : nullptr;
    const ANNOTATION_ID inkId = ink ? controller->AddToMasterList(ink, true) : ANNOTATION_ID(-1);
    made = made && inkId != -1 && controller->ReplaceTableContent(tableId, inkId, 0, true, -1) == S_OK;
    CComPtr<IAnnotation4Base> stroke =
        made ? Pen(manager, Zigzag(kStrokeLeft, kStrokeTop, 120, 40), "#00A000") : nullptr;
    if (made)
        put(stroke);
    for (float y = 900; made && full && points < kPagePoints; y += 4) {
        const size_t more = std::min(kMostPerStroke, kPagePoints - points);
        put(Pen(manager, Straight(more, y), "#000000"));
        points += more;
    }
    if (page)
        page->RecalculatePageHeight();
    RectF cell0, cell1, inkAt, strokeAt;
    made = made && cells->GetCellBoundingBox(0, cell0.X, cell0.Y, cell0.Width, cell0.Height) == S_OK &&
           cells->GetCellBoundingBox(1, cell1.X, cell1.Y, cell1.Width, cell1.Height) == S_OK;
    if (made) {
        ink->get_RawPosition(&inkAt);
        stroke->get_RawPosition(&strokeAt);
    }
    Bench::Verify(made, "the page gets its table, its cell's ink, the short stroke and its points");
    const HRESULT saved = document->SaveToFoliosetFile(COrvelFilePath(Wide(lesson)), nullptr, true, false);
    Bench::Verify(saved == S_OK, "the library saves the one-page lesson");
    document->ReleaseWriteLockOnFile();
    std::ofstream where((lesson + ".where").toStdString());
    where << Box(cell0) << "\n" << Box(cell1) << "\n" << Box(inkAt) << "\n" << Box(strokeAt) << "\n";
    return Bench::Finish();
}

// --- The real program ------------------------------------------------------------

// Where the page's objects lie, in page units, as the maker wrote them.
struct Where
{
    RectF cell0, cell1, ink, stroke;
    bool Read(const std::string& file)
    {
        std::ifstream in(file);
        RectF* boxes[] = {&cell0, &cell1, &ink, &stroke};
        for (RectF* box : boxes)
            if (!(in >> box->X >> box->Y >> box->Width >> box->Height))
                return false;
        return true;
    }
};

// The pixels of a rectangle of the window, read at once, and where a
// colour shows in them.
class Shot
{
public:
    Shot(Bench::RealWindow& x, const QRect& area)
        : m_area(area), m_pixels(x.Area(area.x(), area.y(), area.width(), area.height()))
    {
    }
    bool Read() const { return !m_pixels.empty(); }
    // The box (window pixels) of the pixels of the kind within the
    // rectangle; empty when none.
    template <class Kind>
    QRect Find(Kind kind, const QRect& within) const
    {
        QRect found;
        Each(kind, within, [&found](int x, int y) { found |= QRect(x, y, 1, 1); });
        return found;
    }
    // A pixel of the kind nearest to the point, within the rectangle.
    template <class Kind>
    QPoint Nearest(Kind kind, const QRect& within, QPoint to) const
    {
        QPoint best(-1, -1);
        int distance = 1 << 30;
        Each(kind, within, [&](int x, int y) {
            const int d = (x - to.x()) * (x - to.x()) + (y - to.y()) * (y - to.y());
            if (d < distance) {
                distance = d;
                best = QPoint(x, y);
            }
        });
        return best;
    }

private:
    template <class Kind, class Visit>
    void Each(Kind kind, const QRect& within, Visit visit) const
    {
        if (m_pixels.empty())
            return;
        const QRect area = within & m_area;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (kind(m_pixels[size_t(y - m_area.y()) * size_t(m_area.width()) + size_t(x - m_area.x())]))
                    visit(x, y);
    }

    QRect m_area;
    std::vector<unsigned long> m_pixels;
};

int Red(unsigned long p)
{
    return int((p >> 16) & 0xFF);
}
int Green(unsigned long p)
{
    return int((p >> 8) & 0xFF);
}
int Blue(unsigned long p)
{
    return int(p & 0xFF);
}
// The cell's ink, drawn: red, not the grey of a dragged copy.
bool CellInk(unsigned long p)
{
    return Red(p) > 140 && Green(p) < 90 && Blue(p) < 90;
}
bool StrokeInk(unsigned long p)
{
    return Green(p) > 110 && Red(p) < 90 && Blue(p) < 90;
}

// Page units to window pixels, from where the two coloured objects show.
struct Mapping
{
    double zoom = 0, left = 0, top = 0;
    QPoint At(float x, float y) const
    {
        return QPoint(int(std::lround(left + zoom * x)), int(std::lround(top + zoom * y)));
    }
    QRect At(const RectF& r) const
    {
        const QPoint a = At(r.X, r.Y), b = At(r.X + r.Width, r.Y + r.Height);
        return QRect(a, b - QPoint(1, 1));
    }
};

// A teacher at the program: the lesson opened, the selection tool left
// chosen by the open; the seconds each step took to show, in order (the
// stroke moved, undone, redone; the cell's ink dragged, undone, redone);
// empty when one never showed.
std::vector<double> MovesSeen(Bench::RealWindow& x, const std::string& home, const QString& lesson)
{
    std::vector<double> seen;
    Where where;
    if (!where.Read((lesson + ".where").toStdString()))
        return seen;
    const std::string name = QFileInfo(lesson).completeBaseName().toStdString();
    if (!x.Start(FOLIOSET_PROGRAM, home, lesson.toStdString()))
        return seen;
    const double began = Now();
    while (!x.FindTitled(name + kTitleSuffix) && x.Running() && Now() - began < 120)
        usleep(1000);
    if (!x.Running() || Now() - began >= 120)
        return seen;
    const auto size = x.Size();
    const QRect window(0, 0, size.first, size.second);
    // Both objects shown: the mapping from where they show.
    QRect ink, stroke;
    while (x.Running() && Now() - began < 120) {
        const Shot shot(x, window);
        ink = shot.Find(CellInk, window);
        stroke = shot.Find(StrokeInk, window);
        if (!ink.isEmpty() && !stroke.isEmpty())
            break;
        usleep(10000);
    }
    if (ink.isEmpty() || stroke.isEmpty())
        return seen;
    // What the open left to do is done a moment later.
    usleep(500000);
    Mapping map;
    const double inkX = where.ink.X + where.ink.Width / 2, strokeX = where.stroke.X + where.stroke.Width / 2;
    const double inkY = where.ink.Y + where.ink.Height / 2;
    map.zoom = (stroke.center().x() - ink.center().x()) / (strokeX - inkX);
    map.left = ink.center().x() - map.zoom * inkX;
    map.top = ink.center().y() - map.zoom * inkY;
    if (map.zoom <= 0.1)
        return seen;
    // The step done, then the screen read until `shows` holds of it.
    // Only the places the step changes are read.
    const auto timed = [&](const std::function<void()>& step, const QRect& area,
                           const std::function<bool(const Shot&)>& shows) {
        // Each step comes a moment after the last one showed, as a teacher's.
        usleep(300000);
        step();
        const double sent = Now();
        while (x.Running() && Now() - sent < 30) {
            const Shot shot(x, area & window);
            if (shot.Read() && shows(shot))
                return Now() - sent;
            usleep(500);
        }
        return -1.0;
    };
    // A drag as a hand makes it, a point every 10 ms.
    const auto drag = [&](QPoint from, QPoint to) {
        std::vector<std::pair<int, int>> path;
        for (int i = 0; i <= 12; ++i)
            path.emplace_back(from.x() + (to.x() - from.x()) * i / 12, from.y() + (to.y() - from.y()) * i / 12);
        x.Stroke(path, 10000);
    };
    const int margin = 6;
    const QRect strokeFrom = stroke.adjusted(-margin, -margin, margin, margin);
    const int down = int(std::lround(map.zoom * kStrokeDown));
    const QRect strokeTo = strokeFrom.translated(0, down);
    const auto strokeAt = [&](const QRect& in, const QRect& out) {
        return [&, in, out](const Shot& shot) {
            return shot.Find(StrokeInk, out).isEmpty() && shot.Find(StrokeInk, in).width() >= stroke.width() - 2;
        };
    };
    const Shot first(x, window);
    const QPoint grip = first.Nearest(StrokeInk, stroke, stroke.center());
    const auto keyed = [&](KeySym key) { return [&x, key] { x.Key(key, true); }; };
    const QRect strokeArea = strokeFrom | strokeTo;
    const double moved =
        timed([&] { drag(grip, grip + QPoint(0, down)); }, strokeArea, strokeAt(strokeTo, strokeFrom));
    const double undone = moved < 0 ? -1 : timed(keyed(XK_z), strokeArea, strokeAt(strokeFrom, strokeTo));
    const double redone = undone < 0 ? -1 : timed(keyed(XK_y), strokeArea, strokeAt(strokeTo, strokeFrom));
    // The cell's ink: out of the first cell into the second.
    const QRect cell0 = map.At(where.cell0).adjusted(3, 3, -3, -3);
    const QRect cell1 = map.At(where.cell1).adjusted(3, 3, -3, -3);
    const Shot second(x, window);
    const int inkWide = second.Find(CellInk, cell0).width();
    const auto inkIn = [&](const QRect& in, const QRect& out) {
        return [&, in, out](const Shot& shot) {
            return shot.Find(CellInk, out).isEmpty() && shot.Find(CellInk, in).width() >= inkWide - 2;
        };
    };
    const QPoint press = second.Nearest(CellInk, cell0, ink.center());
    const QPoint into = map.At(where.cell1.X + where.cell1.Width / 2, where.cell1.Y + where.cell1.Height / 2);
    const QRect cells = cell0 | cell1;
    const double dragged =
        redone < 0 || press.x() < 0 ? -1 : timed([&] { drag(press, into); }, cells, inkIn(cell1, cell0));
    const double dragUndone = dragged < 0 ? -1 : timed(keyed(XK_z), cells, inkIn(cell0, cell1));
    const double dragRedone = dragUndone < 0 ? -1 : timed(keyed(XK_y), cells, inkIn(cell1, cell0));
    x.Stop();
    for (const double s : {moved, undone, redone, dragged, dragUndone, dragRedone})
        if (s < 0)
            return std::vector<double>();
    return {moved, undone, redone, dragged, dragUndone, dragRedone};
}

// A window of the program may go (the start-up picture closing) between
// the listing of the windows and the look at one of them; Xlib's own
// handler would end the benchmark there.
int IgnoreWindowsThatWent(Display*, XErrorEvent* error)
{
    if (error->error_code != BadWindow && error->error_code != BadDrawable && error->error_code != BadMatch)
        std::fprintf(stderr, "X error %d (request %d)\n", error->error_code, error->request_code);
    return 0;
}

// The text as one word of a shell command.
QString Quoted(const QString& text)
{
    QString quoted = text;
    quoted.replace("'", "'\\''");
    return "'" + quoted + "'";
}

bool MakeLesson(const QString& program, const QString& lesson, const QString& work, PageKind kind)
{
    const QString command = Quoted(program) + " --make-page " + Quoted(lesson) + " " + Quoted(work) + " " +
                            QString::number(int(kind));
    const int made = std::system(command.toLocal8Bit().constData());
    QDir(work).removeRecursively();
    return made == 0 && QFileInfo::exists(lesson);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--make-page")
        return MakePage(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        PageKind(std::atoi(argv[4])));
    const int rounds = Bench::Rounds(argc, argv, 3);
    const QString scratch = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath() + "/bench_move";
    QDir().mkpath(scratch);
    // Rows 0-5 on the page of long strokes at its foot, 6-11 on the page
    // full of writing; each against the small page.
    const char* steps[] = {
        "move, real window: a stroke dragged on a page of 480,000 points, pen-up to the screen (ref: a page of 10)",
        "move, real window: that move undone (Ctrl+Z), key to the screen (ref: a page of 10)",
        "move, real window: that move redone (Ctrl+Y), key to the screen (ref: a page of 10)",
        "move, real window: a cell's 90,000-point ink dragged to the next cell, pen-up to the screen (ref: a page of 10)",
        "move, real window: that cell drag undone (Ctrl+Z), key to the screen (ref: a page of 10)",
        "move, real window: that cell drag redone (Ctrl+Y), key to the screen (ref: a page of 10)",
        "move, real window: a stroke dragged on a page of 480,000 points in 78,000 strokes, pen-up to the screen "
        "(ref: a page of 10)",
        "move, real window: that move undone on the page of 78,000 strokes, key to the screen (ref: a page of 10)",
        "move, real window: that move redone on the page of 78,000 strokes, key to the screen (ref: a page of 10)",
        "move, real window: a cell's 90,000-point ink dragged to the next cell on the page of 78,000 strokes, pen-up "
        "to the screen (ref: a page of 10)",
        "move, real window: that cell drag undone on the page of 78,000 strokes, key to the screen (ref: a page of 10)",
        "move, real window: that cell drag redone on the page of 78,000 strokes, key to the screen (ref: a page of 10)",
    };
    const int kSteps = 6;
    bool any = false;
    for (const char* step : steps) {
        Bench::Goal(step, "< 100 ms");
        any = Bench::Selected(step) || any;
    }
    if (!any)
        return Bench::Finish();
    const QString self = QString::fromLocal8Bit(argv[0]);
    const QString lessons[] = {scratch + "/full.folioset", scratch + "/writing.folioset",
                               scratch + "/small.folioset"};
    const PageKind kinds[] = {FootStrokesPage, WritingPage, SmallPage};
    bool made = true;
    for (int k = 0; k < 3 && made; ++k)
        made = MakeLesson(self, lessons[k], scratch + "/work", kinds[k]);
    Bench::Verify(made, "the lessons are made and saved");
    if (!made)
        return Bench::Finish();
    XSetErrorHandler(IgnoreWindowsThatWent);
    Bench::RealWindow x;
    Bench::WindowManager manager;
    bool kept = x.CanDrive() && manager.Running();
    Bench::Verify(kept, "there is an X display with XTest and a window manager");
    Bench::Samples samples[3][kSteps];
    for (int r = 0; r < rounds && kept; ++r) {
        for (int k = 0; k < 3 && kept; ++k) {
            const int lesson = (r + k) % 3;
            const QString home = scratch + "/window";
            QDir(home).removeRecursively();
            const std::vector<double> times = MovesSeen(x, home.toStdString(), lessons[lesson]);
            kept = times.size() == kSteps;
            for (size_t s = 0; s < times.size(); ++s)
                samples[lesson][s].values.push_back(times[s] * 1e3);
        }
    }
    QDir(scratch + "/window").removeRecursively();
    Bench::Verify(kept, "the program under a window manager shows every move, undo and redo within 30 s");
    if (kept)
        for (int page = 0; page < 2; ++page)
            for (int s = 0; s < kSteps; ++s)
                if (Bench::Selected(steps[page * kSteps + s]))
                    Bench::Row(steps[page * kSteps + s], samples[page][s], samples[2][s], "ms");
    return Bench::Finish();
}
