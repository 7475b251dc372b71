/*
 * Checks how a document moves pages between groups, splits a group, inserts pages and groups,
 * steps through its pages and finds them by GUID. Most tests run on real group models with a fake
 * page list controller, whose callbacks carry out the adding and moving. The page order is held
 * twice, in the groups and in the page list model, so the callbacks copy it from the groups after
 * each change, before the document picks a new current page. The last two tests use a bare
 * document with its real page list model instead.
 */
#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "IDocumentUIState.h"
#include "IGroupListController.h"

namespace {

// Plain strings are returned so that a test can compare a whole group with one literal list.
std::vector<std::wstring> PagesOf(IFoliosetDocument& document, const tagGROUPID& group)
{
    CAtlArray<PAGE_ID> pages;
    document.GetGroupListModel()->GetGroup(group)->GetPageIDs(pages);
    std::vector<std::wstring> names;
    for (size_t i = 0; i < pages.GetCount(); ++i)
        names.push_back(pages[i].GetString());
    return names;
}

// One group "A" of four pages; the fake page list controller adds pages
// "new0.svg", "new1.svg" ... to the real groups and carries out moves.
class DocumentPagesTest : public ::testing::Test
{
protected:
    DocumentPagesTest()
    {
        EnsureDocumentTestEnvironment();
        // 0xFFFFFFFF as a position means the end, here for the group and below for its pages,
        // which therefore stand in the order p0 to p3.
        groupA = document.GetGroupListController()->AddGroup(L"A", 0xFFFFFFFFu);
        for (const wchar_t* page : {L"p0.svg", L"p1.svg", L"p2.svg", L"p3.svg"})
            Group(groupA)->AddPage(page, 0xFFFFFFFFu);
        SyncPageOrder();
        // One counter serves all groups, so a name tells when a page was made and not where it
        // stands. The id returned here is what the document takes as the new page.
        document.pageList->onAddPage = [this](const tagGROUPID& group, unsigned position) {
            PAGE_ID page;
            page.Format(L"new%d.svg", created++);
            Group(group)->AddPage(page, position);
            SyncPageOrder();
            return page;
        };
        document.pageList->onMove = [this](CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records) {
            // The records are carried out one by one, and each page leaves its source before it
            // enters the target. A run keeps its order as long as each record names the end or an
            // index one above the last.
            for (size_t i = 0; i < records.GetCount(); ++i) {
                Group(records[i]->sourceGroup)->RemovePage(records[i]->page);
                // A destination of -1 becomes 0xFFFFFFFF in the cast, which AddPage takes as the
                // end.
                Group(records[i]->destinationGroup)
                    ->AddPage(records[i]->page, static_cast<unsigned>(records[i]->destinationIndex));
            }
            SyncPageOrder();
        };
    }

    // The document's page order is that of its groups, so that the view
    // state finds every page it is asked to show.
    void SyncPageOrder()
    {
        // The order is rebuilt from nothing, group by group, so that a moved page leaves no entry
        // at its old place.
        document.pageModels->order.clear();
        // An index past the last group gives an empty id, which ends the loop.
        for (unsigned g = 0; !GroupAt(g).IsEmpty(); ++g) {
            CAtlArray<PAGE_ID> pages;
            Group(GroupAt(g))->GetPageIDs(pages);
            for (size_t i = 0; i < pages.GetCount(); ++i)
                document.pageModels->order.push_back(pages[i].GetString());
        }
    }

    boost::shared_ptr<IGroupModel> Group(const tagGROUPID& group)
    {
        return document.GetGroupListModel()->GetGroup(group);
    }
    tagGROUPID GroupAt(unsigned index) { return document.GetGroupListModel()->GetGroupFromIndex(index); }
    void MakeCurrent(const wchar_t* page) { document.GetDocUIState()->SetCurrentPage(page, true, false); }

    CTestDocument document;
    tagGROUPID groupA;
    int created = 0;
};

TEST_F(DocumentPagesTest, MovedRunsKeepTheirOrderAtTheTarget)
{
    const tagGROUPID groupB = document.GetGroupListController()->AddGroup(L"B", 0xFFFFFFFFu);
    // From position 2 the three pages get 2, 3 and 4. The end position has to become -1 for each
    // page: counting up from 0xFFFFFFFF would wrap round to 0 and 1 and put the later pages at the
    // front.
    struct Case {
        unsigned position;
        std::vector<int32_t> targets;
    } cases[] = {{0xFFFFFFFFu, {-1, -1, -1}}, {2, {2, 3, 4}}};
    for (const Case& c : cases) {
        document.pageList->moves.clear();
        // Without the callback the moves are recorded but not carried out, so both rows start from
        // the same four pages in group A.
        document.pageList->onMove = nullptr;
        // The end of the range is not included: 1 to 4 means the pages at 1, 2 and 3.
        document.MovePageGroup(groupA, 1, 4, groupB, c.position);
        ASSERT_EQ(document.pageList->moves.size(), 1u);
        const std::vector<MoveMultiplePageRecord>& records = document.pageList->moves[0];
        ASSERT_EQ(records.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(records[i].page, PAGE_ID(i == 0 ? L"p1.svg" : i == 1 ? L"p2.svg" : L"p3.svg"));
            EXPECT_EQ(records[i].sourceIndex, static_cast<int32_t>(i + 1));
            EXPECT_EQ(records[i].destinationIndex, c.targets[i]);
            EXPECT_EQ(records[i].sourceGroup, groupA);
            EXPECT_EQ(records[i].destinationGroup, groupB);
        }
    }
    document.pageList->moves.clear();
    document.MovePageGroup(groupA, 3, 3, groupB, 0);
    ASSERT_EQ(document.pageList->moves.size(), 1u) << "an empty run is still handed on";
    EXPECT_TRUE(document.pageList->moves[0].empty());
}

TEST_F(DocumentPagesTest, SplittingAtAGroupsFirstPageMakesNoGroup)
{
    // A split before the first page would leave the old group empty, so that group is handed back
    // instead. The pass without renaming comes first, while the title is still A.
    for (bool rename : {false, true}) {
        PAGE_ID page = L"p0.svg";
        tagGROUPID group;
        document.InsertNewGroupAfterCurrent(L"Renamed", page, group, rename);
        EXPECT_EQ(group, groupA);
        EXPECT_EQ(document.GetGroupListModel()->GetGroupCount(), 1u);
        EXPECT_EQ(Group(groupA)->GetTitle(), CAtlString(rename ? L"Renamed" : L"A"));
    }
}

TEST_F(DocumentPagesTest, SplittingInsideAGroupMovesThePageAndThoseAfterIt)
{
    // Group B stands after A from the start. This tells a new group placed right behind A, at
    // index 1, from one added at the end, at index 2.
    const tagGROUPID groupB = document.GetGroupListController()->AddGroup(L"B", 0xFFFFFFFFu);
    PAGE_ID page = L"p2.svg";
    tagGROUPID group;
    document.InsertNewGroupAfterCurrent(L"Split", page, group, false);
    ASSERT_EQ(document.GetGroupListModel()->GetGroupCount(), 3u);
    EXPECT_EQ(GroupAt(1), group) << "the new group comes right after the old one";
    EXPECT_EQ(GroupAt(2), groupB);
    EXPECT_EQ(Group(group)->GetTitle(), CAtlString(L"Split"));
    EXPECT_EQ(PagesOf(document, group), (std::vector<std::wstring>{L"p2.svg", L"p3.svg"}));
    EXPECT_EQ(PagesOf(document, groupA), (std::vector<std::wstring>{L"p0.svg", L"p1.svg"}));
}

TEST_F(DocumentPagesTest, SplitWithANewPageAfterTheLastPageMovesNothing)
{
    PAGE_ID page = L"p3.svg";
    MakeCurrent(L"p3.svg");
    const PAGE_ID result = document.InsertNewGroupAndPageAfterCurrent(L"New", page, groupA, true, true, false, false);
    ASSERT_EQ(document.GetGroupListModel()->GetGroupCount(), 2u);
    // Nothing follows p3, so no move is requested at all, not even an empty one. The new page
    // alone fills the new group.
    EXPECT_TRUE(document.pageList->moves.empty());
    EXPECT_EQ(PagesOf(document, GroupAt(1)), (std::vector<std::wstring>{L"new0.svg"}));
    EXPECT_EQ(result, PAGE_ID(L"new0.svg"));
    EXPECT_EQ(document.GetDocUIState()->GetCurrentPage(), PAGE_ID(L"new0.svg"));
}

TEST_F(DocumentPagesTest, SplitWithoutANewPageTakesTheCurrentPageAlong)
{
    PAGE_ID page = L"p1.svg";
    MakeCurrent(L"p1.svg");
    // The first flag is false here and true in the test above. It decides whether a new page opens
    // the new group or the current page does, taking p2 and p3 along.
    const PAGE_ID result = document.InsertNewGroupAndPageAfterCurrent(L"New", page, groupA, false, true, false, false);
    EXPECT_EQ(PagesOf(document, GroupAt(1)), (std::vector<std::wstring>{L"p1.svg", L"p2.svg", L"p3.svg"}));
    EXPECT_EQ(result, PAGE_ID(L"p1.svg"));
    EXPECT_TRUE(document.pageList->added.empty());
}

TEST_F(DocumentPagesTest, WithoutASplitPagesGoAfterTheCurrentOneOrAtTheGroupStart)
{
    PAGE_ID page = L"p1.svg";
    MakeCurrent(L"p1.svg");
    // The last two flags choose the place. This call puts new0 behind p1, and the next one puts
    // new1 at the start of the group.
    document.InsertNewGroupAndPageAfterCurrent(L"Title", page, groupA, true, false, true, false);
    document.InsertNewGroupAndPageAfterCurrent(L"Title", page, groupA, true, false, false, true);
    // With no split there is no new group, so the title goes to the existing one.
    EXPECT_EQ(Group(groupA)->GetTitle(), CAtlString(L"Title"));
    EXPECT_EQ(PagesOf(document, groupA),
              (std::vector<std::wstring>{L"new1.svg", L"p0.svg", L"p1.svg", L"new0.svg", L"p2.svg", L"p3.svg"}));
}

TEST_F(DocumentPagesTest, NewPagesGoBeforeOrAfterTheCurrentPageOfItsGroup)
{
    MakeCurrent(L"p1.svg");
    tagGROUPID group;
    EXPECT_EQ(document.InsertNewPageAfterCurrent(group), PAGE_ID(L"new0.svg"));
    EXPECT_EQ(group, groupA);
    EXPECT_EQ(document.GetDocUIState()->GetCurrentPage(), PAGE_ID(L"new0.svg"));
    // The insert has made new0 the current page. Going back to p1 lets both inserts be measured
    // from the same page.
    MakeCurrent(L"p1.svg");
    EXPECT_EQ(document.InsertNewPageBeforeCurrent(group), PAGE_ID(L"new1.svg"));
    EXPECT_EQ(PagesOf(document, groupA),
              (std::vector<std::wstring>{L"p0.svg", L"new1.svg", L"p1.svg", L"new0.svg", L"p2.svg", L"p3.svg"}));

    int position = 0;
    // This form works from a position and a group instead of the current page, and it counts the
    // position up, so repeated calls can go on from there.
    document.InsertNewPageAfterCurrent(position, groupA);
    EXPECT_EQ(position, 1) << "the caller's position moves on";

    tagGROUPID end;
    // The insert by position used up new2.svg, so this page is new3.svg.
    EXPECT_EQ(document.InsertNewGroupAndPageAtEnd(L"Last", end), PAGE_ID(L"new3.svg"));
    EXPECT_EQ(GroupAt(1), end);
    EXPECT_EQ(Group(end)->GetTitle(), CAtlString(L"Last"));
}

TEST_F(DocumentPagesTest, NoFreePageIdMeansNoNewCurrentPage)
{
    MakeCurrent(L"p1.svg");
    // Without the callback the fake page list gives back an empty id, as if no page name were
    // free.
    document.pageList->onAddPage = nullptr;
    tagGROUPID group;
    EXPECT_TRUE(document.InsertNewPageAfterCurrent(group).IsEmpty());
    // The empty id is handed to the caller but never made current, so the view stays on p1.
    EXPECT_EQ(document.GetDocUIState()->GetCurrentPage(), PAGE_ID(L"p1.svg"));
}

TEST(DocumentViewState, PagesAreSteppedThroughInDocumentOrder)
{
    EnsureDocumentTestEnvironment();
    CFoliosetDocument document;
    CPageListModel& pages = dynamic_cast<CPageListModel&>(*document.GetPageListModel());
    for (int i = 0; i < 3; ++i)
        pages.AddPage(0xFFFFFFFFu);
    boost::shared_ptr<IDocumentUIState> view = document.GetDocUIState();
    // Adding pages makes none of them current, and -1 stands for that state.
    EXPECT_EQ(view->GetCurrentPageIndex(), -1);
    view->ViewLastPage();
    EXPECT_EQ(view->GetCurrentPageIndex(), 2);
    view->ViewNextPage();
    EXPECT_EQ(view->GetCurrentPageIndex(), 2) << "no page after the last";
    view->ViewPreviousPage();
    EXPECT_EQ(view->GetCurrentPage(), pages.GetIDFromIndex(1));
    view->ViewFirstPage();
    // Stepping back from the first page stays at index 0, just as stepping on from the last stayed
    // at 2.
    view->ViewPreviousPage();
    EXPECT_EQ(view->GetCurrentPageIndex(), 0);
}

TEST(DocumentPageGuids, PagesAreFoundByTheirExactGuid)
{
    EnsureDocumentTestEnvironment();
    CFoliosetDocument document;
    CPageListModel& pages = dynamic_cast<CPageListModel&>(*document.GetPageListModel());
    pages.AddPage(0xFFFFFFFFu);
    pages.AddPage(0xFFFFFFFFu);
    const PAGE_ID second = pages.GetIDFromIndex(1);
    EXPECT_TRUE(pages.GetPageModel(second)->setNewPageGuid(L"AbC-123"));
    // The two keys differ in case alone, and only the exact one may find the page.
    const Tallix::StringBuffer exact(CAtlString(L"AbC-123"));
    const Tallix::StringBuffer lower(CAtlString(L"abc-123"));
    EXPECT_EQ(document.getPageID(exact), second);
    // The first page is found too (usually the lesson's cover or title page),
    // and of two pages with one GUID, the first in the lesson.
    const PAGE_ID first = pages.GetIDFromIndex(0);
    EXPECT_TRUE(pages.GetPageModel(first)->setNewPageGuid(L"cover-0"));
    EXPECT_EQ(document.getPageID(Tallix::StringBuffer(CAtlString(L"cover-0"))), first);
    pages.AddPage(0xFFFFFFFFu);
    EXPECT_TRUE(pages.GetPageModel(pages.GetIDFromIndex(2))->setNewPageGuid(L"cover-0"));
    EXPECT_EQ(document.getPageID(Tallix::StringBuffer(CAtlString(L"cover-0"))), first);
    EXPECT_TRUE(document.getPageID(lower).IsEmpty());
    // An empty id is the answer for nothing found, for a null key as well as for a key in the
    // wrong case.
    EXPECT_TRUE(document.getPageID(nullptr).IsEmpty());
    EXPECT_EQ(document.getPageModelPtr(exact), pages.GetPageModel(second));

    CAtlArray<COrvelFilePath> paths;
    CAtlArray<PAGE_ID> none;
    // An empty list of ids means no files; it does not stand for all pages.
    EXPECT_EQ(document.GetPageFileNames(paths, none), 0u);
    CAtlArray<PAGE_ID> ids;
    pages.GetPageIDs(ids);
    EXPECT_EQ(document.GetPageFileNames(paths, ids), 3u);
    // The paths come in the order of the ids, and a page's file is named by its id.
    EXPECT_EQ(paths[1].GetFileName(), second);
}

} // namespace
