#!/usr/bin/env python3
"""Drives the real folioset program in a large window of a screen of its own,
as a teacher with a wide board would.

  shell.py PROGRAM pagebottom   a quiet start; at the default zoom the bottom of the page is reached

The test starts its own 1920 x 1080 X server, so it does not depend on the
size of the display it was started from.
"""
import os
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile

import lesson_roundtrip
from lesson_roundtrip import MAIN_SUFFIX, Failure, check

SCREEN = (1920, 1080)
WINDOW = (1920, 1050)


def start_screen():
    """An X server of the test's own; its process and display name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten",
                               "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    check(number.isdigit(), "Xvfb did not start")
    return server, ":" + number


def lowest_ink(path):
    """The largest y of the pen strokes' points on the lesson's pages."""
    lowest = None
    with zipfile.ZipFile(path) as archive:
        for name in archive.namelist():
            if not (name.startswith("page") and name.endswith(".svg")):
                continue
            root = ElementTree.fromstring(archive.read(name))
            for element in root.iter():
                if element.tag.endswith("polyline"):
                    numbers = [float(n) for n in re.split(r"[ ,]+", element.get("points", "").strip()) if n]
                    for y in numbers[1::2]:
                        lowest = y if lowest is None else max(lowest, y)
    return lowest


def pagebottom(program, home):
    server, display_name = start_screen()
    os.environ["DISPLAY"] = display_name
    try:
        import xinput
        display = xinput.Display()
        run = lesson_roundtrip.Program(program, home)
        lesson = os.path.join(home, "bottom.folioset")
        try:
            main = lesson_roundtrip.wait_title(display, "Untitled" + MAIN_SUFFIX)
            display.resize(main[0], *WINDOW)
            time.sleep(1.5)
            lesson_roundtrip.activate(display)
            # End scrolls to the bottom of the page; the pen then draws just
            # above the view's lower edge.
            display.key("End")
            time.sleep(0.5)
            display.key("ctrl+2")
            y = WINDOW[1] - 40
            lesson_roundtrip.stroke(display, (300, y), (700, y))
            time.sleep(0.5)
            lesson_roundtrip.save_as(display, lesson)
            lesson_roundtrip.wait_title(display, "bottom" + MAIN_SUFFIX)
            display.close(main[0])
            check(run.wait_exit() == 0, "the program failed at the end")
        finally:
            run.stop()
        with open(run.log.name) as f:
            log = f.read()
        warnings = [line for line in log.splitlines() if "warning:" in line]
        check(not warnings, "the start printed warnings: %s" % warnings[:4])
        lowest = lowest_ink(lesson)
        check(lowest is not None, "no stroke was saved")
        # The 600-unit page shows only its upper 450 units or so before
        # scrolling; the stroke lies in the part below.
        check(lowest > 540, "the stroke at the view's bottom is at y %.0f: the page's bottom was not reached" % lowest)
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes({"pagebottom": pagebottom}, prefix="folioset-e2e-shell-"))
