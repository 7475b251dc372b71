// A clickable link of the gallery's displays: a text with an optional
// 16 x 16 icon beside it, laid out from a starting point, hit-tested and
// painted through the drawing context.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "SDTypes.h"

class SDBitmap;
class SDFont;
class SDGraphicsContext;

class CHyperlinkData
{
public:
    static const SizeF BITMAP_SIZE;
    static const PointF BITMAP_PAD;

    CHyperlinkData(const CAtlString& text, const CAtlString& url, const boost::shared_ptr<SDBitmap>& icon,
                   SDFont* font, Color colour);

    // Lays the link out from origin (its right edge when right to left);
    // a text wider than maxWidth takes two lines. Stores and answers the area.
    void SetRect(const boost::shared_ptr<SDGraphicsContext>& gc, PointF origin, float maxWidth, bool rightToLeft,
                 RectF& out);
    // Left to right with an icon the reacting area lies 19 to the right of
    // the link's rectangle: the icon itself does not react.
    bool IsPointOnLink(const PointF& point) const;
    void OnPaint(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& clip) const;

    const CAtlString& GetText() const { return m_text; }
    const CAtlString& GetUrl() const { return m_url; }
    const RectF& GetRect() const { return m_rect; }
    bool IsRightToLeft() const { return m_rightToLeft; }

private:
    // The icon and the gap after it.
    float IconWidth() const;

    CAtlString m_text;
    CAtlString m_url;
    boost::shared_ptr<SDBitmap> m_icon;
    SDFont* m_font;
    Color m_colour;
    bool m_rightToLeft = false;
    RectF m_rect;
};
