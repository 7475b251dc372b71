// CGalleryManifest: its record, lifecycle, cache record and tree, the
// disconnected placeholder and look-ups; with the manifest list and the
// archive hook. Opening and saving the stored forms are in
// GalleryManifestStorage.cpp, the description's document in
// GalleryManifestXml.cpp.
#include "GalleryManifest.h"

#include "FileManipulator.h"
#include "GalleryActivity.h"
#include "GalleryCRC.h"
#include "GalleryDisplayResources.h"
#include "GalleryFile.h"
#include "GalleryFileStamp.h"
#include "GalleryImage.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMemory.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GallerySerializationStream.h"

#include <sys/stat.h>

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

const char csBuildNumber[] = "Orvel Folioset Linux Version 1.0.92.0";

char CGalleryManifest::BINARY_CACHE_HEADER[65] =
    "Orvel Folioset Binary Manifest\r\nFormat: 2010-06-03(a)\r\n\f........";

namespace {

const uint32_t kReadOnlyManifestActions = 0x1040;
const uint32_t kManifestActions = 0x5048;

// Words of the manifest record of a cache image; the two flags are the
// first bytes of their word.
enum : uint32_t {
    kMetadata,
    kKind,
    kXmlPath,
    kCachePath,
    kFlags,
    kMemory,
    kStringVersions,
    kOrganizations,
    kFileStamp,
    kReserved,
    kWords
};
static_assert(kWords * 4 == CGalleryManifest::BinaryCacheRecordBytes, "the manifest record is 40 bytes");

const uint32_t kHeaderBytes = 64;

std::mutex s_helperLock;
bool s_helperRegistered = false;

// Whether two paths name one file (so that copying one onto the other
// would empty it).
bool SameFile(const COrvelFilePath& a, const COrvelFilePath& b)
{
    struct stat first, second;
    return ::stat(a.GetFilePathStringA_UTF8().GetString(), &first) == 0 &&
           ::stat(b.GetFilePathStringA_UTF8().GetString(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

HRESULT CopyFilesFromActivities(const CGalleryActivityCollection* activities, const COrvelDirectoryPath& folder)
{
    for (uint32_t i = 0; activities && i < activities->GetCount(); ++i) {
        const CGalleryActivity* activity = activities->GetAt(i);
        for (CGalleryFileEnumerator walk = CGalleryFileCollection::GetEnumerator(activity->GetFiles());
             walk.MoveNext();) {
            const COrvelFilePath source = walk.GetCurrent()->GetHrefFilePath();
            const COrvelFilePath target = folder.CreateFilePath(source.GetFileName());
            if (SameFile(source, target))
                continue;
            if (!CFileManipulator::CopyFileTo(source, target, false))
                return E_FAIL;
        }
        const HRESULT children = CopyFilesFromActivities(activity->GetActivities(), folder);
        if (FAILED(children))
            return children;
    }
    return S_OK;
}

} // namespace

IGalleryZipArchiveOEMCPHelper* g_pGalleryZipArchiveOEMCPHelper = nullptr;

// --- Archive hook ------------------------------------------------------------

bool CGalleryZipArchiveOEMCPHelper::RegisterHelper(IGalleryZipArchiveOEMCPHelper* helper)
{
    std::lock_guard<std::mutex> guard(s_helperLock);
    if (s_helperRegistered)
        return false;
    s_helperRegistered = true;
    g_pGalleryZipArchiveOEMCPHelper = helper;
    return helper != nullptr;
}

bool CGalleryZipArchiveOEMCPHelper::UnregisterHelper(IGalleryZipArchiveOEMCPHelper* helper)
{
    std::lock_guard<std::mutex> guard(s_helperLock);
    if (!s_helperRegistered || helper != g_pGalleryZipArchiveOEMCPHelper)
        return false;
    s_helperRegistered = false;
    g_pGalleryZipArchiveOEMCPHelper = nullptr;
    return true;
}

CGalleryZipArchiveOEMCPHelper::CGalleryZipArchiveOEMCPHelper(const COrvelFilePath& archive)
{
    {
        std::lock_guard<std::mutex> guard(s_helperLock);
        m_helper = g_pGalleryZipArchiveOEMCPHelper;
    }
    if (m_helper)
        m_token = m_helper->BeginArchive(archive);
}

CGalleryZipArchiveOEMCPHelper::~CGalleryZipArchiveOEMCPHelper()
{
    if (m_helper && m_token != 0)
        m_helper->EndArchive(m_token);
    m_token = 0;
}

// --- Collection ----------------------------------------------------------------

uint32_t CGalleryManifestCollection::IndexOf(const COrvelFilePath& xmlPath) const
{
    const CAtlString wanted = CGallery::StandardizePath(xmlPath);
    for (uint32_t i = 0; i < m_nCount; ++i) {
        const CAtlString path = CGallery::StandardizePath(COrvelFilePath(CAtlString(m_ppItems[i]->GetXmlPath())));
        if (path == wanted)
            return i;
    }
    return CGallery::MaxIndex;
}

uint32_t CGalleryManifestCollection::IndexOf(const wchar_t* identifier) const
{
    return Base::IndexOf(identifier ? identifier : L"");
}

HRESULT CGalleryManifestCollection::Insert(uint32_t index, CGalleryManifest* manifest)
{
    if (!manifest)
        return E_INVALIDARG;
    if (index == CGallery::MaxIndex)
        return Add(manifest);
    if (index > m_nCount)
        return E_FAIL;
    const HRESULT grown = MakeRoom();
    if (FAILED(grown))
        return grown;
    for (uint32_t i = m_nCount; i > index; --i)
        m_ppItems[i] = m_ppItems[i - 1];
    m_ppItems[index] = manifest;
    ++m_nCount;
    return S_OK;
}

HRESULT CGalleryManifestCollection::RemoveAt(uint32_t index)
{
    if (index >= m_nCount)
        return S_FALSE;
    const CGalleryOrganizationCollection* organizations = m_ppItems[index]->GetOrganizations();
    if (CGallery::DisplayResources && organizations) {
        for (uint32_t i = 0; i < organizations->GetCount(); ++i) {
            const CGalleryActivityCollection* activities = organizations->GetAt(i)->GetActivities();
            for (uint32_t k = 0; activities && k < activities->GetCount(); ++k)
                CGallery::DisplayResources->DeleteActivityThumbnails(activities->GetAt(k));
        }
    }
    return Base::RemoveAt(index);
}

// --- Lifecycle -------------------------------------------------------------------

HRESULT CGalleryManifest::Initialize()
{
    m_type = GOT_Manifest;
    CGallery::FreeString(&m_pwszXmlPath);
    CGallery::FreeString(&m_pwszCachePath);
    m_bUpdated = false;
    m_bTemporary = false;
    HRESULT result = CGalleryFileStamp::CreateInstance(&m_pFileStamp);
    if (SUCCEEDED(result))
        result = CGalleryMemory::CreateInstance(&m_pMemory);
    if (SUCCEEDED(result))
        result = CGalleryOrganizationCollection::CreateInstance(&m_pOrganizations);
    if (SUCCEEDED(result))
        result = CGalleryMetadata::CreateInstance(&m_pMetadata);
    if (SUCCEEDED(result))
        result = CGalleryLanguageStringCollection::CreateInstance(&m_pStringVersions);
    return result;
}

void CGalleryManifest::Finalize()
{
    CGalleryFileStamp::DeleteInstance(&m_pFileStamp);
    CGallery::FreeString(&m_pwszXmlPath);
    CGallery::FreeString(&m_pwszCachePath);
    CGalleryOrganizationCollection::DeleteInstance(&m_pOrganizations);
    CGalleryMetadata::DeleteInstance(&m_pMetadata);
    CGalleryLanguageStringCollection::DeleteInstance(&m_pStringVersions);
    CGalleryMemory::DeleteInstance(&m_pMemory);
}

HRESULT CGalleryManifest::SetXmlPath(const wchar_t* path)
{
    const CAtlString standard = CGallery::StandardizePath(COrvelFilePath(CAtlString(path ? path : L"")));
    return CGallery::AllocateString(standard, &m_pwszXmlPath);
}

HRESULT CGalleryManifest::SetCachePath(const wchar_t* path)
{
    return CGallery::AllocateString(path, &m_pwszCachePath);
}

COrvelDirectoryPath CGalleryManifest::GetContentDirectoryPath() const
{
    return COrvelFilePath(CAtlString(m_pwszXmlPath)).GetDirectoryPath();
}

uint32_t CGalleryManifest::GetActions() const
{
    for (uint32_t i = 0; m_pOrganizations && i < m_pOrganizations->GetCount(); ++i) {
        if (m_pOrganizations->GetAt(i)->GetReadOnly())
            return kReadOnlyManifestActions;
    }
    return kManifestActions;
}

bool CGalleryManifest::PerformSanityChecks(bool deep) const
{
    if (m_type == GOT_DisconnectedManifest)
        return true;
    if (m_type != GOT_Manifest)
        return false;
    if (!deep)
        return true;
    return m_pFileStamp && m_pFileStamp->PerformSanityChecks(true) && m_pStringVersions &&
           m_pStringVersions->PerformSanityChecks(true) && m_pMetadata && m_pMetadata->PerformSanityChecks(true) &&
           m_pOrganizations && m_pOrganizations->PerformSanityChecks(true) &&
           CGallery::CheckStringSanity(m_pwszXmlPath) && CGallery::CheckStringSanity(m_pwszCachePath);
}

HRESULT CGalleryManifest::ResetContent()
{
    if (m_pOrganizations)
        m_pOrganizations->Dispose();
    else if (FAILED(CGalleryOrganizationCollection::CreateInstance(&m_pOrganizations)))
        return E_OUTOFMEMORY;
    if (m_pMetadata)
        m_pMetadata->Dispose();
    CGalleryMetadata::DeleteInstance(&m_pMetadata);
    CGalleryLanguageStringCollection::DeleteInstance(&m_pStringVersions);
    HRESULT result = CGalleryMetadata::CreateInstance(&m_pMetadata);
    if (SUCCEEDED(result))
        result = CGalleryLanguageStringCollection::CreateInstance(&m_pStringVersions);
    return result;
}

void CGalleryManifest::Adopt(CGalleryManifest* other)
{
    std::swap(m_pOrganizations, other->m_pOrganizations);
    std::swap(m_pMetadata, other->m_pMetadata);
    std::swap(m_pStringVersions, other->m_pStringVersions);
    for (uint32_t i = 0; m_pOrganizations && i < m_pOrganizations->GetCount(); ++i)
        m_pOrganizations->GetAt(i)->SetManifest(this);
}

// --- Disconnected placeholder and look-ups ---------------------------------------

HRESULT CGalleryManifest::OpenDisconnected(const wchar_t* path, IGalleryManifestOpenObserver*, bool)
{
    m_type = GOT_DisconnectedManifest;
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* activity = nullptr;
    CGalleryMetadata* metadata = nullptr;
    HRESULT result = CGalleryOrganization::CreateInstance(&organization);
    if (SUCCEEDED(result))
        result = CGalleryActivity::CreateInstance(&activity);
    if (SUCCEEDED(result))
        result = CGalleryMetadata::CreateInstance(&metadata);

    // An XML path gives the folder that holds the file.
    COrvelDirectoryPath folder(CGallery::StandardizePath(COrvelDirectoryPath(CAtlString(path ? path : L""))));
    folder.RemoveLastSubdirectoryFromPath();
    const CAtlString title =
        folder.GetLastDirectoryName() + L" ( " + CGalleryDisplayResources::GetInstalledString(GS_NOT_CONNECTED) + L" ) ";
    if (SUCCEEDED(result))
        result = metadata->GetTitle()->Add(CGallery::DefaultLanguage, title);
    if (SUCCEEDED(result))
        result = metadata->GetTitle()->Add(CGallery::GetCurrentLanguage(), title);
    if (SUCCEEDED(result))
        result = metadata->SetIdentifier(folder.GetDirectoryPathString());
    if (SUCCEEDED(result))
        result = metadata->CopyTo(activity->GetMetadata());
    if (SUCCEEDED(result))
        result = metadata->CopyTo(organization->GetMetadata());
    if (SUCCEEDED(result))
        result = m_pOrganizations ? m_pOrganizations->Add(organization) : E_POINTER;
    if (FAILED(result)) {
        if (metadata)
            metadata->Dispose();
        CGalleryMetadata::DeleteInstance(&metadata);
        if (activity)
            activity->Dispose();
        CGalleryActivity::DeleteInstance(&activity);
        if (organization)
            organization->Dispose();
        CGalleryOrganization::DeleteInstance(&organization);
        return result;
    }
    if (m_pMetadata)
        m_pMetadata->Dispose();
    CGalleryMetadata::DeleteInstance(&m_pMetadata);
    m_pMetadata = metadata;
    organization->SetManifest(this);
    activity->SetType(GOT_DisconnectedActivity);
    activity->SetOrganization(organization);
    result = organization->GetActivities()->Add(activity);
    if (FAILED(result)) {
        activity->Dispose();
        CGalleryActivity::DeleteInstance(&activity);
        return result;
    }
    return SetXmlPath(path);
}

CGalleryActivity* CGalleryManifest::GetMatchingActivity(const CGalleryActivity* activity) const
{
    if (!activity || !m_pOrganizations)
        return nullptr;
    const CGalleryOrganization* source = activity->GetOrganization();
    const wchar_t* organizationId = source ? source->GetIdentifier() : CGallery::EmptyString;
    // The identifiers from the top-level folder down to the activity.
    std::vector<const wchar_t*> chain;
    for (const CGalleryActivity* step = activity; step; step = step->GetParent())
        chain.insert(chain.begin(), step->GetIdentifier());
    for (uint32_t i = 0; i < m_pOrganizations->GetCount(); ++i) {
        const CGalleryOrganization* organization = m_pOrganizations->GetAt(i);
        if (std::wcscmp(organization->GetIdentifier(), organizationId) != 0)
            continue;
        const CGalleryActivityCollection* level = organization->GetActivities();
        for (size_t k = 0; level && k + 1 < chain.size(); ++k) {
            const CGalleryActivity* step = level->GetByIdentifier(chain[k]);
            level = step ? step->GetActivities() : nullptr;
        }
        CGalleryActivity* found = level ? level->GetByIdentifier(chain.back()) : nullptr;
        if (found)
            return found;
    }
    return nullptr;
}

HRESULT CGalleryManifest::CopyFiles(const COrvelDirectoryPath& folder) const
{
    for (uint32_t i = 0; m_pOrganizations && i < m_pOrganizations->GetCount(); ++i) {
        const HRESULT copied = CopyFilesFromActivities(m_pOrganizations->GetAt(i)->GetActivities(), folder);
        if (FAILED(copied))
            return copied;
    }
    return S_OK;
}

void CGalleryManifest::Dispose()
{
    if (m_pOrganizations)
        m_pOrganizations->Dispose();
    CGalleryOrganizationCollection::DeleteInstance(&m_pOrganizations);
    if (m_bTemporary)
        RemoveUnpackFolders();
    CGallery::FreeString(&m_pwszXmlPath);
    CGallery::FreeString(&m_pwszCachePath);
    if (m_pMetadata)
        m_pMetadata->Dispose();
    CGalleryMetadata::DeleteInstance(&m_pMetadata);
    CGalleryLanguageStringCollection::DeleteInstance(&m_pStringVersions);
    CGalleryMemory::DeleteInstance(&m_pMemory);
}

// --- Cache record ------------------------------------------------------------------

void CGalleryManifest::PatchBinaryCacheHeader()
{
    static std::once_flag patched;
    std::call_once(patched, [] { std::memcpy(BINARY_CACHE_HEADER + 56, "abcd1234", 4); });
}

HRESULT CGalleryManifest::Serialize(CGallerySerializationStream* stream) const
{
    if (!stream)
        return E_INVALIDARG;
    const uint32_t record = stream->GetPosition();
    uint32_t words[kWords] = {};
    words[kKind] = static_cast<uint32_t>(m_type);
    words[kFlags] = (m_bUpdated ? 1u : 0u) | (m_bTemporary ? 0x100u : 0u);
    HRESULT result = stream->Write(words, sizeof words);
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 4 * kXmlPath, m_pwszXmlPath);
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 4 * kCachePath, CGallery::EmptyString);
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 4 * kMemory, 0u);
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 4 * kOrganizations, stream->GetPosition());
    if (SUCCEEDED(result))
        result = m_pOrganizations ? m_pOrganizations->Serialize(stream, record)
                                  : GalleryImage::WriteCollection(stream, 0, false, nullptr);
    if (SUCCEEDED(result))
        result = GalleryImage::WriteMetadata(stream, record, 4 * kMetadata, m_pMetadata);
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 4 * kStringVersions, stream->GetPosition());
    if (SUCCEEDED(result))
        result = m_pStringVersions ? m_pStringVersions->Serialize(stream)
                                   : CGalleryStringPairs::SerializeBuffer(stream, nullptr);
    return result;
}

HRESULT CGalleryManifest::Fixup(const unsigned char* base, uint32_t length, uint32_t offset)
{
    GalleryImage::CTreeReader image(base, length);
    uint32_t words[kWords] = {};
    if (!image.ReadWords(offset, words, kWords) || words[kKind] != GOT_Manifest ||
        !GalleryImage::IsPart(image, words[kMetadata]) || !GalleryImage::IsPart(image, words[kOrganizations]) ||
        !GalleryImage::IsPart(image, words[kStringVersions]) || !GalleryImage::IsInside(image, words[kXmlPath]) ||
        !GalleryImage::IsInside(image, words[kCachePath]))
        return E_POINTER;
    // The stored paths are not used, but must be texts of the image.
    for (const uint32_t text : {words[kXmlPath], words[kCachePath]}) {
        wchar_t* copy = nullptr;
        if (text != 0 && FAILED(GalleryImage::ReadText(base, length, text, &copy)))
            return E_POINTER;
        CGallery::FreeString(&copy);
    }
    CGallery::FreeString(&m_pwszXmlPath);
    CGallery::FreeString(&m_pwszCachePath);
    m_bUpdated = false;
    m_bTemporary = false;
    CGalleryFileStamp::DeleteInstance(&m_pFileStamp);
    HRESULT result = CGalleryFileStamp::CreateInstance(&m_pFileStamp);
    if (SUCCEEDED(result))
        result = ResetContent();
    if (SUCCEEDED(result))
        result = m_pOrganizations->Fixup(image, words[kOrganizations], this);
    if (SUCCEEDED(result))
        result = m_pMetadata->Fixup(base, length, words[kMetadata]);
    if (SUCCEEDED(result)) {
        result = m_pStringVersions->Fixup(base, length, words[kStringVersions]);
        if (result == S_FALSE)
            result = S_OK;
    }
    if (FAILED(result)) {
        ResetContent();
        return result == E_OUTOFMEMORY ? result : E_POINTER;
    }
    return S_OK;
}

HRESULT CGalleryManifest::LoadBinaryCache(const unsigned char* file, uint32_t length)
{
    PatchBinaryCacheHeader();
    const uint32_t record = BinaryCacheRecordOffset;
    if (!file || length < record + BinaryCacheRecordBytes || std::memcmp(file, BINARY_CACHE_HEADER, kHeaderBytes) != 0)
        return E_FAIL;
    uint32_t stored = 0;
    std::memcpy(&stored, file + kHeaderBytes, sizeof stored);
    CGalleryCRC* crc = nullptr;
    HRESULT result = CGalleryCRC::CreateInstance(&crc);
    if (FAILED(result))
        return result;
    crc->Add(file + record, length - record);
    const bool intact = crc->GetChecksum() == stored;
    CGalleryCRC::DeleteInstance(&crc);
    if (!intact)
        return E_FAIL;

    // Everything is read into a manifest of its own first, so that a damaged
    // tree leaves this one as it was.
    CGalleryManifest* loaded = nullptr;
    result = CreateInstance(&loaded);
    if (FAILED(result))
        return result;
    result = loaded->Fixup(file, length, record);
    if (SUCCEEDED(result)) {
        Dispose();
        CGallery::FreeString(&m_pwszXmlPath);
        CGallery::FreeString(&m_pwszCachePath);
        m_bUpdated = false;
        m_bTemporary = false;
        m_unpackFolders.RemoveAll();
        result = CGalleryMemory::CreateInstance(&m_pMemory);
        Adopt(loaded);
    }
    loaded->Dispose();
    DeleteInstance(&loaded);
    if (result == E_OUTOFMEMORY)
        return result;
    return FAILED(result) ? E_FAIL : S_OK;
}
