// Walks over the gallery's loaded tree: the top-level folders and the
// lookup of objects by identifier or content path. Each walk holds the
// gallery lock so that the background re-check cannot swap a manifest
// underneath it.
#include "Gallery.h"

#include "GalleryActivity.h"
#include "GalleryBrowseThread.h"
#include "GalleryFile.h"
#include "GalleryManifest.h"
#include "GalleryOldFoliosetContent.h"
#include "GalleryOnlinePortal.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryWebSite.h"

#include <cwchar>
#include <new>

namespace {

// The comparison is exact, case included. Both texts must be non-null, which is why
// GetExistingObject turns a null identifier away before it searches.
bool SameIdentifier(const CGalleryObject* object, const wchar_t* identifier)
{
    return std::wcscmp(object->GetIdentifier(), identifier) == 0;
}

// Searches depth first and answers the first match: the activity itself, then its files, then its
// sub-activities in turn. GOT_None accepts either kind; GOT_File passes over activities but still
// descends through them. A null activity is simply no match, since collection entries are handed
// in unchecked.
CGalleryObject* FindInActivity(CGalleryActivity* activity, const wchar_t* identifier, eGalleryObjectType kind)
{
    if (!activity)
        return nullptr;
    if ((kind == GOT_None || kind == GOT_Activity) && SameIdentifier(activity, identifier))
        return activity;
    if (kind == GOT_None || kind == GOT_File) {
        const CGalleryFileCollection* files = activity->GetFiles();
        for (uint32_t i = 0; files && i < files->GetCount(); ++i) {
            CGalleryFile* file = files->GetAt(i);
            if (file && SameIdentifier(file, identifier))
                return file;
        }
    }
    const CGalleryActivityCollection* children = activity->GetActivities();
    for (uint32_t i = 0; children && i < children->GetCount(); ++i)
        if (CGalleryObject* found = FindInActivity(children->GetAt(i), identifier, kind))
            return found;
    return nullptr;
}

// The path must already be in StandardizePath's form, because the test is plain equality. An
// activity's own files are tried before those of its sub-activities.
CGalleryFile* FindFileInActivity(CGalleryActivity* activity, const CAtlString& path)
{
    if (!activity)
        return nullptr;
    const CGalleryFileCollection* files = activity->GetFiles();
    for (uint32_t i = 0; files && i < files->GetCount(); ++i) {
        CGalleryFile* file = files->GetAt(i);
        if (file && CGallery::StandardizePath(file->GetHrefFilePath()) == path)
            return file;
    }
    const CGalleryActivityCollection* children = activity->GetActivities();
    for (uint32_t i = 0; children && i < children->GetCount(); ++i)
        if (CGalleryFile* found = FindFileInActivity(children->GetAt(i), path))
            return found;
    return nullptr;
}

// Appends without looking for duplicates; callers that need a clean list sort it afterwards. A
// null collection counts as empty.
void AppendActivities(const CGalleryActivityCollection* activities, CAtlArray<CGalleryObject*>& out)
{
    for (uint32_t i = 0; activities && i < activities->GetCount(); ++i)
        if (CGalleryActivity* activity = activities->GetAt(i))
            out.Add(activity);
}

// Compares addresses, not identifiers. A null manifest answers false, which sends Tree to the
// branch that lists just the activity's own children.
bool IsTopLevelManifest(const CGalleryManifest* manifest, const CAtlArray<CGalleryManifest*>& topLevel)
{
    for (size_t i = 0; manifest && i < topLevel.GetCount(); ++i)
        if (topLevel[i] == manifest)
            return true;
    return false;
}

// Builds the root level in a fixed order: a front group, the sorted remaining folders, the
// repositories, then the search results. It runs under the lock that Tree holds, and
// GetTopLevelActivities takes that lock again, so the lock has to allow nested holds by one
// thread.
CGalleryObject* RootChildren(CAtlArray<CGalleryObject*>& children)
{
    CAtlArray<CGalleryActivity*> activities;
    CGallery::GetTopLevelActivities(activities);
    CGalleryObject* myContent = CGallery::GetMyContent();
    CGalleryActivity* kelvora = nullptr;
    CGalleryActivity* gallery1 = nullptr;
    CGalleryActivity* mostrelle = nullptr;
    CAtlArray<CGalleryObject*> sorted;
    for (size_t a = 0; a < activities.GetCount(); ++a) {
        CGalleryActivity* activity = activities[a];
        // My content enters the front group separately, so keeping it here as well would list it
        // twice.
        if (!activity || activity == myContent)
            continue;
        // If several collections bring a folder with one of these identifiers, the last one met
        // represents them. One is enough, because Tree later gathers the sub-folders from the
        // matching folders of the top-level collections.
        if (SameIdentifier(activity, KELVORA_ACTIVITY_IDENTIFIER))
            kelvora = activity;
        else if (SameIdentifier(activity, GALLERY1_ACTIVITY_IDENTIFIER))
            gallery1 = activity;
        else if (SameIdentifier(activity, MOSTRELLE_ACTIVITY_IDENTIFIER))
            mostrelle = activity;
        else
            sorted.Add(activity);
    }
    CGalleryObject::SortRemoveDuplicates(sorted, nullptr);
    if (CGallery::EnableContentCreatorTools) {
        // Repositories join after the sort, so they stay behind the folders and keep their
        // collection's order.
        const CGalleryRepositoryCollection* repositories = CGallery::GetRepositories();
        for (uint32_t i = 0; repositories && i < repositories->GetCount(); ++i)
            if (CGalleryRepository* repository = repositories->GetAt(i))
                sorted.Add(repository);
    }
    CAtlArray<CGalleryObject*> front;
    for (CGalleryObject* fixed : {myContent, static_cast<CGalleryObject*>(kelvora),
                                  static_cast<CGalleryObject*>(gallery1), static_cast<CGalleryObject*>(mostrelle),
                                  static_cast<CGalleryObject*>(CGallery::GetOnlineResources())})
        if (fixed)
            front.Add(fixed);
    CGalleryOnlineMarketplace* marketplace = CGallery::GetOnlineMarketplace();
    if (marketplace && marketplace->IsEnabled())
        front.Add(marketplace);
    CGalleryOldFoliosetContent* earlier = CGallery::GetOldFoliosetContent();
    if (earlier && !earlier->IsFinished())
        front.Add(earlier);
    // The shared pointer lives as long as the loop, so the collection cannot go away while its
    // sites are copied out.
    if (boost::shared_ptr<CGalleryWebSiteCollection> sites = CGalleryWebSiteCollection::instance())
        for (CGalleryWebSite* site : *sites)
            if (site)
                front.Add(site);
    children.Append(front);
    children.Append(sorted);
    CGallerySearchResults* results = CGallery::GetSearchResults();
    if (results && !CGallery::IsEmptyString(results->GetSearchText()))
        children.Add(results);
    // The answer is a preference, not simply the first entry: kelvora, then mostrelle, then my
    // content, and the first child when none of these exists.
    if (kelvora)
        return kelvora;
    if (mostrelle)
        return mostrelle;
    if (myContent)
        return myContent;
    return children.IsEmpty() ? nullptr : children[0];
}

} // namespace

// Appends the node's children and returns the first of them, or null when there are none; for a
// null node RootChildren picks the answer. The pointers lead to the tree's own objects and the
// lock ends with the call, so a caller that uses them longer has to hold the lock itself.
CGalleryObject* CGallery::Tree(CGalleryObject* node, CAtlArray<CGalleryObject*>& children)
{
    CGalleryLockHold lock;
    if (!node)
        return RootChildren(children);
    // Gathered apart from the caller's array, so that sorting and removing duplicates touch this
    // node's entries and not what the array already held.
    CAtlArray<CGalleryObject*> found;
    switch (node->GetType()) {
    case GOT_Activity:
    case GOT_DisconnectedActivity: {
        CGalleryActivity* activity = static_cast<CGalleryActivity*>(node);
        CAtlArray<CGalleryManifest*> manifests;
        GetTopLevelManifests(manifests);
        if (IsTopLevelManifest(activity->GetManifest(), manifests)) {
            // A folder shows the sub-folders of the same folder in every
            // top-level collection.
            for (size_t m = 0; m < manifests.GetCount(); ++m)
                if (const CGalleryActivity* match = manifests[m]->GetMatchingActivity(activity))
                    AppendActivities(match->GetActivities(), found);
        } else {
            // A folder of a collection that is not top-level stands alone; no counterparts are
            // looked up for it.
            AppendActivities(activity->GetActivities(), found);
        }
        CGalleryObject::SortRemoveDuplicates(found, nullptr);
        break;
    }
    case GOT_Organization:
        AppendActivities(static_cast<CGalleryOrganization*>(node)->GetActivities(), found);
        CGalleryObject::SortRemoveDuplicates(found, nullptr);
        break;
    case GOT_Manifest:
    case GOT_DisconnectedManifest: {
        const CGalleryOrganizationCollection* organizations = static_cast<CGalleryManifest*>(node)->GetOrganizations();
        for (uint32_t i = 0; organizations && i < organizations->GetCount(); ++i)
            if (CGalleryOrganization* organization = organizations->GetAt(i))
                found.Add(organization);
        break;
    }
    case GOT_Repository: {
        // Nested repositories come before manifests, and both groups keep the order of their
        // collections.
        const CGalleryRepository* repository = static_cast<CGalleryRepository*>(node);
        const CGalleryRepositoryCollection* repositories = repository->GetRepositories();
        for (uint32_t i = 0; repositories && i < repositories->GetCount(); ++i)
            if (CGalleryRepository* child = repositories->GetAt(i))
                found.Add(child);
        const CGalleryManifestCollection* manifests = repository->GetManifests();
        for (uint32_t i = 0; manifests && i < manifests->GetCount(); ++i)
            if (CGalleryManifest* manifest = manifests->GetAt(i))
                found.Add(manifest);
        break;
    }
    default:
        // Portals, search results and everything else have no children.
        break;
    }
    children.Append(found);
    return found.IsEmpty() ? nullptr : found[0];
}

// Appends the activities directly below the organizations, manifest by manifest, unsorted and with
// duplicates kept. Entries are not checked for null, so users have to do that, as RootChildren and
// FindFileInActivity do.
void CGallery::GetTopLevelActivities(CAtlArray<CGalleryActivity*>& out)
{
    CGalleryLockHold lock;
    CAtlArray<CGalleryManifest*> manifests;
    GetTopLevelManifests(manifests);
    for (size_t m = 0; m < manifests.GetCount(); ++m) {
        const CGalleryOrganizationCollection* organizations = manifests[m]->GetOrganizations();
        for (uint32_t o = 0; organizations && o < organizations->GetCount(); ++o) {
            const CGalleryOrganization* organization = organizations->GetAt(o);
            const CGalleryActivityCollection* activities = organization ? organization->GetActivities() : nullptr;
            for (uint32_t a = 0; activities && a < activities->GetCount(); ++a)
                out.Add(activities->GetAt(a));
        }
    }
}

// Finishes one manifest before starting the next, so with GOT_None a file in the first manifest
// wins over a second manifest of the same identifier. Null means that nothing matched or that the
// kind is not one this walk covers.
CGalleryObject* CGallery::GetExistingObject(const wchar_t* identifier, eGalleryObjectType kind)
{
    if (!identifier)
        return nullptr;
    CGalleryLockHold lock;
    CAtlArray<CGalleryManifest*> manifests;
    GetTopLevelManifests(manifests);
    for (size_t m = 0; m < manifests.GetCount(); ++m) {
        CGalleryManifest* manifest = manifests[m];
        if ((kind == GOT_None || kind == GOT_Manifest) && SameIdentifier(manifest, identifier))
            return manifest;
        // For GOT_Manifest the test above has already decided, and other kinds are not looked for
        // below a manifest, so the descent is skipped.
        if (kind != GOT_None && kind != GOT_File && kind != GOT_Activity && kind != GOT_Organization)
            continue;
        const CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
        for (uint32_t o = 0; organizations && o < organizations->GetCount(); ++o) {
            CGalleryOrganization* organization = organizations->GetAt(o);
            if (!organization)
                continue;
            if ((kind == GOT_None || kind == GOT_Organization) && SameIdentifier(organization, identifier))
                return organization;
            if (kind == GOT_Organization)
                continue;
            const CGalleryActivityCollection* activities = organization->GetActivities();
            for (uint32_t a = 0; activities && a < activities->GetCount(); ++a)
                if (CGalleryObject* found = FindInActivity(activities->GetAt(a), identifier, kind))
                    return found;
        }
    }
    return nullptr;
}

CGalleryFile* CGallery::GetExistingFileByHrefFilePath(const COrvelFilePath& path)
{
    CGalleryLockHold lock;
    const CAtlString wanted = StandardizePath(path);
    CAtlArray<CGalleryActivity*> activities;
    GetTopLevelActivities(activities);
    for (size_t a = 0; a < activities.GetCount(); ++a)
        if (CGalleryFile* found = FindFileInActivity(activities[a], wanted))
            return found;
    return nullptr;
}

// With contents the work runs on this thread and its list is copied out; without, it continues in
// the background and the result tells just whether the thread started. Call it without the gallery
// lock: the first step may wait for an earlier worker that is itself waiting for that lock.
HRESULT CGallery::Browse(CGalleryObject* folder, CAtlArray<CGalleryObject*>* contents)
{
    ResetBrowseThread();
    if (contents) {
        CGalleryBrowseThread* worker = new (std::nothrow) CGalleryBrowseThread(folder, false);
        if (!worker)
            return E_OUTOFMEMORY;
        worker->Start(true);
        // Start(true) answers S_OK whatever the work did, so the outcome has to come from the exit
        // code. After a failure contents keeps what it held.
        const HRESULT result = worker->GetExitCode();
        if (SUCCEEDED(result))
            contents->Copy(*worker->GetList());
        delete worker;
        return result;
    }
    CGalleryBrowseThread* worker = new (std::nothrow) CGalleryBrowseThread(folder, true);
    if (!worker)
        return E_OUTOFMEMORY;
    // Stored before Start, because the new thread may run and even finish before Start returns. A
    // failed start takes the pointer back, or ResetBrowseThread would delete the worker a second
    // time.
    g_pBrowseThread = worker;
    const HRESULT started = worker->Start(false);
    if (FAILED(started)) {
        g_pBrowseThread = nullptr;
        delete worker;
    }
    return started;
}

void CGallery::ResetBrowseThread()
{
    CGalleryBrowseThread* worker = g_pBrowseThread;
    if (!worker)
        return;
    // Cleared before Join, which keeps Qt events flowing: an event handler that calls Browse or
    // ResetBrowseThread meanwhile finds no worker and cannot delete this one too.
    g_pBrowseThread = nullptr;
    // Cancelling first spares Join the full length of the work. The delete must come last, since
    // Join returns only after the thread's last touch of the worker.
    worker->Cancel();
    worker->Join();
    delete worker;
}

namespace {

// The gallery lock, let go of early before waiting for the browse worker.
class ReleasableLock
{
public:
    ReleasableLock() { CGallery::Lock(); }
    ~ReleasableLock() { Release(); }
    ReleasableLock(const ReleasableLock&) = delete;
    ReleasableLock& operator=(const ReleasableLock&) = delete;
    void Release()
    {
        // The destructor calls Release again after an early release; without the flag the gallery
        // would be unlocked twice.
        if (m_held)
            CGallery::Unlock();
        m_held = false;
    }

private:
    bool m_held = true;
};

bool ListsActivity(const CGalleryObject* container, const CGalleryObject* child)
{
    const CGalleryActivityCollection* activities = nullptr;
    if (container->GetType() == GOT_Organization)
        activities = static_cast<const CGalleryOrganization*>(container)->GetActivities();
    else if (container->GetType() == GOT_Activity || container->GetType() == GOT_DisconnectedActivity)
        activities = static_cast<const CGalleryActivity*>(container)->GetActivities();
    return activities && activities->Contains(static_cast<const CGalleryActivity*>(child));
}

// The entry listed just before the object, else just after it, else the
// fallback.
CGalleryObject* Neighbour(CAtlArray<CGalleryObject*>& list, CGalleryObject* object, CGalleryObject* fallback)
{
    // Adding the object shows where it would stand among the entries even if it is no longer
    // listed. If entries a and c are given and b sorts between them, the answer is a; an object
    // that sorts first gets the entry after it. Alone in the list, or dropped as a duplicate, it
    // gets the fallback.
    list.Add(object);
    CGalleryObject::SortRemoveDuplicates(list, nullptr);
    for (size_t i = 0; i < list.GetCount(); ++i) {
        if (list[i] != object)
            continue;
        if (i > 0)
            return list[i - 1];
        if (i + 1 < list.GetCount())
            return list[i + 1];
        break;
    }
    return fallback;
}

} // namespace

// Checks the chain from the manifest down to the object and answers the object itself while each
// link holds. Where a link is broken it answers something close by that is still listed, or null.
CGalleryObject* CGallery::GetNearestLivingRelative(CGalleryObject* object)
{
    if (!object)
        return nullptr;
    if (object->GetType() == GOT_WebSite)
        return GetMyContent();
    ReleasableLock lock;
    CAtlArray<CGalleryObject*> ancestors;
    // The order runs from the inside out: the parent is first, the organization second to last and
    // the manifest last.
    CGalleryObject::GetAncestry(object, ancestors);
    const CGalleryManifestCollection* team = GetTeamContentManifests();
    if (ancestors.IsEmpty()) {
        if (object->GetType() == GOT_Manifest || object->GetType() == GOT_DisconnectedManifest)
            if (team && team->Contains(static_cast<CGalleryManifest*>(object)))
                return object;
        return object->IsManifestObjectModelType() ? nullptr : object;
    }
    const size_t count = ancestors.GetCount();
    CGalleryObject* last = ancestors[count - 1];
    if (last->GetType() != GOT_Manifest && last->GetType() != GOT_DisconnectedManifest)
        return nullptr;
    CGalleryManifest* manifest = static_cast<CGalleryManifest*>(last);
    const bool shared = team && team->Contains(manifest);
    if (!shared && manifest != GetMyContentManifest() && manifest != GetStockManifest())
        return nullptr;
    // When the manifest is the only ancestor, the object itself is the organization.
    CGalleryObject* organization = count >= 2 ? ancestors[count - 2] : object;
    const CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
    // With the organization gone, a team manifest can still stand in for it; for the other two
    // manifests there is no answer.
    if (!organizations || !organizations->Contains(static_cast<CGalleryOrganization*>(organization)))
        return shared ? manifest : nullptr;
    if (organization == object)
        return object;
    // Down from the organization towards the object's parent.
    CGalleryObject* container = organization;
    // Starts just below the organization. With four ancestors i takes the values 1 and 0; with two
    // the loop does not run and the organization is the parent.
    for (size_t i = count - 2; i-- > 0;) {
        CGalleryObject* next = ancestors[i];
        if (!ListsActivity(container, next)) {
            if (container->GetType() == GOT_Activity || container->GetType() == GOT_DisconnectedActivity)
                return container;
            return shared ? organization : nullptr;
        }
        container = next;
    }
    CGalleryObject* parent = ancestors[0];
    if (object->GetType() == GOT_File) {
        const CGalleryFileCollection* files =
            parent->GetType() == GOT_Organization ? nullptr : static_cast<CGalleryActivity*>(parent)->GetFiles();
        if (files && files->Contains(static_cast<CGalleryFile*>(object)))
            return object;
        // Browse first stops the background worker and waits for it, so keeping the lock here
        // could leave both sides waiting for each other.
        CAtlArray<CGalleryObject*> contents;
        // The background browse worker may be waiting for the lock.
        lock.Release();
        Browse(parent, &contents);
        return Neighbour(contents, object, parent);
    }
    if (ListsActivity(parent, object))
        return object;
    CAtlArray<CGalleryObject*> children;
    Tree(parent, children);
    return Neighbour(children, object, parent);
}
