#!/usr/bin/env python3
"""Measures where the bots should take off for each gap and each wall climbed out of a jump, over the
simulator, for a level whose gaps come close to the jump's reach (where the generator's default take-off
comes down short). Prints, obstacle by obstacle in lane order, the window of take-offs that clear it and its
middle, for the level's description (`jump_at`).

    python3 content-src/levels/takeoffs.py CONSTRUCTION_STORY_04 [--build build] [--content content]
    python3 content-src/levels/takeoffs.py CONSTRUCTION_STORY_04 --keys   # the bots' own key script instead

The runner plays Classic mode pressing Up where a bot's zone would (its centre of mass 10 before the zone's
middle), the earlier obstacles' take-offs fixed at their middles; a take-off clears an obstacle when the
runner is still above its far top 80 and 230 units past it (140 and 290 past a wall). The gap after a lift
keeps its description's take-off: the lift moves for the runner only, so a bot's way there is not the
runner's. `--keys` prints the key script of a runner pressing Up at every bot zone of the level as written,
and what that run comes to: a winning script for tests/runs when keysearch finds none in its budget.
"""

import argparse
import json
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import levelgen  # noqa: E402

ROOT = HERE.parents[1]


class Simulator:
    def __init__(self, build: Path, content: Path, stem: str):
        self.command = [str(build / "bin" / "freerun-sim"), "--content", str(content), "--level", f"{stem}.xml",
                        "--seed", "1", "--mode", "classic"]

    def play(self, keys, steps):
        out = subprocess.run(self.command + ["--keys", ",".join(keys), "--steps", str(steps)], check=True,
                             capture_output=True, text=True).stdout
        return json.loads(out)

    def step_at(self, keys, start, x_goal):
        """The first step from `start` at which the running runner's centre of mass reaches x_goal, and the
        run there; (None, run) when the run ends first."""
        step = start
        while step <= 3000:
            run = self.play(keys, step)
            if run["result"] != "none":
                return None, run
            x = run["centerOfMass"]["x"]
            if x >= x_goal:
                return step, run
            step += max(1, int((x_goal - x) / 9))  # the run covers about 7 a step: never past the goal
        return None, run


def obstacles(layout):
    """(edge x, where it is passed, kind, the piece's top beyond it, after a lift, its take-off) in lane order."""
    found = []
    for p in layout.pieces:
        gap = layout.gap_after(p)
        if gap:
            found.append((gap.edge, gap.edge + gap.width + 80, "gap", gap.top_to,
                          isinstance(p.piece, levelgen.Mover), gap.gap.jump_at))
        if getattr(p.piece, "jump_at", None) is not None:
            found.append((p.x, p.x + 140, "wall", p.top_left, False, p.piece.jump_at))
    return sorted(found, key=lambda o: o[0])


def measure(sim: Simulator, layout):
    keys, start, rows = [], 60, []
    for edge, passed, kind, top, after_lift, given in obstacles(layout):
        if after_lift:
            step, _ = sim.step_at(keys, start, edge + given - 10)
            rows.append((kind, edge, given, None))
            if step is None:
                break
            keys, start = keys + [f"{step}:Up"], step + 1
            continue
        clears = []
        for at in range(-300 if kind == "wall" else -240, -29, 6):
            step, _ = sim.step_at(keys, start, edge + at - 10)
            ok = False
            if step is not None:
                tried = keys + [f"{step}:Up"]
                after, run = sim.step_at(tried, step + 1, passed)
                ok = after is not None and run["centerOfMass"]["y"] < top - 40
                if ok:
                    later, run = sim.step_at(tried, after + 1, passed + 150)
                    ok = later is not None and run["centerOfMass"]["y"] < top - 40
            clears.append((at, step, ok))
        best, current = [], []
        for at, step, ok in clears + [(0, None, False)]:
            if ok:
                current.append((at, step))
            else:
                best, current = (current if len(current) > len(best) else best), []
        if not best:
            rows.append((kind, edge, None, None))
            break
        at, step = best[len(best) // 2]
        rows.append((kind, edge, at, (best[0][0], best[-1][0])))
        keys, start = keys + [f"{step}:Up"], step + 1
    return rows


def bot_keys(sim: Simulator, layout):
    keys, step = [], 60
    for x in levelgen.bot_jumps(layout):
        step, run = sim.step_at(keys, step, x - 10)
        if step is None:
            return keys, run
        keys.append(f"{step}:Up")
        step += 1
    return keys, sim.play(keys, 3600)


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description="Measures a level's take-offs over the simulator.")
    parser.add_argument("stem", help="the level, such as CONSTRUCTION_STORY_04")
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    parser.add_argument("--content", type=Path, default=ROOT / "content")
    parser.add_argument("--keys", action="store_true", help="print the bots' key script and its run instead")
    args = parser.parse_args(argv)
    location = args.stem.split("_")[0].lower()
    module = levelgen.load_location(location)
    level = next((lv for lv in module.LEVELS if lv.stem == args.stem), None)
    if level is None:
        print(f"takeoffs: {location}.py describes no level {args.stem}", file=sys.stderr)
        return 1
    layout = levelgen.lay_out(level, module.STYLE)
    sim = Simulator(args.build, args.content, args.stem)
    if args.keys:
        keys, run = bot_keys(sim, layout)
        print(",".join(keys))
        print(f"{run['result']} at step {run['steps']}, {run['coins']} coins, {run['bonuses']} bonus items, "
              f"{run['tricks']} tricks")
        return 0 if run["result"] == "win" else 1
    for kind, edge, at, window in measure(sim, layout):
        if at is None:
            print(f"{kind} at x {levelgen.num(edge)}: no take-off clears it")
            return 1
        where = f"window {window[0]}..{window[1]}" if window else "kept (after a lift)"
        print(f"{kind} at x {levelgen.num(edge)}: jump_at={levelgen.num(at)}  ({where})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
