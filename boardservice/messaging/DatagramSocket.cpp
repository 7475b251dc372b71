/*
 * Sends and receives UDP datagrams, and sets up the discovery socket for either a multicast group
 * or a single unicast address. The multicast constructor runs Open, which fixes m_destination and
 * binds; SendToGroup later sends to that destination through the common SendTo. Interrupted calls
 * are repeated, and other send and receive failures come back as a negative result.
 */
#include "DatagramSocket.h"

#include "ExceptionBase.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>

CDatagramSocket::CDatagramSocket() : CSocketBase(AF_INET, SOCK_DGRAM, IPPROTO_UDP, false) {}

int CDatagramSocket::SendTo(const char* host, unsigned short port, const char* data, int length)
{
    const in_addr_t address = GetClientIPAddress(host);
    if (address == INADDR_NONE)
        return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    return SendTo(to, data, length);
}

int CDatagramSocket::SendTo(const sockaddr_in& to, const char* data, int length)
{
    if (m_socket == -1)
        return -1;
    int result;
    do {
        result = static_cast<int>(sendto(m_socket, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                                         reinterpret_cast<const sockaddr*>(&to), sizeof to));
    } while (result < 0 && errno == EINTR);
    // Only a socket that has been given a readiness event has write interest to update; the send
    // result goes along so that the update can depend on it.
    if (m_event)
        ResetLinuxSocketWriteEvent(result, m_event.get());
    return result;
}

int CDatagramSocket::ReceiveFrom(char* buffer, int length, sockaddr_in* from)
{
    // A result of 0 is an empty datagram, not a closed peer as it would be on TCP. A datagram
    // longer than the buffer is cut to length and the rest is lost.
    if (m_socket == -1)
        return -1;
    sockaddr_in sender{};
    socklen_t size = sizeof sender;
    int result;
    do {
        result = static_cast<int>(recvfrom(m_socket, buffer, static_cast<size_t>(length), 0,
                                           reinterpret_cast<sockaddr*>(&sender), &size));
    } while (result < 0 && errno == EINTR);
    // Written even when the receive failed; the sender is then still all zeros, so check the
    // result before using it.
    if (from)
        *from = sender;
    return result;
}

CMulticastSocket::CMulticastSocket(const char* group, unsigned short port, const char* interfaceAddress, int ttl)
    : m_group(group ? group : ""), m_port(port)
{
    try {
        Open(interfaceAddress, ttl);
    } catch (...) {
        // The exception took its errno when it was made, so closing the socket here can't change
        // the reported code.
        Close();
        throw;
    }
}

void CMulticastSocket::Open(const char* interfaceAddress, int ttl)
{
    // Only a dotted address: the group is never looked up by name.
    in_addr group{};
    // EINVAL is passed explicitly because inet_pton does not set errno for text that is no
    // address.
    if (inet_pton(AF_INET, m_group.c_str(), &group) != 1)
        throw CSocketException(EINVAL);
    m_destination.sin_family = AF_INET;
    m_destination.sin_port = htons(m_port);
    m_destination.sin_addr = group;
    // IN_MULTICAST expects host byte order, hence the ntohl.
    m_multicast = IN_MULTICAST(ntohl(group.s_addr));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(m_port);
    if (!m_multicast) {
        // A unicast address: the first socket takes the port, the others one
        // of their own, so that a datagram to the port has one receiver.
        local.sin_addr = group;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0)
            return;
        if (errno != EADDRINUSE)
            throw CSocketException();
        // Port 0 lets the system pick a free port. With port 5000, the first socket binds 5000 and
        // a second gets, say, 40001; m_destination still names 5000, so what the second sends to
        // the group reaches the first.
        local.sin_port = 0;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            throw CSocketException();
        return;
    }
    // Every finder and publisher on the machine binds the same port.
    const int on = 1;
    // Must be set before bind, or the second socket on this port would fail with EADDRINUSE.
    if (setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        throw CSocketException();
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        throw CSocketException();
    in_addr interface{};
    // INADDR_ANY leaves the choice of interface to the system when none is named.
    interface.s_addr = htonl(INADDR_ANY);
    if (interfaceAddress && inet_pton(AF_INET, interfaceAddress, &interface) != 1)
        throw CSocketException(EINVAL);
    ip_mreq membership{};
    membership.imr_multiaddr = group;
    membership.imr_interface = interface;
    if (setsockopt(m_socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0)
        throw CSocketException();
    const int32_t timeToLive = ttl;
    if (setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_TTL, &timeToLive, sizeof timeToLive) != 0)
        throw CSocketException();
    // Membership governs only what is received; the interface for outgoing datagrams is a separate
    // option.
    if (interfaceAddress && setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_IF, &interface, sizeof interface) != 0)
        throw CSocketException();
}

bool CMulticastSocket::SetNonBlockingModeNoWriteEvent()
{
    return MakeSocketEvent(CSocketEvent::CLOSE_EVENT | CSocketEvent::READ_EVENT);
}

int CMulticastSocket::SendToGroup(const char* data, int length)
{
    // Port 0 keeps discovery to itself: nothing is sent.
    if (m_port == 0) {
        // Sets errno as a failing sendto would, so callers can treat both cases alike.
        errno = EDESTADDRREQ;
        return -1;
    }
    return SendTo(m_destination, data, length);
}
