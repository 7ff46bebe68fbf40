#!/usr/bin/env python3
"""Draws the trade side's pictures (side-menu icons with their hover forms,
the keypad button, the close cross and the lock title) and writes them as
PNG into images/, served as ":/images/images/<name>.png".

Run from this folder: python3 make_images.py. The output is committed, so
the build does not need this script.
"""
import math
import os
import sys

# The PNG encoder is shared with the skins' image script.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "skin", "packages"))
from png_image import png  # noqa: E402

NONE = (0, 0, 0, 0)
NORMAL = (120, 130, 145, 255)
HOVER = (48, 150, 255, 255)


def ring(x, y, cx, cy, r0, r1):
    return r0 <= math.hypot(x - cx, y - cy) <= r1


def user(x, y):
    return ring(x, y, 10, 6, 0, 4) or (y >= 12 and ring(x, y, 10, 19, 0, 7.5))


def refresh(x, y):
    a = math.degrees(math.atan2(y - 10, x - 10)) % 360
    arrow = 13 <= x <= 17 and 2 <= y <= 6 and x - 13 >= y - 2
    return ring(x, y, 10, 10, 5.5, 7.5) and not 290 < a < 340 or arrow


def gear(x, y):
    a = math.atan2(y - 10, x - 10)
    d = math.hypot(x - 10, y - 10)
    return 3 <= d <= 6.5 or (6.5 < d <= 8.5 and math.cos(a * 6) > 0.3)


def dash(x, y):
    return 4 <= x <= 15 and 9 <= y <= 11


def bars(x, y):
    heights = (6, 10, 8, 14)
    col = (x - 3) // 4
    return 0 <= col < 4 and (x - 3) % 4 < 3 and 17 - y < heights[col] and y <= 17


def padlock(x, y):
    shackle = ring(x, y, 10, 8, 3.5, 5) and y <= 8
    return shackle or (4 <= x <= 16 and 9 <= y <= 17)


def add_user(x, y):
    plus = (14 <= x <= 18 and y == 4) or (x == 16 and 2 <= y <= 6)
    return plus or ring(x, y, 8, 7, 0, 3.5) or (y >= 12 and ring(x, y, 8, 19, 0, 6.5))


def power(x, y):
    a = math.degrees(math.atan2(y - 11, x - 10)) % 360
    return (ring(x, y, 10, 11, 5.5, 7) and not 240 < a < 300) or (9 <= x <= 11 and 2 <= y <= 10)


def icon(shape, colour):
    return png(20, 20, lambda x, y: colour if shape(x, y) else NONE)


def keyboard(x, y):
    if x in (0, 24) or y in (0, 13):
        return NORMAL
    key = (x - 2) % 4 < 2 and 2 <= x <= 22 and y in (3, 4, 7, 8)
    space = 6 <= x <= 18 and y in (10, 11)
    return NORMAL if key or space else NONE


def cross(colour):
    return png(12, 12, lambda x, y: colour if abs(x - y) <= 0.5 or abs(x + y - 11) <= 0.5 else NONE)


def lock_title(x, y):
    """150x50: a padlock over a thin rule."""
    lx, ly = x - 62, y - 6
    if 0 <= lx < 26 and 0 <= ly < 34:
        shackle = ring(lx, ly, 13, 11, 6, 8.5) and ly <= 11
        body = 2 <= lx <= 23 and 13 <= ly <= 33
        hole = ring(lx, ly, 13, 21, 0, 2.2) or (12 <= lx <= 14 and 21 <= ly <= 27)
        if (shackle or body) and not hole:
            return HOVER
    if y in (46, 47) and 20 <= x <= 129:
        return (200, 215, 235, 255)
    return NONE


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = {}
    shapes = {"menu_user": user, "menu_refresh": refresh, "setting": gear, "min": dash,
              "trader": bars, "lock": padlock, "add_account": add_user, "quit": power}
    for name, shape in shapes.items():
        out[name] = icon(shape, NORMAL)
        out["sel_" + name] = icon(shape, HOVER)
    out["keybord"] = png(25, 14, keyboard)
    out["x"] = cross(NORMAL)
    out["x_hover"] = cross(HOVER)
    out["lock_title"] = png(150, 50, lock_title)
    for name, data in out.items():
        with open(os.path.join(here, "images", name + ".png"), "wb") as f:
            f.write(data)
    with open(os.path.join(here, "trade_images.qrc"), "w") as f:
        f.write('<RCC>\n<qresource prefix="/images">\n')
        for name in sorted(out):
            f.write(f'<file>images/{name}.png</file>\n')
        f.write('</qresource>\n</RCC>\n')


main()
