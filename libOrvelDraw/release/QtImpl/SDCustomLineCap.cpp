/*
 * Draws anchor caps as filled shapes at a line's end and computes the room they take. DrawCapType
 * and DetermineCapRect both multiply the pen width by the kind's factor and share one outline
 * routine, so a change to a shape reaches both; only the round cap is handled apart in each.
 * CreateLineCap builds a separate object that carries just the kind and a width scale, which the
 * drawing here does not consult.
 */
#include "SDCustomLineCap.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include "SDCapGeometry.h"
#include "SDGraphicsPath.h"
#include "SDPen.h"

namespace {

// Sizes of the caps relative to the pen width.
float const kSquareFactor = 1.75f;
double const kRoundFactor = 2.2;
float const kDiamondFactor = 1.5f;
float const kArrowFactor = 2.5f;
// How far the arrow's tip reaches beyond the line's end, and its base behind.
float const kArrowTip = 0.65f;
// Tip and base add up to 1, so an arrow of size k is k long and, with half of k on either side, k
// wide.
float const kArrowBase = 0.35f;
float const kArrowHalfWidth = 0.5f;

float const kAnchorWidthScale = 1.25f;
float const kArrowWidthScale = 1.0f;

bool isAnchor(eSDLineCap kind)
{
    // Relies on the four anchor kinds being consecutive in the enum, with square first and arrow
    // last.
    return kind >= SDLineCapSquareAnchor && kind <= SDLineCapArrowAnchor;
}

bool finite(QPointF const& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The outline of a square, diamond or arrow cap of size k; the round cap is
// a disc and has none.
QPolygonF outline(eSDLineCap kind, double k, QPointF const& from, QPointF const& to)
{
    // If both ends coincide this divides zero by zero, and the non-finite values spread to every
    // corner; callers must test the points before using them.
    QPointF const u = unitVector(to - from);
    QPointF const n = perpendicularVector(u);
    QPolygonF shape;
    switch (kind) {
    // The corners lie on the diagonals at distance k from the end, so the sides run along and
    // across the line. For a line going right, d1 is (0.71, 0.71) and d2 is (0.71, -0.71); with k
    // = 5 the side is about 7.1.
    case SDLineCapSquareAnchor: {
        QPointF const d1 = unitVector(u + n);
        QPointF const d2 = perpendicularVector(d1);
        shape << to + k * d1 << to + k * d2 << to - k * d1 << to - k * d2;
        break;
    }
    // The corners lie k along and k across the line, so the diamond measures 2k from corner to
    // corner.
    case SDLineCapDiamondAnchor:
        shape << to + k * u << to + k * n << to - k * u << to - k * n;
        break;
    case SDLineCapArrowAnchor: {
        // For a line going right with k = 10, the tip is 6.5 past the end and the base 3.5 before
        // it, reaching 5 to either side.
        QPointF const tip = to + double(kArrowTip) * k * u;
        QPointF const base = to - double(kArrowBase) * k * u;
        shape << tip << base + double(kArrowHalfWidth) * k * n
              << base - double(kArrowHalfWidth) * k * n;
        break;
    }
    default:
        break;
    }
    return shape;
}

double sizeFactor(eSDLineCap kind)
{
    switch (kind) {
    case SDLineCapSquareAnchor: return double(kSquareFactor);
    case SDLineCapRoundAnchor: return kRoundFactor;
    case SDLineCapDiamondAnchor: return double(kDiamondFactor);
    // Stands for the arrow, as callers have already turned away kinds that are not anchors.
    default: return double(kArrowFactor);
    }
}

} // namespace

SDCustomLineCap::SDCustomLineCap(SDGraphicsPath const*, SDGraphicsPath const*, eSDLineCap kind,
                                 eSDLineCap secondCap, float baseInset)
    : m_data(new SDCustomLineCapData{secondCap, kind, baseInset, 1.0f})
{
}

SDCustomLineCap::~SDCustomLineCap() = default;

HRESULT SDCustomLineCap::SetWidthScale(float scale)
{
    m_data->widthScale = scale;
    return S_OK;
}

float SDCustomLineCap::GetWidthScale() const
{
    return m_data->widthScale;
}

SDCustomLineCapData const* SDCustomLineCap::GetRawCap() const
{
    return m_data.get();
}

SDCustomLineCap* CreateLineCap(eSDLineCap kind)
{
    if (!isAnchor(kind))
        return nullptr;
    // Outlines in a unit square centred on the origin.
    SDGraphicsPath shape;
    switch (kind) {
    case SDLineCapSquareAnchor: shape.AddRectangle(RectF(-0.5f, -0.5f, 1, 1)); break;
    case SDLineCapRoundAnchor: shape.AddEllipse(-0.5f, -0.5f, 1, 1); break;
    case SDLineCapDiamondAnchor: {
        PointF const diamond[] = {PointF(0, -0.5f), PointF(-0.5f, 0), PointF(0, 0.5f),
                                  PointF(0.5f, 0)};
        shape.AddPolygon(diamond, 4);
        break;
    }
    default: {
        PointF const arrow[] = {PointF(-0.5f, -0.5f), PointF(0, 0.5f), PointF(0.5f, -0.5f)};
        shape.AddPolygon(arrow, 3);
        break;
    }
    }
    // The shape is a local that dies on return, which works only because the constructor keeps no
    // pointer to it.
    SDCustomLineCap* cap = new SDCustomLineCap(nullptr, &shape, kind, SDLineCapFlat, 0.0f);
    cap->SetWidthScale(kind == SDLineCapArrowAnchor ? kArrowWidthScale : kAnchorWidthScale);
    return cap;
}

void DrawCapType(eSDLineCap kind, boost::shared_ptr<QPainter> const& painter, SDPen const* pen,
                 QPointF const& from, QPointF const& to)
{
    if (!isAnchor(kind) || !painter || !pen)
        return;
    QPen const& qtPen = *pen->GetRawPen();
    QBrush const fill(qtPen.color());
    // Sizes are whole pixels.
    double const size = std::trunc(sizeFactor(kind) * qtPen.widthF());
    // Here the size is the disc's diameter, not a distance from centre to corner: a pen 3 wide
    // gives 6.6, cut to 6. The unit disc is moved and scaled into place, and save and restore keep
    // that transform from the caller.
    if (kind == SDLineCapRoundAnchor) {
        painter->save();
        painter->translate(to);
        painter->scale(size, size);
        QPainterPath disc;
        disc.addEllipse(QRectF(-0.5, -0.5, 1, 1));
        painter->fillPath(disc, fill);
        painter->restore();
        return;
    }
    QPolygonF const shape = outline(kind, size, from, to);
    // A cap whose ends coincide has no direction and nothing to show.
    for (QPointF const& p : shape)
        if (!finite(p))
            return;
    painter->setPen(Qt::NoPen);
    QPainterPath path;
    path.addPolygon(shape);
    path.closeSubpath();
    painter->fillPath(path, fill);
}

QRectF DetermineCapRect(eSDLineCap kind, SDPen const* pen, PointF const& from, PointF const& to)
{
    if (!isAnchor(kind) || !pen)
        return QRectF(0, 0, 0, 0);
    double const size = sizeFactor(kind) * pen->GetRawPen()->widthF();
    QPointF const end(to.X, to.Y);
    // A disc needs no direction, so it has a rectangle even when both ends coincide.
    if (kind == SDLineCapRoundAnchor)
        return QRectF(end.x() - size / 2, end.y() - size / 2, size, size);
    QPolygonF const shape = outline(kind, size, QPointF(from.X, from.Y), end);
    for (QPointF const& p : shape)
        if (!finite(p))
            return QRectF(0, 0, 0, 0);
    return shape.boundingRect();
}
