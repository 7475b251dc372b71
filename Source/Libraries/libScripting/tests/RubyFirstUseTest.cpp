// A host started for its first use: no interpreter until a script, an event
// or an animation list needs it, then one start that sees that use.
#include "ApiScriptsTestSupport.h"

#include "AnimationUIController.h"
#include "AnnProp.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "InputActivity.h"
#include "ScriptingAccessors.h"
#include "mainthreadcreator.h"
#include "ruby_core.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using Scripting::ruby_interpreter_running;
using Scripting::tick_ruby;

CFoliosetNotifier& Notifier()
{
    return *fakeHost().document->GetNotifier();
}

// The events the test API script recorded, by name.
std::string FiredNames()
{
    return evalInspect("$fired.map(&:first)");
}

struct FirstUse {
    const char* name;
    std::function<void()> use;
    // Whether the use is handled at once rather than at the next tick.
    bool atOnce;
    const char* seen;
    const char* expected;
};

TEST(RubyFirstUseTest, TheInterpreterStartsWithItsFirstUseAndThatUseIsHandled)
{
    const FirstUse uses[] = {
        {"queued event", [] { Notifier().AnnotationClicked(PAGE_ID(), 4); }, false,
         "$fired.map { |name, details| [name, details[:annotation].annotation_id] }", "[[:annotation_clicked, 4]]"},
        {"event handled at once", [] { Notifier().CurrentPageChanging(PAGE_ID(L"left"), PAGE_ID(), false); }, true,
         "$fired.map(&:first)", "[:page_exited]"},
        {"page entered", [] { Notifier().CurrentPageChanged(PAGE_ID(), PAGE_ID()); }, false, "$fired.map(&:first)",
         "[:page_entered]"},
        {"queued script", [] { Scripting::run_ruby_script("$ran = :yes"); }, false, "$ran", ":yes"},
        {"script at once", [] { Scripting::run_ruby_script_now("$ran = :now"); }, true, "$ran", ":now"},
    };
    for (const FirstUse& first : uses) {
        SCOPED_TRACE(first.name);
        EXPECT_IN_FRESH_PROCESS([&first]() -> std::string {
            if (Scripting::start_ruby_on_first_use() != fakeHost().document.get())
                return "not on the current document";
            tick_ruby();
            if (ruby_interpreter_running() || !Scripting::ruby_started())
                return "interpreter started before its first use";
            first.use();
            if (ruby_interpreter_running() != first.atOnce)
                return "interpreter not started as the use is handled";
            tick_ruby();
            if (!ruby_interpreter_running())
                return "interpreter not started by its first use";
            if (evalInspect("$api_loads") != "1")
                return "API script loads: " + evalInspect("$api_loads");
            const std::string seen = evalInspect(first.seen);
            if (seen != first.expected)
                return "the first use was not seen: " + seen;
            // Later uses find it running: no second start, no reload.
            Notifier().AnnotationClicked(PAGE_ID(), 5);
            tick_ruby();
            if (evalInspect("$api_loads") != "1" || FiredNames().find(":annotation_clicked") == std::string::npos)
                return "later event: " + FiredNames();
            return "";
        });
    }
}

// A script queued by a request of the teacher's own (the recorder strip's
// play button) while her pen stays down: the timer's next tick starts the
// interpreter and runs it, as a host started at once would.
TEST(RubyFirstUseTest, TheTimersNextTickStartsTheInterpreterForAQueuedScriptWhileTheTeacherWrites)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        InputActivity::instance();
        Scripting::start_ruby_on_first_use();
        Scripting::run_ruby_script("$ran = :played");
        QObject pointed;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&pointed, &press);
        MainThreadCreator::instance()->slotRubyTicker();
        if (!ruby_interpreter_running())
            return "the tick put the start off";
        return evalInspect("$ran") == ":played" ? "" : "ran: " + evalInspect("$ran");
    });
}

namespace {

// The page as the window shows it: a press of the teacher's pen puts her
// stroke on it, as the creation layer does; a press and release on the
// clickable object (the left of the page) is a click on it, told on the
// release as the click layer tells it.
class CPageSurface : public QWidget
{
public:
    ANNOTATION_ID stroke = -1;
    ANNOTATION_ID clickable = -1;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (OnTheObject(*event))
            return;
        INotePageModel* page = Scripting::getCurrentPageModel();
        CComPtr<IAnnotation4Base> ink;
        ink.Attach(new CBagObject(ANNOTATION_PEN));
        stroke = page->AddToMasterList(ink, true);
        if (FAILED(page->AddToForeground(stroke, 0xFFFFFFFFu)))
            stroke = -1;
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (OnTheObject(*event))
            Notifier().AnnotationClicked(Scripting::getCurrentPageModel()->GetUniquePageID(), clickable);
    }

private:
    bool OnTheObject(const QMouseEvent& event) const { return clickable != -1 && event.pos().x() < 50; }
};

// A mouse event for the target: handled at once, or posted behind what the
// event loop holds.
void Mouse(QObject* target, QEvent::Type type, QPoint at, bool post)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    if (post) {
        QCoreApplication::postEvent(target, new QMouseEvent(type, at, Qt::LeftButton, held, Qt::NoModifier));
        return;
    }
    QMouseEvent event(type, at, Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Her stroke, on the right of the page, queued as her input is: after what
// the event loop already holds.
void PostStroke(QWidget* surface)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        Mouse(surface, type, QPoint(200, 200), true);
}

// A folder of API scripts whose event hub records each event and hands it
// to the lesson's handler.
bool WriteLessonScripts(const QString& folder, const char* handler)
{
    if (!QFile::copy(QString(SCRIPTING_TEST_SCRIPTS) + "folioset.rb", folder + "/folioset.rb"))
        return false;
    QFile api(folder + "/folioset_api.rb");
    if (!api.open(QIODevice::WriteOnly))
        return false;
    api.write("$seen = []\n"
              "module Event\n"
              "  def self.fire_event(name, details)\n"
              "    $fired << [name, details]\n");
    api.write(handler);
    api.write("  end\n"
              "end\n");
    return true;
}

// A page script that keeps the page as it was shown, to put it back later.
bool WriteBackingUpScripts(const QString& folder)
{
    return WriteLessonScripts(folder, "    Document.new.current_page.backup_page if name == :page_entered\n");
}

// A page script that notes how many objects the page holds as it answers.
bool WriteWatchingScripts(const QString& folder)
{
    return WriteLessonScripts(folder, "    $seen << [name, Document.new.current_page.annotations.size]\n");
}

// Runs the event loop until the teacher's stroke is drawn and the
// interpreter runs with a script answered, or 5 s went by.
std::string DrawnAndAnswered(const CPageSurface& surface)
{
    const auto answered = [] { return ruby_interpreter_running() && evalInspect("$seen.empty?") == "false"; };
    QElapsedTimer waited;
    waited.start();
    while ((surface.stroke == -1 || !answered()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (surface.stroke == -1)
        return "the stroke was never drawn";
    if (!answered())
        return "no script answered";
    return "";
}

// The window has shown the lesson's page, with one object on it, before its
// scripts start for their first use; the object's id, -1 when it could not
// be put there.
ANNOTATION_ID ShownWithAnObject()
{
    INotePageModel* page = Scripting::getCurrentPageModel();
    page->EmptyModel();
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CBagObject(ANNOTATION_SHAPE));
    const ANNOTATION_ID id = page->AddToMasterList(object, true);
    if (FAILED(page->AddToForeground(id, 0xFFFFFFFFu)))
        return -1;
    InputActivity::instance();
    Scripting::start_ruby_on_first_use();
    return id;
}

} // namespace

// A page script answers a click on an object; the teacher clicks it and
// writes at once, as the interpreter has its first use: the script answers
// the click on the page as it was clicked, without her stroke.
TEST(RubyFirstUseTest, AClickedObjectsScriptRunsBeforeTheStrokeWrittenAtOnce)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        QTemporaryDir scripts;
        if (!WriteWatchingScripts(scripts.path()))
            return "no scripts";
        fakeHost().runtime = scripts.path().toStdString() + "/";
        CPageSurface surface;
        surface.clickable = ShownWithAnObject();
        if (surface.clickable == -1)
            return "no object on the page";
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            Mouse(&surface, type, QPoint(10, 10), false);
        PostStroke(&surface);
        const std::string problem = DrawnAndAnswered(surface);
        if (!problem.empty())
            return problem;
        const std::string seen = evalInspect("$seen");
        return seen == "[[:annotation_clicked, 1]]" ? "" : "the click's script saw the page as " + seen;
    });
}

// Each event of the page that queues its script, told as the teacher's
// change makes it, with her stroke coming at once after it: the script runs
// first, on the page without the stroke.
TEST(RubyFirstUseTest, EachQueuedPageEventsScriptRunsBeforeTheStrokeThatFollows)
{
    struct Event {
        const char* name;
        std::function<void(CFoliosetNotifier&, PAGE_ID, ANNOTATION_ID)> fire;
    };
    static const CColorProp red(PROPERTYID(1), 0x0000FF);
    static const CAtlArray<ANNOTATION_ID> none;
    const Event events[] = {
        {"annotation_moved", [](CFoliosetNotifier& n, PAGE_ID p, ANNOTATION_ID a) { n.AnnotationMoving(p, a, 5, 6); }},
        {"annotation_rotating",
         [](CFoliosetNotifier& n, PAGE_ID p, ANNOTATION_ID a) { n.AnnotationRotating(p, a, 30); }},
        {"annotation_resizing",
         [](CFoliosetNotifier& n, PAGE_ID p, ANNOTATION_ID a) { n.AnnotationResizing(p, a, 2, 2); }},
        {"annotation_pen_creation",
         [](CFoliosetNotifier& n, PAGE_ID p, ANNOTATION_ID) { n.Inking(p, 1, 2, CAtlString(L"{AB-12}")); }},
        {"annotation_pen_creation_finished",
         [](CFoliosetNotifier& n, PAGE_ID p, ANNOTATION_ID a) { n.UserAnnotationCreated(p, a); }},
        {"annotation_deleted",
         [](CFoliosetNotifier& n, PAGE_ID p, ANNOTATION_ID a) { n.UserAnnotationDeleted(p, a); }},
        {"annotations_shuffled",
         [](CFoliosetNotifier& n, PAGE_ID p, ANNOTATION_ID) { n.AnnotationsShuffled(p, none, none, none, none, none, 0); }},
        {"annotation_property_changed",
         [](CFoliosetNotifier& n, PAGE_ID p, ANNOTATION_ID a) { n.PropertyChanged(p, a, nullptr, &red, 0); }},
        {"page_background_changed",
         [](CFoliosetNotifier& n, PAGE_ID p, ANNOTATION_ID) { n.PageBackgroundChanged(p, 0, 0x00FF00); }},
    };
    for (const Event& event : events) {
        SCOPED_TRACE(event.name);
        EXPECT_IN_FRESH_PROCESS([&event]() -> std::string {
            QTemporaryDir scripts;
            if (!WriteWatchingScripts(scripts.path()))
                return "no scripts";
            fakeHost().runtime = scripts.path().toStdString() + "/";
            CPageSurface surface;
            const ANNOTATION_ID object = ShownWithAnObject();
            if (object == -1)
                return "no object on the page";
            event.fire(Notifier(), Scripting::getCurrentPageModel()->GetUniquePageID(), object);
            PostStroke(&surface);
            const std::string problem = DrawnAndAnswered(surface);
            if (!problem.empty())
                return problem;
            const std::string seen = evalInspect("$seen");
            return seen == "[[:" + std::string(event.name) + ", 1]]" ? "" : "the script saw the page as " + seen;
        });
    }
}

// The lesson's first page shows, and the teacher draws at once, her input
// arriving before the interpreter of a host started for its first use has
// run: the page's entry script still runs first and backs the page up as it
// was shown, so that putting it back takes her stroke off again.
TEST(RubyFirstUseTest, APagesEntryScriptRunsBeforeAStrokeDrawnAsTheLessonShows)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        QTemporaryDir scripts;
        if (!WriteBackingUpScripts(scripts.path()))
            return "no scripts";
        fakeHost().runtime = scripts.path().toStdString() + "/";
        InputActivity::instance();
        Scripting::start_ruby_on_first_use();
        INotePageModel* page = Scripting::getCurrentPageModel();
        page->EmptyModel();
        CPageSurface surface;
        fakeHost().document->GetDocUIState()->ViewCurrentPage(PAGE_ID());
        // Her pen, on the page the moment it shows.
        QCoreApplication::postEvent(&surface, new QMouseEvent(QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton,
                                                              Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&surface, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(4, 4),
                                                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        // The script has run once the interpreter runs and the tick came.
        const auto entered = [] { return ruby_interpreter_running() && FiredNames() == "[:page_entered]"; };
        QElapsedTimer waited;
        waited.start();
        while ((surface.stroke == -1 || !entered()) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (surface.stroke == -1)
            return "the stroke was never drawn";
        if (!entered())
            return "the page's entry never ran";
        if (page->GetForegroundAnnotationCount() != 1)
            return "the stroke is not on the page";
        evalInspect("Document.new.current_page.restore_page");
        if (page->GetForegroundAnnotationCount() != 0)
            return "the page put back keeps the stroke drawn after it showed: its script ran after the stroke";
        return "";
    });
}

// The lesson shows and the teacher goes on to the next page before the
// event loop turns to start the interpreter: the first page's entry is
// still seen first, its exit and the next page's entry after it, as they
// came.
TEST(RubyFirstUseTest, AStartPutOffKeepsTheOrderOfThePageEvents)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        Scripting::start_ruby_on_first_use();
        Notifier().CurrentPageChanged(PAGE_ID(), PAGE_ID(L"first"));
        if (ruby_interpreter_running())
            return "started before the event loop turned";
        Notifier().CurrentPageChanging(PAGE_ID(L"first"), PAGE_ID(L"next"), false);
        Notifier().CurrentPageChanged(PAGE_ID(L"first"), PAGE_ID(L"next"));
        tick_ruby();
        const std::string fired = FiredNames();
        return fired == "[:page_entered, :page_exited, :page_entered]" ? "" : "events: " + fired;
    });
}

TEST(RubyFirstUseTest, ListenersFollowTheDocumentUntilTheFirstUse)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        boost::shared_ptr<CFoliosetDocument> first = fakeHost().document;
        Scripting::start_ruby_on_first_use();
        boost::shared_ptr<CFoliosetDocument> second = makeDocument();
        fakeHost().document = second;
        if (Scripting::start_ruby_on_first_use() != second.get() || ruby_interpreter_running())
            return "started by the change of document";
        first->GetNotifier()->AnnotationClicked(PAGE_ID(), 1);
        tick_ruby();
        if (ruby_interpreter_running())
            return "started by an event of the old document";
        second->GetNotifier()->AnnotationClicked(PAGE_ID(), 2);
        tick_ruby();
        if (FiredNames() != "[:annotation_clicked]" || evalInspect("$api_loads") != "1")
            return "events: " + FiredNames() + ", loads " + evalInspect("$api_loads");
        // Once it runs, a change of document reloads the API script as before.
        fakeHost().document = first;
        Scripting::start_ruby_on_first_use();
        tick_ruby();
        return evalInspect("$api_loads") == "2" ? "" : "no reload: " + evalInspect("$api_loads");
    });
}

TEST(RubyFirstUseTest, AHostStoppedBeforeItsFirstUseNeverStartsTheInterpreter)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        Scripting::start_ruby_on_first_use();
        Scripting::stop_ruby();
        Notifier().AnnotationClicked(PAGE_ID(), 1);
        Scripting::run_ruby_script("$ran = true");
        tick_ruby();
        Scripting::run_ruby_script_now("$ran = true");
        return ruby_interpreter_running() ? "started after the stop" : "";
    });
}

// What a reader of the animation lists answers, as text.
struct ListReader {
    const char* name;
    std::function<std::string(AnimationUIController*)> read;
    const char* expected;
};

TEST(RubyFirstUseTest, EachReaderOfTheAnimationListsStartsTheInterpreterFromAnyThread)
{
    const ListReader readers[] = {
        {"names",
         [](AnimationUIController* controller) {
             CAtlArray<CAtlString> names;
             controller->GetAvailableAnimations(names);
             return std::to_string(names.GetCount());
         },
         "7"},
        {"options",
         [](AnimationUIController* controller) {
             CAtlArray<CAtlString> options;
             controller->GetAvailableOptionsForAnimation(CAtlString(L"Spin"), options);
             return options.GetCount() == 2 ? QString(options[0]).toStdString() : std::to_string(options.GetCount());
         },
         "Clockwise"},
        {"option record",
         [](AnimationUIController* controller) {
             std::unique_ptr<CAnnProp> record(
                 controller->PropertyForOption(CAtlString(L"Fly In"), CAtlString(L"Top Left")));
             auto* place = dynamic_cast<CLongProp*>(record.get());
             return place ? std::to_string(place->m_value) : std::string("none");
         },
         "5"},
    };
    for (const ListReader& reader : readers) {
        for (const bool otherThread : {false, true}) {
            SCOPED_TRACE(std::string(reader.name) + (otherThread ? " on a server thread" : " on the GUI thread"));
            EXPECT_IN_FRESH_PROCESS([&reader, otherThread]() -> std::string {
                fakeHost().runtime = SCRIPTING_API_SCRIPTS;
                Scripting::start_ruby_on_first_use();
                if (ruby_interpreter_running())
                    return "started at once";
                AnimationUIController* controller = Scripting::GetAnimationUIController();
                std::string answer;
                if (otherThread) {
                    std::atomic<bool> done{false};
                    std::thread thread([&] {
                        answer = reader.read(controller);
                        done = true;
                        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
                    });
                    // The GUI thread starts it while the reader waits.
                    while (!done)
                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                    thread.join();
                } else {
                    answer = reader.read(controller);
                }
                if (!ruby_interpreter_running())
                    return "not started by the reader";
                return answer == reader.expected ? "" : "answered " + answer;
            });
        }
    }
}

} // namespace
