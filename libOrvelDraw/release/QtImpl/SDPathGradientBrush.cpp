/*
 * Fits a radial gradient to a path's bounds and swaps in a whole new brush through Adopt whenever
 * the centre or the colours change. Each setter reads the present gradient back from the raw brush
 * and carries over what it is not meant to change, so the two can be called in either order. When
 * the raw brush holds no radial gradient, they return E_FAIL and change nothing.
 */
#include "SDPathGradientBrush.h"

#include <algorithm>

#include <QBrush>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtGlobal>

#include "SDGraphicsPath.h"
#include "SDTypeConversion.h"

namespace {

// QPainterPath::addEllipse makes one move and four cubic curves.
int const kEllipseElements = 13;

unsigned int const kMostInterpolationColors = 4;

// Null when the raw brush was replaced by one that is not a radial gradient.
QRadialGradient const* radialOf(QBrush const* brush)
{
    // The gradient belongs to the brush, so the pointer must not be used once that brush is gone.
    QGradient const* gradient = brush ? brush->gradient() : nullptr;
    if (!gradient || gradient->type() != QGradient::RadialGradient)
        return nullptr;
    return static_cast<QRadialGradient const*>(gradient);
}

// A new gradient with the old one's geometry and settings but no stops.
QRadialGradient sameShape(QRadialGradient const& old, QPointF const& centre,
                          QPointF const& focal)
{
    QRadialGradient gradient(centre, old.radius(), focal);
    gradient.setCoordinateMode(old.coordinateMode());
    gradient.setSpread(old.spread());
    return gradient;
}

} // namespace

SDPathGradientBrush::SDPathGradientBrush(SDGraphicsPath const* path)
{
    // A null path counts as an empty one: it takes the warning branch and ends with radius 0 at
    // the origin.
    QPainterPath const shape = path ? *path->GetRawPath() : QPainterPath();
    QRectF const bounds = shape.controlPointRect();
    qreal radius;
    // One move and four curves of three elements each make 13. Only the element count and equal
    // sides are tested, not the curve itself. Bounds of 100 by 60 go to the other branch and get
    // radius 30 about their middle.
    if (shape.elementCount() == kEllipseElements && bounds.width() == bounds.height()) {
        radius = bounds.width() / 2;
    } else {
        qWarning("[%s:%d] SDPathGradientBrush::SDPathGradientBrush: invalid path parameter; "
                 "will construct with default circular gradient",
                 __FILE__, __LINE__);
        radius = std::min(bounds.width(), bounds.height()) / 2;
    }
    QPointF const centre(bounds.x() + bounds.width() / 2, bounds.y() + bounds.height() / 2);
    // No stops are set yet, so until SetInterpolationColors is called Qt blends from black at the
    // centre to white at the rim.
    Adopt(new QBrush(QRadialGradient(centre, radius, centre)));
}

SDPathGradientBrush::~SDPathGradientBrush() = default;

HRESULT SDPathGradientBrush::SetColor(Color const&)
{
    return E_FAIL;
}

HRESULT SDPathGradientBrush::TranslateTransform(float, float)
{
    return S_FALSE;
}

eSDBrushType SDPathGradientBrush::GetBrushType() const
{
    return SDBrushTypePathGradient;
}

HRESULT SDPathGradientBrush::SetCenterPoint(PointF const& point)
{
    QRadialGradient const* old = radialOf(GetRawBrush());
    if (!old)
        return E_FAIL;
    QPointF const centre(point.X, point.Y);
    // `old` points into the present brush, so everything needed from it is copied before Adopt
    // takes the new one.
    QRadialGradient gradient = sameShape(*old, centre, centre);
    gradient.setStops(old->stops());
    Adopt(new QBrush(gradient));
    return S_OK;
}

HRESULT SDPathGradientBrush::SetInterpolationColors(Color const* colors, float const* positions,
                                                    unsigned int count)
{
    // A count of 0 is accepted even with null arrays and brings back Qt's default stops.
    if (count > kMostInterpolationColors || (count > 0 && (!colors || !positions)))
        return E_INVALIDARG;
    QRadialGradient const* old = radialOf(GetRawBrush());
    if (!old)
        return E_FAIL;
    QRadialGradient gradient = sameShape(*old, old->center(), old->focalPoint());
    // Qt counts radial stops from the centre, the other way round.
    QGradientStops stops;
    for (unsigned int i = 0; i < count; ++i)
        stops.append(QGradientStop(1.0 - positions[i], ConvertColorToQColor(colors[i])));
    gradient.setStops(stops);
    Adopt(new QBrush(gradient));
    return S_OK;
}
