/*
 * Builds the renderer, tears it down, and routes messages between the plug-in and the page. The
 * constructor prepares the widget; initialize() starts the connection thread, whose signal runs
 * realInitialize() on the GUI thread to make the page, timers and handler table. Incoming messages
 * are looked up by id in m_handlers, and outgoing frames leave through sendFrame(). A closed
 * connection, a Shutdown message or a heartbeat that finds the connection down all end in quit().
 */
#include "PageRenderer.h"

#include "BrowserWebPage.h"
#include "Connection.h"
#include "ConnectionThread.h"
#include "DummyView.h"
#include "MemoryMappedFile.h"
#include "MessageHandler.h"
#include "QStyleWrapper.h"
#include "RendererWindow.h"

#include <QApplication>
#include <QScreen>
#include <QSystemSemaphore>
#include <QTimer>
#include <QWebFrame>
#include <QWebInspector>
#include <QWebSettings>

namespace {

// Both are in milliseconds; 33 allows about 30 paints a second (1000 / 33).
constexpr int kHeartbeatInterval = 2000;
constexpr int kPaintInterval = 33;

} // namespace

PageRenderer::PageRenderer() : QWidget(nullptr, Qt::WindowFlags())
{
    // Queued signals between threads need their argument types registered, so this comes before
    // initialize() can start the connection thread.
    Message::registerMetaTypes();
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    // A filter on the application sees the events of every object on the GUI thread, not just this
    // widget's.
    qApp->installEventFilter(this);

    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &PageRenderer::watchScreen);
    // Without a primary screen the index is -1, which leaves the size alone.
    desktopSizedChanged(screens.indexOf(QGuiApplication::primaryScreen()));

    m_styleWrapper = new QStyleWrapper;
    QApplication::setStyle(m_styleWrapper);
    m_styleWrapper->setActive(true);

    RendererWindow::takeNoPointerInput(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_DontShowOnScreen);
    // Closing some other window, such as the inspector, must not end the process; that is left to
    // quit().
    QApplication::setQuitOnLastWindowClosed(false);
}

PageRenderer::~PageRenderer()
{
    // Removed first, so that events sent while the members are destroyed no longer reach the
    // filter.
    qApp->removeEventFilter(this);
    // The page goes while the view and the connection it uses still exist.
    delete m_page;
    m_page = nullptr;
    delete m_buffer;
    m_buffer = nullptr;
    delete m_inspector;
    m_inspector = nullptr;
    delete m_view;
    m_view = nullptr;
    // This cuts the connection's signals, so no message can reach the handlers deleted below.
    stopConnectionThread();
    delete m_semaphore;
    m_semaphore = nullptr;
    for (auto& entry : m_handlers)
        delete entry.second;
    for (auto& entry : m_syncHandlers)
        delete entry.second;
}

void PageRenderer::initialize(const QString& serverName)
{
    m_serverName = serverName;
    m_connectionThread = new ConnectionThread(serverName);
    // Blocking keeps the thread waiting inside run() until realInitialize() returns, so its event
    // loop starts only when the handlers are in place. The slot runs on the GUI thread, where
    // widgets have to be made.
    connect(m_connectionThread, &ConnectionThread::createdConnection, this, &PageRenderer::realInitialize,
            Qt::BlockingQueuedConnection);
    m_connectionThread->start(QThread::InheritPriority);
}

void PageRenderer::realInitialize(Connection* connection)
{
    // Keyed by the server name with a count of 1, so that one process at a time can hold it.
    m_semaphore = new QSystemSemaphore(m_serverName, 1, QSystemSemaphore::Create);

    // The connection wires its own writes to its thread.
    m_connection = connection;
    connect(connection, &Connection::processIncomingMessage, this, &PageRenderer::handleMessage);
    // The reply is a reference to the emitting thread's object, so that thread must wait until the
    // slot has returned; a plain queued call could outlive it.
    connect(connection, &Connection::processIncomingSyncMessage, this, &PageRenderer::handleSyncMessage,
            Qt::BlockingQueuedConnection);
    connect(connection, &Connection::connectionDidClose, this, &PageRenderer::quit);

    // The page has no parent, so the destructor has to delete it.
    m_page = new BrowserWebPage(this, nullptr);
    m_page->setViewportSize(QSize(400, 300));

    m_view = new DummyView(this);
    m_view->setAttribute(Qt::WA_TranslucentBackground);
    m_view->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    m_view->setAttribute(Qt::WA_ShowWithoutActivating);
    m_view->setObjectName(kViewName);
    m_view->resize(400, 300);
    m_page->setView(m_view);

    m_page->settings()->setAttribute(QWebSettings::PluginsEnabled, true);

    connect(m_page, &QWebPage::loadStarted, this, &PageRenderer::loadStarted);
    connect(m_page, &QWebPage::loadFinished, this, qOverload<bool>(&PageRenderer::loadFinished));
    connect(m_page, &QWebPage::loadProgress, this, &PageRenderer::loadProgress);
    // Queued, so the slot runs later from the event loop and not in the middle of the engine's own
    // work.
    connect(m_page, &QWebPage::repaintRequested, this, &PageRenderer::repaintRequested, Qt::QueuedConnection);
    connect(m_page, &QWebPage::scrollRequested, this, &PageRenderer::scrollRequested, Qt::QueuedConnection);
    connect(m_page->mainFrame(), &QWebFrame::loadFinished, this, qOverload<>(&PageRenderer::loadFinished));
    connect(m_page->mainFrame(), &QWebFrame::urlChanged, this, &PageRenderer::urlChanged);

    m_heartbeatTimer = new QTimer(this);
    connect(m_heartbeatTimer, &QTimer::timeout, this, &PageRenderer::checkHeartBeat);
    m_heartbeatTimer->start(kHeartbeatInterval);

    m_paintTimer = new QTimer(this);
    connect(m_paintTimer, &QTimer::timeout, this, &PageRenderer::delayPaint);
    // Only the interval is set; unlike the heartbeat, this timer is not started yet.
    m_paintTimer->setInterval(kPaintInterval);

    addHandler(&PageRenderer::handleMouseDown);
    addHandler(&PageRenderer::handleMouseUp);
    addHandler(&PageRenderer::handleMouseMove);
    addHandler(&PageRenderer::handleResize);
    addHandler(&PageRenderer::handleLoadUrl);
    addHandler(&PageRenderer::handleFocus);
    addHandler(&PageRenderer::handleKeyDown);
    addHandler(&PageRenderer::handleKeyUp);
    addHandler(&PageRenderer::handleMouseWheel);
    addHandler(&PageRenderer::handlePerformWebAction);
    addHandler(&PageRenderer::handleOpenWebInspector);
    addHandler(&PageRenderer::handleSuspendPainting);
    addHandler(&PageRenderer::handleFinishDragAndDrop);
    addHandler(&PageRenderer::handleShutdown);
    addHandler(&PageRenderer::handleDoubleClick);
    addHandler(&PageRenderer::handleTouchEvent);
    addHandler(&PageRenderer::handleZoomFactor);
}

// The message type is deduced from the member's parameter, and its id becomes the key. A new id
// starts as a null entry, which delete ignores; registering an id again replaces the earlier
// handler.
template <class T>
void PageRenderer::addHandler(void (PageRenderer::*member)(const T&))
{
    Message::MessageHandler*& handler = m_handlers[T::id];
    delete handler;
    handler = Message::makeHandler(T(), this, member);
}

void PageRenderer::handleMessage(int MessageID, QByteArray* arguments)
{
    // The payload is freed here only for an unknown id; otherwise the pointer goes to the handler
    // and is not touched again.
    const auto handler = m_handlers.find(MessageID);
    if (handler == m_handlers.end()) {
        delete arguments;
        return;
    }
    handler->second->handleMessage(arguments);
}

void PageRenderer::handleSyncMessage(int MessageID, QByteArray* arguments, Message::SyncReply& reply)
{
    const auto handler = m_syncHandlers.find(MessageID);
    if (handler == m_syncHandlers.end()) {
        // Returning also releases the connection thread, which is blocked until this call ends.
        delete arguments;
        return;
    }
    handler->second->handleMessage(arguments, reply);
}

bool PageRenderer::connectionIsUp() const
{
    return m_connection && m_connection->isConnected();
}

void PageRenderer::sendFrame(const QByteArray& frame)
{
    // Written by the connection's own thread.
    if (connectionIsUp())
        emit m_connection->writeToSocket(frame);
}

void PageRenderer::checkHeartBeat()
{
    // Repeated on each beat, so a renderer that was raised goes back to the bottom within about 2
    // s.
    lowerWindow();
    send(Message::StillAlive());
    // Backs up connectionDidClose: a lost connection is noticed at the next beat at the latest.
    if (!connectionIsUp())
        quit();
}

void PageRenderer::lowerWindow()
{
    RendererWindow::lowerToBottom(this);
}

void PageRenderer::quit()
{
    QCoreApplication::quit();
}

void PageRenderer::handleShutdown(const Message::Shutdown&)
{
    quit();
}

void PageRenderer::watchScreen(QScreen* screen)
{
    // The index is looked up when the signal fires, because adding or removing a screen can shift
    // it. A screen no longer in the list gives -1, which desktopSizedChanged() ignores.
    const auto changed = [this, screen] { desktopSizedChanged(QGuiApplication::screens().indexOf(screen)); };
    connect(screen, &QScreen::geometryChanged, this, changed);
    connect(screen, &QScreen::availableGeometryChanged, this, changed);
}

void PageRenderer::desktopSizedChanged(int screen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screen >= 0 && screen < screens.size())
        resize(screens.at(screen)->geometry().size());
}

void PageRenderer::stopConnectionThread()
{
    // Nothing to stop if initialize() was never called.
    if (!m_connectionThread)
        return;
    // Disconnecting comes first, so that no new calls are posted to this object while the loop
    // below clears the waiting ones.
    disconnect(m_connectionThread, nullptr, this, nullptr);
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    // run() deletes the connection as the thread ends, so the pointer is dropped beforehand; from
    // here on connectionIsUp() is false and sends are skipped.
    m_connection = nullptr;
    m_connectionThread->quit();
    // The thread may be blocked handing this object its connection or a
    // request; dropping those calls lets it reach its end.
    while (!m_connectionThread->wait(20))
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    delete m_connectionThread;
    m_connectionThread = nullptr;
}
