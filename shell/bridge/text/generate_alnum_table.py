#!/usr/bin/env python3
"""Writes the ranges of Unicode letters and numbers (general categories L* and N*) as a C++ table.

Run at build time: generate_alnum_table.py OUTPUT.cpp. The table follows the Unicode database of
the Python that runs it."""
import sys
import unicodedata


def ranges():
    start = None
    for code in range(0x110000):
        inside = unicodedata.category(chr(code))[0] in "LN"
        if inside and start is None:
            start = code
        elif not inside and start is not None:
            yield start, code - 1
            start = None
    if start is not None:
        yield start, 0x10FFFF


def main(output):
    rows = ",\n".join(f"    {{0x{a:X}, 0x{b:X}}}" for a, b in ranges())
    text = (
        "// Generated at build time from the Unicode database "
        f"{unicodedata.unidata_version}; do not edit.\n"
        '#include "bridge/text/unicode_alnum.h"\n\n'
        "namespace orvanta {\n\n"
        "const UnicodeRange kUnicodeAlnumRanges[] = {\n" + rows + "};\n"
        "const std::size_t kUnicodeAlnumRangeCount = sizeof(kUnicodeAlnumRanges) / sizeof(kUnicodeAlnumRanges[0]);\n\n"
        "}  // namespace orvanta\n"
    )
    with open(output, "w", encoding="utf-8") as file:
        file.write(text)


if __name__ == "__main__":
    main(sys.argv[1])
