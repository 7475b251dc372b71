// A web page's first paint as a web-page object gets it: the browser
// plug-in, loaded as the main program loads it, has its renderer process
// load a page of a loopback server and paint it into the shared page buffer,
// until the object's picture shows the page. The reference is the same page
// loaded and painted by QtWebKit in this process. Both sides get a fresh
// address every round (no cache), their renderer or page already made.
// Lies beside folioset, so that the plug-in finds supportlibs/ and tools/.
#include "BenchHarness.h"

#include "ChannelTesting.h"
#include "LoopbackPageServer.h"

#include "IAnnotationBrowserDelegate.h"
#include "IBrowserManager.h"
#include "IOVRequestRedraw.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWebFrame>
#include <QWebPage>

#include <dlfcn.h>

#include <cstdlib>

namespace {

const QRgb kColour = qRgb(0x20, 0x80, 0xc0);
const int kWidth = 640;
const int kHeight = 480;

// Every path answers one page of one colour with some text over it.
QByteArray Page(const QByteArray&)
{
    QByteArray body = "<html><body style='margin:0;background:#2080c0'><div style='margin-left:400px'>";
    for (int i = 0; i < 20; ++i)
        body += "<p>A paragraph of text on the page, to lay out and paint.</p>";
    return body + "</div></body></html>";
}

class NoRedraw : public IOVRequestRedraw
{
public:
    void RequestRedraw() override {}
    void RequestRedraw(RectF const&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 15);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-webpaint";
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    setenv("TMPDIR", scratch.toLocal8Bit().constData(), 1);
    QApplication application(argc, argv);
    ChannelTesting::LoopbackPageServer server{Page};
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
    Bench::Verify(ChannelTesting::waitFor(objectShowsOtherPage, 30000), "the renderer shows a blank page");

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
            const std::string address = "http://" + server.address(QString("/page%1").arg(++round)).toStdString();
            double seconds = Bench::Seconds([&] {
                delegate->NavigateTo(address);
                if (ChannelTesting::waitFor(objectShowsPage, 20000))
                    ++shown;
            });
            // Away again, so that the next round's page is a change to see.
            delegate->NavigateTo("about:blank");
            ChannelTesting::waitFor(objectShowsOtherPage, 20000);
            return seconds;
        },
        [&] {
            const QUrl address("http://" + server.address(QString("/page%1").arg(++round)));
            loaded = false;
            return Bench::Seconds([&] {
                page.mainFrame()->load(address);
                ChannelTesting::waitFor([&] { return loaded; }, 20000);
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
    ChannelTesting::waitFor([] { return false; }, 1000);
    delete manager;
    return Bench::Finish();
}
