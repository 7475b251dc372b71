// Plays the browser plug-in for one PageRenderer process: a local server
// under a fresh name, the program started with it, and the frames that pass
// in both directions. Every wait is bounded and blocking; no event loop runs.
#pragma once

#include "FrameReader.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStringList>

class PlugInHarness
{
public:
    PlugInHarness();
    ~PlugInHarness();

    QString serverName() const { return m_serverName; }
    // Starts the renderer with these arguments (by default the server name).
    bool start(const QStringList& arguments);
    bool start() { return start({m_serverName}); }
    // Takes the renderer's connection.
    bool accept(int milliseconds = 15000);
    // Starts the renderer with the server name and takes its connection.
    bool startConnected() { return start() && accept(); }
    // Tells the renderer to quit.
    void shutDown();

    void send(const QByteArray& frame);
    // The next frame from the renderer; false when none came in time or
    // the connection ended.
    bool nextFrame(qint32& id, QByteArray& payload, int milliseconds = 10000);
    // The next frame with that id, passing over heartbeats and the rest.
    bool nextFrameWithId(qint32 id, QByteArray& payload, int milliseconds = 10000);
    // The raw bytes the renderer sent first (count of them).
    QByteArray readRaw(int count, int milliseconds = 10000);
    bool waitForDisconnect(int milliseconds = 10000);
    void closeConnection();

    bool waitForExit(int milliseconds = 15000);
    QProcess& process() { return m_process; }

private:
    QString m_serverName;
    QLocalServer m_server;
    QLocalSocket* m_socket = nullptr;
    QProcess m_process;
    FrameReader m_reader;
};
