// Decides whether the incoming-queue thread stays awake for a while after
// its queue empties. Waking a sleeping thread costs tens of microseconds on
// an idle processor, once per message; while messages come closer together
// than the linger time (a stroke's contacts taken as fast as the program
// draws them), the thread waits awake for the next one instead. After a
// message that came alone it sleeps at once, so an idle queue never spins.
#pragma once

#include <cstdint>

class CBurstLinger
{
public:
    static constexpr int64_t DEFAULT_LINGER_NS = 500000;
    static constexpr int64_t NO_LINGER = -1;

    // A linger time of 0 or less never lingers.
    explicit CBurstLinger(int64_t lingerNs = DEFAULT_LINGER_NS) : m_lingerNs(lingerNs) {}

    // The thread found messages at this time, after a sleep or a linger.
    void Woken(int64_t nowNs);
    // The queue is empty at this time: the time until which to wait awake
    // for the next message, or NO_LINGER to sleep at once.
    int64_t Emptied(int64_t nowNs);

private:
    int64_t m_lingerNs;
    bool m_emptiedBefore = false;
    int64_t m_emptiedAt = 0;
    // Whether the messages just taken came within the linger time of the
    // queue's last emptying.
    bool m_inBurst = false;
};
