// An organization of a manifest: the root of a tree of activities, with
// its languages and its read-only flag, and the collection and enumerator
// in which a manifest keeps its organizations.
#pragma once

#include <cstdint>

#include "GalleryCollection.h"
#include "GalleryObject.h"
#include "WinTypes.h"

class CGalleryActivityCollection;
class CGalleryManifest;
class CGalleryOrganization;
class CGallerySerializationStream;
class CGalleryStringCollection;
namespace GalleryImage {
class CTreeReader;
}

typedef CGalleryEnumerator<CGalleryOrganization> CGalleryOrganizationEnumerator;

class CGalleryOrganizationCollection : public CGalleryCollection<CGalleryOrganization, eGalleryGrowth::OneSlot>
{
    typedef CGalleryCollection<CGalleryOrganization, eGalleryGrowth::OneSlot> Base;
    friend Base;

public:
    static HRESULT CreateInstance(CGalleryOrganizationCollection** out) { return CreateCollection(out); }
    static void DeleteInstance(CGalleryOrganizationCollection** collection) { DeleteCollection(collection); }

    // The 8-byte record, its array and every organization; manifest is the
    // offset they refer to.
    HRESULT Serialize(CGallerySerializationStream* stream, uint32_t manifest) const;
    HRESULT Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryManifest* manifest);

private:
    CGalleryOrganizationCollection() = default;
    ~CGalleryOrganizationCollection() = default;
};

class CGalleryOrganization : public CGalleryObject
{
public:
    static HRESULT CreateInstance(CGalleryOrganization** out) { return CreateNode(out); }
    static void DeleteInstance(CGalleryOrganization** organization) { DeleteNode(organization); }

    // Kind 3, not read-only, with new activity and language collections
    // and metadata.
    HRESULT Initialize();
    void Finalize();
    void Dispose();

    bool GetReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    CGalleryStringCollection* GetLanguages() const { return m_pLanguages; }
    CGalleryActivityCollection* GetActivities() const { return m_pActivities; }
    CGalleryManifest* GetManifest() const { return m_pManifest; }
    void SetManifest(CGalleryManifest* manifest) { m_pManifest = manifest; }

    // Deep: the activities and metadata pass and the manifest passes its
    // shallow check.
    bool PerformSanityChecks(bool deep) const;

    // The 24-byte record, its languages, its activities and its metadata.
    HRESULT Serialize(CGallerySerializationStream* stream, uint32_t manifest) const;
    HRESULT Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryManifest* manifest);

private:
    friend class CGalleryObject;
    CGalleryOrganization() = default;
    ~CGalleryOrganization() { Finalize(); }

    CGalleryStringCollection* m_pLanguages = nullptr;
    bool m_bReadOnly = false;
    CGalleryManifest* m_pManifest = nullptr;
    CGalleryActivityCollection* m_pActivities = nullptr;
};
