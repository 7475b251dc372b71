// The framed socket of a connection: a TCP socket in non-blocking mode with
// its frame reader and writer, the buffers waiting to be written, and the
// connected object and incoming queue that received frames go to. Only the
// I/O thread that serves it reads and writes (before that, the thread
// doing the handshake).
#pragma once

#include "MessageBufferProcessor.h"
#include "MessagingSocketIntf.h"
#include "SCriticalSection.h"
#include "SmartPointer.h"

#include <deque>
#include <memory>

class CSocketBase;

class CMessagingSocket : public MessagingSocketIntf
{
public:
    // Creates and connects a client socket and wraps it; out is null on
    // any failure.
    static void CreateClient(CSmartPointer<MessagingSocketIntf>* out, const char* host, unsigned short port,
                             int family, int type, int protocol, bool noDelay);
    // Wraps an accepted descriptor; out is null for -1.
    static void CreateWrapper(CSmartPointer<MessagingSocketIntf>* out, int descriptor);
    // Wraps a socket of any kind, which it owns from now on.
    explicit CMessagingSocket(CSocketBase* socket);
    ~CMessagingSocket() override;

    void SetConnectedObject(ConnectedObjectIntf* object) override;
    void SetEventQueue(CIncomingMessageQueueIntf* queue) override;
    CSocketEvent* GetSocketEvent() override;
    int GetNativeSocket() override;
    void ReadMoreData() override;
    void SendMoreData(MessageBufferIntf* buffer) override;
    void OnClosed() override;
    bool ReadFully(char* buffer, uint32_t length, uint32_t timeoutMs) override;
    bool WriteFully(const char* buffer, uint32_t length, uint32_t timeoutMs) override;

private:
    // Waits for the socket with only the wanted poll bits, so that a socket
    // that is always writable does not wake a wait for reading.
    unsigned char WaitFor(int interest, uint32_t timeoutMs);

    std::unique_ptr<CSocketBase> m_socket;
    CSCriticalSection m_lock;
    CIncomingMessageQueueIntf* m_queue = nullptr;
    CSmartPointer<ConnectedObjectIntf> m_object;
    CSmartPointer<MessageBufferProcessorIntf> m_reader;
    CSmartPointer<MessageBufferProcessorIntf> m_writer;
    std::deque<CSmartPointer<MessageBufferIntf>> m_pending;
};
