#include "Painter.h"

#include <QPainter>

// The frame tracker draws itself here once in-place editing exists; until
// then no tracker is ever set and nothing is drawn.
void Painter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Q_UNUSED(m_tracker);
}
