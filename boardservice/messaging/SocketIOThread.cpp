#include "SocketIOThread.h"

#include "ErrorLogger.h"
#include "ExceptionBase.h"
#include "MessageIntf.h"
#include "SocketEvent.h"

#include <algorithm>

void CSendQueueItem::GetItemData(CSmartPointer<MessagingSocketIntf>* socket,
                                 CSmartPointer<MessageBufferIntf>* buffer) const
{
    if (socket)
        *socket = m_socket;
    if (buffer)
        *buffer = m_buffer;
}

CSocketIOThread::CSocketIOThread(CConnectionManager* manager) : m_manager(manager) {}

CSocketIOThread::~CSocketIOThread()
{
    Stop();
    Join();
    std::vector<CSmartPointer<MessagingSocketIntf>> served;
    {
        CCriticalSectionProtectScope sockets(&m_socketsLock);
        CCriticalSectionProtectScope sends(&m_sendLock);
        m_sendQueue.clear();
        served.swap(m_sockets);
    }
    for (MessagingSocketIntf* socket : served)
        socket->OnClosed();
}

bool CSocketIOThread::AddSocket(MessagingSocketIntf* socket)
{
    if (!socket)
        return false;
    CCriticalSectionProtectScope scope(&m_socketsLock);
    if (m_sockets.size() >= MAX_SOCKETS)
        return false;
    // A socket joins with its write interest down, so that an idle socket
    // does not wake the wait; a send that would block raises it again.
    if (CSocketEvent* event = socket->GetSocketEvent())
        event->SetWriteInterest(false);
    m_sockets.push_back(socket);
    m_socketsChanged.Set();
    return true;
}

bool CSocketIOThread::RemoveSocket(MessagingSocketIntf* socket)
{
    CSmartPointer<MessagingSocketIntf> removed;
    {
        CCriticalSectionProtectScope scope(&m_socketsLock);
        auto it = std::find_if(m_sockets.begin(), m_sockets.end(),
                               [socket](const CSmartPointer<MessagingSocketIntf>& s) { return s.Get() == socket; });
        if (it == m_sockets.end())
            return false;
        removed = *it;
        RemoveSendQueueItemsForSocket(removed);
        m_sockets.erase(it);
        m_socketsChanged.Set();
    }
    removed->OnClosed();
    return true;
}

bool CSocketIOThread::IsContained(MessagingSocketIntf* socket)
{
    CCriticalSectionProtectScope scope(&m_socketsLock);
    return std::any_of(m_sockets.begin(), m_sockets.end(),
                       [socket](const CSmartPointer<MessagingSocketIntf>& s) { return s.Get() == socket; });
}

unsigned CSocketIOThread::GetNumberOfSockets()
{
    CCriticalSectionProtectScope scope(&m_socketsLock);
    return static_cast<unsigned>(m_sockets.size());
}

void CSocketIOThread::RemoveSendQueueItemsForSocket(CSmartPointer<MessagingSocketIntf>& socket)
{
    CCriticalSectionProtectScope scope(&m_sendLock);
    m_sendQueue.erase(std::remove_if(m_sendQueue.begin(), m_sendQueue.end(),
                                     [&socket](const CSendQueueItem& item) { return item.GetSocket() == socket.Get(); }),
                      m_sendQueue.end());
}

void CSocketIOThread::OnSendMessage(MessagingSocketIntf* socket, MessageIntf* message)
{
    if (!socket || !message)
        return;
    // Serialized here, on the sender's thread: the I/O thread only moves bytes.
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    CCriticalSectionProtectScope scope(&m_sendLock);
    m_sendQueue.emplace_back(socket, buffer);
    m_sendEvent.Set();
}

unsigned CSocketIOThread::RebuildWaitList(tagLINUX_EVENT_HANDLE** handles,
                                          std::vector<CSmartPointer<MessagingSocketIntf>>& table)
{
    CCriticalSectionProtectScope scope(&m_socketsLock);
    table.clear();
    for (MessagingSocketIntf* socket : m_sockets) {
        CSocketEvent* event = socket->GetSocketEvent();
        if (!event || !event->GetNativeEvent())
            continue;
        handles[3 + table.size()] = event->GetNativeEvent();
        table.push_back(socket);
    }
    m_socketsChanged.Reset();
    return 3 + static_cast<unsigned>(table.size());
}

void CSocketIOThread::SendQueuedMessages()
{
    CCriticalSectionProtectScope sockets(&m_socketsLock);
    CCriticalSectionProtectScope sends(&m_sendLock);
    while (!m_sendQueue.empty()) {
        CSmartPointer<MessagingSocketIntf> socket;
        CSmartPointer<MessageBufferIntf> buffer;
        m_sendQueue.front().GetItemData(&socket, &buffer);
        m_sendQueue.pop_front();
        try {
            socket->SendMoreData(buffer);
        } catch (CExceptionBase& error) {
            error.PrintDebugTrace();
            RemoveSocket(socket);
        }
    }
    m_sendEvent.Reset();
}

void CSocketIOThread::ServeSocket(MessagingSocketIntf* socket)
{
    // A socket removed since the wait list was built is no longer served.
    if (!IsContained(socket))
        return;
    const unsigned char mask = socket->GetSocketEvent()->GetEventMask();
    // A failed socket is closed like one whose peer hung up.
    if (mask & (CSocketEvent::CLOSE_EVENT | CSocketEvent::ERROR_EVENT)) {
        RemoveSocket(socket);
        return;
    }
    try {
        if (mask & CSocketEvent::READ_EVENT)
            socket->ReadMoreData();
        if (mask & CSocketEvent::WRITE_EVENT)
            socket->SendMoreData(nullptr);
    } catch (CExceptionBase& error) {
        error.PrintDebugTrace();
        RemoveSocket(socket);
    }
}

void CSocketIOThread::Run()
{
    tagLINUX_EVENT_HANDLE* handles[3 + MAX_SOCKETS] = {};
    handles[0] = GetStopEvent()->GetNativeEvent();
    handles[1] = m_socketsChanged.GetNativeEvent();
    handles[2] = m_sendEvent.GetNativeEvent();
    std::vector<CSmartPointer<MessagingSocketIntf>> table;
    unsigned count = 3;
    int errors = 0;
    for (;;) {
        const int index = WaitForEvents(handles, count, INFINITE_WAIT);
        if (index < 0) {
            LogError("CSocketIOThread::Run(): Timed out or an error occured in CThreadBase::WaitForEvents (error %d).  "
                     "Stopping thread.",
                     index);
            if (++errors > MAX_WAIT_ERRORS)
                break;
            continue;
        }
        if (index == 0)
            break;
        if (index == 1)
            count = RebuildWaitList(handles, table);
        else if (index == 2)
            SendQueuedMessages();
        else if (static_cast<unsigned>(index - 3) < table.size())
            ServeSocket(table[static_cast<unsigned>(index - 3)]);
    }
    table.clear();
}
