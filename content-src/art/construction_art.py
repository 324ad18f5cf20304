#!/usr/bin/env python3
"""Paints the construction site's pictures: its day sky, the far and middle layers (building frames and tower
cranes), the site's building fronts, its moving lift, scenery and the chips a struck box throws.

    python3 content-src/art/construction_art.py [CONTENT_DIR]      (default: content)

Uses make_art.py's painter and atlas writer, so the files have the same format and the same run writes the
same bytes. Every atlas is named "construction_..." and goes into content/LevelContent/. README.md beside this
script lists what is made; content-src/levels/construction.py places it.
"""

import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_art import ROOT, Canvas, hex_color, mix, with_alpha, write_atlas  # noqa: E402

# --- The day palette ----------------------------------------------------------------------------------------
# Midday on a building site: a high sun from the left, a clear blue sky paling to haze at the horizon, grey
# concrete, bare steel, and yellow-and-black warning stripes as the only strong colour.
SKY = [(0.00, "#2F6DB5"), (0.30, "#4C8ED0"), (0.50, "#7DB2E2"), (0.62, "#A9CDEB"), (0.75, "#D5E4EE"),
       (1.00, "#E4E8E6")]
SUNLIT = "#FFF6DC"  # the sun on a top edge
HAZE = "#B9CCDA"
FAR_BODY = "#8FA6BA"
MID_BODY = "#6E7F8F"
MID_SHADE = "#56636F"
CONCRETE = "#9A9890"
CONCRETE_DARK = "#7C7A72"
STEEL = "#4E5A66"
STEEL_LIT = "#8796A4"
RUST = "#8A5A3A"
STRIPE_YELLOW = "#F2C230"
STRIPE_BLACK = "#26231E"
SAFETY_ORANGE = "#E8692A"
INTERIOR = "#2E3136"


def stripes(c, x0, y0, x1, y1, period=8):
    """Yellow and black warning stripes, slanting, over the rectangle."""
    c.rect(x0, y0, x1, y1, hex_color(STRIPE_BLACK))
    h = y1 - y0
    for x in range(int(x0) - int(h) - period, int(x1) + period, period):
        points = [(x, y1), (x + period / 2, y1), (x + period / 2 + h, y0), (x + h, y0)]
        clipped = [(min(max(px, x0), x1), py) for px, py in points]
        c.polygon(clipped, hex_color(STRIPE_YELLOW))


def i_beam(c, x0, y0, x1, y1, color, lit):
    """A horizontal steel I-beam: flanges top and bottom, a darker web between."""
    h = y1 - y0
    c.rect(x0, y0, x1, y1, mix(color, "#000000", 0.25))
    c.rect(x0, y0, x1, y0 + max(1, h * 0.25), hex_color(color))
    c.rect(x0, y1 - max(1, h * 0.25), x1, y1, hex_color(color))
    c.rect(x0, y0, x1, y0 + 1, with_alpha(lit, 220))


def column(c, x0, y0, x1, y1, color):
    c.rect(x0, y0, x1, y1, hex_color(color))
    c.rect(x0, y0, x0 + 1, y1, with_alpha(SUNLIT, 90))
    c.rect(x1 - 1, y0, x1, y1, mix(color, "#000000", 0.3))


def crane(c, mast_x, base_y, top_y, jib_left, jib_right, color, width=4):
    """A tower crane: a lattice mast from base_y up to top_y, a jib and a counter-jib, a cab and a hook."""
    col = hex_color(color)
    c.rect(mast_x - width / 2, top_y, mast_x + width / 2, base_y, col)
    step = max(4, width * 2)
    for y in range(int(top_y), int(base_y) - step, step):  # the mast's lattice
        c.line(mast_x - width / 2, y, mast_x + width / 2, y + step, 0.8, with_alpha(HAZE, 160))
    jib_y = top_y
    c.rect(jib_left, jib_y, jib_right, jib_y + max(2, width * 0.6), col)
    c.line(mast_x, jib_y - width * 3, jib_right, jib_y, 1, col)  # the ties from the apex
    c.line(mast_x, jib_y - width * 3, jib_left, jib_y, 1, col)
    c.rect(mast_x - 1, jib_y - width * 3, mast_x + 1, jib_y, col)
    c.rect(jib_left, jib_y, jib_left + width * 2.5, jib_y + width * 1.8, col)  # the counterweight
    c.rect(mast_x + width / 2, jib_y + 2, mast_x + width * 2, jib_y + width * 1.6, col)  # the cab
    hook_x = jib_left + (jib_right - jib_left) * 0.78
    c.line(hook_x, jib_y + 2, hook_x, jib_y + (base_y - top_y) * 0.35, 0.8, col)


# --- The sky and the far layer ------------------------------------------------------------------------------


def paint_sky():
    # 4200 x 2000 units and more, drawn at a fifth of the camera's pace: a smooth picture at a quarter scale.
    c = Canvas(1050, 500)
    c.vgradient(0, 0, c.width, c.height, SKY)
    c.glow(230, 150, 260, with_alpha("#FFFBEA", 90), 1.8)  # the high sun
    c.glow(230, 150, 40, with_alpha("#FFFFFF", 220), 1.2)
    c.disc(230, 150, 12, hex_color("#FFFFF4"))
    rng = random.Random(101)
    for _ in range(18):  # small flat-bottomed fair-weather clouds, drawn large by the layer's scale
        cx, cy = rng.uniform(0, c.width), rng.uniform(60, 300)
        size = rng.uniform(8, 20)
        for i in range(7):
            dx = rng.uniform(-size * 1.5, size * 1.5)
            dy = rng.uniform(-size * 0.5, 0)
            r = size * rng.uniform(0.35, 0.6)
            c.disc(cx + dx, cy + dy - r * 0.3, r, with_alpha("#FFFFFF", 90))
        c.rect(cx - size * 1.6, cy, cx + size * 1.6, cy + 1, with_alpha("#D6E2EC", 70))
    c.shade_rows(330, c.height, hex_color(HAZE), 0.0, 0.5)
    return c


def paint_far_cranes():
    # 800 x 320 units, side by side along the sky layer: hazy blocks and half-built towers with their cranes.
    # Nothing crosses the picture's sides.
    c = Canvas(400, 160)
    rng = random.Random(103)
    body = hex_color(FAR_BODY)
    x = 4
    while x < c.width - 30:
        w = rng.randint(24, 60)
        w = min(w, c.width - 4 - x)
        h = rng.randint(30, 90)
        top = c.height - h
        c.rect(x, top, x + w, c.height, body)
        if rng.random() < 0.5:  # an unfinished top: bare columns over the last floor
            for cx in range(x + 2, x + w - 2, 6):
                c.rect(cx, top - 10, cx + 2, top, body)
        for wy in range(top + 4, c.height - 2, 6):
            c.rect(x + 1, wy, x + w - 1, wy + 1, with_alpha("#A7BACB", 120))  # floor lines
        x += w + rng.randint(4, 14)
    for mast_x, jib in ((70, 90), (250, 110), (350, 60)):
        top = rng.randint(8, 30)
        crane(c, mast_x, c.height, top, max(2, mast_x - jib * 0.35), min(c.width - 2, mast_x + jib), FAR_BODY, 3)
    c.shade_rows(0, c.height, hex_color(HAZE), 0.25, 0.1)
    return c


def paint_mid_frame():
    # 360 x 900 units: a building going up, its concrete floors done to two thirds, bare steel above, and a
    # tower crane standing beside it with its jib over the roof.
    c = Canvas(180, 450)
    rng = random.Random(107)
    body, shade = hex_color(MID_BODY), hex_color(MID_SHADE)
    finished = 250
    c.rect(20, finished, 150, 450, body)
    c.rect(118, finished, 150, 450, shade)
    for y in range(finished + 8, 446, 14):  # floors with dark window bands
        c.rect(24, y, 146, y + 5, with_alpha("#3E4852", 220))
        c.rect(20, y + 11, 150, y + 12, with_alpha(SUNLIT, 60))
    for y in range(120, finished, 26):  # the steel frame above: floor beams and columns
        c.rect(20, y, 150, y + 3, body)
    for x in range(20, 151, 26):
        c.rect(x, 120, x + 3, finished, body)
    for y in range(120, finished - 26, 52):  # bracing
        c.line(20, y, 46, y + 26, 1.2, body)
    c.rect(20, 120, 150, 121, with_alpha(SUNLIT, 140))
    crane(c, 162, 450, 34, 110, 178, MID_BODY, 5)
    c.rect(100, 34, 178, 38, body)  # the jib reaching over the frame
    c.line(120, 38, 120, 100, 1, body)  # a load on the hook
    c.rect(110, 100, 132, 106, hex_color(RUST))
    c.shade_rows(300, 450, hex_color("#44505A"), 0.0, 0.4)
    for _ in range(10):  # lights of the site
        c.blend(rng.randint(24, 146), rng.randint(finished, 440), with_alpha("#FFE08A", 200))
    return c


# --- The street: the site's buildings -----------------------------------------------------------------------


def paint_concrete():
    # 600 x 800 units (stretched to each building): cast concrete in formwork panels with tie holes, a slab
    # edge every floor, a few openings still without windows.
    c = Canvas(300, 400)
    rng = random.Random(111)
    c.rect(0, 0, c.width, c.height, hex_color(CONCRETE))
    for y in range(0, c.height, 30):
        for x in range(0, c.width, 60):
            c.rect(x, y, x + 60, y + 30, mix(CONCRETE, CONCRETE_DARK, rng.uniform(0, 0.5)))
            c.rect(x, y, x + 60, y + 1, hex_color(CONCRETE_DARK))
            c.rect(x, y, x + 1, y + 30, hex_color(CONCRETE_DARK))
            for tx in (15, 45):
                for ty in (8, 22):
                    c.blend(x + tx, y + ty, hex_color("#5A5852"))
    for y in range(0, c.height, 60):  # slab edges
        c.rect(0, y, c.width, y + 5, hex_color("#B0ADA4"))
        c.rect(0, y + 5, c.width, y + 6, hex_color("#6A6862"))
    for y in range(16, c.height - 40, 60):  # openings
        for x in range(18, c.width - 40, 70):
            if rng.random() < 0.7:
                c.vgradient(x, y, x + 34, y + 32, [(0, INTERIOR), (1, "#1C1E22")])
    c.rect(0, 0, c.width, 2, hex_color(SUNLIT))
    c.shade_rows(120, c.height, hex_color("#3A3C40"), 0.0, 0.55)
    return c


def paint_scaffold():
    # 600 x 800 units: brick going up behind scaffolding: tubes, boards at every lift, a green debris net.
    c = Canvas(300, 400)
    rng = random.Random(113)
    for row, y in enumerate(range(0, c.height, 5)):  # the brick behind
        offset = 0 if row % 2 == 0 else 5
        for x in range(-offset, c.width, 10):
            c.rect(x, y, x + 10, y + 5, mix("#9A5A44", "#7E4636", rng.uniform(0, 1)))
            c.rect(x, y, x + 10, y + 1, hex_color("#6E6258"))
    c.rect(0, 0, c.width, c.height, with_alpha("#3E7A4A", 70))  # the net
    for y in range(0, c.height, 3):
        c.rect(0, y, c.width, y + 1, with_alpha("#2C5A36", 40))
    tube = hex_color("#A8B0B8")
    for x in range(6, c.width, 48):  # standards
        c.rect(x, 0, x + 3, c.height, tube)
        c.rect(x, 0, x + 1, c.height, with_alpha(SUNLIT, 160))
    for y in range(14, c.height, 50):  # ledgers and boards
        c.rect(0, y, c.width, y + 2, tube)
        c.rect(0, y + 2, c.width, y + 6, hex_color("#B08A52"))
        c.rect(0, y + 6, c.width, y + 7, hex_color("#6A5232"))
    for x in range(6, c.width - 48, 96):  # the diagonal braces
        for y in range(14, c.height - 50, 100):
            c.line(x + 2, y + 6, x + 50, y + 56, 1.5, tube)
    c.rect(0, 0, c.width, 6, hex_color("#B08A52"))  # the top board, with a toe board striped
    stripes(c, 0, 6, c.width, 10, 10)
    c.rect(0, 0, c.width, 1, hex_color(SUNLIT))
    c.shade_rows(140, c.height, hex_color("#2E2C2A"), 0.0, 0.55)
    return c


def paint_girders():
    # 600 x 800 units: a bare steel frame, floors open to the sky, bracing, a stair of light on each floor.
    c = Canvas(300, 400)
    c.vgradient(0, 0, c.width, c.height, [(0, "#3C4148"), (1, "#1E2024")])  # the inside, in shade
    for y in range(0, c.height, 50):
        c.rect(0, y + 44, c.width, y + 50, hex_color("#6E6C66"))  # the concrete deck of each floor
    for x in range(0, c.width, 75):
        for y in range(0, c.height, 50):
            c.line(x + 6, y + 44, x + 69, y + 6, 2, hex_color(RUST))  # cross bracing
            c.line(x + 6, y + 6, x + 69, y + 44, 2, hex_color(RUST))
    for x in range(0, c.width, 75):
        column(c, x, 0, x + 8, c.height, STEEL)
    for y in range(0, c.height, 50):
        i_beam(c, 0, y, c.width, y + 7, STEEL, STEEL_LIT)
    c.rect(0, 0, c.width, 2, hex_color(SUNLIT))
    c.shade_rows(150, c.height, hex_color("#16181C"), 0.0, 0.5)
    return c


def paint_ramp():
    # 300 x 900 units under a ramp: a half-built car-park ramp whose top falls 60 units (30 pixels) across it.
    c = Canvas(150, 450)
    c.rect(0, 0, c.width, c.height, hex_color(CONCRETE))
    for y in range(40, c.height, 40):
        c.rect(0, y, c.width, y + 6, hex_color("#B0ADA4"))
        c.rect(0, y + 6, c.width, y + 22, hex_color(INTERIOR))
    for x in (10, 70, 130):
        column(c, x, 30, x + 10, c.height, CONCRETE_DARK)
    c.shade_rows(100, c.height, hex_color("#3A3C40"), 0.0, 0.55)
    c.clear_above(lambda x: 30.0 * x / c.width)
    for x in range(c.width):
        top = 30.0 * (x + 0.5) / c.width
        c.rect(x, int(top), x + 1, int(top) + 4, hex_color("#6A6862"))  # the ramp's slab
        c.blend(x, int(top), hex_color(SUNLIT))
    stripes(c, 0, 28, 12, 34, 6)
    return c


def paint_slab_edge():
    # 600 x 24 units: the open edge of a poured floor, painted in warning stripes.
    c = Canvas(300, 12)
    c.rect(0, 0, c.width, 4, hex_color("#B8B4AA"))
    stripes(c, 0, 4, c.width, 12, 12)
    c.rect(0, 0, c.width, 1, hex_color(SUNLIT))
    return c


def paint_floor():
    # 600 x 800 units, the standard floor's building: a concrete frame with open bays and props under each slab.
    c = Canvas(300, 400)
    c.rect(0, 0, c.width, c.height, hex_color(INTERIOR))
    for y in range(0, c.height, 50):
        c.rect(0, y, c.width, y + 8, hex_color("#A8A59C"))
        c.rect(0, y + 8, c.width, y + 9, hex_color("#5E5C56"))
        for x in range(20, c.width, 40):  # the props holding up the fresh slab
            c.rect(x, y + 9, x + 2, y + 50, with_alpha("#C8A040", 200))
    for x in (0, 146, 292):
        column(c, x, 0, x + 8, c.height, CONCRETE)
    c.rect(0, 0, c.width, 1, hex_color(SUNLIT))
    c.shade_rows(120, c.height, hex_color("#141518"), 0.0, 0.5)
    return c


def paint_lift_deck():
    # 400 x 40 units: the lift's steel platform, a checker-plate deck over a girder, striped ends.
    c = Canvas(200, 20)
    c.vgradient(0, 0, c.width, 6, [(0, "#A8B4BE"), (1, "#6E7A86")])
    for x in range(0, c.width, 4):
        c.blend(x, 3, with_alpha("#D8E0E6", 160))
    i_beam(c, 0, 6, c.width, 20, STEEL, STEEL_LIT)
    stripes(c, 0, 0, 16, 6, 4)
    stripes(c, c.width - 16, 0, c.width, 6, 4)
    c.rect(0, 0, c.width, 1, hex_color(SUNLIT))
    return c


def paint_lift_cables():
    # 400 x 1000 units above the deck: the crane's cable from out of sight down to the hook block, four slings
    # from the hook to the deck's corners; the deck hangs from them as it travels.
    c = Canvas(100, 250)
    cable = hex_color("#3A3E44")
    for x in (4, 96):
        c.line(x, 250, 50, 147, 1.2, cable)
    c.line(50, 0, 50, 145, 1.5, cable)
    c.polygon([(42, 136), (58, 136), (56, 146), (44, 146)], hex_color(SAFETY_ORANGE))  # the hook block
    c.ring(50, 149, 3, 1.4, hex_color("#4A4E54"))
    return c


def paint_site_light():
    # 30 x 180 units: a floodlight mast.
    c = Canvas(30, 180)
    c.rect(13, 20, 17, 180, hex_color(STEEL))
    c.rect(13, 20, 14, 180, with_alpha(SUNLIT, 150))
    c.rect(2, 6, 28, 20, hex_color("#3A3F46"))
    c.rect(4, 8, 26, 16, hex_color("#EEF2D8"))
    stripes(c, 10, 160, 20, 180, 5)
    return c


def paint_cabin():
    # 160 x 110 units: a site cabin on blocks, its window and door, a striped skirt.
    c = Canvas(160, 110)
    c.rect(4, 10, 156, 100, hex_color("#D9D4C4"))
    for x in range(4, 156, 8):
        c.rect(x, 10, x + 1, 100, hex_color("#B8B2A2"))
    c.rect(0, 4, 160, 12, hex_color("#5E6670"))
    c.rect(0, 4, 160, 5, hex_color(SUNLIT))
    c.rect(20, 32, 70, 62, hex_color("#4E7090"))
    c.line(22, 34, 44, 60, 3, with_alpha("#FFFFFF", 60))
    c.rect(100, 30, 130, 100, hex_color("#7A8088"))
    stripes(c, 4, 94, 156, 100, 10)
    c.rect(10, 100, 30, 110, hex_color("#6A6862"))
    c.rect(130, 100, 150, 110, hex_color("#6A6862"))
    return c


def paint_cone():
    # 24 x 36 units: a traffic cone.
    c = Canvas(24, 36)
    c.polygon([(8, 2), (16, 2), (21, 31), (3, 31)], hex_color(SAFETY_ORANGE))
    c.rect(6, 12, 18, 17, hex_color("#F4F4F0"))
    c.rect(0, 31, 24, 36, hex_color("#3A3430"))
    return c


def paint_barrier():
    # 120 x 50 units: a striped barrier board on two feet.
    c = Canvas(120, 50)
    for x in (14, 100):
        c.rect(x, 10, x + 6, 50, hex_color("#4A4E54"))
    for i in range(0, 120, 20):
        c.rect(i, 8, i + 10, 24, hex_color("#D8362A"))
        c.rect(i + 10, 8, i + 20, 24, hex_color("#F4F4F0"))
    c.rect(0, 8, 120, 9, hex_color(SUNLIT))
    return c


def paint_rebar():
    # 140 x 40 units: a bundle of rusty rebar on timber bearers.
    c = Canvas(140, 40)
    for x in (14, 118):
        c.rect(x, 30, x + 10, 40, hex_color("#8A6A44"))
    for i in range(8):
        y = 8 + (i % 4) * 5 + (i // 4) * 2
        c.line(0, y + 10, 140, y, 2.2, mix(RUST, "#4A3020", (i % 3) / 3))
    return c


def paint_hanging_load():
    # 200 x 600 units: a bundle of girders slung from a crane above the screen, turning slowly on its cable.
    c = Canvas(100, 300)
    cable = hex_color("#3A3E44")
    c.line(50, 0, 50, 230, 1.5, cable)
    c.polygon([(43, 226), (57, 226), (55, 238), (45, 238)], hex_color(SAFETY_ORANGE))
    c.line(48, 238, 6, 270, 1.2, cable)
    c.line(52, 238, 94, 270, 1.2, cable)
    for i in range(3):
        i_beam(c, 2, 270 + i * 9, 98, 278 + i * 9, RUST if i % 2 else STEEL, STEEL_LIT)
    return c


def paint_crate():
    # 50 x 80 units: a tall timber crate on the floor, low enough to vault.
    c = Canvas(25, 40)
    c.rect(0, 0, 25, 40, hex_color("#A8834E"))
    for y in (0, 13, 26):
        c.rect(0, y, 25, y + 1, hex_color("#6E5232"))
    c.rect(0, 0, 2, 40, hex_color("#7E6038"))
    c.rect(23, 0, 25, 40, hex_color("#7E6038"))
    c.line(2, 38, 23, 2, 1.5, hex_color("#7E6038"))
    stripes(c, 0, 36, 25, 40, 4)
    c.rect(0, 0, 25, 1, hex_color(SUNLIT))
    return c


def paint_girder():
    # 200 x 40 units: a steel girder on the crane's slings, low enough over the floor to slide under.
    c = Canvas(100, 20)
    i_beam(c, 0, 0, 100, 20, RUST, STEEL_LIT)
    stripes(c, 0, 8, 10, 12, 4)
    stripes(c, 90, 8, 100, 12, 4)
    return c


def chip_frame(size, angle, seed):
    c = Canvas(size, size)
    rng = random.Random(seed)
    cx = cy = size / 2
    points = []
    for k in range(5):
        a = angle + k * 2 * math.pi / 5
        r = size * rng.uniform(0.22, 0.38)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    c.polygon(points, hex_color("#A8A59C"))
    c.line(points[0][0], points[0][1], points[1][0], points[1][1], 1, hex_color(SUNLIT))
    return c


TOP_LEFT = (0, 0)


def pictures():
    """(folder, atlas name, frames, pivot) of every construction picture."""
    textures = "LevelContent/Textures"
    yield textures, "construction_sky_day", [paint_sky()], TOP_LEFT
    yield textures, "construction_far_cranes", [paint_far_cranes()], TOP_LEFT
    yield textures, "construction_mid_frame", [paint_mid_frame()], TOP_LEFT
    yield textures, "construction_facade_concrete", [paint_concrete()], TOP_LEFT
    yield textures, "construction_facade_scaffold", [paint_scaffold()], TOP_LEFT
    yield textures, "construction_facade_girders", [paint_girders()], TOP_LEFT
    yield textures, "construction_floor", [paint_floor()], TOP_LEFT
    yield textures, "construction_ramp", [paint_ramp()], TOP_LEFT
    yield textures, "construction_slab_edge", [paint_slab_edge()], TOP_LEFT
    yield textures, "construction_lift_deck", [paint_lift_deck()], TOP_LEFT
    yield textures, "construction_lift_cables", [paint_lift_cables()], TOP_LEFT
    yield textures, "construction_site_light", [paint_site_light()], TOP_LEFT
    yield textures, "construction_cabin", [paint_cabin()], TOP_LEFT
    yield textures, "construction_cone", [paint_cone()], TOP_LEFT
    yield textures, "construction_barrier", [paint_barrier()], TOP_LEFT
    yield textures, "construction_rebar", [paint_rebar()], TOP_LEFT
    yield textures, "construction_hanging_load", [paint_hanging_load()], TOP_LEFT
    yield textures, "construction_crate", [paint_crate()], TOP_LEFT
    yield textures, "construction_girder", [paint_girder()], TOP_LEFT
    # A particle: chips of concrete knocked off a struck box.
    yield "LevelContent/Animations", "construction_chip", [chip_frame(16, i * math.pi / 4, 500 + i)
                                                           for i in range(8)], None


def main():
    content = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "content"
    total = 0
    for folder, name, frames, pivot in pictures():
        path = write_atlas(content / folder, name, frames, pivot)
        size = path.stat().st_size
        total += size
        print("%-48s %2d frame%s %7d bytes" % (folder + "/" + name, len(frames), "s" if len(frames) > 1 else " ", size))
    print("%d bytes of construction pictures in all" % total)


if __name__ == "__main__":
    main()
