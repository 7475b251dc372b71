/*
 * Server, renderer and test share one thread, so nothing arrives unless a wait or serve() runs the
 * event loop. Bytes from the renderer reach readFrames, which appends whole frames to m_frames and
 * passes requests to the responder; waitForFrame then moves the mark m_waitedUpTo along that list.
 * Check ready() after construction, since the other calls use the renderer and its page.
 */
#include "InProcessPlugIn.h"

#include "BrowserWebPage.h"
#include "ChannelTesting.h"
#include "Connection.h"
#include "MemoryMappedFile.h"
#include "PageRenderer.h"
#include "RendererMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSystemSemaphore>
#include <QThread>
#include <QTimer>
#include <QWebFrame>

#include <algorithm>

void answerPlainly(InProcessPlugIn& plugIn, const InProcessPlugIn::Frame& request)
{
    switch (request.id) {
    case Message::RequestComboBoxPositionID: {
        Message::ComboBoxPosition chosen;
        // The list's own index goes back, so the choice stays as it was: a box at item 2 is
        // answered with 2.
        chosen.selectedIndex = decoded<Message::RequestComboBoxPosition>(request.payload).currentIndex;
        plugIn.reply(chosen);
        break;
    }
    case Message::JavaScriptAlertID:
        plugIn.reply(Message::JavaScriptAlertResponse());
        break;
    case Message::JavaScriptConfirmID:
        plugIn.reply(Message::JavaScriptConfirmResponse());
        break;
    case Message::JavaScriptPromptID:
        plugIn.reply(Message::JavaScriptPromptResponse());
        break;
    case Message::TranslateStringID:
        plugIn.reply(Message::TranslateStringResponse());
        break;
    default:
        break;
    }
}

InProcessPlugIn::InProcessPlugIn()
    : m_serverName(ChannelTesting::uniqueServerName("pagerenderer-plugin")), m_responder(&answerPlainly)
{
    // A socket file left by a run that crashed would make listen fail on Unix.
    QLocalServer::removeServer(m_serverName);
    // On failure m_renderer stays null and ready() false.
    if (!m_server.listen(m_serverName))
        return;
    m_renderer = new PageRenderer;
    m_renderer->initialize(m_serverName);
    // Shown, yet never on screen, as the program does.
    m_renderer->setVisible(true);
    const bool connected = ChannelTesting::waitFor([this] {
        // Only the first connection is taken; the wait polls for it, as no signal of the server is
        // connected.
        if (!m_socket && m_server.hasPendingConnections()) {
            m_socket = m_server.nextPendingConnection();
            QObject::connect(m_socket, &QLocalSocket::readyRead, [this] { readFrames(); });
        }
        return m_socket && m_renderer->page() != nullptr;
    });
    m_ready = connected;
}

InProcessPlugIn::~InProcessPlugIn()
{
    // The renderer goes while its socket still exists. The socket's signals are then cut before
    // the abort, so that none reaches readFrames during destruction. The socket itself belongs to
    // m_server.
    delete m_renderer;
    if (m_socket) {
        m_socket->disconnect();
        m_socket->abort();
    }
}

void InProcessPlugIn::sendFrame(const QByteArray& frame)
{
    if (!m_socket)
        return;
    m_socket->write(frame);
    // Pushes the bytes out now, as a reply may be written while the renderer is blocked waiting
    // for it.
    m_socket->flush();
}

void InProcessPlugIn::closeConnection()
{
    // The renderer would end the application's loop, and with it every
    // loop of this test process still to come.
    if (m_renderer && m_renderer->connection())
        QObject::disconnect(m_renderer->connection(), &Connection::connectionDidClose, m_renderer,
                            &PageRenderer::quit);
    if (m_socket)
        m_socket->abort();
}

void InProcessPlugIn::readFrames()
{
    if (!m_socket)
        return;
    m_reader.append(m_socket->readAll());
    for (;;) {
        Frame frame;
        // One read may bring several frames or end inside one, so the loop runs until the reader
        // has no whole frame to give.
        if (m_reader.next(frame.id, frame.payload) != FrameReader::FrameReady)
            return;
        if (frame.id == Message::StillAliveID)
            continue;
        // Requests are listed too, before they are answered. The responder gets the local frame,
        // as a reference into the vector would dangle if it served events or forgot the frames.
        m_frames.push_back(frame);
        // Answered at once, inside the renderer's wait.
        if (frame.id < 0 && m_responder)
            m_responder(*this, frame);
    }
}

void InProcessPlugIn::serve(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        // The 10 ms limit brings the clock back into view under a steady flow of events, and the
        // sleep keeps an idle loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

bool InProcessPlugIn::waitForFrame(qint32 id, QByteArray* payload, int milliseconds)
{
    // An index, because the vector may grow between polls and invalidate an iterator. It also
    // spares looking at the same frames again.
    size_t next = m_waitedUpTo;
    const bool found = ChannelTesting::waitFor(
        [this, id, &next] {
            for (; next < m_frames.size(); ++next) {
                if (m_frames[next].id == id)
                    return true;
            }
            return false;
        },
        milliseconds);
    // The mark stays put, so frames passed over in vain can still be found under another id.
    if (!found)
        return false;
    if (payload)
        *payload = m_frames[next].payload;
    // Frames passed over are used up as well: with ids 5, 7, 5, a wait for 7 sets the mark to 2,
    // and a wait for 5 then finds the last one.
    m_waitedUpTo = next + 1;
    return true;
}

std::vector<InProcessPlugIn::Frame> InProcessPlugIn::framesWithId(qint32 id) const
{
    std::vector<Frame> found;
    std::copy_if(m_frames.begin(), m_frames.end(), std::back_inserter(found),
                 [id](const Frame& frame) { return frame.id == id; });
    return found;
}

void InProcessPlugIn::forgetFrames()
{
    m_frames.clear();
    // A mark left at 3 would hide the next three frames from waitForFrame.
    m_waitedUpTo = 0;
}

QString InProcessPlugIn::pagePath(const QString& name) const
{
    return m_pages.path() + "/" + name;
}

QUrl InProcessPlugIn::pageUrl(const QString& name) const
{
    return QUrl::fromLocalFile(pagePath(name));
}

QUrl InProcessPlugIn::writePage(const QString& html)
{
    // A new name each time, page1.html then page2.html, leaves earlier pages intact for links and
    // history.
    const QString name = QString("page%1.html").arg(++m_pageCount);
    QFile file(pagePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0)
        return QUrl();
    return pageUrl(name);
}

bool InProcessPlugIn::loadPage(const QString& html)
{
    const QUrl url = writePage(html);
    if (url.isEmpty())
        return false;
    bool loaded = false;
    QWebFrame* frame = m_renderer->page()->mainFrame();
    // Connected before the address is sent, so the end cannot be missed. A load that fails counts
    // as ended too.
    const QMetaObject::Connection watch =
        QObject::connect(frame, &QWebFrame::loadFinished, [&loaded](bool) { loaded = true; });
    Message::LoadUrl load;
    load.url = url.toString();
    send(load);
    const bool done = ChannelTesting::waitFor([&loaded] { return loaded; });
    // The lambda refers to a local variable, so after a timeout a late signal would write to a
    // dead stack frame.
    QObject::disconnect(watch);
    // Whatever the load itself sends and paints.
    serve(150);
    forgetFrames();
    return done;
}

QVariant InProcessPlugIn::evaluate(const QString& script) const
{
    return m_renderer->page()->mainFrame()->evaluateJavaScript(script);
}

std::unique_ptr<MemoryMappedFile> InProcessPlugIn::attach(const Message::UpdateBackingStore& announced) const
{
    // The size comes from the announced capacity, which may exceed the page's own size.
    return std::unique_ptr<MemoryMappedFile>(MemoryMappedFile::mapMemory(
        announced.bufferName, MemoryMappedFile::mappedSizeFor(announced.capacityWidth, announced.capacityHeight)));
}

QImage InProcessPlugIn::read(const MemoryMappedFile& buffer) const
{
    // Joins the semaphore that exists under the server's name and leaves its count alone; the 1
    // matters only when there is none yet.
    QSystemSemaphore semaphore(m_serverName, 1, QSystemSemaphore::Open);
    return buffer.readImage(semaphore);
}
