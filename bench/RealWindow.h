// The real program in a process of its own under the X display the
// benchmark runs in, watched and driven from outside as a teacher meets it:
// its main window found by its title, the pointer moved and pressed through
// the XTest extension, the screen's pixels read back.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace Bench {

class RealWindow
{
public:
    RealWindow() : m_display(XOpenDisplay(nullptr)) {}
    ~RealWindow()
    {
        Stop();
        if (m_display)
            XCloseDisplay(m_display);
    }
    RealWindow(const RealWindow&) = delete;
    RealWindow& operator=(const RealWindow&) = delete;

    // Whether there is a display with the XTest extension.
    bool CanDrive()
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
    }

    // Starts the program on the lesson, its home, settings and temporary
    // folders in `home` (made anew), as a teacher starts it with a file.
    bool Start(const std::string& program, const std::string& home, const std::string& lesson)
    {
        Stop();
        const std::string folders[] = {home, home + "/home", home + "/config", home + "/tmp", home + "/state",
                                       home + "/data"};
        for (const std::string& folder : folders)
            if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0)
                return false;
        m_pid = fork();
        if (m_pid == 0) {
            setenv("HOME", (home + "/home").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            setenv("TMPDIR", (home + "/tmp").c_str(), 1);
            setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
            setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            if (chdir((home + "/home").c_str()) != 0)
                _exit(126);
            // Its output stays in the home, for a run that went wrong.
            const int log = ::open((home + "/program.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log >= 0) {
                dup2(log, 1);
                dup2(log, 2);
            }
            execl(program.c_str(), program.c_str(), "--nowelcomecenter", lesson.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return m_pid > 0;
    }

    // Ends the program as a crash would: nothing it asks is answered.
    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        m_window = 0;
    }

    bool Running() { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

    // The mapped top-level window with that title, else 0; once found it is
    // the window the other calls read. Under a window manager it lies in
    // the manager's frame.
    Window FindTitled(const std::string& title)
    {
        const Window found = FindTitledIn(DefaultRootWindow(m_display), title, 2);
        if (found)
            m_window = found;
        return found;
    }

    std::string Title() { return m_window ? TitleOf(m_window) : std::string(); }

    // Has the window manager give the window the whole screen, as a lesson
    // is shown on a board, and waits up to `seconds` for the window to
    // grow. False when it did not.
    bool Maximise(double seconds)
    {
        if (!m_window)
            return false;
        const int before = Width();
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = XInternAtom(m_display, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;
        event.xclient.data.l[1] = long(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        event.xclient.data.l[2] = long(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        event.xclient.data.l[3] = 1;
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(m_display);
        const auto began = std::chrono::steady_clock::now();
        while (Width() <= before &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() < seconds)
            usleep(10000);
        return Width() > before;
    }

    // Where a point of the window lies on the screen.
    void ToScreen(int x, int y, int& screenX, int& screenY)
    {
        Window child = 0;
        screenX = x;
        screenY = y;
        if (m_window)
            XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), x, y, &screenX, &screenY,
                                  &child);
    }

    // A click at a point of the window.
    void Click(int x, int y)
    {
        Move(x, y);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }

    // A pen stroke through the points of the window, sent in one go as
    // input that comes while the program is busy, or as a hand draws it,
    // a point every `gapMicroseconds`.
    void Stroke(const std::vector<std::pair<int, int>>& points, unsigned gapMicroseconds = 0)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            Move(points[i].first, points[i].second);
            if (i == 0)
                XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
            if (gapMicroseconds > 0) {
                XFlush(m_display);
                usleep(gapMicroseconds);
            }
        }
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }

    // The pixels of a square of that side around the point of the window,
    // row by row.
    std::vector<unsigned long> Pixels(int x, int y, int side)
    {
        int left = 0, top = 0;
        ToScreen(x - side / 2, y - side / 2, left, top);
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), left, top, unsigned(side),
                                  unsigned(side), AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
                pixels.push_back(XGetPixel(image, column, row));
        XDestroyImage(image);
        return pixels;
    }

    // The pixels of the window's rectangle at (x, y), so wide and high, row
    // by row; empty when it cannot be read.
    std::vector<unsigned long> Area(int x, int y, int width, int height)
    {
        int left = 0, top = 0;
        ToScreen(x, y, left, top);
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), left, top, unsigned(width),
                                  unsigned(height), AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        pixels.reserve(size_t(width) * size_t(height));
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                pixels.push_back(XGetPixel(image, column, row));
        XDestroyImage(image);
        return pixels;
    }

    // The window's width and height.
    std::pair<int, int> Size()
    {
        XWindowAttributes attributes;
        if (!m_window || !XGetWindowAttributes(m_display, m_window, &attributes))
            return {0, 0};
        return {attributes.width, attributes.height};
    }

    // A key pressed and let go, with Ctrl held when asked, to the window,
    // given the keyboard's focus first.
    void Key(KeySym symbol, bool control)
    {
        if (m_window)
            XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        const KeyCode ctrl = XKeysymToKeycode(m_display, XK_Control_L);
        const KeyCode key = XKeysymToKeycode(m_display, symbol);
        if (control)
            XTestFakeKeyEvent(m_display, ctrl, True, CurrentTime);
        XTestFakeKeyEvent(m_display, key, True, CurrentTime);
        XTestFakeKeyEvent(m_display, key, False, CurrentTime);
        if (control)
            XTestFakeKeyEvent(m_display, ctrl, False, CurrentTime);
        XFlush(m_display);
    }

    // Whether a square of that side around the point of the window holds a
    // pixel as dark as ink.
    bool InkNear(int x, int y, int side)
    {
        for (const unsigned long pixel : Pixels(x, y, side))
            if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 96)
                return true;
        return false;
    }

private:
    Window FindTitledIn(Window parentWindow, const std::string& title, int depth)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(m_display, parentWindow, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i)
                if (TitleOf(children[i]) == title && IsMapped(children[i]))
                    found = children[i];
            for (unsigned i = 0; i < count && !found && depth > 1; ++i)
                if (IsMapped(children[i]))
                    found = FindTitledIn(children[i], title, depth - 1);
            if (children)
                XFree(children);
        }
        return found;
    }

    std::string TitleOf(Window window)
    {
        char* name = nullptr;
        std::string title;
        if (XFetchName(m_display, window, &name) && name) {
            title = name;
            XFree(name);
        }
        return title;
    }

    int Width()
    {
        XWindowAttributes attributes;
        return m_window && XGetWindowAttributes(m_display, m_window, &attributes) ? attributes.width : 0;
    }

    bool IsMapped(Window window)
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    }

    void Move(int x, int y)
    {
        int screenX = 0, screenY = 0;
        ToScreen(x, y, screenX, screenY);
        XTestFakeMotionEvent(m_display, -1, screenX, screenY, CurrentTime);
    }

    Display* m_display;
    pid_t m_pid = -1;
    Window m_window = 0;
};

// A window manager (openbox) on the display while it lives, as a teacher's
// desktop has one: it frames, places and focuses the program's windows.
class WindowManager
{
public:
    WindowManager()
    {
        m_pid = fork();
        if (m_pid == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, 1);
                dup2(quiet, 2);
            }
            execlp("openbox", "openbox", static_cast<char*>(nullptr));
            _exit(127);
        }
        // It takes the display's windows over within a moment.
        usleep(1000000);
    }
    ~WindowManager()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Running() { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
};

} // namespace Bench
