// One touch contact of a board's multi-point event, as the board service
// client delivers it, with the window registration it came through.
#pragma once

#include "OBSDKContactState.h"

// A window registration of the board service client; empty when
// default-constructed.
class COBSDKWnd
{
public:
    COBSDKWnd() = default;
    explicit COBSDKWnd(unsigned long handle) : m_handle(handle) {}

    void SetWindow(unsigned long handle) { m_handle = handle; }
    unsigned long GetHandle() const { return m_handle; }
    bool IsEmpty() const { return m_handle == 0; }

private:
    unsigned long m_handle = 0;
};

class COBSDKContact
{
public:
    static const int kExtraCount = 8;

    COBSDKContact() = default;
    COBSDKContact(const COBSDKWnd& wnd, OBSDK_CONTACT_STATE state, unsigned long time,
                  int pointerId, float x, float y, const float extra[kExtraCount] = nullptr);

    // Copies every field out, in the order window, state, time, pointer id,
    // x, y and the eight further measurements.
    void GetContactData(COBSDKWnd& wnd, OBSDK_CONTACT_STATE& state, unsigned long& time,
                        int& pointerId, float& x, float& y,
                        float& e0, float& e1, float& e2, float& e3,
                        float& e4, float& e5, float& e6, float& e7) const;

private:
    COBSDKWnd m_wnd;
    OBSDK_CONTACT_STATE m_state = OBSDK_CONTACT_NONE;
    unsigned long m_time = 0;
    int m_pointerId = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_extra[kExtraCount] = {};
};
