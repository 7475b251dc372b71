#!/usr/bin/env python3
"""The interchange benchmark: a 200-page lesson converted to ".iwb" and back
by the interchangeconverter program, each way against Info-ZIP as the floor:
unzipping the source and zipping the files the conversion writes (the same
files, at zip's default level), timed as processes like the converter.

  interchange_bench.py CONVERTER ROUNDS SCRATCH

The lesson is made by the converter itself from a package written here
(each page: 20 pen strokes of 100 points, 5 rectangles, 2 ellipses, 3 texts
and a 640x480 picture); prints ROW lines for scripts/bench.sh.
"""
import os
import shutil
import statistics
import struct
import subprocess
import sys
import time
import zipfile
import zlib

PAGES = 200
STROKES = 20
POINTS = 100
GOAL = "within 3x of unzip + zip"


def png(width, height, seed):
    """A picture that does not compress to nothing: bands of changing colour."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(((x * 3 + seed * 17) & 255, (y * 5 + seed) & 255, ((x ^ y) + seed * 7) & 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


def page(number):
    parts = ['<svg:page id="page%d">' % number]
    for s in range(STROKES):
        points = " ".join("%d,%d" % (20 + i * 7, 40 + s * 25 + (i * (s + number)) % 17) for i in range(POINTS))
        parts.append('<svg:polyline points="%s" fill="none" stroke="#%02x2040" stroke-width="3"/>' % (points, s * 10))
    for r in range(5):
        parts.append('<svg:rect x="%d" y="%d" width="80" height="40" fill="#20%02x80" stroke="#000000" '
                     'stroke-width="2"/>' % (40 + r * 130, 520, r * 40))
    for e in range(2):
        parts.append('<svg:ellipse cx="%d" cy="120" rx="50" ry="30" fill="#c0c000" stroke="#004000"/>'
                     % (600 + e * 110))
    for t in range(3):
        parts.append('<svg:text x="60" y="%d" font-size="20" fill="#000000">Page %d, line %d of the '
                     'lesson</svg:text>' % (60 + t * 30, number, t + 1))
    parts.append('<svg:image x="400" y="200" width="320" height="240" xlink:href="images/picture%d.png"/>'
                 % (number % 10))
    parts.append("</svg:page>")
    return "".join(parts)


def make_package(path):
    content = ('<?xml version="1.0" encoding="UTF-8"?>\n<iwb xmlns="http://www.imsglobal.org/xsd/iwb_v1p0" '
               'xmlns:svg="http://www.w3.org/2000/svg" xmlns:iwb="http://www.imsglobal.org/xsd/iwb_v1p0" '
               'xmlns:xlink="http://www.w3.org/1999/xlink" version="1.0"><svg:svg width="800" height="600">'
               + "".join(page(n + 1) for n in range(PAGES)) + "</svg:svg></iwb>\n")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("content.xml", content)
        for n in range(10):
            archive.writestr("images/picture%d.png" % n, png(640, 480, n))


def timed(arguments, cwd=None):
    start = time.perf_counter()
    done = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=cwd)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        print("VERIFY-FAILED\t%s ended with %d: %s" % (arguments[0], done.returncode,
                                                      done.stdout.decode("utf-8", "replace")[-300:]))
    return elapsed


def fresh(path):
    if os.path.isdir(path):
        shutil.rmtree(path)
    elif os.path.exists(path):
        os.remove(path)
    return path


def floor(source, written, work):
    """Info-ZIP on the same files: the source unpacked, the written files
    (unpacked beforehand) packed."""
    unpacked, files, target = (fresh(os.path.join(work, n)) for n in ("unpacked", "files", "packed.zip"))
    with zipfile.ZipFile(written) as archive:
        archive.extractall(files)
    total = timed(["unzip", "-q", "-o", source, "-d", unpacked])
    total += timed(["zip", "-q", "-r", "-X", target, "."], cwd=files)
    return total


def page_count(lesson):
    with zipfile.ZipFile(lesson) as archive:
        return sum(1 for n in archive.namelist() if n.startswith("page") and n.endswith(".svg"))


def content_pages(package):
    with zipfile.ZipFile(package) as archive:
        return archive.read("content.xml").count(b"<svg:page ")


def row(name, ours, reference):
    print("ROW\t%s\t%.4g\t%.4g\t%.4g\t%.4g\tms\t%s" % (name, min(ours), statistics.median(ours), min(reference),
                                                       statistics.median(reference), GOAL))
    sys.stdout.flush()


def main():
    converter, rounds, work = sys.argv[1], int(sys.argv[2]) or 5, sys.argv[3]
    os.makedirs(work, exist_ok=True)
    made = os.path.join(work, "made.iwb")
    lesson = os.path.join(work, "lesson.folioset")
    make_package(made)
    timed([converter, made, lesson])
    if page_count(lesson) != PAGES:
        print("VERIFY-FAILED\tthe made lesson has %d pages" % page_count(lesson))
        return 1
    package, back = os.path.join(work, "lesson.iwb"), os.path.join(work, "back.folioset")
    results = {"to": ([], []), "from": ([], [])}
    for r in range(rounds):
        for way, source, target in (("to", lesson, package), ("from", package, back)):
            ours, reference = results[way]
            steps = [lambda: ours.append(1e3 * timed([converter, source, fresh(target)])),
                     lambda: reference.append(1e3 * floor(source, target, work))]
            # The floor needs the converted file: ours runs first in the first round.
            for step in (steps if r % 2 == 0 or not os.path.exists(target) else reversed(steps)):
                step()
    if content_pages(package) != PAGES or page_count(back) != PAGES:
        print("VERIFY-FAILED\t%d pages exported, %d imported" % (content_pages(package), page_count(back)))
        return 1
    row("200-page lesson to .iwb (interchangeconverter vs Info-ZIP floor)", *results["to"])
    row("200-page .iwb to lesson (interchangeconverter vs Info-ZIP floor)", *results["from"])
    print("NOTE\tinterchange floor: unzip of the source + zip -r of the files the conversion wrote, "
          "both as processes; lesson %.1f MB, package %.1f MB"
          % (os.path.getsize(lesson) / 1e6, os.path.getsize(package) / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
