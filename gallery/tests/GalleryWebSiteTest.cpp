// Bookmarked web sites: their preference keys in both scopes, the metadata
// title, favicons fetched over plain HTTP from the site's own host and port
// and refreshed when a day old, and the collection's add and erase.
#include "../../platform/tests/SettingsSandbox.h"

#include "GalleryTestSupport.h"
#include "LoopbackHttpServer.h"

#include "GalleryWebSite.h"
#include "Preference.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utime.h>

namespace {

// Builds the full key for one site: "maps" becomes the gallery's PreferencesPath followed by
// \WebSites\maps. The tests write and read back through it, so both sides agree on the location.
CAtlString SiteKey(const wchar_t* identifier)
{
    return CAtlString(CGallery::PreferencesPath) + L"\\WebSites\\" + identifier;
}

// A null title or url leaves that value unwritten rather than writing it empty, which is how the
// tests make incomplete sites.
void WriteSite(int scope, const wchar_t* identifier, const wchar_t* title, const wchar_t* url)
{
    if (title)
        WritePreferenceString(scope, SiteKey(identifier), L"Title", title, CGallery::PreferenceFile);
    if (url)
        WritePreferenceString(scope, SiteKey(identifier), L"Url", url, CGallery::PreferenceFile);
}

// Looks for the identifier among the names listed under the WebSites key, so the answer does not
// depend on which values the site has.
bool HasSiteKey(int scope, const wchar_t* identifier)
{
    CAtlArray<CAtlString> names;
    ListPreferences(scope, CAtlString(CGallery::PreferencesPath) + L"\\WebSites", names, CGallery::PreferenceFile);
    for (size_t i = 0; i < names.GetCount(); ++i)
        if (names[i] == identifier)
            return true;
    return false;
}

// Creates missing parent folders, then writes the bytes. A non-zero ageSeconds moves the file's
// times that far into the past; zero leaves it as just written. The ASSERT macros need a void
// function, and a failure here ends only this helper, not the test that called it.
void WriteFile(const QString& path, const QByteArray& bytes, qint64 ageSeconds = 0)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before utime(): bytes flushed later would set the modification time back to now and
    // undo the ageing.
    file.close();
    if (ageSeconds) {
        const time_t when = time(nullptr) - ageSeconds;
        struct utimbuf times = {when, when};
        ASSERT_EQ(0, utime(path.toUtf8().constData(), &times));
    }
}

// The cache file expected for a site: "gone" gives gone_favicon.ico in the gallery's cache folder.
// Tests plant icons here beforehand and read the results from it.
QString FaviconOf(const wchar_t* identifier)
{
    return QString(CGallery::GetCacheFolderPath().CreateFilePath(CAtlString(identifier) + L"_favicon.ico")
                       .GetFilePathString());
}

// Asks for a temporary file name and keeps only its folder, so the answer follows whatever
// temporary directory is set at that moment.
QString TempIconFolder()
{
    return QFileInfo(QString(COrvelFilePath::CreateTempFileName(L".ico").GetFilePathString())).path();
}

// The folder is looked up again on each call, so two counts compare only if the temporary
// directory setting stayed the same between them.
int IconsInTempFolder()
{
    return QDir(TempIconFolder()).entryList({QStringLiteral("*.ico")}, QDir::Files).size();
}

// The site collection is one shared instance that outlives each test, so the destructor empties
// it. That runs before any member is destroyed, while the sandboxed settings and home folder still
// exist.
class WebSites : public ::testing::Test
{
protected:
    WebSites() : home(scratch.path())
    {
        EnsureGuiApplication();
        CGallery::RegisterObserver(&observer);
    }
    ~WebSites() override
    {
        // Unregistered before the clean-up, so the erasures below do not reach the observer and no
        // pointer to it remains once it is destroyed.
        CGallery::UnregisterObserver(&observer);
        auto sites = CGalleryWebSiteCollection::instance();
        // begin() is asked for again on every round because erase() changes the collection; an
        // iterator kept across the call might no longer be valid.
        while (sites->begin() != sites->end())
            sites->erase(*sites->begin());
    }
    std::vector<std::wstring> Titles()
    {
        std::vector<std::wstring> titles;
        auto sites = CGalleryWebSiteCollection::instance();
        for (auto it = sites->begin(); it != sites->end(); ++it)
            titles.push_back(std::wstring((*it)->GetTitle().GetString()));
        return titles;
    }

    // Declaration order matters: home is built from scratch.path(), so scratch must come first.
    // Destruction runs in reverse and removes the folder last.
    QTemporaryDir scratch;
    ScopedHome home;
    SettingsSandbox sandbox;
    RecordingObserver observer;
    // Answers every favicon request with the requested path as its body.
    LoopbackHttpServer server{
        [](const LoopbackRequest& request) { return LoopbackReply::Make(200, "icon:" + request.target); }};
};

} // namespace

TEST(WebSiteFavicon, TheAddressIsPlainHttpToTheSitesHostAndPort)
{
    struct Case {
        const wchar_t* site;
        const wchar_t* favicon;
    };
    // Path and query are dropped and an explicit port is kept, even 8443 from an https address.
    // The https site without a port yields an address without one, which means HTTP's default 80,
    // not 443.
    const Case cases[] = {
        {L"http://example.org:8080/maps/index.html?x=1", L"http://example.org:8080/favicon.ico"},
        {L"http://example.org/maps", L"http://example.org/favicon.ico"},
        {L"https://secure.example.org/login", L"http://secure.example.org/favicon.ico"},
        {L"https://secure.example.org:8443/", L"http://secure.example.org:8443/favicon.ico"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.favicon), std::wstring(CGalleryWebSite::FaviconAddress(c.site).GetString()))
            << QString::fromWCharArray(c.site).toStdString();
}

TEST(WebSiteInstances, ABadOutPointerIsRefused)
{
    EXPECT_EQ(E_POINTER, CGalleryWebSite::CreateInstance(nullptr));
    CGalleryWebSite* site = nullptr;
    ASSERT_EQ(S_OK, CGalleryWebSite::CreateInstance(&site));
    EXPECT_EQ(GOT_WebSite, site->GetType());
    EXPECT_EQ(-1, site->GetScope());
    EXPECT_FALSE(site->HasFavicon());
    // The out pointer must point to a null pointer. Passing a copy that is already set shows the
    // refusal, while site itself stays available for DeleteInstance().
    CGalleryWebSite* occupied = site;
    EXPECT_EQ(E_POINTER, CGalleryWebSite::CreateInstance(&occupied));
    CGalleryWebSite::DeleteInstance(&site);
    EXPECT_EQ(nullptr, site);
    CGalleryWebSite::DeleteInstance(&site); // null is ignored
}

TEST_F(WebSites, BothScopesLoadIncompleteSitesAreSkippedAndMetadataGivesTheTitle)
{
    const QString lom = scratch.path() + QStringLiteral("/site-lom.xml");
    WriteFile(lom, "<lom:lom><lom:general><lom:title><lom:string language=\"en\">Atlas of Rivers</lom:string>"
                   "</lom:title></lom:general></lom:lom>");
    const QString broken = scratch.path() + QStringLiteral("/broken.xml");
    WriteFile(broken, "<lom:lom><unclosed>");
    const CAtlString base(server.url("").constData());

    // "shared" exists in both scopes and must load as two separate sites; neither copy hides the
    // other. "nourl", "badmeta" and "notitle" each lack an address or a title, so three of the six
    // sites remain.
    WriteSite(PREFERENCE_SCOPE_SYSTEM, L"shared", L"School site", base + L"/school");
    WriteSite(PREFERENCE_SCOPE_SYSTEM, L"nourl", L"No address", nullptr);
    WriteSite(PREFERENCE_SCOPE_USER, L"shared", L"Own copy", base + L"/own");
    WriteSite(PREFERENCE_SCOPE_USER, L"rivers", nullptr, base + L"/rivers");
    // The value holds the path of the metadata file. No Title is written for this site, so "Atlas
    // of Rivers" can only come from that file.
    WritePreferenceString(PREFERENCE_SCOPE_USER, SiteKey(L"rivers"), L"MetadataXml", CAtlString(lom),
                          CGallery::PreferenceFile);
    WriteSite(PREFERENCE_SCOPE_USER, L"badmeta", nullptr, base + L"/bad");
    WritePreferenceString(PREFERENCE_SCOPE_USER, SiteKey(L"badmeta"), L"MetadataXml", CAtlString(broken),
                          CGallery::PreferenceFile);
    WriteSite(PREFERENCE_SCOPE_USER, L"notitle", nullptr, base + L"/notitle");

    CGalleryWebSiteCollection::instance()->LoadSites();
    const std::vector<std::wstring> titles = Titles();
    ASSERT_EQ(3u, titles.size());
    // System scope first, then the user's, each in the order listed.
    EXPECT_EQ(L"School site", titles[0]);
    EXPECT_EQ(L"Atlas of Rivers", titles[1]);
    EXPECT_EQ(L"Own copy", titles[2]);
    // Loading tells nobody and fetches nothing while the gallery lock may be held.
    EXPECT_TRUE(observer.calls.empty());
    EXPECT_TRUE(server.requests().empty());
    auto it = CGalleryWebSiteCollection::instance()->begin();
    // Each following line advances the same iterator before reading it, so these three checks
    // depend on their order: one system site, then two user sites.
    EXPECT_EQ(0, (*it)->GetScope());
    EXPECT_EQ(1, (*++it)->GetScope());
    EXPECT_EQ(1, (*++it)->GetScope());
}

TEST_F(WebSites, AFaviconIsRefetchedOnlyWhenADayOld)
{
    const CAtlString base(server.url("").constData());
    WriteSite(PREFERENCE_SCOPE_USER, L"fresh", L"Fresh", base + L"/a");
    WriteSite(PREFERENCE_SCOPE_USER, L"old", L"Old", base + L"/b");
    WriteSite(PREFERENCE_SCOPE_USER, L"none", L"None", base + L"/c");
    // The limit is 24 hours, 86400 seconds: 23 * 3600 = 82800 stays below it and 25 * 3600 = 90000
    // lies above. The site "none" gets no file at all, which also calls for a fetch.
    WriteFile(FaviconOf(L"fresh"), "kept", 23 * 3600);
    WriteFile(FaviconOf(L"old"), "stale", 25 * 3600);

    auto sites = CGalleryWebSiteCollection::instance();
    sites->LoadSites();
    sites->DownloadStaleFavicons();

    EXPECT_EQ("kept", ReadBytes(FaviconOf(L"fresh")));
    // The server echoes the requested path, so this body shows that /favicon.ico was asked for and
    // not the site's own /b.
    EXPECT_EQ("icon:/favicon.ico", ReadBytes(FaviconOf(L"old")));
    EXPECT_EQ("icon:/favicon.ico", ReadBytes(FaviconOf(L"none")));
    // One request each for "old" and "none"; a third would mean the fresh icon had been fetched
    // too.
    EXPECT_EQ(2u, server.requests().size());
    for (auto it = sites->begin(); it != sites->end(); ++it)
        EXPECT_TRUE((*it)->HasFavicon()) << QString((*it)->GetTitle()).toStdString();
}

TEST_F(WebSites, AFailedFetchKeepsTheOldFaviconAndLeavesNoTemporaryFile)
{
    CGalleryWebSite* site = new CGalleryWebSite;
    site->SetScope(PREFERENCE_SCOPE_USER);
    site->SetIdentifier(L"gone");
    WriteFile(FaviconOf(L"gone"), "previous");
    auto sites = CGalleryWebSiteCollection::instance();
    sites->push_back(site);
    // The site has no address yet, so the icon can only be the file planted above.
    EXPECT_TRUE(site->HasFavicon());

    // A temporary folder of this test's own: tests running beside it write
    // icons of their own into the shared one.
    const QString temp = scratch.path() + QStringLiteral("/temp/");
    QDir().mkpath(temp);
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(temp)));
    // The destructor resets the process-wide setting however the test ends, including on a failed
    // assertion, and before the fixture removes the scratch folder.
    struct Restore {
        ~Restore() { COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString())); }
    } restore;
    // Counted after the redirection; a count from the earlier folder could not be compared with
    // the one at the end.
    const int before = IconsInTempFolder();
    EXPECT_EQ(QDir::cleanPath(temp), QDir::cleanPath(TempIconFolder()));
    // A port nobody listens on, then a site that answers 404.
    site->SetTitleAndUrl(L"Gone", L"http://127.0.0.1:1/");
    EXPECT_FALSE(QFile::exists(FaviconOf(L"gone"))); // a changed address drops the old icon first
    WriteFile(FaviconOf(L"gone"), "previous");
    site->LocateFavicon();
    LoopbackHttpServer refusing([](const LoopbackRequest&) { return LoopbackReply::Make(404, "no"); });
    site->SetTitleAndUrl(L"Gone", CAtlString(refusing.url("/").constData()));
    // The address change removed the icon again, and the 404 reply's body "no" was not stored in
    // its place.
    EXPECT_FALSE(site->HasFavicon());
    // Put back once more, so that this time DownloadFavicon() fails with an old icon present that
    // it could lose.
    WriteFile(FaviconOf(L"gone"), "previous");
    site->DownloadFavicon();
    EXPECT_EQ("previous", ReadBytes(FaviconOf(L"gone")));
    EXPECT_EQ(before, IconsInTempFolder());
}

TEST_F(WebSites, AddingSavesFetchesAndNotifiesAndErasingUndoesAll)
{
    const CAtlString url = CAtlString(server.url("/maps").constData());
    CGalleryWebSite* site = new CGalleryWebSite;
    site->SetScope(PREFERENCE_SCOPE_USER);
    site->SetIdentifier(L"maps");
    site->SetTitleAndUrl(L"Maps", url);
    auto sites = CGalleryWebSiteCollection::instance();
    // Cleared just before the site is listed, so the counts below start at push_back(): 1 for
    // adding, 2 after the title change, 3 after erasing.
    observer.calls.clear();
    sites->push_back(site);
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Added, observer.calls[0].first);
    EXPECT_TRUE(site->HasFavicon());
    EXPECT_TRUE(HasSiteKey(PREFERENCE_SCOPE_USER, L"maps"));
    unsigned long status = 99;
    EXPECT_EQ(url, GetPreferenceString(PREFERENCE_SCOPE_USER, SiteKey(L"maps"), L"Url", CAtlString(), &status,
                                       CGallery::PreferenceFile));

    // On a listed site the setter alone both saves the new title and notifies; no separate save
    // call is needed.
    site->SetTitle(L"City maps");
    ASSERT_EQ(2u, observer.calls.size());
    EXPECT_EQ(GN_Changed, observer.calls[1].first);
    EXPECT_EQ(CAtlString(L"City maps"), GetPreferenceString(PREFERENCE_SCOPE_USER, SiteKey(L"maps"), L"Title",
                                                            CAtlString(), &status, CGallery::PreferenceFile));

    // Not listed: nothing happens.
    CGalleryWebSite stranger(CAtlString(L"Stranger"), PREFERENCE_SCOPE_USER);
    sites->erase(&stranger);
    EXPECT_EQ(2u, observer.calls.size());

    sites->erase(site);
    ASSERT_EQ(3u, observer.calls.size());
    EXPECT_EQ(GN_Removed, observer.calls[2].first);
    EXPECT_FALSE(HasSiteKey(PREFERENCE_SCOPE_USER, L"maps"));
    EXPECT_FALSE(QFile::exists(FaviconOf(L"maps")));
    EXPECT_TRUE(Titles().empty());
}

TEST_F(WebSites, ASiteWithoutScopeIsNeverWrittenOrDeleted)
{
    // The stored site has the same identifier as the object below, so a stray write or delete
    // would show up as a changed or missing title.
    WriteSite(PREFERENCE_SCOPE_USER, L"kept", L"Kept", L"http://example.org/");
    CGalleryWebSite site;
    site.SetIdentifier(L"kept");
    site.SetScope(-1);
    site.SetTitle(L"Overwritten?");
    site.SaveSettings(true);
    site.DeleteSettings();
    EXPECT_TRUE(observer.calls.empty());
    unsigned long status = 99;
    EXPECT_EQ(CAtlString(L"Kept"), GetPreferenceString(PREFERENCE_SCOPE_USER, SiteKey(L"kept"), L"Title",
                                                       CAtlString(), &status, CGallery::PreferenceFile));
    // Loading is refused for scope -1 even though a site with this identifier exists in the user
    // scope.
    EXPECT_FALSE(site.LoadSettings(-1, L"kept"));
}
