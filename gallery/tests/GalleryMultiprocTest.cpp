// The background re-check: check intervals of shared locations, manifests
// read anew when their files change, the personal collection replaced,
// shared locations moving between loaded and placeholder, repositories
// following their folders, and the thread's end on a cancel.
#include "../../platform/tests/SettingsSandbox.h"

#include "Gallery.h"
#include "GalleryExtensionInfo.h"
#include "GalleryMultiproc.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "Preference.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <QCoreApplication>

#include <string>
#include <thread>

namespace {

// The clock hook takes a plain function, so the time it reports lives in a global that a test can
// move forward at will.
int64_t s_fakeNow = 1000000;
int64_t FakeNow()
{
    return s_fakeNow;
}

// Writes a description whose one organization holds one folder of that
// title, stamped with the given time.
QString WriteDescription(const QString& folder, const wchar_t* folderTitle, time_t stamp)
{
    QDir().mkpath(folder);
    const QString xml = folder + "/imsmanifest.xml";
    // The tree is built anew on each call and saved over the file of the call before, so a second
    // call with another title stands for an edit of the same collection.
    TestTree tree(xml.toStdWString().c_str());
    Describe(tree.manifest, L"package", L"Package");
    // The organization and folder carry the MYCONTENT identifiers, so the same file can also serve
    // as the personal collection in the test that reads GetMyContentOrganization and GetMyContent.
    CGalleryOrganization* organization = tree.AddOrganization(MYCONTENT_ORGANIZATION_IDENTIFIER, L"Org");
    tree.AddFolder(organization, nullptr, MYCONTENT_ACTIVITY_IDENTIFIER, folderTitle);
    EXPECT_EQ(S_OK, tree.manifest->SaveAs(xml.toStdWString().c_str(), false));
    // The stamp goes on after the save, which sets a modification time of its own. With fixed
    // stamps two writes differ in time even when they happen within the same second.
    struct timeval times[2] = {{stamp, 0}, {stamp, 0}};
    EXPECT_EQ(0, ::utimes(xml.toUtf8().constData(), times));
    return xml;
}

// The caller owns the result and frees it through Delete, unless it hands it to the fixture's
// shared collection. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value; a failed Open therefore still returns the unopened manifest.
CGalleryManifest* OpenDescription(const QString& xml)
{
    CGalleryManifest* manifest = nullptr;
    EXPECT_EQ(S_OK, CGalleryManifest::CreateInstance(&manifest));
    EXPECT_EQ(S_OK, manifest->Open(xml.toStdWString().c_str(), nullptr, false));
    return manifest;
}

// Dispose comes before DeleteInstance. The pointer is taken by value, so the caller's own copy is
// not cleared and must not be used afterwards. Null is ignored.
void Delete(CGalleryManifest* manifest)
{
    if (!manifest)
        return;
    manifest->Dispose();
    CGalleryManifest::DeleteInstance(&manifest);
}

// Answers an empty string when there is no organization or no folder, so a wrong result shows up
// as a failed comparison and not as a crash. The title is returned as a copy, which lets observers
// keep it beyond the life of the manifest.
std::wstring FirstFolderTitle(const CGalleryManifest* manifest)
{
    const CGalleryOrganization* organization = manifest->GetOrganizations()->GetAt(0);
    if (!organization || !organization->GetActivities()->GetAt(0))
        return std::wstring();
    return WideOf(organization->GetActivities()->GetAt(0)->GetTitle());
}

TEST(GalleryRecheckIntervals, SharedLocationsAreCheckedWhenDue)
{
    CGalleryMultiproc::SetClock(&FakeNow);
    struct Case {
        bool readOnly;
        int32_t extensionInterval;
        int64_t waited;
        bool due;
    };
    // Without an interval of its own a writable location is due after 35 and a read-only one after
    // 60; a positive extension interval replaces that, and a negative one counts as none. For the
    // first two rows the first check is at 1000000, so 1000034 is too early and 1000035 is due.
    const Case cases[] = {
        {false, 0, 34, false}, {false, 0, 35, true},  {true, 0, 59, false}, {true, 0, 60, true},
        {true, 10, 9, false},  {true, 10, 10, true}, {false, -5, 35, true},
    };
    for (const Case& c : cases) {
        CGalleryMultiproc::ResetLastCheckTimes();
        TestTree tree(L"/shared/Science/imsmanifest.xml");
        tree.AddOrganization(L"org")->SetReadOnly(c.readOnly);
        CAtlArray<CGalleryExtensionInfo> extensions;
        CGalleryExtensionInfo other;
        // An entry for another path with the shortest interval comes first in the list. Were it
        // taken for this manifest, the rows that wait 34, 59 and 9 would wrongly be due.
        other.m_manifestPath = L"/elsewhere/imsmanifest.xml";
        other.m_updateCheckInterval = 1;
        extensions.Add(other);
        CGalleryExtensionInfo own;
        own.m_manifestPath = L"/shared/Science/imsmanifest.xml";
        own.m_updateCheckInterval = c.extensionInterval;
        extensions.Add(own);
        s_fakeNow = 1000000;
        // With the check times reset the first question is answered with yes, and asking also
        // records the time from which the wait is counted.
        EXPECT_TRUE(CGalleryMultiproc::NeedToCheckRefreshTeamContentManifest(tree.manifest, extensions));
        s_fakeNow += c.waited;
        EXPECT_EQ(c.due, CGalleryMultiproc::NeedToCheckRefreshTeamContentManifest(tree.manifest, extensions))
            << c.readOnly << " " << c.extensionInterval << " " << c.waited;
    }
    // A manifest without organizations is checked every time; none never.
    TestTree empty(L"/shared/Empty/imsmanifest.xml");
    // The clock stands still between the two calls, so the second yes shows that no interval is
    // applied here.
    CAtlArray<CGalleryExtensionInfo> none;
    EXPECT_TRUE(CGalleryMultiproc::NeedToCheckRefreshTeamContentManifest(empty.manifest, none));
    EXPECT_TRUE(CGalleryMultiproc::NeedToCheckRefreshTeamContentManifest(empty.manifest, none));
    EXPECT_FALSE(CGalleryMultiproc::NeedToCheckRefreshTeamContentManifest(nullptr, none));
    // The clock and the recorded times are static and outlive this test; left in place, they would
    // leak into the tests that follow.
    CGalleryMultiproc::SetClock(nullptr);
    CGalleryMultiproc::ResetLastCheckTimes();
}

// Puts the gallery's globals in place around each test and takes them away again. The gallery lock
// is held from the constructor to the destructor, so the test bodies run with it taken.
class GalleryRecheck : public ::testing::Test
{
protected:
    GalleryRecheck() : home(place.path() + "/home")
    {
        QDir().mkpath(place.path() + "/home");
        EXPECT_EQ(S_OK, CGalleryManifestCollection::CreateInstance(&shared));
        g_pgmcCollections = shared;
        g_pgsrSearchResults = &results;
        CGallery::RegisterObserver(&observer);
        CGallery::Lock();
    }
    // The observer and the search results are members, so the gallery must forget both before they
    // are destroyed. Only manifests still in the shared collection are deleted here; a test that
    // sets the personal manifest frees it itself.
    ~GalleryRecheck() override
    {
        CGallery::Unlock();
        CGallery::UnregisterObserver(&observer);
        g_pgsrSearchResults = nullptr;
        g_pgmPersonalManifest = nullptr;
        g_pgmStockManifest = nullptr;
        g_pgoMyContentOrganization = nullptr;
        g_pgaMyContentActivity = nullptr;
        g_pgmcCollections = nullptr;
        g_pgrcRepositories = nullptr;
        for (uint32_t i = 0; i < shared->GetCount(); ++i)
            Delete(shared->GetAt(i));
        CGalleryManifestCollection::DeleteInstance(&shared);
        CGalleryMultiproc::ResetLastCheckTimes();
    }
    QString Path(const char* relative) const { return place.path() + "/" + relative; }

    // Members are built in this order and destroyed in reverse: the home path is made from the
    // temporary folder, so place has to come before home.
    SettingsSandbox sandbox;
    QTemporaryDir place;
    ScopedHome home;
    CGalleryManifestCollection* shared = nullptr;
    CGallerySearchResults results;
    RecordingObserver observer;
};

TEST_F(GalleryRecheck, AManifestIsReadAnewOnlyWhenItsFileChanged)
{
    const QString xml = WriteDescription(Path("team"), L"Before", 1500000000);
    CGalleryManifest* manifest = OpenDescription(xml);
    shared->Add(manifest);
    // The stamp is the one the manifest was opened with, so Check hands back the same object and
    // tells nobody.
    EXPECT_EQ(manifest, CGalleryMultiprocHelper::Check(manifest, shared));
    EXPECT_TRUE(observer.calls.empty());

    WriteDescription(Path("team"), L"After", 1500000100);
    // The old pointer is replaced in the collection by this call. From here on it is only
    // compared, never followed.
    CGalleryManifest* fresh = CGalleryMultiprocHelper::Check(manifest, shared);
    ASSERT_NE(manifest, fresh);
    ASSERT_EQ(1u, shared->GetCount());
    EXPECT_EQ(fresh, shared->GetAt(0));
    EXPECT_EQ(L"After", FirstFolderTitle(fresh));
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_UpdateAndPreserveCursor, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>({fresh}), observer.calls[0].second);

    // A damaged file never replaces what is in use.
    PutFile(xml, "<manifest");
    // The stamp moves on from 1500000100 to 1500000200, which gives Check a reason to read the
    // broken text. With an unchanged stamp the old manifest would be kept without any reading, and
    // the test would prove nothing.
    struct timeval later[2] = {{1500000200, 0}, {1500000200, 0}};
    ASSERT_EQ(0, ::utimes(xml.toUtf8().constData(), later));
    EXPECT_EQ(fresh, CGalleryMultiprocHelper::Check(fresh, shared));
    EXPECT_EQ(fresh, shared->GetAt(0));
    EXPECT_EQ(1u, observer.calls.size());

    // A file that is gone answers none and changes nothing.
    QFile::remove(xml);
    // A null answer does not mean that the manifest was taken out: the collection still holds it,
    // and turning it into a placeholder is left to RefreshManifest.
    EXPECT_EQ(nullptr, CGalleryMultiprocHelper::Check(fresh, shared));
    EXPECT_EQ(fresh, shared->GetAt(0));
    EXPECT_EQ(nullptr, CGalleryMultiprocHelper::Check(static_cast<CGalleryManifest*>(nullptr), shared));
}

TEST_F(GalleryRecheck, AChangedPersonalCollectionIsReplacedAndAnnounced)
{
    const QString xml = WriteDescription(Path("mine"), L"Before", 1500000000);
    CGalleryManifest* personal = OpenDescription(xml);
    g_pgmPersonalManifest = personal;
    // The lock is let go while the search text is set and taken again before the check, which
    // keeps it balanced with the fixture's destructor.
    CGallery::Unlock();
    EXPECT_EQ(S_OK, results.SetSearchText(L"before", true));
    CGallery::Lock();
    // Setting the search text may have notified the observer already; the count of one further
    // down must cover the replacement alone.
    observer.calls.clear();
    EXPECT_FALSE(CGalleryMultiprocHelper::Check(personal));

    WriteDescription(Path("mine"), L"After", 1500000100);
    // The old one must still be whole while the observers are told.
    std::wstring seenByObserver;
    // Runs inside the notification and reads through the old pointer. It is unset right after the
    // check, as it refers to locals and to a manifest that has been replaced.
    observer.onNotify = [&] { seenByObserver = FirstFolderTitle(personal); };
    EXPECT_TRUE(CGalleryMultiprocHelper::Check(personal));
    observer.onNotify = nullptr;
    EXPECT_EQ(L"Before", seenByObserver);
    CGalleryManifest* now = CGallery::GetMyContentManifest();
    ASSERT_NE(nullptr, now);
    EXPECT_EQ(L"After", FirstFolderTitle(now));
    // The organization and folder globals pointed into the old manifest, so they have to move to
    // the new one together with it.
    ASSERT_NE(nullptr, CGallery::GetMyContentOrganization());
    EXPECT_EQ(now, CGallery::GetMyContentOrganization()->GetManifest());
    ASSERT_NE(nullptr, CGallery::GetMyContent());
    EXPECT_EQ(std::wstring(L"After"), WideOf(CGallery::GetMyContent()->GetTitle()));
    // Results found in the old collection would refer to its nodes. The search is therefore
    // emptied, and the one notification names the search results, not the manifest.
    EXPECT_TRUE(CGallery::IsEmptyString(results.GetSearchText()));
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Removed, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>({&results}), observer.calls[0].second);
    // The personal manifest is not in the shared collection, so the fixture would not delete it.
    Delete(now);
}

TEST_F(GalleryRecheck, ASharedLocationMovesBetweenPlaceholderAndLoaded)
{
    const QString xml = Path("share/imsmanifest.xml");
    CGalleryManifest* placeholder = nullptr;
    ASSERT_EQ(S_OK, CGalleryManifest::CreateInstance(&placeholder));
    ASSERT_EQ(S_OK, placeholder->OpenDisconnected(xml.toStdWString().c_str(), nullptr, false));
    ASSERT_EQ(GOT_DisconnectedManifest, placeholder->GetType());
    shared->Add(placeholder);
    // Starts as true to show that RefreshManifest writes the flag even when nothing happened.
    bool changed = true;
    CGalleryMultiprocHelper::RefreshManifest(placeholder, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(placeholder, shared->GetAt(0));

    WriteDescription(Path("share"), L"Back", 1500000000);
    CAtlArray<CGalleryManifest*> retired;
    // Given a list, the call puts the manifest it replaced there and leaves it alive, so the
    // caller can still compare it or tell observers about it until Release.
    CGalleryMultiprocHelper::RefreshManifest(placeholder, changed, &retired);
    EXPECT_TRUE(changed);
    ASSERT_EQ(1u, shared->GetCount());
    CGalleryManifest* loaded = shared->GetAt(0);
    EXPECT_EQ(GOT_Manifest, loaded->GetType());
    EXPECT_EQ(L"Back", FirstFolderTitle(loaded));
    ASSERT_EQ(1u, retired.GetCount());
    EXPECT_EQ(placeholder, retired[0]);
    CGalleryMultiprocHelper::Release(retired);

    QFile::remove(xml);
    CGalleryMultiprocHelper::RefreshManifest(loaded, changed, &retired);
    EXPECT_TRUE(changed);
    ASSERT_EQ(1u, shared->GetCount());
    EXPECT_EQ(GOT_DisconnectedManifest, shared->GetAt(0)->GetType());
    // The placeholder keeps the path of the file, which is what a later refresh needs to find the
    // collection when it returns.
    EXPECT_EQ(std::wstring(xml.toStdWString()), WideOf(shared->GetAt(0)->GetXmlPath()));
    // The count is one again, not two: Release also emptied the list.
    ASSERT_EQ(1u, retired.GetCount());
    EXPECT_EQ(loaded, retired[0]);
    CGalleryMultiprocHelper::Release(retired);
}

TEST_F(GalleryRecheck, ConfiguredLocationsAreLoadedAndTheirReturnAnnounced)
{
    const QString xml = Path("share/imsmanifest.xml");
    const CAtlString key = CAtlString(CGallery::PreferencesPath) + L"\\PersonalTeamContent\\{one}";
    // Each subkey of PersonalTeamContent describes one location, and ImsManifestXml holds the path
    // of its description.
    WritePreferenceString(PREFERENCE_SCOPE_USER, key, L"ImsManifestXml", CAtlString(xml.toStdWString().c_str()),
                          CGallery::PreferenceFile);
    // Not there yet: nothing to load.
    EXPECT_FALSE(CGalleryMultiprocHelper::TeamContentExtensionCheck(nullptr));
    EXPECT_EQ(0u, shared->GetCount());
    WriteDescription(Path("share"), L"Shared", 1500000000);
    // Newly loaded locations are told, but are no change of a loaded one.
    EXPECT_FALSE(CGalleryMultiprocHelper::TeamContentExtensionCheck(nullptr));
    ASSERT_EQ(1u, shared->GetCount());
    CGalleryManifest* loaded = shared->GetAt(0);
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_UpdateAndPreserveCursor, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>({loaded}), observer.calls[0].second);

    // Its file goes: at the first due check it becomes a placeholder, and
    // the observers hear of the manifest they knew, still whole.
    QFile::remove(xml);
    observer.calls.clear();
    std::wstring seen;
    observer.onNotify = [&] { seen = FirstFolderTitle(loaded); };
    // No waiting is needed, since the first check of a location is due at once.
    EXPECT_TRUE(CGalleryMultiprocHelper::TeamContentExtensionCheck(nullptr));
    observer.onNotify = nullptr;
    EXPECT_EQ(L"Shared", seen);
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(std::vector<CGalleryObject*>({loaded}), observer.calls[0].second);
    ASSERT_EQ(1u, shared->GetCount());
    EXPECT_EQ(GOT_DisconnectedManifest, shared->GetAt(0)->GetType());
}

TEST_F(GalleryRecheck, RepositoriesFollowTheirFolders)
{
    const QString root = Path("repo");
    QDir().mkpath(root);
    // The test works on the repository through its raw pointer p, which is also what the parent of
    // nested repositories must compare equal to.
    TestRepository repository(root);
    CGalleryRepositoryCollection* top = nullptr;
    ASSERT_EQ(S_OK, CGalleryRepositoryCollection::CreateInstance(&top));
    top->Add(repository.p);
    g_pgrcRepositories = top;
    EXPECT_FALSE(CGalleryMultiprocHelper::Check(repository.p));

    // Three kinds of subfolder: one with a description becomes a manifest, one without becomes a
    // nested repository, and CVS is passed over. The counts of one below would be off if CVS were
    // taken in.
    WriteDescription(root + "/collection", L"Collected", 1500000000);
    QDir().mkpath(root + "/empty");
    QDir().mkpath(root + "/CVS");
    EXPECT_TRUE(CGalleryMultiprocHelper::Check(repository.p));
    ASSERT_EQ(1u, repository->GetManifests()->GetCount());
    EXPECT_EQ(L"Collected", FirstFolderTitle(repository->GetManifests()->GetAt(0)));
    ASSERT_EQ(1u, repository->GetRepositories()->GetCount());
    CGalleryRepository* nested = repository->GetRepositories()->GetAt(0);
    EXPECT_EQ(repository.p, nested->GetContainer());
    // GN_Removed is sent for additions as well, so it cannot be read as proof that something went
    // away.
    EXPECT_EQ(GN_Removed, observer.calls.back().first);
    // Nothing new: nothing changes.
    EXPECT_FALSE(CGalleryMultiprocHelper::Check(repository.p));

    // The nested folder goes: its parent lets go of it at its own check.
    QDir(root + "/empty").removeRecursively();
    // The cast picks the overload for any gallery object, which has to find out by itself that it
    // was given a repository.
    EXPECT_TRUE(CGalleryMultiprocHelper::Check(static_cast<CGalleryObject*>(repository.p)));
    EXPECT_EQ(0u, repository->GetRepositories()->GetCount());
    // The collection's file goes.
    QDir(root + "/collection").removeRecursively();
    EXPECT_TRUE(CGalleryMultiprocHelper::Check(repository.p));
    EXPECT_EQ(0u, repository->GetManifests()->GetCount());
    g_pgrcRepositories = nullptr;
    CGalleryRepositoryCollection::DeleteInstance(&top);
}

// A nested repository is dropped by its parent, but one at the top has no parent: its own check
// must take it out of the global collection. The pointer is not used again after that.
TEST_F(GalleryRecheck, AGoneTopLevelRepositoryLeavesTheGallery)
{
    const QString root = Path("gone");
    QDir().mkpath(root);
    CGalleryRepository* repository = nullptr;
    ASSERT_EQ(S_OK, CGalleryRepository::CreateInstance(COrvelDirectoryPath(CAtlString(root.toStdWString().c_str())),
                                                       &repository));
    CGalleryRepositoryCollection* top = nullptr;
    ASSERT_EQ(S_OK, CGalleryRepositoryCollection::CreateInstance(&top));
    top->Add(repository);
    g_pgrcRepositories = top;
    QDir(root).removeRecursively();
    EXPECT_TRUE(CGalleryMultiprocHelper::Check(repository));
    EXPECT_EQ(0u, top->GetCount());
    g_pgrcRepositories = nullptr;
    CGalleryRepositoryCollection::DeleteInstance(&top);
}

TEST(GalleryRecheckThread, ACancelStopsTheThreadAndAnyRead)
{
    CGalleryMultiproc thread;
    // The same call is made before the start and after the cancel. A read reports its progress
    // here, so E_ABORT as the answer is how a cancel reaches a file that is just being opened.
    EXPECT_EQ(S_OK, thread.NotifyOpenProgress(0.5f));
    ASSERT_EQ(S_OK, thread.Start(false));
    CGalleryThreadBase::Sleep(0.1);
    thread.Cancel();
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
    // The exit code tells a cancelled run from one that ended by itself.
    EXPECT_EQ(E_ABORT, thread.GetExitCode());
    EXPECT_EQ(E_ABORT, thread.NotifyOpenProgress(0.5f));
}

} // namespace

// A step on the re-check's thread lets go of what it replaced only once the
// GUI thread turns to its events: the notifications posted before are
// handled while their objects are still there.
TEST(GalleryRecheckThread, WhatAStepLetsGoOfOffTheGuiThreadGoesOnTheGuiThreadLater)
{
    // Posted work needs an application object, and the thread that runs this test has to count as
    // the GUI thread.
    EnsureGuiApplication();
    int deleted = 0;
    std::thread::id where;
    auto deletion = [&deleted, &where] {
        ++deleted;
        where = std::this_thread::get_id();
    };
    // After the join the worker has surely made its request, so a count still at zero means that
    // the deletion was put off, not that it was yet to be asked for.
    std::thread([&deletion] { CGalleryMultiprocHelper::DeleteOnceHandled(deletion); }).join();
    EXPECT_EQ(0, deleted);
    // Delivers the posted events on this thread without running an event loop.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(std::this_thread::get_id(), where);
    // On the GUI thread it goes at once.
    CGalleryMultiprocHelper::DeleteOnceHandled(deletion);
    EXPECT_EQ(2, deleted);
}
