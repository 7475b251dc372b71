// A TCP (or datagram) socket of the messaging library: its descriptor and,
// once non-blocking mode is asked for, its readiness event. Destruction
// closes the descriptor.
#pragma once

#include "SocketEvent.h"

#include <netinet/in.h>

#include <memory>

class CSocketBase
{
public:
    static constexpr const char* LOCALHOST_ADDRESS = "127.0.0.1";

    // Wraps a descriptor already open (-1: none).
    explicit CSocketBase(int descriptor);
    // Creates one; throws CSocketException when that or TCP_NODELAY fails.
    CSocketBase(int family, int type, int protocol, bool noDelay);
    virtual ~CSocketBase();
    CSocketBase(const CSocketBase&) = delete;
    CSocketBase& operator=(const CSocketBase&) = delete;

    virtual void Close();
    // Makes the readiness event (close, read and write) on first call,
    // which also makes the descriptor non-blocking; true when it has a handle.
    virtual bool SetNonBlockingMode();
    // recv and send; -1 when closed. A send updates the write interest.
    virtual int Read(char* buffer, int length);
    virtual int Write(const char* buffer, int length);

    int GetNativeSocket() const { return m_socket; }
    CSocketEvent* GetSocketEvent() const { return m_event.get(); }

    // The IPv4 address of a host in network order; INADDR_NONE when the
    // name does not resolve.
    static in_addr_t GetClientIPAddress(const char* host);

protected:
    bool MakeSocketEvent(unsigned char mask);

    int m_socket;
    std::unique_ptr<CSocketEvent> m_event;
};
