#!/usr/bin/env python3
"""Drives the scripting of the real folioset program under X: object
animations set on a lesson's objects play when their page is shown or when
they are clicked, the page recorder records a move and plays it back,
lessons from outside whose objects and page scripts carry hostile text run
nothing of it, and a Flash movie of the test's own talks to the bridge.

  scripting.py PROGRAM animation  a click and a page entry each play an animation
  scripting.py PROGRAM animation_at_start
                                  the first page of a lesson named on the command line plays its page-entry animation
  scripting.py PROGRAM recorder   a move recorded in the properties tab is undone at the end and played back
  scripting.py PROGRAM hostile    script-like object ids, animation names and page scripts run nothing;
                                  the failing scripts leave the program and its animations working
  scripting.py PROGRAM flash PLAYER
                                  without a Flash player the movie's lesson still works; with the fake
                                  PLAYER the movie registers, is answered, sends endless and greedy scripts,
                                  which are stopped, and one that turns the page; removed, it shows no more
"""
import json
import os
import re
import shutil
import sys
import time
import zipfile

import lesson_roundtrip
import page_tools
import xinput
from lesson_roundtrip import check, wait_until
from page_tools import screen

# Page points of the two strokes every lesson here starts from: a thick
# diagonal on each page, drawn with the pen.
STROKE = [(150, 150), (350, 250)]
STROKE_MIDDLE = (250, 200)
STROKE_END = (350, 250)
# Toolbar buttons of a first-start window: next and previous page, delete.
NEXT_PAGE = (82, 54)
PREVIOUS_PAGE = (35, 54)
DELETE_BUTTON = (155, 69)


def ink_at(display, page_point, size=9):
    return lesson_roundtrip.has_ink_near(display, *[int(v) for v in screen(*page_point)], size=size)


def two_pages(display):
    page_tools.pen(display)
    page_tools.page_stroke(display, STROKE)
    page_tools.new_page(display)
    page_tools.pen(display)
    page_tools.page_stroke(display, STROKE)
    page_tools.select_tool(display)


def rewrite(lesson, target, change):
    """A copy of the lesson whose page files went through change(name, text)."""
    with zipfile.ZipFile(lesson) as source, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as copy:
        for info in source.infolist():
            data = source.read(info.filename)
            if info.filename.startswith("page") and info.filename.endswith(".svg"):
                data = change(info.filename, data.decode("utf-8")).encode("utf-8")
            copy.writestr(info, data)


def with_attributes(text, attributes):
    """The page's stroke, made thicker, with the attributes added."""
    extra = " ".join('%s="%s"' % item for item in attributes.items())
    text = text.replace('stroke-width="3"', 'stroke-width="8"')
    return re.sub(r"<polyline ", "<polyline " + extra + " ", text, count=1)


def make_two_pages(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "plain.folioset")
    page_tools.make_lesson(display, program, home, lesson, two_pages)
    return display, lesson


# A fly-in from the right, slowly, three times, when the page is shown.
FLY_IN = {"animationType": "Fly In", "animationOptions": "2", "animationOccurs": "1",
          "animationSpeed": "2", "animationRepeats": "3"}


def animated_lesson(program, home, name, animations):
    """A lesson of two pages, saved as name, whose strokes carry the
    animation attributes given for their page files."""
    display, plain = make_two_pages(program, home)
    lesson = os.path.join(home, name)
    rewrite(plain, lesson, lambda page, text: with_attributes(text, animations[page]))
    return display, lesson


def next_page(display):
    display.click(*NEXT_PAGE)


def wait_played(display, spot, what, seconds=20):
    """The ink at the spot goes away while the animation runs and is back
    when it ends."""
    wait_until(lambda: not ink_at(display, spot), "%s: the object never left its place" % what, seconds)
    wait_until(lambda: ink_at(display, spot), "%s: the object did not come back" % what, seconds)


def animation(program, home):
    # The first page's stroke spins when clicked; the second one's flies in
    # when its page is shown.
    display, lesson = animated_lesson(program, home, "animated.folioset", {
        "page0.svg": {"animationType": "Spin", "animationOptions": "1", "animationOccurs": "0",
                      "animationSpeed": "2", "animationRepeats": "2"},
        "page1.svg": FLY_IN})

    def work(display):
        check(ink_at(display, STROKE_END), "the first page's stroke does not show")
        # Nothing plays before the click.
        time.sleep(1)
        check(ink_at(display, STROKE_END), "the first page's stroke moved unasked")
        display.click(*[int(v) for v in screen(*STROKE_MIDDLE)])
        wait_played(display, STROKE_END, "the spin on a click")
        next_page(display)
        wait_played(display, STROKE_MIDDLE, "the fly-in on the page entry")

    page_tools.run_on(display, program, home, lesson, work)


def animation_at_start(program, home):
    # The first page's stroke flies in when its page is shown: the lesson
    # named on the command line shows it first, with no page change.
    display, lesson = animated_lesson(program, home, "animated-first.folioset",
                                      {"page0.svg": FLY_IN, "page1.svg": {}})

    def work(display):
        wait_played(display, STROKE_MIDDLE, "the fly-in on the first page at start")

    page_tools.run_on(display, program, home, lesson, work)


# With the properties tab open the page is drawn smaller; these are screen
# points of that layout: the tab on the side strip, the group button of the
# page recorder and its two buttons.
PROPERTIES_TAB = (897, 300)
PAGE_RECORDING_GROUP = (715, 137)
RECORD_BUTTON = (649, 225)
PLAY_BUTTON = (739, 225)
# Below the recorder's "REC" sign at the page's top and above its playback controls.
NARROW_PAGE = (2, 155, 528, 360)
# Where the recorded drag takes the stroke, from its middle, on the screen.
DRAG = (150, 120)


def ink_box(display):
    """Left, top, right, bottom of the dark pixels on the narrow page; None when there are none."""
    x0, y0, width, height = NARROW_PAGE
    rows = display.pixels(x0, y0, width, height)
    dark = [(x0 + x, y0 + y) for y, row in enumerate(rows) for x, p in enumerate(row) if sum(p) < 3 * 96]
    if not dark:
        return None
    xs, ys = [p[0] for p in dark], [p[1] for p in dark]
    return min(xs), min(ys), max(xs), max(ys)


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def near(a, b, tolerance=12):
    return a is not None and b is not None and all(abs(p - q) <= tolerance for p, q in zip(a, b))


def shifted(box, start):
    """The box moved by most of the drag."""
    if box is None:
        return False
    (x, y), (x0, y0) = centre(box), centre(start)
    return x - x0 > DRAG[0] * 0.6 and y - y0 > DRAG[1] * 0.6


def page_script(lesson, page):
    with zipfile.ZipFile(lesson) as archive:
        return archive.read(page).decode("utf-8")


def recorder(program, home):
    display, plain = make_two_pages(program, home)
    recorded = os.path.join(home, "recorded.folioset")

    def work(display):
        display.click(*PROPERTIES_TAB)
        time.sleep(1)
        display.click(*PAGE_RECORDING_GROUP)
        time.sleep(0.5)
        start = ink_box(display)
        check(start is not None, "the stroke does not show beside the properties tab")
        middle = centre(start)
        display.click(*RECORD_BUTTON)
        time.sleep(0.5)
        page_tools.select_tool(display)
        display.drag([(middle[0] + DRAG[0] * i / 30, middle[1] + DRAG[1] * i / 30) for i in range(31)])
        wait_until(lambda: shifted(ink_box(display), start),
                   lambda: "the stroke was not dragged: %s" % (ink_box(display),))
        time.sleep(0.5)
        dragged = ink_box(display)
        # Nothing selected, so that the recorder's group is offered again.
        display.click(NARROW_PAGE[0] + NARROW_PAGE[2] - 20, NARROW_PAGE[1] + NARROW_PAGE[3] - 40)
        time.sleep(0.5)
        display.click(*PAGE_RECORDING_GROUP)
        time.sleep(0.5)
        display.click(*RECORD_BUTTON)
        # The end of a recording puts the page back as it was at its start.
        wait_until(lambda: near(ink_box(display), start),
                   lambda: "the stroke is not back after the recording: %s, was %s" % (ink_box(display), start))
        display.click(*PLAY_BUTTON)
        wait_until(lambda: near(ink_box(display), dragged),
                   lambda: "the playback did not move the stroke: %s, dragged to %s" % (ink_box(display), dragged))
        page_tools.save_as(display, recorded, from_menu=True)

    page_tools.run_on(display, program, home, plain, work)
    script = page_script(recorded, "page0.svg")
    check("<animation>" in script or "<animation " in script, "no recording kept with the page:\n%s" % script[:2000])
    check("<moved" in script, "the recording holds no move:\n%s" % script[:2000])
    check("<animation" not in page_script(recorded, "page1.svg"), "the other page got a recording too")


def xml_attribute(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")


def hostile_ruby(marker, tag):
    """Ruby that, if it ever ran, would leave the marker file behind."""
    return 'File.write(%%q(%s), %%q(%s))' % (marker, tag)


def entity_bomb():
    """A recording whose one step names an object through ten levels of
    entities, each ten of the one below: ten thousand million letters."""
    levels = ['<!ENTITY e0 "aaaaaaaaaa">'] + ['<!ENTITY e%d "%s">' % (i, ("&e%d;" % (i - 1)) * 10)
                                              for i in range(1, 10)]
    return ('<?xml version="1.0"?><!DOCTYPE animation [%s]><animation><original_state/><animation_created/>'
            '<animation_steps><clicked xml:id="&e9;"/></animation_steps></animation>' % "".join(levels))


def with_page_script(text, script):
    return text.replace("</title>", '</title><script type="text/rubyscript"><![CDATA[%s]]></script>' % script, 1)


def hostile_lesson(plain, lesson, marker):
    """The first page: a stroke whose id and animation name are Ruby that
    breaks out of a string, and a page script of plain Ruby. The second: a
    stroke that flies in for ever when its page is shown, and a recording
    that expands to gigabytes."""
    breakout = 'annotation.X"; %s; "#{%s}' % (hostile_ruby(marker, "id"), hostile_ruby(marker, "interpolated id"))
    first = {"xml:id": xml_attribute(breakout), "animationType": xml_attribute('Spin"; %s; "' % hostile_ruby(marker, "type")),
             "animationOptions": "1", "animationOccurs": "1", "animationSpeed": "1", "animationRepeats": "1"}
    second = {"animationType": "Fly In", "animationOptions": "2", "animationOccurs": "1", "animationSpeed": "2",
              "animationRepeats": "-1"}

    def change(name, text):
        if name == "page0.svg":
            text = re.sub(r' xml:id="annotation\.[A-Z0-9]+"', "", text)
            return with_page_script(with_attributes(text, first), hostile_ruby(marker, "page script"))
        return with_page_script(with_attributes(text, second), entity_bomb())

    rewrite(plain, lesson, change)


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))


def hostile(program, home):
    display, plain = make_two_pages(program, home)
    lesson = os.path.join(home, "hostile.folioset")
    marker = os.path.join(home, "ran")
    hostile_lesson(plain, lesson, marker)
    saved = os.path.join(home, "afterwards.folioset")
    run = lesson_roundtrip.Program(program, home, [lesson])
    try:
        main = lesson_roundtrip.wait_title(display, "hostile" + lesson_roundtrip.MAIN_SUFFIX)
        time.sleep(1.5)
        lesson_roundtrip.activate(display)
        before = resident_kb(run.process.pid)
        check(ink_at(display, STROKE_MIDDLE), "the first page's stroke does not show")
        # A click, a removal and its undo: each event names the stroke.
        display.click(*[int(v) for v in screen(*STROKE_MIDDLE)])
        time.sleep(0.5)
        display.key("Delete")
        wait_until(lambda: not ink_at(display, STROKE_MIDDLE), "the stroke was not removed")
        display.key("ctrl+z")
        wait_until(lambda: ink_at(display, STROKE_MIDDLE), "one undo did not bring the stroke back")
        # The failing scripts left the host working: the next page's
        # animation plays, and goes on playing.
        next_page(display)
        wait_played(display, STROKE_MIDDLE, "the fly-in after the failing scripts")
        display.click(*PROPERTIES_TAB)
        time.sleep(1)
        display.click(*PAGE_RECORDING_GROUP)
        time.sleep(0.5)
        display.click(*PLAY_BUTTON)
        time.sleep(1)
        display.click(*PREVIOUS_PAGE)
        time.sleep(1)
        display.click(*PLAY_BUTTON)
        time.sleep(1)
        # Still usable: a stroke drawn now shows and is saved.
        page_tools.pen(display)
        stroke = [(300, 420), (460, 470)]
        display.drag([(stroke[0][0] + (stroke[1][0] - stroke[0][0]) * i / 20,
                       stroke[0][1] + (stroke[1][1] - stroke[0][1]) * i / 20) for i in range(21)])
        wait_until(lambda: lesson_roundtrip.has_ink_near(display, 380, 445), "a new stroke does not show")
        page_tools.save_as(display, saved, from_menu=True)
        grown = resident_kb(run.process.pid) - before
        check(grown < 256 * 1024, "the program grew by %d kB" % grown)
        display.close(main[0])
        check(run.wait_exit() == 0, "the program failed at the end")
    except BaseException:
        page_tools.keep_screen(home)
        raise
    finally:
        run.stop()
    check(not os.path.exists(marker), "text of the lesson ran as Ruby: %s" % (open(marker).read()
                                                                             if os.path.exists(marker) else ""))
    check(len(lesson_roundtrip.page_objects(saved)["page0.svg"]) == 2,
          "the first page was not saved with both strokes: %s" % lesson_roundtrip.page_objects(saved))
    with zipfile.ZipFile(saved) as archive:
        first = archive.read("page0.svg").decode("utf-8")
    check("File.write" in first, "the first page's script was not kept")
    # The id that broke out of a string was not taken: the stroke got one of the program's own.
    ids = re.findall(r'<polyline [^>]*xml:id="([^"]*)"', first)
    check(len(ids) == 2 and all(re.fullmatch(r"annotation\.[A-Za-z0-9]+", i) for i in ids), "stroke ids saved: %s" % ids)


def register(kind, name, variable):
    return ('FSKObj.fscommand("register", "<register version=\'1.0.1\'><type>%s</type><object>%s</object>'
            '<variable>%s</variable></register>")' % (kind, name, variable))


def command(name, xml):
    return "FSKObj.fscommand(%s, %s)" % (json.dumps(name), json.dumps(xml))


# The movie: once the host says it knows the bridge, it asks for the
# language and registers for scripting; the answer about the language makes
# it send scripts that never end or fill the memory, and then one that
# shows the page before.
MOVIE = [
    ("start", "FSKObj.ready()"),
    ("EnhancedFlashAwareHost", register("LocalizationListener", "loc", "lang")),
    ("EnhancedFlashAwareHost", command("loc", "<OnSubscribe>languageChanged</OnSubscribe>")),
    ("EnhancedFlashAwareHost", register("ScriptingListener", "js", "out")),
    ("EnhancedFlashAwareHost", command("loc", "<GetCurrentLanguage/>")),
    ("loc:lang", command("js", "<loadscript>while (true) {}</loadscript>")),
    ("loc:lang", command("js", "<loadscript>var a = []; while (true) a.push(new Array(100000).fill(7));</loadscript>")),
    ("loc:lang", "while (true) {}"),
    ("loc:lang", command("js", "<execute>previousPage();</execute>")),
]


def flash_session(display, files):
    """The stroke on the first page, the movie on the second."""
    page_tools.pen(display)
    page_tools.page_stroke(display, STROKE)
    page_tools.new_page(display)
    page_tools.choose_file(display, "Flash File...", files["movie.swf"])
    # The keys find the window again after the file dialog.
    lesson_roundtrip.activate(display)
    page_tools.select_tool(display)
    page_tools.deselect(display)


def log_lines(path):
    return open(path).read().splitlines() if os.path.exists(path) else []


def flash(program, home, player):
    display = xinput.Display()
    files = page_tools.make_media(home)
    lesson = os.path.join(home, "movie.folioset")
    page_tools.make_lesson(display, program, home, lesson, lambda display: flash_session(display, files))

    # Without a Flash player the lesson opens after a message that says so,
    # the movie shows its stand-in and the other page is one click away.
    run = lesson_roundtrip.Program(program, home, [lesson])
    try:
        display.wait_window(lambda title: title == "Orvel Folioset")
        display.key("Return")
        main = lesson_roundtrip.wait_title(display, "movie" + lesson_roundtrip.MAIN_SUFFIX)
        time.sleep(1.5)
        lesson_roundtrip.activate(display)
        check(ink_at(display, STROKE_MIDDLE), "the first page does not show without a Flash player")
        next_page(display)
        wait_until(lambda: page_tools.painted(display, 32, 32), "no stand-in for the movie")
        display.click(*PREVIOUS_PAGE)
        wait_until(lambda: ink_at(display, STROKE_MIDDLE), "the first page does not show again")
        display.close(main[0])
        check(run.wait_exit() == 0, "the program failed at the end")
    except BaseException:
        page_tools.keep_screen(home)
        raise
    finally:
        run.stop()

    plugins = os.path.join(home, "home", ".mozilla", "plugins")
    os.makedirs(plugins)
    shutil.copy(player, os.path.join(plugins, "libflashplayer.so"))
    log = os.path.join(home, "flash.log")
    movie = os.path.join(home, "movie.txt")
    with open(movie, "w") as f:
        f.write("".join("%s\t%s\n" % line for line in MOVIE))
    os.environ["FAKE_FLASH_LOG"] = log
    os.environ["FAKE_FLASH_MOVIE"] = movie
    saved = os.path.join(home, "without-movie.folioset")

    def with_player(display):
        next_page(display)
        wait_until(lambda: "SetVariable EnhancedFlashAwareHost=true" in log_lines(log),
                   lambda: "the host never told the movie it knows the bridge:\n%s" % "\n".join(log_lines(log)), 30)
        wait_until(lambda: any(l.startswith("SetVariable loc:lang=<languageChanged>") for l in log_lines(log)),
                   lambda: "no answer about the language:\n%s" % "\n".join(log_lines(log)), 30)
        # The endless and the greedy scripts are stopped; the last one runs.
        wait_until(lambda: ink_at(display, STROKE_MIDDLE),
                   lambda: "the movie's script did not show the first page:\n%s" % "\n".join(log_lines(log)), 60)
        # Back on its page the movie shows again, and goes with its object.
        next_page(display)
        wait_until(lambda: page_tools.painted(display, 32, 32), "the movie does not show again")
        check("NPP_Destroy" not in log_lines(log), "the movie's player went before its object")
        display.key("ctrl+a")
        time.sleep(0.5)
        # The toolbar's button: the keys now go to the player's window.
        display.click(*DELETE_BUTTON)
        wait_until(lambda: not page_tools.painted(display, 32, 32), "the removed movie still shows")
        page_tools.pen(display)
        page_tools.page_stroke(display, [(300, 400), (500, 450)])
        wait_until(lambda: ink_at(display, (400, 425)), "a stroke drawn after the removal does not show")
        page_tools.save_as(display, saved, from_menu=True)

    page_tools.run_on(display, program, home, lesson, with_player)
    lines = log_lines(log)
    check("NPP_Destroy" in lines and "player object released" in lines, "the player was not let go at the end:\n%s" % "\n".join(lines))
    # The movie's own endless script was stopped, and said so in the program's log.
    check(any(l.startswith("movie line 8 failed") for l in lines), "the movie's endless script: %s" % lines)
    logs = "".join(open(os.path.join(home, n)).read() for n in os.listdir(home) if n.startswith("program-"))
    check("A plug-in's script was stopped" in logs, "the program's log does not tell of the stopped script")
    answer = next(l for l in lines if l.startswith("SetVariable loc:lang="))
    check(re.fullmatch(r"SetVariable loc:lang=<languageChanged><id>\d+</id><[A-Za-z]+>[A-Za-z_-]+</[A-Za-z]+>"
                       r"</languageChanged>", answer), "the language answer: %s" % answer)
    pages = lesson_roundtrip.page_objects(saved)
    check(pages["page1.svg"] == ["polyline"], "the movie's page after the removal: %s" % pages)


if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes({"animation": animation, "animation_at_start": animation_at_start, "recorder": recorder, "hostile": hostile, "flash": flash}, "folioset-scripting-"))
