#!/usr/bin/env python3
"""Paints the game's own pictures: the first downtown level's layers and buildings, its items, the character
effects and particles, and the palette the level drawing uses where no picture does.

    python3 content-src/art/make_art.py [CONTENT_DIR]      (default: content)

Everything is drawn here from shapes, gradients and a seeded random generator (standard library only), and
written as PNG sheets with a JSON index beside each (the sprite atlas format of
src/foundation/resources/sprite_atlas.h): a picture is an atlas of one frame, an animation a strip of frames
named <atlas>_00, <atlas>_01, ... so they play in name order. The same run always writes the same files.
Edit the tables and painters below and rerun; never edit the outputs by hand. README.md beside this script
lists what is made and why each picture has its size.
"""

import json
import math
import random
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# --- The dusk palette ---------------------------------------------------------------------------------------
# One light for the whole city: a low sun behind the skyline, warm light on the tops, cool violet shadows.


def hex_color(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


# The sky picture spans 2000 level units in a layer that moves at a fifth of the camera's pace, so the game
# shows only its band from about 0.32 to 0.6 of its height above the roofs: the sunset sits in that band.
SKY = [  # (position from the sky picture's top, colour)
    (0.00, "#0E0C2A"),
    (0.25, "#1E1750"),
    (0.36, "#35215F"),
    (0.44, "#5C2E72"),
    (0.50, "#8E3F77"),
    (0.55, "#C95A6C"),
    (0.60, "#F08A4B"),
    (0.68, "#FFB765"),
    (0.80, "#FFD48A"),
    (1.00, "#FFE3A8"),
]
SUN = (0.46, 0.585)
# Where the far skylines' feet are in the sky picture: the level puts them 500 units below the top of the
# picture's 2000 (its top at -1000, theirs at 180 with 320 of height).
CITY_FLOOR = 0.75  # where the sun sits in the sky picture, fractions of its width and height
FAR_SILHOUETTE = "#2C1F4A"
FAR_HAZE = "#5A3566"
MID_SILHOUETTE = "#30234E"
MID_SHADE = "#231A3D"
RIM = "#F2A070"  # the sun on a top edge
LIT_WINDOW = ["#FFC66E", "#FFB25A", "#FFE3A0"]
DARK_WINDOW = "#1A1630"
COOL_WINDOW = "#7FA6D9"

PALETTE = {
    "figure": {"near": "#17142A", "far": "#0B0A17", "files": {"GEAR_SCARF.xml": "#D5463A"}},
    "prop": "#3B2F4A",
    "sky": ["#231A55", "#8A3F78", "#F08A4B"],
    "building": {"roof": "#3E2D4C", "rim": "#F2A070", "wall": "#2A2038", "base": "#120E1C"},
}

# --- A small painter ----------------------------------------------------------------------------------------


class Canvas:
    """RGBA pixels, straight alpha, painted source-over."""

    def __init__(self, width, height, color=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.data = bytearray(bytes(color) * (width * height))

    def blend(self, x, y, color, coverage=1.0):
        if x < 0 or y < 0 or x >= self.width or y >= self.height:
            return
        a = color[3] / 255.0 * coverage
        if a <= 0:
            return
        i = (y * self.width + x) * 4
        d = self.data
        da = d[i + 3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for c in range(3):
            d[i + c] = int(round((color[c] * a + d[i + c] * da * (1 - a)) / oa))
        d[i + 3] = int(round(oa * 255))

    def rect(self, x0, y0, x1, y1, color):
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)))):
                self.blend(x, y, color)

    def vgradient(self, x0, y0, x1, y1, stops):
        """Rows from y0 to y1 coloured along `stops` [(t, colour)], t from 0 at y0 to 1 at y1."""
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)))):
            t = (y + 0.5 - y0) / max(1e-6, (y1 - y0))
            color = along(stops, t)
            for x in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)))):
                self.blend(x, y, color)

    def disc(self, cx, cy, r, color):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, color, min(1.0, max(0.0, r - d + 0.5)))

    def glow(self, cx, cy, r, color, power=2.0):
        """A soft disc fading from `color` at the centre to nothing at radius r."""
        for y in range(int(cy - r), int(cy + r + 1)):
            for x in range(int(cx - r), int(cx + r + 1)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
                if d < 1:
                    self.blend(x, y, color, (1 - d) ** power)

    def ring(self, cx, cy, r, width, color):
        for y in range(int(cy - r - width - 1), int(cy + r + width + 2)):
            for x in range(int(cx - r - width - 1), int(cx + r + width + 2)):
                d = abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r)
                self.blend(x, y, color, min(1.0, max(0.0, width / 2 - d + 0.5)))

    def line(self, x0, y0, x1, y1, width, color):
        lx, ly = x1 - x0, y1 - y0
        length2 = lx * lx + ly * ly or 1e-9
        pad = width / 2 + 1
        for y in range(int(min(y0, y1) - pad), int(max(y0, y1) + pad + 1)):
            for x in range(int(min(x0, x1) - pad), int(max(x0, x1) + pad + 1)):
                px, py = x + 0.5 - x0, y + 0.5 - y0
                t = max(0.0, min(1.0, (px * lx + py * ly) / length2))
                d = math.hypot(px - t * lx, py - t * ly)
                self.blend(x, y, color, min(1.0, max(0.0, width / 2 - d + 0.5)))

    def polygon(self, points, color):
        """Fills a polygon by its pixel centres (even-odd)."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(math.ceil(max(ys))))):
            yc = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(math.floor(a + 0.5))), min(self.width, int(math.floor(b + 0.5)))):
                    self.blend(x, y, color)

    def clear_above(self, line_y):
        """Makes every pixel whose centre lies above line_y(x) transparent."""
        for x in range(self.width):
            top = line_y(x + 0.5)
            for y in range(self.height):
                if y + 0.5 < top:
                    i = (y * self.width + x) * 4
                    self.data[i:i + 4] = b"\0\0\0\0"

    def shade_rows(self, y0, y1, color, start, end):
        """Lays `color` over rows y0..y1 with opacity going from start to end: a wash, keeping alpha."""
        for y in range(max(0, int(y0)), min(self.height, int(y1))):
            t = (y - y0) / max(1, (y1 - y0))
            strength = start + (end - start) * t
            for x in range(self.width):
                i = (y * self.width + x) * 4
                if self.data[i + 3] == 0:
                    continue
                for c in range(3):
                    self.data[i + c] = int(round(self.data[i + c] * (1 - strength) + color[c] * strength))

    def paste(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                i = (y * other.width + x) * 4
                self.blend(ox + x, oy + y, tuple(other.data[i:i + 4]))


def along(stops, t):
    t = max(0.0, min(1.0, t))
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            u = (t - t0) / max(1e-9, t1 - t0)
            a, b = hex_color(c0) if isinstance(c0, str) else c0, hex_color(c1) if isinstance(c1, str) else c1
            return tuple(int(round(a[i] + (b[i] - a[i]) * u)) for i in range(4))
    last = stops[-1][1]
    return hex_color(last) if isinstance(last, str) else last


def mix(a, b, t):
    a, b = hex_color(a) if isinstance(a, str) else a, hex_color(b) if isinstance(b, str) else b
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def with_alpha(color, alpha):
    c = hex_color(color) if isinstance(color, str) else color
    return (c[0], c[1], c[2], alpha)


# --- Output -------------------------------------------------------------------------------------------------


def png_bytes(canvas):
    """An 8-bit RGBA PNG; each row filtered with the filter that leaves the smallest sum (the usual heuristic)."""
    w, h, d = canvas.width, canvas.height, canvas.data
    stride = w * 4
    raw = bytearray()
    previous = bytes(stride)
    for y in range(h):
        row = bytes(d[y * stride:(y + 1) * stride])
        sub = bytes((row[i] - (row[i - 4] if i >= 4 else 0)) & 255 for i in range(stride))
        up = bytes((row[i] - previous[i]) & 255 for i in range(stride))
        candidates = [(0, row), (1, sub), (2, up)]
        kind, data = min(candidates, key=lambda c: sum(b if b < 128 else 256 - b for b in c[1]))
        raw.append(kind)
        raw += data
        previous = row

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def write_atlas(folder, name, frames, pivot=None):
    """Writes <name>.png (the frames side by side) and <name>.json; a single frame is named `name`."""
    width = sum(f.width for f in frames)
    height = max(f.height for f in frames)
    sheet = Canvas(width, height)
    entries = []
    x = 0
    for i, frame in enumerate(frames):
        sheet.paste(frame, x, 0)
        entry = {"name": name if len(frames) == 1 else "%s_%02d" % (name, i), "rect": [x, 0, frame.width, frame.height]}
        if pivot:
            entry["pivot"] = list(pivot)
        entries.append(entry)
        x += frame.width
    folder.mkdir(parents=True, exist_ok=True)
    (folder / (name + ".png")).write_bytes(png_bytes(sheet))
    index = {"image": name + ".png", "size": [width, height], "frames": entries}
    (folder / (name + ".json")).write_text(json.dumps(index, indent=1) + "\n")
    return folder / (name + ".png")


# --- The sky and the skylines -------------------------------------------------------------------------------


def paint_sky():
    # 4200 x 2000 level units in a layer drawn at 0.8, so about 3.2 screen pixels to a picture pixel: a smooth
    # picture needs no more.
    c = Canvas(1050, 500)
    c.vgradient(0, 0, c.width, c.height, SKY)
    sx, sy = SUN[0] * c.width, SUN[1] * c.height
    c.glow(sx, sy, 300, with_alpha("#FFB070", 110), 1.6)
    c.glow(sx, sy, 80, with_alpha("#FFE6B0", 190), 1.4)
    c.disc(sx, sy, 18, hex_color("#FFF1CF"))
    rng = random.Random(11)
    for _ in range(140):  # a few first stars where the sky is darkest
        x, y = rng.uniform(0, c.width), rng.uniform(0, c.height * 0.4)
        c.blend(int(x), int(y), with_alpha("#FFFFFF", int(40 + 100 * (1 - y / (c.height * 0.4)))))
    for y0, thickness, tint in ((0.47, 7, "#E07A78"), (0.53, 5, "#FFB38A"), (0.40, 6, "#B0568A")):
        # long thin clouds lit from below
        y = y0 * c.height
        x = rng.uniform(-80, 160)
        while x < c.width:
            length = rng.uniform(120, 320)
            c.line(x, y + rng.uniform(-16, 16), x + length, y + rng.uniform(-16, 16), thickness, with_alpha(tint, 45))
            x += length + rng.uniform(60, 240)
    # The far skylines stand on the sky layer with their feet at CITY_FLOOR of the picture's height: below
    # them the town goes on, dark and hazy with a few lights, so no sunset shows under the buildings.
    floor = CITY_FLOOR * c.height
    c.vgradient(0, floor - 2, c.width, c.height, [(0, FAR_SILHOUETTE), (0.3, "#1E1634"), (1, "#100C1C")])
    for _ in range(900):
        x, y = rng.uniform(0, c.width), rng.uniform(floor + 2, c.height)
        fade = 1 - (y - floor) / (c.height - floor)
        c.blend(int(x), int(y), with_alpha(rng.choice(LIT_WINDOW), int(60 + 120 * fade)))
    return c


def skyline(width, height, seed, body, haze, window_chance, min_w, max_w, min_h, max_h, lit_scale=1.0):
    """Building silhouettes along the bottom, none crossing the picture's sides (so copies sit side by side)."""
    c = Canvas(width, height)
    rng = random.Random(seed)
    x = 2
    while x < width - min_w:
        w = min(rng.randint(min_w, max_w), width - 2 - x)
        h = rng.randint(min_h, max_h)
        top = height - h
        c.rect(x, top, x + w, height, hex_color(body))
        if rng.random() < 0.35:  # a stepped top
            inset = max(2, w // 4)
            c.rect(x + inset, top - h // 8, x + w - inset, top, hex_color(body))
        if rng.random() < 0.3:  # a mast
            c.rect(x + w // 2, top - h // 6 - h // 8, x + w // 2 + 1, top, hex_color(body))
        c.rect(x, top, x + w, top + 1, with_alpha(RIM, 90))
        for wy in range(top + 4, height - 3, 5):
            for wx in range(x + 2, x + w - 2, 4):
                if rng.random() < window_chance:
                    c.rect(wx, wy, wx + 2, wy + 2, with_alpha(rng.choice(LIT_WINDOW), int(150 * lit_scale)))
        x += w + rng.randint(1, 6)
    c.shade_rows(0, height, hex_color(haze), 0.0, 0.35)
    return c


def paint_skyline_far():
    # 800 x 320 units, repeated along the sky layer.
    return skyline(400, 160, 21, FAR_SILHOUETTE, FAR_HAZE, 0.05, 18, 46, 50, 150, 0.7)


def paint_mid_tower():
    # 360 x 900 units: one tower of the middle skyline with setbacks, a crown and a lit window grid.
    c = Canvas(180, 450)
    rng = random.Random(31)
    body, shade = hex_color(MID_SILHOUETTE), hex_color(MID_SHADE)
    c.rect(20, 70, 160, 450, body)
    c.rect(40, 40, 140, 70, body)
    c.rect(62, 18, 118, 40, body)
    c.rect(88, 0, 92, 18, body)
    c.disc(90, 2, 2.2, hex_color("#FF5A4A"))
    c.rect(120, 70, 160, 450, shade)  # the side away from the sun
    for top, x0, x1 in ((70, 20, 160), (40, 40, 140), (18, 62, 118)):
        c.rect(x0, top, x1, top + 2, with_alpha(RIM, 170))
    for y in range(84, 440, 10):
        for x in range(28, 154, 9):
            r = rng.random()
            color = rng.choice(LIT_WINDOW) if r < 0.28 else COOL_WINDOW if r < 0.33 else DARK_WINDOW
            alpha = 230 if r < 0.33 else 200
            c.rect(x, y, x + 5, y + 6, with_alpha(color, alpha if x < 118 else alpha - 60))
    c.shade_rows(250, 450, hex_color("#1A1430"), 0.0, 0.45)
    return c


# --- The street buildings -----------------------------------------------------------------------------------


def window_grid(c, x0, y0, x1, y1, cell_w, cell_h, win_w, win_h, rng, lit=0.3, frame=None, dim=0.7):
    """Windows in rows and columns centred across x0..x1: lit ones glow, dark ones fade into the wall's shadow
    further down (by up to `dim`)."""
    columns = max(1, int((x1 - x0 - win_w) // cell_w) + 1)
    left = x0 + ((x1 - x0) - ((columns - 1) * cell_w + win_w)) / 2
    rows = max(1, int((y1 - y0 - win_h) // cell_h) + 1)
    for row in range(rows):
        y = int(y0 + row * cell_h)
        shadow = dim * (y - y0) / max(1, y1 - y0)
        for col in range(columns):
            x = int(left + col * cell_w)
            if frame:
                c.rect(x - 1, y - 1, x + win_w + 1, y + win_h + 1, mix(frame, "#0C0912", shadow))
            if rng.random() < lit:
                c.rect(x, y, x + win_w, y + win_h, hex_color(rng.choice(LIT_WINDOW)))
                c.rect(x, y + win_h - 2, x + win_w, y + win_h, with_alpha("#B86A3A", 200))
            else:
                top, bottom = mix("#2E2A4E", "#0C0912", shadow), mix(DARK_WINDOW, "#0C0912", shadow)
                c.vgradient(x, y, x + win_w, y + win_h, [(0, top), (1, bottom)])
                c.rect(x, y, x + win_w, y + 1, with_alpha("#8A6A9A", int(120 * (1 - shadow))))


def paint_brick():
    # 1000 x 800 (and 800 x 740) units: at half resolution, pixel for pixel at the game's zoom.
    c = Canvas(500, 400)
    rng = random.Random(41)
    c.rect(0, 0, c.width, c.height, hex_color("#3A2126"))  # mortar
    for row, y in enumerate(range(0, c.height, 6)):
        offset = 0 if row % 2 == 0 else 6
        for x in range(-offset, c.width, 12):
            shade = rng.uniform(-0.08, 0.08)
            base = mix("#6A3430", "#7A4034", 0.5 + shade * 4)
            c.rect(x + 1, y + 1, x + 12, y + 6, base)
    c.rect(0, 0, c.width, 10, hex_color("#4E2E34"))  # cornice
    c.rect(0, 0, c.width, 2, with_alpha(RIM, 200))
    c.rect(0, 10, c.width, 12, hex_color("#2A1820"))
    c.shade_rows(120, c.height, hex_color("#120C16"), 0.0, 0.75)
    window_grid(c, 10, 34, c.width - 10, c.height - 20, 48, 52, 26, 32, rng, 0.3, frame="#2B1A22")
    return c


def paint_glass():
    # 600 x 900 units: a curtain wall reflecting the dusk.
    c = Canvas(300, 450)
    rng = random.Random(43)
    c.vgradient(0, 0, c.width, c.height, [(0, "#7A4C86"), (0.35, "#3E3068"), (1, "#171430")])
    for x in range(0, c.width, 20):
        c.rect(x, 0, x + 2, c.height, hex_color("#15122A"))
    for i in range(4):  # the sun's streaks on the glass
        x = 40 + i * 70
        c.line(x, 0, x + 60, 140, 10, with_alpha("#FFB48A", 40))
    c.shade_rows(150, c.height, hex_color("#0E0B1A"), 0.0, 0.6)
    for y in range(0, c.height, 24):
        c.rect(0, y, c.width, y + 3, hex_color("#15122A"))
        for x in range(2, c.width, 20):
            if rng.random() < 0.12:
                c.rect(x + 1, y + 4, x + 17, y + 23, with_alpha(rng.choice(LIT_WINDOW), 120))
    c.rect(0, 0, c.width, 3, with_alpha(RIM, 220))
    return c


def paint_concrete():
    # 600 x 800 units: panels with bands of windows.
    c = Canvas(300, 400)
    rng = random.Random(47)
    c.rect(0, 0, c.width, c.height, hex_color("#4A4058"))
    for y in range(0, c.height, 40):
        c.rect(0, y, c.width, y + 1, hex_color("#3A3246"))
        for x in range(0, c.width, 50):
            c.rect(x, y, x + 1, y + 40, hex_color("#3E3650"))
    c.rect(0, 0, c.width, 2, with_alpha(RIM, 200))
    c.shade_rows(100, c.height, hex_color("#100C18"), 0.0, 0.75)
    window_grid(c, 6, 14, c.width - 6, c.height - 10, 25, 40, 18, 16, rng, 0.28, frame="#342C40")
    return c


def paint_ramp_building():
    # 300 x 900 units under the ramp: its top falls 60 units (30 pixels) from left to right.
    c = Canvas(150, 450)
    rng = random.Random(53)
    c.rect(0, 0, c.width, c.height, hex_color("#463650"))
    for x in range(0, c.width, 6):  # corrugated cladding
        c.rect(x, 0, x + 2, c.height, hex_color("#3C2E46"))
    c.shade_rows(100, c.height, hex_color("#100C18"), 0.0, 0.75)
    window_grid(c, 8, 50, c.width - 8, c.height - 10, 34, 44, 20, 24, rng, 0.3, frame="#30253A")
    c.clear_above(lambda x: 30.0 * x / c.width)
    for x in range(c.width):  # the sun along the sloping edge
        top = 30.0 * (x + 0.5) / c.width
        c.blend(x, int(top), with_alpha(RIM, 220))
        c.blend(x, int(top) + 1, with_alpha(RIM, 120))
    return c


def paint_parapet():
    # 600 x 24 units: the low wall round a standard roof.
    c = Canvas(300, 12)
    c.vgradient(0, 0, c.width, c.height, [(0, "#6E5A72"), (1, "#3A2E44")])
    c.rect(0, 0, c.width, 2, hex_color(RIM))
    for x in range(0, c.width, 30):
        c.rect(x, 2, x + 1, c.height, hex_color("#2E2438"))
    return c


def paint_vent(width, height, seed):
    c = Canvas(width, height)
    rng = random.Random(seed)
    body = hex_color("#5A4C64")
    c.rect(2, height * 0.25, width - 2, height, body)
    c.rect(0, height * 0.15, width, height * 0.3, hex_color("#6C5C74"))
    c.rect(0, height * 0.15, width, height * 0.15 + 1, with_alpha(RIM, 230))
    for y in range(int(height * 0.38), height - 3, 4):
        c.rect(5, y, width - 5, y + 2, hex_color("#2C2236"))
    c.rect(width - 6, height * 0.3, width - 2, height, hex_color("#463A52"))
    if rng.random() < 2:  # a pipe on top
        c.rect(width * 0.3, 0, width * 0.3 + 4, height * 0.15, body)
    return c


def paint_tower_legs():
    # 140 x 120 units: the tank's timber legs and braces.
    c = Canvas(140, 120)
    wood = hex_color("#3A2A2E")
    for x in (8, 44, 92, 128):
        c.rect(x - 3, 0, x + 3, 120, wood)
    for y in (10, 60):
        c.line(8, y, 128, y + 50, 3, wood)
        c.line(128, y, 8, y + 50, 3, wood)
    c.rect(0, 0, 140, 6, hex_color("#4A3436"))
    c.rect(0, 0, 140, 1, with_alpha(RIM, 160))
    return c


def paint_tower_tank():
    # 160 x 150 units: a wooden tank with iron hoops and a cone roof.
    c = Canvas(160, 150)
    c.polygon([(80, 0), (160, 42), (0, 42)], hex_color("#4C343C"))
    c.line(80, 0, 0, 42, 2, with_alpha(RIM, 200))
    c.rect(8, 42, 152, 150, hex_color("#5A3C38"))
    for x in range(8, 152, 8):
        c.rect(x, 42, x + 1, 150, hex_color("#4A302E"))
    for y in (62, 96, 130):
        c.rect(8, y, 152, y + 3, hex_color("#2A1E24"))
    c.rect(110, 42, 152, 150, with_alpha("#1E1424", 110))
    c.rect(8, 42, 12, 150, with_alpha(RIM, 110))
    return c


def paint_antenna():
    # 30 x 180 units: a mast with a warning light.
    c = Canvas(30, 180)
    steel = hex_color("#3E3450")
    c.rect(13, 8, 17, 180, steel)
    for y in range(30, 180, 28):
        c.line(15, y, 4, y + 14, 1.5, steel)
        c.line(15, y, 26, y + 14, 1.5, steel)
    c.rect(13, 8, 14, 180, with_alpha(RIM, 150))
    c.glow(15, 6, 8, with_alpha("#FF4A3A", 150), 1.5)
    c.disc(15, 6, 3, hex_color("#FF6A52"))
    return c


def paint_ferry_deck():
    # 400 x 40 units: the steel deck a crane swings between two roofs, a girder with a lit hazard edge.
    c = Canvas(200, 20)
    steel = hex_color("#4A3E58")
    c.vgradient(0, 0, c.width, 6, [(0, "#7A6684"), (1, "#4E4060")])  # the deck plate, lit from above
    c.rect(0, 0, c.width, 1, with_alpha(RIM, 230))
    c.rect(0, 6, c.width, 8, hex_color("#2A2236"))
    c.rect(0, 17, c.width, 20, steel)  # the lower chord
    for x in range(0, c.width, 16):  # the truss between the chords
        c.line(x, 8, x + 8, 17, 1.6, steel)
        c.line(x + 8, 17, x + 16, 8, 1.6, steel)
    for x in range(4, c.width, 12):  # rivets catching the light
        c.blend(x, 3, with_alpha("#C9A48A", 200))
    for x0 in (0, c.width - 14):  # hazard stripes at the ends
        for i in range(0, 14, 4):
            c.polygon([(x0 + i, 0), (x0 + i + 2, 0), (x0 + i + 4, 6), (x0 + i + 2, 6)], hex_color("#E8B040"))
    c.shade_rows(8, c.height, hex_color("#120C16"), 0.1, 0.5)
    return c


def bird_frame(width, height, wing, bob=0.0, flying=False):
    """A dusk bird in silhouette, facing right: `wing` from -1 (down) to 1 (up), `bob` lowers the head."""
    c = Canvas(width, height)
    body = hex_color("#1C1428")
    sx, sy = width / 40.0, height / 30.0
    cx, cy = 20 * sx, (15 if flying else 19) * sy
    # the body: an oval leaning forward
    for y in range(height):
        for x in range(width):
            dx, dy = (x + 0.5 - cx) / (9 * sx), (y + 0.5 - cy) / (5.5 * sy)
            d = math.hypot(dx, dy)
            if d < 1:
                c.blend(x, y, body, min(1.0, (1 - d) * 6))
    hx, hy = cx + 8 * sx, cy - (4 - 3 * bob) * sy
    c.disc(hx, hy, 3.6 * sx, body)
    c.polygon([(hx + 3 * sx, hy - 0.5 * sy), (hx + 6.5 * sx, hy + 0.8 * sy), (hx + 3 * sx, hy + 1.6 * sy)],
              hex_color("#3A2A30"))  # the beak
    c.polygon([(cx - 8 * sx, cy - 1 * sy), (cx - 17 * sx, cy - 3 * sy), (cx - 16 * sx, cy + 2 * sy)], body)  # tail
    c.blend(int(hx + 1 * sx), int(hy - 1 * sy), with_alpha("#F2C890", 230))  # the eye
    c.line(cx - 4 * sx, cy - 4.6 * sy, cx + 6 * sx, cy - 5.2 * sy, 1, with_alpha(RIM, 150))  # sun on the back
    if flying:
        tip_y = cy - wing * 13 * sy
        c.polygon([(cx - 5 * sx, cy - 1 * sy), (cx + 4 * sx, cy - 1 * sy), (cx - 4 * sx, tip_y)], body)
        c.line(cx + 4 * sx, cy - 1 * sy, cx - 4 * sx, tip_y, 1, with_alpha(RIM, 120 if wing > 0 else 60))
    else:
        c.polygon([(cx - 6 * sx, cy - 2 * sy), (cx + 4 * sx, cy - 3 * sy), (cx - 2 * sx, cy + 2 * sy)],
                  hex_color("#2A1E38"))  # the folded wing
        for lx in (cx - 1 * sx, cx + 2 * sx):  # legs on the tank's rim
            c.line(lx, cy + 5 * sy, lx, height, 1, hex_color("#3A2A30"))
    return c


def trick_glow_frame(size, phase):
    """The trick area's marker: a ring of light that breathes, with motes circling it."""
    c = Canvas(size, size)
    cx = cy = size / 2
    pulse = 0.5 + 0.5 * math.sin(phase * 2 * math.pi)
    c.glow(cx, cy, size * 0.5, with_alpha("#FF9A5A", int(50 + 50 * pulse)), 1.8)
    c.ring(cx, cy, size * (0.36 + 0.02 * pulse), 3, with_alpha("#FFC27A", int(150 + 80 * pulse)))
    c.ring(cx, cy, size * 0.30, 1.5, with_alpha("#FFE6B0", 110))
    for i in range(6):
        a = 2 * math.pi * (i / 6 + phase / 6)
        r = size * 0.36
        c.glow(cx + math.cos(a) * r, cy + math.sin(a) * r, size * 0.06, with_alpha("#FFF4D8", 230), 1.2)
    return c


def trick_burst_frame(size, t, seed):
    """The trick performed: the ring flies apart in warm sparks."""
    c = Canvas(size, size)
    rng = random.Random(seed)
    cx = cy = size / 2
    fade = (1 - t) ** 1.2
    c.glow(cx, cy, size * (0.2 + 0.3 * t), with_alpha("#FFD08A", int(200 * fade)), 1.3)
    c.ring(cx, cy, size * (0.28 + 0.2 * t), 2 + 4 * (1 - t), with_alpha("#FFE6B0", int(240 * fade)))
    for i in range(14):
        a = 2 * math.pi * i / 14 + rng.uniform(-0.15, 0.15)
        r0, r1 = size * (0.2 + 0.26 * t), size * (0.26 + 0.22 * t)
        c.line(cx + math.cos(a) * r0, cy + math.sin(a) * r0, cx + math.cos(a) * r1, cy + math.sin(a) * r1, 2,
               with_alpha(rng.choice(LIT_WINDOW), int(240 * fade)))
    return c


def icon_base(size):
    """A round badge in the dusk colours, the ground every trick icon and the lock stand on."""
    c = Canvas(size, size)
    cx = cy = size / 2
    c.disc(cx, cy, size / 2 - 1, hex_color("#2A2038"))
    c.ring(cx, cy, size / 2 - 2.5, 2.5, hex_color(RIM))
    return c


def tumble_icon(size):
    """A figure curled in a somersault in the air, an arc of motion round it."""
    c = icon_base(size)
    cx = cy = size / 2
    ink = hex_color("#FFE3B0")
    for i in range(10):  # the arc of the tumble, fading behind
        a0, a1 = math.pi * (0.9 + i * 0.12), math.pi * (0.9 + (i + 1) * 0.12)
        r = size * 0.33
        c.line(cx + math.cos(a0) * r, cy + math.sin(a0) * r, cx + math.cos(a1) * r, cy + math.sin(a1) * r, 2.2,
               with_alpha("#FFB25A", 60 + 18 * i))
    c.disc(cx + size * 0.06, cy - size * 0.12, size * 0.07, ink)  # head, tucked
    c.line(cx + size * 0.02, cy - size * 0.04, cx - size * 0.1, cy + size * 0.08, 3, ink)  # back
    c.line(cx - size * 0.1, cy + size * 0.08, cx + size * 0.06, cy + size * 0.14, 3, ink)  # thigh
    c.line(cx + size * 0.06, cy + size * 0.14, cx + size * 0.02, cy + size * 0.02, 3, ink)  # shin
    c.line(cx + size * 0.0, cy - size * 0.02, cx + size * 0.1, cy + size * 0.06, 2.5, ink)  # arms at the knees
    return c


def vault_icon(size):
    """A figure spinning flat over a low wall, a spiral of motion above it."""
    c = icon_base(size)
    cx = cy = size / 2
    ink = hex_color("#FFE3B0")
    c.rect(cx - size * 0.22, cy + size * 0.16, cx + size * 0.22, cy + size * 0.26, hex_color("#8A6A9A"))  # the wall
    c.rect(cx - size * 0.22, cy + size * 0.16, cx + size * 0.22, cy + size * 0.17, hex_color(RIM))
    c.line(cx - size * 0.2, cy - size * 0.02, cx + size * 0.14, cy - size * 0.02, 3, ink)  # the body, flat
    c.disc(cx + size * 0.2, cy - size * 0.04, size * 0.06, ink)
    c.line(cx + size * 0.02, cy - size * 0.02, cx + size * 0.0, cy + size * 0.15, 2.5, ink)  # the hand on the wall
    c.line(cx - size * 0.2, cy - size * 0.02, cx - size * 0.3, cy - size * 0.1, 2.5, ink)  # legs swung up
    for i in range(12):  # the spin
        a0, a1 = -math.pi * (0.1 + i * 0.15), -math.pi * (0.1 + (i + 1) * 0.15)
        rx, ry = size * 0.26, size * 0.09
        oy = cy - size * 0.2
        c.line(cx + math.cos(a0) * rx, oy + math.sin(a0) * ry, cx + math.cos(a1) * rx, oy + math.sin(a1) * ry, 2,
               with_alpha("#FFB25A", 60 + 15 * i))
    return c


def lock_icon(size):
    """A trick not owned yet: a padlock."""
    c = icon_base(size)
    cx = cy = size / 2
    c.ring(cx, cy - size * 0.06, size * 0.14, 4, hex_color("#B8A2C4"))
    c.rect(cx - size * 0.22, cy - size * 0.02, cx + size * 0.22, cy + size * 0.26, hex_color("#D8A050"))
    c.rect(cx - size * 0.22, cy - size * 0.02, cx + size * 0.22, cy, hex_color("#FFE0A0"))
    c.disc(cx, cy + size * 0.1, size * 0.05, hex_color("#2A2038"))
    c.rect(cx - size * 0.015, cy + size * 0.1, cx + size * 0.015, cy + size * 0.19, hex_color("#2A2038"))
    return c


# --- Items --------------------------------------------------------------------------------------------------


def coin_frame(size, turn):
    """A gold coin seen turning: `turn` from 0 to 1 is a whole turn."""
    c = Canvas(size, size)
    cx = cy = size / 2
    r = size / 2 - 2
    squash = abs(math.cos(turn * math.pi))
    w = max(1.5, r * squash)
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - cx) / w, (y + 0.5 - cy) / r
            d = math.hypot(dx, dy)
            if d <= 1.0:
                edge = d > 0.78
                color = mix("#B8771E", "#8E5614", 0.5) if edge else mix("#FFD65A", "#F5B532", (y / size))
                c.blend(x, y, color, min(1.0, (1.0 - d) * r + 0.5))
    if squash > 0.35:
        c.line(cx - w * 0.25, cy - r * 0.45, cx - w * 0.25, cy + r * 0.45, max(1.0, w * 0.18), hex_color("#FFF0B0"))
    c.glow(cx - w * 0.3, cy - r * 0.4, r * 0.5, with_alpha("#FFFFFF", 110), 2)
    return c


def burst_frame(size, t, core, spark, rays, seed):
    """A burst of light and sparks: t from 0 (start) to 1 (gone)."""
    c = Canvas(size, size)
    cx = cy = size / 2
    fade = int(255 * (1 - t) ** 1.2)
    c.glow(cx, cy, size * (0.2 + 0.3 * t), with_alpha(core, fade), 1.3)
    rng = random.Random(seed)
    for i in range(rays):
        angle = 2 * math.pi * i / rays + rng.uniform(-0.2, 0.2)
        r0, r1 = size * 0.1 + size * 0.35 * t, size * 0.18 + size * 0.3 * t
        c.line(cx + math.cos(angle) * r0, cy + math.sin(angle) * r0, cx + math.cos(angle) * r1,
               cy + math.sin(angle) * r1, 2, with_alpha(spark, fade))
    return c


def star_frame(size, phase):
    """The bonus item: a glowing five-pointed star that swells and shines."""
    c = Canvas(size, size)
    cx = cy = size / 2
    pulse = 0.5 + 0.5 * math.sin(phase * 2 * math.pi)
    c.glow(cx, cy, size * 0.5, with_alpha("#FFB85A", int(90 + 80 * pulse)), 1.8)
    outer, inner = size * (0.36 + 0.04 * pulse), size * 0.16
    spin = phase * 2 * math.pi / 5
    points = []
    for i in range(10):
        a = -math.pi / 2 + spin + i * math.pi / 5
        rr = outer if i % 2 == 0 else inner
        points.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    c.polygon(points, hex_color("#FFCE4A"))
    c.polygon([(cx, cy)] + points[0:3], hex_color("#FFE9A0"))
    c.disc(cx, cy, size * 0.06, hex_color("#FFF7DA"))
    return c


# --- Character effects and particles ------------------------------------------------------------------------


def electric(c, cx, cy, radius, rng, color, bolts, width=1.5):
    for _ in range(bolts):
        angle = rng.uniform(0, 2 * math.pi)
        x, y = cx, cy
        steps = rng.randint(3, 5)
        for s in range(steps):
            r = radius * (s + 1) / steps
            a = angle + rng.uniform(-0.6, 0.6)
            nx, ny = cx + math.cos(a) * r, cy + math.sin(a) * r
            c.line(x, y, nx, ny, width, color)
            x, y = nx, ny


def sparks_frame(size, seed, strength, bolts):
    c = Canvas(size, size)
    rng = random.Random(seed)
    cx = cy = size / 2
    c.glow(cx, cy, size * 0.45, with_alpha("#6FB8FF", int(120 * strength)), 1.6)
    electric(c, cx, cy, size * 0.45, rng, with_alpha("#CFE8FF", int(230 * strength)), bolts)
    c.disc(cx, cy, size * 0.1, with_alpha("#FFFFFF", int(240 * strength)))
    return c


def explosion_frame(size, t, seed):
    c = Canvas(size, size)
    rng = random.Random(seed)
    cx = cy = size / 2
    fade = (1 - t) ** 1.1
    c.glow(cx, cy, size * (0.15 + 0.35 * t ** 0.6), with_alpha("#7FC4FF", int(220 * fade)), 1.2)
    c.ring(cx, cy, size * (0.08 + 0.38 * t ** 0.7), 2 + 3 * (1 - t), with_alpha("#E2F2FF", int(230 * fade)))
    electric(c, cx, cy, size * (0.2 + 0.28 * t), rng, with_alpha("#FFFFFF", int(220 * fade)), 6)
    return c


def flash_frame(size, t):
    c = Canvas(size, size)
    cx = cy = size / 2
    fade = (1 - t) ** 1.3
    c.glow(cx, cy, size * (0.25 + 0.25 * t), with_alpha("#FFFFFF", int(230 * fade)), 1.4)
    c.ring(cx, cy, size * (0.1 + 0.38 * t), 3 + 4 * (1 - t), with_alpha("#8FF0FF", int(220 * fade)))
    c.ring(cx, cy, size * (0.05 + 0.25 * t), 2, with_alpha("#FFFFFF", int(180 * fade)))
    return c


def shard_frame(size, angle):
    """A tumbling shard of glass catching the light."""
    c = Canvas(size, size)
    cx = cy = size / 2
    pts = [(0.0, -0.42), (0.3, 0.1), (-0.05, 0.4), (-0.28, -0.05)]
    ca, sa = math.cos(angle), math.sin(angle)
    poly = [(cx + (x * ca - y * sa) * size, cy + (x * sa + y * ca) * size) for x, y in pts]
    shine = 0.5 + 0.5 * math.cos(angle * 2)
    c.polygon(poly, mix(with_alpha("#9CC8E8", 170), with_alpha("#F2FAFF", 230), shine))
    c.line(poly[0][0], poly[0][1], poly[1][0], poly[1][1], 1, with_alpha("#FFFFFF", 200))
    return c


# --- What is made -------------------------------------------------------------------------------------------


# The level places an image (and a sprite animation) by its top-left corner, the way it places its platforms;
# items, effects and particles sit on their point, at the frame's centre (the default pivot).
TOP_LEFT = (0, 0)


def pictures():
    """(folder, atlas name, frames, pivot) for every atlas."""
    textures = "LevelContent/Textures"
    animations = "LevelContent/Animations"
    effects = "LevelContent/TextureAtlas"
    yield textures, "downtown_sky_dusk", [paint_sky()], TOP_LEFT
    yield textures, "skyline_far", [paint_skyline_far()], TOP_LEFT
    yield textures, "skyline_mid_tower", [paint_mid_tower()], TOP_LEFT
    yield textures, "downtown_facade_brick", [paint_brick()], TOP_LEFT
    yield textures, "downtown_facade_glass", [paint_glass()], TOP_LEFT
    yield textures, "downtown_facade_concrete", [paint_concrete()], TOP_LEFT
    yield textures, "downtown_ramp_roof", [paint_ramp_building()], TOP_LEFT
    yield textures, "roof_parapet", [paint_parapet()], TOP_LEFT
    yield textures, "downtown_roof_vent", [paint_vent(64, 48, 61)], TOP_LEFT
    yield textures, "roof_vent", [paint_vent(40, 30, 62)], TOP_LEFT
    yield textures, "water_tower_legs", [paint_tower_legs()], TOP_LEFT
    yield textures, "water_tower_tank", [paint_tower_tank()], TOP_LEFT
    yield textures, "roof_antenna", [paint_antenna()], TOP_LEFT
    yield textures, "downtown_ferry_deck", [paint_ferry_deck()], TOP_LEFT
    # Birds: one perched (the level's image, pecking and looking round) and one flying off (flapping).
    yield animations, "bird_v0", [bird_frame(40, 30, 0, bob) for bob in (0, 0, 0.3, 1, 1, 0.3, 0, 0)], TOP_LEFT
    yield animations, "bird_v2", [bird_frame(40, 30, math.cos(i * math.pi / 3), 0, True) for i in range(6)], TOP_LEFT
    # Items: the idle loops and the pick-up bursts of coins and bonus items.
    yield animations, "coin_idle", [coin_frame(32, i / 8) for i in range(8)], None
    yield animations, "coin_collect", [burst_frame(48, i / 6, "#FFE08A", "#FFF6C8", 8, 70 + i) for i in range(6)], None
    yield animations, "bonus_idle", [star_frame(48, i / 8) for i in range(8)], None
    yield animations, "bonus_collect", [burst_frame(64, i / 6, "#FFC46A", "#FFFFFF", 10, 80 + i) for i in range(6)], None
    # The trick area: its breathing marker, the burst when the trick is done, and the icons over it.
    yield animations, "trick_idle", [trick_glow_frame(128, i / 12) for i in range(12)], None
    yield animations, "trick_activate", [trick_burst_frame(160, i / 10, 400 + i) for i in range(10)], None
    icons = "LevelContent/Tricks/Icons"
    yield icons, "TRACK_TRICK_JUMPTUMBLE", [tumble_icon(64)], None
    yield icons, "TRACK_TRICK_SPINNINGVAULT", [vault_icon(64)], None
    yield icons, "lock", [lock_icon(64)], None
    # A particle: glass shards thrown from a broken window.
    yield animations, "glass_shard", [shard_frame(16, i * math.pi / 4) for i in range(8)], None
    # The character effects; their frame counts are the ones the effect controller expects.
    yield effects, "antibot_v2", [flash_frame(128, i / 12) for i in range(12)], None
    yield effects, "Hands", [sparks_frame(32, 100 + i, 0.8 + 0.2 * (i % 2), 3) for i in range(8)], None
    yield effects, "Explosive", [explosion_frame(64, i / 16, 200 + i) for i in range(16)], None
    yield effects, "Paralyze", [sparks_frame(32, 300 + i, 1.0 - 0.5 * (i / 10), 4) for i in range(10)], None


def main():
    content = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "content"
    total = 0
    for folder, name, frames, pivot in pictures():
        path = write_atlas(content / folder, name, frames, pivot)
        size = path.stat().st_size
        total += size
        print("%-48s %2d frame%s %7d bytes" % (folder + "/" + name, len(frames), "s" if len(frames) > 1 else " ", size))
    palette = content / "LevelContent" / "palette.json"
    palette.write_text(json.dumps(PALETTE, indent=1) + "\n")
    print("%-48s %7d bytes of pictures in all" % (str(palette.relative_to(content)), total))


if __name__ == "__main__":
    main()
