/*
 * Checks the lifetime rules of the object model: one reference count per object whatever interface
 * holds it, a smart pointer that gives back what it takes, a model that can be started and ended
 * repeatedly, and a lock its owner can take again. Counted adds one to an int owned by the test
 * when it is destroyed, so the tests can read deletions after the object is gone.
 */
#include "ObjectIntf.h"
#include "SCriticalSection.h"
#include "SmartPointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Two interfaces over one virtual base: one count for the object.
class FirstIntf : public virtual ObjectIntf
{
};
class SecondIntf : public virtual ObjectIntf
{
};

class Counted : public FirstIntf, public SecondIntf
{
public:
    explicit Counted(int* deletions) : deletions(deletions) {}
    ~Counted() override { ++*deletions; }
    static void Create(CSmartPointer<FirstIntf>* out, int* deletions) { *out = new Counted(deletions); }

    int* deletions;
};

TEST(ObjectModel, TheLastReleaseDeletesWhateverInterfaceHeldTheReferences)
{
    int deletions = 0;
    Counted* object = new Counted(&deletions);
    // The count starts at zero, not one: it goes 1, 2, 1, 0 over the next four calls, and the last
    // one deletes.
    object->AddReference();
    static_cast<SecondIntf*>(object)->AddReference();
    static_cast<FirstIntf*>(object)->ReleaseReference();
    EXPECT_EQ(0, deletions);
    static_cast<SecondIntf*>(object)->ReleaseReference();
    EXPECT_EQ(1, deletions);
}

TEST(SmartPointer, HoldsOneReferenceThroughCopiesAssignmentAndMoves)
{
    int deletions = 0;
    CSmartPointer<FirstIntf> first;
    Counted::Create(&first, &deletions);
    {
        CSmartPointer<FirstIntf> copy(first);
        // A FirstIntf does not convert to SecondIntf, so the way there leads through the full
        // type.
        CSmartPointer<SecondIntf> other = static_cast<Counted*>(first.Get());
        CSmartPointer<ObjectIntf> base(first);
        CSmartPointer<FirstIntf>& same = copy;
        // Self-assignment must leave the count as it was, or the checks on deletions below fail.
        copy = same;
        copy = first.Get();
        CSmartPointer<FirstIntf> moved(std::move(copy));
        EXPECT_EQ(nullptr, copy.Get());
    }
    EXPECT_EQ(0, deletions);

    // Filling a holder again releases what it held.
    int secondDeletions = 0;
    Counted::Create(&first, &secondDeletions);
    EXPECT_EQ(1, deletions);
    first = nullptr;
    EXPECT_EQ(1, secondDeletions);
}

TEST(ObjectModel, CountsStayExactAcrossThreadsWithTheModelStarted)
{
    ObjectModelStartup();
    ObjectModelStartup();
    // Two starts less one end leave one start open while the threads run.
    ObjectModelShutdown();
    int deletions = 0;
    {
        CSmartPointer<FirstIntf> shared;
        Counted::Create(&shared, &deletions);
        std::vector<std::thread> threads;
        // 4 threads with 20000 copies each put 80000 adds and as many releases on one count; a
        // lost update would delete early or not at all.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 20000; ++i) {
                    CSmartPointer<FirstIntf> copy(shared);
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(0, deletions);
    }
    EXPECT_EQ(1, deletions);
    ObjectModelShutdown();
    // More ends than starts leave the model ended, and it starts again.
    ObjectModelShutdown();
    ObjectModelStartup();
    ObjectModelShutdown();
}

TEST(CriticalSection, TheOwnerReentersWhileOthersWaitForTheLastUnlock)
{
    CSCriticalSection section;
    std::atomic<bool> entered{false};
    section.Lock();
    {
        // Leaving this scope undoes only the second lock, so the other thread still has to wait
        // for the Unlock below.
        CCriticalSectionProtectScope again(&section);
    }
    std::thread other([&] {
        CCriticalSectionProtectScope scope(&section);
        entered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);
    section.Unlock();
    other.join();
    EXPECT_TRUE(entered);

    CCriticalSectionProtectScope nothing(nullptr);
}

} // namespace
