#include "FSSDKServer.h"

#include "APIServer.h"

#include <cstdlib>
#include <mutex>

namespace FSSDK {

boost::shared_ptr<CAPIServer> m_pAPIServer;
FairMutex Server::lastDocumentLock;

namespace {

std::mutex& serverLock()
{
    static std::mutex lock;
    return lock;
}

int& firstPort()
{
    static int port = CAPIServer::DefaultPort;
    return port;
}

boost::shared_ptr<CAPIServer> current()
{
    std::lock_guard<std::mutex> hold(serverLock());
    return m_pAPIServer;
}

boost::shared_ptr<CAPIServer> replace(const boost::shared_ptr<CAPIServer>& next)
{
    std::lock_guard<std::mutex> hold(serverLock());
    boost::shared_ptr<CAPIServer> previous = m_pAPIServer;
    m_pAPIServer = next;
    return previous;
}

// The daemon threads must be gone before the statics they use are.
void stopAtExit()
{
    if (const boost::shared_ptr<CAPIServer> server = replace(boost::shared_ptr<CAPIServer>()))
        server->Stop();
}

} // namespace

boost::shared_ptr<CAPIServer> Server::Current()
{
    return current();
}

bool Server::Start()
{
    BeginStart();
    return FinishStart();
}

void Server::BeginStart()
{
    const boost::shared_ptr<CAPIServer> server(new CAPIServer(firstPort()));
    // An earlier server would keep its port and its handlers would stay
    // registered in place of the new ones.
    if (const boost::shared_ptr<CAPIServer> previous = replace(server))
        previous->Stop();
    server->BeginStart();
}

bool Server::FinishStart()
{
    const boost::shared_ptr<CAPIServer> server = current();
    const bool started = server && server->FinishStart();
    // Registered once the start has ended, when the statics a running server
    // uses (its daemon's too) exist, so that the exit handler runs before
    // they are destroyed.
    static const bool stopsAtExit = std::atexit(stopAtExit) == 0;
    (void)stopsAtExit;
    return started;
}

void Server::Stop()
{
    if (const boost::shared_ptr<CAPIServer> server = current())
        server->Stop();
}

int Server::GetPort()
{
    const boost::shared_ptr<CAPIServer> server = current();
    return server ? server->GetPort() : -1;
}

bool Server::IsStarted()
{
    return current() != nullptr;
}

void Server::SetFirstPortForTesting(int port)
{
    firstPort() = port;
}

void Server::ResetForTesting()
{
    stopAtExit();
}

} // namespace FSSDK
