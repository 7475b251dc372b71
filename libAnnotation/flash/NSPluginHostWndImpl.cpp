/*
 * Gives one windowless plug-in instance an X pixmap to paint into and a hidden widget whose timers
 * and signals run its deferred work. Sizing replaces the pixmap if needed, passes the window to
 * the owner and then asks for a paint; the pixels are read back from the X server as an image or
 * one at a time. Input messages become X events that go out through the owner. URL requests, a
 * delayed variable and movie commands wait here until the event loop hands them back to the owner.
 * Without an X11 display the window data stays zeroed and no pixmap is made.
 */
#include "NSPluginHostWndImpl.h"

#include <QSettings>
#include <QSysInfo>
#include <QTimer>
#include <QX11Info>
#include <cstring>

#include "NSPluginHostWnd.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Both delays are in milliseconds.
const int kStreamRequestDelay = 5;
const int kDefaultPersistenceDelay = 4000;

// Windows message numbers the movie is given input with.
enum : unsigned int {
    kActivate = 6,
    kKeyDown = 256,
    kKeyUp = 257,
    kChar = 258,
    kMouseMove = 512,
    kLeftButtonDown = 513,
    kLeftButtonUp = 514
};

// The component of a pixel under a visual's mask, as 0..255.
unsigned long Component(unsigned long pixel, unsigned long mask)
{
    // A zero mask has no lowest set bit, so the loop below would never end.
    if (!mask)
        return 0;
    int shift = 0;
    // Moves the component down to bit 0: with mask 0xFF00 and pixel 0x123456, eight steps leave
    // mask 0xFF and pixel 0x1234, which gives 0x34.
    while (!(mask & 1)) {
        mask >>= 1;
        pixel >>= 1;
        ++shift;
    }
    const unsigned long value = pixel & mask;
    // Other widths are scaled to 0..255: a five-bit component of 16 gives 16 * 255 / 31 = 131, and
    // 31 gives 255.
    return mask == 0xFF ? value : value * 255 / mask;
}

// Red in the lowest byte, green in the second, blue in the third. The
// visual's masks count: an image read from a pixmap carries none.
unsigned long RedLowest(const Visual* visual, unsigned long pixel)
{
    // Without a visual the pixel is taken as 0xRRGGBB, so 0x112233 comes back as 0x332211.
    const unsigned long red = visual ? visual->red_mask : 0xFF0000;
    const unsigned long green = visual ? visual->green_mask : 0x00FF00;
    const unsigned long blue = visual ? visual->blue_mask : 0x0000FF;
    return Component(pixel, red) | Component(pixel, green) << 8 | Component(pixel, blue) << 16;
}

} // namespace

NSPluginHostWndImpl::NSPluginHostWndImpl(NSPluginHostWnd* owner)
    : QWidget(nullptr),
      m_owner(owner),
      m_pixmap(0),
      m_pixmapWidth(0),
      m_pixmapHeight(0),
      m_rootWindow(0),
      m_transparencyColour(0),
      m_serving(false),
      m_held(false),
      m_delayedId(-99)
{
    std::memset(&m_window, 0, sizeof m_window);
    std::memset(&m_setWindow, 0, sizeof m_setWindow);
    setAttribute(Qt::WA_DontShowOnScreen);
    if (QX11Info::isPlatformX11()) {
        Display* display = QX11Info::display();
        m_setWindow.display = display;
        m_rootWindow = QX11Info::appRootWindow();
        XWindowAttributes attributes;
        // winId() makes the native window exist although the widget is not shown. Its visual,
        // colormap and depth are what the plug-in is told and what the pixmap is made with; if the
        // query fails, depth stays 0 and sizing creates no pixmap.
        if (display && XGetWindowAttributes(display, Window(winId()), &attributes)) {
            m_setWindow.visual = attributes.visual;
            m_setWindow.colormap = attributes.colormap;
            m_setWindow.depth = unsigned(attributes.depth);
        }
    }
    // Queued, so commands are handled from the event loop after the call that emitted the signal
    // has returned.
    connect(this, &NSPluginHostWndImpl::FSCommand, this, qOverload<>(&NSPluginHostWndImpl::DelayedFSCommand),
            Qt::QueuedConnection);
}

NSPluginHostWndImpl::~NSPluginHostWndImpl()
{
    FreePixmap();
    // Requests still waiting belong to this object; those already passed to the owner have left
    // the list.
    qDeleteAll(m_pending);
    m_pending.clear();
}

void NSPluginHostWndImpl::FreePixmap()
{
    if (m_pixmap && m_setWindow.display)
        XFreePixmap(static_cast<Display*>(m_setWindow.display), Pixmap(m_pixmap));
    // Clearing the handle and size makes a second call harmless and makes the next sizing create a
    // new pixmap.
    m_pixmap = 0;
    m_pixmapWidth = 0;
    m_pixmapHeight = 0;
}

NPError NSPluginHostWndImpl::SizeToFitPluginInstance(RectF rect)
{
    // Fractions are cut off and negative sizes become 0: 120.9 gives 120, -5 gives 0.
    const int width = rect.Width > 0 ? int(rect.Width) : 0;
    const int height = rect.Height > 0 ? int(rect.Height) : 0;
    // An unchanged size keeps the pixmap and what is painted in it.
    const bool newPixmap = !m_pixmap || width != m_pixmapWidth || height != m_pixmapHeight;

    std::memset(&m_window, 0, sizeof m_window);
    // A windowless plug-in gets no window here; the drawable reaches it with each expose event.
    m_window.window = nullptr;
    m_window.width = uint32_t(width);
    m_window.height = uint32_t(height);
    m_window.clipRect.top = 0;
    m_window.clipRect.left = 0;
    m_window.clipRect.bottom = uint16_t(height);
    m_window.clipRect.right = uint16_t(width);
    m_setWindow.type = 0;
    // The plug-in sees a pointer to a member, so m_setWindow must stay in place as long as the
    // instance may use it.
    m_window.ws_info = &m_setWindow;
    m_window.type = NPWindowTypeDrawable;

    Display* display = static_cast<Display*>(m_setWindow.display);
    if (newPixmap) {
        FreePixmap();
        // X refuses a pixmap without area, and its refusal ends the program.
        if (display && width > 0 && height > 0 && m_setWindow.depth > 0) {
            m_pixmap = XCreatePixmap(display, Window(m_rootWindow), unsigned(width), unsigned(height),
                                     m_setWindow.depth);
            m_pixmapWidth = width;
            m_pixmapHeight = height;
            // Waits until the server has dealt with the creation before the plug-in hears of the
            // new size.
            XSync(display, False);
        }
    }
    // The plug-in must know its window before it is asked to paint. Only this answer is returned;
    // a failed paint is not reported.
    const NPError result = m_owner ? m_owner->SetWindow(m_window) : NPError(NPERR_GENERIC_ERROR);
    RequestPaint();
    return result;
}

bool NSPluginHostWndImpl::RequestPaint()
{
    if (!m_owner || !m_pixmap)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    XGraphicsExposeEvent& expose = event.xgraphicsexpose;
    expose.type = GraphicsExpose;
    expose.display = static_cast<Display*>(m_setWindow.display);
    // Names our pixmap as the target, and the area below covers all of it, so the whole picture is
    // asked for.
    expose.drawable = Drawable(m_pixmap);
    expose.x = 0;
    expose.y = 0;
    expose.width = m_pixmapWidth;
    expose.height = m_pixmapHeight;
    return m_owner->sendFakeEvent(&event);
}

QImage NSPluginHostWndImpl::CopyPixmap() const
{
    Display* display = static_cast<Display*>(m_setWindow.display);
    if (!display || !m_pixmap)
        return QImage();
    XImage* image = XGetImage(display, Drawable(m_pixmap), 0, 0, unsigned(m_pixmapWidth), unsigned(m_pixmapHeight),
                              AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage picture(m_pixmapWidth, m_pixmapHeight, QImage::Format_RGB32);
    const Visual* visual = static_cast<const Visual*>(m_setWindow.visual);
    // The usual 24-bit true colour in 32-bit pixels of this machine's byte
    // order is copied a line at a time; anything else pixel by pixel.
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst && visual && visual->red_mask == 0xFF0000 &&
        visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        for (int y = 0; y < m_pixmapHeight; ++y) {
            // Rows are stepped by bytes_per_line because X may pad them beyond width * 4.
            const uint32_t* source = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            // The top byte of the X pixel carries no colour; RGB32 expects 0xFF there.
            for (int x = 0; x < m_pixmapWidth; ++x)
                line[x] = 0xFF000000u | (source[x] & 0xFFFFFFu);
        }
        XDestroyImage(image);
        return picture;
    }
    for (int y = 0; y < m_pixmapHeight; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < m_pixmapWidth; ++x) {
            // On a 16-bit 5-6-5 visual, pixel 0xF800 becomes 0x0000FF here and then qRgb(255, 0,
            // 0).
            const unsigned long colour = RedLowest(static_cast<const Visual*>(m_setWindow.visual), XGetPixel(image, x, y));
            line[x] = qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
        }
    }
    XDestroyImage(image);
    return picture;
}

bool NSPluginHostWndImpl::PixelAt(int x, int y, unsigned long& colour) const
{
    Display* display = static_cast<Display*>(m_setWindow.display);
    // Reading outside the pixmap is an X error, which ends the program.
    if (!display || !m_pixmap || x < 0 || y < 0 || x >= m_pixmapWidth || y >= m_pixmapHeight)
        return false;
    // Fetches a single pixel from the server, so the image's only coordinate is (0, 0). On failure
    // colour is left as it was.
    XImage* image = XGetImage(display, Drawable(m_pixmap), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    colour = RedLowest(static_cast<const Visual*>(m_setWindow.visual), XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return true;
}

bool NSPluginHostWndImpl::SendInputEvent(unsigned int message, unsigned int wParam, int x, int y)
{
    if (!m_owner)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    Display* display = static_cast<Display*>(m_setWindow.display);
    const Window window = Window(this->window()->winId());
    const Time time = QX11Info::isPlatformX11() ? Time(QX11Info::appTime()) : 0;
    switch (message) {
    case kActivate: {
        // Only the low word counts: 0x10002 gives 2 and so FocusIn, while 0 gives FocusOut.
        const unsigned int state = wParam & 0xFFFF;
        XFocusChangeEvent& focus = event.xfocus;
        focus.type = (state == 2 || state == 6) ? int(FocusIn) : int(FocusOut);
        focus.display = display;
        focus.window = window;
        focus.mode = 0;
        focus.detail = 0;
        break;
    }
    case kKeyDown:
    // Handled like kKeyDown: both send a KeyPress, and only kKeyUp sends a KeyRelease.
    case kChar:
    case kKeyUp: {
        XKeyEvent& key = event.xkey;
        key.type = message == kKeyUp ? int(KeyRelease) : int(KeyPress);
        key.display = display;
        key.window = window;
        key.root = Window(m_rootWindow);
        key.time = time;
        // For key messages x and y are not a position: they carry the X keycode and the modifier
        // state.
        key.keycode = unsigned(x);
        key.state = unsigned(y);
        key.same_screen = True;
        break;
    }
    case kMouseMove: {
        XMotionEvent& motion = event.xmotion;
        motion.type = MotionNotify;
        motion.display = display;
        motion.window = window;
        motion.root = Window(m_rootWindow);
        motion.time = time;
        // The root position repeats the local one, so it is not a true screen position.
        motion.x = motion.x_root = x;
        motion.y = motion.y_root = y;
        motion.is_hint = NotifyNormal;
        motion.same_screen = True;
        break;
    }
    case kLeftButtonDown:
    case kLeftButtonUp: {
        XButtonEvent& button = event.xbutton;
        button.type = message == kLeftButtonDown ? int(ButtonPress) : int(ButtonRelease);
        button.display = display;
        button.window = window;
        button.root = Window(m_rootWindow);
        button.time = time;
        button.x = button.x_root = x;
        button.y = button.y_root = y;
        button.button = Button1;
        button.same_screen = True;
        break;
    }
    default:
        // Any other message is refused without calling the plug-in.
        return false;
    }
    return m_owner->sendFakeEvent(&event);
}

// --- Streams, variables and commands ------------------------------------------------

void NSPluginHostWndImpl::AddRequest(NSPluginStreamRequest* request)
{
    // Takes over the request until the timer passes it on; adding it does not start the timer.
    m_pending.append(request);
}

void NSPluginHostWndImpl::StartStreamRequestTimer()
{
    QTimer::singleShot(kStreamRequestDelay, this, &NSPluginHostWndImpl::timeOutStreamRequestTimer);
}

void NSPluginHostWndImpl::timeOutStreamRequestTimer()
{
    if (!m_owner)
        return;
    // Reached when an event loop runs inside the calls below: the new round is put off by another
    // 5 ms instead of being nested in the current one.
    if (m_serving) {
        StartStreamRequestTimer();
        return;
    }
    m_serving = true;
    // The list is copied and emptied first, so requests added while these are handed over wait for
    // a later round, and none is both passed on and deleted here.
    const QList<NSPluginStreamRequest*> requests = m_pending;
    m_pending.clear();
    for (NSPluginStreamRequest* request : requests)
        m_owner->AddNewRequest(request);
    // Called once per round after all requests are handed over, even when there were none.
    m_owner->StreamRequestTimerFired();
    m_serving = false;
}

bool NSPluginHostWndImpl::InitSetVariableDelayTimer(int playerId, CAtlString const& name, CAtlString const& value)
{
    m_held = true;
    // There is room for one variable: a second call before the timer fires replaces the first, and
    // both timers then send the later value.
    m_delayedId = playerId;
    m_delayedName = name;
    m_delayedValue = value;
    // A missing or non-numeric setting reads as 0 and so falls back to 4000 ms.
    int delay = QSettings().value(QStringLiteral("initPersistenceTimer")).toInt();
    if (delay <= 0)
        delay = kDefaultPersistenceDelay;
    QTimer::singleShot(delay, this, &NSPluginHostWndImpl::timeOutSetVariableDelayTimer);
    return true;
}

void NSPluginHostWndImpl::timeOutSetVariableDelayTimer()
{
    if (m_owner)
        m_owner->SetVariable(m_delayedId, m_delayedName, m_delayedValue);
}

void NSPluginHostWndImpl::QueueFSCommand(CAtlStringA const& command, CAtlStringA const& arguments)
{
    // The two lists are kept in step: entries at the same position belong together.
    m_commands.append(command);
    m_arguments.append(arguments);
    emit FSCommand();
}

void NSPluginHostWndImpl::DelayedFSCommand()
{
    // The first signal drains everything: with three commands queued, the first call handles all
    // three and the other two find the lists empty.
    while (!m_commands.isEmpty() && !m_arguments.isEmpty()) {
        // Taken off before the handler runs, so a nested call cannot handle the same command
        // twice.
        const CAtlStringA command = m_commands.takeFirst();
        const CAtlStringA arguments = m_arguments.takeFirst();
        if (m_owner)
            m_owner->FSCommandHandler(command, arguments);
    }
}

void NSPluginHostWndImpl::DelayedFSCommand(CAtlStringA command, CAtlStringA arguments)
{
    // Goes straight to the owner without touching the lists, so it can overtake commands still
    // queued.
    if (m_owner)
        m_owner->FSCommandHandler(command, arguments);
}
