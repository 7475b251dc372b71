// Text editors need the widget application, and Qt allows one application
// object per process: it is made before any test of this program runs, so
// that tests asking only for a GUI application find it already there.
#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace {

class WidgetApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { EnsureWidgetApplication(); }
};

::testing::Environment* const widgetEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment);

} // namespace
