// The WebSocket side of Tallix::Daemon: upgrades at the start of a request,
// frames on upgraded connections, and the events they make.
#include "daemon.h"

#include "server.h"
#include "websocketsupport.h"

namespace Tallix {

bool Daemon::OfferUpgrade(ClientPtr& client, Lock& clientLock, bool& more, bool& result)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    if (!c.webSocket_ || p.in_start >= p.in_end)
        return false;
    const unsigned char* bytes = p.in_octetStream;
    std::vector<boost::shared_ptr<WSData>> events;
    int consumed = 0;
    const ServerPtr server = c.server_.lock();
    const Server::UpgradeCheck check = server ? server->GetUpgradeCheck() : Server::UpgradeCheck();
    switch (c.webSocket_->Upgrade(bytes + p.in_start, p.in_end - p.in_start, consumed, events, check)) {
    case WebSocketSupport::NotWebSocket:
        return false;
    case WebSocketSupport::NeedMore:
        more = true;
        return true;
    case WebSocketSupport::Refused:
        // Answered like any refused request, before anything is switched.
        p.in_start += consumed;
        p.in_headStarted = std::chrono::steady_clock::time_point();
        if (!RefuseRequest(client, clientLock, StatusCodes::Forbidden))
            result = false;
        more = true;
        return true;
    case WebSocketSupport::Taken:
        break;
    }
    p.in_start += consumed;
    p.in_headStarted = std::chrono::steady_clock::time_point();
    more = true;
    RaiseWebSocketEvents(client, clientLock, events);
    return true;
}

void Daemon::ReadFrames(ClientPtr& client, Lock& clientLock)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    std::vector<boost::shared_ptr<WSData>> events;
    const unsigned char* bytes = p.in_octetStream;
    if (p.in_end > p.in_start)
        c.webSocket_->readWebSocket(events, c.socket_, reinterpret_cast<const char*>(bytes + p.in_start),
                                    p.in_end - p.in_start);
    p.in_start = p.in_end;
    RaiseWebSocketEvents(client, clientLock, events);
}

void Daemon::RaiseWebSocketEvents(ClientPtr& client, Lock& clientLock,
                                  std::vector<boost::shared_ptr<WSData>>& events)
{
    ServerPtr server = client->server_.lock();
    if (!server || events.empty())
        return;
    clientLock.unlock();
    for (boost::shared_ptr<WSData>& event : events)
        m_Marshaller->Marshal_ServerWebSocketMessage(server->WSDataReceived, server, client, event);
    clientLock.lock();
}

void Daemon::FlushWebSocket(ClientPtr& client, Lock& clientLock)
{
    const boost::shared_ptr<WebSocketSupport> support = client->webSocket_;
    if (!support || !support->IsUpgraded())
        return;
    if (support->WantsWrite())
        support->Flush();
    if (support->Finished() && client->socket_ != -1) {
        WriteLine(Server::Log::Information, U16(u"8 CloseClient: threadPos = {0}, WebSocket closed"),
                  {icu::Formattable(m_ThreadPos)});
        CloseClient(client, clientLock, SocketExceptions::NoMoreData);
    }
}

void Daemon::AnnounceChannelsClosed(Client* client)
{
    if (!client || !client->webSocket_ || client->destroying_ || !m_Marshaller)
        return;
    ServerPtr server = client->server_.lock();
    if (!server)
        return;
    ClientPtr owned;
    try {
        owned = client->shared_from_this();
    } catch (const boost::bad_weak_ptr&) {
        return;
    }
    for (const auto& channel : client->webSocket_->TakeChannels()) {
        boost::shared_ptr<WSData> event(new WSData);
        event->Channel = channel.first;
        event->Kind = WSData::Closed;
        event->Url = channel.second;
        m_Marshaller->Marshal_ServerWebSocketMessage(server->WSDataReceived, server, owned, event);
    }
}

} // namespace Tallix
