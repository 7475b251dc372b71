// The publisher of a listening thread's servers: it announces their ports on
// the discovery socket and answers the queries that name one of their
// handshakes, three datagrams an answer.
#pragma once

#include "DatagramSocket.h"
#include "SCriticalSection.h"

class CServerPublisherCallbackIntf
{
public:
    virtual ~CServerPublisherCallbackIntf() = default;
    // The port of the server with this handshake; 0 when none.
    virtual unsigned short GetServicePort(const unsigned char* handshake) = 0;
};

class CServerPublisherSocket : public CMulticastSocket
{
public:
    // Throws CSocketException when the discovery socket cannot be made.
    CServerPublisherSocket(CServerPublisherCallbackIntf* callback, const char* interfaceAddress);

    // Sends the response to the group, up to three times while each send
    // is whole.
    void BroadcastServerPort(const unsigned char* handshake, unsigned short port);
    // Reads one datagram and answers it when it is a query for a known
    // handshake. A read error other than would-block throws CSocketException.
    void ProcessQuery();

private:
    void SendResponse(const unsigned char* handshake, unsigned short port, const sockaddr_in* to);

    CSCriticalSection m_lock;
    CServerPublisherCallbackIntf* m_callback;
};
