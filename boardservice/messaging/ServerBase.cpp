#include "ServerBase.h"

#include <cstring>

CServerBase::CServerBase(const unsigned char* handshake)
{
    if (handshake) {
        m_handshake.reset(new unsigned char[16]);
        memcpy(m_handshake.get(), handshake, 16);
    }
}

CServerBase::~CServerBase() = default;

const unsigned char* CServerBase::GetHandshakeString()
{
    return m_handshake.get();
}

void CServerRecord::Initialize(CServerBase* server, CServerSocket* socket, bool published)
{
    m_server = server;
    m_socket = socket;
    m_published = published;
}
