/*
 * Ties an endpoint object to its socket and two queues, which are set and cleared together under
 * m_lock. Sends go through the outgoing queue while that lock is held; a blocking request also
 * registers with the incoming queue and then waits under m_requestLock alone.
 */
#include "ConnectedObjectBase.h"

#include "BlockingMessageBase.h"
#include "IncomingMessageQueueIntf.h"
#include "MessageConstants.h"
#include "OutgoingMessageQueueIntf.h"

CConnectedObjectBase::~CConnectedObjectBase() = default;

void CConnectedObjectBase::SetConnectionState(COutgoingMessageQueueIntf* outgoing, CIncomingMessageQueueIntf* incoming,
                                              MessagingSocketIntf* socket)
{
    {
        CCriticalSectionProtectScope scope(&m_lock);
        m_socket = socket;
        m_outgoing = outgoing;
        m_incoming = incoming;
    }
    if (socket)
        OnConnected();
    else
        OnDisconnected();
}

bool CConnectedObjectBase::IsConnected()
{
    CCriticalSectionProtectScope scope(&m_lock);
    return m_socket && m_outgoing && m_incoming;
}

void CConnectedObjectBase::GetSocket(CSmartPointer<MessagingSocketIntf>* out)
{
    CCriticalSectionProtectScope scope(&m_lock);
    *out = m_socket;
}

void CConnectedObjectBase::TransmitMessage(MessageIntf* message)
{
    // Held across the queue call, so once a disconnect has cleared the pointers no send is still
    // using the old outgoing queue.
    CCriticalSectionProtectScope scope(&m_lock);
    if (m_socket && m_outgoing)
        m_outgoing->OnSendMessage(m_socket, message);
}

void CConnectedObjectBase::TransmitBlockingMessage(MessageIntf* request, CSmartPointer<MessageBufferIntf>* response,
                                                   uint32_t timeoutMs)
{
    CCriticalSectionProtectScope oneAtATime(&m_requestLock);
    CIncomingMessageQueueIntf* incoming;
    {
        CCriticalSectionProtectScope scope(&m_lock);
        incoming = m_incoming;
    }
    auto* blocking = dynamic_cast<CBlockingRequestMessageBase*>(request);
    // The null tests come first: a null request gives a null cast, so GetMessageType is never
    // called on it.
    if (!incoming || !blocking || request->GetMessageType() != CMessageConstants::MESSAGE_TYPE_BLOCKING_REQUEST)
        return;
    // Through the same queue as received data: the request is watched
    // before any answer to it can be matched.
    incoming->MonitorBlockingRequest(request);
    TransmitMessage(request);
    blocking->GetResponse(response, timeoutMs);
    // Runs whether or not an answer came, so a timed-out request does not stay monitored.
    incoming->ClearBlockingRequest(request);
}
