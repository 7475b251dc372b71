// Text prototypes need the widget application, and prototypes of every kind
// need the object factory: both are set up once before the tests run.
#include <gtest/gtest.h>

#include <QApplication>

#include "AnnotationKinds.h"

namespace {

class ToolTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "document_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
        RegisterBuiltInAnnotationKinds();
    }
};

::testing::Environment* const toolEnvironment = ::testing::AddGlobalTestEnvironment(new ToolTestEnvironment);

} // namespace
