// A transparent picture, in a target's device pixels, of what one drawing
// puts there. A repaint lays the picture on under the target's clip instead
// of drawing again; only the areas marked changed since the last repaint are
// drawn anew, so a drawing that grows in small steps (ink being written)
// costs each repaint only its newest part.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "SDTypes.h"

class SDGraphicsContext;

class SDDrawingCache
{
public:
    typedef std::function<void(boost::shared_ptr<SDGraphicsContext> const&)> Drawing;
    // Where, in logical units, the drawing can put anything; asked only when
    // the whole picture is drawn afresh.
    typedef std::function<RectF()> Bounds;

    SDDrawingCache();
    ~SDDrawingCache();
    SDDrawingCache(SDDrawingCache const&) = delete;
    SDDrawingCache& operator=(SDDrawingCache const&) = delete;

    // An area, in the target's logical units, where the drawing changed,
    // smoothed edges included; every pixel it touches is drawn anew.
    void MarkChanged(RectF const& area);
    // The next repaint draws the whole picture afresh.
    void Reset();
    // Lets go of the picture's memory as well; the next repaint makes it anew.
    void Release();
    // Brings the picture up to date with `draw` (which draws in logical
    // units, as it would on the target, and nothing outside `bounds()`) and
    // lays it on the target under the target's clip. The whole picture is
    // drawn afresh when the target's size, transform or smoothing differ
    // from the last repaint. False, with nothing drawn, when the target is
    // not one the picture can stand for (no painter, not a raster device, a
    // rotation or shear, translucency or a blend other than plain, or a
    // device pixel ratio other than 1): the caller then draws directly.
    bool Paint(SDGraphicsContext& target, Bounds const& bounds, Drawing const& draw);
    // How many repaints drew the whole picture afresh.
    int GetFullRedrawCount() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
