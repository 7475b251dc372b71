// The pieces of v1_0_0::Events' event texts: each event is one
// {"eventName", "eventData"} object built with the JSON library, so that a
// guid, a text or an odd number cannot break or extend it.
#pragma once

#include "FOMInterface.h"
#include "json.h"

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"

#include "format.h"
#include "stringbuffer.h"

#include <cmath>
#include <string>

namespace v1_0_0 {
namespace eventtext {

inline json::jobject Event(const char* name)
{
    json::jobject event = json::parse("{}");
    event["eventName"] = json::jobject(name);
    return event;
}

inline json::jobject Event(const char* name, const json::jobject& data)
{
    json::jobject event = Event(name);
    event["eventData"] = data;
    return event;
}

inline json::jobject Object()
{
    return json::parse("{}");
}

inline json::jobject Array()
{
    return json::parse("[]");
}

inline Tallix::StringBuffer TextOf(const json::jobject& event)
{
    return Tallix::StringBuffer(event.toString().c_str());
}

inline Tallix::StringBuffer IdOf(const CAtlString& id)
{
    return Tallix::StringBuffer(json::jobject(id).stringValue().c_str());
}

// A number as the board writes it: whole numbers without decimals. Values
// that are no number become null, which every JSON reader takes.
inline json::jobject Number(double value)
{
    if (!std::isfinite(value)) {
        json::jobject none;
        none.setNull();
        return none;
    }
    std::string text;
    Tallix::FormatDouble(value).toUTF8String(text);
    return json::parse(text);
}

inline boost::shared_ptr<INotePageModel> PageModel(const PAGE_ID& page)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    return pages ? pages->GetPageModel(page) : nullptr;
}

inline bool ReadGuid(IAnnotation4Base* object, CAtlString& guid)
{
    CStringProp property(PROPID_GUID);
    if (!object || FAILED(object->GetProperty(&property)))
        return false;
    guid = property.m_value;
    return true;
}

} // namespace eventtext
} // namespace v1_0_0
