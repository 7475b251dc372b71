#include "ApiScriptsTestSupport.h"

#include "AnimationUIController.h"
#include "RubyObjectTable.h"
#include "IPageListController.h"
#include "Scripting.h"
#include "ScriptingAccessors.h"
#include "ruby_core.h"

#include <QFile>

namespace {

// A page object stand-in for the recorder: a GUID and an XML text.
const char* const kFakeObject = R"(
class FakeObject
  def initialize(guid); @guid = guid; end
  def properties; {"guid" => @guid}; end
  def xml; "<ink xml:id=\"#{@guid}\"/>"; end
end
class Both
  attr_reader :calls
  def initialize; @calls = []; end
  def update(args); @calls << :update; end
  def update_annotation_moved(args); @calls << :moved; end
end
def top_level_observer(args); $top_level = args; end
)";

TEST(RubyApiScriptsTest, TheEventHubCallsItsObserversInOrder)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        evalInspect(kFakeObject);
        return RunChecks({
            {"Event.fire_event(:page_exited, {})", "nil"},
            {"b = Both.new; Event.add_observer(:annotation_moved, b); Event.fire_event(:annotation_moved, {}); "
             "Event.remove_observer(:annotation_moved, b); b.calls",
             "[:moved, :update]"},
            {"Event.observers[:annotation_moved].size", "0"},
            {"Event.add_observer(:page_loaded, :top_level_observer); Event.fire_event(:page_loaded, {:x => 1}); "
             "$top_level",
             "{:x=>1}"},
            {"Event.remove_observer(:page_loaded, :top_level_observer); Event.observers[:page_loaded].size", "0"},
            {"Event.add_observer(:page_loaded, :no_such_method); Event.observers[:page_loaded].size", "0"},
            {"l = lambda { |a| $called = a }; Event.add_observer(:custom, l); Event.fire_event(:custom, 7); $called",
             "7"},
        });
    });
}

TEST(RubyApiScriptsTest, ReloadingTheApiScriptLeavesTheTwoBuiltInObservers)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        evalInspect("Event.add_observer(:page_entered, lambda { |a| }); Recorder.start_recording");
        evalInspect("load '" SCRIPTING_API_SCRIPTS "folioset_api.rb'");
        return RunChecks({
            {"Event.observers.map { |k, v| [k, v.size] }.sort_by { |k, _| k.to_s }",
             "[[:annotation_clicked, 1], [:annotation_moved, 0], [:page_entered, 1], [:page_loaded, 0]]"},
            {"Recorder.animators", "[]"},
        });
    });
}

// Every change of document loads the API script again; that must not warn.
TEST(RubyApiScriptsTest, ReloadingTheApiScriptWarnsOfNothing)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        evalInspect("require 'stringio'; $reload_warnings = StringIO.new; $stderr = $reload_warnings; "
                    "load '" SCRIPTING_API_SCRIPTS "folioset_api.rb'; $stderr = STDERR");
        return RunChecks({
            {"$reload_warnings.string", "\"\""},
            {"[Animator::THINNED.size, Recorder::EVENTS.size, FlipAnimation::NAMES.size]", "[3, 6, 6]"},
        });
    });
}

TEST(RubyApiScriptsTest, TheRecorderThinsMovesOfOneObject)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        evalInspect(kFakeObject);
        return RunChecks({
            // Two moves within the quiet time, then the end: the first move.
            {"a = Animator.new; a.start_recording; o = FakeObject.new('g1'); "
             "a.update_annotation_moved({:annotation => o, :x => 1}); $now += 0.01; "
             "a.update_annotation_moved({:annotation => o, :x => 2}); a.stop_recording; "
             "a.get_last_animation.animation_steps.map { |s| [s[:type], s[:guid], s[:x]] }",
             "[[\"moved\", \"g1\", 1]]"},
            // Another object or kind records the waiting one at once.
            {"a = Animator.new; a.start_recording; "
             "a.update_annotation_moved({:annotation => FakeObject.new('g1')}); $now += 0.015625; "
             "a.update_annotation_rotating({:annotation => FakeObject.new('g1')}); $now += 0.015625; "
             "a.update_annotation_moved({:annotation => FakeObject.new('g2')}); a.stop_recording; "
             "a.get_last_animation.animation_steps.map { |s| [s[:type], s[:guid], s[:next_delay]] }",
             "[[\"moved\", \"g1\", 0.015625], [\"rotated\", \"g1\", 0.0], [\"moved\", \"g2\", nil]]"},
            // After the quiet time the waiting move is recorded.
            {"a = Animator.new; a.start_recording; o = FakeObject.new('g1'); "
             "a.update_annotation_moved({:annotation => o}); $now += 0.03; "
             "a.update_annotation_moved({:annotation => o}); "
             "a.get_last_animation.animation_steps.size",
             "1"},
            // Pen strokes and clicks are never thinned; a stroke keeps its object.
            {"a = Animator.new; a.start_recording; "
             "a.update_annotation_pen_creation({:x => 1, :y => 2}); a.update_annotation_pen_creation({:x => 3, :y => 4}); "
             "a.update_annotation_pen_creation_finished({:annotation => FakeObject.new('s1')}); a.stop_recording; "
             "[a.get_last_animation.animation_steps.map { |s| s[:guid] }, a.get_last_animation.animation_created_objects]",
             "[[\"annotation.empty\", \"annotation.empty\", \"s1\"], {\"s1\"=>{:xml=>\"<ink xml:id=\\\"s1\\\"/>\"}}]"},
            {"a = Animator.new; a.update_annotation_clicked({:annotation => FakeObject.new('g1')}); a.get_animations",
             "[]"},
        });
    });
}

TEST(RubyApiScriptsTest, ARecordingIsWrittenAndReadBack)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        return RunChecks({
            {"an = Animation.new; an.add_event({:type => 'clicked', :guid => 'g'}); "
             "Recorder.serialize_animation(an)",
             "\"<animation><original_state/><animation_created/><animation_steps><clicked xml:id='g'/>"
             "</animation_steps></animation>\""},
            {"an = Animation.new; an.set_initial_state({'o1' => {:xml => \"<shape xml:id='o1'/>\"}}); "
             "an.add_event({:type => 'moved', :guid => 'g', :x => 1.5, :y => -2.0}); $now += 0.5; "
             "an.add_event({:type => 'sized', :guid => 'h', :w => 10, :h => 20}); $now += 0.25; "
             "an.add_event({:type => 'rotated', :guid => 'g', :angle => 45.0}); "
             "back = Recorder.deserialize_animation(Recorder.serialize_animation(an)); "
             "[back.initial_state, back.animation_steps]",
             "[{\"o1\"=>{:xml=>\"<shape xml:id='o1'/>\"}}, "
             "[{:type=>\"moved\", :guid=>\"g\", :next_delay=>0.5, :x=>1.5, :y=>-2.0}, "
             "{:type=>\"sized\", :guid=>\"h\", :next_delay=>0.25, :w=>10.0, :h=>20.0}, "
             "{:type=>\"rotated\", :guid=>\"g\", :next_delay=>0.0, :angle=>45.0}]]"},
            {"Recorder.deserialize_animation('<other/>')", "ArgumentError: not a recording"},
        });
    });
}

TEST(RubyApiScriptsTest, PointsAndSizesWorkElementByElement)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        return RunChecks({
            {"p = Point.new([1, 2]) + Point.new([3, 4]); [p.class, p]", "[Point, [4, 6]]"},
            {"Point.new([4, 6]) - Point.new([1, 1])", "[3, 5]"},
            {"[Point.new([1, 2]) * 2, Point.new([4.0, 6.0]) / 2]", "[[2, 4], [2.0, 3.0]]"},
            {"s = Size.new([0, 0]); s.width = 5; s.height = 7; [s.width, s.height, s.x, s.y]", "[5, 7, 5, 7]"},
            {"App.alert('text').class", "App"},
        });
    });
}

// Playback puts the page back, then one step per tick until a step waits.
TEST(RubyApiScriptsTest, PlaybackWalksTheStepsOnTheTicks)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        Scripting::getCurrentPageModel()->EmptyModel();
        return RunChecks({
            {"t = Text.new('hi'); pg = Document.new.current_page; pg.add_annotation(t); "
             "$g = pg.annotations.first.properties['guid']; an = Animation.new; "
             "an.set_initial_state(Animator.save_state); "
             "an.add_event({:type => 'moved', :guid => $g, :x => 50.0, :y => 60.0}); $now += 1.0; "
             "an.add_event({:type => 'rotated', :guid => $g, :angle => 30.0}); $now -= 1.0; "
             "an.play; Document.new.current_page.annotations.size",
             "1"},
            {"run_threads; a = Annotation.new; a.guid = $g; [a.position.x, a.position.y, a.rotation]",
             "[50.0, 60.0, 0.0]"},
            {"run_threads; a = Annotation.new; a.guid = $g; a.rotation", "0.0"},
            {"$now += 1.0; run_threads; a = Annotation.new; a.guid = $g; a.rotation", "30.0"},
            {"StoppableThread.threads.size", "0"},
        });
    });
}

// Entering a page starts the animations its objects ask for on entry, and
// makes a script object of those objects only: a page of many strokes is
// not turned into as many script objects each time it is shown.
TEST(RubyApiScriptsTest, PageEntryMakesScriptObjectsOnlyOfWhatItAnimates)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        INotePageModel* page = Scripting::getCurrentPageModel();
        page->EmptyModel();
        const auto add = [page](LONG occurs) {
            CComPtr<IAnnotation4Base> object;
            object.Attach(new CBagObject(ANNOTATION_SHAPE));
            if (occurs >= 0) {
                object->PutProperty(CStringProp(static_cast<PROPERTYID>(65), CAtlString(L"Fade In")));
                object->PutProperty(CLongProp(static_cast<PROPERTYID>(69), occurs));
            }
            EXPECT_EQ(page->AddToForeground(page->AddToMasterList(object, true), 0xFFFFFFFFu), S_OK);
        };
        for (int i = 0; i < 40; ++i)
            add(i == 17 ? 1 : i == 23 ? 0 : -1);
        evalInspect("run_threads");
        const size_t before = CRubyObjectTable::instance().size();
        const std::string problems = RunChecks({
            {"Event.fire_event(:page_entered, {}); StoppableThread.threads.size", "1"},
        });
        const size_t made = CRubyObjectTable::instance().size() - before;
        if (made != 1)
            return problems + "page entry made " + std::to_string(made) + " script objects, not 1\n";
        return problems;
    });
}

// Objects that share a GUID are all kept by a recording's saved page.
TEST(RubyApiScriptsTest, ObjectsSharingAGuidAreAllSaved)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        INotePageModel* page = Scripting::getCurrentPageModel();
        page->EmptyModel();
        for (int i = 0; i < 2; ++i) {
            CComPtr<IAnnotation4Base> object;
            object.Attach(new CBagObject(ANNOTATION_SHAPE));
            object->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"{shared}")));
            EXPECT_EQ(page->AddToForeground(page->AddToMasterList(object, true), 0xFFFFFFFFu), S_OK);
        }
        return RunChecks({
            {"Document.new.current_page.annotations.map { |a| a.properties['guid'] }", "[\"{shared}\", \"{shared}\"]"},
            {"Animator.save_state.size", "2"},
            {"an = Animation.new; an.set_initial_state({'a' => {:xml => \"<shape xml:id='s'/>\"}, "
             "'b' => {:xml => \"<shape xml:id='s'/>\"}}); "
             "Recorder.deserialize_animation(Recorder.serialize_animation(an)).initial_state.size",
             "2"},
        });
    });
}

// What the page recorder's strip sends for its buttons, and the properties
// tab for its record button, each run on the next tick as they do.
const char* const kPlay = "Recorder.play_recording";
const char* const kStop = "Recorder.stop_recording\nRecorder.rewind_playback";
const char* const kRewind = "Recorder.rewind_playback";
const char* const kStartRecording = "Recorder.start_recording";
const char* const kStopRecording = "Recorder.stop_recording";

void Press(const char* script)
{
    Scripting::run_ruby_script(script);
    Scripting::tick_ruby();
}

// Pages A (first) and B (second), each with a text of its own, and Ruby
// names for what a page shows and what its recording holds: :a and :b for
// the texts of A and B.
const char* const kTwoPagesNamed = R"(
def put_text(name)
  page = Document.current.current_page
  page.add_annotation(Text.new(name.to_s))
  page.annotations.last.properties['guid']
end
def named(guids)
  guids.map { |g| g == $on_a ? :a : g == $on_b ? :b : g }
end
def shown
  named(Document.current.current_page.annotations.map { |o| o.properties['guid'] })
end
def recorded
  named(Recorder.deserialize_animation(Document.current.current_page.page_script).initial_state.keys)
end
)";
constexpr unsigned kPageA = 0;
constexpr unsigned kPageB = 1;

void Show(unsigned page)
{
    fakeHost().page = page;
}

std::string TwoPages()
{
    fakeHost().document->GetPageListController()->AddPageWithGroup(tagGROUPID(), kPageB, false);
    evalInspect(kTwoPagesNamed);
    Show(kPageA);
    evalInspect("$on_a = put_text(:a)");
    Show(kPageB);
    evalInspect("$on_b = put_text(:b)");
    return RunChecks({{"shown", "[:b]"}});
}

// Records B, then A, each stopped on its own page.
std::string TwoRecordings()
{
    const std::string problems = TwoPages();
    for (unsigned page : {kPageB, kPageA}) {
        Show(page);
        Press(kStartRecording);
        Press(kStopRecording);
    }
    Show(kPageA);
    const std::string onA = RunChecks({{"[shown, recorded]", "[[:a], [:a]]"}});
    Show(kPageB);
    return problems + onA + RunChecks({{"[shown, recorded]", "[[:b], [:b]]"}});
}

// The strip's stop on a page after another page was recorded: the page keeps
// its own recording, and its next playback its own objects.
TEST(RubyApiScriptsTest, TheStripsStopKeepsThePagesOwnRecording)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        std::string problems = TwoRecordings();
        Show(kPageB);
        Press(kPlay);
        Press(kStop);
        problems += RunChecks({{"[shown, recorded]", "[[:b], [:b]]"}});
        Press(kPlay);
        problems += RunChecks({{"shown", "[:b]"}});
        Show(kPageA);
        return problems + RunChecks({{"[shown, recorded]", "[[:a], [:a]]"}});
    });
}

// A recording under way on A is not ended by a stop on B: B keeps its
// objects and recording, and A's recording is stored on A when stopped there.
TEST(RubyApiScriptsTest, ARecordingEndsOnlyOnItsOwnPage)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        std::string problems = TwoRecordings();
        Show(kPageA);
        Press(kStartRecording);
        evalInspect("put_text(:made_while_recording)");
        Show(kPageB);
        Press(kPlay);
        Press(kStop);
        problems += RunChecks({{"[shown, recorded]", "[[:b], [:b]]"}, {"Recorder.animators.last.recording?", "true"}});
        Show(kPageA);
        Press(kStopRecording);
        return problems + RunChecks({{"[shown, recorded, Recorder.animators.last.recording?]", "[[:a], [:a], false]"}});
    });
}

// A stop with no recording under way stores nothing: a recording the teacher
// deleted stays deleted when a stop comes afterwards (an add-on may send one).
TEST(RubyApiScriptsTest, AStopWithNoRecordingUnderWayStoresNothing)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        std::string problems = TwoPages();
        Show(kPageB);
        Press(kStartRecording);
        Press(kStopRecording);
        // As the strip's delete button does.
        EXPECT_EQ(Scripting::getCurrentPageController()->SetPageScript(CAtlString()), S_OK);
        Press(kStop);
        return problems + RunChecks({{"[shown, Document.current.current_page.page_script]", "[[:b], \"\"]"}});
    });
}

// Rewind puts back the page whose recording played, and no other.
TEST(RubyApiScriptsTest, TheStripsRewindPutsBackOnlyThePageThatPlayed)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_API_SCRIPTS();
        std::string problems = TwoRecordings();
        Show(kPageA);
        Press(kPlay);
        Show(kPageB);
        Press(kRewind);
        problems += RunChecks({{"shown", "[:b]"}});
        Press(kPlay);
        evalInspect("$extra = put_text(:extra)");
        problems += RunChecks({{"shown.size", "2"}});
        Press(kRewind);
        return problems + RunChecks({{"shown", "[:b]"}});
    });
}

// The program finds the scripts installed among its resources when the
// runtime folder does not hold them.
TEST(RubyApiScriptsTest, TheInstalledScriptsLoadWhenTheRuntimeFolderHasNone)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        const QString installed = QString::fromStdString(fakeHost().resources) + "/ruby_support/";
        for (const char* file : {"folioset.rb", "folioset_api.rb"}) {
            if (!QFile::copy(QString(SCRIPTING_API_SCRIPTS) + file, installed + file))
                return std::string("cannot install ") + file;
        }
        fakeHost().runtime.clear();
        ensureRubyStarted();
        CAtlArray<CAtlString> names;
        Scripting::GetAnimationUIController()->GetAvailableAnimations(names);
        if (names.GetCount() != 7)
            return "animations listed: " + std::to_string(names.GetCount());
        return RunChecks({
            {"[defined?(Recorder), defined?(ObjectAnimationFactory), defined?(Page)]",
             "[\"constant\", \"constant\", \"constant\"]"},
        });
    });
}

} // namespace
