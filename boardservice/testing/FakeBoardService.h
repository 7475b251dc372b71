// A board service for tests: listens on 127.0.0.1 on a port of its own
// choosing, sends the service's handshake to the one client it accepts,
// keeps every message the client sends, and can send messages back. It
// stops by itself when it goes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class FakeBoardService
{
public:
    struct Message {
        int32_t id;
        uint8_t type;
        std::vector<char> content;

        // The big-endian 32-bit value at a content offset.
        int32_t Int32At(size_t offset) const;
    };

    FakeBoardService();
    ~FakeBoardService();
    FakeBoardService(const FakeBoardService&) = delete;
    FakeBoardService& operator=(const FakeBoardService&) = delete;

    unsigned short Port() const { return m_port; }
    // Waits, at most for the timeout, until at least count messages arrived;
    // answers what arrived by then.
    std::vector<Message> WaitForMessages(size_t count, std::chrono::milliseconds timeout);
    std::vector<Message> Messages();
    // An asynchronous message to the client; false without a client.
    bool Send(int32_t id, const std::vector<char>& content);
    bool WaitForClient(std::chrono::milliseconds timeout);

private:
    void Serve();

    int m_listener;
    int m_client;
    unsigned short m_port;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Message> m_messages;
    bool m_stopping;
};
