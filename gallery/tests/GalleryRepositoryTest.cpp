// Repositories: folder trees walked into packages and nested repositories,
// the registered list in the preferences, and what the gallery is told.
#include "../../platform/tests/SettingsSandbox.h"

#include "Gallery.h"
#include "GalleryManifest.h"
#include "GalleryRepository.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "Preference.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Fixture giving each test its own temporary folder tree, next to a settings sandbox. Tests build
// folders with MakePackage or mkpath, then compare what the repository code reports with the
// relative paths they used.
class Repositories : public ::testing::Test
{
protected:
    Repositories() { EnsureGuiApplication(); }
    ~Repositories() override
    {
        // Only a test that creates the global collection leaves something to tear down here. It is
        // disposed before the instance is deleted, and because this body runs before the members
        // are destroyed, the sandbox and the temporary folder still exist at that point.
        if (g_pgrcRepositories) {
            g_pgrcRepositories->Dispose();
            CGalleryRepositoryCollection::DeleteInstance(&g_pgrcRepositories);
        }
    }

    QString Path(const QString& relative) const { return root.path() + "/" + relative; }
    COrvelDirectoryPath Folder(const QString& relative) const { return COrvelDirectoryPath(CAtlString(Path(relative))); }

    // A package at the folder: a description with one organization titled
    // after the folder.
    void MakePackage(const QString& relative)
    {
        // Creates missing parents too, so "repo/sub/deep/inner" needs no earlier calls; the folder
        // has to exist before the manifest is saved into it.
        QDir().mkpath(Path(relative));
        TestTree tree((Path(relative) + "/imsmanifest.xml").toStdWString().c_str());
        // The title is the whole relative path, not just the last name, so a title read back later
        // tells exactly which folder the package came from.
        tree.AddOrganization(L"org", relative.toStdWString().c_str());
        EXPECT_EQ(S_OK, tree.manifest->SaveAs((Path(relative) + "/imsmanifest.xml").toStdWString().c_str(), false));
    }

    // Reads the stored preference as raw text, so order, duplicates and separators can be compared
    // exactly instead of through the code that parses the list.
    CAtlString Registered() const
    {
        unsigned long status = 0;
        return GetPreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, L"Repositories", CAtlString(),
                                   &status, CGallery::PreferenceFile);
    }

    SettingsSandbox sandbox;
    QTemporaryDir root;
};

// Gives only the last part of each path, in collection order: a repository at "repo/sub" yields
// "sub".
std::vector<std::wstring> FolderNames(const CGalleryRepositoryCollection* repositories)
{
    std::vector<std::wstring> names;
    for (uint32_t i = 0; i < repositories->GetCount(); ++i)
        names.push_back(std::wstring(repositories->GetAt(i)->GetDirectoryPath().GetLastDirectoryName().GetString()));
    return names;
}

std::vector<std::wstring> PackageTitles(const CGalleryManifestCollection* manifests)
{
    std::vector<std::wstring> titles;
    // Organization 0 is read without a check, so every manifest passed in must have at least one;
    // MakePackage adds one to each.
    for (uint32_t i = 0; i < manifests->GetCount(); ++i)
        titles.push_back(WideOf(manifests->GetAt(i)->GetOrganizations()->GetAt(0)->GetTitle()));
    return titles;
}

TEST_F(Repositories, AFolderOfPackagesAndFoldersIsWalkedInNameOrder)
{
    // b-pack is made before a-pack, so the expected order cannot come from the order of creation.
    // "CVS" and ".hidden" are left out of the result although both hold a package, while "cvs"
    // stays, which makes the exclusion case-sensitive.
    MakePackage("repo/b-pack");
    MakePackage("repo/a-pack");
    MakePackage("repo/CVS");
    MakePackage("repo/cvs");
    MakePackage("repo/.hidden");
    MakePackage("repo/sub/deep/inner");
    QDir().mkpath(Path("repo/empty/leaf"));
    TestRepository repository(Path("repo"));
    ASSERT_NE(nullptr, repository.p);
    EXPECT_EQ(GOT_Repository, repository->GetType());
    EXPECT_EQ(nullptr, repository->GetMetadata());
    EXPECT_EQ(nullptr, repository->GetContainer());
    // Only packages directly under the folder belong to it; "repo/sub/deep/inner" is missing here
    // and turns up two levels down, in the repository for "deep".
    EXPECT_EQ((std::vector<std::wstring>{L"repo/a-pack", L"repo/b-pack", L"repo/cvs"}),
              PackageTitles(repository->GetManifests()));
    EXPECT_EQ((std::vector<std::wstring>{L"empty", L"sub"}), FolderNames(repository->GetRepositories()));

    // Every folder without a package is a repository of its own, down to
    // the leaves.
    CGalleryRepository* empty = repository->GetRepositories()->GetAt(0);
    EXPECT_EQ(repository.p, empty->GetContainer());
    EXPECT_EQ(0u, empty->GetManifests()->GetCount());
    ASSERT_EQ(1u, empty->GetRepositories()->GetCount());
    EXPECT_EQ(0u, empty->GetRepositories()->GetAt(0)->GetRepositories()->GetCount());
    CGalleryRepository* deep = repository->GetRepositories()->GetAt(1)->GetRepositories()->GetAt(0);
    EXPECT_EQ(L"deep", std::wstring(deep->GetDisplayTitle().GetString()));
    EXPECT_EQ((std::vector<std::wstring>{L"repo/sub/deep/inner"}), PackageTitles(deep->GetManifests()));
    EXPECT_TRUE(repository->PerformSanityChecks(true));
    // The lookup takes a full path but is asked of the collection that directly holds the folder,
    // here the one belonging to "sub". Names must match in case, so "repo/SUB" yields MaxIndex
    // even though "repo/sub" is there.
    EXPECT_EQ(deep, repository->GetRepositories()->GetAt(1)->GetRepositories()->GetByDirectory(Folder("repo/sub/deep")));
    EXPECT_EQ(CGallery::MaxIndex, repository->GetRepositories()->IndexOf(Folder("repo/SUB")));
}

TEST_F(Repositories, AFolderThatIsAPackageIsNothingMore)
{
    // The manifest in "pack" itself ends the walk: neither the package in "inside" nor the plain
    // "folder" is reported.
    MakePackage("pack");
    MakePackage("pack/inside");
    QDir().mkpath(Path("pack/folder"));
    TestRepository repository(Path("pack"));
    EXPECT_EQ((std::vector<std::wstring>{L"pack"}), PackageTitles(repository->GetManifests()));
    EXPECT_EQ(0u, repository->GetRepositories()->GetCount());
}

TEST_F(Repositories, APackageThatCannotBeReadFailsTheWholeRepository)
{
    // A readable package sits beside the broken one to show that no partial repository is handed
    // out: the call fails and the pointer stays null.
    MakePackage("repo/good");
    QDir().mkpath(Path("repo/zbad"));
    PutFile(Path("repo/zbad/imsmanifest.xml"), "<manifest><item identifier=\"x\"/></manifest>");
    CGalleryRepository* repository = nullptr;
    EXPECT_EQ(E_FAIL, CGalleryRepository::CreateInstance(Folder("repo"), &repository));
    EXPECT_EQ(nullptr, repository);
    // The same folder gives E_FAIL with a valid out pointer, so E_INVALIDARG here comes from the
    // null argument and not from the broken package.
    EXPECT_EQ(E_INVALIDARG, CGalleryRepository::CreateInstance(Folder("repo"), nullptr));
}

TEST_F(Repositories, ALinkBackUpTheTreeIsNotWalkedRoundAgain)
{
    MakePackage("repo/a/pack");
    // One link leads to the grandparent and the other to its own parent folder. The links must
    // really exist, hence the assertions, or the test would pass without trying a loop. Neither
    // shows up even as an empty repository, so "a" ends with one package and no nested
    // repositories.
    ASSERT_EQ(0, ::symlink(Path("repo").toUtf8().constData(), Path("repo/a/up").toUtf8().constData()));
    ASSERT_EQ(0, ::symlink(Path("repo/a").toUtf8().constData(), Path("repo/a/self").toUtf8().constData()));
    TestRepository repository(Path("repo"));
    ASSERT_NE(nullptr, repository.p);
    ASSERT_EQ(1u, repository->GetRepositories()->GetCount());
    const CGalleryRepository* a = repository->GetRepositories()->GetAt(0);
    EXPECT_EQ((std::vector<std::wstring>{L"repo/a/pack"}), PackageTitles(a->GetManifests()));
    EXPECT_EQ(0u, a->GetRepositories()->GetCount());
}

TEST_F(Repositories, RegisteredFoldersAreListedWithoutThoseThatAreGone)
{
    CAtlArray<COrvelDirectoryPath> found;
    EXPECT_EQ(S_OK, CGalleryRepository::GetRegisteredRepositories(found));
    EXPECT_EQ(0u, found.GetCount());
    QDir().mkpath(Path("one"));
    QDir().mkpath(Path("two"));
    // The text becomes "one||gone|two" with full paths. The empty piece between the bars and the
    // folder that does not exist are both dropped, leaving "one" and "two" in their stored order.
    WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, L"Repositories",
                          CAtlString(Path("one") + "||" + Path("gone") + "|" + Path("two")), CGallery::PreferenceFile);
    // The array is filled in advance to show that results are appended: one entry here plus two
    // found makes three, and the existing entry is neither cleared nor tested for existence.
    found.Add(COrvelDirectoryPath(L"/kept"));
    EXPECT_EQ(S_OK, CGalleryRepository::GetRegisteredRepositories(found));
    ASSERT_EQ(3u, found.GetCount());
    EXPECT_EQ(L"/kept", std::wstring(found[0].GetDirectoryPathString().GetString()));
    EXPECT_EQ(Path("one").toStdWString(), std::wstring(found[1].GetDirectoryPathString().GetString()));
    EXPECT_EQ(Path("two").toStdWString(), std::wstring(found[2].GetDirectoryPathString().GetString()));
}

TEST_F(Repositories, RegisteringAddsAndAnnouncesUnregisteringTakesBack)
{
    // Registering adds to this global collection, so it has to exist first; the fixture's
    // destructor disposes of it.
    ASSERT_EQ(S_OK, CGalleryRepositoryCollection::CreateInstance(&g_pgrcRepositories));
    MakePackage("repo/pack");
    RecordingObserver observer;
    CGallery::RegisterObserver(&observer);

    EXPECT_EQ(S_OK, CGalleryRepository::RegisterRepository(Folder("repo")));
    // Registering the same folder twice is not merged: it gives two entries in the preference, two
    // repositories in the collection and two notifications.
    EXPECT_EQ(S_OK, CGalleryRepository::RegisterRepository(Folder("repo")));
    EXPECT_EQ(CAtlString(Path("repo") + "|" + Path("repo")), Registered());
    ASSERT_EQ(2u, g_pgrcRepositories->GetCount());
    ASSERT_EQ(2u, observer.calls.size());
    EXPECT_EQ(GN_Added, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>{g_pgrcRepositories->GetAt(0)}, observer.calls[0].second);

    // A folder whose package cannot be read is registered, not shown.
    QDir().mkpath(Path("bad"));
    PutFile(Path("bad/imsmanifest.xml"), "<manifest><item identifier=\"x\"/></manifest>");
    EXPECT_EQ(S_OK, CGalleryRepository::RegisterRepository(Folder("bad")));
    EXPECT_EQ(CAtlString(Path("repo") + "|" + Path("repo") + "|" + Path("bad")), Registered());
    EXPECT_EQ(2u, g_pgrcRepositories->GetCount());
    EXPECT_EQ(2u, observer.calls.size());

    // Not registered: the list is written back unchanged, nothing is told.
    EXPECT_EQ(S_OK, CGalleryRepository::UnregisterRepository(Folder("elsewhere")));
    EXPECT_EQ(CAtlString(Path("repo") + "|" + Path("repo") + "|" + Path("bad")), Registered());
    EXPECT_EQ(2u, observer.calls.size());

    // Kept before the removal so the notification can be matched to the object that was first in
    // the list. Afterwards only the address is compared; the object is not used again.
    CGalleryObject* first = g_pgrcRepositories->GetAt(0);
    EXPECT_EQ(S_OK, CGalleryRepository::UnregisterRepository(Folder("repo")));
    // One call takes away one of the two equal entries: "repo|repo|bad" becomes "repo|bad", and
    // the collection drops from two to one.
    EXPECT_EQ(CAtlString(Path("repo") + "|" + Path("bad")), Registered());
    EXPECT_EQ(1u, g_pgrcRepositories->GetCount());
    ASSERT_EQ(3u, observer.calls.size());
    EXPECT_EQ(GN_Removed, observer.calls[2].first);
    EXPECT_EQ(std::vector<CGalleryObject*>{first}, observer.calls[2].second);
    // The observer is a local variable, so it is taken off the list before it goes out of scope.
    CGallery::UnregisterObserver(&observer);
}

} // namespace
