/*
 * Keeps the point of creation apart from the current point; Translate and PointPtr reach only the
 * latter.
 */
#include "OvlMouseEvent.h"

OvlMouseEvent::OvlMouseEvent() : OvlMouseEvent(0.0f, 0.0f, OVL_MOUSE_BUTTON_NONE) {}

OvlMouseEvent::OvlMouseEvent(float x, float y, OVL_MOUSE_BUTTON button)
    : m_originalX(x), m_originalY(y), m_point(x, y), m_button(button)
{
}

OvlMouseEvent::~OvlMouseEvent() = default;

float OvlMouseEvent::GetX() const
{
    return m_point.X;
}

float OvlMouseEvent::GetY() const
{
    return m_point.Y;
}

float OvlMouseEvent::GetOriginalX() const
{
    return m_originalX;
}

float OvlMouseEvent::GetOriginalY() const
{
    return m_originalY;
}

OVL_MOUSE_BUTTON OvlMouseEvent::GetButtonHeld() const
{
    return m_button;
}

PointF* OvlMouseEvent::PointPtr()
{
    return &m_point;
}

// The opposite offset undoes it: (10, 20) moved by (-4, -5) is (6, 15), and (4, 5) brings it back.
void OvlMouseEvent::Translate(float dx, float dy)
{
    m_point.X += dx;
    m_point.Y += dy;
}
