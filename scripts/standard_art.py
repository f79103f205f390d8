"""A small painter for the standard pieces' pictures: shapes given in the
piece's own unit square (u to the right, v upwards, both 0 to 1) are filled
with coverage from a few samples per pixel, painted over each other, and
written as an RGBA PNG. Uses only the standard library."""
import math
import struct
import zlib

SAMPLES = 3  # per pixel and axis


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, inside, colour, box=(0.0, 0.0, 1.0, 1.0)):
        """Paints colour (r, g, b[, a] in 0..255) where inside(u, v) holds,
        looking only at the pixels of box (u0, v0, u1, v1)."""
        r, g, b = (c / 255.0 for c in colour[:3])
        alpha = colour[3] / 255.0 if len(colour) > 3 else 1.0
        x0 = max(int(box[0] * self.width) - 1, 0)
        x1 = min(int(math.ceil(box[2] * self.width)) + 1, self.width)
        y0 = max(int((1.0 - box[3]) * self.height) - 1, 0)
        y1 = min(int(math.ceil((1.0 - box[1]) * self.height)) + 1, self.height)
        step = 1.0 / SAMPLES
        total = SAMPLES * SAMPLES
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SAMPLES):
                    v = 1.0 - (y + (sy + 0.5) * step) / self.height
                    for sx in range(SAMPLES):
                        if inside((x + (sx + 0.5) * step) / self.width, v):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / total
                pixel = self.pixels[y * self.width + x]
                keep = 1.0 - a
                out = a + pixel[3] * keep
                if out > 0:
                    pixel[0] = (r * a + pixel[0] * pixel[3] * keep) / out
                    pixel[1] = (g * a + pixel[1] * pixel[3] * keep) / out
                    pixel[2] = (b * a + pixel[2] * pixel[3] * keep) / out
                pixel[3] = out

    # Shapes; each paints an ink rim of width rim under its fill colour.
    def polygon(self, points, colour, rim=0.0, ink=None):
        if rim and ink:
            self.fill(_grown_polygon(points, rim), ink, _bounds(points, rim))
        self.fill(lambda u, v: _in_polygon(points, u, v), colour, _bounds(points, 0))

    def ellipse(self, cx, cy, rx, ry, colour, rim=0.0, ink=None):
        if rim and ink:
            self.fill(_ellipse(cx, cy, rx + rim, ry + rim), ink, (cx - rx - rim, cy - ry - rim, cx + rx + rim, cy + ry + rim))
        self.fill(_ellipse(cx, cy, rx, ry), colour, (cx - rx, cy - ry, cx + rx, cy + ry))

    def rect(self, u0, v0, u1, v1, colour, radius=0.0, rim=0.0, ink=None):
        if rim and ink:
            self.fill(_rounded(u0 - rim, v0 - rim, u1 + rim, v1 + rim, radius + rim), ink, (u0 - rim, v0 - rim, u1 + rim, v1 + rim))
        self.fill(_rounded(u0, v0, u1, v1, radius), colour, (u0, v0, u1, v1))

    def line(self, a, b, width, colour):
        (ax, ay), (bx, by) = a, b
        half = width / 2.0

        def inside(u, v):
            dx, dy = bx - ax, by - ay
            length = dx * dx + dy * dy
            t = 0.0 if length == 0 else max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / length))
            px, py = ax + t * dx - u, ay + t * dy - v
            return px * px + py * py <= half * half

        self.fill(inside, colour, (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half))

    def png(self):
        rows = []
        for y in range(self.height):
            row = bytearray([0])
            for x in range(self.width):
                r, g, b, a = self.pixels[y * self.width + x]
                row += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
                chunk(b"IEND", b""))


def _bounds(points, grow):
    us = [p[0] for p in points]
    vs = [p[1] for p in points]
    return (min(us) - grow, min(vs) - grow, max(us) + grow, max(vs) + grow)


def _in_polygon(points, u, v):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        (ui, vi), (uj, vj) = points[i], points[j]
        if (vi > v) != (vj > v) and u < (uj - ui) * (v - vi) / (vj - vi) + ui:
            inside = not inside
        j = i
    return inside


def _segment_distance(u, v, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / length))
    px, py = ax + t * dx - u, ay + t * dy - v
    return math.sqrt(px * px + py * py)


def _grown_polygon(points, grow):
    def inside(u, v):
        if _in_polygon(points, u, v):
            return True
        return any(_segment_distance(u, v, points[i - 1], points[i]) <= grow for i in range(len(points)))

    return inside


def _ellipse(cx, cy, rx, ry):
    return lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1.0


def _rounded(u0, v0, u1, v1, radius):
    def inside(u, v):
        if u < u0 or u > u1 or v < v0 or v > v1:
            return False
        if radius <= 0:
            return True
        qx = max(u0 + radius - u, 0.0, u - (u1 - radius))
        qy = max(v0 + radius - v, 0.0, v - (v1 - radius))
        return qx * qx + qy * qy <= radius * radius

    return inside
