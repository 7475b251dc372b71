// The online addresses the gallery needs, answered by one process-wide
// object: the content store, the online-resources template pages and their
// titles, and the content-sharing website's search address. The built-in
// hosts are settings; what the url-resources file says replaces them once
// it has been read.
#pragma once

#include <mutex>
#include <set>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ORVELSax.h"

// The content-exchange integration's addresses and time-out, as the
// url-resources file gives them; stored for the integration, read by none
// of the gallery.
class CDRAVOIntegration
{
public:
    struct Urls {
        CAtlString upp, mdp, lup, lupMethod, lst, lstMethod, dup, dlr, ulr, mup, ufp, fbs, srl;
    };
    struct TimeOuts {
        int32_t requestNetwork = 0;
    };
    static void SetUrls(const Urls& urls);
    static Urls GetUrls();
    static void SetTimeOuts(const TimeOuts& timeOuts);
    static TimeOuts GetTimeOuts();
};

// Reads the url-resources file (root "urlresources", version "0.1") into
// what it holds; a second read adds digests and overwrites only what it
// finds.
class GetUrlResourcesXmlHelper : public ORVELSaxContentHandler
{
public:
    GetUrlResourcesXmlHelper();
    int startElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName,
                     const ORVELSaxString& qName, const ORVELSaxAttributes& attributes,
                     const ORVELSaxString& text, uint32_t position, uint32_t length) override;
    int endElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName,
                   const ORVELSaxString& qName, uint32_t position, uint32_t length) override;

    unsigned int depth = 0;
    bool inResources = false, inTeamExtensions = false, inDravo = false, inTimeouts = false;
    bool corporateTitleSeen = false, educationTitleSeen = false;
    CAtlString corporatePage, educationPage, storeAddress, searchTemplate, corporateTitle, educationTitle;
    CDRAVOIntegration::Urls urls;
    int32_t requestTimeOut = 36000000;
    std::set<CAtlString> flashDigests;
    bool inDigests = false;
};

// Reads an RSS 2.0 feed: the (link, title) of each item that has both, as
// written, and the feed's lifetime in seconds.
class GetOnlineResourcesXmlHelper : public ORVELSaxContentHandler
{
public:
    struct LinkInfo {
        CAtlStringA link;
        CAtlStringA title;
    };
    int startElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName,
                     const ORVELSaxString& qName, const ORVELSaxAttributes& attributes,
                     const ORVELSaxString& text, uint32_t position, uint32_t length) override;
    int endElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName,
                   const ORVELSaxString& qName, uint32_t position, uint32_t length) override;

    unsigned int depth = 0;
    int32_t lifetime = 1440;
    bool inRss = false, inChannel = false, inItem = false, linkSeen = false, titleSeen = false;
    CAtlStringA link, title;
    CAtlArray<LinkInfo> links;
};

// The template helpers: the first "<!-- marker... -->" comment replaced, and
// the number written after the marker in such a comment.
CAtlStringA ReplaceComment(const CAtlStringA& text, const CAtlStringA& marker, const char* replacement);
bool FindCommentedNumber(const CAtlStringA& text, const CAtlStringA& marker, int& number);
// The online-resources page from its template and the feed's links. Each
// link and title is HTML-escaped and only http and https links are kept,
// since the page is shown from a local file.
CAtlStringA BuildOnlineResourcesPage(const CAtlStringA& pageTemplate,
                                     const CAtlArray<GetOnlineResourcesXmlHelper::LinkInfo>& links);

class CUrlResources
{
public:
    // What the url-resources file said; empty fields were not given.
    struct Record {
        CAtlString corporatePage;
        CAtlString educationPage;
        CAtlString storeAddress;
        CAtlString searchTemplate;
        CAtlString corporateTitle;
        CAtlString educationTitle;
        bool corporateTitleSeen = false;
        bool educationTitleSeen = false;
    };

    virtual ~CUrlResources() {}

    // The single instance, made on first use by whichever thread asks first.
    static CUrlResources* instance();

    CAtlString getOnlineMarketplaceUrl() const;
    // The file's page when it gave one, else the built-in page.
    CAtlString getTeamExtensionsUrlEducation() const;
    CAtlString getTeamExtensionsUrlCorporate() const;
    // "about:blank" for an empty search; otherwise the search template with
    // the language, the program version and the encoded search filled in.
    CAtlString getDRAVOSearchUrl(const wchar_t* search);

    // Once per run after a parse of the built-in address: downloads the
    // url-resources file (or the "OnlineMarketplaceUrlOverride" address),
    // reads it and publishes the digests and integration addresses.
    HRESULT loadUrls(bool allowPrompt);
    // Whether a team-content extension of the maker's gallery host makes
    // this an education installation, and that kind's title when seen.
    bool getOnlineResourcesTitle(CAtlString& title) const;
    static bool IsEducationInstallation();

    // Replaces what the url-resources file said.
    void SetRecord(const Record& record);
    Record GetRecord() const;
    bool IsLoaded() const;
    void SetLoaded(bool loaded);

    // The built-in hosts: settings "WebServiceHost" and "ContentSharingHost"
    // of the gallery, https by default.
    static CAtlString GetWebServiceHost();
    static CAtlString GetContentSharingHost();
    // "StoreHost": where the url-resources file is; "GalleryHost": the
    // maker's gallery host name that extension domains are compared with.
    static CAtlString GetStoreHost();
    static CAtlString GetGalleryHostName();

protected:
    CUrlResources();

private:
    static CAtlString DefaultCorporatePage();
    static CAtlString DefaultEducationPage();
    static CAtlString DefaultSearchTemplate();


private:
    mutable std::mutex m_lock;
    bool m_loaded = false;
    // What the url-resources file said.
    GetUrlResourcesXmlHelper m_parsed;
    // Empty until the file gave one: the built-in address is used.
    CAtlString m_searchTemplate;
};
