// Downloads into documents: their events reach the document's notifier on
// the GUI thread and only while the download lives, and only store links
// whose addresses all lie on the configured store are taken.
#include "GalleryTestSupport.h"
#include "LoopbackHttpServer.h"

#include "DocumentGalleryDownload.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "GalleryOnlineResources.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

// Each test here starts downloads against a loopback server and pumps the Qt event loop itself,
// because completions reach the notifier through that loop. SetUp subscribes to the notifier
// before a test can start a download, and the handlers only record what arrives. Tests then
// compare the recorded pointers and ids with the downloads they made.
class DocumentGalleryDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath("Download"));
        // The directory is a static member shared by the downloads of the whole process, so it is
        // set before a test constructs one and reset in TearDown.
        CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath(CAtlString(folder.filePath("Download")));
        document.reset(new CFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
        CFoliosetNotifier* notifier = document->GetNotifier();
        notifier->FileDownloadComplete += [this](long result, void* download) {
            completed.push_back({result, download});
            // And-ing into the flag makes it sticky: one event on another thread leaves it false,
            // whatever arrives later.
            onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
        notifier->FileDownloadProgress += [this](long id, int) {
            progressOf.push_back(id);
            onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
        notifier->OtherDownloadComplete += [this](long result, void* download) {
            others.push_back({result, download});
        };
    }
    void TearDown() override { CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath(); }

    // Bounded only so that a lost event fails instead of hanging.
    void WaitFor(const std::function<bool()>& done)
    {
        // The condition is tested before the deadline, so one already met returns without handling
        // an event. Running out of time is not reported here; callers must assert their condition
        // again afterwards.
        QDeadlineTimer bound(60000);
        while (!done() && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Declared before the document, so it is destroyed after it and the directory outlasts the
    // document.
    QTemporaryDir folder;
    boost::shared_ptr<IFoliosetDocument> document;
    // The pointers serve as identities only. They are compared with the downloads and never
    // dereferenced.
    std::vector<std::pair<long, void*>> completed;
    std::vector<std::pair<long, void*>> others;
    std::vector<long> progressOf;
    // Stays true when no event comes at all, so a test must also check that events arrived.
    bool onGuiThread = true;
};

TEST_F(DocumentGalleryDownloadTest, EventsFireOnTheGuiThreadAndOnlyContentReportsProgress)
{
    // The 404 reply carries the same 50000 bytes as the others, so the failing download cannot be
    // recognised by an empty body.
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        return LoopbackReply::Make(request.target == "/missing.png" ? 404 : 200, QByteArray(50000, 'p'));
    });
    const auto address = [&](const char* path) { return CAtlString(QString::fromLatin1(server.url(path))); };
    auto* content = new CDocumentGalleryDownload(GalleryDownloadContent, address("/item.png"), document, 0, 0);
    auto* preview = new CDocumentGalleryDownload(GalleryDownloadPreview, address("/preview.png"), document, 0, 0);
    auto* failing = new CDocumentGalleryDownload(GalleryDownloadDrag, address("/missing.png"), document, 0, 0);
    auto* request = new CDocumentGalleryDownload(GalleryDownloadRequestPreview, address("/request.png"), document, 0, 0);
    // Download returns S_OK for the missing picture too; its failure shows only later, as E_FAIL
    // in the completion event.
    for (CDocumentGalleryDownload* download : {content, preview, failing, request})
        ASSERT_EQ(S_OK, download->Download());
    // The counts are compared exactly. A request that completed through the wrong event would give
    // 4 and 0, and the wait would run to its limit.
    WaitFor([&] { return completed.size() == 3 && others.size() == 1; });

    EXPECT_TRUE(onGuiThread) << "the notifier belongs to the GUI thread";
    ASSERT_EQ(3u, completed.size());
    // Keyed by download because the four run side by side and may complete in any order.
    std::map<void*, long> results;
    for (const auto& c : completed)
        results[c.second] = c.first;
    EXPECT_EQ(long(S_OK), results[content]);
    EXPECT_EQ(long(S_OK), results[preview]);
    EXPECT_EQ(long(E_FAIL), results[failing]);
    ASSERT_EQ(1u, others.size()) << "a gallery request completes through its own event";
    EXPECT_EQ(request, others[0].second);
    // Without this check the loop below would pass when no progress was reported at all.
    ASSERT_FALSE(progressOf.empty());
    for (long id : progressOf)
        EXPECT_EQ(content->GetID(), id) << "only content downloads report progress";
    for (CDocumentGalleryDownload* download : {content, preview, failing, request})
        delete download;
}

TEST_F(DocumentGalleryDownloadTest, ADownloadDeletedBeforeItsCompletionArrivesFiresNothing)
{
    LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackReply::Make(200, QByteArray(2000, 'q')); });
    auto* download = new CDocumentGalleryDownload(GalleryDownloadContent,
                                                  CAtlString(QString::fromLatin1(server.url("/late.png"))), document,
                                                  0, 0);
    // Read now because the path is needed after the download is deleted.
    const QString target = QString(download->GetTargetFilePath().GetFilePathString());
    ASSERT_EQ(S_OK, download->Download());
    // The worker finishes while this thread handles no events, so the
    // completion waits in the queue when the download goes.
    for (int i = 0; i < 500 && CGalleryDownload::IsDownloadInProgress(download->GetID()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The poll above lasts at most 500 turns of 10 ms and handles no events, so the object goes
    // before its queued completion can be delivered.
    delete download;
    // Two passes, so that an event posted during the first also gets its turn before the check.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(QFile::exists(target)) << "the download itself had finished";
}

TEST(DocumentGalleryDownloads, OnlyLinksWhoseEveryAddressIsOnTheStoreAreTaken)
{
    const CAtlString store(L"https://store.example");
    // Addresses left out stay empty, so a row names only those it is about. The loopback row has
    // content alone and is still taken: empty secondary addresses do not count against an item.
    const auto item = [](const wchar_t* content, const wchar_t* preview = L"", const wchar_t* report = L"",
                         const wchar_t* metadata = L"") {
        MarketplaceDownloadSpecifier specifier;
        specifier.content = content;
        specifier.preview = preview;
        specifier.report = report;
        specifier.metadata = metadata;
        return specifier;
    };
    // The refused rows each break one condition. With content on the store and a preview on
    // another host, for example, the good content address does not save the item. The capitals in
    // the first row show that the host is compared without regard to case.
    const struct {
        MarketplaceDownloadSpecifier specifier;
        CAtlString store;
        bool taken;
    } cases[] = {
        {item(L"https://store.example/a.galleryitem", L"https://STORE.example/a.png", L"https://store.example/r",
              L"https://store.example/m.xml"),
         store, true},
        {item(L"http://store.example/a.galleryitem"), store, false},                 // not over https
        {item(L"https://other.example/a.galleryitem"), store, false},                // another host
        {item(L"https://store.example.evil/a.galleryitem"), store, false},           // a host that only begins alike
        {item(L"https://store.example/a", L"https://other.example/p.png"), store, false},
        {item(L"https://store.example/a", L"", L"https://other.example/report"), store, false}, // no report elsewhere
        {item(L"https://store.example/a", L"", L"", L"https://other.example/m.xml"), store, false},
        {item(L"https://store.example:8443/a"), store, false},                       // another port
        {item(L""), store, false},                                                   // nothing to download
        {item(L"http://store.example/a"), CAtlString(L"http://store.example"), false}, // a store over plain http
        {item(L"http://127.0.0.1:9/a"), CAtlString(L"http://127.0.0.1:9"), true},    // except a loopback one
        {item(L"https://store.example/a"), CAtlString(L""), false},                  // no store configured
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.specifier.content).toStdString() + " " + QString(c.specifier.preview).toStdString() +
                     " " + QString(c.specifier.report).toStdString());
        EXPECT_EQ(c.taken, CDocumentGalleryDownloads::IsStoreSpecifier(c.specifier, c.store));
    }
}

// A gallery download that is not for a document.
class PlainDownload : public CGalleryDownload
{
public:
    // Construction alone makes the address findable: Download is never called on this object, yet
    // the registry returns its id below.
    explicit PlainDownload(const CAtlString& url) : CGalleryDownload(url) {}

protected:
    void Progress(int) override {}
    void DetailProgress(unsigned long, unsigned long) override {}
    void Complete(long) override {}
};

TEST(DocumentGalleryDownloads, TheRegistryHandsOutDocumentDownloadsOnly)
{
    EnsureGuiApplication();
    CDocumentGalleryDownloads registry;
    // All three downloads share one address, so the lookups must tell them apart by type and by
    // the one left out.
    const CAtlString address(L"https://store.example/shared.png");
    PlainDownload plain(address);
    // The caller owns what MakeDownload returns, hence the unique_ptr.
    std::unique_ptr<IDocumentGalleryDownload> first(
        registry.MakeDownload(GalleryDownloadDrag, address, nullptr, 10, 20, 0, nullptr));
    std::unique_ptr<IDocumentGalleryDownload> second(
        registry.MakeDownload(GalleryDownloadPreview, address, nullptr, 0, 0, 3, nullptr));
    CAtlArray<IDocumentGalleryDownload*> found;
    registry.GetExistingDownloads(address, second.get(), found);
    ASSERT_EQ(1u, found.GetCount()) << "neither the plain download nor the one left out";
    EXPECT_EQ(first.get(), found[0]);
    // Unlike GetExistingDownloads, this lookup also sees plain downloads: it returns the plain
    // one's id although the first document download matches too.
    EXPECT_EQ(plain.GetID(), registry.FindDownloadInProgress(address, second.get()));
    EXPECT_EQ(3, second->GetPageIndex());
    first->ChangeDownloadTypeToPreview();
    EXPECT_EQ(GalleryDownloadPreview, first->GetKind()) << "a drag download becomes a preview";
    // The id has to be taken before the reset, which destroys the object that knows it.
    const long id = first->GetDownloadID();
    first.reset();
    EXPECT_TRUE(registry.GetUrl(id).IsEmpty()) << "deleting it through the interface leaves the registry";
}

} // namespace
