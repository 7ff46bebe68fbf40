#!/usr/bin/env python3
"""Draws the program's own images (start-up background, window buttons,
application icon, trade lock) and writes them as PNG.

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


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def background():
    """556x348 with rounded corners: a blue band over a white client."""
    top, bottom, client = (10, 100, 190), (40, 150, 230), (250, 251, 253)
    def pixel(x, y):
        dx, dy = min(x, 555 - x), min(y, 347 - y)
        if dx < 5 and dy < 5 and (5 - dx) ** 2 + (5 - dy) ** 2 > 25:
            return (0, 0, 0, 0)
        if y < 200:
            c = mix(top, bottom, y / 200)
            # A few rising bars as the product's mark.
            for i, h in enumerate((30, 50, 40, 70, 90)):
                if 238 + i * 16 <= x < 248 + i * 16 and 150 - h <= y < 150:
                    c = (255, 255, 255)
            return c + (255,)
        return client + (255,)
    return png(556, 348, pixel)


def window_button(glyph):
    """Three 16x15 frames side by side: normal, hover, pressed."""
    tones = [(120, 130, 145), (10, 145, 228), (8, 100, 170)]
    def pixel(x, y):
        frame, fx = x // 16, x % 16
        return tones[frame] + (255,) if glyph(fx, y) else (0, 0, 0, 0)
    return png(48, 15, pixel)


def cross(x, y):
    return 3 <= x <= 12 and 2 <= y <= 11 and (abs(x - 1 - y) <= 0 or abs(x + y - 14) <= 0)


def gear(x, y):
    d = math.hypot(x - 7.5, y - 7)
    angle = math.atan2(y - 7, x - 7.5)
    tooth = math.cos(angle * 6) > 0.3
    return (2.5 <= d <= 5.5) or (5.5 < d <= 7 and tooth)


def logo():
    """64x64 application icon: rising bars on a blue tile."""
    def pixel(x, y):
        dx, dy = min(x, 63 - x), min(y, 63 - y)
        if dx < 10 and dy < 10 and (10 - dx) ** 2 + (10 - dy) ** 2 > 100:
            return (0, 0, 0, 0)
        for i, h in enumerate((14, 24, 18, 34, 44)):
            if 9 + i * 10 <= x < 16 + i * 10 and 54 - h <= y < 54:
                return (255, 255, 255, 255)
        return mix((10, 100, 190), (40, 150, 230), y / 64) + (255,)
    return png(64, 64, pixel)


def locked():
    """154x50: a padlock with the hint to unlock."""
    def pixel(x, y):
        dx, dy = min(x, 153 - x), min(y, 49 - y)
        if dx < 6 and dy < 6 and (6 - dx) ** 2 + (6 - dy) ** 2 > 36:
            return (0, 0, 0, 0)
        # Body 26..50 x 22..42, shackle a half ring above it.
        if 64 <= x <= 90 and 22 <= y <= 42:
            return (250, 250, 250, 255) if not (75 <= x <= 79 and 28 <= y <= 36) else (40, 110, 200, 255)
        d = math.hypot(x - 77, y - 22)
        if y < 22 and 8 <= d <= 11:
            return (250, 250, 250, 255)
        return (40, 110, 200, 230)
    return png(154, 50, pixel)


for name, data in (("bg.png", background()), ("close.png", window_button(cross)),
                   ("setting.png", window_button(gear)), ("logo.png", logo()),
                   ("locked.png", locked())):
    with open(name, "wb") as out:
        out.write(data)
