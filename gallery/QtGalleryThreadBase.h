// The base of the gallery's workers that need Qt's queued signals while they
// work: a QThread whose ThreadProc runs inside the thread's own event loop,
// inline or on the thread at lowered priority, with a cancel flag, the result
// kept as exit code, and one observer told when the work has ended.
#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <cstdint>

#include "WinTypes.h"

class CQtGalleryThreadBase;

class IQtGalleryThreadObserver
{
public:
    virtual ~IQtGalleryThreadObserver() {}
    // Called once per run on the thread that ran the work, while the worker
    // still counts as running.
    virtual void NotifyThreadExit(CQtGalleryThreadBase* thread) = 0;
};

class CQtGalleryThreadBase : public QThread
{
    Q_OBJECT

public:
    CQtGalleryThreadBase() = default;
    // Join ends when the work is over, a moment before the thread itself;
    // destroying a QThread that still runs aborts the program, so this
    // waits for that moment (never on the thread itself).
    ~CQtGalleryThreadBase() override;

    // inlineRun: the work and the observer call on this thread. Otherwise
    // the thread is started at the stored priority. Always S_OK: a thread
    // that could not start only shows as IsRunning() false.
    HRESULT Start(bool inlineRun);
    void Cancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }
    // While the thread runs and its work has not ended.
    bool IsRunning() const;
    int32_t GetExitCode() const { return m_exitCode; }
    void SetObserver(IQtGalleryThreadObserver* observer) { m_observer = observer; }
    // Whole milliseconds; a negative time is none.
    static void Sleep(double seconds);
    // The thread's priority, when it runs, and that of later starts.
    void SetLowPriority();
    // Waits in the calling thread's event loop until the work has ended,
    // looking again at least every 500 ms.
    void Join();

    // Runs ThreadProc and ends the thread's event loop with its result.
    void ExecuteThreadProc();

protected:
    void run() override;
    virtual int32_t ThreadProc() = 0;

private slots:
    void DummySlot() {}

private:
    static void Run(CQtGalleryThreadBase* worker, bool inlineRun);

    std::atomic<bool> m_cancelled{false};
    IQtGalleryThreadObserver* m_observer = nullptr;
    std::atomic<bool> m_running{false};
    std::atomic<int32_t> m_exitCode{0};
    std::atomic<QThread::Priority> m_priority{QThread::InheritPriority};
};

// Starts the worker's ThreadProc from the first pass of its thread's event
// loop, so that the work runs inside a running loop.
class QtEventLoopWorkaround : public QObject
{
    Q_OBJECT

public:
    explicit QtEventLoopWorkaround(CQtGalleryThreadBase* worker) : m_worker(worker) {}

public slots:
    void Execute() { m_worker->ExecuteThreadProc(); }

private:
    CQtGalleryThreadBase* m_worker;
};
