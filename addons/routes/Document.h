// The add-on API's page list: the pages with their JSON and guids, the
// current page, and turning to the next or previous page.
#pragma once

#include "APIHandler.h"

namespace v1_0_0 {

class Document : public CAPIHandler
{
public:
    explicit Document(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    static RouteStatus getPagesList(const json::jobject& parameters, RouteData& data);
    static RouteStatus getPageIdsList(const json::jobject& parameters, RouteData& data);
    static RouteStatus getCurrentPageID(const json::jobject& parameters, RouteData& data);
    static RouteStatus viewNextPage(const json::jobject& parameters, RouteData& data);
    static RouteStatus viewPreviousPage(const json::jobject& parameters, RouteData& data);
};

} // namespace v1_0_0
