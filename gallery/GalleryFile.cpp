/*
 * Resolves the relative hrefs of gallery files to paths on disk, orders a collection of files by
 * title, and moves both to and from a cache image. A file holds no manifest of its own: it asks
 * its parent activity, so a file without a parent resolves to the not-found path. Serialize writes
 * a record first and its texts and metadata after it. Fixup reads such a record back into heap
 * objects, taking the live parent from the caller instead of the image.
 */
#include "GalleryFile.h"

#include "GalleryActivity.h"
#include "GalleryImage.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GallerySerializationStream.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace {

// Words of the record of a cache image.
enum : uint32_t { kMetadata, kKind, kParent, kHref, kWords };

COrvelFilePath NotFoundPath()
{
    return COrvelDirectoryPath::GetFoliosetTempDirectoryPath().CreateFilePath(CGalleryFile::NotFoundFileName);
}

// Whether the path names something strictly inside the folder once links,
// "." and ".." are resolved.
bool LiesInside(const COrvelFilePath& path, const COrvelDirectoryPath& folder)
{
    const COrvelDirectoryPath candidate(path.GetFilePathString());
    // If both paths name the same folder, the two calls agree and the result is false, so an href
    // such as "a/.." is refused.
    return candidate.IsSubdirectoryOf(folder) && !folder.IsSubdirectoryOf(candidate);
}

} // namespace

const wchar_t* const CGalleryFile::NotFoundFileName = L"filenotfound.galleryitem";

// --- Collection ------------------------------------------------------------

HRESULT CGalleryFileCollection::AddRange(const CGalleryFileCollection* other)
{
    return other ? Base::AddRange(other) : E_FAIL;
}

void CGalleryFileCollection::Sort()
{
    // With fewer than two files the order cannot change, so no change notice is sent either.
    if (m_nCount < 2)
        return;
    // Each title once: the current language is looked up for every one.
    std::vector<std::pair<CAtlString, CGalleryFile*>> keyed;
    keyed.reserve(m_nCount);
    for (uint32_t i = 0; i < m_nCount; ++i)
        keyed.emplace_back(CAtlString(m_ppItems[i]->GetTitle()), m_ppItems[i]);
    // Files with equal titles keep their present order, so sorting twice gives the same result.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return CGallery::CompareStrings(a.first, b.first) < 0;
    });
    // Only the pointers move; the files, their parents and the count stay as they are.
    for (uint32_t i = 0; i < m_nCount; ++i)
        m_ppItems[i] = keyed[i].second;
    CGallery::ContentChanged();
}

CGalleryFileEnumerator CGalleryFileCollection::GetEnumerator(const CGalleryFileCollection* files)
{
    return files ? files->GetEnumerator() : CGalleryFileEnumerator();
}

HRESULT CGalleryFileCollection::Serialize(CGallerySerializationStream* stream, uint32_t parent) const
{
    return GalleryImage::WriteCollection(stream, m_nCount, true,
                                         [&](uint32_t i) { return m_ppItems[i]->Serialize(stream, parent); });
}

HRESULT CGalleryFileCollection::Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryActivity* parent)
{
    Dispose();
    const HRESULT result = GalleryImage::ReadCollection<CGalleryFile>(
        image, offset, true, m_ppItems, m_nCount, m_nCapacity,
        [&](CGalleryFile* file, uint32_t at) { return file->Fixup(image, at, parent); });
    // Sent after a failure too, since Dispose has already dropped the earlier files.
    CGallery::ContentChanged();
    return result;
}

// --- File ------------------------------------------------------------------

HRESULT CGalleryFile::Initialize()
{
    m_type = GOT_File;
    CGallery::FreeString(&m_pwszHref);
    return CGalleryMetadata::CreateInstance(&m_pMetadata);
}

// Runs a second time from the destructor after a Dispose, so its steps must bear repeating. The
// parent is not owned and is only forgotten.
void CGalleryFile::Finalize()
{
    m_pParent = nullptr;
    CGallery::FreeString(&m_pwszHref);
    CGalleryMetadata::DeleteInstance(&m_pMetadata);
}

void CGalleryFile::Dispose()
{
    // The metadata can be null here, as Fixup also disposes a file whose Initialize failed.
    if (m_pMetadata)
        m_pMetadata->Dispose();
    Finalize();
}

CGalleryManifest* CGalleryFile::GetManifest() const
{
    return m_pParent ? m_pParent->GetManifest() : nullptr;
}

CGalleryOrganization* CGalleryFile::GetOrganization() const
{
    return m_pParent ? m_pParent->GetOrganization() : nullptr;
}

bool CGalleryFile::GetOrganizationReadOnly() const
{
    const CGalleryOrganization* organization = GetOrganization();
    return organization && organization->GetReadOnly();
}

COrvelFilePath CGalleryFile::ResolveHref(const wchar_t* href, const COrvelDirectoryPath& folder)
{
    if (CGallery::IsEmptyString(href) || href[0] == L'/' || href[0] == L'\\' || folder.IsEmptyPath())
        return COrvelFilePath();
    const COrvelFilePath path = folder.CreateFilePath(CAtlString(href));
    // For the folder /c, "x/../a.png" resolves to /c/a.png and is accepted, while "../a.png"
    // resolves to /a.png and is refused.
    return LiesInside(path, folder) ? path : COrvelFilePath();
}

COrvelFilePath CGalleryFile::GetHrefFilePath() const
{
    const CGalleryManifest* manifest = GetManifest();
    if (!manifest || CGallery::IsEmptyString(manifest->GetXmlPath()))
        return NotFoundPath();
    const COrvelFilePath path = ResolveHref(m_pwszHref, manifest->GetContentDirectoryPath());
    return path.IsEmptyPath() ? NotFoundPath() : path;
}

bool CGalleryFile::PerformSanityChecks(bool deep) const
{
    if (m_type != GOT_File)
        return false;
    if (!deep)
        return true;
    // A file without a parent fails the deep check, though it passes the shallow one.
    return CGallery::CheckStringSanity(m_pwszHref) && m_pMetadata && m_pMetadata->PerformSanityChecks(true) &&
           m_pParent && m_pParent->PerformSanityChecks(false);
}

HRESULT CGalleryFile::Serialize(CGallerySerializationStream* stream, uint32_t parent) const
{
    if (!stream)
        return E_INVALIDARG;
    // Taken before the write, because the offsets of the href and the metadata are stored relative
    // to this start: kHref is 3, so its word lies at byte 12 of the 16.
    const uint32_t record = stream->GetPosition();
    uint32_t words[kWords] = {};
    words[kKind] = static_cast<uint32_t>(m_type);
    words[kParent] = parent;
    HRESULT result = stream->Write(words, sizeof words);
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 4 * kHref, m_pwszHref);
    if (SUCCEEDED(result))
        result = GalleryImage::WriteMetadata(stream, record, 4 * kMetadata, m_pMetadata);
    return result;
}

HRESULT CGalleryFile::Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryActivity* parent)
{
    uint32_t words[kWords] = {};
    // The checks come before Dispose, so a bad record leaves the file as it was. The stored parent
    // offset is only tested for range; the pointer comes from the argument.
    if (!image.ReadWords(offset, words, kWords) || words[kKind] != GOT_File ||
        !GalleryImage::IsInside(image, words[kParent]) || !GalleryImage::IsPart(image, words[kMetadata]))
        return E_POINTER;
    Dispose();
    HRESULT result = Initialize();
    // Has to follow Dispose, which clears the parent.
    m_pParent = parent;
    // A zero offset stands for no text, and the href stays as Initialize left it.
    if (SUCCEEDED(result) && words[kHref] != 0)
        result = GalleryImage::ReadText(image.Base(), image.Length(), words[kHref], &m_pwszHref);
    if (SUCCEEDED(result))
        result = m_pMetadata->Fixup(image.Base(), image.Length(), words[kMetadata]);
    if (FAILED(result)) {
        Dispose();
        return result == E_OUTOFMEMORY ? result : E_POINTER;
    }
    return S_OK;
}
