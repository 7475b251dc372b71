// Starting and stopping the gallery, the loading worker, and moving the
// personal collection.
#include "GalleryTestSupport.h"
#include "LoopbackHttpServer.h"

#include "../../platform/tests/SettingsSandbox.h"
#include "GalleryExtensionInfo.h"
#include "GalleryInitializeThread.h"
#include "GalleryOnlineResources.h"
#include "GalleryState.h"
#include "Preference.h"
#include "UnixWinEmul.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

// The result is a temporary. Where c_str() is taken from it in a call, the pointer is good until
// the end of that statement and must not be stored.
std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

QString Q(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString());
}

// Gives each test a gallery that has not been started, with its home in a temporary folder, a
// local server in place of the store and an observer that records notifications. Tests then start
// it inline with Initialize(false), or in the background through StartAndWait.
class GalleryStartup : public ::testing::Test
{
protected:
    GalleryStartup() : home(root.path())
    {
        // The application object has to exist before the code under test uses Qt's events and
        // message boxes.
        EnsureGuiApplication();
        // The start fetches the url resources: from a server of our own that has none.
        store = std::make_unique<LoopbackHttpServer>([](const LoopbackRequest&) { return LoopbackReply::Make(404, "none"); });
        // The address has to be in the preferences before the first Initialize, because the start
        // itself makes the request.
        EXPECT_EQ(PREFERENCE_OK, WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, L"StoreHost",
                                                       CAtlString(store->url("").constData()), CGallery::PreferenceFile));
        // Registered before any start, so that the GN_Initialized of the first one is counted.
        CGallery::RegisterObserver(&observer);
    }
    ~GalleryStartup() override
    {
        // A test may leave more than one start open, as the one with a second Initialize does, so
        // the stops are repeated until the count is back at zero. The observer is removed after
        // that, while it still exists.
        while (g_iInitCount > 0)
            CGallery::Uninitialize();
        CGallery::UnregisterObserver(&observer);
    }

    QString CacheFolder() const { return Q(CGallery::GetCacheFolderPath().GetDirectoryPathString()); }
    // The default personal collection sits inside the cache folder. Code that clears the cache
    // therefore has to spare it, which AFailedCheckDropsTheObjectAndOnlyTheCacheFiles checks.
    QString MyContentXml() const { return CacheFolder() + "/My Content/imsmanifest.xml"; }

    // Starts in the background and waits for the worker's end.
    int32_t StartAndWait()
    {
        // S_OK here says just that the start was made. Whether loading succeeded is known from the
        // worker's exit code: a failed check still gives S_OK here and E_FAIL there.
        EXPECT_EQ(S_OK, CGallery::Initialize(true));
        EXPECT_NE(nullptr, CGallery::InitializeThread);
        if (!CGallery::InitializeThread)
            return E_FAIL;
        // The join must come before the exit code is read, or the value could be that of a run
        // still under way.
        CGallery::InitializeThread->Join();
        return CGallery::InitializeThread->GetExitCode();
    }

    // Sums the comparison as 0 or 1 over the recorded calls. Tests that need a fresh count clear
    // observer.calls first.
    size_t Count(eGalleryNotificationType type) const
    {
        size_t n = 0;
        for (const auto& call : observer.calls)
            n += call.first == type;
        return n;
    }

    // A package at the path with one organization and folder of its own.
    void WritePackage(const QString& xml, const wchar_t* identifier)
    {
        QDir().mkpath(QFileInfo(xml).path());
        PutFile(xml, "<manifest/>");
        TestTree tree(Wide(xml).c_str());
        Describe(tree.manifest, identifier, L"Package");
        // A fixed time, so that the failed-check test can compute the same value and find it in
        // the binary cache image.
        tree.manifest->GetMetadata()->SetCreationDateTime(LocalTime(2011, 3, 5, 12, 30, 0));
        // This organization is separate from the My Content one. A start or move that adds My
        // Content to such a package therefore ends with two.
        CGalleryOrganization* organization = tree.AddOrganization(L"org-own", L"Own");
        tree.AddFolder(organization, nullptr, L"folder-own", L"Own folder");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(S_OK, tree.manifest->SaveChanges());
    }

    // The order matters: home is built from root's path, and members are destroyed in reverse, so
    // the temporary folder is removed last, after everything set up on top of it.
    QTemporaryDir root;
    ScopedHome home;
    SettingsSandbox sandbox;
    RecordingObserver observer;
    std::unique_ptr<LoopbackHttpServer> store;
};

TEST_F(GalleryStartup, AnInlineStartLoadsNothingAndStillAnnouncesItself)
{
    // With false the work is over when Initialize returns, so IsFinished is checked without a
    // join.
    ASSERT_EQ(S_OK, CGallery::Initialize(false));
    ASSERT_NE(nullptr, CGallery::InitializeThread);
    EXPECT_TRUE(CGallery::InitializeThread->IsFinished());
    EXPECT_EQ(1u, Count(GN_Initialized));
    ASSERT_NE(nullptr, CGallery::GetMyContent());
    EXPECT_EQ(std::wstring(L"My Content"), WideOf(CGallery::GetMyContent()->GetTitle()));
    EXPECT_EQ(std::wstring(MYCONTENT_ACTIVITY_IDENTIFIER), WideOf(CGallery::GetMyContent()->GetIdentifier()));
    ASSERT_NE(nullptr, CGallery::GetMyContentOrganization());
    EXPECT_EQ(std::wstring(L"My Content"), WideOf(CGallery::GetMyContentOrganization()->GetTitle()));
    EXPECT_EQ(CGallery::GetMyContentManifest(), CGallery::GetMyContentOrganization()->GetManifest());
    EXPECT_EQ(std::wstring(MYCONTENT_MANIFEST_IDENTIFIER), WideOf(CGallery::GetMyContentManifest()->GetIdentifier()));
    // An inline start makes the My Content objects in memory but reads no collections, so there is
    // no stock manifest.
    EXPECT_EQ(nullptr, CGallery::GetStockManifest());
    EXPECT_NE(nullptr, CGallery::GetSearchResults());
    EXPECT_NE(nullptr, CGallery::GetOnlineResources());
    EXPECT_TRUE(CGallery::GetSearchHistory());
    EXPECT_TRUE(CGallery::DisplayResources);
    // Nothing written, no re-check worker.
    EXPECT_FALSE(QFileInfo::exists(CacheFolder()));
    EXPECT_EQ(nullptr, g_pMultiproc);
    // Every cache header carries the letters from now on.
    EXPECT_EQ(0, std::memcmp(CGalleryManifest::BINARY_CACHE_HEADER + std::strlen(CGalleryManifest::BINARY_CACHE_HEADER) - 8,
                             "abcd....", 8));

    // This is the only start, so one stop releases everything, the search history included.
    CGallery::Uninitialize();
    EXPECT_EQ(nullptr, CGallery::InitializeThread);
    EXPECT_EQ(nullptr, CGallery::GetMyContent());
    EXPECT_EQ(nullptr, CGallery::GetMyContentManifest());
    EXPECT_EQ(nullptr, CGallery::GetSearchResults());
    EXPECT_FALSE(CGallery::GetSearchHistory());
}

TEST_F(GalleryStartup, TheUrlResourcesAreFetchedBeforeThePortalsAreMade)
{
    // The remembered address is in place before the start, so the check after the failed fetch can
    // tell a kept value from an empty one.
    ASSERT_EQ(PREFERENCE_OK, WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, CGallery::PreferencesPath,
                                                   L"OnlineMarketplace", L"https://remembered.example/",
                                                   CGallery::PreferenceFile));
    ASSERT_EQ(S_OK, CGallery::Initialize(false));
    // The server records what it was asked. One request with this target shows that the fetch
    // happened during Initialize, with no further call.
    ASSERT_EQ(1u, store->requests().size());
    EXPECT_EQ(QByteArray("/onlinemarketplace.xml"), store->requests()[0].target);
    // The failed fetch leaves the remembered store address, and the portals exist all the same.
    EXPECT_EQ(std::wstring(L"https://remembered.example/"),
              WideOf(CUrlResources::instance()->getOnlineMarketplaceUrl()));
    EXPECT_NE(nullptr, CGallery::GetOnlineResources());
    EXPECT_NE(nullptr, CGallery::GetOnlineMarketplace());
    // A second start only counts: no second fetch.
    ASSERT_EQ(S_OK, CGallery::Initialize(false));
    EXPECT_EQ(1u, store->requests().size());
}

TEST_F(GalleryStartup, StartsAreCountedAndOnlyTheLastStopTearsDown)
{
    // A stop without a start must leave the count at 0. If it went to -1, the next start would
    // bring it to 0 and no longer look like the first.
    CGallery::Uninitialize();
    EXPECT_EQ(0, g_iInitCount);
    EXPECT_EQ(nullptr, CGallery::GetMyContent());

    ASSERT_EQ(S_OK, CGallery::Initialize(false));
    CGalleryInitializeThread* first = CGallery::InitializeThread;
    CGalleryObject* myContent = CGallery::GetMyContent();
    // The count goes from 1 to 2. Asking for a background start changes nothing now: the worker
    // object stays the same and nothing is announced again.
    EXPECT_EQ(S_OK, CGallery::Initialize(true));
    EXPECT_EQ(first, CGallery::InitializeThread);
    EXPECT_EQ(1u, Count(GN_Initialized));
    // From 2 to 1, so the same My Content object is still there. The next stop goes from 1 to 0
    // and releases it.
    CGallery::Uninitialize();
    EXPECT_EQ(myContent, CGallery::GetMyContent());
    CGallery::Uninitialize();
    EXPECT_EQ(nullptr, CGallery::GetMyContent());
    // A new start begins from the beginning.
    ASSERT_EQ(S_OK, CGallery::Initialize(false));
    // The observer was not cleared, so the total is one announcement from each of the two real
    // starts.
    EXPECT_EQ(2u, Count(GN_Initialized));
}

TEST_F(GalleryStartup, AFirstStartMakesMyContentOnDiskAndLoadsTheStockCollection)
{
    const QString stock = root.path() + "/stock/imsmanifest.xml";
    WritePackage(stock, L"http://example.org/stock");
    // The stock collection is found through this preference, so it must be written before the
    // start.
    WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, L"MostrelleManifest", Wide(stock).c_str(),
                          CGallery::PreferenceFile);
    // A team location that is not there is no error.
    CGalleryExtensionInfo team;
    // The entry is enabled and points to a folder that does not exist. The start still succeeds,
    // and the list of team manifests is made but stays empty.
    team.m_type = CGalleryExtensionInfo::TeamContentExtensionType;
    team.m_identifier = L"{TEAM}";
    team.m_manifestPath = Wide(root.path() + "/nowhere/imsmanifest.xml").c_str();
    team.m_enabled = true;
    team.SetPreferences();

    ASSERT_EQ(S_OK, StartAndWait());
    EXPECT_TRUE(CGallery::InitializeThread->IsFinished());
    EXPECT_EQ(1u, Count(GN_Initialized));
    ASSERT_NE(nullptr, CGallery::GetStockManifest());
    EXPECT_EQ(std::wstring(L"http://example.org/stock"), WideOf(CGallery::GetStockManifest()->GetIdentifier()));
    ASSERT_NE(nullptr, CGallery::GetTeamContentManifests());
    EXPECT_EQ(0u, CGallery::GetTeamContentManifests()->GetCount());
    EXPECT_NE(nullptr, CGallery::GetRepositories());
    // A background start leaves this worker running, whereas an inline start has none. The stop at
    // the end must take it down.
    EXPECT_NE(nullptr, g_pMultiproc);

    ASSERT_TRUE(QFileInfo::exists(MyContentXml()));
    // The file is opened again as a separate manifest, so the checks see what was written to disk
    // and not the gallery's objects in memory.
    Manifest saved;
    ASSERT_EQ(S_OK, saved->Open(Wide(MyContentXml()).c_str(), nullptr, false));
    ASSERT_EQ(1u, saved->GetOrganizations()->GetCount());
    CGalleryOrganization* organization = saved->GetOrganizations()->GetAt(0);
    EXPECT_EQ(std::wstring(L"My Content"), WideOf(organization->GetMetadata()->GetTitle()->GetString(L"en")));
    ASSERT_EQ(1u, organization->GetActivities()->GetCount());
    EXPECT_EQ(std::wstring(L"My Content"),
              WideOf(organization->GetActivities()->GetAt(0)->GetMetadata()->GetTitle()->GetString(L"en")));
    CGallery::Uninitialize();
    EXPECT_EQ(nullptr, g_pMultiproc);
    EXPECT_EQ(nullptr, CGallery::GetStockManifest());
}

TEST_F(GalleryStartup, AnExistingPersonalCollectionGetsItsMyContentFolderInMemoryOnly)
{
    WritePackage(MyContentXml(), L"http://example.org/mine");
    // The bytes are compared after the start. Adding the folder must not rewrite the user's
    // description before there is a change to save.
    const std::string before = ReadBytes(MyContentXml());
    ASSERT_EQ(S_OK, StartAndWait());
    ASSERT_NE(nullptr, CGallery::GetMyContentManifest());
    // The package's own organization and the one added for My Content.
    EXPECT_EQ(2u, CGallery::GetMyContentManifest()->GetOrganizations()->GetCount());
    ASSERT_NE(nullptr, CGallery::GetMyContent());
    EXPECT_EQ(std::wstring(L"My Content"), WideOf(CGallery::GetMyContent()->GetTitle()));
    EXPECT_EQ(before, ReadBytes(MyContentXml()));
}

// A description that cannot be read is kept beside the new empty one, under
// a name not yet taken, rather than written over.
TEST_F(GalleryStartup, ADamagedPersonalDescriptionIsSetAsideBeforeMyContentStartsAnew)
{
    WritePackage(MyContentXml(), L"http://example.org/mine");
    const std::string whole = ReadBytes(MyContentXml());
    // Half of the file leaves its XML elements unclosed, so it cannot be parsed.
    const std::string damaged = whole.substr(0, whole.size() / 2);
    PutFile(MyContentXml(), damaged.c_str());
    // The first choice of name is taken, so the set-aside copy has to go to .damaged-1 and leave
    // this earlier one as it is.
    PutFile(MyContentXml() + ".damaged", "an earlier one");
    // No cache image of the whole description stands in for it.
    QFile::remove(Q(CGallery::GetCachePath(PathOf(MyContentXml())).GetFilePathString()));

    QStringList shown;
    // The hook collects the text of each box. It refers to a local list, so it is put back once
    // the events have run.
    SetAfxMessageBoxHook([&](QMessageBox& box) { shown << box.text(); });
    ASSERT_EQ(S_OK, StartAndWait());
    // The message comes on this thread once its events run.
    QCoreApplication::processEvents();
    SetAfxMessageBoxHook(AfxMessageBoxHook());
    ASSERT_EQ(1, shown.size());
    EXPECT_TRUE(shown[0].contains(MyContentXml() + ".damaged-1")) << shown[0].toStdString();
    EXPECT_EQ(1u, Count(GN_Initialized));
    ASSERT_NE(nullptr, CGallery::GetMyContent());
    // The copy holds the damaged bytes unchanged, so whatever can still be recovered by hand is
    // not lost.
    EXPECT_EQ(damaged, ReadBytes(MyContentXml() + ".damaged-1"));
    EXPECT_EQ("an earlier one", ReadBytes(MyContentXml() + ".damaged"));
    // The new description holds My Content only.
    Manifest saved;
    ASSERT_EQ(S_OK, saved->Open(Wide(MyContentXml()).c_str(), nullptr, false));
    // One organization and not two: nothing from the damaged description is carried over.
    EXPECT_EQ(1u, saved->GetOrganizations()->GetCount());
}

// A description that is not there is simply made: nothing is set aside.
TEST_F(GalleryStartup, AMissingPersonalDescriptionSetsNothingAside)
{
    int shown = 0;
    SetAfxMessageBoxHook([&](QMessageBox&) { ++shown; });
    ASSERT_EQ(S_OK, StartAndWait());
    // A message posted by the worker would be shown during this call. Without it, a count of zero
    // would prove nothing.
    QCoreApplication::processEvents();
    SetAfxMessageBoxHook(AfxMessageBoxHook());
    EXPECT_EQ(0, shown);
    EXPECT_TRUE(QFileInfo::exists(MyContentXml()));
    EXPECT_FALSE(QFileInfo::exists(MyContentXml() + ".damaged"));
}

// The personal collection read from a damaged cache image fails its check.
TEST_F(GalleryStartup, AFailedCheckDropsTheObjectAndOnlyTheCacheFiles)
{
    WritePackage(MyContentXml(), L"http://example.org/mine");
    {
        // Opening with true as the last argument writes the cache image that is altered below. The
        // inner scope closes the manifest before the file is read.
        Manifest cached;
        ASSERT_EQ(S_OK, cached->Open(Wide(MyContentXml()).c_str(), nullptr, true));
    }
    const QString cache = Q(CGallery::GetCachePath(PathOf(MyContentXml())).GetFilePathString());
    std::string image = ReadBytes(cache);
    ASSERT_FALSE(image.empty());
    const uint32_t created = LocalTime(2011, 3, 5, 12, 30, 0);
    // The four bytes of the creation time as they lie in memory, to be searched for in the image.
    const std::string word(reinterpret_cast<const char*>(&created), 4);
    // The search begins at the records, so a chance match in the header is not altered.
    size_t at = image.find(word, CGalleryManifest::BinaryCacheRecordOffset);
    ASSERT_NE(std::string::npos, at);
    // All occurrences are replaced by an invalid time. The search resumes 4 bytes on, behind the
    // word just written.
    for (; at != std::string::npos; at = image.find(word, at + 4))
        SetWordAt(image, at, 0xFFFFFFFFu);
    const size_t lead = CGalleryManifest::BinaryCacheRecordOffset;
    // The checksum at offset 64 covers the bytes from the record offset to the end, so it is
    // computed after the change. The image then passes as intact, and the start fails on the
    // content and not on the checksum.
    SetWordAt(image, 64,
              static_cast<uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(image.data()) + lead,
                                            static_cast<uInt>(image.size() - lead))));
    {
        // The file object's own scope closes it and writes out its buffer before the gallery reads
        // the image.
        QFile file(cache);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image.data(), static_cast<qint64>(image.size()));
    }
    // Two bystanders in the cache folder: a cache file that has nothing to do with the failure and
    // is removed as well, and a file of another kind that must stay.
    PutFile(CacheFolder() + "/other.cache", "x");
    PutFile(CacheFolder() + "/notes.txt", "kept");

    EXPECT_EQ(E_FAIL, StartAndWait());
    // The worker has ended by now. IsFinished stands for a completed load and stays false after a
    // failed one.
    EXPECT_FALSE(CGallery::InitializeThread->IsFinished());
    EXPECT_EQ(0u, Count(GN_Initialized));
    EXPECT_EQ(nullptr, CGallery::GetMyContentManifest());
    EXPECT_EQ(nullptr, CGallery::GetMyContent());
    // The default My Content lives in the cache folder: it stays.
    EXPECT_TRUE(QFileInfo::exists(MyContentXml()));
    EXPECT_TRUE(QFileInfo::exists(CacheFolder() + "/notes.txt"));
    EXPECT_FALSE(QFileInfo::exists(cache));
    EXPECT_FALSE(QFileInfo::exists(CacheFolder() + "/other.cache"));
}

TEST_F(GalleryStartup, ACancelledRunEndsWithoutAnnouncement)
{
    // The worker finds itself through the facade, as when the gallery starts.
    g_iInitCount = 1;
    // With the count set to 1 by hand, the Uninitialize at the end brings it to 0 and releases
    // this object, so the test does not delete it.
    CGallery::InitializeThread = new CGalleryInitializeThread(true);
    // Cancelled before it starts, so the outcome does not depend on timing. The progress call then
    // returns E_FAIL, which tells an open in progress to give up.
    CGallery::InitializeThread->Cancel();
    EXPECT_EQ(E_FAIL, CGallery::InitializeThread->NotifyOpenProgress(0.5f));
    ASSERT_EQ(S_OK, CGallery::InitializeThread->Start(true));
    // Read without a join, so Start(true) must not return before the run is over.
    EXPECT_EQ(E_FAIL, CGallery::InitializeThread->GetExitCode());
    EXPECT_FALSE(CGallery::InitializeThread->IsFinished());
    EXPECT_EQ(0u, Count(GN_Initialized));
    EXPECT_EQ(nullptr, CGallery::GetMyContentManifest());
    // Whatever it made is left for the stop to release; the lock is free.
    std::thread other([] {
        CGallery::Lock();
        CGallery::Unlock();
    });
    // The lock is tried from a second thread, since the thread that already holds a recursive lock
    // could take it again. If the run had kept it, this join would hang.
    other.join();
    CGallery::Uninitialize();
    EXPECT_EQ(nullptr, CGallery::GetSearchResults());
}

TEST_F(GalleryStartup, AStopRightAfterTheStartLeavesNothingRunning)
{
    // There is no wait between start and stop, so each round may catch the worker at a different
    // point. Five rounds widen the chance of hitting a bad one.
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(S_OK, CGallery::Initialize(true));
        // The stop itself has to end the worker before releasing what it uses. The checks that
        // follow find the thread and its results gone.
        CGallery::Uninitialize();
        EXPECT_EQ(nullptr, CGallery::InitializeThread);
        EXPECT_EQ(nullptr, g_pMultiproc);
        EXPECT_EQ(nullptr, CGallery::GetMyContentManifest());
        EXPECT_EQ(nullptr, CGallery::GetTeamContentManifests());
    }
}

TEST_F(GalleryStartup, MyContentMovesToAnotherFolder)
{
    ASSERT_EQ(S_OK, CGallery::Initialize(false));
    CGalleryObject* before = CGallery::GetMyContent();
    // Drops the announcement of the start, so that the later count covers the move alone.
    observer.calls.clear();
    const QString folder = root.path() + "/moved/Mine";
    ASSERT_EQ(S_OK, CGallery::SetMyContentLocation(COrvelDirectoryPath(CAtlString(Wide(folder).c_str()))));
    CGalleryObject* now = CGallery::GetMyContent();
    ASSERT_NE(nullptr, now);
    // The move makes a new My Content object. The old pointer serves for comparison only and must
    // not be followed any more.
    EXPECT_NE(before, now);
    EXPECT_EQ(std::wstring(L"My Content"), WideOf(now->GetTitle()));
    EXPECT_EQ(Wide(folder + "/imsmanifest.xml"), Wide(Q(CGallery::GetMyContentManifestXmlPath().GetFilePathString())));
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Changed, observer.calls[0].first);
    // One notification that names the new object and nothing else, so an observer can switch to it
    // directly.
    EXPECT_EQ(std::vector<CGalleryObject*>({now}), observer.calls[0].second);
    Manifest saved;
    ASSERT_EQ(S_OK, saved->Open(Wide(folder + "/imsmanifest.xml").c_str(), nullptr, false));
    EXPECT_EQ(std::wstring(MYCONTENT_MANIFEST_IDENTIFIER), WideOf(saved->GetIdentifier()));

    // An existing package keeps its own content and gains the folder.
    const QString other = root.path() + "/other";
    WritePackage(other + "/imsmanifest.xml", L"http://example.org/other");
    ASSERT_EQ(S_OK, CGallery::SetMyContentLocation(COrvelDirectoryPath(CAtlString(Wide(other).c_str()))));
    EXPECT_EQ(2u, CGallery::GetMyContentManifest()->GetOrganizations()->GetCount());
    // The package's own identifier is kept. A newly made folder, as in the first move, gets the
    // standard one instead.
    EXPECT_EQ(std::wstring(L"http://example.org/other"), WideOf(CGallery::GetMyContentManifest()->GetIdentifier()));

    // A folder whose description cannot be read changes nothing.
    const QString broken = root.path() + "/broken";
    QDir().mkpath(broken);
    // The tag is not closed, so the description exists but cannot be read. A folder without one
    // would be given a new description, as above.
    PutFile(broken + "/imsmanifest.xml", "<manifest");
    observer.calls.clear();
    CGalleryObject* kept = CGallery::GetMyContent();
    EXPECT_TRUE(FAILED(CGallery::SetMyContentLocation(COrvelDirectoryPath(CAtlString(Wide(broken).c_str())))));
    // The same pointer as before the attempt: the new description has to be opened successfully
    // before the current collection is let go.
    EXPECT_EQ(kept, CGallery::GetMyContent());
    EXPECT_EQ(Wide(other + "/imsmanifest.xml"), Wide(Q(CGallery::GetMyContentManifestXmlPath().GetFilePathString())));
    EXPECT_TRUE(observer.calls.empty());
}

} // namespace
