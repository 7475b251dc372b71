/*
 * Drives an undo/redo manager through a test document: commands are started for a pointer, given
 * bits, then finished or cancelled, and the tests inspect the stacks that result. The status
 * returned by a start must go back into the finish with the same pointer: 5 means a record was
 * opened, -1 that the start was refused. Bits write their runs to a shared log and the notifier's
 * listeners write to an event list, so both orders can be compared as plain string lists. Page
 * counters and the document's list of dirty calls show the side effects.
 */
#include <gtest/gtest.h>

#include "AutoUndoCommand.h"
#include "UndoTestSupport.h"

namespace {

typedef boost::shared_ptr<CUndoBit> BitPtr;

// GoogleTest builds a new fixture for each test, so the stacks, the log and the sequence numbers
// start afresh. Expectations such as a first sequence number of 1 depend on that.
class UndoManagerTest : public ::testing::Test
{
protected:
    UndoManagerTest()
    {
        p1 = document.AddPage(1);
        p2 = document.AddPage(2);
        // Commands without bits refresh the thumbnail of the current page, so this choice is what
        // puts "thumb page1.svg" into the expected event lists.
        document.parent.current = L"page1.svg";
        CFoliosetNotifier* notifier = document.GetNotifier();
        notifier->CommandStarting += [this](tagUNDOREDOTYPE type) { events.push_back("start " + std::to_string(type)); };
        notifier->CommandEnding += [this]() { events.push_back("ending"); };
        notifier->CommandEnded += [this]() { events.push_back("ended"); };
        notifier->CommandCancelled += [this](CMD_CANCEL_REASON r) { events.push_back("cancelled " + std::to_string(r)); };
        notifier->InvalidateThumbnail += [this](PAGE_ID page) { events.push_back("thumb " + Narrow(page)); };
    }

    // Copies each wide character into one char, which keeps the text intact for ASCII such as the
    // page ids used here.
    static std::string Narrow(const CAtlString& text)
    {
        return std::string(text.GetString(), text.GetString() + text.GetLength());
    }

    // The bit gets the address of the fixture's log, so bits from different records add to one
    // list and their relative order can be checked.
    BitPtr Bit(const std::string& name, const boost::shared_ptr<CUndoPageController>& page)
    {
        return BitPtr(new CLoggedBit(&log, name, page));
    }

    CUndoRedoManager& Undo() { return document.Undo(); }

    CUndoTestDocument document;
    boost::shared_ptr<CUndoPageController> p1, p2;
    UndoLog log;
    std::vector<std::string> events;
};

} // namespace

// The record belongs to the pointer, not to the guard. The inner guard's start is refused with -1
// because pointer 3 already has an open record, and its end therefore pushes nothing.
TEST_F(UndoManagerTest, NestedGuardsOfOnePointerMakeOneRecordPushedOnce)
{
    {
        CAutoUndoCommand outer(&document, tagUNDOREDOTYPE(32), POINTER_ID(3), 0);
        EXPECT_EQ(outer.GetStatus(), 5);
        Undo().GetUndoRedoRecord(3)->AddUndoBit(Bit("a", p1));
        {
            CAutoUndoCommand inner(&document, tagUNDOREDOTYPE(30), POINTER_ID(3), 0);
            EXPECT_EQ(inner.GetStatus(), -1);
            // Looking up pointer 3 still finds the outer guard's record, so "b" joins "a" there.
            // That gives the bit count of 2 below, under the outer type 32.
            Undo().GetUndoRedoRecord(3)->AddUndoBit(Bit("b", p1));
        }
        EXPECT_EQ(Undo().GetUndoCount(), 0u) << "the inner guard finishes nothing";
        EXPECT_EQ(Undo().GetStatusCommand(3), 5);
    }
    ASSERT_EQ(Undo().GetUndoCount(), 1u);
    EXPECT_EQ(Undo().GetUndoType(), 32);
    EXPECT_EQ(Undo().GetUndoQueue()[0]->GetBitCount(), 2u);
    EXPECT_EQ(Undo().GetStatusCommand(3), -1);
    EXPECT_EQ(Undo().GetUndoQueue()[0]->GetSequenceNumber(), 1);
}

// Type 19 starts first but finishes last, so it lies on top of type 20. One undo moves 19 to the
// redo stack and uncovers 20 with its dynamic string "dyn".
TEST_F(UndoManagerTest, RecordsArePushedInTheOrderTheyFinish)
{
    const int s3 = Undo().StartCommand(tagUNDOREDOTYPE(19), 3, 0, CAtlString());
    const int s4 = Undo().StartCommand(tagUNDOREDOTYPE(20), 4, 0, CAtlString(L"dyn"));
    Undo().GetUndoRedoRecord(3)->AddUndoBit(Bit("three", p1));
    Undo().GetUndoRedoRecord(4)->AddUndoBit(Bit("four", p1));
    Undo().FinishCommand(s4, 4);
    Undo().FinishCommand(s3, 3);
    EXPECT_EQ(Undo().GetUndoType(), 19);
    EXPECT_EQ(Undo().GetUndoRedoDynamicString(true), CAtlString());
    Undo().Undo();
    EXPECT_EQ(log, UndoLog({"undo three"}));
    EXPECT_EQ(Undo().GetRedoType(), 19);
    EXPECT_EQ(Undo().GetUndoType(), 20);
    EXPECT_EQ(Undo().GetUndoRedoDynamicString(true), CAtlString(L"dyn"));
}

// Two pointers hold open records at once. Both starts return the same status 5, so the status
// alone does not identify a record and each later call has to name its pointer.
TEST_F(UndoManagerTest, RenamingAndChangingActOnTheOpenRecordOfTheirPointer)
{
    const int a = Undo().StartCommand(tagUNDOREDOTYPE(1), -1, 0, CAtlString());
    const int b = Undo().StartCommand(tagUNDOREDOTYPE(2), 0, 0, CAtlString());
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 5);
    Undo().ChangeCommand(tagUNDOREDOTYPE(40));
    EXPECT_EQ(Undo().GetUndoRedoRecord(-1)->GetType(), 40) << "ChangeCommand acts on pointer -1 only";
    EXPECT_EQ(Undo().GetUndoRedoRecord(0)->GetType(), 2);
    EXPECT_TRUE(Undo().RenameCommand(CAtlString(L"Mine"), 0));
    EXPECT_TRUE(Undo().RenameCommand(tagUNDOREDOTYPE(7), 0));
    // Pointer 9 has no open record, so both forms of renaming answer false.
    EXPECT_FALSE(Undo().RenameCommand(CAtlString(L"x"), 9));
    EXPECT_FALSE(Undo().RenameCommand(tagUNDOREDOTYPE(7), 9));
    // Without a bit the record would be dropped on finishing, and the new type and custom string
    // could not be read from the stack.
    Undo().GetUndoRedoRecord(0)->AddUndoBit(Bit("b", p1));
    Undo().FinishCommand(b, 0);
    EXPECT_EQ(Undo().GetUndoType(), 7);
    EXPECT_EQ(Undo().GetCustomUndoString(), CAtlString(L"Mine"));
    Undo().CancelCommand(POINTER_ID(-1));
    EXPECT_EQ(Undo().GetStatusCommand(-1), -1) << "forgotten without an event";
}

TEST_F(UndoManagerTest, AnEmptyCommandLeavesNoTraceButDirtiesTheDocument)
{
    // This puts a false at the end of the dirty calls, so the true expected below can only come
    // from the command.
    document.SetDirty(false);
    events.clear();
    {
        CAutoUndoCommand guard(&document, tagUNDOREDOTYPE(25), 0);
    }
    EXPECT_FALSE(Undo().CanUndo());
    EXPECT_EQ(document.dirtyCalls.back(), true);
    // There is a single "ended" here, while a record that gets pushed fires two. With no bits to
    // name a page, the thumbnail refresh falls on the current one.
    EXPECT_EQ(events, std::vector<std::string>({"start 25", "ending", "ended", "thumb page1.svg"}));
}

// Finishing goes by the status passed in: 5 runs the events and marks the document dirty even
// though pointer 8 has nothing open, while -1 returns before the first event.
TEST_F(UndoManagerTest, FinishingWithoutAnOpenRecordStillFiresAndDirties)
{
    Undo().FinishCommand(5, 8);
    EXPECT_EQ(events, std::vector<std::string>({"ending", "ended", "thumb page1.svg"}));
    EXPECT_EQ(document.dirtyCalls.back(), true);
    events.clear();
    Undo().FinishCommand(-1, 8);
    EXPECT_TRUE(events.empty()) << "a refused start finishes nothing";
}

TEST_F(UndoManagerTest, FinishedRecordsDirtyTheirPagesAndRefreshThumbnails)
{
    RecordCommand(Undo(), 1, {Bit("a", p2), Bit("b", p1)});
    EXPECT_EQ(p1->dirtied, 2) << "once on finishing, once refreshing";
    EXPECT_EQ(p2->dirtied, 2);
    // Thumbnails follow the order of the bits, page2 before page1, and come after both "ended"
    // events.
    EXPECT_EQ(events, std::vector<std::string>({"start 32", "ending", "ended", "ended", "thumb page2.svg",
                                                "thumb page1.svg"}));
}

// Cancel reason 5 puts the current page under recording and reason 6 lifts that again. While it
// lasts, a finished record with a bit on that page is not pushed, even if its other bits touch
// other pages.
TEST_F(UndoManagerTest, ARecordTouchingAPageUnderRecordingIsDropped)
{
    document.parent.current = L"page2.svg";
    document.CancelCommand(CMD_CANCEL_REASON(5));
    EXPECT_TRUE(Undo().IsUndoRedoCancelledPage(L"page2.svg"));
    document.parent.current = L"page1.svg";
    // Zeroing the counters leaves just the marks of the next command: 1 + 1 for p1 and p2, and 1
    // for p3, which comes after the cancelled page.
    p1->dirtied = p2->dirtied = 0;
    const boost::shared_ptr<CUndoPageController> p3 = document.AddPage(3);
    RecordCommand(Undo(), 1, {Bit("a", p1), Bit("b", p2), Bit("c", p3)});
    EXPECT_FALSE(Undo().CanUndo());
    // Finishing marks the pages up to the cancelled one; the refresh that
    // follows marks them all.
    EXPECT_EQ(p1->dirtied, 2);
    EXPECT_EQ(p2->dirtied, 2);
    EXPECT_EQ(p3->dirtied, 1);
    EXPECT_EQ(document.dirtyCalls.back(), true);

    // Reason 6 acts on the current page too, so page2 has to be made current again before its
    // recording can end.
    document.parent.current = L"page2.svg";
    document.CancelCommand(CMD_CANCEL_REASON(6));
    EXPECT_FALSE(Undo().IsUndoRedoCancelledPage(L"page2.svg"));
    RecordCommand(Undo(), 1, {Bit("b", p2)});
    EXPECT_TRUE(Undo().CanUndo());
}

// Cancelling from inside the ending event turns the finish into a rollback: the open record's bits
// are undone last to first and the record is not pushed. The record "kept" stays untouched, hence
// the count of 1.
TEST_F(UndoManagerTest, AListenerOfTheEndingEventCancelsTheCommand)
{
    RecordCommand(Undo(), 1, {Bit("kept", p1)});
    document.dirtyCalls.clear();
    events.clear();
    const int id = document.GetNotifier()->CommandEnding.addEventListener(
        [this]() { document.CancelCommand(CMD_CANCEL_REASON(3)); }, ListenerPriority::PriorityValue(0));
    const int status = Undo().StartCommand(tagUNDOREDOTYPE(32), 1, 0, CAtlString());
    Undo().GetUndoRedoRecord(1)->AddUndoBit(Bit("a", p1));
    Undo().GetUndoRedoRecord(1)->AddUndoBit(Bit("b", p1));
    Undo().FinishCommand(status, 1);
    // The listener has to go before the next command is recorded, or it would cancel that one as
    // well and the final count would stay at 1.
    document.GetNotifier()->CommandEnding.removeEventListener(id);

    EXPECT_EQ(log, UndoLog({"undo b", "undo a"}));
    // The cancel event comes after "ended", not at the moment of the cancel call, and no thumbnail
    // event follows.
    EXPECT_EQ(events, std::vector<std::string>({"start 32", "ending", "ended", "cancelled 3"}));
    EXPECT_EQ(Undo().GetUndoCount(), 1u);
    EXPECT_EQ(Undo().GetStatusCommand(1), -1);
    EXPECT_TRUE(document.dirtyCalls.empty());

    // A reason left over from outside a finish is cleared by the next one.
    document.CancelCommand(CMD_CANCEL_REASON(3));
    RecordCommand(Undo(), 1, {Bit("c", p1)});
    EXPECT_EQ(Undo().GetUndoCount(), 2u);
}

// The ink group of pointer 0 on the current page is closed before the stack is found empty; events
// and dirty calls come only with a record to undo.
TEST_F(UndoManagerTest, UndoOnAnEmptyStackOnlyClosesInkGroups)
{
    Undo().Undo();
    EXPECT_EQ(p1->inkClosed, std::vector<POINTER_ID>({0}));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(document.dirtyCalls.empty());
}

// The page shown is that of the record's first bit in recording order, although undo runs the bits
// backwards. The second undo runs "b" on page1 first and still ends on page2, the page of "a".
TEST_F(UndoManagerTest, UndoAndRedoMoveRecordsAndShowTheirFirstPage)
{
    RecordCommand(Undo(), 1, {Bit("a", p2), Bit("b", p1)});
    RecordCommand(Undo(), 1, {Bit("c", p1)});
    document.parent.current = L"page1.svg";
    Undo().Undo();
    Undo().Undo();
    EXPECT_EQ(log, UndoLog({"undo c", "undo b", "undo a"}));
    EXPECT_EQ(document.parent.current, CAtlString(L"page2.svg"));
    // Renumbering hits the page that is current before the record's page is shown. Both undos
    // start from page1, so p1 gets 2 and p2, shown only at the end, gets 0.
    EXPECT_EQ(p1->renumbered, 2) << "the page current when each undo ran is renumbered";
    EXPECT_EQ(p2->renumbered, 0);
    EXPECT_EQ(Undo().GetRedoCount(), 2u);
    log.clear();
    Undo().Redo();
    EXPECT_EQ(log, UndoLog({"redo a", "redo b"}));
    EXPECT_EQ(Undo().GetUndoCount(), 1u);
    // Passing false moves the record to the undo stack without calling its bits, so the log stays
    // at the two entries of the first redo.
    Undo().Redo(false);
    EXPECT_EQ(log.size(), 2u) << "redo without running the bits";
    EXPECT_EQ(Undo().GetUndoCount(), 2u);
    EXPECT_FALSE(Undo().CanRedo());
}

// The bit reports an empty page id ahead of page2.svg. The empty one is skipped, and page2.svg is
// shown once for the undo and once for the redo.
TEST_F(UndoManagerTest, UndoShowsTheFirstChangedPageThatHasAnId)
{
    RecordCommand(Undo(), 1, {BitPtr(new CLoggedMultiPageBit(&log, "m", {L"", L"page2.svg"}))});
    Undo().Undo();
    EXPECT_EQ(document.parent.shown, std::vector<CAtlString>({L"page2.svg"}));
    Undo().Redo();
    EXPECT_EQ(document.parent.shown, std::vector<CAtlString>({L"page2.svg", L"page2.svg"}));
}

// A step whose bits all answer false puts the record back where it came from and leaves the dirty
// state alone. The typed pointer is kept so that the answer can be flipped after the record holds
// the bit.
TEST_F(UndoManagerTest, FailedStepsGoBackToTheirStack)
{
    boost::shared_ptr<CLoggedBit> bit(new CLoggedBit(&log, "x", p2));
    RecordCommand(Undo(), 1, {bit});
    bit->answer = false;
    document.dirtyCalls.clear();
    Undo().Undo();
    EXPECT_EQ(Undo().GetUndoCount(), 1u);
    EXPECT_FALSE(Undo().CanRedo());
    EXPECT_TRUE(document.dirtyCalls.empty());
    EXPECT_EQ(document.parent.current, CAtlString(L"page2.svg")) << "its page is shown all the same";
    bit->answer = true;
    Undo().Undo();
    bit->answer = false;
    Undo().Redo();
    EXPECT_EQ(Undo().GetUndoCount(), 0u);
    EXPECT_EQ(Undo().GetRedoCount(), 1u);
}

TEST_F(UndoManagerTest, UndoingTheLastRecordClearsDirtOnlyOnANeverSavedDocument)
{
    // Each pass uses its own document. Emptying the undo stack makes one dirty call whose value
    // equals the saved flag: false for a document never saved, true for a saved one, whose file
    // still holds the undone change.
    for (bool saved : {false, true}) {
        CUndoTestDocument doc;
        doc.saved = saved;
        RecordAnyCommand(doc.Undo());
        doc.dirtyCalls.clear();
        doc.Undo().Undo();
        ASSERT_EQ(doc.dirtyCalls.size(), 1u);
        EXPECT_EQ(doc.dirtyCalls[0], saved);
    }
}

// The mark remembers the record on top, here number 1. Recording number 2 leaves the mark, undoing
// it returns there, and undoing number 1 leaves it again because an empty stack has no number to
// match.
TEST_F(UndoManagerTest, TheCleanMarkComparesSequenceNumbers)
{
    EXPECT_TRUE(Undo().IsAtCleanMark()) << "no mark and no records";
    RecordCommand(Undo(), 1, {Bit("a", p1)});
    EXPECT_FALSE(Undo().IsAtCleanMark());
    Undo().SetCleanMark();
    EXPECT_TRUE(Undo().IsAtCleanMark());
    RecordCommand(Undo(), 1, {Bit("b", p1)});
    EXPECT_FALSE(Undo().IsAtCleanMark());
    Undo().Undo();
    EXPECT_TRUE(Undo().IsAtCleanMark());
    Undo().Undo();
    EXPECT_FALSE(Undo().IsAtCleanMark()) << "a mark and an empty stack";
    Undo().SetCleanMark();
    EXPECT_TRUE(Undo().IsAtCleanMark());
}

// Starting a recording with no history installs a mark of type 90 that is on neither stack. Undo
// and redo therefore cannot reach it, and only setting a new mark makes the document count as
// clean.
TEST_F(UndoManagerTest, RecordingStartedOnAnEmptyHistoryKeepsTheDocumentOffItsMark)
{
    document.CancelCommand(CMD_CANCEL_REASON(5));
    ASSERT_TRUE(Undo().GetCleanMark());
    EXPECT_EQ(Undo().GetCleanMark()->GetType(), 90);
    EXPECT_FALSE(Undo().IsAtCleanMark());
    document.parent.current = L"page2.svg";
    RecordCommand(Undo(), 1, {Bit("a", p2)});
    Undo().Undo();
    EXPECT_FALSE(Undo().IsAtCleanMark());
    Undo().Redo();
    EXPECT_FALSE(Undo().IsAtCleanMark());
    Undo().SetCleanMark();
    EXPECT_TRUE(Undo().IsAtCleanMark());
}

TEST_F(UndoManagerTest, RecordingStartDropsTheHistoryOfThePageOnce)
{
    RecordCommand(Undo(), 1, {Bit("a", p1)});
    RecordCommand(Undo(), 1, {Bit("b", p2)});
    RecordCommand(Undo(), 1, {Bit("c", p1)});
    // Undoing "c" puts one page1 record on each stack, "a" for undo and "c" for redo. The purge
    // must search both, leaving "b" of page2 alone.
    Undo().Undo();
    document.CancelCommand(CMD_CANCEL_REASON(5));
    EXPECT_EQ(Undo().GetUndoCount(), 1u);
    EXPECT_EQ(Undo().GetRedoCount(), 0u);
    EXPECT_TRUE(Undo().IsAtCleanMark());
    // A page already cancelled is not purged again.
    Undo().GetUndoQueue().Add(Undo().GetUndoQueue()[0]);
    Undo().CancelPageUndoRedoOperation(L"page2.svg");
    Undo().GetUndoQueue().RemoveAt(1);
    RecordCommand(Undo(), 1, {Bit("b", p2)});
    Undo().CancelPageUndoRedoOperation(L"page2.svg");
    Undo().CancelPageUndoRedoOperation(L"page1.svg");
    EXPECT_EQ(Undo().GetUndoCount(), 0u);
}

// 28 commands less 3 undone leave 25 to undo and 3 to redo. Trimming to 20 drops the 5 oldest, so
// the front record is number 6, while the 3 redo records are under the limit and stay.
TEST_F(UndoManagerTest, TrimmingKeepsTheNewestRecordsOfEachStack)
{
    for (int i = 0; i < 28; ++i)
        RecordAnyCommand(Undo());
    for (int i = 0; i < 3; ++i)
        Undo().Undo();
    const boost::shared_ptr<CUndoRedoRecord> newest = Undo().GetUndoQueue()[24];
    Undo().EmptyUndoRedoHistory(20);
    EXPECT_EQ(Undo().GetUndoCount(), 20u);
    EXPECT_EQ(Undo().GetRedoCount(), 3u);
    EXPECT_EQ(Undo().GetUndoQueue()[19], newest);
    EXPECT_EQ(Undo().GetUndoQueue()[0]->GetSequenceNumber(), 6);
    Undo().EmptyUndoRedoHistory(0);
    EXPECT_FALSE(Undo().CanUndo());
    EXPECT_FALSE(Undo().CanRedo());
}

// A checkpoint moves both stacks into a stash and starts with empty ones. Emptying back to it
// throws away what was recorded since, here "c", and restores one undo and one redo record.
TEST_F(UndoManagerTest, CheckpointsPutTheStacksAsideAndBringThemBack)
{
    RecordCommand(Undo(), 1, {Bit("a", p1)});
    Undo().EmptyUndoRedoHistoryTillLastCheckpoint();
    EXPECT_FALSE(Undo().CanUndo()) << "without a checkpoint the history goes";

    RecordCommand(Undo(), 1, {Bit("a", p1)});
    RecordCommand(Undo(), 1, {Bit("b", p1)});
    Undo().Undo();
    Undo().SetCheckpoint();
    EXPECT_FALSE(Undo().CanUndo());
    EXPECT_FALSE(Undo().CanRedo());
    RecordCommand(Undo(), 1, {Bit("c", p1)});
    Undo().EmptyUndoRedoHistoryTillLastCheckpoint();
    EXPECT_EQ(Undo().GetUndoCount(), 1u);
    EXPECT_EQ(Undo().GetRedoCount(), 1u);

    Undo().SetCheckpoint();
    // A weak pointer does not keep the record alive, so lock() tells whether the manager still
    // holds it.
    boost::weak_ptr<CUndoRedoRecord> first;
    RecordCommand(Undo(), 1, {Bit("d", p1)});
    first = Undo().GetUndoQueue()[0];
    Undo().SetCheckpoint();
    EXPECT_TRUE(first.lock()) << "now in the stash";
    // There is one stash, not a pile of them: this call replaces the stash holding "d" with the
    // current empty stacks, and the record dies.
    Undo().SetCheckpoint();
    EXPECT_FALSE(first.lock()) << "a second checkpoint releases what the first stashed";
}

// The start flags also become the record's redo class. Undoing classes 0, 1 and 2 from the top
// leaves the redo queue as 2, 1, 0, with the next one to redo at the back.
TEST_F(UndoManagerTest, StartFlagsPurgeRedoRecordsByKind)
{
    auto command = [this](unsigned flags) {
        const int status = Undo().StartCommand(tagUNDOREDOTYPE(87), 1, flags, CAtlString());
        Undo().GetUndoRedoRecord(1)->AddUndoBit(Bit("t", p1));
        Undo().FinishCommand(status, 1);
    };
    command(0);
    command(1);
    command(2);
    Undo().Undo();
    Undo().Undo();
    Undo().Undo();
    EXPECT_EQ(Undo().GetRedoCount(), 3u);
    // Flags 3 ask for both purges, but only class 1 is removed, leaving 2 and 0, and the new
    // record takes class 1.
    const int status = Undo().StartCommand(tagUNDOREDOTYPE(87), 1, 3, CAtlString());
    EXPECT_EQ(Undo().GetUndoRedoRecord(1)->GetRedoQueueClass(), 1);
    ASSERT_EQ(Undo().GetRedoCount(), 2u) << "only the table purge runs";
    EXPECT_EQ(Undo().GetRedoQueue()[0]->GetRedoQueueClass(), 2);
    EXPECT_EQ(Undo().GetRedoQueue()[1]->GetRedoQueueClass(), 0);
    // Refused starts purge too.
    EXPECT_EQ(Undo().StartCommand(tagUNDOREDOTYPE(87), 1, 2, CAtlString()), -1);
    EXPECT_EQ(Undo().GetRedoCount(), 1u);
    // The open record has no bits, so it is not pushed, and the class 0 record remains.
    Undo().FinishCommand(status, 1);
    EXPECT_EQ(Undo().GetRedoCount(), 1u) << "a new command leaves other redo records";
}

// The first guard names pointer 2 and takes that pointer's selection and the object list passed
// in, 7. The second names no pointer, gets -1, and falls back on the page's own selection, 4.
TEST_F(UndoManagerTest, ErasingClosesInkGroupsAndObjectCommandsUseThePointersSelection)
{
    boost::shared_ptr<CUndoSelection> pointerSelection(new CUndoSelection());
    p1->pointerSelection = pointerSelection;
    p1->own->order = {4};
    CAtlArray<ANNOTATION_ID> objects;
    objects.Add(7);
    {
        CAutoUndoCommand guard(&document, tagUNDOREDOTYPE(18), objects, POINTER_ID(2), 0);
        EXPECT_EQ(Undo().GetUndoRedoRecord(2)->GetSelectionBefore(), p1->pointerSelection);
        EXPECT_EQ(Undo().GetUndoRedoRecord(2)->GetSelectedBefore()[0], 7);
    }
    // Erasing for pointer 2 closes ink groups with pointer -1, and just once over the whole
    // command, where an undo passes 0.
    EXPECT_EQ(p1->inkClosed, std::vector<POINTER_ID>({-1}));
    {
        CAutoUndoCommand guard(&document, tagUNDOREDOTYPE(32), 0);
        EXPECT_EQ(Undo().GetUndoRedoRecord(-1)->GetSelectionBefore(), p1->selection);
        EXPECT_EQ(Undo().GetUndoRedoRecord(-1)->GetSelectedBefore()[0], 4);
    }
}

// With nothing on a stack the type is 0, which the name table lists as NoUndoRedoName, and strings
// and page lists come back empty, so callers need no check beforehand.
TEST_F(UndoManagerTest, EmptyStacksAnswerNeutrally)
{
    EXPECT_EQ(Undo().GetUndoType(), 0);
    EXPECT_EQ(Undo().GetRedoType(), 0);
    EXPECT_TRUE(Undo().GetCustomUndoString().IsEmpty());
    EXPECT_TRUE(Undo().GetCustomRedoString().IsEmpty());
    EXPECT_TRUE(Undo().GetUndoRedoDynamicString(true).IsEmpty());
    EXPECT_TRUE(Undo().GetUndoRedoDynamicString(false).IsEmpty());
    CAtlArray<PAGE_ID> pages;
    Undo().GetUndoChangedPages(pages);
    Undo().GetRedoChangedPages(pages);
    EXPECT_TRUE(pages.IsEmpty());
    EXPECT_TRUE(Undo().ValidateUndoSuite(3));
}

TEST(UndoTypeNames, NamesComeFromTheTableAndUnknownPastIt)
{
    // The names are compared exactly, so the blank at the end of type 5 counts. 114 and 116 sit on
    // both sides of the gap at 115, and 118, 119 and -1 lie outside the named values.
    const struct {
        int type;
        const char* name;
    } cases[] = {{0, "NoUndoRedoName"}, {5, "HyperlinkLaunchType "}, {18, "Erasing"}, {83, "ThemeApplied"},
                 {90, "PageRecordingChanged"}, {114, "Image Optimization"}, {115, "Unknown"}, {116, "Active Content"},
                 {117, "3D Rotate"}, {118, "Unknown"}, {119, "Unknown"}, {-1, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_STREQ(undoRedoTypeToString(tagUNDOREDOTYPE(c.type)), c.name) << c.type;
}
