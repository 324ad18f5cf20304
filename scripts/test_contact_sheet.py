#!/usr/bin/env python3
"""Tests of scripts/contact-sheet: its PNG reader undoes every row filter, the levels' rows stack into one
sheet, and the frames are taken in the air after the run's keys.

    python3 scripts/test_contact_sheet.py
"""

import importlib.machinery
import importlib.util
import random
import struct
import tempfile
import unittest
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
loader = importlib.machinery.SourceFileLoader("contact_sheet", str(HERE / "contact-sheet"))
spec = importlib.util.spec_from_loader("contact_sheet", loader)
sheet = importlib.util.module_from_spec(spec)
loader.exec_module(sheet)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filtered_png(width, height, channels, pixels, kinds):
    """A PNG of `pixels` (rows of bytes) whose row y is written with filter kinds[y % len(kinds)]."""
    stride = width * channels
    raw, previous = bytearray(), bytes(stride)
    for y, row in enumerate(pixels):
        kind = kinds[y % len(kinds)]
        out = bytearray()
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            predictor = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
            out.append((row[i] - predictor) & 255)
        raw += bytes([kind]) + out
        previous = row

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2 if channels == 3 else 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw)))
            + chunk(b"IEND", b""))


class ReadPng(unittest.TestCase):
    def test_every_row_filter_and_both_colour_kinds_read_back_as_rgb(self):
        rng = random.Random(5)
        for channels in (3, 4):
            with self.subTest(channels=channels):
                width, height = 7, 10
                pixels = [bytes(rng.randrange(256) for _ in range(width * channels)) for _ in range(height)]
                with tempfile.TemporaryDirectory() as work:
                    path = Path(work) / "frame.png"
                    path.write_bytes(filtered_png(width, height, channels, pixels, [0, 1, 2, 3, 4]))
                    w, h, rows = sheet.read_png(path)
                rgb = [bytes(v for i, v in enumerate(row) if i % channels < 3) for row in pixels]
                self.assertEqual((w, h), (width, height))
                self.assertEqual(rows, rgb)

    def test_what_it_writes_it_reads(self):
        rows = [b"".join(bytes([x * 30, y * 40, 7]) for x in range(4)) for y in range(3)]
        with tempfile.TemporaryDirectory() as work:
            path = Path(work) / "sheet.png"
            sheet.write_png(path, 4, 3, rows)
            self.assertEqual(sheet.read_png(path), (4, 3, rows))

    def test_a_file_it_cannot_read_is_refused_naming_it(self):
        with tempfile.TemporaryDirectory() as work:
            path = Path(work) / "not.png"
            path.write_bytes(b"GIF89a")
            with self.assertRaisesRegex(ValueError, "not.png: not a PNG"):
                sheet.read_png(path)


class Layout(unittest.TestCase):
    def test_rows_stack_under_each_other_and_a_narrower_one_is_padded(self):
        wide = (3, 1, [bytes([10] * 9)])
        narrow = (1, 2, [bytes([20] * 3), bytes([30] * 3)])
        width, height, rows = sheet.stack([wide, narrow])
        gap = sheet.GAP
        self.assertEqual((width, height), (3 + 2 * gap, 1 + 2 + 3 * gap))
        self.assertTrue(all(len(row) == 3 * width for row in rows))
        pixel = lambda y, x: rows[y][3 * x]  # noqa: E731
        self.assertEqual([pixel(gap, gap), pixel(gap, gap + 2)], [10, 10])
        self.assertEqual([pixel(2 * gap + 1, gap), pixel(2 * gap + 2, gap)], [20, 30])
        self.assertEqual(pixel(2 * gap + 1, gap + 1), sheet.BACKGROUND[0])
        self.assertEqual(pixel(0, gap), sheet.BACKGROUND[0])

    def test_frames_follow_the_keys_into_the_air_or_spread_over_a_run_without_enough(self):
        pose = sheet.JUMP_POSE
        cases = [
            ("keys spread", "100:Up,200:Up,300:Up,400:Up,500:Up", 1000, 2, [200 + pose, 400 + pose]),
            ("a key too late to show", "100:Up,995:Up", 1000, 1, [100 + pose]),
            ("no keys", "", 900, 2, [300, 600]),
            ("fewer keys than frames", "100:Up", 800, 3, [200, 400, 600]),
        ]
        for name, keys, last, count, expected in cases:
            with self.subTest(name):
                self.assertEqual(sheet.frame_steps(keys, last, count), expected)


if __name__ == "__main__":
    unittest.main()
