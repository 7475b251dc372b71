// Finds add-on packages in the add-on folders, checks them against their
// signed manifests, copies each into a working folder of the current
// document and serves their files and the API script under "/addon/". It
// answers the add-on tab, the add-on routes and the server's access and
// host-folder questions for the current document's add-ons.
#pragma once

#include "APIServer.h"
#include "WidgetHandler.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/last_value.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <map>
#include <set>
#include <string>

class CAddonForDocument;

// A manifest's content with what loading adds: the icon of the working
// copy and the drop state the add-on and the host exchange during a drag.
struct AddonDefinition : public WidgetDefinition {
    CAtlString icon;
    int dropState = 0;
};

class CAddonHandler : public CWidgetHandler, public IAddonRegistry
{
public:
    typedef boost::signals2::signal<void(const CAtlString&), boost::signals2::last_value<void>> DropStateSignal;

    CAddonHandler(int port, std::set<CAtlString> apiVersions);
    ~CAddonHandler() override;

    bool IsAddonRequest(boost::shared_ptr<Tallix::Message>& request);
    COrvelFilePath ResolveRedirectUrl(const CAtlString& path) override;
    CAtlStringA GetExpressionForRequest() override;
    bool CheckMandatoryTags(const boost::shared_ptr<WidgetDefinition>& definition, const CAtlString& name,
                            bool needFiles) override;
    bool getAccessFromString(const CAtlStringA& text, const CAtlString& name, unsigned long& access) override;

    bool loadAddonsForNewDocument();
    bool scanAndLoadAddonsFromDirectory(const COrvelDirectoryPath& folder);
    bool loadAddonFromPackage(const COrvelFilePath& package);
    bool loadAddonFromDirectory(const COrvelDirectoryPath& folder);
    bool loadAddon(const COrvelFilePath& source, const CAtlString& name, const std::string& manifest, bool isSigned);
    static void getAddonsDirectories(CAtlArray<COrvelDirectoryPath>& folders);
    const CAtlArray<COrvelDirectoryPath>& GetAddonFolders() const { return addonFolders; }

    bool getAddonForDocument(boost::shared_ptr<CAddonForDocument>& set);
    boost::shared_ptr<AddonDefinition> getAddonDefinition(const CAtlString& id);
    bool getAddonsList(std::set<CAtlString>& ids);
    bool hasAddon(const CAtlString& id);
    bool getAddonIcon(const CAtlString& id, COrvelFilePath& icon);
    // The start URL, with the add-on's host key when the server issues them.
    bool getAddonUrl(const CAtlString& id, CAtlString& url);
    COrvelDirectoryPath GetAddonDataFolder(const CAtlString& id);
    bool setSelectedAddonId(const CAtlString& id);
    bool selectAddon(const CAtlString& id);
    CAtlString getSelectedAddonId();
    void SetDropState(const CAtlString& id, int state);
    bool GetDropState(const CAtlString& id, int& state);
    static bool GetGalixAddonId(CAtlString& id);
    boost::signals2::connection ListenOnDropStateChanged(const DropStateSignal::slot_type& slot);

    // What the server's access and host-folder checks ask.
    bool getAccessLevel(const std::string& id, unsigned long& level) override;
    COrvelDirectoryPath getHostFolder(const std::string& id, bool installFolder) override;

    // Ids a manifest may carry: they name a data folder and a URL segment.
    static bool IsValidAddonId(const CAtlString& id);

private:
    DropStateSignal dropStateChanged;
    CAtlArray<COrvelDirectoryPath> addonFolders;
    std::map<CAtlString, boost::shared_ptr<CAddonForDocument>> documents;
    std::set<CAtlString> loadedIds;
    boost::recursive_mutex lock;
};
