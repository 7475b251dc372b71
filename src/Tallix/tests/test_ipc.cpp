/*
 * Exercises atomic integer operations, System V semaphores named by a key file, and time
 * differences. The semaphore cases create real kernel objects and files in /tmp, and use nested
 * scopes to control which object is destroyed first.
 */
#include "ipc.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <string>
#include <thread>
#include <vector>

using namespace Tallix;

namespace {

TEST(Atomics, SingleThreadResults)
{
    // Increment and decrement return the new value, the exchanges the old one: swapping in 7 gives
    // back -1.
    int x = 0;
    EXPECT_EQ(1, IPC::AtomicIncrement(&x));
    EXPECT_EQ(0, IPC::AtomicDecrement(&x));
    EXPECT_EQ(-1, IPC::AtomicDecrement(&x));
    EXPECT_EQ(-1, IPC::AtomicExchange(&x, 7));
    EXPECT_EQ(7, x);

    x = 5;
    EXPECT_EQ(5, IPC::AtomicCompareExchange(&x, 5, 9));
    EXPECT_EQ(9, x);
    // On a mismatch nothing is stored, and the returned 4 tells the caller so.
    x = 4;
    EXPECT_EQ(4, IPC::AtomicCompareExchange(&x, 5, 9));
    EXPECT_EQ(4, x);
}

TEST(Atomics, ManyThreadsBalanceOut)
{
    int counter = 17;
    // The balanced counter alone could hide lost updates that cancel out. This one only rises and
    // must reach 160000.
    int increments = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&counter, &increments] {
            for (int i = 0; i < 20000; ++i) {
                IPC::AtomicIncrement(&counter);
                IPC::AtomicIncrement(&increments);
                IPC::AtomicDecrement(&counter);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(17, counter);
    EXPECT_EQ(8 * 20000, increments);
}

TEST(InterProcess, MissingKeyFileLeavesNoHandle)
{
    // The part before # names the key file. Without that file there is no handle, and both waits
    // return 0 at once.
    const StringBuffer name("/tmp/tallix-no-such-key-file-for-ipc#a");
    IPC object(name, IPC::Semaphore, true, true);
    EXPECT_EQ(-1, object.OSHandle());
    EXPECT_EQ(0, object.Wait());
    EXPECT_EQ(0, object.TryWait());
}

TEST(InterProcess, CreatorRemovesSetAndKeyFile)
{
    const int probe = semget(IPC_PRIVATE, 1, 0600);
    if (probe == -1)
        GTEST_SKIP() << "System V semaphores are not available here";
    // Semaphore sets outlive the process, so the probe is removed at once.
    semctl(probe, 0, IPC_RMID);
    char pattern[] = "/tmp/tallix-ipc-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string key = pattern;
    const StringBuffer name(key.c_str());
    {
        IPC creator(name, IPC::Mutex, true, true);
        ASSERT_NE(-1, creator.OSHandle());
        {
            // The opener is destroyed while the creator lives, and must leave the key file behind.
            IPC opener(name, IPC::Mutex, false, false);
            EXPECT_EQ(creator.OSHandle(), opener.OSHandle());
        }
        EXPECT_TRUE(boost::filesystem::exists(key)); // the opener deletes nothing
        // Another suffix gives another key on the same file.
        IPC other(StringBuffer((key + "#b").c_str()), IPC::Mutex, true, false);
        ASSERT_NE(-1, other.OSHandle());
        EXPECT_NE(creator.OSHandle(), other.OSHandle());
    }
    EXPECT_FALSE(boost::filesystem::exists(key));
    IPC missing(name, IPC::Mutex, false, false);
    EXPECT_EQ(-1, missing.OSHandle());
}

TEST(Timepoints, Differences)
{
    Timepoint start;
    EXPECT_EQ(0, start.seconds);
    EXPECT_EQ(0, start.microseconds);
    start.seconds = 1000;
    start.microseconds = 250;
    Timepoint later(start);
    // 7200 seconds are 7,200,000,000 microseconds, which exceeds 32 bits, so differences need a
    // 64-bit type.
    later.seconds += 7200;
    EXPECT_EQ(7200000000LL, later - start);
    EXPECT_EQ(-7200000000LL, start - later);
    Timepoint same = start;
    same.microseconds = 900;
    EXPECT_EQ(650, same - start);
    later.microseconds = 0;
    EXPECT_EQ(7200000000LL - 250, later - start);

    const Timepoint a = Timepoint::Now();
    const Timepoint b = Timepoint::Now();
    // Two calls may fall within the same microsecond, so equality is allowed.
    EXPECT_GE(b - a, 0);
    EXPECT_GT(a.seconds, 1500000000);
}

} // namespace
