#include "FSSDKServer.h"

#include <utility>

namespace FSSDK {

namespace {

Server::Starter& starter()
{
    static Server::Starter routine;
    return routine;
}

} // namespace

Server* Server::s_instance = nullptr;

void Server::Start()
{
    if (s_instance)
        return;
    s_instance = new Server;
    if (starter())
        starter()();
}

bool Server::IsStarted()
{
    return s_instance != nullptr;
}

void Server::SetStarter(Starter routine)
{
    starter() = std::move(routine);
}

void Server::ResetForTesting()
{
    delete s_instance;
    s_instance = nullptr;
}

} // namespace FSSDK
