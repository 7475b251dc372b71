#include "daemon.h"

#include "websocketsupport.h"

#include "server.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace Tallix {

namespace {

// Never destroyed: threads that end after main may still take them.
boost::recursive_mutex& NewLock()
{
    return *new boost::recursive_mutex;
}

std::atomic<int> runningThreads(0);

struct Globals {
    std::mutex lock;
    int lastId = 0;
    boost::shared_ptr<NetworkPerformanceMonitor> perfmon;
    std::map<StringBuffer, ByteBuffer> byteBuffers;
    // The scaled clock: real time since `realAnchor`, times `rate`, after
    // `anchor`.
    double rate = 1.0;
    std::chrono::steady_clock::time_point realAnchor = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point anchor = realAnchor;
};

Globals& Shared()
{
    static Globals* globals = new Globals;
    return *globals;
}

double ClockRate()
{
    Globals& g = Shared();
    std::lock_guard<std::mutex> guard(g.lock);
    return g.rate;
}

// The real time to wait for `left` on the daemons' clock.
std::chrono::microseconds RealWait(std::chrono::microseconds left)
{
    const double rate = ClockRate();
    return std::chrono::microseconds(static_cast<long long>(static_cast<double>(left.count()) / rate));
}

} // namespace

boost::recursive_mutex& Daemon::LinkListMutex = NewLock();
boost::recursive_mutex& Daemon::ByteBufferMutex = NewLock();

Daemon::Daemon(boost::shared_ptr<DaemonMarshaller>& marshaller, Daemon* parent)
    : m_Marshaller(marshaller), m_Clients(MaxClientsPerDaemon), m_ClientPtrs(MaxClientsPerDaemon, nullptr),
      m_Sockets(MaxClientsPerDaemon, -1), m_ClientCount(0), m_SocketCount(0), m_Id(0), m_ServerPtr(nullptr),
      m_ListenSocket(-1), m_AcceptPaused(false), m_Next(nullptr), m_WakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_Ended(false), m_Running(false), m_ThreadPos(0)
{
    boost::unique_lock<boost::recursive_mutex> ring(LinkListMutex);
    {
        Globals& g = Shared();
        std::lock_guard<std::mutex> guard(g.lock);
        m_Id = ++g.lastId;
    }
    // The diagnostic lines show the daemon's identifier as its position.
    m_ThreadPos = m_Id;
    LinkToParent(parent);
}

Daemon::Daemon()
    : m_Clients(MaxClientsPerDaemon), m_ClientPtrs(MaxClientsPerDaemon, nullptr), m_Sockets(MaxClientsPerDaemon, -1),
      m_ClientCount(0), m_SocketCount(0), m_Id(0), m_ServerPtr(nullptr), m_ListenSocket(-1), m_AcceptPaused(false),
      m_Next(nullptr), m_WakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_Ended(false), m_Running(false), m_ThreadPos(0)
{
}

Daemon::~Daemon()
{
    {
        std::lock_guard<std::mutex> guard(m_ThreadLock);
        if (m_Thread.joinable()) {
            // The last owner may be the thread itself, on its way out.
            if (m_Thread.get_id() == std::this_thread::get_id())
                m_Thread.detach();
            else
                m_Thread.join();
        }
    }
    if (m_WakeFd != -1)
        ::close(m_WakeFd);
}

void Daemon::WakeThread()
{
    m_Condition.notify_one();
    if (m_WakeFd != -1) {
        const uint64_t one = 1;
        // A full counter already wakes the thread.
        if (::write(m_WakeFd, &one, sizeof one) < 0) {
        }
    }
}

void Daemon::DrainWakeUps()
{
    uint64_t count = 0;
    if (m_WakeFd != -1 && ::read(m_WakeFd, &count, sizeof count) < 0) {
    }
}

long long Daemon::PassCount() const
{
    return m_PassCount.load();
}

bool Daemon::CanSleepWithoutPasses() const
{
    return m_WakeFd != -1 && m_ServerQuiet && m_ClientCount == 0 && m_ListenSocket != -1;
}

Daemon* Daemon::GetInstance(boost::shared_ptr<DaemonMarshaller>& marshaller, Daemon* parent)
{
    try {
        return new Daemon(marshaller, parent);
    } catch (...) {
        return nullptr;
    }
}

void Daemon::Release(Daemon*& daemon)
{
    delete daemon;
    daemon = nullptr;
}

void Daemon::LoadSocketLibraries()
{
}

void Daemon::LinkToParent(Daemon* parent)
{
    boost::unique_lock<boost::recursive_mutex> ring(LinkListMutex);
    if (!parent) {
        m_Next = this;
        return;
    }
    m_Next = parent->m_Next;
    parent->m_Next = this;
}

void Daemon::Unlink()
{
    boost::unique_lock<boost::recursive_mutex> ring(LinkListMutex);
    if (!m_Next || m_Next == this)
        return;
    Daemon* before = m_Next;
    while (before->m_Next != this)
        before = before->m_Next;
    before->m_Next = m_Next;
    m_Next = nullptr;
}

Daemon* Daemon::Next() const
{
    boost::unique_lock<boost::recursive_mutex> ring(LinkListMutex);
    return m_Next;
}

boost::shared_ptr<Daemon> Daemon::ChooseNextAvailableDaemon(bool& isNew)
{
    boost::unique_lock<boost::recursive_mutex> ring(LinkListMutex);
    isNew = false;
    if (m_ClientCount < MaxClientsPerDaemon)
        return shared_from_this();
    for (Daemon* other = m_Next; other && other != this; other = other->m_Next) {
        if (other->m_ClientCount < MaxClientsPerDaemon) {
            // A daemon of the ring that is being destroyed has left the
            // ring already, so this always finds an owner.
            boost::shared_ptr<Daemon> chosen = other->weak_from_this().lock();
            if (chosen)
                return chosen;
        }
    }
    isNew = true;
    return boost::shared_ptr<Daemon>(new Daemon(m_Marshaller, this));
}

bool Daemon::Include(ServerPtr& server)
{
    Lock guard(m_Mutex);
    m_Server = server;
    m_ServerPtr = server.get();
    WakeThread();
    return true;
}

void Daemon::Exclude(Server* server)
{
    Lock guard(m_Mutex);
    if (!server || server != m_ServerPtr)
        return;
    if (m_ListenSocket != -1)
        closesock(m_ListenSocket);
    m_ListenSocket = -1;
    m_Server.reset();
    m_ServerPtr = nullptr;
    // A sleeping thread would otherwise wait on the closed socket.
    WakeThread();
}

void Daemon::ForgetListeningSocket(Server* server)
{
    Lock guard(m_Mutex);
    if (server && server == m_ServerPtr)
        m_ListenSocket = -1;
    WakeThread();
}

void Daemon::MonitorPerformance(boost::shared_ptr<NetworkPerformanceMonitor>& monitor)
{
    Globals& g = Shared();
    std::lock_guard<std::mutex> guard(g.lock);
    g.perfmon = monitor;
}

boost::shared_ptr<NetworkPerformanceMonitor> Daemon::Monitor()
{
    Globals& g = Shared();
    std::lock_guard<std::mutex> guard(g.lock);
    return g.perfmon;
}

void Daemon::Report(int counter, int amount)
{
    const boost::shared_ptr<NetworkPerformanceMonitor> monitor = Monitor();
    if (monitor)
        monitor->Increment(counter, amount);
}

void Daemon::ReportClosed()
{
    const boost::shared_ptr<NetworkPerformanceMonitor> monitor = Monitor();
    if (monitor)
        monitor->Decrement(14);
}

bool Daemon::Include(ClientPtr& client)
{
    Lock guard(m_Mutex);
    if (m_Ended || m_ClientCount >= MaxClientsPerDaemon)
        return false;
    const int at = m_ClientCount;
    m_Clients[at] = client;
    m_ClientPtrs[at] = client.get();
    m_Sockets[at] = -1;
    ++m_ClientCount;
    WakeThread();
    return true;
}

void Daemon::Exclude(Client* client)
{
    // Raised before the daemon's lock is taken: a slot may call back into
    // the stack.
    AnnounceChannelsClosed(client);
    Lock guard(m_Mutex);
    const int count = m_ClientCount;
    int at = 0;
    while (at < count && m_ClientPtrs[at] != client)
        ++at;
    if (!client || at == count)
        return;
    if (m_Sockets[at] != -1) {
        icu::Formattable number(390);
        Server::Log::Write(Server::Log::Information, U16(u"closesock: threadPos = {0}"), &number, 1);
        closesock(m_Sockets[at]);
        ReportClosed();
        m_Sockets[at] = -1;
        --m_SocketCount;
    }
    for (int i = at; i + 1 < count; ++i) {
        m_Clients[i] = m_Clients[i + 1];
        m_ClientPtrs[i] = m_ClientPtrs[i + 1];
        m_Sockets[i] = m_Sockets[i + 1];
    }
    --m_ClientCount;
    m_Clients[count - 1].reset();
    m_ClientPtrs[count - 1] = nullptr;
    m_Sockets[count - 1] = -1;
    WakeThread();
}

void Daemon::SetSocket(ServerPtr& server, int socket)
{
    Lock guard(m_Mutex);
    if (!server || server.get() != m_ServerPtr || m_Server.expired())
        return;
    if (socket != -1) {
        m_ListenSocket = socket;
    } else if (m_ListenSocket != -1) {
        closesock(m_ListenSocket);
        m_ListenSocket = -1;
        m_Server.reset();
        m_ServerPtr = nullptr;
    }
    WakeThread();
}

void Daemon::SetSocket(ClientPtr& client, int socket)
{
    Lock guard(m_Mutex);
    const int count = m_ClientCount;
    int at = 0;
    while (at < count && (m_ClientPtrs[at] != client.get() || m_Clients[at].lock() != client))
        ++at;
    if (!client || at == count)
        return;
    const int withSocket = m_SocketCount;
    if (m_Sockets[at] == -1 && socket != -1) {
        // Moves up to the end of the entries that have a socket.
        boost::weak_ptr<Client> weak = m_Clients[at];
        for (int i = at; i > withSocket; --i) {
            m_Clients[i] = m_Clients[i - 1];
            m_ClientPtrs[i] = m_ClientPtrs[i - 1];
            m_Sockets[i] = m_Sockets[i - 1];
        }
        m_Clients[withSocket] = weak;
        m_ClientPtrs[withSocket] = client.get();
        m_Sockets[withSocket] = socket;
        ++m_SocketCount;
    } else if (m_Sockets[at] != -1 && socket != -1) {
        m_Sockets[at] = socket;
    } else if (m_Sockets[at] != -1) {
        // Moves behind every other entry; the socket is its owner's to close.
        boost::weak_ptr<Client> weak = m_Clients[at];
        for (int i = at; i + 1 < count; ++i) {
            m_Clients[i] = m_Clients[i + 1];
            m_ClientPtrs[i] = m_ClientPtrs[i + 1];
            m_Sockets[i] = m_Sockets[i + 1];
        }
        m_Clients[count - 1] = weak;
        m_ClientPtrs[count - 1] = client.get();
        m_Sockets[count - 1] = -1;
        --m_SocketCount;
    }
    WakeThread();
}

void Daemon::ResetTables()
{
    std::fill(m_Clients.begin(), m_Clients.end(), boost::weak_ptr<Client>());
    std::fill(m_ClientPtrs.begin(), m_ClientPtrs.end(), nullptr);
    std::fill(m_Sockets.begin(), m_Sockets.end(), -1);
    m_ClientCount = 0;
    m_SocketCount = 0;
}

void Daemon::Abort()
{
    Lock guard(m_Mutex);
    ResetTables();
    m_Server.reset();
    m_ServerPtr = nullptr;
    m_ListenSocket = -1;
    WakeThread();
}

int Daemon::LockClients(ClientPtr* out)
{
    int stored = 0;
    for (int i = 0; i < m_ClientCount; ++i) {
        ClientPtr client = m_Clients[i].lock();
        if (client)
            out[stored++] = client;
    }
    return stored;
}

void Daemon::ReleaseAllClients(ClientPtr* snapshot)
{
    for (int i = 0; i < MaxSockets; ++i)
        snapshot[i].reset();
}

Client* Daemon::ClientAt(int index) const
{
    Lock guard(m_Mutex);
    return index >= 0 && index < m_ClientCount ? m_ClientPtrs[index] : nullptr;
}

int Daemon::SocketAt(int index) const
{
    Lock guard(m_Mutex);
    return index >= 0 && index < m_ClientCount ? m_Sockets[index] : -1;
}

int Daemon::ListenSocket() const
{
    Lock guard(m_Mutex);
    return m_ListenSocket;
}

int Daemon::GenerateDescriptorSets(pollfd* wait, boost::weak_ptr<Client>* clients, int* sockets, int& count)
{
    int highest = 0;
    for (int i = 0; i < m_SocketCount; ++i) {
        const int socket = m_Sockets[i];
        ClientPtr client = socket == -1 ? ClientPtr() : m_Clients[i].lock();
        if (!client)
            continue;
        clients[count] = client;
        sockets[count] = socket;
        wait[count].fd = socket;
        // Readable, and urgent data where the exception set of a select
        // would report it.
        wait[count].events = POLLIN | POLLPRI;
        wait[count].revents = 0;
        {
            // The connection's lock comes before the daemon's: when another
            // thread holds it, writability is watched for, and the handler
            // finds out under the lock whether there is anything to do.
            boost::unique_lock<boost::recursive_mutex> clientLock(client->lock_, boost::try_to_lock);
            if (!clientLock.owns_lock() || client->state_ == ClientStates::Connecting ||
                !client->parseData_.out_messages.empty() ||
                (client->webSocket_ && client->webSocket_->WantsWrite()))
                wait[count].events |= POLLOUT;
        }
        ++count;
        highest = std::max(highest, socket);
    }
    return highest;
}

void Daemon::Start()
{
    Lock guard(m_Mutex);
    {
        std::lock_guard<std::mutex> threadGuard(m_ThreadLock);
        if (m_Thread.joinable())
            m_Thread.detach();
        m_Running = false;
        m_Thread = std::thread(&Daemon::ThreadProc, this, shared_from_this());
    }
    m_Condition.wait(guard, [this] { return m_Running; });
}

bool Daemon::HasThread() const
{
    std::lock_guard<std::mutex> guard(m_ThreadLock);
    return m_Thread.joinable();
}

bool Daemon::IsOwnThread() const
{
    std::lock_guard<std::mutex> guard(m_ThreadLock);
    return m_Thread.joinable() && m_Thread.get_id() == std::this_thread::get_id();
}

void Daemon::Join()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> guard(m_ThreadLock);
        if (!m_Thread.joinable() || m_Thread.get_id() == std::this_thread::get_id())
            return;
        thread.swap(m_Thread);
    }
    thread.join();
}

Daemon::TimePoint Daemon::GetCurrentTime()
{
    const std::chrono::steady_clock::time_point real = std::chrono::steady_clock::now();
    Globals& g = Shared();
    std::lock_guard<std::mutex> guard(g.lock);
    if (g.rate == 1.0)
        return g.anchor + (real - g.realAnchor);
    const std::chrono::duration<double> scaled = (real - g.realAnchor) * g.rate;
    return g.anchor + std::chrono::duration_cast<std::chrono::steady_clock::duration>(scaled);
}

bool Daemon::IsTimeToProcess(const TimePoint& now, const TimePoint& due)
{
    return !(now < due);
}

void Daemon::SetClockRate(double rate)
{
    const TimePoint now = GetCurrentTime();
    Globals& g = Shared();
    std::lock_guard<std::mutex> guard(g.lock);
    // Re-anchored, so the clock never runs backwards.
    g.anchor = now;
    g.realAnchor = std::chrono::steady_clock::now();
    g.rate = rate > 0 ? rate : 1.0;
}

int Daemon::RunningThreads()
{
    return runningThreads;
}

void Daemon::ThreadProc(boost::shared_ptr<Daemon> self)
{
    ++runningThreads;
    ClientPtr snapshot[MaxSockets];
    boost::weak_ptr<Client> watched[MaxSockets];
    int sockets[MaxSockets] = {};
    // One more for the wake-up descriptor.
    pollfd wait[MaxSockets + 1] = {};
    // A server's daemon makes its first housekeeping pass right after the
    // start pause, so that a starting server listens at once rather than a
    // second later (the program's start-up waits for its add-on server).
    bool serving = false;
    {
        Lock guard(m_Mutex);
        serving = m_ServerPtr != nullptr;
    }
    TimePoint due = GetCurrentTime() + (serving ? std::chrono::seconds(0) : std::chrono::seconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        Lock guard(m_Mutex);
        m_Running = true;
        m_Condition.notify_all();
    }
    while (Pass(due, snapshot, watched, sockets, wait)) {
    }
    ReleaseAllClients(snapshot);
    // Dropped last: the daemon may go with it.
    self.reset();
    --runningThreads;
}

bool Daemon::Pass(TimePoint& due, ClientPtr* snapshot, boost::weak_ptr<Client>* watched, int* sockets,
                  pollfd* wait)
{
    // Released after the daemon's lock: the last owner of a server may let
    // go of it here, and its stop takes the server's lock.
    ServerPtr server;
    Lock guard(m_Mutex);
    if (!m_ServerPtr && m_ClientCount == 0) {
        m_Ended = true;
        Unlink();
        return false;
    }
    const TimePoint now = GetCurrentTime();
    if (IsTimeToProcess(now, due)) {
        ++m_PassCount;
        m_ServerQuiet = false;
        server = m_Server.lock();
        m_AcceptPaused = false;
        ProcessServer(server, guard);
        ProcessAllClients(0, snapshot, guard);
        due = now + std::chrono::seconds(1);
        return true;
    }

    int count = 0;
    server = m_Server.lock();
    const bool listening = m_ListenSocket != -1 && server && !m_AcceptPaused;
    if (listening) {
        wait[0].fd = m_ListenSocket;
        wait[0].events = POLLIN;
        wait[0].revents = 0;
        sockets[0] = m_ListenSocket;
        count = 1;
    }
    GenerateDescriptorSets(wait, watched, sockets, count);
    const bool sleeping = listening && CanSleepWithoutPasses();
    const std::chrono::microseconds left = std::chrono::duration_cast<std::chrono::microseconds>(due - now);
    if (count == 0) {
        // Any change of the tables ends the wait early.
        m_Condition.wait_for(guard, RealWait(left));
        return true;
    }
    // Watched weakly during the wait, as the connections are.
    const boost::weak_ptr<Server> watchedServer = server;
    server.reset();
    guard.unlock();

    // The time left until the pass is due, below a second; anything else
    // waits a whole second.
    long long micros = left.count();
    if (micros <= 0 || micros > 999999)
        micros = 1000000;
    const long long real = RealWait(std::chrono::microseconds(micros)).count();
    timespec timeout = {static_cast<time_t>(real / 1000000), static_cast<long>(real % 1000000) * 1000};
    // The wake-up descriptor goes last, after every socket.
    int watchedCount = count;
    if (m_WakeFd != -1) {
        wait[count].fd = m_WakeFd;
        wait[count].events = POLLIN;
        wait[count].revents = 0;
        ++watchedCount;
    }
    const int ready = ppoll(wait, static_cast<nfds_t>(watchedCount), sleeping ? nullptr : &timeout, nullptr);
    if (watchedCount > count && (wait[count].revents & POLLIN)) {
        DrainWakeUps();
        if (sleeping) {
            // Whatever changed gets its pass now.
            Lock relock(m_Mutex);
            m_ServerQuiet = false;
            due = GetCurrentTime();
        }
    } else if (sleeping && ready > 0) {
        // A connection or a socket change: the passes resume from here.
        Lock relock(m_Mutex);
        m_ServerQuiet = false;
        due = GetCurrentTime() + std::chrono::seconds(1);
    }
    if (ready > 0) {
        server = watchedServer.lock();
        for (int slot = 0; slot < count; ++slot)
            snapshot[slot] = watched[slot].lock();
        HandleReady(count, listening, server, snapshot, sockets, wait);
    }
    for (int slot = 0; slot < count; ++slot)
        watched[slot].reset();
    server.reset();
    ReleaseAllClients(snapshot);
    return true;
}

void Daemon::ServingOrder(int count, bool listening, ClientPtr* snapshot, int* order)
{
    const auto readBefore = [&](int a, int b) {
        if (!snapshot[a] || !snapshot[b])
            return snapshot[a] && !snapshot[b];
        return snapshot[a]->lastRead_ < snapshot[b]->lastRead_;
    };
    const int first = listening ? 1 : 0;
    for (int slot = 0; slot < count; ++slot)
        order[slot] = slot;
    std::stable_sort(order + first, order + count, readBefore);
}

void Daemon::HandleReady(int count, bool listening, ServerPtr& server, ClientPtr* snapshot, int* sockets,
                         pollfd* wait)
{
    // New connections are taken first. Then the connection read longest ago
    // comes first, not the first in the tables: one answered at the end of
    // a pass often sends its next request only after the next wait began,
    // and in table order it would then be last again, waiting two passes
    // each time while the others wait one.
    int order[MaxSockets];
    ServingOrder(count, listening, snapshot, order);
    for (int turn = 0; turn < count; ++turn) {
        const int slot = order[turn];
        const short events = wait[slot].revents;
        if (slot == 0 && listening) {
            if (events & (POLLIN | POLLERR | POLLHUP))
                AcceptPending(server, sockets[0]);
            server.reset();
            continue;
        }
        // A descriptor closed since the wait began.
        if (events & POLLNVAL)
            continue;
        if (events & POLLPRI) {
            ProcessSocketException(slot, sockets, snapshot);
            continue;
        }
        // An error or a hang-up shows as readable and writable, as a select
        // would report it.
        const bool writeWanted = (wait[slot].events & POLLOUT) != 0;
        bool writable = writeWanted && (events & (POLLOUT | POLLERR | POLLHUP));
        if (events & (POLLIN | POLLERR | POLLHUP)) {
            if (!ProcessSocketReadable(slot, sockets, snapshot))
                writable = false;
        }
        if (!writable)
            continue;
        Report(10, 1);
        ClientPtr client = snapshot[slot];
        if (!client)
            continue;
        Lock clientLock(client->lock_);
        // The socket was closed or replaced since the wait began.
        if (client->socket_ != sockets[slot])
            continue;
        client->lastActivity_ = GetCurrentTime();
        if (client->state_ == ClientStates::Connecting)
            HandleConnectingClient(client, slot, 1, clientLock, snapshot);
        else if (client->state_ == ClientStates::Connected)
            HandleConnectedClient(client, slot, clientLock, snapshot);
    }
}

void Daemon::AddByteBuffer(StringBuffer name, ByteBuffer buffer)
{
    Globals& g = Shared();
    std::lock_guard<std::mutex> guard(g.lock);
    g.byteBuffers[name] = buffer;
}

ByteBuffer Daemon::FindOrInsertByteBuffer(StringBuffer name)
{
    Globals& g = Shared();
    std::lock_guard<std::mutex> guard(g.lock);
    return g.byteBuffers[name];
}

void Daemon::RemoveByteBuffer(StringBuffer name)
{
    Globals& g = Shared();
    std::lock_guard<std::mutex> guard(g.lock);
    g.byteBuffers.erase(name);
}

void Daemon::ClearByteBuffer()
{
    Globals& g = Shared();
    std::lock_guard<std::mutex> guard(g.lock);
    g.byteBuffers.clear();
}

int Daemon::ByteBufferMapCount()
{
    Globals& g = Shared();
    std::lock_guard<std::mutex> guard(g.lock);
    return static_cast<int>(g.byteBuffers.size());
}

} // namespace Tallix
