#!/usr/bin/env python3
"""Writes the 16x16 icons of the default File, Edit and Window commands into this directory.

The shapes are simple outlines drawn with 4x4 supersampling; run the script again after
changing one.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngdraw import SAMPLES, sample_points, write_png  # noqa: E402

SIZE = 16
INK = (60, 60, 60)
ACCENT = (40, 110, 190)


def dist_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def render(strokes, width=1.1):
    """strokes: list of (colour, [(x0, y0), (x1, y1), ...]) polylines in pixel units."""
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            cover = {}
            for px, py in sample_points(x, y):
                for colour, points in strokes:
                    hit = any(dist_to_segment(px, py, *points[i], *points[i + 1]) <= width / 2
                              for i in range(len(points) - 1))
                    if hit:
                        cover[colour] = cover.get(colour, 0) + 1
                        break
            if cover:
                colour, count = max(cover.items(), key=lambda kv: kv[1])
                total = sum(cover.values())
                alpha = int(255 * total / (SAMPLES * SAMPLES))
                pixels[y][x] = colour + (alpha,)
    return pixels


def page(fold=True):
    return [(INK, [(3.5, 1.5), (9.5, 1.5), (12.5, 4.5), (12.5, 14.5), (3.5, 14.5), (3.5, 1.5)]),
            (INK, [(9.5, 1.5), (9.5, 4.5), (12.5, 4.5)])] if fold else []


def arc(cx, cy, r, start, end, steps=12):
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


ICONS = {
    "filenew.png": page() + [(ACCENT, [(8, 7), (8, 12)]), (ACCENT, [(5.5, 9.5), (10.5, 9.5)])],
    "fileopen.png": [(INK, [(1.5, 3.5), (6, 3.5), (7.5, 5), (13.5, 5), (13.5, 13.5), (1.5, 13.5),
                            (1.5, 3.5)]),
                     (ACCENT, [(3.5, 13.5), (5.5, 8), (15, 8), (13.5, 13.5)])],
    "filesave.png": [(INK, [(2.5, 2.5), (12, 2.5), (13.5, 4), (13.5, 13.5), (2.5, 13.5),
                            (2.5, 2.5)]),
                     (ACCENT, [(5, 2.5), (5, 6.5), (11, 6.5), (11, 2.5)]),
                     (INK, [(5, 13.5), (5, 9.5), (11, 9.5), (11, 13.5)])],
    "undo.png": [(ACCENT, arc(8, 9, 4.5, 200, 360) + arc(8, 9, 4.5, 0, 90)),
                 (ACCENT, [(1.5, 4.5), (3.8, 7.5), (6.5, 5.5)])],
    "redo.png": [(ACCENT, arc(8, 9, 4.5, 340, 180)),
                 (ACCENT, [(14.5, 4.5), (12.2, 7.5), (9.5, 5.5)])],
    "editcut.png": [(INK, [(4, 1.5), (10, 10)]), (INK, [(12, 1.5), (6, 10)]),
                    (ACCENT, arc(5, 12, 2.2, 0, 360, 16)), (ACCENT, arc(11, 12, 2.2, 0, 360, 16))],
    "editcopy.png": [(INK, [(2.5, 1.5), (9.5, 1.5), (9.5, 10.5), (2.5, 10.5), (2.5, 1.5)]),
                     (ACCENT, [(6.5, 5.5), (13.5, 5.5), (13.5, 14.5), (6.5, 14.5), (6.5, 5.5)])],
    "editpaste.png": [(INK, [(3.5, 2.5), (12.5, 2.5), (12.5, 14.5), (3.5, 14.5), (3.5, 2.5)]),
                      (ACCENT, [(6, 1.5), (10, 1.5), (10, 4), (6, 4), (6, 1.5)]),
                      (ACCENT, [(5.5, 8), (10.5, 8)]), (ACCENT, [(5.5, 11), (10.5, 11)])],
    "sidebaricon.png": [(INK, [(1.5, 2.5), (14.5, 2.5), (14.5, 13.5), (1.5, 13.5), (1.5, 2.5)]),
                        (ACCENT, [(5.5, 2.5), (5.5, 13.5)]),
                        (ACCENT, [(2.8, 5.5), (4.2, 5.5)]), (ACCENT, [(2.8, 8), (4.2, 8)])],
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, strokes in ICONS.items():
        pixels = render(strokes)
        write_png(os.path.join(here, name), SIZE, SIZE, lambda x, y: pixels[y][x])
