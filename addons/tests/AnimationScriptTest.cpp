/*
 * Checks how animation options given as JSON become one line of Ruby, first by calling the script
 * builder directly and then through the animation start route. The direct tests compare whole
 * scripts, put together from the fragments below, so a change of wording or order in the builder
 * shows up here. The route test puts a recording engine in place of Ruby and looks at what reached
 * it.
 */
#include "ObjectRoutesFixture.h"

#include "AnimationHelper.h"
#include "AnimationUIController.h"

namespace {

using v1_0_0::AnimationHelper;

const char kGuid[] = "annotation.AB12";

// Folds a refusal into the text "<refused>", so one table can hold both built and refused cases;
// callers that need the bare result pass ok.
std::string Script(const std::string& options, const char* guid = kGuid, bool* ok = nullptr)
{
    CAtlStringA script;
    const bool built = AnimationHelper::getAnimationScript(json::parse(options), guid, script);
    if (ok)
        *ok = built;
    return built ? std::string(script.GetString()) : std::string("<refused>");
}

const std::string kRepeat = "anim.class.send(:define_method, :repeat_amount_for_annotation, Proc.new {|a| ";
const std::string kTick = "anim.class.send(:define_method, :tick_amount_for_annotation, Proc.new {|a| ";
const std::string kOption = "anim.class.send(:define_method, :option_for_annotation, Proc.new {|a| ";
const std::string kAnimate = "ann = Annotation.new; ann.guid = \"annotation.AB12\";anim.animate(ann);";

// The name tables live with the server.
class AnimationRoute : public ObjectRoutes
{
};

TEST_F(AnimationRoute, OptionsBecomeOneStatementEach)
{
    // The place of a direction in this list, counted from one, is the option number in the script:
    // "From right" is second and gives "2; });". It has to be registered before the Fly In cases
    // are built.
    Scripting::GetAnimationUIController()->SetOptionsForAnimation(L"Fly In", {L"From left", L"From right"});
    struct Case {
        const char* options;
        std::string script;
    } cases[] = {
        {"{\"type\":\"Fade In\",\"repeats\":\"Once\",\"speed\":\"Normal\"}",
         "anim = FadeInAnimation.new;" + kRepeat + "1; });" + kTick + "1.000000; });" + kAnimate},
        {"{\"type\":\"Fly In\",\"direction\":\"From right\",\"repeats\":\"Forever\",\"speed\":\"Slow\"}",
         "anim = FlyInAnimation.new;" + kOption + "2; });" + kRepeat + "100000; });" + kTick + "0.333000; });" +
             kAnimate},
        // An unknown direction sets no option.
        {"{\"type\":\"Fly In\",\"direction\":\"Upwards\",\"repeats\":\"Until the object is clicked\","
         "\"speed\":\"Fast\"}",
         "anim = FlyInAnimation.new;" + kRepeat + "100000; });" + kTick + "3.000000; });" + kAnimate},
        {"{\"type\":\"fade in\",\"repeats\":\"Once\",\"speed\":\"Normal\"}", "<refused>"},
        {"{\"type\":\"Spin\",\"speed\":\"Normal\"}", "<refused>"},
        {"{\"type\":\"Spin\",\"repeats\":\"Twice\"}", "<refused>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.script, Script(c.options)) << c.options;
}

TEST_F(AnimationRoute, AGuidThatCouldRunCodeIsRefused)
{
    // Repeats and speed are both given here, as their lack alone gets Spin refused in the table
    // above. The guid ends up inside a double-quoted Ruby string, where a quote would end the
    // string and #{} would be evaluated.
    const char* options = "{\"type\":\"Spin\",\"repeats\":\"Once\",\"speed\":\"Fast\"}";
    for (const char* guid : {"annotation.x#{system('id')}", "annotation.a\";system('id');\"", "annotation.",
                             "page.1", "annotation.ab\ncd"}) {
        // Starts as true, so the check passes only if the builder's refusal was really written to
        // it.
        bool ok = true;
        Script(options, guid, &ok);
        EXPECT_FALSE(ok) << guid;
    }
}

TEST_F(AnimationRoute, ABodyAnimationRunsItsScriptAndBadOptionsRunNothing)
{
    // Registers itself as the engine on construction and unregisters when it goes, so it must
    // exist before the first request.
    CRecordingRubyEngine ruby;
    const std::string guid = Put(0, FromXml(kTriangle));
    boost::shared_ptr<Tallix::Message> bad = Send(
        Tallix::Methods::POST, guid + "/animation/start", "{\"animation\":{\"type\":\"Wobble\",\"repeats\":\"Once\"}}");
    EXPECT_EQ(500, bad->StatusCode);
    EXPECT_EQ("Unable to setup the script for the animation", Text(bad));
    ASSERT_EQ(200, Send(Tallix::Methods::POST, guid + "/animation/start",
                        "{\"animation\":{\"type\":\"Fade Out\",\"repeats\":\"Twice\",\"speed\":\"Normal\"}}")
                       ->StatusCode);
    // One script after two requests shows that the refused one ran nothing and the good one ran
    // once.
    ASSERT_EQ(1u, ruby.scripts.size());
    EXPECT_EQ(0u, ruby.scripts[0].find("anim = FadeOutAnimation.new;"));
    EXPECT_NE(std::string::npos, ruby.scripts[0].find("ann.guid = \"" + guid + "\";anim.animate(ann);"));
}

} // namespace
