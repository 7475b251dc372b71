// Keeps the GUI thread awake for a moment after it ran work that another
// thread waits for, while such work comes back to back (the add-on server's
// requests under load): the next request is then taken up at once instead of
// waking a sleeping thread, which costs more than most of that work. Work
// that comes now and then finds the thread asleep as before. Any posted
// request ends the wait, and the event loop runs it, so work still runs in
// the order it was posted.
#pragma once

#include <atomic>
#include <chrono>

class HandOverLinger
{
public:
    // The longest wait for a next request.
    static constexpr std::chrono::microseconds DefaultLimit{100};

    // Any thread, once it posted work for the GUI thread.
    void Posted();
    // Requests posted so far; read before the waiting caller is let go.
    unsigned Posts() const;
    // On the GUI thread, after waited work ran and its caller was let go:
    // while the requests come back to back, returns once another one was
    // posted after postsBefore, or the limit passed.
    void AfterWaitedWork(unsigned postsBefore);
    void SetLimit(std::chrono::microseconds limit);

private:
    static long long Now();

    std::atomic<unsigned> m_posts{0};
    std::atomic<long long> m_lastPost{0};
    std::atomic<long long> m_limit{std::chrono::duration_cast<std::chrono::nanoseconds>(DefaultLimit).count()};
    // GUI thread only: when the last waited work ended; 0 before any.
    long long m_lastEnd = 0;
};
