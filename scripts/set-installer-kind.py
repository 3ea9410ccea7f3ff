#!/usr/bin/env python3
"""Records the installer kind in a built Orvanta executable, without rebuilding it.

    set-installer-kind.py <executable> <code>

The code is what the program answers for: DEB (deb), RPM (rpm), APP (appimage), MSI (msi),
NSS (nsis); any other text makes it answer none. The executable is rewritten in place.

The program keeps the address and length of its code text in the section .orvmark and the text's
room (16 bytes) in the section .orvkind. This step reads the address from the marker (from the
dynamic relocation that sets it, in a position-independent ELF file), writes the new text into the
room and the new length into the marker. 64-bit ELF (Linux) and PE32+ (Windows) files are read.
"""

import struct
import sys
from pathlib import Path

MARKER = b".orvmark"
ROOM = b".orvkind"


class Section:
    def __init__(self, name, address, offset, size):
        self.name, self.address, self.offset, self.size = name, address, offset, size

    def file_offset(self, address):
        if not self.address <= address < self.address + self.size:
            raise SystemExit(f"the marker points outside the section {self.name.decode()}")
        return self.offset + address - self.address


def elf_sections(data):
    if data[4] != 2 or data[5] != 1:
        raise SystemExit("only 64-bit little-endian ELF files are supported")
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)
    headers = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize) for i in range(shnum)]
    names = headers[shstrndx][4]
    sections = {}
    for name, kind, _, address, offset, size, *_ in headers:
        label = data[names + name:data.index(b"\0", names + name)]
        sections[label] = (kind, Section(label, address, offset, size))
    return sections


def elf_marker_target(data, sections, marker):
    """Where the marker's pointer leads once loaded: a RELA relocation's addend when one sets it
    (linkers may leave the stored value 0), the stored value otherwise."""
    for kind, section in sections.values():
        if kind != 4:  # SHT_RELA
            continue
        for at in range(section.offset, section.offset + section.size, 24):
            offset, _, addend = struct.unpack_from("<QQq", data, at)
            if offset == marker.address:
                return addend
    return struct.unpack_from("<Q", data, marker.offset)[0]


def locate_elf(data):
    sections = elf_sections(data)
    if MARKER not in sections or ROOM not in sections:
        raise SystemExit("no installer-kind marker in this executable")
    marker, room = sections[MARKER][1], sections[ROOM][1]
    return marker.offset, room, elf_marker_target(data, sections, marker)


def locate_pe(data):
    pe, = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("not a PE file")
    count, = struct.unpack_from("<H", data, pe + 6)
    optional_size, = struct.unpack_from("<H", data, pe + 20)
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x20B:
        raise SystemExit("only PE32+ (64-bit) files are supported")
    image_base, = struct.unpack_from("<Q", data, optional + 24)
    sections = {}
    for i in range(count):
        at = optional + optional_size + i * 40
        name = data[at:at + 8].rstrip(b"\0")
        virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, at + 8)
        sections[name] = Section(name, image_base + rva, raw_offset, min(virtual_size, raw_size))
    if MARKER not in sections or ROOM not in sections:
        raise SystemExit("no installer-kind marker in this executable")
    marker = sections[MARKER]
    return marker.offset, sections[ROOM], struct.unpack_from("<Q", data, marker.offset)[0]


def set_installer_kind(path, code):
    data = bytearray(Path(path).read_bytes())
    view = bytes(data)
    if data[:4] == b"\x7fELF":
        marker_offset, room, target = locate_elf(view)
    elif data[:2] == b"MZ":
        marker_offset, room, target = locate_pe(view)
    else:
        raise SystemExit("not an ELF or PE executable")
    text_offset = room.file_offset(target)
    capacity = room.offset + room.size - text_offset
    if len(code) > capacity:
        raise SystemExit(f"the code is longer than the marker's {capacity} bytes of room")
    data[text_offset:text_offset + capacity] = code + bytes(capacity - len(code))
    struct.pack_into("<Q", data, marker_offset + 8, len(code))
    Path(path).write_bytes(data)


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    set_installer_kind(arguments[0], arguments[1].encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
