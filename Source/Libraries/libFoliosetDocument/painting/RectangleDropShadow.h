// The soft shadow drawn around page thumbnails and other framed pictures.
#pragma once

#include <boost/shared_ptr.hpp>

#include "SDTypes.h"

class SDGraphicsContext;

// Enlarges the rectangle by size on every side and draws int(size)
// one-unit outlines from the outside in; ring i (from 0) has the colour's
// RGB with i * step / int(size) placed in the top byte, so the shadow
// darkens towards the rectangle.
void RectangleDropShadow(const boost::shared_ptr<SDGraphicsContext>& context, RectF rect, Color color, float size,
                         int step);
