#include "GalixUtils.h"

#include "UnixWinEmul.h"

namespace v1_0_0 {
namespace Galix {

Utils::Utils(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/GalixUtils/SetLocale"), &Utils::DoSetLocale,
                  kRouteRestrictedAccess | kRouteJson);
}

bool Utils::canRoute()
{
    return true;
}

Tallix::StringBuffer Utils::Path()
{
    return Tallix::StringBuffer("/GalixUtils/.*");
}

RouteStatus Utils::DoSetLocale(const json::jobject&, RouteData& data)
{
    const json::jobject& body = data.body;
    if (!body["locale"])
        return RouteStatus(500, CAtlString(L"\"locale\" not found"));
    return RouteStatus(200, CAtlString());
}

GalixUsageTracking::GalixUsageTracking(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/usagetracking/[eventType]/[accessMethod]"),
                  &GalixUsageTracking::PostUsageTracking, kRouteRestrictedAccess | kRouteJson);
}

bool GalixUsageTracking::canRoute()
{
    return true;
}

Tallix::StringBuffer GalixUsageTracking::Path()
{
    return Tallix::StringBuffer("/usagetracking/.*");
}

int GalixUsageTracking::CountParameters(const json::jobject& body)
{
    const json::jobject params = body["params"];
    int known = 0;
    for (int i = 0; params && i < params.length(); ++i) {
        const json::jobject entry = params[i];
        const int id = entry[0].intValue();
        const std::string type = entry[1].stringValue();
        const json::jobject value = entry[2];
        (void)id;
        if (type == "s") {
            ATLTRACE("usage %d: %s\n", id, value.stringValue().c_str());
        } else if (type == "i") {
            ATLTRACE("usage %d: %d\n", id, value.intValue());
        } else if (type == "[s" || type == "[i") {
            for (int v = 0; v < value.length(); ++v)
                ATLTRACE("usage %d: %s\n", id, value[v].toString().c_str());
        } else {
            continue;
        }
        ++known;
    }
    return known;
}

RouteStatus GalixUsageTracking::PostUsageTracking(const json::jobject& parameters, RouteData& data)
{
    const int eventType = json::jobject(parameters["eventType"].stringValue()).intValue();
    const int accessMethod = json::jobject(parameters["accessMethod"].stringValue()).intValue();
    ATLTRACE("usage event %d by %d\n", eventType, accessMethod);
    (void)eventType;
    (void)accessMethod;
    CountParameters(data.body);
    return RouteStatus(200, CAtlString());
}

} // namespace Galix
} // namespace v1_0_0
