// The start-animation route's scripts run on the embedded interpreter, with
// animation classes that only note what an animation would read.
#include "ObjectRoutesFixture.h"

#include "AnimationUIController.h"
#include "Scripting.h"

#include "ruby_util.h"

#include <string>

namespace {

// Each animation kind notes its class, the object's guid and the option,
// repeats and tick that its class answers for the object.
const char kStubs[] = R"(
$noted = []
# Made anew for each test, so no answer of an earlier one is left on a class.
class Annotation
  attr_reader :id
  def guid=(value)
    @id = value
  end
end
class StubAnimation
  def animate(a)
    option = respond_to?(:option_for_annotation) ? option_for_annotation(a) : '-'
    $noted << [self.class.name, a.id, option, repeat_amount_for_annotation(a), tick_amount_for_annotation(a)].join(' ')
  end
end
%w[FlyInAnimation FlyOutAnimation FadeInAnimation FadeOutAnimation FlipAnimation ShrinkGrowAnimation
   SpinAnimation].each do |name|
  Object.send(:remove_const, name) if Object.const_defined?(name)
  Object.const_set(name, Class.new(StubAnimation))
end
)";

// Runs what the routes hand the engine; a script Ruby cannot run fails the
// test.
class CEmbeddedRuby : public Scripting::IRubyEngine
{
public:
    // Registering in the constructor and clearing in the destructor ties the global engine pointer
    // to this object's life, so no script can be sent to an engine that has gone.
    CEmbeddedRuby() { Scripting::SetRubyEngine(this); }
    ~CEmbeddedRuby() override { Scripting::SetRubyEngine(nullptr); }
    IFoliosetDocument* Start() override { return nullptr; }
    void Stop() override {}
    void Run(const char* script) override
    {
        int state = 0;
        // The protected form turns a Ruby exception into a non-zero state; a plain evaluation
        // would jump out past the C++ frames.
        rb_eval_string_protect(script, &state);
        if (state) {
            // The message is read before the error is cleared, and clearing it keeps one failed
            // script from showing up in later evaluations.
            VALUE error = rb_funcall(rb_errinfo(), rb_intern("full_message"), 0);
            rb_set_errinfo(Qnil);
            ADD_FAILURE() << std::string(RSTRING_PTR(error), RSTRING_LEN(error)) << "\n" << script;
        }
    }

    static std::string Noted()
    {
        // Joins the notes and empties the list, so a call returns only what was noted since the
        // last one. The text is kept in t because the value of the script is its last expression.
        // Two runs would give two notes joined by '|', so comparing with a single note also proves
        // that only one animation ran.
        VALUE text = RUBY_CPP::eval_string("t = $noted.join('|'); $noted.clear; t");
        return std::string(RSTRING_PTR(text), RSTRING_LEN(text));
    }
};

class AnimationOnRuby : public ObjectRoutes
{
protected:
    void SetUp() override
    {
        ObjectRoutes::SetUp();
        RUBY_CPP::eval_string(kStubs);
        // The order matters: the notes expected below carry 1 for "From left" and 2 for "From
        // right", their places in this list counted from one.
        Scripting::GetAnimationUIController()->SetOptionsForAnimation(L"Fly In", {L"From left", L"From right"});
        guid = Put(0, FromXml(kTriangle));
    }

    // The animation is put into the body as it stands, so it must already be a JSON object, not a
    // bare name. The result is the route's status alone; a script that Ruby rejects is reported by
    // Run instead.
    int Start(const std::string& animation)
    {
        return Send(Tallix::Methods::POST, guid + "/animation/start", "{\"animation\":" + animation + "}")
            ->StatusCode;
    }

    // Built with the fixture, so the engine is in place before SetUp and before any request.
    CEmbeddedRuby ruby;
    std::string guid;
};

TEST_F(AnimationOnRuby, EachKindRunsItsClassWithTheOptionsAsked)
{
    // "%s" stands for the guid and "-" for a class that has no option method. "Once" is noted as 1
    // and "Twice" as 2, while "Forever" and "Until the object is clicked" both give 100000. Slow,
    // Normal and Fast give ticks of 0.333, 1.0 and 3.0.
    struct Case {
        const char* animation;
        const char* noted;
    } cases[] = {
        {R"({"type":"Fly In","direction":"From right","repeats":"Forever","speed":"Slow"})",
         "FlyInAnimation %s 2 100000 0.333"},
        {R"({"type":"Fly Out","repeats":"Once","speed":"Fast"})", "FlyOutAnimation %s - 1 3.0"},
        {R"({"type":"Fade In","repeats":"Twice","speed":"Normal"})", "FadeInAnimation %s - 2 1.0"},
        {R"({"type":"Fade Out","repeats":"Once","speed":"Normal"})", "FadeOutAnimation %s - 1 1.0"},
        {R"({"type":"Flip around axis","repeats":"Once","speed":"Normal"})", "FlipAnimation %s - 1 1.0"},
        {R"({"type":"Shrink and Grow","repeats":"Once","speed":"Normal"})", "ShrinkGrowAnimation %s - 1 1.0"},
        {R"({"type":"Spin","repeats":"Until the object is clicked","speed":"Fast"})",
         "SpinAnimation %s - 100000 3.0"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(200, Start(c.animation)) << c.animation;
        std::string expected = c.noted;
        expected.replace(expected.find("%s"), 2, guid);
        EXPECT_EQ(expected, CEmbeddedRuby::Noted()) << c.animation;
    }
}

TEST_F(AnimationOnRuby, TheAnswersStayOnTheClassForItsLaterAnimations)
{
    ASSERT_EQ(200, Start(R"({"type":"Fly In","direction":"From left","repeats":"Twice","speed":"Fast"})"));
    // Drops the note of the started animation, so the comparison below sees only the later one.
    CEmbeddedRuby::Noted();
    // Any later animation of the kind, however it was made, answers the same.
    RUBY_CPP::eval_string("a = Annotation.new; a.guid = 'annotation.other'; FlyInAnimation.new.animate(a)");
    EXPECT_EQ("FlyInAnimation annotation.other 1 2 3.0", CEmbeddedRuby::Noted());
}

} // namespace
