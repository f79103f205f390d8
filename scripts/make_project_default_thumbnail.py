#!/usr/bin/env python3
"""Draws the picture a project shows until it has a thumbnail of its own:
a sheet of squared paper with a drawn level on it (ground with a gap, a
floating platform, a round player and a goal flag).

Writes assets/textures/project_default_thumbnail.png (256 x 192, RGBA).
Uses only the standard library, so the shipped file can be made again on
any machine: python3 scripts/make_project_default_thumbnail.py
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 256, 192
PAPER = (246, 241, 228)
GRID = (205, 218, 236)
INK = (52, 56, 70)
GROUND = (122, 170, 96)
PLAYER = (236, 120, 64)
FLAG = (220, 62, 72)

pixels = [[PAPER for _ in range(WIDTH)] for _ in range(HEIGHT)]  # row 0 at the top


def put(x, y, colour):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        pixels[y][x] = colour


def box(x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            put(x, y, colour)


def outline(x0, y0, x1, y1, colour, width=2):
    box(x0, y0, x1, y0 + width, colour)
    box(x0, y1 - width, x1, y1, colour)
    box(x0, y0, x0 + width, y1, colour)
    box(x1 - width, y0, x1, y1, colour)


def disc(cx, cy, r, colour):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                put(x, y, colour)


def ring(cx, cy, r, colour, width=2):
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            d = math.hypot(x - cx, y - cy)
            if r - width < d <= r:
                put(x, y, colour)


# Squared paper.
for y in range(HEIGHT):
    for x in range(WIDTH):
        if x % 16 == 0 or y % 16 == 0:
            pixels[y][x] = GRID

# Ground on both sides of a gap, a floating platform.
for x0, x1 in ((0, 96), (136, 256)):
    box(x0, 150, x1, 192, GROUND)
    outline(x0 - 2, 148, x1 + 2, 194, INK, 3)
box(100, 100, 164, 112, GROUND)
outline(98, 98, 166, 114, INK, 3)

# The player, round with two eyes.
disc(48, 132, 14, PLAYER)
ring(48, 132, 15, INK, 3)
disc(44, 128, 2, INK)
disc(53, 128, 2, INK)

# The goal: a pole with a flag.
box(214, 86, 218, 150, INK)
for y in range(88, 112):
    reach = 24 - abs(y - 100) * 2
    box(218, y, 218 + max(reach, 0), y + 1, FLAG)

# Paper border.
outline(0, 0, WIDTH, HEIGHT, INK, 2)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


raw = b"".join(b"\x00" + bytes(c for p in row for c in (*p, 255)) for row in pixels)
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures",
                   "project_default_thumbnail.png")
with open(out, "wb") as f:
    f.write(png)
print(os.path.normpath(out))
