#!/usr/bin/env python3
"""Writes the core plugin's mode, options, help and product logo images.

Every shape is a coverage function that is supersampled and then composited, layer over layer,
with straight-alpha colours; run the script again after changing a shape.
"""
import math
import os

from pngdraw import supersampled, write_png

WHITE = (240, 240, 240, 255)


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def polyline(points, width, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    segs = [(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]) for i in range(len(pts) - 1)]

    def cover(x, y):
        return 1.0 if any(segment_distance(x, y, *s) <= width / 2 for s in segs) else 0.0
    return cover


def inside_polygon(x, y, points):
    inside = False
    n = len(points)
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def polygon(points, grow=0.0):
    """The filled polygon, widened by `grow` pixels all round when grow > 0."""
    edges = [(points[i][0], points[i][1], points[(i + 1) % len(points)][0],
              points[(i + 1) % len(points)][1]) for i in range(len(points))]

    def cover(x, y):
        if inside_polygon(x, y, points):
            return 1.0
        if grow > 0 and any(segment_distance(x, y, *e) <= grow for e in edges):
            return 1.0
        return 0.0
    return cover


def rounded_rect(left, top, right, bottom, radius):
    def cover(x, y):
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return 1.0 if math.hypot(x - cx, y - cy) <= radius and left <= x <= right \
            and top <= y <= bottom else 0.0
    return cover


def disc(cx, cy, r):
    return lambda x, y: 1.0 if math.hypot(x - cx, y - cy) <= r else 0.0


def arc(cx, cy, r, start, end, steps=24):
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


def union(*covers):
    return lambda x, y: max(c(x, y) for c in covers)


def intersect(a, b):
    return lambda x, y: min(a(x, y), b(x, y))


def minus(a, b):
    return lambda x, y: a(x, y) if b(x, y) == 0 else 0.0


def gradient(x0, y0, c0, x1, y1, c1):
    """A linear gradient from c0 at (x0, y0) to c1 at (x1, y1), clamped at both ends."""
    dx, dy = x1 - x0, y1 - y0
    length = dx * dx + dy * dy

    def colour(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length))
        return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))
    return colour


def render(path, width, height, layers):
    """layers: (coverage, colour) pairs painted in order; colour None erases what lies below.

    A colour is an (r, g, b, a) tuple or a function of the pixel centre returning one.
    """
    prepared = [(supersampled(cover), colour) for cover, colour in layers]

    def pixel(x, y):
        r = g = b = a = 0.0  # premultiplied, 0..1
        for cover, colour in prepared:
            c = cover(x, y)
            if c <= 0:
                continue
            if colour is None:
                r, g, b, a = r * (1 - c), g * (1 - c), b * (1 - c), a * (1 - c)
                continue
            col = colour(x + 0.5, y + 0.5) if callable(colour) else colour
            s = c * col[3] / 255.0
            r = col[0] / 255.0 * s + r * (1 - s)
            g = col[1] / 255.0 * s + g * (1 - s)
            b = col[2] / 255.0 * s + b * (1 - s)
            a = s + a * (1 - s)
        if a <= 0:
            return (0, 0, 0, 0)
        return (int(round(r / a * 255)), int(round(g / a * 255)), int(round(b / a * 255)),
                int(round(a * 255)))

    write_png(path, width, height, pixel)


def mode_edit(path):
    # A page of text with a pencil resting on it; light on the selector's dark panel.
    page = polyline([(7, 3.5), (20, 3.5), (25.5, 9), (25.5, 28.5), (7, 28.5)], 1.7, closed=True)
    fold = polyline([(20, 3.5), (20, 9), (25.5, 9)], 1.5)
    lines = union(*[polyline([(10.5, y), (x, y)], 1.6)
                    for y, x in ((13, 21.5), (17, 18), (21, 20), (25, 15))])
    d = (-1 / math.sqrt(2), 1 / math.sqrt(2))
    n = (1 / math.sqrt(2), 1 / math.sqrt(2))
    top, end, w = (30.5, 12.5), (20.5, 22.5), 2.3
    tip = (end[0] + d[0] * 4.5, end[1] + d[1] * 4.5)
    pencil = [(top[0] + n[0] * w, top[1] + n[1] * w), (end[0] + n[0] * w, end[1] + n[1] * w), tip,
              (end[0] - n[0] * w, end[1] - n[1] * w), (top[0] - n[0] * w, top[1] - n[1] * w)]
    render(path, 32, 32, [
        (union(page, fold, lines), WHITE),
        (polygon(pencil, grow=1.4), None),
        (polygon(pencil), WHITE),
        (polyline([(end[0] + n[0] * w, end[1] + n[1] * w), (end[0] - n[0] * w, end[1] - n[1] * w)],
                  1.0), None),
    ])


def mode_design(path):
    # A form window with a title bar, a field and a button, and the pointer that lays it out.
    frame = polyline([(3.5, 6.5), (27.5, 6.5), (27.5, 25.5), (3.5, 25.5)], 1.6, closed=True)
    title = rounded_rect(3.5, 6.5, 27.5, 10.5, 0.5)
    field = polyline([(7, 14.5), (23.5, 14.5), (23.5, 17.5), (7, 17.5)], 1.3, closed=True)
    button = rounded_rect(14.5, 20, 23.5, 23, 1.0)
    arrow = [(21, 17), (21, 30.5), (24.2, 27.6), (26.3, 31.4), (28.2, 30.5), (26.3, 26.8),
             (30.5, 26.5)]
    render(path, 32, 32, [
        (union(frame, title, field, button), WHITE),
        (polygon(arrow, grow=1.5), None),
        (polygon(arrow), WHITE),
    ])


def gear(cx, cy, tip, root, hole, teeth):
    def cover(x, y):
        r = math.hypot(x - cx, y - cy)
        if r < hole or r > tip:
            return 0.0
        t = (math.atan2(y - cy, x - cx) * teeth / (2 * math.pi)) % 1.0
        # a trapezoid tooth: flanks over 0.15 of a period, a flat top over 0.3
        if t < 0.2 or t > 0.8:
            edge = root
        elif t < 0.35:
            edge = root + (tip - root) * (t - 0.2) / 0.15
        elif t <= 0.65:
            edge = tip
        else:
            edge = root + (tip - root) * (0.8 - t) / 0.15
        return 1.0 if r <= edge else 0.0
    return cover


def category_core(path):
    # A gear for the environment's own settings; drawn for the light options list.
    render(path, 24, 24, [
        (gear(12, 12, 11.2, 8.4, 3.0, 8), (60, 72, 90, 255)),
        (gear(12, 12, 10.1, 7.3, 4.0, 8),
         gradient(0, 2, (150, 170, 195, 255), 0, 22, (95, 112, 136, 255))),
        (disc(12, 12, 5.6), None),
        (minus(disc(12, 12, 5.6), disc(12, 12, 4.4)), (60, 72, 90, 255)),
    ])


def help_icon(path):
    # A question mark on a blue disc.
    question = union(polyline(arc(8, 6.2, 2.4, 195, 395) + [(8.2, 9.8)], 1.7),
                     disc(8.1, 12.2, 1.0))
    render(path, 16, 16, [
        (disc(8, 8, 7.4), (28, 72, 140, 255)),
        (disc(8, 8, 6.5), gradient(0, 1.5, (95, 160, 225, 255), 0, 14.5, (40, 100, 180, 255))),
        (question, (255, 255, 255, 255)),
    ])


def logo(path):
    # A tilted, two-part V on an indigo-to-teal tile: the left stroke light, the right one warm.
    size = 128
    tile = rounded_rect(6, 6, 122, 122, 26)
    left = [(22, 26), (47, 26), (75, 104), (58, 104)]
    right = [(84, 26), (106, 26), (74, 104), (61, 104)]
    sheen = minus(tile, lambda x, y: 1.0 if math.hypot(x - 40, y + 150) > 215 else 0.0)
    background = gradient(20, 6, (52, 38, 120, 255), 108, 122, (14, 128, 146, 255))
    # The gap that sets the left stroke in front of the right one shows the tile again.
    gap = intersect(tile, polygon(left, grow=3.0))
    render(path, size, size, [
        (tile, background),
        (sheen, (255, 255, 255, 28)),
        (intersect(tile, polygon([(x + 2.5, y + 3.5) for x, y in right])), (0, 0, 0, 70)),
        (polygon(right), gradient(0, 26, (255, 186, 72, 255), 0, 104, (240, 118, 40, 255))),
        (gap, background),
        (intersect(gap, sheen), (255, 255, 255, 28)),
        (intersect(tile, polygon([(x + 2.5, y + 3.5) for x, y in left])), (0, 0, 0, 70)),
        (polygon(left), gradient(0, 26, (255, 255, 255, 255), 0, 104, (214, 226, 240, 255))),
    ])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    mode_edit(os.path.join(here, "modes", "mode_Edit.png"))
    mode_design(os.path.join(here, "modes", "mode_Design.png"))
    category_core(os.path.join(here, "category_core.png"))
    help_icon(os.path.join(here, "help.png"))
    logo(os.path.join(here, "logo", "128", "veltranix.png"))


if __name__ == "__main__":
    main()
