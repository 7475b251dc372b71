#!/usr/bin/env python3
"""Drives the real folioset program under X through its measuring tools,
media inserts and response questions, as a teacher would, and checks the
saved lessons from outside.

  page_tools.py PROGRAM tools    ruler, protractor, compass and set square: draw, turn, move, remove, keep
  page_tools.py PROGRAM media    pictures, videos, Flash movies and sounds from files, web pages and links
  page_tools.py PROGRAM drags    pictures dragged in few large steps or many small ones, or in bursts,
                                 follow the pointer
  page_tools.py PROGRAM questions MAKER
                                 a lesson of questions (written by MAKER) shown, saved as, reopened, saved
"""
import glob
import math
import os
import shutil
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile
import zlib

import lesson_roundtrip
import xinput
from lesson_roundtrip import MAIN_SUFFIX, Failure, Program, check

# The page of a first-start window: page point (0, 0) lies at the view's
# top-left corner, drawn at this zoom.
PAGE_ORIGIN = (1, 88)
ZOOM = 0.896
FILE_MENU = (16, 10)
INSERT_MENU = (149, 10)
# Entries of the Insert menu, in order (separators are skipped by the keys).
INSERT_ENTRIES = ["Blank Page", "Picture File...", "Flash File...", "Video File...", "Gallery Item File...",
                  "Link...", "Sound...", "Table", "Internet Browser", "Ruler", "Protractor",
                  "Geodreieck Protractor", "Compass"]


def screen(x, y):
    """The screen point of a page point."""
    return PAGE_ORIGIN[0] + x * ZOOM, PAGE_ORIGIN[1] + y * ZOOM


def page_stroke(display, points, steps=12):
    """A drag through page points, each leg cut into steps."""
    path = [screen(*points[0])]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        path += [screen(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps) for i in range(1, steps + 1)]
    display.drag(path)
    time.sleep(0.3)


def around(centre, radius, start, end, step=5):
    """Page points on a circle, angles in degrees clockwise on the page."""
    count = max(1, int(abs(end - start) / step))
    return [(centre[0] + radius * math.cos(math.radians(start + (end - start) * i / count)),
             centre[1] + radius * math.sin(math.radians(start + (end - start) * i / count))) for i in range(count + 1)]


def insert(display, entry):
    display.click(*INSERT_MENU)
    time.sleep(0.4)
    for _ in range(INSERT_ENTRIES.index(entry) + 1):
        display.key("Down")
    display.key("Return")
    time.sleep(0.8)


def select_tool(display):
    display.key("ctrl+1")
    time.sleep(0.2)


def pen(display):
    display.key("ctrl+2")
    time.sleep(0.2)


def page_roots(path):
    """Page file name -> parsed page, in page order."""
    with zipfile.ZipFile(path) as archive:
        names = sorted((n for n in archive.namelist() if n.startswith("page") and n.endswith(".svg")),
                       key=lambda n: int(n[4:-4]))
        return [ElementTree.fromstring(archive.read(n)) for n in names]


def foreground(root):
    return [child for group in root.iter("g") if group.get("class") == "foreground" for child in group]


def rotation(element):
    """(angle, cx, cy) of an element's rotate transform."""
    text = element.get("transform", "rotate(0,0,0)")
    return tuple(float(v) for v in text[text.index("(") + 1:text.index(")")].split(","))


def points_of(polyline):
    return [tuple(float(v) for v in pair.split(",")) for pair in polyline.get("points").split()]


def distance_to_line(point, through, angle):
    """Distance of a point from the line through a point at an angle (degrees)."""
    dx, dy = point[0] - through[0], point[1] - through[1]
    a = math.radians(angle)
    return abs(-dx * math.sin(a) + dy * math.cos(a))


def one(objects, tag):
    found = [o for o in objects if o.tag == tag]
    check(len(found) == 1, "expected one %s, found %s" % (tag, [o.tag for o in objects]))
    return found[0]


def near(value, expected, tolerance, what):
    check(abs(value - expected) <= tolerance, "%s is %.2f, expected %.2f" % (what, value, expected))


def painted(display, x, y, size=15):
    """Whether anything but the white page shows around a page point."""
    left, top = (int(v) - size // 2 for v in screen(x, y))
    return any(sum(p) < 3 * 235 for row in display.pixels(left, top, size, size) for p in row)


def ask_save_as(display, from_menu=False):
    """Ctrl+S on a new lesson, or File > Save As...: either brings up the
    Save As dialog."""
    if from_menu:
        display.click(*FILE_MENU)
        time.sleep(0.4)
        for _ in range(4):
            display.key("Down")
        display.key("Return")
    else:
        display.key("ctrl+s")


def save_as(display, path, from_menu=False):
    """Save As through the file dialog (opened by Ctrl+S on a new lesson, or
    by File > Save As...), typing once the dialog has settled: keys typed
    while it still lays itself out may miss its name field."""
    ask_save_as(display, from_menu)
    dialog = lesson_roundtrip.wait_other_window(display, set())
    time.sleep(1.0)
    lesson_roundtrip.enter_file_name(display, dialog, path)
    lesson_roundtrip.wait_until(lambda: os.path.exists(path) and dialog[1] not in lesson_roundtrip.titles(display),
                                lambda: "nothing saved at %s (windows %s)" % (path, lesson_roundtrip.titles(display)),
                                20)


def run_on(display, program, home, lesson, work, title=None):
    """The program, started with the lesson (none: a new one), does the work
    once its window shows, is closed and must end cleanly; answers what the
    work answers."""
    run = Program(program, home, [lesson] if lesson else [])
    try:
        main = lesson_roundtrip.wait_title(display, (title or lesson_title(lesson)) + MAIN_SUFFIX)
        time.sleep(1.5)
        lesson_roundtrip.activate(display)
        result = work(display)
        display.close(main[0])
        check(run.wait_exit() == 0, "the program failed at the end")
    except BaseException:
        keep_screen(home)
        raise
    finally:
        run.stop()
    return result


def lesson_title(path):
    return os.path.basename(path)[:-len(".folioset")]


def make_lesson(display, program, home, lesson, session):
    """A first start that runs the session on a new lesson, saves it at the
    path and quits; answers what the session noted."""
    def work(display):
        noted = session(display)
        save_as(display, lesson)
        lesson_roundtrip.wait_title(display, lesson_title(lesson) + MAIN_SUFFIX)
        return noted

    return run_on(display, program, home, None, work, "Untitled")


def new_page(display):
    display.key("ctrl+m")
    time.sleep(0.6)


def tools_session(display):
    """Works every tool on a page of its own; returns what the checks need."""
    # Page 1, the ruler (placed with its top-left at (80, 80), 465 x 60,
    # turning about its zero mark on the top edge).
    insert(display, "Ruler")
    pen(display)
    # A wobbly stroke begun on the top edge is drawn along it.
    page_stroke(display, [(170, 82), (260, 90), (360, 74), (460, 88)])
    # Turned by 30 degrees from the end of its upper scale band.
    select_tool(display)
    pivot = (87.5, 80.0)
    page_stroke(display, around(pivot, 420, 1.5, 31.5, 3))
    # A stroke begun on the turned top edge follows the turned edge.
    pen(display)
    start = (pivot[0] + 250 * math.cos(math.radians(30)), pivot[1] + 250 * math.sin(math.radians(30)))
    page_stroke(display, [(start[0], start[1] + 2), (start[0] - 120, start[1] - 40), (start[0] - 200, start[1] - 100)])
    # Moved by its body, between its edges near its far end (clear of the
    # second stroke's box).
    select_tool(display)
    body = (pivot[0] + 400 * math.cos(math.radians(30)) - 30 * math.sin(math.radians(30)),
            pivot[1] + 400 * math.sin(math.radians(30)) + 30 * math.cos(math.radians(30)))
    page_stroke(display, [body, (body[0] + 60, body[1] + 100)])
    # Removed with the Delete key once a click selects it, back with one undo.
    display.click(*screen(body[0] + 60, body[1] + 100))
    time.sleep(0.4)
    display.key("Delete")
    time.sleep(0.5)
    removed = painted(display, body[0] + 60, body[1] + 100)
    display.key("ctrl+z")
    time.sleep(0.5)
    restored = painted(display, body[0] + 60, body[1] + 100)
    session = {"ruler moved": (60, 100), "ruler removed shows ink": removed, "ruler restored shows ink": restored}

    # Page 2, the protractor: a half disc of radius 200 about (280, 280).
    new_page(display)
    insert(display, "Protractor")
    select_tool(display)
    centre = (280, 280)
    # A click on the inner disc shows the arms; the second arm's knob, at
    # the end of the baseline, is dragged up to 60 degrees.
    display.click(*screen(centre[0], centre[1] - 50))
    time.sleep(0.5)
    page_stroke(display, around(centre, 208, 0, -60), 4)
    # The arrow beside the baseline's end copies the marked angle.
    display.click(*screen(centre[0] + 220, centre[1] + 20))
    time.sleep(0.5)
    # Turned by 40 degrees from its outer ring, then moved by its disc.
    page_stroke(display, around(centre, 180, -45, -5), 4)
    grip = (centre[0] + 60 * math.cos(math.radians(-50)), centre[1] + 60 * math.sin(math.radians(-50)))
    page_stroke(display, [grip, (grip[0] + 100, grip[1] + 80)])
    session["protractor moved"] = (100, 80)

    # Page 3, the compass, closed, its needle at (360, 320). Opened by its
    # pen leg, it draws a quarter circle from its pencil with the pen.
    new_page(display)
    insert(display, "Compass")
    select_tool(display)
    needle = (360, 320)
    page_stroke(display, [(369, 240), (440, 250), (501, 259)])
    pen(display)
    page_stroke(display, [(539, 312)] + around(needle, 183, -2, 90, 4), 3)
    # Moved by its handle, which now lies right of the needle.
    select_tool(display)
    page_stroke(display, [(487, 413), (337, 313)])
    session["compass moved"] = (-150, -100)

    # Page 4, the set square, its hypotenuse from (80, 300) to (520, 300).
    new_page(display)
    insert(display, "Geodreieck Protractor")
    # Nothing of it shows below its hypotenuse (its angle numbers once hung there).
    time.sleep(0.5)
    session["set square draws below its edge"] = painted(display, 194, 362) or painted(display, 386, 342)
    pen(display)
    page_stroke(display, [(200, 304), (300, 290), (420, 310)])
    # Turned by 25 degrees from its body outside the rings (no ink), then
    # moved by its inner disc.
    pivot = (300, 300)
    page_stroke(display, around(pivot, math.hypot(150, 30), 180 + math.degrees(math.atan2(30, 150)),
                                205 + math.degrees(math.atan2(30, 150)), 4))
    select_tool(display)
    page_stroke(display, [(300, 240), (360, 200)])
    session["set square moved"] = (60, -40)
    return session


def check_moved(element, before, drag, what):
    """Moved along the drag, by most of it: the first steps of a drag go to
    telling it from a click."""
    dx, dy = float(element.get("pointx")) - before[0], float(element.get("pointy")) - before[1]
    share = (dx * drag[0] + dy * drag[1]) / (drag[0] ** 2 + drag[1] ** 2)
    across = abs(dx * drag[1] - dy * drag[0]) / math.hypot(*drag)
    check(0.6 <= share <= 1.02 and across < 8, "%s moved by (%.1f, %.1f) for a drag of %s" % (what, dx, dy, drag))


def check_ruler(objects, session):
    ruler = one(objects, "ruler")
    strokes = [o for o in objects if o.tag == "polyline"]
    check(len(strokes) == 2, "page 1 holds %s" % [o.tag for o in objects])
    angle, cx, cy = rotation(ruler)
    near(angle, 30, 1.5, "the ruler's turn")
    moved = session["ruler moved"]
    check_moved(ruler, (80, 80), session["ruler moved"], "the ruler")
    first, second = (points_of(s) for s in strokes)
    check(len(first) > 5 and all(abs(y - 80) < 0.01 for _, y in first),
          "the first stroke leaves the top edge: %s" % first[:5])
    check(max(x for x, _ in first) - min(x for x, _ in first) > 250, "the first stroke is short: %s" % first)
    far = max(distance_to_line(p, (87.5, 80), angle) for p in second)
    check(len(second) > 5 and far < 0.05, "the second stroke leaves the turned edge by %.2f" % far)
    check(not session["ruler removed shows ink"], "the deleted ruler is still shown")
    check(session["ruler restored shows ink"], "undo does not bring the deleted ruler back")


def check_protractor(objects, session):
    protractor = one(objects, "protractor")
    near(rotation(protractor)[0], 40, 1.5, "the protractor's turn")
    check_moved(protractor, (80, 80), session["protractor moved"], "the protractor")
    # The copy of the marked angle: both arms, the arc between them and a
    # label of the angle at its full size.
    copy = one(objects, "g")
    kinds = sorted(child.tag for child in copy)
    check(kinds == ["arc", "line", "line", "text"], "the copied angle holds %s" % kinds)
    near(float(copy.find("arc").get("sweep-angle")), 60, 0.01, "the copied angle")
    label = copy.find("text")
    check("".join(label.itertext()) == "60\u00b0", "the copied angle reads %r" % "".join(label.itertext()))
    scale = label.get("transform").split("scale(")[1]
    check(abs(float(scale.split(",")[0]) - 1) < 0.05, "the angle's label is drawn at scale %s" % scale)


def check_compass(objects, session):
    compass = one(objects, "compass")
    arc = one(objects, "arc")
    opened = float(compass.get("separation-angle"))
    check(20 <= opened <= 60, "the compass opened to %s degrees" % opened)
    radius = 280 * math.sin(math.radians(opened))
    # The arc lies on the circle about the needle through the pencil.
    near(float(arc.get("ellipsRectX")) + radius, 360, 0.5, "the arc's centre x")
    near(float(arc.get("ellipsRectY")) + radius, 320, 0.5, "the arc's centre y")
    near(float(arc.get("ellipsRectWidth")), 2 * radius, 0.5, "the arc's diameter")
    near(float(arc.get("sweep-angle")), 90, 4, "the arc's sweep")
    # Drawing turned the compass with the pencil.
    near(rotation(compass)[0], float(arc.get("sweep-angle")), 2.5, "the compass's turn")
    check_moved(compass, (80, 80), session["compass moved"], "the compass")
    check(compass.get("stroke", "").startswith("#"), "the compass keeps the colour of its pencil")


def check_set_square(objects, session):
    square = one(objects, "geodreieck")
    check(not session["set square draws below its edge"], "the set square draws below its hypotenuse")
    stroke = one(objects, "polyline")
    points = points_of(stroke)
    check(len(points) > 5 and all(abs(y - 300) < 0.01 for _, y in points),
          "the stroke leaves the hypotenuse: %s" % points[:5])
    near(rotation(square)[0], 25, 1.5, "the set square's turn")
    check_moved(square, (80, 80), session["set square moved"], "the set square")


def check_with_outside_readers(path, folder):
    """The lesson's graph parses with rapper and its pages with xmllint."""
    os.makedirs(folder)
    with zipfile.ZipFile(path) as archive:
        names = [n for n in archive.namelist() if n == "metadata.rdf" or (n.startswith("page") and n.endswith(".svg"))]
        archive.extractall(folder, names)
    for tool in ("rapper", "xmllint"):
        check(shutil.which(tool) is not None, "%s is not installed (scripts/install-deps.sh installs it)" % tool)
    check("metadata.rdf" in names, "the lesson has no metadata.rdf")
    rapper = subprocess.run(["rapper", "-q", "-i", "rdfxml", "-c", os.path.join(folder, "metadata.rdf")],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    check(rapper.returncode == 0, "rapper refuses metadata.rdf: %s" % rapper.stdout)
    pages = [os.path.join(folder, n) for n in names if n != "metadata.rdf"]
    xmllint = subprocess.run(["xmllint", "--noout", *pages], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True)
    check(xmllint.returncode == 0, "xmllint refuses the pages: %s" % xmllint.stdout)


TOOL_TAGS = {"ruler", "protractor", "compass", "geodreieck"}


def tool_state(path):
    """Per page, each tool's element with its attributes but its identity."""
    return [sorted((o.tag, sorted((k, v) for k, v in o.attrib.items() if not k.endswith("id")))
                   for o in foreground(root) if o.tag in TOOL_TAGS) for root in page_roots(path)]


def tools(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "tools.folioset")
    session = make_lesson(display, program, home, lesson, tools_session)
    pages = [foreground(root) for root in page_roots(lesson)]
    check(len(pages) == 4, "the lesson has %d pages" % len(pages))
    for check_page, objects in zip((check_ruler, check_protractor, check_compass, check_set_square), pages):
        check_page(objects, session)

    # Opened again, the tools are shown where they were left, and a save
    # without changes keeps every one of them as it was.
    before = tool_state(lesson)
    def reopened(display):
        ruler = one(pages[0], "ruler")
        x, y = float(ruler.get("pointx")), float(ruler.get("pointy"))
        check(painted(display, x + 200, y + 140), "the reopened ruler is not shown")
        display.key("ctrl+s")
        time.sleep(1.5)

    run_on(display, program, home, lesson, reopened)
    after = tool_state(lesson)
    check(after == before, "saved again, the tools changed:\n%s\n%s" % (before, after))
    check_with_outside_readers(lesson, os.path.join(home, "unpacked"))


def make_media(folder):
    """A picture, a video, a Flash movie and a sound of the test's own."""
    paths = {name: os.path.join(folder, name) for name in ("picture.png", "clip.flv", "movie.swf", "tone.mp3")}
    ffmpeg = shutil.which("ffmpeg")
    check(ffmpeg is not None, "ffmpeg is not installed (scripts/install-deps.sh installs it)")
    for arguments in (["-f", "lavfi", "-i", "testsrc=size=160x120", "-frames:v", "1", paths["picture.png"]],
                      ["-f", "lavfi", "-i", "testsrc=duration=2:size=320x240:rate=10", "-c:v", "flv1",
                       paths["clip.flv"]],
                      ["-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:a", "libmp3lame", paths["tone.mp3"]]):
        subprocess.run([ffmpeg, "-v", "error", "-y", *arguments], check=True)
    # The smallest movie: a header with an empty frame rectangle, one frame, the end tag.
    body = bytes([0x00, 0x00, 0x0C]) + struct.pack("<H", 1) + bytes([0, 0])
    with open(paths["movie.swf"], "wb") as f:
        f.write(b"FWS" + bytes([10]) + struct.pack("<I", 8 + len(body)) + body)
    return paths


def wait_dialog(display, what, known=frozenset(), seconds=20):
    try:
        return lesson_roundtrip.wait_other_window(display, set(known), seconds)
    except TimeoutError:
        raise Failure("no %s (windows %s)" % (what, lesson_roundtrip.titles(display)))


def choose_file(display, entry, path):
    """An Insert entry whose file dialog is given the path."""
    insert(display, entry)
    wait_dialog(display, "file dialog for " + entry)
    time.sleep(1.0)
    display.key("ctrl+a")
    display.type(path)
    display.key("Return")
    time.sleep(2)


def deselect(display):
    display.click(*screen(700, 560))
    time.sleep(0.3)


def colours_near(display, x, y, size=41):
    """How many clearly different colours show around a page point."""
    left, top = (int(v) - size // 2 for v in screen(x, y))
    return len({tuple(c // 64 for c in p) for row in display.pixels(left, top, size, size) for p in row})


def media_session(display, files):
    shown = {}
    # The picture lands at the page's top-left at its own size (160 x 120).
    choose_file(display, "Picture File...", files["picture.png"])
    shown["picture"] = colours_near(display, 80, 60)
    deselect(display)
    # Without a Flash player a video says so, then shows its stand-in
    # picture; a Flash movie shows the same stand-in.
    new_page(display)
    insert(display, "Video File...")
    wait_dialog(display, "file dialog for videos")
    time.sleep(1.0)
    display.key("ctrl+a")
    display.type(files["clip.flv"])
    display.key("Return")
    message = wait_dialog(display, "message about the missing Flash player", {"Insert Video File"})
    display.key("Return")
    time.sleep(1)
    shown["video message"] = message[1]
    shown["video"] = painted(display, 150, 112)
    deselect(display)
    new_page(display)
    choose_file(display, "Flash File...", files["movie.swf"])
    shown["flash"] = painted(display, 32, 32)
    deselect(display)
    # A web page object shows its frame and controls; the link dialog with
    # nothing selected puts a link on the page, shown as its address.
    new_page(display)
    insert(display, "Internet Browser")
    time.sleep(1)
    shown["browser"] = painted(display, 70, 520) and painted(display, 400, 526)
    insert(display, "Link...")
    dialog = wait_dialog(display, "link dialog")
    time.sleep(0.5)
    # The address field, right of the link kinds.
    display.click(dialog[2] + 480, dialog[3] + 62)
    display.type(LINK.split("//")[1])
    display.key("Return")
    time.sleep(1)
    shown["link"] = lesson_roundtrip.has_ink_near(display, *map(int, screen(150, 20)), 31)
    lesson_roundtrip.activate(display)
    # With nothing selected the sound dialog puts a sound on the page: its
    # name with the corner icon that plays it.
    new_page(display)
    deselect(display)
    insert(display, "Sound...")
    wait_dialog(display, "sound dialog")
    time.sleep(0.5)
    display.type(files["tone.mp3"])
    display.key("Return")
    time.sleep(1.5)
    shown["sound"] = lesson_roundtrip.has_ink_near(display, *map(int, screen(50, 20)), 31)
    # Its corner icon plays it where a sound back end is installed; without
    # one the program says the sound cannot be played, and goes on.
    deselect(display)
    display.click(*screen(20, 45))
    if have_phonon_backend():
        time.sleep(1)
        shown["sound message"] = "Orvel Folioset"
    else:
        shown["sound message"] = wait_dialog(display, "message that the sound cannot play", seconds=10)[1]
        display.key("Return")
        time.sleep(0.5)
    lesson_roundtrip.activate(display)
    return shown


def have_phonon_backend():
    """Whether a Phonon back end is installed where Qt looks for it."""
    return bool(glob.glob("/usr/lib/*/qt5/plugins/phonon4qt5_backend/*.so"))


LINK = "http://127.0.0.1/lesson.html"


def media(program, home):
    display = xinput.Display()
    files = make_media(home)
    lesson = os.path.join(home, "media.folioset")
    shown = make_lesson(display, program, home, lesson, lambda d: media_session(d, files))
    check(shown["picture"] >= 6, "the picture does not show (%d colours)" % shown["picture"])
    check("Orvel Folioset" == shown["video message"], "the video said nothing: %s" % shown["video message"])
    check("Orvel Folioset" == shown["sound message"], "the sound said nothing: %s" % shown["sound message"])
    shows = ("video", "flash", "browser", "link", "sound")
    check(all(shown[k] for k in shows), "not shown: %s" % [k for k in shows if not shown[k]])
    pages = [foreground(root) for root in page_roots(lesson)]
    check([[o.tag for o in objects] for objects in pages] == [["image"], ["video"], ["flash"], ["g", "text"], ["text"]],
          "the pages hold %s" % [[o.tag for o in objects] for objects in pages])
    link = "{http://www.w3.org/1999/xlink}href"
    with zipfile.ZipFile(lesson) as archive:
        for objects, name in zip(pages, ("picture.png", "clip.flv", "movie.swf")):
            stored = archive.read(objects[0].get(link))
            with open(files[name], "rb") as f:
                check(stored == f.read(), "%s is not kept as it was" % name)
    # Opened again, the picture shows where it was.
    again = Program(program, home, [lesson])
    try:
        # Loading the video's page may say again that Flash is missing.
        deadline = time.time() + 30
        while "media" + MAIN_SUFFIX not in lesson_roundtrip.titles(display) and time.time() < deadline:
            if "Orvel Folioset" in lesson_roundtrip.titles(display):
                lesson_roundtrip.activate(display)
                display.key("Return")
            time.sleep(0.5)
        main = lesson_roundtrip.wait_title(display, "media" + MAIN_SUFFIX, 5)
        time.sleep(1.5)
        colours = colours_near(display, 80, 60)
        display.close(main[0])
        check(again.wait_exit() == 0, "the reopened program failed at the end")
    except BaseException:
        keep_screen(home)
        raise
    finally:
        again.stop()
    check(colours >= 6, "the reopened picture does not show (%d colours)" % colours)
    web, link_text = pages[3]
    check(web.get("class") == "url" and web.find("image") is not None, "the web object holds %s" % web.attrib)
    check(link_text.get("shortcut") == LINK and "".join(link_text.itertext()) == LINK,
          "the link holds %s" % link_text.attrib)
    check_with_outside_readers(lesson, os.path.join(home, "unpacked"))
    sound = pages[4][0]
    check("".join(sound.itertext()) == "tone" and sound.get("soundlaunch") == "0",
          "the sound object holds %s" % sound.attrib)
    with zipfile.ZipFile(lesson) as archive, open(files["tone.mp3"], "rb") as f:
        check(archive.read(sound.get("soundtoken")) == f.read(), "the sound is not kept as it was")


# Drags: a picture follows the pointer the whole way from where it was
# pressed, however few and large the steps (a quick drag is two steps of 100
# pixels), whether it was selected first or not. Also when the steps come
# in one burst, as a busy classroom computer sends them (the press, jumps of
# 126 pixels and the release with no wait between them), drag after drag.
DRAGS = [(2, False), (2, True), (1, False), (40, True)]
DRAG_LENGTH = 200  # screen pixels, to the right
# The jumps of each burst drag in a row on one picture, and whether it was
# selected first.
BURSTS = [([3, 1], False), ([1, 1, 1], False), ([2, 2], True)]
BURST_JUMP = 126


def picture_to_drag(display, files, first, selected_first):
    """A picture on a page of its own (the first one shown, or a new one),
    selected first or not; answers the screen point to drag it by."""
    if not first:
        new_page(display)
    # The picture lands at the page's top-left (160 x 120).
    choose_file(display, "Picture File...", files["picture.png"])
    deselect(display)
    x, y = screen(80, 60)
    if selected_first:
        display.click(x, y)
        # Longer than a double click takes, so that the press below is one.
        time.sleep(1.2)
    return x, y


def drags_session(display, files):
    select_tool(display)
    for page, (steps, selected_first) in enumerate(DRAGS):
        x, y = picture_to_drag(display, files, page == 0, selected_first)
        display.drag([(x, y)] + [(x + DRAG_LENGTH * i / steps, y) for i in range(1, steps + 1)])
        time.sleep(0.8)
    for jumps, selected_first in BURSTS:
        x, y = picture_to_drag(display, files, False, selected_first)
        for count in jumps:
            display.burst([(x + BURST_JUMP * i, y) for i in range(count + 1)])
            x += BURST_JUMP * count
            time.sleep(0.8)


def drags(program, home):
    display = xinput.Display()
    files = make_media(home)
    lesson = os.path.join(home, "drags.folioset")
    make_lesson(display, program, home, lesson, lambda d: drags_session(d, files))
    pages = [foreground(root) for root in page_roots(lesson)]
    check([[o.tag for o in objects] for objects in pages] == [["image"]] * (len(DRAGS) + len(BURSTS)),
          "the pages hold %s" % [[o.tag for o in objects] for objects in pages])
    # Page units are screen pixels over the zoom; positions are kept whole.
    expected = DRAG_LENGTH / ZOOM
    for objects, (steps, selected_first) in zip(pages, DRAGS):
        picture = objects[0]
        what = "the %s picture dragged in %d step(s)" % ("selected" if selected_first else "unselected", steps)
        near(float(picture.get("x")), expected, 1.5, what + ": its x")
        near(float(picture.get("y")), 0, 1.5, what + ": its y")
    for objects, (jumps, selected_first) in zip(pages[len(DRAGS):], BURSTS):
        picture = objects[0]
        what = "the %s picture dragged in bursts of %s jump(s)" % ("selected" if selected_first else "unselected",
                                                                    jumps)
        near(float(picture.get("x")), BURST_JUMP * sum(jumps) / ZOOM, 1.5 * len(jumps), what + ": its x")
        near(float(picture.get("y")), 0, 1.5, what + ": its y")


# Response questions.  No command of the program inserts a question yet, so
# the lesson comes from a small maker that builds them through the document's
# own question creation and save; the program then shows, saves and reopens it.
TALLIX = "http://schemas.orvel.com/tallix/"
QUESTIONS = [
    {"format": "choice", "labelstyle": "upper-alpha", "correct": "2", "text": "Which river flows through Paris?",
     "choices": [("1", "A", "The Thames"), ("2", "B", "The Seine"), ("3", "C", "The Danube")]},
    {"format": "short-answer", "labelstyle": "", "correct": "Rome", "text": "Name the capital of Italy.",
     "choices": []},
]


def text_of(element):
    return "".join(element.itertext()).strip()


def questions_of(path):
    """Per page: its identity, and its question as the page file keeps it."""
    found = []
    for root in page_roots(path):
        objects = foreground(root)
        questions = [o for o in objects if o.get("class") == "question"]
        check(len(questions) == 1, "a page holds %d questions" % len(questions))
        kept = questions[0].find("votemetadata/questiontext")
        check(kept is not None, "the question keeps no question XML")
        choices = []
        for choice in (o for o in objects if o.get("class") == "questionchoice"):
            label = choice.find("votemetadata/choicetext").get("label")
            shown = [text_of(t) for t in choice.findall("text")]
            choices.append((label, *shown, choice.get("{http://www.w3.org/XML/1998/namespace}id")))
        found.append({"page": root.get("{http://www.w3.org/XML/1998/namespace}id"),
                      "format": kept.get("format"), "labelstyle": kept.get("labelstyle"),
                      "correct": kept.get("correct"), "text": text_of(questions[0].findall("text")[-1]),
                      "choices": choices,
                      "answer box": any(o.get("class") == "shortanswer" for o in objects)})
    return found


def without_ids(questions):
    return [{k: ([c[:3] for c in v] if k == "choices" else v) for k, v in q.items() if k != "page"}
            for q in questions]


def triples(path, folder):
    """The lesson's metadata.rdf as (subject, predicate, object) through rapper."""
    os.makedirs(folder, exist_ok=True)
    with zipfile.ZipFile(path) as archive:
        archive.extract("metadata.rdf", folder)
    out = subprocess.run(["rapper", "-q", "-i", "rdfxml", "-o", "ntriples", os.path.join(folder, "metadata.rdf")],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    check(out.returncode == 0, "rapper refuses metadata.rdf: %s" % out.stderr)
    graph = set()
    for line in out.stdout.splitlines():
        subject, predicate, rest = line.split(" ", 2)
        graph.add((subject, predicate.strip("<>"), rest.rstrip(" .").strip('"<>')))
    return graph


def check_question_triples(path, folder):
    """Each question page is a question of its format, its answer the
    correct choice's value or the expected text, each choice a choice."""
    graph = triples(path, folder)

    def values(subject, predicate):
        return {o for s, p, o in graph if s == subject and p == TALLIX + predicate}

    for question in questions_of(path):
        page = "<urn:folioset:%s>" % question["page"]
        check(values(page, "assessmentrole") == {TALLIX + "assessmentrole#question"},
              "page %s is not a question in metadata.rdf" % question["page"])
        check(values(page, "questionformat") == {TALLIX + "questionformat#" + question["format"]},
              "page %s has the formats %s" % (question["page"], values(page, "questionformat")))
        answers = values(page, "answer")
        check(len(answers) == 1, "page %s has the answers %s" % (question["page"], answers))
        answer = answers.pop()
        if question["format"] == "choice":
            check(values(page, "choicelabelstyle") == {TALLIX + "choicelabelstyle#upper-alpha"},
                  "the choice labels are %s" % values(page, "choicelabelstyle"))
            value = {}
            for label, _, _, ident in question["choices"]:
                choice = "<urn:folioset:%s>" % ident
                check(values(choice, "assessmentrole") == {TALLIX + "assessmentrole#choice"},
                      "choice %s is not a choice in metadata.rdf" % label)
                value[label] = values(choice, "choicevalue")
                check(len(value[label]) == 1, "choice %s has the values %s" % (label, value[label]))
            check(values(answer, "choicevalue") == value[question["correct"]],
                  "the answer is %s, the correct choice's value %s" % (values(answer, "choicevalue"),
                                                                      value[question["correct"]]))
        else:
            check(values(answer, "exactmatches") == {question["correct"]},
                  "the short answer matches %s" % values(answer, "exactmatches"))


def texts_drawn(display, spots):
    """The page spots (the middles of texts) where nothing is drawn."""
    return [spot for spot in spots if not painted(display, *spot, size=21)]


def questions(program, home, maker):
    display = xinput.Display()
    made = os.path.join(home, "made.folioset")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home, TMPDIR=home)
    out = subprocess.run([maker, made], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env,
                         timeout=60)
    check(out.returncode == 0 and os.path.exists(made), "the lesson maker failed: %s" % out.stdout)
    before = questions_of(made)
    check(without_ids(before) == [dict(q, **{"answer box": not q["choices"]}) for q in QUESTIONS],
          "the made lesson holds %s" % without_ids(before))

    copy = os.path.join(home, "saved.folioset")

    def show_and_save_as(display):
        # The question, its labels and its choices are drawn where the page puts them.
        missing = texts_drawn(display, [(48, 61), (300, 61), (102, 143), (230, 143), (102, 207), (210, 207),
                                        (102, 271), (230, 271)])
        check(not missing, "on the first question page nothing is drawn at %s" % missing)
        display.key("Next")
        time.sleep(1.0)
        missing = texts_drawn(display, [(48, 61), (300, 61)])
        check(not missing, "on the second question page nothing is drawn at %s" % missing)
        # The first page's choice labels, drawn a moment ago, are gone.
        check(not any(painted(display, *spot, size=21) for spot in [(102, 143), (102, 207), (102, 271)]),
              "the second page still shows the first page's choices")
        save_as(display, copy, from_menu=True)
        lesson_roundtrip.wait_title(display, "saved" + MAIN_SUFFIX)

    run_on(display, program, home, made, show_and_save_as)
    saved = questions_of(copy)
    check(without_ids(saved) == without_ids(before), "saved as, the questions changed:\n%s\n%s"
          % (without_ids(before), without_ids(saved)))
    check_question_triples(copy, os.path.join(home, "saved-graph"))

    # Started again with the saved lesson and saved once more.
    def show_and_save(display):
        missing = texts_drawn(display, [(300, 61), (230, 143)])
        check(not missing, "reopened, nothing is drawn at %s" % missing)
        stamp = os.stat(copy).st_mtime_ns
        display.key("ctrl+s")
        lesson_roundtrip.wait_until(lambda: os.stat(copy).st_mtime_ns != stamp, lambda: "the save wrote nothing", 20)
        time.sleep(0.5)

    run_on(display, program, home, copy, show_and_save)
    resaved = questions_of(copy)
    check(without_ids(resaved) == without_ids(before), "saved again, the questions changed:\n%s\n%s"
          % (without_ids(before), without_ids(resaved)))
    check_question_triples(copy, os.path.join(home, "resaved-graph"))
    check_with_outside_readers(copy, os.path.join(home, "unpacked"))


MODES = {"tools": tools, "media": media, "drags": drags, "questions": questions}


def keep_screen(home):
    """With FOLIOSET_E2E_KEEP set, the screen as a PNG, to see what a failure left shown."""
    if not os.environ.get("FOLIOSET_E2E_KEEP"):
        return
    path = os.path.join(home, "failure-%d.png" % time.time_ns())
    display = xinput.Display()
    width, height = display.screen_size()
    rows = display.pixels(0, 0, width, height)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes(MODES, "folioset-e2e-"))
