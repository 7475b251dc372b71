// The background search of a client core for the board service: it listens
// for the service's announcement and asks for its port now and then, and
// once it hears it has the core connect. A connection that fails (the
// service still starting, a handshake that does not come) sends it back to
// searching after a wait that grows with each failure, so a core is never
// left unconnected for good while the service runs.
#pragma once

#include "ServerFinder.h"
#include "ThreadBase.h"
#include "WaitEvent.h"

#include <atomic>
#include <memory>
#include <string>

class COBSDKInternal;

class COBSDKServiceSearch : public CThreadBase, public CServerFinderCallbackIntf
{
public:
    // The first wait after a failed connection, and the longest; the query
    // interval grows the same way.
    static constexpr uint32_t FIRST_RETRY_IN_MILLIS = 1000;
    static constexpr uint32_t LONGEST_RETRY_IN_MILLIS = 30000;

    // Throws CExceptionBase when the discovery socket cannot be made.
    // firstDelayMs passes before the first search.
    COBSDKServiceSearch(COBSDKInternal* core, const char* address, uint32_t firstDelayMs);
    // Stops and joins the thread.
    ~COBSDKServiceSearch() override;

    bool IsSearchThread() const;
    void Run() override;
    // From the finder's thread.
    void OnServerPortFound(unsigned short port) override;

private:
    // The port heard, or 0 when stopped or when the finder failed.
    unsigned short Search(bool* stopped);
    // False when stopped during the wait.
    bool Wait(uint32_t milliseconds);

    COBSDKInternal* const m_core;
    const std::string m_address;
    const uint32_t m_firstDelay;
    std::unique_ptr<CServerFinder> m_finder;
    CWaitEvent m_found{false};
    std::atomic<unsigned short> m_port{0};
    std::atomic<pthread_t> m_thread{};
    std::atomic<bool> m_hasThread{false};
};
