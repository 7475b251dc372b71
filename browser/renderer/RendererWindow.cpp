#include "RendererWindow.h"

#include <QWidget>
#include <QX11Info>

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace RendererWindow {

void lowerToBottom(QWidget* widget)
{
    if (!QX11Info::isPlatformX11() || !widget->testAttribute(Qt::WA_WState_Created))
        return;
    Display* display = QX11Info::display();
    XLowerWindow(display, widget->winId());
    XFlush(display);
}

void takeNoPointerInput(QWidget* widget)
{
    if (!QX11Info::isPlatformX11())
        return;
    Display* display = QX11Info::display();
    const Window window = widget->winId();
    // A 1×1 mask, cleared, so that not even its one pixel takes input.
    const Pixmap mask = XCreatePixmap(display, window, 1, 1, 1);
    GC context = XCreateGC(display, mask, 0, nullptr);
    XSetForeground(display, context, 0);
    XFillRectangle(display, mask, context, 0, 0, 1, 1);
    XFreeGC(display, context);
    XShapeCombineMask(display, window, ShapeInput, 0, 0, mask, ShapeSet);
    XFreePixmap(display, mask);
    XFlush(display);
}

} // namespace RendererWindow
