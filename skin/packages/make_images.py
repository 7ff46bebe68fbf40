#!/usr/bin/env python3
"""Draws the small images of the shipped skins and writes them as PNG.

Run from this folder: python3 make_images.py. The output is committed, so
the build does not need this script.
"""
import struct
import zlib

PALETTES = {
    "dark": {"face": (52, 58, 70), "hover": (70, 80, 98), "press": (36, 40, 50),
             "off": (44, 46, 50), "edge": (110, 120, 140), "mark": (230, 180, 60),
             "tile_a": (30, 32, 38), "tile_b": (38, 41, 48)},
    "light": {"face": (230, 233, 238), "hover": (210, 222, 240), "press": (190, 200, 215),
              "off": (240, 240, 240), "edge": (150, 160, 175), "mark": (40, 110, 200),
              "tile_a": (248, 248, 250), "tile_b": (238, 240, 244)},
}


def png(width, height, pixel):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def button_strip(p):
    """Four 16x16 frames side by side: normal, hover, pressed, disabled."""
    faces = [p["face"], p["hover"], p["press"], p["off"]]
    def pixel(x, y):
        fx, face = x % 16, faces[x // 16]
        if fx in (0, 15) or y in (0, 15):
            return rgba(p["edge"])
        if 5 <= fx <= 10 and 5 <= y <= 10 and x // 16 != 3:
            return rgba(p["mark"])
        return rgba(face)
    return png(64, 16, pixel)


def frame(p):
    """A 24x24 frame with 6-pixel corners for nine-grid drawing."""
    def pixel(x, y):
        dx, dy = min(x, 23 - x), min(y, 23 - y)
        if dx < 6 and dy < 6 and (6 - dx) ** 2 + (6 - dy) ** 2 > 40:
            return (0, 0, 0, 0)
        if dx == 0 or dy == 0 or (dx < 6 and dy < 6 and (6 - dx) ** 2 + (6 - dy) ** 2 > 26):
            return rgba(p["edge"])
        return rgba(p["face"], 235)
    return png(24, 24, pixel)


def tile(p):
    """An 8x8 checker tile."""
    return png(8, 8, lambda x, y: rgba(p["tile_a"] if (x < 4) == (y < 4) else p["tile_b"]))


def icon(p):
    """A 16x16 rising-bars icon."""
    heights = [4, 7, 5, 10, 13]
    def pixel(x, y):
        bar = (x - 1) // 3
        if 0 <= bar < 5 and (x - 1) % 3 != 2 and 15 - y <= heights[bar]:
            return rgba(p["mark"])
        return (0, 0, 0, 0)
    return png(16, 16, pixel)


def cursor(p):
    """A 16x16 cross with its hot spot at (7, 7)."""
    def pixel(x, y):
        if x == 7 or y == 7:
            return rgba(p["mark"]) if abs(x - 7) + abs(y - 7) > 1 else (0, 0, 0, 0)
        return (0, 0, 0, 0)
    return png(16, 16, pixel)


def close_button(p):
    """A 16x16 cross for the close button of small windows."""
    def pixel(x, y):
        if 4 <= x <= 11 and (abs(x - y) <= 0 or abs(x - (15 - y)) <= 0 or
                             abs(x - y) == 1 and 4 <= y <= 11 or
                             abs(x - (15 - y)) == 1 and 4 <= y <= 11):
            return rgba(p["edge"])
        return (0, 0, 0, 0)
    return png(16, 16, pixel)


def notice(colour, glyph):
    """A 48x48 round badge in `colour` with a white glyph."""
    def pixel(x, y):
        dx, dy = x - 23.5, y - 23.5
        if dx * dx + dy * dy > 22 * 22:
            return (0, 0, 0, 0)
        return (255, 255, 255, 255) if glyph(x, y) else rgba(colour)
    return png(48, 48, pixel)


def check(x, y):
    # Two strokes: down-right from (13, 24) to (21, 32), up-right to (35, 16).
    return ((13 <= x <= 21 and abs((y - 24) - (x - 13)) <= 2) or
            (21 <= x <= 35 and abs((y - 32) + (x - 21)) <= 2))


def cross(x, y):
    return 14 <= x <= 33 and 14 <= y <= 33 and (abs(x - y) <= 2 or abs(x + y - 47) <= 2)


def bang(x, y):
    return 22 <= x <= 25 and (10 <= y <= 28 or 33 <= y <= 37)


NOTICES = {"HqConnect": ((0, 160, 90), check), "HqDisconnect": ((210, 60, 60), cross),
           "Warning": ((230, 160, 30), bang)}


def mark_bars(x, y, left, bottom, scale=1):
    """Five rising bars, the product's mark, with the bottom-left corner at
    (left, bottom)."""
    for i, h in enumerate((4, 7, 5, 10, 13)):
        if left + i * 3 * scale <= x < left + (i * 3 + 2) * scale and bottom - h * scale < y <= bottom:
            return True
    return False


def shell_images(p):
    """The main frame's and the phone-binding dialog's images."""
    out = {}
    def authorized(x, y):
        fx, face = x % 150, (p["face"], p["press"])[x // 150]
        dx, dy = min(fx, 149 - fx), min(y, 25 - y)
        if dx < 6 and dy < 6 and (6 - dx) ** 2 + (6 - dy) ** 2 > 36:
            return (0, 0, 0, 0)
        if dx == 0 or dy == 0:
            return rgba(p["edge"])
        return rgba(p["mark"]) if mark_bars(fx, y, 10, 19) else rgba(face)
    out["Authorized"] = png(300, 26, authorized)
    def logo(x, y):
        if mark_bars(x, y, 2, 17):
            return rgba(p["mark"])
        # A word mark: blocks of letter height beside the bars.
        if 22 <= x < 185 and 5 <= y <= 14 and (x - 22) % 14 < 10:
            return rgba(p["edge"])
        return (0, 0, 0, 0)
    out["AppLogo"] = png(189, 19, logo)
    def version(x, y):
        edge = x in (0, 30) or y in (0, 12)
        return rgba(p["mark"]) if edge or (4 <= y <= 8 and 5 <= x <= 25 and x % 4 < 2) else (0, 0, 0, 0)
    out["AppPubVersion"] = png(31, 13, version)
    tones = (p["edge"], p["mark"], p["press"])
    def setting(x, y):
        fy, tone = y % 15, tones[y // 15]
        d = ((x - 7.5) ** 2 + (fy - 7) ** 2) ** 0.5
        return rgba(tone) if 2.5 <= d <= 6.5 else (0, 0, 0, 0)
    out["sys_setting"] = png(16, 45, setting)
    def signal(colour, crossed):
        def pixel(x, y):
            if crossed and (abs(x - y - 1) <= 0 or abs(x + y - 16) <= 0) and 2 <= x <= 15:
                return (210, 60, 60, 255)
            for i in range(4):
                if 2 + i * 4 <= x < 5 + i * 4 and 14 - (i + 1) * 3 <= y <= 14:
                    return rgba(colour)
            return (0, 0, 0, 0)
        return pixel
    out["Connect"] = png(18, 16, signal((0, 170, 90), False))
    out["disconnect"] = png(18, 16, signal(p["edge"], True))
    def binding_close(x, y):
        fx, tone = x % 18, tones[x // 18]
        if 4 <= fx <= 13 and 2 <= y <= 11 and (abs(fx - 2 - y) <= 0 or abs(fx + y - 15) <= 0):
            return rgba(tone)
        return (0, 0, 0, 0)
    out["BindingClose"] = png(54, 14, binding_close)
    out["BindingBg"] = png(700, 430, lambda x, y: rgba(p["tile_a"]))
    def binding_logo(x, y):
        if mark_bars(x, y, 70, 240, 8):
            return (255, 255, 255, 255)
        return rgba((10, 100 + y * 60 // 430, 190 + y * 40 // 430))
    out["BindingLogo"] = png(260, 430, binding_logo)
    return out


for skin, palette in PALETTES.items():
    for name, data in shell_images(palette).items():
        with open(f"{skin}/{name}.png", "wb") as out:
            out.write(data)
    for name, draw in (("button", button_strip), ("frame", frame), ("tile", tile),
                       ("icon", icon), ("cursor", cursor)):
        with open(f"{skin}/images/{name}.png", "wb") as out:
            out.write(draw(palette))
    with open(f"{skin}/CloseBtn.png", "wb") as out:
        out.write(close_button(palette))
    for name, (colour, glyph) in NOTICES.items():
        with open(f"{skin}/{name}.png", "wb") as out:
            out.write(notice(colour, glyph))
