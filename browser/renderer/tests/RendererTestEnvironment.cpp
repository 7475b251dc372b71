// The one application of the renderer tests, on the real (virtual) display.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class RendererTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "pagerenderer_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }
};

::testing::Environment* const rendererEnvironment = ::testing::AddGlobalTestEnvironment(new RendererTestEnvironment);

} // namespace
