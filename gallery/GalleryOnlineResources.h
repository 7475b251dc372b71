// The online addresses the gallery needs, answered by one process-wide
// object: the content store, the online-resources template pages and their
// titles, and the content-sharing website's search address. The built-in
// hosts are settings; what the url-resources file says replaces them once
// it has been read.
#pragma once

#include <mutex>

#include "AtlString.h"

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

    // Replaces what the url-resources file said.
    void SetRecord(const Record& record);
    Record GetRecord() const;
    bool IsLoaded() const;
    void SetLoaded(bool loaded);

    // The built-in hosts: settings "WebServiceHost" and "ContentSharingHost"
    // of the gallery, https by default.
    static CAtlString GetWebServiceHost();
    static CAtlString GetContentSharingHost();

protected:
    CUrlResources();

private:
    mutable std::mutex m_lock;
    bool m_loaded = false;
    Record m_record;
    CAtlString m_defaultCorporatePage;
    CAtlString m_defaultEducationPage;
    CAtlString m_searchTemplate;
};
