// Test support: a plain window of one colour on its own X connection,
// placed exactly on the test's X server (where no window manager runs).
#pragma once

#include <QRect>
#include <QTest>

#include <X11/Xlib.h>

class X11TestWindow
{
public:
    X11TestWindow(QRect place, unsigned long pixel) : m_display(XOpenDisplay(nullptr))
    {
        XSetWindowAttributes attributes;
        attributes.override_redirect = True;
        attributes.background_pixel = pixel;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), place.x(), place.y(),
                                 static_cast<unsigned>(place.width()), static_cast<unsigned>(place.height()), 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                 &attributes);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
        QTest::qWait(200);
    }
    ~X11TestWindow()
    {
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    void PointAt(QPoint point)
    {
        XWarpPointer(m_display, None, DefaultRootWindow(m_display), 0, 0, 0, 0, point.x(), point.y());
        XSync(m_display, False);
    }

private:
    Display* m_display;
    Window m_window;
};
