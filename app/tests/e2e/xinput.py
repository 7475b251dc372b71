"""Synthesised X input and screen reading for driving the real program.

Pointer and key events go through the XTest extension, as if a user moved
the mouse and typed; windows are found by their titles; the screen is read
back with XGetImage. Needs a display (run under xvfb-run).
"""
import ctypes
import ctypes.util
import time

_x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
_t = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst"))

_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
_x.XStringToKeysym.restype = ctypes.c_ulong
_x.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x.XKeysymToKeycode.restype = ctypes.c_ubyte
_x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                          ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                          ctypes.POINTER(ctypes.c_uint)]
_x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
_x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
_t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
_t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class _Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_Attributes)]


class _Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_ulong)]
_x.XGetImage.restype = ctypes.POINTER(_Image)
_x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                         ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x.XDestroyImage = None


# Windows come and go while the tree is walked; an X error about one that
# has just gone must not end the driver (Xlib's default handler exits).
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)
_x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
_x.XSetErrorHandler(ctypes.cast(_ERROR_HANDLER, ctypes.c_void_p))


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


_KEY_NAMES = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}
_CHAR_KEYS = {" ": "space", "/": "slash", ".": "period", "-": "minus", "_": "underscore", "\t": "Tab"}


class Display:
    def __init__(self, pause=0.03):
        self.d = _x.XOpenDisplay(None)
        if not self.d:
            raise RuntimeError("no X display")
        self.root = _x.XDefaultRootWindow(self.d)
        self.pause = pause
        # A key is held from its press to its release; a driver stalled in
        # between on a busy machine would have the server repeat it (a second
        # undo, say). The test's own server repeats no key.
        _x.XAutoRepeatOff(self.d)
        _x.XSync(self.d, 0)

    def _sync(self):
        _x.XSync(self.d, 0)
        time.sleep(self.pause)

    def move(self, x, y):
        _t.XTestFakeMotionEvent(self.d, -1, int(x), int(y), 0)
        self._sync()

    def button(self, down, number=1):
        _t.XTestFakeButtonEvent(self.d, number, 1 if down else 0, 0)
        self._sync()

    def click(self, x, y, number=1):
        self.move(x, y)
        self.button(True, number)
        self.button(False, number)

    def drag(self, points):
        self.move(*points[0])
        self.button(True)
        for point in points[1:]:
            self.move(*point)
        self.button(False)

    def burst(self, points, last_apart=0.0):
        """A drag sent in one go, as a busy classroom computer delivers it:
        the move to the first point, the press, every further move and the
        release leave together, with no wait between them; with last_apart,
        the last move and the release leave that many seconds after the
        rest."""
        for i, (x, y) in enumerate(points):
            if last_apart and i == len(points) - 1:
                _x.XFlush(self.d)
                time.sleep(last_apart)
            _t.XTestFakeMotionEvent(self.d, -1, int(x), int(y), 0)
            if i == 0:
                _t.XTestFakeButtonEvent(self.d, 1, 1, 0)
        _t.XTestFakeButtonEvent(self.d, 1, 0, 0)
        self._sync()

    def _code(self, name):
        return _x.XKeysymToKeycode(self.d, _x.XStringToKeysym(_KEY_NAMES.get(name.lower(), name).encode()))

    def key(self, combo):
        codes = [self._code(name) for name in combo.split("+")]
        for code in codes:
            _t.XTestFakeKeyEvent(self.d, code, 1, 0)
            self._sync()
        for code in reversed(codes):
            _t.XTestFakeKeyEvent(self.d, code, 0, 0)
            self._sync()

    def type(self, text):
        for ch in text:
            name = _CHAR_KEYS.get(ch, ch)
            self.key("shift+" + name if ch.isupper() or ch == "_" else name)

    def windows(self):
        """(id, title, x, y, width, height) of every mapped window with a title."""
        found = []
        self._walk(self.root, found)
        return found

    def _walk(self, window, found):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not _x.XQueryTree(self.d, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                             ctypes.byref(count)):
            return
        ids = [children[i] for i in range(count.value)]
        if children:
            _x.XFree(children)
        for child in ids:
            name = ctypes.c_char_p()
            attributes = _Attributes()
            if not _x.XGetWindowAttributes(self.d, child, ctypes.byref(attributes)):
                continue
            if _x.XFetchName(self.d, child, ctypes.byref(name)) and name.value is not None:
                if attributes.map_state == 2:
                    found.append((child, name.value.decode("utf-8", "replace"), attributes.x, attributes.y,
                                  attributes.width, attributes.height))
                _x.XFree(name)
            if window == self.root:
                self._walk(child, found)

    def has_keys(self, window_id):
        """Whether key presses go to the window now: it or a window inside
        it holds the input focus."""
        focus, revert = ctypes.c_ulong(), ctypes.c_int()
        _x.XGetInputFocus(self.d, ctypes.byref(focus), ctypes.byref(revert))
        window = focus.value
        while window and window != self.root:
            if window == window_id:
                return True
            root, parent = ctypes.c_ulong(), ctypes.c_ulong()
            children = ctypes.POINTER(ctypes.c_ulong)()
            count = ctypes.c_uint()
            if not _x.XQueryTree(self.d, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                                 ctypes.byref(count)):
                return False
            if children:
                _x.XFree(children)
            window = parent.value
        return False

    def screen_size(self):
        attributes = _Attributes()
        _x.XGetWindowAttributes(self.d, self.root, ctypes.byref(attributes))
        return attributes.width, attributes.height

    def wait_window(self, test, seconds=30):
        deadline = time.time() + seconds
        while time.time() < deadline:
            for window in self.windows():
                if test(window[1]):
                    return window
            time.sleep(0.2)
        raise TimeoutError("no window: %s" % [w[1] for w in self.windows()])

    def close(self, window_id):
        """Asks the window to close, as a window manager's close button does."""
        protocols = _x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        delete = _x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        event = ClientMessage()
        event.type = 33
        event.window = window_id
        event.message_type = protocols
        event.format = 32
        event.data[0] = delete
        _x.XSendEvent(self.d, window_id, 0, 0, ctypes.byref(event))
        self._sync()

    def resize(self, window_id, width, height):
        """Resizes a window, as a window manager does when its frame is dragged."""
        _x.XResizeWindow(self.d, window_id, width, height)
        self._sync()

    def origin(self, window_id):
        """Where the window's top-left corner lies on the screen, inside the
        frame a window manager may have put around it."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        _x.XTranslateCoordinates(self.d, window_id, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                 ctypes.byref(child))
        return x.value, y.value

    def pixels(self, x, y, width, height):
        """Rows of (r, g, b) of a screen rectangle."""
        image = _x.XGetImage(self.d, self.root, x, y, width, height, 0xFFFFFFFF, 2).contents
        raw = ctypes.string_at(image.data, image.bytes_per_line * height)
        rows = []
        for row in range(height):
            start = row * image.bytes_per_line
            rows.append([(raw[start + 4 * i + 2], raw[start + 4 * i + 1], raw[start + 4 * i])
                         for i in range(width)])
        return rows
