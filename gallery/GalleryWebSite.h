// Bookmarked web sites shown in the gallery (objects of kind 15), stored in
// the gallery preferences with their favicons in the cache folder, and the
// process-wide list of them.
#pragma once

#include <boost/shared_ptr.hpp>

#include <mutex>
#include <vector>

#include "AtlString.h"
#include "Gallery.h"
#include "orvelfileutils.h"

class CGalleryWebSite : public CGalleryObject
{
public:
    CGalleryWebSite() : CGalleryObject(GOT_WebSite) {}
    // A site that is only shown, not read from the preferences.
    CGalleryWebSite(const CAtlString& title, int scope) : CGalleryObject(GOT_WebSite), m_title(title), m_scope(scope)
    {}
    ~CGalleryWebSite();

    // E_POINTER for a null or occupied out-pointer.
    static HRESULT CreateInstance(CGalleryWebSite** out);
    static void DeleteInstance(CGalleryWebSite** site);

    // The metadata's title in the current language when the site has
    // metadata, else its own title.
    CAtlString GetTitle() const;
    const CAtlString& GetUrl() const { return m_url; }
    const CAtlString& GetIdentifier() const { return m_identifier; }
    // The preference scope: 1 the user's, 0 the system's, -1 none (never
    // written or deleted).
    int GetScope() const { return m_scope; }
    bool HasFavicon() const { return m_hasFavicon; }
    CAtlString GetFavicon() const { return m_favicon.GetFilePathString(); }

    void SetIdentifier(const wchar_t* identifier) { m_identifier = identifier; }
    void SetScope(int scope) { m_scope = scope; }
    // Both save the site and tell the observers.
    void SetTitle(const wchar_t* title);
    void SetUrl(const wchar_t* url);
    // A changed address drops the old favicon and fetches the new one.
    void SetTitleAndUrl(const wchar_t* title, const wchar_t* url);

    // Reads the site's key; false without scope or identifier, or when the
    // address or a title (own or from the metadata file) is missing.
    bool LoadSettings(int scope, const wchar_t* identifier);
    void SaveSettings(bool notify);
    void DeleteSettings();
    // Fetches http://host[:port]/favicon.ico of the site's address; blocks.
    void DownloadFavicon();

    // "<cache folder>/<identifier>_favicon.ico", and whether it exists.
    void LocateFavicon();
    // Whether the favicon is missing or a day old or older.
    bool IsFaviconStale() const;
    // The favicon address of a site address.
    static CAtlString FaviconAddress(const CAtlString& url);
    // Fetches the address into a new temporary file; false (and no file left
    // behind) when that fails.
    static bool FetchFavicon(const CAtlString& url, COrvelFilePath& fetched);
    // Puts a fetched favicon in place of the current one.
    void InstallFavicon(const COrvelFilePath& fetched);

private:
    CAtlString KeyPath() const;

    CAtlString m_title;
    CAtlString m_identifier;
    CAtlString m_url;
    int m_scope = -1;
    COrvelFilePath m_favicon;
    bool m_hasFavicon = false;
};

class CGalleryWebSiteCollection
{
public:
    typedef std::vector<CGalleryWebSite*>::iterator iterator;
    typedef std::vector<CGalleryWebSite*>::const_iterator const_iterator;

    static boost::shared_ptr<CGalleryWebSiteCollection> instance();
    ~CGalleryWebSiteCollection();

    // Reads the sites of the system scope, then the user's, and notes whose
    // favicon is stale. Nothing is fetched here: the caller may hold the
    // gallery lock, and a fetch may wait for a proxy login on the GUI thread.
    void LoadSites();
    // Fetches the favicons LoadSites found stale; call without the gallery
    // lock. A site erased meanwhile is left alone.
    void DownloadStaleFavicons();
    // The list owns the site: it is saved, its favicon fetched, and the
    // observers told it was added.
    void push_back(CGalleryWebSite* site);
    // Takes a listed site out, deletes its settings and favicon, tells the
    // observers it was removed, then deletes it. Others are ignored.
    void erase(CGalleryWebSite* site);
    iterator begin() { return m_sites.begin(); }
    iterator end() { return m_sites.end(); }
    const_iterator begin() const { return m_sites.begin(); }
    const_iterator end() const { return m_sites.end(); }

private:
    CGalleryWebSiteCollection() = default;

    struct StaleFavicon {
        CGalleryWebSite* site;
        CAtlString identifier;
        int scope;
        CAtlString url;
    };

    std::recursive_mutex m_lock; // the list and the stale favicons
    std::vector<CGalleryWebSite*> m_sites;
    std::vector<StaleFavicon> m_stale;
};
