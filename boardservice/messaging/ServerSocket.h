// A listening TCP socket: binds, listens, accepts and tells its port.
#pragma once

#include "SocketBase.h"

class CServerSocket : public CSocketBase
{
public:
    static constexpr int LISTEN_BACKLOG = 10;

    CServerSocket(int family, int type, int protocol, bool noDelay)
        : CSocketBase(family, type, protocol, noDelay)
    {
    }

    // Binds to the address (any local one for null) and port (0: one the
    // system picks) and listens. Without exactPort a bind refused with
    // EINVAL is tried on the next port. Failures throw CSocketException.
    void ListenForIncomingConnectionsOnPort(unsigned short port, const char* address, bool exactPort);
    // A connected descriptor, or -1 when closed or failed.
    int Accept();
    // The locally bound port; 0 when closed.
    unsigned short GetBoundPort();
    // A listening socket hears closes and connections to accept.
    bool SetNonBlockingMode() override;
};
