/*
 * Picks a media type from a file's bytes and name, with the bytes asked first and a small
 * extension table behind them. The views returned point to string literals, so callers may keep
 * them.
 */
#include "bridge/local_content/media_type.h"

#include <utility>

#include "bridge/local_content/mime_sniffer.h"

namespace orvanta {
namespace {

constexpr std::pair<std::string_view, std::string_view> kByExtension[] = {
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"bin", "application/octet-stream"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
};

}  // namespace

std::string_view media_type_for_extension(std::string_view file_path) {
  const auto dot = file_path.rfind('.');
  // A dot in a directory counts too: "v1.2/readme" gives "2/readme", which is unknown and falls to
  // the default.
  const std::string_view extension =
      dot == std::string_view::npos ? file_path : file_path.substr(dot + 1);
  for (const auto& [known, type] : kByExtension) {
    if (known == extension) return type;
  }
  return "text/html";
}

std::string_view choose_media_type(std::span<const std::uint8_t> content,
                                   std::string_view file_path) {
  // Tested first because an SVG opening with "<?xml" would be sniffed as text/xml.
  if (file_path.ends_with(".svg")) return media_type_for_extension(file_path);
  // The sniffer says text/plain for a byte-order mark alone, so "app.js" with such a mark still
  // gets text/javascript.
  if (const auto sniffed = sniff_media_type(content); sniffed && *sniffed != "text/plain") {
    return *sniffed;
  }
  return media_type_for_extension(file_path);
}

}  // namespace orvanta
