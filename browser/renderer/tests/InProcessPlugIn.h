// Plays the plug-in for a renderer object in this process: a local server,
// the renderer's connection taken on this thread, every frame the renderer
// sends collected while the test serves events, and the renderer's
// requests answered by a responder of the test's choice. Every wait is
// bounded.
#pragma once

#include "FrameReader.h"
#include "Message.h"
#include "MessageHandler.h"

#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class MemoryMappedFile;
class PageRenderer;

class InProcessPlugIn
{
public:
    struct Frame
    {
        qint32 id = 0;
        QByteArray payload;
    };
    // Answers one request (id below 0) from the renderer; by default each
    // gets the reply the main program gives when its user just closes the
    // dialog or list.
    typedef std::function<void(InProcessPlugIn& plugIn, const Frame& request)> Responder;

    InProcessPlugIn();
    ~InProcessPlugIn();
    InProcessPlugIn(const InProcessPlugIn&) = delete;
    InProcessPlugIn& operator=(const InProcessPlugIn&) = delete;

    // Whether the renderer is connected and has built its page.
    bool ready() const { return m_ready; }
    PageRenderer* renderer() const { return m_renderer; }
    QString serverName() const { return m_serverName; }

    template <class T>
    void send(const T& message)
    {
        sendFrame(Message::frame(message));
    }
    void sendFrame(const QByteArray& frame);
    template <class R>
    void reply(const R& response)
    {
        Message::SyncReply reply;
        reply.replyId = R::id;
        reply.data = new QByteArray(Message::encoded(response));
        sendFrame(Message::frame(reply));
        delete reply.data;
    }
    void setResponder(Responder responder) { m_responder = std::move(responder); }
    // The renderer sees its connection end but is not let quit.
    void closeConnection();

    // Serves events for that long.
    void serve(int milliseconds);
    // Serves events until a frame with that id arrives that has not been
    // waited for before; its payload. false when none came in time.
    bool waitForFrame(qint32 id, QByteArray* payload = nullptr, int milliseconds = 10000);
    template <class T>
    bool waitFor(T& message, int milliseconds = 10000)
    {
        QByteArray payload;
        if (!waitForFrame(T::id, &payload, milliseconds))
            return false;
        return Message::decodePayload(new QByteArray(payload), message);
    }
    // Every frame the renderer sent, heartbeats left out.
    const std::vector<Frame>& frames() const { return m_frames; }
    std::vector<Frame> framesWithId(qint32 id) const;
    void forgetFrames();

    // Loads the HTML as a file page, waits until it has loaded and forgets
    // what was sent until then.
    bool loadPage(const QString& html);
    // Writes the HTML as a new file page; its address.
    QUrl writePage(const QString& html);
    QUrl pageUrl(const QString& name) const;
    QString pagePath(const QString& name) const;
    // Runs the script in the page's main frame.
    QVariant evaluate(const QString& script) const;

    // Attaches to a buffer the renderer announced, as the plug-in does (the
    // name is removed), and reads its image under the semaphore.
    std::unique_ptr<MemoryMappedFile> attach(const Message::UpdateBackingStore& announced) const;
    QImage read(const MemoryMappedFile& buffer) const;

private:
    void readFrames();

    QString m_serverName;
    QLocalServer m_server;
    QLocalSocket* m_socket = nullptr;
    FrameReader m_reader;
    PageRenderer* m_renderer = nullptr;
    bool m_ready = false;
    std::vector<Frame> m_frames;
    size_t m_waitedUpTo = 0;
    Responder m_responder;
    QTemporaryDir m_pages;
    int m_pageCount = 0;
};

// Answers the requests as a main program whose user just closes things.
void answerPlainly(InProcessPlugIn& plugIn, const InProcessPlugIn::Frame& request);
