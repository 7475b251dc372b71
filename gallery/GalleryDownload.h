// Downloads of gallery content from a link or a content-store address into
// the gallery's Download folder, each on a worker thread of its own. Every
// download joins a process-wide registry when it is made and leaves it when
// it is deleted; the registry's recursive lock (CCriticalSection) guards the
// lookups and the records of completed and cancelled downloads. Subclasses
// receive progress and the outcome on the worker thread.
#pragma once

#include <boost/thread/recursive_mutex.hpp>

#include <atomic>
#include <cstdint>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "GalleryInstallation.h"
#include "GalleryThreadBase.h"
#include "IGalleryDownloads.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CGalleryDownload : public CGalleryThreadBase, public CGalleryInstallationMetaObserver
{
public:
    // Scope lock on the registry's recursive lock.
    class CCriticalSection
    {
    public:
        CCriticalSection();
        virtual ~CCriticalSection();
        CCriticalSection(const CCriticalSection&) = delete;
        CCriticalSection& operator=(const CCriticalSection&) = delete;
        // Releases the lock early; boost::lock_error when it is not held.
        void Leave();

    private:
        boost::recursive_mutex& m_mutex;
        bool m_held;
    };

    static constexpr HRESULT kCancelled = HRESULT(0x8010006E);  // by the user
    static constexpr HRESULT kTerminated = HRESULT(0x80100012); // by the system

    // Each takes the next id of the process-wide counter, names its target
    // file in the Download folder (unique among registered downloads) and
    // joins the registry. A specifier's download starts 5 seconds late.
    explicit CGalleryDownload(const CAtlString& url);
    explicit CGalleryDownload(const MarketplaceDownloadSpecifier& specifier);
    // Leaves the registry, then waits for the worker; deletes no file.
    ~CGalleryDownload() override;
    CGalleryDownload(const CGalleryDownload&) = delete;
    CGalleryDownload& operator=(const CGalleryDownload&) = delete;

    // Starts the worker: E_FAIL without a content address or target, or
    // when no thread can be made; the stored result when it is a failure;
    // kTerminated once terminated; otherwise the stored result (normally
    // S_OK, the outcome arriving later through Complete).
    virtual HRESULT Download();
    // Both take effect at once: a running transfer is stopped.
    void Cancel();
    void Terminate();
    bool IsCancelled() const { return m_cancelled; }
    bool IsTerminated() const { return m_terminated; }
    long GetID() const { return m_id; }
    HRESULT GetResult() const { return m_result; }
    CAtlString GetContentUrl() const { return m_content; }
    CAtlString GetFileName() const;
    COrvelFilePath GetTargetFilePath() const { return m_target; }
    void SetTargetFilePath(const COrvelFilePath& target) { m_target = target; }
    // Where the metadata file went; empty when there was none to fetch or
    // it could not be fetched.
    COrvelFilePath GetMetadataFilePath() const { return m_metadataPath; }
    // Extra request headers, handed to every transfer of this download.
    void GetHeaders(CAtlArray<CAtlString>& headers) const;
    void SetHeaders(const CAtlArray<CAtlString>& headers);
    // Records the object that received this download's file.
    void SetAnnotation(ANNOTATION_ID id);
    // Another placeholder may no longer join this download.
    void NoLongerACandidateForRedirection();

    // The transfer's byte progress: Progress on a change of percentage,
    // DetailProgress every 32 KiB; kCancelled or kTerminated once stopped.
    HRESULT OnProgress(unsigned long done, unsigned long total, unsigned long, const wchar_t* text) override;
    bool ShouldStopTransfer() override { return m_cancelled || m_terminated; }

    // --- The registry, by id (-1 is no download) ---------------------------
    static HRESULT Download(long id);
    // Cancels it and keeps a copy of its specifier; false for an unknown id.
    static bool Cancel(long id);
    // Registered, not cancelled and still a candidate.
    static bool IsDownloadInProgress(long id);
    static bool IsDownloadCompleted(long id);
    // The object recorded for the id; -1 when none.
    static ANNOTATION_ID GetAnnotation(long id);
    static bool GetCancelledDownloadSpec(long id, MarketplaceDownloadSpecifier& specifier);
    // Empty for an unknown id.
    static CAtlString GetFileName(long id);
    static CAtlString GetUrl(long id);

    // --- The registry, by content address (exact, case-sensitive) ---------
    static bool IsDownloadInProgress(const CAtlString& url);
    // The first download in progress of the address other than skip; -1.
    static long FindDownloadInProgress(const CAtlString& url, CGalleryDownload* skip);
    // Appends every such download other than skip.
    static void GetExistingDownloads(const CAtlString& url, CGalleryDownload* skip,
                                     CAtlArray<CGalleryDownload*>& downloads);
    // Replaces the array's content with every registered download.
    static void GetAllDownloads(CAtlArray<CGalleryDownload*>& downloads);

    // --- Addresses -----------------------------------------------------------
    // The query of a store address read into a specifier; empty without "?".
    static MarketplaceDownloadSpecifier ParseMarketplaceUrl(const CAtlString& url);
    // A store link value: groups of four characters of the link alphabet,
    // padded, carrying 7-bit characters; "+" stands for "http://". Empty for
    // a text that is not such a value.
    static CAtlString Decode(const CAtlString& text);
    // Whether the address stands for content to download into a document.
    static bool IsDownloadRequired(const CAtlString& url);
    static bool IsDownloadRequired(const COrvelFilePath& shortcut);
    // The address an internet-shortcut file holds; empty when it is missing.
    static CAtlString GetUrlFromFile(const COrvelFilePath& shortcut);

    // At exit: terminates every download, waits for and deletes each, and
    // empties the Download folder.
    static void CleanUp();

    // The Download folder; set on first use to the program's temporary
    // folder + "Download" unless set before. Read and written under the lock.
    static COrvelDirectoryPath DownloadDirectoryPath;

protected:
    int32_t ThreadProc() override;
    // Called on the worker thread.
    virtual void Progress(int percent) = 0;
    virtual void DetailProgress(unsigned long done, unsigned long total) = 0;
    virtual void Complete(long result) = 0;

    // A path in the Download folder; numbered, or made so when another
    // registered download has the name.
    static COrvelFilePath CreateFilePath(const CAtlString& url, bool numbered);
    static COrvelFilePath CreateFilePath(const MarketplaceDownloadSpecifier& specifier, bool numbered);

private:
    void Register();
    void WaitBeforeStart();
    void HandleMetadata();
    HRESULT PerformDownload();
    void DeleteFiles();
    MarketplaceDownloadSpecifier Specifier() const;
    static CGalleryDownload* Find(long id);
    static bool InProgress(const CGalleryDownload* download, const CAtlString& url);

    COrvelFilePath m_target;
    CAtlString m_preview;
    CAtlString m_metadata;
    CAtlString m_content;
    CAtlString m_report;
    float m_width = 0.0f;
    float m_height = 0.0f;
    CAtlString m_suffix1;
    CAtlString m_suffix2;
    int32_t m_sizeInBytes = 0;
    CAtlString m_name;
    std::atomic<HRESULT> m_result{S_OK};
    long m_id;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_terminated{false};
    bool m_delayedStart;
    COrvelFilePath m_metadataPath;
    bool m_candidate = true;
    CAtlArray<CAtlString> m_headers;
    uint32_t m_lastPercent = 0;
    uint32_t m_lastDetailBytes = 0;
    uint32_t m_totalBytes = 0;
    std::atomic<uint32_t> m_bytesReceived{0};
};
