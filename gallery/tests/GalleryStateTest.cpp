/*
 * Checks the state that CGallery keeps in static members for the whole process: its lock, observer
 * list, language, content operations and the paths it derives from HOME and the preferences.
 * Because that state outlives a test, the tests take back the observers, operations, portals,
 * display resources and language they put in, and later tests count on it. Tests that ask for
 * cache or preference paths first point HOME at a temporary folder, and those that write
 * preferences also hold a settings sandbox. Two tests run threads against the gallery, stopping
 * and joining them before they check the final counts.
 */
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryOnlinePortal.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "GalleryWebSite.h"
#include "Preference.h"

#include "../../platform/tests/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before the change, because the pointer from getenv may no longer
        // be valid after setenv or unsetenv.
        if (const char* old = std::getenv(name)) {
            m_had = true;
            m_old = old;
        }
        // A null value removes the variable, which lets a test rely on a name being unset.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    // Tells a variable that was set to an empty text from one that was not set; the first is put
    // back as empty, the second is removed again.
    bool m_had = false;
};

// ASSERT_EQ needs a function returning void and leaves only this helper, so after a failed write
// the calling test still runs on.
void WriteGalleryPreference(int scope, const wchar_t* name, const wchar_t* value)
{
    ASSERT_EQ(0u, WritePreferenceString(scope, CGallery::PreferencesPath, name, value, CGallery::PreferenceFile));
}

// Gives the checks a standard string, which is compared by content and printed by gtest when a
// check fails.
std::wstring Wide(const CAtlString& text)
{
    return std::wstring(text.GetString());
}

TEST(GalleryConstants, TextsAndSeparatorsAreTheStoredOnes)
{
    EXPECT_EQ(25u, std::wcslen(CGallery::WhitespaceChars));
    // The yen sign stands where the next-line character might be expected.
    EXPECT_NE(nullptr, std::wcschr(CGallery::WhitespaceChars, L'\u00A5'));
    EXPECT_EQ(nullptr, std::wcschr(CGallery::WhitespaceChars, L'\u0085'));
    EXPECT_EQ(L'\0', CGallery::EmptyString[0]);
    // Despite its name this text holds one character, U+FEFF. The preference and language tests
    // below pass the same character as a value that counts as none given.
    EXPECT_EQ(std::wstring(L"\uFEFF"), CGallery::EmptyXmlString);
    EXPECT_EQ(std::wstring(L"Software\\Orvel Technologies\\Gallery"), CGallery::PreferencesPath);
    EXPECT_EQ(0xFFFFFFFFu, CGallery::MaxIndex);
}

TEST(GalleryLock, IsRecursiveAndHeldAgainstOtherThreads)
{
    ASSERT_EQ(S_OK, CGallery::Lock());
    // The second call comes from the thread that already holds the lock; a lock that could not be
    // taken again would stop the test here.
    ASSERT_EQ(S_OK, CGallery::Lock());
    std::atomic<bool> taken{false};
    std::thread other([&] {
        CGallery::Lock();
        taken = true;
        CGallery::Unlock();
    });
    CGallery::Unlock();
    // Still held once: the other thread waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The pause cannot make this check fail wrongly: if the other thread has not even started
    // after 50 ms, taken is still false.
    EXPECT_FALSE(taken);
    // Two locks need two unlocks. This one must come before the join, since the other thread ends
    // only after it has got the lock.
    CGallery::Unlock();
    other.join();
    EXPECT_TRUE(taken);
}

// Holds only while no earlier test in the process has left any of these set. The getters report
// null and do not create what is asked for.
TEST(GalleryState, NothingIsLoadedBeforeTheGalleryStarts)
{
    EXPECT_EQ(nullptr, CGallery::GetMyContent());
    EXPECT_EQ(nullptr, CGallery::GetMyContentManifest());
    EXPECT_EQ(nullptr, CGallery::GetStockManifest());
    EXPECT_EQ(nullptr, CGallery::GetOnlineResources());
    EXPECT_FALSE(CGallery::GetSearchHistory());
    EXPECT_EQ(nullptr, CGallery::GetProgramVersions());
}

TEST(GalleryContentOperations, OperationsSetStandInForTheGallerysOwn)
{
    CAtlArray<COrvelFilePath> files;
    CAtlArray<COrvelFilePath> notAdded;
    CAtlArray<CGalleryObject*> objects;
    // The gallery's own: nothing to add to no folder, nothing to delete.
    EXPECT_EQ(S_FALSE, CGallery::AddFilePathsToGallery(nullptr, files, notAdded, true));
    EXPECT_EQ(S_OK, CGallery::DeleteObjectsFromGallery(objects));

    // The two error codes differ from the S_FALSE and S_OK that the gallery itself returned above,
    // so each result shows which implementation ran.
    struct Operations : IGalleryContentOperations {
        HRESULT AddFilePathsToGallery(CGalleryActivity*, CAtlArray<COrvelFilePath>&, CAtlArray<COrvelFilePath>&,
                                      bool) override
        {
            return E_NOTIMPL;
        }
        HRESULT DeleteObjectsFromGallery(CAtlArray<CGalleryObject*>&) override { return E_ABORT; }
    } operations;
    // The gallery now calls into an object on this test's stack, so it has to be taken out again
    // before the test ends.
    CGallery::SetContentOperations(&operations);
    EXPECT_EQ(E_NOTIMPL, CGallery::AddFilePathsToGallery(nullptr, files, notAdded, true));
    EXPECT_EQ(E_ABORT, CGallery::DeleteObjectsFromGallery(objects));
    // Null brings back the gallery's own operations, as the S_FALSE below shows.
    CGallery::SetContentOperations(nullptr);
    EXPECT_EQ(S_FALSE, CGallery::AddFilePathsToGallery(nullptr, files, notAdded, true));
}

// --- Observers -------------------------------------------------------------

TEST(GalleryObservers, EachRegistrationIsToldAndOneUnregisterRemovesOne)
{
    RecordingObserver observer;
    CGallery::NotifyObservers(GN_Changed, static_cast<CGalleryObject*>(nullptr)); // nobody listens: nothing happens
    CGallery::RegisterObserver(&observer);
    // The same observer may be in the list twice. The entries are not merged, so the one sending
    // below gives two calls.
    CGallery::RegisterObserver(&observer);
    CGalleryActivity* folder = nullptr;
    ASSERT_EQ(S_OK, CGalleryActivity::CreateInstance(&folder));
    CGallery::NotifyObservers(GN_Added, folder);
    ASSERT_EQ(2u, observer.calls.size());
    EXPECT_EQ(GN_Added, observer.calls[1].first);
    EXPECT_EQ(std::vector<CGalleryObject*>{folder}, observer.calls[1].second);
    // The recorded calls still hold this folder's address, so the comparison comes before the
    // deletion and the records are cleared before the next sending.
    CGalleryActivity::DeleteInstance(&folder);

    // Takes out one of the two entries; the other still brings one call for the next sending.
    CGallery::UnregisterObserver(&observer);
    observer.calls.clear();
    // No object gives an empty list, not a list holding a null.
    CGallery::NotifyObservers(GN_Initialized, static_cast<CGalleryObject*>(nullptr));
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_TRUE(observer.calls[0].second.empty());

    RecordingObserver stranger;
    // Unregistering an observer that was never registered does nothing to the others: the count
    // goes from 1 to 2 with the next sending.
    CGallery::UnregisterObserver(&stranger);
    CGallery::NotifyObservers(GN_Initialized, static_cast<CGalleryObject*>(nullptr));
    EXPECT_EQ(2u, observer.calls.size());
    CGallery::UnregisterObserver(&observer);
}

TEST(GalleryObservers, OneRegisteredDuringASendingIsToldInIt)
{
    RecordingObserver first;
    RecordingObserver late;
    first.onNotify = [&] {
        // The call is recorded before onNotify runs, so the size is 1 during the first call. The
        // condition keeps late from being registered more than once.
        if (first.calls.size() == 1)
            CGallery::RegisterObserver(&late);
    };
    CGallery::RegisterObserver(&first);
    CGallery::NotifyObservers(GN_Changed, static_cast<CGalleryObject*>(nullptr));
    // The sending walks the live list and sees entries added behind the current one. Had it walked
    // a copy taken at the start, late would have no call.
    EXPECT_EQ(1u, late.calls.size());
    CGallery::UnregisterObserver(&first);
    CGallery::UnregisterObserver(&late);
}

TEST(GalleryObservers, OneUnregisteredDuringASendingShiftsTheLaterOnesDown)
{
    RecordingObserver first;
    RecordingObserver second;
    RecordingObserver third;
    // The observer removes itself while it is being called, so the list changes under the walk
    // that is in progress.
    first.onNotify = [&] { CGallery::UnregisterObserver(&first); };
    CGallery::RegisterObserver(&first);
    CGallery::RegisterObserver(&second);
    CGallery::RegisterObserver(&third);
    // The walk goes on at the next index: second moved into first's place.
    CGallery::NotifyObservers(GN_Changed, static_cast<CGalleryObject*>(nullptr));
    // The list starts as first 0, second 1, third 2. After first leaves, second is at 0 and third
    // at 1; the walk goes on at 1, so it reaches third and passes over second.
    EXPECT_EQ(1u, first.calls.size());
    EXPECT_EQ(0u, second.calls.size());
    EXPECT_EQ(1u, third.calls.size());
    // The list is now second and third and nobody leaves during the sending, so second gets its
    // first call.
    CGallery::NotifyObservers(GN_Changed, static_cast<CGalleryObject*>(nullptr));
    EXPECT_EQ(1u, first.calls.size());
    EXPECT_EQ(1u, second.calls.size());
    CGallery::UnregisterObserver(&second);
    CGallery::UnregisterObserver(&third);
}

TEST(GalleryObservers, RegistrationsOnOtherThreadsDuringSendingsLeaveTheListWhole)
{
    struct Counting : IGalleryObserver {
        void GalleryNotify(eGalleryNotificationType, CAtlArray<CGalleryObject*>&) override { ++calls; }
        std::atomic<int> calls{0};
    };
    Counting steady;
    // They outlive every sending: one may be called just after it left.
    Counting passing[3];
    // Registered before the threads start, so it holds the first place and no removal behind it
    // can shift it.
    CGallery::RegisterObserver(&steady);
    std::atomic<bool> done{false};
    std::vector<std::thread> churn;
    for (Counting& observer : passing) {
        // The captured reference names the array element itself, not the loop variable, so it
        // stays valid after the loop has moved on.
        churn.emplace_back([&done, &observer] {
            while (!done) {
                CGallery::RegisterObserver(&observer);
                CGallery::UnregisterObserver(&observer);
            }
        });
    }
    const int sendings = 20000;
    for (int i = 0; i < sendings; ++i)
        CGallery::NotifyObservers(GN_Changed, static_cast<CGalleryObject*>(nullptr));
    // Must be set before the joins, or the threads would loop for ever. Each one ends its last
    // round with an unregister, so none of the passing observers is left in the list.
    done = true;
    for (std::thread& thread : churn)
        thread.join();
    CGallery::UnregisterObserver(&steady);
    // The first registration never moves: it is told once per sending.
    EXPECT_EQ(sendings, steady.calls.load());
    // The list is empty by now, so this sending must leave the count where it was.
    CGallery::NotifyObservers(GN_Changed, static_cast<CGalleryObject*>(nullptr));
    EXPECT_EQ(sendings, steady.calls.load());
    for (Counting& observer : passing)
        EXPECT_LE(observer.calls.load(), sendings);
}

// The test sends nothing itself: push_back and erase on the collection each notify the observers.
TEST(GalleryObservers, ARemovedWebSiteIsNamedToTheObserversBeforeItGoes)
{
    RecordingObserver observer;
    CGallery::RegisterObserver(&observer);
    boost::shared_ptr<CGalleryWebSiteCollection> sites = CGalleryWebSiteCollection::instance();
    CGalleryWebSite* site = new CGalleryWebSite(CAtlString(L"Maps"), 1);
    sites->push_back(site);
    sites->erase(site);
    CGallery::UnregisterObserver(&observer);
    ASSERT_EQ(2u, observer.calls.size());
    EXPECT_EQ(GN_Added, observer.calls[0].first);
    EXPECT_EQ(GN_Removed, observer.calls[1].first);
    // Compares addresses only; the site is not used through its pointer after the erase.
    EXPECT_EQ(std::vector<CGalleryObject*>{site}, observer.calls[1].second);
    // The collection is shared through instance(), so it should be left empty for whoever asks for
    // it next.
    EXPECT_TRUE(sites->begin() == sites->end());
}

// --- Language --------------------------------------------------------------

TEST(GalleryLanguage, ChangingItRenamesThePortalsAndTellsTheObservers)
{
    EXPECT_EQ(std::wstring(L"en"), Wide(CGallery::GetCurrentLanguage()));
    CGalleryOnlineResources resources;
    CGalleryOnlineMarketplace marketplace;
    // The globals point at objects on this test's stack and are therefore set to null again at the
    // end.
    g_pgoOnlineResources = &resources;
    g_pgoOnlineMarketplace = &marketplace;
    // Only one text is replaced and every other id goes to the base class. That is why the
    // marketplace keeps its name below while the online resources change theirs.
    struct German : CGalleryDisplayResources {
        CAtlString GetString(eGalleryString id) override
        {
            return id == GS_ONLINE_RESOURCES ? CAtlString(L"Online-Ressourcen") : CGalleryDisplayResources::GetString(id);
        }
    };
    // Put in place before the language changes, so that the names checked afterwards can come from
    // it.
    CGallery::DisplayResources.reset(new German);
    RecordingObserver observer;
    CGallery::RegisterObserver(&observer);

    EXPECT_EQ(S_OK, CGallery::SetCurrentLanguage(L"de-DE", true));
    EXPECT_EQ(std::wstring(L"de-DE"), Wide(CGallery::GetCurrentLanguage()));
    EXPECT_EQ(std::wstring(L"Online-Ressourcen"), Wide(resources.GetName()));
    EXPECT_EQ(std::wstring(L"Mercavo"), Wide(marketplace.GetName()));
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_LanguageChange, observer.calls[0].first);
    EXPECT_TRUE(observer.calls[0].second.empty());

    // Without notify nobody is told; no code means English again.
    EXPECT_EQ(S_OK, CGallery::SetCurrentLanguage(nullptr, false));
    EXPECT_EQ(std::wstring(L"en"), Wide(CGallery::GetCurrentLanguage()));
    EXPECT_EQ(1u, observer.calls.size());

    CGallery::UnregisterObserver(&observer);
    CGallery::DisplayResources.reset();
    g_pgoOnlineResources = nullptr;
    g_pgoOnlineMarketplace = nullptr;
}

TEST(GalleryLanguage, ReadersOnOtherThreadsAlwaysSeeAWholeCode)
{
    // The reader takes copies of the code while this thread replaces it 2000 times. The three
    // codes it may see are the starting one and the two set in turn; a mixture of old and new text
    // would match none of them and be counted.
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!done) {
            const CAtlString code = CGallery::GetCurrentLanguage();
            if (code != L"en" && code != L"fr-CA" && code != L"de")
                ++bad;
        }
    });
    for (int i = 0; i < 2000; ++i)
        CGallery::SetCurrentLanguage(i % 2 ? L"fr-CA" : L"de", false);
    done = true;
    reader.join();
    // Back to English, which the language tests take as their starting point.
    CGallery::SetCurrentLanguage(nullptr, false);
    EXPECT_EQ(0, bad.load());
}

TEST(GalleryLanguage, LanguageIdsFollowTheTableOfSupportedLanguages)
{
    // Case and the kind of separator do not matter: EN_us gives the same id as en-US. A region
    // that is not known falls back to its language, so en-CA gives the id of en. Unknown
    // languages, bare separators, null and empty texts give that id too.
    const struct {
        const wchar_t* code;
        uint32_t id;
    } cases[] = {
        {L"en", 2057},     {L"en-US", 1033}, {L"EN_us", 1033}, {L"en-CA", 2057}, {L"zh-Hant-TW", 1028},
        {L"zh", 2052},     {L"pt-PT", 2070}, {L"pt-BR", 1046}, {L"es-ES", 3082}, {L"es-MX", 2058},
        {L"pl", 1045},     {L"xx", 2057},    {L"-", 2057},     {L"__", 2057},    {nullptr, 2057},
        {L"\uFEFF", 2057}, {L"", 2057},
    };
    // The text after << is built only when a check fails. The null case needs its own word there,
    // as a null pointer must not be streamed.
    for (const auto& c : cases)
        EXPECT_EQ(c.id, CGallery::DecodeGalleryLanguageId(c.code)) << (c.code ? CAtlStringA(c.code).GetString() : "null");
    // The way back from id to code has the same fallback: 1031 is not among the ids above and
    // gives en.
    EXPECT_EQ(std::wstring(L"en"), Wide(CGallery::GetGalleryLanguageId(1031)));
}

// --- Folders and files -----------------------------------------------------

TEST(GalleryCachePath, IsTheLowerCaseFolderNameAndHashInTheCacheFolder)
{
    QTemporaryDir home;
    // Set before the first path is asked for, so that the expected folder lies below the temporary
    // one.
    ScopedEnvironment setHome("HOME", home.path().toUtf8().constData());
    const std::wstring folder = Wide(CGallery::GetCacheFolderPath().GetDirectoryPathString());
    EXPECT_EQ(Wide(CAtlString(home.path())) + L"/.Orvel Technologies Inc/Orvel Board Software/Gallery", folder);

    EXPECT_EQ(folder + L"/b_a228dbd4.cache",
              Wide(CGallery::GetCachePath(COrvelFilePath(L"/a/b/imsmanifest.xml")).GetFilePathString()));
    EXPECT_EQ(folder + L"/content_7aab9066.cache",
              Wide(CGallery::GetCachePath(COrvelFilePath(L"/data/Content/imsmanifest.xml")).GetFilePathString()));
    // Only the shape of the name is checked here: the folder name in lower case with its space
    // kept, then an underscore.
    const CAtlString name =
        CGallery::GetCachePath(COrvelFilePath(L"/x/My Content/imsmanifest.xml")).GetFileName();
    EXPECT_EQ(0, name.Find(L"my content_"));
    // The ending has 6 characters, so finding it at length minus 6 means that the name ends with
    // it.
    EXPECT_EQ(name.GetLength() - 6, name.Find(L".cache"));
    EXPECT_EQ(std::wstring(folder + L"/My Content/imsmanifest.xml"),
              Wide(CGallery::GetDefaultMyContentManifestXmlPath().GetFilePathString()));
}

// The order of the members matters. home must exist before setHome reads its path, and as members
// are destroyed in reverse, HOME is put back before the temporary folder is deleted. gtest builds
// a new fixture for each test.
class GalleryPreferencesTest : public ::testing::Test
{
protected:
    SettingsSandbox sandbox;
    QTemporaryDir home;
    ScopedEnvironment setHome{"HOME", home.path().toUtf8().constData()};
};

TEST_F(GalleryPreferencesTest, MyContentFallsBackFromUserToSystemToTheDefault)
{
    const std::wstring fallback = Wide(CGallery::GetDefaultMyContentManifestXmlPath().GetFilePathString());
    EXPECT_EQ(fallback, Wide(CGallery::GetMyContentManifestXmlPath().GetFilePathString()));

    // A user value of just U+FEFF counts as not set, so the system value written next is the one
    // used.
    WriteGalleryPreference(PREFERENCE_SCOPE_USER, L"DefaultManifest", L"\uFEFF");
    WriteGalleryPreference(PREFERENCE_SCOPE_SYSTEM, L"DefaultManifest", L"/shared/My Content/imsmanifest.xml");
    EXPECT_EQ(std::wstring(L"/shared/My Content/imsmanifest.xml"),
              Wide(CGallery::GetMyContentManifestXmlPath().GetFilePathString()));

    // The system value is still there; a real user value goes before it.
    WriteGalleryPreference(PREFERENCE_SCOPE_USER, L"DefaultManifest", L"/mine/imsmanifest.xml");
    EXPECT_EQ(std::wstring(L"/mine/imsmanifest.xml"), Wide(CGallery::GetMyContentManifestXmlPath().GetFilePathString()));
}

TEST_F(GalleryPreferencesTest, MyContentPathExpandsSetEnvironmentVariablesOnly)
{
    ScopedEnvironment place("GALLERY_TEST_PLACE", "/home/u");
    ScopedEnvironment unset("NOSUCHVAR", nullptr);
    // In the third case the unset name stays as written and the search goes on behind it, so the
    // last variable is still expanded. Its value starts with a slash of its own, which gives the
    // double slash. In the fourth the closing brace is missing and the text stays as it is.
    const struct {
        const wchar_t* value;
        const wchar_t* path;
    } cases[] = {
        {L"${GALLERY_TEST_PLACE}/gallery/imsmanifest.xml", L"/home/u/gallery/imsmanifest.xml"},
        {L"${NOSUCHVAR}/x.xml", L"${NOSUCHVAR}/x.xml"},
        {L"${GALLERY_TEST_PLACE}/${NOSUCHVAR}/${GALLERY_TEST_PLACE}.xml", L"/home/u/${NOSUCHVAR}//home/u.xml"},
        {L"/a/${GALLERY_TEST_PLACE", L"/a/${GALLERY_TEST_PLACE"},
    };
    for (const auto& c : cases) {
        WriteGalleryPreference(PREFERENCE_SCOPE_USER, L"DefaultManifest", c.value);
        EXPECT_EQ(std::wstring(c.path), Wide(CGallery::GetMyContentManifestXmlPath().GetFilePathString()));
    }
}

TEST_F(GalleryPreferencesTest, StockManifestIsThePreferenceThenTheInstalledOneThenTheBuiltInPlace)
{
    // The built-in place is reached only while there is no preference and the application
    // directory is empty, which is why the test empties that global at its end.
    EXPECT_EQ(std::wstring(L"/opt/Orvel Technologies/Folioset Software/Gallery/imsmanifest.xml"),
              Wide(CGallery::GetStockManifestXmlPath().GetFilePathString()));

    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("Gallery"));
    QFile installed(program.path() + QStringLiteral("/Gallery/imsmanifest.xml"));
    // Opening for writing creates the file. An empty one is enough, since only its path is asked
    // for.
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    g_strApplicationDirectory = CAtlString(program.path());
    EXPECT_EQ(Wide(CAtlString(installed.fileName())), Wide(CGallery::GetStockManifestXmlPath().GetFilePathString()));

    // The preference wins although the installed file exists, and it is returned even though this
    // test creates no file there.
    WriteGalleryPreference(PREFERENCE_SCOPE_USER, L"MostrelleManifest", L"/stock/imsmanifest.xml");
    EXPECT_EQ(std::wstring(L"/stock/imsmanifest.xml"), Wide(CGallery::GetStockManifestXmlPath().GetFilePathString()));
    g_strApplicationDirectory.Empty();
}

TEST(GalleryWriteCheck, AMissingFileIsTriedAndItsNewFolderStays)
{
    QTemporaryDir scratch;
    const QString file = scratch.path() + QStringLiteral("/new/deeper/probe.xml");
    // Neither new nor deeper exists yet. The check creates both to try the file, then removes the
    // file but not the folders.
    EXPECT_TRUE(CGallery::CurrentUserCanWriteFile(PathOf(file)));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo(scratch.path() + QStringLiteral("/new/deeper")).isDir());

    QFile existing(scratch.path() + QStringLiteral("/existing.xml"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_TRUE(CGallery::CurrentUserCanWriteFile(PathOf(existing.fileName())));
    // Root may write whatever the permission bits say, so the read-only case means something only
    // for other users.
    if (::geteuid() != 0) {
        existing.setPermissions(QFileDevice::ReadOwner);
        EXPECT_FALSE(CGallery::CurrentUserCanWriteFile(PathOf(existing.fileName())));
    }
}

} // namespace
