// The end of one waiting request of the perform-on-main-thread channel. The
// GUI thread marks it finished once the work ran; the caller spins a short
// while before it sleeps, as the work mostly runs within a fraction of a
// millisecond and waking a sleeping thread costs as much again. The view
// keeps the ones not yet finished, and finishes them when it goes, so that
// no caller waits for work that will never run.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

class PerformCompletion
{
public:
    void Finish();
    // Returns once Finish has been called.
    void Wait();
    bool IsFinished() const;

private:
    static constexpr std::chrono::microseconds SpinTime{200};

    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_sleeping{false};
    std::mutex m_lock;
    std::condition_variable m_woken;
};

// The completions of a view that are still waited for.
class PendingCompletions
{
public:
    void Add(const std::shared_ptr<PerformCompletion>& completion);
    void Remove(const std::shared_ptr<PerformCompletion>& completion);
    void FinishAll();

private:
    std::mutex m_lock;
    std::set<std::shared_ptr<PerformCompletion>> m_waiting;
};
