#!/usr/bin/env python3
"""Draws the small images of the shipped skins and writes them as PNG.

Run from this folder: python3 make_images.py. The output is committed, so
the build does not need this script.
"""
import sys

sys.dont_write_bytecode = True
from png_image import png  # noqa: E402

PALETTES = {
    "dark": {"face": (52, 58, 70), "hover": (70, 80, 98), "press": (36, 40, 50),
             "off": (44, 46, 50), "edge": (110, 120, 140), "mark": (230, 180, 60),
             "tile_a": (30, 32, 38), "tile_b": (38, 41, 48),
             "ink": (180, 188, 202), "ink_hot": (240, 244, 250)},
    "light": {"face": (230, 233, 238), "hover": (210, 222, 240), "press": (190, 200, 215),
              "off": (240, 240, 240), "edge": (150, 160, 175), "mark": (40, 110, 200),
              "tile_a": (248, 248, 250), "tile_b": (238, 240, 244),
              "ink": (70, 80, 100), "ink_hot": (20, 30, 50)},
}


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


# Letters of the word mark, 5 x 7 cells.
LETTERS = {
    "O": ("01110", "10001", "10001", "10001", "10001", "10001", "01110"),
    "R": ("11110", "10001", "10001", "11110", "10100", "10010", "10001"),
    "V": ("10001", "10001", "10001", "10001", "01010", "01010", "00100"),
    "E": ("11111", "10000", "10000", "11110", "10000", "10000", "11111"),
    "X": ("10001", "01010", "01010", "00100", "01010", "01010", "10001"),
}


def word_mark(x, y, left, top, word, scale=2, gap=4):
    """True where the word, drawn with LETTERS at the scale, covers (x, y)."""
    cell = 5 * scale + gap
    i, fx = divmod(x - left, cell)
    if x < left or i >= len(word) or fx >= 5 * scale or not top <= y < top + 7 * scale:
        return False
    return LETTERS[word[i]][(y - top) // scale][fx // scale] == "1"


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
        # The word mark beside the bars, letters 10 x 14.
        return rgba(p["edge"]) if word_mark(x, y, 24, 3, "ORVEX") else (0, 0, 0, 0)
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
    out["ConnectDegraded"] = png(18, 16, signal((230, 150, 20), False))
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


def page_editor_images(p):
    """The page editor's buttons, the gallery's and tool box's tiles."""
    import json
    import os
    out = {}
    none = (0, 0, 0, 0)

    def cross(size, colour, inset):
        def pixel(x, y):
            inside = inset <= x < size - inset and inset <= y < size - inset
            return rgba(colour) if inside and (abs(x - y) <= 0 or abs(x + y - size + 1) <= 0) else none
        return png(size, size, pixel)

    def ring(size, colour):
        c = (size - 1) / 2
        return png(size, size, lambda x, y: rgba(colour) if size * 0.22 <= ((x - c) ** 2 + (y - c) ** 2) ** 0.5 <= size * 0.42 else none)

    def link(x, y):
        a = 1 <= x <= 8 and 3 <= y <= 10 and (x in (1, 8) or y in (3, 10))
        b = 5 <= x <= 12 and 3 <= y <= 10 and (x in (5, 12) or y in (3, 10))
        return rgba(p["edge"]) if a or b else none
    out["PanelGroup"] = png(14, 14, link)
    out["PanelSetting"] = ring(14, p["edge"])
    # "PanelClose" ships already (the panels' own close button).
    out["TemplateDelete"] = cross(30, (255, 255, 255), 9)
    def export(x, y):
        return (255, 255, 255, 255) if (x == 15 and 8 <= y <= 20) or (abs(x - 15) == 23 - y - 15 and 8 <= y <= 12) or (y == 22 and 8 <= x <= 22) else none
    out["TemplateExport"] = png(30, 30, export)
    out["TemplateEdit"] = png(30, 30, lambda x, y: (255, 255, 255, 255) if 8 <= x <= 21 and abs(x + y - 29) <= 1 else none)
    def empty(x, y):
        if (x in (0, 119) or y in (0, 79)) and (x + y) % 6 < 3:
            return rgba(p["edge"])
        if (abs(x - 60) <= 1 and 25 <= y <= 55) or (abs(y - 40) <= 1 and 45 <= x <= 75):
            return rgba(p["mark"])
        return none
    out["EmptyView"] = png(120, 80, empty)
    for state, colour in (("Normal", p["edge"]), ("Select", p["mark"])):
        out["PanelSave" + state] = png(18, 18, lambda x, y, c=colour: rgba(c) if (2 <= x <= 15 and y in (2, 15)) or (x in (2, 15) and 2 <= y <= 15) or (5 <= x <= 12 and 3 <= y <= 6) else none)
        out["PanelToolbox" + state] = png(18, 18, lambda x, y, c=colour: rgba(c) if (2 <= x <= 7 or 10 <= x <= 15) and (2 <= y <= 7 or 10 <= y <= 15) else none)
        out["PanelNew" + state] = png(18, 18, lambda x, y, c=colour: rgba(c) if (8 <= x <= 9 and 2 <= y <= 15) or (8 <= y <= 9 and 2 <= x <= 15) else none)

    up, down = (220, 60, 60), (0, 170, 90)
    def candles(x, y):
        for i, (top, bottom, colour) in enumerate(((14, 26, up), (8, 20, down), (12, 30, up), (4, 16, up), (10, 22, down))):
            cx = 6 + i * 8
            if cx - 2 <= x <= cx + 2 and top <= y <= bottom:
                return rgba(colour)
            if x == cx and top - 3 <= y <= bottom + 3:
                return rgba(colour)
        return none
    def line(x, y):
        ys = [24, 18, 20, 12, 15, 8, 10]
        i = min(x * (len(ys) - 1) // 43, len(ys) - 2)
        t = (x - i * 43 / (len(ys) - 1)) / (43 / (len(ys) - 1))
        v = ys[i] + (ys[i + 1] - ys[i]) * t
        return rgba(p["mark"]) if abs(y - v) <= 1 else (rgba(p["face"]) if y > v and y < 34 else none)
    def rows(count):
        def pixel(x, y):
            band = (y - 3) // 5
            return rgba(up if band < count // 2 else down) if 0 <= band < count and (y - 3) % 5 < 3 and 4 <= x <= 39 else none
        return pixel
    def grid(x, y):
        return rgba(p["edge"]) if (x in (2, 16, 30, 41) or y in (2, 10, 18, 26, 34)) and 2 <= x <= 41 and 2 <= y <= 34 else none
    def arrow(colour, pointing_up):
        def pixel(x, y):
            yy = y if pointing_up else 35 - y
            return rgba(colour) if (yy >= 16 and abs(x - 22) <= 4 and yy <= 32) or (4 <= yy < 16 and abs(x - 22) <= yy - 4) else none
        return pixel
    def bars(x, y):
        # Horizontal bars of different lengths, a volume-at-price look.
        band = (y - 3) // 4
        lengths = (10, 18, 30, 38, 26, 16, 22, 12)
        return rgba(up if band < 4 else down) if 0 <= band < len(lengths) and (y - 3) % 4 < 3 and 4 <= x <= 4 + lengths[band] else none
    def blocks(x, y):
        # A treemap: rectangles of both colours split by face lines.
        if x in (2, 26, 41) or y in (2, 20, 34) or (x == 14 and y > 20) or (y == 12 and x > 26):
            return rgba(p["edge"]) if 2 <= x <= 41 and 2 <= y <= 34 else none
        return rgba(up if (x < 26) == (y < 20) else down) if 2 < x < 41 and 2 < y < 34 else none
    def panes(columns, lines):
        def pixel(x, y):
            w, h = 40 // columns, 32 // lines
            if not (2 <= x <= 41 and 2 <= y <= 34):
                return none
            if (x - 2) % w == 0 or (y - 2) % h == 0 or x == 41 or y == 34:
                return rgba(p["edge"])
            cx, cy = (x - 2) % w, (y - 2) % h
            return rgba(p["mark"]) if abs(cy - (h - 2 - cx * (h - 4) // max(w, 1))) <= 0 else none
        return pixel
    tiles = {"ToolboxKLine": candles, "ToolboxMinute": line, "ToolboxTick": rows(6),
             "ToolboxLevel2Tick": rows(6), "ToolboxFive": rows(4), "ToolboxTen": rows(6),
             "ToolboxReport": grid, "ToolboxBaseInfo": grid, "ToolboxWatchlist": grid,
             "ToolboxBuy": arrow(up, True), "ToolboxSell": arrow(down, False),
             "ToolboxCancel": lambda x, y: rgba(p["edge"]) if 8 <= x <= 35 and (abs(x - 22 - (y - 18)) <= 1 or abs(x - 22 + (y - 18)) <= 1) and 4 <= y <= 32 else none,
             "ToolboxPositions": grid, "ToolboxOrders": rows(6), "ToolboxFilled": rows(6),
             "ToolboxHistory": rows(6), "ToolboxDelivery": grid,
             "ToolboxMarginBuy": arrow(up, True), "ToolboxShortSell": arrow(down, False),
             "ToolboxRepayLoan": arrow(down, False), "ToolboxRepayStock": arrow(up, True),
             "ToolboxQuoteBoard": rows(8), "ToolboxCompact": rows(2), "ToolboxPriceTable": bars,
             "ToolboxMinuteTable": rows(6), "ToolboxIndex": line,
             "ToolboxLevel2Book": rows(6),
             "ToolboxMoneyMap": blocks, "ToolboxPanorama": blocks, "ToolboxRanking": grid,
             "ToolboxSimilarK": candles, "ToolboxMultiStock": panes(3, 2),
             "ToolboxMultiPeriod": panes(2, 2), "ToolboxDiagnosis": bars}
    for name, draw in tiles.items():
        out[name] = png(44, 36, draw)

    # The system page templates: their frames in miniature.
    here = os.path.dirname(os.path.abspath(__file__))
    views = os.path.join(here, "..", "..", "data", "config", "default_view.json")
    for view in json.load(open(views, encoding="utf-8")):
        rects = [(i["x"], i["y"], i["w"], i["h"]) for i in view["items"]]
        width = max(x + w for x, y, w, h in rects)
        height = max(y + h for x, y, w, h in rects)
        def thumb(x, y, rects=rects, sx=width / 200, sy=height / 110):
            px, py = x * sx, y * sy
            for rx, ry, rw, rh in rects:
                if rx <= px < rx + rw and ry <= py < ry + rh:
                    edge = px < rx + sx or px >= rx + rw - sx or py < ry + sy or py >= ry + rh - sy
                    return rgba(p["edge"]) if edge else rgba(p["face"])
            return rgba(p["tile_a"])
        out[view["icon"]] = png(200, 110, thumb)
    return out


def quote_panel_images(p):
    """The location card's price arrows and the grade badge (also the quote
    list's rating cell)."""
    none = (0, 0, 0, 0)

    def arrow(colour, pointing_up):
        def pixel(x, y):
            yy = y if pointing_up else 15 - y
            return rgba(colour) if 3 <= yy <= 12 and abs(x - 7.5) <= (yy - 3) * 0.7 + 0.5 else none
        return pixel

    def badge(x, y):
        r = ((x - 13.5) ** 2 + (y - 13.5) ** 2) ** 0.5
        return rgba(p["mark"]) if r <= 13 else none

    def chart_link(x, y):
        """A framed 12x12 chart: the main board's after-hours link."""
        if x in (0, 11) or y in (0, 11):
            return rgba(p["edge"])
        heights = (3, 6, 4, 8)
        bar = (x - 2) // 2
        if 0 <= bar < 4 and (x - 2) % 2 == 0 and 10 - y < heights[bar]:
            return rgba(p["mark"])
        return none
    def order_detail(x, y):
        """A framed 16x16 list: the bid/ask board's detailed order view button."""
        if x in (1, 14) and 1 <= y <= 14 or y in (1, 14) and 1 <= x <= 14:
            return rgba(p["edge"])
        if y in (4, 7, 10) and 4 <= x <= 11:
            return rgba(p["mark"])
        return none
    def close_cross(x, y):
        """A 10x10 cross: the full-depth book's close icon."""
        return rgba(p["edge"]) if abs(x - y) <= 0.5 or abs(x + y - 9) <= 0.5 else none
    return {"HqUp": png(16, 16, arrow((220, 60, 60), True)),
            "HqDown": png(16, 16, arrow((0, 170, 90), False)),
            "sfInfoScore": png(28, 28, badge),
            "kcbTrade": png(12, 12, chart_link),
            "DetailMM": png(16, 16, order_detail),
            "ClosePanel": png(10, 10, close_cross)}


def tick_images(p):
    """The trade streams' price arrows: a small triangle at the left middle
    of a 32x32 box, red up and green down."""
    none = (0, 0, 0, 0)

    def arrow(colour, pointing_up):
        def pixel(x, y):
            yy = y - 12 if pointing_up else 19 - y
            return rgba(colour) if 0 <= yy <= 7 and abs(x - 5.5) <= yy * 0.6 + 0.5 else none
        return pixel
    def selected(colour, pointing_up):
        """The arrow in a frame: the chart's selected up or down mark."""
        inner = arrow(colour, pointing_up)

        def pixel(x, y):
            if (x in (0, 11) and 10 <= y <= 21) or (y in (10, 21) and 0 <= x <= 11):
                return rgba(p["mark"])
            return inner(x, y)
        return pixel
    return {"EXP_UP": png(32, 32, arrow((220, 60, 60), True)),
            "EXP_DOWN": png(32, 32, arrow((0, 170, 90), False)),
            "EXP_UP_SEL": png(32, 32, selected((220, 60, 60), True)),
            "EXP_DOWN_SEL": png(32, 32, selected((0, 170, 90), False))}


def grid_images(p):
    """The quote list's cell graphics: band and its markers (the grade badge
    comes from quote_panel_images)."""
    def band(x, y):
        t = x / 99
        return rgba((int(40 + 190 * t), int(170 - 110 * t), 80), 200 if 2 <= y <= 7 else 0)
    def bar(colour):
        return lambda x, y: rgba(colour)
    return {"sdBand": png(100, 10, band),
            "sdBar1": png(4, 16, bar(p["mark"])), "sdBar2": png(4, 16, bar(p["edge"]))}


def formula_icons(p):
    """The 16x16 icons formulas place at prices, "drawicon0" to "drawicon25":
    six shapes in rotating colours."""
    none = (0, 0, 0, 0)
    colours = ((220, 60, 60), (0, 170, 90), p["mark"], (60, 130, 230), (200, 90, 220))

    def up(x, y):
        return 2 <= y <= 13 and abs(x - 7.5) <= (y - 2) * 0.6 + 0.5 if y < 9 else 5 <= x <= 10 and y <= 13

    def down(x, y):
        return up(x, 15 - y)

    def disc(x, y):
        return (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 42

    def diamond(x, y):
        return abs(x - 7.5) + abs(y - 7.5) <= 7

    def flag(x, y):
        return x in (3, 4) and 1 <= y <= 14 or 5 <= x <= 13 and 1 <= y <= 8

    def star(x, y):
        return abs(x - 7.5) <= 1.5 and 1 <= y <= 14 or abs(y - 7.5) <= 1.5 and 1 <= x <= 14 or \
            abs(abs(x - 7.5) - abs(y - 7.5)) <= 1 and abs(x - 7.5) <= 5

    shapes = (up, down, disc, diamond, flag, star)
    out = {}
    for n in range(26):
        shape, colour = shapes[n % len(shapes)], colours[n % len(colours)]
        out[f"drawicon{n}"] = png(16, 16, lambda x, y, s=shape, c=colour: rgba(c) if s(x, y) else none)
    return out


def similar_k_images(p):
    """The similar-K page: its background (stretched over the page; a
    gradient with faint candles) and the search button."""
    none = (0, 0, 0, 0)
    top, bottom = p["tile_a"], p["face"]

    def background(x, y):
        t = y / 199
        base = tuple(int(top[i] + (bottom[i] - top[i]) * t * 0.6) for i in range(3))
        cx = x % 20
        body = (30 + (x // 20 * 37) % 60, 60 + (x // 20 * 53) % 70)
        if 8 <= cx <= 11 and body[0] <= y <= body[1] + 40 and 90 <= y:
            return rgba(tuple(int(c * 0.85 + m * 0.15) for c, m in zip(base, p["edge"])))
        return rgba(base)

    def search(x, y):
        dx, dy = min(x, 97 - x), min(y, 37 - y)
        if dx < 4 and dy < 4 and (4 - dx) ** 2 + (4 - dy) ** 2 > 16:
            return none
        d = ((x - 45) ** 2 + (y - 16) ** 2) ** 0.5
        if 5 <= d <= 7 or (50 <= x <= 55 and abs((y - 21) - (x - 50)) <= 1):
            return (255, 255, 255, 255)
        return rgba(p["mark"])
    return {"znKxbj": png(320, 200, background), "IKSearchBtn": png(98, 38, search)}


def trade_shell_images(p):
    """The trade window's 8x102 side-menu button: an arrow on a thin bar,
    pointing right to hide the menu and left to show it; the login dialog's
    down arrow."""
    def bar(pointing_right):
        def pixel(x, y):
            dy = abs(y - 50.5)
            tip = x - 2 if pointing_right else 5 - x
            if dy <= 3 and 0 <= tip <= 3 and dy <= 3 - tip:
                return rgba(p["mark"])
            return rgba(p["edge"] if x in (0, 7) else p["face"])
        return pixel
    def down_arrow(x, y):
        """15x14: the login account list's opener, a down arrow on clear."""
        half = 7 - x if x < 7 else x - 7
        return rgba(p["edge"]) if 4 <= y <= 9 and half <= 9 - y and half >= 0 else (0, 0, 0, 0)
    return {"HideZxg": png(8, 102, bar(True)), "ShowZxg": png(8, 102, bar(False)),
            "trade_down_normal": png(15, 14, down_arrow)}


def chart_cursors(p):
    """The K-line chart's 32x32 cursors, hot spot in the middle unless
    noted: a pen tip for drawing (tip at the middle), left-right arrows
    for the time axis, up-down arrows for a window divider, a turning
    arrow for a line's end handles (hot spot at the top left) and a cross
    with a turning arrow for a line's third handle. Each shape is drawn in
    the mark colour with a dark outline so it shows on both skins."""
    none = (0, 0, 0, 0)
    ink, rim = rgba(p["mark"]), (20, 20, 24, 255)

    def outlined(inside):
        def pixel(x, y):
            if inside(x, y):
                return ink
            if any(inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                return rim
            return none
        return pixel

    def pen(x, y):
        # A slanted stroke from the middle up to the top right.
        d = (x - 16) + (y - 16)
        return 16 <= x <= 28 and 4 <= y <= 16 and abs(d - 1) <= 1 + (x - 16) // 3

    def split(x, y, vertical):
        a, b = (y, x) if vertical else (x, y)
        bar = 15 <= a <= 16 and 6 <= b <= 25
        shaft = 15 <= b <= 16 and 6 <= a <= 25
        head = 2 <= a <= 29 and (a < 8 or a > 23) and abs(b - 15.5) <= min(a - 2, 29 - a) + 0.5
        return bar or shaft or head

    def turn(x, y, cx, cy):
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        ring = 6 <= d <= 8 and not (x > cx and y < cy)
        head = cy - 6 <= y <= cy and cx <= x <= cx + 6 and (x - cx) + (cy - y) <= 7 and x - cx >= cy - y - 1
        return ring or head

    def rotate(x, y):
        return turn(x, y, 10, 10)

    def draw_turn(x, y):
        cross = (15 <= x <= 16 and 8 <= y <= 23) or (15 <= y <= 16 and 8 <= x <= 23)
        return cross or turn(x, y, 24, 24)

    return {"CursorDraw": png(32, 32, outlined(pen)),
            "CursorVersplit": png(32, 32, outlined(lambda x, y: split(x, y, False))),
            "CursorHorsplit": png(32, 32, outlined(lambda x, y: split(x, y, True))),
            "CursorRotate": png(32, 32, outlined(rotate)),
            "CursorDrawTurn": png(32, 32, outlined(draw_turn))}


# Coverage (0 to 1) of the pixel centred at (x, y) by simple shapes, from
# their distance: edges come out anti-aliased.
def _clamp(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def _seg_dist(x, y, a, b):
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    return ((x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2) ** 0.5, t * length2 ** 0.5


def stroke(a, b, width=1.4, dash=0):
    """A segment from a to b; with dash, dashes and gaps of that length."""
    def cover(x, y):
        d, along = _seg_dist(x, y, a, b)
        if dash and (along // dash) % 2 == 1:
            return 0.0
        return _clamp(width / 2 + 0.5 - d)
    return cover


def polyline(points, width=1.4):
    parts = [stroke(points[i], points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: max(part(x, y) for part in parts)


def fill_polygon(points):
    """A convex polygon, corners in clockwise order on screen."""
    edges = []
    for i, (ax, ay) in enumerate(points):
        bx, by = points[(i + 1) % len(points)]
        length = ((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5
        edges.append((ax, ay, (by - ay) / length, -(bx - ax) / length))
    def cover(x, y):
        outside = max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)
        return _clamp(0.5 - outside)
    return cover


def box(left, top, right, bottom):
    return fill_polygon(((left, top), (right, top), (right, bottom), (left, bottom)))


def handle(cx, cy, r=1.6):
    return box(cx - r, cy - r, cx + r, cy + r)


def dot(cx, cy, r=1.5):
    return lambda x, y: _clamp(r + 0.5 - ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5)


def ring(cx, cy, r, width=1.3):
    return lambda x, y: _clamp(width / 2 + 0.5 - abs(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - r))


def half_ellipse(cx, cy, rx, ry, width=1.4):
    """The upper half of an ellipse, as many short segments."""
    import math
    points = [(cx + rx * math.cos(math.pi * i / 24), cy - ry * math.sin(math.pi * i / 24))
              for i in range(25)]
    return polyline(points, width)


UP_RED, DOWN_GREEN = (220, 60, 60), (0, 170, 90)

# The drawing-tool palette's icons in palette order, each a list of
# (colour, shapes) layers in a 25 x 25 frame; colour "ink" follows the
# button's state, "mark" is the skin's accent.
LINE_TOOLS = [
    # two-point segment
    [("ink", [stroke((6, 19), (19, 6))]), ("mark", [handle(6, 19), handle(19, 6)])],
    # two-point line: runs on past its two anchors
    [("ink", [stroke((2.5, 22.5), (22.5, 2.5))]), ("mark", [handle(9, 16), handle(16, 9)])],
    # parallel lines
    [("ink", [stroke((4, 15), (15, 4)), stroke((10, 21), (21, 10))]),
     ("mark", [handle(4, 15), handle(15, 4), handle(21, 10)])],
    # price channel: two lines and the dotted middle
    [("ink", [stroke((3, 12), (22, 4)), stroke((3, 21), (22, 13)), stroke((3, 16.5), (22, 8.5), 1.1, 2)])],
    # golden section: uneven levels, the 61.8 % one in the accent
    [("ink", [stroke((4, 5), (21, 5), 1.2), stroke((4, 9.5), (21, 9.5), 1.2), stroke((4, 15.5), (21, 15.5), 1.2),
              stroke((4, 20), (21, 20), 1.2), stroke((4, 5), (4, 20), 1.2)]),
     ("mark", [stroke((4, 12.5), (21, 12.5), 1.4)])],
    # percentage lines and a per-cent sign
    [("ink", [stroke((3, 5), (12, 5), 1.2), stroke((3, 9), (12, 9), 1.2), stroke((3, 12.5), (12, 12.5), 1.2),
              stroke((3, 16), (12, 16), 1.2), stroke((3, 20), (12, 20), 1.2)]),
     ("mark", [ring(16.5, 8, 1.9, 1.2), ring(20.5, 17, 1.9, 1.2), stroke((21.5, 5.5), (15.5, 19.5), 1.2)])],
    # band lines: a zigzag
    [("ink", [polyline(((3, 18), (8, 8), (12, 15), (17, 5), (22, 12)))])],
    # linear regression band
    [("ink", [stroke((4, 12), (21, 4), 1.2), stroke((4, 21), (21, 13), 1.2)]),
     ("mark", [stroke((4, 16.5), (21, 8.5))])],
    # extended regression band: the band runs on dotted
    [("ink", [stroke((3, 12), (14, 7), 1.2), stroke((3, 21), (14, 16), 1.2),
              stroke((14, 7), (22, 3.3), 1.1, 1.6), stroke((14, 16), (22, 12.3), 1.1, 1.6)]),
     ("mark", [stroke((3, 16.5), (14, 11.5)), stroke((14, 11.5), (22, 7.8), 1.2, 1.6)])],
    # linear regression line through scattered points
    [("ink", [dot(6, 14), dot(10, 17), dot(13, 9), dot(17, 12), dot(20, 5)]),
     ("mark", [stroke((3, 18.5), (22, 6.5))])],
    # cycle lines: evenly spaced
    [("ink", [stroke((5, 5), (5, 20), 1.2), stroke((10, 5), (10, 20), 1.2), stroke((15, 5), (15, 20), 1.2),
              stroke((20, 5), (20, 20), 1.2)]),
     ("mark", [stroke((3, 20.5), (22, 20.5), 1.2)])],
    # Fibonacci time lines: gaps growing as 1, 2, 3, 5
    [("ink", [stroke((4, 5), (4, 20), 1.2), stroke((6.5, 5), (6.5, 20), 1.2), stroke((9, 5), (9, 20), 1.2),
              stroke((12.5, 5), (12.5, 20), 1.2), stroke((21, 5), (21, 20), 1.2)]),
     ("mark", [stroke((3, 20.5), (22, 20.5), 1.2)])],
    # speed-resistance lines: thirds of the rise
    [("ink", [stroke((4, 21), (21, 4)), stroke((4, 21), (21, 9.7)), stroke((4, 21), (21, 15.3)),
              stroke((21, 4), (21, 21), 1.1, 2)]),
     ("mark", [handle(4, 21), handle(21, 4)])],
    # rising Gann fan
    [("ink", [stroke((4, 21), (21, 4)), stroke((4, 21), (21, 12.5)), stroke((4, 21), (12.5, 4)),
              stroke((4, 21), (21, 17)), stroke((4, 21), (8, 4))]),
     ("mark", [handle(4, 21)])],
    # rectangle
    [("ink", [polyline(((5, 7), (20, 7), (20, 18), (5, 18), (5, 7)))]), ("mark", [handle(5, 7), handle(20, 18)])],
    # arc
    [("ink", [half_ellipse(12.5, 18, 8, 11)]), ("mark", [handle(4.5, 18), handle(20.5, 18)])],
    # text note: a letter A
    [("ink", [stroke((6, 20), (12.5, 5), 1.6), stroke((12.5, 5), (19, 20), 1.6), stroke((8.8, 14.5), (16.2, 14.5), 1.4)])],
    # up mark
    [(UP_RED, [fill_polygon(((12.5, 4), (20, 12.5), (5, 12.5))), box(10, 12, 15, 21)])],
    # down mark
    [(DOWN_GREEN, [fill_polygon(((5, 12.5), (20, 12.5), (12.5, 21))), box(10, 4, 15, 13)])],
    # delete lines: a waste bin
    [("ink", [stroke((5.5, 7), (19.5, 7), 1.5), polyline(((10, 7), (10, 4.5), (15, 4.5), (15, 7)), 1.2),
              polyline(((7.5, 9.5), (8.5, 21), (16.5, 21), (17.5, 9.5)), 1.4),
              stroke((10.7, 11.5), (11, 18.5), 1.1), stroke((14.3, 11.5), (14, 18.5), 1.1)])],
]


def line_tool_strips(p):
    """The palette's icon strips: one 25 x 25 frame per tool and one spare,
    side by side. Normal icons stand on nothing; hot and pressed ones on a
    rounded button face, pressed ones in the accent colour."""
    size, frames = 25, len(LINE_TOOLS) + 1
    looks = {"LineToolNor": (None, p["ink"], None),
             "LineToolHot": (p["hover"], p["ink_hot"], p["edge"]),
             "LineToolSel": (p["press"], p["mark"], p["mark"])}

    def over(under, colour, alpha):
        if alpha <= 0:
            return under
        a0 = under[3] / 255.0
        a = alpha + a0 * (1 - alpha)
        mixed = [(colour[i] * alpha + under[i] * a0 * (1 - alpha)) / a for i in range(3)]
        return (int(round(mixed[0])), int(round(mixed[1])), int(round(mixed[2])), int(round(a * 255)))

    face_shape = fill_polygon(((1.5, 1.5), (23.5, 1.5), (23.5, 23.5), (1.5, 23.5)))
    inner_shape = fill_polygon(((2.5, 2.5), (22.5, 2.5), (22.5, 22.5), (2.5, 22.5)))
    out = {}
    for name, (face, ink, edge) in looks.items():
        def pixel(x, y, face=face, ink=ink, edge=edge):
            i, fx = divmod(x, size)
            cx, cy = fx + 0.5, y + 0.5
            colour = (0, 0, 0, 0)
            if face:
                colour = over(colour, edge, face_shape(cx, cy))
                colour = over(colour, face, inner_shape(cx, cy))
            if i >= len(LINE_TOOLS):
                return colour
            for tone, shapes in LINE_TOOLS[i]:
                rgb = ink if tone == "ink" else p["mark"] if tone == "mark" else tone
                colour = over(colour, rgb, max(shape(cx, cy) for shape in shapes))
            return colour
        out[name] = png(size * frames, size, pixel)
    return out
def line_mark_images(p):
    """The intraday chart's rise and fall marks, 26x25: an arrow whose tip
    lies where the chart anchors the mark ((13, 8) rising, (13, 24)
    falling), and the selected forms framed in the mark colour."""
    none = (0, 0, 0, 0)

    def up_arrow(x, y):
        head = 8 <= y <= 15 and abs(x - 13) <= (y - 8) * 0.9
        shaft = 16 <= y <= 24 and 10 <= x <= 16
        return head or shaft

    def mark(colour, pointing_up, framed):
        def pixel(x, y):
            yy = y if pointing_up else 32 - y
            if up_arrow(x, yy):
                return rgba(colour)
            if framed and (x in (0, 25) or y in (0, 24)):
                return rgba(p["mark"])
            return none
        return pixel
    red, green = (220, 60, 60), (0, 170, 90)
    return {"ExpUpShow": png(26, 25, mark(red, True, False)),
            "ExpUpShowSelect": png(26, 25, mark(red, True, True)),
            "ExpDownShow": png(26, 25, mark(green, False, False)),
            "ExpDownShowSelect": png(26, 25, mark(green, False, True))}


def analysis_images(p):
    """The stock chooser's list icons: "block" (a 2 x 2 tile of squares, for
    categories and blocks) and "stock" (a candle, for securities)."""
    none = (0, 0, 0, 0)
    up, down = (220, 60, 60), (0, 170, 90)

    def block(x, y):
        if not (3 <= x <= 28 and 3 <= y <= 28) or x in (15, 16) or y in (15, 16):
            return none
        return rgba(p["mark"]) if (x < 15) == (y < 15) else rgba(p["edge"])

    def stock(x, y):
        if 11 <= x <= 20 and 9 <= y <= 24:
            return rgba(up)
        if x in (15, 16) and (4 <= y < 9 or 24 < y <= 28):
            return rgba(up)
        if 3 <= x <= 7 and 14 <= y <= 26:
            return rgba(down)
        return none
    return {"block": png(32, 32, block), "stock": png(32, 32, stock)}


def domain_images(p):
    """The stock domain list's chosen row: a square in the mark colour with
    a check across it."""
    none = (0, 0, 0, 0)

    def on_check(x, y):
        # Down from (7, 16) to (13, 22), then up to (25, 9).
        if 7 <= x <= 13:
            return abs(y - (x + 9)) <= 1.5
        if 13 < x <= 25:
            return abs(y - (22 - (x - 13) * 13 / 12)) <= 1.5
        return False

    def chosen(x, y):
        if not (3 <= x <= 28 and 3 <= y <= 28):
            return none
        return rgba(p["ink_hot"]) if on_check(x, y) else rgba(p["mark"])
    return {"block_sel": png(32, 32, chosen)}


def diagnosis_images(p):
    """The stock diagnosis panel: its header band (a soft vertical gradient,
    stretched over the panel's width), the note icon and the result band."""
    none = (0, 0, 0, 0)
    top, bottom = p["tile_b"], p["tile_a"]

    def band(x, y):
        t = y / 29
        return rgba(tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)))

    def note(x, y):
        if 5 <= x <= 26 and 3 <= y <= 28:
            if x in (5, 26) or y in (3, 28):
                return rgba(p["edge"])
            if y in (9, 14, 19, 24) and 9 <= x <= 22:
                return rgba(p["mark"])
            return rgba(p["face"])
        return none

    def result(x, y):
        dx = min(x, 154 - x)
        if y in (0, 39) or dx == 0:
            return rgba(p["edge"])
        t = x / 154
        return rgba(tuple(int(p["mark"][i] * (1 - t) + p["face"][i] * t) for i in range(3)))
    return {"sdInfoBg": png(64, 30, band), "sfInfoNote": png(32, 32, note), "sdExamRes": png(155, 40, result)}


def onekey_images(p):
    """The one-key strategy list: stars of the rating (full, half, grey)
    and the selected row's background."""
    import math
    gold = (240, 180, 40)
    grey = (84, 90, 102) if p is PALETTES["dark"] else (200, 204, 212)
    size = 14
    star = []
    for i in range(10):
        r = 6.6 if i % 2 == 0 else 2.8
        a = -math.pi / 2 + i * math.pi / 5
        star.append((size / 2 + r * math.cos(a), size / 2 + 0.4 + r * math.sin(a)))

    def inside(x, y):
        hit = False
        for i in range(10):
            (ax, ay), (bx, by) = star[i], star[(i + 1) % 10]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit

    def star_image(left_colour, right_colour):
        def pixel(x, y):
            samples = [(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4)]
            hits = [sx for sx, sy in samples if inside(sx, sy)]
            if not hits:
                return (0, 0, 0, 0)
            colour = left_colour if x < size / 2 else right_colour
            return rgba(colour, int(255 * len(hits) / 16))
        return png(size, size, pixel)

    selected = (48, 66, 98) if p is PALETTES["dark"] else (214, 228, 248)

    def choose_bg(x, y):
        if x < 3:
            return rgba(p["mark"])
        if y in (0, 49) or x == 63:
            return rgba(p["edge"])
        return rgba(selected)
    return {"star_selected": star_image(gold, gold), "star": star_image(gold, grey),
            "greystar": star_image(grey, grey), "chooseBgSel": png(64, 50, choose_bg)}


for skin, palette in PALETTES.items():
    for name, data in formula_icons(palette).items():
        with open(f"{skin}/{name}.png", "wb") as out:
            out.write(data)
    for name, data in quote_panel_images(palette).items():
        with open(f"{skin}/{name}.png", "wb") as out:
            out.write(data)
    for name, data in page_editor_images(palette).items():
        with open(f"{skin}/{name}.png", "wb") as out:
            out.write(data)
    for name, data in list(shell_images(palette).items()) + list(grid_images(palette).items()) + \
            list(tick_images(palette).items()) + list(similar_k_images(palette).items()) + \
            list(trade_shell_images(palette).items()) + list(chart_cursors(palette).items()) + \
            list(line_tool_strips(palette).items()) + list(line_mark_images(palette).items()) + \
            list(analysis_images(palette).items()) + list(domain_images(palette).items()) + \
            list(diagnosis_images(palette).items()) + list(onekey_images(palette).items()):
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
