// The PageRenderer program driven from outside by a harness that plays the
// plug-in: how it starts, what it sends, and every way it ends.
#include "ChannelTesting.h"
#include "Message.h"
#include "PlugInHarness.h"

#include <gtest/gtest.h>

#include <QLocalServer>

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

TEST(RendererProcessTest, WithoutAPlugInToConnectToItEndsByItself)
{
    PlugInHarness plugIn;
    ASSERT_TRUE(plugIn.start({plugIn.serverName() + "-nobody-listens"}));
    expectCleanExit(plugIn);
}

} // namespace
