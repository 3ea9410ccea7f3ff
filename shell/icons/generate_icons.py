#!/usr/bin/env python3
"""Draws Orvanta's icon and writes every icon file of the product from that one drawing.

    generate_icons.py            write the files beside this script
    generate_icons.py --check    draw again and fail unless the committed files match byte for byte

The mark: a rounded indigo square holding a thick white ring (the "O") with an amber moon sitting
on the ring's upper right. Every shape is a signed distance, so each size is drawn at its own
resolution with exact edge coverage instead of being scaled down from a large bitmap; that is what
keeps the ring open and the moon separate at 16 px.

Only the Python standard library is used (zlib for deflate). The drawing uses IEEE double
arithmetic with correctly rounded operations only, so the pixels are the same on every machine.

The executable's icon resource is a 256 x 256 PNG whose layout is fixed: exactly 66,309 bytes,
RGBA with 8 bits per channel, not interlaced, chunks IHDR, one private ancillary chunk of 1 byte,
three IDAT, IEND. The deflate stream is compressed as far as zlib goes and then brought to the exact
length with stored blocks (the last rows' bytes stored rather than compressed, and empty stored
blocks), which any PNG reader decodes to the same pixels.
"""

import math
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

RESOURCE_PNG_SIZE = 66_309
RESOURCE_PNG_NAME = "icon.png"
# Ancillary (lower case first letter), private (lower case second), reserved bit clear (upper case
# third), safe to copy (lower case fourth). Its one byte is the artwork's revision.
PRIVATE_CHUNK = b"orVa"
ARTWORK_REVISION = 1
ICO_SIZES = (16, 24, 32, 48, 64, 256)
DEFLATE_LEVEL = 9

# Colours, straight RGB.
INDIGO_TOP = (0x6E, 0x4B, 0xFF)
INDIGO_BOTTOM = (0x33, 0x1C, 0xB0)
RING = (0xFF, 0xFF, 0xFF)
MOON = (0xFF, 0xB8, 0x30)

# Geometry in units of the icon's side.
SQUARE_HALF = 0.45
SQUARE_RADIUS = 0.2
RING_RADIUS = 0.255
RING_HALF_WIDTH = 0.085
MOON_RADIUS = 0.105
MOON_GAP = 0.04
MOON_ANGLE = math.radians(45.0)
MOON_X = 0.5 + RING_RADIUS * math.cos(MOON_ANGLE)
MOON_Y = 0.5 - RING_RADIUS * math.sin(MOON_ANGLE)


def rounded_square_distance(x, y):
    qx = abs(x - 0.5) - (SQUARE_HALF - SQUARE_RADIUS)
    qy = abs(y - 0.5) - (SQUARE_HALF - SQUARE_RADIUS)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - SQUARE_RADIUS


def ring_distance(x, y):
    return abs(math.hypot(x - 0.5, y - 0.5) - RING_RADIUS) - RING_HALF_WIDTH


def moon_distance(x, y):
    return math.hypot(x - MOON_X, y - MOON_Y) - MOON_RADIUS


def coverage(distance, pixel):
    """The share of a pixel covered by a shape whose edge is `distance` away (in icon units)."""
    return min(max(0.5 - distance / pixel, 0.0), 1.0)


def mix(under, over, amount):
    return tuple(u + (o - u) * amount for u, o in zip(under, over))


def draw(size):
    """The icon at `size` x `size` as straight RGBA rows, top row first."""
    pixel = 1.0 / size
    rows = []
    for py in range(size):
        y = (py + 0.5) * pixel
        shade = min(max((y - 0.05) / 0.9, 0.0), 1.0)
        background = mix(INDIGO_TOP, INDIGO_BOTTOM, shade)
        row = bytearray()
        for px in range(size):
            x = (px + 0.5) * pixel
            alpha = coverage(rounded_square_distance(x, y), pixel)
            if alpha == 0.0:
                row += b"\0\0\0\0"
                continue
            moon = moon_distance(x, y)
            # The ring gives way around the moon so the two read as separate shapes when small.
            ring = max(ring_distance(x, y), -(moon - MOON_GAP))
            colour = mix(background, RING, coverage(ring, pixel))
            colour = mix(colour, MOON, coverage(moon, pixel))
            row += bytes(int(c + 0.5) for c in colour) + bytes([int(alpha * 255.0 + 0.5)])
        rows.append(bytes(row))
    return rows


# ---- PNG ----

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def header(size):
    return struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(rows):
    """Each row with the filter whose output has the smallest sum of magnitudes."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        candidates = []
        for kind in range(5):
            line = bytearray(len(row))
            for i, value in enumerate(row):
                left = row[i - 4] if i >= 4 else 0
                up = previous[i]
                up_left = previous[i - 4] if i >= 4 else 0
                predictor = (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]
                line[i] = (value - predictor) & 0xFF
            cost = sum(v if v < 128 else 256 - v for v in line)
            candidates.append((cost, kind, line))
        _, kind, line = min(candidates, key=lambda c: (c[0], c[1]))
        out.append(kind)
        out += line
        previous = row
    return bytes(out)


def plain_png(rows):
    size = len(rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header(size)) +
            chunk(b"IDAT", zlib.compress(filtered(rows), DEFLATE_LEVEL)) + chunk(b"IEND", b""))


def stored_blocks(data, final):
    """`data` as stored blocks (at most 65,535 bytes each); an empty `data` is one empty block."""
    blocks = b""
    pieces = [data[i:i + 65_535] for i in range(0, len(data), 65_535)] or [b""]
    for index, piece in enumerate(pieces):
        last = final and index == len(pieces) - 1
        blocks += bytes([1 if last else 0]) + struct.pack("<HH", len(piece), len(piece) ^ 0xFFFF)
        blocks += piece
    return blocks


def deflate_of_length(raw, length):
    """A zlib stream of exactly `length` bytes that inflates to `raw`.

    The first part of `raw` is compressed (ending on a byte boundary with a sync flush), the rest
    is stored; empty stored blocks (5 bytes each) make up what is left. The stored part starts as
    long as the room allows and shrinks until the rest is a whole number of empty blocks."""
    def stream(stored):
        body = zlib.compressobj(DEFLATE_LEVEL, zlib.DEFLATED, -15)
        compressed = body.compress(raw[:len(raw) - stored]) + body.flush(zlib.Z_SYNC_FLUSH)
        return compressed, stored_blocks(raw[len(raw) - stored:], True)

    room = length - 2 - 4
    compressed, _ = stream(0)
    stored = min(len(raw), max(room - len(compressed) - 5 * (1 + len(raw) // 65_535), 0))
    while stored >= 0:
        compressed, tail = stream(stored)
        missing = room - len(compressed) - len(tail)
        if missing >= 0 and missing % 5 == 0:
            padding = stored_blocks(b"", False) * (missing // 5)
            return b"\x78\xda" + compressed + padding + tail + struct.pack(">I", zlib.adler32(raw))
        stored -= 1
    raise SystemExit("the icon compresses to more than the resource's length allows")


def resource_png(rows):
    raw = filtered(rows)
    fixed = 8 + (12 + 13) + (12 + 1) + 3 * 12 + 12
    stream = deflate_of_length(raw, RESOURCE_PNG_SIZE - fixed)
    third = len(stream) // 3
    parts = (stream[:third], stream[third:2 * third], stream[2 * third:])
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header(len(rows))) +
            chunk(PRIVATE_CHUNK, bytes([ARTWORK_REVISION])) +
            b"".join(chunk(b"IDAT", part) for part in parts) + chunk(b"IEND", b""))


def ico(pngs):
    """An icon file whose entries are PNG images, smallest first."""
    directory = struct.pack("<HHH", 0, 1, len(pngs))
    offset = 6 + 16 * len(pngs)
    entries, images = b"", b""
    for size, png in pngs:
        side = 0 if size == 256 else size
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
        images += png
        offset += len(png)
    return directory + entries + images


# ---- self-check ----

def chunks_of(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG signature")
    position, found = 8, []
    while position < len(png):
        (length,) = struct.unpack(">I", png[position:position + 4])
        kind = png[position + 4:position + 8]
        data = png[position + 8:position + 8 + length]
        (crc,) = struct.unpack(">I", png[position + 8 + length:position + 12 + length])
        if crc != zlib.crc32(kind + data):
            raise SystemExit(f"bad CRC in chunk {kind!r}")
        found.append((kind, data))
        position += 12 + length
    return found


def check_png(png, rows, resource):
    chunks = chunks_of(png)
    kinds = [kind for kind, _ in chunks]
    if chunks[0] != (b"IHDR", header(len(rows))):
        raise SystemExit("IHDR is not 8-bit RGBA, not interlaced, of the drawn size")
    if zlib.decompress(b"".join(d for k, d in chunks if k == b"IDAT")) != filtered(rows):
        raise SystemExit("the image data does not inflate to the drawn pixels")
    if resource:
        if len(png) != RESOURCE_PNG_SIZE:
            raise SystemExit(f"the resource PNG is {len(png)} bytes, not {RESOURCE_PNG_SIZE}")
        if kinds != [b"IHDR", PRIVATE_CHUNK, b"IDAT", b"IDAT", b"IDAT", b"IEND"]:
            raise SystemExit(f"the resource PNG's chunks are {kinds}")
        if len(chunks[1][1]) != 1 or not (kinds[1][0] & 0x20 and kinds[1][1] & 0x20):
            raise SystemExit("the private chunk is not a 1-byte private ancillary chunk")


def build():
    drawings = {size: draw(size) for size in sorted(set(ICO_SIZES) | {32, 128, 256})}
    pngs = {
        "32x32.png": (32, plain_png(drawings[32])),
        "128x128.png": (128, plain_png(drawings[128])),
        "128x128@2x.png": (256, plain_png(drawings[256])),
        RESOURCE_PNG_NAME: (256, resource_png(drawings[256])),
    }
    for name, (size, png) in pngs.items():
        check_png(png, drawings[size], name == RESOURCE_PNG_NAME)
    files = {name: png for name, (_, png) in pngs.items()}
    files["icon.ico"] = ico([(size, plain_png(drawings[size])) for size in ICO_SIZES])
    return files


def main(arguments):
    files = build()
    if arguments == ["--check"]:
        stale = [name for name, data in files.items()
                 if not (HERE / name).exists() or (HERE / name).read_bytes() != data]
        if stale:
            print("icon files differ from their drawing: " + ", ".join(stale), file=sys.stderr)
            return 1
        return 0
    if arguments:
        print(__doc__, file=sys.stderr)
        return 2
    for name, data in files.items():
        (HERE / name).write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
