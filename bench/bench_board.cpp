// Board input through the program: a board service of our own on the
// loopback address sends pen contacts one by one to the main window that
// found it (only to the connection that switched contacts on, as a board
// service does), and the event loop runs until the page is repainted. The time
// from the contact's send to the repaint is taken per repainted point, over
// strokes of 100 and 1,000 points, and compared with the same stroke drawn
// by mouse moves in the same run. Each stroke is undone before the next.
//
// Both sides measure input as it reaches a waiting program: a mouse move is
// posted to the view from a thread of its own, as the window system's reader
// thread hands it over, while the GUI thread sleeps in its event loop; a
// contact is written to the program's socket. A move or contact that brings
// no repaint (the pen's point filter holds some back) is followed by the
// next as soon as it has been handled, on both sides, and so is the down or
// press that starts a stroke. Moves sent straight
// to the view on a busy thread (the ink benchmark's measure) are noted
// beside them: a thread that never sleeps keeps its caches warm, which no
// input from outside the program does on a loaded machine.
#include "BenchHarness.h"
#include "ProgramHarness.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <QMouseEvent>
#include <QTimer>

#include "FakeBoardService.h"
#include "Gallery.h"
#include "INotePageModel.h"
#include "ToolManager.h"
#include "ToolTypes.h"

namespace {

const int kPen = 0x101;
const int kDown = 1, kMove = 2, kUp = 3;
const double kHandledWait = 5.0;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PutInt(std::vector<char>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(char((value >> shift) & 0xFF));
}

void PutFloat(std::vector<char>& bytes, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt(bytes, bits);
}

// One contact of the pen in the wire layout: window, state, time, id and ten floats.
std::vector<char> Contact(uint32_t window, int state, QPoint at, uint32_t time)
{
    std::vector<char> bytes;
    PutInt(bytes, 1);
    PutInt(bytes, 56);
    PutInt(bytes, window);
    PutInt(bytes, uint32_t(state));
    PutInt(bytes, time);
    PutInt(bytes, uint32_t(kPen));
    PutFloat(bytes, float(at.x()));
    PutFloat(bytes, float(at.y()));
    for (int i = 0; i < 8; ++i)
        PutFloat(bytes, 0.0f);
    return bytes;
}

std::vector<char> ToolXml(const std::string& xml)
{
    std::vector<char> bytes;
    PutInt(bytes, 1);
    bytes.push_back(char(xml.size() >> 8));
    bytes.push_back(char(xml.size() & 0xFF));
    bytes.insert(bytes.end(), xml.begin(), xml.end());
    return bytes;
}

// A stroke across the page in lines, two pixels a point.
QPoint At(int i)
{
    const int along = 2 * i;
    const int line = along / 600;
    const int run = along % 600;
    return QPoint(60 + (line % 2 ? 600 - run : run), 60 + 12 * line + int(std::lround(4 * std::sin(i / 5.0))));
}

// The middle value; 0 for none.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + long(middle), values.end());
    return values[middle];
}

// Counts the events of one type that reach an object.
class EventCount : public QObject
{
public:
    EventCount(QObject* object, QEvent::Type type) : m_object(object), m_type(type) { object->installEventFilter(this); }
    ~EventCount() override { m_object->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

    int count = 0;

private:
    QObject* m_object;
    QEvent::Type m_type;
};

// A thread that posts the mouse events it is handed to a widget, as the
// window system's reader thread posts them to the GUI thread.
class MousePoster
{
public:
    MousePoster() : m_thread([this] { Serve(); }) {}
    ~MousePoster()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }

    void Post(std::function<QEvent*()> make, QObject* receiver)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_make = std::move(make);
            m_receiver = receiver;
        }
        m_changed.notify_one();
    }

private:
    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_changed.wait(lock, [&] { return m_stop || m_make; });
            if (m_stop)
                return;
            QCoreApplication::postEvent(m_receiver, m_make());
            m_make = nullptr;
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::function<QEvent*()> m_make;
    QObject* m_receiver = nullptr;
    bool m_stop = false;
    std::thread m_thread;
};

class BoardBench
{
public:
    BoardBench(Bench::Program& program, FakeBoardService& service) : m_program(program), m_service(service) {}

    // Runs the event loop until the condition holds or the time is up. The
    // loop sleeps until an event comes, as the program's own event loop
    // does (processEvents with a time limit never sleeps: a thread that
    // spins right after writing to the socket holds up the reader that the
    // write woke on its processor). The tick wakes it for conditions that
    // no event of this thread announces.
    template <typename Condition>
    bool Until(Condition condition, double seconds)
    {
        const double end = Now() + seconds;
        QTimer tick;
        tick.start(20);
        while (!condition()) {
            if (Now() > end)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    // The view's window as the program registered it with the service.
    bool Connect()
    {
        const bool registered = Until([&] { return !FakeBoardService::IdsOf(m_service.Messages()).empty() &&
                                                   !m_service.WaitForMessagesOfId(21, 1, std::chrono::milliseconds(0)).empty(); },
                                      30);
        if (!registered)
            return false;
        const FakeBoardService::Message choice = m_service.WaitForMessagesOfId(21, 1, std::chrono::milliseconds(0))[0];
        m_window = uint32_t(choice.Int32At(0));
        // Contacts go only to the connection that switched them on, as a
        // board service sends them.
        const bool switchedOn = Until([&] {
            for (const FakeBoardService::Message& on : m_service.WaitForMessagesOfId(284, 1, std::chrono::milliseconds(0)))
                if (on.content.size() >= 4 && on.Int32At(0) == 1)
                    m_contactClient = on.client;
            return m_contactClient != 0;
        }, 10);
        if (!switchedOn)
            return false;
        m_service.Send(25, ToolXml("<polyline stroke=\"#000000\" stroke-width=\"3\" />"
                                   "<tool_meta_data source=\"tool contact\" mode=\"pen\" pointer_id=\"257\" />"));
        return Until([] { return pGlobalToolManager_G && pGlobalToolManager_G->GetCurrentTool(kPen) == TOOL_PEN; },
                     10);
    }

    // Seconds from a contact's send to the repaint it brings, per point that
    // brings one: the pen's point filter holds some points back, which are
    // painted with a later one, so a contact may bring no repaint of its own.
    // The view takes each contact in a queued call of its own.
    double Board(int points, long& painted, std::vector<double>& each)
    {
        Bench::PaintWatch& watch = m_program.Watch();
        EventCount handled(m_program.View(), QEvent::MetaCall);
        // The first move follows the down as soon as the view has taken it,
        // as the mouse's first move follows its press: an idle pause before
        // it would leave the pen side alone to start from cold caches.
        const int downCalls = handled.count;
        m_service.Send(m_contactClient, 285, Contact(m_window, kDown, At(0), 0));
        if (!Until([&] { return handled.count != downCalls; }, kHandledWait))
            ++m_lost;
        QApplication::processEvents();
        double total = 0;
        long count = 0;
        for (int i = 1; i < points; ++i) {
            const int before = watch.paints;
            const int calls = handled.count;
            const double start = Now();
            m_service.Send(m_contactClient, 285, Contact(m_window, kMove, At(i), uint32_t(i * 10)));
            if (!Until([&] { return watch.paints != before || handled.count != calls; }, kHandledWait))
                ++m_lost;
            if (watch.paints == before)
                QApplication::processEvents();
            if (watch.paints != before) {
                const double taken = Now() - start;
                total += taken;
                each.push_back(taken);
                ++count;
            }
        }
        m_service.Send(m_contactClient, 285, Contact(m_window, kUp, At(points - 1), uint32_t(points * 10)));
        Until([] { return false; }, 0.2);
        painted += count;
        return count ? total / count : 0;
    }

    QMouseEvent* MouseEvent(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* viewport = m_program.View()->viewport();
        return new QMouseEvent(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        std::unique_ptr<QMouseEvent> event(MouseEvent(type, at, button, buttons));
        QApplication::sendEvent(m_program.View()->viewport(), event.get());
    }

    // The same for mouse moves posted to the view from a thread of their
    // own while the GUI thread waits in its event loop, per move that
    // repaints.
    double MouseStroke(int points, long& painted, std::vector<double>& each)
    {
        Bench::PaintWatch& watch = m_program.Watch();
        QWidget* viewport = m_program.View()->viewport();
        EventCount moves(viewport, QEvent::MouseMove);
        MousePoster poster;
        Mouse(QEvent::MouseButtonPress, At(0), Qt::LeftButton, Qt::LeftButton);
        QApplication::processEvents();
        double total = 0;
        long count = 0;
        for (int i = 1; i < points; ++i) {
            const int before = watch.paints;
            const int seen = moves.count;
            const QPoint at = At(i);
            const double start = Now();
            poster.Post([=] { return MouseEvent(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }, viewport);
            if (!Until([&] { return watch.paints != before || moves.count != seen; }, kHandledWait))
                ++m_lost;
            if (watch.paints == before)
                QApplication::processEvents();
            if (watch.paints != before) {
                const double taken = Now() - start;
                total += taken;
                each.push_back(taken);
                ++count;
            }
        }
        Mouse(QEvent::MouseButtonRelease, At(points - 1), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        painted += count;
        return count ? total / count : 0;
    }

    // Mouse moves sent straight to the view, the event loop run until it is
    // idle, as the ink benchmark measures them, per move that repaints.
    double MouseSentStroke(int points)
    {
        Bench::PaintWatch& watch = m_program.Watch();
        Mouse(QEvent::MouseButtonPress, At(0), Qt::LeftButton, Qt::LeftButton);
        QApplication::processEvents();
        double total = 0;
        long count = 0;
        for (int i = 1; i < points; ++i) {
            const int before = watch.paints;
            const double start = Now();
            Mouse(QEvent::MouseMove, At(i), Qt::NoButton, Qt::LeftButton);
            QApplication::processEvents();
            if (watch.paints != before) {
                total += Now() - start;
                ++count;
            }
        }
        Mouse(QEvent::MouseButtonRelease, At(points - 1), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        return count ? total / count : 0;
    }

    // One pen object on the page, taken away again.
    void CheckAndUndo(const std::string& what)
    {
        INotePageModel* page = m_program.Window().GetCurrentPageModel();
        const unsigned count = page ? page->GetForegroundAnnotationCount() : 0;
        Bench::Verify(count == 1, what + " makes one object on the page (objects: " + std::to_string(count) + ")");
        const bool undone = m_program.Undo();
        Bench::Verify(undone && page && page->GetForegroundAnnotationCount() == 0, "Undo takes the " + what + " away");
    }

    // Contacts and posted moves that the view did not take within the wait.
    long Lost() const { return m_lost; }

private:
    Bench::Program& m_program;
    FakeBoardService& m_service;
    uint32_t m_window = 0;
    int m_contactClient = 0;
    long m_lost = 0;
};

} // namespace

int Run(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 3);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-board";
    QDir(scratch).removeRecursively();
    Bench::Program program(argc, argv, scratch);
    // Before the window: its board client asks where the service answers.
    FakeBoardService service;
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    BoardBench bench(program, service);
    const bool connected = bench.Connect();
    Bench::Verify(connected, "the program finds the board service and takes the pen tray's pen");
    if (!connected)
        return Bench::Finish();
    // The mouse takes the toolbar's pen, as in the ink benchmark.
    QAction* pen = program.PenAction();
    Bench::Verify(pen != nullptr, "the main toolbar offers the pen");
    if (!pen)
        return Bench::Finish();
    // A toolbar tool goes to the input used last: the mouse, as when the
    // teacher clicks the toolbar.
    // With a board service the program takes a tool of its own toolbar
    // once the service hands it back, as a board's service does.
    auto mouseTakesPen = [&] {
        pGlobalToolManager_G->UpdatePointerInputID(0, 0, true);
        const size_t before = service.WaitForMessagesOfId(25, 0, std::chrono::milliseconds(0)).size();
        pen->trigger();
        const auto sent = service.WaitForMessagesOfId(25, before + 1, std::chrono::milliseconds(5000));
        if (sent.size() <= before)
            return false;
        service.Send(25, sent.back().content);
        return bench.Until([] { return pGlobalToolManager_G->GetCurrentTool(0) == TOOL_PEN; }, 10);
    };
    Bench::Note("board: pen contacts from a board service on the loopback address, each waited for until the "
                "page repaints; the reference is the same stroke as mouse moves posted to the view from a thread "
                "of their own while the program waits for input");
    for (int points : {100, 1000}) {
        const std::string name =
            "board: pen contact to repaint, " + std::to_string(points) + "-point stroke, per repainted point";
        Bench::Goal(name, "within 1.5x of the mouse");
        if (!Bench::Selected(name))
            continue;
        Bench::Samples ours, theirs, sent;
        long boardPainted = 0, mousePainted = 0;
        std::vector<double> boardEach, mouseEach;
        for (int r = 0; r < rounds; ++r) {
            ours.values.push_back(bench.Board(points, boardPainted, boardEach) * 1e6);
            bench.CheckAndUndo("pen contact stroke");
            Bench::Verify(mouseTakesPen(), "the mouse takes the toolbar's pen");
            theirs.values.push_back(bench.MouseStroke(points, mousePainted, mouseEach) * 1e6);
            bench.CheckAndUndo("mouse stroke");
            sent.values.push_back(bench.MouseSentStroke(points) * 1e6);
            bench.CheckAndUndo("mouse stroke sent to the view");
        }
        Bench::Row(name, ours, theirs, "us");
        Bench::Verify(boardPainted > 0 && mousePainted > 0, "both strokes repaint the page");
        Bench::Verify(bench.Lost() == 0, "the view takes every pen contact and every posted mouse move");
        char text[200];
        std::snprintf(text, sizeof text, "board: %d-point strokes: %ld of %d pen contacts and %ld of %d mouse moves "
                      "brought a repaint of their own", points, boardPainted, rounds * (points - 1), mousePainted,
                      rounds * (points - 1));
        Bench::Note(text);
        // A stroke's mean takes in every pause of a loaded machine; the
        // median point shows the path itself.
        const double boardMedian = Median(boardEach) * 1e6, mouseMedian = Median(mouseEach) * 1e6;
        std::snprintf(text, sizeof text, "board: %d-point strokes: median repainted point of all rounds: pen %.1f us, "
                      "mouse %.1f us (%.2fx)", points, boardMedian, mouseMedian,
                      mouseMedian > 0 ? boardMedian / mouseMedian : 0.0);
        Bench::Note(text);
        std::snprintf(text, sizeof text, "board: %d-point strokes: mouse moves sent straight to the view on a busy "
                      "thread: median %.1f us, min %.1f us per repainted point", points, sent.Median(), sent.Min());
        Bench::Note(text);
    }
    return Bench::Finish();
}

// The gallery's stores are put away after the window, as the program does
// at its end.
int main(int argc, char** argv)
{
    const int status = Run(argc, argv);
    CGallery::Uninitialize();
    return status;
}
