// The renderer's second thread: it makes and opens the connection to the
// plug-in, hands it to the GUI thread and then serves the socket until it
// is told to stop; the connection is released here, by the thread that
// owns it.
#pragma once

#include <QString>
#include <QThread>

class Connection;

class ConnectionThread : public QThread
{
    Q_OBJECT

public:
    explicit ConnectionThread(const QString& serverName);

signals:
    void createdConnection(Connection* connection);

protected:
    void run() override;

private:
    Connection* m_connection = nullptr;
    QString m_serverName;
};
