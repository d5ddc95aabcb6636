#!/usr/bin/env python3
"""Draws the installer's side picture and button glyphs and writes them as GIF files.

Each glyph is two 16 x 16 frames side by side: normal, then disabled (grey). Palette
index 0 is transparent in the glyphs. The application icon (kodrix.ico, 32 x 32 and
16 x 16) is the side picture's middle part, its K, scaled down. The encoder sends a clear code often enough that
every code stays 9 bits wide.
"""
import math
import os
import struct
import sys


def lzw_9bit(indices):
    clear, eoi = 256, 257
    codes = [clear]
    run = 0
    for i in indices:
        if run == 250:
            codes.append(clear)
            run = 0
        codes.append(i)
        run += 1
    codes.append(eoi)
    out, acc, nbits = bytearray(), 0, 0
    for c in codes:
        acc |= c << nbits
        nbits += 9
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def write_gif(path, width, height, palette, pixels, transparent=None):
    palette = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)
    for r, g, b in palette:
        data += bytes((r, g, b))
    if transparent is not None:
        data += bytes((0x21, 0xF9, 4, 1, 0, 0, transparent, 0))
    data += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
    data.append(8)
    stream = lzw_9bit(pixels)
    for i in range(0, len(stream), 255):
        chunk = stream[i:i + 255]
        data.append(len(chunk))
        data += chunk
    data += b"\x00;"
    with open(path, "wb") as f:
        f.write(data)


def side_picture():
    w, h = 77, 159
    palette = [(16, 42, 96)]  # 0: the frame
    pixels = []
    # 1..64: a navy-to-sky gradient; 65: white; 66: gold
    for i in range(64):
        t = i / 63
        palette.append((int(20 + 110 * t), int(40 + 140 * t), int(120 + 120 * t)))
    palette += [(255, 255, 255), (240, 200, 60)]
    for y in range(h):
        for x in range(w):
            if x in (0, w - 1) or y in (0, h - 1):
                pixels.append(0)
                continue
            c = 1 + min(63, int(63 * y / (h - 1)))
            # a stylised K: stem and two arms
            if 18 <= x <= 26 and 30 <= y <= 100:
                c = 65
            elif 26 < x <= 58 and 30 <= y <= 100 and abs((65 - y) - (x - 26) * 35 / 32) < 5 and y <= 65:
                c = 65
            elif 26 < x <= 58 and 30 <= y <= 100 and abs((y - 65) - (x - 26) * 35 / 32) < 5 and y >= 65:
                c = 65
            # a gold sun low on the picture
            if (x - 38) ** 2 + (y - 130) ** 2 <= 100:
                c = 66
            pixels.append(c)
    return w, h, palette, pixels


def glyph(shape):
    """shape(x, y) -> palette index of the normal frame (0: transparent)."""
    palette = [(255, 0, 255), (0, 0, 0), (0, 128, 0), (200, 0, 0), (255, 255, 255),
               (230, 190, 60), (128, 128, 128), (255, 255, 255), (160, 110, 20)]
    grey = {1: 6, 2: 6, 3: 6, 5: 6, 8: 6, 4: 7}
    pixels = []
    for y in range(16):
        row = [shape(x, y) for x in range(16)]
        pixels += row + [grey.get(c, c) if c else 0 for c in row]
    return 32, 16, palette, pixels


def next_shape(x, y):  # a green arrow pointing right
    if 3 <= y <= 12 and 8 <= x <= 14 and abs(y - 7.5) <= 14 - x:
        return 2
    if 6 <= y <= 9 and 2 <= x < 8:
        return 2
    return 0


def cancel_shape(x, y):  # a red prohibition sign
    d = math.hypot(x - 7.5, y - 7.5)
    if d <= 7.4 and d >= 5.0:
        return 3
    if d < 5.0 and abs((x - 7.5) - (y - 7.5)) < 1.6:
        return 3
    return 0


def ok_shape(x, y):  # a green tick
    if 2 <= x <= 6 and abs(y - (x + 6)) <= 1.2:
        return 2
    if 6 <= x <= 13 and abs(y - (12 - (x - 6) * 1.3)) <= 1.2:
        return 2
    return 0


def browse_shape(x, y):  # an open folder
    if 2 <= x <= 6 and y == 3:
        return 8
    if 1 <= x <= 14 and 4 <= y <= 13:
        if x in (1, 14) or y in (4, 13):
            return 8
        return 5
    return 0


def icon_image(size):
    """The side picture's square around the K (x 8..68, y 35..95), sampled to size, as
    rows of (r, g, b) from the top."""
    w, h, palette, pixels = side_picture()
    left, top, side = 8, 35, 60
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            sx = left + (x * side + side // 2) // size
            sy = top + (y * side + side // 2) // size
            row.append(palette[pixels[sy * w + sx]])
        rows.append(row)
    # a one-pixel frame in the picture's frame colour
    for i in range(size):
        rows[0][i] = rows[-1][i] = rows[i][0] = rows[i][-1] = palette[0]
    return rows


def write_ico(path, sizes):
    """An icon file of 32-bit images (BGRA bottom-up, all opaque, empty AND mask)."""
    images = []
    for size in sizes:
        rows = icon_image(size)
        bits = bytearray()
        for row in reversed(rows):
            for r, g, b in row:
                bits += bytes((b, g, r, 255))
        mask_row = ((size + 31) // 32) * 4
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(bits), 0, 0, 0, 0)
        images.append((size, header + bits + bytes(mask_row * size)))
    data = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in images:
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for _, image in images:
        data += image
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_gif(os.path.join(out, "side.gif"), *side_picture())
    for name, shape in (("next", next_shape), ("cancel", cancel_shape), ("ok", ok_shape),
                        ("browse", browse_shape)):
        w, h, palette, pixels = glyph(shape)
        write_gif(os.path.join(out, "glyph_" + name + ".gif"), w, h, palette, pixels, transparent=0)
    write_ico(os.path.join(out, "kodrix.ico"), (32, 16))


if __name__ == "__main__":
    main()
