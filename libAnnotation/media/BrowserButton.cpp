#include "BrowserButton.h"

#include "ButtonLooks.h"
#include "IAnnotationResource.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"

namespace {

boost::shared_ptr<SDImage> Picture(CAtlString const& name)
{
    if (!pAnnotationResource_G || name.IsEmpty())
        return boost::shared_ptr<SDImage>();
    return pAnnotationResource_G->GetImage(name);
}

} // namespace

BrowserButton::BrowserButton(CAtlString const& name, int iconWidth, int iconHeight)
    : m_image(Picture(name)),
      m_x(0), m_y(0), m_width(0), m_height(0),
      m_imageX(0), m_imageY(0), m_imageWidth(0), m_imageHeight(0),
      m_hover(false),
      m_name(name),
      m_visible(true),
      m_pressed(false),
      m_feedbackCountdown(0),
      m_iconWidth(iconWidth),
      m_iconHeight(iconHeight)
{
}

BrowserButton::~BrowserButton() = default;

void BrowserButton::setPosition(float x, float y, float width, float height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    int w = m_iconWidth;
    int h = m_iconHeight;
    if (m_image && (m_iconWidth <= 0 || m_iconHeight <= 0)) {
        w = int(m_image->GetWidth());
        h = int(m_image->GetHeight());
    }
    m_imageX = x + width / 2.0f - float(w / 2);
    m_imageY = y + height / 2.0f - float(h / 2);
    m_imageWidth = float(w);
    m_imageHeight = float(h);
}

bool BrowserButton::Contains(PointF point) const
{
    return point.X >= m_x && point.X < m_x + m_width && point.Y >= m_y && point.Y < m_y + m_height;
}

void BrowserButton::render(boost::shared_ptr<SDGraphicsContext> const& gc)
{
    renderWith(gc, m_image);
}

void BrowserButton::renderWith(boost::shared_ptr<SDGraphicsContext> const& gc,
                               boost::shared_ptr<SDImage> const& picture)
{
    bool background = false;
    if (m_hover) {
        if (!m_pressed && m_feedbackCountdown <= 0) {
            m_feedbackCountdown = 0;
            renderHoverState(gc);
            background = true;
        } else if (m_feedbackCountdown > 0) {
            --m_feedbackCountdown;
        }
    }
    if (!background) {
        if (m_pressed || m_feedbackCountdown > 0) {
            if (m_feedbackCountdown > 0)
                --m_feedbackCountdown;
            renderSelectedState(gc);
        } else {
            m_feedbackCountdown = 0;
        }
    }
    if (picture && gc)
        gc->DrawImage(picture, ImageRect());
}

void BrowserButton::renderHoverState(boost::shared_ptr<SDGraphicsContext> const& gc)
{
    ButtonLooks::DrawHoverLook(gc, Rect());
}

void BrowserButton::renderSelectedState(boost::shared_ptr<SDGraphicsContext> const& gc)
{
    ButtonLooks::DrawSelectedLook(gc, Rect());
}

// ---------------------------------------------------------------------------

Seperator::Seperator() : BrowserButton(CAtlString(), 0, 0) {}

void Seperator::setPosition(float x, float y, float width, float height)
{
    m_x = m_imageX = x;
    m_y = m_imageY = y;
    m_width = m_imageWidth = width;
    m_height = m_imageHeight = height;
}

void Seperator::render(boost::shared_ptr<SDGraphicsContext> const& gc)
{
    ButtonLooks::DrawGroove(gc, ImageRect());
}

// ---------------------------------------------------------------------------

SetHomeBrowserButton::SetHomeBrowserButton(CAtlString const& name, int iconWidth, int iconHeight)
    : BrowserButton(name, iconWidth, iconHeight), m_enabled(true)
{
}

void SetHomeBrowserButton::render(boost::shared_ptr<SDGraphicsContext> const& gc)
{
    if (m_enabled) {
        BrowserButton::render(gc);
        return;
    }
    renderSelectedState(gc);
    if (m_image && gc)
        gc->DrawImage(m_image, ImageRect());
}

// ---------------------------------------------------------------------------

StopGoBrowserButton::StopGoBrowserButton(int iconWidth, int iconHeight)
    : BrowserButton(CAtlString(L"browserGo"), iconWidth, iconHeight),
      m_stopImage(Picture(CAtlString(L"browserStop"))),
      m_reloadImage(Picture(CAtlString(L"browserReload"))),
      m_state(Reload)
{
    m_name = L"browserStopGo";
}

void StopGoBrowserButton::render(boost::shared_ptr<SDGraphicsContext> const& gc)
{
    if (m_state == Stop)
        renderWith(gc, m_stopImage);
    else if (m_state == Reload)
        renderWith(gc, m_reloadImage);
    else
        renderWith(gc, m_image);
}
