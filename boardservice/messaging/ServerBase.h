// A server of the messaging library: its 16-byte handshake, which it sends
// first on every accepted connection, and the endpoint object it makes for
// each client that registers. Servers belong to their registrants, which
// unregister them before destroying them.
#pragma once

#include "ConnectedObjectIntf.h"
#include "SmartPointer.h"

#include <memory>

class CServerSocket;

class CServerBase
{
public:
    // Keeps a copy of the 16 bytes; none for null.
    explicit CServerBase(const unsigned char* handshake);
    virtual ~CServerBase();
    CServerBase(const CServerBase&) = delete;
    CServerBase& operator=(const CServerBase&) = delete;

    virtual const unsigned char* GetHandshakeString();
    // The endpoint for a new client, or null to refuse it. Called on the
    // listening thread.
    virtual void OnCreateClientStub(int registrationId, CSmartPointer<ConnectedObjectIntf>* out) = 0;

private:
    std::unique_ptr<unsigned char[]> m_handshake;
};

// One registered server as the listening thread keeps it: the server, its
// listening socket (owned by the listening thread) and whether it is
// published.
class CServerRecord
{
public:
    CServerRecord() = default;
    virtual ~CServerRecord() = default;
    CServerRecord(const CServerRecord&) = default;
    CServerRecord& operator=(const CServerRecord&) = default;

    void Initialize(CServerBase* server, CServerSocket* socket, bool published);
    CServerBase* GetServer() const { return m_server; }
    CServerSocket* GetServerSocket() const { return m_socket; }
    bool IsPublished() const { return m_published; }
    void setPublished(bool published) { m_published = published; }

private:
    CServerBase* m_server = nullptr;
    CServerSocket* m_socket = nullptr;
    bool m_published = false;
};
