// An item of the gallery: a content file of a manifest, named by its path
// relative to the manifest's content folder, with the collection and
// enumerator in which an activity keeps its files.
#pragma once

#include <cstdint>

#include "GalleryCollection.h"
#include "GalleryObject.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CGalleryActivity;
class CGalleryFile;
class CGalleryManifest;
class CGalleryOrganization;
class CGallerySerializationStream;
namespace GalleryImage {
class CTreeReader;
}

typedef CGalleryEnumerator<CGalleryFile> CGalleryFileEnumerator;

class CGalleryFileCollection : public CGalleryCollection<CGalleryFile, eGalleryGrowth::Steps>
{
    typedef CGalleryCollection<CGalleryFile, eGalleryGrowth::Steps> Base;
    friend Base;

public:
    static HRESULT CreateInstance(CGalleryFileCollection** out) { return CreateCollection(out); }
    static void DeleteInstance(CGalleryFileCollection** collection) { DeleteCollection(collection); }

    // E_FAIL for a null other collection; otherwise as for every collection.
    HRESULT AddRange(const CGalleryFileCollection* other);
    // Orders the files by their current-language titles.
    void Sort();

    using Base::GetEnumerator;
    // An empty enumerator for a null collection.
    static CGalleryFileEnumerator GetEnumerator(const CGalleryFileCollection* files);

    // The 12-byte record (array offset, count, capacity written as the
    // count), its array and every file with its href and metadata.
    HRESULT Serialize(CGallerySerializationStream* stream, uint32_t parent) const;
    // Fills the empty collection with heap copies of the files of the
    // record at offset, each with the live parent; the capacity is the
    // count. E_POINTER, leaving it empty, for a damaged record.
    HRESULT Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryActivity* parent);

private:
    CGalleryFileCollection() = default;
    ~CGalleryFileCollection() = default;
};

class CGalleryFile : public CGalleryObject
{
public:
    // The file whose path every file without a usable href answers.
    static const wchar_t* const NotFoundFileName;

    static HRESULT CreateInstance(CGalleryFile** out) { return CreateNode(out); }
    static void DeleteInstance(CGalleryFile** file) { DeleteNode(file); }

    // Kind 1 with new metadata and an empty href.
    HRESULT Initialize();
    void Finalize();
    void Dispose();

    CGalleryActivity* GetParent() const { return m_pParent; }
    void SetParent(CGalleryActivity* parent) { m_pParent = parent; }
    const wchar_t* GetHref() const { return m_pwszHref; }
    // A copy of the text; null stores the empty string.
    HRESULT SetHref(const wchar_t* href) { return CGallery::AllocateString(href, &m_pwszHref); }

    // Through the parent activity; null without one.
    CGalleryManifest* GetManifest() const;
    CGalleryOrganization* GetOrganization() const;
    bool GetOrganizationReadOnly() const;

    // The href joined to the manifest's content folder, whether or not the
    // file exists. An empty href, a file without a manifest (or one without
    // a folder), an absolute href and one that leads out of the content
    // folder all answer NotFoundFileName in the program's temporary folder:
    // hrefs come from downloaded manifests, and copying, deleting and
    // repairing act on this path.
    COrvelFilePath GetHrefFilePath() const;
    // The same for an href against a content folder, but an empty path for
    // every refused href.
    static COrvelFilePath ResolveHref(const wchar_t* href, const COrvelDirectoryPath& folder);

    // Deep: the href is a string, the metadata passes and the parent
    // passes the shallow activity check.
    bool PerformSanityChecks(bool deep) const;

    // The 16-byte record, its href text and its metadata.
    HRESULT Serialize(CGallerySerializationStream* stream, uint32_t parent) const;
    HRESULT Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryActivity* parent);

private:
    friend class CGalleryObject;
    CGalleryFile() = default;
    ~CGalleryFile() { Finalize(); }

    CGalleryActivity* m_pParent = nullptr;
    wchar_t* m_pwszHref = CGallery::EmptyString;
};
