// Stands in for PageRenderer in the plug-in's tests. It connects to the
// server named on its command line and writes one line for each message it
// receives, and for each answer it gets to a question of its own, to the
// file named by WEBHOST_FAKE_RENDERER_LOG. A resize paints the page in one
// colour into a shared buffer as the real renderer does. Addresses that
// begin with "fake:" are its script:
//   fake:load, fake:fail               load events
//   fake:cursor:<shape>                a cursor change
//   fake:crash, fake:disconnect        dies at once; drops its connection but lives on
//   fake:alert:<text>, fake:confirm:<text>, fake:prompt:<text>|<default>,
//   fake:translate:<text>, fake:combo:<x>,<y>,<w>,<h>,<current>,<item>|<item>...
//                                      a question from the page
//                                      http://pages.example/form, answered
//                                      before it goes on
//   fake:mixed                         a progress message and a question in one write
//   fake:drag:<kind>                   a drag out of the page (see dragData)
// WEBHOST_FAKE_RENDERER_DELAY holds back its connection that many milliseconds.
#include "Connection.h"
#include "MemoryMappedFile.h"
#include "Message.h"
#include "MessageHandler.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSystemSemaphore>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

// The delegate tests compare pixels with the same three components, so both places must change
// together.
const QRgb kPageColour = qRgba(0x33, 0x66, 0x99, 0xff);

// Everything runs on one thread from the event loop. received() decodes and logs a message;
// resize() answers with paint notices at once, while load() defers its script to a timer.
// Questions block inside ask() until the answer comes. After fake:disconnect m_connection is
// empty, so whatever runs from a timer checks it first.
class FakeRenderer : public QObject
{
public:
    explicit FakeRenderer(const QString& serverName)
        : m_serverName(serverName), m_log(QString::fromLocal8Bit(qgetenv("WEBHOST_FAKE_RENDERER_LOG")))
    {
        // Appending lets several renderers of one test share the file; a relaunched one must not
        // wipe what its predecessor wrote.
        m_log.open(QIODevice::Append | QIODevice::WriteOnly);
    }

    bool start()
    {
        m_connection.reset(new Connection(m_serverName));
        if (!m_connection->open()) {
            log("not-connected");
            return false;
        }
        connect(m_connection.get(), &Connection::processIncomingMessage, this, &FakeRenderer::received);
        // Losing the connection normally ends the process. fake:disconnect sets m_stayAfterClose
        // so that the process outlives its connection.
        connect(m_connection.get(), &Connection::connectionDidClose, this, [this] {
            log("closed");
            if (!m_stayAfterClose)
                QCoreApplication::exit(0);
        });
        log("connected");
        return true;
    }

private:
    // The process id in front is what RendererLog::events() strips. Each line is flushed at once,
    // because tests read the file while this process runs and an abort or kill would lose buffered
    // text.
    void log(const QString& line)
    {
        m_log.write(QString("%1 %2\n").arg(getpid()).arg(line).toUtf8());
        m_log.flush();
    }

    template <class T>
    T decode(QByteArray* payload)
    {
        T message;
        Message::decodePayload(payload, message);
        return message;
    }

    // The payload belongs to this handler. A branch that does not pass it to decode() has to
    // delete it, as the default does, or hand it to logTouch, which holds it in a unique_ptr.
    void received(int id, QByteArray* payload)
    {
        switch (id) {
        case Message::ResizeViewID:
            return resize(decode<Message::ResizeView>(payload));
        case Message::LoadUrlID:
            return load(decode<Message::LoadUrl>(payload));
        case Message::MouseDownID:
            return logPointer("MouseDown", decode<Message::MouseDown>(payload));
        case Message::MouseUpID:
            return logPointer("MouseUp", decode<Message::MouseUp>(payload));
        case Message::MouseMoveID:
            return logPointer("MouseMove", decode<Message::MouseMove>(payload));
        case Message::DoubleClickID: {
            const auto m = decode<Message::DoubleClick>(payload);
            return log(QString("DoubleClick %1 %2").arg(m.x).arg(m.y));
        }
        case Message::MouseWheelID: {
            const auto m = decode<Message::MouseWheel>(payload);
            return log(QString("MouseWheel %1 %2 %3 %4").arg(m.x).arg(m.y).arg(m.delta).arg(m.modifiers));
        }
        case Message::KeyDownID:
            return logKey("KeyDown", decode<Message::KeyDown>(payload));
        case Message::KeyUpID:
            return logKey("KeyUp", decode<Message::KeyUp>(payload));
        case Message::FocusID:
            return log(QString("Focus %1").arg(decode<Message::Focus>(payload).focused));
        case Message::ZoomFactorID:
            return log(QString("ZoomFactor %1").arg(decode<Message::ZoomFactor>(payload).factor));
        case Message::PerformWebActionID:
            return log(QString("PerformWebAction %1").arg(decode<Message::PerformWebAction>(payload).action));
        case Message::TouchEventID:
            return logTouch(payload);
        case Message::ShutdownID:
            delete payload;
            // Written in the form of the default branch, and before the exit, so that a test can
            // still find it.
            log("Message 25");
            return QCoreApplication::exit(0);
        // Messages without a case are logged by number only, which is how "debug" shows up as
        // "Message 20".
        default:
            delete payload;
            return log(QString("Message %1").arg(id));
        }
    }

    template <class T>
    void logPointer(const char* name, const T& m)
    {
        log(QString("%1 %2 %3 %4").arg(name).arg(m.x).arg(m.y).arg(m.modifiers));
    }

    // The order is character, modifiers, key, and tests compare the text exactly: "KeyDown 3
    // 67108864 16777249" is character 3 with Control held and Control as the key.
    template <class T>
    void logKey(const char* name, const T& m)
    {
        log(QString("%1 %2 %3 %4").arg(name).arg(m.character).arg(m.modifiers).arg(m.key));
    }

    // The raw points, since the touch event built from them knows no
    // primary bit.
    void logTouch(QByteArray* payload)
    {
        const std::unique_ptr<QByteArray> owned(payload);
        QDataStream stream(*owned);
        Message::setUpStream(stream);
        qint32 type = 0;
        qint32 count = 0;
        stream >> type >> count;
        QString line = QString("TouchEvent %1").arg(type);
        for (qint32 i = 0; i < count; ++i) {
            Message::TouchPoint p;
            // The stream carries no field names, so the six values must be read in the order they
            // were written; exchanging two would shift or garble the log without any error.
            stream >> p.state >> p.id >> p.screenX >> p.screenY >> p.x >> p.y;
            line += QString(" %1,%2,%3,%4,%5,%6").arg(p.state).arg(p.id).arg(p.screenX).arg(p.screenY).arg(p.x).arg(p.y);
        }
        log(line);
    }

    // The request is logged before the size is checked, so a zero or negative size is still
    // visible to a test although nothing is painted or sent for it.
    void resize(const Message::ResizeView& m)
    {
        log(QString("ResizeView '%1' %2 %3").arg(m.bufferName).arg(m.width).arg(m.height));
        if (m.width <= 0 || m.height <= 0)
            return;
        const int capacityWidth = MemoryMappedFile::capacityFor(m.width);
        const int capacityHeight = MemoryMappedFile::capacityFor(m.height);
        // A buffer is reused while the size fits its capacity and replaced when either side
        // outgrows it. Both capacities then come from the new size, so one may become smaller than
        // before; they always describe the buffer now held.
        if (!m_buffer || capacityWidth > m_capacityWidth || capacityHeight > m_capacityHeight) {
            m_buffer.reset(MemoryMappedFile::mapMemory(MemoryMappedFile::fileSizeFor(m.width, m.height)));
            m_capacityWidth = capacityWidth;
            m_capacityHeight = capacityHeight;
        }
        // Opened on the first paint under the server's name. Open mode leaves the count of an
        // existing semaphore alone and creates one with count 1 only if there is none.
        if (!m_semaphore)
            m_semaphore.reset(new QSystemSemaphore(m_serverName, 1, QSystemSemaphore::Open));
        // Painting comes before both notices, so the pixels are in place when the plug-in hears of
        // them. The buffer is announced before the area, since the area message refers to it by
        // name.
        m_buffer->paint(*m_semaphore, QSize(m.width, m.height), [](QImage& page) { page.fill(kPageColour); });
        Message::UpdateBackingStore store;
        store.bufferName = m_buffer->name();
        store.capacityWidth = m_capacityWidth;
        store.capacityHeight = m_capacityHeight;
        m_connection->send(store);
        Message::UpdateView view;
        view.bufferName = m_buffer->name();
        // The area is deliberately not the whole page and its offsets differ, so swapped or
        // ignored fields show: 31 by 42 is reported as 30 by 40 at (1, 2).
        view.x = 1;
        view.y = 2;
        view.width = m.width - 1;
        view.height = m.height - 2;
        m_connection->send(view);
    }

    void load(const Message::LoadUrl& m)
    {
        log(QString("LoadUrl '%1' %2 '%3' %4").arg(m.url).arg(m.proxyType).arg(m.proxyHostName).arg(m.proxyPort));
        if (!m.url.startsWith("fake:"))
            return;
        // Only the first colon after "fake:" separates command and argument. "fake:cursor:13"
        // gives "cursor" and "13", "fake:alert:a:b" gives "alert" and "a:b", and "fake:load" has
        // an empty argument.
        const QString command = m.url.mid(5).section(':', 0, 0);
        const QString argument = m.url.mid(5).section(':', 1);
        // From the event loop: a question asked inside the socket's own read
        // would never hear its answer.
        QTimer::singleShot(0, this, [this, command, argument] { perform(command, argument); });
    }

    void perform(const QString& command, const QString& argument)
    {
        // The timer may fire after an earlier fake:disconnect has given the connection up.
        if (!m_connection)
            return;
        // Both commands send the same four messages in a fixed order that the tests rely on; only
        // the final ok flag differs, so a failed load reports a progress and an address too.
        if (command == "load" || command == "fail") {
            m_connection->send(Message::LoadStarted());
            Message::LoadProgress progress;
            progress.percent = 40;
            m_connection->send(progress);
            Message::UrlChanged changed;
            changed.url = "http://loaded.example/page";
            m_connection->send(changed);
            Message::LoadFinished done;
            done.ok = command == "load";
            m_connection->send(done);
        } else if (command == "cursor") {
            Message::CursorChange cursor;
            cursor.cursorShape = argument.toInt();
            m_connection->send(cursor);
        } else if (command == "crash") {
            abort();
        } else if (command == "disconnect") {
            // Set before the connection goes, as its closing would otherwise end the process.
            m_stayAfterClose = true;
            // Gone by itself later, whatever happens.
            QTimer::singleShot(3000, qApp, [] { QCoreApplication::exit(0); });
            // m_connection is empty from here on, while the object itself is deleted later from
            // the event loop and not in the middle of this call.
            m_connection.release()->deleteLater();
        } else if (command == "drag" || command == "mixed") {
            ask(command, argument);
        } else {
            // An unknown command also lands here: the page address is sent, and ask() then matches
            // nothing.
            askFromPage(command, argument);
        }
    }

    // Questions come from a page of this address, announced first: the
    // plug-in takes a question before ordinary messages still queued.
    void askFromPage(const QString& command, const QString& argument)
    {
        Message::UrlChanged page;
        page.url = "http://pages.example/form";
        m_connection->send(page);
        // The pause lets the plug-in handle the address before the question arrives. The
        // connection can be lost in the meantime, hence the second check.
        QTimer::singleShot(200, this, [this, command, argument] {
            if (m_connection)
                ask(command, argument);
        });
    }

    // sendSyncRequest returns only when it has an answer or has failed, so the "answer" line marks
    // the end of the question. Its first number tells whether a reply came; if it is 0, the values
    // after it are just those of an unfilled reply.
    void ask(const QString& command, const QString& argument)
    {
        if (command == "alert") {
            Message::JavaScriptAlert request;
            request.message = argument;
            Message::JavaScriptAlertResponse reply;
            const bool answered = m_connection->sendSyncRequest(request, reply);
            log(QString("answer alert %1 %2").arg(answered).arg(reply.accepted));
        } else if (command == "confirm") {
            Message::JavaScriptConfirm request;
            request.message = argument;
            Message::JavaScriptConfirmResponse reply;
            const bool answered = m_connection->sendSyncRequest(request, reply);
            log(QString("answer confirm %1 %2").arg(answered).arg(reply.yes));
        } else if (command == "prompt") {
            Message::JavaScriptPrompt request;
            // The text splits at the first bar only: "Name?|a|b" asks "Name?" with the default
            // "a|b", and without a bar the default is empty.
            request.message = argument.section('|', 0, 0);
            request.defaultValue = argument.section('|', 1);
            Message::JavaScriptPromptResponse reply;
            const bool answered = m_connection->sendSyncRequest(request, reply);
            // A null and an empty string print alike between the quotes, so the null state is
            // logged separately.
            log(QString("answer prompt %1 %2 '%3' null=%4").arg(answered).arg(reply.ok).arg(reply.text).arg(reply.text.isNull()));
        } else if (command == "translate") {
            Message::TranslateString request;
            request.text = argument;
            Message::TranslateStringResponse reply;
            const bool answered = m_connection->sendSyncRequest(request, reply);
            log(QString("answer translate %1 '%2'").arg(answered).arg(reply.translatedText));
        } else if (command == "combo") {
            // "10,20,100,22,1,red|green" gives the rectangle 10, 20, 100, 22, current index 1 and
            // two items. The items start after the fifth comma, so they may contain commas
            // themselves. A missing number reads as 0.
            const QStringList fields = argument.section(',', 0, 4).split(',');
            Message::RequestComboBoxPosition request;
            request.x = fields.value(0).toInt();
            request.y = fields.value(1).toInt();
            request.width = fields.value(2).toInt();
            request.height = fields.value(3).toInt();
            request.currentIndex = fields.value(4).toInt();
            request.items = argument.section(',', 5).split('|');
            Message::ComboBoxPosition reply;
            const bool answered = m_connection->sendSyncRequest(request, reply);
            log(QString("answer combo %1 %2").arg(answered).arg(reply.selectedIndex));
        } else if (command == "mixed") {
            Message::LoadProgress progress;
            progress.percent = 70;
            Message::TranslateString request;
            request.text = "first";
            // Both frames in one write, so that they arrive in one read.
            emit m_connection->writeToSocket(Message::frame(progress) + Message::frame(request));
            Message::TranslateStringResponse reply;
            // The request was written by hand above, so its reply is awaited separately instead of
            // through sendSyncRequest.
            const bool answered = m_connection->waitForReply(reply);
            log(QString("answer translate %1 '%2'").arg(answered).arg(reply.translatedText));
        } else if (command == "drag") {
            drag(argument);
        }
    }

    // The drags a page can start: a link (its address and text), a local
    // file followed by a web address, a linked image, selected text, an
    // empty text, a local file alone.
    static QMimeData* dragData(const QString& kind)
    {
        auto* data = new QMimeData;
        if (kind == "link") {
            data->setUrls({QUrl("http://a.example/one")});
            data->setText("link words");
        } else if (kind == "files") {
            data->setUrls({QUrl("file:///tmp/local.txt"), QUrl("https://b.example/two")});
        } else if (kind == "image") {
            // Unequal sides, so that width and height exchanged on the way would be noticed.
            QImage image(12, 7, QImage::Format_ARGB32);
            image.fill(kPageColour);
            data->setImageData(image);
            data->setUrls({QUrl("http://c.example/three")});
        } else if (kind == "text") {
            data->setText("selected words");
        } else if (kind == "empty") {
            data->setText("");
        } else if (kind == "localfile") {
            data->setUrls({QUrl("file:///tmp/local.txt")});
        }
        return data;
    }

    void drag(const QString& kind)
    {
        // The message only borrows the pointer, so the data has to live until send() has returned;
        // it is freed at the end of this function.
        std::unique_ptr<QMimeData> data(dragData(kind));
        Message::StartDragAndDrop message;
        message.mimeData = data.get();
        message.dropActions = Qt::CopyAction;
        message.formatCount = data->formats().size();
        m_connection->send(message);
    }

    QString m_serverName;
    QFile m_log;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<MemoryMappedFile> m_buffer;
    std::unique_ptr<QSystemSemaphore> m_semaphore;
    // These two belong to m_buffer and mean nothing while it is empty.
    int m_capacityWidth = 0;
    int m_capacityHeight = 0;
    bool m_stayAfterClose = false;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // The exit code tells the failures apart: 255 without a server name, 1 when the connection
    // cannot be opened, 0 after a shutdown or a closed connection.
    if (application.arguments().size() < 2)
        return 255;
    const int delay = qEnvironmentVariableIntValue("WEBHOST_FAKE_RENDERER_DELAY");
    // The wait comes before the renderer object exists, so during it there is neither a connection
    // nor a log line. An unset or non-numeric variable reads as 0 and causes no wait.
    if (delay > 0)
        QThread::msleep(delay);
    FakeRenderer renderer(application.arguments().at(1));
    if (!renderer.start())
        return 1;
    return application.exec();
}
