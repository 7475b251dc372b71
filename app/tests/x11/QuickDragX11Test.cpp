// Needs a real X display (run under xvfb-run). Drags sent to the X server
// in one burst, as a busy classroom computer delivers them: the pointer
// moves, the press, every move and the release go out at once, and the
// window takes them as X and Qt hand them over (motions compressed, the
// release where the pointer is). Whatever is dragged ends where the
// pointer let go.
#include "../QuickDragTestSupport.h"

#include <QX11Info>

// X last: its macros clash with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

class QuickDragX11Test : public QuickDragChecks
{
protected:
    void burst(const std::vector<QPoint>& path) override
    {
        Display* display = QX11Info::display();
        QWidget* viewport = shown.view().viewport();
        auto moveTo = [&](QPoint at) {
            const QPoint screen = viewport->mapToGlobal(at);
            XTestFakeMotionEvent(display, -1, screen.x(), screen.y(), CurrentTime);
        };
        moveTo(path.front());
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        for (size_t i = 1; i < path.size(); ++i)
            moveTo(path[i]);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }
};

} // namespace

TEST_F(QuickDragX11Test, ASquareDraggedInOneBurstLandsWhereThePointerLetGo)
{
    checkSquareDrags();
}

TEST_F(QuickDragX11Test, ASelectionDraggedInOneBurstLandsWhereThePointerLetGo)
{
    checkSelectionDrag();
}

TEST_F(QuickDragX11Test, APenStrokeDrawnInOneBurstEndsWhereThePointerLetGo)
{
    checkPenStroke();
}

TEST_F(QuickDragX11Test, ARulerDraggedInOneBurstLandsWhereThePointerLetGo)
{
    checkRulerDrag();
}
