// A repository: a folder tree of content packages registered with the
// gallery and shown as one node (kind 8). A folder that holds an
// "imsmanifest.xml" is one package; any other folder is a repository of
// its own, nested in the one above. Registered folders are kept in the
// "Repositories" preference. With the collection and enumerator in which
// repositories are kept.
#pragma once

#include <sys/types.h>

#include <set>
#include <utility>

#include "AtlContainers.h"
#include "GalleryCollection.h"
#include "GalleryObject.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CGalleryManifestCollection;
class CGalleryRepository;

typedef CGalleryEnumerator<CGalleryRepository> CGalleryRepositoryEnumerator;

class CGalleryRepositoryCollection : public CGalleryCollection<CGalleryRepository, eGalleryGrowth::Steps>
{
    typedef CGalleryCollection<CGalleryRepository, eGalleryGrowth::Steps> Base;
    friend Base;

public:
    static HRESULT CreateInstance(CGalleryRepositoryCollection** out) { return CreateCollection(out); }
    static void DeleteInstance(CGalleryRepositoryCollection** collection) { DeleteCollection(collection); }

    using Base::Contains;
    using Base::IndexOf;
    // The first repository whose folder path text equals the folder's
    // exactly (case-sensitive).
    uint32_t IndexOf(const COrvelDirectoryPath& folder) const;
    bool Contains(const COrvelDirectoryPath& folder) const { return IndexOf(folder) != CGallery::MaxIndex; }
    CGalleryRepository* GetByDirectory(const COrvelDirectoryPath& folder) const { return GetAt(IndexOf(folder)); }

private:
    CGalleryRepositoryCollection() = default;
    ~CGalleryRepositoryCollection() = default;
};

class CGalleryRepository : public CGalleryObject
{
public:
    // A repository built from the folder: every package below it opened
    // from its XML. A package that cannot be opened fails the whole build;
    // nothing is left then.
    static HRESULT CreateInstance(const COrvelDirectoryPath& folder, CGalleryRepository** out);
    // Finalizes and frees the record, not the packages or repositories it
    // holds; the caller's pointer is cleared.
    static void DeleteInstance(CGalleryRepository** repository);

    HRESULT Initialize(const COrvelDirectoryPath& folder);
    // Deletes both collections without touching their elements.
    void Finalize();
    // Disposes and deletes the nested repositories and the packages.
    void Dispose();

    const COrvelDirectoryPath& GetDirectoryPath() const { return m_directoryPath; }
    CGalleryManifestCollection* GetManifests() const { return m_pManifests; }
    CGalleryRepositoryCollection* GetRepositories() const { return m_pRepositories; }
    // The repository that holds this one; null for a registered one.
    CGalleryRepository* GetContainer() const { return m_pContainer; }
    void SetContainer(CGalleryRepository* container) { m_pContainer = container; }

    // Kind 8; deep: the nested repositories pass and a container is one.
    bool PerformSanityChecks(bool deep) const;

    // Appends the folder to the preference (a folder registered twice is
    // listed twice), then builds it and announces it as added to the
    // gallery's repositories; a build that fails leaves it registered only.
    static HRESULT RegisterRepository(const COrvelDirectoryPath& folder);
    // Removes the folder's first entry from the preference, and its first
    // repository from the gallery's, announcing and releasing it.
    static HRESULT UnregisterRepository(const COrvelDirectoryPath& folder);
    // Appends the registered folders that exist, in the preference's order.
    static HRESULT GetRegisteredRepositories(CAtlArray<COrvelDirectoryPath>& out);

private:
    friend class CGalleryObject;
    // The folders a walk has entered, by device and inode: a link back up
    // the tree is not followed round again.
    typedef std::set<std::pair<dev_t, ino_t>> VisitedFolders;

    CGalleryRepository() : CGalleryObject(GOT_Repository) {}
    ~CGalleryRepository() { Finalize(); }

    static HRESULT Create(const COrvelDirectoryPath& folder, VisitedFolders& visited, CGalleryRepository** out);
    HRESULT Build(const COrvelDirectoryPath& folder, VisitedFolders& visited);
    HRESULT AddManifest(const COrvelFilePath& xml);

    COrvelDirectoryPath m_directoryPath;
    CGalleryManifestCollection* m_pManifests = nullptr;
    CGalleryRepositoryCollection* m_pRepositories = nullptr;
    CGalleryRepository* m_pContainer = nullptr;
};
