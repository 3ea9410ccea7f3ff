#!/usr/bin/env python3
"""Reads orvanta.exe back with a PE reader: headers, resources and the installer-kind marker.

Usage: check_resources.py <orvanta.exe>
"""
import struct
import sys
import unittest
import xml.etree.ElementTree as ElementTree

import pefile

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
LANGUAGE_EN_US = 1033
PROGRAM = ""


def resources(pe):
    """{(type, id): [(language, bytes)]} for every resource in the file."""
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for entry in kind.directory.entries:
            for language in entry.directory.entries:
                data = language.data.struct
                blob = pe.get_data(data.OffsetToData, data.Size)
                found.setdefault((kind.id, entry.id), []).append((language.id, blob))
    return found


class ExecutableResources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(PROGRAM)
        cls.resources = resources(cls.pe)

    def only(self, kind, ident):
        entries = self.resources.get((kind, ident))
        self.assertIsNotNone(entries, f"no resource of type {kind} with id {ident}")
        self.assertEqual(len(entries), 1)
        language, blob = entries[0]
        self.assertEqual(language, LANGUAGE_EN_US)
        return blob

    def test_headers_say_gui_program_with_one_mebibyte_main_stack(self):
        optional = self.pe.OPTIONAL_HEADER
        self.assertEqual(self.pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])
        self.assertEqual(optional.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])
        self.assertEqual(optional.SizeOfStackReserve, 1 << 20)

    def test_nothing_but_icon_group_version_and_manifest(self):
        self.assertEqual(sorted(self.resources),
                         [(RT_ICON, 1), (RT_GROUP_ICON, 32512), (RT_VERSION, 1), (RT_MANIFEST, 1)])

    def test_icon_image_is_a_256_pixel_rgba_png(self):
        image = self.only(RT_ICON, 1)
        self.assertEqual(image[:8], b"\x89PNG\r\n\x1a\n")
        chunks = []
        offset = 8
        while offset < len(image):
            length, kind = struct.unpack(">I4s", image[offset:offset + 8])
            chunks.append((kind, image[offset + 8:offset + 8 + length]))
            offset += 12 + length
        self.assertEqual(offset, len(image))
        kinds = [kind for kind, _ in chunks]
        self.assertEqual(kinds[0], b"IHDR")
        self.assertTrue(kinds[1][0:1].islower() and kinds[1][1:2].islower(), "a private ancillary chunk")
        self.assertEqual(len(chunks[1][1]), 1)
        self.assertEqual(kinds[2:], [b"IDAT", b"IDAT", b"IDAT", b"IEND"])
        width, height, depth, colour, compression, filtering, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
        self.assertEqual((width, height, depth, colour, interlace), (256, 256, 8, 6, 0))

    def test_icon_group_has_one_entry_for_image_one(self):
        group = self.only(RT_GROUP_ICON, 32512)
        image = self.only(RT_ICON, 1)
        self.assertEqual(struct.unpack("<HHH", group[:6]), (0, 1, 1))
        entry = struct.unpack("<BBBBHHIH", group[6:20])
        # width and height 0 mean 256; no palette; 1 plane; 32 bits per pixel; the size; id 1
        self.assertEqual(entry, (0, 0, 0, 0, 1, 32, len(image), 1))
        self.assertEqual(len(group), 20)

    def test_version_block(self):
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (0x00010000, 0x00020000))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (0x00010000, 0x00020000))
        self.assertEqual(fixed.FileFlagsMask, 0x3F)
        self.assertEqual(fixed.FileFlags, 0)
        self.assertEqual(fixed.FileOS, 0x40004)
        self.assertEqual(fixed.FileType, 1)
        self.assertEqual(fixed.FileSubtype, 0)
        self.assertEqual((fixed.FileDateMS, fixed.FileDateLS), (0, 0))

        tables = [table for info in self.pe.FileInfo[0] if info.Key == b"StringFileInfo"
                  for table in info.StringTable]
        self.assertEqual(len(tables), 1)
        self.assertEqual(tables[0].LangID, b"000004b0")
        self.assertEqual(list(tables[0].entries.items()), [
            (b"CompanyName", b"vorix"),
            (b"FileDescription", b"Orvanta"),
            (b"FileVersion", b"0.1.0"),
            (b"ProductName", b"Orvanta"),
            (b"ProductVersion", b"0.1.0"),
        ])
        translations = [var.entry for info in self.pe.FileInfo[0] if info.Key == b"VarFileInfo"
                        for var in info.Var]
        self.assertEqual(translations, [{b"Translation": "0x0000 0x04b0"}])

    def test_manifest_asks_for_common_controls_six_and_nothing_else(self):
        namespace = "{urn:schemas-microsoft-com:asm.v1}"
        root = ElementTree.fromstring(self.only(RT_MANIFEST, 1))
        self.assertEqual(root.tag, namespace + "assembly")
        self.assertEqual(root.attrib, {"manifestVersion": "1.0"})
        self.assertEqual([child.tag for child in root], [namespace + "dependency"])
        dependent = list(root[0])
        self.assertEqual([child.tag for child in dependent], [namespace + "dependentAssembly"])
        identities = list(dependent[0])
        self.assertEqual(len(identities), 1)
        self.assertEqual(identities[0].attrib, {
            "type": "win32",
            "name": "Microsoft.Windows.Common-Controls",
            "version": "6.0.0.0",
            "processorArchitecture": "*",
            "publicKeyToken": "6595b64144ccf1df",
            "language": "*",
        })

    def test_marker_section_holds_the_nsis_code(self):
        sections = [s for s in self.pe.sections if s.Name.rstrip(b"\0") == b".orvmark"]
        self.assertEqual(len(sections), 1)
        section = sections[0]
        self.assertEqual(section.Misc_VirtualSize, 16)
        writable = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_WRITE"]
        self.assertTrue(section.Characteristics & writable)
        address, length = struct.unpack("<QQ", section.get_data()[:16])
        self.assertEqual(length, 3)
        code = self.pe.get_data(address - self.pe.OPTIONAL_HEADER.ImageBase, length)
        self.assertEqual(code, b"NSS")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
