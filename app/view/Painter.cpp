#include "Painter.h"

#include <QPainter>

#include "RectTracker.h"

// Only the rubber frame of a drag on the edited text's frame is drawn here.
void Painter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_tracker && m_tracker->drawRect())
        m_tracker->drawResizeMoveRect(&painter);
}
