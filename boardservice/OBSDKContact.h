// One touch contact of a board's multi-point event, as the board service
// client delivers it: the window it belongs to, its state, a value and
// eight reals that the service defines, the pointer id and the position.
#pragma once

#include "OBSDKContactState.h"
#include "OBSDKWnd.h"

class COBSDKContact
{
public:
    static const int kExtraCount = 8;

    COBSDKContact() = default;
    COBSDKContact(const COBSDKWnd& window, OBSDK_CONTACT_STATE state, unsigned long value, int pointerId, float x,
                  float y, float e0 = 0, float e1 = 0, float e2 = 0, float e3 = 0, float e4 = 0, float e5 = 0,
                  float e6 = 0, float e7 = 0);
    virtual ~COBSDKContact();
    COBSDKContact(const COBSDKContact&) = default;
    COBSDKContact& operator=(const COBSDKContact&) = default;

    // Every field, in the order window, state, value, pointer id, x, y and
    // the eight further reals.
    void GetContactData(COBSDKWnd& window, OBSDK_CONTACT_STATE& state, unsigned long& value, int& pointerId,
                        float& x, float& y, float& e0, float& e1, float& e2, float& e3, float& e4, float& e5,
                        float& e6, float& e7) const;
    void GetEssentialContactData(COBSDKWnd& window, OBSDK_CONTACT_STATE& state, int& pointerId, float& x,
                                 float& y) const;
    void SetXY(float x, float y);

private:
    COBSDKWnd m_window;
    OBSDK_CONTACT_STATE m_state = OBSDK_CONTACT_NONE;
    // 32 bits on the wire.
    uint32_t m_value = 0;
    int m_pointerId = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_extra[kExtraCount] = {};
};
