#!/usr/bin/env python3
"""Crash recovery, file locks and outside data in the real folioset program,
driven under X with synthesised pointer and key input.

  recovery.py PROGRAM crash    SOURCE killed with strokes (one undone) on a page
                                      never left, and again after a save with a
                                      stroke, typed text and text typed in an
                                      editor left open: the next starts
                                      recover them, the newest folder first
  recovery.py PROGRAM fullpage SOURCE a lesson whose page holds 90,000 strokes,
                                      drawn on at a steady pace and killed once
                                      the recovery folder holds the strokes: the
                                      next start recovers all of them
  recovery.py PROGRAM drawnatonce SOURCE the lesson of 90,000 strokes drawn on from
                                      the moment its window shows, on a slow
                                      processor: the recovery folder holds every
                                      stroke drawn more than 3 s before whenever
                                      it is looked at, and after a kill 10 s
                                      after the first stroke the next start
                                      recovers every stroke drawn more than 3 s
                                      before the kill
  recovery.py PROGRAM together SOURCE two programs killed together, one with
                                      strokes, one with a new lesson nobody
                                      touched, written last: the next start
                                      offers the strokes, and only them
  recovery.py PROGRAM writer   SOURCE a program with unsaved strokes on its lesson
                                      and a read-only copy of it in a second
                                      one, drawn on later, killed together: the
                                      next start offers the first's work, the
                                      start after the copy's
  recovery.py PROGRAM zombie   SOURCE a run killed with strokes and not yet
                                      reaped, and one whose id another process
                                      has taken by the next start: the next
                                      start offers the strokes all the same
  recovery.py PROGRAM damaged  SOURCE damaged recovery folders are set aside as
                                      found, with a message, and not offered again
  recovery.py PROGRAM locks    SOURCE a second run opens a read-only copy and
                                      changes nothing; a killed run's lock does
                                      not hold the file
  recovery.py PROGRAM heldsaveas SOURCE Save As onto a lesson another run has
                                      open is refused and changes nothing, the
                                      lock goes with each Save As; Save onto the
                                      lesson's file another program replaced is
                                      refused while that one holds it, else
                                      asked first
  recovery.py PROGRAM outside  SOURCE pasted and dropped files with hostile names
                                      and pasted HTML with scripts and local
                                      paths: nothing read or written outside,
                                      the program stays usable
  recovery.py PROGRAM outsidesound SOURCE under a window manager, a sound pasted
                                      with the pen chosen that the page cannot
                                      take: once the converter's box is
                                      answered, the next stroke is ink

SOURCE is the outside_data_source program, another program's clipboard and
drag data; only the outside mode uses it.
"""
import ctypes
import fcntl
import glob
import os
import shutil
import signal
import struct
import subprocess
import sys
import time
import urllib.parse
import xml.etree.ElementTree as ElementTree
import zipfile
import zlib

import companion_tools
import converters
import lesson_roundtrip
import page_tools
import xinput
from lesson_roundtrip import Failure, Program, check, wait_until

SUFFIX = lesson_roundtrip.MAIN_SUFFIX
UNTITLED = "Untitled" + SUFFIX
RECOVERED_SUFFIX = " - Orvel Folioset (Recovered)"
# Inside the page area of a first-start window.
PAGE_ONE_STROKE = ((100, 160), (300, 240))
PAGE_TWO_STROKE = ((120, 380), (320, 420))
PAGE_TWO_UNDONE = ((120, 250), (320, 260))
TEXT_SPOT = (500, 300)
OPEN_TEXT_SPOT = (500, 450)


def recovery_base(home):
    """The folder below which every open lesson lives unpacked: in the state
    folder, which outlives a reboot, never in the temporary one."""
    for folder, names, _ in os.walk(os.path.join(home, "tmp")):
        check("FoliosetCrashRecovery" not in names, "a recovery folder in the temporary folder: %s" % folder)
    for folder, names, _ in os.walk(os.path.join(home, "state")):
        if "FoliosetCrashRecovery" in names:
            return os.path.join(folder, "FoliosetCrashRecovery")
    raise Failure("no crash-recovery folder below %s" % os.path.join(home, "state"))


def recovered_pages(home):
    """Per recovery folder: the page files and how many strokes each holds."""
    base = recovery_base(home)
    found = {}
    for name in sorted(os.listdir(base)):
        folder = os.path.join(base, name)
        if not os.path.isdir(folder):
            continue
        pages = {}
        for page in os.listdir(folder):
            if page.startswith("page") and page.endswith(".svg"):
                with open(os.path.join(folder, page), "rb") as f:
                    pages[page] = f.read().count(b"<polyline")
        found[name] = pages
    return found


def kill(run):
    """Ends the run as a crash would: no clean-up of its own."""
    run.process.send_signal(signal.SIGKILL)
    run.process.wait()
    run.stop()


def kill_together(*runs):
    """All at once, as the power goes."""
    for run in runs:
        if run:
            run.process.send_signal(signal.SIGKILL)
    for run in runs:
        if run:
            kill(run)


def start_new(display, program, home, arguments=()):
    run = Program(program, home, arguments)
    try:
        main = lesson_roundtrip.wait_title(display, UNTITLED)
        time.sleep(1)
        lesson_roundtrip.activate(display)
        return run, main
    except BaseException:
        run.stop()
        raise



def start_saved(display, program, home, name):
    """A program whose new lesson, a stroke on it, is saved as name in the
    home folder: the program, its window, the file and the file's digest."""
    lesson = os.path.join(home, name + ".folioset")
    run, main = start_new(display, program, home)
    try:
        display.key("ctrl+2")
        lesson_roundtrip.stroke(display, *PAGE_ONE_STROKE)
        save_as(display, lesson)
        lesson_roundtrip.wait_title(display, name + SUFFIX)
        return run, main, lesson, lesson_roundtrip.digest(lesson)
    except BaseException:
        page_tools.keep_screen(home)
        run.stop()
        raise

def strokes_on_two_pages(display):
    """A stroke on page 1, a new page with two strokes, the second undone;
    page 2 is never left."""
    display.key("ctrl+2")
    lesson_roundtrip.stroke(display, *PAGE_ONE_STROKE)
    display.key("ctrl+m")
    time.sleep(0.5)
    display.key("ctrl+2")
    lesson_roundtrip.stroke(display, *PAGE_TWO_STROKE)
    lesson_roundtrip.stroke(display, *PAGE_TWO_UNDONE)


def strokes_in_folders(home):
    return sorted(n for pages in recovered_pages(home).values() for n in pages.values())


def wait_written(home, counts, what):
    """The recovery folder holds the strokes a moment after the last change,
    the page never left."""
    wait_until(lambda: strokes_in_folders(home) == counts,
               lambda: "%s: the recovery folder holds %s, not %s" % (what, recovered_pages(home), counts), 20)


def folder_holds(home, text):
    base = recovery_base(home)
    for name in os.listdir(base):
        for page in glob.glob(os.path.join(base, name, "page*.svg")):
            with open(page, "rb") as f:
                if text in f.read():
                    return True
    return False


def type_with_editor_open(display, spot, text):
    """The text tool: a click opens the editor; the edit is not ended."""
    display.key("ctrl+8")
    time.sleep(0.3)
    display.click(*spot)
    time.sleep(1.0)
    display.type(text)


answer = lesson_roundtrip.answer


def answer_recovery_question(display, key):
    box = lesson_roundtrip.wait_other_window(display, set())
    check(box[1] == "Orvel Folioset", "asked '%s' at the start after a crash" % box[1])
    answer(display, box, key)
    return box


def save_as(display, path):
    lesson_roundtrip.activate(display)
    lesson_roundtrip.save_as(display, path)


def crash(program, home, *_):
    display = xinput.Display()
    # A new lesson, killed with its shown page never left.
    run, main = start_new(display, program, home)
    try:
        strokes_on_two_pages(display)
        wait_written(home, [1, 2], "a new lesson")
        display.key("ctrl+z")
        wait_written(home, [1, 1], "an undo")
    finally:
        kill(run)

    # The next start offers the lesson and shows both strokes; saved, then
    # drawn on and typed on without leaving the page, it is killed again.
    run = Program(program, home)
    lesson = os.path.join(home, "recovered.folioset")
    try:
        answer_recovery_question(display, "Return")
        main = display.wait_window(lambda t: t.endswith(RECOVERED_SUFFIX))
        time.sleep(1)
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 200, 200),
                   "page 1's stroke is not shown after recovery")
        lesson_roundtrip.activate(display)
        display.key("Next")
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 220, 400),
                   "page 2's stroke is not shown after recovery")
        save_as(display, lesson)
        lesson_roundtrip.wait_title(display, "recovered" + SUFFIX)
        kinds = lesson_roundtrip.page_objects(lesson)
        check(sorted(kinds.values()) == [["polyline"], ["polyline"]], "the recovered lesson holds %s" % kinds)
        lesson_roundtrip.activate(display)
        display.key("ctrl+2")
        lesson_roundtrip.stroke(display, *PAGE_TWO_UNDONE)
        lesson_roundtrip.type_text(display, TEXT_SPOT, "Kept")
        wait_written(home, [1, 2], "a saved lesson drawn on")
        wait_until(lambda: folder_holds(home, b"Kept"), "the typed text is not in the recovery folder", 20)
        # Text still being typed, its editor open, is kept too.
        type_with_editor_open(display, OPEN_TEXT_SPOT, "Open")
        wait_until(lambda: folder_holds(home, b"Open"),
                   "the text typed in an open editor is not in the recovery folder", 20)
    finally:
        kill(run)

    # Beside it, a folder of an earlier crash with nothing drawn, first by
    # name: the lesson worked on last is the one offered.
    base = recovery_base(home)
    (worked,) = [n for n in os.listdir(base) if n.startswith("Folioset")]
    os.rename(os.path.join(base, worked), os.path.join(base, "Folioset5"))
    empty = make_folder(base, "Folioset1", {"imsmanifest.xml": b"<manifest/>", "page0.svg": b"<svg/>"})
    for entry in os.listdir(empty):
        os.utime(os.path.join(empty, entry), (time.time() - 3600, time.time() - 3600))
    run = Program(program, home)
    again = os.path.join(home, "again.folioset")
    try:
        answer_recovery_question(display, "Return")
        main = display.wait_window(lambda t: "(Recovered)" in t)
        time.sleep(1)
        save_as(display, again)
        kinds = lesson_roundtrip.page_objects(again)
        check(sorted(k.count("polyline") for k in kinds.values()) == [1, 2],
              "the lesson recovered second holds %s" % kinds)
        check(any("Kept" in t for page in kinds for t in lesson_roundtrip.texts(again, page)),
              "the typed text was not recovered")
        check(any("Open" in t for page in kinds for t in lesson_roundtrip.texts(again, page)),
              "the text typed in an open editor was not recovered")
        display.close(main[0])
        check(run.wait_exit() == 0, "the recovered program failed at the end")
    finally:
        run.stop()


FULL_PAGE_STROKES = 90000


def with_full_page(lesson):
    """The saved lesson with 90,000 short strokes more on its page, in the
    form the program writes them, below its top, where the pen then draws."""
    strokes = "".join(
        '<polyline fill="none" points="%d,%d %d,%d %d,%d %d,%d %d,%d " stroke="#000080" stroke-width="2"/>'
        % (x, y, x + 1, y + 4, x + 3, y, x + 4, y + 4, x + 6, y + 1)
        for x, y in ((10 + (i % 100) * 7, 300 + (i // 100) * 6) for i in range(FULL_PAGE_STROKES)))
    full = lesson + ".full"
    with zipfile.ZipFile(lesson) as source, zipfile.ZipFile(full, "w", zipfile.ZIP_DEFLATED) as target:
        for entry in source.infolist():
            data = source.read(entry.filename)
            if entry.filename.startswith("page") and entry.filename.endswith(".svg"):
                text = data.decode("utf-8")
                at = text.index('<g class="foreground">') + len('<g class="foreground">')
                data = (text[:at] + strokes + text[at:]).encode("utf-8")
            target.writestr(entry, data)
    os.replace(full, lesson)


def take_keys(display, main):
    """Makes the main window take the keys. A program busy with a full page
    handles the click that activates its window after keys sent at once have
    gone by, to a window not yet active."""
    lesson_roundtrip.activate(display)
    lesson_roundtrip.wait_keys(display, main, 60)


strokes_in = lesson_roundtrip.strokes_in


def fullpage(program, home, *_):
    display = xinput.Display()
    run, main, lesson, _ = start_saved(display, program, home, "full")
    try:
        display.close(main[0])
        check(run.wait_exit() == 0, "the program failed at the end")
    finally:
        run.stop()
    with_full_page(lesson)
    on_page = FULL_PAGE_STROKES + 1

    # Drawn on at a steady pace, and killed once the recovery folder holds
    # every stroke (its writes of so full a page take their time).
    run = Program(program, home, [lesson])
    drawn = 12
    try:
        main = lesson_roundtrip.wait_title(display, "full" + SUFFIX, 60)
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 300, 420), "the full page is not shown", 60)
        take_keys(display, main)
        display.key("ctrl+2")
        for i in range(drawn):
            # Below the pen's colour bar, above the page's strokes.
            x, y = 60 + (i % 2) * 330, 140 + (i // 2) * 30
            lesson_roundtrip.stroke(display, (x, y), (x + 150, y + 12), 10)
            if i == 0:
                wait_until(lambda: lesson_roundtrip.has_ink_near(display, x + 75, y + 6),
                           "the pen draws nothing on the full page", 30)
            time.sleep(0.3)
        wait_until(lambda: strokes_in_folders(home) == [on_page + drawn],
                   lambda: "the recovery folder holds %s strokes, not %d" % (strokes_in_folders(home), on_page + drawn),
                   60)
    except BaseException:
        page_tools.keep_screen(home)
        raise
    finally:
        kill(run)
    check(strokes_in_folders(home) == [on_page + drawn], "after the kill the folder holds %s" % strokes_in_folders(home))

    # The next start offers the lesson with every stroke.
    run = Program(program, home)
    again = os.path.join(home, "again.folioset")
    try:
        answer_recovery_question(display, "Return")
        main = display.wait_window(lambda t: t.endswith(RECOVERED_SUFFIX), 60)
        take_keys(display, main)
        lesson_roundtrip.save_as(display, again)
        lesson_roundtrip.wait_title(display, "again" + SUFFIX, 60)
        check(strokes_in(again) == on_page + drawn, "the recovered lesson holds %d strokes" % strokes_in(again))
        display.close(main[0])
        check(run.wait_exit(60) == 0, "the recovered program failed at the end")
    finally:
        run.stop()


# The pen in the toolbar of a first-start window: clicked, it needs no keys,
# which a window not yet active would not take.
PEN_BUTTON = lesson_roundtrip.PEN_BUTTON
# Nothing drawn longer ago than this before a crash is lost.
PROMISE_SECONDS = 3.0
# How long the pen draws after the first stroke before the kill.
DRAWING_SECONDS = 10.0


class SlowProcessor:
    """The program on one processor shared with a busy loop, half of it left
    to the program: a classroom computer slower than the machine the tests
    run on."""

    def __init__(self):
        self.cpu = max(os.sched_getaffinity(0))
        self.loop = subprocess.Popen([sys.executable, "-c", "while True: pass"],
                                     preexec_fn=lambda: os.sched_setaffinity(0, {self.cpu}))

    def take(self, run):
        os.sched_setaffinity(run.process.pid, {self.cpu})

    def end(self):
        self.loop.kill()
        self.loop.wait()


class Promise:
    """Whether the recovery folder holds, whenever it is looked at, every
    stroke drawn more than 3 s before: the first time it did not."""

    def __init__(self, home, on_page):
        self.home, self.on_page = home, on_page
        self.broken = None

    def look(self, drawn):
        at = time.monotonic()
        due = sum(1 for t in drawn if at - t > PROMISE_SECONDS)
        kept = sum(strokes_in_folders(self.home)) - self.on_page
        if kept < due and not self.broken:
            self.broken = ("%.1f s after the first stroke the recovery folder held %d of the %d strokes drawn more "
                           "than %.0f s before; the oldest missing one was drawn %.1f s before"
                           % (at - drawn[0], max(kept, 0), due, PROMISE_SECONDS, at - drawn[max(kept, 0)]))
        return kept, due


def drawn_at_once(program, home, *_):
    """The lesson of 90,000 strokes drawn on from the moment its window
    shows, a stroke every 0.3 s, on a slow processor: whenever the recovery
    folder is looked at it holds every stroke drawn more than 3 s before,
    and after a kill 10 s after the first stroke the next start recovers
    every stroke drawn more than 3 s before the kill."""
    display = xinput.Display()
    run, main, lesson, _ = start_saved(display, program, home, "full")
    try:
        display.close(main[0])
        check(run.wait_exit() == 0, "the program failed at the end")
    finally:
        run.stop()
    with_full_page(lesson)
    on_page = FULL_PAGE_STROKES + 1
    promise = Promise(home, on_page)

    slow = SlowProcessor()
    drawn = []
    try:
        run = Program(program, home, [lesson])
        slow.take(run)
        try:
            lesson_roundtrip.wait_title(display, "full" + SUFFIX, 60)
            display.click(*PEN_BUTTON)
            while not drawn or time.monotonic() - drawn[0] < DRAWING_SECONDS:
                # Below the pen's colour bar, above the page's strokes.
                i = len(drawn)
                x, y = 60 + (i % 2) * 330, 140 + (i // 2 % 16) * 9
                lesson_roundtrip.stroke(display, (x, y), (x + 150, y + 5), 10)
                # Drawn once the pen is lifted, however late the program takes it.
                drawn.append(time.monotonic())
                lifted = time.monotonic()
                while time.monotonic() - lifted < 0.3:
                    promise.look(drawn)
            check(lesson_roundtrip.has_ink_near(display, 135, 143), "the pen draws nothing on the full page")
        except BaseException:
            page_tools.keep_screen(home)
            raise
        finally:
            killed = time.monotonic()
            kill(run)
    finally:
        slow.end()
    check(not promise.broken, promise.broken)
    due = sum(1 for t in drawn if killed - t > PROMISE_SECONDS)
    kept = sum(strokes_in_folders(home)) - on_page
    check(kept >= due, "killed %.1f s after the first of %d strokes, the recovery folder holds %d of the %d drawn "
          "more than %.0f s before the kill" % (killed - drawn[0], len(drawn), kept, due, PROMISE_SECONDS))

    # The next start offers the lesson with those strokes.
    run = Program(program, home)
    again = os.path.join(home, "again.folioset")
    try:
        try:
            answer_recovery_question(display, "Return")
        except TimeoutError:
            raise Failure("the next start offered nothing to recover")
        main = display.wait_window(lambda t: t.endswith(RECOVERED_SUFFIX), 60)
        take_keys(display, main)
        lesson_roundtrip.save_as(display, again)
        lesson_roundtrip.wait_title(display, "again" + SUFFIX, 60)
        recovered = strokes_in(again) - on_page
        check(due <= recovered <= len(drawn), "the recovered lesson holds %d new strokes; %d were due, %d drawn"
              % (recovered, due, len(drawn)))
        display.close(main[0])
        check(run.wait_exit(60) == 0, "the recovered program failed at the end")
    finally:
        run.stop()


def newest_write(folder):
    return max(os.path.getmtime(os.path.join(folder, e)) for e in os.listdir(folder)
               if os.path.isfile(os.path.join(folder, e)))


THREE_STROKES = (((100, 160), (300, 180)), ((100, 220), (300, 240)), ((100, 280), (300, 300)))


def strokes_in_preview(folder):
    """How many strokes, one below the other, the folder's preview shows:
    the runs of its rows that hold ink (0 while it cannot be read)."""
    try:
        with open(os.path.join(folder, "preview.png"), "rb") as f:
            rows = companion_tools.read_png(f.read())
    except (OSError, Failure, ValueError, IndexError, struct.error, zlib.error):
        return 0
    inked = [any(lesson_roundtrip.dark(p) for p in row) for row in rows]
    return sum(1 for y, ink in enumerate(inked) if ink and (y == 0 or not inked[y - 1]))


def wait_folder_whole(folder, strokes, what):
    """The folder holds the lesson whole, not only its page: the manifest,
    metadata.xml and, written last of them, the preview, drawn once the page
    held its strokes."""
    wait_until(lambda: strokes_in_preview(folder) == strokes,
               lambda: "%s: the preview shows %d strokes, not %d" % (what, strokes_in_preview(folder), strokes), 20)
    for name in ("imsmanifest.xml", "metadata.xml"):
        check(os.path.isfile(os.path.join(folder, name)), "%s: no %s" % (what, name))


def together(program, home, *_):
    """A power cut: a program with three strokes and one started beside it
    whose new lesson nobody touched end at the same moment."""
    display = xinput.Display()
    first, main = start_new(display, program, home)
    second = None
    try:
        display.key("ctrl+2")
        for line in THREE_STROKES:
            lesson_roundtrip.stroke(display, *line)
        wait_written(home, [3], "the first program's strokes")
        lesson_roundtrip.wait_title(display, "Untitled *" + SUFFIX)
        base = recovery_base(home)
        (worked,) = os.listdir(base)
        # Its preview may follow the page a while later: the second program
        # starts once the first one's folder is whole.
        wait_folder_whole(os.path.join(base, worked), len(THREE_STROKES), "the first program's folder")
        second = Program(program, home)
        lesson_roundtrip.wait_title(display, UNTITLED)
        wait_written(home, [0, 3], "the second program's new lesson")
        (untouched,) = [n for n in os.listdir(base) if n != worked]
        # Its page shown and its lesson written a moment later, as after a
        # change: it is the folder written last.
        time.sleep(3)
        check(newest_write(os.path.join(base, untouched)) > newest_write(os.path.join(base, worked)),
              "the untouched lesson's folder was not written last")
    finally:
        kill_together(first, second)

    run = Program(program, home)
    lesson = os.path.join(home, "together.folioset")
    try:
        box = answer_recovery_question(display, "Return")
        main = display.wait_window(lambda t: t.endswith(RECOVERED_SUFFIX))
        time.sleep(1)
        check([t for t in lesson_roundtrip.titles(display) if t and t != main[1]] == [],
              "asked more than once: %s, then %s" % (box[1], lesson_roundtrip.titles(display)))
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 200, 230),
                   "the recovered lesson does not show the first program's strokes")
        save_as(display, lesson)
        lesson_roundtrip.wait_title(display, "together" + SUFFIX)
        check(polylines(lesson) == 3, "the recovered lesson holds %s" % lesson_roundtrip.page_objects(lesson))
        lesson_roundtrip.close_without_saving(display, main, run)
    finally:
        run.stop()
    # The untouched lesson held nothing to recover: it is not offered later.
    no_question_at_start(display, program, home, "after the strokes were recovered")


def recovered_strokes(display, program, home, name):
    """The next start's recovery, accepted and saved as name: its strokes."""
    run = Program(program, home)
    lesson = os.path.join(home, name + ".folioset")
    try:
        answer_recovery_question(display, "Return")
        main = display.wait_window(lambda t: t.endswith(RECOVERED_SUFFIX))
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 200, 200), "the recovered lesson shows no stroke")
        save_as(display, lesson)
        lesson_roundtrip.wait_title(display, name + SUFFIX)
        lesson_roundtrip.close_without_saving(display, lesson_roundtrip.wait_title(display, name + SUFFIX), run)
    finally:
        run.stop()
    return polylines(lesson)


def writer(program, home, *_):
    """Two programs on one lesson end together: the one that could save it
    is recovered first, though the read-only copy was written last."""
    display = xinput.Display()
    first, main, lesson, saved = start_saved(display, program, home, "shared")
    second = None
    try:
        lesson_roundtrip.activate(display)
        display.key("ctrl+2")
        lesson_roundtrip.stroke(display, *THREE_STROKES[1])
        lesson_roundtrip.stroke(display, *THREE_STROKES[2])
        wait_written(home, [3], "the writer's strokes")
        second = Program(program, home, [lesson])
        answer(display, lesson_roundtrip.wait_other_window(display, set()), "Return")
        lesson_roundtrip.wait_title(display, "shared" + SUFFIX + " (Read-Only)")
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 200, 200), "the copy does not show the stroke")
        lesson_roundtrip.activate(display)
        display.key("ctrl+2")
        lesson_roundtrip.stroke(display, *PAGE_TWO_STROKE)
        wait_written(home, [2, 3], "the copy's stroke")
    finally:
        kill_together(first, second)
    check(lesson_roundtrip.digest(lesson) == saved, "the lesson's file changed")
    strokes = recovered_strokes(display, program, home, "writers")
    check(strokes == 3, "the first start recovered %d strokes, not the writer's 3" % strokes)
    strokes = recovered_strokes(display, program, home, "copys")
    check(strokes == 2, "the second start recovered %d strokes, not the copy's 2" % strokes)


def instance_file(home):
    (found,) = glob.glob(os.path.join(home, "tmp", "*", "folioset.pid"))
    return found


def zombie(program, home, *_):
    """What a killed run leaves is offered at the next start, while the run
    is still a zombie no one has reaped, and when its id names another
    process by then."""
    display = xinput.Display()
    for case in ("a zombie", "an id taken"):
        run, main = start_new(display, program, home)
        stranger = None
        try:
            display.key("ctrl+2")
            lesson_roundtrip.stroke(display, *PAGE_ONE_STROKE)
            wait_written(home, [1], "%s: the stroke" % case)
            run.process.send_signal(signal.SIGKILL)
            # Ended, but left unreaped: its id still names a process.
            os.waitid(os.P_PID, run.process.pid, os.WEXITED | os.WNOWAIT)
            if case == "an id taken":
                run.process.wait()
                stranger = subprocess.Popen(["sleep", "600"])
                with open(instance_file(home), "w") as f:
                    f.write("%d\n" % stranger.pid)
            check(os.path.exists("/proc/%d" % (stranger or run.process).pid), "%s: the id names no process" % case)
            again = Program(program, home)
            try:
                answer_recovery_question(display, "Return")
                main = display.wait_window(lambda t: t.endswith(RECOVERED_SUFFIX))
                wait_until(lambda: lesson_roundtrip.has_ink_near(display, 200, 200),
                           "%s: the stroke is not shown after recovery" % case)
                lesson_roundtrip.close_without_saving(display, main, again)
            finally:
                again.stop()
        finally:
            if stranger:
                stranger.kill()
                stranger.wait()
            kill(run)
        shutil.rmtree(recovery_base(home))


# Damaged pages under a damaged manifest: the pages are read as far as they go.
DAMAGED_PAGES = {
    "imsmanifest.xml": b"<?xml version=\"1.0\"?><manifest><resources><resource href=\"page0.svg\"",
    "page0.svg": b"<svg><g class=\"foreground\"><polyline points=\"1,2 3",
    "page1.svg": bytes(range(256)) * 8,
}
# Nothing a lesson can be read from: no page file by a page's name.
UNREADABLE = {
    "imsmanifest.xml": b"\x00\xff" * 64,
    "notes.svg": b"<svg",
}


def make_folder(base, name, entries):
    folder = os.path.join(base, name)
    os.makedirs(folder)
    for entry, content in entries.items():
        with open(os.path.join(folder, entry), "wb") as f:
            f.write(content)
    return folder


def set_aside(home):
    """name -> {entry: bytes} of the folders set aside beside the recovery folder."""
    aside = recovery_base(home) + " set aside"
    found = {}
    if os.path.isdir(aside):
        for name in sorted(os.listdir(aside)):
            folder = os.path.join(aside, name)
            found[name] = {e: open(os.path.join(folder, e), "rb").read() for e in os.listdir(folder)
                           if os.path.isfile(os.path.join(folder, e))}
    return found


def message_then_main(display, run, what):
    """A message box naming the set-aside folder, then a usable main window."""
    box = lesson_roundtrip.wait_other_window(display, set())
    check(box[1] == "Orvel Folioset", "%s: no message, but '%s'" % (what, box[1]))
    answer(display, box, "Return")
    main = display.wait_window(lambda t: t.endswith(SUFFIX) or t.endswith(RECOVERED_SUFFIX))
    time.sleep(1)
    check(run.process.poll() is None, "%s: the program ended" % what)
    lesson_roundtrip.activate(display)
    display.key("ctrl+2")
    lesson_roundtrip.stroke(display, (100, 300), (300, 320))
    wait_until(lambda: lesson_roundtrip.has_ink_near(display, 200, 310),
               "%s: the program does not draw afterwards" % what)
    return main


def no_question_at_start(display, program, home, what):
    """The next start offers nothing: it opens a new lesson at once."""
    run = Program(program, home)
    try:
        main = lesson_roundtrip.wait_title(display, UNTITLED)
        time.sleep(1)
        check([t for t in lesson_roundtrip.titles(display) if t and t != UNTITLED] == [],
              "%s: the next start asks again: %s" % (what, lesson_roundtrip.titles(display)))
        lesson_roundtrip.close_without_saving(display, main, run)
    finally:
        run.stop()


def damaged(program, home, *_):
    display = xinput.Display()
    run, main = start_new(display, program, home)
    lesson_roundtrip.close_without_saving(display, main, run)
    run.stop()
    base = recovery_base(home)

    for what, entries, recovered in (("damaged pages", DAMAGED_PAGES, True), ("an unreadable lesson", UNREADABLE, False)):
        make_folder(base, "Folioset", entries)
        run = Program(program, home)
        try:
            answer_recovery_question(display, "Return")
            main = message_then_main(display, run, what)
            check(main[1].endswith(RECOVERED_SUFFIX) == recovered, "%s: the window shows %s" % (what, main[1]))
            kept = set_aside(home)
            check(entries in kept.values(), "%s: not set aside as found: %s" % (what, sorted(kept)))
            lesson_roundtrip.close_without_saving(display, main, run)
        finally:
            run.stop()
        # What was set aside stays, and is not offered again.
        no_question_at_start(display, program, home, what)
        check(entries in set_aside(home).values(), "%s: the set-aside files went" % what)
    check(len(set_aside(home)) == 2, "set aside: %s" % sorted(set_aside(home)))


def polylines(path):
    return sum(kinds.count("polyline") for kinds in lesson_roundtrip.page_objects(path).values())


def locks(program, home, *_):
    display = xinput.Display()
    title = "lesson" + SUFFIX
    first, main, lesson, saved = start_saved(display, program, home, "lesson")
    try:

        # A second run on the same file: a warning, then a read-only copy
        # whose Save leaves the file as it is.
        second = Program(program, home, [lesson])
        try:
            box = lesson_roundtrip.wait_other_window(display, set())
            answer(display, box, "Return")
            copy = lesson_roundtrip.wait_title(display, title + " (Read-Only)")
            check(box[1] == "Orvel Folioset", "the second run showed '%s'" % box[1])
            time.sleep(1)
            wait_until(lambda: lesson_roundtrip.has_ink_near(display, 200, 200), "the copy does not show the stroke")
            lesson_roundtrip.activate(display)
            display.key("ctrl+2")
            lesson_roundtrip.stroke(display, *PAGE_TWO_STROKE)
            display.key("ctrl+s")
            refusal = lesson_roundtrip.wait_other_window(display, {copy[1]})
            check(refusal[1] == "Orvel Folioset", "Save in the read-only copy showed '%s'" % refusal[1])
            answer(display, refusal, "Return")
            check(lesson_roundtrip.digest(lesson) == saved, "the read-only copy wrote the file")
            lesson_roundtrip.close_without_saving(display, copy, second)
        finally:
            second.stop()
        check(lesson_roundtrip.digest(lesson) == saved, "the second run changed the file")

        # The first run still saves its own file.
        lesson_roundtrip.activate(display)
        display.key("ctrl+2")
        lesson_roundtrip.stroke(display, (100, 480), (300, 500))
        display.key("ctrl+s")
        wait_until(lambda: lesson_roundtrip.digest(lesson) != saved, "the first run cannot save its file", 20)
        wait_until(lambda: polylines(lesson) == 2, lambda: "the file holds %d strokes" % polylines(lesson))
    finally:
        kill(first)
    saved = lesson_roundtrip.digest(lesson)

    # The killed run's lock is gone with it: the next run opens the file for
    # writing. The killed run's lesson was saved as it was: nothing is
    # offered for recovery.
    third = Program(program, home, [lesson])
    try:
        main = lesson_roundtrip.wait_title(display, title)
        time.sleep(1)
        check([t for t in lesson_roundtrip.titles(display) if t and t != title] == [],
              "the file is still taken: %s" % lesson_roundtrip.titles(display))
        lesson_roundtrip.activate(display)
        display.key("ctrl+2")
        lesson_roundtrip.stroke(display, *PAGE_TWO_STROKE)
        display.key("ctrl+s")
        wait_until(lambda: lesson_roundtrip.digest(lesson) != saved, "the killed run's lock holds the file", 20)
        wait_until(lambda: polylines(lesson) == 3, lambda: "the file holds %d strokes" % polylines(lesson))
        lesson_roundtrip.close_without_saving(display, main, third)
    finally:
        third.stop()


def held_by_another(path):
    """Whether some program holds the write lock on the file: this test
    tries to take it (and gives it up at once)."""
    fd = os.open(path, os.O_RDWR)
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        return True
    finally:
        os.close(fd)
    return False


def new_window(display, known_ids, what, seconds=20):
    """A window that was not there before (a dialog or message box may share
    its title with another)."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        for window in display.windows():
            if window[0] not in known_ids and not lesson_roundtrip.is_main_title(window[1]):
                return window
        time.sleep(0.2)
    raise Failure("%s: no window shows (%s)" % (what, lesson_roundtrip.titles(display)))


def window_after(display, press, what, tries=4):
    """The window that a key or a click of the main window on top brings up.
    Right after a message box has gone, keys may find no window to go to
    until the click has made the main window active: pressed again then."""
    known = {w[0] for w in display.windows()}
    for _ in range(tries):
        lesson_roundtrip.activate(display)
        press()
        try:
            return new_window(display, known, what, 5)
        except Failure:
            pass
    raise Failure("%s: no window shows (%s)" % (what, lesson_roundtrip.titles(display)))


def open_save_as(display, from_menu=False):
    """The Save As dialog (Ctrl+S on a new lesson, or File > Save As...),
    settled and with its name field selected."""
    dialog = window_after(display, lambda: page_tools.ask_save_as(display, from_menu), "Save As")
    time.sleep(1.0)
    lesson_roundtrip.wait_keys(display, dialog)
    display.key("ctrl+a")
    return dialog


def save_as_refused(display, path):
    """Save As onto an existing file: Yes to the file dialog's question about
    replacing it, then the program's refusal, answered; its title."""
    known = {w[0] for w in display.windows()}
    dialog = open_save_as(display)
    display.type(path)
    display.key("Return")
    question = new_window(display, known | {dialog[0]}, "the question about replacing %s" % path)
    answer(display, question, "y")
    refusal = new_window(display, known | {dialog[0]}, "the refusal to replace %s" % path)
    title = refusal[1]
    answer(display, refusal, "Return")
    wait_until(lambda: {w[0] for w in display.windows()} <= known,
               lambda: "windows stay after the refusal: %s" % lesson_roundtrip.titles(display), 20)
    return title


def save_as_new(display, path, from_menu=False):
    """Save As onto a file that does not exist yet."""
    dialog = open_save_as(display, from_menu)
    display.type(path)
    display.key("Return")
    wait_until(lambda: os.path.exists(path) and dialog[0] not in [w[0] for w in display.windows()],
               lambda: "nothing saved at %s (windows %s)" % (path, lesson_roundtrip.titles(display)), 20)


def main_titles(display):
    return sorted(t for t in lesson_roundtrip.titles(display) if lesson_roundtrip.is_main_title(t))


def heldsaveas(program, home, *_):
    display = xinput.Display()
    title = "held" + SUFFIX
    first, main, lesson, saved = start_saved(display, program, home, "held")
    try:
        check(held_by_another(lesson), "the first program does not hold its lesson")

        # A second program with a lesson of its own: Save As onto the file
        # the first one holds is refused, Yes to replacing it or not.
        second = Program(program, home)
        try:
            untitled = lesson_roundtrip.wait_title(display, UNTITLED)
            time.sleep(1)
            lesson_roundtrip.activate(display)
            display.key("ctrl+2")
            lesson_roundtrip.stroke(display, *PAGE_TWO_STROKE)
            lesson_roundtrip.stroke(display, *PAGE_TWO_UNDONE)
            refusal = save_as_refused(display, lesson)
            check(refusal == "Orvel Folioset", "the Save As onto the held lesson showed '%s'" % refusal)
            check(lesson_roundtrip.digest(lesson) == saved, "the second program wrote over the held lesson")
            check(held_by_another(lesson), "the first program lost its lesson's lock")
            wait_until(lambda: main_titles(display) == sorted([title, "Untitled *" + SUFFIX]),
                       lambda: "the windows are titled %s" % main_titles(display))
            check(second.process.poll() is None, "the second program ended")

            # Its lesson is still there, unsaved: Save As to a file of its
            # own works, and the lock goes along with each Save As.
            own = os.path.join(home, "own.folioset")
            moved = os.path.join(home, "moved.folioset")
            save_as_new(display, own)
            lesson_roundtrip.wait_title(display, "own" + SUFFIX)
            check(polylines(own) == 2, "the second program's lesson holds %d strokes" % polylines(own))
            check(held_by_another(own), "the second program does not hold the file it saved")
            save_as_new(display, moved, from_menu=True)
            lesson_roundtrip.wait_title(display, "moved" + SUFFIX)
            check(held_by_another(moved), "the lock did not come along to the new file")
            check(not held_by_another(own), "the file saved before is still held")
            lesson_roundtrip.close_without_saving(display, untitled, second)
        except BaseException:
            page_tools.keep_screen(home)
            raise
        finally:
            second.stop()
        check(lesson_roundtrip.digest(lesson) == saved, "the held lesson changed")

        # The first program, on top again, still saves its own file.
        main = lesson_roundtrip.wait_title(display, title)
        lesson_roundtrip.activate(display)
        display.key("ctrl+2")
        lesson_roundtrip.stroke(display, (100, 480), (300, 500))
        display.key("ctrl+s")
        wait_until(lambda: lesson_roundtrip.digest(lesson) != saved, "the first program cannot save its file", 20)
        wait_until(lambda: polylines(lesson) == 2, lambda: "the file holds %d strokes" % polylines(lesson))

        # Another program puts a lesson of its own in the file's place and
        # holds it: Save is refused.
        replacement = os.path.join(home, "replacement.tmp")
        shutil.copyfile(moved, replacement)
        os.rename(replacement, lesson)
        theirs = lesson_roundtrip.digest(lesson)
        holder = os.open(lesson, os.O_RDWR)
        try:
            fcntl.lockf(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
            lesson_roundtrip.activate(display)
            display.key("ctrl+2")
            lesson_roundtrip.stroke(display, (400, 480), (600, 500))
            refusal = window_after(display, lambda: display.key("ctrl+s"),
                                   "the refusal to save over the held replacement")
            answer(display, refusal, "Return")
            check(lesson_roundtrip.digest(lesson) == theirs, "Save wrote over the file another program holds")
        finally:
            os.close(holder)

        # Let go, it asks first: No leaves the file, Yes replaces it.
        for key in ("n", "y"):
            question = window_after(display, lambda: display.key("ctrl+s"),
                                    "the question before replacing the changed file")
            answer(display, question, key)
            if key == "n":
                time.sleep(1)
                check(lesson_roundtrip.digest(lesson) == theirs, "No to the question still wrote the file")
        wait_until(lambda: lesson_roundtrip.digest(lesson) != theirs, "Yes to the question did not save", 20)
        wait_until(lambda: polylines(lesson) == 3, lambda: "the file holds %d strokes" % polylines(lesson))
        check(held_by_another(lesson), "the first program does not hold the file it saved")
        lesson_roundtrip.wait_title(display, title)
        display.close(main[0])
        check(first.wait_exit() == 0, "the first program failed at the end")
    except BaseException:
        page_tools.keep_screen(home)
        raise
    finally:
        first.stop()


def png(width, height, rgb):
    """A plain PNG of one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# Names a file from outside may have: shell syntax, option-like, dots,
# a line break, a path's length, characters beyond ASCII.
HOSTILE_NAMES = [
    "$(touch PWNED)`touch PWNED`;x.png",
    "-rf --help.png",
    "...png",
    "line\nbreak.png",
    "n" * 200 + ".png",
    "\u00fcber \u540d\u524d 'quoted' \"twice\".png",
]


class Watch:
    """Who opens the files of a folder, through inotify."""

    IN_ACCESS, IN_OPEN = 0x1, 0x20

    def __init__(self, folder):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK)
        check(self.fd >= 0, "no inotify")
        check(self.libc.inotify_add_watch(self.fd, folder.encode(), self.IN_ACCESS | self.IN_OPEN) >= 0,
              "cannot watch %s" % folder)

    def events(self):
        try:
            return os.read(self.fd, 65536)
        except BlockingIOError:
            return b""

    def close(self):
        os.close(self.fd)


def red_pixels(display):
    return sum(1 for row in display.pixels(2, 90, 530, 520) for (r, g, b) in row if r > 200 and g < 60 and b < 60)


def black_pixels(display):
    return sum(1 for row in display.pixels(2, 90, 530, 520) for p in row if max(p) < 80)


def entry_file(home, name, data):
    path = os.path.join(home, "entries", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def uri_list(paths):
    return "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()


def offer(source, home, entries):
    """Puts the entries on the clipboard through another program of our own."""
    arguments = ["%s=%s" % (kind, entry_file(home, "e%d" % i, data)) for i, (kind, data) in enumerate(entries)]
    owner = subprocess.Popen([source, "clipboard", *arguments], stdout=subprocess.PIPE, text=True)
    check(owner.stdout.readline().strip() == "offered", "the clipboard was not offered")
    return owner


def everything_below(folder):
    found = set()
    for where, folders, names in os.walk(folder):
        found.update(os.path.join(where, n) for n in folders + names)
    return found


def kept_name(name):
    """The name a picture keeps in the lesson: never a hidden one."""
    base, _, extension = name.rpartition(".")
    return (base.lstrip(".") or "temp") + "." + extension


def images(path):
    return sum(kinds.count("image") for kinds in lesson_roundtrip.page_objects(path).values())


def stray_files(home):
    """Files the hostile names would have made, anywhere in the test's folder."""
    return [p for p in everything_below(home) if os.path.basename(p) in ("PWNED", "--help")]


def paste_files(display, source, home, files):
    owner = offer(source, home, [("text/uri-list", uri_list(files))])
    try:
        lesson_roundtrip.activate(display)
        display.click(300, 300)
        display.key("ctrl+v")
        wait_until(lambda: red_pixels(display) > 500, lambda: "the pasted pictures do not show (%d)" % red_pixels(display))
    finally:
        owner.kill()
        owner.wait()


def drop_file(display, source, home, path):
    """Dragged from a window of another program onto the page."""
    dragger = subprocess.Popen([source, "drag", "text/uri-list=" + entry_file(home, "dragged", uri_list([path]))],
                               stdout=subprocess.PIPE, text=True)
    try:
        window = display.wait_window(lambda t: t == "outside source")
        x, y = window[2] + window[4] // 2, window[3] + window[5] // 2
        target = (400, 420)
        display.move(x, y)
        display.button(True)
        for i in range(1, 41):
            display.move(x + (target[0] - x) * i / 40, y + (target[1] - y) * i / 40)
            time.sleep(0.02)
        time.sleep(0.5)
        display.button(False)
        answer = dragger.stdout.readline().strip()
        check(answer == "dropped 1", "the drop was not taken: %r" % answer)
    finally:
        dragger.kill()
        dragger.wait()


SCRIPT_TEXT = "SCRIPTBODY"


def hostile_html(secrets):
    secret = "file://" + urllib.parse.quote(os.path.join(secrets, "secret.png"))
    return ("<html><head><style>p { background: url('%s') }</style>"
            "<script>document.write('%s')</script></head><body>"
            "<p>Hello <b>pasted</b></p><img src='%s'><img src='%s'>"
            "<iframe src='%s'></iframe><a href='%s'>a link</a>"
            "<script type='text/javascript'>alert('%s')</script></body></html>"
            % (os.path.join(secrets, "style.png"), SCRIPT_TEXT, secret, os.path.join(secrets, "secret.png"),
               "file://" + os.path.join(secrets, "frame.html"), secret, SCRIPT_TEXT)).encode()


def page_texts(path):
    with zipfile.ZipFile(path) as archive:
        pages = [n for n in archive.namelist() if n.startswith("page") and n.endswith(".svg")]
        return ["".join(t.itertext()) for n in pages for t in ElementTree.fromstring(archive.read(n)).iter("text")]


class Steps:
    """What the test was doing, for the message of a time-out."""

    doing = "starting"

    def now(self, doing):
        self.doing = doing


def outside(program, home, source):
    display = xinput.Display()
    originals = os.path.join(home, "from outside")
    os.makedirs(originals)
    files = []
    for index, name in enumerate(HOSTILE_NAMES):
        path = os.path.join(originals, name)
        with open(path, "wb") as f:
            f.write(png(40 + index, 30, (230, 20, 20)))
        files.append(path)
    secrets = os.path.join(home, "secrets")
    os.makedirs(secrets)
    for name in ("secret.png", "style.png", "frame.html"):
        with open(os.path.join(secrets, name), "wb") as f:
            f.write(png(50, 50, (20, 230, 20)) if name.endswith(".png") else b"<p>secret</p>")
    before = {path: lesson_roundtrip.digest(path) for path in files}
    listing = everything_below(originals) | everything_below(secrets)
    lesson = os.path.join(home, "outside.folioset")

    run, main = start_new(display, program, home)
    try:
        # Pasted files of hostile names each become a picture; one more is
        # dropped from another program's window.
        steps = Steps()
        steps.now("pasting files")
        paste_files(display, source, home, files)
        steps.now("dropping a file")
        drop_file(display, source, home, files[0])
        steps.now("pasting HTML")
        # HTML with scripts and local paths: its text only, nothing read.
        watch = Watch(secrets)
        owner = offer(source, home, [("text/html", hostile_html(secrets)), ("text/plain", b"Hello pasted")])
        try:
            lesson_roundtrip.activate(display)
            display.key("ctrl+1")
            display.click(600, 500)
            shown = black_pixels(display)
            display.key("ctrl+v")
            wait_until(lambda: black_pixels(display) > shown + 50, "the pasted HTML's text does not show", 30)
        finally:
            owner.kill()
            owner.wait()
        check(watch.events() == b"", "pasting the HTML opened a file it names")
        watch.close()
        check(run.process.poll() is None, "the program ended")
        steps.now("saving")
        save_as(display, lesson)
        lesson_roundtrip.wait_title(display, "outside" + SUFFIX)
        display.close(main[0])
        check(run.wait_exit() == 0, "the program failed at the end")
    except TimeoutError as timeout:
        raise Failure("%s: %s" % (steps.doing, timeout))
    finally:
        run.stop()

    check(images(lesson) == len(files) + 1, "the lesson holds %d pictures" % images(lesson))
    texts = page_texts(lesson)
    check(any("Hello pasted" in t for t in texts), "the pasted HTML's text is not on the page: %s" % texts)
    check(not any(SCRIPT_TEXT in t for t in texts), "a script's text was pasted: %s" % texts)
    with zipfile.ZipFile(lesson) as archive:
        names = archive.namelist()
        check(all(not n.startswith("/") and ".." not in n.split("/") for n in names), "entries %s" % names)
        for name in HOSTILE_NAMES:
            check("images/" + kept_name(name) in names, "%r is not kept in the lesson: %s" % (name, names))
    check(stray_files(home) == [], "the names ran as commands: %s" % stray_files(home))
    check(everything_below(originals) | everything_below(secrets) == listing, "the outside folders changed")
    check({path: lesson_roundtrip.digest(path) for path in files} == before, "an outside file changed")

    # Opened again, the hostile names still name the pictures.
    run = Program(program, home, [lesson])
    try:
        main = lesson_roundtrip.wait_title(display, "outside" + SUFFIX)
        wait_until(lambda: red_pixels(display) > 500, "the reopened pictures do not show")
        lesson_roundtrip.activate(display)
        display.key("ctrl+2")
        lesson_roundtrip.stroke(display, (100, 450), (300, 470))
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 200, 460), "the program does not draw afterwards")
        lesson_roundtrip.close_without_saving(display, main, run)
    finally:
        run.stop()


def outside_sound(program, home, source):
    """Under a window manager, with the pen chosen, a sound pasted from
    another program that the page cannot take as it is: the converter's box
    takes the keys and is answered, and the next stroke draws ink, not a
    selection frame."""
    display = xinput.Display()
    sound = os.path.join(home, "tone.wav")
    subprocess.run([converters.need("ffmpeg"), "-v", "error", "-y", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=2", sound], check=True)

    def work():
        run, main = start_new(display, program, home)
        try:
            origin = display.origin(main[0])
            lesson_roundtrip.wait_idle(run)
            owner = offer(source, home, [("text/uri-list", uri_list([sound]))])
            try:
                display.click(origin[0] + lesson_roundtrip.MENU_BAR_SPOT[0], origin[1] + lesson_roundtrip.MENU_BAR_SPOT[1])
                display.key("Escape")
                display.key("ctrl+2")
                display.key("ctrl+v")
                box = lesson_roundtrip.wait_other_window(display, set(), 30)
                check(box[1] == "Orvel Folioset", "the paste showed '%s'" % box[1])
                lesson_roundtrip.answer(display, box, "Return")
            finally:
                owner.kill()
                owner.wait()
            lesson_roundtrip.wait_idle(run)
            # The keys back to the window through its title, as a teacher
            # clicks it: no tool is chosen on the way.
            display.click(origin[0] + 300, origin[1] - 10)
            time.sleep(0.5)
            middle = (origin[0] + 200, origin[1] + 460)
            check(not lesson_roundtrip.has_ink_near(display, *middle), "the page is dark where the stroke goes")
            lesson_roundtrip.stroke(display, (origin[0] + 100, origin[1] + 450), (origin[0] + 300, origin[1] + 470))
            wait_until(lambda: lesson_roundtrip.has_ink_near(display, *middle),
                       "the stroke after the converter's box drew no ink", 10)
            lesson_roundtrip.close_without_saving(display, main, run)
        except BaseException:
            page_tools.keep_screen(home)
            raise
        finally:
            run.stop()

    lesson_roundtrip.with_openbox(work)

if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes({"crash": crash, "fullpage": fullpage, "together": together,
                                         "drawnatonce": drawn_at_once, "writer": writer, "zombie": zombie, "damaged": damaged,
                                         "locks": locks, "heldsaveas": heldsaveas, "outside": outside,
                                         "outsidesound": outside_sound},
                                        "folioset-recovery-"))
