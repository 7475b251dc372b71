// The add-on API's routes about all loaded add-ons: their descriptions,
// their ids, and selecting one by id. Only restricted add-ons call them.
#pragma once

#include "APIHandler.h"

namespace v1_0_0 {

class Addons : public CAPIHandler
{
public:
    explicit Addons(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    RouteStatus getAddonsList(const json::jobject& params, RouteData& data);
    RouteStatus getAddonIdsList(const json::jobject& params, RouteData& data);
    RouteStatus select(const json::jobject& params, RouteData& data);

    // Selects the add-on for the current document, as both select routes do.
    static RouteStatus SelectAddon(const boost::shared_ptr<CAPIServer>& server, const std::string& id);
};

} // namespace v1_0_0
