// A content package of the gallery: the folder that holds "imsmanifest.xml"
// and the content files it lists, in memory as the package's organizations
// (each the root of an activity tree), its own metadata and its per-language
// version strings. It opens from a folder, a package archive, its XML
// description or its binary cache, saves back into any of these forms, and
// tells whether its description changed on disk. Beside it: the list type
// in which the gallery keeps manifests, the observer of a read's progress,
// and the hook that brackets the unpacking of a package archive.
#pragma once

#include <cstdint>

#include "Gallery.h"
#include "GalleryCollection.h"
#include "GalleryObject.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include "AtlContainers.h"

#include <boost/shared_ptr.hpp>

class CGalleryActivity;
class CGalleryFile;
class CGalleryFileStamp;
class CGalleryInstalledManifestMap;
class CGalleryLanguageStringCollection;
class CGalleryManifest;
class CGalleryMemory;
class CGalleryOrganizationCollection;
class CGalleryRepository;
class CGallerySerializationStream;
class IORVELXMLWriter;

// The text written as the file source of every package description.
extern const char csBuildNumber[];

// Told how far a manifest read has come; a negative answer aborts the read.
class IGalleryManifestOpenObserver
{
public:
    virtual ~IGalleryManifestOpenObserver() {}
    virtual HRESULT NotifyOpenProgress(float fraction) = 0;
};

// What a host may set up around the unpacking of one package archive (such
// as the code page of its entry names). Nothing in the program registers one.
class IGalleryZipArchiveOEMCPHelper
{
public:
    virtual ~IGalleryZipArchiveOEMCPHelper() {}
    virtual uint32_t BeginArchive(const COrvelFilePath& archive) = 0;
    virtual void EndArchive(uint32_t token) = 0;
};

// Holds the registered helper's work for one archive for as long as it lives.
class CGalleryZipArchiveOEMCPHelper
{
public:
    // False, changing nothing, when a helper is registered already; else
    // registers this one (even null) and answers whether it is not null.
    static bool RegisterHelper(IGalleryZipArchiveOEMCPHelper* helper);
    // Whether this is the registered helper; if so it is registered no more.
    static bool UnregisterHelper(IGalleryZipArchiveOEMCPHelper* helper);

    explicit CGalleryZipArchiveOEMCPHelper(const COrvelFilePath& archive);
    ~CGalleryZipArchiveOEMCPHelper();
    CGalleryZipArchiveOEMCPHelper(const CGalleryZipArchiveOEMCPHelper&) = delete;
    CGalleryZipArchiveOEMCPHelper& operator=(const CGalleryZipArchiveOEMCPHelper&) = delete;

private:
    IGalleryZipArchiveOEMCPHelper* m_helper = nullptr;
    uint32_t m_token = 0;
};

typedef CGalleryEnumerator<CGalleryManifest> CGalleryManifestEnumerator;

// The file records that un-merging takes out of a target, shared by the
// steps that decide which of their content files may go.
typedef boost::shared_ptr<CAtlList<CGalleryFile*>> CGalleryRemovedFiles;

// The manifests of a list (team content, a repository's packages, the top
// level); grown one slot at a time, owning its manifests only through
// Dispose.
class CGalleryManifestCollection : public CGalleryCollection<CGalleryManifest, eGalleryGrowth::OneSlot>
{
    typedef CGalleryCollection<CGalleryManifest, eGalleryGrowth::OneSlot> Base;
    friend Base;

public:
    static HRESULT CreateInstance(CGalleryManifestCollection** out) { return CreateCollection(out); }
    static void DeleteInstance(CGalleryManifestCollection** collection) { DeleteCollection(collection); }

    using Base::IndexOf;
    // The first manifest whose XML path equals the path's text exactly.
    uint32_t IndexOf(const COrvelFilePath& xmlPath) const;
    // By identifier as for every collection, a null one counting as empty.
    uint32_t IndexOf(const wchar_t* identifier) const;
    bool Contains(const CGalleryManifest* manifest) const { return Base::Contains(manifest); }
    bool Contains(const wchar_t* identifier) const { return IndexOf(identifier) != CGallery::MaxIndex; }
    CGalleryManifest* GetByIdentifier(const wchar_t* identifier) const { return GetAt(IndexOf(identifier)); }
    // CGallery::MaxIndex appends; an index up to the count inserts there;
    // beyond it E_FAIL. E_INVALIDARG for a null manifest.
    HRESULT Insert(uint32_t index, CGalleryManifest* manifest);
    // The thumbnails of the manifest's top-level folders are dropped with
    // it; the manifest itself is left alone. S_FALSE past the end.
    HRESULT RemoveAt(uint32_t index);

private:
    CGalleryManifestCollection() = default;
    ~CGalleryManifestCollection() = default;
};

class CGalleryManifest : public CGalleryObject
{
public:
    // The 64 bytes that open every binary cache file. Its last eight are
    // dots until PatchBinaryCacheHeader has run.
    static char BINARY_CACHE_HEADER[65];
    // Gives the header its final form (once; later calls change nothing).
    // The gallery's start runs it; the cache reader and writer make sure of it.
    static void PatchBinaryCacheHeader();
    // Header, checksum and the manifest record: the least a cache holds.
    static constexpr uint32_t BinaryCacheRecordOffset = 68;
    static constexpr uint32_t BinaryCacheRecordBytes = 40;

    static HRESULT CreateInstance(CGalleryManifest** out) { return CreateNode(out); }
    static void DeleteInstance(CGalleryManifest** manifest) { DeleteNode(manifest); }

    // Kind 4 with no path, a new file stamp, an empty memory block,
    // organization collection, metadata and version strings.
    HRESULT Initialize();
    // Deletes the owned parts without disposing them.
    void Finalize();
    // Releases the organizations' trees and the owned parts but the file
    // stamp; a temporary manifest removes the folders it unpacked.
    void Dispose();

    // Loads the package from a folder (its "imsmanifest.xml"), a ".zip" or
    // ".gallery" archive, a ".qvc" collection, an ".xml" description or,
    // for any other name, a binary cache. S_FALSE when there is no package
    // there. observer may be null.
    HRESULT Open(const wchar_t* path, IGalleryManifestOpenObserver* observer, bool useCache);
    // Loads from the binary cache of the description when that cache is
    // not older than it; cachePath is always the cache's path.
    HRESULT OpenCachedXml(const COrvelFilePath& xmlPath, COrvelFilePath& cachePath);
    // Makes this a placeholder (kind 10) for a location that could not be
    // opened: one organization holding one folder, titled after the folder
    // of the path and "Not Connected".
    HRESULT OpenDisconnected(const wchar_t* path, IGalleryManifestOpenObserver* observer, bool useCache);
    // Saves into the form the path names: a folder, ".gallery", ".qvc",
    // ".xml", or else a binary cache. writeCache: an ".xml" save also
    // refreshes the binary cache.
    HRESULT SaveAs(const wchar_t* path, bool writeCache);
    // Saves the description (and its cache) where it was read from.
    HRESULT SaveChanges();
    // Whether the description is no newer than when it was last read or
    // written; true when no stamp can be made.
    bool IsUpToDate();

    // The standardized path of the package's "imsmanifest.xml"; empty when
    // unset.
    const wchar_t* GetXmlPath() const { return m_pwszXmlPath; }
    HRESULT SetXmlPath(const wchar_t* path);
    const wchar_t* GetCachePath() const { return m_pwszCachePath; }
    HRESULT SetCachePath(const wchar_t* path);
    // The folder of the XML path.
    COrvelDirectoryPath GetContentDirectoryPath() const;
    CGalleryOrganizationCollection* GetOrganizations() const { return m_pOrganizations; }
    CGalleryMemory* GetMemory() const { return m_pMemory; }
    CGalleryFileStamp* GetFileStamp() const { return m_pFileStamp; }
    CGalleryLanguageStringCollection* GetStringVersions() const { return m_pStringVersions; }
    bool GetUpdated() const { return m_bUpdated; }
    void SetUpdated(bool updated) { m_bUpdated = updated; }
    bool GetTemporary() const { return m_bTemporary; }
    void SetTemporary(bool temporary) { m_bTemporary = temporary; }

    // 0x1040 when any organization is read-only, else 0x5048.
    uint32_t GetActions() const;
    // The folder of this manifest at the place of the given one (which may
    // belong to another copy of the package): the same organization
    // identifier and the same chain of folder identifiers; null when none.
    CGalleryActivity* GetMatchingActivity(const CGalleryActivity* activity) const;
    // Copies every content file of the package into the folder under its
    // own file name, replacing files there; E_FAIL at the first that fails.
    HRESULT CopyFiles(const COrvelDirectoryPath& folder) const;

    // --- Installing collections into this manifest -----------------------
    // Installs the opened collection; *collection is consumed on success.
    // A null target installs it whole and keeps its install record; else
    // everything goes below the target folder. 4 when an older record of
    // the same collection was replaced.
    HRESULT Install(CGalleryManifest** collection, CGalleryActivity** firstActivity,
                    CGalleryActivity* targetActivity);
    // Copies the collection's content files in (a name this manifest's own
    // items already use gets a free name instead) and merges its tree.
    HRESULT Merge(CGalleryManifest* collection, CGalleryActivity** firstActivity,
                  CGalleryActivity* targetActivity);
    // Removes what the opened record describes, deletes the record file and
    // consumes *record.
    HRESULT Uninstall(CGalleryManifest** record);
    // Removes the record's files by identifier, the folders and
    // organizations left empty, and the content files nothing uses now.
    HRESULT UnMerge(CGalleryManifest* record);
    // Deletes the content file and thumbnail of each listed file record no
    // folder of this manifest holds and no remaining item's href names.
    void DeleteUnreferencedFiles(const CGalleryRemovedFiles& files, bool release);
    // Makes (create) or opens the package at a content location named by
    // an administrator and publishes it: into the repository when one is
    // given, else as team content with its preferences entry (personal:
    // the user's own kind). A folder listed already as team content
    // changes nothing.
    static HRESULT SetupNewManifest(COrvelDirectoryPath folder, bool create, CGalleryRepository* repository,
                                    bool personal);

    // A file name, upper case, for a content file copied into the
    // destination: the title's file name, the source's checksum and its
    // extension, with a counter added while the name is taken.
    static CAtlString GenerateNewFileName(const CAtlString& title, const CAtlString& fileName,
                                          const COrvelDirectoryPath& sourceFolder,
                                          const COrvelDirectoryPath& destinationFolder);

    // Reads this manifest's install records into the map.
    HRESULT GetInstalledManifests(CGalleryInstalledManifestMap& map) const;
    // Rebuilds what the install records describe from the records, drops
    // their items whose content file is missing and the folders left empty,
    // keeps everything no record describes (the user's own folders and
    // items), saves, and deletes the content files only records named that
    // nothing uses now. The save's failure is answered.
    HRESULT Repair();
    // The content folder plus "Uninstall".
    COrvelDirectoryPath GetUninstallDirectoryPath() const;
    // The install record of a collection; the folder is created.
    static COrvelFilePath GetUninstallFilePath(const wchar_t* identifier, const COrvelDirectoryPath& contentFolder);

    // A disconnected manifest passes, any kind but 4 fails; deep: the
    // owned parts and both paths pass.
    bool PerformSanityChecks(bool deep) const;

    // The package description as one document through the writer; no call
    // follows a failing one, whose answer is returned.
    HRESULT WriteXmlDocument(IORVELXMLWriter* writer) const;

    // The 40-byte record of a cache image with its XML path, an empty
    // cache path, the organizations, the metadata and the version strings.
    HRESULT Serialize(CGallerySerializationStream* stream) const;
    // Fills this manifest's tree with heap copies of what the record at
    // offset holds; paths empty, flags clear. E_POINTER, leaving no tree,
    // for a damaged record.
    HRESULT Fixup(const unsigned char* base, uint32_t length, uint32_t offset);
    // A whole cache file held in memory: header, checksum and tree are
    // checked before anything of this manifest changes; E_FAIL for any
    // fault, the manifest then as it was.
    HRESULT LoadBinaryCache(const unsigned char* file, uint32_t length);

private:
    friend class CGalleryObject;
    CGalleryManifest() = default;
    ~CGalleryManifest() { Finalize(); }

    HRESULT OpenFolder(const COrvelDirectoryPath& folder, IGalleryManifestOpenObserver* observer, bool useCache);
    HRESULT OpenArchive(const COrvelFilePath& archive, IGalleryManifestOpenObserver* observer);
    HRESULT OpenLegacyCollection(const COrvelFilePath& collection, IGalleryManifestOpenObserver* observer);
    HRESULT OpenXml(const COrvelFilePath& xml, IGalleryManifestOpenObserver* observer, bool useCache);
    HRESULT ReadXml(const COrvelFilePath& xml, IGalleryManifestOpenObserver* observer);
    HRESULT OpenBinaryCache(const COrvelFilePath& cache);
    // Takes the tree of the other manifest, which is left empty.
    void Adopt(CGalleryManifest* other);
    // Back to the empty tree a new manifest has; the paths are kept.
    HRESULT ResetContent();
    void MarkReadOnlyUnlessWritable(const COrvelFilePath& xml);
    void RemoveUnpackFolders();

    HRESULT SaveFolder(const COrvelDirectoryPath& folder, bool writeCache);
    HRESULT SaveGalleryArchive(const COrvelFilePath& archive);
    HRESULT SaveLegacyCollection(const COrvelFilePath& collection);
    HRESULT SaveXml(const COrvelFilePath& xml, bool writeCache);
    HRESULT SaveBinaryCache(const COrvelFilePath& cache) const;

    wchar_t* m_pwszXmlPath = CGallery::EmptyString;
    wchar_t* m_pwszCachePath = CGallery::EmptyString;
    bool m_bUpdated = false;
    bool m_bTemporary = false;
    CGalleryMemory* m_pMemory = nullptr;
    CGalleryLanguageStringCollection* m_pStringVersions = nullptr;
    CGalleryOrganizationCollection* m_pOrganizations = nullptr;
    CGalleryFileStamp* m_pFileStamp = nullptr;
    // The folders this manifest unpacked archives into: the only ones its
    // Dispose removes.
    CAtlArray<COrvelDirectoryPath> m_unpackFolders;
};

// Imports the earlier program's personal content below the index file's
// folder into the activity (its subfolders become folders); the observer
// may be null. The caller saves the manifest.
HRESULT OpenOldStyleManifest(CGalleryActivity* target, const COrvelFilePath& indexFile,
                             const COrvelDirectoryPath& itemsFolder, IGalleryManifestOpenObserver* observer);
