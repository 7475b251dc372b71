#include "DrawTextHelper.h"

#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

void DrawTextHelper::DrawWhiteOutlinedText(const boost::shared_ptr<SDGraphicsContext>& context, const SDFont* font,
                                           const SDStringFormat* format, Color color, const CAtlString& text,
                                           RectF rect)
{
    if (!context || font == nullptr || text.IsEmpty())
        return;
    SDSolidBrush white(Color(0xFFFFFFFFu));
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            const RectF shifted(rect.X + dx, rect.Y + dy, rect.Width, rect.Height);
            context->DrawString(text, text.GetLength(), font, shifted, format, &white);
        }
    }
    SDSolidBrush ink(color);
    context->DrawString(text, text.GetLength(), font, rect, format, &ink);
}
