#!/usr/bin/env python3
"""Drives tables in the real folioset program under X, as a teacher would,
and checks what it shows, saves and copies from outside.

  tables.py PROGRAM edit        picker, typing, rows, columns, separators, ink, fill; save and reopen; clipboard
  tables.py PROGRAM recognise   a grid drawn with the pen becomes a table
  tables.py PROGRAM badinput    broken table XML, metadata and pictures: a message, the rest, nothing lost
  tables.py PROGRAM celltext    a sentence typed into a cell wraps in the cell as it is typed, as it stays
  tables.py PROGRAM celltabs    fractions set apart by tabs in a cell of a page zoomed in stay in the lines
                                and at the places they were typed in when the edit ends
  tables.py PROGRAM cellplaces  fractions typed into a cell and into a text box at 100 % and 150 % stay
                                within a pixel of where they were typed when the edit ends
  tables.py PROGRAM undoall     a cell's text, a web page on the next page and a click into its address:
                                every step undone and redone, the cell holds its text again
  tables.py PROGRAM untouchedcell a saved lesson's table cell opened with a double click, nothing typed:
                                closing the window or File > Exit asks nothing, the file stays as saved
"""
import html.parser
import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile

import lesson_roundtrip
import page_tools
import xinput
from lesson_roundtrip import MAIN_SUFFIX, Failure, Program, check, stroke, wait_title

TABLE_BUTTON = (301, 69)
# The page area of a first-start window, where an inserted table lands.
PAGE_AREA = (2, 92, 715, 500)
SVG = "{http://www.w3.org/2000/svg}"


def local(tag):
    return tag.rsplit("}", 1)[-1]


def line_positions(counts, least, most):
    """Centres of the runs of indexes whose ink count lies in [least, most)."""
    found, start = [], None
    for index, count in enumerate(counts + [0]):
        inked = least <= count < most
        if inked and start is None:
            start = index
        elif not inked and start is not None:
            found.append((start + index - 1) // 2)
            start = None
    return found


def grid(display, area=PAGE_AREA):
    """(x of each vertical line, y of each horizontal line) of the one table
    shown in the area: runs of ink longer than a sixth of its size, short of
    the dark bar beside the page that spans all of it."""
    left, top, width, height = area
    rows = display.pixels(left, top, width, height)
    inked = [[max(p) < 90 for p in row] for row in rows]
    row_counts = [sum(row) for row in inked]
    column_counts = [sum(row[i] for row in inked) for i in range(width)]
    ys = [top + y for y in line_positions(row_counts, 120, width - 10)]
    xs = [left + x for x in line_positions(column_counts, 60, height - 10)]
    return xs, ys


def wait_grid(display, columns, rows, message, seconds=10, area=PAGE_AREA):
    deadline = time.time() + seconds
    while True:
        xs, ys = grid(display, area)
        if len(xs) == columns + 1 and len(ys) == rows + 1:
            return xs, ys
        if time.time() > deadline:
            raise Failure("%s: lines at x %s, y %s" % (message, xs, ys))
        time.sleep(0.3)


def centre(xs, ys, row, column):
    return int((xs[column] + xs[column + 1]) / 2), int((ys[row] + ys[row + 1]) / 2)


def popup(display, known):
    """The menu window that opened beside the known windows."""
    deadline = time.time() + 10
    while time.time() < deadline:
        for window in display.windows():
            if window[0] not in known and window[1] == "" and window[4] > 100 and window[5] > 100:
                return window
        time.sleep(0.1)
    raise Failure("no menu opened: %s" % display.windows())


def window_ids(display):
    return {w[0] for w in display.windows()}


def insert_table(display, rows, columns):
    known = window_ids(display)
    display.click(*TABLE_BUTTON)
    picker = popup(display, known)
    # The picker's cells are 27 pixels apart from (3, 3).
    spot = (picker[2] + 3 + 27 * (columns - 1) + 12, picker[3] + 3 + 27 * (rows - 1) + 12)
    display.move(picker[2] + 15, picker[3] + 15)
    display.move(*spot)
    time.sleep(0.3)
    display.click(*spot)
    time.sleep(0.8)


def type_in_cell(display, spot, text):
    # The first click selects the cell, the second opens its text.
    display.click(*spot)
    time.sleep(0.3)
    display.click(*spot)
    time.sleep(0.8)
    display.type(text)
    time.sleep(0.3)
    display.key("Escape")
    time.sleep(0.3)


def table_menu(display, spot, entry):
    """Right-click at the spot and choose the table menu's entry (0 = first)."""
    known = window_ids(display)
    display.click(*spot, number=3)
    menu = popup(display, known)
    time.sleep(0.5)
    # Onto the entry first, as a hand would, then the click.
    display.move(menu[2] + 60, menu[3] + 12 + 25 * entry)
    time.sleep(0.3)
    display.click(menu[2] + 60, menu[3] + 12 + 25 * entry)
    time.sleep(0.8)


MENU_INSERT_ROW, MENU_INSERT_COLUMN = 1, 3


EMPTY_SPOT = (680, 570)


def select_cells(display, start, end):
    # From nothing selected: a drag across cells selects them.
    display.click(*EMPTY_SPOT)
    time.sleep(0.3)
    stroke(display, start, end, 10)
    time.sleep(0.3)


# --- The saved table, read from outside -----------------------------------------------------


def tables_of(path, page="page0.svg"):
    with zipfile.ZipFile(path) as archive:
        root = ElementTree.fromstring(archive.read(page))
    return [g for g in root.iter() if local(g.tag) == "g" and g.get("class") == "table"]


def cells_of(table):
    """Per cell element in order: (x, y, width, height), text, content tags, fill."""
    found = []
    for cell in table:
        if local(cell.tag) != "svg" or cell.get("class") != "cell":
            continue
        children = list(cell)
        settings = children[0] if children and local(children[0].tag) == "st_cellset" else None
        contents = children[1:] if settings is not None else children
        text = "".join("".join(c.itertext()) for c in contents).strip()
        fill = None
        if settings is not None:
            fill = settings.get("style") or settings.get("st_cellfill")
        found.append(((round(float(cell.get("x"))), round(float(cell.get("y"))), round(float(cell.get("width"))),
                       round(float(cell.get("height")))), text, [local(c.tag) for c in contents], fill))
    return found


def rows_of(cells):
    """Cell texts by row and column, from the cells' rectangles."""
    ys = sorted({c[0][1] for c in cells})
    xs = sorted({c[0][0] for c in cells})
    table = [["" for _ in xs] for _ in ys]
    for rect, text, _, _ in cells:
        table[ys.index(rect[1])][xs.index(rect[0])] = text
    return table


class TableReader(html.parser.HTMLParser):
    """Rows of cell texts of the first table in an HTML text."""

    def __init__(self):
        super().__init__()
        self.rows, self.cell, self.depth = [], None, 0

    def handle_starttag(self, tag, attributes):
        if tag == "table":
            self.depth += 1
        elif tag == "tr" and self.depth == 1:
            self.rows.append([])
        elif tag == "td" and self.depth == 1 and self.rows:
            self.cell = []
            self.rows[-1].append(self.cell)

    def handle_endtag(self, tag):
        if tag == "table":
            self.depth -= 1
        elif tag == "td":
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)

    def texts(self):
        return [["".join(cell).strip() for cell in row] for row in self.rows]


def clipboard_html(seconds=10):
    deadline = time.time() + seconds
    while True:
        result = subprocess.run(["xclip", "-selection", "clipboard", "-t", "text/html", "-o"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
        if result.returncode == 0 and b"<" in result.stdout:
            return result.stdout.decode("utf-8", "replace")
        if time.time() > deadline:
            raise Failure("no HTML on the clipboard: %s" % result.stderr.decode(errors="replace"))
        time.sleep(0.3)


# --- Modes ----------------------------------------------------------------------------------------


def first_start(display, program, home):
    """A first start on a new lesson, the window active."""
    run = Program(program, home)
    try:
        main = wait_title(display, "Untitled" + MAIN_SUFFIX)
        time.sleep(1)
        lesson_roundtrip.activate(display)
    except BaseException:
        run.stop()
        raise
    return run, main


def save_and_end(display, run, main, lesson):
    """Saves the lesson as the given file, which the title then names, and
    closes the window: the program ends cleanly."""
    lesson_roundtrip.save_as(display, lesson)
    wait_title(display, os.path.splitext(os.path.basename(lesson))[0] + MAIN_SUFFIX)
    display.close(main[0])
    check(run.wait_exit() == 0, "the program failed at the end")


def new_table(display, rows, columns):
    """A table inserted from the picker: its grid lines on the screen."""
    insert_table(display, rows, columns)
    return wait_grid(display, columns, rows, "after inserting a %d x %d table" % (rows, columns))


def edit(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "tables.folioset")
    run, main = first_start(display, program, home)
    try:
        xs, ys = new_table(display, 3, 4)

        type_in_cell(display, centre(xs, ys, 0, 0), "Abc")
        type_in_cell(display, centre(xs, ys, 2, 3), "Xyz")
        check(lesson_roundtrip.has_ink_near(display, xs[0] + 12, centre(xs, ys, 0, 0)[1], 9),
              "the typed text does not show in its cell")

        # A whole row selected: a row is added below it.
        select_cells(display, centre(xs, ys, 1, 0), centre(xs, ys, 1, 3))
        table_menu(display, centre(xs, ys, 1, 1), MENU_INSERT_ROW)
        xs, ys = wait_grid(display, 4, 4, "after inserting a row")
        # The right border dragged to the left narrows the last column.
        display.click(*EMPTY_SPOT)
        time.sleep(0.3)
        stroke(display, (xs[4], centre(xs, ys, 1, 3)[1]), (xs[4] - 50, centre(xs, ys, 1, 3)[1]), 10)
        time.sleep(0.5)
        moved = wait_grid(display, 4, 4, "after moving the right border")[0]
        check(abs(moved[4] - (xs[4] - 50)) <= 2 and moved[:4] == xs[:4],
              "the right border moved from %s to %s" % (xs, moved))
        xs = moved
        # A whole column selected: a column is added to its right.
        select_cells(display, centre(xs, ys, 0, 1), centre(xs, ys, 3, 1))
        table_menu(display, centre(xs, ys, 2, 1), MENU_INSERT_COLUMN)
        xs, ys = wait_grid(display, 5, 4, "after inserting a column")
        display.click(*EMPTY_SPOT)
        time.sleep(0.3)
        display.key("ctrl+2")
        time.sleep(0.5)
        # Ink written beside the table and dragged into a cell.
        stroke(display, (300, 150), (360, 165), 12)
        time.sleep(0.3)
        display.key("ctrl+1")
        time.sleep(0.3)
        display.click(330, 157)
        time.sleep(0.5)
        cell = centre(xs, ys, 2, 2)
        stroke(display, (330, 157), cell, 20)
        time.sleep(0.8)
        # The fill tool pours its fill into the table's cells.
        display.key("ctrl+7")
        time.sleep(1.0)
        xs, ys = wait_grid(display, 5, 4, "after choosing the fill tool")
        display.click(*centre(xs, ys, 1, 1))
        time.sleep(0.8)
        display.key("ctrl+1")
        save_and_end(display, run, main, lesson)
    finally:
        run.stop()

    saved = saved_table(lesson)
    check_edited(saved)

    # Started again with the file: the same table is shown and saved, and
    # copied it gives HTML of the same rows and cells.
    run = Program(program, home, [lesson])
    try:
        main = wait_title(display, "tables" + MAIN_SUFFIX)
        time.sleep(1)
        xs, ys = wait_grid(display, 5, 4, "the reopened table")
        for row, column in ((1, 1), (3, 0)):
            shown = display.pixels(*centre(xs, ys, row, column), 1, 1)[0][0]
            check(max(shown) < 230, "cell %d, %d is shown unfilled: %s" % (row, column, shown))
        lesson_roundtrip.activate(display)
        display.key("ctrl+1")
        display.key("ctrl+a")
        time.sleep(0.5)
        display.key("ctrl+c")
        copied = TableReader()
        copied.feed(clipboard_html())
        check(copied.texts() == rows_of(saved), "the copied table's rows %s, saved %s" % (copied.texts(), rows_of(saved)))
        display.key("Escape")
        before = os.stat(lesson).st_mtime_ns
        display.key("ctrl+s")
        lesson_roundtrip.wait_until(lambda: os.stat(lesson).st_mtime_ns != before, lambda: "not saved again")
        time.sleep(0.5)
        display.close(main[0])
        check(run.wait_exit() == 0, "the reopened program failed at the end")
    finally:
        run.stop()
    again = saved_table(lesson)
    check(again == saved, "saved again after reopening, the table changed:\n%s\n%s" % (saved, again))


SENTENCE = "A longer sentence in one cell"


def saved_lines(path, text):
    """How many baselines the saved cell text that reads text has."""
    for table in tables_of(path):
        for cell in table:
            if local(cell.tag) != "svg" or cell.get("class") != "cell":
                continue
            if "".join(cell.itertext()).strip() == text:
                return len({span.get("y") for span in cell.iter() if local(span.tag) == "tspan" and span.get("y")})
    raise Failure("no cell saved with %r" % text)


def celltext(program, home):
    """A sentence typed into a cell of a new table of three columns: while it
    is typed it wraps inside its cell, in the lines the saved cell keeps."""
    display = xinput.Display()
    lesson = os.path.join(home, "celltext.folioset")
    run, main = first_start(display, program, home)
    try:
        xs, ys = new_table(display, 2, 3)
        spot = centre(xs, ys, 0, 0)
        # The first click selects the cell, the second opens its text.
        display.click(*spot)
        time.sleep(0.3)
        display.click(*spot)
        time.sleep(0.8)
        display.type(SENTENCE)
        time.sleep(0.8)
        # The editor's frame band stands a little over the cell's lines; the
        # next cell's middle stays clear of the typed text.
        width, row = xs[2] - xs[1], ys[1] - ys[0]
        beside = lesson_roundtrip.ink_bands(display, xs[1] + width // 4, ys[0] + 4, width // 2, row - 8)
        check(not beside, "the typed text runs across the next cell, in rows %s" % beside)
        # The typed lines: the runs of inked rows in the editor's text area,
        # which begins and ends the frame's border height inside the frame
        # band that stands left of the cell; the grid's thin lines left out.
        band = display.pixels(xs[0] - 12, ys[0] - 40, 8, 6 * row)
        framed = [y for y, pixels in enumerate(band) if any(lesson_roundtrip.dark(p) for p in pixels)]
        check(framed, "no editor frame beside the cell")
        top, bottom = ys[0] - 40 + framed[0] + 18, ys[0] - 40 + framed[-1] - 18
        typed = len([b for b in lesson_roundtrip.ink_bands(display, xs[0] + 25, top, xs[1] - xs[0] - 50, bottom - top)
                     if b[1] - b[0] >= 4])
        display.key("Escape")
        time.sleep(0.5)
        display.click(*EMPTY_SPOT)
        time.sleep(0.5)
        save_and_end(display, run, main, lesson)
    finally:
        run.stop()
    kept = saved_lines(lesson, SENTENCE)
    check(kept > 1 and typed == kept, "typed in %d lines, kept in %d" % (typed, kept))


# A window as wide as the screen: the page is zoomed in to fill it, as on a
# wide board.
WIDE_WINDOW = (1280, 994)
WIDE_PAGE_AREA = (2, 92, 1070, 850)
TABBED = ["1/2", "Tab", "1/3", "Tab", "1/4"]
# Wider than the blanks inside a fraction, narrower than a tab's.
WORD_GAP = 12
# No fraction is this wide: a wider run of ink is the editor's hatched band.
WIDEST_WORD = 120


def words(display, area):
    """The left and top of each word of the text in the area, line by line:
    ink that more than WORD_GAP blank columns keep apart is another word."""
    left, top, width, height = area
    rows = display.pixels(left, top, width, height)
    inked = [[lesson_roundtrip.dark(p) for p in row] for row in rows]
    lines, start = [], None
    for y, row in enumerate(inked + [[False] * width]):
        if any(row) and start is None:
            start = y
        elif not any(row) and start is not None:
            # [left, top, right, inked columns]; the top is taken from the
            # first few columns, clear of a caret after the word.
            found, blank = [], WORD_GAP + 1
            for x in range(width):
                column = [inked[r][x] for r in range(start, y)]
                if not any(column):
                    blank += 1
                    continue
                column_top = top + start + column.index(True)
                if blank > WORD_GAP or not found:
                    found.append([left + x, column_top, left + x, 1])
                else:
                    word = found[-1]
                    if word[3] < 5:
                        word[1] = min(word[1], column_top)
                    word[2], word[3] = left + x, word[3] + 1
                blank = 0
            if all(right - x0 < WIDEST_WORD for x0, _, right, _ in found):
                lines.append([(x0, y0) for x0, y0, _, _ in found])
            start = None
    return lines


def word_count(lines):
    return sum(len(line) for line in lines)


def editor_band_shown(display, xs, ys):
    """Whether the in-place editor's hatched band stands left of the cell."""
    rows = display.pixels(xs[0] - 12, ys[0] + 4, 8, ys[1] - ys[0] - 8)
    return any(lesson_roundtrip.dark(p) for row in rows for p in row)


def celltabs(program, home):
    """Fractions set apart by tabs, typed into a cell of a new table of three
    columns on a page zoomed in to a wide window: the finished cell shows
    them in the lines and at the places the editor showed them in."""
    display = xinput.Display()
    run, main = first_start(display, program, home)
    try:
        display.resize(main[0], *WIDE_WINDOW)
        lesson_roundtrip.wait_until(lambda: display.pixels(1000, 400, 1, 1)[0][0] == (255, 255, 255),
                                    "the window did not widen its page")
        insert_table(display, 2, 3)
        xs, ys = wait_grid(display, 3, 2, "after inserting a 2 x 3 table", area=WIDE_PAGE_AREA)
        spot = centre(xs, ys, 0, 0)
        # The first click selects the cell, the second opens its text; apart,
        # so that they are no double click.
        display.click(*spot)
        time.sleep(0.3)
        display.click(*spot)
        lesson_roundtrip.wait_until(lambda: editor_band_shown(display, xs, ys), "the cell's text did not open")
        for piece in TABBED:
            if piece == "Tab":
                display.key("Tab")
            else:
                display.type(piece)
        # The cell's text, inside its side lines, down to where the row
        # below ends.
        inside = (xs[0] + 6, ys[0] + 3, xs[1] - xs[0] - 12, 3 * (ys[2] - ys[0]))
        lesson_roundtrip.wait_until(lambda: word_count(words(display, inside)) == 3,
                                    lambda: "while typing, the cell shows words at %s" % words(display, inside))
        typed = words(display, inside)
        display.key("Escape")
        display.click(xs[1], ys[-1] + 150)
        lesson_roundtrip.wait_until(lambda: not editor_band_shown(display, xs, ys) and
                                    word_count(words(display, inside)) == 3,
                                    lambda: "after the edit the cell shows words at %s" % words(display, inside))
        drawn = words(display, inside)
        check([len(line) for line in drawn] == [len(line) for line in typed],
              "typed in the lines %s, the finished cell shows %s" % (typed, drawn))
        # The cell fits its text to its side lines: a few pixels at most here.
        moved = [abs(a[0] - b[0]) for line_a, line_b in zip(typed, drawn) for a, b in zip(line_a, line_b)]
        check(max(moved) <= 5, "typed at %s, the finished cell shows the words at %s" % (typed, drawn))
        if len(typed) > 1:
            pitch = (typed[1][0][1] - typed[0][0][1], drawn[1][0][1] - drawn[0][0][1])
            check(abs(pitch[0] - pitch[1]) <= 5, "the lines were typed %d apart and stand %d apart" % pitch)
        lesson_roundtrip.close_without_saving(display, main, run)
    finally:
        run.stop()


def steady_words(display, area, count, message):
    """The words in the area once count of them show and two looks agree."""
    seen = []

    def settled():
        seen.append(words(display, area))
        return len(seen) > 1 and word_count(seen[-1]) == count and seen[-1] == seen[-2]
    lesson_roundtrip.wait_until(settled, lambda: "%s: words at %s" % (message, seen[-1] if seen else None))
    return seen[-1]


def same_places(typed, drawn, what):
    check([len(line) for line in drawn] == [len(line) for line in typed],
          "%s: typed in the lines %s, shown after the edit in %s" % (what, typed, drawn))
    moved = [(b[0] - a[0], b[1] - a[1]) for line_a, line_b in zip(typed, drawn) for a, b in zip(line_a, line_b)]
    check(all(abs(dx) <= 1 and abs(dy) <= 1 for dx, dy in moved),
          "%s: typed at %s, shown after the edit at %s (moved by %s)" % (what, typed, drawn, moved))


def type_tabbed(display):
    for piece in TABBED:
        if piece == "Tab":
            display.key("Tab")
        else:
            display.type(piece)


def cell_places(display, what, area):
    """Tabbed fractions typed into the first cell of a new 3 x 3 table stand
    where they were typed once a click outside ends the edit."""
    insert_table(display, 3, 3)
    xs, ys = wait_grid(display, 3, 3, "%s: after inserting a 3 x 3 table" % what, area=area)
    spot = centre(xs, ys, 0, 0)
    display.click(*spot)
    time.sleep(0.3)
    display.click(*spot)
    lesson_roundtrip.wait_until(lambda: editor_band_shown(display, xs, ys), "%s: the cell's text did not open" % what)
    type_tabbed(display)
    # Inside the cell's side lines, down to where the row below ends.
    inside = (xs[0] + 6, ys[0] + 3, xs[1] - xs[0] - 12, 3 * (ys[2] - ys[0]))
    typed = steady_words(display, inside, 3, "%s, while typing" % what)
    display.click(xs[1], ys[-1] + 150)
    lesson_roundtrip.wait_until(lambda: not editor_band_shown(display, xs, ys), "%s: the edit did not end" % what)
    same_places(typed, steady_words(display, inside, 3, "%s, after the edit" % what), what)
    return xs, ys


def frame_right(display, y, left):
    """The right end of the editor's hatched top band, in the row y."""
    row = display.pixels(left, y, 1100 - left, 1)[0]
    last = None
    for x, p in enumerate(row):
        if lesson_roundtrip.dark(p):
            last = x
        elif last is not None and x - last > 20:
            break
    check(last is not None, "no editor band in the row %d" % y)
    return left + last


def text_box_places(display, spot, what):
    """The same fractions typed into a text box opened with the text tool
    stand where they were typed once Escape ends the edit."""
    display.key("ctrl+8")
    time.sleep(0.3)
    display.click(*spot)
    lesson_roundtrip.wait_until(lambda: any(lesson_roundtrip.dark(p) for p in
                                            display.pixels(spot[0], spot[1] - 10, 40, 1)[0]),
                                "%s: the text box did not open" % what)
    type_tabbed(display)
    time.sleep(0.5)
    # Between the editor's side bands, below its top band.
    right = frame_right(display, spot[1] - 10, spot[0])
    area = (spot[0] + 1, spot[1] - 2, right - 16 - spot[0], 120)
    typed = steady_words(display, area, 3, "%s, while typing" % what)
    display.key("Escape")
    lesson_roundtrip.wait_until(lambda: not any(lesson_roundtrip.dark(p) for p in
                                                display.pixels(spot[0], spot[1] - 10, 40, 1)[0]),
                                "%s: the edit did not end" % what)
    same_places(typed, steady_words(display, area, 3, "%s, after the edit" % what), what)


def cellplaces(program, home):
    """Fractions set apart by tabs, typed into a cell of a new table and into
    a text box on a page shown at 100 % and at 150 %: each word stays where
    it was typed, within a pixel, when the edit ends."""
    display = xinput.Display()
    for zoom in (100, 150):
        folder = os.path.join(lesson_roundtrip.environment(home)["XDG_CONFIG_HOME"], "Orvel Technologies")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Orvel Folioset.conf"), "w") as settings:
            settings.write("[General]\nLastZoom=%d\n" % zoom)
        what = "at %d %%" % zoom
        run, main = first_start(display, program, home)
        try:
            display.resize(main[0], *WIDE_WINDOW)
            lesson_roundtrip.wait_until(lambda: any(w[0] == main[0] and w[4] > 1200 for w in display.windows()),
                                        "the window did not widen")
            cell_places(display, "a cell " + what, WIDE_PAGE_AREA)
            text_box_places(display, (200, 760), "a text box " + what)
            lesson_roundtrip.close_without_saving(display, main, run)
        finally:
            run.stop()


def edit_menu(display, offset):
    """Choose the Edit menu's entry that lies offset pixels below the menu's top."""
    known = window_ids(display)
    display.click(*EDIT_MENU)
    menu = popup(display, known)
    time.sleep(0.5)
    display.move(menu[2] + 60, menu[3] + offset)
    time.sleep(0.3)
    display.click(menu[2] + 60, menu[3] + offset)
    time.sleep(1.0)


EDIT_MENU = (58, 10)
RECOGNIZE_TABLE = 64
# A grid of two by two cells, drawn line by line with the pen, and a mark
# written in its first cell, too steep to be a line of the grid.
DRAWN_ROWS = (200, 280, 360)
DRAWN_COLUMNS = (150, 300, 450)
MARK = ((200, 215), (240, 255))


def recognise(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "drawn.folioset")
    run, main = first_start(display, program, home)
    try:
        display.key("ctrl+2")
        time.sleep(0.3)
        for y in DRAWN_ROWS:
            stroke(display, (DRAWN_COLUMNS[0] - 3, y), (DRAWN_COLUMNS[-1] + 3, y + 2))
        for x in DRAWN_COLUMNS:
            stroke(display, (x, DRAWN_ROWS[0] - 3), (x + 2, DRAWN_ROWS[-1] + 3))
        stroke(display, *MARK, 8)
        time.sleep(0.3)
        display.key("ctrl+1")
        display.key("ctrl+a")
        time.sleep(0.5)
        edit_menu(display, RECOGNIZE_TABLE)
        lesson_roundtrip.save_as(display, lesson)
        display.close(main[0])
        check(run.wait_exit() == 0, "the program failed at the end")
    finally:
        run.stop()

    kinds = lesson_roundtrip.page_objects(lesson)["page0.svg"]
    check(kinds == ["g"], "the page holds %s, not one table" % kinds)
    cells = cells_of(tables_of(lesson)[0])
    check(len(cells) == 4 and len(rows_of(cells)) == 2, "recognised cells: %s" % cells)
    check(len({c[0][2:] for c in cells}) == 1, "the recognised cells differ in size: %s" % cells)
    # The strokes drawn together are one ink object: of it, only the mark
    # goes into its cell.
    marks = [sum(local(e.tag) == "polyline" for e in cell.iter())
             for cell in sorted((c for c in tables_of(lesson)[0] if c.get("class") == "cell"),
                                key=lambda c: (float(c.get("y")), float(c.get("x"))))]
    check(marks == [1, 0, 0, 0], "strokes in the cells: %s" % marks)


def make_table_lesson(display, program, home, path):
    """A lesson of one page: a table with a typed text, and a pen stroke."""
    run, main = first_start(display, program, home)
    try:
        xs, ys = new_table(display, 2, 2)
        type_in_cell(display, centre(xs, ys, 0, 0), "Kept")
        display.click(*EMPTY_SPOT)
        display.key("ctrl+2")
        time.sleep(0.3)
        stroke(display, STROKE[0], STROKE[1])
        lesson_roundtrip.save_as(display, path)
        display.close(main[0])
        run.wait_exit()
    finally:
        run.stop()


STROKE = ((100, 140), (300, 150))


def untouched_cell(program, home):
    display = xinput.Display()
    lesson = os.path.join(home, "cell.folioset")
    make_table_lesson(display, program, home, lesson)
    saved = lesson_roundtrip.digest(lesson)
    for how, leave in (("closing the window", lambda main: display.close(main[0])),
                       ("File > Exit", lambda main: lesson_roundtrip.exit_from_menu(display, (0, 0)))):
        run = Program(program, home, [lesson])
        try:
            main = wait_title(display, "cell" + MAIN_SUFFIX)
            time.sleep(1)
            lesson_roundtrip.activate(display)
            xs, ys = wait_grid(display, 2, 2, "the saved table")
            lesson_roundtrip.double_click(display, *centre(xs, ys, 0, 0))
            time.sleep(1)
            leave(main)
            lesson_roundtrip.ends_without_asking(display, run, how)
        finally:
            run.stop()
        check(lesson_roundtrip.digest(lesson) == saved, "%s: the lesson's file changed" % how)


def broken_lessons(good, folder):
    """name -> path of lessons made from a good one, each broken in one part."""
    with zipfile.ZipFile(good) as archive:
        entries = {name: archive.read(name) for name in archive.namelist()}
    page = entries["page0.svg"].decode("utf-8")
    check(page.count('class="cell"') == 4, "the good lesson's page: %s" % page)
    # The cells hold texts only: the table ends at its first "</g>".
    start = page.index('<svg class="cell"')
    end = page.index("</g>", start)
    changes = {
        # No cell of the table has a rectangle.
        "cells without rectangles": {"page0.svg": page.replace('<svg class="cell" st_cellshow="1" x=',
                                                               '<svg class="cell" st_cellshow="1" left=')},
        # The table holds no cell at all.
        "a table without cells": {"page0.svg": page[:start] + page[end:]},
        "broken response data": {"metadata.rdf": b"<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf="
                                                 b"\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description"},
        "a picture that is no picture": {
            "page0.svg": page.replace("</g></svg>", '<image x="400" y="400" width="50" height="50" '
                                                    'xlink:href="images/picture.png"/></g></svg>'),
            "images/picture.png": b"This is not a picture.\n" * 20},
    }
    made = {}
    for number, (name, changed) in enumerate(changes.items()):
        path = os.path.join(folder, "broken%d.folioset" % number)
        with zipfile.ZipFile(path, "w") as archive:
            for entry, content in list(entries.items()) + [(e, c) for e, c in changed.items() if e not in entries]:
                content = changed.get(entry, content)
                archive.writestr(entry, content.encode("utf-8") if isinstance(content, str) else content)
        made[name] = path
    return made


def dismiss(display, message):
    """Answers the message box until it is gone: a key sent before the box
    has the keyboard is lost when the machine is busy."""
    deadline = time.time() + 20
    while time.time() < deadline:
        display.key("Return")
        settled = time.time() + 1.5
        while time.time() < settled:
            if all(window[0] != message[0] for window in display.windows()):
                return
            time.sleep(0.1)
    raise Failure("the message '%s' did not go" % message[1])


def badinput(program, home):
    display = xinput.Display()
    good = os.path.join(home, "good.folioset")
    make_table_lesson(display, program, home, good)
    for name, path in broken_lessons(good, home).items():
        before = lesson_roundtrip.digest(path)
        run = Program(program, home, [path])
        try:
            # A message names the trouble; the lesson opens behind it.
            message = lesson_roundtrip.wait_other_window(display, set(), 20)
            dismiss(display, message)
            main = display.wait_window(lambda t: t.endswith(MAIN_SUFFIX))
            time.sleep(1)
            check(run.process.poll() is None, "%s: the program ended" % name)
            lesson_roundtrip.wait_until(lambda: lesson_roundtrip.has_ink_near(display, 200, 145),
                                        lambda: "%s: the stroke is not shown" % name, 20)
            if "response" in name or "picture" in name:
                wait_grid(display, 2, 2, "%s: the table" % name)
            lesson_roundtrip.close_without_saving(display, main, run)
        finally:
            run.stop()
        check(lesson_roundtrip.digest(path) == before, "%s: the file on disk changed" % name)
        print("%s: '%s'" % (name, message[1]))


def saved_table(path):
    """Cells of the page's one table, each fill given by its definition."""
    with zipfile.ZipFile(path) as archive:
        root = ElementTree.fromstring(archive.read("page0.svg"))
    definitions = {}
    for element in root.iter():
        if element.get("id") and local(element.tag).endswith("Gradient"):
            definitions[element.get("id")] = (local(element.tag), sorted((k, v) for k, v in element.attrib.items()
                                                                         if k != "id"),
                                              [sorted(stop.attrib.items()) for stop in element])
    tables = [g for g in root.iter() if local(g.tag) == "g" and g.get("class") == "table"]
    check(len(tables) == 1, "%d tables saved" % len(tables))
    cells = []
    for rect, text, contents, fill in cells_of(tables[0]):
        if fill and fill.startswith("fill:url(#"):
            fill = definitions.get(fill[len("fill:url(#"):-1], "undefined " + fill)
        cells.append((rect, text, contents, fill))
    return cells


def check_edited(cells):
    check(len(cells) == 20, "%d cells saved, not 4 x 5: %s" % (len(cells), cells))
    widths = sorted({c[0][2] for c in cells})
    heights = [c[0][3] for c in cells]
    # Four columns of the inserted width, the last one narrowed by its
    # moved border; four rows at least as high as inserted.
    check(len(widths) == 2 and widths[0] < widths[1] - 30, "column widths %s" % widths)
    check(min(heights) >= 40, "row heights %s" % heights)
    rows = rows_of(cells)
    check(rows[0][0] == "Abc" and rows[3][4] == "Xyz" and sum(bool(t) for r in rows for t in r) == 2,
          "the typed texts are not in their cells: %s" % rows)
    check(sum(c[2] == ["polyline"] for c in cells) == 1, "no cell holds the ink: %s" % [c[2] for c in cells])
    fills = {repr(c[3]) for c in cells}
    check(len(fills) == 1 and cells[0][3][0] == "linearGradient", "cell fills: %s" % fills)


# Inside the address field of the web page an inserted browser shows: its
# bar runs below the page it shows, from x 255 to 675.
ADDRESS_FIELD = (450, 505)


def address_edited(display):
    """Whether the address shows in its editor, selected: blue below the field."""
    left, top = (int(v) - 20 for v in page_tools.screen(ADDRESS_FIELD[0], ADDRESS_FIELD[1] + 40))
    return any(p[2] > 150 and p[0] < 100 for row in display.pixels(left, top, 41, 41) for p in row)


def undoall(program, home):
    """A cell's text on the first page, a web page inserted on the second and
    strokes on the third; back on the second page a click into the web
    page's address edits it and Escape ends that. Every step undone, then
    every step redone: the cell holds its text again."""
    display = xinput.Display()
    lesson = os.path.join(home, "undone.folioset")
    run, main = first_start(display, program, home)
    try:
        xs, ys = new_table(display, 3, 3)
        type_in_cell(display, centre(xs, ys, 1, 1), "Answer")
        display.click(*EMPTY_SPOT)
        time.sleep(0.3)
        page_tools.new_page(display)
        page_tools.insert(display, "Internet Browser")
        time.sleep(1.5)
        page_tools.select_tool(display)
        page_tools.new_page(display)
        page_tools.pen(display)
        page_tools.page_stroke(display, [(100, 100), (300, 120)])
        page_tools.page_stroke(display, [(100, 200), (300, 220)])
        page_tools.select_tool(display)
        display.key("Prior")
        # The web page's bar, its back button at the left, shows on the page.
        lesson_roundtrip.wait_until(lambda: page_tools.painted(display, 75, ADDRESS_FIELD[1]),
                                    "the web page does not show")
        display.click(*(int(v) for v in page_tools.screen(*ADDRESS_FIELD)))
        lesson_roundtrip.wait_until(lambda: address_edited(display), "the click opens no edit of the address")
        display.key("Escape")
        time.sleep(0.5)
        # More than the steps made: the last ones find nothing to undo or redo.
        for key in ("ctrl+z", "ctrl+y"):
            for _ in range(20):
                display.key(key)
                time.sleep(0.25)
        save_and_end(display, run, main, lesson)
    finally:
        run.stop()
    found = tables_of(lesson)
    check(len(found) == 1, "%d tables on the first page" % len(found))
    rows = rows_of(cells_of(found[0]))
    check(rows == [["", "", ""], ["", "Answer", ""], ["", "", ""]], "the cells hold %s" % rows)


if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes({"edit": edit, "recognise": recognise, "badinput": badinput, "celltext": celltext,
                                         "celltabs": celltabs, "cellplaces": cellplaces, "undoall": undoall,
                                         "untouchedcell": untouched_cell}, "folioset-tables-"))
