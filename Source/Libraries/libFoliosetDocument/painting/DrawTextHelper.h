// Text that stays readable on any picture: drawn over a one-pixel halo.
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
    // The text in the outline colour shifted one unit in each of the eight
    // directions, then in the fill colour in place.
    static void DrawOutlinedText(const boost::shared_ptr<SDGraphicsContext>& context, const SDFont* font,
                                 const SDStringFormat* format, Color outline, Color fill, const CAtlString& text,
                                 RectF rect);
    // The same with an opaque white outline.
    static void DrawWhiteOutlinedText(const boost::shared_ptr<SDGraphicsContext>& context, const SDFont* font,
                                      const SDStringFormat* format, Color fill, const CAtlString& text, RectF rect);
};
