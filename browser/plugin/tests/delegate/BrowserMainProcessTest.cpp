// The renderer's supervision: fresh server names, the renderer started and
// taken as the only peer, its end noticed and a relaunch on request, the
// handler tables and the order in which messages reach them, and the
// renderer let go when the supervision ends.
#include "BrowserMainProcess.h"
#include "ChannelTesting.h"
#include "PluginTestSupport.h"
#include "QtBrowserManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>
#include <vector>

using ChannelTesting::waitFor;
using PluginTesting::RendererLog;

namespace {

// Counts its calls and tells when it goes.
class CountingHandler : public Message::MessageHandler
{
public:
    // Without an order list the handler just counts. The name matters only for the entry it adds
    // to that list.
    CountingHandler(int& calls, bool& deleted, std::vector<std::string>* order = nullptr, const char* name = "")
        : m_calls(calls), m_deleted(deleted), m_order(order), m_name(name)
    {
    }
    // The test keeps no pointer to a handler it has given away, so this flag is how it learns that
    // the process has deleted it.
    ~CountingHandler() override { m_deleted = true; }
    void handleMessage(QByteArray* payload) override
    {
        // The payload arrives as a bare pointer that the handler takes over, so it is freed here
        // although its content is never read.
        delete payload;
        ++m_calls;
        if (m_order)
            m_order->push_back(m_name);
    }

private:
    int& m_calls;
    bool& m_deleted;
    std::vector<std::string>* m_order;
    const char* m_name;
};

// Answers a translation request with a fixed text and notes the call in a list that a
// CountingHandler can share, so one list shows the order across both handler tables.
class OrderedSyncHandler : public Message::SyncMessageHandler
{
public:
    explicit OrderedSyncHandler(std::vector<std::string>& order) : m_order(order) {}
    bool handleMessage(QByteArray* payload, Message::SyncReply& reply) override
    {
        delete payload;
        m_order.push_back("request");
        Message::TranslateStringResponse response;
        response.translatedText = "answered";
        // The reply names the response's type beside its encoded bytes. The new array is not freed
        // here: it passes on with the reply.
        reply.replyId = Message::TranslateStringResponseID;
        reply.data = new QByteArray(Message::encoded(response));
        return true;
    }

private:
    std::vector<std::string>& m_order;
};

// Addresses double as orders to the scripted renderer: fake:crash, for example, makes it end. A
// failed assertion leaves only this function, so the calling test would still run on.
void sendUrl(BrowserMainProcess& process, const QString& url)
{
    Message::LoadUrl load;
    load.url = url;
    ASSERT_TRUE(process.connection());
    process.connection()->send(load);
}

// The log is declared before the manager and so exists first: its constructor sets the environment
// variable that a renderer inherits when it is started.
class BrowserMainProcessTest : public ::testing::Test
{
protected:
    // Started and connected to its renderer.
    void startConnected(BrowserMainProcess& process)
    {
        // Counting starts before the server does, so the signal cannot come unnoticed.
        const auto established = PluginTesting::countEmissions(&process, &BrowserMainProcess::connectionEstablished);
        // The renderer is given the server's name as its argument, so the server has to be
        // listening under it before the launch.
        process.startServer();
        ASSERT_TRUE(process.launchPageRenderer());
        ASSERT_TRUE(waitFor([&] { return *established == 1; }));
        // The signal speaks for this side and the log line for the renderer's. They can come in
        // either order, so both are awaited before a test goes on.
        ASSERT_TRUE(log.waitFor("connected"));
    }

    // The name source is static and would outlive the test. One set by a test refers to that
    // test's local list, which is gone by now.
    void TearDown() override { BrowserMainProcess::setNameSourceForTesting(nullptr); }

    RendererLog log;
    QtBrowserManager manager;
};

} // namespace

TEST_F(BrowserMainProcessTest, EachSupervisionListensUnderAFreshNameOfItsOwn)
{
    // Both live at the same time, so the second has to find a name while the first still holds its
    // own.
    BrowserMainProcess first(&manager);
    BrowserMainProcess second(&manager);
    first.startServer();
    second.startServer();
    // The number has no leading zero, so it is at least 1.
    const QRegularExpression format("^ORVEL_Folioset_WebkitServer[1-9][0-9]*$");
    EXPECT_TRUE(format.match(first.serverName()).hasMatch()) << first.serverName().toStdString();
    EXPECT_TRUE(format.match(second.serverName()).hasMatch()) << second.serverName().toStdString();
    EXPECT_NE(first.serverName(), second.serverName());
    // Only this user may reach the socket.
    const QFileInfo socket(QDir::tempPath() + "/" + first.serverName());
    ASSERT_TRUE(socket.exists());
    // The four flags are tested together: a single group or other permission makes the result
    // non-zero and fails the check.
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(BrowserMainProcessTest, ANameALiveServerAnswersOnIsLeftToItAndAStaleOneIsCleared)
{
    const QString live = ChannelTesting::uniqueServerName("live");
    const QString stale = ChannelTesting::uniqueServerName("stale");
    const QString fresh = ChannelTesting::uniqueServerName("fresh");
    QLocalServer other;
    ASSERT_TRUE(other.listen(live));
    {
        // A socket file nobody listens on any more.
        const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(QDir::tempPath() + "/" + stale);
        // One byte less than the field is copied, and the structure was zeroed above, so the path
        // stays terminated even if it is cut.
        strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        ASSERT_EQ(0, bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        // Closing a bound local socket does not remove its file. What stays is a name on disk that
        // refuses connections, as after a program that ended without clearing up.
        close(descriptor);
        ASSERT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(path)));
    }

    QStringList names{live, fresh, stale};
    // Names are handed out from the front. The first process draws live, finds it answered and
    // draws fresh; that leaves stale for the second process.
    BrowserMainProcess::setNameSourceForTesting([&names] { return names.takeFirst(); });
    BrowserMainProcess process(&manager);
    process.startServer();
    EXPECT_EQ(fresh, process.serverName());
    // The other program's server still takes its own connections.
    QLocalSocket client;
    client.connectToServer(live);
    EXPECT_TRUE(client.waitForConnected(2000));
    EXPECT_TRUE(waitFor([&] { return other.hasPendingConnections(); }));

    BrowserMainProcess second(&manager);
    second.startServer();
    // The list is empty now, so the stale name had to be cleared and used at once; there was no
    // other to turn to.
    EXPECT_EQ(stale, second.serverName());
    QLocalSocket probe;
    // The name alone would not show that the old file was replaced. A connection succeeds only if
    // a server listens behind it.
    probe.connectToServer(stale);
    EXPECT_TRUE(probe.waitForConnected(2000));
}

TEST_F(BrowserMainProcessTest, TheRendererIsStartedWithTheServerNameAndConnectsBack)
{
    BrowserMainProcess process(&manager);
    EXPECT_FALSE(process.isProcessRunning());
    // A renderer that has not been started yet counts the same as one that has ended.
    EXPECT_TRUE(process.shouldShowOopsScreen());
    startConnected(process);
    EXPECT_TRUE(process.isProcessRunning());
    EXPECT_FALSE(process.shouldShowOopsScreen());
    ASSERT_NE(nullptr, process.connection());
    EXPECT_TRUE(process.connection()->isConnected());
    ASSERT_NE(nullptr, process.rendererProcess());
    // The whole list is compared, so an additional argument would fail here too.
    EXPECT_EQ(QStringList{process.serverName()}, process.rendererProcess()->arguments());
    EXPECT_EQ(QCoreApplication::applicationDirPath() + "/tools/PageRenderer", process.rendererProcess()->program());
}

TEST_F(BrowserMainProcessTest, OnlyTheRendererStartedHereIsTakenAndOnlyOnce)
{
    // The renderer inherits this at its start and holds back its connection, which gives the other
    // client time to come first.
    setenv("WEBHOST_FAKE_RENDERER_DELAY", "1500", 1);
    BrowserMainProcess process(&manager);
    const auto established = PluginTesting::countEmissions(&process, &BrowserMainProcess::connectionEstablished);
    process.startServer();
    ASSERT_TRUE(process.launchPageRenderer());
    // The renderer has its copy of the environment by now; removing the variable keeps later
    // renderers from being delayed.
    unsetenv("WEBHOST_FAKE_RENDERER_DELAY");

    // Before the renderer: another local program of the same user.
    QLocalSocket early;
    early.connectToServer(process.serverName());
    ASSERT_TRUE(early.waitForConnected(2000));
    // The stranger does get through to the listening socket and is then dropped, so the check is
    // for the loss of a connection that was made.
    EXPECT_TRUE(waitFor([&] { return early.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(nullptr, process.connection());
    EXPECT_EQ(0, *established);

    ASSERT_TRUE(waitFor([&] { return *established == 1; }));
    Connection* renderer = process.connection();
    ASSERT_NE(nullptr, renderer);

    // A second connection never replaces the renderer's.
    QLocalSocket late;
    late.connectToServer(process.serverName());
    // The result is left unchecked: the attempt may be refused outright or accepted and then
    // dropped, and both end in the unconnected state awaited next.
    late.waitForConnected(2000);
    EXPECT_TRUE(waitFor([&] { return late.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(renderer, process.connection());
    EXPECT_EQ(1, *established);
    // An unchanged pointer does not prove a working connection, so an address is sent through it
    // and looked for in the renderer's log.
    sendUrl(process, "plain");
    EXPECT_TRUE(log.waitFor("LoadUrl 'plain' 0 '' 0"));
}

TEST_F(BrowserMainProcessTest, ACrashShowsTheOopsScreenUntilARelaunchHasStarted)
{
    BrowserMainProcess process(&manager);
    startConnected(process);
    // The signal is overloaded; the empty qOverload picks the form without arguments.
    const auto repaint = PluginTesting::countEmissions(&process, qOverload<>(&BrowserMainProcess::requestUpdate));
    sendUrl(process, "fake:crash");
    ASSERT_TRUE(waitFor([&] { return process.shouldShowOopsScreen(); }));
    EXPECT_FALSE(process.isProcessRunning());
    // The process's end and the socket's end are noticed separately, so the connection may still
    // be there when the oops screen is already due.
    EXPECT_TRUE(waitFor([&] { return process.connection() == nullptr; }));
    EXPECT_GE(*repaint, 1);

    const QString name = process.serverName();
    // A fresh counter starts at zero, so 1 stands for the relaunched renderer alone. The server is
    // not started again and keeps its name.
    const auto established = PluginTesting::countEmissions(&process, &BrowserMainProcess::connectionEstablished);
    EXPECT_TRUE(process.launchPageRenderer());
    EXPECT_TRUE(process.isProcessRunning());
    EXPECT_FALSE(process.shouldShowOopsScreen());
    EXPECT_TRUE(waitFor([&] { return *established == 1; }));
    EXPECT_EQ(name, process.serverName());
    // The relaunched renderer writes its line once it has connected: the
    // signal here may come first.
    EXPECT_TRUE(waitFor([&] { return log.count("connected") == 2; }));
}

// The socket may close before the process object has seen the renderer
// end: the end itself asks for a repaint as well, so the object's last
// repaint shows the oops screen and not the last frame of the page.
TEST_F(BrowserMainProcessTest, TheRenderersEndAsksForARepaintThatShowsTheOopsScreen)
{
    BrowserMainProcess process(&manager);
    startConnected(process);
    std::vector<bool> oopsAtRepaint;
    // The state is read inside the signal, since that is when a view would paint. Asking
    // afterwards would miss a repaint that came too early.
    QObject::connect(&process, qOverload<>(&BrowserMainProcess::requestUpdate), &process,
                     [&] { oopsAtRepaint.push_back(process.shouldShowOopsScreen()); });
    sendUrl(process, "fake:crash");
    ASSERT_TRUE(waitFor([&] { return process.shouldShowOopsScreen() && process.connection() == nullptr; }));
    // The condition never holds, so this waits the full 300 ms for late repaints.
    waitFor([] { return false; }, 300);
    ASSERT_FALSE(oopsAtRepaint.empty());
    // Only the last entry counts: a repaint caused by the closing socket may rightly have seen the
    // process still running.
    EXPECT_TRUE(oopsAtRepaint.back());
}

TEST_F(BrowserMainProcessTest, ARendererThatDisconnectsButLivesOnCountsAsRunningWithoutAConnection)
{
    BrowserMainProcess process(&manager);
    startConnected(process);
    const auto repaint = PluginTesting::countEmissions(&process, qOverload<>(&BrowserMainProcess::requestUpdate));
    sendUrl(process, "fake:disconnect");
    ASSERT_TRUE(waitFor([&] { return process.connection() == nullptr; }));
    // Exactly one here, from the lost connection. After a crash the process's end adds its own,
    // which is why that test accepts more.
    EXPECT_EQ(1, *repaint);
    EXPECT_TRUE(process.isProcessRunning());
    EXPECT_FALSE(process.shouldShowOopsScreen());
}

TEST_F(BrowserMainProcessTest, ASecondHandlerUnderAnIdReplacesTheFirst)
{
    BrowserMainProcess process(&manager);
    int firstCalls = 0, secondCalls = 0;
    bool firstDeleted = false, secondDeleted = false;
    process.addHandler(Message::LoadStartedID, new CountingHandler(firstCalls, firstDeleted));
    process.addHandler(Message::LoadStartedID, new CountingHandler(secondCalls, secondDeleted));
    // The first handler goes during addHandler itself, before a renderer exists or a message has
    // come.
    EXPECT_TRUE(firstDeleted);
    startConnected(process);
    sendUrl(process, "fake:load");
    EXPECT_TRUE(waitFor([&] { return secondCalls == 1; }));
    EXPECT_EQ(0, firstCalls);
    EXPECT_FALSE(secondDeleted);
}

TEST_F(BrowserMainProcessTest, ARequestIsAnsweredBeforeAnOrdinaryMessageThatCameFirstInTheSameRead)
{
    BrowserMainProcess process(&manager);
    std::vector<std::string> order;
    int calls = 0;
    bool deleted = false;
    // The two handlers go into separate tables but write to one list, which makes their order
    // comparable.
    process.addHandler(Message::LoadProgressID, new CountingHandler(calls, deleted, &order, "progress"));
    process.addSyncHandler(Message::TranslateStringID, new OrderedSyncHandler(order));
    startConnected(process);
    sendUrl(process, "fake:mixed");
    ASSERT_TRUE(log.waitFor("answer translate 1 'answered'"));
    EXPECT_TRUE(waitFor([&] { return calls == 1; }));
    // The renderer sent progress first. The request still leads the list because its sender is
    // waiting for the answer.
    EXPECT_EQ((std::vector<std::string>{"request", "progress"}), order);
}

TEST_F(BrowserMainProcessTest, StoppingAsksAConnectedRendererToQuit)
{
    BrowserMainProcess process(&manager);
    startConnected(process);
    // A guarded pointer turns null when the object is deleted, so it can be watched after the
    // process has given it up.
    QPointer<QProcess> renderer = process.rendererProcess();
    process.stopPageRenderer();
    EXPECT_EQ(nullptr, process.rendererProcess());
    EXPECT_TRUE(log.waitFor("Message 25"));
    EXPECT_TRUE(waitFor([&] { return renderer.isNull(); }, 5000));
}

TEST_F(BrowserMainProcessTest, DestroyingItClosesTheSocketSendsNoShutdownAndLetsTheProcessGoLater)
{
    // Declared outside the block so that it outlives the supervision destroyed at the block's end.
    QPointer<QProcess> renderer;
    {
        BrowserMainProcess process(&manager);
        startConnected(process);
        renderer = process.rendererProcess();
    }
    ASSERT_TRUE(log.waitFor("closed"));
    // Checked only after the closing was logged: a message sent before the socket closed would
    // have been logged by then.
    EXPECT_FALSE(log.contains("Message 25"));
    // Handed to the manager's deferred deletion: there still after 600 ms,
    // gone soon after 750 ms.
    PluginTesting::RendererLog::settle(600);
    EXPECT_FALSE(renderer.isNull());
    EXPECT_TRUE(waitFor([&] { return renderer.isNull(); }, 2000));
}
