// The base of every endpoint object: it holds its socket and the two queues
// of the connection manager that serves it, sends messages through the I/O
// thread and waits for the answers of blocking requests.
#pragma once

#include "ConnectedObjectIntf.h"
#include "SCriticalSection.h"

class CConnectedObjectBase : public ConnectedObjectIntf
{
public:
    CConnectedObjectBase() = default;
    ~CConnectedObjectBase() override;

    // Runs OnConnected when a socket is set, OnDisconnected when it is null,
    // outside the object's lock.
    void SetConnectionState(COutgoingMessageQueueIntf* outgoing, CIncomingMessageQueueIntf* incoming,
                            MessagingSocketIntf* socket) override;
    bool IsConnected() override;
    void GetSocket(CSmartPointer<MessagingSocketIntf>* out) override;
    // Returns at once; the bytes go out on the I/O thread. Dropped without a
    // report when not connected.
    void TransmitMessage(MessageIntf* message) override;
    // One blocking request of this object at a time; the others wait for it.
    // The wait holds a lock of its own, not the object's, so that a close of
    // the object is processed meanwhile. Made on the incoming-queue thread,
    // a request can only end by its time-out.
    void TransmitBlockingMessage(MessageIntf* request, CSmartPointer<MessageBufferIntf>* response,
                                 uint32_t timeoutMs) override;
    void OnConnected() override {}
    void OnDisconnected() override {}

protected:
    CSCriticalSection m_lock;
    CSmartPointer<MessagingSocketIntf> m_socket;
    COutgoingMessageQueueIntf* m_outgoing = nullptr;
    CIncomingMessageQueueIntf* m_incoming = nullptr;

private:
    CSCriticalSection m_requestLock;
};
