/*
 * Resolves the host, then makes a blocking-style connect on the socket the base class opened.
 */
#include "ClientSockets.h"

#include "ExceptionBase.h"

#include <sys/socket.h>

#include <cerrno>

void CClientSockets::Connect(const char* host, unsigned short port)
{
    const in_addr_t address = GetClientIPAddress(host);
    // An unresolved host returns without a throw, so callers can't take a normal return as
    // connected.
    if (address == INADDR_NONE)
        return;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    int result;
    do {
        result = connect(m_socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        throw CSocketException();
}
