// What the tests of the board service client share: waiting for a
// condition, the contents the fake service answers with, the request wait
// for a test's length, discovery on a loopback port of its own, and the
// notice that makes a core send its registrations again.
#pragma once

#include "EmptyMessage.h"
#include "OBSDKInternal.h"
#include "OBSDKMessageIds.h"
#include "ServerDiscovery.h"
#include "VariableData.h"

#include "ConnectionTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace BoardServiceTest {

const std::chrono::milliseconds kWait(10000);

using ConnectionTest::WaitUntil;

// Big-endian ints, as the service writes them.
inline std::vector<char> Ints(std::initializer_list<int32_t> values)
{
    std::vector<char> bytes;
    for (int32_t value : values)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(char(uint32_t(value) >> shift));
    return bytes;
}

// A text with its 16-bit count, in UTF-8.
inline std::vector<char> Text(const std::string& utf8)
{
    std::vector<char> bytes = {char(utf8.size() >> 8), char(utf8.size())};
    for (char byte : utf8)
        bytes.push_back(byte);
    return bytes;
}

// A float array as it travels: its count, then each value's bits.
inline std::vector<char> Floats(std::initializer_list<float> values)
{
    std::vector<char> bytes = Ints({static_cast<int32_t>(values.size())});
    for (float value : values) {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const std::vector<char> word = Ints({bits});
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    return bytes;
}

inline std::vector<char> ListOf(const CVariableData& list)
{
    std::vector<char> bytes(static_cast<size_t>(list.GetSerializedSize()));
    char* cursor = bytes.data();
    list.Serialize(&cursor);
    return bytes;
}

// Handler calls as the event tests log them.
using Calls = std::vector<std::string>;

// Values as "1,2,3".
inline std::string Join(std::initializer_list<long long> values)
{
    std::ostringstream text;
    bool first = true;
    for (long long value : values) {
        text << (first ? "" : ",") << value;
        first = false;
    }
    return text.str();
}

inline std::vector<char> Concat(std::initializer_list<std::vector<char>> parts)
{
    std::vector<char> bytes;
    for (const std::vector<char>& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// The request wait of every core while it lives.
class RequestTimeout
{
public:
    explicit RequestTimeout(uint32_t milliseconds) { COBSDKInternal::SetRequestTimeout(milliseconds); }
    ~RequestTimeout() { COBSDKInternal::SetRequestTimeout(COBSDKInternal::REQUEST_TIMEOUT_IN_MILLIS); }
};

// Whether a socket holds the datagram port on 127.0.0.1.
inline bool DatagramPortTaken(unsigned short port)
{
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool taken = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
    close(probe);
    return taken;
}

// Discovery on a loopback port that no one holds yet, while it lives.
class LoopbackDiscovery
{
public:
    LoopbackDiscovery()
        : m_address(CServerDiscovery::GetDiscoveryAddress()), m_port(CServerDiscovery::GetDiscoveryPort())
    {
        const int probe = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
        close(probe);
        port = ntohs(address.sin_port);
        CServerDiscovery::SetDiscoveryAddress("127.0.0.1", port);
    }
    ~LoopbackDiscovery() { CServerDiscovery::SetDiscoveryAddress(m_address.c_str(), m_port); }

    unsigned short port = 0;

private:
    std::string m_address;
    unsigned short m_port;
};

// Queues the notice that a connection made by discovery queues, so that the
// next ProcessData sends the registrations again on this connection.
inline void QueueReregistration(COBSDKInternal& core)
{
    CSmartPointer<MessageIntf> notice;
    CEmptyMessage::Create(&notice, OBSDK_MSG_REREGISTER_WITH_SERVER);
    CSmartPointer<MessageBufferIntf> buffer;
    notice->Serialize(&buffer);
    core.QueueData(buffer);
}

// A queued message of that id and no content.
inline void QueueMessage(COBSDKInternal& core, int32_t id)
{
    CSmartPointer<MessageIntf> message;
    CEmptyMessage::Create(&message, id);
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    core.QueueData(buffer);
}

} // namespace BoardServiceTest
