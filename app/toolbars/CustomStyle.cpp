/*
 * Wraps Fusion and changes how frames and focus look. pixelMetric reserves the wide frame for the
 * styled widget and drawPrimitive fills that same band through drawTrackerFrame, so both have to
 * pick the widget by the same test and use the same width.
 */
#include "CustomStyle.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

CustomStyle::CustomStyle(QWidget* styled)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_styled(styled)
{
}

CustomStyle::CustomStyle()
    : CustomStyle(nullptr)
{
}

int CustomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_DefaultFrameWidth)
        return widget == m_styled ? FRAME_WIDTH : 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void CustomStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (element == PE_Frame) {
        if (widget == m_styled && option)
            drawTrackerFrame(option->rect, painter);
        // Frames of other widgets end here too and are not passed on to Fusion.
        return;
    }
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool CustomStyle::event(QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        return false;
    return QProxyStyle::event(event);
}

void CustomStyle::drawTrackerFrame(const QRect& area, QPainter* painter) const
{
    const int S = FRAME_WIDTH;
    const int x = area.left();
    const int y = area.top();
    // QRect::right() is left + width - 1, so the 1 restores the width: left 10 and right 109 give
    // 100.
    const int w = area.right() - area.left() + 1;
    const int h = area.bottom() - area.top() + 1;

    painter->save();
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBackground(Qt::white);
    painter->setBackgroundMode(Qt::OpaqueMode);

    // Four corners and four edge middles. The 7 is half of 15 rounded down: with h = 101 a middle
    // handle covers 43 to 57 from the top, centred on 50.
    const QRect handles[] = {QRect(x, y, S, S),
                             QRect(x, y + h - S, S, S),
                             QRect(x, y + h / 2 - 7, S, S),
                             QRect(x + w - S, y, S, S),
                             QRect(x + w - S, y + h - S, S, S),
                             QRect(x + w - S, y + h / 2 - 7, S, S),
                             QRect(x + w / 2 - 7, y, S, S),
                             QRect(x + w / 2 - 7, y + h - S, S, S)};
    QPainterPath path;
    // The handles overlap the strips; with the default odd-even rule the overlaps would stay
    // unhatched.
    path.setFillRule(Qt::WindingFill);
    path.addRect(x, y, w, S);
    path.addRect(x, y + h - S, w, S);
    // The side strips leave out the top and bottom ones, 15 pixels each, hence the 30.
    path.addRect(x, y + S, S, h - 30);
    path.addRect(x + w - S, y + S, S, h - 30);
    for (const QRect& handle : handles)
        path.addEllipse(handle);
    painter->fillPath(path, QBrush(Qt::black, Qt::FDiagPattern));

    for (const QRect& handle : handles) {
        // Clears the hatching under the handle before its outline is drawn.
        painter->fillRect(handle, Qt::white);
        painter->drawEllipse(handle);
    }
    painter->restore();
}
