#!/usr/bin/env python3
"""Tests of the level generator: the committed level files are the descriptions' output, and the layout rules
refuse what a runner cannot run.

    python3 content-src/levels/test_levelgen.py
"""

import dataclasses
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import levelgen  # noqa: E402
from levelgen import (Antenna, Block, Gap, Level, LayoutError, Mover, Ramp, Roof, Scenery, Standard,  # noqa: E402
                      TrickArea, Tutorial)


def downtown_style():
    return levelgen.load_location("downtown").STYLE


class CommittedFiles(unittest.TestCase):
    def test_every_location_file_is_what_its_description_writes(self):
        for name in levelgen.LOCATIONS:
            files, _ = levelgen.location_files(levelgen.load_location(name))
            for file_name, text in files.items():
                with self.subTest(file=file_name):
                    ET.fromstring(text.encode())  # well-formed
                    committed = levelgen.OUT / file_name
                    self.assertTrue(committed.exists(), f"{file_name} is not written: run levelgen.py")
                    self.assertEqual(committed.read_text(), text,
                                     f"{file_name} differs from its description: run levelgen.py, never edit it")


class LayoutRules(unittest.TestCase):
    START = Roof(1000, top=600)
    FINISH = Roof(800, top=600)

    def refusal(self, lane, **level):
        layout = levelgen.lay_out(Level("TEST", "test", lane, **level), downtown_style())
        with self.assertRaises(LayoutError) as caught:
            levelgen.check(layout)
        return str(caught.exception)

    def test_a_lane_a_runner_cannot_run_is_refused_naming_the_rule(self):
        cases = [
            ("gap past the reach", [self.START, Gap(300), self.FINISH], "past the jump's reach"),
            ("gap past the reach upwards", [self.START, Gap(200), Roof(800, top=540)], "past the jump's reach"),
            ("take-off past the edge", [self.START, Gap(150, jump_at=-10), self.FINISH], "a jump from there fails"),
            ("step too high to run up", [self.START, Roof(800, top=400)], "not climbed without a key"),
            ("wall too high to jump", [self.START, Roof(800, top=360, jump_at=-100)], "too high to climb"),
            ("step too low to climb", [self.START, Roof(800, top=560)], "not climbed without a key"),
            ("lethal drop", [self.START, Roof(800, top=950)], "kills a runner"),
            ("piece under a stride", [self.START, Gap(120), Roof(100, top=600), Gap(120), self.FINISH],
             "narrower than the stride"),
            ("extra off its piece", [Roof(1000, top=600, on=[Antenna(1200)]), Gap(120), self.FINISH],
             "lies off its piece"),
            ("undefined scenery", [Roof(1000, top=600, on=[Scenery(300, "NoSuchThing")]), Gap(120), self.FINISH],
             "not a definition of the style"),
            ("trick area past its roof",
             [self.START, Gap(120), Roof(200, top=600), Gap(120, trick=TrickArea(width=300)), self.FINISH],
             "longer than its take-off piece"),
            ("mover not closing its gap",
             [self.START, Gap(150), Mover(400, top=600, travel=150), Gap(100), self.FINISH], "close the gap"),
            ("mover docking off height",
             [self.START, Gap(150), Mover(400, top=600), Gap(150), Roof(800, top=680)], "docks at the height"),
            ("finish off the last piece", [self.START, Gap(120), Roof(400, top=600)], "lie on the last piece"),
        ]
        for name, lane, message in cases:
            with self.subTest(name):
                self.assertIn(message, self.refusal(lane))

    def test_a_step_before_the_first_gap_is_refused_only_when_the_start_is_kept_flat(self):
        lane = [Roof(700, top=600), Ramp(300, top_right=640), Gap(120, tutorial=Tutorial()), Roof(800, top=640)]
        self.assertIn("a step before the first gap", self.refusal(lane, flat_start=True))
        levelgen.check(levelgen.lay_out(Level("TEST", "test", lane), downtown_style()))

    def test_a_block_the_runner_cannot_vault_in_time_is_refused(self):
        style = dataclasses.replace(downtown_style(), block="roof_vent")

        def refusal(block, style=style):
            lane = [Roof(1000, top=600, on=[block]), Gap(120), self.FINISH]
            with self.assertRaises(LayoutError) as caught:
                levelgen.check(levelgen.lay_out(Level("TEST", "test", lane), style))
            return str(caught.exception)

        cases = [
            ("too wide", Block(300, width=80), "is not vaulted"),
            ("too high", Block(300, height=120), "is not vaulted"),
            ("too low", Block(300, height=20), "is not vaulted"),
            ("too near the gap", Block(600), "the vault is not over"),
        ]
        for name, block, message in cases:
            with self.subTest(name):
                self.assertIn(message, refusal(block))
        self.assertIn("no picture for it", refusal(Block(300), downtown_style()))
        levelgen.check(levelgen.lay_out(Level("TEST", "test", [Roof(1000, top=600, on=[Block(300)]), Gap(120),
                                                               self.FINISH]), style))

    def test_what_the_rules_would_refuse_is_accepted_where_it_is_meant(self):
        lane = [self.START, Gap(400, lethal=True), Standard(top=600), Roof(800, top=1000, lethal=True)]
        levelgen.check(levelgen.lay_out(Level("TEST", "test", lane), downtown_style()))


class Writing(unittest.TestCase):
    def test_the_bots_press_up_where_the_description_says_before_each_gap_and_wall(self):
        lane = [Roof(1000, top=600), Gap(150, jump_at=-120), Roof(800, top=600), Roof(800, top=420, jump_at=-90),
                Gap(160), Roof(800, top=420)]
        layout = levelgen.lay_out(Level("TEST", "test", lane), downtown_style())
        levelgen.check(layout)
        root = ET.fromstring(levelgen.level_file(layout).encode())
        zones = sorted(float(t.get("X")) + float(t.get("Width")) / 2 for t in root.iter("Trigger")
                       if t.get("Name") == "BotJump")
        # Roofs at 0, 1150 and 1950 (the wall), the second gap's edge at 2750.
        self.assertEqual(zones, [1000 - 120, 1950 - 90, 2750 + levelgen.REACH.take_off])

    def test_a_block_is_a_platform_standing_on_its_roof(self):
        style = dataclasses.replace(downtown_style(), block="roof_vent")
        lane = [Roof(1000, top=600, on=[Block(300, width=50, height=70)]), Gap(120), Roof(800, top=600)]
        root = ET.fromstring(levelgen.level_file(levelgen.lay_out(Level("TEST", "test", lane), style)).encode())
        blocks = [(p.get("X"), p.get("Y"), p.get("Width"), p.get("Height")) for p in root.iter("Platform")
                  if p.get("ClassName").startswith("block_")]
        self.assertEqual(blocks, [("300", "530", "50", "70")])

    def test_a_style_missing_a_picture_is_refused_before_anything_is_written(self):
        self.assertEqual(levelgen.missing_art('<Image ClassName="downtown_facade_brick"/>'), [])
        self.assertEqual(levelgen.missing_art('<Image ClassName="no_such_picture"/><Particle ClassName="glass_shard"/>'),
                         ["no_such_picture"])


if __name__ == "__main__":
    unittest.main()
