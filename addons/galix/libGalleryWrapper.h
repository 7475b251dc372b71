// The content service of the content add-on: lists, searches, changes and
// describes the gallery's content areas, folders and items in UTF-8 values
// of its own, so that gallery objects never leave it except back into the
// gallery. One instance lives in the My Content route handler; it hears of
// added and removed gallery objects and of the end of its own background
// search. Its state is guarded by one lock, because add-on requests, the
// search thread and gallery notifications from any thread reach it. That
// lock is never held while the gallery lock is asked for: the gallery holds
// its lock through a search, a listing or its loading.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "GalleryObserver.h"
#include "GalleryThreadBase.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CGalleryActivity;
class CGalleryObject;
class CGallerySearchResults;

namespace libGalix {

// The content type that marks a folder.
extern const char* const sFolderContentType;

struct ContentItem {
    std::string title;
    std::string thumbnailName;
    std::string filePath;
    std::string contentTypes;
    std::string uri;
    std::string parentUri;
    int32_t itemsCount = 0;
    int32_t totalItemsCount = 0;
    int32_t activitiesCount = 0;
    int32_t totalActivitiesCount = 0;
};

struct ContentArea {
    std::string name;
    bool writeable = false;
    bool isTeamFolder = false;
    // The full path of the collection's manifest file: the area's key.
    std::string xmlPath;
    int32_t itemsCount = 0;
    int32_t totalItemsCount = 0;
    int32_t activitiesCount = 0;
    int32_t totalActivitiesCount = 0;
};

struct OfflineInfoStruct {
    std::string xml;
    std::string mtime;
};

struct LocalizedString {
    std::string locale;
    std::string text;
};

// Told of the results of one finished background search.
class IWidgetNotifier
{
public:
    virtual void SendResultToWidget(const std::vector<ContentItem>& results) = 0;

protected:
    ~IWidgetNotifier() = default;
};

// Which gallery object a URI named, least recently used first out. Only
// objects that were found are remembered: a URI that names nothing is
// looked up again next time.
class URIToObjectCache
{
public:
    struct URICacheItem {
        std::list<CAtlString>::iterator position;
        CGalleryObject* object;
    };

    // The remembered object, or `offered`, or the gallery's own lookup.
    CGalleryObject* GetExistingObject(const CAtlString& uri, CGalleryObject* offered);
    void Empty();
    // The remembered object of the URI (null included), made the most recent.
    bool Find(const CAtlString& uri, CGalleryObject*& object);
    // Remembers a found object, the least recent going past the limit;
    // answers the object.
    CGalleryObject* Insert(const CAtlString& uri, CGalleryObject* object);
    size_t GetCount() const { return m_items.size(); }
    void SetMaxItems(int32_t most) { m_maxItems = most; }

private:
    std::list<CAtlString> m_recent;
    std::map<CAtlString, URICacheItem> m_items;
    int32_t m_maxItems = 1000;
};

class LibGalleryWrapper : public IGalleryThreadObserver, public IGalleryObserver
{
public:
    LibGalleryWrapper();
    // Stops and waits for a background search before it releases it.
    ~LibGalleryWrapper() override;
    LibGalleryWrapper(const LibGalleryWrapper&) = delete;
    LibGalleryWrapper& operator=(const LibGalleryWrapper&) = delete;

    void NotifyThreadExit(CGalleryThreadBase* thread) override;
    void GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects) override;

    // Starts the gallery the first time and waits for it to finish starting,
    // a tenth of a second at a time, up to s_startWaitTries times. True once
    // it has; a gallery still loading after that is not used half loaded: the
    // caller tells its own caller that it is not ready yet.
    bool InitializeIfNecessary();
    static int s_startWaitTries;

    void GetContentAreas(CAtlArray<ContentArea>& areas);
    void ListMyContent(const CAtlArray<ContentArea>& areas, const std::string& uri, std::vector<ContentItem>& items,
                       bool justListContentTypes);
    void SearchMyContent(const std::string& text, const CAtlArray<ContentArea>& areas, const std::string& parentUri,
                         std::vector<ContentItem>& items);
    // False when no search was started (the notifier then hears nothing).
    bool SearchMyContentAsync(const std::string& text, const CAtlArray<ContentArea>& areas,
                              const std::string& parentUri);
    void CancelMyContentSearch();

    bool GetContentItemInfo(const std::string& uri, ContentItem& item);
    bool GetItemArea(const std::string& uri, ContentArea& area);
    void GetOfflineInfo(const std::string& uri, OfflineInfoStruct& info);
    bool GetThumbnailForItem(const std::string& uri, std::string& path);
    std::string GetOfflineContentPath(const std::string& uri);

    // Changes are made in My Content only: a URI outside it gives "" or
    // false like one that names nothing; moving into My Content copies what
    // comes from another collection.
    std::string AddFolderToMyContent(const std::string& parentUri, const std::string& name);
    std::string AddGalleryItemToMyContent(const std::string& parentUri, const std::string& path);
    bool DeleteGalleryItemFromMyContent(const std::string& uri);
    bool DeleteFolderFromMyContent(const std::string& uri);
    bool RenameItemInMyContent(const std::string& uri, const std::string& name);
    bool RenameFolderInMyContent(const std::string& uri, const std::string& name);
    bool MoveItemsToFolder(const CAtlArray<std::string>& uris, const std::string& destinationUri);
    bool MoveFolderToFolder(const std::string& uri, const std::string& destinationUri);
    bool SetOfflineItemTitles(const std::string& uri, const std::vector<LocalizedString>& titles);
    bool SetOfflineItemKeywords(const std::string& uri, const std::vector<LocalizedString>& keywords);

    void SetNotifier(IWidgetNotifier* notifier);
    IWidgetNotifier* GetNotifier();
    // The identifiers of the latest objects-added notification.
    std::vector<std::string> GetAddedIdentifiers();
    size_t GetCachedCount();

private:
    CGalleryObject* Resolve(const std::string& uri);
    // The object, when it lies in My Content's collection.
    CGalleryObject* ResolveInMyContent(const std::string& uri);
    CGalleryActivity* GetExistingActivity(const std::string& uri);
    void GetListOfAreasToSearch(const CAtlArray<ContentArea>& areas, CAtlArray<CGalleryActivity*>& folders);
    bool BuildContentItemFromGalleryObject(CGalleryObject* object, ContentItem& item);
    void BuildContentAreaFromGalleryObject(CGalleryActivity* folder, ContentArea& area);
    void ListOrganization(CGalleryActivity* folder, std::vector<ContentItem>& items, bool justListContentTypes);
    void BuildSearchOutput(CGallerySearchResults* search, std::vector<ContentItem>& items);
    // The search's scope; false when a parent URI names no folder.
    bool GetSearchScope(const CAtlArray<ContentArea>& areas, const std::string& parentUri,
                        CAtlArray<CGalleryActivity*>& folders);
    bool DeleteObject(const std::string& uri);
    // Writes a changed description out; the caller holds the gallery lock.
    void WriteDescription(CGalleryObject* object);
    bool RenameObject(const std::string& uri, const std::string& name);
    bool MoveObjects(const CAtlArray<std::string>& uris, const std::string& destinationUri);

    std::recursive_mutex m_lock;
    std::mutex m_startLock;
    std::atomic<bool> m_bInitialized{false};
    std::atomic<bool> m_bStarted{false};
    CGallerySearchResults* m_pSearch = nullptr;
    IWidgetNotifier* m_pNotifier = nullptr;
    CAtlArray<CGalleryObject*> m_addedObjects;
    URIToObjectCache m_cache;
};

} // namespace libGalix
