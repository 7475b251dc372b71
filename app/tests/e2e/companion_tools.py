#!/usr/bin/env python3
"""Drives the companion programs of the real folioset program under X, as a
teacher would: the capture tool started from the main program's menu, the
screen tools and the on-screen pointer started from the tools folder as the
tools launcher starts them.

  companion_tools.py PROGRAM capture          an area, a window and the whole screen grabbed into the open lesson
  companion_tools.py PROGRAM screentools      spotlight, screen shade and magnifier: open, move, resize, close
  companion_tools.py PROGRAM pointer POSTER   pointers shown, moved and hidden on window-channel messages
"""
import os
import struct
import subprocess
import sys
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


def tools_folder(program):
    return os.path.join(os.path.dirname(os.path.abspath(program)), "tools")


class Tool:
    """A companion program of the tools folder, run with the test's own settings and folders."""

    def __init__(self, program, home, name, arguments=()):
        env = lesson_roundtrip.environment(home)
        self.log = open(os.path.join(home, "%s-%d.log" % (name.replace(" ", "_"), time.time_ns())), "w")
        self.process = subprocess.Popen([os.path.join(tools_folder(program), name), *arguments], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT, cwd=env["HOME"])

    def wait_exit(self, seconds=20):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end" % self.process.args[0])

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


# ---- Pointer ----------------------------------------------------------------------------------


def pointer(program, home, poster):
    raise Failure("not yet")


def screentools(program, home):
    raise Failure("not yet")


MODES = {"capture": capture, "pointer": pointer, "screentools": screentools}

if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes(MODES, "folioset-e2e-tools-"))
