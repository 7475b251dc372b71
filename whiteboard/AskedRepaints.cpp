/*
 * Gathers the asked areas in one region and subtracts them, widened by a margin, from a repaint;
 * nothing may be left over.
 */
#include "AskedRepaints.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels the view adds around the repaint it is asked for.
const float kViewMarginPixels = 8.0f;

} // namespace

void CAskedRepaints::Add(const tagRECT& rect)
{
    m_asked += UnitsOf(rect);
}

bool CAskedRepaints::Cover(const tagRECT& rect, float zoom) const
{
    if (m_asked.isEmpty())
        return false;
    // At zoom 0.5 this is ceil(16) + 1 = 17 units; the 0.01 floor keeps a zero zoom from dividing.
    const int margin = int(std::ceil(kViewMarginPixels / std::max(zoom, 0.01f))) + 1;
    QRegion asked;
    for (const QRect& part : m_asked)
        asked += part.adjusted(-margin, -margin, margin, margin);
    return (QRegion(UnitsOf(rect)) - asked).isEmpty();
}

QRect CAskedRepaints::UnitsOf(const tagRECT& rect)
{
    // QRect's second corner is inclusive: 0 to 10 gives 0 to 9, width 10.
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

RectF CAskedRepaints::AreaOf(const tagRECT& rect)
{
    return RectF(float(rect.left), float(rect.top), float(rect.right - rect.left), float(rect.bottom - rect.top));
}
