#include "CaptureGtkSocketWindow.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace capture {

GtkSocketWindow::GtkSocketWindow() : m_window(nullptr), m_socket(nullptr), m_socketId(0) {}

std::unique_ptr<GtkSocketWindow> GtkSocketWindow::Create()
{
    // gtk_init has opened the default display when GTK is started.
    if (gdk_display_get_default() == nullptr)
        return nullptr;
    std::unique_ptr<GtkSocketWindow> made(new GtkSocketWindow());
    made->m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show(made->m_window);
    made->m_socket = gtk_socket_new();
    gtk_widget_show(made->m_socket);
    gtk_container_add(GTK_CONTAINER(made->m_window), made->m_socket);
    made->m_socketId = static_cast<unsigned long>(gtk_socket_get_id(GTK_SOCKET(made->m_socket)));
    // The window must exist on the server before another connection (Qt's)
    // reparents it.
    gdk_flush();
    return made;
}

GtkSocketWindow::~GtkSocketWindow()
{
    gtk_widget_destroy(m_window);
    gdk_flush();
}

void GtkSocketWindow::Realize()
{
    gtk_widget_realize(m_window);
    gdk_flush();
}

bool GtkSocketWindow::IsRealized() const
{
    return gtk_widget_get_realized(m_window) != FALSE;
}

unsigned long GtkSocketWindow::WindowId() const
{
    GdkWindow* window = gtk_widget_get_window(m_window);
    return window ? static_cast<unsigned long>(GDK_WINDOW_XID(window)) : 0;
}

void GtkSocketWindow::RequestSocketSize(int width, int height)
{
    gtk_widget_set_size_request(m_socket, width, height);
}

void GtkSocketWindow::AllocateSocket(int width, int height)
{
    GtkAllocation area = {0, 0, width, height};
    gtk_widget_size_allocate(m_socket, &area);
}

} // namespace capture
