// Starting and stopping the gallery as a whole, and moving the personal
// collection to another folder.
#include "Gallery.h"

#include "DirectoryManipulator.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryInitializeThread.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryMultiproc.h"
#include "GalleryOldFoliosetContent.h"
#include "GalleryOnlinePortal.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"
#include "GallerySearchHistory.h"
#include "GallerySearchIndex.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryThemeVirtualFolder.h"
#include "Preference.h"
#include "QtDownloader.h"

namespace {

// Cancels, waits for the thread to end and only then deletes, so the thread cannot outlive its
// object. Clearing the caller's pointer makes a repeated call harmless.
template <class Worker>
void StopWorker(Worker*& worker)
{
    if (!worker)
        return;
    worker->Cancel();
    worker->Join();
    delete worker;
    worker = nullptr;
}

// Node has to offer Dispose and a static DeleteInstance that takes the pointer's address. Dispose
// runs first, while the object is still whole.
template <class Node>
void DisposeAndDelete(Node*& node)
{
    if (node)
        node->Dispose();
    Node::DeleteInstance(&node);
}

} // namespace

void CGallery::CreateQtDownloaderSignalProxy()
{
    if (!GallerySignalProxy)
        GallerySignalProxy = new QtDownloaderSignalProxy();
}

void CGallery::DeleteQtDownloaderSignalProxy()
{
    delete GallerySignalProxy;
    GallerySignalProxy = nullptr;
}

HRESULT CGallery::Initialize(bool loadContent)
{
    // Only the call that raises the count from 0 does the work. Later calls return S_OK at once,
    // which does not mean that loading has finished.
    if (g_iInitCount++ != 0)
        return S_OK;
    // Held until the function returns, so the globals are set up and the thread is started under
    // the gallery lock.
    CGalleryLockHold hold;
    CGalleryKeyedStringCollection::CreateInstance(&g_pProgramVersions);
    SetCurrentLanguage(L"en", false);
    if (!DisplayResources)
        DisplayResources.reset(new CGalleryDisplayResources());
    CGalleryManifest::PatchBinaryCacheHeader();
    CreateQtDownloaderSignalProxy();
    InitializeThread = new CGalleryInitializeThread(loadContent);
    return InitializeThread->Start(!loadContent);
}

void CGallery::Uninitialize()
{
    // An unmatched call leaves the count at 0. After two Initialize calls the first Uninitialize
    // takes it from 2 to 1 and returns, and the second reaches 0 and tears down.
    if (g_iInitCount == 0 || --g_iInitCount > 0)
        return;
    DeleteQtDownloaderSignalProxy();
    StopWorker(g_pMultiproc);
    StopWorker(InitializeThread);
    // A loading run that was still going may have started the re-check
    // just now.
    StopWorker(g_pMultiproc);
    if (g_pgoncOldFoliosetContent) {
        g_pgoncOldFoliosetContent->Cancel();
        g_pgoncOldFoliosetContent->Join();
        CGalleryOldFoliosetContent::DeleteInstance(&g_pgoncOldFoliosetContent);
    }
    g_pgshSearchHistory.reset();
    delete g_pgoOnlineResources;
    g_pgoOnlineResources = nullptr;
    delete g_pgoOnlineMarketplace;
    g_pgoOnlineMarketplace = nullptr;
    // The search is cancelled and joined before its results are freed, and before the collections
    // go further down.
    if (g_pgsrSearchResults) {
        g_pgsrSearchResults->Cancel();
        g_pgsrSearchResults->Join();
        CGallerySearchResults::DeleteInstance(&g_pgsrSearchResults);
    }
    // The words of the collections go with them.
    CGallerySearchIndex::Drop();
    ResetBrowseThread();
    DisposeAndDelete(g_pgmcCollections);
    DisposeAndDelete(g_pgrcRepositories);
    DisposeAndDelete(g_pgmStockManifest);
    DisposeAndDelete(g_pgmPersonalManifest);
    // These two point into the personal manifest just deleted, so they are cleared and not deleted
    // themselves.
    g_pgaMyContentActivity = nullptr;
    g_pgoMyContentOrganization = nullptr;
    delete g_pGalleryThemeVirtualFolder;
    g_pGalleryThemeVirtualFolder = nullptr;
    CGalleryKeyedStringCollection::DeleteInstance(&g_pProgramVersions);
    g_pLastInstalledObject = nullptr;
    SetCurrentLanguage(nullptr, false);
    DisplayResources.reset();
}

// Prepares the new collection completely before touching the globals, so a failure leaves the
// current one in use. An existing manifest in the folder is opened; otherwise a new one is made
// with the fixed identifier.
HRESULT CGallery::SetMyContentLocation(COrvelDirectoryPath folder)
{
    CGalleryManifest* manifest = nullptr;
    HRESULT result = CGalleryManifest::CreateInstance(&manifest);
    if (FAILED(result))
        return result;
    const COrvelFilePath xml = folder.CreateFilePath(ImsManifestXml);
    if (xml.FileExists()) {
        result = manifest->Open(xml.GetFilePathString(), nullptr, false);
    } else {
        CDirectoryManipulator::CreateDirectory(folder);
        result = manifest->SetXmlPath(xml.GetFilePathString());
        manifest->SetTemporary(false);
        if (SUCCEEDED(result))
            result = manifest->GetMetadata()->SetIdentifier(MYCONTENT_MANIFEST_IDENTIFIER);
    }
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* activity = nullptr;
    // Compares with S_OK and not SUCCEEDED, so an S_FALSE from opening skips both steps and ends
    // as E_FAIL below.
    if (result == S_OK)
        result = CGalleryInitializeThread::FindOrAddMyContent(manifest, &organization, &activity);
    if (result == S_OK)
        result = manifest->SaveChanges();
    if (result != S_OK) {
        manifest->Dispose();
        CGalleryManifest::DeleteInstance(&manifest);
        // A folder that cannot be opened as a package is no success either.
        return FAILED(result) ? result : E_FAIL;
    }
    // The manifest, organization and activity change together under the lock, so code holding it
    // does not see the new manifest with the old activity.
    Lock();
    WritePreferenceString(1, PreferencesPath, L"DefaultManifest", xml.GetFilePathString(), PreferenceFile);
    CGalleryManifest* previous = g_pgmPersonalManifest;
    g_pgmPersonalManifest = manifest;
    g_pgoMyContentOrganization = organization;
    g_pgaMyContentActivity = activity;
    Unlock();
    // Observers are told after the lock is released and before the previous manifest is deleted,
    // so its objects still exist while they switch to the new activity.
    NotifyObservers(GN_Changed, activity);
    DisposeAndDelete(previous);
    return S_OK;
}
