#!/usr/bin/env python3
"""Draws a location's contact sheet: frames of every level's winning run, drawn by freerun-shot.

    python3 content-src/levels/contact_sheet.py [--build build] [--location downtown] [--out docs/downtown-contact-sheet.png]

For each level of the location, in catalogue order, it plays the Classic winning run (tests/runs/<stem>.classic.win.json)
and takes FRAMES frames a few steps after some of its key presses (so the figure is in the air or climbing),
cuts each around the runner, and lays them out left to right, top to bottom: a row per two levels. Standard-library Python: the frames are read
and the sheet written as plain PNG.
"""

import argparse
import json
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))
import levelgen  # noqa: E402

SHOT = (1280, 720)  # each frame is drawn this size, the camera as in the game window
TILE = (560, 315)  # and cut to this much around the runner, which the camera keeps near the middle
TILE_AT = (340, 250)  # the cut's top-left corner in the frame
FRAMES = 2  # per level
COLUMNS = 4
AFTER_KEY = (6, 30)  # steps after the frames' key presses: taking off, and landing or climbing
GUTTER = 6
BACKGROUND = (24, 20, 32, 255)


def read_png(path: Path, rows_wanted=None):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA, non-interlaced PNG: its first `rows_wanted` rows
    (all by default)."""
    data = path.read_bytes()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, color, _, _, interlace = header
    if (depth, color, interlace) != (8, 6, 0):
        raise ValueError(f"{path}: not an 8-bit RGBA non-interlaced PNG")
    raw = zlib.decompress(idat)
    stride, bpp = width * 4, 4
    rows, previous = [], bytearray(stride)
    for y in range(min(height, rows_wanted or height)):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = previous[i]
                c = previous[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def write_png(path: Path, width: int, height: int, rows) -> None:
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    # Each row filtered against the one above ("Up"): the sheet's skies compress far better so.
    previous, parts = bytes(len(rows[0])), []
    for row in rows:
        parts.append(b"\x02" + bytes((a - b) & 255 for a, b in zip(row, previous)))
        previous = row
    raw = b"".join(parts)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def frame_steps(run: dict) -> list:
    """FRAMES steps spread over the run's key presses, each a little after its press."""
    keys = [int(k.split(":")[0]) for k in run["keys"].split(",") if k]
    if not keys:
        return [run["steps"] // 2]
    picks = [keys[min(len(keys) - 1, (i + 1) * len(keys) // (FRAMES + 1))] for i in range(FRAMES)]
    return [k + AFTER_KEY[i % len(AFTER_KEY)] for i, k in enumerate(picks)]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    parser.add_argument("--content", type=Path, default=ROOT / "content")
    parser.add_argument("--runs", type=Path, default=ROOT / "tests" / "runs")
    parser.add_argument("--location", default="downtown")
    parser.add_argument("--out", type=Path)
    args = parser.parse_args()
    out = args.out or ROOT / "docs" / f"{args.location}-contact-sheet.png"
    shot = args.build / "bin" / "freerun-shot"
    module = levelgen.load_location(args.location)
    tiles = []
    with tempfile.TemporaryDirectory() as work:
        for level in module.LEVELS:
            run = json.loads((args.runs / f"{level.stem}.classic.win.json").read_text())
            steps = frame_steps(run)
            subprocess.run([str(shot), "--content", str(args.content), "--level", run["level"], "--mode",
                            run["mode"], "--seed", str(run["seed"]), "--keys", run["keys"], "--steps",
                            str(max(steps) + 1), "--at", ",".join(map(str, steps)), "--out", work,
                            "--size", f"{SHOT[0]}x{SHOT[1]}"], check=True, capture_output=True)
            tiles += [Path(work) / f"{level.stem}-{s}.png" for s in steps]
        rows_of_tiles = (len(tiles) + COLUMNS - 1) // COLUMNS
        width = COLUMNS * TILE[0] + (COLUMNS + 1) * GUTTER
        height = rows_of_tiles * TILE[1] + (rows_of_tiles + 1) * GUTTER
        sheet = [bytearray(bytes(BACKGROUND) * width) for _ in range(height)]
        for i, tile in enumerate(tiles):
            _, _, pixels = read_png(tile, TILE_AT[1] + TILE[1])
            x0 = GUTTER + (i % COLUMNS) * (TILE[0] + GUTTER)
            y0 = GUTTER + (i // COLUMNS) * (TILE[1] + GUTTER)
            for y in range(TILE[1]):
                sheet[y0 + y][x0 * 4:(x0 + TILE[0]) * 4] = pixels[TILE_AT[1] + y][TILE_AT[0] * 4:(TILE_AT[0] + TILE[0]) * 4]
    out.parent.mkdir(parents=True, exist_ok=True)
    write_png(out, width, height, sheet)
    print(f"{out}: {len(tiles)} frames of {len(module.LEVELS)} levels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
