// What the web-page object draws inside its address field and over its
// page area: the load progress bar, the "Refresh" button and the error
// screen shown while a page cannot be shown.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "SDTypes.h"

class SDGraphicsContext;

// A green bar over the given percent of the field (4 in from its sides, 5
// from its top and bottom); nothing at 0. The percent is not clamped.
void RenderProgressBar(boost::shared_ptr<SDGraphicsContext> const& gc, RectF const& rect, int percent);
// The button at the rectangle's top-left corner, sized to the word; its
// rectangle goes to buttonRect.
void RenderRefreshButton(boost::shared_ptr<SDGraphicsContext> const& gc, RectF const& rect, RectF& buttonRect);
// Greys the rectangle and centres the face picture, the title, the message
// and the refresh button on it; the button's rectangle goes to refreshRect.
void RenderOopsScreen(boost::shared_ptr<SDGraphicsContext> const& gc, RectF const& rect, CAtlString const& title,
                      CAtlString const& message, RectF& refreshRect);
