// The client side of a TCP connection.
#pragma once

#include "SocketBase.h"

class CClientSockets : public CSocketBase
{
public:
    CClientSockets(int family, int type, int protocol, bool noDelay)
        : CSocketBase(family, type, protocol, noDelay)
    {
    }

    // Connects to the host's IPv4 address; a failed connect throws
    // CSocketException, a host that does not resolve leaves it unconnected.
    void Connect(const char* host, unsigned short port);
};
