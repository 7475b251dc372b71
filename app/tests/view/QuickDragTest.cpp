// Drags queued in one burst, as a busy classroom computer delivers them: the
// press, the moves and the release are posted to the view before the window
// takes any of them. Whatever is dragged ends where the pointer let go.
#include "../QuickDragTestSupport.h"

#include <QMouseEvent>

namespace {

class QuickDragTest : public QuickDragChecks
{
protected:
    void burst(const std::vector<QPoint>& path) override
    {
        QWidget* viewport = shown.view().viewport();
        auto post = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QCoreApplication::postEvent(viewport, new QMouseEvent(type, at, viewport->mapToGlobal(at), button, held,
                                                                  Qt::NoModifier));
        };
        post(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton);
        for (size_t i = 1; i < path.size(); ++i)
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
