// The board service client's window handle: one X11 window id, 32 bits as
// on the wire (0 is empty), with the window's place on the screen read from
// the X server.
#pragma once

#include "AtlGeometry.h"

#include <cstdint>

class COBSDKWnd
{
public:
    COBSDKWnd() = default;
    // X window ids are 29 bits; the upper half of a 64-bit id is never set.
    explicit COBSDKWnd(unsigned long window) : m_window(static_cast<uint32_t>(window)) {}
    ~COBSDKWnd() = default;

    bool IsEmpty() const { return m_window == 0; }
    COBSDKWnd& Empty()
    {
        m_window = 0;
        return *this;
    }
    void SetWindow(unsigned long window) { m_window = static_cast<uint32_t>(window); }
    uint32_t GetWindow() const { return m_window; }

    bool operator==(const COBSDKWnd& other) const { return m_window == other.m_window; }
    bool operator!=(const COBSDKWnd& other) const { return m_window != other.m_window; }

    // The window's frame on the screen: left and top of its outer corner,
    // right and bottom past its size. False without a display or when the
    // window cannot be read; rect is then left as it was.
    bool GetWindowRect(tagRECT& rect) const;
    // Move a point between the window's coordinates and the screen's; a
    // window whose place cannot be read leaves the point as it was.
    bool ClientToScreen(int& x, int& y) const;
    bool ScreenToClient(int& x, int& y) const;

private:
    uint32_t m_window = 0;
};
