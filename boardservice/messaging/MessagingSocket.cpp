/*
 * Carries frames between a non-blocking socket and the incoming queue. Reading drains the socket
 * and hands each finished frame to the queue together with the connected object; sending feeds the
 * pending buffers one by one to the writer until the socket would block. The lock guards just the
 * queue and object pointers, while the reader, the writer and the pending list rely on being used
 * by one thread at a time. The timed full reads and writes bypass the framing, so they must not be
 * mixed into a frame that is partly moved.
 */
#include "MessagingSocket.h"

#include "ClientSockets.h"
#include "ConnectedObjectIntf.h"
#include "ErrorLogger.h"
#include "ExceptionBase.h"
#include "IncomingMessageQueueIntf.h"
#include "ThreadBase.h"

#include <poll.h>

#include <cerrno>

void CMessagingSocket::CreateClient(CSmartPointer<MessagingSocketIntf>* out, const char* host, unsigned short port,
                                    int family, int type, int protocol, bool noDelay)
{
    *out = nullptr;
    CClientSockets* socket = nullptr;
    try {
        socket = new CClientSockets(family, type, protocol, noDelay);
        socket->Connect(host, port);
    } catch (CExceptionBase& error) {
        // No wrapper owns the socket yet, so it is freed here; the pointer is still null if the
        // constructor threw.
        error.PrintDebugTrace();
        delete socket;
        return;
    }
    CSmartPointer<MessagingSocketIntf> wrapper = new CMessagingSocket(socket);
    if (wrapper->GetNativeSocket() != -1)
        *out = wrapper;
}

void CMessagingSocket::CreateWrapper(CSmartPointer<MessagingSocketIntf>* out, int descriptor)
{
    *out = nullptr;
    if (descriptor == -1)
        return;
    *out = new CMessagingSocket(new CSocketBase(descriptor));
}

CMessagingSocket::CMessagingSocket(CSocketBase* socket) : m_socket(socket)
{
    // The loops in ReadMoreData and SendMoreData return when the socket would block; on a blocking
    // socket they would hang instead.
    m_socket->SetNonBlockingMode();
    CMessageBufferReader::Create(&m_reader);
    CMessageBufferWriter::Create(&m_writer);
}

CMessagingSocket::~CMessagingSocket() = default;

void CMessagingSocket::SetConnectedObject(ConnectedObjectIntf* object)
{
    CCriticalSectionProtectScope scope(&m_lock);
    m_object = object;
}

void CMessagingSocket::SetEventQueue(CIncomingMessageQueueIntf* queue)
{
    CCriticalSectionProtectScope scope(&m_lock);
    m_queue = queue;
}

CSocketEvent* CMessagingSocket::GetSocketEvent()
{
    return m_socket->GetSocketEvent();
}

int CMessagingSocket::GetNativeSocket()
{
    return m_socket ? m_socket->GetNativeSocket() : -1;
}

// Runs until the socket has nothing more to give, so one call may deliver several frames. A closed
// connection or socket error leaves the loop as an exception from the reader.
void CMessagingSocket::ReadMoreData()
{
    for (;;) {
        if (m_reader->Process(m_socket.get()) == MessageBufferProcessorIntf::PROCESS_WOULD_BLOCK)
            return;
        if (!m_reader->HasMessageBeenProcessed())
            continue;
        CSmartPointer<MessageBufferIntf> buffer;
        m_reader->GetMessageBuffer(&buffer);
        // The buffer is fetched first, because Reset drops the reader's hold on it.
        m_reader->Reset();
        CIncomingMessageQueueIntf* queue;
        CSmartPointer<ConnectedObjectIntf> object;
        {
            CCriticalSectionProtectScope scope(&m_lock);
            queue = m_queue;
            object = m_object;
        }
        // Called after the lock is released, with the local pointer holding the object. A frame
        // that arrives while the queue or object is unset is dropped.
        if (queue && object)
            queue->OnReceivedMessage(object, buffer);
    }
}

// Null adds nothing and just continues with what is pending.
void CMessagingSocket::SendMoreData(MessageBufferIntf* buffer)
{
    if (buffer)
        m_pending.push_back(buffer);
    for (;;) {
        // An idle writer counts as processed too, so the first buffer is loaded by the same path
        // as the later ones.
        if (m_writer->HasMessageBeenProcessed()) {
            m_writer->Reset();
            if (m_pending.empty())
                return;
            m_writer->SetMessageBuffer(m_pending.front());
            m_pending.pop_front();
        }
        // A partly written frame stays in the writer, and the next call resumes it before any
        // newer buffer, which keeps the frames whole and in order.
        if (m_writer->Process(m_socket.get()) == MessageBufferProcessorIntf::PROCESS_WOULD_BLOCK)
            return;
    }
}

void CMessagingSocket::OnClosed()
{
    CIncomingMessageQueueIntf* queue;
    CSmartPointer<ConnectedObjectIntf> object;
    {
        CCriticalSectionProtectScope scope(&m_lock);
        queue = m_queue;
        object = m_object;
        // Cleared under the lock, so a repeated call finds no object and the close is not queued
        // twice.
        m_object = nullptr;
    }
    if (queue && object)
        queue->OnDisconnected(object);
}

unsigned char CMessagingSocket::WaitFor(int interest, uint32_t timeoutMs)
{
    tagLINUX_EVENT_HANDLE handle;
    handle.descriptor = m_socket->GetNativeSocket();
    handle.interest = interest;
    tagLINUX_EVENT_HANDLE* handles[] = {&handle};
    // A timeout and a failed wait both give 0, which the callers treat as failure.
    if (CThreadBase::WaitForEvents(handles, 1, timeoutMs) != 0)
        return 0;
    return CSocketEvent::MaskFromPollBits(handle.reported);
}

// The timeout applies to each wait, not to the whole read: with 1000 ms, 3 bytes that arrive one
// at a time may take almost 3 seconds. On false, the buffer may already hold some of the bytes.
bool CMessagingSocket::ReadFully(char* buffer, uint32_t length, uint32_t timeoutMs)
{
    if (length == 0)
        return true;
    if (!GetSocketEvent() || !GetSocketEvent()->GetNativeEvent())
        return false;
    uint32_t got = 0;
    while (got < length) {
        const unsigned char mask = WaitFor(POLLIN | POLLPRI | POLLERR | POLLHUP, timeoutMs);
        if (mask == 0 || (mask & (CSocketEvent::ERROR_EVENT | CSocketEvent::CLOSE_EVENT)))
            return false;
        if (!(mask & CSocketEvent::READ_EVENT))
            continue;
        int result;
        do {
            result = m_socket->Read(buffer + got, static_cast<int>(length - got));
        } while (result < 0 && errno == EINTR);
        // A wake-up without data counts as 0 bytes and leads to another wait, whereas a real
        // result of 0 means the peer has closed.
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            result = 0;
        else if (result < 0) {
            LogError("CMessagingSocket::ReadFully: Error reading from socket.");
            return false;
        } else if (result == 0)
            return false;
        got += static_cast<uint32_t>(result);
    }
    return true;
}

bool CMessagingSocket::WriteFully(const char* buffer, uint32_t length, uint32_t timeoutMs)
{
    if (length > 0 && GetNativeSocket() == -1)
        return false;
    uint32_t sent = 0;
    // Writes first and waits only once the socket is full, so the timeout does not matter while
    // the bytes are being taken. On false, part of the data may already have been sent.
    while (sent < length) {
        int result;
        do {
            result = m_socket->Write(buffer + sent, static_cast<int>(length - sent));
        } while (result < 0 && errno == EINTR);
        if (result > 0) {
            sent += static_cast<uint32_t>(result);
            continue;
        }
        if (result == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            LogError("CMessagingSocket::WriteFully: Error writting to socket");
            return false;
        }
        for (;;) {
            const unsigned char mask = WaitFor(POLLOUT | POLLERR | POLLHUP, timeoutMs);
            if (mask == 0 || (mask & (CSocketEvent::ERROR_EVENT | CSocketEvent::CLOSE_EVENT)))
                return false;
            if (mask & CSocketEvent::WRITE_EVENT)
                break;
        }
    }
    return true;
}
