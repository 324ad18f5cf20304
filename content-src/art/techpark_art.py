#!/usr/bin/env python3
"""Paints the technology park's pictures: its night sky, the far campus and the middle towers, the glass, steel
and lab fronts of its buildings, the conveyor deck, the laser posts, beams and gates and the roof machinery.

    python3 content-src/art/techpark_art.py [CONTENT_DIR]      (default: content)

Same painter and atlas format as make_art.py (whose Canvas, PNG writer and atlas writer it uses); every atlas
is named "techpark_..." and goes to LevelContent/Textures. The same run always writes the same files.

One light for the park: a clear night, cold white light from the tops of the buildings (RIM), cyan and
magenta neon strips, blue glass lit from inside, the red of the lasers the only warm colour.
"""

import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_art import Canvas, hex_color, mix, with_alpha, write_atlas  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]

NIGHT = [(0.0, "#03050F"), (0.45, "#0A1630"), (0.72, "#123056"), (1.0, "#0A1428")]
RIM = "#DDF4FF"  # the clean light on a top edge
CYAN = "#3FE6FF"
MAGENTA = "#FF3FC8"
LASER = "#FF2A3A"
GLASS_LIT = ["#9FD8FF", "#CFEFFF", "#6FB8F0"]
FAR_BODY = "#0C1A33"
MID_BODY = "#10213F"
MID_SHADE = "#0A162C"


def stars(c, rng, count, bottom):
    for _ in range(count):
        x, y = rng.randrange(c.width), rng.randrange(int(bottom))
        c.blend(x, y, with_alpha("#FFFFFF", rng.randint(60, 200)))


def paint_sky():
    # 4200 x 2000 units in the sky layer, like Downtown's sky: a smooth picture needs no more pixels.
    c = Canvas(1050, 500)
    rng = random.Random(101)
    c.vgradient(0, 0, c.width, c.height, NIGHT)
    stars(c, rng, 260, c.height * 0.6)
    c.glow(c.width * 0.72, c.height * 0.2, 22, with_alpha("#E8F4FF", 220), 1.2)  # the moon
    c.glow(c.width * 0.72, c.height * 0.2, 90, with_alpha("#6FA8FF", 60), 1.6)
    # The park's glow on the low haze, from below the skyline.
    c.vgradient(0, c.height * 0.62, c.width, c.height * 0.78, [(0, with_alpha(CYAN, 0)), (1, with_alpha(CYAN, 60))])
    c.rect(0, c.height * 0.78, c.width, c.height, hex_color("#081224"))
    return c


def paint_far():
    # 800 x 320 units, side by side in the sky layer: low campus blocks, domes and masts; none crosses a side.
    c = Canvas(400, 160)
    rng = random.Random(103)
    x = 3
    while x < c.width - 30:
        w = min(rng.randint(24, 70), c.width - 3 - x)
        h = rng.randint(30, 110)
        top = c.height - h
        body = hex_color(FAR_BODY)
        if rng.random() < 0.2:  # a dome
            c.disc(x + w / 2, top + w / 2, w / 2, body)
            c.rect(x, top + w / 2, x + w, c.height, body)
        else:
            c.rect(x, top, x + w, c.height, body)
            c.rect(x, top, x + w, top + 1, with_alpha(CYAN, 120))
        if rng.random() < 0.4:  # a mast with a light
            mx = x + w // 2
            c.rect(mx, top - 20, mx + 1, top, body)
            c.blend(mx, top - 21, with_alpha(LASER, 220))
        for wy in range(top + 5, c.height - 3, 6):  # window bands
            if rng.random() < 0.5:
                c.rect(x + 2, wy, x + w - 2, wy + 1, with_alpha(rng.choice(GLASS_LIT), 70))
        x += w + rng.randint(2, 10)
    c.shade_rows(0, c.height, hex_color("#14305A"), 0.0, 0.3)
    return c


def paint_mid_tower():
    # 360 x 900 units: a glass tower of the middle layer, a neon crown and a lit floor grid.
    c = Canvas(180, 450)
    rng = random.Random(107)
    body, shade = hex_color(MID_BODY), hex_color(MID_SHADE)
    c.polygon([(24, 60), (156, 30), (156, 450), (24, 450)], body)  # a slanted roof line
    c.polygon([(120, 38), (156, 30), (156, 450), (120, 450)], shade)
    c.line(24, 60, 156, 30, 2, with_alpha(MAGENTA, 220))  # the crown's neon
    c.rect(88, 0, 90, 44, body)
    c.disc(89, 2, 2.2, hex_color(LASER))
    for y in range(72, 444, 8):
        for x in range(30, 152, 7):
            if y < 60 - (x - 24) * 30 / 132 + 12:
                continue
            r = rng.random()
            color = rng.choice(GLASS_LIT) if r < 0.3 else "#142A4C"
            c.rect(x, y, x + 5, y + 5, with_alpha(color, 210 if x < 120 else 150))
    c.shade_rows(260, 450, hex_color("#050A18"), 0.0, 0.5)
    return c


def curtain_wall(width, height, seed, frame, lit, mullion=20, floor=24):
    """A glass front: dark blue panes in a frame grid, some lit from inside, a cold rim on top."""
    c = Canvas(width, height)
    rng = random.Random(seed)
    c.vgradient(0, 0, width, height, [(0, "#1C3A66"), (0.4, "#10264A"), (1, "#060E20")])
    for y in range(0, height, floor):
        for x in range(0, width, mullion):
            if rng.random() < lit:
                c.rect(x + 2, y + 3, x + mullion - 1, y + floor - 1, with_alpha(rng.choice(GLASS_LIT), 150))
    for x in range(0, width, mullion):
        c.rect(x, 0, x + 2, height, hex_color(frame))
    for y in range(0, height, floor):
        c.rect(0, y, width, y + 3, hex_color(frame))
    for i in range(3):  # reflections across the glass
        x = 30 + i * (width // 3)
        c.line(x, 0, x + 80, 160, 12, with_alpha("#BFE6FF", 22))
    c.shade_rows(height // 3, height, hex_color("#030712"), 0.0, 0.6)
    c.rect(0, 0, width, 3, with_alpha(RIM, 230))
    return c


def paint_facade_glass():
    # 600 x 900 units at half a unit per pixel: the main glass front.
    return curtain_wall(300, 450, 111, "#0A1428", 0.22)


def paint_facade_steel():
    # 600 x 800 units: steel panels with a cyan neon band under the roof and narrow window slits.
    c = Canvas(300, 400)
    rng = random.Random(113)
    c.rect(0, 0, c.width, c.height, hex_color("#2A3444"))
    for y in range(0, c.height, 32):
        c.rect(0, y, c.width, y + 1, hex_color("#1C2432"))
        for x in range(0, c.width, 60):
            c.rect(x, y, x + 1, y + 32, hex_color("#202A38"))
    c.rect(0, 12, c.width, 16, hex_color(CYAN))
    c.rect(0, 10, c.width, 18, with_alpha(CYAN, 70))
    for y in range(40, c.height - 10, 32):
        for x in range(10, c.width - 20, 30):
            lit = rng.random() < 0.3
            c.rect(x, y + 10, x + 20, y + 14, with_alpha(rng.choice(GLASS_LIT), 200) if lit else hex_color("#121822"))
    c.shade_rows(80, c.height, hex_color("#04070E"), 0.0, 0.7)
    c.rect(0, 0, c.width, 2, with_alpha(RIM, 230))
    return c


def paint_facade_lab():
    # 1000 x 800 units: a long white lab block with a magenta sign band and lit bays.
    c = Canvas(500, 400)
    rng = random.Random(127)
    c.rect(0, 0, c.width, c.height, hex_color("#3C4658"))
    c.rect(0, 0, c.width, 20, hex_color("#4C5870"))
    c.rect(0, 24, c.width, 28, hex_color(MAGENTA))
    c.rect(0, 22, c.width, 30, with_alpha(MAGENTA, 60))
    for bay in range(8, c.width - 50, 60):
        for y in range(44, c.height - 20, 46):
            lit = rng.random() < 0.35
            top = mix("#B8E4FF", "#6FB8F0", rng.random()) if lit else hex_color("#101A2C")
            c.rect(bay, y, bay + 50, y + 30, top)
            c.rect(bay, y + 28, bay + 50, y + 30, hex_color("#202A3C"))
    c.shade_rows(100, c.height, hex_color("#04070E"), 0.0, 0.75)
    c.rect(0, 0, c.width, 2, with_alpha(RIM, 240))
    return c


def paint_ramp():
    # 300 x 900 units under a ramp: a glass atrium whose sloped roof falls 60 units (30 pixels) to the right.
    c = curtain_wall(150, 450, 131, "#0A1428", 0.3, mullion=15, floor=20)
    c.clear_above(lambda x: 30.0 * x / c.width)
    for x in range(c.width):
        top = 30.0 * (x + 0.5) / c.width
        c.blend(x, int(top), with_alpha(RIM, 230))
        c.blend(x, int(top) + 1, with_alpha(CYAN, 140))
    return c


def paint_roof_edge():
    # 600 x 24 units: the glass balustrade along a standard roof, a cyan strip at its foot.
    c = Canvas(300, 12)
    c.vgradient(0, 0, c.width, c.height, [(0, with_alpha("#9FD8FF", 90)), (1, with_alpha("#3A6A9A", 120))])
    c.rect(0, 0, c.width, 1, hex_color(RIM))
    c.rect(0, c.height - 2, c.width, c.height, hex_color(CYAN))
    for x in range(0, c.width, 25):
        c.rect(x, 0, x + 1, c.height, hex_color("#7A9AB8"))
    return c


def paint_conveyor():
    # 400 x 40 units: a conveyor deck, rollers under a dark belt with lit chevrons pointing the way it goes.
    c = Canvas(200, 20)
    c.rect(0, 0, c.width, 6, hex_color("#1A2230"))
    c.rect(0, 0, c.width, 1, with_alpha(RIM, 230))
    for x in range(4, c.width, 14):
        c.polygon([(x, 1), (x + 4, 1), (x + 7, 3.5), (x + 4, 6), (x, 6), (x + 3, 3.5)], with_alpha(CYAN, 200))
    c.rect(0, 6, c.width, 9, hex_color("#0C1018"))
    for x in range(5, c.width, 10):
        c.disc(x, 12, 3, hex_color("#4A5A70"))
        c.disc(x, 12, 1, hex_color("#1A2230"))
    c.rect(0, 16, c.width, 20, hex_color("#2A3444"))
    c.rect(0, 16, c.width, 17, with_alpha(MAGENTA, 160))
    return c


def paint_laser_post():
    # 30 x 180 units: a laser emitter mast (the park's antenna): a steel post, the lens glowing red at its top.
    c = Canvas(30, 180)
    steel = hex_color("#3A4658")
    c.rect(11, 20, 19, 180, steel)
    c.rect(11, 20, 12, 180, with_alpha(RIM, 140))
    c.rect(6, 12, 24, 26, hex_color("#242C3A"))
    c.glow(15, 19, 14, with_alpha(LASER, 160), 1.5)
    c.disc(15, 19, 4, hex_color("#FFC0C4"))
    for y in range(40, 180, 30):
        c.rect(9, y, 21, y + 3, hex_color("#242C3A"))
    return c


def paint_laser_beam():
    # 200 x 24 units, stretched over a gap: a red beam with its glow (a hazard drawn, not a platform).
    c = Canvas(100, 12)
    c.vgradient(0, 0, c.width, 6, [(0, with_alpha(LASER, 0)), (1, with_alpha(LASER, 110))])
    c.vgradient(0, 6, c.width, 12, [(0, with_alpha(LASER, 110)), (1, with_alpha(LASER, 0))])
    c.rect(0, 5, c.width, 7, hex_color("#FFD0D4"))
    return c


def paint_server_rack():
    # 80 x 120 units: a weatherproof rack on the roof, its status lights blinking in rows.
    c = Canvas(80, 120)
    rng = random.Random(137)
    c.rect(4, 0, 76, 120, hex_color("#1E2634"))
    c.rect(4, 0, 76, 2, with_alpha(RIM, 200))
    for y in range(10, 112, 10):
        c.rect(10, y, 70, y + 7, hex_color("#121822"))
        for x in range(14, 66, 6):
            if rng.random() < 0.45:
                c.rect(x, y + 3, x + 2, y + 5, hex_color(rng.choice([CYAN, "#5CFF8A", "#FFB23F"])))
    return c


def paint_cooling_unit():
    # 160 x 70 units: a roof cooler with two fans and a neon edge.
    c = Canvas(160, 70)
    c.rect(0, 10, 160, 70, hex_color("#2C3646"))
    c.rect(0, 10, 160, 12, with_alpha(RIM, 220))
    for cx in (42, 118):
        c.disc(cx, 40, 22, hex_color("#121822"))
        c.ring(cx, 40, 22, 2, hex_color("#4A5A70"))
        for k in range(3):
            c.line(cx, 40, cx + (14, -7, -7)[k], 40 + (0, 12, -12)[k], 3, hex_color("#3A4658"))
    c.rect(0, 66, 160, 70, with_alpha(CYAN, 200))
    return c


def paint_sign():
    # 240 x 60 units: a neon sign on a frame, an abstract circuit logo (no words: a picture reads in any language).
    c = Canvas(120, 30)
    c.rect(0, 0, 120, 24, hex_color("#0C121E"))
    c.rect(0, 0, 120, 1, with_alpha(RIM, 200))
    for x0, color in ((8, CYAN), (44, MAGENTA), (80, CYAN)):
        c.ring(x0 + 16, 12, 7, 2, hex_color(color))
        c.line(x0, 12, x0 + 9, 12, 2, hex_color(color))
        c.line(x0 + 23, 12, x0 + 32, 12, 2, hex_color(color))
        c.glow(x0 + 16, 12, 14, with_alpha(color, 60), 1.5)
    c.rect(20, 24, 23, 30, hex_color("#3A4658"))
    c.rect(97, 24, 100, 30, hex_color("#3A4658"))
    return c


def paint_laser_gate():
    # 50 x 70 units, a pixel a unit: a laser gate's housing on the roof, low enough to vault (a platform in the
    # level), a red lens glowing in its face and a warning stripe along its top.
    c = Canvas(50, 70)
    c.rect(2, 4, 48, 70, hex_color("#222C3C"))
    c.rect(2, 4, 48, 6, with_alpha(RIM, 220))
    for x in range(2, 48, 8):
        c.polygon([(x, 7), (x + 4, 7), (x + 8, 12), (x + 4, 12)], hex_color("#E8B040"))
    c.rect(6, 16, 44, 64, hex_color("#141A26"))
    c.glow(25, 36, 16, with_alpha(LASER, 170), 1.5)
    c.disc(25, 36, 5, hex_color("#FFC0C4"))
    c.rect(6, 62, 44, 64, with_alpha(CYAN, 180))
    return c


TOP_LEFT = (0, 0)


def pictures():
    """(atlas name, frame) of every picture; the level places them by their top-left corner."""
    yield "techpark_sky_night", paint_sky()
    yield "techpark_far", paint_far()
    yield "techpark_mid_tower", paint_mid_tower()
    yield "techpark_facade_glass", paint_facade_glass()
    yield "techpark_facade_steel", paint_facade_steel()
    yield "techpark_facade_lab", paint_facade_lab()
    yield "techpark_ramp", paint_ramp()
    yield "techpark_roof_edge", paint_roof_edge()
    yield "techpark_conveyor", paint_conveyor()
    yield "techpark_laser_post", paint_laser_post()
    yield "techpark_laser_beam", paint_laser_beam()
    yield "techpark_server_rack", paint_server_rack()
    yield "techpark_cooling_unit", paint_cooling_unit()
    yield "techpark_sign", paint_sign()
    yield "techpark_laser_gate", paint_laser_gate()


def main():
    content = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "content"
    folder = content / "LevelContent" / "Textures"
    total = 0
    for name, frame in pictures():
        path = write_atlas(folder, name, [frame], TOP_LEFT)
        total += path.stat().st_size
        print("%-48s %7d bytes" % ("LevelContent/Textures/" + name, path.stat().st_size))
    print("%d bytes of pictures in all" % total)


if __name__ == "__main__":
    main()
