/*
 * Woken measures the gap since the last emptying; Emptied turns that verdict into a deadline.
 */
#include "BurstLinger.h"

void CBurstLinger::Woken(int64_t nowNs)
{
    m_inBurst = m_lingerNs > 0 && m_emptiedBefore && nowNs - m_emptiedAt <= m_lingerNs;
}

int64_t CBurstLinger::Emptied(int64_t nowNs)
{
    m_emptiedBefore = true;
    m_emptiedAt = nowNs;
    return m_inBurst ? nowNs + m_lingerNs : NO_LINGER;
}
