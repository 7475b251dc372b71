#include "GalleryOrganization.h"

#include "GalleryActivity.h"
#include "GalleryImage.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GallerySerializationStream.h"
#include "GalleryStringCollection.h"

#include <new>

namespace {

// Words of the record of a cache image; the read-only flag is the first
// byte of its word.
enum : uint32_t { kMetadata, kKind, kLanguages, kReadOnly, kManifest, kActivities, kWords };

} // namespace

// --- Collection ------------------------------------------------------------

HRESULT CGalleryOrganizationCollection::Serialize(CGallerySerializationStream* stream, uint32_t manifest) const
{
    return GalleryImage::WriteCollection(stream, m_nCount, false,
                                         [&](uint32_t i) { return m_ppItems[i]->Serialize(stream, manifest); });
}

HRESULT CGalleryOrganizationCollection::Fixup(GalleryImage::CTreeReader& image, uint32_t offset,
                                              CGalleryManifest* manifest)
{
    Dispose();
    return GalleryImage::ReadCollection<CGalleryOrganization>(
        image, offset, false, m_ppItems, m_nCount, m_nCapacity,
        [&](CGalleryOrganization* organization, uint32_t at) { return organization->Fixup(image, at, manifest); });
}

// --- Organization ----------------------------------------------------------

HRESULT CGalleryOrganization::Initialize()
{
    m_type = GOT_Organization;
    m_bReadOnly = false;
    HRESULT result = CGalleryActivityCollection::CreateInstance(&m_pActivities);
    if (SUCCEEDED(result))
        result = CGalleryStringCollection::CreateInstance(&m_pLanguages);
    if (SUCCEEDED(result))
        result = CGalleryMetadata::CreateInstance(&m_pMetadata);
    return result;
}

void CGalleryOrganization::Finalize()
{
    CGalleryStringCollection::DeleteInstance(&m_pLanguages);
    CGalleryActivityCollection::DeleteInstance(&m_pActivities);
    CGalleryMetadata::DeleteInstance(&m_pMetadata);
}

void CGalleryOrganization::Dispose()
{
    CGalleryStringCollection::DeleteInstance(&m_pLanguages);
    if (m_pActivities)
        m_pActivities->Dispose();
    CGalleryActivityCollection::DeleteInstance(&m_pActivities);
    if (m_pMetadata)
        m_pMetadata->Dispose();
    CGalleryMetadata::DeleteInstance(&m_pMetadata);
}

bool CGalleryOrganization::PerformSanityChecks(bool deep) const
{
    if (m_type != GOT_Organization)
        return false;
    if (!deep)
        return true;
    return m_pActivities && m_pActivities->PerformSanityChecks(true) && m_pManifest &&
           m_pManifest->PerformSanityChecks(false) && m_pMetadata && m_pMetadata->PerformSanityChecks(true);
}

HRESULT CGalleryOrganization::Serialize(CGallerySerializationStream* stream, uint32_t manifest) const
{
    if (!stream)
        return E_INVALIDARG;
    const uint32_t record = stream->GetPosition();
    uint32_t words[kWords] = {};
    words[kKind] = static_cast<uint32_t>(m_type);
    words[kReadOnly] = m_bReadOnly ? 1 : 0;
    words[kManifest] = manifest;
    HRESULT result = stream->Write(words, sizeof words);
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 4 * kLanguages, stream->GetPosition());
    if (SUCCEEDED(result)) {
        CGalleryStringCollection* none = nullptr;
        if (!m_pLanguages)
            result = CGalleryStringCollection::CreateInstance(&none);
        if (SUCCEEDED(result))
            result = (m_pLanguages ? m_pLanguages : none)->Serialize(stream);
        CGalleryStringCollection::DeleteInstance(&none);
    }
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 4 * kActivities, stream->GetPosition());
    if (SUCCEEDED(result))
        result = m_pActivities ? m_pActivities->Serialize(stream, 0, record)
                               : GalleryImage::WriteCollection(stream, 0, false, nullptr);
    if (SUCCEEDED(result))
        result = GalleryImage::WriteMetadata(stream, record, 4 * kMetadata, m_pMetadata);
    return result;
}

HRESULT CGalleryOrganization::Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryManifest* manifest)
{
    uint32_t words[kWords] = {};
    if (!image.ReadWords(offset, words, kWords) || words[kKind] != GOT_Organization ||
        !GalleryImage::IsPart(image, words[kMetadata]) || !GalleryImage::IsPart(image, words[kLanguages]) ||
        !GalleryImage::IsPart(image, words[kActivities]) || !GalleryImage::IsInside(image, words[kManifest]))
        return E_POINTER;
    Dispose();
    HRESULT result = Initialize();
    m_bReadOnly = (words[kReadOnly] & 0xFF) != 0;
    m_pManifest = manifest;
    if (SUCCEEDED(result))
        result = m_pLanguages->Fixup(image.Base(), image.Length(), words[kLanguages]);
    if (SUCCEEDED(result))
        result = m_pActivities->Fixup(image, words[kActivities], nullptr, this);
    if (SUCCEEDED(result))
        result = m_pMetadata->Fixup(image.Base(), image.Length(), words[kMetadata]);
    if (FAILED(result)) {
        Dispose();
        return result == E_OUTOFMEMORY ? result : E_POINTER;
    }
    return S_OK;
}
