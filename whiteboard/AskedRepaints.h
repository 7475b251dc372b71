// The areas (document units) the page asked to have repainted since the
// last paint, for the layers that lay back what they painted before: a
// repaint may be laid back only where it was asked for.
#pragma once

#include <QRegion>

#include "AtlGeometry.h"
#include "SDTypes.h"

class CAskedRepaints
{
public:
    void Add(const tagRECT& rect);
    void Clear() { m_asked = QRegion(); }
    bool IsEmpty() const { return m_asked.isEmpty(); }
    // Whether the repaint of `rect` lies within what was asked, with the
    // pixels the view adds around what it is asked for at that zoom.
    bool Cover(const tagRECT& rect, float zoom) const;

    static QRect UnitsOf(const tagRECT& rect);
    static RectF AreaOf(const tagRECT& rect);

private:
    QRegion m_asked;
};
