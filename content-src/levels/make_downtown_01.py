#!/usr/bin/env python3
"""Writes the first downtown level: the level file, its build file and its object file.

    python3 content-src/levels/make_downtown_01.py          # writes content/LevelXmls/*.xml, prints the layout

Edit the tables below and rerun; never edit the XML by hand. Level units, y down (a roof's top has the
smaller y). README.md beside this script explains the numbers.
"""

from dataclasses import dataclass
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "content" / "LevelXmls"
LEVEL_FILE = "DOWNTOWN_STORY_01.xml"
CITY_FILE = "DOWNTOWN_01_CITY.xml"  # the build file (a "City" entry of the level's Sets)
OBJECTS_FILE = "DOWNTOWN_OBJECTS.xml"  # generic rooftop pieces, shared by the downtown levels

# --- Figure numbers (content-src/poses/README.md) ----------------------------------------------------------
PIVOT_HEIGHT = 94.24  # a spawn stands the figure when its pivot is this far above the roof
CHEST_HEIGHT = 139  # where the figure's camera node rides, above the feet
COM_HEIGHT = 95  # centre of mass above the feet while running: coin height
JUMP_REACH = 280  # a running jump lands this far on, at its take-off height
JUMP_RISE = 70
CLIMB_MIN, CLIMB_MAX = 65, 155  # ledge tops the figure climbs, above its feet
RUN_STEP = 7  # units a step while running

# --- The running lane, left to right ------------------------------------------------------------------------
# Pieces follow each other without overlap; a Gap leaves empty air between two of them. Every building goes
# down to BOTTOM, so a gap is a drop to nowhere.
BOTTOM = 1400
STANDARD_WIDTH = 600  # the city's standard rooftop (definition "Rooftop600" of the build file)
# The ferry: a sticky deck that a trigger sends FERRY_TRAVEL forward over FERRY_FRAMES steps (the transformation
# FERRY_MOVE of its instance), docking against the next roof; a figure that landed on it rides along.
FERRY_WIDTH = 400
FERRY_DECK = 40  # the deck's thickness
FERRY_TRAVEL = 150
FERRY_FRAMES = 30
FERRY_MOVE = "FerryAcross"
FERRY_LANDING = 100  # about where the jump over the gap before it comes down on the deck


@dataclass
class Roof:  # a platform of its own size
    name: str
    top: float
    width: float
    facade: str


@dataclass
class Standard:  # an instance of the city's standard rooftop
    top: float


@dataclass
class Ramp:  # a trapezoid from the previous piece's top down (or up) to `top_right`
    name: str
    width: float
    top_right: float


@dataclass
class Ferry:  # a moving deck (an instance of "Ferry"); it rests here and its transformation closes the next gap
    top: float
    width: float


@dataclass
class Gap:
    width: float


LANE = [
    Roof("roof_start", top=600, width=1000, facade="downtown_facade_brick"),
    Gap(120),  # the first gap: well inside the jump, and a runner that presses nothing falls into it
    Standard(top=600),
    Gap(150),
    Standard(top=600),
    Roof("roof_ledge", top=500, width=600, facade="downtown_facade_glass"),  # a 100 step up: climbed
    Ramp("ramp_down", width=300, top_right=560),  # 60 down over 300
    Standard(top=560),
    Gap(160),  # lands 60 lower
    Standard(top=620),
    Gap(170),  # lands 40 lower, on the ferry
    Ferry(top=660, width=FERRY_WIDTH),
    Gap(FERRY_TRAVEL),  # at rest a jump; the ferry's move closes it, carrying the runner over it
    Roof("roof_finish", top=660, width=800, facade="downtown_facade_brick"),
]

SPAWN_X = 160  # on the first roof; the spawn's start move is "JumpOff"
COINS_ENABLED = 10  # of the coin spots below, this many (weight 1 each) are switched on per run
MUSIC = "music_dinamic"

# Extras of the main layer by absolute x; each stands on the lane's top at that x.
COIN_ROWS = [480, 2660, 5690]  # three coins each ("CoinRow"); the standard rooftops carry one more each
BONUS_ON_ROOF = [2560, 3330]  # "BonusStar" on the ledge just past the climb, and at the ramp's foot
WATER_TOWERS = [240, 5930]  # scenery ("WaterTower", with a roof vent of its own)
ANTENNAS = [760, 2900, 6150]

# Areas reach AREA_HEIGHT above the roof, so the centre of mass of a runner on it is inside.
AREA_HEIGHT = 300
# Before the first gap: a runner entering while running is slowed and shown the Up key; leaving without
# Up holds the level until Up comes. Its right end leaves room to jump once released.
TUTORIAL = dict(name="TutorialJump", x=810, width=150, key="Up", description="hint_jump")
# Before the second gap: Up there gives the trick instead of the jump, when the player owns it.
TRICK = dict(name="TrickJumpTumble", item="TRICK_JUMPTUMBLE", score=50, x=1560, width=160)
# A box in the runner's way on the second standard roof: struck, it tumbles off and vanishes.
PROP = dict(model="PROP_BOX", x=2150, size=40)
# Splinters at the box and a bird on the first water tower that flies off, for triggers to start; the
# bird sitting there plays its own loop (an image of an animated name).
SPLINTERS = dict(name="glass_shard", count=4, size=24)
BIRD = dict(perched="bird_v0", flying="bird_v2", dx=20, dy=-290, width=40, height=30,
            direction="4|-2", acceleration="0.05|-0.04", seconds=3)

# --- The other figure of each mode and the trigger zones ----------------------------------------------------
# The level's models come in two blocks chosen by the "AITriggers" choice. Classic mode: a hunter starts at the
# runner's spawn three seconds after it and catches it when it comes within reach. Hunter mode: the runner chases a
# target that starts five strides ahead (so its stride meets the gaps as the runner's does) and, if not caught
# before, gives up on the finish roof: it stands still at a spawn point there. Both bots watch AI number BOT_AI; the runner keeps 0.
BOT_AI = 1
HUNTER = dict(name="Hunter", delay=3, color="#C8402E")
TARGET = dict(name="Target", ahead=5 * 126, color="#E8A72C", stop_x=6000)
# Where a bot's centre of mass presses Up: the runner's take-offs in its recorded run (tests/runs), each before
# a gap. A zone is ZONE_WIDTH wide there; a figure's step covers RUN_STEP, so none slips through.
BOT_JUMPS = [864, 1605, 3826, 4615, 5173]
ZONE_WIDTH = 20
# The start zone around the spawn makes the camera follow the runner; a little further on, a message tells
# the player what the mode is about (localization keys, shown for MESSAGE_FRAMES steps).
START_ZONE = (0, 400)
MESSAGE = dict(x=420, frames=150, color="FFD24AFF",
               CommonMode="msg_hunter_behind", HunterMode="msg_catch_target")
# The finish zone (Classic mode): FINISH_IN along the last roof, past its coin row, the runner wins.
FINISH_IN = 450

# Sky layer (parallax 0.2: the camera shows about x 0..1150 of it over the whole run) and skyline layer
# (parallax 0.5: about x 0..2900).
SKY_FACTOR = 0.2
SKY_RECT = (-1400, -1000, 4200, 2000)  # x, y, width, height of the sky picture
SKYLINE_FAR_X = [-1200, -400, 400, 1200, 2000]  # "SkylineFar", 800 wide each
SKYLINE_FACTOR = 0.5
MID_TOWERS_X = [-900, -380, 160, 700, 1260, 1800, 2350, 2900, 3450]  # "MidTower", 360 wide each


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


def lay_out():
    placed, x = [], 0.0
    previous_top = None
    for piece in LANE:
        if isinstance(piece, Gap):
            x += piece.width
            continue
        if isinstance(piece, Roof):
            placed.append(Placed(piece, x, piece.width, piece.top, piece.top))
            width = piece.width
        elif isinstance(piece, Standard):
            placed.append(Placed(piece, x, STANDARD_WIDTH, piece.top, piece.top))
            width = STANDARD_WIDTH
        elif isinstance(piece, Ferry):
            placed.append(Placed(piece, x, piece.width, piece.top, piece.top))
            width = piece.width
        else:
            if previous_top is None:
                raise ValueError("a ramp needs a piece before it")
            placed.append(Placed(piece, x, piece.width, previous_top, piece.top_right))
            width = piece.width
        previous_top = placed[-1].top_right
        x += width
    return placed


def top_at(placed, x: float) -> float:
    for p in placed:
        if p.x <= x <= p.x + p.width:
            return p.top_left + (p.top_right - p.top_left) * (x - p.x) / p.width
    raise ValueError(f"nothing to stand on at x {x}")


def gaps(placed):
    return [(a.x + a.width, b.x - (a.x + a.width), a.top_right, b.top_left)
            for a, b in zip(placed, placed[1:]) if b.x > a.x + a.width]


def check(placed):
    spawn_top = top_at(placed, SPAWN_X)
    first_gap = gaps(placed)[0]
    # Nothing but flat roof between the spawn and the first gap: a runner given no keys must reach it.
    for p in placed:
        if p.x + p.width <= first_gap[0] and p.x + p.width > SPAWN_X:
            assert p.top_left == p.top_right == spawn_top, "a step before the first gap"
    for edge, width, top_from, top_to in gaps(placed):
        assert width < JUMP_REACH - 100, f"gap at {edge} too wide for a first level"
        assert top_to >= top_from - 20, f"gap at {edge} lands too high above its take-off"
    for a, b in zip(placed, placed[1:]):
        if b.x == a.x + a.width:
            step = a.top_right - b.top_left
            assert step == 0 or CLIMB_MIN <= step <= CLIMB_MAX, f"step of {step} at {b.x} is not climbable"
    for p in placed:
        if isinstance(p.piece, (Roof, Ramp, Ferry)):
            assert p.width > 126, "narrower than the stride"
    for i, p in enumerate(placed):
        if isinstance(p.piece, Ferry):
            after = next(g for g in gaps(placed) if g[0] == p.x + p.width)
            assert after[1] == FERRY_TRAVEL, "the ferry's move must close the gap after it exactly"
            assert placed[i + 1].top_left == p.top_right, "the ferry docks at the height of the next roof"
            # A rider lands FERRY_LANDING along the deck and runs on at RUN_STEP relative to it.
            assert FERRY_LANDING + FERRY_FRAMES * RUN_STEP < p.width, "the ferry docks after its rider ran off it"


# --- Coin arcs over the gaps: three coins along a jump's path ----------------------------------------------
def arc_coins(placed):
    coins = []
    for edge, width, top_from, top_to in gaps(placed):
        middle = edge + width / 2
        base = min(top_from, top_to) - COM_HEIGHT
        for dx, lift in ((-60, 35), (0, 55), (60, 35)):
            coins.append((middle + dx, base - lift))
    return coins


def ramp_coins(placed):
    coins = []
    for p in placed:
        if isinstance(p.piece, Ramp):
            for share in (0.25, 0.5, 0.75):
                x = p.x + p.width * share
                coins.append((x, top_at(placed, x) - COM_HEIGHT))
    return coins


# --- Writing ------------------------------------------------------------------------------------------------
HEADER = '<?xml version="1.0" encoding="utf-8"?>\n'


def trigger(name, x, y, width, height, init, body, mode=None):
    """A trigger zone: `init` the (name, value) declarations, `body` its Template and Loop elements; `mode`
    ("CommonMode" or "HunterMode") keeps it to one mode."""
    selection = (f'<Properties><Static><Selection Choice="AITriggers" Variant="{mode}"/></Static></Properties>'
                 if mode else "")
    declarations = "".join(f'<SetVariable Name="{key}" Value="{value}"/>' for key, value in [("$Active", 1)] + init)
    return (f'<Trigger {attrs(Name=name, X=x, Y=y, Width=width, Height=height)}>{selection}'
            f'<Content><Init>{declarations}</Init>{body}</Content></Trigger>')


def zone_over(placed, x, width):
    """(x, y, width, height) of a zone on the lane at x: AREA_HEIGHT up from the roof's top."""
    top = top_at(placed, x)
    return x, top - AREA_HEIGHT, width, AREA_HEIGHT


def coin(x, y, group):
    return f'<Item {attrs(Type=1, Score=1, GroupId=group, X=x, Y=y)}/>'


def object_file():
    vent = f'<Image {attrs(ClassName="roof_vent", X=0, Y=-30, Width=40, Height=30)}/>'
    return HEADER + f"""<!-- Generic rooftop pieces. Written by content-src/levels/make_downtown_01.py: edit the tables there.
     A piece's origin is the point of the roof top where it stands (y down: above the roof is negative y). -->
<Root>
  <Objects>
    <!-- Three coin spots at running height (weight 1, group 1: the rooftop rows). -->
    <CoinRow Name="CoinRow">
      <Content>
        {coin(0, -COM_HEIGHT, 1)}
        {coin(60, -COM_HEIGHT, 1)}
        {coin(120, -COM_HEIGHT, 1)}
      </Content>
    </CoinRow>
    <!-- A bonus item a little above running height. -->
    <BonusStar Name="BonusStar">
      <Content>
        <Item {attrs(Type=0, Score=100, X=0, Y=-110)}/>
      </Content>
    </BonusStar>
    <!-- A plain roof vent; a city may bring its own. -->
    <RoofVent Name="RoofVent">
      <Content>
        {vent}
      </Content>
    </RoofVent>
    <!-- A water tower on legs, with a vent beside it. -->
    <WaterTower Name="WaterTower">
      <Content>
        <Image {attrs(ClassName="water_tower_legs", X=0, Y=-120, Width=140, Height=120)}/>
        <Image {attrs(ClassName="water_tower_tank", X=-10, Y=-260, Width=160, Height=150)}/>
        <Object Name="RoofVent" X="170" Y="0"/>
      </Content>
    </WaterTower>
    <!-- Far skyline silhouettes for the sky layer; origin at the top-left. -->
    <SkylineFar Name="SkylineFar">
      <Content>
        <Image {attrs(ClassName="skyline_far", X=0, Y=0, Width=800, Height=320)}/>
      </Content>
    </SkylineFar>
  </Objects>
  <Sets/>
</Root>
"""


def city_file():
    w = STANDARD_WIDTH
    return HEADER + f"""<!-- The downtown city pieces. Written by content-src/levels/make_downtown_01.py: edit the tables there.
     Definitions here win over the object files' ones of the same name (RoofVent). -->
<Root>
  <Objects>
    <!-- The standard rooftop: a building {w} wide, its facade and parapet, a coin row and a vent. -->
    <Rooftop600 Name="Rooftop600">
      <Content>
        <Image {attrs(ClassName="downtown_facade_concrete", X=0, Y=0, Width=w, Height=800)}/>
        <Platform {attrs(ClassName="roof_standard", X=0, Y=0, Width=w, Height=800)}/>
        <Image {attrs(ClassName="roof_parapet", X=0, Y=-12, Width=w, Height=24)}/>
        <Object Name="CoinRow" X="240" Y="0"/>
        <Object Name="RoofVent" X="480" Y="0"/>
      </Content>
    </Rooftop600>
    <!-- The ferry's deck: a sticky platform {FERRY_WIDTH} long, {FERRY_DECK} thick, and its picture. The
         level's instance gives it its move. -->
    <Ferry Name="Ferry">
      <Content>
        <Image {attrs(ClassName="downtown_ferry_deck", X=0, Y=0, Width=FERRY_WIDTH, Height=FERRY_DECK)}/>
        <Platform {attrs(ClassName="ferry_deck", X=0, Y=0, Width=FERRY_WIDTH, Height=FERRY_DECK)}/>
      </Content>
    </Ferry>
    <!-- Downtown's own roof vent, larger than the generic one. -->
    <RoofVent Name="RoofVent">
      <Content>
        <Image {attrs(ClassName="downtown_roof_vent", X=0, Y=-48, Width=64, Height=48)}/>
      </Content>
    </RoofVent>
    <!-- A tower of the middle skyline; origin at the top-left. -->
    <MidTower Name="MidTower">
      <Content>
        <Image {attrs(ClassName="skyline_mid_tower", X=0, Y=0, Width=360, Height=900)}/>
      </Content>
    </MidTower>
  </Objects>
  <Sets>
    <Objects FileName="{OBJECTS_FILE}"/>
  </Sets>
</Root>
"""


def main_layer(placed):
    lines = []
    spawn_top = top_at(placed, SPAWN_X)
    lines.append(f'<Spawn {attrs(Name="Start", X=SPAWN_X, Y=spawn_top - PIVOT_HEIGHT, Animation="JumpOff|0")}/>')
    target_x = SPAWN_X + TARGET["ahead"]
    lines.append(f'<Spawn {attrs(Name="TargetStart", X=target_x, Y=top_at(placed, target_x) - PIVOT_HEIGHT, Animation="JumpOff|0")}/>')
    lines.append(f'<Camera {attrs(Name="StartCamera", X=SPAWN_X, Y=spawn_top - CHEST_HEIGHT)}/>')
    for p in placed:
        piece = p.piece
        if isinstance(piece, Roof):
            lines.append(f"<!-- {piece.name}: x {num(p.x)}..{num(p.x + p.width)}, top {num(piece.top)} -->")
            lines.append(f'<Image {attrs(ClassName=piece.facade, X=p.x, Y=piece.top, Width=p.width, Height=BOTTOM - piece.top)}/>')
            lines.append(f'<Platform {attrs(ClassName=piece.name, X=p.x, Y=piece.top, Width=p.width, Height=BOTTOM - piece.top)}/>')
        elif isinstance(piece, Standard):
            lines.append(f"<!-- standard rooftop: x {num(p.x)}..{num(p.x + p.width)}, top {num(piece.top)} -->")
            lines.append(f'<Object {attrs(Name="Rooftop600", X=p.x, Y=piece.top)}/>')
        elif isinstance(piece, Ferry):
            continue  # written below, with its move
        else:
            left, right = p.top_left, p.top_right
            lines.append(f"<!-- {piece.name}: x {num(p.x)}..{num(p.x + p.width)}, top {num(left)} to {num(right)} -->")
            # Left side from the top-left corner down to the bottom; right side from its lower top down.
            lines.append(f'<Image {attrs(ClassName="downtown_ramp_roof", X=p.x, Y=min(left, right), Width=p.width, Height=BOTTOM - min(left, right))}/>')
            lines.append(f'<Trapezoid {attrs(ClassName=piece.name, Type=2 if right > left else 1, X=p.x, Y=left, Width=p.width, Height=BOTTOM - left, Height1=BOTTOM - right)}/>')
    lines.append("<!-- Areas: the tutorial before the first gap, the trick before the second. -->")
    for kind, area, extra in (("Help", TUTORIAL, dict(Key=TUTORIAL["key"], Description=TUTORIAL["description"])),
                              ("Trick", TRICK, dict(ItemName=TRICK["item"], Score=TRICK["score"]))):
        top = top_at(placed, area["x"])
        lines.append(f'<Area {attrs(Type=kind, Name=area["name"], X=area["x"], Y=top - AREA_HEIGHT, Width=area["width"], Height=AREA_HEIGHT, **extra)}/>')
    ferry = next(p for p in placed if isinstance(p.piece, Ferry))
    lines.append(f"<!-- The ferry: x {num(ferry.x)}..{num(ferry.x + ferry.width)}, top {num(ferry.top_left)}; "
                 f"{FERRY_MOVE} sends it {num(FERRY_TRAVEL)} on over {FERRY_FRAMES} steps. -->")
    lines.append(f'<Object {attrs(Name="Ferry", X=ferry.x, Y=ferry.top_left)}>')
    lines.append("  <Properties><Dynamic>")
    lines.append(f'    <Transformation Name="{FERRY_MOVE}"><Move><MoveInterval FramesToMove="{FERRY_FRAMES}">')
    lines.append(f'      <From X="0" Y="0"/><To X="{num(FERRY_TRAVEL)}" Y="0"/>')
    lines.append("    </MoveInterval></Move></Transformation>")
    lines.append("  </Dynamic></Properties>")
    lines.append("</Object>")
    # The box model is y-up and stands on its pivot, its bottom-left corner: the pivot goes on the roof's top.
    roof_top = top_at(placed, PROP["x"])
    box_top = roof_top - PROP["size"]
    # Each decoration in an object of its own: a zone's Execute plays the decorations of its own object only.
    lines.append("<!-- A box to strike (it stands on its pivot, its bottom-left corner) and its splinters, which the runner "
                 "throws as it comes to the box. -->")
    lines.append('<Object X="0" Y="0"><Content>')
    lines.append(f'  <Model {attrs(ClassName=PROP["model"], X=PROP["x"], Y=roof_top)}/>')
    for i in range(SPLINTERS["count"]):
        size = SPLINTERS["size"]
        lines.append(f'  <Particle {attrs(ClassName=SPLINTERS["name"], X=PROP["x"] + (i % 2) * size, Y=box_top + (i // 2) * size, Width=size, Height=size)}/>')
    lines.append("  " + trigger("Splinters", *zone_over(placed, PROP["x"] - 60, 60), [("$AI", 0), ("done", 0)],
                                '<Loop Template="Once.Play"/>'))
    lines.append("</Content></Object>")
    tower = WATER_TOWERS[0]
    bird_x, bird_y = tower + BIRD["dx"], top_at(placed, tower) + BIRD["dy"]
    lines.append("<!-- A bird on the first water tower; it flies off as the runner passes (the sitting bird vanishes). -->")
    lines.append('<Object X="0" Y="0"><Content>')
    lines.append(f'  <Image {attrs(ClassName=BIRD["perched"], Type=2, X=bird_x, Y=bird_y, Width=BIRD["width"], Height=BIRD["height"])}/>')
    lines.append(f'  <Animation {attrs(ClassName=BIRD["flying"], Type=1, X=bird_x, Y=bird_y, Width=BIRD["width"], Height=BIRD["height"], Direction=BIRD["direction"], Acceleration=BIRD["acceleration"], Time=BIRD["seconds"])}/>')
    lines.append("  " + trigger("Bird", *zone_over(placed, tower, 60), [("$AI", 0), ("done", 0)],
                                '<Loop Template="Once.Play"/>'))
    lines.append("</Content></Object>")
    lines.extend(trigger_zones(placed))
    lines.append("<!-- Scenery on the roofs. -->")
    for x in WATER_TOWERS:
        lines.append(f'<Object {attrs(Name="WaterTower", X=x, Y=top_at(placed, x))}/>')
    for x in ANTENNAS:
        lines.append(f'<Image {attrs(ClassName="roof_antenna", X=x, Y=top_at(placed, x) - 180, Width=30, Height=180)}/>')
    lines.append("<!-- Coin spots: rows on the roofs, arcs over the gaps (group 2), along the ramp (group 3). -->")
    for x in COIN_ROWS:
        lines.append(f'<Object {attrs(Name="CoinRow", X=x, Y=top_at(placed, x))}/>')
    for x, y in arc_coins(placed):
        lines.append(coin(x, y, 2))
    for x, y in ramp_coins(placed):
        lines.append(coin(x, y, 3))
    lines.append("<!-- Bonus items: one high over the third gap, the rest on the roofs. -->")
    third = gaps(placed)[2]
    lines.append(f'<Object {attrs(Name="BonusStar", X=third[0] + third[1] / 2, Y=min(third[2], third[3]) - JUMP_RISE + 10)}/>')
    for x in BONUS_ON_ROOF:
        lines.append(f'<Object {attrs(Name="BonusStar", X=x, Y=top_at(placed, x))}/>')
    return "\n        ".join(lines)


def trigger_zones(placed):
    """The zones that script the run: the camera, the message, the bots' jumps, the ferry, the finish and the
    target's end."""
    lines = ["<!-- Trigger zones (templates in TriggerTemplates.xml). The start: the camera follows the runner. -->"]
    start, end = START_ZONE
    lines.append(trigger("Start", start, top_at(placed, start) - 600, end - start, 600, [("$AI", 0)],
                         '<Template Name="Camera"/>'))
    lines.append("<!-- What the mode is about, once the run is under way. -->")
    for mode in ("CommonMode", "HunterMode"):
        message = (f'<Loop Name="Tell"><Events><Enter/></Events><Actions><MessageOnScreen '
                   f'{attrs(Text=MESSAGE[mode], Color=MESSAGE["color"], Frames=MESSAGE["frames"], AppearStyle="Fade", DisappearStyle="Fade")}'
                   f'/></Actions></Loop>')
        lines.append(trigger("Message", *zone_over(placed, MESSAGE["x"], ZONE_WIDTH), [("$AI", 0)], message, mode))
    lines.append("<!-- The bots jump where the runner takes off. -->")
    for x in BOT_JUMPS:
        lines.append(trigger("BotJump", *zone_over(placed, x - ZONE_WIDTH / 2, ZONE_WIDTH), [("$AI", BOT_AI)],
                             '<Loop Template="Bot.Jump"/>'))
    ferry = next(p for p in placed if isinstance(p.piece, Ferry))
    lines.append(f"<!-- The runner landing on the ferry sends it across ({FERRY_MOVE}), once per run. -->")
    lines.append(trigger("FerrySend", *zone_over(placed, ferry.x, ferry.width), [("$AI", 0), ("done", 0), ("move", FERRY_MOVE)],
                         '<Loop Template="Once.Move"/>'))
    finish = placed[-1]
    lines.append("<!-- Classic mode: on the last roof the runner wins. Hunter mode: there the target gives up. -->")
    lines.append(trigger("Finish", *zone_over(placed, finish.x + FINISH_IN, finish.width - FINISH_IN - 100), [("$AI", 0)],
                         '<Template Name="Finish"/>', "CommonMode"))
    stop = TARGET["stop_x"]
    lines.append(f'<Spawn {attrs(Name="TargetRest", X=stop + ZONE_WIDTH, Y=top_at(placed, stop) - PIVOT_HEIGHT)}/>')
    lines.append(trigger("TargetStop", *zone_over(placed, stop, ZONE_WIDTH), [("$AI", BOT_AI), ("rest", "TargetRest")],
                         '<Loop Template="Bot.GiveUp"/>', "HunterMode"))
    return lines


def models():
    runner = dict(Name="Runner", BirthSpawn="Start", Type="true", Trick="true", Skins="1", Color="#2E6FD8")
    hunter = dict(Name=HUNTER["name"], BirthSpawn="Start", AI=BOT_AI, Murders="Runner", Time=HUNTER["delay"],
                  Skins="1", Color=HUNTER["color"])
    target = dict(Name=TARGET["name"], BirthSpawn="TargetStart", AI=BOT_AI, Skins="1", Color=TARGET["color"])
    return f"""<!-- Classic mode: the runner and a hunter that starts behind it. -->
  <Models Choice="AITriggers" Variant="CommonMode">
    <Player {attrs(**runner)}/>
    <Bot {attrs(**hunter)}/>
  </Models>
  <!-- Hunter mode: the runner hunts a target that starts ahead of it. -->
  <Models Choice="AITriggers" Variant="HunterMode">
    <Player {attrs(**runner, Murders=TARGET["name"])}/>
    <Bot {attrs(**target)}/>
  </Models>"""


def level_file(placed):
    sky_x, sky_y, sky_w, sky_h = SKY_RECT
    skyline = "\n        ".join(f'<Object {attrs(Name="SkylineFar", X=x, Y=180)}/>' for x in SKYLINE_FAR_X)
    towers = "\n        ".join(
        f'<Object {attrs(Name="MidTower", X=x, Y=120 + (i % 3) * 70)}/>' for i, x in enumerate(MID_TOWERS_X))
    return HEADER + f"""<!-- Downtown, story level 1: rooftops with five forgiving gaps, a ledge to climb, a ramp down and a
     ferry that the runner sends across the last gap. Classic mode: a hunter chases the runner, who wins on the
     last roof. Hunter mode: the runner chases a target and wins by catching it.
     Written by content-src/levels/make_downtown_01.py: edit the tables there. Level units, y down. -->
<Root>
  <Sets>
    <City FileName="{CITY_FILE}"/>
    <Objects FileName="{OBJECTS_FILE}"/>
  </Sets>
  <Coins Value="{COINS_ENABLED}"/>
  {models()}
  <Music Name="{MUSIC}"/>
  <Track>
    <!-- The sky, far behind: it moves at a fifth of the camera's speed. -->
    <Sky Factor="{num(SKY_FACTOR)}">
      <Content>
        <Image {attrs(ClassName="downtown_sky_dusk", X=sky_x, Y=sky_y, Width=sky_w, Height=sky_h)}/>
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
        {main_layer(placed)}
      </Content>
    </Street>
  </Track>
</Root>
"""


def summary(placed):
    print("piece                x from   x to     top")
    for p in placed:
        name = getattr(p.piece, "name", "Ferry" if isinstance(p.piece, Ferry) else "Rooftop600")
        top = num(p.top_left) if p.top_left == p.top_right else f"{num(p.top_left)}->{num(p.top_right)}"
        print(f"{name:<20} {num(p.x):>6}   {num(p.x + p.width):>6}   {top}")
    for edge, width, top_from, top_to in gaps(placed):
        print(f"gap at {num(edge)}, {num(width)} wide, {num(top_from)} -> {num(top_to)}")
    print(f"lane ends at {num(placed[-1].x + placed[-1].width)}")


def main():
    placed = lay_out()
    check(placed)
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / OBJECTS_FILE).write_text(object_file())
    (OUT / CITY_FILE).write_text(city_file())
    (OUT / LEVEL_FILE).write_text(level_file(placed))
    summary(placed)


if __name__ == "__main__":
    main()
