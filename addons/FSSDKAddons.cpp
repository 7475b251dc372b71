#include "FSSDKAddons.h"

#include "APIServer.h"
#include "AddonHandler.h"
#include "FSSDKServer.h"

namespace FSSDK {

namespace {

// The running server's add-on handler, or null: then every facade gives its
// default answer.
boost::shared_ptr<CAddonHandler> handler()
{
    const boost::shared_ptr<CAPIServer> server = Server::Current();
    return server ? server->GetAddonHandler() : boost::shared_ptr<CAddonHandler>();
}

} // namespace

const CAtlString Addons::AddonUIManagerId(L"com.folioset.addons.manager");
const CAtlString Addons::AddonUIHeaderId(L"com.folioset.addons.header");
const CAtlString Addons::AddonGalixId(L"com.folioset.addons.galix");

bool Addons::GetGalixAddonId(CAtlString& id)
{
    id = AddonGalixId;
    return true;
}

bool Addons::HasAddon(const CAtlString& id)
{
    const boost::shared_ptr<CAddonHandler> addons = handler();
    return addons && addons->hasAddon(id);
}

void Addons::selectAddonWithId(CAtlString id)
{
    if (const boost::shared_ptr<CAddonHandler> addons = handler())
        addons->selectAddon(id);
}

void Addons::setSelectedAddonId(CAtlString id)
{
    if (const boost::shared_ptr<CAddonHandler> addons = handler())
        addons->setSelectedAddonId(id);
}

CAtlString Addons::getSelectedAddonId()
{
    const boost::shared_ptr<CAddonHandler> addons = handler();
    return addons ? addons->getSelectedAddonId() : CAtlString();
}

boost::signals2::connection Addons::ListenOnDropStateChanged(const DropStateSlot& slot)
{
    const boost::shared_ptr<CAddonHandler> addons = handler();
    return addons ? addons->ListenOnDropStateChanged(slot) : boost::signals2::connection();
}

void Addons::SetDropState(const CAtlString& id, int state)
{
    if (const boost::shared_ptr<CAddonHandler> addons = handler())
        addons->SetDropState(id, state);
}

bool Addons::GetDropState(const CAtlString& id, int& state)
{
    const boost::shared_ptr<CAddonHandler> addons = handler();
    return addons && addons->GetDropState(id, state);
}

bool Addons::GetAddonIcon(const CAtlString& id, COrvelFilePath& icon)
{
    const boost::shared_ptr<CAddonHandler> addons = handler();
    return addons && addons->getAddonIcon(id, icon);
}

bool Addons::GetAddonUrl(const CAtlString& id, CAtlString& url)
{
    const boost::shared_ptr<CAddonHandler> addons = handler();
    return addons && addons->getAddonUrl(id, url);
}

bool Addons::GetAddonsList(std::set<CAtlString>& ids)
{
    const boost::shared_ptr<CAddonHandler> addons = handler();
    return addons && addons->getAddonsList(ids);
}

bool Addons::LoadAddon(const COrvelFilePath& package)
{
    const boost::shared_ptr<CAddonHandler> addons = handler();
    return addons && addons->loadAddonFromPackage(package);
}

bool Addons::LoadAddonsForNewDocument()
{
    const boost::shared_ptr<CAddonHandler> addons = handler();
    return addons && addons->loadAddonsForNewDocument();
}

} // namespace FSSDK
