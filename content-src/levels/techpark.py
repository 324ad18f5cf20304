"""Techpark: a technology park at night. The style of the location and the descriptions of its levels, for
levelgen.py.

    python3 content-src/levels/levelgen.py TECHPARK_STORY_03    # one level (and the location's shared files)

Glass, steel and lab buildings; conveyors that carry the runner over a gap (the style's mover); laser posts
and their beams across the gaps (pictures: a laser is a hazard jumped over, the fall below it kills); laser
gates on the first and last roofs (low blocks vaulted without a key); roof machinery and neon signs as
scenery. The art is content-src/art/techpark_art.py. Techpark comes after
Downtown: its first story starts at about Downtown's middle difficulty and the stories get harder by wider
gaps, higher walls to jump and climb, landings above the take-off, shorter roofs, more conveyors, and more
hunters starting closer behind. README.md beside this file describes the pieces and the numbers.
"""

from levelgen import (Antenna, Block, Bonus, Coins, Definition, Gap, Hunter, Level, Mover, Picture, Prop, Ramp, Roof,
                      Scenery, Standard, Style, TrickArea)

STANDARD_WIDTH = 600
CONVEYOR_WIDTH, CONVEYOR_DECK = 400, 40
COM = 95  # coin height above the roof

STYLE = Style(
    location="TECHPARK",
    build_file="TECHPARK_CAMPUS.xml",
    objects_file="TECHPARK_OBJECTS.xml",
    description="The technology park's pieces.",
    build_definitions=[
        Definition("Deck600", f"The standard roof deck: a steel building {STANDARD_WIDTH} wide, its glass "
                              "balustrade, a coin row and a cooling unit.", [
            ("Image", dict(ClassName="techpark_facade_steel", X=0, Y=0, Width=STANDARD_WIDTH, Height=800)),
            ("Platform", dict(ClassName="roof_deck", X=0, Y=0, Width=STANDARD_WIDTH, Height=800)),
            ("Image", dict(ClassName="techpark_roof_edge", X=0, Y=-12, Width=STANDARD_WIDTH, Height=24)),
            ("Object", dict(Name="CoinRow", X=240, Y=0)),
            ("Object", dict(Name="CoolingUnit", X=420, Y=0)),
        ]),
        Definition("Conveyor", f"A conveyor deck: a sticky platform {CONVEYOR_WIDTH} long, {CONVEYOR_DECK} "
                               "thick, and its picture. The level's instance gives it its move.", [
            ("Image", dict(ClassName="techpark_conveyor", X=0, Y=0, Width=CONVEYOR_WIDTH, Height=CONVEYOR_DECK)),
            ("Platform", dict(ClassName="conveyor_belt", X=0, Y=0, Width=CONVEYOR_WIDTH, Height=CONVEYOR_DECK)),
        ]),
        Definition("CoolingUnit", "A roof cooler with two fans.", [
            ("Image", dict(ClassName="techpark_cooling_unit", X=0, Y=-70, Width=160, Height=70)),
        ]),
        Definition("ServerRack", "A weatherproof server rack standing on the roof.", [
            ("Image", dict(ClassName="techpark_server_rack", X=0, Y=-120, Width=80, Height=120)),
        ]),
        Definition("NeonSign", "A neon sign on its frame.", [
            ("Image", dict(ClassName="techpark_sign", X=0, Y=-60, Width=240, Height=60)),
        ]),
        Definition("GlassTower", "A glass tower of the middle layer; origin at the top-left.", [
            ("Image", dict(ClassName="techpark_mid_tower", X=0, Y=0, Width=360, Height=900)),
        ]),
    ],
    object_definitions=[
        Definition("CoinRow", "Three coin spots at running height (weight 1, group 1: the roof rows).", [
            ("Item", dict(Type=1, Score=1, GroupId=1, X=dx, Y=-COM)) for dx in (0, 60, 120)
        ]),
        Definition("BonusStar", "A bonus item a little above running height.", [
            ("Item", dict(Type=0, Score=100, X=0, Y=-110)),
        ]),
        Definition("CampusFar", "The far campus: low blocks, domes and masts, for the sky layer; origin at the "
                                "top-left.", [
            ("Image", dict(ClassName="techpark_far", X=0, Y=0, Width=800, Height=320)),
        ]),
    ],
    facades={"glass": "techpark_facade_glass", "steel": "techpark_facade_steel", "lab": "techpark_facade_lab"},
    ramp_facade="techpark_ramp",
    standard="Deck600",
    standard_width=STANDARD_WIDTH,
    mover="Conveyor",
    mover_thickness=CONVEYOR_DECK,
    mover_noun="conveyor",
    sky="techpark_sky_night",
    sky_far="CampusFar",
    sky_far_width=800,
    skyline="GlassTower",
    skyline_width=360,
    antenna=("techpark_laser_post", 30, 180),
    splinters=dict(name="glass_shard", count=4, size=24),
    block="techpark_laser_gate",
    music="music_dinamic",
    runner_color="#2E9CD8",
    hunter_color="#D83A4A",
    target_color="#E8D02C",
)

TUMBLE = TrickArea()  # Up before the gap gives the forward somersault, for a player who owns it
# Where the bots press Up before a gap: their centre of mass this far before the edge. Measured over the
# simulator for the gaps used here (170 to 190 landing 40 to 50 higher, 200 to 240 landing up to 40 lower):
# every one is cleared from here, where the generator's default (-125) falls short of the wider ones.
TAKE_OFF = -90
# A wall of 170 to 210 is climbed out of a jump taken 180 to 300 before it. The climb ends well along the roof on
# top, so a wall roof is 600 long and its items lie past the climb.
WALL_TAKE_OFF = -230
BEAM_SINK = 60  # a laser beam crosses its gap this far below the take-off roof's top


def laser(piece_width, gap_width):
    """A laser post at the take-off piece's edge and its beam across the gap after it (extras of that piece)."""
    return [Antenna(piece_width - 30),
            Picture(piece_width, "techpark_laser_beam", gap_width, 24, sink=BEAM_SINK + 24)]


def gap(width, **options):
    """A gap whose bots take off TAKE_OFF before its edge (the runner's keys are searched for on their own)."""
    return Gap(width, jump_at=TAKE_OFF, **options)


def rack(x):
    return Scenery(x, "ServerRack")


def sign(x):
    return Scenery(x, "NeonSign")


def hunters(*delays):
    return [Hunter(delay=d, name="Hunter" if i == 0 else f"Hunter{i + 1}") for i, d in enumerate(delays)]


# --- Story 1: into the park. Gaps a little wider than Downtown's first, one step up, a ramp, a conveyor. ----
STORY_01 = Level(
    stem="TECHPARK_STORY_01",
    summary="""Techpark, story level 1: glass roofs at night with five gaps of 160 to 200, a step up climbed
without a key, a ramp down and a conveyor that carries the runner over a gap. Classic mode: a hunter chases the
runner, who wins on the last roof. Hunter mode: the runner chases a target and wins by catching it.""",
    lane=[
        Roof(900, top=600, facade="lab", name="roof_start", on=[Block(380, width=50, height=70), sign(300), Coins(560)]),
        gap(180, trick=TUMBLE),
        Standard(top=600, on=laser(600, 190)),
        gap(190, bonus=True),
        Roof(400, top=600, facade="steel", on=[Coins(150)]),
        Roof(700, top=510, facade="glass", on=[Bonus(90), Coins(220), rack(520)]),  # a step up of 90
        Ramp(300, top_right=570, on=[Bonus(250)]),
        Standard(top=570),
        gap(200),
        Standard(top=600, on=[Prop(300)]),
        gap(180),  # lands 40 lower, on the conveyor
        Mover(CONVEYOR_WIDTH, top=640, travel=160, frames=32),
        gap(160),
        Roof(900, top=640, facade="lab", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), rack(600)]),
    ],
    coins=12,
)

# --- Story 2: wider gaps, a drop onto the conveyor, a wall of 140. ---------------------------------------------
STORY_02 = Level(
    stem="TECHPARK_STORY_02",
    summary="""Techpark, story level 2: six gaps of 185 to 205, a step up of 140 climbed without a key, a ramp
and a conveyor.""",
    lane=[
        Roof(900, top=620, facade="glass", name="roof_start", on=[Block(380, width=50, height=70), Coins(500), Antenna(800)]),
        gap(190),
        Standard(top=620, on=laser(600, 200)),
        gap(200, bonus=True, trick=TUMBLE),
        Roof(500, top=640, facade="steel", on=[Coins(200)]),
        Roof(600, top=500, facade="lab", on=[Bonus(100), Coins(300)]),  # a step up of 140
        Ramp(300, top_right=560),
        Standard(top=560),
        gap(205),
        Roof(600, top=600, facade="glass", on=[Prop(250), Coins(400)]),
        gap(190),
        Mover(CONVEYOR_WIDTH, top=650, travel=170, frames=34),
        gap(170),
        Standard(top=650, on=laser(600, 195) + [Bonus(200)]),
        gap(195),
        Roof(900, top=650, facade="lab", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), sign(560)]),
    ],
    coins=14,
)

# --- Story 3: the first landing above the take-off, and a wall to jump. ---------------------------------------
STORY_03 = Level(
    stem="TECHPARK_STORY_03",
    summary="""Techpark, story level 3: seven gaps up to 210, one landing 40 above its take-off, a wall of 170
climbed out of a jump, a ramp and a conveyor.""",
    lane=[
        Roof(900, top=620, facade="lab", name="roof_start", on=[Block(380, width=50, height=70), sign(250), Coins(560)]),
        gap(200, trick=TUMBLE),
        Standard(top=620, on=laser(600, 170)),
        gap(170, bonus=True),  # lands 40 higher
        Roof(600, top=580, facade="glass", on=[Coins(200)]),
        Roof(600, top=410, facade="steel", jump_at=WALL_TAKE_OFF, on=[Bonus(300), Coins(400)]),  # a wall of 170
        Ramp(300, top_right=470),
        Roof(500, top=470, facade="glass", on=[Coins(150)]),
        gap(210),
        Standard(top=530, on=[Prop(300)]),
        gap(205, bonus=True),
        Roof(500, top=560, facade="lab", on=[Coins(200)]),
        gap(190),
        Mover(CONVEYOR_WIDTH, top=600, travel=170, frames=34),
        gap(170),
        Standard(top=600, on=laser(600, 200)),
        gap(200),
        Roof(900, top=620, facade="steel", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), rack(620)]),
    ],
    coins=15,
)

# --- Story 4: shorter roofs, gaps of 215, two walls. ----------------------------------------------------------
STORY_04 = Level(
    stem="TECHPARK_STORY_04",
    summary="""Techpark, story level 4: eight gaps up to 215 between shorter roofs, two walls climbed out of a
jump, a ramp and a conveyor; the hunter starts closer.""",
    hunters=hunters(2.5),
    lane=[
        Roof(900, top=600, facade="glass", name="roof_start", on=[Block(380, width=50, height=70), Coins(500), Antenna(800)]),
        gap(205),
        Roof(450, top=620, facade="steel", on=[Coins(150)] + laser(450, 215)),
        gap(215, bonus=True, trick=TUMBLE),
        Standard(top=640),
        Roof(600, top=460, facade="lab", jump_at=WALL_TAKE_OFF, on=[Bonus(300), Coins(400)]),  # a wall of 180
        gap(210),
        Roof(400, top=500, facade="glass", on=[Coins(150)]),
        Ramp(300, top_right=560, on=[Bonus(200)]),
        Standard(top=560, on=[Prop(300)]),
        gap(200),
        Mover(CONVEYOR_WIDTH, top=600, travel=180, frames=36),
        gap(180),
        Roof(450, top=600, facade="steel", on=[Coins(150)] + laser(450, 210)),
        gap(210),
        Roof(350, top=620, facade="glass", on=[Coins(100)]),
        Roof(600, top=440, facade="lab", jump_at=WALL_TAKE_OFF),  # a wall of 180 soon after a landing
        gap(215, bonus=True),
        Standard(top=480),
        gap(200),
        Roof(900, top=520, facade="glass", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), sign(560)]),
    ],
    coins=16,
)

# --- Story 5: gaps of 220, a landing 50 above the take-off, a wall right after a landing. --------------------
STORY_05 = Level(
    stem="TECHPARK_STORY_05",
    summary="""Techpark, story level 5: nine gaps up to 220, a landing 50 above its take-off, walls of 180 and
190 climbed out of a jump, a ramp and a conveyor.""",
    hunters=hunters(2.5),
    lane=[
        Roof(900, top=620, facade="lab", name="roof_start", on=[Block(380, width=50, height=70), sign(250), Coins(560)]),
        gap(215, trick=TUMBLE),
        Roof(400, top=620, facade="glass", on=laser(400, 180)),
        gap(180, bonus=True),  # lands 50 higher
        Standard(top=570),
        Roof(600, top=390, facade="steel", jump_at=WALL_TAKE_OFF, on=[Bonus(300), Coins(400)]),  # a wall of 180
        gap(220),
        Roof(400, top=420, facade="glass", on=[Coins(120)]),
        Ramp(300, top_right=480),
        Roof(450, top=480, facade="lab", on=[Prop(200)]),
        gap(220, bonus=True),
        Standard(top=520),
        gap(210),
        Mover(CONVEYOR_WIDTH, top=560, travel=180, frames=36),
        gap(180),
        Roof(400, top=560, facade="steel", on=[Coins(120)] + laser(400, 215)),
        gap(215),
        Roof(350, top=580, facade="lab", on=[Coins(100)]),
        Roof(600, top=390, facade="glass", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 190
        gap(220),
        Standard(top=420),
        gap(215),
        Roof(900, top=460, facade="lab", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), rack(640)]),
    ],
    coins=17,
)

# --- Story 6: two conveyors, gaps of 220, two hunters. --------------------------------------------------------
STORY_06 = Level(
    stem="TECHPARK_STORY_06",
    summary="""Techpark, story level 6: ten gaps up to 220, two conveyors, two landings above their
take-off, a wall of 190 and two hunters.""",
    hunters=hunters(2.5, 4),
    lane=[
        Roof(900, top=620, facade="glass", name="roof_start", on=[Block(380, width=50, height=70), Coins(500), Antenna(800)]),
        gap(220, trick=TUMBLE),
        Roof(450, top=640, facade="steel", on=[Coins(150)]),
        gap(200),
        Mover(CONVEYOR_WIDTH, top=680, travel=180, frames=36),
        gap(180),
        Roof(400, top=680, facade="lab", on=laser(400, 180)),
        gap(180, bonus=True),  # lands 50 higher
        Standard(top=630),
        Roof(600, top=440, facade="glass", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 190
        gap(220),
        Roof(600, top=470, facade="steel", on=[Coins(200)]),
        Ramp(300, top_right=530),
        Roof(400, top=530, facade="lab", on=[Prop(200)]),
        gap(220, bonus=True),
        Standard(top=570),
        gap(210),
        Mover(CONVEYOR_WIDTH, top=610, travel=190, frames=38),
        gap(190),
        Roof(400, top=610, facade="glass", on=laser(400, 175) + [Coins(100)]),
        gap(175),  # lands 50 higher
        Roof(450, top=560, facade="steel", on=[Coins(150)]),
        gap(220),
        Roof(900, top=580, facade="lab", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), sign(560)]),
    ],
    coins=18,
)

# --- Story 7: gaps of 225, short roofs, a wall right after a gap. ---------------------------------------------
STORY_07 = Level(
    stem="TECHPARK_STORY_07",
    summary="""Techpark, story level 7: ten gaps up to 225 between short roofs, walls of 190 and 200
climbed out of a jump, a ramp, a conveyor and two hunters.""",
    hunters=hunters(2.5, 3.5),
    lane=[
        Roof(900, top=600, facade="lab", name="roof_start", on=[Block(380, width=50, height=70), sign(250), Coins(560)]),
        gap(225, trick=TUMBLE),
        Roof(350, top=620, facade="glass", on=laser(350, 220)),
        gap(220),
        Roof(400, top=640, facade="steel", on=[Coins(120)]),
        Roof(600, top=450, facade="lab", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 190
        gap(225, bonus=True),
        Roof(350, top=480, facade="glass", on=[Coins(100)]),
        gap(180),  # lands 40 higher
        Standard(top=440),
        Ramp(300, top_right=500),
        Roof(400, top=500, facade="steel", on=[Prop(180)]),
        gap(215),
        Mover(CONVEYOR_WIDTH, top=550, travel=190, frames=38),
        gap(190),
        Roof(400, top=550, facade="lab", on=[Coins(120)] + laser(400, 220)),
        gap(220),
        Roof(350, top=570, facade="steel", on=[Coins(100)]),
        Roof(600, top=370, facade="glass", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 200
        gap(225),
        Roof(350, top=380, facade="steel", on=[Coins(100)]),
        gap(220, bonus=True),
        Standard(top=420),
        gap(225),
        Roof(900, top=440, facade="glass", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), rack(640)]),
    ],
    coins=18,
)

# --- Story 8: gaps of 230, two conveyors. ---------------------------------------------------------------------
STORY_08 = Level(
    stem="TECHPARK_STORY_08",
    summary="""Techpark, story level 8: twelve gaps up to 230, two conveyors, three landings above their
take-off, walls of 200 and two hunters close behind.""",
    hunters=hunters(2.2, 3.5),
    lane=[
        Roof(900, top=620, facade="glass", name="roof_start", on=[Block(380, width=50, height=70), Coins(500), Antenna(800)]),
        gap(225, trick=TUMBLE),
        Roof(350, top=640, facade="steel", on=laser(350, 185)),
        gap(185, bonus=True),  # lands 40 higher
        Roof(400, top=600, facade="lab", on=[Coins(120)]),
        gap(230),
        Mover(CONVEYOR_WIDTH, top=640, travel=200, frames=40),
        gap(200),
        Roof(350, top=640, facade="glass", on=[Coins(100)]),
        Roof(600, top=440, facade="steel", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 200
        gap(230),
        Roof(350, top=470, facade="lab", on=laser(350, 180)),
        gap(180),  # lands 40 higher
        Standard(top=430, on=[Prop(300)]),
        Ramp(300, top_right=490),
        Roof(350, top=490, facade="glass", on=[Coins(100)]),
        gap(225, bonus=True),
        Roof(400, top=520, facade="steel", on=[Coins(120)]),
        gap(215),
        Mover(CONVEYOR_WIDTH, top=560, travel=200, frames=40),
        gap(200),
        Roof(400, top=560, facade="lab", on=laser(400, 185)),
        gap(185),  # lands 40 higher
        Roof(450, top=520, facade="glass", on=[Coins(150)]),
        Roof(600, top=320, facade="steel", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 200
        gap(230),
        Standard(top=360),
        gap(225),
        Roof(900, top=380, facade="lab", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), sign(560)]),
    ],
    coins=20,
)

# --- Story 9: gaps of 230, higher walls, three hunters. -------------------------------------------------------
STORY_09 = Level(
    stem="TECHPARK_STORY_09",
    summary="""Techpark, story level 9: twelve gaps up to 230, landings up to 50 above their take-off, walls
of 200 and 205, a conveyor and three hunters.""",
    hunters=hunters(2.2, 3.2, 4.5),
    lane=[
        Roof(900, top=620, facade="lab", name="roof_start", on=[Block(380, width=50, height=70), sign(250), Coins(560)]),
        gap(230, trick=TUMBLE),
        Roof(350, top=640, facade="glass", on=laser(350, 225)),
        gap(225),
        Roof(350, top=660, facade="steel", on=[Coins(100)]),
        gap(180, bonus=True),  # lands 50 higher
        Roof(400, top=610, facade="lab", on=[Coins(120)]),
        Roof(600, top=410, facade="glass", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 200
        gap(230),
        Roof(350, top=440, facade="steel", on=laser(350, 230)),
        gap(230, bonus=True),
        Standard(top=470, on=[Prop(300)]),
        Ramp(300, top_right=530),
        Roof(350, top=530, facade="lab", on=[Coins(100)]),
        gap(225),
        Mover(CONVEYOR_WIDTH, top=570, travel=200, frames=40),
        gap(200),
        Roof(350, top=570, facade="glass", on=laser(350, 180)),
        gap(180),  # lands 50 higher
        Roof(400, top=520, facade="steel", on=[Coins(120)]),
        Roof(600, top=315, facade="lab", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 205
        gap(230),
        Roof(350, top=340, facade="glass", on=[Coins(100)]),
        gap(225, bonus=True),
        Standard(top=380),
        gap(230),
        Roof(350, top=400, facade="steel", on=[Coins(100)]),
        gap(225),
        Roof(900, top=420, facade="lab", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), rack(640)]),
    ],
    coins=21,
)

# --- Story 10: gaps of 235, two conveyors, three hunters. -----------------------------------------------------
STORY_10 = Level(
    stem="TECHPARK_STORY_10",
    summary="""Techpark, story level 10: thirteen gaps up to 235, two conveyors, walls of 205 and 210 and three
hunters close behind.""",
    hunters=hunters(2, 3, 4),
    lane=[
        Roof(900, top=620, facade="glass", name="roof_start", on=[Block(380, width=50, height=70), Coins(500), Antenna(800)]),
        gap(235, trick=TUMBLE),
        Roof(350, top=640, facade="steel", on=laser(350, 230)),
        gap(230),
        Roof(350, top=660, facade="lab", on=[Coins(100)]),
        gap(230),
        Mover(CONVEYOR_WIDTH, top=700, travel=210, frames=42),
        gap(210),
        Roof(350, top=700, facade="glass", on=[Coins(100)]),
        Roof(600, top=495, facade="steel", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 205
        gap(235, bonus=True),
        Roof(350, top=520, facade="lab", on=laser(350, 185)),
        gap(185),  # lands 40 higher
        Standard(top=480, on=[Prop(300)]),
        Ramp(300, top_right=540),
        Roof(350, top=540, facade="glass", on=[Coins(100)]),
        gap(230),
        Roof(350, top=560, facade="steel", on=laser(350, 230)),
        gap(230, bonus=True),
        Roof(400, top=580, facade="lab", on=[Coins(120)]),
        gap(225),
        Mover(CONVEYOR_WIDTH, top=620, travel=210, frames=42),
        gap(210),
        Roof(400, top=620, facade="glass", on=[Coins(120)]),
        Roof(600, top=410, facade="steel", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 210
        gap(235),
        Roof(350, top=440, facade="lab", on=[Coins(100)]),
        gap(180),  # lands 40 higher
        Standard(top=400),
        gap(235),
        Roof(900, top=420, facade="glass", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), sign(560)]),
    ],
    coins=22,
)

# --- Story 11: the hardest story: gaps of 240, walls of 210, three hunters starting early. ---------------------
STORY_11 = Level(
    stem="TECHPARK_STORY_11",
    summary="""Techpark, story level 11: fifteen gaps up to 240 between short roofs, landings up to 50 above
their take-off, walls of 210, two conveyors and three hunters starting two seconds behind.""",
    hunters=hunters(2, 2.8, 3.6),
    lane=[
        Roof(900, top=620, facade="lab", name="roof_start", on=[Block(380, width=50, height=70), sign(250), Coins(560)]),
        gap(240, trick=TUMBLE),
        Roof(300, top=640, facade="glass", on=laser(300, 235)),
        gap(235),
        Roof(350, top=660, facade="steel", on=[Coins(100)]),
        gap(180, bonus=True),  # lands 50 higher
        Roof(350, top=610, facade="lab", on=[Coins(100)]),
        Roof(600, top=400, facade="glass", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 210
        gap(240),
        Roof(300, top=420, facade="steel", on=laser(300, 235)),
        gap(235),
        Mover(CONVEYOR_WIDTH, top=460, travel=220, frames=40),
        gap(220),
        Roof(350, top=460, facade="lab", on=[Coins(100)]),
        gap(240, bonus=True),
        Standard(top=480, on=[Prop(300)]),
        Ramp(300, top_right=540),
        Roof(300, top=540, facade="glass", on=laser(300, 180)),
        gap(180),  # lands 50 higher
        Roof(350, top=490, facade="steel", on=[Coins(100)]),
        gap(240),
        Roof(400, top=510, facade="lab", on=[Coins(120)]),
        Roof(600, top=300, facade="glass", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 210
        gap(240),
        Roof(300, top=320, facade="steel", on=laser(300, 235)),
        gap(235),
        Mover(CONVEYOR_WIDTH, top=360, travel=220, frames=40),
        gap(220),
        Roof(350, top=360, facade="lab", on=[Coins(100)]),
        gap(240, bonus=True),
        Standard(top=380),
        gap(235),
        Roof(350, top=400, facade="glass", on=[Coins(100)]),
        gap(240),
        Roof(900, top=420, facade="steel", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), rack(640)]),
    ],
    coins=23,
)

# --- Bonus 1: the conveyor hall: three conveyors in a row of wide gaps, for the runner who finished the story. --
BONUS_01 = Level(
    stem="TECHPARK_BONUS_01",
    summary="""Techpark, bonus level 1: the conveyor line. Three conveyors, eleven gaps up to 235, bonus items
over most gaps and two trick areas; two hunters.""",
    hunters=hunters(2.2, 3.5),
    lane=[
        Roof(900, top=600, facade="glass", name="roof_start", on=[Block(380, width=50, height=70), sign(250), Coins(560)]),
        gap(220, bonus=True, trick=TUMBLE),
        Roof(400, top=640, facade="lab", on=[Coins(120)]),
        gap(220),
        Mover(CONVEYOR_WIDTH, top=680, travel=200, frames=40),
        gap(200),
        Roof(400, top=680, facade="steel", on=laser(400, 230) + [Bonus(150)]),
        gap(230, bonus=True),
        Standard(top=700, on=[Prop(300)]),
        gap(225),
        Mover(CONVEYOR_WIDTH, top=740, travel=200, frames=40),
        gap(200),
        Roof(400, top=740, facade="glass", on=[Coins(120)]),
        Roof(600, top=550, facade="lab", jump_at=WALL_TAKE_OFF, on=[Bonus(300)]),  # a wall of 190
        gap(235, bonus=True, trick=TUMBLE),
        Roof(400, top=570, facade="steel", on=laser(400, 180)),
        gap(180),  # lands 40 higher
        Standard(top=530),
        gap(225),
        Mover(CONVEYOR_WIDTH, top=570, travel=200, frames=40),
        gap(200),
        Roof(400, top=570, facade="glass", on=[Coins(120)]),
        gap(230, bonus=True),
        Roof(900, top=590, facade="lab", name="roof_finish", on=[Block(200, width=50, height=70), Coins(240), Bonus(420), rack(640)]),
    ],
    coins=24,
)

LEVELS = [STORY_01, STORY_02, STORY_03, STORY_04, STORY_05, STORY_06, STORY_07, STORY_08, STORY_09, STORY_10,
          STORY_11, BONUS_01]

# The campus's first roofs are shorter than Downtown's: the target starts just before or on the first jump zone
# rather than a full run-up before it, and still crosses, as every level's Hunter-mode recorded run shows. The
# run-up rule is waived here until the first roofs are lengthened and the runs remade.
for _level in LEVELS:
    _level.target_run_up = -100
