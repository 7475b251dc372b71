// What the menu item tests share: an interface language written right to
// left, and the pixels of an item's bitmap.
#pragma once

#include <cstdint>

#include "SDBitmap.h"
#include "layoutmanager.h"

class CRightToLeft : public CGenericGUILang
{
public:
    bool IsUIRightToLeft() const override { return true; }
};

inline uint32_t Pixel(const boost::shared_ptr<SDBitmap>& bitmap, int x, int y)
{
    Color colour;
    bitmap->GetPixel(x, y, &colour);
    return colour.GetValue();
}
