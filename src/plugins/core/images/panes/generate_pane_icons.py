#!/usr/bin/env python3
"""Writes the images of the output area: the status bar's pane buttons (frames drawn behind the
pane number and title) and the small icons of the output area's tool bar."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngdraw import supersampled, write_png  # noqa: E402

INK = (70, 70, 70)


def frame(width, height, number_area, body, number_fill, border):
    """A button frame: a dark square behind the number on the left, the body right of it."""
    def pixel(x, y):
        if x == 0 or y == 0 or x == width - 1 or y == height - 1:
            return border
        if x < number_area:
            return number_fill
        return body
    return pixel


def button(name, body, number_fill=(90, 90, 90, 255), border=(60, 60, 60, 255)):
    return name, 24, 20, frame(24, 20, 19, body, number_fill, border)


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def strokes(lines, width=1.4, colour=INK):
    def cover(x, y):
        return 1.0 if any(segment_distance(x, y, *s) <= width / 2 for s in lines) else 0.0
    cov = supersampled(cover)

    def pixel(x, y):
        return colour + (int(round(255 * cov(x, y))),)
    return pixel


def icon(name, lines, size=16, width=1.4):
    return name, size, size, strokes(lines, width)


IMAGES = [
    button("panel_button.png", (200, 200, 200, 255)),
    button("panel_button_hover.png", (220, 220, 220, 255)),
    button("panel_button_pressed.png", (150, 150, 150, 255)),
    button("panel_button_checked.png", (120, 120, 120, 255), (50, 50, 50, 255)),
    button("panel_button_checked_hover.png", (135, 135, 135, 255), (50, 50, 50, 255)),
    ("panel_manage_button.png", 8, 20,
     frame(8, 20, 0, (200, 200, 200, 255), (0, 0, 0, 0), (60, 60, 60, 255))),
    # A broom-like sweep: clears the pane.
    icon("clean_pane_small.png", [(3, 13, 9, 5), (9, 5, 12, 2), (3, 13, 7, 13), (3, 13, 3, 9)]),
    icon("button_close.png", [(4, 4, 12, 12), (12, 4, 4, 12)], width=1.6),
    icon("next.png", [(4, 6, 8, 10), (8, 10, 12, 6)], width=1.8),
    icon("prev.png", [(4, 10, 8, 6), (8, 6, 12, 10)], width=1.8),
    icon("arrowup.png", [(4, 10, 8, 6), (8, 6, 12, 10)], width=1.8),
    icon("arrowdown.png", [(4, 6, 8, 10), (8, 10, 12, 6)], width=1.8),
    # A frame cut in two by a line: splits a side bar part.
    icon("splitbutton_horizontal.png",
         [(3, 3, 13, 3), (13, 3, 13, 13), (13, 13, 3, 13), (3, 13, 3, 3), (3, 8, 13, 8)],
         width=1.2),
]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, w, h, pixel in IMAGES:
        write_png(os.path.join(here, name), w, h, pixel)
