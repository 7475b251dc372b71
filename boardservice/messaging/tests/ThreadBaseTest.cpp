#include "ExceptionBase.h"
#include "ThreadBase.h"
#include "WaitEvent.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>

namespace {

// A pipe whose read end is polled through a native handle.
class Pipe
{
public:
    Pipe()
    {
        if (pipe(ends) != 0)
            ends[0] = ends[1] = -1;
        handle.descriptor = ends[0];
        handle.interest = POLLIN;
    }
    ~Pipe()
    {
        close(ends[0]);
        close(ends[1]);
    }
    void Put() { ASSERT_EQ(1, write(ends[1], "x", 1)); }
    void Take()
    {
        char byte;
        ASSERT_EQ(1, read(ends[0], &byte, 1));
    }

    int ends[2];
    tagLINUX_EVENT_HANDLE handle;
};

TEST(WaitForEvents, HandlesReadyTogetherComeOutLowestFirstAndTheRestWithoutPollingAgain)
{
    Pipe first, second, third;
    tagLINUX_EVENT_HANDLE* handles[] = {&first.handle, &second.handle, &third.handle};
    second.Put();
    third.Put();

    EXPECT_EQ(1, CThreadBase::WaitForEvents(handles, 3, 1000));
    EXPECT_EQ(POLLIN, second.handle.reported);
    // The third pipe is no longer readable, yet the earlier poll saw it.
    third.Take();
    EXPECT_EQ(2, CThreadBase::WaitForEvents(handles, 3, 0));
    EXPECT_EQ(POLLIN, third.handle.reported);
    EXPECT_EQ(0, third.handle.pending);
    // The second pipe still holds its byte: a new poll finds it again.
    EXPECT_EQ(1, CThreadBase::WaitForEvents(handles, 3, 0));
    second.Take();
    EXPECT_EQ(CThreadBase::WAIT_TIMEOUT_RESULT, CThreadBase::WaitForEvents(handles, 3, 0));
}

TEST(WaitForEvents, ReportedBitsAreReplacedByANewPollAndAddedToByPendingOnes)
{
    Pipe pipe;
    tagLINUX_EVENT_HANDLE* handles[] = {&pipe.handle};
    pipe.handle.reported = POLLOUT;
    pipe.Put();
    EXPECT_EQ(0, CThreadBase::WaitForEvents(handles, 1, 1000));
    EXPECT_EQ(POLLIN, pipe.handle.reported);

    pipe.handle.reported = POLLOUT;
    pipe.handle.pending = POLLIN;
    EXPECT_EQ(0, CThreadBase::WaitForEvents(handles, 1, 0));
    EXPECT_EQ(POLLIN | POLLOUT, pipe.handle.reported);
}

TEST(WaitEvent, IsManualResetAndHoldsOneByteHoweverOftenItIsSet)
{
    CWaitEvent event(false);
    tagLINUX_EVENT_HANDLE* handles[] = {event.GetNativeEvent()};
    EXPECT_EQ(POLLIN | POLLPRI | POLLERR | POLLHUP, event.GetNativeEvent()->interest);
    EXPECT_FALSE(event.IsSet());
    EXPECT_EQ(CThreadBase::WAIT_TIMEOUT_RESULT, CThreadBase::WaitForEvents(handles, 1, 0));

    event.Set();
    event.Set();
    EXPECT_TRUE(event.IsSet());
    // Every wait sees a set event until it is reset.
    EXPECT_EQ(0, CThreadBase::WaitForEvents(handles, 1, 0));
    EXPECT_EQ(0, CThreadBase::WaitForEvents(handles, 1, 0));
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_EQ(CThreadBase::WAIT_TIMEOUT_RESULT, CThreadBase::WaitForEvents(handles, 1, 0));

    CWaitEvent initiallySet(true);
    EXPECT_TRUE(initiallySet.IsSet());
    // Reset reads until the pipe is empty: its read end must not block.
    EXPECT_NE(0, fcntl(initiallySet.GetNativeEvent()->descriptor, F_GETFL) & O_NONBLOCK);
    initiallySet.Reset();
    EXPECT_FALSE(initiallySet.IsSet());
}

// Waits on its stop event and a work event; counts the work it is woken for.
class Worker : public CThreadBase
{
public:
    ~Worker() override
    {
        Stop();
        Join();
    }
    void Run() override
    {
        ++runs;
        tagLINUX_EVENT_HANDLE* handles[] = {GetStopEvent()->GetNativeEvent(), work.GetNativeEvent()};
        for (;;) {
            const int ready = WaitForEvents(handles, 2, INFINITE_WAIT);
            if (ready != 1)
                return;
            work.Reset();
            ++done;
            finished.Set();
        }
    }

    CWaitEvent work{false};
    CWaitEvent finished{false};
    std::atomic<int> runs{0};
    std::atomic<int> done{0};
};

bool WaitSet(CWaitEvent& event)
{
    tagLINUX_EVENT_HANDLE* handles[] = {event.GetNativeEvent()};
    return CThreadBase::WaitForEvents(handles, 1, 10000) == 0;
}

TEST(ThreadBase, RunsOnceAndEndsWhenStoppedEvenWithTheStopAndWorkReadyTogether)
{
    Worker worker;
    worker.Start();
    worker.Start();
    worker.work.Set();
    ASSERT_TRUE(WaitSet(worker.finished));
    EXPECT_EQ(1, worker.done);

    // The stop event is listed first, so it wins over pending work.
    worker.work.Set();
    worker.Stop();
    worker.Join();
    EXPECT_EQ(1, worker.runs);
    EXPECT_TRUE(worker.IsRunning());
    // A thread object is started once; a second join does nothing.
    worker.Start();
    worker.Join();
    EXPECT_EQ(1, worker.runs);
}

TEST(ThreadBase, StopAndJoinOfAThreadNeverStartedDoNothing)
{
    Worker worker;
    worker.Stop();
    worker.Join();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.GetStopEvent()->IsSet());
    EXPECT_EQ(0, worker.runs);
}

TEST(ThreadBase, StartClearsAStopSignalledBeforeIt)
{
    Worker worker;
    worker.GetStopEvent()->Set();
    worker.Start();
    worker.work.Set();
    ASSERT_TRUE(WaitSet(worker.finished));
    EXPECT_EQ(1, worker.done);
}

} // namespace
