/*
 * Checks how the tool manager works out which pointer and input caused the last mouse event, using
 * two shared memory records: one from the board service and one from the program itself. A test
 * writes a record with a chosen age against a fake clock, and Ask returns the manager's verdict.
 * An answer taken from the board also becomes the program's own record, so tests that ask again
 * first age that record to 5000 ms, where it no longer counts. An input number holds the pointer
 * in its low byte and the input type in the byte above.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ToolManagerTestSupport.h"

namespace {

class PointerRecordsTest : public ToolManagerFixture
{
protected:
    void SetUp() override
    {
        ToolManagerFixture::SetUp();
        if (!SharedMemoryWorks())
            GTEST_SKIP() << "System V shared memory is not available here";
        // The ages in the tests are chosen around these two limits, such as 499 and 501 ms or 9001
        // ms. If a limit changes, a test stops here instead of failing later on an age that no
        // longer means the same.
        ASSERT_EQ(PointerInputEventInfoConstants::AssumeNotBoardSimulated, 500);
        ASSERT_EQ(PointerInputEventInfoConstants::AssumeServiceDied, 9000);
    }

    // The answer of the last mouse event with the program's own record
    // made the given number of milliseconds ago.
    struct Answer {
        bool ok;
        POINTER_ID pointer;
        INPUT_ID input;
    };
    Answer Ask()
    {
        // Both numbers start at -1, which differs from the mouse's 0. A test that expects 0
        // therefore proves that the manager wrote the outputs even when it returned false.
        Answer answer{false, -1, -1};
        answer.ok = manager->GetLastMouseEventInfo(answer.pointer, answer.input);
        return answer;
    }
    // SetLastMouseEventInfo takes no time, so the clock is turned back while the record is written
    // and then put forward again. The arithmetic is unsigned: with the clock at 100 and an age of
    // 5000 it reads 4294962396 during the call and 100 afterwards.
    void OwnEvent(POINTER_ID pointer, INPUT_ID input, DWORD age)
    {
        FakeNow() -= age;
        manager->SetLastMouseEventInfo(pointer, input);
        FakeNow() += age;
    }
};

// The permissions of the mapping that holds the address, as /proc shows
// them ("r--s" for a read-only shared mapping).
std::string MappingOf(const void* address)
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
        return std::string();
    char line[512];
    std::string permissions;
    const unsigned long at = reinterpret_cast<unsigned long>(address);
    while (std::fgets(line, sizeof(line), maps) != nullptr) {
        unsigned long from = 0, to = 0;
        char mode[8] = {};
        // The end of a range is exclusive, so an address equal to it belongs to another mapping.
        // If no range holds the address the result stays empty, which matches no expected mode.
        if (std::sscanf(line, "%lx-%lx %4s", &from, &to, mode) == 3 && at >= from && at < to) {
            permissions = mode;
            break;
        }
    }
    std::fclose(maps);
    return permissions;
}

// Returns the kernel's status of an existing segment. Size 0 without IPC_CREAT makes shmget only
// look the key up, so a missing block is not created by the check; the zeroed structure comes back
// instead, with mode 0.
struct shmid_ds StatusOf(key_t key)
{
    struct shmid_ds info;
    std::memset(&info, 0, sizeof(info));
    const int segment = ::shmget(key, 0, 0);
    if (segment != -1)
        ::shmctl(segment, IPC_STAT, &info);
    return info;
}

} // namespace

TEST_F(PointerRecordsTest, AFreshBoardEventNamesThePointerAndInputOfTheMouseEvent)
{
    ASSERT_TRUE(MakeBoardBlock());
    OwnEvent(0, 0, 5000);
    // Board mode 2 on pointer 3 gives 2 * 0x100 + 3 = 0x203. Mode 0 is answered as type 4, and
    // pointer 0 always gives input 0 here, whatever its mode. The second row lies just past the
    // 500 ms limit.
    struct Case {
        uint32_t pointer;
        int32_t mode;
        DWORD age;
        bool fresh;
        INPUT_ID input;
    } cases[] = {
        {3, 2, 499, true, 0x00000203}, {3, 2, 501, false, 0}, {3, 0, 10, true, 0x00000403},
        {3, 1, 10, true, 0x00000103},  {3, 3, 10, true, 0x00000303}, {0, 2, 10, true, 0},
    };
    for (const Case& c : cases) {
        WriteBoard(c.pointer, c.mode, c.age);
        const Answer answer = Ask();
        if (c.fresh) {
            EXPECT_TRUE(answer.ok) << c.age;
            EXPECT_EQ(answer.pointer, static_cast<POINTER_ID>(c.pointer));
            EXPECT_EQ(answer.input, c.input) << c.mode;
            EXPECT_EQ(manager->GetLastReceivedPointerID(), answer.pointer);
        } else {
            EXPECT_FALSE(answer.ok) << "a 501 ms old board event and a stale own record";
            EXPECT_EQ(answer.pointer, 0);
            EXPECT_EQ(answer.input, 0);
        }
        // The board's answer became the program's own record: age it out.
        OwnEvent(0, 0, 5000);
    }
}

// Both records are well within their limits, so only their order decides: at 100 ms each the
// board's pointer 3 is answered, while an own record of 99 ms beats a board record of 100 ms.
TEST_F(PointerRecordsTest, TheNewerRecordWinsAndATieGoesToTheBoard)
{
    ASSERT_TRUE(MakeBoardBlock());
    WriteBoard(3, 2, 100);
    OwnEvent(7, 0x207, 100);
    Answer answer = Ask();
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.pointer, 3);

    WriteBoard(3, 2, 100);
    OwnEvent(7, 0x207, 99);
    answer = Ask();
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.pointer, 7);
    EXPECT_EQ(answer.input, 0x207);
}

TEST_F(PointerRecordsTest, BoardInputsOfTypesTheBoardDoesNotAcceptBecomeOnesItDoes)
{
    ASSERT_TRUE(MakeBoardBlock());
    OwnEvent(0, 0, 5000);
    // Bit n of the mask accepts type n. 0x06 has bits 1 and 2, so type 2 stays and type 3 becomes
    // 1. 0x10 has only bit 4, so type 2 becomes 4, and an empty mask also gives 4.
    struct Case {
        int mask;
        int32_t mode;
        INPUT_ID input;
    } cases[] = {{0x10, 2, 0x00000403}, {0x06, 3, 0x00000103}, {0x06, 2, 0x00000203}, {0x00, 1, 0x00000403}};
    for (const Case& c : cases) {
        manager->SetAcceptableBoardInputModes(std::map<int, int>{{3, c.mask}});
        WriteBoard(3, c.mode, 10);
        EXPECT_EQ(Ask().input, c.input) << std::hex << c.mask;
        OwnEvent(0, 0, 5000);
    }
}

TEST_F(PointerRecordsTest, AReassignedBoardPointerIsAnsweredAsItsTarget)
{
    ASSERT_TRUE(MakeBoardBlock());
    OwnEvent(0, 0, 5000);
    manager->EnablePointerReassignment(PointerReassignmentMap{{3, 9}});
    WriteBoard(3, 2, 10);
    const Answer answer = Ask();
    EXPECT_EQ(answer.pointer, 9);
    // The input is rebuilt for the target: type 2 stays and the low byte changes from 3 to 9.
    EXPECT_EQ(answer.input, 0x00000209);
}

TEST_F(PointerRecordsTest, WithNeitherRecordUsableTheMouseIsAnswered)
{
    OwnEvent(7, 0x207, 9001);
    // Makes pointer 7 the last one received, so the zeros expected below show that the failed
    // question reset it to the mouse.
    manager->UpdatePointerInputID(7, 0x207, false);
    const Answer answer = Ask();
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.pointer, 0);
    EXPECT_EQ(answer.input, 0);
    EXPECT_EQ(manager->GetLastReceivedPointerID(), 0);
    EXPECT_EQ(manager->GetLastReceivedInputID(), 0);
}

TEST_F(PointerRecordsTest, ARestartedBoardServiceIsFoundUnderTheSameKey)
{
    ASSERT_TRUE(MakeBoardBlock());
    OwnEvent(0, 0, 5000);
    // One millisecond past the 9000 ms limit the service counts as gone. The next question then
    // has to look the key up anew; a manager that held on to the old block would not see pointer
    // 4.
    WriteBoard(3, 2, 9001);
    EXPECT_FALSE(Ask().ok);
    // The service comes back with a new block.
    ASSERT_TRUE(MakeBoardBlock());
    WriteBoard(4, 2, 10);
    EXPECT_EQ(Ask().pointer, 4);
}

// A board service that starts after the program is heard from at the first
// move after its block is there: every look for a missing block looks again.
TEST_F(PointerRecordsTest, AMissingBoardServiceIsLookedForAgainOnTheNextMove)
{
    DestroyBoardBlock();
    OwnEvent(0, 0, 5000);
    EXPECT_FALSE(Ask().ok);
    ASSERT_TRUE(MakeBoardBlock());
    // A single millisecond is enough: there is no waiting period between two looks for the block.
    FakeNow() += 1;
    WriteBoard(4, 2, 10);
    const auto found = Ask();
    EXPECT_TRUE(found.ok);
    EXPECT_EQ(found.pointer, 4);
    // Found once, an idle service's block is read on every move.
    OwnEvent(0, 0, 5000);
    WriteBoard(5, 2, 9001);
    EXPECT_FALSE(Ask().ok);
    WriteBoard(5, 2, 10);
    EXPECT_EQ(Ask().pointer, 5);
}

TEST_F(PointerRecordsTest, OwnRecordsAreStampedWithNowWhenUndatedOrFromTheFuture)
{
    // -1 stands for an undated record, and now + 50 lies in the future. Kept as it was, a future
    // time would make the unsigned age enormous.
    for (long long time : {-1LL, static_cast<long long>(FakeNow()) + 50}) {
        PointerInputEventInfo record = {28, 5, 0x205, 123, time};
        EXPECT_TRUE(QueryUpdateFoliosetPointerInputEventInfo(true, record, FakeNow()));
        EXPECT_EQ(record.time, static_cast<long long>(FakeNow()));
        EXPECT_EQ(record.age, -1);
        // The first argument of the call chooses between storing (true) and reading (false). The
        // -1 values show that what is read came from the block, and the age is worked out on
        // reading as now minus the stored time.
        PointerInputEventInfo read = {28, -1, -1, -1, -1};
        EXPECT_TRUE(QueryUpdateFoliosetPointerInputEventInfo(false, read, FakeNow()));
        EXPECT_EQ(read.pointer, 5);
        EXPECT_EQ(read.age, 0);
    }
    PointerInputEventInfo other = {16, -1, -1, -1, -1};
    EXPECT_FALSE(QueryUpdateFoliosetPointerInputEventInfo(false, other, FakeNow()))
        << "a record of another size holds no event";
}

TEST_F(PointerRecordsTest, AgesStayRightWhenTheClockWraps)
{
    ASSERT_TRUE(MakeBoardBlock());
    const DWORD saved = FakeNow();
    FakeNow() = 100;
    OwnEvent(0, 0, 5000);
    // The stamp is 100 - 200 modulo 2^32, or 4294967196. Subtracting it from 100 in 32 bits gives
    // 200 again, below the 500 ms limit; a signed or wider subtraction would not.
    WriteBoard(6, 2, 200); // written before the 32-bit clock wrapped
    const Answer answer = Ask();
    FakeNow() = saved;
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.pointer, 6);
}

TEST_F(PointerRecordsTest, OurOwnBlockIsForThisUserAlone)
{
    // Writing an event first makes sure that the block exists before its status is read.
    OwnEvent(5, 0x205, 0);
    std::string file;
    int project = 0;
    SharedMemoryBlock::KeyParts(ownName.c_str(), file, project);
    const struct shmid_ds info = StatusOf(::ftok(file.c_str(), project));
    EXPECT_EQ(info.shm_perm.mode & 0777, 0600u);
    EXPECT_EQ(info.shm_perm.uid, ::getuid());
}

TEST_F(PointerRecordsTest, ABoardBlockOthersMayWriteIsNotTrusted)
{
    ASSERT_TRUE(MakeBoardBlock(0666));
    OwnEvent(0, 0, 5000);
    WriteBoard(3, 2, 10);
    EXPECT_FALSE(Ask().ok);

    // Mode 0666 lets every user open the segment as far as the kernel is concerned, so EACCES here
    // comes from the holder's own check of the permissions.
    SharedMemoryOf<LastMouseEventInfo> holder(boardName.c_str(), 0, LastMouseEventInfo{16, 0, 0, 0});
    EXPECT_EQ(holder.Address(), nullptr);
    ASSERT_NE(holder.OpenError(), nullptr);
    EXPECT_EQ(holder.OpenError()->Error(), EACCES);
    EXPECT_NE(std::string(holder.OpenError()->what()).find("can't open shared memory with name: "),
              std::string::npos);
}

TEST_F(PointerRecordsTest, AReadOnlyBoardBlockIsRead)
{
    // The board service may offer its block for reading only.
    ASSERT_TRUE(MakeBoardBlock(0400));
    OwnEvent(0, 0, 5000);
    WriteBoard(3, 2, 10);
    EXPECT_EQ(Ask().pointer, 3);
    // Attached for reading only: a read-write attach of a block opened for
    // reading fails for anyone but root.
    SharedMemoryOf<LastMouseEventInfo> holder(boardName.c_str(), 0, LastMouseEventInfo{16, 0, 0, 0});
    ASSERT_NE(holder.Address(), nullptr);
    // Root could attach the block for writing as well, so a successful attach alone proves
    // nothing; the mode of the mapping does.
    EXPECT_EQ(MappingOf(holder.Address()), "r--s");
}

TEST_F(PointerRecordsTest, ANameWithoutAHashNeedsAnExistingFile)
{
    const std::string missing = folder.filePath("missing").toStdString();
    SharedMemoryOf<LastMouseEventInfo> holder(missing.c_str(), 0, LastMouseEventInfo{16, 0, 0, 0});
    EXPECT_EQ(holder.Address(), nullptr);
    ASSERT_NE(holder.OpenError(), nullptr);
    EXPECT_EQ(holder.OpenError()->Step(), 252);
    EXPECT_NE(std::string(holder.OpenError()->what()).find("operation: stat"), std::string::npos);

    std::string file;
    int project = 0;
    SharedMemoryBlock::KeyParts(missing.c_str(), file, project);
    EXPECT_EQ(file, missing);
    // ftok uses only the low eight bits of the project number, so the user ID is cut to them: user
    // 1000 gives 232.
    EXPECT_EQ(project, static_cast<int>(::getuid() & 0xFF));
    // This name leads to the root directory, which always exists, so a key can be made without a
    // file of the program's own.
    SharedMemoryBlock::KeyParts(kFoliosetLastPointerInputEventInfoName, file, project);
    EXPECT_EQ(file, "/");
}

TEST(TimeUtils, TheTimerAnswersTheSecondsSinceItsPreviousCall)
{
    // Sets the starting point, so that the next call measures only the time between the two. The
    // upper bound of five seconds leaves room for a busy machine.
    CTimeUtils::QueryHighPerformanceTimer();
    const long double elapsed = CTimeUtils::CheckHighPerformanceTimer();
    EXPECT_GE(elapsed, 0.0L);
    EXPECT_LT(elapsed, 5.0L);
}
