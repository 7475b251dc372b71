// How pages appear to add-ons: their guids ("page7.svg" is "page.7") and
// their JSON descriptions.
#pragma once

#include "DocumentTypes.h"
#include "json.h"

#include <boost/shared_ptr.hpp>

class INotePageModel;

namespace v1_0_0 {

class PageHelper
{
public:
    PageHelper() = delete;

    static CAtlString getGuidFromPageId(PAGE_ID page);
    // "page.3" is "page3.svg"; any text converts, so callers that accept
    // other words ("current") recognise them first.
    static CAtlString getPageIdFromGuid(const CAtlString& guid);
    // "guid", "name", "height", "width", "usedHeight", "zoom", "fill" and
    // "index"; an empty string value without a page, a document or its page
    // list.
    static json::jobject getJSONForPage(const boost::shared_ptr<INotePageModel>& page);
};

} // namespace v1_0_0
