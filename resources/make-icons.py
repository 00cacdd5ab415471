#!/usr/bin/env python3
"""Draws Vidferry's icons and busy animation. Standard library only.

Run from this folder: python3 make-icons.py. The PNG and GIF files it writes are committed, so
the build does not need to run it; edit the shapes here and run it again to change a picture.
Every shape is drawn in a 32 x 32 design space, scaled to the output size and anti-aliased by
sampling each pixel 4 x 4 times.
"""
import math
import os
import struct
import sys
import zlib

SAMPLES = 4


# Shapes: functions of a design-space point that say whether it is inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_outer, r_inner, start=None, end=None):
    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not (r_inner * r_inner <= d2 <= r_outer * r_outer):
            return False
        if start is None:
            return True
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        if start <= end:
            return start <= angle <= end
        return angle >= start or angle <= end
    return inside


def ellipse_ring(cx, cy, rx, ry, width):
    def inside(x, y):
        outer = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
        inner = ((x - cx) / max(rx - width, 0.01)) ** 2 + ((y - cy) / max(ry - width, 0.01)) ** 2
        return outer <= 1 and inner >= 1
    return inside


def rounded_rect(x0, y0, x1, y1, r=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def segment(x0, y0, x1, y1, width):
    half = width / 2

    def inside(x, y):
        vx, vy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy)))
        px, py = x0 + t * vx, y0 + t * vy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    return inside


def rotated(shape, angle, cx=16, cy=16):
    c, s = math.cos(math.radians(-angle)), math.sin(math.radians(-angle))
    return lambda x, y: shape(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def vertical_gradient(top, bottom, y0=0, y1=32):
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def render(layers, size):
    """layers: (shape, colour) pairs, bottom first; colour is RGB or a function of x, y."""
    pixels = []
    scale = 32.0 / size
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    colour = None
                    for shape, paint in reversed(layers):
                        if shape(x, y):
                            colour = paint(x, y) if callable(paint) else paint
                            break
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = acc[3]
            if n == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(acc[0] / n), round(acc[1] / n), round(acc[2] / n),
                            round(255 * n / (SAMPLES * SAMPLES))))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def lzw_encode(indices, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    table = {(i,): i for i in range(clear)}
    code_size, next_code = min_code_size + 1, end + 1
    bits, nbits, out = 0, 0, bytearray()

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += code_size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    current = (indices[0],)
    for index in indices[1:]:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            code_size, next_code = min_code_size + 1, end + 1
        current = (index,)
    emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(path, frames, delay_cs, background):
    """frames: RGBA pixel grids; pixels less than half covered become transparent, edges are
    blended onto the background colour the animation is expected to stand on."""
    height, width = len(frames[0]), len(frames[0][0])
    palette = [(0, 0, 0)]
    lookup = {}
    encoded = []
    for frame in frames:
        indices = []
        for row in frame:
            for r, g, b, a in row:
                if a < 128:
                    indices.append(0)
                    continue
                t = a / 255
                colour = tuple(round(c * t + bg * (1 - t)) for c, bg in zip((r, g, b), background))
                colour = tuple(v & 0xF8 for v in colour)
                if colour not in lookup:
                    lookup[colour] = len(palette)
                    palette.append(colour)
                indices.append(lookup[colour])
        encoded.append(indices)
    if len(palette) > 256:
        raise SystemExit("too many colours for one GIF palette")
    bits = max(1, (len(palette) - 1).bit_length())
    palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (bits - 1), 0, 0))
    data += bytes(v for colour in palette for v in colour)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for indices in encoded:
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, delay_cs, 0, 0)
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        min_code = max(2, bits)
        compressed = lzw_encode(indices, min_code)
        data.append(min_code)
        for i in range(0, len(compressed), 255):
            block = compressed[i:i + 255]
            data += bytes([len(block)]) + block
        data.append(0)
    data.append(0x3B)
    with open(path, "wb") as out:
        out.write(data)


WHITE = (255, 255, 255)
BLUE = vertical_gradient(rgb("#4a90e2"), rgb("#1f5fb8"))
GREEN = vertical_gradient(rgb("#5cc25c"), rgb("#2e8b32"))
ORANGE = vertical_gradient(rgb("#ffa834"), rgb("#e0700c"))
GREY = vertical_gradient(rgb("#8a9099"), rgb("#5b616b"))
DARK = rgb("#3a3f47")


def add_url_icon():
    globe = circle(14, 14, 12)
    lines = union(ellipse_ring(14, 14, 5.5, 12, 1.6), rounded_rect(2, 13.2, 26, 14.8),
                  ring(14, 2, 12.8, 11.2), ring(14, 26, 12.8, 11.2))
    badge = circle(24, 24, 7.5)
    plus = union(rounded_rect(23, 19.5, 25, 28.5, 0.6), rounded_rect(19.5, 23, 28.5, 25, 0.6))
    return [(globe, BLUE), (minus(lines, lambda x, y: not globe(x, y)), rgb("#cfe2fb")),
            (circle(24, 24, 8.7), WHITE), (badge, GREEN), (plus, WHITE)]


def add_url_small_icon():
    """The same picture with fewer, thicker lines, for 16 x 16."""
    globe = circle(13, 13, 11.5)
    lines = union(ellipse_ring(13, 13, 5, 11.5, 2.4), rounded_rect(1.5, 11.8, 24.5, 14.2))
    plus = union(rounded_rect(22, 18.5, 26, 29.5, 0.8), rounded_rect(18.5, 22, 29.5, 26, 0.8))
    return [(globe, BLUE), (minus(lines, lambda x, y: not globe(x, y)), rgb("#cfe2fb")),
            (circle(24, 24, 8.8), WHITE), (circle(24, 24, 7.6), GREEN), (plus, WHITE)]


def convert_small_icon():
    """A bigger film frame and arrow, for 16 x 16."""
    film = rounded_rect(1, 1, 21, 23, 2)
    holes = union(*[rounded_rect(3, 3.5 + 6.5 * i, 6, 6.5 + 6.5 * i, 0.6) for i in range(3)],
                  *[rounded_rect(16, 3.5 + 6.5 * i, 19, 6.5 + 6.5 * i, 0.6) for i in range(3)])
    frame = rounded_rect(7.5, 3.5, 14.5, 20.5, 1)
    arrow = polygon([(10, 18), (19, 18), (19, 12.5), (31, 22.5), (19, 32), (19, 27), (10, 27)])
    outline = polygon([(8, 16), (17, 16), (17, 8.2), (34, 22.5), (17, 36.2), (17, 29), (8, 29)])
    return [(minus(film, holes), DARK), (frame, rgb("#9cc3f0")), (outline, WHITE), (arrow, ORANGE)]


def convert_icon():
    film = rounded_rect(2, 3, 20, 21, 2)
    holes = union(*[rounded_rect(4, 5 + 4 * i, 6, 7 + 4 * i, 0.4) for i in range(4)],
                  *[rounded_rect(16, 5 + 4 * i, 18, 7 + 4 * i, 0.4) for i in range(4)])
    frame = rounded_rect(8, 6, 14, 18, 1)
    arrow = polygon([(12, 19), (20, 19), (20, 14.5), (29.5, 22), (20, 29.5), (20, 25), (12, 25)])
    outline = polygon([(10.6, 17.6), (18.6, 17.6), (18.6, 11.4), (31.6, 22), (18.6, 32.6),
                       (18.6, 26.4), (10.6, 26.4)])
    return [(minus(film, holes), DARK), (frame, rgb("#9cc3f0")), (outline, WHITE), (arrow, ORANGE)]


def play_icon():
    return [(circle(16, 16, 14), GREEN), (ring(16, 16, 14, 12.8), rgb("#23752a")),
            (polygon([(12.5, 9), (24, 16), (12.5, 23)]), WHITE)]


def settings_icon():
    teeth = union(*[rotated(rounded_rect(13.2, 1.5, 18.8, 9, 1), a) for a in range(0, 360, 45)])
    body = union(circle(16, 16, 10.5), teeth)
    return [(minus(body, circle(16, 16, 4.5)), GREY), (ring(16, 16, 6, 4.5), rgb("#4a4f57"))]


def help_icon():
    hook = union(ring(16, 12.5, 6.2, 3.2, 180, 60), segment(19.0, 16.5, 17.2, 18.4, 3.0),
                 segment(17.2, 18.4, 16, 20.2, 3.0))
    hook = union(hook, segment(16, 19.5, 16, 20.5, 3.0))
    dot = circle(16, 25, 2)
    return [(circle(16, 16, 14), BLUE), (ring(16, 16, 14, 12.8), rgb("#174a94")),
            (union(hook, dot), WHITE)]


def tip_icon():
    bulb = union(circle(16, 12, 9), polygon([(10, 17), (22, 17), (20, 23), (12, 23)]))
    base = union(rounded_rect(12, 23.5, 20, 25.5, 0.8), rounded_rect(12.5, 26.5, 19.5, 28.5, 0.8),
                 rounded_rect(14, 29, 18, 30.5, 0.7))
    shine = ring(16, 12, 6.5, 4.8, 200, 260)
    return [(bulb, vertical_gradient(rgb("#ffe46b"), rgb("#f5b400"), 3, 23)),
            (ring(16, 12, 9, 8, 150, 30), rgb("#d99a00")), (shine, WHITE), (base, GREY)]


def app_icon():
    tile = rounded_rect(1, 1, 31, 31, 6)
    strip_holes = union(*[rounded_rect(3.2, 5 + 5 * i, 5.6, 7.4 + 5 * i, 0.5) for i in range(5)],
                        *[rounded_rect(26.4, 5 + 5 * i, 28.8, 7.4 + 5 * i, 0.5) for i in range(5)])
    play = polygon([(12, 8.5), (22.5, 15), (12, 21.5)])
    wave = union(*[segment(8 + 4 * i, 26 + (1.2 if i % 2 else -0.2), 12 + 4 * i,
                           26 + (-0.2 if i % 2 else 1.2), 1.8) for i in range(4)])
    return [(tile, vertical_gradient(rgb("#2f7de1"), rgb("#163f87"))),
            (strip_holes, rgb("#9fc4f2")), (play, WHITE), (wave, rgb("#ffb03a"))]


def busy_frames(count=8):
    frames = []
    for frame in range(count):
        layers = []
        for dot in range(8):
            angle = math.radians(dot * 45 - 90)
            age = (frame - dot) % count
            shade = rgb("#1f5fb8") if age == 0 else tuple(
                round(a + (b - a) * min(1, age / 5)) for a, b in zip(rgb("#4a90e2"), rgb("#d5e3f5")))
            layers.append((circle(16 + 10 * math.cos(angle), 16 + 10 * math.sin(angle),
                                  3.2 if age == 0 else 2.6), shade))
        frames.append(render(layers, 32))
    return frames


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    icons = os.path.join(here, "icons")
    os.makedirs(icons, exist_ok=True)
    only = set(sys.argv[1:])
    # Tool-bar icons: 16 x 16, and twice that as the high-density variant Qt picks up by name.
    for name, small, large in [("add-url", add_url_small_icon(), add_url_icon()),
                               ("convert", convert_small_icon(), convert_icon()),
                               ("play", play_icon(), play_icon()),
                               ("settings", settings_icon(), settings_icon()),
                               ("help", help_icon(), help_icon())]:
        if only and name not in only:
            continue
        write_png(os.path.join(icons, name + ".png"), render(small, 16))
        write_png(os.path.join(icons, name + "@2x.png"), render(large, 32))
    if not only or "tip" in only:
        write_png(os.path.join(icons, "tip.png"), render(tip_icon(), 32))
    if only:
        return
    write_png(os.path.join(icons, "vidferry.png"), render(app_icon(), 64))
    for size in (16, 32, 48, 128, 256):
        folder = os.path.join(here, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "vidferry.png"), render(app_icon(), size))
    write_gif(os.path.join(here, "busy.gif"), busy_frames(), 10, rgb("#efefef"))


if __name__ == "__main__":
    main()
