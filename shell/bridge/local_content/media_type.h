#pragma once
// The media type the local content scheme gives a file.

#include <cstdint>
#include <span>
#include <string_view>

namespace orvanta {

// By the text after the last "." of the path (the whole path when it has none), compared exactly;
// an unknown extension gives "text/html".
std::string_view media_type_for_extension(std::string_view file_path);

// SVG goes by its extension, since an SVG file carries no signature of its own. Everything else
// goes by signature, and by extension when no signature, or only a plain-text one, matches.
std::string_view choose_media_type(std::span<const std::uint8_t> content,
                                   std::string_view file_path);

}  // namespace orvanta
