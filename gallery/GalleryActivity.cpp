#include "GalleryActivity.h"

#include "GalleryFile.h"
#include "GalleryImage.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GallerySerializationStream.h"

#include <cwchar>
#include <new>

namespace {

// Words of the record of a cache image.
enum : uint32_t { kMetadata, kKind, kParent, kOrganization, kFiles, kActivities, kWords };

} // namespace

// --- Collection ------------------------------------------------------------

CGalleryActivity* CGalleryActivityCollection::SetAt(uint32_t index, CGalleryActivity* activity)
{
    if (!activity || index >= m_nCount)
        return nullptr;
    CGalleryActivity* previous = m_ppItems[index];
    m_ppItems[index] = activity;
    CGallery::ContentChanged();
    return previous;
}

HRESULT CGalleryActivityCollection::Insert(uint32_t index, CGalleryActivity* activity)
{
    if (!activity)
        return E_INVALIDARG;
    if (index == CGallery::MaxIndex)
        return Add(activity);
    if (index > m_nCount)
        return E_INVALIDARG;
    const HRESULT grown = MakeRoom();
    if (FAILED(grown))
        return grown;
    for (uint32_t i = m_nCount; i > index; --i)
        m_ppItems[i] = m_ppItems[i - 1];
    m_ppItems[index] = activity;
    ++m_nCount;
    CGallery::ContentChanged();
    return S_OK;
}

HRESULT CGalleryActivityCollection::Serialize(CGallerySerializationStream* stream, uint32_t parent,
                                              uint32_t organization) const
{
    return GalleryImage::WriteCollection(stream, m_nCount, false, [&](uint32_t i) {
        return m_ppItems[i]->Serialize(stream, parent, organization);
    });
}

HRESULT CGalleryActivityCollection::Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryActivity* parent,
                                          CGalleryOrganization* organization)
{
    Dispose();
    // Every level of folders is a level of this reader's recursion.
    if (!image.Enter())
        return E_POINTER;
    const HRESULT result = GalleryImage::ReadCollection<CGalleryActivity>(
        image, offset, false, m_ppItems, m_nCount, m_nCapacity,
        [&](CGalleryActivity* activity, uint32_t at) { return activity->Fixup(image, at, parent, organization); });
    image.Leave();
    CGallery::ContentChanged();
    return result;
}

// --- Activity --------------------------------------------------------------

HRESULT CGalleryActivity::Initialize()
{
    m_type = GOT_Activity;
    HRESULT result = CGalleryMetadata::CreateInstance(&m_pMetadata);
    if (SUCCEEDED(result))
        result = CGalleryFileCollection::CreateInstance(&m_pFiles);
    if (SUCCEEDED(result))
        result = CGalleryActivityCollection::CreateInstance(&m_pActivities);
    return result;
}

void CGalleryActivity::Finalize()
{
    m_pParent = nullptr;
    m_pOrganization = nullptr;
    CGalleryActivityCollection::DeleteInstance(&m_pActivities);
    CGalleryFileCollection::DeleteInstance(&m_pFiles);
    CGalleryMetadata::DeleteInstance(&m_pMetadata);
}

void CGalleryActivity::Dispose()
{
    if (m_pMetadata)
        m_pMetadata->Dispose();
    if (m_pFiles)
        m_pFiles->Dispose();
    if (m_pActivities)
        m_pActivities->Dispose();
    Finalize();
}

CGalleryManifest* CGalleryActivity::GetManifest() const
{
    return m_pOrganization ? m_pOrganization->GetManifest() : nullptr;
}

bool CGalleryActivity::GetOrganizationReadOnly() const
{
    return m_pOrganization && m_pOrganization->GetReadOnly();
}

uint32_t CGalleryActivity::GetTotalActivitiesCount() const
{
    if (!m_pActivities)
        return 0;
    uint32_t total = m_pActivities->GetCount();
    for (uint32_t i = 0; i < m_pActivities->GetCount(); ++i)
        total += m_pActivities->GetAt(i)->GetTotalActivitiesCount();
    return total;
}

uint32_t CGalleryActivity::GetTotalFilesCount() const
{
    uint32_t total = m_pFiles ? m_pFiles->GetCount() : 0;
    for (uint32_t i = 0; m_pActivities && i < m_pActivities->GetCount(); ++i)
        total += m_pActivities->GetAt(i)->GetTotalFilesCount();
    return total;
}

bool CGalleryActivity::IsEmpty() const
{
    if (m_pFiles && m_pFiles->GetCount() > 0)
        return false;
    for (uint32_t i = 0; m_pActivities && i < m_pActivities->GetCount(); ++i) {
        if (!m_pActivities->GetAt(i)->IsEmpty())
            return false;
    }
    return true;
}

CGalleryActivity* CGalleryActivity::FindActivity(const wchar_t* identifier)
{
    if (identifier && std::wcscmp(GetIdentifier(), identifier) == 0)
        return this;
    for (uint32_t i = 0; m_pActivities && i < m_pActivities->GetCount(); ++i) {
        if (CGalleryActivity* found = m_pActivities->GetAt(i)->FindActivity(identifier))
            return found;
    }
    return nullptr;
}

void CGalleryActivity::RecursiveSetOrganization(CGalleryActivity* activity, CGalleryOrganization* organization)
{
    if (!activity)
        return;
    activity->m_pOrganization = organization;
    for (uint32_t i = 0; activity->m_pActivities && i < activity->m_pActivities->GetCount(); ++i)
        RecursiveSetOrganization(activity->m_pActivities->GetAt(i), organization);
}

bool CGalleryActivity::PerformSanityChecks(bool deep) const
{
    if (m_type != GOT_Activity)
        return false;
    if (!deep)
        return true;
    if (!m_pActivities || !m_pActivities->PerformSanityChecks(true) || !m_pFiles ||
        !m_pFiles->PerformSanityChecks(true) || !m_pMetadata || !m_pMetadata->PerformSanityChecks(true))
        return false;
    if (!m_pParent)
        return m_pOrganization && m_pOrganization->PerformSanityChecks(false);
    return m_pOrganization == m_pParent->m_pOrganization;
}

HRESULT CGalleryActivity::Serialize(CGallerySerializationStream* stream, uint32_t parent, uint32_t organization) const
{
    if (!stream)
        return E_INVALIDARG;
    const uint32_t record = stream->GetPosition();
    uint32_t words[kWords] = {};
    words[kKind] = static_cast<uint32_t>(m_type);
    words[kParent] = parent;
    words[kOrganization] = organization;
    HRESULT result = stream->Write(words, sizeof words);
    if (SUCCEEDED(result))
        result = GalleryImage::WriteMetadata(stream, record, 4 * kMetadata, m_pMetadata);
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 4 * kActivities, stream->GetPosition());
    if (SUCCEEDED(result))
        result = m_pActivities ? m_pActivities->Serialize(stream, record, organization)
                               : GalleryImage::WriteCollection(stream, 0, false, nullptr);
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 4 * kFiles, stream->GetPosition());
    if (SUCCEEDED(result))
        result = m_pFiles ? m_pFiles->Serialize(stream, record) : GalleryImage::WriteCollection(stream, 0, true, nullptr);
    return result;
}

HRESULT CGalleryActivity::Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryActivity* parent,
                                CGalleryOrganization* organization)
{
    uint32_t words[kWords] = {};
    const bool readable = image.ReadWords(offset, words, kWords);
    const uint32_t kind = words[kKind];
    if (!readable || (kind != GOT_Activity && kind != GOT_DisconnectedActivity) ||
        !GalleryImage::IsInside(image, words[kParent]) || !GalleryImage::IsInside(image, words[kOrganization]) ||
        !GalleryImage::IsPart(image, words[kMetadata]) || !GalleryImage::IsPart(image, words[kFiles]) ||
        !GalleryImage::IsPart(image, words[kActivities]))
        return E_POINTER;
    Dispose();
    HRESULT result = Initialize();
    m_type = static_cast<int32_t>(kind);
    m_pParent = parent;
    m_pOrganization = organization;
    if (SUCCEEDED(result))
        result = m_pMetadata->Fixup(image.Base(), image.Length(), words[kMetadata]);
    if (SUCCEEDED(result))
        result = m_pActivities->Fixup(image, words[kActivities], this, organization);
    if (SUCCEEDED(result))
        result = m_pFiles->Fixup(image, words[kFiles], this);
    if (FAILED(result)) {
        Dispose();
        return result == E_OUTOFMEMORY ? result : E_POINTER;
    }
    return S_OK;
}
