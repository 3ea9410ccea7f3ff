/*
 * Reads an icon directory and hands one embedded PNG to decode_png. The header, the directory's
 * length and each entry's byte range are checked in that order, because each check makes the next
 * reads stay in bounds. One entry with a bad range refuses the whole file, even after a usable
 * entry was found.
 */
#include "image/ico_decoder.h"

#include <optional>

#include "image/png_decoder.h"

namespace orvanta {
namespace {

// Walks from the highest byte down: bytes 10 02 (hex) give 0x0210, or 528. The caller must have
// checked that `at + width` is in bounds.
std::uint32_t little_endian(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

struct Entry {
  std::uint64_t pixels;  // as the directory states them; 0 in a side means 256
  std::span<const std::uint8_t> data;
};

}  // namespace

bool has_ico_header(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 6 && little_endian(bytes, 0, 2) == 0 && little_endian(bytes, 2, 2) == 1;
}

Result<Image> decode_ico(std::span<const std::uint8_t> bytes) {
  if (!has_ico_header(bytes)) return make_error("invalid ICO image: no icon directory");
  const std::uint32_t count = little_endian(bytes, 4, 2);
  if (count == 0) return make_error("invalid ICO image: the directory has no entries");
  // Three entries need 6 + 3 x 16 = 54 bytes.
  if (bytes.size() < 6 + std::size_t{count} * 16) {
    return make_error("invalid ICO image: the directory is truncated");
  }
  std::optional<Entry> best;
  bool any_bitmap = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = 6 + std::size_t{i} * 16;
    const std::uint64_t width = bytes[at] == 0 ? 256 : bytes[at];
    const std::uint64_t height = bytes[at + 1] == 0 ? 256 : bytes[at + 1];
    const std::uint64_t size = little_endian(bytes, at + 8, 4);
    const std::uint64_t offset = little_endian(bytes, at + 12, 4);
    // Testing `offset` first keeps the subtraction from wrapping below zero.
    if (offset > bytes.size() || size > bytes.size() - offset) {
      return make_error("invalid ICO image: entry " + std::to_string(i) + " lies outside the file");
    }
    const auto data = bytes.subspan(offset, size);
    if (!has_png_signature(data)) {
      any_bitmap = true;
      continue;
    }
    // The strict comparison keeps the first of equally large entries.
    if (!best || width * height > best->pixels) best = Entry{width * height, data};
  }
  if (!best) {
    return make_error(any_bitmap ? "unsupported ICO image: only entries stored as PNG can be read"
                                 : "invalid ICO image: no entry holds an image");
  }
  return decode_png(best->data);
}

}  // namespace orvanta
