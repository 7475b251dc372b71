/*
 * Stateless conversions between the library's colours, points and line caps and their Qt
 * counterparts.
 */
#include "SDTypeConversion.h"

QColor ConvertColorToQColor(Color const& color)
{
    QColor result;
    // Qt takes alpha last, whereas the Color constructor below takes it first.
    result.setRgb(color.GetR(), color.GetG(), color.GetB(), color.GetA());
    return result;
}

Color ConvertQColorToColor(QColor const& color)
{
    return Color(BYTE(color.alpha()), BYTE(color.red()), BYTE(color.green()),
                 BYTE(color.blue()));
}

int ConvertPointFtoQPointF(PointF const* in, int count, QPointF* out)
{
    // A return of 0 means that nothing was written to out.
    if (count <= 0 || !in || !out)
        return 0;
    for (int i = 0; i < count; ++i)
        out[i] = QPointF(in[i].X, in[i].Y);
    return count;
}

int ConvertQPointFtoPointF(QPointF const* in, int count, PointF* out)
{
    if (count <= 0 || !in || !out)
        return 0;
    // Narrowing to float can lose precision.
    for (int i = 0; i < count; ++i)
        out[i] = PointF(float(in[i].x()), float(in[i].y()));
    return count;
}

Qt::PenCapStyle ConverteSDLineCaptoQtPenCapStyle(eSDLineCap cap)
{
    switch (cap) {
    case SDLineCapSquare:
        return Qt::SquareCap;
    case SDLineCapRound:
        return Qt::RoundCap;
    // Any other cap style is drawn flat.
    default:
        return Qt::FlatCap;
    }
}
