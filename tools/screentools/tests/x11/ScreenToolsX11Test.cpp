// The screen tools on X servers of their own: the magnifier's copy of what
// lies under its frame, and on two heads joined into one desktop the
// display picker, the cover and the shade on the second head, and the
// magnifier's drag over the whole desktop.
#include "DisplayPickerDlg.h"
#include "Picker.h"
#include "ScreenCurtain.h"
#include "ScreenCurtainDlg.h"
#include "Spotlight.h"
#include "SpotlightDlg.h"
#include "Viewer.h"

#include "ScreenToolsTestSupport.h"
#include "SettingsSandbox.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// After the toolkit: Xlib defines names the toolkit uses.
#include "X11TestWindow.h"

namespace
{

QApplication& Application()
{
    // QApplication keeps references to argc and argv, so both must live as long as it does; hence
    // the statics.
    static int argc = 1;
    static char name[] = "screentools_x11_tests";
    static char* argv[] = {name, nullptr};
    // Created on the first call and shared by the tests of the process, which may hold just one.
    // It is never deleted.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

TEST(OneScreen, ViewerShowsWhatLiesInsideThePickersOpening)
{
    Application();
    // Covers x 100 to 499 and y 100 to 399; the pixel checks below sit on both sides of these
    // limits.
    X11TestWindow green(QRect(100, 100, 400, 300), 0x00FF00);
    Picker picker(nullptr);
    Viewer viewer(nullptr);
    // The two windows know each other through plain pointers, so both links are made before either
    // window is shown.
    viewer.setPicker(&picker);
    picker.setViewer(&viewer);
    picker.move(300, 300); // its opening half on the green window
    picker.show();
    viewer.move(Viewer::StartPosition(QGuiApplication::primaryScreen()->geometry()));
    viewer.show();
    // Gives the X server and the toolkit time to map and paint the windows, as the copy is taken
    // from what is on the screen.
    QTest::qWait(700);
    // The frame adds 18 pixels to the 320 × 100 opening on both axes, 9 on a side. A copy pixel's
    // screen position is thus 300 + 9 + its own: 10 becomes 319.
    ASSERT_EQ(picker.size(), QSize(338, 118));
    picker.CopyContentsToViewer();
    const QImage copy = viewer.contents().toImage();
    ASSERT_EQ(copy.size(), QSize(320, 100));
    EXPECT_EQ(QColor(copy.pixel(10, 10)), QColor(0, 255, 0));   // screen (319, 319)
    // 300 + 9 + 190 = 499 is the last green column, so a copy shifted right by one pixel would
    // already fail.
    EXPECT_EQ(QColor(copy.pixel(190, 10)), QColor(0, 255, 0));  // screen (499, 319)
    EXPECT_NE(QColor(copy.pixel(200, 10)), QColor(0, 255, 0));  // screen (509, 319)
    EXPECT_EQ(QColor(copy.pixel(10, 90)), QColor(0, 255, 0));   // screen (319, 399)
    EXPECT_NE(QColor(copy.pixel(10, 95)), QColor(0, 255, 0));   // screen (319, 404)
}

// A window that counts the presses the X server gives it.
class PressCounter : public QWidget
{
public:
    PressCounter()
    {
        // Without a window manager in between, the window gets exactly the place asked for and no
        // title bar to shift the clicks.
        setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        setGeometry(0, 0, 1280, 1024);
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// A real left click at the point, through the server's test extension.
void ClickAt(QPoint point)
{
    // Uses a connection of its own, to the display named in the environment. The server itself
    // decides which window gets the click, so the windows' shapes take effect; events sent by
    // SendMouse go straight to a given widget.
    Display* display = XOpenDisplay(nullptr);
    XTestFakeMotionEvent(display, -1, point.x(), point.y(), 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    // Returns once the server has handled the requests; the wait below then lets the toolkit's
    // loop deliver the press.
    XSync(display, False);
    XCloseDisplay(display);
    QTest::qWait(200);
}

TEST(OneScreen, ClicksInTheHoleAndInTheFramesOpeningReachTheWindowBelow)
{
    Application();
    SettingsSandbox sandbox(QStringLiteral("Orvel Technologies"), QStringLiteral("Screen Beam"));
    // Shown first, so that the cover and the frame come up over it.
    PressCounter below;
    below.show();
    QTest::qWait(200);
    {
        SpotlightDlg cover(QRect(0, 0, 1280, 1024), nullptr);
        cover.show();
        QTest::qWait(300);
        ClickAt(QPoint(400, 400)); // the hole's centre
        EXPECT_EQ(below.presses, 1);
        ClickAt(QPoint(100, 100)); // the cover
        // The count stays at 1 because the cover took this click itself.
        EXPECT_EQ(below.presses, 1);
    }
    QTest::qWait(200);
    Picker picker(nullptr);
    picker.setGeometry(600, 600, 338, 118);
    picker.show();
    QTest::qWait(300);
    // With 9 pixels of frame the opening starts at (609, 609), so this point is inside it while
    // (603, 603) is on the frame.
    ClickAt(QPoint(700, 650)); // the opening
    EXPECT_EQ(below.presses, 2);
    ClickAt(QPoint(603, 603)); // the frame
    EXPECT_EQ(below.presses, 2);
}

TEST(OneScreen, NoPickerForOneScreen)
{
    Application();
    Spotlight spotlight(false);
    spotlight.FindScreenType();
    EXPECT_EQ(spotlight.ScreenKindFound(), ScreenToolController::OneScreen);
}

// Clicks the second head's box and OK once the picker is up.
void ChooseSecondHead(ScreenToolController& controller)
{
    // Queued before ShowMonitorDlg(), which returns only after the picker closes. The timer fires
    // within the picker's loop.
    QTimer::singleShot(300, [&controller] {
        CDisplayPickerDlg* picker = controller.Picker();
        // Has the picker painted before its boxes are read for the click.
        picker->grab();
        // value(1) gives an empty rectangle when there is no second box, where at(1) would be an
        // invalid access.
        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->Boxes().value(1).center());
        picker->OkButton()->click();
    });
}

TEST(TwoScreens, PickerChoiceOfTheSecondHeadPlacesTheCoverThere)
{
    Application();
    SettingsSandbox sandbox(QStringLiteral("Orvel Technologies"), QStringLiteral("Screen Beam"));
    // The second head is read with at(1) below, so the test must stop here without it.
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    Spotlight spotlight(false);
    spotlight.FindScreenType();
    EXPECT_EQ(spotlight.ScreenKindFound(), ScreenToolController::VirtualDesktop);
    ChooseSecondHead(spotlight);
    spotlight.ShowMonitorDlg();
    EXPECT_FALSE(spotlight.Cancelled());
    EXPECT_EQ(spotlight.ChosenScreen(), 1);
    const QRect second = QGuiApplication::screens().at(1)->geometry();
    EXPECT_EQ(spotlight.ChosenScreenGeometry(), second);

    SpotlightDlg cover(second, nullptr);
    // Placed before it is shown, so the window comes up on the chosen head instead of moving there
    // later.
    spotlight.PlaceOnChosenScreen(&cover);
    cover.show();
    QTest::qWait(300);
    EXPECT_EQ(cover.geometry(), second);
    EXPECT_EQ(cover.windowHandle()->screen(), QGuiApplication::screens().at(1));
    // Mask points count from the cover's own corner, so the hole is found at the same numbers as
    // on the first head.
    EXPECT_FALSE(cover.mask().contains(QPoint(400, 400)));
    EXPECT_TRUE(cover.mask().contains(QPoint(50, 50)));
}

TEST(TwoScreens, ShadeOnTheSecondHeadSnapsAgainstItsOwnEdges)
{
    Application();
    ScreenCurtain curtain(false);
    ChooseSecondHead(curtain);
    curtain.ShowMonitorDlg();
    const QRect second = curtain.ChosenScreenGeometry();
    // The widths expected below are worked out from this size.
    ASSERT_EQ(second.size(), QSize(1280, 1024));
    ScreenCurtainDlg shade(second, nullptr);
    curtain.PlaceOnChosenScreen(&shade);
    shade.show();
    QTest::qWait(300);
    const QPoint start = second.topLeft() + QPoint(600, 500);
    Press(shade, start);
    // The shade changes its geometry during the drag, and SendMouse works out the window position
    // anew from it. Repeating one screen point shows that the result settles and does not drift.
    for (int i = 0; i < 5; ++i)
        MoveTo(shade, start + QPoint(200, 0));
    Release(shade, start + QPoint(200, 0));
    QTest::qWait(100);
    // The left edge follows the drag by 200 and the right edge stays, so the width is 1280 - 200 =
    // 1080.
    EXPECT_EQ(shade.geometry(), QRect(second.x() + 200, 0, 1080, 1024));
    EXPECT_EQ(shade.windowHandle()->screen(), QGuiApplication::screens().at(1));
    Press(shade, start + QPoint(200, 0));
    // Ends 10 pixels short of the starting point. The shade still fills the head exactly, so the
    // last 10 pixels come from the snap to that head's left edge.
    for (int i = 0; i < 5; ++i)
        MoveTo(shade, start + QPoint(10, 0));
    Release(shade, start + QPoint(10, 0));
    QTest::qWait(100);
    EXPECT_EQ(shade.geometry(), second);
}

TEST(TwoScreens, MagnifierDragsOverTheWholeDesktop)
{
    Application();
    Picker picker(nullptr);
    Viewer viewer(nullptr);
    viewer.setPicker(&picker);
    picker.setViewer(&viewer);
    picker.move(100, 100);
    picker.show();
    viewer.show();
    QTest::qWait(300);
    Press(picker, QPoint(110, 110));
    MoveTo(picker, QPoint(9000, 110));
    // The heads are 1920 and 1280 wide, so the frame stops with its right edge at 3200, which puts
    // x at 2862. It passes the border between the heads on the way, and y is unchanged.
    EXPECT_EQ(picker.pos(), QPoint(1920 + 1280 - 338, 100));
}

} // namespace
