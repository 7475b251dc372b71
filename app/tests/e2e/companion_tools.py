#!/usr/bin/env python3
"""Drives the companion programs of the real folioset program under X, as a
teacher would: the capture tool started from the main program's menu, the
screen tools and the on-screen pointer started from the tools folder as the
tools launcher starts them, and web-page objects shown through the renderer
program.

  companion_tools.py PROGRAM capture          an area, a window and the whole screen grabbed into the open lesson
  companion_tools.py PROGRAM capturealone     a capture from the command line starts the main program to paste it
  companion_tools.py PROGRAM screentools      spotlight, screen shade and magnifier: open, move, resize, close
  companion_tools.py PROGRAM pointer POSTER   pointers shown, moved and hidden on window-channel messages
  companion_tools.py PROGRAM web              a web-page object: shown, clicked, typed into, hung, killed and reloaded
  companion_tools.py PROGRAM discovery POSTER the main program, the capture tool and the pointer find each other,
                                              their server discovery kept to the test's own loopback port
"""
import functools
import http.server
import os
import signal
import socket
import struct
import subprocess
import sys
import threading
import time
import zipfile
import zlib

import lesson_roundtrip
import page_tools
import xinput
from lesson_roundtrip import MAIN_SUFFIX, Failure, check, wait_until

VIEW_MENU = (100, 10)
SNAPPER_ENTRY = (180, 188)
SNAPPER_TITLE = "Screen Snapper"
SNAPPER_CLASS = "SnapperWndClass"


def tools_folder(program):
    return os.path.join(os.path.dirname(os.path.abspath(program)), "tools")


class Tool:
    """A companion program of the tools folder, run with the test's own settings and folders."""

    def __init__(self, program, home, name, arguments=()):
        env = lesson_roundtrip.program_environment(home)
        self.log = open(os.path.join(home, "%s-%d.log" % (name.replace(" ", "_"), time.time_ns())), "w")
        self.process = subprocess.Popen([os.path.join(tools_folder(program), name), *arguments], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT, cwd=env["HOME"])

    def wait_exit(self, seconds=20):
        """The exit status; fails when the tool sat idle for the seconds."""
        return lesson_roundtrip.wait_for_end(self.process, seconds, self.process.args[0])

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


# ---- Pictures ---------------------------------------------------------------------------------


def read_png(data):
    """Rows of (r, g, b) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    check(depth == 8 and colour in (2, 6) and not interlace, "PNG of depth %d, colour type %d" % (depth, colour))
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return rows


def share_alike(first, second, tolerance=8):
    """The share of pixels of two pictures of one size that match."""
    same = total = 0
    for row_a, row_b in zip(first, second):
        for a, b in zip(row_a, row_b):
            total += 1
            same += all(abs(x - y) <= tolerance for x, y in zip(a, b))
    return same / max(total, 1)


def pictures_of(path):
    """Per page of the lesson, the pictures on it as (x, y, width, height, rows)."""
    found = []
    link = "{http://www.w3.org/1999/xlink}href"
    with zipfile.ZipFile(path) as archive:
        for root in page_tools.page_roots(path):
            found.append([(float(o.get("x")), float(o.get("y")), float(o.get("width")), float(o.get("height")),
                           read_png(archive.read(o.get(link))))
                          for o in page_tools.foreground(root) if o.tag == "image"])
    return found


# ---- Capture ----------------------------------------------------------------------------------


def start_snapper(display):
    """View > Screen Snapper Toolbar."""
    display.click(*VIEW_MENU)
    time.sleep(0.5)
    display.click(*SNAPPER_ENTRY)


# The toolbar's capture buttons and its close button, in its window (it opens
# at the screen's top-left).
AREA_BUTTON = (20, 39)
WHOLE_SCREEN_BUTTON = (55, 39)
WINDOW_BUTTON = (90, 39)
SNAPPER_CLOSE = (157, 10)
# Grabbing waits a second for the toolbar to leave the screen; the hand-over
# to the main program another.
SETTLE = 2.0


def without(rows, left, top, box):
    """The rows of a picture at (left, top) on the screen, with a screen box blanked."""
    x0, y0, x1, y1 = box
    return [[(0, 0, 0) if x0 <= left + x < x1 and y0 <= top + y < y1 else p for x, p in enumerate(row)]
            for y, row in enumerate(rows)]


def grab_into_lesson(display, button, select, toolbar):
    """One capture from the toolbar: the button, then what selects the grab."""
    display.click(toolbar[2] + button[0], toolbar[3] + button[1])
    time.sleep(SETTLE)
    select(display)
    # Grabbed, handed over and pasted onto a new page; the toolbar comes back.
    time.sleep(SETTLE + 1.5)
    display.wait_window(lambda t: t == SNAPPER_TITLE, 10)


def capture_session(display, home):
    """Ink on the page, then an area, a window and the whole screen grabbed
    from the toolbar that the View menu starts; answers what each grab showed."""
    display.key("ctrl+2")
    lesson_roundtrip.stroke(display, (120, 200), (330, 300))
    lesson_roundtrip.stroke(display, (120, 300), (330, 200))
    time.sleep(0.5)
    start_snapper(display)
    toolbar = display.wait_window(lambda t: t == SNAPPER_TITLE, 20)
    time.sleep(1.0)
    box = (toolbar[2], toolbar[3], toolbar[2] + toolbar[4], toolbar[3] + toolbar[5])
    main = display.wait_window(lambda t: t.endswith(MAIN_SUFFIX))
    seen = {}

    # An area dragged over the ink.
    area = (100, 180, 260, 140)
    seen["area"] = display.pixels(*area)
    grab_into_lesson(display, AREA_BUTTON, lambda d: lesson_roundtrip.stroke(
        d, (area[0], area[1]), (area[0] + area[2], area[1] + area[3]), 10), toolbar)

    # The main window, clicked on.
    seen["window"] = without(display.pixels(main[2], main[3], main[4], main[5]), main[2], main[3], box)
    grab_into_lesson(display, WINDOW_BUTTON, lambda d: d.click(main[2] + 400, main[3] + 400), toolbar)

    # The whole screen.
    width, height = display.screen_size()
    seen["screen"] = without(display.pixels(0, 0, width, height), 0, 0, box)
    grab_into_lesson(display, WHOLE_SCREEN_BUTTON, lambda d: None, toolbar)
    seen["box"] = box
    seen["window place"] = main[2:]

    lesson_roundtrip.activate(display)
    display.click(toolbar[2] + SNAPPER_CLOSE[0], toolbar[3] + SNAPPER_CLOSE[1])
    wait_until(lambda: SNAPPER_TITLE not in lesson_roundtrip.titles(display),
               lambda: "the capture toolbar does not close: %s" % lesson_roundtrip.titles(display))
    lesson_roundtrip.activate(display)
    return seen


def capture(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "captured.folioset")
    seen = page_tools.make_lesson(display, program, home, lesson, lambda d: capture_session(d, home))
    pages = pictures_of(lesson)
    check([len(p) for p in pages] == [0, 1, 1, 1], "pictures per page: %s" % [len(p) for p in pages])
    box = seen["box"]
    for (name, page) in (("area", 1), ("window", 2), ("screen", 3)):
        x, y, width, height, rows = pages[page][0]
        expected = seen[name]
        check((len(rows[0]), len(rows)) == (len(expected[0]), len(expected)),
              "the %s picture is %d x %d, its screen %d x %d" % (name, len(rows[0]), len(rows), len(expected[0]),
                                                                 len(expected)))
        left, top = {"area": (100, 180), "window": seen["window place"][:2], "screen": (0, 0)}[name]
        alike = share_alike(without(rows, left, top, box), expected)
        check(alike >= 0.98, "the %s picture matches its screenshot in %.1f%% of its pixels" % (name, 100 * alike))
        # Placed at its own size, or shrunk to the page's width with its shape kept.
        own = (len(rows[0]), len(rows))
        check((width, height) == own or (width == 800 and abs(height / width - own[1] / own[0]) < 0.01),
              "the %s picture of %d x %d is placed at %s x %s" % (name, own[0], own[1], width, height))


def forked_by_same_program(pid, name):
    """Whether the process's parent is a program of that name."""
    try:
        with open("/proc/%s/stat" % pid) as f:
            parent = f.read().rsplit(")", 1)[1].split()[1]
        return os.path.basename(os.readlink("/proc/%s/exe" % parent)) == name
    except (OSError, IndexError):
        return False


def programs_in(home, name):
    """(pid, arguments) of the running programs of that name started in the test's home folder."""
    own = os.path.realpath(lesson_roundtrip.environment(home)["HOME"])
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.path.basename(os.readlink("/proc/%s/exe" % entry)) != name:
                continue
            if os.path.realpath(os.readlink("/proc/%s/cwd" % entry)) != own:
                continue
            # A child the program forked to run another one (a probe at its
            # start) shows the program's name and arguments until its exec.
            if forked_by_same_program(entry, name):
                continue
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                line = f.read()
            # A process in the middle of its exec (or of its exit) shows its
            # new name before its arguments: not read yet.
            if not line:
                continue
            found.append((int(entry), line.split(b"\0")[1:-1]))
        except OSError:
            continue
    return found


def capture_alone(program, home):
    """A capture from the command line while the main program is not running:
    the capture tool starts it to paste the capture, and ends once it has."""
    tool = Tool(program, home, "Screen Snapper", ["-screen"])
    started = []
    try:
        wait_until(lambda: programs_in(home, "folioset"), lambda: "the capture tool did not start the main program", 20)
        started = programs_in(home, "folioset")
        check([b"--capture", b"--minimize"] == started[0][1], "the main program was started with %s" % started[0][1])
        # The main program answers once it has pasted; the capture tool then ends.
        check(tool.wait_exit(30) == 0, "the capture tool failed at the end")
    finally:
        tool.stop()
        for pid, _ in started or programs_in(home, "folioset"):
            # One that has ended already must not hide what went wrong.
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


# ---- Pointer ----------------------------------------------------------------------------------

POINTER_CLASS = "PointerWndClass"
# Pointer slots by colour, with the screen point where each first shows.
RED = ((153, 0, 0), (400, 300))
BLUE = ((102, 102, 255), (350, 300))
POINTER_SIZE = 48


def shows_colour(display, colour, at, size=POINTER_SIZE):
    """Whether the colour shows in the box of a pointer at the point."""
    rows = display.pixels(at[0], at[1], size, size)
    return sum(1 for row in rows for p in row if all(abs(a - b) <= 6 for a, b in zip(p, colour))) >= 20


def post_to(poster, home, class_name, *values):
    """One window message to the endpoint of the class name; whether it took it."""
    return subprocess.run([poster, class_name, *map(str, values)], env=lesson_roundtrip.environment(home),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20).returncode == 0


def post(poster, home, *values):
    """One window message to the pointer program; whether its endpoint took it."""
    return post_to(poster, home, POINTER_CLASS, *values)


def command(poster, home, colour):
    check(post(poster, home, 273, *colour), "the pointer program took no message for %s" % (colour,))
    time.sleep(0.6)


def pointer(program, home, poster):
    display = xinput.Display()
    # Started by the tools launcher's way: the wanted colour on the command line.
    tool = Tool(program, home, "pointer", ["-r153", "-g0", "-b0", "-t39321"])
    try:
        wait_until(lambda: post(poster, home, 0), lambda: "the pointer program never listens", 20)
        wait_until(lambda: shows_colour(display, *RED), lambda: "no red pointer at %s" % (RED[1],))
        # A second colour over the channel makes a second pointer at its own place.
        command(poster, home, BLUE[0])
        check(shows_colour(display, *BLUE), "no blue pointer at %s" % (BLUE[1],))
        # Dragged by its tail, the blue pointer moves without turning.
        tail = (BLUE[1][0] + 10, BLUE[1][1] + 20)
        target = (700, 620)
        lesson_roundtrip.stroke(display, tail, target, 25)
        time.sleep(0.5)
        moved = (target[0] - 10, target[1] - 20)
        check(shows_colour(display, BLUE[0], moved), "the blue pointer is not where it was dragged")
        check(not shows_colour(display, *BLUE), "the blue pointer is still at its first place")
        # The red colour again hides the red pointer, a third time shows it where it was.
        command(poster, home, RED[0])
        check(not shows_colour(display, *RED), "the red pointer is still shown")
        check(tool.process.poll() is None, "the program ended with the blue pointer still shown")
        command(poster, home, RED[0])
        check(shows_colour(display, *RED), "the red pointer does not show again")
        # A right click hides a pointer; the program goes on while one shows.
        display.click(moved[0] + 10, moved[1] + 20, 3)
        time.sleep(0.6)
        check(not shows_colour(display, BLUE[0], moved), "the right click does not hide the blue pointer")
        check(tool.process.poll() is None, "the program ended with the red pointer still shown")
        # The close message ends it at once.
        check(post(poster, home, 16), "the close message was not taken")
        check(tool.wait_exit() == 0, "the pointer program failed at the end")
        check(not shows_colour(display, *RED), "the red pointer outlives its program")

        # Hiding the only pointer ends the program.
        again = Tool(program, home, "pointer", ["-r102", "-g102", "-b255"])
        try:
            wait_until(lambda: shows_colour(display, *BLUE), lambda: "no blue pointer at a new start")
            command(poster, home, BLUE[0])
            check(again.wait_exit() == 0, "hiding its only pointer does not end the program cleanly")
        finally:
            again.stop()
    finally:
        tool.stop()


# ---- Discovery --------------------------------------------------------------------------------

# The group every program of the machine hears unless its settings say otherwise.
DISCOVERY_GROUP = ("225.1.2.34", 35000)
ANNOUNCEMENT_ID = 101
# The endpoints of the main program, the capture tool and the pointer: their
# class names and the handshakes their port records and announcements carry.
ENDPOINTS = (("FoliosetWndClass", b"FoliosetIPC0002"), (SNAPPER_CLASS, b"FoliosetIPC0003"),
             (POINTER_CLASS, b"FoliosetIPC0013"))


class Heard(threading.Thread):
    """The server announcements that reach a discovery socket, as (handshake, port)."""

    def __init__(self, sock):
        super().__init__(daemon=True)
        self.sock = sock
        self.sock.settimeout(0.2)
        self.announced = set()
        self.running = True
        self.start()

    def run(self):
        while self.running:
            try:
                data = self.sock.recv(1024)
            except socket.timeout:
                continue
            except OSError:
                return
            if len(data) == 22 and struct.unpack(">i", data[:4])[0] == ANNOUNCEMENT_ID:
                self.announced.add((data[4:19], struct.unpack(">H", data[20:22])[0]))

    def stop(self):
        self.running = False
        self.join()


def group_socket():
    """A socket that hears the group as every finder and publisher does; it sends nothing."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("", DISCOVERY_GROUP[1]))
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                    socket.inet_aton(DISCOVERY_GROUP[0]) + socket.inet_aton("127.0.0.1"))
    return sock


def port_records(home):
    """The window-message endpoints' ports recorded in the test's settings, by handshake."""
    path = os.path.join(lesson_roundtrip.environment(home)["XDG_CONFIG_HOME"], "Orvel Technologies",
                        "IPCServerPort.conf")
    found = {}
    if os.path.exists(path):
        for line in open(path).read().splitlines():
            key, _, value = line.partition("=")
            if value.isdigit() and int(value):
                found[key.encode()] = int(value)
    return found


def discovery(program, home, poster):
    """The main program, the capture tool that it starts and the pointer
    find each other over the window-message channel, while their server
    discovery reaches only the test's own port: the group that every
    program of the machine hears announces none of their servers."""
    display = xinput.Display()
    group = Heard(group_socket())
    own = Heard(lesson_roundtrip.discovery_socket(home))
    try:
        def work(display):
            start_snapper(display)
            toolbar = display.wait_window(lambda t: t == SNAPPER_TITLE, 20)
            tool = Tool(program, home, "pointer", ["-r153", "-g0", "-b0", "-t39321"])
            try:
                for name, _ in ENDPOINTS:
                    wait_until(lambda: post_to(poster, home, name, 0), lambda: "%s takes no message" % name, 20)
                records = port_records(home)
                for name, handshake in ENDPOINTS:
                    check(handshake in records, "no port recorded for %s: %s" % (name, records))
                    announced = (handshake, records[handshake])
                    wait_until(lambda: announced in own.announced or announced in group.announced,
                               lambda: "%s was announced nowhere: %s" % (name, own.announced))
                    check(announced not in group.announced, "%s was announced to the whole machine" % name)
                check(post(poster, home, 16), "the close message was not taken")
                check(tool.wait_exit() == 0, "the pointer program failed at the end")
            finally:
                tool.stop()
            display.click(toolbar[2] + SNAPPER_CLOSE[0], toolbar[3] + SNAPPER_CLOSE[1])
            wait_until(lambda: SNAPPER_TITLE not in lesson_roundtrip.titles(display),
                       lambda: "the capture toolbar does not close: %s" % lesson_roundtrip.titles(display))

        page_tools.run_on(display, program, home, None, work, "Untitled")
    finally:
        group.stop()
        group.sock.close()
        own.stop()


# ---- Screen tools -----------------------------------------------------------------------------


def white(p):
    return min(p) > 235


def black(p):
    return max(p) < 20


def pixel(display, x, y):
    return display.pixels(x, y, 1, 1)[0][0]


def spotlight_round(display, program, home):
    """The spotlight over the main window: its hole shows the page, the cover
    hides it; moved, resized and left through its menu's "Exit"."""
    beam = Tool(program, home, "Screen Beam")
    try:
        display.wait_window(lambda t: t == "Screen Beam", 20)
        time.sleep(1.0)
        # First start: an ellipse hole of 200 x 200 at (300, 300) with a blue ring.
        check(white(pixel(display, 400, 400)), "the hole does not show the page: %s" % (pixel(display, 400, 400),))
        check(black(pixel(display, 150, 150)), "the cover does not hide the page: %s" % (pixel(display, 150, 150),))
        ring = pixel(display, 400, 294)
        check(ring[2] > 200 and ring[0] < 60, "no blue ring above the hole: %s" % (ring,))
        # Dragged by the cover, the hole moves with the pointer.
        lesson_roundtrip.stroke(display, (150, 150), (250, 200), 10)
        time.sleep(0.5)
        check(white(pixel(display, 500, 450)) and black(pixel(display, 340, 400)),
              "the hole did not move: %s %s" % (pixel(display, 500, 450), pixel(display, 340, 400)))
        # Dragged by its ring's lower right, the hole grows.
        check(black(pixel(display, 640, 480)), "the page shows beside the moved hole")
        lesson_roundtrip.stroke(display, (574, 524), (634, 584), 10)
        time.sleep(0.5)
        check(white(pixel(display, 640, 480)), "the hole did not grow: %s" % (pixel(display, 640, 480),))
        # The menu beside the hole: "Shapes", then "Exit", which keeps the hole.
        display.click(250, 250, 3)
        time.sleep(0.6)
        for key in ("Down", "Down", "Return"):
            display.key(key)
        check(beam.wait_exit() == 0, "the spotlight failed at its exit")
    finally:
        beam.stop()
    # Started again, the hole is where it was left.
    beam = Tool(program, home, "Screen Beam")
    try:
        display.wait_window(lambda t: t == "Screen Beam", 20)
        time.sleep(1.0)
        check(white(pixel(display, 640, 480)) and black(pixel(display, 340, 400)),
              "the hole is not kept from the last exit")
        display.key("Escape")
        check(beam.wait_exit() == 0, "Escape does not end the spotlight")
    finally:
        beam.stop()


def shade_round(display, program, home):
    """The screen shade: covers the screen, a drag down opens it from the top,
    its close button ends it."""
    shade = Tool(program, home, "ScreenCurtain")
    try:
        window = display.wait_window(lambda t: t == "ScreenCurtain", 20)
        time.sleep(1.0)
        width, height = display.screen_size()
        grey = pixel(display, 400, 150)
        check(not white(grey) and not black(grey), "the shade does not cover the page: %s" % (grey,))
        lesson_roundtrip.stroke(display, (640, 60), (640, 360), 60)
        time.sleep(0.6)
        check(white(pixel(display, 400, 150)), "the opened shade still covers the page's top: %s"
              % (pixel(display, 400, 150),))
        check(pixel(display, 400, 550) == grey, "the shade no longer covers the page's bottom")
        window = [w for w in display.windows() if w[0] == window[0]][0]
        check(window[3] > 200 and window[3] + window[5] == height, "the shade lies at %s" % (window[2:],))
        display.click(window[2] + window[4] - 10, window[3] + 10)
        check(shade.wait_exit() == 0, "the shade's close button does not end it")
    finally:
        shade.stop()


def magnifier_round(display, program, home):
    """The magnifier: its picker, dragged over the ink, shows it twice as large in its viewer."""
    magnifier = Tool(program, home, "magnifier")
    try:
        display.wait_window(lambda t: t == "Magnifier", 20)
        time.sleep(1.0)
        found = [w for w in display.windows() if w[1] == "Magnifier"]
        pickers = [w for w in found if (w[4], w[5]) == (338, 118)]
        viewers = [w for w in found if (w[4], w[5]) == (640, 200)]
        check(pickers and viewers, "the magnifier's windows are %s" % [w[2:] for w in found])
        picker, viewer = pickers[0], viewers[0]
        width, height = display.screen_size()
        # Its top-left 640 x 200 before the screen's last column and row.
        check((viewer[2], viewer[3]) == (width - 1 - 640, height - 1 - 200), "the viewer lies at %s" % (viewer[2:4],))
        # Moved by its frame so that its opening lies over the crossed strokes.
        target = (110, 190)
        lesson_roundtrip.stroke(display, (picker[2] + 4, picker[3] + 4), (target[0] + 4, target[1] + 4), 20)
        time.sleep(1.2)
        picker = [w for w in display.windows() if w[0] == picker[0]][0]
        check((picker[2], picker[3]) == target, "the picker lies at %s" % (picker[2:4],))
        inside = display.pixels(target[0] + 9, target[1] + 9, 320, 100)
        doubled = [[row[x // 2] for x in range(640)] for row in inside for _ in (0, 1)]
        shown = display.pixels(viewer[2], viewer[3], 640, 200)
        alike = share_alike(shown, doubled, 40)
        check(alike >= 0.95, "the viewer matches the doubled opening in %.1f%% of its pixels" % (100 * alike))
        check(any(black(p) for row in shown for p in row), "the viewer shows no ink")
        # A larger viewer makes the picker's opening half its size: still twice as large.
        display.resize(viewer[0], 800, 300)
        time.sleep(1.0)
        picker = [w for w in display.windows() if w[0] == picker[0]][0]
        check((picker[4], picker[5]) == (418, 168), "for a viewer of 800 x 300 the picker is %d x %d"
              % (picker[4], picker[5]))
        display.close(viewer[0])
        check(magnifier.wait_exit() == 0, "closing the viewer does not end the magnifier")
    finally:
        magnifier.stop()


def screentools(program, home):
    display = xinput.Display()

    def session(display):
        display.key("ctrl+2")
        lesson_roundtrip.stroke(display, (120, 200), (330, 300))
        lesson_roundtrip.stroke(display, (120, 300), (330, 200))
        time.sleep(0.5)
        spotlight_round(display, program, home)
        shade_round(display, program, home)
        magnifier_round(display, program, home)
        lesson_roundtrip.activate(display)

    page_tools.make_lesson(display, program, home, os.path.join(home, "tools.folioset"), session)


# ---- Web pages --------------------------------------------------------------------------------

PAGES = {
    # One colour each, a link over all of the first to the second; the
    # second turns green at a key.
    "first.html": '<html><body style="margin:0;background:rgb(0,128,255)"><a href="second.html" '
                  'style="display:block;width:100%;height:2000px">&nbsp;</a></body></html>',
    "second.html": '<html><body style="margin:0;background:rgb(255,128,0)" '
                   'onkeydown="document.body.style.background=\'rgb(0,160,0)\'"><p>second</p></body></html>',
}
FIRST_COLOUR, SECOND_COLOUR, KEYED_COLOUR = (0, 128, 255), (255, 128, 0), (0, 160, 0)
# Inside the page of a new web-page object, and its reload button (screen points).
WEB_SPOT = (330, 320)
WEB_RELOAD = (619, 542)
# The grey of the object's error screen ("Oops, something went wrong.").
ERROR_SCREEN = (184, 184, 184)


def renderers_of(home):
    """The renderer processes of the program that runs in the test's home folder (they start in its folder)."""
    return sorted(pid for pid, _ in programs_in(home, "PageRenderer"))


class PageServer:
    """The test's pages on a loopback port of its own, until stopped."""

    def __init__(self, folder):
        for name, text in PAGES.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
        handler.log_message = lambda *args: None
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def address(self, name):
        return "http://127.0.0.1:%d/%s" % (self.server.server_address[1], name)

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def set_default_page(home, address):
    """The address a new web-page object starts at, in the user's settings of the program."""
    folder = os.path.join(lesson_roundtrip.environment(home)["XDG_CONFIG_HOME"], "Orvel Technologies")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Orvel Folioset.conf"), "a") as f:
        f.write("[Software]\nOrvel%%20Technologies\\Folioset%%20Software\\Browser\\DefaultUrl=%s\n" % address)


def web(program, home):
    display = xinput.Display()
    pages = os.path.join(home, "pages")
    os.makedirs(pages)
    server = PageServer(pages)
    try:
        set_default_page(home, server.address("first.html"))

        def session(display):
            # A new web-page object starts at the default address and shows it,
            # in a renderer of its own beside those of the side dock's web views.
            docked = renderers_of(home)
            page_tools.insert(display, "Internet Browser")
            wait_until(lambda: shows_colour(display, FIRST_COLOUR, WEB_SPOT), lambda: "the first page does not show")
            renderers = [pid for pid in renderers_of(home) if pid not in docked]
            check(len(renderers) == 1, "renderers of the web object: %s (the dock's: %s)" % (renderers, docked))
            # A click follows the link; a key reaches the page's script.
            display.click(*WEB_SPOT)
            wait_until(lambda: shows_colour(display, SECOND_COLOUR, WEB_SPOT), lambda: "the link is not followed")
            display.key("a")
            wait_until(lambda: shows_colour(display, KEYED_COLOUR, WEB_SPOT), lambda: "the key does not reach the page")
            # A renderer that hangs holds nothing up: the page next to it still takes ink.
            os.kill(renderers[0], signal.SIGSTOP)
            try:
                display.key("ctrl+2")
                started = time.time()
                lesson_roundtrip.stroke(display, (100, 565), (300, 570))
                wait_until(lambda: lesson_roundtrip.has_ink_near(display, 200, 567), lambda: "no ink beside a hung page", 5)
                check(time.time() - started < 3, "ink took %.1f s beside a hung page" % (time.time() - started))
            finally:
                os.kill(renderers[0], signal.SIGCONT)
            page_tools.select_tool(display)
            # A killed renderer: the object says so; its reload starts a new one that shows the page again.
            os.kill(renderers[0], signal.SIGKILL)
            wait_until(lambda: shows_colour(display, ERROR_SCREEN, WEB_SPOT),
                       lambda: "no error screen for a killed renderer: %s" % (pixel(display, *WEB_SPOT),))
            display.click(*WEB_RELOAD)
            wait_until(lambda: shows_colour(display, SECOND_COLOUR, WEB_SPOT), lambda: "the reload shows no page", 20)
            again = [pid for pid in renderers_of(home) if pid not in docked]
            check(len(again) == 1 and again != renderers, "renderers after the reload: %s" % again)

        page_tools.make_lesson(display, program, home, os.path.join(home, "web.folioset"), session)
    finally:
        server.stop()


MODES = {"web": web, "capture": capture, "capturealone": capture_alone, "pointer": pointer, "screentools": screentools,
         "discovery": discovery}

if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes(MODES, "folioset-e2e-tools-"))
