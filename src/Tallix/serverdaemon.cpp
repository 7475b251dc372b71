/*
 * Chooses the daemon a server gets, gives daemons access to the private state of their server and
 * provides the shared timed wait. The accessors are needed because Server befriends this base
 * class, and friendship does not pass to derived classes.
 */
#include "serverdaemon.h"

#include "daemon.h"
#include "replaceable.h"
#include "server.h"

#include <chrono>
#include <mutex>

namespace Tallix {

namespace {

Replaceable<ServerDaemon::Maker>& CurrentMaker()
{
    static Replaceable<ServerDaemon::Maker>* maker = new Replaceable<ServerDaemon::Maker>;
    return *maker;
}

} // namespace

ServerDaemon::~ServerDaemon() = default;

boost::shared_ptr<ServerDaemon> ServerDaemon::Make(boost::shared_ptr<DaemonMarshaller>& marshaller)
{
    const Maker maker = CurrentMaker().Get();
    if (maker)
        return maker(marshaller);
    return boost::shared_ptr<ServerDaemon>(new Daemon(marshaller, nullptr));
}

ServerDaemon::Maker ServerDaemon::SetMaker(Maker maker)
{
    return CurrentMaker().Set(std::move(maker));
}

bool ServerDaemon::BlockUntil(const std::function<int()>& predicate, double seconds, boost::recursive_mutex& mutex,
                              std::condition_variable_any& condition)
{
    // The negated test also turns NaN into 0.001. The upper bound keeps the conversion to clock
    // ticks in range: 1e9 seconds are 1e18 nanoseconds, which fit 64 bits.
    if (!(seconds >= 0.001))
        seconds = 0.001;
    if (seconds > 1e9)
        seconds = 1e9;
    typedef std::chrono::steady_clock Clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));

    // A thread with an event loop keeps running it while it waits, or work queued for that loop
    // would stand still.
    if (DaemonMarshaller::CurrentThreadHasEventLoop()) {
        int result = predicate();
        while (result == 0 && Clock::now() < deadline) {
            DaemonMarshaller::RunEventLoopOnce();
            result = predicate();
        }
        return result == 1;
    }

    // The caller must not hold the mutex already: the wait releases one level, and another would
    // keep other threads from changing what is tested.
    boost::unique_lock<boost::recursive_mutex> guard(mutex);
    for (;;) {
        const int result = predicate();
        if (result != 0)
            return result == 1;
        if (condition.wait_until(guard, deadline) == std::cv_status::timeout)
            return false;
    }
}

boost::recursive_mutex& ServerDaemon::LockOf(Server& server)
{
    return server.lock_;
}

int& ServerDaemon::ListeningSocketOf(Server& server)
{
    return server.listeningSocket_;
}

bool ServerDaemon::ExclusiveOf(const Server& server)
{
    return server.exclusive_;
}

void ServerDaemon::ChangeState(boost::shared_ptr<Server>& server, ServerStates::Enumeration state)
{
    server->ChangeState(state, server);
}

void ServerDaemon::AnnounceState(boost::shared_ptr<Server>& server)
{
    server->AnnounceState(server);
}

} // namespace Tallix
