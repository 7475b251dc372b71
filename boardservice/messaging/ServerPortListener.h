// Repeats the query for a server's port every interval until a finder hears
// the answer, then tells its callback; for clients that wait for a server
// to come up.
#pragma once

#include "ServerFinder.h"

class CServerPortListener : public CThreadBase, public CServerFinderCallbackIntf
{
public:
    // Throws CSocketException when the finder's socket cannot be made.
    CServerPortListener(const char* host, const unsigned char* handshake, CServerFinderCallbackIntf* callback,
                        uint32_t intervalMs);
    // Stops and joins the thread, then deletes the finder.
    ~CServerPortListener() override;

    void Run() override;
    // Passes a port other than 0 on, and ends the repeating in any case.
    void OnServerPortFound(unsigned short port) override;

private:
    std::unique_ptr<CServerFinder> m_finder;
    CServerFinderCallbackIntf* m_callback;
    uint32_t m_interval;
    CWaitEvent m_found{false};
};
