#include "GSTimer.h"

#include <chrono>

int64_t CGSTimer::SteadyMicroseconds()
{
    // A steady clock: a step of the wall clock must not give a negative or
    // huge interval.
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

CGSTimer::CGSTimer() : m_clock(&CGSTimer::SteadyMicroseconds)
{
    Start();
}

void CGSTimer::SetClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(&CGSTimer::SteadyMicroseconds);
    Start();
}

void CGSTimer::Start()
{
    m_start = m_current = m_clock();
}

void CGSTimer::Reset()
{
    Start();
}

double CGSTimer::Get(bool restart)
{
    m_current = m_clock();
    const double seconds = static_cast<double>(m_current - m_start) / 1000000.0;
    if (restart)
        m_start = m_current;
    return seconds;
}
