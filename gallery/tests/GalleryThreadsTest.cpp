// The two worker bases: inline and threaded runs, the observer call and what
// it sees, cancelling, waiting while the GUI thread's events flow, the
// lowered priority of the worker's own thread, and sleep intervals.
#include "GalleryTestSupport.h"
#include "GalleryThreadBase.h"
#include "QtGalleryThreadBase.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a worker saw while it ran and when its observer was called.
struct Sightings {
    std::atomic<bool> cancelledAtStart{false};
    std::atomic<bool> runningInside{false};
    std::atomic<bool> runningInObserver{false};
    std::atomic<int32_t> exitCodeInObserver{0};
    // The thread ids are plain members, not atomics, so they may be read only after Join or after
    // an inline run, when the worker no longer writes them.
    std::thread::id workThread;
    std::thread::id observerThread;
    std::atomic<int> observerCalls{0};
};

// A POSIX-thread worker whose work is a function.
struct PosixWorker : CGalleryThreadBase, IGalleryThreadObserver
{
    // The worker is its own observer, so what the work saw and what the observer call saw end up
    // in the same record.
    PosixWorker() { SetObserver(this); }
    int32_t ThreadProc() override
    {
        seen.cancelledAtStart = IsCancelled();
        seen.runningInside = IsRunning();
        seen.workThread = std::this_thread::get_id();
        // A worker without a function still makes a complete run and ends with S_OK.
        return work ? work() : S_OK;
    }
    void NotifyThreadExit(CGalleryThreadBase* thread) override
    {
        EXPECT_EQ(this, thread);
        seen.runningInObserver = IsRunning();
        seen.exitCodeInObserver = GetExitCode();
        seen.observerThread = std::this_thread::get_id();
        // The hook runs before the count goes up, so a count of 1 means that the hook has finished
        // too.
        if (afterExit)
            afterExit();
        ++seen.observerCalls;
    }
    std::function<int32_t()> work;
    std::function<void()> afterExit;
    Sightings seen;
};

// The same recorder on the Qt base, which is itself a QThread. It also notes the event loop level
// and the priority in effect when the work begins.
struct QtWorker : CQtGalleryThreadBase, IQtGalleryThreadObserver
{
    QtWorker() { SetObserver(this); }
    int32_t ThreadProc() override
    {
        seen.cancelledAtStart = IsCancelled();
        seen.runningInside = IsRunning();
        seen.workThread = std::this_thread::get_id();
        // Qt allows loopLevel to be asked only on the thread itself, so an inline run records 0
        // and the inherited priority instead. The initial -1 means that the work never ran.
        levelInside = QThread::currentThread() == this ? loopLevel() : 0;
        priorityInside = QThread::currentThread() == this ? priority() : QThread::InheritPriority;
        return work ? work() : S_OK;
    }
    void NotifyThreadExit(CQtGalleryThreadBase* thread) override
    {
        EXPECT_EQ(this, thread);
        seen.runningInObserver = IsRunning();
        seen.exitCodeInObserver = GetExitCode();
        seen.observerThread = std::this_thread::get_id();
        ++seen.observerCalls;
    }
    std::function<int32_t()> work;
    Sightings seen;
    int levelInside = -1;
    QThread::Priority priorityInside = QThread::InheritPriority;
};

class GalleryWorkers : public ::testing::Test
{
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

TEST_F(GalleryWorkers, InlineRunsWorkAndObserverHereAndSucceedsWhateverTheWorkAnswered)
{
    PosixWorker posix;
    posix.work = [] { return E_ACCESSDENIED; };
    // Start(true) does the work and the observer call before it returns. Its S_OK only says that
    // the run took place; the work's own answer, here E_ACCESSDENIED, is found in GetExitCode.
    EXPECT_EQ(S_OK, posix.Start(true));
    EXPECT_EQ(E_ACCESSDENIED, posix.GetExitCode());
    EXPECT_EQ(std::this_thread::get_id(), posix.seen.workThread);
    EXPECT_EQ(std::this_thread::get_id(), posix.seen.observerThread);
    EXPECT_TRUE(posix.seen.runningInside);
    EXPECT_FALSE(posix.IsRunning());
    EXPECT_EQ(1, posix.seen.observerCalls.load());
    posix.Join(); // nothing to wait for

    QtWorker qt;
    qt.work = [] { return E_ACCESSDENIED; };
    EXPECT_EQ(S_OK, qt.Start(true));
    EXPECT_EQ(E_ACCESSDENIED, qt.GetExitCode());
    EXPECT_EQ(std::this_thread::get_id(), qt.seen.workThread);
    EXPECT_EQ(std::this_thread::get_id(), qt.seen.observerThread);
    EXPECT_EQ(1, qt.seen.observerCalls.load());
    EXPECT_FALSE(qt.IsRunning());
    qt.Join();
}

TEST_F(GalleryWorkers, ACancelBeforeStartDoesNotPreventTheRun)
{
    PosixWorker posix;
    // Start doesn't clear an earlier cancel. The work is still called, sees the flag from its
    // first line on and has to decide for itself whether to stop; the observer is called once as
    // usual.
    posix.Cancel();
    ASSERT_EQ(S_OK, posix.Start(false));
    posix.Join();
    EXPECT_TRUE(posix.seen.cancelledAtStart);
    EXPECT_TRUE(posix.IsCancelled());
    EXPECT_EQ(1, posix.seen.observerCalls.load());

    QtWorker qt;
    qt.Cancel();
    ASSERT_EQ(S_OK, qt.Start(false));
    qt.Join();
    EXPECT_TRUE(qt.seen.cancelledAtStart);
    EXPECT_EQ(1, qt.seen.observerCalls.load());
}

TEST_F(GalleryWorkers, ACancelEndsAWaitingWorkersWaitAndANoneLetsItRunOut)
{
    PosixWorker posix;
    std::atomic<bool> waitingStarted{false};
    std::atomic<bool> cancelled{false};
    posix.work = [&] {
        waitingStarted = true;
        cancelled = posix.WaitForCancel(120.0);
        return S_OK;
    };
    ASSERT_EQ(S_OK, posix.Start(false));
    // Waits until the work has begun, so that the cancel normally meets a wait under way. If it
    // lands between the flag and the wait, the answer is still true, because a wait on a cancelled
    // worker ends at once.
    while (!waitingStarted)
        CGalleryThreadBase::Sleep(0.001);
    posix.Cancel();
    posix.Join(); // would take two minutes if the cancel did not end the wait
    EXPECT_TRUE(cancelled);

    PosixWorker idle;
    // False means that the time ran out without a cancel. A negative time counts as already run
    // out, and the worker need not have been started for any of these waits.
    EXPECT_FALSE(idle.WaitForCancel(0.01));
    EXPECT_FALSE(idle.WaitForCancel(-1.0));
    idle.Cancel();
    EXPECT_TRUE(idle.WaitForCancel(120.0)); // already cancelled: at once
}

TEST_F(GalleryWorkers, ObserversSeeTheWorkEndedOnPosixThreadsAndStillRunningOnQtThreads)
{
    PosixWorker posix;
    posix.work = [] { return static_cast<int32_t>(7); };
    ASSERT_EQ(S_OK, posix.Start(false));
    posix.Join();
    EXPECT_NE(std::this_thread::get_id(), posix.seen.workThread);
    EXPECT_EQ(posix.seen.workThread, posix.seen.observerThread);
    EXPECT_TRUE(posix.seen.runningInside);
    // The POSIX base stores the exit code and stops counting as running before it calls the
    // observer. IsRunning returning false therefore doesn't mean that the thread is done with the
    // object; only Join tells that.
    EXPECT_FALSE(posix.seen.runningInObserver);
    EXPECT_EQ(7, posix.seen.exitCodeInObserver.load());
    EXPECT_EQ(7, posix.GetExitCode());

    QtWorker qt;
    qt.work = [] { return static_cast<int32_t>(9); };
    ASSERT_EQ(S_OK, qt.Start(false));
    qt.Join();
    EXPECT_NE(std::this_thread::get_id(), qt.seen.workThread);
    EXPECT_EQ(qt.seen.workThread, qt.seen.observerThread);
    // Here the observer is called from inside the QThread, which still counts as running, although
    // the exit code is already set. IsRunning turns false only by the time Join has returned.
    EXPECT_TRUE(qt.seen.runningInObserver);
    EXPECT_EQ(9, qt.seen.exitCodeInObserver.load());
    EXPECT_EQ(9, qt.GetExitCode());
    EXPECT_FALSE(qt.IsRunning());
}

TEST_F(GalleryWorkers, AWorkerCountsAsRunningFromStartOn)
{
    // Holds the work open until the test lets go, so the checks on IsRunning can't be overtaken by
    // a worker that finishes early.
    std::atomic<bool> release{false};
    PosixWorker posix;
    posix.work = [&] {
        while (!release)
            CGalleryThreadBase::Sleep(0.001);
        return S_OK;
    };
    ASSERT_EQ(S_OK, posix.Start(false));
    EXPECT_TRUE(posix.IsRunning());
    // A second Start during a run is refused and leaves the first run alone, which is why the
    // observer count below is 1 and not 2.
    EXPECT_EQ(E_FAIL, posix.Start(false)); // one run at a time
    release = true;
    posix.Join();
    EXPECT_FALSE(posix.IsRunning());
    EXPECT_EQ(1, posix.seen.observerCalls.load());

    // The copied function refers to this same flag, so it must be lowered again or the Qt worker
    // could finish before it is checked. The POSIX worker has been joined and no longer reads it.
    release = false;
    QtWorker qt;
    qt.work = posix.work;
    ASSERT_EQ(S_OK, qt.Start(false));
    EXPECT_TRUE(qt.IsRunning());
    release = true;
    qt.Join();
    EXPECT_FALSE(qt.IsRunning());
}

// A worker that needs the GUI thread before it can finish (as a proxy login
// does) finishes only when Join keeps the GUI thread's events flowing.
TEST_F(GalleryWorkers, JoinKeepsTheGuiThreadsEventsFlowing)
{
    QObject guiSide; // lives on this thread
    std::atomic<int> answered{0};
    auto askTheGuiThread = [&] {
        // A blocking queued call holds the worker until the thread of guiSide has run the
        // function. If Join simply blocked that thread, each would wait for the other forever.
        QMetaObject::invokeMethod(&guiSide, [&] { ++answered; }, Qt::BlockingQueuedConnection);
        return S_OK;
    };

    PosixWorker posix;
    posix.work = askTheGuiThread;
    ASSERT_EQ(S_OK, posix.Start(false));
    posix.Join();
    EXPECT_EQ(1, answered.load());

    QtWorker qt;
    qt.work = askTheGuiThread;
    ASSERT_EQ(S_OK, qt.Start(false));
    qt.Join();
    // The counter is shared by both workers: the POSIX run brought it to 1, so one more answered
    // call makes 2.
    EXPECT_EQ(2, answered.load());
}

// The owner deletes the worker as soon as Join returns: the thread must be
// done with it by then, observer call included.
TEST_F(GalleryWorkers, JoinReturnsOnlyOnceTheObserverCallIsOver)
{
    std::atomic<bool> observerDone{false};
    PosixWorker* posix = new PosixWorker;
    // The delay stretches the time between the end of the work and the end of the observer call. A
    // Join that waited only for the work would return within these 50 ms and find observerDone
    // still false.
    posix->afterExit = [&] {
        CGalleryThreadBase::Sleep(0.05);
        observerDone = true;
    };
    ASSERT_EQ(S_OK, posix->Start(false));
    posix->Join();
    EXPECT_TRUE(observerDone);
    delete posix;
}

// A worker that deletes itself in its own observer call (fire and forget).
TEST_F(GalleryWorkers, AWorkerMayBeDeletedByItsObserverOnItsOwnThread)
{
    struct SelfDeleting : CGalleryThreadBase, IGalleryThreadObserver {
        explicit SelfDeleting(std::atomic<bool>& gone) : gone(gone) { SetObserver(this); }
        ~SelfDeleting() override { gone = true; }
        int32_t ThreadProc() override { return S_OK; }
        // After this call the object no longer exists, so the base must not touch any member once
        // it has notified the observer.
        void NotifyThreadExit(CGalleryThreadBase*) override { delete this; }
        std::atomic<bool>& gone;
    };
    // The flag lives outside the worker so that it can still be read after the deletion. Join
    // can't be used here, since the worker may already be gone when it is called.
    std::atomic<bool> gone{false};
    SelfDeleting* worker = new SelfDeleting(gone);
    ASSERT_EQ(S_OK, worker->Start(false));
    // Polls in steps of 1 ms, at most 5000 times, so a worker that is never deleted fails the test
    // after some five seconds instead of hanging it.
    for (int i = 0; i < 5000 && !gone; ++i)
        CGalleryThreadBase::Sleep(0.001);
    EXPECT_TRUE(gone);
}

TEST_F(GalleryWorkers, QtWorkRunsInsideItsThreadsEventLoopAtLowPriority)
{
    QtWorker qt;
    std::atomic<bool> queuedArrived{false};
    qt.work = [&] {
        // A queued call to an object of the worker thread, waited for in a
        // local loop, as the downloader does.
        QObject local;
        QEventLoop wait;
        // The timer belongs to the worker's thread and can fire only while an event loop runs
        // there. The exec call below provides that loop, and the function ends it through quit.
        QTimer::singleShot(0, &local, [&] {
            queuedArrived = true;
            wait.quit();
        });
        wait.exec();
        return S_OK;
    };
    ASSERT_EQ(S_OK, qt.Start(false));
    qt.Join();
    // The level was noted before the work opened its own loop. A value of at least 1 therefore
    // means that ThreadProc was called from within the thread's event loop; outside any loop it
    // would be 0.
    EXPECT_GE(qt.levelInside, 1);
    EXPECT_TRUE(queuedArrived);
    EXPECT_EQ(QThread::LowPriority, qt.priorityInside);
}

// --- Priority ------------------------------------------------------------

struct SchedulingRecord {
    // Guards the vectors, which the recording functions fill from the thread that calls them. The
    // three result values are set by the tests before a worker is started.
    std::mutex lock;
    std::vector<pthread_t> asked;
    std::vector<pthread_t> set;
    std::vector<int> setPriorities;
    int getResult = 0;
    int minimum = 0;
    int maximum = 0;
};
// The scheduling calls are plain function pointers and can't carry an object along, so they reach
// the current test's record through this global.
SchedulingRecord* g_record = nullptr;

// Reports a made-up priority of 40, so that lowering to a minimum such as 1 is a visible change.
// The return value is chosen by the test, with 0 meaning success as for the pthread calls.
int RecordGet(pthread_t thread, int* policy, struct sched_param* parameters)
{
    std::lock_guard<std::mutex> hold(g_record->lock);
    g_record->asked.push_back(thread);
    *policy = SCHED_RR;
    parameters->sched_priority = 40;
    return g_record->getResult;
}
int RecordMin(int)
{
    return g_record->minimum;
}
int RecordMax(int)
{
    return g_record->maximum;
}
// Only records the request and reports success; no thread's real priority is changed.
int RecordSet(pthread_t thread, int, const struct sched_param* parameters)
{
    std::lock_guard<std::mutex> hold(g_record->lock);
    g_record->set.push_back(thread);
    g_record->setPriorities.push_back(parameters->sched_priority);
    return 0;
}

class GalleryThreadPriority : public GalleryWorkers
{
protected:
    // The record is in place before the functions that use it are installed, since they
    // dereference g_record without a check.
    void SetUp() override
    {
        GalleryWorkers::SetUp();
        g_record = &record;
        CGalleryThreadBase::SetScheduling(&calls);
    }
    void TearDown() override
    {
        // The functions are withdrawn before the record pointer is cleared, the reverse of SetUp,
        // so no call can find a null record.
        CGalleryThreadBase::SetScheduling(nullptr);
        g_record = nullptr;
    }
    SchedulingRecord record;
    const CGalleryThreadScheduling calls = {&RecordGet, &RecordMin, &RecordMax, &RecordSet};
};

TEST_F(GalleryThreadPriority, OnlyTheWorkersOwnThreadIsLowered)
{
    record.minimum = 1;
    record.maximum = 99;
    pthread_t workThread = 0;
    PosixWorker posix;
    posix.work = [&] {
        workThread = pthread_self();
        return S_OK;
    };
    ASSERT_EQ(S_OK, posix.Start(false));
    posix.Join();
    // One run asks once and sets once, both for the worker's own thread. The priority set is the
    // reported minimum, 1, and not the 40 that was read.
    ASSERT_EQ(1u, record.asked.size());
    EXPECT_TRUE(pthread_equal(workThread, record.asked[0]));
    ASSERT_EQ(1u, record.set.size());
    EXPECT_TRUE(pthread_equal(workThread, record.set[0]));
    EXPECT_EQ(1, record.setPriorities[0]);

    // An inline run, and a call from another thread, lower nothing.
    ASSERT_EQ(S_OK, posix.Start(true));
    posix.SetLowPriority();
    EXPECT_EQ(1u, record.asked.size());
    EXPECT_EQ(1u, record.set.size());
}

TEST_F(GalleryThreadPriority, FailuresAreReportedOnStandardErrorAndChangeNothing)
{
    struct Case {
        int getResult, minimum, maximum;
        const char* message;
    };
    // A nonzero result from the query stops the lowering, and so does -1 as either end of the
    // range, even if the other end is good. A range from 0 to 0 is valid: nothing is printed and
    // the priority is still set.
    const Case cases[] = {
        {EINVAL, 0, 0, "Failed to get thread scheduling policy\n"},
        {0, -1, -1, "Failed to determine thread scheduling ranges\n"},
        {0, 1, -1, "Failed to determine thread scheduling ranges\n"},
        {0, -1, 99, "Failed to determine thread scheduling ranges\n"},
        {0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        record.getResult = c.getResult;
        record.minimum = c.minimum;
        record.maximum = c.maximum;
        // The record outlives each round, so requests of an earlier case must not be counted in
        // this one.
        record.set.clear();
        PosixWorker posix;
        // The message comes from the worker's thread, so the capture has to start before the
        // worker does and end only after Join.
        testing::internal::CaptureStderr();
        ASSERT_EQ(S_OK, posix.Start(false));
        posix.Join();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::string(c.message), printed) << c.getResult << " " << c.minimum << " " << c.maximum;
        // An empty message marks the one case that succeeds, with exactly one request to set the
        // priority; every failing case must make none.
        EXPECT_EQ(*c.message ? 0u : 1u, record.set.size()) << c.message;
        EXPECT_EQ(1, posix.seen.observerCalls.load()); // the work runs anyway
    }
}

TEST(GallerySleep, IntervalsSplitIntoWholeSecondsAndTruncatedNanoseconds)
{
    struct Case {
        double seconds;
        time_t whole;
        long nanoseconds;
    };
    // Fractions are cut, not rounded: 3.9999999999 gives 3 s and 999999999 ns, where rounding
    // would give 1000000000, which is out of range for tv_nsec. A tenth of a nanosecond becomes 0,
    // and negative times and NaN give an empty interval.
    const Case cases[] = {
        {-1.0, 0, 0},        {0.0, 0, 0},          {2.5, 2, 500000000}, {0.0004, 0, 400000},
        {1e-10, 0, 0},       {3.9999999999, 3, 999999999},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        const struct timespec interval = CGalleryThreadBase::SleepInterval(c.seconds);
        EXPECT_EQ(c.whole, interval.tv_sec) << c.seconds;
        EXPECT_EQ(c.nanoseconds, interval.tv_nsec) << c.seconds;
    }
    // A huge or endless time stays a valid interval.
    const struct timespec endless = CGalleryThreadBase::SleepInterval(std::numeric_limits<double>::infinity());
    EXPECT_GT(endless.tv_sec, 0);
    EXPECT_LT(endless.tv_nsec, 1000000000L);
    CGalleryThreadBase::Sleep(-1.0);     // returns at once
    CQtGalleryThreadBase::Sleep(0.0004); // 0 ms
}

} // namespace
