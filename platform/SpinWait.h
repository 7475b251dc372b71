// A short spin on a condition before a wait goes to sleep: the waits that
// use it mostly end within microseconds, and waking a sleeping thread costs
// as much again.
#pragma once

#include <chrono>

// Whether done() came true within the time given; it is asked in bursts,
// with the processor's pause between two asks.
template <class Done>
bool SpinUntil(Done done, std::chrono::microseconds limit)
{
    if (done())
        return true;
    const auto until = std::chrono::steady_clock::now() + limit;
    do {
        for (int i = 0; i < 64; ++i) {
            if (done())
                return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
    } while (std::chrono::steady_clock::now() < until);
    return false;
}
