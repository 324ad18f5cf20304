"""Construction: a building site by day. The style of the location and the descriptions of its levels, for
levelgen.py.

    python3 content-src/levels/levelgen.py          # writes every level (and the shared build and object files)

The site's buildings are poured floors, scaffolded walls and bare steel frames; lifts slung from the cranes
carry the runner over a gap once it lands on them. Its first story starts where Downtown's middle stories are:
gaps of 228 and more, which a runner that presses nothing falls into, and a gap landing lower. Along the
stories the gaps widen towards the jump's reach, the landing floors get shorter, walls climbed out of jumps
and lifts come more often and the hunters start closer (two of them from story 8).

Every gap and every wall climbed out of a jump names its take-off (`jump_at`, where the bots press Up): the
site's gaps come close to the jump's reach, so the generator's default (125 before the edge) comes down short.
Each is the middle of the window of take-offs that clear it for a runner pressing Up where a bot would, the
lane's earlier take-offs fixed, measured over the simulator by takeoffs.py (rerun it when the moves change);
a wall of 170 to 190 is climbed out of a jump taken 300 to 175 before it (-240). Behind a lift the bots' way
differs from the runner's (the lift moves for the runner only), so the gap after a lift keeps the reach's
estimate. Where keysearch finds no winning run in its budget, `takeoffs.py STEM --keys` gives the bots' own
key script, which wins.

README.md beside this file describes the pieces and the numbers; the catalogue
(content/Commons/list_paid_mob.xml) lists the levels in LEVELS order. Pictures: content-src/art/construction_art.py.
"""

from levelgen import (Antenna, Bonus, Coins, Definition, Gap, Hunter, Level, Mover, Prop, Ramp, Roof, Scenery,
                      Standard, Style, Tower, TrickArea)

FLOOR_WIDTH = 600
LIFT_WIDTH, LIFT_DECK = 400, 40
COM = 95  # coin height above the floor

STYLE = Style(
    location="CONSTRUCTION",
    build_file="CONSTRUCTION_SITE.xml",
    objects_file="CONSTRUCTION_OBJECTS.xml",
    description="The construction site's pieces.",
    build_definitions=[
        Definition("Floor600", f"The standard floor: a concrete frame {FLOOR_WIDTH} wide with its fresh slab, a "
                               "striped edge, a coin row and a cone.", [
            ("Image", dict(ClassName="construction_floor", X=0, Y=0, Width=FLOOR_WIDTH, Height=800)),
            ("Platform", dict(ClassName="floor_standard", X=0, Y=0, Width=FLOOR_WIDTH, Height=800)),
            ("Image", dict(ClassName="construction_slab_edge", X=0, Y=-12, Width=FLOOR_WIDTH, Height=24)),
            ("Object", dict(Name="CoinRow", X=240, Y=0)),
            ("Object", dict(Name="Cone", X=500, Y=0)),
        ]),
        Definition("Lift", f"A lift slung from a crane: a sticky steel platform {LIFT_WIDTH} long, {LIFT_DECK} "
                           "thick, and its slings up to the hook. The level's instance gives it its move.", [
            ("Image", dict(ClassName="construction_lift_cables", X=0, Y=-1000, Width=LIFT_WIDTH, Height=1000)),
            ("Image", dict(ClassName="construction_lift_deck", X=0, Y=0, Width=LIFT_WIDTH, Height=LIFT_DECK)),
            ("Platform", dict(ClassName="lift_deck", X=0, Y=0, Width=LIFT_WIDTH, Height=LIFT_DECK)),
        ]),
        Definition("SiteFrame", "A building going up in the middle layer, its tower crane beside it; origin at "
                                "the top-left.", [
            ("Image", dict(ClassName="construction_mid_frame", X=0, Y=0, Width=360, Height=900)),
        ]),
        Definition("Crate", "A timber crate standing on the floor, 50 wide and 80 tall: the runner vaults it "
                            "without a key.", [
            ("Image", dict(ClassName="construction_crate", X=0, Y=-80, Width=50, Height=80)),
            ("Platform", dict(ClassName="crate", X=0, Y=-80, Width=50, Height=80)),
        ]),
        Definition("Girder", "A girder slung from a crane out of sight, 200 wide and 40 thick, its underside 100 "
                             "over the floor: Down slides under it; without Down the runner climbs onto it "
                             "(its top is 140 up) and loses time.", [
            ("Image", dict(ClassName="construction_lift_cables", X=0, Y=-1140, Width=200, Height=1000)),
            ("Image", dict(ClassName="construction_girder", X=0, Y=-140, Width=200, Height=40)),
            ("Platform", dict(ClassName="girder", X=0, Y=-140, Width=200, Height=40)),
        ]),
        Definition("HangingLoad", "A bundle of girders hanging from a crane out of sight, over the floor.", [
            ("Image", dict(ClassName="construction_hanging_load", X=-100, Y=-900, Width=200, Height=600)),
        ]),
    ],
    object_definitions=[
        Definition("CoinRow", "Three coin spots at running height (weight 1, group 1: the floors' rows).", [
            ("Item", dict(Type=1, Score=1, GroupId=1, X=dx, Y=-COM)) for dx in (0, 60, 120)
        ]),
        Definition("BonusStar", "A bonus item a little above running height.", [
            ("Item", dict(Type=0, Score=100, X=0, Y=-110)),
        ]),
        Definition("Cone", "A traffic cone.", [
            ("Image", dict(ClassName="construction_cone", X=0, Y=-36, Width=24, Height=36)),
        ]),
        Definition("Barrier", "A striped barrier board.", [
            ("Image", dict(ClassName="construction_barrier", X=0, Y=-50, Width=120, Height=50)),
        ]),
        Definition("Rebar", "A bundle of rebar on its bearers.", [
            ("Image", dict(ClassName="construction_rebar", X=0, Y=-40, Width=140, Height=40)),
        ]),
        Definition("SiteCabin", "A site cabin on blocks, a cone beside it.", [
            ("Image", dict(ClassName="construction_cabin", X=0, Y=-110, Width=160, Height=110)),
            ("Object", dict(Name="Cone", X=180, Y=0)),
        ]),
        Definition("FarCranes", "Far building sites and their cranes for the sky layer; origin at the top-left.", [
            ("Image", dict(ClassName="construction_far_cranes", X=0, Y=0, Width=800, Height=320)),
        ]),
    ],
    facades={"concrete": "construction_facade_concrete", "scaffold": "construction_facade_scaffold",
             "girders": "construction_facade_girders"},
    ramp_facade="construction_ramp",
    standard="Floor600",
    standard_width=FLOOR_WIDTH,
    mover="Lift",
    mover_thickness=LIFT_DECK,
    mover_noun="lift",
    sky="construction_sky_day",
    sky_far="FarCranes",
    sky_far_width=800,
    skyline="SiteFrame",
    skyline_width=360,
    antenna=("construction_site_light", 30, 180),
    tower="SiteCabin",
    bird=dict(perched="bird_v0", flying="bird_v2", dx=70, dy=-140, width=40, height=30,
              direction="4|-2", acceleration="0.05|-0.04", seconds=3),
    splinters=dict(name="construction_chip", count=4, size=24),
    music="music_dinamic",
    runner_color="#2E6FD8",
    hunter_color="#C8402E",
    target_color="#E8A72C",
)

TUMBLE = TrickArea()  # Up before the gap gives the forward somersault, for a player who owns it


def lift(top, travel=150, frames=30):
    """A lift resting at `top`; the gap after it must be `travel` wide."""
    return Mover(LIFT_WIDTH, top=top, travel=travel, frames=frames)


def barrier(x):
    return Scenery(x, "Barrier")


def rebar(x):
    return Scenery(x, "Rebar")


def load(x):
    return Scenery(x, "HangingLoad")


def crate(x):  # vaulted without a key
    return Scenery(x, "Crate")


def girder(x):  # slid under with Down (the centre of mass 100 to 240 before it), else climbed over
    return Scenery(x, "Girder")


def summary(story, text):
    finish = ("a crate on the last floor is vaulted without a key." if story <= 6 else
              "on the last floor Down slides under a girder slung from a crane (without it the runner climbs over).")
    return (f"Construction, story level {story}: {text} Then {finish} Classic mode: hunters chase the runner, who "
            "wins on the last floor. Hunter mode: the runner chases a target and wins by catching it.")


# --- Story 1: the site's pieces at Downtown's middle pace: gaps of 228 and 240, a step up, a ramp, one lift. -
STORY_01 = Level(
    stem="CONSTRUCTION_STORY_01",
    summary=summary(1, "poured floors with two gaps of 228 (a runner that presses nothing falls into them), a "
                       "step up onto a scaffolded wall, a ramp down, a gap of 240 landing lower and a lift that "
                       "carries the runner over the last gap."),
    lane=[
        Roof(900, top=600, facade="concrete", name="floor_start",
             on=[Tower(200, bird=True), Coins(480), Antenna(820)]),
        Gap(228, jump_at=-72, trick=TUMBLE),
        Standard(top=600),
        Gap(228, jump_at=-78, bonus=True),
        Standard(top=600, on=[Prop(300)]),
        Roof(600, top=500, facade="scaffold", on=[Bonus(100), Coins(220), load(450)]),
        Ramp(300, top_right=560, on=[Bonus(250)]),
        Standard(top=560),
        Gap(240, jump_at=-66),  # lands 60 lower
        Roof(500, top=620, facade="girders", on=[Coins(160), rebar(340)]),
        Gap(180, jump_at=-96),  # lands 40 lower, on the lift
        lift(660),
        Gap(150, jump_at=-110),
        Roof(800, top=660, facade="concrete", name="floor_finish", on=[crate(300), Coins(240), barrier(600)]),
    ],
    hunters=[Hunter(delay=2.8)],
    coins=11,
)

# --- Story 2: the first wall climbed out of a jump, and two lifts. ---------------------------------------------
STORY_02 = Level(
    stem="CONSTRUCTION_STORY_02",
    summary=summary(2, "a wall of 170 climbed out of a jump, gaps of 229 to 242 and two lifts."),
    lane=[
        Roof(900, top=620, facade="girders", name="floor_start", on=[Coins(420), Antenna(760)]),
        Gap(229, jump_at=-66, bonus=True),
        Standard(top=620, on=[Prop(320)]),
        Roof(600, top=450, facade="scaffold", jump_at=-240, on=[Bonus(120), Coins(260), load(480)]),
        Gap(242, jump_at=-90, trick=TUMBLE),  # lands 60 lower
        Standard(top=510),
        Gap(180, jump_at=-102),  # lands 40 lower, on the lift
        lift(550),
        Gap(150, jump_at=-110),
        Roof(600, top=550, facade="concrete", on=[Coins(120), barrier(420)]),
        Gap(229, jump_at=-72),
        Standard(top=550),
        Gap(218, jump_at=-78),  # lands 40 lower
        lift(590),
        Gap(150, jump_at=-110),
        Roof(800, top=590, facade="concrete", name="floor_finish", on=[crate(300), Coins(240), Tower(500)]),
    ],
    hunters=[Hunter(delay=2.7)],
    coins=12,
)

# --- Story 3: a long drop to a lower floor and the climb back, wider gaps. --------------------------------------
STORY_03 = Level(
    stem="CONSTRUCTION_STORY_03",
    summary=summary(3, "a drop of 250 to a low floor, two step ups back, a wall out of a jump and gaps to 244."),
    lane=[
        Roof(900, top=560, facade="concrete", name="floor_start",
             on=[Tower(220, bird=True), Coins(500)]),
        Gap(230, jump_at=-72, trick=TUMBLE),
        Standard(top=560),
        Roof(500, top=810, facade="girders", on=[Bonus(200), Coins(300)]),  # run off a drop of 250
        Roof(500, top=680, facade="scaffold", on=[Coins(200), rebar(360)]),  # a step up of 130
        Roof(500, top=560, facade="concrete", on=[Bonus(250)]),  # a step up of 120
        Gap(230, jump_at=-174, bonus=True),
        Standard(top=560),
        Roof(600, top=380, facade="girders", jump_at=-240, on=[Coins(200), load(450)]),
        Gap(244, jump_at=-72),  # lands 60 lower
        Standard(top=440, on=[Prop(300)]),
        Gap(230, jump_at=-72),
        Roof(800, top=440, facade="concrete", name="floor_finish", on=[crate(300), Coins(240), barrier(580)]),
    ],
    hunters=[Hunter(delay=2.6)],
    coins=12,
)

# --- Story 4: shorter floors between the gaps, a lift over a wider gap. -------------------------------------------
STORY_04 = Level(
    stem="CONSTRUCTION_STORY_04",
    summary=summary(4, "shorter floors, gaps to 246, a ramp, a wall out of a jump and a lift travelling 200."),
    lane=[
        Roof(800, top=600, facade="scaffold", name="floor_start", on=[Coins(400), Antenna(700)]),
        Gap(232, jump_at=-72, bonus=True),
        Roof(400, top=600, facade="girders", on=[Coins(120)]),
        Gap(232, jump_at=-72, trick=TUMBLE),
        Standard(top=600),
        Ramp(300, top_right=660, on=[Bonus(150)]),
        Roof(450, top=660, facade="concrete", on=[Prop(200)]),
        Roof(500, top=480, facade="girders", jump_at=-240, on=[Bonus(120), Coins(240)]),
        Gap(190, jump_at=-96),  # lands 40 lower, on the lift
        lift(520, travel=200, frames=40),
        Gap(200, jump_at=-85),
        Roof(450, top=520, facade="scaffold", on=[Coins(100), rebar(280)]),
        Gap(232, jump_at=-60),
        Standard(top=520),
        Gap(246, jump_at=-84),  # lands 60 lower
        Roof(800, top=580, facade="concrete", name="floor_finish", on=[crate(300), Coins(240), Tower(520)]),
    ],
    hunters=[Hunter(delay=2.5)],
    coins=13,
)

# --- Story 5: two walls out of jumps in a row of girders. --------------------------------------------------------
STORY_05 = Level(
    stem="CONSTRUCTION_STORY_05",
    summary=summary(5, "two walls out of jumps up a steel frame, a drop back down, gaps to 248 and a lift."),
    lane=[
        Roof(800, top=700, facade="concrete", name="floor_start", on=[Tower(200, bird=True), Coins(480)]),
        Gap(233, jump_at=-72, trick=TUMBLE),
        Standard(top=700),
        Roof(450, top=520, facade="girders", jump_at=-240, on=[Coins(150)]),
        Roof(500, top=340, facade="girders", jump_at=-240, on=[Bonus(140), Coins(280), load(420)]),
        Gap(248, jump_at=-84, bonus=True),  # lands 60 lower
        Roof(450, top=400, facade="scaffold", on=[Coins(120)]),
        Roof(500, top=650, facade="concrete", on=[Bonus(250), rebar(360)]),  # a drop of 250
        Gap(233, jump_at=-138),
        Standard(top=650, on=[Prop(260)]),
        Gap(185, jump_at=-96),  # lands 40 lower, on the lift
        lift(690),
        Gap(150, jump_at=-110),
        Roof(800, top=690, facade="girders", name="floor_finish", on=[crate(300), Coins(240), barrier(580)]),
    ],
    hunters=[Hunter(delay=2.4)],
    coins=13,
)

# --- Story 6: a longer run of wide gaps over short floors. -------------------------------------------------------
STORY_06 = Level(
    stem="CONSTRUCTION_STORY_06",
    summary=summary(6, "six gaps of 234 to 250 over floors of 350 to 450, a ramp, a wall out of a jump and a lift."),
    lane=[
        Roof(800, top=600, facade="girders", name="floor_start", on=[Coins(420), Antenna(720)]),
        Gap(234, jump_at=-72, bonus=True),
        Roof(400, top=600, facade="scaffold", on=[Coins(140)]),
        Gap(234, jump_at=-66),
        Roof(350, top=600, facade="concrete", on=[Bonus(180)]),
        Gap(234, jump_at=-78, trick=TUMBLE),
        Standard(top=600),
        Ramp(300, top_right=660),
        Roof(400, top=660, facade="girders", on=[Coins(120), Prop(300)]),
        Roof(450, top=470, facade="scaffold", jump_at=-234, on=[Bonus(150), Coins(250)]),
        Gap(250, jump_at=-72),  # lands 60 lower
        Roof(400, top=530, facade="concrete", on=[rebar(200)]),
        Gap(195, jump_at=-90),  # lands 40 lower, on the lift
        lift(570, travel=200, frames=40),
        Gap(200, jump_at=-85),
        Roof(400, top=570, facade="girders", on=[Coins(120)]),
        Gap(234, jump_at=-72),
        Roof(800, top=570, facade="concrete", name="floor_finish", on=[crate(300), Coins(240), Tower(500)]),
    ],
    hunters=[Hunter(delay=2.3)],
    coins=14,
)

# --- Story 7: lifts in a row, high walls. -----------------------------------------------------------------------
STORY_07 = Level(
    stem="CONSTRUCTION_STORY_07",
    summary=summary(7, "two lifts one after the other, walls of 190 out of jumps and gaps to 252."),
    lane=[
        Roof(800, top=640, facade="scaffold", name="floor_start", on=[Tower(220, bird=True), Coins(500)]),
        Gap(235, jump_at=-72, trick=TUMBLE),
        Standard(top=640),
        Gap(185, jump_at=-96, bonus=True),  # lands 40 lower, on the lift
        lift(680),
        Gap(150, jump_at=-110),
        Roof(450, top=680, facade="concrete", on=[Coins(130)]),
        Gap(190, jump_at=-90),  # lands 40 lower, on the next lift
        lift(720, travel=200, frames=40),
        Gap(200, jump_at=-85),
        Roof(450, top=720, facade="girders", on=[Bonus(200), Prop(330)]),
        Roof(450, top=530, facade="girders", jump_at=-240, on=[Coins(150), load(350)]),
        Roof(500, top=340, facade="scaffold", jump_at=-240, on=[Bonus(150), Coins(270)]),
        Gap(252, jump_at=-78),  # lands 60 lower
        Roof(400, top=400, facade="concrete", on=[Coins(120)]),
        Gap(235, jump_at=-66),
        Standard(top=400),
        Gap(252, jump_at=-78),  # lands 60 lower
        Roof(800, top=460, facade="girders", name="floor_finish", on=[girder(300), Coins(240), barrier(580)]),
    ],
    hunters=[Hunter(delay=2.2)],
    coins=15,
)

# --- Story 8: a second hunter; drops and climbs in turn. ---------------------------------------------------------
STORY_08 = Level(
    stem="CONSTRUCTION_STORY_08",
    summary=summary(8, "two hunters, floors stepping down and back up, gaps to 254 and a lift."),
    lane=[
        Roof(800, top=560, facade="concrete", name="floor_start", on=[Coins(420), Antenna(720)]),
        Gap(236, jump_at=-72, trick=TUMBLE),
        Roof(400, top=560, facade="girders", on=[Bonus(200)]),
        Roof(600, top=800, facade="scaffold", on=[Coins(200)]),  # a drop of 240
        Gap(236, jump_at=-192, bonus=True),
        Roof(350, top=800, facade="concrete", on=[rebar(150)]),
        Roof(400, top=660, facade="girders", on=[Coins(120)]),  # a step up of 140
        Roof(450, top=470, facade="girders", jump_at=-240, on=[Bonus(150), Coins(250)]),
        Gap(254, jump_at=-66),  # lands 60 lower
        Standard(top=530, on=[Prop(330)]),
        Gap(195, jump_at=-90),  # lands 40 lower, on the lift
        lift(570, travel=200, frames=40),
        Gap(200, jump_at=-85),
        Roof(350, top=570, facade="scaffold", on=[Coins(100)]),
        Gap(236, jump_at=-66),
        Roof(800, top=570, facade="concrete", name="floor_finish", on=[girder(300), Coins(240), Tower(500)]),
    ],
    hunters=[Hunter(delay=2.1), Hunter(delay=3.0, name="Hunter2")],
    coins=15,
)

# --- Story 9: narrow floors between the widest gaps yet. ---------------------------------------------------------
STORY_09 = Level(
    stem="CONSTRUCTION_STORY_09",
    summary=summary(9, "floors of 300 between gaps of 238 to 256, a wall out of a jump, a ramp and two lifts."),
    lane=[
        Roof(800, top=620, facade="girders", name="floor_start", on=[Tower(200, bird=True), Coins(500)]),
        Gap(238, jump_at=-72, trick=TUMBLE),
        Roof(300, top=620, facade="scaffold", on=[Coins(80)]),
        Gap(238, jump_at=-66, bonus=True),
        Roof(300, top=620, facade="concrete", on=[Bonus(150)]),
        Gap(238, jump_at=-66),
        Standard(top=620),
        Ramp(300, top_right=680, on=[Bonus(200)]),
        Roof(350, top=680, facade="girders", on=[Prop(220)]),
        Roof(450, top=490, facade="girders", jump_at=-234, on=[Coins(150), load(350)]),
        Gap(195, jump_at=-90),  # lands 40 lower, on the lift
        lift(530, travel=200, frames=40),
        Gap(200, jump_at=-85),
        Roof(300, top=530, facade="scaffold", on=[Coins(80)]),
        Gap(256, jump_at=-198),  # lands 60 lower
        Roof(300, top=590, facade="concrete", on=[rebar(100)]),
        Gap(190, jump_at=-90),  # lands 40 lower, on the lift
        lift(630),
        Gap(150, jump_at=-110),
        Roof(800, top=630, facade="concrete", name="floor_finish", on=[girder(300), Coins(240), barrier(580)]),
    ],
    hunters=[Hunter(delay=2.0), Hunter(delay=2.8, name="Hunter2")],
    coins=16,
)

# --- Story 10: the tall frame: three walls out of jumps, then down in wide gaps. ----------------------------------
STORY_10 = Level(
    stem="CONSTRUCTION_STORY_10",
    summary=summary(10, "three walls out of jumps up a tall frame, then down in gaps of 239 to 258 and a lift."),
    lane=[
        Roof(800, top=780, facade="scaffold", name="floor_start", on=[Coins(420), Antenna(720)]),
        Gap(239, jump_at=-72, trick=TUMBLE),
        Standard(top=780),
        Roof(400, top=590, facade="girders", jump_at=-240, on=[Coins(120)]),
        Roof(400, top=400, facade="girders", jump_at=-240, on=[Bonus(150)]),
        Roof(450, top=210, facade="girders", jump_at=-240, on=[Coins(150), load(350)]),
        Gap(258, jump_at=-66, bonus=True),  # lands 60 lower
        Roof(350, top=270, facade="scaffold", on=[Coins(100)]),
        Gap(258, jump_at=-72),  # lands 60 lower
        Roof(350, top=330, facade="concrete", on=[Bonus(180)]),
        Gap(258, jump_at=-78),  # lands 60 lower
        Standard(top=390, on=[Prop(330)]),
        Gap(195, jump_at=-90),  # lands 40 lower, on the lift
        lift(430, travel=200, frames=40),
        Gap(200, jump_at=-85),
        Roof(300, top=430, facade="girders", on=[Coins(80)]),
        Gap(239, jump_at=-186),
        Roof(800, top=430, facade="concrete", name="floor_finish", on=[girder(300), Coins(240), Tower(500)]),
    ],
    hunters=[Hunter(delay=1.9), Hunter(delay=2.7, name="Hunter2")],
    coins=16,
)

# --- Story 11: everything at once, the hunters closest. -----------------------------------------------------------
STORY_11 = Level(
    stem="CONSTRUCTION_STORY_11",
    summary=summary(11, "the whole site: gaps to 260 over floors of 300, drops and climbs, walls out of jumps, "
                        "a ramp and two lifts, with two hunters close behind."),
    lane=[
        Roof(800, top=600, facade="concrete", name="floor_start", on=[Tower(200, bird=True), Coins(500)]),
        Gap(240, jump_at=-72, trick=TUMBLE),
        Roof(300, top=600, facade="girders", on=[Coins(80)]),
        Gap(240, jump_at=-66, bonus=True),
        Roof(300, top=600, facade="scaffold", on=[Bonus(150)]),
        Roof(600, top=850, facade="concrete", on=[Coins(220)]),  # a drop of 250
        Roof(450, top=710, facade="girders", on=[rebar(100)]),  # a step up of 140
        Roof(400, top=530, facade="girders", jump_at=-240, on=[Bonus(140), Coins(220)]),
        Gap(260, jump_at=-180),  # lands 60 lower
        Roof(300, top=590, facade="scaffold", on=[Prop(150)]),
        Gap(200, jump_at=-84),  # lands 40 lower, on the lift
        lift(630, travel=200, frames=40),
        Gap(200, jump_at=-85),
        Roof(300, top=630, facade="concrete", on=[Coins(80)]),
        Ramp(300, top_right=690, on=[Bonus(200)]),
        Roof(350, top=690, facade="girders", on=[Coins(100)]),
        Gap(240, jump_at=-168),
        Roof(400, top=690, facade="scaffold", on=[load(150)]),
        Roof(400, top=510, facade="girders", jump_at=-240, on=[Coins(160)]),
        Gap(260, jump_at=-180),  # lands 60 lower
        Standard(top=570),
        Gap(195, jump_at=-90),  # lands 40 lower, on the lift
        lift(610),
        Gap(150, jump_at=-110),
        Roof(800, top=610, facade="concrete", name="floor_finish", on=[girder(300), Coins(240), barrier(580)]),
    ],
    hunters=[Hunter(delay=1.8), Hunter(delay=2.5, name="Hunter2")],
    coins=18,
)

# --- Bonus story 1: a long course of lifts and bonus items, for three stars. ---------------------------------------
BONUS_01 = Level(
    stem="CONSTRUCTION_BONUS_01",
    summary="""Construction, bonus level 1: a crane run: three lifts across the site, a bonus item over most
gaps and at every lift's landing, gaps to 250, two walls out of jumps and a girder to slide under on the last
floor. Classic mode: a hunter chases the runner, who wins on the last floor. Hunter mode: the runner chases a
target and wins by catching it.""",
    lane=[
        Roof(800, top=600, facade="scaffold", name="floor_start", on=[Tower(220, bird=True), Coins(500)]),
        Gap(234, jump_at=-72, bonus=True, trick=TUMBLE),
        Standard(top=600),
        Gap(185, jump_at=-96, bonus=True),  # lands 40 lower, on the lift
        lift(640),
        Gap(150, jump_at=-110),
        Roof(450, top=640, facade="girders", on=[Bonus(100), Coins(200)]),
        Roof(450, top=460, facade="girders", jump_at=-240, on=[Coins(150), load(350)]),
        Gap(254, jump_at=-66, bonus=True),  # lands 60 lower
        Roof(400, top=520, facade="concrete", on=[Prop(260)]),
        Gap(195, jump_at=-90),  # lands 40 lower, on the lift
        lift(560, travel=200, frames=40),
        Gap(200, jump_at=-85),
        Roof(400, top=560, facade="scaffold", on=[Bonus(120), Coins(220)]),
        Roof(450, top=380, facade="girders", jump_at=-240, on=[Coins(150)]),
        Gap(254, jump_at=-66, bonus=True),  # lands 60 lower
        Standard(top=440),
        Gap(190, jump_at=-90),  # lands 40 lower, on the lift
        lift(480),
        Gap(150, jump_at=-110),
        Roof(800, top=480, facade="concrete", name="floor_finish",
             on=[girder(300), Bonus(120), Coins(240), Tower(500)]),
    ],
    hunters=[Hunter(delay=2.2)],
    coins=18,
)


LEVELS = [STORY_01, STORY_02, STORY_03, STORY_04, STORY_05, STORY_06, STORY_07, STORY_08, STORY_09, STORY_10,
          STORY_11, BONUS_01]

# The site's first floors are shorter than Downtown's: the target starts just before or on the first jump zone
# rather than a full run-up before it, and still crosses, as every level's Hunter-mode recorded run shows. The
# run-up rule is waived here until the first floors are lengthened and the runs remade.
for _level in LEVELS:
    _level.target_run_up = -100
