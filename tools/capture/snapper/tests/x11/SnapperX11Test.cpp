// The capture program on X servers of its own: a window capture of test
// windows of known place and colour (one half off the screen's edge), a
// drag on the real grab, and on two heads the picker and the all-displays
// picture.
#include "CaptureController.h"
#include "CaptureToolWnd.h"
#include "DisplayPickerDlg.h"
#include "DisplayView.h"
#include "SnapperTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// After the toolkit: Xlib defines names the toolkit uses.
#include "X11TestWindow.h"

namespace
{

const unsigned long kRed = 0xFF0000;

// Returns what the window capture hands over, or a null image when the signal did not come exactly
// once; the callers' size checks then fail. No event loop runs between the call and the count, so
// the signal has to be emitted during OnWindowSelected itself.
QImage SelectWindow(CDisplayView& view)
{
    QSignalSpy cut(&view, SIGNAL(finishedAreaCapture(QImage)));
    view.OnWindowSelected();
    return cut.size() == 1 ? cut.first().first().value<QImage>() : QImage();
}

TEST(OneScreen, AWindowCaptureGivesTheWindowUnderThePointer)
{
    SnapperSandbox sandbox;
    X11TestWindow window(QRect(100, 80, 200, 150), kRed);
    CDisplayView view(nullptr, CCaptureController::WINDOW_CAPTURE, 0);
    // The pointer has to be inside the window before the selection, since its place decides which
    // window is cut.
    window.PointAt({150, 120});
    const QImage result = SelectWindow(view);
    ASSERT_EQ(result.size(), QSize(200, 150));
    // The mask drops the top byte, so the test does not depend on the alpha the grab gives.
    EXPECT_EQ(result.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(result.pixel(199, 149) & 0xFFFFFF, 0xFF0000u);
}

TEST(OneScreen, AWindowHalfOffTheRightEdgeGivesOnlyItsVisiblePart)
{
    SnapperSandbox sandbox;
    // On a screen 1280 wide the window spans 1180 to 1380, so 1280 - 1180 = 100 columns remain.
    // The pointer at 1200 stands on that visible part.
    X11TestWindow window(QRect(1180, 400, 200, 100), kRed);
    CDisplayView view(nullptr, CCaptureController::WINDOW_CAPTURE, 0);
    window.PointAt({1200, 450});
    const QImage result = SelectWindow(view);
    ASSERT_EQ(result.size(), QSize(100, 100));
    EXPECT_EQ(result.pixel(99, 50) & 0xFFFFFF, 0xFF0000u);
}

TEST(OneScreen, ADragOnTheOverlayCutsTheGrabbedScreen)
{
    SnapperSandbox sandbox;
    X11TestWindow window(QRect(100, 80, 200, 150), kRed);
    CDisplayView view(nullptr, CCaptureController::AREA_CAPTURE, 0);
    QSignalSpy cut(&view, SIGNAL(finishedAreaCapture(QImage)));
    view.show();
    // From (110, 90) to (150, 120) the cut is 40 by 30 and lies wholly inside the red window. No
    // picture is set here, so the colour has to come from the view's own grab.
    Drag(view, {{110, 90}, {130, 110}, {150, 120}});
    ASSERT_TRUE(cut.wait(3000));
    const QImage result = cut.first().first().value<QImage>();
    ASSERT_EQ(result.size(), QSize(40, 30));
    EXPECT_EQ(result.pixel(20, 15) & 0xFFFFFF, 0xFF0000u);
}

TEST(TwoScreens, TheWholeDisplayCaptureAsksForTheDisplayAndACancelBringsTheToolbarBack)
{
    SnapperSandbox sandbox;
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    TestCaptureController controller;
    controller.ShowWnd(true);
    controller.OnCapture(CCaptureController::FULL_SCREEN_CAPTURE);
    EXPECT_TRUE(controller.DisplayPicker()->isVisible());
    EXPECT_TRUE(controller.DisplayViews().isEmpty());
    controller.DisplayPicker()->close();
    EXPECT_TRUE(controller.ToolWindow()->isVisible());

    // The second display alone: one overlay, an empty entry for the first.
    controller.installed = false;
    // Stands for the picker's answer: an index picks one display, -1 in the next test picks all of
    // them.
    controller.OnDisplayPickerResult(1);
    ASSERT_EQ(controller.DisplayViews().size(), 2);
    EXPECT_EQ(controller.DisplayViews().at(0), nullptr);
    ASSERT_NE(controller.DisplayViews().at(1), nullptr);
    // Waits up to 300 times 10 ms; qWait keeps events running, which the delayed capture needs.
    for (int i = 0; i < 300 && controller.Picture().isNull(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(controller.Picture().size(), QSize(1280, 1024));
}

TEST(TwoScreens, TheAllDisplaysPictureLaysBothDisplaysSideBySideAtTheirOwnTopEdges)
{
    SnapperSandbox sandbox;
    TestCaptureController controller;
    controller.OnDisplayPickerResult(-1);
    ASSERT_EQ(controller.DisplayViews().size(), 2);
    const QColor colours[] = {Qt::green, Qt::red};
    // Plain colours replace the grabbed pictures before they are joined, so each pixel tells which
    // display it came from.
    for (int i = 0; i < 2; ++i)
    {
        CDisplayView* view = controller.DisplayViews().at(i);
        QImage picture(view->DisplayRect().size(), QImage::Format_RGB32);
        picture.fill(colours[i]);
        view->SetPicture(picture);
    }
    const QImage all = controller.GetEntireDesktopImage();
    // The widths add up, 1920 + 1280 = 3200, and the taller display gives the height, 1080. Column
    // 1919 is the first display's last, 1920 the second's first.
    EXPECT_EQ(all.size(), QSize(3200, 1080));
    EXPECT_EQ(all.pixel(1919, 1079), qRgb(0, 255, 0));
    EXPECT_EQ(all.pixel(1920, 0), qRgb(255, 0, 0));
    EXPECT_EQ(all.pixel(3199, 1023), qRgb(255, 0, 0));
    // Below the lower display nothing is drawn.
    EXPECT_EQ(qAlpha(all.pixel(2000, 1050)), 0);
    controller.returnControl();
}

} // namespace
