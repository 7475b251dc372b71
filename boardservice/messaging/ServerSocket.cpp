#include "ServerSocket.h"

#include "ExceptionBase.h"

#include <sys/socket.h>

#include <cerrno>

void CServerSocket::ListenForIncomingConnectionsOnPort(unsigned short port, const char* address, bool exactPort)
{
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (address) {
        local.sin_addr.s_addr = GetClientIPAddress(address);
        if (local.sin_addr.s_addr == INADDR_NONE)
            throw CSocketException(EADDRNOTAVAIL);
    }
    for (unsigned next = port;; ++next) {
        local.sin_port = htons(static_cast<unsigned short>(next));
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0)
            break;
        if (exactPort || errno != EINVAL || next >= 65535)
            throw CSocketException();
    }
    if (listen(m_socket, LISTEN_BACKLOG) != 0)
        throw CSocketException();
}

int CServerSocket::Accept()
{
    if (m_socket == -1)
        return -1;
    int descriptor;
    do {
        descriptor = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
    } while (descriptor == -1 && errno == EINTR);
    return descriptor;
}

unsigned short CServerSocket::GetBoundPort()
{
    if (m_socket == -1)
        return 0;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

bool CServerSocket::SetNonBlockingMode()
{
    return MakeSocketEvent(CSocketEvent::CLOSE_EVENT | CSocketEvent::ACCEPT_EVENT);
}
