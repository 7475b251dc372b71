/*
 * Pins down how the delegate templates fire: priority and added order, connection ids, blocking,
 * removal, argument passing, and changes a listener makes to the event while it is firing. Log
 * hands out listeners that append their names to one vector, so a firing is checked as a single
 * ordered list. A test connects listeners, fires the event by calling it, and compares what was
 * recorded. Ids returned by addEventListener are the handles for later removal and blocking, so
 * tests keep them where they need to act on one listener.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AtlContainers.h"
#include "Delegate.h"

namespace {

struct Log {
    std::vector<std::string> calls;
    // The returned function holds a pointer to this Log and its own copy of the name. A temporary
    // string may be passed in, but the Log must stay alive and unmoved for as long as the event
    // can fire.
    std::function<void(int)> Listener(const std::string& name)
    {
        return [this, name](int) { calls.push_back(name); };
    }
};

TEST(Delegate, HighPriorityRunsBeforeNormalListenersInTheirAddedOrder)
{
    CDelegate1<int> event;
    Log log;
    event.addEventListener(log.Listener("first"), ListenerPriority::Normal);
    event += log.Listener("second");
    // Added last on purpose: its first place in the result can then come only from its priority.
    event.addEventListener(log.Listener("high"), ListenerPriority::High);

    event(7);

    EXPECT_EQ(log.calls, (std::vector<std::string>{"high", "first", "second"}));
}

// An event without listeners can be fired, blocked and emptied; the first
// listener added afterwards is called, and so is one added while firing.
TEST(Delegate, AnEventFiredBeforeItsFirstListenerStillCallsLaterOnes)
{
    CDelegate1<int> event;
    Log log;
    event(1);
    event.blockAll();
    event.unblockAll();
    // Id 0 has not been handed out yet, as the first connection will get it, so the later listener
    // must not be affected by this removal.
    event.removeEventListener(0);
    event += [&](int value) {
        log.calls.push_back("first " + std::to_string(value));
        // The size is 1 only in the first call, just after its own push, so the extra listener is
        // connected once.
        if (log.calls.size() == 1)
            event += log.Listener("added while firing");
    };
    event(2);
    event(3);
    // The listener added during event(2) is missing from that firing and first runs in event(3),
    // after the one that added it.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first 2", "first 3", "added while firing"}));
}

TEST(Delegate, IdsCountEveryConnectionEverMadeAndAreNeverReused)
{
    CDelegate1<int> event;
    Log log;
    EXPECT_EQ(event.getLastConnection(), -1);
    EXPECT_EQ(event.addEventListener(log.Listener("a"), ListenerPriority::Normal), 0);
    EXPECT_EQ(event.addEventListener(log.Listener("b"), ListenerPriority::Normal), 1);

    // Operator -= takes an id, not a function. With 0 gone and 1 in use, the next id is 2, so a
    // freed id is not filled again.
    event -= 0;
    EXPECT_EQ(event.addEventListener(log.Listener("c"), ListenerPriority::Normal), 2);
    EXPECT_EQ(event.getLastConnection(), 2);

    event(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"b", "c"}));
}

TEST(Delegate, RemovingOrBlockingADisconnectedListenerDoesNothing)
{
    CDelegate1<int> event;
    Log log;
    int id = event.addEventListener(log.Listener("a"), ListenerPriority::Normal);
    event.removeEventListener(id);
    event.removeEventListener(id);
    event.block(id);
    event.unblock(id);
    event.blockAll();
    event.unblockAll();

    event(1);
    EXPECT_TRUE(log.calls.empty());
}

TEST(Delegate, BlockedListenersAreSkippedUntilUnblocked)
{
    CDelegate1<int> event;
    Log log;
    int a = event.addEventListener(log.Listener("a"), ListenerPriority::Normal);
    event.addEventListener(log.Listener("b"), ListenerPriority::Normal);

    event.block(a);
    event(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"b"}));

    event.unblock(a);
    event(1);
    // The log is not cleared between firings: the leading "b" is from the blocked round, and "a",
    // "b" from the round after unblocking.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"b", "a", "b"}));
}

TEST(Delegate, BlockAllLeavesALaterListenerUnblockedAndUnblockAllRestoresTheRest)
{
    CDelegate1<int> event;
    Log log;
    event.addEventListener(log.Listener("early"), ListenerPriority::Normal);
    event.blockAll();
    event.addEventListener(log.Listener("late"), ListenerPriority::Normal);

    event(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"late"}));

    event.unblockAll();
    // Cleared so that the comparison covers just the firing after unblockAll.
    log.calls.clear();
    event(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"early", "late"}));
}

TEST(Delegate, AListenerRemovedDuringFiringIsNotCalledAfterwards)
{
    CDelegate1<int> event;
    Log log;
    // Declared ahead of the first listener, which captures it by reference and reads the real id
    // at firing time, once the second connection has been made.
    int second = -1;
    event.addEventListener(
        [&](int) {
            log.calls.push_back("first");
            event.removeEventListener(second);
        },
        ListenerPriority::Normal);
    second = event.addEventListener(log.Listener("second"), ListenerPriority::Normal);

    event(1);
    // The first listener now removes an id that is already gone, which must change nothing.
    event(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first", "first"}));
}

TEST(Delegate, ReferenceArgumentsReachListenersAsTheCallersObject)
{
    // The second template argument is itself a reference type. Had the array been copied on the
    // way, out would stay empty; instead it receives 3 and then 3 * 2 = 6.
    CDelegate2<int, CAtlArray<int>&> event;
    event.addEventListener([](int value, CAtlArray<int>& out) { out.Add(value); }, ListenerPriority::Normal);
    event.addEventListener([](int value, CAtlArray<int>& out) { out.Add(value * 2); }, ListenerPriority::Normal);

    CAtlArray<int> out;
    event(3, out);
    ASSERT_EQ(out.GetCount(), 2u);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 6);
}

TEST(Delegate, SevenArgumentsAreDeliveredInOrder)
{
    CDelegate7<int, int, int, int, int, int, int> event;
    std::vector<int> seen;
    event += [&](int a, int b, int c, int d, int e, int f, int g) { seen = {a, b, c, d, e, f, g}; };
    event(1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(Delegate, AListenerWithoutPriorityJoinsTheNormalOnesInAddedOrder)
{
    CDelegate1<int> event;
    Log log;
    event.addEventListener(log.Listener("normal"), ListenerPriority::Normal);
    // Id 1 shows that the overload without a priority draws from the same id count as the one with
    // a priority.
    EXPECT_EQ(event.addEventListener(log.Listener("plain")), 1);
    event.addEventListener(log.Listener("high"), ListenerPriority::High);

    event(1);

    EXPECT_EQ(log.calls, (std::vector<std::string>{"high", "normal", "plain"}));
}

TEST(Delegate, IdsNeverHandedOutAreIgnoredThroughTheInterface)
{
    CDelegate1<int> event;
    IDelegate1<int>& notifier = event;
    Log log;
    event.addEventListener(log.Listener("kept"), ListenerPriority::Normal);
    // With only id 0 handed out, these are the value below the range, the next id to come, and one
    // far beyond it.
    for (int id : {-1, 1, 100}) {
        notifier.removeEventListener(id);
        notifier.block(id);
        notifier.unblock(id);
        EXPECT_FALSE(event.validateID(id)) << id;
    }
    EXPECT_TRUE(event.validateID(0));

    event(1);

    EXPECT_EQ(log.calls, (std::vector<std::string>{"kept"}));
}

// A listener that takes itself off while it runs finishes its call, and what
// it holds is let go once the firing is over.
TEST(Delegate, AListenerRemovingItselfFinishesAndIsReleasedAfterTheFiring)
{
    CDelegate1<int> event;
    auto held = std::make_shared<int>(5);
    std::weak_ptr<int> watch = held;
    int id = -1;
    int seen = 0;
    // The lambda keeps its own shared copy of held, while id is captured by reference because its
    // value is known only after this call returns.
    id = event.addEventListener(
        [&event, &id, &seen, held](int value) {
            event.removeEventListener(id);
            // Reads a capture after the removal, so the function object must outlive its own call.
            // The sum is 1 + 5 = 6; a further call by event(2) would make it 7.
            seen = value + *held;
        },
        ListenerPriority::Normal);
    // Drops the test's own share, so watch can expire only when the event lets go of the listener.
    held.reset();

    event(1);
    event(2);

    EXPECT_EQ(seen, 6);
    EXPECT_TRUE(watch.expired());
    // A removed id still validates: the check tells whether the id was handed out, not whether it
    // is still connected.
    EXPECT_TRUE(event.validateID(id));
}

// An event ended by one of its listeners calls none of the later ones.
TEST(Delegate, AnEventEndedWhileFiringCallsNoLaterListener)
{
    // On the heap because a listener deletes it during the firing; the test must not delete it
    // again or use it afterwards.
    auto* event = new CDelegate1<int>;
    Log log;
    event->addEventListener(
        [&](int) {
            log.calls.push_back("ends it");
            // Comes last in the listener, since deleting the event may destroy this very function
            // object and its captures. The firing loop in turn must not touch the event once this
            // call returns.
            delete event;
        },
        ListenerPriority::Normal);
    event->addEventListener(log.Listener("later"), ListenerPriority::Normal);

    (*event)(1);

    EXPECT_EQ(log.calls, (std::vector<std::string>{"ends it"}));
}

}  // namespace
