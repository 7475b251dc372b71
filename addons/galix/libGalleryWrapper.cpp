/*
 * Serves the gallery to callers who know it by UTF-8 URIs and plain value structs: URIs are
 * resolved to gallery objects, and objects are flattened into ContentItem and ContentArea records.
 * Resolved pointers are kept in a least-recently-used cache that GalleryNotify empties when the
 * tree may have changed, so a pointer is remembered just until the next such change. m_lock guards
 * the cache, the notifier, the search pointer and the list of added objects, and it is released
 * before lookups that go into the gallery. Background searches start in SearchMyContentAsync and
 * come back through NotifyThreadExit, which passes the results to the notifier. Edits save the
 * manifest before observers are told.
 */
#include "libGalleryWrapper.h"

#include "ExternalDataConverter.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryFile.h"
#include "GalleryInitializeThread.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GallerySearchResults.h"
#include "ComPtr.h"
#include "createorvelxmlwriter.h"
#include "orvelfileutils.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace libGalix {

// Stands in as the content type of folders whose metadata gives no format. BuildSearchOutput
// compares against it to leave folders out, so both uses must keep the same text.
const char* const sFolderContentType = "x-mimetype-galix-folder";

namespace {

typedef std::lock_guard<std::recursive_mutex> Hold;

CAtlString Wide(const std::string& text)
{
    return CGallery::ConvertUTF8(text.c_str());
}

std::string Utf8(const wchar_t* text)
{
    // A null pointer becomes an empty string, so callers can pass on whatever a gallery getter
    // returned.
    if (!text)
        return std::string();
    const CAtlStringA utf8 = CGallery::ConvertUTF8(text);
    return std::string(utf8.GetString(), static_cast<size_t>(utf8.GetLength()));
}

std::string Utf8(const CAtlString& text)
{
    return Utf8(text.GetString());
}

// Hides the cast from the base object's manifest and passes null through. Comparing two results by
// pointer tells whether two objects belong to the same collection.
CGalleryManifest* ManifestOf(CGalleryObject* object)
{
    return object ? static_cast<CGalleryManifest*>(object->GetManifest()) : nullptr;
}

void TopLevelFolders(CAtlArray<CGalleryActivity*>& folders)
{
    folders.RemoveAll();
    CGallery::GetTopLevelActivities(folders);
}

// Only search and browse progress leave the gallery's tree as it was.
bool ChangesTheTree(eGalleryNotificationType type)
{
    // Unlisted types count as changes. A wrong "true" costs just a refilled cache, while a wrong
    // "false" would leave dangling pointers in it, so add a type here only if it cannot free or
    // move objects.
    switch (type) {
    case GN_SearchHistoryChange:
    case GN_SearchFinished:
    case GN_SearchStarted:
    case GN_BrowseFinished:
        return false;
    default:
        return true;
    }
}

std::string Trimmed(const std::string& text)
{
    // Trimming is done on the wide form, so whitespace is judged by character and not by UTF-8
    // byte.
    CAtlString wide = Wide(text);
    wide.Trim();
    return Utf8(wide);
}

// Whether one of the objects is a folder the move would take into itself
// or below itself.
bool IntoItself(const CAtlArray<CGalleryObject*>& objects, CGalleryActivity* destination)
{
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (CGallery::WouldCopyOrMoveObjectIntoItself(objects[i], destination))
            return true;
    return false;
}

} // namespace

// --- The URI cache -------------------------------------------------------------------

bool URIToObjectCache::Find(const CAtlString& uri, CGalleryObject*& object)
{
    // A hit also counts as a use and moves the entry to the front of m_recent. Eviction takes from
    // the back, so skipping the move would turn the cache into first-in, first-out.
    const auto found = m_items.find(uri);
    if (found == m_items.end())
        return false;
    // Splicing relinks the list node without copying it, so the position stored in the map entry
    // stays valid.
    m_recent.splice(m_recent.begin(), m_recent, found->second.position);
    object = found->second.object;
    return true;
}

// With a non-null offered object, the gallery is not asked at all. Callers that hold the service
// lock rely on this, because the fallback lookup goes into the gallery.
CGalleryObject* URIToObjectCache::GetExistingObject(const CAtlString& uri, CGalleryObject* offered)
{
    CGalleryObject* object = nullptr;
    if (Find(uri, object))
        return object;
    return Insert(uri, offered ? offered : CGallery::GetExistingObject(uri.GetString(), GOT_None));
}

// Returns the object it was given even when the URI is already cached; the existing entry is then
// left as it is, so m_recent holds one node per map key.
CGalleryObject* URIToObjectCache::Insert(const CAtlString& uri, CGalleryObject* object)
{
    // A miss is not remembered: the object may be made later.
    if (!object || m_items.count(uri))
        return object;
    m_recent.push_front(uri);
    m_items.emplace(uri, URICacheItem{m_recent.begin(), object});
    // The new entry goes in first, then one is dropped. With a limit of 3 and a, b, c used in that
    // order, adding d makes four entries and evicts a. The map entry must be erased before
    // pop_back destroys the string that names it.
    if (m_items.size() > static_cast<size_t>(m_maxItems)) {
        m_items.erase(m_recent.back());
        m_recent.pop_back();
    }
    return object;
}

void URIToObjectCache::Empty()
{
    m_items.clear();
    m_recent.clear();
}

// --- Life ------------------------------------------------------------------------------

LibGalleryWrapper::LibGalleryWrapper()
{
    // From here on GalleryNotify can be called, and the cache depends on it to drop stale
    // pointers.
    CGallery::RegisterObserver(this);
}

LibGalleryWrapper::~LibGalleryWrapper()
{
    // Unregistering comes first, so that gallery notifications stop before the members they touch
    // are torn down.
    CGallery::UnregisterObserver(this);
    CGallerySearchResults* search = nullptr;
    {
        Hold hold(m_lock);
        // Both pointers are cleared under the lock. A NotifyThreadExit that arrives later finds no
        // matching search and returns without using the notifier.
        m_pNotifier = nullptr;
        search = m_pSearch;
        m_pSearch = nullptr;
    }
    if (search) {
        // The search thread may still be inside NotifyThreadExit of this
        // service: stop it and let it finish before the object goes.
        search->Cancel();
        // Join must run without m_lock: the ending thread takes that lock in NotifyThreadExit, and
        // waiting for it while holding the lock would deadlock.
        search->Join();
        CGallerySearchResults::DeleteInstance(&search);
    }
    Hold hold(m_lock);
    m_cache.Empty();
}

// Number of 100 ms waits: 100 tries give the gallery about 10 seconds to start.
int LibGalleryWrapper::s_startWaitTries = 100;

// Returns false if the gallery is not ready in time. A later call then waits again, but does not
// start the initialization a second time.
bool LibGalleryWrapper::InitializeIfNecessary()
{
    if (m_bInitialized)
        return true;
    // The atomic exchange lets exactly one caller start the gallery; others arriving meanwhile
    // fall through to the wait loop.
    if (!m_bStarted.exchange(true))
        CGallery::Initialize(true);
    for (int attempt = 0; attempt < s_startWaitTries; ++attempt) {
        // The thread pointer may still be null shortly after the start, so it is tested before it
        // is used.
        if (CGallery::InitializeThread && CGallery::InitializeThread->IsFinished()) {
            m_bInitialized = true;
            break;
        }
        printf("Waiting for libGallery to initialize.. %d\n", attempt);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return m_bInitialized;
}

void LibGalleryWrapper::SetNotifier(IWidgetNotifier* notifier)
{
    Hold hold(m_lock);
    m_pNotifier = notifier;
}

IWidgetNotifier* LibGalleryWrapper::GetNotifier()
{
    Hold hold(m_lock);
    return m_pNotifier;
}

// Reports the objects of the latest GN_Added notification, not a running total. GalleryNotify
// replaces the list on each add and clears it on a removal.
std::vector<std::string> LibGalleryWrapper::GetAddedIdentifiers()
{
    Hold hold(m_lock);
    std::vector<std::string> ids;
    for (size_t i = 0; i < m_addedObjects.GetCount(); ++i)
        ids.push_back(Utf8(m_addedObjects[i]->GetIdentifier()));
    return ids;
}

size_t LibGalleryWrapper::GetCachedCount()
{
    Hold hold(m_lock);
    return m_cache.GetCount();
}

// --- Lookups -----------------------------------------------------------------------------

CGalleryObject* LibGalleryWrapper::Resolve(const std::string& uri)
{
    // Turns a URI into an object, cache first. The lock is taken twice, with the gallery lookup
    // between: a thread holding the gallery lock may be waiting for m_lock in a notification, so
    // asking the gallery under m_lock could deadlock. An unknown URI gives null and is not cached.
    const CAtlString wide = Wide(uri);
    CGalleryObject* object = nullptr;
    {
        Hold hold(m_lock);
        if (m_cache.Find(wide, object))
            return object;
    }
    // The gallery's own lookup takes the gallery lock, which is never taken
    // while this service's lock is held.
    object = CGallery::GetExistingObject(wide.GetString(), GOT_None);
    Hold hold(m_lock);
    return m_cache.Insert(wide, object);
}

// Gatekeeper for adding, deleting and renaming: an object counts as part of My Content when it
// shares that collection's manifest. Null means unknown or belonging elsewhere, and callers treat
// both alike.
CGalleryObject* LibGalleryWrapper::ResolveInMyContent(const std::string& uri)
{
    CGalleryObject* object = Resolve(uri);
    CGalleryObject* mine = CGallery::GetMyContent();
    if (!object || !mine || ManifestOf(object) != ManifestOf(mine))
        return nullptr;
    return object;
}

// Walks the live tree and bypasses the cache, returning the first match among the top-level
// folders. It finds folders only; the URI of a file gives null.
CGalleryActivity* LibGalleryWrapper::GetExistingActivity(const std::string& uri)
{
    const CAtlString wide = Wide(uri);
    CAtlArray<CGalleryActivity*> folders;
    TopLevelFolders(folders);
    for (size_t i = 0; i < folders.GetCount(); ++i)
        if (CGalleryActivity* found = folders[i]->FindActivity(wide.GetString()))
            return found;
    return nullptr;
}

void LibGalleryWrapper::GetListOfAreasToSearch(const CAtlArray<ContentArea>& areas,
                                               CAtlArray<CGalleryActivity*>& folders)
{
    // Picks the top-level folders whose manifest path equals the xmlPath of a requested area, and
    // appends them to the output without clearing it. An empty list of areas selects nothing, not
    // everything.
    CAtlArray<CGalleryActivity*> top;
    TopLevelFolders(top);
    for (size_t i = 0; i < top.GetCount(); ++i) {
        CGalleryManifest* manifest = top[i]->GetManifest();
        if (!manifest)
            continue;
        const std::string xmlPath = Utf8(manifest->GetXmlPath());
        for (size_t a = 0; a < areas.GetCount(); ++a)
            if (areas[a].xmlPath == xmlPath) {
                folders.Add(top[i]);
                // One match is enough: without the break, an area listed twice would add its
                // folder twice, and its contents would be listed twice.
                break;
            }
    }
}

// --- Values ------------------------------------------------------------------------------

bool LibGalleryWrapper::BuildContentItemFromGalleryObject(CGalleryObject* object, ContentItem& item)
{
    // Fills the item for files and folders and returns false for null and other kinds, leaving the
    // item untouched. Listing and search loops use that answer to skip an entry.
    if (!object)
        return false;
    const eGalleryObjectType kind = object->GetType();
    if (kind != GOT_File && kind != GOT_Activity)
        return false;
    {
        Hold hold(m_lock);
        // Seeds the cache with an object already in hand, so a follow-up request by its URI needs
        // no gallery lookup. The object is non-null here, so the call does not go into the gallery
        // under m_lock.
        m_cache.GetExistingObject(CAtlString(object->GetIdentifier()), object);
    }
    // Resets a reused item, so that folder counts or a file path from an earlier object cannot
    // linger.
    item = ContentItem();
    item.title = Utf8(object->GetTitle());
    item.uri = Utf8(object->GetIdentifier());
    CGalleryMetadata* metadata = object->GetMetadata();
    item.contentTypes = metadata ? Utf8(metadata->GetFormat()) : std::string();
    if (kind == GOT_File) {
        CGalleryFile* file = static_cast<CGalleryFile*>(object);
        if (CGallery::DisplayResources)
            item.thumbnailName = Utf8(CGallery::DisplayResources->GetFileThumbnailPath(file).GetFileName());
        item.filePath = Utf8(file->GetHrefFilePath().GetFilePathString());
        if (file->GetParent())
            item.parentUri = Utf8(file->GetParent()->GetIdentifier());
        return true;
    }
    CGalleryActivity* folder = static_cast<CGalleryActivity*>(object);
    if (item.contentTypes.empty())
        item.contentTypes = sFolderContentType;
    if (folder->GetParent())
        item.parentUri = Utf8(folder->GetParent()->GetIdentifier());
    // The plain counts cover direct children, the total counts the whole subtree. They stay at
    // their defaults for files, which returned above.
    item.itemsCount = static_cast<int32_t>(folder->GetFiles()->GetCount());
    item.totalItemsCount = static_cast<int32_t>(folder->GetTotalFilesCount());
    item.activitiesCount = static_cast<int32_t>(folder->GetActivities()->GetCount());
    item.totalActivitiesCount = static_cast<int32_t>(folder->GetTotalActivitiesCount());
    return true;
}

// The folder must not be null. Callers pass entries of the top-level list.
void LibGalleryWrapper::BuildContentAreaFromGalleryObject(CGalleryActivity* folder, ContentArea& area)
{
    area = ContentArea();
    area.name = Utf8(folder->GetTitle());
    CGalleryManifest* manifest = folder->GetManifest();
    area.xmlPath = manifest ? Utf8(manifest->GetXmlPath()) : std::string();
    area.itemsCount = static_cast<int32_t>(folder->GetFiles()->GetCount());
    area.totalItemsCount = static_cast<int32_t>(folder->GetTotalFilesCount());
    area.activitiesCount = static_cast<int32_t>(folder->GetActivities()->GetCount());
    area.totalActivitiesCount = static_cast<int32_t>(folder->GetTotalActivitiesCount());
    CGalleryObject* mine = CGallery::GetMyContent();
    // An area can be written to only if it is the My Content collection, judged by the same
    // manifest pointer.
    area.writeable = manifest && mine && ManifestOf(mine) == manifest;
    area.isTeamFolder = false;
}

void LibGalleryWrapper::GetContentAreas(CAtlArray<ContentArea>& areas)
{
    areas.RemoveAll();
    CAtlArray<CGalleryActivity*> folders;
    TopLevelFolders(folders);
    for (size_t i = 0; i < folders.GetCount(); ++i) {
        ContentArea area;
        BuildContentAreaFromGalleryObject(folders[i], area);
        areas.Add(area);
    }
}

// --- Listing -----------------------------------------------------------------------------

void LibGalleryWrapper::ListOrganization(CGalleryActivity* folder, std::vector<ContentItem>& items,
                                         bool justListContentTypes)
{
    // A null folder is accepted and lists nothing, which lets ListMyContent pass a failed
    // FindActivity result straight in.
    if (!folder)
        return;
    CGalleryFileCollection* files = folder->GetFiles();
    CGalleryActivityCollection* subfolders = folder->GetActivities();
    // Types mode gathers the whole subtree into the first item, one type per line, files before
    // subfolders. A folder with a PNG file and a subfolder holding an MP3 might give "image/png",
    // "x-mimetype-galix-folder", "audio/mpeg". A file without metadata adds an empty line, so
    // there is one line per object.
    if (justListContentTypes) {
        if (items.empty())
            items.emplace_back();
        for (uint32_t i = 0; i < files->GetCount(); ++i) {
            CGalleryMetadata* metadata = files->GetAt(i)->GetMetadata();
            items.front().contentTypes += (metadata ? Utf8(metadata->GetFormat()) : std::string()) + "\n";
        }
        for (uint32_t i = 0; i < subfolders->GetCount(); ++i) {
            items.front().contentTypes += std::string(sFolderContentType) + "\n";
            ListOrganization(subfolders->GetAt(i), items, true);
        }
        return;
    }
    // Normal mode stays at one level: direct files first, then direct subfolders, without
    // recursing.
    for (uint32_t i = 0; i < files->GetCount(); ++i) {
        ContentItem item;
        if (BuildContentItemFromGalleryObject(files->GetAt(i), item))
            items.push_back(item);
    }
    for (uint32_t i = 0; i < subfolders->GetCount(); ++i) {
        ContentItem item;
        if (BuildContentItemFromGalleryObject(subfolders->GetAt(i), item))
            items.push_back(item);
    }
}

void LibGalleryWrapper::ListMyContent(const CAtlArray<ContentArea>& areas, const std::string& uri,
                                      std::vector<ContentItem>& items, bool justListContentTypes)
{
    CAtlArray<CGalleryActivity*> folders;
    GetListOfAreasToSearch(areas, folders);
    // ListOrganization appends to the front item, so a fresh one is put there first. Types then
    // cannot run into an item the caller already had, and the caller gets an item even when no
    // area matches.
    if (justListContentTypes)
        items.emplace(items.begin());
    const CAtlString wide = Wide(uri);
    for (size_t i = 0; i < folders.GetCount(); ++i) {
        // An empty URI lists each area's top folder. Otherwise every area is asked for the folder,
        // and those without it contribute nothing.
        CGalleryActivity* folder = uri.empty() ? folders[i] : folders[i]->FindActivity(wide.GetString());
        ListOrganization(folder, items, justListContentTypes);
    }
}

// --- Searching ---------------------------------------------------------------------------

bool LibGalleryWrapper::GetSearchScope(const CAtlArray<ContentArea>& areas, const std::string& parentUri,
                                       CAtlArray<CGalleryActivity*>& folders)
{
    // A parent URI overrides the areas: the search is then confined to that one folder. An unknown
    // parent gives false, so that callers give up instead of searching with an empty scope.
    if (parentUri.empty()) {
        GetListOfAreasToSearch(areas, folders);
        return true;
    }
    CGalleryActivity* parent = GetExistingActivity(parentUri);
    if (!parent)
        return false;
    folders.Add(parent);
    return true;
}

void LibGalleryWrapper::BuildSearchOutput(CGallerySearchResults* search, std::vector<ContentItem>& items)
{
    CAtlArray<CGalleryObject*>& found = search->GetList();
    for (size_t i = 0; i < found.GetCount(); ++i) {
        ContentItem item;
        if (!BuildContentItemFromGalleryObject(found[i], item))
            continue;
        // Search answers files, not folders; folders are recognised by the marker type that
        // BuildContentItemFromGalleryObject gives them.
        if (item.contentTypes == sFolderContentType)
            continue;
        items.push_back(item);
    }
}

void LibGalleryWrapper::SearchMyContent(const std::string& text, const CAtlArray<ContentArea>& areas,
                                        const std::string& parentUri, std::vector<ContentItem>& items)
{
    CAtlArray<CGalleryActivity*> folders;
    if (!GetSearchScope(areas, parentUri, folders))
        return;
    // Uses a search object of its own, so a background search in m_pSearch is not affected.
    CGallerySearchResults* search = nullptr;
    if (FAILED(CGallerySearchResults::CreateInstance(&search)) || !search)
        return;
    search->SetTopLevelActivitiesToSearch(folders);
    // Passing true makes the call deliver its results before returning, so the list can be read on
    // the next line. The background variant passes false and reads the list in NotifyThreadExit.
    if (SUCCEEDED(search->SetSearchText(Wide(text).GetString(), true)))
        BuildSearchOutput(search, items);
    CGallerySearchResults::DeleteInstance(&search);
}

bool LibGalleryWrapper::SearchMyContentAsync(const std::string& text, const CAtlArray<ContentArea>& areas,
                                             const std::string& parentUri)
{
    // One start at a time (a request and the ending search's next term);
    // the search object is only set up while it is idle.
    std::lock_guard<std::mutex> starting(m_startLock);
    CGallerySearchResults* search = nullptr;
    {
        Hold hold(m_lock);
        // The search object is made on first use and then reused. It lives until the destructor,
        // so the pointer copied here stays usable after the lock is released.
        if (!m_pSearch && (FAILED(CGallerySearchResults::CreateInstance(&m_pSearch)) || !m_pSearch))
            return false;
        search = m_pSearch;
    }
    CAtlArray<CGalleryActivity*> folders;
    if (!GetSearchScope(areas, parentUri, folders))
        return false;
    // A search still running keeps its scope and is not disturbed.
    if (!search->IsFinished() || search->IsRunning())
        return false;
    // The observer must be set before the search starts, or a quick search could end without
    // NotifyThreadExit hearing of it. False from this method means that nothing was started, also
    // when a search was already running.
    search->SetObserver(this);
    search->SetTopLevelActivitiesToSearch(folders);
    return SUCCEEDED(search->SetSearchText(Wide(text).GetString(), false));
}

void LibGalleryWrapper::CancelMyContentSearch()
{
    // Only asks the search to stop; it does not wait, and the object is kept for the next search.
    Hold hold(m_lock);
    if (m_pSearch)
        m_pSearch->Cancel();
}

void LibGalleryWrapper::NotifyThreadExit(CGalleryThreadBase* thread)
{
    std::vector<ContentItem> items;
    IWidgetNotifier* notifier = nullptr;
    CGallerySearchResults* search = nullptr;
    {
        Hold hold(m_lock);
        // Ignores threads other than the current background search, including a search the
        // destructor has already detached by clearing m_pSearch.
        if (!thread || thread != static_cast<CGalleryThreadBase*>(m_pSearch))
            return;
        search = m_pSearch;
        notifier = m_pNotifier;
    }
    // Runs on the ending search thread without m_lock; building each item takes the lock briefly
    // to seed the cache.
    BuildSearchOutput(search, items);
    // Outside the lock: the notifier hands the results to the GUI thread and
    // waits, and the GUI thread may need this service meanwhile.
    if (notifier)
        notifier->SendResultToWidget(items);
}

// --- Item information --------------------------------------------------------------------

bool LibGalleryWrapper::GetContentItemInfo(const std::string& uri, ContentItem& item)
{
    // False means the URI is unknown or names something other than a file or folder.
    CGalleryObject* object = Resolve(uri);
    if (!object)
        return false;
    return BuildContentItemFromGalleryObject(object, item);
}

bool LibGalleryWrapper::GetItemArea(const std::string& uri, ContentArea& area)
{
    CGalleryObject* object = Resolve(uri);
    if (!object)
        return false;
    // Starts from the containing folder, or from the folder itself if it has no parent, then looks
    // for the top-level folder whose tree contains it. That folder describes the area.
    CGalleryActivity* folder = nullptr;
    if (object->GetType() == GOT_File) {
        folder = static_cast<CGalleryFile*>(object)->GetParent();
    } else if (object->GetType() == GOT_Activity) {
        CGalleryActivity* activity = static_cast<CGalleryActivity*>(object);
        folder = activity->GetParent() ? activity->GetParent() : activity;
    }
    if (!folder)
        return false;
    CAtlArray<CGalleryActivity*> top;
    TopLevelFolders(top);
    for (size_t i = 0; i < top.GetCount(); ++i)
        if (top[i]->FindActivity(folder->GetIdentifier())) {
            BuildContentAreaFromGalleryObject(top[i], area);
            return true;
        }
    return false;
}

void LibGalleryWrapper::GetOfflineInfo(const std::string& uri, OfflineInfoStruct& info)
{
    // An unknown URI leaves info exactly as the caller passed it. For folders mtime is not
    // touched, and for a file missing on disk it becomes empty.
    CGalleryObject* object = CGallery::GetExistingObject(Wide(uri).GetString(), GOT_None);
    if (!object)
        return;
    if (object->GetType() == GOT_File) {
        const COrvelFilePath path = static_cast<CGalleryFile*>(object)->GetHrefFilePath();
        const char* when = path.FileExists() ? path.GetLastModificationTime() : nullptr;
        info.mtime = when ? when : "";
    }
    // Cleared first, so a failing writer or missing metadata yields empty XML and not the text of
    // an earlier call.
    info.xml.clear();
    CComPtr<IORVELXMLWriter> writer;
    if (object->GetMetadata() && SUCCEEDED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) && writer &&
        SUCCEEDED(object->GetMetadata()->Write(writer, true))) {
        const CAtlStringA xml = writer->get_output();
        info.xml.assign(xml.GetString(), static_cast<size_t>(xml.GetLength()));
    }
}

bool LibGalleryWrapper::GetThumbnailForItem(const std::string& uri, std::string& path)
{
    CGalleryObject* object = Resolve(uri);
    // Only files have a thumbnail path here. The path is computed, not checked for existence on
    // disk.
    if (!object || object->GetType() != GOT_File || !CGallery::DisplayResources)
        return false;
    path = Utf8(CGallery::DisplayResources->GetFileThumbnailPath(static_cast<CGalleryFile*>(object))
                    .GetFilePathString());
    return true;
}

std::string LibGalleryWrapper::GetOfflineContentPath(const std::string& uri)
{
    CGalleryObject* object = Resolve(uri);
    if (!object || object->GetType() != GOT_File)
        return std::string();
    return Utf8(static_cast<CGalleryFile*>(object)->GetHrefFilePath().GetFilePathString());
}

// --- Changes -----------------------------------------------------------------------------

std::string LibGalleryWrapper::AddFolderToMyContent(const std::string& parentUri, const std::string& name)
{
    // An empty parent URI means the root of My Content. The result is the new folder's URI, or an
    // empty string on failure.
    CGalleryObject* parent = parentUri.empty() ? CGallery::GetMyContent() : ResolveInMyContent(parentUri);
    if (!parent)
        return std::string();
    CGalleryActivity* folder = nullptr;
    if (FAILED(CGallery::AddNewActivityToGallery(parent, &folder)) || !folder)
        return std::string();
    // The name is set for the current gallery language only.
    folder->GetMetadata()->GetTitle()->ReplaceString(CGallery::GetCurrentLanguage().GetString(),
                                                     Wide(name).GetString());
    CGalleryManifest* manifest = folder->GetManifest();
    if (!manifest || FAILED(manifest->SaveChanges()))
        return std::string();
    // Sent after the save, so observers react to a stored change. This service is an observer too
    // and empties its cache in response.
    CGallery::NotifyObservers(GN_Changed, folder);
    return Utf8(folder->GetIdentifier());
}

std::string LibGalleryWrapper::AddGalleryItemToMyContent(const std::string& parentUri, const std::string& path)
{
    CGalleryObject* target = parentUri.empty() ? CGallery::GetMyContent() : ResolveInMyContent(parentUri);
    // Items can only be added to a folder, so the URI of a file is refused.
    if (!target || target->GetType() != GOT_Activity)
        return std::string();
    CGalleryActivity* folder = static_cast<CGalleryActivity*>(target);
    CGalleryManifest* manifest = folder->GetManifest();
    if (!manifest)
        return std::string();
    // A unique directory for the converter's output, below the content directory of the target's
    // own manifest, so that parallel or repeated adds do not overwrite each other's files.
    const COrvelDirectoryPath work = COrvelDirectoryPath::CreateUniqueSubDirectoryPath(
        manifest->GetContentDirectoryPath(), CAtlString(L"Temporary Gallery Files"));
    CExternalDataConverter converter(false, 0, 0);
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(Wide(path)));
    converter.InitializeToFiles(files, work, nullptr, boost::shared_ptr<SDImage>());
    COrvelFilePathArray items;
    converter.GetGalleryFiles(items);
    if (items.IsEmpty())
        return std::string();
    {
        Hold hold(m_lock);
        // Emptied so that an earlier add is not mistaken for this one. AddFilePathsToGallery
        // reports the new objects through GalleryNotify, which fills the list; m_lock is released
        // before that call. If no report comes, the list stays empty and so does the answer.
        m_addedObjects.RemoveAll();
    }
    CAtlArray<COrvelFilePath> notAdded;
    CGallery::AddFilePathsToGallery(folder, items, notAdded, true);
    Hold hold(m_lock);
    // One file may give several items: all were added, and the first
    // stands for them.
    if (m_addedObjects.IsEmpty())
        return std::string();
    return Utf8(m_addedObjects[0]->GetIdentifier());
}

bool LibGalleryWrapper::DeleteObject(const std::string& uri)
{
    CGalleryObject* object = ResolveInMyContent(uri);
    // The My Content root passes the membership test itself, so it has to be refused separately.
    if (!object || object == CGallery::GetMyContent())
        return false;
    CAtlArray<CGalleryObject*> objects;
    objects.Add(object);
    return SUCCEEDED(CGallery::DeleteObjectsFromGallery(objects));
}

bool LibGalleryWrapper::DeleteGalleryItemFromMyContent(const std::string& uri)
{
    // Item and folder deletion share one path, and the kind of the object is not checked.
    return DeleteObject(uri);
}

bool LibGalleryWrapper::DeleteFolderFromMyContent(const std::string& uri)
{
    return DeleteObject(uri);
}

bool LibGalleryWrapper::RenameObject(const std::string& uri, const std::string& name)
{
    CGalleryObject* object = ResolveInMyContent(uri);
    if (!object || !object->GetMetadata())
        return false;
    // Replaces the title in the current language; titles in other languages are kept.
    object->GetMetadata()->GetTitle()->ReplaceString(CGallery::GetCurrentLanguage().GetString(),
                                                     Wide(name).GetString());
    CGalleryManifest* manifest = ManifestOf(object);
    if (!manifest || FAILED(manifest->SaveChanges()))
        return false;
    CGallery::NotifyObservers(GN_Changed, object);
    return true;
}

bool LibGalleryWrapper::RenameItemInMyContent(const std::string& uri, const std::string& name)
{
    return RenameObject(uri, name);
}

bool LibGalleryWrapper::RenameFolderInMyContent(const std::string& uri, const std::string& name)
{
    return RenameObject(uri, name);
}

bool LibGalleryWrapper::MoveObjects(const CAtlArray<std::string>& uris, const std::string& destinationUri)
{
    // The destination must lie in My Content, with an empty URI meaning its root. The sources may
    // come from any collection.
    CGalleryObject* mine = CGallery::GetMyContent();
    CGalleryActivity* destination = nullptr;
    if (destinationUri.empty())
        destination = mine && mine->GetType() == GOT_Activity ? static_cast<CGalleryActivity*>(mine) : nullptr;
    else
        destination = GetExistingActivity(destinationUri);
    // Objects of other collections are copied in, never moved out of theirs.
    if (!destination || !mine || destination->GetManifest() != ManifestOf(mine))
        return false;
    CAtlArray<CGalleryObject*> named;
    for (size_t i = 0; i < uris.GetCount(); ++i)
        if (CGalleryObject* object = Resolve(uris[i]))
            named.Add(object);
    // What already lies in the destination stays there, and a folder never
    // goes into itself or below itself; the others go. Nothing to move is
    // a success, unless what may not go is a folder into itself or below.
    CAtlArray<CGalleryObject*> movable;
    CGallery::GetObjectsThatMayCopyOrMove(named, destination, movable);
    // Moving folder F into its own subfolder leaves nothing movable and fails. Moving F there
    // together with a movable file X moves X, leaves F and can succeed. A file already in the
    // destination leaves nothing movable either, but is no failure.
    if (!movable.GetCount() && IntoItself(named, destination))
        return false;
    return SUCCEEDED(CGallery::CopyOrMoveObjectsWithinGallery(movable, destination));
}

bool LibGalleryWrapper::MoveItemsToFolder(const CAtlArray<std::string>& uris, const std::string& destinationUri)
{
    return MoveObjects(uris, destinationUri);
}

bool LibGalleryWrapper::MoveFolderToFolder(const std::string& uri, const std::string& destinationUri)
{
    CAtlArray<std::string> uris;
    uris.Add(uri);
    return MoveObjects(uris, destinationUri);
}

void LibGalleryWrapper::WriteDescription(CGalleryObject* object)
{
    // A file carries its description inside too; what the save answers does
    // not change the outcome.
    if (object->GetType() == GOT_File)
        object->GetMetadata()->Write(static_cast<CGalleryFile*>(object)->GetHrefFilePath(), false);
    // Requires an object with metadata, which both callers check beforehand; they also hold the
    // gallery lock across the edit and this save.
    if (CGalleryManifest* manifest = ManifestOf(object))
        manifest->SaveChanges();
}

bool LibGalleryWrapper::SetOfflineItemTitles(const std::string& uri, const std::vector<LocalizedString>& titles)
{
    CGalleryObject* object = Resolve(uri);
    if (!object || !object->GetMetadata())
        return false;
    {
        // The gallery lock spans all title changes and the save, so they land as one step. It ends
        // before NotifyObservers, so observers are not called under it.
        CGalleryLockHold lock;
        for (const LocalizedString& title : titles) {
            const std::string text = Trimmed(title.text);
            // A blank title is skipped and the old one kept, unlike blank keywords. If a locale
            // comes twice, the last non-blank title wins.
            if (text.empty())
                continue;
            CAtlArray<CAtlString> texts;
            texts.Add(Wide(text));
            object->GetMetadata()->GetTitle()->ReplaceStrings(Wide(title.locale).GetString(), texts);
        }
        WriteDescription(object);
    }
    CGallery::NotifyObservers(GN_Changed, object);
    return true;
}

bool LibGalleryWrapper::SetOfflineItemKeywords(const std::string& uri,
                                               const std::vector<LocalizedString>& keywords)
{
    CGalleryObject* object = Resolve(uri);
    if (!object || !object->GetMetadata())
        return false;
    // ReplaceStrings overwrites a locale's whole list, so keywords are grouped first; replacing
    // one by one would leave just the last. For en "cat", en "dog" and de " ", en gets cat and
    // dog.
    std::map<std::string, std::vector<std::string>> byLocale;
    for (const LocalizedString& keyword : keywords)
        byLocale[keyword.locale].push_back(keyword.text);
    {
        CGalleryLockHold lock;
        for (const auto& locale : byLocale) {
            CAtlArray<CAtlString> texts;
            for (const std::string& text : locale.second) {
                const std::string trimmed = Trimmed(text);
                if (!trimmed.empty())
                    texts.Add(Wide(trimmed));
            }
            // A locale with only blank keywords gets a single empty string, which replaces its old
            // keywords; in the example above that is de. Locales not named in the request are left
            // alone.
            if (texts.IsEmpty())
                texts.Add(CAtlString());
            object->GetMetadata()->GetKeywords()->ReplaceStrings(Wide(locale.first).GetString(), texts);
        }
        WriteDescription(object);
    }
    CGallery::NotifyObservers(GN_Changed, object);
    return true;
}

// --- Notifications ------------------------------------------------------------------------

void LibGalleryWrapper::GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects)
{
    // May be called from whichever thread changes the gallery, hence the lock. It does not call
    // back into the gallery while holding it.
    Hold hold(m_lock);
    if (type == GN_Added || type == GN_Removed) {
        // The list holds raw pointers, so a removal clears it entirely rather than risk keeping a
        // freed object. An add replaces the previous batch; other notification types leave the
        // list as it is.
        m_addedObjects.RemoveAll();
        for (size_t i = 0; i < objects.GetCount(); ++i)
            if (type == GN_Added)
                m_addedObjects.Add(objects[i]);
    }
    // Any change of the tree may free or move objects the cache points at.
    if (ChangesTheTree(type))
        m_cache.Empty();
}

} // namespace libGalix
