#include "Addons.h"

#include "AddonHelper.h"
#include "AddonHandler.h"
#include "APIServer.h"

#include "utf8utils.h"

#include <set>

namespace v1_0_0 {

namespace {

boost::shared_ptr<CAddonHandler> HandlerOf(const boost::shared_ptr<CAPIServer>& server)
{
    return server ? server->GetAddonHandler() : boost::shared_ptr<CAddonHandler>();
}

// The loaded add-ons' ids in ascending order; false without a handler or
// a set for the current document.
bool LoadedIds(const boost::shared_ptr<CAddonHandler>& handler, std::set<CAtlString>& ids)
{
    return handler && handler->getAddonsList(ids);
}

std::string Utf8(const CAtlString& text)
{
    return std::string(static_cast<const char*>(MakeUTF8StringFromUnicodeString(text)));
}

const wchar_t kNoList[] = L"Unable to get the list of addons";

} // namespace

Addons::Addons(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/addons/list/"),
                  [this](const json::jobject& params, RouteData& data) { return getAddonsList(params, data); },
                  kRouteJson | kRouteRestrictedAccess);
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/addons/list/ids"),
                  [this](const json::jobject& params, RouteData& data) { return getAddonIdsList(params, data); },
                  kRouteJson | kRouteRestrictedAccess);
    internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/addons/[id]/select/"),
                  [this](const json::jobject& params, RouteData& data) { return select(params, data); },
                  kRouteJson | kRouteRestrictedAccess);
}

bool Addons::canRoute()
{
    return true;
}

Tallix::StringBuffer Addons::Path()
{
    return Tallix::StringBuffer("/addons/.*");
}

RouteStatus Addons::SelectAddon(const boost::shared_ptr<CAPIServer>& server, const std::string& id)
{
    const boost::shared_ptr<CAddonHandler> handler = HandlerOf(server);
    if (!handler || !handler->selectAddon(MakeWideStringFromUTF8String(CAtlStringA(id.c_str()))))
        return RouteStatus(500, CAtlString(L"Unable to select the addon"));
    return RouteStatus(200, CAtlString());
}

RouteStatus Addons::getAddonsList(const json::jobject&, RouteData& data)
{
    const boost::shared_ptr<CAddonHandler> handler = HandlerOf(m_pServer);
    std::set<CAtlString> ids;
    if (!LoadedIds(handler, ids))
        return RouteStatus(500, CAtlString(kNoList));
    AddonHelper helper;
    for (const CAtlString& id : ids)
        data.result[Utf8(id)] = helper.getJSONForAddon(id, handler);
    return RouteStatus(200, CAtlString());
}

RouteStatus Addons::getAddonIdsList(const json::jobject&, RouteData& data)
{
    std::set<CAtlString> ids;
    if (!LoadedIds(HandlerOf(m_pServer), ids))
        return RouteStatus(500, CAtlString(kNoList));
    for (const CAtlString& id : ids)
        data.result.push(json::jobject(id));
    return RouteStatus(200, CAtlString());
}

RouteStatus Addons::select(const json::jobject& params, RouteData&)
{
    return SelectAddon(m_pServer, params["id"].stringValue());
}

} // namespace v1_0_0
