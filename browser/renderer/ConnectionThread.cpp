#include "ConnectionThread.h"

#include "Connection.h"

ConnectionThread::ConnectionThread(const QString& serverName) : m_serverName(serverName) {}

void ConnectionThread::run()
{
    m_connection = new Connection(m_serverName);
    m_connection->open();
    // Connected blocking queued: returns once the GUI thread has taken it.
    emit createdConnection(m_connection);
    exec();
    delete m_connection;
    m_connection = nullptr;
}
