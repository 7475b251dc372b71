// Scoped clip: sets a clip rectangle for its lifetime, then puts back the
// bounding rectangle of the clip that was there before.
#pragma once

#include <boost/shared_ptr.hpp>

#include "SDTypes.h"

class SDClipper
{
public:
    // Does nothing at all for an empty context pointer.
    SDClipper(boost::shared_ptr<SDGraphicsContext> const& context, RectF const& rect,
              SDCombineMode mode);
    SDClipper(SDClipper const&) = delete;
    SDClipper& operator=(SDClipper const&) = delete;
    // Restores only the old clip's bounds; clipping stays on.
    ~SDClipper();

private:
    boost::shared_ptr<SDGraphicsContext> m_context;
    RectF m_savedBounds;
};
