// The one application of the plug-in's tests (widgets, offscreen): the
// plug-in's dialogs and lists need it, as in the main program. Each test
// process gets a temporary folder of its own for sockets, buffers and
// pictures; the renderers it starts inherit it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

class PluginTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "webhostplugin_tests";
        static char* argv[] = {name, nullptr};
        m_temporaryFolder = new QTemporaryDir;
        setenv("TMPDIR", m_temporaryFolder->path().toLocal8Bit().constData(), 1);
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }

    void TearDown() override
    {
        delete m_temporaryFolder;
        m_temporaryFolder = nullptr;
    }

private:
    QTemporaryDir* m_temporaryFolder = nullptr;
};

::testing::Environment* const pluginEnvironment = ::testing::AddGlobalTestEnvironment(new PluginTestEnvironment);

} // namespace
