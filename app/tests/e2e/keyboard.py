#!/usr/bin/env python3
"""The keys reach the lesson once it shows, however it was opened: driven
under X with a window manager (openbox), as on a teacher's desktop, and
without a click on the page first.

  keyboard.py PROGRAM commandline   the lesson named on the command line
  keyboard.py PROGRAM open          File > Open... and its file dialog
  keyboard.py PROGRAM recent        the first recent file of the File menu
  keyboard.py PROGRAM recovery      the lesson recovered after a killed run

In each, once the lesson shows: Ctrl+A and Delete, keys the page takes,
remove its stroke; Ctrl+2, a shortcut of the window, gives the pen.
"""
import os
import signal
import sys
import time

import lesson_roundtrip
import recovery
import xinput
from lesson_roundtrip import MAIN_SUFFIX, Program, check, wait_until

# In the window (inside its frame): a point on the stroke that
# lesson_roundtrip.start_with_a_stroke draws, and a spot for a new one.
ON_THE_STROKE = (200, 200)
NEW_STROKE = ((100, 400), (300, 420))
FILE_MENU = (16, 10)
# The first recent file in the File menu, counted in entries from its top
# (separators are skipped by the keys).
FIRST_RECENT_FILE = 10


def at(origin, point):
    return origin[0] + point[0], origin[1] + point[1]


def keys_reach_the_lesson(display, main, route):
    origin = display.origin(main[0])
    time.sleep(1)
    spot = at(origin, ON_THE_STROKE)
    wait_until(lambda: lesson_roundtrip.has_ink_near(display, *spot), "%s: the lesson's stroke is not shown" % route)
    display.key("ctrl+a")
    time.sleep(0.3)
    display.key("Delete")
    wait_until(lambda: not lesson_roundtrip.has_ink_near(display, *spot),
               "%s: Ctrl+A and Delete did not reach the page (windows %s)" % (route, display.windows()), 5)
    display.key("ctrl+2")
    time.sleep(0.3)
    start, end = (at(origin, p) for p in NEW_STROKE)
    lesson_roundtrip.stroke(display, start, end)
    time.sleep(0.3)
    middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
    check(lesson_roundtrip.has_ink_near(display, *middle), "%s: Ctrl+2 did not give the pen" % route)


def a_lesson(program, home):
    lesson = os.path.join(home, "lesson.folioset")
    lesson_roundtrip.make_good_lesson(program, home, lesson)
    return lesson


def opened(display, program, home, route, arguments, open_it, title):
    """Starts the program, opens the lesson the route's way, checks the keys
    and closes the program without saving."""
    run = Program(program, home, arguments)
    try:
        open_it()
        main = display.wait_window(title, 30)
        keys_reach_the_lesson(display, main, route)
        lesson_roundtrip.close_without_saving(display, main, run)
    finally:
        run.stop()


def commandline(program, home):
    display = xinput.Display()
    lesson = a_lesson(program, home)
    lesson_roundtrip.with_openbox(lambda: opened(display, program, home, "command line", [lesson], lambda: None,
                                       lambda t: t == "lesson" + MAIN_SUFFIX))


def open_dialog(program, home):
    display = xinput.Display()
    lesson = a_lesson(program, home)

    def open_it():
        lesson_roundtrip.wait_title(display, "Untitled" + MAIN_SUFFIX)
        time.sleep(1)
        display.key("ctrl+o")
        lesson_roundtrip.wait_other_window(display, set())
        time.sleep(1)
        display.key("ctrl+a")
        display.type(lesson)
        display.key("Return")

    lesson_roundtrip.with_openbox(lambda: opened(display, program, home, "File > Open", [], open_it,
                                       lambda t: t == "lesson" + MAIN_SUFFIX))


def recent(program, home):
    display = xinput.Display()
    # Made and saved, the lesson is the first recent file.
    a_lesson(program, home)

    def open_it():
        main = lesson_roundtrip.wait_title(display, "Untitled" + MAIN_SUFFIX)
        time.sleep(1)
        display.click(*at(display.origin(main[0]), FILE_MENU))
        time.sleep(0.5)
        for _ in range(FIRST_RECENT_FILE):
            display.key("Down")
        display.key("Return")

    lesson_roundtrip.with_openbox(lambda: opened(display, program, home, "recent files", [], open_it,
                                       lambda t: t == "lesson" + MAIN_SUFFIX))


def recovered(program, home):
    display = xinput.Display()

    def work():
        run = Program(program, home)
        try:
            main = lesson_roundtrip.wait_title(display, "Untitled" + MAIN_SUFFIX)
            time.sleep(1)
            origin = display.origin(main[0])
            display.key("ctrl+2")
            lesson_roundtrip.stroke(display, at(origin, (100, 160)), at(origin, (300, 240)))
            recovery.wait_written(home, [1], "a new lesson")
        finally:
            run.process.send_signal(signal.SIGKILL)
            run.process.wait()
            run.stop()
        opened(display, program, home, "crash recovery", [],
               lambda: recovery.answer_recovery_question(display, "Return"),
               lambda t: t.endswith(recovery.RECOVERED_SUFFIX))

    lesson_roundtrip.with_openbox(work)


if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes({"commandline": commandline, "open": open_dialog, "recent": recent,
                                         "recovery": recovered}))
