#include "ServerFinder.h"

#include "ServerDiscovery.h"

#include <cerrno>
#include <cstring>

#include <linux/filter.h>
#include <sys/socket.h>

CServerFinder::CServerFinder(const char* host, const unsigned char* handshake, CServerFinderCallbackIntf* callback)
    : m_host(host ? host : ""), m_callback(callback)
{
    memset(m_handshake, 0, sizeof m_handshake);
    if (handshake)
        memcpy(m_handshake, handshake, sizeof m_handshake);
    const std::string group = CServerDiscovery::GetDiscoveryAddress();
    m_socket.reset(new CMulticastSocket(group.c_str(), CServerDiscovery::GetDiscoveryPort(),
                                        CSocketBase::LOCALHOST_ADDRESS, 0));
    m_socket->SetNonBlockingModeNoWriteEvent();
    HearOnlyResponses(m_socket->GetNativeSocket());
}

bool CServerFinder::HearOnlyResponses(int socket)
{
    // A UDP socket's filter sees the datagram after its 8-byte header.
    const uint32_t kept = 8 + static_cast<uint32_t>(CServerDiscovery::SERVER_QUERY_RESPONSE_MESSAGE_SIZE);
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kept, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFFu),
        BPF_STMT(BPF_RET | BPF_K, 0),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    return socket >= 0 && setsockopt(socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0;
}

CServerFinder::~CServerFinder()
{
    Stop();
    Join();
}

int CServerFinder::SendQueryPacket()
{
    if (m_query.empty())
        m_query = CServerDiscovery::BuildQuery(m_handshake);
    const int length = static_cast<int>(m_query.size());
    int result = -1;
    for (int attempt = 0; attempt < DEFAULT_UDP_RETRY_COUNT; ++attempt) {
        result = m_socket->SendToGroup(m_query.data(), length);
        if (result == length)
            break;
    }
    return result;
}

int CServerFinder::ReadResponse()
{
    char datagram[CServerDiscovery::DATAGRAM_BUFFER_SIZE];
    const int length = m_socket->ReceiveFrom(datagram, sizeof datagram, nullptr);
    unsigned char handshake[CServerDiscovery::HANDSHAKE_LENGTH];
    unsigned short port = 0;
    if (!CServerDiscovery::ReadResponse(datagram, length, handshake, &port) ||
        memcmp(handshake, m_handshake, sizeof handshake) != 0)
        return -1;
    return port;
}

void CServerFinder::Run()
{
    CSocketEvent* event = m_socket->GetSocketEvent();
    tagLINUX_EVENT_HANDLE* handles[] = {GetStopEvent()->GetNativeEvent(), event ? event->GetNativeEvent() : nullptr};
    unsigned short found = 0;
    while (handles[1]) {
        const int index = WaitForEvents(handles, 2, INFINITE_WAIT);
        if (index == 0)
            break;
        if (index != 1)
            continue;
        const unsigned char mask = event->GetEventMask();
        if (mask & (CSocketEvent::ERROR_EVENT | CSocketEvent::CLOSE_EVENT))
            break;
        if (!(mask & CSocketEvent::READ_EVENT))
            continue;
        const int port = ReadResponse();
        if (port >= 0) {
            found = static_cast<unsigned short>(port);
            break;
        }
    }
    if (m_callback)
        m_callback->OnServerPortFound(found);
}

unsigned short CServerFinder::FindServerPort(const char* host, const unsigned char* handshake, uint32_t timeoutMs)
{
    CWaitEvent found(false);
    CFindServerPortCallbackHandler handler(&found);
    CServerFinder finder(host, handshake, &handler);
    finder.Start();
    const uint32_t attemptWait = timeoutMs / DEFAULT_UDP_RETRY_COUNT;
    unsigned short port = 0;
    tagLINUX_EVENT_HANDLE* handle = found.GetNativeEvent();
    for (int attempt = 0; attempt < DEFAULT_UDP_RETRY_COUNT && port == 0; ++attempt) {
        // A query that could not be sent at all (discovery kept to this
        // process, no route) cannot be answered: nothing is waited for.
        if (finder.SendQueryPacket() < 0 && attempt == 0)
            return 0;
        if (WaitForEvents(&handle, 1, attemptWait) == 0)
            port = handler.GetPort();
    }
    return port;
}

void CFindServerPortCallbackHandler::OnServerPortFound(unsigned short port)
{
    m_port = port;
    if (m_found)
        m_found->Set();
}
