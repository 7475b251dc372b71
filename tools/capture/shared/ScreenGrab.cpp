/*
 * Copies pixels from the X root window into a QImage, for one display, a region of it or all
 * displays together. GrabScreen opens its own X connection, takes the display rectangles from Qt,
 * limits the region to them and reads it through ReadRoot, which converts by pixel size. The
 * picture doubles as the result: it is emptied at the start, and a null picture at the end means
 * failure. On a virtual desktop all displays share one root window; otherwise each display number
 * is also an X screen number.
 */
#include "ScreenGrab.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{

// Xlib's own handler ends the program on a failed read (a region off the
// root window); with this one the read just returns no image.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Opens a connection of the grab's own, with the quiet error handler for
// its lifetime.
class GrabConnection
{
public:
    GrabConnection() : m_display(XOpenDisplay(nullptr))
    {
        // The error handler belongs to the whole process, not to this connection, so the previous
        // one is kept for the destructor.
        if (m_display)
            m_previousHandler = XSetErrorHandler(IgnoreXError);
    }
    ~GrabConnection()
    {
        if (!m_display)
            return;
        // Errors arrive asynchronously. Waiting for the server here lets late ones reach the quiet
        // handler before the old one is back.
        XSync(m_display, False);
        XSetErrorHandler(m_previousHandler);
        XCloseDisplay(m_display);
    }
    GrabConnection(const GrabConnection&) = delete;
    GrabConnection& operator=(const GrabConnection&) = delete;
    Display* get() const { return m_display; }

private:
    Display* m_display;
    XErrorHandler m_previousHandler = nullptr;
};

QVector<QRect> DisplayRects()
{
    QVector<QRect> rects;
    // Without a GUI application there are no screens to ask for; the empty list makes GrabScreen
    // return false.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return rects;
    for (QScreen* screen : QGuiApplication::screens())
        rects.append(screen->geometry());
    return rects;
}

// As the toolkit has it: one desktop over several displays.
bool IsVirtualDesktop()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QScreen* primary = QGuiApplication::primaryScreen();
    // A screen counts among its own virtual siblings, so a single display gives 1.
    return primary && primary->virtualSiblings().size() > 1;
}

// Where each display stands in the union: a display at the same corner as
// the one before begins one pixel right of it.
QVector<QRect> PlaceDisplayRects(const QVector<QRect>& displays)
{
    QVector<QRect> placed;
    for (int i = 0; i < displays.size(); ++i)
    {
        QRect rect = displays[i];
        // The test compares the original corners but moves by the placed ones, so displays
        // reported at the same spot line up in a row. Three of 1920 pixels at (0, 0) begin at 0,
        // 1920 and 3840.
        if (i > 0 && displays[i].topLeft() == displays[i - 1].topLeft())
            rect.moveTopLeft(QPoint(placed[i - 1].right() + 1, placed[i - 1].top()));
        placed.append(rect);
    }
    return placed;
}

Window RootFor(Display* display, bool virtualDesktop, int screen)
{
    if (virtualDesktop)
        return DefaultRootWindow(display);
    // A root of 0 stands for "no such screen" and makes ReadRoot fail without asking the server.
    if (screen < 0 || screen >= ScreenCount(display))
        return 0;
    return RootWindow(display, screen);
}

// Reads a rectangle of the root window into the picture; false when the
// read fails (the picture is then left as it was).
bool ReadRoot(Display* display, Window root, const QRect& rect, int screen, QImage& picture)
{
    if (!root || rect.width() <= 0 || rect.height() <= 0)
        return false;
    XImage* image = XGetImage(display, root, rect.x(), rect.y(), unsigned(rect.width()),
                              unsigned(rect.height()), AllPlanes, ZPixmap);
    if (!image)
        return false;
    screengrab::ConvertXImage(display, screen, image, picture);
    XDestroyImage(image);
    // True means the pixels were read, not that they were converted: an unsupported pixel size
    // leaves the picture as it was, so callers also check for a null picture.
    return true;
}

bool GrabAllDisplays(Display* display, bool virtualDesktop, const QVector<QRect>& rects,
                     QImage& picture)
{
    const QVector<QRect> placed = PlaceDisplayRects(rects);
    const QRect all = screengrab::UniteDisplayRects(rects);
    QImage whole(all.size(), QImage::Format_ARGB32);
    if (whole.isNull())
        return false;
    // Gaps between displays of different sizes, and displays that could not be read, stay
    // transparent.
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    for (int i = 0; i < rects.size(); ++i)
    {
        // Separate X screens each have a root of their own.
        const int screen = virtualDesktop ? DefaultScreen(display) : i;
        QImage part;
        // One unreadable display does not spoil the rest. Positions are taken relative to the
        // union's corner, so with a display starting at x = -1280 that one is drawn at 0 and its
        // neighbour from x = 0 at 1280.
        if (ReadRoot(display, RootFor(display, virtualDesktop, i), rects[i], screen, part)
            && !part.isNull())
            painter.drawImage(placed[i].topLeft() - all.topLeft(), part);
    }
    painter.end();
    picture = whole;
    return true;
}

} // namespace

namespace screengrab
{

QRect UniteDisplayRects(const QVector<QRect>& displays)
{
    QRect all;
    for (const QRect& rect : PlaceDisplayRects(displays))
        all = all.isNull() ? rect : all.united(rect);
    return all;
}

QRect ClampRegion(const QRect& area, int x, int y, int width, int height)
{
    // The value -2 means "not given" and is replaced by the area's own edge or size before any
    // limiting.
    if (x == -2)
        x = area.left();
    if (y == -2)
        y = area.top();
    if (width == -2)
        width = area.width();
    if (height == -2)
        height = area.height();
    // Position first, since the size limits depend on it. In an area 1920 wide, x = 1900 with
    // width 100 leaves 20; x = 3000 becomes 1920 with width 0, which ReadRoot refuses. A start
    // left of the area moves to its edge without shortening the width.
    x = std::clamp(x, area.left(), area.right() + 1);
    y = std::clamp(y, area.top(), area.bottom() + 1);
    width = std::max(0, std::min(width, area.right() + 1 - x));
    height = std::max(0, std::min(height, area.bottom() + 1 - y));
    return QRect(x, y, width, height);
}

void ConvertXImage(Display* display, int screen, XImage* image, QImage& picture)
{
    if (!image)
        return;
    switch (image->bits_per_pixel)
    {
    case 8:
        Set8bppColorTable(display, screen, image, picture);
        break;
    case 16:
        Convert16bppTo32bpp(image, picture);
        break;
    case 32:
    {
        QImage rgb(image->width, image->height, QImage::Format_RGB32);
        if (rgb.isNull())
            return;
        // Copied row by row because the X image and the QImage may pad their lines differently.
        for (int row = 0; row < image->height; ++row)
            std::memcpy(rgb.scanLine(row), image->data + size_t(row) * size_t(image->bytes_per_line),
                        size_t(image->width) * 4);
        picture = rgb;
        break;
    }
    default:
        // Three-byte pixels and other sizes have no conversion.
        break;
    }
}

} // namespace screengrab

void Set8bppColorTable(Display* display, int screen, XImage* image, QImage& picture)
{
    // Emptied first, so that an early return leaves a null picture.
    picture = QImage();
    if (!image || !display || screen < 0 || screen >= ScreenCount(display))
        return;
    Visual* visual = DefaultVisual(display, screen);
    if (!visual)
        return;
    QImage indexed(image->width, image->height, QImage::Format_Indexed8);
    if (indexed.isNull())
        return;
    for (int row = 0; row < image->height; ++row)
        std::memcpy(indexed.scanLine(row), image->data + size_t(row) * size_t(image->bytes_per_line),
                    size_t(image->width));

    // An 8-bit pixel can name at most 256 colours, whatever the visual reports.
    const int count = std::clamp(visual->map_entries, 0, 256);
    std::vector<XColor> colors;
    try
    {
        colors.resize(size_t(count));
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    // XQueryColors looks up the colour for the pixel value in each entry, so the indexes are
    // filled in beforehand.
    for (int i = 0; i < count; ++i)
        colors[size_t(i)].pixel = static_cast<unsigned long>(i);
    if (count > 0)
        XQueryColors(display, DefaultColormap(display, screen), colors.data(), count);
    QVector<QRgb> table(count);
    // X colour channels have 16 bits; the shift keeps the upper eight, turning 0xffff into 0xff.
    for (int i = 0; i < count; ++i)
        table[i] = qRgb(colors[size_t(i)].red >> 8, colors[size_t(i)].green >> 8,
                        colors[size_t(i)].blue >> 8);
    indexed.setColorTable(table);
    picture = indexed;
}

void Convert16bppTo32bpp(XImage* image, QImage& picture)
{
    picture = QImage();
    if (!image)
        return;
    QImage rgb(image->width, image->height, QImage::Format_RGB32);
    if (rgb.isNull())
        return;
    for (int row = 0; row < image->height; ++row)
    {
        auto* line = reinterpret_cast<QRgb*>(rgb.scanLine(row));
        for (int column = 0; column < image->width; ++column)
        {
            const unsigned long c = XGetPixel(image, column, row);
            // Spreads 5, 6 and 5 bits over the three colour bytes, leaving the low bits zero:
            // 0xffff becomes 0xfff8fcf8. The top byte is set to opaque.
            line[column] = 0xff000000u | QRgb((c & 0xf800u) << 8) | QRgb((c & 0x07e0u) << 5)
                           | QRgb((c & 0x001fu) << 3);
        }
    }
    picture = rgb;
}

bool GrabScreen(QImage& picture, int display, int x, int y, int width, int height)
{
    // A failed grab never hands back an earlier picture as if it were new.
    picture = QImage();
    // Lives until the function returns, so the quiet handler covers the reads below.
    GrabConnection connection;
    Display* xDisplay = connection.get();
    if (!xDisplay)
        return false;
    // Resolved before the range check, which then accepts -1 for all displays or an index into the
    // list.
    if (display == -2)
        display = DefaultScreen(xDisplay);

    const QVector<QRect> rects = DisplayRects();
    if (rects.isEmpty() || display < -1 || display >= rects.size())
        return false;
    const bool virtualDesktop = IsVirtualDesktop();

    if (display == -1)
        return GrabAllDisplays(xDisplay, virtualDesktop, rects, picture) && !picture.isNull();

    QRect area = rects[display];
    // On a virtual desktop, a region with explicit width and height on the default display may
    // reach across all displays. If either is -2, the limits stay those of the display itself.
    if (display == DefaultScreen(xDisplay) && virtualDesktop && width != -2 && height != -2)
        area = screengrab::UniteDisplayRects(rects);
    const QRect region = screengrab::ClampRegion(area, x, y, width, height);
    // On a virtual desktop every display shares the default screen's colours.
    const int screen = virtualDesktop ? DefaultScreen(xDisplay) : display;
    // The result can be ignored: a failed read leaves the picture null, which the return value
    // reports.
    ReadRoot(xDisplay, RootFor(xDisplay, virtualDesktop, display), region, screen, picture);
    return !picture.isNull();
}

QRect GetAllDisplayGeometry()
{
    // Uses the same placing as a grab of all displays, so its size matches that picture. Without a
    // GUI application the rectangle is null.
    return screengrab::UniteDisplayRects(DisplayRects());
}
