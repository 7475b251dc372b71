// What the route units answer and how they read a body: success, a failure
// with its text, and whether a body member holds a value.
#pragma once

#include "RouteData.h"
#include "json.h"

namespace v1_0_0 {
namespace answers {

inline RouteStatus Ok()
{
    return RouteStatus(200, CAtlString());
}

inline RouteStatus Fail(const wchar_t* text)
{
    return RouteStatus(500, CAtlString(text));
}

// A member that is there and neither undefined nor null.
inline bool Given(const json::jobject& object, const char* key)
{
    if (!object.isObject() || !object.hasProperty(key))
        return false;
    const json::jobject value = object.item(key);
    return !value.isUndefined() && !value.isNull();
}

} // namespace answers
} // namespace v1_0_0
