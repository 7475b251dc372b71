/*
 * Tests single undo records built directly on a test document, without the manager's stacks. A
 * record takes the selection at its start through the constructor and the one at its end through
 * Finish; in between it collects bits. Undo and redo run the bits and then put a selection back on
 * the pages, so the tests read the log for the order of the bits and the pages' own selection
 * objects for the calls that restore it.
 */
#include <gtest/gtest.h>

#include "UndoTestSupport.h"

namespace {

typedef boost::shared_ptr<CUndoBit> BitPtr;

// Fills the caller's array and hands it back by reference, because CAtlArray cannot be copied.
// That allows the call to stand inside an argument list.
CAtlArray<ANNOTATION_ID>& Ids(CAtlArray<ANNOTATION_ID>& out, std::initializer_list<ANNOTATION_ID> ids)
{
    for (ANNOTATION_ID id : ids)
        out.Add(id);
    return out;
}

// A bare COM object that stands for a selected table. The count starts at 1 for the creator, and
// Attach takes that reference over without adding one, so the last Release deletes the object. It
// must therefore be created with new.
class CTable : public IAnnotation4Table
{
public:
    HRESULT QueryInterface(const _GUID&, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override
    {
        if (--refs == 0) {
            delete this;
            return 0;
        }
        return refs;
    }
    HRESULT QuerySubAnnotations(IAnnotation4List**) override { return E_NOTIMPL; }
    ULONG refs = 1;
};

class UndoRecordTest : public ::testing::Test
{
protected:
    UndoRecordTest()
    {
        p = document.AddPage(1);
        q = document.AddPage(2);
    }

    CUndoTestDocument document;
    boost::shared_ptr<CUndoPageController> p, q;
    UndoLog log;
};

} // namespace

TEST_F(UndoRecordTest, BitsAreUndoneBackwardsAndRedoneForwards)
{
    CUndoRedoRecord record(tagUNDOREDOTYPE(32), {}, &document, CAtlString());
    boost::shared_ptr<CLoggedBit> bits[3];
    const char* names[] = {"b1", "b2", "b3"};
    for (int i = 0; i < 3; ++i) {
        bits[i].reset(new CLoggedBit(&log, names[i], p));
        // Only the middle bit answers true. That is enough for the record to succeed, and the bits
        // around it still run, as the six log entries show.
        bits[i]->answer = i == 1;
        record.AddUndoBit(bits[i]);
    }
    EXPECT_TRUE(record.Undo());
    EXPECT_TRUE(record.Redo());
    EXPECT_EQ(log, UndoLog({"undo b3", "undo b2", "undo b1", "redo b1", "redo b2", "redo b3"}));
    bits[1]->answer = false;
    EXPECT_FALSE(record.Undo()) << "false only when no bit took effect";

    record.RemoveUndoBit(bits[1]);
    // Removing a bit that is no longer in the record changes nothing; the other two keep their
    // order.
    record.RemoveUndoBit(bits[1]);
    ASSERT_EQ(record.GetBitCount(), 2u);
    EXPECT_EQ(record.GetBit(0), bits[0]);
    EXPECT_EQ(record.GetBit(1), bits[2]);
}

// With no bits nothing can take effect, so undo and redo answer false, while the sequence check
// passes.
TEST_F(UndoRecordTest, ARecordWithoutBitsAnswersNeutrally)
{
    CUndoRedoRecord record(tagUNDOREDOTYPE(32), {}, &document, CAtlString());
    EXPECT_FALSE(record.Undo());
    EXPECT_FALSE(record.Redo());
    EXPECT_FALSE(record.IsDownloadInRecord(4));
    EXPECT_FALSE(record.HasMultiPageBits());
    EXPECT_TRUE(record.ValidateUndoSequence(0, 0));
    CAtlArray<PAGE_ID> pages;
    record.GetChangedPages(pages);
    EXPECT_TRUE(pages.IsEmpty());
    EXPECT_FALSE(record.IsThemeIdMatching(L"theme1"));
}

// The download sits in the second bit, and the multi-page bit is added third, so both searches
// have to go past the first bit.
TEST_F(UndoRecordTest, MultiPageBitsAndDownloadsAreFoundAmongTheBits)
{
    CUndoRedoRecord record(tagUNDOREDOTYPE(32), {}, &document, CAtlString());
    boost::shared_ptr<CLoggedBit> first(new CLoggedBit(&log, "a", p));
    boost::shared_ptr<CLoggedBit> second(new CLoggedBit(&log, "b", p));
    second->download = 7;
    record.AddUndoBit(first);
    record.AddUndoBit(second);
    EXPECT_FALSE(record.HasMultiPageBits());
    EXPECT_TRUE(record.IsDownloadInRecord(7));
    EXPECT_FALSE(record.IsDownloadInRecord(8));
    record.AddUndoBit(BitPtr(new CLoggedMultiPageBit(&log, "m")));
    EXPECT_TRUE(record.HasMultiPageBits());
}

// Type 83 is ThemeApplied in the name table. A type 92 record does not match even though its bit
// holds the same id in the same case.
TEST_F(UndoRecordTest, ThemesMatchWithoutRegardToCaseOnlyInThemeRecords)
{
    CUndoRedoRecord applied(tagUNDOREDOTYPE(83), {}, &document, CAtlString());
    applied.AddUndoBit(BitPtr(new CLoggedBit(&log, "other", p)));
    applied.AddUndoBit(BitPtr(new CLoggedThemeBit(&log, L"Theme3")));
    EXPECT_TRUE(applied.IsThemeIdMatching(L"theme3"));
    EXPECT_FALSE(applied.IsThemeIdMatching(L"theme4"));
    CUndoRedoRecord deleted(tagUNDOREDOTYPE(92), {}, &document, CAtlString());
    deleted.AddUndoBit(BitPtr(new CLoggedThemeBit(&log, L"theme3")));
    EXPECT_FALSE(deleted.IsThemeIdMatching(L"theme3"));
}

// The objects are first taken out one by one with -1, then added between one begin and one end, so
// the page sees the new selection as a single set in its original order.
TEST_F(UndoRecordTest, UndoSelectsTheObjectsSelectedAtTheStartAsOneSet)
{
    const ANNOTATION_ID four = document.Place(1), seven = document.Place(1);
    p->own->order = {four, seven};
    CUndoRedoRecord record(tagUNDOREDOTYPE(32), p->selection, &document, CAtlString());
    CAtlArray<ANNOTATION_ID> moved;
    record.AddUndoBit(BitPtr(new CLoggedBit(&log, "move", p, Ids(moved, {four, seven}))));
    p->own->calls.clear();
    record.Undo();
    const std::string f = std::to_string(four), s = std::to_string(seven);
    EXPECT_EQ(p->own->calls, std::vector<std::string>({"remove " + f + " -1", "remove " + s + " -1", "begin",
                                                        "add " + f + " 1", "add " + s + " 1", "end 1"}));
}

// The three ids come from p's selection, but each is selected on the page that holds it. q is
// reached because the second bit makes it a changed page; 999 is on neither page and is passed
// over.
TEST_F(UndoRecordTest, UndoSelectsEachObjectOnTheChangedPageThatHoldsIt)
{
    const ANNOTATION_ID onQ = document.Place(2), onP = document.Place(1);
    const ANNOTATION_ID elsewhere = 999;
    p->own->order = {onQ, onP, elsewhere};
    CUndoRedoRecord record(tagUNDOREDOTYPE(32), p->selection, &document, CAtlString());
    record.AddUndoBit(BitPtr(new CLoggedBit(&log, "p", p)));
    record.AddUndoBit(BitPtr(new CLoggedBit(&log, "q", q)));
    record.Undo();
    EXPECT_EQ(p->own->selected, std::set<ANNOTATION_ID>({onP}));
    EXPECT_EQ(q->own->selected, std::set<ANNOTATION_ID>({onQ}));
}

// The empty start selection makes undo leave the page's selection alone, without even clearing it.
// Finish still supplies an end selection, which redo applies.
TEST_F(UndoRecordTest, WithoutASelectionUndoRestoresNoneButRedoAppliesTheEndSelection)
{
    const ANNOTATION_ID nine = document.Place(1);
    CUndoRedoRecord record(tagUNDOREDOTYPE(32), {}, &document, CAtlString());
    record.AddUndoBit(BitPtr(new CLoggedBit(&log, "a", p)));
    p->own->order = {nine};
    record.Finish(p->selection);
    p->own->calls.clear();
    record.Undo();
    EXPECT_TRUE(p->own->calls.empty());
    record.Redo();
    EXPECT_EQ(p->own->selected, std::set<ANNOTATION_ID>({nine}));
}

TEST_F(UndoRecordTest, RedoDropsTheStartSelectionAndSelectsTheEndOne)
{
    const ANNOTATION_ID five = document.Place(1), nine = document.Place(1);
    p->own->order = {five};
    CUndoRedoRecord record(tagUNDOREDOTYPE(32), p->selection, &document, CAtlString());
    record.AddUndoBit(BitPtr(new CLoggedBit(&log, "a", p)));
    // The same selection object serves both ends, so the record must have read the ids at its
    // start. Reading them later would find nine, and five would stay selected after the redo.
    p->own->order = {nine};
    record.Finish(p->selection);
    p->own->selected = {five};
    record.Redo();
    EXPECT_EQ(p->own->selected, std::set<ANNOTATION_ID>({nine}));
}

// When a table is attached, undo and redo each restore the selection with one table call instead
// of the remove, begin, add and end sequence used for objects.
TEST_F(UndoRecordTest, TableSelectionsComeBackThroughTheirSelection)
{
    p->own->cells.Add(2);
    p->own->cells.Add(3);
    p->own->table.Attach(new CTable());
    CUndoRedoRecord record(tagUNDOREDOTYPE(87), p->selection, &document, CAtlString());
    record.AddUndoBit(BitPtr(new CLoggedBit(&log, "a", p)));
    record.Finish(p->selection);
    p->own->calls.clear();
    record.Undo();
    record.Redo();
    EXPECT_EQ(p->own->calls, std::vector<std::string>({"table 2", "table 2"}));
}
