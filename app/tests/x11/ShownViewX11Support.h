// The shown window of the quick-drag tests under a real X display, with the
// pointer moved over its view by XTest, and a watch on what its viewport is
// given.
#pragma once

#include "../QuickDragTestSupport.h"

#include <QThread>
#include <QX11Info>

// X last: its macros clash with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Counts the pointer moves and presses the viewport is given and, when
// asked, makes each of its paints slow, so that moves pile up behind a paint.
class ViewportWatch : public QObject
{
public:
    explicit ViewportWatch(QWidget* viewport) : m_viewport(viewport) { viewport->installEventFilter(this); }
    ~ViewportWatch() override { m_viewport->removeEventFilter(this); }

    int moves = 0;
    int presses = 0;
    bool slowPaint = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_viewport) {
            if (event->type() == QEvent::MouseMove)
                ++moves;
            else if (event->type() == QEvent::MouseButtonPress)
                ++presses;
            else if (event->type() == QEvent::Paint && slowPaint)
                QThread::msleep(25);
        }
        return false;
    }

private:
    QWidget* m_viewport;
};

class ShownViewX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.window.get()));
        ASSERT_TRUE(shown.view().currentPage());
    }

    Display* display() { return QX11Info::display(); }
    void moveTo(QPoint at)
    {
        const QPoint screen = shown.view().viewport()->mapToGlobal(at);
        XTestFakeMotionEvent(display(), -1, screen.x(), screen.y(), CurrentTime);
    }

    QuickDragWindow shown;
};
