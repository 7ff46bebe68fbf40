#!/usr/bin/env python3
"""Draws the saved-account row's delete button (normal and hover) as PNG.

Run from this folder: python3 make_images.py. The output is committed.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../../skin/packages"))
from png_image import png  # noqa: E402


def cross(colour):
    def pixel(x, y):
        on = 3 <= x <= 10 and 3 <= y <= 10 and (abs(x - y) <= 0 or abs(x + y - 13) <= 0)
        return colour + (255,) if on else (0, 0, 0, 0)
    return png(14, 14, pixel)


for name, colour in (("delete.png", (150, 150, 150)), ("delete_focus.png", (220, 60, 50))):
    with open(os.path.join(os.path.dirname(__file__), name), "wb") as out:
        out.write(cross(colour))
