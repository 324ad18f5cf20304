"""The menu screens' icons (lobby, options, statistics): one atlas, content/UI/ui_icons, of 64 x 64 frames side by
side, named for what they show. Drawn in the cream of the interface's texts over transparency, so they sit on the
violet and the warm buttons alike. ui_art.py writes them with the rest of the interface.
"""

import math

from make_art import Canvas, hex_color, with_alpha

SIZE = 64
INK = hex_color("#1A1630")
CREAM = hex_color("#FFE9C8")
WARM = hex_color("#F2A070")
GOLD = hex_color("#FFD06A")
RED = hex_color("#D5463A")


def shadowed(paint):
    """Paints the icon once dark and one pixel lower, then in its colours: a shadow that lifts it off the button."""
    c = Canvas(SIZE, SIZE)
    paint(c, 1, with_alpha(INK, 150))
    paint(c, 0, None)
    return c


def icon_play(c, dy, shade):
    c.polygon([(20, 12 + dy), (52, 32 + dy), (20, 52 + dy)], shade or CREAM)


def icon_store(c, dy, shade):
    # A shopping bag with two handles.
    c.ring(24, 22 + dy, 7, 4, shade or CREAM)
    c.ring(40, 22 + dy, 7, 4, shade or CREAM)
    c.rect(12, 24 + dy, 52, 54 + dy, shade or WARM)
    if not shade:
        c.disc(32, 38, 5, GOLD)


def icon_stats(c, dy, shade):
    for i, h in enumerate((18, 30, 42)):
        x = 12 + i * 15
        c.rect(x, 54 - h + dy, x + 11, 54 + dy, shade or (CREAM if i < 2 else WARM))
    c.rect(8, 55 + dy, 56, 58 + dy, shade or CREAM)


def icon_options(c, dy, shade):
    # A cog: a ring with eight teeth and a hole.
    color = shade or CREAM
    for i in range(8):
        a = i * math.pi / 4
        c.line(32 + math.cos(a) * 14, 32 + dy + math.sin(a) * 14, 32 + math.cos(a) * 24, 32 + dy + math.sin(a) * 24,
               9, color)
    c.disc(32, 32 + dy, 17, color)
    c.disc(32, 32 + dy, 7, shade or INK)


def icon_credits(c, dy, shade):
    # A scroll: a sheet with rolled ends and lines of text.
    c.rect(16, 12 + dy, 48, 52 + dy, shade or CREAM)
    c.disc(16, 14 + dy, 5, shade or WARM)
    c.disc(48, 50 + dy, 5, shade or WARM)
    if not shade:
        for y in (22, 30, 38):
            c.line(22, y, 42, y, 3, INK)


def icon_more(c, dy, shade):
    # Four tiles: more games.
    for x, y in ((12, 12), (36, 12), (12, 36), (36, 36)):
        c.rect(x, y + dy, x + 16, y + 16 + dy, shade or (WARM if (x, y) == (36, 36) else CREAM))


def icon_gift(c, dy, shade):
    c.rect(12, 28 + dy, 52, 54 + dy, shade or WARM)
    c.rect(10, 20 + dy, 54, 30 + dy, shade or CREAM)
    c.rect(29, 20 + dy, 35, 54 + dy, shade or GOLD)
    c.ring(25, 15 + dy, 6, 4, shade or GOLD)
    c.ring(39, 15 + dy, 6, 4, shade or GOLD)


def icon_plus(c, dy, shade):
    c.line(32, 14 + dy, 32, 50 + dy, 10, shade or INK)
    c.line(14, 32 + dy, 50, 32 + dy, 10, shade or INK)


def icon_like(c, dy, shade):
    # A heart: two discs and a point.
    color = shade or RED
    c.disc(23, 26 + dy, 11, color)
    c.disc(41, 26 + dy, 11, color)
    c.polygon([(12.5, 30 + dy), (51.5, 30 + dy), (32, 52 + dy)], color)


def icon_talk(c, dy, shade):
    # A speech bubble with three dots.
    color = shade or CREAM
    c.disc(32, 28 + dy, 20, color)
    c.polygon([(18, 40 + dy), (30, 44 + dy), (14, 54 + dy)], color)
    if not shade:
        for x in (22, 32, 42):
            c.disc(x, 28, 3.5, INK)


def icon_music(c, dy, shade):
    color = shade or CREAM
    c.disc(20, 46 + dy, 8, color)
    c.disc(44, 40 + dy, 8, color)
    c.line(26, 46 + dy, 26, 14 + dy, 4, color)
    c.line(50, 40 + dy, 50, 10 + dy, 4, color)
    c.line(26, 15 + dy, 50, 10 + dy, 7, color)


def icon_sound(c, dy, shade):
    color = shade or CREAM
    c.rect(10, 24 + dy, 22, 40 + dy, color)
    c.polygon([(20, 24 + dy), (36, 12 + dy), (36, 52 + dy), (20, 40 + dy)], color)
    for r in (8, 16):
        for i in range(9):
            a = -0.8 + i * 0.2
            c.disc(36 + math.cos(a) * r + 4, 32 + dy + math.sin(a) * r, 1.8, color)


def icon_language(c, dy, shade):
    # A globe: a ring, the equator, a meridian's ellipse.
    color = shade or CREAM
    c.ring(32, 32 + dy, 22, 4, color)
    c.line(10, 32 + dy, 54, 32 + dy, 3, color)
    for i in range(40):
        a = i * math.pi / 20
        c.disc(32 + math.cos(a) * 9, 32 + dy + math.sin(a) * 22, 1.6, color)


def icon_back(c, dy, shade):
    color = shade or CREAM
    c.polygon([(10, 32 + dy), (30, 14 + dy), (30, 50 + dy)], color)
    c.line(28, 32 + dy, 52, 32 + dy, 12, color)


def icon_knob(c, dy, shade):
    c.disc(32, 32 + dy, 22, shade or CREAM)
    if not shade:
        c.ring(32, 32, 20, 3, WARM)


ICONS = [
    ("icon_play", icon_play),
    ("icon_store", icon_store),
    ("icon_stats", icon_stats),
    ("icon_options", icon_options),
    ("icon_credits", icon_credits),
    ("icon_more", icon_more),
    ("icon_gift", icon_gift),
    ("icon_plus", icon_plus),
    ("icon_like", icon_like),
    ("icon_talk", icon_talk),
    ("icon_music", icon_music),
    ("icon_sound", icon_sound),
    ("icon_language", icon_language),
    ("icon_back", icon_back),
    ("icon_knob", icon_knob),
]


def menu_icons():
    """The sheet and its frames: [(name, x, y, width, height)]."""
    sheet = Canvas(SIZE * len(ICONS), SIZE)
    frames = []
    for i, (name, paint) in enumerate(ICONS):
        sheet.paste(shadowed(paint), i * SIZE, 0)
        frames.append((name, i * SIZE, 0, SIZE, SIZE))
    return sheet, frames
