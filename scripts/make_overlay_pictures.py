#!/usr/bin/env python3
"""Draws the live-stream overlay's pictures into assets/overlay/: eight viewer avatars, the
heart icon (white, tinted in the game) and the laughing face of the laughter burst.

Everything is drawn from shapes (discs, arcs, the heart curve) with 4x4 supersampling and
written as RGBA PNGs with the standard library only, so the pictures can be made again on
any machine: python3 scripts/make_overlay_pictures.py
"""
import math
import os
import struct
import zlib

SIZE = 128
SAMPLES = 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "overlay")


def write_png(path, pixels, size=SIZE):
    rows = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def render(layers):
    """layers: list of (inside(x, y) -> bool, (r, g, b)) painted in order; x, y in -1..1, y up."""
    pixels = bytearray(SIZE * SIZE * 4)
    for py in range(SIZE):
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SAMPLES) / SIZE) * 2
                    colour = None
                    for inside, rgb in layers:
                        if inside(x, y):
                            colour = rgb
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = SAMPLES * SAMPLES
            i = (py * SIZE + px) * 4
            if acc[3]:
                pixels[i:i + 4] = bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                                         round(255 * acc[3] / n)])
    return pixels


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring_arc(cx, cy, r, width, a0, a1):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return abs(d - r) <= width / 2 and (a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1))
    return inside


def half_disc_below(cx, cy, r):
    return lambda x, y: y <= cy and (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def heart(x, y):
    # The classic implicit heart, scaled to fill the picture.
    x, y = x * 1.25, y * 1.25 + 0.15
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


AVATARS = [
    # background, skin, hair
    ((86, 156, 214), (241, 200, 160), (60, 40, 30)),
    ((236, 112, 99), (224, 172, 105), (20, 20, 20)),
    ((88, 214, 141), (255, 219, 172), (230, 180, 60)),
    ((175, 122, 197), (198, 134, 66), (40, 25, 20)),
    ((245, 176, 65), (241, 194, 125), (150, 60, 30)),
    ((93, 173, 226), (141, 85, 36), (10, 10, 10)),
    ((236, 64, 122), (255, 224, 189), (120, 80, 200)),
    ((72, 201, 176), (234, 192, 134), (90, 90, 90)),
]


def avatar(background, skin, hair, index):
    eye = (40, 30, 30)
    hair_layer = ring_arc(0, 0.05, 0.47, 0.22, 10, 170) if index % 2 else disc(0, 0.28, 0.45)
    return render([
        (disc(0, 0, 1.0), background),
        (lambda x, y: x * x + y * y <= 1 and disc(0, -1.15, 0.85)(x, y),
         tuple(max(0, c - 40) for c in background)),  # shoulders, inside the round frame
        (hair_layer, hair),
        (disc(0, 0.05, 0.42), skin),
        (disc(-0.15, 0.12, 0.055), eye),
        (disc(0.15, 0.12, 0.055), eye),
        (ring_arc(0, 0.02, 0.2, 0.06, 200, 340), eye),
    ])


def laughing_face():
    yellow, dark, tear = (255, 204, 51), (90, 50, 20), (100, 180, 255)
    return render([
        (disc(0, 0, 0.95), yellow),
        (ring_arc(-0.33, 0.2, 0.16, 0.09, 20, 160), dark),
        (ring_arc(0.33, 0.2, 0.16, 0.09, 20, 160), dark),
        (half_disc_below(0, -0.05, 0.55), dark),
        (lambda x, y: y <= -0.35 and (x) ** 2 + (y + 0.05) ** 2 <= 0.55 ** 2, (230, 80, 80)),  # tongue
        (disc(-0.7, -0.05, 0.16), tear),
        (disc(0.7, -0.05, 0.16), tear),
    ])


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, (background, skin, hair) in enumerate(AVATARS):
        write_png(os.path.join(OUT, "avatar_%d.png" % i), avatar(background, skin, hair, i))
    write_png(os.path.join(OUT, "heart.png"), render([(heart, (255, 255, 255))]))
    write_png(os.path.join(OUT, "laugh.png"), laughing_face())


if __name__ == "__main__":
    main()
