// The private bitmap a custom-drawn menu item is painted into: a
// double-buffering context of the item's size with a smoothing mode set.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "SDBitmap.h"
#include "SDDoubleBufferingGraphicsContext.h"

class CMenuItemBitmap
{
public:
    CMenuItemBitmap(const CRect& rect, eSDSmoothingMode mode)
        : m_width(rect.Width() > 0 ? rect.Width() : 1), m_height(rect.Height() > 0 ? rect.Height() : 1),
          m_context(new SDDoubleBufferingGraphicsContext(m_width, m_height, true))
    {
        m_context->SetSmoothingMode(mode);
    }
    CRect Rect() const { return CRect(0, 0, m_width, m_height); }
    const boost::shared_ptr<SDGraphicsContext>& Context() const { return m_context; }
    boost::shared_ptr<SDBitmap> Bitmap() const
    {
        return static_cast<SDDoubleBufferingGraphicsContext*>(m_context.get())->GetBitmap();
    }

private:
    int m_width;
    int m_height;
    boost::shared_ptr<SDGraphicsContext> m_context;
};

