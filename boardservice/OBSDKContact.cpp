#include "OBSDKContact.h"

COBSDKContact::COBSDKContact(const COBSDKWnd& wnd, OBSDK_CONTACT_STATE state,
                             unsigned long time, int pointerId, float x, float y,
                             const float extra[kExtraCount])
    : m_wnd(wnd), m_state(state), m_time(time), m_pointerId(pointerId), m_x(x), m_y(y)
{
    if (extra)
        for (int i = 0; i < kExtraCount; ++i)
            m_extra[i] = extra[i];
}

void COBSDKContact::GetContactData(COBSDKWnd& wnd, OBSDK_CONTACT_STATE& state,
                                   unsigned long& time, int& pointerId, float& x, float& y,
                                   float& e0, float& e1, float& e2, float& e3,
                                   float& e4, float& e5, float& e6, float& e7) const
{
    wnd = m_wnd;
    state = m_state;
    time = m_time;
    pointerId = m_pointerId;
    x = m_x;
    y = m_y;
    e0 = m_extra[0];
    e1 = m_extra[1];
    e2 = m_extra[2];
    e3 = m_extra[3];
    e4 = m_extra[4];
    e5 = m_extra[5];
    e6 = m_extra[6];
    e7 = m_extra[7];
}
