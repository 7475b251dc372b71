// What the route units answer and how they read a body: success, a failure
// with its text, and whether a body member holds a value.
#pragma once

#include "IAnnotationChangeListener.h"
#include "INotePageModel.h"
#include "PageShapeCheck.h"
#include "RouteData.h"
#include "json.h"

#include <string>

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

// Whether the answer is the page's refusal of the change.
inline bool PageRefused(HRESULT why)
{
    return IAnnotationChangeListener::IsRefusal(why) || why == INotePageModel::kKeptAsStored;
}

// A change the page refused (it has told the teacher), with its cause.
inline RouteStatus Refused(HRESULT why)
{
    // A page without room for this change may well take a smaller one: what
    // is true is the limit it would pass.
    if (why == IAnnotationChangeListener::kRefusedByPage) {
        const std::wstring most = std::to_wstring(PageShapeLimits().mostPointsPerPage);
        return Fail((L"The change does not fit on the page: a page holds at most " + most +
                     L" points of pen strokes, and the change would take this one past them")
                        .c_str());
    }
    if (why == IAnnotationChangeListener::kStrokeTooLong) {
        const std::wstring most = std::to_wstring(PageShapeLimits().mostPointsPerStroke);
        return Fail((L"The pen stroke is too long for any page: a pen stroke can hold at most " + most + L" points")
                        .c_str());
    }
    if (why == INotePageModel::kKeptAsStored)
        return Fail(L"The page is kept as its file holds it and cannot be changed");
    return Fail(L"The page refused the change");
}

// An object the page did not take: the route's own words for a full page or
// any other failure, and its own cause where no page would take the object
// (a stroke too long) or this page takes no change.
inline RouteStatus NotAdded(HRESULT why, const wchar_t* text)
{
    if (why == IAnnotationChangeListener::kStrokeTooLong || why == INotePageModel::kKeptAsStored)
        return Refused(why);
    return Fail(text);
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
