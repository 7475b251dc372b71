// Needs a real X display (run under xvfb-run). A pen stroke whose points
// come from the X server faster than the window repaints, as a 1000 Hz
// mouse or a tablet delivers them while the window is busy: the stroke keeps
// every point, the same as when each point comes on its own.
#include "ShownViewX11Support.h"

#include <algorithm>

namespace {

class FastInkX11Test : public ShownViewX11Test
{
protected:
    // A V: down and right, then up and right, each step far enough from the
    // last that the page keeps every point of it.
    static std::vector<QPoint> vee(QPoint from)
    {
        std::vector<QPoint> path{from};
        for (int i = 1; i <= 15; ++i)
            path.push_back(from + QPoint(8 * i, 8 * i));
        const QPoint bottom = path.back();
        for (int i = 1; i <= 15; ++i)
            path.push_back(bottom + QPoint(8 * i, -8 * i));
        return path;
    }

    // The page points of the newest pen stroke, from its first point.
    std::vector<PointF> newestStroke()
    {
        const std::vector<CComPtr<IAnnotation4Base>> strokes = shown.objectsOfType(ANNOTATION_PEN);
        std::vector<PointF> shape;
        if (strokes.empty())
            return shape;
        CAtlArray<tagPenPointF> points;
        strokes.back()->GetAnnotationAsVectorList(true, points, false);
        for (size_t i = 0; i < points.GetCount(); ++i)
            shape.push_back(PointF(points[i].x - points[0].x, points[i].y - points[0].y));
        return shape;
    }
};

} // namespace

TEST_F(FastInkX11Test, AStrokeFasterThanThePaintKeepsEveryPoint)
{
    QAction* pen = shown.toolAction("Pen");
    ASSERT_TRUE(pen);
    pen->trigger();
    QWidget* viewport = shown.view().viewport();
    ViewportWatch watch(viewport);
    const std::vector<QPoint> first = vee(shown.viewPoint(120, 150));
    // Apart from the first stroke's press, so that the second is no double click.
    const QPoint apart(0, 150);
    ASSERT_TRUE(viewport->rect().contains(first.back() + apart + QPoint(0, 120)));

    // One point at a time: each is taken before the next is sent.
    moveTo(first.front());
    XTestFakeButtonEvent(display(), 1, True, CurrentTime);
    XFlush(display());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.presses == 1; }, 10000));
    for (size_t i = 1; i < first.size(); ++i) {
        const int seen = watch.moves;
        moveTo(first[i]);
        XFlush(display());
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.moves > seen; }, 10000)) << "move " << i;
    }
    XTestFakeButtonEvent(display(), 1, False, CurrentTime);
    XFlush(display());
    ASSERT_TRUE(shown.waitFor([&] { return shown.objectsOfType(ANNOTATION_PEN).size() == 1; }));
    const std::vector<PointF> oneByOne = newestStroke();
    // The reference keeps the V's turn: the smoothing rounds it off by a
    // few units only.
    const float depth = shown.pageUnits(8 * 15);
    float lowest = 0.0f;
    for (const PointF& point : oneByOne)
        lowest = std::max(lowest, point.Y);
    ASSERT_GT(lowest, depth * 0.9f) << "the stroke drawn point by point lost its turn";

    // The same stroke in one burst, taken while every paint is slow.
    watch.slowPaint = true;
    moveTo(first.front() + apart);
    XTestFakeButtonEvent(display(), 1, True, CurrentTime);
    for (size_t i = 1; i < first.size(); ++i)
        moveTo(first[i] + apart);
    XTestFakeButtonEvent(display(), 1, False, CurrentTime);
    XSync(display(), False);
    ASSERT_TRUE(shown.waitFor([&] { return shown.objectsOfType(ANNOTATION_PEN).size() == 2; }));
    watch.slowPaint = false;
    const std::vector<PointF> burst = newestStroke();

    ASSERT_EQ(oneByOne.size(), burst.size()) << "points of the stroke drawn in a burst";
    for (size_t i = 0; i < burst.size(); ++i) {
        EXPECT_NEAR(oneByOne[i].X, burst[i].X, 0.05f) << "point " << i;
        EXPECT_NEAR(oneByOne[i].Y, burst[i].Y, 0.05f) << "point " << i;
    }
}
