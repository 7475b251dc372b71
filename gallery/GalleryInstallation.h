// Downloads and installations of gallery content as the gallery core calls
// them: the numbered progress events of an installation, the observer that
// turns a transfer's byte counts into those events, and the static helpers
// through which every gallery download goes.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <atomic>

class CGalleryInstallationItem;
class CGalleryManifest;
class CQtGalleryThreadBase;

// The events an installation front end is told of.
enum eGalleryInstallationProgress {
    GIP_DOWNLOADING_FILE = 1,    // item (null for the catalogue), file name; 0, byte progress, 100
    GIP_INSTALLING_FILE = 2,     // item, file name; 0, then 100 when installed
    GIP_REMOVING_COLLECTION = 3, // item, record path then identifier; 0, then 100
    GIP_READING_CATALOGUE = 4,   // null, "gallery_categories.xml"; 0, then 100
    GIP_ACTION_FAILED = 7,       // item, file name (or identifier); 100
    GIP_LANGUAGE_PACKS = 8,      // item, empty; 100
    GIP_STRINGS_UPDATED = 9,     // null, identifier; 100
    GIP_REPAIRING_MANIFEST = 10  // null, empty; 0
};

// Implemented by an installer front end; called on the thread that runs the
// download or installation. The answer is not used.
class IGalleryInstallationObserver
{
public:
    virtual ~IGalleryInstallationObserver() {}
    virtual int32_t InstallationProgress(eGalleryInstallationProgress code, CGalleryInstallationItem* item,
                                         const wchar_t* text, int percent, int overall) = 0;
};

// Only kept: nothing calls it.
class IProxyObserver
{
public:
    virtual ~IProxyObserver() {}
};

// Receives a transfer's byte progress and passes it on as the percentage of
// the last download event; used by one transfer at a time, without a lock.
class CGalleryInstallationMetaObserver
{
public:
    CGalleryInstallationMetaObserver() = default;
    explicit CGalleryInstallationMetaObserver(IGalleryInstallationObserver* observer) : m_observer(observer) {}
    virtual ~CGalleryInstallationMetaObserver() {}

    // Without an observer: 0, remembering nothing. Otherwise the code is
    // remembered (with item, text and percentages for a download event) and
    // all five go to the observer, whose answer is returned.
    int32_t InstallationProgress(eGalleryInstallationProgress code, CGalleryInstallationItem* item,
                                 const wchar_t* text, int percent, int overall);
    // received of expected bytes as a percentage (0 when expected is 0),
    // sent under the remembered code, item, text and overall; always 0. A
    // failed answer from an override stops the transfer.
    virtual HRESULT OnProgress(unsigned long received, unsigned long expected, unsigned long, const wchar_t* text);
    virtual bool ShouldAuthenticate() { return true; }
    // Polled by the transfer while it waits: true stops it at once.
    virtual bool ShouldStopTransfer() { return false; }
    // Asked before a redirect is followed: false fails the transfer.
    virtual bool MayFollowRedirect(const CAtlString&) { return true; }

    void SetObserver(IGalleryInstallationObserver* observer) { m_observer = observer; }
    void SetProxyObserver(IProxyObserver* observer) { m_proxyObserver = observer; }
    IProxyObserver* GetProxyObserver() const { return m_proxyObserver; }

private:
    CGalleryInstallationItem* m_currentItem = nullptr;
    IProxyObserver* m_proxyObserver = nullptr;
    IGalleryInstallationObserver* m_observer = nullptr;
    eGalleryInstallationProgress m_currentCode = GIP_DOWNLOADING_FILE;
    CAtlString m_currentText;
    int m_currentPercent = 0;
    int m_currentOverall = 0;
};

// 0: fetch and install file by file; 1: fetch every package and language
// pack first (a web source only; otherwise as 0).
enum eGalleryInstallationSequencing { GIS_FILE_BY_FILE = 0, GIS_DOWNLOAD_FIRST = 1 };

// Installs, updates and removes the downloadable collections of a catalogue
// in one target manifest, from a web address or a local folder, then
// applies the chosen language packs; progress goes to one observer.
class CGalleryInstallation
{
public:
    static const wchar_t* const GalleryCategoriesXml;

    // E_INVALIDARG for a null or occupied out-pointer.
    static HRESULT CreateInstance(CGalleryInstallation** out);
    static void DeleteInstance(CGalleryInstallation** installation);
    // A fresh download folder below the temporary folder.
    HRESULT Initialize();
    // Drops the items, the download folder (unless download only) and the
    // target manifest.
    void Finalize();

    // Opens the target's "imsmanifest.xml" in the content folder, fetches
    // the catalogue when forced or not kept yet, and reads it.
    HRESULT Open(const COrvelDirectoryPath& contentFolder, const CAtlString& base, bool forceDownload);
    // Reads the kept catalogue again against the target's install records.
    HRESULT Reopen();
    // Carries out the items' actions: S_OK, S_FALSE (nothing done, or done
    // in part), E_FAIL, or E_ABORT when cancelled.
    HRESULT Run();
    // Taken up between steps, from any thread.
    void Cancel() { m_cancel = true; }

    unsigned GetCount() const { return static_cast<unsigned>(m_items.GetCount()); }
    CGalleryInstallationItem* GetAt(unsigned index) const;
    CGalleryInstallationItem* GetByIdentifier(const wchar_t* identifier) const;
    CGalleryManifest* GetManifest() const { return m_manifest; }
    const CAtlString& GetBase() const { return m_base; }
    const COrvelDirectoryPath& GetTempDir() const { return m_downloadFolder; }
    bool GetIsDownloadOnly() const { return m_downloadOnly; }
    eGalleryInstallationSequencing GetSequencing() const { return m_sequencing; }
    void SetSequencing(eGalleryInstallationSequencing sequencing) { m_sequencing = sequencing; }
    void SetObserver(IGalleryInstallationObserver* observer) { m_metaObserver.SetObserver(observer); }
    void SetProxyObserver(IProxyObserver* observer) { m_metaObserver.SetProxyObserver(observer); }
    // Packages and packs are only fetched into the folder and kept there.
    void SetDownloadOnly(COrvelDirectoryPath folder);
    void ClearDownloadOnly(const CAtlString& base);
    int32_t NotifyObserver(eGalleryInstallationProgress code, CGalleryInstallationItem* item, const wchar_t* text,
                           int percent, int overall);

    // Workers for Run and Open, owned, started and deleted by the caller.
    HRESULT CreateRunInBackgroundThread(CQtGalleryThreadBase** worker);
    HRESULT CreateOpenInBackgroundThread(const COrvelDirectoryPath& contentFolder, const CAtlString& base,
                                         bool forceDownload, CQtGalleryThreadBase** worker);

    // A file of this installation's source into its download folder.
    HRESULT Download(const wchar_t* name, COrvelFilePath& path, bool& deleteAfter, CGalleryInstallationItem* item,
                     int overall, CAtlArray<CAtlString>& list);

    // Versions compare as plain wide strings (1.10 before 1.9); null is "".
    static int CompareVersions(const wchar_t* a, const wchar_t* b);
    static CAtlString GetSizeString(unsigned int bytes);
    // 3 the folder name, 1 the folder in the program's folder, 2 the maker's
    // address; otherwise 1 when it holds a catalogue, else 2.
    static CAtlString GetDefaultBase(int kind);
    // Not offered on this platform: E_NOTIMPL.
    static HRESULT RemoveOnReboot(const CAtlString& path);
    static HRESULT RemoveOnReboot(const COrvelFilePath& path);
    static HRESULT RemoveOnReboot(const COrvelDirectoryPath& path);
    static HRESULT UndoRemoveOnReboot(const CAtlString& path);
    static HRESULT UndoRemoveOnReboot(const COrvelFilePath& path);
    static HRESULT UndoRemoveOnReboot(const COrvelDirectoryPath& path);

    // Fetches the address into the file between a download event of 0 and
    // one of 100 per cent (both only with an observer, the second whatever
    // the outcome): S_OK, or E_FAIL for a failed transfer. The list is not
    // used.
    static HRESULT Download(const CAtlString& url, const COrvelFilePath& path, const wchar_t* name,
                            CGalleryInstallationMetaObserver* observer, CGalleryInstallationItem* item, int overall,
                            CAtlArray<CAtlString>& list);
    // A file of a source. A web base: fetched from base + "/" + the encoded
    // name into folder/name, deleteAfter telling whether it was. A local
    // base: path becomes base/name, S_OK without looking at it. E_INVALIDARG
    // for a null argument or a name that is not one plain file name.
    static HRESULT Download(const wchar_t* base, const wchar_t* name, const wchar_t* folder, COrvelFilePath& path,
                            bool& deleteAfter, CGalleryInstallationMetaObserver* observer,
                            CGalleryInstallationItem* item, int overall, CAtlArray<CAtlString>& list);
    // The same two for a front end's observer, wrapped for the call.
    static HRESULT Download(const CAtlString& url, const COrvelFilePath& path, const wchar_t* name,
                            IGalleryInstallationObserver* observer, CGalleryInstallationItem* item, int overall,
                            CAtlArray<CAtlString>& list);
    static HRESULT Download(const wchar_t* base, const wchar_t* name, const wchar_t* folder, COrvelFilePath& path,
                            bool& deleteAfter, IGalleryInstallationObserver* observer,
                            CGalleryInstallationItem* item, int overall, CAtlArray<CAtlString>& list);
    // Reports a download's outcome to the address (QtGalleryDownloadHttpPost).
    static HRESULT GalleryDownloadHttpPost(const CAtlString& url, unsigned long r, unsigned long l);
    // True for null and for a text that starts with a scheme (letters,
    // digits, "+-.", possibly none) directly followed by "://".
    static bool IsBaseUrl(const wchar_t* text);

    // The process-wide download credentials of an installer front end.
    static HRESULT SetDownloadAuthenticationInformation(const wchar_t* user, const wchar_t* password);
    static void GetDownloadAuthenticationInformation(CAtlString& user, CAtlString& password);
    static void ClearDownloadAuthenticationInformation();
    static bool GetPromptForDownloadAuthenticationInformation();
    static void SetPromptForDownloadAuthenticationInformation(bool prompt);

    // The manifest a collection with that identifier installs into: the
    // first loaded team-content manifest whose own identifier has the
    // collection identifier's domain, else the personal manifest.
    static CGalleryManifest* GetDefaultInstallationManifest(const wchar_t* identifier);

private:
    CGalleryInstallation();
    ~CGalleryInstallation();
    void DiscardItems();
    void SaveTarget();

    CAtlString m_base;
    std::atomic<bool> m_cancel{false};
    bool m_downloadOnly = false;
    CGalleryManifest* m_manifest = nullptr;
    CAtlArray<CGalleryInstallationItem*> m_items;
    CAtlArray<CAtlString> m_removals;
    COrvelDirectoryPath m_downloadFolder;
    COrvelFilePath m_cataloguePath;
    CGalleryInstallationMetaObserver m_metaObserver;
    eGalleryInstallationSequencing m_sequencing = GIS_FILE_BY_FILE;
    bool m_repairNeeded = false;
};

// Writes a gzip copy of the file beside it (name + ".gz"); false, with no
// copy left, when that fails.
bool dogzip(const COrvelFilePath& path);
