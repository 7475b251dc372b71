/*
 * Runs the life cycle of a listening server: a start hands the server to a newly made daemon, and
 * a stop takes it away again, either by aborting everything at once or by letting open connections
 * finish. State changes are made under the server's recursive lock, but waiters are woken and
 * signals raised after it is released. A slot may therefore call back into the server, and Start
 * and the orderly stop test the state again after a signal. The process-wide log and the
 * connection settings have locks of their own.
 */
#include "server.h"

#include "bytebuffer.h"
#include "format.h"
#include "serverdaemon.h"

#include <boost/thread/mutex.hpp>

#include <unistd.h>

#include <cstdio>

namespace Tallix {

namespace {

struct LogSettings {
    boost::mutex lock;
    StringBuffer source;
    Server::Log::Enumeration level = Server::Log::None;
};

LogSettings& Settings()
{
    // Never destroyed: a daemon thread may still log while the process ends.
    static LogSettings* settings = new LogSettings;
    return *settings;
}

bool Is(const unsigned short* word, const char16_t* name)
{
    return CompareStringLiterals(word, U16(name), true);
}

} // namespace

// The public reference members are bound here to the private fields, so State or Clients show
// later changes without a call. The two path pointers are taken from the string members, so those
// strings must not be reassigned while the server lives.
Server::Server(bool direct, const unsigned short* certificatePath, const unsigned short* privateKeyPath)
    : listeningSocket_(-1), exclusive_(false), inDaemon_(false), destroying_(false),
      certificatePath_(certificatePath),
      privateKeyPath_(IsEmptyString(certificatePath) ? nullptr : privateKeyPath), state_(ServerStates::Stopped),
      exception_(SocketExceptions::None), marshaller_(new DaemonMarshaller(direct)), Cookies(cookies_),
      Subscriptions(subscriptions_), Callbacks(callbacks_), Url(url_), Address(address_), State(state_),
      Exception(exception_), Tag(tag_), Marshaller(marshaller_), Clients(clients_),
      CertificatePath(certificatePath_), PrivateKeyPath(privateKeyPath_)
{
}

Server::~Server()
{
    // Set first: the owning shared pointer has already expired, so shared_from_this would throw in
    // Self. With the flag set, Self gives an empty pointer and RaiseStateChanged does nothing.
    destroying_ = true;
    Stop(5);
    DropDaemon();
}

void Server::Start(const unsigned short* url, bool exclusive)
{
    Stop(5);
    // Stop returns at once when the state is already Stopped, yet an earlier Stop(2) may have left
    // a daemon that still serves this server.
    DropDaemon();
    {
        Lock guard(lock_);
        url_.reset(new Tallix::Url(url));
        exclusive_ = exclusive;
        state_ = ServerStates::Starting;
    }
    condition_.notify_all();
    const boost::shared_ptr<Server> self = shared_from_this();
    RaiseStateChanged(self);

    boost::shared_ptr<ServerDaemon> daemon;
    {
        Lock guard(lock_);
        // A slot may have stopped the server again.
        if (state_ != ServerStates::Starting || daemon_)
            return;
        daemon = ServerDaemon::Make(marshaller_);
        daemon_ = daemon;
        inDaemon_ = true;
        // Under the lock, so that a concurrent Stop finds the server in the
        // daemon it excludes it from.
        boost::shared_ptr<Server> included = self;
        daemon->Include(included);
        daemon->MonitorPerformance(monitor_);
    }
    // Called without the lock, since it waits for the new thread, which can reach the same lock
    // through LockOf.
    daemon->Start();
}

// Flags combine: 5 closes the socket, leaves the daemon and aborts; 3 closes the socket and
// disconnects the clients in an orderly way. Bit 4 wins over bit 2, as its branch returns.
void Server::Stop(int flags)
{
    Lock guard(lock_);
    if (state_ == ServerStates::Stopped)
        return;
    const boost::shared_ptr<Server> self = Self();
    if (flags & 1)
        LeaveDaemon();

    if (flags & 4) {
        state_ = ServerStates::Stopping;
        guard.unlock();
        condition_.notify_all();
        RaiseStateChanged(self);

        guard.lock();
        // The connections and the daemon are taken under one hold of the lock and aborted after
        // its release, so other threads can take the lock meanwhile.
        const Client::Collection aborted(clients_);
        boost::shared_ptr<ServerDaemon> daemon = daemon_;
        daemon_.reset();
        inDaemon_ = false;
        guard.unlock();
        for (int i = 0; i < aborted.Count; ++i)
            aborted[i]->Abort(false);
        // Dropped without a join: the aborted daemon's thread ends by itself.
        if (daemon)
            daemon->Abort();
        guard.lock();
        Forget(aborted);
        // The aborted daemon closes no socket; without bit 1 it is still open.
        if (listeningSocket_ != -1) {
            close(listeningSocket_);
            listeningSocket_ = -1;
        }
        state_ = ServerStates::Stopped;
        guard.unlock();
        condition_.notify_all();
        RaiseStateChanged(self);
        return;
    }

    if (flags & 2) {
        const Client::Collection open(clients_);
        guard.unlock();
        for (int i = 0; i < open.Count; ++i)
            open[i]->Disconnect(false);
        guard.lock();
    }
    state_ = ServerStates::Stopping;
    subscriptions_.Clear();
    cookies_.Clear();
    guard.unlock();
    condition_.notify_all();
    RaiseStateChanged(self);

    // A slot of StateChanged may have restarted the server or finished the stop meanwhile; the
    // state is then no longer Stopping and this call has nothing left to do.
    guard.lock();
    // With connections left, the daemon ends the stop when it closes the
    // last of them.
    if (state_ != ServerStates::Stopping || clients_.Count != 0)
        return;
    state_ = ServerStates::Stopped;
    guard.unlock();
    condition_.notify_all();
    RaiseStateChanged(self);
    // Joins only if the server has left the daemon. After Stop(2) inDaemon_ is still true, and the
    // daemon stays until the next start or the destructor drops it.
    JoinDaemon();
}

ServerStates::Enumeration Server::BlockUntil(ServerStates::Enumeration state, double seconds)
{
    ServerDaemon::BlockUntil([this, state] { return BlockUntilCheck(state); }, seconds, lock_, condition_);
    // Also reached after a timeout; JoinDaemon tests for itself that the state is Stopped.
    if (state == ServerStates::Stopped)
        JoinDaemon();
    return state_;
}

int Server::BlockUntilCheck(ServerStates::Enumeration state) const
{
    // This test comes first so that waiting for Stopped gives 1 and not -1.
    if (state_ == state)
        return 1;
    if (state_ == ServerStates::Stopped)
        return -1;
    return 0;
}

bool Server::WriteThroughWebSocket(const boost::shared_ptr<Client>& client, const int& channel, StringBuffer& text)
{
    if (!client)
        return false;
    return client->WriteThroughWebSocket(channel, text);
}

bool Server::WriteThroughWebSocket(const boost::shared_ptr<Client>& client, int channel, const WebSocketTextFrame& frame)
{
    if (!client)
        return false;
    return client->WriteThroughWebSocket(channel, frame);
}

void Server::MonitorPerformance(const unsigned short* name)
{
    Lock guard(lock_);
    if (!monitor_)
        monitor_.reset(new NetworkPerformanceMonitor(name));
}

boost::shared_ptr<Server> Server::Self()
{
    if (destroying_)
        return boost::shared_ptr<Server>();
    return shared_from_this();
}

// The inner block releases the lock before waiters wake and slots run. A caller that already held
// the recursive lock would defeat this, as only one level is released.
void Server::ChangeState(ServerStates::Enumeration state, const boost::shared_ptr<Server>& self)
{
    {
        Lock guard(lock_);
        state_ = state;
    }
    AnnounceState(self);
}

void Server::AnnounceState(const boost::shared_ptr<Server>& self)
{
    condition_.notify_all();
    RaiseStateChanged(self);
}

void Server::RaiseStateChanged(const boost::shared_ptr<Server>& self)
{
    if (!self)
        return;
    // Slots take the pointer by reference; each gets its own copy.
    boost::shared_ptr<Server> server = self;
    marshaller_->Marshal_Server(StateChanged, server);
}

void Server::LeaveDaemon()
{
    // -1 stands for no socket, so a repeated call, or the socket test in Stop's abort branch after
    // Stop(5), closes nothing twice. A second close could hit a descriptor number the system has
    // since given to something else.
    if (listeningSocket_ != -1) {
        close(listeningSocket_);
        listeningSocket_ = -1;
        if (daemon_)
            daemon_->ForgetListeningSocket(this);
    }
    if (daemon_)
        daemon_->Exclude(this);
    inDaemon_ = false;
}

void Server::DropDaemon()
{
    Lock guard(lock_);
    if (!daemon_)
        return;
    // Left without a server, its thread ends by itself; it is not joined
    // here since connections it still closes may keep it a while.
    LeaveDaemon();
    daemon_.reset();
}

void Server::JoinDaemon()
{
    boost::shared_ptr<ServerDaemon> daemon;
    {
        Lock guard(lock_);
        // A daemon that still serves this server never ends its thread, and
        // no thread can join itself.
        if (state_ != ServerStates::Stopped || !daemon_ || inDaemon_)
            return;
        if (daemon_->HasThread() && daemon_->IsOwnThread())
            return;
        // The swap under the lock lets one caller take the daemon; a second finds daemon_ empty
        // and returns. The join runs after the release, because the ending thread may still need
        // the lock.
        daemon.swap(daemon_);
    }
    if (daemon->HasThread())
        daemon->Join();
}

// Compares pointers and passes over connections already gone: with clients A, B, C and aborted A,
// C, only B remains. The inner loop ends after a removal because RemoveAt shifts the entries.
void Server::Forget(const Client::Collection& aborted)
{
    for (int i = 0; i < aborted.Count; ++i) {
        for (int j = 0; j < clients_.Count; ++j) {
            if (clients_[j] == aborted[i]) {
                clients_.RemoveAt(j);
                break;
            }
        }
    }
}

void Server::Log::Start(const unsigned short* source, Enumeration level)
{
    LogSettings& settings = Settings();
    boost::mutex::scoped_lock guard(settings.lock);
    settings.source = StringBuffer(source);
    settings.level = level;
}

void Server::Log::Stop()
{
}

Server::Log::Enumeration Server::Log::Level(StringBuffer* source)
{
    LogSettings& settings = Settings();
    boost::mutex::scoped_lock guard(settings.lock);
    if (source)
        *source = settings.source;
    return settings.level;
}

void Server::Log::Write(Enumeration level, const unsigned short* text)
{
    StringBuffer source;
    {
        // The lock covers only the level test and the copy of the source, not the output. With the
        // level at Warning (2), an Information line (3) is dropped because 3 > 2.
        LogSettings& settings = Settings();
        boost::mutex::scoped_lock guard(settings.lock);
        if (level > settings.level)
            return;
        source = settings.source;
    }
    // The text is an argument and not part of the pattern, so braces in it are not taken for
    // placeholders.
    icu::Formattable args[] = {icu::Formattable(source), icu::Formattable(ToString(level)),
                               icu::Formattable(StringBuffer(text))};
    StringBuffer line = MessageFormat(U16(u"{0}: {1}: {2}\n"), args, 3);
    if (line.isBogus())
        return;
    ByteBuffer bytes = UTF16to8(line);
    fwrite(static_cast<const char*>(bytes), 1, bytes.Length, stderr);
}

void Server::Log::Write(Enumeration level, const unsigned short* pattern, const icu::Formattable* arguments,
                        int count)
{
    {
        // Tested before the formatting to spare that work for lines that are switched off; the
        // other Write tests again, so a level lowered in between still drops the line.
        LogSettings& settings = Settings();
        boost::mutex::scoped_lock guard(settings.lock);
        if (level > settings.level)
            return;
    }
    const StringBuffer line = MessageFormat(pattern, arguments, count);
    if (!line.isBogus())
        Write(level, line);
}

Server::Log::Enumeration Server::Log::Parse(const unsigned short* word)
{
    if (Is(word, u"error") || Is(word, u"errors"))
        return Error;
    if (Is(word, u"warning") || Is(word, u"warnings"))
        return Warning;
    if (Is(word, u"information"))
        return Information;
    // An unknown word gives None, which switches the log off when passed to Start.
    return None;
}

StringBuffer Server::Log::ToString(Enumeration level)
{
    // Indexed by the enumeration's value, so the order must follow None = 0 to Information = 3; a
    // new level needs a name here and a wider range test.
    static const char* const names[] = {"None", "Error", "Warning", "Information"};
    if (level < None || level > Information)
        return StringBuffer("##invalid value##");
    return StringBuffer(names[level]);
}

void Server::SetLimits(const ConnectionLimits& limits)
{
    std::lock_guard<std::mutex> hold(settingsLock_);
    limits_ = limits;
}

Server::ConnectionLimits Server::Limits() const
{
    std::lock_guard<std::mutex> hold(settingsLock_);
    return limits_;
}

void Server::SetUpgradeCheck(const UpgradeCheck& check)
{
    std::lock_guard<std::mutex> hold(settingsLock_);
    upgradeCheck_ = check;
}

// Returns a copy, so the caller can run the check without the lock while SetUpgradeCheck installs
// another.
Server::UpgradeCheck Server::GetUpgradeCheck() const
{
    std::lock_guard<std::mutex> hold(settingsLock_);
    return upgradeCheck_;
}

} // namespace Tallix
