#!/usr/bin/env python3
"""Writes the icon group resource that names the executable's icon image.

Usage: icon_group.py <icon.png> <group.bin>

The group has one entry for the 256 x 256 PNG: width and height 0 (meaning 256), no palette,
1 plane, 32 bits per pixel, the image's size in bytes, resource id 1.
"""
import os
import struct
import sys


def group(image_size: int) -> bytes:
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHIH", 0, 0, 0, 0, 1, 32, image_size, 1)


def main() -> None:
    with open(sys.argv[2], "wb") as out:
        out.write(group(os.path.getsize(sys.argv[1])))


if __name__ == "__main__":
    main()
