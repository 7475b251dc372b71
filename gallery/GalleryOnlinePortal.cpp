/*
 * Builds the gallery's online pages on worker threads, so that asking for an address does not wait
 * for a download. GetUrl answers from state kept under m_lock and starts the worker when nothing
 * usable is there. ThreadProc then clears the old result, runs the kind's Initialize, records a
 * failure and notifies the observers. The online resources build downloads a template, merges in
 * the links of an optional feed and writes a temporary page file; the marketplace build fails at
 * once, so its address settles on the error page.
 */
#include "GalleryOnlinePortal.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GalleryDisplayResources.h"
#include "GalleryInstallation.h"
#include "GalleryOnlineResources.h"
#include "Preference.h"

// Doubles as the mark of a failed build: StartBuildUnlessRecent compares m_url with it to decide
// whether the retry wait applies.
const wchar_t* const CGalleryOnlinePortal::ErrorUrl = L"about:blank";

namespace {

// Lifetime of a page without a usable feed, in seconds.
const time_t kDefaultLifetime = 1440;
// How long a failed portal answers "about:blank" before it tries again.
const time_t kRetrySeconds = 7;

time_t SystemClock()
{
    return std::time(nullptr);
}

CGalleryOnlinePortal::Clock s_clock = &SystemClock;

CAtlString SystemSetting(const CAtlString& name)
{
    unsigned long status = 0;
    return GetPreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, name, CAtlString(), &status,
                               CGallery::PreferenceFile);
}

std::string Bytes(const COrvelFilePath& path)
{
    return std::string(CAtlStringA(path.GetFilePathString()).GetString());
}

void Remove(const COrvelFilePath& path)
{
    // An unset path is skipped, so callers need not know whether a file was ever made.
    if (!path.GetFilePathString().IsEmpty())
        ::unlink(Bytes(path).c_str());
}

bool ReadAll(const COrvelFilePath& path, std::string& out)
{
    std::ifstream in(Bytes(path), std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A new page file, made only by us and readable only by us, so no one can
// put a file in its place first.
bool WriteExclusive(const std::string& bytes, COrvelFilePath& path)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const COrvelFilePath candidate = COrvelFilePath::CreateTempFileName(L".html");
        // O_EXCL makes open fail when the name already exists, even as a symbolic link; the loop
        // then tries another name, up to 16 in all.
        const int fd = ::open(Bytes(candidate).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0)
                break;
            written += static_cast<size_t>(n);
        }
        ::close(fd);
        if (written != bytes.size()) {
            ::unlink(Bytes(candidate).c_str());
            return false;
        }
        path = candidate;
        return true;
    }
    return false;
}

} // namespace

// --- Portal -----------------------------------------------------------------------

CGalleryOnlinePortal::CGalleryOnlinePortal(eGalleryObjectType kind, eGalleryNotificationType notification,
                                           const wchar_t* settingsKey)
    : CGalleryObject(kind), m_settingsKey(settingsKey), m_notification(notification)
{
}

CGalleryOnlinePortal::~CGalleryOnlinePortal()
{
    // The worker must have ended by now, which is why each derived destructor cancels and joins it
    // first.
    Clear();
}

HRESULT CGalleryOnlinePortal::LoadUrls()
{
    return CUrlResources::instance()->loadUrls(false);
}

void CGalleryOnlinePortal::SetClock(Clock clock)
{
    s_clock = clock ? clock : &SystemClock;
}

time_t CGalleryOnlinePortal::Now()
{
    return s_clock();
}

void CGalleryOnlinePortal::SetUrl(const CAtlString& url)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_url = url.GetString();
}

void CGalleryOnlinePortal::Clear()
{
    // Without a ready page nothing is reset, so the error address and its retry wait survive a
    // Clear.
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_pageReady)
        return;
    Remove(m_pageFile);
    m_pageFile = COrvelFilePath();
    m_pageReady = false;
    m_url.Empty();
}

int32_t CGalleryOnlinePortal::ThreadProc()
{
    {
        // The old address must not be handed out during a rebuild. m_pageFile is kept, because
        // Initialize needs it to delete the file it replaces.
        std::lock_guard<std::mutex> hold(m_lock);
        m_pageReady = false;
        m_url.Empty();
    }
    const HRESULT result = Initialize();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (FAILED(result))
            m_url = ErrorUrl;
        // Taken when the build ends, so a slow failed download does not use up the retry wait.
        m_lastAttempt = Now();
    }
    // Called after the lock is released: an observer that calls GetUrl from here would otherwise
    // block on the same mutex.
    CGallery::NotifyObservers(m_notification, static_cast<CGalleryObject*>(this));
    return result;
}

CAtlString CGalleryOnlinePortal::StartBuildUnlessRecent()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (IsRunning())
            return CAtlString(m_url.GetString());
        // With a failure recorded at 100, a call at 106 gets the error address back and one at 107
        // starts a new build.
        if (m_url == ErrorUrl && Now() - m_lastAttempt < kRetrySeconds)
            return CAtlString(m_url.GetString());
        m_url.Empty();
    }
    // The lock is free here because ThreadProc takes it as its first step.
    Start(false);
    std::lock_guard<std::mutex> hold(m_lock);
    return CAtlString(m_url.GetString());
}

// --- Online resources ---------------------------------------------------------------

CGalleryOnlineResources::CGalleryOnlineResources()
    : CGalleryOnlinePortal(GOT_OnlineResources, GN_OnlineResourcesFinished, L"OnlineResources")
{
    SetName(CGalleryDisplayResources::GetInstalledString(GS_ONLINE_RESOURCES));
}

CGalleryOnlineResources::~CGalleryOnlineResources()
{
    // Done here and not in the base: ThreadProc calls the virtual Initialize, which needs this
    // derived part to be still alive.
    Cancel();
    Join();
}

CAtlString CGalleryOnlineResources::GetUrl()
{
    const CAtlString feed = SystemSetting(m_settingsKey);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // A changed feed setting makes the page stale at once, whatever its expiry; so does a page
        // file that has disappeared.
        if (m_pageReady && m_pageFile.FileExists() && Now() < m_expiry && feed == m_feedAddress)
            return CAtlString(m_url.GetString());
    }
    return StartBuildUnlessRecent();
}

HRESULT CGalleryOnlineResources::Initialize()
{
    const CAtlString feed = SystemSetting(m_settingsKey);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Stored before the downloads, so GetUrl compares the setting with the address this build
        // really used.
        m_feedAddress = feed.GetString();
        m_expiry = 0;
    }
    CAtlArray<CAtlString> unused;
    const COrvelFilePath templateFile = COrvelFilePath::CreateTempFileName(L".html");
    HRESULT result = CGalleryInstallation::Download(CGallery::GetOrvelOnlineResourcesURL(), templateFile, L"",
                                                    static_cast<CGalleryInstallationMetaObserver*>(nullptr), nullptr,
                                                    0, unused);
    if (FAILED(result)) {
        Remove(templateFile);
        return result;
    }
    std::string pageTemplate;
    const bool read = ReadAll(templateFile, pageTemplate);
    Remove(templateFile);
    if (!read)
        return E_FAIL;

    // A missing or broken feed never fails the build.
    GetOnlineResourcesXmlHelper parsed;
    time_t lifetime = kDefaultLifetime;
    if (!feed.IsEmpty()) {
        const COrvelFilePath feedFile = COrvelFilePath::CreateTempFileName(L".xml");
        if (SUCCEEDED(CGalleryInstallation::Download(feed, feedFile, L"",
                                                     static_cast<CGalleryInstallationMetaObserver*>(nullptr), nullptr,
                                                     0, unused))) {
            // The feed's lifetime counts only after a full parse; on an error the links gathered
            // so far are dropped as well.
            if (SUCCEEDED(ORVELSax::ReadXmlFile(feedFile, &parsed)))
                lifetime = parsed.lifetime;
            else
                parsed.links.RemoveAll();
        }
        Remove(feedFile);
    }
    const CAtlStringA page = BuildOnlineResourcesPage(CAtlStringA(pageTemplate.c_str()), parsed.links);

    COrvelFilePath pageFile;
    if (!WriteExclusive(std::string(page.GetString(), static_cast<size_t>(page.GetLength())), pageFile))
        return E_FAIL;
    // Locked only now, so the lock is not held during a download. The path comparison keeps the
    // new page from being deleted if both builds got the same name.
    std::lock_guard<std::mutex> hold(m_lock);
    // Every build leaves a new file: the one before it goes.
    if (m_pageFile.GetFilePathString() != pageFile.GetFilePathString())
        Remove(m_pageFile);
    m_pageFile = pageFile;
    m_expiry = Now() + lifetime;
    m_pageReady = true;
    m_url = CGallery::EncodeFileURI(pageFile.GetFilePathString(), L"file://", L'%');
    return S_OK;
}

// --- Marketplace --------------------------------------------------------------------

CGalleryOnlineMarketplace::CGalleryOnlineMarketplace()
    : CGalleryOnlinePortal(GOT_OnlineMarketplace, GN_MarketplaceFinished, L"OnlineMarketplace")
{
    SetName(CGalleryDisplayResources::GetInstalledString(GS_MARKETPLACE));
}

CGalleryOnlineMarketplace::~CGalleryOnlineMarketplace()
{
    Cancel();
    Join();
}

CAtlString CGalleryOnlineMarketplace::GetUrl()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_pageReady || IsRunning())
            return CAtlString(m_url.GetString());
    }
    return StartBuildUnlessRecent();
}
