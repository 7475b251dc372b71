#include "OBSDKContact.h"

COBSDKContact::COBSDKContact(const COBSDKWnd& window, OBSDK_CONTACT_STATE state, unsigned long value,
                             int pointerId, float x, float y, float e0, float e1, float e2, float e3, float e4,
                             float e5, float e6, float e7)
    : m_window(window),
      m_state(state),
      m_value(static_cast<uint32_t>(value)),
      m_pointerId(pointerId),
      m_x(x),
      m_y(y),
      m_extra{e0, e1, e2, e3, e4, e5, e6, e7}
{
}

COBSDKContact::~COBSDKContact() = default;

void COBSDKContact::GetContactData(COBSDKWnd& window, OBSDK_CONTACT_STATE& state, unsigned long& value,
                                   int& pointerId, float& x, float& y, float& e0, float& e1, float& e2, float& e3,
                                   float& e4, float& e5, float& e6, float& e7) const
{
    window = m_window;
    state = m_state;
    value = m_value;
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

void COBSDKContact::GetEssentialContactData(COBSDKWnd& window, OBSDK_CONTACT_STATE& state, int& pointerId,
                                            float& x, float& y) const
{
    window = m_window;
    state = m_state;
    pointerId = m_pointerId;
    x = m_x;
    y = m_y;
}

void COBSDKContact::SetXY(float x, float y)
{
    m_x = x;
    m_y = y;
}
