/*
 * Runs one browse of a tree node: ThreadProc turns away unsuitable nodes, then, under the gallery
 * lock, Collect picks the starting folders by node type and Browse descends from them into m_list.
 * With CGallery::BrowseChunking off, the whole list is sorted once after the walk; with it on,
 * BrowseChunked sorts folder by folder. Hidden entries are then dropped and the title is taken.
 * Cancellation is polled throughout the walk, so a cancelled run can leave a partial list behind
 * its E_ABORT.
 */
#include "GalleryBrowseThread.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOnlinePortal.h"
#include "GalleryOrganization.h"
#include "GallerySearchResults.h"

#include <exception>

// The worker writes m_list and m_title, so it has to be stopped and joined before Reset clears
// them and the members are destroyed.
CGalleryBrowseThread::~CGalleryBrowseThread()
{
    Cancel();
    Join();
    Reset();
}

void CGalleryBrowseThread::Reset()
{
    CGalleryLockHold hold;
    m_finished = false;
    m_title.Empty();
    // With the object gone, another ThreadProc run returns E_INVALIDARG.
    m_object = nullptr;
    m_list.RemoveAll();
}

int32_t CGalleryBrowseThread::ThreadProc()
{
    if (!m_object)
        return E_INVALIDARG;
    // These nodes have displays of their own.
    if (m_object == static_cast<CGalleryObject*>(CGallery::GetOnlineResources()) ||
        m_object == static_cast<CGalleryObject*>(CGallery::GetOnlineMarketplace()) ||
        m_object == static_cast<CGalleryObject*>(CGallery::GetSearchResults()))
        return E_INVALIDARG;

    // Locked by hand because the lock must be released before the observers are notified; a return
    // added before the Unlock below would have to release it itself.
    CGallery::Lock();
    try {
        Collect();
        m_finished = true;
        // Sorting the whole list in chunked mode would mix the folder groups that BrowseChunked
        // has built.
        if (!CGallery::BrowseChunking)
            CGalleryObject::SortRemoveDuplicates(m_list, nullptr);
        RemoveHidden();
        m_title = TitleOf();
    } catch (const std::exception&) {
        // Set on failure too: IsFinished tells that the walk has ended, not that it succeeded.
        m_finished = true;
        CGallery::Unlock();
        return E_ABORT;
    }
    CGallery::Unlock();
    if (IsCancelled())
        return E_ABORT;
    if (m_notify)
        CGallery::NotifyObservers(GN_BrowseFinished, static_cast<CGalleryObject*>(nullptr));
    return S_OK;
}

void CGalleryBrowseThread::Collect()
{
    switch (m_object->GetType()) {
    case GOT_Manifest: {
        CGalleryOrganizationCollection* organizations = static_cast<CGalleryManifest*>(m_object)->GetOrganizations();
        for (uint32_t o = 0; organizations && o < organizations->GetCount() && !IsCancelled(); ++o) {
            CGalleryActivityCollection* folders = organizations->GetAt(o)->GetActivities();
            for (uint32_t f = 0; folders && f < folders->GetCount() && !IsCancelled(); ++f)
                Browse(folders->GetAt(f), m_list);
        }
        break;
    }
    case GOT_Organization: {
        CGalleryActivityCollection* folders = static_cast<CGalleryOrganization*>(m_object)->GetActivities();
        for (uint32_t f = 0; folders && f < folders->GetCount() && !IsCancelled(); ++f)
            Browse(folders->GetAt(f), m_list);
        break;
    }
    case GOT_Activity: {
        CGalleryActivity* folder = static_cast<CGalleryActivity*>(m_object);
        CAtlArray<CGalleryManifest*> manifests;
        CGallery::GetTopLevelManifests(manifests);
        bool topLevel = false;
        for (size_t m = 0; m < manifests.GetCount(); ++m)
            topLevel = topLevel || manifests[m] == folder->GetManifest();
        // A folder outside the top-level manifests is browsed alone. Otherwise each top-level
        // manifest is asked for its match: if two of three have one, Browse runs twice into the
        // same list.
        if (!topLevel) {
            Browse(folder, m_list);
            break;
        }
        // The same folder of several collections is shown as one.
        for (size_t m = 0; m < manifests.GetCount() && !IsCancelled(); ++m)
            if (CGalleryActivity* match = manifests[m]->GetMatchingActivity(folder))
                Browse(match, m_list);
        break;
    }
    // Other node types add nothing, and the run can still end with S_OK.
    default:
        break;
    }
}

// A null folder is skipped. BrowseChunked recurses through here as well, so the mode is tested
// again at each level.
void CGalleryBrowseThread::Browse(CGalleryActivity* folder, CAtlArray<CGalleryObject*>& list)
{
    if (!folder || IsCancelled())
        return;
    if (CGallery::BrowseChunking) {
        BrowseChunked(folder, list);
        return;
    }
    CGalleryFileCollection* files = folder->GetFiles();
    for (uint32_t i = 0; files && i < files->GetCount() && !IsCancelled(); ++i)
        list.Add(files->GetAt(i));
    CGalleryActivityCollection* folders = folder->GetActivities();
    for (uint32_t i = 0; folders && i < folders->GetCount() && !IsCancelled(); ++i)
        Browse(folders->GetAt(i), list);
}

// Each folder's files sorted on their own, then its sub-folders in sorted
// order, so the list comes out folder by folder.
void CGalleryBrowseThread::BrowseChunked(CGalleryActivity* folder, CAtlArray<CGalleryObject*>& list)
{
    CAtlArray<CGalleryObject*> chunk;
    CGalleryFileCollection* files = folder->GetFiles();
    for (uint32_t i = 0; files && i < files->GetCount() && !IsCancelled(); ++i)
        chunk.Add(files->GetAt(i));
    // A cancelled run drops the partly filled chunk instead of appending it.
    if (IsCancelled())
        return;
    CGalleryObject::SortRemoveDuplicates(chunk, nullptr);
    list.Append(chunk);

    // The array is reused for sub-folders; a file left in it would be wrongly cast to
    // CGalleryActivity in the last loop.
    chunk.RemoveAll();
    CGalleryActivityCollection* folders = folder->GetActivities();
    for (uint32_t i = 0; folders && i < folders->GetCount() && !IsCancelled(); ++i)
        chunk.Add(folders->GetAt(i));
    if (IsCancelled())
        return;
    CGalleryObject::SortRemoveDuplicates(chunk, nullptr);
    for (size_t i = 0; i < chunk.GetCount() && !IsCancelled(); ++i)
        Browse(static_cast<CGalleryActivity*>(chunk[i]), list);
}

void CGalleryBrowseThread::RemoveHidden()
{
    // Compacts in place: for A, B, C with B hidden, C moves to slot 1 and the count becomes 2.
    // Entries without metadata stay.
    size_t kept = 0;
    for (size_t i = 0; i < m_list.GetCount(); ++i) {
        const CGalleryMetadata* metadata = m_list[i]->GetMetadata();
        if (metadata && (!metadata->IsVisibleInLanguage(nullptr) || !metadata->MeetsRequirements()))
            continue;
        m_list[kept++] = m_list[i];
    }
    m_list.SetCount(kept);
}

// A collection is named after the directory that holds its manifest file.
CAtlString CGalleryBrowseThread::TitleOf() const
{
    if (m_object->GetType() == GOT_Manifest) {
        const wchar_t* xmlPath = static_cast<CGalleryManifest*>(m_object)->GetXmlPath();
        return COrvelFilePath(CAtlString(xmlPath ? xmlPath : L"")).GetDirectoryPath().GetLastDirectoryName();
    }
    return m_object->GetDisplayTitle();
}
