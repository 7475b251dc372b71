// The theme folder, folder browsing through the browse worker, and tree
// nodes found again after the content was reloaded.
#include "Gallery.h"
#include "GalleryBrowseThread.h"
#include "GalleryCachedObject.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "GalleryThemeVirtualFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const wchar_t kTheme[] = L"application/x-orveltech-galleryitem;x-orveltech-folioset-page=theme";

typedef std::vector<CGalleryObject*> Objects;

// Copies the array into a std::vector so that EXPECT_EQ can compare and print it. The comparison
// is by pointer and keeps order and duplicates, so an expected list fails on a wrong order or an
// extra entry as well as on a missing one.
Objects ObjectsOf(const CAtlArray<CGalleryObject*>& list)
{
    Objects out;
    for (size_t i = 0; i < list.GetCount(); ++i)
        out.push_back(list[i]);
    return out;
}

// Every test starts from one tree: the organization holds top, top holds plain and nested, and
// nested holds theme. Only theme carries the theme format, and the global personal manifest points
// at this tree.
class GalleryContent : public ::testing::Test
{
protected:
    GalleryContent() : personal(L"/home/u/My Content/imsmanifest.xml")
    {
        organization = personal.AddOrganization(L"org", L"Org");
        top = personal.AddFolder(organization, nullptr, L"top", L"Top");
        nested = personal.AddFolder(organization, top, L"nested", L"Nested");
        plain = personal.AddFile(top, L"plain", L"Plain");
        theme = personal.AddFile(nested, L"theme", L"Theme");
        theme->GetMetadata()->SetFormat(kTheme);
        g_pgmPersonalManifest = personal.manifest;
    }
    // The body runs before the members are destroyed, so the worker is reset and the globals are
    // cleared while the tree still exists. Without this the next test would start with a pointer
    // into a destroyed tree.
    ~GalleryContent() override
    {
        CGallery::ResetBrowseThread();
        g_pgmPersonalManifest = nullptr;
        g_pgmStockManifest = nullptr;
        g_pgrcRepositories = nullptr;
    }

    ProgramVersions versions{L"10.0.0.0"};
    TestTree personal;
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* top = nullptr;
    CGalleryActivity* nested = nullptr;
    CGalleryFile* plain = nullptr;
    CGalleryFile* theme = nullptr;
};

TEST_F(GalleryContent, BrowsingIntoAListOrInTheBackground)
{
    CAtlArray<CGalleryObject*> contents;
    // An old entry is put in first to show that a successful browse replaces the contents instead
    // of appending. Browsing top lists the files at every depth, here plain and then theme from
    // nested, but not the folder nested itself.
    contents.Add(top);
    EXPECT_EQ(S_OK, CGallery::Browse(top, &contents));
    EXPECT_EQ(Objects({plain, theme}), ObjectsOf(contents));
    // A failed run leaves the list as it was.
    EXPECT_EQ(E_INVALIDARG, CGallery::Browse(nullptr, &contents));
    EXPECT_EQ(Objects({plain, theme}), ObjectsOf(contents));

    RecordingObserver observer;
    CGallery::RegisterObserver(&observer);
    // Without a list to fill, the result goes to the browse worker's own list. The observer is
    // registered before this call so that it can't miss the notification.
    EXPECT_EQ(S_OK, CGallery::Browse(nested, nullptr));
    CGalleryBrowseThread* worker = CGallery::GetBrowseThread();
    ASSERT_NE(nullptr, worker);
    // The list, the exit code and the recorded calls are read only after the worker has ended. All
    // reads through the worker pointer also come before ResetBrowseThread, after which no worker
    // is handed out.
    worker->Join();
    CGallery::UnregisterObserver(&observer);
    EXPECT_EQ(Objects({theme}), ObjectsOf(*worker->GetList()));
    EXPECT_EQ(S_OK, worker->GetExitCode());
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_BrowseFinished, observer.calls[0].first);
    CGallery::ResetBrowseThread();
    EXPECT_EQ(nullptr, CGallery::GetBrowseThread());
}

TEST_F(GalleryContent, ThemesOfTheCollectionsAreCollectedNotThoseOfRepositories)
{
    TestRepository repository;
    // This file has the same theme format as the one in the personal tree, so only its place in a
    // repository can keep it out of the result.
    TestTree held(L"/repo/Pack/imsmanifest.xml");
    CGalleryActivity* heldFolder = held.AddFolder(held.AddOrganization(L"held-org"), nullptr, L"held");
    held.AddFile(heldFolder, L"held-theme", L"Theme")->GetMetadata()->SetFormat(kTheme);
    repository->GetManifests()->Add(held.manifest);
    CGalleryRepositoryCollection* repositories = nullptr;
    ASSERT_EQ(S_OK, CGalleryRepositoryCollection::CreateInstance(&repositories));
    repositories->Add(repository.p);
    g_pgrcRepositories = repositories;

    CGalleryThemeVirtualFolder folder;
    EXPECT_EQ(GOT_ThemeVirtualFolder, folder.GetType());
    // This file lacks the theme format and is added by hand before the collecting; it must not
    // turn up among the themes afterwards.
    folder.AddNewGalleryObject(plain);
    folder.CollectGalleryObjects();
    CAtlArray<CGalleryObject*> themes;
    // The entry already in the list must survive, because GetAllGalleryThemes appends, unlike
    // Browse.
    themes.Add(top);
    folder.GetAllGalleryThemes(themes);
    EXPECT_EQ(Objects({top, theme}), ObjectsOf(themes));

    // The manifest is taken out first because held is destroyed before repository, which would
    // otherwise still list it. The global is cleared before the collection it points to is
    // deleted.
    repository->GetManifests()->RemoveAt(0);
    g_pgrcRepositories = nullptr;
    CGalleryRepositoryCollection::DeleteInstance(&repositories);
}

TEST_F(GalleryContent, AddingTwiceListsTwiceAndDeletingRemovesOne)
{
    CGalleryThemeVirtualFolder folder;
    folder.AddNewGalleryObject(theme);
    folder.AddNewGalleryObject(theme);
    // Adding null, deleting an object that was never added and deleting null are all ignored, so
    // the two entries for theme remain.
    folder.AddNewGalleryObject(nullptr);
    folder.DeleteGalleryObject(plain);
    folder.DeleteGalleryObject(nullptr);
    CAtlArray<CGalleryObject*> themes;
    folder.GetAllGalleryThemes(themes);
    EXPECT_EQ(Objects({theme, theme}), ObjectsOf(themes));
    folder.DeleteGalleryObject(theme);
    // The list has to be emptied by hand since the next call appends; otherwise the two old
    // entries and the remaining one would make three.
    themes.RemoveAll();
    folder.GetAllGalleryThemes(themes);
    EXPECT_EQ(Objects({theme}), ObjectsOf(themes));
}

TEST_F(GalleryContent, RememberedNodesAreFoundAgainAfterAReload)
{
    // All four are remembered while the fixture's tree is loaded. Each GetObject call below is
    // then answered from whatever tree the global personal manifest points to at that moment.
    const CGalleryCachedObject cachedFolder(nested);
    const CGalleryCachedObject cachedFile(theme);
    const CGalleryCachedObject cachedOrganization(organization);
    const CGalleryCachedObject cachedManifest(personal.manifest);
    // Still loaded: the same objects.
    EXPECT_EQ(nested, cachedFolder.GetObject());
    EXPECT_EQ(theme, cachedFile.GetObject());
    EXPECT_EQ(organization, cachedOrganization.GetObject());

    // The same content read anew in the same place.
    TestTree reloaded(L"/home/u/My Content/imsmanifest.xml");
    CGalleryOrganization* newOrganization = reloaded.AddOrganization(L"org", L"Org");
    CGalleryActivity* newTop = reloaded.AddFolder(newOrganization, nullptr, L"top", L"Top");
    CGalleryActivity* newNested = reloaded.AddFolder(newOrganization, newTop, L"nested", L"Nested");
    CGalleryFile* newTheme = reloaded.AddFile(newNested, L"theme", L"Theme");
    Describe(reloaded.manifest, L"", nullptr);
    g_pgmPersonalManifest = reloaded.manifest;
    EXPECT_EQ(newNested, cachedFolder.GetObject());
    EXPECT_EQ(newTheme, cachedFile.GetObject());
    EXPECT_EQ(newOrganization, cachedOrganization.GetObject());
    EXPECT_EQ(reloaded.manifest, cachedManifest.GetObject());

    // The same identifiers elsewhere are other objects.
    TestTree elsewhere(L"/other/place/imsmanifest.xml");
    CGalleryOrganization* otherOrganization = elsewhere.AddOrganization(L"org");
    elsewhere.AddFile(elsewhere.AddFolder(otherOrganization, nullptr, L"top"), L"theme");
    g_pgmPersonalManifest = elsewhere.manifest;
    EXPECT_EQ(nullptr, cachedFile.GetObject());
    EXPECT_EQ(nullptr, cachedOrganization.GetObject());
    g_pgmPersonalManifest = nullptr;
    EXPECT_EQ(nullptr, cachedFolder.GetObject());
}

TEST_F(GalleryContent, NodesOutsideTheModelComeBackUnchanged)
{
    CGallerySearchResults results;
    const CGalleryCachedObject cachedResults(&results);
    // Search results aren't part of the manifest tree, so they come back even with no personal
    // manifest, where a remembered folder gives null.
    g_pgmPersonalManifest = nullptr;
    EXPECT_EQ(&results, cachedResults.GetObject());
    EXPECT_EQ(nullptr, CGalleryCachedObject(nullptr).GetObject());
    TestRepository repository;
    const CGalleryCachedObject cachedRepository(repository.p);
    EXPECT_EQ(repository.p, cachedRepository.GetObject());
    EXPECT_EQ(repository->GetDirectoryPath().GetDirectoryPathString(),
              cachedRepository.GetFolder().GetDirectoryPathString());
}

} // namespace
