#!/usr/bin/env python3
"""Draws the pointer's arrow and rotate images (run once; the PNGs are kept).

Each arrow is its window outline: white inside, where the pointer's colour
shows, with a black edge; beyond the edge it is transparent."""
import math
import struct
import zlib

OUTLINES = {
    "right": [(0, 17), (3, 13), (12, 13), (18, 5), (46, 21), (46, 25), (26, 42), (21, 32), (6, 32)],
    "left": [(21, 9), (42, 9), (49, 25), (49, 32), (32, 32), (28, 41), (0, 25), (2, 15), (21, 2)],
    "up": [(9, 40), (24, 46), (33, 38), (33, 30), (38, 24), (25, 2), (20, 2), (2, 17), (9, 24)],
    "down": [(13, 2), (16, 0), (32, 8), (32, 21), (41, 28), (24, 48), (20, 48), (3, 16), (13, 12)],
}


def write_png(name, size, pixel):
    rows = b""
    for y in range(size):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(name, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def inside(points, x, y):
    result = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def edge_distance(points, x, y):
    best = 1e9
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / float(dx * dx + dy * dy)))
        best = min(best, math.hypot(x - x1 - t * dx, y - y1 - t * dy))
    return best


def arrow(points):
    def pixel(x, y):
        cx, cy = x + 0.5, y + 0.5
        # The edge reaches past the outline, so that the window's shape
        # never shows the colour at its border.
        if edge_distance(points, cx, cy) < 2.0:
            return (0, 0, 0, 255)
        return (255, 255, 255, 255) if inside(points, cx, cy) else (0, 0, 0, 0)

    return pixel


def rotate(x, y):
    r = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
    angle = math.degrees(math.atan2(y + 0.5 - 8, x + 0.5 - 8)) % 360
    if 4.0 <= r <= 6.5 and not 300 <= angle <= 360:
        return (40, 40, 40, 255)
    # The arrow head at the ring's open end.
    if 0 <= x - 10 <= 5 and 0 <= 7 - y <= (x - 10) and x <= 15:
        return (40, 40, 40, 255)
    return (0, 0, 0, 0)


for direction, points in OUTLINES.items():
    write_png("pointer%s.png" % direction, 48, arrow(points))
write_png("rotate.png", 16, rotate)
