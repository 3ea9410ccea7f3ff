// What the link opener hands on for any text: nothing crashes; a URL that is handed on is printable
// ASCII without spaces, parses, and is its own serialisation, so a second pass changes nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "opener/handed_url.h"
#include "support/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanta;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto handed = url_to_hand_on(text);
  if (!handed) return 0;
  const std::string& url = *handed;
  const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F;
  });
  if (!printable) __builtin_trap();
  if (!parse_url(url)) __builtin_trap();
  const auto again = url_to_hand_on(url);
  if (!again || *again != url) __builtin_trap();
  return 0;
}
