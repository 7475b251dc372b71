// What the layers beneath the live ink last painted, kept as pixels: a
// repaint that only the ink asked for lays them back and the ink over
// them, without asking the page's objects again, so that a stroke costs
// the same on a full page as on an empty one. Pixels stay kept only where
// nothing but the ink asked for a repaint since they were painted.
#pragma once

#include "AskedRepaints.h"
#include "AtlGeometry.h"
#include "PageLayer.h"
#include "SDKeptPixels.h"

class CInkBackdrop
{
public:
    // The live ink asked for a repaint of `rect` (document units).
    void NoteInk(const tagRECT& rect);
    // Anything else asked for a repaint of `rect`.
    void NoteOther(const tagRECT& rect);
    // Lays the kept pixels of `rect` on the context when the repaint is the
    // ink's own and all of them are kept; false when the layers beneath
    // must paint (and Keep then keeps what they painted).
    bool Paint(const CPageLayer::Context& context, const tagRECT& rect, float zoom);
    void Keep(const CPageLayer::Context& context, const tagRECT& rect);
    // The repaint is over: what the ink asked for is done.
    void PaintDone();

private:
    SDKeptPixels m_Pixels;
    CAskedRepaints m_InkAsked;
};
