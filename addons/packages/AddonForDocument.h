// The add-ons loaded for one document: their definitions by id, the working
// folder their packages are copied into, and the one selected for the
// document. The add-on handler serialises every access to it.
#pragma once

#include "AtlString.h"
#include "orvelfileutils.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>

struct AddonDefinition;

class CAddonForDocument
{
public:
    typedef std::map<CAtlString, boost::shared_ptr<AddonDefinition>> AddonMap;

    CAddonForDocument();
    // Leaves younger working copies on disk; day-old ones are removed.
    ~CAddonForDocument();

    // The current document's id, or empty text without one.
    static CAtlString GetDocumentId();

    const COrvelDirectoryPath& GetFolder() const { return folder; }
    AddonMap& getAddons() { return addons; }
    std::set<CAtlString>& getAddonsList() { return addonIds; }

    // An id already present keeps its first definition.
    void insertAddon(boost::shared_ptr<AddonDefinition>& addon);
    // Deletes the add-on's working copy; its id stays listed.
    void removeAddon(CAtlString& id);
    // The add-on manager when present, else the first by id that is not
    // the header interface; otherwise the selection stays.
    void setDefaultAddon();

    boost::shared_ptr<AddonDefinition> selected;

private:
    COrvelDirectoryPath folder;
    AddonMap addons;
    std::set<CAtlString> addonIds;
};
