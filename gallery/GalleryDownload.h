// Gallery downloads as the rest of the program reaches them: every download
// joins a process-wide registry when it is made and leaves it when it is
// deleted; the registry's recursive lock (CCriticalSection) guards lookups
// and the bookkeeping of completed and cancelled downloads. The transfer
// itself belongs to the download classes that derive from this one.
#pragma once

#include <mutex>

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

// The parts of an online-store download address.
struct MarketplaceDownloadSpecifier {
    CAtlString preview;
    CAtlString metadata;
    CAtlString content;
    CAtlString report;
    CAtlString base;
    CAtlString suffix1;
    CAtlString suffix2;
    CAtlString name;
    int reportNumber = 0;
    float width = 0.0f;
    float height = 0.0f;
};

class CGalleryDownload
{
public:
    // Scope lock on the registry's recursive lock.
    class CCriticalSection
    {
    public:
        CCriticalSection();
        ~CCriticalSection();
        CCriticalSection(const CCriticalSection&) = delete;
        CCriticalSection& operator=(const CCriticalSection&) = delete;
    };

    // Takes the next id of the process-wide counter and joins the registry.
    explicit CGalleryDownload(const CAtlString& url);
    virtual ~CGalleryDownload();
    CGalleryDownload(const CGalleryDownload&) = delete;
    CGalleryDownload& operator=(const CGalleryDownload&) = delete;

    long GetID() const { return m_id; }
    CAtlString GetUrlText() const { return m_url; }
    COrvelFilePath GetTargetFilePath() const { return m_target; }
    void SetTargetFilePath(const COrvelFilePath& target) { m_target = target; }
    bool IsCancelled() const { return m_cancelled; }
    bool IsFinished() const { return m_finished; }
    // Marks the transfer over; a finished download is no longer running.
    void MarkFinished();
    // Records the object (its page-object id) that received the downloaded
    // file.
    void SetAnnotation(long id);

    // Starts the transfer. The base has none: E_NOTIMPL.
    virtual HRESULT Download();

    // Starts the registered download with that id; E_FAIL when none has it.
    static HRESULT Download(long id);
    // Marks the registered download cancelled; false when none has the id.
    static bool Cancel(long id);
    // The file name of the target of the running download with that id;
    // empty when none runs under it.
    static CAtlString GetFileName(long id);
    static bool IsDownloadInProgress(long id);
    // The object recorded for a completed download; -1 when none.
    static long GetAnnotation(long id);
    // The address split into its parts (values percent-decoded); fields
    // that are not given stay empty or 0.
    static MarketplaceDownloadSpecifier ParseMarketplaceUrl(const CAtlString& url);

private:
    static std::recursive_mutex& registryLock();
    static CGalleryDownload* find(long id);

    long m_id;
    CAtlString m_url;
    COrvelFilePath m_target;
    bool m_cancelled = false;
    bool m_finished = false;
};
