#!/usr/bin/env python3
"""Writes the widget style's frame and button images as PNG files into this directory.

Each image is computed with 4x4 supersampling so that its edges are anti-aliased; run the
script again after changing a shape.
"""
import math
import os

from pngdraw import supersampled, write_png


def rounded_rect_distance(x, y, left, top, right, bottom, radius):
    """Signed distance from (x, y) to a rounded rectangle: negative inside."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return math.hypot(x - cx, y - cy) - radius


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def input_field(path, border_alpha, shadow_alpha, highlight_alpha):
    width, height = 113, 20

    def ring(x, y):
        d = rounded_rect_distance(x, y, 0.5, 0.5, width - 0.5, height - 1.5, 3.0)
        return 1.0 if -1.0 <= d <= 0.0 else 0.0

    def inner_shadow(x, y):
        d = rounded_rect_distance(x, y, 0.5, 0.5, width - 0.5, height - 1.5, 3.0)
        return 1.0 if d < -1.0 and y < 2.5 else 0.0

    def highlight(x, y):
        return 1.0 if height - 1.0 <= y and 2.0 <= x <= width - 2.0 else 0.0

    ring_cov = supersampled(ring)
    shadow_cov = supersampled(inner_shadow)
    highlight_cov = supersampled(highlight)

    def pixel(x, y):
        r = ring_cov(x, y)
        if r > 0:
            return (0, 0, 0, int(round(border_alpha * r)))
        s = shadow_cov(x, y)
        if s > 0:
            return (0, 0, 0, int(round(shadow_alpha * s)))
        h = highlight_cov(x, y)
        if h > 0:
            return (255, 255, 255, int(round(highlight_alpha * h)))
        return (0, 0, 0, 0)

    write_png(path, width, height, pixel)


def strokes(path, size, segments, thickness, color, shadow):
    def cover(segs, dx, dy):
        def c(x, y):
            for (ax, ay, bx, by) in segs:
                if segment_distance(x - dx, y - dy, ax, ay, bx, by) <= thickness / 2:
                    return 1.0
            return 0.0
        return supersampled(c)

    front = cover(segments, 0, 0)
    back = cover(segments, 0, 1)

    def pixel(x, y):
        f = front(x, y)
        b = back(x, y) * (1 - f)
        a = f * color[3] + b * shadow[3]
        if a <= 0:
            return (0, 0, 0, 0)
        rgb = [int(round((f * color[3] * color[i] + b * shadow[3] * shadow[i]) / a)) for i in range(3)]
        return (rgb[0], rgb[1], rgb[2], int(round(a)))

    write_png(path, size, size, pixel)


def progress_groove(path):
    """The recessed groove behind a task's progress fill: a dark rounded outline, an interior
    that fades from darker at the top to lighter at the bottom and a faint white bottom line."""
    width, height = 60, 12

    def outline(x, y):
        d = rounded_rect_distance(x, y, 0.5, 0.5, width - 0.5, height - 1.5, 2.0)
        return 1.0 if -1.0 <= d <= 0.0 else 0.0

    def inside(x, y):
        d = rounded_rect_distance(x, y, 0.5, 0.5, width - 0.5, height - 1.5, 2.0)
        return 1.0 if d < -1.0 else 0.0

    outline_cov = supersampled(outline)
    inside_cov = supersampled(inside)

    def pixel(x, y):
        if y == height - 1:
            return (255, 255, 255, 51 if 1 <= x <= width - 2 else 0)
        o = outline_cov(x, y)
        if o > 0:
            return (32, 32, 32, int(round(180 * o)))
        i = inside_cov(x, y)
        if i > 0:
            t = y / float(height - 2)
            return (0, 0, 0, int(round((90 - 40 * t) * i)))
        return (0, 0, 0, 0)

    write_png(path, width, height, pixel)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    input_field(os.path.join(here, "inputfield.png"), 150, 45, 50)
    input_field(os.path.join(here, "inputfield_disabled.png"), 70, 20, 25)
    # Two chevrons pointing right: more tool bar items beyond the edge.
    strokes(os.path.join(here, "extension.png"), 12,
            [(2.5, 3, 5.5, 6), (5.5, 6, 2.5, 9), (6.5, 3, 9.5, 6), (9.5, 6, 6.5, 9)],
            1.6, (255, 255, 255, 230), (0, 0, 0, 110))
    # A cross.
    strokes(os.path.join(here, "closebutton.png"), 12,
            [(3, 3, 9, 9), (9, 3, 3, 9)], 1.8, (230, 230, 230, 255), (0, 0, 0, 100))
    progress_groove(os.path.join(here, "progressbar.png"))


if __name__ == "__main__":
    main()
