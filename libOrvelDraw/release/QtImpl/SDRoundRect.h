// Rounded rectangle outline of buttons, frames and highlights, inset by one
// pixel from the rectangle it is made with.
#pragma once

#include "SDGraphicsPath.h"

class SDRoundRect : public SDGraphicsPath
{
public:
    // The flag asks for a rounded bottom with the same radius.
    SDRoundRect(RectF const& rect, int radius, bool roundBottom);
    SDRoundRect(RectF const& rect, int topRadius, int bottomRadius);

    void CreatePath();
    void CreateFramePath();

private:
    int m_radius;
    int m_bottomRadius;
    bool m_roundBottom;
    float m_x;
    float m_y;
    float m_width;
    float m_height;
};
