#include "ServerPortListener.h"

CServerPortListener::CServerPortListener(const char* host, const unsigned char* handshake,
                                         CServerFinderCallbackIntf* callback, uint32_t intervalMs)
    : m_callback(callback), m_interval(intervalMs)
{
    m_finder.reset(new CServerFinder(host, handshake, this));
}

CServerPortListener::~CServerPortListener()
{
    Stop();
    Join();
    m_finder.reset();
}

void CServerPortListener::Run()
{
    m_finder->Start();
    tagLINUX_EVENT_HANDLE* handles[] = {GetStopEvent()->GetNativeEvent(), m_found.GetNativeEvent()};
    int index;
    do {
        m_finder->SendQueryPacket();
        index = WaitForEvents(handles, 2, m_interval);
    } while (index != 0 && index != 1);
    m_finder->Stop();
    m_finder->Join();
}

void CServerPortListener::OnServerPortFound(unsigned short port)
{
    if (port != 0 && m_callback)
        m_callback->OnServerPortFound(port);
    m_found.Set();
}
