/*
 * Builds the outline clockwise on screen, from the lower end of the left edge over the top and
 * down to the bottom. The constructors store the inset rectangle and call CreatePath; CreatePath
 * and CreateFramePath each discard the current outline and build their own. FrameIt draws
 * whichever was built last, while FillIt goes back to the plain one, so CreateFramePath has to be
 * called again after a fill if its shape is wanted.
 */
#include "SDRoundRect.h"

#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"

#include <algorithm>

SDRoundRect::SDRoundRect(RectF const& rect, int radius, bool roundBottom)
    : m_radius(radius),
      m_bottomRadius(roundBottom ? radius : 0),
      m_roundBottom(roundBottom),
      m_x(rect.X + 1),
      m_y(rect.Y + 1),
      m_width(rect.Width - 2),
      m_height(rect.Height - 2)
{
    CreatePath();
}

SDRoundRect::SDRoundRect(RectF const& rect, int topRadius, int bottomRadius)
    : m_radius(topRadius),
      m_bottomRadius(bottomRadius),
      m_roundBottom(bottomRadius > 0),
      m_x(rect.X + 1),
      m_y(rect.Y + 1),
      m_width(rect.Width - 2),
      m_height(rect.Height - 2)
{
    CreatePath();
}

void SDRoundRect::CreatePath()
{
    // A square bottom (radius 0) leaves the top radius unlimited.
    float const limit = 2.0f * float(std::min(m_radius, m_bottomRadius));
    // A 20 by 10 shape with both radii 8 has a limit of 16, so both radii drop to 5. The members
    // themselves are overwritten, so CreateFramePath works with the reduced values too.
    if (m_width <= limit || m_height <= limit) {
        m_radius = int(std::min(m_width, m_height) / 2.0f);
        m_bottomRadius = m_radius;
    }
    float const x = m_x, y = m_y, w = m_width, h = m_height;
    float const r = float(m_radius), b = float(m_bottomRadius);

    Reset();
    AddLine(x, y + h - b, x, y + r);
    // An arc takes the box of its full circle, hence 2 * r: a radius of 4 needs a box 8 wide.
    AppendArc(x, y, 2 * r, 2 * r, 180, 90);
    AppendLine(x + r, y, x + w - r, y);
    AppendArc(x + w - 2 * r, y, 2 * r, 2 * r, 270, 90);
    AppendLine(x + w, y + r, x + w, y + h - b);
    if (!m_roundBottom) {
        AppendLine(x + w, y + h, x, y + h);
        return;
    }
    AppendArc(x + w - 2 * b, y + h - 2 * b, 2 * b, 2 * b, 0, 90);
    AppendLine(x + w - b, y + h, x + b, y + h);
    AppendArc(x, y + h - 2 * b, 2 * b, 2 * b, 90, 90);
}

void SDRoundRect::CreateFramePath()
{
    float const x = m_x, y = m_y, w = m_width, h = m_height;
    float const r = float(m_radius), b = float(m_bottomRadius);

    Reset();
    AddLine(x, y + h - b, x, y + r);
    // The corner boxes sit one pixel further in than in CreatePath, while the straight edges stay
    // where they were.
    AppendArc(x + 1, y + 1, 2 * r, 2 * r, 180, 90);
    AppendLine(x + r, y, x + w - r, y);
    AppendArc(x + w - 2 * r - 1, y + 1, 2 * r, 2 * r, 270, 89);
    AppendLine(x + w, y + r, x + w, y + h - b);
    if (m_bottomRadius == 0) {
        AppendLine(x + w, y + h, x, y + h);
        return;
    }
    AppendArc(x + w - 2 * b - 1, y + h - 2 * b - 1, 2 * b, 2 * b, 0, 89);
    AppendLine(x + w - b, y + h, x + b, y + h);
    AppendArc(x + 1, y + h - 2 * b - 1, 2 * b, 2 * b, 90, 90);
}

void SDRoundRect::FrameIt(boost::shared_ptr<SDGraphicsContext> const& context,
                          boost::shared_ptr<SDPen> const& pen, bool)
{
    if (context)
        context->DrawPath(pen.get(), this);
}

void SDRoundRect::FillIt(boost::shared_ptr<SDGraphicsContext> const& context,
                         boost::shared_ptr<SDBrush> const& brush)
{
    // Runs before the context is tested, so the plain outline is back even when nothing gets
    // painted.
    CreatePath();
    if (context)
        context->FillPath(brush.get(), this);
}

void SDRoundRect::FillAndFrameIt(boost::shared_ptr<SDGraphicsContext> const& context,
                                 boost::shared_ptr<SDBrush> const& outer,
                                 boost::shared_ptr<SDBrush> const& inner)
{
    // The constructor insets by one pixel again: with 1, 1, 98, 38 stored here, the outer shape
    // gets 2, 2, 96, 36 and the inner one 4, 4, 92, 32.
    SDRoundRect outerRect(RectF(m_x, m_y, m_width, m_height), m_radius, m_roundBottom);
    SDRoundRect innerRect(RectF(m_x + 2, m_y + 2, m_width - 4, m_height - 4), m_radius, m_roundBottom);
    if (!context)
        return;
    context->FillPath(outer.get(), &outerRect);
    // Has to come second, because it paints over the middle of the outer shape and leaves only the
    // ring.
    context->FillPath(inner.get(), &innerRect);
}
