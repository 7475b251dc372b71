// The endpoints of the window-message channel: a program that owns a window
// class name listens on a loopback port the system picks, records the port
// in the user's settings and delivers each message to its receiver.
#pragma once

#include "IPCEventInterface.h"

#include "ServerBase.h"
#include "SmartPointer.h"

#include <functional>
#include <memory>

class CIPCReceiverLink;

// The listening object of an endpoint: registered with the channel's
// connection manager while it lives; makes a stub for every client.
class CIPC_Server : public CServerBase
{
public:
    // Throws the messaging library's exception when it cannot listen.
    CIPC_Server(const unsigned char* handshake, IIPCEventInterface* receiver);
    // Unregisters; the stubs of open connections are silenced and closed.
    ~CIPC_Server() override;

    // The registration id is not looked at.
    void OnCreateClientStub(int registrationId, CSmartPointer<ConnectedObjectIntf>* out) override;

private:
    CSmartPointer<CIPCReceiverLink> m_link;
};

// Makes this process reachable as a pseudo window until it is destroyed.
class CIPCServer
{
public:
    // Opens the endpoint in place of the loopback transport (tests); returns
    // what closes it again (may be empty).
    typedef std::function<std::function<void()>(HWND handle, IIPCEventInterface* target)> EndpointStarter;

    // Listens, and records the listening port under the handle's handshake.
    CIPCServer(HWND handle, IIPCEventInterface* target);
    // The same for a handshake given directly; always the loopback transport.
    CIPCServer(const unsigned char* handshake, IIPCEventInterface* target);
    // Stops listening; the port record stays.
    ~CIPCServer();
    CIPCServer(const CIPCServer&) = delete;
    CIPCServer& operator=(const CIPCServer&) = delete;

    HWND handle() const { return m_handle; }
    IIPCEventInterface* target() const { return m_target; }
    const unsigned char* handshake() const { return m_handshake; }

    // A starter replaces the loopback transport for endpoints made by
    // handle from now on; an empty one brings the loopback transport back.
    static void SetEndpointStarter(EndpointStarter starter);

private:
    void Open();

    HWND m_handle = nullptr;
    IIPCEventInterface* m_target;
    unsigned char m_handshake[16];
    std::unique_ptr<CIPC_Server> m_server;
    std::function<void()> m_close;
};

// For an object that is an endpoint itself: it is the server and the
// receiver of the pseudo window of its handle.
class IIPCServerInterface : public IIPCEventInterface, public CServerBase
{
public:
    explicit IIPCServerInterface(HWND handle);
    // Unregisters and silences the stubs; the port record stays.
    ~IIPCServerInterface() override;

    // Makes and keeps the object's handshake copy of the handle.
    const unsigned char* GetHandshakeString(HWND handle);
    using CServerBase::GetHandshakeString;
    void OnCreateClientStub(int registrationId, CSmartPointer<ConnectedObjectIntf>* out) override;

private:
    unsigned char m_handshakeCopy[16];
    CSmartPointer<CIPCReceiverLink> m_link;
};
