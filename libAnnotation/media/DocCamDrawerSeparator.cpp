/*
 * Keeps one rectangle and hands it to DrawGroove on each Render; until SetPosition is called it
 * has zero size.
 */
#include "DocCamDrawerSeparator.h"

#include "ButtonLooks.h"

CDocCamDrawerSeparator::CDocCamDrawerSeparator() : m_rect(0, 0, 0, 0) {}

CDocCamDrawerSeparator::~CDocCamDrawerSeparator() = default;

void CDocCamDrawerSeparator::Render(boost::shared_ptr<SDGraphicsContext> const& gc)
{
    ButtonLooks::DrawGroove(gc, m_rect);
}

void CDocCamDrawerSeparator::SetPosition(RectF const& rect)
{
    m_rect = rect;
}
