/*
 * Lets a calling thread wait until another thread reports its work done, spinning first and then
 * sleeping on a condition variable. The finished flag is never reset here, so a completion serves
 * one request. A set of shared completions can also be finished together, which releases their
 * waiters.
 */
#include "PerformCompletion.h"

#include "SpinWait.h"

void PerformCompletion::Finish()
{
    m_finished.store(true);
    // The waiter raises its flag before it reads ours again: one of the two
    // sees the other, so a sleeper is always woken.
    if (m_sleeping.load()) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_woken.notify_all();
    }
}

bool PerformCompletion::IsFinished() const
{
    return m_finished.load();
}

void PerformCompletion::Wait()
{
    if (SpinUntil([this] { return m_finished.load(); }, SpinTime))
        return;
    std::unique_lock<std::mutex> hold(m_lock);
    // Raised under the lock, which only the wait itself gives up, so Finish cannot notify between
    // the predicate's check and the sleep.
    m_sleeping.store(true);
    m_woken.wait(hold, [this] { return m_finished.load(); });
}

void PendingCompletions::Add(const std::shared_ptr<PerformCompletion>& completion)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_waiting.insert(completion);
}

void PendingCompletions::Remove(const std::shared_ptr<PerformCompletion>& completion)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_waiting.erase(completion);
}

void PendingCompletions::FinishAll()
{
    // Emptied under the lock but finished outside it, so a woken caller can call Remove meanwhile;
    // its erase then finds nothing.
    std::set<std::shared_ptr<PerformCompletion>> waiting;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        waiting.swap(m_waiting);
    }
    for (const std::shared_ptr<PerformCompletion>& completion : waiting)
        completion->Finish();
}
