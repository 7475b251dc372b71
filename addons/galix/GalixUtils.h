// Two small "1.0.0" handlers of the content add-on that only acknowledge
// what they receive: "/GalixUtils/SetLocale" (the program's language does
// not change) and "/usagetracking/" events (neither stored nor sent).
#pragma once

#include "APIHandler.h"

namespace v1_0_0 {
namespace Galix {

class Utils : public CAPIHandler
{
public:
    explicit Utils(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;
    static RouteStatus DoSetLocale(const json::jobject& parameters, RouteData& data);
};

class GalixUsageTracking : public CAPIHandler
{
public:
    explicit GalixUsageTracking(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;
    static RouteStatus PostUsageTracking(const json::jobject& parameters, RouteData& data);
    // How many parameter entries of the four known types the body holds.
    static int CountParameters(const json::jobject& body);
};

} // namespace Galix
} // namespace v1_0_0
