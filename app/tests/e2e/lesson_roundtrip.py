#!/usr/bin/env python3
"""Drives the real folioset program under X with synthesised pointer and
key input, as a teacher would, and checks what it saves from outside.

  lesson_roundtrip.py PROGRAM roundtrip   make, draw, save, reopen, open twice
  lesson_roundtrip.py PROGRAM badfiles    broken lessons: a message, nothing lost
  lesson_roundtrip.py PROGRAM typing      every typed line shows while the text is edited
  lesson_roundtrip.py PROGRAM cancelclose under a window manager, Cancel on the save question asked
                                          while typing gives the edit back with the keys
  lesson_roundtrip.py PROGRAM untouched   a saved lesson's words opened for editing and left as they
                                          were: closing the window or File > Exit asks nothing
  lesson_roundtrip.py PROGRAM cancelreopened under a window manager, a lesson with unsaved changes:
                                          Cancel on the save question gives back the edit opened on
                                          its words, nothing typed, with the keys
  lesson_roundtrip.py PROGRAM typedtitle  the title marks a new lesson changed while its first words
                                          are typed, before the edit ends
  lesson_roundtrip.py PROGRAM fullpage    a page as full of strokes as a page may be: a stroke
                                          more is refused with a message, and the saved page reads
  lesson_roundtrip.py PROGRAM refusals   under a window manager, a page a few strokes short of full: every
                                          stroke refused after the note was answered brings the note again
  lesson_roundtrip.py PROGRAM inpart      a page past the limits, more pages than a lesson opens
                                          with: a message, read-only, never saved over its file
  lesson_roundtrip.py PROGRAM fullscreen  full screen and back, without and with a window manager: the window
                                          comes back as it was, the toolbar where it was and on the screen
"""
import hashlib
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree
import zipfile

import xinput

MAIN_SUFFIX = " - Orvel Folioset"
# Inside the page area of the view in a first-start window (920 x 615 at the
# screen's top-left, side dock on the right).
MENU_BAR_SPOT = (600, 10)
TEXT_SPOT = (150, 350)
# Lessons that cannot be opened at all, or only in part, get a message; an archive whose
# unsafe entries are skipped, or whose page names a missing picture, opens
# with what it safely holds.
WITH_MESSAGE = {"truncated", "notazip", "badxml", "pagedotdot", "pageabsolute"}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def environment(home):
    """The environment of a run with settings and temporary folders of the test's own."""
    env = dict(os.environ)
    env["HOME"] = os.path.join(home, "home")
    env["XDG_CONFIG_HOME"] = os.path.join(home, "config")
    # Working and crash-recovery folders of this test only: what a killed
    # run leaves behind must not reach other tests.
    env["TMPDIR"] = os.path.join(home, "tmp")
    # What outlives the program (recovery folders, add-on data) as well.
    env["XDG_STATE_HOME"] = os.path.join(home, "state")
    env["XDG_DATA_HOME"] = os.path.join(home, "data")
    for folder in (env["HOME"], env["XDG_CONFIG_HOME"], env["TMPDIR"], env["XDG_STATE_HOME"], env["XDG_DATA_HOME"]):
        os.makedirs(folder, exist_ok=True)
    return env


# Server discovery of a test's programs goes to a loopback port of the
# test's own, never to the multicast group that every program of the
# machine hears. The test holds that port itself: each of its programs
# takes a port of its own beside it, what they send there is heard by no
# program, and no other session can take the port while the test runs.
# The programs meet through the port records in the test's settings.
DISCOVERY_KEY = "BoardServiceDiscovery"
_discovery = {}


def discovery_socket(home):
    """The test's discovery port, held for the rest of the run (None once
    handed over to a service of the test's own)."""
    if home not in _discovery:
        held = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        held.bind(("127.0.0.1", 0))
        _discovery[home] = [held.getsockname()[1], held]
    return _discovery[home][1]


def discovery_port(home):
    discovery_socket(home)
    return _discovery[home][0]


def hand_over_discovery(home):
    """Lets go of the test's discovery port, for a service of the test's own
    that its programs are to find there; answers the port."""
    held = discovery_socket(home)
    if held:
        held.close()
        _discovery[home][1] = None
    return discovery_port(home)


def settings_path(home):
    return os.path.join(environment(home)["XDG_CONFIG_HOME"], "Orvel Technologies", "Orvel Folioset.conf")


def use_own_discovery(home):
    """Puts the test's discovery into the program's settings, where the
    companion programs read it too, unless it is there already."""
    wanted = "%s=127.0.0.1:%d" % (DISCOVERY_KEY, discovery_port(home))
    path = settings_path(home)
    lines = open(path).read().splitlines() if os.path.exists(path) else []
    section, kept, general = None, [], None
    for line in lines:
        if line.startswith("[") and line.endswith("]"):
            section = line
            if line == "[General]" and general is None:
                general = len(kept)
        elif section == "[General]" and line.startswith(DISCOVERY_KEY + "="):
            if line == wanted:
                return
            continue
        kept.append(line)
    if general is None:
        kept[0:0] = ["[General]", wanted, ""]
    else:
        kept.insert(general + 1, wanted)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Whole or not at all: a program of the test may read it meanwhile.
    with open(path + ".new", "w") as f:
        f.write("\n".join(kept) + "\n")
    os.replace(path + ".new", path)


def program_environment(home):
    """The environment of a program of the test, its discovery the test's own."""
    env = environment(home)
    use_own_discovery(home)
    return env


def _processes():
    """Per process: its parent, its state and the processor ticks it has used."""
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        found[int(name)] = (int(fields[1]), fields[0], int(fields[11]) + int(fields[12]))
    return found


def _work_of(pid):
    """What the process and the processes it started are doing: whether one
    of them runs or waits for the processor or the disk, and their ticks."""
    table = _processes()
    family, ticks, busy = {pid}, 0, False
    grew = True
    while grew:
        grew = False
        for child, (parent, _, _) in table.items():
            if parent in family and child not in family:
                family.add(child)
                grew = True
    for member in family:
        if member in table:
            _, state, used = table[member]
            ticks += used
            busy = busy or state in ("R", "D")
    return busy, ticks


def wait_for_end(process, stalled_seconds, what):
    """The exit status of the process, waiting as long as it keeps working:
    on a loaded machine an exit may take long, so only a program that has
    neither run nor waited for the processor for stalled_seconds fails."""
    last_ticks, quiet_since = None, time.monotonic()
    while True:
        try:
            return process.wait(0.5)
        except subprocess.TimeoutExpired:
            pass
        busy, ticks = _work_of(process.pid)
        if busy or ticks != last_ticks:
            last_ticks, quiet_since = ticks, time.monotonic()
        elif time.monotonic() - quiet_since >= stalled_seconds:
            raise Failure("%s did not end" % what)


class Program:
    """One run of the program with settings and temporary folders of the test's own."""

    def __init__(self, program, home, arguments=()):
        env = program_environment(home)
        self.log = open(os.path.join(home, "program-%d.log" % time.time_ns()), "w")
        self.process = subprocess.Popen([program, "--nowelcomecenter", *arguments], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, cwd=env["HOME"])

    def wait_exit(self, seconds=30):
        """The exit status; fails when the program sat idle for the seconds."""
        try:
            return wait_for_end(self.process, seconds, "the program")
        except Failure:
            self.process.kill()
            raise

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


def titles(display):
    return [w[1] for w in display.windows()]


def wait_title(display, title, seconds=30):
    return display.wait_window(lambda t: t == title, seconds)


def is_main_title(title):
    """A main window's title, whatever state it shows (read-only, recovered)."""
    return any(title.endswith(MAIN_SUFFIX + tail) for tail in ("", " (Read-Only)", " (Recovered)"))


def wait_other_window(display, known, seconds=20):
    """A new titled window beside the known titles (a dialog or message box)."""
    return display.wait_window(lambda t: t and not is_main_title(t) and t not in known, seconds)


def answer(display, box, key):
    """Answers a message box with the key, the pointer over it (without a
    window manager the keys go where the pointer is), until it goes."""
    display.move(box[2] + box[4] // 2, box[3] + box[5] // 2)
    for _ in range(5):
        display.key(key)
        try:
            wait_until(lambda: box[0] not in [w[0] for w in display.windows()], "", 4)
            return
        except Failure:
            pass
    raise Failure("the box '%s' stays after %s: %s" % (box[1], key, titles(display)))


def close_without_saving(display, main, run, seconds=30):
    display.close(main[0])
    # It may ask whether to save the new drawing: no. Whether it asks shows
    # only once it has either ended or asked, however long that takes; on a
    # loaded machine the question may show before it takes keys, so the
    # answer goes again while the question stays.
    last_ticks, quiet_since, answered = None, time.monotonic(), []
    while run.process.poll() is None:
        if any(t and not is_main_title(t) for t in titles(display)):
            if not answered or (time.monotonic() - answered[-1] >= 2 and len(answered) < 10):
                display.key("n")
                answered.append(time.monotonic())
        busy, ticks = _work_of(run.process.pid)
        if busy or ticks != last_ticks:
            last_ticks, quiet_since = ticks, time.monotonic()
        elif time.monotonic() - quiet_since >= seconds:
            break
        time.sleep(0.2)
    run.wait_exit(seconds)


def activate(display):
    display.click(*MENU_BAR_SPOT)
    display.key("Escape")


def stroke(display, start, end, steps=20):
    (x0, y0), (x1, y1) = start, end
    display.drag([(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps) for i in range(steps + 1)])


def dark(rgb):
    return sum(rgb) < 3 * 96


def has_ink_near(display, x, y, size=9):
    rows = display.pixels(x - size // 2, y - size // 2, size, size)
    return any(dark(p) for row in rows for p in row)


def page_objects(path):
    """Per page file of the lesson: the kinds of the foreground objects."""
    kinds = {}
    with zipfile.ZipFile(path) as archive:
        for name in sorted(archive.namelist()):
            if name.startswith("page") and name.endswith(".svg"):
                root = ElementTree.fromstring(archive.read(name))
                objects = []
                for group in root.iter("g"):
                    if group.get("class") == "foreground":
                        objects += [child.tag for child in group]
                kinds[name] = objects
    return kinds


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def wait_keys(display, window, seconds=10):
    """Waits until the window has the keys: a dialog just shown may still
    pass on a loaded machine what is typed to the window behind it."""
    deadline = time.time() + seconds
    while time.time() < deadline and not display.has_keys(window[0]):
        time.sleep(0.1)
    check(display.has_keys(window[0]), "'%s' never took the keys" % window[1])


def enter_file_name(display, dialog, path):
    """Types the path into the file dialog's name field, replacing what it
    holds, and accepts it."""
    wait_keys(display, dialog)
    display.key("ctrl+a")
    display.type(path)
    display.key("Return")


def save_as(display, path):
    display.key("ctrl+s")
    dialog = wait_other_window(display, set())
    enter_file_name(display, dialog, path)
    deadline = time.time() + 20
    while time.time() < deadline and (not os.path.exists(path) or dialog[1] in titles(display)):
        time.sleep(0.2)
    check(os.path.exists(path), "nothing saved at %s (windows %s)" % (path, titles(display)))


def start_with_a_stroke(display, program, home):
    """A first start on a new lesson with one pen stroke on its page."""
    run = Program(program, home)
    try:
        main = wait_title(display, "Untitled" + MAIN_SUFFIX)
        time.sleep(1)
        activate(display)
        display.key("ctrl+2")
        stroke(display, (100, 160), (300, 240))
    except BaseException:
        run.stop()
        raise
    return run, main


def type_text(display, spot, text):
    """The text tool: a click opens the editor, Escape ends it."""
    display.key("ctrl+8")
    time.sleep(0.3)
    display.click(*spot)
    time.sleep(1.0)
    display.type(text)
    time.sleep(0.3)
    display.key("Escape")
    time.sleep(0.3)


def texts(path, page):
    with zipfile.ZipFile(path) as archive:
        root = ElementTree.fromstring(archive.read(page))
    return ["".join(t.itertext()) for t in root.iter("text")]


def roundtrip(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "lesson.folioset")
    first, main = start_with_a_stroke(display, program, home)
    try:
        # Page 1: a pen stroke, a shape and a typed text.
        display.key("ctrl+6")
        stroke(display, (420, 160), (480, 220), 8)
        type_text(display, TEXT_SPOT, "Hello")
        # Page 2: two strokes; undo both, redo the first.
        display.key("ctrl+m")
        time.sleep(0.5)
        display.key("ctrl+2")
        stroke(display, (100, 220), (300, 260))
        stroke(display, (100, 420), (300, 440))
        display.key("ctrl+z")
        display.key("ctrl+z")
        display.key("ctrl+y")
        time.sleep(0.5)
        check(has_ink_near(display, 200, 240), "the redone stroke is not shown")
        check(not has_ink_near(display, 200, 430), "the undone stroke is still shown")
        save_as(display, lesson)
        wait_title(display, "lesson" + MAIN_SUFFIX)
        display.close(main[0])
        check(first.wait_exit() == 0, "the program failed at the end")
    finally:
        first.stop()

    # The file, from outside.
    check(subprocess.run(["unzip", "-tq", lesson], stdout=subprocess.DEVNULL).returncode == 0,
          "unzip does not accept the lesson")
    kinds = page_objects(lesson)
    check(sorted(kinds) == ["page0.svg", "page1.svg"], "pages: %s" % sorted(kinds))
    check(kinds["page0.svg"].count("polyline") == 1 and kinds["page0.svg"].count("text") == 1
          and len(kinds["page0.svg"]) == 3, "page 1 holds %s" % kinds["page0.svg"])
    check(texts(lesson, "page0.svg") == ["Hello"], "page 1's text: %s" % texts(lesson, "page0.svg"))
    check(kinds["page1.svg"] == ["polyline"], "page 2 holds %s" % kinds["page1.svg"])

    # Opened again: the same objects are shown, and saving without changes
    # keeps them.
    second = Program(program, home, [lesson])
    try:
        main = wait_title(display, "lesson" + MAIN_SUFFIX)
        time.sleep(1)
        check(has_ink_near(display, 200, 200), "the reopened stroke is not shown")
        check(has_ink_near(display, TEXT_SPOT[0] + 30, TEXT_SPOT[1] + 15, 31), "the reopened text is not shown")
        activate(display)
        display.key("ctrl+s")
        time.sleep(1.5)
        check(page_objects(lesson) == kinds, "saving without changes changed the objects")
        before = digest(lesson)

        # A second start on the same file warns and opens a read-only copy.
        third = Program(program, home, [lesson])
        try:
            warning = wait_other_window(display, set())
            display.key("Return")
            copy = "lesson" + MAIN_SUFFIX + " (Read-Only)"
            deadline = time.time() + 20
            while time.time() < deadline and copy not in titles(display):
                time.sleep(0.2)
            check(copy in titles(display) and titles(display).count("lesson" + MAIN_SUFFIX) == 1,
                  "no read-only copy after '%s': %s" % (warning[1], titles(display)))
            others = [w for w in display.windows() if w[1] == copy]
            display.close(others[0][0])
            third.wait_exit()
        finally:
            third.stop()
        display.close(main[0])
        check(second.wait_exit() == 0, "the reopened program failed at the end")
        check(digest(lesson) == before, "the file changed after the second start")
    finally:
        second.stop()


def bad_lessons(folder, good):
    """name -> path of broken lessons made beside a good one."""
    made = {}

    def path(name):
        return os.path.join(folder, name + ".folioset")

    with open(good, "rb") as f:
        data = f.read()
    with open(path("truncated"), "wb") as f:
        f.write(data[: len(data) // 2])
    made["truncated"] = path("truncated")
    with open(path("notazip"), "wb") as f:
        f.write(b"This is a plain text file, not a lesson.\n" * 20)
    made["notazip"] = path("notazip")
    with zipfile.ZipFile(good) as archive:
        entries = {name: archive.read(name) for name in archive.namelist()}
    for name, extra in (("dotdot", "../escaped.txt"), ("absolute", os.path.join(folder, "absolute.txt"))):
        with zipfile.ZipFile(path(name), "w") as archive:
            for entry, content in entries.items():
                archive.writestr(entry, content)
            archive.writestr(zipfile.ZipInfo(extra), b"outside")
        made[name] = path(name)
    with zipfile.ZipFile(path("badxml"), "w") as archive:
        for entry, content in entries.items():
            archive.writestr(entry, b"<svg><g class=\"foreground\"><polyline" if entry == "page0.svg" else content)
    made["badxml"] = path("badxml")
    with zipfile.ZipFile(path("noimage"), "w") as archive:
        for entry, content in entries.items():
            if entry == "page0.svg":
                content = content.replace(b"</g></svg>", b"<image x=\"10\" y=\"10\" width=\"50\" height=\"50\" "
                                          b"xlink:href=\"images/missing.png\"/></g></svg>")
            archive.writestr(entry, content)
    made["noimage"] = path("noimage")
    # Page entries that leave the lesson: nothing of them is unpacked, and
    # the teacher is told as of a missing page.
    for name, entry in (("pagedotdot", "../x.svg"), ("pageabsolute", os.path.join(folder, "x.svg"))):
        write_lesson(path(name), [(entry, entries["page0.svg"])])
        made[name] = path(name)
    return made


def page_text(foreground):
    return ('<?xml version="1.0"?><svg width="800" height="600"><g class="foreground">%s</g></svg>'
            % foreground).encode()


def strokes(count, points=5):
    """count strokes of that many points, in the page's top left corner."""
    stroke = '<polyline points="%s"/>' % " ".join("%d,%d" % (20 + i, 20 + i) for i in range(points))
    return stroke * count


def write_lesson(path, pages):
    """A lesson of the pages (name, bytes), its manifest listing them in order."""
    files = "".join('<file href="%s"/>' % name for name, _ in pages)
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr("imsmanifest.xml", '<?xml version="1.0"?><manifest><organizations/><resources>'
                         '<resource identifier="pages">%s</resource></resources></manifest>' % files)
        for name, content in pages:
            archive.writestr(zipfile.ZipInfo(name), content)


def make_good_lesson(program, home, path):
    display = xinput.Display()
    run, main = start_with_a_stroke(display, program, home)
    try:
        save_as(display, path)
        display.close(main[0])
        run.wait_exit()
    finally:
        run.stop()


def badfiles(program, home):
    display = xinput.Display()
    good = os.path.join(home, "good.folioset")
    make_good_lesson(program, home, good)
    folder = os.path.join(home, "lessons", "inner")
    os.makedirs(folder)
    for name, path in bad_lessons(folder, good).items():
        before = digest(path)
        run = Program(program, home, [path])
        try:
            # A clear message where the lesson cannot be opened, then a
            # usable window.
            try:
                wait_other_window(display, set(), 20 if name in WITH_MESSAGE else 4)
                display.key("Return")
            except TimeoutError:
                check(name not in WITH_MESSAGE, "%s: no message" % name)
            main = display.wait_window(lambda t: t.endswith(MAIN_SUFFIX))
            time.sleep(0.5)
            check(run.process.poll() is None, "%s: the program ended" % name)
            activate(display)
            display.key("ctrl+2")
            stroke(display, (100, 300), (300, 320))
            time.sleep(0.3)
            check(has_ink_near(display, 200, 310), "%s: the program does not draw afterwards" % name)
            close_without_saving(display, main, run)
        finally:
            run.stop()
        check(digest(path) == before, "%s: the file on disk changed" % name)
        for stray in (os.path.join(home, "lessons", "escaped.txt"), os.path.join(folder, "escaped.txt"),
                      os.path.join(folder, "absolute.txt")):
            check(not os.path.exists(stray), "%s: wrote %s" % (name, stray))


MOST_POINTS_ON_A_PAGE = 500000


def points_on(path, page):
    with zipfile.ZipFile(path) as archive:
        root = ElementTree.fromstring(archive.read(page))
    return sum(p.get("points", "").count(",") for p in root.iter("polyline"))


def fullpage(program, home):
    """A page as full as a page may be: the stroke drawn is refused with a
    message, and the page the program saves is one it reads."""
    display = xinput.Display()
    lesson = os.path.join(home, "full.folioset")
    write_lesson(lesson, [("page0.svg", page_text(strokes(MOST_POINTS_ON_A_PAGE // 5)))])
    run = Program(program, home, [lesson])
    try:
        main = wait_title(display, "full" + MAIN_SUFFIX, 60)
        box = window_after_stroke(display, run, "the message that the page is full")
        check(box[1] == "Orvel Folioset", "no message that the page is full, but '%s'" % box[1])
        answer(display, box, "Return")
        wait_until(lambda: not has_ink_near(display, 200, 310), "the refused stroke is still shown")
        # What holds no stroke points still comes onto the full page.
        written = digest(lesson)
        wait_idle(run)
        activate(display)
        type_text(display, TEXT_SPOT, "Kept")
        wait_idle(run)
        display.key("ctrl+s")
        wait_until(lambda: digest(lesson) != written, "Ctrl+S did not save the lesson", 60)
        check(points_on(lesson, "page0.svg") == MOST_POINTS_ON_A_PAGE,
              "the saved page holds %d points" % points_on(lesson, "page0.svg"))
        check(texts(lesson, "page0.svg") == ["Kept"], "the saved page's text: %s" % texts(lesson, "page0.svg"))
        close_without_saving(display, main, run)
    finally:
        run.stop()
    # Read again, the page holds all its strokes and reads as it was.
    run = Program(program, home, [lesson])
    try:
        main = wait_title(display, "full" + MAIN_SUFFIX, 60)
        check(not any(t and not is_main_title(t) for t in titles(display)), "a message at the second open: %s"
              % titles(display))
        close_without_saving(display, main, run)
    finally:
        run.stop()


def with_openbox(work):
    """Runs work() under a window manager of the test's own."""
    openbox = shutil.which("openbox")
    check(openbox is not None, "openbox is not installed (scripts/install-deps.sh installs it)")
    manager = subprocess.Popen([openbox], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        check(manager.poll() is None, "openbox did not start")
        work()
    finally:
        manager.kill()
        manager.wait()


def refusals(program, home):
    """A page a few strokes short of full, under a window manager: the pen
    draws until a stroke is refused and the note shows; once the note is
    answered, every stroke drawn on is refused and told again, as at the
    first."""
    display = xinput.Display()
    lesson = os.path.join(home, "nearlyfull.folioset")
    # 293 points short of the limit.
    short = MOST_POINTS_ON_A_PAGE - 293
    write_lesson(lesson, [("page0.svg", page_text(strokes(short // 5) + strokes(1, short % 5)))])

    def draw_until_told(origin, first, what, tries):
        for i in range(tries):
            y = origin[1] + first + 25 * i
            stroke(display, (origin[0] + 100, y), (origin[0] + 300, y + 10))
            try:
                box = wait_other_window(display, set(), 8 if tries > 1 else 30)
            except TimeoutError:
                continue
            check(box[1] == "Orvel Folioset", "%s: '%s' showed" % (what, box[1]))
            answer(display, box, "Return")
            return
        raise Failure("%s: nothing was said (windows %s)" % (what, titles(display)))

    def work():
        run = Program(program, home, [lesson])
        try:
            main = wait_title(display, "nearlyfull" + MAIN_SUFFIX, 60)
            origin = display.origin(main[0])
            wait_idle(run)
            display.click(origin[0] + MENU_BAR_SPOT[0], origin[1] + MENU_BAR_SPOT[1])
            display.key("Escape")
            display.key("ctrl+2")
            draw_until_told(origin, 120, "drawing on the nearly full page", 12)
            for n in range(3):
                draw_until_told(origin, 430 + 40 * n, "stroke %d after the note was answered" % (n + 1), 1)
            close_without_saving(display, main, run)
        finally:
            run.stop()

    with_openbox(work)


def wait_idle(run, seconds=90):
    """Until the program has used no processor time for a moment: a large
    page shown may keep it drawing after its title shows, and input that
    comes meanwhile may be lost."""
    deadline = time.time() + seconds
    last = None
    while time.time() < deadline:
        busy, ticks = _work_of(run.process.pid)
        if not busy and ticks == last:
            return
        last = ticks
        time.sleep(0.5)
    raise Failure("the program stays busy")


def window_after_stroke(display, run, what):
    """The window a pen stroke brings up, once the program takes input."""
    wait_idle(run)
    activate(display)
    display.key("ctrl+2")
    stroke(display, (100, 300), (300, 320))
    return wait_other_window(display, set(), 30)


def refused_save(display, run, lesson, title, what):
    """The lesson opened in part: a message, read-only, and Ctrl+S refused
    with the file as it was."""
    before = digest(lesson)
    box = wait_other_window(display, set(), 60)
    check(box[1] == "Orvel Folioset", "%s: no message, but '%s'" % (what, box[1]))
    answer(display, box, "Return")
    main = wait_title(display, title + MAIN_SUFFIX + " (Read-Only)", 60)
    activate(display)
    display.key("ctrl+2")
    stroke(display, (100, 300), (300, 320))
    display.key("ctrl+s")
    refusal = wait_other_window(display, set(), 20)
    check(refusal[1] == "Orvel Folioset", "%s: Ctrl+S showed '%s'" % (what, refusal[1]))
    answer(display, refusal, "Return")
    check(digest(lesson) == before, "%s: the file was written" % what)
    close_without_saving(display, main, run)
    check(digest(lesson) == before, "%s: the file changed at the end" % what)


def inpart(program, home):
    display = xinput.Display()
    small = page_text(strokes(1))
    cases = (
        ("toolarge", "a page past the limits",
         [("page0.svg", small), ("page1.svg", page_text(strokes(MOST_POINTS_ON_A_PAGE // 5 + 1)))]),
        ("manypages", "more pages than a lesson opens with",
         [("page%d.svg" % i, small) for i in range(5001)]),
    )
    for name, what, pages in cases:
        lesson = os.path.join(home, name + ".folioset")
        write_lesson(lesson, pages)
        run = Program(program, home, [lesson])
        try:
            refused_save(display, run, lesson, name, what)
        finally:
            run.stop()


def ink_bands(display, left, top, width, height):
    """(first, last) rows of each run of rows with ink between the columns."""
    rows = display.pixels(left, top, width, height)
    bands, start = [], None
    for index, row in enumerate(rows + [[]]):
        inked = any(dark(p) for p in row)
        if inked and start is None:
            start = index
        elif not inked and start is not None:
            bands.append((top + start, top + index - 1))
            start = None
    return bands


FILE_MENU = (16, 10)


def exit_from_menu(display, origin):
    """File > Exit, its last entry, from the menu bar."""
    display.click(origin[0] + FILE_MENU[0], origin[1] + FILE_MENU[1])
    time.sleep(0.5)
    display.key("Up")
    display.key("Return")


def cancel_on_the_question(program, home):
    """Under a window manager, typing in a new text box: closing the window
    or File > Exit asks whether to save, and Escape (Cancel) there gives the
    edit back with the keys, so that typing goes on in the same text and
    nothing lands elsewhere (a space on a page button would add a page). The
    question counts the typed words as a change; the lesson saved at the end
    holds one page and one text with every word."""
    display = xinput.Display()
    lesson = os.path.join(home, "words.folioset")

    def work():
        run, title, main = start_untitled(display, program, home)
        try:
            origin = display.origin(main[0])
            display.key("ctrl+8")
            time.sleep(0.3)
            display.click(origin[0] + TEXT_SPOT[0], origin[1] + TEXT_SPOT[1])
            time.sleep(1.0)
            display.type("First words")
            typed = "First words"
            for how, ask in (("closing the window", lambda: display.close(main[0])),
                             ("File > Exit", lambda: exit_from_menu(display, origin))):
                # Typed on for a while: the tools the window clears when the
                # teacher turns away are no longer spared by the edit's start.
                time.sleep(3)
                ask()
                box = wait_other_window(display, set())
                check(box[1] == "Orvel Folioset", "%s: '%s' showed, not the question" % (how, box[1]))
                answer(display, box, "Escape")
                check(run.process.poll() is None, "%s: the program ended on Cancel" % how)
                wait_keys(display, main)
                time.sleep(0.5)
                display.type(" and more")
                typed += " and more"
            time.sleep(0.5)
            display.key("Escape")
            time.sleep(0.5)
            save_as(display, lesson)
            wait_title(display, "words" + MAIN_SUFFIX)
            kinds = page_objects(lesson)
            check(sorted(kinds) == ["page0.svg"], "the lesson holds the pages %s" % sorted(kinds))
            check(texts(lesson, "page0.svg") == [typed], "the page's texts: %s" % texts(lesson, "page0.svg"))
            display.close(main[0])
            check(run.wait_exit() == 0, "the program failed at the end")
        finally:
            run.stop()

    with_openbox(work)


def double_click(display, x, y):
    display.click(x, y)
    display.click(x, y)


def ends_without_asking(display, run, how, seconds=30):
    """The program ends by itself, cleanly, with no window shown meanwhile."""
    deadline = time.monotonic() + seconds
    while run.process.poll() is None:
        shown = [t for t in titles(display) if t and not is_main_title(t)]
        check(not shown, "%s: '%s' showed" % (how, shown))
        check(time.monotonic() < deadline, "%s: the program did not end" % how)
        time.sleep(0.1)
    check(run.wait_exit() == 0, "%s: the program failed at the end" % how)


# On the text type_text writes at TEXT_SPOT, the words' first letters.
ON_THE_WORDS = (TEXT_SPOT[0] + 12, TEXT_SPOT[1] + 12)


def untouched(program, home):
    """A saved lesson with a text, opened again: its words opened for
    editing with a double click and left as they were, then the window
    closed or File > Exit chosen: nothing is asked and the file stays as it
    was saved."""
    display = xinput.Display()
    lesson = os.path.join(home, "words.folioset")
    run, title, main = start_untitled(display, program, home)
    try:
        type_text(display, TEXT_SPOT, "Hello")
        save_as(display, lesson)
        wait_title(display, "words" + MAIN_SUFFIX)
        display.close(main[0])
        check(run.wait_exit() == 0, "the program failed at the end")
    finally:
        run.stop()
    saved = digest(lesson)
    for how, leave in (("closing the window", lambda main, origin: display.close(main[0])),
                       ("File > Exit", lambda main, origin: exit_from_menu(display, origin))):
        run = Program(program, home, [lesson])
        try:
            main = wait_title(display, "words" + MAIN_SUFFIX)
            time.sleep(1)
            activate(display)
            origin = display.origin(main[0])
            double_click(display, origin[0] + ON_THE_WORDS[0], origin[1] + ON_THE_WORDS[1])
            time.sleep(1)
            leave(main, origin)
            ends_without_asking(display, run, how)
        finally:
            run.stop()
        check(digest(lesson) == saved, "%s: the lesson's file changed" % how)


def cancel_on_reopened_words(program, home):
    """Under a window manager, a lesson with unsaved changes: its words
    opened for editing with a double click, nothing typed; closing the
    window or File > Exit asks whether to save, with the edit still open,
    and Escape (Cancel) gives the edit back with the keys, so that what is
    typed next goes into the same words."""
    display = xinput.Display()
    lesson = os.path.join(home, "more.folioset")

    def work():
        run, title, main = start_untitled(display, program, home)
        try:
            origin = display.origin(main[0])
            type_text(display, (origin[0] + TEXT_SPOT[0], origin[1] + TEXT_SPOT[1]), "Hello")
            display.key("ctrl+1")
            time.sleep(0.5)
            typed = "Hello"
            for how, ask in (("closing the window", lambda: display.close(main[0])),
                             ("File > Exit", lambda: exit_from_menu(display, origin))):
                double_click(display, origin[0] + ON_THE_WORDS[0], origin[1] + ON_THE_WORDS[1])
                time.sleep(1)
                display.key("End")
                ask()
                box = wait_other_window(display, set())
                check(box[1] == "Orvel Folioset", "%s: '%s' showed, not the question" % (how, box[1]))
                answer(display, box, "Escape")
                check(run.process.poll() is None, "%s: the program ended on Cancel" % how)
                wait_keys(display, main)
                time.sleep(0.5)
                display.type(" more")
                typed += " more"
                time.sleep(0.3)
                # Clicked beside the words, the edit ends with them.
                display.click(origin[0] + 600, origin[1] + 550)
                time.sleep(0.5)
            save_as(display, lesson)
            wait_title(display, "more" + MAIN_SUFFIX)
            check(texts(lesson, "page0.svg") == [typed], "the page's texts: %s" % texts(lesson, "page0.svg"))
            display.close(main[0])
            check(run.wait_exit() == 0, "the program failed at the end")
        finally:
            run.stop()

    with_openbox(work)


def typed_title(program, home):
    """A new lesson: once words are typed into its first text box the title
    marks it changed, before the edit ends, as closing then asks."""
    display = xinput.Display()
    run, title, main = start_untitled(display, program, home)
    try:
        display.key("ctrl+8")
        time.sleep(0.3)
        display.click(*TEXT_SPOT)
        time.sleep(1.0)
        check(title in titles(display), "marked before anything was typed: %s" % titles(display))
        display.type("First")
        wait_title(display, "Untitled *" + MAIN_SUFFIX, 5)
        close_without_saving(display, main, run)
    finally:
        run.stop()


def typing(program, home):
    display = xinput.Display()
    run = Program(program, home)
    try:
        main = wait_title(display, "Untitled" + MAIN_SUFFIX)
        time.sleep(1)
        activate(display)
        display.key("ctrl+8")
        time.sleep(0.3)
        display.click(*TEXT_SPOT)
        time.sleep(1.0)
        lines = ["Xxxx one", "Yyyy two", "Zzzz three"]
        for number, line in enumerate(lines):
            if number:
                display.key("Return")
            display.type(line)
        time.sleep(0.5)
        # Left of the text's start the rows of the glyphs are inked, framed
        # above and below by the edited object's hatched border.
        bands = ink_bands(display, TEXT_SPOT[0] + 5, TEXT_SPOT[1] - 25, 60, 140)
        check(len(bands) == len(lines) + 2, "while typing %d lines, ink in rows %s" % (len(lines), bands))
        display.key("Escape")
        close_without_saving(display, main, run)
    finally:
        run.stop()


FULL_SCREEN_TOOLBAR = "1 of 1"


def wait_until(condition, message, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.2)
    raise Failure(message() if callable(message) else message)


def shown_titles(display):
    return sorted(t for t in titles(display) if t)


def covers_screen(display, title):
    size = display.screen_size()
    return any(w[1] == title and (w[4], w[5]) == size for w in display.windows())


def enter_full_screen(display, title, how):
    display.key("alt+Return")
    wait_until(lambda: covers_screen(display, title) and FULL_SCREEN_TOOLBAR in titles(display),
               lambda: "%s: no full screen (windows %s)" % (how, display.windows()))
    # Only the page and its toolbar: no other window of the program over it.
    time.sleep(0.5)
    shown = shown_titles(display)
    check(shown == sorted([title, FULL_SCREEN_TOOLBAR]), "%s: full screen shows %s" % (how, shown))


def wait_left_full_screen(display, title, how):
    wait_until(lambda: not covers_screen(display, title) and FULL_SCREEN_TOOLBAR not in titles(display),
               lambda: "%s: still full screen (windows %s)" % (how, display.windows()))
    check(title in titles(display), "%s: the main window is gone" % how)


def toolbar_place(display):
    """Where the full-screen toolbar stands on the screen, and its size."""
    toolbar = display.wait_window(lambda t: t == FULL_SCREEN_TOOLBAR)
    return display.origin(toolbar[0]) + (toolbar[4], toolbar[5])


def window_look(display, main):
    """The main window's place and size, and where its page ends on the
    right, at the side dock: what leaving full screen must give back."""
    left, top = display.origin(main[0])
    window = [w for w in display.windows() if w[0] == main[0]][0]
    width, height = window[4], window[5]
    screen_width, screen_height = display.screen_size()
    # Only what lies on the screen can be read, also while the window moves.
    seen = min(width, screen_width - left)
    y = top + height * 2 // 3
    if left < 0 or seen <= 5 or not 0 <= y < screen_height:
        return (left, top, width, height), None
    row = display.pixels(left, y, seen, 1)[0]
    page_end = 5
    while page_end < seen and row[page_end] == (255, 255, 255):
        page_end += 1
    return (left, top, width, height), page_end


def check_window_back(display, main, before, how):
    """The window as it was before full screen: place, size and side dock."""
    wait_until(lambda: window_look(display, main) == before,
               lambda: "%s: the window came back as %s (place and size, page's right end), not %s"
               % (how, window_look(display, main), before))


def start_untitled(display, program, home):
    """A run on a new lesson, its window shown and taking keys."""
    run = Program(program, home)
    title = "Untitled" + MAIN_SUFFIX
    try:
        main = wait_title(display, title)
        time.sleep(1)
        activate(display)
    except BaseException:
        run.stop()
        raise
    return run, title, main


def full_screen_round(display, program, home, how):
    run, title, main = start_untitled(display, program, home)
    try:
        before = window_look(display, main)
        enter_full_screen(display, title, how)
        first = toolbar_place(display)
        display.key("Escape")
        wait_left_full_screen(display, title, how + ", Escape")
        check_window_back(display, main, before, how + ", Escape")
        # The toolbar comes back where it was, however often full screen starts.
        for round in range(3):
            enter_full_screen(display, title, how + ", again")
            check(toolbar_place(display) == first, "%s: the toolbar came back at %s, not %s (round %d)"
                  % (how, toolbar_place(display), first, round))
            if round < 2:
                display.key("Escape")
                wait_left_full_screen(display, title, how + ", Escape again")
        toolbar = display.wait_window(lambda t: t == FULL_SCREEN_TOOLBAR)
        display.close(toolbar[0])
        wait_left_full_screen(display, title, how + ", closing the toolbar")
        check_window_back(display, main, before, how + ", closing the toolbar")
        close_without_saving(display, main, run)
    finally:
        run.stop()


def full_screen_from_off_screen(display, program, home, how):
    """A stored toolbar place off the screen, as a drifting toolbar left it:
    full screen shows the toolbar whole on the screen."""
    folder = os.path.join(environment(home)["XDG_CONFIG_HOME"], "Orvel Technologies")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Orvel Folioset.conf"), "w") as settings:
        settings.write("[General]\nFullScreenToolBarPos=@Point(38 -57)\n")
    run, title, main = start_untitled(display, program, home)
    try:
        enter_full_screen(display, title, how + ", from off the screen")
        width, height = display.screen_size()
        x, y, w, h = toolbar_place(display)
        check(x >= 0 and y >= 0 and x + w <= width and y + h <= height,
              "%s: the toolbar stands at %s, off the %dx%d screen" % (how, (x, y, w, h), width, height))
        display.key("Escape")
        wait_left_full_screen(display, title, how + ", from off the screen")
        close_without_saving(display, main, run)
    finally:
        run.stop()


def fullscreen(program, home):
    display = xinput.Display()
    full_screen_round(display, program, home, "without a window manager")
    full_screen_from_off_screen(display, program, home, "without a window manager")

    def managed():
        full_screen_round(display, program, home, "under a window manager")
        full_screen_from_off_screen(display, program, home, "under a window manager")

    with_openbox(managed)


def run_modes(modes, prefix="folioset-e2e-"):
    """Runs the mode named on the command line in a fresh home folder and
    shows the program's logs when it fails; answers the exit status."""
    program, mode, extra = sys.argv[1], sys.argv[2], sys.argv[3:]
    home = tempfile.mkdtemp(prefix=prefix)
    keep = os.environ.get("FOLIOSET_E2E_KEEP")
    try:
        modes[mode](program, home, *extra)
    except (Failure, TimeoutError) as failure:
        print("FAIL:", failure)
        for folder, _, names in os.walk(home):
            for name in sorted(names):
                if name.endswith(".log"):
                    print("---", name)
                    print(open(os.path.join(folder, name)).read()[-3000:])
        return 1
    finally:
        if keep:
            shutil.copytree(home, keep, dirs_exist_ok=True)
        shutil.rmtree(home, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(run_modes({"roundtrip": roundtrip, "badfiles": badfiles, "fullscreen": fullscreen, "typing": typing,
                        "fullpage": fullpage, "refusals": refusals, "inpart": inpart,
                        "cancelclose": cancel_on_the_question, "untouched": untouched,
                        "cancelreopened": cancel_on_reopened_words, "typedtitle": typed_title}))
