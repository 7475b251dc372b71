// The renderer object in this process: its window on the X display, what
// its start-up builds once connected, and its end.
#include "BrowserWebPage.h"
#include "ChannelTesting.h"
#include "Connection.h"
#include "DummyView.h"
#include "PageRenderer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <QThread>
#include <QX11Info>

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace {

using ChannelTesting::waitFor;

// A plug-in's server and a renderer told to connect to it.
struct RendererAndServer
{
    RendererAndServer()
    {
        const QString name = ChannelTesting::uniqueServerName("pagerenderer-inprocess");
        listening = server.listen(name);
        renderer = new PageRenderer;
        renderer->initialize(name);
    }

    bool listening = false;
    QLocalServer server;
    PageRenderer* renderer = nullptr;
};

TEST(RendererInProcessTest, ItCoversTheScreenAndLetsEveryPointerEventThrough)
{
    ASSERT_TRUE(QX11Info::isPlatformX11());
    PageRenderer renderer;
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), renderer.size());
    int count = -1;
    int ordering = 0;
    XRectangle* rectangles =
        XShapeGetRectangles(QX11Info::display(), renderer.winId(), ShapeInput, &count, &ordering);
    EXPECT_EQ(0, count);
    if (rectangles)
        XFree(rectangles);
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}

TEST(RendererInProcessTest, OnceConnectedItHasItsPageAndViewAndReleasesTheConnectionOnItsThread)
{
    RendererAndServer started;
    ASSERT_TRUE(started.listening);
    PageRenderer* renderer = started.renderer;
    ASSERT_TRUE(waitFor([renderer] { return renderer->connection() != nullptr; }));
    ASSERT_TRUE(started.server.hasPendingConnections() || started.server.waitForNewConnection(5000));
    QLocalSocket* plugInEnd = started.server.nextPendingConnection();
    ASSERT_TRUE(plugInEnd);

    ASSERT_TRUE(renderer->page());
    EXPECT_EQ(QSize(400, 300), renderer->page()->viewportSize());
    ASSERT_TRUE(renderer->view());
    EXPECT_EQ(renderer->view(), renderer->page()->view());
    EXPECT_EQ("__dumpy_webkit_window__", renderer->view()->objectName());
    EXPECT_EQ(renderer, renderer->view()->parent());

    Connection* connection = renderer->connection();
    QThread* connectionThread = connection->thread();
    EXPECT_NE(QThread::currentThread(), connectionThread);
    QThread* releasedOn = nullptr;
    // Without a context object: called at once, on the thread that deletes.
    QObject::connect(connection, &QObject::destroyed, [&releasedOn] { releasedOn = QThread::currentThread(); });
    delete renderer;
    EXPECT_EQ(connectionThread, releasedOn);
    // The plug-in's end sees the renderer go.
    EXPECT_TRUE(waitFor([plugInEnd] {
        plugInEnd->waitForReadyRead(10);
        return plugInEnd->state() == QLocalSocket::UnconnectedState;
    }));
}

TEST(RendererInProcessTest, ItCanGoBeforeItHasTakenItsConnection)
{
    RendererAndServer started;
    ASSERT_TRUE(started.listening);
    // The connection thread connects and waits for the GUI thread, which
    // serves no events here.
    QThread::msleep(300);
    delete started.renderer;
    SUCCEED();
}

} // namespace
