/*
 * Builds a two-stop Qt gradient from two points or from a rectangle and a mode, or copies a
 * finished Qt brush, and hands the result to the base class through Adopt. Colours and line are
 * fixed from then on: the setters leave the brush alone and differ only in the status they return.
 */
#include "SDLinearGradientBrush.h"

#include <QBrush>
#include <QLinearGradient>

#include "SDTypeConversion.h"

namespace {

QBrush* gradientBrush(QPointF const& start, QPointF const& end, Color const& startColor,
                      Color const& endColor)
{
    // The points are in the coordinates of the drawing, not fractions of the filled shape, which
    // is Qt's default for gradients.
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, ConvertColorToQColor(startColor));
    gradient.setColorAt(1, ConvertColorToQColor(endColor));
    return new QBrush(gradient);
}

} // namespace

SDLinearGradientBrush::SDLinearGradientBrush(PointF start, PointF end, Color const& startColor,
                                             Color const& endColor)
{
    Adopt(gradientBrush(QPointF(start.X, start.Y), QPointF(end.X, end.Y), startColor,
                        endColor));
}

SDLinearGradientBrush::SDLinearGradientBrush(RectF& rect, Color const& startColor,
                                             Color const& endColor,
                                             eSDLinearGradientMode mode)
{
    float const left = rect.X;
    float const top = rect.Y;
    float const right = rect.X + rect.Width;
    float const bottom = rect.Y + rect.Height;
    QPointF start(left, top);
    QPointF end(right, bottom);
    // For a rectangle at (10, 20) of 100 by 50 the line runs from (10, 20) to (110, 70), also for
    // modes not listed. Horizontal ends at (110, 20), vertical at (10, 70), and backward diagonal
    // runs from (110, 20) to (10, 70).
    switch (mode) {
    case SDLinearGradientModeHorizontal: end = QPointF(right, top); break;
    case SDLinearGradientModeVertical: end = QPointF(left, bottom); break;
    case SDLinearGradientModeBackwardDiagonal:
        start = QPointF(right, top);
        end = QPointF(left, bottom);
        break;
    default: break;
    }
    Adopt(gradientBrush(start, end, startColor, endColor));
}

SDLinearGradientBrush::SDLinearGradientBrush(QBrush const& brush)
{
    Adopt(new QBrush(brush));
}

SDLinearGradientBrush::~SDLinearGradientBrush() = default;

HRESULT SDLinearGradientBrush::SetColor(Color const&)
{
    return E_FAIL;
}

HRESULT SDLinearGradientBrush::TranslateTransform(float, float)
{
    return S_FALSE;
}

eSDBrushType SDLinearGradientBrush::GetBrushType() const
{
    return SDBrushTypeLinearGradient;
}

HRESULT SDLinearGradientBrush::SetBlend(float const*, float const*, int)
{
    return S_OK;
}
