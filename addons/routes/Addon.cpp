#include "Addon.h"

#include "AddonHelper.h"
#include "AddonHandler.h"
#include "Addons.h"
#include "APIServer.h"

#include "utf8utils.h"

namespace v1_0_0 {

namespace {

CAtlString Wide(const std::string& utf8)
{
    return MakeWideStringFromUTF8String(CAtlStringA(utf8.c_str()));
}

} // namespace

Addon::Addon(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/addon/select/"),
                  [this](const json::jobject& params, RouteData& data) { return select(params, data); },
                  kRouteJson | kRouteAddonAccess);
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/addon/selected/"),
                  [this](const json::jobject& params, RouteData& data) { return isSelected(params, data); },
                  kRouteJson | kRouteAddonAccess);
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/addon/[id]/"),
                  [this](const json::jobject& params, RouteData& data) { return getAddon(params, data); },
                  kRouteJson | kRouteRestrictedAccess);
    internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/addon/[id]/dropState/"),
                  [this](const json::jobject& params, RouteData& data) { return setDropState(params, data); },
                  kRouteJson | kRouteRestrictedAccess);
}

bool Addon::canRoute()
{
    return true;
}

Tallix::StringBuffer Addon::Path()
{
    return Tallix::StringBuffer("/addon/.*");
}

int Addon::DropStateOf(const json::jobject& body)
{
    if (!body || body.isNumeric() || body.isObject())
        return 0;
    if (body.stringValue() == "Copy")
        return 1;
    if (body.stringValue() == "Move")
        return 2;
    return 0;
}

RouteStatus Addon::select(const json::jobject& params, RouteData&)
{
    return Addons::SelectAddon(m_pServer, params["_HOSTGUID"].stringValue());
}

RouteStatus Addon::isSelected(const json::jobject& params, RouteData& data)
{
    const boost::shared_ptr<CAddonHandler> handler = m_pServer ? m_pServer->GetAddonHandler() : nullptr;
    const CAtlString selected = handler ? handler->getSelectedAddonId() : CAtlString();
    data.result = json::jobject(!selected.IsEmpty() && selected == Wide(params["_HOSTGUID"].stringValue()));
    return RouteStatus(200, CAtlString());
}

RouteStatus Addon::getAddon(const json::jobject& params, RouteData& data)
{
    const boost::shared_ptr<CAddonHandler> handler = m_pServer ? m_pServer->GetAddonHandler() : nullptr;
    data.result = AddonHelper().getJSONForAddon(Wide(params["id"].stringValue()), handler);
    return RouteStatus(200, CAtlString());
}

RouteStatus Addon::setDropState(const json::jobject& params, RouteData& data)
{
    const boost::shared_ptr<CAddonHandler> handler = m_pServer ? m_pServer->GetAddonHandler() : nullptr;
    if (handler)
        handler->SetDropState(Wide(params["id"].stringValue()), DropStateOf(data.body));
    return RouteStatus(200, CAtlString());
}

} // namespace v1_0_0
