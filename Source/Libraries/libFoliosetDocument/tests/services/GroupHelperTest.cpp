/*
 * Checks how CGroupHelper and GetGroupForAPage count, index and find pages, within one group or,
 * given an empty group id, across the whole document. The fixture builds a fresh document for each
 * test and records page ids in a and b in the order they were added, so expected answers read as
 * a[i] or b[i]. Tests change the document through its controllers and UI state and then ask the
 * helpers, so the answers must follow the live group order. Pages moved or added in one test do
 * not shift the positions in another.
 */
#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "FoliosetAssessmentXml.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IGroupListController.h"
#include "IPageListController.h"
#include "PageRecords.h"

namespace {

// A real document of two groups: "One" holds pages a0 a1 a2, "Two" holds
// b0 b1 b2 b3 b4 b5 b6 (display positions 3 to 9 of the document).
class GroupHelperTest : public TempRootFixture
{
protected:
    GroupHelperTest()
    {
        document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        // A newly initialised document already has one group holding one page; these become one
        // and a[0].
        one = document->GetGroupListModel()->GetGroupFromIndex(0);
        two = document->GetGroupListController()->AddGroup(L"Two", 0xFFFFFFFFu);
        a.push_back(document->GetPageListModel()->GetIDFromIndex(0));
        // Starts at 1 because a[0] exists already. Index 0xFFFFFFFF appends, so each vector's
        // order is also the group's display order, and b[i] is shown at position 3 + i.
        for (int i = 1; i < 3; ++i)
            a.push_back(document->GetPageListController()->AddPageWithGroup(one, 0xFFFFFFFFu, false));
        for (int i = 0; i < 7; ++i)
            b.push_back(document->GetPageListController()->AddPageWithGroup(two, 0xFFFFFFFFu, false));
    }

    // Turns the ids into plain strings so that a whole list, order included, can be compared in
    // one EXPECT_EQ.
    std::vector<std::wstring> Pages(const tagGROUPID& group)
    {
        CAtlArray<PAGE_ID> pages;
        CGroupHelper::GetPageIDs(document.get(), group, pages);
        std::vector<std::wstring> ids;
        for (size_t i = 0; i < pages.GetCount(); ++i)
            ids.push_back(pages[i].GetString());
        return ids;
    }

    boost::shared_ptr<CFoliosetDocument> document;
    tagGROUPID one, two;
    std::vector<PAGE_ID> a, b;
};

TEST_F(GroupHelperTest, AnEmptyGroupIdMeansTheWholeDocumentInDisplayOrder)
{
    IFoliosetDocument* doc = document.get();
    EXPECT_EQ(CGroupHelper::GetNumberOfPages(doc, tagGROUPID()), 10u);
    EXPECT_EQ(CGroupHelper::GetNumberOfPages(doc, two), 7u);
    EXPECT_EQ(CGroupHelper::GetIDFromIndex(doc, tagGROUPID(), 0), a[0]);
    // Group One fills positions 0 to 2, so 3 is the first page of group Two.
    EXPECT_EQ(CGroupHelper::GetIDFromIndex(doc, tagGROUPID(), 3), b[0]);
    EXPECT_EQ(CGroupHelper::GetIDFromIndex(doc, two, 1), b[1]);

    std::vector<std::wstring> all;
    for (const PAGE_ID& page : a)
        all.push_back(page.GetString());
    for (const PAGE_ID& page : b)
        all.push_back(page.GetString());
    EXPECT_EQ(Pages(tagGROUPID()), all);
    EXPECT_EQ(Pages(one), std::vector<std::wstring>(all.begin(), all.begin() + 3));
}

TEST_F(GroupHelperTest, TheWholeDocumentIsInGroupOrderWhereTheFlatPageListIsNot)
{
    // A page put first into the second group goes to the front of the
    // flat page list, yet is shown after the first group's pages; moving a
    // page between groups leaves the flat list behind too.
    IFoliosetDocument* doc = document.get();
    const PAGE_ID front = document->GetPageListController()->AddPageWithGroup(two, 0, false);
    // Asserted because the checks below prove nothing unless the flat list and the group order
    // really differ here.
    ASSERT_EQ(document->GetPageListModel()->GetPageDisplayIndex(front), 0u);
    // Index 0 within group Two, after the three pages of group One: 3 + 0 = 3.
    EXPECT_EQ(CGroupHelper::GetPageDisplayIndex(doc, tagGROUPID(), front), 3u);
    EXPECT_EQ(CGroupHelper::GetIDFromIndex(doc, tagGROUPID(), 3), front);
    EXPECT_EQ(CGroupHelper::GetIDFromIndex(doc, tagGROUPID(), 0), a[0]);
    EXPECT_EQ(Pages(tagGROUPID()).at(3), std::wstring(front.GetString()));

    CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>> records;
    boost::shared_ptr<MoveMultiplePageRecord> record(new MoveMultiplePageRecord());
    record->sourceGroup = one;
    record->destinationGroup = two;
    record->page = a[0];
    // After the move, One holds a1 a2 and Two holds front a0 b0 and so on, so a0 is shown at 2 + 1
    // = 3.
    record->destinationIndex = 1;
    records.Add(record);
    document->GetPageListController()->MoveMultiplePages(records);
    EXPECT_EQ(CGroupHelper::GetIDFromIndex(doc, tagGROUPID(), 0), a[1]);
    EXPECT_EQ(CGroupHelper::GetPageDisplayIndex(doc, tagGROUPID(), a[0]), 3u) << "second in group Two";
    // Ten pages from the fixture plus front; the move itself changes no count.
    EXPECT_EQ(CGroupHelper::GetNumberOfPages(doc, tagGROUPID()), 11u);
}

TEST_F(GroupHelperTest, PositionsPastTheEndAndPagesOfOtherGroups)
{
    IFoliosetDocument* doc = document.get();
    EXPECT_EQ(CGroupHelper::GetIDFromIndex(doc, one, 40), a[2]) << "past the end: the group's last page";
    EXPECT_EQ(CGroupHelper::GetIDFromIndex(doc, tagGROUPID(), 40), b[6]);
    // A page outside the group asked about gives 0xFFFFFFFF, even though the document holds it.
    EXPECT_EQ(CGroupHelper::GetPageDisplayIndex(doc, one, b[0]), 0xFFFFFFFFu);
    EXPECT_EQ(CGroupHelper::GetPageDisplayIndex(doc, two, b[0]), 0u);
    EXPECT_EQ(CGroupHelper::GetPageDisplayIndex(doc, tagGROUPID(), b[0]), 3u);

    const tagGROUPID empty = document->GetGroupListController()->AddGroup(L"Empty", 0xFFFFFFFFu);
    // An empty group has no last page to fall back on, so the id comes back empty.
    EXPECT_TRUE(CGroupHelper::GetIDFromIndex(doc, empty, 0).IsEmpty());
    EXPECT_EQ(CGroupHelper::GetNumberOfPages(doc, empty), 0u);
}

TEST_F(GroupHelperTest, TheLastShownOfSeveralPages)
{
    // b[2] appears in none of the lists below, so getting it back can only mean the current page
    // was used.
    document->GetDocUIState()->SetCurrentPage(b[2], false, false);
    const PAGE_ID current = document->GetDocUIState()->GetCurrentPage();
    ASSERT_EQ(current, b[2]);
    const PAGE_ID unknown(L"page77.svg");
    // Positions are those of the whole document: b[1] is at 3 + 1 = 4, b[6] at 3 + 6 = 9 and a[2]
    // at 2.
    const struct {
        const char* what;
        std::vector<PAGE_ID> pages;
        PAGE_ID expected;
    } cases[] = {
        {"no page gives the current page", {}, current},
        {"one page gives the current page, not that page", {a[1]}, current},
        {"positions 4, 9 and 2 give the one at 9", {b[1], b[6], a[2]}, b[6]},
        {"position 0 twice is never chosen", {a[0], a[0]}, PAGE_ID()},
        {"a page not in the document counts as the greatest", {b[6], unknown, a[1]}, unknown},
    };
    for (const auto& c : cases) {
        CAtlArray<PAGE_ID> pages;
        for (const PAGE_ID& page : c.pages)
            pages.Add(page);
        EXPECT_EQ(CGroupHelper::GetMaxDisplayIndexPageID(document.get(), pages), c.expected) << c.what;
    }
}

TEST_F(GroupHelperTest, AGroupForAPageIsTheFirstGroupThatHoldsIt)
{
    EXPECT_EQ(GetGroupForAPage(b[4], document.get()), two);
    EXPECT_EQ(GetGroupForAPage(a[0], document.get()), one);
    // An unknown page and a null document both give an empty group id.
    EXPECT_TRUE(GetGroupForAPage(L"page77.svg", document.get()).IsEmpty());
    EXPECT_TRUE(GetGroupForAPage(a[0], nullptr).IsEmpty());
}

} // namespace
