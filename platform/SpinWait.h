// A short spin on a condition before a wait goes to sleep: the waits that
// use it mostly end within microseconds, and waking a sleeping thread costs
// as much again.
#pragma once

#include <chrono>
#include <thread>

// Whether done() came true within the time given; it is asked in bursts,
// with the processor's pause between two asks, and a yield between two
// bursts once it has lasted a while.
template <class Done>
bool SpinUntil(Done done, std::chrono::microseconds limit)
{
    // Most waits end within this; beyond it a busy machine is the likelier
    // cause, and the thread that would end the wait may be queued behind
    // this one.
    constexpr std::chrono::microseconds yieldAfter{20};
    if (done())
        return true;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done())
                return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        const auto spun = std::chrono::steady_clock::now() - start;
        if (spun >= limit)
            return false;
        if (spun >= yieldAfter)
            std::this_thread::yield();
    }
}
