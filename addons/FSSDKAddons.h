// What the add-on tab and the add-on web view ask of the add-on server's
// add-on handler. Without a server, or before its add-on handler exists,
// every answer is the default one: no add-ons, nothing selected.
#pragma once

#include "AtlString.h"

#include <boost/signals2/connection.hpp>
#include <boost/signals2/slot.hpp>

#include <set>

class COrvelFilePath;

namespace FSSDK {

class Addons
{
public:
    typedef boost::signals2::slot<void(const CAtlString&)> DropStateSlot;

    // The built-in add-ons: the add-on manager, the header interface and
    // the content add-on.
    static const CAtlString AddonUIManagerId;
    static const CAtlString AddonUIHeaderId;
    static const CAtlString AddonGalixId;

    // Always answers the content add-on's id.
    static bool GetGalixAddonId(CAtlString& id);
    static bool HasAddon(const CAtlString& id);
    static void selectAddonWithId(CAtlString id);
    static void setSelectedAddonId(CAtlString id);
    static CAtlString getSelectedAddonId();
    static boost::signals2::connection ListenOnDropStateChanged(const DropStateSlot& slot);
    static void SetDropState(const CAtlString& id, int state);
    static bool GetDropState(const CAtlString& id, int& state);
    static bool GetAddonIcon(const CAtlString& id, COrvelFilePath& icon);
    static bool GetAddonUrl(const CAtlString& id, CAtlString& url);
    static bool GetAddonsList(std::set<CAtlString>& ids);
    static bool LoadAddon(const COrvelFilePath& package);
    static bool LoadAddonsForNewDocument();

private:
    Addons() = delete;
};

} // namespace FSSDK
