// A board service for tests and development: it answers discovery for the
// service's identifier (and announces itself when it starts), listens on
// 127.0.0.1 on a port of its own choosing, sends the handshake to every
// client it accepts and keeps every message they send. It answers blocking
// requests from a table of answers by request id, sends events, and can
// fall silent, answer with wrong ids, send another handshake or restart.
// It stops by itself when it goes.
//
// Made for tests, it moves discovery to a loopback port of its own while it
// lives (so that nothing multicasts) and puts the setting back afterwards.
#pragma once

#include "BoardSettingsMessage.h"
#include "ServerPublisherSocket.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeBoardService : public CServerPublisherCallbackIntf
{
public:
    struct Message {
        int32_t id;
        uint8_t type;
        // Of a blocking request; 0 for the other kinds.
        uint32_t blockingId;
        std::vector<char> content;
        // Which connection sent it: 1 for the first accepted, and so on.
        int client;

        // The big-endian 32-bit value at a content offset.
        int32_t Int32At(size_t offset) const;
    };

    enum class Answering {
        // With the request's blocking id and id + 1.
        Normally,
        // Not at all.
        Silent,
        // With the request's blocking id and another message id.
        WrongIds
    };

    enum class Discovery {
        // A free loopback port, set as the process's discovery address.
        OwnLoopbackPort,
        // Whatever the process's discovery address is.
        CurrentSetting
    };

    // start false: discovery is set up, but the service starts with Start.
    explicit FakeBoardService(bool start = true, Discovery discovery = Discovery::OwnLoopbackPort);
    ~FakeBoardService() override;
    FakeBoardService(const FakeBoardService&) = delete;
    FakeBoardService& operator=(const FakeBoardService&) = delete;

    // Listens on a new port, answers discovery and announces the port.
    bool Start();
    // Closes every connection, the listening and the discovery sockets.
    void Stop();
    // Stop, then Start: clients see the connection close and the service
    // come back on another port.
    bool Restart();
    unsigned short Port() const;
    unsigned short DiscoveryPort() const { return m_discoveryPort; }

    // The content of the answer to the request id (the answer's id is the
    // request's plus one). Flush (8) and board status (16, no boards) are
    // answered from the start; requests without an answer get none.
    void SetAnswer(int32_t requestId, const std::vector<char>& content);
    void ClearAnswer(int32_t requestId);
    void SetAnswering(Answering answering);
    // The 16 bytes sent to new clients; the service's identifier at first.
    void SetHandshake(const unsigned char* handshake);

    // Waits, at most for the timeout, until at least count messages arrived;
    // answers what arrived by then.
    std::vector<Message> WaitForMessages(size_t count, std::chrono::milliseconds timeout);
    std::vector<Message> Messages();
    // The messages of one id, after waiting up to the timeout for count.
    std::vector<Message> WaitForMessagesOfId(int32_t id, size_t count, std::chrono::milliseconds timeout);
    void ClearMessages();
    // The ids of messages, of one connection (1 the first) or, with 0, all.
    static std::vector<int32_t> IdsOf(const std::vector<Message>& messages, int client = 0);
    // The content of a settings message or answer holding the boards.
    static std::vector<char> BoardSettingsContent(const OBSDKBoardSettingsList& boards);
    // An asynchronous message to every client; false without a client.
    bool Send(int32_t id, const std::vector<char>& content);
    // The same to one connection (1 the first) or, with 0, to every one, as
    // a service sends events only to the clients that asked for them; false
    // without such a client.
    bool Send(int client, int32_t id, const std::vector<char>& content);
    // Bytes as they are, to every client.
    bool SendRaw(const std::vector<char>& bytes);
    // The same to one connection (0 every one), in one write: many frames
    // at once, as a service sends a burst.
    bool SendRaw(int client, const std::vector<char>& bytes);
    // True once a client has connected since the service started.
    bool WaitForClient(std::chrono::milliseconds timeout);
    // True once count registrations (message 1) have arrived in all.
    bool WaitForRegistrations(size_t count, std::chrono::milliseconds timeout);

    unsigned short GetServicePort(const unsigned char* handshake) override;

private:
    struct Client {
        int socket;
        int number;
        std::vector<char> pending;
    };

    void Serve();
    bool PublisherHoldsDiscoveryPort() const;
    // A new publisher, which may get the port now; an announcement otherwise.
    void RetakeDiscoveryPort();
    void Accept();
    // False when the client closed or sent what cannot be a frame.
    bool ReadFrom(Client& client);
    void OnFrame(const Client& client, const std::vector<char>& frame);
    void Answer(const Client& client, const Message& request);
    // With the write lock held.
    bool WriteTo(int socket, const std::vector<char>& bytes);
    bool SendRawTo(int client, const std::vector<char>& bytes);
    void CloseClients();

    const Discovery m_discovery;
    std::string m_previousAddress;
    unsigned short m_previousPort = 0;
    unsigned short m_discoveryPort = 0;

    int m_listener = -1;
    unsigned short m_port = 0;
    std::unique_ptr<CServerPublisherSocket> m_publisher;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    bool m_running = false;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Client> m_clients;
    int m_accepted = 0;
    bool m_clientSeen = false;
    std::vector<Message> m_messages;
    std::map<int32_t, std::vector<char>> m_answers;
    Answering m_answering = Answering::Normally;
    unsigned char m_handshake[16];
    // Writes to the clients, from the service's thread and the test's.
    std::mutex m_writeLock;
};
