#include "GalleryOnlineResources.h"

#include "Gallery.h"
#include "Preference.h"
#include "stringbuffer.h"
#include "url.h"

namespace {

const wchar_t kDefaultWebServiceHost[] = L"https://services.orveltech.com";
const wchar_t kDefaultContentSharingHost[] = L"https://quillora.orveltech.com";

CAtlString HostSetting(const wchar_t* name, const wchar_t* fallback)
{
    unsigned long status = 0;
    CAtlString host = GetPreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, name, CAtlString(),
                                          &status, CGallery::PreferenceFile);
    if (host.IsEmpty())
        host = GetPreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, name, CAtlString(), &status,
                                   CGallery::PreferenceFile);
    if (host.IsEmpty())
        host = fallback;
    while (!host.IsEmpty() && host[host.GetLength() - 1] == L'/')
        host.Truncate(host.GetLength() - 1);
    return host;
}

} // namespace

CUrlResources::CUrlResources()
{
    const CAtlString services = GetWebServiceHost();
    m_defaultCorporatePage = services + L"/NOSSL/products/onlineresources/folioset/corporate/index.htm";
    m_defaultEducationPage = services + L"/NOSSL/products/onlineresources/folioset/education/index.htm";
    m_searchTemplate = GetContentSharingHost() + L"/search.html?q=%SEARCH%&lang=%LANG%";
}

CUrlResources* CUrlResources::instance()
{
    // A function-local static: the start-up worker may be the first to ask.
    static CUrlResources* const s_cUrlResources = new CUrlResources;
    return s_cUrlResources;
}

CAtlString CUrlResources::GetWebServiceHost()
{
    return HostSetting(L"WebServiceHost", kDefaultWebServiceHost);
}

CAtlString CUrlResources::GetContentSharingHost()
{
    return HostSetting(L"ContentSharingHost", kDefaultContentSharingHost);
}

CAtlString CUrlResources::getOnlineMarketplaceUrl() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return CAtlString(m_record.storeAddress.GetString());
}

CAtlString CUrlResources::getTeamExtensionsUrlEducation() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return CAtlString((m_record.educationPage.IsEmpty() ? m_defaultEducationPage : m_record.educationPage).GetString());
}

CAtlString CUrlResources::getTeamExtensionsUrlCorporate() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return CAtlString((m_record.corporatePage.IsEmpty() ? m_defaultCorporatePage : m_record.corporatePage).GetString());
}

CAtlString CUrlResources::getDRAVOSearchUrl(const wchar_t* search)
{
    if (CGallery::IsEmptyString(search))
        return CAtlString(L"about:blank");
    CAtlString url;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_record.searchTemplate.IsEmpty())
            m_searchTemplate = m_record.searchTemplate.GetString();
        url = m_searchTemplate.GetString();
    }
    url.Replace(L"%LANG%", CGallery::GetCurrentLanguage());
    url.Replace(L"%VER%", CGallery::GetExecutingProgramVersion());
    const CAtlString encoded = Tallix::Url::Encode(Tallix::StringBuffer(CAtlString(search)));
    url.Replace(L"%SEARCH%", encoded);
    return url;
}

void CUrlResources::SetRecord(const Record& record)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Deep copies: the strings share their buffers otherwise.
    m_record.corporatePage = record.corporatePage.GetString();
    m_record.educationPage = record.educationPage.GetString();
    m_record.storeAddress = record.storeAddress.GetString();
    m_record.searchTemplate = record.searchTemplate.GetString();
    m_record.corporateTitle = record.corporateTitle.GetString();
    m_record.educationTitle = record.educationTitle.GetString();
    m_record.corporateTitleSeen = record.corporateTitleSeen;
    m_record.educationTitleSeen = record.educationTitleSeen;
}

CUrlResources::Record CUrlResources::GetRecord() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    Record copy;
    copy.corporatePage = m_record.corporatePage.GetString();
    copy.educationPage = m_record.educationPage.GetString();
    copy.storeAddress = m_record.storeAddress.GetString();
    copy.searchTemplate = m_record.searchTemplate.GetString();
    copy.corporateTitle = m_record.corporateTitle.GetString();
    copy.educationTitle = m_record.educationTitle.GetString();
    copy.corporateTitleSeen = m_record.corporateTitleSeen;
    copy.educationTitleSeen = m_record.educationTitleSeen;
    return copy;
}

bool CUrlResources::IsLoaded() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_loaded;
}

void CUrlResources::SetLoaded(bool loaded)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_loaded = loaded;
}
