"""Downtown: rooftops at dusk. The style of the location and the descriptions of its levels, for levelgen.py.

    python3 content-src/levels/levelgen.py          # writes every level (and the shared build and object files)

README.md beside this file describes the pieces and the numbers; the catalogue (content/Commons/list_paid_mob.xml)
lists the levels in LEVELS order.
"""

from levelgen import (Antenna, Bonus, Coins, Definition, Gap, Hunter, Layers, Level, Mover, Prop, Ramp, Roof,
                      Standard, Style, Tower, TrickArea, Tutorial)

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

# --- Story 1: the keys, taught. Five forgiving gaps, a ledge climbed without a key, a ramp down, a ferry. -------
STORY_01 = Level(
    stem="DOWNTOWN_STORY_01",
    summary="""Downtown, story level 1: rooftops with five forgiving gaps, a ledge to climb, a ramp down and a
ferry that the runner sends across the last gap. Classic mode: a hunter chases the runner, who wins on the
last roof. Hunter mode: the runner chases a target and wins by catching it.""",
    flat_start=True,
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

LEVELS = [STORY_01]
