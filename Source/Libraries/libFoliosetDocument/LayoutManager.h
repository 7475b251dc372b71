// What page drawing needs of the user interface's layout: right-to-left
// mirroring and the string format for short labels.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "SDTypes.h"

class SDStringFormat;

class CLayoutManager
{
public:
    // Whether the user interface runs right to left.
    static bool IsRightToLeftGUI();
    // Mirrors the target horizontally inside the rectangle when the user
    // interface runs right to left; leaves it otherwise.
    static void AdjustTargetRecAccordingtoCurrentGUILang(RectF& target, const CRect& within);
    // Near-aligned text, right to left when the user interface is.
    static boost::shared_ptr<SDStringFormat> GetStringFormat();
};
