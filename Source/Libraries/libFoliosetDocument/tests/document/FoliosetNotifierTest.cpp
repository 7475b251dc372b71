/*
 * Checks how the notifier passes events to its listeners, above all how it holds back selection
 * changes while a batch guard is open. The fixture's listener writes each announced page into a
 * list, which the tests compare with what they reported. A guard opens a batch when built and
 * closes it when dispatched or destroyed, whichever comes first. Guards on one notifier share its
 * batch state, so held pages come out only when the last open guard closes. The final two tests
 * build their own notifier and fire other events by calling them like functions.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FoliosetNotifier.h"
#include "DocumentTestSupport.h"

namespace {

CAtlString PageId(int n)
{
    CAtlString id;
    id.Format(L"page%i.svg", n);
    return id;
}

class FoliosetNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before a test adds its own listeners, so at equal priority this one records a
        // page before they react to it.
        notifier.SelectionChanged.addEventListener([this](PAGE_ID page) { announced.push_back(Narrow(page)); },
                                                   ListenerPriority::Normal);
    }

    CFoliosetNotifier notifier;
    std::vector<std::string> announced;
};

TEST_F(FoliosetNotifierTest, ASelectionChangeWithoutBatchIsAnnouncedAtOnceAndOnce)
{
    notifier.NotifySelectionChanged(PageId(3));
    EXPECT_EQ(announced, (std::vector<std::string>{"page3.svg"}));
}

TEST_F(FoliosetNotifierTest, NestedBatchesAnnounceEachPageOnceInTextOrderWhenTheOutermostEnds)
{
    {
        CFoliosetNotifier::CAutoBatchSelectionChangedEvents outer(&notifier);
        {
            CFoliosetNotifier::CAutoBatchSelectionChangedEvents inner(&notifier);
            notifier.NotifySelectionChanged(PageId(2));
            notifier.NotifySelectionChanged(PageId(10));
            // Page 2 is reported a second time in the same batch but is announced once.
            notifier.NotifySelectionChanged(PageId(2));
        }
        // The inner guard has ended, but the outer one still holds the batch open.
        EXPECT_TRUE(announced.empty());
    }
    // Text order compares character by character, so page10.svg comes before page2.svg: after
    // "page", 1 sorts before 2.
    EXPECT_EQ(announced, (std::vector<std::string>{"page10.svg", "page2.svg"}));
}

TEST_F(FoliosetNotifierTest, DispatchingTheInnerGuardEarlyAnnouncesNothingAndItsEndDoesNothingMore)
{
    // Held by pointer so that it can end before the inner guard, an order that nested scopes
    // cannot produce.
    CFoliosetNotifier::CAutoBatchSelectionChangedEvents* outer =
        new CFoliosetNotifier::CAutoBatchSelectionChangedEvents(&notifier);
    {
        CFoliosetNotifier::CAutoBatchSelectionChangedEvents inner(&notifier);
        notifier.NotifySelectionChanged(PageId(1));
        // This gives up the inner guard's share of the batch. The outer guard is still open, so
        // page 1 stays held until the delete below, even though the inner object itself lives on.
        inner.dispatch();
        EXPECT_TRUE(announced.empty());
        delete outer;
        EXPECT_EQ(announced, (std::vector<std::string>{"page1.svg"}));
    }
    // The inner guard's end must not close a batch a second time.
    CFoliosetNotifier::CAutoBatchSelectionChangedEvents again(&notifier);
    notifier.NotifySelectionChanged(PageId(4));
    // Page 4 is still held by the new guard, so only page 1 is listed. Had the inner guard closed
    // twice and upset the nesting, page 4 would have been announced at once and the size would be
    // 2.
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(FoliosetNotifierTest, AGuardWithoutNotifierDoesNothing)
{
    {
        // Construction, dispatch and destruction all have to cope with the null pointer. No batch
        // is opened on the fixture's notifier, which announces page 5 exactly once.
        CFoliosetNotifier::CAutoBatchSelectionChangedEvents none(nullptr);
        none.dispatch();
        notifier.NotifySelectionChanged(PageId(5));
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"page5.svg"}));
}

TEST_F(FoliosetNotifierTest, APageReportedByAListenerDuringDispatchIsAnnouncedByANestedDispatch)
{
    bool reported = false;
    notifier.SelectionChanged.addEventListener(
        [&](PAGE_ID) {
            // The flag stops endless recursion: announcing page 9 calls this listener again, which
            // would otherwise report page 9 once more.
            if (!reported) {
                reported = true;
                notifier.NotifySelectionChanged(PageId(9));
            }
        },
        ListenerPriority::Normal);
    {
        CFoliosetNotifier::CAutoBatchSelectionChangedEvents batch(&notifier);
        notifier.NotifySelectionChanged(PageId(1));
        notifier.NotifySelectionChanged(PageId(3));
    }
    // Page 9 is reported while page 1 is being announced, and goes out before the dispatch moves
    // on to page 3.
    EXPECT_EQ(announced, (std::vector<std::string>{"page1.svg", "page9.svg", "page3.svg"}));
}

TEST(FoliosetNotifier, SpareEventsAcceptListenersAndFire)
{
    CFoliosetNotifier notifier;
    int calls = 0;
    notifier.SpareULongEvent += [&](unsigned long) { ++calls; };
    notifier.SpareEvent2 += [&] { ++calls; };
    notifier.SparePageEvent += [&](PAGE_ID) { ++calls; };
    notifier.RedoCleared += [&](const POINTER_ID, int) { ++calls; };
    notifier.LanguageChanged += [&] { ++calls; };
    notifier.SpareULongEvent(1ul);
    notifier.SpareEvent2();
    notifier.SparePageEvent(PageId(0));
    notifier.RedoCleared(0, 1);
    notifier.LanguageChanged();
    // The listeners share one counter, so the five events fired once each must add up to 5.
    EXPECT_EQ(calls, 5);
}

TEST(FoliosetNotifier, EventsDeliverTheirArgumentsAndHonourPriorities)
{
    CFoliosetNotifier notifier;
    std::vector<std::string> order;
    ULONG position = 0;
    notifier.AnnotationAdded.addEventListener(
        [&](PAGE_ID, ANNOTATION_ID id, ULONG at, bool, const POINTER_ID&, bool) {
            order.push_back("normal " + std::to_string(id));
            position = at;
        },
        ListenerPriority::Normal);
    // Added second but with High priority, so it must run before the Normal listener: priority
    // outranks the order of registration.
    notifier.AnnotationAdded.addEventListener(
        [&](PAGE_ID, ANNOTATION_ID, ULONG, bool, const POINTER_ID&, bool) { order.push_back("enabler"); },
        ListenerPriority::High);

    notifier.AnnotationAdded(PageId(0), 12, 0xFFFFFFFFu, true, POINTER_ID(0), false);
    EXPECT_EQ(order, (std::vector<std::string>{"enabler", "normal 12"}));
    // The largest 32-bit value must arrive unchanged; position starts at 0, so a listener that was
    // not called would also show.
    EXPECT_EQ(position, 0xFFFFFFFFu);
}

}  // namespace
