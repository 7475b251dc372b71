#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "AutoUndoCommand.h"
#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "IDocumentParent.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "PageListController.h"
#include "PageListModel.h"
#include "PageRecords.h"
#include "TemplateInfo.h"
#include "UndoRedoManager.h"

namespace {

using CCurrentPageParent = CAgreeingParent;

std::string S(const CAtlString& text)
{
    std::wstring wide(text.GetString());
    return std::string(wide.begin(), wide.end());
}

// A new document (its own page list controller) with its events written
// down as "Event:page" lines.
class PageListControllerTest : public TempRootFixture
{
protected:
    PageListControllerTest()
    {
        document = CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        pages = boost::dynamic_pointer_cast<CPageListController>(document->GetPageListController());
        groups = document->GetGroupListModel();
        firstGroup = groups->GetGroupFromIndex(0);
        first = groups->GetGroup(firstGroup)->GetIDFromIndex(0);
        CFoliosetNotifier* n = document->GetNotifier();
        n->PageAdded += [this](PAGE_ID p, unsigned i) { Log("PageAdded:" + S(p) + "@" + std::to_string(i)); };
        n->PageDeleted += [this](tagGROUPID, PAGE_ID p, unsigned i) {
            Log("PageDeleted:" + S(p) + "@" + std::to_string(i));
        };
        n->InvalidateThumbnail += [this](PAGE_ID p) { Log("InvalidateThumbnail:" + S(p)); };
        n->PageRdfDeleted += [this](PAGE_ID p) { Log("PageRdfDeleted:" + S(p)); };
        n->PagesReordered += [this](PAGE_ID p, tagGROUPID from, unsigned oldIndex, tagGROUPID to, unsigned index) {
            Log("PagesReordered:" + S(p) + " " + S(from) + "@" + std::to_string(oldIndex) + "->" + S(to) + "@" +
                std::to_string(index));
        };
        n->MultiplePagesMoved += [this](const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& r) {
            Log("MultiplePagesMoved:" + std::to_string(r.GetCount()));
        };
        n->MultiplePagesDeleted += [this](const CAtlArray<boost::shared_ptr<PageDeleteRecord>>& r) {
            Log("MultiplePagesDeleted:" + std::to_string(r.GetCount()));
        };
    }

    void Log(const std::string& line) { events.push_back(line); }

    // The pages of each group in display order, e.g. {{a, b}, {c}}.
    std::vector<std::vector<PAGE_ID>> Order()
    {
        std::vector<std::vector<PAGE_ID>> order;
        for (unsigned g = 0; g < groups->GetGroupCount(); ++g) {
            boost::shared_ptr<IGroupModel> group = groups->GetGroup(groups->GetGroupFromIndex(g));
            std::vector<PAGE_ID> ids;
            for (unsigned i = 0; i < group->GetNumberOfPages(); ++i)
                ids.push_back(group->GetIDFromIndex(i));
            order.push_back(ids);
        }
        return order;
    }

    tagGROUPID AddGroup() { return document->GetGroupListController()->AddGroup(L"Group", 0xFFFFFFFFu); }

    CCurrentPageParent parent;
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<CPageListController> pages;
    boost::shared_ptr<IGroupListModel> groups;
    tagGROUPID firstGroup;
    PAGE_ID first;
    std::vector<std::string> events;
};

TEST_F(PageListControllerTest, ANewDocumentGetsItsOwnControllerAndOneCurrentPage)
{
    ASSERT_TRUE(pages);
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(parent.current, first);
    EXPECT_EQ(document->GetPageListModel()->GetNumberOfPages(), 1u);
}

TEST_F(PageListControllerTest, DeletingTheOnlyPageMakesANewCurrentPageInItsGroup)
{
    EXPECT_EQ(pages->DeletePage(first), 0);
    const std::vector<std::vector<PAGE_ID>> order = Order();
    ASSERT_EQ(order.size(), 1u);
    ASSERT_EQ(order[0].size(), 1u);
    const PAGE_ID added = order[0][0];
    EXPECT_NE(added, first);
    EXPECT_EQ(parent.current, added);
    const std::string a = S(added), f = S(first);
    const std::vector<std::string> expected = {"PageRdfDeleted:" + f,    "PageDeleted:" + f + "@0",
                                               "InvalidateThumbnail:" + f, "PageAdded:" + a + "@0",
                                               "InvalidateThumbnail:" + a, "InvalidateThumbnail:" + f};
    EXPECT_EQ(events, expected);
}

TEST_F(PageListControllerTest, DeletingAnotherPageMovesTheCurrentPageToTheOneTakingItsPlace)
{
    const PAGE_ID second = pages->AddPageWithGroup(firstGroup, 1, false);
    const PAGE_ID third = pages->AddPageWithGroup(firstGroup, 2, false);
    parent.current = first;
    pages->DeletePage(second);
    EXPECT_EQ(parent.current, third);
    EXPECT_EQ(Order(), (std::vector<std::vector<PAGE_ID>>{{first, third}}));
}

TEST_F(PageListControllerTest, OnlyTheLastEmptyUnrenamedPageIsNotDeletable)
{
    EXPECT_FALSE(pages->IsPageDeletable(first));
    const PAGE_ID second = pages->AddPageWithGroup(firstGroup, 1, false);
    EXPECT_TRUE(pages->IsPageDeletable(first));
    EXPECT_TRUE(pages->IsPageDeletable(L"unknown"));
    pages->DeletePage(second);
    EXPECT_FALSE(pages->IsPageDeletable(first));
}

TEST_F(PageListControllerTest, AnEmptyGroupAtIndexZeroAddsAfterTheLastPageOfTheDocument)
{
    const tagGROUPID second = AddGroup();
    const PAGE_ID inSecond = pages->AddPageWithGroup(second, 0, false);
    const PAGE_ID added = pages->AddPageWithGroup(tagGROUPID(), 0, true);
    EXPECT_EQ(Order(), (std::vector<std::vector<PAGE_ID>>{{first}, {inSecond, added}}));
    EXPECT_EQ(parent.current, added);
}

TEST_F(PageListControllerTest, AddPageInsertsRelativeToTheCurrentPagesGroup)
{
    const tagGROUPID second = AddGroup();
    const PAGE_ID a = pages->AddPageWithGroup(second, 0, false);
    const PAGE_ID b = pages->AddPageWithGroup(second, 1, false);
    parent.current = a;
    // The second group starts at display index 1: index 2 is its second place.
    const PAGE_ID added = pages->AddPage(2);
    EXPECT_EQ(Order(), (std::vector<std::vector<PAGE_ID>>{{first}, {a, added, b}}));
}

TEST_F(PageListControllerTest, APageWithNoGroupToJoinIsNotLeftInThePageList)
{
    groups->DeleteGroup(firstGroup);
    ASSERT_EQ(groups->GetGroupCount(), 0u);
    EXPECT_TRUE(pages->AddPageWithGroup(tagGROUPID(), 0, true).IsEmpty());
    EXPECT_EQ(document->GetPageListModel()->GetNumberOfPages(), 1u);
}

TEST_F(PageListControllerTest, ThemeDesignModeAddsPagesSilently)
{
    document->SetThemeDesignMode(true);
    const PAGE_ID added = pages->AddPageWithGroup(firstGroup, 1, false);
    EXPECT_FALSE(added.IsEmpty());
    EXPECT_TRUE(events.empty());
}

TEST_F(PageListControllerTest, AFormAtTheHeadOfAGroupTakesTheEmptyFirstPagesPlace)
{
    const PAGE_ID second = pages->AddPageWithGroup(firstGroup, 1, false);
    CFoliosetNotifier* n = document->GetNotifier();
    PAGE_ID currentWhenAdded;
    n->PageAdded += [this, &currentWhenAdded](PAGE_ID, unsigned) { currentWhenAdded = parent.current; };
    n->PageRdfAdded += [this](PAGE_ID p) { Log("PageRdfAdded:" + S(p) + (parent.current == p ? " current" : "")); };
    events.clear();
    boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(nullptr));
    ASSERT_EQ(pages->AddPageFromTemplateInfo(firstGroup, 0, form, true, false, true), S_OK);
    const std::vector<std::vector<PAGE_ID>> order = Order();
    ASSERT_EQ(order.size(), 1u);
    ASSERT_EQ(order[0].size(), 2u);
    const PAGE_ID added = order[0][0];
    EXPECT_EQ(order[0][1], second);
    EXPECT_FALSE(document->GetPageListModel()->IsValidPageID(first));
    EXPECT_EQ(parent.current, added);
    EXPECT_NE(currentWhenAdded, added);
    // The replaced page is reported where the new page had pushed it.
    const std::string a = S(added);
    EXPECT_EQ(events, (std::vector<std::string>{"PageAdded:" + a + "@0", "PageDeleted:" + S(first) + "@1",
                                                "PageRdfAdded:" + a + " current", "InvalidateThumbnail:" + a}));
}

TEST_F(PageListControllerTest, AFormReplacesNoPageWithContentNorAnEmptyPageFurtherOn)
{
    boost::shared_ptr<INotePageController> page = pages->GetPageController(first);
    CComPtr<CPageObject> object = MakeObject(ANNOTATION_SHAPE);
    ASSERT_EQ(page->AddToForeground(page->AddToMasterList(object, true), 0xFFFFFFFFu, nullptr, POINTER_ID(-1)),
              S_OK);
    events.clear();
    ASSERT_EQ(pages->AddPageFromTemplateInfo(firstGroup, 0, boost::make_shared<CTemplateInfo>(nullptr), true, false,
                                             true),
              S_OK);
    std::vector<std::vector<PAGE_ID>> order = Order();
    ASSERT_EQ(order.size(), 1u);
    ASSERT_EQ(order[0].size(), 2u);
    const PAGE_ID added = order[0][0];
    EXPECT_EQ(order[0][1], first);
    EXPECT_TRUE(document->GetPageListModel()->IsValidPageID(first));

    const PAGE_ID empty = pages->AddPageWithGroup(firstGroup, 2, false);
    ASSERT_EQ(pages->AddPageFromTemplateInfo(firstGroup, 2, boost::make_shared<CTemplateInfo>(nullptr), true, false,
                                             true),
              S_OK);
    order = Order();
    ASSERT_EQ(order[0].size(), 4u);
    EXPECT_EQ(order[0][0], added);
    EXPECT_EQ(order[0][1], first);
    EXPECT_EQ(order[0][3], empty);
    for (const std::string& event : events)
        EXPECT_EQ(event.find("PageDeleted"), std::string::npos) << event;
}

TEST_F(PageListControllerTest, MovesByDisplayIndexThatChangeNothingFireNothing)
{
    const PAGE_ID second = pages->AddPageWithGroup(firstGroup, 1, false);
    events.clear();
    pages->MovePage(second, 0, true);
    pages->MovePage(second, 2, false);
    pages->MovePage(second, 1, false);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Order(), (std::vector<std::vector<PAGE_ID>>{{first, second}}));

    pages->MovePage(second, 0, false);
    EXPECT_EQ(Order(), (std::vector<std::vector<PAGE_ID>>{{second, first}}));
    const tagGROUPID other = AddGroup();
    const PAGE_ID third = pages->AddPageWithGroup(other, 0, false);
    pages->MovePage(second, 0xFFFFFFFFu, false);
    EXPECT_EQ(Order(), (std::vector<std::vector<PAGE_ID>>{{first}, {third, second}}));
}

TEST_F(PageListControllerTest, MovingTheOnlyPageOfAGroupDeletesTheGroup)
{
    const tagGROUPID other = AddGroup();
    const PAGE_ID moved = pages->AddPageWithGroup(other, 0, false);
    events.clear();
    pages->MovePage(moved, other, firstGroup, 7);
    EXPECT_EQ(Order(), (std::vector<std::vector<PAGE_ID>>{{first, moved}}));
    EXPECT_EQ(groups->GetGroupCount(), 1u);
    const std::string reordered = "PagesReordered:" + S(moved) + " " + S(other) + "@0->" + S(firstGroup) + "@1";
    EXPECT_NE(std::find(events.begin(), events.end(), reordered), events.end());
}

TEST_F(PageListControllerTest, RestoringAMultipleMovePutsEveryPageBack)
{
    const PAGE_ID b = pages->AddPageWithGroup(firstGroup, 1, false);
    const PAGE_ID c = pages->AddPageWithGroup(firstGroup, 2, false);
    const tagGROUPID other = AddGroup();
    const PAGE_ID d = pages->AddPageWithGroup(other, 0, false);
    CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>> records;
    for (const PAGE_ID& page : {b, c}) {
        boost::shared_ptr<MoveMultiplePageRecord> record(new MoveMultiplePageRecord());
        record->sourceGroup = firstGroup;
        record->destinationGroup = other;
        record->page = page;
        record->destinationIndex = -1;
        records.Add(record);
    }
    events.clear();
    pages->MoveMultiplePages(records);
    EXPECT_EQ(Order(), (std::vector<std::vector<PAGE_ID>>{{first}, {d, b, c}}));
    EXPECT_EQ(records[0]->sourceIndex, 1);
    EXPECT_EQ(records[1]->sourceIndex, 1);
    pages->RestoreMoveMultiplePages(records);
    EXPECT_EQ(Order(), (std::vector<std::vector<PAGE_ID>>{{first, b, c}, {d}}));
    EXPECT_EQ(events, (std::vector<std::string>{"MultiplePagesMoved:2", "MultiplePagesMoved:2"}));
}

TEST_F(PageListControllerTest, DeletingEveryPageLeavesANewPageAndRestoringPutsThemBack)
{
    const PAGE_ID b = pages->AddPageWithGroup(firstGroup, 1, false);
    CAtlArray<boost::shared_ptr<PageDeleteRecord>> records;
    for (const PAGE_ID& page : {b, first}) {
        boost::shared_ptr<PageDeleteRecord> record(new PageDeleteRecord());
        record->group = firstGroup;
        record->page = page;
        record->index = 0;
        records.Add(record);
    }
    pages->DeleteMultiplePages(records);
    EXPECT_EQ(records[0]->index, 1u);
    EXPECT_EQ(records[1]->index, 0u);
    std::vector<std::vector<PAGE_ID>> order = Order();
    ASSERT_EQ(order.size(), 1u);
    ASSERT_EQ(order[0].size(), 1u);
    const PAGE_ID fresh = order[0][0];
    EXPECT_EQ(parent.current, fresh);

    events.clear();
    pages->RestoreDeleteMultiplePages(records);
    EXPECT_EQ(Order(), (std::vector<std::vector<PAGE_ID>>{{first, b, fresh}}));
    EXPECT_EQ(parent.current, b);
    EXPECT_EQ(events, (std::vector<std::string>{"PageAdded:" + S(b) + "@1", "InvalidateThumbnail:"}));
}

// Every page of the page list once, each in exactly one group, and no group
// naming what is no page: empty when so, else what is wrong.
std::string ListsDisagree(IFoliosetDocument& document)
{
    boost::shared_ptr<IGroupListModel> groups = document.GetGroupListModel();
    CAtlArray<PAGE_ID> listed;
    document.GetPageListModel()->GetPageIDs(listed);
    std::multiset<std::wstring> inList, inGroups;
    for (size_t i = 0; i < listed.GetCount(); ++i)
        inList.insert(listed[i].GetString());
    for (unsigned g = 0; g < groups->GetGroupCount(); ++g) {
        CAtlArray<PAGE_ID> members;
        groups->GetGroup(groups->GetGroupFromIndex(g))->GetPageIDs(members);
        for (size_t i = 0; i < members.GetCount(); ++i)
            inGroups.insert(members[i].GetString());
    }
    std::string wrong;
    for (const std::wstring& page : std::set<std::wstring>(inList.begin(), inList.end()))
        if (inList.count(page) != 1 || inGroups.count(page) != 1)
            wrong += " " + S(page.c_str()) + " listed " + std::to_string(inList.count(page)) + ", grouped " +
                     std::to_string(inGroups.count(page));
    for (const std::wstring& page : std::set<std::wstring>(inGroups.begin(), inGroups.end()))
        if (!inList.count(page))
            wrong += " " + S(page.c_str()) + " grouped but no page";
    return wrong;
}

// A step undone, its page then dragged to another group, the step redone.
enum class StaleStep { Deletion, Move, MoveOfSeveral };

// Group one with pages a, b, c; group two with its own page n, as a new
// group gets it.
class StaleGroupTest : public PageListControllerTest, public ::testing::WithParamInterface<StaleStep>
{
protected:
    StaleGroupTest()
    {
        a = first;
        b = pages->AddPageWithGroup(firstGroup, 1, false);
        c = pages->AddPageWithGroup(firstGroup, 2, false);
        second = AddGroup();
        n = pages->AddPageWithGroup(second, 0, false);
    }
    CUndoRedoManager& History() { return *document->GetUndoRedoManager(); }
    // The step of the test's parameter made on page b and undone.
    void TakeTheStepAndUndoIt()
    {
        switch (GetParam()) {
        case StaleStep::Deletion:
            Delete(b, firstGroup);
            break;
        case StaleStep::Move:
            Drag(b, firstGroup, firstGroup);
            break;
        case StaleStep::MoveOfSeveral:
            DragSeveral({b}, firstGroup, firstGroup);
            break;
        }
        History().Undo();
        ASSERT_EQ(Shown(), "a b c | n");
    }
    // The groups by the pages' letters: "a b c | n".
    std::string Shown()
    {
        const std::map<std::wstring, std::string> letters = {
            {a.GetString(), "a"}, {b.GetString(), "b"}, {c.GetString(), "c"}, {n.GetString(), "n"}};
        std::string shown;
        for (const std::vector<PAGE_ID>& group : Order()) {
            shown += shown.empty() ? "" : " |";
            for (const PAGE_ID& page : group) {
                const auto letter = letters.find(page.GetString());
                shown += " " + (letter != letters.end() ? letter->second : S(page));
            }
        }
        return shown.empty() ? shown : shown.substr(1);
    }
    // The page sorter's deletion: one record naming the page's group.
    void Delete(const PAGE_ID& page, const tagGROUPID& group)
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(13), POINTER_ID(-1), 0);
        CAtlArray<boost::shared_ptr<PageDeleteRecord>> records;
        records.Add(boost::shared_ptr<PageDeleteRecord>(new PageDeleteRecord()));
        records[0]->group = group;
        records[0]->page = page;
        pages->DeleteMultiplePages(records);
    }
    // A page dragged to the end of a group in the page-group view.
    void Drag(const PAGE_ID& page, const tagGROUPID& from, const tagGROUPID& to, unsigned at = 0xFFFFFFFFu)
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(32), POINTER_ID(-1), 0);
        pages->MovePage(page, from, to, at);
    }
    // The same as a move of several selected pages: one record each.
    void DragSeveral(const std::vector<PAGE_ID>& moved, const tagGROUPID& from, const tagGROUPID& to)
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(32), POINTER_ID(-1), 0);
        CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>> records;
        for (const PAGE_ID& page : moved) {
            boost::shared_ptr<MoveMultiplePageRecord> record(new MoveMultiplePageRecord());
            record->sourceGroup = from;
            record->destinationGroup = to;
            record->page = page;
            record->destinationIndex = -1;
            records.Add(record);
        }
        pages->MoveMultiplePages(records);
    }

    // A new page made in a group, as the sorter's Insert Page does.
    PAGE_ID AddPage(const tagGROUPID& group, unsigned at)
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(48), POINTER_ID(-1), 0);
        return pages->AddPageWithGroup(group, at, true);
    }
    // The sorter's Delete Group.
    void DeleteGroup(const tagGROUPID& group)
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(84), POINTER_ID(-1), 0);
        document->GetGroupListController()->DeleteGroup(group);
    }
    // The step waiting to be redone, redone and then undone: the lists
    // agree each time and the groups show as given.
    void RedoThenUndo(const std::string& redone, const std::string& undone)
    {
        ASSERT_TRUE(History().CanRedo());
        History().Redo();
        EXPECT_EQ(ListsDisagree(*document), "");
        EXPECT_EQ(Shown(), redone);
        History().Undo();
        EXPECT_EQ(ListsDisagree(*document), "");
        EXPECT_EQ(Shown(), undone);
    }

    PAGE_ID a, b, c, n;
    tagGROUPID second;
};

// A step redone after its page went to another group meets the page where
// it now is: the redone deletion takes it out of that group too, and the
// redone move takes it from there, so that no group keeps a page that is
// gone and no page is in two groups. Undone again, the page is back where
// the redo found it.
TEST_P(StaleGroupTest, ARedoneStepFindsThePageInTheGroupThatHoldsItNow)
{
    TakeTheStepAndUndoIt();
    Drag(b, firstGroup, second);
    ASSERT_EQ(Shown(), "a c | n b");
    RedoThenUndo(GetParam() == StaleStep::Deletion ? "a c | n" : "a c b | n", "a c | n b");
}

// As above, with the page dragged to another place in the other group than
// the one it had in its own: undoing the redone step puts it back at the
// place the redo found it at, not at the one it had before.
TEST_P(StaleGroupTest, UndoingTheRedoneStepPutsThePageBackAtThePlaceTheRedoFoundItAt)
{
    TakeTheStepAndUndoIt();
    Drag(b, firstGroup, second, 0);
    ASSERT_EQ(Shown(), "a c | b n");
    RedoThenUndo(GetParam() == StaleStep::Deletion ? "a c | n" : "a c b | n", "a c | b n");
}

// A new page undone, its group deleted, the page redone: the group it was
// made in is gone, and a page put back there would be in no group shown.
// It joins the last group, at its end; undone again, it is gone.
TEST_F(StaleGroupTest, ARedonePageWhoseGroupWentJoinsTheLastGroup)
{
    const PAGE_ID added = AddPage(second, 1);
    History().Undo();
    DeleteGroup(second);
    ASSERT_EQ(Shown(), "a b c");
    RedoThenUndo("a b c " + S(added), "a b c");
}

// Selected pages dragged into the second group, undone, that group deleted,
// the drag redone: the page joins the last group, at its end, and undone
// again it goes back to its place. (Deleting the group drops a single
// page's move from the redo history.)
TEST_F(StaleGroupTest, ARedoneMoveIntoAGroupDeletedSinceEndsInTheLastGroup)
{
    DragSeveral({b}, firstGroup, second);
    History().Undo();
    DeleteGroup(second);
    ASSERT_EQ(Shown(), "a b c");
    RedoThenUndo("a c b", "a b c");
}

std::string StepName(const ::testing::TestParamInfo<StaleStep>& step)
{
    switch (step.param) {
    case StaleStep::Deletion:
        return "Deletion";
    case StaleStep::Move:
        return "Move";
    case StaleStep::MoveOfSeveral:
        break;
    }
    return "MoveOfSeveral";
}

INSTANTIATE_TEST_SUITE_P(Steps, StaleGroupTest,
                         ::testing::Values(StaleStep::Deletion, StaleStep::Move, StaleStep::MoveOfSeveral), StepName);

// Keeps the number text each page's question label was given.
class CNumberedPage : public CFakePageController
{
public:
    explicit CNumberedPage(std::map<std::wstring, std::wstring>* numbers, PAGE_ID page)
        : m_numbers(numbers), m_page(page)
    {
    }
    void RenumberQuestions(const CAtlString& number) override { (*m_numbers)[m_page.GetString()] = number.GetString(); }

private:
    std::map<std::wstring, std::wstring>* m_numbers;
    PAGE_ID m_page;
};

TEST_F(PageListControllerTest, QuestionsAreNumberedPerGroupAndAfterEachCoverPage)
{
    std::map<std::wstring, std::wstring> numbers;
    boost::shared_ptr<CPageListModel> model =
        boost::dynamic_pointer_cast<CPageListModel>(document->GetPageListModel());
    model->SetControllerFactory([&numbers](IFoliosetDocument*, const boost::shared_ptr<CNotePageModel>& page) {
        return boost::shared_ptr<INotePageController>(new CNumberedPage(&numbers, page->GetUniquePageID()));
    });
    EXPECT_TRUE(pages->FindQuizTitlePage().IsEmpty());
    // cover, question, question, cover, question | question
    const int kinds[] = {0, 2, 2, 0, 2};
    std::vector<PAGE_ID> made;
    for (int kind : kinds) {
        made.push_back(pages->AddPageWithGroup(firstGroup, 0xFFFFFFFFu, false));
        model->GetPageModel(made.back())->GetTallixPageAttr()->m_nKind = kind;
    }
    const tagGROUPID other = AddGroup();
    made.push_back(pages->AddPageWithGroup(other, 0, false));
    model->GetPageModel(made.back())->GetTallixPageAttr()->m_nKind = 2;

    EXPECT_FALSE(pages->RenumberQuestions());
    EXPECT_EQ(numbers[made[1].GetString()], L"1");
    EXPECT_EQ(numbers[made[2].GetString()], L"2");
    EXPECT_EQ(numbers[made[4].GetString()], L"1");
    EXPECT_EQ(numbers[made[5].GetString()], L"1");
    EXPECT_EQ(numbers.size(), 4u);
    EXPECT_EQ(pages->FindQuizTitlePage(), made[0]);
}

} // namespace
