// Choosing in a colour grid as the user does, and reading its choice.
#pragma once

#include "OVColorPicker.h"

#include <QApplication>
#include <QColor>
#include <QMouseEvent>

namespace colorpicker {

inline void sendButton(OVColorPicker* grid, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    QMouseEvent event(type, at, grid->mapToGlobal(at), button,
                      type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons(Qt::NoButton),
                      Qt::NoModifier);
    QApplication::sendEvent(grid, &event);
}

// A press and release without motion in the middle of a cell.
inline void clickCell(OVColorPicker* grid, int index, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint centre((index % 8) * 22 + 11, (index / 8) * 22 + 11);
    sendButton(grid, QEvent::MouseButtonPress, centre, button);
    sendButton(grid, QEvent::MouseButtonRelease, centre, button);
}

// The selected standard colour; invalid when no cell is selected.
inline QColor selectedColor(const OVColorPicker* grid)
{
    const int index = grid->currentColorIndex();
    return index >= 0 && index < 40 ? grid->currentColor() : QColor();
}

} // namespace colorpicker
