// A folder of the gallery ("activity"): a node of an organization's tree
// that holds child activities and item files, with the collection and
// enumerator in which activities are kept.
#pragma once

#include <cstdint>

#include "GalleryCollection.h"
#include "GalleryObject.h"
#include "WinTypes.h"

class CGalleryActivity;
class CGalleryFileCollection;
class CGalleryManifest;
class CGalleryOrganization;
class CGallerySerializationStream;
namespace GalleryImage {
class CTreeReader;
}

typedef CGalleryEnumerator<CGalleryActivity> CGalleryActivityEnumerator;

class CGalleryActivityCollection : public CGalleryCollection<CGalleryActivity, eGalleryGrowth::OneSlot>
{
    typedef CGalleryCollection<CGalleryActivity, eGalleryGrowth::OneSlot> Base;
    friend Base;

public:
    static HRESULT CreateInstance(CGalleryActivityCollection** out) { return CreateCollection(out); }
    // Finalizes and frees the collection, not its elements.
    static void DeleteInstance(CGalleryActivityCollection** collection) { DeleteCollection(collection); }

    // Replaces the element and answers the one it held; null, changing
    // nothing, for a null element or an index not below the count.
    CGalleryActivity* SetAt(uint32_t index, CGalleryActivity* activity);
    // CGallery::MaxIndex appends; an index up to the count inserts there.
    // E_INVALIDARG for a null element or an index beyond the count.
    HRESULT Insert(uint32_t index, CGalleryActivity* activity);

    // The 8-byte record of a cache image (array offset, count), its array
    // and every activity's subtree; parent and organization are the
    // offsets the activities refer to.
    HRESULT Serialize(CGallerySerializationStream* stream, uint32_t parent, uint32_t organization) const;
    // Fills the empty collection with heap copies of the activities of the
    // record at offset, linked to the live parent and organization.
    // E_POINTER, leaving the collection empty, for a damaged record.
    HRESULT Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryActivity* parent,
                  CGalleryOrganization* organization);

private:
    CGalleryActivityCollection() = default;
    ~CGalleryActivityCollection() = default;
};

class CGalleryActivity : public CGalleryObject
{
public:
    static HRESULT CreateInstance(CGalleryActivity** out) { return CreateNode(out); }
    // Finalizes and frees the record (unless it lies in a loaded image) and
    // clears the caller's pointer; the subtree is left as it is.
    static void DeleteInstance(CGalleryActivity** activity) { DeleteNode(activity); }

    // Kind 2 with new metadata, file and activity collections.
    HRESULT Initialize();
    // Drops the links and deletes the owned containers, not their elements.
    void Finalize();
    // Releases the whole subtree, except this record.
    void Dispose();

    CGalleryActivity* GetParent() const { return m_pParent; }
    void SetParent(CGalleryActivity* parent) { m_pParent = parent; }
    CGalleryOrganization* GetOrganization() const { return m_pOrganization; }
    void SetOrganization(CGalleryOrganization* organization) { m_pOrganization = organization; }
    CGalleryFileCollection* GetFiles() const { return m_pFiles; }
    CGalleryActivityCollection* GetActivities() const { return m_pActivities; }

    // The organization's manifest; null without an organization.
    CGalleryManifest* GetManifest() const;
    // False without an organization.
    bool GetOrganizationReadOnly() const;

    // Activities below this one at any depth, itself not counted.
    uint32_t GetTotalActivitiesCount() const;
    // Files in this activity and every activity below it.
    uint32_t GetTotalFilesCount() const;
    // No file anywhere in the subtree.
    bool IsEmpty() const;
    // This activity or the first one below it, depth first, whose
    // identifier equals the given one code unit for code unit.
    CGalleryActivity* FindActivity(const wchar_t* identifier);
    static void RecursiveSetOrganization(CGalleryActivity* activity, CGalleryOrganization* organization);

    // Kind 2 only; deep: collections and metadata pass, and the
    // organization is the parent's (a top-level one has its own).
    bool PerformSanityChecks(bool deep) const;

    // The 24-byte record, its metadata, child activities and files.
    HRESULT Serialize(CGallerySerializationStream* stream, uint32_t parent, uint32_t organization) const;
    // Fills this new activity from the record at offset; on failure the
    // activity is left empty and E_POINTER (or E_OUTOFMEMORY) answered.
    HRESULT Fixup(GalleryImage::CTreeReader& image, uint32_t offset, CGalleryActivity* parent,
                  CGalleryOrganization* organization);

private:
    friend class CGalleryObject;
    CGalleryActivity() = default;
    ~CGalleryActivity() { Finalize(); }

    CGalleryActivity* m_pParent = nullptr;
    CGalleryOrganization* m_pOrganization = nullptr;
    CGalleryFileCollection* m_pFiles = nullptr;
    CGalleryActivityCollection* m_pActivities = nullptr;
};
