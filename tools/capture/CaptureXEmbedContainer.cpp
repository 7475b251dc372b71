#include "CaptureXEmbedContainer.h"

#include <cstdlib>

#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

namespace capture {

CXEmbedContainer::CXEmbedContainer(unsigned long client, QWidget* parent)
    : QWidget(parent), m_client(client), m_inner(nullptr)
{
    // Native, so that the client is this widget's X child and moves, hides
    // and is grabbed with it.
    setAttribute(Qt::WA_NativeWindow);
    m_inner = QWidget::createWindowContainer(QWindow::fromWinId(WId(client)), this);
    m_inner->winId();
}

CXEmbedContainer::~CXEmbedContainer()
{
    ReleaseClient();
}

void CXEmbedContainer::ReleaseClient()
{
    if (m_client == 0)
        return;
    // Through xcb: an error (a client already gone) is only reported, where
    // Xlib's handler may be the client toolkit's, which ends the program.
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_window_t client = xcb_window_t(m_client);
    m_client = 0;
    xcb_unmap_window(connection, client);
    xcb_reparent_window(connection, client, xcb_window_t(QX11Info::appRootWindow()), 0, 0);
    // A round trip: the client is out before anyone destroys a window.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void CXEmbedContainer::resizeEvent(QResizeEvent*)
{
    m_inner->setGeometry(rect());
}

} // namespace capture
