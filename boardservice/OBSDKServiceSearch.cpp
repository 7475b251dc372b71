#include "OBSDKServiceSearch.h"

#include "ExceptionBase.h"
#include "OBSDKInternal.h"

#include <algorithm>

namespace {

uint32_t Longer(uint32_t wait)
{
    return std::min(wait * 2, COBSDKServiceSearch::LONGEST_RETRY_IN_MILLIS);
}

} // namespace

COBSDKServiceSearch::COBSDKServiceSearch(COBSDKInternal* core, const char* address, uint32_t firstDelayMs)
    : m_core(core), m_address(address ? address : ""), m_firstDelay(firstDelayMs)
{
    m_finder.reset(new CServerFinder(m_address.c_str(), COBSDKInternal::OBSDKGUID, this));
}

COBSDKServiceSearch::~COBSDKServiceSearch()
{
    Stop();
    Join();
    m_finder.reset();
}

bool COBSDKServiceSearch::IsSearchThread() const
{
    return m_hasThread && pthread_equal(m_thread.load(), pthread_self());
}

bool COBSDKServiceSearch::Wait(uint32_t milliseconds)
{
    tagLINUX_EVENT_HANDLE* stop = GetStopEvent()->GetNativeEvent();
    return WaitForEvents(&stop, 1, milliseconds) != 0;
}

void COBSDKServiceSearch::OnServerPortFound(unsigned short port)
{
    m_port = port;
    m_found.Set();
}

unsigned short COBSDKServiceSearch::Search(bool* stopped)
{
    *stopped = false;
    m_port = 0;
    m_found.Reset();
    m_finder->Start();
    tagLINUX_EVENT_HANDLE* handles[] = {GetStopEvent()->GetNativeEvent(), m_found.GetNativeEvent()};
    // The finder hears an announcement at any time; the queries find a
    // service that announced itself before the finder listened.
    uint32_t interval = FIRST_RETRY_IN_MILLIS;
    int index;
    do {
        m_finder->SendQueryPacket();
        index = WaitForEvents(handles, 2, interval);
        interval = Longer(interval);
    } while (index != 0 && index != 1);
    *stopped = index == 0;
    // A finder ends after its first report; one that reported nothing is
    // stopped here.
    m_finder.reset();
    return *stopped ? 0 : m_port.load();
}

void COBSDKServiceSearch::Run()
{
    m_thread = pthread_self();
    m_hasThread = true;
    uint32_t delay = m_firstDelay;
    uint32_t retry = FIRST_RETRY_IN_MILLIS;
    for (;;) {
        if (delay > 0 && !Wait(delay))
            return;
        delay = retry;
        retry = Longer(retry);
        if (!m_finder) {
            try {
                m_finder.reset(new CServerFinder(m_address.c_str(), COBSDKInternal::OBSDKGUID, this));
            } catch (CExceptionBase& error) {
                error.PrintDebugTrace();
                continue;
            }
        }
        bool stopped = false;
        try {
            const unsigned short port = Search(&stopped);
            if (stopped)
                return;
            if (port != 0 && m_core->ConnectToServer(port))
                return;
        } catch (CExceptionBase& error) {
            // A finder whose thread cannot be started: try again later.
            error.PrintDebugTrace();
            m_finder.reset();
        }
    }
}
