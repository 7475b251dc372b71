// Add-ons ask for object animations with options of their own making, for
// objects whose guids come from lesson and add-on files: the first line of
// the bytes is the guid, the rest the JSON options. A script that is built
// names the guid only as one string literal that reads back as the guid,
// and has nothing that Ruby would run inside a double-quoted literal.
#include "FuzzSupport.h"

#include "AnimationHelper.h"
#include "json.h"

#include <regex>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSupport::LineAndRest input = FuzzSupport::SplitFirstLine(data, size);
    const std::string& guid = input.line;
    const json::jobject options = json::parse(input.rest);

    CAtlStringA literal;
    const bool taken = v1_0_0::AnimationHelper::guidLiteral(guid, literal);
    static const std::regex kGuid("^annotation\\.[A-Za-z0-9]+$");
    FuzzSupport::Check(taken == std::regex_match(guid, kGuid), "a guid not of the objects' form was taken");
    if (taken)
        FuzzSupport::Check(std::string(literal.GetString()) == "\"" + guid + "\"", "the literal is not the guid");

    CAtlStringA script;
    if (!v1_0_0::AnimationHelper::getAnimationScript(options, guid.c_str(), script))
        return 0;
    const std::string built(script.GetString());
    FuzzSupport::Check(taken, "a script was built for a refused guid");
    FuzzSupport::Check(built.rfind("anim = ", 0) == 0, "the script does not start with its animation");
    FuzzSupport::Check(built.find("#{") == std::string::npos, "the script interpolates");
    FuzzSupport::Check(built.find('\n') == std::string::npos, "the script has a second line");
    const std::string tail = "ann.guid = \"" + guid + "\";anim.animate(ann);";
    FuzzSupport::Check(built.size() >= tail.size() && built.compare(built.size() - tail.size(), tail.size(), tail) == 0,
                       "the script does not end by animating the object");
    return 0;
}
