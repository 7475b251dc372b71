// The socket I/O thread of a connection manager: it serves up to 61 framed
// sockets with one wait, writes what their connected objects queue and cuts
// what arrives into frames for the incoming queue. A socket that fails, or
// whose peer closes, is removed and its close reported.
#pragma once

#include "MessageBuffer.h"
#include "MessagingSocketIntf.h"
#include "OutgoingMessageQueueIntf.h"
#include "SCriticalSection.h"
#include "SmartPointer.h"
#include "ThreadBase.h"

#include <deque>
#include <vector>

class CConnectionManager;
class MessageIntf;

// One queued send: the socket and the serialized message, a reference each.
class CSendQueueItem
{
public:
    CSendQueueItem(MessagingSocketIntf* socket, MessageBufferIntf* buffer) : m_socket(socket), m_buffer(buffer) {}
    virtual ~CSendQueueItem() = default;
    CSendQueueItem(const CSendQueueItem&) = default;
    CSendQueueItem& operator=(const CSendQueueItem&) = default;

    void GetItemData(CSmartPointer<MessagingSocketIntf>* socket, CSmartPointer<MessageBufferIntf>* buffer) const;
    MessagingSocketIntf* GetSocket() const { return m_socket; }

private:
    CSmartPointer<MessagingSocketIntf> m_socket;
    CSmartPointer<MessageBufferIntf> m_buffer;
};

class CSocketIOThread : public CThreadBase, public COutgoingMessageQueueIntf
{
public:
    static constexpr unsigned MAX_SOCKETS = 61;
    // Wait errors in a row that the thread outlives.
    static constexpr int MAX_WAIT_ERRORS = 4;

    explicit CSocketIOThread(CConnectionManager* manager);
    // Stops and joins the thread, reports the close of every socket still
    // served and drops the queued sends.
    ~CSocketIOThread() override;

    // False when the thread already serves MAX_SOCKETS sockets.
    bool AddSocket(MessagingSocketIntf* socket);
    // Drops the socket's queued sends and reports its close; false when the
    // socket was not served.
    bool RemoveSocket(MessagingSocketIntf* socket);
    bool IsContained(MessagingSocketIntf* socket);
    unsigned GetNumberOfSockets();
    void RemoveSendQueueItemsForSocket(CSmartPointer<MessagingSocketIntf>& socket);

    void OnSendMessage(MessagingSocketIntf* socket, MessageIntf* message) override;
    void Run() override;

    CConnectionManager* GetConnectionManager() const { return m_manager; }

private:
    // Rebuilds the table and the wait list from the served sockets.
    unsigned RebuildWaitList(tagLINUX_EVENT_HANDLE** handles,
                             std::vector<CSmartPointer<MessagingSocketIntf>>& table);
    void SendQueuedMessages();
    void ServeSocket(MessagingSocketIntf* socket);

    CConnectionManager* const m_manager;
    CSCriticalSection m_socketsLock;
    std::vector<CSmartPointer<MessagingSocketIntf>> m_sockets;
    CWaitEvent m_socketsChanged{false};
    CSCriticalSection m_sendLock;
    std::deque<CSendQueueItem> m_sendQueue;
    CWaitEvent m_sendEvent{false};
};
