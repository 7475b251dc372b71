#include "GalleryOldFoliosetContent.h"

#include "DirectoryManipulator.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryExtensionInfo.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMemory.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"

#include <new>

HRESULT CGalleryOldFoliosetContent::CreateInstance(CGalleryOldFoliosetContent** out)
{
    if (!out || *out)
        return E_INVALIDARG;
    CGalleryOldFoliosetContent* content = new (std::nothrow) CGalleryOldFoliosetContent;
    if (!content)
        return E_OUTOFMEMORY;
    content->Initialize();
    *out = content;
    return S_OK;
}

void CGalleryOldFoliosetContent::DeleteInstance(CGalleryOldFoliosetContent** content)
{
    if (!content || !*content)
        return;
    (*content)->Finalize();
    if (!CGalleryMemory::IsManagedMemory(*content))
        delete *content;
    *content = nullptr;
}

CGalleryOldFoliosetContent::~CGalleryOldFoliosetContent()
{
    Cancel();
    Join();
}

HRESULT CGalleryOldFoliosetContent::Initialize()
{
    SetType(GOT_OldFoliosetContent);
    SetMetadata(nullptr);
    m_progress = 0.0f;
    m_finished = false;
    return S_OK;
}

HRESULT CGalleryOldFoliosetContent::NotifyOpenProgress(float fraction)
{
    m_progress = fraction;
    return IsCancelled() ? E_FAIL : S_OK;
}

COrvelDirectoryPath CGalleryOldFoliosetContent::GetContentFolder() const
{
    return m_folder.IsEmptyPath() ? CGallery::GetOldPhysicalContentPath() : m_folder;
}

// Moves every folder of every organization under one new folder of the
// first organization.
HRESULT CGalleryOldFoliosetContent::Gather(CGalleryManifest* manifest)
{
    CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
    if (!organizations || organizations->GetCount() == 0 || !organizations->GetAt(0))
        return E_FAIL;
    CGalleryOrganization* first = organizations->GetAt(0);
    CGalleryActivity* folder = nullptr;
    HRESULT hr = CGalleryActivity::CreateInstance(&folder);
    if (FAILED(hr))
        return hr;
    const CAtlString title = CGallery::DisplayResources ? CGallery::DisplayResources->GetString(GS_EARLIER_CONTENT)
                                                        : CAtlString(L"Earlier Folioset Content");
    hr = folder->GetMetadata()->SetIdentifier(CGallery::NewIdentifier(L"activity"));
    if (SUCCEEDED(hr))
        hr = folder->GetMetadata()->GetTitle()->Add(CGallery::GetCurrentLanguage(), title);
    if (FAILED(hr)) {
        CGalleryActivity::DeleteInstance(&folder);
        return hr;
    }
    folder->SetOrganization(first);
    for (uint32_t o = 0; o < organizations->GetCount(); ++o) {
        CGalleryActivityCollection* activities = organizations->GetAt(o)->GetActivities();
        for (uint32_t a = 0; activities && a < activities->GetCount(); ++a) {
            CGalleryActivity* moved = activities->GetAt(a);
            moved->SetParent(folder);
            CGalleryActivity::RecursiveSetOrganization(moved, first);
            folder->GetActivities()->Add(moved);
        }
    }
    for (uint32_t o = 0; o < organizations->GetCount(); ++o) {
        CGalleryActivityCollection* activities = organizations->GetAt(o)->GetActivities();
        while (activities && activities->GetCount())
            activities->RemoveAt(activities->GetCount() - 1);
    }
    while (organizations->GetCount() > 1) {
        CGalleryOrganization* extra = organizations->GetAt(organizations->GetCount() - 1);
        organizations->RemoveAt(organizations->GetCount() - 1);
        extra->Dispose();
        CGalleryOrganization::DeleteInstance(&extra);
    }
    return first->GetActivities()->Add(folder);
}

int32_t CGalleryOldFoliosetContent::ThreadProc()
{
    if (!m_reader)
        return E_NOTIMPL;
    CGalleryManifest* manifest = nullptr;
    HRESULT hr = CGalleryManifest::CreateInstance(&manifest);
    if (FAILED(hr))
        return hr;
    const COrvelFilePath target = GetContentFolder().CreateFilePath(CGallery::ImsManifestXml);
    hr = m_reader(manifest, this);
    if (SUCCEEDED(hr))
        hr = Gather(manifest);
    if (SUCCEEDED(hr))
        hr = manifest->SaveAs(target.GetFilePathString(), false);
    CGalleryManifestCollection* shared = CGallery::GetTeamContentManifests();
    if (SUCCEEDED(hr) && !shared)
        hr = E_FAIL;
    if (FAILED(hr)) {
        // Nothing holds the manifest yet.
        manifest->Dispose();
        CGalleryManifest::DeleteInstance(&manifest);
        return hr;
    }
    {
        CGalleryLockHold lock;
        hr = shared->Add(manifest);
    }
    if (FAILED(hr)) {
        manifest->Dispose();
        CGalleryManifest::DeleteInstance(&manifest);
        return hr;
    }
    CGalleryExtensionInfo location;
    location.m_type = CGalleryExtensionInfo::TeamContentExtensionType;
    location.m_identifier = CGallery::NewGuid();
    location.m_manifestPath = target.GetFilePathString();
    location.m_enabled = true;
    location.SetPreferences();
    COrvelDirectoryPath thumbnails = GetContentFolder();
    thumbnails.AddDirectoryToPath(L"Thumbnails");
    CDirectoryManipulator::RemoveAllFilesAndSubDirectories(thumbnails);
    m_finished = true;
    CGallery::NotifyObservers(GN_Added, static_cast<CGalleryObject*>(manifest));
    return S_OK;
}
