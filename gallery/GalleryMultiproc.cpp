// The background re-check of the gallery's collections and its steps.
#include "GalleryMultiproc.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryExtensionInfo.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QThread>

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace {

// When each shared manifest was last checked, by its XML path as stored.
std::mutex s_lastCheckLock;
std::map<std::wstring, int64_t> g_LastCheckRefreshTeamContentManifestTime;

// Whole seconds, so the intervals compared with it in NeedToCheckRefreshTeamContentManifest are
// counted in seconds too.
int64_t SystemNow()
{
    return static_cast<int64_t>(std::time(nullptr));
}
// Time is read through this pointer so that SetClock can put another clock in its place.
int64_t (*s_now)() = &SystemNow;

QString QtPath(const wchar_t* path)
{
    // A null path becomes the empty path, for which the two tests below answer false.
    return QString::fromWCharArray(path ? path : L"");
}

bool FileExists(const wchar_t* path)
{
    const QFileInfo info(QtPath(path));
    // A folder that bears the name of the file does not count.
    return info.exists() && info.isFile();
}

bool FolderExists(const COrvelDirectoryPath& folder)
{
    return QFileInfo(QtPath(folder.GetDirectoryPathString())).isDir();
}

// A manifest or a repository with all it holds, once the notifications
// that name it are handled.
template <typename Node> void Delete(Node* node)
{
    if (!node)
        return;
    // The node must already be out of its collection or global, since the deletion may run now or
    // later. DeleteInstance takes the address of a pointer, hence the local copy of the captured
    // one.
    CGalleryMultiprocHelper::DeleteOnceHandled([node] {
        Node* gone = node;
        gone->Dispose();
        Node::DeleteInstance(&gone);
    });
}

// A manifest read anew from the path, with the lock let go during the read;
// null when the read does not answer S_OK or the result fails its checks.
CGalleryManifest* ReadManifest(const CAtlString& path, IGalleryManifestOpenObserver* observer, bool useCache,
                               HRESULT* result = nullptr)
{
    CGalleryManifest* manifest = nullptr;
    HRESULT hr = CGalleryManifest::CreateInstance(&manifest);
    if (SUCCEEDED(hr)) {
        // Callers hold the lock, and it is held again on return. Others may change the collections
        // during the read, so an index found before this call must be looked up again after it.
        CGallery::Unlock();
        hr = manifest->Open(path, observer, useCache);
        CGallery::Lock();
        // An empty answer (nothing there) never replaces a collection.
        if (hr != S_OK || !manifest->PerformSanityChecks(true)) {
            Delete(manifest);
            manifest = nullptr;
        }
    }
    // This is the answer of the read itself. It can be S_OK while the returned manifest is null,
    // namely when the checks rejected it.
    if (result)
        *result = hr;
    return manifest;
}

// After a structural change: the search results are cleared and the
// observers told, outside the lock; whileUnlocked runs after they were told.
void AnnounceReset(const std::function<void()>& whileUnlocked = nullptr)
{
    // Cleared while the lock is still held and before the observers hear of the change, so that
    // the search results no longer list objects that are about to be deleted.
    CGallerySearchResults* results = CGallery::GetSearchResults();
    if (results)
        results->SetSearchText(L"", false);
    CGallery::Unlock();
    CGallery::NotifyObservers(GN_Removed, static_cast<CGalleryObject*>(results));
    if (whileUnlocked)
        whileUnlocked();
    CGallery::Lock();
}

// Expects the lock to be held and gives it back held. It is let go during the call because
// observers may need it themselves.
void Notify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects)
{
    CGallery::Unlock();
    CGallery::NotifyObservers(type, objects);
    CGallery::Lock();
}

// With a list, the deletion is left to the caller, who can first tell the observers about the old
// object and then call Release. Without one, the manifest is deleted here.
void Retire(CGalleryManifest* manifest, CAtlArray<CGalleryManifest*>* retired)
{
    if (retired)
        retired->Add(manifest);
    else
        Delete(manifest);
}

// Depth first, a parent before its children: A with a child A1, followed by B, gives A, A1, B.
// ThreadProc picks from this flat list by index.
void CollectRepositories(CGalleryRepositoryCollection* repositories, CAtlArray<CGalleryRepository*>& out)
{
    for (uint32_t i = 0; repositories && i < repositories->GetCount(); ++i) {
        CGalleryRepository* repository = repositories->GetAt(i);
        if (!repository)
            continue;
        out.Add(repository);
        CollectRepositories(repository->GetRepositories(), out);
    }
}

bool IsInSharedManifests(const CGalleryManifest* manifest)
{
    const CGalleryManifestCollection* shared = CGallery::GetTeamContentManifests();
    return shared && shared->Contains(manifest);
}

} // namespace

// --- The thread -------------------------------------------------------------

CGalleryMultiproc::~CGalleryMultiproc()
{
    // Cancel has to come first: ThreadProc loops until it is cancelled, so Join alone would not
    // return.
    Cancel();
    Join();
}

// The thread hands itself to the reads in TeamContentExtensionCheck as their observer. A cancel
// during such a read is reported to it through this answer.
HRESULT CGalleryMultiproc::NotifyOpenProgress(float)
{
    return IsCancelled() ? E_ABORT : S_OK;
}

void CGalleryMultiproc::ResetLastCheckTimes()
{
    // With no times recorded, the next question about a manifest that has organizations is
    // answered with true, whatever its interval.
    std::lock_guard<std::mutex> hold(s_lastCheckLock);
    g_LastCheckRefreshTeamContentManifestTime.clear();
}

void CGalleryMultiproc::SetClock(int64_t (*now)())
{
    // Null brings back the system clock.
    s_now = now ? now : &SystemNow;
}

// Decides whether a shared manifest is due and, when the interval has passed, records the present
// time as its last check. A true answer therefore uses up the turn, and the caller is expected to
// do the check. The interval comes from the extension that names the manifest, else from the
// defaults for its kind of file system.
bool CGalleryMultiproc::NeedToCheckRefreshTeamContentManifest(CGalleryManifest* manifest,
                                                              const CAtlArray<CGalleryExtensionInfo>& extensions)
{
    if (!manifest || !manifest->GetOrganizations())
        return false;
    const CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
    // A manifest without organizations is due each time, and no time is recorded for it.
    if (organizations->GetCount() == 0)
        return true;
    const bool readOnly = organizations->GetAt(0) && organizations->GetAt(0)->GetReadOnly();
    const int64_t now = s_now();
    const std::wstring key(manifest->GetXmlPath() ? manifest->GetXmlPath() : L"");
    // Held to the end, so that looking up the last time and recording the new one form one step.
    std::lock_guard<std::mutex> hold(s_lastCheckLock);
    const auto recorded = g_LastCheckRefreshTeamContentManifestTime.find(key);
    if (recorded != g_LastCheckRefreshTeamContentManifestTime.end()) {
        // The recorded times use the path as stored, but extensions may spell the same path
        // differently, so both sides are standardized before they are compared.
        const CAtlString own = CGallery::StandardizePath(COrvelFilePath(CAtlString(key.c_str())));
        int64_t interval = 0;
        for (size_t i = 0; i < extensions.GetCount(); ++i) {
            if (extensions[i].m_updateCheckInterval > 0 &&
                CGallery::StandardizePath(COrvelFilePath(extensions[i].m_manifestPath)) == own) {
                interval = extensions[i].m_updateCheckInterval;
                break;
            }
        }
        // No extension gave a positive interval. The defaults depend on whether the file system is
        // remote and on whether the first organization is read-only.
        if (interval <= 0) {
            const GalleryUpdateCheckInterval& limits = CGallery::IsRemoteFilesystem(key.c_str())
                                                           ? CGalleryExtensionInfo::UpdateCheckInterval_RemoteFilesystem
                                                           : CGalleryExtensionInfo::UpdateCheckInterval_LocalFilesystem;
            interval = readOnly ? limits.defaultReadOnly : limits.defaultWritable;
        }
        // With a last check at 1000 and an interval of 600, 1599 is still too early and 1600 is
        // due.
        if (now < recorded->second + interval)
            return false;
    }
    g_LastCheckRefreshTeamContentManifestTime[key] = now;
    return true;
}

// Goes round four phases: personal content, shared manifests, stock, and one repository. The lock
// is taken for one phase at a time and released before the wait, so that others get at the gallery
// in between.
int32_t CGalleryMultiproc::ThreadProc()
{
    SetLowPriority();
    int phase = 0;
    uint32_t repositoryCounter = 0;
    while (!IsCancelled()) {
        CGallery::Lock();
        // Asked again because waiting for the lock may have taken long. The lock must be given
        // back before leaving the loop.
        if (IsCancelled()) {
            CGallery::Unlock();
            break;
        }
        bool changed = false;
        switch (phase) {
        case 0:
            changed = CGalleryMultiprocHelper::Check(CGallery::GetMyContentManifest());
            break;
        case 1:
            changed = CGalleryMultiprocHelper::TeamContentExtensionCheck(this);
            break;
        case 2:
            changed = CGalleryMultiprocHelper::Check(CGallery::GetStockManifest());
            break;
        default: {
            // The list is gathered anew each time, since repositories come and go between rounds.
            // One is checked per round, and the counter runs on: with three repositories a counter
            // of 4 gives index 1. The modulo keeps the index valid when the list has become
            // shorter.
            CAtlArray<CGalleryRepository*> repositories;
            CollectRepositories(CGallery::GetRepositories(), repositories);
            if (!repositories.IsEmpty()) {
                changed = CGalleryMultiprocHelper::Check(repositories[repositoryCounter % repositories.GetCount()]);
                ++repositoryCounter;
            }
            break;
        }
        }
        CGallery::Unlock();
        // After a change the next phase follows sooner. A true answer means that the thread was
        // cancelled during the wait.
        if (WaitForCancel(changed ? 9.0 : 15.0))
            break;
        phase = (phase + 1) % 4;
    }
    return E_ABORT;
}

// --- The steps --------------------------------------------------------------

void CGalleryMultiprocHelper::DeleteOnceHandled(const std::function<void()>& deletion)
{
    QCoreApplication* application = QCoreApplication::instance();
    // On the application's own thread, or without an application, there is no queue to wait for
    // and the deletion runs at once.
    if (!application || QThread::currentThread() == application->thread()) {
        deletion();
        return;
    }
    // Qt runs calls queued for the same object in the order they were posted, so this one comes
    // after those already waiting. By then the caller has long let go of its lock, so the call
    // takes the lock for itself.
    QMetaObject::invokeMethod(
        application,
        [deletion] {
            CGalleryLockHold lock;
            deletion();
        },
        Qt::QueuedConnection);
}

void CGalleryMultiprocHelper::Release(CAtlArray<CGalleryManifest*>& manifests)
{
    for (size_t i = 0; i < manifests.GetCount(); ++i)
        Delete(manifests[i]);
    manifests.RemoveAll();
}

// The answer tells three cases apart: the same manifest when it is up to date or could not be read
// anew, null when its file is gone, and a new manifest when it was reloaded. With a collection,
// the new one takes the old one's place, is announced, and the old one is deleted. Without one,
// the caller has to install the new manifest and delete the old.
CGalleryManifest* CGalleryMultiprocHelper::Check(CGalleryManifest* manifest, CGalleryManifestCollection* collection)
{
    if (!manifest)
        return nullptr;
    if (manifest->IsUpToDate())
        return manifest;
    const CAtlString path(manifest->GetXmlPath());
    if (!FileExists(path))
        return nullptr;
    CGalleryManifest* fresh = ReadManifest(path, nullptr, false);
    if (!fresh)
        return manifest;
    if (!collection)
        return fresh;
    // Looked up after the read, because the collection may have changed while the lock was free.
    // If the old place is gone or cannot be filled, the new manifest is added instead.
    const uint32_t index = collection->IndexOf(manifest);
    if (index == CGallery::MaxIndex || FAILED(collection->RemoveAt(index)) ||
        FAILED(collection->Insert(index, fresh)))
        collection->Add(fresh);
    CAtlArray<CGalleryObject*> told;
    told.Add(fresh);
    Notify(GN_UpdateAndPreserveCursor, told);
    Delete(manifest);
    return fresh;
}

// Finds out where the manifest is held and replaces it there. Personal and stock manifests hang on
// global pointers, not in a collection, so Check is called without one and this method swaps the
// pointers itself. Other manifests are looked for among the shared ones.
bool CGalleryMultiprocHelper::Check(CGalleryManifest* manifest)
{
    if (!manifest)
        return false;
    if (manifest == g_pgmPersonalManifest) {
        CGalleryManifest* fresh = Check(manifest, nullptr);
        if (!fresh || fresh == manifest)
            return false;
        // The organization and activity pointers lead into the old manifest, so they are set anew
        // along with it, before AnnounceReset lets go of the lock and others can follow them.
        g_pgmPersonalManifest = fresh;
        CGalleryOrganizationCollection* organizations = fresh->GetOrganizations();
        g_pgoMyContentOrganization =
            organizations ? organizations->GetByIdentifier(MYCONTENT_ORGANIZATION_IDENTIFIER) : nullptr;
        g_pgaMyContentActivity = g_pgoMyContentOrganization && g_pgoMyContentOrganization->GetActivities()
                                     ? g_pgoMyContentOrganization->GetActivities()->GetByIdentifier(
                                           MYCONTENT_ACTIVITY_IDENTIFIER)
                                     : nullptr;
        AnnounceReset([manifest] { Delete(manifest); });
        return true;
    }
    if (manifest == g_pgmStockManifest) {
        CGalleryManifest* fresh = Check(manifest, nullptr);
        if (!fresh || fresh == manifest)
            return false;
        // Set before the lock is released in AnnounceReset, so that observers asking for the stock
        // manifest get the new one. The old one is deleted after they were told.
        g_pgmStockManifest = fresh;
        AnnounceReset();
        Delete(manifest);
        return true;
    }
    CGalleryManifestCollection* shared = CGallery::GetTeamContentManifests();
    CGalleryManifest* current = Check(manifest, shared);
    if (!shared && current && current != manifest) {
        // Nothing would hold the new one.
        Delete(current);
        return false;
    }
    return current != manifest;
}

bool CGalleryMultiprocHelper::Check(CGalleryObject* object)
{
    if (!object)
        return false;
    // Dispatches to the overload for the actual type. Other types, a disconnected manifest among
    // them, are not checked here.
    switch (object->GetType()) {
    case GOT_Manifest:
        return Check(static_cast<CGalleryManifest*>(object));
    case GOT_Repository:
        return Check(static_cast<CGalleryRepository*>(object));
    default:
        return false;
    }
}

// Brings a repository into line with its folder. A repository whose folder is gone is removed from
// its holder. Otherwise new subfolders are added, as a manifest when they contain the manifest
// file and as a nested repository when not; then vanished children are removed and the remaining
// manifests are checked for changes.
bool CGalleryMultiprocHelper::Check(CGalleryRepository* repository)
{
    if (!repository)
        return false;
    const COrvelDirectoryPath folder = repository->GetDirectoryPath();
    if (!FolderExists(folder)) {
        CGalleryRepositoryCollection* holder =
            repository->GetContainer() ? repository->GetContainer()->GetRepositories() : CGallery::GetRepositories();
        const uint32_t index = holder ? holder->IndexOf(repository) : CGallery::MaxIndex;
        // One that nothing holds is not ours to delete.
        if (index == CGallery::MaxIndex)
            return false;
        // Taken out before the observers are told, so that they no longer find it, and deleted
        // last, so that it still exists while they are being told.
        holder->RemoveAt(index);
        AnnounceReset();
        Delete(repository);
        return true;
    }
    bool changed = false;
    CGalleryManifestCollection* manifests = repository->GetManifests();
    CGalleryRepositoryCollection* repositories = repository->GetRepositories();
    const QString base = QtPath(folder.GetDirectoryPathString());
    const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        // The administration folder of the version control system of that name, not gallery
        // content.
        if (name == QStringLiteral("CVS"))
            continue;
        const QString sub = base + QLatin1Char('/') + name;
        const COrvelDirectoryPath subFolder(CAtlString(sub.toStdWString().c_str()));
        const QString xml = sub + QLatin1Char('/') + QString::fromWCharArray(CGallery::ImsManifestXml);
        if (QFileInfo(xml).isFile()) {
            // Standardized, so that the search by path below recognizes a manifest that is already
            // loaded.
            const CAtlString xmlPath = CGallery::StandardizePath(COrvelFilePath(CAtlString(xml.toStdWString().c_str())));
            if (manifests && manifests->IndexOf(COrvelFilePath(xmlPath)) == CGallery::MaxIndex) {
                if (CGalleryManifest* fresh = ReadManifest(xmlPath, nullptr, false)) {
                    if (SUCCEEDED(manifests->Add(fresh))) {
                        AnnounceReset();
                        changed = true;
                    } else {
                        Delete(fresh);
                    }
                }
            }
        } else if (repositories && !repositories->GetByDirectory(subFolder)) {
            CGalleryRepository* made = nullptr;
            // The lock is free while the new repository is set up, as in ReadManifest, so that the
            // rest of the gallery does not wait for it.
            CGallery::Unlock();
            const HRESULT hr = CGalleryRepository::CreateInstance(subFolder, &made);
            CGallery::Lock();
            if (SUCCEEDED(hr) && made) {
                // The container is set before the repository is added, because Check uses it to
                // find the holder when the folder vanishes.
                made->SetContainer(repository);
                if (SUCCEEDED(repositories->Add(made))) {
                    AnnounceReset();
                    changed = true;
                } else {
                    Delete(made);
                }
            }
        }
    }
    for (uint32_t i = 0; repositories && i < repositories->GetCount();) {
        CGalleryRepository* child = repositories->GetAt(i);
        if (child && !FolderExists(child->GetDirectoryPath())) {
            // The next entry moves to index i, so the loop continues without counting up;
            // otherwise that entry would be skipped.
            repositories->RemoveAt(i);
            AnnounceReset();
            Delete(child);
            changed = true;
            continue;
        }
        ++i;
    }
    for (uint32_t i = 0; manifests && i < manifests->GetCount();) {
        CGalleryManifest* manifest = manifests->GetAt(i);
        if (manifest && !FileExists(manifest->GetXmlPath())) {
            manifests->RemoveAt(i);
            AnnounceReset();
            Delete(manifest);
            changed = true;
            continue;
        }
        // An answer other than the manifest itself means that it was replaced, or that its file
        // vanished after the test above.
        if (manifest && Check(manifest, manifests) != manifest)
            changed = true;
        ++i;
    }
    return changed;
}

// Puts the manifest among the shared ones in place of the one with the same path, if there is one.
// The search goes by path because the old entry is a different object, such as a disconnected
// placeholder.
void CGalleryMultiprocHelper::LoadManifest(CGalleryManifest* manifest, CAtlArray<CGalleryManifest*>* retired)
{
    CGalleryManifestCollection* shared = CGallery::GetTeamContentManifests();
    if (!manifest || !shared)
        return;
    const uint32_t index = shared->IndexOf(COrvelFilePath(CAtlString(manifest->GetXmlPath())));
    if (index != CGallery::MaxIndex) {
        CGalleryManifest* old = shared->GetAt(index);
        shared->RemoveAt(index);
        // Adding a manifest that is already in the collection must not retire it.
        if (old != manifest)
            Retire(old, retired);
    }
    shared->Add(manifest);
}

// Swaps the manifest for a disconnected one with the same path, so that the entry stays listed and
// RefreshManifest can load it again once the file is back.
void CGalleryMultiprocHelper::UnloadManifest(CGalleryManifest* manifest, CAtlArray<CGalleryManifest*>* retired)
{
    CGalleryManifestCollection* shared = CGallery::GetTeamContentManifests();
    if (!manifest || !shared)
        return;
    const uint32_t index = shared->IndexOf(manifest);
    if (index == CGallery::MaxIndex)
        return;
    CGalleryManifest* placeholder = nullptr;
    if (FAILED(CGalleryManifest::CreateInstance(&placeholder)))
        return;
    // The placeholder is made ready before the collection is touched. If that fails, the old
    // manifest stays where it is.
    if (FAILED(placeholder->OpenDisconnected(manifest->GetXmlPath(), nullptr, false))) {
        Delete(placeholder);
        return;
    }
    shared->RemoveAt(index);
    shared->Add(placeholder);
    Retire(manifest, retired);
}

// Moves a shared manifest between its two states: a disconnected one is loaded when its file has
// appeared, a loaded one is unloaded when its file is gone. In these cases changed asks the caller
// to notify. A manifest that Check merely reloaded leaves changed false, because Check has already
// announced it.
void CGalleryMultiprocHelper::RefreshManifest(CGalleryManifest* manifest, bool& changed,
                                              CAtlArray<CGalleryManifest*>* retired)
{
    changed = false;
    if (!manifest)
        return;
    if (manifest->GetType() == GOT_DisconnectedManifest) {
        if (!FileExists(manifest->GetXmlPath()))
            return;
        CGalleryManifest* fresh = ReadManifest(CAtlString(manifest->GetXmlPath()), nullptr, false);
        if (!fresh)
            return;
        LoadManifest(fresh, retired);
        changed = true;
        return;
    }
    if (manifest->GetType() == GOT_Manifest && IsInSharedManifests(manifest) &&
        !Check(manifest, CGallery::GetTeamContentManifests())) {
        UnloadManifest(manifest, retired);
        changed = true;
    }
}

// Works in two passes: the first loads extension manifests that are not yet among the shared ones,
// the second refreshes those that were there and are due. The observers are told once, at the end,
// of both.
bool CGalleryMultiprocHelper::TeamContentExtensionCheck(CGalleryMultiproc* thread)
{
    CAtlArray<CGalleryExtensionInfo> extensions;
    CGalleryExtensionInfo::GetExtensions(CGalleryExtensionInfo::TeamContentExtensionType, extensions);
    CGalleryExtensionInfo::GetExtensions(CGalleryExtensionInfo::PersonalTeamContentExtensionType, extensions);
    CGalleryManifestCollection* shared = CGallery::GetTeamContentManifests();
    if (!shared)
        return false;
    // Collected first and refreshed later, since a refresh removes and adds entries of the shared
    // collection.
    CAtlArray<CGalleryManifest*> loaded;
    CAtlArray<CGalleryObject*> changedList;
    for (size_t i = 0; i < extensions.GetCount(); ++i) {
        const COrvelFilePath path(extensions[i].m_manifestPath);
        const uint32_t index = shared->IndexOf(path);
        if (index != CGallery::MaxIndex) {
            loaded.Add(shared->GetAt(index));
            continue;
        }
        if (!FileExists(extensions[i].m_manifestPath) || (thread && thread->IsCancelled()))
            continue;
        HRESULT hr = S_OK;
        CGalleryManifest* fresh = ReadManifest(extensions[i].m_manifestPath, thread, true, &hr);
        if (!fresh)
            continue;
        // The cancel may have come during the read, when the lock was free. The manifest is not in
        // any collection yet and is simply deleted.
        if (thread && thread->IsCancelled()) {
            Delete(fresh);
            continue;
        }
        shared->Add(fresh);
        changedList.Add(fresh);
    }
    // Set by refreshes alone; manifests loaded for the first time are announced but do not make
    // the answer true.
    bool result = false;
    CAtlArray<CGalleryManifest*> retired;
    for (size_t i = 0; i < loaded.GetCount(); ++i) {
        if (!CGalleryMultiproc::NeedToCheckRefreshTeamContentManifest(loaded[i], extensions))
            continue;
        bool changed = false;
        RefreshManifest(loaded[i], changed, &retired);
        if (changed) {
            // The observers are told of the one they know.
            changedList.Add(loaded[i]);
            result = true;
        }
    }
    if (!changedList.IsEmpty())
        Notify(GN_UpdateAndPreserveCursor, changedList);
    // This must follow the notification, whose list still points to the retired manifests.
    Release(retired);
    return result;
}

void CGalleryMultiprocHelper::RefreshTeamContentFolderFromGUI(CGalleryManifest* manifest)
{
    bool changed = false;
    // Keeps a replaced manifest alive until the observers have been told of it, as told below
    // holds the old object and not its replacement.
    CAtlArray<CGalleryManifest*> retired;
    RefreshManifest(manifest, changed, &retired);
    if (changed) {
        CAtlArray<CGalleryObject*> told;
        told.Add(manifest);
        Notify(GN_UpdateAndPreserveCursor, told);
    } else {
        Check(manifest);
    }
    Release(retired);
}
