// Mouse events with exact window and screen positions for the screen
// tools' windows, which move themselves while a drag goes on.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void SendMouse(QWidget& window, QEvent::Type type, QPoint screenPoint, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(screenPoint - window.geometry().topLeft()), QPointF(screenPoint), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

inline void Press(QWidget& window, QPoint screenPoint, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(window, QEvent::MouseButtonPress, screenPoint, button, button);
}

inline void MoveTo(QWidget& window, QPoint screenPoint, Qt::MouseButtons held = Qt::LeftButton)
{
    SendMouse(window, QEvent::MouseMove, screenPoint, Qt::NoButton, held);
}

inline void Release(QWidget& window, QPoint screenPoint, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(window, QEvent::MouseButtonRelease, screenPoint, button, Qt::NoButton);
}
