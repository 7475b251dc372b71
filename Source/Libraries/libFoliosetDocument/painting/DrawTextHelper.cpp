/*
 * Paints the same string nine times through the context: eight shifted copies in the outline
 * colour, then the text itself. The white form only chooses a colour and relies on the general one
 * to ignore a missing context, a missing font and empty text.
 */
#include "DrawTextHelper.h"

#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

void DrawTextHelper::DrawOutlinedText(const boost::shared_ptr<SDGraphicsContext>& context, const SDFont* font,
                                      const SDStringFormat* format, Color outline, Color fill,
                                      const CAtlString& text, RectF rect)
{
    if (!context || font == nullptr || text.IsEmpty())
        return;
    SDSolidBrush halo(outline);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            const RectF shifted(rect.X + dx, rect.Y + dy, rect.Width, rect.Height);
            context->DrawString(text, text.GetLength(), font, shifted, format, &halo);
        }
    }
    // The fill goes last because the shifted copies overlap the inside of the letters and would
    // cover it.
    SDSolidBrush ink(fill);
    context->DrawString(text, text.GetLength(), font, rect, format, &ink);
}

void DrawTextHelper::DrawWhiteOutlinedText(const boost::shared_ptr<SDGraphicsContext>& context, const SDFont* font,
                                           const SDStringFormat* format, Color fill, const CAtlString& text,
                                           RectF rect)
{
    DrawOutlinedText(context, font, format, Color(0xFFFFFFFFu), fill, text, rect);
}
