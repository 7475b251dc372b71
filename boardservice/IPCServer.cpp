#include "IPCServer.h"

#include "IPCChannel.h"
#include "IPCClientStub.h"

#include "SocketBase.h"

#include <array>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

std::mutex& starterLock()
{
    static std::mutex lock;
    return lock;
}

CIPCServer::EndpointStarter& starter()
{
    static CIPCServer::EndpointStarter current;
    return current;
}

std::array<unsigned char, 16> HandshakeOf(HWND handle)
{
    std::array<unsigned char, 16> handshake;
    ConvertHWNDToHandshake(handle, handshake.data());
    return handshake;
}

// Every endpoint listens on the loopback address on a port the system
// picks, and is published.
void Register(CServerBase* server)
{
    connManager_G.RegisterServer(server, true, 0, CSocketBase::LOCALHOST_ADDRESS, true, true);
}

// The port comes from the endpoint's own listening socket: an answer to a
// discovery query could come from any local program.
void RecordPort(const unsigned char* handshake)
{
    CIPCClient::WriteServerPortToPreference(handshake, connManager_G.GetServerPort(handshake));
}

// Closes the connections of an endpoint that goes, once no receiver can be
// called any more.
void SilenceAndClose(CIPCReceiverLink* link)
{
    std::vector<CSmartPointer<ConnectedObjectIntf>> stubs;
    link->Silence(&stubs);
    for (ConnectedObjectIntf* stub : stubs)
        connManager_G.RemoveConnection(stub);
}

} // namespace

CIPC_Server::CIPC_Server(const unsigned char* handshake, IIPCEventInterface* receiver)
    : CServerBase(handshake), m_link(new CIPCReceiverLink(receiver))
{
    Register(this);
}

CIPC_Server::~CIPC_Server()
{
    connManager_G.UnregisterServer(this);
    SilenceAndClose(m_link);
}

void CIPC_Server::OnCreateClientStub(int, CSmartPointer<ConnectedObjectIntf>* out)
{
    MakeIPCClientStub(m_link, out);
}

CIPCServer::CIPCServer(HWND handle, IIPCEventInterface* target) : m_handle(handle), m_target(target)
{
    ConvertHWNDToHandshake(handle, m_handshake);
    EndpointStarter start;
    {
        std::lock_guard<std::mutex> guard(starterLock());
        start = starter();
    }
    if (start)
        m_close = start(handle, target);
    else
        Open();
}

CIPCServer::CIPCServer(const unsigned char* handshake, IIPCEventInterface* target) : m_target(target)
{
    memset(m_handshake, 0, sizeof m_handshake);
    if (handshake)
        memcpy(m_handshake, handshake, sizeof m_handshake);
    Open();
}

void CIPCServer::Open()
{
    m_server.reset(new CIPC_Server(m_handshake, m_target));
    RecordPort(m_handshake);
}

CIPCServer::~CIPCServer()
{
    m_server.reset();
    if (m_close)
        m_close();
}

void CIPCServer::SetEndpointStarter(EndpointStarter newStarter)
{
    std::lock_guard<std::mutex> guard(starterLock());
    starter() = std::move(newStarter);
}

IIPCServerInterface::IIPCServerInterface(HWND handle)
    : CServerBase(HandshakeOf(handle).data()), m_link(new CIPCReceiverLink(this))
{
    GetHandshakeString(handle);
    Register(this);
    RecordPort(m_handshakeCopy);
}

IIPCServerInterface::~IIPCServerInterface()
{
    connManager_G.UnregisterServer(this);
    SilenceAndClose(m_link);
}

const unsigned char* IIPCServerInterface::GetHandshakeString(HWND handle)
{
    ConvertHWNDToHandshake(handle, m_handshakeCopy);
    return m_handshakeCopy;
}

void IIPCServerInterface::OnCreateClientStub(int, CSmartPointer<ConnectedObjectIntf>* out)
{
    MakeIPCClientStub(m_link, out);
}
