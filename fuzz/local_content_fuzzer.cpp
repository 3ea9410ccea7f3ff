// Arbitrary request URLs through the local content handler: query and fragment removal, path
// extraction, percent-decoding, UTF-8 repair, path normalisation, the fallback lookups and the
// media type choice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bridge/local_content/local_content_scheme.h"
#include "context/asset_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanta;
  static const LocalContentHandler handler(embedded_assets(), "https://app.orvanta.io");
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The raw bytes as the path, both as the page sends it and after the platform's rewrite.
  for (const std::string& url : {"orvanta://localhost" + text, text,
                                 rewrite_local_content_url("http://orvanta." + text)}) {
    const WebResponse response = handler.handle({"GET", url, {}, {}});
    if (response.status != 200 || response.headers.size() != 2) __builtin_trap();
  }
  const std::string key = normalize_asset_path(text);
  if (key.empty() || (key != "/" && key.back() == '/')) __builtin_trap();
  if (normalize_asset_path(key) != key) __builtin_trap();
  return 0;
}
