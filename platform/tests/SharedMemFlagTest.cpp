/*
 * Checks an integer flag kept in a System V shared memory segment: it is set and read through the
 * helpers, then the segment is looked up by its key to check its owner-only mode and its size.
 */
#include "SharedMemFlag.h"

#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

TEST(SharedMemFlag, StoresReadsAndRemovesOwnerOnlySegment)
{
    // A segment outlives the process that made it, so one left by an earlier run is dropped before
    // zero is expected.
    DeleteSharedMemFlagMemory();
    EXPECT_EQ(GetSharedMemFlagValue(), 0);
    EXPECT_TRUE(SetSharedMemFlagValue(1));
    EXPECT_EQ(GetSharedMemFlagValue(), 1);
    EXPECT_TRUE(SetSharedMemFlagValue(-7));
    EXPECT_EQ(GetSharedMemFlagValue(), -7);

    const int id = ::shmget(::ftok(".", 80), 0, 0);
    ASSERT_GE(id, 0);
    struct shmid_ds info;
    ASSERT_EQ(::shmctl(id, IPC_STAT, &info), 0);
    EXPECT_EQ(info.shm_perm.mode & 0777, 0600);
    EXPECT_EQ(info.shm_segsz, 32u);

    DeleteSharedMemFlagMemory();
    EXPECT_LT(::shmget(::ftok(".", 80), 0, 0), 0);
    // A new segment starts at zero.
    EXPECT_EQ(GetSharedMemFlagValue(), 0);
    DeleteSharedMemFlagMemory();
}

} // namespace
