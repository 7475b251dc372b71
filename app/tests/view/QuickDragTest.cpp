// Drags queued in one burst, as a busy classroom computer delivers them: the
// press, the moves and the release are posted to the view before the window
// takes any of them. Whatever is dragged ends where the pointer let go.
#include "../QuickDragTestSupport.h"

#include <QMouseEvent>

namespace {

class QuickDragTest : public QuickDragChecks
{
protected:
    void burst(const std::vector<QPoint>& path) override { post(path, path.size()); }
    void burstReleasedApart(const std::vector<QPoint>& path) override { post(path, path.size() - 1); }
    // The press at the first point, a move to each further point before
    // `moves`, and the release at the last point.
    void post(const std::vector<QPoint>& path, size_t moves)
    {
        QWidget* viewport = shown.view().viewport();
        auto post = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QCoreApplication::postEvent(viewport, new QMouseEvent(type, at, viewport->mapToGlobal(at), button, held,
                                                                  Qt::NoModifier));
        };
        post(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton);
        for (size_t i = 1; i < moves; ++i)
            post(QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton);
        post(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
    }
};

} // namespace

TEST_F(QuickDragTest, ASquareDraggedInOneBurstLandsWhereThePointerLetGo)
{
    checkSquareDrags();
}

TEST_F(QuickDragTest, ASelectionDraggedInOneBurstLandsWhereThePointerLetGo)
{
    checkSelectionDrag();
}

TEST_F(QuickDragTest, APenStrokeDrawnInOneBurstEndsWhereThePointerLetGo)
{
    checkPenStroke();
}

TEST_F(QuickDragTest, ARulerDraggedInOneBurstLandsWhereThePointerLetGo)
{
    checkRulerDrag();
}

// The last move comes with the release itself, as when moves are merged:
// a square, and a pen stroke, still end where the pointer was let go.
TEST_F(QuickDragTest, WhatIsDraggedEndsAtTheReleaseEvenWithoutAMoveThere)
{
    CComPtr<IAnnotation4Base> square = shown.placeSquare(60, 60);
    const PointF before = QuickDragWindow::topLeft(square);
    const std::vector<QPoint> path =
        QuickDragWindow::jumps(shown.viewPoint(before.X + 75, before.Y + 75), QPoint(126, 30), 3);
    post(path, path.size() - 1);
    const PointF expected(before.X + shown.pageUnits(378), before.Y + shown.pageUnits(90));
    EXPECT_TRUE(shown.waitFor([&] {
        const PointF now = QuickDragWindow::topLeft(square);
        return std::abs(now.X - expected.X) <= 1.5f && std::abs(now.Y - expected.Y) <= 1.5f;
    }));
    EXPECT_NEAR(expected.X, QuickDragWindow::topLeft(square).X, 1.5f);
    EXPECT_NEAR(expected.Y, QuickDragWindow::topLeft(square).Y, 1.5f);

    QAction* pen = shown.toolAction("Pen");
    ASSERT_TRUE(pen);
    pen->trigger();
    const std::vector<QPoint> stroke = QuickDragWindow::jumps(shown.viewPoint(100, 400), QPoint(126, 20), 3);
    post(stroke, stroke.size() - 1);
    ASSERT_TRUE(shown.waitFor([&] { return shown.objectsOfType(ANNOTATION_PEN).size() == 1; }));
    RectF bounds;
    shown.objectsOfType(ANNOTATION_PEN)[0]->get_RawPosition(&bounds);
    EXPECT_NEAR(100 + shown.pageUnits(378), bounds.X + bounds.Width, 6.0f);
    EXPECT_NEAR(400 + shown.pageUnits(60), bounds.Y + bounds.Height, 6.0f);
}
