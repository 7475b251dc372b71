// What the tests of connections and discovery share: waiting for a
// condition, an endpoint that records what reaches it and on which thread,
// a server that makes such endpoints, scripted raw TCP and UDP peers on
// 127.0.0.1, and the variable-data messages the tests exchange.
#pragma once

#include "ConnectedObjectBase.h"
#include "ConnectionManager.h"
#include "MessageConstants.h"
#include "MessageUtils.h"
#include "RegistrationMessage.h"
#include "ServerBase.h"
#include "VariableDataMessages.h"

#include "MessagingTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ConnectionTest {

using MessagingTest::Bytes;

const int32_t kNoteId = CMessageConstants::USER_MESSAGE_BASE_ID + 10;
const int32_t kQuestionId = CMessageConstants::USER_MESSAGE_BASE_ID + 11;
const int32_t kAnswerId = CMessageConstants::USER_MESSAGE_BASE_ID + 12;

// Polls until the condition holds or about ten seconds passed.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// An async message carrying one number.
inline CSmartPointer<MessageIntf> Note(int32_t value)
{
    const CVariableData data = CVariableData::Make(value);
    CSmartPointer<MessageIntf> message;
    CVariableDataAsyncMessage::Create(&message, kNoteId, &data);
    return message;
}

// The number of a note, or -1 for anything else.
inline int32_t NoteValue(MessageBufferIntf* buffer)
{
    CSmartPointer<CVariableDataAsyncMessage> note;
    CVariableDataAsyncMessage::Create(&note, kNoteId, nullptr);
    int32_t value = -1;
    if (!note->Deserialize(buffer) || !note->GetVariableData()->GetData(&value))
        return -1;
    return value;
}

inline CSmartPointer<CVariableDataRequestMessage> Question(int32_t value)
{
    const CVariableData data = CVariableData::Make(value);
    CSmartPointer<CVariableDataRequestMessage> request;
    CVariableDataRequestMessage::Create(&request, kQuestionId, kAnswerId, &data);
    return request;
}

// Records what reaches it; may register when connected and answer
// questions with twice their number after a delay.
class RecordingEndpoint : public CConnectedObjectBase
{
public:
    explicit RecordingEndpoint(bool registers = false, int answerDelayMs = -1)
        : registers(registers), answerDelayMs(answerDelayMs)
    {
    }

    void OnMessageReceived(MessageBufferIntf* buffer) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ids.push_back(CMessageUtils::DecodeMessageID(buffer));
            notes.push_back(NoteValue(buffer));
            threads.push_back(std::this_thread::get_id());
        }
        if (answerDelayMs >= 0 && CMessageUtils::DecodeMessageID(buffer) == kQuestionId)
            Answer(buffer);
    }
    void OnConnected() override
    {
        ++connects;
        if (registers) {
            CSmartPointer<MessageIntf> registration;
            CRegistrationMessage::Create(&registration, 1);
            TransmitMessage(registration);
        }
    }
    void OnDisconnected() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        disconnectThreads.push_back(std::this_thread::get_id());
        ++disconnects;
    }

    std::vector<int32_t> Notes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return notes;
    }
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return threads;
    }

    const bool registers;
    const int answerDelayMs;
    std::atomic<int> connects{0};
    std::atomic<int> disconnects{0};
    std::mutex mutex;
    std::vector<int32_t> ids;
    std::vector<int32_t> notes;
    std::vector<std::thread::id> threads;
    std::vector<std::thread::id> disconnectThreads;

private:
    void Answer(MessageBufferIntf* buffer)
    {
        CSmartPointer<CVariableDataRequestMessage> request;
        CVariableDataRequestMessage::Create(&request, kQuestionId, kAnswerId, nullptr);
        int32_t value = 0;
        if (!request->Deserialize(buffer) || !request->GetVariableData()->GetData(&value))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(answerDelayMs));
        const CVariableData data = CVariableData::Make(value * 2);
        CSmartPointer<MessageIntf> answer;
        CVariableDataResponseMessage::Create(&answer, kAnswerId, request->GetBlockingID(), &data);
        TransmitMessage(answer);
    }
};

// Makes a recording endpoint for every client it accepts, or refuses them.
class RecordingServer : public CServerBase
{
public:
    explicit RecordingServer(const unsigned char* handshake, bool accepts = true, int answerDelayMs = -1)
        : CServerBase(handshake), accepts(accepts), answerDelayMs(answerDelayMs)
    {
    }
    void OnCreateClientStub(int registrationId, CSmartPointer<ConnectedObjectIntf>* out) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        registrations.push_back(registrationId);
        if (!accepts)
            return;
        CSmartPointer<RecordingEndpoint> endpoint = new RecordingEndpoint(false, answerDelayMs);
        endpoints.push_back(endpoint);
        *out = endpoint.Get();
    }
    CSmartPointer<RecordingEndpoint> Endpoint(size_t index)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return index < endpoints.size() ? endpoints[index] : CSmartPointer<RecordingEndpoint>();
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return endpoints.size();
    }

    const bool accepts;
    const int answerDelayMs;
    std::mutex mutex;
    std::vector<int> registrations;
    std::vector<CSmartPointer<RecordingEndpoint>> endpoints;
};

inline const unsigned char* Handshake(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

inline sockaddr_in Loopback(unsigned short port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A blocking TCP listener on 127.0.0.1 whose one accepted connection runs
// the script on a thread of its own.
class RawServer
{
public:
    explicit RawServer(std::function<void(int)> script) : m_script(std::move(script))
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 4);
        socklen_t size = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            const int connection = accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                return;
            m_script(connection);
            close(connection);
        });
    }
    ~RawServer()
    {
        shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        close(m_listener);
    }

    unsigned short port = 0;

private:
    int m_listener = -1;
    std::function<void(int)> m_script;
    std::thread m_thread;
};

// A blocking TCP client of 127.0.0.1.
inline int ConnectRaw(unsigned short port)
{
    const int descriptor = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

// Reads exactly length bytes within the time-out; fewer when the peer
// closes first.
inline Bytes ReadRaw(int descriptor, size_t length, int timeoutMs = 10000)
{
    Bytes bytes;
    while (bytes.size() < length) {
        pollfd entry{descriptor, POLLIN, 0};
        if (poll(&entry, 1, timeoutMs) <= 0)
            break;
        char chunk[4096];
        const ssize_t got = recv(descriptor, chunk, std::min(sizeof chunk, length - bytes.size()), 0);
        if (got <= 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

// True when the peer closes (or resets, having left bytes unread) before
// sending anything within the time-out.
inline bool ClosedWithoutData(int descriptor, int timeoutMs = 10000)
{
    pollfd entry{descriptor, POLLIN, 0};
    if (poll(&entry, 1, timeoutMs) <= 0)
        return false;
    char byte;
    const ssize_t got = recv(descriptor, &byte, 1, 0);
    return got == 0 || (got < 0 && errno == ECONNRESET);
}

inline std::string FrameBytes(MessageIntf* message)
{
    return CMessageUtils::EncodeFrame(message);
}

// A UDP socket on 127.0.0.1 (port 0: one of its own).
class UdpPeer
{
public:
    explicit UdpPeer(unsigned short wanted = 0)
    {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address = Loopback(wanted);
        bound = bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        socklen_t size = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~UdpPeer() { close(m_socket); }

    // The next datagram within the time-out; false when none came.
    bool Receive(std::string* datagram, sockaddr_in* from = nullptr, int timeoutMs = 5000)
    {
        pollfd entry{m_socket, POLLIN, 0};
        if (poll(&entry, 1, timeoutMs) <= 0)
            return false;
        char buffer[2048];
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        const ssize_t got = recvfrom(m_socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &size);
        if (got < 0)
            return false;
        datagram->assign(buffer, static_cast<size_t>(got));
        if (from)
            *from = sender;
        return true;
    }
    void Send(const std::string& datagram, const sockaddr_in& to)
    {
        sendto(m_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    void Send(const std::string& datagram, unsigned short toPort) { Send(datagram, Loopback(toPort)); }
    int Native() const { return m_socket; }

    bool bound = false;
    unsigned short port = 0;

private:
    int m_socket = -1;
};

// A UDP port on 127.0.0.1 that nothing holds right now.
inline unsigned short FreeUdpPort()
{
    UdpPeer probe;
    return probe.port;
}

// Whether a socket of this machine is bound to the loopback UDP port. Read
// from the kernel's table rather than tried with a bind of our own: a probe
// holding the port for a moment would push a publisher starting just then
// onto a port of its own.
inline bool UdpLoopbackPortTaken(unsigned short port)
{
    FILE* table = std::fopen("/proc/net/udp", "r");
    if (!table)
        return false;
    char line[512];
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
    bool taken = false;
    while (!taken && std::fgets(line, sizeof line, table)) {
        char local[64] = {};
        if (std::sscanf(line, "%*d: %63s", local) == 1 && std::string(local) == wanted)
            taken = true;
    }
    std::fclose(table);
    return taken;
}

} // namespace ConnectionTest
