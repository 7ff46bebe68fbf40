#!/usr/bin/env python3
"""Draws the formula editor's tool bar strip: 18 cells of 16 x 15 pixels
(new, open, save, print | cut, copy, paste | undo, redo | find, repeat,
find back, replace, go to line | bookmark, next, previous, spare).

Run from this folder: python3 make_images.py. The output is committed.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../../skin/packages"))
from png_image import png  # noqa: E402

CELL_W, CELL_H, CELLS = 16, 15, 18
CLEAR = (0, 0, 0, 0)
INK = (40, 60, 110, 255)
PAPER = (250, 250, 250, 255)
ACCENT = (0, 150, 200, 255)
MARK = (0, 200, 200, 255)


def page(x, y):
    return 3 <= x <= 12 and 1 <= y <= 13


def page_edge(x, y):
    return page(x, y) and (x in (3, 12) or y in (1, 13))


def glyph(cell, x, y):
    """The colour of pixel (x, y) of a cell, or None for clear."""
    if cell == 0:  # new text: an empty page
        return INK if page_edge(x, y) else PAPER if page(x, y) else None
    if cell == 1:  # open: a folder
        if 2 <= x <= 13 and 5 <= y <= 12:
            return INK if x in (2, 13) or y in (5, 12) else (230, 190, 80, 255)
        return INK if 2 <= x <= 6 and y == 4 else None
    if cell == 2:  # save: a disk
        if 2 <= x <= 13 and 1 <= y <= 13:
            if 5 <= x <= 10 and 2 <= y <= 5:
                return PAPER
            return INK
        return None
    if cell == 3:  # print
        if 2 <= x <= 13 and 6 <= y <= 10:
            return INK
        return PAPER if 4 <= x <= 11 and (2 <= y <= 5 or 11 <= y <= 13) else None
    if cell == 4:  # cut: two crossing blades
        return INK if (x - 2 == y or 13 - x == y) and 1 <= y <= 9 or (x, y) in ((4, 11), (11, 11)) else None
    if cell == 5:  # copy: two pages
        back = 2 <= x <= 9 and 1 <= y <= 9 and (x in (2, 9) or y in (1, 9))
        front = 6 <= x <= 13 and 5 <= y <= 13 and (x in (6, 13) or y in (5, 13))
        return INK if back or front else None
    if cell == 6:  # paste: a board with a page
        if 3 <= x <= 12 and 2 <= y <= 13:
            return INK if x in (3, 12) or y in (2, 13) else (200, 160, 90, 255)
        return None
    if cell in (7, 8):  # undo, redo: a curved arrow
        xx = x if cell == 7 else 15 - x
        arc = (y == 4 and 5 <= xx <= 11) or (xx == 12 and 5 <= y <= 10) or (y == 11 and 6 <= xx <= 11)
        head = xx in (3, 4, 5) and abs(y - 4) <= 5 - xx
        return ACCENT if arc or head else None
    if cell in (9, 10, 11):  # find, repeat, find back: a lens
        d = (x - 6) ** 2 + (y - 6) ** 2
        if 9 <= d <= 20:
            return INK
        if x == y and 9 <= x <= 13:
            return INK
        if cell == 10 and x == 13 and 1 <= y <= 4:
            return ACCENT
        if cell == 11 and x == 1 and 10 <= y <= 13:
            return ACCENT
        return None
    if cell == 12:  # replace: two arrows
        return ACCENT if (y == 4 and 2 <= x <= 12) or (y == 10 and 3 <= x <= 13) or (x, y) in (
            (11, 3), (11, 5), (4, 9), (4, 11)) else None
    if cell == 13:  # go to line: lines with an arrow
        if y in (3, 7, 11) and 6 <= x <= 13:
            return INK
        return ACCENT if (y == 7 and 1 <= x <= 4) or (x == 3 and y in (6, 8)) else None
    if cell in (14, 15, 16):  # bookmark: a circle, with a direction
        d = (x - 7) ** 2 + (y - 7) ** 2
        if d <= 12:
            return MARK
        if cell == 15 and x == 7 and y == 13:
            return INK
        if cell == 16 and x == 7 and y == 1:
            return INK
        return None
    return None


def pixel(x, y):
    colour = glyph(x // CELL_W, x % CELL_W, y)
    return colour if colour else CLEAR


with open(os.path.join(os.path.dirname(__file__), "toolbar.png"), "wb") as out:
    out.write(png(CELL_W * CELLS, CELL_H, pixel))
