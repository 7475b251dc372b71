#include "GalleryManifest.h"

#include "GalleryLanguageStringCollection.h"
#include "GalleryMemory.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"

#include <new>

namespace {

const uint32_t kReadOnlyManifestActions = 0x1040;
const uint32_t kManifestActions = 0x5048;

} // namespace

HRESULT CGalleryManifest::Initialize()
{
    m_type = GOT_Manifest;
    CGallery::FreeString(&m_pwszXmlPath);
    CGallery::FreeString(&m_pwszCachePath);
    m_bUpdated = false;
    m_bTemporary = false;
    HRESULT result = CGalleryMemory::CreateInstance(&m_pMemory);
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
    CGallery::FreeString(&m_pwszXmlPath);
    CGallery::FreeString(&m_pwszCachePath);
    CGalleryOrganizationCollection::DeleteInstance(&m_pOrganizations);
    CGalleryMetadata::DeleteInstance(&m_pMetadata);
    CGalleryLanguageStringCollection::DeleteInstance(&m_pStringVersions);
    CGalleryMemory::DeleteInstance(&m_pMemory);
}

void CGalleryManifest::Dispose()
{
    if (m_pOrganizations)
        m_pOrganizations->Dispose();
    CGalleryOrganizationCollection::DeleteInstance(&m_pOrganizations);
    CGallery::FreeString(&m_pwszXmlPath);
    CGallery::FreeString(&m_pwszCachePath);
    if (m_pMetadata)
        m_pMetadata->Dispose();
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
    return m_pStringVersions && m_pStringVersions->PerformSanityChecks(true) && m_pMetadata &&
           m_pMetadata->PerformSanityChecks(true) && m_pOrganizations && m_pOrganizations->PerformSanityChecks(true) &&
           CGallery::CheckStringSanity(m_pwszXmlPath) && CGallery::CheckStringSanity(m_pwszCachePath);
}
