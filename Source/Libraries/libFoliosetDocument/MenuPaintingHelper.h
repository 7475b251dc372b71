// Pictures of tool menu entries that are handed back as bitmaps for the
// caller to draw.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationGUIHelper.h"

class SDBitmap;

class CMenuPaintingHelper
{
public:
    // A bitmap the size of the rectangle: the entry's background with the
    // eraser's picture centred on it (no picture for a null image).
    static boost::shared_ptr<SDBitmap> DrawEraserMenuItem(const boost::shared_ptr<SDBitmap>& image,
                                                          CRect rect, DMICHECK check,
                                                          DMISEL selection);
};
