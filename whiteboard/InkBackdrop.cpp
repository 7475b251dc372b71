#include "InkBackdrop.h"

#include "SDGraphicsContext.h"

void CInkBackdrop::NoteInk(const tagRECT& rect)
{
    m_InkAsked.Add(rect);
}

void CInkBackdrop::NoteOther(const tagRECT& rect)
{
    m_Pixels.Forget(CAskedRepaints::AreaOf(rect));
}

void CInkBackdrop::PaintDone()
{
    m_InkAsked.Clear();
}

bool CInkBackdrop::Paint(const CPageLayer::Context& context, const tagRECT& rect, float zoom)
{
    if (!context || !m_InkAsked.Cover(rect, zoom))
        return false;
    return m_Pixels.Lay(*context, CAskedRepaints::AreaOf(rect));
}

void CInkBackdrop::Keep(const CPageLayer::Context& context, const tagRECT& rect)
{
    if (context)
        m_Pixels.Keep(*context, CAskedRepaints::AreaOf(rect));
}
