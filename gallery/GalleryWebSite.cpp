/*
 * Keeps bookmarked sites as preference keys, each with a favicon file in the cache folder, and
 * owns the in-memory list of them. Loading reads the system and user keys and queues the sites
 * whose icon needs refreshing; a separate pass then fetches those icons without holding the list
 * lock during the transfer. An icon is downloaded to a temporary file first and moved into place
 * afterwards, so a failed refresh leaves the current icon alone. A site needs its identifier and
 * scope before it can be saved, and its icon path is built from the identifier.
 */
#include "GalleryWebSite.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "FileManipulator.h"
#include "GalleryFileStamp.h"
#include "GalleryInstallation.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "Preference.h"
#include "XMLHelper.h"
#include "tinyxml.h"
#include "url.h"

namespace {

const wchar_t kWebSitesKey[] = L"\\WebSites";
const double kFaviconLifetimeSeconds = 86400.0;

} // namespace

// --- One site ------------------------------------------------------------------------

CGalleryWebSite::~CGalleryWebSite()
{
    CGalleryMetadata::DeleteInstance(&m_pMetadata);
}

HRESULT CGalleryWebSite::CreateInstance(CGalleryWebSite** out)
{
    if (!out || *out)
        return E_POINTER;
    *out = new CGalleryWebSite;
    return S_OK;
}

void CGalleryWebSite::DeleteInstance(CGalleryWebSite** site)
{
    if (!site || !*site)
        return;
    delete *site;
    *site = nullptr;
}

CAtlString CGalleryWebSite::GetTitle() const
{
    if (m_pMetadata && m_pMetadata->GetTitle())
        return CAtlString(m_pMetadata->GetTitle()->GetString(nullptr));
    return m_title;
}

CAtlString CGalleryWebSite::KeyPath() const
{
    return CAtlString(CGallery::PreferencesPath) + kWebSitesKey + L"\\" + m_identifier;
}

void CGalleryWebSite::SetTitle(const wchar_t* title)
{
    m_title = title;
    SaveSettings(true);
}

// Leaves the current favicon as it is; only SetTitleAndUrl replaces it when the address changes.
void CGalleryWebSite::SetUrl(const wchar_t* url)
{
    m_url = url;
    SaveSettings(true);
}

void CGalleryWebSite::SetTitleAndUrl(const wchar_t* title, const wchar_t* url)
{
    m_title = title;
    if (m_url != CAtlString(url)) {
        // Assigned before the fetch because DownloadFavicon builds the favicon address from m_url.
        m_url = url;
        if (!m_hasFavicon) {
            DownloadFavicon();
        } else if (m_favicon.FileExists()) {
            CFileManipulator::DeleteFile(m_favicon, false, false);
            m_hasFavicon = false;
            DownloadFavicon();
        }
    }
    // Runs after the blocking favicon fetch, so observers get a single notification, with the icon
    // already settled.
    SaveSettings(true);
}

void CGalleryWebSite::LocateFavicon()
{
    m_favicon = CGallery::GetCacheFolderPath().CreateFilePath(m_identifier + L"_favicon.ico");
    m_hasFavicon = m_favicon.FileExists();
}

bool CGalleryWebSite::LoadSettings(int scope, const wchar_t* identifier)
{
    m_scope = scope;
    m_identifier = identifier ? identifier : L"";
    if (m_scope == -1 || m_identifier.IsEmpty())
        return false;
    LocateFavicon();

    unsigned long status = PREFERENCE_OK;
    m_title = GetPreferenceString(scope, KeyPath(), L"Title", CAtlString(), &status, CGallery::PreferenceFile);
    // Taken now because the later reads reuse status and would overwrite the result for the title.
    bool titled = status == PREFERENCE_OK;

    const CAtlString metadataXml =
        GetPreferenceString(scope, KeyPath(), L"MetadataXml", CAtlString(), &status, CGallery::PreferenceFile);
    if (status == PREFERENCE_OK && !metadataXml.IsEmpty() && COrvelFilePath(metadataXml).FileExists()) {
        CGalleryMetadata* metadata = nullptr;
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
        // The new metadata replaces m_pMetadata only after the file has parsed and loaded
        // completely; on any failure the half-built object is released and the stored title stays
        // in use.
        if (SUCCEEDED(CGalleryMetadata::CreateInstance(&metadata)) &&
            SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromFile(document, COrvelFilePath(metadataXml))) &&
            document->FirstChildElement() && SUCCEEDED(metadata->Load(document->FirstChildElement()))) {
            CGalleryMetadata::DeleteInstance(&m_pMetadata);
            m_pMetadata = metadata;
            // GetTitle now answers from the metadata just installed. The copy in m_title is also
            // what SaveSettings would later write as the site's own title.
            m_title = GetTitle();
            titled = true;
        } else {
            CGalleryMetadata::DeleteInstance(&metadata);
        }
    }

    m_url = GetPreferenceString(scope, KeyPath(), L"Url", CAtlString(), &status, CGallery::PreferenceFile);
    return status == PREFERENCE_OK && titled;
}

void CGalleryWebSite::SaveSettings(bool notify)
{
    // A site without scope or identifier returns here before the notification too, so changes to a
    // display-only site are not announced.
    if (m_scope == -1 || m_identifier.IsEmpty())
        return;
    WritePreferenceString(m_scope, KeyPath(), L"Title", m_title, CGallery::PreferenceFile);
    WritePreferenceString(m_scope, KeyPath(), L"Url", m_url, CGallery::PreferenceFile);
    if (notify)
        CGallery::NotifyObservers(GN_Changed, this);
}

void CGalleryWebSite::DeleteSettings()
{
    // The identifier check matters because the delete is recursive: with an empty identifier,
    // KeyPath would end at the key shared by all sites instead of one site's own.
    if (m_scope == -1 || m_identifier.IsEmpty())
        return;
    RecursivePreferenceDelete(m_scope, KeyPath(), CGallery::PreferenceFile);
}

bool CGalleryWebSite::IsFaviconStale() const
{
    if (!m_hasFavicon)
        return true;
    CGalleryFileStamp* now = nullptr;
    CGalleryFileStamp* written = nullptr;
    // Starts as true so that a stamp that cannot be created or read counts as stale and leads to a
    // new fetch.
    bool stale = true;
    if (SUCCEEDED(CGalleryFileStamp::CreateInstance(&now)) && SUCCEEDED(CGalleryFileStamp::CreateInstance(&written)) &&
        SUCCEEDED(written->GetStampFromFile(m_favicon.GetFilePathString()))) {
        written->Increment(kFaviconLifetimeSeconds);
        // The file's stamp was moved forward by 86400 seconds, so this compares its expiry with
        // now. An icon written at noon on Monday expires at noon on Tuesday, and at exactly that
        // moment the result 0 already makes it stale.
        stale = written->Compare(now) <= 0;
    }
    CGalleryFileStamp::DeleteInstance(&now);
    CGalleryFileStamp::DeleteInstance(&written);
    return stale;
}

// Always plain HTTP to the site's own host and port, whatever its scheme.
CAtlString CGalleryWebSite::FaviconAddress(const CAtlString& url)
{
    const Tallix::StringBuffer text(url);
    const Tallix::Url parsed(static_cast<const unsigned short*>(text));
    CAtlString address = L"http://" + CAtlString(parsed.Host);
    if (parsed.HasPort)
        address.AppendFormat(L":%d", parsed.Port);
    return address + L"/favicon.ico";
}

// Static and free of site state, so it can run without the list lock. On true the temporary file
// belongs to the caller, who has to move or delete it, as InstallFavicon does.
bool CGalleryWebSite::FetchFavicon(const CAtlString& url, COrvelFilePath& fetched)
{
    fetched = COrvelFilePath::CreateTempFileName(L".ico");
    CAtlArray<CAtlString> unused;
    const HRESULT result = CGalleryInstallation::Download(FaviconAddress(url), fetched, L"favicon.ico",
                                                          static_cast<CGalleryInstallationMetaObserver*>(nullptr),
                                                          nullptr, 0, unused);
    // A success code alone is not enough; the file must also be there, since the caller goes on to
    // move it.
    if (SUCCEEDED(result) && fetched.FileExists())
        return true;
    // A failed transfer may leave a partial file behind.
    if (fetched.FileExists())
        CFileManipulator::DeleteFile(fetched, false, false);
    return false;
}

// Consumes the fetched file: it is either moved to m_favicon or deleted. The path must already
// have been set by LocateFavicon.
void CGalleryWebSite::InstallFavicon(const COrvelFilePath& fetched)
{
    if (m_favicon.FileExists()) {
        CFileManipulator::DeleteFile(m_favicon, false, false);
        // Cleared along with the file, so the flag does not claim an icon that is gone; the
        // outcome of the move below sets it again.
        m_hasFavicon = false;
    }
    QDir().mkpath(QFileInfo(QString(m_favicon.GetFilePathString())).path());
    m_hasFavicon = CFileManipulator::MoveFileTo(fetched, m_favicon);
    if (!m_hasFavicon && fetched.FileExists())
        CFileManipulator::DeleteFile(fetched, false, false);
}

void CGalleryWebSite::DownloadFavicon()
{
    if (m_identifier.IsEmpty() || m_url.IsEmpty())
        return;
    // A site that was neither loaded nor added through the collection has no icon path yet.
    if (m_favicon.GetFilePathString().IsEmpty())
        LocateFavicon();
    COrvelFilePath fetched;
    if (FetchFavicon(m_url, fetched))
        InstallFavicon(fetched);
}

// --- The collection --------------------------------------------------------------------

boost::shared_ptr<CGalleryWebSiteCollection> CGalleryWebSiteCollection::instance()
{
    static boost::shared_ptr<CGalleryWebSiteCollection> sites(new CGalleryWebSiteCollection);
    return sites;
}

// Frees the objects only; their preference keys and favicon files stay for the next run.
CGalleryWebSiteCollection::~CGalleryWebSiteCollection()
{
    for (CGalleryWebSite* site : m_sites)
        delete site;
}

void CGalleryWebSiteCollection::LoadSites()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    const CAtlString key = CAtlString(CGallery::PreferencesPath) + kWebSitesKey;
    for (int scope : {PREFERENCE_SCOPE_SYSTEM, PREFERENCE_SCOPE_USER}) {
        CAtlArray<CAtlString> names;
        ListPreferences(scope, key, names, CGallery::PreferenceFile);
        for (size_t i = 0; i < names.GetCount(); ++i) {
            CGalleryWebSite* site = nullptr;
            if (FAILED(CGalleryWebSite::CreateInstance(&site)))
                continue;
            if (!site->LoadSettings(scope, names[i])) {
                CGalleryWebSite::DeleteInstance(&site);
                continue;
            }
            m_sites.push_back(site);
            // The entry copies identifier, scope and address, so the later fetch need not touch
            // the site object, which may have been erased by then.
            if (site->IsFaviconStale() && !site->GetIdentifier().IsEmpty() && !site->GetUrl().IsEmpty())
                m_stale.push_back({site, site->GetIdentifier(), scope, site->GetUrl()});
        }
    }
}

void CGalleryWebSiteCollection::DownloadStaleFavicons()
{
    std::vector<StaleFavicon> stale;
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        // Emptying the queue under the lock lets the slow fetches run without it. Each entry is
        // tried once; a failed one is not queued again here.
        stale.swap(m_stale);
    }
    for (const StaleFavicon& entry : stale) {
        COrvelFilePath fetched;
        if (!CGalleryWebSite::FetchFavicon(entry.url, fetched))
            continue;
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        // The order is essential: the pointer is dereferenced only once it is known to be in the
        // list, as an erased site has been deleted. Identifier and scope are compared as well
        // because a newly added site may have been allocated at the same address.
        const bool listed = std::find(m_sites.begin(), m_sites.end(), entry.site) != m_sites.end() &&
                            entry.site->GetIdentifier() == entry.identifier &&
                            entry.site->GetScope() == entry.scope;
        if (listed)
            entry.site->InstallFavicon(fetched);
        else
            CFileManipulator::DeleteFile(fetched, false, false);
    }
}

void CGalleryWebSiteCollection::push_back(CGalleryWebSite* site)
{
    if (!site)
        return;
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        // The lock covers just the insertion, because the favicon fetch below blocks.
        m_sites.push_back(site);
    }
    site->LocateFavicon();
    // Saved without notifying, so that observers get GN_Added at the end and no GN_Changed before
    // it.
    site->SaveSettings(false);
    site->DownloadFavicon();
    CGallery::NotifyObservers(GN_Added, site);
}

void CGalleryWebSiteCollection::erase(CGalleryWebSite* site)
{
    {
        // Unlisting under the lock comes first: DownloadStaleFavicons looks the site up and
        // installs its icon under the same lock, so after this block it can no longer reach the
        // object being torn down.
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        auto it = std::find(m_sites.begin(), m_sites.end(), site);
        if (it == m_sites.end())
            return;
        m_sites.erase(it);
        m_stale.erase(std::remove_if(m_stale.begin(), m_stale.end(),
                                     [site](const StaleFavicon& entry) { return entry.site == site; }),
                      m_stale.end());
    }
    site->DeleteSettings();
    if (site->HasFavicon()) {
        const COrvelFilePath favicon(site->GetFavicon());
        if (favicon.FileExists())
            CFileManipulator::DeleteFile(favicon, false, false);
    }
    // Sent while the object still exists, since observers receive the pointer itself.
    CGallery::NotifyObservers(GN_Removed, site);
    // This nulls only the local parameter; the caller's own pointer is invalid afterwards.
    CGalleryWebSite::DeleteInstance(&site);
}
