#!/usr/bin/env python3
"""Tests of the level generator: the committed level files are the descriptions' output, the layout rules
refuse what a runner cannot run, and the generator, botpath.py and calibrate.py refuse what they cannot do in
one line.

    python3 content-src/levels/test_levelgen.py
"""

import contextlib
import io
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import levelgen  # noqa: E402
from levelgen import (Antenna, Block, Bonus, Gap, Level, LayoutError, Mover, Ramp, Roof, RoofTrick, Scenery,  # noqa: E402
                      Standard, TrickArea, Tutorial)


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
    START = Roof(1500, top=600)  # long enough for the target's run-up to the first jump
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
            ("extra off its piece", [Roof(1500, top=600, on=[Antenna(1700)]), Gap(120), self.FINISH],
             "lies off its piece"),
            ("undefined scenery", [Roof(1500, top=600, on=[Scenery(300, "NoSuchThing")]), Gap(120), self.FINISH],
             "not a definition of the style"),
            ("target without a run-up", [Roof(1000, top=600), Gap(120), self.FINISH], "the target starts"),
            ("spawn off the first roof", [Roof(150, top=600), Gap(120), self.FINISH],
             "the spawn must stand on the first roof"),
            ("trick area past its roof",
             [self.START, Gap(120), Roof(200, top=600), Gap(120, trick=TrickArea(width=300)), self.FINISH],
             "longer than its take-off piece"),
            ("mover not closing its gap",
             [self.START, Gap(150), Mover(400, top=600, travel=150), Gap(100), self.FINISH], "close the gap"),
            ("mover docking off height",
             [self.START, Gap(150), Mover(400, top=600), Gap(150), Roof(800, top=680)], "docks at the height"),
            ("finish off the last piece", [self.START, Gap(120), Roof(400, top=600)], "lie on the last piece"),
            ("item past the finish", [self.START, Gap(120), Roof(800, top=600, on=[Bonus(600)])], "past the finish"),
            ("block too high to vault", [Roof(1500, top=600, on=[Block(500, height=120)]), Gap(120), self.FINISH],
             "is not vaulted"),
            ("block too wide to vault", [Roof(1500, top=600, on=[Block(500, width=80)]), Gap(120), self.FINISH],
             "is not vaulted"),
            ("block too near a jump", [Roof(1500, top=600, on=[Block(1100)]), Gap(120), self.FINISH],
             "too near its piece's ends"),
            ("dive roll into a gap", [Roof(1500, top=600, on=[RoofTrick(1250)]), Gap(120), self.FINISH],
             "the dive roll meets"),
        ]
        for name, lane, message in cases:
            with self.subTest(name):
                self.assertIn(message, self.refusal(lane))

    def test_a_step_before_the_first_gap_is_refused_only_when_the_start_is_kept_flat(self):
        lane = [Roof(1200, top=600), Ramp(300, top_right=640), Gap(120, tutorial=Tutorial()), Roof(800, top=640)]
        self.assertIn("a step before the first gap", self.refusal(lane, flat_start=True))
        levelgen.check(levelgen.lay_out(Level("TEST", "test", lane), downtown_style()))

    def test_what_the_rules_would_refuse_is_accepted_where_it_is_meant(self):
        lane = [self.START, Gap(400, lethal=True), Standard(top=600), Roof(800, top=1000, lethal=True)]
        levelgen.check(levelgen.lay_out(Level("TEST", "test", lane), downtown_style()))


class Writing(unittest.TestCase):
    def test_the_bots_press_up_where_the_description_says_before_each_gap_and_wall(self):
        lane = [Roof(1500, top=600), Gap(150, jump_at=-120), Roof(800, top=600), Roof(800, top=420, jump_at=-90),
                Gap(160), Roof(800, top=420)]
        layout = levelgen.lay_out(Level("TEST", "test", lane), downtown_style())
        levelgen.check(layout)
        root = ET.fromstring(levelgen.level_file(layout).encode())
        zones = sorted(float(t.get("X")) + float(t.get("Width")) / 2 for t in root.iter("Trigger")
                       if t.get("Name") == "BotJump")
        # Roofs at 0, 1650 and 2450 (the wall), the second gap's edge at 3250.
        self.assertEqual(zones, [1500 - 120, 2450 - 90, 3250 + levelgen.REACH.take_off])

    def test_a_style_missing_a_picture_is_refused_before_anything_is_written(self):
        self.assertEqual(levelgen.missing_art('<Image ClassName="downtown_facade_brick"/>'), [])
        self.assertEqual(levelgen.missing_art('<Image ClassName="no_such_picture"/><Particle ClassName="glass_shard"/>'),
                         ["no_such_picture"])


class Tools(unittest.TestCase):
    def test_a_failing_tool_is_told_by_its_own_last_line_else_by_its_exit_code(self):
        # The table, calibrate.py, botpath.py and scripts/contact-sheet all say a tool's failure this way.
        with tempfile.TemporaryDirectory() as scratch:
            talks, silent = Path(scratch) / "talks", Path(scratch) / "silent"
            cases = ((talks, 'printf "working\\nshot: no frames\\n\\n" >&2; exit 1', "shot: no frames",
                      "shot: no frames"),
                     (silent, "exit 3", None, f"{silent} exited with 3"))
            for tool, script, line, says in cases:
                with self.subTest(tool.name):
                    tool.write_text(f"#!/bin/sh\n{script}\n")
                    tool.chmod(0o755)
                    with self.assertRaises(levelgen.ToolError) as caught:
                        levelgen.tool_output([tool, "--steps", 1])
                    self.assertEqual(caught.exception.line, line)
                    self.assertEqual(str(caught.exception), says)


class CommandLine(unittest.TestCase):
    def test_a_level_no_description_has_is_named_and_nothing_is_written(self):
        with tempfile.TemporaryDirectory() as out:
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                code = levelgen.main(["NOPE_01", "DOWNTOWN_STORY_01", "--out", out])
            self.assertEqual(code, 2)
            self.assertIn("no level NOPE_01 in downtown.py", err.getvalue())
            self.assertEqual(list(Path(out).iterdir()), [])

    def test_a_level_named_writes_it_and_only_its_own_locations_shared_files(self):
        style = downtown_style()
        with tempfile.TemporaryDirectory() as out:
            with contextlib.redirect_stdout(io.StringIO()):
                code = levelgen.main(["--out", out, "DOWNTOWN_STORY_04"])
            self.assertEqual(code, 0)
            self.assertEqual(sorted(p.name for p in Path(out).iterdir()),
                             sorted(["DOWNTOWN_STORY_04.xml", style.build_file, style.objects_file]))

    def test_runs_the_simulator_cannot_play_are_marked_and_its_reason_said_once(self):
        with tempfile.TemporaryDirectory() as build:
            sim = Path(build) / "bin" / "freerun-sim"
            sim.parent.mkdir()
            sim.write_text('#!/bin/sh\necho "freerun-sim: no frames" >&2\nexit 1\n')
            sim.chmod(0o755)
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                code = levelgen.main(["--table", "--build", build])
            levelgen.SIMULATOR_FAULTS.clear()
        self.assertEqual(code, 1)
        self.assertEqual(err.getvalue().count("freerun-sim: no frames"), 1, err.getvalue())
        self.assertIn("| DOWNTOWN_STORY_01 |", out.getvalue())
        self.assertIn("| ?, ", out.getvalue())

    def test_an_out_folder_that_cannot_be_written_is_said_in_one_line_before_anything_is_written(self):
        # levelgen.py's --out before it writes, botpath.py's --runs before it plays: its build folder has no
        # simulator, so a check that came after the play would say that instead.
        with tempfile.TemporaryDirectory() as scratch:
            a_file = Path(scratch) / "levels.xml"
            a_file.write_text("")
            for tool, option, more in (("levelgen", "--out", []),
                                       ("botpath", "--runs", ["--build", str(Path(scratch) / "no")])):
                for out, says in ((a_file, f"{tool}: {option} {a_file} is a file, not a folder"),
                                  (a_file / "sub", f"{tool}: cannot write into {option} {a_file / 'sub'}: ")):
                    with self.subTest(tool=tool, out=out):
                        run = subprocess.run([sys.executable, str(HERE / f"{tool}.py"), "DOWNTOWN_STORY_01", option,
                                              str(out)] + more, capture_output=True, text=True)
                        self.assertEqual(run.returncode, 2, run.stderr)
                        self.assertEqual(run.stderr.count("\n"), 1, run.stderr)
                        self.assertIn(says, run.stderr)
                        self.assertEqual(run.stdout, "")
            self.assertEqual(a_file.read_text(), "")

    def test_botpath_takes_away_the_runs_folder_it_made_when_it_then_fails(self):
        # Its build folder has no simulator: the run fails after the check of --runs has made the folder.
        with tempfile.TemporaryDirectory() as scratch:
            kept = Path(scratch) / "kept"
            kept.mkdir()
            for runs, left in ((Path(scratch) / "new" / "runs", Path(scratch) / "new"), (kept / "runs", kept / "runs"),
                               (kept, None)):
                with self.subTest(runs=runs):
                    run = subprocess.run([sys.executable, str(HERE / "botpath.py"), "DOWNTOWN_STORY_01", "--runs",
                                          str(runs), "--build", str(Path(scratch) / "no")],
                                         capture_output=True, text=True)
                    self.assertEqual(run.returncode, 2, run.stderr)
                    self.assertIn("freerun-sim not found: build first", run.stderr)
                    self.assertFalse(left is not None and left.exists(), f"{left} is left behind")
            self.assertTrue(kept.is_dir(), "a folder that was there stays")

    def test_botpath_refuses_a_level_file_it_cannot_read_in_one_line(self):
        with tempfile.TemporaryDirectory() as content:
            folder = Path(content) / "LevelXmls"
            folder.mkdir()
            (folder / "NOISE_01.xml").write_bytes(bytes(range(256)) * 4)
            (folder / "EMPTY_01.xml").write_bytes(b"")
            (folder / "FLAT_01.xml").write_text("<Root><Track/></Root>")
            for stem, says in (("NOISE_01", "is not a level file"), ("EMPTY_01", "is not a level file"),
                               ("FLAT_01", "has no spawn TargetStart")):
                with self.subTest(stem=stem):
                    run = subprocess.run([sys.executable, str(HERE / "botpath.py"), "--content", content, stem],
                                         capture_output=True, text=True)
                    self.assertEqual(run.returncode, 2, run.stderr)
                    self.assertIn(f"botpath: {folder / (stem + '.xml')} {says}", run.stderr)
                    self.assertEqual(run.stderr.count("\n"), 1, run.stderr)

    def test_calibrate_without_a_simulator_says_so_in_one_line(self):
        with tempfile.TemporaryDirectory() as tree:
            # A tree of its own without build/, as a fresh clone has before its first build.
            levels = Path(tree) / "content-src" / "levels"
            levels.mkdir(parents=True)
            for name in ("calibrate.py", "levelgen.py"):
                (levels / name).write_text((HERE / name).read_text())
            for args in ([str(levels / "calibrate.py")], [str(HERE / "calibrate.py"), "--build", str(Path(tree) / "no")]):
                with self.subTest(args=args):
                    run = subprocess.run([sys.executable] + args, capture_output=True, text=True)
                    self.assertEqual(run.returncode, 2, run.stderr)
                    self.assertIn("freerun-sim not found: build first", run.stderr)
                    self.assertEqual(run.stderr.count("\n"), 1, run.stderr)

    def test_botpath_refuses_a_level_it_cannot_find(self):
        # A name with no level file; a file of the folder that no location module describes.
        for args, says in ((["NOPE_01"], "botpath: no level NOPE_01 in"),
                           (["--tune", "NOPE_01"], "botpath: no level NOPE_01 in"),
                           (["--tune", "TriggerTemplates"], "botpath: no description of TriggerTemplates")):
            with self.subTest(args=args):
                run = subprocess.run([sys.executable, str(HERE / "botpath.py")] + args, capture_output=True, text=True)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn(says, run.stderr)
                self.assertNotIn("Traceback", run.stderr)


if __name__ == "__main__":
    unittest.main()
