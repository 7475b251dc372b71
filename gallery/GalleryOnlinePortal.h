// The two online portals shown as gallery objects: the online resources
// (kind 9) and the marketplace (kind 14). Each prepares its page on a worker
// of its own and hands out the address the gallery window shows: empty
// while nothing is known or a build runs, the page's "file://" address when
// built, "about:blank" after a failed build.
#pragma once

#include <ctime>
#include <mutex>

#include "AtlString.h"
#include "Gallery.h"
#include "GalleryObserver.h"
#include "GalleryThreadBase.h"
#include "orvelfileutils.h"

class CGalleryOnlinePortal : public CGalleryThreadBase, public CGalleryObject
{
public:
    // The address of a failed portal.
    static const wchar_t* const ErrorUrl;

    CGalleryOnlinePortal(eGalleryObjectType kind, eGalleryNotificationType notification, const wchar_t* settingsKey);
    // Deletes a built page file.
    ~CGalleryOnlinePortal() override;

    void SetName(const CAtlString& name) { m_name = name; }
    const CAtlString& GetName() const { return m_name; }
    // Loads the process-wide url resources.
    static HRESULT LoadUrls();
    // Forgets a built page and deletes its file.
    void Clear();
    // A copy taken under the portal's lock: the worker writes it.
    virtual CAtlString GetUrl() = 0;
    // Builds the page on the worker thread.
    virtual HRESULT Initialize() = 0;

    // Seconds since 1970 that the portals take as now; null restores the clock.
    typedef time_t (*Clock)();
    static void SetClock(Clock clock);
    static time_t Now();

protected:
    int32_t ThreadProc() override;
    // The failed-portal rule of both kinds: after a failure at most one
    // build per 7 seconds, otherwise a new build on the worker's thread.
    CAtlString StartBuildUnlessRecent();
    void SetUrl(const CAtlString& url);

    mutable std::mutex m_lock;
    CAtlString m_url;
    bool m_pageReady = false;
    COrvelFilePath m_pageFile;
    time_t m_expiry = 0;
    CAtlString m_feedAddress;
    time_t m_lastAttempt = 0;
    CAtlString m_settingsKey;

private:
    CAtlString m_name;
    eGalleryNotificationType m_notification;
};

class CGalleryOnlineResources : public CGalleryOnlinePortal
{
public:
    CGalleryOnlineResources();
    ~CGalleryOnlineResources() override;
    // The built page while it is valid; otherwise a new build is started
    // and the address is empty until it ends.
    CAtlString GetUrl() override;
    // The template page filled from the feed of the "OnlineResources"
    // setting, written to a new private file.
    HRESULT Initialize() override;
};

class CGalleryOnlineMarketplace : public CGalleryOnlinePortal
{
public:
    CGalleryOnlineMarketplace();
    ~CGalleryOnlineMarketplace() override;
    CAtlString GetUrl() override;
    // The store has no page here: every build fails.
    HRESULT Initialize() override { return E_FAIL; }
    // Whether the store entry is listed: never.
    virtual bool IsEnabled() const { return false; }
};
