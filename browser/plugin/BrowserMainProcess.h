// The plug-in's side of one renderer process: a local server under a fresh
// name, the PageRenderer program started with that name, the connection it
// makes back, and the handler tables through which the page proxy and the
// browser delegate receive its messages. It tells its users whether the
// renderer still runs, so that they can show the error screen instead.
// Everything runs on the main program's GUI thread.
#pragma once

#include "Connection.h"
#include "Message.h"
#include "MessageHandler.h"

#include <QObject>
#include <QProcess>
#include <QRect>

#include <functional>
#include <map>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QtBrowserManager;

class BrowserMainProcess : public QObject
{
    Q_OBJECT

public:
    explicit BrowserMainProcess(QtBrowserManager* manager);
    ~BrowserMainProcess() override;

    // Listens under "ORVEL_Folioset_WebkitServer<number>".
    void startServer();
    // Starts tools/PageRenderer beside the program with the server name;
    // true when it started within 30 s.
    bool launchPageRenderer();
    // Asks a connected renderer to quit and lets its process object go
    // 750 ms later.
    void stopPageRenderer();

    // The semaphore key of the page buffer too.
    QString serverName() const { return m_serverName; }
    Connection* connection() const { return m_connection; }
    bool isProcessRunning() const;
    bool shouldShowOopsScreen() const { return !isProcessRunning(); }

    // Takes the handler over, replacing any under the same id.
    void addHandler(Message::MessageID id, Message::MessageHandler* handler);
    void addSyncHandler(Message::MessageID id, Message::SyncMessageHandler* handler);

    void updateRequest() { emit requestUpdate(); }
    void updateRequest(const QRect& area) { emit requestUpdate(area); }

    void handleStillAlive(const Message::StillAlive&) {}
    void handleActivateApplication(const Message::ActivateApplication&) {}

    // While a handler runs (a synchronous one may hold a dialog open), the
    // connection, its socket and whoever owns this object must stay.
    bool isDispatching() const { return m_dispatchDepth > 0; }
    // Runs work from the event loop once no handler is running any more;
    // the work may delete this object.
    void whenIdle(std::function<void()> work);

    QProcess* rendererProcess() const { return m_process; }
    // Where the tests' names come from instead of the generator; an empty
    // function restores it.
    static void setNameSourceForTesting(std::function<QString()> source);

signals:
    void requestUpdate(const QRect& area);
    void requestUpdate();
    void connectionEstablished();

public slots:
    void newConnection();
    void processIncomingMessage(int id, QByteArray* payload);
    void processIncomingSyncMessage(int id, QByteArray* payload, Message::SyncReply& reply);
    void connectionDidClose();
    void finished(int exitCode, QProcess::ExitStatus status);

private:
    class DispatchScope;

    // Only the renderer started here, and only one connection at a time.
    bool acceptsPeer(QLocalSocket* socket) const;
    bool listenOnFreshName();
    void scheduleIdleWork();
    void runIdleWork();
    void releaseClosedConnections();

    QtBrowserManager* m_manager;
    QLocalServer* m_server = nullptr;
    QString m_serverName;
    Connection* m_connection = nullptr;
    QLocalSocket* m_socket = nullptr;
    QProcess* m_process = nullptr;
    bool m_finished = false;
    std::map<qint32, Message::MessageHandler*> m_handlers;
    std::map<qint32, Message::SyncMessageHandler*> m_syncHandlers;

    int m_dispatchDepth = 0;
    bool m_idleWorkScheduled = false;
    // Closed connections (with their sockets) wait here until no handler
    // runs above their read loop.
    std::vector<std::pair<Connection*, QLocalSocket*>> m_closed;
    std::vector<std::function<void()>> m_idleWork;
};
