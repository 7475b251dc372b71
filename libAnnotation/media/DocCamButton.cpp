/*
 * Draws a picture and recognises clicks on it. A press inside the hit area sets m_bDepressed, and
 * a later release inside reports a click only if the flag is still set. Hit testing uses the exact
 * rectangle while drawing uses one with a rounded corner, so SetPosition has to update both
 * together.
 */
#include "DocCamButton.h"

#include <cmath>

#include "SDGraphicsContext.h"
#include "SDImage.h"

namespace {

// The disabled look: the picture's alpha multiplied by 75/255.
const long kDisabledTransparency = 180;

} // namespace

CDocCamButton::CDocCamButton(boost::shared_ptr<SDImage> const& picture)
    : m_picture(picture),
      m_pictureRect(0, 0, 0, 0),
      m_hitRect(0, 0, 0, 0),
      m_bDepressed(false),
      m_bDisabled(true),
      m_bHover(false)
{
}

CDocCamButton::~CDocCamButton() = default;

void CDocCamButton::DrawPicture(boost::shared_ptr<SDGraphicsContext> const& gc,
                                boost::shared_ptr<SDImage> const& picture, RectF const& rect)
{
    if (!gc || !picture)
        return;
    DrawTransparentImage(gc, picture, m_bDisabled ? kDisabledTransparency : 0, rect);
}

void CDocCamButton::Render(boost::shared_ptr<SDGraphicsContext> const& gc)
{
    DrawPicture(gc, m_picture, m_pictureRect);
}

bool CDocCamButton::IsHit(PointF point)
{
    return point.X >= m_hitRect.X && point.X < m_hitRect.X + m_hitRect.Width && point.Y >= m_hitRect.Y &&
           point.Y < m_hitRect.Y + m_hitRect.Height;
}

bool CDocCamButton::IsClicked(PointF point, bool down, bool& repaint)
{
    repaint = true;
    if (!IsHit(point)) {
        // An event outside drops the press, so a release that follows back inside is no click.
        m_bDepressed = false;
        return false;
    }
    if (down) {
        m_bDepressed = true;
        return false;
    }
    const bool click = m_bDepressed;
    m_bDepressed = false;
    return click;
}

void CDocCamButton::SetPosition(RectF const& rect)
{
    m_hitRect = rect;
    // Adding 0.5 before floor rounds to the nearest pixel: X 10.4 gives 10 and 10.5 gives 11. The
    // size is not rounded.
    m_pictureRect = RectF(std::floor(rect.X + 0.5f), std::floor(rect.Y + 0.5f), rect.Width, rect.Height);
}

void CDocCamButton::SetDepressed(bool depressed)
{
    m_bDepressed = depressed;
}

void CDocCamButton::SetDisabled(bool disabled)
{
    m_bDisabled = disabled;
}

void CDocCamButton::SetHover(bool hover)
{
    m_bHover = hover;
}
