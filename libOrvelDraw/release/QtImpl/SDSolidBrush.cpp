/*
 * Holds its colour in a solid-pattern QBrush and makes colour changes directly on that brush.
 */
#include "SDSolidBrush.h"

#include <QBrush>

#include "SDTypeConversion.h"

SDSolidBrush::SDSolidBrush(Color color)
{
    Adopt(new QBrush(ConvertColorToQColor(color), Qt::SolidPattern));
}

SDSolidBrush::SDSolidBrush(QBrush const& brush)
{
    // A separate QBrush, so a later SetColor here leaves the caller's brush as it was.
    Adopt(new QBrush(brush));
}

SDSolidBrush::~SDSolidBrush() = default;

HRESULT SDSolidBrush::SetColor(Color const& color)
{
    GetRawBrush()->setColor(ConvertColorToQColor(color));
    return S_OK;
}

HRESULT SDSolidBrush::TranslateTransform(float, float)
{
    return S_FALSE;
}

QBrush* SDSolidBrush::GetRawBrush() const
{
    return SDBrush::GetRawBrush();
}

eSDBrushType SDSolidBrush::GetBrushType() const
{
    return SDBrushTypeSolidColor;
}
