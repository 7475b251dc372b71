#include "GalleryRepository.h"

#include "Gallery.h"
#include "GalleryManifest.h"
#include "Preference.h"
#include "utf8utils.h"

#include <sys/stat.h>

#include <new>

namespace {

const wchar_t kRepositoriesValue[] = L"Repositories";
const wchar_t kSeparator[] = L"|";
const wchar_t kSkippedFolder[] = L"CVS";

void ReadRegisteredList(CAtlArray<CAtlString>& list)
{
    unsigned long status = 0;
    const CAtlString value = GetPreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, kRepositoriesValue,
                                                 CAtlString(), &status, CGallery::PreferenceFile);
    CGallery::Split(value, list, kSeparator);
}

void WriteRegisteredList(CAtlArray<CAtlString>& list)
{
    WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, kRepositoriesValue,
                          CGallery::Join(list, kSeparator), CGallery::PreferenceFile);
}

CAtlString FolderText(const COrvelDirectoryPath& folder)
{
    return CGallery::StandardizePath(folder);
}

} // namespace

// --- Collection ----------------------------------------------------------------

uint32_t CGalleryRepositoryCollection::IndexOf(const COrvelDirectoryPath& folder) const
{
    const CAtlString wanted = FolderText(folder);
    for (uint32_t i = 0; i < m_nCount; ++i) {
        if (m_ppItems[i] && FolderText(m_ppItems[i]->GetDirectoryPath()) == wanted)
            return i;
    }
    return CGallery::MaxIndex;
}

// --- Repository ----------------------------------------------------------------

HRESULT CGalleryRepository::CreateInstance(const COrvelDirectoryPath& folder, CGalleryRepository** out)
{
    VisitedFolders visited;
    return Create(folder, visited, out);
}

HRESULT CGalleryRepository::Create(const COrvelDirectoryPath& folder, VisitedFolders& visited,
                                   CGalleryRepository** out)
{
    if (!out || *out)
        return E_INVALIDARG;
    CGalleryRepository* repository = new (std::nothrow) CGalleryRepository;
    if (!repository)
        return E_OUTOFMEMORY;
    const HRESULT built = repository->Build(folder, visited);
    if (FAILED(built)) {
        repository->Dispose();
        delete repository;
        *out = nullptr;
        return built;
    }
    *out = repository;
    return S_OK;
}

void CGalleryRepository::DeleteInstance(CGalleryRepository** repository)
{
    if (!repository || !*repository)
        return;
    (*repository)->Finalize();
    if (!CGallery::IsManagedMemory(*repository))
        delete *repository;
    *repository = nullptr;
}

HRESULT CGalleryRepository::Initialize(const COrvelDirectoryPath& folder)
{
    VisitedFolders visited;
    return Build(folder, visited);
}

HRESULT CGalleryRepository::Build(const COrvelDirectoryPath& folder, VisitedFolders& visited)
{
    m_directoryPath = folder;
    m_type = GOT_Repository;
    m_pMetadata = nullptr;
    m_pContainer = nullptr;
    HRESULT result = CGalleryManifestCollection::CreateInstance(&m_pManifests);
    if (SUCCEEDED(result))
        result = CGalleryRepositoryCollection::CreateInstance(&m_pRepositories);
    if (FAILED(result))
        return result;

    struct stat info;
    if (::stat(MakeUTF8StringFromUnicodeString(folder.GetDirectoryPathString()).GetString(), &info) == 0)
        visited.insert(std::make_pair(info.st_dev, info.st_ino));

    const COrvelFilePath own = folder.CreateFilePath(CGallery::ImsManifestXml);
    if (own.FileExists())
        return AddManifest(own);

    COrvelDirectoryPathArray subfolders;
    folder.ListSubDirectories(CAtlString(L"*"), subfolders, false);
    for (size_t i = 0; i < subfolders.GetCount(); ++i) {
        const COrvelDirectoryPath& subfolder = subfolders[i];
        if (subfolder.GetLastDirectoryName() == kSkippedFolder)
            continue;
        const COrvelFilePath xml = subfolder.CreateFilePath(CGallery::ImsManifestXml);
        if (xml.FileExists()) {
            result = AddManifest(xml);
        } else {
            // A link to a folder this walk has been in would lead round
            // again without end.
            if (::stat(MakeUTF8StringFromUnicodeString(subfolder.GetDirectoryPathString()).GetString(), &info) == 0 &&
                visited.count(std::make_pair(info.st_dev, info.st_ino)) != 0)
                continue;
            CGalleryRepository* nested = nullptr;
            result = Create(subfolder, visited, &nested);
            if (SUCCEEDED(result)) {
                nested->SetContainer(this);
                result = m_pRepositories->Add(nested);
                if (FAILED(result)) {
                    nested->Dispose();
                    DeleteInstance(&nested);
                }
            }
        }
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT CGalleryRepository::AddManifest(const COrvelFilePath& xml)
{
    CGalleryManifest* manifest = nullptr;
    HRESULT result = CGalleryManifest::CreateInstance(&manifest);
    if (FAILED(result))
        return result;
    result = m_pManifests->Add(manifest);
    if (FAILED(result)) {
        manifest->Dispose();
        CGalleryManifest::DeleteInstance(&manifest);
        return result;
    }
    result = manifest->Open(xml.GetFilePathString(), nullptr, false);
    return FAILED(result) ? result : S_OK;
}

void CGalleryRepository::Finalize()
{
    CGalleryManifestCollection::DeleteInstance(&m_pManifests);
    CGalleryRepositoryCollection::DeleteInstance(&m_pRepositories);
}

void CGalleryRepository::Dispose()
{
    if (m_pRepositories)
        m_pRepositories->Dispose();
    if (m_pManifests)
        m_pManifests->Dispose();
    Finalize();
}

bool CGalleryRepository::PerformSanityChecks(bool deep) const
{
    if (m_type != GOT_Repository)
        return false;
    if (!deep)
        return true;
    return m_pRepositories && m_pRepositories->PerformSanityChecks(true) &&
           (!m_pContainer || m_pContainer->GetType() == GOT_Repository);
}

// --- Registration ----------------------------------------------------------------

HRESULT CGalleryRepository::RegisterRepository(const COrvelDirectoryPath& folder)
{
    CAtlArray<CAtlString> list;
    ReadRegisteredList(list);
    list.Add(FolderText(folder));
    WriteRegisteredList(list);

    CGalleryRepository* repository = nullptr;
    if (FAILED(CreateInstance(folder, &repository)))
        return S_OK;
    CGalleryRepositoryCollection* repositories = CGallery::GetRepositories();
    bool added = false;
    if (repositories) {
        CGallery::Lock();
        added = SUCCEEDED(repositories->Add(repository));
        CGallery::Unlock();
    }
    if (!added) {
        repository->Dispose();
        DeleteInstance(&repository);
        return S_OK;
    }
    CGallery::NotifyObservers(GN_Added, repository);
    return S_OK;
}

HRESULT CGalleryRepository::UnregisterRepository(const COrvelDirectoryPath& folder)
{
    const CAtlString text = FolderText(folder);
    CAtlArray<CAtlString> list;
    ReadRegisteredList(list);
    for (size_t i = 0; i < list.GetCount(); ++i) {
        if (FolderText(COrvelDirectoryPath(list[i])) == text) {
            list.RemoveAt(i);
            break;
        }
    }
    WriteRegisteredList(list);

    CGalleryRepositoryCollection* repositories = CGallery::GetRepositories();
    CGalleryRepository* repository = nullptr;
    if (repositories) {
        CGallery::Lock();
        const uint32_t index = repositories->IndexOf(folder);
        repository = repositories->GetAt(index);
        if (repository)
            repositories->RemoveAt(index);
        CGallery::Unlock();
    }
    if (repository) {
        CGallery::NotifyObservers(GN_Removed, repository);
        repository->Dispose();
        DeleteInstance(&repository);
    }
    return S_OK;
}

HRESULT CGalleryRepository::GetRegisteredRepositories(CAtlArray<COrvelDirectoryPath>& out)
{
    CAtlArray<CAtlString> list;
    ReadRegisteredList(list);
    for (size_t i = 0; i < list.GetCount(); ++i) {
        const COrvelDirectoryPath folder(list[i]);
        if (folder.DirectoryExists())
            out.Add(folder);
    }
    return S_OK;
}
