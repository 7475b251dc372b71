// Finding the port of a server by its handshake: a finder thread listens on
// the discovery socket for the first response or announcement that names
// the handshake; FindServerPort queries up to three times and waits.
#pragma once

#include "DatagramSocket.h"
#include "ThreadBase.h"

#include <atomic>
#include <memory>
#include <string>

class CServerFinderCallbackIntf
{
public:
    virtual ~CServerFinderCallbackIntf() = default;
    // On the finder's thread; 0 when the finder failed or was stopped.
    virtual void OnServerPortFound(unsigned short port) = 0;
};

class CServerFinder : public CThreadBase
{
public:
    static constexpr uint32_t DEFAULT_SERVER_QUERY_TIMEOUT_IN_MILLIS = 4500;
    static constexpr int DEFAULT_UDP_RETRY_COUNT = 3;

    // Throws CSocketException when the discovery socket cannot be made.
    // Queries go to the discovery group whatever the host.
    CServerFinder(const char* host, const unsigned char* handshake, CServerFinderCallbackIntf* callback);
    // Stops and joins the thread and closes the socket.
    ~CServerFinder() override;

    // The port of the server with this handshake, or 0 when none answered
    // within about the time-out (three queries, a third of it each); 0 at
    // once when the first query cannot be sent.
    static unsigned short FindServerPort(const char* host, const unsigned char* handshake, uint32_t timeoutMs);

    // Lets the kernel drop every datagram on the socket but those of a
    // response's size (queries of this and every other finder on the group,
    // its own included), which the finder would read only to drop: an idle
    // program is not woken for them. False when the socket refused it.
    static bool HearOnlyResponses(int socket);

    // Sends the query, again up to three sends in all until one is whole;
    // the last send's result.
    int SendQueryPacket();
    void Run() override;

private:
    // The port of a matching response, -1 for any other datagram.
    int ReadResponse();

    std::unique_ptr<CMulticastSocket> m_socket;
    std::string m_host;
    unsigned char m_handshake[16];
    std::string m_query;
    CServerFinderCallbackIntf* m_callback;
};

// What FindServerPort waits on: keeps the port and sets the event.
class CFindServerPortCallbackHandler : public CServerFinderCallbackIntf
{
public:
    explicit CFindServerPortCallbackHandler(CWaitEvent* found) : m_found(found) {}
    void OnServerPortFound(unsigned short port) override;
    unsigned short GetPort() const { return m_port; }

private:
    CWaitEvent* m_found;
    std::atomic<unsigned short> m_port{0};
};
