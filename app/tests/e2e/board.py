#!/usr/bin/env python3
"""Drives the real folioset program from a board service of our own on the
loopback address, as an interactive board would: the program finds the
service through its discovery setting, pens draw, two fingers zoom and pan, the pen tray switches
tools and hears the program's own tool changes, the service goes and comes
back, messages that do not fit are refused, and a companion program starts
through the launcher.

  board.py PROGRAM pen FAKE         pen contacts draw strokes that are saved with the lesson
  board.py PROGRAM tools FAKE       pen-tray tools switch the program's tool; its own changes go back
  board.py PROGRAM reconnect FAKE   the service goes away and comes back: registered again, nothing lost
  board.py PROGRAM badinput FAKE    board messages of wrong lengths are refused; the program goes on
  board.py PROGRAM gestures FAKE    two fingers zoom the page and pan it
  board.py PROGRAM launcher FAKE RECORDER   the language set-up from the View menu, once while it runs

FAKE is the fake_board_service program, driven on its standard input; RECORDER a program that notes
its starts (copied in place of a companion program).
"""
import os
import re
import shutil
import struct
import subprocess
import threading
import time

import lesson_roundtrip
import xinput
from lesson_roundtrip import MAIN_SUFFIX, Failure, check, wait_until

MAIN = "Untitled" + MAIN_SUFFIX
# Message ids of the service's events and of what the program sends it.
PEN_SAMPLE = 10
TOOL = 11
PEN_TRAY_BUTTON = 12
TOOL_XML = 25
CONTACTS = 285
REGISTRATION = 1
MOUSE_EVENTS = 21
BOARD_TOOL_XML = 25
CONTACTS_ON = 284
# Pen sample and contact states.
DOWN, MOVE, UP = 1, 2, 3
# A pen of board 1; the low byte of a pointer is its board.
PEN = 0x101
FINGER1, FINGER2 = 0x101, 0x201


# ---- Payloads -----------------------------------------------------------------------------------


def ints(*values):
    return struct.pack(">%di" % len(values), *values)


def text(value):
    data = value.encode("utf-8")
    return struct.pack(">H", len(data)) + data


def contact(window, state, pointer, x, y, time_ms=0):
    """One contact record of 56 bytes: window, state, time, id, then ten floats (x, y first)."""
    return struct.pack(">IiIi10f", window, state, time_ms, pointer, x, y, *([0.0] * 8))


def contacts(records, record_size=56):
    return ints(len(records), record_size) + b"".join(records)


def pen_xml(colour, width):
    return ('<polyline stroke="%s" stroke-width="%d" />'
            '<tool_meta_data source="tool contact" mode="pen" pointer_id="%d" />' % (colour, width, PEN))


class FakeService:
    """The fake_board_service program: what it receives is read from its output, events go in on its input."""

    LINE = re.compile(r"client (\d+): id (-?\d+) type (\d+)(?: blocking (\d+))? content ([0-9a-f]*)")

    def __init__(self, fake, home, discovery_port):
        self.log = open(os.path.join(home, "fake-board-service-%d.log" % time.time_ns()), "w")
        self.process = subprocess.Popen([fake, "--discovery", "127.0.0.1:%d" % discovery_port],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True, bufsize=1)
        self.lock = threading.Lock()
        self.messages = []
        self.replies = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        wait_until(lambda: any(r.startswith("listening on") for r in self.replies), "the fake service did not start")

    def _read(self):
        for line in self.process.stdout:
            self.log.write(line)
            self.log.flush()
            found = self.LINE.match(line)
            with self.lock:
                if found:
                    client, mid, kind, _, content = found.groups()
                    self.messages.append((int(client), int(mid), int(kind), bytes.fromhex(content)))
                else:
                    self.replies.append(line.strip())

    def received(self, message_id=None):
        with self.lock:
            return [m for m in self.messages if message_id is None or m[1] == message_id]

    def command(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def send(self, message_id, content=b""):
        """An event to every client; the answer line of the fake is waited for."""
        with self.lock:
            before = len(self.replies)
        self.command("event %d %s" % (message_id, content.hex()))
        wait_until(lambda: len(self.replies) > before, "the fake service did not send event %d" % message_id)
        with self.lock:
            reply = self.replies[before]
        check(reply == "sent", "event %d: the fake service answered '%s'" % (message_id, reply))

    def restart(self):
        with self.lock:
            before = len(self.replies)
        self.command("restart")
        wait_until(lambda: len(self.replies) > before, "the fake service did not restart")

    def stop(self):
        if self.process.poll() is None:
            try:
                self.command("quit")
                self.process.wait(5)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        self.reader.join(5)
        self.log.close()

    # The view's window as the program registered it: the first int of its
    # mouse-event choice.
    def view_window(self):
        wait_until(lambda: self.received(MOUSE_EVENTS), "the program registered no window with the service", 30)
        return struct.unpack(">I", self.received(MOUSE_EVENTS)[0][3][:4])[0]

    def windows(self):
        return [struct.unpack(">I", m[3][:4])[0] for m in self.received(MOUSE_EVENTS)]

    def wait_registered(self, count=1, seconds=30):
        wait_until(lambda: len(self.received(MOUSE_EVENTS)) >= count,
                   lambda: "the program did not register its view with the service (%d messages)"
                   % len(self.received()), seconds)

    def contact_strokes(self, window, strokes, steps=12, pause=0):
        """Contacts of several pointers moving together, one list per step: (pointer, start, end) in
        screen coordinates."""
        def at(start, end, i):
            return (start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
        stamp = int(time.monotonic() * 1000) & 0x7FFFFFFF
        for i in range(steps + 1):
            state = DOWN if i == 0 else MOVE
            self.send(CONTACTS, contacts([contact(window, state, p, *at(s, e, i), stamp + 20 * i)
                                          for p, s, e in strokes]))
            time.sleep(pause)
        self.send(CONTACTS, contacts([contact(window, UP, p, *e, stamp + 20 * steps + 20) for p, s, e in strokes]))

    def pen_stroke(self, window, start, end, steps=12, pointer=PEN):
        self.contact_strokes(window, [(pointer, start, end)], steps)


class Session:
    """The fake service and one run of the program that found it."""

    def __init__(self, program, fake, home):
        self.home = home
        # The test's discovery port goes to the service; the program's settings name it.
        self.port = lesson_roundtrip.hand_over_discovery(home)
        self.display = xinput.Display()
        # The service first: it holds the discovery port before the program asks there.
        self.service = FakeService(fake, home, self.port)
        self.run = None
        try:
            self.run = lesson_roundtrip.Program(program, home)
            self.main = lesson_roundtrip.wait_title(self.display, MAIN)
            self.service.wait_registered()
            time.sleep(1)
        except BaseException:
            self.stop()
            raise

    def stop(self):
        if self.run:
            self.run.stop()
        self.service.stop()


def reddish(rgb):
    r, g, b = rgb
    return r > 160 and g < 110 and b < 110


def red_near(display, x, y, size=9):
    rows = display.pixels(x - size // 2, y - size // 2, size, size)
    return any(reddish(p) for row in rows for p in row)


def polylines(path):
    return sum(kinds.count("polyline") for kinds in lesson_roundtrip.page_objects(path).values())


def finish(session, lesson, strokes):
    """Saves the lesson, closes the program and checks the strokes it holds."""
    lesson_roundtrip.save_as(session.display, lesson)
    lesson_roundtrip.wait_title(session.display, "lesson" + MAIN_SUFFIX)
    session.display.close(session.main[0])
    check(session.run.wait_exit() == 0, "the program failed at the end")
    check(polylines(lesson) == strokes, "the lesson holds %s, not %d strokes"
          % (lesson_roundtrip.page_objects(lesson), strokes))


def pen(program, home, fake):
    """A red pen from the pen tray, then pen contacts: the stroke shows where the pen went and is saved."""
    session = Session(program, fake, home)
    try:
        display, service = session.display, session.service
        window = service.view_window()
        service.send(TOOL_XML, ints(1) + text(pen_xml("#FF0000", 5)))
        service.pen_stroke(window, (150, 200), (400, 260))
        wait_until(lambda: red_near(display, 275, 230), "the board's red pen stroke is not shown")
        # The middle may show before the stroke's last contacts are painted.
        wait_until(lambda: red_near(display, 152, 200) and red_near(display, 398, 260),
                   "the stroke does not run from where the pen went down to where it went up")
        check(not lesson_roundtrip.has_ink_near(display, 275, 330, 31), "ink away from the pen's path")
        # A second stroke in two parts of one contact list: pens of two boards at once (a pointer's
        # low byte is its board).
        service.send(TOOL_XML, ints(1) + text(pen_xml("#000000", 5).replace(str(PEN), str(PEN + 0x10))))
        service.contact_strokes(window, [(PEN, (150, 400), (400, 400)), (PEN + 0x10, (150, 480), (400, 480))])
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 275, 400) and
                   lesson_roundtrip.has_ink_near(display, 275, 480), "the pens of two boards did not both draw")
        finish(session, os.path.join(home, "lesson.folioset"), 3)
    finally:
        session.stop()


def ink_extent(display, box):
    """The leftmost and rightmost columns and the mean row of ink inside box (left, top, right, bottom)."""
    left, top, right, bottom = box
    rows = display.pixels(left, top, right - left, bottom - top)
    points = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if lesson_roundtrip.dark(p)]
    if not points:
        return None
    xs = [x for x, _ in points]
    return left + min(xs), left + max(xs), top + sum(y for _, y in points) / len(points)


def choose_tool(service, display, key):
    """A tool picked in the program, handed back by the service as a board's service does."""
    since = len(service.received(BOARD_TOOL_XML))
    display.key(key)
    wait_until(lambda: len(service.received(BOARD_TOOL_XML)) > since, "%s reached no board" % key)
    service.send(TOOL_XML, service.received(BOARD_TOOL_XML)[-1][3])


def gestures(program, home, fake):
    """Two fingers of one board with the selection tool: spreading them zooms the page about them,
    moving them together pans it; neither draws nor moves the page's stroke."""
    session = Session(program, fake, home)
    try:
        display, service = session.display, session.service
        window = service.view_window()
        lesson_roundtrip.activate(display)
        choose_tool(service, display, "ctrl+2")
        lesson_roundtrip.stroke(display, (330, 400), (370, 400))
        box = (40, 120, 700, 580)
        wait_until(lambda: ink_extent(display, box), "the mouse stroke is not shown")
        left, right, row = ink_extent(display, box)
        choose_tool(service, display, "ctrl+1")

        service.contact_strokes(window, [(FINGER1, (300, 400), (200, 400)), (FINGER2, (400, 400), (500, 400))])
        wait_until(lambda: ink_extent(display, box) and ink_extent(display, box)[1] - ink_extent(display, box)[0]
                   > 1.6 * (right - left), lambda: "spreading two fingers did not zoom: the stroke went from %s to %s"
                   % ((left, right, row), ink_extent(display, box)))
        time.sleep(0.5)
        zoomed = ink_extent(display, box)
        check(abs((zoomed[0] + zoomed[1]) / 2 - 350) < 30 and abs(zoomed[2] - 400) < 30,
              "the zoom did not keep the point between the fingers in place: %s" % (zoomed,))

        service.contact_strokes(window, [(FINGER1, (300, 500), (400, 450)), (FINGER2, (400, 500), (500, 450))])
        wait_until(lambda: ink_extent(display, box) and ink_extent(display, box)[0] > zoomed[0] + 60,
                   lambda: "two fingers moving together did not pan: the stroke went from %s to %s"
                   % (zoomed, ink_extent(display, box)))
        time.sleep(0.5)
        panned = ink_extent(display, box)
        check(abs(panned[0] - zoomed[0] - 100) < 20 and abs(panned[2] - zoomed[2] + 50) < 20,
              "the page did not follow the fingers (100, -50): the stroke went from %s to %s" % (zoomed, panned))
        check(abs((panned[1] - panned[0]) - (zoomed[1] - zoomed[0])) < 4, "the pan changed the zoom or drew")
        finish(session, os.path.join(home, "lesson.folioset"), 1)
    finally:
        session.stop()


def tool_changes(service, since):
    return [m[3] for m in service.received(BOARD_TOOL_XML)[since:]]


def changed_to(service, since, element):
    """True once the program reported a tool change whose XML starts with the element."""
    for content in tool_changes(service, since):
        if len(content) > 6:
            size = struct.unpack(">H", content[4:6])[0]
            if content[6:6 + size].decode("utf-8", "replace").startswith("<" + element):
                return True
    return False


def tools(program, home, fake):
    """The pen tray's pen and eraser become the pen's tool; the program's own tool changes go to the service."""
    session = Session(program, fake, home)
    try:
        display, service = session.display, session.service
        window = service.view_window()
        service.send(TOOL_XML, ints(1) + text(pen_xml("#FF0000", 5)))
        service.pen_stroke(window, (150, 300), (450, 300))
        wait_until(lambda: red_near(display, 300, 300), "the pen tray's red pen did not draw")
        # The eraser taken from the tray rubs the stroke out where the pen goes.
        service.send(TOOL_XML, ints(1) + text('<eraser_tool stroke-width="40" />'
                                              '<tool_meta_data source="tool contact" mode="pen" pointer_id="%d" />'
                                              % PEN))
        service.pen_stroke(window, (250, 260), (250, 340), 8)
        wait_until(lambda: not red_near(display, 250, 300, 5), "the pen tray's eraser did not rub the stroke out")
        check(red_near(display, 170, 300) and red_near(display, 430, 300), "the eraser took more than its path")
        # A blue pen back from the tray draws blue.
        service.send(TOOL_XML, ints(1) + text(pen_xml("#0000FF", 5)))
        service.pen_stroke(window, (150, 450), (450, 450))
        wait_until(lambda: any(p[2] > 160 and p[0] < 110 for row in display.pixels(296, 446, 9, 9) for p in row),
                   "the pen tray's blue pen did not draw blue")

        # The teacher picks tools in the program: each goes to the service as tool XML, and the
        # program takes it once the service hands it back, as a board's service does.
        lesson_roundtrip.activate(display)
        for key, element in (("ctrl+6", "ellipse"), ("ctrl+2", "polyline")):
            since = len(service.received(BOARD_TOOL_XML))
            display.key(key)
            wait_until(lambda: changed_to(service, since, element),
                       lambda: "after %s the service heard %s" % (key, tool_changes(service, since)))
        service.send(TOOL_XML, service.received(BOARD_TOOL_XML)[-1][3])
        lesson_roundtrip.stroke(display, (150, 550), (450, 550))
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 300, 550),
                   "the mouse does not draw with the pen the service handed back")
    finally:
        session.stop()


def reconnect(program, home, fake):
    """The service goes away and a new one comes: the program registers again, its lesson is whole and the
    new service's pens draw on it."""
    session = Session(program, fake, home)
    try:
        display, service = session.display, session.service
        window = service.view_window()
        service.send(TOOL_XML, ints(1) + text(pen_xml("#FF0000", 5)))
        service.pen_stroke(window, (150, 200), (400, 200))
        wait_until(lambda: red_near(display, 275, 200), "the first board stroke is not shown")

        service.stop()
        # Without a service the teacher goes on with the mouse.
        lesson_roundtrip.activate(display)
        display.key("ctrl+2")
        lesson_roundtrip.stroke(display, (150, 300), (400, 300))
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 275, 300), "no mouse stroke without the service")

        session.service = service = FakeService(fake, home, session.port)
        service.wait_registered(seconds=60)
        wait_until(lambda: window in service.windows(), lambda: "the view's window %x is not registered again: %s"
                   % (window, service.windows()), 30)
        # The board's pen keeps its red from before.
        service.pen_stroke(window, (150, 400), (400, 400))
        wait_until(lambda: red_near(display, 275, 400), "the new service's stroke is not shown")
        check(red_near(display, 275, 200) and lesson_roundtrip.has_ink_near(display, 275, 300),
              "strokes made before the service came back are gone")
        check(lesson_roundtrip.MAIN_SUFFIX in session.main[1], "the main window changed")
        finish(session, os.path.join(home, "lesson.folioset"), 3)
    finally:
        session.stop()


def badinput(program, home, fake):
    """Board messages whose lengths do not fit are refused whole: nothing drawn, the program goes on."""
    session = Session(program, fake, home)
    try:
        display, service = session.display, session.service
        window = service.view_window()
        service.send(TOOL_XML, ints(1) + text(pen_xml("#FF0000", 5)))
        down = contact(window, DOWN, PEN, 200, 300)
        move = contact(window, MOVE, PEN, 300, 300)
        bad = [
            (CONTACTS, ints(1000, 56) + down),               # far more contacts than bytes
            (CONTACTS, ints(0x7FFFFFFF, 56) + down),          # a count past any allocation
            (CONTACTS, ints(-1, 56)),                         # a negative count
            (CONTACTS, ints(2, 0x7FFFFFFF) + down + move),    # a record size past the message
            (CONTACTS, ints(1, -56) + down),                  # a negative record size
            (CONTACTS, ints(1, 56) + down[:30]),              # a record cut short
            (CONTACTS, b"\x00\x00"),                           # not even the count
            (PEN_SAMPLE, ints(200, 300, 0)),                  # three of the five values
            (TOOL_XML, ints(1) + b"\xff\xff<polyline"),       # a text longer than the message
            (TOOL_XML, ints(1) + text("<polyline stroke=")),  # a text that is no XML
            (15, ints(100000)),                               # board settings without records
        ]
        for message_id, content in bad:
            service.send(message_id, content)
        time.sleep(1)
        check(session.run.process.poll() is None, "the program ended on bad board messages")
        check(not lesson_roundtrip.has_ink_near(display, 250, 300, 41), "a refused message drew on the page")
        # Still connected and drawing: a good stroke after the bad ones.
        service.pen_stroke(window, (150, 400), (400, 400))
        wait_until(lambda: red_near(display, 275, 400), "no stroke after the bad messages")
        # And the program still answers the keyboard: the stroke is undone and redone.
        lesson_roundtrip.activate(display)
        display.key("ctrl+z")
        wait_until(lambda: not red_near(display, 275, 400), "the program no longer undoes")
        display.key("ctrl+y")
        wait_until(lambda: red_near(display, 275, 400), "the program no longer redoes")
        finish(session, os.path.join(home, "lesson.folioset"), 1)
    finally:
        session.stop()


# The last item of the View menu starts the language set-up program through the launcher.
VIEW_MENU = (100, 10)
LANGUAGE_SETUP = "DudorivoVevir"


def fake_program(recorder, folder, name, record):
    """A copy of the recording program under the companion's name: it notes each start (its arguments)
    and runs until it is killed."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    shutil.copy(recorder, path)
    os.environ["FAKE_PROGRAM_RECORD"] = record
    return path


def starts(record):
    if not os.path.exists(record):
        return []
    with open(record) as f:
        return [line.split(" ", 1) for line in f.read().splitlines()]


def launcher(program, home, fake, recorder):
    """A companion program starts from the program's menu through the launcher, once while it runs, again
    after it ended."""
    # The machine-wide settings name where the language set-up is installed.
    system = os.path.join(home, "system")
    setup = os.path.join(home, "language setup")
    record = os.path.join(home, "starts.txt")
    fake_program(recorder, os.path.join(setup, "bin"), LANGUAGE_SETUP, record)
    os.makedirs(os.path.join(system, "Orvel Technologies"))
    with open(os.path.join(system, "Orvel Technologies", "Orvel Folioset.conf"), "w") as f:
        f.write("[Software]\nOrvel%%20Technologies\\Dudorivo%%20Vevir\\Path=%s\n" % setup)
    os.environ["XDG_CONFIG_DIRS"] = system
    session = Session(program, fake, home)
    started = []
    try:
        display = session.display

        def choose():
            lesson_roundtrip.activate(display)
            display.click(*VIEW_MENU)
            time.sleep(0.5)
            display.key("Up")
            display.key("Return")

        choose()
        wait_until(lambda: len(starts(record)) == 1, lambda: "the language set-up did not start: %s"
                   % starts(record), 20)
        started = starts(record)
        pid, arguments = started[0]
        check(arguments.strip() != "", "the language set-up got no locale")
        # While it runs, the launcher finds it and starts no second one.
        choose()
        time.sleep(2)
        check(len(starts(record)) == 1, "a second language set-up started: %s" % starts(record))
        os.kill(int(pid), 9)
        wait_until(lambda: not os.path.exists("/proc/%s" % pid) or
                   open("/proc/%s/stat" % pid).read().split()[2] == "Z", "the fake set-up did not end")
        choose()
        wait_until(lambda: len(starts(record)) == 2, lambda: "the ended set-up was not started again: %s"
                   % starts(record), 20)
        started = starts(record)
        check(session.run.process.poll() is None, "the program ended")
    finally:
        for pid, _ in starts(record):
            try:
                os.kill(int(pid), 9)
            except (ProcessLookupError, ValueError):
                pass
        session.stop()


def run():
    return lesson_roundtrip.run_modes({
        "pen": pen,
        "tools": tools,
        "reconnect": reconnect,
        "badinput": badinput,
        "launcher": launcher,
        "gestures": gestures,
    }, prefix="folioset-e2e-board-")


if __name__ == "__main__":
    raise SystemExit(run())
