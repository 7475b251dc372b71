/*
 * Finds the loaded node that a record stands for. The constructor copies type, identifier and
 * folder while the object is alive; GetObject and Find later pass such values to Search, which
 * sends one Resolver through the my-content manifest, the stock manifest, the team manifests and
 * the repositories, in that order. During this walk the recorded pointer is only compared with
 * loaded nodes, never read through, so it may be stale.
 */
#include "GalleryCachedObject.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryManifest.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"

#include <cwchar>

namespace {

// One search for a recorded node; the result is carried from place to
// place, and the walk stops once it is the recorded object itself.
struct Resolver {
    CGalleryObject* recorded;
    eGalleryObjectType kind;
    // Borrowed from the caller, whose text must outlive the walk.
    const wchar_t* identifier;
    // Standardized by Search; paths compared with it go through StandardizePath as well, so that
    // both sides have the same form.
    CAtlString folder;
    CGalleryObject* result = nullptr;

    // Without a recorded object, as in Find, this stays false and the walk runs to its end.
    bool Done() const { return recorded && result == recorded; }
    bool Matches(const CGalleryObject* object) const
    {
        return std::wcscmp(object->GetIdentifier(), identifier) == 0;
    }
    // Kinds 1 and 2 keep the first match, 3 and 4 the last; the recorded
    // object always wins.
    void Offer(CGalleryObject* object)
    {
        // If the recorded object is gone and A, then B match, a file search keeps A and an
        // organization search ends with B. A later organization or manifest would also replace the
        // recorded object, so callers must test Done before offering more.
        if (object == recorded || !result || kind == GOT_Organization || kind == GOT_Manifest)
            result = object;
    }

    void Resolve(CGalleryActivityCollection* activities)
    {
        for (uint32_t i = 0; activities && i < activities->GetCount() && !Done(); ++i) {
            CGalleryActivity* activity = activities->GetAt(i);
            if (!activity)
                continue;
            if (kind == GOT_Activity && Matches(activity))
                Offer(activity);
            if (kind == GOT_File) {
                const CGalleryFileCollection* files = activity->GetFiles();
                for (uint32_t f = 0; files && f < files->GetCount() && !Done(); ++f)
                    if (files->GetAt(f) && Matches(files->GetAt(f)))
                        Offer(files->GetAt(f));
            }
            // Sub-folders are searched even below a match, since the recorded object may still
            // follow.
            if (!Done())
                Resolve(activity->GetActivities());
        }
    }
    void Resolve(CGalleryManifest* manifest)
    {
        // Identifiers count only inside a manifest with the recorded content folder. The Done test
        // also cuts short the remaining calls in Search.
        if (!manifest || Done() || CGallery::StandardizePath(manifest->GetContentDirectoryPath()) != folder)
            return;
        if (kind == GOT_Manifest) {
            if (Matches(manifest))
                Offer(manifest);
            return;
        }
        if (kind != GOT_Organization && kind != GOT_Activity && kind != GOT_File)
            return;
        const CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
        for (uint32_t i = 0; organizations && i < organizations->GetCount() && !Done(); ++i) {
            CGalleryOrganization* organization = organizations->GetAt(i);
            if (!organization)
                continue;
            if (kind == GOT_Organization) {
                if (Matches(organization))
                    Offer(organization);
            } else {
                Resolve(organization->GetActivities());
            }
        }
    }
    void Resolve(CGalleryManifestCollection* manifests)
    {
        for (uint32_t i = 0; manifests && i < manifests->GetCount() && !Done(); ++i)
            Resolve(manifests->GetAt(i));
    }
    void Resolve(CGalleryRepositoryCollection* repositories)
    {
        for (uint32_t i = 0; repositories && i < repositories->GetCount() && !Done(); ++i) {
            CGalleryRepository* repository = repositories->GetAt(i);
            if (!repository)
                continue;
            // A repository is recognized by its directory alone; the identifier plays no part.
            if (kind == GOT_Repository) {
                if (CGallery::StandardizePath(repository->GetDirectoryPath()) == folder)
                    Offer(repository);
            } else {
                Resolve(repository->GetManifests());
            }
            if (!Done())
                Resolve(repository->GetRepositories());
        }
    }
};

bool IsModelKind(eGalleryObjectType kind)
{
    switch (kind) {
    case GOT_File:
    case GOT_Activity:
    case GOT_Organization:
    case GOT_Manifest:
    case GOT_DisconnectedManifest:
    case GOT_DisconnectedActivity:
        return true;
    default:
        return false;
    }
}

} // namespace

// A null object leaves the type at GOT_None and the model flag false, so GetObject returns null.
CGalleryCachedObject::CGalleryCachedObject(CGalleryObject* object) : m_pObject(object)
{
    if (!object)
        return;
    m_type = object->GetType();
    m_modelKind = IsModelKind(object->GetType());
    if (m_modelKind)
        m_identifier = object->GetIdentifier();
    // A repository supplies its own directory, other nodes the content folder of their manifest;
    // without a manifest the folder stays as constructed.
    if (object->GetType() == GOT_Repository) {
        m_folder = static_cast<CGalleryRepository*>(object)->GetDirectoryPath();
    } else if (const CGalleryObject* manifest = object->GetManifest()) {
        m_folder = static_cast<const CGalleryManifest*>(manifest)->GetContentDirectoryPath();
    }
}

CGalleryObject* CGalleryCachedObject::GetObject() const
{
    // Repositories take this path too: the stored pointer comes back without a lookup, so the
    // caller must know that it is still alive.
    if (!m_modelKind)
        return m_pObject;
    return Search(m_pObject, GetType(), m_identifier.GetString(), m_folder);
}

CGalleryObject* CGalleryCachedObject::Find(eGalleryObjectType kind, const wchar_t* identifier,
                                           const COrvelDirectoryPath& folder)
{
    // Repositories are let through besides the model kinds because the Resolver can find them by
    // folder.
    if (kind != GOT_Repository && !IsModelKind(kind))
        return nullptr;
    return Search(nullptr, kind, identifier ? identifier : L"", folder);
}

CGalleryObject* CGalleryCachedObject::Search(CGalleryObject* recorded, eGalleryObjectType kind,
                                             const wchar_t* identifier, const COrvelDirectoryPath& folder)
{
    // Covers the whole walk but not the caller's later use of the result, which belongs to the
    // loaded content.
    CGalleryLockHold lock;
    Resolver resolver{recorded, kind, identifier, CGallery::StandardizePath(folder)};
    resolver.Resolve(CGallery::GetMyContentManifest());
    resolver.Resolve(CGallery::GetStockManifest());
    resolver.Resolve(CGallery::GetTeamContentManifests());
    resolver.Resolve(CGallery::GetRepositories());
    return resolver.result;
}
