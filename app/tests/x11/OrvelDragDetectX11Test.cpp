// Needs a real X display with the XTest extension (run under xvfb-run).
#include "OrvelDragDetect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

class OrvelDragDetectX11Test : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Static because the application, which is not deleted here, goes on referring to argc and
        // argv after this method returns.
        static int argc = 1;
        static char name[] = "app_x11_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }

    void SetUp() override
    {
        ASSERT_TRUE(QX11Info::isPlatformX11());
        display = QX11Info::display();
        int event, error, major, minor;
        ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor));
        window.setGeometry(100, 100, 300, 200);
        window.show();
        ASSERT_TRUE(QTest_waitExposed());
        origin = window.mapToGlobal(QPoint(0, 0));
    }

    void TearDown() override
    {
        // A pressed button is state of the X server, not of the window, so one left down by a test
        // that stopped early would carry over into the next test.
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    }

    bool QTest_waitExposed()
    {
        for (int i = 0; i < 1000 && !window.windowHandle()->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return window.windowHandle()->isExposed();
    }

    // Takes a point in window coordinates; SetUp must have set origin first. XSync returns once
    // the server has handled the motion, and its False argument keeps events that are already
    // queued.
    void moveTo(QPoint point)
    {
        const QPoint global = origin + point;
        XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
        XSync(display, False);
    }

    void button(bool down)
    {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XSync(display, False);
    }

    Display* display = nullptr;
    QWidget window;
    QPoint origin;
};

} // namespace

TEST_F(OrvelDragDetectX11Test, MovingSixPixelsStartsADrag)
{
    // Each step reaches 6 pixels on at least one axis, to either side. The move is made before the
    // call, with the button still down.
    for (QPoint step : {QPoint(6, 0), QPoint(0, -6), QPoint(-6, 6)}) {
        moveTo(QPoint(50, 50));
        button(true);
        moveTo(QPoint(50, 50) + step);
        EXPECT_TRUE(OrvelDragDetect(QPoint(50, 50))) << step.x() << "," << step.y();
        button(false);
    }
}

TEST_F(OrvelDragDetectX11Test, ReleaseWithinFivePixelsIsNoDrag)
{
    moveTo(QPoint(50, 50));
    button(true);
    // (55, 45) is 5 pixels off on both axes, one short of the steps that start a drag above.
    moveTo(QPoint(55, 45));
    button(false);
    EXPECT_FALSE(OrvelDragDetect(QPoint(50, 50)));
}
