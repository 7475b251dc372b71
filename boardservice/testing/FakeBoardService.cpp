#include "FakeBoardService.h"

#include "BoardSettingsMessage.h"

#include "ExceptionBase.h"
#include "MessageConstants.h"
#include "OBSDKInternal.h"
#include "ServerDiscovery.h"
#include "SocketBase.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Frames of a client that claim more are not a board service's peer.
const uint32_t kLongestFrame = 16u * 1024 * 1024;

uint32_t BigEndian(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

void PutBigEndian(std::vector<char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(value >> shift));
}

// A port free on 127.0.0.1 for datagrams, at the time of asking.
unsigned short FreeUdpPort()
{
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    unsigned short port = 0;
    if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0)
        close(probe);
    return port;
}

} // namespace

int32_t FakeBoardService::Message::Int32At(size_t offset) const
{
    if (offset + 4 > content.size())
        return 0;
    return int32_t(BigEndian(content.data() + offset));
}

namespace {

// How often a service without the discovery port tries to take it.
const int kRetakeIntervalMs = 300;

} // namespace

FakeBoardService::FakeBoardService(bool start, Discovery discovery) : m_discovery(discovery)
{
    memcpy(m_handshake, COBSDKInternal::OBSDKGUID, sizeof m_handshake);
    m_answers[8] = {};
    m_answers[16] = {0, 0, 0, 0};
    m_previousAddress = CServerDiscovery::GetDiscoveryAddress();
    m_previousPort = CServerDiscovery::GetDiscoveryPort();
    m_discoveryPort = m_previousPort;
    if (m_discovery == Discovery::OwnLoopbackPort) {
        m_discoveryPort = FreeUdpPort();
        CServerDiscovery::SetDiscoveryAddress(CSocketBase::LOCALHOST_ADDRESS, m_discoveryPort);
    }
    if (start)
        Start();
}

FakeBoardService::~FakeBoardService()
{
    Stop();
    if (m_discovery == Discovery::OwnLoopbackPort)
        CServerDiscovery::SetDiscoveryAddress(m_previousAddress.c_str(), m_previousPort);
}

bool FakeBoardService::Start()
{
    if (m_running)
        return true;
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 8) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        pipe2(m_wake, O_CLOEXEC) != 0) {
        if (m_listener >= 0)
            close(m_listener);
        m_listener = -1;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_port = ntohs(address.sin_port);
        m_clientSeen = false;
    }
    try {
        m_publisher.reset(new CServerPublisherSocket(this, CSocketBase::LOCALHOST_ADDRESS));
        m_publisher->BroadcastServerPort(COBSDKInternal::OBSDKGUID, m_port);
    } catch (const CExceptionBase&) {
        // Found by nobody, but connectable.
        m_publisher.reset();
    }
    m_running = true;
    m_thread = std::thread(&FakeBoardService::Serve, this);
    return true;
}

void FakeBoardService::Stop()
{
    if (!m_running)
        return;
    const char stop = 1;
    (void)!write(m_wake[1], &stop, 1);
    m_thread.join();
    m_running = false;
    CloseClients();
    m_publisher.reset();
    close(m_listener);
    m_listener = -1;
    close(m_wake[0]);
    close(m_wake[1]);
    m_wake[0] = m_wake[1] = -1;
    std::lock_guard<std::mutex> lock(m_lock);
    m_port = 0;
}

bool FakeBoardService::Restart()
{
    Stop();
    return Start();
}

unsigned short FakeBoardService::Port() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_port;
}

unsigned short FakeBoardService::GetServicePort(const unsigned char* handshake)
{
    if (!handshake || memcmp(handshake, COBSDKInternal::OBSDKGUID, 16) != 0)
        return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    return m_port;
}

void FakeBoardService::CloseClients()
{
    std::lock_guard<std::mutex> writing(m_writeLock);
    std::lock_guard<std::mutex> lock(m_lock);
    for (Client& client : m_clients)
        close(client.socket);
    m_clients.clear();
}

// On a plain loopback address whoever binds the discovery port first
// answers there. A client's finder may hold it when the service starts; the
// service then takes it as soon as it is free and, till then, announces
// itself to whoever holds it, so that every client finds it in the end.
bool FakeBoardService::PublisherHoldsDiscoveryPort() const
{
    if (!m_publisher || m_publisher->IsMulticast())
        return true;
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    if (getsockname(m_publisher->GetNativeSocket(), reinterpret_cast<sockaddr*>(&bound), &size) != 0)
        return true;
    return ntohs(bound.sin_port) == CServerDiscovery::GetDiscoveryPort() || CServerDiscovery::GetDiscoveryPort() == 0;
}

void FakeBoardService::RetakeDiscoveryPort()
{
    try {
        std::unique_ptr<CServerPublisherSocket> again(new CServerPublisherSocket(this, CSocketBase::LOCALHOST_ADDRESS));
        m_publisher.swap(again);
    } catch (const CExceptionBase&) {
    }
    if (m_publisher && !PublisherHoldsDiscoveryPort())
        m_publisher->BroadcastServerPort(COBSDKInternal::OBSDKGUID, m_port);
}

void FakeBoardService::Serve()
{
    auto lastRetake = std::chrono::steady_clock::now();
    for (;;) {
        if (!PublisherHoldsDiscoveryPort() &&
            std::chrono::steady_clock::now() - lastRetake >= std::chrono::milliseconds(kRetakeIntervalMs)) {
            RetakeDiscoveryPort();
            lastRetake = std::chrono::steady_clock::now();
        }
        std::vector<pollfd> waiting;
        waiting.push_back({m_wake[0], POLLIN, 0});
        waiting.push_back({m_listener, POLLIN, 0});
        const int publisher = m_publisher ? m_publisher->GetNativeSocket() : -1;
        waiting.push_back({publisher, POLLIN, 0});
        std::vector<int> sockets;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            for (const Client& client : m_clients) {
                waiting.push_back({client.socket, POLLIN, 0});
                sockets.push_back(client.socket);
            }
        }
        const int wait = PublisherHoldsDiscoveryPort() ? -1 : kRetakeIntervalMs;
        if (poll(waiting.data(), waiting.size(), wait) < 0 && errno != EINTR)
            return;
        if (waiting[0].revents)
            return;
        if (waiting[1].revents & POLLIN)
            Accept();
        if (waiting[2].revents & POLLIN) {
            try {
                m_publisher->ProcessQuery();
            } catch (const CExceptionBase&) {
            }
        }
        for (size_t index = 0; index < sockets.size(); ++index) {
            if (!waiting[3 + index].revents)
                continue;
            std::unique_lock<std::mutex> lock(m_lock);
            auto it = std::find_if(m_clients.begin(), m_clients.end(),
                                   [&](const Client& client) { return client.socket == sockets[index]; });
            if (it == m_clients.end())
                continue;
            Client client = *it;
            lock.unlock();
            const bool open = ReadFrom(client);
            lock.lock();
            it = std::find_if(m_clients.begin(), m_clients.end(),
                              [&](const Client& kept) { return kept.socket == client.socket; });
            if (it == m_clients.end())
                continue;
            if (open) {
                it->pending = std::move(client.pending);
                continue;
            }
            // Closed only while no one writes to it.
            lock.unlock();
            std::lock_guard<std::mutex> writing(m_writeLock);
            lock.lock();
            it = std::find_if(m_clients.begin(), m_clients.end(),
                              [&](const Client& kept) { return kept.socket == client.socket; });
            if (it == m_clients.end())
                continue;
            close(it->socket);
            m_clients.erase(it);
        }
    }
}

void FakeBoardService::Accept()
{
    const int socket = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0)
        return;
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    unsigned char handshake[16];
    {
        std::lock_guard<std::mutex> lock(m_lock);
        memcpy(handshake, m_handshake, sizeof handshake);
    }
    bool sent;
    {
        std::lock_guard<std::mutex> writing(m_writeLock);
        sent = WriteTo(socket, std::vector<char>(handshake, handshake + sizeof handshake));
    }
    if (!sent) {
        close(socket);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_clients.push_back(Client{socket, ++m_accepted, {}});
        m_clientSeen = true;
    }
    m_changed.notify_all();
}

bool FakeBoardService::ReadFrom(Client& client)
{
    char chunk[65536];
    const ssize_t got = recv(client.socket, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    if (got <= 0)
        return false;
    client.pending.insert(client.pending.end(), chunk, chunk + got);
    size_t used = 0;
    while (client.pending.size() - used >= 4) {
        const uint32_t length = BigEndian(client.pending.data() + used);
        if (length > kLongestFrame)
            return false;
        if (client.pending.size() - used - 4 < length)
            break;
        const auto start = client.pending.begin() + long(used) + 4;
        OnFrame(client, std::vector<char>(start, start + long(length)));
        used += 4 + length;
    }
    client.pending.erase(client.pending.begin(), client.pending.begin() + long(used));
    return true;
}

void FakeBoardService::OnFrame(const Client& client, const std::vector<char>& frame)
{
    Message message{0, 0, 0, {}, client.number};
    size_t header = 5;
    if (frame.size() >= 5) {
        message.id = int32_t(BigEndian(frame.data()));
        message.type = uint8_t(frame[4]);
        const bool blocking = message.type == CMessageConstants::MESSAGE_TYPE_BLOCKING_REQUEST ||
                              message.type == CMessageConstants::MESSAGE_TYPE_BLOCKING_RESPONSE;
        if (blocking && frame.size() >= 9) {
            message.blockingId = BigEndian(frame.data() + 5);
            header = 9;
        }
        message.content.assign(frame.begin() + long(header), frame.end());
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_messages.push_back(message);
    }
    m_changed.notify_all();
    if (message.type == CMessageConstants::MESSAGE_TYPE_BLOCKING_REQUEST)
        Answer(client, message);
}

void FakeBoardService::Answer(const Client& client, const Message& request)
{
    std::vector<char> content;
    // Wraps, as any id a client sends may be the largest.
    int32_t id = static_cast<int32_t>(static_cast<uint32_t>(request.id) + 1u);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto answer = m_answers.find(request.id);
        if (m_answering == Answering::Silent || answer == m_answers.end())
            return;
        content = answer->second;
        if (m_answering == Answering::WrongIds)
            id = request.id + 3;
    }
    std::vector<char> frame;
    PutBigEndian(frame, uint32_t(9 + content.size()));
    PutBigEndian(frame, uint32_t(id));
    frame.push_back(char(CMessageConstants::MESSAGE_TYPE_BLOCKING_RESPONSE));
    PutBigEndian(frame, request.blockingId);
    frame.insert(frame.end(), content.begin(), content.end());
    std::lock_guard<std::mutex> writing(m_writeLock);
    WriteTo(client.socket, frame);
}

bool FakeBoardService::WriteTo(int socket, const std::vector<char>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t wrote = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        sent += size_t(wrote);
    }
    return true;
}

void FakeBoardService::SetAnswer(int32_t requestId, const std::vector<char>& content)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_answers[requestId] = content;
}

void FakeBoardService::ClearAnswer(int32_t requestId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_answers.erase(requestId);
}

void FakeBoardService::SetAnswering(Answering answering)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_answering = answering;
}

void FakeBoardService::SetHandshake(const unsigned char* handshake)
{
    std::lock_guard<std::mutex> lock(m_lock);
    memcpy(m_handshake, handshake, sizeof m_handshake);
}

std::vector<FakeBoardService::Message> FakeBoardService::WaitForMessages(size_t count,
                                                                         std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait_for(lock, timeout, [&] { return m_messages.size() >= count; });
    return m_messages;
}

std::vector<FakeBoardService::Message> FakeBoardService::Messages()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_messages;
}

std::vector<FakeBoardService::Message> FakeBoardService::WaitForMessagesOfId(int32_t id, size_t count,
                                                                             std::chrono::milliseconds timeout)
{
    std::vector<Message> found;
    auto collect = [&] {
        found.clear();
        for (const Message& message : m_messages)
            if (message.id == id)
                found.push_back(message);
        return found.size() >= count;
    };
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait_for(lock, timeout, collect);
    collect();
    return found;
}

void FakeBoardService::ClearMessages()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_messages.clear();
}

std::vector<int32_t> FakeBoardService::IdsOf(const std::vector<Message>& messages, int client)
{
    std::vector<int32_t> ids;
    for (const Message& message : messages)
        if (client == 0 || message.client == client)
            ids.push_back(message.id);
    return ids;
}

std::vector<char> FakeBoardService::BoardSettingsContent(const OBSDKBoardSettingsList& boards)
{
    std::vector<char> bytes(static_cast<size_t>(BoardPayload::BoardSettingsSize(boards)));
    char* cursor = bytes.data();
    BoardPayload::WriteBoardSettings(&cursor, boards);
    bytes.resize(static_cast<size_t>(cursor - bytes.data()));
    return bytes;
}

bool FakeBoardService::Send(int32_t id, const std::vector<char>& content)
{
    return Send(0, id, content);
}

bool FakeBoardService::Send(int client, int32_t id, const std::vector<char>& content)
{
    std::vector<char> frame;
    PutBigEndian(frame, uint32_t(5 + content.size()));
    PutBigEndian(frame, uint32_t(id));
    frame.push_back(char(CMessageConstants::MESSAGE_TYPE_ASYNC));
    frame.insert(frame.end(), content.begin(), content.end());
    return SendRawTo(client, frame);
}

bool FakeBoardService::SendRaw(const std::vector<char>& bytes)
{
    return SendRawTo(0, bytes);
}

bool FakeBoardService::SendRaw(int client, const std::vector<char>& bytes)
{
    return SendRawTo(client, bytes);
}

bool FakeBoardService::SendRawTo(int number, const std::vector<char>& bytes)
{
    // Held throughout, so that no socket is closed while it is written.
    std::lock_guard<std::mutex> writing(m_writeLock);
    std::vector<int> sockets;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const Client& client : m_clients)
            if (number == 0 || client.number == number)
                sockets.push_back(client.socket);
    }
    bool sent = !sockets.empty();
    for (int socket : sockets)
        sent = WriteTo(socket, bytes) && sent;
    return sent;
}

bool FakeBoardService::WaitForClient(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] { return m_clientSeen; });
}

bool FakeBoardService::WaitForRegistrations(size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] {
        return size_t(std::count_if(m_messages.begin(), m_messages.end(),
                                    [](const Message& message) { return message.id == 1; })) >= count;
    });
}
