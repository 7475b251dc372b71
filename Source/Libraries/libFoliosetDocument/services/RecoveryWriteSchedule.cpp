#include "RecoveryWriteSchedule.h"

#include <algorithm>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>

CRecoveryWriteSchedule::CRecoveryWriteSchedule(std::function<void()> write, int quietMs, int latestMs)
    : m_Write(std::move(write)), m_nQuietMs(quietMs), m_nLatestMs(latestMs)
{
}

CRecoveryWriteSchedule::~CRecoveryWriteSchedule() = default;

void CRecoveryWriteSchedule::Changed()
{
    // A program without an event loop (a converter) writes only where the
    // document asks for it.
    if (!QAbstractEventDispatcher::instance())
        return;
    if (!m_pTimer) {
        m_pTimer.reset(new QTimer());
        m_pTimer->setSingleShot(true);
        QObject::connect(m_pTimer.get(), &QTimer::timeout, [this] { Fire(); });
    }
    if (m_pTimer->thread() != QThread::currentThread())
        return;
    if (!m_pTimer->isActive() || !m_SinceFirstChange.isValid()) {
        m_SinceFirstChange.start();
        // A change that comes in right after a write may have waited
        // through it, the write holding the thread: it counts from the
        // write's start.
        const qint64 after = m_SinceWriteEnded.isValid() ? m_SinceWriteEnded.elapsed() : m_nHeldMs + 1;
        m_nWaitedMs = after <= m_nHeldMs ? m_nHeldMs + after : 0;
        if (m_WriteUnderWay.isValid())
            m_nWaitedMs = m_WriteUnderWay.elapsed();
    }
    // The write takes its time too: it starts early enough to end by the
    // latest time, as long as it takes what the last one took and half as
    // much again (a page being drawn on grows, the machine may be busy).
    const qint64 cost = std::max(m_nLastWriteMs, m_nExpectedWriteMs);
    const qint64 left = m_nLatestMs - cost * 3 / 2 - m_nWaitedMs - m_SinceFirstChange.elapsed();
    m_bDueByLatest = left < m_nQuietMs;
    // Due by the latest time, the write may not come late.
    m_pTimer->setTimerType(m_bDueByLatest ? Qt::PreciseTimer : Qt::CoarseTimer);
    const qint64 delay = std::max<qint64>(0, std::min<qint64>(m_nQuietMs, left));
    if (m_WriteUnderWay.isValid())
        m_bFollowsAtOnce = delay == 0;
    m_pTimer->start(static_cast<int>(delay));
}

bool CRecoveryWriteSchedule::IsPending() const
{
    return m_pTimer && m_pTimer->isActive();
}

void CRecoveryWriteSchedule::Cancel()
{
    m_bFollowsAtOnce = false;
    if (m_pTimer)
        m_pTimer->stop();
    m_SinceFirstChange.invalidate();
}

int CRecoveryWriteSchedule::RemainingMs() const
{
    return IsPending() ? m_pTimer->remainingTime() : -1;
}

void CRecoveryWriteSchedule::LastWriteTook(qint64 ms)
{
    // However slow the writes, changes still wait a while for theirs.
    m_nLastWriteMs = std::min<qint64>(ms, m_nLatestMs / 2);
}

void CRecoveryWriteSchedule::ExpectWritesToTake(qint64 ms)
{
    m_nExpectedWriteMs = std::min<qint64>(std::max<qint64>(0, ms), m_nLatestMs / 2);
}

void CRecoveryWriteSchedule::Fire()
{
    const qint64 since = m_SinceFirstChange.isValid() ? m_SinceFirstChange.elapsed() : 0;
    m_nLeftToLatestMs = std::max<qint64>(0, m_nLatestMs - m_nWaitedMs - since);
    m_SinceFirstChange.invalidate();
    if (!m_Write)
        return;
    QElapsedTimer writing;
    writing.start();
    m_bWritingWhileChanging = m_bDueByLatest;
    m_bDueByLatest = false;
    // A write asked for during the last one and due at once holds the
    // thread on: a change that comes in after both may have waited since
    // the first one began.
    const qint64 heldBefore =
        m_bFollowsAtOnce && m_SinceWriteEnded.isValid() ? m_nHeldMs + m_SinceWriteEnded.elapsed() : 0;
    m_bFollowsAtOnce = false;
    m_WriteUnderWay.start();
    m_Write();
    m_WriteUnderWay.invalidate();
    m_bWritingWhileChanging = false;
    const qint64 took = writing.elapsed();
    m_nHeldMs = heldBefore + took;
    m_SinceWriteEnded.start();
    LastWriteTook(took);
}
