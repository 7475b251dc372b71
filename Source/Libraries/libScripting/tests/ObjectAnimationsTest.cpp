/*
 * Runs the page-object animations of the Ruby API scripts on a fake document and compares what
 * they did to an object with known values. Each test body runs in a fresh process: it starts the
 * interpreter, evaluates the fake classes, lets Ruby expressions animate objects and returns the
 * mismatches as text, empty when there are none. Time is simulated, since the script clock reads
 * $now, which drive and the expressions move on themselves. Within one body the Ruby globals carry
 * over from check to check, so the order of the checks can matter.
 */
#include "ApiScriptsTestSupport.h"

#include "AnimationUIController.h"
#include "AnnProp.h"

#include <QString>

#include <memory>

namespace {

// A page object the animations can change: position and size through the
// same proxies the host hands out, and a trail of every place it was put.
// The current document is a fake whose page holds $objects.
const char* const kAnimated = R"(
class Animated < Annotation
  attr_reader :trail, :turns, :fades, :mirrors
  attr_accessor :rotation
  def initialize(x, y, w, h, settings)
    super()
    @guid = "guid-#{x}-#{y}"
    @point = Point.new([x, y]); @extent = Size.new([w, h]); @settings = settings
    @rotation = 0; @trail = []; @turns = []; @fades = []; @mirrors = []
  end
  def properties; @settings.dup; end
  def set_property(h); @settings.merge!(h); self; end
  def position; PointProxy.new(self, Point.new([@point.x, @point.y])); end
  def position=(p); @point = Point.new([p[0], p[1]]); @trail << [@point.x, @point.y]; end
  def size; SizeProxy.new(self, Size.new([@extent.width, @extent.height])); end
  def size=(s); @extent = Size.new([s[0], s[1]]); end
  def rotation=(r); @rotation = r; @turns << r; end
  def transparency=(t); @fades << t; end
  def mirror_horizontal!; @mirrors << :h; end
  def mirror_vertical!; @mirrors << :v; end
  def at; [@point.x, @point.y]; end
  def extent; [@extent.width, @extent.height]; end
end
class FakeDocument
  attr_reader :draws
  def initialize; @draws = 0; end
  def current_page; self; end
  def annotations; $objects; end
  def annotations_animated_when(occasion)
    $objects.select { |a| a.properties["animation_occurs"] == occasion }
  end
  def draw; @draws += 1; end
end
$document = FakeDocument.new
$objects = []
def Document.current; $document; end
# Ticks until no script thread is left (or the bound is reached).
def drive(dt = 0.03, bound = 100000)
  n = 0
  while !StoppableThread.threads.empty? && n < bound
    $now += dt; run_threads; n += 1
  end
  n
end
def animate(kind, object)
  ObjectAnimationFactory.animation(kind).animate(object); drive; object
end
# One step per pass, to count passes cheaply.
class OneStep < ObjectAnimation
  def animate(a); $passes = 0; linear_animation(a) { |c| $passes += 1; false }; end
end
)";

// Has to be the first statement of a body that returns std::string, because the start returns its
// problem from there. The classes are evaluated after the start, as they derive from Annotation
// and ObjectAnimation, which must exist by then.
#define ON_THE_ANIMATIONS()                                                                                            \
    ON_THE_API_SCRIPTS();                                                                                              \
    evalInspect(kAnimated)

TEST(ObjectAnimationsTest, TheControllerListsTheFactorysAnimationsAndOptions)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_ANIMATIONS();
        AnimationUIController* controller = Scripting::GetAnimationUIController();
        CAtlArray<CAtlString> names;
        controller->GetAvailableAnimations(names);
        std::string listed;
        // Joining the names with a semicolon after each lets one comparison check their spelling,
        // number and order.
        for (size_t i = 0; i < names.GetCount(); ++i)
            listed += QString(names[i]).toStdString() + ";";
        if (listed != "Fade In;Fade Out;Flip around axis;Fly In;Fly Out;Shrink and Grow;Spin;")
            return "animations: " + listed;

        CAtlArray<CAtlString> options;
        // The entry put in beforehand shows that options are appended to the array: Spin adds its
        // two behind it and Fade In adds none, which makes 3.
        options.Add(CAtlString(L"kept"));
        controller->GetAvailableOptionsForAnimation(CAtlString(L"Spin"), options);
        controller->GetAvailableOptionsForAnimation(CAtlString(L"Fade In"), options);
        if (options.GetCount() != 3 || options[1] != CAtlString(L"Clockwise") ||
            options[2] != CAtlString(L"Counter-Clockwise"))
            return "spin options: " + std::to_string(options.GetCount());

        struct Choice {
            const wchar_t* animation;
            const wchar_t* option;
            LONG place;
        };
        // An option's place counts from 1, so Top Left, fifth in the list of fly options, gives 5
        // and Bottom Edge gives 6. The result is 0 when nothing matches: left in lower case, an
        // option for Fade In, which has none, or an unknown animation.
        for (const Choice& choice : {Choice{L"Fly In", L"Top Left", 5}, Choice{L"Fly In", L"left", 0},
                                     Choice{L"Flip around axis", L"Bottom Edge", 6}, Choice{L"Fade In", L"Left", 0},
                                     Choice{L"Nothing", L"Left", 0}}) {
            // The caller owns the record the controller makes, hence the unique_ptr.
            std::unique_ptr<CAnnProp> record(
                controller->PropertyForOption(CAtlString(choice.animation), CAtlString(choice.option)));
            // A null record also fails the cast, so it is reported here before GetPropertyID could
            // be called on it.
            auto* place = dynamic_cast<CLongProp*>(record.get());
            if (!place || record->GetPropertyID() != 68 || place->m_value != choice.place)
                return "option place of " + QString(CAtlString(choice.option)).toStdString();
        }
        std::unique_ptr<CAnnProp> name(controller->PropertyForAnimation(CAtlString(L"Spin")));
        auto* text = dynamic_cast<CStringProp*>(name.get());
        if (!text || name->GetPropertyID() != 65 || text->m_value != CAtlString(L"Spin"))
            return "animation record";
        // Shrink and Grow answers nil because it offers no choice, although it keeps its direction
        // in the same animation_options setting. For an unknown name the animation itself is nil.
        return RunChecks({
            {"ObjectAnimationFactory.available_options_for_animation('Fly Out')",
             "[\"Left\", \"Right\", \"Top\", \"Bottom\", \"Top Left\", \"Top Right\", \"Bottom Left\", "
             "\"Bottom Right\"]"},
            {"ObjectAnimationFactory.available_options_for_animation('Flip around axis').size", "6"},
            {"ObjectAnimationFactory.available_options_for_animation('Shrink and Grow')", "nil"},
            {"ObjectAnimationFactory.animation('Nope')", "nil"},
        });
    });
}

TEST(ObjectAnimationsTest, FlyInAndOutSlideBetweenTheObjectsPlaceAndOutsideThePage)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_ANIMATIONS();
        // An object at (100, 200), 50 by 40; per option the place outside.
        const char* const outside[] = {"[-150.0, 200.0]",  "[900.0, 200.0]",  "[100.0, -140.0]",
                                       "[100.0, 1000.0]",  "[-150.0, -140.0]", "[900.0, -140.0]",
                                       "[-150.0, 1000.0]", "[900.0, 1000.0]"};
        // Gathers the mismatches of all options, so that one failing direction does not hide the
        // others.
        std::string problems;
        for (int option = 1; option <= 8; ++option) {
            const std::string make =
                "a = Animated.new(100, 200, 50, 40, {'animation_options' => " + std::to_string(option) + "}); ";
            // Fly In must have this place at t[1], its first step, and Fly Out at t[21], its last.
            // The final entry is written [100, 200] in integers, the values the object was made
            // with, while the steps give floats such as 100.0.
            const std::string out = outside[option - 1];
            // The trail: E at the start of step 0, then one place per step
            // 0..20, then back where it was.
            problems += RunChecks({
                {(make + "animate('Fly In', a); t = a.trail; [t.size, t[1], t[21], t[22]]").c_str(),
                 ("[23, " + out + ", [100.0, 200.0], [100, 200]]").c_str()},
                {(make + "animate('Fly Out', a); t = a.trail; [t.size, t[1], t[21], t[22]]").c_str(),
                 ("[23, [100.0, 200.0], " + out + ", [100, 200]]").c_str()},
            });
        }
        // From the right the object covers 900 - 100 = 800 in 20 equal steps of 40, which gives
        // 900, 860, 820 and 780. The draw count shows that the document was redrawn along the way.
        problems += RunChecks({
            {"a = Animated.new(100, 200, 50, 40, {'animation_options' => 2}); animate('Fly In', a); "
             "a.trail[1..4].map { |p| p[0] }",
             "[900.0, 860.0, 820.0, 780.0]"},
            {"$document.draws > 21", "true"},
        });
        return problems;
    });
}

TEST(ObjectAnimationsTest, SpinTurnsEachWayAndEndsUpright)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_ANIMATIONS();
        // The second direction mirrors the first within a full turn: 360 - 100.0 is 260.0 and 360
        // - 199.9375 is 160.0625. Both end with the rotation set to 0, whatever angle the last
        // step reached.
        return RunChecks({
            {"a = animate('Spin', Animated.new(0, 0, 10, 10, {'animation_options' => 1})); "
             "[a.turns[0], a.turns[1], a.rotation]",
             "[100.0, 199.9375, 0]"},
            {"a = animate('Spin', Animated.new(0, 0, 10, 10, {'animation_options' => 2})); "
             "[a.turns[0], a.turns[1], a.rotation]",
             "[260.0, 160.0625, 0]"},
            // Below 1 counts as the first option.
            {"a = animate('Spin', Animated.new(0, 0, 10, 10, {'animation_options' => 0})); a.turns[0]", "100.0"},
            // No third direction: the animation's thread ends quietly.
            {"a = animate('Spin', Animated.new(0, 0, 10, 10, {'animation_options' => 3})); "
             "[a.turns, StoppableThread.threads.size]",
             "[[], 0]"},
        });
    });
}

TEST(ObjectAnimationsTest, FadesRunTheirStepsAndFadeOutStopsShortOfClear)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_ANIMATIONS();
        // Fade In reaches both ends, 0.0 and 1.0, in 76 values. Fade Out has one fewer and ends
        // above zero: 3 fits a last value of 1/75, since 255 / 75 is 3.4. Rounding keeps the check
        // free of float noise.
        return RunChecks({
            {"f = animate('Fade In', Animated.new(0, 0, 1, 1, {})).fades; [f.size, f.first, f.last]",
             "[76, 0.0, 1.0]"},
            {"f = animate('Fade Out', Animated.new(0, 0, 1, 1, {})).fades; [f.size, f.first, (f.last * 255).round]",
             "[75, 1.0, 3]"},
        });
    });
}

TEST(ObjectAnimationsTest, FlipNarrowsMirrorsAndWidensAboutEachAxis)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_ANIMATIONS();
        // 100 by 60 at (10, 20): [size and place after the 20 narrowing
        // steps, mirrors, size and place at the end].
        struct Row {
            int option;
            const char* expected;
        };
        // Options 1 and 2 flip about the middle: the width shrinks to 0 at x = 10 + 100 / 2 = 60,
        // or the height at y = 20 + 60 / 2 = 50, and the object ends where it began. The others
        // flip about an edge, so the object ends on its far side: option 3 holds x at 10 and ends
        // at 10 - 100 = -90, and option 4 holds the right edge at 110 and stays there.
        const Row rows[] = {
            {1, "[[0.0, 60], [60.0, 20], [:h], [100, 60], [10, 20]]"},
            {2, "[[100, 0.0], [10, 50.0], [:v], [100, 60], [10, 20]]"},
            {3, "[[0.0, 60], [10, 20], [:h], [100, 60], [-90.0, 20]]"},
            {4, "[[0.0, 60], [110.0, 20], [:h], [100, 60], [110.0, 20]]"},
            {5, "[[100, 0.0], [10, 20], [:v], [100, 60], [10, -40.0]]"},
            {6, "[[100, 0.0], [10, 80.0], [:v], [100, 60], [10, 80.0]]"},
        };
        std::string problems;
        for (const Row& row : rows) {
            // Twenty ticks cover just the narrowing half, so mid catches the object at zero width
            // or height, as size then place; drive then plays the rest. Adding the arrays gives
            // one list of five entries, in the order of the expected text.
            const std::string expression =
                "a = Animated.new(10, 20, 100, 60, {'animation_options' => " + std::to_string(row.option) +
                "}); ObjectAnimationFactory.animation('Flip around axis').animate(a); "
                "20.times { $now += 0.03; run_threads }; mid = [a.extent, a.at]; drive; "
                "mid + [a.mirrors, a.extent, a.at]";
            // Check keeps only pointers, so the text lives in a named string while RunChecks reads
            // it.
            problems += RunChecks({{expression.c_str(), row.expected}});
        }
        // Without an option the flip does nothing: no thread starts and neither size nor mirroring
        // changes. Spin differs, as it takes a value below 1 for its first option.
        problems += RunChecks({
            {"a = Animated.new(10, 20, 100, 60, {}); "
             "[ObjectAnimationFactory.animation('Flip around axis').animate(a), StoppableThread.threads.size, "
             "a.extent, a.mirrors]",
             "[nil, 0, [100, 60], []]"},
        });
        return problems;
    });
}

TEST(ObjectAnimationsTest, ShrinkAndGrowGoesBackTheOtherWayOnItsNextPass)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_ANIMATIONS();
        // One pass shrinks 100 to about 34.2 and stores 1 in animation_options, so the next pass
        // grows the object back to 100.0 and stores 0. The direction therefore outlives the
        // animation in the object's own settings. Keeping the centre puts the corner at (100 -
        // 34.2) / 2 = 32.9, checked as 329 after scaling by ten.
        return RunChecks({
            {"a = animate('Shrink and Grow', Animated.new(0, 0, 100, 100, {})); "
             "[(a.extent[0] * 10).round, a.properties['animation_options']]",
             "[342, 1]"},
            {"a = animate('Shrink and Grow', Animated.new(0, 0, 100, 100, {'animation_repeats' => 2})); "
             "[(a.extent[0] * 10).round, a.properties['animation_options']]",
             "[1000, 0]"},
            // Scaled about its centre.
            {"a = animate('Shrink and Grow', Animated.new(0, 0, 100, 100, {})); a.at.map { |v| (v * 10).round }",
             "[329, 329]"},
        });
    });
}

TEST(ObjectAnimationsTest, RepeatsAndSpeedsReadFromTheObjectsSettings)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_ANIMATIONS();
        // Repeat counts such as 5 and 10 are taken as they are, and 0 stays 0; -1 means 1000
        // passes, and 12, -2 or no setting falls back to 1. Speeds 0, 1 and 2 give the factors
        // 3.0, 1.0 and 0.333, and others give 1. The OneStep checks count real passes to show that
        // animate obeys these numbers. In the slow case 0.074 seconds is too short for a second
        // step, while 0.074 + 0.002 = 0.076 is enough; its thread is then stopped because nothing
        // drives it to the end.
        return RunChecks({
            {"o = ObjectAnimation.new; [nil, 1, 5, 10, 12, 0, -1, -2, -7].map { |r| "
             "o.repeat_amount_for_annotation(Animated.new(0, 0, 1, 1, r.nil? ? {} : {'animation_repeats' => r})) }",
             "[1, 1, 5, 10, 1, 0, 1000, 1, 1]"},
            {"o = ObjectAnimation.new; [nil, 0, 1, 2, 5].map { |s| "
             "o.tick_amount_for_annotation(Animated.new(0, 0, 1, 1, s.nil? ? {} : {'animation_speed' => s})) }",
             "[1, 3.0, 1.0, 0.333, 1]"},
            {"[nil].map { |x| ObjectAnimation.new.tick_amount_for_annotation(x) } + "
             "[ObjectAnimation.new.repeat_amount_for_annotation(nil), ObjectAnimation.new.option_for_annotation(nil)]",
             "[1, 1, 0]"},
            {"OneStep.new.animate(Animated.new(0, 0, 1, 1, {'animation_repeats' => -1})); drive(0.6); $passes",
             "1000"},
            {"OneStep.new.animate(Animated.new(0, 0, 1, 1, {'animation_repeats' => 12})); drive(0.6); $passes",
             "1"},
            {"OneStep.new.animate(Animated.new(0, 0, 1, 1, {'animation_repeats' => 3})); drive(0.6); $passes",
             "3"},
            // Slow: each step waits 0.075 seconds.
            {"a = Animated.new(0, 0, 1, 1, {'animation_speed' => 2}); "
             "ObjectAnimationFactory.animation('Fade In').animate(a); run_threads; n = [a.fades.size]; "
             "$now += 0.074; run_threads; n << a.fades.size; $now += 0.002; run_threads; n << a.fades.size; "
             "StoppableThread.stop_all_threads; n",
             "[1, 1, 2]"},
        });
    });
}

TEST(ObjectAnimationsTest, AnimationsStartOnPageEntryOrClickAsTheObjectAsks)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_ANIMATIONS();
        // The second check reuses $objects from the first, so the two must stay in this order. An
        // animation_occurs of 1 starts on page entry and 0 on a click. After both clicks the first
        // object still has 76 fades, where a second run would have made 152. The unknown type
        // Wobble ends in a NoMethodError, while an empty type is quietly ignored.
        return RunChecks({
            {"on_entry = Animated.new(1, 1, 1, 1, {'animation_type' => 'Fade In', 'animation_occurs' => 1}); "
             "on_click = Animated.new(2, 2, 1, 1, {'animation_type' => 'Fade In', 'animation_occurs' => 0}); "
             "$objects = [on_entry, on_click]; Event.fire_event(:page_entered, {}); drive; "
             "[on_entry.fades.size, on_click.fades.size]",
             "[76, 0]"},
            {"Event.fire_event(:annotation_clicked, {:annotation => $objects[0]}); "
             "Event.fire_event(:annotation_clicked, {:annotation => $objects[1]}); drive; "
             "[$objects[0].fades.size, $objects[1].fades.size]",
             "[76, 76]"},
            {"begin; Animated.new(0, 0, 1, 1, {'animation_type' => 'Wobble'}).demo_animation; :ran; "
             "rescue NoMethodError; :error; end",
             ":error"},
            {"Animated.new(0, 0, 1, 1, {'animation_type' => ''}).demo_animation", "nil"},
        });
    });
}

TEST(ObjectAnimationsTest, AnObjectsRunningAnimationsCanBeStopped)
{
    EXPECT_IN_FRESH_PROCESS([]() -> std::string {
        ON_THE_ANIMATIONS();
        // The stopper is a separate Annotation that shares only the guid, which shows that running
        // animations are found by guid and not by object. Both animations of a stop: its turns no
        // longer grow and its fades stay at 1, while b plays all 76. Animated builds its guid from
        // the starting position, so a and b need different places here. The last check shows that
        // neither stopped nor finished animations stay listed as running.
        return RunChecks({
            {"a = Animated.new(0, 0, 1, 1, {'animation_options' => 1}); b = Animated.new(5, 5, 1, 1, {}); "
             "ObjectAnimationFactory.animation('Spin').animate(a); ObjectAnimationFactory.animation('Fade In').animate(a); "
             "ObjectAnimationFactory.animation('Fade In').animate(b); run_threads; "
             "stopper = Annotation.new; stopper.guid = a.guid; ObjectAnimation.stop_animation_for_annotation(stopper); "
             "turned = a.turns.size; drive; [a.turns.size == turned, a.fades.size, b.fades.size]",
             "[true, 1, 76]"},
            {"ObjectAnimation.running", "{}"},
        });
    });
}

} // namespace
