"""What the installer's tests read from Windows files: a shortcut's AppUserModelID, and an
executable's version strings, icon images, manifest and imported libraries."""

import struct
import uuid

import pefile

APP_USER_MODEL_ID = uuid.UUID("9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3").bytes_le


def shortcut_app_id(link):
    """The AppUserModelID in a shell link's property store block, or None when it has none."""
    data = link.read_bytes()
    at = data.find(APP_USER_MODEL_ID)
    if at < 0:
        return None
    # A serialized property storage: its format id, then values {size, id, reserved, PROPVARIANT}.
    at += 16
    while at + 13 <= len(data):
        size, pid = struct.unpack_from("<IIx", data, at)
        if size == 0:
            return None
        vt, = struct.unpack_from("<H", data, at + 9)
        if pid == 5 and vt == 31:
            chars, = struct.unpack_from("<I", data, at + 13)
            return data[at + 17:at + 17 + 2 * chars].decode("utf-16-le").rstrip("\0")
        at += size
    return None


def resources(pe, kind):
    """The data of every resource of one type."""
    found = []
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != pefile.RESOURCE_TYPE[kind]:
            continue
        for named in entry.directory.entries:
            for language in named.directory.entries:
                data = language.data.struct
                found.append(pe.get_data(data.OffsetToData, data.Size))
    return found


def version_strings(pe):
    strings = {}
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


def ico_images(path):
    """The images of an .ico file, each as stored."""
    ico = path.read_bytes()
    count, = struct.unpack_from("<H", ico, 4)
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        images.append(ico[offset:offset + size])
    return images


def imported_libraries(path):
    return [entry.dll.decode() for entry in pefile.PE(str(path)).DIRECTORY_ENTRY_IMPORT]
