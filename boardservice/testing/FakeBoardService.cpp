#include "FakeBoardService.h"

#include "OBSDKInternal.h"
#include "SocketIO.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

uint32_t bigEndian(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

} // namespace

int32_t FakeBoardService::Message::Int32At(size_t offset) const
{
    if (offset + 4 > content.size())
        return 0;
    return int32_t(bigEndian(reinterpret_cast<const unsigned char*>(content.data()) + offset));
}

FakeBoardService::FakeBoardService() : m_listener(-1), m_client(-1), m_port(0), m_stopping(false)
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 1) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread(&FakeBoardService::Serve, this);
}

FakeBoardService::~FakeBoardService()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        if (m_client >= 0)
            shutdown(m_client, SHUT_RDWR);
    }
    if (m_listener >= 0)
        shutdown(m_listener, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    if (m_client >= 0)
        close(m_client);
    if (m_listener >= 0)
        close(m_listener);
}

void FakeBoardService::Serve()
{
    // Polled so that the destructor can stop a service nobody connected to.
    for (;;) {
        pollfd waiting{m_listener, POLLIN, 0};
        const int ready = poll(&waiting, 1, 50);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopping)
                return;
        }
        if (ready > 0)
            break;
    }
    const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_client = client;
        if (m_stopping)
            shutdown(m_client, SHUT_RDWR);
    }
    m_changed.notify_all();
    if (!SocketWriteFully(client, reinterpret_cast<const char*>(COBSDKInternal::OBSDKGUID), 16))
        return;
    for (;;) {
        unsigned char length[4];
        if (!SocketReadFully(client, reinterpret_cast<char*>(length), 4))
            return;
        std::vector<char> buffer(bigEndian(length));
        if (!buffer.empty() && !SocketReadFully(client, buffer.data(), buffer.size()))
            return;
        Message message{0, 0, {}};
        if (buffer.size() >= 5) {
            message.id = int32_t(bigEndian(reinterpret_cast<unsigned char*>(buffer.data())));
            message.type = uint8_t(buffer[4]);
            message.content.assign(buffer.begin() + 5, buffer.end());
        }
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_messages.push_back(message);
        }
        m_changed.notify_all();
    }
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

bool FakeBoardService::WaitForClient(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] { return m_client >= 0; });
}

bool FakeBoardService::Send(int32_t id, const std::vector<char>& content)
{
    std::vector<char> frame;
    const uint32_t size = uint32_t(5 + content.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(char(size >> shift));
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(char(uint32_t(id) >> shift));
    frame.push_back(char(COBSDKInternal::MESSAGE_TYPE_ASYNC));
    frame.insert(frame.end(), content.begin(), content.end());
    std::lock_guard<std::mutex> lock(m_lock);
    return m_client >= 0 && SocketWriteFully(m_client, frame.data(), frame.size());
}
