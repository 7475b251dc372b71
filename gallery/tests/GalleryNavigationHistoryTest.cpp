// The back button's memory of visited folders and searches: moves through
// the ring, its scrolling, searches run again, and nodes the gallery deletes.
#include "GalleryTestSupport.h"

#include "GalleryNavigationHistory.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sixty folders, F0 to F59 with identifiers folder-0 to folder-59, are more than the history keeps
// before it scrolls. Their tree is set as the personal manifest so that the history can look for a
// node by identifier.
class NavigationHistory : public ::testing::Test
{
protected:
    NavigationHistory()
    {
        organization = tree.AddOrganization(L"org", L"Org");
        for (int i = 0; i < 60; ++i) {
            const std::wstring id = L"folder-" + std::to_wstring(i);
            const std::wstring title = L"F" + std::to_wstring(i);
            folders.push_back(tree.AddFolder(organization, nullptr, id.c_str(), title.c_str()));
        }
        g_pgmPersonalManifest = tree.manifest;
    }
    ~NavigationHistory() override
    {
        g_pgmPersonalManifest = nullptr;
        // Only a test with a search creates these results. Its search may still be running, so it
        // is joined before they are deleted.
        if (g_pgsrSearchResults) {
            g_pgsrSearchResults->Join();
            CGallerySearchResults::DeleteInstance(&g_pgsrSearchResults);
        }
    }
    CGalleryObject* F(int i) { return folders[i]; }
    // As the gallery does after telling its observers.
    void Delete(int i)
    {
        CGalleryActivity* folder = folders[i];
        ASSERT_EQ(S_OK, organization->GetActivities()->RemoveAt(organization->GetActivities()->IndexOf(folder)));
        folder->Dispose();
        CGalleryActivity::DeleteInstance(&folder);
        folders[i] = nullptr;
    }
    std::vector<std::wstring> Shown(unsigned* current = nullptr)
    {
        CAtlArray<CAtlString> strings;
        // The call hands the current index back twice, as its result and through this argument.
        // The 99 makes a call that never writes the argument stand out.
        unsigned at = 99;
        EXPECT_EQ(history.GetDisplayStrings(strings, at), at);
        if (current)
            *current = at;
        std::vector<std::wstring> out;
        for (size_t i = 0; i < strings.GetCount(); ++i)
            out.push_back(strings[i].GetString());
        return out;
    }

    TestTree tree;
    CGalleryOrganization* organization = nullptr;
    std::vector<CGalleryActivity*> folders;
    CGalleryNavigationHistory history;
};

// The position counts the entries up to and including the current one, so the current entry is at
// position minus one. Going back needs at least two entries; with fewer, Back gives null and
// leaves the position alone.
TEST_F(NavigationHistory, BackReturnsThePreviousEntryAndTheFollowingVisitOnlyMovesOn)
{
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_EQ(nullptr, history.Back(0));
    history.Navigate(nullptr);
    EXPECT_EQ(0u, history.GetPosition());

    history.Navigate(F(0));
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_EQ(nullptr, history.Back(0));
    EXPECT_EQ(1u, history.GetPosition());

    history.Navigate(F(1));
    history.Navigate(F(2));
    EXPECT_EQ(3u, history.GetPosition());
    EXPECT_TRUE(history.CanGoBack());
    // Position 3 falls to 1, not 2: the returned F1 stays in slot 1 as the entry ahead, and the
    // visit that the tree reports for it brings the position to 2. The entry of F2 is switched off
    // at once.
    EXPECT_EQ(F(1), history.Back(0));
    EXPECT_EQ(1u, history.GetPosition());
    EXPECT_FALSE(history.GetItem(2).IsActive());
    EXPECT_TRUE(history.CanGoForward());

    // The tree shows the node it was given and records it: no new entry.
    history.Navigate(F(1));
    EXPECT_EQ(2u, history.GetPosition());
    EXPECT_EQ((std::vector<std::wstring>{L"F0", L"F1"}), Shown());
    EXPECT_FALSE(history.CanGoForward());
}

TEST_F(NavigationHistory, MovesThroughTheRing)
{
    struct Case {
        const char* name;
        std::vector<int> visits;  // -1: Back(0)
        unsigned position;
        std::vector<std::wstring> shown;
    };
    // In the first row three visits give position 3 and going back gives 1, with F1 waiting in
    // slot 1. F3 is not the node waiting there, so it overwrites F1 and the position becomes 2. In
    // the second row nothing waits ahead, so the repeated node gets an entry of its own.
    const std::vector<Case> cases = {
        {"a visit after going back drops the entries ahead", {0, 1, 2, -1, 3}, 2, {L"F0", L"F3"}},
        {"the same node twice makes two entries", {0, 0}, 2, {L"F0", L"F0"}},
        {"back twice in a row", {0, 1, 2, 3, -1, 2, -1, 1}, 2, {L"F0", L"F1"}},
        {"back from two entries returns the first", {0, 1, -1, 0}, 1, {L"F0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one history, so each starts by emptying it.
        history.RemoveAll();
        for (int visit : c.visits) {
            if (visit < 0)
                history.Back(0);
            else
                history.Navigate(F(visit));
        }
        EXPECT_EQ(c.position, history.GetPosition());
        EXPECT_EQ(c.shown, Shown());
    }
}

// After a reload the tree may report another object for the node that Back returned. Compared by
// pointer it would look like a new visit, so the identifier decides.
TEST_F(NavigationHistory, AVisitToTheNodeAheadByIdentifierMakesNoNewEntry)
{
    history.Navigate(F(0));
    history.Navigate(F(1));
    history.Navigate(F(2));
    ASSERT_EQ(F(1), history.Back(0));
    // The folder reloaded: another object with the same identifier.
    TestTree reloaded(L"/y/imsmanifest.xml");
    CGalleryActivity* again = reloaded.AddFolder(reloaded.AddOrganization(L"org2"), nullptr, L"folder-1", L"F1");
    history.Navigate(again);
    EXPECT_EQ(2u, history.GetPosition());
    EXPECT_EQ(2u, Shown().size());
}

TEST_F(NavigationHistory, TheFortyNinthVisitScrollsAwayTheOldestTwentyFive)
{
    for (int i = 0; i < 48; ++i)
        history.Navigate(F(i));
    EXPECT_EQ(48u, history.GetPosition());
    // The entries F0 to F24 go, the remaining 23 move down to slots 0 to 22, and F48 takes slot
    // 23. That makes the position 24 and the current index 23.
    history.Navigate(F(48));
    EXPECT_EQ(24u, history.GetPosition());
    unsigned current = 0;
    const std::vector<std::wstring> shown = Shown(&current);
    EXPECT_EQ(23u, current);
    ASSERT_EQ(24u, shown.size());
    EXPECT_EQ(L"F25", shown.front());
    EXPECT_EQ(L"F48", shown.back());
    EXPECT_EQ(F(48), history.GetItem(23).GetObjectPointer());
    EXPECT_EQ(F(47), history.Back(0));
    // Visits go on without running out of slots.
    for (int i = 0; i < 60; ++i)
        history.Navigate(F(i));
    EXPECT_LT(history.GetPosition(), CGalleryNavigationHistory::Capacity);
    EXPECT_EQ(F(58), history.Back(0));
}

TEST_F(NavigationHistory, GoingBackToASearchRunsItsTextAgain)
{
    ASSERT_EQ(S_OK, CGallerySearchResults::CreateInstance(&g_pgsrSearchResults));
    CGalleryObject* search = static_cast<CGalleryObject*>(g_pgsrSearchResults);
    // The entry takes the text as it is at the visit, so it has to be set before Navigate.
    // Emptying it afterwards ensures that the volcano at the end can only come from the history.
    g_pgsrSearchResults->SetSearchText(L"volcano", true);
    history.Navigate(F(0));
    history.Navigate(search);
    g_pgsrSearchResults->SetSearchText(L"", true);
    history.Navigate(F(1));

    const std::vector<std::wstring> shown = Shown();
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ(L"volcano", shown[1]);
    // A search is remembered by its text and has no identifier; a folder has one.
    EXPECT_TRUE(history.GetItem(1).GetIdentifier().IsEmpty());
    EXPECT_EQ(L"folder-0", std::wstring(history.GetItem(0).GetIdentifier().GetString()));

    EXPECT_EQ(search, history.Back(0));
    // Going back started the search again, so it is waited for before its text is read.
    g_pgsrSearchResults->Join();
    EXPECT_EQ(L"volcano", std::wstring(g_pgsrSearchResults->GetSearchText().GetString()));
}

TEST_F(NavigationHistory, BackStepsOverADeletedNodeToTheEntryBeforeIt)
{
    // F2 holds F3: removing F2 also forgets the entry of F3.
    CGalleryActivity* inner = tree.AddFolder(organization, folders[2], L"folder-inner", L"Inner");
    // The slots are then F0, F1, F2, inner and F4, with the position at 5.
    history.Navigate(F(0));
    history.Navigate(F(1));
    history.Navigate(F(2));
    history.Navigate(inner);
    history.Navigate(F(4));

    // Called while the folder is still in the tree, so that what lies beneath it can be
    // recognized. The pointers are cleared but the identifiers stay, for a later lookup.
    history.Remove(F(2));
    EXPECT_EQ(nullptr, history.GetItem(2).GetObjectPointer());
    EXPECT_EQ(nullptr, history.GetItem(3).GetObjectPointer());
    EXPECT_EQ(L"folder-2", std::wstring(history.GetItem(2).GetIdentifier().GetString()));
    EXPECT_EQ(F(1), history.GetItem(1).GetObjectPointer());

    Delete(2);
    // Slots 3 and 2 have no pointer and are skipped. F2 is no longer in the tree, so its
    // identifier finds nothing either, and slot 1 is the first that answers.
    EXPECT_EQ(F(1), history.Back(0));
    EXPECT_EQ(1u, history.GetPosition());
}

TEST_F(NavigationHistory, ANodeStillLoadedUnderItsIdentifierIsFoundAgain)
{
    history.Navigate(F(0));
    history.Navigate(F(1));
    history.Navigate(F(2));
    // Remove alone clears only the pointer. Unlike in the test before, the folder stays in the
    // personal manifest, where folder-1 can still be found.
    history.Remove(F(1));
    // Nothing was deleted after all: the identifier finds the folder.
    EXPECT_EQ(F(1), history.Back(0));
}

TEST_F(NavigationHistory, WhenEveryEarlierNodeIsGoneBackGivesNull)
{
    history.Navigate(F(0));
    history.Navigate(F(1));
    history.Navigate(F(2));
    history.Remove(F(0));
    history.Remove(F(1));
    Delete(0);
    Delete(1);
    EXPECT_EQ(nullptr, history.Back(0));
    // The failed search for an entry uses up the whole history: the position is 0, whereas Back
    // with a single entry leaves it at 1.
    EXPECT_EQ(0u, history.GetPosition());
    EXPECT_FALSE(history.CanGoBack());
}

} // namespace
