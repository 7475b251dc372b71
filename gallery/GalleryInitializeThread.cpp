// The loading of the gallery's content at start.
#include "GalleryInitializeThread.h"

#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "GalleryActivity.h"
#include "GalleryErrorMessage.h"
#include "GalleryExtensionInfo.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GalleryMultiproc.h"
#include "GalleryOnlinePortal.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"
#include "GallerySearchHistory.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryThemeVirtualFolder.h"
#include "GalleryWebSite.h"
#include "Preference.h"
#include "utf8utils.h"

#include <cstdio>

#include <boost/make_shared.hpp>

namespace {

// Without a registered worker this answers false, so the helpers below simply carry on.
bool Cancelled()
{
    return CGallery::InitializeThread && CGallery::InitializeThread->IsCancelled();
}

// Opens one manifest and hands it to the caller, who must release it. The answer is null on
// failure, on cancellation, and when Open gives S_FALSE while allowDisconnected is not set; with
// allowDisconnected, S_FALSE leads to a second try through OpenDisconnected. opened receives the
// answer of the first Open only, and keeps the caller's value when that call was not reached.
CGalleryManifest* _OpenManifest(const COrvelFilePath& path, bool allowDisconnected, HRESULT* opened = nullptr)
{
    CGalleryManifest* manifest = nullptr;
    if (FAILED(CGalleryManifest::CreateInstance(&manifest)) || Cancelled()) {
        CGalleryManifest::DeleteInstance(&manifest);
        return nullptr;
    }
    IGalleryManifestOpenObserver* observer = CGallery::InitializeThread;
    const CAtlString text = path.GetFilePathString();
    HRESULT result = manifest->Open(text, observer, true);
    // Stored before S_FALSE is dealt with, so that ThreadProc can tell a read that failed from one
    // that answered S_FALSE. Both end in a null manifest, but only the failure makes it set the
    // file aside.
    if (opened)
        *opened = result;
    if (result == S_FALSE) {
        if (!allowDisconnected) {
            manifest->Dispose();
            CGalleryManifest::DeleteInstance(&manifest);
            return nullptr;
        }
        if (FAILED(manifest->OpenDisconnected(text, observer, true)))
            result = E_FAIL;
    }
    // Asked again because a cancel may arrive while the file is being read; a manifest opened by
    // then is released here and does not reach the caller.
    if (Cancelled() || FAILED(result)) {
        manifest->Dispose();
        CGalleryManifest::DeleteInstance(&manifest);
        return nullptr;
    }
    return manifest;
}

// A personal description that exists but cannot be read would be replaced
// by a new empty one, losing the list of the user's items: it is renamed to
// a free name beside it first. Answers the new path, empty when nothing was
// set aside.
COrvelFilePath SetAsideDamagedDescription(const COrvelFilePath& path)
{
    if (!path.FileExists())
        return COrvelFilePath();
    const COrvelDirectoryPath folder = path.GetDirectoryPath();
    // Tries the name with ".damaged", then ".damaged-1" up to ".damaged-999", so copies kept from
    // earlier starts are not overwritten.
    for (int n = 0; n < 1000; ++n) {
        CAtlString name = path.GetFileName() + L".damaged";
        if (n > 0)
            name.AppendFormat(L"-%d", n);
        const COrvelFilePath target = folder.CreateFilePath(name);
        if (target.FileExists())
            continue;
        // The C function rename takes byte strings, so both paths are converted to UTF-8 first.
        const CAtlStringA from = MakeUTF8StringFromUnicodeString(path.GetFilePathString());
        const CAtlStringA to = MakeUTF8StringFromUnicodeString(target.GetFilePathString());
        // The first free name gets the only attempt. When the rename fails, the file stays where
        // it was and the answer is an empty path, which later suppresses the message to the user.
        return ::rename(from.GetString(), to.GetString()) == 0 ? target : COrvelFilePath();
    }
    return COrvelFilePath();
}

int SystemPreference(const wchar_t* name)
{
    unsigned long status = 0;
    return GetPreferenceInt(0, CGallery::PreferencesPath, name, 0, &status, CGallery::PreferenceFile);
}

// Adds the manifest of each registered extension of one type to g_pgmcCollections, which must
// exist by now. A manifest that does not open is passed over and the loop goes on with the next
// one.
void OpenTeamContent(const CAtlString& type, bool allowDisconnected)
{
    CAtlArray<CGalleryExtensionInfo> extensions;
    CGalleryExtensionInfo::GetExtensions(type, extensions);
    for (size_t i = 0; i < extensions.GetCount() && !Cancelled(); ++i) {
        CGalleryManifest* manifest = _OpenManifest(COrvelFilePath(extensions[i].m_manifestPath), allowDisconnected);
        // Cancellation is asked first, so a cancelled load adds nothing more. A manifest that was
        // not added belongs to nobody else and has to be released here.
        if (manifest && (Cancelled() || FAILED(g_pgmcCollections->Add(manifest)))) {
            manifest->Dispose();
            CGalleryManifest::DeleteInstance(&manifest);
        }
    }
}

// Every check runs even when an earlier one failed; a check that throws
// fails like one that answers false.
bool Passes(const std::function<bool()>& check)
{
    try {
        return check();
    } catch (...) {
        return false;
    }
}

// Only the cache files go: the folder also holds the default My Content.
void DeleteCacheFiles()
{
    COrvelFilePathArray files;
    CGallery::GetCacheFolderPath().FindFilesInDirectory(L"*.cache", files);
    for (size_t i = 0; i < files.GetCount(); ++i)
        CFileManipulator::DeleteFile(files[i]);
}

} // namespace

namespace {

// Serves both levels of My Content: Owner is the collection that is searched, Node the type made
// when nothing is found. An existing node is returned as it is, title included. A new one gets its
// identifier and title before it is added, so the owner receives it complete and the next call
// finds it by the same identifier.
template <class Node, class Owner>
HRESULT FindOrMakeMyContentNode(Owner* owner, const wchar_t* identifier, Node** out)
{
    *out = owner->GetByIdentifier(identifier);
    if (*out)
        return S_OK;
    HRESULT result = Node::CreateInstance(out);
    if (SUCCEEDED(result))
        result = (*out)->GetMetadata()->SetIdentifier(identifier);
    if (SUCCEEDED(result))
        result = (*out)->GetMetadata()->GetTitle()->Add(L"en", L"My Content");
    if (SUCCEEDED(result))
        result = owner->Add(*out);
    if (FAILED(result)) {
        (*out)->Dispose();
        Node::DeleteInstance(out);
    }
    return result;
}

} // namespace

// The organization has to come first, because the activity is looked up inside it. The links back
// to the manifest and the organization are set on each successful call, for nodes that were found
// as well as for new ones. When the activity fails, the organization stays in the manifest.
HRESULT CGalleryInitializeThread::FindOrAddMyContent(CGalleryManifest* manifest, CGalleryOrganization** organization,
                                                     CGalleryActivity** activity)
{
    HRESULT result =
        FindOrMakeMyContentNode(manifest->GetOrganizations(), MYCONTENT_ORGANIZATION_IDENTIFIER, organization);
    if (FAILED(result))
        return result;
    (*organization)->SetManifest(manifest);
    result = FindOrMakeMyContentNode((*organization)->GetActivities(), MYCONTENT_ACTIVITY_IDENTIFIER, activity);
    if (FAILED(result))
        return result;
    (*activity)->SetOrganization(*organization);
    return S_OK;
}

HRESULT CGalleryInitializeThread::NotifyOpenProgress(float)
{
    return IsCancelled() ? E_FAIL : S_OK;
}

// Makes sure the personal collection and its My Content folder exist.
static HRESULT SetUpPersonalCollection(bool loadContent)
{
    // Becomes true only for a collection made here while content is being loaded. That is the one
    // case in which the manifest is saved and the old-style index is taken over.
    bool isNew = false;
    // Already set when ThreadProc could open the personal manifest. Otherwise an empty one is
    // made; with loadContent false it exists in memory only, since no folder is created and
    // nothing is saved.
    if (!g_pgmPersonalManifest) {
        const COrvelFilePath path = CGallery::GetMyContentManifestXmlPath();
        if (loadContent && !path.GetDirectoryPath().DirectoryExists())
            CDirectoryManipulator::CreateDirectory(path.GetDirectoryPath());
        HRESULT result = CGalleryManifest::CreateInstance(&g_pgmPersonalManifest);
        if (FAILED(result))
            return result;
        result = g_pgmPersonalManifest->SetXmlPath(path.GetFilePathString());
        g_pgmPersonalManifest->SetTemporary(false);
        if (SUCCEEDED(result))
            result = g_pgmPersonalManifest->GetMetadata()->SetIdentifier(MYCONTENT_MANIFEST_IDENTIFIER);
        if (FAILED(result))
            return result;
        isNew = loadContent;
    }
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* activity = nullptr;
    HRESULT result = CGalleryInitializeThread::FindOrAddMyContent(g_pgmPersonalManifest, &organization, &activity);
    if (FAILED(result))
        return result;
    // The globals are set only after both nodes are known, so they change together or not at all.
    g_pgoMyContentOrganization = organization;
    g_pgaMyContentActivity = activity;
    if (!isNew)
        return S_OK;
    // The empty collection is saved before the old index is read, so this save has been made even
    // if the import fails or is cancelled. The second save below stores what the import added.
    g_pgmPersonalManifest->SaveChanges();
    if (Cancelled())
        return E_FAIL;
    COrvelDirectoryPath oldFolder = CGallery::GetOldMyContentFolderPath();
    result = OpenOldStyleManifest(activity, oldFolder.CreateFilePath(DEFAULT_GALLERYINDEX_FILENAME),
                                  CGallery::GetOldMyContentCachePath(), nullptr);
    if (FAILED(result))
        return result;
    g_pgmPersonalManifest->SaveChanges();
    return S_OK;
}

// Builds the long-lived objects, loads the content, sets up My Content, checks everything and then
// announces the result. The order matters: collections and repositories are filled only after
// their containers exist, and My Content is set up only after the personal manifest was tried. A
// failed check does not end the run at once; result keeps the failure while the sites are still
// loaded, and it is returned after the lock is released, without the Initialized notice.
int32_t CGalleryInitializeThread::ThreadProc()
{
    SetLowPriority();
    CGallery::Lock();
    // A return between Lock and the Unlock further down has to go through this, or the gallery
    // lock stays held after the thread has ended.
    auto fail = [](HRESULT result) {
        CGallery::Unlock();
        return result;
    };
    CGallery::SetCurrentLanguage(CGallery::GetBoardLanguage(), false);
    CGallery::EnableContentCreatorTools = SystemPreference(L"EnableContentCreatorTools") != 0;
    CGallery::BrowseChunking = SystemPreference(L"BrowseChunking") != 0;
    g_pgshSearchHistory = boost::make_shared<CGallerySearchHistory>();

    HRESULT result = S_OK;
    COrvelFilePath setAside;
    // Objects that exist already are kept here and below; only missing ones are created.
    if (!g_pgmcCollections && FAILED(result = CGalleryManifestCollection::CreateInstance(&g_pgmcCollections)))
        return fail(result);
    if (!g_pgrcRepositories && FAILED(result = CGalleryRepositoryCollection::CreateInstance(&g_pgrcRepositories)))
        return fail(result);
    // The portals read their addresses from the url resources; a failed load
    // leaves the remembered or built-in ones, so its result does not stop the start.
    if (!g_pgoOnlineResources || !g_pgoOnlineMarketplace)
        CGalleryOnlinePortal::LoadUrls();
    if (!g_pgoOnlineResources)
        g_pgoOnlineResources = new CGalleryOnlineResources();
    if (!g_pgoOnlineMarketplace)
        g_pgoOnlineMarketplace = new CGalleryOnlineMarketplace();
    if (!g_pgsrSearchResults && FAILED(result = CGallerySearchResults::CreateInstance(&g_pgsrSearchResults)))
        return fail(result);
    if (!g_pGalleryThemeVirtualFolder)
        g_pGalleryThemeVirtualFolder = new CGalleryThemeVirtualFolder();

    if (m_loadContent) {
        if (Cancelled())
            return fail(E_FAIL);
        g_pgmStockManifest = _OpenManifest(CGallery::GetStockManifestXmlPath(), false);
        if (Cancelled())
            return fail(E_FAIL);
        const COrvelFilePath personal = CGallery::GetMyContentManifestXmlPath();
        // Starts as S_OK so that a manifest that could not even be created is not mistaken for a
        // damaged file.
        HRESULT opened = S_OK;
        g_pgmPersonalManifest = _OpenManifest(personal, false, &opened);
        if (Cancelled())
            return fail(E_FAIL);
        // Must happen before SetUpPersonalCollection, which saves a new empty collection at this
        // same path.
        if (!g_pgmPersonalManifest && FAILED(opened))
            setAside = SetAsideDamagedDescription(personal);
        OpenTeamContent(CGalleryExtensionInfo::TeamContentExtensionType, false);
        if (Cancelled())
            return fail(E_FAIL);
        // Unlike the team content above, a personal team manifest that answers S_FALSE is still
        // opened in its disconnected form.
        OpenTeamContent(CGalleryExtensionInfo::PersonalTeamContentExtensionType, true);
        CAtlArray<COrvelDirectoryPath> folders;
        CGalleryRepository::GetRegisteredRepositories(folders);
        for (size_t i = 0; i < folders.GetCount(); ++i) {
            if (Cancelled())
                return fail(E_FAIL);
            CGalleryRepository* repository = nullptr;
            // The result is not looked at; the pointer is tested instead, so one bad folder does
            // not stop the others from loading.
            CGalleryRepository::CreateInstance(folders[i], &repository);
            // A repository finished during a cancel is not yet in g_pgrcRepositories, so nothing
            // else would release it.
            if (Cancelled()) {
                if (repository)
                    repository->Dispose();
                CGalleryRepository::DeleteInstance(&repository);
                return fail(E_FAIL);
            }
            if (repository && FAILED(g_pgrcRepositories->Add(repository))) {
                repository->Dispose();
                CGalleryRepository::DeleteInstance(&repository);
            }
        }
    }
    if (FAILED(result = SetUpPersonalCollection(m_loadContent)))
        return fail(Cancelled() ? E_FAIL : result);

    result = S_OK;
    // A dropped object is only let go of: it failed its checks, so its
    // release could not be trusted either. Later operations treat it as
    // absent.
    if (!Passes([] { return g_pgmPersonalManifest->PerformSanityChecks(true); })) {
        g_pgmPersonalManifest = nullptr;
        g_pgaMyContentActivity = nullptr;
        g_pgoMyContentOrganization = nullptr;
        result = E_FAIL;
    }
    if (g_pgmStockManifest && !Passes([] { return g_pgmStockManifest->PerformSanityChecks(true); })) {
        g_pgmStockManifest = nullptr;
        result = E_FAIL;
    }
    if (!Passes([] { return g_pgmcCollections->PerformSanityChecks(true); })) {
        g_pgmcCollections = nullptr;
        result = E_FAIL;
    }
    if (!Passes([] { return g_pgrcRepositories->PerformSanityChecks(true); })) {
        g_pgrcRepositories = nullptr;
        result = E_FAIL;
    }
    // One failed check is enough to drop the cache files, so the next start does not find them.
    if (FAILED(result))
        DeleteCacheFiles();

    // Placed after the checks, so that it meets null pointers instead of objects that were just
    // dropped.
    g_pGalleryThemeVirtualFolder->CollectGalleryObjects();
    CGalleryWebSiteCollection::instance()->LoadSites();
    // The lock ends here, before the favicons, the message to the user and the notice to
    // observers.
    CGallery::Unlock();
    // A favicon fetch may wait for a proxy login on the GUI thread, which may
    // itself be waiting for the gallery lock.
    CGalleryWebSiteCollection::instance()->DownloadStaleFavicons();
    if (!setAside.IsEmptyPath())
        PostGalleryErrorMessage(L"The list of the items in My Content could not be read. It was kept as \"" +
                                setAside.GetFilePathString() + L"\"; My Content starts empty.");
    if (FAILED(result))
        return result;
    // Set before the notice, so that an observer that asks IsFinished while handling Initialized
    // already gets true.
    m_finished = true;
    CGallery::NotifyObservers(GN_Initialized, static_cast<CGalleryObject*>(nullptr));
    // Started last, and only for a run that loaded content and was not cancelled in the meantime.
    if (m_loadContent && !IsCancelled()) {
        g_pMultiproc = new CGalleryMultiproc();
        g_pMultiproc->Start(false);
    }
    return S_OK;
}
