// Conversions between Qt colours and the object model's packed colours
// (0x00BBGGRR, all ones meaning no colour), shared by the dialogs and the view.
#pragma once

#include <QColor>

namespace ConvertUtils {

// Fully transparent black stands for "no colour" and gives 0xFFFFFFFF;
// any other colour loses its alpha.
unsigned long convertQColorToRGB(QColor const& colour);
// The reverse: 0xFFFFFFFF gives fully transparent black, anything else an
// opaque colour.
QColor convertRGBToQColor(unsigned long& rgb);

} // namespace ConvertUtils
