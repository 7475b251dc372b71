// The gallery window's tree over the loaded collections and the lookup of
// loaded objects by identifier and content path.
#include "Gallery.h"
#include "GalleryOnlinePortal.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "GalleryWebSite.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Holds plain pointers and owns nothing. Comparing two of these lists compares addresses, so the
// tests check for the very same objects in the same order, not for equal titles.
typedef std::vector<CGalleryObject*> Objects;

// Asks CGallery::Tree for the children of node, where null stands for the root, and copies them
// into a comparable list. The object returned by Tree is the one to select; it is handed out only
// when the caller passes a place for it.
Objects TreeOf(CGalleryObject* node, CGalleryObject** selected = nullptr)
{
    CAtlArray<CGalleryObject*> children;
    CGalleryObject* answer = CGallery::Tree(node, children);
    if (selected)
        *selected = answer;
    Objects out;
    for (size_t i = 0; i < children.GetCount(); ++i)
        out.push_back(children[i]);
    return out;
}

// The personal collection with its My Content folder, installed as the
// gallery's; team collections are added by the tests.
class GalleryTreeRoot : public ::testing::Test
{
protected:
    // The manifest's path also fixes the folder against which content paths are resolved,
    // "/home/u/My Content/", and LookupByContentPath relies on it.
    GalleryTreeRoot() : personal(L"/home/u/My Content/imsmanifest.xml")
    {
        myOrganization = personal.AddOrganization(MYCONTENT_ORGANIZATION_IDENTIFIER, L"Mine");
        myContent = personal.AddFolder(myOrganization, nullptr, MYCONTENT_ACTIVITY_IDENTIFIER, L"My Content");
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_EQ(S_OK, CGalleryManifestCollection::CreateInstance(&team));
        g_pgmPersonalManifest = personal.manifest;
        g_pgoMyContentOrganization = myOrganization;
        g_pgaMyContentActivity = myContent;
        g_pgmcCollections = team;
    }
    ~GalleryTreeRoot() override
    {
        // The globals are cleared before the members are destroyed, so none of them is left
        // pointing at a released object. The list includes pointers and a flag that only some
        // tests set, so those tests need not restore them on every exit.
        g_pgmPersonalManifest = nullptr;
        g_pgoMyContentOrganization = nullptr;
        g_pgaMyContentActivity = nullptr;
        g_pgmcCollections = nullptr;
        g_pgsrSearchResults = nullptr;
        g_pgrcRepositories = nullptr;
        g_pgoOnlineResources = nullptr;
        CGallery::EnableContentCreatorTools = false;
        CGalleryManifestCollection::DeleteInstance(&team);
    }

    // Members are built in this order and destroyed in reverse, so versions is in place for the
    // whole life of personal.
    ProgramVersions versions{L"10.0.0.0"};
    TestTree personal;
    CGalleryOrganization* myOrganization = nullptr;
    CGalleryActivity* myContent = nullptr;
    // Created and deleted through the class's own instance functions, unlike personal, which is a
    // plain member.
    CGalleryManifestCollection* team = nullptr;
};

TEST_F(GalleryTreeRoot, OnlyThePersonalCollection)
{
    CGalleryObject* selected = nullptr;
    // The root shows the My Content folder itself; neither its manifest nor its organization
    // appears as a level of its own.
    EXPECT_EQ(Objects({myContent}), TreeOf(nullptr, &selected));
    EXPECT_EQ(myContent, selected);
}

TEST_F(GalleryTreeRoot, BuiltInCollectionsComeFirstAndOneIsSelected)
{
    TestTree stock(L"/opt/stock/imsmanifest.xml");
    CGalleryOrganization* organization = stock.AddOrganization(L"org-stock");
    // Added in the order Zebra, M, Apple, yet expected as M, Apple, Zebra: the built-in identifier
    // comes ahead of the others, and the rest are sorted rather than kept in the order of adding.
    CGalleryActivity* zebra = stock.AddFolder(organization, nullptr, L"folder-zebra", L"Zebra");
    CGalleryActivity* mostrelle = stock.AddFolder(organization, nullptr, MOSTRELLE_ACTIVITY_IDENTIFIER, L"M");
    CGalleryActivity* apple = stock.AddFolder(organization, nullptr, L"folder-apple", L"Apple");
    g_pgmStockManifest = stock.manifest;
    CGalleryObject* selected = nullptr;
    Objects root = TreeOf(nullptr, &selected);
    ASSERT_EQ(4u, root.size());
    EXPECT_EQ(myContent, root[0]);
    EXPECT_EQ(mostrelle, root[1]);
    EXPECT_EQ(Objects({apple, zebra}), Objects({root[2], root[3]}));
    // The selection is not simply the first entry: My Content stands at index 0, but the built-in
    // folder at index 1 is chosen.
    EXPECT_EQ(mostrelle, selected);

    TestTree kelvoraTree(L"/opt/kelvora/imsmanifest.xml");
    CGalleryActivity* kelvora =
        kelvoraTree.AddFolder(kelvoraTree.AddOrganization(L"org-k"), nullptr, KELVORA_ACTIVITY_IDENTIFIER, L"K");
    CGalleryActivity* gallery1 =
        kelvoraTree.AddFolder(kelvoraTree.AddOrganization(L"org-g"), nullptr, GALLERY1_ACTIVITY_IDENTIFIER, L"G");
    team->Add(kelvoraTree.manifest);
    root = TreeOf(nullptr, &selected);
    // The fixture's destructor does not clear this pointer, and the stock tree ends with this
    // test. It is unset before the next ASSERT, which may leave the test early.
    g_pgmStockManifest = nullptr;
    ASSERT_EQ(6u, root.size());
    EXPECT_EQ(Objects({myContent, kelvora, gallery1, mostrelle}), Objects(root.begin(), root.begin() + 4));
    // With this folder present the selection moves away from the one chosen before, although both
    // are in the tree.
    EXPECT_EQ(kelvora, selected);
}

TEST_F(GalleryTreeRoot, AFolderInSeveralCollectionsShowsOnceWithTheChildrenOfAll)
{
    TestTree first(L"/t1/imsmanifest.xml"), second(L"/t2/imsmanifest.xml");
    // The two folders are separate objects in separate manifests. They have the identifiers
    // "org-shared" and "folder-shared" in common, and that makes them one entry in the tree.
    CGalleryActivity* shared1 = first.AddFolder(first.AddOrganization(L"org-shared"), nullptr, L"folder-shared", L"S");
    CGalleryActivity* shared2 =
        second.AddFolder(second.AddOrganization(L"org-shared"), nullptr, L"folder-shared", L"S");
    CGalleryActivity* childA = first.AddFolder(shared1->GetOrganization(), shared1, L"child-a", L"A");
    CGalleryActivity* childB = second.AddFolder(shared2->GetOrganization(), shared2, L"child-b", L"B");
    team->Add(first.manifest);
    team->Add(second.manifest);
    Objects root = TreeOf(nullptr);
    ASSERT_EQ(2u, root.size());
    EXPECT_EQ(myContent, root[0]);
    // Either copy may represent the merged folder, so the test accepts both.
    EXPECT_TRUE(root[1] == shared1 || root[1] == shared2);
    CGalleryObject* selected = nullptr;
    // The question is put to the second copy, yet the child from the first collection is listed
    // too and comes first.
    EXPECT_EQ(Objects({childA, childB}), TreeOf(shared2, &selected));
    EXPECT_EQ(childA, selected);
    // A folder's own organization lists only its own folders.
    EXPECT_EQ(Objects({shared2}), TreeOf(shared2->GetOrganization()));
}

TEST_F(GalleryTreeRoot, SearchResultsShowLastOnlyWithAText)
{
    CGallerySearchResults results;
    g_pgsrSearchResults = &results;
    EXPECT_EQ(Objects({myContent}), TreeOf(nullptr));
    EXPECT_EQ(S_OK, results.SetSearchText(L"nothing", true));
    EXPECT_EQ(Objects({myContent, &results}), TreeOf(nullptr));
    // An empty text is reported as a failure but still takes effect: the earlier text is gone, and
    // the node disappears from the root.
    EXPECT_EQ(E_FAIL, results.SetSearchText(L"", true));
    EXPECT_EQ(Objects({myContent}), TreeOf(nullptr));
    EXPECT_TRUE(TreeOf(&results).empty());
}

TEST_F(GalleryTreeRoot, RepositoriesOnlyForContentCreatorsAndPortalsAfterMyContent)
{
    TestRepository repository;
    CGalleryRepositoryCollection* repositories = nullptr;
    ASSERT_EQ(S_OK, CGalleryRepositoryCollection::CreateInstance(&repositories));
    repositories->Add(repository.p);
    g_pgrcRepositories = repositories;
    CGalleryOnlineResources online;
    g_pgoOnlineResources = &online;
    // The repository is already registered here and stays hidden because the content creator flag
    // is off. The portals do not depend on that flag.
    EXPECT_EQ(Objects({myContent, &online}), TreeOf(nullptr));
    CGallery::EnableContentCreatorTools = true;
    EXPECT_EQ(Objects({myContent, &online, repository.p}), TreeOf(nullptr));
    EXPECT_TRUE(TreeOf(&online).empty());
    // The global is unset first, so it never points at the deleted collection.
    g_pgrcRepositories = nullptr;
    CGalleryRepositoryCollection::DeleteInstance(&repositories);
}

TEST_F(GalleryTreeRoot, ChildrenOfManifestsAndRepositories)
{
    CGalleryOrganization* second = personal.AddOrganization(L"org-second");
    CGalleryObject* selected = nullptr;
    // A manifest lists its organizations in the order they were added and selects the first.
    EXPECT_EQ(Objects({myOrganization, second}), TreeOf(personal.manifest, &selected));
    EXPECT_EQ(myOrganization, selected);

    TestRepository outer;
    TestRepository inner;
    // The link is set in both directions by hand: inner names its container, and outer lists inner
    // among its repositories.
    inner->SetContainer(outer.p);
    outer->GetRepositories()->Add(inner.p);
    TestTree held(L"/r/imsmanifest.xml");
    outer->GetManifests()->Add(held.manifest);
    // Nested repositories come before manifests, whatever their titles.
    EXPECT_EQ(Objects({inner.p, held.manifest}), TreeOf(outer.p));
    // Both lists are emptied again, so outer refers to neither inner nor held when the locals are
    // destroyed at the end of the test.
    outer->GetRepositories()->RemoveAt(0);
    outer->GetManifests()->RemoveAt(0);
    EXPECT_TRUE(TreeOf(myContent, &selected).empty());
    // A node without children gives null as the selection; the variable held myOrganization
    // before, so this shows that it was overwritten.
    EXPECT_EQ(nullptr, selected);
}

TEST_F(GalleryTreeRoot, LookupByIdentifierKeepsToTheKind)
{
    CGalleryActivity* folder = personal.AddFolder(myOrganization, myContent, L"same", L"Folder");
    CGalleryFile* file = personal.AddFile(folder, L"file-id", L"File", L"pictures/cat.galleryitem");
    TestTree other(L"/t/imsmanifest.xml");
    CGalleryOrganization* organization = other.AddOrganization(L"org-id");
    // The identifier "same" now belongs to a folder in the personal collection and to a file in a
    // team one. GOT_None and GOT_Activity find the folder, while GOT_File passes over it and goes
    // on to the file.
    CGalleryFile* sameAsFolder = other.AddFile(other.AddFolder(organization, nullptr, L"f2"), L"same");
    team->Add(other.manifest);
    Describe(other.manifest, L"manifest-id", nullptr);
    struct Case {
        const wchar_t* identifier;
        eGalleryObjectType kind;
        CGalleryObject* expected;
    };
    // Identifiers are compared with their case, so "SAME" finds nothing. A kind that does not fit
    // also gives null instead of the object of the other kind.
    const Case cases[] = {
        {L"same", GOT_None, folder},
        {L"same", GOT_Activity, folder},
        {L"same", GOT_File, sameAsFolder},
        {L"same", GOT_Organization, nullptr},
        {L"file-id", GOT_File, file},
        {L"file-id", GOT_Activity, nullptr},
        {L"org-id", GOT_Organization, organization},
        {L"org-id", GOT_Activity, nullptr},
        {L"manifest-id", GOT_Manifest, other.manifest},
        {L"manifest-id", GOT_None, other.manifest},
        {L"manifest-id", GOT_Organization, nullptr},
        {L"SAME", GOT_None, nullptr},
        {L"missing", GOT_None, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CGallery::GetExistingObject(c.identifier, c.kind))
            << std::wstring(c.identifier) << L" " << c.kind;
    EXPECT_EQ(nullptr, CGallery::GetExistingObject(nullptr, GOT_None));
}

TEST_F(GalleryTreeRoot, LookupByContentPath)
{
    CGalleryFile* cat = personal.AddFile(myContent, L"cat", L"Cat", L"pictures/cat.galleryitem");
    CGalleryActivity* deeper = personal.AddFolder(myOrganization, myContent, L"deeper");
    // The file sits one folder deeper in the tree, but its path is the manifest's folder plus
    // "dog.galleryitem". The tree's folders add nothing to a content path.
    CGalleryFile* dog = personal.AddFile(deeper, L"dog", L"Dog", L"dog.galleryitem");
    struct Case {
        const wchar_t* path;
        CGalleryFile* expected;
    };
    const Case cases[] = {
        {L"/home/u/My Content/pictures/cat.galleryitem", cat},
        {L"/home/u/my content/pictures/cat.galleryitem", nullptr}, // texts compared exactly
        {L"/home/u/My Content/dog.galleryitem", dog},
        {L"/home/u/My Content/pictures/dog.galleryitem", nullptr},
    };
    // The whole path counts, not the file name: "pictures/dog.galleryitem" finds nothing although
    // a file named dog.galleryitem exists elsewhere.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CGallery::GetExistingFileByHrefFilePath(COrvelFilePath(CAtlString(c.path))))
            << std::wstring(c.path);
}

TEST_F(GalleryTreeRoot, TopLevelActivitiesInCollectionOrder)
{
    CGalleryOrganization* second = personal.AddOrganization(L"org-second");
    CGalleryActivity* b = personal.AddFolder(second, nullptr, L"b");
    TestTree other(L"/t/imsmanifest.xml");
    CGalleryActivity* c = other.AddFolder(other.AddOrganization(L"org-c"), nullptr, L"c");
    team->Add(other.manifest);
    CAtlArray<CGalleryActivity*> top;
    CGallery::GetTopLevelActivities(top);
    // The personal collection's organizations are walked first, giving My Content and b, and the
    // team collection follows with c.
    ASSERT_EQ(3u, top.GetCount());
    EXPECT_EQ(myContent, top[0]);
    EXPECT_EQ(b, top[1]);
    EXPECT_EQ(c, top[2]);
}

TEST_F(GalleryTreeRoot, TheNearestLivingRelativeAfterADeletion)
{
    CGalleryActivity* folder = personal.AddFolder(myOrganization, myContent, L"folder", L"Folder");
    CGalleryActivity* deeper = personal.AddFolder(myOrganization, folder, L"deeper", L"Deeper");
    CGalleryActivity* deepest = personal.AddFolder(myOrganization, deeper, L"deepest", L"Deepest");
    CGalleryActivity* sibling = personal.AddFolder(myOrganization, myContent, L"sibling", L"Sibling");
    CGalleryFile* a = personal.AddFile(folder, L"a", L"A");
    CGalleryFile* b = personal.AddFile(folder, L"b", L"B");
    CGalleryFile* c = personal.AddFile(folder, L"c", L"C");
    CGalleryFile* only = personal.AddFile(deeper, L"only", L"Only");
    // An object that is still in its lists is its own answer, even when it has siblings.
    EXPECT_EQ(a, CGallery::GetNearestLivingRelative(a));
    EXPECT_EQ(deepest, CGallery::GetNearestLivingRelative(deepest));
    EXPECT_EQ(nullptr, CGallery::GetNearestLivingRelative(nullptr));

    // Removed from their lists, but still in memory.
    folder->GetFiles()->RemoveAt(folder->GetFiles()->IndexOf(b));
    // The files were a, b, c; with b gone from index 1, the one before it answers.
    EXPECT_EQ(a, CGallery::GetNearestLivingRelative(b));
    folder->GetFiles()->RemoveAt(folder->GetFiles()->IndexOf(a));
    EXPECT_EQ(c, CGallery::GetNearestLivingRelative(a)); // the first answers the next
    deeper->GetFiles()->RemoveAt(0);
    // The folder's only file went, so no sibling is left and the folder itself answers.
    EXPECT_EQ(deeper, CGallery::GetNearestLivingRelative(only));

    // A folder whose parent went too: the deepest one still there.
    folder->GetActivities()->RemoveAt(0);
    EXPECT_EQ(folder, CGallery::GetNearestLivingRelative(deepest));
    // A removed folder among its siblings.
    EXPECT_EQ(folder, CGallery::GetNearestLivingRelative(deeper));
    myContent->GetActivities()->RemoveAt(myContent->GetActivities()->IndexOf(sibling));
    // A remaining sibling is preferred to the parent, so the answer is folder and not My Content.
    EXPECT_EQ(folder, CGallery::GetNearestLivingRelative(sibling));

    // The whole top-level folder of the personal collection went.
    myOrganization->GetActivities()->RemoveAt(0);
    // The organization still exists, but it is not offered as an answer; with the top-level folder
    // gone there is nothing left.
    EXPECT_EQ(nullptr, CGallery::GetNearestLivingRelative(deepest));
    // Put back so that the folder and what is below it are again part of the tree that the fixture
    // releases.
    myOrganization->GetActivities()->Add(myContent);
    // The removed objects are no longer in the tree the fixture releases.
    for (CGalleryFile* gone : {a, b, only}) {
        gone->Dispose();
        // The loop variable is a copy, so DeleteInstance cannot reset a, b or only. They must not
        // be used after this point.
        CGalleryFile::DeleteInstance(&gone);
    }
    sibling->Dispose();
    CGalleryActivity::DeleteInstance(&sibling);
    deeper->Dispose();
    // The folder deepest gets no delete of its own, since it was never taken out of deeper's list.
    CGalleryActivity::DeleteInstance(&deeper);
}

TEST_F(GalleryTreeRoot, TheNearestLivingRelativeOfObjectsOutsideTheCollections)
{
    TestTree team1(L"/t1/imsmanifest.xml");
    CGalleryOrganization* teamOrganization = team1.AddOrganization(L"team-org");
    CGalleryActivity* teamFolder = team1.AddFolder(teamOrganization, nullptr, L"team-folder");
    team->Add(team1.manifest);
    CGalleryWebSite site(L"Site", 1);
    CGallerySearchResults results;
    // Never added to the team collection, so its manifest and folder count as belonging to no
    // collection even though they are alive and complete.
    TestTree loose(L"/loose/imsmanifest.xml");
    CGalleryActivity* looseFolder = loose.AddFolder(loose.AddOrganization(L"loose-org"), nullptr, L"loose");
    struct Case {
        const char* what;
        CGalleryObject* object;
        CGalleryObject* expected;
    };
    // The search results answer themselves although the global for them is not set in this test. A
    // web site is sent to My Content instead.
    const Case cases[] = {
        {"a web site", &site, myContent},
        {"the search results", &results, &results},
        {"a shared manifest", team1.manifest, team1.manifest},
        {"a manifest of no collection", loose.manifest, nullptr},
        {"a folder of no collection", looseFolder, nullptr},
        {"a shared folder still there", teamFolder, teamFolder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CGallery::GetNearestLivingRelative(c.object)) << c.what;
    // A shared collection's organization that went answers its manifest.
    team1.manifest->GetOrganizations()->RemoveAt(0);
    // In the personal collection the same kind of loss gives null; a shared collection falls back
    // to its manifest.
    EXPECT_EQ(team1.manifest, CGallery::GetNearestLivingRelative(teamFolder));
    // The organization goes back into its manifest, so team1 is whole again when it is destroyed.
    team1.manifest->GetOrganizations()->Add(teamOrganization);
}

} // namespace
