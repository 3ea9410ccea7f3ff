#pragma once
// Content sniffing by file signature, after the WHATWG MIME Sniffing standard: HTML and XML
// documents, PDF and PostScript, byte-order marks, images, audio and video, fonts and archives.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orvanta {

// The media type the leading bytes announce, or nothing when no signature matches. A byte-order
// mark gives "text/plain", which tells a caller the content is text of no particular kind.
std::optional<std::string_view> sniff_media_type(std::span<const std::uint8_t> content);

}  // namespace orvanta
