// The catalogue of installable collections ("gallery_categories.xml") as
// the installer reads it: one item per offered entry, with its titles, its
// package files and their versions, its language packs, and what the target
// gallery already has installed of it.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CGalleryInstalledManifestMap;
class CGalleryLanguageStringCollection;
class TiXmlElement;

typedef CAtlMap<CAtlString, CAtlString> CGalleryStringVersionMap;

// What the front end asks of an item.
enum eGalleryInstallationAction {
    GIA_NOTHING = 0,
    GIA_INSTALL = 1,
    GIA_INSTALL_ALL = 2, // handled like GIA_INSTALL
    GIA_UPDATE = 3,      // only files not installed or older than offered
    GIA_REMOVE = 4
};

// One downloadable collection package of an item; a value type.
class CGalleryInstallationItemFile
{
public:
    CGalleryInstallationItemFile() = default;
    CGalleryInstallationItemFile(const CGalleryInstallationItemFile& other) { *this = other; }
    CGalleryInstallationItemFile& operator=(const CGalleryInstallationItemFile& other);

    const CAtlString& GetFileName() const { return m_fileName; }
    void SetFileName(const CAtlString& name) { m_fileName = name; }
    const CAtlString& GetIdentifier() const { return m_identifier; }
    void SetIdentifier(const CAtlString& identifier) { m_identifier = identifier; }
    const COrvelFilePath& GetFilePath() const { return m_filePath; }
    void SetFilePath(const COrvelFilePath& path) { m_filePath = path; }
    bool GetIsInstalled() const { return m_installed; }
    void SetIsInstalled(bool installed) { m_installed = installed; }
    bool GetIsUpdateAvailable() const { return m_updateAvailable; }
    void SetIsUpdateAvailable(bool available) { m_updateAvailable = available; }
    const CAtlString& GetInstalledVersion() const { return m_installedVersion; }
    void SetInstalledVersion(const CAtlString& version) { m_installedVersion = version; }
    const CAtlString& GetUpdateVersion() const { return m_updateVersion; }
    void SetUpdateVersion(const CAtlString& version) { m_updateVersion = version; }
    const CGalleryStringVersionMap& GetInstalledStringVersions() const { return m_installedStringVersions; }
    void SetInstalledStringVersions(const CGalleryStringVersionMap& versions);
    CGalleryStringVersionMap& GetUpdateStringVersions() { return m_updateStringVersions; }
    const CGalleryStringVersionMap& GetUpdateStringVersions() const { return m_updateStringVersions; }

    // "en:3;fr:2" into language → version pairs; a last piece without a
    // partner is ignored.
    static void ParseStringVersions(const CAtlString& text, CGalleryStringVersionMap& versions);

private:
    CAtlString m_fileName;
    CAtlString m_identifier;
    COrvelFilePath m_filePath;
    bool m_installed = false;
    bool m_updateAvailable = false;
    CAtlString m_installedVersion;
    CAtlString m_updateVersion;
    CGalleryStringVersionMap m_installedStringVersions;
    CGalleryStringVersionMap m_updateStringVersions;
};

class CGalleryInstallationItem
{
public:
    // E_INVALIDARG for a null or occupied out-pointer.
    static HRESULT CreateInstance(CGalleryInstallationItem** out);
    static void DeleteInstance(CGalleryInstallationItem** item);

    HRESULT Initialize();
    void Finalize();
    // Reads one catalogue entry against the target's install records. A
    // missing required attribute is E_INVALIDARG, an empty one E_FAIL, as is
    // a missing "title" or "files"; what was read before a failure stays.
    HRESULT Load(TiXmlElement* element, const CGalleryInstalledManifestMap& installed);

    const wchar_t* GetIdentifier() const { return m_identifier; }
    const wchar_t* GetUpdateVersion() const { return m_updateVersion; }
    const wchar_t* GetInstalledVersion() const { return m_installedVersion; }
    int GetDownloadSize() const { return m_downloadSize; }
    int GetItemCount() const { return m_itemCount; }
    unsigned GetFileCount() const { return static_cast<unsigned>(m_files.GetCount()); }
    int GetInstalledSize() const { return m_installedSize; }
    bool GetIsUpdateAvailable() const { return m_updateAvailable; }
    bool GetIsInstalled() const { return m_installed; }
    HRESULT GetStatus() const { return m_status; }
    bool GetFinished() const { return m_finished; }
    eGalleryInstallationAction GetAction() const { return m_action; }
    void SetAction(eGalleryInstallationAction action) { m_action = action; }
    void SetStatus(HRESULT status) { m_status = status; }
    void SetFinished(bool finished) { m_finished = finished; }

    // Null past the end.
    CGalleryInstallationItemFile* GetFile(unsigned index);
    // Null or empty: the current gallery language with its fall-backs.
    const wchar_t* GetTitle(const wchar_t* language) const;

    // Each appends. The names point into the item.
    void GetFileNames(CAtlArray<const wchar_t*>& names, bool updateOnly) const;
    void GetFilePaths(CAtlArray<COrvelFilePath>& paths) const;
    void GetLanguageList(CAtlArray<CAtlString>& languages, bool updatedOnly) const;
    void GetUpdatedLanguageList(CAtlArray<CAtlString>& languages, bool stripToTarget) const;
    void GetLanguagePacks(CAtlArray<const wchar_t*>& packs, bool updatedOnly);

    // Drops every language that matches none of the target's.
    static void StripToTarget(const CAtlArray<CAtlString>& target, CAtlArray<CAtlString>& languages);
    // Updatable installed items first, then by title in the locale's order.
    static void Sort(CAtlArray<CGalleryInstallationItem*>& items);

    // The languages whose packs are wanted; none while empty.
    static void SetTargetLanguageList(const CAtlArray<CAtlString>& languages);
    static void GetTargetLanguageList(CAtlArray<CAtlString>& languages);

private:
    CGalleryInstallationItem() = default;
    ~CGalleryInstallationItem() = default;
    static int sortproc(const void* a, const void* b);

    CAtlArray<CGalleryInstallationItemFile> m_files;
    CAtlArray<CAtlString> m_updatedLanguages;
    CGalleryStringVersionMap m_languagePacks;
    CAtlString m_identifier;
    CGalleryLanguageStringCollection* m_titles = nullptr;
    CAtlString m_updateVersion;
    CAtlString m_installedVersion;
    bool m_installed = false;
    bool m_updateAvailable = false;
    HRESULT m_status = S_FALSE;
    bool m_finished = false;
    eGalleryInstallationAction m_action = GIA_NOTHING;
    int m_itemCount = 0;
    int m_downloadSize = 0;
    int m_installedSize = 0;

    static CAtlArray<CAtlString> m_TargetLanguagesList;
};
