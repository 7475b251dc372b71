// The GTK top-level window of one windowed plug-in instance, with the GTK
// socket the plug-in's own window goes into. Kept apart from Qt code: GTK's
// and Qt's headers do not mix in one unit.
#pragma once

#include <memory>

typedef struct _GtkWidget GtkWidget;

namespace capture {

class GtkSocketWindow
{
public:
    // Shows a top-level window with a shown socket in it; null while GTK is
    // not started (no display, or a program that does not start it).
    static std::unique_ptr<GtkSocketWindow> Create();
    // Destroys the socket with the window.
    ~GtkSocketWindow();
    GtkSocketWindow(const GtkSocketWindow&) = delete;
    GtkSocketWindow& operator=(const GtkSocketWindow&) = delete;

    // The socket's X window, which the plug-in is handed.
    unsigned long SocketId() const { return m_socketId; }
    void Realize();
    bool IsRealized() const;
    // The top-level window's X window; 0 before it is realized.
    unsigned long WindowId() const;
    void RequestSocketSize(int width, int height);
    // The socket gets the area (0, 0, width, height) of the window.
    void AllocateSocket(int width, int height);

private:
    GtkSocketWindow();

    GtkWidget* m_window;
    GtkWidget* m_socket;
    unsigned long m_socketId;
};

} // namespace capture
