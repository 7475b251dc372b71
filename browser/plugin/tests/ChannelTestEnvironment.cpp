// The one application of the channel tests: sockets need its event loop,
// images and drag data its GUI part (offscreen). Each test process gets a
// temporary folder of its own, where buffers and the drag image go, so that
// tests running side by side never meet in it; the peer processes it
// starts inherit it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

class ChannelTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "webhostchannel_tests";
        static char* argv[] = {name, nullptr};
        m_temporaryFolder = new QTemporaryDir;
        setenv("TMPDIR", m_temporaryFolder->path().toLocal8Bit().constData(), 1);
        if (!QCoreApplication::instance())
            new QGuiApplication(argc, argv);
    }

    void TearDown() override
    {
        delete m_temporaryFolder;
        m_temporaryFolder = nullptr;
    }

private:
    QTemporaryDir* m_temporaryFolder = nullptr;
};

::testing::Environment* const channelEnvironment = ::testing::AddGlobalTestEnvironment(new ChannelTestEnvironment);

} // namespace
