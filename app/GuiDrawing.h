// The pictures of the line and transparency choices in picture menus: one
// choice drawn on a transparent pixmap of the asked size.
#pragma once

#include "SDTypes.h"

#include <QPixmap>
#include <QSize>

namespace GuiDrawing {

// A horizontal line of that width across the middle.
QPixmap renderLineWidthItem(const QSize& size, int width);
// A square of the choice's transparency (the index into the alpha table);
// an index outside the table gives an opaque square.
QPixmap renderTransparencyItem(const QSize& size, int index);
// A line with the cap at its start (left) or at its end (right).
QPixmap renderLineCap(const QSize& size, eSDLineCap cap, bool start);
// A line in the dash style.
QPixmap renderLineStyleItem(const QSize& size, eSDDashStyle style);

} // namespace GuiDrawing
