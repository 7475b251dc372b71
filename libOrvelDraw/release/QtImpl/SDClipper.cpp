/*
 * Saves the clip's bounds before setting the new clip and later restores them by replacement, so
 * nested clippers must end in reverse order.
 */
#include "SDClipper.h"

#include "SDGraphicsContext.h"

SDClipper::SDClipper(boost::shared_ptr<SDGraphicsContext> const& context, RectF const& rect,
                     SDCombineMode mode)
    : m_context(context)
{
    if (!m_context)
        return;
    m_context->GetVisibleClipBounds(&m_savedBounds);
    m_context->SetClip(rect, mode);
}

SDClipper::~SDClipper()
{
    if (m_context)
        m_context->SetClip(m_savedBounds, SDCombineModeReplace);
}
