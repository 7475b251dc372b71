// A second start of the program: with an option it forwards the request
// to the running instance over the channel and ends; without one it ends
// at once, leaving the first toolbar the only one.
#include "IPCChannel.h"
#include "SnapperTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <mutex>
#include <vector>

namespace
{

class Recorder : public IIPCEventInterface
{
public:
    void OnIPCMessageReceived(unsigned int message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(message);
    }
    std::vector<unsigned int> Received()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    std::mutex mutex;
    std::vector<unsigned int> received;
};

// Stands for the running instance by its process name, and for its
// channel endpoint in the test's own settings.
class RunningInstance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString stand = sandbox.Home() + "/Screen Snapper";
        ASSERT_TRUE(QFile::copy("/bin/sleep", stand));
        running.start(stand, {"30"});
        ASSERT_TRUE(running.waitForStarted());
        endpoint = std::make_unique<CIPCServer>(FindWindow(L"SnapperWndClass"), &recorder);
    }
    void TearDown() override
    {
        endpoint.reset();
        running.kill();
        running.waitForFinished();
    }

    // The program's exit code, -1 when it did not end in time.
    int RunSecondStart(const QStringList& arguments)
    {
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", sandbox.Home());
        environment.insert("XDG_CONFIG_HOME", sandbox.SettingsUserDir());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(environment);
        second.start(SCREEN_SNAPPER_PROGRAM, arguments);
        if (!second.waitForFinished(15000))
        {
            second.kill();
            second.waitForFinished();
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    SnapperSandbox sandbox;
    QProcess running;
    Recorder recorder;
    std::unique_ptr<CIPCServer> endpoint;
};

TEST_F(RunningInstance, EachOptionIsForwardedAsItsMessageAndTheSecondStartEnds)
{
    const struct
    {
        const char* option;
        unsigned int message;
    } cases[] = {{"-area", 113}, {"-freehand", 114}, {"-window", 115}, {"-screen", 116}};
    std::vector<unsigned int> expected;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(RunSecondStart({c.option}), 0);
        expected.push_back(c.message);
        for (int i = 0; i < 200 && recorder.Received().size() < expected.size(); ++i)
            QTest::qWait(10);
        EXPECT_EQ(recorder.Received(), expected);
    }
}

TEST_F(RunningInstance, AnUnknownOptionOrNoneForwardsNothing)
{
    EXPECT_EQ(RunSecondStart({"-Area"}), 0);
    EXPECT_EQ(RunSecondStart({}), 0);
    QTest::qWait(300);
    EXPECT_TRUE(recorder.Received().empty());
}

} // namespace
