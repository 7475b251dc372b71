#include "ConvertUtils.h"

namespace ConvertUtils {

namespace {
const unsigned long kNoColour = 0xFFFFFFFFul;
}

unsigned long convertQColorToRGB(QColor const& colour)
{
    if (colour == QColor(0, 0, 0, 0))
        return kNoColour;
    return static_cast<unsigned long>(colour.red()) | static_cast<unsigned long>(colour.green()) << 8 |
           static_cast<unsigned long>(colour.blue()) << 16;
}

QColor convertRGBToQColor(unsigned long& rgb)
{
    // Only the low 32 bits carry the colour; unsigned long is wider here.
    const unsigned long value = rgb & 0xFFFFFFFFul;
    if (value == kNoColour)
        return QColor(0, 0, 0, 0);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

} // namespace ConvertUtils
