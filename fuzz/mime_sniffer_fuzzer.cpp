// Arbitrary content through the signature sniffer and the media type choice.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "bridge/local_content/media_type.h"
#include "bridge/local_content/mime_sniffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> content(data, size);
  const auto sniffed = orvanta::sniff_media_type(content);
  if (sniffed && sniffed->empty()) __builtin_trap();
  // The first bytes double as a file path so the extension table is exercised too.
  const std::string_view path(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
  if (orvanta::choose_media_type(content, path).empty()) __builtin_trap();
  return 0;
}
