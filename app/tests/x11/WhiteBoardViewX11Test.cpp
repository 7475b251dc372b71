// Needs a real X display (run under xvfb-run).
#include "../WhiteBoardViewTestSupport.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QX11Info>

namespace {

TEST(WhiteBoardViewX11Test, TheXProbeFindsTheDisplayOnce)
{
    static int argc = 1;
    static char name[] = "app_x11_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    ASSERT_TRUE(QX11Info::isPlatformX11());

    CWhiteBoardView view(nullptr, std::make_shared<CFakeViewServices>());
    EXPECT_FALSE(view.HasXDisplay());
    view.Initialize();
    EXPECT_TRUE(view.HasXDisplay());
    // Xvfb carries XTest.
    EXPECT_TRUE(view.IsXTestAvailable());
    view.Initialize();
    EXPECT_TRUE(view.HasXDisplay());
}

} // namespace
