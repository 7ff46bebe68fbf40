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


for skin, palette in PALETTES.items():
    for name, draw in (("button", button_strip), ("frame", frame), ("tile", tile),
                       ("icon", icon), ("cursor", cursor)):
        with open(f"{skin}/images/{name}.png", "wb") as out:
            out.write(draw(palette))
