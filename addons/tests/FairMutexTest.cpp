// The document lock's order: whoever asked first gets it first, also
// against the thread that just let it go.
#include "FairMutex.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Yields until at least count threads are queued, so the caller can rely on their being in line
// before it goes on.
void WaitUntilWaiting(const FairMutex& lock, int count)
{
    while (lock.Waiting() < count)
        std::this_thread::yield();
}

} // namespace

TEST(FairMutex, AThreadThatLetsGoAndAsksAgainComesAfterTheOnesWaiting)
{
    FairMutex lock;
    // The order text has its own mutex, so writing it does not lean on the lock being tested.
    std::mutex orderLock;
    std::string order;
    const auto note = [&](char who) {
        std::lock_guard<std::mutex> hold(orderLock);
        order += who;
    };
    lock.lock();
    std::vector<std::thread> waiters;
    // Each one queues only once the one before it waits, so the queue's
    // order is known.
    for (char who : std::string("abc")) {
        waiters.emplace_back([&, who] {
            std::lock_guard<FairMutex> hold(lock);
            note(who);
        });
        WaitUntilWaiting(lock, static_cast<int>(waiters.size()));
    }
    // The first unlock hands the lock to a, and the main thread's new request ranks behind c, so
    // its first M follows abc. The other two turns find nobody waiting and add MM.
    for (int turn = 0; turn < 3; ++turn) {
        lock.unlock();
        lock.lock();
        note('M');
    }
    lock.unlock();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ("abcMMM", order);
}

TEST(FairMutex, KeepsOutEveryOtherHolder)
{
    FairMutex lock;
    long counter = 0;
    int inside = 0;
    bool overlapped = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                std::lock_guard<FairMutex> hold(lock);
                // The count is a plain int, raised and lowered under the lock; any value but 1
                // after the increment means that a second thread is in.
                if (++inside != 1)
                    overlapped = true;
                ++counter;
                --inside;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(80000, counter);
    EXPECT_EQ(0, lock.Waiting());
}

TEST(FairMutex, TryLockTakesOnlyAFreeLock)
{
    FairMutex lock;
    ASSERT_TRUE(lock.try_lock());
    // Asked from another thread, so the answer does not depend on how the lock treats its own
    // holder.
    std::thread other([&] { EXPECT_FALSE(lock.try_lock()); });
    other.join();
    lock.unlock();
    std::thread later([&] {
        ASSERT_TRUE(lock.try_lock());
        lock.unlock();
    });
    later.join();
}
