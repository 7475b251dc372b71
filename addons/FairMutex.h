// A mutex that is taken in the order it was asked for. Requests of several
// daemon threads queue for the one document lock: with an ordinary mutex the
// thread that just let go takes it again at once, while the others, still
// waking up, find it taken, so their connections wait for many requests of
// the first. A waiter spins a short while before it sleeps, since the lock
// is usually let go within a request's time and waking a sleeper costs more.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class FairMutex
{
public:
    FairMutex() = default;
    FairMutex(const FairMutex&) = delete;
    FairMutex& operator=(const FairMutex&) = delete;

    void lock();
    void unlock();
    bool try_lock();

    // Threads that asked for the lock and do not hold it yet.
    int Waiting() const;

private:
    // How long a waiter spins before it sleeps.
    static constexpr std::chrono::microseconds SpinTime{100};

    void Sleep(unsigned ticket);

    std::atomic<unsigned> m_next{0};
    std::atomic<unsigned> m_serving{0};
    std::atomic<int> m_sleeping{0};
    std::mutex m_sleepLock;
    std::condition_variable m_woken;
};
