#!/usr/bin/env python3
"""Paints the interface's own pictures: panels and buttons (nine-slice), the coin, the stars, the lock, the check
mark, the spinner, and the location, story and store item icons, in the dusk palette of make_art.py.

    python3 content-src/art/ui_art.py [CONTENT_DIR]      (default: content)

Same painter and atlas format as make_art.py (whose Canvas and PNG writer it uses). A nine-slice picture is an
atlas of nine frames "<name>_0" to "<name>_8", row by row from the top left, cut at BORDER pixels from each
side: the interface keeps the corners and stretches the rest. The same run always writes the same files.
"""

import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_art import Canvas, along, hex_color, mix, png_bytes, with_alpha  # noqa: E402
from ui_menu_art import menu_icons  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]

# --- The interface palette: the city's dusk, warm light on violet ---------------------------------------------
PANEL_TOP = hex_color("#3A2A5C")
PANEL_BOTTOM = hex_color("#221838")
PANEL_RIM = hex_color("#F2A070")
PANEL_EDGE = hex_color("#140E22")
PRIMARY = [(0.0, hex_color("#FFC46A")), (0.5, hex_color("#F08A4B")), (1.0, hex_color("#C95A3C"))]
SECONDARY = [(0.0, hex_color("#7E6AA8")), (0.5, hex_color("#5C4A86")), (1.0, hex_color("#3E2F63"))]
GOLD = hex_color("#FFD06A")
GOLD_DARK = hex_color("#C98A2E")
GOLD_LIGHT = hex_color("#FFF1B8")
INK = hex_color("#1A1630")
CREAM = hex_color("#FFE9C8")

BORDER = 24  # the nine-slice cut of panels and buttons, pixels (the interface draws it at 24 reference units)


def rounded_box(c, x0, y0, x1, y1, radius, fill_stops, edge=None, edge_width=0.0, rim=None):
    """A rounded rectangle filled top to bottom along `fill_stops`, with an optional edge line and a one-pixel
    warm rim under its top edge."""
    for y in range(int(y0), int(math.ceil(y1))):
        t = (y + 0.5 - y0) / max(1e-6, y1 - y0)
        fill = along(fill_stops, t)
        for x in range(int(x0), int(math.ceil(x1))):
            px, py = x + 0.5, y + 0.5
            qx = max(x0 + radius - px, 0, px - (x1 - radius))
            qy = max(y0 + radius - py, 0, py - (y1 - radius))
            d = math.hypot(qx, qy) - radius  # < 0 inside
            coverage = max(0.0, min(1.0, 0.5 - d))
            if coverage <= 0:
                continue
            color = fill
            if rim and py - y0 < 4 and d < -1:
                color = mix(fill, rim, 0.55 * (1 - (py - y0) / 4))
            if edge and d > -edge_width:
                color = mix(color, edge, min(1.0, (d + edge_width) / edge_width))
            c.blend(x, y, color, coverage)


def nine_slice(name, picture):
    """Cuts `picture` into nine named frames at BORDER pixels from each side."""
    w, h = picture.width, picture.height
    xs = [0, BORDER, w - BORDER, w]
    ys = [0, BORDER, h - BORDER, h]
    frames = []
    for row in range(3):
        for column in range(3):
            frames.append(("%s_%d" % (name, row * 3 + column), xs[column], ys[row], xs[column + 1] - xs[column],
                           ys[row + 1] - ys[row]))
    return frames


def paint_panel():
    c = Canvas(96, 96)
    rounded_box(c, 2, 2, 94, 94, 18, [(0, PANEL_TOP), (1, PANEL_BOTTOM)], PANEL_EDGE, 3.0, PANEL_RIM)
    return c


def paint_button(stops):
    c = Canvas(96, 64)
    # A soft shadow under the button, then the button.
    rounded_box(c, 3, 6, 93, 63, 18, [(0, with_alpha(INK, 120)), (1, with_alpha(INK, 160))])
    rounded_box(c, 2, 1, 94, 58, 18, stops, with_alpha(INK, 200), 2.0, GOLD_LIGHT)
    return c


def paint_coin(size=64):
    c = Canvas(size, size)
    r = size / 2 - 2
    cx = cy = size / 2
    c.disc(cx, cy + 1.5, r, GOLD_DARK)
    c.disc(cx, cy, r, GOLD)
    c.ring(cx, cy, r * 0.72, 3, GOLD_DARK)
    c.glow(cx - r * 0.35, cy - r * 0.35, r * 0.6, with_alpha(GOLD_LIGHT, 200))
    # A running stripe: the game's mark on its coins.
    c.line(cx - r * 0.3, cy + r * 0.3, cx + r * 0.3, cy - r * 0.3, 5, GOLD_DARK)
    return c


def star_points(cx, cy, outer, inner, turn=-math.pi / 2):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / 5
        points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return points


def paint_star(filled, size=64):
    c = Canvas(size, size)
    cx, cy = size / 2, size / 2 + 2
    outer, inner = size / 2 - 3, size / 4.6
    if filled:
        c.polygon(star_points(cx, cy + 2, outer, inner), GOLD_DARK)
        c.polygon(star_points(cx, cy, outer, inner), GOLD)
        c.polygon(star_points(cx, cy - 2, outer * 0.55, inner * 0.55), with_alpha(GOLD_LIGHT, 150))
    else:
        c.polygon(star_points(cx, cy, outer, inner), with_alpha(INK, 200))
        c.polygon(star_points(cx, cy, outer - 4, inner - 3), with_alpha(PANEL_TOP, 255))
    return c


def paint_lock(size=64):
    c = Canvas(size, size)
    s = size / 64
    c.ring(32 * s, 26 * s, 13 * s, 6 * s, hex_color("#B9AFC9"))
    c.rect(0, 26 * s, size, 30 * s, (0, 0, 0, 0))
    rounded_box(c, 12 * s, 27 * s, 52 * s, 58 * s, 6 * s, [(0, GOLD), (1, GOLD_DARK)], with_alpha(INK, 180), 2.0)
    c.disc(32 * s, 40 * s, 4.5 * s, INK)
    c.line(32 * s, 41 * s, 32 * s, 50 * s, 4 * s, INK)
    return c


def paint_check(size=64):
    c = Canvas(size, size)
    c.line(12, 34, 26, 48, 10, with_alpha(INK, 160))
    c.line(26, 48, 54, 16, 10, with_alpha(INK, 160))
    c.line(12, 32, 26, 46, 7, hex_color("#9BE38A"))
    c.line(26, 46, 54, 14, 7, hex_color("#9BE38A"))
    return c


def paint_spinner(size=96):
    """Twelve dots on a ring, brighter clockwise: turned 30 degrees a step it seems to run."""
    c = Canvas(size, size)
    for i in range(12):
        a = -math.pi / 2 + i * math.pi / 6
        strength = 0.15 + 0.85 * (i / 11)
        x = size / 2 + math.cos(a) * size * 0.36
        y = size / 2 + math.sin(a) * size * 0.36
        c.disc(x, y, size * 0.07, with_alpha(mix(PANEL_RIM, CREAM, strength), int(255 * strength)))
    return c


# --- Icons --------------------------------------------------------------------------------------------------


def icon_base(w, h, sky):
    c = Canvas(w, h)
    rounded_box(c, 0, 0, w, h, 14, sky)
    return c


def paint_downtown(w=192, h=128, hunter=False):
    c = icon_base(w, h, [(0, hex_color("#35215F")), (0.6, hex_color("#C95A6C")), (1, hex_color("#FFB765"))])
    c.glow(w * 0.5, h * 0.7, 40, with_alpha(hex_color("#FFE3A8"), 200))
    for i, (x, bw, bh) in enumerate([(8, 30, 70), (34, 24, 96), (56, 36, 60), (90, 26, 84), (114, 34, 66),
                                     (146, 22, 100), (166, 24, 58)]):
        c.rect(x, h - bh, x + bw, h - 6, hex_color("#30234E"))
        for wy in range(int(h - bh + 8), h - 14, 12):
            for wx in range(x + 4, x + bw - 4, 8):
                if (wx * 7 + wy * 3 + i) % 5 < 2:
                    c.rect(wx, wy, wx + 4, wy + 5, hex_color("#FFC66E"))
    return finish_icon(c, hunter)


def paint_construction(w=192, h=128, hunter=False):
    c = icon_base(w, h, [(0, hex_color("#2A2A5A")), (0.6, hex_color("#8E3F77")), (1, hex_color("#F08A4B"))])
    # A crane over a half-built frame.
    c.line(40, h - 6, 40, 18, 6, hex_color("#F2A070"))
    c.line(20, 22, 160, 22, 5, hex_color("#F2A070"))
    c.line(40, 40, 20, 22, 3, hex_color("#F2A070"))
    c.line(130, 22, 130, 62, 2, INK)
    c.rect(122, 62, 138, 72, GOLD)
    for x in range(70, 170, 24):
        c.line(x, h - 6, x, 70, 4, hex_color("#30234E"))
    for y in range(70, h, 18):
        c.line(66, y, 170, y, 4, hex_color("#30234E"))
    return finish_icon(c, hunter)


def paint_techpark(w=192, h=128, hunter=False):
    c = icon_base(w, h, [(0, hex_color("#1E1750")), (0.6, hex_color("#5C2E72")), (1, hex_color("#7FA6D9"))])
    # A glass dome and two slim towers.
    c.disc(96, h - 6, 46, hex_color("#30234E"))
    c.ring(96, h - 6, 40, 2, hex_color("#7FA6D9"))
    c.ring(96, h - 6, 28, 2, hex_color("#7FA6D9"))
    c.rect(0, h - 6, w, h, hex_color("#30234E"))
    c.rect(24, 28, 44, h - 6, hex_color("#30234E"))
    c.rect(150, 18, 168, h - 6, hex_color("#30234E"))
    for y in range(34, h - 12, 10):
        c.rect(28, y, 40, y + 4, hex_color("#7FA6D9"))
        c.rect(154, y - 10, 164, y - 6, hex_color("#7FA6D9"))
    return finish_icon(c, hunter)


def finish_icon(c, hunter):
    """The Hunter mode's icons carry a red target ring in their corner."""
    if hunter:
        c.ring(c.width - 26, 26, 14, 4, hex_color("#D5463A"))
        c.disc(c.width - 26, 26, 4, hex_color("#D5463A"))
    return c


def figure(c, cx, cy, scale, turn, color):
    """A runner's silhouette: head, body and limbs, turned by `turn` radians about its middle."""
    def at(x, y):
        return (cx + (x * math.cos(turn) - y * math.sin(turn)) * scale,
                cy + (x * math.sin(turn) + y * math.cos(turn)) * scale)
    hx, hy = at(0, -14)
    c.disc(hx, hy, 4.5 * scale, color)
    for (ax, ay), (bx, by) in [((0, -9), (0, 5)), ((0, -6), (-9, 0)), ((0, -6), (9, -3)), ((0, 5), (-7, 15)),
                               ((0, 5), (8, 13))]:
        x0, y0 = at(ax, ay)
        x1, y1 = at(bx, by)
        c.line(x0, y0, x1, y1, 3.2 * scale, color)


# The stories of the catalogue: each its location's scene with a runner in the air, posed by its number.
STORIES = [(f"{location.upper()}_STORY_{n:02}", location, n)
           for location in ("downtown", "construction", "techpark") for n in range(1, 12)]
STORIES += [(f"{location.upper()}_BONUS_01", location, 12) for location in ("downtown", "construction", "techpark")]


def paint_story(location, number, w=192, h=128):
    painter = {"downtown": paint_downtown, "construction": paint_construction, "techpark": paint_techpark}[location]
    c = painter(w, h)
    x = 56 + (number * 37) % 90
    c.glow(x, 46, 26, with_alpha(CREAM, 90))
    figure(c, x, 46, 1.9, -0.45 + 0.35 * (number % 4), CREAM)
    return c


def item_icon():
    c = Canvas(128, 128)
    c.disc(64, 64, 60, with_alpha(PANEL_BOTTOM, 255))
    c.ring(64, 64, 58, 4, PANEL_RIM)
    return c


def paint_jumptumble():
    c = item_icon()
    # An arc of three poses turning over.
    for i, turn in enumerate([0.0, 1.6, 3.2]):
        figure(c, 34 + i * 30, 78 - math.sin(i / 2 * math.pi) * 26, 1.25, turn, mix(CREAM, PANEL_RIM, 0.3 * (2 - i)))
    return c


def paint_spinningvault():
    c = item_icon()
    c.rect(30, 84, 98, 96, hex_color("#7E6AA8"))
    figure(c, 64, 60, 1.6, math.pi / 2, CREAM)
    c.ring(64, 60, 34, 2, with_alpha(PANEL_RIM, 180))
    return c


def paint_diveroll():
    c = item_icon()
    # A dive flattening into a roll along the floor.
    c.rect(24, 92, 104, 96, hex_color("#7E6AA8"))
    for i, turn in enumerate([-1.2, -2.6, -4.0]):
        figure(c, 36 + i * 28, 62 + i * 10, 1.1, turn, mix(CREAM, PANEL_RIM, 0.3 * (2 - i)))
    return c


def paint_forceblaster():
    c = item_icon()
    c.rect(30, 58, 78, 72, hex_color("#B9AFC9"))
    c.rect(38, 72, 50, 92, hex_color("#B9AFC9"))
    for r in (10, 18, 26):
        c.ring(86, 65, r, 3, with_alpha(hex_color("#7FA6D9"), 255 - r * 6))
    return c


def paint_scarf():
    c = item_icon()
    c.line(34, 48, 94, 48, 14, hex_color("#D5463A"))
    c.line(84, 52, 96, 94, 12, hex_color("#D5463A"))
    c.line(86, 60, 92, 86, 3, hex_color("#F2A070"))
    return c


def pictures():
    """(folder, atlas name, picture, frames: "slice", a list of (name, x, y, width, height), or None for one frame
    named like the atlas)."""
    ui = "UI"
    yield ui, "ui_panel", paint_panel(), "slice"
    yield ui, "ui_button", paint_button(PRIMARY), "slice"
    yield ui, "ui_button_alt", paint_button(SECONDARY), "slice"
    yield ui, "ui_coin", paint_coin(), None
    yield ui, "ui_star", paint_star(True), None
    yield ui, "ui_star_empty", paint_star(False), None
    yield ui, "ui_lock", paint_lock(), None
    yield ui, "ui_check", paint_check(), None
    yield ui, "ui_spinner", paint_spinner(), None
    yield (ui, "ui_icons") + menu_icons()
    for hunter in (False, True):
        suffix = "_HUNTER" if hunter else ""
        yield "Icons/Locations", "DOWNTOWN" + suffix, paint_downtown(hunter=hunter), None
        yield "Icons/Locations", "CONSTRUCTION" + suffix, paint_construction(hunter=hunter), None
        yield "Icons/Locations", "TECHPARK" + suffix, paint_techpark(hunter=hunter), None
    for name, location, number in STORIES:
        yield "Icons/Stories", name, paint_story(location, number), None
    yield "Icons/Tricks", "icon_trick_jumptumble", paint_jumptumble(), None
    yield "Icons/Tricks", "icon_trick_spinningvault", paint_spinningvault(), None
    yield "Icons/Tricks", "icon_trick_diveroll", paint_diveroll(), None
    yield "Icons/Tricks", "icon_gadget_forceblaster", paint_forceblaster(), None
    yield "Icons/Tricks", "icon_gear_scarf", paint_scarf(), None


def write(folder, name, picture, frames):
    if frames == "slice":
        entries = [{"name": n, "rect": [x, y, w, h]} for n, x, y, w, h in nine_slice(name, picture)]
    elif frames:
        entries = [{"name": n, "rect": [x, y, w, h]} for n, x, y, w, h in frames]
    else:
        entries = [{"name": name, "rect": [0, 0, picture.width, picture.height]}]
    folder.mkdir(parents=True, exist_ok=True)
    (folder / (name + ".png")).write_bytes(png_bytes(picture))
    index = {"image": name + ".png", "size": [picture.width, picture.height], "frames": entries}
    (folder / (name + ".json")).write_text(json.dumps(index, indent=1) + "\n")
    return folder / (name + ".png")


def write_all(made, what):
    """Writes every (folder, name, picture, frames) of `made` under the content folder of the command line."""
    content = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "content"
    total = 0
    for folder, name, picture, frames in made:
        path = write(content / folder, name, picture, frames)
        total += path.stat().st_size
        print("%-40s %7d bytes" % (folder + "/" + name, path.stat().st_size))
    print("%d bytes of %s in all" % (total, what))


def main():
    write_all(pictures(), "interface pictures")


if __name__ == "__main__":
    main()
