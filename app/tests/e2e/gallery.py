#!/usr/bin/env python3
"""Drives the gallery of the real folioset program under X with a small
collection of the test's own, made in the run's home folder.

  gallery.py PROGRAM collection  the items show with their thumbnails; a keyword
                                 search finds one; items dragged onto the page
                                 become a picture, the page's background and its theme
  gallery.py PROGRAM badcollection  damaged packages and entries that point
                                 outside the collection's folder: nothing outside
                                 is shown or read, the program stays usable
  gallery.py PROGRAM damagedlist the collection's description cut short: a message,
                                 the damaged description kept, the program usable
  gallery.py PROGRAM install     a collection archive added from the options menu: its
                                 item is found; entries naming places outside write nothing there
"""
import os
import struct
import sys
import time
import zipfile
import zlib
from xml.sax.saxutils import escape, quoteattr

import lesson_roundtrip
import page_tools
import xinput
from lesson_roundtrip import MAIN_SUFFIX, Failure, check, wait_until

MAIN = "Untitled" + MAIN_SUFFIX
# The gallery tab, second of the side strip's tabs, in a first-start window.
GALLERY_TAB = (897, 178)
SEARCH_FIELD = (648, 112)
# The content pane below the folder tree, in a gallery as wide as its search
# row needs: group headers and thumbnails.
PANE = (515, 300, 341, 262)
# Where dragged items are dropped, inside the page.
DROP_SPOT = (200, 250)
# A part of the page, beside the gallery, clear of what is dropped on it.
PAGE_SPOT = (300, 350, 100, 60)

HOST = "http://gallery.folioset.invalid"
NAMESPACES = ('xmlns="http://www.imsglobal.org/xsd/imscp_v1p1" xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_v1p3" '
              'xmlns:lom="http://ltsc.ieee.org/xsd/LOM" xmlns:orvelgallery="http://www.orveltech.com/2006-01/gallery"')
PICTURE_FORMAT = "application/x-orveltech-galleryitem;x-original-type=image/png"
BACKGROUND_FORMAT = ("application/x-orveltech-galleryitem;x-original-type=image/xml+svg;"
                     "x-orveltech-folioset-page=background")
THEME_FORMAT = "application/x-orveltech-galleryitem;x-orveltech-folioset-page=theme"

RED, GREEN, BLUE, YELLOW, PURPLE = (220, 30, 30), (30, 190, 40), (30, 40, 220), (240, 210, 0), (150, 40, 170)
# title, keywords, package file, colour, format
ITEMS = [("Red Square", ["square", "red"], "red.galleryitem", RED, PICTURE_FORMAT),
         ("Green Leaf", ["leaf", "plant"], "green.galleryitem", GREEN, PICTURE_FORMAT),
         ("Blue Wave", ["water"], "blue.galleryitem", BLUE, PICTURE_FORMAT),
         ("Yellow Paper", ["paper"], "yellow.galleryitem", YELLOW, BACKGROUND_FORMAT),
         ("Purple Theme", ["purple"], "purple.galleryitem", PURPLE, THEME_FORMAT)]


def my_content_folder(home):
    return os.path.join(home, "home", ".Orvel Technologies Inc", "Orvel Board Software", "Gallery", "My Content")


PICTURE_SIZE = 64


def png(rgb, size=PICTURE_SIZE):
    raw = b"".join(b"\0" + bytes(rgb) * size for _ in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def lom(identifier, title, keywords=(), form=""):
    words = "".join('<lom:keyword><lom:string language="en">%s</lom:string></lom:keyword>' % escape(k)
                    for k in keywords)
    return ('<metadata><lom:lom><lom:general><lom:identifier><lom:entry>%s</lom:entry></lom:identifier>'
            '<lom:title><lom:string language="en">%s</lom:string></lom:title>%s</lom:general>'
            '<lom:technical><lom:format>%s</lom:format></lom:technical></lom:lom></metadata>'
            % (escape(identifier), escape(title), words, escape(form)))


def collection_manifest(entries):
    """The personal collection's description: one folder holding the entries
    (title, keywords, href, format)."""
    files, resources = [], []
    for n, (title, keywords, href, form) in enumerate(entries):
        files.append('<item identifier="f%d" identifierref="r%d"><title>%s</title>%s</item>'
                     % (n, n, escape(title), lom(HOST + "/test/%d" % n, title, keywords, form)))
        resources.append('<resource identifier="r%d" type="webcontent" adlcp:scormType="asset" href=%s>'
                         '<file href=%s/></resource>' % (n, quoteattr(href), quoteattr(href)))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<manifest identifier="id1" version="2006-01" %s>%s'
            '<organizations default="id2"><organization identifier="id2" orvelgallery:readonly="false">'
            '<title>My Content</title><item identifier="id3"><title>My Content</title>%s%s</item>%s'
            '</organization></organizations><resources>%s</resources></manifest>'
            % (NAMESPACES, lom(HOST + "/default?manifest=My%20Content", ""), "".join(files),
               lom(HOST + "/My%20Content", "My Content"),
               lom(HOST + "/default?organization=My%20Content", "My Content"), "".join(resources)))


def item_package(path, title, rgb, form):
    """A gallery item: its page (a picture object, or a background of one),
    the picture, its preview and its format."""
    picture = '<image x="0" y="0" width="%d" height="%d" xlink:href="images/picture.png"/>'
    # A background or theme is a page; an object's page is the size of the
    # object. A theme's objects become its background.
    if form == THEME_FORMAT:
        size = (800, 600)
        page = '<g class="foreground">%s</g>' % (picture % size)
    elif form == BACKGROUND_FORMAT:
        size = (800, 600)
        page = ('<g class="protected"><defs><pattern id="TopLeftPattern" patternUnits="userSpaceOnUse" x="0" y="0" '
                'width="800" height="600">%s</pattern></defs>'
                '<rect fill="url(#TopLeftPattern)" x="0" y="0" width="800" height="600"/></g>' % (picture % size))
    else:
        size = (PICTURE_SIZE, PICTURE_SIZE)
        page = picture % size
    with zipfile.ZipFile(path, "w") as package:
        package.writestr("page0.svg", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                                      '<svg width="%d" height="%d" xmlns:xlink="http://www.w3.org/1999/xlink">'
                                      '<title>%s</title>%s</svg>' % (size + (escape(title), page)))
        package.writestr("images/picture.png", png(rgb))
        package.writestr("preview.png", png(rgb))
        package.writestr("metadata.xml", '<?xml version="1.0" encoding="UTF-8"?><lom><lom:technical><lom:format>%s'
                                         '</lom:format></lom:technical></lom>' % escape(form))


def make_collection(home, items=ITEMS, extra=()):
    folder = my_content_folder(home)
    os.makedirs(folder, exist_ok=True)
    for title, _, href, rgb, form in items:
        item_package(os.path.join(folder, href), title, rgb, form)
    entries = [(title, keywords, href, form) for title, keywords, href, _, form in items] + list(extra)
    with open(os.path.join(folder, "imsmanifest.xml"), "w", encoding="utf-8") as f:
        f.write(collection_manifest(entries))
    return folder


def near_colour(pixel, rgb, tolerance=25):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, rgb))


def find_colour(display, rgb, area=PANE, run=50):
    """The middle of the first row run of at least run pixels in the colour
    within the area, or None. A thumbnail of an item is such a run; the
    small pictures of an item's folder are not."""
    x0, y0, width, height = area
    rows = display.pixels(x0, y0, width, height)
    for y in range(0, height, 2):
        length = 0
        for x in range(width):
            length = length + 1 if near_colour(rows[y][x], rgb) else 0
            if length >= run:
                return x0 + x - run // 2, y0 + y
    return None


def colours_shown(display, area=PANE):
    return {name for name, rgb in (("red", RED), ("green", GREEN), ("blue", BLUE), ("yellow", YELLOW),
                                   ("purple", PURPLE), ("orange", ORANGE)) if find_colour(display, rgb, area)}


def headers(display, area=PANE):
    """Screen rows of the pane's group headers (bars in the blue of the selection)."""
    x0, y0, width, height = area
    rows = display.pixels(x0, y0, width, height)
    found = []
    y = 0
    while y < height:
        if near_colour(rows[y][width // 2], (60, 120, 220), 50) and near_colour(rows[y][12], (60, 120, 220), 50):
            found.append(y0 + y + 6)
            y += 22
        else:
            y += 1
    return found


def reveal(display, expected, what, more=frozenset()):
    """Waits for the pane to show the groups, opens them once (they start
    closed) and waits for the thumbnails of exactly the expected colours,
    and of any of more, which may lie in view below them or further down."""
    wait_until(lambda: headers(display), "%s: the gallery shows no group of items" % what, 20)
    time.sleep(0.5)
    if not colours_shown(display):
        for y in reversed(headers(display)):
            display.click(PANE[0] + 40, y)
            time.sleep(0.5)
    wait_until(lambda: expected <= colours_shown(display) <= expected | more,
               lambda: "%s: the thumbnails shown: %s" % (what, sorted(colours_shown(display))), 15)


def page_zoom(display):
    """The zoom the page is shown at beside the gallery: it fills the view's
    width, so its colour near the top ends where the view's scroll bar
    begins."""
    row = display.pixels(0, 120, 1000, 1)[0]
    edge = next(x for x in range(3, len(row)) if row[x] != row[2])
    return (edge - page_tools.PAGE_ORIGIN[0]) / 800


def drag_onto_page(display, start):
    x, y = start
    zoom = page_zoom(display)
    tx, ty = page_tools.PAGE_ORIGIN[0] + DROP_SPOT[0] * zoom, page_tools.PAGE_ORIGIN[1] + DROP_SPOT[1] * zoom
    points = [(x, y)] + [(x + (tx - x) * i / 30, y + (ty - y) * i / 30) for i in range(1, 31)]
    display.move(x, y)
    time.sleep(0.3)
    display.drag(points)
    time.sleep(1.0)


def search(display, words):
    display.click(*SEARCH_FIELD)
    time.sleep(0.3)
    display.key("ctrl+a")
    display.type(words)
    display.key("Return")


def collection(program, home):
    make_collection(home)
    display = xinput.Display()
    lesson = os.path.join(home, "gallery.folioset")
    themed = os.path.join(home, "themed.folioset")

    def work(display):
        display.click(*GALLERY_TAB)
        # The pictures first, then, further down, the background and the theme.
        reveal(display, {"red", "green", "blue"}, "My Content", {"yellow", "purple"})
        below = [find_colour(display, rgb) for rgb in (YELLOW, PURPLE)]
        check(all(spot[1] > find_colour(display, BLUE)[1] for spot in below if spot),
              "the backgrounds and themes do not stand below the pictures")
        shown = set()
        for _ in range(10):
            shown |= colours_shown(display)
            if {"yellow", "purple"} <= shown:
                break
            display.move(PANE[0] + 100, PANE[1] + 100)
            display.button(True, 5)
            display.button(False, 5)
            time.sleep(0.5)
        check({"yellow", "purple"} <= shown, "the backgrounds and themes shown: %s" % sorted(shown))

        # A keyword of one item finds it and no other.
        search(display, "leaf")
        reveal(display, {"green"}, "the search for leaf")

        # The found item dragged onto the page becomes a picture there.
        drag_onto_page(display, find_colour(display, GREEN))
        page_area = (2, 90, 500, 500)
        wait_until(lambda: find_colour(display, GREEN, page_area, 30), "the dragged item does not show on the page", 15)

        # The background item, found by its keyword, covers the page.
        search(display, "paper")
        reveal(display, {"yellow"}, "the search for paper")
        drag_onto_page(display, find_colour(display, YELLOW))
        wait_until(lambda: find_colour(display, YELLOW, PAGE_SPOT, 80),
                   "the background item does not cover the page", 15)
        page_tools.save_as(display, lesson)
        lesson_roundtrip.wait_title(display, "gallery" + MAIN_SUFFIX)

        # The theme item, found by its keyword, dresses the page.
        search(display, "purple")
        reveal(display, {"purple"}, "the search for purple")
        drag_onto_page(display, find_colour(display, PURPLE))
        # As Use Theme, the drop asks on which pages the theme goes: all of
        # them, as offered.
        asked = lesson_roundtrip.wait_title(display, "Insert Theme", 15)
        check(asked, "the dropped theme asks for no pages")
        lesson_roundtrip.wait_keys(display, asked)
        display.key("Return")
        wait_until(lambda: find_colour(display, PURPLE, PAGE_SPOT, 80),
                   "the theme item does not dress the page", 15)
        page_tools.save_as(display, themed, from_menu=True)

    page_tools.run_on(display, program, home, None, work, "Untitled")
    with zipfile.ZipFile(themed) as archive:
        names = archive.namelist()
    check(any(n.startswith("themes/") and n.endswith(".galleryitem") for n in names),
          "the themed lesson holds no theme: %s" % names)
    root = page_tools.page_roots(lesson)[0]
    images = [o for o in page_tools.foreground(root) if o.tag == "image"]
    check(len(images) == 1, "the page's objects: %s" % [o.tag for o in page_tools.foreground(root)])
    # The picture lies near the point where it was dropped (the drop point
    # less the offset of the pointer in the preview shown while dragging).
    image = images[0]
    centre = (float(image.get("x")) + float(image.get("width")) / 2,
              float(image.get("y")) + float(image.get("height")) / 2)
    check(all(abs(c - d) <= 100 for c, d in zip(centre, DROP_SPOT)),
          "the dropped picture's centre is %s, dropped at %s" % (centre, DROP_SPOT))
    protected = [g for g in root.iter("g") if g.get("class") == "protected"]
    check(protected and list(protected[0].iter("pattern")), "the page has no background of the item")


def snapshot(folder, skip=()):
    """name -> bytes of every file below the folder, but those below skip."""
    found = {}
    for top, _, names in os.walk(folder):
        if any(top.startswith(s) for s in skip):
            continue
        for name in names:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                found[path] = f.read()
    return found


def badcollection(program, home):
    """Entries that point outside the collection's folder, by a relative and
    by a full path, to packages that are good in themselves; a package that
    is no archive; a package whose page is no page. Beside them a good item
    that must keep working."""
    folder = my_content_folder(home)
    os.makedirs(folder)
    outside = os.path.join(home, "outside")
    os.makedirs(outside)
    item_package(os.path.join(outside, "up.galleryitem"), "Up", RED, PICTURE_FORMAT)
    item_package(os.path.join(outside, "full.galleryitem"), "Full", BLUE, PICTURE_FORMAT)
    with open(os.path.join(folder, "broken.galleryitem"), "wb") as f:
        f.write(b"PK\x03\x04 this is no archive" * 10)
    with zipfile.ZipFile(os.path.join(folder, "nopage.galleryitem"), "w") as package:
        package.writestr("page0.svg", "<svg><image x=")
        package.writestr("preview.png", png(YELLOW))
        package.writestr("metadata.xml", "<lom><lom:format>%s</lom:format></lom>" % PICTURE_FORMAT)
    relative = os.path.relpath(os.path.join(outside, "up.galleryitem"), folder)
    make_collection(home, [ITEMS[1]], [("Up", ["escape"], relative, PICTURE_FORMAT),
                                        ("Full", ["escape"], os.path.join(outside, "full.galleryitem"),
                                         PICTURE_FORMAT),
                                        ("Broken", ["damaged"], "broken.galleryitem", PICTURE_FORMAT),
                                        ("Pageless", ["damaged"], "nopage.galleryitem", PICTURE_FORMAT)])
    before = snapshot(home, skip=(os.path.join(home, "home"), os.path.join(home, "config"),
                                  os.path.join(home, "tmp")))
    display = xinput.Display()
    lesson = os.path.join(home, "bad.folioset")

    def work(display):
        display.click(*GALLERY_TAB)
        reveal(display, {"green", "yellow"}, "My Content")
        # The escaping entries show no thumbnail of what they point at.
        search(display, "escape")
        wait_until(lambda: headers(display), "the search for escape shows no results", 20)
        time.sleep(0.5)
        for y in reversed(headers(display)):
            display.click(PANE[0] + 40, y)
            time.sleep(0.5)
        time.sleep(2)
        check(not colours_shown(display) & {"red", "blue"}, "what the escaping entries point at shows")
        search(display, "damaged")
        reveal(display, {"yellow"}, "the search for damaged")
        # The item whose page is no page is dragged onto the page (a message,
        # when one comes, is answered), then the good item still works.
        known = set(lesson_roundtrip.titles(display))
        drag_onto_page(display, find_colour(display, YELLOW))
        try:
            message = lesson_roundtrip.wait_other_window(display, known, 3)
            display.key("Return")
            wait_until(lambda: message[0] not in [w[0] for w in display.windows()], "the message stays", 10)
        except TimeoutError:
            pass
        search(display, "leaf")
        reveal(display, {"green"}, "the search for leaf")
        drag_onto_page(display, find_colour(display, GREEN))
        wait_until(lambda: find_colour(display, GREEN, (2, 90, 500, 500), 30),
                   "the good item does not show on the page", 15)
        page_tools.save_as(display, lesson)
        lesson_roundtrip.wait_title(display, "bad" + MAIN_SUFFIX)

    page_tools.run_on(display, program, home, None, work, "Untitled")
    after = snapshot(home, skip=(os.path.join(home, "home"), os.path.join(home, "config"),
                                 os.path.join(home, "tmp")))
    changed = sorted(p for p in set(before) | set(after) if before.get(p) != after.get(p) and p != lesson
                     and not os.path.basename(p).startswith("program-"))
    check(not changed, "files outside the program's folders changed: %s" % changed)
    # The good item gives its picture; the package that holds no page gives
    # no picture: it is kept whole as an attached file with a link to it.
    objects = page_tools.foreground(page_tools.page_roots(lesson)[0])
    check(sorted(o.tag for o in objects if o.tag != "text") == ["image"],
          "the page's objects: %s" % [o.tag for o in objects])
    for text in (o for o in objects if o.tag == "text"):
        check(text.get("shortcut") == "file://attachments/nopage.galleryitem", "a text on the page: %s" % text.attrib)


def damagedlist(program, home):
    """The collection's own description cut short: the start says so, keeps
    the damaged description beside the new one and stays usable."""
    folder = make_collection(home)
    description = os.path.join(folder, "imsmanifest.xml")
    with open(description, "rb") as f:
        whole = f.read()
    damaged = whole[:whole.index(b"Blue Wave") + 100]
    with open(description, "wb") as f:
        f.write(damaged)
    display = xinput.Display()
    run = lesson_roundtrip.Program(program, home)
    try:
        main = lesson_roundtrip.wait_title(display, MAIN)
        message = display.wait_window(lambda t: t == "Error", 30)
        time.sleep(0.5)
        display.key("Return")
        wait_until(lambda: message[0] not in [w[0] for w in display.windows()], "the message stays", 10)
        kept = description + ".damaged"
        check(os.path.exists(kept), "the damaged description was not kept: %s" % sorted(os.listdir(folder)))
        with open(kept, "rb") as f:
            check(f.read() == damaged, "the kept description differs from the damaged one")
        # The program goes on: the gallery shows an empty My Content and a
        # stroke draws on the page.
        lesson_roundtrip.activate(display)
        display.click(*GALLERY_TAB)
        time.sleep(1)
        check(not colours_shown(display), "items show from the damaged description")
        page_tools.pen(display)
        page_tools.page_stroke(display, [(100, 200), (300, 220)])
        check(page_tools.painted(display, 200, 210), "the stroke does not show")
        lesson_roundtrip.close_without_saving(display, main, run)
    except BaseException:
        page_tools.keep_screen(home)
        raise
    finally:
        run.stop()


ORANGE = (240, 130, 20)
OPTIONS_BUTTON = (859, 112)
# Entry names of the collection archive that reach out of its folder.
ESCAPING = ["../escaped1.txt", "../../escaped2.txt", "sub/../../../escaped3.txt", "/escaped4.txt"]


def collection_archive(path, work, escaping=ESCAPING):
    """A collection of its own organization and folder holding one item, its
    archive also carrying the entries named in `escaping`, whose names point
    outside it."""
    item = os.path.join(work, "star.galleryitem")
    item_package(item, "Orange Star", ORANGE, PICTURE_FORMAT)
    description = collection_manifest([("Orange Star", ["star"], "star.galleryitem", PICTURE_FORMAT)])
    # Its own organization and folder, not My Content's.
    description = (description.replace(HOST + "/default?organization=My%20Content", "http://example.invalid/pack")
                   .replace(HOST + "/My%20Content", "http://example.invalid/pack/shapes")
                   .replace(HOST + "/default?manifest=My%20Content", "http://example.invalid/pack/manifest")
                   .replace("My Content", "Shapes Pack"))
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr("imsmanifest.xml", description)
        archive.write(item, "star.galleryitem")
        for name in escaping:
            info = zipfile.ZipInfo("x")
            info.filename = name
            archive.writestr(info, b"outside\n")


def escaped_files(home):
    return sorted(os.path.join(top, n) for top, _, names in os.walk(home) for n in names
                  if n.startswith("escaped"))


def add_archive(display, archive, refused=False):
    """Adds a collection archive to My Content from the options menu and
    answers any message about it; one that is refused must say so."""
    display.click(*OPTIONS_BUTTON)
    time.sleep(0.8)
    for _ in range(3):
        display.key("Down")
    display.key("Return")
    dialog = page_tools.wait_dialog(display, "file dialog for the collection")
    time.sleep(1.0)
    display.key("ctrl+a")
    display.type(archive)
    display.key("Return")
    wait_until(lambda: dialog[0] not in [w[0] for w in display.windows()], "the file dialog stays", 15)
    try:
        message = lesson_roundtrip.wait_other_window(display, set(), 3 if not refused else 15)
    except TimeoutError:
        check(not refused, "the refused archive gave no message")
        return
    display.key("Return")
    wait_until(lambda: message[0] not in [w[0] for w in display.windows()], "the message stays", 10)


def install(program, home):
    """A collection archive added to My Content from the gallery's options
    menu. One that carries entries escaping its folder is refused whole: it
    writes nothing outside the folder it is unpacked in and installs nothing.
    The same collection without them installs: its item shows, is found and
    goes onto the page, and the program stays usable throughout."""
    make_collection(home, [ITEMS[1]])
    work = os.path.join(home, "work")
    os.makedirs(work)
    hostile = os.path.join(work, "hostile.gallery")
    collection_archive(hostile, work)
    archive = os.path.join(work, "pack.gallery")
    collection_archive(archive, work, escaping=())
    display = xinput.Display()
    run = lesson_roundtrip.Program(program, home)
    try:
        main = lesson_roundtrip.wait_title(display, MAIN)
        time.sleep(1)
        display.click(*GALLERY_TAB)
        reveal(display, {"green"}, "My Content")
        add_archive(display, hostile, refused=True)
        leaked = [p for p in escaped_files(home) if os.path.dirname(p) in
                  (home, os.path.join(home, "tmp"), os.path.join(home, "home"), work, os.path.dirname(work))]
        check(not leaked and not os.path.exists("/escaped4.txt"),
              "entries of the archive were written outside it: %s" % leaked)
        check(not os.path.exists(os.path.join(my_content_folder(home), "star.galleryitem")),
              "an archive holding escaping entries was installed")
        add_archive(display, archive)
        search(display, "star")
        reveal(display, {"orange"}, "the search for star")
        # The program goes on: the installed item is dragged onto the page.
        drag_onto_page(display, find_colour(display, ORANGE))
        wait_until(lambda: find_colour(display, ORANGE, (2, 90, 500, 500), 30),
                   "the installed item does not show on the page", 15)
        lesson_roundtrip.close_without_saving(display, main, run)
    except BaseException:
        page_tools.keep_screen(home)
        raise
    finally:
        run.stop()
    # The collection now belongs to My Content and its item file lies in My Content's folder.
    with open(os.path.join(my_content_folder(home), "imsmanifest.xml"), encoding="utf-8") as f:
        description = f.read()
    check("Orange Star" in description and "Shapes Pack" in description,
          "My Content's description does not list the collection")
    check(os.path.exists(os.path.join(my_content_folder(home), "star.galleryitem")), "the item file was not copied")


MODES = {"collection": collection, "badcollection": badcollection, "damagedlist": damagedlist, "install": install}

if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes(MODES, "folioset-e2e-gallery-"))
