#include "ServerPublisherSocket.h"

#include "ExceptionBase.h"
#include "ServerDiscovery.h"

#include <cerrno>
#include <string>

namespace {

const int kSendsPerAnswer = 3;

} // namespace

CServerPublisherSocket::CServerPublisherSocket(CServerPublisherCallbackIntf* callback, const char* interfaceAddress)
    : CMulticastSocket(CServerDiscovery::GetDiscoveryAddress().c_str(), CServerDiscovery::GetDiscoveryPort(),
                       interfaceAddress, 0),
      m_callback(callback)
{
    SetNonBlockingMode();
    // Only datagrams and failures wake the listening thread.
    if (GetSocketEvent())
        GetSocketEvent()->SetWriteInterest(false);
}

void CServerPublisherSocket::SendResponse(const unsigned char* handshake, unsigned short port, const sockaddr_in* to)
{
    CCriticalSectionProtectScope scope(&m_lock);
    const std::string response = CServerDiscovery::BuildResponse(handshake, port);
    const int length = static_cast<int>(response.size());
    for (int sent = 0; sent < kSendsPerAnswer; ++sent) {
        const int result = to ? SendTo(*to, response.data(), length) : SendToGroup(response.data(), length);
        if (result != length)
            break;
    }
}

void CServerPublisherSocket::BroadcastServerPort(const unsigned char* handshake, unsigned short port)
{
    SendResponse(handshake, port, nullptr);
}

void CServerPublisherSocket::ProcessQuery()
{
    if (GetNativeSocket() == -1 || !m_callback)
        return;
    char datagram[CServerDiscovery::DATAGRAM_BUFFER_SIZE];
    sockaddr_in sender{};
    const int length = ReceiveFrom(datagram, sizeof datagram, &sender);
    if (length < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        throw CSocketException();
    }
    unsigned char handshake[CServerDiscovery::HANDSHAKE_LENGTH];
    if (!CServerDiscovery::ReadQuery(datagram, length, handshake))
        return;
    const unsigned short port = m_callback->GetServicePort(handshake);
    if (port == 0)
        return;
    // On a group every finder hears the answer; on a plain loopback address
    // only the one that asked can.
    if (IsMulticast())
        BroadcastServerPort(handshake, port);
    else
        SendResponse(handshake, port, &sender);
}
