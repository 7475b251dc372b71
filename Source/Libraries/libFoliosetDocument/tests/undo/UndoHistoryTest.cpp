/*
 * Builds undo and redo histories from logging bits and checks what the undo manager keeps, moves
 * or undoes when asked to drop records by object, page, group, download, theme or type, or to
 * reset a page. Tests give records small type numbers as labels, so comparing the types left in a
 * queue shows which records survived and in what order. Bits given the fixture's log write to it
 * when undone, which lets the reset tests check the order of undo. Several tests turn on record
 * position, since queues are indexed from the oldest undo record.
 */
#include <gtest/gtest.h>

#include "GroupListModel.h"
#include "IGroupModel.h"
#include "UndoTestSupport.h"

namespace {

typedef boost::shared_ptr<CUndoBit> BitPtr;

// GoogleTest constructs a new fixture for each test, so the document, both histories and the log
// start fresh and no record leaks from one test into the next.
class UndoHistoryTest : public ::testing::Test
{
protected:
    UndoHistoryTest()
    {
        a = document.AddPage(1);
        b = document.AddPage(2);
        document.parent.current = L"page1.svg";
    }

    // Names the manager, not an action: in Undo().Undo() the first call fetches the document's
    // manager and the second takes one step back.
    CUndoRedoManager& Undo() { return document.Undo(); }

    // A record on the undo stack of the given type whose one bit names the
    // objects on the page.
    boost::shared_ptr<CLoggedBit> Push(const boost::shared_ptr<CUndoPageController>& page,
                                       std::initializer_list<ANNOTATION_ID> objects, int type = 32,
                                       const std::string& name = "bit")
    {
        CAtlArray<ANNOTATION_ID> ids;
        for (ANNOTATION_ID id : objects)
            ids.Add(id);
        boost::shared_ptr<CLoggedBit> bit(new CLoggedBit(&log, name, page, ids));
        RecordCommand(Undo(), 1, {bit}, tagUNDOREDOTYPE(type));
        // The record shares this bit with the caller, so a test can still add a group or set a
        // download on it after it was recorded, and the manager sees the change.
        return bit;
    }

    std::vector<int> Types(const CUndoRedoManager::RecordQueue& queue)
    {
        std::vector<int> types;
        for (size_t i = 0; i < queue.GetCount(); ++i)
            types.push_back(queue[i]->GetType());
        return types;
    }

    CUndoTestDocument document;
    boost::shared_ptr<CUndoPageController> a, b;
    UndoLog log;
};

// Appends to the array and never clears it. A caller that reuses one array must call RemoveAll
// first, or the earlier ids still count.
CAtlArray<ANNOTATION_ID>& Ids(CAtlArray<ANNOTATION_ID>& out, std::initializer_list<ANNOTATION_ID> ids)
{
    for (ANNOTATION_ID id : ids)
        out.Add(id);
    return out;
}

} // namespace

TEST_F(UndoHistoryTest, RemovalByObjectTakesEveryRecordNamingOne)
{
    Push(a, {1}, 1);
    Push(a, {9, 12}, 2);
    Push(a, {7}, 3);
    Push(a, {8}, 4);
    CAtlArray<ANNOTATION_ID> gone;
    // One shared id is enough: the second record names 9 and 12, and goes though only 9 is listed.
    Undo().EmptyUndoRedoQueue(Undo().GetUndoQueue(), Ids(gone, {7, 9}));
    EXPECT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({1, 4}));

    Push(a, {7}, 5);
    // The array still holds 7 and 9 from the first call, so the ids are now 7, 9 and 1. Record 5
    // names 7 and would go too, but its type is in the kept set; record 1 has no such cover and is
    // removed.
    Undo().EmptyUndoRedoQueue(Undo().GetUndoQueue(), Ids(gone, {1}), std::set<tagUNDOREDOTYPE>{tagUNDOREDOTYPE(5)});
    EXPECT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({4, 5})) << "kept types are spared";
}

TEST_F(UndoHistoryTest, RemovalByPageMatchesGuidsOrObjectsLyingOnThePage)
{
    const ANNOTATION_ID onB = document.Place(2);
    Push(a, {onB}, 1);                      // an object of page 2 moved while on page 1's record
    Push(a, {}, 2);                         // page 1 only
    Push(b, {}, 3);                         // page 2 by GUID
    RecordCommand(Undo(), 1, {BitPtr(new CLoggedMultiPageBit(&log, "m"))}, tagUNDOREDOTYPE(4));
    static_cast<CLoggedMultiPageBit*>(Undo().GetUndoQueue()[3]->GetBit(0).get())->AddPageGuid(b->m_guid);

    CAtlArray<CAtlString> guids;
    guids.Add(b->m_guid);
    // Record 1 goes because its object lies on page 2, although its bit belongs to page 1's
    // controller; record 3 goes by its GUID. Record 4 also names page 2, but the true flag passes
    // over multi-page records, so it takes the second call with false to remove it.
    Undo().EmptyUndoRedoQueue(Undo().GetUndoQueue(), guids, true);
    EXPECT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({2, 4})) << "multi-page records skipped";
    Undo().EmptyUndoRedoQueue(Undo().GetUndoQueue(), guids, false);
    EXPECT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({2}));
}

TEST_F(UndoHistoryTest, ARecordWithObjectsOnTwoGivenPagesGoesOnce)
{
    const ANNOTATION_ID onA = document.Place(1), onB = document.Place(2);
    boost::shared_ptr<CLoggedMultiPageBit> both(new CLoggedMultiPageBit(&log, "both"));
    both->AddObject(onA);
    both->AddObject(onB);
    RecordCommand(Undo(), 1, {both}, tagUNDOREDOTYPE(1));
    boost::shared_ptr<CLoggedMultiPageBit> unrelated(new CLoggedMultiPageBit(&log, "unrelated"));
    // This id was never placed on a page, so the record matches none of the GUIDs.
    unrelated->AddObject(4242);
    RecordCommand(Undo(), 1, {unrelated}, tagUNDOREDOTYPE(2));
    CAtlArray<CAtlString> guids;
    // A GUID that fits no page comes first, to show that it neither matches anything nor ends the
    // search before the real pages.
    guids.Add(CAtlString(L"page.none"));
    guids.Add(document.models[1]->GetXmlId());
    guids.Add(document.models[2]->GetXmlId());
    // The first record matches both page 1 and page 2. If it were removed once per match, the
    // second removal could take its neighbour, so the record of type 2 must still be there.
    Undo().EmptyUndoRedoQueue(Undo().GetUndoQueue(), guids, false);
    EXPECT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({2}));
}

TEST_F(UndoHistoryTest, RedoRecordsOfAPageGo)
{
    Push(a, {}, 1);
    Push(b, {}, 2);
    Push(a, {}, 3);
    Undo().Undo();
    Undo().Undo();
    Undo().Undo();
    // Three steps back have moved all three records to the redo queue; types 1 and 3 belong to
    // page 1 and go, leaving page 2's record. The later call with a page that is not in the
    // document removes nothing.
    Undo().EmptyRedoQueueForPage(L"page1.svg");
    EXPECT_EQ(Types(Undo().GetRedoQueue()), std::vector<int>({2}));
    Undo().EmptyRedoQueueForPage(L"page8.svg");
    EXPECT_EQ(Undo().GetRedoCount(), 1u);
}

TEST_F(UndoHistoryTest, DeletingAGroupTakesItsRecordAndThoseOfItsPages)
{
    boost::shared_ptr<CGroupListModel> groups(new CGroupListModel(&document));
    document.groups = groups;
    const tagGROUPID doomed = groups->AddGroup(0);
    groups->GetGroup(doomed)->AddPage(L"page2.svg", 0xFFFFFFFFu);

    Push(b, {}, 1);
    Push(a, {}, 2);
    boost::shared_ptr<CLoggedBit> groupBit = Push(a, {}, 3);
    // This record's bit is on page 1, which is not in the group, so naming the group is the only
    // reason for it to go. Records 1 and 5 go because page 2 is in the group.
    groupBit->AddGroup(doomed);
    Push(a, {}, 4);
    Push(b, {}, 5);
    CAtlArray<tagGROUPID> gone;
    // An unknown group removes nothing, so all five records remain. It stays in the array for the
    // second call, where it must not keep the real group from being found.
    gone.Add(tagGROUPID(L"group99"));
    Undo().EmptyUndoRedoQueue(Undo().GetUndoQueue(), gone);
    EXPECT_EQ(Undo().GetUndoCount(), 5u);
    gone.Add(doomed);
    Undo().EmptyUndoRedoQueue(Undo().GetUndoQueue(), gone);
    EXPECT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({2, 4}))
        << "the group's record and those of its pages go, no other";
}

TEST_F(UndoHistoryTest, GroupSearchesFollowGroupRecords)
{
    // Object 3 was grouped into 10, and 10 into 20; 30 groups something else.
    boost::shared_ptr<CLoggedBit> g1 = Push(a, {3}, 27);
    g1->AddGroupObject(10);
    boost::shared_ptr<CLoggedBit> g2 = Push(a, {10}, 27);
    g2->AddGroupObject(20);
    boost::shared_ptr<CLoggedBit> g3 = Push(a, {20}, 27);
    g3->AddGroupObject(40);
    boost::shared_ptr<CLoggedBit> g4 = Push(a, {5}, 27);
    g4->AddGroupObject(30);
    Push(a, {20}, 32);
    AnnIdSet found;
    Undo().FindDirectGroupAnnotationsFor(Undo().GetUndoQueue(), 3, found);
    EXPECT_EQ(found, AnnIdSet({10}));
    found.clear();
    Undo().FindDirectGroupAnnotationsFor(Undo().GetUndoQueue(), -1, found);
    EXPECT_TRUE(found.empty());
    // From 3 the search finds 10, then from 10 it finds 20, and stops. The record that grouped 20
    // into 40 would be a third level, so 40 is not in the result.
    Undo().FindRelatedGroupAnnoationsFor(Undo().GetUndoQueue(), 3, found);
    EXPECT_EQ(found, AnnIdSet({10, 20})) << "two levels, not to a fixed point";

    // The queue is an argument, so despite its name the call works on the undo queue here. The
    // three records along the chain go, as does the type 32 record, which names 20. Only the
    // record that grouped 5 into 30 is left.
    Undo().EmptyGroupRedoQueue(Undo().GetUndoQueue(), 3);
    EXPECT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({27})) << "records of 3, 10 and 20 go";
}

TEST_F(UndoHistoryTest, RemovingBitsOfAnObjectKeepsRecordsWithOtherBits)
{
    CAtlArray<ANNOTATION_ID> ids;
    BitPtr four(new CLoggedBit(&log, "4", a, Ids(ids, {4})));
    ids.RemoveAll();
    BitPtr fourFive(new CLoggedBit(&log, "45", a, Ids(ids, {4, 5})));
    ids.RemoveAll();
    BitPtr six(new CLoggedBit(&log, "6", a, Ids(ids, {6})));
    RecordCommand(Undo(), 1, {four, fourFive, six}, tagUNDOREDOTYPE(1));
    Push(a, {4}, 2);
    ids.RemoveAll();
    BitPtr firstFour(new CLoggedBit(&log, "4a", a, Ids(ids, {4})));
    BitPtr secondFour(new CLoggedBit(&log, "4b", a, Ids(ids, {})));
    static_cast<CLoggedBit*>(secondFour.get())->AddGroupObject(0);
    ids.RemoveAll();
    BitPtr sameSet(new CLoggedBit(&log, "4c", a, Ids(ids, {4})));
    // Both bits carry the same id set {4}. The Undo below moves this record to the redo queue, so
    // the removal is checked on both stacks.
    RecordCommand(Undo(), 1, {firstFour, sameSet}, tagUNDOREDOTYPE(3));
    Undo().Undo();

    std::map<AnnIdSet, BitPtr> map;
    // The map is keyed by id set, so two bits with equal sets share one entry.
    Undo().GetRedoQueue()[0]->GetMetadata(map);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second, firstFour) << "the first bit with a set wins";

    // In the first record the bits for {4} and {4, 5} go and the one for 6 stays. The second
    // record loses its only bit and is dropped whole. In the redo record only the bit held in the
    // map is removed, so the other bit with the same set keeps that record alive.
    Undo().RefreshUndoRedoStackFromAnnotationIdRecords(4);
    ASSERT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({1}));
    ASSERT_EQ(Undo().GetUndoQueue()[0]->GetBitCount(), 1u);
    EXPECT_EQ(Undo().GetUndoQueue()[0]->GetBit(0), six);
    ASSERT_EQ(Undo().GetRedoCount(), 1u) << "one bit per distinct set is removed";
    EXPECT_EQ(Undo().GetRedoQueue()[0]->GetBit(0), sameSet);
}

TEST_F(UndoHistoryTest, DownloadsThemesAndTheLatestCommandOfAType)
{
    boost::shared_ptr<CLoggedBit> waiting = Push(a, {}, 1);
    waiting->download = 5;
    Push(a, {}, 2);
    boost::shared_ptr<CLoggedBit> waitingToo = Push(a, {}, 3);
    waitingToo->download = 5;
    Undo().Undo();
    // One waiting record is on the undo stack and the other was just moved to redo; both carry
    // download 5, so both stacks must be searched.
    Undo().PopUndoRedoRecordsForDownload(5);
    EXPECT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({2}));
    EXPECT_FALSE(Undo().CanRedo());

    for (int i = 0; i < 2; ++i)
        RecordCommand(Undo(), 1, {BitPtr(new CLoggedThemeBit(&log, L"theme1"))}, tagUNDOREDOTYPE(83));
    const boost::shared_ptr<CUndoRedoRecord> newer = Undo().GetUndoQueue()[2];
    // The theme was recorded in lower case and is asked for in upper case, so the match ignores
    // case. The newer record then moves from index 2 to index 1.
    Undo().RemoveAppliedThemeRecordFromUndoRedoQueue(L"THEME1");
    ASSERT_EQ(Undo().GetUndoCount(), 2u);
    EXPECT_EQ(Undo().GetUndoQueue()[1], newer) << "only the older record of the theme goes";

    Push(a, {}, 42);
    Push(a, {}, 32);
    Push(a, {}, 42);
    const boost::shared_ptr<CUndoRedoRecord> older = Undo().GetUndoQueue()[2];
    // The queue holds types 2, 83, 42, 32 and 42. The search runs from the newest end, so the last
    // 42 goes and the one at index 2 stays. A type that is not on the stack gives false and leaves
    // the queue as it was.
    EXPECT_TRUE(Undo().DeleteRecentlyUndoCommand(tagUNDOREDOTYPE(42)));
    EXPECT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({2, 83, 42, 32}));
    EXPECT_EQ(Undo().GetUndoQueue()[2], older);
    EXPECT_FALSE(Undo().DeleteRecentlyUndoCommand(tagUNDOREDOTYPE(41)));
    EXPECT_EQ(Undo().GetUndoCount(), 4u);
}

TEST_F(UndoHistoryTest, PagesCanBeResetOnlyWhenTheMarkIsBehind)
{
    CAtlArray<PAGE_ID> pages;
    pages.Add(L"page1.svg");
    EXPECT_FALSE(Undo().CanPagesBeReset(pages)) << "empty undo stack";
    Push(a, {}, 1);
    Undo().SetCleanMark();
    EXPECT_FALSE(Undo().CanPagesBeReset(pages)) << "nothing past the mark";
    Push(b, {}, 2);
    // There is now a step past the mark, but it changed page 2, so page 1 has nothing to reset.
    EXPECT_FALSE(Undo().CanPagesBeReset(pages));
    Push(a, {}, 3);
    EXPECT_TRUE(Undo().CanPagesBeReset(pages));
    // The third step back undoes the marked record itself, so the mark is no longer on the undo
    // stack and cannot be reached by undoing.
    Undo().Undo();
    Undo().Undo();
    Undo().Undo();
    EXPECT_FALSE(Undo().CanPagesBeReset(pages)) << "the marked state lies in the redo history";

    CUndoTestDocument other;
    other.AddPage(1);
    RecordCommand(other.Undo(), 1, {BitPtr(new CLoggedMultiPageBit(&log, "m", {L"page1.svg"}))});
    EXPECT_FALSE(other.Undo().CanPagesBeReset(pages)) << "multi-page records never count";
}

TEST_F(UndoHistoryTest, SplittingARecordByPage)
{
    const ANNOTATION_ID onB = document.Place(2);
    // The selection handed to the record holds one object that lies on page 2, though it comes
    // from page 1's controller. The split must therefore sort selected objects by the page they
    // lie on.
    a->own->order = {onB};
    CUndoRedoRecord record(tagUNDOREDOTYPE(32), a->selection, &document, CAtlString());
    BitPtr bits[] = {BitPtr(new CLoggedBit(&log, "p", a)), BitPtr(new CLoggedBit(&log, "q", b)),
                     BitPtr(new CLoggedMultiPageBit(&log, "none")),
                     BitPtr(new CLoggedMultiPageBit(&log, "pq", {L"page2.svg", L"page1.svg"}))};
    for (const BitPtr& bit : bits)
        record.AddUndoBit(bit);
    boost::shared_ptr<CUndoRedoRecord> forPage(new CUndoRedoRecord(tagUNDOREDOTYPE(32), a->selection, &document, CAtlString()));
    boost::shared_ptr<CUndoRedoRecord> rest(new CUndoRedoRecord(tagUNDOREDOTYPE(32), a->selection, &document, CAtlString()));
    // A bit goes to the page's record if it names that page, even along with others, or if it
    // names no page at all. So "p", "none" and "pq" go there in their old order, and "q" goes to
    // the rest. The bits are shared with the new records, not cloned.
    record.SplitUndoRecordForPage(L"page1.svg", forPage, rest);
    ASSERT_EQ(forPage->GetBitCount(), 3u);
    EXPECT_EQ(forPage->GetBit(0), bits[0]);
    EXPECT_EQ(forPage->GetBit(1), bits[2]);
    EXPECT_EQ(forPage->GetBit(2), bits[3]);
    ASSERT_EQ(rest->GetBitCount(), 1u);
    EXPECT_EQ(rest->GetBit(0), bits[1]);
    EXPECT_TRUE(forPage->GetSelectedBefore().IsEmpty());
    ASSERT_EQ(rest->GetSelectedBefore().GetCount(), 1u) << "a selected object of page 2 goes with the rest";

    // A step on page 2's metadata (no changed page) stays with page 2.
    boost::shared_ptr<CLoggedMultiPageBit> metadata(new CLoggedMultiPageBit(&log, "rdf"));
    metadata->AddPageGuid(b->m_guid);
    CUndoRedoRecord withMetadata(tagUNDOREDOTYPE(32), {}, &document, CAtlString());
    withMetadata.AddUndoBit(metadata);
    boost::shared_ptr<CUndoRedoRecord> forA(new CUndoRedoRecord(tagUNDOREDOTYPE(32), {}, &document, CAtlString()));
    boost::shared_ptr<CUndoRedoRecord> restA(new CUndoRedoRecord(tagUNDOREDOTYPE(32), {}, &document, CAtlString()));
    // Like "none" above, this bit reports no changed page, but it carries page 2's GUID, and that
    // is enough to send it to the rest instead of to page 1.
    withMetadata.SplitUndoRecordForPage(L"page1.svg", forA, restA);
    EXPECT_EQ(forA->GetBitCount(), 0u);
    EXPECT_EQ(restA->GetBitCount(), 1u);
}

TEST_F(UndoHistoryTest, ResettingAPageUndoesItsChangesSinceTheMark)
{
    RecordCommand(Undo(), 1, {BitPtr(new CLoggedBit(&log, "M", a))}, tagUNDOREDOTYPE(1));
    Undo().SetCleanMark();
    const boost::shared_ptr<CUndoRedoRecord> mark = Undo().GetUndoQueue()[0];
    RecordCommand(Undo(), 1, {BitPtr(new CLoggedBit(&log, "R1", a))}, tagUNDOREDOTYPE(2));
    RecordCommand(Undo(), 1, {BitPtr(new CLoggedBit(&log, "R2a", a)), BitPtr(new CLoggedBit(&log, "R2b", b))},
                  tagUNDOREDOTYPE(3));
    RecordCommand(Undo(), 1, {BitPtr(new CLoggedBit(&log, "R3", b))}, tagUNDOREDOTYPE(4));
    const boost::shared_ptr<CUndoRedoRecord> r3 = Undo().GetUndoQueue()[3];
    // Cleared so that only calls made by the reset are counted, not those from recording.
    document.dirtyCalls.clear();
    std::vector<std::wstring> thumbs;
    document.GetNotifier()->InvalidateThumbnail += [&](PAGE_ID page) { thumbs.push_back(page.GetString()); };

    // Going back from the newest record, the reset leaves R3 alone, undoes R2a but keeps R2b in
    // its record, then undoes R1 and stops at the mark. Changes to page 2 remain past the mark, so
    // the document is not reported clean.
    Undo().UndoAllToSaveMark(L"page1.svg");
    EXPECT_EQ(log, UndoLog({"undo R2a", "undo R1"}));
    ASSERT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({1, 3, 4}));
    EXPECT_EQ(Undo().GetUndoQueue()[0], mark);
    EXPECT_EQ(Undo().GetUndoQueue()[1]->GetBitCount(), 1u);
    // A record with nothing for the page is kept as the same object, not rebuilt.
    EXPECT_EQ(Undo().GetUndoQueue()[2], r3);
    EXPECT_TRUE(document.dirtyCalls.empty());
    EXPECT_EQ(thumbs, std::vector<std::wstring>({L"page1.svg"}));
    EXPECT_FALSE(Undo().CanRedo()) << "a reset cannot be redone";
    EXPECT_EQ(a->inkClosed, std::vector<POINTER_ID>({0}));
}

TEST_F(UndoHistoryTest, ResettingTheOnlyChangedPageCleansTheDocument)
{
    RecordCommand(Undo(), 1, {BitPtr(new CLoggedBit(&log, "M", b))});
    Undo().SetCleanMark();
    RecordCommand(Undo(), 1, {BitPtr(new CLoggedBit(&log, "R1", a))});
    RecordCommand(Undo(), 1, {BitPtr(new CLoggedBit(&log, "R2", a))});
    document.dirtyCalls.clear();
    Undo().UndoAllToSaveMark(L"page1.svg");
    EXPECT_EQ(log, UndoLog({"undo R2", "undo R1"}));
    EXPECT_EQ(Undo().GetUndoCount(), 1u);
    // With both records past the mark gone, the stack is back at the marked state, so the document
    // is told once that it is no longer dirty.
    EXPECT_EQ(document.dirtyCalls, std::vector<bool>({false}));

    // A page not in the document changes nothing and fires nothing.
    int thumbs = 0;
    document.GetNotifier()->InvalidateThumbnail += [&](PAGE_ID) { ++thumbs; };
    RecordCommand(Undo(), 1, {BitPtr(new CLoggedBit(&log, "R3", a))});
    // Recording may raise the event too, so the count starts again just before the reset.
    thumbs = 0;
    Undo().UndoAllToSaveMark(L"page9.svg");
    EXPECT_EQ(Undo().GetUndoCount(), 2u);
    EXPECT_EQ(thumbs, 0);
}

TEST_F(UndoHistoryTest, ResettingAPageKeepsAnotherPagesMetadataSteps)
{
    // The mark is set on an empty stack, so every record made below lies past it.
    Undo().SetCleanMark();
    // Steps on response metadata report no page, yet are one-page steps.
    struct OnePage : CUndoBitOnOnePage {
        OnePage(CFoliosetDocument* d, const PAGE_ID& p, UndoLog* l, const char* n) : CUndoBitOnOnePage(d, p), log(l), name(n) {}
        bool Undo() override { log->push_back(std::string("undo ") + name); return true; }
        bool Redo() override { return true; }
        // With nothing reported here, the page can only be learned from the one given to the base
        // class. Judged by changed pages alone, page 2's step would look like a step without a
        // page and be undone along with page 1's.
        void GetChangedPages(CAtlArray<PAGE_ID>&) override {}
        UndoLog* log;
        const char* name;
    };
    RecordCommand(Undo(), 1, {BitPtr(new OnePage(&document, L"page2.svg", &log, "page 2 metadata"))}, tagUNDOREDOTYPE(1));
    RecordCommand(Undo(), 1, {BitPtr(new OnePage(&document, L"page1.svg", &log, "page 1 metadata"))}, tagUNDOREDOTYPE(2));
    Undo().UndoAllToSaveMark(L"page1.svg");
    EXPECT_EQ(log, UndoLog({"undo page 1 metadata"}));
    EXPECT_EQ(Types(Undo().GetUndoQueue()), std::vector<int>({1}));
}
