// Conversions between the drawing library's value types and Qt's.
#pragma once

#include <QColor>
#include <QPointF>
#include <Qt>

#include "SDTypes.h"

QColor ConvertColorToQColor(Color const& color);
Color ConvertQColorToColor(QColor const& color);

// Both copy `count` points between caller-owned arrays and return how many
// were copied (0 when count is not positive).
int ConvertPointFtoQPointF(PointF const* in, int count, QPointF* out);
int ConvertQPointFtoPointF(QPointF const* in, int count, PointF* out);

// Anchor caps are drawn by the library itself, so they stroke with a flat cap.
Qt::PenCapStyle ConverteSDLineCaptoQtPenCapStyle(eSDLineCap cap);
