#!/usr/bin/env python3
"""Writes the executable's icon resources: a 256 x 256 RGBA PNG and the icon group that names it.

Usage: make_icon.py <icon.png> <group.bin>

Until the product's artwork arrives the image is a placeholder drawn here (a filled disc on a
transparent ground), in the form the artwork will have: 8 bits per channel, colour type 6, not
interlaced, chunks IHDR, one private ancillary chunk of one byte, three IDAT chunks, IEND.
"""
import struct
import sys
import zlib

SIZE = 256


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def pixels() -> bytes:
    rows = []
    centre = (SIZE - 1) / 2
    for y in range(SIZE):
        row = bytearray([0])  # filter type: none
        for x in range(SIZE):
            inside = (x - centre) ** 2 + (y - centre) ** 2 <= (SIZE * 0.46) ** 2
            row += bytes((0x2B, 0x6C, 0xE0, 0xFF)) if inside else bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png() -> bytes:
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    stream = zlib.compress(pixels(), 9)
    third = len(stream) // 3
    parts = [stream[:third], stream[third:2 * third], stream[2 * third:]]
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"orVn", b"\x00") +
            b"".join(chunk(b"IDAT", part) for part in parts) + chunk(b"IEND", b""))


def group(image_size: int) -> bytes:
    # GRPICONDIR (reserved, type 1 = icon, one entry), then GRPICONDIRENTRY: width and height 0
    # mean 256, no palette, 1 plane, 32 bits per pixel, the image's size, resource id 1.
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHIH", 0, 0, 0, 0, 1, 32, image_size, 1)


def main() -> None:
    image = png()
    with open(sys.argv[1], "wb") as out:
        out.write(image)
    with open(sys.argv[2], "wb") as out:
        out.write(group(len(image)))


if __name__ == "__main__":
    main()
