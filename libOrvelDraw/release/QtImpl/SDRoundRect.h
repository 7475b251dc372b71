// Rounded rectangle outline of buttons, frames and highlights, inset by one
// pixel from the rectangle it is made with.
#pragma once

#include "SDGraphicsPath.h"

#include <boost/shared_ptr.hpp>

class SDGraphicsContext;
class SDPen;
class SDBrush;

class SDRoundRect : public SDGraphicsPath
{
public:
    // The flag asks for a rounded bottom with the same radius.
    SDRoundRect(RectF const& rect, int radius, bool roundBottom);
    SDRoundRect(RectF const& rect, int topRadius, int bottomRadius);

    void CreatePath();
    void CreateFramePath();

    // Draws the outline as it stands now; the flag is kept for callers.
    void FrameIt(boost::shared_ptr<SDGraphicsContext> const& context,
                 boost::shared_ptr<SDPen> const& pen, bool unused);
    // Rebuilds the outline, then fills it.
    void FillIt(boost::shared_ptr<SDGraphicsContext> const& context,
                boost::shared_ptr<SDBrush> const& brush);
    // Fills this outline with the outer brush and one 2 pixels inside it
    // with the inner brush, leaving a 2-pixel frame.
    void FillAndFrameIt(boost::shared_ptr<SDGraphicsContext> const& context,
                        boost::shared_ptr<SDBrush> const& outer,
                        boost::shared_ptr<SDBrush> const& inner);

private:
    int m_radius;
    int m_bottomRadius;
    bool m_roundBottom;
    float m_x;
    float m_y;
    float m_width;
    float m_height;
};
