"""Draws replace.png, the 16x16 "insert variable" button shown inside line edits that accept
variables: a pair of braces around a dot."""
from pngdraw import write_png


def pixel(x, y):
    ink = (70, 70, 70, 255)
    clear = (0, 0, 0, 0)
    # left brace
    if x == 4 and 3 <= y <= 12 and y != 7 and y != 8:
        return ink
    if x == 3 and y in (7, 8):
        return ink
    if x == 5 and y in (2, 13):
        return ink
    # right brace
    if x == 11 and 3 <= y <= 12 and y != 7 and y != 8:
        return ink
    if x == 12 and y in (7, 8):
        return ink
    if x == 10 and y in (2, 13):
        return ink
    # dot
    if 7 <= x <= 8 and 7 <= y <= 8:
        return ink
    return clear


write_png("replace.png", 16, 16, pixel)
