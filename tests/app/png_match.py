#!/usr/bin/env python3
"""Compares two 8-bit RGB or RGBA PNG files: exit 0 when they have one size
and their channels differ by at most 2 on average and by more than 48 at
under 0.5 % of the pixels; otherwise a line saying how they differ and
exit 1. With TAMBLE_UPDATE_REFERENCES=1 the first file is copied over the
second first. Usage: png_match.py ACTUAL REFERENCE
"""
import os
import shutil
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                sys.exit(f"{path}: only 8-bit RGB or RGBA")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = [row[x:x + 3] for row in rows for x in range(0, stride, channels)]
    return width, height, pixels


def main():
    actual, reference = sys.argv[1], sys.argv[2]
    if os.environ.get("TAMBLE_UPDATE_REFERENCES") == "1":
        shutil.copyfile(actual, reference)
    wa, ha, pa = read_png(actual)
    wr, hr, pr = read_png(reference)
    if (wa, ha) != (wr, hr):
        print(f"sizes differ: {wa}x{ha} against {wr}x{hr}")
        return 1
    total, far = 0, 0
    for a, r in zip(pa, pr):
        d = max(abs(a[i] - r[i]) for i in range(3))
        total += sum(abs(a[i] - r[i]) for i in range(3))
        far += d > 48
    mean = total / (3 * len(pa))
    if mean > 2 or far > 0.005 * len(pa):
        print(f"pictures differ: mean {mean:.2f}, {far} pixels far off")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
