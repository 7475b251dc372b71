#!/usr/bin/env python3
"""Drives the side dock of the real folioset program under X, as a teacher
would, and checks what it shows and saves from outside.

  side_panels.py PROGRAM sorter       tab icons; thumbnails follow edits; a page dragged, pages
                                      grouped, a group collapsed; the order kept after reopening
  side_panels.py PROGRAM groups       groups added, named, renamed and deleted in the group editor, a page
                                      deleted, brought back, dragged into a new group and deleted again:
                                      the saved lesson holds the pages shown, group by group, and opens so
  side_panels.py PROGRAM attachments  a file attached, saved inside the lesson, opened from it again
  side_panels.py PROGRAM properties   the page's properties shown from the first start; a shape's fill,
                                      line colour and width and transparency, the pen's colour and
                                      width: shown at once, one undo each
  side_panels.py PROGRAM deletelast   the last page deleted from its page menu: the sorter highlights
                                      the page the board shows
  side_panels.py PROGRAM reorder      the last page dragged to the top while the second shows: the sorter
                                      highlights the page the board shows, full screen counts it
  side_panels.py PROGRAM ctrlselect   pages control-clicked into the sorter's selection and out again,
                                      then deleted together with Delete
"""
import os
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile

import lesson_roundtrip
import page_tools
import xinput
from lesson_roundtrip import check, stroke, wait_until

# The side strip of a first-start window: one spot inside each tab's icon,
# in tab order (page sorter, gallery, attachments, properties, add-ons).
TABS = [(897, 115), (897, 178), (897, 238), (897, 300), (897, 362)]
SORTER_TAB, ATTACHMENTS_TAB, PROPERTIES_TAB = TABS[0], TABS[2], TABS[3]
# The page sorter's rows: each thumbnail's left and top edge, 80 x 60.
THUMB_LEFT = 755
THUMB_TOPS = [156, 266, 376]
GROUPS_BUTTON = (805, 112)
# The page-group view that fills the window instead of the page.
GROUP_VIEW_PAGES = [(54, 201), (148, 201), (242, 201)]
GROUP_VIEW_CLOSE = (705, 112)
GROUP_VIEW_COLLAPSE_FIRST = (21, 149)
GROUP_TITLE_COLUMN = 300
MANIFEST_NS = "{http://www.imsglobal.org/xsd/imscp_v1p1}"
# Screen rows of the strokes that tell the three pages apart.
STROKE_ROWS = {"A": 130, "B": 260, "C": 420}


def inky(p):
    return sum(p) < 3 * 170


def thumbnail_ink(display, row):
    """Mean row of ink inside a sorter thumbnail, clear of its page number,
    relative to the thumbnail's top, left of the menu button of the
    current row; None for a blank one."""
    top = THUMB_TOPS[row]
    rows = display.pixels(THUMB_LEFT + 16, top + 3, 44, 54)
    inked = [y for y, line in enumerate(rows) if any(inky(p) for p in line)]
    return sum(inked) / len(inked) + 3 if inked else None


def sorter_order(display, marks):
    """The letters of the sorter's rows, each told by where its ink lies."""
    order = []
    for row in range(len(THUMB_TOPS)):
        ink = thumbnail_ink(display, row)
        if ink is None:
            order.append(None)
            continue
        order.append(min(marks, key=lambda letter: abs(marks[letter] - ink)))
    return order


def icon_pixels(display, spot):
    """Pixels of a tab's icon that stand out from the tab's own face."""
    x, y = spot
    rows = display.pixels(x - 14, y - 14, 28, 28)
    face = rows[0][0]
    return sum(1 for line in rows for p in line if sum(abs(a - b) for a, b in zip(p, face)) > 90)


def check_tab_icons(display):
    shown = [icon_pixels(display, spot) for spot in TABS]
    check(all(count > 40 for count in shown), "tab icons are missing: pixels of each %s" % shown)
    pictures = [tuple(map(tuple, display.pixels(x - 14, y - 14, 28, 28))) for x, y in TABS]
    check(len(set(pictures)) == len(TABS), "some tabs show the same picture")


def draw_page_stroke(display, letter):
    display.key("ctrl+2")
    time.sleep(0.2)
    y = STROKE_ROWS[letter]
    stroke(display, (150, y), (450, y))
    time.sleep(0.3)


def wait_row_ink(display, row, inked, what):
    wait_until(lambda: (thumbnail_ink(display, row) is not None) == inked,
               "%s: thumbnail %d %s ink" % (what, row + 1, "shows no" if inked else "still shows"))


# The sorter's own face, where no row stands; a spot left of any stroke in
# a row's thumbnail, white or tinted by the highlight.
SORTER_FACE = (234, 235, 239)
PAGE_SPOT = (2, 40)


def row_shows_page(display, row):
    pixel = display.pixels(THUMB_LEFT + PAGE_SPOT[0], THUMB_TOPS[row] + PAGE_SPOT[1], 1, 1)[0][0]
    return any(abs(a - b) > 12 for a, b in zip(pixel, SORTER_FACE))


def page_marks(root, rows=STROKE_ROWS):
    """The letter of a saved page, from the row of its one stroke."""
    strokes = [o for o in page_tools.foreground(root) if o.tag == "polyline"]
    if len(strokes) != 1:
        return "?%d" % len(strokes)
    ys = [p[1] for p in page_tools.points_of(strokes[0])]
    y = sum(ys) / len(ys)
    page_rows = {letter: (row - page_tools.PAGE_ORIGIN[1]) / page_tools.ZOOM for letter, row in rows.items()}
    return min(page_rows, key=lambda letter: abs(page_rows[letter] - y))


def saved_groups(path, rows=STROKE_ROWS):
    """[(group title, [page letters])] of a saved lesson, in group order; a
    page file that the lesson does not hold appears by its name."""
    with zipfile.ZipFile(path) as archive:
        manifest = ElementTree.fromstring(archive.read("imsmanifest.xml"))
        letters = {}
        for name in archive.namelist():
            if name.startswith("page") and name.endswith(".svg"):
                letters[name] = page_marks(ElementTree.fromstring(archive.read(name)), rows)
    resources = {r.get("identifier"): [f.get("href") for f in r.iter(MANIFEST_NS + "file")]
                 for r in manifest.iter(MANIFEST_NS + "resource")}
    groups = []
    for item in manifest.iter(MANIFEST_NS + "item"):
        title = item.find(MANIFEST_NS + "title").text
        groups.append((title, [letters.get(href, href) for href in resources.get(item.get("identifierref"), [])]))
    return groups


def saved_page_list(path, rows=STROKE_ROWS):
    """The page letters of a saved lesson's flat page list, in its order."""
    with zipfile.ZipFile(path) as archive:
        manifest = ElementTree.fromstring(archive.read("imsmanifest.xml"))
        letters = {name: page_marks(ElementTree.fromstring(archive.read(name)), rows) for name in archive.namelist()
                   if name.startswith("page") and name.endswith(".svg")}
    for resource in manifest.iter(MANIFEST_NS + "resource"):
        if resource.get("identifier") == "pages":
            return [letters.get(f.get("href"), f.get("href")) for f in resource.iter(MANIFEST_NS + "file")]
    return []


def title_bars(display):
    """Top rows of the blue group title bars of the page-group view."""
    rows = display.pixels(GROUP_TITLE_COLUMN, 120, 1, 420)
    bars, inside = [], False
    for y, line in enumerate(rows):
        r, g, b = line[0]
        blue = b > 180 and r < 150
        if blue and not inside:
            bars.append(120 + y)
        inside = blue
    return bars


def ctrl_click(display, x, y):
    display.move(x, y)
    code = display._code("ctrl")
    xinput._t.XTestFakeKeyEvent(display.d, code, 1, 0)
    display._sync()
    display.click(x, y)
    xinput._t.XTestFakeKeyEvent(display.d, code, 0, 0)
    display._sync()


def drag_slowly(display, start, end, steps=30):
    """A drag with pauses, so that the drag loop of the list sees each step."""
    (x0, y0), (x1, y1) = start, end
    display.move(x0, y0)
    display.button(True)
    for i in range(1, steps + 1):
        display.move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        time.sleep(0.02)
    time.sleep(0.5)
    display.button(False)
    time.sleep(0.5)


def group_pages(display):
    """In the page-group view: the first two pages become the group
    "Second", which is then collapsed."""
    display.click(*GROUPS_BUTTON)
    time.sleep(0.6)
    # The menu lists the groups, then "Edit Groups..." last.
    display.key("Up")
    display.key("Return")
    wait_until(lambda: len(title_bars(display)) == 1, lambda: "no page-group view: bars %s" % title_bars(display))
    display.click(*GROUP_VIEW_PAGES[0])
    time.sleep(0.3)
    ctrl_click(display, *GROUP_VIEW_PAGES[1])
    time.sleep(0.3)
    display.click(GROUP_VIEW_PAGES[1][0], GROUP_VIEW_PAGES[1][1], 3)
    time.sleep(0.6)
    # Delete, Clear, Clear Ink, then Create New Group: the page commands
    # between them are disabled with two pages selected.
    for _ in range(4):
        display.key("Down")
    display.key("Return")
    time.sleep(0.8)
    display.key("ctrl+a")
    display.type("Second")
    display.key("Return")
    wait_until(lambda: len(title_bars(display)) == 2, lambda: "no second group: bars %s" % title_bars(display))
    expanded = title_bars(display)
    display.click(*GROUP_VIEW_COLLAPSE_FIRST)
    wait_until(lambda: len(title_bars(display)) == 2 and title_bars(display)[1] < expanded[1] - 60,
               lambda: "the group did not collapse: bars %s, before %s" % (title_bars(display), expanded))
    display.click(*GROUP_VIEW_CLOSE)
    time.sleep(0.8)


def sorter(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "sorted.folioset")

    def session(display):
        check_tab_icons(display)
        # Each page's thumbnail shows its stroke once drawn, and loses it
        # with the undo.
        for row, letter in enumerate("ABC"):
            if row:
                page_tools.new_page(display)
            wait_row_ink(display, row, False, "a new page")
            draw_page_stroke(display, letter)
            wait_row_ink(display, row, True, "page %s drawn" % letter)
        display.key("ctrl+z")
        # Only the stroke undone: its page stays, blank.
        wait_until(lambda: row_shows_page(display, 2) and thumbnail_ink(display, 2) is None,
                   lambda: "the stroke undone: thumbnail 3 %s" % ("shows ink" if row_shows_page(display, 2)
                                                                   else "is gone with its page"))
        display.key("ctrl+y")
        wait_row_ink(display, 2, True, "the stroke redone")
        marks = {letter: thumbnail_ink(display, row) for row, letter in enumerate("ABC")}
        check(sorter_order(display, marks) == list("ABC"), "the sorter shows %s" % sorter_order(display, marks))
        # The last page dragged above the first.
        top = THUMB_TOPS[0]
        drag_slowly(display, (THUMB_LEFT + 40, THUMB_TOPS[2] + 50), (THUMB_LEFT + 40, top + 2))
        wait_until(lambda: sorter_order(display, marks) == list("CAB"),
                   lambda: "after the drag the sorter shows %s" % sorter_order(display, marks))
        group_pages(display)
        # Grouped, the pages keep their order.
        wait_until(lambda: sorter_order(display, marks) == list("CAB"),
                   lambda: "after grouping the sorter shows %s" % sorter_order(display, marks))
        return marks

    marks = page_tools.make_lesson(display, program, home, lesson, session)
    groups = saved_groups(lesson)
    check(groups == [("Second", ["C", "A"]), ("Group1", ["B"])], "saved groups: %s" % groups)
    # The flat page list, which readers without groups follow, agrees.
    check(saved_page_list(lesson) == list("CAB"), "the saved page list: %s" % saved_page_list(lesson))

    def reopened(display):
        wait_until(lambda: sorter_order(display, marks) == list("CAB"),
                   lambda: "reopened, the sorter shows %s" % sorter_order(display, marks))

    page_tools.run_on(display, program, home, lesson, reopened)
    check(saved_groups(lesson) == groups, "reopening changed the groups")


# A spot of a sorter thumbnail right of every stroke, and the fill there of
# the highlighted row (the page's white tinted by the selection).
HIGHLIGHT_SPOT = (65, 30)
HIGHLIGHT_FILL = (192, 220, 237)
# The page menu button at the top right of the highlighted row's thumbnail.
MENU_BUTTON = (69, 6)


def highlighted_rows(display):
    """The sorter rows drawn highlighted."""
    dx, dy = HIGHLIGHT_SPOT
    return [row for row, top in enumerate(THUMB_TOPS)
            if all(abs(a - b) < 12 for a, b in zip(display.pixels(THUMB_LEFT + dx, top + dy, 1, 1)[0][0],
                                                    HIGHLIGHT_FILL))]


def draw_three_pages(display):
    """Pages A, B and C, each with its letter's stroke, the third one shown."""
    for row, letter in enumerate("ABC"):
        if row:
            page_tools.new_page(display)
        draw_page_stroke(display, letter)
        wait_row_ink(display, row, True, "page %s drawn" % letter)


def board_letters(display):
    """The letters whose strokes the page on the board shows."""
    return [letter for letter, y in sorted(STROKE_ROWS.items()) if lesson_roundtrip.has_ink_near(display, 300, y)]


def delete_last(program, home):
    """The last of three pages deleted from its page menu: the board shows
    the new last page and the sorter highlights that page, not the first."""
    display = xinput.Display()
    lesson = os.path.join(home, "deleted.folioset")

    def session(display):
        draw_three_pages(display)
        wait_until(lambda: highlighted_rows(display) == [2] and board_letters(display) == ["C"],
                   lambda: "before: rows %s highlighted, the board shows %s"
                   % (highlighted_rows(display), board_letters(display)))
        display.click(THUMB_LEFT + MENU_BUTTON[0], THUMB_TOPS[2] + MENU_BUTTON[1])
        time.sleep(0.6)
        # Delete Page is the menu's first entry.
        display.key("Down")
        display.key("Return")
        wait_until(lambda: thumbnail_ink(display, 2) is None and board_letters(display) == ["B"],
                   lambda: "after the delete the third row shows %s ink, the board %s"
                   % ("no" if thumbnail_ink(display, 2) is None else "some", board_letters(display)))
        wait_until(lambda: highlighted_rows(display) == [1],
                   lambda: "the board shows B, the sorter highlights rows %s" % highlighted_rows(display))

    page_tools.make_lesson(display, program, home, lesson, session)
    check(saved_page_list(lesson) == list("AB"), "the saved page list: %s" % saved_page_list(lesson))


def reorder(program, home):
    """Showing the second of three pages, the last thumbnail dragged to the
    top: the board keeps its page, the sorter highlights that page in its new
    row, and full screen counts it there."""
    display = xinput.Display()
    lesson = os.path.join(home, "reordered.folioset")

    def session(display):
        draw_three_pages(display)
        marks = {letter: thumbnail_ink(display, row) for row, letter in enumerate("ABC")}
        display.click(THUMB_LEFT + 40, THUMB_TOPS[1] + 30)
        wait_until(lambda: board_letters(display) == ["B"] and highlighted_rows(display) == [1],
                   lambda: "before: the board shows %s, rows %s highlighted"
                   % (board_letters(display), highlighted_rows(display)))
        drag_slowly(display, (THUMB_LEFT + 40, THUMB_TOPS[2] + 30), (THUMB_LEFT + 40, THUMB_TOPS[0] + 2))
        wait_until(lambda: sorter_order(display, marks) == list("CAB"),
                   lambda: "after the drag the sorter shows %s" % sorter_order(display, marks))
        wait_until(lambda: board_letters(display) == ["B"] and highlighted_rows(display) == [2],
                   lambda: "after the drag the board shows %s, rows %s highlighted"
                   % (board_letters(display), highlighted_rows(display)))
        display.key("alt+Return")
        display.wait_window(lambda t: t == "3 of 3")
        display.key("Escape")
        wait_until(lambda: "3 of 3" not in lesson_roundtrip.titles(display), "full screen did not end")

    page_tools.make_lesson(display, program, home, lesson, session)
    check(saved_page_list(lesson) == list("CAB"), "the saved page list: %s" % saved_page_list(lesson))


def ctrl_select(program, home):
    """Control-clicks in the sorter add pages to its selection and take one
    out again, the board keeping its page; Delete then removes the pages
    selected, the board's page among them."""
    display = xinput.Display()
    lesson = os.path.join(home, "picked.folioset")

    def session(display):
        draw_three_pages(display)
        wait_until(lambda: board_letters(display) == ["C"], lambda: "the board shows %s" % board_letters(display))
        # A, then B, then B again: the selection holds C and A. The
        # highlight follows the view's current row, not the selection, so
        # what Delete removes tells.
        for row in (0, 1, 1):
            ctrl_click(display, THUMB_LEFT + 40, THUMB_TOPS[row] + 30)
            time.sleep(0.4)
        check(board_letters(display) == ["C"], "after the control clicks the board shows %s" % board_letters(display))
        display.key("Delete")
        wait_until(lambda: thumbnail_ink(display, 1) is None and board_letters(display) == ["B"],
                   lambda: "after Delete the second row shows %s ink, the board %s"
                   % ("no" if thumbnail_ink(display, 1) is None else "some", board_letters(display)))

    page_tools.make_lesson(display, program, home, lesson, session)
    check(saved_page_list(lesson) == ["B"], "the saved page list: %s" % saved_page_list(lesson))


# The group editor: its Add Group button, and each page of a group as an
# item whose white thumbnail lies this far below the group's title bar,
# one item after another.
ADD_GROUP = (50, 112)
GROUP_ITEM_LEFT = 17
GROUP_ITEM_STEP = 94
GROUP_ITEM_TOP = 38
GROUP_ITEM_SIZE = (72, 52)
# Rows of the strokes of four pages; their pages are told apart by them in
# the editor's thumbnails and in the saved files.
FOUR_ROWS = {"A": 230, "B": 300, "C": 370, "D": 440}


def group_bars(display):
    """Top rows of the group editor's title bars: blue runs as tall as a bar,
    not the thin blue frame of a selected page."""
    rows = display.pixels(GROUP_TITLE_COLUMN, 120, 1, 460)
    bars, start = [], None
    for y, line in enumerate(rows + [[(255, 255, 255)]]):
        r, g, b = line[0]
        if b > 180 and r < 150:
            start = y if start is None else start
            continue
        if start is not None and y - start >= 12:
            bars.append(120 + start)
        start = None
    return bars


def group_item(bar, index):
    """Left and top of a group item's thumbnail."""
    return GROUP_ITEM_LEFT + GROUP_ITEM_STEP * index, bar + GROUP_ITEM_TOP


def item_ink(display, bar, index):
    """Mean row of ink in an item's thumbnail, clear of its page number and
    menu button; None when it shows none, False when no item is there."""
    left, top = group_item(bar, index)
    width, height = GROUP_ITEM_SIZE
    # A thumbnail is white, also in its lower right corner where no stroke lies.
    if sum(display.pixels(left + width - 8, top + height - 6, 1, 1)[0][0]) < 3 * 250:
        return False
    rows = display.pixels(left + 14, top + 1, 44, height - 2)
    inked = [y for y, line in enumerate(rows) if any(sum(p) < 3 * 128 for p in line)]
    return sum(inked) / len(inked) if inked else None


def groups_shown(display, marks):
    """What the group editor shows: per title bar, the letters of its pages'
    strokes in order, "new" for a page without ink."""
    shown = []
    for bar in group_bars(display):
        letters = []
        for index in range(7):
            ink = item_ink(display, bar, index)
            if ink is False:
                break
            letters.append("new" if ink is None else min(marks, key=lambda letter: abs(marks[letter] - ink)))
        shown.append(letters)
    return shown


def open_group_editor(display):
    display.click(*GROUPS_BUTTON)
    time.sleep(0.6)
    # The menu lists the groups, then "Edit Groups..." last.
    display.key("Up")
    display.key("Return")
    wait_until(lambda: group_bars(display), "no group editor")
    time.sleep(0.5)


def drag_item(display, bar, index, onto_bar, onto_index, after):
    """A page dragged onto another: after it near its right edge, else
    before it."""
    left, top = group_item(bar, index)
    target_left, target_top = group_item(onto_bar, onto_index)
    drop_x = target_left + GROUP_ITEM_SIZE[0] + 6 if after else target_left + GROUP_ITEM_SIZE[0] // 2
    drag_slowly(display, (left + 36, top + 26), (drop_x, target_top + 26))


def group_menu(display, bar, downs):
    """The group's menu from its title bar, the entry so many steps down
    chosen (disabled entries are passed over)."""
    display.click(GROUP_TITLE_COLUMN, bar + 10, 3)
    time.sleep(0.6)
    for _ in range(downs):
        display.key("Down")
    display.key("Return")
    time.sleep(0.8)


def expect_shown(display, marks, expected, what):
    wait_until(lambda: groups_shown(display, marks) == expected,
               lambda: "%s: the group editor shows %s, not %s" % (what, groups_shown(display, marks), expected))


def group_session(display):
    """Four pages, then in the group editor: a group added and named by
    leaving its title, a page deleted and brought back, dragged into the
    new group and deleted again by a redo; a second group added, named
    with Return, given a page and deleted; the first group renamed, and
    renamed once more but left with Escape."""
    for index, letter in enumerate("ABCD"):
        if index:
            page_tools.new_page(display)
        display.key("ctrl+2")
        time.sleep(0.2)
        stroke(display, (150, FOUR_ROWS[letter]), (450, FOUR_ROWS[letter]))
        time.sleep(0.3)
    open_group_editor(display)
    first = group_bars(display)[0]
    wait_until(lambda: item_ink(display, first, 3), "the fourth page's thumbnail shows no ink")
    marks = {letter: item_ink(display, first, index) for index, letter in enumerate("ABCD")}
    check(groups_shown(display, marks) == [list("ABCD")], "at first the editor shows %s" % groups_shown(display, marks))

    # A new group with a blank page; its title typed, then left for the
    # empty part of the editor.
    display.click(*ADD_GROUP)
    time.sleep(1.0)
    display.type("Quiz")
    display.click(400, 560)
    expect_shown(display, marks, [list("ABCD"), ["new"]], "a group added")
    bars = group_bars(display)
    # B deleted from its menu, then back with Undo.
    left, top = group_item(bars[0], 1)
    display.click(left + 36, top + 26, 3)
    time.sleep(0.6)
    display.key("Down")
    display.key("Return")
    expect_shown(display, marks, [list("ACD"), ["new"]], "B deleted")
    display.key("ctrl+z")
    expect_shown(display, marks, [list("ABCD"), ["new"]], "the deletion undone")
    # Dragged after the new group's page; then Redo deletes it again, from
    # the group it is in now.
    drag_item(display, bars[0], 1, bars[1], 0, True)
    expect_shown(display, marks, [list("ACD"), ["new", "B"]], "B dragged into the new group")
    display.key("ctrl+y")
    expect_shown(display, marks, [list("ACD"), ["new"]], "the deletion redone")

    # Another group, named with Return, D dragged before its page; then the
    # group deleted with its pages from its menu (its first entry).
    display.click(*ADD_GROUP)
    time.sleep(1.0)
    display.type("Test")
    display.key("Return")
    expect_shown(display, marks, [list("ACD"), ["new"], ["new"]], "a second group added")
    bars = group_bars(display)
    drag_item(display, bars[0], 2, bars[2], 0, False)
    expect_shown(display, marks, [list("AC"), ["new"], ["D", "new"]], "D dragged into the second group")
    group_menu(display, group_bars(display)[2], 1)
    expect_shown(display, marks, [list("AC"), ["new"]], "the second group deleted")
    # The first group renamed: Delete Group, Move Down, Rename Group (Move
    # Up is disabled for the first group).
    group_menu(display, group_bars(display)[0], 3)
    display.key("ctrl+a")
    display.type("Start")
    display.key("Return")
    time.sleep(0.8)
    # Renamed again but left with Escape: the title stays "Start".
    group_menu(display, group_bars(display)[0], 3)
    display.type("Oops")
    display.key("Escape")
    time.sleep(0.8)
    shown = groups_shown(display, marks)
    check(shown == [list("AC"), ["new"]], "after renaming the editor shows %s" % shown)
    return marks, shown


def groups(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "groups.folioset")
    marks, shown = page_tools.make_lesson(display, program, home, lesson, group_session)
    saved = saved_groups(lesson, FOUR_ROWS)
    named = lambda letters: ["new" if letter == "?0" else letter for letter in letters]
    saved = [(title, named(letters)) for title, letters in saved]
    check(saved == list(zip(["Start", "Quiz"], shown)), "the groups shown %s were saved as %s" % (shown, saved))
    # The page list names the same pages in the same order, each a file of
    # the lesson.
    listed = named(saved_page_list(lesson, FOUR_ROWS))
    check(listed == [letter for letters in shown for letter in letters], "the saved page list: %s" % listed)

    def reopened(display):
        open_group_editor(display)
        expect_shown(display, marks, shown, "opened again")

    page_tools.run_on(display, program, home, lesson, reopened)


def fake_opener(home):
    """xdg-open of our own: keeps a copy of what it is given and its name."""
    programs = os.path.join(home, "bin")
    os.makedirs(programs, exist_ok=True)
    opener = os.path.join(programs, "xdg-open")
    opened = os.path.join(home, "opened")
    with open(opener, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s.names"\ncat "$1" > "%s.content"\n' % (opened, opened))
    os.chmod(opener, 0o755)
    os.environ["PATH"] = programs + os.pathsep + os.environ.get("PATH", "")
    return opened


ATTACH_INSERT = (816, 552)
ATTACH_FIRST_ROW = (627, 140)


def first_row_shown(display):
    x, y = ATTACH_FIRST_ROW
    return any(inky(p) for line in display.pixels(x - 40, y - 6, 80, 12) for p in line)


def menu_shown(display):
    """The Insert button's menu, which opens below the button."""
    x, y = ATTACH_INSERT
    return any(inky(p) for line in display.pixels(x - 5, y + 18, 80, 14) for p in line)


def attachments(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "attached.folioset")
    attached = os.path.join(home, "notes.txt")
    payload = b"What the class found out, 12 May.\n" * 40
    with open(attached, "wb") as f:
        f.write(payload)
    opened = fake_opener(home)

    def session(display):
        display.click(*ATTACHMENTS_TAB)
        time.sleep(1)
        check(not first_row_shown(display), "a new lesson lists an attachment")
        display.click(*ATTACH_INSERT)
        wait_until(lambda: menu_shown(display), "the Insert button shows no menu")
        # Keys reach the menu once it has taken the keyboard.
        time.sleep(0.5)
        display.key("Down")
        display.key("Return")
        dialog = lesson_roundtrip.wait_other_window(display, set())
        check(dialog[1] == "Insert Copy of File", "the Insert menu opened '%s'" % dialog[1])
        time.sleep(1.0)
        display.key("ctrl+a")
        display.type(attached)
        display.key("Return")
        wait_until(lambda: first_row_shown(display), "the attached file is not listed")
        # Without a window manager the closed dialog leaves no window with
        # the keyboard.
        lesson_roundtrip.activate(display)

    page_tools.make_lesson(display, program, home, lesson, session)
    with zipfile.ZipFile(lesson) as archive:
        names = archive.namelist()
        check("attachments/notes.txt" in names, "the lesson holds %s" % names)
        check(archive.read("attachments/notes.txt") == payload, "the attachment's content changed")
        manifest = archive.read("imsmanifest.xml").decode()
    check('href="attachments/notes.txt"' in manifest, "the manifest does not list the attachment")
    # The original may go: the lesson carries its own copy.
    os.remove(attached)

    def reopened(display):
        display.click(*ATTACHMENTS_TAB)
        wait_until(lambda: first_row_shown(display), "reopened, the attachment is not listed")
        display.click(*ATTACH_FIRST_ROW)
        display.click(*ATTACH_FIRST_ROW)
        wait_until(lambda: os.path.exists(opened + ".content") and os.path.getsize(opened + ".content") == len(payload),
                   "the attachment was not handed to the desktop", 15)

    page_tools.run_on(display, program, home, lesson, reopened)
    with open(opened + ".names") as f:
        names = f.read().split("\n")
    check(os.path.basename(names[0]) == "notes.txt", "the desktop was given %s" % names)
    with open(opened + ".content", "rb") as f:
        check(f.read() == payload, "the opened attachment differs from the attached file")


# The properties tab in a first-start window, its groups as buttons on top.
FILL_GROUP = (714, 112)
LINE_GROUP = (714, 137)
# With a shape selected: Fill Effects holds the transparency row above the
# fill colours.
TRANSPARENCY_MORE = (773, 264)
SHAPE_FILL_RED = (624, 506)
# Line Style, with a shape selected or the pen chosen: colours, thickness.
SHAPE_LINE_BLUE = (734, 263)
SHAPE_THICKNESS_7 = (775, 455)
CIRCLE_CENTRE = (250, 300)
CIRCLE_RADIUS = 60
PEN_RED = (624, 260)
PEN_THICKNESS_6 = (745, 430)
PEN_ROW = 500


def centre_colour(display):
    return display.pixels(CIRCLE_CENTRE[0], CIRCLE_CENTRE[1], 1, 1)[0][0]


def outline(display):
    """The pixels of the inner half of the circle's right edge that are
    neither the white page nor the colour just inside the edge; the
    selection's frame lies outside."""
    x, y = CIRCLE_CENTRE[0] + CIRCLE_RADIUS, CIRCLE_CENTRE[1]
    line = display.pixels(x - 25, y, 27, 1)[0]
    inside = line[0]
    return [p for p in line if p != inside and min(p) < 235]


def is_red(p):
    return p[0] > 200 and p[1] < 40 and p[2] < 40


def faded_red(p):
    # 80 % opaque red over the white page.
    return p[0] > 200 and 30 < p[1] < 90 and 30 < p[2] < 90


def blue_outline(display):
    edge = outline(display)
    return any(p[2] > 200 and p[0] < 110 for p in edge)


def wait_shown(display, test, what):
    wait_until(test, lambda: "%s: the centre shows %s, the edge %s" % (what, centre_colour(display), outline(display)))


def undo_and_redo(display, before, after, what):
    """One undo brings back what was shown before the change, one redo the change."""
    display.key("ctrl+z")
    wait_shown(display, before, what + ", undone")
    display.key("ctrl+y")
    wait_shown(display, after, what + ", redone")


def panel_colours(display):
    """How many colours the properties panel of a first-start window shows:
    one or two for a blank panel, dozens with the page's fill colours."""
    return len({p for row in display.pixels(580, 130, 260, 320) for p in row})


def shape_session(display):
    display.click(*PROPERTIES_TAB)
    # At the first start, before any click on the page, the tab shows the
    # page's properties.
    wait_until(lambda: panel_colours(display) > 20,
               lambda: "the properties tab is blank: %d colours" % panel_colours(display))
    # A circle from its centre, then selected by its edge.
    display.key("ctrl+6")
    time.sleep(0.2)
    stroke(display, CIRCLE_CENTRE, (CIRCLE_CENTRE[0] + CIRCLE_RADIUS, CIRCLE_CENTRE[1]), 10)
    time.sleep(0.3)
    page_tools.select_tool(display)
    display.click(CIRCLE_CENTRE[0] + CIRCLE_RADIUS, CIRCLE_CENTRE[1])
    wait_until(lambda: is_red(display.pixels(*SHAPE_FILL_RED, 1, 1)[0][0]), "the fill colours are not shown")
    white = lambda: centre_colour(display) == (255, 255, 255)
    check(white(), "the new circle is filled with %s" % (centre_colour(display),))

    display.click(*SHAPE_FILL_RED)
    red = lambda: is_red(centre_colour(display))
    wait_shown(display, red, "the red fill")
    undo_and_redo(display, white, red, "the red fill")

    display.click(*TRANSPARENCY_MORE)
    faded = lambda: faded_red(centre_colour(display))
    wait_shown(display, faded, "more transparency")
    undo_and_redo(display, red, faded, "more transparency")

    display.click(*LINE_GROUP)
    time.sleep(0.6)
    thin = len(outline(display))
    display.click(*SHAPE_LINE_BLUE)
    blue = lambda: blue_outline(display)
    wait_shown(display, blue, "the blue line")
    undo_and_redo(display, lambda: not blue_outline(display), blue, "the blue line")

    # Undoing and redoing select the object afresh: the tab shows its first
    # group again.
    display.click(*LINE_GROUP)
    time.sleep(0.6)
    display.click(*SHAPE_THICKNESS_7)
    thick = lambda: len(outline(display)) >= thin + 4 and blue_outline(display)
    wait_shown(display, thick, "the thick line (%d pixels before)" % thin)
    undo_and_redo(display, lambda: len(outline(display)) <= thin + 1 and blue_outline(display), thick,
                  "the thick line")
    # Nothing selected, the pen: red and thick from the tab.
    display.click(450, 560)
    time.sleep(0.3)
    page_tools.pen(display)
    display.click(*LINE_GROUP)
    time.sleep(0.6)
    display.click(*PEN_RED)
    time.sleep(0.3)
    display.click(*PEN_THICKNESS_6)
    time.sleep(0.3)
    stroke(display, (80, PEN_ROW), (400, PEN_ROW))
    pen_ink = lambda: [p for line in display.pixels(240, PEN_ROW - 20, 1, 40) for p in line if is_red(p)]
    wait_until(lambda: len(pen_ink()) >= 8, lambda: "the pen drew %d red pixels across" % len(pen_ink()))
    drawn = len(pen_ink())
    display.key("ctrl+z")
    wait_until(lambda: not pen_ink(), "the undone stroke is still shown")
    display.key("ctrl+y")
    wait_until(lambda: len(pen_ink()) == drawn, "the redone stroke is not shown as drawn")
    return thin


def colour_of(element, name):
    return element.get(name, "").lower()


def properties(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "styled.folioset")
    page_tools.make_lesson(display, program, home, lesson, shape_session)
    objects = page_tools.foreground(page_tools.page_roots(lesson)[0])
    shapes = [o for o in objects if o.tag != "polyline"]
    strokes = [o for o in objects if o.tag == "polyline"]
    check(len(shapes) == 1 and len(strokes) == 1, "the page holds %s" % [o.tag for o in objects])
    shape, ink = shapes[0], strokes[0]
    check(colour_of(shape, "fill") == "#ff0000", "the saved fill is %s" % colour_of(shape, "fill"))
    check(abs(float(shape.get("opacity", "1")) - 0.8) < 0.01, "the saved opacity is %s" % shape.get("opacity"))
    check(colour_of(shape, "stroke") == "#0000ff", "the saved outline is %s" % colour_of(shape, "stroke"))
    check(float(shape.get("stroke-width", "0")) > 10, "the saved outline is %s wide" % shape.get("stroke-width"))
    check(ink.get("stroke", "").lower() == "#ff0000", "the saved stroke is %s" % ink.get("stroke"))
    check(float(ink.get("stroke-width", "0")) >= 8, "the saved stroke is %s wide" % ink.get("stroke-width"))


if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes({"sorter": sorter, "groups": groups, "attachments": attachments,
                                         "properties": properties, "deletelast": delete_last, "reorder": reorder,
                                         "ctrlselect": ctrl_select}, "folioset-e2e-"))
