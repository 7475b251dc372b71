#include "FSSDKAddons.h"

// The add-on handler that these forward to joins the server with the
// add-on packages; until then no server has one and the defaults stand.

namespace FSSDK {

const CAtlString Addons::AddonUIManagerId(L"com.folioset.addons.manager");
const CAtlString Addons::AddonUIHeaderId(L"com.folioset.addons.header");
const CAtlString Addons::AddonGalixId(L"com.folioset.addons.galix");

bool Addons::GetGalixAddonId(CAtlString& id)
{
    id = AddonGalixId;
    return true;
}

bool Addons::HasAddon(const CAtlString&)
{
    return false;
}

void Addons::selectAddonWithId(CAtlString) {}

void Addons::setSelectedAddonId(CAtlString) {}

CAtlString Addons::getSelectedAddonId()
{
    return CAtlString();
}

boost::signals2::connection Addons::ListenOnDropStateChanged(const DropStateSlot&)
{
    return boost::signals2::connection();
}

void Addons::SetDropState(const CAtlString&, int) {}

bool Addons::GetDropState(const CAtlString&, int&)
{
    return false;
}

bool Addons::GetAddonIcon(const CAtlString&, COrvelFilePath&)
{
    return false;
}

bool Addons::GetAddonUrl(const CAtlString&, CAtlString&)
{
    return false;
}

bool Addons::GetAddonsList(std::set<CAtlString>&)
{
    return false;
}

bool Addons::LoadAddon(const COrvelFilePath&)
{
    return false;
}

bool Addons::LoadAddonsForNewDocument()
{
    return false;
}

} // namespace FSSDK
