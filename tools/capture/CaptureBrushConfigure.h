// The capture tool's brushes for a fill setting: texture fills are painted
// opaque whatever the alpha, and gradients always span their own rectangle.
#pragma once

#include "brushconfig.h"

namespace capture {

class SDBrushConfigure : public ::SDBrushConfigure
{
public:
    SDBrushConfigure() = default;
    explicit SDBrushConfigure(::SDBrushConfigure const& fill) : ::SDBrushConfigure(fill) {}

    // A new brush owned by the caller, stamped with the fill's id; null for
    // a kind outside solid, texture, gradient, hatch and transparent.
    SDBrush* GetBrush(unsigned char alpha, bool flag) const;
};

} // namespace capture
