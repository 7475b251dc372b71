// The receiving side of the window-message channel: one stub per accepted
// connection hands each message to the endpoint's receiver through a link
// that the endpoint silences when it goes, and acknowledges sent messages.
#pragma once

#include "IPCEventInterface.h"

#include "ConnectedObjectBase.h"
#include "SCriticalSection.h"
#include "SmartPointer.h"

#include <vector>

// What an endpoint shares with its stubs: the receiver, while the endpoint
// lives, and the stubs whose connections are open.
class CIPCReceiverLink : public virtual ObjectIntf
{
public:
    explicit CIPCReceiverLink(IIPCEventInterface* receiver) : m_receiver(receiver) {}

    // Calls the form of the receiver for the count under the link's lock;
    // false when the endpoint is gone.
    bool Deliver(unsigned int message, int* values, int count);
    void AddStub(ConnectedObjectIntf* stub);
    void RemoveStub(ConnectedObjectIntf* stub);
    // No receiver is called any more once this returns (a call under way
    // is waited for); the open stubs are handed out to be closed.
    void Silence(std::vector<CSmartPointer<ConnectedObjectIntf>>* stubs);

private:
    CSCriticalSection m_lock;
    IIPCEventInterface* m_receiver;
    std::vector<CSmartPointer<ConnectedObjectIntf>> m_stubs;
};

class CIPC_ClientStub : public CConnectedObjectBase
{
public:
    explicit CIPC_ClientStub(CIPCReceiverLink* link) : m_link(link) {}

    // Posted messages and sent ones; any other id is ignored.
    void OnMessageReceived(MessageBufferIntf* buffer) override;
    void OnDisconnected() override;

private:
    void ProcessMessage(MessageBufferIntf* buffer);
    void ProcessACKRequestMessage(MessageBufferIntf* buffer);

    CSmartPointer<CIPCReceiverLink> m_link;
};

// The endpoint side of a new client connection.
void MakeIPCClientStub(CIPCReceiverLink* link, CSmartPointer<ConnectedObjectIntf>* out);
