#!/usr/bin/env python3
"""Drives the dialogs and the exports of the real folioset program under X,
as a teacher would, and checks what they do from outside: the settings
file, the saved lesson, a desktop opener of the test's own, and the exported
files read by rsvg-convert and ffmpeg.

  dialogs_export.py PROGRAM links     objects linked to a web address, another page, a copied file and a
                                      file where it lies; each link followed, again after save and reopen;
                                      the dialog reopened on each link keeps it; Remove Link
  dialogs_export.py PROGRAM sound     a sound attached to an object, kept in the lesson, removed again
  dialogs_export.py PROGRAM settings  the proxy and alignment settings survive a restart; the guide colour
                                      from the colour grid and the colour dialog; toolbar customisation;
                                      the about box and its support link
  dialogs_export.py PROGRAM export    a lesson of two pages exported to a web page and to images: the SVG
                                      renders, the images decode, each page matches the window
"""
import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile

import converters
import lesson_roundtrip
import page_tools
import tables
import xinput
from lesson_roundtrip import MAIN_SUFFIX, check, wait_until

SVG = "{http://www.w3.org/2000/svg}"
XLINK = "{http://www.w3.org/1999/xlink}"
SETTINGS = ("config", "Orvel Technologies", "Orvel Folioset.conf")
PREVIOUS_PAGE_BUTTON = (36, 54)
EDIT_MENU = (58, 10)
VIEW_MENU = (100, 10)
FORMAT_MENU = (196, 10)
HELP_MENU = (292, 10)
# View > Customize Toolbar... in a first-start window.
CUSTOMIZE_ENTRY = (174, 290)

# Places inside the dialogs, from their top-left corner.
LINK_ADDRESS = (480, 62)
LINK_PAGE_TAB = (106, 132)
LINK_FILE_TAB = (106, 212)
LINK_SECOND_PAGE = (318, 152)
LINK_FILE_FIELD = (431, 53)
LINK_SHORTCUT = (327, 106)
LINK_OBJECT_LAUNCH = (264, 373)
LINK_OK = (524, 425)
LINK_REMOVE = (64, 425)
SOUND_FIELD = (166, 58)
SOUND_REMOVE = (61, 176)
PROXY_ENABLE = (29, 58)
PROXY_TYPE = (213, 93)
PROXY_HOST = (157, 124)
PROXY_PORT = (269, 124)
PROXY_USER = (213, 155)
PROXY_PASSWORD = (213, 187)
PROXY_OK = (209, 243)
ALIGN_VERTICAL = (16, 50)
ALIGN_COLOUR = (21, 145)
ALIGN_OK = (184, 195)
# In the colour grid of the guide colour's menu: the red cell, and More...
GRID_RED = (18, 63)
GRID_MORE = (153, 136)
# The colour dialog's swatch of the colour chosen, and its HTML field.
COLOUR_DIALOG_SWATCH = (276, 306)
COLOUR_DIALOG_HTML = (430, 357)
GREEN, GREEN_RGB = "#20a040", (32, 160, 64)
CUSTOMIZE_FULL_SCREEN = (41, 57)
CUSTOMIZE_RESTORE = (76, 333)
CUSTOMIZE_AUTO_HIDE = (177, 333)
CUSTOMIZE_DONE = (494, 333)
TOOLBAR_DROP = (640, 52)
TOOLBAR_AREA = (520, 24, 320, 60)
# The about box's support link, on the tab it opens on.
SUPPORT_LINK = (393, 236)
ABOUT_AREA = (110, 30, 680, 440)


def at(window, spot):
    return window[2] + spot[0], window[3] + spot[1]


def opener(home):
    """A desktop opener of the test's own first on the path: it notes each
    argument and keeps a copy of any file it is given."""
    programs = os.path.join(home, "bin")
    os.makedirs(programs, exist_ok=True)
    script = os.path.join(programs, "xdg-open")
    noted = os.path.join(home, "opened")
    # The copy is whole before the argument is noted: the test reads it
    # as soon as the argument shows.
    with open(script, "w") as f:
        f.write('#!/bin/sh\nfor a in "$@"; do\n'
                '  if [ -f "$a" ]; then cat "$a" > "%s-content.part" && mv "%s-content.part" "%s-content"; fi\n'
                '  printf "%%s\\n" "$a" >> "%s"\ndone\n' % (noted, noted, noted, noted))
    os.chmod(script, 0o755)
    os.environ["PATH"] = programs + os.pathsep + os.environ.get("PATH", "")
    # Qt asks these before the opener.
    for name in ("BROWSER", "DEFAULT_BROWSER", "DESKTOP_SESSION"):
        os.environ.pop(name, None)
    return noted


def opened(noted):
    if not os.path.exists(noted):
        return []
    with open(noted) as f:
        return f.read().splitlines()


def wait_opened(noted, count, what):
    wait_until(lambda: len(opened(noted)) >= count, lambda: "%s: the opener got %s" % (what, opened(noted)))
    return opened(noted)[count - 1]


def menu_entry(display, menu, ups):
    """A menu's entry counted from its end."""
    display.click(*menu)
    time.sleep(0.5)
    for _ in range(ups):
        display.key("Up")
    display.key("Return")


def dialog(display, what, known=()):
    window = page_tools.wait_dialog(display, what, set(known))
    time.sleep(0.6)
    return window


def wait_closed(display, window, what):
    wait_until(lambda: all(w[0] != window[0] for w in display.windows()),
               lambda: "%s stays open (windows %s)" % (what, lesson_roundtrip.titles(display)))
    time.sleep(0.3)


def stroke_at(display, x0, x1, y):
    page_tools.pen(display)
    page_tools.page_stroke(display, [(x0, y), (x1, y)], 10)


def select_at(display, x, y):
    page_tools.select_tool(display)
    page_tools.deselect(display)
    display.click(*page_tools.screen(x, y))
    time.sleep(0.6)


def corner_icon(x0, y):
    """Where the corner icon of a pen stroke begun at (x0, y) shows."""
    return tuple(map(int, page_tools.screen(x0 + 1.5, y - 3.5)))


def settings_text(home):
    path = os.path.join(home, *SETTINGS)
    if not os.path.exists(path):
        return ""
    with open(path) as f:
        return f.read()


def settings_value(home, key):
    for line in settings_text(home).splitlines():
        if line.startswith(key + "="):
            return line.split("=", 1)[1]
    return None


# --- Links ---------------------------------------------------------------------------------------

WEB = "www.example.org/lesson"
# Page 1 holds a stroke per link, at these heights from x 100 to 300 (the
# last one from x 400 to 600); page 2 one stroke that tells it apart.
WEB_Y, PAGE_Y, COPY_Y, SHORTCUT_Y = 160, 300, 440, 160
SECOND_PAGE_STROKE = ((400, 450), (600, 450))


def link_dialog(display, x, y):
    select_at(display, x, y)
    page_tools.insert(display, "Link...")
    return dialog(display, "link dialog")


def accept_link(display, window):
    display.click(*at(window, LINK_OK))
    wait_closed(display, window, "the link dialog")
    lesson_roundtrip.activate(display)


def make_links(display, home, notes):
    page_tools.new_page(display)
    page_tools.pen(display)
    page_tools.page_stroke(display, list(SECOND_PAGE_STROKE), 10)
    display.click(*PREVIOUS_PAGE_BUTTON)
    time.sleep(1)
    lesson_roundtrip.activate(display)
    for x0, y in ((100, WEB_Y), (100, PAGE_Y), (100, COPY_Y), (400, SHORTCUT_Y)):
        stroke_at(display, x0, x0 + 200, y)

    # A web address without a scheme becomes an http address.
    window = link_dialog(display, 200, WEB_Y)
    display.click(*at(window, LINK_ADDRESS))
    display.type(WEB)
    accept_link(display, window)
    # The second page of the page tab, started by clicking the object.
    window = link_dialog(display, 200, PAGE_Y)
    display.click(*at(window, LINK_PAGE_TAB))
    time.sleep(0.6)
    display.click(*at(window, LINK_SECOND_PAGE))
    display.click(*at(window, LINK_OBJECT_LAUNCH))
    accept_link(display, window)
    # A file of this computer, copied into the lesson (the tab's default).
    window = link_dialog(display, 200, COPY_Y)
    display.click(*at(window, LINK_FILE_TAB))
    time.sleep(0.6)
    display.click(*at(window, LINK_FILE_FIELD))
    display.type(notes)
    accept_link(display, window)
    # The same file as a shortcut to where it lies.
    window = link_dialog(display, 500, SHORTCUT_Y)
    display.click(*at(window, LINK_FILE_TAB))
    time.sleep(0.6)
    display.click(*at(window, LINK_FILE_FIELD))
    display.type(notes)
    display.click(*at(window, LINK_SHORTCUT))
    accept_link(display, window)
    page_tools.deselect(display)


def shows_second_page(display):
    return (lesson_roundtrip.has_ink_near(display, *map(int, page_tools.screen(500, 450)), 15)
            and not lesson_roundtrip.has_ink_near(display, *map(int, page_tools.screen(200, WEB_Y)), 15))


def follow_links(display, noted, notes, count, content):
    """Follows the four links; count is what the opener had before."""
    page_tools.select_tool(display)
    page_tools.deselect(display)
    display.click(*corner_icon(100, WEB_Y))
    check(wait_opened(noted, count + 1, "the web link") == "http://" + WEB, "the web link opened %s" % opened(noted))
    display.click(*corner_icon(100, COPY_Y))
    copy = wait_opened(noted, count + 2, "the copied file's link")
    check(copy != notes and os.path.basename(copy) == os.path.basename(notes),
          "the copied file's link opened %s" % copy)
    with open(noted + "-content") as f:
        check(f.read() == content, "the copied file's link opened other content")
    display.click(*corner_icon(400, SHORTCUT_Y))
    check(wait_opened(noted, count + 3, "the shortcut") == notes, "the shortcut opened %s" % opened(noted))
    # A click on the object itself shows the linked page.
    display.click(*page_tools.screen(200, PAGE_Y - 1.5))
    wait_until(lambda: shows_second_page(display), "the page link did not show the second page")
    check(len(opened(noted)) == count + 3, "the page link reached the opener: %s" % opened(noted))
    display.click(*PREVIOUS_PAGE_BUTTON)
    wait_until(lambda: lesson_roundtrip.has_ink_near(display, *map(int, page_tools.screen(200, WEB_Y)), 15),
               "the first page did not come back")
    lesson_roundtrip.activate(display)


def saved_links(lesson):
    with zipfile.ZipFile(lesson) as archive:
        first = ElementTree.fromstring(archive.read("page0.svg"))
        stored = {name: archive.read(name) for name in archive.namelist() if name.startswith("attachments/")}
    links = {}
    for element in page_tools.foreground(first):
        points = page_tools.points_of(element)
        links[(round(points[0][0] / 100) * 100, round(points[0][1] / 20) * 20)] = (
            element.get("shortcut"), element.get("shortcutArea"))
    return links, stored


def links(program, home):
    noted = opener(home)
    notes = os.path.join(home, "notes.txt")
    content = "Notes of the lesson\n"
    with open(notes, "w") as f:
        f.write(content)
    lesson = os.path.join(home, "links.folioset")
    def first_session(display):
        make_links(display, home, notes)
        follow_links(display, noted, notes, 0, content)
        page_tools.save_as(display, lesson)
        lesson_roundtrip.wait_title(display, "links" + MAIN_SUFFIX)
    page_tools.run_on(xinput.Display(), program, home, None, first_session, "Untitled")

    found, stored = saved_links(lesson)
    # A page is known by its file in the lesson.
    expected = {(100, WEB_Y): ("http://" + WEB, "0"), (100, PAGE_Y): ("page://page1.svg", "1"),
                (100, COPY_Y): ("file://attachments/notes.txt", "0"), (400, SHORTCUT_Y): ("file://" + notes, "0")}
    check(found == expected, "the lesson's links:\n  %s\nexpected\n  %s" % (found, expected))
    check(stored == {"attachments/notes.txt": content.encode()}, "the lesson keeps %s" % sorted(stored))

    # Opened again every link still works; the file changed meanwhile where
    # it lies, and the copied link still opens the lesson's own copy.
    with open(notes, "w") as f:
        f.write("Changed since\n")
    def second_session(display):
        follow_links(display, noted, notes, 3, content)
        # The dialog opens on each link's own tab, with its choices: accepted
        # unchanged, every link stays as it was. Remove Link takes one away.
        for x0, y in ((100, PAGE_Y), (100, COPY_Y), (400, SHORTCUT_Y), (100, WEB_Y)):
            # A click on the object launched by clicking it would follow the
            # link: a frame drawn around each selects it.
            page_tools.select_tool(display)
            page_tools.deselect(display)
            page_tools.page_stroke(display, [(x0 - 30, y - 25), (x0 + 230, y + 25)], 8)
            page_tools.insert(display, "Link...")
            accept_link(display, dialog(display, "link dialog on the link of %s" % ((x0, y),)))
        window = link_dialog(display, 200, WEB_Y)
        display.click(*at(window, LINK_REMOVE))
        wait_closed(display, window, "the link dialog after Remove Link")
        lesson_roundtrip.activate(display)
        display.key("ctrl+s")
        wait_until(lambda: saved_links(lesson)[0][(100, WEB_Y)] == (None, None),
                   lambda: "Remove Link left %s" % (saved_links(lesson)[0][(100, WEB_Y)],))
    page_tools.run_on(xinput.Display(), program, home, lesson, second_session)
    found, stored = saved_links(lesson)
    expected[(100, WEB_Y)] = (None, None)
    check(found == expected, "the links after the dialogs were accepted unchanged:\n  %s\nexpected\n  %s"
          % (found, expected))
    check(stored == {"attachments/notes.txt": content.encode()}, "the lesson keeps %s" % sorted(stored))


# --- Sound -----------------------------------------------------------------------------------------


def sound_dialog(display, x, y):
    select_at(display, x, y)
    page_tools.insert(display, "Sound...")
    return dialog(display, "sound dialog")


def type_sound(display, window, path):
    display.click(*at(window, SOUND_FIELD))
    display.key("ctrl+a")
    display.type(path)
    display.key("Return")


def sound_of(lesson):
    with zipfile.ZipFile(lesson) as archive:
        objects = page_tools.foreground(ElementTree.fromstring(archive.read("page0.svg")))
        check([o.tag for o in objects] == ["polyline"], "the page holds %s" % [o.tag for o in objects])
        token = objects[0].get("soundtoken")
        data = archive.read(token) if token else None
        return token, objects[0].get("soundlaunch"), data, [n for n in archive.namelist() if n.startswith("sounds/")]


def coloured_near(display, spot, size=21):
    """Whether anything but black, grey and white shows around a screen point:
    the icons are coloured, the pen's ink is black."""
    rows = display.pixels(spot[0] - size // 2, spot[1] - size // 2, size, size)
    return sum(1 for row in rows for p in row if max(p) - min(p) > 60) >= 4


def sound(program, home):
    tone = os.path.join(home, "tone.mp3")
    subprocess.run([converters.need("ffmpeg"), "-v", "error", "-y", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=1", "-c:a", "libmp3lame", tone], check=True)
    with open(tone, "rb") as f:
        tone_data = f.read()
    lesson = os.path.join(home, "sound.folioset")
    def session(display):
        stroke_at(display, 200, 400, 200)
        icon = corner_icon(200, 200)
        check(not coloured_near(display, icon), "colours at the stroke's corner at first")
        # A file that does not exist is refused with a message; the dialog stays.
        window = sound_dialog(display, 300, 200)
        type_sound(display, window, os.path.join(home, "missing.mp3"))
        message = dialog(display, "message about the missing sound", {window[1]})
        check(message[1] == "Orvel Folioset", "the missing sound opened '%s'" % message[1])
        tables.dismiss(display, message)
        check(window[1] in lesson_roundtrip.titles(display), "the sound dialog closed on a missing file")
        type_sound(display, window, tone)
        wait_closed(display, window, "the sound dialog")
        lesson_roundtrip.activate(display)
        page_tools.deselect(display)
        # The sound's corner icon shows beside the stroke's start.
        wait_until(lambda: coloured_near(display, icon), "no sound icon at the object's corner")
        page_tools.save_as(display, lesson)
        lesson_roundtrip.wait_title(display, "sound" + MAIN_SUFFIX)
        token, launch, data, sounds = sound_of(lesson)
        check(token and data == tone_data and launch == "0",
              "the object's sound: %s, launch %s, %s" % (token, launch, "kept" if data == tone_data else "not kept"))

        # Remove Sound takes it away again.
        window = sound_dialog(display, 300, 200)
        display.click(*at(window, SOUND_REMOVE))
        wait_closed(display, window, "the sound dialog after Remove Sound")
        lesson_roundtrip.activate(display)
        page_tools.deselect(display)
        display.key("ctrl+s")
        wait_until(lambda: sound_of(lesson)[0] is None, lambda: "the sound stays after Remove Sound: %s"
                   % (sound_of(lesson)[:2],))
        check(not sound_of(lesson)[3], "the lesson still holds %s" % sound_of(lesson)[3])
    page_tools.run_on(xinput.Display(), program, home, None, session, "Untitled")


# --- Settings: preferences, alignment, toolbar, about ----------------------------------------------


def preferences(display):
    menu_entry(display, EDIT_MENU, 1)
    return dialog(display, "preferences dialog")


def alignment(display):
    menu_entry(display, FORMAT_MENU, 1)
    return dialog(display, "alignment dialog")


def guide_column(display):
    """Colours of the vertical centre guide's column, page x 400."""
    x = int(page_tools.screen(400, 0)[0])
    rows = display.pixels(x - 2, 300, 5, 1)[0]
    return [p for p in rows if p != (255, 255, 255)]


def colour_button(display, window):
    x, y = at(window, ALIGN_COLOUR)
    return display.pixels(x, y, 1, 1)[0][0]


def settings_session(program, home, noted):
    def session(display):
        # Preferences: an HTTP proxy with a user and a password.
        window = preferences(display)
        display.click(*at(window, PROXY_ENABLE))
        display.click(*at(window, PROXY_TYPE))
        time.sleep(0.5)
        display.key("Down")
        display.key("Return")
        for spot, text in ((PROXY_HOST, "127.0.0.1"), (PROXY_PORT, "3128"), (PROXY_USER, "teacher"),
                           (PROXY_PASSWORD, "pass-of-the-proxy")):
            display.click(*at(window, spot))
            display.key("ctrl+a")
            display.type(text)
        display.click(*at(window, PROXY_OK))
        wait_closed(display, window, "the preferences dialog")
        check(settings_value(home, "ProxyType") == "3" and settings_value(home, "ProxyUrl") == "//teacher@127.0.0.1:3128",
              "the proxy is stored as %s" % settings_text(home))

        # Alignment: the vertical centre guide, and red from the colour grid.
        lesson_roundtrip.activate(display)
        check(not guide_column(display), "a guide shows at first")
        window = alignment(display)
        check(colour_button(display, window) == (192, 192, 192), "the guide colour starts as %s"
              % (colour_button(display, window),))
        display.click(*at(window, ALIGN_VERTICAL))
        display.click(*at(window, ALIGN_COLOUR))
        time.sleep(0.8)
        x, y = at(window, ALIGN_COLOUR)
        display.click(x + GRID_RED[0], y + GRID_RED[1])
        wait_until(lambda: colour_button(display, window) == (255, 0, 0),
                   lambda: "the guide colour button shows %s" % (colour_button(display, window),))
        # More... opens the colour dialog on the guide colour; its choice is taken.
        display.click(*at(window, ALIGN_COLOUR))
        time.sleep(0.8)
        display.click(x + GRID_MORE[0], y + GRID_MORE[1])
        colours = dialog(display, "colour dialog", {window[1]})
        check(colours[1] == "Select Color", "More... opened '%s'" % colours[1])
        swatch = at(colours, COLOUR_DIALOG_SWATCH)
        check(display.pixels(*swatch, 1, 1)[0][0] == (255, 0, 0), "the colour dialog starts with %s"
              % (display.pixels(*swatch, 1, 1)[0][0],))
        display.click(*at(colours, COLOUR_DIALOG_HTML))
        display.key("ctrl+a")
        display.key("shift+numbersign")
        display.type(GREEN[1:])
        display.key("Return")
        wait_closed(display, colours, "the colour dialog")
        wait_until(lambda: colour_button(display, window) == GREEN_RGB,
                   lambda: "after the colour dialog the guide colour button shows %s" % (colour_button(display, window),))
        display.click(*at(window, ALIGN_OK))
        wait_closed(display, window, "the alignment dialog")
        wait_until(lambda: guide_column(display), "the vertical centre guide does not show")

        toolbar_customisation(display)
        about_box(display, noted)
        lesson_roundtrip.activate(display)
    page_tools.run_on(xinput.Display(), program, home, None, session, "Untitled")


def toolbar_customisation(display):
    lesson_roundtrip.activate(display)
    left, top, width, height = TOOLBAR_AREA
    before = display.pixels(left, top, width, height)
    display.click(*VIEW_MENU)
    time.sleep(0.6)
    display.click(*CUSTOMIZE_ENTRY)
    window = dialog(display, "toolbar customisation")
    check(window[1] == "Customize Toolbar", "the customisation opened '%s'" % window[1])
    # An entry dragged onto the toolbar becomes a button there.
    x, y = at(window, CUSTOMIZE_FULL_SCREEN)
    display.move(x, y)
    display.button(True)
    for step in range(1, 21):
        display.move(x + (TOOLBAR_DROP[0] - x) * step / 20, y + (TOOLBAR_DROP[1] - y) * step / 20)
        time.sleep(0.03)
    time.sleep(0.4)
    display.button(False)
    wait_until(lambda: display.pixels(left, top, width, height) != before, "the dropped entry did not reach the toolbar")
    # Restore default set puts the toolbar back as it was.
    display.click(*at(window, CUSTOMIZE_RESTORE))
    wait_until(lambda: display.pixels(left, top, width, height) == before, "the default toolbar did not come back")
    # The auto-hide box is the View menu's entry.
    display.click(*at(window, CUSTOMIZE_AUTO_HIDE))
    display.click(*at(window, CUSTOMIZE_DONE))
    wait_closed(display, window, "the toolbar customisation")


def about_box(display, noted):
    lesson_roundtrip.activate(display)
    page = display.pixels(*ABOUT_AREA)
    menu_entry(display, HELP_MENU, 1)
    wait_until(lambda: display.pixels(*ABOUT_AREA) != page, "the about box does not show")
    time.sleep(0.8)
    shown = display.pixels(*ABOUT_AREA)
    count = len(opened(noted))
    display.click(*SUPPORT_LINK)
    support = wait_opened(noted, count + 1, "the support link")
    check(support.startswith("http"), "the support link opened %s" % support)
    time.sleep(0.5)
    check(display.pixels(*ABOUT_AREA) == shown, "the about box closed when its link was clicked")
    display.key("Escape")
    wait_until(lambda: display.pixels(*ABOUT_AREA) == page, "Escape did not close the about box")


def settings(program, home):
    noted = opener(home)
    settings_session(program, home, noted)
    text = settings_text(home)
    check("pass-of-the-proxy" not in text, "the proxy password is stored in the settings")
    check(settings_value(home, "AlignmentShowVert") == "true", "the centre guide is stored as %s" % text)
    check(settings_value(home, "AutoHideContextualToolbar") == "false", "the auto-hide setting is stored as %s" % text)

    # After a restart the dialogs show what was set: accepting them
    # unchanged keeps it.
    def restarted(display):
        wait_until(lambda: guide_column(display), "after a restart the centre guide does not show")
        window = alignment(display)
        check(colour_button(display, window) == GREEN_RGB, "after a restart the guide colour is %s"
              % (colour_button(display, window),))
        display.click(*at(window, ALIGN_OK))
        wait_closed(display, window, "the alignment dialog")
        lesson_roundtrip.activate(display)
        before = settings_text(home)
        window = preferences(display)
        display.click(*at(window, PROXY_OK))
        wait_closed(display, window, "the preferences dialog")
        check(settings_value(home, "ProxyType") == "3" and settings_value(home, "ProxyUrl") == "//teacher@127.0.0.1:3128",
              "after a restart the preferences stored %s (before: %s)" % (settings_text(home), before))
    page_tools.run_on(xinput.Display(), program, home, None, restarted, "Untitled")
    check("pass-of-the-proxy" not in settings_text(home), "the proxy password is stored in the settings")


# --- Export --------------------------------------------------------------------------------------

# The part of the page the window shows whole, in page units, compared in
# blocks: antialiasing and rounding stay below the threshold, an object
# missing or in another colour does not.
COMPARED = (760, 540)
BLOCK = 20
MOST_BLOCK_DIFFERENCE = 16
MEAN_DIFFERENCE = 1.5
SHIFT = 3


def export_session(display):
    """Page 1: a stroke and an ellipse; page 2: a thicker cross of strokes."""
    page_tools.pen(display)
    page_tools.page_stroke(display, [(80, 80), (300, 200), (420, 120)])
    display.key("ctrl+6")
    page_tools.page_stroke(display, [(450, 250), (560, 330)], 8)
    page_tools.new_page(display)
    page_tools.pen(display)
    page_tools.page_stroke(display, [(100, 400), (650, 420)])
    page_tools.page_stroke(display, [(380, 60), (360, 500)])
    page_tools.select_tool(display)
    page_tools.deselect(display)


def decoded(path):
    """The image's pixels, scaled to the page's 800 units across, by ffmpeg."""
    done = subprocess.run([converters.need("ffmpeg"), "-v", "error", "-i", path, "-vf", "scale=800:-1:flags=area",
                           "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True)
    check(done.returncode == 0 and done.stdout, "ffmpeg does not decode %s: %s" % (path, done.stderr[-300:]))
    return done.stdout


def integral(raw):
    """Summed-area tables of the three colours of an image 800 across."""
    width = 800
    height = len(raw) // (3 * width)
    check(height >= COMPARED[1] + SHIFT, "the image is smaller than the page")
    tables_ = []
    for channel in range(3):
        table = [0] * ((width + 1) * (height + 1))
        for y in range(height):
            running = 0
            row, above, base = (y + 1) * (width + 1), y * (width + 1), y * width * 3 + channel
            for x in range(width):
                running += raw[base + 3 * x]
                table[row + x + 1] = table[above + x + 1] + running
        tables_.append(table)
    return tables_, width, height


def block_mean(image, x0, y0):
    tables_, width, height = image
    x0, y0 = max(0, x0), max(0, y0)
    x1, y1 = min(width, x0 + BLOCK), min(height, y0 + BLOCK)
    stride, area = width + 1, (x1 - x0) * (y1 - y0)
    return tuple((t[y1 * stride + x1] - t[y0 * stride + x1] - t[y1 * stride + x0] + t[y0 * stride + x0]) / area
                 for t in tables_)


def screen_blocks(display):
    most_x, most_y = COMPARED
    left, top = page_tools.PAGE_ORIGIN
    rows = display.pixels(left, top, int(most_x * page_tools.ZOOM), int(most_y * page_tools.ZOOM))
    sums = {}
    for sy, row in enumerate(rows):
        by = int((sy + 0.5) / page_tools.ZOOM) // BLOCK
        for sx, p in enumerate(row):
            key = (by, int((sx + 0.5) / page_tools.ZOOM) // BLOCK)
            if key[0] >= most_y // BLOCK or key[1] >= most_x // BLOCK:
                continue
            total = sums.setdefault(key, [0, 0, 0, 0])
            total[0] += p[0]
            total[1] += p[1]
            total[2] += p[2]
            total[3] += 1
    return {k: tuple(v / t[3] for v in t[:3]) for k, t in sums.items()}


def difference(first, second):
    per_block = [max(abs(a - b) for a, b in zip(first[k], second[k])) for k in first]
    return max(per_block), sum(per_block) / len(per_block)


def image_difference(shown, image):
    """As difference, each block of the window against the image's block
    placed best within a few units: where the window rounds the page to its
    pixels is its own."""
    per_block = []
    for (row, column), colour in shown.items():
        per_block.append(min(max(abs(a - b) for a, b in zip(colour, block_mean(image, column * BLOCK + dx,
                                                                               row * BLOCK + dy)))
                             for dx in range(-SHIFT, SHIFT + 1) for dy in range(-SHIFT, SHIFT + 1)))
    return max(per_block), sum(per_block) / len(per_block)


def matches(shown, path, what):
    most, mean = image_difference(shown, integral(decoded(path)))
    print("%s: %.1f at most, %.2f on average" % (what, most, mean))
    check(most < MOST_BLOCK_DIFFERENCE and mean < MEAN_DIFFERENCE,
          "%s differs from the window: %.1f at most, %.2f on average" % (what, most, mean))


def page_svgs(svg, folder):
    """Each page's own svg element of the exported viewer document as a
    file of its own beside it, as the viewer shows it alone."""
    ElementTree.register_namespace("", SVG[1:-1])
    ElementTree.register_namespace("xlink", XLINK[1:-1])
    root = ElementTree.parse(svg).getroot()
    pages = []
    for element in root.iter(SVG + "svg"):
        if (element.get("id") or "").startswith("page"):
            for name in ("x", "y"):
                element.attrib.pop(name, None)
            path = os.path.join(folder, "shown-%s.svg" % element.get("id"))
            ElementTree.ElementTree(element).write(path, xml_declaration=True, encoding="utf-8")
            pages.append((element.get("id"), path))
    return pages


def render(svg, png, *options):
    code, output = converters.run_tool([converters.need("rsvg-convert"), *options, "-o", png, svg],
                                       cwd=os.path.dirname(svg))
    check(code == 0 and os.path.getsize(png) > 0, "rsvg-convert on %s: %s" % (svg, output))
    return png


def export_web(display, path):
    converters.file_menu(display, converters.EXPORT_DOWNS, 0)
    converters.answer_file_dialog(display, path, "file dialog of the web export")
    wait_until(lambda: os.path.exists(path), lambda: "nothing exported at %s (windows %s)"
               % (path, lesson_roundtrip.titles(display)), 60)
    converters.settle(display)


def export_images(display, kind_downs):
    """File > Export > Image Files...: the folder and name the dialog offers,
    the image type chosen with the keys, regular size."""
    converters.file_menu(display, converters.EXPORT_DOWNS, 1)
    window = dialog(display, "image export dialog")
    check(window[1] == "Export Image Files", "the image export opened '%s'" % window[1])
    # Name, folder, browse, type: the type box, chosen with the keys.
    for _ in range(3):
        display.key("Tab")
    for _ in range(kind_downs):
        display.key("Down")
    display.key("Return")
    wait_closed(display, window, "the image export dialog")
    converters.settle(display)


def stamps(out):
    return {name: os.stat(os.path.join(out, name)).st_mtime_ns for name in os.listdir(out) if name.endswith(".png")}


def overwrite_images(display, out):
    """Exporting again asks first: Cancel keeps the files, Overwrite writes them."""
    before = stamps(out)
    check(sorted(before) == ["lesson_1.png", "lesson_2.png"], "the images exported: %s" % sorted(before))
    for answer in ("Escape", "Return"):
        converters.file_menu(display, converters.EXPORT_DOWNS, 1)
        window = dialog(display, "image export dialog")
        display.key("Return")
        question = dialog(display, "question before overwriting", {window[1]})
        check(question[1] == "Orvel Folioset", "exporting over the images opened '%s'" % question[1])
        display.key(answer)
        wait_closed(display, question, "the question before overwriting")
        converters.settle(display)
        lesson_roundtrip.activate(display)
        if answer == "Escape":
            check(stamps(out) == before, "Cancel wrote the images")
        else:
            wait_until(lambda: all(stamps(out)[n] != before[n] for n in before), "Overwrite left the images")


def export(program, home):
    lesson = os.path.join(home, "lesson.folioset")
    out = os.path.join(home, "out")
    os.makedirs(out)
    web = os.path.join(out, "lesson.html")
    display = xinput.Display()
    page_tools.make_lesson(display, program, home, lesson, export_session)
    shown = {}
    def session(display):
        # The lesson opens on its first page.
        shown[1] = screen_blocks(display)
        export_web(display, web)
        # The image dialog offers the folder of the last export and the lesson's name.
        export_images(display, 0)
        export_images(display, 1)
        overwrite_images(display, out)
        finish_on_second_page(display, shown)
    page_tools.run_on(xinput.Display(), program, home, lesson, session)

    white = {k: (255.0, 255.0, 255.0) for k in shown[1]}
    for number in (1, 2):
        most, _ = difference(shown[number], white)
        check(most > 2 * MOST_BLOCK_DIFFERENCE, "page %d shows too little to compare (%.1f)" % (number, most))
    most, _ = difference(shown[1], shown[2])
    check(most > 2 * MOST_BLOCK_DIFFERENCE, "the two pages look alike (%.1f)" % most)

    # The web page, its folder and the viewer document.
    folder = os.path.join(out, "lesson")
    with open(web, encoding="utf-8") as f:
        html = f.read()
    check("lesson/lesson.svg" in html and "<title>lesson</title>" in html, "the web page: %s" % html[:300])
    svg = os.path.join(folder, "lesson.svg")
    code, output = converters.run_tool([converters.need("xmllint"), "--noout", svg])
    check(code == 0, "xmllint on the viewer document: %s" % output)
    render(svg, os.path.join(home, "viewer.png"))
    pages = page_svgs(svg, folder)
    check([p[0] for p in pages] == ["page1", "page2"], "the viewer document holds %s" % [p[0] for p in pages])
    for number, (name, path) in enumerate(pages, 1):
        matches(shown[number], render(path, os.path.join(home, name + ".png"), "-w", "800"),
                "the viewer's page %d" % number)
    pictures = sorted(n for n in os.listdir(folder) if n.endswith(".png"))
    check(len(pictures) == 2, "the web export's pictures: %s" % pictures)
    for name in ("svgcheck.js", "svgcheck.vbs", os.path.join("images", "header_logo.gif")):
        check(os.path.exists(os.path.join(folder, name)), "the web export lacks %s" % name)

    # The images, one per page, of each type asked for.
    for kind in ("png", "jpeg"):
        for number in (1, 2):
            path = os.path.join(out, "lesson_%d.%s" % (number, kind))
            check(os.path.exists(path), "no %s (folder: %s)" % (path, sorted(os.listdir(out))))
            matches(shown[number], path, "%s image of page %d" % (kind, number))


def finish_on_second_page(display, shown):
    """Shows the second page by the page sorter's next-page button and keeps what the window shows."""
    lesson_roundtrip.activate(display)
    before = screen_blocks(display)
    display.click(*NEXT_PAGE_BUTTON)
    wait_until(lambda: difference(screen_blocks(display), before)[0] > MOST_BLOCK_DIFFERENCE,
               "the second page does not show")
    time.sleep(0.8)
    shown[2] = screen_blocks(display)


NEXT_PAGE_BUTTON = (80, 54)


if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes({"links": links, "sound": sound, "settings": settings, "export": export},
                                        "folioset-dialogs-"))
