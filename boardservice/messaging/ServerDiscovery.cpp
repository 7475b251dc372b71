#include "ServerDiscovery.h"

#include "Serializer.h"

#include <cstring>
#include <mutex>

using Messaging::CSerializer;

const int CServerDiscovery::SERVER_QUERY_MESSAGE_SIZE = CSerializer::GetIntSize() + HANDSHAKE_LENGTH;
const int CServerDiscovery::SERVER_QUERY_RESPONSE_MESSAGE_SIZE =
    CSerializer::GetIntSize() + CSerializer::GetUnsignedShortSize() + HANDSHAKE_LENGTH;

namespace {

std::mutex& SettingsLock()
{
    static std::mutex lock;
    return lock;
}

std::string& Address()
{
    static std::string address = CServerDiscovery::PUBLISHER_MCAST_GROUP;
    return address;
}

unsigned short& Port()
{
    static unsigned short port = CServerDiscovery::PUBLISHER_PORT;
    return port;
}

// The id, then the handshake; the caller has checked the size.
bool ReadHeader(const char* data, int size, int32_t id, unsigned char* handshake, const char** rest)
{
    char* cursor = const_cast<char*>(data);
    const char* end = data + size;
    if (CSerializer::DeserializeInt(&cursor, end) != id)
        return false;
    memcpy(handshake, cursor, CServerDiscovery::HANDSHAKE_LENGTH);
    *rest = cursor + CServerDiscovery::HANDSHAKE_LENGTH;
    return true;
}

} // namespace

void CServerDiscovery::SetDiscoveryAddress(const char* address, unsigned short port)
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    Address() = address ? address : PUBLISHER_MCAST_GROUP;
    Port() = port;
}

std::string CServerDiscovery::GetDiscoveryAddress()
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    return Address();
}

unsigned short CServerDiscovery::GetDiscoveryPort()
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    return Port();
}

std::string CServerDiscovery::BuildQuery(const unsigned char* handshake)
{
    std::string datagram(SERVER_QUERY_MESSAGE_SIZE, '\0');
    char* cursor = &datagram[0];
    CSerializer::SerializeInt(&cursor, SERVER_QUERY_MESSAGE_ID);
    memcpy(cursor, handshake, HANDSHAKE_LENGTH);
    return datagram;
}

std::string CServerDiscovery::BuildResponse(const unsigned char* handshake, unsigned short port)
{
    std::string datagram(SERVER_QUERY_RESPONSE_MESSAGE_SIZE, '\0');
    char* cursor = &datagram[0];
    CSerializer::SerializeInt(&cursor, SERVER_QUERY_RESPONSE_MESSAGE_ID);
    memcpy(cursor, handshake, HANDSHAKE_LENGTH);
    cursor += HANDSHAKE_LENGTH;
    CSerializer::SerializeUnsignedShort(&cursor, port);
    return datagram;
}

bool CServerDiscovery::ReadQuery(const char* data, int length, unsigned char* handshake)
{
    const char* rest = nullptr;
    return data && length == SERVER_QUERY_MESSAGE_SIZE &&
           ReadHeader(data, length, SERVER_QUERY_MESSAGE_ID, handshake, &rest);
}

bool CServerDiscovery::ReadResponse(const char* data, int length, unsigned char* handshake, unsigned short* port)
{
    const char* rest = nullptr;
    if (!data || length != SERVER_QUERY_RESPONSE_MESSAGE_SIZE ||
        !ReadHeader(data, length, SERVER_QUERY_RESPONSE_MESSAGE_ID, handshake, &rest))
        return false;
    char* cursor = const_cast<char*>(rest);
    *port = CSerializer::DeserializeUnsignedShort(&cursor, data + length);
    return true;
}
