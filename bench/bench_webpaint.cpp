// A web page's first paint as a web-page object gets it: the browser
// plug-in, loaded as the main program loads it, has its renderer process
// load a page of a loopback server and paint it into the shared page buffer,
// until the object's picture shows the page. The reference is the same page
// loaded and painted by QtWebKit in this process. Both sides get a fresh
// address every round (no cache), their renderer or page already made.
// Lies beside folioset, so that the plug-in finds supportlibs/ and tools/.
#include "BenchHarness.h"

#include "IAnnotationBrowserDelegate.h"
#include "IBrowserManager.h"
#include "IOVRequestRedraw.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWebFrame>
#include <QWebPage>

#include <dlfcn.h>

#include <cstdlib>
#include <functional>

namespace {

const QRgb kColour = qRgb(0x20, 0x80, 0xc0);
const int kWidth = 640;
const int kHeight = 480;

// Every path answers one page of one colour with some text over it.
class PageServer : public QTcpServer
{
public:
    PageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QString address(int round) const { return QString("http://127.0.0.1:%1/page%2").arg(serverPort()).arg(round); }

private:
    static void answer(QTcpSocket* socket)
    {
        if (!socket->readAll().startsWith("GET "))
            return;
        QByteArray body = "<html><body style='margin:0;background:#2080c0'><div style='margin-left:400px'>";
        for (int i = 0; i < 20; ++i)
            body += "<p>A paragraph of text on the page, to lay out and paint.</p>";
        body += "</div></body></html>";
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
};

class NoRedraw : public IOVRequestRedraw
{
public:
    void RequestRedraw() override {}
    void RequestRedraw(RectF const&) override {}
};

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 15);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-webpaint";
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    setenv("TMPDIR", scratch.toLocal8Bit().constData(), 1);
    QApplication application(argc, argv);
    PageServer server;
    Bench::Verify(server.isListening(), "the page server listens on loopback");

    const QByteArray path = (QCoreApplication::applicationDirPath() + "/supportlibs/libWebHostPlugin.so").toUtf8();
    void* library = dlopen(path.constData(), RTLD_LAZY);
    auto create = library ? reinterpret_cast<CreatePluginInstanceFunction>(dlsym(library, "create_plugin_instance"))
                          : nullptr;
    IBrowserManager* manager = create ? create() : nullptr;
    Bench::Verify(manager != nullptr, "the browser plug-in loads");
    if (Bench::Failed())
        return Bench::Finish();
    manager->InitializePlugin();
    boost::shared_ptr<IAnnotationBrowserDelegate> delegate = manager->CreateBrowserDelegate();
    NoRedraw redraw;
    Bench::Verify(delegate && delegate->Initialize(), "a browser delegate starts its renderer");
    if (Bench::Failed())
        return Bench::Finish();
    delegate->RegisterAppRequest(&redraw);
    delegate->SetPosition(RectF(0, 0, kWidth, kHeight));

    auto objectShowsPage = [&] {
        const boost::shared_ptr<QPixmap> picture = delegate->Render(RectF(), false, 1, false);
        return picture && picture->width() == kWidth && picture->toImage().pixel(200, 240) == kColour;
    };
    auto objectShowsOtherPage = [&] {
        const boost::shared_ptr<QPixmap> picture = delegate->Render(RectF(), false, 1, false);
        return picture && picture->width() == kWidth && picture->toImage().pixel(200, 240) != kColour;
    };
    // The renderer is up and has shown a page once before the rounds.
    delegate->NavigateTo("about:blank");
    Bench::Verify(WaitFor(objectShowsOtherPage, 30000), "the renderer shows a blank page");

    QWebPage page;
    page.setViewportSize(QSize(kWidth, kHeight));
    QImage painted(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    bool loaded = false;
    QObject::connect(&page, &QWebPage::loadFinished, [&](bool ok) { loaded = ok; });

    const std::string name = "web page first paint through PageRenderer (ref: QtWebKit in-process)";
    Bench::Goal(name, "within 1.5x");
    int round = 0;
    int shown = 0;
    int referenceShown = 0;
    Bench::CompareTimed(
        name, rounds,
        [&] {
            const std::string address = server.address(++round).toStdString();
            double seconds = Bench::Seconds([&] {
                delegate->NavigateTo(address);
                if (WaitFor(objectShowsPage, 20000))
                    ++shown;
            });
            // Away again, so that the next round's page is a change to see.
            delegate->NavigateTo("about:blank");
            WaitFor(objectShowsOtherPage, 20000);
            return seconds;
        },
        [&] {
            const QUrl address(server.address(++round));
            loaded = false;
            return Bench::Seconds([&] {
                page.mainFrame()->load(address);
                WaitFor([&] { return loaded; }, 20000);
                painted.fill(Qt::white);
                QPainter painter(&painted);
                page.mainFrame()->render(&painter);
                painter.end();
                if (painted.pixel(200, 240) == kColour)
                    ++referenceShown;
            });
        });
    Bench::Check(shown == rounds, "the object showed every page (" + std::to_string(shown) + " of " +
                                      std::to_string(rounds) + ")");
    Bench::Check(referenceShown == rounds, "QtWebKit painted every page (" + std::to_string(referenceShown) +
                                               " of " + std::to_string(rounds) + ")");
    delegate.reset();
    // The renderer's process object goes through the event loop.
    WaitFor([] { return false; }, 1000);
    delete manager;
    return Bench::Finish();
}
