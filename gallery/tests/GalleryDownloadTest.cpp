// Gallery item downloads: store links read into their parts, link values,
// the names of downloaded files, progress, the registry, and whole downloads
// against a loopback server (success, a cancel mid-transfer with its report,
// and the clean-up at exit that does not wait for a slow body).
#include "GalleryTestSupport.h"
#include "LoopbackHttpServer.h"

#include "GalleryDownload.h"

#include <QDeadlineTimer>
#include <QDir>

#include <atomic>
#include <string>

namespace {

// The store's side of a link value: 7-bit characters packed from the last
// byte to the first, then groups of three bytes written as four characters
// of the link alphabet, padded.
const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
const unsigned char kPadding = 63;

std::wstring Encode(std::string text)
{
    // Only some character counts can be carried; a zero character, which
    // the reader drops, fills the gap.
    size_t n = 0;
    for (;;) {
        while (n + n / 7 < text.size())
            ++n;
        if (n + n / 7 == text.size())
            break;
        text.push_back('\0');
    }
    std::vector<unsigned char> bytes(n, 0);
    size_t bit = 0;
    const auto put = [&](size_t byte, unsigned position) {
        const unsigned char c = static_cast<unsigned char>(text[bit / 7]);
        if ((c >> (6 - bit % 7)) & 1u)
            bytes[byte] |= static_cast<unsigned char>(1u << position);
        ++bit;
    };
    for (unsigned position = unsigned(n % 7); position < 8; ++position)
        put(n - 1, position);
    for (size_t i = n - 1; i-- > 0;)
        for (unsigned position = 0; position < 8; ++position)
            put(i, position);
    while (bytes.size() % 3 != 0)
        bytes.push_back(kPadding);
    std::wstring encoded;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            encoded += wchar_t(kAlphabet[(group >> shift) & 63u]);
    }
    return encoded;
}

CAtlString Wide(const std::wstring& text)
{
    return CAtlString(text.c_str());
}

// Records what the worker hands on; the test reads it after Join.
class RecordingDownload : public CGalleryDownload
{
public:
    explicit RecordingDownload(const CAtlString& url) : CGalleryDownload(url) {}
    explicit RecordingDownload(const MarketplaceDownloadSpecifier& specifier) : CGalleryDownload(specifier) {}

    std::vector<int> percents;
    std::vector<std::pair<unsigned long, unsigned long>> details;
    std::vector<long> completions;
    std::atomic<bool> bytesArrived{false};
    bool cancelOnFirstBytes = false;

    HRESULT OnProgress(unsigned long done, unsigned long total, unsigned long third, const wchar_t* text) override
    {
        const HRESULT answer = CGalleryDownload::OnProgress(done, total, third, text);
        if (done > 0)
            bytesArrived = true;
        if (cancelOnFirstBytes && done > 0)
            CGalleryDownload::Cancel(GetID());
        return answer;
    }

protected:
    void Progress(int percent) override { percents.push_back(percent); }
    void DetailProgress(unsigned long done, unsigned long total) override { details.push_back({done, total}); }
    void Complete(long result) override { completions.push_back(result); }
};

class GalleryDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath("Download"));
        CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath(CAtlString(folder.filePath("Download")));
    }
    void TearDown() override { CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath(); }

    QStringList downloaded() const
    {
        return QDir(folder.filePath("Download")).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir folder;
};

MarketplaceDownloadSpecifier Parse(const std::wstring& url)
{
    return CGalleryDownload::ParseMarketplaceUrl(Wide(url));
}

} // namespace

// --- Store links ----------------------------------------------------------------------------

TEST(GalleryStoreLink, LinkValuesComeBackAsTheStoreWroteThem)
{
    for (const std::string& text : std::vector<std::string>{"a", "abcdef", "abcdefg", "seven!!", "http://files.example/item 7.zip",
                                   "Tom & Jerry's (1)", std::string(40, 'x')}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CAtlString(CAtlString(text.c_str())), CGalleryDownload::Decode(Wide(Encode(text))));
    }
    EXPECT_EQ(CAtlString(L"http://store.example/x"), CGalleryDownload::Decode(Wide(Encode("+store.example/x"))));
}

TEST(GalleryStoreLink, WhatIsNotALinkValueDecodesToNothing)
{
    const std::wstring good = Encode("abcdef");
    EXPECT_TRUE(CGalleryDownload::Decode(CAtlString()).IsEmpty());
    EXPECT_TRUE(CGalleryDownload::Decode(Wide(good.substr(1))).IsEmpty()) << "not whole groups";
    std::wstring foreign = good;
    foreign[2] = L'%';
    EXPECT_TRUE(CGalleryDownload::Decode(Wide(foreign)).IsEmpty()) << "outside the alphabet";
    std::wstring wide = good;
    wide[1] = L'\x20AC';
    EXPECT_TRUE(CGalleryDownload::Decode(Wide(wide)).IsEmpty());
    // Control characters are dropped, the printable ones kept.
    EXPECT_EQ(CAtlString(L"ab"), CGalleryDownload::Decode(Wide(Encode("a\tb\x7f"))));
}

TEST(GalleryStoreLink, EncodedAndPlainValuesBecomeAbsoluteAddresses)
{
    // p and c are link values; after d=no the rest is plain, percent-encoded.
    const MarketplaceDownloadSpecifier specifier =
        Parse(L"http://store.example/item?b=" + Encode("http://cdn.example/") + L"&p=" + Encode("img/7.png") +
              L"&c=" + Encode("https://files.example/7.zip") + L"&o=" + Encode("?k=1") + L"&t=" + Encode("&u=2") +
              L"&d=no&m=meta%2F7.xml&r=http://report.example/r&a=Seven%20Seas&z=4096");
    EXPECT_EQ(CAtlString(L"http://cdn.example/img/7.png?k=1&u=2"), specifier.preview);
    // An https value has no "http:" in it and is completed as a relative one.
    EXPECT_EQ(CAtlString(L"http://cdn.example/https://files.example/7.zip?k=1&u=2"), specifier.content);
    EXPECT_EQ(CAtlString(L"http://cdn.example/meta/7.xml?k=1&u=2"), specifier.metadata);
    EXPECT_EQ(CAtlString(L"http://report.example/r"), specifier.report);
    EXPECT_EQ(CAtlString(L"Seven Seas"), specifier.name);
    EXPECT_EQ(4096, specifier.sizeInBytes);
}

TEST(GalleryStoreLink, KeysCountByTheirFirstLetterOnly)
{
    const MarketplaceDownloadSpecifier specifier = Parse(
        L"x?d=no&content=http://a.example/1&C=http://b.example/2&c=&=http://c.example/3&name&c==\"http://d.example/4\"x");
    // "content" is a c; "C", an empty value, an empty key and a token
    // without "=" are skipped; "=" and quotes before a value are dropped
    // and a quote ends it; the later c wins.
    EXPECT_EQ(CAtlString(L"http://d.example/4"), specifier.content);
    EXPECT_TRUE(Parse(L"http://store.example/no-query&c=http://a.example/1").content.IsEmpty());
    // d=yes turns plain values off again: the next one must be a link value.
    EXPECT_TRUE(Parse(L"x?d=no&d=yes&c=http://a.example/1").content.IsEmpty());
}

TEST(GalleryStoreLink, ThePlaceholderSizeReadsEitherWidthByHeightOrOneFactor)
{
    struct Case {
        const wchar_t* value;
        float width, height;
    } cases[] = {
        {L"640x480", 640, 480}, {L"640X480", 640, 0}, {L"x480", 480, 0}, {L"0.5", 200, 400},
        {L"2", 400, 800},       {L"1", 400, 400},     {L"abc", 0, 400},  {L"1e40", 0, 400},
        {L"1e38", 0, 400},      {L"1e38x1e38", 1e38f, 1e38f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.value).toStdString());
        const MarketplaceDownloadSpecifier specifier = Parse(std::wstring(L"x?d=no&s=") + c.value);
        EXPECT_EQ(c.width, specifier.width);
        EXPECT_EQ(c.height, specifier.height);
    }
    const MarketplaceDownloadSpecifier none = Parse(L"x?d=no&s=");
    EXPECT_EQ(0.0f, none.width);
    EXPECT_EQ(0.0f, none.height);
}

TEST(GalleryStoreLink, OnlyLinksMarkedForInsertingNeedADownload)
{
    EXPECT_TRUE(CGalleryDownload::IsDownloadRequired(CAtlString(L"http://store.example/get?insertinfolioset=1")));
    EXPECT_FALSE(CGalleryDownload::IsDownloadRequired(CAtlString(L"http://store.example/get?InsertInFolioset=1")));
    EXPECT_FALSE(CGalleryDownload::IsDownloadRequired(CAtlString(L"http://store.example/page")));
}

TEST_F(GalleryDownloadTest, InternetShortcutsAreReadForTheirAddress)
{
    const QString marked = folder.filePath("marked.url"), plain = folder.filePath("plain.url");
    for (const auto& file : {std::make_pair(marked, QByteArray("http://store.example/get?insertinfolioset=1")),
                             std::make_pair(plain, QByteArray("http://store.example/page"))}) {
        QFile out(file.first);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[InternetShortcut]\r\nURL=" + file.second + "\r\n");
    }
    EXPECT_TRUE(CGalleryDownload::IsDownloadRequired(PathOf(marked)));
    EXPECT_FALSE(CGalleryDownload::IsDownloadRequired(PathOf(plain)));
    EXPECT_EQ(CAtlString(L"http://store.example/page"), CGalleryDownload::GetUrlFromFile(PathOf(plain)));
    EXPECT_TRUE(CGalleryDownload::GetUrlFromFile(PathOf(folder.filePath("missing.url"))).IsEmpty());
    EXPECT_FALSE(CGalleryDownload::IsDownloadRequired(PathOf(folder.filePath("missing.url"))));
}

// --- File names, progress and the registry ------------------------------------------------------------

TEST_F(GalleryDownloadTest, NamesAreUniqueAmongRegisteredDownloads)
{
    RecordingDownload first(CAtlString(L"http://files.example/a/item.png"));
    RecordingDownload second(CAtlString(L"http://files.example/b/item.png"));
    EXPECT_EQ(CAtlString(L"item.png"), first.GetFileName());
    // Numbered with the id the next download gets.
    CAtlString numbered;
    numbered.Format(L"item_%ld.png", second.GetID() + 1);
    EXPECT_EQ(numbered, second.GetFileName());

    MarketplaceDownloadSpecifier titled;
    titled.content = L"http://files.example/c/file.galleryitem";
    titled.name = CAtlString(std::wstring(100, L't').c_str());
    RecordingDownload store(titled);
    EXPECT_EQ(CAtlString((std::wstring(90, L't') + L".galleryitem").c_str()), store.GetFileName());

    MarketplaceDownloadSpecifier untitled;
    untitled.content = L"http://files.example/d/Volcano.galleryitem";
    RecordingDownload plain(untitled);
    EXPECT_EQ(0, plain.GetFileName().Find(L"Volcano_")) << "an untitled store file always carries a number";

    MarketplaceDownloadSpecifier sneaky;
    sneaky.content = L"http://files.example/e/x.png";
    sneaky.name = L"../../escape";
    RecordingDownload outside(sneaky);
    EXPECT_EQ(outside.GetTargetFilePath().GetFilePathString().Find(CAtlString(folder.filePath("Download"))), 0);
    EXPECT_LT(outside.GetFileName().FindOneOf(L"/\\"), 0);
}

TEST_F(GalleryDownloadTest, ProgressIsReportedOnEveryNewPercentAndEvery32KiB)
{
    RecordingDownload download(CAtlString(L"http://files.example/p.bin"));
    for (unsigned long done : {5ul, 10ul, 1000ul})
        EXPECT_EQ(S_OK, download.OnProgress(done, 1000, 0, L""));
    EXPECT_EQ(std::vector<int>({1, 100}), download.percents);
    EXPECT_TRUE(download.details.empty());

    RecordingDownload large(CAtlString(L"http://files.example/large.bin"));
    large.OnProgress(32768, 100000, 0, L"");
    EXPECT_TRUE(large.details.empty());
    large.OnProgress(32769, 100000, 0, L"");
    ASSERT_EQ(1u, large.details.size());
    EXPECT_EQ(std::make_pair(32769ul, 100000ul), large.details[0]);

    // Without any total there is no percentage.
    RecordingDownload unknown(CAtlString(L"http://files.example/u.bin"));
    unknown.OnProgress(500, 0, 0, L"");
    EXPECT_TRUE(unknown.percents.empty());

    unknown.Cancel();
    EXPECT_EQ(CGalleryDownload::kCancelled, unknown.OnProgress(600, 0, 0, L""));
    large.Terminate();
    EXPECT_EQ(CGalleryDownload::kTerminated, large.OnProgress(40000, 100000, 0, L""));
}

TEST_F(GalleryDownloadTest, TheRegistryFindsDownloadsByIdAndAddress)
{
    const CAtlString url(L"http://files.example/shared.png");
    MarketplaceDownloadSpecifier specifier;
    specifier.content = url;
    specifier.name = L"Shared";
    specifier.report = L"http://report.example/r";
    long gone = -1;
    {
        RecordingDownload first(specifier);
        RecordingDownload second(url);
        gone = first.GetID();
        EXPECT_EQ(first.GetID(), CGalleryDownload::FindDownloadInProgress(url, nullptr));
        EXPECT_EQ(second.GetID(), CGalleryDownload::FindDownloadInProgress(url, &first));
        CAtlArray<CGalleryDownload*> existing;
        existing.Add(nullptr);
        CGalleryDownload::GetExistingDownloads(url, &second, existing);
        ASSERT_EQ(2u, existing.GetCount()) << "appended, not replaced";
        EXPECT_EQ(&first, existing[1]);
        EXPECT_EQ(url, CGalleryDownload::GetUrl(second.GetID()));

        EXPECT_TRUE(CGalleryDownload::Cancel(first.GetID()));
        EXPECT_FALSE(CGalleryDownload::IsDownloadInProgress(first.GetID()));
        EXPECT_EQ(second.GetID(), CGalleryDownload::FindDownloadInProgress(url, nullptr));
        second.NoLongerACandidateForRedirection();
        EXPECT_FALSE(CGalleryDownload::IsDownloadInProgress(url));

        second.SetAnnotation(ANNOTATION_ID(77));
        EXPECT_TRUE(CGalleryDownload::IsDownloadCompleted(second.GetID()));
        EXPECT_EQ(ANNOTATION_ID(77), CGalleryDownload::GetAnnotation(second.GetID()));
    }
    // What was recorded outlives the downloads; the downloads do not.
    MarketplaceDownloadSpecifier kept;
    ASSERT_TRUE(CGalleryDownload::GetCancelledDownloadSpec(gone, kept));
    EXPECT_EQ(CAtlString(L"Shared"), kept.name);
    EXPECT_EQ(CAtlString(L"http://report.example/r"), kept.report);
    EXPECT_TRUE(CGalleryDownload::GetFileName(gone).IsEmpty());
    EXPECT_EQ(E_FAIL, CGalleryDownload::Download(gone));
    EXPECT_FALSE(CGalleryDownload::Cancel(gone));
    for (long id : {-1l, 999999l}) {
        EXPECT_FALSE(CGalleryDownload::IsDownloadInProgress(id));
        EXPECT_FALSE(CGalleryDownload::IsDownloadCompleted(id));
        EXPECT_EQ(ANNOTATION_ID(-1), CGalleryDownload::GetAnnotation(id));
    }
    EXPECT_FALSE(CGalleryDownload::IsDownloadInProgress(CAtlString()));
}

// --- Whole downloads ----------------------------------------------------------------------------

TEST_F(GalleryDownloadTest, ALinkWithoutAQueryCannotStart)
{
    RecordingDownload download(CGalleryDownload::ParseMarketplaceUrl(CAtlString(L"http://store.example/item")));
    EXPECT_EQ(E_FAIL, download.Download());
}

TEST_F(GalleryDownloadTest, AFinishedDownloadLeavesItsFileAndCompletesOnce)
{
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        return LoopbackReply::Make(request.target == "/item%20one.png" ? 200 : 404, QByteArray(50000, 'p'));
    });
    RecordingDownload download(CAtlString(QString::fromLatin1(server.url("/item one.png"))));
    ASSERT_EQ(S_OK, download.Download());
    download.Join();
    EXPECT_EQ(std::vector<long>({long(S_OK)}), download.completions);
    EXPECT_EQ(S_OK, download.GetResult());
    EXPECT_EQ(ReadBytes(QString(download.GetTargetFilePath().GetFilePathString())), std::string(50000, 'p'));
    ASSERT_FALSE(download.percents.empty());
    EXPECT_EQ(100, download.percents.back());
    ASSERT_EQ(1u, download.details.size());
    EXPECT_FALSE(CGalleryDownload::IsDownloadInProgress(download.GetID()));

    RecordingDownload failing(CAtlString(QString::fromLatin1(server.url("/missing.png"))));
    ASSERT_EQ(S_OK, failing.Download());
    failing.Join();
    EXPECT_EQ(std::vector<long>({long(E_FAIL)}), failing.completions);
    EXPECT_EQ(QStringList({QString(download.GetFileName())}), downloaded());
    EXPECT_EQ(E_FAIL, failing.Download()) << "a second start answers the failure";
}

TEST_F(GalleryDownloadTest, AStoreDownloadFetchesItsMetadataWhenItCanAndReportsSuccess)
{
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        if (request.method == "POST")
            return LoopbackReply::Make(200, "noted");
        if (request.target == "/meta%20a.xml")
            return LoopbackReply::Make(200, "<lom/>");
        if (request.target.startsWith("/item"))
            return LoopbackReply::Make(200, "item bytes");
        return LoopbackReply::Make(404, "none");
    });
    const auto store = [&](const char* item, const char* metadata, const char* report) {
        MarketplaceDownloadSpecifier specifier;
        specifier.content = CAtlString(QString::fromLatin1(server.url(item)));
        specifier.metadata = CAtlString(QString::fromLatin1(server.url(metadata)));
        specifier.report = report ? CAtlString(QString::fromLatin1(server.url(report))) : CAtlString();
        return specifier;
    };
    RecordingDownload withMetadata(store("/item-a.galleryitem", "/meta a.xml", "/report"));
    RecordingDownload withoutMetadata(store("/item-b.galleryitem", "/missing.xml", nullptr));
    ASSERT_EQ(S_OK, withMetadata.Download());
    ASSERT_EQ(S_OK, withoutMetadata.Download());
    withMetadata.Join();
    withoutMetadata.Join();

    EXPECT_EQ(std::vector<long>({long(S_OK)}), withMetadata.completions);
    EXPECT_EQ(std::vector<long>({long(S_OK)}), withoutMetadata.completions) << "missing metadata fails nothing";
    EXPECT_EQ("<lom/>", ReadBytes(QString(withMetadata.GetMetadataFilePath().GetFilePathString())));
    EXPECT_TRUE(withoutMetadata.GetMetadataFilePath().IsEmptyPath());
    EXPECT_EQ("item bytes", ReadBytes(QString(withoutMetadata.GetTargetFilePath().GetFilePathString())));
    EXPECT_EQ(3, downloaded().size()) << "two items and one metadata file";
    std::vector<QByteArray> reports;
    for (const LoopbackRequest& request : server.requests())
        if (request.method == "POST")
            reports.push_back(request.target + " " + request.headers.value("content-type"));
    EXPECT_EQ(std::vector<QByteArray>({"/report application/x-www-form-urlencoded; r=1&l=10"}), reports);
}

TEST_F(GalleryDownloadTest, ACancelStopsTheTransferAtOnceDeletesTheFilesAndReportsIt)
{
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        if (request.method == "POST")
            return LoopbackReply::Make(200, "noted");
        if (request.target == "/meta.xml")
            return LoopbackReply::Make(200, "<lom/>");
        // The rest of the body would follow only after a long wait.
        LoopbackReply reply;
        reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 30\r\nConnection: close\r\n\r\nfirst part";
        reply.slowTail = QByteArray(20, 's');
        return reply;
    });
    MarketplaceDownloadSpecifier specifier;
    specifier.content = CAtlString(QString::fromLatin1(server.url("/slow.galleryitem")));
    specifier.metadata = CAtlString(QString::fromLatin1(server.url("/meta.xml")));
    specifier.report = CAtlString(QString::fromLatin1(server.url("/report")));
    specifier.name = L"Slow";
    RecordingDownload download(specifier);
    download.cancelOnFirstBytes = true;
    ASSERT_EQ(S_OK, download.Download());
    download.Join();
    EXPECT_EQ(std::vector<long>({long(CGalleryDownload::kCancelled)}), download.completions);
    EXPECT_TRUE(downloaded().isEmpty()) << "neither the content nor the metadata file stays";
    EXPECT_EQ(0, server.tailsSent()) << "the transfer did not run to its end";
    const std::vector<LoopbackRequest> requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ("POST", requests.back().method);
    EXPECT_EQ("/report", requests.back().target);
    // Outcome 2 (cancelled) and the bytes received, within the first part.
    const QByteArray type = requests.back().headers.value("content-type");
    const QByteArray prefix = "application/x-www-form-urlencoded; r=2&l=";
    ASSERT_TRUE(type.startsWith(prefix)) << type.toStdString();
    const int bytes = type.mid(prefix.size()).toInt();
    EXPECT_GT(bytes, 0);
    EXPECT_LE(bytes, 10);
}

TEST_F(GalleryDownloadTest, TheCleanUpAtExitEndsRunningDownloadsWithoutWaitingForThem)
{
    LoopbackHttpServer server([](const LoopbackRequest&) {
        LoopbackReply reply;
        reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 30\r\nConnection: close\r\n\r\nfirst part";
        reply.slowTail = QByteArray(20, 's');
        return reply;
    });
    QFile stray(folder.filePath("Download/left-over.tmp"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    auto* running = new RecordingDownload(CAtlString(QString::fromLatin1(server.url("/big.bin"))));
    const long id = running->GetID();
    ASSERT_EQ(S_OK, running->Download());
    // Bounded only so that a transfer that never starts fails instead of hanging.
    QDeadlineTimer bound(60000);
    while (!running->bytesArrived && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(running->bytesArrived);
    // Terminated downloads are deleted without a completion: had the clean-up
    // waited for the body, the download would have completed first.
    CGalleryDownload::CleanUp();
    EXPECT_EQ(0, server.tailsSent());
    CAtlArray<CGalleryDownload*> all;
    CGalleryDownload::GetAllDownloads(all);
    EXPECT_EQ(0u, all.GetCount());
    EXPECT_TRUE(CGalleryDownload::GetFileName(id).IsEmpty());
    EXPECT_TRUE(downloaded().isEmpty());
}

TEST(GalleryDownloadLock, IsRecursiveAndCannotBeLeftTwice)
{
    CGalleryDownload::CCriticalSection outer;
    {
        // The registry's own operations take the lock again on this thread.
        CGalleryDownload::CCriticalSection inner;
        EXPECT_FALSE(CGalleryDownload::IsDownloadInProgress(-1));
    }
    outer.Leave();
    EXPECT_THROW(outer.Leave(), boost::lock_error);
}
