// The pointer program itself, started under a command name of its own and
// driven over the loopback window-message channel, with its port records
// in the channel tests' private settings folder.
#include "IPCChannel.h"
#include "IPCTestEnvironment.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <unistd.h>

namespace
{

// The folder of the program's command-name link.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

class PointerProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A name of this test process's own: the single-instance count of
        // other runs on the machine never meets it.
        m_program = Folder().filePath(QString("ptr%1").arg(getpid()));
        ASSERT_TRUE(QFile::exists(m_program) || QFile::link(POINTER_PROGRAM, m_program));
        IPCTestEnvironment::ClearPortRecords();
    }

    std::unique_ptr<QProcess> start(const QStringList& args = {})
    {
        std::unique_ptr<QProcess> process(new QProcess);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->start(m_program, args);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // A message the tool ignores gets through once its endpoint listens.
    bool waitUntilListening()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000)
        {
            if (CIPCClient::PostMessage(handle(), 0, nullptr, 0))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static HWND handle() { return FindWindow(L"PointerWndClass"); }
    static bool post(unsigned int message, std::vector<int> values)
    {
        return CIPCClient::PostMessage(handle(), message, values.empty() ? nullptr : values.data(),
                                       static_cast<int>(values.size()));
    }

    QString m_program;
};

TEST_F(PointerProgramTest, SecondStartEndsAtOnceAndCloseEndsTheFirst)
{
    std::unique_ptr<QProcess> first = start();
    ASSERT_TRUE(waitUntilListening());

    std::unique_ptr<QProcess> second = start({"-r153", "-g0", "-b0"});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(QProcess::NormalExit, second->exitStatus());
    EXPECT_EQ(0, second->exitCode());
    EXPECT_EQ(QProcess::Running, first->state());

    // A second colour, then close while both are shown.
    ASSERT_TRUE(post(273, {153, 0, 0}));
    EXPECT_FALSE(first->waitForFinished(500));
    ASSERT_TRUE(post(16, {}));
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(QProcess::NormalExit, first->exitStatus());
    EXPECT_EQ(0, first->exitCode());
}

TEST_F(PointerProgramTest, HidingItsOnlyPointerEndsTheProgram)
{
    std::unique_ptr<QProcess> tool = start({"-r102", "-g102", "-b255"});
    ASSERT_TRUE(waitUntilListening());
    // The colour of slot 0 creates a second pointer; slot 1's colour hides
    // the first one, and then slot 0's hides the last.
    ASSERT_TRUE(post(273, {255, 255, 102}));
    ASSERT_TRUE(post(273, {102, 102, 255}));
    EXPECT_FALSE(tool->waitForFinished(500));
    ASSERT_TRUE(post(273, {255, 255, 102}));
    ASSERT_TRUE(tool->waitForFinished(20000));
    EXPECT_EQ(QProcess::NormalExit, tool->exitStatus());
    EXPECT_EQ(0, tool->exitCode());
}

} // namespace
