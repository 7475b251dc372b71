/*
 * Paints one eraser menu entry into a new bitmap, background first and the picture centred over
 * it.
 */
#include "MenuPaintingHelper.h"

#include <algorithm>

#include "SDBitmap.h"
#include "SDGraphicsContext.h"

boost::shared_ptr<SDBitmap> CMenuPaintingHelper::DrawEraserMenuItem(const boost::shared_ptr<SDBitmap>& image,
                                                                   CRect rect, DMICHECK check,
                                                                   DMISEL selection)
{
    // An empty or inverted rectangle still yields a bitmap of at least 1 by 1.
    const int width = std::max(1, rect.Width());
    const int height = std::max(1, rect.Height());
    boost::shared_ptr<SDBitmap> bitmap(new SDBitmap(width, height));
    {
        boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromImage(bitmap);
        if (!context)
            return bitmap;
        CAnnotationGUIHelper::DrawMenuItemBackground(context, CRect(0, 0, width, height), check, selection);
        if (image) {
            // An entry 100 wide with a picture 24 wide gives (100 - 24) / 2 = 38; a larger picture
            // gets a negative offset.
            const int left = (width - static_cast<int>(image->GetWidth())) / 2;
            const int top = (height - static_cast<int>(image->GetHeight())) / 2;
            context->DrawImage(image, left, top);
        }
    }
    return bitmap;
}
