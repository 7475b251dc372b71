// Turns an add-on's animation options for one object into the Ruby script
// that the animation classes run.
#pragma once

#include "AtlString.h"
#include "json.h"

#include <string>

namespace v1_0_0 {

class AnimationHelper
{
public:
    AnimationHelper() = delete;

    // Options: "type", "direction", "repeats" and "speed" by their names.
    // False for an unknown kind, repeat or speed name, or a guid not of the
    // form objects are given; the script must then not be run.
    static bool getAnimationScript(const json::jobject& options, CAtlStringA guid, CAtlStringA& script);

    // The guid as a Ruby string literal. Guids come from lesson and add-on
    // files, so only "annotation." and letters and digits are taken, and it
    // still goes through the escaping literal helper.
    static bool guidLiteral(const std::string& guid, CAtlStringA& literal);
};

} // namespace v1_0_0
