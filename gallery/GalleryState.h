// The gallery's process-wide state behind CGallery, shared by the units of
// the gallery library that load and change it (and by tests that stand in
// for them). Every pointer starts null; CGallery owns what they point at.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>

#include "AtlString.h"

class CGalleryActivity;
class CGalleryBrowseThread;
class CGalleryKeyedStringCollection;
class CGalleryManifest;
class CGalleryManifestCollection;
class CGalleryMultiproc;
class CGalleryObject;
class CGalleryOldFoliosetContent;
class CGalleryOnlineMarketplace;
class CGalleryOnlineResources;
class CGalleryOrganization;
class CGalleryRepositoryCollection;
class CGallerySearchHistory;
class CGallerySearchResults;
class CGalleryThemeVirtualFolder;

// The host of every identifier the gallery makes; it names no real server.
extern const wchar_t* const g_wszIdentifierHost;

// Calls of Initialize not yet matched by Uninitialize.
extern int32_t g_iInitCount;
extern CGalleryKeyedStringCollection* g_pProgramVersions;
extern CGalleryManifest* g_pgmPersonalManifest;
extern CGalleryOrganization* g_pgoMyContentOrganization;
extern CGalleryActivity* g_pgaMyContentActivity;
extern CGalleryManifest* g_pgmStockManifest;
extern CGalleryManifestCollection* g_pgmcCollections;
extern CGalleryRepositoryCollection* g_pgrcRepositories;
extern CGalleryOnlineResources* g_pgoOnlineResources;
extern CGalleryOnlineMarketplace* g_pgoOnlineMarketplace;
extern CGallerySearchResults* g_pgsrSearchResults;
extern boost::shared_ptr<CGallerySearchHistory> g_pgshSearchHistory;
extern CGalleryThemeVirtualFolder* g_pGalleryThemeVirtualFolder;
extern CGalleryMultiproc* g_pMultiproc;
extern CGalleryBrowseThread* g_pBrowseThread;
extern CGalleryObject* g_pLastInstalledObject;
extern CGalleryOldFoliosetContent* g_pgoncOldFoliosetContent;

// The program's installation folder; empty means the folder of the running
// program.
extern CAtlString g_strApplicationDirectory;

// Fixed identifiers of the personal collection.
extern const wchar_t* const MYCONTENT_MANIFEST_IDENTIFIER;
extern const wchar_t* const MYCONTENT_ORGANIZATION_IDENTIFIER;
extern const wchar_t* const MYCONTENT_ACTIVITY_IDENTIFIER;
// The fixed identifier of the built-in essentials collection's activity.
extern const wchar_t* const ESSENTIALS_ACTIVITY_IDENTIFIER;
// The fixed identifiers of the top-level activities of the built-in
// collections that the tree places first.
extern const wchar_t* const KELVORA_ACTIVITY_IDENTIFIER;
extern const wchar_t* const MOSTRELLE_ACTIVITY_IDENTIFIER;
extern const wchar_t* const GALLERY1_ACTIVITY_IDENTIFIER;
// The index file of the earlier personal collection.
extern const wchar_t* const DEFAULT_GALLERYINDEX_FILENAME;
