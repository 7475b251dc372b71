// The renderer process's one object: a widget that never shows on screen
// and takes no input, which connects back to the plug-in's local server
// (through a thread of its own that owns the socket), holds the web page
// and the shared page buffer, and turns the plug-in's messages into calls
// of its handlers. It keeps a 2 s heartbeat and ends the process when the
// connection does.
#pragma once

#include "Message.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <map>

class BrowserWebPage;
class Connection;
class ConnectionThread;
class DummyView;
class MemoryMappedFile;
class QComboBox;
class QDrag;
class QKeyEvent;
class QMimeData;
class QScreen;
class QStyleWrapper;
class QSystemSemaphore;
class QTimer;
class QWebInspector;

namespace Message {
class MessageHandler;
class SyncMessageHandler;
} // namespace Message

class PageRenderer : public QWidget
{
    Q_OBJECT

public:
    // The page's view; the engine opens the page's drop-down lists in it.
    static constexpr const char* kViewName = "__dumpy_webkit_window__";

    PageRenderer();
    ~PageRenderer() override;

    // Stores the plug-in's server name and starts connecting to it.
    void initialize(const QString& serverName);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The plug-in's messages.
    void handleMouseDown(const Message::MouseDown& message);
    void handleMouseUp(const Message::MouseUp& message);
    void handleMouseMove(const Message::MouseMove& message);
    void handleResize(const Message::ResizeView& message);
    void handleLoadUrl(const Message::LoadUrl& message);
    void handleFocus(const Message::Focus& message);
    void handleKeyDown(const Message::KeyDown& message);
    void handleKeyUp(const Message::KeyUp& message);
    void handleMouseWheel(const Message::MouseWheel& message);
    void handlePerformWebAction(const Message::PerformWebAction& message);
    void handleOpenWebInspector(const Message::OpenWebInspector& message);
    void handleSuspendPainting(const Message::SuspendPainting& message);
    void handleFinishDragAndDrop(const Message::FinishDragAndDrop& message);
    void handleShutdown(const Message::Shutdown& message);
    void handleDoubleClick(const Message::DoubleClick& message);
    void handleTouchEvent(const Message::TouchEvent& message);
    void handleZoomFactor(const Message::ZoomFactor& message);

    // The Copy, Cut or Paste web action for a key the page did not take.
    void handleCutCopyPaste(QKeyEvent* event);
    // Shows a drop-down list of the page in the main program instead, and
    // selects what was chosen there.
    void repositionComboBox(QComboBox* box);
    // Hands focus back to the main program (an inspector window closed).
    void letFoliosetRetakeFocus();
    // A drag that starts in the page goes to the plug-in; one at a time,
    // until the plug-in says it has finished.
    void startDragAndDrop(QMimeData* mime, Qt::DropActions actions);

    BrowserWebPage* page() const { return m_page; }
    DummyView* view() const { return m_view; }

public slots:
    void repaintRequested(const QRect& rect);
    void loadFinished();
    // Gives the payload to the handler registered for the id; an id
    // without one is dropped.
    void handleMessage(int MessageID, QByteArray* arguments);
    // No synchronous handler is registered: the reply stays empty.
    void handleSyncMessage(int MessageID, QByteArray* arguments, Message::SyncReply& reply);
    void loadStarted();
    void loadFinished(bool ok);
    void loadProgress(int progress);
    void urlChanged(const QUrl& url);
    void quit();
    void checkHeartBeat();
    // On the GUI thread, once the connection thread has its connection:
    // makes the page, the view, the semaphore and the timers and registers
    // the handlers.
    void realInitialize(Connection* connection);
    void scrollRequested(int dx, int dy, const QRect& rect);
    void delayPaint();
    // Sizes the renderer to that screen.
    void desktopSizedChanged(int screen);
    Connection* connection() const { return m_connection; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void watchScreen(QScreen* screen);
    void lowerWindow();
    void stopConnectionThread();
    template <class T>
    void addHandler(void (PageRenderer::*member)(const T&));
    // Skipped while the connection is down (nothing is even encoded).
    template <class T>
    void send(const T& message)
    {
        if (connectionIsUp())
            sendFrame(Message::frame(message));
    }
    bool connectionIsUp() const;
    void sendFrame(const QByteArray& frame);
    // Hands an event to the page's engine.
    void deliver(QEvent& event);
    template <class T>
    void deliverMouse(QEvent::Type type, const T& message, Qt::KeyboardModifiers modifiers);
    void closeEngineList(QComboBox* box);
    void watchForEngineDrag();
    void takeOverEngineDrags();

    Connection* m_connection = nullptr;
    BrowserWebPage* m_page = nullptr;
    MemoryMappedFile* m_buffer = nullptr;
    std::map<qint32, Message::MessageHandler*> m_handlers;
    std::map<qint32, Message::SyncMessageHandler*> m_syncHandlers;
    bool m_backingStoreChanged = false;
    int m_backingStoreWidth = -1;
    int m_backingStoreHeight = -1;
    QWebInspector* m_inspector = nullptr;
    bool m_paintingSuspended = false;
    DummyView* m_view = nullptr;
    bool m_dragInProgress = false;
    QTimer* m_heartbeatTimer = nullptr;
    ConnectionThread* m_connectionThread = nullptr;
    int m_lastProgress = 0;
    int m_bufferCapacityWidth = -1;
    int m_bufferCapacityHeight = -1;
    QSystemSemaphore* m_semaphore = nullptr;
    QString m_serverName;
    QRect m_dirtyRect;
    QTimer* m_paintTimer = nullptr;
    // Owned by the application, which may replace it.
    QPointer<QStyleWrapper> m_styleWrapper;
    QObject* m_watchedWindow = nullptr;
    // The engine has made an object in the view that may be a drag, not
    // yet looked at.
    bool m_engineDragPending = false;
    // The engine's drag taken over last, while it lasts.
    QPointer<QDrag> m_engineDrag;
};
