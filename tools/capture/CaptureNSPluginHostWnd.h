// One running movie of the capture tool's Flash player host: the plug-in
// instance and the files and answers it asks for, streamed to it from a
// short timer after it asks (never inside its own call).
#pragma once

#include <deque>

#include <QString>
#include <QObject>

#include "NPAPITypes.h"

namespace capture {

class CNSPluginHostCtrl;

// A stream the plug-in asked for and has not been served yet.
struct NSPluginStreamRequest {
    QString url;
    void* notifyData;
};

// The stream timer's receiver; it needs no widget of its own.
class NSPluginHostWnd : public QObject
{
public:
    // Takes a user of the control, handed back on destruction.
    NSPluginHostWnd(const QString& movieFolder, const QString& moviePath);
    ~NSPluginHostWnd() override;

    // Starts the plug-in instance for the movie: 3 when the plug-in has no
    // instance entry, else what NPP_New answered.
    NPError CreatePluginInstance();
    // Queues the request; the queue is served in order 5 ms later.
    void requestURL(const QString& url, const QString& target, void* notifyData);
    // Streams one URL to the plug-in: the two location queries get the
    // movie's page address, anything else is a file inside the movie's
    // folder. The answer is NPP_NewStream's; 0 for a file that is not
    // served (the plug-in is not told).
    NPError newStream(const QString& url, void* notifyData);
    // Streams the movie itself; true when that stream started.
    bool LoadFlashMovie();

    // The file a URL names (absolute, or relative to the movie's folder)
    // when it is a regular file inside that folder; empty otherwise.
    static QString ServedFile(const QString& movieFolder, const QString& url);

    NPP Instance() { return &m_npp; }
    const QString& MovieFolder() const { return m_movieFolder; }
    size_t PendingRequests() const { return m_requests.size(); }

    // What a stream's record says as its length, whatever the content.
    static const uint32_t kStreamEnd = 9869;

private:
    void ServeRequests();
    void FinishStream(NPStream* stream, const QByteArray& url, void* notifyData);

    QString m_movieFolder;
    QString m_moviePath;
    CNSPluginHostCtrl* m_control;
    NPP_t m_npp;
    bool m_instanceMade;
    std::deque<NSPluginStreamRequest> m_requests;
    bool m_timerPending;
};

} // namespace capture
