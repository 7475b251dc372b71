// The looks that the picture buttons of objects with their own controls
// (the web-page object's bar, the document camera's drawer) share: the
// hover and pressed backgrounds and the groove between button groups.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "SDTypes.h"

class SDGraphicsContext;

namespace ButtonLooks {

// The frame and bar colours of the web-page object; the groove's two lines.
const uint32_t chromeFillColor = 0xFFF0F0F0;
const uint32_t chromeStrokeColor = 0xFF4D4D4D;
const uint32_t chromeFillWhenOnTopColor = 0xFFA0A0A0;

// A rounded rectangle (radius 3) over the area, filled with a vertical
// gradient and outlined with a one-unit pen.
void DrawRoundedLook(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& area, uint32_t top,
                     uint32_t bottom, uint32_t outline);
// Light, half-transparent: the pointer is over the button.
void DrawHoverLook(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& area);
// Blue: the button is pressed, selected or not available.
void DrawSelectedLook(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& area);
// A dark and a light line side by side down the middle of the area, 3 in
// from its top and bottom.
void DrawGroove(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& area);

} // namespace ButtonLooks
