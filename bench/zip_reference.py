#!/usr/bin/env python3
"""The plain reference of the lesson benchmark: Python's zipfile on the same
files. Each timed mode prints the seconds of its own work (the interpreter's
start left out).

  zip_reference.py extract LESSON FOLDER   unpacks every entry
  zip_reference.py write FOLDER ZIP        packs every file below FOLDER, deflated
  zip_reference.py check LESSON PAGES      tests the archive and counts its pages
"""
import os
import sys
import time
import zipfile


def extract(lesson, folder):
    start = time.perf_counter()
    with zipfile.ZipFile(lesson) as archive:
        archive.extractall(folder)
    print(time.perf_counter() - start)


def write(folder, target):
    names = []
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            names.append((path, os.path.relpath(path, folder)))
    names.sort(key=lambda pair: pair[1])
    if os.path.exists(target):
        os.remove(target)
    start = time.perf_counter()
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
        for path, name in names:
            archive.write(path, name)
    print(time.perf_counter() - start)


def check(lesson, pages):
    with zipfile.ZipFile(lesson) as archive:
        bad = archive.testzip()
        svg = [n for n in archive.namelist() if n.endswith(".svg")]
    if bad is not None or len(svg) < int(pages):
        sys.stderr.write("bad entry %s, %d pages\n" % (bad, len(svg)))
        sys.exit(1)
    print(0)


if __name__ == "__main__":
    modes = {"extract": extract, "write": write, "check": check}
    if len(sys.argv) != 4 or sys.argv[1] not in modes:
        sys.stderr.write(__doc__)
        sys.exit(2)
    modes[sys.argv[1]](sys.argv[2], sys.argv[3])
