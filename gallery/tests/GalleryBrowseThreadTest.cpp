// The browse worker: what a folder, an organization or a collection lists,
// in which order, what it leaves out, its title, and cancellation.
#include "Gallery.h"
#include "GalleryBrowseThread.h"
#include "GalleryOnlinePortal.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expected titles are written as a brace list of wide strings, so one EXPECT_EQ checks the
// content, the order and the number of entries together.
typedef std::vector<std::wstring> Names;

// The titles are copied out as text, so the result stays usable after the worker that owns the
// object list is gone. List order is kept, because the tests check sorting through it.
Names TitlesOf(const CAtlArray<CGalleryObject*>& list)
{
    Names out;
    for (size_t i = 0; i < list.GetCount(); ++i)
        out.push_back(WideOf(list[i]->GetTitle()));
    return out;
}

// One browse run from start to end. Constructing it does the whole walk, so globals and
// BrowseChunking have to be set before a Walk is declared.
struct Walk {
    Walk(CGalleryObject* object, bool notify = false) : worker(object, notify)
    {
        // With true, Start comes back after the walk is over, which is why the tests read the
        // results without a Join. S_OK here says no more than that the worker ran: a refused
        // object also starts with S_OK and shows its error in Result().
        EXPECT_EQ(S_OK, worker.Start(true));
    }
    HRESULT Result() const { return worker.GetExitCode(); }
    Names Titles() { return TitlesOf(*worker.GetList()); }
    CGalleryBrowseThread worker;
};

// My Content: Top holds "Pear" and "Apple" and a sub-folder Nested with
// "Banana"; an empty folder Empty beside it.
class GalleryBrowse : public ::testing::Test
{
protected:
    // A null parent puts a folder directly under the organization, so Top and Empty are siblings
    // and Nested lies inside Top. Pear is added before Apple on purpose: insertion order differs
    // from sorted order, so a missing sort shows.
    GalleryBrowse() : personal(L"/home/u/My Content/imsmanifest.xml")
    {
        organization = personal.AddOrganization(L"org", L"Org");
        top = personal.AddFolder(organization, nullptr, L"top", L"Top");
        nested = personal.AddFolder(organization, top, L"nested", L"Nested");
        empty = personal.AddFolder(organization, nullptr, L"empty", L"Empty");
        personal.AddFile(top, L"pear", L"Pear");
        personal.AddFile(top, L"apple", L"Apple");
        personal.AddFile(nested, L"banana", L"Banana");
        g_pgmPersonalManifest = personal.manifest;
    }
    // These are process-wide values that would leak into the next test. They point at objects of
    // the fixture or of a test body, and chunking changes the order of every later list. The body
    // runs before the member trees are destroyed, so the personal pointer is cleared while its
    // manifest still exists.
    ~GalleryBrowse() override
    {
        CGallery::BrowseChunking = false;
        g_pgmPersonalManifest = nullptr;
        g_pgmStockManifest = nullptr;
        g_pgsrSearchResults = nullptr;
        g_pgoOnlineResources = nullptr;
        g_pgoOnlineMarketplace = nullptr;
    }

    ProgramVersions versions{L"10.0.0.0"};
    TestTree personal;
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* top = nullptr;
    CGalleryActivity* nested = nullptr;
    CGalleryActivity* empty = nullptr;
};

TEST_F(GalleryBrowse, AnEmptyFolderGivesAnEmptyListAndItsTitle)
{
    // Nothing to list is a success: S_OK, finished, no titles. A refused object differs in both
    // the result and IsFinished.
    Walk run(empty);
    EXPECT_EQ(S_OK, run.Result());
    EXPECT_TRUE(run.worker.IsFinished());
    EXPECT_EQ(Names(), run.Titles());
    EXPECT_EQ(std::wstring(L"Empty"), WideOf(run.worker.GetTitle().GetString()));
}

TEST_F(GalleryBrowse, TheFilesOfEveryLevelComeInOneSortedList)
{
    // Apple and Pear come from Top and Banana from Nested. Banana landing between them shows that
    // the files are merged first and sorted afterwards, not level by level.
    Walk run(top);
    EXPECT_EQ(S_OK, run.Result());
    // The sub-folder itself is not listed, only its files.
    EXPECT_EQ(Names({L"Apple", L"Banana", L"Pear"}), run.Titles());
    EXPECT_EQ(std::wstring(L"Top"), WideOf(run.worker.GetTitle().GetString()));
}

TEST_F(GalleryBrowse, WithChunkingTheListIsSortedFolderByFolder)
{
    // The identifier zz would sort after nested and the folder is added after Nested, yet its
    // title sorts first. So the expected order can come from the title alone.
    CGalleryActivity* aardvark = personal.AddFolder(organization, top, L"zz", L"Aardvark");
    personal.AddFile(aardvark, L"zebra", L"Zebra");
    personal.AddFile(aardvark, L"ant", L"Ant");
    // The flag has to be set before the next line, since the Walk browses while it is being
    // constructed.
    CGallery::BrowseChunking = true;
    Walk run(top);
    EXPECT_EQ(S_OK, run.Result());
    // Top's own files, then its sub-folders in sorted order (Aardvark before
    // Nested), each sorted on its own.
    EXPECT_EQ(Names({L"Apple", L"Pear", L"Ant", L"Zebra", L"Banana"}), run.Titles());
}

TEST_F(GalleryBrowse, AnOrganizationAndACollectionListAllTheirFolders)
{
    Walk byOrganization(organization);
    EXPECT_EQ(Names({L"Apple", L"Banana", L"Pear"}), byOrganization.Titles());

    // Two organizations with one folder each. Cell is added before Atom, so the expected order
    // shows one sort across both organizations.
    TestTree science(L"/x/Science Pack/imsmanifest.xml");
    CGalleryActivity* one = science.AddFolder(science.AddOrganization(L"s1"), nullptr, L"one", L"One");
    CGalleryActivity* two = science.AddFolder(science.AddOrganization(L"s2"), nullptr, L"two", L"Two");
    science.AddFile(one, L"cell", L"Cell");
    science.AddFile(two, L"atom", L"Atom");
    // A title of its own in the metadata, so that the last check can tell it from the directory
    // name.
    science.manifest->GetMetadata()->GetTitle()->Add(L"en", L"Displayed Name");
    Walk byCollection(science.manifest);
    EXPECT_EQ(S_OK, byCollection.Result());
    EXPECT_EQ(Names({L"Atom", L"Cell"}), byCollection.Titles());
    // Named after the directory holding the manifest file.
    EXPECT_EQ(std::wstring(L"Science Pack"), WideOf(byCollection.worker.GetTitle().GetString()));
}

TEST_F(GalleryBrowse, TheSameFolderOfTwoCollectionsIsShownOnceWithoutDuplicates)
{
    // The built-in collection has the same organization and folder chain,
    // with one file of its own and a copy of "Pear".
    TestTree stock(L"/usr/share/gallery/imsmanifest.xml");
    // Personal gives Apple, Pear and Banana, the built-in one gives Pear and Cherry. That is five
    // files, and the second Pear, with the same identifier and title, is dropped, leaving four.
    CGalleryActivity* stockTop = stock.AddFolder(stock.AddOrganization(L"org"), nullptr, L"top", L"Top");
    stock.AddFile(stockTop, L"pear", L"Pear");
    stock.AddFile(stockTop, L"cherry", L"Cherry");
    g_pgmStockManifest = stock.manifest;

    Walk run(top);
    EXPECT_EQ(S_OK, run.Result());
    EXPECT_EQ(Names({L"Apple", L"Banana", L"Cherry", L"Pear"}), run.Titles());

    // A folder of a collection that is not top level is browsed alone.
    TestTree other(L"/x/Other/imsmanifest.xml");
    // Same org and top identifiers again, but this manifest is in neither global, so a matching
    // chain alone does not merge it with the other two.
    CGalleryActivity* otherTop = other.AddFolder(other.AddOrganization(L"org"), nullptr, L"top", L"Top");
    other.AddFile(otherTop, L"fig", L"Fig");
    Walk alone(otherTop);
    EXPECT_EQ(Names({L"Fig"}), alone.Titles());
}

TEST_F(GalleryBrowse, HiddenAndTooNewItemsAreLeftOut)
{
    // The setters are lambdas without captures, which convert to a plain function pointer.
    struct Case {
        const char* what;
        void (*set)(CGalleryMetadata*);
    };
    const Case cases[] = {
        {"hidden in English", [](CGalleryMetadata* m) { m->SetHideInLanguages(L"en"); }},
        {"shown only in French", [](CGalleryMetadata* m) { m->SetShowInLanguages(L"fr"); }},
        {"needs a newer program",
         [](CGalleryMetadata* m) { m->GetMinimumRequirements()->Add(L"x-orveltech-folioset", L"11.0"); }},
        {"for an older program",
         [](CGalleryMetadata* m) { m->GetMaximumRequirements()->Add(L"x-orveltech-folioset", L"9.0"); }},
    };
    for (const Case& c : cases) {
        // A fresh tree for each case keeps one restriction from affecting the next.
        TestTree tree(L"/x/Lang/imsmanifest.xml");
        CGalleryActivity* folder = tree.AddFolder(tree.AddOrganization(L"o"), nullptr, L"f", L"F");
        tree.AddFile(folder, L"kept", L"Kept");
        // Gone stands between two listed files, so the walk must go on after an item it leaves
        // out.
        c.set(tree.AddFile(folder, L"gone", L"Gone")->GetMetadata());
        tree.AddFile(folder, L"also", L"Also");
        Walk run(folder);
        EXPECT_EQ(S_OK, run.Result()) << c.what;
        EXPECT_EQ(Names({L"Also", L"Kept"}), run.Titles()) << c.what;
    }
}

TEST_F(GalleryBrowse, NodesWithDisplaysOfTheirOwnAreRefused)
{
    CGallerySearchResults results;
    CGalleryOnlineResources resources;
    CGalleryOnlineMarketplace marketplace;
    g_pgsrSearchResults = &results;
    g_pgoOnlineResources = &resources;
    g_pgoOnlineMarketplace = &marketplace;
    CGalleryObject* refused[] = {nullptr, &results, &resources, &marketplace};
    for (CGalleryObject* object : refused) {
        Walk run(object);
        EXPECT_EQ(E_INVALIDARG, run.Result());
        EXPECT_EQ(0u, run.worker.GetList()->GetCount());
        // IsFinished stays false although the worker has ended: it tells of a completed walk, not
        // of a thread that has stopped.
        EXPECT_FALSE(run.worker.IsFinished());
    }
    // Through the gallery the caller's list is left as it was.
    CAtlArray<CGalleryObject*> contents;
    // One entry is put in beforehand, so that clearing the list before the refusal would be
    // noticed.
    contents.Add(top);
    EXPECT_EQ(E_INVALIDARG, CGallery::Browse(&results, &contents));
    ASSERT_EQ(1u, contents.GetCount());
    EXPECT_EQ(top, contents[0]);
}

TEST_F(GalleryBrowse, ACancelledWalkStopsWithoutNotifying)
{
    RecordingObserver observer;
    CGallery::RegisterObserver(&observer);
    {
        // Notification is switched on, so the silence checked below comes from the cancellation
        // and not from the flag.
        CGalleryBrowseThread worker(top, true);
        // The worker waits for the lock held here, then finds itself
        // cancelled at its first check.
        CGallery::Lock();
        // False returns without waiting. Waiting here would hang, because the worker needs the
        // lock this thread holds. For the same reason Join comes after Unlock, and Cancel before
        // it, or the walk could finish first.
        ASSERT_EQ(S_OK, worker.Start(false));
        worker.Cancel();
        CGallery::Unlock();
        worker.Join();
        EXPECT_EQ(E_ABORT, worker.GetExitCode());
        EXPECT_EQ(0u, worker.GetList()->GetCount());
    }
    EXPECT_TRUE(observer.calls.empty());

    // Not cancelled, the observers hear BrowseFinished once.
    {
        Walk run(top, true);
        EXPECT_EQ(S_OK, run.Result());
    }
    CGallery::UnregisterObserver(&observer);
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_BrowseFinished, observer.calls[0].first);
}

TEST_F(GalleryBrowse, ResetEmptiesTheWorker)
{
    Walk run(top);
    // Three titles first, so that the empty list after Reset means something. Reset puts back the
    // finished flag, the object, the list and the title.
    ASSERT_EQ(3u, run.worker.GetList()->GetCount());
    run.worker.Reset();
    EXPECT_FALSE(run.worker.IsFinished());
    EXPECT_EQ(nullptr, run.worker.GetObject());
    EXPECT_EQ(0u, run.worker.GetList()->GetCount());
    EXPECT_TRUE(run.worker.GetTitle().IsEmpty());
}

} // namespace
