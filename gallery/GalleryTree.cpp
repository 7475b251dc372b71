// Walks over the gallery's loaded tree: the top-level folders and the
// lookup of objects by identifier or content path. Each walk holds the
// gallery lock so that the background re-check cannot swap a manifest
// underneath it.
#include "Gallery.h"

#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryManifest.h"
#include "GalleryOrganization.h"

#include <cwchar>

namespace {

class ScopedGalleryLock
{
public:
    ScopedGalleryLock() { CGallery::Lock(); }
    ~ScopedGalleryLock() { CGallery::Unlock(); }
    ScopedGalleryLock(const ScopedGalleryLock&) = delete;
    ScopedGalleryLock& operator=(const ScopedGalleryLock&) = delete;
};

bool SameIdentifier(const CGalleryObject* object, const wchar_t* identifier)
{
    return std::wcscmp(object->GetIdentifier(), identifier) == 0;
}

CGalleryObject* FindInActivity(CGalleryActivity* activity, const wchar_t* identifier, eGalleryObjectType kind)
{
    if (!activity)
        return nullptr;
    if ((kind == GOT_None || kind == GOT_Activity) && SameIdentifier(activity, identifier))
        return activity;
    if (kind == GOT_None || kind == GOT_File) {
        const CGalleryFileCollection* files = activity->GetFiles();
        for (uint32_t i = 0; files && i < files->GetCount(); ++i) {
            CGalleryFile* file = files->GetAt(i);
            if (file && SameIdentifier(file, identifier))
                return file;
        }
    }
    const CGalleryActivityCollection* children = activity->GetActivities();
    for (uint32_t i = 0; children && i < children->GetCount(); ++i)
        if (CGalleryObject* found = FindInActivity(children->GetAt(i), identifier, kind))
            return found;
    return nullptr;
}

CGalleryFile* FindFileInActivity(CGalleryActivity* activity, const CAtlString& path)
{
    if (!activity)
        return nullptr;
    const CGalleryFileCollection* files = activity->GetFiles();
    for (uint32_t i = 0; files && i < files->GetCount(); ++i) {
        CGalleryFile* file = files->GetAt(i);
        if (file && CGallery::StandardizePath(file->GetHrefFilePath()) == path)
            return file;
    }
    const CGalleryActivityCollection* children = activity->GetActivities();
    for (uint32_t i = 0; children && i < children->GetCount(); ++i)
        if (CGalleryFile* found = FindFileInActivity(children->GetAt(i), path))
            return found;
    return nullptr;
}

} // namespace

void CGallery::GetTopLevelActivities(CAtlArray<CGalleryActivity*>& out)
{
    ScopedGalleryLock lock;
    CAtlArray<CGalleryManifest*> manifests;
    GetTopLevelManifests(manifests);
    for (size_t m = 0; m < manifests.GetCount(); ++m) {
        const CGalleryOrganizationCollection* organizations = manifests[m]->GetOrganizations();
        for (uint32_t o = 0; organizations && o < organizations->GetCount(); ++o) {
            const CGalleryOrganization* organization = organizations->GetAt(o);
            const CGalleryActivityCollection* activities = organization ? organization->GetActivities() : nullptr;
            for (uint32_t a = 0; activities && a < activities->GetCount(); ++a)
                out.Add(activities->GetAt(a));
        }
    }
}

CGalleryObject* CGallery::GetExistingObject(const wchar_t* identifier, eGalleryObjectType kind)
{
    if (!identifier)
        return nullptr;
    ScopedGalleryLock lock;
    CAtlArray<CGalleryManifest*> manifests;
    GetTopLevelManifests(manifests);
    for (size_t m = 0; m < manifests.GetCount(); ++m) {
        CGalleryManifest* manifest = manifests[m];
        if ((kind == GOT_None || kind == GOT_Manifest) && SameIdentifier(manifest, identifier))
            return manifest;
        if (kind != GOT_None && kind != GOT_File && kind != GOT_Activity && kind != GOT_Organization)
            continue;
        const CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
        for (uint32_t o = 0; organizations && o < organizations->GetCount(); ++o) {
            CGalleryOrganization* organization = organizations->GetAt(o);
            if (!organization)
                continue;
            if ((kind == GOT_None || kind == GOT_Organization) && SameIdentifier(organization, identifier))
                return organization;
            if (kind == GOT_Organization)
                continue;
            const CGalleryActivityCollection* activities = organization->GetActivities();
            for (uint32_t a = 0; activities && a < activities->GetCount(); ++a)
                if (CGalleryObject* found = FindInActivity(activities->GetAt(a), identifier, kind))
                    return found;
        }
    }
    return nullptr;
}

CGalleryFile* CGallery::GetExistingFileByHrefFilePath(const COrvelFilePath& path)
{
    ScopedGalleryLock lock;
    const CAtlString wanted = StandardizePath(path);
    CAtlArray<CGalleryManifest*> manifests;
    GetTopLevelManifests(manifests);
    for (size_t m = 0; m < manifests.GetCount(); ++m) {
        const CGalleryOrganizationCollection* organizations = manifests[m]->GetOrganizations();
        for (uint32_t o = 0; organizations && o < organizations->GetCount(); ++o) {
            const CGalleryOrganization* organization = organizations->GetAt(o);
            const CGalleryActivityCollection* activities = organization ? organization->GetActivities() : nullptr;
            for (uint32_t a = 0; activities && a < activities->GetCount(); ++a)
                if (CGalleryFile* found = FindFileInActivity(activities->GetAt(a), wanted))
                    return found;
        }
    }
    return nullptr;
}
