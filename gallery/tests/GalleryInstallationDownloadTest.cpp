// The installation's progress observer and the download helpers every
// gallery download goes through: events around a fetch, the address of a
// file of a web or local source, the names such a source may give, and the
// process-wide download credentials.
#include "GalleryTestSupport.h"
#include "LoopbackHttpServer.h"

#include "GalleryInstallation.h"

namespace {

// Runs CGalleryInstallation::Download against a loopback server and local folders, and compares
// the result code, target path, delete flag and observer events with what is expected. EventLog
// turns each observer call into an Event, so whole sequences can be compared and printed. The
// fixture supplies a temporary folder, while the meta observer, address and credentials tests run
// without it. The credentials test works on process-wide state, so it needs that state empty at
// its start and puts it back at its end.
struct Event {
    eGalleryInstallationProgress code;
    CGalleryInstallationItem* item;
    std::wstring text;
    int percent;
    int overall;
    bool operator==(const Event& other) const
    {
        return code == other.code && item == other.item && text == other.text && percent == other.percent &&
               overall == other.overall;
    }
};

// Lives in the namespace of Event so that GoogleTest finds it by argument-dependent lookup and
// prints readable events on a mismatch. The wide text goes through QString because a narrow stream
// cannot take it directly.
std::ostream& operator<<(std::ostream& out, const Event& e)
{
    return out << "{" << int(e.code) << ", " << e.item << ", " << QString::fromStdWString(e.text).toStdString()
               << ", " << e.percent << ", " << e.overall << "}";
}

class EventLog : public IGalleryInstallationObserver
{
public:
    int32_t InstallationProgress(eGalleryInstallationProgress code, CGalleryInstallationItem* item,
                                 const wchar_t* text, int percent, int overall) override
    {
        // A null text is stored as an empty string, since building a std::wstring from null is
        // undefined. The text is copied, so the event stays valid after the caller's buffer is
        // gone.
        events.push_back({code, item, text ? text : L"", percent, overall});
        // An unusual value, so that the test can tell a result handed through from a default of 0.
        return 7;
    }
    std::vector<Event> events;
};

// An address to compare, with no object behind it. Any code under test that dereferenced the item
// would fail on it.
CGalleryInstallationItem* const kItem = reinterpret_cast<CGalleryInstallationItem*>(0x10);

} // namespace

TEST(GalleryInstallationObserver, ByteProgressTravelsUnderTheLastDownloadEvent)
{
    // Without an inner observer both calls must still succeed, with 0 and S_OK.
    CGalleryInstallationMetaObserver silent;
    EXPECT_EQ(0, silent.InstallationProgress(GIP_DOWNLOADING_FILE, kItem, L"a.gallery", 0, 5));
    EXPECT_EQ(S_OK, silent.OnProgress(1, 2, 0, L""));

    EventLog log;
    CGalleryInstallationMetaObserver meta(&log);
    EXPECT_EQ(7, meta.InstallationProgress(GIP_DOWNLOADING_FILE, kItem, L"a.gallery", 0, 40));
    // 512 of 1024 bytes gives 50 percent. The 99 and the text passed here reach no event; item,
    // text and the overall 40 come from the download event before.
    meta.OnProgress(512, 1024, 99, L"ignored");
    // A total of 0 must give 0 percent instead of a division by zero.
    meta.OnProgress(10, 0, 0, L"");
    // Another event changes the code only.
    meta.InstallationProgress(GIP_INSTALLING_FILE, nullptr, L"b.xml", 0, 60);
    // 3 of 4 bytes gives 75 percent under the installing code, but still with kItem, a.gallery and
    // 40, not with the null item, b.xml and 60 of the event just sent.
    meta.OnProgress(3, 4, 0, L"");
    EXPECT_EQ(std::vector<Event>({{GIP_DOWNLOADING_FILE, kItem, L"a.gallery", 0, 40},
                                  {GIP_DOWNLOADING_FILE, kItem, L"a.gallery", 50, 40},
                                  {GIP_DOWNLOADING_FILE, kItem, L"a.gallery", 0, 40},
                                  {GIP_INSTALLING_FILE, nullptr, L"b.xml", 0, 60},
                                  {GIP_INSTALLING_FILE, kItem, L"a.gallery", 75, 40}}),
              log.events);
}

TEST(GalleryInstallationHelpers, AWebAddressIsASchemeFollowedByColonSlashSlash)
{
    struct Case {
        const wchar_t* text;
        // Null counts as a web address and so does an empty scheme, while an empty string does
        // not. A plus sign is accepted in the scheme, a space is not.
        bool web;
    } cases[] = {
        {nullptr, true},          {L"ftp://host/path", true}, {L"://x", true},    {L"svn+ssh://h", true},
        {L"http://a.example", true}, {L"/home/teacher/a", false}, {L"C:\\files", false}, {L"", false},
        {L"http:/one-slash", false}, {L"ht tp://x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.web, CGalleryInstallation::IsBaseUrl(c.text)) << (c.text ? QString::fromWCharArray(c.text).toStdString() : "null");
}

class GalleryInstallationDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // invalid folder.
        ASSERT_TRUE(folder.isValid());
    }
    CAtlString inFolder(const QString& name) const { return CAtlString(folder.filePath(name)); }

    QTemporaryDir folder;
    // Only fills the last parameter of Download; no test looks at its contents.
    CAtlArray<CAtlString> unused;
};

TEST_F(GalleryInstallationDownloadTest, AWebSourcesFileIsFetchedBesideTheOthersBetweenTwoEvents)
{
    // Only the exact target gets a 200, so the download succeeds only if base and name are joined
    // by one slash and the space is sent as %20.
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        return LoopbackReply::Make(request.target == "/packs/a%20b.gallery" ? 200 : 404, "collection");
    });
    const CAtlString base(QString::fromLatin1(server.url("/packs")));
    EventLog log;
    COrvelFilePath path;
    // Starts as the opposite of the expected value, so the check proves that Download wrote it.
    bool deleteAfter = false;
    EXPECT_EQ(S_OK, CGalleryInstallation::Download(base, L"a b.gallery", inFolder(""), path, deleteAfter, &log, kItem,
                                                   30, unused));
    EXPECT_TRUE(deleteAfter);
    EXPECT_EQ(CAtlString(folder.filePath("a b.gallery")), path.GetFilePathString());
    EXPECT_EQ("collection", ReadBytes(folder.filePath("a b.gallery")));
    // The number of byte progress events is left open, so only the first and last are compared in
    // full.
    ASSERT_GE(log.events.size(), 3u) << "start, byte progress, end";
    EXPECT_EQ((Event{GIP_DOWNLOADING_FILE, kItem, L"a b.gallery", 0, 30}), log.events.front());
    EXPECT_EQ((Event{GIP_DOWNLOADING_FILE, kItem, L"a b.gallery", 100, 30}), log.events.back());

    log.events.clear();
    // The flag is still true from the first download, so the false below shows that a failure
    // resets it. The 404 reply carries a body too, which must not end up in a file of that name.
    EXPECT_EQ(E_FAIL, CGalleryInstallation::Download(base, L"missing.gallery", inFolder(""), path, deleteAfter, &log,
                                                     kItem, 30, unused));
    EXPECT_FALSE(deleteAfter);
    EXPECT_FALSE(QFile::exists(folder.filePath("missing.gallery")));
    ASSERT_GE(log.events.size(), 2u);
    EXPECT_EQ(0, log.events.front().percent);
    EXPECT_EQ(100, log.events.back().percent) << "the closing event comes whatever the outcome";
}

TEST_F(GalleryInstallationDownloadTest, ALocalSourceOnlyNamesItsFile)
{
    COrvelFilePath path;
    bool deleteAfter = true;
    EventLog log;
    // Neither the source folder nor the file exists, yet the call succeeds: a local source is only
    // joined with the name, without a look at the disk. The path points into the source, not the
    // destination, so the file must not be marked for deletion.
    EXPECT_EQ(S_OK, CGalleryInstallation::Download(inFolder("source"), L"absent.gallery", inFolder("unused"), path,
                                                   deleteAfter, &log, kItem, 0, unused));
    EXPECT_EQ(CAtlString(folder.filePath("source/absent.gallery")), path.GetFilePathString());
    EXPECT_FALSE(deleteAfter);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(GalleryInstallationDownloadTest, NamesThatLeadOutOfTheFolderAndMissingArgumentsAreRefused)
{
    // Answers every request with success, so a name that slipped through would show in the request
    // list instead of failing for another reason.
    LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackReply::Make(200, "should not be asked"); });
    const CAtlString web(QString::fromLatin1(server.url("/packs")));
    const CAtlString local = inFolder("source");
    for (const wchar_t* name : {L"../outside.gallery", L"sub/inner.gallery", L"sub\\inner.gallery", L"", L".",
                                L"..", L"/etc/passwd"}) {
        SCOPED_TRACE(QString::fromWCharArray(name).toStdString());
        for (const CAtlString& base : {web, local}) {
            COrvelFilePath path;
            bool deleteAfter = false;
            // The cast gives the null observer a definite pointer type for the call to resolve
            // against.
            EXPECT_EQ(E_INVALIDARG, CGalleryInstallation::Download(base, name, inFolder("in"), path, deleteAfter,
                                                                   static_cast<CGalleryInstallationMetaObserver*>(nullptr),
                                                                   nullptr, 0, unused));
            EXPECT_TRUE(path.IsEmptyPath());
        }
    }
    EXPECT_TRUE(server.requests().empty());
    // From the destination "in", the name ../outside.gallery would land here, directly in the
    // temporary folder.
    EXPECT_FALSE(QFile::exists(folder.filePath("outside.gallery")));

    COrvelFilePath path;
    bool deleteAfter = false;
    CGalleryInstallationMetaObserver* none = nullptr;
    // IsBaseUrl takes null for a web address, but Download must still refuse a null base. The next
    // two calls do the same for the name and the destination, leaving the other arguments filled.
    EXPECT_EQ(E_INVALIDARG, CGalleryInstallation::Download(nullptr, L"a", L"/tmp", path, deleteAfter, none, nullptr, 0, unused));
    EXPECT_EQ(E_INVALIDARG, CGalleryInstallation::Download(L"/tmp", nullptr, L"/tmp", path, deleteAfter, none, nullptr, 0, unused));
    EXPECT_EQ(E_INVALIDARG, CGalleryInstallation::Download(L"/tmp", L"a", nullptr, path, deleteAfter, none, nullptr, 0, unused));
}

TEST(GalleryInstallationHelpers, DownloadCredentialsAreKeptUntilCleared)
{
    CAtlString user, password;
    CGalleryInstallation::GetDownloadAuthenticationInformation(user, password);
    // Holds only if no earlier test in the process has left credentials behind.
    EXPECT_TRUE(user.IsEmpty() && password.IsEmpty());
    EXPECT_EQ(S_OK, CGalleryInstallation::SetDownloadAuthenticationInformation(L"teacher", L"secret"));
    CGalleryInstallation::GetDownloadAuthenticationInformation(user, password);
    EXPECT_EQ(CAtlString(L"teacher"), user);
    EXPECT_EQ(CAtlString(L"secret"), password);
    CGalleryInstallation::ClearDownloadAuthenticationInformation();
    CGalleryInstallation::GetDownloadAuthenticationInformation(user, password);
    // Both strings held the old values, so the getter must overwrite them with empty ones, not
    // leave them alone.
    EXPECT_TRUE(user.IsEmpty() && password.IsEmpty());

    EXPECT_TRUE(CGalleryInstallation::GetPromptForDownloadAuthenticationInformation());
    CGalleryInstallation::SetPromptForDownloadAuthenticationInformation(false);
    EXPECT_FALSE(CGalleryInstallation::GetPromptForDownloadAuthenticationInformation());
    // Prompting is on by default, as checked above, so this restores it for tests that follow in
    // the same process.
    CGalleryInstallation::SetPromptForDownloadAuthenticationInformation(true);
}
