#include "AnimationHelper.h"

#include "EnumStringHelper.h"
#include "FOMInterface.h"

#include "RubyStringLiteral.h"

#include "AtlContainers.h"
#include "stringbuffer.h"

#include <regex>

namespace v1_0_0 {

namespace {

struct Kind {
    const char* name;
    const char* statement;
};

const Kind kKinds[] = {
    {"Fly In", "anim = FlyInAnimation.new;"},
    {"Fly Out", "anim = FlyOutAnimation.new;"},
    {"Fade In", "anim = FadeInAnimation.new;"},
    {"Fade Out", "anim = FadeOutAnimation.new;"},
    {"Flip around axis", "anim = FlipAnimation.new;"},
    {"Shrink and Grow", "anim = ShrinkGrowAnimation.new;"},
    {"Spin", "anim = SpinAnimation.new;"},
};

// "Forever" and "until clicked" run as long as anyone watches.
const int kEndlessRepeats = 100000;
const float kTicks[] = {3.0f, 1.0f, 0.333f};

} // namespace

bool AnimationHelper::guidLiteral(const std::string& guid, CAtlStringA& literal)
{
    static const std::regex kGuid("^annotation\\.[A-Za-z0-9]+$");
    if (!std::regex_match(guid, kGuid))
        return false;
    literal = Scripting::RubyStringLiteral(guid.c_str());
    return true;
}

bool AnimationHelper::getAnimationScript(const json::jobject& options, CAtlStringA guid, CAtlStringA& script)
{
    script = CAtlStringA();
    const std::string type = options.item("type").stringValue();
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds) {
        if (type == k.name)
            kind = &k;
    }
    if (!kind)
        return false;
    script += kind->statement;

    CAtlArray<CAtlString> names;
    const CAtlString kindName = Tallix::StringBuffer(type.c_str()).CreateCAtlString();
    FOMInterface::GetAvailableOptionsForAnimation(kindName, names);
    const CAtlString direction = Tallix::StringBuffer(options.item("direction").stringValue().c_str()).CreateCAtlString();
    for (size_t i = 0; options.hasProperty("direction") && i < names.GetCount(); ++i) {
        if (names[i] == direction) {
            CAtlStringA statement;
            statement.Format("anim.class.send(:define_method, :option_for_annotation, Proc.new {|a| %d; });",
                             static_cast<int>(i + 1));
            script += statement;
            break;
        }
    }

    int repeats = 0;
    if (!EnumStringHelper::getAnimationRepeatForString(options.item("repeats").stringValue(), repeats))
        return false;
    if (repeats == -1 || repeats == -2)
        repeats = kEndlessRepeats;
    CAtlStringA statement;
    statement.Format("anim.class.send(:define_method, :repeat_amount_for_annotation, Proc.new {|a| %d; });", repeats);
    script += statement;

    int speed = 0;
    if (!EnumStringHelper::getAnimationSpeedForString(options.item("speed").stringValue(), speed))
        return false;
    const float ticks = speed >= 0 && speed <= 2 ? kTicks[speed] : 1.0f;
    statement.Format("anim.class.send(:define_method, :tick_amount_for_annotation, Proc.new {|a| %f; });",
                     static_cast<double>(ticks));
    script += statement;

    CAtlStringA literal;
    if (!guidLiteral(guid.GetString(), literal))
        return false;
    statement.Format("ann = Annotation.new; ann.guid = %s;anim.animate(ann);", literal.GetString());
    script += statement;
    return true;
}

} // namespace v1_0_0
