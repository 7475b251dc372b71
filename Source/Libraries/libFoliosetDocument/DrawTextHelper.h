// Text that stays readable on any picture: drawn with a white outline.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "SDTypes.h"

class SDFont;
class SDGraphicsContext;
class SDStringFormat;

class DrawTextHelper
{
public:
    // Draws the text in the colour inside the rectangle, first in white
    // shifted one unit in each of the eight directions.
    static void DrawWhiteOutlinedText(const boost::shared_ptr<SDGraphicsContext>& context, const SDFont* font,
                                      const SDStringFormat* format, Color color, const CAtlString& text,
                                      RectF rect);
};
