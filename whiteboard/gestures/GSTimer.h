// Measures seconds between readings of a monotonic clock. The clock can be
// replaced, so that code timed by it can be driven step by step.
#pragma once

#include <cstdint>
#include <functional>

class CGSTimer
{
public:
    // Microseconds of some monotonic clock.
    using Clock = std::function<int64_t()>;

    CGSTimer();

    void SetClock(Clock clock);
    void Start();
    void Reset();
    // Seconds since the start; with `restart` the start moves to now.
    double Get(bool restart);

    static int64_t SteadyMicroseconds();

private:
    Clock m_clock;
    int64_t m_start = 0;
    int64_t m_current = 0;
};
