#include "SocketBase.h"

#include "ExceptionBase.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CSocketBase::CSocketBase(int descriptor) : m_socket(descriptor) {}

CSocketBase::CSocketBase(int family, int type, int protocol, bool noDelay)
    : m_socket(socket(family, type | SOCK_CLOEXEC, protocol))
{
    if (m_socket == -1)
        throw CSocketException();
    if (noDelay) {
        const int on = 1;
        if (setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
            const int error = errno;
            close(m_socket);
            m_socket = -1;
            throw CSocketException(error);
        }
    }
}

CSocketBase::~CSocketBase()
{
    m_event.reset();
    if (m_socket != -1)
        close(m_socket);
}

void CSocketBase::Close()
{
    if (m_socket != -1)
        close(m_socket);
    m_socket = -1;
}

bool CSocketBase::MakeSocketEvent(unsigned char mask)
{
    if (!m_event)
        m_event.reset(new CSocketEvent(m_socket, mask));
    return m_event->GetNativeEvent() != nullptr;
}

bool CSocketBase::SetNonBlockingMode()
{
    return MakeSocketEvent(CSocketEvent::CLOSE_EVENT | CSocketEvent::READ_EVENT | CSocketEvent::WRITE_EVENT);
}

int CSocketBase::Read(char* buffer, int length)
{
    if (m_socket == -1)
        return -1;
    return static_cast<int>(recv(m_socket, buffer, static_cast<size_t>(length), 0));
}

int CSocketBase::Write(const char* buffer, int length)
{
    if (m_socket == -1)
        return -1;
    const int result = static_cast<int>(send(m_socket, buffer, static_cast<size_t>(length), MSG_NOSIGNAL));
    if (m_event)
        ResetLinuxSocketWriteEvent(result, m_event.get());
    return result;
}

in_addr_t CSocketBase::GetClientIPAddress(const char* host)
{
    if (!host)
        return INADDR_NONE;
    if (strcmp(host, LOCALHOST_ADDRESS) == 0)
        return inet_addr(LOCALHOST_ADDRESS);
    // getaddrinfo in place of gethostbyname, which is not safe across threads.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return INADDR_NONE;
    const in_addr_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}
