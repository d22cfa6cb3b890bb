#!/usr/bin/env python3
"""Writes the images of the open documents pane and the document switcher: the dark close
button drawn on rows that are not selected, the empty 14-pixel row icon and the folder icon."""
import os

from pngdraw import supersampled, write_png


def dark_close_button(path, size=12):
    def distance(x, y, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
        return ((x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2) ** 0.5

    cov = supersampled(lambda x, y: 1.0 if min(distance(x, y, 3, 3, 9, 9),
                                                 distance(x, y, 9, 3, 3, 9)) <= 0.9 else 0.0)
    write_png(path, size, size, lambda x, y: (60, 60, 60, int(round(230 * cov(x, y)))))


def empty(path, size=14):
    write_png(path, size, size, lambda x, y: (0, 0, 0, 0))


def folder(path, size=16):
    def pixel(x, y):
        if 2 <= x <= 7 and 3 <= y <= 4:
            return (200, 160, 60, 255)
        if 1 <= x <= 14 and 5 <= y <= 13:
            edge = x in (1, 14) or y in (5, 13)
            return (170, 130, 40, 255) if edge else (230, 190, 90, 255)
        return (0, 0, 0, 0)
    write_png(path, size, size, pixel)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    dark_close_button(os.path.join(here, "darkclosebutton.png"))
    empty(os.path.join(here, "empty14.png"))
    folder(os.path.join(here, "dir.png"))


if __name__ == "__main__":
    main()
