#!/usr/bin/env python3
"""Draws the login dialogs' small images and the staff login's left picture
as PNG.

Run from this folder: python3 make_images.py. The output is committed.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../../skin/packages"))
from png_image import png  # noqa: E402

CLEAR = (0, 0, 0, 0)


def save(name, data):
    with open(os.path.join(os.path.dirname(__file__), name), "wb") as out:
        out.write(data)


def cross(size, colour, margin=3):
    def pixel(x, y):
        inside = margin <= x <= size - 1 - margin and margin <= y <= size - 1 - margin
        on = inside and (abs(x - y) <= 0 or abs(x + y - (size - 1)) <= 0)
        return colour + (255,) if on else CLEAR
    return png(size, size, pixel)


def gear(colour):
    def pixel(x, y):
        dx, dy = x - 7.5, y - 7.5
        r = math.hypot(dx, dy)
        teeth = 6.8 if int((math.atan2(dy, dx) + math.pi) / (math.pi / 4)) % 2 == 0 else 5.6
        return colour + (255,) if 2.2 <= r <= teeth else CLEAR
    return png(16, 16, pixel)


def eye(colour, open_eye):
    def pixel(x, y):
        dx, dy = (x - 12) / 11.0, (y - 10) / 6.0
        outline = abs(dx * dx + dy * dy - 1.0) < 0.2
        pupil = open_eye and math.hypot(x - 12, y - 10) <= 3
        slash = not open_eye and abs((y - 2) - (x - 4) * 16 / 16.0) < 1.0 and 4 <= x <= 20
        return colour + (255,) if outline or pupil or slash else CLEAR
    return png(25, 20, pixel)


def keyboard(colour):
    def pixel(x, y):
        border = (x in (1, 23) and 4 <= y <= 16) or (y in (4, 16) and 1 <= x <= 23)
        key = 4 <= x <= 20 and y in (7, 10) and x % 3 != 0
        bar = 7 <= x <= 17 and y == 13
        return colour + (255,) if border or key or bar else CLEAR
    return png(25, 20, pixel)


def check_box(border, fill, tick):
    def pixel(x, y):
        if x in (0, 13) or y in (0, 13):
            return border + (255,)
        if fill is None:
            return (255, 255, 255, 255)
        on = (y == x + 2 and 3 <= x <= 5) or (y == 12 - x and 5 <= x <= 10) or \
             (y == x + 3 and 3 <= x <= 5) or (y == 13 - x and 5 <= x <= 10)
        return tick + (255,) if on else fill + (255,)
    return png(14, 14, pixel)


def arrow(width, height, colour, down=True):
    def pixel(x, y):
        row = y - (height // 2 - 2) if down else (height // 2 + 2) - y
        half = 4 - row
        on = 0 <= row <= 4 and abs(x - (width - 1) / 2.0) <= half
        return colour + (255,) if on else CLEAR
    return png(width, height, pixel)


def left_picture(base=(24, 96, 196)):
    """A calm panel with a rising chart line and a gridded floor."""
    w, h = 260, 430

    def line_y(x):
        return 300 - 0.45 * x - 28 * math.sin(x / 23.0) - 10 * math.sin(x / 7.0)

    def pixel(x, y):
        t = y / float(h)
        r = int(base[0] + 30 * t)
        g = int(base[1] + 40 * t)
        b = int(base[2] + 30 * t)
        if y > 330 and (x % 26 == 0 or (y - 330) % 20 == 0):
            r, g, b = r + 18, g + 18, min(255, b + 18)
        ly = line_y(x)
        if y > ly:
            r, g, b = r + 10, g + 14, min(255, b + 10)
        if abs(y - ly) <= 1.4:
            r, g, b = 255, 255, 255
        for cx in (40, 110, 180, 230):
            if math.hypot(x - cx, y - line_y(cx)) <= 4:
                r, g, b = 255, 210, 90
        return (min(255, r), min(255, g), min(255, b), 255)
    return png(w, h, pixel)


save("delete.png", cross(14, (150, 150, 150)))
save("delete_focus.png", cross(14, (220, 60, 50)))
save("x.png", cross(14, (120, 120, 120), 2))
save("x_hover.png", cross(14, (48, 150, 255), 2))
save("x_press.png", cross(14, (14, 135, 228), 2))
save("config.png", gear((120, 120, 120)))
save("config_hover.png", gear((48, 150, 255)))
save("config_press.png", gear((14, 135, 228)))
save("password_close.png", eye((120, 120, 120), False))
save("password_open.png", eye((48, 150, 255), True))
save("keybord.png", keyboard((120, 120, 120)))
save("saveCk.png", check_box((198, 203, 208), None, None))
save("saveCk_hover.png", check_box((21, 131, 221), None, None))
save("saveCk_press.png", check_box((48, 150, 255), (48, 150, 255), (255, 255, 255)))
save("combobox_down.png", arrow(12, 12, (100, 100, 100), True))
save("combobox_up.png", arrow(12, 12, (100, 100, 100), False))
save("trade_down_normal.png", arrow(15, 14, (120, 120, 120), True))
save("login_logo_zyfk.png", left_picture())
save("login_logo.png", left_picture((20, 112, 150)))
