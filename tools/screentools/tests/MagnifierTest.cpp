// The magnifier: the picker's size follows the viewer's at half, the area
// it grabs is its frame's opening, its drags stop at the desktop's edges and
// only a drag with the left button alone moves it.
#include "Picker.h"
#include "Viewer.h"

#include "LanguageTestSupport.h"
#include "ScreenToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QScreen>

namespace
{

// The application comes before the fixture's windows.
struct WithApplication
{
    WithApplication() { EnsureApplication(); }
};

class Magnifier : public ::testing::Test, private WithApplication
{
protected:
    Magnifier()
    {
        viewer.setPicker(&picker);
        picker.setViewer(&viewer);
        // Windows get their resize events once shown.
        picker.show();
        viewer.show();
    }

    Picker picker{nullptr};
    Viewer viewer{nullptr};
};

struct SizeCase
{
    QSize viewer;
    QSize picker;
};

class MagnifierSize : public Magnifier, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(MagnifierSize, ViewerResizeMakesThePickersOpeningHalfItsSize)
{
    viewer.resize(GetParam().viewer);
    EXPECT_EQ(picker.size(), GetParam().picker);
}

INSTANTIATE_TEST_SUITE_P(Coupling, MagnifierSize,
                         ::testing::Values(SizeCase{QSize(640, 200), QSize(338, 118)},
                                           SizeCase{QSize(800, 300), QSize(418, 168)},
                                           SizeCase{QSize(801, 301), QSize(419, 169)}));

TEST_F(Magnifier, SizeHintsGiveThePickerItsOwnHint)
{
    EXPECT_EQ(viewer.sizeHint(), QSize(640, 200));
    EXPECT_EQ(picker.sizeHint(), QSize(338, 118));
    EXPECT_EQ(Viewer::PickerSizeFor(viewer.sizeHint()), picker.sizeHint());
    EXPECT_EQ(Viewer::StartPosition(QRect(0, 0, 1280, 1024)), QPoint(1279 - 640, 1023 - 200));
}

TEST_F(Magnifier, OnlyTheFrameTakesTheMouseAndItsOpeningIsGrabbed)
{
    picker.setGeometry(100, 50, 338, 118);
    EXPECT_TRUE(picker.mask().contains(QPoint(4, 4)));
    EXPECT_TRUE(picker.mask().contains(QPoint(337, 117)));
    EXPECT_FALSE(picker.mask().contains(QPoint(9, 9)));
    EXPECT_FALSE(picker.mask().contains(QPoint(328, 108)));
    EXPECT_TRUE(picker.mask().contains(QPoint(329, 108)));
    EXPECT_EQ(picker.GrabArea(), QRect(109, 59, 320, 100));
}

TEST_F(Magnifier, ViewerDrawsItsPictureOverItsWholeArea)
{
    viewer.resize(40, 20);
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    viewer.setContents(QPixmap::fromImage(picture));
    const QImage shown = viewer.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(39, 19), qRgb(255, 0, 0));
}

struct DragCase
{
    const char* name;
    QPoint to;          // where the press point is dragged, from (200, 200)
    bool clampRight;    // the corner stops at the area's width
    bool clampBottom;   // or height
    QPoint corner;      // otherwise
};

class MagnifierDrag : public Magnifier, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(MagnifierDrag, DragStopsAtTheDesktopsEdges)
{
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    picker.setGeometry(190, 190, 338, 118);
    Press(picker, QPoint(200, 200));
    MoveTo(picker, GetParam().to);
    QPoint expected = GetParam().corner;
    if (GetParam().clampRight)
        expected.setX(area.width() - 338);
    if (GetParam().clampBottom)
        expected.setY(area.height() - 118);
    EXPECT_EQ(picker.pos(), expected);
}

INSTANTIATE_TEST_SUITE_P(Picker, MagnifierDrag,
                         ::testing::Values(DragCase{"inside", QPoint(230, 220), false, false, QPoint(220, 210)},
                                           DragCase{"pastLeftAndTop", QPoint(-500, -300), false, false, QPoint(0, 0)},
                                           DragCase{"pastRight", QPoint(9000, 220), true, false, QPoint(0, 210)},
                                           DragCase{"pastBottom", QPoint(230, 9000), false, true, QPoint(220, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Magnifier, DragWithTheRightButtonOrTwoButtonsDoesNotMove)
{
    picker.setGeometry(190, 190, 338, 118);
    Press(picker, QPoint(200, 200));
    MoveTo(picker, QPoint(260, 260), Qt::RightButton);
    EXPECT_EQ(picker.pos(), QPoint(190, 190));
    MoveTo(picker, QPoint(260, 260), Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(picker.pos(), QPoint(190, 190));
    // A right press leaves the offset of the left one.
    Press(picker, QPoint(250, 250), Qt::RightButton);
    MoveTo(picker, QPoint(210, 200));
    EXPECT_EQ(picker.pos(), QPoint(200, 190));
}

} // namespace

namespace
{

// Escape in the picker and the viewer's reject (its Escape and close
// button) each end the program's loop with 0.
TEST_F(Magnifier, EscapeInThePickerAndClosingTheViewerEndTheProgramWithZero)
{
    // A loop nothing ends fails with 99 instead of hanging.
    QTimer guard;
    guard.setInterval(2000);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start();
    QTimer::singleShot(0, [this] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&picker, &escape);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    QTimer::singleShot(0, [this] { viewer.close(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(Magnifier, OtherKeysInThePickerLeaveTheProgramRunning)
{
    QTimer::singleShot(0, [this] {
        QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(&picker, &other);
    });
    QTimer::singleShot(50, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
}

} // namespace
