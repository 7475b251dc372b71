#include "GuiDrawing.h"

#include "GuiSizes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace GuiDrawing {

namespace {

const int kMargin = 6;
const int kCapLineWidth = 3;

QPixmap transparentPixmap(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

Qt::PenStyle penStyleOf(eSDDashStyle style)
{
    switch (style) {
    case SDDashStyleDash:
        return Qt::DashLine;
    case SDDashStyleDot:
        return Qt::DotLine;
    case SDDashStyleDashDot:
        return Qt::DashDotLine;
    case SDDashStyleDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// The cap's mark with its tip at the point, pointing away from the line.
void drawCap(QPainter& painter, eSDLineCap cap, QPointF tip, qreal direction)
{
    const qreal r = 2 * kCapLineWidth;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    switch (cap) {
    case SDLineCapSquareAnchor:
        painter.drawRect(QRectF(tip.x() - r, tip.y() - r, 2 * r, 2 * r));
        break;
    case SDLineCapRoundAnchor:
        painter.drawEllipse(tip, r, r);
        break;
    case SDLineCapDiamondAnchor:
        painter.drawPolygon(QPolygonF() << QPointF(tip.x() - r, tip.y()) << QPointF(tip.x(), tip.y() - r)
                                        << QPointF(tip.x() + r, tip.y()) << QPointF(tip.x(), tip.y() + r));
        break;
    case SDLineCapArrowAnchor:
        painter.drawPolygon(QPolygonF() << tip << QPointF(tip.x() - direction * 2 * r, tip.y() - r)
                                        << QPointF(tip.x() - direction * 2 * r, tip.y() + r));
        break;
    default:
        break;
    }
}

} // namespace

QPixmap renderLineWidthItem(const QSize& size, int width)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    const qreal y = size.height() / 2.0;
    painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(kMargin, y), QPointF(size.width() - kMargin, y));
    return pixmap;
}

QPixmap renderTransparencyItem(const QSize& size, int index)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    const bool known = index >= 0 && index < GuiSizes::numberOfTransparencyItems();
    QColor colour(Qt::black);
    colour.setAlpha(known ? GuiSizes::iTransparency[index] : 255);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(QRect(QPoint(kMargin, kMargin), size - QSize(2 * kMargin, 2 * kMargin)));
    return pixmap;
}

QPixmap renderLineCap(const QSize& size, eSDLineCap cap, bool start)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal y = size.height() / 2.0;
    const qreal left = kMargin + 2 * kCapLineWidth;
    const qreal right = size.width() - kMargin - 2 * kCapLineWidth;
    painter.setPen(QPen(Qt::black, kCapLineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    if (start)
        drawCap(painter, cap, QPointF(left, y), -1);
    else
        drawCap(painter, cap, QPointF(right, y), 1);
    return pixmap;
}

QPixmap renderLineStyleItem(const QSize& size, eSDDashStyle style)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    const qreal y = size.height() / 2.0;
    painter.setPen(QPen(Qt::black, kCapLineWidth, penStyleOf(style), Qt::FlatCap));
    painter.drawLine(QPointF(kMargin, y), QPointF(size.width() - kMargin, y));
    return pixmap;
}

} // namespace GuiDrawing
