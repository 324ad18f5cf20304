"""Downtown: rooftops at dusk. The style of the location and the descriptions of its levels, for levelgen.py.

    python3 content-src/levels/levelgen.py          # writes every level (and the shared build and object files)

README.md beside this file describes the pieces and the numbers; the catalogue (content/Commons/list_paid_mob.xml)
lists the levels in LEVELS order.
"""

from levelgen import (Antenna, Block, Bonus, Coins, Definition, Gap, Hunter, Layers, Level, Mover, Prop, Ramp, Roof,
                      RoofTrick, Standard, Style, Tower, TrickArea, Tutorial)

# How the stories rise: wider gaps (to the jump's reach for their drop), walls climbed out of a jump, drops,
# ferries, narrower roofs, hunters closer behind and then two of them. The jump_at values are where a bot's
# jump is surest in the level's own stride (botpath.py --tune); the recorded runs find their own keys.

STANDARD_WIDTH = 600
FERRY_WIDTH, FERRY_DECK = 400, 40
COM = 95  # coin height above the roof

STYLE = Style(
    location="DOWNTOWN",
    build_file="DOWNTOWN_CITY.xml",
    objects_file="DOWNTOWN_OBJECTS.xml",
    description="The downtown city pieces.",
    build_definitions=[
        Definition("Rooftop600", f"The standard rooftop: a building {STANDARD_WIDTH} wide, its facade and parapet, "
                                 "a coin row and a vent.", [
            ("Image", dict(ClassName="downtown_facade_concrete", X=0, Y=0, Width=STANDARD_WIDTH, Height=800)),
            ("Platform", dict(ClassName="roof_standard", X=0, Y=0, Width=STANDARD_WIDTH, Height=800)),
            ("Image", dict(ClassName="roof_parapet", X=0, Y=-12, Width=STANDARD_WIDTH, Height=24)),
            ("Object", dict(Name="CoinRow", X=240, Y=0)),
            ("Object", dict(Name="RoofVent", X=480, Y=0)),
        ]),
        Definition("Ferry", f"The ferry's deck: a sticky platform {FERRY_WIDTH} long, {FERRY_DECK} thick, and its "
                            "picture. The level's instance gives it its move.", [
            ("Image", dict(ClassName="downtown_ferry_deck", X=0, Y=0, Width=FERRY_WIDTH, Height=FERRY_DECK)),
            ("Platform", dict(ClassName="ferry_deck", X=0, Y=0, Width=FERRY_WIDTH, Height=FERRY_DECK)),
        ]),
        Definition("RoofVent", "Downtown's own roof vent, larger than the generic one.", [
            ("Image", dict(ClassName="downtown_roof_vent", X=0, Y=-48, Width=64, Height=48)),
        ]),
        Definition("MidTower", "A tower of the middle skyline; origin at the top-left.", [
            ("Image", dict(ClassName="skyline_mid_tower", X=0, Y=0, Width=360, Height=900)),
        ]),
    ],
    object_definitions=[
        Definition("CoinRow", "Three coin spots at running height (weight 1, group 1: the rooftop rows).", [
            ("Item", dict(Type=1, Score=1, GroupId=1, X=dx, Y=-COM)) for dx in (0, 60, 120)
        ]),
        Definition("BonusStar", "A bonus item a little above running height.", [
            ("Item", dict(Type=0, Score=100, X=0, Y=-110)),
        ]),
        Definition("RoofVent", "A plain roof vent; a city may bring its own.", [
            ("Image", dict(ClassName="roof_vent", X=0, Y=-30, Width=40, Height=30)),
        ]),
        Definition("WaterTower", "A water tower on legs, with a vent beside it.", [
            ("Image", dict(ClassName="water_tower_legs", X=0, Y=-120, Width=140, Height=120)),
            ("Image", dict(ClassName="water_tower_tank", X=-10, Y=-260, Width=160, Height=150)),
            ("Object", dict(Name="RoofVent", X=170, Y=0)),
        ]),
        Definition("SkylineFar", "Far skyline silhouettes for the sky layer; origin at the top-left.", [
            ("Image", dict(ClassName="skyline_far", X=0, Y=0, Width=800, Height=320)),
        ]),
    ],
    facades={"brick": "downtown_facade_brick", "glass": "downtown_facade_glass",
             "concrete": "downtown_facade_concrete"},
    ramp_facade="downtown_ramp_roof",
    standard="Rooftop600",
    standard_width=STANDARD_WIDTH,
    mover="Ferry",
    mover_thickness=FERRY_DECK,
    mover_noun="ferry",
    block="downtown_facade_brick",  # a low brick wall
    sky="downtown_sky_dusk",
    sky_far="SkylineFar",
    sky_far_width=800,
    skyline="MidTower",
    skyline_width=360,
    antenna=("roof_antenna", 30, 180),
    tower="WaterTower",
    bird=dict(perched="bird_v0", flying="bird_v2", dx=20, dy=-290, width=40, height=30,
              direction="4|-2", acceleration="0.05|-0.04", seconds=3),
    splinters=dict(name="glass_shard", count=4, size=24),
    music="music_dinamic",
)

TUMBLE = TrickArea()  # Up before the gap gives the forward somersault, for a player who owns it
# Up on open roof gives the spinning vault; on the last roof, before the finish.
VAULT_TRICK = RoofTrick(200, name="TrickSpinningVault", item="TRICK_SPINNINGVAULT")

# --- Story 1: the keys, taught. Five forgiving gaps, a ledge climbed without a key, a ramp down, a ferry. -------
STORY_01 = Level(
    stem="DOWNTOWN_STORY_01",
    summary="""Downtown, story level 1: rooftops with five forgiving gaps, a ledge to climb, a ramp down and a
ferry that the runner sends across the last gap. Classic mode: a hunter chases the runner, who wins on the
last roof. Hunter mode: the runner chases a target and wins by catching it.""",
    flat_start=True,
    target_run_up=0,  # the first gap is narrow enough for the target to clear it from its first strides
    lane=[
        Roof(1000, top=600, facade="brick", name="roof_start",
             on=[Tower(240, bird=True), Coins(480), Antenna(760)]),
        # The first gap: well inside the jump, and a runner that presses nothing falls into it.
        Gap(120, jump_at=-136, tutorial=Tutorial()),
        Standard(top=600),
        Gap(150, jump_at=-115, trick=TUMBLE),
        Standard(top=600, on=[Prop(280)]),
        Roof(600, top=500, facade="glass", name="roof_ledge", on=[Bonus(90), Coins(190), Antenna(430)]),
        Ramp(300, top_right=560, name="ramp_down", on=[Bonus(260)]),
        Standard(top=560),
        Gap(160, jump_at=-144, bonus=True),  # lands 60 lower
        Standard(top=620),
        Gap(170, jump_at=-115),  # lands 40 lower, on the ferry
        Mover(FERRY_WIDTH, top=660, travel=150, frames=30),
        Gap(150, jump_at=-127),  # at rest a jump; the ferry's move closes it, carrying the runner over it
        Roof(800, top=660, facade="brick", name="roof_finish", on=[Coins(240), Tower(480), Antenna(700)]),
    ],
    layers=Layers(sky_rect=(-1400, -1000, 4200, 2000), sky_far_x=[-1200, -400, 400, 1200, 2000],
                  skyline_x=[-900, -380, 160, 700, 1260, 1800, 2350, 2900, 3450]),
)


def summary(n: int, text: str) -> str:
    return (f"Downtown, story level {n}: {text} Classic mode: the hunters chase the runner, who wins on the "
            "last roof. Hunter mode: the runner chases a target and wins by catching it.")


# --- Story 2: wider gaps, a ledge, a ramp and a drop; one hunter three seconds behind. ------------------------
STORY_02 = Level(
    stem="DOWNTOWN_STORY_02",
    summary=summary(2, "wider gaps, a ledge climbed without a key, a ramp down and a landing lower down."),
    lane=[
        Roof(1500, top=600, facade="brick", on=[Coins(300), Antenna(700)]),
        Gap(160, jump_at=-101, trick=TUMBLE),
        Standard(top=600),
        Gap(180, jump_at=-76, bonus=True),
        Roof(700, top=600, facade="glass", on=[Coins(120), Bonus(380), Tower(480)]),
        Roof(600, top=480, facade="concrete", on=[Coins(200), Antenna(520)]),
        Ramp(300, top_right=560),
        Standard(top=560, on=[Prop(400)]),
        Gap(190, jump_at=-78),
        Standard(top=600),
        Gap(170, jump_at=-81),
        Roof(900, top=600, facade="brick", on=[Coins(200), Bonus(340), Antenna(820)]),
    ],
    coins=12,
)

# --- Story 3: the first wall, climbed out of a jump, and the ferry. --------------------------------------------
STORY_03 = Level(
    stem="DOWNTOWN_STORY_03",
    summary=summary(3, "a wall climbed out of a jump, gaps to 200, a ramp and the ferry."),
    lane=[
        Roof(1500, top=600, facade="brick", on=[Block(520), Coins(340), Tower(560, bird=True)]),
        Gap(180, jump_at=-86, trick=TUMBLE),
        Standard(top=600),
        Roof(600, top=600, facade="concrete", on=[Coins(200), Antenna(500)]),
        Roof(700, top=420, facade="glass", jump_at=-254, on=[Bonus(100), Coins(300), Antenna(620)]),
        Gap(200, jump_at=-99, bonus=True),
        Standard(top=480),
        Ramp(300, top_right=560),
        Roof(600, top=560, facade="concrete", on=[Coins(160), Prop(420)]),
        Gap(170, jump_at=-124),
        Mover(FERRY_WIDTH, top=600, travel=150, frames=30),
        Gap(150),
        Roof(900, top=600, facade="brick", on=[Coins(240), Bonus(380), Tower(600)]),
    ],
    coins=12,
)

# --- Story 4: landings higher and lower, a run-off drop, a second wall. ----------------------------------------
STORY_04 = Level(
    stem="DOWNTOWN_STORY_04",
    summary=summary(4, "a jump up onto a higher roof, a drop run off an edge, two walls and gaps to 220."),
    lane=[
        Roof(1500, top=560, facade="concrete", on=[Block(520), Coins(320), Antenna(760)]),
        Gap(200, jump_at=-66),
        Standard(top=560),
        Gap(160, jump_at=-65, bonus=True),  # lands 50 higher
        Roof(600, top=510, facade="glass", on=[Coins(200), Bonus(420, lift=60)]),
        Roof(600, top=710, facade="brick", on=[Coins(240), Tower(420)]),  # a drop of 200, run off
        Gap(220, jump_at=-200),
        Standard(top=710),
        Roof(600, top=530, facade="glass", jump_at=-246, on=[Coins(200), Bonus(460)]),
        Gap(210, jump_at=-77),
        Standard(top=590),
        Gap(170, jump_at=-77, trick=TUMBLE),
        Roof(900, top=590, facade="brick", on=[Coins(240), Antenna(700)]),
    ],
    hunters=[Hunter(2.8)],
    coins=14,
)

# --- Story 5: longer, two ferries, gaps to 230. ---------------------------------------------------------------
STORY_05 = Level(
    stem="DOWNTOWN_STORY_05",
    summary=summary(5, "two ferries, a wall, a ramp and gaps to 230."),
    lane=[
        Roof(1500, top=600, facade="brick", on=[Block(520), Coins(360), Tower(620, bird=True)]),
        Gap(210, jump_at=-60),
        Standard(top=600),
        Gap(220, jump_at=-65, bonus=True),
        Standard(top=640),
        Roof(600, top=460, facade="glass", jump_at=-249, on=[Coins(180), Bonus(420, lift=60)]),
        Ramp(300, top_right=540),
        Standard(top=540, on=[Prop(400)]),
        Gap(200, jump_at=-71),
        Mover(FERRY_WIDTH, top=580, travel=150, frames=30),
        Gap(150),
        Roof(700, top=580, facade="concrete", on=[Coins(200), Antenna(600)]),
        Gap(230, jump_at=-70, bonus=True),
        Standard(top=640),
        Gap(170, jump_at=-119, trick=TUMBLE),
        Mover(FERRY_WIDTH, top=680, travel=150, frames=30),
        Gap(150),
        Roof(900, top=680, facade="brick", on=[VAULT_TRICK, Coins(240), Bonus(400), Antenna(800)]),
    ],
    hunters=[Hunter(2.6)],
    coins=14,
)

# --- Story 6: a staircase of roofs up, then gaps of 240 down the other side. ----------------------------------
STORY_06 = Level(
    stem="DOWNTOWN_STORY_06",
    summary=summary(6, "a staircase of roofs up to a wall, gaps of 240 down the other side and short roofs."),
    lane=[
        Roof(1500, top=700, facade="brick", on=[Block(520), Coins(320), Antenna(760)]),
        Gap(220, jump_at=-92, trick=TUMBLE),
        Standard(top=700),
        Roof(800, top=580, facade="concrete", on=[Coins(180), Antenna(560)]),
        Roof(500, top=400, facade="glass", jump_at=-253, on=[Bonus(60), Coins(200), Antenna(420)]),
        Gap(240, jump_at=-98, bonus=True),
        Standard(top=460),
        Gap(240, jump_at=-58),
        Standard(top=520, on=[Bonus(500, lift=60)]),
        Ramp(300, top_right=600),
        Roof(360, top=600, facade="brick", on=[Coins(120)]),
        Gap(230, jump_at=-80),
        Roof(420, top=600, facade="concrete", on=[Coins(150)]),
        Gap(180, jump_at=-76, trick=TUMBLE),
        Roof(900, top=600, facade="brick", on=[Coins(240), Tower(560)]),
    ],
    hunters=[Hunter(2.5)],
    coins=15,
)

# --- Story 7: two hunters. ----------------------------------------------------------------------------------
STORY_07 = Level(
    stem="DOWNTOWN_STORY_07",
    summary=summary(7, "two hunters, gaps to 250, two walls and the ferry."),
    lane=[
        Roof(1500, top=620, facade="concrete", on=[Block(520), Coins(340), Tower(600, bird=True)]),
        Gap(230, jump_at=-79),
        Standard(top=620),
        Gap(250, jump_at=-163, bonus=True),
        Standard(top=620, on=[Prop(420)]),
        Roof(600, top=440, facade="glass", jump_at=-246, on=[Coins(160), Bonus(420, lift=60)]),
        Gap(240, jump_at=-64),
        Roof(500, top=500, facade="brick", on=[Coins(160)]),
        Roof(600, top=320, facade="glass", jump_at=-249, on=[Coins(200), Antenna(500)]),
        Ramp(300, top_right=400),
        Standard(top=400),
        Gap(200, jump_at=-82, trick=TUMBLE),
        Mover(FERRY_WIDTH, top=460, travel=150, frames=30),
        Gap(150),
        Roof(400, top=460, facade="concrete", on=[Coins(120)]),
        Gap(240, jump_at=-55, bonus=True),
        Roof(900, top=520, facade="brick", on=[Coins(240), Antenna(780)]),
    ],
    hunters=[Hunter(2.5), Hunter(4.5, name="Hunter2")],
    coins=16,
)

# --- Story 8: long drops and wide gaps landing lower. ---------------------------------------------------------
STORY_08 = Level(
    stem="DOWNTOWN_STORY_08",
    summary=summary(8, "tall buildings, wide gaps landing lower, a drop and a climb, and two ferries."),
    lane=[
        Roof(1500, top=400, facade="glass", on=[Block(520), Coins(320), Antenna(760)]),
        Gap(260, jump_at=-77, bonus=True),  # lands 60 lower
        Standard(top=460),
        Gap(250, jump_at=-92),
        Roof(500, top=520, facade="brick", on=[Coins(160)]),
        Roof(500, top=680, facade="concrete", on=[Coins(180), Bonus(380)]),  # a drop of 160, run off; then a step of 140, climbed
        Roof(600, top=540, facade="glass", on=[Coins(200), Bonus(460, lift=60)]),
        Gap(200, jump_at=-76),
        Mover(FERRY_WIDTH, top=580, travel=150, frames=30),
        Gap(150),
        Roof(420, top=580, facade="brick", on=[Coins(140)]),
        Gap(270, jump_at=-48, bonus=True),  # lands 60 lower
        Standard(top=640),
        Gap(180, jump_at=-115, trick=TUMBLE),
        Mover(FERRY_WIDTH, top=700, travel=150, frames=30),
        Gap(150),
        Roof(900, top=700, facade="brick", on=[VAULT_TRICK, Coins(240), Tower(560)]),
    ],
    hunters=[Hunter(2.4), Hunter(4.2, name="Hunter2")],
    coins=16,
)

# --- Story 9: short roofs, one jump after another. ------------------------------------------------------------
STORY_09 = Level(
    stem="DOWNTOWN_STORY_09",
    summary=summary(9, "short roofs, one wide jump after another, and a climb in the middle."),
    lane=[
        Roof(1500, top=560, facade="brick", on=[Block(520), Coins(320), Tower(560, bird=True)]),
        Gap(240, jump_at=-174),
        Roof(500, top=560, facade="concrete", on=[Coins(160)]),
        Gap(230, jump_at=-87, bonus=True),
        Roof(500, top=560, facade="glass", on=[Coins(160)]),
        Gap(260, jump_at=-51),  # lands 60 lower
        Roof(500, top=620, facade="brick", on=[Coins(160)]),
        Roof(600, top=420, facade="glass", jump_at=-242, on=[Coins(200), Bonus(440, lift=60)]),
        Gap(240, jump_at=-77),
        Standard(top=420),
        Gap(280, jump_at=-194, bonus=True),  # lands 120 lower
        Roof(500, top=540, facade="concrete", on=[Coins(160)]),
        Gap(200, jump_at=-71, trick=TUMBLE),
        Roof(500, top=540, facade="brick", on=[Coins(160)]),
        Gap(240, jump_at=-171),
        Roof(900, top=540, facade="brick", on=[Coins(240), Antenna(800)]),
    ],
    hunters=[Hunter(2.3), Hunter(4, name="Hunter2")],
    coins=18,
)

# --- Story 10: the long way across, walls and ferries. --------------------------------------------------------
STORY_10 = Level(
    stem="DOWNTOWN_STORY_10",
    summary=summary(10, "a long way across: three walls, two ferries and gaps to the jump's reach."),
    lane=[
        Roof(1500, top=640, facade="concrete", on=[Block(520), Coins(340), Antenna(800)]),
        Gap(250, jump_at=-162, bonus=True),
        Standard(top=640),
        Roof(600, top=450, facade="glass", jump_at=-242, on=[Coins(180), Bonus(440, lift=60)]),
        Gap(270, jump_at=-73),  # lands 60 lower
        Roof(400, top=510, facade="brick", on=[Coins(140)]),
        Gap(200, jump_at=-93),
        Mover(FERRY_WIDTH, top=560, travel=150, frames=30),
        Gap(150),
        Roof(500, top=560, facade="concrete", on=[Coins(160)]),
        Roof(500, top=360, facade="glass", jump_at=-244, on=[Coins(160), Antenna(420)]),
        Ramp(300, top_right=440),
        Standard(top=440, on=[Prop(420)]),
        Gap(290, jump_at=-184, bonus=True),  # lands 120 lower
        Roof(600, top=560, facade="brick", on=[Coins(200)]),
        Gap(240, jump_at=-77),
        Roof(400, top=560, facade="concrete", on=[Coins(140)]),
        Roof(500, top=380, facade="glass", jump_at=-252, on=[Coins(160), Bonus(400, lift=60)]),
        Gap(220, jump_at=-75, trick=TUMBLE),  # lands 60 lower
        Mover(FERRY_WIDTH, top=440, travel=150, frames=30),
        Gap(150),
        Roof(900, top=440, facade="brick", on=[VAULT_TRICK, Coins(240), Tower(560)]),
    ],
    hunters=[Hunter(2.2), Hunter(3.8, name="Hunter2")],
    coins=20,
)

# --- Story 11: the hardest: every jump near its reach, the hunters close. -------------------------------------
STORY_11 = Level(
    stem="DOWNTOWN_STORY_11",
    summary=summary(11, "every jump near its reach, short roofs, walls of 210 and the hunters close behind."),
    lane=[
        Roof(1500, top=600, facade="brick", on=[Block(520), Coins(320), Tower(560, bird=True)]),
        Gap(240, jump_at=-174),
        Roof(500, top=600, facade="concrete", on=[Coins(160)]),
        Roof(500, top=390, facade="glass", jump_at=-241, on=[Coins(160), Bonus(380, lift=60)]),
        Gap(270, jump_at=-175, bonus=True),  # lands 60 lower
        Roof(500, top=450, facade="brick", on=[Coins(160)]),
        Gap(280, jump_at=-192),  # lands 120 lower
        Roof(500, top=570, facade="concrete", on=[Coins(160)]),
        Gap(250, jump_at=-161, bonus=True),
        Standard(top=570),
        Roof(500, top=360, facade="glass", jump_at=-235, on=[Coins(160), Antenna(420)]),
        Gap(260, jump_at=-83),  # lands 60 lower
        Roof(500, top=420, facade="brick", on=[Coins(160)]),
        Gap(220, jump_at=-86, trick=TUMBLE),  # lands 60 lower
        Mover(FERRY_WIDTH, top=480, travel=150, frames=30),
        Gap(150),
        Roof(500, top=480, facade="concrete", on=[Coins(160)]),
        Gap(290, jump_at=-198, bonus=True),  # lands 160 lower
        Roof(900, top=640, facade="brick", on=[VAULT_TRICK, Coins(240), Antenna(800)]),
    ],
    hunters=[Hunter(2), Hunter(3.5, name="Hunter2")],
    coins=20,
)

# --- Bonus story 1: the coin run: ferries one after another, bonus items high over the gaps. ------------------
BONUS_01 = Level(
    stem="DOWNTOWN_BONUS_01",
    summary="""Downtown, bonus story 1: the coin run. Three ferries one after another, coin rows on every roof
and bonus items high over the gaps. Classic mode: the hunters chase the runner, who wins on the last roof.
Hunter mode: the runner chases a target and wins by catching it.""",
    lane=[
        Roof(1500, top=600, facade="brick", on=[Block(520), Coins(180), Coins(420), Tower(620, bird=True)]),
        Gap(200, jump_at=-86, bonus=True, trick=TUMBLE),
        Mover(FERRY_WIDTH, top=640, travel=150, frames=30),
        Gap(150),
        Roof(600, top=640, facade="concrete", on=[Coins(120), Coins(360), Bonus(300, lift=60)]),
        Gap(220, jump_at=-65, bonus=True),
        Mover(FERRY_WIDTH, top=680, travel=150, frames=30),
        Gap(150),
        Roof(600, top=680, facade="glass", on=[Coins(120), Coins(360)]),
        Roof(600, top=500, facade="glass", jump_at=-250, on=[Coins(120), Coins(360), Bonus(500, lift=60)]),
        Ramp(400, top_right=600),
        Standard(top=600),
        Gap(240, jump_at=-90, bonus=True),
        Mover(FERRY_WIDTH, top=640, travel=150, frames=30),
        Gap(150),
        Roof(900, top=640, facade="brick", on=[VAULT_TRICK, Coins(60), Coins(260), Bonus(420), Antenna(800)]),
    ],
    hunters=[Hunter(2.5), Hunter(4, name="Hunter2")],
    coins=24,
)

LEVELS = [STORY_01, STORY_02, STORY_03, STORY_04, STORY_05, STORY_06, STORY_07, STORY_08, STORY_09, STORY_10,
          STORY_11, BONUS_01]
