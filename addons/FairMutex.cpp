#include "FairMutex.h"

#include "SpinWait.h"

void FairMutex::lock()
{
    const unsigned ticket = m_next.fetch_add(1);
    if (!SpinUntil([&] { return m_serving.load() == ticket; }, SpinTime))
        Sleep(ticket);
}

void FairMutex::Sleep(unsigned ticket)
{
    std::unique_lock<std::mutex> hold(m_sleepLock);
    ++m_sleeping;
    // The count is raised before the turn is read again, and unlock moves
    // the turn before it reads the count: one of the two sees the other.
    m_woken.wait(hold, [&] { return m_serving.load() == ticket; });
    --m_sleeping;
}

void FairMutex::unlock()
{
    m_serving.fetch_add(1);
    if (m_sleeping.load() > 0) {
        std::lock_guard<std::mutex> hold(m_sleepLock);
        m_woken.notify_all();
    }
}

bool FairMutex::try_lock()
{
    unsigned serving = m_serving.load();
    unsigned expected = serving;
    // Only when nobody holds or waits: the next ticket is the one served.
    return m_next.compare_exchange_strong(expected, serving + 1);
}

int FairMutex::Waiting() const
{
    const int asked = static_cast<int>(m_next.load() - m_serving.load());
    return asked > 0 ? asked - 1 : 0;
}
