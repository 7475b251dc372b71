#!/usr/bin/env python3
"""Drives the converters as a teacher meets them: from the real folioset
program's menus under X, and as programs of their own on the command line;
what they write is checked from outside (unzip, xmllint, rsvg-convert,
ffprobe).

  converters.py PROGRAM interchange   a lesson exported to .iwb from the menu and imported back
  converters.py PROGRAM hostile       hostile .iwb packages: nothing written outside, failure reported
  converters.py PROGRAM legacy        older XML lessons, items, templates and collections converted
                                      singly and as a folder tree, opened in the program
  converters.py PROGRAM media         videos and sounds made by ffmpeg converted; failures by exit code

PROGRAM is the built folioset; its converters lie beside it in tools/.
"""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile
import zlib

import lesson_roundtrip
import page_tools
import tables
import xinput
from lesson_roundtrip import MAIN_SUFFIX, Failure, Program, check

SVG = "{http://www.w3.org/2000/svg}"
# Entries of the File menu before Import..., and of its Export submenu before CFF...
IMPORT_DOWNS = 6
EXPORT_DOWNS = 7
CFF_DOWNS = 3


def tool(program, name):
    path = os.path.join(os.path.dirname(os.path.abspath(program)), "tools", name)
    check(os.access(path, os.X_OK), "%s is not built beside the program" % name)
    return path


def need(name):
    found = shutil.which(name)
    check(found is not None, "%s is not installed (scripts/install-deps.sh installs it)" % name)
    return found


@contextlib.contextmanager
def screen_kept(home, run):
    """Ends the run; on a failure first keeps the screen (FOLIOSET_E2E_KEEP)."""
    try:
        yield
    except BaseException:
        page_tools.keep_screen(home)
        raise
    finally:
        run.stop()


def run_tool(arguments, cwd=None, timeout=120):
    done = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=cwd, timeout=timeout)
    return done.returncode, done.stdout.decode("utf-8", "replace")


# --- Menus ---------------------------------------------------------------------------------


def file_menu(display, downs, submenu_downs=None):
    display.click(*page_tools.FILE_MENU)
    time.sleep(0.5)
    for _ in range(downs):
        display.key("Down")
    if submenu_downs is not None:
        display.key("Right")
        time.sleep(0.4)
        for _ in range(submenu_downs):
            display.key("Down")
    display.key("Return")


def answer_file_dialog(display, path, what):
    page_tools.wait_dialog(display, what)
    time.sleep(1.0)
    display.key("ctrl+a")
    display.type(path)
    display.key("Return")


def settle(display, seconds=1.5, limit=60):
    """Waits until only main windows have shown for a while: the file
    dialog and the converter's progress are gone."""
    deadline = time.time() + limit
    quiet = time.time()
    while time.time() < deadline:
        if [t for t in lesson_roundtrip.titles(display) if t and not t.endswith(MAIN_SUFFIX)]:
            quiet = time.time()
        elif time.time() - quiet >= seconds:
            return
        time.sleep(0.1)
    raise Failure("windows stay open: %s" % lesson_roundtrip.titles(display))


def export_interchange(display, path):
    """File > Export > CFF...: the program runs the converter and waits for it."""
    file_menu(display, EXPORT_DOWNS, CFF_DOWNS)
    answer_file_dialog(display, path, "file dialog of the export")
    lesson_roundtrip.wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                                lambda: "nothing exported at %s (windows %s)" % (path, lesson_roundtrip.titles(display)),
                                60)
    settle(display)


def import_interchange(display, path):
    """File > Import...: the package opens as a new, unnamed lesson."""
    known = {w[0] for w in display.windows()}
    file_menu(display, IMPORT_DOWNS)
    answer_file_dialog(display, path, "file dialog of the import")
    time.sleep(0.5)
    settle(display)
    return known


# --- The lesson, read from outside ------------------------------------------------------

# Attributes that say where an object is, how large, in which colours and
# with which text; ids, tokens and timestamps are the writer's own.
KEPT = ("x", "y", "width", "height", "points", "transform", "x1", "y1", "x2", "y2", "cx", "cy", "rx", "ry", "r",
        "d", "stroke", "fill", "stroke-width", "fill-opacity", "stroke-opacity", "font-size", "font-family")
NUMBER = re.compile(r"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")


def local(tag):
    return tag.rsplit("}", 1)[-1]


def canonical(element, inner=False):
    """(kind, kept attributes, text, children) of one object, numbers apart.
    Inside an object only sizes, colours and fonts count: where the text
    engine sets its lines within the object is its own."""
    attributes = tuple((name, element.get(name)) for name in KEPT if element.get(name) is not None
                       and not (inner and name in ("x", "y")))
    text = "".join(element.itertext()).strip()
    children = tuple(canonical(child, local(element.tag) in ("text", "tspan")) for child in element
                     if local(child.tag) not in ("desc", "title"))
    return local(element.tag), element.get("class"), attributes, text, children


def cell_texts(table):
    """(text, x, y, width, height) of each cell of a saved table that holds text."""
    return [(cell[3], *(float(a[1]) for a in cell[2])) for cell in table[4] if cell[1] == "cell" and cell[3]]


def translation(text_object):
    transform = dict(text_object[2]).get("transform", "")
    match = re.match(r"translate\(([-\d.]+),([-\d.]+)\)", transform)
    return (float(match.group(1)), float(match.group(2))) if match else None


def lesson_objects(path):
    """Per page, in page order, the canonical form of each foreground object."""
    return [[canonical(o) for o in page_tools.foreground(root)] for root in page_tools.page_roots(path)]


def differences(first, second, where="", tolerance=1.5):
    """What differs between two canonical forms (numbers within a tolerance)."""
    if type(first) != type(second):
        return ["%s: %r / %r" % (where, first, second)]
    if isinstance(first, tuple) or isinstance(first, list):
        if len(first) != len(second):
            return ["%s: %d / %d parts: %r / %r" % (where, len(first), len(second), first, second)]
        found = []
        for index, (a, b) in enumerate(zip(first, second)):
            found += differences(a, b, "%s/%d" % (where, index), tolerance)
        return found
    if isinstance(first, str):
        numbers_a, numbers_b = NUMBER.findall(first), NUMBER.findall(second)
        if NUMBER.sub("#", first) == NUMBER.sub("#", second) and len(numbers_a) == len(numbers_b) and all(
                abs(float(a) - float(b)) <= tolerance for a, b in zip(numbers_a, numbers_b)):
            return []
    return [] if first == second else ["%s: %r / %r" % (where, first, second)]


def check_package(package, folder):
    """The package as outside readers see it: a zip, well-formed XML, pages
    that render."""
    check(run_tool([need("unzip"), "-tq", package])[0] == 0, "unzip -t does not accept %s" % package)
    os.makedirs(folder)
    with zipfile.ZipFile(package) as archive:
        archive.extractall(folder)
        names = archive.namelist()
    xml_files = [os.path.join(folder, n) for n in names if n.endswith((".xml", ".svg"))]
    check(os.path.join(folder, "content.xml") in xml_files, "no content.xml in %s" % names)
    code, output = run_tool([need("xmllint"), "--noout", *xml_files])
    check(code == 0, "xmllint: %s" % output)
    pages = svg_pages(os.path.join(folder, "content.xml"), folder)
    check(len(pages) == 2, "%d pages in content.xml" % len(pages))
    for index, page in enumerate(pages):
        picture = page[:-4] + ".png"
        code, output = run_tool([need("rsvg-convert"), "-o", picture, page], cwd=folder)
        check(code == 0 and os.path.getsize(picture) > 0, "rsvg-convert on page %d: %s" % (index + 1, output))


def svg_pages(content, folder):
    """Each svg:page of the content file as a standalone SVG file, sized as
    the package's svg:svg."""
    ElementTree.register_namespace("", SVG[1:-1])
    ElementTree.register_namespace("xlink", "http://www.w3.org/1999/xlink")
    root = ElementTree.parse(content).getroot()
    canvas = next(e for e in root.iter() if e.tag == SVG + "svg")
    pages = []
    for index, page in enumerate(e for e in canvas.iter() if e.tag == SVG + "page"):
        svg = ElementTree.Element(SVG + "svg", {k: v for k, v in canvas.attrib.items()
                                                 if k in ("width", "height", "viewBox")})
        svg.extend(list(page))
        path = os.path.join(folder, "page%d.svg" % (index + 1))
        ElementTree.ElementTree(svg).write(path, xml_declaration=True, encoding="utf-8")
        pages.append(path)
    return pages


# --- Interchange -------------------------------------------------------------------------------


# A typed text with a word set apart by a tab.
TABBED_TEXT = "Hello\tWorld"


def tab_reach(path):
    """How far, in page units, the word after the tab of the lesson's typed
    text stands right of the word before it."""
    root = page_tools.page_roots(path)[0]
    for text in root.iter("text"):
        runs = [(span.text or "", span.get("x")) for span in text.iter("tspan")]
        words = {t: float(x) for t, x in runs if t in ("Hello", "World") and x is not None}
        if len(words) == 2:
            scale = re.search(r"scale\(([-\d.]+)", text.get("transform", ""))
            return (words["World"] - words["Hello"]) * (float(scale.group(1)) if scale else 1.0)
    raise Failure("no text of %r in %s" % (TABBED_TEXT, path))


def lesson_session(picture):
    def session(display):
        # Page 1: a picture (top-left, its own size), a pen stroke, a
        # shape, a straight line and a typed text.
        page_tools.choose_file(display, "Picture File...", picture)
        page_tools.deselect(display)
        page_tools.pen(display)
        page_tools.page_stroke(display, [(250, 80), (350, 130), (450, 90)])
        display.key("ctrl+6")
        page_tools.page_stroke(display, [(520, 60), (640, 170)], 8)
        display.key("ctrl+5")
        page_tools.page_stroke(display, [(120, 300), (400, 380)], 8)
        lesson_roundtrip.type_text(display, tuple(map(int, page_tools.screen(480, 330))), TABBED_TEXT)
        # Page 2: a table with a typed cell, and a pen stroke below it.
        page_tools.new_page(display)
        page_tools.select_tool(display)
        xs, ys = tables.new_table(display, 2, 2)
        tables.type_in_cell(display, tables.centre(xs, ys, 0, 0), "Kept")
        display.click(*tables.EMPTY_SPOT)
        page_tools.pen(display)
        page_tools.page_stroke(display, [(60, 520), (200, 540)])
    return session


def interchange(program, home):
    display = xinput.Display()
    picture = os.path.join(home, "picture.png")
    subprocess.run([need("ffmpeg"), "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120",
                    "-frames:v", "1", picture], check=True)
    lesson = os.path.join(home, "lesson.folioset")
    package = os.path.join(home, "exported", "lesson.iwb")
    back = os.path.join(home, "back.folioset")
    os.makedirs(os.path.dirname(package))
    page_tools.make_lesson(display, program, home, lesson, lesson_session(picture))
    made = lesson_objects(lesson)
    kinds = [[o[0] for o in page] for page in made]
    check(kinds == [["image", "polyline", "ellipse", "line", "text"], ["g", "polyline"]],
          "the lesson holds %s" % kinds)
    check([cell[0] for cell in cell_texts(made[1][0])] == ["Kept"], "the table holds %r" % (made[1][0][4],))

    def export_and_import(display):
        export_interchange(display, package)
        import_interchange(display, package)
        # The imported package is a new lesson: saving it says so, then
        # asks for its name.
        lesson_roundtrip.activate(display)
        display.key("ctrl+s")
        message = page_tools.wait_dialog(display, "message before saving the imported lesson")
        check(message[1] == "Orvel Folioset", "saving the import opened '%s'" % message[1])
        tables.dismiss(display, message)
        dialog = display.wait_window(lambda t: t == "Save As")
        time.sleep(1.0)
        display.key("ctrl+a")
        display.type(back)
        display.key("Return")
        lesson_roundtrip.wait_until(lambda: os.path.exists(back) and dialog[1] not in lesson_roundtrip.titles(display),
                                    lambda: "nothing saved at %s (windows %s)" % (back, lesson_roundtrip.titles(display)))

    page_tools.run_on(display, program, home, lesson, export_and_import)
    check_package(package, os.path.join(home, "unpacked"))
    returned = lesson_objects(back)
    check(len(returned) == len(made), "%d pages came back of %d" % (len(returned), len(made)))
    # The word after the tab stands where it was typed, on either side of the package.
    reach = (tab_reach(lesson), tab_reach(back))
    check(abs(reach[0] - reach[1]) <= 1.5, "the word after the tab stood %.1f right of the one before it, "
          "%.1f after the way through .iwb" % reach)
    # The format has no tables: a table comes back as the texts of its
    # cells, each where its cell was.
    for number, (before, after) in enumerate(zip(made, returned)):
        expected = []
        for o in before:
            if o[0] == "g" and o[1] == "table":
                for text, x, y, width, height in cell_texts(o):
                    found = [a for a in after if a[0] == "text" and a[3] == text]
                    check(len(found) == 1, "page %d: the cell text %r came back %d times" % (number + 1, text,
                                                                                             len(found)))
                    place = translation(found[0])
                    check(place and x - 1 <= place[0] <= x + width and y - 1 <= place[1] <= y + height,
                          "page %d: the cell text %r is at %s, its cell at %s" % (number + 1, text, place,
                                                                                  (x, y, width, height)))
                    after = [a for a in after if a is not found[0]]
            else:
                expected.append(o)
        found = differences(expected, after)
        check(not found, "page %d: the objects changed on the way through .iwb:\n  %s\nbefore: %s\nafter:  %s"
              % (number + 1, "\n  ".join(found[:12]), expected, after))


# --- Hostile packages --------------------------------------------------------------------------

CONTENT = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
           b'<iwb xmlns="http://www.imsglobal.org/xsd/iwb_v1p0" xmlns:svg="http://www.w3.org/2000/svg" '
           b'xmlns:iwb="http://www.imsglobal.org/xsd/iwb_v1p0" xmlns:xlink="http://www.w3.org/1999/xlink" '
           b'version="1.0"><svg:svg width="800" height="600"><svg:page id="p1">'
           b'<svg:rect x="10" y="20" width="100" height="50" fill="#ff0000" stroke="#0000ff"/>%s'
           b'</svg:page></svg:svg></iwb>\n')
SECRET = "secret-of-the-user"


def hostile_packages(folder):
    """name -> path of packages that try to reach beyond their folder or
    the machine's memory, or lack their content."""
    made = {}

    def package(name, entries):
        path = os.path.join(folder, name + ".iwb")
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
            for entry, data in entries:
                info = entry if isinstance(entry, zipfile.ZipInfo) else zipfile.ZipInfo(entry)
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, data)
        made[name] = path

    plain = CONTENT % b""
    package("dotdot", [("content.xml", plain), ("../escaped.txt", b"outside"),
                       ("images/../../escaped-too.txt", b"outside")])
    package("absolute", [("content.xml", plain), (os.path.join(folder, "absolute.txt"), b"outside")])
    secret = os.path.join(folder, "secret.txt")
    with open(secret, "w") as f:
        f.write(SECRET)
    entity = (b'<?xml version="1.0"?>\n<!DOCTYPE iwb [<!ENTITY leak SYSTEM "file://' + secret.encode()
              + b'"><!ENTITY lol "lollollollollollollollol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>\n')
    package("entities", [("content.xml", entity + (CONTENT % b'<svg:text x="10" y="200">&leak;&lol2;</svg:text>')
                          .split(b"\n", 1)[1])])
    # A content file that unpacks to 2 GiB from a few MiB.
    path = os.path.join(folder, "bomb.iwb")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        with archive.open("content.xml", "w", force_zip64=True) as entry:
            entry.write(plain[:-7])
            block = b" " * (1 << 24)
            for _ in range(128):
                entry.write(block)
            entry.write(b"</iwb>\n")
    made["bomb"] = path
    package("nocontent", [("images/picture.png", b"not a page")])
    with open(os.path.join(folder, "notazip.iwb"), "wb") as f:
        f.write(b"PK\x03\x04" + b"\xff" * 200)
    made["notazip"] = os.path.join(folder, "notazip.iwb")
    return made


def hostile(program, home):
    converter = tool(program, "interchangeconverter")
    folder = os.path.join(home, "packages", "inner")
    os.makedirs(folder)
    packages = hostile_packages(folder)
    strays = [os.path.join(home, "packages", "escaped.txt"), os.path.join(folder, "escaped.txt"),
              os.path.join(home, "escaped-too.txt"), os.path.join(home, "packages", "escaped-too.txt"),
              os.path.join(folder, "absolute.txt")]
    for name, path in sorted(packages.items()):
        target = os.path.join(home, "out", name + ".folioset")
        code, output = run_tool([converter, path, target], cwd=folder, timeout=300)
        for stray in strays:
            check(not os.path.exists(stray), "%s: wrote %s" % (name, stray))
        check(code != 0 and not os.path.exists(target),
              "%s: exit %d, %s written (%s)" % (name, code, "a lesson" if os.path.exists(target) else "nothing",
                                               output.strip()))
    # The program says so and goes on.
    display = xinput.Display()
    for name in ("dotdot", "entities", "nocontent"):
        run = Program(program, home, [packages[name]])
        with screen_kept(home, run):
            # The failed conversion is reported, then that the file cannot
            # be opened.
            message = page_tools.wait_dialog(display, "%s: message" % name)
            while message is not None:
                time.sleep(0.5)
                check(message[1] == "Orvel Folioset", "%s: the window '%s' opened" % (name, message[1]))
                tables.dismiss(display, message)
                try:
                    message = lesson_roundtrip.wait_other_window(display, set(), 2)
                except TimeoutError:
                    message = None
            main = display.wait_window(lambda t: t.endswith(MAIN_SUFFIX))
            time.sleep(1.0)
            check(not [t for t in lesson_roundtrip.titles(display) if t and not t.endswith(MAIN_SUFFIX)],
                  "%s: more windows: %s" % (name, lesson_roundtrip.titles(display)))
            lesson_roundtrip.activate(display)
            page_tools.pen(display)
            lesson_roundtrip.stroke(display, (100, 300), (300, 320))
            time.sleep(0.3)
            check(lesson_roundtrip.has_ink_near(display, 200, 310), "%s: the program does not draw afterwards" % name)
            lesson_roundtrip.close_without_saving(display, main, run)
        for stray in strays:
            check(not os.path.exists(stray), "%s in the program: wrote %s" % (name, stray))


# --- Legacy lessons -----------------------------------------------------------------------------

RED_RECT = '<rect x="40" y="40" width="200" height="120" fill="#FF0000" stroke="#FF0000"/>'
BLUE_RECT = '<rect x="300" y="200" width="160" height="100" fill="#0000FF" stroke="#0000FF"/>'
LEGACY = {
    "lesson.qvk": '<?xml version="1.0"?><qvk><Whiteboard>'
                  '<svg width="800" height="600"><g>' + RED_RECT + '<text x="300" y="60" font-size="24">Old</text>'
                  '</g></svg><svg width="800" height="600"><g>' + BLUE_RECT + '</g></svg></Whiteboard></qvk>',
    "item.qvi": '<?xml version="1.0"?><galleryitem><svg width="800" height="600">' + RED_RECT + '</svg></galleryitem>',
    "backdrop.qvt": '<?xml version="1.0"?><t><svg width="800" height="600"><g class="background">' + BLUE_RECT
                    + '</g>' + RED_RECT + '</svg></t>',
    "collection.qvc": '<?xml version="1.0"?><collection><annotations>' + RED_RECT + '</annotations><templates>'
                      '<Whiteboard><svg width="800" height="600">' + BLUE_RECT + '</svg></Whiteboard></templates>'
                      '</collection>',
}
LEGACY_RESULTS = {"lesson.qvk": "lesson.folioset", "item.qvi": "item.galleryitem",
                  "backdrop.qvt": "backdrop.galleryitem", "collection.qvc": "collection.gallery"}
# An OLE compound file's signature, as the oldest lessons begin.
COMPOUND = bytes.fromhex("d0cf11e0a1b11ae1") + bytes(504)


def write_legacy(folder):
    os.makedirs(folder, exist_ok=True)
    for name, text in LEGACY.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)


def rect_colours(path):
    """Fill colours of the rectangles on every page file of a package, in order."""
    with zipfile.ZipFile(path) as archive:
        found = []
        for name in sorted(n for n in archive.namelist() if n.endswith(".svg")):
            root = ElementTree.fromstring(archive.read(name))
            found += [(e.get("fill") or "").lower() for e in root.iter() if local(e.tag) == "rect"
                      and (e.get("fill") or "").lower() in ("#ff0000", "#0000ff")]
        return found


def shows_colour(display, colour, area=tables.PAGE_AREA):
    left, top, width, height = area
    rows = display.pixels(left, top, width, height)
    return sum(1 for row in rows for p in row if all(abs(a - b) < 40 for a, b in zip(p, colour)))


def legacy(program, home):
    converter = tool(program, "legacyconverter")
    single = os.path.join(home, "single")
    write_legacy(single)
    out = os.path.join(home, "converted")
    for name, result in LEGACY_RESULTS.items():
        code, output = run_tool([converter, os.path.join(single, name), os.path.join(out, result)])
        check(code == 0 and os.path.exists(os.path.join(out, result)),
              "%s: exit %d, %s" % (name, code, output.strip()))
        check(run_tool([need("unzip"), "-tq", os.path.join(out, result)])[0] == 0, "%s: not a zip" % result)
    check(rect_colours(os.path.join(out, "lesson.folioset")) == ["#ff0000", "#0000ff"],
          "the lesson's pages hold %s" % rect_colours(os.path.join(out, "lesson.folioset")))
    check(len(lesson_objects(os.path.join(out, "lesson.folioset"))) == 2, "the lesson has not two pages")
    # A folder tree: the same tree of results, the compound file answered.
    tree = os.path.join(home, "tree")
    write_legacy(os.path.join(tree, "year1", "maths"))
    write_legacy(tree)
    with open(os.path.join(tree, "year1", "oldest.fsk"), "wb") as f:
        f.write(COMPOUND)
    target = os.path.join(home, "tree-converted")
    code, output = run_tool([converter, "-r", tree, target])
    check(code == 0, "the tree: exit %d, %s" % (code, output.strip()))
    for where in ("", os.path.join("year1", "maths")):
        for result in LEGACY_RESULTS.values():
            check(os.path.exists(os.path.join(target, where, result)), "the tree: no %s" % os.path.join(where, result))
    check(not os.path.exists(os.path.join(target, "year1", "oldest.folioset")), "the compound file was converted")
    # The compound file alone: recognised, not implemented, nothing written.
    code, output = run_tool([converter, os.path.join(tree, "year1", "oldest.fsk"), os.path.join(out, "oldest.folioset")])
    # The storage layer answers "not implemented" (0x80004001, seen as 1)
    # and the reader says it could not open the file.
    check(code == 1 and not os.path.exists(os.path.join(out, "oldest.folioset")),
          "the compound file: exit %d, %s" % (code, output.strip()))
    check("was unable to open the file '%s'" % os.path.join(tree, "year1", "oldest.fsk") in output,
          "the compound file: %s" % output.strip())

    # The results open in the program with their objects.
    display = xinput.Display()

    def shown(display):
        time.sleep(1)
        return shows_colour(display, (255, 0, 0)), shows_colour(display, (0, 0, 255))

    red, blue = page_tools.run_on(display, program, home, os.path.join(target, "lesson.folioset"), shown)
    check(red > 10000 and blue == 0, "the converted lesson shows red %d, blue %d" % (red, blue))
    # An item opened is put on the page of a new lesson.
    for item in ("item.galleryitem", "backdrop.galleryitem"):
        run = Program(program, home, [os.path.join(out, item)])
        with screen_kept(home, run):
            # The item changes the new lesson, so its title may already
            # carry the changed mark when it is first seen.
            main = display.wait_window(lambda t: t in ("Untitled" + MAIN_SUFFIX, "Untitled *" + MAIN_SUFFIX))
            time.sleep(1.5)
            red, blue = shown(display)
            lesson_roundtrip.close_without_saving(display, main, run)
        check(red > 10000, "%s shows red %d, blue %d" % (item, red, blue))


# --- Media --------------------------------------------------------------------------------------


def streams(path):
    code, output = run_tool([need("ffprobe"), "-v", "error", "-show_entries", "stream=codec_type,codec_name",
                             "-of", "csv=p=0", path])
    check(code == 0, "ffprobe does not read %s: %s" % (path, output))
    return sorted(tuple(line.split(",")) for line in output.split())


def media(program, home, noffmpeg=None):
    ffmpeg = need("ffmpeg")
    video, sound = os.path.join(home, "clip.avi"), os.path.join(home, "tone.wav")
    subprocess.run([ffmpeg, "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=2:size=320x240:rate=10",
                    "-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-shortest", video], check=True)
    subprocess.run([ffmpeg, "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=2", sound],
                   check=True)
    encoders = {"videoencoder": tool(program, "videoencoder"), "soundencoder": tool(program, "soundencoder")}
    out = os.path.join(home, "out")
    os.makedirs(out)
    # (encoder, input, output, streams the output must hold)
    rows = [("videoencoder", video, "clip.flv", [("flv1", "video"), ("mp3", "audio")]),
            ("videoencoder", video, "clip.mp4", [("aac", "audio"), ("h264", "video")]),
            ("videoencoder", video, "clip.ogv", [("theora", "video"), ("vorbis", "audio")]),
            ("soundencoder", sound, "tone.mp3", [("mp3", "audio")]),
            ("soundencoder", sound, "tone.ogg", [("vorbis", "audio")]),
            ("soundencoder", video, "track.mp3", [("mp3", "audio")])]
    for encoder, source, name, expected in rows:
        target = os.path.join(out, name)
        code, output = run_tool([encoders[encoder], source, target])
        check(code == 0 and os.path.exists(target), "%s %s: exit %d, %s" % (encoder, name, code, output.strip()))
        found = streams(target)
        check(found == sorted(expected), "%s holds %s" % (name, found))
        check(abs(duration(target) - 2.0) < 0.5, "%s lasts %.2f s" % (name, duration(target)))
    # Failures by exit code, and nothing left behind.
    damaged = os.path.join(home, "damaged.avi")
    with open(damaged, "wb") as f:
        f.write(b"RIFF\x00\x00\x00\x00AVI LIST" + bytes(range(256)) * 8)
    existing = os.path.join(out, "tone.mp3")
    failures = [("unknown extension", encoders["videoencoder"], video, os.path.join(out, "clip.nosuchformat"), None),
                ("damaged input", encoders["soundencoder"], damaged, os.path.join(out, "damaged.mp3"), None),
                ("missing input", encoders["videoencoder"], os.path.join(home, "none.avi"),
                 os.path.join(out, "none.flv"), "can't read input file"),
                ("existing output", encoders["soundencoder"], sound, existing, "Output file already exists")]
    if noffmpeg:
        failures.append(("missing ffmpeg", noffmpeg, video, os.path.join(out, "noffmpeg.flv"), "no encoder found"))
    for what, encoder, source, target, message in failures:
        before = os.path.getsize(target) if os.path.exists(target) else None
        code, output = run_tool([encoder, source, target])
        check(code != 0, "%s: exit 0 (%s)" % (what, output.strip()))
        after = os.path.getsize(target) if os.path.exists(target) else None
        check(after == before, "%s: the output is %s" % (what, "left behind" if before is None else "changed"))
        check(message is None or message in output, "%s: says %s" % (what, output.strip()))


def duration(path):
    code, output = run_tool([need("ffprobe"), "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                             path])
    check(code == 0, "ffprobe: %s" % output)
    return float(output.strip())


def main():
    return lesson_roundtrip.run_modes({"interchange": interchange, "hostile": hostile, "legacy": legacy, "media": media},
                                      "folioset-converters-")


if __name__ == "__main__":
    sys.exit(main())
