// The add-on API's routes about one add-on: the calling add-on selects
// itself or asks whether it is selected; a restricted add-on reads any
// loaded add-on's description and sets its drop state.
#pragma once

#include "APIHandler.h"

namespace v1_0_0 {

class Addon : public CAPIHandler
{
public:
    explicit Addon(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    RouteStatus select(const json::jobject& params, RouteData& data);
    RouteStatus isSelected(const json::jobject& params, RouteData& data);
    RouteStatus getAddon(const json::jobject& params, RouteData& data);
    RouteStatus setDropState(const json::jobject& params, RouteData& data);

    // "Copy" 1, "Move" 2, anything else 0.
    static int DropStateOf(const json::jobject& body);
};

} // namespace v1_0_0
