// The eyedropper picks the colour of the screen under the release, opaque.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "OVEyedropper.h"

namespace {

// Each test runs in a process of its own, which needs its application.
class EyedropperX11Test : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "app_x11_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }
};

TEST_F(EyedropperX11Test, APickReportsTheOpaqueColourOfTheScreenUnderTheRelease)
{
    QWidget surface;
    surface.setAutoFillBackground(true);
    QPalette palette = surface.palette();
    palette.setColor(QPalette::Window, QColor(20, 180, 60));
    surface.setPalette(palette);
    surface.setGeometry(100, 100, 200, 200);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    const QPoint at = surface.mapToGlobal(QPoint(100, 100));
    // The surface is on the screen once the screen shows its colour there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&at] {
            const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
            return !shown.isNull() && shown.pixelColor(0, 0) == QColor(20, 180, 60);
        },
        10000));

    OVEyedropper eyedropper(&surface);
    QSignalSpy picked(&eyedropper, &OVEyedropper::colorPicked);
    eyedropper.Activate();
    QMouseEvent release(QEvent::MouseButtonRelease, eyedropper.mapFromGlobal(at), at, Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&eyedropper, &release);

    ASSERT_EQ(1, picked.count());
    const QColor colour = picked.first().first().value<QColor>();
    EXPECT_EQ(QColor(20, 180, 60), colour);
    EXPECT_EQ(255, colour.alpha());
    EXPECT_FALSE(eyedropper.isActive());
    EXPECT_EQ(nullptr, QWidget::mouseGrabber());
}

} // namespace
