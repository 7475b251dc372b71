// Needs a real X display (run under xvfb-run). A selection frame dragged in
// one burst with the button still held: the window shows the frame reaching
// the pointer, however the moves arrived, with no further event.
#include "ShownViewX11Support.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace {

class SelectionFrameX11Test : public ShownViewX11Test
{
protected:
    // What the X server shows of the viewport.
    QImage shownViewport()
    {
        QWidget* viewport = shown.view().viewport();
        return QGuiApplication::primaryScreen()->grabWindow(viewport->winId()).toImage();
    }

    // Pixels of the frame's outline, a blue line far darker than its faint
    // fill, in a band of 3 pixels about the line from `from` to `to`.
    static int outlinePixels(const QImage& image, QPoint from, QPoint to)
    {
        const QRect band = QRect(from, to).normalized().adjusted(-3, -3, 3, 3) & image.rect();
        int count = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.blue() > 200 && colour.red() < 170 && colour.green() < 170)
                    ++count;
            }
        return count;
    }
};

} // namespace

TEST_F(SelectionFrameX11Test, AFrameDraggedInOneBurstIsShownToThePointer)
{
    QWidget* viewport = shown.view().viewport();
    ViewportWatch count(viewport);
    const QPoint start = shown.viewPoint(60, 60);
    const QPoint end = start + QPoint(210, 210);
    ASSERT_TRUE(viewport->rect().contains(end + QPoint(10, 10)));

    moveTo(start);
    XTestFakeButtonEvent(display(), 1, True, CurrentTime);
    for (int i = 1; i <= 3; ++i)
        moveTo(start + QPoint(70, 70) * i);
    XSync(display(), False);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count.moves >= 3; }, 10000));

    // The far corner's two edges are where the last move put them.
    auto farEdgesShown = [&] {
        const QImage image = shownViewport();
        const int across = end.x() - start.x();
        return outlinePixels(image, QPoint(start.x() + 10, end.y()), QPoint(end.x() - 10, end.y())) >= across / 2 &&
               outlinePixels(image, QPoint(end.x(), start.y() + 10), QPoint(end.x(), end.y() - 10)) >= across / 2;
    };
    EXPECT_TRUE(QTest::qWaitFor(farEdgesShown, 5000)) << "no frame to the pointer while the button is held";

    XTestFakeButtonEvent(display(), 1, False, CurrentTime);
    XSync(display(), False);
    EXPECT_TRUE(shown.waitFor([&] { return !farEdgesShown(); })) << "the frame goes with the release";
}
