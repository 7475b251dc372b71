// The gallery as the rest of the program reaches it: CGallery, a class of
// static members only, holds the gallery's process-wide state (the personal,
// stock and team collections, repositories, portals, search and workers),
// the global lock that guards every gallery object, its constants, folders,
// preferences and language, the observer list, and the string, identifier,
// UTF-8, version and memory services on which the gallery's records rely.
#pragma once

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>

#include "AtlContainers.h"
#include "AtlString.h"
#include "GalleryObject.h"
#include "GalleryObserver.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class TiXmlElement;
class CGalleryActivity;
class CGalleryBrowseThread;
class CGalleryDisplayResources;
class CGalleryFile;
class CGalleryInitializeThread;
class CGalleryKeyedStringCollection;
class CGalleryManifest;
class CGalleryManifestCollection;
class CGalleryOldFoliosetContent;
class CGalleryOnlineMarketplace;
class CGalleryOnlineResources;
class CGalleryOrganization;
class CGalleryRepositoryCollection;
class CGallerySearchHistory;
class CGallerySearchResults;
class CGalleryThemeVirtualFolder;
class QtDownloaderSignalProxy;

// Adding files to the gallery and deleting its objects as the theme editor
// reaches them; tests of callers put fakes in with SetContentOperations,
// which then stand in for the gallery's own operations.
class IGalleryContentOperations
{
public:
    virtual ~IGalleryContentOperations() {}
    virtual HRESULT AddFilePathsToGallery(CGalleryActivity* folder, CAtlArray<COrvelFilePath>& files,
                                          CAtlArray<COrvelFilePath>& notAdded, bool notify) = 0;
    virtual HRESULT DeleteObjectsFromGallery(CAtlArray<CGalleryObject*>& objects) = 0;
};

// The program names of the version table (GetProgramVersions) that
// gallery metadata states its requirements against.
class CGalleryProgramVersions
{
public:
    static const wchar_t* const Folioset;
};

class CGallery
{
public:
    CGallery() = delete;

    // --- Constants ---------------------------------------------------------
    // The value of every empty string field of a gallery record; one shared
    // instance, never freed.
    static wchar_t* const EmptyString;
    // Written into XML for empty text; counts as empty.
    static const wchar_t* const EmptyXmlString;
    static const wchar_t* const UntitledForFilenames;
    static const wchar_t* const DefaultLanguage;
    static const wchar_t* const ImsManifestXml;
    // The default separators of Split (U+00A5 stands where U+0085 might be
    // expected; stored files were split that way).
    static const wchar_t* const WhitespaceChars;
    static constexpr uint32_t DefaultLanguageCode = 2057;
    static constexpr uint32_t MaxTitleLengthForNewFile = 30;
    // The "not found" index of the gallery collections.
    static constexpr uint32_t MaxIndex = 0xFFFFFFFFu;
    static const wchar_t* const PreferenceFile;
    static const wchar_t* const PreferencesPath;

    // --- Public state ------------------------------------------------------
    static CGalleryInitializeThread* InitializeThread;
    // Display strings and thumbnails; installed by the side panel, or made
    // when the gallery starts and none is installed.
    static boost::shared_ptr<CGalleryDisplayResources> DisplayResources;
    static bool EnableContentCreatorTools;
    static bool BrowseChunking;
    // Whether the last url-resources download asked for a login.
    static bool DidUrlDownloadAskForAuthentication;
    // The online-resources template page: the education page when a
    // team-content extension comes from the maker's gallery host, else the
    // corporate one, with the language and version filled in.
    static CAtlString GetOrvelOnlineResourcesURL();
    // Shows proxy logins for downloads on other threads; made on the GUI
    // thread when the gallery starts, null before and after.
    static QtDownloaderSignalProxy* GallerySignalProxy;
    static QtDownloaderSignalProxy* GetQtGallerySignalProxy();

    // --- Lock --------------------------------------------------------------
    // The process-wide recursive lock of every gallery object.
    static HRESULT Lock();
    static void Unlock();

    // --- Content generation ------------------------------------------------
    // Counts the changes of the tree's folder and item lists, string
    // collections and metadata: what is made from the tree and kept (the
    // search's word index) holds only while the count stays the same.
    static uint64_t ContentGeneration() { return s_contentGeneration.load(std::memory_order_acquire); }
    static void ContentChanged() { s_contentGeneration.fetch_add(1, std::memory_order_acq_rel); }

    // --- State accessors (no lock, no reference) ---------------------------
    static CGalleryManifest* GetMyContentManifest();
    static CGalleryOrganization* GetMyContentOrganization();
    // The My Content activity.
    static CGalleryObject* GetMyContent();
    static CGalleryManifest* GetStockManifest();
    static CGalleryManifestCollection* GetTeamContentManifests();
    // Appends the personal manifest, the stock manifest and the team-content
    // manifests, those that exist, in that order; repositories are not top
    // level.
    static void GetTopLevelManifests(CAtlArray<CGalleryManifest*>& out);
    // Appends the children of the tree node (of the root for null) and
    // answers the node to select: for the root the first built-in
    // collection's folder or My Content, else the first child; null when
    // there is nothing.
    static CGalleryObject* Tree(CGalleryObject* node, CAtlArray<CGalleryObject*>& children);
    // After a change: the object when it is still in the tree, else the
    // neighbour to select instead, or null.
    static CGalleryObject* GetNearestLivingRelative(CGalleryObject* object);
    // Lists the folder's contents: into the list on this thread (which
    // keeps its contents when the run fails), or without a list on the
    // background browse worker, which tells BrowseFinished. Never called
    // holding the gallery lock while a background worker runs.
    static HRESULT Browse(CGalleryObject* folder, CAtlArray<CGalleryObject*>* contents);
    // Stops and deletes the background browse worker, if any.
    static void ResetBrowseThread();
    // Each top-level manifest's organizations' activities, in order.
    static void GetTopLevelActivities(CAtlArray<CGalleryActivity*>& out);
    // The first loaded object of the kind (GOT_None: any) whose identifier
    // equals the given one exactly, searched through the top-level
    // manifests; null when none.
    static CGalleryObject* GetExistingObject(const wchar_t* identifier, eGalleryObjectType kind);
    // The first loaded file whose content path is the path (both
    // standardized); null when none.
    static CGalleryFile* GetExistingFileByHrefFilePath(const COrvelFilePath& path);
    static CGalleryRepositoryCollection* GetRepositories();
    static CGalleryOnlineResources* GetOnlineResources();
    static CGalleryOnlineMarketplace* GetOnlineMarketplace();
    static CGallerySearchResults* GetSearchResults();
    static boost::shared_ptr<CGallerySearchHistory> GetSearchHistory();
    static CGalleryThemeVirtualFolder* GetGalleryThemeVirtualFolder();
    static CGalleryBrowseThread* GetBrowseThread();
    static CGalleryObject* GetLastInstalledObject();
    static CGalleryOldFoliosetContent* GetOldFoliosetContent();
    // The (program name, version) pairs that requirements are checked against.
    static CGalleryKeyedStringCollection* GetProgramVersions();

    // --- Content operations ------------------------------------------------
    static HRESULT AddFilePathsToGallery(CGalleryActivity* folder, CAtlArray<COrvelFilePath>& files,
                                         CAtlArray<COrvelFilePath>& notAdded, bool notify);
    // A web site in the list: only the first one is removed. Otherwise all
    // removed, their manifests saved and their content files deleted
    // (unless another item names them).
    static HRESULT DeleteObjectsFromGallery(CAtlArray<CGalleryObject*>& objects);
    static void SetContentOperations(IGalleryContentOperations* operations);
    // A new untitled folder below an activity or an organization.
    static HRESULT AddNewActivityToGallery(CGalleryObject* parent, CGalleryActivity** created);
    // Not into itself, not where it is already, not below itself.
    static bool WillCopyOrMoveObjectWithinGallery(CGalleryObject* object, CGalleryActivity* target);
    // Whether the target is the object itself or lies below it.
    static bool WouldCopyOrMoveObjectIntoItself(CGalleryObject* object, CGalleryActivity* target);
    // Appends to movable, in their order, the objects (never a null) that
    // WillCopyOrMoveObjectWithinGallery lets go into the target.
    static void GetObjectsThatMayCopyOrMove(const CAtlArray<CGalleryObject*>& objects, CGalleryActivity* target,
                                            CAtlArray<CGalleryObject*>& movable);
    // Moves within the organization, copies across; E_INVALIDARG (nothing
    // done) when an object may not go into the target, so callers pass on
    // only what GetObjectsThatMayCopyOrMove kept.
    static HRESULT CopyOrMoveObjectsWithinGallery(CAtlArray<CGalleryObject*>& objects, CGalleryActivity* target);
    static HRESULT ExportObjectsAsCollection(CAtlArray<CGalleryObject*>& objects, const COrvelFilePath& target);
    // The files must lie in the folder already: their hrefs are bare names.
    static HRESULT ExportFilePathsAsCollection(const COrvelDirectoryPath& folder,
                                               const CAtlArray<COrvelFilePath>& files, const COrvelFilePath& target);

    // --- Start and stop ----------------------------------------------------
    // Counted; only the first loads, on the initialization thread (in the
    // call when loadContent is false). E_FAIL only when it cannot start.
    static HRESULT Initialize(bool loadContent);
    // The last matching call tears everything down.
    static void Uninitialize();
    // Moves the personal collection to the folder (made or opened there);
    // the previous one stays in use when that fails.
    static HRESULT SetMyContentLocation(COrvelDirectoryPath folder);
    // The Qt object on the GUI thread through which downloads ask for
    // proxy logins (GallerySignalProxy).
    static void CreateQtDownloaderSignalProxy();
    static void DeleteQtDownloaderSignalProxy();

    // --- Observers ---------------------------------------------------------
    // Appends the observer; one registered twice is told twice.
    static void RegisterObserver(IGalleryObserver* observer);
    // Removes the first registration of the observer.
    static void UnregisterObserver(IGalleryObserver* observer);
    // Tells every observer, in registration order, on the calling thread.
    static void NotifyObservers(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects);
    // The same with a list of the one object (an empty list for null).
    static void NotifyObservers(eGalleryNotificationType type, CGalleryObject* object);

    // --- Folders and files -------------------------------------------------
    static COrvelDirectoryPath GetCacheFolderPath();
    static COrvelFilePath GetDefaultMyContentManifestXmlPath();
    // "DefaultManifest" of the user, else of the system, with ${NAME}
    // references to environment variables replaced; else the default.
    static COrvelFilePath GetMyContentManifestXmlPath();
    static COrvelFilePath GetStockManifestXmlPath();
    static COrvelDirectoryPath GetApplicationDirectoryPath();
    static COrvelDirectoryPath GetDefaultApplicationDirectoryPath();
    static COrvelDirectoryPath GetOldMyContentFolderPath();
    static COrvelDirectoryPath GetOldMyContentCachePath();
    static COrvelDirectoryPath GetOldFoliosetContentPath();
    static COrvelDirectoryPath GetOldPhysicalContentPath();
    // The binary cache file of a manifest: "<folder>_<hash>.cache", lower case.
    static COrvelFilePath GetCachePath(const COrvelFilePath& manifestXmlPath);
    // For a missing file, tries to write one (making its folder, which stays).
    static bool CurrentUserCanWriteFile(const COrvelFilePath& file);
    static bool IsRemoteFilesystem(const wchar_t* path);

    // --- Language ----------------------------------------------------------
    // A copy of the current language code; "en" when none is set.
    static CAtlString GetCurrentLanguage();
    static HRESULT SetCurrentLanguage(const wchar_t* code, bool notify);
    // The program's user interface language as a locale code.
    static CAtlString GetBoardLanguage();
    static uint32_t DecodeGalleryLanguageId(const wchar_t* code);
    static CAtlString GetGalleryLanguageId(uint32_t id);

    // --- Memory and strings (p is the address of the caller's pointer) -----
    static HRESULT AllocateMemory(uint32_t count, uint32_t size, void* p);
    static void FreeMemory(void* p);
    static HRESULT ReallocateMemory(uint32_t oldCount, uint32_t newCount, uint32_t size, void* p);
    static HRESULT RemoveListItem(uint32_t index, uint32_t* count, uint32_t size, void* p);
    // Whether the block lies in a loaded memory image (never freed alone).
    static bool IsManagedMemory(const void* block);
    static HRESULT AllocateString(const wchar_t* text, wchar_t** p);
    static void FreeString(wchar_t** p);

    // --- Text --------------------------------------------------------------
    // Null, no characters, or the one character U+FEFF.
    static bool IsEmptyString(const wchar_t* s);
    static bool CheckStringSanity(const wchar_t* s);
    static const wchar_t* FindFirstChar(const wchar_t* s, wchar_t c);
    // djb2: 5381, then hash * 33 + code per character.
    static int32_t GetHashFromString(const wchar_t* s);
    // Case-blind agreement over the shorter length (a prefix matches).
    static bool MatchStrings(const wchar_t* a, const wchar_t* b);
    // Empty texts sort last; case-blind collation, then code order.
    static int CompareStrings(const wchar_t* a, const wchar_t* b);
    // 0 none, 1 same language other regions, 2 one without region, 3 same.
    static int MatchLanguages(const wchar_t* a, const wchar_t* b);
    static void Split(const wchar_t* text, CAtlArray<CAtlString>& out, const wchar_t* separators = nullptr,
                      int limit = 0);
    static CAtlString Join(CAtlArray<CAtlString>& parts, const wchar_t* separator);
    static HRESULT Trim(const wchar_t* text, wchar_t** out);
    static CAtlString Trim(const wchar_t* text);
    static CAtlString GetFileNameFromTitle(const wchar_t* title);

    // --- Identifiers -------------------------------------------------------
    static CAtlString NewGuid();
    static CAtlString NewIdentifier(const wchar_t* type);
    static CAtlString NewIdentifier(const wchar_t* parent, const wchar_t* leaf);

    // --- Conversions -------------------------------------------------------
    // UTF-8 decoded, in Unicode normal form C.
    static CAtlString ConvertUTF8(const char* utf8);
    static CAtlString ConvertUTF8(const CAtlStringA& utf8);
    // In normal form C, encoded as UTF-8.
    static CAtlStringA ConvertUTF8(const wchar_t* text);
    static CAtlStringA ConvertUTF8(const CAtlString& text);
    // UTF-8 with the five XML characters escaped.
    static CAtlStringA UTF8XML(const wchar_t* text);
    static CAtlStringA UTF8XML(const CAtlString& text);
    // The five references resolved once each, then decoded.
    static CAtlString UTF8XML(const char* utf8);
    static CAtlString EncodeFileURI(const wchar_t* path, const wchar_t* prefix, wchar_t space);

    // --- Versions ----------------------------------------------------------
    // -1, 0 or 1: the current version below, meeting or above the required.
    static int CompareProgramVersion(const wchar_t* current, const wchar_t* required);
    static CAtlString GetExecutingProgramVersion();

    // --- TinyXML -----------------------------------------------------------
    // Follows the names (ended by a null name), each the first child
    // element of that name; null when a step is missing.
    static TiXmlElement* GetTiXmlChildElement(TiXmlElement* element, ...);
    // The same, creating each missing child.
    static TiXmlElement* GetTiXmlChildElementCreate(TiXmlElement* element, ...);

    // --- Platform points ---------------------------------------------------
    static CAtlString StandardizePath(const COrvelFilePath& path, bool flag = false);
    static CAtlString StandardizePath(const COrvelDirectoryPath& path, bool flag = false);
    // A new empty file named prefix, six random characters and extension in
    // the folder, made exclusively (mode 0600) so that no other writer can
    // share it; its open descriptor, or -1.
    static int CreateUniqueFile(const COrvelDirectoryPath& folder, const char* prefix, const char* extension,
                                COrvelFilePath& made);
    // Conversion of collections of the older format, which this platform
    // does not have: E_NOTIMPL.
    static HRESULT ConvertFile(const COrvelFilePath& source, const COrvelFilePath& target);

private:
    static inline std::atomic<uint64_t> s_contentGeneration{0};
};

// Holds the gallery lock for the length of a scope.
class CGalleryLockHold
{
public:
    CGalleryLockHold() { CGallery::Lock(); }
    ~CGalleryLockHold() { CGallery::Unlock(); }
    CGalleryLockHold(const CGalleryLockHold&) = delete;
    CGalleryLockHold& operator=(const CGalleryLockHold&) = delete;
};
