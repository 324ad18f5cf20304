#!/usr/bin/env python3
"""The level generator: writes readable level XML from a compact description of each level.

    python3 content-src/levels/levelgen.py                    # every level of every location, prints the layouts
    python3 content-src/levels/levelgen.py DOWNTOWN_STORY_04  # one level (and its location's shared files)
    python3 content-src/levels/levelgen.py --check            # lay out and check every level, write nothing
    python3 content-src/levels/levelgen.py --table            # a table of the levels and their winning runs

A location is a module beside this script (downtown.py, ...) that defines `STYLE` (a `Style`: its textures,
its build and object files' definitions, its skyline) and `LEVELS` (a list of `Level`). A level is a lane of
pieces, left to right (`Roof`, `Standard`, `Ramp`, `Mover`, `Gap`), each carrying its extras (coin rows, bonus
items, props, scenery) at x offsets of its own, plus the level's figures and zones. The generator lays the lane
out, checks it against the figure's reach (`Reach`), and writes the level file, and the location's build file
and object file. Edit a description and rerun; never edit the XML by hand. README.md beside this script
explains the numbers and every piece.

Level units, y down: a roof's top has the smaller y; "above the roof" is a negative offset.
"""

from __future__ import annotations

import argparse
import importlib
import json
import math
import re
import subprocess
import sys
from dataclasses import dataclass, field
from pathlib import Path

HERE = Path(__file__).resolve().parent
CONTENT = HERE.parents[1] / "content"
OUT = CONTENT / "LevelXmls"
# The locations this generator knows, in catalogue order: a module beside this script for each (one not yet
# written is skipped).
LOCATIONS = [name for name in ("downtown", "construction", "techpark") if (HERE / f"{name}.py").exists()]


# --- The figure's reach (content-src/poses/README.md, content/Animations/moves.xml) --------------------------
@dataclass(frozen=True)
class Reach:
    """What the runner can do, in level units; the layout checks and the bots' zones are built from it.
    Measured over the simulator by calibrate.py: rerun it when the moves change."""
    pivot_height: float = 94.24  # a spawn stands the figure with its pivot this far above the roof
    chest_height: float = 139  # the camera node, above the feet
    com_height: float = 95  # the centre of mass above the feet while running: coin height
    run_step: float = 7  # units a step while running
    stride: float = 126  # a run cycle; a piece to land on is wider than this
    jump_rise: float = 70  # a running jump's apex above its take-off
    # The widest gap a running jump clears, by the height the landing lies below the take-off (negative:
    # above it). Between two rows the limit is interpolated; outside them no jump lands.
    jump_reach: tuple = ((-60, 170), (0, 250), (60, 270), (120, 290), (200, 310))
    # Where a jump over a gap is best taken: the centre of mass this far before the edge (a bot's zone).
    take_off: float = -125
    climb_min: float = 65  # a step up of climb_min..climb_max is climbed without a key
    climb_max: float = 155
    jump_climb_max: float = 215  # a wall up to this high is climbed out of a jump taken before it
    run_off_drop: float = 300  # the deepest drop a runner survives running off an edge
    jump_drop: float = 200  # the deepest drop below its take-off a jump survives
    item_reach: float = 80  # items within this of the centre of mass are picked up

    def widest_gap(self, drop: float) -> float:
        """The widest gap a jump clears that lands `drop` below its take-off (0 when none does)."""
        rows = self.jump_reach
        if drop < rows[0][0] or drop > rows[-1][0] or drop > self.jump_drop:
            return 0
        for (d0, w0), (d1, w1) in zip(rows, rows[1:]):
            if d0 <= drop <= d1:
                return w0 + (w1 - w0) * (drop - d0) / (d1 - d0)
        return rows[-1][1]


REACH = Reach()


# --- A location's style: its art and its shared pieces ------------------------------------------------------
@dataclass
class Definition:
    """An object definition of a build or object file: `elements` are (tag, attributes) pairs, its origin the
    point on the roof top where it stands (or the top-left corner, for a picture)."""
    name: str
    comment: str
    elements: list


@dataclass
class Style:
    """Everything a location's levels share. The level file's layers and pieces name these."""
    location: str  # the catalogue's location name, the prefix of every level file ("DOWNTOWN")
    build_file: str  # the build file every level of the location names as its City
    objects_file: str  # the object file, named by the build file and the level
    build_definitions: list  # Definition: the location's own pieces (win over the object file's)
    object_definitions: list  # Definition: generic pieces; must include CoinRow and BonusStar
    facades: dict  # a Roof's facade key -> texture ("brick" -> "downtown_facade_brick")
    ramp_facade: str  # the picture behind a ramp's building
    standard: str  # the definition of the standard rooftop (a Standard piece): its platform, art and coins
    standard_width: float
    mover: str  # the definition of a moving deck (a Mover piece): its sticky platform and picture
    mover_thickness: float
    sky: str  # the sky picture of the far layer
    sky_far: str  # the definition repeated along the far layer (the silhouettes), and its width
    sky_far_width: float
    skyline: str  # the definition repeated along the middle layer, and its width
    skyline_width: float
    music: str
    mover_noun: str = "moving deck"  # what the generated comments call a Mover ("ferry")
    antenna: tuple | None = None  # (texture, width, height) of an Antenna
    tower: str | None = None  # the definition a Tower places
    bird: dict | None = None  # the perched bird (image) and the one flying off (animation) of Tower(bird=True)
    splinters: dict | None = None  # the particles a Prop with splinters throws
    block: str | None = None  # the picture of a Block
    runner_color: str = "#2E6FD8"
    hunter_color: str = "#C8402E"
    target_color: str = "#E8A72C"
    bottom: float = 1400  # every building goes down to here; below a gap there is nothing
    description: str = ""  # the build file's opening comment


# --- Extras on a piece: x is from the piece's left end, on its top ------------------------------------------
@dataclass
class Coins:  # a row of three coin spots at running height (the object file's CoinRow, group 1)
    x: float


@dataclass
class Bonus:  # a bonus item (BonusStar) a little above running height; `lift` higher asks for a jump to take it
    x: float
    lift: float = 0


@dataclass
class Tower:  # a water tower (scenery); with bird=True a bird sits on it and flies off as the runner passes
    x: float
    bird: bool = False


@dataclass
class Antenna:  # an antenna (scenery): the style's antenna picture
    x: float


@dataclass
class Block:
    """A low block standing on the roof in the runner's way, vaulted without a key (a platform: it is no prop).
    Vaulted when its top is 35 to 105 above the feet and it is at most 60 wide; the runner needs about 50
    steps (350 units) from touching it to running again, so it keeps clear of the piece's ends."""
    x: float
    width: float = 40
    height: float = 60


@dataclass
class RoofTrick:
    """A trick area on open roof, from x over `width`, for a player who owns `item`: Down in the dive roll's area
    gives the dive roll (it covers 244 and sees no wall), Up in the spinning vault's the vault."""
    x: float
    name: str = "TrickDiveRoll"
    item: str = "TRICK_DIVEROLL"
    score: int = 50
    width: float = 200


@dataclass
class Scenery:  # an instance of any definition of the style's files standing on the roof (its origin there)
    x: float
    name: str


@dataclass
class Picture:  # a picture standing on the roof: its bottom edge on the top, `sink` below it (scenery)
    x: float
    texture: str
    width: float
    height: float
    sink: float = 0


@dataclass
class Prop:
    """A model standing on the roof in the runner's way (its pivot is its top-left corner): struck, it tumbles
    off; a prop never kills. With splinters, a zone before it throws the style's particles."""
    x: float
    model: str = "PROP_BOX"
    size: float = 40
    splinters: bool = True


# --- The lane's pieces, left to right -----------------------------------------------------------------------
@dataclass
class Roof:
    """A building of its own size. A step up from the piece before must be climbable: climb_min..climb_max
    without a key, or up to jump_climb_max with `jump_at` (the centre of mass's offset from the wall at which
    to press Up; the bots press it there). `name` names its platform (default roof_<n>)."""
    width: float
    top: float
    facade: str = "brick"
    name: str | None = None
    on: list = field(default_factory=list)
    jump_at: float | None = None
    lethal: bool = False  # a drop onto it that kills is meant (refused otherwise)


@dataclass
class Standard:
    """An instance of the style's standard rooftop (its own coin row and vent come with it)."""
    top: float
    on: list = field(default_factory=list)
    jump_at: float | None = None
    lethal: bool = False


@dataclass
class Ramp:
    """A trapezoid from the previous piece's top down (or up) to `top_right`, with three coins along it."""
    width: float
    top_right: float
    name: str | None = None
    coins: bool = True
    on: list = field(default_factory=list)


@dataclass
class Mover:
    """A moving deck (an instance of the style's mover) resting here, `width` long: when the runner lands on
    it, it travels `travel` forward over `frames` steps, closing the gap after it exactly, and carries the
    runner. The gap after it must be `travel` wide and the next piece at its height."""
    width: float
    top: float
    travel: float = 150
    frames: int = 30
    landing: float = 100  # about where the jump onto it comes down along the deck
    on: list = field(default_factory=list)


@dataclass
class Gap:
    """Empty air between two pieces: a jump. The bots press Up with their centre of mass `jump_at` from its
    edge (default the reach's take_off). Over it: an arc of three coins (`coins`) and a bonus item at the
    jump's height (`bonus`). Before it, on the take-off piece: a trick area (`trick`, a TrickArea) and a
    tutorial area (`tutorial`, a Tutorial). `lethal` accepts a gap no jump clears (refused otherwise)."""
    width: float
    jump_at: float | None = None
    coins: bool = True
    bonus: bool = False
    trick: "TrickArea | None" = None
    tutorial: "Tutorial | None" = None
    lethal: bool = False


@dataclass
class TrickArea:
    """Up in here gives the trick whose reaction names `name` as its TriggerName, when the player owns `item`.
    It covers the last `width` of the take-off piece before its gap."""
    name: str = "TrickJumpTumble"
    item: str = "TRICK_JUMPTUMBLE"
    score: int = 50
    width: float = 160


@dataclass
class Tutorial:
    """A tutorial area from `start` to `end` before its gap's edge (negative offsets): a runner entering it while
    running is slowed and shown `key` with the text `text`; leaving it without the key holds the level."""
    key: str = "Up"
    text: str = "hint_jump"
    name: str = "TutorialJump"
    start: float = -190
    end: float = -40


@dataclass
class Hunter:
    """A bot that starts at the runner's spawn `delay` seconds after it and catches it within reach (Classic)."""
    delay: float = 3
    name: str = "Hunter"


@dataclass
class Layers:
    """The background layers' pieces by x; generated from the level's length when a level gives none."""
    sky_rect: tuple  # x, y, width, height of the sky picture
    sky_far_x: list
    skyline_x: list


@dataclass
class Level:
    """One level. `lane` is the pieces left to right; the first is the spawn roof. Classic mode: the runner and
    its `hunters`; the finish zone lies `finish_in` along the last piece (to 100 before its end). Hunter mode:
    a target starts `target_ahead` ahead of the runner and gives up `target_stop` along the last piece."""
    stem: str
    summary: str  # the level file's opening comment
    lane: list
    coins: int = 10  # coin spots switched on per run (of all the level's spots)
    spawn_x: float = 160
    hunters: list = field(default_factory=lambda: [Hunter()])
    target_ahead: float = 5 * 126
    target_stop: float = 550
    target_run_up: float = 400  # the target starts at least this far before the first jump zone: at full run there
    finish_in: float = 450
    message_x: float = 420
    flat_start: bool = False  # nothing but flat roof between the spawn and the first gap
    layers: Layers | None = None
    music: str | None = None


# The catalogue of a location: in a module's LEVELS order. Modules add their own, nothing here is per location.
MESSAGE = dict(frames=150, color="FFD24AFF", CommonMode="msg_hunter_behind", HunterMode="msg_catch_target")
BOT_AI = 1  # the bots' AI number; the runner's is 0
BLOCK_LOWEST, BLOCK_HIGHEST, BLOCK_WIDEST = 35, 100, 60  # a block the run vaults without a key
BLOCK_RUN_IN, BLOCK_RUN_OUT, BLOCK_BEFORE_JUMP = 200, 400, 450  # roof a vault needs either side of its block
DIVE_ROLL_CLEAR = 300  # open roof after a dive-roll trick area
COIN_ROW_LENGTH = 120  # the object file's CoinRow: three coins 60 apart
AREA_HEIGHT = 300  # zones and areas reach this far above the roof
ZONE_WIDTH = 20  # a bot's jump zone; a step covers run_step, so no figure slips through
START_ZONE = (0, 400)
SKY_FACTOR, SKYLINE_FACTOR = 0.2, 0.5
SCREEN_MARGIN = 1400  # a layer's pictures reach this far past what the camera's path shows


class LayoutError(ValueError):
    pass


def num(value: float) -> str:
    text = f"{value:.4f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def attrs(**values) -> str:
    return " ".join(f'{key}="{num(v) if isinstance(v, (int, float)) else v}"' for key, v in values.items())


# --- Laying out the lane ------------------------------------------------------------------------------------
@dataclass
class Placed:
    piece: object
    x: float
    width: float
    top_left: float
    top_right: float
    index: int  # among the lane's pieces (gaps not counted)

    @property
    def right(self) -> float:
        return self.x + self.width


@dataclass
class PlacedGap:
    gap: Gap
    edge: float  # x of the take-off edge
    width: float
    top_from: float
    top_to: float

    @property
    def middle(self) -> float:
        return self.edge + self.width / 2

    @property
    def drop(self) -> float:
        return self.top_to - self.top_from


@dataclass
class Layout:
    level: Level
    style: Style
    pieces: list  # Placed
    gaps: list  # PlacedGap

    @property
    def length(self) -> float:
        return self.pieces[-1].right

    def top_at(self, x: float) -> float:
        for p in self.pieces:
            if p.x <= x <= p.right:
                return p.top_left + (p.top_right - p.top_left) * (x - p.x) / p.width
        raise LayoutError(f"{self.level.stem}: nothing to stand on at x {num(x)}")

    def gap_after(self, piece: Placed) -> PlacedGap | None:
        return next((g for g in self.gaps if g.edge == piece.right), None)

    def extras(self, kind):
        """(absolute x, top there, extra) of every extra of a kind, left to right along the lane."""
        found = []
        for p in self.pieces:
            for extra in getattr(p.piece, "on", []):
                if isinstance(extra, kind):
                    x = p.x + extra.x
                    found.append((x, self.top_at(x), extra))
        return found


def piece_width(piece, style: Style) -> float:
    return style.standard_width if isinstance(piece, Standard) else piece.width


def lay_out(level: Level, style: Style) -> Layout:
    pieces, gaps, x = [], [], 0.0
    pending_gap = None
    for piece in level.lane:
        if isinstance(piece, Gap):
            if not pieces or pending_gap:
                raise LayoutError(f"{level.stem}: a gap must stand between two pieces")
            pending_gap = piece
            x += piece.width
            continue
        width = piece_width(piece, style)
        if isinstance(piece, Ramp):
            if not pieces or pending_gap:
                raise LayoutError(f"{level.stem}: a ramp goes on from the piece right before it")
            left, right = pieces[-1].top_right, piece.top_right
        else:
            left = right = piece.top
        placed = Placed(piece, x, width, left, right, len(pieces))
        if pending_gap:
            before = pieces[-1]
            gaps.append(PlacedGap(pending_gap, before.right, pending_gap.width, before.top_right, left))
            pending_gap = None
        pieces.append(placed)
        x += width
    if not pieces or pending_gap:
        raise LayoutError(f"{level.stem}: the lane must start and end with a piece")
    return Layout(level, style, pieces, gaps)


# --- The layout rules ---------------------------------------------------------------------------------------
def check(layout: Layout, reach: Reach = REACH) -> None:
    """Refuses a lane the runner cannot run, with the place and the rule broken."""
    level, stem = layout.level, layout.level.stem

    def fail(message):
        raise LayoutError(f"{stem}: {message}")

    first = layout.pieces[0]
    if not isinstance(first.piece, (Roof, Standard)) or not (first.x < level.spawn_x < first.right):
        fail("the spawn must stand on the first roof")
    for g in layout.gaps:
        widest = reach.widest_gap(g.drop)
        if g.width > widest and not g.gap.lethal:
            fail(f"the gap at x {num(g.edge)} ({num(g.width)} wide, landing {num(g.drop)} lower) is past the "
                 f"jump's reach ({num(widest)})")
        at = g.gap.jump_at if g.gap.jump_at is not None else reach.take_off
        if not -250 <= at <= -30:
            fail(f"the take-off for the gap at x {num(g.edge)} is {num(at)} from its edge: a jump from there fails")
    for a, b in zip(layout.pieces, layout.pieces[1:]):
        if b.x != a.right:
            continue
        rise = a.top_right - b.top_left  # positive: a step up
        if rise > 0 and not isinstance(b.piece, Ramp):
            jump_at = getattr(b.piece, "jump_at", None)
            if jump_at is None and not reach.climb_min <= rise <= reach.climb_max:
                fail(f"the step of {num(rise)} up at x {num(b.x)} is not climbed without a key "
                     f"({num(reach.climb_min)}..{num(reach.climb_max)}); give it a jump_at")
            if jump_at is not None and not rise <= reach.jump_climb_max:
                fail(f"the wall of {num(rise)} at x {num(b.x)} is too high to climb out of a jump")
        if -rise > reach.run_off_drop and not getattr(b.piece, "lethal", False):
            fail(f"the drop of {num(-rise)} at x {num(b.x)} kills a runner")
    for p in layout.pieces[1:]:
        if p.width <= reach.stride:
            fail(f"the piece at x {num(p.x)} is narrower than the stride")
    style = layout.style
    defined = {d.name for d in style.build_definitions + style.object_definitions}
    for p in layout.pieces:
        for extra in getattr(p.piece, "on", []):
            if not 0 <= extra.x <= p.width:
                fail(f"an extra at {num(extra.x)} lies off its piece at x {num(p.x)} ({num(p.width)} wide)")
            needs = {Antenna: style.antenna, Tower: style.tower,
                     Prop: style.splinters if isinstance(extra, Prop) and extra.splinters else True}
            if isinstance(extra, Tower) and extra.bird:
                needs[Tower] = style.tower and style.bird
            if not needs.get(type(extra), True):
                fail(f"a {type(extra).__name__} at x {num(p.x + extra.x)}: the style has no picture for it")
            if isinstance(extra, Block):
                if not (BLOCK_LOWEST <= extra.height <= BLOCK_HIGHEST and extra.width <= BLOCK_WIDEST):
                    fail(f"the block at x {num(p.x + extra.x)} is not vaulted: {num(BLOCK_LOWEST)} to "
                         f"{num(BLOCK_HIGHEST)} high and at most {num(BLOCK_WIDEST)} wide")
                jumps_after = layout.gap_after(p) is not None or any(
                    q.x == p.right and getattr(q.piece, "jump_at", None) is not None for q in layout.pieces)
                room = p.width - extra.x - extra.width
                if extra.x < BLOCK_RUN_IN or room < (BLOCK_BEFORE_JUMP if jumps_after else BLOCK_RUN_OUT):
                    fail(f"the block at x {num(p.x + extra.x)} is too near its piece's ends: the vault needs "
                         f"{num(BLOCK_RUN_IN)} before it and {num(BLOCK_RUN_OUT)} after it "
                         f"({num(BLOCK_BEFORE_JUMP)} before a jump)")
                if style.block is None:
                    fail(f"a Block at x {num(p.x + extra.x)}: the style has no picture for it")
            if isinstance(extra, RoofTrick) and p.width - extra.x - extra.width < DIVE_ROLL_CLEAR:
                fail(f"the trick area at x {num(p.x + extra.x)} leaves less than {num(DIVE_ROLL_CLEAR)} of roof "
                     "after it: the dive roll meets whatever ends it")
            if isinstance(extra, Scenery) and extra.name not in defined:
                fail(f"the scenery {extra.name} at x {num(p.x + extra.x)} is not a definition of the style")
    for g in layout.gaps:
        taking_off = next(p for p in layout.pieces if p.right == g.edge)
        for area in (g.gap.trick, g.gap.tutorial):
            start = area.width if isinstance(area, TrickArea) else (-area.start if area else 0)
            if area and g.edge - start < taking_off.x:
                fail(f"the area before the gap at x {num(g.edge)} is longer than its take-off piece")
    if level.flat_start:
        for p in layout.pieces:
            if p.right <= layout.gaps[0].edge and p.right > level.spawn_x and p.top_left != p.top_right:
                fail("a step before the first gap")
            if p.right <= layout.gaps[0].edge and p.top_left != first.top_left:
                fail("a step before the first gap")
    for i, p in enumerate(layout.pieces):
        if isinstance(p.piece, Mover):
            after = layout.gap_after(p)
            if after is None or after.width != p.piece.travel:
                fail(f"the mover at x {num(p.x)} must close the gap after it exactly ({num(p.piece.travel)})")
            if layout.pieces[i + 1].top_left != p.top_right:
                fail(f"the mover at x {num(p.x)} docks at the height of the next piece")
            if p.piece.landing + p.piece.frames * reach.run_step >= p.width:
                fail(f"the mover at x {num(p.x)} docks after its rider ran off it")
    target_x = level.spawn_x + level.target_ahead
    jumps = bot_jumps(layout)
    if jumps and jumps[0] - target_x < level.target_run_up:
        fail(f"the target starts {num(jumps[0] - target_x)} before the first jump zone (x {num(jumps[0])}): it needs "
             f"{num(level.target_run_up)} to come to a full run; lengthen the first roof or shorten target_ahead")
    last = layout.pieces[-1]
    for extra in getattr(last.piece, "on", []):
        reach_end = extra.x + (COIN_ROW_LENGTH if isinstance(extra, Coins) else 0)
        if isinstance(extra, (Coins, Bonus)) and reach_end > level.finish_in:
            fail(f"the {type(extra).__name__} at x {num(last.x + extra.x)} lies past the finish (x "
                 f"{num(last.x + level.finish_in)}): the run is won before it")
    if not level.finish_in + 100 < last.width or not level.target_stop < last.width:
        fail("the finish and the target's stop lie on the last piece")


# --- Items placed by the lane -------------------------------------------------------------------------------
def arc_coins(layout: Layout):
    """Three coins over each gap that asks for them, on the jump's path."""
    coins = []
    for g in layout.gaps:
        if not g.gap.coins:
            continue
        base = min(g.top_from, g.top_to) - REACH.com_height
        for dx, lift in ((-60, 35), (0, 55), (60, 35)):
            coins.append((g.middle + dx, base - lift))
    return coins


def ramp_coins(layout: Layout):
    coins = []
    for p in layout.pieces:
        if isinstance(p.piece, Ramp) and p.piece.coins:
            for share in (0.25, 0.5, 0.75):
                x = p.x + p.width * share
                coins.append((x, layout.top_at(x) - REACH.com_height))
    return coins


def bot_jumps(layout: Layout):
    """The x where a bot's centre of mass presses Up: before every gap, and before every wall climbed out of a
    jump."""
    xs = []
    for p in layout.pieces:
        gap = layout.gap_after(p)
        if gap:
            xs.append(gap.edge + (gap.gap.jump_at if gap.gap.jump_at is not None else REACH.take_off))
    for p in layout.pieces:
        if getattr(p.piece, "jump_at", None) is not None:
            xs.append(p.x + p.piece.jump_at)
    return sorted(xs)


def coin_spots(layout: Layout) -> int:
    """Every coin spot of the level, those the standard rooftops bring with them included."""
    rows = len(layout.extras(Coins)) + sum(isinstance(p.piece, Standard) for p in layout.pieces)
    return 3 * rows + len(arc_coins(layout)) + len(ramp_coins(layout))


def bonus_count(layout: Layout) -> int:
    return len(layout.extras(Bonus)) + sum(g.gap.bonus for g in layout.gaps)


# --- Writing ------------------------------------------------------------------------------------------------
HEADER = '<?xml version="1.0" encoding="utf-8"?>\n'


def element(tag: str, values: dict) -> str:
    return f"<{tag} {attrs(**values)}/>"


def definitions_xml(definitions) -> str:
    blocks = []
    for d in definitions:
        inner = "\n        ".join(element(tag, values) for tag, values in d.elements)
        blocks.append(f"""    <!-- {d.comment} -->
    <{d.name} Name="{d.name}">
      <Content>
        {inner}
      </Content>
    </{d.name}>""")
    return "\n".join(blocks)


def object_file(style: Style) -> str:
    return HEADER + f"""<!-- Generic rooftop pieces. Written by content-src/levels/levelgen.py from {style.location.lower()}.py: edit it there.
     A piece's origin is the point of the roof top where it stands (y down: above the roof is negative y). -->
<Root>
  <Objects>
{definitions_xml(style.object_definitions)}
  </Objects>
  <Sets/>
</Root>
"""


def build_file(style: Style) -> str:
    return HEADER + f"""<!-- {style.description} Written by content-src/levels/levelgen.py from {style.location.lower()}.py: edit it there.
     Definitions here win over the object files' ones of the same name. -->
<Root>
  <Objects>
{definitions_xml(style.build_definitions)}
  </Objects>
  <Sets>
    <Objects FileName="{style.objects_file}"/>
  </Sets>
</Root>
"""


def trigger(name, x, y, width, height, init, body, mode=None):
    """A trigger zone: `init` the (name, value) declarations, `body` its Template and Loop elements; `mode`
    ("CommonMode" or "HunterMode") keeps it to one mode."""
    selection = (f'<Properties><Static><Selection Choice="AITriggers" Variant="{mode}"/></Static></Properties>'
                 if mode else "")
    declarations = "".join(f'<SetVariable Name="{key}" Value="{value}"/>' for key, value in [("$Active", 1)] + init)
    return (f'<Trigger {attrs(Name=name, X=x, Y=y, Width=width, Height=height)}>{selection}'
            f'<Content><Init>{declarations}</Init>{body}</Content></Trigger>')


def zone_over(layout: Layout, x, width):
    """(x, y, width, height) of a zone on the lane at x: AREA_HEIGHT up from the roof's top."""
    return x, layout.top_at(x) - AREA_HEIGHT, width, AREA_HEIGHT


def coin(x, y, group):
    return f'<Item {attrs(Type=1, Score=1, GroupId=group, X=x, Y=y)}/>'


def mover_moves(layout: Layout):
    """(placed mover, its transformation's name) for every mover, in lane order."""
    movers = [p for p in layout.pieces if isinstance(p.piece, Mover)]
    name = layout.style.mover
    return [(p, f"{name}Across" if i == 0 else f"{name}Across{i + 1}") for i, p in enumerate(movers)]


def piece_lines(layout: Layout):
    style, lines = layout.style, []
    for p in layout.pieces:
        piece, bottom = p.piece, style.bottom
        name = getattr(piece, "name", None) or f"roof_{p.index}"
        if isinstance(piece, Roof):
            lines.append(f"<!-- {name}: x {num(p.x)}..{num(p.right)}, top {num(piece.top)} -->")
            lines.append(element("Image", dict(ClassName=style.facades[piece.facade], X=p.x, Y=piece.top,
                                               Width=p.width, Height=bottom - piece.top)))
            lines.append(element("Platform", dict(ClassName=name, X=p.x, Y=piece.top, Width=p.width,
                                                  Height=bottom - piece.top)))
        elif isinstance(piece, Standard):
            lines.append(f"<!-- standard rooftop: x {num(p.x)}..{num(p.right)}, top {num(piece.top)} -->")
            lines.append(element("Object", dict(Name=style.standard, X=p.x, Y=piece.top)))
        elif isinstance(piece, Ramp):
            name = piece.name or f"ramp_{p.index}"
            left, right = p.top_left, p.top_right
            lines.append(f"<!-- {name}: x {num(p.x)}..{num(p.right)}, top {num(left)} to {num(right)} -->")
            # Left side from the top-left corner down to the bottom; right side from its own top down.
            lines.append(element("Image", dict(ClassName=style.ramp_facade, X=p.x, Y=min(left, right),
                                               Width=p.width, Height=bottom - min(left, right))))
            lines.append(element("Trapezoid", dict(ClassName=name, Type=2 if right > left else 1, X=p.x, Y=left,
                                                   Width=p.width, Height=bottom - left, Height1=bottom - right)))
    return lines


def area_lines(layout: Layout):
    lines, tutorials, tricks = [], [], []
    for g in layout.gaps:
        if g.gap.tutorial:
            t = g.gap.tutorial
            tutorials.append(element("Area", dict(Type="Help", Name=t.name,
                                                  X=g.edge + t.start, Y=layout.top_at(g.edge + t.start) - AREA_HEIGHT,
                                                  Width=t.end - t.start, Height=AREA_HEIGHT, Key=t.key, Description=t.text)))
        if g.gap.trick:
            t = g.gap.trick
            x = g.edge - t.width
            tricks.append(element("Area", dict(Type="Trick", Name=t.name, X=x, Y=layout.top_at(x) - AREA_HEIGHT,
                                               Width=t.width, Height=AREA_HEIGHT, ItemName=t.item, Score=t.score)))
    for x, top, t in layout.extras(RoofTrick):
        tricks.append(element("Area", dict(Type="Trick", Name=t.name, X=x, Y=top - AREA_HEIGHT, Width=t.width,
                                           Height=AREA_HEIGHT, ItemName=t.item, Score=t.score)))
    if tutorials or tricks:
        lines.append("<!-- Areas: tutorials, then the trick areas, before their gaps or on open roof. -->")
    return lines + tutorials + tricks


def mover_lines(layout: Layout):
    lines = []
    for p, move in mover_moves(layout):
        m = p.piece
        lines.append(f"<!-- The {layout.style.mover_noun}: x {num(p.x)}..{num(p.right)}, top {num(p.top_left)}; "
                     f"{move} sends it {num(m.travel)} on over {m.frames} steps. -->")
        lines.append(f'<Object {attrs(Name=layout.style.mover, X=p.x, Y=p.top_left)}>')
        lines.append("  <Properties><Dynamic>")
        lines.append(f'    <Transformation Name="{move}"><Move><MoveInterval FramesToMove="{m.frames}">')
        lines.append(f'      <From X="0" Y="0"/><To X="{num(m.travel)}" Y="0"/>')
        lines.append("    </MoveInterval></Move></Transformation>")
        lines.append("  </Dynamic></Properties>")
        lines.append("</Object>")
    return lines


def effect_lines(layout: Layout):
    """Props and birds, each in an object of its own beside the zone that plays it: a zone's Execute plays
    the decorations of its own object only."""
    style, lines = layout.style, []
    for x, top, prop in layout.extras(Prop):
        box_top = top - prop.size
        # The model is y-up and stands on its pivot, its bottom-left corner: the pivot goes on the roof's top.
        lines.append("<!-- A box to strike (it stands on its pivot, its bottom-left corner) and its splinters, which the "
                     "runner throws as it comes to the box. -->" if prop.splinters else "<!-- A prop to strike. -->")
        lines.append('<Object X="0" Y="0"><Content>')
        lines.append("  " + element("Model", dict(ClassName=prop.model, X=x, Y=top)))
        if prop.splinters:
            s = style.splinters
            for i in range(s["count"]):
                lines.append("  " + element("Particle", dict(ClassName=s["name"], X=x + (i % 2) * s["size"],
                                                             Y=box_top + (i // 2) * s["size"], Width=s["size"],
                                                             Height=s["size"])))
            lines.append("  " + trigger("Splinters", *zone_over(layout, x - 60, 60), [("$AI", 0), ("done", 0)],
                                        '<Loop Template="Once.Play"/>'))
        lines.append("</Content></Object>")
    for x, top, tower in layout.extras(Tower):
        if not tower.bird:
            continue
        b = style.bird
        bird_x, bird_y = x + b["dx"], top + b["dy"]
        lines.append("<!-- A bird on the water tower; it flies off as the runner passes (the sitting bird vanishes). -->")
        lines.append('<Object X="0" Y="0"><Content>')
        lines.append("  " + element("Image", dict(ClassName=b["perched"], Type=2, X=bird_x, Y=bird_y,
                                                  Width=b["width"], Height=b["height"])))
        lines.append("  " + element("Animation", dict(ClassName=b["flying"], Type=1, X=bird_x, Y=bird_y,
                                                      Width=b["width"], Height=b["height"], Direction=b["direction"],
                                                      Acceleration=b["acceleration"], Time=b["seconds"])))
        lines.append("  " + trigger("Bird", *zone_over(layout, x, 60), [("$AI", 0), ("done", 0)],
                                    '<Loop Template="Once.Play"/>'))
        lines.append("</Content></Object>")
    return lines


def trigger_zone_lines(layout: Layout):
    """The zones that script the run: the camera, the message, the bots' jumps, the movers, the finish and the
    target's end."""
    level = layout.level
    lines = ["<!-- Trigger zones (templates in TriggerTemplates.xml). The start: the camera follows the runner. -->"]
    start, end = START_ZONE
    lines.append(trigger("Start", start, layout.top_at(start) - 600, end - start, 600, [("$AI", 0)],
                         '<Template Name="Camera"/>'))
    lines.append("<!-- What the mode is about, once the run is under way. -->")
    for mode in ("CommonMode", "HunterMode"):
        message = (f'<Loop Name="Tell"><Events><Enter/></Events><Actions><MessageOnScreen '
                   f'{attrs(Text=MESSAGE[mode], Color=MESSAGE["color"], Frames=MESSAGE["frames"], AppearStyle="Fade", DisappearStyle="Fade")}'
                   f'/></Actions></Loop>')
        lines.append(trigger("Message", *zone_over(layout, level.message_x, ZONE_WIDTH), [("$AI", 0)], message, mode))
    lines.append("<!-- The bots jump where the runner takes off. -->")
    for x in bot_jumps(layout):
        lines.append(trigger("BotJump", *zone_over(layout, x - ZONE_WIDTH / 2, ZONE_WIDTH), [("$AI", BOT_AI)],
                             '<Loop Template="Bot.Jump"/>'))
    for p, move in mover_moves(layout):
        lines.append(f"<!-- The runner landing on the {layout.style.mover_noun} sends it across ({move}), once per run. -->")
        lines.append(trigger(f"{layout.style.mover}Send", *zone_over(layout, p.x, p.width), [("$AI", 0), ("done", 0), ("move", move)],
                             '<Loop Template="Once.Move"/>'))
    finish = layout.pieces[-1]
    lines.append("<!-- Classic mode: on the last roof the runner wins. Hunter mode: there the target gives up. -->")
    lines.append(trigger("Finish", *zone_over(layout, finish.x + level.finish_in, finish.width - level.finish_in - 100),
                         [("$AI", 0)], '<Template Name="Finish"/>', "CommonMode"))
    stop = finish.x + level.target_stop
    lines.append(element("Spawn", dict(Name="TargetRest", X=stop + ZONE_WIDTH,
                                       Y=layout.top_at(stop) - REACH.pivot_height)))
    lines.append(trigger("TargetStop", *zone_over(layout, stop, ZONE_WIDTH), [("$AI", BOT_AI), ("rest", "TargetRest")],
                         '<Loop Template="Bot.GiveUp"/>', "HunterMode"))
    return lines


def main_layer(layout: Layout) -> str:
    level, style = layout.level, layout.style
    spawn_top = layout.top_at(level.spawn_x)
    target_x = level.spawn_x + level.target_ahead
    lines = [
        element("Spawn", dict(Name="Start", X=level.spawn_x, Y=spawn_top - REACH.pivot_height, Animation="JumpOff|0")),
        element("Spawn", dict(Name="TargetStart", X=target_x, Y=layout.top_at(target_x) - REACH.pivot_height,
                              Animation="JumpOff|0")),
        element("Camera", dict(Name="StartCamera", X=level.spawn_x, Y=spawn_top - REACH.chest_height)),
    ]
    lines += piece_lines(layout)
    lines += area_lines(layout)
    lines += mover_lines(layout)
    lines += effect_lines(layout)
    lines += trigger_zone_lines(layout)
    lines.append("<!-- Scenery on the roofs. -->")
    for x, top, _ in layout.extras(Tower):
        lines.append(element("Object", dict(Name=style.tower, X=x, Y=top)))
    for x, top, _ in layout.extras(Antenna):
        texture, width, height = style.antenna
        lines.append(element("Image", dict(ClassName=texture, X=x, Y=top - height, Width=width, Height=height)))
    for i, (x, top, block) in enumerate(layout.extras(Block)):
        lines.append(element("Image", dict(ClassName=style.block, X=x, Y=top - block.height, Width=block.width,
                                           Height=block.height)))
        lines.append(element("Platform", dict(ClassName=f"block_{i}", X=x, Y=top - block.height, Width=block.width,
                                              Height=block.height)))
    for x, top, scenery in layout.extras(Scenery):
        lines.append(element("Object", dict(Name=scenery.name, X=x, Y=top)))
    for x, top, pic in layout.extras(Picture):
        lines.append(element("Image", dict(ClassName=pic.texture, X=x, Y=top - pic.height + pic.sink,
                                           Width=pic.width, Height=pic.height)))
    lines.append("<!-- Coin spots: rows on the roofs, arcs over the gaps (group 2), along the ramps (group 3). -->")
    for x, top, _ in layout.extras(Coins):
        lines.append(element("Object", dict(Name="CoinRow", X=x, Y=top)))
    lines += [coin(x, y, 2) for x, y in arc_coins(layout)]
    lines += [coin(x, y, 3) for x, y in ramp_coins(layout)]
    lines.append("<!-- Bonus items: over the gaps at the jump's height, then on the roofs. -->")
    for g in layout.gaps:
        if g.gap.bonus:
            lines.append(element("Object", dict(Name="BonusStar", X=g.middle,
                                                Y=min(g.top_from, g.top_to) - REACH.jump_rise + 10)))
    for x, top, bonus in layout.extras(Bonus):
        lines.append(element("Object", dict(Name="BonusStar", X=x, Y=top - bonus.lift)))
    return "\n        ".join(lines)


def default_layers(layout: Layout, style: Style) -> Layers:
    """Background pieces covering what the camera shows of each layer over the run, plus a margin either side:
    a layer of factor f shows about f times the camera's x."""
    sky_right = SKY_FACTOR * layout.length + SCREEN_MARGIN
    sky_far = list(range(-1200, int(sky_right) + 1, int(style.sky_far_width)))
    sky_left = -SCREEN_MARGIN
    sky_width = max(4200, math.ceil((sky_right + SCREEN_MARGIN - sky_left) / 100) * 100)
    skyline_right = SKYLINE_FACTOR * layout.length + SCREEN_MARGIN / 2
    # Towers about 1.5 of their widths apart, the spacing varied so the layer does not look tiled.
    xs, x, i = [], -900.0, 0
    while x <= skyline_right:
        xs.append(x)
        x += style.skyline_width * 1.5 + (-20, 0, 20)[i % 3]
        i += 1
    return Layers((sky_left, -1000, sky_width, 2000), sky_far, xs)


def models(level: Level, style: Style) -> str:
    runner = dict(Name="Runner", BirthSpawn="Start", Type="true", Trick="true", Skins="1", Color=style.runner_color)
    hunters = "\n    ".join(
        element("Bot", dict(Name=h.name, BirthSpawn="Start", AI=BOT_AI, Murders="Runner", Time=h.delay, Skins="1",
                            Color=style.hunter_color))
        for h in level.hunters)
    target = dict(Name="Target", BirthSpawn="TargetStart", AI=BOT_AI, Skins="1", Color=style.target_color)
    return f"""<!-- Classic mode: the runner and {'a hunter' if len(level.hunters) == 1 else f'{len(level.hunters)} hunters'} that {'starts' if len(level.hunters) == 1 else 'start'} behind it. -->
  <Models Choice="AITriggers" Variant="CommonMode">
    <Player {attrs(**runner)}/>
    {hunters}
  </Models>
  <!-- Hunter mode: the runner hunts a target that starts ahead of it. -->
  <Models Choice="AITriggers" Variant="HunterMode">
    <Player {attrs(**runner, Murders="Target")}/>
    <Bot {attrs(**target)}/>
  </Models>"""


def level_file(layout: Layout) -> str:
    level, style = layout.level, layout.style
    layers = level.layers or default_layers(layout, style)
    sky_x, sky_y, sky_w, sky_h = layers.sky_rect
    skyline = "\n        ".join(element("Object", dict(Name=style.sky_far, X=x, Y=180)) for x in layers.sky_far_x)
    towers = "\n        ".join(element("Object", dict(Name=style.skyline, X=x, Y=120 + (i % 3) * 70))
                               for i, x in enumerate(layers.skyline_x))
    summary = level.summary.strip().replace("\n", "\n     ")
    return HEADER + f"""<!-- {summary}
     Written by content-src/levels/levelgen.py from {style.location.lower()}.py: edit the description there. Level units, y down. -->
<Root>
  <Sets>
    <City FileName="{style.build_file}"/>
    <Objects FileName="{style.objects_file}"/>
  </Sets>
  <Coins Value="{level.coins}"/>
  {models(level, style)}
  <Music Name="{level.music or style.music}"/>
  <Track>
    <!-- The sky, far behind: it moves at a fifth of the camera's speed. -->
    <Sky Factor="{num(SKY_FACTOR)}">
      <Content>
        {element("Image", dict(ClassName=style.sky, X=sky_x, Y=sky_y, Width=sky_w, Height=sky_h))}
        {skyline}
      </Content>
    </Sky>
    <!-- The middle skyline, at half the camera's speed. -->
    <Skyline Factor="{num(SKYLINE_FACTOR)}">
      <Content>
        {towers}
      </Content>
    </Skyline>
    <!-- The roofs the figures run on. -->
    <Street Factor="1">
      <Content>
        {main_layer(layout)}
      </Content>
    </Street>
  </Track>
</Root>
"""


def trick_count(layout: Layout) -> int:
    return sum(g.gap.trick is not None for g in layout.gaps) + len(layout.extras(RoofTrick))


class ToolError(Exception):
    """A tool that failed: its own last line of standard error (`line`, None when it said nothing), else its
    exit code."""

    def __init__(self, tool, code: int, line):
        super().__init__(line or f"{tool} exited with {code}")
        self.code, self.line = code, line


def tool_output(command) -> str:
    """The standard output of the tool run `command`; ToolError when it fails."""
    done = subprocess.run([str(part) for part in command], capture_output=True, text=True)
    if done.returncode != 0:
        lines = done.stderr.strip().splitlines()
        raise ToolError(command[0], done.returncode, lines[-1] if lines else None)
    return done.stdout


def simulate(command) -> dict:
    """The report of the freerun-sim run `command` asks for; ToolError when the simulator cannot play it."""
    return json.loads(tool_output(command))


RUNS = HERE.parents[1] / "tests" / "runs"


# The simulator's messages already printed by played_steps.
SIMULATOR_FAULTS = set()


def played_steps(run_file: Path, sim: Path) -> str:
    """How a recorded run ends when played: "win 958" ("-" when there is no run or no simulator, "?" when the
    simulator cannot play it: its message is printed once)."""
    if not run_file.exists() or not sim.exists():
        return "-"
    run = json.loads(run_file.read_text())
    try:
        played = simulate([sim, "--content", CONTENT, "--level", run["level"], "--mode", run["mode"],
                           "--seed", run["seed"], "--keys", run["keys"], "--steps", run["steps"]])
    except ToolError as error:
        # The simulator's own message, once for all the runs it fails alike (a silent one by its exit code).
        why = error.line or f"exit code {error.code}"
        if why not in SIMULATOR_FAULTS:
            SIMULATOR_FAULTS.add(why)
            print(f"levelgen: {run_file.name} does not play (\"?\", this reason shown once): {why}", file=sys.stderr)
        return "?"
    return f"{played['result']} {played['steps']}"


def table(layouts, sim: Path) -> str:
    """A markdown table of the levels: their size, figures and items, and how their winning runs end."""
    rows = ["| level | length | quads | hunters | coins (on / spots) | bonus items | trick areas | "
            "Classic win: steps, keys | Hunter win: steps, keys |",
            "|---|---|---|---|---|---|---|---|---|"]
    for layout in layouts:
        stem, cells = layout.level.stem, []
        for mode in ("classic", "hunter"):
            run_file = RUNS / f"{stem}.{mode}.win.json"
            keys = "-"
            if run_file.exists():
                text = json.loads(run_file.read_text())["keys"]
                keys = str(len(text.split(",")) if text else 0)
            cells.append(f"{played_steps(run_file, sim)}, {keys}")
        quads = len(layout.pieces) + len(layout.extras(Block))
        rows.append(f"| {stem} | {num(layout.length)} | {quads} | {len(layout.level.hunters)} | "
                    f"{layout.level.coins} / {coin_spots(layout)} | {bonus_count(layout)} | {trick_count(layout)} | "
                    f"{cells[0]} | {cells[1]} |")
    return "\n".join(rows)


def describe(layout: Layout) -> str:
    """The layout as a table, for the console and the README."""
    rows = [f"{layout.level.stem}: {num(layout.length)} long, {len(layout.pieces)} pieces, {len(layout.gaps)} gaps, "
            f"{coin_spots(layout)} coin spots ({layout.level.coins} on), {bonus_count(layout)} bonus items, "
            f"{len(layout.level.hunters)} hunter(s)"]
    for p in layout.pieces:
        kind = type(p.piece).__name__
        top = num(p.top_left) if p.top_left == p.top_right else f"{num(p.top_left)}->{num(p.top_right)}"
        rows.append(f"  {kind:<9} {num(p.x):>6} .. {num(p.right):>6}  top {top}")
        gap = layout.gap_after(p)
        if gap:
            rows.append(f"  gap       {num(gap.width):>6} wide, lands {num(gap.drop)} lower"
                        f" (reach {num(REACH.widest_gap(gap.drop))})")
    return "\n".join(rows)


# --- Locations ----------------------------------------------------------------------------------------------
def load_location(name: str):
    # Run as a script, this module is __main__: the location modules import the same one, not a second copy.
    sys.modules.setdefault("levelgen", sys.modules[__name__])
    sys.path.insert(0, str(HERE))
    try:
        return importlib.import_module(name)
    finally:
        sys.path.pop(0)


def missing_art(text: str, content: Path = CONTENT) -> list:
    """The pictures a written file names that the pack lacks: an Image's class is a sprite of
    LevelContent/Textures or an animated one of LevelContent/Animations."""
    names = set(re.findall(r'<(?:Image|Animation|Particle) ClassName="([^"]+)"', text))
    folders = [content / "LevelContent" / "Textures", content / "LevelContent" / "Animations"]
    return sorted(n for n in names if not any((f / f"{n}.png").exists() for f in folders))


def location_files(module) -> dict:
    """Lays out and checks every level of a location; returns {file name: text} of its levels and its shared
    files, and the layouts."""
    style = module.STYLE
    defined = {d.name for d in style.object_definitions}
    for name in ("CoinRow", "BonusStar", style.sky_far):
        if name not in defined:
            raise LayoutError(f"{style.location}: the object file defines no {name}")
    built = {d.name for d in style.build_definitions} | defined
    for name in (style.standard, style.mover, style.skyline):
        if name not in built:
            raise LayoutError(f"{style.location}: neither file defines {name}")
    files = {style.objects_file: object_file(style), style.build_file: build_file(style)}
    layouts = []
    for level in module.LEVELS:
        layout = lay_out(level, style)
        check(layout)
        layouts.append(layout)
        files[f"{level.stem}.xml"] = level_file(layout)
    for name, text in files.items():
        missing = missing_art(text)
        if missing:
            raise LayoutError(f"{name}: no picture in content/LevelContent for {', '.join(missing)}")
    return files, layouts


def write_if_changed(path: Path, text: str) -> None:
    """Writes a file only when its text changes, through a temporary file renamed over it, so that a game or a
    search reading the levels meanwhile never sees half a file."""
    if path.exists() and path.read_text() == text:
        return
    temporary = path.with_name(path.name + ".tmp")
    temporary.write_text(text)
    temporary.replace(path)


def write_location(module, out: Path, only=None, quiet=False) -> list:
    """Lays out and checks every level of a location, then writes its files (its levels in `only`, when
    given); returns the layouts written."""
    files, layouts = location_files(module)
    style = module.STYLE
    out.mkdir(parents=True, exist_ok=True)
    written = []
    for name, text in files.items():
        stem = name[:-len(".xml")]
        if only and name not in (style.objects_file, style.build_file) and stem not in only:
            continue
        write_if_changed(out / name, text)
    for layout in layouts:
        if only and layout.level.stem not in only:
            continue
        written.append(layout)
        if not quiet:
            print(describe(layout))
    return written


def cannot_write(folder: Path, probe: str):
    """The system's reason no file can be written into `folder` (made when missing), or None: a file named
    `probe` is written there and removed."""
    try:
        folder.mkdir(parents=True, exist_ok=True)
        (folder / probe).write_text("")
        (folder / probe).unlink()
    except OSError as error:
        return str(error.strerror or error)
    return None


def unwritable(out: Path, option: str = "--out"):
    """Why files cannot be written into the folder `out` that `option` names (made when missing), or None:
    tried before any file is written, so a bad folder writes nothing."""
    if out.exists() and not out.is_dir():
        return f"{option} {out} is a file, not a folder"
    why = cannot_write(out, ".levelgen-write-test.tmp")
    return f"cannot write into {option} {out}: {why}" if why is not None else None


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description="Writes the levels of content/LevelXmls from their descriptions.")
    parser.add_argument("stems", nargs="*", help="levels to write (default: all)")
    parser.add_argument("--check", action="store_true", help="lay out and check only, write nothing")
    parser.add_argument("--out", type=Path, default=OUT, help="the folder to write (default content/LevelXmls)")
    parser.add_argument("--table", action="store_true",
                        help="print a table of the levels and how their winning runs end (with --build's simulator)")
    parser.add_argument("--build", type=Path, default=HERE.parents[1] / "build")
    args = parser.parse_args(argv)
    if args.stems:
        known = {level.stem for name in LOCATIONS for level in load_location(name).LEVELS}
        unknown = [stem for stem in args.stems if stem not in known]
        if unknown:
            print(f"levelgen: no level {', '.join(unknown)} in {', '.join(f'{n}.py' for n in LOCATIONS)}: a level "
                  "is written from its description in its location's LEVELS", file=sys.stderr)
            return 2
    if not args.table and not args.check:
        why = unwritable(args.out)
        if why:
            print(f"levelgen: {why}", file=sys.stderr)
            return 2
    try:
        for name in LOCATIONS:
            module = load_location(name)
            if args.table:
                print(table(location_files(module)[1], args.build / "bin" / "freerun-sim"))
            elif args.check:
                location_files(module)
            elif not args.stems or any(level.stem in args.stems for level in module.LEVELS):
                # Levels named: only their own locations' files are written.
                write_location(module, args.out, set(args.stems) or None)
    except LayoutError as error:
        print(f"levelgen: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"levelgen: cannot write {error.filename or args.out}: {error.strerror or error}", file=sys.stderr)
        return 1
    return 1 if SIMULATOR_FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
