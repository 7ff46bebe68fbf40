#!/usr/bin/env python3
"""Draws the credit pages' pictures (the caption's refresh, export and print
buttons with their hover forms, the notice icons, the detail button's arrow,
the help book and the quantity edit button) and writes them as PNG into
images/ with credit_images.qrc, which names each under the resource path the
pages use.

Run from this folder: python3 make_images.py. The output is committed, so
the build does not need this script.
"""
import math
import os
import sys

# The PNG encoder is shared with the skins' image script.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "..", "skin", "packages"))
from png_image import png  # noqa: E402

NONE = (0, 0, 0, 0)
NORMAL = (120, 130, 145, 255)
HOVER = (48, 150, 255, 255)
WHITE = (255, 255, 255, 255)


def ring(x, y, cx, cy, r0, r1):
    return r0 <= math.hypot(x - cx, y - cy) <= r1


def refresh(x, y):
    """16x16: an open circle with an arrow head."""
    a = math.degrees(math.atan2(y - 8, x - 8)) % 360
    arrow = 10 <= x <= 14 and 1 <= y <= 5 and x - 10 >= y - 1
    return ring(x, y, 8, 8, 4.5, 6.5) and not 290 < a < 340 or arrow


def update_file(x, y):
    """16x16: a sheet with an arrow leaving it downwards."""
    sheet = (x in (2, 13) and 1 <= y <= 14) or (y in (1, 14) and 2 <= x <= 13)
    shaft = 7 <= x <= 8 and 4 <= y <= 10
    head = y == 10 + (4 - abs(x - 7.5)) // 1 and 4 <= x <= 11 or (y == 11 and 6 <= x <= 9)
    return sheet or shaft or head


def table_print(x, y):
    """16x16: a printer with a sheet."""
    body = 1 <= x <= 14 and 6 <= y <= 11 and not (3 <= x <= 12 and 8 <= y <= 9)
    paper = (x in (4, 11) and (1 <= y <= 5 or 10 <= y <= 14)) or (4 <= x <= 11 and y in (1, 14))
    return body or paper


def notice(kind):
    """24x24: a filled disc with a mark in white."""
    colours = {"succeed": (46, 170, 90, 255), "error": (230, 60, 60, 255),
               "warn": (240, 160, 30, 255), "hint": (48, 150, 255, 255)}

    def mark(x, y):
        if kind == "succeed":
            return (abs(y - (x + 6)) <= 1 and 6 <= x <= 10) or (abs(y - (26 - x)) <= 1 and 10 <= x <= 17)
        if kind == "error":
            return 7 <= x <= 16 and 7 <= y <= 16 and (abs(x - y) <= 1 or abs(x + y - 23) <= 1)
        if kind == "warn":
            return 11 <= x <= 12 and (5 <= y <= 14 or 17 <= y <= 18)
        return 11 <= x <= 12 and (5 <= y <= 6 or 9 <= y <= 18)

    def pixel(x, y):
        if not ring(x, y, 11.5, 11.5, 0, 11):
            return NONE
        return WHITE if mark(x, y) else colours[kind]
    return png(24, 24, pixel)


def down_arrow(colour):
    """12x12: a filled triangle pointing down."""
    return png(12, 12, lambda x, y: colour if 3 <= y <= 8 and abs(x - 5.5) <= (8 - y) + 0.5 else NONE)


def book(x, y):
    """16x16: an open book."""
    pages = 1 <= y <= 13 and (1 <= x <= 6 or 9 <= x <= 14)
    spine = x in (7, 8) and 2 <= y <= 14
    lines = y in (4, 7, 10) and (2 <= x <= 5 or 10 <= x <= 13)
    if lines:
        return WHITE
    return HOVER if pages or spine else NONE


def pencil(x, y):
    """14x14: a pencil along the diagonal."""
    d = x + y - 13
    along = 1 <= x <= 12
    return NORMAL if along and abs(d) <= 1.5 or (x <= 2 and y >= 11) else NONE


def icon(size, shape, colour):
    return png(size, size, lambda x, y: colour if shape(x, y) else NONE)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    # Under ":/images/images/<name>.png".
    named = {}
    for name, shape in {"refresh": refresh, "updateFile": update_file, "tablePrintf": table_print}.items():
        named[name] = icon(16, shape, NORMAL)
        named[name + "_hover"] = icon(16, shape, HOVER)
    for kind in ("succeed", "error", "warn", "hint"):
        named["toast_" + kind] = notice(kind)
    # Under ":/<name>", without a suffix.
    bare = {"trade_down_normal": down_arrow(NORMAL), "trade_down_sel": down_arrow(HOVER),
            "book": png(16, 16, book), "tradeEdit": png(14, 14, pencil)}
    for name, data in {**named, **bare}.items():
        with open(os.path.join(here, "images", name + ".png"), "wb") as f:
            f.write(data)
    with open(os.path.join(here, "credit_images.qrc"), "w") as f:
        f.write('<RCC>\n<qresource prefix="/images/images">\n')
        for name in sorted(named):
            f.write(f'<file alias="{name}.png">images/{name}.png</file>\n')
        f.write('</qresource>\n<qresource prefix="/">\n')
        for name in sorted(bare):
            f.write(f'<file alias="{name}">images/{name}.png</file>\n')
        f.write('</qresource>\n</RCC>\n')


main()
