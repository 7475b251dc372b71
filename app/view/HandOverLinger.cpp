#include "HandOverLinger.h"

#include "SpinWait.h"

long long HandOverLinger::Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void HandOverLinger::Posted()
{
    m_lastPost.store(Now());
    m_posts.fetch_add(1);
}

unsigned HandOverLinger::Posts() const
{
    return m_posts.load();
}

void HandOverLinger::SetLimit(std::chrono::microseconds limit)
{
    m_limit.store(std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count());
}

void HandOverLinger::AfterWaitedWork(unsigned postsBefore)
{
    const long long limit = m_limit.load();
    // Back to back: the latest request came within the limit of the end of
    // the waited work before it.
    const bool backToBack = m_lastEnd != 0 && m_lastPost.load() - m_lastEnd < limit;
    if (backToBack)
        SpinUntil([&] { return m_posts.load() != postsBefore; },
                  std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(limit)));
    m_lastEnd = Now();
}
