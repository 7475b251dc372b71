// When the crash-recovery writer next brings its folder up to date: a short
// while after the last change, and never much later than the first change
// not yet written (the time the last write took included, and the time a
// change may have waited while a write held the thread), so that steady
// drawing or typing is kept too. Nothing is
// timed while nothing changed, so an untouched lesson never wakes the
// program.
#pragma once

#include <functional>
#include <memory>

#include <QElapsedTimer>

class QTimer;

class CRecoveryWriteSchedule
{
public:
    // Quiet time after a change before the write.
    static const int kQuietMs = 1000;
    // Longest time a change waits for its write while changes go on.
    static const int kLatestMs = 3000;

    explicit CRecoveryWriteSchedule(std::function<void()> write, int quietMs = kQuietMs, int latestMs = kLatestMs);
    ~CRecoveryWriteSchedule();
    CRecoveryWriteSchedule(const CRecoveryWriteSchedule&) = delete;
    CRecoveryWriteSchedule& operator=(const CRecoveryWriteSchedule&) = delete;

    // Something changed: the write comes the quiet time after the last such
    // call, or the latest time after the first one since the last write. A thread
    // without an event loop gets no timed write.
    void Changed();
    bool IsPending() const;
    // The write was made another way: none is due.
    void Cancel();
    // The last write ended after the call made for it (its files written
    // elsewhere): it took that long.
    void LastWriteTook(qint64 ms);
    // What the writer knows a write of what is shown takes, whatever the
    // last write took (one with nothing to write is quick): writes start
    // early enough for the longer of the two.
    void ExpectWritesToTake(qint64 ms);
    // The delay the next write waits for, from now; -1 when none is due.
    int RemainingMs() const;
    // True during a write that came because changes went on to the latest
    // time, not after a quiet while: the teacher is still at work.
    bool WritesWhileChangesGoOn() const { return m_bWritingWhileChanging; }
    // During a write: how long, from its start, the first change it writes
    // may still wait for its file before the latest time has passed.
    // -1 outside a write.
    qint64 LeftToLatestMs() const { return m_WriteUnderWay.isValid() ? m_nLeftToLatestMs : -1; }

private:
    void Fire();

    std::function<void()> m_Write;
    int m_nQuietMs;
    int m_nLatestMs;
    std::unique_ptr<QTimer> m_pTimer;
    QElapsedTimer m_SinceFirstChange;
    qint64 m_nLastWriteMs = 0;
    qint64 m_nExpectedWriteMs = 0;
    // How long the last writes held the thread, and since when it is over.
    qint64 m_nHeldMs = 0;
    QElapsedTimer m_SinceWriteEnded;
    // Runs while a write is under way.
    QElapsedTimer m_WriteUnderWay;
    // How long the first change not yet written may have waited for the
    // thread before it came in.
    qint64 m_nWaitedMs = 0;
    bool m_bDueByLatest = false;
    // The write due was asked for during the last one, to follow it at once.
    bool m_bFollowsAtOnce = false;
    bool m_bWritingWhileChanging = false;
    qint64 m_nLeftToLatestMs = 0;
};
