// What finders and publishers of servers share: the discovery group and
// port (a setting, so that tests can move discovery to a unicast loopback
// address), and the query and response datagrams. All fields big-endian.
#pragma once

#include <cstdint>
#include <string>

class CServerDiscovery
{
public:
    CServerDiscovery() = delete;

    static constexpr const char* PUBLISHER_MCAST_GROUP = "225.1.2.34";
    static constexpr unsigned short PUBLISHER_PORT = 35000;
    static constexpr int32_t SERVER_QUERY_MESSAGE_ID = 100;
    static constexpr int32_t SERVER_QUERY_RESPONSE_MESSAGE_ID = 101;
    static constexpr int HANDSHAKE_LENGTH = 16;
    // The buffer one datagram is read into.
    static constexpr int DATAGRAM_BUFFER_SIZE = 1024;
    // Both from the serializer's sizes: id and handshake; id, port and handshake.
    static const int SERVER_QUERY_MESSAGE_SIZE;
    static const int SERVER_QUERY_RESPONSE_MESSAGE_SIZE;

    // Where every finder and publisher made from now on sends and listens.
    // A multicast group is joined; any other IPv4 address is used as a
    // plain loopback address, where whoever binds the port first answers;
    // port 0 there sends nothing at all (for tests of other programs).
    static void SetDiscoveryAddress(const char* address, unsigned short port);
    static std::string GetDiscoveryAddress();
    static unsigned short GetDiscoveryPort();

    static std::string BuildQuery(const unsigned char* handshake);
    static std::string BuildResponse(const unsigned char* handshake, unsigned short port);
    // True for a datagram of exactly the kind's size and id; the handshake
    // (16 bytes) and the port are copied out.
    static bool ReadQuery(const char* data, int length, unsigned char* handshake);
    static bool ReadResponse(const char* data, int length, unsigned char* handshake, unsigned short* port);
};
