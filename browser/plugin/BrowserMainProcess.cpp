#include "BrowserMainProcess.h"

#include "QtBrowserManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <ctime>
#include <random>

namespace {

constexpr int kStartTimeout = 30000;
// A name that a live server answers on is never taken over; a fresh one
// is drawn instead, this many times at most.
constexpr int kNameAttempts = 8;
constexpr int kProbeTimeout = 200;

// One generator for every renderer of this process. Seeded from the system's
// entropy and the process id, so that two main programs started in the same
// second draw different names.
std::mt19937& nameGenerator()
{
    static std::mt19937 generator = [] {
        std::random_device entropy;
        std::seed_seq seed{entropy(), entropy(), static_cast<unsigned>(getpid()),
                           static_cast<unsigned>(std::time(nullptr))};
        return std::mt19937(seed);
    }();
    return generator;
}

std::function<QString()>& nameSourceForTesting()
{
    static std::function<QString()> source;
    return source;
}

QString drawServerName()
{
    if (nameSourceForTesting())
        return nameSourceForTesting()();
    std::uniform_int_distribution<qint32> numbers(1, 2147483647);
    return QString("ORVEL_Folioset_WebkitServer%1").arg(numbers(nameGenerator()));
}

QString socketPath(const QString& name)
{
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name;
}

// Whether a server answers on the name: only a name nobody answers on may
// be removed.
bool someoneListens(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool answered = probe.waitForConnected(kProbeTimeout);
    probe.abort();
    return answered;
}

} // namespace

// Counts the handlers running, so that nothing they stand on goes before
// they return.
class BrowserMainProcess::DispatchScope
{
public:
    explicit DispatchScope(BrowserMainProcess* process) : m_process(process) { ++m_process->m_dispatchDepth; }
    ~DispatchScope()
    {
        if (--m_process->m_dispatchDepth == 0 && (!m_process->m_closed.empty() || !m_process->m_idleWork.empty()))
            m_process->scheduleIdleWork();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    BrowserMainProcess* m_process;
};

BrowserMainProcess::BrowserMainProcess(QtBrowserManager* manager) : m_manager(manager)
{
    Message::registerMetaTypes();
    qRegisterMetaType<QByteArray*>("QByteArray*");
}

BrowserMainProcess::~BrowserMainProcess()
{
    delete m_connection;
    m_connection = nullptr;
    for (auto& closed : m_closed)
        delete closed.first;
    m_closed.clear();
    // Closes the renderer's socket, so the renderer quits.
    delete m_server;
    m_server = nullptr;
    m_socket = nullptr;
    stopPageRenderer();
    // Without a manager nobody else would end it.
    delete m_process;
    m_process = nullptr;
    for (auto& entry : m_handlers)
        delete entry.second;
    for (auto& entry : m_syncHandlers)
        delete entry.second;
}

void BrowserMainProcess::startServer()
{
    m_server = new QLocalServer(this);
    // Only this user may connect; who the peer is gets checked as well.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &BrowserMainProcess::newConnection);
    if (!listenOnFreshName())
        qWarning("BrowserMainProcess: no local server for the renderer: %s", qPrintable(m_server->errorString()));
}

bool BrowserMainProcess::listenOnFreshName()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        m_serverName = drawServerName();
        if (QFileInfo::exists(socketPath(m_serverName))) {
            if (someoneListens(m_serverName))
                continue;
            // Left behind by a process that has gone.
            QLocalServer::removeServer(m_serverName);
        }
        if (m_server->listen(m_serverName))
            return true;
    }
    return false;
}

bool BrowserMainProcess::launchPageRenderer()
{
    const QString program = QCoreApplication::applicationDirPath() + "/tools/PageRenderer";
    const QStringList arguments{m_serverName};
    delete m_process;
    m_finished = false;
    m_process = new QProcess;
    // Nothing is read from the renderer: its output goes where the
    // program's goes instead of piling up unread.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &BrowserMainProcess::finished);
    m_process->start(program, arguments, QIODevice::ReadWrite);
    return m_process->waitForStarted(kStartTimeout);
}

void BrowserMainProcess::stopPageRenderer()
{
    if (m_process && m_connection && m_connection->isConnected())
        m_connection->send(Message::Shutdown());
    if (m_manager && m_process) {
        m_manager->deleteObject(m_process);
        m_process = nullptr;
    }
}

bool BrowserMainProcess::isProcessRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning && m_process->error() != QProcess::Crashed &&
           !m_finished;
}

void BrowserMainProcess::addHandler(Message::MessageID id, Message::MessageHandler* handler)
{
    Message::MessageHandler*& slot = m_handlers[id];
    if (slot != handler)
        delete slot;
    slot = handler;
}

void BrowserMainProcess::addSyncHandler(Message::MessageID id, Message::SyncMessageHandler* handler)
{
    Message::SyncMessageHandler*& slot = m_syncHandlers[id];
    if (slot != handler)
        delete slot;
    slot = handler;
}

bool BrowserMainProcess::acceptsPeer(QLocalSocket* socket) const
{
    if (m_connection || !m_process || m_process->state() == QProcess::NotRunning)
        return false;
    ucred peer{};
    socklen_t length = sizeof(peer);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return false;
    return peer.pid == m_process->processId() && peer.uid == geteuid();
}

void BrowserMainProcess::newConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!acceptsPeer(socket)) {
            qWarning("BrowserMainProcess: refused a connection that is not from its renderer");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_socket = socket;
        m_connection = new Connection(socket);
        // The connection writes its own frames.
        connect(m_connection, &Connection::processIncomingMessage, this, &BrowserMainProcess::processIncomingMessage,
                Qt::QueuedConnection);
        connect(m_connection, &Connection::processIncomingSyncMessage, this,
                &BrowserMainProcess::processIncomingSyncMessage, Qt::DirectConnection);
        connect(m_connection, &Connection::connectionDidClose, this, &BrowserMainProcess::connectionDidClose);
        addHandler(Message::StillAliveID,
                   Message::makeHandler(Message::StillAlive(), this, &BrowserMainProcess::handleStillAlive));
        addHandler(Message::ActivateApplicationID,
                   Message::makeHandler(Message::ActivateApplication(), this,
                                        &BrowserMainProcess::handleActivateApplication));
        emit connectionEstablished();
    }
}

void BrowserMainProcess::processIncomingMessage(int id, QByteArray* payload)
{
    DispatchScope scope(this);
    const auto handler = m_handlers.find(id);
    if (handler == m_handlers.end()) {
        delete payload;
        return;
    }
    handler->second->handleMessage(payload);
}

void BrowserMainProcess::processIncomingSyncMessage(int id, QByteArray* payload, Message::SyncReply& reply)
{
    DispatchScope scope(this);
    const auto handler = m_syncHandlers.find(id);
    if (handler == m_syncHandlers.end()) {
        delete payload;
        return;
    }
    handler->second->handleMessage(payload, reply);
}

void BrowserMainProcess::connectionDidClose()
{
    Connection* closed = qobject_cast<Connection*>(sender());
    if (!closed || closed != m_connection)
        return;
    m_connection = nullptr;
    // Its read loop, and the socket's signal that brought us here, are
    // still running: both go from the event loop.
    m_closed.emplace_back(closed, m_socket);
    m_socket = nullptr;
    if (!isDispatching())
        scheduleIdleWork();
    emit requestUpdate();
}

void BrowserMainProcess::finished(int, QProcess::ExitStatus)
{
    m_finished = true;
    // The socket may have closed (and its repaint been drawn as a page)
    // before the end was seen: the users repaint once more, with the oops screen.
    emit requestUpdate();
}

void BrowserMainProcess::setNameSourceForTesting(std::function<QString()> source)
{
    nameSourceForTesting() = std::move(source);
}

void BrowserMainProcess::whenIdle(std::function<void()> work)
{
    m_idleWork.push_back(std::move(work));
    if (!isDispatching())
        scheduleIdleWork();
}

void BrowserMainProcess::scheduleIdleWork()
{
    if (m_idleWorkScheduled)
        return;
    m_idleWorkScheduled = true;
    QMetaObject::invokeMethod(this, [this] { runIdleWork(); }, Qt::QueuedConnection);
}

void BrowserMainProcess::runIdleWork()
{
    m_idleWorkScheduled = false;
    // A nested loop of a handler got here first: the handler's end comes
    // back.
    if (isDispatching())
        return;
    releaseClosedConnections();
    std::vector<std::function<void()>> work;
    work.swap(m_idleWork);
    // The work may delete this object: nothing of it is touched afterwards.
    for (auto& item : work)
        item();
}

void BrowserMainProcess::releaseClosedConnections()
{
    std::vector<std::pair<Connection*, QLocalSocket*>> closed;
    closed.swap(m_closed);
    for (auto& entry : closed) {
        delete entry.first;
        delete entry.second;
    }
}
