// One running movie of the capture tool's Flash player host: the plug-in
// instance, the GTK window whose socket it draws into, and the files and
// answers it asks for, streamed to it from a short timer after it asks
// (never inside its own call).
#pragma once

#include <deque>
#include <memory>

#include <QObject>
#include <QRect>
#include <QString>

#include "NPAPITypes.h"


namespace capture {

class CNSPluginHostCtrl;
class GtkSocketWindow;

// A stream the plug-in asked for and has not been served yet.
struct NSPluginStreamRequest {
    QString url;
    void* notifyData;
};

// The stream timer's receiver; it needs no widget of its own.
class NSPluginHostWnd : public QObject
{
public:
    // Takes a user of the control, handed back on destruction. With GTK
    // started on the X display Qt uses, shows a GTK top-level window with
    // the socket the plug-in's window goes into; without, the instance gets
    // no window.
    NSPluginHostWnd(const QString& movieFolder, const QString& moviePath);
    // Destroys the instance, then the GTK window.
    ~NSPluginHostWnd() override;

    // Starts the plug-in instance for the movie and hands it the socket at
    // the rectangle: 3 when the plug-in has no instance entry, what NPP_New
    // answered when that failed, else the sizing's answer (0 without a GTK
    // window, which is not handed over).
    NPError CreatePluginInstance(const QRect& rect);
    // Tells the plug-in its window's place and size: 3 without NPP_SetWindow.
    NPError SizeToFitPluginInstance(const QRect& rect);
    // The socket takes the rectangle's size and the plug-in is told; only
    // once the GTK window is realized.
    void ResizeInternalFlashControlToScreenPixels(int, const QRect& rect);
    // The X window of the GTK top-level window, to embed; 0 without one.
    unsigned long getContainerWindowPointer() const;
    // NPP_Destroy's answer (0 without it or an instance); saved data left by
    // the plug-in is freed.
    NPError DestroyPluginInstance();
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
    const NPWindow& PluginWindow() const { return m_window; }
    unsigned long SocketId() const { return m_socketId; }
    bool HasGtkWindow() const { return m_gtk != nullptr; }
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
    NPWindow m_window;
    NPSetWindowCallbackStruct m_windowInfo;
    unsigned long m_socketId;
    std::unique_ptr<GtkSocketWindow> m_gtk;
    bool m_instanceMade;
    std::deque<NSPluginStreamRequest> m_requests;
    bool m_timerPending;
};

} // namespace capture
