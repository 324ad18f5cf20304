#!/usr/bin/env python3
"""Paints the pictures of the play screens and the level's own display: the round button and the symbols on it
(pause, replay, play, home, back, close, music, sound, the cross of a switched-off sound), the tutorial's hand
and swipe track, and the marker of an off-screen hunter, in the interface's dusk palette.

    python3 content-src/art/play_art.py [CONTENT_DIR]      (default: content)

Same painter and atlas format as ui_art.py: one frame per atlas, named like it. The swipe track points up and
the hand's fingertip is at its top; the screens turn them. The hunter marker points left (toward the screen's
edge where it sits); the display mirrors it on the right. The same run always writes the same files.
"""

import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_art import Canvas, hex_color, mix, with_alpha  # noqa: E402
from ui_art import CREAM, GOLD, INK, PANEL_RIM, PRIMARY, SECONDARY, rounded_box, write_all  # noqa: E402


SIZE = 64  # the symbols' canvas, pixels
HUNTER_RED = hex_color("#E0533C")


def paint_round_button(size=96):
    """A violet disc with a warm rim and a soft shadow under it."""
    c = Canvas(size, size)
    r = size / 2 - 3
    c.disc(size / 2, size / 2 + 2.5, r, with_alpha(INK, 140))
    for i in range(int(r), 0, -1):
        t = 1 - i / r
        c.disc(size / 2, size / 2 - t * 3, i, mix(SECONDARY[2][1], SECONDARY[0][1], t))
    c.ring(size / 2, size / 2, r - 1.5, 2.5, with_alpha(PANEL_RIM, 200))
    return c


def symbol():
    return Canvas(SIZE, SIZE)


def paint_pause():
    c = symbol()
    rounded_box(c, 16, 12, 27, 52, 3, [(0, CREAM), (1, CREAM)])
    rounded_box(c, 37, 12, 48, 52, 3, [(0, CREAM), (1, CREAM)])
    return c


def paint_play():
    c = symbol()
    c.polygon([(20, 12), (52, 32), (20, 52)], CREAM)
    return c


def arc(c, cx, cy, r, start, end, width, color, steps=48):
    for i in range(steps):
        a0 = start + (end - start) * i / steps
        a1 = start + (end - start) * (i + 1) / steps
        c.line(cx + math.cos(a0) * r, cy + math.sin(a0) * r, cx + math.cos(a1) * r, cy + math.sin(a1) * r, width, color)


def paint_replay():
    """Three quarters of a circle ending in an arrowhead."""
    c = symbol()
    arc(c, 32, 33, 17, -math.pi * 0.35, math.pi * 1.25, 7, CREAM)
    tip = -math.pi * 0.35
    x, y = 32 + math.cos(tip) * 17, 33 + math.sin(tip) * 17
    c.polygon([(x - 10, y - 6), (x + 9, y - 9), (x + 2, y + 10)], CREAM)
    return c


def paint_home():
    c = symbol()
    c.polygon([(32, 8), (56, 30), (8, 30)], CREAM)
    c.rect(15, 29, 49, 54, CREAM)
    c.rect(27, 38, 37, 54, with_alpha(INK, 255))
    return c


def paint_back():
    c = symbol()
    c.line(48, 32, 18, 32, 8, CREAM)
    c.polygon([(8, 32), (28, 14), (28, 50)], CREAM)
    return c


def paint_close():
    c = symbol()
    c.line(16, 16, 48, 48, 8, CREAM)
    c.line(48, 16, 16, 48, 8, CREAM)
    return c


def paint_music():
    """Two joined quavers."""
    c = symbol()
    c.disc(19, 47, 8, CREAM)
    c.disc(45, 41, 8, CREAM)
    c.line(25, 47, 25, 14, 4, CREAM)
    c.line(51, 41, 51, 8, 4, CREAM)
    c.polygon([(23, 12), (53, 6), (53, 14), (23, 20)], CREAM)
    return c


def paint_sound():
    """A speaker with two waves."""
    c = symbol()
    c.polygon([(8, 24), (18, 24), (32, 12), (32, 52), (18, 40), (8, 40)], CREAM)
    arc(c, 32, 32, 10, -math.pi / 3, math.pi / 3, 4, CREAM)
    arc(c, 32, 32, 19, -math.pi / 3, math.pi / 3, 4, CREAM)
    return c


def paint_crossed():
    """The stroke over a switched-off sound, dark-edged so it shows on the symbol."""
    c = symbol()
    c.line(10, 54, 54, 10, 10, with_alpha(INK, 220))
    c.line(10, 54, 54, 10, 6, HUNTER_RED)
    return c


def paint_hand(size=96):
    """A pointing hand, fingertip up: the finger, the fist under it, the thumb at its side."""
    c = Canvas(size, size)
    skin = hex_color("#FFE0C2")
    shade = hex_color("#E8B48E")
    outline = with_alpha(INK, 200)
    for color, grow in ((outline, 3), (skin, 0)):
        rounded_box(c, 30 - grow, 8 - grow, 46 + grow, 58, 8 + grow, [(0, color), (1, color)])
        rounded_box(c, 24 - grow, 44 - grow, 74 + grow, 88 + grow, 14 + grow, [(0, color), (1, color)])
        rounded_box(c, 14 - grow, 50 - grow, 32 + grow, 74 + grow, 8 + grow, [(0, color), (1, color)])
    for y in (56, 66, 76):
        c.line(56, y, 70, y, 2, shade)
    c.disc(38, 16, 4, with_alpha(hex_color("#FFFFFF"), 140))
    return c


def paint_swipe_track(width=48, height=160):
    """A tapering trail that ends in an arrowhead at the top."""
    c = Canvas(width, height)
    for y in range(30, height - 6):
        t = (y - 30) / (height - 36)
        half = 5 + 9 * (1 - t)
        alpha = int(230 * (1 - 0.8 * t))
        c.rect(width / 2 - half, y, width / 2 + half, y + 1, with_alpha(CREAM, alpha))
    c.polygon([(width / 2, 4), (width - 4, 34), (4, 34)], with_alpha(CREAM, 240))
    return c


def paint_hunter_marker(size=84):
    """A red badge with a chevron pointing left and a hunter's cap."""
    c = Canvas(size, size)
    m = size / 84
    c.polygon([(6 * m, 42 * m), (30 * m, 12 * m), (78 * m, 12 * m), (78 * m, 72 * m), (30 * m, 72 * m)],
              with_alpha(INK, 220))
    c.polygon([(12 * m, 42 * m), (33 * m, 17 * m), (73 * m, 17 * m), (73 * m, 67 * m), (33 * m, 67 * m)], HUNTER_RED)
    # The hunter: a head under a cap with a brim, on shoulders.
    c.disc(53 * m, 38 * m, 10 * m, CREAM)
    c.rect(40 * m, 52 * m, 66 * m, 64 * m, CREAM)
    c.disc(53 * m, 52 * m, 13 * m, CREAM)
    c.rect(38 * m, 64 * m, 70 * m, 67 * m, HUNTER_RED)
    c.polygon([(42 * m, 32 * m), (53 * m, 23 * m), (64 * m, 32 * m)], INK)
    c.rect(38 * m, 31 * m, 68 * m, 34 * m, INK)
    c.line(30 * m, 42 * m, 22 * m, 42 * m, 3 * m, GOLD)
    return c


def pictures():
    """(folder, atlas name, picture, frames) as ui_art.write takes them."""
    ui = "UI"
    yield ui, "ui_round_button", paint_round_button(), None
    yield ui, "ui_pause", paint_pause(), None
    yield ui, "ui_play", paint_play(), None
    yield ui, "ui_replay", paint_replay(), None
    yield ui, "ui_home", paint_home(), None
    yield ui, "ui_back", paint_back(), None
    yield ui, "ui_close", paint_close(), None
    yield ui, "ui_music", paint_music(), None
    yield ui, "ui_sound", paint_sound(), None
    yield ui, "ui_crossed", paint_crossed(), None
    yield ui, "ui_hand", paint_hand(), None
    yield ui, "ui_swipe_track", paint_swipe_track(), None
    yield ui, "ui_hunter_marker", paint_hunter_marker(), None


def main():
    write_all(pictures(), "play pictures")


if __name__ == "__main__":
    main()
