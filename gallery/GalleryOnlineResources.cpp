/*
 * Finds out where the online pages live and turns a page template and a feed into the finished
 * online resources page. loadUrls downloads an XML file, parses it through
 * GetUrlResourcesXmlHelper into m_parsed and passes digests, addresses and time-outs on to their
 * users. The getters read m_parsed under m_lock; those for the two resource pages and the search
 * use built-in addresses where it is empty. Both SAX helpers are state machines driven by element
 * depth, with flags for the open section. BuildOnlineResourcesPage takes the links gathered by the
 * feed helper and puts them where the template has its marker comments.
 */
#include "GalleryOnlineResources.h"

#include "FlashCtrl.h"
#include "Gallery.h"
#include "GalleryDisplayResources.h"
#include "GalleryExtensionInfo.h"
#include "GalleryInstallation.h"
#include "Preference.h"
#include "XmlReference.h"
#include "stringbuffer.h"
#include "url.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const wchar_t kDefaultWebServiceHost[] = L"https://services.orveltech.com";
const wchar_t kDefaultContentSharingHost[] = L"https://quillora.orveltech.com";
const wchar_t kDefaultStoreHost[] = L"https://mercavo.orveltech.com";
// Has no scheme, unlike the hosts above, because IsEducationInstallation compares it with bare
// domain names.
const wchar_t kDefaultGalleryHostName[] = L"gallery.orveltech.com";

// Guards the two values below. loadUrls takes it while holding CUrlResources::m_lock, so code
// holding this one must not call into CUrlResources.
std::mutex s_dravoLock;
CDRAVOIntegration::Urls s_dravoUrls;
CDRAVOIntegration::TimeOuts s_dravoTimeOuts;

// Builds the result from the character pointer, so it gets its own characters and shares no buffer
// with a string that another thread may change under the lock.
CAtlString Copy(const CAtlString& text)
{
    return CAtlString(text.GetString());
}

CAtlString ReadSetting(int scope, const wchar_t* name)
{
    unsigned long status = 0;
    return GetPreferenceString(scope, CGallery::PreferencesPath, name, CAtlString(), &status,
                               CGallery::PreferenceFile);
}

// The per-user value, else the system-wide one.
CAtlString ReadEitherSetting(const wchar_t* name)
{
    CAtlString value = ReadSetting(PREFERENCE_SCOPE_USER, name);
    return value.IsEmpty() ? ReadSetting(PREFERENCE_SCOPE_SYSTEM, name) : value;
}

// The download observer of the url-resources file: it records whether a
// login was asked for and answers with the caller's permission.
class CGalleryUrlResourcesDownloadObserver : public CGalleryInstallationMetaObserver
{
public:
    explicit CGalleryUrlResourcesDownloadObserver(bool allowPrompt) : m_allowPrompt(allowPrompt) {}
    bool ShouldAuthenticate() override
    {
        // Noted even when the answer is no, so loadUrls can report that a login was wanted
        // although prompting was not allowed.
        m_asked = true;
        return m_allowPrompt;
    }
    bool Asked() const { return m_asked; }

private:
    bool m_allowPrompt;
    bool m_asked = false;
};

// Takes the user's value, then the system's, then the fallback. Trailing slashes are cut, all of
// them, because callers append paths that begin with one.
CAtlString HostSetting(const wchar_t* name, const wchar_t* fallback)
{
    CAtlString host = ReadEitherSetting(name);
    if (host.IsEmpty())
        host = fallback;
    while (!host.IsEmpty() && host[host.GetLength() - 1] == L'/')
        host.Truncate(host.GetLength() - 1);
    return host;
}

// The reader inflates only files named ".gz": a compressed reply (a ".gz"
// address, or a server that gzips its body) is moved to such a name first.
COrvelFilePath GzipReplyAsGzFile(const COrvelFilePath& file)
{
    const CAtlStringA path(file.GetFilePathString());
    unsigned char magic[2] = {0, 0};
    FILE* in = std::fopen(path.GetString(), "rb");
    if (!in)
        return file;
    const size_t got = std::fread(magic, 1, sizeof magic, in);
    std::fclose(in);
    // These two bytes open every gzip file. A file too short to hold them is returned as it is.
    if (got != sizeof magic || magic[0] != 0x1f || magic[1] != 0x8b)
        return file;
    const COrvelFilePath compressed = COrvelFilePath::CreateTempFileName(L".gz");
    // After a successful rename only the new name exists, so the caller must go on with the
    // returned path, also for deleting. If the rename fails, the old path is still the right one.
    if (std::rename(path.GetString(), CAtlStringA(compressed.GetFilePathString()).GetString()) != 0)
        return file;
    return compressed;
}

} // namespace

CUrlResources::CUrlResources() = default;

// The built-in pages and search address, from the host settings of now.
CAtlString CUrlResources::DefaultCorporatePage()
{
    return GetWebServiceHost() + L"/NOSSL/products/onlineresources/folioset/corporate/index.htm";
}

CAtlString CUrlResources::DefaultEducationPage()
{
    return GetWebServiceHost() + L"/NOSSL/products/onlineresources/folioset/education/index.htm";
}

CAtlString CUrlResources::DefaultSearchTemplate()
{
    // The placeholders are filled in by getDRAVOSearchUrl.
    return GetContentSharingHost() + L"/search.html?q=%SEARCH%&lang=%LANG%";
}

// The object is never deleted, so a thread still running at exit can go on using it. The language
// makes the first initialization of the static safe between threads.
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
    return CAtlString(m_parsed.storeAddress.GetString());
}

CAtlString CUrlResources::getTeamExtensionsUrlEducation() const
{
    // Worked out before locking, so the preference reads behind it do not hold up other users of
    // m_lock.
    const CAtlString fallback = DefaultEducationPage();
    std::lock_guard<std::mutex> hold(m_lock);
    return Copy(m_parsed.educationPage.IsEmpty() ? fallback : m_parsed.educationPage);
}

CAtlString CUrlResources::getTeamExtensionsUrlCorporate() const
{
    const CAtlString fallback = DefaultCorporatePage();
    std::lock_guard<std::mutex> hold(m_lock);
    return Copy(m_parsed.corporatePage.IsEmpty() ? fallback : m_parsed.corporatePage);
}

// Returns the blank page for an empty search, otherwise the search template with its placeholders
// filled. A template set to the blank page has no placeholders and comes back unchanged.
CAtlString CUrlResources::getDRAVOSearchUrl(const wchar_t* search)
{
    if (CGallery::IsEmptyString(search))
        return CAtlString(L"about:blank");
    CAtlString url;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Remembers the last template that was not empty. If SetRecord later empties the parsed
        // one, searches go on with the remembered address before the built-in one is considered.
        if (!m_parsed.searchTemplate.IsEmpty())
            m_searchTemplate = Copy(m_parsed.searchTemplate);
        url = Copy(m_searchTemplate);
    }
    if (url.IsEmpty())
        url = DefaultSearchTemplate();
    url.Replace(L"%LANG%", CGallery::GetCurrentLanguage());
    url.Replace(L"%VER%", CGallery::GetExecutingProgramVersion());
    const CAtlString encoded = Tallix::Url::Encode(Tallix::StringBuffer(CAtlString(search)));
    // The user's text goes in last, so a placeholder name typed as a search is not itself filled
    // in.
    url.Replace(L"%SEARCH%", encoded);
    return url;
}

// Replaces the page addresses and titles only; digests, integration addresses, the time-out and
// m_loaded stay as they are. A field added to Record must be copied both here and in GetRecord.
void CUrlResources::SetRecord(const Record& record)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_parsed.corporatePage = Copy(record.corporatePage);
    m_parsed.educationPage = Copy(record.educationPage);
    m_parsed.storeAddress = Copy(record.storeAddress);
    m_parsed.searchTemplate = Copy(record.searchTemplate);
    m_parsed.corporateTitle = Copy(record.corporateTitle);
    m_parsed.educationTitle = Copy(record.educationTitle);
    m_parsed.corporateTitleSeen = record.corporateTitleSeen;
    m_parsed.educationTitleSeen = record.educationTitleSeen;
}

CUrlResources::Record CUrlResources::GetRecord() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    Record copy;
    copy.corporatePage = Copy(m_parsed.corporatePage);
    copy.educationPage = Copy(m_parsed.educationPage);
    copy.storeAddress = Copy(m_parsed.storeAddress);
    copy.searchTemplate = Copy(m_parsed.searchTemplate);
    copy.corporateTitle = Copy(m_parsed.corporateTitle);
    copy.educationTitle = Copy(m_parsed.educationTitle);
    copy.corporateTitleSeen = m_parsed.corporateTitleSeen;
    copy.educationTitleSeen = m_parsed.educationTitleSeen;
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

CAtlString CUrlResources::GetStoreHost()
{
    return HostSetting(L"StoreHost", kDefaultStoreHost);
}

CAtlString CUrlResources::GetGalleryHostName()
{
    return HostSetting(L"GalleryHost", kDefaultGalleryHostName);
}

// Tells whether a team content extension belongs to the gallery host. The list is searched by the
// host name first, then by the domain taken from each identifier; identifiers that yield no domain
// are passed over.
bool CUrlResources::IsEducationInstallation()
{
    CAtlArray<CGalleryExtensionInfo> extensions;
    CGalleryExtensionInfo::GetExtensions(CGalleryExtensionInfo::TeamContentExtensionType, extensions);
    const CAtlString host = GetGalleryHostName();
    // An extension is registered under its domain; an identifier written
    // as an address names its domain in it.
    if (CGalleryExtensionInfo::IndexOf(extensions, host) != CGallery::MaxIndex)
        return true;
    for (size_t i = 0; i < extensions.GetCount(); ++i) {
        CAtlString domain;
        if (SUCCEEDED(CGalleryExtensionInfo::GetDomainFromIdentifier(extensions[i].m_identifier, domain)) &&
            domain == host)
            return true;
    }
    return false;
}

bool CUrlResources::getOnlineResourcesTitle(CAtlString& title) const
{
    // Asked before locking, because it goes through the installed extensions and reads a setting.
    const bool education = IsEducationInstallation();
    std::lock_guard<std::mutex> hold(m_lock);
    // What counts is that the element was present, not that it had text: an empty title element
    // gives true and an empty title. On false the caller's string is untouched.
    if (education ? !m_parsed.educationTitleSeen : !m_parsed.corporateTitleSeen)
        return false;
    title = Copy(education ? m_parsed.educationTitle : m_parsed.corporateTitle);
    return true;
}

// Downloads and applies the url-resources file, once per process after a success without an
// override. Returns the download's or the parser's result. The digests, addresses and time-out are
// handed on even after a failure, with whatever m_parsed then holds.
HRESULT CUrlResources::loadUrls(bool allowPrompt)
{
    if (IsLoaded())
        return S_OK;
    CAtlString address = ReadEitherSetting(L"OnlineMarketplaceUrlOverride");
    // An overridden address is for trying out another file: its result is neither saved to the
    // preferences nor marked as loaded, so the next call downloads again.
    const bool overridden = !address.IsEmpty();
    if (!overridden)
        address = GetStoreHost() + L"/onlinemarketplace.xml";

    COrvelFilePath file = COrvelFilePath::CreateTempFileName(L".xml");
    CGalleryUrlResourcesDownloadObserver observer(allowPrompt);
    CAtlArray<CAtlString> unused;
    HRESULT result = CGalleryInstallation::Download(address, file, L"", &observer, nullptr, 0, unused);
    CGallery::DidUrlDownloadAskForAuthentication = observer.Asked();

    // Held to the end of the method. The mutex is not recursive, so nothing below may call
    // IsLoaded, SetLoaded or a getter; m_loaded is set directly for that reason.
    std::lock_guard<std::mutex> hold(m_lock);
    // Writes a real address instead of an empty one: the getters take empty as a request for their
    // built-in defaults, which must not appear here.
    auto blank = [this]() {
        m_parsed.storeAddress = L"about:blank";
        m_parsed.corporatePage = L"about:blank";
        m_parsed.educationPage = L"about:blank";
        m_parsed.searchTemplate = L"about:blank";
    };
    // A failed override blanks the pages. Otherwise only the store address is replaced, by the one
    // in the system preferences, and the other fields keep their values.
    if (FAILED(result)) {
        if (overridden)
            blank();
        else
            m_parsed.storeAddress = ReadSetting(PREFERENCE_SCOPE_SYSTEM, L"OnlineMarketplace");
    } else {
        file = GzipReplyAsGzFile(file);
        // Parses into a copy, so a broken file leaves m_parsed untouched. Elements missing from a
        // good file keep the values they had before.
        GetUrlResourcesXmlHelper parsed(m_parsed);
        // The copy brings the parser position along with the data, so depth and section flags must
        // start afresh.
        parsed.depth = 0;
        parsed.inResources = parsed.inTeamExtensions = parsed.inDravo = parsed.inTimeouts = parsed.inDigests = false;
        result = ORVELSax::ReadXmlFile(file, &parsed);
        if (SUCCEEDED(result)) {
            m_parsed = parsed;
            if (!overridden) {
                m_loaded = true;
                // The system scope comes first; the user scope is the fallback when that write
                // does not succeed.
                if (WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath, L"OnlineMarketplace",
                                          m_parsed.storeAddress, CGallery::PreferenceFile) != PREFERENCE_OK)
                    WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, L"OnlineMarketplace",
                                          m_parsed.storeAddress, CGallery::PreferenceFile);
            }
        }
        ::unlink(CAtlStringA(file.GetFilePathString()).GetString());
    }
    // An abort with prompting allowed blanks the pages even without an override, replacing the
    // saved store address chosen above.
    if (allowPrompt && result == E_ABORT)
        blank();
    SetFlashNumericHandwritingChecksums(m_parsed.flashDigests);
    CDRAVOIntegration::SetUrls(m_parsed.urls);
    CDRAVOIntegration::TimeOuts timeOuts;
    timeOuts.requestNetwork = m_parsed.requestTimeOut;
    CDRAVOIntegration::SetTimeOuts(timeOuts);
    return result;
}

// --- Content-exchange integration ---------------------------------------------------

void CDRAVOIntegration::SetUrls(const Urls& urls)
{
    std::lock_guard<std::mutex> hold(s_dravoLock);
    s_dravoUrls = urls;
}

CDRAVOIntegration::Urls CDRAVOIntegration::GetUrls()
{
    std::lock_guard<std::mutex> hold(s_dravoLock);
    return s_dravoUrls;
}

void CDRAVOIntegration::SetTimeOuts(const TimeOuts& timeOuts)
{
    std::lock_guard<std::mutex> hold(s_dravoLock);
    s_dravoTimeOuts = timeOuts;
}

CDRAVOIntegration::TimeOuts CDRAVOIntegration::GetTimeOuts()
{
    std::lock_guard<std::mutex> hold(s_dravoLock);
    return s_dravoTimeOuts;
}

// --- Url-resources file -------------------------------------------------------------

namespace {

// The three built-in digests are not known here: the set starts empty.
const wchar_t* const DefaultFlashNumericHandwritingChecksums[] = {nullptr};

CAtlString Lower(CAtlString text)
{
    text.MakeLower();
    return text;
}

} // namespace

GetUrlResourcesXmlHelper::GetUrlResourcesXmlHelper()
{
    // The null entry ends the loop before the index can leave the array, so it must stay the last
    // one.
    for (int i = 0; i < 4 && DefaultFlashNumericHandwritingChecksums[i]; ++i)
        flashDigests.insert(DefaultFlashNumericHandwritingChecksums[i]);
}

// Counts depth from 1 at the root and stores text according to depth and open section, so an
// element of the right name in the wrong place is ignored.
int GetUrlResourcesXmlHelper::startElement(const ORVELSaxString&, const ORVELSaxString&, const ORVELSaxString& qName,
                                           const ORVELSaxAttributes& attributes, const ORVELSaxString& text,
                                           uint32_t, uint32_t)
{
    ++depth;
    if (depth == 1) {
        // Another root name is no error: inResources stays false, nothing below is stored and the
        // parse still succeeds. A wrong version of the right root is refused.
        if (qName == "urlresources") {
            if (attributes.GetValue("version") != "0.1")
                return E_INVALIDARG;
            inResources = true;
        }
        return 0;
    }
    if (depth == 2 && inResources) {
        if (qName == "teamextensions")
            inTeamExtensions = true;
        else if (qName == "onlinemarketplace")
            storeAddress = text.value();
        else if (qName == "dravosearch")
            searchTemplate = text.value();
        else if (qName == "flashnumerichandwriting")
            inDigests = true;
        else if (qName == "fsodravo")
            inDravo = true;
        return 0;
    }
    if (depth == 3 && inTeamExtensions) {
        if (qName == "corporate") {
            corporatePage = text.value();
        } else if (qName == "corporate-title") {
            corporateTitle = text.value();
            corporateTitleSeen = true;
        } else if (qName == "education") {
            educationPage = text.value();
        } else if (qName == "education-title") {
            educationTitle = text.value();
            educationTitleSeen = true;
        }
        return 0;
    }
    if (depth == 3 && inDigests && qName == "checksum") {
        // Stored in lower case, so two spellings of one digest that differ only in case make a
        // single entry.
        flashDigests.insert(Lower(text.value()));
        return 0;
    }
    if (depth == 3 && inDravo) {
        struct Field {
            const char* name;
            CAtlString CDRAVOIntegration::Urls::*field;
            CAtlString CDRAVOIntegration::Urls::*method;
        };
        typedef CDRAVOIntegration::Urls U;
        // Pairs each element name with the member that takes its text; a further address needs
        // just one row. Two rows also name a member for the "method" attribute.
        static const Field fields[] = {
            {"upp", &U::upp, nullptr}, {"mdp", &U::mdp, nullptr}, {"lup", &U::lup, &U::lupMethod},
            {"lst", &U::lst, &U::lstMethod}, {"dup", &U::dup, nullptr}, {"dlr", &U::dlr, nullptr},
            {"ulr", &U::ulr, nullptr}, {"mup", &U::mup, nullptr}, {"ufp", &U::ufp, nullptr},
            {"fbs", &U::fbs, nullptr}, {"srl", &U::srl, nullptr},
        };
        if (qName == "timeouts") {
            // Opens the level for depth 4, where the time-out value stands.
            inTimeouts = true;
            return 0;
        }
        for (const Field& f : fields) {
            if (qName != f.name)
                continue;
            urls.*f.field = text.value();
            if (f.method)
                urls.*f.method = attributes.GetValue("method").value();
        }
        return 0;
    }
    if (depth == 4 && inTimeouts && qName == "reqnettimeout") {
        const CAtlStringA utf8 = CGallery::UTF8XML(text.value());
        // Text that does not begin with a number gives 0; "30" gives 30, and so does "30x".
        requestTimeOut = static_cast<int32_t>(std::strtol(utf8.GetString(), nullptr, 10));
    }
    return 0;
}

// Closes what startElement opened. depth is still that of the closing element, so it is lowered
// only after the comparisons.
int GetUrlResourcesXmlHelper::endElement(const ORVELSaxString&, const ORVELSaxString&, const ORVELSaxString& qName,
                                         uint32_t, uint32_t)
{
    if (depth == 2) {
        if (qName == "teamextensions")
            inTeamExtensions = false;
        else if (qName == "flashnumerichandwriting")
            inDigests = false;
        else if (qName == "fsodravo")
            inDravo = false;
    } else if (depth == 1 && qName == "urlresources") {
        inResources = false;
    } else if (depth == 3 && qName == "timeouts") {
        inTimeouts = false;
    }
    if (depth > 0)
        --depth;
    return 0;
}

// --- RSS feed -----------------------------------------------------------------------

int GetOnlineResourcesXmlHelper::startElement(const ORVELSaxString&, const ORVELSaxString&,
                                              const ORVELSaxString& qName, const ORVELSaxAttributes& attributes,
                                              const ORVELSaxString& text, uint32_t, uint32_t)
{
    // A usable entry sits at rss 1, channel 2, item 3, then title and link at 4. Each flag is set
    // only if its parent's is, so the same names elsewhere are ignored.
    ++depth;
    if (depth == 1 && qName == "rss") {
        if (attributes.GetValue("version") != "2.0")
            return E_INVALIDARG;
        inRss = true;
    } else if (depth == 2 && inRss && qName == "channel") {
        inChannel = true;
    } else if (depth == 3 && inChannel && qName == "item") {
        inItem = true;
    } else if (depth == 4 && inItem && qName == "title") {
        // Kept with its references unresolved; BuildOnlineResourcesPage resolves them once when it
        // makes the page.
        title = text.text();
        titleSeen = true;
    } else if (depth == 4 && inItem && qName == "link") {
        link = text.text();
        linkSeen = true;
    }
    if (inChannel && qName == "ttl") {
        // RSS gives minutes.
        const int minutes = static_cast<int>(std::wcstol(text.value().GetString(), nullptr, 0));
        // Held between one minute and one day: 0 or text without a number gives 60 seconds, 30
        // gives 1800 and 5000 gives 86400.
        lifetime = minutes < 1 ? 60 : std::min(minutes, 1440) * 60;
    }
    return 0;
}

int GetOnlineResourcesXmlHelper::endElement(const ORVELSaxString&, const ORVELSaxString&, const ORVELSaxString& qName,
                                            uint32_t, uint32_t)
{
    if (depth == 3 && qName == "item") {
        // An item without both parts is dropped. An empty link is still added here and sorted out
        // later by IsWebLink.
        if (linkSeen && titleSeen) {
            LinkInfo info;
            info.link = link;
            info.title = title;
            links.Add(info);
        }
        // Without this reset, an item lacking a link would pass with the link of the item before
        // it.
        inItem = linkSeen = titleSeen = false;
    } else if (depth == 2 && qName == "channel") {
        inChannel = false;
    } else if (depth == 1 && qName == "rss") {
        inRss = false;
    }
    if (depth > 0)
        --depth;
    return 0;
}

// --- Template helpers ---------------------------------------------------------------

namespace {

// Where the first "<!-- marker" comment starts, or -1.
int FindMarkedComment(const CAtlStringA& text, const CAtlStringA& marker)
{
    const int length = text.GetLength();
    const int markerLength = marker.GetLength();
    for (int at = text.Find("<!-- "); at >= 0; at = text.Find("<!-- ", at + 1)) {
        // Too little text is left for this marker, and every later match would have less, so the
        // search ends. The 5 used below is the length of the opening "<!-- ".
        if (length - at < markerLength + 6)
            return -1;
        // Compares only the start of the comment, so a number may follow the marker. A marker that
        // begins another marker's name would match that one too.
        if (std::strncmp(text.GetString() + at + 5, marker.GetString(), static_cast<size_t>(markerLength)) == 0)
            return at;
    }
    return -1;
}

// Text made safe to stand inside an HTML element or attribute.
CAtlStringA EscapeHtml(const CAtlStringA& text)
{
    // Each character is looked at once, so the ampersands written here are not escaped again. Both
    // kinds of quote are covered because the link stands inside an attribute.
    CAtlStringA out;
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (text[i]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += text[i];
        }
    }
    return out;
}

// Accepts a link only when the scheme stands at the very start, after blanks are trimmed and case
// is ignored. Expects references already resolved, since a scheme could be written with them.
bool IsWebLink(const CAtlStringA& link)
{
    CAtlStringA lower(link);
    lower.Trim();
    lower.MakeLower();
    return lower.Find("http://") == 0 || lower.Find("https://") == 0;
}

// The feed gives the raw text between the tags, references as written:
// resolve them before escaping everything again. One not understood (no
// digits, no ';', beyond U+10FFFF, a surrogate, a control) stays as
// written, and so is shown as the feed wrote it.
CAtlStringA Unescape(const CAtlStringA& text)
{
    const char* at = text.GetString();
    const char* end = at + text.GetLength();
    std::string out;
    // The output is not scanned again, so text that looks like a reference only after resolving
    // stays text.
    while (at < end) {
        const char* next = *at == '&' ? XmlReference::Read(at, end, out, true) : nullptr;
        if (next != nullptr)
            at = next;
        else
            out += *at++;
    }
    return CAtlStringA(out.data(), static_cast<int>(out.size()));
}

} // namespace

// Puts the replacement in place of the whole first comment with this marker. Without the marker or
// a closing " -->" the text comes back unchanged; a null replacement removes the comment.
CAtlStringA ReplaceComment(const CAtlStringA& text, const CAtlStringA& marker, const char* replacement)
{
    const int at = FindMarkedComment(text, marker);
    if (at < 0)
        return text;
    for (int end = text.Find(" -->", at); end >= 0; end = text.Find(" -->", end + 1)) {
        // The index of the final ">". For a 15-letter marker at 0, the closing part begins at 20,
        // this is 23, and the text goes on from 24. An end lying before the marker's own end is
        // passed over.
        const int close = end + 3;
        if (close - at < marker.GetLength() + 6)
            continue;
        return text.Left(at) + CAtlStringA(replacement ? replacement : "") + text.Mid(close + 1);
    }
    return text;
}

bool FindCommentedNumber(const CAtlStringA& text, const CAtlStringA& marker, int& number)
{
    const int at = FindMarkedComment(text, marker);
    if (at < 0)
        return false;
    // "<!-- INSERT_SUBTITLE_HERE 3 -->" gives 3. Without a number after the marker the result is
    // false and the caller's value stays.
    return std::sscanf(text.GetString() + at + 5 + marker.GetLength(), "%d", &number) == 1;
}

// Fills the template's markers in turn; a marker the template lacks is simply skipped. Links that
// are not web links count neither in the list nor in the totals.
CAtlStringA BuildOnlineResourcesPage(const CAtlStringA& pageTemplate,
                                     const CAtlArray<GetOnlineResourcesXmlHelper::LinkInfo>& links)
{
    typedef CGalleryDisplayResources R;
    // Points into links, so that array must stay unchanged until the page is done.
    CAtlArray<const GetOnlineResourcesXmlHelper::LinkInfo*> kept;
    for (size_t i = 0; i < links.GetCount(); ++i)
        if (IsWebLink(Unescape(links[i].link)))
            kept.Add(&links[i]);
    const int count = static_cast<int>(kept.GetCount());

    CAtlStringA page(pageTemplate);
    int subtitle = 0;
    if (FindCommentedNumber(page, "INSERT_SUBTITLE_HERE", subtitle)) {
        // The template's number counts the items it already has. With 3 there and 2 kept links the
        // total is 5; with none of either, the text for no items is used.
        subtitle += count;
        CAtlString text;
        if (subtitle == 0)
            text = R::GetInstalledString(GS_NO_ITEMS);
        else if (subtitle == 1)
            text = R::GetInstalledString(GS_ONE_ITEM);
        else
            text.Format(R::GetInstalledString(GS_N_ITEMS), subtitle);
        page = ReplaceComment(page, "INSERT_SUBTITLE_HERE", CGallery::UTF8XML(text));
    }
    if (count > 0) {
        CAtlStringA number;
        number.Format("%d", count);
        page = ReplaceComment(page, "INSERT_MYRESOURCES_COUNT_HERE", number);
        CAtlStringA list("<ul>\r\n");
        for (size_t i = 0; i < kept.GetCount(); ++i) {
            const GetOnlineResourcesXmlHelper::LinkInfo* info = kept[i];
            CAtlStringA item;
            // References are resolved first and the result escaped, so an ampersand the feed wrote
            // as a reference is not escaped twice.
            item.Format("<li><a href=\"%s\" target=\"_blank\">%s</a></li>\r\n",
                        EscapeHtml(Unescape(info->link).Trim()).GetString(),
                        EscapeHtml(Unescape(info->title)).GetString());
            list += item;
        }
        list += "</ul>\r\n";
        // Titles and links cannot bring in a marker of their own, because EscapeHtml has turned
        // every "<" into a reference before the next replacement searches the page.
        page = ReplaceComment(page, "INSERT_MYRESOURCES_HERE", list);
        page = ReplaceComment(page, "MYRESOURCES_START", "");
    } else {
        page = ReplaceComment(page, "INSERT_MYRESOURCES_HERE",
                              CGallery::UTF8XML(R::GetInstalledString(GS_ADMIN_CAN_ADD_LINKS)));
        // Removed before the section is hidden below: if left inside it, this comment's own end
        // would close the hiding comment too early.
        page = ReplaceComment(page, "INSERT_MYRESOURCES_COUNT_HERE", "");
        // The two markers become the start and end of one HTML comment, which hides everything
        // between them when there are no links.
        page = ReplaceComment(page, "MYRESOURCES_START", "<!-- ");
        page = ReplaceComment(page, "MYRESOURCES_END", " -->");
    }
    return page;
}

// Gives CGalleryOnlineResources::Initialize the address of its template. The placeholders are
// filled on each call, so a changed language takes effect with the next build.
CAtlString CGallery::GetOrvelOnlineResourcesURL()
{
    CUrlResources* resources = CUrlResources::instance();
    CAtlString url = CUrlResources::IsEducationInstallation() ? resources->getTeamExtensionsUrlEducation()
                                                               : resources->getTeamExtensionsUrlCorporate();
    url.Replace(L"%LANG%", CGallery::GetCurrentLanguage());
    url.Replace(L"%VER%", CGallery::GetExecutingProgramVersion());
    return url;
}
