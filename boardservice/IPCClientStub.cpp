#include "IPCClientStub.h"

#include "IPCMessage.h"

#include "MessageUtils.h"

#include <algorithm>

bool CIPCReceiverLink::Deliver(unsigned int message, int* values, int count)
{
    CCriticalSectionProtectScope scope(&m_lock);
    if (!m_receiver)
        return false;
    // Counts below 1 carry no values: the form without them.
    if (count > 0 && values)
        m_receiver->OnIPCMessageReceived(message, values, count);
    else
        m_receiver->OnIPCMessageReceived(message);
    return true;
}

void CIPCReceiverLink::AddStub(ConnectedObjectIntf* stub)
{
    CCriticalSectionProtectScope scope(&m_lock);
    m_stubs.push_back(stub);
}

void CIPCReceiverLink::RemoveStub(ConnectedObjectIntf* stub)
{
    CSmartPointer<ConnectedObjectIntf> removed;
    {
        CCriticalSectionProtectScope scope(&m_lock);
        auto it = std::find_if(m_stubs.begin(), m_stubs.end(),
                               [stub](const CSmartPointer<ConnectedObjectIntf>& s) { return s.Get() == stub; });
        if (it == m_stubs.end())
            return;
        removed = *it;
        m_stubs.erase(it);
    }
}

void CIPCReceiverLink::Silence(std::vector<CSmartPointer<ConnectedObjectIntf>>* stubs)
{
    CCriticalSectionProtectScope scope(&m_lock);
    m_receiver = nullptr;
    stubs->swap(m_stubs);
}

void CIPC_ClientStub::OnMessageReceived(MessageBufferIntf* buffer)
{
    switch (CMessageUtils::DecodeMessageID(buffer)) {
    case CIPCMessage::MESSAGE_ID:
        ProcessMessage(buffer);
        break;
    case CIPCACKRequestMessage::MESSAGE_ID:
        ProcessACKRequestMessage(buffer);
        break;
    default:
        break;
    }
}

void CIPC_ClientStub::ProcessMessage(MessageBufferIntf* buffer)
{
    CSmartPointer<CIPCMessage> message = new CIPCMessage;
    if (!message->Deserialize(buffer))
        return;
    CIPCMessageContent& content = message->Content();
    m_link->Deliver(content.GetMessageNumber(), content.GetValues(), content.GetCount());
}

void CIPC_ClientStub::ProcessACKRequestMessage(MessageBufferIntf* buffer)
{
    CSmartPointer<CIPCACKRequestMessage> request = new CIPCACKRequestMessage;
    if (!request->Deserialize(buffer))
        return;
    CIPCMessageContent& content = request->Content();
    // A gone endpoint acknowledges nothing.
    if (!m_link->Deliver(content.GetMessageNumber(), content.GetValues(), content.GetCount()))
        return;
    CSmartPointer<MessageIntf> answer = new CIPCACKResponseMessage(request->GetBlockingID());
    TransmitMessage(answer);
}

void CIPC_ClientStub::OnDisconnected()
{
    m_link->RemoveStub(this);
}

void MakeIPCClientStub(CIPCReceiverLink* link, CSmartPointer<ConnectedObjectIntf>* out)
{
    CSmartPointer<ConnectedObjectIntf> stub = new CIPC_ClientStub(link);
    link->AddStub(stub);
    *out = stub;
}
