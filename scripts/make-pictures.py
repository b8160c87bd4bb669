#!/usr/bin/env python3
"""Draws the HUD's pictures (world badges, the hand of the stick and swipe tutorials, pin markers) into
assets/worlds/ and assets/hud/ as PNG files. Python's standard library only: each picture is
a list of filled shapes painted in order, anti-aliased by 4x4 supersampling.

    scripts/make-pictures.py            # rewrites every picture
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SS = 4  # samples per pixel along each axis


def write_png(path, w, h, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Shapes: functions of a point in unit coordinates (0..1, y down) that say whether it is inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def stroke(points, width):
    def inside(x, y):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2:
                return True
        return False
    return inside


def below(f):
    """Everything under the curve y = f(x) (y grows downwards)."""
    return lambda x, y: y >= f(x)


def clip(shape, mask):
    return lambda x, y: shape(x, y) and mask(x, y)


def gradient(top, bottom):
    """A colour that depends on height: `top` at y = 0 to `bottom` at y = 1."""
    return lambda x, y: tuple(a + (b - a) * y for a, b in zip(top, bottom))


def paint(size, layers):
    """Paints (shape, colour) layers over transparency; colour is RGBA 0..255 or a function."""
    out = bytearray(size * size * 4)
    offsets = [(i + 0.5) / SS for i in range(SS)]
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for oy in offsets:
                for ox in offsets:
                    x, y = (px + ox) / size, (py + oy) / size
                    r = g = b = a = 0.0
                    for shape, colour in layers:
                        if not shape(x, y):
                            continue
                        c = colour(x, y) if callable(colour) else colour
                        ca = c[3] / 255.0
                        r, g, b = r + (c[0] - r) * ca, g + (c[1] - g) * ca, b + (c[2] - b) * ca
                        a = a + (1 - a) * ca
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            i = (py * size + px) * 4
            if alpha > 0:
                out[i:i + 3] = bytes(min(255, int(acc[k] / acc[3] + 0.5)) for k in range(3))
            out[i + 3] = min(255, int(alpha * 255 + 0.5))
    return out


def badge(scene):
    """A round world badge: the scene clipped to a disc, with a white rim and a dark edge."""
    disc = circle(0.5, 0.5, 0.44)
    layers = [(circle(0.5, 0.5, 0.5), (30, 36, 58, 255))]
    layers += [(clip(s, disc), c) for s, c in scene]
    layers.append((ring(0.5, 0.5, 0.41, 0.465), (255, 255, 255, 255)))
    return layers


def hills(base, amp, freq, phase):
    return lambda x: base - amp * math.sin(x * freq + phase)


WORLDS = {
    # A green meadow under a blue sky, with a sun and a tree.
    "world1": badge([
        (rect(0, 0, 1, 1), gradient((86, 170, 240, 255), (190, 230, 255, 255))),
        (circle(0.7, 0.3, 0.09), (255, 222, 89, 255)),
        (ellipse(0.32, 0.3, 0.12, 0.05), (255, 255, 255, 230)),
        (below(hills(0.66, 0.06, 5.0, 0.5)), (92, 186, 76, 255)),
        (below(hills(0.76, 0.05, 7.0, 2.0)), (60, 150, 60, 255)),
        (rect(0.3, 0.52, 0.34, 0.7), (120, 80, 45, 255)),
        (circle(0.32, 0.5, 0.08), (40, 120, 50, 255)),
    ]),
    # Desert dunes under a warm sky, with a cactus.
    "world2": badge([
        (rect(0, 0, 1, 1), gradient((255, 150, 80, 255), (255, 215, 140, 255))),
        (circle(0.32, 0.34, 0.1), (255, 245, 200, 255)),
        (below(hills(0.64, 0.07, 4.0, 1.0)), (230, 170, 90, 255)),
        (below(hills(0.78, 0.05, 6.0, 3.0)), (205, 140, 70, 255)),
        (rounded(0.63, 0.42, 0.69, 0.72, 0.03), (60, 140, 80, 255)),
        (rounded(0.55, 0.5, 0.6, 0.62, 0.025), (60, 140, 80, 255)),
        (rect(0.57, 0.58, 0.64, 0.62), (60, 140, 80, 255)),
        (rounded(0.72, 0.46, 0.77, 0.58, 0.025), (60, 140, 80, 255)),
        (rect(0.68, 0.54, 0.74, 0.58), (60, 140, 80, 255)),
    ]),
    # Snowy mountains under a night sky, with a moon and stars.
    "world3": badge([
        (rect(0, 0, 1, 1), gradient((24, 34, 86, 255), (90, 110, 180, 255))),
        (circle(0.7, 0.27, 0.08), (240, 240, 220, 255)),
        (circle(0.74, 0.24, 0.07), (40, 52, 110, 255)),
        (circle(0.25, 0.25, 0.012), (255, 255, 255, 255)),
        (circle(0.4, 0.17, 0.01), (255, 255, 255, 255)),
        (circle(0.52, 0.32, 0.01), (255, 255, 255, 255)),
        (polygon([(0.05, 0.85), (0.38, 0.38), (0.7, 0.85)]), (120, 130, 170, 255)),
        (polygon([(0.3, 0.49), (0.38, 0.38), (0.46, 0.49), (0.41, 0.46), (0.37, 0.5), (0.34, 0.46)]),
         (250, 250, 255, 255)),
        (polygon([(0.4, 0.9), (0.68, 0.47), (0.98, 0.9)]), (95, 105, 150, 255)),
        (polygon([(0.61, 0.58), (0.68, 0.47), (0.75, 0.58), (0.7, 0.55), (0.66, 0.59)]), (250, 250, 255, 255)),
        (below(lambda x: 0.8), (235, 240, 250, 255)),
    ]),
}

def hand_layers():
    """A pointing hand (index finger up at the left, the other fingers curled into the fist,
    the thumb along its side): a dark outline first, then the same shapes smaller in white."""
    def shapes(g):
        return [
            rounded(0.3 - g, 0.06 - g, 0.44 + g, 0.62, 0.07 + g),        # index finger
            rounded(0.3 - g, 0.46 - g, 0.86 + g, 0.95 + g, 0.14 + g),    # fist
            circle(0.51, 0.47, 0.07 + g), circle(0.64, 0.49, 0.07 + g),  # curled fingers' knuckles
            circle(0.77, 0.52, 0.065 + g),
            rounded(0.14 - g, 0.56 - g, 0.36, 0.8 + g, 0.08 + g),       # thumb
        ]
    dark, light = (40, 40, 50, 255), (255, 255, 255, 255)
    layers = [(s, dark) for s in shapes(0.035)] + [(s, light) for s in shapes(0.0)]
    for x in (0.51, 0.64):
        layers.append((stroke([(x + 0.065, 0.5), (x + 0.065, 0.6)], 0.02), (170, 170, 185, 255)))
    return layers


HAND = hand_layers()
# The same hand pressing: a bright touch mark under its fingertip.
HAND_PRESSED = [(circle(0.37, 0.11, 0.11), (255, 214, 60, 255)), (circle(0.37, 0.11, 0.075), (255, 245, 190, 255))] + HAND

STAR = [(polygon([(0.5 + 0.5 * r * math.sin(math.pi * k / 5), 0.53 - 0.5 * r * math.cos(math.pi * k / 5))
                  for k, r in zip(range(10), [0.95, 0.42] * 5)]), (40, 30, 10, 255)),
        (polygon([(0.5 + 0.4 * r * math.sin(math.pi * k / 5), 0.53 - 0.4 * r * math.cos(math.pi * k / 5))
                  for k, r in zip(range(10), [1.0, 0.45] * 5)]), (255, 205, 40, 255))]

SKULL = [
    (circle(0.5, 0.45, 0.42), (60, 10, 10, 255)),
    (circle(0.5, 0.45, 0.36), (230, 60, 50, 255)),
    (rounded(0.3, 0.2, 0.7, 0.62, 0.18), (255, 255, 255, 255)),
    (rounded(0.38, 0.55, 0.62, 0.75, 0.05), (255, 255, 255, 255)),
    (circle(0.41, 0.42, 0.07), (60, 10, 10, 255)),
    (circle(0.59, 0.42, 0.07), (60, 10, 10, 255)),
    (rect(0.46, 0.64, 0.48, 0.75), (230, 60, 50, 255)),
    (rect(0.52, 0.64, 0.54, 0.75), (230, 60, 50, 255)),
]

CHECK = [
    (circle(0.5, 0.5, 0.48), (30, 110, 50, 255)),
    (circle(0.5, 0.5, 0.42), (70, 190, 90, 255)),
    (stroke([(0.29, 0.52), (0.44, 0.67), (0.72, 0.36)], 0.12), (255, 255, 255, 255)),
]


def main():
    pictures = [("worlds/" + name, 192, layers) for name, layers in WORLDS.items()]
    pictures += [("hud/hand", 128, HAND), ("hud/hand_pressed", 128, HAND_PRESSED), ("hud/pin_bonus", 64, STAR), ("hud/pin_boss", 64, SKULL),
                 ("hud/pin_complete", 64, CHECK)]
    for name, size, layers in pictures:
        path = os.path.join(ROOT, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, size, size, paint(size, layers))
        print("wrote", os.path.relpath(path, os.path.join(ROOT, "..")))


if __name__ == "__main__":
    main()
