// The online addresses: the url-resources file read from a loopback server
// and from text, its failures and what is remembered; the RSS feed; the
// template helpers and the online-resources page, whose feed links and
// titles are escaped and limited to web addresses.
#include "FlashCtrl.h"
#include "Gallery.h"
#include "GalleryOnlinePortal.h"
#include "GalleryOnlineResources.h"
#include "GalleryTestSupport.h"
#include "LoopbackHttpServer.h"
#include "Preference.h"

#include "../../platform/tests/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include <sys/stat.h>
#include <zlib.h>

#include <string>

namespace {

// A fresh object each time, since the process-wide one loads once.
struct Resources : CUrlResources {
};

// Runs a handler over text in memory. The result carries the handler's own refusal, such as
// E_INVALIDARG for a wrong version, besides errors in the XML.
template <typename Handler>
HRESULT Parse(const char* xml, Handler& handler)
{
    return ORVELSax::ReadXml(xml, static_cast<uint32_t>(std::strlen(xml)), &handler);
}

// Takes the length from the string itself, so a zero byte inside the text would not cut it short.
std::string Narrow(const CAtlStringA& text)
{
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// A printf format: %s takes the timeout, and each %% comes out as a single %, so the search
// address reads %SEARCH%. The two checksums differ only in case, and the second onlinemarketplace
// sits inside another element, to show that depth matters.
const char kResources[] =
    "<?xml version=\"1.0\"?>\n"
    "<urlresources version=\"0.1\">\n"
    " <teamextensions><corporate>https://c.example/page</corporate>"
    "<corporate-title>Corporate &amp; Co</corporate-title><education>https://e.example/page</education>"
    "</teamextensions>\n"
    " <onlinemarketplace>https://store.example/</onlinemarketplace>\n"
    " <dravosearch>https://share.example/find?q=%%SEARCH%%</dravosearch>\n"
    " <flashnumerichandwriting><checksum>ABCDEF0123456789ABCDEF0123456789</checksum>"
    "<checksum>abcdef0123456789abcdef0123456789</checksum></flashnumerichandwriting>\n"
    " <fsodravo><upp>u1</upp><lup method=\"POST\">u2</lup><srl>u3</srl>"
    "<timeouts><reqnettimeout>%s</reqnettimeout></timeouts></fsodravo>\n"
    " <other><onlinemarketplace>https://ignored.example/</onlinemarketplace></other>\n"
    "</urlresources>\n";

// The timeout is text rather than a number so that a test can pass a word. The filled format has
// to fit the buffer with its terminator, because snprintf cuts off what is longer.
std::string ResourcesFile(const char* timeout = "1500")
{
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, kResources, timeout);
    return buffer;
}

// --- Url-resources file ---------------------------------------------------------------

TEST(GalleryUrlResourcesFile, WhatItSaysIsRead)
{
    GetUrlResourcesXmlHelper parsed;
    ASSERT_EQ(S_OK, Parse(ResourcesFile().c_str(), parsed));
    EXPECT_EQ(std::wstring(L"https://c.example/page"), WideOf(parsed.corporatePage));
    EXPECT_EQ(std::wstring(L"Corporate & Co"), WideOf(parsed.corporateTitle));
    // The flags tell a title that is absent from one that is present but empty.
    EXPECT_TRUE(parsed.corporateTitleSeen);
    EXPECT_FALSE(parsed.educationTitleSeen);
    EXPECT_EQ(std::wstring(L"https://store.example/"), WideOf(parsed.storeAddress)); // not the nested one
    EXPECT_EQ(std::wstring(L"https://share.example/find?q=%SEARCH%"), WideOf(parsed.searchTemplate));
    // Stored in lower case, once.
    ASSERT_EQ(1u, parsed.flashDigests.size());
    EXPECT_EQ(std::wstring(L"abcdef0123456789abcdef0123456789"), WideOf(*parsed.flashDigests.begin()));
    EXPECT_EQ(std::wstring(L"u1"), WideOf(parsed.urls.upp));
    EXPECT_EQ(std::wstring(L"u2"), WideOf(parsed.urls.lup));
    EXPECT_EQ(std::wstring(L"POST"), WideOf(parsed.urls.lupMethod));
    // Only lup has a method attribute in the file; an address without one leaves its method empty.
    EXPECT_TRUE(parsed.urls.lstMethod.IsEmpty());
    EXPECT_EQ(std::wstring(L"u3"), WideOf(parsed.urls.srl));
    EXPECT_EQ(1500, parsed.requestTimeOut);
}

TEST(GalleryUrlResourcesFile, BadVersionsRootsAndNumbers)
{
    GetUrlResourcesXmlHelper fresh;
    // The value that applies when a file gives no timeout.
    EXPECT_EQ(36000000, fresh.requestTimeOut);
    EXPECT_TRUE(fresh.flashDigests.empty()); // no built-in digests here
    struct Case {
        const char* xml;
        HRESULT result;
    };
    // A wrong or missing version is an error. An unknown root is not: the parse succeeds, but the
    // address inside it is not taken.
    const Case cases[] = {
        {"<urlresources version=\"0.2\"><onlinemarketplace>x</onlinemarketplace></urlresources>", E_INVALIDARG},
        {"<urlresources><onlinemarketplace>x</onlinemarketplace></urlresources>", E_INVALIDARG},
        {"<resources version=\"0.1\"><onlinemarketplace>x</onlinemarketplace></resources>", S_OK},
    };
    for (const Case& c : cases) {
        GetUrlResourcesXmlHelper parsed;
        EXPECT_EQ(c.result, Parse(c.xml, parsed)) << c.xml;
        EXPECT_TRUE(parsed.storeAddress.IsEmpty()) << c.xml;
    }
    GetUrlResourcesXmlHelper parsed;
    ASSERT_EQ(S_OK, Parse(ResourcesFile("soon").c_str(), parsed));
    // A timeout that is not a number becomes 0 and does not leave the default of 36000000 in
    // place.
    EXPECT_EQ(0, parsed.requestTimeOut);
}

// --- Loading ------------------------------------------------------------------------

class GalleryUrlResourcesLoad : public ::testing::Test
{
protected:
    void SetUp() override { EnsureGuiApplication(); }
    // The digests are held outside the fixture, so they are emptied after each test to keep one
    // test's file from showing in the next.
    void TearDown() override { SetFlashNumericHandwritingChecksums(std::set<CAtlString>()); }
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on and is reported
    // as failed.
    void Setting(int scope, const wchar_t* name, const QByteArray& value)
    {
        ASSERT_EQ(PREFERENCE_OK, WritePreferenceString(scope, CGallery::PreferencesPath, name,
                                                       CAtlString(QString(value).toStdWString().c_str()),
                                                       CGallery::PreferenceFile));
    }
    // The status is not looked at: a setting that is absent reads as the empty default passed
    // here.
    CAtlString Read(int scope, const wchar_t* name)
    {
        unsigned long status = 0;
        return GetPreferenceString(scope, CGallery::PreferencesPath, name, CAtlString(), &status,
                                   CGallery::PreferenceFile);
    }

    SettingsSandbox sandbox;
};

TEST_F(GalleryUrlResourcesLoad, TheBuiltInAddressIsReadOnceAndRemembered)
{
    const std::string body = ResourcesFile();
    // The handler refers to body, which is declared before the server and so outlives it.
    LoopbackHttpServer server([&](const LoopbackRequest&) { return LoopbackReply::Make(200, body.c_str()); });
    // The built-in store host points at the loopback server.
    Setting(PREFERENCE_SCOPE_USER, L"StoreHost", server.url(""));
    Resources resources;
    EXPECT_EQ(S_OK, resources.loadUrls(false));
    EXPECT_TRUE(resources.IsLoaded());
    ASSERT_EQ(1u, server.requests().size());
    // The setting supplies only the host; the file name is added by the loading code.
    EXPECT_EQ(QByteArray("/onlinemarketplace.xml"), server.requests()[0].target);
    EXPECT_EQ(std::wstring(L"https://store.example/"), WideOf(resources.getOnlineMarketplaceUrl()));
    // The host was set in the user scope, but the address that was read is remembered in the
    // system scope.
    EXPECT_EQ(std::wstring(L"https://store.example/"), WideOf(Read(PREFERENCE_SCOPE_SYSTEM, L"OnlineMarketplace")));
    // The search text is percent-encoded before it replaces %SEARCH%, so "a b" becomes a%20b.
    EXPECT_EQ(std::wstring(L"https://share.example/find?q=a%20b"), WideOf(resources.getDRAVOSearchUrl(L"a b")));
    // Loading also passes the service addresses and timeouts on to CDRAVOIntegration, where they
    // are read without the resources object.
    EXPECT_EQ(std::wstring(L"u2"), WideOf(CDRAVOIntegration::GetUrls().lup));
    EXPECT_EQ(1500, CDRAVOIntegration::GetTimeOuts().requestNetwork);
    CAtlString title;
    EXPECT_TRUE(resources.getOnlineResourcesTitle(title)); // no education extension
    EXPECT_EQ(std::wstring(L"Corporate & Co"), WideOf(title));
    // Loaded: no second download.
    EXPECT_EQ(S_OK, resources.loadUrls(false));
    EXPECT_EQ(1u, server.requests().size());
}

// A machine where the maker's gallery host is registered as team content
// (an extension is registered under its domain) is an education one: the
// page and title of the education version are taken.
TEST_F(GalleryUrlResourcesLoad, AnEducationInstallationTakesTheEducationPageAndTitle)
{
    std::string body = ResourcesFile();
    // Replacing zero characters is an insertion: the title goes in just before the closing tag.
    // The corporate title stays in the file, so the test shows which of the two is chosen.
    body.replace(body.find("</teamextensions>"), 0, "<education-title>School</education-title>");
    LoopbackHttpServer server([&](const LoopbackRequest&) { return LoopbackReply::Make(200, body.c_str()); });
    Setting(PREFERENCE_SCOPE_USER, L"StoreHost", server.url(""));
    Setting(PREFERENCE_SCOPE_USER, L"GalleryHost", "gallery.example");
    // The registration alone decides. The key ends in the same name as the GalleryHost setting,
    // and the manifest path need not lead to a file.
    ASSERT_EQ(PREFERENCE_OK, WritePreferenceString(PREFERENCE_SCOPE_SYSTEM,
                                                   CAtlString(CGallery::PreferencesPath) + L"\\TeamContent\\gallery.example",
                                                   L"ImsManifestXml", CAtlString(L"/nowhere/imsmanifest.xml"),
                                                   CGallery::PreferenceFile));
    Resources resources;
    ASSERT_EQ(S_OK, resources.loadUrls(false));
    CAtlString title;
    EXPECT_TRUE(resources.getOnlineResourcesTitle(title));
    EXPECT_EQ(std::wstring(L"School"), WideOf(title));
    EXPECT_TRUE(CUrlResources::IsEducationInstallation());
    // A host's name is the same host whatever its letters' case.
    Setting(PREFERENCE_SCOPE_USER, L"GalleryHost", "Gallery.Example");
    EXPECT_TRUE(CUrlResources::IsEducationInstallation());
}

TEST_F(GalleryUrlResourcesLoad, FailuresFallBackToWhatWasRemembered)
{
    // One path answers with a version that is refused, and every other request gets a 404. The
    // three blocks below share this server and the remembered address, but each uses a fresh
    // object.
    LoopbackHttpServer server([&](const LoopbackRequest& request) {
        if (request.target == "/bad-version.xml")
            return LoopbackReply::Make(200, "<urlresources version=\"9\"><onlinemarketplace>new</onlinemarketplace>"
                                            "</urlresources>");
        return LoopbackReply::Make(404, "gone");
    });
    Setting(PREFERENCE_SCOPE_USER, L"StoreHost", server.url(""));
    Setting(PREFERENCE_SCOPE_SYSTEM, L"OnlineMarketplace", "https://remembered.example/");
    {
        Resources resources;
        EXPECT_TRUE(FAILED(resources.loadUrls(false)));
        EXPECT_FALSE(resources.IsLoaded());
        EXPECT_EQ(std::wstring(L"https://remembered.example/"), WideOf(resources.getOnlineMarketplaceUrl()));
        // No search address was remembered, so the built-in template is used, with the search text
        // and the language filled in.
        const std::wstring search = WideOf(resources.getDRAVOSearchUrl(L"x"));
        EXPECT_NE(std::wstring::npos, search.find(L"/search.html?q=x&lang=en")) << search; // the default
    }
    {
        // An override that fails blanks the four addresses.
        Setting(PREFERENCE_SCOPE_USER, L"OnlineMarketplaceUrlOverride", server.url("/missing.xml"));
        Resources resources;
        EXPECT_TRUE(FAILED(resources.loadUrls(false)));
        EXPECT_EQ(std::wstring(L"about:blank"), WideOf(resources.getOnlineMarketplaceUrl()));
        EXPECT_EQ(std::wstring(L"about:blank"), WideOf(resources.getTeamExtensionsUrlEducation()));
        EXPECT_EQ(std::wstring(L"about:blank"), WideOf(resources.getDRAVOSearchUrl(L"x")));
    }
    {
        // A wrong version: nothing is taken and nothing remembered.
        Setting(PREFERENCE_SCOPE_USER, L"OnlineMarketplaceUrlOverride", server.url("/bad-version.xml"));
        Resources resources;
        EXPECT_EQ(E_INVALIDARG, resources.loadUrls(false));
        // The file arrived but was refused, so the address is empty here, not about:blank as after
        // a failed download.
        EXPECT_TRUE(resources.getOnlineMarketplaceUrl().IsEmpty());
        EXPECT_EQ(std::wstring(L"https://remembered.example/"), WideOf(Read(PREFERENCE_SCOPE_SYSTEM, L"OnlineMarketplace")));
        // With an override, success never counts as loaded either.
        EXPECT_FALSE(resources.IsLoaded());
    }
}

// Compresses in one call. The output buffer has to hold the whole result from the start, because
// Z_FINISH returns Z_STREAM_END only if everything fitted.
QByteArray Gzipped(const std::string& text)
{
    z_stream stream{};
    // In zlib, 15 is the largest window and adding 16 asks for a gzip header and trailer in place
    // of the zlib ones.
    EXPECT_EQ(Z_OK, deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY));
    QByteArray out(int(deflateBound(&stream, uLong(text.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
    // The buffer was sized for the worst case; only the bytes written are kept, so no padding
    // follows the gzip trailer.
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

TEST_F(GalleryUrlResourcesLoad, AGzipCompressedReplyIsInflatedAndRead)
{
    const QByteArray body = Gzipped(ResourcesFile());
    LoopbackHttpServer server([&](const LoopbackRequest&) { return LoopbackReply::Make(200, body); });
    struct Case {
        const char* overridePath; // empty: the built-in address
        bool loaded;
    };
    // Both replies are read in full, but only the one from the built-in address makes the object
    // count as loaded.
    const Case cases[] = {{"", true}, {"/resources.xml.gz", false}};
    Setting(PREFERENCE_SCOPE_USER, L"StoreHost", server.url(""));
    for (const Case& c : cases) {
        Setting(PREFERENCE_SCOPE_USER, L"OnlineMarketplaceUrlOverride", *c.overridePath ? server.url(c.overridePath) : "");
        Resources resources;
        EXPECT_EQ(S_OK, resources.loadUrls(false)) << c.overridePath;
        EXPECT_EQ(c.loaded, resources.IsLoaded()) << c.overridePath;
        EXPECT_EQ(std::wstring(L"https://store.example/"), WideOf(resources.getOnlineMarketplaceUrl())) << c.overridePath;
        EXPECT_EQ(1500, CDRAVOIntegration::GetTimeOuts().requestNetwork) << c.overridePath;
    }
    // One request for each pass: a new Resources object knows nothing of the download before it.
    ASSERT_EQ(2u, server.requests().size());
    EXPECT_EQ(QByteArray("/resources.xml.gz"), server.requests()[1].target);
}

// An empty and a null search text are treated alike, and instance() hands out the same object on
// each call.
TEST(GalleryUrlResources, TheSearchAddressOfAnEmptySearchIsBlank)
{
    EXPECT_EQ(std::wstring(L"about:blank"), WideOf(CUrlResources::instance()->getDRAVOSearchUrl(L"")));
    EXPECT_EQ(std::wstring(L"about:blank"), WideOf(CUrlResources::instance()->getDRAVOSearchUrl(nullptr)));
    EXPECT_EQ(CUrlResources::instance(), CUrlResources::instance());
}

// --- RSS feed -----------------------------------------------------------------------

TEST(GalleryOnlineResourcesFeed, ItemsWithLinkAndTitleAndTheLifetime)
{
    GetOnlineResourcesXmlHelper feed;
    ASSERT_EQ(S_OK, Parse("<rss version=\"2.0\"><channel><title>Feed</title>"
                          "<item><title>One &amp; only</title><link>https://one.example/?a=1&amp;b=2</link></item>"
                          "<item><title>No link</title></item>"
                          "<item><link>https://three.example/</link><title>Three</title></item>"
                          "</channel></rss>",
                          feed));
    // The middle item has no link and is dropped. The order of link and title within an item makes
    // no difference.
    ASSERT_EQ(2u, feed.links.GetCount());
    // The parser keeps references such as &amp; undecoded. Decoding is left to
    // BuildOnlineResourcesPage, so it happens only once.
    EXPECT_EQ("One &amp; only", Narrow(feed.links[0].title)); // as written
    EXPECT_EQ("https://one.example/?a=1&amp;b=2", Narrow(feed.links[0].link));
    EXPECT_EQ("Three", Narrow(feed.links[1].title));
    // The lifetime of a feed that has no ttl element.
    EXPECT_EQ(1440, feed.lifetime);

    struct Case {
        const char* ttl;
        int lifetime;
    };
    // The ttl is in minutes and the lifetime in seconds, held between 60 and 86400. So 5 gives
    // 300, 0x10 is read as 16 and gives 960, and 5000 would give 300000 but is cut to 86400. Both
    // 0 and a word end at the lower limit.
    const Case cases[] = {{"0", 60}, {"5", 300}, {"5000", 86400}, {"0x10", 960}, {"soon", 60}};
    for (const Case& c : cases) {
        GetOnlineResourcesXmlHelper timed;
        const std::string xml = std::string("<rss version=\"2.0\"><channel><ttl>") + c.ttl + "</ttl></channel></rss>";
        ASSERT_EQ(S_OK, Parse(xml.c_str(), timed));
        EXPECT_EQ(c.lifetime, timed.lifetime) << c.ttl;
    }
    // Any other version is refused outright, even when the feed is well formed.
    GetOnlineResourcesXmlHelper wrong;
    EXPECT_EQ(E_INVALIDARG, Parse("<rss version=\"0.91\"><channel/></rss>", wrong));
}

// --- Template and page --------------------------------------------------------------

TEST(GalleryOnlineResourcesPage, CommentsAreReplacedAndNumbersFound)
{
    struct Case {
        const char* text;
        const char* result;
    };
    // Only the first comment that starts with the mark is replaced, together with whatever else it
    // holds up to its end. Text without a complete match comes back unchanged.
    const Case cases[] = {
        {"a<!-- MARK -->b", "aXb"},
        {"a<!-- MARK and more -->b<!-- MARK -->c", "aXb<!-- MARK -->c"},
        {"a<!--MARK -->b", "a<!--MARK -->b"},      // the blank is needed
        {"a<!-- MARK b", "a<!-- MARK b"},          // no end
        {"a<!-- OTHER --><!-- MARK -->", "a<!-- OTHER -->X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.result), Narrow(ReplaceComment(c.text, "MARK", "X"))) << c.text;
    int number = 0;
    // Blanks between the mark and the number are skipped. A comment with no number in it counts as
    // not found, the same as no comment at all.
    EXPECT_TRUE(FindCommentedNumber("x<!-- COUNT  5 -->", "COUNT", number));
    EXPECT_EQ(5, number);
    EXPECT_FALSE(FindCommentedNumber("x<!-- COUNT none -->", "COUNT", number));
    EXPECT_FALSE(FindCommentedNumber("x", "COUNT", number));
}

// The subtitle comment carries a number to which the links are added. The START and END comments
// enclose the section that is hidden when there are no links.
const char kTemplate[] = "<h1><!-- INSERT_SUBTITLE_HERE 5 --></h1><p>(<!-- INSERT_MYRESOURCES_COUNT_HERE -->)</p>"
                         "<!-- MYRESOURCES_START --><div><!-- INSERT_MYRESOURCES_HERE --></div>"
                         "<!-- MYRESOURCES_END --><footer/>";

// Stores both texts as they are, which is how the feed parser delivers them: references not
// decoded, nothing escaped.
GetOnlineResourcesXmlHelper::LinkInfo Link(const char* link, const char* title)
{
    GetOnlineResourcesXmlHelper::LinkInfo info;
    info.link = link;
    info.title = title;
    return info;
}

TEST(GalleryOnlineResourcesPage, FeedLinksBecomeAnEscapedListOfWebAddresses)
{
    // Two links use web addresses, and two use other schemes and must vanish, title included. The
    // leading blank before file: must not help it through, and the markup in the second entry must
    // come out as text.
    CAtlArray<GetOnlineResourcesXmlHelper::LinkInfo> links;
    links.Add(Link("https://a.example/?x=1&amp;y=2", "Maths &amp; more"));
    links.Add(Link("http://b.example/\"><script>alert(1)</script>", "<img src=x onerror=alert(1)>"));
    links.Add(Link("javascript:alert(1)", "Evil"));
    links.Add(Link(" file:///etc/passwd", "Local"));
    const std::string page = Narrow(BuildOnlineResourcesPage(kTemplate, links));
    // Two links kept: the subtitle counts 5 + 2.
    EXPECT_NE(std::string::npos, page.find("<h1>7 items</h1><p>(2)</p>")) << page;
    EXPECT_NE(std::string::npos, page.find("<li><a href=\"https://a.example/?x=1&amp;y=2\" target=\"_blank\">"
                                           "Maths &amp; more</a></li>\r\n"))
        << page;
    EXPECT_NE(std::string::npos,
              page.find("<li><a href=\"http://b.example/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\" "
                        "target=\"_blank\">&lt;img src=x onerror=alert(1)&gt;</a></li>"))
        << page;
    // These look at the whole page, so an unescaped copy would be noticed wherever it ended up.
    EXPECT_EQ(std::string::npos, page.find("<script>"));
    EXPECT_EQ(std::string::npos, page.find("javascript:"));
    EXPECT_EQ(std::string::npos, page.find("file:"));
    EXPECT_NE(std::string::npos, page.find("<div><ul>\r\n")) << page;
    EXPECT_NE(std::string::npos, page.find("<!-- MYRESOURCES_END -->")); // the section stays shown
    // With links present the START comment is taken out, while the END comment may stay, being a
    // complete comment by itself.
    EXPECT_EQ(std::string::npos, page.find("MYRESOURCES_START"));
}

// Titles and links come as the feed wrote them: every reference is read
// once, then the text is escaped for the page; one that names no character
// is shown as written.
TEST(GalleryOnlineResourcesPage, FeedReferencesAreReadOnceThenEscaped)
{
    struct Case {
        const char* title;
        const char* shown;
    };
    // Decoding comes first, then escaping. In the fifth case &amp;#8217; is read as &#8217; and
    // its ampersand escaped again, so it looks unchanged; a second reading would have turned it
    // into an apostrophe. A reference that cannot be decoded keeps its text, and only its
    // ampersand is escaped.
    const Case cases[] = {
        {"It&#8217;s", "It\xE2\x80\x99s"},
        {"It&#x2019;s &#X2019;", "It\xE2\x80\x99s \xE2\x80\x99"},
        {"&#65;&#x42;&#x1F600;", "AB\xF0\x9F\x98\x80"},
        {"&#60;b&#62; &lt;i&gt;", "&lt;b&gt; &lt;i&gt;"},   // decoded markup stays text
        {"&amp;#8217; &amp;lt;", "&amp;#8217; &amp;lt;"},   // read once, not twice
        {"&quot;&apos;", "&quot;&#39;"},
        {"&#x110000; &#1114112;", "&amp;#x110000; &amp;#1114112;"}, // beyond U+10FFFF
        {"&#xD800;&#55296;", "&amp;#xD800;&amp;#55296;"},           // surrogates
        {"&#0;&#1;&#x1B;&#xFFFE;", "&amp;#0;&amp;#1;&amp;#x1B;&amp;#xFFFE;"}, // no character a page holds
        {"&#99999999999999999999;", "&amp;#99999999999999999999;"},          // no overflow
        {"&#8217 s &#x;&#;&#x2019", "&amp;#8217 s &amp;#x;&amp;#;&amp;#x2019"}, // unterminated, empty
        {"&rsquo; &amp", "&amp;rsquo; &amp;amp"},
        {"&", "&amp;"},
    };
    for (const Case& c : cases) {
        CAtlArray<GetOnlineResourcesXmlHelper::LinkInfo> links;
        links.Add(Link("https://a.example/", c.title));
        // With a template that is nothing but the mark, the page is exactly the list, so it can be
        // compared as a whole.
        const std::string page = Narrow(BuildOnlineResourcesPage("<!-- INSERT_MYRESOURCES_HERE -->", links));
        EXPECT_EQ("<ul>\r\n<li><a href=\"https://a.example/\" target=\"_blank\">" + std::string(c.shown) +
                      "</a></li>\r\n</ul>\r\n",
                  page)
            << c.title;
    }
    // A link is read the same way before it is judged.
    CAtlArray<GetOnlineResourcesXmlHelper::LinkInfo> links;
    // &#106; is the letter j. Once decoded, the address has the javascript scheme and is dropped;
    // judged as written, it would show no known scheme.
    links.Add(Link("&#106;avascript:alert(1)", "Hidden"));
    // The opposite case: &#x68; is h, so this becomes an https address and is kept. Its quotes,
    // decoded from &#34;, are escaped again so that they cannot end the href attribute.
    links.Add(Link("&#x68;ttps://b.example/?q=&#34;x&#34;", "B"));
    const std::string page = Narrow(BuildOnlineResourcesPage("<!-- INSERT_MYRESOURCES_HERE -->", links));
    EXPECT_EQ("<ul>\r\n<li><a href=\"https://b.example/?q=&quot;x&quot;\" target=\"_blank\">B</a></li>\r\n</ul>\r\n",
              page);
}

TEST(GalleryOnlineResourcesPage, WithoutLinksTheSectionIsCommentedOut)
{
    CAtlArray<GetOnlineResourcesXmlHelper::LinkInfo> none;
    const std::string page = Narrow(BuildOnlineResourcesPage(kTemplate, none));
    // START becomes the opening of a comment and END its close, so the section between them is
    // hidden along with the hint for administrators. The subtitle keeps its 5, and the count is
    // left empty, not 0.
    EXPECT_EQ("<h1>5 items</h1><p>()</p><!-- <div>A system administrator can add links to this section.</div>"
              " --><footer/>",
              page);
    // Without the end marker the rest of the page stays inside the comment.
    const std::string open = Narrow(BuildOnlineResourcesPage(
        "<!-- MYRESOURCES_START --><!-- INSERT_MYRESOURCES_HERE --><footer/>", none));
    EXPECT_EQ("<!-- A system administrator can add links to this section.<footer/>", open);
    // Zero and one item.
    EXPECT_EQ("0 items", Narrow(BuildOnlineResourcesPage("<!-- INSERT_SUBTITLE_HERE 0 -->", none)));
    CAtlArray<GetOnlineResourcesXmlHelper::LinkInfo> one;
    one.Add(Link("https://a.example/", "A"));
    // The number is the template's 0 plus one link; exactly 1 takes the singular.
    EXPECT_EQ("1 item", Narrow(BuildOnlineResourcesPage("<!-- INSERT_SUBTITLE_HERE 0 -->", one)));
}

// --- Portals --------------------------------------------------------------------------

time_t g_now = 1000000;
// The clock stands still unless a test moves g_now, so expiry can be tested without waiting. The
// value carries over from test to test, which is why the tests only add to it.
time_t FakeNow()
{
    return g_now;
}

// The subtitle starts at 0, so the number on the page is the number of links.
const char kPage[] = "<html><!-- INSERT_SUBTITLE_HERE 0 --><!-- MYRESOURCES_START -->"
                     "<!-- INSERT_MYRESOURCES_HERE --><!-- MYRESOURCES_END --></html>";
// Three items, of which two have links, and a ttl of 5 minutes, which makes the page valid for 300
// seconds.
const char kFeed[] = "<rss version=\"2.0\"><channel><ttl>5</ttl>"
                     "<item><title>One</title><link>https://one.example/</link></item>"
                     "<item><title>No link</title></item>"
                     "<item><title>Two</title><link>https://two.example/</link></item></channel></rss>";

// Portals fetch their template and feed from the loopback server, and judge age by FakeNow. Every
// test gets its own settings, server and observer.
class GalleryPortals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        // The clock is shared by all portals, so TearDown has to put the default back for the
        // tests that follow.
        CGalleryOnlinePortal::SetClock(&FakeNow);
        ASSERT_EQ(PREFERENCE_OK, WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath,
                                                       L"WebServiceHost", Wide(server.url("")),
                                                       CGallery::PreferenceFile));
        Feed("/feed.xml");
        CGallery::RegisterObserver(&observer);
    }
    void TearDown() override
    {
        CGallery::UnregisterObserver(&observer);
        CGalleryOnlinePortal::SetClock(nullptr);
    }
    static CAtlString Wide(const QByteArray& text) { return CAtlString(QString(text).toStdWString().c_str()); }
    // The feed address is part of what a built page depends on, so calling this again within a
    // test makes a portal build a new page.
    void Feed(const char* path)
    {
        ASSERT_EQ(PREFERENCE_OK, WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath,
                                                       L"OnlineResources", Wide(server.url(path)),
                                                       CGallery::PreferenceFile));
    }
    // Asks, lets a started build finish, and asks again.
    std::wstring Built(CGalleryOnlinePortal& portal)
    {
        // The first call starts a build if one is due, Join waits for it to end, and the second
        // call returns what it left. When the page is still valid, both calls give the same
        // address.
        portal.GetUrl();
        portal.Join();
        return WideOf(portal.GetUrl());
    }
    QString PathOfUrl(const std::wstring& url) { return QUrl(QString::fromStdWString(url)).toLocalFile(); }

    SettingsSandbox sandbox;
    // Declared before the server, whose handler reads it on each request, so it exists for as long
    // as requests can arrive.
    bool templateMissing = false;
    LoopbackHttpServer server{[this](const LoopbackRequest& request) {
        // Only the end of the path is compared, so whatever the portal puts before it does not
        // matter.
        if (request.target.endsWith("/corporate/index.htm"))
            return templateMissing ? LoopbackReply::Make(404, "no") : LoopbackReply::Make(200, kPage);
        if (request.target == "/feed.xml" || request.target == "/other.xml")
            return LoopbackReply::Make(200, kFeed);
        return LoopbackReply::Make(404, "no");
    }};
    RecordingObserver observer;
};

TEST_F(GalleryPortals, ThePageIsBuiltFromTheTemplateAndTheFeedIntoAPrivateFile)
{
    CGalleryOnlineResources portal;
    EXPECT_EQ(std::wstring(L"Online Resources"), WideOf(portal.GetName()));
    // GetUrl has three kinds of answer: empty while a build is under way, about:blank after a
    // failed one, and a file address once the page is there.
    EXPECT_TRUE(portal.GetUrl().IsEmpty()); // the build has started
    portal.Join();
    const std::wstring url = WideOf(portal.GetUrl());
    ASSERT_EQ(0u, url.find(L"file://")) << url;
    const QString path = PathOfUrl(url);
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("2 items"));
    EXPECT_TRUE(html.contains("<li><a href=\"https://two.example/\" target=\"_blank\">Two</a></li>"));
    struct stat info = {};
    ASSERT_EQ(0, ::stat(path.toLocal8Bit().constData(), &info));
    // Only the owner may read or write the file; group and others have no access.
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_OnlineResourcesFinished, observer.calls[0].first);
    EXPECT_EQ((std::vector<CGalleryObject*>{&portal}), observer.calls[0].second);

    // Valid for the feed's five minutes while the feed setting stays.
    g_now += 299;
    EXPECT_EQ(url, WideOf(portal.GetUrl()));
    // A different feed address ends the page's validity at once, before its time is up, although
    // both paths serve the same feed.
    Feed("/other.xml");
    const std::wstring rebuilt = Built(portal);
    ASSERT_EQ(0u, rebuilt.find(L"file://"));
    EXPECT_NE(url, rebuilt);
    EXPECT_FALSE(QFile::exists(path)); // the page before it went
    // The rebuilt page dates from the current g_now, so this reaches its limit exactly; at 300
    // seconds it has already expired.
    g_now += 300;
    const std::wstring expired = Built(portal);
    EXPECT_NE(rebuilt, expired);
    EXPECT_FALSE(QFile::exists(PathOfUrl(rebuilt)));
    // Clear deletes the file and forgets the page, so the next GetUrl starts a new build.
    portal.Clear();
    EXPECT_FALSE(QFile::exists(PathOfUrl(expired)));
    EXPECT_TRUE(portal.GetUrl().IsEmpty());
    // Waits for the build that the call above started, so that it is not still running when the
    // portal and the server are destroyed.
    portal.Join();
}

TEST_F(GalleryPortals, AFailedPortalIsBlankAndTriesAgainAfterSevenSeconds)
{
    templateMissing = true;
    CGalleryOnlineResources portal;
    EXPECT_EQ(std::wstring(L"about:blank"), Built(portal));
    // The number of requests so far; if it stays the same, no new build has gone to the server.
    const size_t asked = server.requests().size();
    g_now += 6;
    EXPECT_EQ(std::wstring(L"about:blank"), WideOf(portal.GetUrl()));
    EXPECT_EQ(std::wstring(L"about:blank"), WideOf(portal.GetUrl()));
    EXPECT_FALSE(portal.IsRunning());
    EXPECT_EQ(asked, server.requests().size());
    // Six seconds and one make seven, when another try is allowed.
    g_now += 1;
    // Has to be set before GetUrl is called, since that call starts the build that asks for the
    // template.
    templateMissing = false;
    // Empty in place of about:blank shows that a new build has begun.
    EXPECT_TRUE(portal.GetUrl().IsEmpty());
    portal.Join();
    EXPECT_EQ(0u, WideOf(portal.GetUrl()).find(L"file://"));
    portal.Clear();

    // The store has no page: blank after each build, at most one per 7 s.
    CGalleryOnlineMarketplace store;
    EXPECT_EQ(std::wstring(L"Mercavo"), WideOf(store.GetName()));
    EXPECT_FALSE(store.IsEnabled());
    EXPECT_EQ(std::wstring(L"about:blank"), Built(store));
    EXPECT_EQ(GN_MarketplaceFinished, observer.calls.back().first);
    // Each finished build sends one notification, so their number stands for the builds. The clock
    // has not moved since, so the next GetUrl must not add one.
    const size_t builds = observer.calls.size();
    EXPECT_EQ(std::wstring(L"about:blank"), WideOf(store.GetUrl()));
    EXPECT_EQ(builds, observer.calls.size());
}

} // namespace
