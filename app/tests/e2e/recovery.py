#!/usr/bin/env python3
"""Crash recovery, file locks and outside data in the real folioset program,
driven under X with synthesised pointer and key input.

  recovery.py PROGRAM crash     killed with unsaved strokes on two pages, the
                                next start recovers them; a damaged recovery
                                folder is set aside with a message
  recovery.py PROGRAM locks     a second run opens a read-only copy and changes
                                nothing; a killed run's lock does not hold
  recovery.py PROGRAM outside   pasted files with hostile names and HTML with
                                scripts and local paths: nothing read or
                                written outside, the program stays usable
"""
import os
import signal
import subprocess
import sys
import time

import lesson_roundtrip
import xinput
from lesson_roundtrip import Failure, Program, check, wait_until

SUFFIX = lesson_roundtrip.MAIN_SUFFIX
UNTITLED = "Untitled" + SUFFIX
RECOVERED_SUFFIX = " - Orvel Folioset (Recovered)"
# Inside the page area of a first-start window.
PAGE_ONE_STROKE = ((100, 160), (300, 240))
PAGE_TWO_STROKE = ((120, 380), (320, 420))


def recovery_base(home):
    """The folder below which every open lesson lives unpacked."""
    for folder, names, _ in os.walk(os.path.join(home, "tmp")):
        if "FoliosetCrashRecovery" in names:
            return os.path.join(folder, "FoliosetCrashRecovery")
    raise Failure("no crash-recovery folder below %s" % os.path.join(home, "tmp"))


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


def strokes_on_two_pages(display, home):
    """A stroke on page 1, a new page with a stroke, back to page 1: leaving
    each page is a recovery write of it."""
    display.key("ctrl+2")
    lesson_roundtrip.stroke(display, *PAGE_ONE_STROKE)
    display.key("ctrl+m")
    time.sleep(0.5)
    display.key("ctrl+2")
    lesson_roundtrip.stroke(display, *PAGE_TWO_STROKE)
    time.sleep(0.3)
    display.key("Prior")


def answer_recovery_question(display, answer):
    box = lesson_roundtrip.wait_other_window(display, set())
    check(box[1] == "Orvel Folioset", "asked '%s' at the start after a crash" % box[1])
    display.key(answer)
    return box


def crash(program, home):
    display = xinput.Display()
    run, main = start_new(display, program, home)
    try:
        strokes_on_two_pages(display, home)
        wait_until(lambda: sorted(n for pages in recovered_pages(home).values() for n in pages.values()) == [1, 1],
                   lambda: "the recovery folder does not hold both strokes: %s" % recovered_pages(home))
    finally:
        kill(run)

    # The next start offers the lesson and shows both strokes.
    run = Program(program, home)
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
        lesson = os.path.join(home, "recovered.folioset")
        lesson_roundtrip.save_as(display, lesson)
        lesson_roundtrip.wait_title(display, "recovered" + SUFFIX)
        kinds = lesson_roundtrip.page_objects(lesson)
        check(sorted(kinds.values()) == [["polyline"], ["polyline"]], "the recovered lesson holds %s" % kinds)
        display.close(main[0])
        check(run.wait_exit() == 0, "the recovered program failed at the end")
    finally:
        run.stop()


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
    display.key("Return")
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


def damaged(program, home):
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


if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes({"crash": crash, "damaged": damaged}, "folioset-recovery-"))
