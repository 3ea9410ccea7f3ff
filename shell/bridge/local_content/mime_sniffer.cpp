/*
 * Guesses a media type from a file's bytes alone, without its name. sniff_media_type runs a fixed
 * chain: HTML tags, then tables of byte patterns, with hand-written checks for MP4, WebM and MP3
 * in between, since those formats need lengths read from the content. The first hit ends the
 * chain, so both the order of the steps and the order inside a table decide the answer. No state
 * is kept between calls.
 */
#include "bridge/local_content/mime_sniffer.h"

#include <array>
#include <string_view>

namespace orvanta {
namespace {

using namespace std::string_view_literals;
using Bytes = std::span<const std::uint8_t>;

bool is_whitespace_byte(std::uint8_t byte) {
  return byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x20;
}

// One fixed pattern at the start of the content. A mask, where given, must be as long as the
// pattern, and the pattern must hold zero wherever the mask clears bits, or it can never match.
struct Signature {
  std::string_view pattern;
  std::string_view mask;  // empty: every byte must match exactly
  std::string_view type;
  bool skip_whitespace = false;
};

bool matches(Bytes content, const Signature& signature) {
  std::size_t at = 0;
  if (signature.skip_whitespace) {
    while (at < content.size() && is_whitespace_byte(content[at])) ++at;
  }
  // The position is never past the end, so the subtraction can't wrap; content shorter than the
  // pattern fails here before its bytes are compared.
  if (content.size() - at < signature.pattern.size()) return false;
  for (std::size_t i = 0; i < signature.pattern.size(); ++i) {
    const auto mask =
        signature.mask.empty() ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(signature.mask[i]);
    // Only the content is masked. A size field under mask 00 becomes 0 and equals the pattern's 0
    // whatever it held.
    if ((content[at + i] & mask) != static_cast<std::uint8_t>(signature.pattern[i])) return false;
  }
  return true;
}

// The HTML tags that mark a page when they open the content, compared without regard to the case of
// ASCII letters and closed by a space or ">".
constexpr std::array<std::string_view, 17> kHtmlOpenings = {"<!DOCTYPE HTML",
                                                            "<HTML",
                                                            "<HEAD",
                                                            "<SCRIPT",
                                                            "<IFRAME",
                                                            "<H1",
                                                            "<DIV",
                                                            "<FONT",
                                                            "<TABLE",
                                                            "<A",
                                                            "<STYLE",
                                                            "<TITLE",
                                                            "<B",
                                                            "<BODY",
                                                            "<BR",
                                                            "<P",
                                                            "<!--"};

// Leading whitespace is skipped, then each opening is tried together with the byte after it. "<p>"
// matches "<P" closed by ">", while "<pre>" fails because "r" is no closing byte.
bool is_html(Bytes content) {
  std::size_t at = 0;
  while (at < content.size() && is_whitespace_byte(content[at])) ++at;
  const auto upper = [](std::uint8_t byte) {
    return (byte >= 'a' && byte <= 'z') ? static_cast<std::uint8_t>(byte - 0x20) : byte;
  };
  for (const std::string_view opening : kHtmlOpenings) {
    if (content.size() - at <= opening.size()) continue;  // the closing byte is required
    bool same = true;
    for (std::size_t i = 0; same && i < opening.size(); ++i) {
      same = upper(content[at + i]) == static_cast<std::uint8_t>(opening[i]);
    }
    // This byte exists because openings too long for the content were skipped above.
    const std::uint8_t closing = content[at + opening.size()];
    if (same && (closing == ' ' || closing == '>')) return true;
  }
  return false;
}

// In the standard's order; the first match wins.
constexpr Signature kDocuments[] = {
    {"<?xml", {}, "text/xml", true},
    {"%PDF-", {}, "application/pdf"},
    {"%!PS-Adobe-", {}, "application/postscript"},
    {"\xFE\xFF\x00\x00"sv, "\xFF\xFF\x00\x00"sv, "text/plain"},  // UTF-16BE byte-order mark
    {"\xFF\xFE\x00\x00"sv, "\xFF\xFF\x00\x00"sv, "text/plain"},  // UTF-16LE byte-order mark
    {"\xEF\xBB\xBF\x00"sv, "\xFF\xFF\xFF\x00"sv, "text/plain"},  // UTF-8 byte-order mark
};

// Patterns with zero bytes need the sv suffix: a view made from a plain literal would end at the
// first zero.
constexpr Signature kImages[] = {
    {"\x00\x00\x01\x00"sv, {}, "image/x-icon"},
    {"\x00\x00\x02\x00"sv, {}, "image/x-icon"},  // cursor
    {"BM", {}, "image/bmp"},
    {"GIF87a", {}, "image/gif"},
    {"GIF89a", {}, "image/gif"},
    {"RIFF\x00\x00\x00\x00WEBPVP"sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF"sv,
     "image/webp"},
    {"\x89PNG\r\n\x1A\n"sv, {}, "image/png"},
    {"\xFF\xD8\xFF"sv, {}, "image/jpeg"},
};

// The four bytes after FORM or RIFF hold a size and are masked out; the text behind them tells the
// formats apart. AIFF and AVI stand in a literal of their own because A is a hex digit and would
// join the escape before it.
constexpr Signature kAudioVideo[] = {
    {"FORM\x00\x00\x00\x00"
     "AIFF"sv,
     "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "audio/aiff"},
    {"ID3", {}, "audio/mpeg"},
    {"OggS\x00"sv, {}, "application/ogg"},
    {"MThd\x00\x00\x00\x06"sv, {}, "audio/midi"},
    {"RIFF\x00\x00\x00\x00"
     "AVI "sv,
     "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "video/avi"},
    {"RIFF\x00\x00\x00\x00WAVE"sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv,
     "audio/wave"},
};

// The first entry ignores the bytes before its closing LP, yet the content must still be as long
// as the whole pattern to match.
constexpr Signature kFonts[] = {
    {"\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
     "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00LP"sv,
     "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
     "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xFF\xFF"sv,
     "application/vnd.ms-fontobject"},
    {"\x00\x01\x00\x00"sv, {}, "font/ttf"},
    {"OTTO", {}, "font/otf"},
    {"ttcf", {}, "font/collection"},
    {"wOFF", {}, "font/woff"},
    {"wOF2", {}, "font/woff2"},
};

// The standard writes the RAR signature with a space ("Rar "), which no RAR file carries; real
// archives of both formats begin "Rar!" 1A 07.
constexpr Signature kArchives[] = {
    {"\x1F\x8B\x08"sv, {}, "application/x-gzip"},
    {"PK\x03\x04"sv, {}, "application/zip"},
    {"Rar!\x1A\x07"sv, {}, "application/x-rar-compressed"},
};

// N is deduced from the array itself, so a table can grow without a count to update.
template <std::size_t N>
std::optional<std::string_view> first_match(Bytes content, const Signature (&table)[N]) {
  for (const Signature& signature : table) {
    if (matches(content, signature)) return signature.type;
  }
  return std::nullopt;
}

// Reads four bytes unchecked, so callers must make sure they exist. Each byte is widened first, so
// that a top byte of 0x80 or more doesn't shift into a sign bit.
std::uint32_t read_big_endian_32(Bytes content, std::size_t at) {
  return (std::uint32_t{content[at]} << 24) | (std::uint32_t{content[at + 1]} << 16) |
         (std::uint32_t{content[at + 2]} << 8) | std::uint32_t{content[at + 3]};
}

bool has_at(Bytes content, std::size_t at, std::string_view text) {
  // The first test keeps the unsigned subtraction from wrapping when the position lies past the
  // end.
  if (at > content.size() || content.size() - at < text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (content[at + i] != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

// An ISO base media file whose "ftyp" box names an "mp4" brand, major or compatible.
bool is_mp4(Bytes content) {
  // Twelve bytes cover the box size, "ftyp" and the major brand.
  if (content.size() < 12) return false;
  const std::uint32_t box_size = read_big_endian_32(content, 0);
  // The whole box must be present, and since brands take four bytes each, a size that is no
  // multiple of 4 is refused.
  if (content.size() < box_size || box_size % 4 != 0) return false;
  if (!has_at(content, 4, "ftyp")) return false;
  if (has_at(content, 8, "mp4")) return true;
  // Compatible brands start at 16, after the minor version at 12. A box of 24 bytes has two, at 16
  // and 20. Three letters are compared, so "mp41" and "mp42" both count.
  for (std::size_t at = 16; at < box_size; at += 4) {
    if (has_at(content, at, "mp4")) return true;
  }
  return false;
}

// An EBML header whose DocType element (42 82), within the first 38 bytes, says "webm".
bool is_webm(Bytes content) {
  if (content.size() < 4 || read_big_endian_32(content, 0) != 0x1A45DFA3) return false;
  for (std::size_t at = 4; at + 1 < content.size() && at < 38; ++at) {
    // The first 42 82 found decides: past this line the function returns either way and searches
    // no further.
    if (content[at] != 0x42 || content[at + 1] != 0x82) continue;
    at += 2;
    if (at >= content.size()) return false;
    // The element size is a variable-length integer: its leading zero bits tell how many bytes
    // follow the first.
    std::size_t size_length = 1;
    // A first byte of 0x84 has its top bit set, so the size takes one byte; 0x40 has one leading
    // zero bit and takes two. The cap of 8 ends the loop for a zero byte.
    for (std::uint8_t mask = 0x80; size_length < 8 && (content[at] & mask) == 0; mask >>= 1) {
      ++size_length;
    }
    at += size_length;
    if (at + 4 >= content.size()) return false;
    // The value may be padded with leading zero bytes.
    while (at < content.size() && content[at] == 0) ++at;
    // Skipping the padding may have moved the position close to the end, so has_at checks the
    // length again.
    return has_at(content, at, "webm");
  }
  return false;
}

// MPEG audio without an ID3 tag: a Layer III frame header whose frame length leads to a second
// frame header. One header alone is too weak a sign.
struct Mp3Frame {
  // Bytes from the start of this header to where the next one should begin.
  std::size_t length = 0;
};

std::optional<Mp3Frame> mp3_frame_at(Bytes content, std::size_t at) {
  if (at > content.size() || content.size() - at < 4) return std::nullopt;
  // A frame header opens with eleven set bits: the whole first byte and the top three bits of the
  // second.
  if (content[at] != 0xFF || (content[at + 1] & 0xE0) != 0xE0) return std::nullopt;
  const unsigned version = (content[at + 1] & 0x18u) >> 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  const unsigned layer = (content[at + 1] & 0x06u) >> 1;    // 1: Layer III
  const unsigned bit_rate_index = (content[at + 2] & 0xF0u) >> 4;
  const unsigned sample_rate_index = (content[at + 2] & 0x0Cu) >> 2;
  const unsigned padding = (content[at + 2] & 0x02u) >> 1;
  // Besides refusing reserved values, this keeps the lookups below in range: the tables have 15
  // bit rates and 3 sample rates.
  if (version == 1 || layer != 1 || bit_rate_index == 15 || sample_rate_index == 3) {
    return std::nullopt;
  }
  constexpr std::array<std::uint32_t, 15> kMpeg1Rates = {0,      32000,  40000,  48000,  56000,
                                                         64000,  80000,  96000,  112000, 128000,
                                                         160000, 192000, 224000, 256000, 320000};
  constexpr std::array<std::uint32_t, 15> kMpeg2Rates = {0,     8000,   16000,  24000,  32000,
                                                         40000, 48000,  56000,  64000,  80000,
                                                         96000, 112000, 128000, 144000, 160000};
  constexpr std::array<std::uint32_t, 3> kSampleRates = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  const std::uint32_t bit_rate = mpeg1 ? kMpeg1Rates[bit_rate_index] : kMpeg2Rates[bit_rate_index];
  std::uint32_t sample_rate = kSampleRates[sample_rate_index];
  // The table holds the MPEG-1 rates; MPEG-2 halves them and MPEG-2.5 quarters them, so 44100
  // becomes 22050 or 11025.
  if (!mpeg1) sample_rate /= version == 2 ? 2 : 4;
  // A Layer III frame has 1152 samples in MPEG-1 and 576 otherwise; divided by 8 bits to the byte,
  // that gives 144 and 72.
  const std::uint32_t scale = mpeg1 ? 144 : 72;
  // Header FF FB 90 00 is MPEG-1 at 128000 bits and 44100 samples per second: 144 * 128000 / 44100
  // gives 417 in whole numbers, and the padding bit adds nothing.
  return Mp3Frame{std::size_t{scale * bit_rate / sample_rate + padding}};
}

bool is_mp3_without_id3(Bytes content) {
  const auto first = mp3_frame_at(content, 0);
  // Bit rate index 0 gives a length of 0 or 1, which would point the second look back into the
  // first header; the lower bound of 4 refuses that.
  if (!first || first->length < 4 || first->length > content.size()) return false;
  return mp3_frame_at(content, first->length).has_value();
}

}  // namespace

// Gives nullopt for empty or unrecognised content and leaves the fallback to the caller. A result
// views a string literal, so it outlives the content.
std::optional<std::string_view> sniff_media_type(std::span<const std::uint8_t> content) {
  if (is_html(content)) return "text/html";
  if (auto type = first_match(content, kDocuments)) return type;
  if (auto type = first_match(content, kImages)) return type;
  if (auto type = first_match(content, kAudioVideo)) return type;
  if (is_mp4(content)) return "video/mp4";
  if (is_webm(content)) return "video/webm";
  if (is_mp3_without_id3(content)) return "audio/mpeg";
  if (auto type = first_match(content, kFonts)) return type;
  if (auto type = first_match(content, kArchives)) return type;
  return std::nullopt;
}

}  // namespace orvanta
