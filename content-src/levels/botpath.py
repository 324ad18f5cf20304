#!/usr/bin/env python3
"""Plays levels the way their bots run them, and finds where their jumps are best taken.

    python3 content-src/levels/botpath.py [--build build] STEM...          # the bots' path through each level
    python3 content-src/levels/botpath.py --tune [--build build] STEM...   # the take-off window of every jump
    python3 content-src/levels/botpath.py --runs tests/runs STEM...        # the path as a first winning run

--content DIR plays the levels of DIR/LevelXmls (default content; a copy, to try a level out), --jobs N the
runs --tune plays at a time (6). A name that is no level of that folder (for --tune: no level of a location
module) is refused.

The bots have no keys: the level's jump zones press Up for them where their centre of mass enters the zone.
The path plays a level's Classic run with the runner pressing Up exactly there and nothing else: a path that
does not win has a zone that throws the hunters and the target into a gap, and its end says which. (Hunter
mode's target takes the same path; the tutorial areas slow only the runner.)

--tune lays each level out from its description and, jump by jump, with the earlier jumps taken at their best,
tries an Up at every step of the approach, for the hunters' path (from the spawn) and for the target's (from
its start): the steps whose jump lands on the far side make the take-off windows. It prints each path's
windows as offsets of the centre of mass from the edge (or wall), the jump_at the description gives and the
middle of the widest window both paths share, which is where a bot's zone is surest: carry it into the
description's jump_at where they differ by much. A gap the runner crosses without any key (running off its
edge and climbing the far wall) is marked "no key needed". The figures meet each jump in the stride the level
gives them, so the windows are the level's own, not calibrate.py's. A gap after a mover is not tried: the
runner's landing sends the mover over it, while the bots jump it from the mover at rest.
"""

import argparse
import re
import sys
import tempfile
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))
import levelgen  # noqa: E402
from calibrate import bad_jobs, linked_content  # noqa: E402
from levelgen import ToolError, simulate  # noqa: E402

STEP_LIMIT = 6000
APPROACH = 360  # a jump's window is searched from this far before its edge (a wall's starts furthest)
SETTLE = (60, 100, 160)  # steps after a take-off at which the runner may be seen landed


class Simulator:
    def __init__(self, sim: Path, content: Path, level: str):
        self.base = [str(sim), "--content", str(content), "--level", level, "--mode", "classic", "--seed", "1"]

    def play(self, keys, steps):
        return simulate(self.base + ["--keys", ",".join(f"{s}:Up" for s in keys), "--steps", str(steps)])

    def track(self, keys, first, last):
        """The runner's centre of mass x at each step first..last (fewer when the run ends), with its result."""
        xs = []
        for step in range(first, last + 1):
            run = self.play(keys, step)
            xs.append((step, run["centerOfMass"]["x"]))
            if run["result"] != "none":
                break
        return xs


def not_a_level(level_file: Path):
    """Why `level_file` is no level the paths can be played on, or None: it reads as XML text with a Track, and
    has the spawn its target starts at."""
    try:
        root = ET.fromstring(level_file.read_bytes())
    except (ET.ParseError, OSError) as error:
        return f"is not a level file: {error}"
    if root.find("Track") is None:
        return "is not a level file: it has no Track"
    if not any(s.get("Name") == "TargetStart" for s in root.iter("Spawn")):
        return "has no spawn TargetStart, where the target's path starts"
    return None


def jump_zones(level_file: Path):
    """The left edges of the level's bot jump zones, left to right."""
    root = ET.parse(level_file).getroot()
    return sorted(float(t.get("X")) for t in root.iter("Trigger") if t.get("Name") == "BotJump")


def first_step_at(sim: Simulator, keys, x, start):
    """The first step after `start` at which the centre of mass has reached x, or None when the run ends first."""
    step, coarse = start, 8
    while step <= STEP_LIMIT:
        run = sim.play(keys, step + coarse)
        if run["result"] != "none" or run["centerOfMass"]["x"] >= x:
            for s, at in sim.track(keys, step + 1, step + coarse):
                if at >= x:
                    return s
            return None
        step += coarse
    return None


def bot_path(sim: Simulator, zones):
    keys = []
    for x in zones:
        step = first_step_at(sim, keys, x, keys[-1] if keys else 0)
        if step is None:
            break
        keys.append(step)
    return keys, sim.play(keys, STEP_LIMIT)


def jumps(layout):
    """(edge, far side x, far side top, given jump_at, what) of every jump the lane asks for, left to right: the
    gaps, and the walls climbed out of a jump."""
    found = []
    for g in layout.gaps:
        given = g.gap.jump_at if g.gap.jump_at is not None else levelgen.REACH.take_off
        after_mover = any(isinstance(p.piece, levelgen.Mover) and p.right == g.edge for p in layout.pieces)
        found.append((g.edge, g.edge + g.width, g.top_to, given, "carried" if after_mover else f"gap {levelgen.num(g.width)}"))
    for p in layout.pieces:
        if getattr(p.piece, "jump_at", None) is not None:
            found.append((p.x, p.x, p.top_left, p.piece.jump_at, "wall"))
    return sorted(found)


def windows_of(sim: Simulator, keys, edge, far, far_top, jobs):
    """The take-off windows of one jump for a runner that took the earlier ones with `keys`: lists of
    (step, centre of mass x) whose Up lands on the far side, and whether the runner gets there without a key;
    None when the run ends before the jump."""
    start = first_step_at(sim, keys, edge - APPROACH, keys[-1] if keys else 0)
    if start is None:
        return None
    approach = [(s, x) for s, x in sim.track(keys, start, start + APPROACH // 5) if x < edge + 10]

    def lands(candidate, press=True):
        # On the far side at one of a few moments after the take-off (the next jump may come soon after).
        step = candidate[0]
        for after in SETTLE:
            run = sim.play(keys + [step] if press else keys, step + after)
            com = run["centerOfMass"]
            if run["result"] == "win" or (run["result"] == "none" and com["x"] > far + 40 and com["y"] < far_top):
                return True
            if run["result"] != "none":
                return False
        return False
    with ThreadPoolExecutor(jobs) as pool:
        good = list(pool.map(lands, approach))
    keyless = bool(approach) and lands(approach[-1], press=False)
    windows, current = [], []
    for (s, x), ok in zip(approach, good):
        if ok:
            current.append((s, x))
        elif current:
            windows.append(current)
            current = []
    if current:
        windows.append(current)
    return windows, keyless


def spans(windows, edge):
    """A path's windows as offset intervals from the edge, each widened by half a step."""
    half = levelgen.REACH.run_step / 2
    return [(w[0][1] - edge - half, w[-1][1] - edge + half) for w in windows]


def tune(sims, layout, jobs):
    """Every jump's windows for each path (the hunters' from the spawn, the target's from its start), the
    middle of the widest offset range that every path can take off in, and each path's keys taken there."""
    keys = [[] for _ in sims]
    rows = []
    for edge, far, far_top, given, what in jumps(layout):
        if what == "carried":
            # The runner's landing sends the mover over this gap; a bot jumps it from the mover at rest, which
            # the runner cannot show.
            rows.append((edge, what, given, given, "(the mover carries the runner)"))
            continue
        results = [windows_of(sim, k, edge, far, far_top, jobs) for sim, k in zip(sims, keys)]
        if any(r is None for r in results):
            rows.append((edge, what, given, None, "the run ends before it"))
            break
        found = [r[0] for r in results]
        if results[0][1]:
            what += " (no key needed)"
        if any(w is None for w in found):
            rows.append((edge, what, given, None, "the run ends before it"))
            break
        if any(not w for w in found):
            rows.append((edge, what, given, None, "no take-off lands" + (" for the target" if found[0] else "")))
            break
        shared = spans(found[0], edge)
        for other in found[1:]:
            shared = [(max(a, c), min(b, d)) for a, b in shared for c, d in spans(other, edge) if max(a, c) < min(b, d)]
        text = "; ".join(", ".join(f"{lo:.0f}..{hi:.0f}" for lo, hi in spans(w, edge)) for w in found)
        if not shared:
            rows.append((edge, what, given, None, f"no window shared by the hunters and the target: {text}"))
            break
        lo, hi = max(shared, key=lambda r: r[1] - r[0])
        best = (lo + hi) / 2
        for path, windows in zip(keys, found):
            step, _ = min((c for w in windows for c in w), key=lambda c: abs(c[1] - edge - best))
            path.append(step)
        rows.append((edge, what, given, round(best), text))
    return keys, rows


def target_path_content(content: Path, level_file: str, work: Path) -> Path:
    """A content root in `work` whose copy of the level spawns the runner where the target starts, so that the
    runner takes the target's path."""
    copy = linked_content(content, work)
    path = copy / "LevelXmls" / level_file
    text = path.read_text()
    # not_a_level has made sure the spawn is there.
    target = next(s for s in ET.fromstring(text).iter("Spawn") if s.get("Name") == "TargetStart")
    text = re.sub(r'<Spawn Name="Start" X="[^"]+" Y="[^"]+"',
                  f'<Spawn Name="Start" X="{target.get("X")}" Y="{target.get("Y")}"', text)
    path.unlink()
    path.write_text(text)
    return copy


def write_runs(args, level_file, stem, keys):
    """The path as a first winning run of each mode where the level has none (a key search then improves it:
    scripts/remake-runs keeps it unless it finds a win that collects at least as much)."""
    text = ",".join(f"{s}:Up" for s in keys)
    for mode in ("classic", "hunter"):
        out = args.runs / f"{stem}.{mode}.win.json"
        if out.exists():
            continue
        sim = Simulator(args.build / "bin" / "freerun-sim", args.content, level_file)
        sim.base[sim.base.index("--mode") + 1] = mode
        run = sim.play(keys, STEP_LIMIT)
        if run["result"] != "win":
            print(f"  {mode}: the path ends {run['result']}: no run written")
            continue
        out.write_text(f'{{"level": "{level_file}", "mode": "{mode}", "seed": 1, "steps": {run["steps"] + 60},\n'
                       f' "keys": "{text}",\n'
                       f' "expect": {{"result": "win", "coinsAtLeast": {run["coins"]}, "bonusesAtLeast": '
                       f'{run["bonuses"]}, "tricksAtLeast": {run["tricks"]}}}}}\n')
        print(f"  wrote {out.name}: win at step {run['steps']}, {run['coins']} coins, {run['bonuses']} bonus items, "
              f"{run['tricks']} tricks")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("stems", nargs="+")
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    parser.add_argument("--content", type=Path, default=ROOT / "content")
    parser.add_argument("--tune", action="store_true", help="find every jump's take-off window")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--runs", type=Path, help="write the path as each mode's winning run in this folder "
                                                   "where the level has none")
    args = parser.parse_args()
    levels = {}
    if args.tune:
        for name in levelgen.LOCATIONS:
            module = levelgen.load_location(name)
            levels.update({level.stem: (level, module.STYLE) for level in module.LEVELS})
    why = bad_jobs(args.jobs)
    if why:
        print(f"botpath: {why}", file=sys.stderr)
        return 2
    folder = args.content / "LevelXmls"
    for stem in args.stems:
        if not (folder / f"{stem}.xml").is_file():
            print(f"botpath: no level {stem} in {folder} (write it with levelgen.py, --out for a copy)",
                  file=sys.stderr)
            return 2
        if args.tune and stem not in levels:
            print(f"botpath: no description of {stem} in {', '.join(f'{n}.py' for n in levelgen.LOCATIONS)} to tune",
                  file=sys.stderr)
            return 2
        why = not_a_level(folder / f"{stem}.xml")
        if why:
            print(f"botpath: {folder / f'{stem}.xml'} {why}", file=sys.stderr)
            return 2
    # The check of --runs makes its folder; a run that then fails writing nothing takes it away again.
    made = missing_folders(args.runs) if args.runs else []
    code = play_checked(args, levels)
    if code != 0:
        remove_empty(made)
    return code


def missing_folders(folder: Path):
    """The folders of `folder`'s path that do not exist yet, innermost first: what making it makes."""
    missing = []
    for part in (folder, *folder.parents):
        if part.exists():
            break
        missing.append(part)
    return missing


def remove_empty(folders):
    """Removes the folders, innermost first, as long as each is empty."""
    for folder in folders:
        try:
            folder.rmdir()
        except OSError:
            return


def play_checked(args, levels) -> int:
    """Checks the --runs folder and the simulator, then plays; the exit code."""
    # Before any level plays: a run found after minutes of play would have nowhere to go.
    why = levelgen.unwritable(args.runs, "--runs") if args.runs else None
    if why:
        print(f"botpath: {why}", file=sys.stderr)
        return 2
    sim_path = args.build / "bin" / "freerun-sim"
    if not sim_path.is_file():
        print(f"botpath: {sim_path} not found: build first (scripts/build)", file=sys.stderr)
        return 2
    try:
        return 1 if play_levels(args, levels, sim_path) else 0
    except ToolError as error:
        print(f"botpath: the simulator cannot play the level: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"botpath: cannot make the work copy of the content in {args.build}: {error}", file=sys.stderr)
        return 1


def play_levels(args, levels, sim_path) -> bool:
    """Plays or tunes each level of args.stems; whether any path failed to win."""
    failed = False
    work = tempfile.TemporaryDirectory(dir=args.build)
    for stem in args.stems:
        level_file = f"{stem}.xml"
        runner = Simulator(sim_path, args.content, level_file)
        stem_work = Path(work.name) / stem
        stem_work.mkdir()
        target = Simulator(sim_path, target_path_content(args.content, level_file, stem_work), level_file)
        if args.tune:
            level, style = levels[stem]
            keys, rows = tune([runner, target], levelgen.lay_out(level, style), args.jobs)
            print(f"{stem}: take-off windows (centre of mass from the edge) of the hunters; of the target; given "
                  "jump_at, middle of the widest shared")
            for edge, what, given, best, text in rows:
                mark = "" if best is not None and abs(best - given) <= 15 else "   <--"
                print(f"  x {edge:7.0f} {what:<9} given {given:5.0f}  best {best if best is not None else '-':>5}"
                      f"  windows {text}{mark}")
            for name, sim, path in (("hunters", runner, keys[0]), ("target", target, keys[1])):
                run = sim.play(path, STEP_LIMIT)
                print(f"  the {name} with the best take-offs: {run['result']} at step {run['steps']}; keys "
                      f"{','.join(f'{s}:Up' for s in path)}")
                failed |= run["result"] != "win"
            continue
        zones = jump_zones(args.content / "LevelXmls" / level_file)
        for name, sim in (("hunters", runner), ("target", target)):
            keys, run = bot_path(sim, zones)
            com = run["centerOfMass"]
            print(f"{stem} ({name}): {run['result']} at step {run['steps']}, centre of mass ({com['x']:.0f}, "
                  f"{com['y']:.0f}); {len(keys)} of {len(zones)} zones; keys {','.join(f'{s}:Up' for s in keys)}")
            failed |= run["result"] != "win"
            if args.runs and name == "hunters" and run["result"] == "win":
                write_runs(args, level_file, stem, keys)
    work.cleanup()
    return failed


if __name__ == "__main__":
    sys.exit(main())
