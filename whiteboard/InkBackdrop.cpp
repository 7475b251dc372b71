#include "InkBackdrop.h"

#include <algorithm>
#include <cmath>

#include "SDGraphicsContext.h"

namespace {

// Pixels the view adds around the repaint it is asked for.
const float kViewMarginPixels = 8.0f;

QRect UnitsOf(const tagRECT& rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

RectF AreaOf(const tagRECT& rect)
{
    return RectF(float(rect.left), float(rect.top), float(rect.right - rect.left), float(rect.bottom - rect.top));
}

} // namespace

void CInkBackdrop::NoteInk(const tagRECT& rect)
{
    m_InkAsked += UnitsOf(rect);
}

void CInkBackdrop::NoteOther(const tagRECT& rect)
{
    m_Pixels.Forget(AreaOf(rect));
}

void CInkBackdrop::PaintDone()
{
    m_InkAsked = QRegion();
}

bool CInkBackdrop::Paint(const CPageLayer::Context& context, const tagRECT& rect, float zoom)
{
    if (!context || m_InkAsked.isEmpty())
        return false;
    // The view widens what it is asked for by a few pixels.
    const int margin = int(std::ceil(kViewMarginPixels / std::max(zoom, 0.01f))) + 1;
    QRegion asked;
    for (const QRect& part : m_InkAsked)
        asked += part.adjusted(-margin, -margin, margin, margin);
    if (!(QRegion(UnitsOf(rect)) - asked).isEmpty())
        return false;
    return m_Pixels.Lay(*context, AreaOf(rect));
}

void CInkBackdrop::Keep(const CPageLayer::Context& context, const tagRECT& rect)
{
    if (context)
        m_Pixels.Keep(*context, AreaOf(rect));
}
