// UDP sockets of server discovery: a datagram socket that sends to a host
// and port, and the discovery socket bound to the group's port. On a
// multicast group it joins the group on one interface with a time-to-live
// of its own, so every such socket on the host hears every datagram. On a
// unicast loopback address (tests) it takes the port when it is free and
// otherwise a port of its own, and answers go back to their senders.
#pragma once

#include "SocketBase.h"

#include <netinet/in.h>

#include <string>

class CDatagramSocket : public CSocketBase
{
public:
    // Throws CSocketException when the socket cannot be made.
    CDatagramSocket();

    // sendto the host's IPv4 address, then the write-interest update; -1
    // when the host does not resolve or the socket is closed.
    int SendTo(const char* host, unsigned short port, const char* data, int length);
    int SendTo(const sockaddr_in& to, const char* data, int length);
    // recvfrom; the sender's address goes to from when it is not null.
    int ReceiveFrom(char* buffer, int length, sockaddr_in* from);
};

class CMulticastSocket : public CDatagramSocket
{
public:
    // Any failing step throws CSocketException and closes the socket.
    CMulticastSocket(const char* group, unsigned short port, const char* interfaceAddress, int ttl);

    // A readiness event with the close and read bits only.
    bool SetNonBlockingModeNoWriteEvent();

    bool IsMulticast() const { return m_multicast; }
    // Sends to the group (or the loopback address) and its port.
    int SendToGroup(const char* data, int length);

private:
    void Open(const char* interfaceAddress, int ttl);

    std::string m_group;
    unsigned short m_port;
    sockaddr_in m_destination{};
    bool m_multicast = false;
};
