// The PageRenderer program driven from outside by a harness that plays the
// plug-in: how it starts, what it sends, and every way it ends.
#include "ChannelTesting.h"
#include "Message.h"
#include "PlugInHarness.h"
#include "RendererMessages.h"

#include "MemoryMappedFile.h"

#include <gtest/gtest.h>

#include <QLocalServer>
#include <QSystemSemaphore>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>

namespace {

using ChannelTesting::hex;

void expectCleanExit(PlugInHarness& plugIn)
{
    ASSERT_TRUE(plugIn.waitForExit());
    EXPECT_EQ(QProcess::NormalExit, plugIn.process().exitStatus());
    EXPECT_EQ(0, plugIn.process().exitCode());
}

TEST(RendererProcessTest, WithoutAServerNameItSaysSoAndEnds)
{
    PlugInHarness plugIn;
    ASSERT_TRUE(plugIn.start({}));
    ASSERT_TRUE(plugIn.waitForExit());
    EXPECT_EQ(QProcess::NormalExit, plugIn.process().exitStatus());
    EXPECT_EQ(255, plugIn.process().exitCode());
    EXPECT_EQ("In suffcient arguments\n", plugIn.process().readAllStandardOutput());
}

TEST(RendererProcessTest, ItConnectsBackAndKeepsItsHeartbeatWhileThePlugInIsSilent)
{
    PlugInHarness plugIn;
    ASSERT_TRUE(plugIn.startConnected());
    // Nothing comes before the first heartbeat, and that is a bare frame.
    EXPECT_EQ(hex("00000004 0000001A"), plugIn.readRaw(8));
    EXPECT_EQ(hex("00000004 0000001A"), plugIn.readRaw(8));
    EXPECT_EQ(QProcess::Running, plugIn.process().state());
    plugIn.shutDown();
    expectCleanExit(plugIn);
}

// Whatever follows the server name is ignored.
TEST(RendererProcessTest, ItEndsWhenThePlugInClosesItsEnd)
{
    const QStringList extras[] = {{}, {"no-such-server", "--more"}};
    for (const QStringList& extra : extras) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        PlugInHarness plugIn;
        ASSERT_TRUE(plugIn.start(QStringList{plugIn.serverName()} + extra));
        ASSERT_TRUE(plugIn.accept());
        QByteArray payload;
        ASSERT_TRUE(plugIn.nextFrameWithId(Message::StillAliveID, payload));
        plugIn.closeConnection();
        expectCleanExit(plugIn);
    }
}

TEST(RendererProcessTest, MessagesWithoutAHandlerChangeNothing)
{
    PlugInHarness plugIn;
    ASSERT_TRUE(plugIn.startConnected());
    Message::MouseDown down;
    const QByteArray truncated = Message::frame(down).left(12);
    QByteArray shortened = truncated;
    shortened[3] = 8;
    plugIn.send(hex("00000008 00000001 DEADBEEF") + hex("00000004 00000009") + hex("00000004 000003E8") +
                shortened + hex("00000004 00000000"));
    QByteArray payload;
    ASSERT_TRUE(plugIn.nextFrameWithId(Message::StillAliveID, payload));
    ASSERT_TRUE(plugIn.nextFrameWithId(Message::StillAliveID, payload));
    EXPECT_EQ(QProcess::Running, plugIn.process().state());
    plugIn.shutDown();
    expectCleanExit(plugIn);
}

TEST(RendererProcessTest, ARequestItHasNoHandlerForGetsTheEmptyReply)
{
    PlugInHarness plugIn;
    ASSERT_TRUE(plugIn.startConnected());
    Message::JavaScriptAlert alert;
    alert.message = "hello";
    plugIn.send(Message::frame(alert));
    QByteArray payload;
    ASSERT_TRUE(plugIn.nextFrameWithId(Message::SyncReplyID, payload));
    EXPECT_EQ(hex("00000000 00000000"), payload);
    // And it goes on.
    ASSERT_TRUE(plugIn.nextFrameWithId(Message::StillAliveID, payload));
    plugIn.shutDown();
    expectCleanExit(plugIn);
}

TEST(RendererProcessTest, AMalformedFrameEndsTheConnectionAndTheRenderer)
{
    PlugInHarness plugIn;
    ASSERT_TRUE(plugIn.startConnected());
    plugIn.send(hex("FFFFFFF0 00000003"));
    EXPECT_TRUE(plugIn.waitForDisconnect());
    expectCleanExit(plugIn);
}

// Serves one page on the loopback interface; the request line it got.
QByteArray serveOnePage(QTcpServer& server, const QByteArray& html)
{
    if (!server.waitForNewConnection(15000))
        return QByteArray();
    std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
    QByteArray request;
    while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(10000))
        request += socket->readAll();
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                  "Content-Length: " +
                  QByteArray::number(html.size()) + "\r\n\r\n" + html);
    socket->waitForBytesWritten(5000);
    socket->disconnectFromHost();
    return request.left(request.indexOf("\r\n"));
}

// The main road: an address without a scheme is loaded from the web, the
// load is reported, and the page reaches the buffer the plug-in is told of.
TEST(RendererProcessTest, ItLoadsAnAddressPaintsThePageIntoTheBufferAndReportsTheLoad)
{
    QTcpServer web;
    ASSERT_TRUE(web.listen(QHostAddress::LocalHost));
    const QString address = QString("127.0.0.1:%1/lesson").arg(web.serverPort());
    PlugInHarness plugIn;
    ASSERT_TRUE(plugIn.startConnected());
    Message::ResizeView resize;
    resize.width = 320;
    resize.height = 200;
    plugIn.send(Message::frame(resize));
    Message::LoadUrl load;
    load.url = address;
    load.proxyType = 2; // no proxy
    plugIn.send(Message::frame(load));
    EXPECT_EQ("GET /lesson HTTP/1.1",
              serveOnePage(web, "<html><body style='margin:0; background:#20A040'>lesson</body></html>"));

    std::vector<qint32> ids;
    QString changed;
    Message::UpdateBackingStore announced;
    qint32 id = 0;
    QByteArray payload;
    while (announced.bufferName.isEmpty() && plugIn.nextFrame(id, payload)) {
        if (id == Message::StillAliveID)
            continue;
        ids.push_back(id);
        if (id == Message::UrlChangedID)
            changed = decoded<Message::UrlChanged>(payload).url;
        if (id == Message::UpdateBackingStoreID)
            announced = decoded<Message::UpdateBackingStore>(payload);
    }
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(Message::LoadStartedID, ids.front());
    EXPECT_EQ("http://" + address, changed);
    EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), Message::LoadFinishedID));
    ASSERT_FALSE(announced.bufferName.isEmpty());
    EXPECT_EQ(415, announced.capacityWidth);
    EXPECT_EQ(259, announced.capacityHeight);

    const std::unique_ptr<MemoryMappedFile> buffer(MemoryMappedFile::mapMemory(
        announced.bufferName, MemoryMappedFile::mappedSizeFor(announced.capacityWidth, announced.capacityHeight)));
    QSystemSemaphore semaphore(plugIn.serverName(), 1, QSystemSemaphore::Open);
    const QImage image = buffer->readImage(semaphore);
    ASSERT_EQ(QSize(320, 200), image.size());
    EXPECT_EQ(qRgba(0x20, 0xA0, 0x40, 255), image.pixel(300, 180));
    plugIn.shutDown();
    expectCleanExit(plugIn);
}

// A dialog waits for the plug-in's answer while the rest goes on.
TEST(RendererProcessTest, APagesDialogIsAnsweredByThePlugIn)
{
    QTcpServer web;
    ASSERT_TRUE(web.listen(QHostAddress::LocalHost));
    PlugInHarness plugIn;
    ASSERT_TRUE(plugIn.startConnected());
    Message::LoadUrl load;
    load.url = QString("http://127.0.0.1:%1/").arg(web.serverPort());
    load.proxyType = 2;
    plugIn.send(Message::frame(load));
    serveOnePage(web, "<html><head><script>"
                      "document.title = confirm('Ready?') ? 'yes' : 'no';"
                      "location.hash = document.title;"
                      "</script></head><body></body></html>");
    QByteArray payload;
    ASSERT_TRUE(plugIn.nextFrameWithId(Message::JavaScriptConfirmID, payload));
    EXPECT_EQ("Ready?", decoded<Message::JavaScriptConfirm>(payload).message);
    // The heartbeat goes on while the page waits.
    ASSERT_TRUE(plugIn.nextFrameWithId(Message::StillAliveID, payload));
    Message::JavaScriptConfirmResponse yes;
    yes.yes = true;
    Message::SyncReply reply;
    reply.replyId = yes.id;
    reply.data = new QByteArray(Message::encoded(yes));
    plugIn.send(Message::frame(reply));
    delete reply.data;
    QString changed;
    while (!changed.endsWith("#yes") && !changed.endsWith("#no") &&
           plugIn.nextFrameWithId(Message::UrlChangedID, payload))
        changed = decoded<Message::UrlChanged>(payload).url;
    EXPECT_TRUE(changed.endsWith("#yes")) << changed.toStdString();
    plugIn.shutDown();
    expectCleanExit(plugIn);
}

TEST(RendererProcessTest, WithoutAPlugInToConnectToItEndsByItself)
{
    PlugInHarness plugIn;
    ASSERT_TRUE(plugIn.start({plugIn.serverName() + "-nobody-listens"}));
    expectCleanExit(plugIn);
}

} // namespace
