// Tallix::ServerDaemon: what a server asks of the daemon thread that opens
// its listening socket, accepts its connections and raises their signals,
// and the wait for a state that servers, connections and messages share.
// A server gets its daemon from the maker set here: the socket engine
// (Tallix::Daemon) unless a test installs a stand-in.
#pragma once

#include "enumerations.h"
#include "marshaller.h"

#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <condition_variable>
#include <functional>

namespace Tallix {

class Server;

class ServerDaemon
{
public:
    typedef std::function<boost::shared_ptr<ServerDaemon>(boost::shared_ptr<DaemonMarshaller>&)> Maker;

    virtual ~ServerDaemon();

    // A new daemon, with no server yet, that raises through the marshaller.
    static boost::shared_ptr<ServerDaemon> Make(boost::shared_ptr<DaemonMarshaller>& marshaller);
    // Installs the maker that Make uses and returns the one it replaces; an
    // empty maker puts back the built-in one.
    static Maker SetMaker(Maker maker);

    // The daemon serves this server from now on (at most one at a time).
    virtual bool Include(boost::shared_ptr<Server>& server) = 0;
    // The daemon stops serving the server when it is the one served.
    virtual void Exclude(Server* server) = 0;
    // The server has closed its listening socket itself: the daemon stops
    // watching it and must not close that descriptor again.
    virtual void ForgetListeningSocket(Server* server) = 0;
    virtual void MonitorPerformance(boost::shared_ptr<NetworkPerformanceMonitor>& monitor) = 0;
    // Starts the thread; returns once it runs.
    virtual void Start() = 0;
    // Forgets the server and every connection at once; the thread ends by
    // itself at its next pass.
    virtual void Abort() = 0;
    virtual bool HasThread() const = 0;
    virtual bool IsOwnThread() const = 0;
    // Waits for the thread to end; the owner calls it only from another
    // thread, and only once the daemon serves nothing.
    virtual void Join() = 0;

    // Waits until `predicate` gives something other than 0 or `seconds`
    // pass (bounded to [0.001, 1e9]). The predicate runs with `mutex` held;
    // `condition` is notified when what it tests changes. True when the
    // predicate gave 1.
    static bool BlockUntil(const std::function<int()>& predicate, double seconds, boost::recursive_mutex& mutex,
                           std::condition_variable_any& condition);

protected:
    // What a daemon reads and changes of the server it serves.
    static boost::recursive_mutex& LockOf(Server& server);
    static int& ListeningSocketOf(Server& server);
    static bool ExclusiveOf(const Server& server);
    // Sets the state, wakes the server's waiters and raises StateChanged;
    // the caller must not hold the server's lock.
    static void ChangeState(boost::shared_ptr<Server>& server, ServerStates::Enumeration state);
    // Wakes the server's waiters and raises StateChanged for a state the
    // caller set under the server's lock, which it no longer holds.
    static void AnnounceState(boost::shared_ptr<Server>& server);
};

} // namespace Tallix
