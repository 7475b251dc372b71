// How the fill editors store a picked colour: the Windows RGB value of the
// pick (red in the low byte, -1 for no colour) becomes an opaque ARGB
// colour, the no-colour value all ones; comparisons and the grid's
// highlight use the stored colour's RGB with its alpha dropped.
#pragma once

#include <QColor>

#include "SDTypes.h"

class OVColorPicker;

namespace FillColorCodes {

const unsigned long kNoColor = 0xFFFFFFFFUL;

// The pick as an RGB value (fully transparent black: no colour).
unsigned long pickedRGB(const QColor& colour);
// The RGB value as it is stored in a fill.
Color storedColor(unsigned long rgb);
// The stored colour's RGB, alpha dropped.
unsigned long rgbOf(const Color& colour);
// Highlights the stored colour in the grid, or nothing when no cell has it.
void showInGrid(OVColorPicker* grid, const Color& colour);

} // namespace FillColorCodes
