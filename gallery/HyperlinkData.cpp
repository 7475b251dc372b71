/*
 * Lays out, hit-tests and paints one link made of an optional icon and a text. SetRect has to run
 * first: it measures the text and stores the rectangle and reading direction that IsPointOnLink
 * and OnPaint work from.
 */
#include "HyperlinkData.h"

#include <algorithm>

#include "GalleryDisplay.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

const SizeF CHyperlinkData::BITMAP_SIZE(16, 16);
const PointF CHyperlinkData::BITMAP_PAD(3, 3);

CHyperlinkData::CHyperlinkData(const CAtlString& text, const CAtlString& url, const boost::shared_ptr<SDBitmap>& icon,
                               SDFont* font, Color colour)
    : m_text(text), m_url(url), m_icon(icon), m_font(font), m_colour(colour)
{
}

float CHyperlinkData::IconWidth() const
{
    return m_icon ? BITMAP_SIZE.Width + BITMAP_PAD.X : 0;
}

void CHyperlinkData::SetRect(const boost::shared_ptr<SDGraphicsContext>& gc, PointF origin, float maxWidth,
                             bool rightToLeft, RectF& out)
{
    m_rightToLeft = rightToLeft;
    const float iconWidth = IconWidth();
    const float iconHeight = m_icon ? BITMAP_SIZE.Height : 0;
    const float textRoom = maxWidth - iconWidth;
    float width = 0;
    float height = 0;
    if (!m_text.IsEmpty() && gc && m_font) {
        RectF measured;
        if (gc->MeasureString(m_text, -1, m_font, PointF(0, 0), &measured) >= 0) {
            width = measured.Width;
            height = measured.Height;
        }
        // Text too wide for the room is given two lines. With an icon (16 + 3 = 19 wide) and
        // maxWidth 80, the room is 61; text measuring 90 by 14 becomes 61 by 28.
        if (textRoom < width) {
            width = textRoom;
            height *= 2;
        }
    }
    // For right-to-left layout the origin is the right edge: origin 100 in that example gives x =
    // 100 - 61 - 19 = 20.
    const float x = rightToLeft ? origin.X - width - iconWidth : origin.X;
    m_rect = RectF(x, origin.Y, iconWidth + width, std::max(iconHeight, height));
    out = m_rect;
}

bool CHyperlinkData::IsPointOnLink(const PointF& point) const
{
    const float left = m_rect.X + (m_icon && !m_rightToLeft ? IconWidth() : 0);
    // Left and top edges count as inside, right and bottom do not, so a rectangle without width or
    // height contains no point.
    return left <= point.X && point.X < left + m_rect.Width && m_rect.Y <= point.Y &&
           point.Y < m_rect.Y + m_rect.Height;
}

void CHyperlinkData::OnPaint(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& clip) const
{
    if (!gc || !CGalleryDisplay::Overlaps(m_rect, clip))
        return;
    RectF text = m_rect;
    if (m_icon) {
        const float iconWidth = IconWidth();
        // Right-to-left puts the icon at the far end: for x 20 and width 80 it starts at 81, and
        // the text keeps 20 to 81.
        const float x = m_rightToLeft ? m_rect.X + m_rect.Width - iconWidth : m_rect.X;
        gc->DrawImage(m_icon, RectF(x, m_rect.Y, BITMAP_SIZE.Width, BITMAP_SIZE.Height));
        text.Width -= iconWidth;
        if (!m_rightToLeft)
            text.X += iconWidth;
    }
    if (m_text.IsEmpty())
        return;
    SDSolidBrush brush(m_colour);
    CGalleryDisplay::DrawString(gc, m_text, text, m_font, &brush, true, false);
}
