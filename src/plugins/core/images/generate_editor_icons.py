#!/usr/bin/env python3
"""Writes the editor area's small images: the lock states, back and forward, the split button
and the four close-split arrows. Run again after changing a shape."""
import os

from generate_core_icons import arc, polygon, polyline, render, rounded_rect, union

GREY = (80, 80, 80, 255)
GOLD = (200, 150, 40, 255)

HERE = os.path.dirname(os.path.abspath(__file__))


def lock(path, open_):
    shackle = arc(8, 7, 3.2, 180, 360 if not open_ else 300)
    render(path, 16, 16, [
        (polyline(shackle, 1.6), GREY),
        (rounded_rect(3.5, 7, 12.5, 14, 1.2), GOLD),
    ])


def arrow(path, points):
    render(path, 16, 16, [(polygon(points), GREY)])


def split(path, vertical):
    frame = [(2, 3), (14, 3), (14, 13), (2, 13)]
    line = [(8, 3), (8, 13)] if vertical else [(2, 8), (14, 8)]
    render(path, 16, 16, [(union(polyline(frame, 1.2, closed=True), polyline(line, 1.2)), GREY)])


def main():
    out = lambda name: os.path.join(HERE, name)
    lock(out("locked.png"), False)
    lock(out("unlocked.png"), True)
    arrow(out("prev.png"), [(11, 3), (4, 8), (11, 13)])
    arrow(out("next.png"), [(5, 3), (12, 8), (5, 13)])
    split(out("splitbutton_horizontal.png"), False)
    split(out("splitbutton_vertical.png"), True)
    arrow(out("splitbutton_closeleft.png"), [(10, 4), (5, 8), (10, 12)])
    arrow(out("splitbutton_closeright.png"), [(6, 4), (11, 8), (6, 12)])
    arrow(out("splitbutton_closetop.png"), [(4, 10), (8, 5), (12, 10)])
    arrow(out("splitbutton_closebottom.png"), [(4, 6), (8, 11), (12, 6)])


if __name__ == "__main__":
    main()
