// The selection overlay on the offscreen display: rectangle drags (the
// 10-pixel limit, the display's edge), freehand outlines with their
// transparent outside, and the capturing notice.
#include "CapturingMessage.h"
#include "DisplayView.h"
#include "SnapperTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace
{

// Every pixel tells its own place: red the column, green the row.
QImage PlacePicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return picture;
}

struct Overlay
{
    explicit Overlay(int kind) : view(nullptr, kind, 0), cut(&view, SIGNAL(finishedAreaCapture(QImage))),
                                 whole(&view, SIGNAL(finishedAreaCapture(int)))
    {
        view.SetPicture(PlacePicture(view.DisplayRect().size()));
        view.show();
    }
    // The capture runs a second after the release; a loaded machine may
    // take longer.
    void WaitForResult()
    {
        for (int i = 0; i < 1000 && cut.isEmpty() && whole.isEmpty(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(cut.isEmpty() && whole.isEmpty());
    }

    SnapperSandbox sandbox;
    CDisplayView view;
    QSignalSpy cut;
    QSignalSpy whole;
};

struct AreaCase
{
    QPoint press;
    QPoint release;
    QRect expected; // empty: the whole display
};

TEST(DisplayView, ARectangleDragCutsItsRectangleOrGivesTheWholeDisplayUnderTenPixels)
{
    const AreaCase cases[] = {
        {{100, 100}, {109, 200}, {}},                  // 9 wide
        {{100, 100}, {200, 109}, {}},                  // 9 high
        {{50, 60}, {60, 70}, {50, 60, 10, 10}},        // 10 by 10
        {{300, 250}, {120, 90}, {120, 90, 180, 160}},  // dragged up and left
    };
    for (const AreaCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.press.x() << "," << c.press.y() << " to " << c.release.x() << ","
                                        << c.release.y());
        Overlay overlay(CCaptureController::AREA_CAPTURE);
        Drag(overlay.view, {c.press, (c.press + c.release) / 2, c.release});
        EXPECT_TRUE(overlay.view.CapturingMessage()->isVisible());
        overlay.WaitForResult();
        if (c.expected.isEmpty())
        {
            ASSERT_EQ(overlay.whole.size(), 1);
            EXPECT_EQ(overlay.whole.first().first().toInt(), 0);
            EXPECT_TRUE(overlay.cut.isEmpty());
        }
        else
        {
            ASSERT_EQ(overlay.cut.size(), 1);
            const QImage result = overlay.cut.first().first().value<QImage>();
            EXPECT_EQ(result, overlay.view.Picture().copy(c.expected));
        }
        // The overlay closes itself and its notice; it is not destroyed.
        EXPECT_FALSE(overlay.view.isVisible());
        EXPECT_FALSE(overlay.view.CapturingMessage()->isVisible());
        EXPECT_FALSE(overlay.view.IsSelecting());
    }
}

TEST(DisplayView, ADragPastTheDisplaysEdgeStopsAtItsLastPixel)
{
    Overlay overlay(CCaptureController::AREA_CAPTURE);
    const QSize display = overlay.view.DisplayRect().size();
    const QPoint start(display.width() - 100, display.height() - 50);
    Drag(overlay.view, {start, QPoint(display.width() + 400, display.height() + 400)});
    overlay.WaitForResult();
    ASSERT_EQ(overlay.cut.size(), 1);
    const QImage result = overlay.cut.first().first().value<QImage>();
    EXPECT_EQ(result.size(), QSize(99, 49));
    EXPECT_EQ(result, overlay.view.Picture().copy(QRect(start, QSize(99, 49))));

    QPoint outside(-5, display.height() * 3);
    overlay.view.CheckWndBoundary(outside);
    EXPECT_EQ(outside, QPoint(0, display.height() - 1));
}

TEST(DisplayView, AFreehandOutlineKeepsItsInsideAndMakesItsCornersTransparent)
{
    Overlay overlay(CCaptureController::FREEHAND_CAPTURE);
    // A diamond in the box 100,100 to 200,200.
    Drag(overlay.view, {{150, 100}, {200, 150}, {150, 200}, {100, 150}, {150, 101}});
    overlay.WaitForResult();
    ASSERT_EQ(overlay.cut.size(), 1);
    const QImage result = overlay.cut.first().first().value<QImage>();
    ASSERT_EQ(result.size(), QSize(100, 100));
    EXPECT_TRUE(result.hasAlphaChannel());
    for (const QPoint corner : {QPoint(1, 1), QPoint(98, 1), QPoint(1, 98), QPoint(98, 98)})
        EXPECT_EQ(result.pixel(corner), 0u) << corner.x() << "," << corner.y();
    // The middle is the picture's own pixel, opaque.
    EXPECT_EQ(result.pixel(50, 50), overlay.view.Picture().pixel(150, 150));
    EXPECT_EQ(qAlpha(result.pixel(50, 50)), 255);
}

// A pen or a finger reports fractional positions: the outline starts at the
// press's exact place and goes on through whole pixels (the pointer's
// nearest), which decide the size test and the cut.
struct FreehandCase
{
    QPointF press;
    QPointF turn;
    QRect expected; // empty: the whole display
};

TEST(DisplayView, AFreehandOutlineGoesThroughWholePixelsAndUnderTenPixelsGivesTheWholeDisplay)
{
    const FreehandCase cases[] = {
        {{100, 100}, {109.5, 150}, {100, 100, 10, 100}}, // the turn counts as 110
        {{100, 100}, {109.4, 150}, {}},                  // as 109: 9 wide
        {{100.5, 100}, {110, 150}, {}},                  // 9.5 wide from the exact press
    };
    for (const FreehandCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "press " << c.press.x() << ", turn " << c.turn.x());
        Overlay overlay(CCaptureController::FREEHAND_CAPTURE);
        const QPointF back(c.press.x(), 200);
        auto send = [&overlay](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons down) {
            QMouseEvent event(type, at, at, button, down, Qt::NoModifier);
            QCoreApplication::sendEvent(&overlay.view, &event);
        };
        send(QEvent::MouseButtonPress, c.press, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, c.turn, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, back, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, back, Qt::LeftButton, Qt::NoButton);
        overlay.WaitForResult();
        if (c.expected.isEmpty())
        {
            EXPECT_EQ(overlay.whole.size(), 1);
            EXPECT_TRUE(overlay.cut.isEmpty());
            continue;
        }
        ASSERT_EQ(overlay.cut.size(), 1);
        const QImage result = overlay.cut.first().first().value<QImage>();
        ASSERT_EQ(result.size(), c.expected.size());
        // Inside the triangle the picture's own pixel, beyond its slanted
        // sides transparent.
        EXPECT_EQ(result.pixel(2, 50), overlay.view.Picture().pixel(102, 150));
        EXPECT_EQ(result.pixel(8, 5), 0u);
        EXPECT_EQ(result.pixel(8, 95), 0u);
    }
}

TEST(DisplayView, AWholeDisplayOverlayIgnoresDragsAndTheOverlayIsAFramelessTopWindowOnItsDisplay)
{
    Overlay overlay(CCaptureController::FULL_SCREEN_CAPTURE);
    Drag(overlay.view, {{10, 10}, {300, 300}});
    EXPECT_FALSE(overlay.cut.wait(1500));
    EXPECT_TRUE(overlay.whole.isEmpty());
    EXPECT_FALSE(overlay.view.IsSelecting());
    EXPECT_TRUE(overlay.view.isWindow());
    EXPECT_TRUE(overlay.view.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(overlay.view.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(overlay.view.DisplayRect(), QGuiApplication::screens().first()->geometry());
    EXPECT_DOUBLE_EQ(overlay.view.windowOpacity(), 0.4);
    EXPECT_EQ(overlay.view.cursor().shape(), Qt::CrossCursor);
    overlay.view.EnableCursor(false);
    EXPECT_EQ(overlay.view.cursor().shape(), Qt::ArrowCursor);
}

TEST(CapturingMessage, IsAFixedNoticeWithTheWaitCursor)
{
    SnapperSandbox sandbox;
    QWidget parent;
    CCapturingMessage message(&parent, Qt::WindowFlags());
    EXPECT_EQ(message.windowTitle(), QStringLiteral("Screen Snapper"));
    EXPECT_EQ(message.Label()->text(), QStringLiteral("Capturing to Folioset software..."));
    EXPECT_EQ(message.minimumSize(), message.maximumSize());
    EXPECT_EQ(message.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(message.parentWidget(), &parent);
}

} // namespace
