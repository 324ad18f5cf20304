#!/usr/bin/env python3
"""Measures the runner's reach over the simulator, for the numbers of levelgen.Reach.

    python3 content-src/levels/calibrate.py [--build build] [--jobs 6]

For every gap width and landing drop of the tables below it writes a level of one gap (two wide roofs and a
finish on the second), plays it with one Up at every step around the edge and prints the window of take-offs
that win, as the centre of mass's offset from the edge: an empty window means no jump clears that gap. Then
the same for walls climbed out of a jump. Rerun it when the moves change, and carry the numbers into Reach.
The levels are written to a temporary content folder in the build folder that links the pack's own files;
nothing of the pack changes.
"""

import argparse
import os
import sys
import shutil
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import levelgen  # noqa: E402
from levelgen import Gap, Hunter, Level, Roof, ToolError, simulate  # noqa: E402

ROOT = HERE.parents[1]
TOP = 600
EDGE = 1500  # the take-off roof's length: the runner is at full run long before the edge
WIDTHS = [100, 120, 140, 160, 200, 240, 280, 320, 360, 400]
DROPS = [-60, -30, 0, 60, 120, 200]
WALLS = [160, 180, 200, 220, 240, 260, 280]
MAX_JOBS = 64


def bad_jobs(jobs: int):
    """Why `jobs` is no number of runs to play at a time, or None."""
    return None if 1 <= jobs <= MAX_JOBS else f"bad --jobs {jobs}: expected 1 to {MAX_JOBS}"


def linked_content(content: Path, work: Path) -> Path:
    """A copy of the content root `content` in `work`, its files hard links to the pack's, to add levels to or
    replace them in (unlink a file before writing it). Hard links, because the content root refuses a link that
    resolves outside it; so `work` must be on the pack's file system."""
    copy = work / "content"
    shutil.copytree(content, copy, copy_function=os.link)
    return copy


def write(content: Path, level: Level) -> None:
    style = levelgen.load_location("downtown").STYLE
    layout = levelgen.lay_out(level, style)
    (content / "LevelXmls" / f"{level.stem}.xml").write_text(levelgen.level_file(layout))


def play(sim: Path, content: Path, stem: str, keys: str, steps: int) -> dict:
    return simulate([sim, "--content", content, "--level", f"{stem}.xml", "--mode", "classic", "--seed", "1",
                     "--keys", keys, "--steps", steps])


def window(sim, content, stem, edge, jobs):
    """The runs of consecutive steps whose Up wins, as (first, last) centre-of-mass offsets from `edge`, and
    the result without any key."""
    # Where the runner is at each step, from one run without keys (it runs off the edge).
    def com_at(step):
        return play(sim, content, stem, "", step)["centerOfMass"]["x"]
    steps = list(range(150, 260))
    with ThreadPoolExecutor(jobs) as pool:
        xs = list(pool.map(com_at, steps))
        candidates = [(s, x) for s, x in zip(steps, xs) if edge - 320 <= x <= edge + 10]
        wins = list(pool.map(lambda c: play(sim, content, stem, f"{c[0]}:Up", 1200)["result"] == "win", candidates))
    ranges, current = [], None
    for (step, x), won in zip(candidates, wins):
        if won:
            current = (current[0], round(x - edge)) if current else (round(x - edge), round(x - edge))
        elif current:
            ranges.append(current)
            current = None
    if current:
        ranges.append(current)
    return ranges, play(sim, content, stem, "", 1200)["result"]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()
    sim = args.build / "bin" / "freerun-sim"
    if not sim.is_file():
        print(f"calibrate: {sim} not found: build first (scripts/build), or name the build folder with --build",
              file=sys.stderr)
        return 2
    why = bad_jobs(args.jobs)
    if why:
        print(f"calibrate: {why}", file=sys.stderr)
        return 2
    try:
        measure(sim, args)
    except ToolError as error:
        print(f"calibrate: the simulator cannot play the calibration level: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"calibrate: cannot make the work copy of the content in {args.build}: {error}", file=sys.stderr)
        return 1
    return 0


def measure(sim: Path, args) -> None:
    """Prints the windows of every gap and wall of the tables."""
    with tempfile.TemporaryDirectory(dir=args.build) as work:
        content = linked_content(ROOT / "content", Path(work))
        print("gaps: width, landing drop -> winning take-offs (centre of mass from the edge)")
        for drop in DROPS:
            for width in WIDTHS:
                stem = f"CAL_GAP_{width}_{drop}".replace("-", "M")
                write(content, Level(stem, "calibration", [Roof(EDGE, TOP), Gap(width, lethal=True),
                                                           Roof(1500, TOP + drop)], hunters=[Hunter(60)]))
                ranges, keyless = window(sim, content, stem, EDGE, args.jobs)
                print(f"  {width:4} {drop:5}  ->  {ranges or 'none'}; without keys: {keyless}", flush=True)
        print("walls: height -> winning take-offs (centre of mass from the wall)")
        for height in WALLS:
            stem = f"CAL_WALL_{height}"
            write(content, Level(stem, "calibration", [Roof(EDGE, TOP), Roof(1500, TOP - height, jump_at=-100)],
                                 hunters=[Hunter(60)]))
            ranges, keyless = window(sim, content, stem, EDGE, args.jobs)
            print(f"  {height:4}  ->  {ranges or 'none'}; without keys: {keyless}", flush=True)


if __name__ == "__main__":
    sys.exit(main())
