/*
 * Converts fill colours between the picker's QColor, the RGB value with red lowest and the stored
 * ARGB colour.
 */
#include "FillColorCodes.h"

#include "ConvertUtils.h"
#include "OVColorPicker.h"

namespace FillColorCodes {

unsigned long pickedRGB(const QColor& colour)
{
    // The mask keeps no colour equal to kNoColor where unsigned long has 64 bits.
    return ConvertUtils::convertQColorToRGB(colour) & 0xFFFFFFFFUL;
}

Color storedColor(unsigned long rgb)
{
    if (rgb == kNoColor)
        return Color(0xFFFFFFFFu);
    // 0x0000FF becomes opaque red.
    return Color(0xFF, BYTE(rgb & 0xFF), BYTE((rgb >> 8) & 0xFF), BYTE((rgb >> 16) & 0xFF));
}

unsigned long rgbOf(const Color& colour)
{
    return static_cast<unsigned long>(colour.GetR()) | (static_cast<unsigned long>(colour.GetG()) << 8) |
           (static_cast<unsigned long>(colour.GetB()) << 16);
}

void showInGrid(OVColorPicker* grid, const Color& colour)
{
    unsigned long rgb = rgbOf(colour);
    grid->setSelectedColor(ConvertUtils::convertRGBToQColor(rgb).rgba());
}

} // namespace FillColorCodes
