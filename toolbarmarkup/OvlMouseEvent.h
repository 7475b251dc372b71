// A mouse event: where it was made, where it is now in the coordinates of
// the view it is passing through, and the button held.
#pragma once

#include "OvlEvent.h"

#include "SDTypes.h"

enum OVL_MOUSE_BUTTON {
    OVL_MOUSE_BUTTON_LEFT = 0,
    OVL_MOUSE_BUTTON_MIDDLE = 1,
    OVL_MOUSE_BUTTON_RIGHT = 2,
    OVL_MOUSE_BUTTON_NONE = 3,
};

class OvlMouseEvent : public OvlEvent
{
public:
    OvlMouseEvent();
    OvlMouseEvent(float x, float y, OVL_MOUSE_BUTTON button);
    ~OvlMouseEvent() override;

    float GetX() const;
    float GetY() const;
    float GetOriginalX() const;
    float GetOriginalY() const;
    OVL_MOUSE_BUTTON GetButtonHeld() const;
    // Containers move the point into a child's coordinates and back.
    PointF* PointPtr();
    void Translate(float dx, float dy);

private:
    float m_originalX;
    float m_originalY;
    PointF m_point;
    OVL_MOUSE_BUTTON m_button;
};
