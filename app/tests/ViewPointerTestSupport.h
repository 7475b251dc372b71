// A teacher's mouse on the whiteboard view, given in page units: presses,
// clicks and drags sent to the view's viewport, then the window settled.
#pragma once

#include "WhiteBoardView.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

namespace ViewPointer {

// The window's queued work done and its repaints made.
inline void SettleWindow()
{
    for (int i = 0; i < 3; ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

inline void Mouse(CWhiteBoardView* view, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                  PointF page)
{
    const PointF p = view->ConvertFromDocumentToDeviceCoordinates(page);
    const QPoint at(int(p.X), int(p.Y));
    // The scroll area takes its mouse through its viewport.
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
}

inline void Click(CWhiteBoardView* view, PointF page)
{
    Mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, page);
    Mouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, page);
    SettleWindow();
}

// Pressed at one point, moved in twelve steps to the other, let go there.
// With `handPaced` each step's repaint is made before the next, as a hand
// moves; without it the steps queue up.
inline void Drag(CWhiteBoardView* view, PointF from, PointF to, bool handPaced)
{
    Mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / steps;
        Mouse(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
              PointF(from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t));
        if (handPaced)
            QApplication::processEvents();
    }
    Mouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    SettleWindow();
}

} // namespace ViewPointer
