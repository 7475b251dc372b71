#include "OBSDKWnd.h"

#include <X11/Xlib.h>

#include <chrono>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// A window's size changes far less often than pen samples arrive: it is
// read again after this long. Its position is read on every call.
constexpr auto kSizeLifetime = std::chrono::milliseconds(250);
constexpr int kCachedWindows = 4;

struct CachedSize
{
    uint32_t window = 0;
    Window root = 0;
    int border = 0;
    int width = 0;
    int height = 0;
    Clock::time_point readAt;
};

// One display connection per thread, used by that thread only, so that a
// conversion per pen sample does not connect to the server each time; it
// is closed when the thread ends.
struct ThreadDisplay
{
    Display* display = nullptr;
    bool failed = false;
    bool tried = false;
    CachedSize sizes[kCachedWindows];
    int next = 0;

    ~ThreadDisplay()
    {
        if (display)
            XCloseDisplay(display);
    }
};

thread_local ThreadDisplay t_display;

XErrorHandler g_previousHandler = nullptr;

// Errors of this thread's own display (a window that went) are noted and
// swallowed: the default handler would end the process. Errors of other
// displays go where they went before.
int OwnDisplayErrors(Display* display, XErrorEvent* event)
{
    if (display == t_display.display) {
        t_display.failed = true;
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

Display* OwnDisplay()
{
    static std::once_flag installed;
    std::call_once(installed, [] { g_previousHandler = XSetErrorHandler(OwnDisplayErrors); });
    // A thread that found no display (a program shown offscreen) does not
    // ask again at every pen sample: a program on X has its display for life.
    if (!t_display.display && !t_display.tried) {
        t_display.tried = true;
        t_display.display = XOpenDisplay(nullptr);
    }
    return t_display.display;
}

CachedSize* FindSize(uint32_t window)
{
    for (CachedSize& size : t_display.sizes)
        if (size.window == window && Clock::now() - size.readAt < kSizeLifetime)
            return &size;
    return nullptr;
}

void Forget(uint32_t window)
{
    for (CachedSize& size : t_display.sizes)
        if (size.window == window)
            size.window = 0;
}

CachedSize* ReadSize(Display* display, uint32_t window)
{
    XWindowAttributes attributes;
    t_display.failed = false;
    if (!XGetWindowAttributes(display, window, &attributes) || t_display.failed)
        return nullptr;
    Forget(window);
    CachedSize& size = t_display.sizes[t_display.next];
    t_display.next = (t_display.next + 1) % kCachedWindows;
    size.window = window;
    size.root = attributes.root;
    size.border = attributes.border_width;
    size.width = attributes.width;
    size.height = attributes.height;
    size.readAt = Clock::now();
    return &size;
}

} // namespace

bool COBSDKWnd::GetWindowRect(tagRECT& rect) const
{
    Display* display = OwnDisplay();
    if (!display || m_window == 0)
        return false;
    const CachedSize* size = FindSize(m_window);
    if (!size)
        size = ReadSize(display, m_window);
    if (!size)
        return false;
    int x = 0;
    int y = 0;
    Window child = 0;
    t_display.failed = false;
    const Bool translated = XTranslateCoordinates(display, m_window, size->root, -size->border, -size->border, &x,
                                                  &y, &child);
    if (t_display.failed) {
        // The window went since its size was read.
        Forget(m_window);
        return false;
    }
    if (translated) {
        rect.left = x;
        rect.top = y;
        rect.right = x + size->width;
        rect.bottom = y + size->height;
    }
    return true;
}

bool COBSDKWnd::ClientToScreen(int& x, int& y) const
{
    tagRECT rect{0, 0, 0, 0};
    GetWindowRect(rect);
    x += rect.left;
    y += rect.top;
    return true;
}

bool COBSDKWnd::ScreenToClient(int& x, int& y) const
{
    tagRECT rect{0, 0, 0, 0};
    GetWindowRect(rect);
    x -= rect.left;
    y -= rect.top;
    return true;
}
