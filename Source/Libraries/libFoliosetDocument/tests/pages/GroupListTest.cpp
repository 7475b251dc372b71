/*
 * Checks the page groups of a document: page order inside one group, the way from a question page
 * to its quiz cover, and adding, deleting, restoring, moving and renaming groups. The fixture owns
 * a document with a real page list, takes the group model and controller from it and turns the
 * notifier's events into text lines in one log. Tests make groups through the controller, fill
 * them through the fixture, then compare the log, the group order or the aggregate of all pages.
 * Where setup raises events of its own, the log is cleared just before the call under test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "GroupListController.h"
#include "GroupListModel.h"
#include "GroupModel.h"
#include "IGroupListController.h"
#include "PageListModel.h"
#include "TallixPageAttr.h"

namespace {

// Serves page ids and group ids alike, since both come in as arrays of CAtlString.
std::vector<std::string> Ids(const CAtlArray<CAtlString>& ids)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < ids.GetCount(); ++i)
        out.push_back(Narrow(ids[i]));
    return out;
}

std::vector<std::string> PagesOf(IGroupModel& group)
{
    CAtlArray<PAGE_ID> pages;
    // An entry put in beforehand shows that GetPageIDs replaces the array's content. If it
    // appended, every list compared through this helper would begin with "stale".
    pages.Add(L"stale");
    group.GetPageIDs(pages);
    return Ids(pages);
}

// A document whose page list is a real one, so that groups can ask the
// pages for their kind.
class CGroupDocument : public CTestDocument
{
public:
    CGroupDocument() : list(new CPageListModel(this)) {}
    // Code that asks the document for a page reaches the same list that PageIn fills, so a kind
    // set there is the kind a group sees.
    boost::shared_ptr<IPageListModel> GetPageListModel() override { return list; }

    boost::shared_ptr<CPageListModel> list;
};

class GroupListTest : public ::testing::Test
{
protected:
    GroupListTest()
    {
        EnsureDocumentTestEnvironment();
        // Indexes are logged as the signed numbers the event carries, so a group added at kEnd
        // reads "added group0 -1".
        document.GetNotifier()->PageGroupAdded += [this](tagGROUPID group, int index) {
            events.push_back("added " + Narrow(group) + " " + std::to_string(index));
        };
        document.GetNotifier()->PageGroupDeleted += [this](tagGROUPID group, int index) {
            events.push_back("deleted " + Narrow(group) + " " + std::to_string(index));
        };
        document.GetNotifier()->PageGroupReordered += [this](tagGROUPID group, int from, int to) {
            events.push_back("moved " + Narrow(group) + " " + std::to_string(from) + " " + std::to_string(to));
        };
        // The lengths of both titles are logged, not their text. That is enough to tell a title of
        // 300 characters from its stored form of 256.
        document.GetNotifier()->GroupRenamed += [this](tagGROUPID group, const CAtlString& from,
                                                       const CAtlString& to) {
            events.push_back("renamed " + Narrow(group) + " " + std::to_string(from.GetLength()) + " " +
                             std::to_string(to.GetLength()));
        };
        document.GetNotifier()->InvalidateThumbnail += [this](PAGE_ID page) {
            events.push_back("thumbnail " + Narrow(page));
        };
    }

    // A new page of the document, put into the group.
    PAGE_ID PageIn(const tagGROUPID& group, int kind = CTallixPageAttr::OrdinaryPage)
    {
        const PAGE_ID page = document.list->AddPage(CPageListModel::kEnd);
        // The kind has to be set before a group is asked about quizzes, because IsGroupQuestion
        // finds covers by it.
        document.list->GetPageModel(page)->GetTallixPageAttr()->m_nKind = kind;
        groups->GetGroup(group)->AddPage(page, CPageListModel::kEnd);
        // The page went straight into the group model and not through a controller, so the refresh
        // is asked for here; tests later expect the page in GetAllGroups.
        groups->RefreshAllGroups();
        return page;
    }

    // Gives the display order, not the order of creation: with group1 added at 0 after group0, it
    // starts with group1.
    std::vector<std::string> Order()
    {
        CAtlArray<tagGROUPID> ids;
        controller->GetGroupIDs(ids);
        return Ids(ids);
    }

    // Has to stand before the two members below. Members are built in declaration order, and both
    // are taken from the document.
    CGroupDocument document;
    boost::shared_ptr<IGroupListModel> groups = document.GetGroupListModel();
    boost::shared_ptr<IGroupListController> controller = document.GetGroupListController();
    std::vector<std::string> events;
};

}  // namespace

TEST(GroupModelTest, PagesOfOneGroup)
{
    CGroupModel group(L"group3");
    EXPECT_TRUE(group.GetIDFromIndex(0).IsEmpty());
    // Indexes past the end append, so 0xFFFFFFFF and 9 give a, b; index 0 then puts c in front: c,
    // a, b.
    group.AddPage(L"a", 0xFFFFFFFFu);
    group.AddPage(L"b", 9);
    group.AddPage(L"c", 0);
    group.AddPage(L"a", 0);  // already there: stays
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), PagesOf(group));
    // The index is the place the page has after the move: c goes from 0 to 2 while a and b close
    // up. An index past the end, such as 99, means last.
    group.MovePage(L"c", 2);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), PagesOf(group));
    group.MovePage(L"a", 99);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), PagesOf(group));
    // Past the end of a filled group the last page answers, whereas the empty group above gave an
    // empty id. The group list differs: its GetGroupFromIndex gives an empty id past the end.
    EXPECT_EQ("a", Narrow(group.GetIDFromIndex(7)));
    // The value for an unknown page is the same one AddPage took as "at the end" above, so a
    // result has to be checked before it is used as a position.
    EXPECT_EQ(0xFFFFFFFFu, group.GetDisplayIndex(L"z"));
    group.RemovePage(L"z");
    group.RemovePage(L"c");
    EXPECT_EQ(2u, group.GetNumberOfPages());

    CAtlArray<PAGE_ID> more;
    more.Add(L"b");
    more.Add(L"d");
    // Unlike AddPage, the list form does not skip pages already held: b is in the group and comes
    // in a second time.
    group.AddPageList(more);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "b", "d"}), PagesOf(group));

    group.SetTitle(CAtlString(L'x', 300));
    EXPECT_EQ(256, group.GetTitle().GetLength());
    EXPECT_FALSE(group.IsThemeAppliedOnAGroup());
    group.SetGroupTheme(L"theme2");
    EXPECT_TRUE(group.IsThemeAppliedOnAGroup());
    EXPECT_EQ("group3", Narrow(group.GetUniqueGroupID()));
}

// A quiz reaches from a cover page to the page before the next cover. The pages a, q1, q2, b, q3
// therefore hold two quizzes: a, q1, q2 and b, q3.
TEST_F(GroupListTest, AGroupQuizRunsFromItsCoverPageToTheNext)
{
    const tagGROUPID quiz = controller->AddGroup(L"Quiz", CPageListModel::kEnd);
    const PAGE_ID a = PageIn(quiz, CTallixPageAttr::QuizCoverPage);
    const PAGE_ID q1 = PageIn(quiz, CTallixPageAttr::QuestionPage);
    const PAGE_ID q2 = PageIn(quiz, CTallixPageAttr::QuestionPage);
    const PAGE_ID b = PageIn(quiz, CTallixPageAttr::QuizCoverPage);
    const PAGE_ID q3 = PageIn(quiz, CTallixPageAttr::QuestionPage);
    boost::shared_ptr<IGroupModel> group = groups->GetGroup(quiz);

    CAtlArray<PAGE_ID> pages;
    EXPECT_TRUE(group->IsGroupQuestion(&document, q1, pages));
    EXPECT_EQ((std::vector<std::string>{Narrow(a), Narrow(q1), Narrow(q2)}), Ids(pages));
    pages.RemoveAll();
    EXPECT_TRUE(group->IsGroupQuestion(&document, b, pages));
    EXPECT_EQ((std::vector<std::string>{Narrow(b), Narrow(q3)}), Ids(pages));
    PAGE_ID cover;
    // The nearest cover before the page counts: q3 belongs to b although a is a cover further up.
    EXPECT_TRUE(group->IsGroupQuestion(&document, q3, &cover));
    EXPECT_EQ(b, cover);

    // A cover after the question does not count. Both overloads then return false and leave the
    // caller's output as it was.
    const tagGROUPID loose = controller->AddGroup(L"Loose", CPageListModel::kEnd);
    const PAGE_ID first = PageIn(loose, CTallixPageAttr::QuestionPage);
    PageIn(loose, CTallixPageAttr::QuizCoverPage);
    PAGE_ID untouched = L"kept";
    pages.RemoveAll();
    EXPECT_FALSE(groups->GetGroup(loose)->IsGroupQuestion(&document, first, &untouched));
    EXPECT_FALSE(groups->GetGroup(loose)->IsGroupQuestion(&document, first, pages));
    EXPECT_EQ("kept", Narrow(untouched));
    EXPECT_EQ(0u, pages.GetCount());
}

TEST_F(GroupListTest, AddingGroupsAndTheirEvents)
{
    // Ids are numbered in order of creation from 0, whatever the title or position: the group
    // titled "Group1" gets group0.
    EXPECT_EQ("group0", Narrow(controller->AddGroup(L"Group1", CPageListModel::kEnd)));
    EXPECT_EQ("group1", Narrow(controller->AddGroup(L"", 0)));
    EXPECT_EQ("group2", Narrow(controller->AddGroup(L"Last", 40)));
    EXPECT_EQ((std::vector<std::string>{"group1", "group0", "group2"}), Order());
    EXPECT_TRUE(groups->GetGroup(L"group1")->GetTitle().IsEmpty());
    // The event carries the index that was asked for, not the place the group got: group2 is
    // announced at 40 but stands at 2. Listeners that need the position have to look it up.
    EXPECT_EQ((std::vector<std::string>{"added group0 -1", "added group1 0", "added group2 40"}), events);
    EXPECT_EQ((std::vector<CAtlString>{L"group0", L"group1", L"group2"}), document.themes->newGroups);
    EXPECT_EQ("group2", Narrow(groups->GetGroupFromIndex(2)));
    EXPECT_TRUE(groups->GetGroupFromIndex(3).IsEmpty());
    // An unknown id gives a null model, so callers have to check before they use the result.
    EXPECT_TRUE(groups->GetGroup(L"group9") == nullptr);
    EXPECT_EQ(0xFFFFFFFFu, groups->GetGroupIndexFromID(L"group9"));
}

TEST_F(GroupListTest, TheOnlyGroupAndTheGroupOfTheOnlyPageStay)
{
    const tagGROUPID first = controller->AddGroup(L"Group1", CPageListModel::kEnd);
    const PAGE_ID page = PageIn(first);
    events.clear();
    // The only group is refused. No "deleted" event comes, just a thumbnail event with an empty
    // page id, which leaves the blank at the end of the logged text.
    controller->DeleteGroup(first);
    EXPECT_EQ((std::vector<std::string>{"thumbnail "}), events);

    const tagGROUPID empty = controller->AddGroup(L"Empty", CPageListModel::kEnd);
    events.clear();
    // There are two groups now, but this one holds the document's only page, so it is refused as
    // well and no page is handed over for deletion.
    controller->DeleteGroup(first);
    EXPECT_EQ((std::vector<std::string>{"thumbnail "}), events);
    EXPECT_TRUE(document.pageList->deleted.empty());

    controller->DeleteGroup(empty);
    EXPECT_EQ((std::vector<std::string>{"thumbnail ", "deleted group1 1", "thumbnail "}), events);
    EXPECT_EQ((std::vector<std::string>{"group0"}), Order());
    EXPECT_FALSE(page.IsEmpty());
}

TEST_F(GroupListTest, DeletingAGroupDeletesItsPagesAndRestoringBringsItBack)
{
    const tagGROUPID first = controller->AddGroup(L"One", CPageListModel::kEnd);
    // A page in the first group is needed; without it the second would hold all pages and could
    // not be deleted.
    PageIn(first);
    const tagGROUPID second = controller->AddGroup(L"Two", CPageListModel::kEnd);
    const PAGE_ID p1 = PageIn(second), p2 = PageIn(second);
    groups->GetGroup(second)->SetGroupTheme(L"theme4");
    // The page list controller's part: pages leave the page order and group.
    document.pageList->onDeleteMultiple = [this](CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records) {
        for (size_t i = 0; i < records.GetCount(); ++i) {
            document.list->DeletePage(records[i]->page);
            groups->GetGroup(records[i]->group)->RemovePage(records[i]->page);
        }
    };
    events.clear();
    controller->DeleteGroup(second);
    ASSERT_EQ(2u, document.pageList->deleted.size());
    EXPECT_EQ(p1, document.pageList->deleted[0]->page);
    // The record's index counts within the group: the second page has 1 here, though it is the
    // third page of the document.
    EXPECT_EQ(1u, document.pageList->deleted[1]->index);
    EXPECT_EQ(second, document.pageList->deleted[1]->group);
    EXPECT_EQ((std::vector<std::string>{"deleted group1 1", "thumbnail "}), events);
    EXPECT_EQ(1u, groups->GetAllGroups()->GetNumberOfPages());

    events.clear();
    // The group comes back under its old id with title and theme, so a deleted group's data has to
    // be kept for a later restore.
    controller->RestoreExistingGroup(second, 1);
    EXPECT_EQ((std::vector<std::string>{"added group1 1", "thumbnail "}), events);
    EXPECT_EQ("Two", Narrow(groups->GetGroup(second)->GetTitle()));
    EXPECT_EQ("theme4", Narrow(groups->GetGroup(second)->GetGroupTheme()));
    EXPECT_FALSE(p2.IsEmpty());
}

TEST_F(GroupListTest, MovingAGroupMovesItsPagesInTheAggregate)
{
    const tagGROUPID first = controller->AddGroup(L"One", CPageListModel::kEnd);
    const PAGE_ID a = PageIn(first);
    const tagGROUPID second = controller->AddGroup(L"Two", CPageListModel::kEnd);
    const PAGE_ID b = PageIn(second), c = PageIn(second);
    events.clear();
    controller->MoveGroup(second, 0);
    EXPECT_EQ((std::vector<std::string>{"moved group1 1 0"}), events);
    // The aggregate lists pages group by group in display order, so a, b, c becomes b, c, a when
    // the second group moves to the front.
    EXPECT_EQ((std::vector<std::string>{Narrow(b), Narrow(c), Narrow(a)}), PagesOf(*groups->GetAllGroups()));
    tagGROUPID found = L"none";
    EXPECT_TRUE(groups->PageBelongtoGroup(c, found));
    EXPECT_EQ(second, found);
    found = L"none";
    // For an unknown page the output keeps its old value, so the return value has to be looked at
    // first.
    EXPECT_FALSE(groups->PageBelongtoGroup(L"page99.svg", found));
    EXPECT_EQ("none", Narrow(found));
}

TEST_F(GroupListTest, RenamingCutsTheTitleButTellsItWhole)
{
    const tagGROUPID group = controller->AddGroup(L"Old", CPageListModel::kEnd);
    events.clear();
    // The event carries the title as given, 300 long, while 256 characters are stored. Setting the
    // stored title again still raises an event, with 256 on both sides.
    controller->SetGroupTitle(CAtlString(L'y', 300), group);
    controller->SetGroupTitle(groups->GetGroup(group)->GetTitle(), group);
    EXPECT_EQ((std::vector<std::string>{"renamed group0 3 300", "renamed group0 256 256"}), events);
    EXPECT_EQ(256, groups->GetGroup(group)->GetTitle().GetLength());
}
