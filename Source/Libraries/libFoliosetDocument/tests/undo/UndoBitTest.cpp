#include <gtest/gtest.h>

#include "IGroupListController.h"
#include "UndoTestSupport.h"
#include "xmllists.h"

namespace {

std::vector<std::wstring> Pages(const CAtlArray<PAGE_ID>& pages)
{
    std::vector<std::wstring> out;
    for (size_t i = 0; i < pages.GetCount(); ++i)
        out.push_back(pages[i].GetString());
    return out;
}

// A bit of the base alone, made from any of its constructor forms.
template <class... Args>
boost::shared_ptr<CUndoBit> MakeBit(Args&&... args)
{
    struct Bit : CUndoBit {
        Bit(Args&&... a) : CUndoBit(std::forward<Args>(a)...) {}
        bool Undo() override { return true; }
        bool Redo() override { return true; }
    };
    return boost::shared_ptr<CUndoBit>(new Bit(std::forward<Args>(args)...));
}

class CListedGroups : public IGroupListController
{
public:
    tagGROUPID AddGroup(CAtlString, unsigned) override { return tagGROUPID(); }
    void DeleteGroup(tagGROUPID) override {}
    void MoveGroup(tagGROUPID, unsigned) override {}
    void RestoreExistingGroup(tagGROUPID, unsigned) override {}
    void SetGroupTitle(CAtlString, tagGROUPID) override {}
    void GetGroupIDs(CAtlArray<tagGROUPID>& groups) override
    {
        for (const std::wstring& g : listed)
            groups.Add(CAtlString(g.c_str()));
    }
    std::vector<std::wstring> listed;
};

} // namespace

TEST(UndoBits, AddChangedPageMovesARepeatedPageToTheFront)
{
    const struct {
        std::vector<std::wstring> before;
        const wchar_t* page;
        std::vector<std::wstring> after;
    } cases[] = {{{L"A", L"B", L"C"}, L"C", {L"C", L"A", L"B"}},
                 {{L"A", L"B", L"C"}, L"D", {L"A", L"B", L"C", L"D"}},
                 {{L"A", L"B", L"C"}, L"B", {L"B", L"A", L"C"}},
                 {{}, L"D", {L"D"}}};
    for (const auto& c : cases) {
        CAtlArray<PAGE_ID> pages;
        for (const std::wstring& p : c.before)
            pages.Add(CAtlString(p.c_str()));
        CUndoBit::AddChangedPage(pages, c.page);
        EXPECT_EQ(Pages(pages), c.after);
    }
}

TEST(UndoBits, ARecordReportsPagesInTheOrderOfLastMention)
{
    CUndoTestDocument document;
    boost::shared_ptr<CUndoPageController> p = document.AddPage(1), q = document.AddPage(2);
    const struct {
        std::vector<boost::shared_ptr<CUndoPageController>> bits;
        std::vector<std::wstring> pages;
    } cases[] = {{{p, q, p}, {L"page1.svg", L"page2.svg"}}, {{p, q, q}, {L"page2.svg", L"page1.svg"}}};
    for (const auto& c : cases) {
        CUndoRedoRecord record(tagUNDOREDOTYPE(32), {}, &document, CAtlString());
        for (const auto& page : c.bits)
            record.AddUndoBit(boost::shared_ptr<CUndoBit>(new CLoggedBit(nullptr, "b", page)));
        CAtlArray<PAGE_ID> pages;
        record.GetChangedPages(pages);
        EXPECT_EQ(Pages(pages), c.pages);
    }
}

TEST(UndoBits, FormsRecordWhatTheyCanFind)
{
    CUndoTestDocument document;
    boost::shared_ptr<CUndoPageController> p = document.AddPage(1);
    const CAtlString guid = document.models[1]->GetXmlId();

    // Getters add to the caller's set.
    boost::shared_ptr<CUndoBit> bit = MakeBit(boost::shared_ptr<INotePageController>(p), ANNOTATION_ID(3), ANNOTATION_ID(5));
    AnnIdSet ids{5, 9};
    bit->GetAnnIds(ids);
    EXPECT_EQ(ids, AnnIdSet({3, 5, 9}));
    std::set<CAtlString> guids;
    bit->GetPageGuids(guids);
    EXPECT_EQ(guids, std::set<CAtlString>({guid}));

    // An empty controller leaves only the objects.
    bit = MakeBit(boost::shared_ptr<INotePageController>(), ANNOTATION_ID(-1));
    guids.clear();
    ids.clear();
    bit->GetPageGuids(guids);
    bit->GetAnnIds(ids);
    EXPECT_TRUE(guids.empty());
    EXPECT_EQ(ids, AnnIdSet({0xFFFFFFFFu})) << "-1 is the largest 32-bit id";

    // From the document and a page; unknown pages and no document give nothing.
    guids.clear();
    MakeBit(static_cast<CFoliosetDocument*>(&document), PAGE_ID(L"page1.svg"))->GetPageGuids(guids);
    MakeBit(static_cast<CFoliosetDocument*>(&document), PAGE_ID(L"page7.svg"))->GetPageGuids(guids);
    MakeBit(static_cast<CFoliosetDocument*>(nullptr), PAGE_ID(L"page1.svg"))->GetPageGuids(guids);
    EXPECT_EQ(guids, std::set<CAtlString>({guid}));

    // A bit with nothing answers neutrally.
    boost::shared_ptr<CUndoBit> empty = MakeBit();
    CAtlArray<PAGE_ID> pages;
    empty->GetChangedPages(pages);
    std::set<CAtlString> groups;
    empty->GetGroupIds(groups);
    AnnIdSet groupObjects;
    empty->GetGroupAnnIds(groupObjects);
    EXPECT_TRUE(pages.IsEmpty() && groups.empty() && groupObjects.empty());
    EXPECT_TRUE(empty->ValidateUndoSequence(0, 0, 0));
    EXPECT_FALSE(empty->IsDownloadInBit(5));
}

TEST(UndoBits, GroupFormsRecordOnlyListedGroupsAndDeletedPagesAlways)
{
    boost::shared_ptr<CListedGroups> listed(new CListedGroups());
    listed->listed = {L"group0", L"group2"};
    std::set<CAtlString> groups;
    MakeBit(boost::shared_ptr<IGroupListController>(listed), tagGROUPID(L"group2"))->GetGroupIds(groups);
    MakeBit(boost::shared_ptr<IGroupListController>(listed), tagGROUPID(L"group1"))->GetGroupIds(groups);
    MakeBit(boost::shared_ptr<IGroupListController>(), tagGROUPID(L"group0"))->GetGroupIds(groups);
    EXPECT_EQ(groups, std::set<CAtlString>({L"group2"}));

    // Pages whose controllers are gone still leave their groups.
    CUndoTestDocument document;
    CAtlArray<boost::shared_ptr<PageDeleteRecord>> deleted;
    for (const wchar_t* group : {L"group4", L"group5"}) {
        boost::shared_ptr<PageDeleteRecord> record(new PageDeleteRecord());
        record->group = group;
        record->page = L"page9.svg";
        deleted.Add(record);
    }
    boost::shared_ptr<CUndoBit> bit = MakeBit(boost::shared_ptr<IPageListController>(document.pageList), deleted);
    groups.clear();
    std::set<CAtlString> guids;
    bit->GetGroupIds(groups);
    bit->GetPageGuids(guids);
    EXPECT_EQ(groups, std::set<CAtlString>({L"group4", L"group5"}));
    EXPECT_TRUE(guids.empty());
}

TEST(UndoBits, PageMetadataFormFindsListedObjectsOnThePage)
{
    CUndoTestDocument document;
    document.AddPage(1);
    const ANNOTATION_ID placed = document.Place(1);
    CComPtr<IAnnotation4Base> object = document.models[1]->FindInMasterList(placed);
    const CAtlString guid = document.models[1]->GetXmlId();

    Tallix::StringList objects;
    objects.Add(Tallix::StringBuffer(CAtlString(L"nowhere")));
    objects.Add(Tallix::StringBuffer(GuidOf(object)));
    Tallix::StringBuffer pageGuid(guid);
    const unsigned short* text = Tallix::AsUnits(pageGuid.getTerminatedBuffer());
    boost::shared_ptr<CUndoBit> bit = MakeBit(static_cast<CFoliosetDocument*>(&document), text, objects);
    AnnIdSet ids;
    std::set<CAtlString> guids;
    bit->GetAnnIds(ids);
    bit->GetPageGuids(guids);
    EXPECT_EQ(ids, AnnIdSet({static_cast<uint32_t>(placed)}));
    EXPECT_EQ(guids, std::set<CAtlString>({guid}));

    ids.clear();
    guids.clear();
    bit = MakeBit(static_cast<CFoliosetDocument*>(nullptr), text, objects);
    bit->GetAnnIds(ids);
    bit->GetPageGuids(guids);
    EXPECT_TRUE(ids.empty() && guids.empty()) << "nothing without a document";
}

TEST(UndoBits, OnlyErasingAndGroupingKeepSubPositions)
{
    for (int type : {18, 26, 27})
        EXPECT_TRUE(NeedToSaveSubPositions(tagUNDOREDOTYPE(type))) << type;
    for (int type : {0, 17, 19, 25, 28, 117})
        EXPECT_FALSE(NeedToSaveSubPositions(tagUNDOREDOTYPE(type))) << type;
}
