#!/usr/bin/env python3
"""Draws the picture that stands in for the camera image on a device
without a camera: a sheet of squared paper lying on a wooden desk, with a
hand-drawn level on it (ground with a gap, a floating platform, a round
player and a goal flag) and a small camera doodle in its corner.

Writes assets/textures/defaultcamera.png (720 x 960, RGB), the picture
looked up as "Textures/DefaultCamera". Uses only the standard library:
python3 scripts/make_default_camera.py
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 720, 960
DESK = (150, 104, 70)
DESK_GRAIN = (128, 86, 56)
PAPER = (246, 241, 228)
GRID = (205, 218, 236)
INK = (52, 56, 70)
GROUND = (122, 170, 96)
PLATFORM = (92, 140, 200)
PLAYER = (236, 120, 64)
FLAG = (220, 62, 72)
SHADOW = (110, 74, 48)

pixels = [[DESK] * WIDTH for _ in range(HEIGHT)]  # row 0 at the top


def box(x0, y0, x1, y1, colour):
    x0, x1 = max(x0, 0), min(x1, WIDTH)
    for y in range(max(y0, 0), min(y1, HEIGHT)):
        row = pixels[y]
        row[x0:x1] = [colour] * max(x1 - x0, 0)


def outline(x0, y0, x1, y1, colour, width=4):
    box(x0, y0, x1, y0 + width, colour)
    box(x0, y1 - width, x1, y1, colour)
    box(x0, y0, x0 + width, y1, colour)
    box(x1 - width, y0, x1, y1, colour)


def disc(cx, cy, r, colour):
    for y in range(cy - r, cy + r + 1):
        half = int(math.sqrt(max(r * r - (y - cy) ** 2, 0)))
        box(cx - half, y, cx + half + 1, y + 1, colour)


# Wood grain.
for y in range(HEIGHT):
    if int(18 * math.sin(y * 0.05) + y) % 23 < 3:
        box(0, y, WIDTH, y + 1, DESK_GRAIN)

# The sheet with its shadow, squared paper.
SX0, SY0, SX1, SY1 = 70, 90, 650, 870
box(SX0 + 14, SY0 + 16, SX1 + 14, SY1 + 16, SHADOW)
box(SX0, SY0, SX1, SY1, PAPER)
for y in range(SY0, SY1):
    if (y - SY0) % 32 == 0:
        box(SX0, y, SX1, y + 2, GRID)
for x in range(SX0, SX1, 32):
    box(x, SY0, x + 2, SY1, GRID)

# Ground on both sides of a gap, a floating platform.
for x0, x1 in ((SX0 + 30, 300), (400, SX1 - 30)):
    box(x0, 650, x1, 780, GROUND)
    outline(x0 - 4, 646, x1 + 4, 784, INK, 6)
box(260, 470, 460, 500, PLATFORM)
outline(256, 466, 464, 504, INK, 6)

# The player, round with two eyes.
disc(180, 600, 40, INK)
disc(180, 600, 34, PLAYER)
disc(168, 590, 6, INK)
disc(194, 590, 6, INK)

# The goal: a pole with a flag.
box(540, 480, 550, 646, INK)
for y in range(486, 546):
    reach = 60 - abs(y - 516) * 2
    box(550, y, 550 + max(reach, 0), y + 1, FLAG)

# A camera doodle in the top corner.
outline(110, 130, 230, 210, INK, 5)
box(140, 118, 180, 132, INK)
disc(170, 170, 28, INK)
disc(170, 170, 22, PAPER)
disc(170, 170, 10, INK)

outline(SX0, SY0, SX1, SY1, INK, 3)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures", "defaultcamera.png")
with open(out, "wb") as f:
    f.write(png)
print(os.path.normpath(out))
